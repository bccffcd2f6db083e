// Item values, damage reduction, resistances and immunities, hit points with the monster rank,
// and current hit points, as a full recalculation writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/mk_fmt.h"
#include "base/ini.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/urank.h"
#include "support/bundled_texts_test.h"
#include "support/test_env.h"
#include "u_calc2_fixture.h"

namespace {

// Adds a membership test to the shared fixture, because the order of immunities and traits after a
// recalculation is not part of what these tests check.
class UCalcResTest : public UCalc2Test {
protected:
    static bool has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
};

TEST_F(UCalcResTest, AttacksOfOpportunity)
{
    const struct {
        std::vector<int32_t> pwrs;
        int32_t dex, aoo;
    } rows[] = {{{}, 18, 1}, {{63}, 14, 3}, {{63}, 8, 1}, {{1580, 63}, 14, 1000000000}};
    for (const auto& r : rows) {
        unit_t u;
        mk_pc(u, 1);
        u.abis[1] = r.dex;
        for (int32_t id : r.pwrs)
            give(u, {id});
        u.recalc();
        EXPECT_EQ(u.drv[130], r.aoo) << r.dex;
    }
}

// Reductions by damage type stand at drv[53 + type] and the general one at drv[84]; each row
// checks both, so a value landing in the wrong place shows.
TEST_F(UCalcResTest, DamageReductionByTypeAndGeneral)
{
    struct row_t {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> pwrs;
        bool fix_dmg_10, mnk_dr;
        int32_t cls, lv;
        std::vector<std::pair<int32_t, int32_t>> rd;  // (type, reduction)
        int32_t dr;
    };
    // For handler 10, v0 is a bit mask of types: 3 means types 0 and 1, each getting v = 2, or 2 x
    // 3 = 6 at level 20 with the rule on. A counted power is scaled by its takings instead: 1 x 3
    // = 3 at the same level, not 9. Its mask has bits 2 and 31, and 53 + 31 would be index 84, the
    // general reduction, which must stay 0. For handler 11, v = -2 gives half the level: 8 / 2 =
    // 4.
    const row_t rows[] = {
        {"handler 10 by the multiplier", {{2010, 1}}, false, false, 1, 5, {{0, 2}, {1, 2}, {2, 0}}, 0},
        {"multiplier 3 at level 20", {{2010, 1}}, true, false, 1, 20, {{0, 6}, {1, 6}}, 0},
        // Bit 31 names no damage type: "dr" right after the reductions stays untouched.
        {"counted, bit 31 ignored", {{2011, 3}}, true, false, 1, 20, {{2, 3}, {30, 0}}, 0},
        {"handler 11 by level", {{2012, 1}}, false, false, 1, 8, {}, 4},
        {"398 without the rule", {{398, 1}}, false, false, 6, 9, {{25, 10}}, 0},
        {"398 under hr_mnk_dr", {{398, 1}}, false, true, 6, 9, {{25, 0}}, 4},
        {"first of 188, 187, 186", {{186, 1}, {188, 1}}, true, false, 1, 10, {}, 20},
        {"186 alone", {{186, 1}}, false, false, 1, 10, {}, 2},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        hr_fix_dmg_10 = r.fix_dmg_10 ? 1 : 0;
        // Under this rule power 398 moves from type 25 to the general reduction: at level 9 the
        // row expects 4 there and 0 for the type.
        hr_mnk_dr = r.mnk_dr ? 1 : 0;
        unit_t u;
        mk_pc(u, r.lv, r.cls);
        for (const auto& [id, n] : r.pwrs)
            give_n(u, id, n);
        u.recalc();
        for (const auto& [t, v] : r.rd)
            EXPECT_EQ(u.drv[53 + t], v) << "type " << t;
        EXPECT_EQ(u.drv[84], r.dr);
    }
}

TEST_F(UCalcResTest, ResistancesAndTheImmunitiesTheyBring)
{
    struct row_t {
        const char* what;
        std::vector<int32_t> pwrs;
        int32_t itm_fire;  // item resistance to fire
        std::vector<std::pair<int32_t, int32_t>> res;
        std::vector<int32_t> imms_in, imms_out, traits_in;
    };
    // The order of steps decides these results. Power 252 alone takes type 5 to -100, and 270 then
    // lifts it to 50, a minimum rather than an addition, which would give -50. A resistance of 50
    // or 100 already present keeps the vulnerability from applying. Immunity 10 comes with fire
    // resistance at 100 and not at 90. The row with no powers and no item checks that an ordinary
    // unit has neither 20 nor 21.
    const row_t rows[] = {
        {"handler 20", {2020}, 0, {{4, 100}}, {77, 10}, {}, {12}},
        {"fire 90 from an item", {}, 90, {{4, 90}}, {}, {10}, {}},
        {"fire 100 from an item", {}, 100, {{4, 100}}, {10}, {}, {}},
        {"vulnerable at 0", {252}, 0, {{5, -100}}, {}, {}, {}},
        {"270 raises after the vulnerability", {252, 270}, 0, {{5, 50}, {4, 50}, {8, 50}, {9, 0}}, {}, {}, {}},
        {"not vulnerable with 50 from an item", {251}, 50, {{4, 50}}, {}, {}, {}},
        {"100 before vulnerability", {216, 252}, 0, {{5, 100}}, {}, {}, {}},
        {"mind trait brings the list", {}, 0, {}, {}, {20, 21}, {}},
        {"disease trait brings the list", {389}, 0, {}, {70}, {}, {10}},
        {"fear list", {1023}, 0, {}, {98, 19}, {}, {}},
        {"268", {268}, 0, {}, {55, 54, 58}, {65}, {}},
        {"308 and 269 and 306", {308, 269, 306}, 0, {}, {65}, {}, {1, 6}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        const int32_t fire = r.itm_fire;
        // Item bonuses use the same index as the results, 86 + type, so slot 86 + 4 feeds the fire
        // resistance. The hook is replaced for each row and captures that row's value by copy.
        u_calc_hooks().item_bonuses = [fire](u_stat_calc_t& c) { c.ibns[86 + 4] = fire; };
        unit_t u;
        mk_pc(u, 1);
        for (int32_t id : r.pwrs)
            give(u, {id});
        u.recalc();
        for (const auto& [t, v] : r.res)
            EXPECT_EQ(u.drv[86 + t], v) << "type " << t;
        for (int32_t c : r.imms_in)
            EXPECT_TRUE(has(u.imms, c)) << c;
        for (int32_t c : r.imms_out)
            EXPECT_FALSE(has(u.imms, c)) << c;
        for (int32_t t : r.traits_in)
            EXPECT_TRUE(has(u.traits, t)) << t;
    }
}

TEST_F(UCalcResTest, RegenerationDefenceAgainst327AndSpellResistancePowers)
{
    // With the rule on, level 10 gives multiplier 2, which the expected values below rely on.
    hr_fix_dmg_10 = 1;
    u_calc_hooks().item_bonuses = [](u_stat_calc_t& c) { c.ibns[122] = 5; };
    unit_t u;
    mk_pc(u, 10);
    give_n(u, 1519, 2);
    // Power 189 is given before 191, yet 191 decides drv[123]: the match follows the calculator's
    // order, not the order of giving. For drv[118], power 2000 would reach only 10 + 10 = 20, so
    // the 30 of 194 stands.
    give(u, {189, 191, 197, 196, 194, 193, 2000});
    u.recalc();
    EXPECT_EQ(u.drv[123], 20);           // 191: 10 x multiplier 2, the first match
    EXPECT_EQ(u.drv[122], 6 + 20);       // larger of item 5 and 2 x 3, then 191
    EXPECT_EQ(u.drv[120], 12);           // 197 and 196 add up
    EXPECT_EQ(u.drv[118], 20 + 10);      // 194 only
}

TEST_F(UCalcResTest, CounterChanceOfTheCreatureOrItsItemsWhicheverIsBetter)
{
    // A creature's counter power worth 30.
    pwr_new(3712, false)->v = 30;
    const struct {
        bool pwr;
        int32_t itm, chance;
    } rows[] = {{false, 0, 0}, {true, 0, 30}, {true, 20, 30}, {true, 50, 50}, {false, 25, 25}};
    for (const auto& r : rows) {
        const int32_t itm = r.itm;
        u_calc_hooks().item_bonuses = [itm](u_stat_calc_t& c) { c.ibns[32] = itm; };
        unit_t u;
        mk_pc(u, 1);
        if (r.pwr)
            give(u, {3712});
        u.recalc();
        EXPECT_EQ(u.drv[32], r.chance) << r.pwr << " " << r.itm;
    }
}

TEST_F(UCalcResTest, CarriedItemValues)
{
    u_calc_hooks().item_bonuses = [](u_stat_calc_t& c) {
        // Each slot holds its own index as its value, so a bonus copied to a wrong result cannot
        // pass unnoticed.
        for (int32_t k : {117, 32, 35, 36, 37, 38, 124, 125, 126, 33, 34, 85, 127, 128, 129})
            c.ibns[static_cast<size_t>(k)] = k;
        c.ibns[40] = 7, c.ibns[41] = 3;
        c.ibns[84] = 2;
        // Slots from 138 on stand for traits: a nonzero value at 138 + 4 gives the unit trait 4.
        c.ibns[138 + 4] = 1;
    };
    unit_t u;
    mk_pc(u, 1);
    u.recalc();
    for (int32_t k : {117, 32, 35, 36, 37, 38, 124, 125, 126, 33, 34, 85, 127, 128, 129})
        EXPECT_EQ(u.drv[static_cast<size_t>(k)], k) << k;
    EXPECT_EQ(u.drv[40], 7);
    EXPECT_EQ(u.drv[41], 3);
    EXPECT_EQ(u.drv[84], 2);
    EXPECT_TRUE(u.has_trait(4));
}

// Hit dice come from the statistic query itself, so the rows state only what is added to them, the
// lower limit, and the text after the hit-dice lines.
TEST_F(UCalcResTest, HitPointLines)
{
    const std::string icon = " <ico=ico/_s_hr_o la=b>";
    const std::string note = "<hr>" + u8(mk_c_red(str_cat(Str(u"* "), get_text(u"s_hp_1_x_lv").n).c_str()));
    struct row_t {
        const char* what;
        std::array<int32_t, 6> abis;
        std::vector<int32_t> pwrs;
        bool add_con, con_10;
        int32_t lv, extra, floor;  // maximum: the larger of hit dice + extra and floor
        std::string tail;          // the text after the hit-dice lines
    };
    // Constitution 1 at level 10 gives -5 x 10 = -50, and the limit of one per level is 10. The
    // red note depends on the modifier: it appears at -3 and not at -2. Another ability replaces
    // constitution only when strictly better: half of strength 18 gives 2 against 1, while half of
    // strength 14 gives 1 and constitution stays. The added score makes 2 x 2 + 14 = 18. Power 13
    // gives v0 = 3 at level 2 and 1 x 5 = 5 at level 5.
    const row_t rows[] = {
        {"constitution", {10, 10, 14, 10, 10, 10}, {}, false, false, 5, 10, 0, "2 x 5\t\t" + hp_lbl(2)},
        {"at least 1 per level", {10, 10, 1, 10, 10, 10}, {}, false, false, 10, -50, 10, "-5 x 10\t\t" + hp_lbl(2) + note},
        {"-3 gives the note", {10, 10, 4, 10, 10, 10}, {}, false, false, 5, -15, 5, "-3 x 5\t\t" + hp_lbl(2) + note},
        {"-2 gives no note", {10, 10, 6, 10, 10, 10}, {}, false, false, 5, -10, 5, "-2 x 5\t\t" + hp_lbl(2)},
        {"charisma above constitution", {10, 10, 12, 10, 10, 16}, {312}, false, false, 4, 12, 0, "3 x 4\t\t" + hp_lbl(5)},
        {"equal modifiers keep constitution", {10, 10, 16, 10, 10, 16}, {312}, false, false, 4, 12, 0,
         "3 x 4\t\t" + hp_lbl(2)},
        {"half strength", {18, 10, 12, 10, 10, 10}, {313}, false, false, 2, 4, 0, "2 x 2\t\t" + hp_lbl(0, "/2")},
        {"half strength not above constitution", {14, 10, 12, 10, 10, 10}, {313}, false, false, 2, 2, 0,
         "1 x 2\t\t" + hp_lbl(2)},
        {"constitution score added", {10, 10, 14, 10, 10, 10}, {}, true, false, 2, 18, 0,
         "2 x 2\t\t" + hp_lbl(2) + "\n<c=o>14\t\t" + abi_a(2) + icon + "</c>"},
        {"capped modifier", {10, 10, 18, 10, 10, 10}, {}, false, true, 3, 3, 0, "1 x 3\t\t" + hp_lbl(2) + icon},
        {"13 at a low level uses v0", {10, 10, 10, 10, 10, 10}, {13}, false, false, 2, 3, 0,
         "0 x 2\t\t" + hp_lbl(2) + "\n3\t\tTough"},
        {"13 by level", {10, 10, 10, 10, 10, 10}, {13}, false, false, 5, 5, 0, "0 x 5\t\t" + hp_lbl(2) + "\n5\t\tTough"},
    };
    // The cap is set for all rows but works only with hr_hp_con_10 on: there constitution 18
    // counts as 1 instead of 4, giving 1 x 3 = 3. The fixture puts the old cap back.
    hr_hp_con_cap = 1;
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        hr_hp_add_con = r.add_con ? 1 : 0;
        hr_hp_con_10 = r.con_10 ? 1 : 0;
        unit_t u;
        mk_pc(u, r.lv);
        u.abis = r.abis;
        for (int32_t id : r.pwrs)
            give(u, {id});
        u.recalc();
        // Must come after the recalculation, so that the query sees the same unit state as the
        // maximum being checked.
        const auto [hd, hd_txt] = hd_part(u);
        EXPECT_EQ(u.drv[121], std::max(hd + r.extra, r.floor));
        EXPECT_EQ(txt(u, 2), hd_txt + r.tail);
    }
}

TEST_F(UCalcResTest, CountedHitPointPowersAndSummons)
{
    // Only the unit with id 7 is reported as summoned, so the id has to be set before the
    // recalculation.
    u_calc2_hooks().sum_flags = [](const unit_t& u) { return u.id == 7 ? 1 : 0; };
    unit_t u;
    mk_pc(u, 3);
    u.id = 7;
    give_n(u, 1509, 2);
    u.recalc();
    const auto [hd, hd_txt] = hd_part(u);
    // Power 1509 gives 5 x 2 = 10 for two takings, and being summoned gives this level-3 unit 3
    // more. The text names that second part after power 478.
    EXPECT_EQ(u.drv[121], hd + 10 + 3);
    EXPECT_EQ(txt(u, 2), hd_txt + "0 x 3\t\t" + hp_lbl(2) + "\n10\t\tHardy\n3\t\tSummoned");
}

TEST_F(UCalcResTest, MonsterRanks)
{
    btl_diff_cfg_t cfg;
    cfg.elit_imm_seckill = true;
    // Captured by reference, so changing cfg further down reaches the calculator without setting
    // the hook again.
    u_calc2_hooks().btl_diff_cfg = [&cfg] { return cfg; };
    struct row_t {
        int32_t rank, mul;
        std::string tail;
        bool seckill;
        int32_t sr;
    };
    // A mul of 0 marks the rank whose maximum is exactly 1 whatever its hit dice; for the others
    // it multiplies the hit dice. Rank 2 has trait 4 because its flag is on, while rank 3 lacks it
    // until its own flag is set below.
    const row_t rows[] = {
        {1, 1, "", false, 0},
        {2, 2, "\n<hr><c=g b>x 2\t\t" + u8(urank_by_id(2).n) + "</c>", true, 0},
        {3, 5, "\n<hr><c=g b>x 5\t\t" + u8(urank_by_id(3).n) + "</c>", false, 15},
        {4, 0, "\n<hr><c=r b>1\t\t" + u8(urank_by_id(4).n) + "</c>", false, 0},
        // A rank never set counts as normal rather than as a one-hit-point minion.
        {0, 1, "", false, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.rank);
        unit_t u;
        u.kind = 1;
        u.mon = 501;
        u.rank = r.rank;
        u.lv = 4;
        u.recalc();
        const auto [hd, hd_txt] = hd_part(u);
        EXPECT_EQ(u.drv[121], r.mul == 0 ? 1 : hd * r.mul);
        EXPECT_EQ(txt(u, 2), hd_txt + "0 x 4\t\t" + hp_lbl(2) + r.tail);
        EXPECT_EQ(u.has_trait(4), r.seckill);
        EXPECT_EQ(u.drv[118], r.sr);
    }
    // Same monster, rank and level as the rank 3 row, so the trait can only come from this flag.
    cfg.solo_imm_seckill = true;
    unit_t solo;
    solo.kind = 1;
    solo.mon = 501;
    solo.rank = 3;
    solo.lv = 4;
    solo.recalc();
    EXPECT_TRUE(solo.has_trait(4));
}

TEST_F(UCalcResTest, CurrentHitPointsKeepTheAmountLost)
{
    // A level-1 fighter with constitution 10 has 10 hit points.
    struct row_t {
        const char* what;
        int32_t old_max, hp, hp_after;
    };
    // Damage taken is old maximum minus current: 20 - 15 = 5, and 10 - 5 leaves 5. With 15 lost,
    // 10 - 15 would be -5, so 1 is left, as a recalculation must not drop a standing unit. Values
    // at or below 0 pass through unchanged. An old maximum of 0 means no earlier calculation, so
    // 50 is simply cut to 10.
    const row_t rows[] = {
        {"full health follows the maximum up", 8, 8, 10},
        {"more lost than the new maximum leaves 1", 20, 5, 1},
        {"the amount lost is kept", 20, 15, 5},
        {"0 is kept", 8, 0, 0},
        {"below 0 is kept", 8, -3, -3},
        {"first calculation: cut to the maximum", 0, 50, 10},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        unit_t u;
        mk_pc(u, 1);
        // Stands in for the maximum of an earlier calculation; recalc needs this value to work out
        // the loss before writing the new one.
        u.drv[121] = r.old_max;
        u.hp = r.hp;
        u.recalc();
        EXPECT_EQ(u.drv[121], 10);
        EXPECT_EQ(u.hp, r.hp_after);
    }
    unit_t t;
    mk_pc(t, 1);
    // The value of condition 15 becomes the temporary hit points.
    hold(t, 15, 7);
    t.recalc();
    EXPECT_EQ(t.tmp_hp, 7);
}

}  // namespace

namespace {

// First differing line of two texts, "" when they are equal.
std::string first_diff_line(const std::string& got, const std::string& want)
{
    if (got == want)
        return "";
    size_t a = 0, b = 0;
    for (int line_no = 1;; ++line_no) {
        // A missing newline gives npos, the largest size, so the minimum turns it into the end of
        // the text.
        const size_t ea = std::min(got.find('\n', a), got.size());
        const size_t eb = std::min(want.find('\n', b), want.size());
        const std::string la = got.substr(a, ea - a), lb = want.substr(b, eb - b);
        // The texts are known to differ, so reaching the end of either one is also a difference.
        // If the message then shows two equal lines, one text stops there and the other goes on.
        // This exit also ends the loop and keeps both start positions within their texts.
        if (la != lb || ea == got.size() || eb == want.size())
            return "line " + std::to_string(line_no) + ": got \"" + la + "\", want \"" + lb + "\"";
        a = ea + 1, b = eb + 1;
    }
}

struct worked_t {
    const char* what;
    // A plain function pointer: a row's lambda may capture nothing and must build the unit from
    // constants alone.
    void (*setup)(unit_t& u);
    std::vector<std::pair<int32_t, int32_t>> drv;    // (index, value)
    std::vector<std::pair<int32_t, std::string>> txts;  // (text index, exact text)
    std::vector<int32_t> imms, traits;                // held after the calculation, in any order
    int32_t hp = 0;                                   // current hit points after
};

TEST_F(UCalcResTest, WorkedCharacters)
{
    // The rule is on, but these characters are below level 10, where the multiplier is still 1; so
    // 1284 gives 10 damage in the last row and not 20.
    hr_fix_dmg_10 = 1;
    const std::string elite = u8(urank_by_id(2).n);
    const std::string c1284 = u8(calc_cond_name(1284));
    const worked_t rows[] = {
        {"class 6 level 9 with 384, 385, 393, 398",
         [](unit_t& u) {
             // Power 393 gives 10 + 9 = 19 in drv[118]. Constitution 12 adds 1 x 9 to the 44 of
             // the hit dice, making 53, and dexterity 14 gives the 2 in drv[29]. Current hit
             // points were never set above 0, so they stay 0.
             mk_pc(u, 9, 6);
             u.abis = {10, 14, 12, 10, 16, 10};
             give(u, {384, 385, 393, 398});
         },
         // Hit dice: 8, then 8 x 4.5.
         {{118, 19}, {119, 0}, {53 + 25, 10}, {84, 0}, {121, 44 + 9}, {29, 2}, {30, 0}, {31, 0}},
         {{1, strip(line(2, abi_mod_lbl(1)))}},
         {66},
         {},
         0},
        {"level-3 elite monster of unit type 14",
         [](unit_t& u) {
             // The 3 x 5.5 = 16.5 of the hit dice counts as 16 before rank 2 doubles it to 32;
             // rounding after doubling would give 33.
             u.kind = 1;
             u.mon = 501;
             u.rank = 2;
             u.lv = 3;
             u.abis = {12, 10, 10, 1, 10, 1};
         },
         // Hit dice: 3 x 5.5 of the unit type, no constitution, doubled.
         {{96, 100}, {121, 32}, {12 + 1, 1}, {25, 0}},
         {{2, "0 x 3\t\t" + hp_lbl(2) + "\n<hr><c=g b>x 2\t\t" + elite + "</c>"}},
         {20, 21, 13, 12, 70},
         {5, 10, 7, 2, 9},
         0},
        {"1284 and 1283, hit points 5 of 20 to 12",
         [](unit_t& u) {
             mk_pc(u, 1);
             u.abis[2] = 14;
             hold(u, 1284);
             hold(u, 1283);
             // The unit has lost 20 - 5 = 15. The new maximum is 10 + 2 = 12, and 12 - 15 is below
             // 1, so 1 remains.
             u.drv[121] = 20;
             u.hp = 5;
         },
         {{30, 2}, {31, 10}, {121, 12}},
         {{3, strip(line(2, c1284))},
          {4, strip(line(10, c1284))},
          {2, "2 x 1\t\t" + hp_lbl(2)}},
         {},
         {},
         1},
    };
    for (const worked_t& w : rows) {
        SCOPED_TRACE(w.what);
        unit_t u;
        w.setup(u);
        u.recalc();
        // Only the listed results are compared; a row says nothing about the others.
        for (const auto& [i, v] : w.drv)
            EXPECT_EQ(u.drv[static_cast<size_t>(i)], v) << "drv[" << i << "]";
        // The hit-point text starts with the hit-dice lines of the statistic query.
        for (const auto& [i, t] : w.txts)
            EXPECT_EQ(first_diff_line(txt(u, i), (i == 2 ? hd_part(u).second : "") + t), "") << "text " << i;
        for (int32_t c : w.imms)
            EXPECT_TRUE(has(u.imms, c)) << "immunity " << c;
        for (int32_t t : w.traits)
            EXPECT_TRUE(has(u.traits, t)) << "trait " << t;
        EXPECT_EQ(u.hp, w.hp);
    }
}

}  // namespace

namespace {

// The bundled rule data, loaded as the game loads it (without the start-up hooks).
class UCalcDataTest : public BundledTextsTest {
protected:
    // The base class goes first because the texts and tables are read from the scripts it opens.
    // Hooks are saved before being cleared, or the old ones would be lost. The calculator's cache
    // is emptied last, so nothing worked out from earlier tables is used with the new ones.
    void SetUp() override
    {
        BundledTextsTest::SetUp();
        texts_.emplace();
        saved_hooks_ = u_calc_hooks();
        saved_hooks2_ = u_calc2_hooks();
        u_calc_hooks_reset();
        u_calc2_hooks() = {};
        load_u_tps();
        load_conds();
        load_pwrs();
        load_races();
        load_clss();
        mons_init();
        u_calc_cache_reset();
    }
    // The cache goes before the tables its values came from, and the base class comes last.
    void TearDown() override
    {
        u_calc_cache_reset();
        mons_reset();
        clss_reset();
        races_reset();
        pwrs_free();
        conds_reset();
        u_calc_hooks() = saved_hooks_;
        u_calc2_hooks() = saved_hooks2_;
        texts_.reset();
        BundledTextsTest::TearDown();
    }
    // Checks what holds for every calculated unit.
    static void check(const unit_t& u, const std::string& what)
    {
        // Broad limits that hold for whatever the bundled data contains: drv[0] from 1 to 9 and a
        // maximum of at least 1 hit point.
        EXPECT_GE(u.drv[0], 1) << what;
        EXPECT_LE(u.drv[0], 9) << what;
        EXPECT_GE(u.drv[121], 1) << what;
        for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i) {
            const Str& t = u.txt.at(i);
            // The empty test has to come first, since back() on an empty view is undefined.
            EXPECT_TRUE(t.empty() || t.view().back() != u'\n') << what << " text " << i;
        }
    }

    std::optional<calc_texts_refill_t> texts_;  // label texts of the bundled scripts
    u_calc_hooks_t saved_hooks_;
    u_calc2_hooks_t saved_hooks2_;
};

TEST_F(UCalcDataTest, EveryMonsterAndEveryClassRecalculates)
{
    int32_t n_mons = 0;
    // Ids have gaps; a record with an empty key counts as no monster and is skipped. The upper
    // limit itself is not visited.
    for (int32_t id = 1; id < 20000; ++id) {
        const mon_t& m = mon_by_id(id);
        if (m.k.empty())
            continue;
        ++n_mons;
        unit_t u;
        u.kind = 1;
        u.mon = id;
        u.rank = m.rank;
        u.race = m.race;
        // Hit dice serve as the level, raised to 1 for a record that has none.
        u.lv = std::max(m.hd, 1);
        // Scores are copied only from a record that lists at least six; otherwise the unit keeps
        // its initial ones.
        for (size_t i = 0; i < 6 && m.abis.size() >= 6; ++i)
            u.abis[i] = m.abis[i];
        u.hp = 1;
        u.recalc();
        check(u, "monster " + std::to_string(id));
    }
    // Without this, a table that failed to load would let the sweep pass with nothing checked.
    EXPECT_GT(n_mons, 0);
    for (const char16_t* k : {u"not_prof_amr_pnl", u"btl_diff", u"s_hr", u"s_hp_1_x_lv", u"mod", u"lv"})
        EXPECT_FALSE(calc_lbl(k).empty()) << u8(Str(k));
    EXPECT_FALSE(get_text(u"lv").a.empty());
    // An empty class list would make the loop below pass without a single unit, so the test stops
    // here.
    ASSERT_FALSE(clss_pc.empty());
    const int32_t race = races_pc.empty() ? 0 : races_pc.front();
    for (int32_t c : clss_pc)
        for (int32_t lv : {1, 5, 20}) {
            unit_t u;
            u.kind = 2;
            u.rank = 1;
            u.race = race;
            u.cls = c;
            u.lv = lv;
            // Mixes scores above, at and below 10, so positive, zero and negative modifiers all
            // enter the calculation.
            u.abis = {12, 14, 8, 13, 10, 6};
            u.recalc();
            check(u, "class " + std::to_string(c) + " level " + std::to_string(lv));
        }
}

}  // namespace

namespace {

TEST_F(UCalcDataTest, EveryBundledCreatureIsLivingUndeadConstructOrElemental)
{
    // Healing and harm by positive and negative energy, and every action for the living or the
    // undead only, read these flags: a creature without its kind is healed by nothing.
    std::string wrong;
    const auto kind = [](const unit_t& u) {
        // Names are joined without a separator: a unit with two flags gives, for example,
        // "livingundead".
        return std::string(u.is_living() ? "living" : "") + (u.is_undead() ? "undead" : "") +
               (u.is_cons() ? "construct" : "") + (u.is_elm() ? "elemental" : "");
    };
    for (int32_t id = 1; id < 20000; ++id) {
        const mon_t& m = mon_by_id(id);
        if (m.k.empty())
            continue;
        unit_t u;
        u.kind = 1;
        u.mon = id;
        u.race = m.race;
        u.recalc();
        // Unit types 6 elementals, 14 undead, 15 constructs; every other type lives.
        const int32_t tp = u.creature_tp();
        const std::string want = tp == 6 ? "elemental" : tp == 14 ? "undead" : tp == 15 ? "construct" : "living";
        const std::string got = kind(u);
        // The wanted kind need only be contained, so a second flag is accepted, except for living
        // together with undead, which is rejected outright.
        if (got.find(want) == std::string::npos || (u.is_living() && u.is_undead()))
            wrong += "monster " + std::to_string(id) + " of type " + std::to_string(tp) + ": " + got + "\n";
    }
    for (const int32_t r : races_pc) {
        unit_t u;
        u.kind = 2;
        u.race = r;
        u.recalc();
        // Stricter than for monsters: a player race must be living and nothing else.
        if (kind(u) != "living")
            wrong += "player race " + std::to_string(r) + ": " + kind(u) + "\n";
    }
    EXPECT_EQ(wrong, "");
}

}  // namespace
