// Tests of the local maps of sites and fields: the entry's fight, purchase and level choice, going
// to a level (arrival markers, no way in), the stairs, the deepest levels, leaving, the monthly
// reset, the party's placing, and the "locs/" files written, read and written again.
#include "scenes/loc_maps.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/kv_doc.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "app/ani.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "maps/loc_tile.h"
#include "maps/loc_tpl.h"
#include "maps/map_vp.h"
#include "maps/tmap.h"
#include "rules/session.h"
#include "scenes/dgn_site.h"
#include "scenes/loc_scene.h"
#include "gui/lv.h"
#include "gui/sel_box.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "support/test_env.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wld_gen.h"
#include "world/wld_pty.h"
#include "world/wsite.h"

namespace loc_maps_test {

// Mine: levels 1 to 12 in the bundled data, permit price factor 4.
constexpr int32_t mine = 30;

// The ASCII tiles of the fixtures: ground, wall, the four ways in, the trap marks.
const std::map<char, int32_t> ascii_tiles{{'.', 1000}, {'#', 1100}, {'T', 4020}, {'W', 4021}, {'U', 4010},
                                          {'D', 4011}, {'!', 4100}, {'^', 4103}};

// A local map filled from rows of ASCII tiles.
void ascii_fill(loc_map_t& m, const std::vector<std::string>& rows)
{
    m.resize({int32_t(rows[0].size()), int32_t(rows.size())}, 1000);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            m.tiles.at(int32_t(x), int32_t(y)) = ascii_tiles.at(rows[y][x]);
    m.modified = 0;
    m.rebuild_costs();
}

// A local map drawn as rows of ASCII tiles.
std::unique_ptr<loc_map_t> ascii_map(const std::vector<std::string>& rows)
{
    auto m = std::make_unique<loc_map_t>();
    ascii_fill(*m, rows);
    return m;
}

class LocMapsTest : public ScriptShowKit {
protected:
    wsite_t* s = nullptr;
    std::vector<std::string> log;    // notices and log lines
    std::vector<std::string> asked;  // confirmations asked
    bool answer = true;              // the answer to every confirmation
    std::vector<std::pair<int32_t, int32_t>> fights;  // (kind, level) of each fight
    bool win = true;                 // the result of every fight
    std::vector<int32_t> offered;    // the values of the last level choice
    int32_t pick = 0;                // the answer to the level choice
    int32_t worlds = 0;              // world scenes shown

    void SetUp() override
    {
        ScriptShowKit::SetUp();
        load_loc_maps();
        sites_clear();
        keep_ = {game_day, wld_id, wld_seed, save_ver};
        game_day = 31;
        wld_id = 1;
        wld_seed = 4242;
        save_ver = save_ver_current;
        plyr_pty().clear();
        plyr_pty().gold = 0;
        s = site_create({40, 40}, mine, 0, Str(u"Deep Shaft"));
        s->flags |= sf_permit;
        loc_state() = loc_state_t{};
        loc_ptys_del().clear();
        loc_pt = pt_none;
        loc_id = loc_lyr = loc_fld = 0;
        loc_ptys_clear();
        dgn_site_hooks().slot_dir = [this] { return prog.file("slot/"); };
        msg_log_hook() = [this](const Str& t) { log.push_back(u8(t)); };
        loc_maps_hooks_t& h = loc_maps_hooks();
        h.confirm = [this](const Str& t) { return asked.push_back(u8(t)), answer; };
        h.lyr_fight = [this](wsite_t&, int32_t kind, int32_t level) { return fights.push_back({kind, level}), win; };
        h.pick_level = [this](const std::vector<Str>&, const std::vector<int32_t>& v) { return offered = v, pick; };
        h.show_world = [this] { ++worlds; };
        crt_srand(5);
    }
    void TearDown() override
    {
        loc_maps_hooks() = loc_maps_hooks_t{};
        dgn_site_hooks() = dgn_site_hooks_t{};
        gold_hooks().rep_reaches = nullptr;
        msg_log_hook() = nullptr;
        loc_state() = loc_state_t{};
        loc_ptys_del().clear();
        loc_ptys_clear();
        loc_pt = pt_none;
        loc_id = loc_lyr = loc_fld = 0;
        site_set_current(nullptr);
        sites_clear();
        plyr_pty().clear();
        game_day = keep_[0];
        wld_id = keep_[1];
        wld_seed = keep_[2];
        save_ver = keep_[3];
        loc_maps_clear();
        ScriptShowKit::TearDown();
    }
    // Puts an ASCII level into the site.
    loc_map_t* level(int32_t n, const std::vector<std::string>& rows)
    {
        s->loc_maps[n] = ascii_map(rows);
        return s->loc_maps[n].get();
    }
    bool logged(const char16_t* key) const
    {
        std::string want = u8(get_text(key).n);
        want = want.substr(0, want.find('%'));
        for (const std::string& l : log)
            if (l.find(want) != std::string::npos)
                return true;
        return false;
    }

private:
    std::array<int32_t, 4> keep_{};
};

const std::vector<std::string> small_level{
    "#####",
    "#T.U#",
    "#...#",
    "#.D.#",
    "#####",
};

TEST_F(LocMapsTest, BundledMineHasItsLevels)
{
    EXPECT_EQ(loc_level_range(mine), (pt_t{1, 12}));
}

// The level choice by the deepest level ever reached and this month's.
struct choice_row_t {
    const char* name;
    int32_t ever, month;          // deepest levels reached
    int32_t pick;                 // the answer (0 cancels)
    std::vector<int32_t> offered; // the values offered (none: no choice)
    int32_t entered;              // the level entered, 0 for none
    int32_t fought;               // the level of the kind-5 fight, 0 for none
    int32_t month_after;          // this month's deepest afterwards
};

TEST_F(LocMapsTest, LevelChoiceRows)
{
    const choice_row_t rows[] = {
        {"within the first five: level 1, no choice", 4, 4, 0, {}, 1, 0, 4},
        {"deeper ever: min and the fives up to it", 12, 12, 10, {1, 5, 10}, 10, 0, 12},
        {"beyond this month: a fight that records, no entry", 12, 3, 10, {1, 5, 10}, 0, 10, 10},
        {"a level reached this month: entered at once", 12, 5, 5, {1, 5, 10}, 5, 0, 5},
        {"cancelled", 12, 12, 0, {1, 5, 10}, 0, 0, 12},
        {"deeper than the site: clamped to its last level", 99999, 1, 1, {1, 5, 10}, 1, 0, 1},
    };
    for (const choice_row_t& r : rows) {
        SCOPED_TRACE(r.name);
        for (int32_t n : {1, 5, 10})
            level(n, small_level);
        s->lyr_max = r.ever, s->lyr_upd = r.month;
        offered.clear(), fights.clear();
        loc_state() = loc_state_t{};
        loc_lyr = 0;
        pick = r.pick;
        enter_site_level(*s, 0, pt_none);
        EXPECT_EQ(offered, r.offered);
        EXPECT_EQ(loc_lyr, r.entered);
        if (r.fought != 0)
            EXPECT_EQ(fights, (std::vector<std::pair<int32_t, int32_t>>{{5, r.fought}}));
        else
            EXPECT_TRUE(fights.empty());
        EXPECT_EQ(s->lyr_upd, r.month_after);
        site_set_current(nullptr);
    }
}

TEST_F(LocMapsTest, ExtremeRequestedLevelsAreClampedToTheSite)
{
    for (const auto& [want, got] : std::vector<std::pair<int32_t, int32_t>>{{99999, 12}, {-99999, 1}}) {
        level(got, small_level);
        s->lyr_max = s->lyr_upd = 12;
        enter_site_level(*s, want, pt_t{2, 2});
        EXPECT_EQ(loc_lyr, got) << want;
        EXPECT_EQ(loc_pt, (pt_t{2, 2}));
    }
}

TEST_F(LocMapsTest, BuyingCostsTheSquareOfTheCountAndAsksReputationFirst)
{
    s->flags &= ~sf_permit;
    // n bought before: the price is (n + 1) x 1000 x (n + 1) x 4.
    const double prices[] = {4000, 16000, 36000};
    for (int32_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        plyr_pty().gold = 100000;
        wsite_t* t = site_create({10 + n, 10}, mine, 0, Str());
        asked.clear();
        enter_site_level(*t, 0, pt_none);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(plyr_pty().gold, 100000 - prices[n]);
        EXPECT_TRUE(t->flags & sf_permit);
        EXPECT_EQ(loc_lyr, 0) << "buying ends the entry";
    }
    // Short of both: the reputation is named, the gold is not touched.
    wsite_t* t = site_create({20, 10}, mine, 0, Str());
    plyr_pty().gold = 10;
    gold_hooks().rep_reaches = [](int32_t) { return false; };
    log.clear();
    enter_site_level(*t, 0, pt_none);
    EXPECT_TRUE(logged(u"not_enough_reputation"));
    EXPECT_FALSE(logged(u"s_lack_gp_"));
    EXPECT_EQ(plyr_pty().gold, 10);
    EXPECT_FALSE(t->flags & sf_permit);
    // Declined: nothing paid.
    gold_hooks().rep_reaches = nullptr;
    plyr_pty().gold = 100000;
    answer = false;
    enter_site_level(*t, 0, pt_none);
    EXPECT_EQ(plyr_pty().gold, 100000);
    EXPECT_FALSE(t->flags & sf_permit);
}

TEST_F(LocMapsTest, ArrivalFightClearsTheFlagOnlyWhenWonAndNeverEnters)
{
    level(1, small_level);
    for (const bool won : {false, true}) {
        s->flags |= sf_occupied;
        win = won;
        fights.clear();
        enter_site_level(*s, 1, pt_none);
        EXPECT_EQ(fights, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}}));
        EXPECT_EQ((s->flags & sf_occupied) != 0, !won);
        EXPECT_EQ(loc_state().map, nullptr);
    }
    enter_site_level(*s, 1, pt_none);
    EXPECT_EQ(loc_lyr, 1) << "the next try enters";
}

TEST_F(LocMapsTest, GoLevelResolvesMarkersAndStaysWhereNoWayInExists)
{
    loc_map_t* one = level(1, small_level);
    loc_state().plan[{1, 1}] = loc_act_t{2010, 1, 1};
    // A blocked target: the requested marker is not a cell, the way-in search takes over.
    loc_go_level(*s, 1, pt_t{0, 0});
    EXPECT_EQ(loc_pt, (pt_t{1, 1})) << "the first way in, row by row";
    EXPECT_TRUE(loc_state().plan.empty());
    EXPECT_EQ(loc_state().map, one);
    EXPECT_EQ(one->modified, 1);
    EXPECT_EQ(loc_pt, (pt_t{1, 1})) << "the saved cell follows";
    // Markers: stairs up (-11) and down (-12).
    loc_go_level(*s, 1, pt_t{-10, -11});
    EXPECT_EQ(loc_pt, (pt_t{3, 1}));
    loc_go_level(*s, 1, pt_t{-10, -12});
    EXPECT_EQ(loc_pt, (pt_t{2, 3}));
    // No way in on level 2: the party stays on level 1 where it was.
    level(2, {"###", "#.#", "###"});
    loc_go_level(*s, 2, pt_t{-10, -14});
    EXPECT_EQ(loc_state().map, one);
    EXPECT_EQ(loc_lyr, 1);
    EXPECT_EQ(loc_pt, (pt_t{2, 3}));
}

// The site types of both worlds that open a local map: the fixed world's site file and the
// generated world's resource sites.
std::set<int32_t> both_worlds_local_map_types()
{
    std::set<int32_t> types;
    std::ifstream in(test_env::bundled_program_dir() / "wlds/wld_1_sites.txt");
    std::string line;
    std::getline(in, line);
    int32_t id = 0, type = 0;
    while (in >> id >> type) {
        types.insert(type);
        std::getline(in, line);
    }
    for (const wld_gen_res_t& r : wld_gen_res_sites())
        types.insert(r.type);
    std::erase_if(types, [](int32_t t) { return !is_res_type(t); });
    return types;
}

// Every local-map site either world holds is entered on its first level, at a free cell, with
// the level's notice; none leaves the party in an empty scene.
TEST_F(LocMapsTest, EverySiteTypeOfBothWorldsIsEnteredOnItsFirstLevel)
{
    const std::set<int32_t> types = both_worlds_local_map_types();
    for (int32_t t : {22, 26, 29, 30, 31, 34, 37})
        EXPECT_EQ(types.count(t), 1u) << "type " << t << " is in a world's site list";
    for (int32_t t : types) {
        SCOPED_TRACE("site type " + std::to_string(t));
        wsite_t* site = site_create({t, 3}, t, 0, Str(u"Workings"));
        site->flags |= sf_permit;
        loc_state() = loc_state_t{};
        worlds = 0;
        enter_site_level(*site, 0, pt_none);
        EXPECT_EQ(worlds, 0);
        EXPECT_EQ(loc_id, site->id);
        EXPECT_EQ(loc_lyr, 1);
        ASSERT_NE(loc_state().map, nullptr);
        EXPECT_EQ(loc_state().map, site->loc_maps[1].get());
        ASSERT_TRUE(loc_state().map->contains(loc_pt));
        EXPECT_NE(loc_state().map->pass_at(loc_pt.x, loc_pt.y), 6) << "the party stands on a free cell";
        EXPECT_EQ(current_scene(), &loc_scene());
        loc_leave_quiet();
    }
}

// A level without a way in: a kept level is made anew from its template once; a site type
// without templates sends the party back to the world map with a notice, not into an empty scene.
TEST_F(LocMapsTest, ALevelWithoutAWayInIsMadeAnewOrTheWorldMapComesBack)
{
    level(1, {"###", "#.#", "###"});
    enter_site_level(*s, 1, pt_none);
    EXPECT_EQ(loc_lyr, 1);
    EXPECT_EQ(loc_id, s->id);
    EXPECT_NE(s->loc_maps[1]->width(), 3) << "the stale level is made anew";
    EXPECT_EQ(worlds, 0);
    loc_leave_quiet();

    // A type no template list names gets the plain stand-in level, which has no way in.
    wsite_t* odd = site_create({60, 60}, 99, 0, Str(u"Nowhere"));
    odd->flags |= sf_permit;
    log.clear();
    enter_site_level(*odd, 0, pt_none);
    EXPECT_EQ(worlds, 1);
    EXPECT_EQ(loc_id, 0);
    EXPECT_EQ(loc_pt, pt_none);
    EXPECT_EQ(loc_lyr, 0);
    EXPECT_EQ(loc_state().map, nullptr);
    EXPECT_EQ(cur_site(), nullptr);
    EXPECT_TRUE(logged(u"s_no_way_in"));

    // A game saved in the empty scene of such a level (no cell, as the party never stood on it) and
    // loaded again: the re-entry goes the same way.
    worlds = 0;
    loc_set_pt(pt_none);
    entering_saved_site = true;
    enter_site_level(*odd, 1, loc_pt);
    entering_saved_site = false;
    EXPECT_EQ(worlds, 1);
    EXPECT_EQ(loc_id, 0);
    EXPECT_EQ(loc_pt, pt_none);
}

// Entering a level or a field with the party at the far edge: the view is centred on its cell
// (its column at the screen's half width in whole cells), so the party is on screen.
TEST_F(LocMapsTest, EntryCentresTheViewOnTheParty)
{
    auto expect_centred = [](const char* what) {
        const map_vp_t& v = loc_scene().view;
        const sz_t scr = ui_screen_size();
        const rect_t c = v.cell_rect(loc_pt);
        EXPECT_EQ(c.x, scr.w / 2 / v.tile * v.tile) << what;
        EXPECT_EQ(c.y, v.scr.y + scr.h / 2 / v.tile * v.tile) << what;
        EXPECT_TRUE(v.scr.contains({c.x, c.y}) && v.scr.contains({c.x + c.w - 1, c.y + c.h - 1})) << what;
    };
    // A 24 x 12 level whose only way in is by its right wall.
    std::vector<std::string> wide(12, "#......................#");
    wide.front() = wide.back() = std::string(24, '#');
    wide[6][22] = 'T';
    level(1, wide);
    enter_site_level(*s, 1, pt_none);
    ASSERT_EQ(loc_pt, (pt_t{22, 6}));
    expect_centred("site level");
    // A field of 40 x 9 whose only free edge is its right side.
    std::vector<std::string> field(9, "#......................................." );
    field.front() = field.back() = std::string(40, '#');
    loc_maps_hooks().gen_quest_here = [] { return true; };
    loc_maps_hooks().gen_quest_fill_loc_map = [&](loc_map_t& m) { ascii_fill(m, field); };
    loc_id = loc_lyr = 0;
    loc_set_pt(pt_none);
    loc_state().map = nullptr;
    enter_field_map();
    ASSERT_EQ(loc_pt.x, 39);
    expect_centred("field");
}

TEST_F(LocMapsTest, DeepestLevelsFollowTheSignOfTheLevel)
{
    for (int32_t n : {1, 3, 2, -1, -4})
        level(n, small_level);
    loc_go_level(*s, 1, pt_none);
    loc_go_level(*s, 3, pt_none);
    loc_go_level(*s, 2, pt_none);
    EXPECT_EQ(s->lyr_max, 3);
    EXPECT_EQ(s->lyr_upd, 3);
    wsite_t* low = site_create({30, 30}, mine, 0, Str());
    low->loc_maps[-1] = ascii_map(small_level);
    low->loc_maps[-4] = ascii_map(small_level);
    loc_go_level(*low, -1, pt_none);
    loc_go_level(*low, -4, pt_none);
    loc_go_level(*low, -1, pt_none);
    EXPECT_EQ(low->lyr_max, -4) << "at or below 0 the lowest counts";
}

TEST_F(LocMapsTest, StairsToLevelOneOrBelowNeverFight)
{
    for (int32_t n : {0, 1, 2, 3})
        level(n, small_level);
    s->lyr_max = 8, s->lyr_upd = -5;
    for (int32_t n : {1, 0}) {
        loc_change_level(*s, n, pt_t{-10, -12});
        EXPECT_EQ(loc_lyr, n);
    }
    EXPECT_TRUE(fights.empty());
    s->lyr_upd = 1;
    win = false;
    loc_change_level(*s, 3, pt_t{-10, -11});
    EXPECT_EQ(fights, (std::vector<std::pair<int32_t, int32_t>>{{5, 3}}));
    EXPECT_EQ(loc_lyr, 0) << "a lost fight keeps the party where it was";
    loc_change_level(*s, 2, pt_t{-10, -11});
    EXPECT_EQ(fights.size(), 2u);
    s->lyr_upd = 3;
    loc_change_level(*s, 2, pt_t{-10, -11});
    EXPECT_EQ(fights.size(), 2u) << "a level reached this month needs no fight";
    EXPECT_EQ(loc_lyr, 2);
}

TEST_F(LocMapsTest, LeavingAFieldAsksAndForgetsTheDeletedParties)
{
    level(1, small_level);
    loc_go_level(*s, 1, pt_none);
    EXPECT_TRUE(loc_leave_ask()) << "a site level never asks";
    EXPECT_TRUE(asked.empty());
    loc_fld = loc_fld_id(1, {5, 6});
    loc_ptys_del() = {3, 4};
    answer = false;
    loc_leave();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(worlds, 0);
    EXPECT_EQ(loc_ptys_del().size(), 2u);
    answer = true;
    loc_leave();
    EXPECT_EQ(worlds, 1);
    EXPECT_TRUE(loc_ptys_del().empty());
    EXPECT_EQ(loc_fld, 0);
    EXPECT_EQ(loc_pt, pt_none);
    EXPECT_EQ(loc_lyr, 0);
    EXPECT_EQ(cur_site(), nullptr);
}

// The game's own boxes: the level list picks the level entered, a level beyond this month's asks
// whether to attack its monsters (leaving fights nothing), and leaving a field asks first.
TEST_F(LocMapsTest, TheGamesOwnBoxesPickTheLevelAskToAttackAndAskToLeave)
{
    const hook_state_guard_t hooks;
    loc_maps_hooks_t& h = loc_maps_hooks();
    h.confirm = nullptr;
    h.pick_level = nullptr;
    h.lyr_fight = nullptr;
    struct answer_t {
        int32_t row;     // the list row chosen (-1: none)
        int32_t result;  // how the window is closed
    };
    std::vector<answer_t> answers;
    size_t boxes = 0;
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (top == nullptr)
            return;
        const answer_t a = boxes < answers.size() ? answers[boxes] : answer_t{-1, modal_cancel};
        ++boxes;
        if (auto* d = dynamic_cast<lv_sel_dlg_t*>(top); d && a.row >= 0)
            d->list->select(a.row);
        end_modal(a.result);
    };
    for (int32_t n : {1, 5, 10})
        level(n, small_level);
    s->lyr_max = 12;

    // Levels 1, 5 and 10 were reached this month: the second row enters level 5.
    s->lyr_upd = 12;
    answers = {{1, modal_ok}};
    enter_site_level(*s, 0, pt_none);
    EXPECT_EQ(boxes, 1u);
    EXPECT_EQ(loc_lyr, 5);
    site_set_current(nullptr);
    loc_lyr = 0;
    loc_state() = loc_state_t{};

    // Only level 1 this month: level 10 asks to attack; leaving fights nothing and enters nothing.
    s->lyr_upd = 3;
    boxes = 0;
    answers = {{2, modal_ok}, {-1, modal_cancel}};
    const int32_t wins = plyr_pty().wins;
    enter_site_level(*s, 0, pt_none);
    EXPECT_EQ(boxes, 2u) << "the list, then the monsters' box";
    EXPECT_EQ(loc_lyr, 0);
    EXPECT_EQ(s->lyr_upd, 3);
    EXPECT_EQ(plyr_pty().wins, wins);
    site_set_current(nullptr);
    loc_state() = loc_state_t{};

    // A field asks before it is left: cancelled it stays, agreed it is left.
    level(1, small_level);
    loc_go_level(*s, 1, pt_none);
    loc_fld = loc_fld_id(1, {5, 6});
    boxes = 0;
    answers = {{-1, modal_cancel}, {-1, modal_ok}};
    EXPECT_FALSE(loc_leave_ask());
    EXPECT_NE(loc_fld, 0);
    EXPECT_TRUE(loc_leave_ask());
    EXPECT_EQ(loc_fld, 0);
    EXPECT_EQ(boxes, 2u);
}

TEST_F(LocMapsTest, FieldIdsAndSeedsWrapAsUnsigned)
{
    EXPECT_EQ(loc_fld_id(1, {116, 28}), 100280116);
    EXPECT_EQ(loc_fld_id(25, {9999, 9999}), 2599999999LL) << "past 32 bits";
    wld_seed = 2147483000;
    EXPECT_EQ(loc_fld_seed(loc_fld_id(1, {116, 28})), uint32_t(100280116u + 2147483000u));
    wld_seed = -5;
    EXPECT_EQ(loc_fld_seed(7), 2u);
}

TEST_F(LocMapsTest, RandomStartAndSteppingAway)
{
    loc_state().fld_map = ascii_map({
        "#.##",
        "....",
        "#..#",
        "####",
    });
    loc_state().map = loc_state().fld_map.get();
    loc_random_start(0);
    EXPECT_EQ(loc_pt, (pt_t{1, 0})) << "the one free cell of the top side";
    loc_random_start(1);
    EXPECT_EQ(loc_pt, (pt_t{1, 0})) << "only while the party has no cell";
    loc_set_pt(pt_none);
    loc_random_start(1);
    EXPECT_EQ(loc_pt, pt_none) << "the bottom side is all wall";
    // Stepping away: the free neighbour farthest from the cell, first in row order on ties.
    const struct {
        pt_t at, from, want;
    } rows[] = {
        {{1, 1}, {0, 1}, {2, 2}},
        {{2, 1}, {3, 1}, {1, 0}},
        {{1, 1}, {1, 1}, {2, 2}},
    };
    for (const auto& r : rows) {
        loc_set_pt(r.at);
        loc_state().path = {{9, 9}};
        loc_step_away(r.from);
        EXPECT_EQ(loc_pt, r.want) << r.at.x << "," << r.at.y;
        EXPECT_TRUE(loc_state().path.empty());
    }
}

TEST_F(LocMapsTest, LevelFilesAreWrittenReadAndWrittenAlike)
{
    loc_map_t* one = level(1, small_level);
    one->explored.at(2, 2) = 1;
    one->params.seed = 77;
    level(2, small_level);
    loc_go_level(*s, 1, pt_none);
    const Str slot = prog.file("slot/");
    loc_save_all(slot);
    const std::string name = "slot/locs/1_" + std::to_string(s->id) + "_1.txt";
    const std::string a = prog.read(name);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(prog.read("slot/locs/1_" + std::to_string(s->id) + "_2.txt").empty()) << "level 2 never became current";
    // Read back into the site, saved again: the same bytes.
    auto back = std::make_unique<loc_map_t>();
    ASSERT_TRUE(loc_lvl_read(*back, s->id, 1));
    EXPECT_EQ(back->explored.at(2, 2), 1);
    EXPECT_EQ(back->params.seed, 77);
    back->modified = 1;
    s->loc_maps.clear();
    s->loc_maps[1] = std::move(back);
    loc_state() = loc_state_t{};
    std::filesystem::remove(prog.path() / name);
    loc_save_all(slot);
    EXPECT_EQ(prog.read(name), a);
}

TEST_F(LocMapsTest, OldSlotsReadLevelsFromTheSitesFolder)
{
    EXPECT_EQ(u8(loc_lvl_old_path(Str(u"s/"), 7, 3)), "s/sites/100070003.txt");
    EXPECT_EQ(u8(loc_lvl_old_path(Str(u"s/"), 7, -2)), "s/sites/100078002.txt");
    loc_map_t m;
    kv_doc_t doc;
    ascii_map(small_level)->save(doc);
    prog.write("slot/sites/" + std::to_string(100000000 + s->id * 10000 + 4) + ".txt", u8(doc.out));
    save_ver = 36;
    EXPECT_TRUE(loc_lvl_read(m, s->id, 4));
    save_ver = 37;
    EXPECT_FALSE(loc_lvl_read(m, s->id, 4)) << "newer slots read only \"locs/\"";
}

TEST_F(LocMapsTest, BadLevelFilesLeaveTheLevelToBeMade)
{
    kv_doc_t good;
    ascii_map(small_level)->save(good);
    const std::string text = u8(good.out);
    const size_t sz_at = text.find("sz=") + 3, sz_end = text.find('\n', sz_at);
    auto with_size = [&](int32_t w, int32_t h) {
        return text.substr(0, sz_at) + u8(size_to_str(w, h)) + text.substr(sz_end);
    };
    std::string short_row = text;
    short_row.erase(short_row.find(" 1100"), 5);
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"wider than its rows", with_size(6, 5)},
        {"a huge size", with_size(99999, 99999)},
        {"a negative size", with_size(-5, 5)},
        {"a row one cell short", short_row},
        {"a row key outside the map", text + "\n[tiles]\n99=1000 1000 1000 1000 1000\n"},
        {"a row key that is no number", text + "\n[fog]\nxy=00000\n"},
        {"junk", "\x01\x02=\x03\n[fog\nzz"},
    };
    const std::string path = "slot/locs/1_" + std::to_string(s->id) + "_6.txt";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        prog.write(path, r.bytes);
        loc_map_t m;
        EXPECT_FALSE(loc_lvl_read(m, s->id, 6));
        EXPECT_EQ(m.width() * m.height(), 0);
    }
    prog.write(path, text);
    loc_map_t m;
    EXPECT_TRUE(loc_lvl_read(m, s->id, 6)) << "the good file itself reads";
}

TEST_F(LocMapsTest, MonthlyResetDeletesTheOldLevelFilesAtTheNextSave)
{
    level(1, small_level);
    loc_go_level(*s, 1, pt_none);
    const Str slot = prog.file("slot/");
    loc_save_all(slot);
    const std::string sid = std::to_string(s->id);
    prog.write("slot/locs/1_" + sid + "_7.txt", "stale");
    prog.write("slot/locs/1_" + sid + "_c.txt", "a dungeon's configuration");
    prog.write("slot/locs/1_" + sid + "1_7.txt", "another site's level");
    loc_leave_quiet();
    loc_state() = loc_state_t{};
    loc_reset_site_levels(*s);
    EXPECT_TRUE(s->flags & sf_maps_new);
    EXPECT_TRUE(s->loc_maps.empty());
    EXPECT_EQ(s->lyr_upd, 0);
    loc_save_all(slot);
    EXPECT_FALSE(s->flags & sf_maps_new);
    EXPECT_TRUE(prog.read("slot/locs/1_" + sid + "_1.txt").empty());
    EXPECT_TRUE(prog.read("slot/locs/1_" + sid + "_7.txt").empty());
    EXPECT_FALSE(prog.read("slot/locs/1_" + sid + "_c.txt").empty());
    EXPECT_FALSE(prog.read("slot/locs/1_" + sid + "1_7.txt").empty());
    // A site never entered is not reset.
    wsite_t* fresh = site_create({50, 50}, mine, 0, Str());
    loc_reset_site_levels(*fresh);
    EXPECT_FALSE(fresh->flags & sf_maps_new);
}

// The world's monthly step resets the levels of a reached resource site, not of one never
// entered, and not of the site the party is in.
TEST_F(LocMapsTest, MonthlyStepResetsReachedLevelsOnly)
{
    const std::array<int32_t, 3> fix{fix_loc_id, fix_loc_lv, fix_loc_seed};
    wsite_t* fresh = site_create({50, 50}, mine, 0, Str());
    wsite_t* here = site_create({52, 50}, mine, 0, Str());
    for (wsite_t* t : {s, here}) {
        t->loc_maps[3] = ascii_map(small_level);
        t->lyr_max = t->lyr_upd = 3;
    }
    site_set_current(here);
    sites_month_regen(true);
    EXPECT_TRUE(s->flags & sf_maps_new);
    EXPECT_TRUE(s->loc_maps.empty());
    EXPECT_EQ(s->lyr_upd, 0);
    EXPECT_EQ(s->lyr_max, 3) << "the deepest level ever reached stays";
    EXPECT_FALSE(fresh->flags & sf_maps_new) << "no level ever reached";
    EXPECT_FALSE(here->flags & sf_maps_new) << "the party is in it";
    EXPECT_EQ(here->loc_maps.size(), 1u);
    site_set_current(nullptr);
    fix_loc_id = fix[0], fix_loc_lv = fix[1], fix_loc_seed = fix[2];
}

TEST_F(LocMapsTest, ALevelAfterTheResetIsMadeAnewNotReadFromAStaleFile)
{
    // A stale file of level 2 that a reset has not yet deleted.
    kv_doc_t doc;
    ascii_map(small_level)->save(doc);
    prog.write("slot/locs/1_" + std::to_string(s->id) + "_2.txt", u8(doc.out));
    s->lyr_max = 2;
    loc_reset_site_levels(*s);
    loc_go_level(*s, 2, pt_none);
    ASSERT_TRUE(s->loc_maps[2]);
    EXPECT_NE(s->loc_maps[2]->width(), 5) << "made from the template, not read";
    s->loc_maps.clear();
    s->flags &= ~sf_maps_new;
    loc_go_level(*s, 2, pt_none);
    EXPECT_EQ(s->loc_maps[2]->width(), 5) << "without the reset the file is read";
}

// The field file's "exps" rows against a field of 4 x 3.
TEST_F(LocMapsTest, FieldFileExploredRows)
{
    loc_state().fld_map = ascii_map({"....", "....", "...."});
    loc_state().map = loc_state().fld_map.get();
    const struct {
        const char* name;
        const char* exps;
        const char* want;  // the explored grid afterwards, rows joined
    } rows[] = {
        {"whole", "1000\n0100\n0011\n", "1000/0100/0011"},
        {"fewer lines than rows: nothing", "1111\n1111\n", "0000/0000/0000"},
        {"a short line stops the reading", "1111\n11\n1111\n", "1111/0000/0000"},
        {"long lines and extra rows", "100011\n010011\n001011\n1111\n", "1000/0100/0010"},
        {"junk counts as explored", "x0?0\n0000\n 000\n", "1010/0000/0000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        loc_state().fld_map->explored.reset(4, 3, 1);
        loc_fld_read_text(str_fmt(u"ptys_del=_\n[ptys]\n\n[exps]\n%S", r.exps));
        std::string got;
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 4; ++x)
                got += loc_state().fld_map->is_explored(x, y) ? '1' : '0';
            got += y < 2 ? "/" : "";
        }
        EXPECT_EQ(got, r.want);
    }
}

TEST_F(LocMapsTest, FieldFileRoundTripWithDeletedParties)
{
    loc_state().fld_map = ascii_map({"....", "...."});
    loc_state().map = loc_state().fld_map.get();
    loc_fld = 100280116;
    loc_state().fld_map->explored.at(1, 1) = 1;
    for (int32_t i = 0; i < 3; ++i)
        loc_pty_new({i, 0}, wpt_mons, 2, 0, 0, 0);
    loc_ptys_del() = {2};
    const std::string text = u8(loc_fld_text());
    EXPECT_EQ(text.substr(0, text.find('\n')), "ptys_del=2");
    EXPECT_NE(text.find("\n\n[exps]\n0000\n0100\n"), std::string::npos) << text;
    // Read after a fresh generation: the deleted party goes, the explored cells come back.
    loc_ptys_del().clear();
    loc_state().fld_map->explored.reset(4, 2, 0);
    loc_fld_read_text(str_from_utf8(text.c_str()));
    EXPECT_EQ(loc_pty_find(2), nullptr);
    EXPECT_NE(loc_pty_find(1), nullptr);
    EXPECT_EQ(loc_ptys_del(), std::vector<int32_t>{2});
    EXPECT_TRUE(loc_state().fld_map->is_explored(1, 1));
    // Pieces that are not ids are skipped; the ids among them still count.
    loc_fld_read_text(Str(u"ptys_del=1,,x,-3,3\n"));
    EXPECT_EQ(loc_pty_find(1), nullptr);
    EXPECT_EQ(loc_pty_find(3), nullptr);
    EXPECT_EQ(loc_ptys_del(), (std::vector<int32_t>{2, 1, 3}));
    loc_ptys_del().clear();
    EXPECT_EQ(u8(loc_fld_text()).substr(0, 11), "ptys_del=_\n");
}

TEST_F(LocMapsTest, SaveAllKeepsOnlyTheCurrentFieldFile)
{
    prog.write("slot/locs/fld_5.txt", "old field");
    prog.write("slot/locs/fld_note.md", "not a field file");
    loc_save_all(prog.file("slot/"));
    EXPECT_TRUE(prog.read("slot/locs/fld_5.txt").empty());
    EXPECT_FALSE(prog.read("slot/locs/fld_note.md").empty());
    loc_state().fld_map = ascii_map({"..", ".."});
    loc_state().map = loc_state().fld_map.get();
    loc_fld = 100280116;
    loc_save_all(prog.file("slot/"));
    EXPECT_FALSE(prog.read("slot/locs/fld_100280116.txt").empty());
}

}  // namespace loc_maps_test
