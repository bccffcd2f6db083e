// Loot tables read from the data scripts for monsters and chests.
#include "items/loot_tbl.h"

#include <algorithm>

#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "rules/cls_lua.h"
#include "rules/mon.h"
#include "rules/rconst.h"

namespace loot_tbl {

loot_tbl_t chest;  // "chest_loot"

// Reads the loot table on top of the Lua stack.
void read_top(const cls_lua::rec_rd_t& rd, loot_tbl_t& t)
{
    sc_t& sc = script_context();
    rd.i("flags", t.flags);
    rd.s("ex", t.ex_text);
    loot_tbl_parse_ex(t);
    lua_getfield(sc.L, -1, "mat");
    if (lua_istable(sc.L, -1)) {
        rd.i("base_pct", t.base_pct);
        rd.i("min_kinds", t.min_kinds);
        rd.i("min_n", t.min_n);
        rd.iv("tp_ids", t.tp_ids);
        rd.iv("tp_drops", t.tp_drops);
        // The two lists are read index for index: a type without a weight would be drawn from
        // past the weights.
        if (t.tp_ids.size() != t.tp_drops.size()) {
            rd.report(str_fmt(u"loot \"mat\" has %d types and %d weights, the extra ones dropped",
                              int32_t(t.tp_ids.size()), int32_t(t.tp_drops.size())));
            const size_t n = std::min(t.tp_ids.size(), t.tp_drops.size());
            t.tp_ids.resize(n);
            t.tp_drops.resize(n);
        }
    } else if (!lua_isnil(sc.L, -1)) {
        rd.report(u"loot field \"mat\" is not a table, ignored");
    }
    lua_pop(sc.L, 1);
}

}  // namespace loot_tbl

std::shared_ptr<const loot_tbl_t> loot_tbl_read(const cls_lua::rec_rd_t& rd, const char* field)
{
    sc_t& sc = script_context();
    if (!sc.L)
        return nullptr;
    lua_getfield(sc.L, -1, field);
    std::shared_ptr<loot_tbl_t> out;
    if (lua_istable(sc.L, -1)) {
        out = std::make_shared<loot_tbl_t>();
        loot_tbl::read_top(rd, *out);
    } else if (!lua_isnil(sc.L, -1)) {
        rd.report(str_fmt(u"field \"%s\" is not a table, no loot", str_from_ansi(field)));
    }
    lua_pop(sc.L, 1);
    return out;
}

const loot_tbl_t& chest_loot() { return loot_tbl::chest; }

void load_chest_loot()
{
    loot_tbl::chest = loot_tbl_t();
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    // The global table reads like a record field of the globals.
    lua_pushvalue(sc.L, LUA_GLOBALSINDEX);
    const cls_lua::rec_rd_t rd{u"chest_loot", 0};
    if (auto t = loot_tbl_read(rd, "chest_loot"))
        loot_tbl::chest = *t;
    lua_pop(sc.L, 1);
}

void loot_tbl_parse_ex(loot_tbl_t& t)
{
    t.ex.clear();
    const StrA text = stra_utf8(t.ex_text.c_str());
    parse_item_drops(text.c_str(), t.ex);
}

void chest_loot_parse_ex() { loot_tbl_parse_ex(loot_tbl::chest); }

void loot_tbl_bind()
{
    mon_loot_reader() = [](const cls_lua::rec_rd_t& rd) { return loot_tbl_read(rd, "loot"); };
    chest_loot_reader() = load_chest_loot;
}
