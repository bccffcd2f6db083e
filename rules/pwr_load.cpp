// Loading the power table from "pwrs2" and its id lists, the hooks that other rule tables reach the
// powers through, and the finishing pass over the automatic class features.
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "rules/cls_lua.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/pwr_tbl.h"
#include "rules/rec_walk.h"
#include "rules/uflags.h"

namespace pwr_load {

// Writes one line about a record of "pwrs2" to the developer output.
void report(int32_t id, const Str& what) { cls_lua::rec_rd_t{u"pwrs2", id}.report(what); }

// Reader of the fields of one record, the record's table on top of the stack.
struct rec_reader_t {
    sc_t& sc;
    int32_t id;

    // Pushes the field; its Lua type.
    int push(const char* name)
    {
        lua_getfield(sc.L, -1, name);
        return lua_type(sc.L, -1);
    }
    void pop() { lua_pop(sc.L, 1); }
    // The shared field reader of this record.
    cls_lua::rec_rd_t rd() const { return {u"pwrs2", id}; }

    // A number field; a missing or mistyped one leaves out alone (mistyped: reported).
    bool num(const char* name, int32_t& out) { return rd().i(name, out); }
    void num(const char* name, uint32_t& out) { rd().u(name, out); }

    // A list field: a number or a table of numbers, appended to out.
    void list(const char* name, std::vector<int32_t>& out)
    {
        int t = push(name);
        if (t == LUA_TNUMBER || t == LUA_TTABLE) {
            size_t before = out.size();
            std::vector<int> v;
            sc.to_int_vec(v, -1);
            out.insert(out.end(), v.begin(), v.end());
            if (t == LUA_TTABLE && out.size() - before != lua_objlen(sc.L, -1))
                report(id, str_fmt(u"list \"%s\" holds values that are not numbers", str_from_ansi(name)));
        } else if (t != LUA_TNIL) {
            report(id, str_fmt(u"field \"%s\" is not a list of numbers", str_from_ansi(name)));
        }
        pop();
    }

    // A list of pairs: an odd last value is dropped and reported.
    void pairs(const char* name, std::vector<int_pair_t>& out)
    {
        std::vector<int32_t> v;
        list(name, v);
        if (v.size() % 2 != 0) {
            report(id, str_fmt(u"list \"%s\" has an odd length, its last value is dropped", str_from_ansi(name)));
            v.pop_back();
        }
        for (size_t i = 0; i + 1 < v.size(); i += 2) out.emplace_back(v[i], v[i + 1]);
    }

    // A text field (numbers give their text); false when missing or mistyped (reported).
    bool text(const char* name, Str& out) { return rd().s(name, out); }

    // True when the field is present (any value but nil).
    bool has(const char* name)
    {
        bool r = push(name) != LUA_TNIL;
        pop();
        return r;
    }

    // "area_dur": a number, or "NdM" (either part may be empty) packed as big dice.
    void area_dur(int32_t& out)
    {
        int t = push("area_dur");
        if (t == LUA_TSTRING && !lua_isnumber(sc.L, -1)) {
            size_t n = 0;
            const char* s = lua_tolstring(sc.L, -1, &n);
            std::string_view v(s, n);
            size_t d = v.find('d');
            auto digits = [](std::string_view x) {
                return std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; });
            };
            pop();
            if (d != std::string_view::npos && digits(v.substr(0, d)) && digits(v.substr(d + 1)))
                sc.get_dice_or_int_field("area_dur", out);
            else
                report(id, u"field \"area_dur\" is neither a number nor dice");
            return;
        }
        pop();
        num("area_dur", out);
    }
};

// Texts kept aside until every record exists: condition lists name powers by key.
struct kept_texts_t {
    std::map<int32_t, Str> conds, conds_self;
};

// Reads the number and list fields of any power.
void read_pwr(rec_reader_t& r, Pwr& p)
{
    r.num("flags", p.flags);
    r.num("flags2", p.flags2);
    r.num("kws", p.kws);
    r.num("cat", p.cat);
    r.num("t2", p.t2);
    r.num("uses", p.uses);
    r.num("x_max", p.x_max);
    r.num("v_kind", p.v_kind);
    r.num("cond_dur", p.cond_dur);
    r.num("cond_flags", p.cond_flags);
    r.num("sev_lv", p.sev_lv);
    r.num("sev_v", p.sev_v);
    r.num("wp_g", p.wp_g);
    r.list("wp_itms", p.wp_itms);
    r.list("subs", p.subs);
    r.list("grp", p.grp);
    r.num("clss", p.clss);
    r.list("cs2", p.cs2);
    r.num("lv", p.lv_v);
    r.num("bab", p.bab);
    r.num("req_cl", p.req_cl);

    if (p.clss != 0) {
        for (int32_t b = 0; b < 32; ++b)
            if (p.clss & (1u << b)) {
                p.cls_ids.push_back(b);
                p.cls_lvs.push_back(p.lv_v);
            }
    } else if (p.lv_v != 0) {
        p.cls_ids.push_back(0);
        p.cls_lvs.push_back(p.lv_v);
    }
    std::vector<int_pair_t> lvs;
    r.pairs("lvs", lvs);
    for (const auto& [c, l] : lvs) {
        for (size_t i = 0; i < p.cls_ids.size(); ++i)
            if (p.cls_ids[i] == c) {
                p.cls_ids.erase(p.cls_ids.begin() + static_cast<std::ptrdiff_t>(i));
                if (i < p.cls_lvs.size()) p.cls_lvs.erase(p.cls_lvs.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        p.cls_ids.push_back(c);
        p.cls_lvs.push_back(l);
    }

    std::vector<int32_t> abis;
    r.list("abis", abis);
    if (abis.size() > p.abis.size()) {
        report(r.id, str_fmt(u"\"abis\" has %d values, only the first 6 are taken", static_cast<int32_t>(abis.size())));
        abis.resize(p.abis.size());
    }
    std::copy(abis.begin(), abis.end(), p.abis.begin());
    r.list("req_pwrs", p.req_pwrs);
    r.pairs("req_pwrs2", p.req_pwrs2);
    r.num("key_req", p.key_req);
    r.pairs("req_ex", p.req_ex);
    r.num("func", p.func);
    r.num("v", p.v);
    r.num("v_max", p.v_max);
    r.num("v0", p.v0);
    r.num("v1", p.v1);
    r.num("v2", p.v2);
    r.num("v3", p.v3);
    r.list("ns", p.ns);
    r.list("ns0", p.ns0);
    r.list("ns1", p.ns1);
    r.list("ns2", p.ns2);
    r.list("ns3", p.ns3);
}

// Reads the fields of an action.
void read_act(rec_reader_t& r, act_t& a, kept_texts_t& kept)
{
    r.num("cost", a.cost);
    r.num("rng", a.rng);
    r.num("aoe", a.aoe);
    r.num("atk", a.atk);
    r.num("def", a.def);
    r.num("pre_vs", a.pre_vs);
    r.num("add_atk_lvs", a.add_atk_lvs);
    r.num("max_atks", a.max_atks);
    r.num("round_atk_mod", a.round_atk_mod);
    if (!r.num("pwr_v", a.pwr_v)) a.pwr_v = 100;
    r.num("dmg_mod_div", a.dmg_mod_div);
    r.num("dmg_mod_div2", a.dmg_mod_div2);
    r.num("cd", a.cd);
    r.area_dur(a.area_dur);
    r.num("spl", a.spl_id);
    r.num("school", a.school);
    r.num("tgt_lv_le", a.tgt_lv_le);
    r.num("tgt_flags", a.tgt_flags);
    r.num("tgt_aln", a.tgt_aln);

    Str t;
    if (r.text("dmgs", t)) {
        dmg_list_parse(t.c_str(), a.dmgs);
        if ((a.flags & pwf_spl) && dmg_vec_has_type(a.dmgs, 12)) spls_dmg_pe.push_back(a.id);
    }
    if (r.text("conds", t)) kept.conds[a.id] = t;
    std::vector<int32_t> ids;
    r.list("conds_add", ids);
    cond_insts_add(ids, a.conds, 0);
    ids.clear();
    r.list("conds_del", ids);
    cond_insts_add(ids, a.conds, cif_remove);
    if (r.text("conds_self", t)) kept.conds_self[a.id] = t;
    if (r.text("u_flags", t)) a.u_flags = uf_parse(t.c_str());
}

// Reads the id lists; the potion list without 126.
void read_lists(sc_t& sc)
{
    uint32_t old_flags = sc.reader_flags;
    sc.reader_flags = 0;  // append, never place by key
    for (const auto& l : pwr_tbl::id_lists()) {
        l.list->clear();
        sc.push_global(l.global);
        int t = lua_type(sc.L, -1);
        if (t == LUA_TNUMBER || t == LUA_TTABLE)
            sc.to_int_vec(*l.list, -1);
        else if (t != LUA_TNIL)
            debug_print(str_fmt(u"%s: not a number or a list, ignored", str_from_ansi(l.global)));
        lua_pop(sc.L, 1);
    }
    sc.reader_flags = old_flags;
    potion_pwrs.clear();
    for (int32_t id : pwrs_potion)
        if (id != 126) potion_pwrs.push_back(id);
}

}  // namespace pwr_load

bool pwr_cond_info(int32_t id, cond_pwr_info_t& out)
{
    if (!pwr_exists(id)) return false;
    const Pwr& p = pwr_by_id(id);
    out.k = p.k;
    out.n = p.n;
    out.d = p.d;
    out.spl = p.spl();
    out.is_act = p.is_act();
    out.act_kind = p.act_kind();
    out.sev_lv = p.sev_lv;
    out.sev_v = p.sev_v;
    out.cond_dur = p.cond_dur;
    out.cond_flags = p.cond_flags;
    out.flags = p.flags;
    out.kws = p.kws;
    out.def = 0;
    out.first_cond_dur = 0;
    if (const act_t* a = p.as_act()) {
        out.def = a->def;
        if (!a->conds.empty()) out.first_cond_dur = a->conds[0].dur;
    }
    return true;
}

void load_pwrs()
{
    namespace pl = pwr_load;
    sc_t& sc = script_context();
    if (!sc.L) return;
    int top = lua_gettop(sc.L);
    pl::read_lists(sc);
    pl::kept_texts_t kept;
    lua_vital_table("pwrs2", "powers", 1, pwr_tbl_size - 1);
    const bool read = lua_recs_walk("pwrs2", 1, pwr_tbl_size - 1, [&](int32_t id) {
        pl::rec_reader_t r{sc, id};
        Pwr& p = *pwr_new(id, r.has("cost"));
        r.text("k", p.k);
        r.text("n", p.n);
        r.text("d", p.d);
        r.text("u", p.u);
        p.trim();
        pl::read_pwr(r, p);
        if (p.is_act()) pl::read_act(r, static_cast<act_t&>(p), kept);
        if (p.func != 0) pwr_tbl::by_func[p.func].push_back(id);
    });
    lua_settop(sc.L, top);
    if (!read) return;
    // Condition texts may name any power by key, so they are read once every record exists.
    for (auto& [id, t] : kept.conds) cond_list_parse(t.c_str(), static_cast<act_t&>(*pwr_tbl::slots[id]).conds);
    for (auto& [id, t] : kept.conds_self)
        cond_list_parse(t.c_str(), static_cast<act_t&>(*pwr_tbl::slots[id]).conds_self);
}

void pwrs_init()
{
    pwrs_free();
    pwr_tbl::slots.resize(static_cast<size_t>(pwr_tbl_size));
    dmg_pwr_name_hook_set([](int32_t id) { return pwr_by_id(id).n; });
    load_pwrs();
}

void svc_pc_clss_lvs(int32_t pwr, std::vector<int32_t>& clss, std::vector<int32_t>& lvs)
{
    const auto& seam = pwr_svc().pc_clss_lvs;
    if (seam)
        seam(pwr, clss, lvs);
    else
        pwr_pc_clss_lvs(pwr, clss, lvs);
}

void pwrs_finish()
{
    for (auto& p : pwr_tbl::slots) {
        if (!p || !(p->flags & pwf_auto) || p->cat != 2 || !p->cls_ids.empty()) continue;
        svc_pc_clss_lvs(p->id, p->cls_ids, p->cls_lvs);
    }
}
