// Map searches and views on seeded maps: about a quarter walls, a long wall forcing a detour, and a
// route from corner to corner that is checked to exist.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "maps/astar.h"
#include "maps/fov.h"
#include "maps/pass_node.h"
#include "rules/hr.h"

namespace {

// Bench map: walls (true) of a side, seeded by a private generator.
struct bench_map_t {
    int side = 0;
    std::vector<bool> wall;
    // Cells are stored row by row, so at side 64 the cell (3, 2) is element 2 * 64 + 3 = 131.
    // There is no bounds check; x and y must both lie in 0..side-1.
    bool at(int x, int y) const { return wall[size_t(y) * size_t(side) + size_t(x)]; }
};

// A* searcher of a map: plain cells cost 10, walls block.
void load_astar(astar_t& s, const bench_map_t& m)
{
    s.resize(m.side, m.side);
    for (int y = 0; y < m.side; ++y)
        for (int x = 0; x < m.side; ++x)
            s.set_cost(x, y, m.at(x, y) ? 255 : 10);
}

// Tries seed, seed + 1 and so on until the A* search finds a way between the two corners, so equal
// arguments give the same map in every benchmark. The side must be at least 1, since the corner
// cells are written without a check.
bench_map_t make_map(int side, uint32_t seed)
{
    for (;; ++seed) {
        bench_map_t m;
        m.side = side;
        m.wall.assign(size_t(side) * size_t(side), false);
        uint32_t st = seed;
        for (size_t i = 0; i < m.wall.size(); ++i) {
            // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The top byte
            // is used because the low bits of such a generator repeat after short periods; 64 of
            // its 256 values divide by 4, hence a quarter walls.
            st = st * 1664525u + 1013904223u;
            m.wall[i] = (st >> 24) % 4 == 0;
        }
        // A long wall down the middle, open only near the bottom.
        for (int y = 0; y < side - 3; ++y)
            m.wall[size_t(y) * size_t(side) + size_t(side / 2)] = true;
        // Must follow the random fill, which may have walled either end of the route. The long
        // wall stops three rows short: at side 64 it covers rows 0 to 60 of column 32, and rows 61
        // to 63 keep their random cells, so a gap is likely but not certain and the search below
        // decides.
        m.wall[0] = m.wall.back() = false;
        astar_t s;
        load_astar(s, m);
        std::vector<pt_t> route;
        if (astar_find_path(s, {0, 0}, {side - 1, side - 1}, route))
            return m;
    }
}

void load_nodes(pf_grid_t& g, const bench_map_t& m)
{
    pf_node_grid_build(g, m.side, m.side);
    for (int y = 0; y < m.side; ++y)
        for (int x = 0; x < m.side; ++x)
            g.at(x, y).cls = m.at(x, y) ? 6 : 2;
    // Linking comes last, once each cell has its class.
    pass_nodes_link(g);
}

void BM_astar_corner_to_corner(benchmark::State& state)
{
    const int side = int(state.range(0));
    bench_map_t m = make_map(side, 7);
    astar_t s;
    load_astar(s, m);
    for (auto _ : state) {
        // Built inside the loop, so growing the route from empty is part of the measured time,
        // while filling the searcher is not.
        std::vector<pt_t> route;
        if (!astar_find_path(s, {0, 0}, {side - 1, side - 1}, route))
            throw std::runtime_error("no route");
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["expanded"] = double(s.expanded());
}
BENCHMARK(BM_astar_corner_to_corner)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_pass_find_path(benchmark::State& state)
{
    bench_map_t m = make_map(64, 7);
    pf_grid_t g;
    // A global that outlives the benchmark, so each user of the node grid sets it before building
    // and no result depends on which benchmark ran first.
    hr_eu_dist = 0;
    load_nodes(g, m);
    for (auto _ : state) {
        std::vector<pt_t> route;
        double total = 0;
        if (!pass_find_path(g, {0, 0}, {63, 63}, &route, nullptr, &total))
            throw std::runtime_error("no route");
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_pass_find_path)->Unit(benchmark::kMicrosecond);

void BM_move_range(benchmark::State& state)
{
    bench_map_t m = make_map(64, 7);
    pf_grid_t g;
    hr_eu_dist = 0;
    load_nodes(g, m);
    // Declared outside the loop so that the last iteration's count is still there for the counter.
    int stops = 0;
    for (auto _ : state) {
        std::vector<pt_t> out;
        stops = move_range(g, {0, 0}, int32_t(state.range(0)), &out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["stops"] = stops;
}
BENCHMARK(BM_move_range)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_fov_cast_fn(benchmark::State& state)
{
    bench_map_t m = make_map(64, 7);
    grid_t seen;
    seen.reset(64, 64, 0);
    // Holds the map by reference and does no bounds check, so it may be asked only about cells of
    // the 64 by 64 map.
    auto blocks = [&](pt_t p) { return m.at(p.x, p.y); };
    for (auto _ : state) {
        fov_cast_fn(seen, blocks, {20, 32}, int(state.range(0)), false);
        benchmark::DoNotOptimize(seen.rows.data());
    }
}
BENCHMARK(BM_fov_cast_fn)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_light_spread(benchmark::State& state)
{
    bench_map_t m = make_map(64, 7);
    grid_t opacity, lit, dist;
    opacity.reset(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            opacity.at(x, y) = m.at(x, y) ? 1 : 0;
    lit.reset(64, 64, 0);
    dist.reset(64, 64, 0);
    for (auto _ : state) {
        light_spread(lit, dist, opacity, {20, 32}, 4, 8, 12);
        benchmark::DoNotOptimize(lit.rows.data());
    }
}
BENCHMARK(BM_light_spread)->Unit(benchmark::kMicrosecond);

}  // namespace
