// Tests of a unit's class levels: the class/level view and its broken forms, adding a level,
// caster-level shares and caster level, spell rings, favoured class and penalty, the class texts
// and the class-feature values.
#include "units/progress/u_cls.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/live_objs.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/cls_fmt.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/combat/u_conds.h"
#include "units/stats/u_facts.h"
#include "units/record/u_unit.h"

namespace {

// Classes of the fixture:
//  1 plain fighter; 2 divine preparing caster, first ring at 4; 3 arcane preparing caster with the
//  default rings; 4 divine known-spells caster, first ring at 4, caster level halved; 5 advances any
//  caster from level 2; 6 advances arcane casters, half up to 10; 7 plain; 8 advances divine
//  casters level for level; 9 arcane caster with a negative divisor; 23 and 25 plain non-player
//  classes. Unit type 5 is class 1005. Race 1 favours class 1, race 2 any class (-9), race 3 has
//  two racial hit dice.
const char* const u_cls_fixture_lua = R"(
clss2 = {
  [1] = { k = 'cls_f', n = 'Fighter' },
  [2] = { k = 'cls_p', n = 'Priest', spl_src = 2, spls_per_lv = 1, ring_lvs = { 0, 4, 6 } },
  [3] = { k = 'cls_m', n = 'Mage', spl_src = 1, spls_per_lv = 1 },
  [4] = { k = 'cls_d', n = 'Druid', spl_src = 2, spls_per_lv = -2, ring_lvs = { 0, 4, 8 }, cl_div = 2 },
  [5] = { k = 'cls_a', n = 'Arcanist', adv = 1, flags = 0x1000 + 0x2000 },
  [6] = { k = 'cls_h', n = 'Halfblade', adv = 1, flags = 0x4000 + 0x20000 },
  [7] = { k = 'cls_r', n = 'Rogue' },
  [8] = { k = 'cls_t', n = 'Theurge', adv = 1, flags = 0x8000 },
  [9] = { k = 'cls_w', n = 'Warlock', spl_src = 1, spls_per_lv = 1, cl_div = -3 },
  [23] = { k = 'cls_x', n = 'Expert' },
  [25] = { k = 'cls_c', n = 'Commoner' },
}
u_tps = { [5] = { k = 'ut_d', n = 'Dragon' } }
_clss_pc = { 1, 2, 3, 4, 5, 6, 7, 8, 9 }
_clss_pc_all = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 23 }
races = {
  [1] = { k = 'r1', n = 'Human', fav_cls = 1 },
  [2] = { k = 'r2', n = 'Elf', fav_cls = -9 },
  [3] = { k = 'r3', n = 'Drake', race_hd = 2 },
}
s_fav_cls = 'favoured'
s_xcls_xp_pnt = 'XP penalty'
)";

// Unit sketch: the fields the class queries read.
struct sketch_t {
    // Every argument has a default, so a row that asks only about a class table can write {} for
    // its unit. Race defaults to 1, which favours class 1, so a penalty row that names no race
    // leaves class 1 out of the comparison. The constructor is not explicit, which lets a table
    // row give the sketch as a plain braced list.
    sketch_t(int32_t c = 0, int32_t l = 0, std::vector<int32_t> cs = {}, std::vector<int32_t> ac = {},
             int32_t r = 1, int32_t bonus = 0)
        : cls(c), lv(l), clss(std::move(cs)), adv_cores(std::move(ac)), race(r), s_cl(bonus)
    {
    }
    int32_t cls;                     // class of a single-class unit
    int32_t lv;                      // level
    std::vector<int32_t> clss;       // class/level pairs
    std::vector<int32_t> adv_cores;  // advancement pairs
    int32_t race;                    // race id
    int32_t s_cl;                    // bonus caster levels
};

// Unit of a sketch.
std::unique_ptr<unit_t> make_unit(const sketch_t& s)
{
    auto u = std::make_unique<unit_t>();
    u->cls = s.cls;
    u->lv = s.lv;
    // An empty list makes a single-class unit, whose class and level are then read from cls and
    // lv. A list with even one lone id already counts as multi-class, so the broken forms must
    // reach the unit unrepaired.
    u->clss = s.clss;
    u->adv_cores = s.adv_cores;
    u->race = s.race;
    // Slot 127 of the derived values holds the bonus caster levels. They count only for a unit
    // that has some caster level of its own: a level 5 Fighter with a bonus of 3 still has caster
    // level 0.
    u->drv[127] = s.s_cl;
    return u;
}

// Flattens pairs for comparison.
std::vector<int32_t> flat(const std::vector<cls_lv_t>& v)
{
    std::vector<int32_t> out;
    for (const cls_lv_t& p : v) out.insert(out.end(), {p.cls, p.lv});
    return out;
}

// Class level test: the fixture's tables loaded, conditions answered from a map, and
// everything put back afterwards.
class UClsTest : public LuaTest {
protected:
    // The globals are saved before the first assertion that can fail. A failed ASSERT leaves SetUp
    // and skips the test body, but TearDown still runs and indexes all four saved marks. The
    // tables and the value cache are global too, so they are emptied before the fixture's script
    // fills them.
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_hr_ = hr_no_xcls_xp_pnt;
        saved_pm_ = {pm_wsp, pm_col, pm_par_b, pm_par_e};
        clss_reset();
        races_reset();
        pwrs_free();
        u_cls_cache_reset();
        ASSERT_TRUE(run(u_cls_fixture_lua));
        load_u_tps();
        load_clss();
        load_races();
    }
    // The indexes follow the order in which SetUp stored the marks: word space, colon, opening and
    // closing bracket. Tests may therefore change the marks or the house rule without putting them
    // back.
    void TearDown() override
    {
        hr_no_xcls_xp_pnt = saved_hr_;
        pm_wsp = saved_pm_[0];
        pm_col = saved_pm_[1];
        pm_par_b = saved_pm_[2];
        pm_par_e = saved_pm_[3];
        clss_reset();
        races_reset();
        pwrs_free();
        u_cls_cache_reset();
        LuaTest::TearDown();
    }
    // Makes power p with value v and name n.
    static void add_pwr(int32_t p, int32_t v, const char16_t* n = u"")
    {
        // ASSERT_NE returns from this helper alone, which has to be void for it, so a failure here
        // is recorded while the calling test goes on with its next line.
        Pwr* r = pwr_new(p, false);
        ASSERT_NE(r, nullptr);
        r->v = v;
        r->n = n;
    }

    // Gives a unit exactly these powers, each taken the given number of times.
    static void give(unit_t& u, const std::map<int32_t, int32_t>& counts)
    {
        // Powers from an earlier call would otherwise add to the next case, since the tests call
        // this repeatedly on one unit. An empty map leaves the unit with no powers at all.
        u.pwrs.clear();
        for (const auto& [p, n] : counts) {
            u.pwrs.add(p, false);
            // The count is written over whatever adding the power set, so {360, 2} means taken
            // exactly twice.
            u.pwrs.entry(p).count = n;
        }
    }

private:
    int32_t saved_hr_ = 0;
    std::vector<Str> saved_pm_;
};

// One row: a unit, a query on it and the expected answer (lists flattened, flags as 0/1).
struct row_t {
    const char* what;
    sketch_t u;
    std::function<std::vector<int32_t>(unit_t&)> q;
    std::vector<int32_t> want;
    // Maps a condition id to its value. The default lets rows without conditions leave the field
    // out.
    std::map<int32_t, int32_t> conds = {};
};

// Query of one number.
std::function<std::vector<int32_t>(unit_t&)> one(std::function<int32_t(unit_t&)> f)
{
    // Yes-or-no answers come out as 0 or 1. Some rows add several of them and expect 0, which
    // holds only when all are false.
    return [f](unit_t& u) { return std::vector<int32_t>{f(u)}; };
}
// Query of an added level: the result, then cls, lv and clss afterwards.
std::function<std::vector<int32_t>(unit_t&)> add_lv(int32_t c)
{
    return [c](unit_t& u) {
        // A braced list is evaluated from left to right, so the level is added before cls and lv
        // are read. The unit's lv is expected to count the new level already: a level 6 Mage
        // adding class 7 becomes Mage 5 and Rogue 1, still at 6. The exception is a unit type at
        // its racial dice, which keeps them: class 1005 at level 2 with two racial dice becomes
        // 1005 at 2 and Mage 1, and lv rises to 3.
        std::vector<int32_t> out{u_add_cls_lv(u, c), u.cls, u.lv};
        out.insert(out.end(), u.clss.begin(), u.clss.end());
        return out;
    };
}

// Rows share the loaded tables but not the unit, so a query that changes its unit, such as adding
// a level, cannot affect the next row. With the default table an arcane ring r opens at level 2r -
// 1: level 3 reaches ring 2 and level 5 reaches ring 3. The row with INT_MAX for both ring and
// level guards that sum against overflow.
TEST_F(UClsTest, QueriesOverTheClassLevelView)
{
    // The shares follow the fixture's tables. Class 6 gives half its level up to 10 and a full
    // level after that: 9 gives 4, 10 gives 5, 12 gives 7. Class 5 starts at its second level, so
    // 6 gives 5. Class 4 gives nothing before its first ring at level 4 and then half, rounded
    // down: 4 gives 2, 7 gives 3. The sum row is Mage 4, class 5 at 3 and class 4 at 2: 4 + 2 + 0
    // = 6.
    const row_t rows[] = {
        // The view and its broken forms.
        {"single view", {3, 5}, [](unit_t& u) { return flat(u_cls_lvs(u)); }, {3, 5}},
        {"single level of own class", {3, 5}, one([](unit_t& u) { return class_level(u, 3); }), {5}},
        {"single level of other class", {3, 5}, one([](unit_t& u) { return class_level(u, 4); }), {0}},
        {"multi first pair of a class", {3, 7, {3, 4, 1, 3, 3, 9}}, one([](unit_t& u) { return class_level(u, 3); }), {4}},
        {"odd clss: lone id is no pair", {3, 7, {3, 5, 7}}, [](unit_t& u) { return flat(u_cls_lvs(u)); }, {3, 5}},
        {"odd clss: ids", {3, 7, {3, 5, 7}}, [](unit_t& u) { return u.cls_ids(); }, {3}},
        {"odd clss: lone id has no level", {3, 7, {3, 5, 7}}, one([](unit_t& u) { return class_level(u, 7) + u.has_cls(7); }), {0}},
        {"lone id is still multi-class", {3, 7, {7}}, one([](unit_t& u) { return u.is_multicls() * 10 + u_is_single_cls(u); }), {10}},
        {"levels in a list", {0, 12, {1, 3, 2, 4, 3, 5}}, one([](unit_t& u) { return u_lvs_in(u, {1, 3, 50}); }), {8}},
        // Adding a level (result, cls, lv, clss).
        {"no class yet", {0, 1}, add_lv(7), {1, 7, 1}},
        {"same single class", {3, 6}, add_lv(3), {6, 3, 6}},
        {"second class", {3, 6}, add_lv(7), {1, 3, 6, 3, 5, 7, 1}},
        {"unit type at its racial dice", {1005, 2, {}, {}, 3}, add_lv(3), {1, 1005, 3, 1005, 2, 3, 1}},
        {"unit type past its racial dice", {1005, 3, {}, {}, 3}, add_lv(3), {1, 1005, 3, 1005, 2, 3, 1}},
        {"class past its racial dice", {7, 2, {}, {}, 3}, add_lv(3), {1, 7, 2, 7, 1, 3, 1}},
        {"multi existing pair", {3, 9, {3, 5, 7, 3}}, add_lv(7), {4, 3, 9, 3, 5, 7, 4}},
        {"multi new pair", {3, 9, {3, 5, 7, 3}}, add_lv(1), {1, 3, 9, 3, 5, 7, 3, 1, 1}},
        {"odd clss drops the lone id", {3, 9, {3, 5, 7}}, add_lv(7), {1, 3, 9, 3, 5, 7, 1}},
        // Caster-level shares.
        {"share, adv from 2, level 1", {}, one([](unit_t&) { return cls_cl_share(5, 1); }), {0}},
        {"share, adv from 2, level 6", {}, one([](unit_t&) { return cls_cl_share(5, 6); }), {5}},
        {"share, half adv, level 9", {}, one([](unit_t&) { return cls_cl_share(6, 9); }), {4}},
        {"share, half adv, level 10", {}, one([](unit_t&) { return cls_cl_share(6, 10); }), {5}},
        {"share, half adv, level 11", {}, one([](unit_t&) { return cls_cl_share(6, 11); }), {6}},
        {"share, half adv, level 12", {}, one([](unit_t&) { return cls_cl_share(6, 12); }), {7}},
        {"share, plain adv", {}, one([](unit_t&) { return cls_cl_share(8, 4); }), {4}},
        {"share, first ring 4, level 3", {}, one([](unit_t&) { return cls_cl_share(4, 3); }), {0}},
        {"share, first ring 4, level 4", {}, one([](unit_t&) { return cls_cl_share(4, 4); }), {2}},
        {"share, first ring 4, level 7", {}, one([](unit_t&) { return cls_cl_share(4, 7); }), {3}},
        {"share, negative divisor", {}, one([](unit_t&) { return cls_cl_share(9, 5); }), {5}},
        {"share, non-caster", {}, one([](unit_t&) { return cls_cl_share(1, 5); }), {0}},
        {"share, unknown class", {}, one([](unit_t&) { return cls_cl_share(50, 5); }), {0}},
        {"share, class 0", {}, one([](unit_t&) { return cls_cl_share(0, 5); }), {0}},
        {"share, level 0", {}, one([](unit_t&) { return cls_cl_share(3, 0); }), {0}},
        // Caster level.
        {"caster, single", {3, 5}, one([](unit_t& u) { return u.caster_lv(); }), {5}},
        {"caster, bonus and conditions", {3, 5, {}, {}, 1, 3}, one([](unit_t& u) { return u.caster_lv(); }), {7}, {{1147, 0}, {52, 2}}},
        {"caster, none even with bonus", {1, 5, {}, {}, 1, 3}, one([](unit_t& u) { return u.caster_lv(); }), {0}, {{1147, 0}}},
        {"caster, sum of shares", {3, 9, {3, 4, 5, 3, 4, 2}}, one([](unit_t& u) { return u.caster_lv(); }), {6}},
        {"caster, unit type counts nothing", {1005, 6, {1005, 6}}, one([](unit_t& u) { return u.caster_lv(); }), {0}},
        // Kinds of caster.
        {"plain unit casts nothing", {1, 5}, one([](unit_t& u) { return u.is_caster() + u.has_arcane_cls() + u.has_divine_cls() + u_has_known_spl_cls(u); }), {0}},
        {"kinds of a druid", {1, 6, {1, 5, 4, 1}}, [](unit_t& u) { return std::vector<int32_t>{u.is_caster(), u.has_arcane_cls(), u.has_divine_cls(), u_has_known_spl_cls(u)}; }, {1, 0, 1, 1}},
        {"preparing caster sharing a level", {3, 1}, one([](unit_t& u) { return u_has_prep_caster(u); }), {1}},
        {"preparing caster before its first ring", {2, 3}, one([](unit_t& u) { return u_has_prep_caster(u); }), {0}},
        {"first ring is", {}, [](unit_t&) { return std::vector<int32_t>{cls_first_ring_is(4, 4), cls_first_ring_is(4, 3), cls_first_ring_is(3, 0)}; }, {1, 0, 1}},
        // Spell rings.
        {"ring 0", {3, 20}, one([](unit_t& u) { return u_can_cast_ring(u, 0, 3); }), {0}},
        {"arcane rings at level 3", {3, 3}, [](unit_t& u) { return std::vector<int32_t>{u_can_cast_ring(u, 1, 1), u_can_cast_ring(u, 2, 1), u_can_cast_ring(u, 3, 1)}; }, {1, 1, 0}},
        {"arcane unit, divine ring", {3, 20}, one([](unit_t& u) { return u_can_cast_ring(u, 1, 2); }), {0}},
        {"divine ring by table", {0, 6, {2, 6}}, [](unit_t& u) { return std::vector<int32_t>{u_can_cast_ring(u, 1, 2), u_can_cast_ring(u, 2, 3), u_can_cast_ring(u, 3, 2)}; }, {1, 1, 0}},
        {"advanced levels reach the ring", {0, 5, {3, 2, 5, 3}, {5, 3}}, one([](unit_t& u) { return u_can_cast_ring(u, 3, 1); }), {1}},
        {"without the advancement", {0, 5, {3, 2, 5, 3}}, one([](unit_t& u) { return u_can_cast_ring(u, 3, 1); }), {0}},
        {"plain classes", {1, 5}, [](unit_t& u) { return std::vector<int32_t>{u_can_cast_ring(u, 3, 0), u_can_cast_ring(u, 4, 0)}; }, {1, 0}},
        {"unknown kind", {3, 20}, one([](unit_t& u) { return u_can_cast_ring(u, 1, 7) + u_can_cast_ring(u, 1, -1); }), {0}},
        {"huge ring", {3, INT_MAX}, one([](unit_t& u) { return u_can_cast_ring(u, INT_MAX, 3); }), {0}},
        // Advancement.
        {"advanced classes, odd adv_cores", {0, 9, {5, 3, 3, 4, 2, 2}, {5, 3, 5, 2, 8}}, [](unit_t& u) { return u_adv_clss(u, 5); }, {3, 2}},
        {"advanced level", {0, 9, {5, 3, 3, 4, 8, 2}, {5, 3, 8, 3, 5}}, one([](unit_t& u) { return u_cls_lv_adv(u, 3); }), {9}},
        {"advanced level of a missing class", {0, 9, {5, 3}, {5, 3}}, one([](unit_t& u) { return u_cls_lv_adv(u, 3); }), {0}},
        // Favoured class and penalty.
        {"race's favoured class", {3, 5}, one([](unit_t& u) { return u_fav_cls(u); }), {1}},
        {"any: highest non-advanced", {0, 13, {1, 3, 5, 6, 7, 4}, {}, 2}, one([](unit_t& u) { return u_fav_cls(u); }), {7}},
        {"any: first on a tie", {0, 10, {1, 5, 7, 5}, {}, 2}, one([](unit_t& u) { return u_fav_cls(u); }), {1}},
        {"any: only advanced", {0, 5, {5, 5}, {}, 2}, one([](unit_t& u) { return u_fav_cls(u); }), {0}},
        {"penalty 6/5/2", {0, 13, {1, 6, 2, 5, 3, 2}}, one([](unit_t& u) { return u_xcls_xp_pnt(u); }), {20}},
        {"penalty 6/5/4", {0, 15, {1, 6, 2, 5, 3, 4}}, one([](unit_t& u) { return u_xcls_xp_pnt(u); }), {0}},
        {"penalty 6/5", {0, 11, {1, 6, 2, 5}}, one([](unit_t& u) { return u_xcls_xp_pnt(u); }), {0}},
        {"penalty, single class", {3, 20}, one([](unit_t& u) { return u_xcls_xp_pnt(u); }), {0}},
        {"penalty, two lagging", {0, 20, {1, 2, 2, 9, 3, 2, 7, 7}}, one([](unit_t& u) { return u_xcls_xp_pnt(u); }), {40}},
        {"penalty, unit type and advanced dropped", {0, 20, {1005, 9, 2, 9, 5, 1, 3, 2}}, one([](unit_t& u) { return u_xcls_xp_pnt(u); }), {20}},
        {"penalty, any: favoured is the top", {0, 13, {2, 6, 1, 5, 3, 2}, {}, 2}, one([](unit_t& u) { return u_xcls_xp_pnt(u); }), {20}},
        {"penalty, tie at the top", {0, 12, {2, 5, 3, 5, 7, 2}}, one([](unit_t& u) { return u_xcls_xp_pnt(u); }), {20}},
        // Class-feature values.
        {"bit set", {}, [](unit_t&) { return std::vector<int32_t>{bit_set(0x80000000u, 31), bit_set(4, 2), bit_set(4, 1), bit_set(~0u, 32), bit_set(~0u, -1)}; }, {1, 1, 0, 0, 0}},
    };
    for (const row_t& r : rows) {
        std::unique_ptr<unit_t> u = make_unit(r.u);
        // Held conditions go straight into the unit's conditions part, without start effects.
        for (const auto& [id, v] : r.conds) {
            // Indexing creates the entry, and the id has to be stored inside it as well as used as
            // the key. In the caster row the Mage's 5 levels and 3 bonus levels would make 8;
            // conditions 1147 and 52 together bring that to 7.
            cond_app_t& a = u->conds.conds[id];
            a.id = id;
            a.value = v;
        }
        // The whole list is compared, so a missing or extra element fails as well as a wrong
        // number.
        EXPECT_EQ(r.q(*u), r.want) << r.what;
    }
}

// Class 23 is listed in _clss_pc_all but not in _clss_pc, and these three queries treat it as a
// non-player class, just like 25.
TEST_F(UClsTest, TiesOfMainAndTopClasses)
{
    struct tie_t {
        const char* what;
        sketch_t u;
        // The main class is the first player class in pair order, whatever its level, or the first
        // class when there is no player class. The top class is the highest player class, the
        // earlier pair winning a tie, and falls back to the highest class of any kind. The last
        // query has no such fallback and answers 0. For 23 at 3 and 25 at 5 that gives 23, 25 and
        // 0.
        int32_t main, top, top_any;
    } rows[] = {
        {"single class", {23, 5}, 23, 23, 0},
        {"single player class", {3, 5}, 3, 3, 3},
        {"main is first in pair order, top the highest", {0, 9, {7, 1, 2, 8}}, 7, 2, 2},
        {"non-player classes are passed over", {0, 14, {23, 9, 2, 5}}, 2, 2, 2},
        {"first of equal player classes", {0, 10, {23, 9, 2, 5, 3, 5}}, 2, 2, 2},
        {"no player class: first, highest", {0, 8, {23, 3, 25, 5}}, 23, 25, 0},
        {"no player class, tie: the first", {0, 8, {23, 4, 25, 4}}, 23, 23, 0},
        {"no player class, no level", {0, 0, {23, 0, 25, 0}}, 23, 0, 0},
        {"player class at level 0 still counts", {0, 3, {23, 3, 7, 0}}, 7, 7, 7},
        {"lone id", {0, 3, {7}}, 0, 0, 0},
    };
    for (const tie_t& r : rows) {
        std::unique_ptr<unit_t> u = make_unit(r.u);
        EXPECT_EQ(u_main_cls(*u), r.main) << r.what;
        EXPECT_EQ(u_top_pc_cls(*u), r.top) << r.what;
        EXPECT_EQ(u_top_pc_cls_any(*u), r.top_any) << r.what;
    }
}

TEST_F(UClsTest, HouseRuleRemovesThePenalty)
{
    std::unique_ptr<unit_t> u = make_unit({0, 13, {1, 6, 2, 5, 3, 2}});
    // Class 1 is favoured and left out, which leaves 5 and 2. A class more than one level behind
    // the highest of the rest costs 20, so the Mage at 2 does. Checking this first shows that the
    // 0 below comes from the house rule and not from the levels.
    ASSERT_EQ(u_xcls_xp_pnt(*u), 20);
    hr_no_xcls_xp_pnt = 1;
    EXPECT_EQ(u_xcls_xp_pnt(*u), 0);
}

TEST_F(UClsTest, ClassFeatureValuesFromPowers)
{
    // The records must exist before the first tier query, because their values are read once and
    // kept until the cache is reset.
    add_pwr(1534, 5);
    add_pwr(96, 4);
    add_pwr(344, 3);
    add_pwr(343, 2);
    // The dice texts take their label from the power's record, so these two need a name, while
    // their value can stay 0.
    add_pwr(334, 0, u"Sneak Attack");
    add_pwr(1304, 0, u"Death Strike");
    std::unique_ptr<unit_t> u = make_unit({6, 5});

    // With none of the listed powers known the tier value is that of power 343, which is 2, so
    // knowing 343 itself changes nothing. When two are known, the larger value is expected: 96
    // with 344 gives 4.
    struct tier_t {
        std::map<int32_t, int32_t> known;
        int32_t want;
    } tiers[] = {{{}, 2}, {{{344, 1}}, 3}, {{{96, 1}, {344, 1}}, 4}, {{{1534, 1}, {96, 1}}, 5}, {{{343, 1}}, 2}};
    for (const tier_t& t : tiers) {
        give(*u, t.known);
        EXPECT_EQ(u_tier_val(*u), t.want) << t.known.size();
    }
    // The values are read once: a changed record shows only after the reset.
    const_cast<Pwr&>(pwr_by_id(343)).v = 9;
    give(*u, {});
    EXPECT_EQ(u_tier_val(*u), 2);
    // Until this call the unit without powers still gets the old 2; afterwards the changed
    // record's 9 is read.
    u_cls_cache_reset();
    EXPECT_EQ(u_tier_val(*u), 9);

    // The sneak attack dice add up how often 360 and 334 were taken: 2 + 1 = 3.
    give(*u, {{360, 2}, {334, 1}, {1304, 3}});
    EXPECT_EQ(u_snk_atk_dice(*u), 3);
    EXPECT_EQ(u_keen_precision_n(*u), 3);
    EXPECT_EQ(u8(u_snk_dice_text(3)), "<c=g>+3d6</c>\tSneak Attack");
    EXPECT_EQ(u8(u_keen_precision_text(1)), "<c=g>+1d6</c>\tDeath Strike");

    // Class-6 percentage: (ok, value) for a unit of class 6, its level, a and a start value of 80.
    struct pct_t {
        const char* what;
        int32_t lv;
        bool has388;
        int32_t a;
        bool ok;
        // The part taken off is value * level / a, rounded down, and not the part that remains: at
        // level 3 with a of 7, 80 * 3 / 7 is 34, which leaves 46. From level 20 nothing is left,
        // even where the formula would leave some, as with a of 30. Level 19 with a of 38 still
        // follows the formula: 80 - 40 = 40.
        int32_t value;
    } pcts[] = {
        {"scaled", 5, true, 10, true, 40},
        {"rounded down", 3, true, 7, true, 46},
        {"level reaches a", 10, true, 10, true, 0},
        {"level 20", 20, true, 30, true, 0},
        {"level 19", 19, true, 38, true, 40},
        {"a 0", 5, true, 0, false, 80},
        {"no power 388", 5, false, 10, false, 80},
        {"no class-6 level", 0, true, 10, false, 80},
    };
    for (const pct_t& p : pcts) {
        // The two classes always add up to level 20. In the row without class-6 levels the pair
        // for class 6 is still there at level 0, so the answer has to depend on the level and not
        // on the pair being present.
        std::unique_ptr<unit_t> w = make_unit({0, 20, {1, 20 - p.lv, 6, p.lv}});
        give(*w, p.has388 ? std::map<int32_t, int32_t>{{388, 1}} : std::map<int32_t, int32_t>{});
        // The value goes in and comes back through the same variable, and a false result must
        // leave the 80 as it was.
        int32_t v = 80;
        EXPECT_EQ(u_cls6_pct(*w, p.a, v), p.ok) << p.what;
        EXPECT_EQ(v, p.value) << p.what;
    }
}

TEST_F(UClsTest, PowerRulesSeeTheClassLevels)
{
    // Two answers are 5 for different reasons. Mage 2 advanced by class 5 counts all three of its
    // levels, 2 + 3. The caster level takes class 5's share, which starts at its second level, and
    // the bonus: 2 + 2 + 1.
    std::unique_ptr<unit_t> u = make_unit({0, 5, {3, 2, 5, 3}, {5, 3}, 1, 1});
    give(*u, {{360, 1}, {334, 2}});
    const unit_facts_t f(*u);
    EXPECT_EQ(f.cls_ids(), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(f.class_level(3), 2);
    EXPECT_EQ(f.cls_lv_adv(3), 5);
    EXPECT_EQ(f.caster_lv(), 5) << "shares 2 + 2, one bonus level";
    EXPECT_EQ(f.snk_atk_dice(), 3);
}

TEST_F(UClsTest, ClassFormatters)
{
    // The argument order differs between the formatters: the line takes the level first and then
    // the class id, the level link takes the id first.
    EXPECT_EQ(u8(cls_line_text(7, 3, Str(u"Mage"))), "<ico=ico/lv><b>7</b>\t<ico=clss/cls_3>Mage");
    // Each level link ends with a slash, so a text that joins several has to drop the last one.
    EXPECT_EQ(u8(cls_lv_link_text(3, 7)), "<t=#cls_3_inb tk=cls_3 tw=-800 c=y>7<ico=clss/cls_3></t>/");
    EXPECT_EQ(u8(cls_link_text(3, Str(u"Mage"))), "<t=#cls_3_inb tk=cls_3 tw=-800><ico=clss/cls_3>Mage</t>");
    // Class 12 is not in the fixture: the icon tag is built from the id alone and needs no class
    // record.
    EXPECT_EQ(u8(cls_icon_text(12)), "<ico=clss/cls_12>");
}

TEST_F(UClsTest, ClassTextsUseTheLanguagesMarks)
{
    // The marks are unlike ordinary punctuation, so a text that had its separators fixed in the
    // code would not match the expected strings.
    pm_wsp = u"_";
    pm_col = u" = ";
    pm_par_b = u" [";
    pm_par_e = u"]";

    // Short texts: appended, pairs joined by "/" with the word-space mark.
    struct short_t {
        sketch_t u;
        const char* want;
    } shorts[] = {
        {{3, 5}, "x:Mage"},
        {{0, 7, {3, 5, 1, 2}}, "x:5_Mage/2_Fighter"},
        {{0, 7, {3, 5, 1}}, "x:5_Mage"},
        {{0, 7, {1}}, "x:"},
    };
    for (const short_t& s : shorts) {
        std::unique_ptr<unit_t> u = make_unit(s.u);
        Str out(u"x:");
        // The text is added to what the string already holds, which the leading "x:" shows. A lone
        // id at the end of the pairs adds nothing, and a unit whose list is only a lone id leaves
        // the string unchanged.
        u_cls_short_text(*u, out);
        EXPECT_EQ(u8(out), s.want);
    }

    std::unique_ptr<unit_t> single = make_unit({3, 5});
    EXPECT_EQ(u8(u_cls_icon_text(*single, false)), "<t=#cls_3_inb tk=cls_3 tw=-800><ico=clss/cls_3>Mage</t>");
    // The second argument asks for the icon alone: the link stays and the class name goes.
    EXPECT_EQ(u8(u_cls_icon_text(*single, true)), "<t=#cls_3_inb tk=cls_3 tw=-800><ico=clss/cls_3></t>");
    std::unique_ptr<unit_t> classless = make_unit({0, 1});
    EXPECT_EQ(u8(u_cls_icon_text(*classless, false)), "") << "a character being made shows no class icon";
    EXPECT_EQ(u8(u_cls_icon_text(*classless, true)), "");

    // Penalty 20: favoured mark, the advanced class's icons, the red line.
    std::unique_ptr<unit_t> u = make_unit({0, 17, {1, 7, 2, 5, 3, 2, 5, 3}, {5, 3, 5, 2}});
    // Class 1 is favoured and class 5 is an advancing class, so neither is compared. Priest 5 and
    // Mage 2 remain, three levels apart, which costs 20.
    ASSERT_EQ(u_xcls_xp_pnt(*u), 20);
    // Class lines are separated by a line break with none after the last, where the penalty's rule
    // follows directly. The bracketed icons keep the order of the advancement pairs, 3 before 2.
    EXPECT_EQ(u8(u_cls_list_text(*u, true)),
              "<ico=ico/lv><b>7</b>\t<ico=clss/cls_1>Fighter [favoured]\n"
              "<ico=ico/lv><b>5</b>\t<ico=clss/cls_2>Priest\n"
              "<ico=ico/lv><b>2</b>\t<ico=clss/cls_3>Mage\n"
              "<ico=ico/lv><b>3</b>\t<ico=clss/cls_5>Arcanist [<ico=clss/cls_3><ico=clss/cls_2>]"
              "<hr>XP penalty = <c=r>20%</c>");
    EXPECT_EQ(u8(u_cls_list_text(*u, false)).find("<hr>"), std::string::npos);
    // Unit types take the favoured mark; an advanced class advancing nothing takes none.
    std::unique_ptr<unit_t> mon = make_unit({0, 9, {1005, 6, 5, 3}});
    // The penalty line is asked for here as well, but this unit has no penalty, so none is added.
    EXPECT_EQ(u8(u_cls_list_text(*mon, true)),
              "<ico=ico/lv><b>6</b>\t<ico=clss/cls_1005>Dragon [favoured]\n"
              "<ico=ico/lv><b>3</b>\t<ico=clss/cls_5>Arcanist");

    // The multi-class icon: colour by penalty, the unit's link, one link per pair.
    const std::string icon = u8(u_cls_icon_text(*u, false));
    // The first closing bracket ends the multi-class icon's own tag. What follows is the row of
    // class links, and the form with the icon alone returns just this head.
    const std::string head = icon.substr(0, icon.find('>') + 1);
    EXPECT_EQ(icon.substr(head.size()), "<t=#cls_1_inb tk=cls_1 tw=-800 c=y>7<ico=clss/cls_1></t>/"
                                        "<t=#cls_2_inb tk=cls_2 tw=-800 c=y>5<ico=clss/cls_2></t>/"
                                        "<t=#cls_3_inb tk=cls_3 tw=-800 c=y>2<ico=clss/cls_3></t>/"
                                        "<t=#cls_5_inb tk=cls_5 tw=-800 c=y>3<ico=clss/cls_5></t>");
    EXPECT_EQ(u8(u_cls_icon_text(*u, true)), head);
    EXPECT_EQ(head.rfind("<ico=ico/clss t=&clss:", 0), 0u) << head;
    EXPECT_NE(head.find(" c=#ffee9911>"), std::string::npos) << head;
    // The colour depends on the penalty: none gives fff8f8ee, 20 gives ffee9911 and 40 gives
    // ffee3366. In the last row both class 3 at 2 and class 7 at 7 are more than one level behind
    // class 2 at 9, so 20 is counted twice.
    struct col_t {
        std::vector<int32_t> clss;
        const char* colour;
    } cols[] = {
        {{1, 6, 2, 5}, " c=#fff8f8ee>"},
        {{1, 6, 2, 5, 3, 2}, " c=#ffee9911>"},
        {{1, 2, 2, 9, 3, 2, 7, 7}, " c=#ffee3366>"},
    };
    for (const col_t& c : cols) {
        std::unique_ptr<unit_t> w = make_unit({0, 20, c.clss});
        EXPECT_NE(u8(u_cls_icon_text(*w, true)).find(c.colour), std::string::npos) << c.colour;
    }

    // The link names the unit while it lives, and nothing after.
    const std::string id = head.substr(head.find("&clss:"), head.find(" c=") - head.find("&clss:"));
    // The link is plain ASCII, so widening it one character at a time gives the same text in
    // UTF-16.
    const Str link(std::u16string(id.begin(), id.end()));
    EXPECT_EQ(u_of_clss_link(link), u.get());
    EXPECT_EQ(u_of_clss_link(Str(u"&clss:zz")), nullptr);
    EXPECT_EQ(u_of_clss_link(Str(u"&itm:1")), nullptr);
    // The link carries only an address as text. Once the unit is destroyed the lookup has to find
    // that the address is no longer registered, without reading the memory behind it.
    u.reset();
    EXPECT_EQ(u_of_clss_link(link), nullptr);
    // An address alive as another kind of object is no unit.
    int32_t other = 0;
    // Registered as an item, the address passes the check for being alive, so only the kind of
    // object can turn it down.
    live_add(&other, live_itm);
    EXPECT_EQ(u_of_clss_link(str_fmt(u"&clss:%p", static_cast<const void*>(&other))), nullptr);
    // The variable lives on the stack, so leaving it registered would keep an entry for memory
    // that is reused after the test.
    live_remove(&other);

    // Names keep the order of the ids given. The unknown class 50 and the Commoner (25), which is
    // in neither player list, are skipped without leaving an empty place between slashes, while
    // the Expert (23) is named.
    EXPECT_EQ(u8(clss_names_text({3, 50, 25, 23, 1})), "Mage/Expert/Fighter");
    EXPECT_EQ(u8(clss_names_text({50, 25})), "");
}

}  // namespace
