// Tests of the class and unit-type records: the id scheme, the loaders' defaults and bad input,
// the class lists, ring levels, the powers that classes grant, spell lists and small texts.
#include "rules/cls.h"

#include "rules/pwr.h"
#include "rules/pwr_facts.h"
#include "rules/cid.h"
#include "rules/rconst.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"

namespace {

// Class test: a bare Lua state, empty class tables and the hooks put back afterwards.
class ClsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // Copied before a test can replace a hook, so TearDown puts back exactly what was
        // installed when the test began.
        saved_ = cls_hooks();
        saved_svc_ = pwr_svc();
        clss_reset();
        pwrs_free();
        // A bare state has no game texts, so the name that the any-class record shows is supplied
        // here. IdSchemeCoversClassesUnitTypesAndTheAnyClass reads it back.
        ASSERT_TRUE(run("s_any = 'Any class'"));
    }
    void TearDown() override
    {
        // The records go first, then the hooks are put back, and the Lua state is closed last by
        // the base.
        clss_reset();
        pwrs_free();
        cls_hooks() = saved_;
        pwr_svc() = saved_svc_;
        LuaTest::TearDown();
    }
    // Runs a script, then the three loaders in start-up order.
    void load(const char* src)
    {
        // A failed ASSERT leaves only this helper, not the calling test. The loaders are then
        // skipped and the test's own checks run on the empty tables.
        ASSERT_TRUE(run(src));
        load_u_tps();
        load_u_sub_tps_text();
        load_clss();
    }

private:
    cls_hooks_t saved_;
    pwr_svc_t saved_svc_;
};

TEST_F(ClsTest, IdSchemeCoversClassesUnitTypesAndTheAnyClass)
{
    // One id space serves both tables: 1000 + n means unit type n for n from 1 up, so 1001 finds
    // 'ut1'. The id 1000 itself still belongs to the classes, which is why it answers 'top' and
    // not 'ut0'. Zero and negative class ids are valid keys as well.
    load("clss2 = { [1000] = { k = 'top' }, [0] = { k = 'zero' }, [-3] = { k = 'neg' } }\n"
         "u_tps = { [0] = { k = 'ut0' }, [1] = { k = 'ut1' } }");
    struct Case {
        int32_t id;
        const char* k;
    } cases[] = {
        {1000, "top"}, {1001, "ut1"}, {0, "zero"}, {-3, "neg"}, {1002, ""}, {999, ""}, {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(u8(cls_by_id(c.id).k), c.k) << c.id;
    EXPECT_EQ(u8(u_tp_by_id(0).k), "ut0") << "type 0 is only reachable by type number";
    EXPECT_EQ(u8(u_tp_of(1).k), "ut1");
    // Compares addresses: both lookups have to return the same record, not equal copies.
    EXPECT_EQ(&cls_get(1001), &cls_by_id(1001));
    EXPECT_TRUE(u_tp_by_id(-1).k.empty());
    EXPECT_EQ(u8(cls_by_id(cls_any).n), "Any class");
    // Repeated lookups of the any class give the same object, so a reference taken earlier still
    // names the current record.
    EXPECT_EQ(&cls_by_id(cls_any), &cls_by_id(cls_any));
    // An id without a record has the constructor values, not the Lua defaults.
    const cls_t& none = cls_by_id(5);
    EXPECT_EQ(none.hd, 0);
    EXPECT_EQ(none.aln, 0);
    EXPECT_TRUE(none.n.empty());
}

TEST_F(ClsTest, LoadersWriteTheLuaDefaults)
{
    // Each ability stands at its own index in this default order, so a place that kept its default
    // is easy to tell from one the list changed.
    cls_hooks().def_pri_abis = [] { return std::array<int32_t, 6>{0, 1, 2, 3, 4, 5}; };
    load("clss2 = { [1] = { k = 'bare' },\n"
         "  [2] = { k = 'full', n = 'Full', d = 'D', d0 = 'D0', d2 = 'D2', s_brf = 'B', hd = 12, skl_pts = 4,\n"
         "          aln = 3, spl_abi = 9, pri_abis = { 4, 3 } },\n"
         "  [3] = { k = 'one', pri_abis = 5, d2 = '' },\n"
         "  [4] = { k = 'long', pri_abis = { 5, 4, 3, 2, 1, 0, 3, 3 } } }\n"
         "u_tps = { [1] = { k = 'ut', flags = 1 }, [2] = { k = 'ut2', hd = 6, pri_abis = { 2 }, profs = { 29, -5 },\n"
         "          flags = 0x80000000, d2 = 'not read' } }");
    // Only "k" is given, so each value checked here is a loader default: 8 for hd, 2 for skl_pts,
    // 20 for aln and 2 for spl_abi.
    const cls_t& bare = cls_by_id(1);
    EXPECT_EQ(u8(bare.n), "Text Missing");
    EXPECT_EQ(bare.hd, 8);
    EXPECT_EQ(bare.skl_pts, 2);
    EXPECT_EQ(bare.aln, 20);
    EXPECT_EQ(bare.spl_abi, 2);
    EXPECT_EQ(bare.pri_abis, (std::array<int32_t, 6>{0, 1, 2, 3, 4, 5}));
    const cls_t& full = cls_by_id(2);
    EXPECT_EQ(full.hd, 12);
    EXPECT_EQ(full.skl_pts, 4);
    EXPECT_EQ(full.aln, 3);
    EXPECT_EQ(full.spl_abi, 9);
    // The list { 4, 3 } overwrites places 0 and 1, and the rest stays as in the default order.
    // Abilities 3 and 4 therefore occur twice in the result, which is accepted.
    EXPECT_EQ(full.pri_abis, (std::array<int32_t, 6>{4, 3, 2, 3, 4, 5})) << "only the first two change";
    EXPECT_EQ(u8(full.desc2()), "D2");
    EXPECT_EQ(u8(full.brief()), "B");
    EXPECT_EQ(u8(full.d0), "D0");
    // Record 1 has neither text, and the result is empty, unlike its name, which reads "Text
    // Missing".
    EXPECT_EQ(u8(cls_by_id(1).brief()), "") << "no brief: the description";
    // A plain number counts as a list of one, so only place 0 changes.
    EXPECT_EQ(cls_by_id(3).pri_abis[0], 5);
    EXPECT_EQ(cls_by_id(3).pri_abis[1], 1);
    EXPECT_EQ(cls_by_id(4).pri_abis, (std::array<int32_t, 6>{5, 4, 3, 2, 1, 0})) << "entries past six ignored";

    const cls_t& ut = cls_by_id(1001);
    // The loader adds 0x100000 to the flags of a unit type: 1 becomes 0x100001. Type 2 below shows
    // that bit 31 survives too, so 0x80000000 becomes 0x80100000 and is not lost as an
    // out-of-range signed number.
    EXPECT_EQ(ut.flags, 0x100001u);
    EXPECT_EQ(ut.hd, 8);
    EXPECT_EQ(ut.aln, 20);
    EXPECT_EQ(u8(ut.n), "Text Missing");
    const cls_t& ut2 = u_tp_by_id(2);
    EXPECT_EQ(ut2.flags, 0x80100000u);
    EXPECT_EQ(ut2.hd, 6);
    EXPECT_EQ(ut2.pri_abis, (std::array<int32_t, 6>{2, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ut2.profs, (std::vector<int32_t>{29, -5}));
    EXPECT_TRUE(ut2.d2.empty()) << "unit types read only their own fields";
}

// With the seam empty a class takes the bundled default order of abilities where its own list ends.
TEST_F(ClsTest, AShortPriorityListEndsInTheBundledDefaultOrderWithTheSeamEmpty)
{
    hook_state_guard_t hooks;
    // With no hook set, the default order has to come from the rule constants.
    cls_hooks().def_pri_abis = nullptr;
    const std::string path = (test_env::bundled_program_dir() / "text/en/rule_consts.lua").string();
    ASSERT_EQ(luaL_dofile(sc.L, path.c_str()), 0) << path;
    // The rule tables are filled before load() runs, because the class records take their default
    // order from them.
    load_rule_tables();
    load("clss2 = { [1] = { k = 'bare' }, [2] = { k = 'one', pri_abis = 4 } }");
    // The bundled order is 0, 2, 1, 4, 3, 5. For class 2 the single entry 4 replaces only place 0,
    // which gives 4, 2, 1, 4, 3, 5.
    EXPECT_EQ(cls_by_id(1).pri_abis, (std::array<int32_t, 6>{0, 2, 1, 4, 3, 5}));
    EXPECT_EQ(cls_by_id(2).pri_abis, (std::array<int32_t, 6>{4, 2, 1, 4, 3, 5}));
    // The fixture's TearDown empties only the classes and powers, so this test clears the rule
    // constants and the ids it loaded itself.
    rule_consts_reset();
    cids_reset();
}

TEST_F(ClsTest, EveryClassFieldIsRead)
{
    // A small expander that turns the group 100 into the skills 7 and 8 and passes other values
    // through. It shows that the loader calls the hook and keeps the position of the group in the
    // list.
    cls_hooks().expand_skl_grps = [](std::vector<int32_t>& s) {
        std::vector<int32_t> out;
        for (int32_t v : s) {
            if (v == 100) {
                out.push_back(7);
                out.push_back(8);
            } else {
                out.push_back(v);
            }
        }
        s = out;
    };
    // Fields that hold lists also take a single number: known_spls = 2 becomes { 2 }. In lv_pwrs
    // the keys are levels, and each level may hold one power or a list of them.
    load("clss2 = { [5] = { bns_feat = 2, bns_feat_e = 3, spl_src = 1, spls_per_lv = -2, day_spls = { 1, -1 },\n"
         "  day_spls_bns = 1, known_spls = 2, ring_lvs = { 0, 0, 3, 5 }, cl_div = 2, edl_div = 1, edl_mod = 2,\n"
         "  cls_skls = { 1, 2 }, pri_skls = { 1, 100, 2 }, adv = 10, flags = 0x400, profs = { 29, -44 },\n"
         "  x_pwrs = { 334, 1, 2 }, lv_pwrs = { [3] = 343, [1] = { 382, 384 } }, sel_pwrs = { [2] = { 606, 608 } },\n"
         "  cvt_spls = { 126 }, langs_auto = 1, langs_ex = { 2, 3 }, langs_rp = { 4 }, req_bab = 4, req_cl = 3,\n"
         "  req_free_arcane = 1, req_arcane_lv = 2, req_divine_lv = 3, req_snk_atk = 1, req_ex = 7, req_spls_ex = 8,\n"
         "  req_langs = { 9 }, req_races = { -1 }, req_pwrs = { 608 }, req_spls = { 705 }, req_skls = { 3, 5 } } }");
    const cls_t& c = cls_by_id(5);
    EXPECT_EQ(c.bns_feat, 2);
    EXPECT_EQ(c.bns_feat_e, 3);
    EXPECT_EQ(c.spl_src, 1);
    EXPECT_EQ(c.spls_per_lv, -2);
    EXPECT_EQ(c.day_spls, (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(c.day_spls_bns, 1);
    EXPECT_EQ(c.known_spls, (std::vector<int32_t>{2}));
    // The first entry of ring_lvs above 0: { 0, 0, 3, 5 } gives 3. A table without such an entry
    // leaves 0, as RingLevels checks.
    EXPECT_EQ(c.first_ring_lv, 3);
    EXPECT_EQ(c.cl_div, 2);
    EXPECT_EQ(c.edl_div, 1);
    EXPECT_EQ(c.edl_mod, 2);
    EXPECT_EQ(c.pri_skls, (std::vector<int32_t>{1, 7, 8, 2})) << "groups expanded in place";
    EXPECT_EQ(c.adv, 10);
    EXPECT_EQ(c.flags, 0x400u);
    EXPECT_EQ(c.x_pwrs, (std::vector<int32_t>{334, 1, 2}));
    // The map is ordered by level, so level 1 comes first although the script writes level 3
    // before it.
    EXPECT_EQ(c.lv_pwrs, (std::map<int32_t, std::vector<int32_t>>{{1, {382, 384}}, {3, {343}}}));
    EXPECT_EQ(c.sel_pwrs, (std::map<int32_t, std::vector<int32_t>>{{2, {606, 608}}}));
    EXPECT_EQ(c.cvt_spls, (std::vector<int32_t>{126}));
    EXPECT_EQ(c.langs_auto, (std::vector<int32_t>{1}));
    EXPECT_EQ(c.langs_rp, (std::vector<int32_t>{4}));
    // Gathered into one vector so that a single comparison covers all eight requirements and a
    // failure prints them side by side.
    EXPECT_EQ((std::vector<int32_t>{c.req_bab, c.req_cl, c.req_free_arcane, c.req_arcane_lv, c.req_divine_lv,
                                    c.req_snk_atk, c.req_ex, c.req_spls_ex}),
              (std::vector<int32_t>{4, 3, 1, 2, 3, 1, 7, 8}));
    EXPECT_EQ(c.req_races, (std::vector<int32_t>{-1}));
    EXPECT_EQ(c.req_skls, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(c.req_spls, (std::vector<int32_t>{705}));
}

TEST_F(ClsTest, RingLevels)
{
    // Class 1 has no ring table and follows 2 * ring - 1, so ring 5 opens at level 9 and ring 0
    // gives -1. Class 2 looks the ring up in its table: ring 2 gives 3, while an entry of 0, a
    // ring past the end and a negative ring all mean never. Class 99 has no record and so falls
    // back to the formula.
    load("clss2 = { [1] = { k = 'empty' }, [2] = { ring_lvs = { 0, 1, 3 } }, [3] = { ring_lvs = { -1, 0, 0 } } }");
    struct Case {
        int32_t r, c, lv;
    } cases[] = {
        {1, 1, 1}, {5, 1, 9}, {0, 1, -1},
        {0, 2, cls_ring_never}, {1, 2, 1}, {2, 2, 3}, {3, 2, cls_ring_never}, {-1, 2, cls_ring_never},
        {1, 99, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(cls_ring_lv(c.r, c.c), c.lv) << "ring " << c.r << " class " << c.c;
    EXPECT_EQ(cls_by_id(2).first_ring_lv, 1);
    EXPECT_EQ(cls_by_id(3).first_ring_lv, 0) << "no ring above 0";
    EXPECT_EQ(cls_by_id(1).first_ring_lv, 0);
}

TEST_F(ClsTest, ListsAndDerivedListsKeepTheirOrder)
{
    // The number 1 for "_clss_core" makes a list of one, and the text for "_clss_arc_lv" makes an
    // empty list.
    load("_clss_pc = { 3, 1, 2 }\n _clss_spl_ico = { 2, 9, 3, 7 }\n _clss_core = 1\n _fav_enms = { 4, 801 }\n"
         "_clss_arc_lv = 'nonsense'\n"
         "clss2 = { [1] = { spls_per_lv = 2, spl_src = 1 }, [2] = { spls_per_lv = -2, spl_src = 2, flags = 0x400 },\n"
         "  [3] = { adv = 1 }, [4] = {}, [5] = { spls_per_lv = -1, spl_src = 3, adv = 1, flags = 0x400 } }");
    EXPECT_EQ(clss_spl_ico, (std::vector<int32_t>{2, 3})) << "cut to the player classes, order kept";
    EXPECT_EQ(clss_core, (std::vector<int32_t>{1}));
    EXPECT_EQ(fav_enms, (std::vector<int32_t>{4, 801}));
    EXPECT_TRUE(clss_arc_lv.empty());
    // The derived lists run in id order. A class whose spls_per_lv is not 0 is a caster; -2 puts
    // it in the known list, while 2 and -1 put it in the prepared one.
    EXPECT_EQ(clss_spl, (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(clss_spl_prep, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(clss_spl_known, (std::vector<int32_t>{2}));
    // Here spl_src 1 means arcane and 2 divine. Class 5 has 3 and lands in neither list, although
    // it is a caster.
    EXPECT_EQ(clss_arcane, (std::vector<int32_t>{1}));
    EXPECT_EQ(clss_divine, (std::vector<int32_t>{2}));
    EXPECT_EQ(clss_plain, (std::vector<int32_t>{4})) << "advanced classes are never plain";
    // Picked by flag 0x400 alone, so the advanced class 5 is included.
    EXPECT_EQ(clss_fami, (std::vector<int32_t>{2, 5}));
}

TEST_F(ClsTest, SpellListsFollowTheSpellOrder)
{
    // Spells name their classes by bits (3 and 12: 0x1008) and by class/level pairs.
    ASSERT_TRUE(run("pwrs2 = { [705] = { k = 'a', clss = 0x1008, lv = 1 }, [126] = { k = 'b', clss = 0x4, lvs = { 3, 2 } },\n"
                    "  [700] = { k = 'c', clss = 0x1008 }, [800] = { k = 'd' }, [900] = { k = 'e', clss = 0x8 } }\n"
                    "_spl_ids = { 705, 126, 700, 800 }"));
    // The powers are loaded before the classes because the class spell lists are made from their
    // records.
    pwrs_init();
    load("clss2 = { [2] = { spls_per_lv = -1 }, [3] = { spls_per_lv = 2 }, [4] = {}, [12] = { spls_per_lv = -2 } }");
    // Class 3 gets spell 126 from the pair { 3, 2 } (class 3 at level 2), although the mask 0x4
    // holds only bit 2. Class 2 gets the same spell from that bit. Spell 800 names no class and is
    // in no list.
    EXPECT_EQ(cls_spl_list(3), (std::vector<int32_t>{705, 126, 700})) << "900 is not in the spell order";
    EXPECT_EQ(cls_spl_list(2), (std::vector<int32_t>{126}));
    EXPECT_EQ(cls_spl_list(12), (std::vector<int32_t>{705, 700}));
    EXPECT_TRUE(cls_spl_list(4).empty());
    EXPECT_EQ(clss_spl_lists.count(4), 0u) << "only casters get a list";
}

TEST_F(ClsTest, FinishingPassListsTheClassesOfClassFeatures)
{
    // A power counts as a class feature here when it has flag 0x40 and cat 2; power 400 has
    // neither. Power 390 brings its own class bit and level 9, which must win over the level 4
    // that class 1 gives it.
    ASSERT_TRUE(run("pwrs2 = { [334] = { k = 'sneak', flags = 0x40, cat = 2 }, [343] = { k = 'fury', flags = 0x40, cat = 2 },\n"
                    "  [390] = { k = 'own', flags = 0x40, cat = 2, clss = 0x2, lv = 9 }, [400] = { k = 'feat', cat = 1 },\n"
                    "  [401] = { k = 'nobody', flags = 0x40, cat = 2 } }\n"
                    "_clss_pc_all = { 5, 4, 1 }\n"
                    "clss2 = { [1] = { lv_pwrs = { [4] = { 343, 400, 390 } } }, [4] = { x_pwrs = { 334, 1, 2 } },\n"
                    "  [5] = { lv_pwrs = { [1] = 343 } }, [6] = { lv_pwrs = { [1] = 401 } } }"));
    pwrs_init();
    load_clss();
    // Runs last because it needs both sides: the power records to fill in and the class records
    // that say who grants them at which level.
    pwrs_finish();
    struct Case {
        int32_t pwr;
        std::vector<int32_t> clss, lvs;
    } cases[] = {
        {334, {4}, {1}},
        {343, {5, 1}, {1, 4}},  // in the order of "_clss_pc_all"
        {390, {1}, {9}},        // a class list of its own is kept
        {400, {}, {}},          // not a class feature
        {401, {}, {}},          // class 6 is not a player class
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pwr_by_id(c.pwr).cls_ids, c.clss) << c.pwr;
        EXPECT_EQ(pwr_by_id(c.pwr).cls_lvs, c.lvs) << c.pwr;
    }
    // Class 1 has no ring table, so the formula applies: 2 * 3 - 1 = 5.
    EXPECT_EQ(cls_ring_lv(3, 1), 5);
    EXPECT_TRUE(cls_in_pc_all(4));
    EXPECT_FALSE(cls_in_pc_all(6));
}

TEST_F(ClsTest, PowersGrantedByClasses)
{
    // The entries of x_pwrs are triples of power, first level and interval. Class 2 thus has power
    // 9 from level 3 every 2 levels and power 7 from level 4 every 4. Only the first number of a
    // triple may match a power, or class 2 would seem to grant power 4.
    load("_clss_pc_all = { 4, 1, 2, 3 }\n"
         "clss2 = { [1] = { lv_pwrs = { [5] = { 7, 9 }, [2] = 9 } }, [2] = { x_pwrs = { 9, 3, 2, 7, 4, 4 } },\n"
         "  [3] = { lv_pwrs = { [0] = 9 } }, [4] = { lv_pwrs = { [1] = 11 }, x_pwrs = { 7, 6, 1 } },\n"
         "  [5] = { lv_pwrs = { [1] = 9 } } }");
    struct Case {
        int32_t c, pwr, lv;
        bool grants;
    } cases[] = {
        {1, 9, 2, true},   // the first level in level order
        {1, 7, 5, true},   //
        {2, 7, 4, true},   // from a repeating triple
        {2, 4, 0, false},  // a level of a triple is not a power
        {4, 7, 6, true},   // level list first, then the triples
        {3, 9, 0, true},   // granted at level 0: granted, but no level
        {1, 11, 0, false},
        {99, 9, 0, false},
    };
    for (const Case& c : cases) {
        // Both functions are checked because level 0 is ambiguous: cls_pwr_lv returns it for class
        // 3, which grants power 9 at level 0, and also for a class that does not grant the power.
        EXPECT_EQ(cls_pwr_lv(c.c, c.pwr), c.lv) << c.c << "/" << c.pwr;
        EXPECT_EQ(cls_grants_pwr(c.c, c.pwr), c.grants) << c.c << "/" << c.pwr;
    }
    EXPECT_EQ(pc_clss_granting(9), (std::vector<int32_t>{1, 2, 3})) << "class 5 is not a player class";
    // The vectors start with an entry each to show that the call appends instead of clearing them.
    std::vector<int32_t> clss{50}, lvs{60};
    pwr_pc_clss_lvs(9, clss, lvs);
    EXPECT_EQ(clss, (std::vector<int32_t>{50, 1, 2})) << "appended; class 3's level 0 left out";
    EXPECT_EQ(lvs, (std::vector<int32_t>{60, 2, 3}));
    clss.clear();
    lvs.clear();
    pwr_pc_clss_lvs(7, clss, lvs);
    // The classes follow the order of "_clss_pc_all", not their ids or levels, and the two vectors
    // run in parallel: class 4 at level 6, class 1 at 5, class 2 at 4.
    EXPECT_EQ(clss, (std::vector<int32_t>{4, 1, 2}));
    EXPECT_EQ(lvs, (std::vector<int32_t>{6, 5, 4}));
}

TEST_F(ClsTest, BadInputIsSkippedWithTheRecordId)
{
    // The capture has to be in place before load(), as the loaders write their messages while they
    // read.
    debug_capture_t dev;
    cls_hooks().def_pri_abis = [] { return std::array<int32_t, 6>{0, 1, 2, 3, 4, 5}; };
    // Each record carries one kind of fault next to something valid, so the checks can show that
    // only the bad part is lost. Record 3 has a whole triple and two values left over; record 4
    // has intervals of 0 and -1 before a good triple.
    load("clss2 = { [1001] = { k = 'shadow' }, [-9] = { k = 'any' }, [7] = 'text', word = { k = 'w' },\n"
         "  [1.5] = { k = 'half' },\n"
         "  [2] = { k = 'abis', pri_abis = { 6, 3, -1, 2 } },\n"
         "  [3] = { k = 'odd', x_pwrs = { 334, 1, 2, 343, 5 } },\n"
         "  [4] = { k = 'interval', x_pwrs = { 334, 1, 0, 343, 2, -1, 348, 3, 3 } },\n"
         "  [5] = { k = 'typed', hd = 'big', n = {}, ring_lvs = 'x', lv_pwrs = 3, flags = true },\n"
         "  [6] = { k = 'twice', pri_abis = { 4, 1, 4 } } }\n"
         "u_tps = { [1] = { k = 'one' }, [2147482647] = { k = 'last' }, [2147482648] = { k = 'over' },\n"
         "  [-1] = { k = 'neg' }, [3] = 5 }");
    EXPECT_TRUE(u8(cls_by_id(1001).k) == "one") << "a class id above 1000 never hides unit type 1";
    EXPECT_TRUE(dev.has(u"clss2[1001]")) << dev.all();
    EXPECT_TRUE(dev.has(u"clss2[-9]"));
    EXPECT_EQ(u8(cls_by_id(cls_any).k), "");
    EXPECT_TRUE(dev.has(u"clss2[7]: not a table"));
    EXPECT_TRUE(dev.has(u"clss2[word]: not a whole-number id"));
    EXPECT_TRUE(dev.has(u"clss2[1.5]: not a whole-number id"));
    // In { 6, 3, -1, 2 } the 6 and -1 are no abilities, so places 0 and 2 keep the defaults 0 and
    // 2, while 3 and 2 are stored at places 1 and 3. The result is 0, 3, 2, 2, 4, 5. The second 2
    // comes from a default and is not reported as a repeat.
    EXPECT_EQ(cls_by_id(2).pri_abis, (std::array<int32_t, 6>{0, 3, 2, 2, 4, 5})) << "bad places keep the default";
    EXPECT_TRUE(dev.has(u"clss2[2]: pri_abis entry 6")) << dev.all();
    EXPECT_TRUE(dev.has(u"clss2[2]: pri_abis entry -1"));
    EXPECT_FALSE(dev.has(u"clss2[2]: pri_abis names")) << "defaults left in place are no repeat of the list";
    // A repeat within the list itself is reported, but the values are still stored as written.
    EXPECT_EQ(cls_by_id(6).pri_abis, (std::array<int32_t, 6>{4, 1, 4, 3, 4, 5}));
    EXPECT_TRUE(dev.has(u"clss2[6]: pri_abis names ability 4 twice")) << dev.all();
    // Five values make one triple; the two left over are reported and dropped.
    EXPECT_EQ(cls_by_id(3).x_pwrs, (std::vector<int32_t>{334, 1, 2}));
    EXPECT_TRUE(dev.has(u"clss2[3]: x_pwrs has 5 values"));
    EXPECT_EQ(cls_by_id(4).x_pwrs, (std::vector<int32_t>{348, 3, 3}));
    EXPECT_TRUE(dev.has(u"clss2[4]: x_pwrs power 334 has interval 0"));
    EXPECT_TRUE(dev.has(u"clss2[4]: x_pwrs power 343 has interval -1"));
    // A dropped triple grants nothing, so the lookup finds no level for power 334.
    EXPECT_EQ(cls_pwr_lv(4, 334), 0);
    const cls_t& typed = cls_by_id(5);
    EXPECT_EQ(typed.hd, 8) << "a mistyped field counts as missing";
    EXPECT_EQ(u8(typed.n), "Text Missing");
    EXPECT_TRUE(typed.ring_lvs.empty());
    EXPECT_TRUE(typed.lv_pwrs.empty());
    EXPECT_TRUE(dev.has(u"clss2[5]: field \"hd\""));
    EXPECT_TRUE(dev.has(u"clss2[5]: field \"flags\""));
    // The largest unit type that still has a class id: 2147482647 + 1000 = 2147483647, which is
    // INT32_MAX. One more would overflow, so type 2147482648 is refused.
    EXPECT_EQ(u8(u_tp_by_id(2147482647).k), "last");
    EXPECT_EQ(u8(cls_by_id(2147483647).k), "last");
    EXPECT_TRUE(dev.has(u"u_tps[2147482648]")) << dev.all();
    EXPECT_TRUE(dev.has(u"u_tps[-1]"));
    EXPECT_TRUE(dev.has(u"u_tps[3]: not a table"));
    EXPECT_EQ(top(), 0) << "the Lua stack is left as found";
}

TEST_F(ClsTest, MissingTablesLeaveEverythingEmpty)
{
    // Two globals have the wrong type and "u_sub_tps_text" is not set at all. The lookups still
    // have to answer empty records, and the Lua stack has to end empty.
    load("clss2 = 5\n u_tps = 'no'");
    EXPECT_TRUE(cls_by_id(1).k.empty());
    EXPECT_TRUE(clss_spl.empty());
    EXPECT_TRUE(u_sub_tp_text(0).n.empty());
    EXPECT_EQ(top(), 0);
}

TEST_F(ClsTest, SubtypeAndCodeTexts)
{
    load("u_tps = { [1] = { n = 'Humanoid' }, [8] = { n = 'Outsider' } }\n"
         "u_sub_tps_text = { [2] = { n = 'Cold', d = 'Icy.' }, [6] = { d = 'Wicked.' }, [3] = 'x' }");
    EXPECT_EQ(u8(u_sub_tp_text(2).n), "Cold");
    EXPECT_EQ(u8(u_sub_tp_text(6).n), "Text Missing");
    EXPECT_EQ(u8(u_sub_tp_text(6).d), "Wicked.");
    // Entry 3 is a text, not a table, yet it gets a record with the default name. Index 1 was only
    // passed over and index 7 lies past the end, so both are empty.
    EXPECT_EQ(u8(u_sub_tp_text(3).n), "Text Missing");
    EXPECT_EQ(u8(u_sub_tp_text(1).n), "") << "grown past, never filled";
    EXPECT_EQ(u8(u_sub_tp_text(7).n), "");
    EXPECT_EQ(u8(u_sub_tp_text(-1).n), "");
    struct Case {
        int32_t code;
        const char* text;
    } cases[] = {
        {1, "Humanoid"}, {8, "Outsider"}, {100, ""}, {800, "Outsider"}, {802, "Outsider (Cold)"},
        {806, "Outsider (Text Missing)"}, {102, "Humanoid (Cold)"}, {0, ""}, {-5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(u8(u_tp_code_text(c.code)), c.text) << c.code;
}

TEST_F(ClsTest, DefenceKinds)
{
    // The keys are built in and only the texts come from "defs": the data gives no key, and kinds
    // it does not mention still have theirs. Kinds run from 0 to 9, so the entry for 10 is not
    // reachable.
    ASSERT_TRUE(run("defs = { [0] = { n = 'None' }, [4] = { n = 'Will', b = 'W' }, [10] = { n = 'Beyond' } }"));
    const char* keys[10] = {"def_0", "def_ac", "def_ft", "def_rf", "def_wl",
                            "def_cm", "def_in", "def_sm", "def_tc", "def_fc"};
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(u8(def_kind_rec(i).k), keys[i]) << i;
    EXPECT_EQ(u8(def_kind_rec(4).n), "Will");
    EXPECT_EQ(u8(def_kind_rec(4).brief()), "W");
    EXPECT_EQ(u8(def_kind_rec(0).n), "None");
    EXPECT_TRUE(def_kind_rec(10).k.empty());
    EXPECT_TRUE(def_kind_rec(-1).k.empty());
}

TEST_F(ClsTest, BundledData)
{
    // The scripts are copied into the test's own program directory first, so that sc.open() finds
    // them there.
    std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                          std::filesystem::copy_options::recursive);
    debug_capture_t dev;
    sc.open();
    load_u_tps();
    load_u_sub_tps_text();
    load_clss();
    const int32_t named[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 21, 23, 25, 31, 32, 37, 38, 47, 48, 50};
    for (int32_t id : named) {
        const cls_t& c = cls_by_id(id);
        EXPECT_FALSE(c.k.empty()) << id;
        EXPECT_NE(u8(c.n), "Text Missing") << id;
        EXPECT_GT(c.hd, 0) << id;
        for (int32_t a : c.pri_abis) EXPECT_TRUE(a >= 0 && a <= 5) << id;
        // x_pwrs holds triples, so a length that is not a multiple of 3 would mean a damaged list.
        EXPECT_EQ(c.x_pwrs.size() % 3, 0u) << id;
        // Spell tables are whole rows of nine.
        EXPECT_EQ(c.day_spls.size() % 9, 0u) << id;
        EXPECT_EQ(c.known_spls.size() % 9, 0u) << id;
    }
    EXPECT_FALSE(cls_by_id(23).d0.empty());
    // These collect what occurs anywhere among the listed classes. The checks after the loop ask
    // that each kind turn up at least once, not that every class have it.
    uint32_t flags = 0;
    bool prep_arcane = false, known_arcane = false, divine_all = false, rings_set = false, rings_empty = false;
    bool profs_remove = false, adv10 = false;
    for (int32_t id : named) {
        const cls_t& c = cls_by_id(id);
        flags |= c.flags;
        prep_arcane |= c.spl_src == 1 && c.spls_per_lv > 0;
        known_arcane |= c.spl_src == 1 && c.spls_per_lv == -2 && !c.known_spls.empty();
        divine_all |= c.spl_src == 2 && c.spls_per_lv == -1;
        rings_set |= !c.ring_lvs.empty() && c.spls_per_lv != 0;
        rings_empty |= c.ring_lvs.empty() && c.spls_per_lv != 0;
        for (int32_t p : c.profs) profs_remove |= p <= 0;
        adv10 |= c.adv == 10;
        // A class with this flag must also have a bonus feat interval or count above 0 in
        // bns_feat.
        if (c.flags & clsf_feat_from_10) {
            EXPECT_GT(c.bns_feat, 0) << id;
        }
    }
    // Passes only when each bit of the mask occurs in at least one class; further bits are
    // allowed.
    EXPECT_EQ(flags & 0x2fc1fu, 0x2fc1fu) << std::hex << flags;
    EXPECT_TRUE(prep_arcane && known_arcane && divine_all && rings_set && rings_empty && profs_remove && adv10);
    for (const auto* l : {&fav_enms, &clss_core, &clss_adv, &clss_pc, &clss_pc_all, &clss_npc, &clss_mon,
                          &clss_spl_ico, &clss_robe, &clss_rng_cstr, &clss_cmn_mle, &clss_arc_lv, &clss_spl,
                          &clss_spl_prep, &clss_spl_known, &clss_arcane, &clss_divine, &clss_plain, &clss_fami})
        EXPECT_FALSE(l->empty());
    for (int32_t c : clss_pc_all) EXPECT_FALSE(cls_by_id(c).k.empty()) << c;
    // The player class list has to be a subset of the full one.
    for (int32_t c : clss_pc) EXPECT_NE(std::find(clss_pc_all.begin(), clss_pc_all.end(), c), clss_pc_all.end()) << c;
    for (int32_t code : fav_enms) EXPECT_FALSE(u_tp_code_text(code).empty()) << code;
    int32_t u_tps_n = 0;
    // Walks through the gaps as well: a type number without a record answers an empty key and is
    // not counted.
    for (int32_t t = 0; t <= 100; ++t) {
        if (u_tp_by_id(t).k.empty()) continue;
        ++u_tps_n;
        EXPECT_TRUE(u_tp_by_id(t).flags & clsf_u_tp) << t;
    }
    // A lower bound, not an exact count, so the data can gain unit types without breaking the
    // test.
    EXPECT_GE(u_tps_n, 15);
    int32_t subs = 0;
    for (int32_t s = 0; s <= 100; ++s) subs += u_sub_tp_text(s).n.empty() ? 0 : 1;
    EXPECT_GE(subs, 10);
    for (int32_t i = 0; i < 10; ++i) EXPECT_FALSE(def_kind_rec(i).n.empty()) << i;
    // Looks only for messages that name these tables, so other messages from opening the scripts
    // do not fail the test.
    EXPECT_FALSE(dev.has(u"clss2")) << dev.all();
    EXPECT_FALSE(dev.has(u"u_tps")) << dev.all();
    EXPECT_FALSE(dev.has(u"main.lua")) << dev.all();
}

TEST_F(ClsTest, BundledClassFeaturesNameTheirClasses)
{
    std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                          std::filesystem::copy_options::recursive);
    sc.open();
    pwrs_init();
    // Leaves the test here when there are no powers to check; TearDown still runs.
    if (pwr_by_id(334).k.empty()) GTEST_SKIP() << "the bundled data has no power records";
    load_u_tps();
    load_clss();
    // Fills the class and level lists of the powers, so it has to follow both pwrs_init and
    // load_clss.
    pwrs_finish();
    const int32_t features[] = {334, 343, 348, 355, 382, 384, 387, 390, 393, 394, 398, 1020, 1021, 1060, 1081,
                                1082, 1083, 1084, 1085, 1086, 1211, 1272, 1273, 1304, 1306, 1310, 1407, 1408,
                                1559, 1560, 1561, 1590};
    for (int32_t id : features) {
        const Pwr& p = pwr_by_id(id);
        EXPECT_EQ(p.flags & pwf_auto, pwf_auto) << id;
        EXPECT_EQ(p.cat, 2) << id;
        ASSERT_FALSE(p.cls_ids.empty()) << id << " is granted by no player class";
        EXPECT_EQ(p.cls_ids.size(), p.cls_lvs.size()) << id;
        for (size_t i = 0; i < p.cls_ids.size(); ++i) {
            // Checks the lists in the other direction: each class named by the power has to grant
            // it, and at the level the power states.
            EXPECT_TRUE(cls_grants_pwr(p.cls_ids[i], id)) << id;
            EXPECT_EQ(cls_pwr_lv(p.cls_ids[i], id), p.cls_lvs[i]) << id;
        }
    }
    // Every class feature of the classes is a power record, and every spell list is filled.
    for (int32_t c : clss_pc_all)
        for (const auto& [lv, pwrs] : cls_by_id(c).lv_pwrs)
            for (int32_t p : pwrs) EXPECT_FALSE(pwr_by_id(p).k.empty()) << "class " << c << " level " << lv << ": " << p;
    for (int32_t c : {2, 3, 12}) EXPECT_FALSE(cls_spl_list(c).empty()) << c;
}

}  // namespace
