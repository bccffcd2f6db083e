// Companions, forms and summons: the bonus tables, companion levels over class records, the
// companion of an element type, the set-up of a companion unit, the summon count, the form
// filters, the description text line by line, and the companion popup run headless (its frame is
// kept when OMBRATH_FRAME_DIR is set).
#include "units/make/u_companions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/utf.h"
#include "gui/sel_box.h"
#include "gui/tooltip.h"
#include "gui/wnd_kit.h"
#include "gui/wnd_seams.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "support/bundled_unit_rules.h"
#include "u_bundled_gen_fixture.h"
#include "units/stats/u_calc_atk.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"

namespace u_cmp_test {

using ints = std::vector<int32_t>;

// Expected texts below are narrow UTF-8 literals, so the engine's wide strings are converted
// before they are compared.
std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

// Lines of a text, split at line breaks (empty ones kept).
std::vector<std::string> lines_of(const Str& s)
{
    // A break at the very end yields one more empty entry, and an empty text yields one empty
    // entry. "a\n" gives {"a", ""}, for example, so the exact line counts below also catch a stray
    // trailing line break.
    std::vector<std::string> out;
    std::string t = u8s(s);
    size_t at = 0;
    for (;;) {
        const size_t nl = t.find('\n', at);
        // The last piece has no line break after it, so npos takes the rest of the text. For the
        // others the break itself is left out.
        out.push_back(t.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos)
            return out;
        at = nl + 1;
    }
}

TEST(CmpBonus, AnimalCompanionRows)
{
    struct row_t {
        int32_t a;
        cmp_bns_t want;
    };
    // The rows sit where a bonus or a power changes. From 3 to 18 the first three numbers grow by
    // 2, 1 and 2 for each three levels. At 21 the first goes on to 14 while the second and third
    // stay at 6 and 12, which shows that they are capped. Level 2 already gives two powers but no
    // numeric bonus.
    const row_t rows[] = {
        {0, {0, 0, 0, 0, {}}},
        {2, {0, 0, 0, 0, {1053, 1054}}},
        {3, {2, 1, 2, 0, {1053, 1054, 337}}},
        {6, {4, 2, 4, 0, {1053, 1054, 337, 1052}}},
        {9, {6, 3, 6, 0, {1053, 1054, 337, 1052, 2804}}},
        {15, {10, 5, 10, 0, {1053, 1054, 337, 1052, 2804, 338}}},
        {18, {12, 6, 12, 0, {1053, 1054, 337, 1052, 2804, 338}}},
        {21, {14, 6, 12, 0, {1053, 1054, 337, 1052, 2804, 338}}},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(anm_cmp_bns(r.a), r.want) << "level " << r.a;
}

TEST(CmpBonus, ElementalCompanionAtEachBandEdge)
{
    struct row_t {
        int32_t a, ac, ab;
        ints pwrs;
    };
    const ints p1 = {1052, 1053}, p7 = {1052, 1053, 1054}, p9 = {1052, 1053, 1054, 338},
               p11 = {1052, 1053, 1054, 338, 1429}, p13 = {1052, 1053, 1054, 338, 1429, 1430};
    // Both sides of each band edge are tested: 1-6, 7-8, 9-10, 11-12, 13-14 and from 15 on. The
    // armour bonus is not monotonic: it drops from 2 to 1 at level 9 and returns to 2 at level 13.
    // Level 0 keeps the numbers of the first band but gives no powers.
    const row_t rows[] = {
        {0, 2, 1, {}},  {1, 2, 1, p1},   {6, 2, 1, p1},   {7, 2, 2, p7},   {8, 2, 2, p7},   {9, 1, 3, p9},
        {10, 1, 3, p9}, {11, 1, 4, p11}, {12, 1, 4, p11}, {13, 2, 5, p13}, {14, 2, 5, p13}, {15, 2, 6, p13},
        {40, 2, 6, p13},
    };
    for (const row_t& r : rows) {
        // Three fields are compared one by one, unlike the animal rows, where the whole record
        // must be equal.
        const cmp_bns_t b = elm_cmp_bns(r.a);
        EXPECT_EQ(b.ac_bns, r.ac) << "level " << r.a;
        EXPECT_EQ(b.ab_bns, r.ab) << "level " << r.a;
        EXPECT_EQ(b.pwrs, r.pwrs) << "level " << r.a;
    }
}

TEST(CmpSummon, RandomOneToN)
{
    EXPECT_EQ(rand_1_to(1), 1);
    EXPECT_EQ(rand_1_to(0), 1) << "below 1 counts as 1";
    // The map is ordered, so its first and last keys are the smallest and largest draw. Four
    // distinct keys running from 1 to 4 prove that each value turned up.
    std::map<int32_t, int> seen;
    for (uint32_t s = 1; s <= 200; ++s) {
        // A fresh seed before each draw makes the test repeatable and independent of what ran
        // earlier.
        crt_srand(s);
        ++seen[rand_1_to(4)];
    }
    // The generator is global, so it is put back to seed 1 and not left at state 200 for the next
    // test.
    crt_srand(1);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 4);
}

// Companion levels over a small class set: A and B divide by 2 (modifier -3), C keeps its levels
// (modifier +2), D has no companion, E divides by 3.
class CmpLevelTest : public LuaTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because run() below needs the script state.
        LuaTest::SetUp();
        // Class records loaded by an earlier test are dropped before the small set takes their
        // place.
        clss_reset();
        ASSERT_TRUE(run(R"(
clss2 = {
  [1] = { k = "c_a", n = "A", edl_div = 2, edl_mod = -3 },
  [2] = { k = "c_b", n = "B", edl_div = 2, edl_mod = -3 },
  [3] = { k = "c_c", n = "C", edl_div = 1, edl_mod = 2 },
  [4] = { k = "c_d", n = "D" },
  [5] = { k = "c_e", n = "E", edl_div = 3 },
}
_clss_arc_lv = { 3, 5 }
)"));
        // The records are read from the script tables, so this must follow the script that fills
        // them.
        load_clss();
        // The rule switch is a global that the test flips. Its value is kept here and put back in
        // TearDown.
        keep_ = hr_edl_mod;
    }
    void TearDown() override
    {
        hr_edl_mod = keep_;
        clss_reset();
        LuaTest::TearDown();
    }
    int32_t keep_ = 0;
};

TEST_F(CmpLevelTest, CompanionLevelRows)
{
    struct row_t {
        ints pairs;
        int32_t edl, edl_hr, raw, arc;
    };
    // Division is done per class and rounds down before the sum: 5/2 + 3/2 is 2 + 1 = 3, not 8/2 =
    // 4. With the rule on, the modifier replaces the divisor, and a class that would fall below 0
    // counts as 0. E has no modifier, so its 7 levels count in full. D has no divisor, so its
    // levels are missing from the raw sum as well: the last row gives 6 + 2 + 3 = 11 without D's
    // 9.
    const row_t rows[] = {
        {{1, 5, 2, 3}, 3, 2, 8, 0},  // 5/2 + 3/2; under the rule max(5-3,0) + max(3-3,0)
        {{3, 4}, 4, 6, 4, 4},
        {{4, 7}, 0, 0, 0, 0},
        {{5, 7}, 2, 7, 7, 7},
        {{1, 1}, 0, 0, 1, 0},
        {{1, 6, 3, 2, 4, 9, 5, 3}, 3 + 2 + 1, 3 + 4 + 3, 6 + 2 + 3, 2 + 3},
    };
    for (const row_t& r : rows) {
        unit_t u;
        u.clss = r.pairs;
        u.lv = 0;
        // Class ids and levels alternate in the list, so the odd positions are summed for the
        // total level. The last row gives 6 + 2 + 9 + 3 = 20.
        for (size_t i = 1; i < r.pairs.size(); i += 2)
            u.lv += r.pairs[i];
        SCOPED_TRACE(testing::Message() << "first class " << r.pairs[0]);
        hr_edl_mod = 0;
        EXPECT_EQ(u_edl(u), r.edl);
        hr_edl_mod = 1;
        EXPECT_EQ(u_edl(u), r.edl_hr);
        // The raw and arcane levels are read once, with the rule on. The raw sum still ignores the
        // modifiers: A at 5 and B at 3 give 8.
        EXPECT_EQ(u_edl_raw(u), r.raw);
        EXPECT_EQ(u_arc_lv(u), r.arc);
    }
}

// The bundled rules, plus two fixture monsters of the wolf race: one with a row of the
// ability-array table, one whose row the table does not have.
class CmpTest : public UBundledGenTest {
protected:
    void SetUp() override
    {
        UBundledGenTest::SetUp();
        open_bundled({});
        // Both monsters are also appended to the id list, next to their entries in the monster
        // table. They differ only in key, name and table row: row 3 exists, row 7 does not.
        ASSERT_TRUE(run(R"(
mons[98] = { k = "mon_fx_wolf", n = "Fixture Wolf", race = 102, lv = 2, aa = 3, abi_mods = { 1, 0, 0, 0, 0, 0 } }
mons[99] = { k = "mon_fx_odd", n = "Odd Wolf", race = 102, lv = 2, aa = 7, abi_mods = { 1, 0, 0, 0, 0, 0 } }
_mon_ids[#_mon_ids + 1] = 98
_mon_ids[#_mon_ids + 1] = 99
)"));
        // The monster records are dropped and built again, because the two fixtures were added
        // after the bundled rules had been opened.
        mons_reset();
        mons_init();
        load_elm_tps();
        // The tests share the calculation hooks and two rule switches with the rest of the
        // program, so their values are kept and restored in TearDown.
        calc2_keep_ = u_calc2_hooks();
        hr_keep_ = {hr_edl_mod, hr_anm_cmp_lv};
    }
    void TearDown() override
    {
        u_calc2_hooks() = calc2_keep_;
        // The indices must match the order in which SetUp stored the two switches.
        hr_edl_mod = hr_keep_[0];
        hr_anm_cmp_lv = hr_keep_[1];
        crt_srand(1);
        UBundledGenTest::TearDown();
    }
    u_calc2_hooks_t calc2_keep_;
    ints hr_keep_;
};

TEST_F(CmpTest, CompanionLevelsNeededAndElementalCompanions)
{
    EXPECT_EQ(anm_cmp_req_lv(11), 1);
    EXPECT_EQ(anm_cmp_req_lv(63), 4);
    EXPECT_EQ(anm_cmp_req_lv(64), 10);
    EXPECT_EQ(anm_cmp_req_lv(24), 1) << "not a companion: level 1";
    EXPECT_EQ(sum_nat_lv(11), 3);
    EXPECT_EQ(sum_nat_lv(24), 0);

    unit_t u;
    u.elm_tp = 4;  // earth: companions 231, 232, 233
    // The position is the number of times power 1420 is held. None and one both give 231, two
    // gives 232, three gives 233, and four goes back to 231.
    const int32_t want[] = {231, 231, 232, 233, 231};
    for (int32_t n = 0; n < 5; ++n) {
        // The check comes before the add, so n is the count held at that moment.
        EXPECT_EQ(u_elm_cmp_id(u), want[n]) << n << " times power 1420";
        u.pwrs.add(1420, true);
    }
    // This has to be read while the element type is still 4, as the next line replaces it.
    EXPECT_EQ(u_elm_dt(u), 3);
    u.elm_tp = 77;  // an element type without companions
    EXPECT_EQ(u_elm_cmp_id(u), 0);

    u.pwrs.add(1423, true);
    u.pwrs.add(1423, true);
    // Each holding of power 1423 adds 5, so two give 2 * 5 = 10. The element type is still the one
    // without companions, and the result does not suffer from it.
    EXPECT_EQ(u_elem_res_val(u), 10) << "twice taken, v 5";
}

TEST_F(CmpTest, SummonCountByHowFarThePowerOutranksTheMonster)
{
    struct row_t {
        int32_t pwr, mon, lo, hi;
    };
    // Powers 705, 710, 715 are spells of levels 1, 2, 3; monsters 16 and 11 are summoned at 1 and 3.
    const row_t rows[] = {{705, 16, 1, 1}, {710, 11, 1, 1}, {710, 16, 1, 3}, {715, 16, 2, 5}, {715, 24, 2, 5}};
    for (const row_t& r : rows) {
        std::map<int32_t, int> seen;
        for (uint32_t s = 1; s <= 300; ++s) {
            crt_srand(s);
            ++seen[sum_nat_count(r.pwr, r.mon)];
        }
        EXPECT_EQ(seen.begin()->first, r.lo) << "power " << r.pwr << " monster " << r.mon;
        EXPECT_EQ(seen.rbegin()->first, r.hi) << "power " << r.pwr << " monster " << r.mon;
        // With the smallest and largest known, the number of distinct counts shows that no value
        // in between is missed: 2 to 5 needs four.
        EXPECT_EQ(static_cast<int32_t>(seen.size()), r.hi - r.lo + 1);
    }
}

TEST_F(CmpTest, FormFiltersByClassLevelAndSize)
{
    // The bundled forms 61..65 (sizes 3..7, hit dice 1, 2, 4, 7, 14) and 66..69 (sizes 4..7, hit
    // dice 3, 8, 16, 19); other bundled forms are left out of the comparison.
    auto mine = [](const ints& ids, int32_t lo, int32_t hi) {
        // The order of the ids is kept, so the comparison also checks the order in which the
        // filter lists the forms.
        ints out;
        for (int32_t id : ids)
            if (id >= lo && id <= hi)
                out.push_back(id);
        return out;
    };
    // A form needs both enough levels for its hit dice and a size that the level allows. Form 61
    // has 1 hit die but appears at level 11, as its size 3 opens late. Form 64 has 7 hit dice yet
    // waits for level 8, and form 65 has 14 and waits for level 15.
    const std::pair<int32_t, ints> t9[] = {{1, {}},
                                           {2, {62}},
                                           {7, {62, 63}},
                                           {8, {62, 63, 64}},
                                           {9, {62, 63, 64}},
                                           {11, {61, 62, 63, 64}},
                                           {14, {61, 62, 63, 64}},
                                           {15, {61, 62, 63, 64, 65}}};
    for (const auto& [L, want] : t9)
        EXPECT_EQ(mine(form_t9_ids(L), 61, 65), want) << "type 9 at level " << L;
    // Here 66, 67 and 68 appear as soon as the level reaches their hit dice: 3, 8 and 16. Form 69
    // has 19 hit dice but is still absent at level 19, because its size 7 opens at 20.
    const std::pair<int32_t, ints> t6[] = {
        {2, {}}, {3, {66}}, {8, {66, 67}}, {16, {66, 67, 68}}, {19, {66, 67, 68}}, {20, {66, 67, 68, 69}}};
    for (const auto& [L, want] : t6)
        EXPECT_EQ(mine(form_t6_ids(L), 66, 69), want) << "type 6 at level " << L;
}

TEST_F(CmpTest, AbilityRowsOutsideTheTableDealNothing)
{
    EXPECT_EQ(abi_arr_deal(7, {1, 2, 3, 4, 5, 6}), (std::array<int32_t, 6>{10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(abi_arr_deal(-1, {1, 2, 3, 4, 5, 6}), (std::array<int32_t, 6>{10, 10, 10, 10, 10, 10}));
    // The second argument ranks the abilities: rank 6 receives the row's highest value and rank 1
    // the lowest. Falling ranks therefore give row 3 back in falling order.
    EXPECT_EQ(abi_arr_deal(3, {6, 5, 4, 3, 2, 1}), (std::array<int32_t, 6>{18, 14, 12, 12, 10, 8}));
    auto odd = unit_t::from_mon(99, 1);
    // A fatal check, as the loop below dereferences the unit.
    ASSERT_NE(odd, nullptr);
    for (int32_t v : odd->abis)
        EXPECT_GT(v, 0) << "a monster whose row is missing still has abilities";
}

TEST_F(CmpTest, DescriptionOfAMonsterLineByLine)
{
    // With this rule on, an animal companion's text ends in an extra note. It is switched off
    // first so that the line counts below hold.
    hr_anm_cmp_lv = 0;
    // Row 3 (18, 14, 12, 12, 10, 8) plus the wolf race (2, 4, 2, -8, 2, -4) plus its own (1, 0, ...).
    const std::vector<std::string> plain = {
        "<h3 c=#ffeecc88>Fixture Wolf</h3>",
        "",
        "<hb c=ty>Base statistics</hb><c=ta>Size</c><r>Medium</r>",
        "<c=ta>Hit dice</c><r>2</r>",
        "<c=ta>Speed</c><r>10</r>",
        "<c=ta>Natural armour</c><r>2</r>",
        "<c=ta>Abilities</c><r>21,18,14,4,12,4</r>",
        "",
    };
    const std::vector<std::string> got = lines_of(cmp_text(98, 0, 0));
    ASSERT_GE(got.size(), plain.size() + 3);
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(got[i], plain[i]) << "line " << i;
    // Only the start of this line and the fact that something follows it are checked, so the
    // wording of the race's weapons is left open.
    EXPECT_EQ(got[8].rfind("<c=ta>Natural weapons: </c>", 0), 0u) << got[8];
    EXPECT_GT(got[8].size(), std::string("<c=ta>Natural weapons: </c>").size()) << "the race's weapons";
    EXPECT_EQ(got[9].rfind("<c=ta>Special: </c>", 0), 0u) << got[9];
    EXPECT_EQ(got[10], "");
    // The test folder holds no pictures: the sprite path is the monster placeholder.
    EXPECT_EQ(got[11], "<m><ico192=\"misc/spr_0_mo_b\" uh></m>");
    EXPECT_EQ(got.size(), 12u);

    // A row the table does not have counts as all 10.
    EXPECT_EQ(lines_of(cmp_text(99, 0, 0))[6], "<c=ta>Abilities</c><r>13,14,12,2,12,6</r>");
    // A monster with its own six abilities and no race; one with neither has "_".
    EXPECT_EQ(lines_of(cmp_text(62, 0, 0))[6], "<c=ta>Abilities</c><r>15,15,15,2,12,6</r>");
    EXPECT_EQ(lines_of(cmp_text(63, 0, 0))[6], "<c=ta>Abilities</c><r>_</r>");

    // As an animal companion needing level 4, at companion level 9: bonuses of level 6.
    const std::vector<std::string> anm = lines_of(cmp_text(63, 1, 9));
    ASSERT_EQ(anm.size(), 18u);
    EXPECT_EQ(anm[0], "<h3 c=#ffeecc88>Animal companion: Grey Panther</h3>");
    // The level needed takes the place of the size as the first statistic, so the lines after it
    // sit one lower than in the plain description.
    EXPECT_EQ(anm[2], "<hb c=ty>Base statistics</hb><c=ta>Companion level needed</c><r>4</r>");
    EXPECT_EQ(anm[3], "<c=ta>Size</c><r>Medium</r>");
    EXPECT_EQ(anm[4], "<c=ta>Hit dice</c><r>4</r>");
    const size_t adj = 12;
    EXPECT_EQ(anm[adj], "<hb c=ty>Companion adjustments</hb><c=ta>Companion level</c><r>9 (<c=g>6</c>)</r>");
    EXPECT_EQ(anm[adj + 1], "<c=ta>Level</c><r c=g>+4</r>");
    EXPECT_EQ(anm[adj + 2], "<c=ta>Natural armour</c><r c=g>+4</r>");
    EXPECT_EQ(anm[adj + 3], "<c=ta>Str/Dex</c><r c=g>+2</r>");
    EXPECT_EQ(anm[adj + 4], "");
    EXPECT_EQ(anm[adj + 5],
              "<c=ta>Special: </c>Companion Bond, Shared Spells, Evasion, Companion Link") << "no trailing line break";
    hr_anm_cmp_lv = 1;
    const std::vector<std::string> hr = lines_of(cmp_text(63, 1, 9));
    // Three entries more than before: two empty lines and the note itself, 18 + 3 = 21.
    ASSERT_EQ(hr.size(), adj + 9) << "the note's own two line breaks before it";
    EXPECT_EQ(hr[adj + 5], anm[adj + 5]);
    EXPECT_EQ(hr[adj + 6], "");
    EXPECT_EQ(hr[adj + 7], "");
    EXPECT_EQ(hr[adj + 8], "<ico=ico/_s_hr> <c=o>Animal companions follow the master's level</c>");

    // As an elemental companion at arcane level 9.
    const std::vector<std::string> elm = lines_of(cmp_text(232, 2, 9));
    EXPECT_EQ(elm[0], "<h3 c=#ffeecc88>Elemental companion: Earth Elemental</h3>");
    // The bonus block is addressed from the end, so the test does not depend on how many lines
    // describe the monster itself.
    const size_t n = elm.size();
    ASSERT_GE(n, 7u);
    EXPECT_EQ(elm[n - 6], "") << "a line break before the bonuses";
    EXPECT_EQ(elm[n - 5], "<hb c=ty>Elemental companion bonuses</hb><c=ta>Arcane level</c><r>9</r>");
    // Level 9 is the first of the 9-10 band: armour 1, ability 3 and four powers, the last of them
    // Improved Evasion.
    EXPECT_EQ(elm[n - 4], "<c=ta>Armour bonus</c><r c=g>+1</r>");
    EXPECT_EQ(elm[n - 3], "<c=ta>Ability bonus</c><r c=g>+3</r>");
    EXPECT_EQ(elm[n - 2], "");
    EXPECT_EQ(elm[n - 1], "<c=ta>Special: </c>Companion Link, Companion Bond, Shared Spells, Improved Evasion")
        << "no trailing line break";
}

TEST_F(CmpTest, ChoiceLineOfAMonster)
{
    Str line;
    mon_choice_line(line, 64);
    // The 7 is the monster's hit dice and the 6 its size. The line carries its own line break at
    // the end.
    EXPECT_EQ(u8s(line), "<ico32=\"misc/spr_0_mo\"> Great Elk <ico=ico/hds t=$s_hds_nd>7 "
                         "<ico=ico/u_sz_6 t=#usize_6_ind>\n");
}

TEST_F(CmpTest, SettingUpCompanions)
{
    // A level-9 companion master (class 10 keeps its levels) and a panther that needs level 4.
    unit_t master;
    // No class list is filled in. The level functions then work from the single class and the
    // total level.
    master.cls = 10;
    master.lv = 9;
    ASSERT_EQ(u_edl(master), 9);
    // The same monster developed to the same level without the set-up, from the same draws.
    crt_srand(9);
    // Creating and developing a unit draws random numbers, so the reference and the companion
    // start from the same seed. Any difference between them then comes from the set-up. The
    // reference goes to level 8, where the set-up is expected to take the companion.
    auto ref = unit_t::from_mon(63, 1);
    u_lv_up_to(*ref, 1, 8, false);
    crt_srand(9);
    auto pet = unit_t::from_mon(63, 1);
    ASSERT_NE(pet, nullptr);
    hr_anm_cmp_lv = 0;
    u_setup_anm_cmp(master, *pet);
    // The first two abilities receive the bonus of 2 and the third stays equal to the reference,
    // which matches the Str/Dex line of the description.
    EXPECT_EQ(pet->abis[0], ref->abis[0] + 2);
    EXPECT_EQ(pet->abis[1], ref->abis[1] + 2);
    EXPECT_EQ(pet->abis[2], ref->abis[2]);
    EXPECT_EQ(pet->cmp_ac, 4);
    for (int32_t p : {1053, 1054, 337, 1052})
        EXPECT_TRUE(pet->pwrs.has(p)) << p;
    // Power 2804 starts at bonus level 9. The master's level is 9, but the bonus level is 6, so
    // using the wrong one of the two would show here.
    EXPECT_FALSE(pet->pwrs.has(2804));
    EXPECT_EQ(pet->lv, 4 + 4) << "lowest level 4 and 4 bonus levels";

    // Under "hr_anm_cmp_lv" the companion keeps its natural armour and takes the raw levels.
    hr_anm_cmp_lv = 1;
    auto pet2 = unit_t::from_mon(63, 1);
    // A value the bonus table does not give, so that any write to the field would be noticed.
    pet2->cmp_ac = -7;
    u_setup_anm_cmp(master, *pet2);
    EXPECT_EQ(pet2->cmp_ac, -7);
    EXPECT_EQ(pet2->lv, 9);

    // A master without companion levels changes nothing.
    unit_t none;
    none.cls = 1;
    none.lv = 5;
    auto pet3 = unit_t::from_mon(63, 1);
    const auto before = pet3->abis;
    u_setup_anm_cmp(none, *pet3);
    EXPECT_EQ(pet3->abis, before);
    EXPECT_TRUE(pet3->pwrs.ents.count(1053) == 0);

    // An elemental companion of a level-9 elementalist (an arcane class).
    unit_t mage;
    mage.cls = 48;
    mage.lv = 9;
    ASSERT_EQ(u_arc_lv(mage), 9);
    crt_srand(9);
    auto eref = unit_t::from_mon(232, 1);
    // The reference goes to level 9 this time, because an elemental companion takes the master's
    // arcane level with no bonus levels on top.
    u_lv_up_to(*eref, 1, 9, false);
    crt_srand(9);
    auto elm = unit_t::from_mon(232, 1);
    u_setup_elm_cmp(mage, *elm);
    EXPECT_EQ(elm->cmp_ac, 1);
    // The ability bonus goes to all six abilities here, not just to the first two as for an animal
    // companion.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(elm->abis[i], eref->abis[i] + 3) << i;
    for (int32_t p : {1052, 1053, 1054, 338})
        EXPECT_TRUE(elm->pwrs.has(p)) << p;
    EXPECT_EQ(elm->lv, 9);
}

// The companion popup run headless with the bundled rules and pictures.
class CmpPopup : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        namespace fs = std::filesystem;
        // The text folder is copied into the test's own program folder before the script context
        // opens and the rules are loaded.
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        bundled_unit_rules_load();
        // The hook runs once per frame while a popup is open. It stands in for the user: the
        // current script receives the topmost popup and may read, paint, click or close it.
        app_hooks().layout = [this] {
            ++frames;
            wnd_t* top = modal_top();
            // A popup that its script never closes would keep the test running forever, so it is
            // ended after 300 frames.
            if (frames > 300) {
                end_modal(modal_quit);
                return;
            }
            if (top && script)
                script(top, frames);
        };
    }
    void TearDown() override
    {
        tip_hide();
        sel_hooks_clear();
        // The rules go before the script context they were loaded through, the reverse of the
        // order in SetUp.
        bundled_unit_rules_reset();
        script_context().close();
        WndRenderKit::TearDown();
    }
    static void lay_out(wnd_t* w)
    {
        // A window is laid out before its children, from the top down.
        w->layout();
        for (wnd_t* c : w->children)
            lay_out(c);
    }
    std::function<void(wnd_t*, int)> script;
    // Counts over the whole test and is not set back between popups, so the limit of 300 is shared
    // by all popups of one test.
    int frames = 0;
};

TEST_F(CmpPopup, CompanionChoiceShowsLevelsAndTheHoveredCompanion)
{
    unit_t u;
    u.cls = 10;
    u.lv = 4;
    std::vector<std::string> captions;
    std::vector<int32_t> values;
    std::string tip;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
        // A failed ASSERT leaves this lambda but not the test. The popup then stays open until the
        // frame limit ends it.
        ASSERT_NE(d, nullptr);
        for (int32_t i = 0; i < d->list->count(); ++i) {
            captions.push_back(u8s(d->list->item_at(i)->caption()));
            values.push_back(d->list->item_at(i)->value);
        }
        // The script paints within the hook, so the windows get their places by hand first.
        lay_out(top);
        // The hover text of the second companion, as the list asks its owner for it.
        ui_msg_t ask{UI_TIP_ITEM};
        ask.a2 = 2;
        ask.a3 = 62;
        // The shared tip record is emptied before the dialog fills it, so the text read below
        // cannot be left over from an earlier hover.
        tip_reset(tip_record());
        d->on_msg(ask, d->list);
        tip = u8s(tip_record().own_text);
        tip_show(tip_record());
        paint();
        if (std::getenv("OMBRATH_FRAME_DIR"))
            save_frame("cmp_popup.png");
        // Entry 5 is monster 63, the last one. The click also ends the popup, so the captions are
        // collected once.
        d->list->click_item(5, 1);
    };
    EXPECT_TRUE(u_choose_anm_cmp(u));
    EXPECT_EQ(u.anm_cmp, 63);
    EXPECT_EQ(values, (ints{cmp_choice_hdr, 11, 62, cmp_choice_hdr, 13, 63}))
        << "companions up to level 4 of class 10, a heading per level";
    // A fatal check, as fixed positions are read next. Headings stand at 0 and 3, with two
    // companions under each.
    ASSERT_EQ(captions.size(), 6u);
    EXPECT_EQ(captions[0], "<m hr c=ty f=b+>Companion level: 1</m>");
    EXPECT_EQ(captions[3], "<m hr c=ty f=b+>Companion level: 4</m>");
    EXPECT_EQ(captions[2].rfind("<ico32=\"misc/spr_0_mo\"> Riding Dog", 0), 0u) << captions[2];
    // The hover text is the animal companion description at companion level 0.
    EXPECT_EQ(tip, u8s(cmp_text(62, 1, 0)));

    // Cancelled: the companion stays.
    script = [](wnd_t*, int) { end_modal(modal_cancel); };
    // Cancelling returns false and must leave the earlier choice of 63 in place.
    EXPECT_FALSE(u_choose_anm_cmp_upto(u, 10, 0));
    EXPECT_EQ(u.anm_cmp, 63);
    // Nothing to choose below the first level: no popup at all.
    int shown = 0;
    script = [&](wnd_t*, int) {
        ++shown;
        // If a popup did open, this closes it at once, and the count reports the failure.
        end_modal(modal_cancel);
    };
    EXPECT_FALSE(u_choose_anm_cmp_upto(u, 0, 0));
    EXPECT_EQ(shown, 0);
}

TEST_F(CmpPopup, SummonChoiceHeadersCountTheCreatures)
{
    std::vector<std::string> captions;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        for (int32_t i = 0; i < d->list->count(); ++i)
            captions.push_back(u8s(d->list->item_at(i)->caption()));
        // Entry 0 is a heading, so entry 1 is the first creature, monster 16.
        d->list->click_item(1, 1);
    };
    EXPECT_EQ(choose_sum_nat(5), 16);
    // Levels 1, 3, 5 for a summon of level 5: 1d4+1, 1d4+1, 1.
    ASSERT_EQ(captions.size(), 7u);
    // The dice follow the distance between the summon and the heading's level: 5 - 1 = 4 and 5 - 3
    // = 2 give 1d4+1, and 5 - 5 = 0 gives a single creature.
    EXPECT_EQ(captions[0], "<m hr c=ty f=b+>Level 1 <c=fc_b>[1d4+1]</c></m>");
    EXPECT_EQ(captions[3], "<m hr c=ty f=b+>Level 3 <c=fc_b>[1d4+1]</c></m>");
    EXPECT_EQ(captions[5], "<m hr c=ty f=b+>Level 5 <c=fc_b>[1]</c></m>");
    // The scripts append to this list by reference, so it is emptied before the next popup.
    captions.clear();
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
        for (int32_t i = 0; i < d->list->count(); ++i)
            captions.push_back(u8s(d->list->item_at(i)->caption()));
        end_modal(modal_cancel);
    };
    // Cancelling gives 0 in place of a monster id.
    EXPECT_EQ(choose_sum_nat(4), 0);
    ASSERT_EQ(captions.size(), 5u);
    // At summon level 4 the distance to level 3 is 1, which gives 1d3. The level 5 group is gone,
    // leaving five entries.
    EXPECT_EQ(captions[3], "<m hr c=ty f=b+>Level 3 <c=fc_b>[1d3]</c></m>");

    // Forms of a level-2 class-10 unit: the riding dog among them.
    unit_t u;
    u.cls = 10;
    u.lv = 2;
    captions.clear();
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
        for (int32_t i = 0; i < d->list->count(); ++i)
            if (d->list->item_at(i)->value == 62)
                d->list->click_item(i, 1);
    };
    EXPECT_EQ(choose_form_t9(u), 62);
}

}  // namespace u_cmp_test
