// Tests of tile sets and autotiles, and the frame that shows a map with its searches and views.
#include "maps/tile_set.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/draw_fixture.h"
#include "base/path.h"
#include "base/utf.h"
#include "maps/astar.h"
#include "maps/fov.h"
#include "maps/pass_node.h"
#include "maps/tmap.h"
#include "maps_test_util.h"
#include "rules/hr.h"

namespace {

// Checks how a mask of eight neighbour bits becomes four quarter pieces, how a sheet image is cut
// into such pieces, and what then reaches the screen. The fixture paints sheets whose colours
// encode column and row, so a pixel read back after drawing tells which quarter was used. Cutting,
// drawing by mask and masks taken from a map are all checked that way or by the source rectangles.
// The last test runs route search, movement range and field of view over one hand-drawn map and
// paints the results in layers.
TEST(Autotile, QuarterTable)
{
    struct Case {
        const char* name;
        int32_t mask;
        const char* want;
    };
    const int up = 1, down = 2, left = 4, right = 8, ul = 16, dl = 32, ur = 64, dr = 128;
    // The wanted text lists the quarters top left, top right, bottom left, bottom right. A
    // diagonal matters between two set sides: 0xFF without up left is 0xEF, which turns the top
    // left quarter from (2,4) to (2,0) and leaves the other three as for the full mask.
    const Case cases[] = {
        {"all same: the centre", 0xFF, "(2,4)(1,4)(2,3)(1,3)"},
        {"isolated: outer corners", 0, "(0,2)(3,2)(0,5)(3,5)"},
        {"diagonals alone do not count", ul | ur | dl | dr, "(0,2)(3,2)(0,5)(3,5)"},
        {"inner corners", up | down | left | right, "(2,0)(3,0)(2,1)(3,1)"},
        {"top edge", down | left | right | dl | dr, "(2,2)(1,2)(2,3)(1,3)"},
        {"left edge", up | down | right | ur | dr, "(0,4)(1,4)(0,3)(1,3)"},
        {"one inner corner up left", 0xFF & ~ul, "(2,0)(1,4)(2,3)(1,3)"},
    };
    for (const Case& c : cases) {
        pt_t q[4];
        autotile_pieces(c.mask, q);
        EXPECT_EQ(show_pts({q[0], q[1], q[2], q[3]}), c.want) << c.name;
    }
}

// Tile set tests: a renderer, and sheets whose quarter (c, r) has red 10 + 60c and green 10 + 30r.
class TileSetTest : public DrawTest {
protected:
    void write_sheet(const std::string& rel, int w, int h, int cols, int rows)
    {
        std::filesystem::path p = prog.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                paint_rect(s, c * w / cols, r * h / rows, w / cols, h / rows, colour_of(c, r));
        IMG_SavePNG(s, p.c_str());
        SDL_FreeSurface(s);
    }
    // Blue 0x40 marks a sheet pixel. The steps stay within a byte for 4 x 8 quarters: column 3
    // gives red 190, row 7 gives green 220.
    static uint32_t colour_of(int c, int r) { return 0xFF000040u | uint32_t(10 + 60 * c) << 16 | uint32_t(10 + 30 * r) << 8; }
    // The quarter drawn at a pixel, as "(c,r)", or "-" for the background.
    static std::string quarter_at(int x, int y)
    {
        // Needs untinted drawing over a background whose blue is not 0x40. The divisions undo
        // colour_of: red 130 and green 70 give (2,2).
        uint32_t p = pixel(x, y);
        if (blue_of(p) != 0x40)
            return "-";
        return show_pts({{(red_of(p) - 10) / 60, (green_of(p) - 10) / 30}});
    }
};

TEST_F(TileSetTest, CuttingRulesAndRowFlags)
{
    write_sheet("gfx/tiles/t.png", 64, 128, 4, 8);
    tile_set_t all(u"tiles/t");
    EXPECT_EQ(all.cols, 4);
    EXPECT_EQ(all.rows, 8);
    ASSERT_EQ(all.pieces.size(), 32u);
    ASSERT_NE(all.piece(1, 2), nullptr);
    EXPECT_EQ(all.piece(1, 2)->src, (rect_t{16, 32, 16, 16}));
    EXPECT_EQ(to_u8(all.piece(1, 2)->image), "tiles/t");
    // Column 4 of row 0 would be index 4, a real piece of row 1, so the column needs a bound of
    // its own; (0,8) would be index 32, one past the end.
    EXPECT_EQ(all.piece(4, 0), nullptr);
    EXPECT_EQ(all.piece(0, 8), nullptr);

    tile_set_t odd;
    odd.flags = ts_odd_rows;
    odd.cut_autotile(u"tiles/t");
    // Sheet rows 1, 3, 5 and 7 remain, so the first piece lies at y 16 and the last at 7 * 16 =
    // 112.
    ASSERT_EQ(odd.pieces.size(), 16u);
    EXPECT_EQ(odd.pieces[0].src.y, 16);
    EXPECT_EQ(odd.pieces[15].src.y, 112);
    tile_set_t even;
    even.flags = ts_even_rows;
    even.cut_autotile(u"tiles/t");
    ASSERT_EQ(even.pieces.size(), 16u);
    EXPECT_EQ(even.pieces[4].src.y, 32);

    tile_set_t sq;
    // Two columns make the side 64 / 2 = 32 and the row count 128 / 32 = 4; piece 7 is column 1 of
    // row 3.
    sq.cut_square(u"tiles/t", 2);
    EXPECT_EQ(sq.pieces.size(), 8u);  // 2 x 4 pieces of 32 x 32
    EXPECT_EQ(sq.pieces[7].src, (rect_t{32, 96, 32, 32}));
    tile_set_t tall;
    tall.cut_tall(u"tiles/t", 4);
    EXPECT_EQ(tall.rows, 4);
    EXPECT_EQ(tall.pieces[5].src, (rect_t{16, 32, 16, 32}));

    // An image smaller than the grid, or a grid of no columns, gives no pieces.
    write_png("gfx/tiles/tiny.png", 2, 2);
    tile_set_t tiny;
    // 2 pixels over 4 columns give a quarter width of 0, which must not turn into pieces of no
    // size.
    tiny.cut_autotile(u"tiles/tiny");
    EXPECT_TRUE(tiny.pieces.empty());
    tiny.cut_grid(u"tiles/t", 0, 8);
    tiny.cut_square(u"tiles/t", -1);
    EXPECT_TRUE(tiny.pieces.empty());
    tiny.draw_autotile({0, 0, 32, 32}, 0, 0xFFFFFFFF);

    // A missing image is cut from the placeholder.
    tile_set_t missing(u"tiles/none");
    EXPECT_EQ(missing.pieces.size(), 32u);
    EXPECT_EQ(missing.pieces[0].texture, null_texture());
}

TEST_F(TileSetTest, DrawsTheQuartersOfTheMask)
{
    write_sheet("gfx/tiles/t.png", 64, 128, 4, 8);
    tile_set_t s(u"tiles/t");
    clear_screen(0xFF000000);
    s.draw_autotile({0, 0, 32, 32}, 0, 0xFFFFFFFF);
    s.draw_autotile({40, 0, 32, 32}, 0xFF, 0xFFFFFFFF);
    EXPECT_EQ(quarter_at(4, 4) + quarter_at(20, 4) + quarter_at(4, 20) + quarter_at(20, 20), "(0,2)(3,2)(0,5)(3,5)");
    EXPECT_EQ(quarter_at(44, 4) + quarter_at(60, 4) + quarter_at(44, 20) + quarter_at(60, 20), "(2,4)(1,4)(2,3)(1,3)");

    // Cut with a row flag the sheet has 16 pieces: quarters past them are skipped, not read.
    tile_set_t odd;
    odd.flags = ts_odd_rows;
    odd.cut_autotile(u"tiles/t");
    clear_screen(0xFF000000);
    // The mask still asks for quarters of the full 8-row sheet. Quarter (0,2) is index 8, which in
    // this set holds sheet row 5, so (0,5) shows; quarter (0,5) is index 20, beyond the 16 pieces,
    // so the lower half stays background.
    odd.draw_autotile({0, 0, 32, 32}, 0, 0xFFFFFFFF);
    EXPECT_EQ(quarter_at(4, 4) + quarter_at(20, 4) + quarter_at(4, 20) + quarter_at(20, 20), "(0,5)(3,5)--");
}

TEST_F(TileSetTest, MapMasksJoinAutotiles)
{
    write_sheet("gfx/tiles/t.png", 64, 128, 4, 8);
    tile_set_t s(u"tiles/t");
    loc_map_t m;
    m.resize({3, 2}, 5);
    m.tiles.at(2, 1) = 6;
    // (0,0) sits at the map's corner: its outside neighbours count as same; only (2,1) differs.
    EXPECT_EQ(m.tile_same_mask(0, 0), 0xFF);
    clear_screen(0xFF000000);
    // The cell down right of (1,0) is (2,1), so the mask is 0x7F: both sides next to the missing
    // diagonal are set, which makes an inner corner.
    s.draw_autotile({0, 0, 32, 32}, m.tile_same_mask(1, 0), 0xFFFFFFFF);
    EXPECT_EQ(quarter_at(20, 20), "(3,1)");  // inner corner towards the different cell
}

// The frame that shows a 32 x 24 map: walls, an autotiled grass patch and pond, the A* route
// from A to B, the movement range 6 of A and its field of view of radius 8. Saved as PNG under
// the build folder (OMBRATH_MAPS_FRAME_PNG names another file).
TEST_F(DrawTest, MapShowFrame)
{
    const std::vector<std::string> rows{
        "################################",
        "#..............#...............#",
        "#..A...........#.....ggggg.....#",
        "#..............#....gggggggg...#",
        "#....######....#....ggg..ggg...#",
        "#....#....#.........gggggggg...#",
        "#....#....#....#.....gggggg....#",
        "#..........3...#...............#",
        "#....######3...#######.######..#",
        "#..........3...#...............#",
        "#..www.........#.......#.......#",
        "#.wwwww....,,,,,,,,,,,,#.......#",
        "#.wwwwww...,...#.......#.......#",
        "#..wwww....,...#.......#...g...#",
        "#...ww.....,...#.......#..ggg..#",
        "#..........,...#.......#...g...#",
        "#######....,...#########.......#",
        "#..........,...................#",
        "#....gggg..,...#...............#",
        "#....g..g..,...#......ww.......#",
        "#....gggg..,...#.....wwww....B.#",
        "#..........,...#......ww.......#",
        "#..............#...............#",
        "################################"};
    // Tile ids: 1 floor, 2 wall, 3 grass, 4 water, 5 road, 6 rubble; classes for the searches.
    loc_map_t m;
    m.resize({32, 24}, 1);
    pf_grid_t nodes;
    // The route search reads costs from the map, the movement range reads classes from this
    // separate grid; one loop fills both so that they describe the same ground.
    pf_node_grid_build(nodes, 32, 24);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            char c = rows[size_t(y)][size_t(x)];
            int32_t id = c == '#' ? 2 : c == 'g' ? 3 : c == 'w' ? 4 : c == ',' ? 5 : c == '3' ? 6 : 1;
            m.tiles.at(x, y) = id;
            // Walls and water are shut by their tile id, the other letters take the class the
            // helper gives them. The cost follows the class: 255 for 6, 20 for 3, otherwise 10.
            int32_t cls = id == 2 || id == 4 ? 6 : class_of(c);
            m.srch.set_cost(x, y, cls == 6 ? 255 : uint8_t(cls == 3 ? 20 : 10));
            nodes.at(x, y).cls = cls;
        }
    const pt_t a = find_mark(rows, 'A'), b = find_mark(rows, 'B');
    std::vector<pt_t> route;
    ASSERT_TRUE(astar_find_path(m.srch, a, b, route));
    int32_t old_rule = hr_eu_dist;
    // The distance rule is a global, so it is put back right after the call, with no assertion in
    // between that could end the test with the rule still changed.
    hr_eu_dist = 0;
    std::vector<pt_t> stops;
    move_range(nodes, a, 6, &stops, nullptr);
    hr_eu_dist = old_rule;
    grid_t seen;
    seen.reset(32, 24, 0);
    // Sight is stopped by walls alone, so the view crosses water though walking does not.
    fov_cast_fn(seen, [&](pt_t p) { return m.tiles.at(p) == 2; }, a, 8, true);

    tile_set_t grass(u"tiles/at_grass"), water(u"tiles/at_water");
    ASSERT_EQ(grass.pieces.size(), 32u);
    const int cs = 32;
    clear_screen(0xFF101214);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            rect_t r{x * cs, y * cs, cs, cs};
            int32_t id = m.tiles.at(x, y);
            // Layers go from the bottom up: ground colour, wall outline, autotile, then the
            // see-through marks for view and range.
            fill_rect(r, id == 2 ? 0xFF3A3530 : id == 5 ? 0xFF6A5A40 : id == 6 ? 0xFF54504A : 0xFF24282C);
            if (id == 2)
                draw_rect(r, 0xFF58504A);
            if (id == 3)
                grass.draw_autotile(r, m.tile_same_mask(x, y), 0xFFFFFFFF);
            if (id == 4)
                water.draw_autotile(r, m.tile_same_mask(x, y), 0xFF80A0FF);
            if (seen.at(x, y))
                fill_rect(r, 0x30FFE080);
            if (pt_in_list(stops, {x, y}))
                fill_rect({r.x + 2, r.y + 2, cs - 4, cs - 4}, 0x404080FF);
        }
    // Painted after the cells so that no cell covers a mark; 11 + 10 + 11 = 32 centres it. The
    // larger marks of A and B follow and cover the route there.
    for (pt_t p : route)
        fill_rect({p.x * cs + 11, p.y * cs + 11, 10, 10}, 0xFFE04040);
    fill_rect({a.x * cs + 8, a.y * cs + 8, 16, 16}, 0xFF40E040);
    fill_rect({b.x * cs + 8, b.y * cs + 8, 16, 16}, 0xFFE0E040);

    EXPECT_EQ(route.back(), b);
    EXPECT_FALSE(stops.empty());
    const char* keep = std::getenv("OMBRATH_MAPS_FRAME_PNG");
    std::filesystem::path out = keep ? std::filesystem::path(keep) : test_env::bundled_program_dir().parent_path() / "maps_frame.png";
    ASSERT_TRUE(save_frame_png(str_from_utf8(out.string().c_str())));
}

}  // namespace
