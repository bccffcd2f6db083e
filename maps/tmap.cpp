// Tile maps: the base operations, searchable maps, local maps and the battle map.
#include "maps/tmap.h"

#include <algorithm>

#include "maps/loc_tile.h"
#include "maps/pass_tbl.h"

namespace tmap_cls {

// Class of a local-map cell: the tile's class, or the ground tile's when that is greater.
int32_t local_class(const base_tmap_t& m, int32_t x, int32_t y, bool fly)
{
    const tile2_t& t = loc_tile_by_id(m.tiles.at(x, y));
    int32_t c = fly ? t.vis : t.mov;
    // A map without a ground layer, or a cell beyond that layer, is judged by its tile alone.
    if (!m.ground.empty() && m.ground.contains({x, y})) {
        const tile2_t& g = loc_tile_by_id(m.ground.at(x, y));
        c = std::max(c, fly ? g.vis : g.mov);
    }
    return c;
}

// Same mask of a layer: outside neighbours count as same.
int32_t same_mask(const grid_t& g, int32_t w, int32_t h, int32_t x, int32_t y)
{
    int32_t mask = 0;
    int32_t id = g.at(x, y);
    for (int i = 0; i < 8; ++i) {
        int32_t nx = x + dir8_steps[i].x, ny = y + dir8_steps[i].y;
        // The bounds tests come first, so g.at is not asked for a cell outside the grid. At the
        // corner (0, 0) of a 2 x 2 map, five of the eight neighbours lie outside and set their
        // bits whatever the tiles are.
        bool outside = nx < 0 || ny < 0 || nx >= w || ny >= h || !g.contains({nx, ny});
        if (outside || g.at(nx, ny) == id)
            mask |= 1 << i;
    }
    return mask;
}

}  // namespace tmap_cls

// The size is stored before on_resize runs, because the overrides read it back through width() and
// height(). The ground layer is left as it was.
void base_tmap_t::resize(sz_t sz, int32_t fill)
{
    params.sz = sz;
    tiles.reset(sz.w, sz.h, fill);
    explored.reset(sz.w, sz.h, 0);
    on_resize();
}

void base_tmap_t::save(kv_doc_t&) const {}

bool base_tmap_t::load(kv_doc_t&)
{
    return true;
}

Str base_tmap_t::tile_name(int32_t) const
{
    return Str();
}

void base_tmap_t::explore(pt_t p, int32_t radius)
{
    grid_fill_disc(explored, p.x, p.y, radius, 1);
}

bool base_tmap_t::is_explored(int32_t x, int32_t y) const
{
    return explored.contains({x, y}) && explored.at(x, y) != 0;
}

bool base_tmap_t::find_path(pt_t, pt_t, std::vector<pt_t>&)
{
    return false;
}

// A cell outside the grid gives 0, whereas an outside neighbour of an inside cell sets its bit.
int32_t base_tmap_t::tile_same_mask(int32_t x, int32_t y) const
{
    if (!tiles.contains({x, y}))
        return 0;
    return tmap_cls::same_mask(tiles, width(), height(), x, y);
}

int32_t base_tmap_t::ground_same_mask(int32_t x, int32_t y) const
{
    if (ground.empty() || !ground.contains({x, y}))
        return 0;
    return tmap_cls::same_mask(ground, width(), height(), x, y);
}

void pf_map_t::rebuild_costs()
{
    // tmap_read_info can change params.sz without a resize, so the loops stop at the smaller of
    // the map and the searcher.
    for (int32_t y = 0; y < height() && y < srch.h(); ++y)
        for (int32_t x = 0; x < width() && x < srch.w(); ++x) {
            int32_t c = pass_at(x, y);
            // Clamping before the cast keeps a large cost from wrapping: 300 is stored as 255,
            // where a bare cast would give 44.
            srch.set_cost(x, y, uint8_t(c == pass_obst ? 255 : std::clamp(pass_by_id(c).cost, 0, 255)));
        }
}

bool pf_map_t::find_path(pt_t from, pt_t to, std::vector<pt_t>& out)
{
    // The search uses the costs last stored in srch, so rebuild_costs has to run after a tile
    // change before routes follow it.
    return astar_find_path(srch, from, to, out);
}

void pf_map_t::on_resize()
{
    srch.resize(width(), height());
}

int32_t loc_map_t::pass_at(int32_t x, int32_t y) const
{
    return tmap_cls::local_class(*this, x, y, false);
}

int32_t loc_map_t::fly_pass_at(int32_t x, int32_t y) const
{
    return tmap_cls::local_class(*this, x, y, true);
}

Str loc_map_t::tile_name(int32_t id) const
{
    return loc_tile_name(id);
}

int32_t tmap_t::pass_at(int32_t x, int32_t y) const
{
    return tmap_cls::local_class(*this, x, y, false);
}

int32_t tmap_t::fly_pass_at(int32_t x, int32_t y) const
{
    return tmap_cls::local_class(*this, x, y, true);
}

Str tmap_t::tile_name(int32_t id) const
{
    // Ids of 0 and below become a single blank without a lookup.
    return id <= 0 ? Str(u" ") : loc_tile_name(id);
}

bool tmap_t::find_path(pt_t from, pt_t to, std::vector<pt_t>& out)
{
    return pass_find_path(srch, from, to, &out, nullptr, nullptr);
}

void tmap_t::on_resize()
{
    pf_node_grid_build(srch, width(), height());
    pass_node_grid_build(nodes, width(), height());
}

int32_t cell_tile_flags(const base_tmap_t& map, pt_t p)
{
    if (!map.tiles.contains(p))
        return 0;
    int32_t f = loc_tile_by_id(map.tiles.at(p)).flags;
    // A flag on either layer counts: tile flags 0x1 over ground flags 0x4 give 0x5.
    if (!map.ground.empty() && map.ground.contains(p))
        f |= loc_tile_by_id(map.ground.at(p)).flags;
    return f;
}
