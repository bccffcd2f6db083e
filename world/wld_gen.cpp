// World generation: the steps, the painting of the terrain and the placing of sites.
#include "world/wld_gen.h"

#include <algorithm>
#include <climits>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/overlays.h"
#include "app/run_loop.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "maps/grid_gen.h"
#include "rules/rconst.h"
#include "units/save/u_adv_cfg.h"
#include "world/site_setup.h"
#include "world/sites.h"

// Builds a world by painting terrain and placing sites on a working map, then copying that map to
// the caller's. wld_generate drives it: sea, tundra, biomes, small terrains and noise fill the
// tiles, make_regions turns the result into a land grid and four shuffled cell lists, and the site
// steps draw on those. The working map, both grids and the region lists are shared static state,
// so the steps depend on their order. A cell of terrain 0 means unpainted until the small terrains
// are done. load_wld_gen_tables must have run first, or the biome and small terrain groups are
// empty.
bool wld_gen_pause_off = false;
int32_t wld_gen_quadrant = 0;
std::vector<Str> wld_gen_steps_shown;

namespace wld_gen {

// The built-in small features as flat triples (terrain, smallest share, largest share); the 70 %
// step's groups are the rules' fixed list rc::wld_small_ftrs.
constexpr int32_t small_triples[] = {4, 1, 2, 7, 1, 2, 12, 1, 2, 13, 1, 2};
// Terrains noise may land on, and the noise terrains.
const std::vector<int32_t> noise_on = {1, 9, 10, 11, 12, 13, 7, 8, 4, 5, 6, 14, 15, 16};
const std::vector<int32_t> noise_terrs = {9, 10, 12, 13, 19};
// Sea layers, outermost first.
const std::vector<int32_t> sea_layers = {21, 20};

// Filled by load_wld_gen_tables and only read during generation.
std::vector<wld_gen_group_t> biomes, smalls;

std::vector<wld_gen_group_t> split_triples(const int32_t* v, size_t n)
{
    std::vector<wld_gen_group_t> out;
    // An incomplete triple at the end is left out, so v[i + 2] stays within n.
    for (size_t i = 0; i + 2 < n; i += 3)
        out.push_back({v[i], v[i + 1], v[i + 2]});
    return out;
}

// Not land: water and the like, never a region cell.
bool gen_not_land(int32_t t)
{
    // The range includes 19, which paint_noise can put on land, so such a cell is no region cell
    // and gets no site from the regions.
    return t >= 17 && t <= 21;
}

bool listed(const std::vector<int32_t>& v, int32_t t)
{
    return std::find(v.begin(), v.end(), t) != v.end();
}

// Shows a text under the heading on the world-making screen, then keeps drawing for the pause.
void show_text(const char16_t* key)
{
    // With pauses off nothing is drawn at all, not merely shown for less time.
    if (wld_gen_pause_off)
        return;
    const Str text = str_fmt(u"<m><f=b9 c=ty>%s</f>\n\n<f=b7>%s</f></m>", get_text(u"s_mk_wld").n, get_text(key).n);
    show_progress(text, scr_centre_pt, ntf_block, notice_font_default, Str(u"bgs/mk_wld"));
    render_wait(ui_ctrl_down() ? 1 : wld_gen_pause_ms);
}

void show_step(const char16_t* key)
{
    // The key is recorded before show_text can return early, so the list is complete with pauses
    // off too.
    wld_gen_steps_shown.push_back(Str(key));
    show_text(key);
}

// Any cell of a rectangle (clipped) passes a test.
template <class F>
bool any_in(const grid_t& g, const rect_t& r, F test)
{
    // Clipping means cells outside the grid never match; a rectangle wholly outside gives false.
    const int32_t x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int32_t x1 = std::min(g.w, r.x + r.w), y1 = std::min(g.h, r.y + r.h);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (test(g.at(x, y)))
                return true;
    return false;
}

// Tells whether a square of side f with its top left cell at c can take a site. The tests run from
// cheap to dear, since wld_gen_place_site calls this for cell after cell.
bool site_fits(pt_t c, int32_t type, int32_t f, int32_t spacing, int32_t low, int32_t high)
{
    const wmap_t& m = wld_gen_map();
    // The square keeps f + 1 cells free to every map edge. With f = 2 and a width of 160, in is 3
    // and c.x may run from 3 to 155.
    const int32_t w = m.width(), h = m.height(), in = f + 1;
    if (c.x < in || c.y < in || c.x + f - 1 >= w - in || c.y + f - 1 >= h - in)
        return false;
    // Every cell must still be 1 in the land grid. The region lists are not updated when the roads
    // clear cells there, so this test is what keeps later sites off the roads.
    const rect_t sq{c.x, c.y, f, f};
    if (any_in(wld_gen_land_grid(), sq, [](int32_t v) { return v != 1; }))
        return false;
    // Any other site must be at least 5 cells away, that is 4 free cells between, even when
    // spacing is 0.
    if (any_in(wld_gen_site_grid(), {c.x - 4, c.y - 4, f + 8, f + 8}, [](int32_t v) { return v != 0; }))
        return false;
    if (spacing <= 0)
        return true;
    // A low of 0 stands for the site's own type, and the high passed in is then ignored.
    if (low == 0)
        low = high = type;
    return !any_in(wld_gen_site_grid(), {c.x - spacing, c.y - spacing, f + 2 * spacing, f + 2 * spacing},
                   [low, high](int32_t v) { return v >= low && v <= high; });
}

// Step 3: the sea grown from a run of border cells; gives the cells painted.
int32_t paint_sea(grid_t& tiles)
{
    const std::vector<pt_t> border = rect_border_pts(tiles.bounds());
    const size_t n = border.size();
    std::vector<pt_t> seeds;
    if (n > 0) {
        // The seeds are one unbroken run of a tenth of the border from a random start, wrapping
        // past the end of the list. With 516 border cells that is 51 seeds.
        const size_t start = n >= 2 ? size_t(crt_rand()) % n : 0;
        for (size_t i = 0; i < n / 10; ++i)
            seeds.push_back(border[(start + i) % n]);
    }
    const int32_t p = 40 + crt_rand() % 21;
    // The sea aims at 2 % of the map, 320 cells of 160 x 100. The caller takes the count really
    // painted from the map size to get the land.
    const int64_t count = int64_t(tiles.w) * tiles.h * 2 / 100;
    return grid_grow_layers(tiles, seeds, int(count), sea_layers, {p}, 0, 0, nullptr);
}

// Step 7: small blobs of noise terrains on land; a map without land for them ends it early.
void paint_noise(grid_t& tiles, int32_t land)
{
    // This counts blobs, not cells: one for every 25 land cells, each asking for 1 to 3 cells.
    const int32_t want = land / 25;
    // Every draw that misses is tried again; a map that has no cell for noise must still end.
    int64_t misses = 0;
    // The limit is on misses over the whole step, not per blob: 65000 on a 160 x 100 map.
    const int64_t miss_max = int64_t(tiles.w) * tiles.h * 4 + 1000;
    std::vector<int32_t> order = noise_terrs;
    for (int32_t made = 0; made < want && misses < miss_max;) {
        const pt_t c{int32_t(rand_index(size_t(tiles.w))), int32_t(rand_index(size_t(tiles.h)))};
        const int32_t here = tiles.at(c);
        if (!listed(noise_on, here)) {
            ++misses;
            continue;
        }
        vec_shuffle(order);
        // The five noise terrains all differ, so at most one equals the ground here and the search
        // always finds another. A shorter list must keep at least two different terrains, as the
        // result is used unchecked.
        const auto t = std::find_if(order.begin(), order.end(), [here](int32_t v) { return v != here; });
        grid_grow_blob_at(tiles, c.x, c.y, 1 + crt_rand() % 3, *t, *t, grid_blob_differ | grid_blob_no_fill, nullptr);
        ++made;
    }
}

// Step 8: four land regions, one per quarter, shuffled; the land grid marks their cells.
void make_regions(const grid_t& tiles)
{
    auto& regions = wld_gen_regions();
    grid_t& land = wld_gen_land_grid();
    // Only the lists are cleared here; the land grid must already be all 0, which step 2 of
    // wld_generate sees to.
    regions.clear();
    for (const rect_t& r : rect_split(tiles.bounds(), 2, 2)) {
        std::vector<pt_t> cells;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                if (!gen_not_land(tiles.at(x, y)))
                    cells.push_back({x, y});
        // wld_gen_place_site takes the first cell that fits, so this shuffle is what scatters the
        // sites.
        vec_shuffle(cells);
        for (pt_t c : cells)
            land.at(c) = 1;
        // A quarter without land still adds its empty list, which the placing simply passes over.
        regions.push_back(std::move(cells));
    }
}

// Step 13: fields, farms and works around every settlement.
void farms_and_works()
{
    // The list is held by value because the loop creates new sites while walking it.
    const site_list_t towns = sites_twn();
    for (const wsite_t* s : towns) {
        // The fields go first: wld_gen_put_site flattens only terrains 9 to 19, so a farm set on a
        // field keeps terrain 2 under it.
        wld_gen_fields(*s, 2, 3, 75, 2);
        const int32_t f = site_size_by_type(s->type);
        // From 2f to 4f farms. With f = 2 and n = 5, 3 go in the ring touching the town and 2 in
        // the next. A ring short of free land gets fewer, and the shortfall is not moved to the
        // other ring.
        const int32_t n = 2 * f + crt_rand() % (2 * f + 1);
        if (f > 1) {
            const int32_t k = std::max(1, n * 70 / 100);
            wld_gen_place_around(*s, 1, 1, st_farm, k);
            wld_gen_place_around(*s, 2, f, st_farm, n - k);
        } else {
            wld_gen_place_around(*s, 1, 1, st_farm, n);
        }
        // From f to 2f works, starting one ring further out than the farms. With f = 2 and m = 3,
        // 2 go in ring 2 and 1 in rings 3 to 4.
        const int32_t m = std::max(1, f + crt_rand() % (f + 1));
        if (2 * f > 2) {
            const int32_t k = std::max(1, m * 70 / 100);
            wld_gen_place_around(*s, 2, 2, st_works, k);
            wld_gen_place_around(*s, 3, 2 * f, st_works, m - k);
        } else {
            wld_gen_place_around(*s, 2, 2, st_works, m);
        }
    }
}

}  // namespace wld_gen

const std::vector<wld_gen_group_t>& wld_gen_biomes()
{
    return wld_gen::biomes;
}

const std::vector<wld_gen_group_t>& wld_gen_smalls()
{
    return wld_gen::smalls;
}

sz_t wld_gen_size(int32_t sz_tp)
{
    if (sz_tp <= 3)
        return {160, 100};
    switch (sz_tp) {
    case 4: return {240, 150};
    case 5: return {320, 200};
    case 6: return {480, 300};
    default: return {640, 400};
    }
}

bool wld_gen_size_ok(sz_t sz)
{
    // 3 stands for every setting up to 3 and 7 for every one above 6, so the loop meets all five
    // sizes.
    for (int32_t tp = 3; tp <= 7; ++tp)
        if (wld_gen_size(tp) == sz)
            return true;
    return false;
}

void load_wld_gen_tables()
{
    using namespace wld_gen;
    // Emptied first so that a second call does not add the groups twice.
    biomes.clear();
    for (const auto& t : rc::wld_small_ftrs)
        biomes.push_back({t[0], t[1], t[2]});
    smalls = split_triples(small_triples, std::size(small_triples));
    load_name_parts();
}

wmap_t& wld_gen_map()
{
    static wmap_t m;
    return m;
}

grid_t& wld_gen_land_grid()
{
    static grid_t g;
    return g;
}

grid_t& wld_gen_site_grid()
{
    static grid_t g;
    return g;
}

std::vector<std::vector<pt_t>>& wld_gen_regions()
{
    static std::vector<std::vector<pt_t>> v;
    return v;
}

int32_t wld_gen_paint_terrain(int32_t t, pt_t cell, int32_t count)
{
    grid_t& tiles = wld_gen_map().tiles;
    // A plain terrain grows as a single blob; only 30 and 31 are split into three layers.
    if (t != 30 && t != 31)
        return grid_grow_blob_at(tiles, cell.x, cell.y, count, t, 0, 0, nullptr);
    const std::vector<int32_t> layers = t == 30 ? std::vector<int32_t>{11, 10, 9} : std::vector<int32_t>{16, 15, 14};
    // b is 20 to 40 and a is 10 to 40, so the third share is 20 to 70 and never runs out. With b =
    // 30 and a = 25 the shares are 25, 30 and 45. Swapping the two draws would change the world a
    // seed gives.
    const int32_t b = 20 + crt_rand() % 21;
    const int32_t a = 10 + crt_rand() % 31;
    return grid_grow_layers_at(tiles, cell.x, cell.y, count, layers, {a, b, 100 - a - b}, 0, 0, nullptr);
}

int32_t wld_gen_paint_groups(const std::vector<wld_gen_group_t>& groups, int32_t base, int32_t limit)
{
    const grid_t& tiles = wld_gen_map().tiles;
    std::vector<wld_gen_group_t> order = groups;
    int64_t painted = 0;
    for (;;) {
        // A round that paints nothing (every share rounds to no cell) would repeat for ever.
        const int64_t before = painted;
        vec_shuffle(order);
        for (const wld_gen_group_t& g : order) {
            // The share is drawn anew each round, both ends included, and taken from base, not
            // from what is still open. With a base of 15680 and a share of 2 the group wants 313
            // cells.
            const int32_t p = g.hi > g.lo ? g.lo + crt_rand() % (g.hi - g.lo + 1) : g.lo;
            int64_t want = p == 100 ? base : int64_t(base) * p / 100;
            // At least one cell, so that every paint makes progress on a small map.
            want = std::max<int64_t>(1, std::min<int64_t>(want, limit - painted));
            for (;;) {
                // Collected again for each blob, since the last one has used up some of the open
                // cells.
                const std::vector<pt_t> open = grid_cells_eq(tiles, 0);
                if (open.empty())
                    return int32_t(painted);
                const pt_t c = open[rand_index(open.size())];
                const int32_t got = wld_gen_paint_terrain(g.t, c, int32_t(std::clamp<int64_t>(want, 0, INT_MAX)));
                painted += got;
                if (painted >= limit)
                    return int32_t(painted);
                // A blob hemmed in by painted ground falls short; the rest of its share starts
                // again from another open cell.
                if (got >= want)
                    break;
                want -= got;
            }
        }
        // An empty group list also ends here, after one round.
        if (painted == before)
            return int32_t(painted);
    }
}

void wld_gen_tundra(int32_t t, int32_t count)
{
    const grid_t& tiles = wld_gen_map().tiles;
    std::vector<pt_t> rim = grid_region_border(tiles, tiles.bounds(), 0);
    // With no such border there is no start cell, and the map simply gets no tundra.
    if (rim.empty())
        return;
    int32_t top = INT32_MAX;
    for (pt_t p : rim)
        top = std::min(top, p.y);
    // Keeps the start within an eighth of the map height below the topmost border cell, 12 rows on
    // a map 100 high. The topmost cell itself always stays, so the list is not empty for the draw
    // below.
    std::erase_if(rim, [&](pt_t p) { return p.y - top > tiles.h / 8; });
    const pt_t c = rim[rand_index(rim.size())];
    grid_grow_blob_at(wld_gen_map().tiles, c.x, c.y, count, t, 0, 0, nullptr);
}

const std::vector<wld_gen_res_t>& wld_gen_res_sites()
{
    static const std::vector<wld_gen_res_t> v = {{22, 2000}, {23, 8000}, {24, 8000}, {26, 2000},
                                                 {27, 4000}, {28, 8000}, {30, 2000}, {31, 4000},
                                                 {32, 8000}, {33, 8000}, {34, 4000}};
    return v;
}

wsite_t* wld_gen_put_site(int32_t type, pt_t cell)
{
    const int32_t f = site_size_by_type(type);
    // site_fits and wld_gen_place_around read any value but 0 as taken, so the type must not be 0.
    // The land grid is left as it is.
    grid_fill_rect(wld_gen_site_grid(), cell.x, cell.y, f, f, type);
    grid_t& tiles = wld_gen_map().tiles;
    for (pt_t c : site_cells(type, cell))
        if (tiles.contains(c) && tiles.at(c) >= 9 && tiles.at(c) <= 19)
            tiles.at(c) = 1;
    const auto& sprites = wld_site_sprites();
    const int32_t v = type > 0 && size_t(type) < sprites.size() ? int32_t(sprites[size_t(type)].pieces.size()) : 0;
    // A number is drawn only when there are two or more pieces, so a change in the sprite table
    // shifts the later draws and the world a seed gives.
    return site_create(cell, type, v >= 2 ? crt_rand() % v : 0, Str());
}

wsite_t* wld_gen_place_site(int32_t type, int32_t spacing, int32_t low, int32_t high)
{
    auto& regions = wld_gen_regions();
    if (regions.empty())
        return nullptr;
    const int32_t f = site_size_by_type(type);
    const int32_t n = int32_t(regions.size());
    // Brings a carried-over or outside value into range, negative ones too: -1 with four regions
    // becomes 3.
    wld_gen_quadrant = ((wld_gen_quadrant % n) + n) % n;
    const int32_t start = wld_gen_quadrant;
    do {
        const std::vector<pt_t>& cells = regions[size_t(wld_gen_quadrant)];
        // The index moves on after every region tried, a fitting one too, so that the next site
        // starts in the next quarter.
        wld_gen_quadrant = (wld_gen_quadrant + 1) % n;
        // The first fitting cell wins. When a full round of the regions finds none, the result is
        // null and the index is back at its start.
        for (pt_t c : cells)
            if (wld_gen::site_fits(c, type, f, spacing, low, high))
                return wld_gen_put_site(type, c);
    } while (wld_gen_quadrant != start);
    return nullptr;
}

void wld_generate(wmap_t& dest, int32_t seed)
{
    using namespace wld_gen;
    wld_gen_steps_shown.clear();
    wmap_t& m = wld_gen_map();
    grid_t& tiles = m.tiles;
    grid_t& land_grid = wld_gen_land_grid();
    grid_t& site_grid = wld_gen_site_grid();

    // 1. Size, seed, a clean slate.
    show_step(u"s_mk_wld_find");
    // Shown a second time, so the key stands twice in the list and the text stays for two pauses.
    show_step(u"s_mk_wld_find");
    const sz_t sz = wld_gen_size(wld_sz_tp);
    // Must come before the first draw in paint_sea; the map keeps the value rnd_seed gives back.
    m.params.seed = rnd_seed(seed);
    wld_gen_regions().clear();
    m.road_ps.clear();
    m.road_sites.clear();
    sites_clear();
    // The working map lives on between generations and is resized only when the size setting has
    // changed; step 2 clears it either way.
    if (m.width() != sz.w || m.height() != sz.h || tiles.w != sz.w || tiles.h != sz.h) {
        m.resize(sz, 0);
        land_grid.reset(sz.w, sz.h);
        site_grid.reset(sz.w, sz.h);
    }
    // 2. Clear.
    show_step(u"s_mk_wld_clr");
    tiles.fill(0);
    land_grid.fill(0);
    site_grid.fill(0);
    m.explored.reset(sz.w, sz.h, 0);
    // 3. Sea.
    show_step(u"s_mk_wld_sea");
    const int32_t land = sz.w * sz.h - paint_sea(tiles);
    // 4. Tundra.
    show_step(u"s_mk_wld_tdr");
    const int32_t e = 10 + crt_rand() % 11;
    wld_gen_tundra(6, land * e / 100);
    // 5. Biomes.
    for (const char16_t* k : {u"s_mk_wld_grs", u"s_mk_wld_fst", u"s_mk_wld_snd", u"s_mk_wld_mtn"})
        show_step(k);
    // The limit counts only cells painted here, so the tundra comes on top of the 70 %.
    wld_gen_paint_groups(wld_gen_biomes(), land, land * 70 / 100);
    // 6. Small terrains, until nothing is left unpainted.
    show_step(u"s_mk_wld_smalls");
    // The limit is far above any map size, so the painting ends only when no cell is 0.
    wld_gen_paint_groups(wld_gen_smalls(), land, 1000000000);
    // 7. Noise.
    show_step(u"s_mk_wld_noises");
    paint_noise(tiles, land);
    // 8. Land regions.
    show_step(u"s_mk_wld_land");
    // Has to follow all the terrain painting and precede every site, since sites are sought only
    // in these lists.
    make_regions(tiles);
    // 9. Capitals and cities, then the roads between them.
    show_step(u"s_mk_wld_city_road");
    // With 15680 land cells these are 1, 7, 15 and 3; the capitals are still raised to 2. They are
    // numbers of attempts, as a site that fits nowhere is skipped.
    const int32_t c8 = land / 8000, c2 = land / 2000, c1 = land / 1000, c4 = land / 4000;
    for (int32_t i = 0; i < std::max(2, c8); ++i)
        wld_gen_place_site(st_cpt, 40, 0, 0);
    for (int32_t i = 0; i < c2; ++i)
        wld_gen_place_site(st_cty, 20, st_cty, st_cpt);
    // Built before the villages, so that the cleared land grid keeps the later sites off the
    // roads.
    wld_gen_roads();
    // 10. Villages and dungeons.
    show_step(u"s_mk_wld_vlg_dgn");
    for (int32_t i = 0; i < c1; ++i)
        wld_gen_place_site(st_vlg, 0, 0, 0);
    for (int32_t t = 40; t <= 44; ++t)
        for (int32_t i = 0; i < c4; ++i)
            wld_gen_place_site(t, 15, 40, 44);
    // 11. Names.
    show_step(u"s_mk_wld_name");
    sites_name_all();
    // 12. Small sites and resources.
    show_step(u"s_mk_wld_hos_res");
    for (int32_t t = 50; t <= 53; ++t)
        for (int32_t i = 0; i < c1; ++i)
            wld_gen_place_site(t, 10, 50, 53);
    // With 15680 land cells a type at 2000 is tried 7 times and one at 8000 once; less land than
    // the divisor gives none.
    for (const wld_gen_res_t& r : wld_gen_res_sites())
        for (int32_t i = 0; i < land / r.land_per_site; ++i)
            wld_gen_place_site(r.type, 0, 0, 0);
    // 13. Fields, farms and works.
    show_step(u"s_mk_wld_frm_wrk");
    farms_and_works();
    // 14. The world map takes the result.
    dest.copy_from(m);
    dest.dirty = 1;
}

bool wld_new_generated(int32_t seed)
{
    if (!wld_gen_pause_off)
        show_progress_screen(ntf_block, notice_font_default, Str(u"bgs/mk_wld"));
    wmap_t& m = wld_map();
    wld_generate(m, seed);
    m.explored.reset(m.width(), m.height(), 0);
    wld_map_setup();
    // Goes through show_text rather than show_step, so this key does not join wld_gen_steps_shown.
    wld_gen::show_text(u"s_mk_wld_time");
    wld_gen::show_text(u"s_mk_wld_time");
    return true;
}

void wld_gen_show_text(const char16_t* key)
{
    wld_gen::show_text(key);
}

void wld_gen_screen_hide()
{
    // With pauses off no notice was put up by this code, so none is taken down.
    if (!wld_gen_pause_off)
        notice_hide();
}
