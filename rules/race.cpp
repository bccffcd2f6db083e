// Races, race topics, size categories, natural weapons by size, dragon ancestries, element types.
#include "rules/race.h"
#include "rules/field_lims.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "app/mk_fmt.h"
#include "base/lua_sc.h"
#include "rules/cls_lua.h"
#include "rules/hr.h"
#include "rules/pwr_facts.h"

// Loads races, dragon ancestries, element types and natural weapon lists from Lua into tables
// keyed by id, and answers questions about them. The id lists here keep the order of the data,
// while the records sit in race_tbl and are reached through the look-ups, which give a shared
// empty record for an unknown id. The race rules on ability modifiers, level adjustment and hit
// dice pass through two house-rule tests that a hook can replace. Call races_reset before loading
// again, since loading adds to records that are already there.
std::vector<int32_t> races, races_pc, races_pc_core, races_pc_rd, races_npc_rd, race_skl_bnss;
std::vector<nwpn_t> zdr_nwpns_s, zdr_nwpns_m, zdr_nwpns_l;
std::vector<int32_t> drg_ancs;
std::vector<int32_t> elm_tps;

race_hooks_t& race_hooks()
{
    static race_hooks_t h;
    return h;
}

bool race_no_lv_adj()
{
    const auto& seam = race_hooks().hr_no_lv_adj;
    return seam ? seam() : hr_no_lv_adj != 0;
}

bool race_abis_ex()
{
    const auto& seam = race_hooks().hr_abis_ex;
    return seam ? seam() : hr_abis_ex != 0;
}

namespace race_tbl {

std::map<int32_t, race_t> recs;                     // races by id
std::vector<text_t> eds;                            // race topics by number
std::unique_ptr<std::array<text2_t, 10>> usizes;    // size categories; null until first use
std::map<int32_t, drg_anc_rec> ancs;                // dragon ancestries by id
std::map<int32_t, elm_tp_rec> elms;                 // element types by id

// Reads "eds": a text, or texts placed at their number keys.
void read_eds(const cls_lua::rec_rd_t& rd, std::vector<Str>& out)
{
    sc_t& sc = script_context();
    lua_getfield(sc.L, -1, "eds");
    if (!lua_isnil(sc.L, -1)) {
        // Read into a local list first, so a value of the wrong form leaves the caller's texts as
        // they were.
        std::vector<Str> v;
        // The reader is shared, so index mode is switched on for this one call and cleared
        // straight after, before other fields are read.
        sc.reader_flags |= sc_index_mode;
        bool ok = sc.to_str_vec(v, -1);
        sc.reader_flags &= ~sc_index_mode;
        if (ok)
            out = std::move(v);
        else
            rd.report(u"field \"eds\" is not a text or a table of texts, ignored");
    }
    // Pops the value even when it is nil, because lua_getfield pushes nil too; the record's table
    // must be back on top for the fields that follow.
    lua_pop(sc.L, 1);
}

// Fills a race from the table on top, in the order of the Lua fields.
void read_race(const cls_lua::rec_rd_t& rd, race_t& r)
{
    rd.s("k", r.k);
    if (!rd.s("n", r.n)) r.n = text_missing;
    if (!rd.s("d", r.d)) r.d = text_missing;
    rd.s("s_brf", r.s_brf);
    read_eds(rd, r.eds);
    rd.s("n_sub", r.n_sub);
    rd.i("t", r.t);
    rd.iv("sub_tps", r.sub_tps);
    rd.i("sz", r.sz);
    rd.i("spd", r.spd);
    rd.i("nac", r.nac);
    rd.i("fav_cls", r.fav_cls);
    rd.i("spk_cl_x", r.spk_cl_x);
    rd.i("spk_cl_min", r.spk_cl_min);
    rd.u("flags", r.flags);
    rd.u("flags_ex", r.flags_ex);
    rd.iv("abi_mods", r.abi_mods);
    // A short list is padded with zeros and a long one cut, so the list can be indexed by ability
    // from 0 to 5.
    r.abi_mods.resize(6, 0);
    // An empty list stays empty instead of becoming six zeros: race_abi_mods and race_has_ex take
    // emptiness to mean that the race has no alternative modifiers.
    if (rd.iv("abi_mods_ex", r.abi_mods_ex) && !r.abi_mods_ex.empty()) r.abi_mods_ex.resize(6, 0);
    rd.ivp("pwrs", r.pwrs);
    rd.ivp("pwrs_mob", r.pwrs_mob);
    rd.ivp("pwrs_pc", r.pwrs_pc);
    // Comes after the read of pwrs_pc, so the spell-like powers land behind the character powers
    // read from the data.
    if (rd.ivp("spks0", r.spks0)) r.pwrs_pc.insert(r.pwrs_pc.end(), r.spks0.begin(), r.spks0.end());
    rd.iv("langs_auto", r.langs_auto);
    rd.iv("langs_ex", r.langs_ex);
    rd.iv("cls_skls", r.cls_skls);
    rd.iv("no_rd_clss", r.no_rd_clss);
    rd.iv("exotics", r.exotics);
    // A level adjustment may be negative, while racial hit dice start at 0.
    rd.ir("lv_adj", r.lv_adj, -lim_lv, lim_lv);
    rd.ir("race_hd", r.race_hd, 0, lim_hd);
    rd.iv("hd_eqpts", r.hd_eqpts);
    std::vector<int32_t> nw;
    // A missing or empty list leaves r.nwpns as it is; otherwise the parsed weapons replace it.
    if (rd.iv("nwpns", nw) && !nw.empty()) {
        r.nwpns.clear();
        nwpns_parse(nw, r.nwpns, nwpn_mark_race);
    }
    rd.i("major", r.major);
    rd.i("base", r.base);
    rd.i("img_race", r.img_race);
}

// Reads the skill bonuses named by "_race_skl_bnss": "skls_<v>" first for every v, then the
// penalties "skls_<v>_neg".
void read_skl_bnss(const cls_lua::rec_rd_t& rd, race_t& r)
{
    for (int32_t v : race_skl_bnss) {
        std::vector<int32_t> skls;
        if (rd.iv(("skls_" + std::to_string(v)).c_str(), skls)) r.skl_bnss[v] = std::move(skls);
    }
    // Penalties are stored under the negated value: for v = 2, "skls_2" fills key 2 and
    // "skls_2_neg" fills key -2.
    for (int32_t v : race_skl_bnss) {
        std::vector<int32_t> skls;
        if (rd.iv(("skls_" + std::to_string(v) + "_neg").c_str(), skls)) r.skl_bnss[-v] = std::move(skls);
    }
}

// Reads a natural weapon list by size from its global.
void read_size_list(const char* global, std::vector<nwpn_t>& out)
{
    std::vector<int32_t> v;
    // Cleared before the read, so a missing or empty global leaves no weapons from an earlier
    // load.
    out.clear();
    if (lua_get_int_vec(global, v, 1) && !v.empty()) nwpns_parse(v, out, nwpn_mark_size);
}

// Name of the text of "s_" + key.
Str s_key_name(const char16_t* prefix, const Str& k) { return get_text(str_cat(Str(prefix), k)).n; }

}  // namespace race_tbl

void load_race_eds() { read_text_table_v(race_tbl::eds, u"race_eds"); }

void load_races()
{
    if (!script_context().L) return;
    lua_get_int_vec("_races", races, 1);
    lua_get_int_vec("_races_pc", races_pc, 1);
    lua_get_int_vec("_races_pc_core", races_pc_core, 1);
    lua_get_int_vec("_races_pc_rd", races_pc_rd, 1);
    lua_get_int_vec("_races_npc_rd", races_npc_rd, 1);
    // Must be read before the walk below, because read_skl_bnss builds its field names from this
    // list.
    lua_get_int_vec("_race_skl_bnss", race_skl_bnss, 1);
    cls_lua::walk_recs("races", u"races", [](const cls_lua::rec_rd_t& rd, int32_t id) {
        race_t& r = race_tbl::recs[id];
        race_tbl::read_race(rd, r);
        // The major race may not have been read yet. Indexing then makes a blank record, which the
        // walk fills later without touching minors. Adding to the map does not move existing
        // records, so r stays valid.
        if (r.major != 0) race_tbl::recs[r.major].minors.push_back(id);
        race_tbl::read_skl_bnss(rd, r);
    });
}

void load_nwpns_drg_ancs()
{
    if (!script_context().L) return;
    race_tbl::read_size_list("_zdr_nwpns_s", zdr_nwpns_s);
    race_tbl::read_size_list("_zdr_nwpns_m", zdr_nwpns_m);
    race_tbl::read_size_list("_zdr_nwpns_l", zdr_nwpns_l);
    lua_get_int_vec("_drg_ancs", drg_ancs, 1);
    cls_lua::walk_recs("_drg_ancs_db", u"_drg_ancs_db", [](const cls_lua::rec_rd_t& rd, int32_t id) {
        drg_anc_rec& a = race_tbl::ancs[id];
        rd.s("k", a.k);
        rd.i("shp", a.shp);
        rd.i("dtm", a.dtm);
    });
}

void load_elm_tps()
{
    if (!script_context().L) return;
    lua_get_int_vec("_elm_tps", elm_tps, 1);
    cls_lua::walk_recs("_elm_tps_db", u"_elm_tps_db", [](const cls_lua::rec_rd_t& rd, int32_t id) {
        elm_tp_rec& e = race_tbl::elms[id];
        rd.s("k", e.k);
        rd.i("dt", e.dt);
        rd.iv("cmps", e.cmps);
    });
}

// References handed out by the look-ups into these tables must not be used after this.
void races_reset()
{
    for (auto* l : {&races, &races_pc, &races_pc_core, &races_pc_rd, &races_npc_rd, &race_skl_bnss, &drg_ancs,
                    &elm_tps})
        l->clear();
    zdr_nwpns_s.clear();
    zdr_nwpns_m.clear();
    zdr_nwpns_l.clear();
    race_tbl::recs.clear();
    race_tbl::eds.clear();
    // Back to null, so the next usize_rec call builds the size categories again.
    race_tbl::usizes.reset();
    race_tbl::ancs.clear();
    race_tbl::elms.clear();
}

const race_t& race_by_id(int32_t id)
{
    static const race_t empty;
    auto it = race_tbl::recs.find(id);
    return it == race_tbl::recs.end() ? empty : it->second;
}

const text_t& race_ed_text(int32_t i)
{
    static const text_t empty;
    if (i < 0 || static_cast<size_t>(i) >= race_tbl::eds.size()) return empty;
    return race_tbl::eds[static_cast<size_t>(i)];
}

// The result refers into r, so r must outlive it.
const std::vector<int32_t>& race_abi_mods(const race_t& r)
{
    return race_abis_ex() && !r.abi_mods_ex.empty() ? r.abi_mods_ex : r.abi_mods;
}

// Under the house rule flags_ex replaces flags outright; unlike the modifiers, there is no
// fallback to the normal value when the race has no alternatives.
bool race_free_abis(const race_t& r) { return ((race_abis_ex() ? r.flags_ex : r.flags) & race_free_abis_bit) != 0; }

// Looks at the data alone, whether or not the house rule is on.
bool race_has_ex(const race_t& r) { return !r.abi_mods_ex.empty() || (r.flags_ex & race_free_abis_bit) != 0; }

int32_t race_lv_adj_eff(const race_t& r) { return race_no_lv_adj() ? 0 : r.lv_adj; }

int32_t race_hd_eff(const race_t& r) { return race_no_lv_adj() ? 0 : r.race_hd; }

// Works one way and one step up: if race 12 has major 3 and race 3 has none, race_is(12, 3) holds
// but race_is(3, 12) does not.
bool race_is(int32_t a, int32_t b) { return a == b || race_by_id(a).major == b; }

bool race_in_list(int32_t a, const std::vector<int32_t>& list)
{
    int32_t major = race_by_id(a).major;
    return std::any_of(list.begin(), list.end(), [&](int32_t e) { return e == a || e == major; });
}

Str race_name_text(const race_t& r)
{
    Str add;
    if (!r.n_sub.empty()) add += str_fmt(u" (%s)", r.n_sub);
    // Hit dice are shown only beside a positive level adjustment. With the mark-up left out,
    // sub-name "Y", adjustment 2 and 4 hit dice add " (Y) +2/4" to the name; with adjustment 0 the
    // hit dice are left out as well.
    if (!race_no_lv_adj() && r.lv_adj > 0) {
        add += mk_c_hilite(str_fmt(u" <t=$s_lv_adj_nd>+%d</t>", r.lv_adj).c_str());
        if (r.race_hd > 0) {
            add += u"/";
            add += mk_c_orange(str_fmt(u"<t=$s_race_hd_nd>%d</t>", r.race_hd).c_str());
        }
    }
    Str out = r.n;
    out += add;
    return out;
}

const text2_t& usize_rec(int32_t i)
{
    static const text2_t empty;
    if (i < 0 || i > 9) return empty;
    // Built on the first valid request and kept until races_reset. The position of a key in the
    // list is the size number, so the order must not change.
    if (!race_tbl::usizes) {
        static const char* const keys[10] = {"usize_0", "us_f",     "us_d",    "usTiny",       "usSmall",
                                             "usMedium", "usLarge", "usHuge", "usGargantuan", "us_c"};
        race_tbl::usizes = cls_lua::named_recs(keys, u"usizes");
    }
    return (*race_tbl::usizes)[static_cast<size_t>(i)];
}

const drg_anc_rec& drg_anc_by_id(int32_t id)
{
    static const drg_anc_rec empty;
    auto it = race_tbl::ancs.find(id);
    return it == race_tbl::ancs.end() ? empty : it->second;
}

// An unknown id yields the empty record and so an empty key, which makes this a look-up of the
// bare prefix.
Str drg_anc_name(int32_t id) { return race_tbl::s_key_name(u"s_", drg_anc_by_id(id).k); }

Str drg_anc_breath_text(int32_t id) { return race_tbl::s_key_name(u"s_w_", drg_anc_by_id(id).k); }

const elm_tp_rec& elm_tp_by_id(int32_t id)
{
    static const elm_tp_rec empty;
    auto it = race_tbl::elms.find(id);
    return it == race_tbl::elms.end() ? empty : it->second;
}

Str elm_tp_name(int32_t id) { return race_tbl::s_key_name(u"s_", elm_tp_by_id(id).k); }

bool drg_breath_info(const u_facts_t& u, int32_t drg_anc, int32_t pwr, int32_t& rng, int32_t& area,
                     int32_t& dmg_tp, int32_t& uses)
{
    // For another power no output is written. For the breath power without uses, uses is set but
    // rng, area and dmg_tp keep the caller's values, so read those three only after a true result.
    if (pwr != pwr_drg_breath) return false;
    uses = u.pwr_count(pwr_drg_breath);
    if (uses < 1) return false;
    // An unknown ancestry gives the empty record, whose shape 0 takes the cone branch with damage
    // type 0.
    const drg_anc_rec& a = drg_anc_by_id(drg_anc);
    dmg_tp = a.dtm;
    // Shape 1 is a long line; every other shape a short cone.
    if (a.shp == 1) {
        rng = 12;
        area = -3;
    } else {
        rng = 6;
        area = -2;
    }
    return true;
}
