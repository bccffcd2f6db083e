// Founding a business: the types a town offers and the locks on them, the free skills of a group,
// the manager's choice, the found-a-business dialog's OK rule, and the founding run through its
// real boxes, each answered frame by frame: paid and listed when carried out, nothing changed when
// abandoned at any step, refused when no id is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/ini.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "business/bus.h"
#include "business/bus_found.h"
#include "business/bus_found_dlg.h"
#include "business/bus_ui.h"
#include "gui/btn.h"
#include "gui/edt.h"
#include "gui/sel_box.h"
#include "gui/wnd_seams.h"
#include "scenes/town_fixture.h"
#include "scenes/town_svc.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/sites.h"

namespace bus_found_test {

// Skill group "craft" of the bundled skills and its members; "trade" shopkeeping.
constexpr int32_t grp_craft = 25, smith = 3003, alch = 3004, bow = 3005, shop = 3050;
// Types of the fixture: the stall (always offered), a workshop founded on a craft, an alchemist.
constexpr int32_t stall = 11, workshop = 15, alchemist = 22;

// Runs the real modal boxes without a user. SetUp hangs drive() on the layout hook; a test fills
// plan and calls the code under test, which blocks in its boxes while drive() reads and answers
// them. Afterwards the test compares steps, type_list, skill_list, found and mgr_rows with what it
// expects.
class BusFoundTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        db_keep_ = bus_db();
        bus_db() = bus_db_t{};
        buss_keep_ = std::move(buss);
        // A moved-from vector is valid but its content is unspecified, so it is cleared to be
        // surely empty.
        buss.clear();
        last_keep_ = last_bus_id;
        dirty_keep_ = bus_list_dirty;
        bus_list_dirty = false;
        help_seen_ = get_config().get_int(u"s_buss", 0, u"Main");
        // With the setting at 1 the businesses' help counts as already seen and does not open
        // among the boxes a test answers. The test about the dialog's options sets it back to 0 to
        // count the help.
        get_config().set_int(u"s_buss", 1, u"Main");
        log_keep_ = msg_log_hook();
        msg_log_hook() = [this](const Str& s) { notices.push_back(u8(s)); };
        help_box_hook() = [this](int, const Str&, bool) { ++helps; };
        bus_found_bind();
        // The returned reference lets the flag be set on the spot. The stall is the one mobile
        // type of the three, which is what makes the dialog show its mobile box.
        add_type(stall, u"Stall", 1, 1, 1, {shop}).flags = bus_tp_f_mob;
        add_type(workshop, u"Workshop", 2, 2, 1, {grp_craft, shop});
        add_type(alchemist, u"Alchemist", 2, 3, 1, {alch});
        // The order matters: the offer follows this list, and tests compare the rows of the type
        // box with it.
        bus_db().pc_tps = {stall, workshop, alchemist};
        // Founding needs a reputation of 5 for each business including the new one, so 100 is
        // enough up to the 20th and this lock stays out of the way unless a test lowers it.
        plyr_pty().rep = 100;
        plyr_pty().gold = 30000;
        // A last id of 41 makes 42 the next one, which cannot be mistaken for a count or a
        // default.
        last_bus_id = 41;
        app_hooks().layout = [this] { drive(); };
    }
    void TearDown() override
    {
        // The hook goes first, so that nothing done below can call drive() on a fixture that is
        // being taken down.
        app_hooks().layout = nullptr;
        // The found dialog can outlive its modal run, so it is destroyed here and the next test
        // starts without one.
        if (mk_bus_dlg())
            ui_destroy_wnd(mk_bus_dlg());
        msg_log_hook() = log_keep_;
        get_config().set_int(u"s_buss", help_seen_, u"Main");
        ani_mgr().clear();
        bus_list_dirty = dirty_keep_;
        last_bus_id = last_keep_;
        buss = std::move(buss_keep_);
        bus_db() = db_keep_;
        TownFixture::TearDown();
    }

    static bus_tp_t& add_type(int32_t id, const char16_t* name, int32_t cap, int32_t rsk, int32_t res,
                              std::vector<int32_t> skls)
    {
        bus_tp_t& t = bus_db().tps[id];
        t.n = Str(name);
        t.cap = cap;
        t.rsk = rsk;
        t.res = res;
        t.skls = std::move(skls);
        return t;
    }
    // A town of a size with the party's relation, current.
    wsite_t& here(int32_t size, int32_t relation)
    {
        wsite_t& s = town(2, 0, plyr_pty().gold, 0);
        s.town_size = size;
        s.relation = relation;
        site_set_current(&s);
        return s;
    }
    // Businesses already owned, n of them, managed by nobody.
    static void own(size_t n)
    {
        // The new entries keep their defaults, so uid stays 0 and no party member counts as their
        // manager.
        for (size_t i = 0; i < n; ++i)
            buss.push_back(std::make_unique<bus_t>());
    }
    static unit_t& member(size_t i) { return *plyr_pty().members[i]; }
    // A party of n standing members.
    static void party(size_t n)
    {
        plyr_pty().clear();
        for (size_t i = 0; i < n; ++i) {
            auto u = std::make_unique<unit_t>();
            u->name = Str(u"Member");
            u->hp = 10;
            join(std::move(u));
        }
    }
    static std::string txt(const char16_t* key) { return u8(get_text(key).n); }
    // A full-time manager has left: out of the party, in the registry. The unit and the posted
    // party change are taken back, so nothing of the test stays behind.
    static bool left_party(int32_t id)
    {
        // The answer is worked out before the cleanup, because npc_remove takes away the registry
        // entry it tests for. Calling this a second time for the same id therefore gives false.
        const bool gone = pty_pc_by_id(id) == nullptr && npc_by_id(id) != nullptr;
        npc_remove(npc_by_id(id));
        game_cmd_queue_clear();
        return gone;
    }
    bool noticed(const char16_t* key) const
    {
        const std::string t = txt(key);
        // The text may be part of a longer line, and it may stand anywhere among the notices
        // gathered so far, so tests that repeat the check clear notices first.
        return std::any_of(notices.begin(), notices.end(), [&](const std::string& s) { return s.find(t) != s.npos; });
    }

    // How the boxes are answered: the type and skill rows clicked (0: the list cancelled), the
    // manager row clicked (-1: cancelled), changes in the found dialog, then its OK or cancel.
    struct plan_t {
        int32_t type = 0;
        int32_t skill = 0;
        int32_t mgr = -1;
        std::function<void(mk_bus_dlg_t&)> tweak;
        bool ok = false;
    };
    // A list box as it was shown: its row values and which rows were disabled.
    struct list_seen_t {
        std::vector<int32_t> values;
        std::vector<bool> off;
        std::vector<std::string> tips;  // each row's description
        int32_t tip_w = 0;
    };
    // The found dialog as it was shown, before and after the plan's changes.
    struct dlg_seen_t {
        std::string name;
        bool con_on = false, mob_shown = false, ok_before = false, ok_after = false;
        bool name_ready = false;  // focused with its whole text selected
        std::string tip_after, preview;
    };

    // Called by the layout hook while a modal loop runs. It tells the box on top by its type,
    // window or title, notes it in steps, records what it shows and then answers it from plan.
    // Each branch ends or advances the box, so the blocked call under test can go on.
    void drive()
    {
        // Keeps a box that never closes from hanging the run: after 400 frames the modal loops are
        // told to quit and the test fails on its steps. The count runs over a whole test, so long
        // tables set it back to 0.
        if (++frames > 400) {
            end_modal(modal_quit);
            return;
        }
        wnd_t* top = modal_top();
        // A box is read in its first frame and answered in its second, once it is laid out.
        if (!top || top != seen_top) {
            seen_top = top;
            return;
        }
        // Forgetting the box before answering gives the next one its own first frame, even if it
        // is the same window or a new one at the same address.
        seen_top = nullptr;
        if (auto* d = dynamic_cast<lv_sel_dlg_t*>(top)) {
            // The type list and the skill list share one dialog class, so the title has to tell
            // them apart.
            const bool types = d->title_text == get_text(u"s_buss").n;
            steps.push_back(types ? "types" : "skills");
            list_seen_t& seen = types ? type_list : skill_list;
            // Clears the record, since a test may open the same list several times and would
            // otherwise gather the rows of all of them.
            seen = {};
            seen.tip_w = d->tip_w;
            for (int32_t i = 0; i < d->list->count(); ++i) {
                const li_t* it = d->list->item_at(i);
                seen.values.push_back(it->value);
                seen.off.push_back(it->disabled());
                Str tip;
                // A row without a description, or a list without a tip function, is recorded as an
                // empty string, so tips keeps the same length as values.
                seen.tips.push_back(d->tip_fn && d->tip_fn(tip, i, it->value) ? u8(tip) : std::string());
            }
            // The row is looked up by value, so a plan names a type or skill and does not depend
            // on its place. A value that is not in the list cancels the box, and the test sees its
            // steps end early.
            const int32_t want = types ? plan.type : plan.skill;
            const auto at = std::find(seen.values.begin(), seen.values.end(), want);
            if (want != 0 && at != seen.values.end())
                d->list->click_item(int32_t(at - seen.values.begin()), 1);
            else
                end_modal(modal_cancel);
            return;
        }
        if (top == sel_pc_dlg_wnd()) {
            steps.push_back("manager");
            mgr_rows = sel_pc_dlg_list()->count();
            // Unlike the type and the skill, the manager is chosen by row number among the members
            // the picker lists, so row 1 need not be the party's second member.
            if (plan.mgr >= 0)
                sel_pc_dlg_list()->click_item(plan.mgr, 1);
            else
                end_modal(modal_cancel);
            return;
        }
        if (auto* d = dynamic_cast<mk_bus_dlg_t*>(top); d && d == mk_bus_dlg()) {
            steps.push_back("found");
            found.name = u8(d->name->text());
            found.name_ready = ui_focus_wnd() == d->name && d->name->sel_start == 0 &&
                               d->name->sel_end == d->name->length() - 1;
            found.preview = u8(d->dsc->text());
            found.con_on = d->con->enabled_chain();
            found.mob_shown = !d->mob->has_style(ws_hidden);
            // Read before the tweak, to tell what the dialog shows by itself from what the plan's
            // changes make of it.
            found.ok_before = d->ok_btn->enabled_chain();
            if (plan.tweak)
                plan.tweak(*d);
            // A tweak may write ticked directly and so bypass the click. Updating here makes the
            // dialog work out its state again before ok_after and the tip are read.
            d->update();
            found.ok_after = d->ok_btn->enabled_chain();
            found.tip_after = u8(d->ok_btn->tip_text);
            if (!shot.empty()) {
                d->layout();
                paint();
                save_frame(shot);
            }
            // OK is pressed only when the dialog has it enabled. Otherwise the box is cancelled
            // even if the plan asks for OK, which is how a test shows that a disabled OK founds
            // nothing.
            if (plan.ok && found.ok_after)
                d->try_end(modal_ok, d->ok_btn);
            else
                end_modal(modal_cancel);
            return;
        }
        // Anything else (the businesses dialog after a founding) is closed.
        const auto* other = dynamic_cast<dlg2_t*>(top);
        steps.push_back("other " + (other ? u8(other->title_text) : std::string()));
        end_modal(modal_cancel);
    }

    // Ticks a box as a click does.
    static void tick(chk_t* c) { c->click(ui_msg_t{UI_LBTN_UP}); }

    plan_t plan;
    std::vector<std::string> steps, notices;
    list_seen_t type_list, skill_list;
    dlg_seen_t found;
    int32_t mgr_rows = 0;
    int helps = 0;
    int frames = 0;
    std::string shot;  // the found dialog's frame is saved under this name (PNG) when set
    // Used for comparing addresses and not dereferenced, so it does no harm if the window is gone
    // by the next frame.
    wnd_t* seen_top = nullptr;

private:
    bus_db_t db_keep_;
    std::vector<std::unique_ptr<bus_t>> buss_keep_;
    int32_t last_keep_ = 0;
    bool dirty_keep_ = false;
    int32_t help_seen_ = 0;
    std::function<void(const Str&)> log_keep_;
};

// The rule behind the rows: reputation must reach 5 x (owned + 1), and then the relation must
// reach (cap + rsk + res) x 2 - 6. With one business owned the first need is 10, so reputation 9
// locks the type even at relation 100.
TEST_F(BusFoundTest, LocksTakeReputationFirstThenTheSitesRelation)
{
    // Every row: the party's reputation, businesses owned, the site's relation (none: no site), the
    // type's cap, rsk, res; locked.
    struct row_t {
        const char* name;
        int32_t rep;
        size_t owned;
        int32_t relation;
        bool site;
        int32_t cap, rsk, res;
        bool locked;
    };
    const row_t rows[] = {
        {"reputation 9 with one business locks everything", 9, 1, 100, true, 1, 1, 1, true},
        {"reputation 10 with one business: the relation decides", 10, 1, 100, true, 1, 1, 1, false},
        {"reputation 4 with none", 4, 0, 100, true, 1, 1, 1, true},
        {"reputation 5 with none", 5, 0, 100, true, 1, 1, 1, false},
        {"relation below (3 + 3 + 1) x 2 - 6", 10, 1, 7, true, 3, 3, 1, true},
        {"relation at (3 + 3 + 1) x 2 - 6", 10, 1, 8, true, 3, 3, 1, false},
        {"relation -1 against a need of 0", 10, 1, -1, true, 1, 1, 1, true},
        {"no site: relation 0 meets a need of 0", 10, 1, 0, false, 1, 1, 1, false},
        {"no site: relation 0 misses a need of 2", 10, 1, 0, false, 2, 1, 1, true},
        {"the 21st business: reputation 100 < 105", 100, 20, 100, true, 1, 1, 1, true},
        {"the 20th business: reputation 100 = 100", 100, 19, 100, true, 1, 1, 1, false},
    };
    // One site serves all rows. Its relation is rewritten in each pass and the probe type 90 is
    // redefined, so a row depends on nothing from the row before.
    wsite_t& s = here(6, 0);
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        buss.clear();
        own(r.owned);
        plyr_pty().rep = r.rep;
        s.relation = r.relation;
        add_type(90, u"Probe", r.cap, r.rsk, r.res, {shop});
        // Without a site the relation counts as 0. That meets the need of the 1, 1, 1 type, which
        // is 0, and misses the 2 of the 2, 1, 1 type.
        EXPECT_EQ(bus_found_locked(90, r.site ? &s : nullptr), r.locked);
    }
}

TEST_F(BusFoundTest, TownSizeBoundsTheOfferAndTheSitesSeedDrawsIt)
{
    // Five types of each starting size; the stall is known but not among them, so it is always
    // added last and the rest of the offer is the drawn n.
    bus_db().pc_tps.clear();
    for (int32_t res = 1; res <= 3; ++res)
        for (int32_t k = 0; k < 5; ++k) {
            // Gives 110 to 114 for size 1, 120 to 124 for size 2 and 130 to 134 for size 3, so the
            // list built below runs from 134 down to 110.
            const int32_t id = 100 + res * 10 + k;
            add_type(id, u"T", 1, 1, res, {shop});
            // Listed in falling id order: the offer keeps the list's order, not the ids'.
            bus_db().pc_tps.insert(bus_db().pc_tps.begin(), id);
        }
    struct row_t {
        int32_t size;
        int32_t max_res;     // largest starting size offered
        int32_t lo, hi;      // n = size + rand() % (size / 2 + 1), at least 2, at most the candidates
    };
    // Size 6 draws 6 + (0 to 3), so 6 to 9 of the ten types up to starting size 2. Size 5 would
    // draw 5 to 7, but only five small types exist, so it stays at 5. Size 1 gives 1 and is raised
    // to 2.
    const row_t rows[] = {{1, 1, 2, 2}, {2, 1, 2, 3}, {3, 1, 3, 4}, {4, 1, 4, 5},  {5, 1, 5, 5},
                          {6, 2, 6, 9}, {7, 2, 7, 10}, {8, 3, 8, 12},
                          // Sizes from a bad save: every candidate, or the least offer.
                          {INT32_MAX, 3, 15, 15}, {-5, 1, 2, 2}};
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "town size " << r.size);
        std::set<int32_t> sizes;
        // Forty new sites per size are enough for every possible n to turn up, which the last
        // check of the pass counts on.
        for (int k = 0; k < 40; ++k) {
            wsite_t& s = here(r.size, 0);
            const std::vector<int32_t> got = bus_found_offer(&s);
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got.back(), stall) << "the stall joins every offer";
            // The stall added at the end is not part of the draw, so it is taken off before n is
            // compared with its bounds.
            const auto n = int32_t(got.size()) - 1;
            EXPECT_GE(n, r.lo);
            EXPECT_LE(n, r.hi);
            sizes.insert(n);
            int32_t top_res = 0;
            // The bound i + 1 leaves out the stall at the end, whose id 11 would also fit the
            // falling order and whose size would add nothing.
            for (size_t i = 0; i + 1 < got.size(); ++i) {
                top_res = std::max(top_res, business_type(got[i]).res);
                if (i > 0)
                    EXPECT_GT(got[i - 1], got[i]) << "in the list's order";
            }
            EXPECT_LE(top_res, r.max_res);
            // More than the five small types are drawn: some larger one is among them.
            if (r.size >= 6)
                EXPECT_GE(top_res, 2);
        }
        // Compares the number of different n seen with the width of the range. For size 8 that is
        // 12 - 8 + 1 = 5. A draw stuck on one value would pass the bounds above but fail here.
        EXPECT_EQ(int32_t(sizes.size()), r.hi - r.lo + 1) << "sites draw every n of the range";
    }
}

TEST_F(BusFoundTest, ASiteOffersTheSameTypesEveryTimeAndLeavesTheGeneratorAsFound)
{
    bus_db().pc_tps = {stall};
    for (int32_t id = 200; id < 212; ++id) {
        add_type(id, u"T", 1, 1, 1, {shop});
        bus_db().pc_tps.push_back(id);
    }
    std::vector<std::vector<int32_t>> offers;
    for (int k = 0; k < 6; ++k) {
        wsite_t& s = here(4, 0);
        // The seeds 99 and 12345 stand for two different moments of the game. The same site must
        // give the same offer after both, so the draw can depend on the site alone, and the state
        // compared afterwards shows that the generator was put back.
        crt_srand(99);
        const uint32_t before = crt_state();
        const std::vector<int32_t> first = bus_found_offer(&s);
        EXPECT_EQ(crt_state(), before) << "the game's draws go on as if nothing was drawn";
        crt_srand(12345);
        EXPECT_EQ(bus_found_offer(&s), first) << "whatever the generator held before";
        offers.push_back(first);
    }
    // std::unique drops only neighbouring duplicates, so equal offers have to be sorted together
    // first. More than one remaining means that at least two of the six sites differ.
    std::sort(offers.begin(), offers.end());
    EXPECT_GT(std::unique(offers.begin(), offers.end()) - offers.begin(), 1) << "sites differ";

    // A site of size 1: n = 1, so two types, and the stall when the draw left it out.
    for (int k = 0; k < 8; ++k) {
        wsite_t& s = here(1, 0);
        const std::vector<int32_t> got = bus_found_offer(&s);
        // Two types when the draw included the stall, three when it had to be added. Here the
        // stall is itself in the list at the first place, so it comes first in both cases and not
        // last as in the test before.
        EXPECT_TRUE(got.size() == 2u || got.size() == 3u) << got.size();
        EXPECT_EQ(got.front(), stall) << "first in the list's order";
    }

    // Data without a foundable type, nor the stall: nothing to offer and nothing asked.
    bus_db() = bus_db_t{};
    wsite_t& s = here(4, 0);
    EXPECT_TRUE(bus_found_offer(&s).empty());
    found_business();
    EXPECT_TRUE(steps.empty());
}

// The group's members are smith, alch and bow, in that order. A member drops out when a type in
// pc_tps names it among its skills. The workshop names the group itself and not a member, so it
// takes nothing from its own choice.
TEST_F(BusFoundTest, AGroupOffersItsMembersLessOtherFoundableTypesSkills)
{
    struct row_t {
        const char* name;
        std::vector<int32_t> pc_tps;
        int32_t group;
        std::vector<int32_t> want;
    };
    // These two types exist for all rows but count only where a row lists 30 or 31 as foundable,
    // which is the difference the rows try.
    add_type(30, u"Bowyer", 1, 1, 1, {bow});
    add_type(31, u"Smithy", 1, 1, 1, {smith});
    const row_t rows[] = {
        {"the alchemist takes alchemy", {stall, workshop, alchemist}, grp_craft, {smith, bow}},
        {"two types take two members", {workshop, alchemist, 30}, grp_craft, {smith}},
        {"every member taken", {workshop, alchemist, 30, 31}, grp_craft, {}},
        {"a type not foundable takes nothing", {workshop}, grp_craft, {smith, alch, bow}},
        {"a skill that is no group has no members", {stall}, shop, {}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        bus_db().pc_tps = r.pc_tps;
        EXPECT_EQ(bus_grp_skls_free(r.group), r.want);
    }
}

TEST_F(BusFoundTest, FoundingPaysTheCostAndListsTheBusinessUnderTheNextId)
{
    wsite_t& s = here(6, 100);
    plan.type = workshop;
    plan.skill = smith;
    plan.mgr = 1;
    plan.tweak = [](mk_bus_dlg_t& d) {
        tick(d.top);
        // Part time keeps the manager in the party. A full-time one would leave on founding, and
        // member(1) in the check of uid below would then be somebody else.
        tick(d.part);
        // Typed beyond the field's 64 characters.
        d.name->set_text(Str(std::u16string(70, u'x')), true);
    };
    plan.ok = true;
    found_business();

    // Then the businesses dialog, where it is built.
    std::vector<std::string> want{"types", "skills", "manager", "found"};
    // The last box is expected only if one was seen at all, but its title must then be right and
    // nothing may follow it.
    if (steps.size() > want.size())
        want.push_back("other " + txt(u"s_buss"));
    EXPECT_EQ(steps, want);
    EXPECT_EQ(skill_list.values, (std::vector<int32_t>{smith, bow})) << "alchemy is the alchemist's";
    // The 1 in the proposed name is not the business id, which becomes 42.
    EXPECT_EQ(found.name, "Workshop 1");
    EXPECT_TRUE(found.name_ready) << "the name is ready to be typed over";
    EXPECT_NE(found.preview.find(txt(u"s_scene_cfg")), std::string::npos) << found.preview;
    // ASSERT and not EXPECT, because the next line reads the first entry and must not run on an
    // empty list.
    ASSERT_EQ(buss.size(), 1u);
    const bus_t& b = *buss[0];
    // Investment cap 2 x factor 8 (town size 6) x 1000, premises 1000 (res 1); top: x 125 / 100.
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 30000 - 21250);
    EXPECT_EQ(b.id, 42);
    EXPECT_EQ(last_bus_id, 42);
    EXPECT_EQ(b.t, workshop);
    EXPECT_EQ(b.skl, smith);
    EXPECT_EQ(b.loc, s.id);
    EXPECT_EQ(b.uid, member(1).id);
    EXPECT_EQ(b.flags, bus_f_top | bus_f_part);
    // The 70 typed characters are cut to the field's 64 and the rest is dropped without refusing
    // the name.
    EXPECT_EQ(b.n, Str(std::u16string(64, u'x')));
    EXPECT_TRUE(bus_list_dirty) << "founded at the current site";
    const std::string paid = u8(gold_signed_text(-21250.0));
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(),
                            [&](const std::string& n) { return n.find(paid) != n.npos; }))
        << "the gold paid floats up";
}

TEST_F(BusFoundTest, TheTownsButtonFoundsAndLockedTypesCannotBeChosen)
{
    wsite_t& s = here(6, 100);
    own(1);
    plyr_pty().rep = 9;
    ASSERT_TRUE(town_svc_cmd(s, tb_inf_bus));
    ASSERT_EQ(steps, (std::vector<std::string>{"types"}));
    // A town of size 6 draws at least 6 types, more than the three that exist, so all of them are
    // offered in the order of the list whatever the site's seed is. The row before them is no type
    // and stays disabled in both passes.
    EXPECT_EQ(type_list.values, (std::vector<int32_t>{0x40000002, stall, workshop, alchemist}));
    EXPECT_EQ(type_list.off, (std::vector<bool>{true, true, true, true})) << "reputation 9 with one business";
    EXPECT_EQ(type_list.tips, (std::vector<std::string>{"", u8(bus_tp_desc(stall)), u8(bus_tp_desc(workshop)),
                                                        u8(bus_tp_desc(alchemist))}));
    EXPECT_EQ(type_list.tip_w, 512);

    // Reputation 10 meets the need of 5 x 2 for a second business, so now the relation of 1
    // decides: enough for the stall's 0, too little for 4 and 6.
    plyr_pty().rep = 10;
    s.relation = 1;
    steps.clear();
    found_business();
    // Stall (1 + 1 + 1) x 2 - 6 = 0; workshop (2 + 2 + 1) x 2 - 6 = 4; alchemist (2 + 3 + 1) x 2 - 6 = 6.
    EXPECT_EQ(type_list.off, (std::vector<bool>{true, false, true, true}));
    // The plan names no type, so both runs were cancelled at the list and only the business set up
    // by own(1) is there.
    EXPECT_EQ(buss.size(), 1u);
}

TEST_F(BusFoundTest, AbandoningAnyStepChangesNeitherGoldNorTheList)
{
    struct row_t {
        const char* name;
        int32_t type, skill, mgr;
        bool ok;
        double gold;
        std::vector<std::string> steps;
    };
    // Each of the first four rows stops one box later than the one before it. The stall names no
    // skill group, so its run has no skill box. In the last row the plan asks for OK, but 8000 is
    // below the cost of 9000 and the driver has to cancel.
    const row_t rows[] = {
        {"the type list", 0, 0, -1, false, 30000, {"types"}},
        {"the skill list", workshop, 0, -1, false, 30000, {"types", "skills"}},
        {"the manager", workshop, smith, -1, false, 30000, {"types", "skills", "manager"}},
        {"the found dialog", workshop, smith, 0, false, 30000, {"types", "skills", "manager", "found"}},
        {"a type without a group skill", stall, 0, 0, false, 30000, {"types", "manager", "found"}},
        {"OK off for want of gold", stall, 0, 0, true, 8000, {"types", "manager", "found"}},
    };
    wsite_t& s = here(6, 100);
    own(1);
    buss[0]->id = 7;
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        // Replaces the whole plan, so an answer of the row before cannot carry over.
        plan = {};
        plan.type = r.type;
        plan.skill = r.skill;
        plan.mgr = r.mgr;
        plan.ok = r.ok;
        plyr_pty().gold = r.gold;
        s.gold = 0;
        steps.clear();
        // Six runs share one test, so the frame guard is started again for each of them.
        frames = 0;
        found_business();
        EXPECT_EQ(steps, r.steps);
        EXPECT_DOUBLE_EQ(plyr_pty().gold, r.gold);
        ASSERT_EQ(buss.size(), 1u);
        EXPECT_EQ(buss[0]->id, 7);
        // Looking at the last id as well shows that an abandoned founding does not use one up.
        EXPECT_EQ(last_bus_id, 41);
        EXPECT_FALSE(bus_list_dirty);
    }
}

TEST_F(BusFoundTest, TheFoundDialogsOkFollowsTheGoldAsTheOptionsChangeTheCost)
{
    wsite_t& s = here(6, 100);
    // Cap 1 x factor 8 x 1000 + premises 1000 = 9000; mobile premises 500: 8500.
    struct row_t {
        const char* name;
        bool top, mob;
        bool ok;
        const char* tip;
    };
    // The mobile box lowers the premises, not the total: 8000 + 500 = 8500. The top box multiplies
    // the sum: 9000 x 1.25 = 11250 and 8500 x 1.25 = 10625, both above the 10000 the party has.
    const row_t rows[] = {
        {"9000 within 10000", false, false, true, "$ok"},
        {"top: 11250 above 10000", true, false, false, "$s_lack_gp_"},
        {"mobile: 8500", false, true, true, "$ok"},
        {"mobile and top: 10625", true, true, false, "$s_lack_gp_"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        plyr_pty().gold = 10000;
        // The dialog is opened directly on a business with type, site and manager already filled
        // in, so no other box comes before it.
        bus_t b;
        b.t = stall;
        b.loc = s.id;
        b.uid = member(0).id;
        plan = {};
        // Captures the row by reference. That holds because the dialog opens and closes within the
        // same pass of the loop.
        plan.tweak = [&](mk_bus_dlg_t& d) {
            if (r.top)
                tick(d.top);
            if (r.mob)
                tick(d.mob);
        };
        steps.clear();
        // The options are part of the name, so the four rows save four different frames instead of
        // overwriting one.
        shot = std::string("bus_found_") + (r.top ? "top" : "plain") + (r.mob ? "_mob" : "") + ".png";
        EXPECT_FALSE(run_mk_bus_dlg(b)) << "cancelled";
        EXPECT_EQ(steps, (std::vector<std::string>{"found"}));
        EXPECT_TRUE(found.ok_before) << "no option ticked yet";
        EXPECT_EQ(found.ok_after, r.ok);
        EXPECT_EQ(found.tip_after, r.tip);
        // The dialog writes the flags into b while it is open, and they stay there even though it
        // was cancelled; the gold does not change.
        EXPECT_EQ(b.flags, (r.top ? bus_f_top : 0) | (r.mob ? bus_f_mob : 0)) << "the flags follow the boxes";
        EXPECT_DOUBLE_EQ(plyr_pty().gold, 10000);
    }
}

TEST_F(BusFoundTest, TheFoundDialogOffersOnlyTheOptionsThatApply)
{
    wsite_t& s = here(6, 100);
    struct row_t {
        const char* name;
        int32_t type;
        int32_t ranks;   // the manager's ranks in shopkeeping
        bool con, mob;
    };
    // The con box needs ranks of the manager in a skill of the type. Two ranks in shopkeeping
    // serve the stall but not the alchemist, whose one skill is alchemy.
    const row_t rows[] = {
        {"a stall and a manager without ranks", stall, 0, false, true},
        {"a stall and a manager with ranks", stall, 2, true, true},
        {"the alchemist is not mobile; ranks in another skill", alchemist, 2, false, false},
    };
    // Marks the help as not seen yet, undoing what SetUp did, so the first of the three dialogs
    // has to open it and the other two must not.
    get_config().set_int(u"s_buss", 0, u"Main");
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        member(0).skls.clear();
        if (r.ranks > 0)
            member(0).skls[shop] = skl_ent_t{shop, r.ranks};
        bus_t b;
        b.t = r.type;
        b.loc = s.id;
        b.uid = member(0).id;
        plan = {};
        // A disabled or hidden box sets nothing, however it got ticked.
        plan.tweak = [](mk_bus_dlg_t& d) {
            // Written straight into the boxes, past the click that a disabled or hidden box would
            // not get. The flags checked below must still leave such a box out.
            d.con->ticked = 1;
            d.mob->ticked = 1;
        };
        run_mk_bus_dlg(b);
        EXPECT_EQ(found.con_on, r.con);
        EXPECT_EQ(found.mob_shown, r.mob);
        EXPECT_EQ(b.flags, (r.con ? bus_f_con : 0) | (r.mob ? bus_f_mob : 0));
    }
    EXPECT_EQ(helps, 1) << "the businesses' help opens on the dialog's first showing only";
    EXPECT_EQ(get_config().get_int(u"s_buss", 0, u"Main"), 1) << "and is not opened again by the business list";
}

TEST_F(BusFoundTest, AManagerIsChosenOnlyWhileTwoFreeMembersRemain)
{
    struct row_t {
        const char* name;
        size_t party;     // members
        size_t managing;  // the first members manage businesses already
        size_t down;      // the last members have fallen
        bool picker;
        int32_t rows;
    };
    // Free means standing and not managing a business, and two such members are needed. In the
    // last row four members less two managers less one fallen leaves one, so the notice comes
    // instead of the picker.
    const row_t rows[] = {
        {"four free", 4, 0, 0, true, 4},
        {"two of four manage", 4, 2, 0, true, 2},
        {"a party of two where one manages", 2, 1, 0, false, 0},
        {"a party of one", 1, 0, 0, false, 0},
        {"two of four manage and one has fallen", 4, 2, 1, false, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        party(r.party);
        buss.clear();
        // Marks the last r.down members: with four members and one down, index 3 gets 0 hit points
        // and the others 10. With none down the condition is never true.
        for (size_t i = 0; i < r.party; ++i)
            member(i).hp = i >= r.party - r.down ? 0 : 10;
        for (size_t i = 0; i < r.managing; ++i) {
            own(1);
            buss.back()->uid = member(i).id;
        }
        notices.clear();
        steps.clear();
        mgr_rows = 0;
        plan = {};
        bus_t b;
        // False in all rows, for two reasons: without a picker there is nobody to choose, and with
        // one the default plan cancels it. The step count and the notice tell the two apart.
        EXPECT_FALSE(bus_pick_manager(b));
        EXPECT_EQ(steps.size(), r.picker ? 1u : 0u);
        EXPECT_EQ(mgr_rows, r.rows);
        EXPECT_EQ(noticed(u"s_lack_pc"), !r.picker);
        EXPECT_EQ(b.uid, 0);
    }
    // Chosen: the member of the row clicked.
    party(4);
    buss.clear();
    own(1);
    buss.back()->uid = member(0).id;
    // Member 0 already manages, so the rows show members 1, 2 and 3, and row 1 is member 2. A
    // picker that returned the row number as the party index would give member 1.
    plan.mgr = 1;
    bus_t b;
    EXPECT_TRUE(bus_pick_manager(b));
    EXPECT_EQ(b.uid, member(2).id) << "the second of the free members";
}

TEST_F(BusFoundTest, NoFoundingOnceTheLastIdIsTaken)
{
    here(6, 100);
    // The next id would be one past INT32_MAX, which an int32_t cannot hold. The refusal has to
    // come before the first box, so the player does not fill in a founding that cannot be listed.
    last_bus_id = INT32_MAX;
    plan.type = stall;
    plan.mgr = 0;
    plan.ok = true;
    found_business();
    EXPECT_TRUE(steps.empty()) << "nothing is asked";
    EXPECT_TRUE(noticed(u"s_bus_id_full"));
    EXPECT_TRUE(buss.empty());
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 30000);
    EXPECT_EQ(last_bus_id, INT32_MAX);

    last_bus_id = INT32_MAX - 1;
    // The id is noted beforehand, because the plan leaves part time unticked: the manager leaves
    // the party on founding, and member(0) is then another unit.
    const int32_t mgr = member(0).id;
    found_business();
    ASSERT_EQ(buss.size(), 1u);
    EXPECT_EQ(buss[0]->id, INT32_MAX) << "the last id is still given";
    EXPECT_TRUE(left_party(mgr));
}

TEST_F(BusFoundTest, ACommittedFoundingPaysOrChangesNothing)
{
    // The stall at the current town of size 6: 1 x 8 x 1000 + 1000 = 9000; outside any site the
    // factor is 1: 2000.
    struct row_t {
        const char* name;
        double gold;
        int32_t last;
        bool at_site;
        int32_t flags;
        bool founded;
        double gold_after;
        bool dirty;
    };
    // Gold equal to the cost is enough: 11250 pays the top configuration and leaves 0, while 8999
    // against 9000 changes nothing. Outside any site 1 x 1 x 1000 + 1000 = 2000 is paid, but the
    // list is not marked dirty.
    const row_t rows[] = {
        {"paid at the current town", 10000, 41, true, bus_f_part, true, 1000, true},
        {"a gold piece short", 8999, 41, true, bus_f_part, false, 8999, false},
        {"top configuration: 11250", 11250, 41, true, bus_f_top | bus_f_part, true, 0, true},
        {"outside any site", 2000, 41, false, bus_f_part, true, 0, false},
        {"no id left", 10000, INT32_MAX, true, bus_f_part, false, 10000, false},
        {"full time", 10000, 41, true, 0, true, 1000, true},
        {"full time, short of gold", 8000, 41, true, 0, false, 8000, false},
    };
    wsite_t& s = here(6, 100);
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        buss.clear();
        bus_list_dirty = false;
        plyr_pty().gold = r.gold;
        last_bus_id = r.last;
        auto b = std::make_unique<bus_t>();
        b->t = stall;
        b->loc = r.at_site ? s.id : bus_loc_none;
        // Read in each pass and before the commit. Once a full-time manager has left, member(1) is
        // the next unit in the party, and the row after it works with that one.
        const int32_t mgr = member(1).id;
        b->uid = mgr;
        b->flags = r.flags;
        // Ownership goes into the call. The result is a plain pointer to the listed business, or
        // null when the founding was refused.
        const bus_t* got = bus_found_commit(std::move(b));
        const bool leaves = r.founded && (r.flags & bus_f_part) == 0;
        if (leaves) {
            // The queue has to be counted before left_party runs, because left_party clears it.
            EXPECT_EQ(game_cmd_queue_size(), 1u) << "the party change is posted";
            EXPECT_TRUE(left_party(mgr)) << "the full-time manager leaves the party";
        }
        else
            EXPECT_NE(pty_pc_by_id(mgr), nullptr) << "the manager stays";
        EXPECT_EQ(got != nullptr, r.founded);
        EXPECT_EQ(buss.size(), r.founded ? 1u : 0u);
        // The last id moves on only with a founding, so a refusal for want of gold leaves no gap
        // in the ids.
        EXPECT_EQ(last_bus_id, r.founded ? r.last + 1 : r.last);
        if (got)
            EXPECT_EQ(got->id, r.last + 1);
        EXPECT_DOUBLE_EQ(plyr_pty().gold, r.gold_after);
        EXPECT_EQ(bus_list_dirty, r.dirty);
    }
}

}  // namespace bus_found_test
