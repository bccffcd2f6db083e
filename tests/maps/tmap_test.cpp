// Tests of the tile map family: pass tables, local and battle maps, parameter texts, map files
// and dungeon layers.
#include "maps/tmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/scene.h"
#include "base/ini.h"
#include "base/lua_sc.h"
#include "base/lua_test_util.h"
#include "maps/loc_tile.h"
#include "maps/pass_tbl.h"
#include "maps_test_util.h"
#include "support/test_env.h"

namespace {

// Checks the chain from tile ids to movement: tables turn an id into a pass class and a cost, maps
// combine tile and ground layers into classes, flags and neighbour masks, and searches run on
// costs or nodes built from them. Local tiles come from a hook that a fixture installs and
// removes. Writing a tile does not refresh the search data, so the tests rebuild costs or nodes
// before they look for a route. Further tests send parameters and grids through text and files,
// and follow a small dungeon whose cells point into a list of room records.
TEST(PassTables, BuiltInRowsAndOutOfRangeIds)
{
    const int32_t costs[7] = {0, 10, 10, 20, 30, 40, 255};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pass_by_id(i).cost, costs[i]) << i;
    EXPECT_EQ(to_u8(pass_by_id(2).k), "plain");
    // Addresses are compared, so an id out of range must give row 0 itself and not a copy.
    EXPECT_EQ(&pass_by_id(7), &pass_by_id(0));
    EXPECT_EQ(&pass_by_id(-1), &pass_by_id(0));
    EXPECT_EQ(pass_by_id(-1).cost, 0);
    const int32_t walk[6] = {0, 2, 6, 3, 6, 6}, fly[6] = {0, 2, 6, 2, 6, 6};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tile_by_id(i).walk, walk[i]) << i;
        EXPECT_EQ(tile_by_id(i).fly, fly[i]) << i;
    }
    EXPECT_EQ(&tile_by_id(6), &tile_by_id(0));
    EXPECT_EQ(&tile_by_id(-3), &tile_by_id(0));
}

// The bundled texts name every pass class and tile kind, read on the first look-up.
class PassTextsTest : public LuaTest {
protected:
    void TearDown() override
    {
        // Drops the names read from this test's texts, so that a later look-up reads afresh
        // instead of keeping them.
        pass_tables_reset();
        LuaTest::TearDown();
        config_close();
    }
};

TEST_F(PassTextsTest, BundledDataNamesEveryRow)
{
    bundled_texts_in();
    debug_capture_t cap;
    lua_open_all();
    ASSERT_NE(sc.L, nullptr);
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
    // Names are read on the first look-up, which may have happened before the scripts were open;
    // the reset makes the next look-up read again.
    pass_tables_reset();
    EXPECT_EQ(to_u8(pass_by_id(3).n), "Difficult terrain");
    EXPECT_EQ(to_u8(pass_by_id(3).k), "hard");
    for (int i = 1; i < 7; ++i)
        EXPECT_FALSE(pass_by_id(i).n.empty()) << i;
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(tile_by_id(i).n.empty()) << i;
    EXPECT_EQ(to_u8(tile_by_id(2).n), "Wall");
    EXPECT_EQ(to_u8(get_text(u"n_lt_rock_o").n), "Rock outcrop");
}

// Local tiles of the tests: ids 1000 plain floor, 1001 wall, 1002 mud (hard, flies as plain),
// 1003 a rock with op 2030, 1004 a ground tile with flags 0x10.
class LocTilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto add = [&](int32_t id, const char* name, int32_t mov, int32_t vis, int32_t op, int32_t flags) {
            tile2_t& t = table[id];
            t.n.assign_utf8(name);
            t.mov = mov;
            t.vis = vis;
            t.op = op;
            t.flags = flags;
        };
        add(1000, "Floor", 2, 2, 0, 0x1);
        add(1001, "Wall", 6, 6, 0, 0x2);
        add(1002, "Mud", 3, 2, 0, 0x4);
        add(1003, "Rock", 6, 6, 2030, 0);
        add(1004, "Grass", 1, 1, 0, 0x10);
        // The hook holds this fixture and hands out addresses into the map, whose entries stay put
        // while others are added. TearDown has to replace it before the table is gone.
        old = loc_tile_hook_set([this](int32_t id) -> const tile2_t* {
            auto it = table.find(id);
            return it == table.end() ? nullptr : &it->second;
        });
    }
    void TearDown() override { loc_tile_hook_set(std::move(old)); }

    std::map<int32_t, tile2_t> table;
    loc_tile_lookup_t old;
};

TEST_F(LocTilesTest, ClassesFlagsAndNamesFromTilesAndGround)
{
    loc_map_t m;
    m.resize({3, 2}, 1000);
    m.tiles.at(1, 0) = 1002;
    m.tiles.at(2, 0) = 1001;
    EXPECT_EQ(m.pass_at(1, 0), 3);
    EXPECT_EQ(m.fly_pass_at(1, 0), 2);
    EXPECT_EQ(m.pass_at(2, 0), 6);
    EXPECT_EQ(cell_tile_flags(m, {1, 0}), 0x4);
    // A ground layer raises the class to the greater of both and joins the flags.
    m.ground.reset(2, 2, 1004);
    m.ground.at(0, 1) = 1002;
    EXPECT_EQ(m.pass_at(0, 1), 3);
    EXPECT_EQ(m.pass_at(0, 0), 2);
    EXPECT_EQ(m.pass_at(2, 1), 2);  // outside the smaller ground layer
    EXPECT_EQ(cell_tile_flags(m, {0, 0}), 0x11);
    EXPECT_EQ(cell_tile_flags(m, {0, 1}), 0x5);
    EXPECT_EQ(cell_tile_flags(m, {2, 1}), 0x1);
    // An id the table does not hold reads as the empty record.
    m.tiles.at(0, 0) = 4242;
    m.ground = grid_t();
    EXPECT_EQ(m.pass_at(0, 0), 0);
    EXPECT_EQ(cell_tile_flags(m, {0, 0}), 0);

    tmap_t b;
    EXPECT_EQ(to_u8(b.tile_name(0)), " ");
    EXPECT_EQ(to_u8(b.tile_name(1003)), "Rock");
    EXPECT_EQ(to_u8(m.tile_name(0)), "");
    int32_t old_kind = scene_kind;
    // Under this scene kind the battle map names a tile by its op where it has one: the rock with
    // op 2030 changes its name, the wall with op 0 keeps its own. Both names are fetched before
    // the global is put back.
    scene_kind = 7;
    Str in_battle = b.tile_name(1003);
    Str other = b.tile_name(1001);
    scene_kind = old_kind;
    EXPECT_EQ(in_battle, get_text(u"n_lt_rock_o").n);
    EXPECT_EQ(to_u8(other), "Wall");
}

TEST_F(LocTilesTest, ResizeExploreAndSearch)
{
    loc_map_t m;
    m.ground.reset(2, 2, 1004);
    m.resize({5, 4}, 1000);
    EXPECT_EQ(m.width(), 5);
    EXPECT_EQ(m.explored.w, 5);
    EXPECT_EQ(m.srch.w(), 5);
    EXPECT_EQ(m.ground.w, 2);  // the ground layer is left alone
    m.explore({0, 0}, 2);
    // Radius 2 round the corner reaches (2,0) and (1,1) but not (2,1).
    EXPECT_EQ(map_rows(m.explored), "111..|11...|1....|.....");
    EXPECT_TRUE(m.is_explored_pt({1, 1}));
    EXPECT_FALSE(m.is_explored(2, 2));
    EXPECT_FALSE(m.is_explored(-1, 0));

    // Walls become blocked costs; the search goes round them.
    for (int y = 0; y < 3; ++y)
        m.tiles.at(2, y) = 1001;
    // Writing tiles leaves the search costs as they were; without this call the walls would not
    // block the route.
    m.rebuild_costs();
    EXPECT_EQ(m.srch.cost(2, 0), 255);
    EXPECT_EQ(m.srch.cost(0, 0), 10);
    std::vector<pt_t> route;
    ASSERT_TRUE(m.find_path({0, 0}, {4, 0}, route));
    EXPECT_EQ(route.back(), (pt_t{4, 0}));
    // The walls fill rows 0 to 2 of column 2, so the gap at (2,3) is the one way across.
    EXPECT_TRUE(pt_in_list(route, {2, 3}));

    m.resize({0, 0}, 0);
    EXPECT_TRUE(m.tiles.empty());
    EXPECT_TRUE(m.explored.empty());
    EXPECT_EQ(m.srch.w(), 0);
    EXPECT_EQ(m.ground.w, 2);
}

TEST_F(LocTilesTest, SameMasksCountOutsideAsSame)
{
    loc_map_t m;
    m.resize({3, 3}, 1000);
    m.tiles.at(1, 1) = 1001;
    EXPECT_EQ(m.tile_same_mask(1, 1), 0);
    EXPECT_EQ(m.tile_same_mask(0, 0), 0xFF & ~(1 << 7));  // all but Down Right
    m.tiles.at(1, 1) = 1000;
    EXPECT_EQ(m.tile_same_mask(1, 1), 0xFF);
    // With no ground layer the mask is 0, unlike the tile mask, which counts cells outside the map
    // as same.
    EXPECT_EQ(m.ground_same_mask(1, 1), 0);
    m.ground.reset(3, 3, 1004);
    m.ground.at(2, 1) = 1002;
    EXPECT_EQ(m.ground_same_mask(1, 1), 0xFF & ~(1 << 3));
}

TEST(TmapInfo, WrittenText)
{
    loc_map_t m;
    m.params.sz = {24, 12};
    m.params.seed = 5;
    m.params.grnd = 1000;
    m.params.grnds = {{1050, 33}, {1060, 12}};
    kv_doc_t doc;
    // The version goes ahead of the section, and on reading the number passed is the least
    // accepted. Empty lists are written as _ so that reading can tell an emptied list from one
    // that is not given.
    tmap_write_info(m, doc, "ver", 3);
    EXPECT_EQ(to_u8(doc.out), "ver=3\n\n[info]\nsz=24x12\nseed=5\nflags=0\nbdr=0\ngrnd=1000\n"
                              "grnds=1050,33;1060,12\nwalls=_\nnoiss=_\nbdrs=_\n");
    loc_map_t back;
    kv_doc_t rd;
    rd.parse_text(doc.out);
    ASSERT_TRUE(tmap_read_info(back, rd, "ver", 3));
    EXPECT_EQ(back.params.sz, (sz_t{24, 12}));
    EXPECT_EQ(show_pts(back.params.grnds), "(1050,33)(1060,12)");
}

TEST(TmapInfo, ReadCases)
{
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        const char* grnds;
        const char* walls;
        const char* noiss;
        int32_t w, seed;
    };
    // Every map starts with sz 1x1, seed 9 and the lists (7,7) before reading.
    const Case cases[] = {
        {"no version", "[info]\nseed=3\n", false, "(7,7)", "(7,7)", "(7,7)", 1, 9},
        {"version too low", "v=1\n[info]\nseed=3\n", false, "(7,7)", "(7,7)", "(7,7)", 1, 9},
        {"version not a number", "v=abc\n[info]\nseed=3\n", false, "(7,7)", "(7,7)", "(7,7)", 1, 9},
        {"empty version", "v=\n[info]\nseed=3\n", false, "(7,7)", "(7,7)", "(7,7)", 1, 9},
        {"no info section", "v=2\n", true, "(7,7)", "(7,7)", "(7,7)", 1, 9},
        {"old wall key", "v=2\n[info]\nfloods=1,2;3,4\n", true, "(7,7)", "(1,2)(3,4)", "(7,7)", 1, 9},
        {"new key wins", "v=2\n[info]\nwalls=5,6\nfloods=1,2\n", true, "(7,7)", "(5,6)", "(7,7)", 1, 9},
        {"empty list mark", "v=2\n[info]\nnoiss=_\nnoises=1,1\n", true, "(7,7)", "(7,7)", "", 1, 9},
        {"bad piece", "v=2\n[info]\ngrnds=1050,33;x;1060,12\n", true, "(1050,33)(0,0)", "(7,7)", "(7,7)", 1, 9},
        {"half pair", "v=2\n[info]\ngrnds=5\n", true, "(5,0)", "(7,7)", "(7,7)", 1, 9},
        {"bad wall list falls back", "v=2\n[info]\nwalls=1;2\nfloods=8,8\n", true, "(7,7)", "(8,8)", "(7,7)", 1, 9},
        {"empty value keeps list", "v=2\n[info]\ngrnds=\n", true, "(7,7)", "(7,7)", "(7,7)", 1, 9},
        {"bad size and seed", "v=2\n[info]\nsz=12\nseed=x\n", true, "(7,7)", "(7,7)", "(7,7)", 1, 9},
        {"huge numbers", "v=99999999999\n[info]\nsz=99999999999x2\nseed=-99999999999\n", true, "(7,7)", "(7,7)",
         "(7,7)", 2147483647, -2147483647 - 1},
    };
    // A list stops at its first bad piece, which stays as zeros: 1050,33;x;1060,12 gives
    // (1050,33)(0,0) and the third pair is not reached. Where a list has an old key, a failed read
    // tries that next, so walls=1;2 gives way to floods=8,8. Numbers too large are held at the
    // int32 limits, and a size or seed that cannot be read keeps its former value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loc_map_t m;
        m.params.sz = {1, 1};
        m.params.seed = 9;
        // Lists that start filled show whether reading left one alone or emptied it.
        m.params.grnds = m.params.walls = m.params.noiss = {{7, 7}};
        kv_doc_t doc;
        doc.parse_text(Str(u16(c.text).c_str()));
        EXPECT_EQ(tmap_read_info(m, doc, "v", 2), c.ok);
        EXPECT_EQ(show_pts(m.params.grnds), c.grnds);
        EXPECT_EQ(show_pts(m.params.walls), c.walls);
        EXPECT_EQ(show_pts(m.params.noiss), c.noiss);
        EXPECT_EQ(m.params.sz.w, c.w);
        EXPECT_EQ(m.params.seed, c.seed);
    }
}

// A map that writes and reads one value, to see the file operations call its slots.
class saving_map_t : public loc_map_t {
public:
    void save(kv_doc_t& doc) const override { doc.put_int("seed", params.seed); }
    bool load(kv_doc_t& doc) override { return doc.get_int("seed", params.seed); }
};

TEST_F(TempProgramDirTest, MapFilesRoundTrip)
{
    saving_map_t m;
    m.resize({4, 3}, 1234);
    m.tiles.at(3, 2) = 7;
    m.explore({0, 0}, 1);
    m.params.seed = 77;
    m.params.walls = {{1100, 40}};
    m.modified = 1;
    ASSERT_TRUE(tmap_save_info(m, prog.file("m.info"), "ver", 2));
    ASSERT_TRUE(tmap_save_explored(m, prog.file("m.exp")));
    ASSERT_TRUE(tmap_save_tiles(m, prog.file("m.til"), 4));
    ASSERT_TRUE(tmap_save_file(m, prog.file("m.map")));
    EXPECT_EQ(m.modified, 0);

    saving_map_t b;
    ASSERT_TRUE(tmap_load_info(b, prog.file("m.info"), "ver", 2));
    EXPECT_FALSE(tmap_load_info(b, prog.file("m.info"), "ver", 3));
    EXPECT_EQ(b.params.sz, (sz_t{4, 3}));
    EXPECT_EQ(show_pts(b.params.walls), "(1100,40)");
    // The info file supplies the size but no grids; they have to be made to that size before the
    // tile and explored files are read into them.
    b.resize(b.params.sz, 0);
    ASSERT_TRUE(tmap_load_tiles(b, prog.file("m.til")));
    EXPECT_EQ(b.tiles.rows, m.tiles.rows);
    ASSERT_TRUE(tmap_load_explored(b, prog.file("m.exp")));
    EXPECT_EQ(b.explored.rows, m.explored.rows);
    // Moved off the saved value, so that finding 77 again proves the load.
    b.params.seed = 0;
    b.modified = 1;
    ASSERT_TRUE(tmap_load_file(b, prog.file("m.map")));
    EXPECT_EQ(b.params.seed, 77);
    EXPECT_EQ(b.modified, 0);

    // Missing and short files fail with the grid reset to the map size.
    EXPECT_FALSE(tmap_load_tiles(b, prog.file("none.til")));
    EXPECT_EQ(b.tiles.w, 4);
    prog.write("short.exp", "1111\n0000\n");
    EXPECT_FALSE(tmap_load_explored(b, prog.file("short.exp")));
    EXPECT_EQ(b.explored.h, 3);
    b.modified = 1;
    EXPECT_FALSE(tmap_load_file(b, prog.file("none.map")));
    EXPECT_EQ(b.modified, 1);
}

// Dungeon of 6 x 2: room A (entrance) at the left, corridor cells (2,0) and (3,0), room B (stairs
// down) at the right; (2,1) and (3,1) are walls without records.
class DungeonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d.resize({6, 2}, 1);
        d.tiles.at(2, 1) = d.tiles.at(3, 1) = 2;
        // Kind bits as used here: 0x2 a room, 0x4 a corridor cell, 0x8 the entrance, 0x20 stairs
        // down.
        d.rooms = {{0x2 | 0x8, {0, 0, 2, 2}, {}, 0},
                   {0x4, {2, 0, 1, 1}, {}, 0},
                   {0x4, {3, 0, 1, 1}, {}, 0},
                   {0x2 | 0x20, {4, 0, 2, 2}, {}, 0}};
        // A cell holds the position of its record in rooms, so reordering that list without
        // refilling room_idx would send look-ups to the wrong room.
        for (int32_t i = 0; i < 4; ++i) {
            const rect_t& a = d.rooms[size_t(i)].area;
            grid_fill_rect(d.room_idx, a.x, a.y, a.w, a.h, i);
        }
        // Has to follow the wall writes above, or the search would still take those cells for
        // floor.
        d.rebuild_costs();
    }
    dgn_map_t d;
};

TEST_F(DungeonTest, RoutesCollapseRoomsToAnchors)
{
    EXPECT_EQ(d.srch.flags(), 1);
    EXPECT_EQ(d.pass_at(2, 1), 6);
    std::vector<pt_t> route{{9, 9}};
    ASSERT_TRUE(d.find_path({1, 1}, {5, 1}, route));
    // The start room is left out, the corridor cells are stops of their own, and room B is given
    // by its top left cell (4,0) instead of the goal (5,1).
    EXPECT_EQ(show_pts(route), "(2,0)(3,0)(4,0)");
    // A route inside one room collapses to nothing.
    route = {{9, 9}};
    EXPECT_FALSE(d.find_path({1, 1}, {0, 0}, route));
    // A failed search leaves the caller's route as it was.
    EXPECT_EQ(show_pts(route), "(9,9)");
    // A step through a cell without a record ends the route.
    d.room_idx.at(3, 0) = -1;
    EXPECT_FALSE(d.find_path({1, 1}, {5, 1}, route));
}

TEST_F(DungeonTest, RoomLookUps)
{
    EXPECT_EQ(d.room_at({3, 1}), nullptr);
    EXPECT_EQ(d.room_at({-1, 0}), nullptr);
    EXPECT_EQ(d.room_at({5, 1}), &d.rooms[3]);
    EXPECT_EQ(d.room_or_default({3, 1}).area, (rect_t{0, 0, 8, 8}));
    EXPECT_EQ(d.entrance(), (pt_t{0, 0}));
    EXPECT_EQ(d.arrival_cell(false, pt_none), (pt_t{4, 0}));
    EXPECT_EQ(d.arrival_cell(true, pt_none), (pt_t{0, 0}));  // no arrival room: the entrance
    // Now A and B both have the stairs bit. With pt_none the first in list order is taken, here A;
    // the cell (5,0) lies in B and picks that room.
    d.rooms[0].kind |= 0x20;
    EXPECT_EQ(d.arrival_cell(false, pt_none), (pt_t{0, 0}));
    EXPECT_EQ(d.arrival_cell(false, {5, 0}), (pt_t{4, 0}));
    d.rooms[0].kind = 0;
    EXPECT_EQ(d.entrance(), pt_none);
    EXPECT_EQ(d.arrival_cell(true, {1, 1}), pt_none);
}

TEST_F(DungeonTest, RevealingWalksCorridorsAndGlimpsesRooms)
{
    d.reveal_room_at({2, 0});
    // The reveal spreads along the corridor: the entered cell gets 5, the next corridor cell 1,
    // and the rooms at both ends get 2 with a 3 x 3 glimpse.
    EXPECT_EQ(d.rooms[1].state, 5u);
    EXPECT_EQ(d.rooms[2].state, 1u);
    EXPECT_EQ(d.rooms[0].state, 2u);
    // The glimpse starts at the doorway and reaches inwards: from (1,0) over x -1 to 1 for A, from
    // (4,0) over x 4 to 6 for B. It is not clipped to the room or the map, hence the negative
    // values.
    EXPECT_EQ(d.rooms[0].glimpse, (rect_t{-1, -1, 3, 3}));
    EXPECT_EQ(d.rooms[3].state, 2u);
    EXPECT_EQ(d.rooms[3].glimpse, (rect_t{4, -1, 3, 3}));
    EXPECT_EQ(d.shown_room_at({5, 1}), &d.rooms[3]);
    EXPECT_EQ(d.shown_room_at({0, 0}), &d.rooms[0]);
    EXPECT_EQ(d.shown_room_at({5, 0 + 1 + 1}), nullptr);

    d.reveal_room_at({0, 1});
    // Entering turns 2 into 5, not into 7: the glimpse mark is replaced, not added to.
    EXPECT_EQ(d.rooms[0].state, 5u);
    EXPECT_EQ(d.shown_room_at({1, 1}), &d.rooms[0]);
    d.reveal_room_at({3, 1});  // no room: nothing happens
    EXPECT_EQ(d.rooms[3].state, 2u);
}

}  // namespace

namespace {

TEST_F(LocTilesTest, BattleMapNodesTakeWalkingOrSightClasses)
{
    tmap_t b;
    b.resize({3, 2}, 1000);
    EXPECT_EQ(b.srch.w, 3);
    EXPECT_EQ(b.nodes.cells.size(), 6u);
    b.tiles.at(1, 0) = 1002;
    b.tiles.at(1, 1) = 1001;
    b.srch.at(1, 0).flags = pn_no_pass;
    // Both calls read the same tiles and the last argument decides what is stored. This one puts
    // walking classes into the search nodes and clears their old marks, the next puts sight
    // classes into the other grid, so mud is 3 here and 2 there.
    pass_nodes_set_costs(b, b.srch, 0x1070210);
    pass_nodes_set_costs(b, b.nodes, 0x20);
    EXPECT_EQ(b.srch.at(1, 0).cls, 3);
    EXPECT_EQ(b.srch.at(1, 0).flags, 0u);
    EXPECT_EQ(b.nodes.at(1, 0).cls, 2);
    EXPECT_EQ(b.nodes.at(1, 1).cls, 6);
    pass_nodes_link(b.srch);
    std::vector<pt_t> route;
    // Round the wall without cutting its corners, through the mud whose mark was cleared.
    ASSERT_TRUE(b.find_path({0, 1}, {2, 1}, route));
    // Stepping straight from (0,1) to (1,0) would pass the corner of the wall at (1,1), hence the
    // extra step through (0,0).
    EXPECT_EQ(show_pts(route), "(0,0)(1,0)(2,0)(2,1)");
}

}  // namespace
