// The records the rules key on: a vital rule table that lacks one that rules/fixed_ids.h marks as
// needed stops the start, naming the table, the id and the table's file; one only named may be
// missing; a record without a field is said with its table, id and file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/path.h"
#include "base/utf.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/rec_walk.h"

namespace {

// One row of the fixed-id table.
struct fid_row_t {
    std::string kind;  // kind of record
    int32_t id;        // fixed id
    bool need;         // built behaviour needs the record
};

const std::vector<fid_row_t>& rows()
{
    static const std::vector<fid_row_t> all = {
#define OMB_FID_ROW(kind, id, key, need, meaning) {#kind, id, (need) != 0},
        OMB_FIXED_IDS(OMB_FID_ROW)
#undef OMB_FID_ROW
    };
    return all;
}

// The record ids of a vital table that the header marks as needed (need) or only names.
std::set<int32_t> ids_of(const std::string& table, bool need)
{
    std::set<int32_t> out;
    for (const fid_row_t& r : rows()) {
        if (r.need != need) continue;
        if (table == "clss2" && r.kind == "cls") out.insert(r.id);
        if (table == "skls" && r.kind == "skl") out.insert(r.id);
        if (table == "mons" && r.kind == "mon") out.insert(r.id);
        if (table == "pwrs2" && r.kind == "pwr") out.insert(r.id);
        if (table == "pwrs2" && r.kind == "pcond") out.insert(r.id - 1000);
        if (table == "itms" && r.kind == "itm_tpl" && (r.id < 1 || r.id > 249)) out.insert(r.id);
    }
    return out;
}

// A table script: a record at each id, without the ids of drop; the ids of empty hold "{}".
std::string table_script(const std::string& table, const std::set<int32_t>& ids, const std::set<int32_t>& drop = {},
                         const std::set<int32_t>& empty = {})
{
    std::string s = table + " = {";
    for (int32_t id : ids)
        if (!drop.count(id)) s += " [" + std::to_string(id) + "] = { k = 'r" + std::to_string(id) + "' },";
    for (int32_t id : empty) s += " [" + std::to_string(id) + "] = {},";
    return s + " }";
}

// UTF-16 of a UTF-8 text, as the developer output holds it.
std::u16string u16(const std::string& s) { return std::u16string(str_from_utf8(s.c_str()).view()); }

class VitalIdsTest : public LuaTest {
protected:
    void TearDown() override
    {
        sc.rule_errs.clear();
        LuaTest::TearDown();
    }
    // The place that notes and lines begin with: the table's file in the text folder.
    static std::string place(const char* file) { return utf8_from_wcs(exe_dir().view()) + "text/" + file + ": "; }
};

TEST_F(VitalIdsTest, NeededRecordsStopTheStartNamedOnesAndEmptyOnesAreSaid)
{
    const std::set<int32_t> cls_need = ids_of("clss2", true), cls_named = ids_of("clss2", false);
    const std::set<int32_t> skl_need = ids_of("skls", true), mon_need = ids_of("mons", true);
    const std::set<int32_t> pwr_need = ids_of("pwrs2", true), itm_need = ids_of("itms", true);
    std::set<int32_t> cls_all = cls_need;
    cls_all.insert(cls_named.begin(), cls_named.end());
    ASSERT_TRUE(cls_need.count(1) && pwr_need.count(350) && itm_need.count(9124) && skl_need.size() > 10);
    const struct {
        const char* name;
        const char* table;
        int32_t lo, hi;
        std::string script;
        std::string note;                // the start-up check's note, after the place; "" none
        std::vector<std::string> said;   // developer lines, after the place
        std::vector<std::string> unsaid; // text no developer line may hold
    } cases[] = {
        {"every class the rules name", "clss2", INT32_MIN, 1000, table_script("clss2", cls_all), "", {}, {"clss2"}},
        {"only the needed classes", "clss2", INT32_MIN, 1000, table_script("clss2", cls_need), "", {}, {"clss2"}},
        {"a needed class gone", "clss2", INT32_MIN, 1000, table_script("clss2", cls_all, {1}),
         "\"clss2\" has no record 1 (cls_warrior), which the rules need", {}, {}},
        {"a needed class emptied", "clss2", INT32_MIN, 1000, table_script("clss2", cls_all, {1}, {1}), "",
         {"\"clss2\" record 1 is empty: it plays with every field at its default"}, {}},
        {"records of another class emptied", "clss2", INT32_MIN, 1000, table_script("clss2", cls_all, {}, {501, 77}),
         "", {"\"clss2\" record 77 is empty", "\"clss2\" record 501 is empty"}, {}},
        {"skills cut to one record", "skls", INT32_MIN, INT32_MAX,
         "skls = { [" + std::to_string(*skl_need.begin()) + "] = { k = 'one' } }",
         "\"skls\" has no record ", {}, {}},
        {"monsters cut to a record the rules do not name", "mons", INT32_MIN, INT32_MAX, "mons = { [900001] = { k = 'x' } }",
         "\"mons\" has no record " + std::to_string(*mon_need.begin()), {}, {}},
        {"the power a needed condition comes from", "pwrs2", 1, pwr_tbl_size - 1, table_script("pwrs2", pwr_need, {350}),
         "\"pwrs2\" has no record 350 (act_open_guard), which the rules need", {}, {}},
        {"item templates: the built-in ones are the program's", "itms", INT32_MIN, INT32_MAX,
         table_script("itms", itm_need), "", {}, {"which the rules need"}},
        {"item templates: the lockpicks gone", "itms", INT32_MIN, INT32_MAX, table_script("itms", itm_need, {9124}),
         "\"itms\" has no record 9124 (m_lockpicks), which the rules need", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a note of an earlier load.
        sc.rule_errs.clear();
        sc.rule_errs[c.table] = "earlier";
        ASSERT_TRUE(run(c.script));
        debug_capture_t cap;
        lua_vital_table(c.table, "records", c.lo, c.hi);
        const std::string at = place(rule_table_file(c.table));
        const auto& errs = sc.rule_errs;
        if (c.note.empty()) {
            EXPECT_EQ(errs.count(c.table), 0u) << errs.begin()->second;
        } else if (errs.count(c.table) == 0) {
            ADD_FAILURE() << "no note, the start goes on";
        } else {
            EXPECT_EQ(errs.at(c.table).rfind(at + c.note, 0), 0u) << errs.at(c.table);
        }
        for (const std::string& line : c.said)
            EXPECT_TRUE(cap.has(u16(at + line))) << line << "\nin:\n" << cap.all();
        for (const std::string& text : c.unsaid)
            EXPECT_FALSE(cap.has(u16(text))) << cap.all();
        ASSERT_TRUE(run(std::string(c.table) + " = nil"));
    }
}

// A long list of missing records names the first ten and counts the rest.
TEST_F(VitalIdsTest, AListOfMissingRecordsNamesTenAndCountsTheRest)
{
    const std::set<int32_t> need = ids_of("skls", true);
    ASSERT_TRUE(run("skls = { [-5] = { k = 'not one the rules name' } }"));
    debug_capture_t cap;
    lua_vital_table("skls", "skills", INT32_MIN, INT32_MAX);
    ASSERT_EQ(sc.rule_errs.count("skls"), 1u);
    const std::string note = sc.rule_errs.at("skls");
    EXPECT_NE(note.find(" and " + std::to_string(need.size() - 10) + " more, which the rules need"), std::string::npos)
        << note;
    EXPECT_NE(note.find(std::to_string(*need.begin()) + " ("), std::string::npos) << note;
}

// A saved character or item is checked against the rule records by id: missing and empty records
// are told apart and name the table's file; a table that is not there is the start-up check's.
TEST_F(VitalIdsTest, ARecordProblemNamesTheTableAndItsFile)
{
    ASSERT_TRUE(run("clss2 = { [1] = { k = 'w' }, [3] = {} }"));
    EXPECT_EQ(lua_rec_problem("clss2", 1), Str());
    EXPECT_EQ(lua_rec_problem("clss2", 3), Str(u"an empty record in \"clss2\" (text/en/clss.lua)"));
    EXPECT_EQ(lua_rec_problem("clss2", 2), Str(u"no record in \"clss2\" (text/en/clss.lua)"));
    EXPECT_EQ(lua_rec_problem("races", 10), Str()) << "no races table: the start-up check speaks for it";
}

}  // namespace
