// Rule constants with their defaults and overrides, the colour ids, and the order of the loader.
#include <gtest/gtest.h>

#include "rules/cid.h"
#include "rules/rconst.h"
#include "rules_fixture.h"

namespace {

using ids_t = std::vector<int32_t>;

// Every constant and the colour table back to the built-in state before and after.
class RConstTest : public LuaTest {
protected:
    // The constants and the colour table are shared by the whole process, so values read by an
    // earlier test would otherwise show up here as defaults.
    void SetUp() override
    {
        LuaTest::SetUp();
        rule_consts_reset();
        cids_reset();
    }
    void TearDown() override
    {
        rule_consts_reset();
        cids_reset();
        // The chest loot test binds a lambda that refers to its own local variables; left in
        // place, the next load would call it after they are gone.
        chest_loot_reader() = nullptr;
        LuaTest::TearDown();
    }
};

TEST_F(RConstTest, DefaultsWithoutData)
{
    // Also checks that a missing global is no error: with nothing set, the loader must write no
    // line at all.
    debug_capture_t cap;
    load_rule_tables();
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
    // The values are 64 bits wide so that signed numbers and unsigned colours such as 0xFF000000
    // fit in one table without turning negative.
    struct case_t {
        const char* name;
        int64_t value, want;
    };
    const case_t cases[] = {
        {"pc_abis_pow", rc::pc_abis_pow, 0},     {"pc_abis_bal", rc::pc_abis_bal, 3},
        {"pc_abis_buy", rc::pc_abis_buy, 32},    {"pc_abi_min", rc::pc_abi_min, 8},
        {"pc_abi_max", rc::pc_abi_max, 18},      {"feat_lvs", rc::feat_lvs, 3},
        {"abi_lvs", rc::abi_lvs, 4},             {"all_abi_lvs", rc::all_abi_lvs, 10},
        {"reward_g_amp", rc::reward_g_amp, 25},  {"adv_prc", rc::adv_prc, 50},
        {"dc_amp", rc::dc_amp, 5},               {"mob_pty_sz_min", rc::mob_pty_sz_min, 1},
        {"mob_pty_sz_max", rc::mob_pty_sz_max, 10}, {"mon_lv_of_std_bns", rc::mon_lv_of_std_bns, 3},
        {"mon_ench_lv", rc::mon_ench_lv, 10},    {"mon_ench_mod", rc::mon_ench_mod, 0},
        {"btl_map_sz_lmt_min", rc::btl_map_sz_lmt_min, 8}, {"btl_map_sz_lmt_max", rc::btl_map_sz_lmt_max, 64},
        {"btl_map_sz_min", rc::btl_map_sz_min, 16}, {"btl_map_sz_max", rc::btl_map_sz_max, 24},
        {"btl_init_dist_min", rc::btl_init_dist_min, 12}, {"btl_init_dist_max", rc::btl_init_dist_max, 12},
        {"bf_mob_spread", rc::bf_mob_spread, 3}, {"def_lit_rng", rc::def_lit_rng, 6},
        {"ethereal_sight", rc::ethereal_sight, 12}, {"dgn_lit_1_pct", rc::dgn_lit_1_pct, 0},
        {"dgn_lit_2_pct", rc::dgn_lit_2_pct, 40}, {"cx_lit_0", rc::cx_lit_0, 0xFF000000},
        {"cx_lit_0_v", rc::cx_lit_0_v, 0xCC000022}, {"cx_exp", rc::cx_exp, 0xCC000000},
        {"cx_lit_3", rc::cx_lit_3, 0x99000000},  {"cx_lit_2", rc::cx_lit_2, 0x66000000},
        {"cx_u_0_v", rc::cx_u_0_v, 0xFF333355},  {"cx_u_3", rc::cx_u_3, 0xFF666666},
        {"cx_u_2", rc::cx_u_2, 0xFF808080},
    };
    for (const case_t& c : cases) EXPECT_EQ(c.value, c.want) << c.name;
    ASSERT_EQ(rc::btl_map_szs.size(), 29u);
    // The built-in sizes are the even numbers from 8 to 64: index 0 gives 8 and index 28 gives 8 +
    // 56 = 64, the same ends as the default limits.
    for (size_t i = 0; i < 29; ++i) EXPECT_EQ(rc::btl_map_szs[i], 8 + 2 * static_cast<int32_t>(i));
    EXPECT_EQ(rc::rd_dc_rng, (std::pair<int32_t, int32_t>{0, 0}));
    EXPECT_EQ(rc::def_pri_abis, (std::array<int32_t, 6>{}));
    EXPECT_TRUE(rc::pc_abis.empty());
    EXPECT_TRUE(rc::xp_spds.empty());
    EXPECT_TRUE(rc::mr_exc_enchs.empty());
    EXPECT_TRUE(cids_table().empty());
}

TEST_F(RConstTest, DataOverridesEachKind)
{
    ASSERT_TRUE(run(R"(
        _pc_abis = { { 18, 14 }, 12, { 10, "x", 8 } }
        _feat_lvs = 5
        _abi_lvs = "6"
        _xp_spds = { 50, 75 }
        _rare_rates = 9
        _mr_exc_enchs = { { 3, 4 }, {} }
        _btl_map_szs = { 20, 30 }
        _btl_map_sz_max = 40
        _cx_u_2 = 0xFF102030
        _rd_dc_rng = { 12, 18 }
        def_pri_abis = { 5, 4, 3 }
        _spl_dmg_mod_divs = { 10, 20, 30 }
    )"));
    load_rule_tables();
    // Inside a list of lists a bare 12 becomes a list of one, and the text "x" is left out while
    // the numbers around it stay.
    EXPECT_EQ(rc::pc_abis, (rc::ints_list_t{{18, 14}, {12}, {10, 8}}));
    EXPECT_EQ(rc::feat_lvs, 5);
    EXPECT_EQ(rc::abi_lvs, 6) << "a numeric text is a number";
    EXPECT_EQ(rc::xp_spds, (ids_t{50, 75}));
    EXPECT_EQ(rc::rare_rates, (ids_t{9})) << "one number is a list of one";
    // The empty inner list is kept as an entry, so the lists after it would not move to another
    // index.
    EXPECT_EQ(rc::mr_exc_enchs, (rc::ints_list_t{{3, 4}, {}}));
    // The sizes 20 and 30, and the 40 below, lie within the limits 8..64 and so come through
    // unchanged.
    EXPECT_EQ(rc::btl_map_szs, (ids_t{20, 30})) << "replaced, not appended";
    EXPECT_EQ(rc::btl_map_sz_lmt_min, 8) << "the limits stay";
    EXPECT_EQ(rc::btl_map_sz_lmt_max, 64);
    EXPECT_EQ(rc::btl_map_sz_max, 40);
    EXPECT_EQ(rc::cx_u_2, 0xFF102030u);
    EXPECT_EQ(rc::rd_dc_rng, (std::pair<int32_t, int32_t>{12, 18}));
    // Three values are given; the remaining places of the six are 0.
    EXPECT_EQ(rc::def_pri_abis, (std::array<int32_t, 6>{5, 4, 3, 0, 0, 0}));
    EXPECT_EQ(rc::spl_dmg_mod_divs, (ids_t{10, 20, 30}));

    // Read again (a second start-up in the same process): the same lists, not two copies.
    load_rule_tables();
    EXPECT_EQ(rc::pc_abis, (rc::ints_list_t{{18, 14}, {12}, {10, 8}}));
    EXPECT_EQ(rc::xp_spds, (ids_t{50, 75}));
    EXPECT_EQ(rc::rare_rates, (ids_t{9}));
    EXPECT_EQ(rc::mr_exc_enchs, (rc::ints_list_t{{3, 4}, {}}));
    EXPECT_EQ(rc::btl_map_szs, (ids_t{20, 30}));
}

TEST_F(RConstTest, BadValuesAreReportedByName)
{
    // Each global is present but of the wrong form, which is not the same as missing: most of
    // these lose their default instead of keeping it.
    ASSERT_TRUE(run(R"(
        _feat_lvs = "often"
        _cx_exp = {}
        _xp_spds = { 50, "fast", 70 }
        _rare_rates = "many"
        _rd_dc_rng = 15
        _pc_abis = 7
        def_pri_abis = { 1, 2, 3, 4, 5, 0, 9 }
        _btl_map_szs = "big"
    )"));
    debug_capture_t cap;
    load_rule_tables();
    EXPECT_EQ(rc::feat_lvs, -1) << "a present int that is not a number";
    // The same -1 as for _feat_lvs, seen as an unsigned colour; the default 0xCC000000 is not
    // kept.
    EXPECT_EQ(rc::cx_exp, 0xFFFFFFFFu);
    // Only the bad item is dropped and 70 moves up. The message counts items from 1 as Lua does,
    // so "fast" is item 2.
    EXPECT_EQ(rc::xp_spds, (ids_t{50, 70}));
    EXPECT_TRUE(rc::rare_rates.empty());
    // A lone number is accepted for a plain list but not for a pair, so the range stays at 0, 0.
    EXPECT_EQ(rc::rd_dc_rng, (std::pair<int32_t, int32_t>{0, 0}));
    // A bare number may stand for an inner list but not for the whole list of lists.
    EXPECT_TRUE(rc::pc_abis.empty());
    // The seventh value, 9, is dropped with a message and the first six are kept, including the 0.
    EXPECT_EQ(rc::def_pri_abis, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(rc::btl_map_szs.size(), 29u) << "an unreadable size list keeps the built-in sizes";
    for (const char16_t* line : {u"_feat_lvs: not a number", u"_cx_exp: not a number", u"_xp_spds: item 2",
                                 u"_rare_rates: not of the expected form", u"_rd_dc_rng: not of the expected form",
                                 u"_pc_abis: not of the expected form", u"def_pri_abis: more than six",
                                 u"_btl_map_szs: not of the expected form"})
        EXPECT_TRUE(cap.has(line)) << u8(line) << "\n" << cap.all();
}

TEST_F(RConstTest, PairNeedsExactlyTwoNumbers)
{
    // Covers too few, too many, a text among the numbers, a text that merely looks like a pair,
    // and two tables where numbers belong.
    const char* const bad[] = {"{}", "{ 1 }", "{ 1, 2, 3 }", "{ 1, 'x' }", "'1,2'", "{ { 1 }, { 2 } }"};
    for (const char* v : bad) {
        // SetUp runs once for the whole test, so each round resets the constants itself; otherwise
        // a pair accepted in one round could be carried into the next.
        rule_consts_reset();
        ASSERT_TRUE(run(std::string("_rd_dc_rng = ") + v));
        // A new capture for each value, so a message from an earlier round cannot satisfy the
        // check of this one.
        debug_capture_t cap;
        load_rule_tables();
        EXPECT_EQ(rc::rd_dc_rng, (std::pair<int32_t, int32_t>{0, 0})) << v;
        EXPECT_TRUE(cap.has(u"_rd_dc_rng:")) << v;
    }
}

TEST_F(RConstTest, EmptySizeListKeepsTheBuiltInSizes)
{
    // An empty table is a readable list, so it gets its own message instead of "not of the
    // expected form". The result is the same: the 29 built-in sizes stay.
    ASSERT_TRUE(run("_btl_map_szs = {}"));
    debug_capture_t cap;
    load_rule_tables();
    EXPECT_EQ(rc::btl_map_szs.size(), 29u);
    EXPECT_TRUE(cap.has(u"_btl_map_szs: no sizes")) << cap.all();
}

// Sides of 0, 1 or below placed nobody, and 100000 built a map for minutes: every side is held to the
// allowed limits as it is read, the limits to what a map can be (2..1024), with a line naming the global.
TEST_F(RConstTest, BattleMapSidesAreHeldToTheLimits)
{
    // An empty offered list stands for the built-in sizes, of which only the two ends are
    // compared. The texts in said are parts of the expected lines.
    struct row_t {
        const char* data;
        int32_t lmt_min, lmt_max, min, max;
        ids_t offered;
        std::vector<const char16_t*> said;
    };
    const ids_t built_in_ends{8, 64};
    // The limits are held first, then the sides against the new limits: 0 and 100000 become 2 and
    // 1024, and sides 1 and 100000 follow them. The upper limit may not go below the lower one, so
    // 40 and 20 become 40 and 40, and all 29 built-in sizes are held to 40. An unreadable side
    // counts as -1 and ends at 8. Offered sizes are held one by one and duplicates stay: 0 and -5
    // both give 8.
    const row_t rows[] = {
        {"_btl_map_sz_min = 0 _btl_map_sz_max = 0", 8, 64, 8, 8, {},
         {u"_btl_map_sz_min: 0 is outside 8..64, held to 8", u"_btl_map_sz_max: 0 is outside 8..64, held to 8"}},
        {"_btl_map_sz_min = 1 _btl_map_sz_max = 1", 8, 64, 8, 8, {}, {u"_btl_map_sz_max: 1 is outside"}},
        {"_btl_map_sz_min = -5 _btl_map_sz_max = -5", 8, 64, 8, 8, {}, {u"_btl_map_sz_min: -5 is outside"}},
        {"_btl_map_sz_max = 100000", 8, 64, 16, 64, {}, {u"_btl_map_sz_max: 100000 is outside 8..64, held to 64"}},
        {"_btl_map_sz_min = 'x' _btl_map_sz_max = 30", 8, 64, 8, 30, {}, {u"_btl_map_sz_min: -1 is outside"}},
        {"_btl_map_sz_lmt_min = 0 _btl_map_sz_lmt_max = 100000 _btl_map_sz_min = 1 _btl_map_sz_max = 100000", 2,
         1024, 2, 1024, {},
         {u"_btl_map_sz_lmt_min: 0 is outside 2..1024", u"_btl_map_sz_lmt_max: 100000 is outside 2..1024",
          u"_btl_map_sz_min: 1 is outside 2..1024", u"_btl_map_sz_max: 100000 is outside 2..1024"}},
        {"_btl_map_sz_lmt_min = 40 _btl_map_sz_lmt_max = 20", 40, 40, 40, 40, ids_t(29, 40),
         {u"_btl_map_sz_lmt_max: 20 is outside 40..1024, held to 40"}},
        {"_btl_map_szs = { 0, 30, -5, 100000 }", 8, 64, 16, 24, {8, 30, 8, 64},
         {u"_btl_map_szs: 0 is outside 8..64, held to 8", u"_btl_map_szs: 100000 is outside 8..64, held to 64"}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.data);
        rule_consts_reset();
        // The rows share one Lua state, so globals set by an earlier row would still be there. In
        // Lua the single nil clears all five names, as those without a value get nil.
        ASSERT_TRUE(run("_btl_map_sz_lmt_min, _btl_map_sz_lmt_max, _btl_map_sz_min, _btl_map_sz_max, _btl_map_szs = nil"));
        ASSERT_TRUE(run(r.data));
        debug_capture_t cap;
        load_rule_tables();
        EXPECT_EQ(rc::btl_map_sz_lmt_min, r.lmt_min);
        EXPECT_EQ(rc::btl_map_sz_lmt_max, r.lmt_max);
        EXPECT_EQ(rc::btl_map_sz_min, r.min);
        EXPECT_EQ(rc::btl_map_sz_max, r.max);
        // Where the row offers nothing of its own, the sizes must still run from 8 to 64, even
        // when the limits were widened to 2..1024.
        if (r.offered.empty())
            EXPECT_EQ((ids_t{rc::btl_map_szs.front(), rc::btl_map_szs.back()}), built_in_ends);
        else
            EXPECT_EQ(rc::btl_map_szs, r.offered);
        for (const char16_t* line : r.said)
            EXPECT_TRUE(cap.has(line)) << u8(line) << "\n" << cap.all();
    }
}

TEST_F(RConstTest, ColourIds)
{
    // The entries mix a full record, a colour that is a word, one without a key, one that is no
    // table, a negative colour and a text as the table key.
    ASSERT_TRUE(run(R"(
        s_col_t_red = "Red one"
        cids = {
          [1] = { k = "t_red", c = 0xFFFF0000 },
          [2] = { k = "t_grey", c = "grey" },
          [3] = { c = 0x11223344 },
          [4] = "plain",
          [7] = { k = "t_neg", c = -1 },
          odd = { k = "t_odd", c = 5 },
        })"));
    debug_capture_t cap;
    load_rule_tables();
    struct case_t {
        int32_t id;
        const char* k;
        uint32_t c;
    };
    // An unreadable colour and -1 both end as 0xFFFFFFFF. Entry 4 is no table but still gets a
    // record with that colour, while id 5 has no entry and gives colour 0. The text key "odd" is
    // stored under id -1.
    const case_t cases[] = {
        {1, "t_red", 0xFFFF0000}, {2, "t_grey", 0xFFFFFFFF}, {3, "", 0x11223344}, {4, "", 0xFFFFFFFF},
        {7, "t_neg", 0xFFFFFFFF}, {-1, "t_odd", 5},          {5, "", 0},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(u8(cid_get(c.id).k), c.k) << c.id;
        EXPECT_EQ(cid_get(c.id).c, c.c) << c.id;
    }
    // Ids 1, 2, 3, 4, 7 and -1 make six. Id 5 was looked up in the loop above, so this also shows
    // that a look-up does not add a record.
    EXPECT_EQ(cids_table().size(), 6u);
    // The name is the global made of "s_col_" and the key, here s_col_t_red.
    EXPECT_EQ(u8(cid_get(1).n), "Red one");
    EXPECT_EQ(u8(cid_get(3).n), u8(get_text(u"s_col_").n)) << "no key: the text of \"s_col_\" alone";
    EXPECT_TRUE(cap.has(u"cids: a key that is not a number")) << cap.all();
    EXPECT_TRUE(cap.has(u"cids[4]: not a table")) << cap.all();

    // A later entry of the same id replaces the earlier one.
    ASSERT_TRUE(run("cids = { [1] = { k = 't_a', c = 1 } }"));
    load_cids();
    ASSERT_TRUE(run("cids = { [1] = { k = 't_b', c = 2 } }"));
    load_cids();
    EXPECT_EQ(u8(cid_get(1).k), "t_b");
    EXPECT_EQ(cid_get(1).c, 2u);

    // This is a copy, so clearing it leaves the record in the table as it was.
    cid_t r = cid_get(1);
    r.clear();
    EXPECT_TRUE(r.k.empty() && r.n.empty() && r.d.empty());
    EXPECT_EQ(r.c, 0u);
}

TEST_F(RConstTest, ChestLootIsReadAfterTheColours)
{
    ASSERT_TRUE(run("cids = { [2] = { k = 't_x', c = 1 } }\n_feat_lvs = 4"));
    std::vector<std::string> seen;
    // The reader notes what is already loaded at the moment it is called: the number of colours
    // and one constant that the data changed from its default of 3.
    chest_loot_reader() = [&] {
        seen.push_back("loot after cids " + std::to_string(cids_table().size()) + " feats " +
                       std::to_string(rc::feat_lvs));
    };
    load_rule_tables();
    // Exactly one line is expected, so the loader must call the reader once, after both the
    // colours and the constants are in place.
    EXPECT_EQ(seen, (std::vector<std::string>{"loot after cids 1 feats 4"}));
}

// A plain TEST without the fixture: nothing is loaded here, so neither a Lua state nor a reset is
// needed.
TEST(RConstFixed, FixedListsKeepTheirOrder)
{
    // Whole lists are compared, so changing the order fails the test even when the members stay
    // the same.
    EXPECT_EQ(rc::guide_terrains, (std::array<int32_t, 11>{10, 12, 14, 7, 5, 4, 11, 13, 15, 8, 16}));
    EXPECT_EQ(rc::aura_pwrs, (std::array<int32_t, 7>{271, 272, 273, 274, 275, 276, 1023}));
    EXPECT_EQ(rc::wld_small_ftrs[2], (std::array<int32_t, 3>{30, 3, 6}));
    // The inner lists differ in length, two entries and then four, so they are compared as vectors
    // and not as fixed arrays.
    EXPECT_EQ(rc::tgt_filters[0], (ids_t{18, 17}));
    EXPECT_EQ(rc::tgt_filters[1], (ids_t{34, 33, 66, 65}));
}

}  // namespace
