// Combat maneuvers: the feat bonuses and provoking by maneuver, the stonekin defence, the trip
// resistance, and the three moves on small maps (a push, a pull, a pass with its knock-down).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/field/btl_move.h"
#include "battle/resolve/btl_roll.h"
#include "btl_test_util.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "support/hook_census_gen.h"
#include "units/record/u_unit.h"

namespace maneuvers_test {

// Tests the maneuver rules in two layers: the pure queries for bonuses, provoking and prone
// resistance are compared with tables on loose units, while the moves run in a small battle and
// are judged by the positions, conditions and log they leave. Each table row builds its own units,
// so no row inherits feats, cells or conditions from the one before. Power table, condition table
// and log are shared by the whole program, so the fixture clears them before and after every test.
// This script supplies the two things the tests need from Lua: condition 55 and the word that the
// log check looks for.
const char* const rules_lua =
    "conds_data = { [55] = { k = 'prone', n = 'Prone', dur = 'perm' } }\n"
    "blocked = 'Blocked'\n";

// Give: the unit knows the power.
void give(unit_t& u, int32_t id)
{
    // Puts a default entry in the map, replacing one already held under that id.
    u.pwrs.ents[id] = std::make_unique<pwr_ent_t>();
}

class BtlMnvTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        pwrs_free();
        ASSERT_TRUE(run(rules_lua));
        conds_reset();
        // Has to follow the script, which defines the conds_data table.
        load_conds();
        // Has to come after pwrs_free. The 3 shows up in the row with 97, 98 and 1591: attack 2 +
        // 2 + 3 = 7, defence 2 + 3 = 5.
        pwr_new(1591, false)->v = 3;
        log_reset();
    }
    void TearDown() override
    {
        log_reset();
        conds_reset();
        pwrs_free();
        LuaTest::TearDown();
    }

private:
    // As a member it is destroyed after TearDown has run, so the hooks go back last.
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_F(BtlMnvTest, BonusAndProvokeRows)
{
    struct row_t {
        const char* what;
        int32_t mnv;
        std::vector<int32_t> pwrs;
        int32_t wpn;   // main-hand template (31 is a trip weapon, 1 a plain one)
        int32_t race;
        int32_t atk, def;
        bool provokes, improved, greater;
    };
    // Bonuses add up: 92 with both feats and weapon 31 expects attack 2 + 2 + 2 = 6, and 102 with
    // 103 on race 50 expects defence 2 + 4 = 6. For real maneuvers provoking is the opposite of
    // improved; for id 2 both are false, whatever feats, weapon or race the unit has.
    const row_t rows[] = {
        {"92 bare", 92, {}, 0, 0, 0, 0, true, false, false},
        {"92 improved", 92, {93}, 0, 0, 2, 2, false, true, false},
        {"92 trip weapon and greater", 92, {94}, 31, 0, 4, 0, false, true, true},
        {"92 all three", 92, {93, 94}, 31, 0, 6, 2, false, true, true},
        {"95 bare", 95, {96}, 0, 0, 0, 0, true, false, false},
        {"95 97, 98 and 1591", 95, {97, 98, 1591}, 0, 0, 7, 5, false, true, false},
        {"95 stonekin", 95, {}, 0, 50, 0, 0, true, false, false},
        {"99 both feats", 99, {100, 101}, 0, 0, 4, 2, false, true, true},
        {"99 power 2466 only", 99, {2466}, 0, 0, 0, 0, false, true, false},
        {"99 stonekin", 99, {}, 0, 50, 0, 4, true, false, false},
        {"102 improved stonekin", 102, {103}, 0, 50, 2, 6, false, true, false},
        {"102 greater only", 102, {104}, 0, 0, 2, 0, true, false, true},
        {"105 both feats, nobody felled", 105, {106, 107}, 0, 0, 4, 2, false, true, false},
        {"105 stonekin", 105, {}, 0, 50, 0, 0, true, false, false},
        {"2466 helps no other maneuver", 92, {2466}, 0, 0, 0, 0, true, false, false},
        {"not a maneuver", 2, {93, 100}, 31, 50, 0, 0, false, false, false},
    };
    debug_capture_t quiet;  // the built-in templates read their texts from a table this script lacks
    for (const row_t& r : rows) {
        unit_t u;
        u.race = r.race;
        for (int32_t p : r.pwrs)
            give(u, p);
        // Template 0 means no weapon is put in the main hand.
        if (r.wpn != 0)
            u.eqpts.itm_at(0) = itm2_t(r.wpn, 1);
        EXPECT_EQ(u_mnv_atk_bns(u, r.mnv), r.atk) << r.what;
        EXPECT_EQ(u_mnv_def_bns(r.mnv, u), r.def) << r.what;
        EXPECT_EQ(u_mnv_provokes(u, r.mnv), r.provokes) << r.what;
        EXPECT_EQ(u_mnv_improved(u, r.mnv), r.improved) << r.what;
        // The false says that nobody was knocked down, which is why 105 with feat 107 expects no
        // greater effect here, while 92, 99 and 102 do not depend on it.
        EXPECT_EQ(u_mnv_greater(r.mnv, u, false), r.greater) << r.what;
    }
    for (int32_t id : {92, 95, 99, 102, 105})
        EXPECT_TRUE(is_mnv(id)) << id;
    // Mostly feat ids that lie next to the maneuver ids, so a test by number range would fail
    // here.
    for (int32_t id : {2, 93, 96, 97, 100, 106})
        EXPECT_FALSE(is_mnv(id)) << id;
}

TEST_F(BtlMnvTest, StonekinResistsOnlyTemplate18Trips)
{
    debug_capture_t quiet;
    unit_t biter, clubber, stonekin, human;
    biter.eqpts.itm_at(0) = itm2_t(18, 1);
    clubber.eqpts.itm_at(0) = itm2_t(31, 1);
    stonekin.race = 50;
    human.race = 10;
    const auto app = [](int32_t id, unit_t* src) {
        cond_app_t a;
        a.id = id;
        a.src = src;
        return a;
    };
    // The bonus of 4 needs race 50, condition 55 and a source wielding template 18 all at once.
    // Each later line changes one of these and expects 0, the last one with no source at all.
    EXPECT_EQ(u_prone_resist(stonekin, app(55, &biter)), 4);
    EXPECT_EQ(u_prone_resist(human, app(55, &biter)), 0);
    EXPECT_EQ(u_prone_resist(stonekin, app(55, &clubber)), 0);
    EXPECT_EQ(u_prone_resist(stonekin, app(58, &biter)), 0);
    EXPECT_EQ(u_prone_resist(stonekin, app(55, nullptr)), 0);
}

// Move row: a map with the actor A and the target T (another unit: O), the maneuver, the cells
// both end on, and whether the log says "Blocked".
struct move_row_t {
    const char* what;
    int32_t mnv;
    std::vector<std::string> rows;
    pt_t a_end, t_end;
    bool blocked;
};

// Find: the cell of a letter on the map.
pt_t find(const std::vector<std::string>& rows, char c)
{
    // The row index becomes y and the column x, so 'T' in the second row of {"......", ".AT..."}
    // gives {2, 1}.
    for (size_t y = 0; y < rows.size(); ++y)
        if (const size_t x = rows[y].find(c); x != std::string::npos)
            return {int32_t(x), int32_t(y)};
    // A missing letter gives a negative x, which the map test uses to tell that there is no third
    // unit.
    return {-1, -1};
}

TEST_F(BtlMnvTest, MovesOnSmallMaps)
{
    // 99 moves the target one cell straight away from an actor who stays put. 102 moves both: the
    // actor from {2, 1} back to {1, 1}, the target from {3, 1} into the vacated {2, 1}. 105 takes
    // the actor from {1, 1} over the target to {3, 1}. When blocked, both keep their cells.
    const move_row_t rows[] = {
        {"99 pushes one cell", 99, {"......", ".AT...", "......"}, {1, 1}, {3, 1}, false},
        {"99 pushes diagonally", 99, {"......", ".A....", "..T...", "......"}, {1, 1}, {3, 3}, false},
        {"99 against a wall", 99, {"#####", "#.AT#", "#####"}, {2, 1}, {3, 1}, true},
        {"99 against a unit", 99, {"......", ".ATO..", "......"}, {1, 1}, {2, 1}, true},
        {"99 off the map", 99, {"...AT"}, {3, 0}, {4, 0}, true},
        {"102 pulls one cell", 102, {"......", "..AT..", "......"}, {1, 1}, {2, 1}, false},
        {"102 with a wall behind", 102, {"#####", "#AT.#", "#####"}, {1, 1}, {2, 1}, true},
        {"105 passes the target", 105, {"......", ".AT...", "......"}, {3, 1}, {2, 1}, false},
        {"105 with a wall beyond", 105, {"#####", "#.AT#", "#####"}, {2, 1}, {3, 1}, true},
        {"105 with a unit beyond", 105, {"......", ".ATO..", "......"}, {1, 1}, {2, 1}, true},
    };
    for (const move_row_t& r : rows) {
        btl_scope_t b(r.rows);
        unit_t& a = b.add({0, find(r.rows, 'A')});
        unit_t& t = b.add({1, find(r.rows, 'T')});
        if (const pt_t o = find(r.rows, 'O'); o.x >= 0)
            b.add({1, o});
        // Without this a "Blocked. " from an earlier row would still be found.
        log_reset();
        // True even for the blocked rows: the result says that the id is a moving maneuver, not
        // that anyone moved.
        EXPECT_TRUE(mnv_move(r.mnv, rr_hit, a, t)) << r.what;
        EXPECT_EQ(a.pos, r.a_end) << r.what;
        EXPECT_EQ(t.pos, r.t_end) << r.what;
        // A message may still be pending, so both parts are searched together.
        const std::string log = u8(adv_log) + u8(log_pending);
        EXPECT_EQ(log.find("Blocked. ") != std::string::npos, r.blocked) << r.what << ": " << log;
    }
}

TEST_F(BtlMnvTest, OtherIdsMoveNobody)
{
    btl_scope_t b({"......", ".AT...", "......"});
    unit_t& a = b.add({0, {1, 1}});
    unit_t& t = b.add({1, {2, 1}});
    // The strongest roll is used on purpose: even a hit by 5 must not make these ids move anyone
    // or write to the log.
    for (int32_t id : {92, 95, 2, 0}) {
        EXPECT_FALSE(mnv_move(id, rr_hit | rr_by5, a, t)) << id;
        EXPECT_FALSE(mnv_spec_outcome(id, rr_hit | rr_by5, a, t)) << id;
        EXPECT_EQ(a.pos, (pt_t{1, 1}));
        EXPECT_EQ(t.pos, (pt_t{2, 1}));
    }
    EXPECT_TRUE(adv_log.empty() && log_pending.empty());
    // The counterpart to the loop: the same call with 99 does push the target, from {2, 1} to {3,
    // 1}.
    EXPECT_TRUE(mnv_spec_outcome(99, rr_hit, a, t));
    EXPECT_EQ(t.pos, (pt_t{3, 1}));
}

TEST_F(BtlMnvTest, PassKnocksDownOnAMarginOfFiveAgainstAnEnemy)
{
    struct row_t {
        const char* what;
        int32_t rf;       // roll flags
        int32_t t_side;   // the target's side
        bool felled;
    };
    const row_t rows[] = {
        {"beats by 4", rr_hit, 1, false},
        {"beats by 5", rr_hit | rr_by5, 1, true},
        {"beats an ally by 5", rr_hit | rr_by5, 0, false},
    };
    for (const row_t& r : rows) {
        btl_scope_t b({"......", ".AT...", "......"});
        unit_t& a = b.add({0, {1, 1}});
        unit_t& t = b.add({r.t_side, {2, 1}});
        give(a, 107);
        // Starts as the opposite of the expected answer, so the check below fails unless mnv_move
        // writes the flag in both cases, also when nobody falls.
        bool knocked = !r.felled;
        EXPECT_TRUE(mnv_move(105, r.rf, a, t, &knocked)) << r.what;
        EXPECT_EQ(a.pos, (pt_t{3, 1})) << r.what;
        EXPECT_EQ(t.pos, (pt_t{2, 1})) << r.what;
        // The pass itself succeeds in all three rows; only the knock-down depends on the margin
        // and on the target's side.
        EXPECT_EQ(t.conds.has(55), r.felled) << r.what;
        EXPECT_EQ(knocked, r.felled) << r.what;
        // With the greater feat only a felled target provokes afterwards.
        EXPECT_EQ(u_mnv_greater(105, a, knocked), r.felled) << r.what;
        if (r.felled) {
            const cond_app_t& c = t.conds.conds.at(55);
            // The condition keeps a pointer to the actor, not a copy, so the address itself is
            // compared.
            EXPECT_EQ(c.src, &a);
            EXPECT_EQ(c.flags & 8, 8);
        }
    }
}

}  // namespace maneuvers_test
