/*
 * Checks that after one battle_bind call the function slots used by unit, party, condition and map
 * code give the battle's answers. The BattleBindTest cases mostly ask through a slot or a
 * unit-side function, so a slot wired to the wrong rule shows up as a wrong value. Where an answer
 * depends on a field, btl_scope_t builds a small battle from a text map. A test that needs its own
 * callback assigns it after SetUp, since binding first would be the wrong way round. The BtlMove
 * cases call the free-cell search directly and need a map but no binding.
 */
#include <gtest/gtest.h>

#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "battle/loop/battle_bind.h"
#include "app/hooks.h"
#include "battle/loop/btl_deploy.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/orders/btl_summons.h"
#include "battle/orders/btl_follow.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_query.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/field/btl_move.h"
#include "battle/resolve/btl_resolution.h"
#include "units/combat/u_atks.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "items/ie.h"
#include "rules/cond.h"
#include "btl_test_util.h"
#include "support/hook_census_gen.h"
#include "maps/loc_gen.h"
#include "units/party/u_pty_rolls.h"
#include "units/combat/u_act_props.h"
#include "units/combat/u_conds.h"
#include "units/stats/u_calc_atk.h"
#include "units/stats/u_stat_calc.h"
#include "units/u_hooks.h"

namespace {

// Every hook battle_bind fills is put back as the test found it.
class BattleBindTest : public ::testing::Test {
protected:
    void SetUp() override { battle_bind(); }
    // As a member it is constructed before SetUp runs, so it exists before battle_bind changes a
    // slot, and it is destroyed after the test body.
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_F(BattleBindTest, RollAndReachHooksAnswerFromTheBattleRules)
{
    // A d20 plus 4 stays below 15 on faces 1 to 10, so the save fails on 10 of 20 faces, 50
    // percent.
    EXPECT_EQ(act_props_hooks().chance_pct(4, 15, 4), 50);  // the target rolls its save
    // 5 + 20 = 25 still misses 26, which leaves the face 20 alone: 1 of 20, 5 percent.
    EXPECT_EQ(act_props_hooks().chance_pct(1, 5, 26), 5);   // a 20 always hits
    unit_t u;
    u.atk_left_mle = 2;
    u.atk_left_rng = 12;
    u.atk_left_92 = 3;
    // The three counters hold different values, so reading the wrong one for an id cannot pass: 92
    // has its own counter, 1201 takes the ranged one.
    EXPECT_EQ(act_props_hooks().wpn_rng(u, 92), 3);
    EXPECT_EQ(act_props_hooks().wpn_rng(u, 1201), 12);
    EXPECT_FALSE(unit_hooks().pct_roll(u, 0, Str(), Str(), Str()));  // no chance: no roll
    EXPECT_TRUE(unit_hooks().pct_roll(u, 100, Str(), Str(), Str()));
    crt_srand(1);
    ASSERT_TRUE(u_calc_hooks().upd_atk_left);
    ASSERT_TRUE(pty_roll_hooks().aid_roll);
    ASSERT_TRUE(pty_roll_hooks().skl_roll_main);
}

// A trap's attack and save lines read as the battle's rolls do, and name the unit as the battle log does.
TEST_F(BattleBindTest, TrapRollsAndNamesAreTheBattles)
{
    Str out;
    crt_srand(7);
    pty_atk_roll(5, 16, out);
    // Only the tail with bonus and target is compared, because the text before it depends on the
    // die.
    EXPECT_NE(u8(out).find(" + 5 vs 16)"), std::string::npos) << u8(out);
    out = Str();
    pty_d20_save(2, 12, out);
    EXPECT_NE(u8(out).find(" + 2 vs 12)"), std::string::npos) << u8(out);
    unit_t u;
    u.name = Str(u"Ana");
    u.btl.bflags = 1;  // seen
    u.btl.side = 2;
    // Replaces the slot after binding, so the expected name depends on this simple wrapper and
    // side 2 gives c=2.
    unit_hooks().side_colour_wrap = [](int32_t side, const Str& n) { return str_fmt(u"<c=%d>%s</c>", side, n); };
    EXPECT_EQ(u8(pty_btl_u_name(u)), "<c=2>Ana</c>");
    crt_srand(1);
}

TEST_F(BattleBindTest, UnitHooksAnswerFromTheBattle)
{
    // Must come before the scope below exists: with no battle the answer is false, not "no result
    // yet".
    EXPECT_FALSE(u_calc_hooks().btl_no_result());  // no battle
    btl_scope_t s({
        ".....",
        ".....",
        ".....",
    });
    unit_t& a = s.add({0, {1, 1}});
    unit_t& b = s.add({0, {2, 2}});
    s.add({1, {2, 1}});
    s.add({0, {3, 1}, {101}});
    EXPECT_TRUE(u_calc_hooks().btl_no_result());
    btl_set_result(2);
    EXPECT_FALSE(u_calc_hooks().btl_no_result());
    btl_set_result(0);
    EXPECT_EQ(u_calc_hooks().btl_units_find(a, 0x40, 1000000000), 2);  // not a itself, not the ethereal one
    // 0x45 is 0x40 plus the bits 0x01 and 0x04, which narrow the two units found above to one.
    EXPECT_EQ(u_calc_hooks().btl_units_find(a, 0x45, 1000000000), 1);
    // This list is unfiltered: it holds a itself and the ethereal unit too.
    EXPECT_EQ(u_cond_hooks().btl_units().size(), 4u);
    EXPECT_EQ(u_cond_rnd_hooks().units_within(a, 2).size(), 2u);  // not itself, not the ethereal one
    EXPECT_EQ(u_cond_rnd_hooks().cell_dist(a, b), 1);
    // The unit's own presence does not make its cell taken; a second unit of its plane there does,
    // as the next step shows.
    EXPECT_TRUE(u_cond_hooks().btl_cell_free(a));
    b.pos = a.pos;
    EXPECT_FALSE(u_cond_hooks().btl_cell_free(a));
    pt_t to{};
    ASSERT_TRUE(u_cond_hooks().btl_free_cell_near(a, to));
    EXPECT_EQ(to, (pt_t{0, 0}));
    btl_start_cells = {pt_t{1, 2}, pt_t{3, 4}};
    std::array<pt_t, 2>* cells = loc_gen_hooks().btl_start_cells();
    // Compares addresses: the map generator gets the battle's own array, so what it writes there
    // reaches the battle.
    ASSERT_EQ(cells, &btl_start_cells);
    // The array is global, so the cells set above are overwritten to keep them out of later tests.
    btl_start_cells = {pt_t{-1, -1}, pt_t{-1, -1}};
}

TEST_F(BattleBindTest, SqueezedUnitIsPlacedAndEtherealEntryRefreshes)
{
    btl_scope_t s({"....", "...."});
    unit_t& a = s.add({0, {0, 0}});
    s.add({1, {2, 0}});
    int32_t refreshed = 0;
    btl_move_hooks().light_refresh = [&](unit_t&) { ++refreshed; };
    u_cond_hooks().btl_move_unit(a, {2, 0});
    EXPECT_EQ(a.pos, (pt_t{0, 0})) << "a unit of its plane stands there";
    u_cond_hooks().btl_move_unit(a, {3, 1});
    EXPECT_EQ(a.pos, (pt_t{3, 1}));
    u_cond_hooks().btl_ethereal_enter(a);
    EXPECT_EQ(a.pos, (pt_t{3, 1}));
    // The counter runs over the refused move, the real move and the ethereal entry together.
    EXPECT_EQ(refreshed, 2);
}

// A returned missile's slot reaches the attack lists only while its scope lasts.
TEST_F(BattleBindTest, ForcedAttackSlotFollowsItsScope)
{
    EXPECT_EQ(atk_hooks().btl_forced_atk_slot(), -1);
    {
        const forced_slot_scope_t outer(3);
        {
            const forced_slot_scope_t inner(5);
            EXPECT_EQ(atk_hooks().btl_forced_atk_slot(), 5);
        }
        // Leaving the inner scope brings back the outer slot 3, not -1, so scopes may nest.
        EXPECT_EQ(atk_hooks().btl_forced_atk_slot(), 3);
    }
    EXPECT_EQ(atk_hooks().btl_forced_atk_slot(), -1);
}

TEST_F(BattleBindTest, ManeuverDefenceAndPreviewHooksAnswer)
{
    unit_t stonekin;
    stonekin.race = 50;
    EXPECT_EQ(u_mnv_def_bns(99, stonekin), 4);
    EXPECT_EQ(u_mnv_def_bns(95, stonekin), 0);
    cond_app_t trip;
    trip.id = 55;
    EXPECT_EQ(u_prone_resist(stonekin, trip), 0) << "no source";
    btl_scope_t s({"....", "...."});
    unit_t& a = s.add({0, {0, 0}});
    std::vector<stat_marker_t> marks;
    Str text;
    stat_preview(a, btl_order_t{2, 0, 3, 1, 0}, marks, text);
    EXPECT_TRUE(marks.empty()) << "nobody to foresee";
    // Text is still produced for an order that foresees no unit, so empty marks do not mean an
    // empty preview.
    EXPECT_FALSE(text.empty());
    std::vector<stat_marker_t> only;
    stat_markers(a, btl_order_t{2, 0, 3, 1, 0}, only);
    EXPECT_TRUE(only.empty());
}

TEST(BtlMove, FreeCellNearWalksTheCompassRings)
{
    btl_scope_t s({
        ".......",
        ".......",
        "..www..",
        "..w.w..",
        "..www..",
        ".......",
    });
    EXPECT_EQ(bf_free_cell_near({0, 0}), (pt_t{0, 0}));
    s.add({0, {3, 3}});
    // Ring 1 is blocked; of ring 2 only the compass cells count: upper left first.
    EXPECT_EQ(bf_free_cell_near({3, 3}), (pt_t{1, 1}));
    s.add({1, {1, 1}});
    EXPECT_EQ(bf_free_cell_near({3, 3}), (pt_t{3, 1}));
    s.add({1, {3, 1}, {101}});  // either plane occupies
    s.add({1, {5, 1}});
    // With (1,1), (3,1) and (5,1) taken, the search goes on to the left cell of ring 2. Free cells
    // between the compass points, such as (2,1), are passed over.
    EXPECT_EQ(bf_free_cell_near({3, 3}), (pt_t{1, 3}));
    // Standing: an ethereal unit ignores walls and normal units; a normal one needs both free.
    EXPECT_TRUE(pt_standable({3, 2}, false));
    // The flag is true for a normal unit and false for an ethereal one; (3,2) is a wall.
    EXPECT_FALSE(pt_standable({3, 2}, true));
    EXPECT_FALSE(pt_standable({3, 1}, false));
    EXPECT_TRUE(pt_standable({1, 1}, false));
    EXPECT_FALSE(pt_standable({1, 1}, true));
    // The map is 7 by 6, so this cell lies off the field.
    EXPECT_FALSE(pt_standable({9, 9}, true));
}

TEST(BtlMove, NoCellLeftGivesNone)
{
    btl_scope_t s({"w.w"});
    s.add({0, {1, 0}});
    // The unit fills the one open cell, and (-1, -1) is the answer for no cell found.
    EXPECT_EQ(bf_free_cell_near({1, 0}), (pt_t{-1, -1}));
}

// The summon record answers the calculator, and a unit's companions are its summons by 1051 and
// 1420 only.
TEST_F(BattleBindTest, SummonRecordAndCompanions)
{
    btl_scope_t s({"...."});
    unit_t& owner = s.add({0, {0, 0}});
    for (int32_t pwr : {1051, 720, 1420}) {
        auto u = std::make_unique<unit_t>();
        u->btl.sum.summoner = &owner;
        u->btl.sum.pwr = pwr;
        // Only 720 gets a flag, so the sum_flags check below cannot pass on another summon's
        // record.
        u->btl.sum.flags = pwr == 720 ? 1u : 0u;
        btl_st().summons.push_back(std::move(u));
    }
    // The pointers are borrowed: the summons list in the battle state owns the units. Companions
    // come back in list order, with 720 left out.
    const std::vector<unit_t*> cmps = u_summons_of(owner, 2);
    ASSERT_EQ(cmps.size(), 2u);
    EXPECT_EQ(cmps[0]->btl.sum.pwr, 1051);
    EXPECT_EQ(cmps[1]->btl.sum.pwr, 1420);
    EXPECT_EQ(u_calc_hooks().sum_pwr(*btl_st().summons[1]), 720);
    EXPECT_EQ(u_calc2_hooks().sum_flags(*btl_st().summons[1]), 1);
    // A unit that was not summoned answers 0.
    EXPECT_EQ(u_calc_hooks().sum_pwr(owner), 0);
}

}  // namespace
