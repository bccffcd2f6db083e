// Action groups: what the loader keeps of "act_grps", what it skips with a message, and the bundled
// groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/act_grp.h"
#include "rules_fixture.h"

namespace {

// Feeds short Lua snippets, and once the bundled data, to the action group loader and checks what
// it keeps and what it reports. Each test sets the global "act_grps" first, then calls
// load_act_grps, then reads the result through the id list, the record lookup and the icon path.
// The groups live outside the test object, so the fixture empties them before and after each test.
// Messages are read from a debug capture that has to exist before the load.
class ActGrpTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        act_grps_reset();
    }
    void TearDown() override
    {
        act_grps_reset();
        BundledRulesTest::TearDown();
    }
};

TEST_F(ActGrpTest, ReadsEntriesWithKeyAndDefaultsTheRest)
{
    ASSERT_TRUE(run("act_grps = { [30] = { k = 'grp_b', n = 'B', d = 'Bee', f = 2, bit = 16 },"
                    "  [10] = { k = 'grp_a' }, [20] = { n = 'no key' } }"));
    load_act_grps();
    // The ids come back in ascending order although the script names 30 first. Group 20 is dropped
    // because it has no "k"; its "n" alone does not save it.
    EXPECT_EQ(act_grp_ids(), (std::vector<int32_t>{10, 30}));
    const act_grp_t& b = act_grp_by_id(30);
    EXPECT_EQ(u8(b.k), "grp_b");
    EXPECT_EQ(u8(b.n), "B");
    EXPECT_EQ(u8(b.d), "Bee");
    EXPECT_EQ(b.f, 2);
    EXPECT_EQ(b.bit, 16);
    const act_grp_t& a = act_grp_by_id(10);
    EXPECT_EQ(u8(a.n), "Text Missing");
    EXPECT_EQ(u8(a.d), "Text Missing");
    EXPECT_EQ(a.f, 0);
    EXPECT_EQ(a.bit, 0);
    EXPECT_EQ(u8(act_grp_ico(30)), "ico/grp_b");
    // Unknown ids answer the shared empty record.
    EXPECT_TRUE(act_grp_by_id(20).k.empty());
    EXPECT_TRUE(act_grp_by_id(-4).k.empty());
    EXPECT_EQ(u8(act_grp_ico(99)), "ico/");

    // Works on a copy: b refers to the loaded record itself, which clear() must not touch.
    act_grp_t g = b;
    g.clear();
    EXPECT_TRUE(g.k.empty() && g.n.empty() && g.d.empty());
    EXPECT_EQ(g.f, 0);
    EXPECT_EQ(g.bit, 0);
}

TEST_F(ActGrpTest, BadInputIsSkippedWithAMessage)
{
    struct row {
        const char* lua;                  // the "act_grps" global
        std::vector<int32_t> ids;         // ids kept
        const char16_t* message;          // a developer line holding this
    };
    // The key 4294967296 is 2^32, which would turn into id 0 if it were cut to 32 bits, so the
    // loader has to refuse it instead.
    const row rows[] = {
        {"act_grps = 5", {}, u"act_grps: missing or not a table"},
        {"act_grps = nil", {}, u"act_grps: missing or not a table"},
        {"act_grps = { [-3] = { k = 'neg' }, [1] = { k = 'a' } }", {1}, u"act_grps[-3]"},
        {"act_grps = { [2.5] = { k = 'frac' }, [1] = { k = 'a' } }", {1}, u"act_grps[2.5]"},
        {"act_grps = { [4294967296] = { k = 'big' }, [1] = { k = 'a' } }", {1}, u"skipped"},
        {"act_grps = { x = { k = 'name key' }, [1] = { k = 'a' } }", {1}, u"act_grps[x]"},
        {"act_grps = { [1] = 'not a table', [2] = { k = 'b' } }", {2}, u"act_grps[1]: not a table"},
        {"act_grps = { [1] = { k = {} } }", {}, u"act_grps[1]: no text \"k\""},
        {"act_grps = { [1] = { k = 'a', f = 'x', bit = {} } }", {1}, u"\"f\" is not a number"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.lua);
        // Emptied for each row, so the ids compared below can only come from that row's script.
        act_grps_reset();
        ASSERT_TRUE(run(r.lua));
        debug_capture_t cap;
        load_act_grps();
        EXPECT_EQ(act_grp_ids(), r.ids);
        EXPECT_TRUE(cap.has(r.message)) << cap.all();
    }
    // The fields that were not numbers read as 0.
    EXPECT_EQ(act_grp_by_id(1).f, 0);
    // Both checks read group 1 as the last row left it, so the row with the mistyped "f" and "bit"
    // has to stay last.
    EXPECT_EQ(act_grp_by_id(1).bit, 0);
}

TEST_F(ActGrpTest, BundledGroupsCoverEveryBarCode)
{
    debug_capture_t cap;
    open_bundled(cap);
    // Drops what opening the bundled scripts wrote, so the empty check at the end speaks for
    // load_act_grps alone.
    cap.lines.clear();
    load_act_grps();
    for (int32_t code : {10, 15, 20, 25, 30, 41, 45, 49, 60, 65, 70, 75, 80}) {
        SCOPED_TRACE(code);
        const act_grp_t& g = act_grp_by_id(code);
        EXPECT_FALSE(g.k.empty());
        EXPECT_NE(u8(g.n), "Text Missing");
        EXPECT_TRUE(std::filesystem::exists(test_env::bundled_program_dir() / "gfx" /
                                            (u8(act_grp_ico(code)) + ".png")));
    }
    // The bundled groups load without a single message.
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
}

}  // namespace
