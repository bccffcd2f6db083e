// Rule constants: defaults, the loader and the fixed lists.
#include "rules/rconst.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "maps/tmap.h"
#include "rules/cid.h"
#include "rules/fixed_ids.h"

namespace rc {

ints_list_t mo_abis, pc_abis;
int32_t pc_abis_pow, pc_abis_bal, pc_abis_buy, pc_abi_min, pc_abi_max;
int32_t feat_lvs, abi_lvs, all_abi_lvs, relv_pct, arn_redraw_pct;
ints_t xp_spds, rare_rates;
int32_t reward_g_amp, adv_prc, pct_gold, dc_amp;
std::pair<int32_t, int32_t> rd_dc_rng;
int32_t mob_pty_sz_min, mob_pty_sz_max;
ints_t spl_dmg_mod_divs;
int32_t mon_lv_of_std_bns, mon_ench_lv, mon_ench_mod;
ints_t mr_ench_maxs, mr_wond_maxs, mr_ench_factors, mr_wond_factors, mr_ench_dec_pcts, mr_wond_dec_pcts,
    mr_bns_dec_pcts, mr_mw_pcts, mr_cs_bow_pcts, mr_mg_bow_pcts, mr_top_itm_pcts, mr_hr_pcts, mr_elm_pcts,
    mr_imm_tox_pcts, mr_bnc_pcts;
ints_list_t mr_exc_enchs;
ints_t itms_dflcs, itms_saves, itms_boot, itms_robe, itms_hand_ca, itms_neck_nac, itms_neck_luck, itms_ring_luck,
    itms_acc_luck, itms_cloak_bounces, itms_acc_elms, itms_belt_hr, itms_ring_hr, itms_acc_hr, itms_imm_tox,
    itms_ring_unrs;
ints_t enchs_sort;
std::array<int32_t, 6> def_pri_abis;
ints_t btl_map_szs;
int32_t btl_map_sz_lmt_min, btl_map_sz_lmt_max, btl_map_sz_min, btl_map_sz_max, btl_init_dist_min,
    btl_init_dist_max, bf_mob_spread, def_lit_rng, ethereal_sight, dgn_lit_1_pct, dgn_lit_2_pct;
uint32_t cx_lit_0, cx_lit_0_v, cx_exp, cx_lit_3, cx_lit_2, cx_u_0_v, cx_u_3, cx_u_2;

const std::array<int32_t, 11> guide_terrains = {10, 12, 14, 7, 5, 4, 11, 13, 15, 8, 16};
const std::array<int32_t, 7> aura_pwrs = {fid::pwr_aura_rally,   fid::pwr_aura_fierce, fid::pwr_aura_resolve,
                                             fid::pwr_aura_warding, fid::pwr_aura_dread,  fid::pwr_aura_calm,
                                             fid::pwr_cf_aura_valour};
const std::array<std::array<int32_t, 3>, 4> wld_small_ftrs = {{{1, 4, 8}, {5, 3, 6}, {30, 3, 6}, {31, 2, 4}}};
const std::array<std::vector<int32_t>, 2> tgt_filters = {{{18, 17}, {34, 33, 66, 65}}};

}  // namespace rc

namespace rconst {

// Where a constant goes: its kind is the type it points at.
using target_t = std::variant<int32_t*, uint32_t*, rc::ints_t*, rc::ints_list_t*, std::pair<int32_t, int32_t>*,
                              std::array<int32_t, 6>*>;

// One constant: its Lua global, where it goes and its default (ints and colours).
struct def_t {
    const char* global;
    target_t target;
    int64_t def = 0;
};

// Every constant, in the order the loader reads them.
const def_t defs[] = {
    {"_mo_abis", &rc::mo_abis},
    {"_pc_abis", &rc::pc_abis},
    {"_pc_abis_pow", &rc::pc_abis_pow, 0},
    {"_pc_abis_bal", &rc::pc_abis_bal, 3},
    {"_pc_abis_buy", &rc::pc_abis_buy, 32},
    {"_pc_abi_min", &rc::pc_abi_min, 8},
    {"_pc_abi_max", &rc::pc_abi_max, 18},
    {"_feat_lvs", &rc::feat_lvs, 3},
    {"_abi_lvs", &rc::abi_lvs, 4},
    {"_all_abi_lvs", &rc::all_abi_lvs, 10},
    {"_relv_pct", &rc::relv_pct, 100},
    {"_arn_redraw_pct", &rc::arn_redraw_pct, 100},
    {"_xp_spds", &rc::xp_spds},
    {"_rare_rates", &rc::rare_rates},
    {"_mon_lv_of_std_bns", &rc::mon_lv_of_std_bns, 3},
    {"_mon_ench_lv", &rc::mon_ench_lv, 10},
    {"_mon_ench_mod", &rc::mon_ench_mod, 0},
    {"_mr_ench_maxs", &rc::mr_ench_maxs},
    {"_mr_wond_maxs", &rc::mr_wond_maxs},
    {"_mr_ench_factors", &rc::mr_ench_factors},
    {"_mr_wond_factors", &rc::mr_wond_factors},
    {"_mr_ench_dec_pcts", &rc::mr_ench_dec_pcts},
    {"_mr_wond_dec_pcts", &rc::mr_wond_dec_pcts},
    {"_mr_bns_dec_pcts", &rc::mr_bns_dec_pcts},
    {"_mr_mw_pcts", &rc::mr_mw_pcts},
    {"_mr_cs_bow_pcts", &rc::mr_cs_bow_pcts},
    {"_mr_mg_bow_pcts", &rc::mr_mg_bow_pcts},
    {"_mr_top_itm_pcts", &rc::mr_top_itm_pcts},
    {"_mr_hr_pcts", &rc::mr_hr_pcts},
    {"_mr_elm_pcts", &rc::mr_elm_pcts},
    {"_mr_imm_tox_pcts", &rc::mr_imm_tox_pcts},
    {"_mr_bnc_pcts", &rc::mr_bnc_pcts},
    {"_mr_exc_enchs", &rc::mr_exc_enchs},
    {"_itms_dflcs", &rc::itms_dflcs},
    {"_itms_saves", &rc::itms_saves},
    {"_itms_boot", &rc::itms_boot},
    {"_itms_robe", &rc::itms_robe},
    {"_itms_hand_ca", &rc::itms_hand_ca},
    {"_itms_neck_nac", &rc::itms_neck_nac},
    {"_itms_neck_luck", &rc::itms_neck_luck},
    {"_itms_ring_luck", &rc::itms_ring_luck},
    {"_itms_acc_luck", &rc::itms_acc_luck},
    {"_itms_cloak_bounces", &rc::itms_cloak_bounces},
    {"_itms_acc_elms", &rc::itms_acc_elms},
    {"_itms_belt_hr", &rc::itms_belt_hr},
    {"_itms_ring_hr", &rc::itms_ring_hr},
    {"_itms_acc_hr", &rc::itms_acc_hr},
    {"_itms_imm_tox", &rc::itms_imm_tox},
    {"_itms_ring_unrs", &rc::itms_ring_unrs},
    {"_enchs_sort", &rc::enchs_sort},
    {"def_pri_abis", &rc::def_pri_abis},
    {"_btl_map_szs", &rc::btl_map_szs},
    {"_btl_map_sz_lmt_min", &rc::btl_map_sz_lmt_min, 8},
    {"_btl_map_sz_lmt_max", &rc::btl_map_sz_lmt_max, 64},
    {"_btl_map_sz_min", &rc::btl_map_sz_min, 16},
    {"_btl_map_sz_max", &rc::btl_map_sz_max, 24},
    {"_btl_init_dist_min", &rc::btl_init_dist_min, 12},
    {"_btl_init_dist_max", &rc::btl_init_dist_max, 12},
    {"_bf_mob_spread", &rc::bf_mob_spread, 3},
    {"_def_lit_rng", &rc::def_lit_rng, 6},
    {"_ethereal_sight", &rc::ethereal_sight, 12},
    {"_dgn_lit_1_pct", &rc::dgn_lit_1_pct, 0},
    {"_dgn_lit_2_pct", &rc::dgn_lit_2_pct, 40},
    {"_cx_lit_0", &rc::cx_lit_0, 0xFF000000},
    {"_cx_lit_0_v", &rc::cx_lit_0_v, 0xCC000022},
    {"_cx_exp", &rc::cx_exp, 0xCC000000},
    {"_cx_lit_3", &rc::cx_lit_3, 0x99000000},
    {"_cx_lit_2", &rc::cx_lit_2, 0x66000000},
    {"_cx_u_0_v", &rc::cx_u_0_v, 0xFF333355},
    {"_cx_u_3", &rc::cx_u_3, 0xFF666666},
    {"_cx_u_2", &rc::cx_u_2, 0xFF808080},
    {"_mob_pty_sz_min", &rc::mob_pty_sz_min, 1},
    {"_mob_pty_sz_max", &rc::mob_pty_sz_max, 10},
    {"_reward_g_amp", &rc::reward_g_amp, 25},
    {"_adv_prc", &rc::adv_prc, 50},
    {"_pct_gold", &rc::pct_gold, 100},
    {"_dc_amp", &rc::dc_amp, 5},
    {"_rd_dc_rng", &rc::rd_dc_rng},
    {"_spl_dmg_mod_divs", &rc::spl_dmg_mod_divs},
};

// One line about a constant on the developer output.
void note(const char* global, const Str& what)
{
    Str g;
    g.append_ansi(global);
    debug_print(str_fmt(u"%s: %s", g, what));
}

// The value of a walked pair (at -1) as an int; false when it is not a number.
bool walked_int(sc_t& sc, int32_t& out)
{
    int v = 0;
    if (!lua_isnumber(sc.L, -1) || !sc.to_int(v, -1)) return false;
    out = v;
    return true;
}

// The key of a walked pair (at -2) as text, for the messages.
Str walked_key(sc_t& sc)
{
    lua_pushvalue(sc.L, -2);
    Str s;
    sc.to_str(s, -1);
    lua_pop(sc.L, 1);
    return s;
}

// Numbers of the value on top: a number, or a table's numbers in order (others skipped with a
// line, what names the place). False when the value is neither.
bool read_nums(sc_t& sc, const char* global, const Str& what, rc::ints_t& out)
{
    int32_t v = 0;
    if (lua_type(sc.L, -1) != LUA_TTABLE) {
        if (!walked_int(sc, v)) return false;
        out.push_back(v);
        return true;
    }
    sc.walk([&] {
        if (walked_int(sc, v))
            out.push_back(v);
        else
            note(global, str_fmt(u"%sitem %s is not a number, skipped", what, walked_key(sc)));
        return true;
    });
    return true;
}

// The kinds: each reads the value on top into its target; false when the value has another form.
struct reader_t {
    sc_t& sc;
    const char* global;

    bool operator()(int32_t* t) const
    {
        int32_t v = 0;
        bool ok = walked_int(sc, v);
        *t = ok ? v : -1;
        if (!ok) note(global, Str(u"not a number, -1 taken"));
        return true;
    }
    bool operator()(uint32_t* t) const
    {
        int32_t v = -1;
        (*this)(&v);
        *t = static_cast<uint32_t>(v);
        return true;
    }
    bool operator()(rc::ints_t* t) const
    {
        rc::ints_t v;
        if (!read_nums(sc, global, Str(), v)) return false;
        if (t == &rc::btl_map_szs) {
            // The data replaces the offered sizes; an empty list would offer none, so it keeps them.
            if (v.empty()) {
                note(global, Str(u"no sizes, the built-in sizes kept"));
                return true;
            }
        }
        // Replaced, not added to: a second start-up in the same process (each of the program tests'
        // starts) read every list again onto the first, and the rarity weights of random treasure
        // came out five times longer.
        *t = std::move(v);
        return true;
    }
    bool operator()(rc::ints_list_t* t) const
    {
        if (lua_type(sc.L, -1) != LUA_TTABLE) return false;
        rc::ints_list_t lists;
        sc.walk([&] {
            Str where = str_fmt(u"entry %s: ", walked_key(sc));
            rc::ints_t inner;
            if (read_nums(sc, global, where, inner))
                lists.push_back(std::move(inner));
            else
                note(global, str_fmt(u"%snot a number list, skipped", where));
            return true;
        });
        *t = std::move(lists);
        return true;
    }
    bool operator()(std::pair<int32_t, int32_t>* t) const
    {
        rc::ints_t v;
        if (lua_type(sc.L, -1) != LUA_TTABLE || !read_nums(sc, global, Str(), v) || v.size() != 2 ||
            lua_objlen(sc.L, -1) != 2)
            return false;
        *t = {v[0], v[1]};
        return true;
    }
    bool operator()(std::array<int32_t, 6>* t) const
    {
        rc::ints_t v;
        if (!read_nums(sc, global, Str(), v)) return false;
        if (v.size() > t->size()) note(global, Str(u"more than six values, the rest ignored"));
        for (size_t i = 0; i < v.size() && i < t->size(); ++i) (*t)[i] = v[i];
        return true;
    }
};

// Smallest battle map side the limits may name: a smaller map holds no party.
constexpr int32_t map_side_lo = 2;

// Holds one constant to lo..hi with a line naming it.
void hold(const char* global, int32_t& v, int32_t lo, int32_t hi)
{
    const int32_t h = std::clamp(v, lo, hi);
    if (h == v) return;
    note(global, str_fmt(u"%d is outside %d..%d, held to %d", v, lo, hi, h));
    v = h;
}

// Holds the battle map sides as read: the limits to what a map can be, the generated range and the
// offered sizes to the limits, so no data makes a map that places nobody or one too large to build.
void hold_map_sides()
{
    hold("_btl_map_sz_lmt_min", rc::btl_map_sz_lmt_min, map_side_lo, loc_map_side_max);
    hold("_btl_map_sz_lmt_max", rc::btl_map_sz_lmt_max, rc::btl_map_sz_lmt_min, loc_map_side_max);
    const int32_t lo = rc::btl_map_sz_lmt_min, hi = rc::btl_map_sz_lmt_max;
    hold("_btl_map_sz_min", rc::btl_map_sz_min, lo, hi);
    hold("_btl_map_sz_max", rc::btl_map_sz_max, lo, hi);
    for (int32_t& s : rc::btl_map_szs) hold("_btl_map_szs", s, lo, hi);
}

// The defaults of every constant.
void apply_defaults()
{
    for (const def_t& d : defs) {
        std::visit(
            [&](auto* t) {
                using T = std::remove_pointer_t<decltype(t)>;
                if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>)
                    *t = static_cast<T>(d.def);
                else
                    *t = T{};
            },
            d.target);
    }
    for (int32_t s = 8; s <= 64; s += 2) rc::btl_map_szs.push_back(s);
    rc::btl_map_sz_lmt_min = rc::btl_map_szs.front();
    rc::btl_map_sz_lmt_max = rc::btl_map_szs.back();
}

// Sets the defaults before start-up; defined after the constants, so it runs after their own set-up.
const bool defaults_applied = (apply_defaults(), true);

}  // namespace rconst

std::function<void()>& chest_loot_reader()
{
    static std::function<void()> fn;
    return fn;
}

void rule_consts_reset() { rconst::apply_defaults(); }

void load_rule_tables()
{
    sc_t& sc = script_context();
    if (sc.L) {
        uint32_t old_flags = sc.reader_flags;
        sc.reader_flags = 0;
        int top = lua_gettop(sc.L);
        for (const rconst::def_t& d : rconst::defs) {
            if (!sc.has_global(d.global)) continue;
            sc.push_global(d.global);
            if (!std::visit(rconst::reader_t{sc, d.global}, d.target))
                rconst::note(d.global, Str(u"not of the expected form, value kept"));
            lua_settop(sc.L, top);
        }
        sc.reader_flags = old_flags;
        rconst::hold_map_sides();
    }
    load_cids();
    if (chest_loot_reader()) chest_loot_reader()();
}
