#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field/btl_light.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_rule_opts.h"
#include "battle/field/btl_targeting.h"
#include "btl_test_util.h"
#include "maps/dist_rule.h"
#include "maps/loc_tile.h"
#include "rules/pwr.h"

namespace btl_tgt_test {

// Fifteen by fifteen open ground.
const std::vector<std::string> k_open(15, std::string(15, '.'));

// Action sketch: the fields a targeting test sets on an action record.
struct act_sk_t {
    int32_t id = 900;         // record id
    int32_t rng = 3;          // "rng"
    int32_t aoe = 0;          // "aoe"
    int32_t atk = 0;          // "atk"
    uint32_t flags = 0;       // "flags"
    uint32_t flags2 = 0;      // "flags2"
    int32_t cost = 3;         // "cost"
    int32_t pre_vs = 0;       // "pre_vs"
    int32_t tgt_flags = 0;    // "tgt_flags"
};

class BtlTgt : public ::testing::Test {
protected:
    void SetUp() override
    {
        pwrs_free();
        saved_hooks = btl_tgt_hooks();
        saved_eu = hr_eu_dist;
        saved_show = show_all_hits_in_rng;
        btl_tgt_hooks() = {};
        btl_tgt_hooks().tgt_costs = tgt_plain_grid;
        hr_eu_dist = 0;
        show_all_hits_in_rng = false;
        btl_marks_clear();
    }
    void TearDown() override
    {
        btl_marks_clear();
        btl_preview_text = Str();
        btl_tgt_hooks() = saved_hooks;
        hr_eu_dist = saved_eu;
        show_all_hits_in_rng = saved_show;
        loc_tile_hook_set(nullptr);
        pwrs_free();
    }
    // Makes an action record from a sketch.
    static const act_t& mk(const act_sk_t& s)
    {
        act_t& a = static_cast<act_t&>(*pwr_new(s.id, true));
        a.rng = s.rng, a.aoe = s.aoe, a.atk = s.atk, a.flags = s.flags, a.flags2 = s.flags2, a.cost = s.cost;
        a.pre_vs = s.pre_vs, a.tgt_flags = s.tgt_flags;
        return a;
    }
    // Offsets of cells from a centre, in list order.
    static std::vector<pt_t> offs(const std::vector<pt_t>& cells, pt_t c)
    {
        std::vector<pt_t> out;
        for (pt_t p : cells)
            out.push_back({p.x - c.x, p.y - c.y});
        return out;
    }

private:
    btl_tgt_hooks_t saved_hooks;
    int32_t saved_eu = 0;
    bool saved_show = false;
};

std::string show(const std::vector<pt_t>& v)
{
    std::string s;
    for (pt_t p : v)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

TEST(BtlDist, D20DistAndReachRows)
{
    const int32_t saved = hr_eu_dist;
    const struct {
        int32_t dx, dy, flags, want;
    } dist[] = {
        {3, 3, 0, 4}, {5, 2, 0, 6}, {3, 3, 1, 3}, {5, 2, 1, 5}, {-3, 3, 0, 4}, {0, -4, 0, 4},
        {1, 1, 0, 1}, {2, 2, 0, 3}, {4, 4, 0, 6}, {6, 6, 0, 9}, {7, 0, 1, 7},
    };
    for (const auto& r : dist)
        EXPECT_EQ(d20_dist(r.dx, r.dy, r.flags), r.want) << r.dx << "," << r.dy << " flags " << r.flags;
    const struct {
        int32_t eu, dx, dy, range, flags;
        bool want;
    } reach[] = {
        {0, 2, 2, 2, 0, false},  // two diagonals cost 3
        {0, 2, 2, 2, 1, true},   // counted as 1 each
        {0, 2, 1, 2, 0, true},
        {1, 1, 1, 1, 0, false},  // squared distance 2
        {1, 3, 4, 5, 0, true},
        {1, 3, 5, 5, 0, false},
    };
    for (const auto& r : reach) {
        hr_eu_dist = r.eu;
        EXPECT_EQ(in_reach(r.dx, r.dy, r.range, r.flags), r.want) << r.dx << "," << r.dy << " range " << r.range;
    }
    hr_eu_dist = saved;
}

TEST_F(BtlTgt, CellsInRangeOrderFlagsAndEdges)
{
    btl_scope_t s(k_open);
    unit_t& u = s.add({0, {7, 7}});
    mk({});
    std::vector<pt_t> out;
    // Range 1 takes all eight neighbours even under the Euclidean rule; dy outer, dx inner.
    hr_eu_dist = 1;
    ASSERT_TRUE(cells_in_range(out, u, 1, 0, 900));
    EXPECT_EQ(show(offs(out, u.pos)), "(-1,-1)(0,-1)(1,-1)(-1,0)(0,0)(1,0)(-1,1)(0,1)(1,1)");
    out.clear();
    cells_in_range(out, u, 1, cf::not_own, 900);
    EXPECT_EQ(out.size(), 8u);
    // Range 2 under the Euclidean rule: squared distances up to 4, so (2, 1) is out.
    out.clear();
    cells_in_range(out, u, 2, cf::not_own, 900);
    EXPECT_EQ(out.size(), 12u);  // 4 + 4 diagonal + 4 straight at 2
    hr_eu_dist = 0;
    out.clear();
    cells_in_range(out, u, 2, cf::not_own, 900);
    EXPECT_FALSE(pt_in_list(out, {9, 9}));
    EXPECT_TRUE(pt_in_list(out, {9, 8}));
    out.clear();
    cells_in_range(out, u, 2, cf::not_own | cf::diag1, 900);
    EXPECT_TRUE(pt_in_list(out, {9, 9}));
    EXPECT_EQ(out.size(), 24u);
    // Range 0: the own cell at most; a negative range nothing.
    out.clear();
    EXPECT_TRUE(cells_in_range(out, u, 0, 0, 900));
    EXPECT_EQ(show(out), "(7,7)");
    out.clear();
    EXPECT_FALSE(cells_in_range(out, u, 0, cf::not_own, 900));
    EXPECT_FALSE(cells_in_range(out, u, -1, 0, 900));
    EXPECT_TRUE(out.empty());
    // A corner unit: cells off the map are never produced.
    unit_t& c = s.add({0, {0, 0}});
    out.clear();
    cells_in_range(out, c, 1, 0, 900);
    EXPECT_EQ(show(out), "(0,0)(1,0)(0,1)(1,1)");
    // A huge range is held to the map.
    out.clear();
    cells_in_range(out, u, 1000000000, 0, 900);
    EXPECT_EQ(out.size(), 225u);
}

TEST_F(BtlTgt, CellFiltersUnitsFreeAndStanding)
{
    btl_scope_t s({
        ".....",
        ".w#..",
        ".....",
    });
    unit_t& u = s.add({0, {0, 1}});
    s.add({1, {0, 0}});
    s.add({1, {0, 2}, {101}});  // ethereal
    mk({});
    std::vector<pt_t> out;
    cells_in_range(out, u, 1, cf::unit, 900);
    EXPECT_EQ(show(out), "(0,0)(0,1)(0,2)");
    out.clear();
    cells_in_range(out, u, 1, cf::free | cf::not_own, 900);
    EXPECT_EQ(show(out), "(1,0)(1,2)");  // walls and occupied cells out
    out.clear();
    cells_in_range(out, u, 1, cf::stand | cf::not_own, 900);
    EXPECT_EQ(show(out), "(1,0)(0,2)(1,2)");  // an ethereal unit does not take a normal cell
    // Without the own-cell flag the actor's cell is still no place to stand: the actor is on it.
    out.clear();
    cells_in_range(out, u, 1, cf::stand, 900);
    EXPECT_EQ(show(out), "(1,0)(0,2)(1,2)");
}

TEST_F(BtlTgt, TargetCellsMeleeReachAndRangedRange)
{
    btl_scope_t s(k_open);
    unit_t& u = s.add({0, {7, 7}});
    // A melee weapon of reach 2 measures diagonals as 1: (2, 2) is in.
    mk({901, 2, 0, 1});
    const std::vector<pt_t> melee = act_tgt_cells_vec(u, 901);
    EXPECT_TRUE(pt_in_list(melee, {9, 9}));
    // A ranged spell of range 2 does not.
    mk({902, 2, 0, 5});
    const std::vector<pt_t> spell = act_tgt_cells_vec(u, 902);
    EXPECT_FALSE(pt_in_list(spell, {9, 9}));
    EXPECT_TRUE(pt_in_list(spell, {9, 8}));
    // Range 3 melee (atk 1) keeps the alternating diagonals.
    mk({903, 3, 0, 1});
    EXPECT_FALSE(pt_in_list(act_tgt_cells_vec(u, 903), {10, 10}));
    // Bad ids give nothing.
    pwr_new(904, false);
    for (int32_t id : {0, -1, 4000, 904, 999}) {
        std::vector<pt_t> out{{1, 1}};
        EXPECT_FALSE(act_tgt_cells(u, id, out, 0)) << id;
        EXPECT_TRUE(out.empty()) << id;
        EXPECT_FALSE(act_area_cells(u, id, {8, 7}, out)) << id;
        EXPECT_EQ(act_cover(u, id, {8, 7}), 0);
        EXPECT_FALSE(act_tgt_rule(u, id, u.pos, {8, 7}));
    }
    // No battle map: nothing either.
    btl_st().map = nullptr;
    EXPECT_TRUE(act_tgt_cells_vec(u, 901).empty());
}

TEST_F(BtlTgt, MeleeCellsIncludeOwnCellOnlyWhenNotSkipped)
{
    btl_scope_t s(k_open);
    unit_t& u = s.add({0, {7, 7}});
    mk({905, 1, 0, 1});
    // A touch without area keeps the own cell: the rule flag alone, no 0x2.
    EXPECT_TRUE(pt_in_list(act_tgt_cells_vec(u, 905), {7, 7}));
    mk({906, 1, 0, 1, 0, 0x10});
    EXPECT_FALSE(pt_in_list(act_tgt_cells_vec(u, 906), {7, 7}));
}

TEST_F(BtlTgt, WallsAimableOnlyUnderFogWhenUnexplored)
{
    btl_scope_t s({
        ".....",
        ".....",
        "..#..",
        ".....",
        ".#...",
    });
    unit_t& u = s.add({0, {2, 0}});
    mk({907, 4, 0, 5});
    bool fog = true;
    bool explored = false;
    btl_tgt_hooks().fog_on = [&] { return fog; };
    btl_tgt_hooks().explored = [&](const unit_t&, pt_t) { return explored; };
    const struct {
        bool fog, explored, want;
    } rows[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& r : rows) {
        fog = r.fog;
        explored = r.explored;
        EXPECT_EQ(pt_in_list(act_tgt_cells_vec(u, 907), {2, 2}), r.want) << "fog " << r.fog << " explored " << r.explored;
        EXPECT_TRUE(pt_in_list(act_tgt_cells_vec(u, 907), {2, 1}));
    }
    // Behind the wall, the line of fire is blocked whatever the fog says.
    fog = true;
    explored = false;
    EXPECT_FALSE(pt_in_list(act_tgt_cells_vec(u, 907), {2, 3}));
    // Free aim ("flags" 0x4) and detection ("tgt_flags" 0x1) skip the rule.
    mk({908, 4, 0, 5, 0x4});
    EXPECT_TRUE(pt_in_list(act_tgt_cells_vec(u, 908), {2, 3}));
    mk({909, 4, 0, 5, 0, 0, 3, 0, 0x1});
    EXPECT_TRUE(pt_in_list(act_tgt_cells_vec(u, 909), {2, 3}));
    // An ethereal actor sees past full cover and aims at walls.
    unit_t& e = s.add({0, {2, 0}, {101}});
    explored = true;
    EXPECT_TRUE(pt_in_list(act_tgt_cells_vec(e, 907), {2, 3}));
    EXPECT_TRUE(pt_in_list(act_tgt_cells_vec(e, 907), {2, 2}));
    // "flags" 0x2 ignores walls once the line of fire is there.
    mk({910, 4, 0, 5, 0x2});
    EXPECT_TRUE(pt_in_list(act_tgt_cells_vec(u, 910), {2, 2}));
    EXPECT_FALSE(pt_in_list(act_tgt_cells_vec(u, 910), {2, 3}));
}

// The same rule through the game's own fog, exploration and targeting grid: in the dark the side
// has not seen the wall and may aim at it while the fog is on; by day it has, and may not.
TEST_F(BtlTgt, WallsAimableUnderTheGamesOwnFogWhereTheSideHasNotLooked)
{
    btl_tgt_hooks().tgt_costs = nullptr;
    ASSERT_FALSE(btl_tgt_hooks().fog_on) << "the game's own road";
    ASSERT_FALSE(btl_tgt_hooks().explored) << "the game's own road";
    btl_scope_t s({
        ".....",
        ".....",
        "..#..",
        ".....",
        ".#...",
    });
    unit_t& u = s.add({0, {2, 0}});
    mk({907, 4, 0, 5});
    const struct {
        int32_t lvl, fog;
        bool want;
    } rows[] = {{lit_dark, 1, true}, {lit_bright, 1, false}, {lit_dark, 0, false}};
    for (const auto& r : rows) {
        bf_fog_mode(r.fog);
        btl_light_start(r.lvl);
        btl_u_light_refresh(u);
        const std::vector<pt_t> cells = act_tgt_cells_vec(u, 907);
        EXPECT_EQ(pt_in_list(cells, {2, 2}), r.want) << "light " << r.lvl << " fog " << r.fog;
        EXPECT_TRUE(pt_in_list(cells, {2, 1})) << "light " << r.lvl << " fog " << r.fog;
        btl_light_end();
    }
    bf_fog_mode(1);
}

// The game's own targeting grid: an enemy standing in the line of fire blocks it, so the foe
// behind it has full cover; a foe off that line has none.
TEST_F(BtlTgt, AnEnemyInTheLineOfFireGivesTheFoeBehindFullCover)
{
    btl_tgt_hooks().tgt_costs = nullptr;
    btl_scope_t s({".......", ".......", ".......", "......."});
    unit_t& u = s.add({0, {0, 2}});
    s.add({1, {2, 2}});
    s.add({1, {5, 2}});
    s.add({1, {4, 0}});
    mk({911, 8, 0, 2});
    EXPECT_EQ(act_cover(u, 911, {5, 2}), 4);
    EXPECT_EQ(act_cover(u, 911, {4, 0}), 0);
}

TEST_F(BtlTgt, CoverFromTileFlagsAndWhoIgnoresIt)
{
    btl_scope_t s(k_open);
    tile2_t bush, rubble, fence, fenced_rubble;
    bush.flags = 0x400, rubble.flags = 0x800, fence.flags = 0x1000, fenced_rubble.flags = 0x1C00;
    loc_tile_hook_set([&](int32_t id) -> const tile2_t* {
        return id == 1 ? &bush : id == 2 ? &rubble : id == 3 ? &fence : id == 4 ? &fenced_rubble : nullptr;
    });
    s.map.tiles.at(9, 7) = 1;
    s.map.tiles.at(10, 7) = 2;
    s.map.tiles.at(11, 7) = 3;
    s.map.tiles.at(12, 7) = 4;
    unit_t& u = s.add({0, {7, 7}});
    mk({911, 8, 0, 2});  // ranged weapon attack
    mk({912, 8, 0, 5});  // spell
    EXPECT_EQ(act_cover(u, 912, {8, 7}), 0);
    EXPECT_EQ(act_cover(u, 912, {9, 7}), 1);
    EXPECT_EQ(act_cover(u, 912, {10, 7}), 2);
    EXPECT_EQ(act_cover(u, 912, {11, 7}), 3);
    EXPECT_EQ(act_cover(u, 912, {12, 7}), 3);  // the strongest flag wins
    EXPECT_EQ(act_cover(u, 911, {10, 7}), 2);
    u.pwrs.add(fid::pwr_ignore_conc_50, false);  // power 80: values below 50
    EXPECT_EQ(act_cover(u, 911, {10, 7}), 0);
    EXPECT_EQ(act_cover(u, 912, {10, 7}), 2);  // a spell without a touch keeps its cover
    const act_t& ranged = *pwr_by_id(911).as_act();
    EXPECT_TRUE(ignores_cover(u, ranged, 49));
    EXPECT_FALSE(ignores_cover(u, ranged, 50));
    u.pwrs.add(fid::pwr_ignore_conc, false);  // power 1586: any value
    EXPECT_TRUE(ignores_cover(u, ranged, 50));
    mk({913, 8, 0, 5, 0, 0, 3, 8});  // touch before the effect, at range
    EXPECT_TRUE(ignores_cover(u, *pwr_by_id(913).as_act(), 90));
    mk({914, 1, 0, 5, 0, 0, 3, 8});  // touch in melee
    EXPECT_FALSE(ignores_cover(u, *pwr_by_id(914).as_act(), 2));
    unit_t plain;
    EXPECT_TRUE(ignores_cover(plain, mk({1202, 8}), 3));
    EXPECT_TRUE(ignores_cover(plain, mk({1203, 8}), 3));
    // Walls between: full cover stays 4.
    btl_scope_t w({
        ".....",
        "..#..",
        ".....",
    });
    unit_t& a = w.add({0, {2, 0}});
    EXPECT_EQ(act_cover(a, 911, {2, 2}), 4);
}

TEST_F(BtlTgt, AreaShapesPerKind)
{
    btl_scope_t s(k_open);
    unit_t& u = s.add({0, {7, 7}});
    std::vector<pt_t> out;
    const pt_t up = u.pos;
    // Cone shapes: along an axis 1 + 3 + 5, diagonally 3 x 3.
    std::vector<pt_t> cone;
    act_cone_cells(up, 1, 0, 3, cone);
    EXPECT_EQ(show(offs(cone, up)), "(1,0)(2,0)(2,1)(2,-1)(3,0)(3,1)(3,-1)(3,2)(3,-2)");
    cone.clear();
    act_cone_cells(up, -1, 1, 3, cone);
    EXPECT_EQ(show(offs(cone, up)), "(-1,1)(-1,2)(-1,3)(-2,1)(-2,2)(-2,3)(-3,1)(-3,2)(-3,3)");
    cone.clear();
    act_cone_cells(up, 0, -1, 2, cone);
    EXPECT_EQ(show(offs(cone, up)), "(0,-1)(0,-2)(1,-2)(-1,-2)");
    // A cone of range 3 is cut to the target cells: its far corners lie at distance 4.
    mk({920, 3, -2, 5});
    ASSERT_TRUE(act_area_cells(u, 920, {12, 7}, out));
    EXPECT_EQ(show(offs(out, up)), "(1,0)(2,0)(2,1)(2,-1)(3,0)(3,1)(3,-1)");
    // A melee cone of reach 2 keeps its whole shape; aimed diagonally, 2 x 2.
    mk({921, 2, -2, 1});
    ASSERT_TRUE(act_area_cells(u, 921, {9, 7}, out));
    EXPECT_EQ(out.size(), 4u);
    ASSERT_TRUE(act_area_cells(u, 921, {3, 3}, out));
    EXPECT_EQ(show(offs(out, up)), "(-1,-1)(-1,-2)(-2,-1)(-2,-2)");
    // Aimed at the own cell a cone has no direction.
    EXPECT_FALSE(act_area_cells(u, 921, up, out));
    // Kind 0: the aimed cell; 1: the square around it, clipped at the border.
    mk({922, 8, 0, 5});
    ASSERT_TRUE(act_area_cells(u, 922, {9, 8}, out));
    EXPECT_EQ(show(out), "(9,8)");
    EXPECT_FALSE(act_area_cells(u, 922, {-3, 8}, out));  // off the map
    mk({923, 12, 1, 5});
    ASSERT_TRUE(act_area_cells(u, 923, {0, 0}, out));
    EXPECT_EQ(show(out), "(0,0)(1,0)(0,1)(1,1)");
    // -3: the line from the actor, without its own cell.
    mk({924, 12, -3, 5});
    ASSERT_TRUE(act_area_cells(u, 924, {10, 7}, out));
    EXPECT_EQ(show(out), "(8,7)(9,7)(10,7)");
    // -4: every cell, row by row.
    mk({925, 64, -4, 5});
    ASSERT_TRUE(act_area_cells(u, 925, {1, 1}, out));
    EXPECT_EQ(out.size(), 225u);
    EXPECT_EQ(show({out[0], out[1], out[15]}), "(0,0)(1,0)(0,1)");
    // -1: the target cells less the own cell.
    mk({926, 1, -1, 5});
    ASSERT_TRUE(act_area_cells(u, 926, {1, 1}, out));
    EXPECT_EQ(out.size(), 8u);
    EXPECT_FALSE(pt_in_list(out, up));
    // -5 and -6: the aimed cell and its flanks across the direction.
    mk({927, 4, -5, 5});
    ASSERT_TRUE(act_area_cells(u, 927, {9, 7}, out));
    EXPECT_EQ(show(out), "(9,7)(9,8)");
    mk({928, 4, -6, 5});
    ASSERT_TRUE(act_area_cells(u, 928, {9, 7}, out));
    EXPECT_EQ(show(out), "(9,7)(9,8)(9,6)");
    // A flank outside the target cells is left out: (10, 9) lies at distance 4.
    mk({928, 3, -6, 5});
    ASSERT_TRUE(act_area_cells(u, 928, {10, 8}, out));
    EXPECT_EQ(show(out), "(10,8)(10,7)");
    // Unknown kinds cover nothing.
    for (int32_t k : {-8, -100, -1000000000}) {
        mk({929, 4, k, 5});
        EXPECT_FALSE(act_area_cells(u, 929, {9, 7}, out)) << k;
        EXPECT_TRUE(out.empty());
    }
    // A huge square stays within the map.
    mk({930, 4, 1000000000, 5});
    ASSERT_TRUE(act_area_cells(u, 930, {9, 7}, out));
    EXPECT_EQ(out.size(), 225u);
}

TEST_F(BtlTgt, GroupIsTheTouchingChainInTurnOrder)
{
    btl_scope_t s({
        "..........",
        "..........",
        "..........",
    });
    unit_t& c = s.add({0, {5, 1}});
    unit_t& far = s.add({0, {9, 1}});  // not touching
    unit_t& a = s.add({0, {3, 1}});
    unit_t& foe = s.add({1, {6, 1}});
    unit_t& b = s.add({0, {4, 2}});
    unit_t& d = s.add({0, {2, 0}});
    unit_t& sum = s.add({0, {6, 2}});
    unit_t summoner;
    sum.btl.sum.summoner = &summoner;
    std::vector<unit_t*> g;
    u_group(g, c, 0x4D, 0, 10);
    EXPECT_EQ(g, (std::vector<unit_t*>{&a, &b, &d}));  // turn order; the actor dropped by 0x1
    u_group(g, c, 0x4C, 0, 10);
    EXPECT_EQ(g, (std::vector<unit_t*>{&c, &a, &b, &d}));
    u_group(g, c, 0x4D, 0, 2);
    EXPECT_EQ(g, (std::vector<unit_t*>{&a, &b}));
    u_group(g, c, 0x4D, 0, 0);
    EXPECT_TRUE(g.empty());
    u_group(g, c, 0x4D, 0, -3);
    EXPECT_TRUE(g.empty());
    (void)far;
    (void)foe;
    // Kind -7 with a caster level of 0: the own cell alone.
    mk({931, 8, -7, 5, 0x20000});
    std::vector<pt_t> out;
    ASSERT_TRUE(act_area_cells(c, 931, {1, 1}, out));
    EXPECT_EQ(show(out), "(5,1)");
}

TEST_F(BtlTgt, PossibleTargetsAndMoveOrder)
{
    btl_scope_t s(k_open);
    unit_t& u = s.add({0, {7, 7}});
    unit_t& foe = s.add({1, {9, 7}});
    unit_t& ally = s.add({0, {7, 9}});
    unit_t& far = s.add({1, {14, 14}});
    mk({932, 3, 0, 5});
    EXPECT_EQ(act_possible_tgts(u, 932), std::vector<unit_t*>{&foe});
    EXPECT_TRUE(act_can_target_unit(u, 932, foe));
    EXPECT_TRUE(act_can_target_unit(u, 932, ally));
    EXPECT_FALSE(act_can_target_unit(u, 932, far));
    cond_app_t turned;
    turned.id = 1330;
    u.conds.conds[1330] = turned;
    EXPECT_EQ(act_possible_tgts(u, 932), (std::vector<unit_t*>{&u, &ally}));
    const btl_order_t m = btl_move_order(u, {8, 8}, 0x10);
    EXPECT_EQ(m.id, 1);
    EXPECT_EQ(m.x, 8);
    EXPECT_EQ(m.y, 8);
    EXPECT_EQ(m.flags, 0x10u);
    btl_tgt_hooks().can_shift_to = [](const unit_t&, pt_t c) { return c.x == 8; };
    EXPECT_EQ(btl_move_order(u, {8, 8}, 0).flags, 0x40000u);
}

TEST_F(BtlTgt, CostsAndPaying)
{
    mk({fid::pwr_ord_move, -12, 0, 0, 0, 0, 2});
    mk({fid::pwr_atk_melee, -1, 0, 1, 0, 0, 3});
    mk({fid::pwr_ord_end_turn, 0, 0, 0, 0, 0, 1});
    mk({fid::pwr_ord_swap_wpns, 0, 0, 0, 0, 0, 2});
    mk({fid::pwr_act_open_guard, 1, 0, 0, 0, 0, 3});
    mk({fid::pwr_act_57, 1, 0, 1, 0, 0, 4});
    mk({933, 8, 0, 5, 0, 0, 3});
    unit_t u;
    const auto cost = [&](int32_t id) { return act_cost(u, *pwr_by_id(id).as_act()); };
    u.btl.act_lv = 3;
    EXPECT_EQ(cost(fid::pwr_ord_end_turn), 3);
    EXPECT_EQ(cost(fid::pwr_ord_swap_wpns), 2);
    EXPECT_EQ(cost(fid::pwr_act_open_guard), 3);
    EXPECT_EQ(cost(fid::pwr_act_57), 4);
    u.pwrs.add(fid::pwr_quick_draw, false);
    u.pwrs.add(fid::pwr_quick_guard, false);
    u.pwrs.add(fid::pwr_act_57_slow, false);
    EXPECT_EQ(cost(fid::pwr_ord_swap_wpns), 1);
    EXPECT_EQ(cost(fid::pwr_act_open_guard), 2);
    EXPECT_EQ(cost(fid::pwr_act_57), 3);
    EXPECT_EQ(cost(933), 3);

    const struct {
        const char* what;
        int32_t lv;
        int32_t id;
        uint32_t flags;
        bool ok;
        int32_t lv_after;
    } rows[] = {
        {"attack on a whole turn takes it all", 4, fid::pwr_atk_melee, 0, true, 1},
        {"attack after a move", 3, fid::pwr_atk_melee, 0, true, 1},
        {"spell on a whole turn", 4, 933, 0, true, 2},
        {"standard refused after a standard", 2, 933, 0, false, 2},
        {"end turn with 3 points", 3, fid::pwr_ord_end_turn, 0, true, 1},
        {"move", 4, fid::pwr_ord_move, 0, true, 3},
        {"shift is free", 2, fid::pwr_ord_move, 0x40000, true, 2},
        {"move refused with a free action left", 1, fid::pwr_ord_move, 0, false, 1},
        {"unknown id", 4, 4000, 0, false, 4},
        {"id 0", 4, 0, 0, false, 4},
    };
    for (const auto& r : rows) {
        u.btl.act_lv = r.lv;
        u.btl.turn_flags = 0;
        EXPECT_EQ(u_pay_act(u, r.id, r.flags), r.ok) << r.what;
        EXPECT_EQ(u.btl.act_lv, r.lv_after) << r.what;
    }
    // A second move in a turn spends the points and reports false.
    u.btl.act_lv = 4;
    u.btl.turn_flags = 0;
    EXPECT_TRUE(u_pay_act(u, fid::pwr_ord_move, 0));
    EXPECT_FALSE(u_pay_act(u, fid::pwr_ord_move, 0));
    EXPECT_EQ(u.btl.act_lv, 1);

    EXPECT_EQ(act_pre_atk_kind(mk({934, 1, 0, 5, 0, 0, 3, 8})), 3);
    EXPECT_EQ(act_pre_atk_kind(mk({935, 6, 0, 5, 0, 0, 3, 8})), 4);
    EXPECT_EQ(act_pre_atk_kind(mk({936, 0, 0, 5, 0, 0, 3, 8})), 0);
    EXPECT_EQ(act_pre_atk_kind(mk({937, 6, 0, 5, 0, 0, 3, 3})), 0);
}

TEST_F(BtlTgt, ReachesAndOwnCell)
{
    mk({fid::pwr_atk_melee, -1, 0, 1});
    mk({fid::pwr_atk_ranged, -1, 0, 2});
    mk({fid::pwr_mnv_trip, -1, 0, 6});
    mk({940, -1, 0, 1});
    mk({941, -1, 0, 2});
    unit_t u;
    u.atk_left_383 = 3, u.atk_left_421 = 4, u.atk_left_92 = 5, u.atk_left_mle = 2, u.atk_left_rng = 20;
    const struct {
        int32_t id, want;
    } rows[] = {{fid::pwr_mnv_trip, 5}, {fid::pwr_atk_unarmed_383, 3}, {fid::pwr_atk_unarmed_421, 4},
                {fid::pwr_act_bow_1201, 20}, {940, 2}, {941, 20}, {fid::pwr_atk_melee, 2}, {4000, 0}, {-1, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(act_reach(u, r.id), r.want) << r.id;
    // Without the powers the cached unarmed and trip reaches are 0.
    u_cache_reaches(u);
    EXPECT_EQ(u.atk_left_383, 0);
    EXPECT_EQ(u.atk_left_421, 0);
    EXPECT_EQ(u.atk_left_92, 0);

    const struct {
        int32_t aoe;
        uint32_t flags, flags2;
        bool want;
    } own[] = {{0, 0, 0, false}, {0, 0, 0x10, true}, {-1, 0, 0, true}, {-2, 0, 0, true}, {-5, 0, 0, true},
               {-6, 0, 0, true}, {-6, 0x800000, 0, false}, {-3, 0, 0, false}, {-7, 0, 0, false},
               {2, 0, 0, false}, {-1, 0x800000, 0x10, true}};
    for (const auto& r : own) {
        act_sk_t sk;
        sk.id = 942, sk.aoe = r.aoe, sk.flags = r.flags, sk.flags2 = r.flags2;
        EXPECT_EQ(act_skips_own_cell(mk(sk)), r.want) << r.aoe << " " << r.flags << " " << r.flags2;
    }
}

TEST_F(BtlTgt, MarkersFollowTheScene)
{
    btl_scope_t s(k_open);
    unit_t& u = s.add({0, {7, 7}});
    unit_t& foe = s.add({1, {8, 7}});
    mk({943, 1, 0, 1});
    mk({944, 4, 2, 5});
    btl_tgt_hooks().stat_markers = [](const unit_t&, const btl_order_t& o) {
        return std::vector<stat_marker_t>{{{o.x, o.y}, Str(u"50%")}};
    };
    // Without a battle view nothing is shown.
    btl_marks_for_act(u, 943, 0);
    EXPECT_TRUE(btl_marks.empty());
    EXPECT_EQ(btl_marks_mode, 2);
    btl_tgt_hooks().view_cell = [](pt_t c, pt_t& scr, int32_t& tile) {
        scr = {c.x * 32, c.y * 32}, tile = 32;
        return c.y == 7;
    };
    btl_marks_for_act(u, 943, 0);
    EXPECT_EQ(btl_marks.size(), 3u);  // row 7 of the nine cells
    btl_marks_if_single(u, 944, 0);   // an area: left as it was
    EXPECT_EQ(btl_marks.size(), 3u);
    btl_tgt_hooks().can_use_act = [](const unit_t&, int32_t) { return false; };
    btl_marks_for_act(u, 943, 0);
    EXPECT_TRUE(btl_marks.empty());
    btl_tgt_hooks().can_use_act = nullptr;
    // A preview lists the units under its markers.
    btl_tgt_hooks().stat_preview = [](const unit_t&, const btl_order_t& o, std::vector<stat_marker_t>& m, Str& t) {
        m.push_back({{o.x, o.y}, Str(u"75%")});
        t = u"tip";
    };
    btl_marks_preview(u, {943, 0, 8, 7, 0});
    EXPECT_EQ(btl_marks_mode, 1);
    EXPECT_EQ(btl_mark_units, std::vector<unit_t*>{&foe});
    EXPECT_TRUE(btl_preview_text == u"tip");
    // A trial move comes back whatever the preview did.
    std::vector<std::string> calls;
    btl_tgt_hooks().trial_move = [&](unit_t& m, pt_t c) { calls.push_back("move"); m.pos = c; };
    btl_tgt_hooks().trial_undo = [&](unit_t& m) { calls.push_back("undo"); m.pos = {7, 7}; };
    btl_marks_preview_at(u, {6, 6}, {943, 0, 7, 7, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"move", "undo"}));
    EXPECT_TRUE(btl_mark_units.empty());
    EXPECT_EQ(u.pos, (pt_t{7, 7}));
    // The default markers only while asked for.
    btl_marks_clear();
    btl_marks_default(u);
    EXPECT_EQ(btl_marks_mode, 0);
    btl_marks_clear();
    EXPECT_TRUE(btl_marks.empty());
    EXPECT_TRUE(btl_mark_units.empty());
}

}  // namespace btl_tgt_test
