// Tests of the dungeon layout generator: splits and leaf rooms, the role step on hand-made room
// lists, whole layers over seeds and sizes, odd configurations, and a picture of a layer on request.
#include "maps/dgn_gen.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "base/rnd.h"
#include "maps_test_util.h"

namespace {

// Counts records with at least one of the given bits, each once, so a mask of several bits works
// too.
int count_kind(const dgn_map_t& m, uint32_t bit)
{
    int n = 0;
    for (const dgn_room_t& r : m.rooms)
        n += (r.kind & bit) != 0;
    return n;
}

// A map of w x h cells holding the given records (as the role step sees them).
void set_rooms(dgn_map_t& m, const std::vector<rect_t>& rooms, int corridors)
{
    // The resize also empties the record list, and the tiles stay 2, which is not floor: the cases
    // below need just the records. The corridors come first, as in a made layer, so the first room
    // has the index corridors.
    m.resize({60, 60}, 2);
    for (int i = 0; i < corridors; ++i)
        m.rooms.push_back({dgn_corridor, {i, 0, 1, 1}, {}, 0});
    for (const rect_t& r : rooms)
        m.rooms.push_back({dgn_room, r, {}, 0});
}

// Null when no room starts exactly at p. It serves for stairs as well, since a stair is recorded
// as the corner of its room.
const dgn_room_t* room_at_corner(const dgn_map_t& m, pt_t p)
{
    for (const dgn_room_t& r : m.rooms)
        if ((r.kind & dgn_room) && r.area.x == p.x && r.area.y == p.y)
            return &r;
    return nullptr;
}

TEST(DgnGen, SplitsAndLeafRooms)
{
    rand_keep_t keep;
    std::set<int32_t> cuts32, rooms10, rooms10x30;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        crt_srand(seed);
        rect_t a{}, b{};
        // 1 means a cut across the width with a and b side by side, 2 a cut across the height, 0
        // no cut.
        const int32_t kind = dgn_split({0, 0, 32, 32}, a, b);
        ASSERT_NE(kind, 0);
        const int32_t d = kind == 1 ? a.w : a.h;
        cuts32.insert(d);
        EXPECT_EQ(kind == 1 ? b.x : b.y, d);
        EXPECT_EQ(kind == 1 ? a.w + b.w : a.h + b.h, 32);
        // 20 x 40 is always cut across the height, whatever is drawn.
        EXPECT_EQ(dgn_split({3, 4, 20, 40}, a, b), 2);
        EXPECT_EQ(a, (rect_t{3, 4, 20, a.h}));
        EXPECT_EQ(b, (rect_t{3, 4 + a.h, 20, 40 - a.h}));
        EXPECT_EQ(dgn_split({0, 0, 20, 20}, a, b), 0);
        EXPECT_EQ(dgn_split({0, 0, 30, 14}, a, b), 1);  // 30 * 100 / 14 = 214

        const rect_t r = dgn_leaf_room({5, 7, 10, 10});
        rooms10.insert(r.w * 100 + r.h);
        // A room stays at least one cell inside its leaf: the leaf from 5 to 15 allows 6 to 14,
        // and from 7 to 17 it allows 8 to 16.
        EXPECT_GE(r.x, 6);
        EXPECT_GE(r.y, 8);
        EXPECT_LE(r.x + r.w, 14);
        EXPECT_LE(r.y + r.h, 16);
        const rect_t t = dgn_leaf_room({0, 0, 10, 30});
        rooms10x30.insert(t.w * 100 + t.h);
    }
    std::set<int32_t> all_cuts;
    for (int32_t d = 10; d <= 22; ++d)
        all_cuts.insert(d);
    // Each of the 13 cuts from 10 to 22 must turn up over the seeds; with 22 the other part is 32
    // - 22 = 10, so neither part gets below 10.
    EXPECT_EQ(cuts32, all_cuts);
    EXPECT_EQ(rooms10, (std::set<int32_t>{808, 608}));
    EXPECT_EQ(rooms10x30, (std::set<int32_t>{808, 608, 810, 812}));
    // A leaf that no size fits has no room.
    EXPECT_EQ(dgn_leaf_room({0, 0, 9, 30}).w, 6);
    // 9 - 2 = 7 cells are left between the margins, enough for a side of 6; a leaf 7 wide leaves
    // 5, too few for it.
    EXPECT_EQ(dgn_leaf_room({0, 0, 7, 30}).w, 0);
    EXPECT_EQ(dgn_leaf_room({0, 0, 0, 0}).w, 0);
}

TEST(DgnGen, RoleEdgeCases)
{
    rand_keep_t keep;
    crt_srand(11);
    // List k holds the way down from layer k: layer 2 arrives by stairs[1] and writes stairs[2],
    // and list 0 is unused. The cases share this variable, so a case that depends on it sets it
    // first.
    dgn_stairs_t stairs;
    dgn_map_t m;
    {
        SCOPED_TRACE("layer 1 with a single room: the entrance, then nothing left");
        set_rooms(m, {{2, 2, 8, 8}}, 1);
        EXPECT_FALSE(dgn_give_roles(m, {2, 40, 40}, stairs, 1));
        // The corridor is record 0 and the room record 1. The entrance given before the failure
        // stays.
        EXPECT_EQ(m.rooms[1].kind, dgn_room | dgn_entry);
    }
    {
        SCOPED_TRACE("rooms without corridors fail before any role");
        set_rooms(m, {{2, 2, 8, 8}, {20, 2, 8, 8}}, 0);
        EXPECT_FALSE(dgn_give_roles(m, {2, 40, 40}, stairs, 1));
        EXPECT_EQ(count_kind(m, ~(dgn_room | dgn_corridor)), 0);
    }
    {
        SCOPED_TRACE("a single layer: entrance, no stairs, no final room, the larger second-kind room marked");
        stairs = {{}, {{99, 99}}};
        // Ten corridors put the rooms at records 10 to 13, with areas 100, 48, 144 and 80; record
        // 11 is the least and becomes the entrance.
        set_rooms(m, {{2, 2, 10, 10}, {20, 2, 6, 8}, {2, 20, 12, 12}, {20, 20, 8, 10}}, 10);
        EXPECT_TRUE(dgn_give_roles(m, {1, 40, 40}, stairs, 1));
        EXPECT_EQ(m.rooms[11].kind & dgn_entry, dgn_entry);  // 6 x 8, the least area
        EXPECT_EQ(count_kind(m, dgn_entry), 1);
        EXPECT_EQ(count_kind(m, dgn_down), 0);
        EXPECT_EQ(count_kind(m, dgn_exit), 0);
        // At least two second-kind rooms of the three left; the larger of them also 0x400.
        EXPECT_EQ(count_kind(m, dgn_monsters), 2);
        ASSERT_EQ(count_kind(m, dgn_boss), 1);
        // Looks for the marked room and compares its area with each second-kind room, itself
        // included, hence GE; equal areas pass.
        for (const dgn_room_t& r : m.rooms)
            if (r.kind & dgn_monsters)
                for (const dgn_room_t& o : m.rooms)
                    if ((o.kind & dgn_monsters) && (r.kind & dgn_boss))
                        EXPECT_GE(r.area.w * r.area.h, o.area.w * o.area.h);
        EXPECT_EQ(stairs[1].size(), 1u);  // a last layer leaves its stair list alone
        // Ten corridor cells: p = 1, q = 2, so each corridor kind takes 0 or 1 cell.
        EXPECT_LE(count_kind(m, dgn_chest), 1);
        EXPECT_LE(count_kind(m, dgn_trap), 1);
    }
    {
        SCOPED_TRACE("last layer with two rooms after the arrival: the smaller is final, the other 0x80 and 0x400");
        stairs = {{}, {{3, 3}}};
        // The stair at (3,3) is nearest to the corner (2,2), so that room is the arrival. Of the
        // two left, 6 x 8 = 48 against 144 decides which is final.
        set_rooms(m, {{2, 2, 8, 8}, {20, 2, 6, 8}, {2, 20, 12, 12}}, 3);
        EXPECT_TRUE(dgn_give_roles(m, {2, 40, 40}, stairs, 2));
        EXPECT_EQ(room_at_corner(m, {2, 2})->kind, dgn_room | dgn_up);
        EXPECT_EQ(room_at_corner(m, {20, 2})->kind, dgn_room | dgn_exit);
        EXPECT_EQ(room_at_corner(m, {2, 20})->kind, dgn_room | dgn_monsters | dgn_boss);
    }
    {
        SCOPED_TRACE("arrivals go to the room whose corner is nearest each stair, in the stairs' order");
        stairs = {{}, {{19, 19}, {19, 19}}, {}};
        set_rooms(m, {{2, 2, 8, 8}, {20, 20, 6, 8}, {30, 2, 8, 8}, {2, 30, 8, 8}, {40, 40, 8, 8}}, 3);
        EXPECT_TRUE(dgn_give_roles(m, {3, 60, 60}, stairs, 2));
        // (20,20) first; the next nearest corners are (30,2) and (2,30) at equal distance: RL's order decides.
        EXPECT_EQ(room_at_corner(m, {20, 20})->kind & dgn_up, dgn_up);
        // Both stairs name (19,19), but a room takes one arrival, so the second goes on to another
        // room. From there (30,2) and (2,30) are 11 and 17 cells off along the axes, (2,2) is 17
        // and 17, (40,40) 21 and 21.
        EXPECT_EQ(count_kind(m, dgn_up), 2);
        EXPECT_EQ(room_at_corner(m, {40, 40})->kind & dgn_up, 0u);
        EXPECT_EQ(room_at_corner(m, {2, 2})->kind & dgn_up, 0u);
        EXPECT_GE(stairs[2].size(), 1u);
        for (pt_t s : stairs[2])
            EXPECT_EQ(room_at_corner(m, s)->kind & dgn_down, dgn_down);
    }
    {
        SCOPED_TRACE("a layer above 1 without the previous stairs, or with more stairs than rooms, fails");
        // Here list 1 is empty, and layer 5 would need a list 4 that does not exist.
        stairs = {{}, {}};
        set_rooms(m, {{2, 2, 8, 8}, {20, 2, 8, 8}}, 2);
        EXPECT_FALSE(dgn_give_roles(m, {3, 40, 40}, stairs, 2));
        EXPECT_FALSE(dgn_give_roles(m, {3, 40, 40}, stairs, 5));
        stairs = {{}, {{0, 0}, {1, 1}, {2, 2}}};
        EXPECT_FALSE(dgn_give_roles(m, {3, 40, 40}, stairs, 2));
        // Two of the three stairs found a room before the step failed, and their marks are not
        // taken back.
        EXPECT_EQ(count_kind(m, dgn_up), 2);
        EXPECT_EQ(m.rooms.size(), 4u);
    }
    {
        SCOPED_TRACE("hundreds of rooms: the stair weights stay in range and one stair is drawn");
        std::vector<rect_t> many;
        // A grid of 20 x 20 rooms with corners 3 cells apart: they run from 0 to 57, so the last
        // room ends at 59 and fits the 60 x 60 map.
        for (int i = 0; i < 400; ++i)
            many.push_back({i % 20 * 3, i / 20 * 3, 2, 2});
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            crt_srand(seed);
            stairs.clear();
            set_rooms(m, many, 30);
            EXPECT_TRUE(dgn_give_roles(m, {2, 60, 60}, stairs, 1));
            ASSERT_EQ(stairs.size(), 2u);
            EXPECT_EQ(stairs[1].size(), 1u);
            EXPECT_EQ(count_kind(m, dgn_down), 1);
        }
    }
}

TEST(DgnGen, RandSize)
{
    rand_keep_t keep;
    std::set<int32_t> sides12, sides16;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        crt_srand(seed);
        int32_t w = 0, h = 0;
        // The range counts units of 4 cells: 8 to 12 gives sides from 32 to 48.
        dgn_rand_size(w, h, {8, 12});
        EXPECT_TRUE(w % 4 == 0 && h % 4 == 0);
        EXPECT_LE(w, 48);
        EXPECT_LE(h, 48);
        EXPECT_GE(h, 32);
        EXPECT_FALSE(w < 40 && h < 40) << w << "x" << h;
        sides12.insert(w);
        sides12.insert(h);
        dgn_rand_size(w, h, {8, 16});
        EXPECT_TRUE(w >= 32 && w <= 64 && h >= 32 && h <= 64) << w << "x" << h;
        EXPECT_FALSE(w < 40 && h < 40);
        sides16.insert(w);
        sides16.insert(h);
        // Ends given the wrong way round behave as the range itself.
        dgn_rand_size(w, h, {12, 8});
        EXPECT_TRUE(w >= 32 && w <= 48 && h >= 32 && h <= 48);
    }
    EXPECT_EQ(sides12, (std::set<int32_t>{32, 36, 40, 44, 48}));
    EXPECT_EQ(*sides16.rbegin(), 64);
    // Seed 7 draws 61 and 17422: w = 8 + 61 % 5 = 9, h = 9 - 4 + 17422 % 9 = 12.
    crt_srand(7);
    int32_t w = 0, h = 0;
    // The height is drawn from 4 under to 4 over the width, 5 to 13 units for a width of 9, and
    // still has to end inside the range, as the checks on 32 and 48 above demand.
    dgn_rand_size(w, h, {8, 12});
    EXPECT_EQ(w, 36);
    EXPECT_EQ(h, 48);
}

// Every structural promise of one generated layer.
void check_layer(const dgn_map_t& m, const std::vector<dgn_node_t>& nodes, const dgn_cfg_t& cfg, int& straight,
                 int& bent)
{
    ASSERT_EQ(m.width(), cfg.w);
    ASSERT_EQ(m.height(), cfg.h);
    size_t rec = 0;
    // Corridor records first, 1 x 1 on floor, in scan order.
    pt_t prev{-1, -1};
    for (; rec < m.rooms.size() && (m.rooms[rec].kind & dgn_corridor); ++rec) {
        const rect_t& a = m.rooms[rec].area;
        EXPECT_EQ(a.w, 1);
        EXPECT_EQ(a.h, 1);
        EXPECT_EQ(m.tiles.at(a.x, a.y), 1);
        // Strictly later in scan order than the one before, so a cell cannot be recorded twice
        // where corridors cross.
        EXPECT_TRUE(a.y > prev.y || (a.y == prev.y && a.x > prev.x));
        prev = {a.x, a.y};
    }
    // Then one room per leaf with a room, in node order, inside its leaf and off its edges.
    for (const dgn_node_t& n : nodes) {
        if (n.room.w == 0)
            continue;
        EXPECT_EQ(n.split, 0);
        EXPECT_GT(n.room.x, n.r.x);
        EXPECT_GT(n.room.y, n.r.y);
        EXPECT_LT(n.room.x + n.room.w, n.r.x + n.r.w);
        EXPECT_LT(n.room.y + n.room.h, n.r.y + n.r.h);
        ASSERT_LT(rec, m.rooms.size());
        EXPECT_TRUE(m.rooms[rec].kind & dgn_room);
        EXPECT_EQ(m.rooms[rec].area, n.room);
        ++rec;
    }
    EXPECT_EQ(rec, m.rooms.size());
    // Corridors: only split nodes have them; a straight one is one cell thick and ends on floor at
    // both ends along the cut; an L is a horizontal leg with the corner and a vertical leg beside it.
    auto floor = [&](int32_t x, int32_t y) { return m.tiles.contains({x, y}) && m.tiles.at(x, y) == 1; };
    for (const dgn_node_t& n : nodes) {
        if (n.split == 0) {
            EXPECT_TRUE(n.corrs.empty());
            continue;
        }
        for (const rect_t& c : n.corrs) {
            EXPECT_TRUE(c.w == 1 || c.h == 1);
            EXPECT_GE(c.x, n.r.x);
            EXPECT_LE(c.x + c.w, n.r.x + n.r.w);
        }
        straight += n.corrs.size() == 1;
        bent += n.corrs.size() == 2;
        if (n.corrs.size() == 1) {
            const rect_t c = n.corrs[0];
            if (n.split == 1) {
                EXPECT_EQ(c.h, 1);
                // The corridor covers just the gap between the two sides: the cells right before
                // its start and right after its end are floor already.
                EXPECT_TRUE(floor(c.x - 1, c.y) && floor(c.x + c.w, c.y));
            } else {
                EXPECT_EQ(c.w, 1);
                EXPECT_TRUE(floor(c.x, c.y - 1) && floor(c.x, c.y + c.h));
            }
        } else if (n.corrs.size() == 2) {
            const rect_t h = n.corrs[0], v = n.corrs[1];
            EXPECT_EQ(h.h, 1);
            EXPECT_EQ(v.w, 1);
            // The corner belongs to the horizontal leg: with h starting at (5,10) and 4 cells
            // long, the vertical leg stands in column 5 or 8 and either starts at row 11 or has
            // row 9 as its last.
            EXPECT_TRUE(v.x == h.x || v.x == h.x + h.w - 1);
            EXPECT_TRUE(v.y == h.y + 1 || v.y + v.h == h.y);
        } else {
            // Reached with no corridor or with more than two; the check accepts zero and fails on
            // three or more.
            EXPECT_TRUE(n.corrs.empty());
        }
    }
    // Floor is exactly what the records cover, and the index grid points at a record holding the cell.
    for (int32_t y = 0; y < m.height(); ++y)
        for (int32_t x = 0; x < m.width(); ++x) {
            const int32_t i = m.room_idx.at(x, y);
            if (m.tiles.at(x, y) == 2) {
                EXPECT_EQ(i, -1);
                continue;
            }
            ASSERT_EQ(m.tiles.at(x, y), 1);
            ASSERT_GE(i, 0) << x << "," << y;
            EXPECT_TRUE(m.rooms[size_t(i)].area.contains({x, y}));
        }
}

TEST(DgnGen, LayersOverSeedsAndSizes)
{
    rand_keep_t keep;
    int made = 0, runs = 0, straight = 0, bent = 0;
    for (dgn_range_t range : {dgn_range_t{8, 16}, dgn_range_t{8, 12}})
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            auto run = [&](dgn_stairs_t& stairs, std::vector<dgn_map_t>& maps, std::vector<bool>& oks) {
                crt_srand(seed);
                dgn_cfg_t cfg{3, 0, 0};
                dgn_rand_size(cfg.w, cfg.h, range);
                for (int32_t layer = 1; layer <= 3; ++layer) {
                    SCOPED_TRACE("seed " + std::to_string(seed) + " layer " + std::to_string(layer) + " " +
                                 std::to_string(cfg.w) + "x" + std::to_string(cfg.h));
                    // Read before the level is made, and with a size check, because the list may
                    // not be there yet, as for layer 1, where stairs is still empty.
                    const size_t prev_stairs = stairs.size() > size_t(layer - 1) ? stairs[size_t(layer - 1)].size() : 0;
                    std::vector<dgn_node_t> nodes;
                    dgn_map_t& m = maps[size_t(layer - 1)];
                    const bool ok = dgn_make_level(m, cfg, stairs, layer, &nodes);
                    oks.push_back(ok);
                    // The shape is checked even when the roles failed, since rooms and corridors
                    // are laid before them.
                    check_layer(m, nodes, cfg, straight, bent);
                    if (!ok)
                        continue;
                    if (layer == 1)
                        EXPECT_EQ(count_kind(m, dgn_entry), 1);
                    else
                        EXPECT_EQ(size_t(count_kind(m, dgn_up)), prev_stairs);
                    if (layer < 3) {
                        EXPECT_EQ(size_t(count_kind(m, dgn_down)), stairs[size_t(layer)].size());
                        EXPECT_GE(stairs[size_t(layer)].size(), 1u);
                    } else {
                        EXPECT_EQ(count_kind(m, dgn_down), 0);
                        EXPECT_EQ(count_kind(m, dgn_exit), 1);
                        EXPECT_EQ(count_kind(m, dgn_boss), 1);
                    }
                    EXPECT_GE(count_kind(m, dgn_monsters), 1);
                    for (const dgn_room_t& r : m.rooms)
                        EXPECT_EQ(bool(r.kind & dgn_room), !(r.kind & dgn_corridor));
                }
            };
            dgn_stairs_t s1, s2;
            std::vector<dgn_map_t> m1(3), m2(3);
            std::vector<bool> ok1, ok2;
            // The two runs have their own stairs, maps and results, and run seeds the generator
            // again at its start, so equal output shows that a layer follows from its seed.
            run(s1, m1, ok1);
            run(s2, m2, ok2);
            EXPECT_EQ(ok1, ok2);
            EXPECT_EQ(s1, s2);
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(m1[i].tiles.rows, m2[i].tiles.rows);
                ASSERT_EQ(m1[i].rooms.size(), m2[i].rooms.size());
                for (size_t k = 0; k < m1[i].rooms.size(); ++k)
                    EXPECT_EQ(m1[i].rooms[k].kind, m2[i].rooms[k].kind);
            }
            for (bool ok : ok1)
                made += ok;
            // One run alone gives 2 ranges * 12 seeds * 3 layers = 72; straight and bent count
            // both runs, which leaves their ratio as it is.
            runs += int(ok1.size());
        }
    // Layers this size hold enough rooms for every role.
    EXPECT_EQ(made, runs);
    // Straight corridors come first; bent ones only where rooms share no row or column.
    EXPECT_GT(straight, 2 * bent);
    EXPECT_GT(bent, 0);
}

TEST(DgnGen, OddConfigurations)
{
    rand_keep_t keep;
    crt_srand(3);
    dgn_stairs_t stairs;
    dgn_map_t m;
    // One side of 0 is enough to fail, as is layer number 0; with both sides 0 the map is left
    // empty.
    EXPECT_FALSE(dgn_make_level(m, {1, 0, 0}, stairs, 1));
    EXPECT_EQ(m.width(), 0);
    EXPECT_TRUE(m.rooms.empty());
    EXPECT_FALSE(dgn_make_level(m, {0, 0, 50}, stairs, 1));
    EXPECT_FALSE(dgn_make_level(m, {0, 50, 0}, stairs, 1));
    EXPECT_FALSE(dgn_make_level(m, {1, 40, 40}, stairs, 0));
    // A huge configured side is clamped; the layer is made at the cap.
    std::vector<dgn_node_t> nodes;
    EXPECT_TRUE(dgn_make_level(m, {2, 5000, 5000}, stairs, 1, &nodes));
    EXPECT_EQ(m.width(), dgn_side_max);
    EXPECT_EQ(m.height(), dgn_side_max);
    EXPECT_GT(count_kind(m, dgn_room), 1000);
    EXPECT_EQ(count_kind(m, dgn_down), 1);
    // A configuration of no layers treats the layer as the last one.
    dgn_make_level(m, {0, 48, 48}, stairs, 1);
    EXPECT_EQ(count_kind(m, dgn_entry), 1);
    EXPECT_EQ(count_kind(m, dgn_down), 0);
}

// Colour of a cell by its record's role bits.
uint32_t role_colour(const dgn_map_t& m, int32_t x, int32_t y)
{
    const dgn_room_t* r = m.room_at({x, y});
    if (!r)
        return 0xFF202020u;
    const uint32_t k = r->kind;
    if (k & dgn_corridor)
        return k & dgn_chest ? 0xFF40A0A0u : k & dgn_trap ? 0xFF8050A0u : 0xFF808080u;
    if (k & dgn_entry)
        return 0xFF40C040u;
    if (k & dgn_up)
        return 0xFFE0D040u;
    if (k & dgn_down)
        return 0xFF4060E0u;
    if (k & dgn_exit)
        return 0xFFE04040u;
    // The order of these tests matters, as the first hit wins: a boss room carries the monsters
    // bit as well and would be drawn as an ordinary monster room if that were tested first.
    if (k & dgn_boss)
        return 0xFFE040E0u;
    if (k & dgn_monsters)
        return 0xFFE09040u;
    return 0xFFC8C0B0u;
}

TEST(DgnGen, PictureOfThreeLayers)
{
    // Written only when a folder for frames is given.
    const char* dir = std::getenv("OMBRATH_FRAME_DIR");
    if (!dir)
        GTEST_SKIP() << "OMBRATH_FRAME_DIR not set";
    rand_keep_t keep;
    // A fixed seed gives the same picture on each run; stairs is shared by the layers because
    // layer 2 arrives where layer 1 went down.
    crt_srand(2026);
    const dgn_cfg_t cfg{3, 64, 64};
    dgn_stairs_t stairs;
    const int cell = 6, gap = 12;
    // The size is 3 * 64 * 6 + 4 * 12 = 1200 by 64 * 6 + 2 * 12 = 408 pixels, which leaves a gap
    // around each layer; the layers start at x = 12, 408 and 804.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3 * 64 * cell + 4 * gap, 64 * cell + 2 * gap, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xFF101010u);
    for (int32_t layer = 1; layer <= 3; ++layer) {
        dgn_map_t m;
        dgn_make_level(m, cfg, stairs, layer);
        const int ox = gap + (layer - 1) * (64 * cell + gap);
        for (int32_t y = 0; y < m.height(); ++y)
            for (int32_t x = 0; x < m.width(); ++x) {
                // One pixel less than the cell leaves the background showing as grid lines.
                SDL_Rect r{ox + x * cell, gap + y * cell, cell - 1, cell - 1};
                SDL_FillRect(s, &r, role_colour(m, x, y));
            }
    }
    const std::filesystem::path p = std::filesystem::path(dir) / "dgn_layers.png";
    std::filesystem::create_directories(p.parent_path());
    // EXPECT and not ASSERT, so that the surface is still freed when saving fails; IMG_SavePNG
    // gives 0 on success.
    EXPECT_EQ(IMG_SavePNG(s, p.c_str()), 0);
    SDL_FreeSurface(s);
}

}  // namespace
