// Unit builds read from "u_blds" and the build lists.
#include "rules/u_bld.h"
#include "rules/field_lims.h"

#include <algorithm>
#include <cmath>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "rules/cls.h"
#include "rules/cls_lua.h"
#include "rules/rec_walk.h"
#include "rules/skl.h"

std::vector<int32_t> pwrs_mon_ignore, pc_blds, mo_blds, bld_grp_clss, pre_pc_blds;
std::map<int32_t, std::vector<int32_t>> pc_blds_by_cls, mo_blds_by_cls;

namespace u_bld_store {

// The catalogue by build id.
std::map<int32_t, u_bld_t> blds;

// Highest build id a record key may have.
constexpr int32_t id_max = 99999999;

// Reads a Lua id list global into out (emptied first); another form is reported and read as empty.
void read_id_list(const char* global, std::vector<int32_t>& out)
{
    out.clear();
    sc_t& sc = script_context();
    if (!sc.has_global(global)) return;
    if (!lua_get_int_vec(global, out, 1)) {
        out.clear();
        debug_print(str_fmt(u"%s: not a number or a list of numbers, ignored", str_from_ansi(global)));
    }
}

// Reads "sel_pwrs" of the record table on top: class levels to a power or a list of powers. Each
// entry that is not one is reported and skipped; a value that is no table leaves the map alone.
void read_sel_pwrs(const cls_lua::rec_rd_t& rd, std::map<int32_t, std::vector<int32_t>>& out)
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, "sel_pwrs");
    if (!lua_istable(sc.L, -1)) {
        if (!lua_isnil(sc.L, -1)) rd.report(u"field \"sel_pwrs\" is not a table of levels, ignored");
        lua_pop(sc.L, 1);
        return;
    }
    std::map<int32_t, std::vector<int32_t>> m;
    sc.walk([&] {
        const bool num = lua_type(sc.L, -2) == LUA_TNUMBER;
        const double k = num ? lua_tonumber(sc.L, -2) : 0.0;
        std::vector<int32_t> v;
        if (!num || k != std::floor(k) || k < 1 || k > id_max || !sc.to_int_vec(v, -1)) {
            rd.report(str_fmt(u"\"sel_pwrs\"[%s]: not a class level with powers, skipped", lua_walk_key_text(sc)));
            return true;
        }
        m[static_cast<int32_t>(k)] = std::move(v);
        return true;
    });
    lua_pop(sc.L, 1);
    out = std::move(m);
}

// Reads the fields of the record table on top into b, in the loader's order.
void read_bld(const cls_lua::rec_rd_t& rd, u_bld_t& b)
{
    if (!rd.s("k", b.k)) rd.report(u"no \"k\"");
    if (!rd.s("n", b.n)) b.n = text_missing;
    if (!rd.s("d", b.d)) b.d = text_missing;
    rd.i("cls", b.cls);
    rd.i("race", b.race);
    rd.i("aln", b.aln);
    rd.i("flags", b.flags);
    rd.i("key_abi", b.key_abi);
    std::vector<int32_t> abis;
    if (rd.iv("init_abis", abis)) {
        // A short list leaves the remaining scores as they were; extra values are dropped.
        if (abis.size() != b.init_abis.size())
            rd.report(str_fmt(u"field \"init_abis\" has %d values, not six", static_cast<int32_t>(abis.size())));
        std::copy_n(abis.begin(), std::min(abis.size(), b.init_abis.size()), b.init_abis.begin());
        for (int32_t& a : b.init_abis)
            if (a != lim_clamp(a, 0, lim_abi)) {
                rd.report(str_fmt(u"field \"init_abis\": %d held to %d", a, lim_clamp(a, 0, lim_abi)));
                a = lim_clamp(a, 0, lim_abi);
            }
    }
    rd.ivp("pwrs", b.pwrs);
    if (rd.iv("pri_skls", b.pri_skls)) {
        if (cls_hooks().expand_skl_grps) cls_hooks().expand_skl_grps(b.pri_skls);
        std::vector<int32_t> kept;
        for (int32_t s : b.pri_skls) {
            if (bld_skl_known(s))
                kept.push_back(s);
            else
                rd.report(str_fmt(u"\"pri_skls\": unknown skill %d dropped", s));
        }
        b.pri_skls = std::move(kept);
    }
    read_sel_pwrs(rd, b.sel_pwrs);
    rd.iv("eqpts", b.eqpts);
    rd.i("fami", b.fami);
    rd.iv("sel_fav_enms", b.sel_fav_enms);
    rd.i("fav_enms_ex_n", b.fav_enms_ex_n);
    rd.i("anm_cmp", b.anm_cmp);
}

// Appends the spells of an arcane build class to the build's powers, each once, order kept.
void add_arcane_spls(u_bld_t& b)
{
    if (cls_by_id(b.cls).spl_src != 1) return;
    for (int32_t s : cls_spl_list(b.cls))
        if (std::find(b.pwrs.begin(), b.pwrs.end(), s) == b.pwrs.end()) b.pwrs.push_back(s);
}

// Whether a list holds an id.
bool list_has(const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

}  // namespace u_bld_store

u_bld_hooks_t& u_bld_hooks()
{
    static u_bld_hooks_t h;
    return h;
}

bool bld_skl_known(int32_t skl)
{
    const auto& seam = u_bld_hooks().skl_known;
    return seam ? seam(skl) : skl_exists(skl);
}

void load_u_blds()
{
    namespace st = u_bld_store;
    sc_t& sc = script_context();
    if (!sc.L) return;
    st::read_id_list("_pwrs_mon_ignore", pwrs_mon_ignore);
    st::read_id_list("_pc_blds", pc_blds);
    st::read_id_list("_mo_blds", mo_blds);
    st::read_id_list("_bld_grp_clss", bld_grp_clss);
    st::read_id_list("_pre_pc_blds", pre_pc_blds);
    // The class lists come from this walk alone, so a reload does not enter an id twice.
    pc_blds_by_cls.clear();
    mo_blds_by_cls.clear();
    if (!sc.has_global("u_blds")) return;
    uint32_t old_flags = sc.reader_flags;
    sc.reader_flags = 0;
    lua_recs_walk("u_blds", 0, st::id_max, [&](int32_t id) {
        u_bld_t& b = st::blds[id];
        st::read_bld(cls_lua::rec_rd_t{u"u_blds", id}, b);
        st::add_arcane_spls(b);
        if (st::list_has(pc_blds, id))
            pc_blds_by_cls[b.cls].push_back(id);
        else if (st::list_has(mo_blds, id))
            mo_blds_by_cls[b.cls].push_back(id);
    });
    sc.reader_flags = old_flags;
    for (auto* m : {&pc_blds_by_cls, &mo_blds_by_cls})
        for (auto& [cls, ids] : *m) std::sort(ids.begin(), ids.end());
}

void u_blds_reset()
{
    u_bld_store::blds.clear();
    for (auto* v : {&pwrs_mon_ignore, &pc_blds, &mo_blds, &bld_grp_clss, &pre_pc_blds}) v->clear();
    pc_blds_by_cls.clear();
    mo_blds_by_cls.clear();
}

const u_bld_t& u_bld_by_id(int32_t id)
{
    static const u_bld_t blank;
    auto it = u_bld_store::blds.find(id);
    return it == u_bld_store::blds.end() ? blank : it->second;
}

std::vector<int32_t> blds_of_cls(int32_t cls, int32_t kind)
{
    const std::map<int32_t, std::vector<int32_t>>* m = nullptr;
    if (kind == bld_kind_pc)
        m = &pc_blds_by_cls;
    else if (kind == bld_kind_mo)
        m = &mo_blds_by_cls;
    if (!m) return {};
    auto it = m->find(cls);
    return it == m->end() ? std::vector<int32_t>{} : it->second;
}

std::vector<int32_t> u_bld_ids()
{
    std::vector<int32_t> out;
    out.reserve(u_bld_store::blds.size());
    for (const auto& [id, b] : u_bld_store::blds) out.push_back(id);
    return out;
}
