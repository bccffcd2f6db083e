// Miscellaneous encounters as the scripts may write them: number keys (wrapping like unsigned
// ones), text keys, missing and odd fields, the sorted id list and the one shared empty record;
// and the bundled records the attempts key on.
#include "scenes/misc_enc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "support/script_show_kit.h"

namespace misc_enc_test {

class MiscEncTest : public LuaTest {
protected:
    void TearDown() override
    {
        // The loaded records do not belong to the fixture, so they are emptied here, before the
        // base class tears down its own state; otherwise one test's encounters could answer
        // another's lookups.
        misc_encs_clear();
        LuaTest::TearDown();
    }
};

TEST_F(MiscEncTest, KeysFieldsAndTheSortedIdList)
{
    // The keys cover a number that fits, one past the signed range, a negative one and texts, of
    // which "7" looks like a number but is still a text. The n and d fields are there to prove
    // that the loader skips them.
    ASSERT_TRUE(run(R"(
        misc_wsite_enc_rates = { 1, 40, 6, 20 }
        misc_encs = {
          [10] = { k = "trap", op = 1020, succ_if = 0x4, fail_if = 0x100, loot = "rd_treasure",
                   start_s = "Start", succ_s = "Won", fail_s = "Lost", n = "ignored", d = "ignored" },
          [3] = { k = "bare" },
          [4294967295] = { op = 0xFFFFFFFF },
          [-5] = { op = "x", succ_if = {}, fail_if = "12" },
          ["7"] = { k = "text seven" },
          first = { k = "text a", op = 1 },
          second = { k = "text b", op = 2 },
          [8] = "not a table",
        }
    )"));
    load_misc_encs();
    // The flat list keeps its written order, so it still reads as 1 with 40 and 6 with 20.
    EXPECT_EQ(misc_wsite_enc_rates(), (std::vector<int32_t>{1, 40, 6, 20}));
    // Three text keys: -1 once each; 2^32 - 1 wraps to -1 as well.
    EXPECT_EQ(misc_enc_ids(), (std::vector<int32_t>{-5, -1, -1, -1, -1, 3, 8, 10}));

    struct row_t {
        int32_t id;
        const char* k;
        int32_t op, succ_if, fail_if;
        const char* why;
    };
    const row_t rows[] = {
        {10, "trap", 1020, 4, 0x100, "every field read"},
        {3, "bare", 0, 0, 0, "absent fields are 0"},
        {-5, "", -1, -1, 12, "a field that is not a number is -1; a number text reads as one"},
        {8, "", 0, 0, 0, "a value that is not a table leaves an empty record"},
    };
    // Id -5 covers three odd fields at once: "x" and {} give -1, while "12" gives 12. Id 8 is
    // listed although its value is a text.
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.why);
        const misc_enc_t& e = misc_enc_by_id(r.id);
        EXPECT_EQ(u8(e.k), r.k);
        EXPECT_EQ(e.op, r.op);
        EXPECT_EQ(e.succ_if, r.succ_if);
        EXPECT_EQ(e.fail_if, r.fail_if);
    }
    const misc_enc_t& trap = misc_enc_by_id(10);
    EXPECT_STREQ(trap.loot.c_str(), "rd_treasure");
    EXPECT_EQ(u8(trap.start_s), "Start");
    EXPECT_EQ(u8(trap.succ_s), "Won");
    EXPECT_EQ(u8(trap.fail_s), "Lost");
    EXPECT_TRUE(trap.n.empty() && trap.d.empty()) << "name and description are not read";
    // The text keys and the wrapped number share -1: exactly one of them is kept.
    const std::string last = u8(misc_enc_by_id(-1).k);
    // Which of the four records survives depends on the order in which Lua walks the table, which
    // the language leaves open. The empty text stands for the 4294967295 entry, which has no k.
    EXPECT_TRUE(last == "text seven" || last == "text a" || last == "text b" || last.empty()) << last;
}

TEST_F(MiscEncTest, UnknownIdsShareOneEmptyRecord)
{
    ASSERT_TRUE(run(R"(misc_encs = { [2] = { k = "two", op = 7, loot = "x", start_s = "s" } })"));
    load_misc_encs();
    const misc_enc_t& a = misc_enc_by_id(99);
    const misc_enc_t& b = misc_enc_by_id(-1);
    // Comparing addresses shows that both misses return one and the same object; callers get zeros
    // and empty texts to read, not a null to test for.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.op, 0);
    EXPECT_TRUE(a.loot.empty());
    EXPECT_TRUE(a.start_s.empty() && a.succ_s.empty() && a.fail_s.empty());
    EXPECT_EQ(misc_enc_by_id(2).op, 7);
}

TEST_F(MiscEncTest, BadTablesLoadNothingAndDoNotCrash)
{
    for (const char* src : {"misc_encs = 5", "misc_encs = 'text'", "misc_encs = nil", "misc_encs = { 3, 'x', {} }",
                            "misc_encs = { [-2147483649] = { op = 1e30 }, [1e20] = {} }"}) {
        SCOPED_TRACE(src);
        ASSERT_TRUE(run(src));
        load_misc_encs();
        // Looks up whatever ids the odd keys produced, since a bad key may load quietly and fail
        // at the lookup. The values themselves are not checked.
        for (int32_t id : misc_enc_ids())
            (void)misc_enc_by_id(id).op;
    }
    EXPECT_EQ(misc_enc_by_id(2).op, 0);
}

// The bundled encounters the attempts and the bag key on.
class MiscEncBundledTest : public ScriptShowKit {
protected:
    void TearDown() override
    {
        misc_encs_clear();
        ScriptShowKit::TearDown();
    }
};

TEST_F(MiscEncBundledTest, BundledEncountersAndRates)
{
    load_misc_encs();
    struct row_t {
        int32_t id, op, succ_if, fail_if;
        const char* loot;
    };
    // Encounters 5 and 11 ask for the same operation and success bits and differ in the loot,
    // which 5 leaves empty.
    for (const row_t& r : {row_t{5, 1040, 0x10, 0, ""}, row_t{10, 1020, 0x4, 0x100, ""}, row_t{11, 1040, 0x10, 0, "rd_treasure"}}) {
        SCOPED_TRACE(r.id);
        const misc_enc_t& e = misc_enc_by_id(r.id);
        EXPECT_EQ(e.op, r.op);
        EXPECT_EQ(e.succ_if, r.succ_if);
        EXPECT_EQ(e.fail_if, r.fail_if);
        EXPECT_STREQ(e.loot.c_str(), r.loot);
        EXPECT_FALSE(e.k.empty());
    }
    const std::vector<int32_t>& rates = misc_wsite_enc_rates();
    // An empty list would pass the even-size check below, so it is ruled out first.
    ASSERT_FALSE(rates.empty());
    EXPECT_EQ(rates.size() % 2, 0u) << "pairs of a kind and a weight";
}

}  // namespace misc_enc_test
