// The unit context menu over the bundled rules: which items it offers by game mode, hit points,
// living members and battle, what each chosen value does to the unit, the party and the signs
// words, and the shared automatic-battle values reaching summons and companions on the field.
#include "sheets/u_ctx_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_act_menu.h"
#include "battle_ui/btl_scene.h"
#include "gui/menu.h"
#include "maps/tmap.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/u_bld.h"
#include "sheets/u_bar.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/make/u_recruits.h"
#include "units/party/u_pty.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"

namespace u_ctx_menu_test {

// One item of a built menu.
struct item_t {
    // Identifies the command and comes back as the run's answer; sign switches and builds use
    // negative values here, such as -20 or bld_base minus a build's number.
    int32_t value;
    uint32_t flags;
    // 0 for an item of the menu itself, one more for each submenu around it.
    int32_t depth;
    std::string cap;
};

// Walks the menu depth first, so an item is directly followed by the contents of its submenu. It
// appends to out, so a caller that wants one menu's items must clear the vector first.
void collect_items(menu_t& m, const std::vector<li_t*>& v, int32_t depth, std::vector<item_t>& out)
{
    for (li_t* it : v) {
        out.push_back({it->value, it->flags, depth, u8(it->caption())});
        collect_items(m, m.sub_items(it), depth + 1, out);
    }
}

// No menu is shown here: the menu_run hook copies the items that were built and returns a prepared
// answer, as if the player had chosen it. One call of open() therefore covers building the menu,
// choosing and applying the choice.
class UCtxMenu : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        plyr_pty().clear();
        // The game mode, both signs words and the shared automatic-battle switch are globals that
        // the tests overwrite; they are saved here and put back in TearDown.
        mode_ = game_mode;
        face_ = face_flags;
        sprt_ = sprt_flags;
        ais_ = game_vars().us_ais_on;
        u_ctx_menu_bind();
        act_menu_hooks().menu_run = [this](menu_t& m, const rect_t& at, int32_t mode) {
            ++runs;
            run_at = at;
            run_mode = mode;
            items.clear();
            collect_items(m, m.items, 0, items);
            return answer;
        };
        // Agrees to whatever confirmation is asked through this hook, so a choice goes through
        // without a dialog.
        rec_hooks().confirm = [](const Str&, int32_t, int32_t) { return true; };
        rec_hooks().in_town = [] { return true; };
        bar = u_bar_new_adv(&ui_desktop_wnd());
    }
    void TearDown() override
    {
        // Some tests point the battle's map at a local variable, which is already destroyed when
        // TearDown runs. The pointer is dropped before the battle state is reset.
        btl_st().map = nullptr;
        btl_st_reset();
        plyr_pty().clear();
        game_mode = mode_;
        face_flags = face_;
        sprt_flags = sprt_;
        game_vars().us_ais_on = ais_;
        hr_spl_cd = 0;
        u_menu_unit = nullptr;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // A party of warriors with these hit points (0 or less: fallen).
    void party(std::initializer_list<int32_t> hps)
    {
        // Replaces the whole party, so references and pointers to earlier members must not be used
        // after this call. An empty list leaves the party empty.
        plyr_pty().clear();
        int32_t n = 0;
        for (int32_t hp : hps) {
            std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, str_fmt(u"Member %d", ++n), Str(), Str());
            // Set after the unit is built, to replace the hit points the build gave it.
            u->hp = hp;
            join(std::move(u));
        }
        // Fills the bar from the new party in the same order, so one index serves both member()
        // and open().
        u_bar_show_pty(bar);
    }
    unit_t& member(size_t i) { return *plyr_pty().members.at(i); }
    // Opens the menu of member i; the run answers v.
    void open(int32_t i, int32_t v = 0)
    {
        // The answer must be in place before the menu opens, because the hook returns it during
        // the call. Tests that just look at the items leave it at 0.
        answer = v;
        u_ctx_menu(bar, i);
    }
    // Returns the first item with the value, at any depth, or null. The pointer leads into items
    // and is invalid once another menu is collected.
    const item_t* find(int32_t v) const
    {
        const auto it = std::find_if(items.begin(), items.end(), [v](const item_t& x) { return x.value == v; });
        return it == items.end() ? nullptr : &*it;
    }
    // False for an absent item as well as for a disabled one; where the difference matters, a test
    // must also ask find().
    bool on(int32_t v) const
    {
        const item_t* it = find(v);
        return it != nullptr && (it->flags & lif_disabled) == 0;
    }
    bool checked(int32_t v) const
    {
        const item_t* it = find(v);
        return it != nullptr && (it->flags & lif_checked) != 0;
    }

    hook_state_guard_t hooks_;
    u_bar_t* bar = nullptr;
    std::vector<item_t> items;
    // The value the next run returns, the number of runs since the count was last cleared, and the
    // mode passed to the latest run.
    int32_t answer = 0, runs = 0, run_mode = 0;
    rect_t run_at;
    game_mode_t mode_ = gm_main_menu;
    int32_t face_ = 0, sprt_ = 0, ais_ = 0;
};

// What a row expects of an item: absent, present but disabled, present and enabled.
enum shown_t { no, off, yes };

TEST_F(UCtxMenu, RosterItemsByModeHitPointsAndLivingMembers)
{
    struct row_t {
        const char* what;
        game_mode_t mode;
        std::vector<int32_t> hps;
        // Index of the member whose menu is opened; the five columns after it are what that
        // member's menu must show.
        int32_t at;
        shown_t add, dismiss, bury, relv, lvup;
    };
    // The same party {10, 0} gives opposite results by member: the fallen one at 1 can be buried
    // but not dismissed, while the last living one at 0 can be neither. Hit points of -3 count as
    // fallen just like 0, and a sixth member leaves the add item visible but disabled.
    const row_t rows[] = {
        {"arena, two living", gm_arena, {10, 10}, 0, yes, yes, no, yes, off},
        {"arena, six members", gm_arena, {10, 10, 10, 10, 10, 10}, 5, off, yes, no, yes, off},
        {"arena, dead member", gm_arena, {10, 0}, 1, yes, no, yes, off, off},
        {"arena, last living", gm_arena, {10, 0}, 0, yes, no, no, yes, off},
        {"adventure outside a guild town", gm_adv, {10, 10}, 1, no, yes, no, no, off},
        {"adventure, alone", gm_adv, {10}, 0, no, no, no, no, off},
        {"adventure, dead of three", gm_adv, {-3, 10, 10}, 0, no, no, yes, no, off},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        game_mode = r.mode;
        // Just empties the party and the bar. The members are joined by hand below because party()
        // takes an initializer list, which cannot be made from the row's vector.
        party({});
        for (int32_t hp : r.hps) {
            std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"M"), Str(), Str());
            u->hp = hp;
            join(std::move(u));
        }
        open(r.at);
        ASSERT_EQ(runs, 1);
        // Cleared so that the check above means one run per row, not a running total.
        runs = 0;
        // Folds presence and the disabled flag into one value: absent gives no, present and
        // enabled yes, present but disabled off.
        auto shown = [&](int32_t v) { return find(v) == nullptr ? no : on(v) ? yes : off; };
        EXPECT_EQ(shown(ucm::add_pc), r.add);
        EXPECT_EQ(shown(ucm::dismiss), r.dismiss);
        EXPECT_EQ(shown(ucm::bury), r.bury);
        EXPECT_EQ(shown(ucm::relv), r.relv);
        EXPECT_EQ(shown(ucm::lvup), r.lvup);
        // Always there: name and looks, the signs, the list and the two copies.
        for (int32_t v : {ucm::lv_up_x, ucm::name_look, ucm::pc_list, ucm::cpy_txt, ucm::cpy_ubb, ucm::show_all, ucm::ai_on})
            EXPECT_NE(find(v), nullptr) << v;
        EXPECT_EQ(u_menu_unit, plyr_pty().members[size_t(r.at)]);
    }
    EXPECT_EQ(run_mode, 18) << "the menu's top-left corner at the portrait";
}

TEST_F(UCtxMenu, CompanionItemsOutOfBattleOnlyAndTheBuildSubmenu)
{
    game_mode = gm_adv;
    party({10, 10});
    unit_t& u = member(0);
    open(0);
    EXPECT_EQ(find(ucm::ai_cmp), nullptr) << "no companion, no companion items";
    EXPECT_NE(find(ucm::ai_sum), nullptr) << "built characters switch their summons";
    // The unit's own build is checked and shut; another build of its class can be chosen.
    const item_t* own = find(ucm::bld_base - u.bld);
    // Build items count down from bld_base, so build n has the value bld_base - n. Depth 1 below
    // shows that they sit in a submenu.
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE((own->flags & lif_checked) && (own->flags & lif_disabled));
    EXPECT_EQ(own->depth, 1);
    EXPECT_TRUE(on(ucm::no_bld));

    // Gives the unit both kinds of companion, with just the first switched off. The check marks of
    // anm_off and elm_off must then differ, since a check means that the companion is off.
    u.anm_cmp = 2;
    u.elm_tp = 1;
    u.flags |= uf_anm_cmp_off;
    open(0);
    EXPECT_TRUE(on(ucm::ai_cmp));
    EXPECT_TRUE(checked(ucm::anm_off));
    EXPECT_FALSE(checked(ucm::elm_off));
    EXPECT_TRUE(on(ucm::sel_anm));

    // Setting the battle's map is enough for the menu to count as opened during a battle; no fight
    // has to run.
    loc_map_t field;
    btl_st().map = &field;
    open(0);
    EXPECT_TRUE(on(ucm::ai_cmp)) << "the companions' automatic battle stays in battle";
    for (int32_t v : {ucm::anm_off, ucm::elm_off, ucm::sel_anm})
        EXPECT_EQ(find(v), nullptr) << v << " is not offered during a battle";
}

TEST_F(UCtxMenu, ChosenValuesChangeTheUnitAndTheParty)
{
    game_mode = gm_adv;
    party({10, 10, 0});
    unit_t& u = member(0);
    // The test needs a second build to switch to. The assertion below stops it if the last choice
    // is the build the unit already has.
    const int32_t other = u_bld_choices(u).back();
    ASSERT_NE(other, u.bld);

    open(0, ucm::no_bld);
    EXPECT_EQ(u.bld, bld_none);
    open(0, ucm::bld_base - other);
    EXPECT_EQ(u.bld, other);

    struct row_t {
        int32_t v;
        uint32_t bit;
    };
    // The unit has no companion, so the menu does not offer ai_cmp, but the hook returns the
    // answer whether or not it is listed. The rows thus test how a choice is applied, not whether
    // it is shown.
    for (const row_t r : {row_t{ucm::ai_self, 0x400}, row_t{ucm::ai_sum, 0x800}, row_t{ucm::anm_off, 0x10},
                          row_t{ucm::elm_off, 0x20}, row_t{ucm::ai_cmp, 0x1000}}) {
        const uint32_t before = u.flags;
        open(0, r.v);
        // The exclusive or leaves just the bits that changed, so a choice that also disturbed
        // another flag would fail here. With 0x400 clear before and set after, for example, the
        // result is 0x400.
        EXPECT_EQ(u.flags ^ before, r.bit) << r.v;
        open(0, r.v);
        EXPECT_EQ(u.flags, before) << r.v << " flips back";
    }
    game_vars().us_ais_on = 1;
    open(1, ucm::ai_on);
    EXPECT_EQ(game_vars().us_ais_on, 0);

    // The dead third member is buried; the bar shows the two left.
    unit_t* dead = &member(2);
    // Afterwards the dead member's pointer is compared with the remaining ones but not followed,
    // as the unit may no longer exist.
    open(2, ucm::bury);
    ASSERT_EQ(plyr_pty().members.size(), 2u);
    EXPECT_EQ(std::count(plyr_pty().members.begin(), plyr_pty().members.end(), dead), 0);
    EXPECT_EQ(bar->count(), 2);
    // Index 1 is now the second of the two survivors. The test does not refill the bar itself, so
    // its count shows that the choice did.
    open(1, ucm::dismiss);
    EXPECT_EQ(plyr_pty().members.size(), 1u);
    EXPECT_EQ(bar->count(), 1);
}

TEST_F(UCtxMenu, SignsSwitchBitsAndKeepThePictureMode)
{
    struct row_t {
        int32_t v;
        bool portraits;
        int32_t before, after;
    };
    // The low two bits hold the picture mode: -10 makes them 1 and -11 makes them 2. Values -12 to
    // -20 each flip bit -10 - v, so -15 flips bit 5 (0x20) and turns 0x63A into 0x61A. -40 sets
    // the signs that belong to the section and -41 clears them, both keeping the mode: 0x1F9
    // becomes 0x1FD or 0x001.
    const row_t rows[] = {
        {-40, true, 0x1F9, 0x1FD},  {-41, true, 0x1F9, 0x001},  {-40, false, 0x63A, 0x63E},
        {-41, false, 0x63A, 0x002}, {-10, true, 0x1FA, 0x1F9},  {-11, true, 0x1F9, 0x1FA},
        {-12, true, 0x1F9, 0x1FD},  {-13, true, 0x1F9, 0x1F1},  {-14, true, 0x1F9, 0x1E9},
        {-15, false, 0x63A, 0x61A}, {-16, true, 0x1F9, 0x1B9},  {-17, true, 0x1F9, 0x179},
        {-18, true, 0x1F9, 0x0F9},  {-19, false, 0x63A, 0x43A}, {-20, false, 0x63A, 0x23A},
    };
    for (const row_t& r : rows) {
        // A reference, so that the starting value is written to the very word the toggle changes.
        int32_t& f = r.portraits ? face_flags : sprt_flags;
        f = r.before;
        EXPECT_TRUE(u_menu_face_sign_toggle(r.v, r.portraits)) << r.v;
        EXPECT_EQ(f, r.after) << r.v << (r.portraits ? " face" : " sprite");
    }
    face_flags = 0x1F9;
    // -21 and -9 lie just outside the range -20 to -10. They must be refused and leave the word as
    // it was, so that another handler can take the value.
    EXPECT_FALSE(u_menu_face_sign_toggle(-21, true));
    EXPECT_FALSE(u_menu_face_sign_toggle(-9, true));
    EXPECT_EQ(face_flags, 0x1F9);

    // The portrait section: the picture mode in use is checked and shut; the load sign is offered on
    // portraits only, the hit-point bar on sprites only.
    menu_t& m = act_menu_begin(false);
    u_menu_face_signs(m, true);
    // collect_items appends, and find() would otherwise still see the items of an earlier menu.
    items.clear();
    collect_items(m, m.items, 0, items);
    EXPECT_TRUE(checked(ucm::portrait) && !on(ucm::portrait));
    EXPECT_TRUE(on(ucm::btl_ico) && !checked(ucm::btl_ico));
    EXPECT_TRUE(checked(-16) && find(-20) == nullptr);
    sprt_flags = 0x63A;
    menu_t& s = act_menu_begin(false);
    u_menu_face_signs(s, false);
    items.clear();
    collect_items(s, s.items, 0, items);
    // 0x63A has mode 2 and bit 0x400 set, hence the checked picture item and the checked -20.
    EXPECT_TRUE(checked(ucm::btl_ico) && find(-18) == nullptr && checked(-20));

    // The battle's display menu shows the sprites' section and switches their bits.
    const btl_scene_hooks_t& bh = btl_scene_hooks();
    ASSERT_TRUE(bh.signs_menu && bh.signs_choose);
    menu_t& b = act_menu_begin(false);
    bh.signs_menu(b);
    items.clear();
    collect_items(b, b.items, 0, items);
    EXPECT_TRUE(checked(-20) && find(-17) == nullptr && find(-19) != nullptr);
    // Every sign shows its box, an empty one while off ("Class" is off here).
    EXPECT_FALSE(checked(-12));
    for (int32_t v : {-12, -13, -14, -15, -19, -20}) {
        ASSERT_NE(find(v), nullptr) << v;
        EXPECT_EQ(find(v)->flags & lif_no_check, 0u) << "sign " << v << " shows no box";
    }
    // Flips 0x400 in the sprites' word, 0x63A to 0x23A; the hook takes no portraits argument
    // because it serves the sprites alone.
    EXPECT_TRUE(bh.signs_choose(-20));
    EXPECT_EQ(sprt_flags, 0x23A);
    EXPECT_FALSE(bh.signs_choose(-21)) << "a value of no sign";
    EXPECT_EQ(face_flags, 0x1F9) << "the portraits' word is not touched";
}

TEST_F(UCtxMenu, SummonedAndCompanionSwitchesReachTheFieldAtOnce)
{
    game_mode = gm_adv;
    party({10, 10});
    unit_t& u = member(0);
    loc_map_t field;
    btl_st().map = &field;
    // Puts a creature of member 0 straight into the battle's list, which owns it. The returned
    // pointer survives a second call, since a growing vector moves the unique_ptr and not the
    // unit.
    auto summon = [&](int32_t pwr) {
        btl_st().summons.push_back(std::make_unique<unit_t>());
        unit_t& s = *btl_st().summons.back();
        s.btl.sum.summoner = &u;
        s.btl.sum.pwr = pwr;
        return &s;
    };
    // The power that brought a creature decides which switch governs it: the wolf has the
    // companion power and follows ai_cmp, the imp has 0 and follows ai_sum.
    unit_t* wolf = summon(fid::pwr_anm_cmp);
    unit_t* imp = summon(0);
    // Both switches start off, so the first choice of each turns it on. The choices are run
    // directly here, without opening a menu.
    u.flags &= ~(uf_auto_sum | uf_auto_cmp);
    EXPECT_TRUE(u_menu_run_choice(u, ucm::ai_sum));
    EXPECT_TRUE(imp->flags & 0x400);
    EXPECT_FALSE(wolf->flags & 0x400) << "a companion is not one of the summoned creatures";
    EXPECT_TRUE(u_menu_run_choice(u, ucm::ai_cmp));
    EXPECT_TRUE(wolf->flags & 0x400);
    // The second choice turns the summons' switch off again; the wolf keeps its bit because its
    // own switch is still on.
    EXPECT_TRUE(u_menu_run_choice(u, ucm::ai_sum));
    EXPECT_FALSE(imp->flags & 0x400) << "switched off, the creature stops fighting on its own";
    EXPECT_TRUE(wolf->flags & 0x400);
    EXPECT_FALSE(u_menu_run_choice(u, -399));
    EXPECT_FALSE(u_menu_run_choice(u, -6));
}

TEST_F(UCtxMenu, TheBattleActionsMenuSharesTheSections)
{
    party({10});
    const btl_act_menu_hooks_t& h = btl_act_menu_hooks();
    ASSERT_TRUE(h.auto_btl && h.cvt_spls && h.run_choice);
    ASSERT_TRUE(act_menu_hooks().ctx_unit);
    menu_t& m = act_menu_begin(false);
    // Builds the section through the battle menu's hook, into a menu that is not run, and reads
    // the items straight from it.
    h.auto_btl(member(0), m, nullptr);
    items.clear();
    collect_items(m, m.items, 0, items);
    EXPECT_NE(find(ucm::ai_self), nullptr);
    EXPECT_TRUE(h.run_choice(member(0), ucm::ai_self));
    EXPECT_TRUE(member(0).flags & 0x400);
    open(0);
    EXPECT_EQ(act_menu_hooks().ctx_unit(), &member(0)) << "potions drunk from the menu go to its unit";

    // Under the spell cool-down rule nothing is converted.
    hr_spl_cd = 1;
    menu_t& c = act_menu_begin(false);
    // A leftover entry from an earlier menu. The call must empty the table even when it adds no
    // items, or the old value -500 would still stand for a conversion.
    cvt_spl_choices()[-500] = {1, 1};
    u_menu_cvt_spls(member(0), c);
    EXPECT_TRUE(c.items.empty());
    EXPECT_TRUE(cvt_spl_choices().empty());
}

TEST_F(UCtxMenu, PlainSheetLosesTagsAndQuoteMarks)
{
    party({10});
    // Holds both kinds of quote mark, one pair inside the other. The marks must go while the words
    // and the spaces between them stay, giving "Bram the Bold".
    member(0).name = Str(u"Bram \"the 'Bold'\"");
    const std::string ubb = u8(u_sheet_forum(member(0)));
    const std::string plain = u8(u_sheet_plain(member(0)));
    EXPECT_NE(ubb.find("[b]"), std::string::npos) << ubb;
    EXPECT_EQ(plain.find('['), std::string::npos) << plain;
    EXPECT_EQ(plain.find('"'), std::string::npos) << plain;
    EXPECT_EQ(plain.find('\''), std::string::npos) << plain;
    EXPECT_NE(plain.find("Bram the Bold"), std::string::npos) << plain;
}

}  // namespace u_ctx_menu_test
