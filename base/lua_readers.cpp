// Readers that turn one Lua value into program values: numbers, texts, vectors and maps.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/lua_sc_in.h"
#include "base/utf.h"

namespace {

// Index key: the numeric key at -2 as a position for index mode; -1 when it is not a usable
// position (not a number, negative or beyond sc_max_index, so that no key can make a reader
// allocate without bound).
int sc_index_key(lua_State* L) {
    if (lua_type(L, -2) != LUA_TNUMBER) return -1;
    int k = lua_key_to_int(lua_tonumber(L, -2));
    // The conversion gives -1 for a key out of int range, so the test for negatives catches that
    // case too. The limit itself is allowed: key 100000 makes a reader grow its vector to 100001
    // elements, while 100001 is reported and skipped.
    if (k < 0 || k > sc_max_index) {
        debug_print_utf8("Lua table: key " + std::to_string(lua_tonumber(L, -2)) + " out of range, skipped");
        return -1;
    }
    return k;
}

// Pushes a copy of the value at index when it is a table (true); the caller pops it.
bool sc_push_table_copy(lua_State* L, int index) {
    if (!lua_istable(L, index)) return false;
    lua_checkstack(L, 8);
    lua_pushvalue(L, index);
    return true;
}

// String at: the text of a string or number at index into out (num holds a number's text). A
// number is written here, as Lua writes it, rather than converted on the stack by Lua: that
// conversion allocates (so it could run a script's __gc) and would change a key during a walk.
bool sc_string_at(sc_t& sc, int index, std::string& num, std::string_view& out) {
    lua_State* L = sc.L;
    if (!L || (index = sc.abs_index(index)) == 0) return false;
    int type = lua_type(L, index);
    if (type == LUA_TNUMBER) {
        char buf[LUAI_MAXNUMBER2STR];
        int n = std::snprintf(buf, sizeof buf, LUA_NUMBER_FMT, static_cast<double>(lua_tonumber(L, index)));
        // snprintf returns the length the full text would need, so the length is capped at what
        // the buffer holds without its terminator; a negative result, a failed conversion, gives
        // an empty text.
        num.assign(buf, n > 0 ? std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1) : 0);
        // The view points into num, so the caller must keep num alive and unchanged while it uses
        // out.
        out = num;
        return true;
    }
    if (type != LUA_TSTRING) return false;
    size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    // The view points at Lua's own bytes, valid only while the string stays reachable, so callers
    // convert it before anything is popped. The explicit length keeps embedded zero bytes.
    out = std::string_view(s, n);
    return true;
}

}  // namespace

bool sc_t::to_double(double& out, int index) {
    if (!L || (index = abs_index(index)) == 0) return false;
    // lua_isnumber also accepts a string that reads as a number, so "12" gives 12.0. Unlike
    // lua_tolstring, lua_tonumber leaves the value on the stack unconverted.
    if (!L || lua_type(L, index) == LUA_TNONE || !lua_isnumber(L, index)) return false;
    out = lua_tonumber(L, index);
    return true;
}

bool sc_t::pop_int(int& out) {
    // With an empty stack there is nothing to pop, so this path only sets out; past it exactly one
    // value is removed, whether or not it was a number.
    if (!L || lua_gettop(L) < 1) {
        out = -1;
        return false;
    }
    bool r = to_int(out, -1);
    lua_pop(L, 1);
    return r;
}

bool sc_t::table_int_at(int i, int& out) {
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1)) {
        out = -1;
        return false;
    }
    // The table's absolute position is kept because pushing the key shifts relative indexes;
    // setting the top back to it afterwards drops the fetched value.
    int t = lua_gettop(L);
    lua_checkstack(L, 4);
    lua_pushinteger(L, i);
    sc_gettable(*this, t);
    bool r = to_int(out, -1);
    lua_settop(L, t);
    return r;
}

bool sc_t::to_int_pair(int& a, int& b, int index) {
    if (!L || (index = abs_index(index)) == 0) return false;
    // Only the length decides the result: {5, "x"} has length 2, so it gives a = 5, b = -1 and
    // true, while {5} gives false and leaves both alone.
    if (!L || !lua_istable(L, index) || lua_objlen(L, index) != 2) return false;
    sc_push_table_copy(L, index);
    table_int_at(1, a);
    table_int_at(2, b);
    lua_pop(L, 1);
    return true;
}

bool sc_t::to_str(Str& out, int index) {
    std::string num;
    std::string_view s;
    if (!sc_string_at(*this, index, num, s)) return false;
    out = str_from_utf8_view(s);
    return true;
}

bool sc_t::to_stra(StrA& out, int index) {
    std::string num;
    std::string_view s;
    if (!sc_string_at(*this, index, num, s)) return false;
    out.assign_view(s);
    return true;
}

bool sc_t::to_char(char16_t& out, int index) {
    Str s;
    // A number passes through its text, so 7 gives the character '7' and 12 fails for having two
    // units. A character that needs a surrogate pair fails as well.
    if (!to_str(s, index) || s.len() != 1) return false;
    out = s.at(0);
    return true;
}

bool sc_t::to_int_vec(std::vector<int>& vec, int index) {
    if (!L || (index = abs_index(index)) == 0) return false;
    if (!L || lua_type(L, index) == LUA_TNONE) return false;
    if (lua_type(L, index) != LUA_TTABLE) {
        if (!lua_isnumber(L, index)) return false;
        // A lone number has no key, so it is appended even in index mode. Elements already in vec
        // are kept in either form.
        vec.push_back(lua_num_to_int(lua_tonumber(L, index)));
        return true;
    }
    sc_push_table_copy(L, index);
    bool index_mode = (reader_flags & sc_index_mode) != 0;
    walk([&]() {
        // Returning true means "go on": an entry that is not a number is skipped and does not end
        // the walk.
        if (!lua_isnumber(L, -1)) return true;
        int v = lua_num_to_int(lua_tonumber(L, -1));
        if (!index_mode) {
            vec.push_back(v);
            return true;
        }
        int k = sc_index_key(L);
        if (k < 0) return true;
        // The vector only grows, and gaps are filled with 0. Since Lua lists start at 1, {5, 6}
        // read into an empty vector gives {0, 5, 6}.
        if (vec.size() < static_cast<size_t>(k) + 1) vec.resize(static_cast<size_t>(k) + 1, 0);
        vec[static_cast<size_t>(k)] = v;
        return true;
    });
    lua_pop(L, 1);
    return true;
}

bool sc_t::to_int_array(int* arr, size_t cap, int index, size_t* count) {
    std::vector<int> v;
    if (!to_int_vec(v, index)) return false;
    // The caller's array holds cap elements: never write past it.
    size_t n = std::min(v.size(), arr ? cap : 0);
    if (n < v.size())
        debug_print_utf8("Lua array: " + std::to_string(v.size()) + " values for " + std::to_string(n) +
                         " places, the rest dropped");
    std::copy_n(v.begin(), n, arr);
    if (count) *count = n;
    return true;
}

bool sc_t::to_int_vecs(std::vector<std::vector<int>>& vecs, int index) {
    if (!L || (index = abs_index(index)) == 0) return false;
    if (!L || !sc_push_table_copy(L, index)) return false;
    bool index_mode = (reader_flags & sc_index_mode) != 0;
    walk([&]() {
        std::vector<int> inner;
        // The inner read obeys the same reader_flags, so in index mode both levels are placed by
        // key. A plain number becomes a vector of one: without index mode {1, {2, 3}} gives {{1},
        // {2, 3}}.
        if (!to_int_vec(inner, -1)) return true;
        if (!index_mode) {
            vecs.push_back(std::move(inner));
            return true;
        }
        // The key is at -2 again here because to_int_vec has restored the stack.
        int k = sc_index_key(L);
        if (k < 0) return true;
        if (vecs.size() < static_cast<size_t>(k) + 1) vecs.resize(static_cast<size_t>(k) + 1);
        vecs[static_cast<size_t>(k)] = std::move(inner);
        return true;
    });
    lua_pop(L, 1);
    return true;
}

bool sc_t::to_str_vec(std::vector<Str>& vec, int index) {
    if (!L || (index = abs_index(index)) == 0) return false;
    if (!L || lua_type(L, index) == LUA_TNONE) return false;
    if (lua_type(L, index) != LUA_TTABLE) {
        Str s;
        if (!to_str(s, index)) return false;
        vec.push_back(std::move(s));
        return true;
    }
    sc_push_table_copy(L, index);
    bool index_mode = (reader_flags & sc_index_mode) != 0;
    walk([&]() {
        Str s;
        // Numbers are taken as their text; booleans, nested tables and other values are skipped.
        if (!to_str(s, -1)) return true;
        if (!index_mode) {
            vec.push_back(std::move(s));
            return true;
        }
        int k = sc_index_key(L);
        if (k < 0) return true;
        if (vec.size() < static_cast<size_t>(k) + 1) vec.resize(static_cast<size_t>(k) + 1);
        vec[static_cast<size_t>(k)] = std::move(s);
        return true;
    });
    lua_pop(L, 1);
    return true;
}

bool sc_t::to_int_vec_map(std::map<int, std::vector<int>>& m, int index) {
    if (!L || (index = abs_index(index)) == 0) return false;
    if (!L || !sc_push_table_copy(L, index)) return false;
    walk([&]() {
        if (lua_type(L, -2) != LUA_TNUMBER) return true;
        double kd = lua_tonumber(L, -2);
        int k = lua_key_to_int(kd);
        // -1 is both the out-of-range mark and a possible key, so the original number tells them
        // apart: key -1 is kept, key 1e300 is skipped.
        if (k == -1 && kd != -1) return true;
        std::vector<int> v;
        // Reading into a local vector first means an unreadable value leaves the entry already
        // under k as it was, and a readable one replaces it instead of appending to it.
        if (to_int_vec(v, -1)) m[k] = std::move(v);
        return true;
    });
    lua_pop(L, 1);
    return true;
}

bool sc_t::to_int_str_map(std::map<int, Str>& m, int index) {
    if (!L || (index = abs_index(index)) == 0) return false;
    if (!L || lua_type(L, index) == LUA_TNONE) return false;
    if (lua_type(L, index) != LUA_TTABLE) {
        Str s;
        if (!to_str(s, index)) return false;
        // A lone text is stored as if it were the one-element list {"text"}, whose first key in
        // Lua is 1.
        m[1] = std::move(s);
        return true;
    }
    sc_push_table_copy(L, index);
    walk([&]() {
        if (lua_type(L, -2) != LUA_TNUMBER) return true;
        double kd = lua_tonumber(L, -2);
        int k = lua_key_to_int(kd);
        if (k == -1 && kd != -1) return true;
        Str s;
        if (to_str(s, -1)) m[k] = std::move(s);
        return true;
    });
    lua_pop(L, 1);
    return true;
}

std::vector<int> sc_t::table_keys() {
    std::vector<int> keys;
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1)) return keys;
    walk([&]() {
        if (lua_type(L, -2) != LUA_TNUMBER) return true;
        double kd = lua_tonumber(L, -2);
        int k = lua_key_to_int(kd);
        if (k == -1 && kd != -1) return true;
        keys.push_back(k);
        return true;
    });
    return keys;
}

bool sc_t::get_int_vec_field(const char* name, std::vector<int>& vec) {
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1)) return false;
    int t = lua_gettop(L);
    lua_checkstack(L, 4);
    lua_pushstring(L, name ? name : "");
    sc_gettable(*this, t);
    bool r = !lua_isnil(L, -1) && to_int_vec(vec, -1);
    lua_settop(L, t);
    return r;
}

bool sc_t::opt_int_field(const char* name, int32_t& out) {
    lua_getfield(L, -1, name);
    const bool absent = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (absent) return false;
    // The field is known to exist here, so the result is true even for a value that is no number;
    // out is then -1. Callers can thus tell a bad value from an absent one.
    int x = -1;
    get_int_field(name, x);
    out = x;
    return true;
}

void sc_t::int_list_field(const char* name, std::vector<int32_t>& out) {
    std::vector<int> got;
    const uint32_t old = reader_flags;
    // In index mode {5, 6} would come out as {0, 5, 6}, so the flags are cleared for this one read
    // and put back for the caller.
    reader_flags = 0;
    get_int_vec_field(name, got);
    reader_flags = old;
    out.assign(got.begin(), got.end());
}

bool sc_t::text_field(const char* name, Str& out) {
    lua_getfield(L, -1, name);
    // The type is tested first because to_str alone would also accept a number.
    const bool ok = lua_type(L, -1) == LUA_TSTRING && to_str(out, -1);
    lua_pop(L, 1);
    return ok;
}

bool sc_t::text_field(const char* name, StrA& out) {
    lua_getfield(L, -1, name);
    const bool ok = lua_type(L, -1) == LUA_TSTRING && to_stra(out, -1);
    lua_pop(L, 1);
    return ok;
}

bool lua_get_str(const char16_t* name, Str& out) {
    sc_t& sc = script_context();
    if (!sc.L) return false;
    sc.push_global_w(name);
    bool r = lua_type(sc.L, -1) == LUA_TSTRING || lua_type(sc.L, -1) == LUA_TNUMBER;
    if (r) sc.to_str(out, -1);
    lua_pop(sc.L, 1);
    return r;
}

bool lua_get_int_vec(const char* name, std::vector<int>& vec, int flag) {
    sc_t& sc = script_context();
    if (!sc.L) return false;
    sc.push_global(name);
    if (lua_isnil(sc.L, -1)) {
        lua_pop(sc.L, 1);
        return false;
    }
    // The clearing comes after the nil test, so a missing global leaves vec as it was. A global
    // that is present but unreadable still empties it when bit 0 is set.
    if (flag & 1) vec.clear();
    bool r = sc.to_int_vec(vec, -1);
    lua_pop(sc.L, 1);
    return r;
}

int lua_global_int(const char* name, const int& def) {
    sc_t& sc = script_context();
    if (!sc.L) return def;
    sc.push_global(name);
    int v = -1;
    // pop_int removes the pushed global on both outcomes, so no separate pop is needed.
    return sc.pop_int(v) ? v : def;
}

// sc_t::open calls this after "main.lua" has run, since that script may set these globals.
void lua_read_widths() {
    sc_t& sc = script_context();
    if (!sc.L) return;
    struct width_t {
        const char* name;  // Lua global
        int* width;        // program-wide width it sets
    };
    const width_t widths[] = {{"_itm_desc_w", &itm_desc_w}, {"_hlp_tree_w", &hlp_tree_w}};
    for (const width_t& w : widths) {
        // An absent global is normal and passes silently; only one that is present with a wrong
        // type is reported.
        if (!sc.has_global(w.name)) continue;
        sc.push_global(w.name);
        int v = -1;
        // A width that is not a number keeps its default: -1 would lay texts out in no room.
        if (sc.pop_int(v))
            *w.width = v;
        else
            debug_print_utf8(std::string("Lua global ") + w.name + " is not a number, default kept");
    }
}
