// Action groups read from "act_grps".
#include "rules/act_grp.h"

#include <algorithm>
#include <climits>
#include <map>

#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "rules/rec_walk.h"

namespace act_grp_store {

std::map<int32_t, act_grp_t> grps;  // groups by id
std::vector<int32_t> ids;           // loaded ids, ascending

// Reads an optional int field of the entry on top: 0 when absent, 0 and a note when not a number.
int32_t read_num(sc_t& sc, int32_t id, const char* name)
{
    int v = 0;
    lua_getfield(sc.L, -1, name);
    const bool absent = lua_isnil(sc.L, -1);
    lua_pop(sc.L, 1);
    if (absent)
        return 0;
    if (!sc.get_int_field(name, v)) {
        lua_rec_note("act_grps", id, str_fmt(u"\"%S\" is not a number, 0 taken", name).c_str());
        return 0;
    }
    return v;
}

}  // namespace act_grp_store

void act_grp_t::clear()
{
    text_t::clear();
    f = 0;
    bit = 0;
}

void load_act_grps()
{
    namespace st = act_grp_store;
    sc_t& sc = script_context();
    lua_recs_walk("act_grps", 0, INT32_MAX, [&](int32_t id) {
        act_grp_t g;
        lua_getfield(sc.L, -1, "k");
        const bool has_k = lua_type(sc.L, -1) == LUA_TSTRING;
        lua_pop(sc.L, 1);
        if (!has_k) {
            lua_rec_note("act_grps", id, u"no text \"k\", skipped");
            return;
        }
        sc.get_str_field("k", g.k);
        if (!sc.get_str_field("n", g.n))
            g.n = text_missing;
        if (!sc.get_str_field("d", g.d))
            g.d = text_missing;
        g.f = st::read_num(sc, id, "f");
        g.bit = st::read_num(sc, id, "bit");
        st::grps[id] = std::move(g);
        st::ids.push_back(id);
    });
    // A reload appends the ids again: keep each once.
    std::stable_sort(st::ids.begin(), st::ids.end());
    st::ids.erase(std::unique(st::ids.begin(), st::ids.end()), st::ids.end());
}

const act_grp_t& act_grp_by_id(int32_t id)
{
    static const act_grp_t empty;
    auto it = act_grp_store::grps.find(id);
    return it == act_grp_store::grps.end() ? empty : it->second;
}

const std::vector<int32_t>& act_grp_ids() { return act_grp_store::ids; }

Str act_grp_ico(int32_t id) { return str_fmt(u"ico/%s", act_grp_by_id(id).k); }

void act_grps_reset()
{
    act_grp_store::grps.clear();
    act_grp_store::ids.clear();
}
