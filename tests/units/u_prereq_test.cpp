// Tests of class prerequisites: each prerequisite field in turn, the three relaxing house rules,
// the alternative power rule of class 47 and the alignment test.
#include "units/progress/u_prereq.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/lua_test_util.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

namespace {

// Casters: 2 divine (ring 2 at 4), 3 arcane (default rings), 4 known-spells divine, 8 advances a
// divine class. Classes 30.. carry one prerequisite each; 47 needs powers 19, 2811 and 50.
const char* const prereq_lua = R"(
clss2 = {
  [1] = { k = 'cls_f', n = 'Fighter', flags = 0x1 },
  [2] = { k = 'cls_p', n = 'Priest', spl_src = 2, spls_per_lv = 1, ring_lvs = { 0, 1, 4 } },
  [3] = { k = 'cls_m', n = 'Mage', spl_src = 1, spls_per_lv = 1 },
  [4] = { k = 'cls_d', n = 'Druid', spl_src = 2, spls_per_lv = -2 },
  [8] = { k = 'cls_t', n = 'Theurge', adv = 1, flags = 0x8000 },
  [30] = { k = 'c30', n = 'Open' },
  [31] = { k = 'c31', n = 'Bab', req_bab = 3 },
  [32] = { k = 'c32', n = 'Cl', req_cl = 3 },
  [33] = { k = 'c33', n = 'Free', req_free_arcane = 1 },
  [34] = { k = 'c34', n = 'Arc', req_arcane_lv = 2 },
  [35] = { k = 'c35', n = 'Div', req_divine_lv = 2 },
  [36] = { k = 'c36', n = 'Snk', req_snk_atk = 3 },
  [38] = { k = 'c38', n = 'Race', req_races = { 5 } },
  [39] = { k = 'c39', n = 'AnyRace', req_races = { -1, 5 } },
  [40] = { k = 'c40', n = 'Pwr', req_pwrs = { 50, 420 } },
  [41] = { k = 'c41', n = 'Spl', req_spls = { 60 } },
  [42] = { k = 'c42', n = 'Skl', req_skls = { 7, 4 } },
  [43] = { k = 'c43', n = 'Lang', req_langs = { 2, 3 } },
  [44] = { k = 'c44', n = 'Two', req_bab = 1, req_langs = { 2 } },
  [47] = { k = 'c47', n = 'Alt', req_pwrs = { 19, 2811, 50 } },
}
_clss_pc = { 1, 2, 3, 4, 8 }
races = {
  [1] = { k = 'r1', n = 'Human' },
  [5] = { k = 'r5', n = 'Elf' },
  [6] = { k = 'r6', n = 'Wood elf', major = 5 },
}
u_alns = {
  [1] = { k = 'a1', n = 'Good', ns = { 1 } },
  [2] = { k = 'a2', n = 'Evil', ns = { 2 } },
  [3] = { k = 'a3', n = 'Not evil', ns = { 1, 3 } },
}
)";

// Unit sketch: classes as pairs, race, powers, skill ranks of skill 7, languages, alignment.
struct who_t {
    // Flat pairs of class id and level: {2, 3, 8, 1} is class 2 at level 3 with class 8 at level
    // 1. The rows fill these fields by position and leave the tail to the defaults, so a new field
    // belongs at the end, or values in the existing rows shift.
    std::vector<int32_t> clss = {1, 1};
    int32_t race = 1;
    std::vector<int32_t> pwrs = {};
    int32_t skl7 = 0;
    std::vector<int32_t> langs = {};
    // Pairs of an advancing class and the class it advances. With {8, 2}, three levels of class 2
    // and one of class 8 reach the level 4 that ring 2 asks for; class 2 at level 3 alone falls
    // short.
    std::vector<int32_t> adv_cores = {};
};

// Turns a sketch into a unit through its plain fields, without a calculator run, so a row controls
// exactly what the prerequisite checks see.
std::unique_ptr<unit_t> make(const who_t& w)
{
    auto u = std::make_unique<unit_t>();
    u->clss = w.clss;
    // The first class listed becomes the unit's main one; an empty list gives 0 instead of reading
    // past the end.
    u->cls = w.clss.empty() ? 0 : w.clss[0];
    u->lv = 0;
    // Starts at 1 and steps by 2 to add up the levels and skip the ids: {2, 3, 8, 1} gives 3 + 1 =
    // 4.
    for (size_t i = 1; i < w.clss.size(); i += 2) u->lv += w.clss[i];
    u->adv_cores = w.adv_cores;
    u->race = w.race;
    // Spells go in here as well: the row for class 41 meets its spell requirement with id 60 in
    // this list. An id may repeat, as 360 does in the sneak dice row.
    for (int32_t p : w.pwrs) u->pwrs.add(p, false);
    if (w.skl7) u->skls[7].rks = w.skl7;
    u->langs = w.langs;
    return u;
}

class UPrereqTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // Filled before the assertion below can end SetUp, because gtest still runs TearDown after
        // a fatal failure here and TearDown indexes this vector.
        saved_ = {hr_zat_req, hr_cls_race_0, hr_zbm_req};
        // The rule tables are program-wide, so whatever an earlier test loaded has to go before
        // this test's classes, races and alignments come in.
        clss_reset();
        races_reset();
        alns_reset();
        pwrs_free();
        u_cls_cache_reset();
        cls_alt_pwr_req_reset();
        // The loaders below read the Lua tables this chunk defines, so it must run first, and
        // after LuaTest::SetUp.
        ASSERT_TRUE(run(prereq_lua));
        load_clss();
        load_races();
        load_u_alns();
    }
    void TearDown() override
    {
        hr_zat_req = saved_[0];
        hr_cls_race_0 = saved_[1];
        hr_zbm_req = saved_[2];
        clss_reset();
        races_reset();
        alns_reset();
        pwrs_free();
        u_cls_cache_reset();
        cls_alt_pwr_req_reset();
        LuaTest::TearDown();
    }

private:
    // The three house rules in the order SetUp lists them; TearDown and the hrs column of the rows
    // use the same order.
    std::vector<int32_t> saved_;
};

// One row: class, unit, house rules (zat, race 0, zbm) and the answer.
struct row_t {
    const char* what;
    int32_t cls;
    who_t who;
    // Needs exactly three entries, since the loop indexes 0 to 2 without a size check.
    std::vector<int32_t> hrs;
    bool want;
};

// Runs each row through check_prerequisites with its own unit and house rules. Most fields get a
// row that just passes beside one that just fails, such as skill ranks 4 and 3 against a
// requirement of 4, so a shifted comparison shows up.
TEST_F(UPrereqTest, EachPrerequisiteAndHouseRule)
{
    const std::vector<row_t> rows = {
        {"no prerequisite", 30, {}, {0, 0, 0}, true},
        {"unknown class", 999, {}, {0, 0, 0}, true},
        {"bab met", 31, {{1, 3}}, {0, 0, 0}, true},
        {"bab short", 31, {{1, 2}}, {0, 0, 0}, false},
        {"caster level met", 32, {{3, 3}}, {0, 0, 0}, true},
        {"caster level of a fighter", 32, {{1, 5}}, {0, 0, 0}, false},
        {"known-spells class", 33, {{4, 1}}, {0, 0, 0}, true},
        {"preparing class only", 33, {{3, 5}}, {0, 0, 0}, false},
        {"arcane ring 2 at 3", 34, {{3, 3}}, {0, 0, 0}, true},
        {"arcane ring 2 at 2", 34, {{3, 2}}, {0, 0, 0}, false},
        {"divine ring not arcane", 34, {{2, 9}}, {0, 0, 0}, false},
        {"divine ring 2 by level", 35, {{2, 4}}, {0, 0, 0}, true},
        {"divine ring 2 short", 35, {{2, 3}}, {0, 0, 0}, false},
        {"divine ring 2 by advancement", 35, {{2, 3, 8, 1}, 1, {}, 0, {}, {8, 2}}, {0, 0, 0}, true},
        {"sneak dice short", 36, {{1, 5}, 1, {360, 360}}, {0, 0, 0}, false},
        {"sneak dice ignored by rule", 36, {{1, 5}}, {1, 0, 0}, true},
        {"race listed", 38, {{1, 1}, 5}, {0, 0, 0}, true},
        {"major race listed", 38, {{1, 1}, 6}, {0, 0, 0}, true},
        {"race not listed", 38, {{1, 1}, 1}, {0, 0, 0}, false},
        {"race ignored by rule", 38, {{1, 1}, 1}, {0, 1, 0}, true},
        {"race list opened by -1", 39, {{1, 1}, 1}, {0, 0, 0}, true},
        {"powers known, 420 free", 40, {{1, 1}, 1, {50}}, {0, 0, 0}, true},
        {"power missing", 40, {{1, 1}, 1, {}}, {0, 0, 0}, false},
        {"spell known", 41, {{1, 1}, 1, {60}}, {0, 0, 0}, true},
        {"spell missing", 41, {{1, 1}, 1, {61}}, {0, 0, 0}, false},
        {"skill ranks met", 42, {{1, 1}, 1, {}, 4}, {0, 0, 0}, true},
        {"skill ranks short", 42, {{1, 1}, 1, {}, 3}, {0, 0, 0}, false},
        {"every language", 43, {{1, 1}, 1, {}, 0, {3, 2}}, {0, 0, 0}, true},
        {"one language missing", 43, {{1, 1}, 1, {}, 0, {2}}, {0, 0, 0}, false},
        {"two fields, second fails", 44, {{1, 1}, 1, {}, 0, {}}, {0, 0, 0}, false},
        {"two fields met", 44, {{1, 1}, 1, {}, 0, {2}}, {0, 0, 0}, true},
        {"47 all powers", 47, {{1, 1}, 1, {19, 2811, 50}}, {0, 0, 0}, true},
        {"47 without 19, no rule", 47, {{1, 1}, 1, {2811, 50}}, {0, 0, 0}, false},
        {"47 without 19 under rule", 47, {{1, 1}, 1, {2811, 50}}, {0, 0, 1}, true},
        {"47 without both under rule", 47, {{1, 1}, 1, {50}}, {0, 0, 1}, true},
        {"47 rule still needs the rest", 47, {{1, 1}, 1, {2811}}, {0, 0, 1}, false},
    };
    for (const row_t& r : rows) {
        hr_zat_req = r.hrs[0];
        hr_cls_race_0 = r.hrs[1];
        hr_zbm_req = r.hrs[2];
        // Cleared for each row so that nothing cached for the previous unit can answer for this
        // one. The units are freed at the end of each pass, and a new one may even get the same
        // address.
        u_cls_cache_reset();
        auto u = make(r.who);
        EXPECT_EQ(check_prerequisites(*u, r.cls), r.want) << r.what;
    }
}

TEST_F(UPrereqTest, AlternativeRuleOnlyForClass47)
{
    hr_zbm_req = 1;
    auto u = make({{1, 1}, 1, {50}});
    // The unit knows 50 but neither 19 nor 2811, so the rule waives the two and finds the rest of
    // the list met.
    EXPECT_TRUE(cls_alt_pwr_req(*u, 47));
    EXPECT_FALSE(cls_alt_pwr_req(*u, 40));
    // Knowing both waived powers leaves the ordinary list in force.
    auto both = make({{1, 1}, 1, {19, 2811, 50}});
    // False here does not mean the class is barred: the row "47 all powers" passes for the same
    // powers through the ordinary list.
    EXPECT_FALSE(cls_alt_pwr_req(*both, 47));
    hr_zbm_req = 0;
    // The same unit that passed above now fails, so the house rule alone made the difference.
    EXPECT_FALSE(cls_alt_pwr_req(*u, 47));
}

TEST_F(UPrereqTest, AlignmentAgainstTheClass)
{
    struct arow_t {
        int32_t u_aln, cls_aln;
        bool want;
    };
    // An alignment of 0 on either side passes, and so does a class alignment missing from the
    // table, here 20. Otherwise the unit's alignment must be in the ns list of the class's
    // alignment: 3 lists 1 and 3, so 1 passes and 2 fails. An unlisted unit alignment such as 7
    // fails.
    const std::vector<arow_t> rows = {
        {0, 2, true}, {1, 0, true}, {2, 20, true}, {1, 3, true}, {2, 1, false}, {2, 3, false}, {7, 1, false},
    };
    for (const arow_t& r : rows) {
        unit_t u;
        u.aln = r.u_aln;
        cls_t k;
        k.aln = r.cls_aln;
        EXPECT_EQ(u_aln_ok_for_cls(u, k), r.want) << r.u_aln << " in " << r.cls_aln;
    }
}

}  // namespace
