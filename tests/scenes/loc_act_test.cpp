// Site actions on a local map drawn as ASCII rows, over the bundled tiles and operations: which
// planned cell comes next, what a piece of work yields and costs, a work started on the party's
// own cell, a right click during a work, planning every cell of an operation and marking a
// dragged rectangle.
#include "scenes/loc_act.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/game_cmd.h"
#include "maps/loc_bundled.h"
#include "maps/loc_tile.h"
#include "maps/map_opts.h"
#include "maps/tmap.h"
#include "rules/skl.h"
#include "scenes/loc_scene.h"
#include "scenes/map_scene_bases.h"
#include "scenes/scn_opts.h"
#include "scenes/token_ani.h"
#include "support/hook_census_gen.h"
#include "support/temp_program_dir.h"
#include "app/input.h"
#include "base/str_test_util.h"
#include <SDL.h>
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

namespace loc_act_test {

// Legend: '.' grass, '#' rock wall, 'T' pine stand (fell timber, yields logs), 'I' iron vein
// (mine ore, yields ore of kind 22), 'G' granite (quarry stone, yields stone of kind 19), 'b'
// bushes (clear by hand, hours halved), 'r' rubble (clear by hand), 'U' stairs up, '@' the party
// on grass, '?' grass never explored, 't' a pine stand never explored.
void map_from_rows(loc_map_t& m, const std::vector<std::string>& rows, pt_t& party)
{
    const int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size());
    m.params.sz = {w, h};
    m.params.grnd = 1000;
    m.resize({w, h}, 1000);
    m.explored.reset(w, h, 1);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t id = 1000;
            switch (rows[size_t(y)][size_t(x)]) {
            case '#': id = 1100; break;
            case 'T': id = 1300; break;
            case 'I': id = 1320; break;
            case 'G': id = 1310; break;
            case 'b': id = 1210; break;
            case 'r': id = 1221; break;
            case 'U': id = 4010; break;
            case '@': party = {x, y}; break;
            case '?': m.explored.at(x, y) = 0; break;
            case 't':
                id = 1300;
                m.explored.at(x, y) = 0;
                break;
            default: break;
            }
            m.tiles.at(x, y) = id;
        }
    m.rebuild_costs();
}

int frames_run = 0;
// Progress of the work seen at the last frame (-1 with no work).
int32_t last_pct = -1;
void count_frame(bool)
{
    ++frames_run;
    last_pct = loc_state().work ? loc_state().work_pct : -1;
}

// Game clock in seconds.
int64_t clock_total() { return int64_t(game_day) * 86400 + game_secs; }

class LocActTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loc_bundled_load(dir.path());
        load_skls();
        frames_run = 0;
        last_pct = -1;
        set_input_source(&keys);
        frame_ = token_frame_hook();
        token_frame_hook() = &count_frame;
        fast_ = loc_fast;
        loc_fast = 1;
        game_cmd_queue_clear();
        // The checks roll the game's generator: a fixed start, whatever ran before.
        crt_srand(1);
        auto u = std::make_unique<unit_t>();
        u->hp = 10;
        u->skls[3001];
        u->skls[4003];
        plyr_pty().clear();
        join(std::move(u));
    }
    void TearDown() override
    {
        set_input_source(nullptr);
        token_frame_hook() = frame_;
        loc_fast = fast_;
        loc_act_hooks() = loc_act_hooks_t{};
        loc_state().map = nullptr;
        loc_state().plan.clear();
        loc_state().work.reset();
        loc_state().batch = false;
        loc_state().act_mode = 0;
        loc_fld = 0;
        loc_flip = 0;
        loc_set_pt(pt_none);
        map_hover().cell = pt_none;
        plyr_pty().clear();
        game_cmd_queue_clear();
        loc_bundled_drop();
    }
    // Makes the map current with the party on its '@' and explored everywhere but '?'.
    void use(const std::vector<std::string>& rows)
    {
        pt_t party = pt_none;
        map_from_rows(map, rows, party);
        loc_state().map = &map;
        loc_fld = 0;
        loc_set_pt(party);
    }
    void plan(int32_t op, std::initializer_list<pt_t> cells)
    {
        for (pt_t c : cells)
            loc_state().plan[c] = {op, c.x, c.y};
    }
    temp_program_dir_t dir;
    scripted_input_t keys;
    hook_state_guard_t hooks;
    loc_map_t map;
    token_frame_fn frame_ = nullptr;
    int32_t fast_ = 0;
};

TEST_F(LocActTest, PlanNextTakesANeighbourAtOnceElseTheCheapestReachable)
{
    use({
        "@.....T...",
        "..........",
        "..........",
        "T.......##",
        "........#T",
    });
    // A planned neighbour wins whatever the plan order: (6, 0) comes first by x only after (1, 1).
    plan(2020, {{6, 0}, {1, 1}});
    pt_t next;
    ASSERT_TRUE(loc_plan_next(next));
    EXPECT_EQ(next, (pt_t{1, 1}));

    // No neighbour: the cheapest reachable one; the walled-in tree is never chosen.
    loc_state().plan.clear();
    plan(2020, {{9, 4}, {6, 0}, {0, 3}});
    ASSERT_TRUE(loc_plan_next(next));
    EXPECT_EQ(next, (pt_t{0, 3}));

    // Only the walled-in tree: none reachable.
    loc_state().plan.clear();
    plan(2020, {{9, 4}});
    EXPECT_FALSE(loc_plan_next(next));
}

TEST_F(LocActTest, PlanNextOnEqualCostTakesTheLaterCellInPlanOrder)
{
    use({
        "T...T",
        ".....",
        "..@..",
        ".....",
        "T...T",
    });
    // All four corners are one step from a free neighbour: the last by x, then y, wins.
    plan(2020, {{0, 0}, {4, 0}, {0, 4}, {4, 4}});
    pt_t next;
    ASSERT_TRUE(loc_plan_next(next));
    EXPECT_EQ(next, (pt_t{4, 4}));
}

// The next cell as the rule reads: a planned neighbour of the party first, else for every planned
// cell the search to each of its free neighbours, the cheapest winning and the later one on a tie.
// Checked against that rule on seeded maps of walls, bushes, rubble and harder ground.
TEST_F(LocActTest, PlanNextChoosesAsASearchToEveryNeighbourWould)
{
    const auto by_rule = [](pt_t& out) {
        for (const auto& [c, act] : loc_state().plan)
            if (std::abs(c.x - loc_pt.x) <= 1 && std::abs(c.y - loc_pt.y) <= 1) {
                out = c;
                return true;
            }
        bool found = false;
        double best = 0;
        for (const auto& [c, act] : loc_state().plan) {
            pt_t n;
            double cost = 0;
            if (loc_reach(c, n, cost) && (!found || cost <= best)) {
                out = c;
                best = cost;
                found = true;
            }
        }
        return found;
    };
    int chosen = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        uint32_t r = seed * 2654435761u;
        const auto next = [&r](uint32_t n) {
            r = r * 1664525u + 1013904223u;
            return (r >> 8) % n;
        };
        std::vector<std::string> rows(12, std::string(20, '.'));
        for (std::string& row : rows)
            for (char& c : row) {
                const uint32_t v = next(20);
                c = v < 4 ? '#' : v < 7 ? 'b' : v < 9 ? 'r' : '.';
            }
        rows[next(12)][next(20)] = '@';
        use(rows);
        // Harder ground here and there: the searches' costs differ from step counts.
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 20; ++x)
                if (map.srch.cost(x, y) != 255 && next(3) == 0)
                    map.srch.set_cost(x, y, uint8_t(next(2) == 0 ? 20 : 40));
        loc_state().plan.clear();
        for (int i = 0; i < 10; ++i) {
            const pt_t c{int32_t(next(20)), int32_t(next(12))};
            if (c != loc_pt)
                plan(2020, {c});
        }
        pt_t got{-1, -1}, want{-1, -1};
        const bool ok = loc_plan_next(got);
        ASSERT_EQ(ok, by_rule(want)) << "seed " << seed;
        if (!ok)
            continue;
        ASSERT_EQ(got, want) << "seed " << seed;
        ++chosen;
    }
    EXPECT_GT(chosen, 30);
}

TEST_F(LocActTest, OperationResultRows)
{
    struct row_t {
        const char* what;
        int32_t op;
        int32_t tile;
        loc_chk_t chk;
        const char* suffix;
        int32_t count;
        int32_t hours;
    };
    const row_t rows[] = {
        {"margin 9 yields one", 2040, 1320, {true, 9, 12}, "_succ", 1, 4},
        {"margin 10 yields two", 2040, 1320, {true, 10, 12}, "_succ", 2, 4},
        {"margin 0 still yields one", 2040, 1320, {true, 0, 12}, "_succ", 1, 4},
        {"margin 27 yields five", 2040, 1320, {true, 27, 12}, "_succ", 5, 4},
        {"a failed check yields nothing", 2040, 1320, {false, -3, 5}, "_done", 0, 4},
        {"a natural 20 on logs (kind 24) draws no bonus", 2020, 1300, {true, 10, 20}, "_succ", 2, 3},
        {"clearing bushes by hand: no check, hours halved", 2010, 1210, {true, 10, 20}, "_done", 0, 2},
        {"clearing rubble: full hours", 2010, 1221, {true, 10, 20}, "_done", 0, 5},
    };
    for (const row_t& r : rows) {
        int checks = 0;
        loc_act_hooks().check = [&](int32_t, int32_t) {
            ++checks;
            return r.chk;
        };
        const int64_t secs = clock_total();
        const loc_res_t res = loc_op_result(r.op, loc_tile_by_id(r.tile));
        EXPECT_EQ(u8(res.suffix), r.suffix) << r.what;
        EXPECT_EQ(res.count, r.count) << r.what;
        EXPECT_EQ(res.hours, r.hours) << r.what;
        EXPECT_EQ(checks, r.op == 2010 ? 0 : 1) << r.what;
        EXPECT_EQ(clock_total() - secs, int64_t(r.hours) * 3600) << r.what;
    }
    // A natural 20 on ore (kind 22) draws a bonus: "_crit" exactly when one came out.
    loc_act_hooks().check = [](int32_t, int32_t) { return loc_chk_t{true, 10, 20}; };
    const loc_res_t crit = loc_op_result(2040, loc_tile_by_id(1320));
    EXPECT_EQ(crit.count, 2);
    EXPECT_EQ(u8(crit.suffix), crit.bonus ? "_crit" : "_succ");
}

// The game's own check: mining rolls the party's Mining; a hundred ranks bring many pieces, a party
// without the skill none.
TEST_F(LocActTest, MiningChecksThePartysOwnSkill)
{
    unit_t& u = *plyr_pty().members.front();
    u.skls[3001] = skl_ent_t{3001, 100};
    const loc_res_t good = loc_op_result(2040, loc_tile_by_id(1320));
    EXPECT_EQ(u8(good.suffix), "_succ");
    EXPECT_GE(good.count, 10) << "a margin of fifty or more";
    u.skls.erase(3001);
    const loc_res_t none = loc_op_result(2040, loc_tile_by_id(1320));
    EXPECT_EQ(u8(none.suffix), "_done");
    EXPECT_EQ(none.count, 0);
}

TEST_F(LocActTest, HalvedHoursRoundDown)
{
    // A tile with flag 0x4 under an operation of 3 hours costs 1 hour; 1 hour halved costs none.
    tile2_t half;
    half.flags = ltf_half_hours;
    tile2_t plain;
    EXPECT_EQ(loc_op_hours(2020, half), 1);
    EXPECT_EQ(loc_op_hours(2020, plain), 3);
    EXPECT_EQ(loc_op_hours(58, half), 0);
    const int64_t secs = clock_total();
    loc_op_result(58, half);
    EXPECT_EQ(clock_total(), secs) << "no hour passes below 1";
}

TEST_F(LocActTest, WorkOnThePartysOwnCellMovesItToANeighbourFirst)
{
    use({
        ".....",
        ".....",
        "..@..",
        ".....",
        ".....",
    });
    map.tiles.at(2, 2) = 1221;  // rubble under the party
    map.rebuild_costs();
    loc_state().batch = true;
    EXPECT_TRUE(loc_work(2010, {2, 2}));
    EXPECT_NE(loc_pt, (pt_t{2, 2}));
    EXPECT_LE(std::abs(loc_pt.x - 2), 1);
    EXPECT_LE(std::abs(loc_pt.y - 2), 1);
    EXPECT_EQ(map.tiles.at(2, 2), 1000) << "worked to ground";
}

TEST_F(LocActTest, RightClickDuringAWorkAbandonsTheCell)
{
    use({
        "@T...",
        ".....",
    });
    plan(2020, {{1, 0}});
    map_hover().cell = {4, 1};  // nothing planned under the mouse: the click stops the batch
    token_frame_hook() = [](bool) {
        count_frame(false);
        if (frames_run == 10)
            loc_right_click();
    };
    loc_run_at(2020, {1, 0});
    EXPECT_EQ(frames_run, 10) << "the work stopped at the click";
    EXPECT_EQ(map.tiles.at(1, 0), 1300) << "the tree still stands";
    EXPECT_EQ(loc_state().plan.count({1, 0}), 0u) << "the cell is no longer planned";
    EXPECT_FALSE(loc_state().batch);
    EXPECT_FALSE(loc_state().work.has_value());
}

TEST_F(LocActTest, AWorkRunsAFrameForEachStepAndTheBatchGoesOn)
{
    for (const int32_t fast : {1, 0}) {
        loc_fast = fast;
        frames_run = 0;
        use({
            "@T.T.",
            ".....",
        });
        loc_act_hooks().check = [](int32_t, int32_t) { return loc_chk_t{true, 10, 10}; };
        plan(2020, {{3, 0}});
        loc_run_at(2020, {1, 0});
        // Progress starts at 1 and grows by 100 / steps after each frame.
        EXPECT_EQ(last_pct, fast ? 97 : 99);
        EXPECT_GE(frames_run, fast ? 50 : 100) << "both trees worked, a frame per step";
        EXPECT_EQ(map.tiles.at(1, 0), 1000);
        EXPECT_EQ(map.tiles.at(3, 0), 1000);
        EXPECT_TRUE(loc_state().plan.empty());
        EXPECT_FALSE(loc_state().batch);
    }
}

TEST_F(LocActTest, AMissingSkillEndsTheBatch)
{
    use({
        "@G...",
    });
    // Nobody quarries: the work fails and the stone stays.
    loc_state().batch = true;
    EXPECT_FALSE(loc_work(2050, {1, 0}));
    EXPECT_FALSE(loc_state().batch);
    EXPECT_EQ(map.tiles.at(1, 0), 1310);
}

TEST_F(LocActTest, ShiftPlanPlansEveryExploredCellOfTheOperationOnly)
{
    use({
        "@T.......T",
        "....I.....",
        "?????????t",
    });
    loc_plan_all(2020);
    std::vector<pt_t> cells;
    for (const auto& [c, act] : loc_state().plan) {
        cells.push_back(c);
        EXPECT_EQ(act.op, 2020);
    }
    EXPECT_EQ(cells, (std::vector<pt_t>{{1, 0}, {9, 0}})) << "the far tree too, not the unexplored one";

    // Reveal-all plans the unexplored one as well.
    const int32_t god = loc_god;
    loc_god = 1;
    loc_plan_all(2020);
    loc_god = god;
    EXPECT_EQ(loc_state().plan.count({9, 2}), 1u);
}

TEST_F(LocActTest, ADraggedRectangleMarksWorkableCellsAndAsksToGoOn)
{
    use({
        "@TIU?",
        ".bGr.",
    });
    map.tiles.at(4, 0) = 1300;  // a tree in the unexplored cell
    loc_mark_rect({4, 1}, {1, 0});
    std::vector<std::pair<pt_t, int32_t>> got;
    for (const auto& [c, act] : loc_state().plan)
        got.emplace_back(c, act.op);
    // Stairs are special and the unexplored tree is left out; the granite, whose skill nobody has,
    // is cleared by hand.
    const std::vector<std::pair<pt_t, int32_t>> want = {
        {{1, 0}, 2020}, {{1, 1}, 2010}, {{2, 0}, 2040}, {{2, 1}, 2010}, {{3, 1}, 2010}};
    EXPECT_EQ(got, want);
    ASSERT_EQ(game_cmd_queue_size(), 1u);
    EXPECT_EQ(game_cmd_take(false)->code, gcmd_site_acts_go);

    loc_unmark_rect({1, 0}, {2, 1});
    EXPECT_EQ(loc_state().plan.size(), 1u);
    EXPECT_EQ(loc_state().plan.count({3, 1}), 1u);
}

TEST_F(LocActTest, LeftClickWithModifiersAndTheSpecialOperations)
{
    use({
        "@T.T.",
        ".....",
    });
    // Alt unplans the clicked cell and does nothing else.
    plan(2020, {{1, 0}, {3, 0}});
    loc_state().act_mode = 2020;
    map_hover().cell = {1, 0};
    keys.set_key(SDLK_LALT, true);
    loc_left_click();
    keys.set_key(SDLK_LALT, false);
    EXPECT_EQ(loc_state().plan.count({1, 0}), 0u);
    EXPECT_EQ(loc_state().plan.count({3, 0}), 1u);
    EXPECT_EQ(frames_run, 0);

    // A special operation during a batch stops it.
    loc_state().batch = true;
    loc_state().act_mode = la_walk;
    loc_left_click();
    EXPECT_FALSE(loc_state().batch);

    // Walking to a cell: the party arrives and nothing is planned.
    loc_state().plan.clear();
    map_hover().cell = {4, 1};
    loc_left_click();
    EXPECT_EQ(loc_pt, (pt_t{4, 1}));
    EXPECT_TRUE(loc_state().plan.empty());
    EXPECT_FALSE(loc_state().batch);
}

TEST_F(LocActTest, AFieldWalkStopsOnceNobodyIsAlive)
{
    struct row_t {
        bool field;
        int32_t hp;
        pt_t end;
    };
    // In a field every step searches for traps; a party that a trap left dead walks no further.
    // A site level has no trap search, and a living party walks on.
    for (const row_t r : {row_t{true, 0, {1, 0}}, row_t{true, 10, {5, 0}}, row_t{false, 0, {5, 0}}}) {
        use({
            "@.....",
        });
        loc_fld = r.field ? 100010005 : 0;
        plyr_pty().members.front()->hp = r.hp;
        loc_state().batch = true;
        loc_walk_to({5, 0});
        loc_state().batch = false;
        EXPECT_EQ(loc_pt, r.end) << r.field << " " << r.hp;
        EXPECT_TRUE(loc_state().path.empty());
    }
    loc_fld = 0;
}

}  // namespace loc_act_test
