// Tests of a field's traps: the search DC by distance, triggering under the party, the edge of
// the map, disarming with its experience, and the skill menu shut without the skill-use choices
// and run through a scripted resolver whose failed attempts draw anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "gui/menu.h"
#include "items/itm2.h"
#include "maps/loc_tpl.h"
#include "maps/map_opts.h"
#include "maps/tmap.h"
#include "rules/fixed_ids.h"
#include "rules/rconst.h"
#include "scenes/loc_maps.h"
#include "scenes/loc_scene.h"
#include "scenes/map_scene_bases.h"
#include "scenes/misc_enc.h"
#include "scenes/skill_choices.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "rules/cond.h"
#include "scenes/token_ani.h"
#include "scenes/wld_scene.h"
#include "world/adv_state.h"
#include "world/loc_pty_add.h"
#include "world/wld_pty.h"

namespace loc_trap_test {

constexpr int32_t ground = 1000, found = 4100, disarmed = 4101, triggered = 4102, hidden = 4103;

class LocTrapTest : public ScriptShowKit {
protected:
    std::vector<std::string> log;

    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        u_pty_bind();
        load_loc_maps();
        amp_ = rc::dc_amp;
        kind_ = scene_kind;
        rc::dc_amp = 0;
        loc_state() = loc_state_t{};
        loc_state().fld_map = std::make_unique<loc_map_t>();
        loc_state().fld_map->resize({10, 10}, ground);
        loc_state().map = loc_state().fld_map.get();
        loc_fld = 100280116;
        loc_pt = {5, 5};
        loc_skl_ctr = 0;
        game_cmd_queue_clear();
        msg_log_hook() = [this](const Str& t) { log.push_back(u8(t)); };
        crt_srand(3);
    }
    void TearDown() override
    {
        x_skl_hooks() = x_skl_hooks_t{};
        loc_maps_hooks() = loc_maps_hooks_t{};
        msg_log_hook() = nullptr;
        loc_state() = loc_state_t{};
        loc_fld = 0;
        loc_pt = pt_none;
        map_hover() = {};
        game_cmd_queue_clear();
        rc::dc_amp = amp_;
        scene_kind = kind_;
        plyr_pty().clear();
        loc_maps_clear();
        bundled_item_rules_reset();
        // A fired trap's effect has no frames in the test pictures and never ends: left running it
        // would hold up the next test's wait for animations.
        ani_mgr().clear();
        ScriptShowKit::TearDown();
    }
    static unit_t* member(int64_t hp = 100000)
    {
        auto u = std::make_unique<unit_t>();
        u->cls = 1;
        u->race = 1;
        u->lv = 1;
        u->hp = int32_t(hp);
        u->name = Str(u"Arvel");
        u->skls[54] = skl_ent_t{54, 5};
        u->skls[58] = skl_ent_t{58, 5};
        unit_t* p = u.get();
        plyr_pty().add_owned(std::move(u));
        return p;
    }
    static int32_t& mark(pt_t c) { return loc_state().map->tiles.at(c); }
    static std::vector<std::pair<int32_t, int32_t>> cmds()
    {
        std::vector<std::pair<int32_t, int32_t>> v;
        while (auto c = game_cmd_take(false))
            v.push_back({c->code, c->a});
        return v;
    }

private:
    int32_t amp_ = 0, kind_ = 0;
};

TEST_F(LocTrapTest, SearchDcGrowsByTwiceTheTruncatedDistance)
{
    // Party level 1 and no spread: the base is max(5, 1 + 0 - 1) = 5.
    const struct {
        pt_t cell;
        int32_t dc;
    } rows[] = {
        {{6, 5}, 7},   // next to the party, straight
        {{6, 6}, 7},   // next to it, diagonal (1.41)
        {{5, 9}, 13},  // 4 straight
        {{8, 9}, 15},  // 3, 4: 5
        {{9, 9}, 15},  // 4 diagonal: 5.66, truncated to 5
        {{1, 1}, 15},
    };
    for (const auto& r : rows)
        EXPECT_EQ(loc_trap_dc(r.cell), r.dc) << r.cell.x << "," << r.cell.y;
    // The spread is drawn from the cell's own seed: the same all month, whatever came before.
    rc::dc_amp = 3;
    const int32_t a = loc_trap_dc({9, 9});
    crt_srand(12345);
    EXPECT_EQ(loc_trap_dc({9, 9}), a);
    EXPECT_GE(a, 13);
    EXPECT_LE(a, 18);
}

TEST_F(LocTrapTest, ATrapUnderThePartyGoesOffEvenWhenFound)
{
    member();
    for (const int32_t m : {hidden, found}) {
        mark({5, 5}) = m;
        loc_trap_search();
        EXPECT_EQ(mark({5, 5}), triggered) << m;
        EXPECT_EQ(cmds(), (std::vector<std::pair<int32_t, int32_t>>{{gcmd_done_kind, 10}}));
    }
    loc_trap_search();
    EXPECT_TRUE(cmds().empty()) << "a triggered trap stays quiet";
}

TEST_F(LocTrapTest, CellsBeyondTheEdgeReadAsNothing)
{
    member();
    loc_pt = {0, 0};
    mark({0, 0}) = ground;
    loc_trap_search();
    EXPECT_TRUE(cmds().empty());
    for (const pt_t c : {pt_t{-1, 0}, pt_t{0, -1}, pt_t{10, 3}, pt_t{3, 10}, pt_none})
        EXPECT_FALSE(loc_trap_found(c));
    mark({3, 3}) = found;
    EXPECT_TRUE(loc_trap_found({3, 3}));
    loc_fld = 0;
    EXPECT_FALSE(loc_trap_found({3, 3})) << "only a field has traps";
}

// The search covers the whole square of four cells around the party, its last row and column
// included, and nothing beyond.
TEST_F(LocTrapTest, SearchCoversTheWholeSquare)
{
    member()->skls[fid::skl_skl_spot] = skl_ent_t{fid::skl_skl_spot, 100};
    const int32_t god = loc_god;
    loc_god = 1;
    loc_state().fld_map->resize({12, 12}, ground);
    loc_state().map = loc_state().fld_map.get();
    struct row_t {
        pt_t cell;
        bool found;
    };
    const row_t rows[] = {{{1, 1}, true}, {{9, 1}, true}, {{1, 9}, true}, {{9, 9}, true},
                          {{5, 9}, true}, {{9, 5}, true}, {{5, 10}, false}, {{10, 5}, false}, {{0, 0}, false}};
    for (const row_t& r : rows)
        mark(r.cell) = hidden;
    loc_trap_search();
    for (const row_t& r : rows)
        EXPECT_EQ(mark(r.cell), r.found ? found : hidden) << r.cell.x << "," << r.cell.y;
    loc_god = god;
}

TEST_F(LocTrapTest, DisarmingMarksPostsAndGivesExperience)
{
    unit_t* u = member();
    const int64_t xp = u->xp;
    mark({4, 4}) = found;
    scene_kind = 2;
    loc_trap_disarmed({4, 4});
    EXPECT_EQ(mark({4, 4}), disarmed);
    EXPECT_EQ(cmds(), (std::vector<std::pair<int32_t, int32_t>>{{gcmd_done_kind, 10}}));
    EXPECT_GT(u->xp, xp);
    const std::string xp_line = u8(get_text(u"s_get_xp_ppc_d").n).substr(0, 6);
    for (const std::string& l : log)
        EXPECT_EQ(l.find(xp_line), std::string::npos) << "in a field the gain floats instead: " << l;
}

// The skill menu with scripted skill-use choices: the option offered, the menu's answer and the
// resolver's results in turn.
class LocSkillMenuTest : public LocTrapTest {
protected:
    std::vector<int32_t> results;        // the resolver's answers in turn
    std::vector<int> draws;              // a draw made inside each resolution
    std::vector<int32_t> offered;        // the options of the last menu
    std::string title;                   // the title line of the last menu
    int32_t choose = 58;                 // the menu's answer

    void SetUp() override
    {
        LocTrapTest::SetUp();
        member();
        x_skl_hooks().use_x_skl = [](x_skl_opts_t& o, const std::vector<int32_t>& v, const std::map<int32_t, Str>*) {
            o.texts.assign(v.size(), Str(u"Disarm"));
        };
        x_skl_hooks().adv_evt_resolve = [this](int32_t, x_skl_opts_t&, Str& text, bool, const std::vector<int32_t>*) {
            draws.push_back(crt_rand());
            text = Str(u"tried");
            const int32_t r = draws.size() <= results.size() ? results[draws.size() - 1] : 1;
            return r;
        };
        loc_maps_hooks().skill_menu = [this](const Str& t, const std::vector<Str>&, const std::vector<int32_t>& v,
                                             const std::vector<int32_t>&, const rect_t&) {
            title = u8(t);
            offered = v;
            return choose;
        };
        mark({6, 5}) = found;
        map_hover().cell = {6, 5};
    }
};

TEST_F(LocSkillMenuTest, ShutWithoutTheSkillUseChoices)
{
    x_skl_hooks() = x_skl_hooks_t{};
    loc_skill_menu();
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(mark({6, 5}), found);
    EXPECT_TRUE(cmds().empty());
}

TEST_F(LocSkillMenuTest, AFailedAttemptTriggersAndTheNextDrawsAnew)
{
    results = {0, -1, 1};
    loc_skill_menu();
    EXPECT_EQ(offered, std::vector<int32_t>{58});
    EXPECT_EQ(mark({6, 5}), triggered);
    EXPECT_EQ(loc_skl_ctr, 1);
    EXPECT_FALSE(loc_state().batch);
    mark({6, 5}) = found;
    loc_skill_menu();
    EXPECT_EQ(mark({6, 5}), triggered) << "walking away counts as a failure";
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws[0], draws[1]) << "the counter changes the seed";
    mark({6, 5}) = found;
    loc_skill_menu();
    EXPECT_EQ(mark({6, 5}), disarmed);
    EXPECT_EQ(loc_skl_ctr, 0);
    log_flush();
    EXPECT_NE(u8(adv_log).find("tried"), std::string::npos) << "the resolver's text goes to the log";
}

// The game's own skill menu: a popup offering "Disarm" for the found trap; chosen, the attempt is
// made and the trap disarmed.
TEST_F(LocSkillMenuTest, TheGamesOwnPopupOffersDisarmAndItsChoiceIsTried)
{
    const hook_state_guard_t hooks;
    loc_maps_hooks().skill_menu = nullptr;
    results = {1};
    std::vector<std::string> items;
    app_hooks().layout = [&items] {
        if (!ui_menu()->list_at(0) || !ui_menu()->list_at(0)->shown())
            return;
        for (li_t* it : ui_menu()->items)
            if (it->value == 58) {
                items.push_back(u8(it->caption()));
                ui_menu()->chosen = it;
            }
        end_modal(modal_ok);
    };
    loc_skill_menu();
    EXPECT_EQ(items, std::vector<std::string>{"Disarm"});
    EXPECT_EQ(draws.size(), 1u) << "the attempt was made";
    EXPECT_EQ(mark({6, 5}), disarmed);
}

TEST_F(LocSkillMenuTest, NothingHappensWithoutAChoiceOrATrap)
{
    const struct {
        const char* name;
        int32_t choose;
        int32_t mark;
        pt_t party;
        bool walled;  // every neighbour of the trap is a wall
    } rows[] = {
        {"the menu closed", 0, found, {5, 5}, false},
        {"not a found trap", 58, hidden, {5, 5}, false},
        {"too far and no cell beside it", 58, found, {1, 1}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    mark({6 + dx, 5 + dy}) = r.walled ? 1100 : ground;
        choose = r.choose;
        mark({6, 5}) = r.mark;
        loc_pt = r.party;
        loc_skill_menu();
        EXPECT_EQ(mark({6, 5}), r.mark);
        EXPECT_TRUE(draws.empty());
        EXPECT_FALSE(loc_state().batch);
    }
}

// The found trap's menu is titled with the trap the tooltip names; a disarmed or triggered trap
// still names itself with its state, from the same grid the marks are written to.
TEST_F(LocSkillMenuTest, TheMenuTitleAndTheTooltipNameTheSameTrap)
{
    scene_kind = 2;
    const auto tip_now = [] {
        Str t;
        loc_cell_tip_text(t);
        return u8(t);
    };
    loc_state().act_mode = la_skill_menu;
    const std::string tip = tip_now();
    ASSERT_FALSE(tip.empty()) << "a found trap shows its name";
    EXPECT_EQ(tip.find("<hr>"), std::string::npos);
    results = {1};
    loc_skill_menu();
    EXPECT_EQ(title, tip);
    ASSERT_EQ(mark({6, 5}), disarmed);
    const struct {
        int32_t mark;
        const char16_t* state;
    } rows[] = {{disarmed, u"s_dsmed"}, {triggered, u"s_tgred"}};
    for (const auto& r : rows) {
        mark({6, 5}) = r.mark;
        loc_state().act_mode = la_walk;
        EXPECT_EQ(tip_now(), tip + " (" + u8(get_text(r.state).n) + ")");
    }
    mark({6, 5}) = hidden;
    EXPECT_EQ(tip_now(), "") << "a hidden trap tells nothing";
}

// The party walks to the neighbour of the trap that costs least to reach, not the one fewest
// steps away. Legend: '.' grass, '~' shallows (three times grass), '@' the party, 'X' the trap.
TEST_F(LocSkillMenuTest, ThePartyWalksToTheCheapestNeighbour)
{
    const std::vector<std::string> rows = {
        "..........",
        ".....@....",
        "..........",
        "....~~~...",
        "....~~~...",
        ".....X....",
        "..........",
    };
    loc_map_t& m = *loc_state().map;
    for (int32_t y = 0; y < int32_t(rows.size()); ++y)
        for (int32_t x = 0; x < 10; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            m.tiles.at(x, y) = c == '~' ? 1021 : ground;
            if (c == '@')
                loc_pt = {x, y};
        }
    m.rebuild_costs();
    mark({5, 5}) = found;
    map_hover().cell = {5, 5};
    const token_frame_fn frame = token_frame_hook();
    token_frame_hook() = [](bool) {};
    results = {1};
    loc_skill_menu();
    token_frame_hook() = frame;
    EXPECT_EQ(loc_pt.y, 5) << "beside the trap, not above it through the water: " << loc_pt.x;
    EXPECT_EQ(mark({5, 5}), disarmed);
}

// Treating a party that suffers from a curable condition: the title, the three choices, and what
// success and failure leave behind.
class LocTreatTest : public LocSkillMenuTest {
protected:
    wld_pty_t* pty = nullptr;
    int32_t cond = 0;

private:
    std::vector<int32_t> cure_;

protected:

    void SetUp() override
    {
        LocSkillMenuTest::SetUp();
        mark({6, 5}) = ground;
        cure_ = conds_cure;
        conds_cure = {22, 20};
        cond = 20;
        pty = loc_pty_add_one({6, 5}, 3, u"Pilgrims", 1, 2, u"", u"They go their way.", 0);
        pty->conds = {cond};
        loc_scene().hov_pty = pty;
        loc_ptys_del().clear();
        choose = 40;
    }
    void TearDown() override
    {
        loc_scene().hov_pty = nullptr;
        loc_scene().hov_ptys.clear();
        loc_ptys_clear();
        loc_ptys_del().clear();
        ani_mgr().clear();
        conds_cure = cure_;
        LocSkillMenuTest::TearDown();
    }
};

TEST_F(LocTreatTest, ASuccessCuresThePartyWhichLeavesForGood)
{
    pty->flags |= wpf_tether | wpf_tether4;
    results = {1};
    loc_skill_menu();
    EXPECT_EQ(offered, (std::vector<int32_t>{40, -4, -5}));
    EXPECT_EQ(title.rfind(u8(get_text(u"s_trt").n) + u8(pm_col), 0), 0u) << title;
    EXPECT_NE(title.find(u8(cond_ico_text(cond, 0, 16))), std::string::npos) << title;
    EXPECT_TRUE(pty->conds.empty());
    EXPECT_EQ(pty->flags & (wpf_active | wpf_tether | wpf_tether4 | wpf_rest_here), wpf_active);
    EXPECT_EQ(pty->act, wpa_leave);
    auto c = game_cmd_take(false);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->code, gcmd_done_kind);
    EXPECT_EQ(c->a, 9);
    EXPECT_EQ(c->list, std::vector<int32_t>{3}) << "the treated party's monsters";
    EXPECT_EQ(loc_ptys_del(), std::vector<int32_t>{pty->id});
    EXPECT_EQ(loc_skl_ctr, 0);
    EXPECT_FALSE(loc_state().batch);
    // Cured, it offers nothing more; its id is listed once.
    offered.clear();
    loc_skill_menu();
    EXPECT_TRUE(offered.empty());
    loc_ptys_del().push_back(99);
    pty->conds = {cond};
    loc_skill_menu();
    EXPECT_EQ(std::count(loc_ptys_del().begin(), loc_ptys_del().end(), pty->id), 1);
}

TEST_F(LocTreatTest, AFailureLeavesThePartyAsItWas)
{
    results = {0};
    loc_skill_menu();
    EXPECT_EQ(pty->conds, std::vector<int32_t>{cond});
    EXPECT_EQ(pty->act, wpa_rest);
    EXPECT_TRUE(cmds().empty()) << "no trap goes off and nothing is counted";
    EXPECT_TRUE(loc_ptys_del().empty());
    EXPECT_EQ(loc_skl_ctr, 1);
    // A trap under the party is not the menu's concern while a party can be treated.
    mark({6, 5}) = found;
    results = {1, 1};
    draws.clear();
    loc_skill_menu();
    EXPECT_EQ(offered, (std::vector<int32_t>{40, -4, -5}));
    EXPECT_EQ(mark({6, 5}), found);
}

}  // namespace loc_trap_test
