/*
 * Tests how two battle sides get their start cells on small text maps. The fixture saves the
 * global rules, hooks, message sink and start cells, then pins them so that results repeat. Most
 * tests collect the candidate cells and place units on them, either with deploy_group alone or
 * through btl_deploy for both sides, then check positions against the anchor, the reference cell
 * and the leftover candidates. Candidates, anchor and distance live in the shared deploy_st(), so
 * direct calls need deploy_candidates() before deploy_group().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/debug_out.h"
#include "base/rnd.h"
#include "battle/loop/btl_deploy.h"
#include "battle/loop/btl_state.h"
#include "btl_test_util.h"
#include "rules/rconst.h"
#include "support/deploy_in_order.h"

namespace {

// Squared distance, so limits compare exactly without roots: a spread of 3 is tested as <= 9.
int64_t sqd(pt_t a, pt_t b)
{
    return int64_t(a.x - b.x) * (a.x - b.x) + int64_t(a.y - b.y) * (a.y - b.y);
}

std::vector<std::string> open_rows(int w, int h)
{
    return std::vector<std::string>(size_t(h), std::string(size_t(w), '.'));
}

// Deployment fixture: the Lua constants, the start cells, the hooks, the messages and the
// generator as the test found them.
class DeployTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_min = rc::btl_init_dist_min;
        saved_max = rc::btl_init_dist_max;
        saved_spread = rc::bf_mob_spread;
        saved_cells = btl_start_cells;
        saved_hooks = deploy_hooks();
        deploy_hooks().place_party = deploy_in_list_order;
        // Equal bounds leave the drawn distance one possible value, 12, which the player side test
        // relies on.
        rc::btl_init_dist_min = rc::btl_init_dist_max = 12;
        rc::bf_mob_spread = 3;
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture goes away.
        saved_sink = debug_sink_set([this](std::u16string_view t) { msgs.emplace_back(t); });
        crt_srand(11);
    }
    void TearDown() override
    {
        debug_sink_set(saved_sink);
        rc::btl_init_dist_min = saved_min;
        rc::btl_init_dist_max = saved_max;
        rc::bf_mob_spread = saved_spread;
        btl_start_cells = saved_cells;
        deploy_hooks() = saved_hooks;
        deploy_st() = deploy_state_t{};
        crt_srand(1);
    }
    // Units of a side, owned by the scope and left out of the turn order.
    std::vector<unit_t*> side(btl_scope_t& s, int n, int32_t side_no)
    {
        std::vector<unit_t*> out;
        for (int i = 0; i < n; ++i) {
            // All units start on the same cell (7,7), so distinct positions later can only come
            // from deployment.
            s.units.push_back(make_unit({side_no, {7, 7}}));
            out.push_back(s.units.back().get());
        }
        return out;
    }
    int32_t saved_min = 0, saved_max = 0, saved_spread = 0;
    std::array<pt_t, 2> saved_cells;
    deploy_hooks_t saved_hooks;
    debug_sink_t saved_sink;
    std::vector<std::u16string> msgs;
};

TEST_F(DeployTest, CandidatesAreTheLargestRegionShuffled)
{
    // The walls cut off a 2 x 2 corner of 4 cells from the right part, 4 columns by 3 rows, which
    // makes the expected 12 candidates with x from 3 up.
    btl_scope_t s({
        "..#....",
        "..#....",
        "###....",
    });
    ASSERT_TRUE(deploy_candidates());
    std::vector<pt_t> c = deploy_st().cands;
    ASSERT_EQ(c.size(), 12u);
    for (pt_t p : c)
        EXPECT_GE(p.x, 3) << p.x << "," << p.y;
    // Shuffled: not left in row order for every seed.
    bool any_moved = false;
    // A single shuffle could happen to come out in row order, so up to five seeds are tried and
    // one unsorted result is enough.
    for (uint32_t seed = 1; seed < 6 && !any_moved; ++seed) {
        crt_srand(seed);
        deploy_candidates();
        any_moved = !std::is_sorted(deploy_st().cands.begin(), deploy_st().cands.end(),
                                    [](pt_t a, pt_t b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    }
    EXPECT_TRUE(any_moved);
}

TEST_F(DeployTest, GroupSpreadsAwayFromTheReference)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        crt_srand(seed);
        btl_scope_t s(open_rows(20, 20));
        std::vector<unit_t*> e = side(s, 8, 1);
        ASSERT_TRUE(deploy_candidates());
        const pt_t anchor{10, 10}, ref{2, 3};
        ASSERT_TRUE(deploy_group(e, anchor, ref));
        EXPECT_EQ(e[0]->pos, anchor);
        std::set<std::pair<int, int>> cells;
        // The first unit holds the anchor and has no earlier member to be measured against.
        for (size_t i = 0; i < e.size(); ++i) {
            cells.insert({e[i]->pos.x, e[i]->pos.y});
            if (i == 0)
                continue;
            // Each member stands within the spread of an earlier one that is no farther from ref.
            const bool has_parent = std::any_of(e.begin(), e.begin() + long(i), [&](const unit_t* m) {
                return sqd(e[i]->pos, m->pos) <= 9 && sqd(e[i]->pos, ref) >= sqd(m->pos, ref);
            });
            EXPECT_TRUE(has_parent) << "seed " << seed << " member " << i;
            EXPECT_GE(sqd(e[i]->pos, ref), sqd(anchor, ref)) << "seed " << seed;
        }
        // The set drops duplicates, so equal sizes mean that no two units share a cell.
        EXPECT_EQ(cells.size(), e.size());
        for (const unit_t* u : e)
            EXPECT_EQ(std::count(deploy_st().cands.begin(), deploy_st().cands.end(), u->pos), 0);
    }
}

TEST_F(DeployTest, RunningOutLeavesTheRestUnplaced)
{
    // Four open cells for six units: (2,0), (1,1), (2,1) and (3,1).
    btl_scope_t s({
        "##.##",
        "#...#",
        "#####",
    });
    std::vector<unit_t*> e = side(s, 6, 1);
    for (unit_t* u : e)
        u->pos = {-1, -1};
    ASSERT_TRUE(deploy_candidates());
    // The reference (-1,-1) sets no distance limit: all four cells get filled although (1,1) is
    // nearer to it than the anchor (2,1) is.
    EXPECT_FALSE(deploy_group(e, {2, 1}, {-1, -1}));
    int placed = 0;
    for (const unit_t* u : e) {
        if (u->pos.x >= 0)
            ++placed;
        else
            EXPECT_EQ(u->pos, (pt_t{-1, -1}));
    }
    EXPECT_EQ(placed, 4);
    EXPECT_TRUE(deploy_st().cands.empty());
}

TEST_F(DeployTest, PlayerSideAroundTheDeploymentDistance)
{
    btl_scope_t s(open_rows(30, 30));
    std::vector<unit_t*> e = side(s, 3, 1);
    std::vector<unit_t*> p = side(s, 4, 0);
    // The first cell is the player side's reference, here none; the second is the enemy anchor.
    btl_start_cells = {pt_t{-1, -1}, pt_t{3, 3}};
    ASSERT_TRUE(btl_deploy(p, e));
    EXPECT_EQ(deploy_st().anchor, (pt_t{3, 3}));
    EXPECT_EQ(e[0]->pos, (pt_t{3, 3}));
    EXPECT_EQ(deploy_st().dist, 12);
    for (const unit_t* u : p) {
        // The root is truncated, so squared distances from 144 to 168 all count as 12.
        const int d = int(std::sqrt(double(sqd(u->pos, {3, 3}))));
        EXPECT_EQ(d, 12) << u->pos.x << "," << u->pos.y;
    }
    // The remaining candidates stay sorted by closeness to the distance.
    const auto& c = deploy_st().cands;
    EXPECT_TRUE(std::is_sorted(c.begin(), c.end(), deploy_closer));
    EXPECT_TRUE(msgs.empty());
}

TEST_F(DeployTest, ReferenceCellTakenFirstAndOrderKeptOnTies)
{
    btl_scope_t s(open_rows(10, 10));
    // deploy_closer reads the anchor and distance from the shared state, so they are set by hand
    // before it is called directly.
    deploy_st().anchor = {0, 0};
    deploy_st().dist = 5;
    EXPECT_TRUE(deploy_closer({5, 0}, {6, 0}));
    EXPECT_FALSE(deploy_closer({6, 0}, {5, 0}));
    // A tie must give false, as a sort needs a strict order.
    EXPECT_FALSE(deploy_closer({3, 4}, {5, 0}));  // both 5
    EXPECT_TRUE(deploy_closer({4, 4}, {7, 0}));   // 5 against 7: truncated root of 32 is 5
    std::vector<unit_t*> e = side(s, 1, 1);
    std::vector<unit_t*> p = side(s, 2, 0);
    btl_start_cells = {pt_t{9, 9}, pt_t{0, 0}};
    ASSERT_TRUE(btl_deploy(p, e));
    // From the anchor (0,0), cells (8,9) and (9,8) also truncate to 12, so distance alone would
    // not single out (9,9).
    EXPECT_EQ(p[0]->pos, (pt_t{9, 9}));
}

TEST_F(DeployTest, AnchorInAWallMovesToTheNearestCandidate)
{
    btl_scope_t s({
        "......",
        "......",
        "..##..",
        "..##..",
    });
    std::vector<unit_t*> e = side(s, 2, 1);
    std::vector<unit_t*> p = side(s, 1, 0);
    // The anchor (2,3) is a wall cell. Its open neighbour (1,3) is one step away and every other
    // open cell is farther, so the expected result does not depend on the shuffle.
    btl_start_cells = {pt_t{-1, -1}, pt_t{2, 3}};
    ASSERT_TRUE(btl_deploy(p, e));
    EXPECT_EQ(e[0]->pos, (pt_t{1, 3}));
    for (const unit_t* u : e)
        EXPECT_NE(s.map.pass_at(u->pos.x, u->pos.y), 6);
}

TEST_F(DeployTest, BadInputGivesAMessage)
{
    {
        btl_scope_t s({"###", "###"});
        std::vector<unit_t*> e = side(s, 1, 1);
        std::vector<unit_t*> p = side(s, 1, 0);
        EXPECT_FALSE(btl_deploy(p, e));
        // With no open cell the units are moved off their initial (7,7) to (-1,-1), which marks
        // them as unplaced.
        EXPECT_EQ(e[0]->pos, (pt_t{-1, -1}));
        EXPECT_EQ(p[0]->pos, (pt_t{-1, -1}));
        EXPECT_FALSE(msgs.empty());
    }
    msgs.clear();
    {
        btl_scope_t s(open_rows(8, 8));
        std::vector<unit_t*> p = side(s, 2, 0);
        // An empty enemy list is reported but does not make the deployment fail.
        EXPECT_TRUE(btl_deploy(p, {}));
        EXPECT_FALSE(msgs.empty());
        msgs.clear();
        btl_deploy({}, {});
        EXPECT_FALSE(msgs.empty());
    }
    msgs.clear();
    // With the bounds reversed, draws must still fall within 4 to 9 and a message must appear.
    rc::btl_init_dist_min = 9;
    rc::btl_init_dist_max = 4;
    for (int i = 0; i < 20; ++i) {
        const int32_t d = deploy_dist();
        EXPECT_GE(d, 4);
        EXPECT_LE(d, 9);
    }
    EXPECT_FALSE(msgs.empty());
    msgs.clear();
    // A spread of zero or less is reported, and the group still forms with each later member
    // within 3 cells of an earlier one.
    for (int32_t spread : {0, -2}) {
        rc::bf_mob_spread = spread;
        btl_scope_t s(open_rows(10, 10));
        std::vector<unit_t*> e = side(s, 4, 1);
        ASSERT_TRUE(deploy_candidates());
        EXPECT_TRUE(deploy_group(e, {5, 5}, {-1, -1}));
        for (size_t i = 1; i < e.size(); ++i)
            EXPECT_TRUE(std::any_of(e.begin(), e.begin() + long(i),
                                    [&](const unit_t* m) { return sqd(e[i]->pos, m->pos) <= 9; }));
        EXPECT_FALSE(msgs.empty());
        msgs.clear();
    }
}

}  // namespace
