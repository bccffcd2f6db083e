// Tests of cover, fields of view, light and the random table.
#include "maps/fov.h"

#include <gtest/gtest.h>

#include "base/rnd.h"
#include "maps_test_util.h"

namespace {

// Sight grid from rows: '#' blocks; 'a' and 'b' mark the attacker and the target.
pass_grid_t sight_grid(const std::vector<std::string>& rows)
{
    // The width comes from the first row alone, so there must be at least one row and none may be
    // shorter than it. Marks such as 'a', 'b' and 'c' become class 2 like any open cell: the
    // people standing there never block sight.
    pass_grid_t g;
    pass_node_grid_build(g, int32_t(rows[0].size()), int32_t(rows.size()));
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            g.at(x, y).cls = rows[size_t(y)][size_t(x)] == '#' ? 6 : 2;
    return g;
}

TEST(Cover, CasesOnSmallMaps)
{
    // Neither mode bounds the other. A target seen whole from two corners gives 0 in mode 0 and 2
    // in mode 1, while the wall test below gives 3 and 2.
    struct Case {
        const char* name;
        std::vector<std::string> map;
        int best, all;  // mode 0, mode 1
    };
    // The pillar cases are one layout turned over in x, in y and in both, so a corner or scan
    // order that favours one side would show as a value other than 2.
    const Case cases[] = {
        {"same cell", {"c"}, 0, 0},
        {"orthogonal neighbours", {"ab"}, 0, 0},
        {"diagonal neighbours", {"a.", ".b"}, 0, 0},
        {"wall between in a column", {"a", "#", "b"}, 4, 4},
        {"clear column", {"b", ".", "a"}, 0, 0},
        {"wall between in a row", {"b.#.a"}, 4, 4},
        {"attacker closed in at the corner", {"a#.", "#..", "..b"}, 4, 4},
        {"target closed in at the corner", {"a..", "..#", ".#b"}, 4, 4},
        {"one pillar, target down right", {"a...", ".#..", "...b"}, 2, 2},
        {"one pillar, mirrored in x", {"...a", "..#.", "b..."}, 2, 2},
        {"one pillar, mirrored in y", {"...b", ".#..", "a..."}, 2, 2},
        {"one pillar, mirrored in both", {"b...", "..#.", "...a"}, 2, 2},
        {"seen whole from two corners only", {"a#", "..", ".b"}, 0, 2},
        {"open field", {"a....", ".....", "....b"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pass_grid_t g = sight_grid(c.map);
        pt_t a = find_mark(c.map, 'a'), b = find_mark(c.map, 'b');
        // A map without 'a' is the shared-cell case: its single 'c' serves as both ends of the
        // sight line.
        if (a == pt_none)
            a = b = find_mark(c.map, 'c');
        EXPECT_EQ(fov_cover_between(g, a, b, 0), c.best);
        EXPECT_EQ(fov_cover_between(g, a, b, 1), c.all);
    }
}

TEST(Cover, WallBesideTheTargetGivesMoreCover)
{
    // Corners (0,0) and (1,0) see shares of 0.833 and 0.8 hidden (level 3), the lower corners 1.0.
    pass_grid_t g = sight_grid({"a....", "...#b"});
    // The wall at (3,1) touches the target's left side, and the attacker looks from the upper
    // left.
    EXPECT_EQ(fov_cover_between(g, {0, 0}, {4, 1}, 0), 3);
    EXPECT_EQ(fov_cover_between(g, {0, 0}, {4, 1}, 1), 2);
    // Clearing the wall clears the cover.
    g.at(3, 1).cls = 2;
    EXPECT_EQ(fov_cover_between(g, {0, 0}, {4, 1}, 0), 0);
    EXPECT_EQ(fov_cover_between(g, {0, 0}, {4, 1}, 1), 0);
}

// A field drawn: '*' marked, the map's own character otherwise.
std::string draw_field(const std::vector<std::string>& rows, const grid_t& seen)
{
    // The copy keeps the map's characters, so a marked wall would show as '*' in place of '#'. The
    // loops follow the size of the field, which must not exceed the rows.
    std::vector<std::string> out = rows;
    for (int32_t y = 0; y < seen.h; ++y)
        for (int32_t x = 0; x < seen.w; ++x)
            if (seen.at(x, y))
                out[size_t(y)][size_t(x)] = '*';
    return block(out);
}

TEST(FieldOfView, WallsShadowsAndRadius)
{
    const std::vector<std::string> map{"#########",
                                       "#.......#",
                                       "#...@.#.#",
                                       "#.......#",
                                       "#########"};
    // This lambda has no bounds check, so it relies on the cast asking only about cells inside the
    // field, which is sized 9 by 5 to match the map.
    auto blocks = [&](pt_t p) { return map[size_t(p.y)][size_t(p.x)] == '#'; };
    grid_t seen;
    seen.reset(9, 5, 0);
    // With the last argument false walls stay unmarked. The pillar at (6,2) hides (7,2), yet the
    // rows above and below are seen to their ends.
    fov_cast_fn(seen, blocks, {4, 2}, 10, false);
    EXPECT_EQ(draw_field(map, seen), block({"#########",
                                            "#*******#",
                                            "#*****#.#",
                                            "#*******#",
                                            "#########"}));
    // The pillar's cell is seen only with walls lit, and it shades the cell behind it.
    seen.fill(0);
    fov_cast_fn(seen, blocks, {4, 2}, 10, true);
    EXPECT_EQ(seen.at(6, 2), 1);
    EXPECT_EQ(seen.at(0, 0), 1);
    // The outer wall at (8,2) lies behind the pillar in the same row, so lighting walls does not
    // bring it back.
    EXPECT_EQ(seen.at(8, 2), 0);
    // Radius 2: nothing farther than 2 cells.
    seen.fill(0);
    // The limit is round and includes its edge: (2,2) is exactly 2 cells away and is marked, but
    // (2,1) has a squared distance of 4 + 1 = 5, over 4, and is not.
    fov_cast_fn(seen, blocks, {4, 2}, 2, false);
    EXPECT_EQ(draw_field(map, seen), block({"#########",
                                            "#..***..#",
                                            "#.****#.#",
                                            "#..***..#",
                                            "#########"}));
}

TEST(FieldOfView, PillarCastsAShadowInOpenGround)
{
    std::vector<std::string> map(9, std::string(9, '.'));
    // The first index is the row, so the pillar stands at (5,4), directly to the right of the
    // viewer at (4,4).
    map[4][5] = '#';
    auto blocks = [&](pt_t p) { return map[size_t(p.y)][size_t(p.x)] == '#'; };
    grid_t seen;
    seen.reset(9, 9, 0);
    fov_cast_fn(seen, blocks, {4, 4}, 8, false);
    EXPECT_EQ(seen.at(6, 4), 0);
    EXPECT_EQ(seen.at(8, 4), 0);
    // The corner (8,0) lies on the diagonal, clear of the shadow; its squared distance of 32 is
    // well inside 8 * 8 = 64.
    EXPECT_EQ(seen.at(8, 0), 1);
    EXPECT_EQ(seen.at(0, 4), 1);
    EXPECT_EQ(seen.at(4, 4), 1);
}

TEST(FieldOfView, LightGridMarksOnlyLitCells)
{
    grid_t light;
    light.reset(7, 1, 8);
    light.at(1, 0) = 0;  // dark
    light.at(2, 0) = 1;  // dark wall: blocks beyond it
    light.at(5, 0) = 3;  // lit wall
    grid_t seen;
    seen.reset(7, 1, 0);
    // The light grid serves as both the wall map and the light map. The dark cell at x = 1 is left
    // out, and the dark wall at x = 2 ends the view before the lit cells at 3 and 4.
    fov_cast_grid(seen, light, {0, 0}, 100);
    EXPECT_EQ(map_rows(seen), "1......");
    light.at(2, 0) = 8;
    seen.fill(0);
    fov_cast_grid(seen, light, {0, 0}, 100);
    // With the wall gone, the dark cell at x = 1 still goes unmarked but does not stop the view.
    // The lit wall at x = 5 is marked and hides x = 6.
    EXPECT_EQ(map_rows(seen), "1.1111.");
    seen.fill(0);
    fov_cast_grid(seen, light, {0, 0}, 3);
    // Radius 3 includes x = 3 and leaves out x = 4, though both are lit.
    EXPECT_EQ(map_rows(seen), "1.11...");
}

TEST(Light, LevelsByRadiusAndDistances)
{
    grid_t opacity, lit, dist;
    opacity.reset(15, 15, 0);
    opacity.at(7, 9) = 1;
    lit.reset(15, 15, 0);
    dist.reset(15, 15, -1);
    // The three radii give levels 8, 4 and 2 from the inside out. Distance 3 misses radius 2 but
    // fits 4, so it gets 4; distance 6 falls on the last radius and gets 2.
    light_spread(lit, dist, opacity, {7, 7}, 2, 4, 6);
    EXPECT_EQ(lit.at(7, 7), 8);
    EXPECT_EQ(dist.at(7, 7), 0);
    EXPECT_EQ(lit.at(10, 7), 4);
    // The squared distance is scaled before the whole-number division: 900 / 49 gives 18. Dividing
    // first would give 0.
    EXPECT_EQ(dist.at(10, 7), 9 * 100 / 49);
    EXPECT_EQ(lit.at(13, 7), 2);
    EXPECT_EQ(lit.at(12, 11), 0);   // distance squared 41 is beyond 36
    EXPECT_EQ(dist.at(12, 11), -1); // left unchanged
    EXPECT_EQ(lit.at(7, 9), 9);     // a lit wall keeps its opacity bit
    EXPECT_EQ(lit.at(7, 10), 0);    // in the wall's shadow

    lit.fill(0);
    // A radius of 0 switches its level off even on the source cell, so the centre gets 4 here and
    // not 8. With all three at 0 nothing is lit.
    light_spread(lit, dist, opacity, {7, 7}, 0, 3, 0);
    EXPECT_EQ(lit.at(7, 7), 4);
    EXPECT_EQ(lit.at(10, 7), 4);
    EXPECT_EQ(lit.at(11, 7), 0);
    lit.fill(0);
    light_spread(lit, dist, opacity, {7, 7}, 0, 0, 0);
    EXPECT_EQ(lit.at(7, 7), 0);
}

TEST(Light, DistanceRatio)
{
    EXPECT_DOUBLE_EQ(fov_dist_ratio({0, 0}, {0, 0}, 4), 0.0);
    // The ratio is of squares: 2 * 2 / (4 * 4) = 0.25, not 0.5. At distance 8 it would be 4 and is
    // capped at 1.
    EXPECT_DOUBLE_EQ(fov_dist_ratio({0, 0}, {2, 0}, 4), 0.25);
    EXPECT_DOUBLE_EQ(fov_dist_ratio({0, 0}, {8, 0}, 4), 1.0);
    EXPECT_DOUBLE_EQ(fov_dist_ratio({1, 1}, {1, 1}, 0), 0.0);
    // Radius 0 must not lead to a division by zero: the centre gives 0 and any other cell tested
    // gives 1.
    EXPECT_DOUBLE_EQ(fov_dist_ratio({1, 1}, {2, 1}, 0), 1.0);
}

TEST(RandTable, SameInEveryRunAndGeneratorNotLeftSeeded)
{
    auto run = [](uint32_t prior_seed, int32_t cells[4], int& next_draw, int& expected_next) {
        // Without this reset the second run would keep the first run's table, and comparing the
        // two would prove nothing.
        rand_table_reset();
        crt_srand(prior_seed);
        rand_table_init();
        // The generator continues from the value drawn before the table was filled.
        int remembered = rnd_last;
        next_draw = crt_rand();
        crt_srand(uint32_t(remembered));
        expected_next = crt_rand();
        const pt_t pts[4] = {{0, 0}, {255, 0}, {17, 200}, {255, 255}};
        for (int i = 0; i < 4; ++i)
            cells[i] = rand_table_at(pts[i]);
    };
    int32_t a[4], b[4];
    int next_a, want_a, next_b, want_b;
    run(11, a, next_a, want_a);
    run(987654, b, next_b, want_b);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_EQ(next_a, want_a);
    EXPECT_EQ(next_b, want_b);
    // The table is the fixed seed's sequence after one discarded draw.
    crt_srand(1234567890);
    crt_rand();
    EXPECT_EQ(a[0], crt_rand());
    EXPECT_EQ(rand_table_at({256, 0}), 0);
    EXPECT_EQ(rand_table_at({-1, 3}), 0);
    // The plain lookup gives 0 outside the 256 by 256 table, while this one wraps. Negative
    // coordinates must wrap upwards, -1 to 255, which the C++ remainder alone does not do.
    EXPECT_EQ(rand_table_mod({256 + 17, 200}), a[2]);
    EXPECT_EQ(rand_table_mod({-1, -1}), a[3]);
    EXPECT_EQ(rand_table_mod({-256, 0}), a[0]);
    // A second call keeps the table.
    int before = rand_table_at({17, 200});
    rand_table_init();
    EXPECT_EQ(rand_table_at({17, 200}), before);
    // The checks above put the shared generator on fixed seeds, so this call must come after the
    // last of them.
    rnd_reseed();
}

}  // namespace
