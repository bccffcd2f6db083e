// World generation around the settlements: the roads between cities and capitals, the fields and
// the farms and works beside every settlement.
#include <algorithm>

#include "base/rnd.h"
#include "maps/grid_gen.h"
#include "world/sites.h"
#include "world/wld_gen.h"

namespace wld_gen_road_parts {

// Land a road may run over.
bool road_land(const grid_t& tiles, pt_t p)
{
    return tiles.contains(p) && tiles.at(p) >= 1 && tiles.at(p) <= 16;
}

rect_t grown(const rect_t& r, int32_t by)
{
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// The area of a site on the generated map.
rect_t gen_area(const wsite_t& s)
{
    const int32_t f = site_size_by_type(s.type);
    return {s.x, s.y, f, f};
}

// The border cells of a site's area (every cell of a 1 x 1 or 2 x 2 one).
std::vector<pt_t> site_border_pts(const wsite_t& s)
{
    return rect_border_pts(gen_area(s));
}

}  // namespace wld_gen_road_parts

void wld_gen_road(const wsite_t& a, const wsite_t& b)
{
    using namespace wld_gen_road_parts;
    const std::vector<pt_t> from = site_border_pts(a), to = site_border_pts(b);
    if (from.empty() || to.empty())
        return;
    const pt_t start = from[rand_index(from.size())];
    const pt_t end = to[rand_index(to.size())];
    const std::vector<pt_t> path = pts_meander(start, end, 4, 10);
    const rect_t ra = gen_area(a), rb = gen_area(b);
    // g: the last cell inside A before the path leaves it.
    size_t g = 0;
    while (g + 1 < path.size() && ra.contains(path[g + 1]))
        ++g;
    if (g + 1 >= path.size())
        return;
    // f: the first cell inside B entered from outside it.
    size_t f = g + 1;
    while (f < path.size() && !(rb.contains(path[f]) && !rb.contains(path[f - 1])))
        ++f;
    if (f >= path.size())
        return;
    wmap_t& m = wld_gen_map();
    m.road_ps.insert(m.road_ps.end(), path.begin() + std::ptrdiff_t(g), path.begin() + std::ptrdiff_t(f) + 1);
    m.road_sites.push_back(a.id);
    m.road_sites.push_back(b.id);
}

void wld_gen_trim_roads(wmap_t& m, grid_t& land)
{
    using wld_gen_road_parts::road_land;
    pts_dedup(m.road_ps);
    grid_t& tiles = m.tiles;
    std::vector<pt_t> kept;
    for (pt_t p : m.road_ps) {
        if (!tiles.contains(p))
            continue;
        if (!road_land(tiles, p)) {
            // Water one cell wide is crossed on the ground beside it; wider water drops the cell.
            const pt_t l{p.x - 1, p.y}, r{p.x + 1, p.y}, u{p.x, p.y - 1}, d{p.x, p.y + 1};
            if (road_land(tiles, l) && road_land(tiles, r))
                tiles.at(p) = tiles.at(l);
            else if (road_land(tiles, u) && road_land(tiles, d))
                tiles.at(p) = tiles.at(u);
            else
                continue;
        }
        kept.push_back(p);
    }
    m.road_ps = std::move(kept);
    for (pt_t p : m.road_ps)
        if (land.contains(p))
            land.at(p) = 0;
}

void wld_gen_roads()
{
    // A chain through the cities and capitals, each to its nearest one not yet joined; four in
    // five links are built, and the last one joins the chain's ends.
    const site_list_t& list = sites_cty_cpt();
    if (!list.empty()) {
        wsite_t* p = list[rand_index(list.size())];
        site_list_t visited{p};
        int32_t r = 0;
        for (;;) {
            wsite_t* s = site_nearest_of_kind({p->x, p->y}, list, &visited, sk_any, 0);
            r = crt_rand() % 100;
            if (!s)
                break;
            if (r < 80)
                wld_gen_road(*p, *s);
            p = s;
            visited.push_back(s);
        }
        if (r < 80 && visited.size() > 1)
            wld_gen_road(*visited.front(), *visited.back());
    }
    wld_gen_trim_roads(wld_gen_map(), wld_gen_land_grid());
}

int32_t wld_gen_place_around(const wsite_t& s, int32_t a, int32_t b, int32_t type, int32_t n)
{
    using namespace wld_gen_road_parts;
    if (n <= 0)
        return 0;
    const rect_t area = gen_area(s);
    const rect_t outer = grown(area, b), inner = grown(area, a - 1);
    const grid_t& land = wld_gen_land_grid();
    const grid_t& sites = wld_gen_site_grid();
    std::vector<pt_t> cells;
    for (int32_t y = outer.y; y < outer.y + outer.h; ++y)
        for (int32_t x = outer.x; x < outer.x + outer.w; ++x) {
            const pt_t c{x, y};
            // A cell that holds a site already (a neighbour's farm) is not taken twice.
            if (!inner.contains(c) && land.contains(c) && land.at(c) == 1 && sites.at(c) == 0)
                cells.push_back(c);
        }
    vec_shuffle(cells);
    const int32_t k = std::min<int32_t>(n, int32_t(cells.size()));
    for (int32_t i = 0; i < k; ++i)
        wld_gen_put_site(type, cells[size_t(i)]);
    return k;
}

void wld_gen_fields(const wsite_t& s, int32_t t, int32_t k, int32_t keep, int32_t min)
{
    using namespace wld_gen_road_parts;
    grid_t& tiles = wld_gen_map().tiles;
    const rect_t a = gen_area(s);
    const int64_t r = int64_t(k) * a.w, r2 = r * r, h2 = (r / 2) * (r / 2);
    const pt_t corners[4] = {{a.x, a.y}, {a.x + a.w - 1, a.y}, {a.x, a.y + a.h - 1}, {a.x + a.w - 1, a.y + a.h - 1}};
    auto near = [&](pt_t c, int64_t lim) {
        return std::any_of(std::begin(corners), std::end(corners), [&](pt_t q) { return pt_sq_dist(c, q) <= lim; });
    };
    int64_t goal = 0, count = 0;
    std::vector<pt_t> waiting;
    const rect_t sq{a.x - k * a.w, a.y - k * a.h, a.w * (1 + 2 * k), a.h * (1 + 2 * k)};
    for (int32_t y = sq.y; y < sq.y + sq.h; ++y)
        for (int32_t x = sq.x; x < sq.x + sq.w; ++x) {
            const pt_t c{x, y};
            if (!tiles.contains(c) || tiles.at(c) == t || (tiles.at(c) >= 17 && tiles.at(c) <= 21))
                continue;
            if (near(c, r2))
                ++goal;
            if (near(c, h2)) {
                tiles.at(c) = t;
                ++count;
            } else {
                waiting.push_back(c);
            }
        }
    vec_shuffle(waiting);
    // Some cells painted on the way get their old ground back at the end: holes in the fields.
    std::vector<std::pair<pt_t, int32_t>> holes;
    for (bool changed = true; count < goal && changed;) {
        changed = false;
        for (pt_t c : waiting) {
            if (count >= goal)
                break;
            if (tiles.at(c) == t || grid_count_nb_eq(tiles, c, t, 8, false) < min)
                continue;
            if (crt_rand() % 100 >= keep)
                holes.push_back({c, tiles.at(c)});
            tiles.at(c) = t;
            ++count;
            changed = true;
        }
    }
    for (const auto& [c, old] : holes)
        tiles.at(c) = old;
}
