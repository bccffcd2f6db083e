// Colour ids read from "cids".
#include "rules/cid.h"

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/lua_sc_in.h"
#include "base/str_fmt.h"

namespace cid_store {

// The colour table, owning its records.
std::map<int32_t, cid_t> cids;

// The colour of the entry on top: field "c" as unsigned 32 bits; 0xFFFFFFFF when not a number.
uint32_t read_colour(sc_t& sc)
{
    sc_get_field(sc, -1, "c");
    uint32_t c = 0xFFFFFFFF;
    // Only a real Lua number counts here, so a numeric string leaves 0xFFFFFFFF in place. A
    // negative number keeps its bits: -1 becomes 0xFFFFFFFF.
    if (lua_type(sc.L, -1) == LUA_TNUMBER) c = static_cast<uint32_t>(lua_num_to_int(lua_tonumber(sc.L, -1)));
    lua_pop(sc.L, 1);
    return c;
}

}  // namespace cid_store

void cid_t::clear()
{
    text_t::clear();
    // A cleared record has colour 0, while a loaded entry without a colour has 0xFFFFFFFF.
    c = 0;
}

void load_cids()
{
    sc_t& sc = script_context();
    if (!sc.L) return;
    int top = lua_gettop(sc.L);
    sc.push_global("cids");
    if (lua_istable(sc.L, -1)) {
        sc.walk([&] {
            // All keys that are not numbers share id -1, so of several such entries the last one
            // walked stays.
            int32_t id = lua_type(sc.L, -2) == LUA_TNUMBER ? lua_key_to_int(lua_tonumber(sc.L, -2)) : -1;
            if (lua_type(sc.L, -2) != LUA_TNUMBER) debug_print(u"cids: a key that is not a number, stored as -1");
            cid_t r;
            r.c = 0xFFFFFFFF;
            if (lua_istable(sc.L, -1)) {
                sc.get_str_field("k", r.k);
                r.c = cid_store::read_colour(sc);
            } else {
                debug_print(str_fmt(u"cids[%d]: not a table, no key and no colour", id));
            }
            Str key = Str(u"s_col_");
            // A "k" of "red" looks up the text "s_col_red"; without a "k" the look-up key is just
            // "s_col_".
            key += r.k;
            r.n = get_text(key).n;
            cid_store::cids[id] = std::move(r);
            return true;
        });
    }
    lua_settop(sc.L, top);
}

const cid_t& cid_get(int32_t id)
{
    static const cid_t empty;
    // find is used instead of the index operator, which would add a record for each unknown id
    // asked for.
    auto it = cid_store::cids.find(id);
    return it == cid_store::cids.end() ? empty : it->second;
}

const std::map<int32_t, cid_t>& cids_table() { return cid_store::cids; }

void cids_reset() { cid_store::cids.clear(); }
