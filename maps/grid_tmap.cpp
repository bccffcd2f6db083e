// Grid generation over tile maps (walkable cells, regions, sides, tile neighbours) and point helpers.
#include <algorithm>
#include <cmath>

#include "base/rnd.h"
#include "maps/grid_gen.h"
#include "maps/pass_tbl.h"
#include "maps/tmap.h"

namespace grid_tmap {

// Cell readable: inside the map's size and its tile layer (pass_at reads the tile layer unchecked).
bool readable(const base_tmap_t& map, pt_t p)
{
    return p.x >= 0 && p.y >= 0 && p.x < map.width() && p.y < map.height() && map.tiles.contains(p);
}

bool open_at(const base_tmap_t& map, pt_t p)
{
    return readable(map, p) && map.pass_at(p.x, p.y) != pass_obst;
}

}  // namespace grid_tmap

int tmap_open_grid(const base_tmap_t& map, grid_t& g)
{
    g.reset(map.width(), map.height(), 0);
    int n = 0;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (grid_tmap::open_at(map, {x, y})) {
                g.at(x, y) = 1;
                ++n;
            }
    return n;
}

int tmap_main_region(const base_tmap_t& map, grid_t& g)
{
    tmap_open_grid(map, g);
    int32_t label = 0, size = 0;
    const bool any = grid_largest_region(g, label, size);
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            g.at(x, y) = any && g.at(x, y) == label ? 1 : 0;
    return size;
}

std::vector<pt_t> tmap_open_cells_shuffled(const base_tmap_t& map)
{
    std::vector<pt_t> v;
    for (int32_t y = 0; y < map.height(); ++y)
        for (int32_t x = 0; x < map.width(); ++x)
            if (grid_tmap::open_at(map, {x, y}))
                v.push_back({x, y});
    pt_vec_shuffle(v);
    return v;
}

std::vector<pt_t> tmap_shape_open_pts(const base_tmap_t& map, int side)
{
    std::vector<pt_t> v = pts_rect_side({0, 0, map.width(), map.height()}, side);
    v.erase(std::remove_if(v.begin(), v.end(), [&](pt_t p) { return !grid_tmap::open_at(map, p); }), v.end());
    return v;
}

bool tmap_tile_touches(const base_tmap_t& map, pt_t cell, int32_t tile)
{
    for (int d = 0; d < 4; ++d) {
        const pt_t q{cell.x + dir8_steps[d].x, cell.y + dir8_steps[d].y};
        if (grid_tmap::readable(map, q) && map.tiles.at(q) == tile)
            return true;
    }
    return false;
}

bool tmap_place_beside(base_tmap_t& map, int32_t tile, int32_t nb_tile, int32_t new_tile)
{
    const std::vector<pt_t> cells = grid_cells_touching(map.tiles, map.tiles.bounds(), tile, nb_tile, 4);
    if (cells.empty())
        return false;
    map.tiles.at(cells[rand_index(cells.size())]) = new_tile;
    return true;
}

bool pt_less(pt_t a, pt_t b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

bool pt_set_has(const pt_set_t& set, pt_t p)
{
    return set.count(p) != 0;
}

void pt_vec_shuffle(std::vector<pt_t>& v)
{
    // The foundation shuffle draws exactly as the map code needs: one 15-bit draw per position while
    // the index fits, more joined draws above, biased draws repeated.
    vec_shuffle(v);
}

double pt_dist(pt_t a, pt_t b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
