// Tests of the level-cost curves: the telling values in and out of the arena, the band steps, and
// levels so large that the products leave the int32 range.
#include "rules/lv_cost.h"

#include <gtest/gtest.h>

#include <climits>

#include "menus/save_tree.h"

namespace {

// Game mode scope: sets the mode and puts the old one back.
class mode_scope_t {
public:
    explicit mode_scope_t(game_mode_t mode) : old_(game_mode) { game_mode = mode; }
    ~mode_scope_t() { game_mode = old_; }
    mode_scope_t(const mode_scope_t&) = delete;
    mode_scope_t& operator=(const mode_scope_t&) = delete;

private:
    game_mode_t old_;
};

// One row of the curve table: a level and the four costs.
struct cost_row_t {
    int32_t lv, cost, cost_arena, cost2, cost2_arena;
};

const cost_row_t cost_rows[] = {
    {0, 20, 200, 0, 400},       {1, 32, 320, 160, 640},       {4, 68, 680, 1360, 1360},
    {5, 80, 800, 2000, 1600},   {6, 100, 1000, 3000, 2000},   {10, 180, 1800, 9000, 3600},
    {20, 500, 5000, 50000, 10000},
};

TEST(LvCostTest, TellingValuesOutsideAndInsideTheArena)
{
    for (const cost_row_t& r : cost_rows) {
        {
            mode_scope_t m(gm_adv);
            EXPECT_EQ(level_cost(r.lv), r.cost) << "level " << r.lv;
            EXPECT_EQ(level_cost2(r.lv), r.cost2) << "level " << r.lv;
        }
        mode_scope_t m(gm_arena);
        EXPECT_EQ(level_cost(r.lv), r.cost_arena) << "arena level " << r.lv;
        EXPECT_EQ(level_cost2(r.lv), r.cost2_arena) << "arena level " << r.lv;
    }
}

TEST(LvCostTest, BandsAreSquaresWithEvenStepsBetween)
{
    // Every fifth level starts the square k x (L/5 + 1)^2; the steps between are a fifth of the
    // distance to the next square, truncated.
    EXPECT_EQ(band_cost(5, 20), 80);
    EXPECT_EQ(band_cost(5, 20) - band_cost(4, 20), band_cost(4, 20) - band_cost(3, 20));
    EXPECT_EQ(band_cost(10, 20), 180);
    EXPECT_EQ(band_cost(1, 7), 7 + (28 - 7) / 5);
    EXPECT_EQ(band_cost(3, 10), 10 + 3 * 6);
    EXPECT_EQ(band_cost(0, 0), 0);
}

TEST(LvCostTest, NegativeLevelsTruncateTowardsZero)
{
    // -1 / 5 is 0 with remainder -1: one step back from the first square.
    EXPECT_EQ(band_cost(-1, 20), 8);
    // -5 / 5 is -1: the square of 0.
    EXPECT_EQ(band_cost(-5, 20), 0);
    EXPECT_EQ(band_cost(-6, 20), 0 - (20 - 0) / 5);
}

TEST(LvCostTest, HugeLevelsSaturateInsteadOfWrapping)
{
    mode_scope_t m(gm_adv);
    // L x B(L, 100) leaves the int32 range from level 810 on.
    EXPECT_EQ(level_cost2(809), 809 * band_cost(809, 100));
    EXPECT_EQ(level_cost2(810), INT32_MAX);
    EXPECT_EQ(level_cost2(2000), INT32_MAX);
    EXPECT_EQ(level_cost(INT32_MAX), INT32_MAX);
    EXPECT_EQ(band_cost(INT32_MAX, INT32_MAX), INT32_MAX);
    EXPECT_EQ(level_cost_pct(INT32_MAX, 50), INT32_MAX / 2);
    EXPECT_EQ(level_cost_pct(INT32_MAX, 300), INT32_MAX);
    EXPECT_EQ(level_cost_pct(2000, 100), 2000);
    EXPECT_EQ(level_cost_pct(2001, 50), 1000);
    mode_scope_t a(gm_arena);
    EXPECT_EQ(level_cost2(INT32_MAX), INT32_MAX);
}

}  // namespace
