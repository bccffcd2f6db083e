// Local map generator: one attempt at a map from its parameters.
#include "maps/loc_gen.h"

#include <algorithm>

#include "base/rnd.h"
#include "maps/grid_gen.h"
#include "maps/loc_tpl.h"

namespace loc_gen {

// Obstacle pass class.
constexpr int32_t obst = 6;

// Amount clamp: a resolved amount as a percentage 0..100.
int32_t pct(int32_t a)
{
    return std::clamp(a, 0, 100);
}

// Share: the cells of a budget that an amount stands for (100 the whole budget).
int share(int budget, int32_t amount)
{
    return amount >= 100 ? budget : int(int64_t(budget) * amount / 100);
}

// Bordered field: the ring, its bites, the decorated rim; the ground under it. Gives the empty count.
int shape_bordered(loc_map_t& m, const tmap_params_t& p)
{
    const int32_t w = m.tiles.w, h = m.tiles.h;
    grid_draw_rect_outline(m.tiles, 0, 0, w, h, p.bdr);
    std::vector<int> sides = {0, 1, 2, 3};
    vec_shuffle(sides);
    static constexpr int chances[4] = {80, 40, 20, 10};
    const rect_t inner{1, 1, w - 2, h - 2};
    for (size_t i = 0; i < 4; ++i) {
        if (crt_rand() % 100 >= chances[i])
            break;
        const rect_t b = rect_side_bite(inner, sides[i]);
        grid_fill_rect_raw(m.tiles, b.x, b.y, b.w, b.h, p.bdr);
    }
    const std::vector<pt_t> rim = grid_region_edge(m.tiles, m.tiles.bounds(), p.bdr);
    for (pt_t c : rim)
        m.tiles.at(c) = 1;
    const int rim_n = int(rim.size());
    for (const pt_t& pair : p.bdrs) {
        const int n = pair.y <= 0 ? 0 : share(rim_n, pct(pair.y));
        // A group stands for one of its members, as it does in the other lists.
        const int32_t tile = loc_tile_pick(pair.x);
        if (n > 0 && tile != 0)
            grid_scatter_blobs(m.tiles, n, tile, 1, 3);
    }
    grid_replace(m.tiles, 1, p.bdr);
    m.ground = m.tiles;
    grid_replace_if(m.ground, 2, 0, p.grnd);
    return grid_count(m.tiles, 0);
}

// Cave: the main region of a cellular-automaton cave left empty, rock elsewhere and on the edge.
// Gives the empty count, or -1 when no cave could be made.
int shape_cave(loc_map_t& m, const tmap_params_t& p)
{
    if (grid_make_cave(m.tiles, 45, 55) < 0)
        return -1;
    grid_invert(m.tiles);
    grid_replace_edge(m.tiles, 0, 1);
    m.ground = m.tiles;
    grid_replace(m.ground, 1, p.grnd);
    grid_replace(m.tiles, 1, p.bdr);
    return grid_count(m.tiles, 0);
}

// Obstacle ground: the ground tile and the ground-list tiles whose walking class is an obstacle.
std::vector<int32_t> obstacle_ground(const tmap_params_t& p)
{
    std::vector<int32_t> out;
    if (loc_tile_by_id(p.grnd).mov == obst)
        out.push_back(p.grnd);
    for (const pt_t& pair : p.grnds)
        if (loc_tile_by_id(pair.x).mov == obst && std::find(out.begin(), out.end(), pair.x) == out.end())
            out.push_back(pair.x);
    return out;
}

// Connect: corridors of empty cells join the walkable regions. A corridor over obstacle ground
// (water) would stay blocked, so the ground there becomes the template's ground tile.
void connect(loc_map_t& m, const tmap_params_t& p)
{
    grid_t open, path;
    tmap_open_grid(m, open);
    path.reset(m.tiles.w, m.tiles.h, 0);
    grid_connect_regions(open, path, 1);
    const bool grnd_open = loc_tile_by_id(p.grnd).mov != obst;
    for (int32_t y = 0; y < path.h; ++y)
        for (int32_t x = 0; x < path.w; ++x) {
            if (path.at(x, y) == 0)
                continue;
            m.tiles.at(x, y) = 0;
            if (grnd_open && loc_tile_by_id(m.ground.at(x, y)).mov == obst)
                m.ground.at(x, y) = p.grnd;
        }
}

// Empty regions: 4010 into the largest, 4011 into another (the largest when it is alone).
bool place_in_regions(loc_map_t& m, int32_t flags)
{
    grid_t e = m.tiles;
    grid_mask_eq(e, 0);
    std::vector<grid_region_t> regions;
    const int n = grid_region_sizes(e, regions);
    if (n <= 0)
        return false;
    if (flags & lgf_region_a)
        grid_take_random(e, regions.back().label, m.tiles, lt_region_a);
    if (flags & lgf_region_b) {
        const grid_region_t& r = n == 1 ? regions.back() : n == 2 ? regions.front() : regions[size_t(crt_rand() % (n - 1))];
        // A one-cell region that 4010 took has no cell left: the attempt fails like any missing place.
        if (grid_take_random(e, r.label, m.tiles, lt_region_b) == pt_none)
            return false;
    }
    return true;
}

// Scatter: hidden traps over a 64th of the empty cells, at least 10, when 10 are free.
void scatter_patches(loc_map_t& m)
{
    std::vector<pt_t> cells = grid_cells_eq(m.tiles, 0);
    if (cells.size() < 10)
        return;
    pt_vec_shuffle(cells);
    const size_t k = std::max<size_t>(10, cells.size() / 64);
    for (size_t i = 0; i < k; ++i)
        m.tiles.at(cells[i]) = lt_act_last;
}

}  // namespace loc_gen

void loc_amounts_resolve(tmap_params_t& p)
{
    for (std::vector<pt_t>* list : {&p.grnds, &p.walls, &p.noiss, &p.bdrs})
        for (pt_t& pair : *list) {
            if (pair.y == 0)
                continue;
            const int32_t lo = int32_t(uint32_t(pair.y) & 0xFFFF), hi = int32_t(uint32_t(pair.y) >> 16);
            if (hi == 0)
                continue;
            pair.y = lo + rnd_tri(hi - lo + 1);
        }
}

void loc_layer_place(grid_t& layer, const std::vector<pt_t>& list, int budget, int& counter, int mode)
{
    for (const pt_t& pair : list) {
        if (pair.y <= 0)
            continue;
        const int n = loc_gen::share(budget, loc_gen::pct(pair.y));
        if (n <= 0)
            continue;
        int placed = 0;
        if (mode == 1) {
            // An empty group gives no tile: the pair places nothing.
            const int32_t tile = loc_tile_pick(pair.x);
            if (tile != 0)
                placed = grid_scatter_rec(layer, n, tile, 0);
        } else {
            std::vector<int32_t> members;
            if (loc_tile_group(pair.x, members)) {
                if (!members.empty())
                    placed = grid_scatter_from(layer, n, 0, members);
            } else if (pair.x != 0) {
                placed = grid_scatter_value(layer, n, 0, pair.x);
            }
        }
        counter -= placed;
    }
}

bool loc_map_gen(loc_map_t& map, const tmap_params_t& params)
{
    return loc_map_gen_try(map, params) > 0;
}

int loc_map_gen_try(loc_map_t& map, const tmap_params_t& params)
{
    namespace lg = loc_gen;
    // The parameters may be the map's own; the generator only reads them.
    const tmap_params_t& p = params;
    const int32_t w = map.tiles.w, h = map.tiles.h;
    map.tiles.fill(0);
    map.ground.reset(w, h, 0);
    int count = 0;
    if (p.flags & lgf_bordered)
        count = lg::shape_bordered(map, p);
    else if (p.flags & lgf_cave)
        count = lg::shape_cave(map, p);
    else
        count = w * h;
    if (count < 0)
        return -1;

    int counter = count;
    loc_layer_place(map.ground, p.grnds, count, counter, 1);
    grid_replace(map.ground, 0, p.grnd);
    const std::vector<int32_t> obst = lg::obstacle_ground(p);
    counter = obst.empty() ? count : count - grid_copy_listed(map.ground, map.tiles, obst);
    loc_layer_place(map.tiles, p.walls, count, counter, 1);
    loc_layer_place(map.tiles, p.noiss, count, counter, 2);
    if (counter <= 0)
        return 0;

    if (p.flags & lgf_connect)
        lg::connect(map, p);
    // A border tile of 0 is no border: nothing can lie beside it.
    if ((p.flags & lgf_beside_a) && (p.bdr == 0 || !tmap_place_beside(map, 0, p.bdr, lt_beside_a)))
        return 0;
    if ((p.flags & lgf_beside_b) && (p.bdr == 0 || !tmap_place_beside(map, 0, p.bdr, lt_beside_b)))
        return 0;
    if ((p.flags & (lgf_region_a | lgf_region_b)) && !lg::place_in_regions(map, p.flags))
        return 0;
    if (p.flags & lgf_scatter)
        lg::scatter_patches(map);
    grid_replace_from(map.ground, map.tiles, 0);
    return 1;
}

rect_t rect_side_bite(const rect_t& r, int side)
{
    if (r.w <= 0 || r.h <= 0)
        return {};
    const bool across = side == 0 || side == 1;
    // Length along the side, scaled; thickness up to a quarter of the other side.
    const int32_t len = across ? r.w : r.h, depth = across ? r.h : r.w;
    const int32_t along = len * (20 + crt_rand() % 61) / 100;
    const int32_t quarter = depth / 4;
    const int32_t thick = quarter <= 1 ? 1 : 1 + crt_rand() % quarter;
    const int32_t pos = along == len ? 0 : crt_rand() % (len - along + 1);
    if (across)
        return {pos, side == 0 ? r.y : r.y + r.h - thick, along, thick};
    return {side == 2 ? r.x : r.x + r.w - thick, pos, thick, along};
}
