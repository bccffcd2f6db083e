// Tests of the local tile table and its groups, the map templates, the level templates, the battle
// map lists and the search for a map's entry cell.
#include "maps/loc_tpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "maps_test_util.h"
#include "support/hook_census_gen.h"

namespace {

// Local tables test: a bare script context; the tables, the tile look-up and the hooks are put
// back afterwards.
class LocTplTest : public LuaTest {
protected:
    // The base fixture comes first because it sets up the script context; clearing afterwards
    // means each test starts from empty tables, whatever ran before it.
    void SetUp() override
    {
        LuaTest::SetUp();
        loc_maps_clear();
    }
    // Undoes SetUp in reverse order: the tables are cleared while the base fixture is still up.
    // The hook guard is a member, so it lets go after this has run.
    void TearDown() override
    {
        loc_maps_clear();
        LuaTest::TearDown();
    }
    // Runs the Lua source, then the three loaders.
    void load(const std::string& src)
    {
        // A failed assertion returns from load alone, not from the test that called it, so the
        // test goes on with tables the loaders did not fill.
        ASSERT_TRUE(run(src)) << src;
        load_loc_maps();
    }
    // Members of a group as "a b c", ascending (tiles are walked in Lua's order).
    static std::string members(int32_t code)
    {
        std::vector<int32_t> v;
        // An unknown code gets a text of its own, so it can't be mistaken for a known group
        // without members, which gives an empty string.
        if (!loc_tile_group(code, v))
            return "no group";
        std::sort(v.begin(), v.end());
        std::string s;
        for (int32_t id : v)
            s += (s.empty() ? "" : " ") + std::to_string(id);
        return s;
    }

    hook_state_guard_t hooks;  // every hook, put back afterwards
};

TEST_F(LocTplTest, TileEntriesDefaultsAndSkips)
{
    // Has to exist before the load, since the message about entry 1003 is reported while loading.
    debug_capture_t cap;
    load(R"(loc_tiles = {
        [1000] = { n = "Grass", mov = 2 },
        [1001] = { n = "Fog", mov = 2, vis = 6, op = 3020, itm = 0, flags = 5 },
        [1002] = { n = "No class" },
        [1003] = { n = "Text class", mov = "6" },
        [1004] = { mov = 3 },
        [1005] = "not a table",
        [990] = { n = "Too low", mov = 1 },
        [8111] = { n = "A group code", mov = 1 },
        k = { mov = 1 },
    })");
    EXPECT_EQ(loc_tile_by_id(1000).n, Str(u"Grass"));
    EXPECT_EQ(loc_tile_by_id(1000).vis, 2) << "vis defaults to mov";
    const tile2_t& fog = loc_tile_by_id(1001);
    EXPECT_EQ(fog.mov, 2);
    EXPECT_EQ(fog.vis, 6);
    EXPECT_EQ(fog.op, 3020);
    EXPECT_EQ(fog.flags, 5);
    EXPECT_EQ(loc_tiles().count(1002), 0u) << "without mov the entry is skipped";
    EXPECT_EQ(loc_tile_by_id(1002).mov, 0) << "and reads as the empty record";
    EXPECT_EQ(loc_tiles().count(1003), 0u) << "a mov given as text is no class";
    EXPECT_TRUE(cap.has(u"loc_tiles[1003]")) << cap.all();
    EXPECT_EQ(loc_tile_by_id(1004).n, Str(text_missing));
    EXPECT_EQ(loc_tile_by_id(1004).mov, 3);
    EXPECT_EQ(loc_tiles().count(990), 0u);
    // 8111 is a group code, as the next test shows, so a tile entry under it is not taken.
    EXPECT_EQ(loc_tiles().count(8111), 0u);
    // Entries 1000, 1001 and 1004 are left; the key k and the text at 1005 add nothing either.
    EXPECT_EQ(loc_tiles().size(), 3u);
}

TEST_F(LocTplTest, GroupsFromTheTreeListAndTheItemLists)
{
    // stones_hi and ores_lo stay empty, which the rows 8122 and 8131 below rely on. Item 5320 is
    // in the raw lists alone.
    loc_tpl_hooks().itm_lists = [] {
        loc_itm_lists_t l;
        l.woods = {3240, 3241};
        l.woods_lo = {3240};
        l.woods_hi = {3241};
        l.stones = {3010};
        l.stones_lo = {3010};
        l.ores = {3221};
        l.ores_hi = {3221};
        l.raw_all = {3010, 3221, 5320};
        l.raw_lo = {3010, 5320};
        l.raw_hi = {3221};
        return l;
    };
    // The item of a tile decides its groups. Tile 1310 has item 3010, which is in stones,
    // stones_lo, raw_all and raw_lo, so it turns up under 8120, 8121, 8140 and 8141. Tile 1000
    // with itm 0 joins none.
    load(R"(_lts_tree_s = { 1200, 1201 }
        loc_tiles = {}
        local rows = { { 1300, 3240 }, { 1301, 3241 }, { 1310, 3010 }, { 1321, 3221 }, { 1330, 5320 }, { 1000, 0 } }
        for _, r in ipairs(rows) do loc_tiles[r[1]] = { mov = 6, itm = r[2] } end)");
    // An empty text stands for a known group without members, "no group" for a code that is
    // refused, such as 8101 or the plain tile id 1300.
    const struct {
        int32_t code;
        const char* want;
    } rows[] = {
        {8100, "1200 1201"}, {8110, "1300 1301"}, {8111, "1300"}, {8112, "1301"}, {8120, "1310"},
        {8121, "1310"},      {8122, ""},          {8130, "1321"}, {8131, ""},     {8132, "1321"},
        {8140, "1310 1321 1330"}, {8141, "1310 1330"}, {8142, "1321"}, {8101, "no group"}, {1300, "no group"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(members(r.code), r.want) << r.code;
}

TEST_F(LocTplTest, PickFromGroups)
{
    load("_lts_tree_s = { 1200 }\n loc_tiles = {}");
    // Empty group: nothing to give, and no draw.
    crt_srand(99);
    // Seeding twice with 99 makes this the number the generator must still give after the picks,
    // provided they draw nothing.
    const int next = crt_rand();
    crt_srand(99);
    EXPECT_EQ(loc_tile_pick(8111), 0);
    EXPECT_EQ(loc_tile_pick(8100), 1200) << "one member without a draw";
    EXPECT_EQ(crt_rand(), next) << "neither pick drew a number";
    // An id that is no group code comes back unchanged, and so does 0.
    EXPECT_EQ(loc_tile_pick(1050), 1050);
    EXPECT_EQ(loc_tile_pick(0), 0);

    loc_maps_clear();
    load("_lts_tree_s = { 1200, 1201, 1202 }");
    crt_srand(7);
    // Reads ahead the number the pick will draw once the seed is set again. Its remainder by 3 is
    // the index into the list, so a remainder of 2 would give 1202.
    const int r = crt_rand();
    crt_srand(7);
    const int32_t want[] = {1200, 1201, 1202};
    EXPECT_EQ(loc_tile_pick(8100), want[r % 3]);
}

TEST_F(LocTplTest, TemplatesAndTheirPairLists)
{
    debug_capture_t cap;
    // Lists are read in threes: a value, a low end and a high end. The value goes to x, and both
    // ends are packed into y with the high end in the upper 16 bits.
    load(R"(loc_map_tpls = {
        [5] = { grnd = 1000, bdr = 1110, flags = 0x402,
                grnds = { 1050, 20, 40, 1051, 5, 5 }, walls = { 1, 2, 3, 4, 5 }, noiss = { 8100, 0, 0 } },
        [6] = { bdr = 1110, grnds = { 1050, 20, 40 } },
        [7] = { grnd = 1000, grnds = { 1050, 40, 20, 1051, -5, 150 }, walls = { 1, 2, "x" }, bdrs = {} },
        [8] = 12,
    })");
    const tmap_params_t& t = loc_map_tpl(5);
    EXPECT_EQ(t.grnd, 1000);
    EXPECT_EQ(t.bdr, 1110);
    EXPECT_EQ(t.flags, 0x402);
    EXPECT_EQ(t.sz.w, 0);
    EXPECT_EQ(t.seed, 0);
    ASSERT_EQ(t.grnds.size(), 2u) << "six numbers give two pairs";
    EXPECT_EQ(t.grnds[0].x, 1050);
    EXPECT_EQ(t.grnds[0].y, 2621460) << "40 shl 16 plus 20";
    EXPECT_EQ(t.grnds[1].y, 5 * 65536 + 5);
    // A length that is no multiple of three drops the whole list; the first full triple is not
    // kept.
    EXPECT_TRUE(t.walls.empty()) << "five numbers give no pairs";
    ASSERT_EQ(t.noiss.size(), 1u);
    EXPECT_EQ(t.noiss[0].y, 0);
    EXPECT_EQ(loc_map_tpls().count(6), 0u) << "no grnd: skipped";
    EXPECT_EQ(loc_map_tpl(6).grnds.size(), 0u);
    EXPECT_EQ(loc_map_tpl(6).grnd, 0);
    // Ends the wrong way round are swapped; percentages are kept within 0..100.
    const tmap_params_t& bad = loc_map_tpl(7);
    ASSERT_EQ(bad.grnds.size(), 2u);
    EXPECT_EQ(bad.grnds[0].y, 40 * 65536 + 20);
    // -5 is raised to 0 and 150 lowered to 100 before packing.
    EXPECT_EQ(bad.grnds[1].y, 100 * 65536 + 0);
    // The length is right here, but one entry is text, so again no pair is made.
    EXPECT_TRUE(bad.walls.empty());
    EXPECT_TRUE(bad.bdrs.empty());
    EXPECT_TRUE(cap.has(u"loc_map_tpls[7]")) << cap.all();
    // Templates 5 and 7 are left: 6 has no grnd and 8 is a number, not a table.
    EXPECT_EQ(loc_map_tpls().size(), 2u);
}

TEST_F(LocTplTest, LevelTemplatesAndRanges)
{
    // A list alternates template and first level and ends with the last level. { 12, 1, 13, 4, 9 }
    // gives template 12 for levels 1 to 3 and 13 for 4 to 9, so a usable list has an odd count.
    load(R"(loc_tp_map_infos = { [3] = { 12, 1, 13, 4, 9 }, [4] = { 12, 1 }, [5] = { 7, 2, 3 }, [6] = "x" })");
    const struct {
        int32_t type, level, want;
    } rows[] = {
        {3, 0, 9000}, {3, 1, 12}, {3, 3, 12}, {3, 4, 13}, {3, 9, 13}, {3, 10, 9000},
        {4, 1, 9000}, {4, -1, 9000}, {5, 1, 9000}, {5, 2, 7}, {5, 3, 7}, {5, 4, 9000},
        {6, 1, 9000}, {99, 1, 9000},
    };
    // 9000 is the answer for each miss: a level outside the range, an even count, an entry that is
    // no table and a type without an entry.
    for (const auto& r : rows)
        EXPECT_EQ(loc_level_tpl(r.type, r.level), r.want) << "type " << r.type << " level " << r.level;
    EXPECT_EQ(show_pts({loc_level_range(3)}), "(1,9)");
    EXPECT_EQ(show_pts({loc_level_range(4)}), "(-1,-1)") << "an even count is the default list";
    EXPECT_EQ(show_pts({loc_level_range(99)}), "(-1,-1)");
    EXPECT_EQ(show_pts({loc_level_range(5)}), "(2,3)");
}

TEST_F(LocTplTest, BattleListsAndMissingTables)
{
    // The script sets just the two battle lists, so the loaders also run with the other tables
    // absent and must leave those empty.
    load("_bsc_btl_maps = { 10, 11 }\n_adv_btl_maps = { 20, 21, 22 }");
    EXPECT_EQ(loc_btl_maps_bsc(), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(loc_btl_maps_adv(), (std::vector<int32_t>{20, 21, 22}));
    EXPECT_TRUE(loc_tiles().empty());
    EXPECT_TRUE(loc_map_tpls().empty());
    EXPECT_EQ(loc_level_tpl(1, 1), 9000);
}

TEST_F(LocTplTest, FindEntryScansRowsFromTheTop)
{
    load(R"(loc_tiles = { [1000] = { mov = 2 }, [4020] = { mov = 1, op = 3020 }, [4021] = { mov = 1, op = 3021 },
                          [4010] = { mov = 2, op = 3022 } })");
    loc_map_t m;
    m.resize({8, 5}, 1000);
    m.tiles.at(5, 0) = 4021;
    m.tiles.at(0, 3) = 4020;
    m.tiles.at(7, 4) = 4010;
    const struct {
        // -13, -14 and -11 lead to the cells with op 3020, 3021 and 3022. -15 gives (5,0), the
        // topmost of the three, although (0,3) has the smaller x.
        pt_t code;
        bool found;
        pt_t want;
    } rows[] = {
        {{-10, -15}, true, {5, 0}},  {{-10, -13}, true, {0, 3}},   {{-10, -14}, true, {5, 0}},
        {{-10, -11}, true, {7, 4}},  {{-10, -12}, false, {-10, -12}}, {{-10, -16}, false, {-10, -16}},
        {{-9, -15}, false, {-9, -15}}, {{2, 2}, false, {2, 2}},
    };
    for (const auto& r : rows) {
        // Works on a copy because find_entry overwrites its argument when it finds a cell; on a
        // miss the argument must stay as it was, so want repeats the code there.
        pt_t p = r.code;
        EXPECT_EQ(m.find_entry(p), r.found) << show_pts({r.code});
        EXPECT_EQ(show_pts({p}), show_pts({r.want})) << show_pts({r.code});
    }
}

}  // namespace
