// Alignments and languages read from the data scripts, unit ranks, the ability modifier and the
// creature-flag text of a power that is specific to some creatures.
#include <gtest/gtest.h>

#include "base/str_fmt.h"
#include "rules/aln.h"
#include "rules/langs.h"
#include "rules/uflags.h"
#include "rules/urank.h"
#include "rules_fixture.h"

namespace {

// A bare script context; the alignment and language tables are emptied before and after.
class AlnLangTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        alns_reset();
        langs_reset();
    }
    void TearDown() override
    {
        alns_reset();
        langs_reset();
        LuaTest::TearDown();
    }
};

TEST_F(AlnLangTest, AlignmentsKeepValidKeyedRecordsAndReportTheRest)
{
    // The ids accepted here run from 1 to 20: 20 is kept while 0, 21, 2.5 and a name are refused.
    // Records 4 and 7 have valid ids but fail on their contents.
    ASSERT_TRUE(run(R"(
        u_alns = {
          [1] = { k = "a1", n = "One" },
          [2] = { k = "a2" },
          [3] = { k = "grp", n = "Group", ns = { 1, 2 } },
          [4] = { n = "No key" },
          [5] = { k = "wide", ns = { 5, 31, 32, -1 } },
          [6] = { k = "bad_ns", ns = "x" },
          [7] = "not a table",
          [20] = { k = "any", ns = { 1, 2, 5 } },
          [21] = { k = "past" },
          [0] = { k = "zero" },
          [2.5] = { k = "half" },
          named = { k = "named" },
        })"));
    debug_capture_t cap;
    load_u_alns();

    struct case_t {
        int32_t id;
        const char* k;
        const char* n;
        uint32_t mask;
    };
    // The mask has bit 1 << v for each value v of "ns". Group 3 with { 1, 2 } gives 0x2 | 0x4 =
    // 0x6, and record 20 with { 1, 2, 5 } gives 0x26. Record 5 gets bits 5 and 31, while 32 and -1
    // have no bit in 32 and are skipped. Without a usable "ns" the own id counts, so record 6 gets
    // 0x40.
    const case_t cases[] = {
        {1, "a1", "One", 0x2},          {2, "a2", "Text Missing", 0x4}, {3, "grp", "Group", 0x6},
        {4, "", "", 0},                 {5, "wide", "Text Missing", 0x80000020}, {6, "bad_ns", "Text Missing", 0x40},
        {7, "", "", 0},                 {20, "any", "Text Missing", 0x26}, {21, "", "", 0},
        {0, "", "", 0},                 {-1, "", "", 0},
    };
    for (const case_t& c : cases) {
        const u_aln_t& a = u_aln_by_id(c.id);
        EXPECT_EQ(u8(a.k), c.k) << c.id;
        EXPECT_EQ(u8(a.n), c.n) << c.id;
        EXPECT_EQ(a.mask, c.mask) << c.id;
    }
    EXPECT_EQ(u8(u_aln_by_id(1).d), "Text Missing");
    EXPECT_EQ(u_aln_by_id(1).ns, (std::vector<int32_t>{1})) << "no \"ns\": the own id";
    EXPECT_EQ(u_aln_by_id(5).ns, (std::vector<int32_t>{5, 31, 32, -1})) << "kept as read; only the mask skips";

    for (const char16_t* line : {u"u_alns[4]: no \"k\"", u"u_alns[5]: \"ns\" value 32", u"u_alns[5]: \"ns\" value -1",
                                 u"u_alns[6]: \"ns\"", u"u_alns[7]: not a table", u"u_alns[21]: not an id",
                                 u"u_alns[0]: not an id", u"u_alns[2.5]: not an id", u"u_alns[named]: not an id"})
        EXPECT_TRUE(cap.has(line)) << u8(line) << "\n" << cap.all();
}

TEST_F(AlnLangTest, AlignmentsAgreeWhenTheirMasksShareABit)
{
    ASSERT_TRUE(run(R"(
        u_alns = {
          [1] = { k = "lg" }, [2] = { k = "ng" }, [5] = { k = "n" },
          [10] = { k = "good", ns = { 1, 2 } }, [11] = { k = "other", ns = { 5, 9 } },
          [20] = { k = "any", ns = { 1, 2, 5, 9 } },
        })"));
    load_u_alns();
    struct case_t {
        int32_t a, b;
        bool agree;
    };
    // Alignment 10 has the mask 0x6 and 11 has bits 5 and 9, 0x220, so they share nothing, while
    // 20 overlaps both. Ids without a record (0, 3, 21, -5) have mask 0 and so do not agree even
    // with themselves.
    const case_t cases[] = {
        {1, 1, true},   {1, 2, false},  {1, 10, true},  {10, 2, true},  {10, 11, false}, {5, 11, true},
        {11, 20, true}, {2, 20, true},  {0, 0, false},  {0, 1, false},  {1, 0, false},   {3, 3, false},
        {21, 21, false}, {-5, 1, false},
    };
    for (const case_t& c : cases) EXPECT_EQ(alns_agree(c.a, c.b), c.agree) << c.a << " " << c.b;
}

TEST_F(AlnLangTest, LanguagesAndListsSkipIdsOutsideTheTable)
{
    // A plain number such as "_langs_all" is read as a list of one. Language ids run from 0 to 24,
    // so 25 and -1 are bad both in a list and as a record key.
    ASSERT_TRUE(run(R"(
        _langs_all = 3
        _langs_norm = { 1, 14, 25, -1, 2 }
        _lans_rare = { 24 }
        _langs_db = {
          [0] = { k = "l0", n = "Zero", d = "Zeroth", ti = 4 },
          [1] = { k = "l1" },
          [14] = { k = "l14", n = "Fourteen", ti = "high" },
          [24] = { k = "l24", n = "Last" },
          [25] = { k = "l25", n = "Past" },
          [-1] = { k = "neg" },
        })"));
    debug_capture_t cap;
    load_langs();
    EXPECT_EQ(langs_all, (std::vector<int32_t>{3}));
    // Language 2 stays in the list although it has no record: a list entry is checked for its
    // range, not for its presence in "_langs_db".
    EXPECT_EQ(langs_norm, (std::vector<int32_t>{1, 14, 2}));
    EXPECT_EQ(lans_rare, (std::vector<int32_t>{24}));

    struct case_t {
        int32_t id;
        const char* k;
        const char* n;
        const char* d;
        int32_t ti;
    };
    // The text "high" for "ti" of language 14 is reported and reads as 0; the rest of the record
    // is kept.
    const case_t cases[] = {
        {0, "l0", "Zero", "Zeroth", 4}, {1, "l1", "Text Missing", "Text Missing", 0},
        {14, "l14", "Fourteen", "Text Missing", 0}, {24, "l24", "Last", "Text Missing", 0},
        {25, "", "", "", 0}, {-1, "", "", "", 0}, {2, "", "", "", 0},
    };
    for (const case_t& c : cases) {
        const lang_t& l = lang_by_id(c.id);
        EXPECT_EQ(u8(l.k), c.k) << c.id;
        EXPECT_EQ(u8(l.n), c.n) << c.id;
        EXPECT_EQ(u8(l.d), c.d) << c.id;
        EXPECT_EQ(l.ti, c.ti) << c.id;
    }
    for (const char16_t* line : {u"_langs_norm: language 25", u"_langs_norm: language -1", u"_langs_db[14]: \"ti\"",
                                 u"_langs_db[25]: not an id", u"_langs_db[-1]: not an id"})
        EXPECT_TRUE(cap.has(line)) << u8(line) << "\n" << cap.all();

    // Loading again starts from empty lists and records.
    ASSERT_TRUE(run("_langs_norm = nil\n_langs_db = { [3] = { k = 'l3' } }"));
    load_langs();
    EXPECT_TRUE(langs_norm.empty());
    EXPECT_TRUE(lang_by_id(0).k.empty());
    EXPECT_EQ(u8(lang_by_id(3).k), "l3");
}

TEST_F(AlnLangTest, MissingTablesLeaveEmptyRecords)
{
    // The bare context defines neither table. One call runs both loaders, and the missing
    // alignments must not stop the languages from being tried and reported too.
    debug_capture_t cap;
    load_alns_langs();
    EXPECT_EQ(u_aln_by_id(1).mask, 0u);
    EXPECT_TRUE(lang_by_id(0).n.empty());
    EXPECT_TRUE(cap.has(u"u_alns: missing")) << cap.all();
    EXPECT_TRUE(cap.has(u"_langs_db: missing")) << cap.all();
}

TEST(AbiMod, FloorsBelowTen)
{
    // The modifier is (score - 10) / 2 rounded down, not toward zero as C++ division does: 9 gives
    // -0.5 and so -1, where plain division would give 0. The two extremes guard against overflow,
    // as INT32_MIN - 10 does not fit in 32 bits; the exact result is -1073741829.
    const std::pair<int32_t, int32_t> cases[] = {{10, 0}, {11, 0}, {12, 1}, {18, 4}, {9, -1}, {8, -1}, {7, -2},
                                                 {1, -5},  {0, -5},  {-1, -6}, {INT32_MAX, 1073741818},
                                                 {INT32_MIN, -1073741829}};
    for (const auto& [score, mod] : cases) EXPECT_EQ(abi_mod(score), mod) << score;
}

// Keeps the rank table from carrying texts of one test's script into the next: it is reset after
// the base has set up and before the base tears down.
class URankTest : public RulesTextTest {
protected:
    void SetUp() override
    {
        RulesTextTest::SetUp();
        uranks_reset();
    }
    void TearDown() override
    {
        uranks_reset();
        RulesTextTest::TearDown();
    }
};

TEST_F(URankTest, BuiltInTableWithTextsFromTheData)
{
    // No loader is called here, so the lookup itself has to bring in the texts. Only "n" and "d"
    // are taken from the data: the key 'renamed' is ignored and rank 2 stays "elite" in the table
    // below.
    ASSERT_TRUE(run("uranks = { [2] = { k = 'renamed', n = 'Elite one', d = 'Tough' }, [4] = { n = 'Small fry' } }"));
    struct case_t {
        int32_t id;
        const char* k;
        int32_t hp_mul, enc_pct, xp_pct, loot_pct;
        uint32_t color;
    };
    const case_t cases[] = {
        {0, "", 0, 0, 0, 0, 0},
        {1, "normal", 1, 100, 100, 100, 0xFFFFFFFF},
        {2, "elite", 2, 200, 200, 300, 0xFFFFA500},
        {3, "solo", 5, 500, 500, 1000, 0xFFFF0000},
        {4, "minion", -4, 25, 25, 25, 0xFF808080},
        {5, "", 0, 0, 0, 0, 0},
        {-1, "", 0, 0, 0, 0, 0},
        {INT32_MIN, "", 0, 0, 0, 0, 0},
    };
    for (const case_t& c : cases) {
        const urank_t& r = urank_by_id(c.id);
        EXPECT_EQ(u8(r.k), c.k) << c.id;
        EXPECT_EQ(r.hp_mul, c.hp_mul) << c.id;
        EXPECT_EQ(r.enc_pct, c.enc_pct) << c.id;
        EXPECT_EQ(r.xp_pct, c.xp_pct) << c.id;
        EXPECT_EQ(r.loot_pct, c.loot_pct) << c.id;
        EXPECT_EQ(r.color, c.color) << c.id;
    }
    EXPECT_EQ(u8(urank_by_id(2).n), "Elite one");
    EXPECT_EQ(u8(urank_by_id(2).d), "Tough");
    EXPECT_EQ(u8(urank_by_id(4).n), "Small fry");
}

TEST(URankScale, ScalesByRank)
{
    struct case_t {
        int32_t value, rank, want;
    };
    // The factors agree with hp_mul in the rank table, where -4 means a quarter. Whole numbers are
    // cut toward zero, so 10 gives 2 and -10 gives -2 at rank 4. Ranks outside 1 to 4 leave the
    // value alone, and a product that does not fit stops at the nearest limit of int32_t.
    const case_t cases[] = {
        {10, 0, 10},  {10, 1, 10},  {10, 2, 20},  {10, 3, 50}, {10, 4, 2}, {-10, 4, -2}, {10, 5, 10}, {10, -1, 10},
        {INT32_MAX, 2, INT32_MAX},  {INT32_MIN, 3, INT32_MIN},
    };
    for (const case_t& c : cases) EXPECT_EQ(urank_str_scale(c.value, c.rank), c.want) << c.value << " " << c.rank;
    // The floating-point overload keeps the fraction: 10.0 at rank 4 is 2.5, not 2.
    EXPECT_DOUBLE_EQ(urank_str_scale(10.0, 4), 2.5);
    EXPECT_DOUBLE_EQ(urank_str_scale(10.0, 3), 50.0);
    EXPECT_DOUBLE_EQ(urank_str_scale(10.0, 2), 20.0);
    EXPECT_DOUBLE_EQ(urank_str_scale(10.0, 7), 10.0);
}

// Adds nothing to the base; it only gives these tests a suite name of their own.
class UFlagsSpecificTest : public RulesTextTest {};

TEST_F(UFlagsSpecificTest, NamesTheFlagsInParentheses)
{
    Str s(u"Bane");
    uf_specific_text(s, 0);
    EXPECT_EQ(u8(s), "Bane") << "mask 0 adds nothing";
    // Appends to the same string, so the result also shows that the call with mask 0 left "Bane"
    // unchanged.
    uf_specific_text(s, 0x4);
    EXPECT_EQ(u8(s), u8(str_fmt(u"Bane (%s%s%s)", t(u"s_specific_to"), pm_wsp, t(u"s_uf_ud"))));
    Str two;
    // Four bits are set (0x2, 0x4, 0x8 and 0x10) but only two names come out, so a mask is named
    // by groups of flags where it covers them. The text starts with a space even when the string
    // was empty.
    uf_specific_text(two, 0x1e);
    EXPECT_EQ(u8(two), u8(str_fmt(u" (%s%s%s%s%s)", t(u"s_specific_to"), pm_wsp, t(u"s_uf_non_live"), pm_cma,
                                  t(u"s_uf_live"))));
}

}  // namespace
