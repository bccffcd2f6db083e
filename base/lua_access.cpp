// Globals, fields, table walks, registry references and calls of the script context.
#include <cmath>
#include <limits>
#include <string>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/lua_sc_in.h"
#include "base/utf.h"

namespace {

// Decimal prefix: the leading digits of a text as an int, after an optional sign (0 when none);
// saturates instead of overflowing.
long long sc_decimal_prefix(std::string_view s) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > 1000000000LL) v = 1000000000LL;
    }
    return neg ? -v : v;
}

}  // namespace

int lua_num_to_int(double d) {
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    if (d >= -2147483648.0 && d < 2147483648.0) return static_cast<int>(d);
    if (d >= 2147483648.0 && d < 4294967296.0) return static_cast<int>(static_cast<uint32_t>(d));
    return d > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int lua_key_to_int(double d) {
    if (std::isnan(d)) return -1;
    d = std::trunc(d);
    if (d >= -2147483648.0 && d < 4294967296.0) return lua_num_to_int(d);
    return -1;
}

void sc_gettable(sc_t& sc, int t) {
    lua_State* L = sc.L;
    t = sc.abs_index(t);
    if (!lua_getmetatable(L, t)) {
        lua_rawget(L, t);
        return;
    }
    // A metatable may run script code (inheritance through __index): index under protection so
    // that an error in it cannot escape into the program.
    lua_pop(L, 1);
    lua_pushvalue(L, t);
    lua_insert(L, -2);
    auto body = [](lua_State* S) {
        lua_gettable(S, 1);
        return 1;
    };
    if (!sc_protect_fn(sc, 2, 1, body, "a field look-up")) lua_pushnil(L);
}

void sc_get_field(sc_t& sc, int t, std::string_view name) {
    lua_State* L = sc.L;
    t = sc.abs_index(t);
    lua_checkstack(L, 6);
    lua_pushvalue(L, t);
    // Pushing the name allocates, and an allocation may run the collector and a script's __gc:
    // the look-up runs protected as a whole.
    auto body = [name](lua_State* S) {
        lua_pushlstring(S, name.data(), name.size());
        if (lua_getmetatable(S, 1)) {
            lua_pop(S, 1);
            lua_gettable(S, 1);
        } else {
            lua_rawget(S, 1);
        }
        return 1;
    };
    if (!sc_protect_fn(sc, 1, 1, body, "a field look-up")) lua_pushnil(L);
}

void sc_t::push_wcs(const char16_t* text) {
    if (!L) return;
    if (!text) {
        lua_pushnil(L);
        return;
    }
    std::string u = utf8_from_wcs(text);
    auto body = [&u](lua_State* S) {
        lua_pushlstring(S, u.data(), u.size());
        return 1;
    };
    if (!sc_protect_fn(*this, 0, 1, body, "a text")) lua_pushnil(L);
}

void sc_t::push_global(const char* name) {
    if (!L) return;
    sc_get_field(*this, LUA_GLOBALSINDEX, name ? name : "");
}

void sc_t::push_global_w(const char16_t* name) {
    if (!L) return;
    sc_get_field(*this, LUA_GLOBALSINDEX, utf8_from_wcs(name ? name : u""));
}

bool sc_t::has_global(const char* name) {
    if (!L) return false;
    push_global(name);
    bool r = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return r;
}

bool sc_t::has_global_w(const char16_t* name) {
    if (!L) return false;
    push_global_w(name);
    bool r = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return r;
}

bool sc_t::to_int(int& out, int index) {
    if (!L || (index = abs_index(index)) == 0 || lua_type(L, index) == LUA_TNONE || !lua_isnumber(L, index)) {
        out = -1;
        return false;
    }
    out = lua_num_to_int(lua_tonumber(L, index));
    return true;
}

bool sc_t::key_to_int(int& out) { return to_int(out, -2); }

bool sc_t::get_int_field(const char* name, int& out) {
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1)) return false;
    int t = lua_gettop(L);
    sc_get_field(*this, t, name ? name : "");
    bool r = false;
    if (!lua_isnil(L, -1)) r = to_int(out, -1);
    lua_settop(L, t);
    return r;
}

bool sc_t::get_str_field(const char* name, Str& out) {
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1)) return false;
    int t = lua_gettop(L);
    sc_get_field(*this, t, name ? name : "");
    bool r = to_str(out, -1);
    lua_settop(L, t);
    return r;
}

int sc_t::get_dice_or_int_field(const char* name, int& out) {
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1)) return 0;
    int t = lua_gettop(L);
    sc_get_field(*this, t, name ? name : "");
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        std::string_view v(s, n);
        size_t d = v.find('d');
        if (d != std::string_view::npos) {
            std::string_view cs = v.substr(0, d), ss = v.substr(d + 1);
            long long count = cs.empty() ? 1 : sc_decimal_prefix(cs);
            long long sides = ss.empty() ? 1 : sc_decimal_prefix(ss);
            // The big dice code holds count and sides in 0..9999 each; keep them there.
            count = count < 0 ? 0 : (count > 9999 ? 9999 : count);
            sides = sides < 0 ? 0 : (sides > 9999 ? 9999 : sides);
            out = static_cast<int>(count * 10000 + sides + 100000000);
            lua_settop(L, t);
            return 2;
        }
    }
    lua_settop(L, t);
    return get_int_field(name, out) ? 1 : 0;
}

bool sc_t::push_field_table(const char* name, int index) {
    if (!L) return false;
    int t = abs_index(index);
    if (t == 0 || !lua_istable(L, t)) return false;
    sc_get_field(*this, t, name ? name : "");
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

bool sc_t::push_table_w(const char16_t* name, int index) {
    if (!L) return false;
    int t = abs_index(index);
    if (t == 0 || !lua_istable(L, t)) return false;
    sc_get_field(*this, t, utf8_from_wcs(name ? name : u""));
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

bool sc_t::push_item_table(int n) {
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1)) return false;
    int t = lua_gettop(L);
    lua_checkstack(L, 4);
    lua_pushinteger(L, n);
    sc_gettable(*this, t);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

namespace {

// Walk next: lua_next on the table at t with the key on top, under protection: a key that a
// metamethod removed from the table raises "invalid key to 'next'", which ends the walk here.
bool sc_walk_next(sc_t& sc, int t) {
    lua_State* L = sc.L;
    // A key that still holds a value is still in the table, and lua_next neither allocates nor
    // raises then: only a key that lost its value needs the protected step.
    lua_pushvalue(L, -1);
    lua_rawget(L, t);
    bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (present) return lua_next(L, t) != 0;
    lua_pushvalue(L, t);
    lua_insert(L, -2);
    int base = lua_gettop(L) - 2;
    auto body = [](lua_State* S) { return lua_next(S, 1) ? 2 : 0; };
    if (!sc_protect_fn(sc, 2, LUA_MULTRET, body, "a table walk")) return false;
    return lua_gettop(L) > base;
}

}  // namespace

void sc_t::walk(const std::function<bool()>& fn) {
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1)) return;
    int t = lua_gettop(L);
    lua_checkstack(L, 8);
    // The list part first, by index, so that lists are read in their order whatever Lua's layout.
    int last = 0;
    for (int i = 1; i < std::numeric_limits<int>::max(); ++i) {
        lua_rawgeti(L, t, i);
        if (lua_isnil(L, -1)) {
            lua_settop(L, t);
            break;
        }
        lua_pushinteger(L, i);
        lua_insert(L, -2);
        last = i;
        bool go = fn();
        if (lua_gettop(L) < t) {
            lua_settop(L, t);
            return;
        }
        lua_settop(L, t);
        if (!go) return;
    }
    // Then every other pair in Lua's order; a copy of the key is kept below the pair, so the walk
    // goes on correctly whatever the callback leaves on the stack.
    lua_pushnil(L);
    while (sc_walk_next(*this, t)) {
        if (lua_type(L, -2) == LUA_TNUMBER) {
            double k = lua_tonumber(L, -2);
            if (k >= 1 && k <= last && k == std::floor(k)) {
                lua_pop(L, 1);
                continue;
            }
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -3);
        bool go = fn();
        if (lua_gettop(L) < t + 1) {
            lua_settop(L, t);
            return;
        }
        lua_settop(L, t + 1);
        if (!go) {
            lua_settop(L, t);
            return;
        }
    }
    lua_settop(L, t);
}

void sc_t::for_each_key(const key_fn& fn) {
    walk([&]() {
        int key = lua_type(L, -2) == LUA_TNUMBER ? lua_key_to_int(lua_tonumber(L, -2)) : -1;
        return fn(key);
    });
}

bool sc_t::ref_field(const char* name, int& out, int index) {
    if (!L) return false;
    lua_checkstack(L, 6);
    // The index counts the name as pushed: a placeholder stands for it while the index is resolved.
    lua_pushnil(L);
    int t = abs_index(index);
    lua_pop(L, 1);
    if (t == 0 || t > lua_gettop(L) || !lua_istable(L, t)) return false;
    sc_get_field(*this, t, name ? name : "");
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    auto body = [](lua_State* S) {
        lua_pushinteger(S, luaL_ref(S, LUA_REGISTRYINDEX));
        return 1;
    };
    if (!sc_protect_fn(*this, 1, 1, body, name)) return false;
    out = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return true;
}

namespace {

// Calls the function on top without arguments or results: 0, -3 on a Lua error, -2 when the value
// is not a function (it is popped either way).
int sc_call_top(sc_t& sc, const char* what) {
    lua_State* L = sc.L;
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return -2;
    }
    return sc.pcall(0, 0, what) ? 0 : -3;
}

}  // namespace

int sc_t::call_field_fn(const char* name, int index) {
    if (!L) return -2;
    int t = abs_index(index);
    if (t == 0 || !lua_istable(L, t)) return -2;
    int top = lua_gettop(L);
    sc_get_field(*this, t, name ? name : "");
    int r = sc_call_top(*this, name);
    lua_settop(L, top);
    return r;
}

int sc_t::call_ref_fn(int ref) {
    if (!L) return -2;
    int top = lua_gettop(L);
    lua_checkstack(L, 4);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    std::string what = "the function of reference " + std::to_string(ref);
    int r = sc_call_top(*this, what.c_str());
    lua_settop(L, top);
    return r;
}

namespace {

// Calls field name of the table at index with a number and, when given, a text; one result as text.
Str sc_call_field_text(sc_t& sc, const char* name, int n, const char16_t* text, bool with_text, int index) {
    lua_State* L = sc.L;
    Str res;
    if (!L) return res;
    int top = lua_gettop(L);
    int t = sc.abs_index(index);
    if (t == 0 || !lua_istable(L, t)) return res;
    lua_checkstack(L, 6);
    sc_get_field(sc, t, name ? name : "");
    if (lua_isfunction(L, -1)) {
        lua_pushnumber(L, n);
        if (with_text) sc.push_wcs(text);
        if (sc.pcall(with_text ? 2 : 1, 1, name)) sc.to_str(res, -1);
    }
    lua_settop(L, top);
    return res;
}

}  // namespace

Str sc_t::call_field_fn_n(const char* name, int n, int index) {
    return sc_call_field_text(*this, name, n, nullptr, false, index);
}

Str sc_t::call_field_fn_ns(const char* name, int n, const char16_t* text, int index) {
    return sc_call_field_text(*this, name, n, text, true, index);
}
