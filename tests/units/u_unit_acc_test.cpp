// Tests of the unit accessors that read stored values: size, ability modifiers, defences and
// the action budget of a turn.
#include <gtest/gtest.h>

#include <climits>

#include "base/lua_test_util.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "units/record/u_unit.h"

namespace {

TEST(UnitAccTest, AbilityModifierFallsBackToStrength)
{
    unit_t u;
    for (int32_t i = 0; i < 6; ++i)
        u.drv[static_cast<size_t>(23 + i)] = 10 + i;
    u.drv[22] = -7;
    u.drv[29] = -8;
    const struct {
        int32_t i, want;
    } cases[] = {{0, 10}, {3, 13}, {5, 15}, {6, 10}, {-1, 10}, {INT32_MIN, 10}, {INT32_MAX, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(u.abi_mod(c.i), c.want) << "index " << c.i;
}

TEST(UnitAccTest, DefenceByIndex)
{
    unit_t u;
    for (int32_t i = 0; i < 10; ++i)
        u.drv[static_cast<size_t>(42 + i)] = 100 + i;
    u.drv[41] = -1;
    u.drv[52] = -2;
    const struct {
        int32_t i, want;
    } cases[] = {
        {0, 100}, {1, 101}, {9, 109},
        // Past the ten defences: nothing else of the block is read.
        {10, 0}, {89, 0}, {INT32_MAX, 0},
        // A negative index is a fixed value given by the caller.
        {-3, 3}, {-1, 1}, {INT32_MIN, INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u.def(c.i), c.want) << "index " << c.i;
}

TEST(UnitAccTest, SpendActionByKindBudgetAndOnce)
{
    const struct {
        int32_t kind, lv;
        bool once;
        int32_t flags_before;  // turn_flags before the call
        bool want;
        int32_t lv_after, flags_after;
    } cases[] = {
        // Move.
        {2, 4, false, 0, true, 3, 0}, {2, 3, false, 0, true, 1, 0}, {2, 2, false, 0, true, 1, 0},
        {2, 1, false, 0, false, 1, 0},
        // Standard.
        {3, 4, false, 0, true, 2, 0}, {3, 3, false, 0, true, 1, 0}, {3, 2, false, 0, false, 2, 0},
        {3, 1, false, 0, false, 1, 0},
        // Full turn.
        {4, 4, false, 0, true, 1, 0}, {4, 3, false, 0, false, 3, 0}, {4, 2, false, 0, false, 2, 0},
        {4, 1, false, 0, false, 1, 0},
        // Any other kind spends nothing and succeeds.
        {5, 4, false, 0, true, 4, 0}, {5, 1, false, 0, true, 1, 0}, {0, 2, false, 0, true, 2, 0},
        {-1, 3, false, 0, true, 3, 0},
        // Once per turn: the first marks bit 0, a second is refused after the budget step.
        {2, 4, true, 0, true, 3, 1}, {2, 4, true, 1, false, 3, 1}, {5, 1, true, 0x2, true, 1, 0x3},
        {5, 1, true, 0x3, false, 1, 0x3}, {4, 4, true, 0x5, false, 1, 0x5},
        // A failed step leaves the mark alone.
        {4, 3, true, 0, false, 3, 0}, {3, 1, true, 0, false, 1, 0},
        // Without once the mark is neither read nor set.
        {3, 4, false, 1, true, 2, 1},
    };
    for (const auto& c : cases) {
        unit_t u;
        u.btl.act_lv = c.lv;
        u.btl.turn_flags = c.flags_before;
        EXPECT_EQ(u.spend_act(c.kind, c.once), c.want)
            << "kind " << c.kind << " act_lv " << c.lv << " once " << c.once << " flags " << c.flags_before;
        EXPECT_EQ(u.btl.act_lv, c.lv_after) << "kind " << c.kind << " act_lv " << c.lv;
        EXPECT_EQ(u.btl.turn_flags, c.flags_after) << "kind " << c.kind << " act_lv " << c.lv;
    }
}

// Size test: a race of size 5 and three monsters of sizes 7, 0 and -1; the tables are emptied after.
class UnitSizeTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        mons_reset();
        races_reset();
        ASSERT_TRUE(run("races = { [4] = { k = 'r', sz = 5 } }\n"
                        "_mon_ids = { 1, 2, 3 }\n"
                        "mons = { [1] = { k = 'a', sz = 7 }, [2] = { k = 'b', sz = 0 }, [3] = { k = 'c', sz = -1 } }\n"));
        load_races();
        mons_init();
    }
    void TearDown() override
    {
        mons_reset();
        races_reset();
        LuaTest::TearDown();
    }
};

TEST_F(UnitSizeTest, DerivedThenMonsterThenRace)
{
    ASSERT_EQ(race_by_id(4).sz, 5);
    ASSERT_EQ(mon_by_id(1).sz, 7);
    const struct {
        int32_t drv0, mon, race, want;
    } cases[] = {
        {3, 1, 4, 3},   // calculated size wins
        {0, 1, 4, 7},   // before the first calculation: the monster's
        {0, 2, 4, 5},   // a monster of size 0 falls back to the race
        {0, 3, 4, 5},   // so does a negative one
        {0, 0, 4, 5},   // a character: the race
        {0, -5, 4, 5},  // a negative monster id is no monster
        {0, 0, 99, 0},  // an unknown race gives the blank record's size
        {-2, 1, 4, -2}, // any non-zero derived value counts
    };
    for (const auto& c : cases) {
        unit_t u;
        u.drv[0] = c.drv0;
        u.mon = c.mon;
        u.race = c.race;
        EXPECT_EQ(u.size(), c.want) << "drv0 " << c.drv0 << " mon " << c.mon << " race " << c.race;
    }
}

}  // namespace
