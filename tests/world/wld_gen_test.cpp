// World generation: sizes, one world per seed, the painting that leaves no cell unpainted, the
// placing rules (the 4-cell rule, spacing, the two capitals, farms and works beside their
// settlement, nothing on a road), the road trimming on drawn maps and the steps' texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "base/rnd.h"
#include "units/save/adv_cfg.h"
#include "world/sites.h"
#include "world/wld_gen.h"
#include "wld_test_util.h"

namespace wld_gen_test {

class WldGen : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        adv2_mode = 1;
        wld_gen_pause_off = true;
        load_wld_gen_tables();
    }
    void TearDown() override
    {
        sites_clear();
        site_tables_reset();
        wld_sz_tp = sz_tp_;
        wld_gen_quadrant = quadrant_;
        wld_gen_pause_off = pause_off_;
        WldTest::TearDown();
    }
    // Generates into the world map from a seed, the quadrant put back to the program's start.
    static void gen(int32_t seed, int32_t sz_tp = 3)
    {
        wld_sz_tp = sz_tp;
        wld_gen_quadrant = 0;
        wld_generate(wld_map(), seed);
    }
    // A hash of the terrain, the sites and the roads.
    static uint64_t world_hash()
    {
        uint64_t h = 1469598103934665603ull;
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
        const int32_t gx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
        const int32_t gy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
        return std::max(gx, gy);
    }

private:
    int32_t sz_tp_ = wld_sz_tp, quadrant_ = wld_gen_quadrant;
    bool pause_off_ = wld_gen_pause_off;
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
    gen(4242);
    EXPECT_EQ(world_hash(), first);
    gen(4243);
    EXPECT_NE(world_hash(), first);
}
}  // namespace wld_gen_test
