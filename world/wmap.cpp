// The world map class, its two cell tables and the start-up loading of the world's tables.
#include "world/wmap.h"

#include <algorithm>
#include <cmath>

#include "app/game_mode.h"
#include "app/tex.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "maps/map_opts.h"
#include "world/wld_gen.h"
#include "world/wsite.h"

namespace wmap {

// The fixed-world tile table; null until first use.
std::unique_ptr<std::vector<wld_tile_t>> tiles;

void build_tiles()
{
    static const struct {
        const char* k;
        int32_t walk;
        char16_t ch;
        uint32_t c;
    } rows[7] = {{"", 0, 0, 0},
                 {"land", 2, u' ', 0xFFFFFFFF},
                 {"forest", 3, u'T', 0xFF00FF00},
                 {"hill", 3, u'^', 0xFFFFFF00},
                 {"mountain", 6, u'M', 0xFFFF8000},
                 {"lake", 6, u'-', 0xFF00FFFF},
                 {"sea", 6, u'~', 0xFF0000FF}};
    tiles = std::make_unique<std::vector<wld_tile_t>>(7);
    std::vector<text2_t*> recs;
    for (size_t i = 0; i < 7; ++i) {
        wld_tile_t& t = (*tiles)[i];
        t.k.assign_utf8(rows[i].k);
        t.walk = rows[i].walk;
        t.fly = 0;
        t.ch = rows[i].ch;
        t.c = rows[i].c;
        recs.push_back(&t);
    }
    std::vector<Str> keys;
    for (const wld_tile_t& t : *tiles)
        keys.push_back(t.k);
    lua_read_text_table(u"wld_tiles", recs, false);
    // A text row without a key keeps the built-in one.
    for (size_t i = 0; i < 7; ++i)
        if ((*tiles)[i].k.empty())
            (*tiles)[i].k = keys[i];
}

// Terrains: the 22 records once loaded.
std::vector<wld_terr_t>& terrs()
{
    static std::vector<wld_terr_t> v;
    return v;
}

// Reads an int32 field of the table on top; a missing field leaves out alone, a field that is not a
// number is noted and leaves it alone too.
void terr_int(sc_t& sc, int32_t key, const char* name, int32_t& out)
{
    lua_getfield(sc.L, -1, name);
    if (lua_type(sc.L, -1) == LUA_TNUMBER)
        out = lua_num_to_int(lua_tonumber(sc.L, -1));
    else if (!lua_isnil(sc.L, -1))
        debug_print(str_fmt(u"_wld_terrs_db[%d]: \"%S\" is not a number, kept %d", key, name, out));
    lua_pop(sc.L, 1);
}

}  // namespace wmap

const wld_tile_t& wld_tile_by_id(int32_t id)
{
    if (!wmap::tiles)
        wmap::build_tiles();
    const auto& v = *wmap::tiles;
    return v[id >= 0 && size_t(id) < v.size() ? size_t(id) : 0];
}

int32_t world_tile_by_char(char16_t c)
{
    const char16_t low = char16_t(c & 0xFF);
    for (int32_t id = 1; id <= 6; ++id)
        if (wld_tile_by_id(id).ch == low)
            return id;
    return 1;
}

void wld_tiles_reset()
{
    wmap::tiles.reset();
}

std::vector<wld_terr_t>& wld_terrs()
{
    return wmap::terrs();
}

const wld_terr_t& wld_terr_by_id(int32_t id)
{
    static const wld_terr_t def;
    const auto& v = wmap::terrs();
    return id >= 0 && id < wld_terr_count && size_t(id) < v.size() ? v[size_t(id)] : def;
}

void load_wld_terrs()
{
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    sc.push_global("_wld_terrs_db");
    if (!lua_istable(sc.L, -1)) {
        lua_pop(sc.L, 1);
        return;
    }
    auto& v = wmap::terrs();
    v.resize(wld_terr_count);
    sc.walk([&] {
        const int32_t k = lua_type(sc.L, -2) == LUA_TNUMBER ? lua_key_to_int(lua_tonumber(sc.L, -2)) : -1;
        if (k < 0 || k >= wld_terr_count) {
            debug_print(u"_wld_terrs_db: a key outside 0..21 skipped");
            return true;
        }
        if (!lua_istable(sc.L, -1)) {
            debug_print(str_fmt(u"_wld_terrs_db[%d]: not a table, skipped", k));
            return true;
        }
        wld_terr_t& t = v[size_t(k)];
        if (!sc.get_str_field("n", t.n))
            t.n = text_missing;
        wmap::terr_int(sc, k, "c", t.c);
        wmap::terr_int(sc, k, "mov", t.mov);
        return true;
    });
    lua_pop(sc.L, 1);
}

wld_map_hooks_t& wld_map_hooks()
{
    static wld_map_hooks_t h;
    return h;
}

int32_t wld_site_size(int32_t type)
{
    const auto& h = wld_map_hooks().site_size;
    return std::clamp(h ? h(type) : site_size_by_type(type), 1, 3);
}

int32_t wmap_t::pass_at(int32_t x, int32_t y) const
{
    if (!tiles.contains({x, y}))
        return pass_obst;
    if (world_kind == wk_generated) {
        const grid_t& roads = wld_road_grid();
        if (roads.contains({x, y}) && roads.at(x, y) != 0)
            return 1;
        return wld_terr_by_id(tiles.at(x, y)).mov;
    }
    return wld_tile_by_id(tiles.at(x, y)).walk;
}

int32_t wmap_t::fly_pass_at(int32_t, int32_t) const
{
    return 2;
}

void wmap_t::save(kv_doc_t&) const {}

bool wmap_t::load(kv_doc_t&)
{
    return true;
}

Str wmap_t::tile_name(int32_t cell) const
{
    return world_kind == wk_generated ? wld_terr_by_id(cell).n : wld_tile_by_id(cell).n;
}

void wmap_t::explore(pt_t p, int32_t radius)
{
    if (world_kind == wk_fixed)
        bmp.mark(p.x, p.y, radius);
    else
        pf_map_t::explore(p, radius);
}

bool wmap_t::is_explored(int32_t x, int32_t y) const
{
    if (god_view != 0 || wld_god != 0)
        return true;
    if (world_kind == wk_fixed)
        return bmp.test(x, y);
    return pf_map_t::is_explored(x, y);
}

void wmap_t::on_resize()
{
    pf_map_t::on_resize();
    if (world_kind == wk_fixed)
        bmp.create(width(), height(), 1);
}

void wmap_t::copy_from(const wmap_t& o)
{
    params = o.params;
    tiles = o.tiles;
    explored = o.explored;
    road_ps = o.road_ps;
    road_sites = o.road_sites;
}

wmap_t& wld_map()
{
    static wmap_t m;
    return m;
}

int32_t wld_tile_px = 32;
int32_t wld_cols = 0;
int32_t wld_rows = 0;

Str wld_site_sprite_name(int32_t type)
{
    return str_fmt(u"wld/ws_%02d", type);
}

Str wld_terr_sprite_name(int32_t terr)
{
    return str_fmt(u"wld/wt_%02d", terr);
}

namespace {
// Image cache epoch the site sprites were cut in; 0 before the first cut. Emptying the cache (the
// end of a run) frees their pictures, so the next use cuts them again.
uint32_t site_sprites_epoch = 0;
}  // namespace

std::vector<tile_set_t>& wld_site_sprites()
{
    static std::vector<tile_set_t> v(wld_site_types);
    // Cut on first use, not at start-up: decoding the sheets took a good part of the start, and
    // the main menu shows none of them.
    if (site_sprites_epoch != img_cache_epoch())
        wld_load_site_sprites();
    return v;
}

void wld_load_site_sprites()
{
    site_sprites_epoch = img_cache_epoch();
    auto& v = wld_site_sprites();
    v.assign(wld_site_types, tile_set_t());
    for (int32_t t = 1; t < wld_site_types; ++t) {
        const Str name = wld_site_sprite_name(t);
        if (!image_exists(name))
            continue;
        const int32_t s = wld_site_size(t);
        v[size_t(t)].cut(name, 256 * s, 256 * s + 256);
    }
}

void load_world_tables()
{
    load_wld_terrs();
    load_wld_gen_tables();
}
