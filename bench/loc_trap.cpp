// Field traps: the search around the party on a 64 x 24 field scattered with hidden traps, every
// cell in view (the search's cost is its 81 cells, the seeded draws and the party's best skill).
#include <benchmark/benchmark.h>

#include <memory>

#include "maps/tmap.h"
#include "scenes/loc_scene.h"
#include "world/adv_state.h"

namespace {

void BM_LocTrapSearch(benchmark::State& state)
{
    loc_state_t& st = loc_state();
    st.fld_map = std::make_unique<loc_map_t>();
    st.fld_map->resize({64, 24}, 1000);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = (y * 7) % 5; x < 64; x += 5)
            st.fld_map->tiles.at(x, y) = 4103;
    st.map = st.fld_map.get();
    loc_fld = 100280116;
    st.fov.reset(64, 24, 1);
    loc_pt = {31, 12};
    st.fld_map->tiles.at(loc_pt) = 1000;
    for (auto _ : state)
        loc_trap_search();
    loc_state() = loc_state_t{};
    loc_fld = 0;
    loc_pt = pt_none;
}
BENCHMARK(BM_LocTrapSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
