// The world map: its cell tables, roads, zone grids, explored overlay, distances and the fixed
// world file with its damaged forms.
#include <gtest/gtest.h>

#include "base/lua_test_util.h"
#include "support/temp_program_dir.h"
#include "wld_test_util.h"

#include "battle_ui/cell_text.h"
#include "maps/pass_tbl.h"
#include "world/world_bind.h"

namespace {

struct tile_row_t {
    int32_t id;
    const char* key;
    int32_t walk;
    char16_t ch;
    uint32_t c;
};

TEST_F(WldTest, FixedTilesAreTheSevenRows)
{
    const tile_row_t rows[] = {{0, "", 0, 0, 0},
                               {1, "land", 2, u' ', 0xFFFFFFFF},
                               {2, "forest", 3, u'T', 0xFF00FF00},
                               {3, "hill", 3, u'^', 0xFFFFFF00},
                               {4, "mountain", 6, u'M', 0xFFFF8000},
                               {5, "lake", 6, u'-', 0xFF00FFFF},
                               {6, "sea", 6, u'~', 0xFF0000FF},
                               // Ids outside the table give row 0.
                               {7, "", 0, 0, 0},
                               {-1, "", 0, 0, 0}};
    for (const tile_row_t& r : rows) {
        const wld_tile_t& t = wld_tile_by_id(r.id);
        EXPECT_EQ(u8(t.k), r.key) << r.id;
        EXPECT_EQ(t.walk, r.walk) << r.id;
        EXPECT_EQ(t.fly, 0) << r.id;
        EXPECT_EQ(t.ch, r.ch) << r.id;
        EXPECT_EQ(t.c, r.c) << r.id;
    }
}

TEST_F(WldTest, MapCharactersGiveTilesOnTheirLowByte)
{
    const struct {
        char16_t c;
        int32_t id;
    } rows[] = {{u' ', 1}, {u'T', 2}, {u'^', 3}, {u'M', 4}, {u'-', 5}, {u'~', 6},
                // Anything else is land, a tab and a NUL too.
                {u'x', 1}, {u'\t', 1}, {u'\0', 1}, {u't', 1},
                // Only the low 8 bits count: U+0154 ends in 0x54 ("T"), U+017E in 0x7E ("~").
                {u'\u0154', 2}, {u'\u017E', 6}, {u'\u00E9', 1}};
    for (const auto& r : rows)
        EXPECT_EQ(world_tile_by_char(r.c), r.id) << int(r.c);
}

TEST_F(WldTest, RoadShapeIndexByNeighbours)
{
    // left, right, up, down -> shape index, the 16 rows of the road sheet.
    const struct {
        bool l, r, u, d;
        int32_t index;
    } rows[] = {{0, 0, 0, 0, 0},  {0, 1, 0, 0, 1},  {1, 1, 0, 0, 2},  {1, 0, 0, 0, 3},
                {0, 0, 0, 1, 4},  {0, 1, 0, 1, 5},  {1, 1, 0, 1, 6},  {1, 0, 0, 1, 7},
                {0, 0, 1, 1, 8},  {0, 1, 1, 1, 9},  {1, 1, 1, 1, 10}, {1, 0, 1, 1, 11},
                {0, 0, 1, 0, 12}, {0, 1, 1, 0, 13}, {1, 1, 1, 0, 14}, {1, 0, 1, 0, 15}};
    for (const auto& r : rows)
        EXPECT_EQ(wld_road_shape(r.l, r.r, r.u, r.d), r.index) << r.l << r.r << r.u << r.d;
}

TEST_F(WldTest, RoadGridShapesOnAMap)
{
    // A lone road cell, a road whose top cell has only the cell below, a crossing, and roads
    // running off the map's edges (outside counts as no road).
    gen_rows({"r.r.....",
              "..r.rrr.",
              "....r..r",
              "..rrrr.r",
              "....r..."});
    wld_build_road_grid();
    EXPECT_EQ(rows_of(wld_road_grid()), (std::vector<std::string>{"10500000",
                                                                   "00d06340",
                                                                   "00009005",
                                                                   "0023b40d",
                                                                   "0000d000"}));
}

TEST_F(WldTest, WorldCellTextNamesTheRoadAndTheHoursOfAStep)
{
    // On the world scene of a generated world, the bound world answers the cell description: a
    // road cell names the road's pass class, and every cell that can be entered tells the hours a
    // step onto it costs the party.
    gen_rows({".f#",
              "r.."});
    wld_map_setup();
    world_bind();
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    scene_kind = 1;
    const std::string road = " - " + u8(pass_by_id(1).n);
    const struct {
        pt_t cell;
        bool road;      // named as a road
        int32_t hours;  // hours of a step onto it; 0: none shown
    } rows[] = {{{0, 1}, true, 1}, {{0, 0}, false, 1}, {{1, 0}, false, 2}, {{2, 0}, false, 0}};
    for (const auto& r : rows) {
        Str t;
        tmap_cell_text(t, wld_map(), r.cell, true);
        const std::string s = u8(t);
        EXPECT_EQ(s.find(road) != std::string::npos, r.road) << s;
        const std::string hours = "</c>" + std::to_string(r.hours) + " ";
        EXPECT_EQ(s.find(hours) != std::string::npos, r.hours != 0) << s;
    }
    game_mode = mode;
}

TEST_F(WldTest, GeneratedWorldWalksRoadsOverObstacles)
{
    gen_rows({".f#~",
              "...."});
    wld_map().road_ps.push_back({2, 0});
    wld_build_road_grid();
    const wmap_t& m = wld_map();
    EXPECT_EQ(m.pass_at(0, 0), 2);
    EXPECT_EQ(m.pass_at(1, 0), 3);
    EXPECT_EQ(m.pass_at(2, 0), 1) << "a road over a mountain is walked as a road";
    EXPECT_EQ(m.pass_at(3, 0), 6);
    EXPECT_EQ(m.fly_pass_at(3, 0), 2);
    EXPECT_EQ(u8(m.tile_name(3)), "Grassland");
    // A terrain id outside 0..21 gives the shared default terrain.
    const wld_terr_t& d = wld_terr_by_id(22);
    EXPECT_EQ(&d, &wld_terr_by_id(-1));
    EXPECT_TRUE(d.n.empty());
    EXPECT_EQ(d.c, 0);
    EXPECT_EQ(d.mov, 0);
}

TEST_F(WldTest, FixedWorldWalkClassesAndCosts)
{
    fixed_rows({" T^M-~x"});
    const wmap_t& m = wld_map();
    const int32_t walk[] = {2, 3, 3, 6, 6, 6, 2};
    for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(m.pass_at(x, 0), walk[x]) << x;
    EXPECT_EQ(int(m.srch.cost(0, 0)), 10);
    EXPECT_EQ(int(m.srch.cost(1, 0)), 20);
    EXPECT_EQ(int(m.srch.cost(3, 0)), 255);
    // Save does nothing and load reports success.
    kv_doc_t doc;
    m.save(doc);
    EXPECT_TRUE(wld_map().load(doc));
}

TEST_F(WldTest, TownZonesInBothWorlds)
{
    // A town (type 2) of footprint 2 at (4, 2) and a dungeon (type 20) at (0, 0), on grass with a
    // mountain at (9, 0) and a road at (1, 4).
    wld_map_hooks().sites = [] {
        return std::vector<wld_site_ref_t>{{7, 2, {4, 2}, {}}, {8, 20, {0, 0}, {}}};
    };
    wld_map_hooks().site_size = [](int32_t type) { return type == 2 ? 2 : 1; };
    gen_rows({".........#",
              "..........",
              "..........",
              "..........",
              ".r........",
              ".........."});
    wld_map_setup();
    EXPECT_EQ(rows_of(wld_open_grid()), (std::vector<std::string>{"1111111110", "1111111111", "1111111111",
                                                                   "1111111111", "1111111111", "1111111111"}));
    EXPECT_EQ(rows_of(wld_free_grid()), (std::vector<std::string>{"0111111110", "1111111111", "1111001111",
                                                                   "1111001111", "1111111111", "1111111111"}));
    // Generated world: the town widened by 2 on each side, the road cleared; the dungeon stays wild.
    EXPECT_EQ(rows_of(wld_wild_grid()), (std::vector<std::string>{"1100000010", "1100000011", "1100000011",
                                                                   "1100000011", "1000000011", "1100000011"}));
    EXPECT_EQ(wld_site_grid().at(4, 2), 7);
    EXPECT_EQ(wld_site_grid().at(5, 3), wld_no_site) << "only the anchor cell holds the site";
    EXPECT_EQ(wld_site_grid().at(0, 0), 8);

    // Fixed world: the site's own rectangle (from its picture), not widened; no road step.
    wld_map_hooks().sites = [] { return std::vector<wld_site_ref_t>{{7, 2, {4, 2}, {4, 2, 2, 1}}}; };
    fixed_rows({"         M",
                "          ",
                "          ",
                "          "});
    wld_build_zone_grids();
    EXPECT_EQ(rows_of(wld_wild_grid()),
              (std::vector<std::string>{"1111111110", "1111111111", "1111001111", "1111111111"}));
    EXPECT_EQ(rows_of(wld_free_grid()), rows_of(wld_wild_grid()));
}

TEST_F(WldTest, SetupTakesTheTileSizeAndMapSize)
{
    gen_rows({"...", "..."});
    wld_ts = 160;
    wld_map_setup();
    EXPECT_EQ(wld_tile_px, 160);
    EXPECT_EQ(wld_cols, 3);
    EXPECT_EQ(wld_rows, 2);
    EXPECT_EQ(wld_map().srch.w(), 3);
    EXPECT_EQ(int(wld_map().srch.cost(1, 1)), 10);
    int linked = 0;
    wld_map_hooks().link_owners = [&linked] { ++linked; };
    wld_ts = 0;
    wld_map_setup();
    EXPECT_EQ(wld_tile_px, 128) << "no setting: the default";
    EXPECT_EQ(linked, 1);
}

TEST_F(WldTest, OverviewPixelsAreTerrainColoursWithRoads)
{
    gen_rows({".#r", "~.."});
    wld_map_setup();
    const std::vector<uint32_t>& px = wld_overview_px();
    ASSERT_EQ(px.size(), 6u);
    EXPECT_EQ(px[0], 0xFF000003u);
    EXPECT_EQ(px[1], 0xFF00000Au);
    EXPECT_EQ(px[2], wld_road_c_def) << "no \"wld_road_c\" without scripts";
    EXPECT_EQ(px[3], 0xFF000000u);
}

TEST_F(WldTest, GodViewShowsEverythingAndKeepsTheExploredGrid)
{
    gen_rows({".....", ".....", "....."});
    wld_map_setup();
    wld_explore_around({0, 0}, 1);
    const std::vector<uint32_t>& px = wld_explored_px();
    ASSERT_EQ(px.size(), 15u);
    EXPECT_EQ(px[0], wld_px_explored);
    EXPECT_EQ(px[1], wld_px_explored);
    EXPECT_EQ(px[5], wld_px_explored);
    EXPECT_EQ(px[6], wld_px_hidden) << "(1, 1) lies outside radius 1";
    EXPECT_EQ(px[14], wld_px_hidden);

    wld_god = 1;
    wld_refresh_explored_tex();
    for (uint32_t p : wld_explored_px())
        EXPECT_EQ(p, wld_px_explored);
    EXPECT_EQ(wld_map().explored.at(4, 2), 0) << "the explored grid itself is unchanged";
    EXPECT_TRUE(wld_map().is_explored(4, 2));
    wld_god = 0;
    god_view = 1;
    EXPECT_TRUE(wld_map().is_explored(4, 2));
}

TEST_F(WldTest, FixedWorldExploresThroughTheFog)
{
    fixed_rows({"     ", "     ", "     "});
    ASSERT_EQ(wld_map().bmp.width(), 5) << "the fog follows the map's size";
    ASSERT_EQ(wld_map().bmp.height(), 3);
    wld_explore_around({0, 0}, 1);
    EXPECT_EQ(wld_map().explored.at(0, 0), 0) << "the explored grid is the generated world's";
    EXPECT_EQ(wld_explored_px(), (std::vector<uint32_t>{wld_px_explored, wld_px_explored, wld_px_hidden,
                                                        wld_px_hidden, wld_px_hidden,
                                                        wld_px_explored, wld_px_hidden, wld_px_hidden,
                                                        wld_px_hidden, wld_px_hidden,
                                                        wld_px_hidden, wld_px_hidden, wld_px_hidden,
                                                        wld_px_hidden, wld_px_hidden}));
    // A new size gives a new, unexplored fog.
    fixed_rows({"  ", "  "});
    EXPECT_EQ(wld_map().bmp.width(), 2);
    EXPECT_FALSE(wld_map().is_explored(0, 0));
}

TEST_F(WldTest, DistanceInRange)
{
    gen_rows({"......", "......", "......"});
    wld_map_setup();
    EXPECT_TRUE(wld_dist_in_range({2, 1}, {2, 1}, 0, 0));
    EXPECT_FALSE(wld_dist_in_range({2, 1}, {3, 1}, 0, 0));
    EXPECT_FALSE(wld_dist_in_range({0, 0}, {1, 1}, 0, 0)) << "1.41 truncates to 1";
    EXPECT_TRUE(wld_dist_in_range({0, 0}, {3, 2}, 3, 3)) << "3.6 truncates to 3";
    EXPECT_FALSE(wld_dist_in_range({0, 0}, {5, 0}, 1, 4));

    // Fixed world: a wall between the cells makes the path cost too long, or none at all.
    fixed_rows({"   M  ",
                "   M  ",
                "      "});
    EXPECT_TRUE(wld_dist_in_range({0, 2}, {5, 2}, 5, 5));
    EXPECT_FALSE(wld_dist_in_range({2, 0}, {4, 0}, 0, 2)) << "the way round is longer than 2";
    EXPECT_TRUE(wld_dist_in_range({2, 0}, {4, 0}, 0, 6));
    fixed_rows({"  M  ",
                "  M  "});
    EXPECT_FALSE(wld_dist_in_range({0, 0}, {4, 0}, 0, 100)) << "no path";
}

TEST_F(WldTest, CopyFromTakesTheMapAndRoads)
{
    wmap_t src;
    src.resize({3, 2}, 5);
    src.explored.at(1, 1) = 1;
    src.road_ps = {{0, 1}};
    src.road_sites = {4, 9};
    src.params.seed = 77;
    wmap_t& m = wld_map();
    m.copy_from(src);
    EXPECT_EQ(m.width(), 3);
    EXPECT_EQ(m.tiles.at(2, 1), 5);
    EXPECT_EQ(m.explored.at(1, 1), 1);
    EXPECT_EQ(m.road_ps, src.road_ps);
    EXPECT_EQ(m.road_sites, src.road_sites);
    EXPECT_EQ(m.params.seed, 77);
}

// The fixed world file in a program folder of its own.
class WldFileTest : public WldTest {
protected:
    temp_program_dir_t prog;

    // Writes the map file and loads it; gives the developer output.
    std::string load(const std::string& bytes, bool* ok = nullptr)
    {
        prog.write("wlds/wld_1_map.txt", bytes);
        debug_capture_t cap;
        const bool r = load_fixed_world_from(prog.file("wlds/"));
        if (ok)
            *ok = r;
        return cap.all();
    }
    // A file: the unread first line, then rows.
    static std::string file(const std::vector<std::string>& rows, const char* eol = "\n")
    {
        std::string s = std::string("~~~~ first line, never read ~~~~") + eol;
        for (const std::string& r : rows)
            s += r + eol;
        return s;
    }
    static std::string full_row(char c) { return std::string(size_t(wld_fixed_w), c); }
};

TEST_F(WldFileTest, FixedWorldFileFillsTheMap)
{
    std::vector<std::string> rows(size_t(wld_fixed_h), full_row(' '));
    rows[0] = "T^M-~ x" + std::string(size_t(wld_fixed_w - 7), '~');
    rows[63] = full_row('M');
    Str read_from;
    wld_map_hooks().read_sites = [&read_from](const Str& f) { read_from = f; };
    bool ok = false;
    EXPECT_EQ(load(file(rows), &ok), "");
    EXPECT_TRUE(ok);
    const wmap_t& m = wld_map();
    ASSERT_EQ(m.width(), 128);
    ASSERT_EQ(m.height(), 64);
    EXPECT_EQ((std::vector<int32_t>{m.tiles.at(0, 0), m.tiles.at(1, 0), m.tiles.at(2, 0), m.tiles.at(3, 0),
                                    m.tiles.at(4, 0), m.tiles.at(5, 0), m.tiles.at(6, 0)}),
              (std::vector<int32_t>{2, 3, 4, 5, 6, 1, 1}));
    EXPECT_EQ(m.tiles.at(127, 0), 6);
    EXPECT_EQ(m.tiles.at(64, 63), 4);
    EXPECT_EQ(int(m.srch.cost(3, 0)), 255);
    EXPECT_EQ(wld_tile_px, 32);
    EXPECT_EQ(wld_cols, 128);
    EXPECT_EQ(wld_rows, 64);
    EXPECT_EQ(wld_explored_px().size(), size_t(128 * 64));
    EXPECT_EQ(u8(read_from), (prog.path() / "wlds/wld_1_sites.txt").string());
}

TEST_F(WldFileTest, DamagedFilesGiveLandWhereCellsAreMissing)
{
    // Carriage returns are line ends, not cells.
    std::vector<std::string> rows(size_t(wld_fixed_h), full_row('~'));
    EXPECT_EQ(load(file(rows, "\r\n")), "");
    EXPECT_EQ(wld_map().tiles.at(127, 5), 6);

    // Short rows and a short file: the missing cells are land, with one line in the log.
    rows.assign(3, "TT\tT");
    std::string dev = load(file(rows));
    EXPECT_NE(dev.find("64 rows shorter than 128 cells"), std::string::npos) << dev;
    EXPECT_EQ(wld_map().tiles.at(1, 0), 2);
    EXPECT_EQ(wld_map().tiles.at(2, 0), 1) << "a tab is land";
    EXPECT_EQ(wld_map().tiles.at(3, 0), 2);
    EXPECT_EQ(wld_map().tiles.at(4, 0), 1);
    EXPECT_EQ(wld_map().tiles.at(0, 63), 1);

    // A multi-byte character takes one cell.
    rows.assign(size_t(wld_fixed_h), full_row('T'));
    rows[0] = "\xC3\xA9" + full_row('M').substr(1);
    EXPECT_EQ(load(file(rows)), "");
    EXPECT_EQ(wld_map().tiles.at(0, 0), 1);
    EXPECT_EQ(wld_map().tiles.at(1, 0), 4);
    EXPECT_EQ(wld_map().tiles.at(127, 0), 4);

    // A file holding only its first line.
    dev = load("just the first line\n");
    EXPECT_NE(dev.find("64 rows shorter"), std::string::npos);

    // No file at all: an all-land world, and false.
    std::filesystem::remove(prog.path() / "wlds/wld_1_map.txt");
    debug_capture_t cap;
    EXPECT_FALSE(load_fixed_world_from(prog.file("wlds/")));
    EXPECT_TRUE(cap.has(u"cannot be read")) << cap.all();
    EXPECT_EQ(wld_map().width(), 128);
    EXPECT_EQ(wld_map().tiles.at(10, 10), 1);
}

}  // namespace
