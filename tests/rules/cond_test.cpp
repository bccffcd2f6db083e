// Tests of the condition store: loading, look-up, power-derived records, the list text form,
// duration codes and the condition texts.
#include "rules/cond.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "support/test_env.h"

namespace {

// The texts that the entry texts read, as the bundled English data has them.
const char* const cond_texts_lua =
    "s_rmv = 'Removes'\n s_specific_to = 'only against'\n miss = 'miss'\n"
    "s_dur_area = 'while in the area'\n s_dur_rage = 'while the rage lasts'\n"
    "s_dur_co_cl = 'while concentrating'\n s_dur_cl_m = '1 minute per caster level'\n"
    "s_dur_cl = '1 round per caster level'\n s_dur_btl = 'until the end of the battle'\n"
    "dmg_types = { [4] = { k = 'fire', n = 'fire' } }\n";

// A fixture script: good records, every kind of bad entry and the lists in both forms.
const char* const fixture_lua =
    "conds_data = {\n"
    "  [0] = { k = 'zero', n = 'Zero' },\n"
    "  [1] = { k = 'blind', n = 'Blinded', d = 'Cannot see.', dur = 'm', def = 2, flags = 0x80,\n"
    "          dmg_tps = 4, dc = 12, sev_lv = 2, sev_v = 3 },\n"
    "  [2] = { k = 'bare' },\n"
    "  [3] = { k = 'bless', n = 'Blessed', dur = 10, flags = 0x80000000 },\n"
    "  [4] = { k = 'poison', n = 'Poisoned', dur = 99999, flags = 0x100000, dc = 14, def = 2 },\n"
    "  [5] = { k = 'perm', n = 'Perm', dur = 99999 },\n"
    "  [6] = { k = 'nomerge', n = 'No merge', dur = 10, flags = 0x1000000 + 0x80000 },\n"
    "  [7] = { k = 'sum', n = 'Sum', dur = 99999, flags = 0x80000 },\n"
    "  [8] = { k = 'hideval', n = 'Hidden value', flags = 0x4000000 },\n"
    "  [9] = { k = 'shape', n = 'Shape' },\n"
    "  [10] = { k = 7, n = 'Typed', dur = 'long', def = {}, flags = true, sev_v = '4' },\n"
    "  [104] = { k = 'too_high', n = 'Too high' },\n"
    "  [-1] = { k = 'negative' },\n"
    "  [2.5] = { k = 'fraction' },\n"
    "  [1e12] = { k = 'huge' },\n"
    "  [11] = 'not a table',\n"
    "  word = { k = 'word' },\n"
    "}\n"
    "_conds_imm = 5\n"
    "_conds_fear = { 1, 2 }\n"
    "_conds_trans = { 9, 1090 }\n"
    "_conds_cure = 'nonsense'\n";

// A fake power table behind the hooks.
struct fake_pwrs_t {
    // Both maps are written together by add(), so a key found in by_key leads to a record in pwrs.
    // Adding an id again replaces its record, but a different earlier key would go on pointing at
    // it.
    std::map<int32_t, cond_pwr_info_t> pwrs;
    std::map<std::u16string, int32_t> by_key;
    // Read through the btl_round hook at call time, so a test may set it after install().
    int32_t round = 0;

    // Takes info by value, so the caller's struct stays as it was. The key, name and description
    // are overwritten here; a test sets just the other fields beforehand.
    void add(int32_t id, const char16_t* key, const char16_t* name, cond_pwr_info_t info = {}) {
        info.k = key;
        info.n = name;
        info.d = str_fmt(u"About %s", name);
        pwrs[id] = info;
        by_key[key] = id;
    }
    // The hooks capture this object, so it must outlive them. They read the maps when called,
    // which is why powers added after install() are found too.
    void install() {
        cond_hooks_t& h = cond_hooks();
        // An unknown key gives 0, which the list parser tests below rely on: "nosuch" and a lone
        // "!" both end up as condition id 0.
        h.pwr_id_by_key = [this](std::u16string_view k) {
            auto it = by_key.find(std::u16string(k));
            return it == by_key.end() ? 0 : it->second;
        };
        // A false result leaves out untouched, so the caller must look at the result before using
        // the record.
        h.pwr_info = [this](int32_t id, cond_pwr_info_t& out) {
            auto it = pwrs.find(id);
            if (it == pwrs.end()) return false;
            out = it->second;
            return true;
        };
        // A plain substring search over the whole text, so separators don't matter: "undead,
        // dragon" gives 1 | 2 = 3.
        h.crt_flags = [](std::u16string_view names) {
            int32_t f = 0;
            if (names.find(u"undead") != names.npos) f |= 1;
            if (names.find(u"dragon") != names.npos) f |= 2;
            return f;
        };
        // The way back from crt_flags for the one combination the tests print. Another value shows
        // up as "?" in a failing comparison.
        h.crt_names = [](int32_t f) { return Str(f == 3 ? u"undead, dragon" : u"?"); };
        h.mon_sprite = [](int32_t m) { return str_fmt(u"mons/m_%d", m); };
        h.btl_round = [this] { return round; };
    }
};

// Condition test: a bare Lua state, an empty store and hooks put back afterwards.
class CondTest : public LuaTest {
protected:
    // The base class goes first because run() needs its Lua state. The hooks are saved before a
    // test can install its own, and the store is emptied because it is global and could hold
    // records from an earlier test.
    void SetUp() override {
        LuaTest::SetUp();
        saved_hooks_ = cond_hooks();
        conds_reset();
        ASSERT_TRUE(run(cond_texts_lua));
    }
    // Undoes SetUp in reverse. The saved hooks must go back while the fixture still exists, since
    // those installed by a test point into its member fake.
    void TearDown() override {
        conds_reset();
        cond_hooks() = saved_hooks_;
        LuaTest::TearDown();
    }
    // Runs the script first, as load_conds() reads the Lua globals it sets. The assertion leaves
    // just this helper: if the script fails, nothing is loaded and the calling test still runs on.
    void load(const char* src) {
        ASSERT_TRUE(run(src));
        load_conds();
    }

    fake_pwrs_t fake;

private:
    cond_hooks_t saved_hooks_;
};

TEST_F(CondTest, LoadsRecordsWithDefaultsAndSkipsBadEntries) {
    // Has to exist before the load, so that the messages about bad entries are caught.
    debug_capture_t dev;
    load(fixture_lua);
    const cond_t& b = cond_by_id(1);
    EXPECT_EQ(u8(b.k), "blind");
    EXPECT_EQ(u8(b.n), "Blinded");
    EXPECT_EQ(u8(b.d), "Cannot see.");
    // The keyword 'm' in the script is turned into its code, 10 rounds, at load time.
    EXPECT_EQ(b.dur, 10);
    EXPECT_EQ(b.def, 2);
    EXPECT_EQ(b.flags, 0x80);
    EXPECT_EQ(b.dmg_tps, 4);
    EXPECT_EQ(b.dc, 12);
    EXPECT_EQ(b.sev_lv, 2);
    EXPECT_EQ(b.sev_v, 3);

    const cond_t& bare = cond_by_id(2);
    EXPECT_EQ(u8(bare.n), "Text Missing");
    EXPECT_EQ(u8(bare.d), "Text Missing");
    // An entry without a duration gets 1, unlike an id without an entry, which gets 0 further
    // down.
    EXPECT_EQ(bare.dur, 1);
    EXPECT_EQ(bare.flags, 0);
    // 0x80000000 is 2147483648, one past the largest int32_t, so the loader has to carry the bit
    // pattern over into the sign bit rather than clamp or reject the number.
    EXPECT_EQ(cond_by_id(3).flags, INT32_MIN) << "0x80000000 in the data is the beneficial bit";

    // Record 0 exists; ids outside the table share the empty default record.
    EXPECT_EQ(u8(cond_by_id(0).n), "Zero");
    // Comparing addresses proves that these ids share one record, not just equal ones. 104 does
    // have an entry in the script, but the table ends at 103.
    for (int32_t id : {-5, 500, 104, 1000}) {
        EXPECT_EQ(&cond_by_id(id), &cond_by_id(-5)) << id;
        EXPECT_TRUE(cond_by_id(id).n.empty()) << id;
        EXPECT_EQ(cond_by_id(id).dur, 0) << id;
    }
    // A slot without an entry is a default record, not "Text Missing".
    EXPECT_TRUE(cond_by_id(50).n.empty());
    // 0 here against 1 for record 2 tells an absent entry from one that merely leaves out its
    // duration.
    EXPECT_EQ(cond_by_id(50).dur, 0);

    // Mistyped fields keep their defaults; a numeric text is a number; the key 7 is its text.
    const cond_t& typed = cond_by_id(10);
    EXPECT_EQ(u8(typed.k), "7");
    // 'long' is no duration keyword, and its code would be 0. The loader must notice this and keep
    // the default of 1.
    EXPECT_EQ(typed.dur, 1);
    EXPECT_EQ(typed.def, 0);
    EXPECT_EQ(typed.flags, 0);
    EXPECT_EQ(typed.sev_v, 4);
    EXPECT_TRUE(dev.has(u"conds_data[10]: field \"dur\" is not a duration")) << dev.all();
    EXPECT_TRUE(dev.has(u"conds_data[10]: field \"def\"")) << dev.all();
    EXPECT_TRUE(dev.has(u"conds_data[11]: not a table")) << dev.all();
    for (const char16_t* line : {u"conds_data[word]: not an id from 0 to 103", u"conds_data[104]: not an id",
                                 u"conds_data[2.5]: not an id", u"conds_data[-1]: not an id"})
        EXPECT_TRUE(dev.has(line)) << u8(Str(line)) << "\n" << dev.all();
    // None of the skipped entries landed anywhere.
    for (const char16_t* k : {u"too_high", u"negative", u"fraction", u"huge", u"word"})
        EXPECT_EQ(cond_id_of(k), 0) << u8(Str(k));
    // Shows that the key 2.5 was not cut down to 2, which would have overwritten this record.
    EXPECT_EQ(u8(cond_by_id(2).k), "bare");
}

TEST_F(CondTest, ListsAppendNumbersAndArraysAndGroupsAreBuiltIn) {
    conds_fear = {99};  // lists are appended to, never cleared first
    load(fixture_lua);
    // A bare number in the script counts as a list of one.
    EXPECT_EQ(conds_imm, (std::vector<int32_t>{5}));
    EXPECT_EQ(conds_fear, (std::vector<int32_t>{99, 1, 2}));
    // A text that is neither a number nor an array adds nothing, and the load carries on.
    EXPECT_TRUE(conds_cure.empty());
    EXPECT_TRUE(conds_mus.empty());
    // Group 48 spans groups 46 (34 to 36) and 47 (37 to 39), just as 51 spans 50 and the three ids
    // below it.
    EXPECT_EQ(cond_group_ids(48), (std::vector<int32_t>{34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(cond_group_ids(51), (std::vector<int32_t>{40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(cond_group_ids(46), (std::vector<int32_t>{34, 35, 36}));
    EXPECT_EQ(cond_group_ids(50), (std::vector<int32_t>{43, 44, 45}));
    // 45 and 52 lie just outside the group ids 46 to 51. An id that is no group gives an empty
    // list, not itself.
    EXPECT_TRUE(cond_group_ids(45).empty());
    EXPECT_TRUE(cond_group_ids(52).empty());
    // The two look-ups are inverse views of one ladder, 30 below 31 below 32. Neither includes the
    // id asked for, and both list the weakest first.
    EXPECT_EQ(cond_stronger_forms(30), (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(cond_weaker_forms(32), (std::vector<int32_t>{30, 31}));
    // The ladders also cover power-derived conditions, whose ids are 1000 plus the power id.
    EXPECT_EQ(cond_stronger_forms(1283), (std::vector<int32_t>{1284}));
    EXPECT_EQ(cond_weaker_forms(1175), (std::vector<int32_t>{1155}));
    EXPECT_TRUE(cond_stronger_forms(23).empty());
}

TEST_F(CondTest, MissingTableLeavesEveryIdOnTheDefault) {
    debug_capture_t dev;
    load("conds_data = 5\n_conds_fear = 3\n");
    // Without a table even ids within 0 to 103 fall back to the shared default record, so look-ups
    // stay valid after a failed load.
    EXPECT_EQ(&cond_by_id(0), &cond_by_id(1));
    EXPECT_TRUE(cond_by_id(1).n.empty());
    EXPECT_EQ(conds_fear, (std::vector<int32_t>{3})) << "the lists are read before the table";
    // The groups don't come from the script, so they work even when the table is missing.
    EXPECT_EQ(cond_group_ids(47), (std::vector<int32_t>{37, 38, 39}));
    EXPECT_TRUE(dev.has(u"conds_data: missing or not a table"));
}

// Uses plain TEST because the conversion needs neither a Lua state nor loaded conditions.
TEST(DurCode, KeywordsNumbersAndDice) {
    struct Case {
        const char16_t* text;
        int32_t code;
    };
    // Plain codes count rounds, 10 to the minute, so a day is 24 * 600 = 14400. Codes per caster
    // level are the same numbers negated. Dice pack as 1000000000 + count * 1000000 + sides * 1000
    // + bonus, so 1d4+1 is 1001004001. A negative bonus starts from 2000000000 and stores its
    // size, so 2d6-1 is 2002006001, still within int32_t.
    const Case cases[] = {
        {u"btl", 10000},    {u"m", 10},          {u"ma", 100},        {u"h", 600},        {u"2h", 1200},
        {u"12h", 7200},     {u"d", 14400},       {u"perm", 99999},    {u"cl", -1},        {u"cl_m", -10},
        {u"cl_ma", -100},   {u"cl_h", -600},     {u"cl_2h", -1200},   {u"cl_d", -14400},  {u"co_cl", -100010},
        {u"co_10", -100010}, {u"rage", -800001}, {u"ds", -800002},    {u"area", -800003}, {u"12", 12},
        {u"-3", -3},        {u"1d4+1", 1001004001}, {u"2d6-1", 2002006001},
        // Keywords are exact: case and blanks matter.
        {u"BTL", 0},        {u"Perm", 0},        {u" h", 0},          {u"", 0},           {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dur_code(c.text), c.code) << (c.text ? u8(Str(c.text)) : "null");
}

// The border for plain counts is 100: 99 is short, 100 is long. The negative codes tried here
// count as long, even -1, and so does a packed die roll, whatever it would roll.
TEST(DurCode, LongCodes) {
    for (int32_t c : {-1, -10, -800003, 100, 600, 10000, 99999, 1001004001}) EXPECT_TRUE(dur_is_long(c)) << c;
    for (int32_t c : {0, 1, 10, 99}) EXPECT_FALSE(dur_is_long(c)) << c;
}

TEST_F(CondTest, DurationTexts) {
    load(fixture_lua);
    struct Case {
        int32_t code;
        const char* text;
    };
    // Plain counts from 100 up read as the whole battle, and so do -100 and -600, while -10 and -1
    // keep their per-level texts. Packed dice are far above 100 as well, so they must be told
    // apart from plain counts. The area form packs differently: 100000000 + 2 * 10000 + 4 is 2d4.
    const Case cases[] = {
        {600, "until the end of the battle"},   {10000, "until the end of the battle"},
        {-600, "until the end of the battle"},  {-100, "until the end of the battle"},
        {5, "5<ico=ico/cd>"},                   {0, "0<ico=ico/cd>"},
        {99, "99<ico=ico/cd>"},                 {100, "until the end of the battle"},
        {-800003, "while in the area"},         {-800002, "while the rage lasts"},
        {-800001, "while the rage lasts"},      {-100010, "while concentrating"},
        {-10, "1 minute per caster level"},     {-1, "1 round per caster level"},
        {dur_code(u"1d4+1"), "1d4+1<ico=ico/cd>"},
        // An area's rolled duration, as the power loader packs "2d4": dice, not the whole battle.
        {100020004, "2d4<ico=ico/cd>"},
    };
    // disp_dice is global, so its old value is put back after the loop. The checks are EXPECTs,
    // which don't leave the function, so the restoring line is reached even when one fails.
    bool old_disp = disp_dice;
    disp_dice = true;
    for (const Case& c : cases) EXPECT_EQ(u8(dur_text(c.code)), c.text) << c.code;
    disp_dice = old_disp;
}

TEST_F(CondTest, Reapplies) {
    load(fixture_lua);
    // Added without a duration, so its derived record gets 1, which on its own would not merge
    // (see id 2). That makes id 1131 a real test of the special case.
    fake.add(131, u"p131", u"Power 131");
    fake.install();
    struct Case {
        int32_t id;
        bool merges;
        const char* why;
    };
    // The rows fix the precedence: 0x1000000 forbids merging, even with 0x80000 set and a duration
    // of 10. Next, 0x80000 allows it even for 99999. Without either flag the duration decides.
    const Case cases[] = {
        {5, false, "dur 99999 without a merging flag"},
        {3, true, "dur 10"},
        {2, false, "dur 1"},
        {7, true, "a merging flag beats dur 99999"},
        {6, false, "0x1000000 beats the merging flag"},
        {1131, true, "id 1131 always merges"},
        {-5, true, "the default record has dur 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(cond_reapplies(c.id), c.merges) << c.why;
}

TEST_F(CondTest, ListTextForm) {
    load(fixture_lua);
    fake.add(77, u"hold", u"Hold");
    cond_pwr_info_t cast;
    // The spell id takes the place of the power id, so "!cast" becomes 1000 + 500 = 1500 and not
    // 1078.
    cast.spl = 500;
    fake.add(78, u"cast", u"Cast", cast);
    fake.add(4000, u"big", u"Too big");
    fake.install();

    std::vector<cond_inst_t> v;
    // Entries are split at semicolons and blank ones dropped, which leaves nine. The fields are
    // key, duration, flag letters, value and creature types. Before the key may stand "~" for a
    // miss, "-" for removal and "!" for a power.
    cond_list_parse(u" ~-blind, 2 ,r ; ;; bless,perm,hx,1d6+2 ; !hold,1d4/1+0/0+0,,5,undead, dragon;"
                    u"nosuch,cl_h;!cast;!big;!;~;blind,,,2d4/2+1/10+5",
                    v);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[0].id, 1);
    // The first two bits come from the prefix "~-", the third from the letter r in the third
    // field.
    EXPECT_EQ(v[0].flags, cif_miss | cif_remove | cif_resist);
    EXPECT_EQ(v[0].dur, 2);
    EXPECT_EQ(v[1].id, 3);
    EXPECT_EQ(v[1].dur, 99999);
    // The unknown letter x in "hx" is passed over without spoiling the h.
    EXPECT_EQ(v[1].flags, cif_h);
    EXPECT_EQ(v[1].value, 1001006002);
    EXPECT_EQ(v[2].id, 1077) << "'!' and a power key";
    EXPECT_EQ(v[2].dur_dice.count, 1);
    EXPECT_EQ(v[2].dur_dice.sides, 4);
    EXPECT_EQ(v[2].dur_dice.count_step, 1);
    // The step after the slash is kept in dur_dice for later scaling, while dur holds the roll
    // packed for level 1: 1d4+0, so 1000000000 + 1000000 + 4000.
    EXPECT_EQ(v[2].dur, 1001004000) << "level-scaled duration at level 1";
    EXPECT_EQ(v[2].value, 5);
    EXPECT_EQ(v[2].spec_tps, 3) << "the fifth field keeps its commas";
    EXPECT_EQ(v[3].id, 0) << "an unknown key";
    // The entry with the unknown key is not dropped: it keeps its place and its other fields, so
    // callers must expect id 0 in a parsed list.
    EXPECT_EQ(v[3].dur, -600);
    EXPECT_EQ(v[4].id, 1500) << "a power with a spell stands for the spell";
    EXPECT_EQ(v[5].id, 0) << "power ids above 3999 give no condition";
    EXPECT_EQ(v[6].id, 0);
    EXPECT_EQ(v[7].id, 0);
    EXPECT_EQ(v[7].flags, cif_miss);
    EXPECT_EQ(v[8].value_dice.count, 2);
    EXPECT_EQ(v[8].value_dice.bonus_cap, 5);
    // At level 1 the bonus has not grown yet, so 2d4/2+1/10+5 packs as plain 2d4.
    EXPECT_EQ(v[8].value, 1002004000);

    // Appends after what the vector holds; an empty text adds nothing.
    cond_list_parse(u"", v);
    cond_list_parse(nullptr, v);
    cond_list_parse(u" ; ; ", v);
    EXPECT_EQ(v.size(), 9u);

    std::vector<cond_inst_t> added;
    // Builds bare entries straight from ids: the given flags go on each, and the duration stays 0.
    // Power-derived ids such as 1077 are taken as they are.
    cond_insts_add({4, 1077}, added, cif_remove);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].id, 1077);
    EXPECT_EQ(added[1].flags, cif_remove);
    EXPECT_EQ(added[1].dur, 0);
}

TEST_F(CondTest, ListTextGarbageNeverBreaks) {
    load(fixture_lua);
    // Cut-off dice, empty fields and numbers too large for int32_t. None of the texts holds a
    // semicolon, so each may give one entry at most. What that entry contains is left open.
    const char16_t* bad[] = {u"2d", u"d", u"P", u"!", u",,,,", u"99999999d99999999",
                             u"blind,99999999d99999999/99999999+99999999/99999999+99999999,rrr,-99999999999",
                             u"~~--blind,,,,,,,,", u"blind,/,/,/,/"};
    for (const char16_t* t : bad) {
        std::vector<cond_inst_t> v;
        cond_list_parse(t, v);
        EXPECT_LE(v.size(), 1u) << u8(Str(t));
    }
    std::vector<cond_inst_t> v;
    cond_list_parse(u"~~--blind", v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].id, 0) << "only one tilde and one minus sign are read";
}

TEST_F(CondTest, PowerDerivedRecords) {
    load(fixture_lua);
    cond_pwr_info_t act;
    act.is_act = true;
    act.def = 3;
    act.sev_lv = 2;
    act.sev_v = 5;
    act.first_cond_dur = 7;
    // This value and the two below feed the flags check further down: the bits of cond_flags pass
    // into the record unchanged, and further bits are added to them.
    act.cond_flags = 0x8;
    act.flags = 0x20000;
    act.kws = 0x2000;
    fake.add(20, u"plain", u"Plain", act);
    cond_pwr_info_t p21;
    p21.cond_dur = 30;
    fake.add(21, u"pwr21", u"Power 21", p21);
    // The same kind of data as act, but with act_kind 2, so neither its def nor its first entry's
    // duration may reach the record.
    cond_pwr_info_t p22;
    p22.is_act = true;
    p22.act_kind = 2;
    p22.def = 4;
    p22.first_cond_dur = 9;
    fake.add(22, u"pwr22", u"Power 22", p22);
    fake.add(23, u"pwr23", u"Power 23");
    fake.add(1081, u"wild", u"Wild shape");
    fake.add(1083, u"bear", u"Bear");
    cond_pwr_info_t p90;
    p90.cond_flags = 0x4;
    fake.add(90, u"trans", u"Trans", p90);
    fake.install();

    // Condition ids from 1000 up stand for power id + 1000. The record is made from the pwr_info
    // hook on the first look-up, so the hooks must be installed before it.
    const cond_t& a = cond_by_id(1020);
    EXPECT_EQ(u8(a.n), "Plain");
    EXPECT_EQ(u8(a.d), "About Plain");
    EXPECT_EQ(a.def, 3);
    EXPECT_EQ(a.sev_lv, 2);
    EXPECT_EQ(a.sev_v, 5);
    EXPECT_EQ(a.dur, 7) << "a plain action takes its first entry's duration";
    EXPECT_EQ(a.flags, 0x8 | cf_good | cf_resavable);
    EXPECT_EQ(cond_by_id(1021).dur, 30) << "cond_dur wins";
    EXPECT_EQ(cond_by_id(1022).dur, 1) << "only a plain action looks at its entries";
    EXPECT_EQ(cond_by_id(1022).def, 0);
    EXPECT_EQ(cond_by_id(1023).dur, 1);
    EXPECT_EQ(&cond_by_id(1020), &cond_by_id(1020)) << "made once and kept";

    // Id 2083 is power 1083. The name joins both powers, while the key, the description and so the
    // icon come from power 1081.
    const cond_t& bear = cond_by_id(2083);
    EXPECT_EQ(u8(bear.n), "Wild shape: Bear");
    EXPECT_EQ(u8(bear.k), "wild");
    EXPECT_EQ(u8(bear.d), "About Wild shape");
    EXPECT_EQ(u8(cond_icon_path(2083)), "powers/wild");
    EXPECT_EQ(u8(cond_icon_path(1023)), "powers/pwr23");

    // Exactly powers 1082..1086 and 1559..1561 show power 1081.
    for (int32_t p : {1080, 1082, 1086, 1087, 1558, 1559, 1561, 1562})
        fake.add(p, str_fmt(u"p%d", p).c_str(), str_fmt(u"P%d", p).c_str());
    // The hooks would see the new powers anyway. What matters is that these ids have not been
    // looked up before, because a record is kept once it is made.
    fake.install();
    for (int32_t p : {1082, 1086, 1559, 1561}) {
        EXPECT_EQ(u8(cond_icon_path(1000 + p)), "powers/wild") << p;
        EXPECT_EQ(u8(cond_by_id(1000 + p).n), "Wild shape: " + u8(str_fmt(u"P%d", p))) << p;
    }
    for (int32_t p : {1080, 1087, 1558, 1562}) {
        EXPECT_EQ(u8(cond_icon_path(1000 + p)), u8(str_fmt(u"powers/p%d", p))) << p;
        EXPECT_EQ(u8(cond_by_id(1000 + p).n), u8(str_fmt(u"P%d", p))) << p;
    }

    const cond_t& tr = cond_by_id(1090);
    EXPECT_EQ(tr.flags, 0x4 | cf_trans) << "listed in _conds_trans";

    // No power behind the id, or an id past every power: the record stays empty.
    EXPECT_TRUE(cond_by_id(1999).n.empty());
    // 5000 would be power 4000, the first id above the limit of 3999. The huge id checks that the
    // range test holds far beyond it.
    EXPECT_EQ(&cond_by_id(5000), &cond_by_id(-1));
    EXPECT_EQ(&cond_by_id(2000000000), &cond_by_id(-1));
}

TEST_F(CondTest, IconsAndSmallTexts) {
    load(fixture_lua);
    fake.add(563, u"periodic", u"Periodic");
    fake.install();
    EXPECT_EQ(u8(cond_icon_path(1)), "conds/blind");
    EXPECT_EQ(u8(cond_icon_path(4)), "powers/periodic") << "a periodic condition shows power 563";
    // Flag 0x8 wraps the text in a tip tag, and 0x10 adds tm=no_hot to that tag, so 0x10 alone
    // changes nothing. The last argument is the icon size. The colour is g for a beneficial record
    // (top flag bit set) and r otherwise.
    EXPECT_EQ(u8(cond_ico_text(3, 0, 16)), "<ico16=conds/bless><c=g>Blessed</c>");
    EXPECT_EQ(u8(cond_ico_text(1, 0x8, 24)), "<t=#cond_1_ind><ico24=conds/blind><c=r>Blinded</c></t>");
    EXPECT_EQ(u8(cond_ico_text(1, 0x18, 24)),
              "<t=#cond_1_ind tm=no_hot><ico24=conds/blind><c=r>Blinded</c></t>");
    EXPECT_EQ(u8(cond_ico_text(1, 0x10, 24)), "<ico24=conds/blind><c=r>Blinded</c>");
    EXPECT_EQ(u8(cond_names_text({1, 3})), "<c=#ffee3366>Blinded</c>,<c=#ff66ee99>Blessed</c>");
    // The colour depends on the amount: an empty pool is still printed, but in grey.
    EXPECT_EQ(u8(pool_text(4)), "<c=#ff3399ee> [4]</c>");
    EXPECT_EQ(u8(pool_text(0)), "<c=#ff808080> [0]</c>");
    EXPECT_EQ(u8(rounds_text(3)), "3<ico=ico/cd>");
    // The damage type's own name and colour (type 4, fire).
    EXPECT_EQ(u8(dmg_type_note(4)), " (fire)");
    EXPECT_EQ(u8(dmg_type_note_c(4)), "<c=#ffee3311> (fire)</c>");
}

TEST_F(CondTest, EntryTexts) {
    load(fixture_lua);
    fake.add(563, u"periodic", u"Periodic");
    fake.install();
    fake.round = 10;
    bool old_disp = disp_dice;
    disp_dice = true;
    auto entry = [](int32_t id, int32_t dur, int32_t flags) {
        cond_inst_t e;
        e.id = id;
        e.dur = dur;
        e.flags = flags;
        return e;
    };
    // Shows the order within the coloured part: name, value, pool, damage type.
    cond_inst_t val = entry(3, 0, 0);
    val.value = 2;
    val.pool = 6;
    val.dmg_tp = 4;
    cond_inst_t dice = entry(1, 3, cif_off);
    // The value field takes the same packed dice codes as durations, and the text unpacks them to
    // "1d6+2".
    dice.value = dur_code(u"1d6+2");
    // For a periodic condition the value is not printed as it stands: with the battle at round 10,
    // the stored 7 reads as 5 rounds.
    cond_inst_t per = entry(4, 0, 0);
    per.value = 7;
    // The value of a shape condition is a creature id, drawn as that creature's picture through
    // the mon_sprite hook.
    cond_inst_t shape = entry(9, 0, 0);
    shape.value = 42;
    // Flag 0x4000000 on record 8 keeps the 9 out of the text.
    cond_inst_t hidden = entry(8, 0, 0);
    hidden.value = 9;
    cond_inst_t spec = entry(1, 2, cif_miss);
    spec.spec_tps = 3;
    struct Case {
        cond_inst_t e;
        int32_t flags, bold;
        const char* text;
    };
    // Flags choose when the duration shows. With 0 it never does here. With 0x1 a short one shows
    // (5) and a long one does not (600). With 0x2 an entry without its own duration shows the
    // record's, 10 for id 1, unless it is a removal. With 0x4 a long one is spelled out too. The
    // bold argument puts a font tag around the name alone.
    const Case cases[] = {
        {entry(1, 0, 0), 0, 0, "<t=#cond_1_ind><ico=conds/blind><c=r>Blinded</c></t>"},
        {entry(1, 0, cif_remove), 0x2, 0, "<t=#cond_1_ind>Removes: <ico=conds/blind><c=r>Blinded</c></t>"},
        {entry(1, 0, 0), 0x2, 0x8000,
         "<t=#cond_1_ind><ico=conds/blind><f=b5><c=r>Blinded</c></f> (10<ico=ico/cd>)</t>"},
        {entry(1, 600, 0), 0x1, 0, "<t=#cond_1_ind><ico=conds/blind><c=r>Blinded</c></t>"},
        {entry(1, 600, 0), 0x4, 0,
         "<t=#cond_1_ind><ico=conds/blind><c=r>Blinded</c> (until the end of the battle)</t>"},
        {entry(1, 5, cif_remove), 0x1, 0,
         "<t=#cond_1_ind>Removes: <ico=conds/blind><c=r>Blinded</c> (5<ico=ico/cd>)</t>"},
        {val, 0, 0,
         "<t=#cond_3_ind><ico=conds/bless><c=g>Blessed 2<c=#ff3399ee> [6]</c><c=#ffee3311> (fire)</c></c></t>"},
        {dice, 0, 0, "<t=#cond_1_ind><ico=conds/blind><c=r>Blinded 1d6+2</c><ico=ico/off></t>"},
        {per, 0, 0, "<t=#cond_4_ind><ico=powers/periodic><c=r>Poisoned 5<ico=ico/cd></c></t>"},
        {shape, 0, 0, "<t=#cond_9_ind><ico=conds/shape><c=r>Shape <ico=mons/m_42></c></t>"},
        {hidden, 0, 0, "<t=#cond_8_ind><ico=conds/hideval><c=r>Hidden value</c></t>"},
        {spec, 0x4, 0,
         "<t=#cond_1_ind><ico=conds/blind><c=r>Blinded</c> (2<ico=ico/cd>) (only against undead, dragon) (miss)</t>"},
    };
    conds_trans.push_back(9);
    for (const Case& c : cases) EXPECT_EQ(u8(cond_inst_text(c.e, c.flags, c.bold)), c.text);
    disp_dice = old_disp;
}

TEST_F(CondTest, BundledData) {
    // Copies the real texts into the program folder of this test, so that sc.open() finds them
    // there.
    std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                          std::filesystem::copy_options::recursive);
    debug_capture_t dev;
    sc.open();
    load_conds();
    const int32_t named[] = {5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                             33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 52, 53, 54, 55, 56, 57,
                             58, 60, 61, 62, 63, 64, 65, 66, 79, 96, 97, 98, 99, 100, 101, 102, 103};
    for (int32_t id : named) {
        const cond_t& r = cond_by_id(id);
        EXPECT_FALSE(r.k.empty()) << id;
        EXPECT_NE(u8(r.n), "Text Missing") << id;
        // The look-up by key must lead back to the same id. If two records shared a key, one of
        // them would fail here.
        EXPECT_EQ(cond_id_of(r.k.view()), id) << "keys are unique: " << u8(r.k);
        if (r.flags & cf_periodic) {
            EXPECT_GT(r.dc, 0) << id;
        }
    }
    // Unsigned, because the beneficial bit is the sign bit of the int32_t flags and must take part
    // in the comparison below.
    uint32_t all_flags = 0;
    std::vector<bool> defs(10);
    for (int32_t id = 1; id < cond_tbl_size; ++id) {
        all_flags |= static_cast<uint32_t>(cond_by_id(id).flags);
        int32_t d = cond_by_id(id).def;
        // An ASSERT and not an EXPECT, because d indexes defs on the next line and a value outside
        // 0 to 9 would write beyond its ten slots.
        ASSERT_TRUE(d >= 0 && d <= 9) << id;
        defs[static_cast<size_t>(d)] = true;
    }
    // The exact comparison works both ways: it fails when a known bit is no longer used and also
    // when the data gains a bit not listed here.
    EXPECT_EQ(all_flags, 0x8fbf07ffu) << "every flag bit is used";
    // Durations are compared as codes, so aliases can't be told apart. That is why co_10, which
    // has the same code as co_cl, is not listed.
    for (const char16_t* kw : {u"btl", u"m", u"ma", u"h", u"2h", u"12h", u"d", u"perm", u"cl", u"cl_m", u"cl_ma",
                               u"cl_h", u"cl_2h", u"cl_d", u"co_cl", u"rage", u"ds", u"area"}) {
        bool used = false;
        for (int32_t id = 1; id < cond_tbl_size; ++id) used = used || cond_by_id(id).dur == dur_code(kw);
        EXPECT_TRUE(used) << u8(Str(kw));
    }
    for (size_t d = 0; d < defs.size(); ++d) EXPECT_TRUE(defs[d]) << "def " << d;
    for (const auto* l : {&conds_imm, &conds_abi_dmg, &conds_abi_drn, &conds_disease, &conds_fear, &conds_charm,
                          &conds_mind, &conds_cure, &conds_dispel, &conds_free_of_mov, &conds_trans, &conds_mus,
                          &conds_no_spl, &conds_no_itm, &conds_end_act, &conds_end_spl, &conds_reduce_1_abi,
                          &conds_reduce_x_abi, &conds_reduce_abi, &conds_restoration_l, &conds_restoration_s,
                          &conds_restoration_g, &conds_restoration_l_d, &conds_restoration_s_d,
                          &conds_restoration_g_d})
        EXPECT_FALSE(l->empty());
    // The list and the record flag must agree, whether the flag comes from the data or is set
    // because of the list.
    for (int32_t id : conds_trans) EXPECT_TRUE(cond_by_id(id).flags & cf_trans) << id;
    // The loader's messages about bad entries start with the table's name, so this one search
    // covers skipped entries and mistyped fields alike.
    EXPECT_FALSE(dev.has(u"conds_data")) << dev.all();
    EXPECT_FALSE(dev.has(u"main.lua")) << dev.all();
}

}  // namespace
