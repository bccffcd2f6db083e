// Item materials: the loader and its lists, which templates take which material, the material of
// an instance, the random material, and the armour figures that enhancement and material change.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "items/imat.h"
#include "itm_fixture.h"

namespace {

// Material loader test: a bare script context and empty material tables, dropped again after.
class ImatLoadTest : public LuaTest {
protected:
    // The base SetUp comes first because the scripts need its Lua context. The material tables are
    // global, so entries left by another test must go before the first load.
    void SetUp() override
    {
        LuaTest::SetUp();
        itm_mats_clear();
    }
    void TearDown() override
    {
        itm_mats_clear();
        LuaTest::TearDown();
    }
    // Runs the script, then the loader; fails the test on a script error.
    void load(std::string_view src)
    {
        // A failed ASSERT_TRUE returns from load only. The loader is then not run, but the calling
        // test goes on with the tables as they were.
        ASSERT_TRUE(run(src)) << src;
        load_itm_mats();
    }
    debug_capture_t cap;
};

TEST_F(ImatLoadTest, FieldsDefaultsListsAndSkippedEntries)
{
    // The entries are not in id order, while the lists expected below are sorted. Flag 0x1 puts a
    // material on the random list and 0x2 on the cft list: 9 is on both, 3 with 0x1002 only on the
    // second. Entries 4 and 5 carry 0x1 too, so a refused entry that still got listed would break
    // the {1, 9} check.
    load(R"(
itm_mats = {
  [3] = { k = "bronze", n = "Bronze", d = "Hard.", sd = "Note.", cost = 1.5, wt = 0.5, rare = 2, drop = 4,
          ore = 7, bar = 5420, flags = 0x2 + 0x1000 },
  [9] = { k = "light", cost = "2.5", flags = 0x1 + 0x2 },
  [8] = { k = "bare" },
  [1] = { k = "first", flags = 0x3 },
  [4] = { n = "No key", flags = 0x1 },
  [5] = { k = 55, flags = 0x1 },
  [6] = "not a table",
  [7] = { k = "odd", cost = {}, wt = true, flags = "x" },
  named = { k = "named" },
}
)");
    const itm_mat_t& b = itm_mat_by_id(3);
    EXPECT_EQ(utf8_from_wcs(b.n.view()), "Bronze");
    EXPECT_EQ(utf8_from_wcs(b.d.view()), "Hard.");
    EXPECT_EQ(utf8_from_wcs(b.sd.view()), "Note.");
    EXPECT_DOUBLE_EQ(b.cost, 1.5);
    EXPECT_DOUBLE_EQ(b.wt, 0.5);
    EXPECT_EQ(b.rare, 2);
    EXPECT_EQ(b.drop, 4);
    EXPECT_EQ(b.ore, 7);
    EXPECT_EQ(itm_mat_bar(3), 5420);
    EXPECT_EQ(b.flags, 0x1002);
    EXPECT_DOUBLE_EQ(itm_mat_by_id(9).cost, 2.5) << "numeric text reads as a number";

    // A key alone loads with every number 0 and empty texts.
    const itm_mat_t& bare = itm_mat_by_id(8);
    EXPECT_TRUE(itm_mat_exists(8));
    EXPECT_TRUE(bare.n.empty() && bare.d.empty() && bare.sd.empty());
    EXPECT_EQ(bare.cost, 0);
    EXPECT_EQ(bare.wt, 0);
    EXPECT_EQ(bare.rare + bare.drop + bare.ore + bare.bar + bare.flags, 0);

    // Fields of the wrong kind are 0 and reported; the record still loads.
    EXPECT_TRUE(itm_mat_exists(7));
    EXPECT_EQ(itm_mat_by_id(7).cost, 0);
    EXPECT_EQ(itm_mat_by_id(7).flags, 0);
    EXPECT_TRUE(cap.has(u"itm_mats[7]: field \"cost\""));
    EXPECT_TRUE(cap.has(u"itm_mats[7]: field \"flags\""));

    // No text key, a number key, a value that is no table and a key that is no id: not loaded.
    for (int32_t id : {4, 5, 6}) EXPECT_FALSE(itm_mat_exists(id)) << id;
    for (const char16_t* line : {u"itm_mats[4]", u"itm_mats[5]", u"itm_mats[6]", u"named"})
        EXPECT_TRUE(cap.has(line)) << cap.all();
    EXPECT_EQ(itm_mat_id("named"), 0);

    EXPECT_EQ(itm_mat_ids(), (std::vector<int32_t>{1, 3, 7, 8, 9}));
    EXPECT_EQ(itm_mat_rnd_ids(), (std::vector<int32_t>{1, 9}));
    EXPECT_EQ(itm_mat_cft_ids(), (std::vector<int32_t>{1, 3, 9}));
    // The lookup goes by k and minds case. "Bronze" is the name of the same record but not its
    // key, so it gives 0, the answer for an unknown key.
    EXPECT_EQ(itm_mat_id("bronze"), 3);
    EXPECT_EQ(itm_mat_id("Bronze"), 0);
    EXPECT_TRUE(itm_mat_in_rnd_list(9));
    EXPECT_FALSE(itm_mat_in_rnd_list(3));

    // Ids that are not loaded read as the empty default record.
    const itm_mat_t& none = itm_mat_by_id(42);
    EXPECT_TRUE(none.k.empty() && none.n.empty());
    EXPECT_EQ(none.cost, 0);
    EXPECT_FALSE(itm_mat_exists(42));

    // A reload starts from nothing.
    load("itm_mats = { [2] = { k = 'two' } }");
    EXPECT_EQ(itm_mat_ids(), (std::vector<int32_t>{2}));
    EXPECT_EQ(itm_mat_id("bronze"), 0);
    EXPECT_TRUE(itm_mat_rnd_ids().empty() && itm_mat_cft_ids().empty());
}

TEST_F(ImatLoadTest, IdZeroAndMissingTable)
{
    // The list itself holds 0, while itm_mat_in_rnd_list(0) is false because 0 means no material.
    // RandomMaterialWalk depends on the 0 in the list, which ends a roll without a material.
    load("itm_mats = { [0] = { k = 'none', flags = 1 } }");
    EXPECT_FALSE(itm_mat_exists(0)) << "id 0 is never a material of an item";
    EXPECT_FALSE(itm_mat_in_rnd_list(0));
    EXPECT_EQ(itm_mat_rnd_ids(), (std::vector<int32_t>{0})) << "but it stays in the random list";
    load("itm_mats = 5");
    EXPECT_TRUE(itm_mat_ids().empty());
    load("itm_mats = nil");
    EXPECT_TRUE(itm_mat_ids().empty());
}

// Templates and items over an empty item database.
using ImatTest = ItmDbTest;

// A template by type, weapon flags and material kinds.
struct tp_row_t {
    const char* name;
    int32_t t;
    uint32_t wflags;
    uint32_t kinds;
};

TEST_F(ImatTest, WhichTemplatesTakeWhichMaterial)
{
    // The letters of takes stand for the materials from 7 up, so ".y.y.." is 8 and 10. Kind 0x2
    // admits 8, 9 and 10 on type 1 but only 9 and 10 on types 2, 4 and 15. Kind 0x80000000 admits
    // 8 and 10 on the dart and the arrows, but 10 alone on the launcher of type 2. Kind 0x4 admits
    // 11 and wins over 0x80000000 on the bow.
    const struct {
        tp_row_t tp;
        std::string takes;  // materials 7, 8, 9, 10, 11, 12: 'y' or '.'
    } rows[] = {
        {{"steel sword", 1, 0, 0x2}, ".yyy.."},
        {{"long bow, metal fittings", 1, 0x2, 0x4 | 0x80000000u}, "....y."},
        {{"throwing axe", 1, 0x202, 0x2 | 0x40000000}, ".yyy.."},
        {{"dart with a metal tip", 1, 0x102, 0x80000000u}, ".y.y.."},
        {{"wooden club", 1, 0, 0x4}, "....y."},
        {{"metal arrows", 3, 0, 0x80000000u}, ".y.y.."},
        {{"wooden arrows", 3, 0, 0x4}, "....y."},
        {{"chain mail", 4, 0, 0x2}, "..yy.."},
        {{"hide armour", 4, 0, 0}, "......"},
        {{"wooden shield", 2, 0, 0x4}, "....y."},
        {{"steel shield", 2, 0, 0x2}, "..yy.."},
        {{"iron ring", 15, 0, 0x2}, "..yy.."},
        {{"metal launcher shaped as a shield", 2, 0x2, 0x80000000u}, "...y.."},
        {{"no kinds", 0, 0, 0}, "......"},
    };
    int32_t id = 300;
    for (const auto& r : rows) {
        itm_t& tp = put(++id, r.tp.t);
        tp.wpn.wflags = r.tp.wflags;
        tp.mat_kinds = r.tp.kinds;
        std::string got;
        for (int32_t m = 7; m <= 12; ++m) {
            const bool a = tp.takes_mat(m);
            EXPECT_EQ(a, itm_takes_mat(id, m)) << r.tp.name << " " << m;
            got += a ? 'y' : '.';
        }
        EXPECT_EQ(got, r.takes) << r.tp.name;
    }
}

TEST_F(ImatTest, MetalByMaterialOrTemplate)
{
    // Materials 8, 9, 10 and 12 make an item metal even on a template with no kinds. Without a
    // material the kinds decide: 0x2 or 0x80000000 is metal, but 0x4 next to 0x2 cancels it, so
    // 0x6 needs material 8 to be metal. Material 11 takes nothing away: on 0x2 the item is still
    // metal.
    const struct {
        uint32_t kinds;
        int32_t mat;
        bool metal;
    } rows[] = {
        {0, 0, false},          {0x2, 0, true},          {0x80000000u, 0, true},   {0x6, 0, false},
        {0x6, 8, true},         {0x4, 0, false},         {0x40000000, 0, false},   {0x2 | 0x40000000, 0, true},
        {0, 8, true},           {0, 9, true},            {0, 10, true},            {0, 12, true},
        {0, 11, false},         {0x4, 11, false},        {0x2, 11, true},          {0, 7, false},
    };
    itm_t& tp = put(400, 1);
    for (const auto& r : rows) {
        tp.mat_kinds = r.kinds;
        itm2_t it(400, 1);
        it.mat = r.mat;
        EXPECT_EQ(it.is_metal(), r.metal) << std::hex << r.kinds << " material " << std::dec << r.mat;
    }
}

TEST_F(ImatTest, SettingAndChangingTheMaterial)
{
    put(401, 4).mat_kinds = 0x2;  // a mail shirt
    itm2_t shirt(401, 1);
    shirt.flags = itm_f_mw | itm_f_bow_cs;
    // may_take_mat wants an item without a material and a template that takes the new one.
    // can_change_mat drops the first condition but wants a different material. try_set_mat follows
    // may_take_mat, except that 0 is accepted and removes the material, so going from 9 to 10 with
    // it takes two calls.
    EXPECT_TRUE(shirt.may_take_mat(9));
    EXPECT_TRUE(shirt.can_change_mat(9));
    EXPECT_FALSE(shirt.may_take_mat(11));
    EXPECT_TRUE(shirt.try_set_mat(9));
    EXPECT_EQ(shirt.mat, 9);
    EXPECT_EQ(shirt.flags, itm_f_bow_cs) << "the material replaces the masterwork flag, nothing else";
    EXPECT_FALSE(shirt.may_take_mat(10)) << "it already has a material";
    EXPECT_TRUE(shirt.can_change_mat(10));
    EXPECT_FALSE(shirt.can_change_mat(9)) << "the same material is no change";
    EXPECT_FALSE(shirt.try_set_mat(10));
    EXPECT_EQ(shirt.mat, 9);
    EXPECT_TRUE(shirt.try_set_mat(0));
    EXPECT_EQ(shirt.mat, 0);
    EXPECT_FALSE(shirt.try_set_mat(11)) << "mail takes no wood";
    EXPECT_EQ(shirt.mat, 0);

    // Only 9..11 stand in for masterwork; any other material leaves the flag.
    const struct {
        int32_t m;
        bool keeps_mw;
    } rows[] = {{7, true}, {8, true}, {9, false}, {10, false}, {11, false}, {12, true}};
    for (const auto& r : rows) {
        itm2_t it(401, 1);
        it.flags = itm_f_mw;
        // set_mat does not ask the template: 7, 8, 11 and 12 are stored although type 4 with kind
        // 0x2 takes none of them. Callers that need the check use try_set_mat.
        it.set_mat(r.m);
        EXPECT_EQ(it.mat, r.m);
        EXPECT_EQ((it.flags & itm_f_mw) != 0, r.keeps_mw) << r.m;
    }
}

// Random material test: the materials of the random list come from a script.
class ImatRollTest : public ImatLoadTest {
protected:
    void SetUp() override
    {
        ImatLoadTest::SetUp();
        itm_db_clear();
        itm_t& mail = itm_db().by_id[501];
        mail.t = 4;
        mail.mat_kinds = 0x2;
        itm_db().by_id[502].t = 15;  // a ring that takes nothing
    }
    void TearDown() override
    {
        itm_db_clear();
        ImatLoadTest::TearDown();
    }
    // Materials an item ends with over many seeds.
    std::set<int32_t> outcomes(int32_t id, int32_t mat)
    {
        std::set<int32_t> seen;
        for (int seed = 1; seed <= 40; ++seed) {
            // A fixed seed per round makes the result repeatable. Every expected outcome has to
            // turn up within the 40 seeds, so a change to the number or order of random draws can
            // fail a test although the rules are the same.
            crt_srand(static_cast<uint32_t>(seed));
            itm2_t it(id, 1);
            it.mat = mat;
            it.roll_mat();
            seen.insert(it.mat);
        }
        return seen;
    }
};

TEST_F(ImatRollTest, RandomMaterialWalk)
{
    // The walk tries the listed materials in random order. With the order 11, 10, 0, 9 the mail
    // refuses 11 and takes 10; with 0 first it stays plain. Material 3 lacks flag 1, so it exists
    // but is not rolled. An item that starts with 3 refuses 9, 10 and 11, so the walk always gets
    // to 0, which strips it.
    load("itm_mats = { [0] = { k = 'plain', flags = 1 }, [9] = { k = 'light', flags = 1 },"
         " [10] = { k = 'hard', flags = 1 }, [11] = { k = 'wood', flags = 1 }, [3] = { k = 'other' } }");
    ASSERT_EQ(itm_mat_rnd_ids(), (std::vector<int32_t>{0, 9, 10, 11}));
    // Wherever 0 falls, it ends the walk without a material; before it, 9 or 10 may win.
    EXPECT_EQ(outcomes(501, 0), (std::set<int32_t>{0, 9, 10}));
    // An item that has a material takes no other; only 0 can act on it, and removes it.
    EXPECT_EQ(outcomes(501, 3), (std::set<int32_t>{0}));
    EXPECT_EQ(outcomes(502, 0), (std::set<int32_t>{0}));

    load("itm_mats = { [9] = { k = 'light', flags = 1 }, [11] = { k = 'wood', flags = 1 } }");
    // Without 0 in the list nothing ends the walk early: 11 is refused wherever it falls, and 9 is
    // taken with every seed.
    EXPECT_EQ(outcomes(501, 0), (std::set<int32_t>{9}));
    EXPECT_EQ(outcomes(501, 3), (std::set<int32_t>{3})) << "nothing fits: the material stays";
    EXPECT_EQ(outcomes(502, 12), (std::set<int32_t>{12}));

    itm2_t mw(501, 1);
    mw.flags = itm_f_mw;
    mw.roll_mat();
    EXPECT_EQ(mw.mat, 9);
    EXPECT_EQ(mw.flags & itm_f_mw, 0u) << "a rolled material goes through set_mat";
}

TEST(ImatRules, DamageFlagsAndMaterialKinds)
{
    // The added column is the flag a material puts into a damage mask: 8 turns 0x5 into 0x400005,
    // and a mask that already has the flag stays as it is. The mask 0x1400000 tested below is
    // 0x1000000 and 0x400000 together, so it matches both 8 and 10.
    const struct {
        int32_t m;
        uint32_t added;
        bool special, halves, is8;
        int32_t dmg;
    } rows[] = {
        {0, 0, false, false, false, 0},          {7, 0, false, false, false, 0},
        {8, 0x400000, false, false, true, -1},   {9, 0, true, true, false, 0},
        {10, 0x1000000, true, false, false, 0},  {11, 0, true, true, false, 0},
        {12, 0, false, false, false, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(mat_dmg_flag(r.m, 0x5), 0x5 | r.added) << r.m;
        EXPECT_EQ(mat_dmg_flag(r.m, 0x5 | r.added), 0x5 | r.added) << r.m;
        EXPECT_EQ(mat_in_dmg_mask(r.m, 0x1400000), r.added != 0) << r.m;
        EXPECT_FALSE(mat_in_dmg_mask(r.m, 0x5)) << r.m;
        EXPECT_EQ(mat_is_special(r.m), r.special) << r.m;
        EXPECT_EQ(mat_halves_weight(r.m), r.halves) << r.m;
        EXPECT_EQ(mat_is_8(r.m), r.is8) << r.m;
        EXPECT_EQ(mat_dmg_bns(r.m), r.dmg) << r.m;
    }
    EXPECT_FALSE(mat_in_dmg_mask(8, 0x1000000)) << "each material matches its own flag";
    EXPECT_FALSE(mat_in_dmg_mask(10, 0x400000));
}

TEST_F(ImatTest, ArmourFiguresByEnhancementAndMaterial)
{
    // Template figures: max_dex, acp, spd, asf, category, ac.
    const itm_amr_t heavy{1, -6, -1, 35, 3, 8};
    const itm_amr_t medium{3, -4, -1, 25, 2, 5};
    const itm_amr_t light{itm_no_limit, -1, 0, 5, 1, 2};
    const itm_amr_t shield{itm_no_limit, -2, 0, 15, 2, 2};
    // Material 9 adds 2 to max_dex and 3 to acp, takes 10 off asf and lowers the category of type
    // 4 by one: heavy goes from 1, -6, 35, 3 to 3, -3, 25, 2. Its speed stays -1; only medium
    // turned light gets 0. The light row shows the limits: itm_no_limit gets no bonus, acp and asf
    // stop at 0 and category 1 stays 1. The shield keeps its category.
    const struct {
        const char* what;
        int32_t t;
        itm_amr_t tp;
        int32_t enh, mat;
        uint32_t flags;
        itm_amr_t want;
    } rows[] = {
        {"plain heavy", 4, heavy, 0, 0, 0, heavy},
        {"+3 heavy", 4, heavy, 3, 0, 0, {1, -5, -1, 35, 3, 11}},
        {"masterwork heavy", 4, heavy, 0, 0, itm_f_mw, {1, -5, -1, 35, 3, 8}},
        {"-1 heavy", 4, heavy, -1, 0, 0, {1, -5, -1, 35, 3, 7}},
        {"heavy of 9", 4, heavy, 0, 9, 0, {3, -3, -1, 25, 2, 8}},
        {"medium of 9", 4, medium, 0, 9, 0, {5, -1, 0, 15, 1, 5}},
        {"light of 9", 4, light, 1, 9, 0, {itm_no_limit, 0, 0, 0, 1, 3}},
        {"heavy of 10", 4, heavy, 0, 10, 0, {1, -5, -1, 35, 3, 8}},
        {"bag of 10", 17, heavy, 0, 10, 0, heavy},
        {"shield of 11", 2, shield, 0, 11, 0, {itm_no_limit, 0, 0, 15, 2, 2}},
        {"+2 shield of 9", 2, shield, 2, 9, 0, {itm_no_limit, 0, 0, 5, 2, 4}},
        {"armour of 11", 4, medium, 0, 11, 0, {3, -3, -1, 25, 2, 5}},
        {"robe of 9, no penalty", 9, {itm_no_limit, 0, 0, 0, 0, 0}, 0, 9, 0, {itm_no_limit, 0, 0, 0, 0, 0}},
    };
    int32_t id = 600;
    for (const auto& r : rows) {
        itm_t& tp = put(++id, r.t);
        tp.amr = r.tp;
        itm2_t it(id, 1);
        it.enh = r.enh;
        it.mat = r.mat;
        it.flags = r.flags;
        // Enhancement goes into ac in full but eases acp by 1 whatever its size: +3 heavy has ac 8
        // + 3 = 11 and acp -5, the same acp as masterwork. Material 10 eases it by 1 too, though
        // not on the bag of type 17. Material 11 brings the shield from -2 to 0 but armour only
        // from -4 to -3.
        const itm_amr_t a = it.amr_info();
        EXPECT_EQ(a.max_dex, r.want.max_dex) << r.what;
        EXPECT_EQ(a.acp, r.want.acp) << r.what;
        EXPECT_EQ(a.spd, r.want.spd) << r.what;
        EXPECT_EQ(a.asf, r.want.asf) << r.what;
        EXPECT_EQ(a.amr_cls, r.want.amr_cls) << r.what;
        EXPECT_EQ(a.ac, r.want.ac) << r.what;
    }
}

}  // namespace
