// Spell resistance, the general attack and damage modifiers, side modifiers, conditions 1283/1284,
// initiative and speed, as a full recalculation writes them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/mk_fmt.h"
#include "u_calc2_fixture.h"

namespace {

using UCalcAtkTest = UCalc2Test;

// Each row builds a fresh unit, recalculates it and reads two results: drv[118] for the resistance
// and drv[119] for its counterpart. Sources either compete or add up, and the rows keep the two
// cases apart.
TEST_F(UCalcAtkTest, SpellResistanceAndItsCounterpart)
{
    struct row_t {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> pwrs;  // (power, times taken)
        int32_t cond1496;                               // value of condition 1496 (0: not held)
        int32_t cls, lv, race;
        int32_t sr, unsr;
    };
    // Handler 60 gives 10 + 5 = 15 at level 5. At class-6 level 3 both it and 393 give 13, and the
    // result stays 13, not 26. Power 1526 adds 2 x 2 = 4, and 1317 adds 2 x 3 only where something
    // is already there: 2 + 6 = 8. The unsr powers sum to 1 + 2 + 4 = 7.
    const row_t rows[] = {
        {"nothing", {}, 0, 1, 5, 0, 0, 0},
        {"handler 60: v + level", {{2000, 1}}, 0, 1, 5, 0, 15, 0},
        {"393 by the class-6 level", {{393, 1}}, 0, 6, 9, 0, 19, 0},
        {"larger of handler 60 and 393", {{2000, 1}, {393, 1}}, 0, 6, 3, 0, 13, 0},
        {"1526 adds per taking", {{1526, 2}}, 0, 1, 5, 0, 4, 0},
        {"1317 needs a resistance above 0", {{1317, 2}}, 0, 1, 5, 0, 0, 0},
        {"1317 on top of one", {{1526, 1}, {1317, 2}}, 0, 1, 5, 0, 8, 0},
        {"condition 1496 raises", {{2000, 1}}, 25, 1, 5, 0, 25, 0},
        {"condition 1496 below keeps", {{2000, 1}}, 4, 1, 5, 0, 15, 0},
        {"unsr powers add", {{117, 1}, {118, 1}, {1615, 1}}, 0, 1, 5, 0, 0, 7},
        {"race 20 alone", {}, 0, 1, 5, 20, 0, 2},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        unit_t u;
        mk_pc(u, r.lv, r.cls);
        u.race = r.race;
        for (const auto& [id, n] : r.pwrs)
            give_n(u, id, n);
        // A row value of 0 means the condition is absent, so it is not added at all; hold would
        // otherwise enter it with value 0.
        if (r.cond1496 != 0)
            hold(u, 1496, r.cond1496);
        u.recalc();
        EXPECT_EQ(u.drv[118], r.sr);
        EXPECT_EQ(u.drv[119], r.unsr);
    }
}

// Checks the totals in drv[30] and drv[31] together with texts 3 and 4, so a right sum with a
// wrong or misplaced line still fails.
TEST_F(UCalcAtkTest, AttackAndDamageModifiers)
{
    struct row_t {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> conds;  // (condition, value)
        bool fix_dmg_10;
        int32_t lv;
        int32_t atk, dmg;
        std::vector<std::pair<int32_t, int32_t>> atk_lines;  // (amount, condition named)
        std::vector<std::pair<int32_t, int32_t>> dmg_lines;
    };
    // With the rule on, level 10 doubles the damage of 1461 (2 x 2 = 4) but leaves its attack
    // bonus at 2. The last row holds 24 before 97 yet expects 97 first: lines follow the
    // calculator's order, not the order of holding. There 30 lowers attack only, so attack is -1 -
    // 2 - 2 = -5 and damage -1 - 2 = -3.
    const row_t rows[] = {
        {"1461 with multiplier 2", {{1461, 0}}, true, 10, 2, 4, {{2, 1461}}, {{4, 1461}}},
        {"1461 with the rule off", {{1461, 0}}, false, 10, 2, 2, {{2, 1461}}, {{2, 1461}}},
        {"1130 hides 96", {{1130, 3}, {96, 0}}, false, 1, 3, 3, {{3, 1130}}, {{3, 1130}}},
        {"96 alone", {{96, 0}}, false, 1, 1, 1, {{1, 96}}, {{1, 96}}},
        {"attack only: 18, 98, 19, 52", {{18, 0}, {98, 0}, {19, 0}, {52, 3}}, false, 1, -12, 0,
         {{-4, 18}, {-4, 98}, {-1, 19}, {-3, 52}}, {}},
        {"first of 1175 and 1155", {{1155, 0}, {1175, 0}}, false, 1, 4, 0, {{4, 1175}}, {}},
        {"1471 cancelled by 1499", {{1471, 0}, {1499, 0}}, false, 1, 0, 0, {}, {}},
        {"1471 alone", {{1471, 0}}, false, 1, -1, 0, {{-1, 1471}}, {}},
        {"3811 at most 5 (class attack 7)", {{3811, 0}}, false, 7, -5, 0, {{-5, 3811}}, {}},
        {"3811 by the class attack 3", {{3811, 0}}, false, 3, -3, 0, {{-3, 3811}}, {}},
        {"both lists in order", {{24, 0}, {97, 0}, {30, 0}}, false, 1, -5, -3,
         {{-1, 97}, {-2, 24}, {-2, 30}}, {{-1, 97}, {-2, 24}}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        hr_fix_dmg_10 = r.fix_dmg_10 ? 1 : 0;
        unit_t u;
        mk_pc(u, r.lv);
        for (const auto& [id, v] : r.conds)
            hold(u, id, v);
        u.recalc();
        EXPECT_EQ(u.drv[30], r.atk);
        EXPECT_EQ(u.drv[31], r.dmg);
        std::string atk_txt, dmg_txt;
        for (const auto& [a, c] : r.atk_lines)
            atk_txt += line(a, u8(calc_cond_name(c)));
        for (const auto& [a, c] : r.dmg_lines)
            dmg_txt += line(a, u8(calc_cond_name(c)));
        // line() ends every line with a newline while a finished text has none at its end; a row
        // without lines must compare as an empty text.
        if (!atk_txt.empty())
            atk_txt.pop_back();
        if (!dmg_txt.empty())
            dmg_txt.pop_back();
        EXPECT_EQ(txt(u, 3), atk_txt);
        EXPECT_EQ(txt(u, 4), dmg_txt);
    }
}

TEST_F(UCalcAtkTest, DifficultyBySideAndNeverForNeutrals)
{
    btl_diff_cfg_t cfg;
    cfg.plyr_atk_mod = 2, cfg.plyr_def_mod = -1, cfg.enmy_atk_mod = -3, cfg.enmy_def_mod = 4;
    // The settings are captured by value, so the hook keeps its own copy.
    u_calc2_hooks().btl_diff_cfg = [cfg] { return cfg; };
    u_calc2_hooks().btl_diff_preset_name = [] { return Str(u"Hard"); };
    // Side 0 takes the player pair, sides 1 and 2 the enemy pair, and side 3 gets nothing.
    const struct {
        int32_t side, atk, def;
    } rows[] = {{0, 2, -1}, {1, -3, 4}, {2, -3, 4}, {3, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.side);
        // Subtracting the neutral unit's defences leaves just the difficulty part, whatever else
        // goes into them.
        unit_t base;  // neutral: no difficulty change
        mk_pc(base, 1);
        base.btl.side = 3;
        base.recalc();
        unit_t u;
        mk_pc(u, 1);
        u.btl.side = r.side;
        u.recalc();
        EXPECT_EQ(u.drv[30], r.atk);
        // The modifier reaches these six defences; the other four, checked below, must equal the
        // neutral unit's.
        for (int32_t i : {1, 2, 3, 4, 8, 9})
            EXPECT_EQ(u.drv[42 + i] - base.drv[42 + i], r.def) << "defence " << i;
        for (int32_t i : {0, 5, 6, 7})
            EXPECT_EQ(u.drv[42 + i], base.drv[42 + i]) << "defence " << i;
        const std::string name = lbl(u"btl_diff") + u8(txt_par(u"Hard"));
        if (r.atk != 0) {
            EXPECT_EQ(txt(u, 3), strip(line(r.atk, name)));
            EXPECT_NE(txt(u, 23 + 9).find(strip(line(r.def, name))), std::string::npos);
        } else {
            EXPECT_EQ(txt(u, 3), "");
        }
    }
}

TEST_F(UCalcAtkTest, Conditions1284And1283)
{
    struct row_t {
        const char* what;
        std::vector<int32_t> conds;
        bool fix_dmg_10;
        int32_t lv, dmg, named;
    };
    // At level 10 the multiplier of 2 gives 10 x 2 = 20 for 1284 and 5 x 2 = 10 for 1283. Held
    // together they give 10, not 15, and only 1284 is named. Attack +2 and defences -2 are the
    // same in every row, so they do not stack either.
    const row_t rows[] = {
        {"1284 x multiplier 2", {1284}, true, 10, 20, 1284},
        {"1283 x multiplier 2", {1283}, true, 10, 10, 1283},
        {"1283 with the rule off", {1283}, false, 10, 5, 1283},
        {"both: 1284 only", {1283, 1284}, false, 1, 10, 1284},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        hr_fix_dmg_10 = r.fix_dmg_10 ? 1 : 0;
        unit_t base;
        mk_pc(base, r.lv);
        base.recalc();
        unit_t u;
        mk_pc(u, r.lv);
        for (int32_t c : r.conds)
            hold(u, c);
        u.recalc();
        EXPECT_EQ(u.drv[30], 2);
        EXPECT_EQ(u.drv[31], r.dmg);
        const std::string name = u8(calc_cond_name(r.named));
        EXPECT_EQ(txt(u, 4), strip(line(r.dmg, name)));
        for (int32_t i : {1, 2, 3, 4, 8, 9})
            EXPECT_EQ(u.drv[42 + i] - base.drv[42 + i], -2) << "defence " << i;
    }
}

TEST_F(UCalcAtkTest, InitiativeLinesInOrder)
{
    hr_init_lv_bns = 1;
    unit_t u;
    mk_pc(u, 6);
    u.abis[1] = 14;
    give(u, {11, 1515});
    give_n(u, 1301, 2);
    hold(u, 21);
    u.recalc();
    // Dexterity 14 gives 2, level 6 gives 3, power 11 gives 4, 1515 gives 2, 1301 taken twice
    // gives 2 x 1, and condition 21 takes 4: 9 in all. The text must list them in this same order.
    EXPECT_EQ(u.drv[29], 2 + 3 + 4 + 2 + 2 - 4);
    EXPECT_EQ(txt(u, 1), line(2, abi_mod_lbl(1)) + line(3, lbl(u"lv") + " " + lbl(u"mod")) + line(4, "Quick") + line(2, "Ready") +
                             line(2, "Alert") + strip(line(-4, "Slowed")));

    hr_init_lv_bns = 0;
    unit_t plain;
    mk_pc(plain, 1);
    // Modifiers round down: a score of 7 gives -2, not -1. With the rule off there is no level
    // line.
    plain.abis[1] = 7;
    plain.recalc();
    EXPECT_EQ(plain.drv[29], -2);
    EXPECT_EQ(txt(plain, 1), strip(line(-2, abi_mod_lbl(1))));
}

TEST_F(UCalcAtkTest, SpeedFromTheQueryAndTheWebTrait)
{
    unit_t plain;
    mk_pc(plain, 1);
    plain.recalc();
    // Set after the plain unit was calculated, so that unit stays the baseline without the item
    // bonus.
    u_calc_hooks().item_bonuses = [](u_stat_calc_t& c) { c.ibns[1] = 2; };
    unit_t u;
    mk_pc(u, 1);
    u.recalc();
    // The item speed bonus reaches the speed query as its equipment bonus.
    EXPECT_EQ(u.drv[1], plain.drv[1] + 2);
    EXPECT_FALSE(u.has_trait(11));
    // A power given later counts from the next recalculation; condition 1499 brings the same trait
    // by another way below.
    give(u, {304});
    u.recalc();
    EXPECT_TRUE(u.has_trait(11));
    unit_t w;
    mk_pc(w, 1);
    hold(w, 1499);
    w.recalc();
    EXPECT_TRUE(w.has_trait(11));
}

TEST_F(UCalcAtkTest, PositionPowers)
{
    // The check reads the unit's powers directly, so no recalculation is needed first.
    unit_t u;
    EXPECT_FALSE(u_has_pos_pwr(u));
    give(u, {299});
    EXPECT_TRUE(u_has_pos_pwr(u));
    unit_t v;
    give(v, {300});
    EXPECT_TRUE(u_has_pos_pwr(v));
}

}  // namespace
