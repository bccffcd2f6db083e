#include "story/guild.h"

#include <algorithm>
#include <climits>

#include <lua.hpp>

#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "base/debug_out.h"
#include "base/kv_doc.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "rules/rec_walk.h"

namespace guild {

// Keys of the number lines, in the order "main.txt" holds them ("feas" goes second after "axp").
struct num_key_t {
    const char* key;
    int32_t guild_state_t::*field;
};
constexpr num_key_t head_keys[] = {{"alv", &guild_state_t::alv}, {"axp", &guild_state_t::axp}};
constexpr num_key_t tail_keys[] = {{"fea_ret", &guild_state_t::fea_ret},
                                   {"er_ok", &guild_state_t::er_ok},
                                   {"er_dgns", &guild_state_t::er_dgns},
                                   {"er_jobs", &guild_state_t::er_jobs},
                                   {"er_wqts", &guild_state_t::er_wqts}};

// Text field of the record on top; a missing field gives the fallback.
Str str_field(sc_t& sc, const char* name, const char16_t* fallback)
{
    Str s;
    if (!sc.get_str_field(name, s))
        s = Str(fallback);
    return s;
}

// Size after a key: one past the highest key seen.
void grow(int32_t& size, int32_t key) { size = std::max(size, key + 1); }

// Reads a whole table of records by number key; false when the global is not a table.
bool read_table(const char* table, const std::function<void(sc_t&, int32_t)>& fill)
{
    sc_t& sc = script_context();
    const uint32_t old_flags = sc.reader_flags;
    sc.reader_flags = 0;  // record lists are appended in order, not placed by key
    // The top key stays below INT32_MAX so that a table's size (highest key + 1) fits.
    const bool ok = lua_recs_walk(table, 0, INT32_MAX - 1, [&](int32_t id) { fill(sc, id); });
    sc.reader_flags = old_flags;
    return ok;
}

// List global: the numbers of a Lua list; a missing list stays empty.
void read_list(const char* name, std::vector<int32_t>& out)
{
    out.clear();
    std::vector<int> got;
    const uint32_t old_flags = script_context().reader_flags;
    script_context().reader_flags = 0;
    if (lua_get_int_vec(name, got, 1))
        out.assign(got.begin(), got.end());
    script_context().reader_flags = old_flags;
}

// Text by key.
const Str& tx(const char16_t* key) { return get_text(key).n; }

}  // namespace guild

guild_db_t& guild_db()
{
    static guild_db_t db;
    return db;
}

const fea_t& fea_get(int32_t id)
{
    static const fea_t empty;
    const auto& m = guild_db().feas;
    const auto it = m.find(id);
    return it == m.end() ? empty : it->second;
}

const alv_t& alv_get(int32_t lv)
{
    static const alv_t empty;
    const auto& m = guild_db().alvs;
    const auto it = m.find(lv);
    return it == m.end() ? empty : it->second;
}

guild_state_t& guild_st()
{
    static guild_state_t st;
    return st;
}

void load_guild_features()
{
    guild_db_t& db = guild_db();
    db = guild_db_t{};
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    const int top = lua_gettop(sc.L);
    guild::read_list("_feas_ag_menu", db.ag_menu);
    guild::read_list("_feas_kit", db.kit);
    guild::read_list("_feas_er", db.er);
    guild::read_list("_feas_er2", db.er2);
    if (sc.has_global("_fea_max_stk")) {
        sc.push_global("_fea_max_stk");
        int v = -1;
        sc.pop_int(v);
        db.max_stk = v;
    }
    lua_settop(sc.L, top);
    // A table that is not one stops the loader: the tables after it stay unread.
    if (!guild::read_table("_feas_db", [&](sc_t& s, int32_t id) {
            fea_t& f = db.feas[id];
            s.get_str_field("o", f.icon);
            f.name = guild::str_field(s, "n", text_missing);
            f.desc = guild::str_field(s, "d", text_missing);
            s.opt_int_field("v", f.v);
            s.opt_int_field("f", f.flags);
            s.opt_int_field("er_mod", f.er_mod);
            guild::grow(db.fea_size, id);
        }))
        return;
    if (!guild::read_table("_elt_rwds", [&](sc_t& s, int32_t id) {
            elt_rwd_t& r = db.elt_rwds[id];
            s.opt_int_field("t", r.kind);
            s.opt_int_field("num", r.num);
            s.opt_int_field("mod", r.mod);
            guild::grow(db.elt_size, id);
            // Not refused: the rules use the values as they stand, the data's author hears of them.
            if (r.num <= 0)
                debug_print(str_fmt(u"_elt_rwds[%d]: \"num\" %d is met before anything is done", id, r.num));
            if (r.mod < -6 || r.mod > 6)
                debug_print(str_fmt(u"_elt_rwds[%d]: \"mod\" %d is past the reward tiers 0..6", id, r.mod));
        }))
        return;
    guild::read_table("_alvs_db", [&](sc_t& s, int32_t id) {
        alv_t& a = db.alvs[id];
        a.name = guild::str_field(s, "n", text_missing);
        std::vector<int> v;
        if (s.get_int_vec_field("feas", v))
            a.feas.assign(v.begin(), v.end());
        guild::grow(db.alv_size, id);
    });
}

void guild_reset()
{
    guild_state_t& g = guild_st();
    const int32_t keep = g.badge_axp;
    g = guild_state_t{};
    g.badge_axp = keep;
}

void write_guild_state(kv_doc_t& doc)
{
    const guild_state_t& g = guild_st();
    if (world_kind != wk_generated || g.alv < 0)
        return;
    for (const auto& k : guild::head_keys)
        doc.put_int(k.key, g.*k.field);
    Str list;
    int_vec_append_list(g.feas, list);
    doc.put_text("feas", list);
    for (const auto& k : guild::tail_keys)
        doc.put_int(k.key, g.*k.field);
}

void read_guild_state(const kv_doc_t& doc)
{
    if (world_kind != wk_generated)
        return;
    guild_state_t& g = guild_st();
    for (const auto& k : guild::head_keys)
        doc.get_int(k.key, g.*k.field);
    for (const auto& k : guild::tail_keys)
        doc.get_int(k.key, g.*k.field);
    // A level past the table would name no level: the highest one stands; below -1 is no member.
    const int32_t top_lv = std::max(guild_db().alv_size - 1, 0);
    g.alv = std::clamp(g.alv, -1, top_lv);
    Str text;
    if (doc.get_str("feas", text)) {
        std::vector<int32_t> v;
        if (str_to_int_list(v, text.c_str())) {
            // A triple cut short would be looked up past the list's end: it is dropped.
            v.resize(v.size() - v.size() % 3);
            g.feas = std::move(v);
        } else {
            debug_print(str_fmt(u"main.txt: \"feas\" is not a list of numbers (\"%s\"), kept", text));
        }
    }
    g.alv_shown_hdr = g.alv;
    g.alv_shown_town = g.alv;
}

int32_t fea_index(int32_t id)
{
    const std::vector<int32_t>& f = guild_st().feas;
    for (size_t i = 0; i + 2 < f.size(); i += 3)
        if (f[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

bool has_fea(int32_t id) { return fea_index(id) >= 0; }

int32_t fea_uses(int32_t id)
{
    const int32_t i = fea_index(id);
    return i < 0 ? 0 : guild_st().feas[static_cast<size_t>(i) + 1];
}

bool has_er() { return has_fea(fea_elite); }
bool guild_board_open() { return has_er(); }
bool has_fea22() { return has_fea(fea_reserves); }
bool has_fea29() { return has_fea(fea_warehouse); }
int32_t fea26_uses() { return fea_uses(fea_quests); }
int32_t fea27_uses() { return fea_uses(fea_profit); }
int32_t fea28_uses() { return fea_uses(fea_craft_fee); }
Str er_fea_name() { return fea_get(fea_elite).name; }

Str fea_ico24(int32_t id) { return str_fmt(u"<ico24=ico/%s>", fea_get(id).icon); }

Str fea_label(int32_t id)
{
    Str s = fea_ico24(id);
    s += u' ';
    s += fea_get(id).name;
    return s;
}

Str fmt_tip_id(const char16_t* word, int32_t n) { return str_fmt(u"#%s_%d", word ? word : u"", n); }

Str alv_seal_img(int32_t i)
{
    if (int64_t(i) <= int64_t(guild_st().alv) + 1)
        return str_fmt(u"ico/alv_%d", i);
    return Str(u"ico/seal");
}

Str alv_title(int32_t i, int32_t size)
{
    Str s = str_fmt(u"<ico%d=%s>", size, alv_seal_img(i));
    s += u' ';
    const bool known = int64_t(i) <= int64_t(guild_st().alv) + 1;
    s += mk_c_hilite(known ? alv_get(i).name.c_str() : u"???");
    return s;
}

Str alv_feas_text(int32_t i)
{
    const std::vector<int32_t>& pairs = alv_get(i).feas;
    Str out;
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        const int32_t id = pairs[k];
        Str line = fea_label(id);
        if (pairs[k + 1] > 1)
            line.append_fmt(u" <c=twa n>x%d</c>", pairs[k + 1]);
        if (!out.empty())
            out += u'\n';
        out += mk_tip_b(line.c_str(), fmt_tip_id(u"fea", id).c_str());
    }
    return out.empty() ? guild::tx(u"s_none") : out;
}
