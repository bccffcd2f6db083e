// Feat and spell picker with scripted checks: the four state colours, the use limit, a power
// checked through two items, prerequisites locked while a chosen power needs them, counted
// headers, an empty choice, nested empty groups, spell rings with and without a known table, and
// messages before the set-up.
#include "sheets/pwr_picker.h"
#include "sheets/spl_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "gui/btn.h"
#include "gui/tv.h"
#include "gui/wnd_kit.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "support/hook_census_gen.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

namespace {

// Colours of the four states, as the picker's table gives them.
constexpr uint32_t owned = 0xFF808080, free_ = 0xFF66EE99, blocked = 0xFFEE3366, cls_bound = 0xFFEE9911;

// Class 5 plain; class 12 a caster with a table of spells known: level 1 {2}, level 2 {3, 1},
// level 3 {3, 2}.
const char* const picker_lua = R"(
clss2 = {
  [5] = { k = 'c5', n = 'Fighter' },
  [12] = { k = 'c12', n = 'Sorcerer', spl_src = 1, spls_per_lv = -2,
           known_spls = { 2, -1, -1, -1, -1, -1, -1, -1, -1,
                          3, 1, -1, -1, -1, -1, -1, -1, -1,
                          3, 2, -1, -1, -1, -1, -1, -1, -1 } },
}
pwr_cats = { [1] = { n = 'General' }, [2] = { n = 'Class' }, [4] = { n = 'Weapon' } }
li_spl_ring = 'Ring %d'
s_pick_hint = 'Point at a power'
)";

// Drives a real pwr_picker_t over a small set of powers and classes. Clicks go through the tree,
// whose notices reach the picker by the owner window's script. Tests then read back the leaves,
// the header texts, the next button and the unit itself.
class PwrPickerTest : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        script_context().open();
        lua_State* L = script_context().L;
        // The chunk has to run before load_clss() further down, since it defines the classes, the
        // categories and the texts the tests compare with.
        ASSERT_EQ(luaL_loadstring(L, picker_lua), 0);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
        // Both id lists are globals that SetUp() overwrites below, so their contents are kept here
        // for TearDown() to put back.
        feats_keep_ = pwrs_pc_feats;
        spls_keep_ = spl_ids_lua;
        pwrs_free();
        pwr_cats_reset();
        clss_reset();
        u_cls_cache_reset();
        feat(601, 1, u"Alertness");
        feat(602, 1, u"Keen Alertness")->req_pwrs = {601};
        // 603 may be held twice and 609 once. The unit gets one of each, so 603 is still free
        // while 609 is at its limit.
        feat(603, 1, u"Toughness", 0x8000000)->x_max = 2;
        feat(604, 2, u"Battle Cry", 0x40)->cls_ids = {5};
        feat(605, 1, u"Iron Will");
        feat(606, 4, u"Weapon Focus", 0x8000000)->x_max = -1;
        feat(607, 3, u"Quick Casting");
        feat(608, 4, u"Weapon Drill", 0x8000000);
        feat(609, 1, u"Last Stand", 0x8000000)->x_max = 1;
        feat(610, 2, u"Linked Guard");
        feat(611, 1, u"Epic Vigor")->lv_v = 21;
        // 612 has the same requirement as 602. The difference is in flags2: unmet, 602 is listed
        // as blocked, while 612 is not listed at all.
        Pwr* hidden = feat(612, 1, u"Hidden Gift");
        hidden->flags2 = 0x4000000;
        hidden->req_pwrs = {601};
        feat(613, 1, u"Other Class Trick")->cs2 = {7};
        feat(614, 1, u"Own Class Trick")->cs2 = {5};
        feat(615, 2, u"Other Class Cry", 0x40)->cls_ids = {7};
        feat(616, 1, u"Granted Gift", 0x40);
        feat(617, 5, u"Shield Drill");
        feat(618, 1, u"Other Class Feat")->cls_ids = {7};
        // 608 is named twice on purpose. It gives two leaves for one power, which the Weapon
        // header counts separately and PowerCheckedThroughTwoItemsIsRemovedOncePerCheck needs.
        pwrs_pc_feats = {601, 602, 603, 604, 605, 606, 607, 608, 609, 608, 610, 611, 612, 613, 614, 615, 616, 617, 618};
        // The middle digit of the id is the ring: two spells in ring 1, two in ring 2, one in ring
        // 3, all for class 12.
        for (auto [id, ring] : {std::pair{701, 1}, {702, 1}, {711, 2}, {712, 2}, {721, 3}}) {
            Pwr* s = pwr_new(id, false);
            s->flags = pwf_spl;
            s->cat = 3;
            s->lv_v = ring;
            s->cls_ids = {12};
            s->cls_lvs = {ring};
            s->n = str_fmt(u"Spell %d", id);
        }
        spl_ids_lua = {701, 702, 711, 712, 721};
        load_clss();
        u.cls = 5;
        u.lv = 3;
        // 606 is added five times, so a limit of -1 taken literally would already be far exceeded.
        // 605 is a plain feat held once.
        for (int32_t id : {603, 605, 606, 606, 606, 606, 606, 609, 610})
            u.pwrs.add(id, true);
        // 610 is held only as the link of another power.
        u.pwrs.entry(610).flags = pef_linked;
        owner = make("own", nullptr, {0, 0, 1000, 800});
        // The picker is no window itself: what the tree reports to its owner has to be passed on
        // to on_msg(), or a click would not reach the unit.
        owner->script = [this](kit_wnd_t&, const ui_msg_t& m, wnd_t* sender) { return pk.on_msg(m, sender); };
        next = make("next", owner, {700, 700, 100, 40});
    }
    void TearDown() override
    {
        // Runs first, while the picker and the power tables that its leaves refer to by id are
        // still there.
        kit_down();
        pwrs_free();
        pwr_cats_reset();
        clss_reset();
        u_cls_cache_reset();
        pwrs_pc_feats = feats_keep_;
        spl_ids_lua = spls_keep_;
        script_context().close();
        WndKit::TearDown();
    }
    // Defines one power and returns its record, so that a caller can set the rarer fields
    // (requirements, limit, classes) in the same statement.
    static Pwr* feat(int32_t id, int32_t cat, const char16_t* name, uint32_t flags = 0)
    {
        Pwr* p = pwr_new(id, false);
        p->cat = cat;
        p->flags = flags;
        p->n = Str(name);
        return p;
    }
    // The feat picker of the fighter at class level 3, categories 1, 2 and 4 offered, entered.
    void feats(int32_t count)
    {
        pk.make(pk_feats, owner, 0);
        // Bit n of the mask offers category n: 0x2, 0x4 and 0x10 stand for 1, 2 and 4, so 617 in
        // category 5 stays out. The null is the description window, which most tests do without.
        pk.setup(nullptr, next, &u, 5, 3, count, 0x2 | 0x4 | 0x10, nullptr);
        pk.enter();
    }
    // The spell picker of a sorcerer at class level 3, entered.
    void spells()
    {
        // The class has to change before setup(), which works out the rings from the unit and
        // class 12. The count is 0 because the known table sets the number per ring.
        u.cls = 12;
        pk.make(pk_spls, owner, 0);
        pk.setup(nullptr, next, &u, 12, 3, 0, 0, nullptr);
        pk.enter();
    }
    // The k-th leaf of a power, or null when there are not that many. OfferRules reads null as
    // "not offered".
    ti_t* item(int32_t id, size_t k = 0) const
    {
        const std::vector<ti_t*> v = pk.items_of(id);
        return k < v.size() ? v[k] : nullptr;
    }
    // Looks only at the top level of the tree, so a group nested in another is not found. Returns
    // null when no header has the number.
    ti_t* group(int32_t g) const
    {
        for (ti_t* t : pk.tree->root.children)
            if (pwr_picker_t::node_of(t)->grp == g)
                return t;
        return nullptr;
    }
    static std::string text(const ti_t* t) { return t ? u8(pwr_picker_t::node_of(t)->text) : "-"; }
    // The next button is enabled.
    bool on() const { return !next->has_style(ws_disabled); }
    // A click on an item's check box as the tree takes it.
    bool check(ti_t* t) { return pk.tree->click_check(t); }

    hook_state_guard_t hooks_;  // the picker hooks a test sets
    // Declared before pk, which keeps its address from setup() on: members are destroyed in
    // reverse order, so the unit outlives the picker.
    unit_t u;
    pwr_picker_t pk;
    kit_wnd_t* owner = nullptr;
    kit_wnd_t* next = nullptr;

private:
    std::vector<int32_t> feats_keep_, spls_keep_;
};

TEST_F(PwrPickerTest, StateColoursOfTheOfferedFeats)
{
    feats(1);
    const struct {
        int32_t id;
        uint32_t colour;
        const char* why;
    } rows[] = {
        {601, free_, "no requirement"},
        {602, blocked, "needs 601"},
        {603, free_, "taken once of at most two"},
        {604, cls_bound, "granted by a class only"},
        {605, owned, "held, not to be taken again"},
        {606, free_, "a negative limit is no limit"},
        {608, free_, "several times, not held"},
        {609, owned, "held as often as its limit"},
        {610, owned, "held only as a link"},
    };
    for (const auto& r : rows) {
        // The colour is checked twice, as worked out from the unit now and as stored on the leaf
        // when the list was built.
        EXPECT_EQ(pk.state_color(r.id), r.colour) << r.id << ": " << r.why;
        ASSERT_NE(item(r.id), nullptr) << r.id;
        EXPECT_EQ(pwr_picker_t::node_of(item(r.id))->colour, r.colour) << r.id;
    }
    // Only free items, items chosen now and powers held only as a link get a check box.
    for (int32_t id : {601, 603, 606, 608, 610})
        EXPECT_FALSE(item(id)->flags & TI_NO_CHECK) << id;
    // 605 and 610 have the same colour, yet only 605 loses its check box: a power held merely as a
    // link can still be taken in its own right.
    for (int32_t id : {602, 604, 605, 609})
        EXPECT_TRUE(item(id)->flags & TI_NO_CHECK) << id;
}

TEST_F(PwrPickerTest, OfferRules)
{
    feats(1);
    const struct {
        int32_t id;
        bool offered;
        const char* why;
    } rows[] = {
        {601, true, "a plain feat"},
        {604, true, "a class feature of category 2 of the unit's class"},
        {607, false, "spell-casting category, not a caster"},
        {611, false, "level 21 below level 21"},
        {612, false, "shown only when its requirements are met"},
        {613, false, "\"cs2\" without the unit's class"},
        {614, true, "\"cs2\" with the unit's class"},
        {615, false, "a class feature of another class"},
        {616, false, "granted only, not held, not category 2"},
        {617, false, "category not offered"},
        {618, false, "for another class"},
    };
    // A null leaf means the power was left out altogether, which differs from a blocked one that
    // is listed but cannot be checked.
    for (const auto& r : rows)
        EXPECT_EQ(item(r.id) != nullptr, r.offered) << r.id << ": " << r.why;
    check(item(601));
    // The offer is made when the picker is entered. Checking 601 changes the unit, but 612 is
    // looked for only after the list has been built again.
    pk.enter();
    EXPECT_NE(item(612), nullptr) << "offered once the unit meets its requirements";
    u.lv = 20;
    pk.enter();
    EXPECT_EQ(item(611), nullptr) << "not at level 20";
    u.lv = 21;
    pk.enter();
    EXPECT_NE(item(611), nullptr) << "offered above level 20";
}

TEST_F(PwrPickerTest, HeadersCountEachStateOfTheVisibleLeaves)
{
    feats(2);
    // The order is owned, free, blocked, class-bound, and a state with no leaves is left out.
    // General has 605 and 609 owned, 601, 603 and 614 free, and 602 blocked, hence 2/3/1.
    EXPECT_EQ(text(group(1)), "General <c=tw>(<c=#ff808080>2</c>/<c=#ff66ee99>3</c>/<c=#ffee3366>1</c>)</c>");
    EXPECT_EQ(text(group(2)), "Class <c=tw>(<c=#ff808080>1</c>/<c=#ffee9911>1</c>)</c>");
    // 606 once and 608 twice: leaves are counted, not powers.
    EXPECT_EQ(text(group(4)), "Weapon <c=tw>(<c=#ff66ee99>3</c>)</c>");
    EXPECT_EQ(u8(pk.tree->title->right_text), "<c=tr>0/2</c>");
    check(item(601));
    // 601 moves from free to owned and 602 from blocked to free, so free stays at 3 and the
    // blocked part disappears.
    EXPECT_EQ(text(group(1)), "General <c=tw>(<c=#ff808080>3</c>/<c=#ff66ee99>3</c>)</c>") << "602 became free";
    EXPECT_EQ(u8(pk.tree->title->right_text), "<c=tr>1/2</c>");
}

TEST_F(PwrPickerTest, NextIsEnabledExactlyWhenTheCountIsReached)
{
    feats(2);
    EXPECT_FALSE(on());
    check(item(601));
    EXPECT_FALSE(on());
    check(item(606));
    EXPECT_TRUE(on());
    // Going over the count is allowed, so the player can swap a choice; only the next button is
    // held back until the number matches exactly.
    check(item(608));
    EXPECT_FALSE(on()) << "three of two";
    EXPECT_EQ(u8(pk.tree->title->right_text), "<c=tr>3/2</c>");
    check(item(608));
    EXPECT_TRUE(on());
    EXPECT_EQ(u8(pk.tree->title->right_text), "<c=tg>2/2</c>");
}

TEST_F(PwrPickerTest, CountZeroIsCompleteAtOnceWithoutCounter)
{
    feats(0);
    EXPECT_TRUE(pk.complete());
    EXPECT_TRUE(on());
    EXPECT_TRUE(pk.tree->title->right_text.empty());
}

TEST_F(PwrPickerTest, CheckingAddsToTheUnitAndUncheckingTakesItBack)
{
    feats(1);
    check(item(601));
    // The choice is written to the unit at once, not when the page is left. That is how
    // requirements of other feats can react to it.
    EXPECT_TRUE(u.pwrs.has(601));
    EXPECT_EQ(pk.chosen, std::vector<int32_t>{601});
    EXPECT_EQ(pk.state_color(601), owned) << "chosen now";
    EXPECT_FALSE(item(601)->flags & TI_NO_CHECK) << "a chosen power can be unchecked";
    check(item(601));
    EXPECT_FALSE(u.pwrs.has(601));
    EXPECT_TRUE(pk.chosen.empty());
    EXPECT_EQ(pk.state_color(601), free_);
}

TEST_F(PwrPickerTest, MultiFeatBelowItsLimitRaisesTheCountAndRenamesItsLeaf)
{
    feats(1);
    // The leaf shows the count taken of the limit.
    EXPECT_NE(text(item(603)).find("(1/2)"), std::string::npos) << text(item(603));
    check(item(603));
    EXPECT_EQ(u.pwrs.count(603), 2);
    EXPECT_NE(text(item(603)).find("(2/2)"), std::string::npos) << text(item(603));
    check(item(603));
    EXPECT_EQ(u.pwrs.count(603), 1);
    EXPECT_EQ(pk.state_color(603), free_);
}

TEST_F(PwrPickerTest, PowerCheckedThroughTwoItemsIsRemovedOncePerCheck)
{
    feats(2);
    ASSERT_NE(item(608, 1), nullptr) << "the feat list names 608 twice";
    check(item(608, 0));
    check(item(608, 1));
    EXPECT_EQ(pk.chosen, (std::vector<int32_t>{608, 608}));
    EXPECT_EQ(u.pwrs.count(608), 2);
    // One uncheck undoes every taking of the power made here: chosen goes from {608, 608} to empty
    // and the unit's count from 2 to 0, so the second leaf has to lose its mark too.
    check(item(608, 0));
    EXPECT_TRUE(pk.chosen.empty());
    EXPECT_FALSE(u.pwrs.has(608)) << "both takings are given back";
    EXPECT_FALSE(item(608, 1)->flags & TI_MARKED) << "the other item no longer shows a check";
    EXPECT_EQ(pk.state_color(608), free_);
    EXPECT_FALSE(on());
}

TEST_F(PwrPickerTest, PrerequisiteOfAChosenPowerCannotBeUnchecked)
{
    feats(2);
    check(item(601));
    check(item(602));
    // 602 requires 601 and both are chosen now. Giving 601 back would leave 602 without its
    // requirement, so its box is locked until 602 goes.
    EXPECT_TRUE(item(601)->flags & TI_CHECK_OFF);
    EXPECT_FALSE(check(item(601))) << "the tree refuses the click";
    EXPECT_TRUE(u.pwrs.has(601));
    check(item(602));
    EXPECT_FALSE(item(601)->flags & TI_CHECK_OFF) << "free again once nothing chosen needs it";
    EXPECT_TRUE(check(item(601)));
    EXPECT_FALSE(u.pwrs.has(601));
}

TEST_F(PwrPickerTest, NegativeUseLimitIsReportedAndReadAsNoLimit)
{
    std::vector<std::u16string> lines;
    // The sink holds a reference to lines, so the old one is put back before the test ends. It
    // covers feats(), where the report is made.
    debug_sink_t old = debug_sink_set([&](std::u16string_view t) { lines.emplace_back(t); });
    feats(1);
    debug_sink_set(old);
    bool said = false;
    for (const auto& l : lines)
        said = said || (l.find(u"606") != std::u16string::npos && l.find(u"x_max") != std::u16string::npos);
    EXPECT_TRUE(said);
    check(item(606));
    // Five held from SetUp() plus the one just checked.
    EXPECT_EQ(u.pwrs.count(606), 6);
}

TEST_F(PwrPickerTest, UnknownFeatIdsAreSkipped)
{
    pwrs_pc_feats = {601, 3999, 0, -5, 4000};
    std::vector<std::u16string> lines;
    debug_sink_t old = debug_sink_set([&](std::u16string_view t) { lines.emplace_back(t); });
    feats(1);
    debug_sink_set(old);
    // Only 601 is a known power; the other four ids each give one line of debug output and no
    // leaf.
    EXPECT_EQ(group(1)->children.size(), 1u);
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(PwrPickerTest, BlockedLeavesHideAndEmptyGroupsHideUntilStable)
{
    feats(1);
    // A group holding only a group holding only a blocked feat.
    ti_t* outer = pk.add_item(nullptr, Str(u"Outer"), 0, 9, 0xFFFFFFFF, 0);
    // The new groups use numbers 9 to 11, clear of the categories 1, 2 and 4 that group() looks
    // up.
    ti_t* inner = pk.add_item(outer, Str(u"Inner"), 0, 10, 0xFFFFFFFF, 0);
    ti_t* leaf = pk.add_item(inner, Str(u"Keen"), 602, 0, pk.state_color(602), 0);
    ti_t* empty = pk.add_item(nullptr, Str(u"Empty"), 0, 11, 0xFFFFFFFF, 0);
    // Hiding has to work its way up: inner is empty only once leaf is hidden, and outer only once
    // inner is. A single pass from the top would leave outer showing.
    pk.filter(false);
    for (const ti_t* t : {leaf, inner, outer, empty, item(602)})
        EXPECT_TRUE(t->flags & TI_HIDDEN) << text(t);
    EXPECT_FALSE(group(1)->flags & TI_HIDDEN);
    EXPECT_FALSE(group(2)->flags & TI_HIDDEN) << "a class-bound feat is not blocked";
    pk.filter(true);
    for (const ti_t* t : {leaf, inner, outer, item(602)})
        EXPECT_FALSE(t->flags & TI_HIDDEN) << text(t);
    EXPECT_TRUE(empty->flags & TI_HIDDEN) << "a group without children stays hidden";
}

TEST_F(PwrPickerTest, ShowAllToggleFiltersTheFeats)
{
    feats(1);
    ASSERT_NE(pk.show_all, nullptr);
    EXPECT_FALSE(pk.show_all->shown());
    EXPECT_FALSE(item(602)->flags & TI_HIDDEN) << "the feat toggle starts marked";
    // The button is not shown, so the command is handed to the picker directly after the mark is
    // changed.
    pk.show_all->set_marked(false);
    EXPECT_TRUE(pk.on_msg({UI_COMMAND}, pk.show_all));
    EXPECT_TRUE(item(602)->flags & TI_HIDDEN);
}

TEST_F(PwrPickerTest, FirstFreeIsSelectedOnEntering)
{
    feats(1);
    EXPECT_EQ(pk.tree->sel, item(601));
    pk.tree->sel = nullptr;
    item(601)->flags |= TI_HIDDEN;
    // 602 comes next in the list but is blocked, so the search passes over it to 603.
    EXPECT_EQ(pk.first_free(), item(603)) << "the first free leaf not hidden";
}

TEST_F(PwrPickerTest, MessagesBeforeTheSetUpAreIgnored)
{
    pk.make(pk_feats, owner, 0);
    ti_t* t = pk.add_item(nullptr, Str(u"Alertness"), 601, 0, free_, 0);
    // The leaf travels in the message as a pointer cast to an integer. Without a unit from setup()
    // the picker must turn the notice down before using it.
    EXPECT_FALSE(pk.on_msg({UI_CHECK, reinterpret_cast<intptr_t>(t)}, pk.tree));
    EXPECT_FALSE(pk.on_msg({UI_SEL_CHG, 0}, pk.tree));
    EXPECT_TRUE(pk.chosen.empty());
    EXPECT_FALSE(u.pwrs.has(601));
}

TEST_F(PwrPickerTest, DescriptionFollowsTheHotOrSelectedItem)
{
    kit_wnd_t* desc = make("desc", owner, {400, 0, 300, 300});
    pk.make(pk_feats, owner, 0);
    pk.setup(desc, next, &u, 5, 3, 1, 0x2, nullptr);
    pk.enter();
    EXPECT_EQ(u8(desc->text()), u8(pwr_by_id(601).body_text())) << "the first free feat is selected";
    // Rules out that body_text() itself gives the hint, in which case the check above would prove
    // nothing.
    EXPECT_NE(u8(desc->text()), "Point at a power");
    pk.tree->select(group(1), 0);
    EXPECT_EQ(u8(desc->text()), "Point at a power") << "a group shows the hint";
}

TEST_F(PwrPickerTest, SpellRingsWithKnownTableCountPerRing)
{
    spells();
    EXPECT_EQ(pk.known_lv, (std::vector<int32_t>{3, 2}));
    // Picks are what the level adds: the table goes from {3, 1} at level 2 to {3, 2} at level 3,
    // so ring 1 gains 0 and ring 2 gains 1.
    EXPECT_EQ(pk.pick_lv, (std::vector<int32_t>{0, 1}));
    // The first number is known less still to pick, plus what was chosen, not what the unit holds:
    // 3 - 0 = 3 here although it has no spell, and 2 - 1 = 1 for ring 2.
    EXPECT_EQ(text(group(1)), "Ring 1 <c=tw>(3/3)</c>");
    EXPECT_EQ(text(group(2)), "Ring 2 <c=tw>(<c=tr>1</c>/2)</c>");
    EXPECT_EQ(text(group(3)), "Ring 3 <c=tw>(<c=ta>0</c>)</c>") << "known 0: the owned spells";
    EXPECT_FALSE(on());
    check(item(711));
    EXPECT_EQ(text(group(2)), "Ring 2 <c=tw>(2/2)</c>");
    EXPECT_TRUE(on());
    EXPECT_TRUE(pk.tree->title->right_text.empty());
    // One more than the ring allows: the header turns red again and the next button goes off, as
    // with the feats.
    check(item(712));
    EXPECT_EQ(text(group(2)), "Ring 2 <c=tw>(<c=tr>3</c>/2)</c>");
    EXPECT_FALSE(on());
}

TEST_F(PwrPickerTest, SpellsToPickStopAtTheSpellsLeftUnknown)
{
    u.pwrs.add(711, false);
    spells();
    // With 711 held, 712 is still open in ring 2, so the one pick stands. Once 712 is held as well
    // nothing is left, and the pick drops to 0.
    EXPECT_EQ(pk.pick_lv, (std::vector<int32_t>{0, 1}));
    u.pwrs.add(712, false);
    std::vector<int32_t> row;
    spls_to_pick(u, 12, 3, row);
    EXPECT_EQ(row, (std::vector<int32_t>{0, 0}));
    known_spls_row(12, 0, row);
    EXPECT_EQ(row, std::vector<int32_t>{});
    known_spls_row(12, 1, row);
    // The table fills unused rings with -1; these are cut off, which leaves one entry for level 1.
    EXPECT_EQ(row, std::vector<int32_t>{2});
    known_spls_row(12, 7, row);
    EXPECT_EQ(row, (std::vector<int32_t>{3, 2})) << "past the table: its last row";
}

TEST_F(PwrPickerTest, SpellRingsWithoutKnownTableCountOwnedAndOpen)
{
    u.cls = 12;
    u.pwrs.add(701, false);
    // Set before setup(), which asks for the row. An empty row means there is no table, so the
    // count of 2 given below applies to all rings together and shows in the title.
    pwr_picker_hooks().known_row = [](int32_t, int32_t) { return std::vector<int32_t>{}; };
    pk.make(pk_spls, owner, 0);
    pk.setup(nullptr, next, &u, 12, 3, 2, 0, nullptr);
    EXPECT_TRUE(pk.known_lv.empty());
    pk.enter();
    // Without a table the header gives owned, then open: 701 is held and 702 can be taken. Ring 2
    // has nothing owned, so only its open number appears.
    EXPECT_EQ(text(group(1)), "Ring 1 <c=tw>(<c=ta>1</c>/<c=tg>1</c>)</c>");
    EXPECT_EQ(text(group(2)), "Ring 2 <c=tw>(<c=tg>2</c>)</c>");
    EXPECT_TRUE(group(3)->flags & TI_HIDDEN) << "ring 3 is out of reach at level 3: hidden";
    EXPECT_TRUE(group(4)->flags & TI_HIDDEN);
    EXPECT_EQ(u8(pk.tree->title->right_text), "<c=tr>0/2</c>");
}

TEST_F(PwrPickerTest, ApplyTakesTheChoicesIntoAnotherUnit)
{
    feats(2);
    check(item(601));
    check(item(608, 0));
    unit_t other;
    // The checks have already changed u; apply() gives the same choices to a unit the picker was
    // never set up with.
    pk.apply(other);
    EXPECT_TRUE(other.pwrs.has(601));
    EXPECT_EQ(other.pwrs.count(608), 1);
}

}  // namespace
