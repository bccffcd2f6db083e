// Field readers of the class and race loaders.
#include "rules/cls_lua.h"

#include <algorithm>
#include <cmath>

#include "base/debug_out.h"
#include "base/lua_sc.h"

namespace cls_lua {

namespace {

// Field name as a wide text for messages.
Str field_name(const char* name)
{
    Str n;
    n.append_ansi(name);
    return n;
}

}  // namespace

void rec_rd_t::report(const Str& what) const { debug_print(str_fmt(u"%s[%d]: %s", table, id, what)); }

bool rec_rd_t::i(const char* name, int32_t& out) const
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, name);
    bool ok = false;
    if (lua_isnumber(sc.L, -1)) {
        out = lua_num_to_int(lua_tonumber(sc.L, -1));
        ok = true;
    } else if (!lua_isnil(sc.L, -1)) {
        report(str_fmt(u"field \"%s\" is not a number, ignored", field_name(name)));
    }
    lua_pop(sc.L, 1);
    return ok;
}

bool rec_rd_t::u(const char* name, uint32_t& out) const
{
    int32_t v = 0;
    if (!i(name, v)) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool rec_rd_t::s(const char* name, Str& out) const
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, name);
    bool ok = false;
    int t = lua_type(sc.L, -1);
    if (t == LUA_TSTRING || t == LUA_TNUMBER) {
        ok = sc.to_str(out, -1);
    } else if (t != LUA_TNIL) {
        report(str_fmt(u"field \"%s\" is not a text, ignored", field_name(name)));
    }
    lua_pop(sc.L, 1);
    return ok;
}

bool rec_rd_t::iv(const char* name, std::vector<int32_t>& out) const
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, name);
    bool ok = false;
    if (!lua_isnil(sc.L, -1)) {
        std::vector<int32_t> v;
        ok = sc.to_int_vec(v, -1);
        if (ok)
            out = std::move(v);
        else
            report(str_fmt(u"field \"%s\" is not a number list, ignored", field_name(name)));
    }
    lua_pop(sc.L, 1);
    return ok;
}

bool rec_rd_t::ivm(const char* name, std::map<int32_t, std::vector<int32_t>>& out) const
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, name);
    bool ok = false;
    if (!lua_isnil(sc.L, -1)) {
        std::map<int32_t, std::vector<int32_t>> m;
        ok = sc.to_int_vec_map(m, -1);
        if (ok)
            out = std::move(m);
        else
            report(str_fmt(u"field \"%s\" is not a table of levels, ignored", field_name(name)));
    }
    lua_pop(sc.L, 1);
    return ok;
}

std::vector<int32_t> sorted_keys(const char16_t* table)
{
    sc_t& sc = script_context();
    std::vector<int32_t> keys;
    lua_State* L = sc.L;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_type(L, -2) == LUA_TNUMBER) {
            double d = lua_tonumber(L, -2);
            if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0) {
                keys.push_back(static_cast<int32_t>(d));
                lua_pop(L, 1);
                continue;
            }
        }
        lua_pushvalue(L, -2);  // a copy: converting the key itself would break lua_next
        Str key;
        sc.to_str(key, -1);
        lua_pop(L, 2);
        debug_print(str_fmt(u"%s: key \"%s\" is not an id, skipped", table, key));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace cls_lua
