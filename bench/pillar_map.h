// The pillar map of the battle benchmarks: a square of open ground with solid walls scattered in
// a fixed pattern; the middle cell, where the acting unit stands, is always open.
#pragma once

#include <cstdint>

#include "maps/tmap.h"

class pillar_map_t : public base_tmap_t {
public:
    // n: cells a side.
    explicit pillar_map_t(int32_t n) : mid_(n / 2)
    {
        params.sz = {n, n};
        tiles.reset(n, n, 0);
        explored.reset(n, n, 0);
    }
    int32_t pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }
    int32_t fly_pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }
    // Wall: a pillar stands on the cell.
    bool wall(int32_t x, int32_t y) const { return (x * 7 + y * 13) % 29 == 0 && (x != mid_ || y != mid_); }

private:
    int32_t mid_;  // the middle cell's column and row
};
