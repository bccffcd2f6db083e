// Class and unit-type records: loaders, look-ups and the class queries that powers ask.
#include "rules/cls.h"
#include "rules/field_lims.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "app/mk_fmt.h"
#include "base/int_arr.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "rules/cls_lua.h"
#include "rules/rconst.h"
#include "rules/pwr.h"
#include "rules/pwr_facts.h"
#include "rules/rec_walk.h"

std::vector<int32_t> fav_enms, clss_core, clss_adv, clss_pc, clss_pc_all, clss_npc, clss_mon, clss_spl_ico,
    clss_robe, clss_rng_cstr, clss_cmn_mle, clss_arc_lv;
std::vector<int32_t> clss_spl, clss_spl_prep, clss_spl_known, clss_arcane, clss_divine, clss_plain, clss_fami;
std::map<int32_t, std::vector<int32_t>> clss_spl_lists;

void ndb_t::clear()
{
    text_t::clear();
    s_brf.assign(u"");
}

void ndb_t::trim()
{
    text_t::trim();
    s_brf.trim();
}

cls_hooks_t& cls_hooks()
{
    // Built on the first call, so code that fills a hook during start-up does not depend on the
    // order in which source files initialise their globals.
    static cls_hooks_t h;
    return h;
}

std::array<int32_t, 6> cls_def_pri_abis()
{
    // An unset std::function tests false, which selects the rule constant.
    const auto& seam = cls_hooks().def_pri_abis;
    return seam ? seam() : rc::def_pri_abis;
}

namespace cls_tbl {

std::map<int32_t, cls_t> clss;                 // classes by id (1000 and below)
std::map<uint32_t, cls_t> u_tps;               // unit types by type number
std::vector<text_t> u_sub_tps;                 // unit subtype texts by subtype
std::unique_ptr<std::array<text2_t, 10>> defs;  // defence kinds; null until first use
std::unique_ptr<cls_t> any;                    // the any-class record; null until first use

// Shared empty record of ids without one.
const cls_t& empty_rec()
{
    static const cls_t rec;
    return rec;
}

// Reads "pri_abis" over the defaults: a number or list overwrites the first entries; an entry
// outside 0..5 would name no ability, so that place keeps its default.
void read_pri_abis(const cls_lua::rec_rd_t& rd, std::array<int32_t, 6>& out)
{
    out = cls_def_pri_abis();
    std::vector<int32_t> v;
    if (!rd.iv("pri_abis", v)) return;
    std::array<bool, 6> named{};
    // Places are matched by index and values past the sixth are ignored. The list {1, 9, 4} sets
    // place 0 to 1 and place 2 to 4, while place 1 keeps its default because 9 is rejected.
    for (size_t i = 0; i < v.size() && i < out.size(); ++i) {
        if (v[i] < 0 || v[i] > 5) {
            rd.report(str_fmt(u"pri_abis entry %d is not an ability 0..5, skipped", v[i]));
            continue;
        }
        // A repeated ability is reported but still stored. Only values of the list itself are
        // compared, so one that equals a default left in another place goes unreported.
        if (named[static_cast<size_t>(v[i])])
            rd.report(str_fmt(u"pri_abis names ability %d twice: the abilities it leaves out take the scores left", v[i]));
        named[static_cast<size_t>(v[i])] = true;
        out[i] = v[i];
    }
}

// Reads "x_pwrs" as triples; an incomplete last triple and a triple whose interval is not above 0
// (it would repeat without end) are dropped.
void read_x_pwrs(const cls_lua::rec_rd_t& rd, std::vector<int32_t>& out)
{
    std::vector<int32_t> v;
    if (!rd.iv("x_pwrs", v)) return;
    // With 7 values, 7 % 3 is 1, so the list is cut to 6. The loop below relies on this when it
    // reads v[i + 2] without a bounds check.
    if (v.size() % 3 != 0) {
        rd.report(str_fmt(u"x_pwrs has %d values, not whole triples: the last %d skipped", int32_t(v.size()),
                          int32_t(v.size() % 3)));
        v.resize(v.size() - v.size() % 3);
    }
    // Emptied only once the field has been read, so a missing or unreadable "x_pwrs" leaves the
    // caller's list as it was.
    out.clear();
    for (size_t i = 0; i < v.size(); i += 3) {
        if (v[i + 2] <= 0) {
            rd.report(str_fmt(u"x_pwrs power %d has interval %d, skipped", v[i], v[i + 2]));
            continue;
        }
        out.insert(out.end(), v.begin() + static_cast<ptrdiff_t>(i), v.begin() + static_cast<ptrdiff_t>(i + 3));
    }
}

// Fills a unit type from the table on top.
void read_u_tp(const cls_lua::rec_rd_t& rd, cls_t& r)
{
    rd.s("k", r.k);
    if (!rd.s("n", r.n)) r.n = text_missing;
    rd.s("d", r.d);
    // The readers return false for a missing or unreadable field, and only then is the default
    // written. An explicit 0 in the script is therefore kept and does not turn into 8.
    if (!rd.ir("hd", r.hd, 0, lim_hd)) r.hd = 8;
    if (!rd.ir("skl_pts", r.skl_pts, -lim_pts, lim_pts)) r.skl_pts = 2;
    if (!rd.i("aln", r.aln)) r.aln = 20;
    read_pri_abis(rd, r.pri_abis);
    rd.iv("profs", r.profs);
    if (!rd.i("spl_abi", r.spl_abi)) r.spl_abi = 2;
    rd.u("flags", r.flags);
    // Has to follow the read of "flags", which replaces the whole value and would wipe the bit if
    // it were set earlier.
    r.flags |= clsf_u_tp;
}

// Fills a class from the table on top, in the order of the Lua fields.
void read_cls(const cls_lua::rec_rd_t& rd, cls_t& r)
{
    rd.s("k", r.k);
    if (!rd.s("n", r.n)) r.n = text_missing;
    rd.s("d", r.d);
    rd.s("d0", r.d0);
    rd.s("d2", r.d2);
    rd.s("s_brf", r.s_brf);
    if (!rd.ir("hd", r.hd, 0, lim_hd)) r.hd = 8;
    if (!rd.ir("skl_pts", r.skl_pts, -lim_pts, lim_pts)) r.skl_pts = 2;
    if (!rd.i("aln", r.aln)) r.aln = 20;
    rd.i("bns_feat", r.bns_feat);
    rd.i("bns_feat_e", r.bns_feat_e);
    rd.i("spl_src", r.spl_src);
    if (!rd.i("spl_abi", r.spl_abi)) r.spl_abi = 2;
    rd.i("spls_per_lv", r.spls_per_lv);
    rd.iv("day_spls", r.day_spls);
    rd.i("day_spls_bns", r.day_spls_bns);
    rd.iv("known_spls", r.known_spls);
    if (rd.iv("ring_lvs", r.ring_lvs) && !r.ring_lvs.empty()) {
        // Takes the first positive entry in list order, not the smallest: {0, 4, 6} gives 4, and a
        // list without a positive level gives 0.
        auto it = std::find_if(r.ring_lvs.begin(), r.ring_lvs.end(), [](int32_t l) { return l > 0; });
        r.first_ring_lv = it == r.ring_lvs.end() ? 0 : *it;
    }
    rd.i("cl_div", r.cl_div);
    rd.i("edl_div", r.edl_div);
    rd.i("edl_mod", r.edl_mod);
    rd.iv("cls_skls", r.cls_skls);
    // The hook rewrites the list in place. While it is unset, the list stays exactly as the script
    // gave it.
    if (rd.iv("pri_skls", r.pri_skls) && cls_hooks().expand_skl_grps) cls_hooks().expand_skl_grps(r.pri_skls);
    rd.i("adv", r.adv);
    rd.u("flags", r.flags);
    read_pri_abis(rd, r.pri_abis);
    rd.iv("profs", r.profs);
    read_x_pwrs(rd, r.x_pwrs);
    rd.ivm("lv_pwrs", r.lv_pwrs);
    rd.ivm("sel_pwrs", r.sel_pwrs);
    rd.iv("cvt_spls", r.cvt_spls);
    rd.iv("langs_auto", r.langs_auto);
    rd.iv("langs_ex", r.langs_ex);
    rd.iv("langs_rp", r.langs_rp);
    rd.i("req_bab", r.req_bab);
    rd.i("req_cl", r.req_cl);
    rd.i("req_free_arcane", r.req_free_arcane);
    rd.i("req_arcane_lv", r.req_arcane_lv);
    rd.i("req_divine_lv", r.req_divine_lv);
    rd.i("req_snk_atk", r.req_snk_atk);
    rd.i("req_ex", r.req_ex);
    rd.i("req_spls_ex", r.req_spls_ex);
    rd.iv("req_langs", r.req_langs);
    rd.iv("req_races", r.req_races);
    rd.iv("req_pwrs", r.req_pwrs);
    rd.iv("req_spls", r.req_spls);
    rd.iv("req_skls", r.req_skls);
}

// Appends a freshly read class to the derived lists.
void add_derived(int32_t id, const cls_t& r)
{
    // Any value other than 0 makes a caster, negative ones included: -2 goes to the knowing
    // casters, while -1 and the rest go to the preparing ones.
    if (r.spls_per_lv != 0) {
        clss_spl.push_back(id);
        (r.spls_per_lv == -2 ? clss_spl_known : clss_spl_prep).push_back(id);
    }
    // A class lands in at most one of these three lists. The source is tested first, so an
    // advanced class with source 1 or 2 is still listed, whereas an advanced class with another
    // source is in none.
    if (r.spl_src == 1)
        clss_arcane.push_back(id);
    else if (r.spl_src == 2)
        clss_divine.push_back(id);
    else if (r.adv == 0)
        clss_plain.push_back(id);
    if (r.flags & clsf_fami) clss_fami.push_back(id);
}

// Builds each caster's spell list from the spell ids whose class list names the caster.
void build_spl_lists()
{
    // Reads the spell ids and power records as they stand, so those must be loaded before the
    // classes. The index operator creates an entry for each caster, even one that no spell names,
    // and the lists keep the order of spl_ids_lua.
    for (int32_t c : clss_spl) {
        std::vector<int32_t>& list = clss_spl_lists[c];
        for (int32_t p : spl_ids_lua)
            if (int_vec_has(pwr_by_id(p).cls_ids, c)) list.push_back(p);
    }
}

}  // namespace cls_tbl

void load_u_tps()
{
    // The highest accepted key, 2147482647, plus 1000 is exactly the largest int32_t, so adding
    // the base cannot overflow.
    cls_lua::walk_recs("u_tps", u"u_tps", [](const cls_lua::rec_rd_t& rd, int32_t key) {
        // Unit type t lives at class id 1000 + t, which must stay a valid id.
        if (key < 0 || key > std::numeric_limits<int32_t>::max() - cls_u_tp_base) {
            rd.report(u"type number outside 0..2147482647 has no class id, skipped");
            return;
        }
        cls_tbl::read_u_tp(rd, cls_tbl::u_tps[static_cast<uint32_t>(key)]);
    });
}

void load_u_sub_tps_text() { read_text_table_v(cls_tbl::u_sub_tps, u"u_sub_tps_text"); }

// The derived lists and spell lists are appended to, not replaced, so clss_reset has to run before
// a second load or ids would be listed twice.
void load_clss()
{
    struct list_ref_t {
        const char* global;
        std::vector<int32_t>* list;
    };
    const list_ref_t lists[] = {
        {"_fav_enms", &fav_enms},         {"_clss_core", &clss_core},       {"_clss_adv", &clss_adv},
        {"_clss_pc", &clss_pc},           {"_clss_pc_all", &clss_pc_all},   {"_clss_npc", &clss_npc},
        {"_clss_mon", &clss_mon},         {"_clss_spl_ico", &clss_spl_ico}, {"_clss_robe", &clss_robe},
        {"_clss_rng_cstr", &clss_rng_cstr}, {"_clss_cmn_mle", &clss_cmn_mle}, {"_clss_arc_lv", &clss_arc_lv},
    };
    if (!script_context().L) return;
    for (const list_ref_t& l : lists) lua_get_int_vec(l.global, *l.list, 1);
    // Runs after the loop because it needs both lists filled: icon classes that are not in clss_pc
    // are dropped.
    std::erase_if(clss_spl_ico, [](int32_t c) { return !int_vec_has(clss_pc, c); });

    lua_vital_table("clss2", "classes", INT32_MIN, cls_id_max);
    bool read = cls_lua::walk_recs("clss2", u"clss2", [](const cls_lua::rec_rd_t& rd, int32_t key) {
        // Unit types own the ids above 1000: cls_by_id(1005) answers with unit type 5, so a class
        // stored under 1005 could never be found.
        if (key > cls_id_max) {
            rd.report(str_fmt(u"class id above 1000 would hide unit type %d, skipped", key - cls_u_tp_base));
            return;
        }
        // cls_by_id answers -9 before it searches the map, so a class stored there would be
        // unreachable.
        if (key == cls_any) {
            rd.report(u"id -9 is the any-class record, skipped");
            return;
        }
        cls_t& r = cls_tbl::clss[key];
        cls_tbl::read_cls(rd, r);
        // Must follow read_cls, since the derived lists are chosen from the spell source, spells
        // per level, advancement and flags just read.
        cls_tbl::add_derived(key, r);
    });
    // Waits until the walk is over, because it loops over clss_spl, which is complete only then.
    if (read) cls_tbl::build_spl_lists();
}

void clss_reset()
{
    // Every id list has to be named here; one left out would carry its old ids into the next load.
    // The hooks are not touched and stay filled.
    for (auto* l : {&fav_enms, &clss_core, &clss_adv, &clss_pc, &clss_pc_all, &clss_npc, &clss_mon, &clss_spl_ico,
                    &clss_robe, &clss_rng_cstr, &clss_cmn_mle, &clss_arc_lv, &clss_spl, &clss_spl_prep,
                    &clss_spl_known, &clss_arcane, &clss_divine, &clss_plain, &clss_fami})
        l->clear();
    clss_spl_lists.clear();
    // References handed out earlier by cls_by_id and u_tp_by_id dangle from here on, so callers
    // must not hold them across a reset.
    cls_tbl::clss.clear();
    cls_tbl::u_tps.clear();
    cls_tbl::u_sub_tps.clear();
    cls_tbl::defs.reset();
    cls_tbl::any.reset();
}

const cls_t& cls_by_id(int32_t id)
{
    // Only ids above 1000 go to the unit types: 1003 gives type 3, while 1000 itself is still
    // looked up as a class.
    if (id > cls_id_max) return u_tp_by_id(id - cls_u_tp_base);
    if (id == cls_any) {
        if (!cls_tbl::any) cls_tbl::any = std::make_unique<cls_t>();
        // The name is taken once the texts are there; an early look-up leaves it for later.
        if (cls_tbl::any->n.empty()) cls_tbl::any->n = get_text(u"s_any").n;
        // Apart from its name this record keeps the constructor's zeros, so its hit die is 0 and
        // not the loader's 8.
        return *cls_tbl::any;
    }
    auto it = cls_tbl::clss.find(id);
    return it == cls_tbl::clss.end() ? cls_tbl::empty_rec() : it->second;
}

const cls_t& u_tp_by_id(int32_t t)
{
    // Tested before the cast, which would turn -1 into the valid-looking key 4294967295.
    if (t < 0) return cls_tbl::empty_rec();
    auto it = cls_tbl::u_tps.find(static_cast<uint32_t>(t));
    return it == cls_tbl::u_tps.end() ? cls_tbl::empty_rec() : it->second;
}

const text_t& u_sub_tp_text(int32_t s)
{
    static const text_t empty;
    if (s < 0 || static_cast<size_t>(s) >= cls_tbl::u_sub_tps.size()) return empty;
    return cls_tbl::u_sub_tps[static_cast<size_t>(s)];
}

Str u_tp_code_text(int32_t code)
{
    // Codes up to 100 are plain types. Above that the code splits: 305 is type 3 with subtype 5,
    // and 300 is type 3 without a subtype text.
    if (code <= 100) return u_tp_by_id(code).n;
    Str out = u_tp_by_id(code / 100).n;
    if (code % 100 != 0) out += txt_par(u_sub_tp_text(code % 100).n.c_str());
    return out;
}

int32_t cls_ring_lv(int32_t r, int32_t c)
{
    const std::vector<int32_t>& rl = cls_by_id(c).ring_lvs;
    // A class without a ring table follows the formula: ring 1 at level 1, ring 2 at level 3, ring
    // 5 at level 9.
    if (rl.empty()) return 2 * r - 1;
    // A ring outside the table, or one with level 0 or below, gives 1000000000, so a comparison
    // with a real class level fails without a special case.
    if (r < 0 || static_cast<size_t>(r) >= rl.size() || rl[static_cast<size_t>(r)] <= 0) return cls_ring_never;
    return rl[static_cast<size_t>(r)];
}

int32_t cls_pwr_lv(int32_t c, int32_t pwr)
{
    const cls_t& r = cls_by_id(c);
    // The map runs in ascending level order, so the first hit is the lowest level. A hit here also
    // wins over the repeating triples, even if a triple starts earlier.
    for (const auto& [lv, pwrs] : r.lv_pwrs)
        if (int_vec_has(pwrs, pwr)) return lv;
    // The bound i + 2 keeps the whole triple inside the list. A triple {42, 3, 4} answers 3 for
    // power 42; the interval plays no part.
    for (size_t i = 0; i + 2 < r.x_pwrs.size(); i += 3)
        if (r.x_pwrs[i] == pwr) return r.x_pwrs[i + 1];
    return 0;
}

// Not the same as testing cls_pwr_lv for above 0: a power listed at level 0 counts as granted
// here, while cls_pwr_lv returns 0 for it just as for a power the class lacks.
bool cls_grants_pwr(int32_t c, int32_t pwr)
{
    const cls_t& r = cls_by_id(c);
    for (const auto& lv : r.lv_pwrs)
        if (int_vec_has(lv.second, pwr)) return true;
    for (size_t i = 0; i + 2 < r.x_pwrs.size(); i += 3)
        if (r.x_pwrs[i] == pwr) return true;
    return false;
}

std::vector<int32_t> pc_clss_granting(int32_t pwr)
{
    std::vector<int32_t> out;
    for (int32_t c : clss_pc_all)
        if (cls_grants_pwr(c, pwr)) out.push_back(c);
    return out;
}

// Appends without clearing. Both lists grow together, so clss[i] belongs to lvs[i] as long as the
// caller passes them with equal lengths. Classes whose level is 0 or below are left out.
void pwr_pc_clss_lvs(int32_t pwr, std::vector<int32_t>& clss, std::vector<int32_t>& lvs)
{
    for (int32_t c : clss_pc_all) {
        int32_t lv = cls_pwr_lv(c, pwr);
        if (lv > 0) {
            clss.push_back(c);
            lvs.push_back(lv);
        }
    }
}

const std::vector<int32_t>& cls_spl_list(int32_t c)
{
    static const std::vector<int32_t> empty;
    // A plain find keeps the global map unchanged when the class has no list.
    auto it = clss_spl_lists.find(c);
    return it == clss_spl_lists.end() ? empty : it->second;
}

bool cls_in_pc_all(int32_t c) { return int_vec_has(clss_pc_all, c); }

bool cls_is_caster(int32_t c) { return int_vec_has(clss_spl, c); }

const text2_t& def_kind_rec(int32_t i)
{
    static const text2_t empty;
    if (i < 0 || i > 9) return empty;
    // Read once and then kept until clss_reset, so whatever the first call finds in the script is
    // what later calls see.
    if (!cls_tbl::defs) {
        // The position of a key is the defence index, so the order matters: index 2 is "def_ft".
        static const char* const keys[10] = {"def_0",  "def_ac", "def_ft", "def_rf", "def_wl",
                                             "def_cm", "def_in", "def_sm", "def_tc", "def_fc"};
        cls_tbl::defs = cls_lua::named_recs(keys, u"defs");
    }
    return (*cls_tbl::defs)[static_cast<size_t>(i)];
}
