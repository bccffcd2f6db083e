// Tests of the house rules: the table, the data loader, reading and writing the save lines with
// their upgrades, reset and snapshot, the difficulty modifiers and the texts.
#include <gtest/gtest.h>

#include <set>

#include "base/kv_doc.h"
#include "hr_fixture.h"

namespace {

// A document parsed from lines.
void doc_of(kv_doc_t& doc, const char* text)
{
    doc.parse_text(S(text));
}

// The counts are tied together: one blank row, 6 headers and 82 rules make the 89 rows. A rule is
// a row with a variable, a header is a row with a key but no variable, and row 0 has neither.
// Adding a rule changes the size, the number of variables and, if it is not at the end, the
// indices checked below.
TEST_F(HrTest, TableRowsKeysAndVariables)
{
    ASSERT_EQ(hr_tbl.size(), 89u);
    EXPECT_EQ(hr_tbl[0].key, nullptr);
    EXPECT_EQ(hr_tbl[0].var, nullptr);
    std::vector<int32_t> headers;
    std::set<std::string> keys;
    std::set<int32_t*> vars;
    // Starts at 1 because row 0 has a null key, which can't be turned into a string.
    for (size_t i = 1; i < hr_tbl.size(); ++i) {
        const hr_t& r = hr_tbl[i];
        // Fatal on purpose: the lines below build strings from the key, which is undefined for a
        // null pointer.
        ASSERT_NE(r.key, nullptr) << i;
        EXPECT_TRUE(keys.insert(r.key).second) << "keys are unique: " << r.key;
        EXPECT_EQ(hr_row_of(r.key), int32_t(i));
        if (r.var) {
            // Two rows sharing a variable would overwrite each other when a save is read or the
            // defaults are put back.
            EXPECT_TRUE(vars.insert(r.var).second) << r.key;
        } else {
            headers.push_back(int32_t(i));
        }
        // Searching backwards from position 0 can match only at the start of the text, so this is
        // a prefix test. It ties the two marks of a rule together: a header must not start with
        // hr_, and a rule must.
        EXPECT_EQ(r.var != nullptr, std::string(r.key).rfind("hr_", 0) == 0) << "rules and only rules are hr_ keys";
    }
    // The rules lie between these indices: 23 after the first header, then 5, 41, 4, 2 and 7,
    // which is 82 in all.
    EXPECT_EQ(headers, (std::vector<int32_t>{1, 25, 31, 73, 78, 81}));
    EXPECT_EQ(vars.size(), 82u);
    // Rows that the data and other code address by index and by variable.
    const struct {
        // The _hrs table in the data is keyed by this number. If a new row shifts the ones after
        // it, their defaults, ids and modifiers land on other rules unless the data is renumbered
        // too.
        int32_t row;
        const char* key;
        int32_t* var;
    } named[] = {{2, "hr_low_abi", &hr_low_abi},     {24, "hr_mon_rd_feats", &hr_mon_rd_feats},
                 {26, "hr_no_lv_adj", &hr_no_lv_adj}, {27, "hr_abis_ex", &hr_abis_ex},
                 {30, "hr_tox_drow", &hr_tox_drow},   {71, "hr_zbm_inc_use", &hr_zbm_inc_use},
                 {74, "hr_spl_cd", &hr_spl_cd},       {84, "hr_eu_dist", &hr_eu_dist},
                 {88, "hr_32_buy", &hr_32_buy}};
    for (const auto& n : named) {
        EXPECT_STREQ(hr_tbl[size_t(n.row)].key, n.key);
        EXPECT_EQ(hr_tbl[size_t(n.row)].var, n.var) << n.key;
    }
    // Not found is -1 and not 0, since 0 is the index of a real, though blank, row.
    EXPECT_EQ(hr_row_of("hr_nothing"), -1);
    EXPECT_EQ(hr_row_of(nullptr), -1);
}

// One load meets good and bad entries together, which shows that a bad entry or field costs only
// itself: the rows after it are still read. Fields are checked by their exact Lua type, without
// Lua's own conversions between numbers and texts.
TEST_F(HrTest, LoaderReadsFieldsAndSkipsBadEntries)
{
    // Row 2 fills the fields, row 3 mistypes them and row 4 gives a number as a text. The keys
    // after that are no row index: 89 is one past the last row, 88, and -1, 2.5 and a word can't
    // be one at all.
    ASSERT_TRUE(run("_hr_hp_con_10_v = 12\n"
                    "_hrs = {\n"
                    "  [0] = { def = 1, id = 40, enmy_atk_mod = 3 },\n"
                    "  [2] = { def = 0, id = 7, plyr_atk_mod = 1, plyr_def_mod = -2, enmy_atk_mod = 3,\n"
                    "          enmy_def_mod = -4, cls = 5, skl = 9, pwrs = 343, itms = { 4, 6 },\n"
                    "          rel_pwrs = { 1590, 'x', 1591 }, rel_clss = { 38 }, hide = 1, hlp = 'hlp_a' },\n"
                    "  [3] = { def = 'one', cls = {}, pwrs = 'many', hlp = 5, id = 0 },\n"
                    "  [4] = { def = '1', id = 8 },\n"
                    "  [5] = 'not a table',\n"
                    "  [89] = { def = 1 },\n"
                    "  [-1] = { def = 1 },\n"
                    "  [2.5] = { def = 1 },\n"
                    "  word = { def = 1 },\n"
                    "}\n"));
    // Values other than zero and empty, so that a field left alone can be told from one that was
    // cleared.
    hr_tbl[3].def = 1;
    hr_tbl[3].cls = 6;
    hr_tbl[3].pwrs = {1, 2};
    // Must exist before the load, as it collects the messages reported while it lives.
    debug_capture_t dev;
    load_house_rules();

    EXPECT_EQ(hr_hp_con_cap, 12);
    const hr_t& r2 = hr_tbl[2];
    EXPECT_EQ(r2.def, 0);
    EXPECT_EQ(r2.id, 7);
    EXPECT_EQ((hr_mods_t{r2.plyr_atk_mod, r2.plyr_def_mod, r2.enmy_atk_mod, r2.enmy_def_mod}), (hr_mods_t{1, -2, 3, -4}));
    EXPECT_EQ(r2.cls, 5);
    EXPECT_EQ(r2.skl, 9);
    // The data gave the bare number 343 here, which is read as a list of one.
    EXPECT_EQ(r2.pwrs, (std::vector<int32_t>{343}));
    EXPECT_EQ(r2.itms, (std::vector<int32_t>{4, 6}));
    // The text in the middle of the list is dropped, and the numbers on both sides of it are kept
    // in order.
    EXPECT_EQ(r2.rel_pwrs, (std::vector<int32_t>{1590, 1591}));
    EXPECT_EQ(r2.rel_clss, (std::vector<int32_t>{38}));
    EXPECT_EQ(r2.hide, 1);
    EXPECT_EQ(u8(r2.hlp), "hlp_a");

    // Mistyped fields leave what the row had and are reported with the row.
    EXPECT_EQ(hr_tbl[3].def, 1);
    EXPECT_EQ(hr_tbl[3].cls, 6);
    EXPECT_EQ(hr_tbl[3].pwrs, (std::vector<int32_t>{1, 2}));
    // The data held the number 5. Lua would turn that into a text if asked for one, so the loader
    // has to look at the type first.
    EXPECT_TRUE(hr_tbl[3].hlp.empty());
    EXPECT_TRUE(dev.has(u"_hrs[3]: field \"def\"")) << dev.all();
    EXPECT_TRUE(dev.has(u"_hrs[3]: field \"pwrs\"")) << dev.all();
    EXPECT_TRUE(dev.has(u"_hrs[3]: field \"hlp\"")) << dev.all();
    EXPECT_EQ(hr_tbl[4].def, 0) << "a text is not a number, even when it reads as one";
    EXPECT_TRUE(dev.has(u"_hrs[5]: not a table")) << dev.all();
    for (const char16_t* k : {u"_hrs[89]", u"_hrs[-1]", u"_hrs[2.5]"})
        EXPECT_TRUE(dev.has(k)) << u8(k) << "\n" << dev.all();
    EXPECT_TRUE(dev.has(u"_hrs[word]: not an id")) << dev.all();

    // Ids map to rows, the later row winning; row 0's metadata is read but its row is blank.
    EXPECT_EQ(hr_id_map, (std::map<int32_t, int32_t>{{7, 2}, {8, 4}, {40, 0}}));
    EXPECT_EQ(hr_tbl[0].def, 1);
    // Row 0 took a default from the data but has no variable, so there is no value to write for
    // it.
    EXPECT_EQ(hr_tbl[0].var, nullptr);
    Str out;
    write_house_rules(out);
    EXPECT_EQ(u8(out).rfind("hr_no_bsb=", 0), 0u) << "row 0 and the hidden row 2 are not written";
}

// A missing global and a mistyped one are different cases: the first leaves the cap as it was, the
// second sets it to -1.
TEST_F(HrTest, HitPointCapIsMinusOneForATextAndKeptWhenMissing)
{
    hr_hp_con_cap = 10;
    // No script has run yet, so neither the cap nor the rules table is there to read.
    load_house_rules();
    EXPECT_EQ(hr_hp_con_cap, 10);
    ASSERT_TRUE(run("_hr_hp_con_10_v = 'ten'\n _hrs = 'not a table'\n"));
    load_house_rules();
    EXPECT_EQ(hr_hp_con_cap, -1);
    // A _hrs that is no table leaves no ids behind, and the load still returns normally.
    EXPECT_TRUE(hr_id_map.empty());
}

// Rows 2 and 3 are shown rules and row 4, hr_no_bab, is hidden. Each of the three calls has to
// skip the hidden row by itself, so its value is changed before the reset and again after the
// snapshot.
TEST_F(HrTest, ResetSnapshotAndRestoreLeaveHiddenRulesAlone)
{
    ASSERT_TRUE(run("_hrs = { [2] = { def = 0 }, [3] = { def = 1 }, [4] = { def = 1, hide = 1 } }\n"));
    load_house_rules();
    hr_low_abi = 5;
    hr_no_bab = 7;
    hr_mods_left = 2;
    hr_reset_defaults();
    EXPECT_EQ(hr_low_abi, 0);
    EXPECT_EQ(hr_no_bsb, 1);
    // The data gives this row the default 1, so a reset that ignored the hidden mark would leave 1
    // here.
    EXPECT_EQ(hr_no_bab, 7) << "hidden: not reset";
    // The count of changes left is no table row. The reset sets it to 10 itself.
    EXPECT_EQ(hr_mods_left, 10);

    hr_low_abi = 3;
    hr_mods_left = 4;
    hr_snapshot();
    // Everything is changed after the snapshot, so 3 and 4 can come back only from what was kept.
    // The hidden rule went from 7 to 8, and a 7 at the end would mean that it had been kept too.
    hr_low_abi = 9;
    hr_no_bab = 8;
    hr_mods_left = 1;
    hr_restore();
    EXPECT_EQ(hr_low_abi, 3);
    EXPECT_EQ(hr_mods_left, 4);
    EXPECT_EQ(hr_no_bab, 8) << "hidden: neither kept nor put back";
}

// One save's lines: current keys, old keys that the upgrades read, and a change count.
const char* const old_save =
    "hr_times=3\n hr_spd_ex=1\n hr_shift_hard=0\n hr_spl_cd=1\n hr_spl_abi_50=0\n hr_spl_1x3=0\n hr_abis_10=0\n"
    "hr_spl_slots=1\n hr_bab_atks=0\n hr_no_bab_atks=0\n hr_fav_enm=1\n hr_core_cls_aln_0=0\n"
    "hr_adv_cls_aln_0=2\n hr_adv_cls_race_0=1\n hr_cls_aln_0=0\n hr_cls_race_0=0\n hr_def_stance=0\n"
    "hr_zdd_def=1\n";

// The same lines are read as if saved by different versions. Going down the cases, a value changes
// when its upgrade no longer applies and the saved line counts as it stands. From 28 to 32, for
// example, hr_no_bab_atks goes from the upgraded 1 to the saved 0, and hr_fav_enm from 0 to the
// saved 1. The changes left are the saved 3 from version 49 on, 8 for the versions from 22 to 40,
// and 15 for version 17.
TEST_F(HrTest, ReadUpgradesOlderSavesInVersionOrder)
{
    const char* keys[] = {"hr_spl_abi_50", "hr_spl_cd", "hr_shift_hard", "hr_no_bab_atks", "hr_fav_enm",
                          "hr_cls_aln_0",  "hr_cls_race_0", "hr_zdd_def"};
    const struct {
        int32_t ver;
        std::vector<int32_t> vals;  // in the order of keys
        int32_t mods_left;
    } cases[] = {
        {17, {1, 0, 1, 1, 0, 1, 1, 0}, 15},  // every step; the spell-slot key wins over the first step
        {22, {0, 0, 1, 1, 0, 1, 1, 0}, 8},
        {27, {0, 0, 0, 1, 0, 1, 1, 0}, 8},
        {28, {0, 1, 0, 1, 0, 1, 1, 0}, 8},
        {32, {0, 1, 0, 0, 1, 1, 1, 0}, 8},
        {35, {0, 1, 0, 0, 1, 0, 0, 0}, 8},
        {40, {0, 1, 0, 0, 1, 0, 0, 1}, 8},
        {49, {0, 1, 0, 0, 1, 0, 0, 1}, 3},
        {50, {0, 1, 0, 0, 1, 0, 0, 1}, 3},
    };
    kv_doc_t doc;
    // Parsed once for all versions, so differences in the results come from save_ver alone.
    doc_of(doc, old_save);
    for (const auto& c : cases) {
        // Set before the read, which chooses its upgrades by this global. Each read must also
        // replace what the previous version left in the variables.
        save_ver = c.ver;
        read_house_rules(doc);
        std::vector<int32_t> got;
        for (const char* k : keys)
            got.push_back(val(k));
        EXPECT_EQ(got, c.vals) << "version " << c.ver;
        EXPECT_EQ(hr_mods_left, c.mods_left) << "version " << c.ver;
    }
}

// The old keys and the current one are joined as an or: the rule becomes 1 if one of them holds a
// number other than 0. An old 0 does not clear a current 1, a text counts as not set, and 3 is
// stored as 1. In the third case the first key is the text x, yet the 1 in the second key is
// enough.
TEST_F(HrTest, ClassRuleUpgradesTakeEitherOldKey)
{
    const struct {
        const char* lines;
        int32_t aln, race;
    } cases[] = {
        {"hr_core_cls_aln_0=1\n hr_adv_cls_aln_0=0\n", 1, 0},
        {"hr_core_cls_aln_0=0\n hr_adv_cls_aln_0=0\n", 0, 0},
        {"hr_core_cls_aln_0=x\n hr_adv_cls_aln_0=1\n", 1, 0},
        {"hr_adv_cls_aln_0=1\n", 1, 0},
        {"hr_cls_aln_0=1\n hr_core_cls_aln_0=0\n", 1, 0},
        {"hr_cls_race_0=1\n hr_adv_cls_race_0=0\n", 0, 1},
        {"hr_adv_cls_race_0=3\n", 0, 1},
    };
    // Old enough for the class rule upgrade to apply; the test above shows that it no longer does
    // at 35.
    save_ver = 32;
    for (const auto& c : cases) {
        // A new document for each case, so that no key of the previous one is left in it.
        kv_doc_t doc;
        doc_of(doc, c.lines);
        read_house_rules(doc);
        EXPECT_EQ(hr_cls_aln_0, c.aln) << c.lines;
        EXPECT_EQ(hr_cls_race_0, c.race) << c.lines;
    }
}

TEST_F(HrTest, ReadKeepsDefaultsForMissingKeysAndReportsTexts)
{
    // Defaults of 1 tell a missing line from a saved 0: hr_no_bab must end as 0 although its
    // default is 1.
    ASSERT_TRUE(run("_hrs = { [2] = { def = 1 }, [3] = { def = 1 }, [4] = { def = 1 }, [5] = { def = 0 } }\n"));
    load_house_rules();
    kv_doc_t doc;
    doc_of(doc, "hr_no_bsb=abc\n hr_no_bab=0\n hr_no_bab_atks=12x\n hr_unknown=5\n hr_times=many\n");
    // At this version the saved values count as they stand, so no upgrade hides what the plain
    // read does.
    save_ver = 49;
    debug_capture_t dev;
    read_house_rules(doc);
    EXPECT_EQ(hr_low_abi, 1) << "missing: the default";
    EXPECT_EQ(hr_no_bsb, 1) << "a text: the default";
    EXPECT_EQ(hr_no_bab, 0);
    EXPECT_EQ(hr_no_bab_atks, 12) << "read as %d";
    // The count was saved as a text too, and falls back to 10, the same value that a reset gives.
    EXPECT_EQ(hr_mods_left, 10);
    EXPECT_TRUE(dev.has(u"\"hr_no_bsb\" is not a number")) << dev.all();
    EXPECT_TRUE(dev.has(u"\"hr_times\" is not a number")) << dev.all();
    // Just the two texts are reported. Missing keys, the unknown hr_unknown and the half-readable
    // 12x pass without a message.
    EXPECT_EQ(dev.lines.size(), 2u) << dev.all();
}

TEST_F(HrTest, ReadReadsTheCurrentSection)
{
    kv_doc_t doc;
    doc_of(doc, "hr_low_abi=0\n[sec]\nhr_low_abi=7\n");
    save_ver = 49;
    // The key stands in both sections with different values. Without the selection being
    // respected, the read would give the 0 from above the section.
    ASSERT_TRUE(doc.select("sec"));
    read_house_rules(doc);
    EXPECT_EQ(hr_low_abi, 7);
}

// Row 75 is hr_spl_abi_50, hidden, and row 76 is hr_spl_1x3, shown. The upgrade for old saves sets
// both when they are shown, so the pair proves that it checks the hidden mark for each rule and
// does not give up as a whole.
TEST_F(HrTest, HiddenRuleIsNeitherReadWrittenNorUpgraded)
{
    ASSERT_TRUE(run("_hrs = { [75] = { def = 0, hide = 1 }, [76] = { def = 0 } }\n"));
    load_house_rules();
    // Differs from the saved 9 and from the 1 that the version 17 upgrade would set, so whichever
    // of the two got through would be seen.
    hr_spl_abi_50 = 4;
    kv_doc_t doc;
    doc_of(doc, "hr_spl_abi_50=9\n hr_spl_1x3=0\n");
    save_ver = 17;
    read_house_rules(doc);
    EXPECT_EQ(hr_spl_abi_50, 4);
    EXPECT_EQ(hr_spl_1x3, 1) << "the upgrade still sets the shown one";
    Str out;
    write_house_rules(out);
    EXPECT_EQ(u8(out).find("hr_spl_abi_50"), std::string::npos);
    EXPECT_NE(u8(out).find("hr_spl_1x3=1\n"), std::string::npos);
}

// The text written here is read back further down, so the two sides must agree on keys, number
// format and the line for the count. The values include a negative one, which has to survive the
// trip.
TEST_F(HrTest, WriteListsShownRulesInOrderThenTheCountAndReadsBack)
{
    hr_reset_defaults();
    hr_low_abi = 3;
    hr_32_buy = -2;
    hr_mods_left = 6;
    // Text that is already there must stay, as the rules are appended to a save that has been
    // begun.
    Str out(u"next_uid=1001\n");
    write_house_rules(out);
    const std::string s = u8(out);
    EXPECT_EQ(s.rfind("next_uid=1001\nhr_low_abi=3\nhr_no_bsb=0\n", 0), 0u) << s;
    // Rows 84 and 85 follow each other in the text as they do in the table.
    EXPECT_NE(s.find("hr_eu_dist=0\nhr_team_lit=0\n"), std::string::npos) << s;
    EXPECT_TRUE(s.ends_with("hr_32_buy=-2\nhr_times=6\n")) << s;
    // One line was there before, 82 are rules and one is the count. Headers write nothing, and no
    // rule is hidden, as this test loads no data.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1 + 82 + 1);

    std::vector<int32_t> before;
    // Rows without a variable add a 0, which keeps the positions equal to the row indices.
    for (const hr_t& r : hr_tbl)
        before.push_back(r.var ? *r.var : 0);
    // Clears the values just written, so that 3, -2 and the count of 6 can come only from the
    // text.
    hr_reset_defaults();
    hr_low_abi = 0;
    kv_doc_t doc;
    // The whole text is parsed, next_uid included. The read looks for its own keys and passes over
    // the others.
    doc.parse_text(out);
    // With the current version no upgrade may alter the values.
    save_ver = save_ver_current;
    read_house_rules(doc);
    std::vector<int32_t> after;
    for (const hr_t& r : hr_tbl)
        after.push_back(r.var ? *r.var : 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(hr_mods_left, 6);
}

// The record returned for an unknown id has no key, modifiers or lists, so callers can read it
// without testing for null.
TEST_F(HrTest, ByIdGivesTheRowOrASharedEmptyRecord)
{
    ASSERT_TRUE(run("_hrs = { [26] = { id = 1, enmy_atk_mod = 2 }, [27] = { id = 2 } }\n"));
    load_house_rules();
    // Addresses are compared: the result has to be the table row itself and not a copy.
    EXPECT_EQ(&hr_by_id(1), &hr_tbl[26]);
    EXPECT_EQ(&hr_by_id(2), &hr_tbl[27]);
    // 0 is the value for no id, 3 is given to no row here, and -1 is out of range.
    for (int32_t id : {0, 3, -1}) {
        const hr_t& e = hr_by_id(id);
        EXPECT_EQ(e.key, nullptr) << id;
        EXPECT_EQ(e.enmy_atk_mod, 0) << id;
        EXPECT_TRUE(e.pwrs.empty()) << id;
    }
    Str out;
    hr_text_by_id(out, 2);
    // The rule has an id, and that is what adds the icon after its name.
    EXPECT_EQ(u8(out), t(u"s_hr_abis_ex") + " <ico=ico/pc t=$s_hr_pc>");
}

// Rules for the modifier merges: rows 2..7, all active unless a case switches them off.
const char* const mods_rows =
    "_hrs = {\n"
    "  [2] = { def = 1, id = 5, enmy_atk_mod = 2 },\n"
    "  [3] = { def = 1, id = 6, enmy_atk_mod = -2 },\n"
    "  [4] = { def = 1, plyr_atk_mod = 1, plyr_def_mod = -1 },\n"
    "  [5] = { def = 1, plyr_atk_mod = -3, plyr_def_mod = 1, enmy_def_mod = 2 },\n"
    "  [6] = { def = 1, id = 8, enmy_atk_mod = -5, hide = 1 },\n"
    "  [7] = { def = 0, id = 9, enmy_atk_mod = 4, enmy_def_mod = 7 },\n"
    "  [8] = { def = 0, id = 10, plyr_def_mod = 3 },\n"
    "}\n";

// Each modifier keeps the value of largest magnitude, and on a tie the one met first. Then the
// enemy attack grows by the number of different ids less one. In the first case +2 meets -2 and
// stays, ids 5 and 6 add one, and the result is 3. The player's attack takes -3 over 1. Ids count
// from active shown rules that have an enemy attack modifier, and from the members whatever their
// rules hold.
TEST_F(HrTest, DifficultyModifiersMergeByMagnitudeAndCountIds)
{
    ASSERT_TRUE(run(mods_rows));
    load_house_rules();
    const struct {
        const char* what;
        std::vector<int32_t> off;  // rows switched off
        std::vector<int32_t> on;   // rows switched on
        // One list of rule ids for each party member. In the last case ids 10, 9 and 6 bring rows
        // 8, 7 and 3: the enemy attack is 4 from row 7, and three ids add two to make 6.
        std::vector<std::vector<int32_t>> pty;
        hr_mods_t want;
    } cases[] = {
        {"+2 then -2 with two ids: +2 stays, one more for the second id", {}, {}, {}, {-3, -1, 3, 2}},
        {"one id left: nothing added", {3}, {}, {}, {-3, -1, 2, 2}},
        {"no enemy attack modifier: no id", {2, 3}, {}, {}, {-3, -1, 0, 2}},
        {"an active rule with an id but no enemy attack modifier adds no id", {3}, {8}, {}, {-3, 3, 2, 2}},
        {"a member's unknown id counts but adds nothing", {3}, {}, {{99}}, {-3, -1, 3, 2}},
        {"a member's id of an inactive rule merges it", {3}, {}, {{9}}, {-3, -1, 5, 7}},
        {"the same id twice counts once", {3}, {}, {{5}, {5}}, {-3, -1, 2, 2}},
        {"hidden rules count through members only", {2, 3}, {}, {{8}}, {-3, -1, -5, 2}},
        {"members' rows merge even when off; three ids add two", {2, 3, 4, 5}, {}, {{10}, {9, 6}}, {0, 3, 6, 7}},
    };
    for (const auto& c : cases) {
        // Brings the shown rules back to their defaults, so the switches of one case don't reach
        // the next.
        hr_reset_defaults();
        for (int32_t r : c.off)
            *hr_tbl[size_t(r)].var = 0;
        for (int32_t r : c.on)
            *hr_tbl[size_t(r)].var = 1;
        // Set by hand because the reset leaves hidden rules alone. If the row were counted, its -5
        // would win over +2 in the first case.
        hr_no_bab_low = 1;  // the hidden row 6 is on, yet not counted
        // Starts with values that no case expects, so the function must set all four and not add
        // to them.
        hr_mods_t got{7, 7, 7, 7};
        hr_difficulty_mods(got, c.pty);
        EXPECT_EQ(got, c.want) << c.what << ": " << got.plyr_atk_mod << "," << got.plyr_def_mod << ","
                               << got.enmy_atk_mod << "," << got.enmy_def_mod;
    }
}

// The magnitude of the smallest int32_t does not fit in an int32_t, so a plain abs would overflow.
// Here -2147483648 must still win over 2147483647.
TEST_F(HrTest, DifficultyModifiersOfExtremeValuesStayInRange)
{
    ASSERT_TRUE(run("_hrs = { [2] = { def = 1, id = 1, enmy_atk_mod = 2147483647 },"
                    " [3] = { def = 1, id = 2, enmy_atk_mod = -2147483648, plyr_atk_mod = -2147483648 } }\n"));
    load_house_rules();
    hr_reset_defaults();
    hr_mods_t got;
    hr_difficulty_mods(got, {});
    EXPECT_EQ(got.plyr_atk_mod, INT32_MIN);
    // Two ids add one to -2147483648, which gives -2147483647.
    EXPECT_EQ(got.enmy_atk_mod, INT32_MIN + 1) << "the larger magnitude, then one more id";
    // Switches row 3 off, so the positive extreme in row 2 is what remains to be merged.
    hr_no_bsb = 0;
    // The member's id 3 belongs to no rule but is a second id next to 1. It would add one to
    // 2147483647, where the sum has to stop instead of wrapping round to a negative number.
    hr_difficulty_mods(got, std::vector<std::vector<int32_t>>{{3}});
    EXPECT_EQ(got.enmy_atk_mod, INT32_MAX) << "saturated";
}

// Hooks with recognisable names for the texts.
void fake_hooks()
{
    hr_hooks_t& h = hr_hooks();
    // Class names come from the power service and not from the rule hooks, so clearing the hooks
    // later does not take them away.
    pwr_svc().cls_name = [](int32_t c) { return str_fmt(u"Class%d", c); };
    h.pwr_name = [](int32_t p) { return str_fmt(u"Power%d", p); };
    h.itm_name = [](int32_t i) { return str_fmt(u"Item%d", i); };
    h.skl_name = [](int32_t s) { return str_fmt(u"Skill%d", s); };
    h.skl_icon = [](int32_t s) { return str_fmt(u"ico/skl_%d", s); };
    // The two lists share class 3, which lets a test see that a class granted by two powers is
    // shown once.
    h.pwr_clss = [](int32_t p) { return p == 343 ? std::vector<int32_t>{5, 3} : std::vector<int32_t>{3, 7}; };
    h.pwr_x_max = [](int32_t p) { return p == 343 ? 3 : 0; };
}

// The parts come in a fixed order: class icons, class name, powers, items, skill, rule name, help
// icon, modifiers, the mark for an id and the lock for a hidden rule. The icons are for classes 5,
// 3 and 7, which is {5, 3} from power 343 joined with {3, 7} from 348.
TEST_F(HrTest, TextListsClassesLinksNameHelpModifiersAndMarks)
{
    fake_hooks();
    hr_t r;
    r.key = "hr_rage";
    r.cls = 5;
    r.skl = 9;
    r.pwrs = {343, 348};
    r.itms = {4, 6};
    r.hlp = Str(u"hlp_x");
    r.plyr_atk_mod = 1;
    r.enmy_atk_mod = -1;
    // A modifier of 0 writes nothing, so just the two others appear in the text, the positive one
    // with its plus sign.
    r.enmy_def_mod = 0;
    r.id = 3;
    r.hide = 1;
    // The old content must be gone afterwards: this function replaces its output, while the list
    // lines and notes append to theirs.
    Str out(u"old text");
    hr_text(out, r);
    EXPECT_EQ(u8(out),
              "<ico20=clss/cls_5 t=#cls_5_nb tk=cls_5><ico20=clss/cls_3 t=#cls_3_nb tk=cls_3>"
              "<ico20=clss/cls_7 t=#cls_7_nb tk=cls_7>"
              "<t=#cls_5_nb tk=cls_5 c=fc_b>Class5</t>: "
              "<t=#pwr_343 tk=pwr_343 c=fc_b>Power343</t>/<t=#pwr_348 tk=pwr_348 c=fc_b>Power348</t>: "
              "<t=#itm_4 c=fc_b>Item4</t>/<t=#itm_6 c=fc_b>Item6</t>: "
              "<t=#skl_9 tk=skl_9 c=fc_b><ico20=ico/skl_9>Skill9</t>: " +
                  t(u"s_hr_rage") +
                  " <ico=ico/_s_hlp t=$hlp_x_nd>"
                  " <c=tg b t=$s_hr_plyr_atk_mod><ico=ico/hr_plyr_atk_mod>+1</c>"
                  " <c=tr b t=$s_hr_enmy_atk_mod><ico=ico/hr_enmy_atk_mod>-1</c>"
                  " <ico=ico/pc t=$s_hr_pc> <ico20=ico/lock>");

    // Related classes replace the granting classes; a bare rule is its name.
    r = hr_t{};
    r.key = "hr_mnk_dr";
    // The hook would give classes 3 and 7 for power 398, so icons for 38 and 6 prove that this
    // list is used instead.
    r.rel_clss = {38, 6};
    r.pwrs = {398};
    hr_text(out, r);
    EXPECT_EQ(u8(out).rfind("<ico20=clss/cls_38 t=#cls_38_nb tk=cls_38><ico20=clss/cls_6 t=#cls_6_nb tk=cls_6>"
                            "<t=#pwr_398",
                            0),
              0u)
        << u8(out);
    // The blank row must also clear the text left by the previous call.
    hr_text(out, hr_tbl[0]);
    EXPECT_EQ(u8(out), "");
    hr_hooks() = {};
    // With the related classes gone, icons could come only from the hook, which is no longer set.
    // The link to the power stays, with an empty name.
    r.rel_clss.clear();
    hr_text(out, r);
    EXPECT_EQ(u8(out), "<t=#pwr_398 tk=pwr_398 c=fc_b></t>: " + t(u"s_hr_mnk_dr")) << "without hooks: no names";
}

// Row 36 is hr_rage and row 37 is hr_bbn_dr. Item 4 is named by rows 36 and 39. Power 343 is named
// by row 36 as its own, by row 37 as a related one, and by the hidden row 38, which must not be
// listed.
TEST_F(HrTest, ListLinesAndNotes)
{
    fake_hooks();
    ASSERT_TRUE(run("_hrs = { [36] = { def = 1, pwrs = 343, itms = 4 }, [37] = { def = 0, rel_pwrs = { 343, 9 } },"
                    " [38] = { def = 1, pwrs = 343, rel_pwrs = 343, hide = 1 }, [39] = { def = 1, itms = { 6, 4 } } }\n"));
    load_house_rules();
    // Puts the loaded defaults into the variables, which makes hr_rage on and hr_bbn_dr off, as
    // the two check marks below expect.
    hr_reset_defaults();
    const std::string on = "\n<ico=ico/_s_chk_1_16> <ico=ico/_s_hr_o> <c=#ffee9911>" + t(u"s_hr_rage") + ". </c>";
    const std::string off = "\n<ico=ico/_s_chk_0_16> <ico=ico/_s_hr_o> <c=#ffee9911>" + t(u"s_hr_bbn_dr") + ". </c>";
    Str line(u"x");
    hr_list_line(line, row("hr_rage"));
    hr_list_line(line, row("hr_bbn_dr"));
    EXPECT_EQ(u8(line), "x" + on + off);

    Str notes;
    // The result is the number of rules listed. The first line gets one more line break in front,
    // which leaves a blank line between the notes and what stands before them.
    EXPECT_EQ(hr_item_notes(notes, 4), 2);
    EXPECT_EQ(u8(notes).rfind("\n" + on + "\n<ico=ico/_s_chk_1_16>", 0), 0u) << u8(notes);
    notes = Str();
    // With nothing to list, that leading line break must be left out too.
    EXPECT_EQ(hr_item_notes(notes, 5), 0);
    EXPECT_EQ(u8(notes), "");

    notes = Str(u"card");
    EXPECT_EQ(hr_power_notes(notes, 343), 2) << "rows naming it by either list, each once; hidden ones not";
    Str x_max;
    // The fake hook says that power 343 can be taken 3 times, and this builds the note expected
    // for it. It stands before the rules and is not part of the returned count.
    mk_hr_note(x_max, str_fmt(get_text(u"s_feat_x_max").n.c_str(), 3).c_str());
    EXPECT_EQ(u8(notes), "card" + u8(x_max) + "\n" + on + off);
    notes = Str();
    EXPECT_EQ(hr_power_notes(notes, 9), 1);
    EXPECT_EQ(u8(notes), "\n" + off) << "no repeat note for a power taken once";
}

// The unit note appends to its output and leaves it alone when there are no ids, while the small
// builders in the table replace theirs.
TEST_F(HrTest, UnitNoteAndMarkupBuilders)
{
    Str out(u"a");
    u_hr_note({}, out);
    EXPECT_EQ(u8(out), "a");
    // The ids are written in the order given, 3 before 1, and are not sorted.
    u_hr_note({3, 1}, out);
    EXPECT_EQ(u8(out),
              "a<ico=ico/_s_hr t='^<c=ty>^$s_hr_based</c><hr>^#hr_3\n^#hr_1<hr><c=desc>^$s_hr_pc</c>'>");

    const struct {
        void (*fn)(Str&, const char16_t*);
        const char16_t* arg;
        const char* want;
    } cases[] = {
        {mk_hr_note, u"Taken twice", "\n\n<ico=ico/_s_hr> <c=o>Taken twice</c>"},
        {mk_hr_note_dot, u"Level 4", "\n\n<ico=ico/_s_hr_o> <c=o>Level 4. </c>"},
        {mk_hlp_icon, u"hlp_hr", "<ico=ico/_s_hlp t=$hlp_hr_nd>"},
        {mk_hr_note, nullptr, "\n\n<ico=ico/_s_hr> <c=o></c>"},
    };
    // The last case passes a null text, which has to come out as an empty one inside the usual
    // markup.
    for (const auto& c : cases) {
        Str s(u"replaced");
        c.fn(s, c.arg);
        EXPECT_EQ(u8(s), c.want);
    }
}

// A value is added when the target does not hold it yet, and that includes values added a moment
// before: 3, 1, 3 gives 3, 1. Duplicates that the target had from the start stay, as the last case
// shows.
TEST(HrVec, AddUniqueKeepsSourceOrderAndSkipsHeldValues)
{
    const struct {
        std::vector<int32_t> dst, src, want;
    } cases[] = {
        {{}, {3, 1, 3}, {3, 1}},
        {{1, 2}, {2, 4, 1, 5}, {1, 2, 4, 5}},
        {{7}, {}, {7}},
        {{2, 2}, {2}, {2, 2}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> d = c.dst;
        int_vec_add_unique(d, c.src);
        EXPECT_EQ(d, c.want);
    }
    std::vector<int32_t> self{1, 2};
    // Source and target are the same vector. All its values are held already, so it must come back
    // unchanged.
    int_vec_add_unique(self, self);
    EXPECT_EQ(self, (std::vector<int32_t>{1, 2}));
}

// Checks the shipped data against the code that uses it, so a change to either can fail here. The
// smaller tests above bring their own data.
TEST_F(HrTest, BundledData)
{
    // The shipped texts are copied into the test's own program directory before the script context
    // is opened.
    std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                          std::filesystem::copy_options::recursive);
    debug_capture_t dev;
    sc.open();
    // A missing value would leave the 0, so the 10 below must come from the data.
    hr_hp_con_cap = 0;
    load_house_rules();
    EXPECT_FALSE(dev.has(u"_hrs")) << dev.all();
    EXPECT_EQ(hr_hp_con_cap, 10);

    // These rows are hr_no_lv_adj, hr_abis_ex and hr_zbm_inc_use, as the table test at the top
    // names them.
    EXPECT_EQ(hr_id_map, (std::map<int32_t, int32_t>{{1, 26}, {2, 27}, {3, 71}}));
    int with_mods = 0, hidden = 0, with_lists = 0;
    for (size_t i = 1; i < hr_tbl.size(); ++i) {
        const hr_t& r = hr_tbl[i];
        const std::string key = r.key;
        // A header's text is stored under its bare key. It has no modifiers or lists to count, so
        // the loop goes on to the next row.
        if (!r.var) {
            EXPECT_NE(t(S(key.c_str()).c_str()), "") << key;  // header text
            continue;
        }
        EXPECT_NE(u8(hr_name(r)), "") << key;
        with_mods += r.plyr_atk_mod || r.plyr_def_mod || r.enmy_atk_mod || r.enmy_def_mod;
        hidden += r.hide != 0;
        with_lists += !r.pwrs.empty() || !r.itms.empty() || !r.rel_pwrs.empty() || !r.rel_clss.empty();
        if (!r.hlp.empty()) {
            // The help icon links to the help key with _nd added, so that is the text which must
            // exist.
            Str nd = r.hlp;
            nd.append(u"_nd");
            EXPECT_NE(t(nd.c_str()), "") << key;
        }
    }
    // Lower bounds leave room for more data, while the number of hidden rules is fixed at one.
    EXPECT_GE(with_mods, 4);
    EXPECT_EQ(hidden, 1);
    EXPECT_GE(with_lists, 10);
    for (const char16_t* k : {u"s_hr", u"s_hr_pc", u"s_hr_based", u"s_feat_x_max", u"s_hr_plyr_atk_mod",
                              u"s_hr_plyr_def_mod", u"s_hr_enmy_atk_mod", u"s_hr_enmy_def_mod"})
        EXPECT_NE(t(k), "") << u8(k);

    // The bundled defaults are the built initial values, so a new game starts where a fresh program does.
    std::vector<int32_t> initial;
    // Taken before the reset below overwrites the variables. Rows without one add a 0 to keep the
    // positions in step with the table.
    for (const hr_t& r : hr_tbl)
        initial.push_back(r.var ? *r.var : 0);
    hr_reset_defaults();
    for (size_t i = 0; i < hr_tbl.size(); ++i) {
        // Hidden rules are left out because the reset does not touch them, so comparing them would
        // prove nothing.
        if (hr_tbl[i].var && !hr_tbl[i].hide) {
            EXPECT_EQ(*hr_tbl[i].var, initial[i]) << hr_tbl[i].key;
        }
    }
}

}  // namespace
