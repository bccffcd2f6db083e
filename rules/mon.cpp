// Monster records, the monster id lists and the lists derived from the records.
#include "rules/mon.h"

#include <algorithm>
#include <map>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "rules/cls_lua.h"
#include "rules/field_lims.h"
#include "rules/fixed_ids.h"
#include "rules/race.h"
#include "rules/rec_walk.h"
#include "rules/session.h"

std::vector<int32_t> mon_grps, robber_grps, mon_ids, mons_enc, killer_mobs, hlr_mobs, hac_mobs, ntr_anms, sum_defs;
std::vector<int32_t> anm_cmp_lvs, anm_cmp_ids;
std::vector<int32_t> sum_nat_lvs, sum_nat_ids;
std::vector<int32_t> hlr_hac_mobs;
std::vector<int32_t> ntr_anm_grps;
std::vector<int32_t> form_mons_t9, form_mons_t6;
std::vector<int32_t> elite_solo_mobs;

std::function<std::shared_ptr<const loot_tbl_t>(const cls_lua::rec_rd_t& rd)>& mon_loot_reader()
{
    static std::function<std::shared_ptr<const loot_tbl_t>(const cls_lua::rec_rd_t& rd)> fn;
    return fn;
}

namespace mon_tbl {

std::map<int32_t, mon_t> recs;  // monsters by id

// Membership test on a plain id list.
bool has(const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// Reads a Lua id list global, appending; a global of another form is reported and read as empty.
void read_list(const char* global, std::vector<int32_t>& out)
{
    sc_t& sc = script_context();
    if (!sc.has_global(global)) return;
    if (!lua_get_int_vec(global, out, 0)) {
        Str g;
        g.append_ansi(global);
        debug_print(str_fmt(u"%s: not a number or a list of numbers, ignored", g));
    }
}

// Reads a flat (level, id) pair list into its two halves; an unpaired last value is dropped.
void read_pairs(const char* global, std::vector<int32_t>& lvs, std::vector<int32_t>& ids)
{
    std::vector<int32_t> v;
    read_list(global, v);
    if (v.size() % 2) {
        Str g;
        g.append_ansi(global);
        debug_print(str_fmt(u"%s: odd count, last value %d dropped", g, v.back()));
        v.pop_back();
    }
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        lvs.push_back(v[i]);
        ids.push_back(v[i + 1]);
    }
}

// Int field with the loader's default when absent or unreadable.
void int_or(const cls_lua::rec_rd_t& rd, const char* name, int32_t& out, int32_t def)
{
    if (!rd.i(name, out)) out = def;
}

// List field: empty when absent or unreadable.
void list_of(const cls_lua::rec_rd_t& rd, const char* name, std::vector<int32_t>& out)
{
    if (!rd.iv(name, out)) out.clear();
}

// Holds each value of a list field to lo..hi; one line names the field when any was outside.
void hold_list(const cls_lua::rec_rd_t& rd, const char* name, std::vector<int32_t>& v, int32_t lo, int32_t hi)
{
    int32_t first = 0, n = 0;
    for (int32_t& x : v) {
        const int32_t h = std::clamp(x, lo, hi);
        if (h == x) continue;
        if (n++ == 0) first = x;
        x = h;
    }
    if (n > 0)
        rd.report(str_fmt(u"field \"%s\": %d values outside %d..%d held (the first was %d)", str_from_ansi(name), n,
                          lo, hi, first));
}

// Fills a monster from the record table on top, in the loader's order, with its defaults.
void read_mon(const cls_lua::rec_rd_t& rd, mon_t& m)
{
    if (!rd.s("k", m.k)) m.k = Str();
    if (!rd.s("dk", m.dk)) m.dk = Str();
    if (!rd.s("n", m.n)) m.n = text_missing;
    // The plural name: a count word before a group of several reads "A few Grey Wolves".
    if (!rd.s("p", m.p)) m.p = Str();
    m.img = str_cat(Str(u"units_mon/"), m.k);
    int_or(rd, "aln", m.aln, 5);
    int_or(rd, "role", m.role, 1);
    int_or(rd, "rank", m.rank, 1);
    int_or(rd, "race", m.race, 0);
    int_or(rd, "bld", m.bld, 122);
    int_or(rd, "aa", m.aa, 0);
    int_or(rd, "key_abi", m.key_abi, -1);
    int_or(rd, "strong", m.strong, 0);
    int_or(rd, "dire_of", m.dire_of, 0);
    int_or(rd, "t", m.t, 0);
    list_of(rd, "sub_tps", m.own_sub_tps);
    if (!rd.ir("hd", m.hd, 0, lim_hd)) m.hd = 0;
    int_or(rd, "sz", m.sz, 0);
    int_or(rd, "spd", m.spd, 0);
    int_or(rd, "nac", m.nac, 0);
    int_or(rd, "cfs_add", m.cfs_add, 0);
    int_or(rd, "cfs_del", m.cfs_del, 0);
    int_or(rd, "u_flags", m.u_flags, 0);
    int_or(rd, "flags", m.flags, 0);
    std::vector<int32_t> mods;
    m.abi_mods.fill(0);
    if (rd.iv("abi_mods", mods)) {
        if (mods.size() > m.abi_mods.size())
            rd.report(str_fmt(u"field \"abi_mods\" has %d values, only the first six used", int32_t(mods.size())));
        hold_list(rd, "abi_mods", mods, -lim_abi, lim_abi);
        std::copy_n(mods.begin(), std::min(mods.size(), m.abi_mods.size()), m.abi_mods.begin());
    }
    // Scores past the limits overflow the derived values (a score of 2^31 - 1 plus any bonus).
    list_of(rd, "abis", m.abis);
    hold_list(rd, "abis", m.abis, 0, lim_abi);
    list_of(rd, "pwrs", m.pwrs);
    list_of(rd, "eqpts", m.eqpts);
    list_of(rd, "grps", m.grps);
    list_of(rd, "masters", m.masters);
    if (!rd.ir("lv", m.lv_arn, 0, lim_lv)) m.lv_arn = 20;
    m.lv_adv = m.lv_arn;
    std::vector<int32_t> nw;
    m.nwpns.clear();
    if (rd.iv("nwpns", nw) && !nw.empty()) nwpns_parse(nw, m.nwpns, nwpn_mark_mon);
    m.loot = mon_loot_reader() ? mon_loot_reader()(rd) : nullptr;
}

// Walks "mons" in ascending id order; false when it is not a table.
bool read_mons()
{
    sc_t& sc = script_context();
    sc.push_global("mons");
    bool is_table = lua_istable(sc.L, -1);
    if (is_table) {
        for (int32_t id : cls_lua::sorted_keys(u"mons")) {
            cls_lua::rec_rd_t rd{u"mons", id};
            if (!has(mon_ids, id)) {
                rd.report(u"not in \"_mon_ids\", ignored");
                continue;
            }
            lua_rawgeti(sc.L, -1, id);
            if (!lua_istable(sc.L, -1)) {
                // Read from an empty table, so the record gets every default.
                rd.report(u"not a table, loaded with the defaults");
                lua_pop(sc.L, 1);
                lua_newtable(sc.L);
            }
            mon_t& m = recs[id];
            read_mon(rd, m);
            lua_pop(sc.L, 1);
            // The record's own type, not the race's.
            if (m.t == fid::unit_tp_ut_animal && m.sz >= 3 && m.sz <= 7 && m.rank == 1) form_mons_t9.push_back(id);
            if (m.t == fid::unit_tp_ut_elemental && m.hd < 20) form_mons_t6.push_back(id);
        }
    }
    lua_pop(sc.L, 1);
    return is_table;
}

// Sorts ids by lowest arena level; ties keep their order so seeded runs repeat.
void sort_by_lv(std::vector<int32_t>& ids)
{
    std::stable_sort(ids.begin(), ids.end(),
                     [](int32_t a, int32_t b) { return mon_by_id(a).lv_arn < mon_by_id(b).lv_arn; });
}

}  // namespace mon_tbl

int32_t mon_t::min_lv() const { return game_mode == gm_arena ? lv_arn : lv_adv; }

const std::vector<int32_t>& mon_t::sub_tps() const { return own_sub_tps.empty() ? race_by_id(race).sub_tps : own_sub_tps; }

int32_t mon_t::u_tp() const { return t != 0 ? t : race_by_id(race).t; }

void mons_init()
{
    sc_t& sc = script_context();
    if (!sc.L) return;
    uint32_t old_flags = sc.reader_flags;
    sc.reader_flags = 0;
    int top = lua_gettop(sc.L);
    mon_tbl::read_list("_mon_grps", mon_grps);
    mon_tbl::read_list("_robber_grps", robber_grps);
    mon_tbl::read_list("_mon_ids", mon_ids);
    mon_tbl::read_list("_mons_enc", mons_enc);
    mon_tbl::read_list("_killer_mobs", killer_mobs);
    mon_tbl::read_list("_hlr_mobs", hlr_mobs);
    mon_tbl::read_list("_hac_mobs", hac_mobs);
    mon_tbl::read_list("_ntr_anms", ntr_anms);
    mon_tbl::read_pairs("_anm_cmps_lvs_ids", anm_cmp_lvs, anm_cmp_ids);
    mon_tbl::read_pairs("_sum_nats_lvs_ids", sum_nat_lvs, sum_nat_ids);
    mon_tbl::read_list("_sum_defs", sum_defs);

    lua_vital_table("mons", "monsters", INT32_MIN, INT32_MAX);
    if (mon_tbl::read_mons()) {
        for (int32_t id : ntr_anms)
            for (int32_t g : mon_by_id(id).grps)
                if (!mon_tbl::has(ntr_anm_grps, g)) ntr_anm_grps.push_back(g);
        std::sort(form_mons_t9.begin(), form_mons_t9.end());
        std::sort(form_mons_t6.begin(), form_mons_t6.end());
    }

    for (const auto* src : {&hlr_mobs, &hac_mobs})
        for (int32_t id : *src)
            if (!mon_tbl::has(hlr_hac_mobs, id)) hlr_hac_mobs.push_back(id);
    for (int32_t id : mon_ids) {
        const mon_t& m = mon_by_id(id);
        if (mon_tbl::has(races_pc_core, m.race)) continue;
        if (m.rank == 2 || m.rank == 3) elite_solo_mobs.push_back(id);
    }
    mon_tbl::sort_by_lv(killer_mobs);
    mon_tbl::sort_by_lv(hlr_hac_mobs);
    mon_tbl::sort_by_lv(elite_solo_mobs);
    lua_settop(sc.L, top);
    sc.reader_flags = old_flags;
}

void mons_reset()
{
    for (auto* l : {&mon_grps, &robber_grps, &mon_ids, &mons_enc, &killer_mobs, &hlr_mobs, &hac_mobs, &ntr_anms,
                    &sum_defs, &anm_cmp_lvs, &anm_cmp_ids, &sum_nat_lvs, &sum_nat_ids, &hlr_hac_mobs, &ntr_anm_grps,
                    &form_mons_t9, &form_mons_t6, &elite_solo_mobs})
        l->clear();
    mon_tbl::recs.clear();
}

const mon_t& mon_by_id(int32_t id)
{
    static const mon_t blank;
    auto it = mon_tbl::recs.find(id);
    return it == mon_tbl::recs.end() ? blank : it->second;
}

bool mon_known(int32_t id)
{
    return mon_tbl::recs.count(id) != 0;
}

std::vector<int32_t> mon_ids_by_grp(const std::vector<int32_t>& grps, uint32_t rank_mask)
{
    std::vector<int32_t> out;
    for (int32_t id : mon_ids) {
        const mon_t& m = mon_by_id(id);
        if (rank_mask != 0 && !(rank_mask & (1u << (static_cast<uint32_t>(m.rank) & 31u)))) continue;
        if (std::any_of(m.grps.begin(), m.grps.end(), [&](int32_t g) { return mon_tbl::has(grps, g); }))
            out.push_back(id);
    }
    return out;
}
