// Record tables of the data scripts: the walk over their number keys.
#include "rules/rec_walk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "rules/fixed_ids.h"

Str lua_walk_key_text(sc_t& sc)
{
    lua_pushvalue(sc.L, -2);
    Str s;
    if (lua_type(sc.L, -1) == LUA_TNUMBER || lua_type(sc.L, -1) == LUA_TSTRING)
        sc.to_str(s, -1);
    else
        s.append_ansi(lua_typename(sc.L, lua_type(sc.L, -1)));
    lua_pop(sc.L, 1);
    return s;
}

void lua_rec_note(const char* table, int32_t id, const char16_t* what)
{
    debug_print(str_fmt(u"%s[%d]: %s", str_from_ansi(table), id, what));
}

std::vector<int32_t> lua_rec_ids(const Str& name, int32_t lo, int32_t hi)
{
    sc_t& sc = script_context();
    std::vector<int32_t> ids;
    sc.walk([&] {
        // A table of millions of entries must not hold up a quit.
        if (sc_stop_requested())
            return false;
        bool num = lua_type(sc.L, -2) == LUA_TNUMBER;
        double k = num ? lua_tonumber(sc.L, -2) : 0;
        if (!num || k != std::floor(k) || k < lo || k > hi) {
            if (lo == INT32_MIN && hi == INT32_MAX)
                debug_print(str_fmt(u"%s[%s]: not a whole-number id, skipped", name, lua_walk_key_text(sc)));
            else
                debug_print(str_fmt(u"%s[%s]: not an id from %d to %d, skipped", name, lua_walk_key_text(sc), lo, hi));
            return true;
        }
        ids.push_back(static_cast<int32_t>(k));
        return true;
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool lua_recs_walk(const char* table, int32_t lo, int32_t hi, const rec_walk_fn& fn)
{
    sc_t& sc = script_context();
    if (!sc.L) return false;
    const Str name = str_from_ansi(table);
    int top = lua_gettop(sc.L);
    sc.push_global(table);
    if (!lua_istable(sc.L, -1)) {
        debug_print(str_fmt(u"%s: missing or not a table", name));
        lua_settop(sc.L, top);
        return false;
    }
    size_t read = 0;
    for (int32_t id : lua_rec_ids(name, lo, hi)) {
        if (sc_stop_requested())
            break;
        lua_rawgeti(sc.L, -1, id);
        if (lua_istable(sc.L, -1)) {
            int inner = lua_gettop(sc.L);
            fn(id);
            ++read;
            lua_settop(sc.L, inner);
        } else {
            lua_rec_note(table, id, u"not a table, skipped");
        }
        lua_pop(sc.L, 1);
    }
    if (read == 0 && !sc_stop_requested())
        debug_print(str_fmt(u"%s: no record, nothing read", name));
    lua_settop(sc.L, top);
    return true;
}

namespace rec_walk_cpp {

// One row of rules/fixed_ids.h as the vital check reads it.
struct fixed_row_t {
    const char* kind;  // kind of record
    int32_t id;        // fixed id
    const char* key;   // key of the bundled record
    bool need;         // built behaviour needs the record
};

const std::vector<fixed_row_t>& fixed_rows()
{
    static const std::vector<fixed_row_t> rows = {
#define OMB_FID_ROW(kind, id, key, need, meaning) {#kind, id, #key, (need) != 0},
        OMB_FIXED_IDS(OMB_FID_ROW)
#undef OMB_FID_ROW
    };
    return rows;
}

// The record id that a fixed row names in a vital table, or nullopt when the row is not one of
// its records: a condition made from a power is that power's record; item templates 1-249 are
// built into the program.
std::optional<int32_t> row_rec_in(const fixed_row_t& r, std::string_view table)
{
    const std::string_view kind = r.kind;
    if (table == "pwrs2" && kind == "pwr") return r.id;
    if (table == "pwrs2" && kind == "pcond") return r.id - 1000;
    if (table == "itms" && kind == "itm_tpl" && (r.id < 1 || r.id > 249)) return r.id;
    const std::pair<std::string_view, std::string_view> own[] = {
        {"clss2", "cls"}, {"skls", "skl"}, {"mons", "mon"}};
    for (const auto& [t, k] : own)
        if (table == t && kind == k) return r.id;
    return std::nullopt;
}

// Missing records by id, each with the row that names it.
using missing_t = std::map<int32_t, const fixed_row_t*>;

// "id (key), id (key), ... and N more": a long list names its first ten.
std::string id_list(const missing_t& ids)
{
    constexpr size_t shown = 10;
    std::string out;
    size_t n = 0;
    for (const auto& [id, r] : ids) {
        if (n == shown) break;
        out += (n++ ? ", " : "") + std::to_string(id) + " (" + r->key + ")";
    }
    if (ids.size() > shown) out += " and " + std::to_string(ids.size() - shown) + " more";
    return out;
}

}  // namespace rec_walk_cpp

const char* rule_table_file(std::string_view table)
{
    static const std::pair<std::string_view, const char*> files[] = {
        {"clss2", "en/clss.lua"}, {"u_tps", "en/clss.lua"},  {"skls", "en/skls.lua"},       {"mons", "en/mons.lua"},
        {"pwrs2", "en/pwrs.lua"}, {"itms", "en/itms.lua"},   {"items", "en/itm_texts.lua"}, {"races", "en/races.lua"}};
    for (const auto& [t, f] : files)
        if (t == table) return f;
    return "";
}

Str lua_rec_problem(const char* table, int32_t id)
{
    sc_t& sc = script_context();
    if (!sc.L) return Str();
    const int top = lua_gettop(sc.L);
    sc.push_global(table);
    const char* what = nullptr;
    if (lua_istable(sc.L, -1)) {
        lua_rawgeti(sc.L, -1, id);
        if (!lua_istable(sc.L, -1)) {
            what = "no record";
        } else {
            lua_pushnil(sc.L);
            if (lua_next(sc.L, -2) == 0) what = "an empty record";
        }
    }
    lua_settop(sc.L, top);
    if (!what) return Str();
    return str_from_utf8((std::string(what) + " in \"" + table + "\" (text/" + rule_table_file(table) + ")").c_str());
}

void lua_vital_table(const char* table, const char* what, int32_t lo, int32_t hi)
{
    namespace rw = rec_walk_cpp;
    sc_t& sc = script_context();
    if (!sc.L) return;
    const std::string quoted = std::string("\"") + table + "\"";
    const std::string place = utf8_from_wcs(exe_dir().view()) + "text/" + rule_table_file(table);
    std::string wrong;
    std::vector<int32_t> empty;
    rw::missing_t need;
    const int top = lua_gettop(sc.L);
    sc.push_global(table);
    const int type = lua_type(sc.L, -1);
    if (type == LUA_TNIL) {
        wrong = quoted + " is missing";
    } else if (type != LUA_TTABLE) {
        wrong = quoted + " is a " + lua_typename(sc.L, type) + ", not a table";
    } else {
        bool any = false;
        sc.walk([&] {
            const bool num = lua_type(sc.L, -2) == LUA_TNUMBER;
            const double k = num ? lua_tonumber(sc.L, -2) : 0;
            if (!(num && k == std::floor(k) && k >= lo && k <= hi && lua_istable(sc.L, -1))) return true;
            any = true;
            // A record of "{}" reads as the default record: a game played on it is played without it.
            lua_pushnil(sc.L);
            if (lua_next(sc.L, -2) == 0)
                empty.push_back(static_cast<int32_t>(k));
            else
                lua_pop(sc.L, 2);
            return true;
        });
        if (!any) wrong = quoted + " holds no record";
        // Deliberately more than the loaders' "a missing record keeps the defaults": a record the
        // rules key on that is gone leaves part of the rules undone without a word.
        for (const rw::fixed_row_t& r : rw::fixed_rows()) {
            const std::optional<int32_t> id = rw::row_rec_in(r, table);
            if (!id || !any) continue;
            lua_rawgeti(sc.L, -1, *id);
            const bool there = lua_istable(sc.L, -1);
            lua_pop(sc.L, 1);
            // A record the rules only name may be missing: the bundled data leaves many out.
            if (!there && r.need) need.emplace(*id, &r);
        }
    }
    lua_settop(sc.L, top);
    std::sort(empty.begin(), empty.end());
    for (int32_t id : empty)
        debug_print(str_from_utf8((place + ": " + quoted + " record " + std::to_string(id) +
                                   " is empty: it plays with every field at its default").c_str()));
    if (!wrong.empty())
        wrong += std::string(": no ") + what;
    else if (!need.empty())
        wrong = quoted + " has no record " + rw::id_list(need) + ", which the rules need";
    if (wrong.empty()) {
        sc.rule_errs.erase(table);
        return;
    }
    // Deliberate: a game without part of its rules must not start, so the start-up check stops it.
    sc.rule_errs[table] = place + ": " + wrong;
}
