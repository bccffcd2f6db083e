// Square-grid neighbours and directions, and grids of integers.
#include "base/grid.h"
#include "base/num.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Neighbours: appends the cells at the first n direction steps, inside bounds when given.
void neighbours(std::vector<pt_t>& out, int c, int r, int n, const rect_t* bounds)
{
    for (int i = 0; i < n; ++i) {
        int64_t x = int64_t(c) + dir8_steps[i].x, y = int64_t(r) + dir8_steps[i].y;
        pt_t p{wrap_add(c, dir8_steps[i].x), wrap_add(r, dir8_steps[i].y)};
        // A wrapped cell lies in no rectangle.
        if (!bounds || (p.x == x && p.y == y && bounds->contains(p)))
            out.push_back(p);
    }
}

} // namespace

void grid_nb4_in(std::vector<pt_t>& out, int c, int r, const rect_t& bounds)
{
    neighbours(out, c, r, 4, &bounds);
}

void grid_nb8_in(std::vector<pt_t>& out, int c, int r, const rect_t& bounds)
{
    neighbours(out, c, r, 8, &bounds);
}

void grid_nb8(std::vector<pt_t>& out, int c, int r)
{
    neighbours(out, c, r, 8, nullptr);
}

int grid_main_dir(pt_t from, pt_t to)
{
    int64_t dc = int64_t(to.x) - from.x;
    int64_t dr = int64_t(to.y) - from.y;
    if (std::llabs(dc) > std::llabs(dr))
        return dc > 0 ? 3 : 2;
    return dr > 0 ? 1 : 0;
}

int grid_dir_index(int dc, int dr)
{
    for (int i = 0; i < 8; ++i)
        if (dir8_steps[i].x == dc && dir8_steps[i].y == dr)
            return i;
    return -1;
}

std::vector<pt_t> grid_square_pts(pt_t centre, int radius)
{
    std::vector<pt_t> out;
    for (int dr = -radius; dr <= radius; ++dr)
        for (int dc = -radius; dc <= radius; ++dc)
            if (dc != 0 || dr != 0)
                out.push_back({wrap_add(centre.x, dc), wrap_add(centre.y, dr)});
    return out;
}

bool grid_has(const int_grid_t& g, pt_t p)
{
    return p.x >= 0 && p.y >= 0 && size_t(p.y) < g.size() && size_t(p.x) < g[size_t(p.y)].size();
}

int32_t* grid_at(int_grid_t& g, pt_t p)
{
    if (grid_has(g, p))
        return &g[size_t(p.y)][size_t(p.x)];
    // Writes outside a grid land here; cleared each time so that a read through it sees 0.
    static int32_t spare = 0;
    spare = 0;
    return &spare;
}

bool grid_get(const int_grid_t& g, pt_t p, int32_t& out)
{
    if (!grid_has(g, p))
        return false;
    out = g[size_t(p.y)][size_t(p.x)];
    return true;
}

int grid_width(const int_grid_t& g)
{
    size_t w = 0;
    for (const auto& row : g)
        w = std::max(w, row.size());
    return int(w);
}
