// Record tables of the data scripts: the walk over their number keys.
#include "rules/rec_walk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/utf.h"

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

void lua_vital_table(const char* table, const char* file, const char* what, int32_t lo, int32_t hi)
{
    sc_t& sc = script_context();
    if (!sc.L) return;
    const std::string quoted = std::string("\"") + table + "\"";
    std::string wrong;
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
            any = num && k == std::floor(k) && k >= lo && k <= hi && lua_istable(sc.L, -1);
            return !any;
        });
        if (!any) wrong = quoted + " holds no record";
    }
    lua_settop(sc.L, top);
    if (wrong.empty()) {
        sc.rule_errs.erase(table);
        return;
    }
    // Deliberate: a game without part of its rules must not start, so the start-up check stops it.
    sc.rule_errs[table] = utf8_from_wcs(exe_dir().view()) + "text/" + file + ": " + wrong + ": no " + what;
}
