// Values of the data scripts far out of range: the loaders hold each to its sane range (or drop a
// power id that names nothing), so the rules' arithmetic on them cannot overflow.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/lua_sc.h"
#include "base/lua_test_util.h"
#include "base/path.h"
#include "base/utf.h"
#include "rules/cls.h"
#include "rules/race.h"
#include "rules/rec_walk.h"
#include "rules/u_bld.h"

namespace {

class FieldLimsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        reset();
    }
    void TearDown() override
    {
        reset();
        LuaTest::TearDown();
    }
    static void reset()
    {
        u_blds_reset();
        races_reset();
        clss_reset();
    }
};

TEST_F(FieldLimsTest, OutOfRangeRecordFieldsAreHeldOrDropped)
{
    struct row {
        const char* name;
        const char* script;                  // the data
        std::function<void()> check;         // what the loaders made of it
        const char16_t* said;                // a part of the developer line about it
    };
    const row rows[] = {
        {"race power 2^31", "races = { [10] = { k = 'hum', t = 1, pwrs = { 2^31, 5, -7 } } }",
         [] { EXPECT_EQ(race_by_id(10).pwrs, (std::vector<int32_t>{5, -7})); }, u"-2147483648 names no power"},
        {"race power removal past the table", "races = { [10] = { k = 'hum', t = 1, pwrs_pc = { -4000, 3999 } } }",
         [] { EXPECT_EQ(race_by_id(10).pwrs_pc, (std::vector<int32_t>{3999})); }, u"-4000 names no power"},
        {"racial hit dice", "races = { [10] = { k = 'hum', t = 1, race_hd = 2^31 - 1, lv_adj = -2^31 } }",
         [] {
             EXPECT_EQ(race_by_id(10).race_hd, 1000);
             EXPECT_EQ(race_by_id(10).lv_adj, -1000);
         },
         u"\"race_hd\" 2147483647 held to 1000"},
        {"class skill points", "clss2 = { [3] = { k = 'mag', skl_pts = 2^31 - 1, hd = -5 } }",
         [] {
             EXPECT_EQ(cls_by_id(3).skl_pts, 1000000);
             EXPECT_EQ(cls_by_id(3).hd, 0);
         },
         u"\"skl_pts\" 2147483647 held to 1000000"},
        {"build abilities", "u_blds = { [1] = { k = 'pc', init_abis = { 2^31 - 1, 14, -3, 10, 10, 10 } } }",
         [] { EXPECT_EQ(u_bld_by_id(1).init_abis, (std::array<int32_t, 6>{10000, 14, 0, 10, 10, 10})); },
         u"2147483647 held to 10000"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        debug_capture_t cap;
        ASSERT_TRUE(run(r.script));
        load_race_eds();
        load_races();
        load_clss();
        load_u_blds();
        r.check();
        EXPECT_TRUE(cap.has(r.said)) << cap.all();
    }
}

// A table of a million records must not hold up a quit: the walk asks the stop poll as it goes.
TEST_F(FieldLimsTest, RecordWalksStopWhenTheProgramQuits)
{
    ASSERT_TRUE(run("big = {} for i = 1, 100000 do big[i] = { k = 'r' } end"));
    int asks = 0;
    sc_stop_poll_fn keep = sc_stop_poll_set([&] { return ++asks >= 3; });
    int32_t walked = 0;
    const bool found = lua_recs_walk("big", 1, 200000, [&](int32_t) { ++walked; });
    sc_stop_poll_set(std::move(keep));
    EXPECT_TRUE(found);
    EXPECT_EQ(asks, 3);
    EXPECT_EQ(walked, 0) << "the ids were still being listed when the quit came";
    // Without a quit the whole table is walked.
    EXPECT_TRUE(lua_recs_walk("big", 1, 200000, [&](int32_t) { ++walked; }));
    EXPECT_EQ(walked, 100000);
}

// Classes are a table the game cannot be played without: missing, of another kind or without one
// record, the start-up check gets a note naming the file; a table that a later load finds whole
// drops it. Another record table without a record is only said.
TEST_F(FieldLimsTest, ARuleTableWithoutRecordsIsSaid)
{
    const std::string file = utf8_from_wcs(exe_dir().view()) + "text/en/clss.lua: ";
    const struct {
        const char* script;
        std::string note;  // the start-up check's note; empty: none
    } rows[] = {
        {"clss2 = {}", file + "\"clss2\" holds no record: no classes"},
        {"clss2 = 42", file + "\"clss2\" is a number, not a table: no classes"},
        {"clss2 = nil", file + "\"clss2\" is missing: no classes"},
        {"clss2 = { k = 'x', [1001] = { k = 'far' }, [2] = 'not a record' }", file + "\"clss2\" holds no record: no classes"},
        {"clss2 = {} for i = 1, 1000 do clss2[i] = { k = 'c' .. i } end", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.script);
        reset();
        // Each row starts from a note of an earlier load.
        script_context().rule_errs["clss2"] = "earlier";
        ASSERT_TRUE(run(r.script));
        load_clss();
        const auto& errs = script_context().rule_errs;
        if (r.note.empty()) {
            EXPECT_EQ(errs.count("clss2"), 0u);
        } else {
            ASSERT_EQ(errs.count("clss2"), 1u);
            EXPECT_EQ(errs.at("clss2"), r.note);
        }
    }
    script_context().rule_errs.clear();

    debug_capture_t cap;
    ASSERT_TRUE(run("none = {} some = { [4] = {} }"));
    EXPECT_TRUE(lua_recs_walk("none", 0, 100, [](int32_t) {}));
    EXPECT_TRUE(lua_recs_walk("some", 0, 100, [](int32_t) {}));
    EXPECT_TRUE(cap.has(u"none: no record, nothing read")) << cap.all();
    EXPECT_FALSE(cap.has(u"some:")) << cap.all();
}

}  // namespace
