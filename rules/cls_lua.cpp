// Field readers of the class and race loaders.
#include "rules/cls_lua.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "rules/pwr.h"
#include "rules/rec_ptrs.h"
#include "rules/rec_walk.h"

namespace cls_lua {

void rec_rd_t::report(const Str& what) const { debug_print(str_fmt(u"%s[%d]: %s", table, id, what)); }

// Like the other readers, this expects the record's table on top of the Lua stack and leaves the
// stack as it found it. On failure out is untouched, so the caller's default survives.
bool rec_rd_t::i(const char* name, int32_t& out) const
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, name);
    bool ok = false;
    // lua_isnumber also accepts a string that converts, so "12" in quotes reads as 12. A nil field
    // fails without a report, as leaving a field out is normal.
    if (lua_isnumber(sc.L, -1)) {
        out = lua_num_to_int(lua_tonumber(sc.L, -1));
        ok = true;
    } else if (!lua_isnil(sc.L, -1)) {
        report(str_fmt(u"field \"%s\" is not a number, ignored", str_from_ansi(name)));
    }
    lua_pop(sc.L, 1);
    return ok;
}

bool rec_rd_t::ir(const char* name, int32_t& out, int32_t lo, int32_t hi) const
{
    // The raw number goes into a local first, so a value outside the range never reaches out. With
    // limits starting at 0, a -3 is stored as 0 and reported, and the call still returns true.
    int32_t v = out;
    if (!i(name, v)) return false;
    out = std::clamp(v, lo, hi);
    if (out != v) report(str_fmt(u"field \"%s\" %d held to %d", str_from_ansi(name), v, out));
    return true;
}

bool rec_rd_t::u(const char* name, uint32_t& out) const
{
    int32_t v = 0;
    if (!i(name, v)) return false;
    // The cast keeps the bit pattern, so a field of -1 sets all 32 flags.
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
        report(str_fmt(u"field \"%s\" is not a text, ignored", str_from_ansi(name)));
    }
    lua_pop(sc.L, 1);
    return ok;
}

// Reads a list or map field of the record on top with a reader of the script context; the value
// is replaced only when the field is readable.
template <typename T>
bool read_coll(const rec_rd_t& rd, const char* name, T& out, bool (sc_t::*reader)(T&, int), const char16_t* what)
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, name);
    bool ok = false;
    if (!lua_isnil(sc.L, -1)) {
        // Reading into a fresh value keeps a list that fails halfway from leaving partial contents
        // in out.
        T v;
        ok = (sc.*reader)(v, -1);
        if (ok)
            out = std::move(v);
        else
            rd.report(str_fmt(u"field \"%s\" is not %s, ignored", str_from_ansi(name), what));
    }
    lua_pop(sc.L, 1);
    return ok;
}

bool rec_rd_t::iv(const char* name, std::vector<int32_t>& out) const
{
    return read_coll(*this, name, out, &sc_t::to_int_vec, u"a number list");
}

bool rec_rd_t::ivp(const char* name, std::vector<int32_t>& out) const
{
    // From here on the field counts as present: the result is true even if every id is dropped and
    // the list ends up empty.
    if (!iv(name, out)) return false;
    // Negating the lowest int overflows: it is dropped with the other ids outside the table.
    std::erase_if(out, [&](int32_t id) {
        const bool bad = id <= -pwr_tbl_size || id >= pwr_tbl_size;
        if (bad) report(str_fmt(u"field \"%s\": %d names no power, dropped", str_from_ansi(name), id));
        return bad;
    });
    return true;
}

bool rec_rd_t::ivm(const char* name, std::map<int32_t, std::vector<int32_t>>& out) const
{
    return read_coll(*this, name, out, &sc_t::to_int_vec_map, u"a table of levels");
}

std::unique_ptr<std::array<text2_t, 10>> named_recs(const char* const (&keys)[10], const char16_t* table)
{
    auto recs = std::make_unique<std::array<text2_t, 10>>();
    // The reader below is handed only the table name and the record pointers, so the keys must be
    // in the records before it runs.
    for (size_t k = 0; k < recs->size(); ++k) (*recs)[k].k.assign_utf8(keys[k]);
    lua_read_text_table(table, text_rec_ptrs(recs->data(), recs->size()), false);
    return recs;
}

// The limits span the whole int32_t range, so negative ids are included.
std::vector<int32_t> sorted_keys(const char16_t* table) { return lua_rec_ids(Str(table), INT32_MIN, INT32_MAX); }

}  // namespace cls_lua

namespace cls_lua {

bool walk_recs(const char* global, const char16_t* name, const rec_fn& fn)
{
    // No id is filtered out here; callers reject unsuitable ones themselves, as load_clss does
    // with ids above 1000. The reader object is a temporary that fn must not keep after it
    // returns.
    return lua_recs_walk(global, INT32_MIN, INT32_MAX, [&](int32_t id) { fn(rec_rd_t{name, id}, id); });
}

}  // namespace cls_lua
