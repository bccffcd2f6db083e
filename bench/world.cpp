// The world map and clock: the fixed world loaded and set up, the set-up of a largest generated
// world with roads and sites, a travel estimate across the fixed world, a year of clock steps,
// the three site files of 300 sites written and read, and a month's regeneration of 300 sites;
// world generation at 160 x 100 and 640 x 400;
// an hour of 500 world parties on 640 x 400, their files written and read, and a painter frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/game_mode.h"
#include "base/path.h"
#include "bench_dir.h"
#include "rules/session.h"
#include "world/site_files.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_gen.h"
#include "units/save/u_adv_cfg.h"
#include "world/wld_opts.h"
#include "world/wmap.h"
#include "maps/map_vp.h"
#include "scenes/wld_draw.h"
#include "world/adv_state.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"

namespace {

// A generated world of w x h: terrain bands by a private generator, n_sites towns and dungeons,
// and straight roads joining neighbouring sites.
void make_gen_world(int32_t w, int32_t h, int32_t n_sites, std::vector<wld_site_ref_t>& sites)
{
    world_kind = wk_generated;
    auto& t = wld_terrs();
    t.assign(wld_terr_count, wld_terr_t());
    for (int32_t i = 0; i < wld_terr_count; ++i) {
        t[size_t(i)].c = int32_t(0xFF000000u | uint32_t(i * 11));
        // The first three terrains cost 6, the rest cycle through 2, 3 and 4: terrain 3 gets 2,
        // terrain 4 gets 3, terrain 5 gets 4.
        t[size_t(i)].mov = i < 3 ? 6 : 2 + i % 3;
    }
    wmap_t& m = wld_map();
    m.resize({w, h}, 0);
    // A fixed seed gives the same world on every call, so timings can be compared between runs.
    // The low 8 bits are dropped because in a generator that wraps at a power of two they repeat
    // after very few steps.
    uint32_t st = 12345;
    auto next = [&st] {
        st = st * 1664525u + 1013904223u;
        return st >> 8;
    };
    // One draw per cell, and the sites below go on with the same sequence, so another map size
    // also moves every site.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            m.tiles.at(x, y) = int32_t(next() % wld_terr_count);
    sites.clear();
    m.road_ps.clear();
    m.road_sites.clear();
    for (int32_t i = 0; i < n_sites; ++i) {
        // Braces evaluate left to right, so x is drawn before y. The modulus keeps sites off the
        // last three columns and rows (x is 0 to 636 for a width of 640); w and h must be greater
        // than 3.
        const pt_t c{int32_t(next() % uint32_t(w - 3)), int32_t(next() % uint32_t(h - 3))};
        sites.push_back({i + 1, 1 + i % 20, c, {}});
        if (i == 0)
            continue;
        // An L-shaped road from the previous site.
        const pt_t a = sites[size_t(i - 1)].cell;
        // The horizontal leg runs along the previous site's row, the vertical one down the new
        // site's column, both in rising order whichever way the road goes. From (10, 5) to (7, 8)
        // this adds x 7 to 10 on row 5, then y 5 to 8 in column 7: 8 entries, with the corner (7,
        // 5) in twice.
        for (int32_t x = std::min(a.x, c.x); x <= std::max(a.x, c.x); ++x)
            m.road_ps.push_back({x, a.y});
        for (int32_t y = std::min(a.y, c.y); y <= std::max(a.y, c.y); ++y)
            m.road_ps.push_back({c.x, y});
        // Road ends are stored flat, two ids per road. Ids are one more than the index, so i is
        // the previous site and i + 1 this one.
        m.road_sites.push_back(i);
        m.road_sites.push_back(i + 1);
    }
}

void BM_FixedWorldLoadAndSetup(benchmark::State& state)
{
    bench_dir_t dir({"wlds"});
    world_kind = wk_fixed;
    Str folder = exe_dir();
    folder += u"wlds/";
    for (auto _ : state) {
        if (!load_fixed_world_from(folder))
            state.SkipWithError("the bundled fixed world is missing");
        wld_build_zone_grids();
        benchmark::DoNotOptimize(wld_wild_grid().at(64, 32));
    }
    state.SetItemsProcessed(state.iterations() * wld_fixed_w * wld_fixed_h);
    // The map is a global that outlives this function; it is emptied so that the next benchmark
    // does not start with this world in memory.
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
}
BENCHMARK(BM_FixedWorldLoadAndSetup)->Unit(benchmark::kMillisecond);

void BM_GeneratedWorldSetup640x400(benchmark::State& state)
{
    std::vector<wld_site_ref_t> sites;
    make_gen_world(640, 400, 300, sites);
    // The hook holds a reference to the local vector, so it must be replaced before this function
    // returns. It hands the list out by value, so each call makes a copy.
    wld_map_hooks().sites = [&sites] { return sites; };
    wld_map_hooks().site_size = [](int32_t type) { return 1 + type % 3; };
    for (auto _ : state) {
        wld_map_setup();
        benchmark::DoNotOptimize(wld_overview_px().data());
    }
    state.counters["road_cells"] = double(wld_map().road_ps.size());
    state.SetItemsProcessed(state.iterations() * 640 * 400);
    wld_map_hooks() = wld_map_hooks_t();
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
    world_kind = wk_fixed;
}
BENCHMARK(BM_GeneratedWorldSetup640x400)->Unit(benchmark::kMillisecond);

// World generation without pauses at the smallest and the largest size, seeds 1, 2, 3 in turn.
void BM_WorldGenerate(benchmark::State& state)
{
    world_kind = wk_generated;
    wld_gen_pause_off = true;
    load_wld_gen_tables();
    wld_sz_tp = int32_t(state.range(0));
    int32_t seed = 0;
    for (auto _ : state) {
        wld_gen_quadrant = 0;
        // The seeds go 1, 2, 3, 1 and so on, so the mean time weighs the three worlds equally only
        // when the iteration count is a multiple of 3.
        wld_generate(wld_map(), 1 + seed++ % 3);
        benchmark::DoNotOptimize(wld_map().tiles.at(0, 0));
    }
    // Both counters describe the last world generated, not an average over the seeds.
    state.counters["sites"] = double(sites_all().size());
    state.counters["road_cells"] = double(wld_map().road_ps.size());
    sites_clear();
    wld_map().resize({0, 0}, 0);
    world_kind = wk_fixed;
}
BENCHMARK(BM_WorldGenerate)->Arg(3)->Arg(7)->ArgName("sz_tp")->Unit(benchmark::kMillisecond);

void BM_TravelEstimateAcrossTheFixedWorld(benchmark::State& state)
{
    bench_dir_t dir({"wlds"});
    world_kind = wk_fixed;
    if (!load_fixed_world())
        state.SkipWithError("the bundled fixed world is missing");
    // From the west coast to the east: the farthest pair of land cells on one row.
    pt_t from{-1, -1}, to{-1, -1};
    // The scan stops at the first row from 20 to 49 whose outermost cells with pass value 2 are
    // more than 80 columns apart; water or other gaps between them do not matter. A row with first
    // 12 and last 100 qualifies, as 88 > 80.
    for (int32_t y = 20; y < 50 && from.x < 0; ++y) {
        int32_t first = -1, last = -1;
        for (int32_t x = 0; x < wld_fixed_w; ++x)
            if (wld_map().pass_at(x, y) == 2) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first >= 0 && last - first > 80) {
            from = {first, y};
            to = {last, y};
        }
    }
    // The start cell is captured by value, so the hook has to be set after the search has found
    // it.
    clk_hooks().pty_cell = [from] { return from; };
    // The travel limit is a global setting: it is kept here and put back after the loop.
    const int32_t limit = wld_tvl_lmt;
    wld_tvl_lmt = 100;
    Str out;
    for (auto _ : state) {
        travel_time_estimate(to, out);
        benchmark::DoNotOptimize(out.c_str());
    }
    state.counters["expanded"] = double(wld_map().srch.expanded());
    state.counters["distance"] = double(to.x - from.x);
    wld_tvl_lmt = limit;
    clk_hooks().pty_cell = nullptr;
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
}
BENCHMARK(BM_TravelEstimateAcrossTheFixedWorld)->Unit(benchmark::kMicrosecond);

void BM_ClockYearOfHours(benchmark::State& state)
{
    // A year in the generated world's whole-hour steps, with no timed work behind the hooks.
    world_kind = wk_generated;
    for (auto _ : state) {
        // Every iteration goes back to day 1 at 08:00 (28800 seconds), so each one steps through
        // the same 360 x 24 = 8640 hours and crosses the same day and month ends.
        game_day = 1;
        game_secs = 28800;
        for (int i = 0; i < 360 * 24; ++i)
            advance_game_time(3600);
        benchmark::DoNotOptimize(game_day);
    }
    state.SetItemsProcessed(state.iterations() * 360 * 24);
    world_kind = wk_fixed;
}
BENCHMARK(BM_ClockYearOfHours)->Unit(benchmark::kMillisecond);

// Three hundred sites of every kind on a generated world, towns with their numbers and a month
// of contents.
void make_300_sites()
{
    world_kind = wk_generated;
    sites_clear();
    const int32_t types[] = {1, 1, 2, 3, 4, 5, 8, 14, 22, 41};
    // The sites fill 5 rows of 60 cells, and every field follows from the index so that the values
    // vary but repeat on each call. Site 137 stands at (17, 2) with type 14 and a name, as its
    // index is odd; its relation is 137 % 41 - 20 = -6, within the range -20 to 20.
    for (int32_t i = 0; i < 300; ++i) {
        wsite_t* s = site_create({i % 60, i / 60}, types[i % 10], i % 3, i % 2 ? Str(u"Ashford") : Str());
        s->flags = uint32_t(i % 7), s->last_visit = 31, s->relation = i % 41 - 20, s->lyr_max = i % 4;
        s->pop = 500 + i * 37, s->prs = i % 101, s->gold = i * 1000;
        s->npcs = {i, i + 1}, s->jobs = {i}, s->pcs = {i % 5};
        s->buys[3] = {0, 2, 5, 1};
    }
}

void BM_SiteFiles300(benchmark::State& state)
{
    bench_dir_t dir({});
    make_300_sites();
    game_day = 40;
    save_ver = save_ver_current;
    const Str l = str_cat_wcs(exe_dir(), u"s.txt"), i = str_cat_wcs(exe_dir(), u"si.txt"),
              d = str_cat_wcs(exe_dir(), u"sd.txt");
    // All three files are written before any is read. From the second pass on, the sites written
    // are those the pass before has read back.
    for (auto _ : state) {
        write_sites_section(l);
        write_sites_info(i);
        write_sites_data(d);
        read_sites_section(l);
        read_sites_info(i);
        read_sites_data(d);
        benchmark::DoNotOptimize(sites_all().size());
    }
    state.SetItemsProcessed(state.iterations() * 300);
    sites_clear();
    world_kind = wk_fixed;
}
BENCHMARK(BM_SiteFiles300)->Unit(benchmark::kMillisecond);

void BM_SitesMonthRegen300(benchmark::State& state)
{
    make_300_sites();
    game_day = 60;
    for (auto _ : state) {
        // The sites are not rebuilt between passes, so each month starts from the numbers the one
        // before has left.
        sites_month_regen(true);
        benchmark::DoNotOptimize(sites_all().front()->pop);
    }
    state.SetItemsProcessed(state.iterations() * 300);
    sites_clear();
    world_kind = wk_fixed;
}
BENCHMARK(BM_SitesMonthRegen300)->Unit(benchmark::kMicrosecond);

// 500 parties of every kind spread over a 640 x 400 world, the player in its middle; about a tenth
// lie within 32 cells and step every hour, the always-active ones too.
void make_500_parties()
{
    wld_ptys_clear();
    wld_ptys_reset();
    plyr_wld_pty().pt = {320, 200};
    uint32_t st = 777;
    auto next = [&st] {
        st = st * 1664525u + 1013904223u;
        return st >> 8;
    };
    for (int32_t i = 0; i < 500; ++i) {
        // Every tenth party, 50 in all, starts within 20 cells of the player on each axis: x 300
        // to 339, y 180 to 219. Either branch takes two draws, so the choice does not shift the
        // sequence for later parties.
        const bool near = i % 10 == 0;
        const pt_t c = near ? pt_t{int32_t(300 + next() % 40), int32_t(180 + next() % 40)}
                            : pt_t{int32_t(next() % 640), int32_t(next() % 400)};
        // Every 25th party is active, 20 in all. Ten of them are also near ones (i a multiple of
        // 50), so 50 + 20 - 10 = 60 parties are near, active or both.
        wld_pty_new(c, 1 + i % 4, i % 25 == 0 ? wpf_active : wpf_tether, 25, 3004, 2);
    }
}

void BM_WorldPartiesHour500(benchmark::State& state)
{
    std::vector<wld_site_ref_t> sites;
    make_gen_world(640, 400, 300, sites);
    wld_map_setup();
    make_500_parties();
    for (auto _ : state) {
        wld_ptys_hourly();
        wld_ptys_update();
        benchmark::DoNotOptimize(wld_ptys().size());
    }
    state.SetItemsProcessed(state.iterations() * 500);
    wld_ptys_clear();
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
    world_kind = wk_fixed;
}
BENCHMARK(BM_WorldPartiesHour500)->Unit(benchmark::kMicrosecond);

void BM_WorldPartiesFiles500(benchmark::State& state)
{
    bench_dir_t dir({});
    std::vector<wld_site_ref_t> sites;
    make_gen_world(640, 400, 10, sites);
    make_500_parties();
    save_ver = save_ver_current;
    for (auto _ : state) {
        // 0x1E sets bits 1 to 4, one for each value that 1 + i % 4 gives the parties. It is set
        // again before each save so that every pass starts with all four marked.
        wld_pty_dirty_types = 0x1E;
        wld_ptys_save(exe_dir());
        wld_ptys_load(exe_dir());
        benchmark::DoNotOptimize(wld_ptys().size());
    }
    state.SetItemsProcessed(state.iterations() * 500);
    wld_ptys_clear();
    wld_map().resize({0, 0}, 0);
    world_kind = wk_fixed;
}
BENCHMARK(BM_WorldPartiesFiles500)->Unit(benchmark::kMillisecond);

// A layer that only counts: the painter's own cost, without the renderer's.
class count_layer_t final : public wld_layer_t {
public:
    // Calls are summed over all frames and never reset; the total gives the loop a result to keep.
    int64_t n = 0;
    int32_t terr_count(int32_t) override { return 8; }
    int32_t road_count() override { return 16; }
    int32_t site_count(int32_t) override { return 2; }
    void terrain(int32_t, int32_t, const rect_t&, bool) override { ++n; }
    void road(int32_t, const rect_t&) override { ++n; }
    void site(const wsite_t&, int32_t, const rect_t&) override { ++n; }
    void site_status(const wsite_t&, const rect_t&) override { ++n; }
    void site_name(const wsite_t&, const rect_t&, int32_t) override { ++n; }
    void site_marker(const wsite_t&, const rect_t&) override { ++n; }
    void fill(const rect_t&, uint32_t) override { ++n; }
};

void BM_WorldPainterFrame96(benchmark::State& state)
{
    std::vector<wld_site_ref_t> sites;
    make_gen_world(640, 400, 300, sites);
    wld_map_setup();
    make_300_sites();
    wld_map().explore({320, 200}, 60);
    plyr_wld_pty().pt = {320, 200};
    const uint32_t opts = wld_disp_opts;
    wld_disp_opts |= wdo_sites | wdo_site_names | wdo_soft_fov;
    map_vp_t vp;
    vp.setup(96, {640, 400}, {0, 0, 1920, 1080});
    // The scroll is in pixels: 320 * 96 - 960 = 29760 across and 200 * 96 - 540 = 18660 down bring
    // the corner of the player's cell to the middle of the 1920 x 1080 view.
    vp.scroll_x_to(320 * 96 - 960);
    vp.scroll_y_to(200 * 96 - 540);
    count_layer_t out;
    // One painter serves all frames, so its cell list lives on from frame to frame and can be
    // counted after the loop.
    wld_painter_t p;
    for (auto _ : state) {
        p.paint(vp, out, {960, 540});
        benchmark::DoNotOptimize(out.n);
    }
    state.counters["cells"] = double(p.cells.size());
    wld_disp_opts = opts;
    sites_clear();
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
    world_kind = wk_fixed;
}
BENCHMARK(BM_WorldPainterFrame96)->Unit(benchmark::kMicrosecond);

}  // namespace
