#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/debug_out.h"
#include "battle/ai/btl_ai.h"
#include "battle/field/btl_move.h"
#include "battle/loop/battle_bind.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_walk.h"
#include "btl_test_util.h"
#include "rules/hr.h"
#include "support/hook_census_gen.h"
#include "units/stats/u_stat_q.h"

namespace btl_move_test {

// A battle map with terrain classes: '#' solid wall, 'w' blocks walking only, '~' hard (3) for
// walking, anything else plain.
class cls_map_t : public base_tmap_t {
public:
    explicit cls_map_t(const std::vector<std::string>& rows) : rows_(rows)
    {
        params.sz = {int32_t(rows[0].size()), int32_t(rows.size())};
        tiles.reset(params.sz.w, params.sz.h, 0);
        explored.reset(params.sz.w, params.sz.h, 0);
    }
    int32_t pass_at(int32_t x, int32_t y) const override
    {
        const char c = rows_[size_t(y)][size_t(x)];
        return c == '#' || c == 'w' ? 6 : c == '~' ? 3 : 2;
    }
    int32_t fly_pass_at(int32_t x, int32_t y) const override { return rows_[size_t(y)][size_t(x)] == '#' ? 6 : 2; }

private:
    std::vector<std::string> rows_;
};

// The walks here are no orders: the action gate lets every step through.
bool gate_open(const unit_t&, int32_t) { return true; }

// Movement fixture: a battle on a class map; the hooks, fog mode and animations come back clean.
class move_scope_t : public btl_scope_t {
public:
    explicit move_scope_t(const std::vector<std::string>& rows) : btl_scope_t(rows), cmap(rows)
    {
        btl_st().map = &cmap;
        btl_move_hooks() = btl_move_hooks_t{};
        btl_move_hooks().can_use_act = gate_open;
        btl_q_hooks().seen_by_side = nullptr;
        bf_fog_mode(1);
    }
    ~move_scope_t()
    {
        btl_move_hooks() = btl_move_hooks_t{};
        btl_q_hooks().seen_by_side = nullptr;
        bf_fog_mode(1);
        ani_mgr().clear();
    }
    move_scope_t(const move_scope_t&) = delete;
    move_scope_t& operator=(const move_scope_t&) = delete;
    cls_map_t cmap;  // the map with terrain classes
};

void give_pwr(unit_t& u, int32_t id)
{
    u.pwrs.ents[id] = std::make_unique<pwr_ent_t>();
}

void make_flyer(unit_t& u)
{
    u.eqpts.mv_mode = 1;
    give_pwr(u, 1274);
}

// One node of the search grid after a preparation: class and marks.
struct node_row_t {
    pt_t cell;
    int32_t cls;
    uint32_t flags;
};

void expect_nodes(const char* what, const std::vector<node_row_t>& rows)
{
    for (const node_row_t& r : rows) {
        EXPECT_EQ(bf_node_class(r.cell), r.cls) << what << " class at " << r.cell.x << "," << r.cell.y;
        EXPECT_EQ(bf_node_flags(r.cell), r.flags) << what << " flags at " << r.cell.x << "," << r.cell.y;
    }
}

const std::vector<std::string> k_field = {
    "......",
    "..~...",
    "......",
    "..#...",
    "......",
};

TEST(BtlMoveCosts, WalkerMarksUnitsThreatsAndTerrain)
{
    move_scope_t s(k_field);
    unit_t& m = s.add({0, {0, 0}});
    s.add({0, {5, 0}});                  // ally
    s.add({1, {4, 3}});                  // alert enemy
    s.add({1, {0, 4}, {}, 0x100});       // enemy denied its dexterity: no threat
    s.add({1, {5, 4}, {}, 0x200});       // helpless enemy: passable, still threatens
    bf_set_move_costs(m, mv_mode::search);
    expect_nodes("search", {
        {{5, 0}, 3, pn_no_stop},
        {{4, 3}, 6, pn_open_corner | pn_no_pass},
        {{3, 2}, 2, pn_no_pass},
        {{5, 2}, 2, pn_no_pass},
        {{3, 4}, 2, pn_no_pass},
        {{0, 4}, 6, pn_open_corner},
        {{1, 3}, 2, 0},
        {{5, 4}, 3, pn_no_stop | pn_no_pass},
        {{2, 1}, 3, 0},
        {{2, 3}, 6, 0},
    });
    // Walking classes only with 0x10: without it the hard cell is plain and the wall stays a wall.
    bf_set_move_costs(m, mv_mode::search & ~mv_mode::walk_cls);
    expect_nodes("flying classes", {{{2, 1}, 2, 0}, {{2, 3}, 6, 0}});
    // Sure-footed walkers treat hard ground as plain.
    m.traits.push_back(12);
    bf_set_move_costs(m, mv_mode::search);
    expect_nodes("trait 12", {{{2, 1}, 2, 0}});
    // The plain mode adds no marks.
    bf_set_move_costs(m, mv_mode::plain | mv_mode::walk_cls | mv_mode::units);
    expect_nodes("plain", {{{4, 3}, 2, 0}, {{5, 0}, 2, 0}});
}

TEST(BtlMoveCosts, MoverKindChangesTheMarks)
{
    move_scope_t s(k_field);
    unit_t& m = s.add({0, {0, 0}});
    s.add({1, {4, 3}});
    s.add({0, {5, 0}});
    // Time stop: enemies still block but threaten nothing.
    m.conds.conds[1567] = cond_app_t{};
    bf_set_move_costs(m, mv_mode::search);
    expect_nodes("time stop", {{{4, 3}, 6, pn_open_corner}, {{3, 2}, 2, 0}});
    m.conds.conds.erase(1567);
    // Neutral mover: every unit passable at hard cost, no threats.
    m.btl.side = 3;
    bf_set_move_costs(m, mv_mode::search);
    expect_nodes("neutral", {{{4, 3}, 3, pn_no_stop}, {{5, 0}, 3, pn_no_stop}, {{3, 2}, 2, 0}});
    m.btl.side = 0;
    // Flyer: walls and units may be crossed but not stopped on.
    make_flyer(m);
    bf_set_move_costs(m, mv_mode::search);
    expect_nodes("flyer", {{{2, 3}, 2, pn_no_stop}, {{4, 3}, 2, pn_no_stop}, {{5, 0}, 2, pn_no_stop}, {{3, 2}, 2, 0}});
    // Flying power without movement mode 1 walks.
    m.eqpts.mv_mode = 0;
    bf_set_move_costs(m, mv_mode::search);
    expect_nodes("grounded", {{{2, 3}, 6, 0}, {{4, 3}, 6, pn_open_corner | pn_no_pass}});
    // Ethereal: everything plain, no marks at all; other ethereal units are not marked either.
    m.conds.conds[101] = cond_app_t{};
    s.add({1, {1, 4}, {101}});
    bf_set_move_costs(m, mv_mode::search);
    expect_nodes("ethereal", {{{2, 3}, 2, 0}, {{4, 3}, 2, 0}, {{1, 4}, 2, 0}, {{3, 2}, 2, 0}});
}

TEST(BtlMoveCosts, AreasFogAndObstacleFilter)
{
    move_scope_t s(k_field);
    unit_t& m = s.add({0, {0, 0}});
    s.add({1, {4, 3}});
    btl_move_hooks().areas = [] {
        return std::vector<bf_mv_area_t>{{1, 124, {{1, 0}, {2, 1}, {2, 3}}}, {2, 559, {{3, 0}}}, {3, 137, {{4, 0}}}};
    };
    btl_move_hooks().area_immune = [](const unit_t&, int32_t id) { return id == 3; };
    bf_set_move_costs(m, mv_mode::search);
    // Harmful areas raise plain to hard; harder cells keep their class; 559 and immunity skip.
    expect_nodes("areas", {{{1, 0}, 3, 0}, {{2, 1}, 3, 0}, {{2, 3}, 6, 0}, {{3, 0}, 2, 0}, {{4, 0}, 2, 0}});
    bf_set_move_costs(m, mv_mode::search & ~mv_mode::areas_hard);
    expect_nodes("no area bit", {{{1, 0}, 2, 0}});
    btl_move_hooks().areas = nullptr;

    // Fog: the side sees only columns 0..2 now and has explored columns 0..3.
    btl_q_hooks().seen_by_side = [](pt_t c, const unit_t&) { return c.x <= 2; };
    btl_move_hooks().explored_by_side = [](pt_t c, int32_t side) { return side == 0 && c.x <= 3; };
    bf_set_move_costs(m, mv_mode::search);
    expect_nodes("never seen plain, hidden enemy unmarked", {{{4, 3}, 2, 0}, {{5, 3}, 2, 0}, {{3, 3}, 2, 0}, {{2, 3}, 6, 0}});
    bf_set_move_costs(m, mv_mode::range_seen);
    expect_nodes("unseen blocked", {{{3, 0}, 6, 0}, {{2, 0}, 2, 0}});
    {
        const bf_fog_off_t off;
        EXPECT_EQ(bf_fog_on(), 0);
        bf_set_move_costs(m, mv_mode::range_seen);
        expect_nodes("fog off", {{{3, 0}, 2, 0}, {{4, 3}, 6, pn_open_corner | pn_no_pass}, {{3, 2}, 2, pn_no_pass}});
    }
    EXPECT_EQ(bf_fog_on(), 1);
    btl_q_hooks().seen_by_side = nullptr;

    // The obstacle filter takes only the units on its cells.
    unit_t& e2 = s.add({1, {1, 2}});
    std::vector<pt_t> path;
    ASSERT_TRUE(bf_path_within(m, {1, 3}, {e2.pos}, path));
    EXPECT_EQ(bf_node_class({4, 3}), 2);
    EXPECT_EQ(bf_node_class({1, 2}), 6);
    bf_set_move_costs(m, mv_mode::search);
    EXPECT_EQ(bf_node_class({4, 3}), 6) << "the filter ends with its search";
}

// A walk along a corridor past an enemy the walker's side cannot see.
const std::vector<std::string> k_corridor = {
    "####.####",
    ".........",
    "#########",
};

struct walk_fix_t {
    explicit walk_fix_t(move_scope_t& s) : w(s.add({0, {0, 1}})), e(s.add({1, {4, 0}}))
    {
        btl_q_hooks().seen_by_side = [](pt_t c, const unit_t&) { return c.y != 0; };
        w.btl.facing = 6;
    }
    unit_t& w;  // walker
    unit_t& e;  // hidden enemy in the niche
};

TEST(BtlWalk, HiddenThreatStopsTheWalk)
{
    move_scope_t s(k_corridor);
    walk_fix_t f(s);
    int32_t steps = 0, movs = 0;
    btl_move_hooks().stat = [&](unit_t&, const char* key) {
        steps += std::string(key) == "step";
        movs += std::string(key) == "mov";
    };
    EXPECT_EQ(u_walk_path(f.w, {8, 1}, 0), walk_stopped);
    EXPECT_EQ(f.w.pos, (pt_t{3, 1})) << "stops on the first threatened cell";
    EXPECT_EQ(f.w.btl.facing, 6) << "a stopped walk keeps the facing";
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(movs, 1);
    EXPECT_FALSE(bf_walk_running());
    EXPECT_TRUE(bf_walk_path().empty());
    EXPECT_EQ(bf_fog_on(), 1);
}

TEST(BtlWalk, StopOnASharedCellMovesBack)
{
    move_scope_t s(k_corridor);
    walk_fix_t f(s);
    s.add({0, {3, 1}});
    s.add({0, {2, 1}});
    int32_t refreshed = 0;
    btl_move_hooks().light_refresh = [&](unit_t&) { ++refreshed; };
    EXPECT_EQ(u_walk_path(f.w, {8, 1}, 0), walk_stopped);
    EXPECT_EQ(f.w.pos, (pt_t{1, 1})) << "back past two allies to the latest cell where it is alone";
    EXPECT_EQ(refreshed, 4) << "three steps and the refresh after moving back";

    // With every path cell shared it ends on its start cell.
    f.w.pos = {0, 1};
    s.add({0, {1, 1}});
    const unit_t* other = s.units.back().get();
    EXPECT_EQ(u_walk_path(f.w, {8, 1}, 0), walk_stopped);
    EXPECT_EQ(f.w.pos, (pt_t{0, 1}));
    EXPECT_EQ(other->pos, (pt_t{1, 1}));
}

TEST(BtlWalk, TimeStopWalksPastThreats)
{
    move_scope_t s(k_corridor);
    walk_fix_t f(s);
    f.w.conds.conds[1567] = cond_app_t{};
    EXPECT_EQ(u_walk_path(f.w, {8, 1}, 0), walk_moved);
    EXPECT_EQ(f.w.pos, (pt_t{8, 1}));
    EXPECT_EQ(f.w.btl.facing, 3) << "a whole walk faces from start to target (right)";
}

TEST(BtlWalk, OtherStopsOfTheWalk)
{
    move_scope_t s({".......", "......."});
    unit_t& w = s.add({0, {0, 0}});
    // The move action is spent after the first step.
    btl_move_hooks().can_use_act = [](const unit_t&, int32_t act) { return act != 1; };
    EXPECT_EQ(u_walk_path(w, {4, 0}, 0), walk_stopped);
    EXPECT_EQ(w.pos, (pt_t{1, 0}));
    btl_move_hooks().can_use_act = gate_open;
    // Gripped during the walk.
    unit_t& g = s.add({1, {6, 1}});
    btl_move_hooks().light_refresh = [&](unit_t& u) {
        if (u.pos == pt_t{2, 0})
            u.conds.holders = {&g};
    };
    EXPECT_EQ(u_walk_path(w, {5, 0}, 0), walk_stopped);
    EXPECT_EQ(w.pos, (pt_t{2, 0}));
    // Already held at the start: no stop for it.
    EXPECT_EQ(u_walk_path(w, {4, 0}, 0), walk_moved);
    EXPECT_EQ(w.pos, (pt_t{4, 0}));
    w.conds.holders.clear();
    btl_move_hooks().light_refresh = nullptr;
    // An AI-played walker with flag 0x20000 stops when it sees a hostile unit.
    btl_st().auto_turn = 1;
    btl_st().cur_u = &w;
    btl_move_hooks().hostile_in_view = [](const unit_t&) { return true; };
    EXPECT_EQ(u_walk_path(w, {0, 0}, ord_stop_on_sight), walk_stopped);
    EXPECT_EQ(w.pos, (pt_t{3, 0}));
    EXPECT_EQ(u_walk_path(w, {1, 0}, 0), walk_moved) << "without the flag it walks on";
    // No path: a failure, not a success.
    EXPECT_EQ(u_walk_path(w, {9, 9}, 0), walk_refused);
    cls_map_t walled({"..w....", "..w...."});
    btl_st().map = &walled;
    EXPECT_EQ(u_walk_path(w, {5, 0}, 0), walk_stopped);
    EXPECT_EQ(w.pos, (pt_t{1, 0}));
    EXPECT_EQ(bf_fog_on(), 1);
    btl_st().map = &s.cmap;
}

// The game's own sight check: an AI-played walker told to stop on sight stops on the first cell
// from which a hostile of its last plan lies within the plan's largest range.
TEST(BtlWalk, AnAiWalkerStopsWhereAPlannedHostileComesInRange)
{
    ASSERT_FALSE(btl_move_hooks().hostile_in_view) << "the game's own road";
    move_scope_t s({"........", "........"});
    unit_t& w = s.add({0, {0, 0}});
    unit_t& h = s.add({1, {7, 1}});
    const ai_scratch_t keep = ai_scratch();
    ai_scratch().hostiles = {&h};
    ai_scratch().max_rng = 3;
    btl_st().auto_turn = 1;
    btl_st().cur_u = &w;
    EXPECT_EQ(u_walk_path(w, {6, 0}, ord_stop_on_sight), walk_stopped);
    EXPECT_EQ(w.pos, (pt_t{5, 0})) << "two columns and one row from the hostile";
    ai_scratch() = keep;
}

// The game's own sight after a move: in the dark a unit seeing two cells shows the player what
// lies around its new cell, and no longer what lay around the old one.
TEST(BtlWalk, AMovedUnitsSightFollowsItInTheDark)
{
    ASSERT_FALSE(btl_move_hooks().light_refresh) << "the game's own road";
    move_scope_t s({"........", "........"});
    unit_t& p = s.add({0, {0, 0}});
    p.drv[drv_dv] = 2;
    btl_light_start(lit_dark);
    btl_u_light_refresh(p);
    EXPECT_TRUE(btl_seen_by_player({2, 0}));
    EXPECT_FALSE(btl_seen_by_player({6, 0}));
    u_place_at(p, {5, 0});
    EXPECT_TRUE(btl_seen_by_player({6, 0}));
    EXPECT_TRUE(btl_seen_by_player({3, 0}));
    EXPECT_FALSE(btl_seen_by_player({1, 0}));
    btl_light_end();
}

TEST(BtlWalk, EtherealWalksThroughEverything)
{
    move_scope_t s({".#.w..", ".#.w.."});
    unit_t& w = s.add({0, {0, 0}, {101}});
    s.add({1, {2, 0}});
    s.add({1, {4, 0}});
    EXPECT_EQ(u_walk_path(w, {4, 0}, 0), walk_moved) << "ends on a normal unit's cell";
    EXPECT_EQ(w.pos, (pt_t{4, 0}));
    s.add({1, {0, 1}, {101}});
    EXPECT_EQ(u_walk_path(w, {0, 1}, 0), walk_stopped) << "another ethereal unit blocks the final cell";
    EXPECT_EQ(cheb_dist(w.pos, {0, 1}), 1);
}

TEST(BtlWalk, FlyerCrossesButMustLand)
{
    move_scope_t s({"..#.#.#", "......."});
    unit_t& w = s.add({0, {0, 0}});
    make_flyer(w);
    s.add({1, {1, 0}});
    int32_t entered = 0;
    btl_move_hooks().area_enter = [&](unit_t&) { ++entered; };
    EXPECT_EQ(u_walk_path(w, {3, 0}, 0), walk_moved);
    EXPECT_EQ(w.pos, (pt_t{3, 0})) << "over a unit and a wall";
    EXPECT_EQ(entered, 0) << "flying steps enter no areas";
    // Ordered onto a wall: it lands on the last cell it can stand on.
    EXPECT_EQ(u_walk_path(w, {6, 0}, 0), walk_moved);
    EXPECT_EQ(w.pos, (pt_t{5, 0}));
    // Nowhere to land on the whole path: refused, nothing moves.
    EXPECT_EQ(u_walk_path(w, {6, 0}, 0), walk_refused);
    EXPECT_EQ(w.pos, (pt_t{5, 0}));
    EXPECT_FALSE(bf_walk_running());
    EXPECT_EQ(bf_fog_on(), 1);
    // A shift is a walking step: areas are entered.
    EXPECT_EQ(u_walk_path(w, {5, 1}, ord_shift), walk_moved);
    EXPECT_EQ(entered, 1);
}

TEST(BtlWalk, KnockBackStopsAtBorderAndObstacles)
{
    move_scope_t s({".....", "...w.", "....."});
    unit_t& p = s.add({0, {1, 0}});
    unit_t& t = s.add({1, {2, 0}});
    bf_set_move_costs(t, mv_mode::walking);
    EXPECT_EQ(u_knock_back(p, t, 5), 2) << "the border";
    EXPECT_EQ(t.pos, (pt_t{4, 0}));
    t.pos = {2, 2};
    p.pos = {1, 2};
    s.add({0, {4, 2}});
    bf_set_move_costs(t, mv_mode::walking);
    EXPECT_EQ(u_knock_back(p, t, 3), 1) << "a unit stands in the way";
    EXPECT_EQ(t.pos, (pt_t{3, 2}));
    t.pos = {2, 1};
    p.pos = {1, 1};
    bf_set_move_costs(t, mv_mode::walking);
    EXPECT_EQ(u_knock_back(p, t, 2), 0) << "a wall";
    p.pos = {0, 0};
    t.pos = {1, 1};
    bf_set_move_costs(t, mv_mode::walking);
    EXPECT_EQ(u_knock_back(p, t, 3), 1) << "diagonal away from the pusher, then the border";
    EXPECT_EQ(t.pos, (pt_t{2, 2}));
    t.conds.flags = 0x1;
    EXPECT_EQ(u_knock_back(p, t, 1), 0) << "immovable";
    t.conds.flags = 0;
    p.pos = t.pos;
    EXPECT_EQ(u_knock_back(p, t, 1), 0) << "no direction";
}

TEST(BtlWalk, PushLinePlaceAndStep)
{
    move_scope_t s({"......", "..#...", "......"});
    unit_t& u = s.add({0, {0, 1}});
    bf_set_move_costs(u, mv_mode::walking);
    u_push_line(u, {5, 1});
    EXPECT_EQ(u.pos, (pt_t{1, 1})) << "the wall ends the push";
    u.pos = {0, 0};
    u_push_line(u, {2, 2});
    EXPECT_EQ(u.pos, (pt_t{2, 2})) << "the step test is skipped: past the wall corner";
    u_push_line(u, {2, 1});
    EXPECT_EQ(u.pos, (pt_t{2, 2})) << "a target it cannot stand on";

    int32_t entered = 0;
    btl_move_hooks().area_enter = [&](unit_t&) { ++entered; };
    unit_t& o = s.add({1, {5, 0}});
    u_place_at(u, {5, 0});
    EXPECT_EQ(u.pos, (pt_t{2, 2})) << "a unit of its plane stands there";
    o.conds.conds[101] = cond_app_t{};
    u_place_at(u, {5, 0});
    EXPECT_EQ(u.pos, (pt_t{5, 0})) << "an ethereal unit does not";
    EXPECT_EQ(entered, 1);
    u_place_at(u, {-1, 7});
    EXPECT_EQ(u.pos, (pt_t{5, 0}));

    EXPECT_FALSE(u_step(u, {3, 0}, 0)) << "two cells away";
    EXPECT_FALSE(u_step(u, {5, 0}, 0)) << "its own cell";
    EXPECT_FALSE(u_step(u, {6, 0}, 0)) << "off the map";
}

TEST(BtlWalk, BadInputIsRefusedWithAMessage)
{
    move_scope_t s({"###", "###"});
    unit_t& u = s.add({0, {0, 0}});
    std::vector<std::u16string> out;
    debug_sink_t old = debug_sink_set([&](std::u16string_view t) { out.emplace_back(t); });
    EXPECT_EQ(u_walk_path(u, {5, 5}, 0), walk_refused);
    EXPECT_EQ(u_walk_path(u, {-1, 0}, 0), walk_refused);
    debug_sink_set(old);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(u.pos, (pt_t{0, 0}));
    EXPECT_EQ(bf_free_cell_near({1, 1}), (pt_t{-1, -1})) << "no walkable cell";
    pt_t to{};
    EXPECT_FALSE(bf_nearest_reachable(u, {}, to));
    btl_st().map = nullptr;
    EXPECT_EQ(u_walk_path(u, {0, 0}, 0), walk_refused);
    EXPECT_EQ(bf_free_cell_near({0, 0}), (pt_t{-1, -1}));
    bf_set_move_costs(u, mv_mode::search);
    EXPECT_EQ(bf_node_class({0, 0}), 6);
}

TEST(BtlMoveLines, LineDirectionRows)
{
    move_scope_t s({
        ".......",
        ".......",
        "...~...",
        ".......",
        ".......",
    });
    unit_t& u = s.add({0, {0, 0}});
    bf_set_move_costs(u, mv_mode::walking);
    struct row_t {
        const char* what;
        pt_t from, to;
        int32_t dir;
    } rows[] = {
        {"too close straight", {0, 0}, {1, 0}, -1},
        {"too close diagonal", {0, 0}, {1, 1}, -1},
        {"two right", {0, 0}, {2, 0}, 3},
        {"two left", {4, 0}, {2, 0}, 2},
        {"two down", {0, 0}, {0, 2}, 1},
        {"three up", {6, 4}, {6, 1}, 0},
        {"diagonal down right", {4, 0}, {6, 2}, 7},
        {"diagonal up left", {6, 4}, {4, 2}, 4},
        {"knight move", {0, 0}, {2, 1}, -1},
        {"through hard ground", {3, 0}, {3, 4}, -1},
        {"diagonal onto hard ground", {1, 0}, {3, 2}, -1},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(u_line_dir(u, r.from, r.to), r.dir) << r.what;
    give_pwr(u, 1305);
    EXPECT_EQ(u_line_dir(u, {3, 0}, {3, 4}), 1) << "1305 passes hard ground";
}

TEST(BtlMoveLines, ShiftRule)
{
    const std::vector<std::string> rows = {
        ".....",
        ".~...",
        ".....",
        ".....",
        ".....",
    };
    move_scope_t s(rows);
    unit_t& u = s.add({0, {2, 2}});
    bf_set_move_costs(u, mv_mode::walking);
    EXPECT_TRUE(u_can_shift_to(u, {3, 2}));
    EXPECT_FALSE(u_can_shift_to(u, {1, 1})) << "hard ground needs the plain test";
    EXPECT_FALSE(u_can_shift_to(u, {2, 2})) << "its own cell";
    EXPECT_FALSE(u_can_shift_to(u, {4, 2})) << "two cells without 1411";
    hr_shift_hard = 1;
    give_pwr(u, 302);
    EXPECT_TRUE(u_can_shift_to(u, {1, 1})) << "302 under the house rule";
    hr_shift_hard = 0;
    EXPECT_FALSE(u_can_shift_to(u, {1, 1}));
    u.conds.flags = 0x2;
    EXPECT_FALSE(u_can_shift_to(u, {3, 2})) << "hampered";
    u.conds.flags = 0;

    give_pwr(u, 1411);
    EXPECT_TRUE(u_can_shift_to(u, {1, 1})) << "1411: the harder test next door";
    EXPECT_TRUE(u_can_shift_to(u, {4, 2})) << "two straight through a plain cell";
    EXPECT_TRUE(u_can_shift_to(u, {4, 3})) << "one straight, one diagonal";
    EXPECT_FALSE(u_can_shift_to(u, {4, 4})) << "two diagonal steps";
    EXPECT_FALSE(u_can_shift_to(u, {0, 0})) << "only through hard ground";
    EXPECT_FALSE(u_can_shift_to(u, {2, 5})) << "three rows away";
    u.eqpts.load_cat = 3;
    EXPECT_FALSE(u_can_shift_to(u, {4, 2})) << "a heavy load";
    u.eqpts.load_cat = 1;

    // An enemy threatening the only intermediate cell.
    unit_t& e = s.add({1, {4, 3}});
    bf_set_move_costs(u, mv_mode::walking);
    EXPECT_FALSE(u_can_shift_to(u, {4, 2})) << "through a threatened cell";
    e.conds.flags = 0x100;
    bf_set_move_costs(u, mv_mode::walking);
    EXPECT_TRUE(u_can_shift_to(u, {4, 2}));
}

TEST(BtlMoveTrial, TrialMoveIsUndone)
{
    move_scope_t s({"......", "......"});
    unit_t& u = s.add({0, {0, 0}});
    u.btl.act_lv = 4;
    u.btl.turn_flags = 5;
    u.btl.facing = -1;
    btl_move_hooks().trial_cost = [](unit_t& t, pt_t) {
        t.btl.act_lv = 3;
        t.btl.turn_flags |= 8;
    };
    bf_set_move_costs(u, mv_mode::walking);
    u_trial_move(u, {3, 0});
    EXPECT_EQ(u.pos, (pt_t{3, 0}));
    EXPECT_EQ(u.btl.facing, 3);
    EXPECT_EQ(u.btl.act_lv, 3);
    u_trial_undo(u);
    EXPECT_EQ(u.pos, (pt_t{0, 0}));
    EXPECT_EQ(u.btl.act_lv, 4);
    EXPECT_EQ(u.btl.turn_flags, 5);
    EXPECT_EQ(u.btl.facing, -1);
    // Trial onto its own cell: nothing to undo, even after a quiet move.
    u_trial_move(u, {0, 0});
    u_move_quiet(u, {1, 0});
    u_trial_undo(u);
    EXPECT_EQ(u.pos, (pt_t{1, 0}));
    EXPECT_EQ(u.btl.act_lv, 3);
}

TEST(BtlMoveSearch, NearestReachableAndRange)
{
    move_scope_t s({
        "...w..",
        "...w..",
        "...w..",
    });
    unit_t& u = s.add({0, {0, 1}});
    pt_t to{};
    // A single diagonal costs 1 under the grid rule.
    ASSERT_TRUE(bf_nearest_reachable(u, {{5, 1}, {2, 1}, {1, 0}, {0, 0}}, to));
    EXPECT_EQ(to, (pt_t{1, 0})) << "the first of the cheapest";
    ASSERT_TRUE(bf_nearest_reachable(u, {{5, 1}, {4, 0}}, to));
    EXPECT_EQ(to, (pt_t{5, 1})) << "none reachable: the first";
    u.drv[drv_spd] = 1;
    std::vector<pt_t> stops, reached;
    EXPECT_EQ(bf_move_range(u, &stops, &reached), 5);
    EXPECT_EQ(reached.size(), 5u);
}

TEST(BtlWalk, AGripHoldsOnlyWhileTheTwoStandSideBySide)
{
    // Every change of cell checks the grips: a holder placed away lets go, one placed beside its
    // quarry keeps it.
    struct row_t {
        pt_t to;
        bool holds;
    };
    const row_t rows[] = {{{2, 1}, true}, {{0, 2}, true}, {{3, 1}, false}, {{4, 2}, false}};
    const hook_state_guard_t hooks;  // the bound battle's hooks go again
    for (const row_t& r : rows) {
        move_scope_t s({"......", "......", "......"});
        battle_bind();
        unit_t& h = s.add({0, {2, 0}});
        unit_t& q = s.add({1, {1, 1}});
        cond_app_t grip;
        grip.id = 57;
        grip.src = &q;
        h.conds.conds[57] = grip;
        cond_app_t held;
        held.id = 58;
        q.conds.conds[58] = held;
        q.conds.holders = {&h};
        u_place_at(h, r.to);
        EXPECT_EQ(h.conds.has(57), r.holds) << r.to.x;
        EXPECT_EQ(q.conds.has(58), r.holds) << r.to.x;
    }
}

}  // namespace btl_move_test
