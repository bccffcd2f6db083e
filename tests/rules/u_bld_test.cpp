// Tests of the unit builds: every field, the appended arcane spells, the class build lists and the
// look-ups, and bad input reported with its record id.
#include "rules/u_bld.h"

#include <gtest/gtest.h>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/skl.h"

namespace {

using ints = std::vector<int32_t>;

// Build test: a bare Lua state, empty class and build tables, and the hooks put back afterwards.
class UBldTest : public LuaTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the script context; the hooks are saved before
        // the line below replaces one of them.
        LuaTest::SetUp();
        saved_cls_ = cls_hooks();
        saved_bld_ = u_bld_hooks();
        // No skill records here: every skill id counts as known.
        u_bld_hooks().skl_known = [](int32_t) { return true; };
        saved_svc_ = pwr_svc();
        clss_reset();
        pwrs_free();
        u_blds_reset();
    }
    void TearDown() override
    {
        // Tables and hooks are shared by the whole binary, so both are put back here, or the next
        // test would see this one's builds and skill check.
        u_blds_reset();
        clss_reset();
        pwrs_free();
        cls_hooks() = saved_cls_;
        u_bld_hooks() = saved_bld_;
        pwr_svc() = saved_svc_;
        LuaTest::TearDown();
    }
    // Runs the script, loads its classes (class 3 an arcane caster with spells 700..702), then the
    // builds; the stack must be left as found.
    void load(const char* src)
    {
        // Runs before the test's own script, which may therefore replace clss2. A failed assertion
        // here leaves only load(), not the calling test.
        ASSERT_TRUE(run("clss2 = { [3] = { k = 'mage', spl_src = 1 }, [2] = { k = 'priest', spl_src = 2 } }"));
        ASSERT_TRUE(run(src));
        load_clss();
        // The spell lists are filled by hand once the classes are loaded and before load_u_blds,
        // which takes the spells to append from them.
        clss_spl_lists[3] = {700, 701, 702};
        clss_spl_lists[2] = {800, 801};
        // Compared with the height just before the builds load, so only load_u_blds is held to
        // account.
        const int h = top();
        load_u_blds();
        EXPECT_EQ(top(), h);
    }

private:
    cls_hooks_t saved_cls_;
    u_bld_hooks_t saved_bld_;
    pwr_svc_t saved_svc_;
};

TEST_F(UBldTest, EveryFieldIsReadAndTheBlankBuildStandsForUnknownIds)
{
    load("u_blds = { [7] = { k = 'b7', n = 'Seven', d = 'Desc', cls = 1, race = 10, aln = 4, flags = 1,\n"
         "  key_abi = 2, init_abis = { 15, 14, 13, 12, 10, 8 }, pwrs = { 600, 601 }, pri_skls = { 5, 4 },\n"
         "  sel_pwrs = { [2] = { 606, 607 }, [4] = 608 }, eqpts = { 1, 30 }, fami = 3, sel_fav_enms = { 4, 12 },\n"
         "  fav_enms_ex_n = 2, anm_cmp = 11 },\n"
         "  [8] = { k = 'b8' } }");
    const u_bld_t& b = u_bld_by_id(7);
    EXPECT_EQ(u8(b.k), "b7");
    EXPECT_EQ(u8(b.n), "Seven");
    EXPECT_EQ(u8(b.d), "Desc");
    EXPECT_EQ(b.cls, 1);
    EXPECT_EQ(b.race, 10);
    EXPECT_EQ(b.aln, 4);
    EXPECT_EQ(b.flags, 1);
    EXPECT_EQ(b.key_abi, 2);
    // The six abilities are a fixed array, so their position in the Lua list decides which ability
    // each value belongs to.
    EXPECT_EQ(b.init_abis, (std::array<int32_t, 6>{15, 14, 13, 12, 10, 8}));
    // The powers stay as written because class 1 has no record in this set and so is no arcane
    // caster.
    EXPECT_EQ(b.pwrs, (ints{600, 601}));
    EXPECT_EQ(b.pri_skls, (ints{5, 4}));
    // A single number is accepted in place of a list: [4] = 608 becomes a list with one power.
    EXPECT_EQ(b.sel_pwrs, (std::map<int32_t, ints>{{2, {606, 607}}, {4, {608}}}));
    EXPECT_EQ(b.eqpts, (ints{1, 30}));
    EXPECT_EQ(b.fami, 3);
    EXPECT_EQ(b.sel_fav_enms, (ints{4, 12}));
    EXPECT_EQ(b.fav_enms_ex_n, 2);
    EXPECT_EQ(b.anm_cmp, 11);

    const u_bld_t& b8 = u_bld_by_id(8);
    EXPECT_EQ(u8(b8.n), "Text Missing");
    EXPECT_EQ(u8(b8.d), "Text Missing");
    EXPECT_EQ(b8.cls, 0);
    EXPECT_TRUE(b8.pwrs.empty());

    const u_bld_t& blank = u_bld_by_id(999);
    EXPECT_TRUE(blank.k.empty());
    EXPECT_EQ(blank.cls, 0);
    EXPECT_EQ(blank.race, 0);
    EXPECT_TRUE(blank.pwrs.empty());
    // Both look-ups must return the same object, for an unknown id as well as for a loaded build.
    EXPECT_EQ(&u_bld_of(999), &blank);
    EXPECT_EQ(&u_bld_of(7), &b);
    EXPECT_EQ(u_bld_ids(), (ints{7, 8}));
}

TEST_F(UBldTest, ArcaneBuildsGetTheirClassSpellsOnceInOrder)
{
    load("u_blds = { [1] = { k = 'arc', cls = 3, pwrs = { 13, 701, 600 } },\n"
         "  [2] = { k = 'arc_none', cls = 3 },\n"
         "  [3] = { k = 'div', cls = 2, pwrs = { 611 } } }");
    // The build's own powers keep their written order; then 700, 701, 702 are gone through and 701
    // is left out, as the build already has it.
    EXPECT_EQ(u_bld_by_id(1).pwrs, (ints{13, 701, 600, 700, 702}));
    EXPECT_EQ(u_bld_by_id(2).pwrs, (ints{700, 701, 702}));
    EXPECT_EQ(u_bld_by_id(3).pwrs, (ints{611})) << "a divine class gets nothing appended";
}

TEST_F(UBldTest, ClassListsPreferPlayerBuildsAndAreSorted)
{
    load("_pc_blds = { 9, 4, 6 }\n _mo_blds = { 6, 5, 2 }\n _pre_pc_blds = { 4 }\n _bld_grp_clss = { 1, 2 }\n"
         "_pwrs_mon_ignore = { 1509 }\n"
         "u_blds = { [9] = { k = 'a', cls = 1 }, [4] = { k = 'b', cls = 1 }, [6] = { k = 'c', cls = 2 },\n"
         "  [5] = { k = 'd', cls = 2 }, [2] = { k = 'e', cls = 2 }, [3] = { k = 'f', cls = 1 } }");
    // Grouping by class also sorts: _pc_blds lists 9 before 4, yet class 1 gets 4, 9.
    EXPECT_EQ(pc_blds_by_cls, (std::map<int32_t, ints>{{1, {4, 9}}, {2, {6}}}));
    EXPECT_EQ(mo_blds_by_cls, (std::map<int32_t, ints>{{2, {2, 5}}})) << "6 is a player build; 3 is in no list";
    EXPECT_EQ(pre_pc_blds, (ints{4}));
    EXPECT_EQ(bld_grp_clss, (ints{1, 2}));
    EXPECT_EQ(pwrs_mon_ignore, (ints{1509}));
    // The last three cases ask for a class without monster builds, a class without builds and an
    // unknown kind; each must give an empty list and not an error.
    struct Case {
        int32_t cls, kind;
        ints want;
    } cases[] = {
        {1, bld_kind_pc, {4, 9}}, {2, bld_kind_pc, {6}}, {2, bld_kind_mo, {2, 5}},
        {1, bld_kind_mo, {}},     {7, bld_kind_pc, {}},  {1, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blds_of_cls(c.cls, c.kind), c.want) << "class " << c.cls << " kind " << c.kind;

    // A second load enters every id once again, not twice.
    load_u_blds();
    EXPECT_EQ(blds_of_cls(1, bld_kind_pc), (ints{4, 9}));
}

TEST_F(UBldTest, PrioritySkillGroupsAreExpandedAndUnknownSkillsDropped)
{
    // Stands in for the real group expansion, which would need skill records: 39 becomes 40, 41 in
    // its place and other ids pass through.
    cls_hooks().expand_skl_grps = [](ints& s) {
        ints out;
        for (int32_t id : s) {
            if (id == 39)
                out.insert(out.end(), {40, 41});
            else
                out.push_back(id);
        }
        s = out;
    };
    u_bld_hooks().skl_known = [](int32_t id) { return id < 100; };
    debug_capture_t cap;
    load("u_blds = { [1] = { k = 'g', pri_skls = { 5, 39, 777, 6 } } }");
    // 5, 39, 777, 6 ends as 5, 40, 41, 6: the group is replaced where it stood, 777 fails the
    // check for ids below 100, and the order is otherwise kept.
    EXPECT_EQ(u_bld_by_id(1).pri_skls, (ints{5, 40, 41, 6}));
    EXPECT_TRUE(cap.has(u"u_blds[1]: \"pri_skls\": unknown skill 777 dropped")) << cap.all();
}

// With the seam empty the skill table decides which priority skills a build keeps.
TEST_F(UBldTest, PrioritySkillsAreCheckedAgainstTheSkillTableWithTheSeamEmpty)
{
    // SetUp installed a check that accepts each id; it has to be removed or the skill table would
    // not be asked.
    u_bld_hooks().skl_known = nullptr;
    ASSERT_TRUE(run("skls = { [5] = { k = 'climb', n = 'Climb' }, [6] = { k = 'swim', n = 'Swim' } }"));
    // The skills must be loaded before the builds, since the priority skills are checked while the
    // builds load.
    load_skls();
    debug_capture_t cap;
    load("u_blds = { [1] = { k = 'g', pri_skls = { 5, 777, 6 } } }");
    // TearDown of this fixture does not empty the skill table, so it is done here. The build holds
    // its own list of ids and can still be checked.
    skls_reset();
    EXPECT_EQ(u_bld_by_id(1).pri_skls, (ints{5, 6}));
    EXPECT_TRUE(cap.has(u"u_blds[1]: \"pri_skls\": unknown skill 777 dropped")) << cap.all();
}

TEST_F(UBldTest, BadInputIsReportedWithItsRecordIdAndNothingBreaks)
{
    {
        // The inner block ends this capture before the second one starts, so each sees only the
        // reports of its own load.
        debug_capture_t cap;
        load("u_blds = 5\n _pc_blds = 'x'");
        EXPECT_TRUE(u_bld_ids().empty());
        EXPECT_TRUE(pc_blds.empty());
        EXPECT_TRUE(cap.has(u"u_blds: missing or not a table")) << cap.all();
        EXPECT_TRUE(cap.has(u"_pc_blds: not a number or a list of numbers")) << cap.all();
    }
    u_blds_reset();
    debug_capture_t cap;
    load("u_blds = {\n"
         "  [1] = { k = {}, n = 5, cls = 'x', race = {}, init_abis = { 1, 2, 3, 4 }, pwrs = 'p',\n"
         "          sel_pwrs = 'x', eqpts = { 'a' }, key_abi = 1e12 },\n"
         "  [2] = { n = 'No key', init_abis = { 1, 2, 3, 4, 5, 6, 7, 8 },\n"
         "          sel_pwrs = { [1] = 'a', [0] = 5, [2.5] = 6, lv = 7, [3] = { 8, 'b' }, [4] = 9 } },\n"
         "  [-4] = { k = 'neg' }, [1.5] = { k = 'half' }, [2^40] = { k = 'huge' }, x = { k = 'named' },\n"
         "  [3] = 'not a table',\n"
         "  [4] = { k = 'ok', cls = 1 },\n"
         "}\n");
    // Builds 1 and 2 are kept although they have no usable key, unlike skills, which are skipped
    // then. A negative, fractional, too large or text id is refused, and so is 3, whose value is
    // no table.
    EXPECT_EQ(u_bld_ids(), (ints{1, 2, 4}));
    const u_bld_t& b1 = u_bld_by_id(1);
    EXPECT_TRUE(b1.k.empty());
    EXPECT_EQ(u8(b1.n), "5") << "a number is a readable text";
    EXPECT_EQ(b1.cls, 0);
    EXPECT_EQ(b1.race, 0);
    // Four values fill the first places and the rest stay 0; build 2 gives eight and keeps the
    // first six. Both are reported.
    EXPECT_EQ(b1.init_abis, (std::array<int32_t, 6>{1, 2, 3, 4, 0, 0}));
    EXPECT_TRUE(b1.pwrs.empty());
    EXPECT_TRUE(b1.sel_pwrs.empty());
    EXPECT_TRUE(b1.eqpts.empty()) << "a text is no item id";
    // A number beyond the range is clamped to the largest int32_t: 1e12 becomes INT32_MAX and does
    // not wrap round.
    EXPECT_EQ(b1.key_abi, INT32_MAX);
    const u_bld_t& b2 = u_bld_by_id(2);
    EXPECT_EQ(b2.init_abis, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    // Keys 0, 2.5 and lv are refused, and key 1 falls because its value is a text. Key 3 keeps 8
    // and loses 'b', and 9 under key 4 becomes a list of one.
    EXPECT_EQ(b2.sel_pwrs, (std::map<int32_t, ints>{{3, {8}}, {4, {9}}}))
        << "good entries stay; a list keeps its numbers, like every list field";
    EXPECT_EQ(u_bld_by_id(4).cls, 1) << "one bad record does not stop the others";
    // Only the start of each report is compared, so the wording behind it can change, but the
    // record id and field name must stay.
    for (const char16_t* line :
         {u"u_blds[1]: no \"k\"", u"u_blds[1]: field \"k\"", u"u_blds[1]: field \"cls\"", u"u_blds[1]: field \"race\"",
          u"u_blds[1]: field \"init_abis\" has 4 values", u"u_blds[1]: field \"pwrs\"", u"u_blds[1]: field \"sel_pwrs\"",
u"u_blds[2]: no \"k\"", u"u_blds[2]: field \"init_abis\" has 8 values",
          u"u_blds[2]: \"sel_pwrs\"[1]:", u"u_blds[2]: \"sel_pwrs\"[0]:", u"u_blds[2]: \"sel_pwrs\"[2.5]:",
          u"u_blds[2]: \"sel_pwrs\"[lv]:", u"u_blds[3]: not a table", u"u_blds[x]", u"u_blds[-4]", u"u_blds[1.5]"})
        EXPECT_TRUE(cap.has(line)) << u8(Str(line)) << "\n" << cap.all();
}

}  // namespace
