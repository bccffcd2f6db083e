// World generation: sizes, one world per seed, the painting that leaves no cell unpainted, the
// placing rules (the 4-cell rule, spacing, the two capitals, farms and works beside their
// settlement, nothing on a road), the road trimming on drawn maps and the steps' texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>

#include "base/rnd.h"
#include "maps/grid_gen.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_gen.h"
#include "world/world_bind.h"
#include "wld_gen_test_util.h"

namespace wld_gen_test {

// Checks world generation in two ways. The WldGen tests run the whole generation for a seed and
// then look at the result in wld_map() and sites_all(), with the hash, area and gap helpers here.
// The WldGenRows tests draw a small working map in wld_gen_map() and run a single step on it, such
// as trimming roads, painting or placing one site. The steps share global state (the land and site
// grids, the regions, the next quadrant), so a test sets up what its step reads before calling it.
class WldGen : public WldGenTest {
protected:
    // A hash of the terrain, the sites and the roads.
    static uint64_t world_hash()
    {
        uint64_t h = 1469598103934665603ull;
        // Each value goes in by xor and a multiplication that wraps at 64 bits, so the order
        // counts as well as the values. Site ids stay out: a difference in them alone does not
        // change the hash.
        auto mix = [&h](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211ull; };
        const wmap_t& m = wld_map();
        mix(m.width());
        mix(m.height());
        for (int32_t y = 0; y < m.tiles.h; ++y)
            for (int32_t x = 0; x < m.tiles.w; ++x)
                mix(m.tiles.at(x, y));
        for (const wsite_t* s : sites_all()) {
            mix(s->type);
            mix(s->x);
            mix(s->y);
            mix(s->img_var);
        }
        for (pt_t p : m.road_ps) {
            mix(p.x);
            mix(p.y);
        }
        for (int32_t id : m.road_sites)
            mix(id);
        return h;
    }
    static rect_t area(const wsite_t& s)
    {
        const int32_t f = site_size_by_type(s.type);
        return {s.x, s.y, f, f};
    }
    // The gap between two squares in whole cells along the farther axis (0 when they touch).
    static int32_t gap(const rect_t& a, const rect_t& b)
    {
        // For example, a 2 x 2 square at (0, 0) and a single cell at (5, 1) give gx = 5 - 2 = 3
        // and gy = 1 - 2 = -1, so the gap is 3. Squares that touch only at a corner give 0, and
        // overlapping ones a negative number.
        const int32_t gx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
        const int32_t gy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
        return std::max(gx, gy);
    }

};

TEST_F(WldGen, SizesBySetting)
{
    const struct {
        int32_t tp;
        sz_t sz;
    } rows[] = {{-5, {160, 100}}, {0, {160, 100}}, {3, {160, 100}}, {4, {240, 150}}, {5, {320, 200}},
                {6, {480, 300}},  {7, {640, 400}}, {9, {640, 400}},  {100000, {640, 400}}};
    for (const auto& r : rows) {
        EXPECT_EQ(wld_gen_size(r.tp).w, r.sz.w) << r.tp;
        EXPECT_EQ(wld_gen_size(r.tp).h, r.sz.h) << r.tp;
        EXPECT_TRUE(wld_gen_size_ok(r.sz)) << r.tp;
    }
    // 160 x 101 has one row too many: width and height must match a generated size as a pair.
    for (sz_t bad : {sz_t{0, 0}, sz_t{-5, -5}, sz_t{100000, 100000}, sz_t{160, 101}, sz_t{128, 64}})
        EXPECT_FALSE(wld_gen_size_ok(bad)) << bad.w << "x" << bad.h;
}

TEST_F(WldGen, OneSeedOneWorld)
{
    gen(4242);
    const wmap_t& m = wld_map();
    EXPECT_EQ(m.width(), 160);
    EXPECT_EQ(m.height(), 100);
    EXPECT_EQ(m.params.seed, 4242);
    EXPECT_EQ(m.dirty, 1);
    EXPECT_FALSE(m.road_ps.empty());
    const uint64_t first = world_hash();
    // This run starts from whatever the first left in the global state, so an equal hash also
    // shows that none of it affects the next world.
    gen(4242);
    EXPECT_EQ(world_hash(), first);
    gen(4243);
    EXPECT_NE(world_hash(), first);
}
TEST_F(WldGen, NewGameWorldIsSetUpAndUnexplored)
{
    world_bind();
    wld_sz_tp = 4;
    // The old map has another size and every cell explored, so anything kept from it would show in
    // the sizes or the count below.
    wld_map().resize({160, 100}, 0);
    wld_map().explored.fill(1);
    ASSERT_TRUE(wld_new_generated(321));
    const wmap_t& m = wld_map();
    EXPECT_EQ(wld_cols, 240);
    EXPECT_EQ(wld_rows, 150);
    EXPECT_EQ(m.explored.w, 240);
    EXPECT_EQ(grid_count(m.explored, 0), 240 * 150);
    EXPECT_NE(wld_road_grid().at(m.road_ps.front()), 0) << "the road grid is built";
    const wsite_t* s = sites_all().front();
    EXPECT_EQ(wld_site_grid().at(s->x, s->y), s->id) << "the site grid is built";
}

TEST_F(WldGen, StepsShowTheirTextsInOrder)
{
    gen(5);
    std::vector<std::string> keys;
    for (const Str& k : wld_gen_steps_shown)
        keys.push_back(u8(k));
    EXPECT_EQ(keys, (std::vector<std::string>{"s_mk_wld_find", "s_mk_wld_find", "s_mk_wld_clr", "s_mk_wld_sea",
                                              "s_mk_wld_tdr", "s_mk_wld_grs", "s_mk_wld_fst", "s_mk_wld_snd",
                                              "s_mk_wld_mtn", "s_mk_wld_smalls", "s_mk_wld_noises", "s_mk_wld_land",
                                              "s_mk_wld_city_road", "s_mk_wld_vlg_dgn", "s_mk_wld_name",
                                              "s_mk_wld_hos_res", "s_mk_wld_frm_wrk"}));
}

// Properties of whole worlds over several seeds.
TEST_F(WldGen, PlacingRulesHoldOverSeeds)
{
    for (int32_t seed : {1, 2, 3, 99, 31337, 20260101}) {
        SCOPED_TRACE(seed);
        gen(seed);
        const wmap_t& m = wld_map();
        std::vector<const wsite_t*> placed, settlements;
        int32_t capitals = 0, last_town = 0;
        for (const wsite_t* s : sites_all()) {
            // Farms and works are left out because they stand close beside a settlement, inside
            // the 4 cells that other sites keep free.
            if (s->type != st_farm && s->type != st_works)
                placed.push_back(s);
            if (is_town_type(s->type))
                settlements.push_back(s);
            if (s->type == st_cpt)
                ++capitals;
            // The road check at the end takes ids to grow in placing order: sites above the last
            // city or capital came after the roads.
            if (s->type == st_cty || s->type == st_cpt)
                last_town = std::max(last_town, s->id);
        }
        // The smallest world has 160 * 100 = 16000 cells, so as soon as part of it is sea, land /
        // 8000 falls below 2.
        EXPECT_GE(capitals, 2) << "two capitals even where land / 8000 is below 2";
        for (int32_t y = 0; y < m.height(); ++y)
            for (int32_t x = 0; x < m.width(); ++x)
                ASSERT_NE(m.tiles.at(x, y), 0) << "unpainted cell " << x << "," << y;
        // The 4-cell rule against every earlier site; capitals 40 and dungeons 15 apart.
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const wsite_t &a = *placed[i], &b = *placed[j];
                const int32_t d = gap(area(a), area(b));
                EXPECT_GE(d, 4) << a.type << "@" << a.x << "," << a.y << " near " << b.type << "@" << b.x << "," << b.y;
                if (a.type == st_cpt && b.type == st_cpt)
                    EXPECT_GE(d, 40);
                if (a.type >= 40 && a.type <= 44 && b.type >= 40 && b.type <= 44)
                    EXPECT_GE(d, 15);
            }
        // Farms within their ring of a settlement, works within theirs; no two sites on one cell.
        std::map<std::pair<int32_t, int32_t>, int32_t> taken;
        // A cell starts at 0 in the map and is raised after the comparison, so a second site on it
        // finds 1 and fails. The ring check below does not cover this: an overlap gives a negative
        // gap, which would pass for a farm.
        for (const wsite_t* s : sites_all()) {
            const rect_t r = area(*s);
            for (int32_t y = r.y; y < r.y + r.h; ++y)
                for (int32_t x = r.x; x < r.x + r.w; ++x)
                    EXPECT_EQ(taken[std::make_pair(x, y)]++, 0) << "two sites on " << x << "," << y;
            if (s->type != st_farm && s->type != st_works)
                continue;
            bool beside = false;
            for (const wsite_t* t : settlements) {
                const int32_t f = site_size_by_type(t->type);
                const int32_t d = gap(area(*s), area(*t));
                // Beside a settlement of side 2 a farm may have a gap of 0 or 1 and a works 1 to
                // 3; with side 1 the farm has to touch and the works has to leave exactly one
                // cell. One such settlement is enough.
                beside = beside || (s->type == st_farm ? d < std::max(1, f) : d >= 1 && d < 2 * f);
            }
            EXPECT_TRUE(beside) << s->type << "@" << s->x << "," << s->y;
        }
        // Nothing placed after the roads stands on one.
        for (const wsite_t* s : sites_all()) {
            if (s->id <= last_town)
                continue;
            const rect_t r = area(*s);
            for (pt_t p : m.road_ps)
                EXPECT_FALSE(r.contains(p)) << s->type << "@" << s->x << "," << s->y << " on the road";
        }
    }
}

TEST_F(WldGen, LargestWorldHasItsSizeAndSites)
{
    gen(8, 100000);
    EXPECT_EQ(wld_map().width(), 640);
    EXPECT_EQ(wld_map().height(), 400);
    int32_t capitals = 0;
    for (const wsite_t* s : sites_all())
        capitals += s->type == st_cpt;
    EXPECT_GT(capitals, 2);
}

// The working map drawn as rows: '.' land (1), '~' sea (20), 'w' deep sea (21), '0' unpainted.
class WldGenRows : public WldGen {
protected:
    // The first row gives the width, so at least one row is needed and all must be equally long.
    // An f is terrain 7, and a character without a meaning here becomes land. The land grid starts
    // at 1 everywhere, water included, and the site grid at 0; road lists and regions are left for
    // the tests to set.
    static void work_rows(const std::vector<std::string>& rows)
    {
        wmap_t& m = wld_gen_map();
        const int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size());
        m.resize({w, h}, 0);
        wld_gen_land_grid().reset(w, h, 1);
        wld_gen_site_grid().reset(w, h, 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const char c = rows[size_t(y)][size_t(x)];
                m.tiles.at(x, y) = c == '~' ? 20 : c == 'w' ? 21 : c == '0' ? 0 : c == 'f' ? 7 : 1;
            }
    }
    // The reverse of work_rows(), except that a terrain without a letter becomes a question mark,
    // so it fails a comparison instead of passing for land.
    static std::vector<std::string> tile_rows()
    {
        const grid_t& g = wld_gen_map().tiles;
        std::vector<std::string> out;
        for (int32_t y = 0; y < g.h; ++y) {
            std::string r;
            for (int32_t x = 0; x < g.w; ++x) {
                const int32_t v = g.at(x, y);
                r.push_back(v == 20 ? '~' : v == 21 ? 'w' : v == 0 ? '0' : v == 7 ? 'f' : v == 1 ? '.' : '?');
            }
            out.push_back(r);
        }
        return out;
    }
};

TEST_F(WldGenRows, RoadTrimmingAcrossWater)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::vector<pt_t> road;
        std::vector<pt_t> kept;
        std::vector<std::string> after;
    } cases[] = {
        {"a north-south strip one wide takes the left cell's terrain",
         {"f~.", "f~.", "f~."}, {{0, 1}, {1, 1}, {2, 1}}, {{0, 1}, {1, 1}, {2, 1}}, {"f~.", "ff.", "f~."}},
        {"an east-west strip one wide takes the upper cell's terrain",
         {".f.", "~~~", "..."}, {{1, 0}, {1, 1}, {1, 2}}, {{1, 0}, {1, 1}, {1, 2}}, {".f.", "~f~", "..."}},
        {"wider water drops the cell",
         {"f~~.", "f~~.", "f~~."}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {3, 1}}, {"f~~.", "f~~.", "f~~."}},
        {"a water cell at the map's edge has no cell beyond it",
         {"~..", "...", "..."}, {{0, 0}, {1, 0}}, {{1, 0}}, {"~..", "...", "..."}},
        {"repeats are dropped, the first kept",
         {"...", "...", "..."}, {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}, {"...", "...", "..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        work_rows(c.rows);
        wmap_t& m = wld_gen_map();
        m.road_ps = c.road;
        // In the first case (1, 1) has land to its left and right, so it turns from 20 into 7, the
        // terrain of (0, 1). In the third, (1, 1) and (2, 1) each have water on one side, so both
        // leave the road and their terrain stays.
        wld_gen_trim_roads(m, wld_gen_land_grid());
        EXPECT_EQ(m.road_ps, c.kept);
        EXPECT_EQ(tile_rows(), c.after);
        for (pt_t p : c.kept)
            EXPECT_EQ(wld_gen_land_grid().at(p), 0) << "no site afterwards on the road at " << p.x << "," << p.y;
    }
}

TEST_F(WldGenRows, NoCityNoRoads)
{
    work_rows({"..........", "..........", ".........."});
    wld_gen_map().road_ps.clear();
    wld_gen_map().road_sites.clear();
    wld_gen_roads();
    EXPECT_TRUE(wld_gen_map().road_ps.empty());
    EXPECT_TRUE(wld_gen_map().road_sites.empty());
}

TEST_F(WldGenRows, PaintingLeavesNoCellUnpainted)
{
    // Pockets of every size, some walled off by water, and a share that rounds to no cell.
    work_rows({"~~~~~~~~~~~~", "~000~0~00000", "~000~~~0~~~0", "~~~~~0~0~0~0", "~0~~~~~000~0", "~~~~~~~~~~~~"});
    crt_srand(3);
    const int32_t painted = wld_gen_paint_groups(wld_gen_smalls(), 10, 1000000000);
    // The drawing has 9 + 5 + 4 + 5 = 23 cells marked 0 in its four middle rows, and the return
    // value has to count each once.
    EXPECT_EQ(painted, 23);
    EXPECT_EQ(grid_count(wld_gen_map().tiles, 0), 0);
    // Nothing left to paint: the groups end at once.
    EXPECT_EQ(wld_gen_paint_groups(wld_gen_biomes(), 10, 1000000000), 0);
}

TEST_F(WldGenRows, PlacementFailsWhenNothingFits)
{
    // A 12 x 12 island: a capital's square must lie inside the map shrunk by 4, so its cell has
    // x and y in 4..5, all in the first quarter; the second capital finds every cell within 4 of
    // the first.
    work_rows(std::vector<std::string>(12, std::string(12, '.')));
    wld_gen_regions().assign(4, {});
    // Quarters are numbered 0 upper left, 1 upper right, 2 lower left and 3 lower right, with 36
    // cells each in row order: (7, 2) goes to 0 * 2 + 1 = 1.
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x)
            wld_gen_regions()[size_t((y >= 6) * 2 + (x >= 6))].push_back({x, y});
    // Starting at 2, the search finds no fit in quarters 2 and 3, wraps to 0 and succeeds there,
    // which leaves 1 as the next start.
    wld_gen_quadrant = 2;
    const wsite_t* a = wld_gen_place_site(st_cpt, 40, 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 4);
    EXPECT_EQ(a->y, 4) << "only the first quarter holds fitting cells";
    EXPECT_EQ(wld_gen_quadrant, 1) << "the next placement starts in the next quarter";
    // With no fit in any quarter the search comes round to 1 again, and the failure adds no site
    // to the list.
    EXPECT_EQ(wld_gen_place_site(st_cpt, 40, 0, 0), nullptr);
    EXPECT_EQ(wld_gen_quadrant, 1) << "a placement without a fit ends where it began";
    EXPECT_EQ(sites_all().size(), 1u);
}

}  // namespace wld_gen_test
