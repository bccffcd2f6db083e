// The world map's derived grids, its textures, the fixed world file, the set-up and distances.
#include <cmath>

#include "app/game_mode.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "maps/map_opts.h"
#include "world/site_files.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wmap.h"

namespace wmap_grids {

// The derived grids, sized with the map.
grid_t site_g, road_g, open_g, free_g, wild_g;

// Texture pixels and their textures; the textures exist only with a renderer.
std::vector<uint32_t> overview_px, explored_px;
std::unique_ptr<tex_t> overview_tex, explored_tex;
// Road colour: read once per run on first use.
bool road_c_read = false;
uint32_t road_c = wld_road_c_def;

// Sets a grid to a size when it differs; the caller fills it.
void fit(grid_t& g, int32_t w, int32_t h)
{
    // A grid that already has the right size keeps its old cells, which is why callers must fill
    // it before use; only a new size clears it to 0.
    if (g.w != w || g.h != h)
        g.reset(w, h, 0);
}

// Recreates a texture at the map size and copies pixels into it; no renderer leaves none.
void upload(std::unique_ptr<tex_t>& tex, const std::vector<uint32_t>& px, bool recreate)
{
    const int32_t w = wld_map().width(), h = wld_map().height();
    if (recreate) {
        // The old texture goes first, so that a map without cells or a failed creation leaves none
        // instead of one at the former size.
        tex.reset();
        if (w <= 0 || h <= 0)
            return;
        auto t = std::make_unique<tex_t>();
        if (!t->create_streaming({w, h}))
            return;
        tex = std::move(t);
    }
    // Without recreate the texture keeps the size it was created with, while the loops below run
    // over the map's present size. A change of map size therefore needs recreate, which both the
    // fixed world's loader and the set-up ask for.
    if (!tex || px.size() != size_t(w) * size_t(h))
        return;
    void* dst = tex->lock(nullptr);
    if (!dst)
        return;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            tex->put_pixel(dst, x, y, px[size_t(y) * size_t(w) + size_t(x)]);
    tex->unlock();
}

// Explored pixels repainted from the map; a new texture when asked.
void paint_explored(bool recreate)
{
    const wmap_t& m = wld_map();
    const int32_t w = m.width(), h = m.height();
    // Negative sizes count as 0, because the cast to size_t would turn them into a huge cell
    // count.
    explored_px.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), wld_px_hidden);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (m.is_explored(x, y))
                explored_px[size_t(y) * size_t(w) + size_t(x)] = wld_px_explored;
    upload(explored_tex, explored_px, recreate || !explored_tex);
}

// Site area: the site's rectangle (at least its anchor cell).
rect_t site_area(const wld_site_ref_t& s)
{
    if (s.area.w > 0 && s.area.h > 0)
        return s.area;
    // An empty area falls back to a square with the anchor as its top left cell: size 3 at (10, 5)
    // covers x 10..12 and y 5..7.
    const int32_t n = wld_site_size(s.type);
    return {s.cell.x, s.cell.y, n, n};
}

}  // namespace wmap_grids

std::vector<wld_site_ref_t> wld_map_sites()
{
    const auto& seam = wld_map_hooks().sites;
    return seam ? seam() : wld_site_refs();
}

void wld_read_sites(const Str& file)
{
    const auto& seam = wld_map_hooks().read_sites;
    if (seam)
        seam(file);
    else
        read_sites_section(file);
}

void wld_link_owners()
{
    const auto& seam = wld_map_hooks().link_owners;
    if (seam)
        seam();
    else
        sites_link_owners();
}

grid_t& wld_site_grid()
{
    return wmap_grids::site_g;
}

grid_t& wld_road_grid()
{
    return wmap_grids::road_g;
}

grid_t& wld_open_grid()
{
    return wmap_grids::open_g;
}

grid_t& wld_free_grid()
{
    return wmap_grids::free_g;
}

grid_t& wld_wild_grid()
{
    return wmap_grids::wild_g;
}

int32_t wld_road_shape(bool left, bool right, bool up, bool down)
{
    // A 4 x 4 sheet: rows by the vertical neighbours, columns by the horizontal ones.
    const int32_t horiz = left && right ? 2 : right ? 1 : left ? 3 : 0;
    const int32_t vert = up && down ? 2 : down ? 1 : up ? 3 : 0;
    // Road neighbours to the right and below give horiz 1 and vert 1, so shape 5; left and up give
    // 3 and 3, so 15. A lone cell gives 0, which is why the road grid stores the shape plus 1 and
    // keeps 0 for cells off the roads.
    return 4 * vert + horiz;
}

void wld_build_site_grid()
{
    const wmap_t& m = wld_map();
    grid_t& g = wmap_grids::site_g;
    wmap_grids::fit(g, m.width(), m.height());
    g.fill(wld_no_site);
    // Only the anchor cell is marked, not the whole footprint. If two sites share an anchor, the
    // later one in the list wins.
    for (const wld_site_ref_t& s : wld_map_sites())
        if (g.contains(s.cell))
            g.at(s.cell) = s.id;
}

void wld_build_road_grid()
{
    const wmap_t& m = wld_map();
    grid_t& g = wmap_grids::road_g;
    wmap_grids::fit(g, m.width(), m.height());
    g.fill(0);
    for (pt_t p : m.road_ps)
        if (g.contains(p))
            g.at(p) = 1;
    // Marks first, shapes after: a neighbour's mark must not have been turned into a shape yet.
    const grid_t marks = g;
    // Cells beyond the map count as no road, so a road that reaches the border gets the shape of a
    // road end there. The bounds test must come before the read.
    auto road = [&](int32_t x, int32_t y) { return marks.contains({x, y}) && marks.at(x, y) != 0; };
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (marks.at(x, y) != 0)
                g.at(x, y) = 1 + wld_road_shape(road(x - 1, y), road(x + 1, y), road(x, y - 1), road(x, y + 1));
}

void wld_build_zone_grids()
{
    const wmap_t& m = wld_map();
    const int32_t w = m.width(), h = m.height();
    grid_t &open = wmap_grids::open_g, &free = wmap_grids::free_g, &wild = wmap_grids::wild_g;
    open.reset(w, h, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            open.at(x, y) = m.pass_at(x, y) != pass_obst ? 1 : 0;
    // Both grids start as copies of the finished open grid and only lose cells afterwards, so
    // neither can hold a cell that is an obstacle.
    free = open;
    wild = open;
    for (const wld_site_ref_t& s : wld_map_sites()) {
        const rect_t r = wmap_grids::site_area(s);
        grid_fill_rect(free, r.x, r.y, r.w, r.h, 0);
        // Sites of other types block the free grid only; their cells stay wild if they are open.
        if (s.type < 1 || s.type > 4)
            continue;
        // The margin of 2 goes on all four sides: a 3 x 3 town at (10, 10) clears x 8..14 and y
        // 8..14.
        if (world_kind == wk_generated)
            grid_fill_rect(wild, r.x - 2, r.y - 2, r.w + 4, r.h + 4, 0);
        else
            grid_fill_rect(wild, r.x, r.y, r.w, r.h, 0);
    }
    if (world_kind == wk_generated)
        for (pt_t p : m.road_ps)
            if (wild.contains(p))
                wild.at(p) = 0;
}

const std::vector<uint32_t>& wld_overview_px()
{
    return wmap_grids::overview_px;
}

const std::vector<uint32_t>& wld_explored_px()
{
    return wmap_grids::explored_px;
}

// The texture stays owned here. The pointer dies with the next overview build or textures reset,
// so fetch it again instead of storing it.
tex_t* wld_overview_tex()
{
    return wmap_grids::overview_tex.get();
}

tex_t* wld_explored_tex()
{
    return wmap_grids::explored_tex.get();
}

uint32_t wld_road_colour()
{
    namespace wg = wmap_grids;
    if (wg::road_c_read)
        return wg::road_c;
    // Set before the script is asked, so a first call without a Lua state settles on the default
    // until wld_textures_reset clears the flag.
    wg::road_c_read = true;
    wg::road_c = wld_road_c_def;
    sc_t& sc = script_context();
    if (!sc.L)
        return wg::road_c;
    sc.push_global("wld_road_c");
    // The type test is strict: a string that holds digits is not LUA_TNUMBER and leaves the
    // default. The pop below takes the pushed value off the stack in either case.
    if (lua_type(sc.L, -1) == LUA_TNUMBER)
        wg::road_c = uint32_t(lua_num_to_int(lua_tonumber(sc.L, -1)));
    lua_pop(sc.L, 1);
    return wg::road_c;
}

void wld_build_overview_tex()
{
    const wmap_t& m = wld_map();
    const int32_t w = m.width(), h = m.height();
    auto& px = wmap_grids::overview_px;
    px.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = uint32_t(wld_terr_by_id(m.tiles.at(x, y)).c);
    // Roads are painted after the terrain because they overwrite its pixels. Cells are found by y
    // * w + x, so with a width of 128 the cell (3, 2) is pixel 259.
    const uint32_t road = wld_road_colour();
    for (pt_t p : m.road_ps)
        if (m.contains(p))
            px[size_t(p.y) * size_t(w) + size_t(p.x)] = road;
    wmap_grids::upload(wmap_grids::overview_tex, px, true);
}

void wld_refresh_explored_tex()
{
    wmap_grids::paint_explored(false);
}

void wld_textures_reset()
{
    namespace wg = wmap_grids;
    wg::overview_tex.reset();
    wg::explored_tex.reset();
    wg::overview_px.clear();
    wg::explored_px.clear();
    wg::road_c_read = false;
    wg::road_c = wld_road_c_def;
}

void wld_explore_around(pt_t p, int32_t radius)
{
    wld_map().explore(p, radius);
    wld_refresh_explored_tex();
}

bool load_fixed_world_from(const Str& folder)
{
    wld_tile_px = 32;
    wld_cols = wld_fixed_w;
    wld_rows = wld_fixed_h;
    Str file = folder;
    file += u"wld_1_map.txt";
    std::vector<Str> lines;
    const bool read = file_read_lines(lines, file, fo_bytes_utf8);
    wmap_t& m = wld_map();
    m.resize({wld_fixed_w, wld_fixed_h}, 0);
    // Missing rows and cells become land: a damaged file still gives a world that can be walked.
    int32_t short_rows = 0;
    for (int32_t r = 0; r < wld_fixed_h; ++r) {
        // Row 0 of the map comes from the second line of the file; the first line is skipped.
        const size_t li = size_t(r) + 1;
        std::u16string_view line = li < lines.size() ? lines[li].view() : std::u16string_view();
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        // A missing line is an empty view and counts as short too. Characters past the map's width
        // are ignored without a message.
        if (line.size() < size_t(wld_fixed_w))
            ++short_rows;
        for (int32_t x = 0; x < wld_fixed_w; ++x)
            m.tiles.at(x, r) = size_t(x) < line.size() ? world_tile_by_char(line[size_t(x)]) : 1;
    }
    if (!read)
        debug_print(str_fmt(u"%s: cannot be read; the world is all land", file));
    else if (short_rows > 0)
        debug_print(str_fmt(u"%s: %d rows shorter than %d cells; the missing cells are land", file, short_rows,
                            wld_fixed_w));
    m.rebuild_costs();
    wmap_grids::paint_explored(true);
    Str sites = folder;
    sites += u"wld_1_sites.txt";
    // The sites are read even if the map file failed; the return value speaks for the map file
    // alone.
    wld_read_sites(sites);
    return read;
}

bool load_fixed_world()
{
    Str folder = exe_dir();
    folder += u"wlds/";
    return load_fixed_world_from(folder);
}

void wld_map_setup()
{
    wmap_t& m = wld_map();
    wld_tile_px = wld_ts > 0 ? wld_ts : 128;
    wld_cols = m.width();
    wld_rows = m.height();
    // The sites, the road points and the explored state must be in place before the set-up: the
    // site and zone grids read the site list, the road grid reads road_ps, and the explored pixels
    // are painted from the map's fog.
    wld_build_site_grid();
    wld_build_road_grid();
    wld_build_zone_grids();
    m.srch.resize(m.width(), m.height());
    m.rebuild_costs();
    wld_build_overview_tex();
    wmap_grids::paint_explored(true);
    wld_link_owners();
}

bool wld_path_cost(pt_t from, pt_t to, double& out)
{
    return astar_find_path_cost(wld_map().srch, from, to, out);
}

bool wld_dist_in_range(pt_t a, pt_t b, int32_t min, int32_t max)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    // The cast drops the fraction: a step of 2 by 2 cells measures 2.83 and counts as 2, so it
    // still passes a maximum of 2.
    const int64_t d = int64_t(std::sqrt(dx * dx + dy * dy));
    if (d < min || d > max)
        return false;
    if (world_kind == wk_generated)
        return true;
    // The fixed world also needs a path whose cost lies in the same range; no path means false.
    // The straight test comes first and spares the search for pairs that fail it.
    double cost = 0;
    if (!wld_path_cost(a, b, cost))
        return false;
    const int64_t c = int64_t(cost);
    return c >= min && c <= max;
}
