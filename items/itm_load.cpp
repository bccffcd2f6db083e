// The item loader: the global id lists, the "itms" templates and the item start-up steps.
#include <algorithm>
#include <cmath>
#include <set>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "items/chest.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/loot.h"
#include "items/loot_tbl.h"
#include "items/itm_db.h"
#include "rules/cls_lua.h"
#include "rules/rec_walk.h"

// Fills the item database from the script's global tables: the named id lists, one template per
// record of "itms", and the lists derived from both. load_itms is the entry point: it clears the
// database, enters the built-in templates, hands over to load_items for the script's data and then
// joins the two sets of ids. The record readers work on the Lua table on top of the stack and
// leave the stack as they found it, which the walk over "itms" relies on. The start-up steps go
// through replaceable hooks.
bool itm_field_double(const char* name, double& out)
{
    sc_t& sc = script_context();
    if (!sc.L || !lua_istable(sc.L, -1)) return false;
    lua_getfield(sc.L, -1, name);
    const bool ok = sc.to_double(out, -1);
    lua_pop(sc.L, 1);
    return ok;
}

// Needs the record table on top of the stack and returns false when there is none. The value is
// popped on success and failure alike, so the record is on top again for the next field.
bool itm_field_stra(const char* name, StrA& out)
{
    sc_t& sc = script_context();
    if (!sc.L || !lua_istable(sc.L, -1)) return false;
    lua_getfield(sc.L, -1, name);
    const bool ok = sc.to_stra(out, -1);
    lua_pop(sc.L, 1);
    return ok;
}

namespace itm_load {

// Table name in messages.
constexpr const char16_t* k_itms = u"itms";

// Reports a field whose value is neither absent nor of its kind.
void report_wrong(const cls_lua::rec_rd_t& rd, const char* name, const char16_t* what)
{
    // The readers return a bare false, so the field is fetched once more to tell an absent one,
    // which is passed over silently, from one of the wrong kind.
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, name);
    const bool present = !lua_isnil(sc.L, -1);
    lua_pop(sc.L, 1);
    if (present) rd.report(str_fmt(u"field \"%s\" is not %s, ignored", str_from_utf8(name), what));
}

// Reads a number field into a double, reporting a value of the wrong kind.
void read_double(const cls_lua::rec_rd_t& rd, const char* name, double& out)
{
    if (!itm_field_double(name, out)) report_wrong(rd, name, u"a number");
}

// Splits "bag_loot": a pair per main resource first, then (kind, weight, parameter) triples.
void split_bag_loot(const cls_lua::rec_rd_t& rd, const std::vector<int32_t>& v, size_t n_res, itm_t& tp)
{
    // With 3 main resources a list of 12 values gives 6 for three pairs and leaves 6 for two
    // triples. A list of only 5 gives 5: two pairs are kept and the odd fifth value is reported.
    const size_t pairs_end = std::min(v.size(), 2 * n_res);
    if (pairs_end % 2 != 0) rd.report(u"\"bag_loot\" ends in half a pair, dropped");
    for (size_t i = 0; i + 1 < pairs_end; i += 2) {
        tp.bag_loot[0].push_back(v[i]);
        tp.bag_loot[1].push_back(v[i + 1]);
    }
    size_t i = pairs_end;
    for (; i + 2 < v.size(); i += 3) {
        tp.bag_loot[2].push_back(v[i]);
        tp.bag_loot[3].push_back(v[i + 1]);
        tp.bag_loot[4].push_back(v[i + 2]);
    }
    // Reading a partial triple would run past the list.
    if (i < v.size() && pairs_end == 2 * n_res) rd.report(u"\"bag_loot\" ends in a partial triple, dropped");
}

// Reads the template of the record table on top into tp (already cleared).
void read_template(const cls_lua::rec_rd_t& rd, int32_t id, itm_t& tp)
{
    // A record without a key goes by its id in decimal, such as "5320", so it can still be entered
    // in the key map.
    if (!rd.s("k", tp.k)) tp.k = str_fmt(u"%d", id);
    if (!rd.s("n", tp.n)) tp.n = text_missing;
    if (!rd.s("d", tp.d)) tp.d = text_missing;
    rd.i("t", tp.t);
    read_double(rd, "cost", tp.cost);
    read_double(rd, "wt", tp.wt);
    rd.i("f", tp.f);
    rd.i("lv", tp.lv);
    rd.i("rare", tp.rare);
    rd.i("tier", tp.tier);
    std::vector<int32_t> bes;
    if (rd.iv("bes", bes)) {
        if (bes.size() > tp.bes.size()) rd.report(u"\"bes\" holds more than four effects; the first four kept");
        // The template has room for four effects, so the copy is capped there; with fewer, the
        // remaining slots keep their cleared value.
        std::copy_n(bes.begin(), std::min(bes.size(), tp.bes.size()), tp.bes.begin());
    }
    rd.i("drop", tp.drop);
    rd.i("hard", tp.hard);
    rd.i("lock_dc", tp.lock_dc);
    rd.i("mine_dc", tp.mine_dc);
    rd.i("raw_mat", tp.raw_mat);
    rd.i("max_uses", tp.max_uses);
    std::vector<int32_t> loot;
    // The split point depends on the length of "main_ress", so the global lists must be loaded
    // before the templates are walked. With that list empty, all values are read as triples.
    if (rd.iv("bag_loot", loot)) split_bag_loot(rd, loot, itm_list("main_ress").size(), tp);
    // The fields below belong to type 32, which file_template lists as traps; other types keep the
    // cleared values.
    if (tp.t != 32) return;
    rd.i("sub", tp.sub);
    rd.i("tgr", tp.tgr);
    rd.i("rst", tp.rst);
    rd.i("srch_dc", tp.srch_dc);
    rd.i("dis_dc", tp.dis_dc);
    rd.i("bypass_srch", tp.bypass_srch);
    rd.i("bypass_lock", tp.bypass_lock);
    rd.i("rush", tp.rush);
    rd.i("atk_tp", tp.atk_tp);
    rd.i("atk", tp.atk);
    // One attack and one target are the defaults, set before the two reads that may replace them.
    tp.atks = tp.tgts = 1;
    rd.i("atks", tp.atks);
    rd.i("tgts", tp.tgts);
    rd.i("half_ref", tp.half_ref);
    rd.i("half_wil", tp.half_wil);
    StrA dmgs;
    if (itm_field_stra("dmgs", dmgs))
        dmg_list_parse_itm(dmgs.c_str(), tp.dmgs);
    else
        report_wrong(rd, "dmgs", u"a text");
}

// Files one loaded template into the lists of its type.
void file_template(itm_db_t& db, int32_t id, const itm_t& tp)
{
    itm_derived_t& dv = db.derived;
    // Splits woods, stones and ores by rarity: 2 goes to the low list, 3 to the high one.
    const bool hi = tp.rare >= 3;
    switch (tp.t) {
    case 32: dv.traps.push_back(id); break;
    case 24:
        dv.woods.push_back(id);
        (hi ? dv.woods_hi : dv.woods_lo).push_back(id);
        break;
    case 19:
        dv.stones.push_back(id);
        (hi ? dv.stones_hi : dv.stones_lo).push_back(id);
        break;
    case 22:
        dv.ores.push_back(id);
        (hi ? dv.ores_hi : dv.ores_lo).push_back(id);
        break;
    case 29: dv.spc_mats.push_back(id); break;
    default: break;
    }
    // A later template with the same key takes the entry over, a built-in one included, because
    // load_itms enters those first.
    db.by_key[std::string(stra_utf8(tp.k.c_str()).c_str())] = id;
    dv.lua_ids.push_back(id);
    // Both lists grow together, so an id and its drop weight share an index. A type outside 1..34
    // is still found by id and key but is in no type list.
    if (tp.t > 0 && tp.t <= 34) {
        db.type_ids[size_t(tp.t)].push_back(id);
        db.type_drops[size_t(tp.t)].push_back(tp.drop);
    }
}

// Sorts a list and removes repeats: the lists that the data describes as sets.
void make_set(std::vector<int32_t>& v)
{
    // std::unique drops only neighbouring repeats, hence the sort: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Walks "itms" with one scratch template.
void walk_itms(itm_db_t& db)
{
    // The script state must exist here; load_items returns early without one.
    sc_t& sc = script_context();
    const int top = lua_gettop(sc.L);
    sc.push_global("itms");
    if (!lua_istable(sc.L, -1)) {
        if (!lua_isnil(sc.L, -1)) debug_print(u"itms: not a table, no item templates loaded");
        lua_settop(sc.L, top);
        return;
    }
    itm_t scratch;
    sc.walk([&] {
        // Only true number keys count: a text key "300" becomes NaN and is skipped instead of
        // being converted.
        const double k = lua_type(sc.L, -2) == LUA_TNUMBER ? lua_tonumber(sc.L, -2) : NAN;
        const double kt = std::trunc(k);
        // The range is tested on the double, because casting a value outside int32_t is undefined.
        // A key of 300.7 is cut to 300, and infinities fail the test.
        if (std::isnan(k) || kt < -2147483648.0 || kt > 2147483647.0) {
            debug_print(str_fmt(u"itms[%s]: not an item id, skipped", lua_walk_key_text(sc)));
            return true;
        }
        const int32_t id = static_cast<int32_t>(kt);
        cls_lua::rec_rd_t rd{k_itms, id};
        if (!lua_istable(sc.L, -1)) {
            rd.report(u"not a table, skipped");
            return true;
        }
        if (id >= 1 && id <= 249) rd.report(u"the id of a built-in template: this record is never looked up");
        // The scratch template is reused, so without this a field absent from one record would
        // keep the previous record's value.
        scratch.clear();
        const int inner = lua_gettop(sc.L);
        read_template(rd, id, scratch);
        // Puts the walk's key and value back on top, whatever the field readers left above them.
        lua_settop(sc.L, inner);
        db.by_id[id] = scratch;
        file_template(db, id, scratch);
        return true;
    });
    lua_settop(sc.L, top);
}

// Runs a start-up step: the seam when a test set it, else the real loader.
void run_step(const std::function<void()>& seam, void (*real)())
{
    if (seam)
        seam();
    else
        real();
}

}  // namespace itm_load

void itm_step_mats()
{
    itm_load::run_step(itm_hooks().load_itm_mats, load_itm_mats);
}

void itm_step_ie_keys()
{
    itm_load::run_step(itm_hooks().load_ie_keys, load_ie_keys);
}

void itm_step_unique()
{
    itm_load::run_step(itm_hooks().load_unique_itms, load_unique_itms);
}

void itm_step_lady_loot()
{
    itm_load::run_step(itm_hooks().load_lady_loot, load_lady_loot);
}

void itm_step_chests()
{
    itm_load::run_step(itm_hooks().load_chests, load_chests);
}

void itm_step_cust_bags()
{
    itm_load::run_step(itm_hooks().load_cust_bags, load_cust_bags);
}

// Apart from the id lists and cmn_res, which are emptied here, the derived lists filled during the
// walk are only appended to. A repeated load therefore relies on load_itms clearing the database
// first.
void load_items()
{
    itm_db_t& db = itm_db();
    sc_t& sc = script_context();
    if (!sc.L) return;
    for (size_t i = 0; i < itm_list_names.size(); ++i) {
        std::vector<int32_t>& v = db.lists[i];
        // Emptied before the type check, so a missing or unusable global leaves an empty list and
        // not the earlier values.
        v.clear();
        sc.push_global(itm_list_names[i]);
        const int tp = lua_type(sc.L, -1);
        lua_pop(sc.L, 1);
        if (tp == LUA_TNIL) continue;
        if (tp != LUA_TNUMBER && tp != LUA_TTABLE) {
            debug_print(str_fmt(u"%s: not a number or a list, left empty", str_from_utf8(itm_list_names[i])));
            continue;
        }
        lua_get_int_vec(itm_list_names[i], v, 1);
    }
    itm_derived_t& dv = db.derived;
    const std::vector<int32_t>& rates = itm_list("cmn_res_rates");
    dv.cmn_res.clear();
    // Takes the first value of each pair: 12, 50, 14, 30 gives 12, 14.
    for (size_t i = 0; i < rates.size(); i += 2) dv.cmn_res.push_back(rates[i]);

    itm_step_lady_loot();
    itm_step_chests();
    lua_vital_table("itms", "item templates", INT32_MIN, INT32_MAX);
    // The names of the built-in items 1..249.
    lua_vital_table("items", "item names", 1, 249);
    itm_load::walk_itms(db);

    // Done before the joins below, so that the raw material lists receive the ores sorted and
    // without repeats.
    itm_load::make_set(dv.ores);
    itm_load::make_set(dv.ores_lo);
    itm_load::make_set(dv.ores_hi);
    itm_load::make_set(dv.spc_mats);
    constexpr int32_t k_raw_extra = 5320;  // the one raw material outside the stone and ore types
    auto join = [](const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
        std::vector<int32_t> v(a);
        v.insert(v.end(), b.begin(), b.end());
        return v;
    };
    dv.raw_all = join(dv.stones, dv.ores);
    // The extra material goes into the full and the low list, but not into raw_hi.
    dv.raw_all.push_back(k_raw_extra);
    dv.raw_lo = join(dv.stones_lo, dv.ores_lo);
    dv.raw_lo.push_back(k_raw_extra);
    dv.raw_hi = join(dv.stones_hi, dv.ores_hi);
    // load_itms appends this list to all_ids, so the script's ids follow the built-in ones in
    // ascending order.
    std::sort(dv.lua_ids.begin(), dv.lua_ids.end());
    std::sort(dv.traps.begin(), dv.traps.end());
    itm_step_cust_bags();
}

void load_itms()
{
    itm_db_clear();
    itm_db_t& db = itm_db();
    itm_step_mats();
    itm_step_ie_keys();
    for (int32_t id = 1; id <= 249; ++id) {
        db.derived.all_ids.push_back(id);
        // The first call of base_item_template also builds the built-in table, including its texts
        // from "items".
        db.by_key[std::string(stra_utf8(base_item_template(id).k.c_str()).c_str())] = id;
    }
    load_items();
    // The reference stays valid during the insert, since all_ids is a different vector.
    const std::vector<int32_t>& lua = db.derived.lua_ids;
    db.derived.all_ids.insert(db.derived.all_ids.end(), lua.begin(), lua.end());
    itm_step_unique();
    // The chest loot was read with the rule tables, before the item keys its drops name.
    chest_loot_parse_ex();
}
