// The item database: the loader's defaults and splits, the lists, the look-ups and the filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "itm_fixture.h"
#include "menus/save_tree.h"

namespace {

// Item loader test: a bare script context, an empty database and the start-up steps off, all
// restored after.
class ItmLoadTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        itm_db_clear();
        // The hooks are saved before they are overwritten; TearDown puts this copy back, so later
        // tests get the steps they had.
        hooks_ = itm_hooks();
        itm_hooks() = itm_steps_off();
    }
    void TearDown() override
    {
        itm_hooks() = hooks_;
        itm_db_clear();
        LuaTest::TearDown();
    }
    // Runs the script, then the item start-up step; fails the test on a script error.
    void load(std::string_view src)
    {
        // A failed assertion leaves only this helper: load_itms is skipped, but the calling test
        // goes on with an empty database.
        ASSERT_TRUE(run(src)) << src;
        load_itms();
    }
    static size_t count_of(const std::vector<int32_t>& v, int32_t id) { return size_t(std::count(v.begin(), v.end(), id)); }

    // Lives as long as the fixture object, so it holds the messages of every load in a test.
    debug_capture_t cap;

private:
    itm_hooks_t hooks_;  // hooks in place before
};

// One script serves most tests here, and its odd entries are deliberate. Keys 7 and 7.5 fall on
// one id, and that id belongs to a built-in template; `word`, 1e12 and 2^31 can't be ids; 5300 is
// no table; 5301 has fields of the wrong type. The materials are written out of id order, and
// several expected counts depend on the exact number of entries.
constexpr const char* k_fixture = R"(
main_ress = { 2910, 2920 }
itms_wpn = { 5010, 5020, 5030 }
itms_amr = 5040
itms_wpn_amr = { 5010, 5040 }
_itms_wond = { 6001 }
_itms_wond_base = { 6002 }
cmn_res_rates = { 2910, 5, 2920, 7 }
itms = {
  [5010] = { k = "blade", n = "Blade", t = 1, cost = 15.5, wt = 4, lv = 2, rare = 1, drop = 3, sub = 9 },
  [5020] = { t = 1, lv = 6, rare = 4, drop = 1 },
  [5030] = { t = 1, rare = 0, drop = 2 },
  [5040] = { t = 4, f = 32, bes = { 11, 12, 13, 14, 15 } },
  [5100] = { t = 17, bag_loot = { 50, 1, 60, 2, 1, 10, 3, 4, 20, 5 } },
  [5101] = { t = 17, bag_loot = { 50, 1, 60, 2, 1, 10, 3, 4, 20 } },
  [5102] = { t = 17, bag_loot = { 50, 1, 60 } },
  [5103] = { t = 17, bag_loot = { 50, 1 } },
  [5200] = { t = 32, sub = 2, atk = 8, atks = 3, tgts = 2, dmgs = "2d6f" },
  [5201] = { t = 32 },
  [2910] = { t = 19, rare = 1 },
  [2920] = { t = 19, rare = 3 },
  [2930] = { t = 22, rare = 3 },
  [2925] = { t = 22, rare = 2 },
  [2940] = { t = 24, rare = 5 },
  [2950] = { t = 29 },
  [2951] = { t = 29 },
  [6001] = { t = 34, k = "exit" },
  [7] = { t = 5 },
  [7.5] = { t = 5 },
  [-5] = { t = 31 },
  [1e12] = { t = 31 },
  [2^31] = { t = 31 },
  word = { t = 31 },
  [5300] = "not a table",
  [5301] = { t = "x", cost = "cheap", bes = "many", lv = {} },
}
)";

TEST_F(ItmLoadTest, FieldsAndDefaults)
{
    load(k_fixture);
    const itm_t& blade = item_template(5010);
    EXPECT_EQ(utf8_from_wcs(blade.k.view()), "blade");
    EXPECT_EQ(utf8_from_wcs(blade.n.view()), "Blade");
    EXPECT_EQ(utf8_from_wcs(blade.d.view()), "Text Missing");
    EXPECT_DOUBLE_EQ(blade.cost, 15.5);
    EXPECT_DOUBLE_EQ(blade.wt, 4);
    EXPECT_EQ(blade.sub, 0);            // sub is a trap field
    EXPECT_EQ(blade.amr.max_dex, 0);    // a cleared template, not the default record
    EXPECT_EQ(blade.atks, 0);
    const itm_t& plain = item_template(5020);
    // Without a `k`, the id written as text becomes the key.
    EXPECT_EQ(utf8_from_wcs(plain.k.view()), "5020");
    EXPECT_EQ(utf8_from_wcs(plain.n.view()), "Text Missing");
    // `bes` has room for four numbers: 11 to 14 are kept, and 15 is dropped with the message
    // checked below.
    EXPECT_EQ(item_template(5040).bes, (std::array<int32_t, 4>{11, 12, 13, 14}));
    EXPECT_TRUE(cap.has(u"itms[5040]: \"bes\" holds more than four"));

    // Type 32 is the trap type, so `sub` and the attack fields are read here, unlike for the blade
    // above.
    const itm_t& trap = item_template(5200);
    EXPECT_EQ(trap.sub, 2);
    EXPECT_EQ(trap.atk, 8);
    EXPECT_EQ(trap.atks, 3);
    EXPECT_EQ(trap.tgts, 2);
    ASSERT_EQ(trap.dmgs.size(), 1u);
    EXPECT_EQ(trap.dmgs[0].count, 2);
    EXPECT_EQ(trap.dmgs[0].sides, 6);
    // A trap that names no attacks or targets gets one of each, where the blade's `atks` stayed 0.
    EXPECT_EQ(item_template(5201).atks, 1);
    EXPECT_EQ(item_template(5201).tgts, 1);
    EXPECT_TRUE(item_template(5201).dmgs.empty());

    // A field of the wrong type keeps its cleared value and gives one message. The record itself
    // stays, while 5300, which isn't a table, gives no record.
    const itm_t& bad = item_template(5301);
    EXPECT_EQ(bad.t, 0);
    EXPECT_EQ(bad.cost, 0);
    EXPECT_EQ(bad.lv, 0);
    for (const char16_t* f : {u"itms[5301]: field \"t\"", u"itms[5301]: field \"cost\"", u"itms[5301]: field \"bes\"",
                              u"itms[5301]: field \"lv\"", u"itms[5300]: not a table"})
        EXPECT_TRUE(cap.has(f)) << utf8_from_wcs(f) << "\n" << cap.all();
}

TEST_F(ItmLoadTest, BagLootSplitsByMainResources)
{
    load(k_fixture);
    using lists_t = std::array<std::vector<int32_t>, 5>;
    // With two entries in main_ress, bag_loot opens with two pairs, and triples follow. For 5100
    // the pairs (50, 1) and (60, 2) fill the first two lists, and the triples (1, 10, 3) and (4,
    // 20, 5) fill the other three, position by position.
    const struct {
        int32_t id;
        lists_t want;
        const char16_t* note;
    } cases[] = {
        {5100, {{{50, 60}, {1, 2}, {1, 4}, {10, 20}, {3, 5}}}, nullptr},
        {5101, {{{50, 60}, {1, 2}, {1}, {10}, {3}}}, u"itms[5101]: \"bag_loot\" ends in a partial triple"},
        {5102, {{{50}, {1}, {}, {}, {}}}, u"itms[5102]: \"bag_loot\" ends in half a pair"},
        {5103, {{{50}, {1}, {}, {}, {}}}, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item_template(c.id).bag_loot, c.want) << c.id;
        // An incomplete group is dropped whole: 5101 loses both 4 and 20, and 5102 loses 60.
        // Stopping after a complete pair, as 5103 does, is no error even though main_ress has two
        // entries.
        if (c.note) {
            EXPECT_TRUE(cap.has(c.note)) << c.id << "\n" << cap.all();
        }
    }
    EXPECT_FALSE(cap.has(u"itms[5100]"));
    EXPECT_FALSE(cap.has(u"itms[5103]"));
}

TEST_F(ItmLoadTest, IdsKeysAndLists)
{
    load(k_fixture);
    const itm_derived_t& dv = itm_derived();
    // Keys 7 and 7.5 are one id: one record, listed twice.
    EXPECT_EQ(count_of(dv.lua_ids, 7), 2u);
    EXPECT_EQ(count_of(itm_ids_of_type(5), 7), 2u);
    EXPECT_TRUE(cap.has(u"itms[7]: the id of a built-in template"));
    // The addresses are compared, so this proves that the built-in record itself is returned and
    // not a copy or the Lua one.
    EXPECT_EQ(&item_template(7), &base_item_template(7));  // built-in ids are never answered from Lua
    EXPECT_EQ(item_template(7).t, 1);
    EXPECT_EQ(item_template(-5).t, 31);
    // A key must be a number that fits int32_t; 2147483648 is one past the largest.
    for (const char16_t* k : {u"itms[word]", u"itms[1000000000000]", u"itms[2147483648]"})
        EXPECT_TRUE(cap.has(k)) << utf8_from_wcs(k) << "\n" << cap.all();

    // Stops the test before the loop and the iterator arithmetic below could run past a short
    // list.
    ASSERT_GE(dv.all_ids.size(), 249u);
    for (int32_t i = 0; i < 249; ++i) ASSERT_EQ(dv.all_ids[size_t(i)], i + 1);
    const std::vector<int32_t> tail(dv.all_ids.begin() + 249, dv.all_ids.end());
    EXPECT_EQ(tail, dv.lua_ids);
    EXPECT_TRUE(std::is_sorted(tail.begin(), tail.end()));
    EXPECT_EQ(tail.front(), -5);
    // The script has 26 entries. Three bad keys and the non-table 5300 drop out, and id 7 counts
    // twice, which leaves 22.
    EXPECT_EQ(tail.size(), 22u);

    EXPECT_EQ(dv.traps, (std::vector<int32_t>{5200, 5201}));
    EXPECT_EQ(dv.stones_lo, (std::vector<int32_t>{2910}));
    EXPECT_EQ(dv.stones_hi, (std::vector<int32_t>{2920}));
    // Ordered by id, although the script lists 2930 before 2925.
    EXPECT_EQ(dv.ores, (std::vector<int32_t>{2925, 2930}));
    EXPECT_EQ(dv.woods_hi, (std::vector<int32_t>{2940}));
    EXPECT_TRUE(dv.woods_lo.empty());
    EXPECT_EQ(dv.spc_mats, (std::vector<int32_t>{2950, 2951}));
    // raw_all is the stones, then the ores, then 5320, which the loader adds without a template of
    // that id in this script. Woods and type 29 stay out.
    std::vector<int32_t> all = dv.stones;
    all.insert(all.end(), {2925, 2930, 5320});
    EXPECT_EQ(dv.raw_all, all);
    // 5320 joins the low list and not the high one. Rarity 2 (2925) still counts as low, and 3
    // (2920 and 2930) as high.
    std::vector<int32_t> lo = {2910, 2925, 5320}, hi = {2920, 2930};
    EXPECT_EQ(dv.raw_lo, lo);
    EXPECT_EQ(dv.raw_hi, hi);
    EXPECT_EQ(dv.cmn_res, (std::vector<int32_t>{2910, 2920}));
    // A global that is a plain number, as itms_amr is, becomes a list of one.
    EXPECT_EQ(itm_list("itms_amr"), (std::vector<int32_t>{5040}));
    EXPECT_EQ(itm_list("main_ress"), (std::vector<int32_t>{2910, 2920}));
    // A list the script doesn't set and a name that is no list at all both give an empty list, not
    // an error.
    EXPECT_TRUE(itm_list("_itms_chest_traps").empty());
    EXPECT_TRUE(itm_list("no_such_list").empty());

    EXPECT_EQ(itm_id_by_key("blade"), 5010);
    EXPECT_EQ(itm_id_by_key("5020"), 5020);
    // 0 means not found. It can't be mistaken for an item, since id 0 is never valid.
    EXPECT_EQ(itm_id_by_key(""), 0);
    EXPECT_EQ(itm_id_by_key("nothing"), 0);
    EXPECT_TRUE(itm_is_esc(6001));
    EXPECT_FALSE(itm_is_esc(5010));
    // Covers both ends of the built-in range, the gap after it, and a negative id, which is valid
    // once a template is loaded under it.
    const struct {
        int32_t id;
        bool valid;
    } valid[] = {{0, false}, {1, true}, {249, true}, {250, false}, {5010, true}, {-5, true}, {-6, false}};
    for (const auto& v : valid) EXPECT_EQ(itm_id_valid(v.id), v.valid) << v.id;
}

TEST_F(ItmLoadTest, MissingTemplatesGiveTheDefaultRecord)
{
    load(k_fixture);
    for (int32_t id : {0, -6, 250, 999999}) {
        const itm_t& tp = item_template(id);
        // Every missing id shares one default record, so callers get a reference they can read
        // without checking the id first.
        EXPECT_EQ(&tp, &itm_default()) << id;
        EXPECT_EQ(tp.t, 0);
        // Tells the default record from a loaded template that sets nothing, where max_dex is 0.
        EXPECT_EQ(tp.amr.max_dex, 1000000000);
        EXPECT_EQ(tp.max_uses, 0);
    }
    // Types outside the known range give empty lists. Template 5301 did end up with type 0, yet it
    // isn't listed under it.
    EXPECT_TRUE(itm_ids_of_type(0).empty());
    EXPECT_TRUE(itm_ids_of_type(35).empty());
    EXPECT_TRUE(itm_drops_of_type(-1).empty());
}

TEST_F(ItmLoadTest, CandidateFilters)
{
    load(k_fixture);
    const std::vector<int32_t>& ids = itm_ids_of_type(1);
    // Only templates from the script are listed: built-in template 7 is of type 1 too and is not
    // among the three.
    ASSERT_EQ(ids.size(), 3u);
    // Drops and ids are parallel lists, so entry i of one belongs to entry i of the other.
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(itm_drops_of_type(1)[i], item_template(ids[i]).drop);
    // Level 0 sets no limit; otherwise a template passes when its level is at most lv. 5030 has no
    // level and passes at lv 1, where 5010 (level 2) doesn't. Its unset rarity passes a range
    // check but not flag 1. Both ends of the range matter: 2..6 shuts out 5010 (rarity 1), and
    // 0..3 shuts out 5020 (rarity 4).
    const struct {
        int32_t t, lv, flags, lo, hi;
        std::vector<int32_t> pass;  // ids that pass, in any order
    } cases[] = {
        {1, 0, 0, 0, 6, {5010, 5020, 5030}},
        {1, 5, 0, 0, 6, {5010, 5030}},  // level 6 is above 5
        {1, 6, 0, 0, 6, {5010, 5020, 5030}},
        {1, 1, 0, 0, 6, {5030}},
        {1, 0, 1, 0, 6, {5020}},        // flag 1: rarity 3 and up
        {1, 0, 0, 2, 6, {5020, 5030}},  // rarity 0 is unset and passes
        {1, 0, 0, 0, 3, {5010, 5030}},
        {0, 0, 0, 0, 6, {}},
        {35, 0, 0, 0, 6, {}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> want_ids, want_drops;  // the type list's order is kept
        // Walking the type list and keeping the ids in `pass` gives the expected order, so the
        // comparison also proves that the filter doesn't reorder and that each drop stays with its
        // id.
        for (int32_t id : itm_ids_of_type(c.t)) {
            if (std::find(c.pass.begin(), c.pass.end(), id) == c.pass.end()) continue;
            want_ids.push_back(id);
            want_drops.push_back(item_template(id).drop);
        }
        const itm_cands_t got = itm_loot_cands(c.t, c.lv, c.flags, c.lo, c.hi);
        EXPECT_EQ(got.ids, want_ids) << c.t << " lv " << c.lv << " f " << c.flags << " " << c.lo << ".." << c.hi;
        EXPECT_EQ(got.drops, want_drops) << c.t << " lv " << c.lv << " f " << c.flags;
        EXPECT_EQ(got.size(), c.pass.size());
    }
}

TEST_F(ItmLoadTest, WeaponsOfClassAndGroupAndListsByKind)
{
    load(k_fixture);
    // Set by hand after the load, since the loader leaves `sub` at 0 for anything but a trap.
    // itm_wpns_of sees the change, so it reads the templates when called.
    itm_db().by_id[5010].wpn.prof = 2;
    itm_db().by_id[5010].sub = 10;
    itm_db().by_id[5020].wpn.prof = 2;
    // A 0 in either place matches everything; two set values must both match, which leaves 5010
    // alone for (2, 10).
    EXPECT_EQ(itm_wpns_of(0, 0), (std::vector<int32_t>{5010, 5020, 5030}));
    EXPECT_EQ(itm_wpns_of(2, 0), (std::vector<int32_t>{5010, 5020}));
    EXPECT_EQ(itm_wpns_of(2, 10), (std::vector<int32_t>{5010}));
    EXPECT_EQ(itm_wpns_of(0, 11), (std::vector<int32_t>{}));

    // world_kind is global, so it is put back before the remaining checks. The checks between
    // don't stop the test when they fail, so the restore is always reached.
    const int keep = world_kind;
    world_kind = wk_generated;
    // Kind 111 depends on the world: _itms_wond in a generated one, _itms_wond_base in a fixed
    // one.
    EXPECT_EQ(itm_list_by_kind(111), (std::vector<int32_t>{6001}));
    world_kind = wk_fixed;
    EXPECT_EQ(itm_list_by_kind(111), (std::vector<int32_t>{6002}));
    world_kind = world_kind_t(keep);
    EXPECT_EQ(itm_list_by_kind(1), itm_list("itms_wpn"));
    EXPECT_EQ(itm_list_by_kind(4), itm_list("itms_amr"));
    EXPECT_EQ(itm_list_by_kind(113), itm_list("itms_wpn_amr"));
    EXPECT_EQ(itm_list_by_kind(2), itm_list("itms_wpn"));
}

TEST_F(ItmLoadTest, StartUpRunsItsStepsInOrder)
{
    std::vector<std::string> order;
    itm_hooks_t& h = itm_hooks();
    // Builds a step that records its name and checks whether template 5010 is loaded yet. `name`
    // and `see_itms` are captured by value because the step outlives this call; `order` is
    // captured by reference so that all the steps fill one list.
    auto mark = [&order](const char* name, bool see_itms) {
        return [&order, name, see_itms] {
            order.push_back(name);
            // The steps before the templates see none of them; those after see all.
            EXPECT_EQ(itm_id_valid(5010), see_itms) << name;
        };
    };
    h.load_itm_mats = mark("mats", false);
    h.load_ie_keys = mark("ies", false);
    h.load_lady_loot = mark("lady", false);
    h.load_chests = mark("chests", false);
    h.load_cust_bags = mark("bags", true);
    h.load_unique_itms = mark("uniq", true);
    load(k_fixture);
    EXPECT_EQ(order, (std::vector<std::string>{"mats", "ies", "lady", "chests", "bags", "uniq"}));
    // A second run starts afresh.
    load_itms();
    // The marks run again too, so mats to chests must once more find 5010 missing: the old
    // templates have to be gone before the first step, not just before the new ones are read.
    EXPECT_EQ(count_of(itm_derived().lua_ids, 5010), 1u);
    EXPECT_EQ(count_of(itm_derived().all_ids, 1), 1u);
}

TEST_F(ItmLoadTest, BadGlobalsLeaveEmptyLists)
{
    // A text where a list belongs, a text inside a list, and a number where the item table
    // belongs: the load must get through all three.
    load("itms_wpn = 'swords'\nmain_ress = { 1, 'x', 3 }\nitms = 5\n");
    EXPECT_TRUE(itm_list("itms_wpn").empty());
    EXPECT_TRUE(cap.has(u"itms_wpn: not a number or a list")) << cap.all();
    EXPECT_TRUE(cap.has(u"itms: not a table")) << cap.all();
    // With no usable item table, only the 249 built-in ids remain.
    EXPECT_EQ(itm_derived().all_ids.size(), 249u);
}

TEST_F(ItmLoadTest, FieldReadersSayWhetherTheyRead)
{
    ASSERT_TRUE(run("rec = { num = 2.5, txt = 'abc', numtxt = '7', tbl = {} }\nnot_tbl = 4\n"));
    // `h` is the stack height before the push, so the record sits at h + 1, on top, where the
    // field readers look for it.
    const int h = push("rec");
    // Numbers and numeric texts convert both ways: 2.5 reads as "2.5" and '7' as 7. A table or a
    // missing field reads as neither.
    const struct {
        const char* name;
        bool as_double;
        double d;
        bool as_text;
        const char* text;
    } cases[] = {
        {"num", true, 2.5, true, "2.5"},
        {"txt", false, -1, true, "abc"},
        {"numtxt", true, 7, true, "7"},
        {"tbl", false, -1, false, ""},
        {"missing", false, -1, false, ""},
    };
    for (const auto& c : cases) {
        // -1 is a marker: it must still be there after a failed read, as callers set their default
        // before the call.
        double d = -1;
        StrA a;
        EXPECT_EQ(itm_field_double(c.name, d), c.as_double) << c.name;
        EXPECT_EQ(d, c.d) << c.name;
        EXPECT_EQ(itm_field_stra(c.name, a), c.as_text) << c.name;
        EXPECT_EQ(std::string(a.c_str()), c.text) << c.name;
        // Each reader must leave the stack as it found it, with the record on top; otherwise the
        // next read would look into the wrong value.
        EXPECT_EQ(top(), h + 1) << c.name;
    }
    lua_settop(sc.L, h);
    // With a number on top instead of a table, both readers must return false without raising a
    // Lua error or changing the stack height.
    push("not_tbl");
    double d = -1;
    StrA a;
    EXPECT_FALSE(itm_field_double("num", d));
    EXPECT_FALSE(itm_field_stra("txt", a));
    EXPECT_EQ(top(), h + 1);
    lua_settop(sc.L, h);
}

}  // namespace
