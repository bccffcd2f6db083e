// Local map making: templates to maps with repeated attempts, battle maps, fields, site levels,
// battle windows and the random sizes.
#include <algorithm>
#include <utility>

#include "base/debug_out.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "maps/grid_gen.h"
#include "maps/loc_gen.h"
#include "maps/loc_tpl.h"

namespace loc_make {

// Plain fallback: the map all ground, when no attempt of the template succeeded.
void plain_fallback(loc_map_t& map, const tmap_params_t& p, int32_t tpl)
{
    debug_print(str_fmt(u"loc_map_make: template %d made no map in %d attempts; a plain map stands in", tpl,
                        loc_gen_tries));
    map.params = p;
    map.params.flags &= ~(lgf_bordered | lgf_cave);
    map.tiles.fill(p.grnd);
    map.ground.reset(map.tiles.w, map.tiles.h, p.grnd);
}

// Month length, never 0.
int32_t month_len()
{
    const auto& h = loc_gen_hooks();
    const int32_t m = h.month_len ? h.month_len() : 30;
    return m > 0 ? m : 30;
}

}  // namespace loc_make

loc_gen_hooks_t& loc_gen_hooks()
{
    static loc_gen_hooks_t h;
    return h;
}

void loc_map_make(loc_map_t& map, int32_t tpl, int32_t w, int32_t h, int32_t flags)
{
    tmap_params_t p = loc_map_tpl(tpl);
    p.flags |= flags;
    p.sz = {std::clamp(w, 0, loc_map_side_max), std::clamp(h, 0, loc_map_side_max)};
    map.resize(p.sz, 0);
    map.ground.reset(p.sz.w, p.sz.h, 0);
    bool done = false;
    for (int i = 0; i < loc_gen_tries && !done; ++i) {
        map.params = p;
        loc_amounts_resolve(map.params);
        const int r = loc_map_gen_try(map, map.params);
        done = r > 0;
        // A cave that could not be made once cannot be made on the next attempt either.
        if (r < 0)
            break;
    }
    if (!done)
        loc_make::plain_fallback(map, p, tpl);
    map.rebuild_costs();
    map.modified = 1;
}

int32_t btl_map_pick()
{
    const auto& h = loc_gen_hooks();
    const int32_t lv = h.pty_lv ? h.pty_lv() : 1;
    std::vector<int32_t> list = loc_btl_maps_bsc();
    if (lv >= 5) {
        const std::vector<int32_t>& adv = loc_btl_maps_adv();
        const size_t n = std::min(adv.size(), size_t(lv - 4));
        list.insert(list.end(), adv.begin(), adv.begin() + std::ptrdiff_t(n));
    }
    // Nothing to choose from: the first template stands in (a draw modulo 0 otherwise).
    if (list.empty())
        return 1;
    return list[rand_index(list.size())];
}

void btl_map_make(loc_map_t& map, int32_t w, int32_t h, int32_t tpl, int32_t flags)
{
    if (tpl < 0)
        tpl = btl_map_pick();
    loc_map_make(map, tpl, w, h, flags);
}

int32_t wld_cell_loc_tpl()
{
    const auto& h = loc_gen_hooks();
    const grid_t* g = h.wld_tpl_grid ? h.wld_tpl_grid() : nullptr;
    const pt_t cell = h.wld_pty_cell ? h.wld_pty_cell() : pt_none;
    if (!g || g->empty() || !g->contains(cell) || size_t(cell.y) >= g->rows.size() ||
        size_t(cell.x) >= g->rows[size_t(cell.y)].size())
        return 1;
    return g->at(cell);
}

void loc_map_make_btl(loc_map_t& map)
{
    const sz_t sz = rand_btl_map_sz();
    loc_map_make(map, wld_cell_loc_tpl(), sz.w, sz.h, 0);
}

void loc_map_make_field(loc_map_t& map, int32_t flags)
{
    const sz_t sz = rand_field_map_sz(flags);
    loc_map_make(map, wld_cell_loc_tpl(), sz.w, sz.h, flags);
}

void loc_map_make_level(loc_map_t& map, const loc_site_t& site, int32_t level)
{
    const auto& h = loc_gen_hooks();
    const pt_t range = loc_level_range(site.type);
    int32_t flags = 0;
    if (level == range.x || level == range.y || level % 5 == 0)
        flags |= lgf_beside_b;
    if (level > range.x)
        flags |= lgf_region_a;
    if (level < range.y)
        flags |= lgf_region_b;
    const int32_t tpl = loc_level_tpl(site.type, level);
    // A fresh value is drawn and remembered: play after the level reseeds from it.
    const int kept = rnd();
    const int32_t day = h.game_day ? h.game_day() : 0;
    const int32_t ml = loc_make::month_len();
    // Seeds wrap around as 32-bit numbers.
    const uint32_t seed = uint32_t(day / ml * ml) + uint32_t(h.site_seed ? h.site_seed(site.id) : 0) + uint32_t(level);
    crt_srand(seed);
    crt_rand();
    loc_map_make(map, tpl, 24, 12, flags);
    rnd_last = kept;
    rnd_reseed();
}

void loc_map_cut_btl(loc_map_t& map)
{
    const auto& hk = loc_gen_hooks();
    const loc_map_t* cur = hk.cur_loc_map ? hk.cur_loc_map() : nullptr;
    // Without a local map there is nothing to cut: the battle gets a map of the party's world cell.
    if (!cur) {
        loc_map_make_btl(map);
        return;
    }
    const pt_t party = hk.loc_party_cell ? hk.loc_party_cell() : pt_none;
    // Copies first: the target may be the local map itself.
    const tmap_params_t src_p = cur->params;
    const grid_t src_tiles = cur->tiles, src_ground = cur->ground, src_explored = cur->explored;
    const int32_t w = src_tiles.w, h = src_tiles.h;
    map.params = src_p;
    const int32_t a = std::min(w, 16), b = std::min(h, 16);
    map.resize({a, b}, src_p.grnd);
    map.ground.reset(a, b, 0);
    const int32_t x0 = party.x - a / 2 < 0 ? 0 : std::min(party.x - a / 2, w - a);
    const int32_t y0 = party.y - b / 2 < 0 ? 0 : std::min(party.y - b / 2, h - b);
    grid_copy_window(map.ground, src_ground, {x0, y0});
    grid_copy_window(map.tiles, src_tiles, {x0, y0});
    grid_copy_window(map.explored, src_explored, {x0, y0});
    for (int32_t y = 0; y < b; ++y)
        for (int32_t x = 0; x < a; ++x) {
            int32_t& t = map.tiles.at(x, y);
            if (t >= lt_act_first && t <= lt_act_last) {
                // A map read back from its file has no ground layer: the template's ground serves.
                const int32_t g = map.ground.at(x, y);
                t = g != 0 ? g : src_p.grnd;
            }
        }
    if (std::array<pt_t, 2>* cells = hk.btl_start_cells ? hk.btl_start_cells() : nullptr)
        for (pt_t& c : *cells)
            if (c.x >= 0 && c.y >= 0 && a > 0 && b > 0)
                c = {std::clamp(c.x - x0, 0, a - 1), std::clamp(c.y - y0, 0, b - 1)};
    map.rebuild_costs();
}

sz_t rand_map_sz_in(int32_t min, int32_t max, int32_t flags)
{
    if (max < min)
        std::swap(min, max);
    auto side = [&] {
        int32_t s = min == max ? min : min + crt_rand() % (max - min + 1);
        return s % 2 != 0 ? s - 1 : s;
    };
    sz_t sz;
    sz.w = side();
    sz.h = (flags & lgf_square) ? sz.w : side();
    if (sz.w < sz.h && crt_rand() % 2 == 0)
        std::swap(sz.w, sz.h);
    return sz;
}

sz_t rand_btl_map_sz()
{
    const auto& h = loc_gen_hooks();
    const pt_t r = h.btl_map_sz ? h.btl_map_sz() : pt_t{16, 24};
    return rand_map_sz_in(r.x, r.y, 0);
}

sz_t rand_field_map_sz(int32_t flags)
{
    const int r = crt_rand();
    sz_t sz;
    if (flags & lgf_wide) {
        sz.h = 16 + (r % 9) / 2 * 2;
        sz.w = 80 - sz.h;
        return sz;
    }
    sz.w = 20 + (r % 21) / 2 * 2;
    sz.h = 60 - sz.w;
    if (crt_rand() % 2 == 0)
        std::swap(sz.w, sz.h);
    return sz;
}
