// The developer debug menu: its groups by game mode and scene kind, what each kind of item does to
// the state (the experience cap, counters that stop at the int32 limit, the clamped town relation,
// the arena's statistics and switch), and the arena's debug button by the "debug" setting, clicked
// with the mouse down to a chosen item. Frames go to OMBRATH_FRAME_DIR when it is set.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/ini.h"
#include "base/str_test_util.h"
#include "battle_ui/btl_opts.h"
#include "gui/btn.h"
#include "gui/menu.h"
#include "items/arena/arn_state.h"
#include "maps/dgn_files.h"
#include "maps/dgn_gen.h"
#include "menus/arn_scene.h"
#include "menus/dbg_menu.h"
#include "menus/encs_dlg.h"
#include "menus/save_state_guard.h"
#include "rules/enc.h"
#include "scenes/dgn_site.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/sites.h"
#include "world/world_bind.h"
#include "world/wsite.h"

namespace dbg_menu_test {

// The menu as text: a title as "[key]", an item as its caption (a key or the literal).
std::vector<std::string> menu_text(int32_t mode, int32_t kind)
{
    // Titles and items come in one flat list, so comparing it checks captions, order and grouping
    // together.
    std::vector<std::string> out;
    // An entry with value 0 is a title. Commands therefore need values other than 0, or they would
    // show here in brackets.
    for (const dbg_menu_ent_t& e : dbg_menu_entries(mode, kind))
        out.push_back(e.value == 0 ? "[" + u8(e.text) + "]" : u8(e.text));
    return out;
}

TEST(DbgMenuEntries, GroupsFollowModeAndSceneKind)
{
    using v = std::vector<std::string>;
    const v xp = {"[xp]", "+1K", "+10K", "+100K", "+1G", "0"};
    const v gold = {"[gold_piece]", "+1K", "+10K", "+100K", "+1G", "0"};
    // Two groups that appear together, only in arena mode: the points and the list of encounters.
    const v arena = {"[glory_pts]", "+1", "+100", "+1K", "0",
                     "[s_enc_list]", "s_clr_all_win", "s_set_all_win", "s_set_most_win", "s_rst_arn_stats"};
    const v adv = {"[supplies]", "+1", "+100", "0", "[spell_materials]", "+1", "+100", "0",
                   "[reputation]", "+1", "+10", "+100", "0"};
    // Expected for scene kind 3 only, just as the relation group below is for kind 4 only; both
    // need something that other scenes do not have.
    const v map = {"[s_map]", "s_on_a", "s_on_keep_mobs", "s_off_a"};
    const v rel = {"[relation]", "+1", "+10", "+100", "0"};
    const v others_arena = {"[s_others]", "s_arn_ex", "s_dbg_shop"};
    const v others_adv = {"[s_others]", "upd_sites", "s_dbg_shop"};
    // Joins groups in the order given, so each row below also fixes the order of the groups in the
    // menu.
    const auto cat = [](std::initializer_list<v> parts) {
        v out;
        for (const v& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct row_t {
        const char* what;
        int32_t mode, kind;
        v want;
    };
    // The main menu, with neither an arena run nor an adventure, keeps the experience and gold
    // groups and is left with a single item under the last title.
    const row_t rows[] = {
        {"arena", gm_arena, 8, cat({xp, gold, arena, others_arena})},
        {"world scene", gm_adv, 1, cat({xp, gold, adv, others_adv})},
        {"local map", gm_adv, 2, cat({xp, gold, adv, others_adv})},
        {"dungeon", gm_adv, 3, cat({xp, gold, adv, map, others_adv})},
        {"town", gm_adv, 4, cat({xp, gold, adv, rel, others_adv})},
        {"main menu", gm_main_menu, 9, cat({xp, gold, {"[s_others]", "s_dbg_shop"}})},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(menu_text(r.mode, r.kind), r.want) << r.what;
}

// The state the menu changes: a party of two, the arena run, one town as the current site.
class DbgMenuAct : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Party, arena run and sites are global, so each test first empties what an earlier one
        // may have left.
        plyr_pty().clear();
        for (int i = 0; i < 2; ++i) {
            auto u = std::make_unique<unit_t>();
            u->lv = 3;
            plyr_pty().add_owned(std::move(u));
        }
        reset_arena_state();
        sites_clear();
        world_bind();
        auto t = std::make_unique<wsite_t>();
        t->id = 1;
        // Sites are looked up by id as index: id 1 needs two slots, and slot 0 stays empty.
        sites_by_id().resize(2);
        sites_by_id()[1] = std::move(t);
        // Set after the move, from the list's own pointer; by then the local t is empty.
        site_set_current(sites_by_id()[1].get());
        // Kept by hand and put back in TearDown, since tests in this fixture change both globals.
        arn_ex_keep = arn_ex;
        kind_keep = scene_kind;
    }
    void TearDown() override
    {
        plyr_pty().clear();
        reset_arena_state();
        sites_clear();
        arn_ex = arn_ex_keep;
        scene_kind = kind_keep;
    }
    // at() throws when a test asks for a member the party does not have, instead of reading past
    // the end.
    unit_t& pc(size_t i) { return *plyr_pty().members.at(i); }
    // Goes through the site list and not through the current site, so a test can still look at the
    // town after clearing the current one.
    wsite_t& town() { return *sites_by_id()[1]; }

    // Members are destroyed after TearDown has run, in reverse order, so both guards act on a
    // state the fixture has already emptied.
    save_state_guard_t state;
    hook_state_guard_t hooks;
    int32_t arn_ex_keep = 0, kind_keep = 0;
};

TEST_F(DbgMenuAct, ExperienceIsCappedAtTwoBillionAfterA64BitSum)
{
    struct row_t {
        const char* what;
        int32_t cmd, xp, want;
    };
    // 1,500,000,000 + 1,000,000,000 does not fit in 32 bits, so the sum must be made wider before
    // it is capped. 1,999,999,500 + 1,000 is cut to the cap, while 1,999,999,000 + 1,000 meets it
    // exactly. A sum that is still negative also ends at the cap.
    const row_t rows[] = {
        {"+1G on one and a half billion", dmc_xp_1g, 1500000000, 2000000000},
        {"+1K just under the cap", dmc_xp_1k, 1999999500, 2000000000},
        {"+1K landing on the cap", dmc_xp_1k, 1999999000, 2000000000},
        {"+100K", dmc_xp_100k, 250, 100250},
        {"+10K", dmc_xp_10k, 0, 10000},
        {"a sum below 0", dmc_xp_1k, -1500000000, 2000000000},
        {"0", dmc_xp_0, 123456, 0},
    };
    for (const row_t& r : rows) {
        pc(0).xp = r.xp;
        // No command in the table leaves 7 as it is: adding gives more and the reset gives 0. Any
        // change to the second member is therefore visible.
        pc(1).xp = 7;
        dbg_menu_act(r.cmd);
        EXPECT_EQ(pc(0).xp, r.want) << r.what;
        EXPECT_NE(pc(1).xp, 7) << r.what << ": every member takes it";
    }
}

TEST_F(DbgMenuAct, CountersAddWithoutUpperBoundAndStopAtTheInt32Limit)
{
    plyr_pty_t& p = plyr_pty();
    // A reference into the live run, because the rows below take its address; a copy would never
    // see the command's effect.
    int32_t& glory = arn_state().run.glory_pts;
    struct row_t {
        const char* what;
        // Points at the counter the command should change, so one loop serves all four counters.
        int32_t* field;
        int32_t cmd, start, want;
    };
    // Adding 100 to INT_MAX - 50 stops at INT_MAX instead of wrapping to a negative number.
    // Reputation has no bound at 100 or at 0: 90 becomes 190 and -15 becomes -5.
    const row_t rows[] = {
        {"glory +1", &glory, dmc_glory_1, 5, 6},
        {"glory +1K", &glory, dmc_glory_1k, 5, 1005},
        {"glory +100 near the limit", &glory, dmc_glory_100, INT_MAX - 50, INT_MAX},
        {"glory 0", &glory, dmc_glory_0, 77, 0},
        {"supplies +100", &p.sup, dmc_sup_100, 3, 103},
        {"supplies +1 at the limit", &p.sup, dmc_sup_1, INT_MAX, INT_MAX},
        {"supplies 0", &p.sup, dmc_sup_0, 40, 0},
        {"materials +1", &p.mat, dmc_mat_1, 0, 1},
        {"materials +100 near the limit", &p.mat, dmc_mat_100, INT_MAX - 1, INT_MAX},
        {"materials 0", &p.mat, dmc_mat_0, 9, 0},
        {"reputation +100 past 100", &p.rep, dmc_rep_100, 90, 190},
        {"reputation +10 from below 0", &p.rep, dmc_rep_10, -15, -5},
        {"reputation +100 near the limit", &p.rep, dmc_rep_100, INT_MAX - 10, INT_MAX},
        {"reputation 0", &p.rep, dmc_rep_0, -40, 0},
    };
    for (const row_t& r : rows) {
        *r.field = r.start;
        dbg_menu_act(r.cmd);
        EXPECT_EQ(*r.field, r.want) << r.what;
    }
}

TEST_F(DbgMenuAct, GoldAddsWithoutRoundingAndTheTownRelationStaysInItsRange)
{
    // The half piece shows that the amount is not rounded to whole gold. All sums here are exact
    // in a double.
    plyr_pty().gold = 0.5;
    dbg_menu_act(dmc_gold_1g);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 1000000000.5);
    dbg_menu_act(dmc_gold_10k);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 1000010000.5);
    dbg_menu_act(dmc_gold_0);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 0.0);

    struct row_t {
        int32_t cmd, start, want;
    };
    // 95 + 10 and 30 + 100 are both cut to 100, and -100 + 100 gives 0. The reset sets 0 even from
    // a negative relation, so it is not a clamp.
    for (const row_t r : {row_t{dmc_rel_1, 4, 5}, row_t{dmc_rel_10, 95, 100}, row_t{dmc_rel_100, -100, 0},
                          row_t{dmc_rel_100, 30, 100}, row_t{dmc_rel_0, -60, 0}}) {
        town().relation = r.start;
        dbg_menu_act(r.cmd);
        EXPECT_EQ(town().relation, r.want) << r.cmd << " from " << r.start;
    }
    // With a current town the same command would turn 20 into 30.
    site_set_current(nullptr);
    town().relation = 20;
    dbg_menu_act(dmc_rel_10);
    EXPECT_EQ(town().relation, 20) << "no current town, nothing changes";
}

TEST_F(DbgMenuAct, ArenaStatisticsResetKeepsTheRestAndTheSwitchToggles)
{
    arn_run_t& r = arn_state().run;
    // Gives each field its own value other than 0, so a field that was missed, cleared by mistake
    // or mixed up with another shows in the comparison.
    for (int32_t i = 0; i < arn_run_fields; ++i)
        arn_run_field(r, i) = 10 + i;
    // Copied before the command runs; only the seven fields named next are expected to become 0.
    arn_run_t want = r;
    want.tier = want.total_won_encs = want.total_wins = want.total_losts = want.total_kills = want.total_pc_deads =
        want.cont_encs = 0;
    dbg_menu_act(dmc_rst_arn_stats);
    // Compares the whole run, which also catches a reset that reaches too far, for example into
    // the points.
    EXPECT_EQ(r, want);

    // Starts from a known 0, so the two calls show both directions of the toggle.
    arn_ex = 0;
    dbg_menu_act(dmc_arn_ex);
    EXPECT_EQ(arn_ex, 1);
    dbg_menu_act(dmc_arn_ex);
    EXPECT_EQ(arn_ex, 0);
}

TEST_F(DbgMenuAct, DungeonRevealOnlyInADungeon)
{
    dgn_map_t& m = dgn_cur_map();
    // The current map is shared, so its rooms are copied here and put back in the last line. The
    // checks in between are non-fatal, which means that a failure still gets as far as restoring
    // them.
    const std::vector<dgn_room_t> keep = m.rooms;
    m.rooms.assign(2, dgn_room_t{});
    // One plain room and one with monsters, as the commands treat monsters differently.
    m.rooms[1].kind = dgn_monsters;
    scene_kind = 1;
    dbg_menu_act(dmc_map_on);
    EXPECT_EQ(m.rooms[0].state, 0u) << "the world scene has no dungeon level";
    // The same command and rooms as before; only the scene kind differs, so the change must depend
    // on it.
    scene_kind = 3;
    dbg_menu_act(dmc_map_on);
    EXPECT_TRUE(m.rooms[0].state & dgs_revealed);
    EXPECT_TRUE(m.rooms[1].state & dgs_defeated);
    // Runs on the result of the previous command on purpose: the monster room is already marked
    // defeated, and this command has to take that mark away while the room stays revealed.
    dbg_menu_act(dmc_map_keep_mobs);
    EXPECT_TRUE(m.rooms[1].state & dgs_revealed);
    EXPECT_FALSE(m.rooms[1].state & (dgs_defeated | dgs_explored)) << "the monsters are back";
    m.rooms = keep;
}

// The arena's encounters dialog with the bundled texts and rules, a party of four.
class DbgMenuArena : public ScriptShowKit {
protected:
    void SetUp() override
    {
        // The kit comes up first and goes down last, with the rules loaded and reset in between.
        ScriptShowKit::SetUp();
        bundled_battle_rules_load();
        game_mode = gm_arena;
        plyr_pty().clear();
        reset_arena_state();
        for (const char* name : {"Brannoc", "Ysolde", "Tamsin", "Oderic"}) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(name);
            u->lv = 6;
            u->hp = 20;
            u->kind = 2;
            plyr_pty().add_owned(std::move(u));
        }
        plyr_pty().gold = 1250;
        // Fixed answers that match the party made above, four members at level 6, for the code
        // that builds encounters.
        enc_hooks().pty_avg_ecl = [] { return 6; };
        enc_hooks().pty_size = [] { return 4; };
        // A fixed seed keeps the encounters the same from run to run.
        arn_state().run.seed = 20261214;
    }
    void TearDown() override
    {
        // The hook in the test captures local variables by reference. A fatal check can leave the
        // test early, so it is cleared here too, before anything else is taken down.
        app_hooks().layout = nullptr;
        plyr_pty().clear();
        reset_arena_state();
        bundled_battle_rules_reset();
        ScriptShowKit::TearDown();
    }
    // Clicks a button of the dialog at its centre.
    void click(const wnd_t& b)
    {
        // The pointer moves before the press, because the press acts at the current position. The
        // button needs its final layout by then.
        mouse_to(b.x + b.w / 2, b.y + b.h / 2);
        press();
        release();
    }

    save_state_guard_t state;
    hook_state_guard_t hooks;
};

TEST_F(DbgMenuArena, TheButtonFollowsTheDebugSettingAndOpensTheMenu)
{
    struct row_t {
        const char* what;
        const char16_t* value;  // null: the key is absent
        bool button;
    };
    // The key starts absent in the kit's fresh settings, so that row comes first.
    for (const row_t& r : {row_t{"absent", nullptr, false}, row_t{"0", u"0", false}, row_t{"1", u"1", true}}) {
        // Settings stay from row to row, so the last row leaves the key at 1 for the rest of the
        // test.
        if (r.value) get_config().set_str(u"debug", r.value, u"Main");
        encs_dlg_t* d = encs_dlg_new();
        ASSERT_NE(d, nullptr);
        d->rebuild();
        d->update();
        // Lays out the windows, so that the button has the position which click() uses later.
        ui_desktop_wnd().layout();
        EXPECT_EQ(d->btn(arn_cmd_dbg) != nullptr, r.button) << r.what;
        // The dialog of the last row stays open and is used for the clicks below.
        if (!r.button) ui_destroy_wnd(d);
    }
    encs_dlg_t* d = encs_dlg();
    ASSERT_NE(d, nullptr);
    btn_t* b = d->btn(arn_cmd_dbg);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->keys.empty()) << "no key opens the menu";

    // The menu opens over the button; the "+1K" of the gold group is picked with the mouse.
    std::vector<std::string> captions;
    std::string ex_tip;
    bool ex_check_shown = false;
    int frames = 0;
    // The menu runs its own loop inside the click, so the test can only act from this hook. It
    // works by counting frames: look at the items on the first, move the mouse on the second,
    // click on the fourth.
    app_hooks().layout = [&] {
        lv_t* l = ui_menu()->list_at(0);
        // Frames without a visible menu are not counted, so the steps start when the menu has
        // really opened.
        if (!l || !l->shown()) return;
        ++frames;
        const std::vector<li_t*>& items = ui_menu()->items;
        if (frames == 1) {
            for (li_t* it : items) {
                captions.push_back(u8(it->caption()));
                if (it->value == dmc_arn_ex) {
                    ex_tip = u8(it->tip);
                    ex_check_shown = !(it->flags & lif_no_check);
                }
            }
            paint();
            save_frame("dbg_menu_arena.png");
        }
        int32_t at = -1;
        // Searches by command and not by caption, since "+1K" appears in the experience, gold and
        // points groups alike.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->value == dmc_gold_1k) at = int32_t(i);
        ASSERT_GE(at, 0);
        const rect_t ir = l->item_rect(at);
        if (frames == 2) mouse_to(ir.x + ir.w / 2, ir.y + ir.h / 2);
        if (frames == 4) {
            // The button state is set for the press and cleared before the release, as a real
            // mouse would report it.
            input.buttons = SDL_BUTTON_LMASK;
            press();
            input.buttons = 0;
            release();
        }
        // Cancels a menu that the click did not close, so the test fails on the gold below instead
        // of waiting on.
        if (frames > 40) end_modal(modal_cancel);
    };
    click(*b);
    // Cleared as soon as the click returns, because the hook refers to locals of this test.
    app_hooks().layout = nullptr;
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 2250.0) << "the gold group's +1K was carried out";
    ASSERT_FALSE(captions.empty()) << "the menu opened";
    // Titles count as items here: 6 for experience, 6 for gold, 5 for points, 5 for the encounter
    // list and 3 for the last group.
    EXPECT_EQ(captions.size(), 25u);
    for (const std::string& c : captions) {
        EXPECT_EQ(c.find("Text Missing"), std::string::npos) << c;
        EXPECT_EQ(c.find("s_"), std::string::npos) << "a raw text key: " << c;
    }
    EXPECT_EQ(ex_tip, "$s_arn_ex_nd");
    EXPECT_TRUE(ex_check_shown) << "the arena switch is a check item";
}

}  // namespace dbg_menu_test
