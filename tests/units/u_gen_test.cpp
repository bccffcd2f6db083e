// Tests of unit generation: monster units dealt from the ability arrays with the class rule of the
// monster's row, characters from builds with racial levels and house-rule marks, the class record,
// clearing a character's development, equal units from equal seeds, and the bundled builds and
// monsters generated after the start-up loaders.
#include "units/make/u_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/u_bld.h"
#include "support/test_env.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace {

using ints = std::vector<int32_t>;
using abis_t = std::array<int32_t, 6>;

// The fixture rules: classes 1..4 are player classes; race 40 has modifiers, 20 chooses freely, 60
// has racial hit dice, 103 is a giant, 50 has alternative modifiers; build 50 deals strength-last
// with a tie between dexterity and intelligence.
constexpr const char* gen_rules_src = R"(
_clss_pc = { 1, 2, 3, 4 }
clss2 = { [1] = { k = 'war', profs = { 29 } }, [2] = { k = 'pri' }, [3] = { k = 'mag' }, [4] = { k = 'rog' },
  [6] = { k = 'asc' }, [8] = { k = 'tem' }, [9] = { k = 'adv', adv = 1 }, [25] = { k = 'com' },
  [26] = { k = 'war2' }, [27] = { k = 'pri2' }, [28] = { k = 'mag2' }, [31] = { k = 'cre' } }
u_tps = { [1] = { k = 'ut1' }, [8] = { k = 'ut8' }, [12] = { k = 'ut12' }, [15] = { k = 'ut15', profs = { 30 } } }
races = {
  [10] = { k = 'hum', t = 1, abi_mods = { 0, 0, 0, 0, 0, 0 } },
  [40] = { k = 'orc', t = 1, abi_mods = { 2, 0, 0, -2, 0, 0 }, pwrs = { 41, -42 }, pwrs_mob = { 43 }, pwrs_pc = { 44 } },
  [20] = { k = 'free', t = 1, flags = 0x20000, abi_mods = { 1, 1, 1, 1, 1, 1 } },
  [60] = { k = 'scaly', t = 15, race_hd = 2, abi_mods = { 0, 0, 2, 0, 0, 0 } },
  [103] = { k = 'giant', t = 12 },
  [50] = { k = 'ex', t = 1, abi_mods = { 0, 0, 0, 0, 0, 2 }, abi_mods_ex = { 0, 0, 0, 0, 2, 0 } },
}
u_alns = { [1] = { k = 'lg' }, [5] = { k = 'nn' }, [12] = { k = 'none', ns = {} },
  [20] = { k = 'any', ns = { 1, 2, 3, 4, 5, 6, 7, 8, 9 } } }
_pc_blds = { 1 }
_mo_blds = { 50, 51, 52, 53, 54 }
u_blds = {
  [1] = { k = 'pc', race = 10, cls = 1, key_abi = 0, aln = 4, fami = 3, init_abis = { 16, 13, 14, 10, 12, 8 },
          eqpts = { 1 } },
  [50] = { k = 'm50', cls = 1, key_abi = 1, fami = 7, init_abis = { 1, 6, 2, 6, 3, 4 } },
  [51] = { k = 'm51', cls = 2, init_abis = { 6, 5, 4, 3, 2, 1 } },
  [52] = { k = 'm52', cls = 3, init_abis = { 6, 5, 4, 3, 2, 1 } },
  [53] = { k = 'm53', cls = 4, init_abis = { 6, 5, 4, 3, 2, 1 } },
  [54] = { k = 'm54', cls = 25, init_abis = { 6, 5, 4, 3, 2, 1 } },
}
_mon_ids = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 21, 22, 23, 30, 31, 32, 33 }
mons = {
  [1] = { k = 'a0', race = 40, aa = 0, bld = 50, aln = 1, abi_mods = { 0, 1, 0, 0, 0, 0 } },
  [2] = { k = 'a1w', race = 40, aa = 1, bld = 50, aln = 1 },
  [3] = { k = 'a1p', race = 10, aa = 1, bld = 51, aln = 1 },
  [4] = { k = 'a1m', race = 10, aa = 1, bld = 52, aln = 1 },
  [5] = { k = 'a1r', race = 10, aa = 1, bld = 53, aln = 1 },
  [6] = { k = 'a2', race = 10, aa = 2, bld = 51, aln = 1 },
  [7] = { k = 'a3', race = 10, t = 8, aa = 3, bld = 51, aln = 1 },
  [8] = { k = 'a7', race = 10, aa = 7, bld = 51, aln = 1 },
  [9] = { k = 'npc', race = 10, aa = 0, bld = 54, aln = 1 },
  [10] = { k = 'six', race = 40, aa = 3, bld = 50, aln = 1, abis = { 3, 4, 5, 6, 7, 8 }, abi_mods = { 1, 1, 1, 1, 1, 1 } },
  [11] = { k = 'free', race = 20, aa = 0, bld = 50, aln = 1 },
  [12] = { k = 'blank', race = 10, aa = 0, bld = 999, aln = 1 },
  [20] = { k = 'any', race = 10, bld = 51, aln = 20 },
  [21] = { k = 'none', race = 10, bld = 51, aln = 12 },
  [22] = { k = 'far', race = 10, bld = 51, aln = 50 },
  [23] = { k = 'one', race = 10, bld = 51, aln = 5 },
  [30] = { k = 'giant', race = 103, bld = 51, aln = 1 },
  [31] = { k = 'hd', race = 40, bld = 51, aln = 1, hd = 2, pwrs = { 45 }, rank = 4 },
  [32] = { k = 'nohd', race = 40, bld = 51, aln = 1, pwrs = { 45 } },
  [33] = { k = 'skip', race = 10, bld = 51, aln = 1, hd = 1, pwrs = { 260 } },
}
)";

// Names the first saved field in which two units differ ("" when none does).
std::string unit_diff(const unit_t& a, const unit_t& b)
{
    // All differing fields are listed, separated by blanks, so a failed comparison shows the whole
    // difference at once. The id is left out on purpose, because two units from equal seeds still
    // take different ids from the counter.
    std::ostringstream o;
#define U_GEN_TEST_CMP(f) \
    if (!(a.f == b.f)) o << #f << " ";
    U_GEN_TEST_CMP(mon) U_GEN_TEST_CMP(kind) U_GEN_TEST_CMP(rank) U_GEN_TEST_CMP(bld) U_GEN_TEST_CMP(race)
    U_GEN_TEST_CMP(cls) U_GEN_TEST_CMP(lv) U_GEN_TEST_CMP(abis) U_GEN_TEST_CMP(abis4) U_GEN_TEST_CMP(init_abis)
    U_GEN_TEST_CMP(hp) U_GEN_TEST_CMP(xp) U_GEN_TEST_CMP(drv) U_GEN_TEST_CMP(name) U_GEN_TEST_CMP(img)
    U_GEN_TEST_CMP(face) U_GEN_TEST_CMP(clss) U_GEN_TEST_CMP(clss_rec) U_GEN_TEST_CMP(gender) U_GEN_TEST_CMP(aln)
    U_GEN_TEST_CMP(fami) U_GEN_TEST_CMP(fav_wpn) U_GEN_TEST_CMP(flags) U_GEN_TEST_CMP(skl_pts)
    U_GEN_TEST_CMP(prep_spls) U_GEN_TEST_CMP(free_spls) U_GEN_TEST_CMP(anm_cmp) U_GEN_TEST_CMP(fav_enms)
    U_GEN_TEST_CMP(langs) U_GEN_TEST_CMP(hrs) U_GEN_TEST_CMP(btl.side) U_GEN_TEST_CMP(act_bar.ents)
#undef U_GEN_TEST_CMP
    if (a.skls.size() != b.skls.size()) o << "skls ";
    // This loop visits only the entries of a, so an entry found only in b shows up through the
    // size comparison before it. The powers below are compared in the same two steps.
    for (const auto& [id, e] : a.skls)
        if (!b.skls.count(id) || b.skls.at(id).rks != e.rks) o << "skls[" << id << "] ";
    if (a.pwrs.ents.size() != b.pwrs.ents.size()) o << "pwrs ";
    // The power entries are held through pointers, so count and uses are compared and not the
    // pointers, which would differ between any two units.
    for (const auto& [id, e] : a.pwrs.ents)
        if (!b.pwrs.ents.count(id) || b.pwrs.ents.at(id)->count != e->count || b.pwrs.ents.at(id)->uses != e->uses)
            o << "pwrs[" << id << "] ";
    // Places are compared by item id alone; enhancements or effects on an item would not be
    // reported.
    for (int32_t i = 0; i < eqpts_t::n_places; ++i)
        if (a.eqpts.itm_at(i).id != b.eqpts.itm_at(i).id) o << "eqpts[" << i << "] ";
    return o.str();
}

// Generation test base: every table, counter and hook the generation touches is put back.
class UGenBase : public LuaTest {
protected:
    // The hooks and counters are copied before a test can replace them, and the tables are emptied
    // so that rows left by an earlier test cannot leak into this one.
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_gen_ = u_gen_hooks();
        saved_unit_ = unit_hooks();
        saved_race_ = race_hooks();
        saved_svc_ = pwr_svc();
        saved_pc_ctr_ = u_pc_id_ctr;
        saved_mon_ctr_ = u_mon_id_ctr;
        reset_tables();
    }
    void TearDown() override
    {
        // The tables go first and the hooks after them, and the Lua state is closed down last by
        // the base class. Clearing the current unit keeps a global from pointing at something a
        // finished test owned.
        reset_tables();
        u_dev_cur_clear();
        u_gen_hooks() = saved_gen_;
        unit_hooks() = saved_unit_;
        race_hooks() = saved_race_;
        pwr_svc() = saved_svc_;
        u_pc_id_ctr = saved_pc_ctr_;
        u_mon_id_ctr = saved_mon_ctr_;
        LuaTest::TearDown();
    }
    // Runs at both ends of a test, so a test neither depends on what came before it nor leaves
    // rows behind.
    static void reset_tables()
    {
        u_blds_reset();
        mons_reset();
        races_reset();
        clss_reset();
        alns_reset();
        langs_reset();
        pwrs_free();
    }

private:
    u_gen_hooks_t saved_gen_;
    unit_hooks_t saved_unit_;
    race_hooks_t saved_race_;
    pwr_svc_t saved_svc_;
    int32_t saved_pc_ctr_ = 0;
    int32_t saved_mon_ctr_ = 0;
};

// Generation test: the fixture rules loaded into a bare Lua state.
class UGenTest : public UGenBase {
protected:
    // The script has to run before the loaders, which read its global tables. If it fails, the
    // assertion leaves this function and the test body is skipped, so nothing is checked against
    // empty tables.
    void SetUp() override
    {
        UGenBase::SetUp();
        ASSERT_TRUE(run(gen_rules_src));
        load_u_alns();
        load_u_tps();
        load_races();
        load_clss();
        load_u_blds();
        mons_init();
    }
};

// The values of an ability row are dealt by the build's priorities, highest first, with ties going
// to the lower index. Monster 1 has row 11 11 11 10 10 10 and priorities 1 6 2 6 3 4, so
// dexterity, intelligence and charisma get 11. Race 40 then gives strength 10 + 2 = 12 and
// intelligence 11 - 2 = 9, and the monster's own modifier gives dexterity 11 + 1 = 12.
TEST_F(UGenTest, MonsterRowsDealAbilitiesAndPickTheClass)
{
    // The class record holds pairs of class and level count, so {1001, 1} is one level of the
    // creature class 31 for a monster of type 1.
    struct Case {
        int32_t mon;
        int32_t cls;
        ints clss_rec;
        abis_t abis;
    } cases[] = {
        // aa 0: the player class becomes the creature class, recorded as 1000 + type.
        {1, 31, {1001, 1}, {12, 12, 10, 9, 10, 11}},
        // aa 1: classes 1..3 map to 26..28; others are kept.
        {2, 26, {26, 1}, {10, 13, 9, 10, 10, 11}},
        {3, 27, {27, 1}, {13, 12, 11, 10, 9, 8}},
        {4, 28, {28, 1}, {13, 12, 11, 10, 9, 8}},
        {5, 4, {4, 1}, {13, 12, 11, 10, 9, 8}},
        // aa 2 keeps the class.
        {6, 2, {2, 1}, {15, 14, 13, 12, 10, 8}},
        // aa 3 with the monster's own type 8.
        {7, 31, {1008, 1}, {18, 14, 12, 12, 10, 8}},
        // aa outside 0..3 has no row: every ability 10; the creature class.
        {8, 31, {1001, 1}, {10, 10, 10, 10, 10, 10}},
        // A class outside the player classes is kept whatever the row.
        {9, 25, {25, 1}, {11, 11, 11, 10, 10, 10}},
        // Six own scores: no row, no race, no abi_mods.
        {10, 31, {1001, 1}, {3, 4, 5, 6, 7, 8}},
        // A free-choice race gets the build's key-ability bonus instead of its modifiers.
        {11, 31, {1001, 1}, {10, 13, 10, 11, 10, 11}},
        // The blank build: all priorities 0, still one value per ability.
        {12, 0, {0, 1}, {11, 11, 11, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mon);
        std::unique_ptr<unit_t> u = unit_t::from_mon(c.mon, 1);
        EXPECT_EQ(u->cls, c.cls);
        EXPECT_EQ(u->clss_rec, c.clss_rec);
        EXPECT_EQ(u->abis, c.abis);
        // The initial scores are taken after all modifiers, so at level 1 they equal the current
        // ones.
        EXPECT_EQ(u->init_abis, c.abis);
        // Generation leaves the new unit as the one under development, together with its class and
        // class level. These are globals, so the next generated unit replaces them.
        EXPECT_EQ(u_dev_cur, u.get());
        EXPECT_EQ(u_dev_cur_cls, c.cls);
        EXPECT_EQ(u_dev_cur_cls_lv, 1);
    }
    // The last unit was destroyed at the end of its loop pass, so its destruction must have
    // cleared the global; otherwise it would dangle here.
    EXPECT_EQ(u_dev_cur, nullptr) << "a unit that is gone is no longer the current one";
}

TEST_F(UGenTest, MonsterUnitFieldsIdsAndLevels)
{
    int gains = 0;
    // The hook raises the level itself, so the level checks below show how often generation calls
    // it: once for each level above the first.
    u_gen_hooks().gain_lv = [&](unit_t& u, int32_t flags) {
        EXPECT_EQ(flags, lvf_mon);
        ++gains;
        ++u.lv;
    };
    // A fixed start makes the ids predictable. The counter is raised before it is used, so the
    // first unit gets 8001, and the five units of the loop below bring it to 8006.
    u_mon_id_ctr = 8000;
    std::unique_ptr<unit_t> u = unit_t::from_mon(1, 1);
    EXPECT_EQ(u->id, 8001);
    EXPECT_EQ(u->mon, 1);
    // The fixture rows carry no name text, so the lookup falls back to its placeholder.
    EXPECT_EQ(u8(u->name), "Text Missing");
    EXPECT_EQ(u8(u->img), "units_mon/a0");
    EXPECT_EQ(u->kind, 1);
    EXPECT_EQ(u->rank, 1);
    EXPECT_NE(u->flags & 0x400u, 0u);
    EXPECT_EQ(u->bld, 50);
    EXPECT_EQ(u->race, 40);
    EXPECT_EQ(u->fami, 7) << "the build's familiar";
    EXPECT_EQ(u->btl.side, 1);
    // A requested level below 1 counts as 1, so 0 and -5 give a level-1 unit without a gain, while
    // 5 gives four gains.
    struct Case {
        int32_t n, lv, gains;
    } cases[] = {{1, 1, 0}, {0, 1, 0}, {-5, 1, 0}, {2, 2, 1}, {5, 5, 4}};
    for (const Case& c : cases) {
        gains = 0;
        std::unique_ptr<unit_t> v = unit_t::from_mon(2, c.n);
        EXPECT_EQ(v->lv, c.lv) << "n " << c.n;
        EXPECT_EQ(gains, c.gains) << "n " << c.n;
    }
    EXPECT_EQ(u_mon_id_ctr, 8006) << "one id per unit";
}

TEST_F(UGenTest, AlignmentDrawsOnlyFromAListOfSeveral)
{
    // Nothing else in these monsters draws: a one-entry or empty list leaves the sequence alone.
    struct Case {
        int32_t mon;
        int32_t aln;  // 0: any of 1..9, drawn
    } cases[] = {{23, 5}, {21, 12}, {22, 50}, {20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mon);
        // The first number after the seed is kept as a reference and the seed is set again. If
        // generation draws nothing, the next number equals the reference.
        rnd_seed(77);
        const int first = crt_rand();
        rnd_seed(77);
        std::unique_ptr<unit_t> u = unit_t::from_mon(c.mon, 1);
        const int next = crt_rand();
        // Alignment 5 has no list, 12 has an empty one and 50 has no row at all; in these cases
        // the number from the monster's row is kept as it stands.
        if (c.aln != 0) {
            EXPECT_EQ(u->aln, c.aln);
            EXPECT_EQ(next, first) << "no number drawn";
        } else {
            EXPECT_GE(u->aln, 1);
            EXPECT_LE(u->aln, 9);
            EXPECT_NE(next, first) << "one number drawn";
        }
    }
    // One seed could give any of the nine alignments, so forty seeds are tried and only a minimum
    // of five different results is asked for, not an exact distribution.
    std::set<int32_t> seen;
    for (int seed = 1; seed <= 40; ++seed) {
        rnd_seed(seed);
        seen.insert(unit_t::from_mon(20, 1)->aln);
    }
    EXPECT_GE(seen.size(), 5u) << "the draw spreads over the list";
}

TEST_F(UGenTest, PowersAndChoicesOfAMonsterByHitDiceAndSkipRule)
{
    // The hooks write their calls here in order, so the test can tell which path generation took
    // and with what arguments.
    std::vector<std::string> calls;
    u_gen_hooks().lv_choose = [&](unit_t&, int32_t cls, int32_t cls_lv, int32_t bld, int32_t flags, int32_t mon) {
        calls.push_back("choose " + std::to_string(cls) + " " + std::to_string(cls_lv) + " " + std::to_string(bld) +
                        " " + std::to_string(flags) + " " + std::to_string(mon));
    };
    u_gen_hooks().skl_reset = [&](unit_t& u) {
        calls.push_back("reset");
        u.skls.clear();
    };
    // Eight points make the two outcomes distinguishable: they remain when the unit keeps its
    // skill points and become 0 when the skip rule takes them away.
    u_gen_hooks().init_skl_pts = [&](unit_t& u) { u.skl_pts = 8; };

    // Hit dice above 0: race and monster powers directly, minion power for rank 4, no choices.
    std::unique_ptr<unit_t> u = unit_t::from_mon(31, 1);
    EXPECT_TRUE(calls.empty());
    for (int32_t p : {41, 43, 45, 314}) EXPECT_TRUE(u->pwrs.has(p)) << p;
    // Power 44 stands in the race's list for characters, so a monster of that race must not
    // receive it.
    for (int32_t p : {44}) EXPECT_FALSE(u->pwrs.has(p)) << p;
    EXPECT_EQ(u->skl_pts, 8);
    // No hit dice: the first-level choices with the monster and first set-up flags.
    u = unit_t::from_mon(32, 1);
    // The values are creature class 31, class level 1, build 51, the combined flags 17 and monster
    // 32. The monster's row gives no ability array, which counts as 0 and therefore turns the
    // build's class 2 into 31.
    EXPECT_EQ(calls, (std::vector<std::string>{"choose 31 1 51 17 32"}));
    // Giants and holders of 260 without 261 skip choices: ranks refunded, points gone.
    for (int32_t m : {30, 33}) {
        // Monster 33 has a hit die and monster 30 has none, yet both end with a reset and no
        // choices, so the skip rule holds regardless of hit dice.
        calls.clear();
        u = unit_t::from_mon(m, 1);
        EXPECT_EQ(calls, (std::vector<std::string>{"reset"})) << m;
        EXPECT_EQ(u->skl_pts, 0) << m;
    }
    // The order is the monster's own powers, the minion power 314 for rank 4, the race's general
    // powers and then its monster powers. The negative entry -42 stays in the list with its sign.
    EXPECT_EQ(mon_pwr_ids(31), (ints{45, 314, 41, -42, 43}));
}

TEST_F(UGenTest, OneSeedGivesOneUnitAnotherSeedDiffers)
{
    auto make = [](int seed) {
        rnd_seed(seed);
        return unit_t::from_mon(20, 3);
    };
    // The two declarators are evaluated from left to right, so a is built first and b takes the
    // following id.
    std::unique_ptr<unit_t> a = make(5), b = make(5);
    EXPECT_EQ(unit_diff(*a, *b), "");
    EXPECT_EQ(b->id, a->id + 1) << "ids differ by the counter";
    bool differs = false;
    // A different seed may by chance give the same unit, so up to six are tried and the loop ends
    // at the first difference.
    for (int seed = 6; seed < 12 && !differs; ++seed) differs = !unit_diff(*a, *make(seed)).empty();
    EXPECT_TRUE(differs);
}

TEST_F(UGenTest, BuiltCharacters)
{
    std::vector<int32_t> choose_flags;
    // This hook replaces the default choices, so it has to add the class proficiencies itself;
    // power 29 below comes from here.
    u_gen_hooks().lv_choose = [&](unit_t& u, int32_t cls, int32_t, int32_t, int32_t flags, int32_t mon) {
        choose_flags.push_back(flags);
        EXPECT_EQ(mon, 0);
        u_add_cls_profs(u, cls);
    };
    // Race 0 and class 0 mean that the build's own values are used, here race 10 and class 1.
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"Ann"), Str(u"img_a"), Str(u"face_a"));
    EXPECT_EQ(u->id, 0) << "the roster gives ids";
    EXPECT_EQ(u8(u->name), "Ann");
    EXPECT_EQ(u8(u->img), "img_a");
    EXPECT_EQ(u8(u->face), "face_a");
    EXPECT_EQ(u->kind, 2);
    EXPECT_EQ(u->rank, 1);
    EXPECT_EQ(u->btl.side, 0);
    EXPECT_EQ(u->bld, 1);
    EXPECT_EQ(u->race, 10);
    EXPECT_EQ(u->cls, 1);
    EXPECT_EQ(u->lv, 1);
    EXPECT_EQ(u->abis, (abis_t{16, 13, 14, 10, 12, 8}));
    EXPECT_EQ(u->init_abis, u->abis);
    EXPECT_EQ(u->aln, 4);
    EXPECT_EQ(u->fami, 3);
    EXPECT_EQ(u->clss_rec, (ints{1, 1}));
    EXPECT_TRUE(u->pwrs.has(29)) << "class proficiencies through the choices";
    EXPECT_EQ(choose_flags, (ints{lvf_first}));
    EXPECT_TRUE(u->hrs.empty());

    // An empty clss means a single-class unit. With race 60 the two racial levels are stored as
    // 1000 + type 15 = 1015 ahead of one level of class 1, which makes level 3 in total.
    struct Case {
        int32_t race, cls;
        int32_t want_cls, want_lv;
        ints clss, clss_rec;
        abis_t abis;
    } cases[] = {
        // The caller's race and class win over the build's.
        {40, 2, 2, 1, {}, {2, 1}, {18, 13, 14, 8, 12, 8}},
        // Racial hit dice: levels of the race's unit type first, then the class.
        {60, 0, 1015, 3, {1015, 2, 1, 1}, {1015, 2, 1, 1}, {16, 13, 16, 10, 12, 8}},
        // A free-choice race: the key-ability bonus.
        {20, 3, 3, 1, {}, {3, 1}, {18, 13, 14, 10, 12, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        u = unit_t::from_bld(1, c.race, c.cls, Str(), Str(), Str());
        EXPECT_EQ(u->race, c.race);
        EXPECT_EQ(u->cls, c.want_cls);
        EXPECT_EQ(u->lv, c.want_lv);
        EXPECT_EQ(u->clss, c.clss);
        EXPECT_EQ(u->clss_rec, c.clss_rec);
        EXPECT_EQ(u->abis, c.abis);
    }
    EXPECT_TRUE(u_bld_by_id(1).eqpts == (ints{1}));
    u = unit_t::from_bld(1, 60, 0, Str(), Str(), Str());
    EXPECT_TRUE(u->pwrs.has(30)) << "the unit type's proficiencies";
    // The racial levels come first, so the class level is the last one developed and remains
    // current.
    EXPECT_EQ(u_dev_cur_cls, 1);
    EXPECT_EQ(u_dev_cur_cls_lv, 1);
}

TEST_F(UGenTest, HouseRuleMarksAreAddedOnce)
{
    // Both rules are on for the whole test, but a mark is added only where a rule changes
    // something: race 60 has racial levels and gets 1, race 50 has alternative modifiers and gets
    // 2.
    race_hooks().hr_no_lv_adj = [] { return true; };
    race_hooks().hr_abis_ex = [] { return true; };
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 60, 0, Str(), Str(), Str());
    EXPECT_EQ(u->cls, 1) << "no racial levels under the rule";
    EXPECT_EQ(u->lv, 1);
    EXPECT_EQ(u->hrs, (ints{1}));
    // Setting up the same unit a second time must not append the mark again.
    u_setup_bld(*u, 1, 60, 0);
    EXPECT_EQ(u->hrs, (ints{1}));
    u = unit_t::from_bld(1, 50, 0, Str(), Str(), Str());
    // The alternative modifiers replace the normal ones: wisdom becomes 12 + 2 = 14, and charisma
    // stays 8 without the normal +2.
    EXPECT_EQ(u->abis, (abis_t{16, 13, 14, 10, 14, 8})) << "the alternative modifiers";
    EXPECT_EQ(u->hrs, (ints{2}));
    u_apply_race_abis(*u, {});
    EXPECT_EQ(u->hrs, (ints{2}));
}

TEST_F(UGenTest, ClassRecord)
{
    unit_t u;
    u.reset();
    u.race = 10;
    u.cls = 1;
    u_note_cls_lv(u, 1, 1);
    u_note_cls_lv(u, 1, 9);
    EXPECT_EQ(u.clss_rec, (ints{1, 2})) << "the same class raises the count; k is not used";
    // The creature class is recorded by the type of the unit's race, here 1000 + 1, and a new
    // class opens a new pair at the end.
    u_note_cls_lv(u, 31, 1);
    EXPECT_EQ(u.clss_rec, (ints{1, 2, 1001, 1}));
    EXPECT_EQ(u.flags & 0x30000000u, 0u);

    struct Case {
        ints clss;
        int32_t c;
        uint32_t flag;
    } cases[] = {
        {{6, 2}, 2, 0x10000000}, {{6, 2}, 9, 0}, {{6, 2}, 6, 0},
        {{8, 1}, 4, 0x20000000}, {{8, 1}, 9, 0}, {{6, 1, 8, 1}, 3, 0x30000000},
    };
    // Class 2 or 4 taken beside an earlier 6 or 8 sets that class's flag, and both flags are set
    // when both are held. Class 9, which is marked adv, and class 6 itself set none.
    for (const Case& c : cases) {
        unit_t v;
        v.reset();
        v.cls = c.clss[0];
        v.clss = c.clss;
        v.clss_rec = {77, 1};
        u_note_cls_lv(v, c.c, 1);
        EXPECT_EQ(v.flags & 0x30000000u, c.flag) << "class " << c.c;
        EXPECT_EQ(v.clss_rec, (ints{77, 1, c.c, 1}));
    }

    // Only complete pairs count: {1, 2, 3} has a lone 3 at the end, so the answer is 1, and a
    // record without a full pair gives 0.
    struct Last {
        ints rec;
        int32_t want;
    } lasts[] = {{{}, 0}, {{5}, 0}, {{1, 2, 3, 4}, 3}, {{1, 2, 3}, 1}};
    for (const Last& l : lasts) {
        u.clss_rec = l.rec;
        EXPECT_EQ(u_last_cls(u), l.want);
    }

    // The repair drops a lone trailing number. An empty record is rebuilt from the class and
    // level, or from clss when that is filled.
    u.clss_rec = {1, 2, 3};
    u_fix_clss_rec(u);
    EXPECT_EQ(u.clss_rec, (ints{1, 2}));
    u.clss_rec.clear();
    u.cls = 5;
    u.lv = 4;
    u_fix_clss_rec(u);
    EXPECT_EQ(u.clss_rec, (ints{5, 4}));
    u.clss_rec.clear();
    u.clss = {1, 3, 2, 2};
    u_fix_clss_rec(u);
    EXPECT_EQ(u.clss_rec, (ints{1, 3, 2, 2}));
}

TEST_F(UGenTest, ClearDevelopmentReturnsToAnUndevelopedCharacter)
{
    int resets = 0;
    u_gen_hooks().skl_reset = [&](unit_t& u) {
        ++resets;
        u.skls.clear();
    };
    // Race 60 gives the unit several class entries and powers, and the lines below fill the
    // remaining development fields, so each check after the clearing has something to lose.
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 60, 0, Str(u"Ann"), Str(), Str());
    u->skls[3] = {3, 4};
    u->skl_pts = 5;
    u->fav_enms = {4};
    u->hrs = {1};
    u->prep_spls[3] = {{700}};
    u->free_spls[3] = {700};
    u->pwrs.add(600, true);
    u->act_bar.add(600, 0);
    u->flags |= 0x10000000;
    u_clear_dev(*u);
    EXPECT_EQ(u->lv, 1);
    EXPECT_EQ(u->bld, -2);
    EXPECT_EQ(u->cls, 0);
    EXPECT_EQ(u->fami, 0);
    // The whole flag word is checked, so the bit set above must be gone and only 2048 may remain.
    EXPECT_EQ(u->flags, 2048u);
    for (const ints* v : {&u->clss, &u->clss_rec, &u->fav_enms, &u->langs, &u->hrs}) EXPECT_TRUE(v->empty());
    EXPECT_TRUE(u->pwrs.ents.empty());
    EXPECT_TRUE(u->prep_spls.empty());
    EXPECT_TRUE(u->free_spls.empty());
    // The bar is compared with that of a new unit, so the test does not depend on how an unused
    // bar is laid out.
    EXPECT_EQ(u->act_bar.ents, u_actbar_t().ents);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(u->skls.empty());
    EXPECT_EQ(u->skl_pts, 0);
    EXPECT_EQ(u8(u->name), "Ann") << "the name stays";
    EXPECT_EQ(u->race, 60) << "the race stays";
}

TEST_F(UGenTest, WornItemsWithoutProficiencyGiveTheFirstProficiencyPower)
{
    // Three cases are covered: 9001 needs one of two powers the unit lacks, 9002 needs none and
    // 9003 needs one it already has. The first adds only 77, so the unit ends with 77 and 79.
    unit_hooks().itm_prof_pwrs = [](const unit_t&, int32_t tmpl, bool) {
        return tmpl == 9001 ? ints{77, 78} : tmpl == 9003 ? ints{79} : ints{};
    };
    unit_t u;
    u.eqpts.eqps[0].id = 9001;
    u.eqpts.eqps[7].id = 9002;
    u.eqpts.eqps[19].id = 9003;
    u.pwrs.add(79, true);
    u_add_eqp_profs(u);
    EXPECT_TRUE(u.pwrs.has(77));
    EXPECT_FALSE(u.pwrs.has(78)) << "only the first";
    EXPECT_EQ(u.pwrs.count(79), 1) << "already proficient";
    EXPECT_EQ(u.pwrs.ents.size(), 2u);
}

TEST_F(UGenTest, UnitsReadTheBuildLists)
{
    // Build 50 also has class 1 but is a monster build, so it must not appear in the character
    // list.
    EXPECT_EQ(blds_of_cls(1, bld_kind_pc), (ints{1}));
    EXPECT_EQ(blds_of_cls(2, bld_kind_mo), (ints{51}));
    std::unique_ptr<unit_t> u = unit_t::from_mon(9, 1);
    EXPECT_EQ(u->cls_lists(), (ints{54}));
    EXPECT_EQ(u_bld_by_id(50).flags, 0);
}

// The bundled data after the real start-up loaders: every build and monster generates.
class UGenBundledTest : public UGenBase {
protected:
    void SetUp() override
    {
        UGenBase::SetUp();
        bundled_texts_in();
        lua_open_all();
        // The skill records are not loaded here: every skill a build names counts as known.
        saved_bld_ = u_bld_hooks();
        u_bld_hooks().skl_known = [](int32_t) { return true; };
    }
    // The build hooks are put back here because the base class does not save them; the
    // configuration is closed after the base has finished.
    void TearDown() override
    {
        u_bld_hooks() = saved_bld_;
        UGenBase::TearDown();
        config_close();
    }

private:
    u_bld_hooks_t saved_bld_;
};

TEST_F(UGenBundledTest, EveryBuildAndMonsterGenerates)
{
    ASSERT_NE(sc.L, nullptr);
    load_alns_langs();
    pwrs_init();
    load_u_tps();
    load_race_eds();
    load_races();
    load_clss();
    // The capture starts after the other loaders, so the check below sees only messages written
    // while the builds load.
    debug_capture_t cap;
    load_u_blds();
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
    mons_init();

    const ints ids = u_bld_ids();
    ASSERT_GE(ids.size(), 20u);
    for (const ints* l : {&pc_blds, &mo_blds, &pre_pc_blds})
        for (int32_t b : *l) EXPECT_FALSE(u_bld_by_id(b).k.empty()) << "listed build " << b;
    for (int32_t b : ids) {
        SCOPED_TRACE(b);
        const u_bld_t& bd = u_bld_by_id(b);
        EXPECT_NE(u8(bd.n), "Text Missing");
        EXPECT_FALSE(cls_by_id(bd.cls).k.empty()) << "class " << bd.cls;
        for (int32_t p : bd.pwrs) EXPECT_FALSE(pwr_by_id(p).k.empty()) << "power " << p;
        // Each build has its row checked, but only those listed for characters are generated as
        // one.
        if (std::find(pc_blds.begin(), pc_blds.end(), b) == pc_blds.end()) continue;
        std::unique_ptr<unit_t> u = unit_t::from_bld(b, 0, 0, Str(u"N"), Str(), Str());
        EXPECT_EQ(u->kind, 2);
        EXPECT_EQ(u->bld, b);
        EXPECT_FALSE(u->clss_rec.empty());
        for (int32_t a : u->abis) EXPECT_GE(a, 3);
    }
    std::set<int32_t> rows;
    int six = 0;
    for (int32_t m : mon_ids) {
        SCOPED_TRACE(m);
        const mon_t& mr = mon_by_id(m);
        EXPECT_FALSE(u_bld_by_id(mr.bld).k.empty()) << "build " << mr.bld;
        // A monster with six scores of its own never uses an ability row, so its row number would
        // prove nothing and is not collected.
        if (mr.abis.size() == 6)
            ++six;
        else
            rows.insert(mr.aa);
        for (int32_t n : {1, 3}) {
            std::unique_ptr<unit_t> u = unit_t::from_mon(m, n);
            EXPECT_EQ(u->lv, n);
            EXPECT_EQ(u->mon, m);
            // Two numbers are one pair, so a monster's further levels raise the count of its class
            // and never open a second entry.
            EXPECT_EQ(u->clss_rec.size(), 2u);
            for (int32_t a : u->abis) EXPECT_GE(a, 0);
        }
    }
    EXPECT_EQ(rows, (std::set<int32_t>{0, 1, 2, 3})) << "every ability row is used";
    EXPECT_GT(six, 0);
}

}  // namespace
