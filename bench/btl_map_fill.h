// The battle map of the scene benchmarks: 40 x 40 cells of ground with a second tile in a fixed
// scattered pattern.
#pragma once

#include <cstdint>
#include <memory>

#include "maps/tmap.h"

inline std::unique_ptr<loc_map_t> bench_btl_map()
{
    auto m = std::make_unique<loc_map_t>();
    m->resize({40, 40}, 1000);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if ((x * 5 + y * 3) % 7 == 0)
                m->tiles.at(x, y) = 1001;
    return m;
}
