// Local map tiles and templates: the tables read from Lua at start-up and their look-ups.
#include "maps/loc_tpl.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "maps/grid_gen.h"

namespace loc_tpl {

// Group count: 8100 and the twelve item groups.
constexpr size_t group_count = 13;
// Group codes in table order.
constexpr std::array<int32_t, group_count> group_codes = {ltg_trees,   ltg_wood,  ltg_wood_lo, ltg_wood_hi, ltg_stone,
                                                          ltg_stone_lo, ltg_stone_hi, ltg_ore, ltg_ore_lo,  ltg_ore_hi,
                                                          ltg_raw,      ltg_raw_lo,  ltg_raw_hi};

// Tables: everything the loaders fill, read-only afterwards.
struct tables_t {
    std::map<int32_t, tile2_t> tiles;                            // tile table
    std::array<std::vector<int32_t>, group_count> groups;        // members per group, table order
    std::map<int32_t, tmap_params_t> tpls;                       // map templates
    std::map<int32_t, std::vector<int32_t>> levels;              // level lists by site type
    std::vector<int32_t> btl_bsc, btl_adv;                       // battle map lists
};

tables_t& tables()
{
    static tables_t t;
    return t;
}

// Group index of a code, -1 for a number that is no group code.
int group_index(int32_t code)
{
    for (size_t i = 0; i < group_count; ++i)
        if (group_codes[i] == code)
            return int(i);
    return -1;
}

// Note: a skipped record or a bad field, with the table and the record id.
void note(const char* table, int32_t id, const char16_t* what)
{
    debug_print(str_fmt(u"%S[%d]: %s", table, id, what));
}

// Integer field of the table on top: true with the truncated value when it is a number; a field
// of another kind is noted and reads as absent.
bool int_field(sc_t& sc, const char* table, int32_t id, const char* name, int32_t& out)
{
    lua_getfield(sc.L, -1, name);
    const int type = lua_type(sc.L, -1);
    bool ok = false;
    if (type == LUA_TNUMBER) {
        out = lua_num_to_int(lua_tonumber(sc.L, -1));
        ok = true;
    } else if (type != LUA_TNIL) {
        note(table, id, str_fmt(u"\"%S\" is not a number", name).c_str());
    }
    lua_pop(sc.L, 1);
    return ok;
}

// Number array at index: elements 1..n, each a number truncated; false (out empty) when any
// element is not a number or the value is not a table.
bool num_array(sc_t& sc, int index, std::vector<int32_t>& out)
{
    out.clear();
    const int t = sc.abs_index(index);
    if (t == 0 || !lua_istable(sc.L, t))
        return false;
    const size_t n = lua_objlen(sc.L, t);
    out.reserve(std::min<size_t>(n, size_t(sc_max_index)));
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(sc.L, t, int(i));
        const bool num = lua_type(sc.L, -1) == LUA_TNUMBER;
        if (num)
            out.push_back(lua_num_to_int(lua_tonumber(sc.L, -1)));
        lua_pop(sc.L, 1);
        if (!num) {
            out.clear();
            return false;
        }
    }
    return true;
}

// Global number array: the global's elements; empty when it is missing or not an array of numbers.
std::vector<int32_t> global_array(sc_t& sc, const char* name)
{
    std::vector<int32_t> out;
    sc.push_global(name);
    if (!lua_isnil(sc.L, -1) && !num_array(sc, -1, out))
        debug_print(str_fmt(u"%S: not a list of numbers, read as empty", name));
    lua_pop(sc.L, 1);
    return out;
}

// Walks the numeric keys of the global table name; fn sees the value on top.
void walk_numeric(sc_t& sc, const char* name, const std::function<void(int32_t key)>& fn)
{
    if (!sc.L)
        return;
    sc.push_global(name);
    if (lua_istable(sc.L, -1)) {
        sc.walk([&] {
            if (lua_type(sc.L, -2) == LUA_TNUMBER)
                fn(lua_num_to_int(lua_tonumber(sc.L, -2)));
            return true;
        });
    }
    lua_pop(sc.L, 1);
}

// Percent clamp: a template percentage kept within 0..100.
int32_t pct(int32_t v)
{
    return std::clamp(v, 0, 100);
}

// Reads one pair list of a template: triples {tile, low, high} as pairs {tile, amount range}.
void read_pairs(sc_t& sc, int32_t id, const char* name, std::vector<pt_t>& out)
{
    out.clear();
    lua_getfield(sc.L, -1, name);
    if (lua_isnil(sc.L, -1)) {
        lua_pop(sc.L, 1);
        return;
    }
    std::vector<int32_t> v;
    if (!num_array(sc, -1, v)) {
        note("loc_map_tpls", id, str_fmt(u"\"%S\" is not a list of numbers", name).c_str());
    } else if (v.empty() || v.size() % 3 != 0) {
        if (!v.empty())
            note("loc_map_tpls", id, str_fmt(u"\"%S\" is not a list of triples", name).c_str());
    } else {
        for (size_t i = 0; i < v.size(); i += 3) {
            // A percentage outside 0..100 would read as a huge amount once packed; ends given the
            // wrong way round are swapped.
            int32_t lo = pct(v[i + 1]), hi = pct(v[i + 2]);
            if (lo != v[i + 1] || hi != v[i + 2])
                note("loc_map_tpls", id, str_fmt(u"\"%S\": a percentage outside 0..100 was clamped", name).c_str());
            if (hi < lo) {
                std::swap(lo, hi);
                note("loc_map_tpls", id, str_fmt(u"\"%S\": a high end below the low end was swapped", name).c_str());
            }
            out.push_back({v[i], loc_tpl_amount(lo, hi)});
        }
    }
    lua_pop(sc.L, 1);
}

// Item lists of the groups 8110 to 8142, in group order.
std::array<const std::vector<int32_t>*, group_count - 1> item_lists(const loc_itm_lists_t& l)
{
    return {&l.woods, &l.woods_lo, &l.woods_hi, &l.stones, &l.stones_lo, &l.stones_hi,
            &l.ores,  &l.ores_lo,  &l.ores_hi,  &l.raw_all, &l.raw_lo,   &l.raw_hi};
}

// Installs the tile look-up over the table.
void install_lookup()
{
    loc_tile_hook_set([](int32_t id) -> const tile2_t* {
        const auto& t = tables().tiles;
        auto it = t.find(id);
        return it == t.end() ? nullptr : &it->second;
    });
}

// Default level list.
const std::vector<int32_t>& default_levels()
{
    static const std::vector<int32_t> d = {loc_tpl_none, -1, -1};
    return d;
}

}  // namespace loc_tpl

loc_tpl_hooks_t& loc_tpl_hooks()
{
    static loc_tpl_hooks_t h;
    return h;
}

const std::map<int32_t, tile2_t>& loc_tiles()
{
    return loc_tpl::tables().tiles;
}

bool loc_tile_group(int32_t code, std::vector<int32_t>& out)
{
    const int i = loc_tpl::group_index(code);
    if (i < 0)
        return false;
    out = loc_tpl::tables().groups[size_t(i)];
    return true;
}

int32_t loc_tile_pick(int32_t id)
{
    const int i = loc_tpl::group_index(id);
    if (i < 0)
        return id;
    const std::vector<int32_t>& g = loc_tpl::tables().groups[size_t(i)];
    // An empty group has no member to give: 0 places nothing (a draw modulo 0 otherwise).
    if (g.empty())
        return 0;
    return g[rand_index(g.size())];
}

const std::map<int32_t, tmap_params_t>& loc_map_tpls()
{
    return loc_tpl::tables().tpls;
}

const tmap_params_t& loc_map_tpl(int32_t id)
{
    static const tmap_params_t empty;
    const auto& t = loc_tpl::tables().tpls;
    auto it = t.find(id);
    return it == t.end() ? empty : it->second;
}

const std::vector<int32_t>& loc_level_list(int32_t site_type)
{
    const auto& t = loc_tpl::tables().levels;
    auto it = t.find(site_type);
    if (it == t.end() || it->second.size() < 3 || it->second.size() % 2 == 0)
        return loc_tpl::default_levels();
    return it->second;
}

int32_t loc_level_tpl(int32_t site_type, int32_t level)
{
    const std::vector<int32_t>& l = loc_level_list(site_type);
    const size_t k = l.size() / 2;
    const int32_t top = l.back();
    for (size_t i = 0; i < k; ++i) {
        const int32_t first = l[2 * i + 1];
        const int32_t upper = i + 1 < k ? l[2 * i + 3] - 1 : top;
        if (first <= level && level <= upper)
            return l[2 * i];
    }
    return loc_tpl_none;
}

pt_t loc_level_range(int32_t site_type)
{
    const std::vector<int32_t>& l = loc_level_list(site_type);
    return {l[1], l.back()};
}

const std::vector<int32_t>& loc_btl_maps_bsc()
{
    return loc_tpl::tables().btl_bsc;
}

const std::vector<int32_t>& loc_btl_maps_adv()
{
    return loc_tpl::tables().btl_adv;
}

void load_loc_tiles()
{
    namespace lt = loc_tpl;
    sc_t& sc = script_context();
    lt::tables_t& t = lt::tables();
    t.groups[0] = lt::global_array(sc, "_lts_tree_s");
    const loc_itm_lists_t lists = loc_tpl_hooks().itm_lists ? loc_tpl_hooks().itm_lists() : loc_itm_lists_t();
    const auto item_lists = lt::item_lists(lists);
    lt::walk_numeric(sc, "loc_tiles", [&](int32_t id) {
        if (!lua_istable(sc.L, -1))
            return;
        tile2_t rec;
        if (!sc.get_str_field("n", rec.n))
            rec.n = text_missing;
        if (!lt::int_field(sc, "loc_tiles", id, "mov", rec.mov))
            return;
        // Ids below 1000 would not keep their width in the saved map, and 8100-8142 are group codes.
        if (id < 1000 || (id >= ltg_first && id <= ltg_last)) {
            lt::note("loc_tiles", id, u"not a tile id (1000 or more, not 8100-8142), skipped");
            return;
        }
        rec.vis = rec.mov;
        lt::int_field(sc, "loc_tiles", id, "vis", rec.vis);
        lt::int_field(sc, "loc_tiles", id, "op", rec.op);
        lt::int_field(sc, "loc_tiles", id, "itm", rec.itm);
        lt::int_field(sc, "loc_tiles", id, "flags", rec.flags);
        const int32_t itm = rec.itm;
        t.tiles[id] = std::move(rec);
        if (itm == 0)
            return;
        for (size_t g = 0; g < item_lists.size(); ++g) {
            const std::vector<int32_t>& l = *item_lists[g];
            std::vector<int32_t>& members = t.groups[g + 1];
            if (std::find(l.begin(), l.end(), itm) != l.end() &&
                std::find(members.begin(), members.end(), id) == members.end())
                members.push_back(id);
        }
    });
    lt::install_lookup();
}

void load_loc_map_tpls()
{
    namespace lt = loc_tpl;
    sc_t& sc = script_context();
    lt::tables_t& t = lt::tables();
    t.btl_bsc = lt::global_array(sc, "_bsc_btl_maps");
    t.btl_adv = lt::global_array(sc, "_adv_btl_maps");
    lt::walk_numeric(sc, "loc_map_tpls", [&](int32_t id) {
        if (!lua_istable(sc.L, -1))
            return;
        tmap_params_t p;
        if (!lt::int_field(sc, "loc_map_tpls", id, "grnd", p.grnd))
            return;
        lt::int_field(sc, "loc_map_tpls", id, "bdr", p.bdr);
        lt::int_field(sc, "loc_map_tpls", id, "flags", p.flags);
        lt::read_pairs(sc, id, "grnds", p.grnds);
        lt::read_pairs(sc, id, "walls", p.walls);
        lt::read_pairs(sc, id, "noiss", p.noiss);
        lt::read_pairs(sc, id, "bdrs", p.bdrs);
        t.tpls[id] = std::move(p);
    });
}

void load_loc_tp_map_infos()
{
    namespace lt = loc_tpl;
    sc_t& sc = script_context();
    lt::walk_numeric(sc, "loc_tp_map_infos", [&](int32_t id) {
        std::vector<int32_t> v;
        if (!lt::num_array(sc, -1, v))
            lt::note("loc_tp_map_infos", id, u"not a list of numbers, read as empty");
        lt::tables().levels[id] = std::move(v);
    });
}

void load_loc_maps()
{
    load_loc_tiles();
    load_loc_map_tpls();
    load_loc_tp_map_infos();
}

void loc_maps_clear()
{
    loc_tpl::tables() = loc_tpl::tables_t();
    loc_tile_hook_set(nullptr);
}

bool loc_map_t::find_entry(pt_t& p) const
{
    if (p.x != -10 || p.y < -15 || p.y > -11)
        return false;
    // Codes -11 .. -14 name one role each; -15 takes any of the four.
    static constexpr int32_t ops[4] = {3022, 3023, 3020, 3021};
    const int32_t want = p.y == -15 ? 0 : ops[-11 - p.y];
    for (int32_t y = 0; y < tiles.h; ++y)
        for (int32_t x = 0; x < tiles.w; ++x) {
            const int32_t op = loc_tile_by_id(tiles.at(x, y)).op;
            const bool hit = want != 0 ? op == want : op >= lt_op_entry_first && op <= lt_op_entry_last;
            if (hit) {
                p = {x, y};
                return true;
            }
        }
    return false;
}
