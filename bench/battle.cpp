// Battlefield light and vision on a 64 x 64 night map with 16 units carrying lights: the whole
// set-up computation, and the refresh after one unit moved.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "battle/btl_light.h"
#include "rules/hr.h"

namespace {

// Night battlefield: scattered pillars and two broken walls; 16 units on two sides.
bf_lit_t night_field(grid_t& fly)
{
    fly.reset(64, 64, 0);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if ((x * 7 + y * 13) % 29 == 0 || (x == 20 && y % 9 != 0) || (y == 40 && x % 11 != 0))
                fly.at(x, y) = 6;
    bf_lit_t st;
    st.lvl = 0;
    for (int32_t i = 0; i < 16; ++i) {
        lit_u_t u;
        u.side = i % 2;
        u.cell = {4 + (i % 4) * 15, 2 + (i / 4) * 15};
        fly.at(u.cell) = 0;
        u.lit_r = 6;
        u.dv = i % 3 == 0 ? 12 : 0;
        st.us.push_back(u);
    }
    return st;
}

void BM_light_init(benchmark::State& state)
{
    grid_t fly;
    bf_lit_t st = night_field(fly);
    for (auto _ : state) {
        bf_light_init(st, fly);
        benchmark::DoNotOptimize(st.seen[0].at(0, 0));
    }
}
BENCHMARK(BM_light_init)->Unit(benchmark::kMicrosecond);

void BM_light_refresh(benchmark::State& state)
{
    grid_t fly;
    bf_lit_t st = night_field(fly);
    bf_light_init(st, fly);
    int32_t step = 0;
    for (auto _ : state) {
        st.us[0].cell = {4 + (step++ % 2), 2};
        u_light_refresh(st, 0);
        benchmark::DoNotOptimize(st.seen[0].at(0, 0));
    }
}
BENCHMARK(BM_light_refresh)->Unit(benchmark::kMicrosecond);

}  // namespace
