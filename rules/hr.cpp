// The house-rule table, its variables and the operations on their values.
#include "rules/hr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

// Initial values: what a rule holds before the first reset or load.
int32_t hr_low_abi = 1;
int32_t hr_no_bsb = 0;
int32_t hr_no_bab = 0;
int32_t hr_no_bab_atks = 0;
int32_t hr_no_bab_low = 1;
int32_t hr_ac_lv_bns = 1;
int32_t hr_spl_dc = 1;
int32_t hr_init_lv_bns = 0;
int32_t hr_dmg_10 = 1;
int32_t hr_fix_dmg_10 = 1;
int32_t hr_abis_10 = 0;
int32_t hr_dmg_ench_1 = 1;
int32_t hr_aln_ench_0 = 0;
int32_t hr_hp_con_10 = 1;
int32_t hr_hp_add_con = 1;
int32_t hr_def = 0;
int32_t hr_ao_clv_xatks = 0;
int32_t hr_wx2_no_ch = 1;
int32_t hr_cm_cd = 1;
int32_t hr_tw_ratk_2 = 1;
int32_t hr_dwpn = 1;
int32_t hr_nwpn_adv = 1;
int32_t hr_mon_rd_feats = 1;
int32_t hr_no_lv_adj = 0;
int32_t hr_abis_ex = 0;
int32_t hr_spd_ex = 0;
int32_t hr_shift_hard = 0;
int32_t hr_tox_drow = 1;
int32_t hr_no_xcls_xp_pnt = 0;
int32_t hr_cls_aln_0 = 0;
int32_t hr_cls_race_0 = 0;
int32_t hr_ex_cls_0 = 0;
int32_t hr_rage = 1;
int32_t hr_bbn_dr = 1;
int32_t hr_unarm_x = 1;
int32_t hr_unarm_ratk_x = 1;
int32_t hr_mnk_ac = 1;
int32_t hr_quivering_palm = 1;
int32_t hr_wholeness_of_body = 1;
int32_t hr_mnk_dr = 1;
int32_t hr_dfl_x = 1;
int32_t hr_smites = 1;
int32_t hr_lay_on_hands = 1;
int32_t hr_pal_saves = 1;
int32_t hr_fav_enm = 0;
int32_t hr_edl_mod = 1;
int32_t hr_trans = 1;
int32_t hr_anm_cmp_lv = 1;
int32_t hr_sum_nat_lv = 1;
int32_t hr_share_spls = 1;
int32_t hr_brd_mus = 1;
int32_t hr_mus_atk = 1;
int32_t hr_mus_skl = 1;
int32_t hr_zdd_ac_bonus = 1;
int32_t hr_zdd_def = 1;
int32_t hr_trap_sense = 1;
int32_t hr_zaa_xa = 1;
int32_t hr_zaa_da = 0;
int32_t hr_prc_dmg = 1;
int32_t hr_zdu_ac_int = 1;
int32_t hr_zdu_ac_def = 1;
int32_t hr_zdr_bwpn_use = 1;
int32_t hr_cls_dc = 0;
int32_t hr_zat_req = 0;
int32_t hr_sa_frc_add = 1;
int32_t hr_sa_frc_act = 1;
int32_t hr_zbm_req = 0;
int32_t hr_zbm_inc_use = 0;
int32_t hr_zbm_act_use = 0;
int32_t hr_spl_cd = 0;
int32_t hr_spl_abi_50 = 1;
int32_t hr_spl_1x3 = 1;
int32_t hr_sum_cha = 0;
int32_t hr_heal = 1;
int32_t hr_conc = 1;
int32_t hr_bus_evts_intr = 1;
int32_t hr_bus_evts_auto = 1;
int32_t hr_team_lit = 1;
int32_t hr_lit_rng = 1;
int32_t hr_low_light_vision = 1;
int32_t hr_32_buy = 1;

// The full allowance from the start, the same number hr_reset_defaults() puts back.
int32_t hr_mods_left = hr_mods_per_game;
// Starts equal to the live count, so a restore that comes before any snapshot still leaves 10
// changes.
int32_t hr_mods_left_saved = hr_mods_per_game;
int32_t hr_dlg_mode = 0;
int32_t hr_dlg_open = 0;
int32_t hr_hp_con_cap = 10;

namespace hr_table {

// Row: the key of a house rule and its variable (null: a heading); the data fills the rest.
struct row_t {
    // Points at a string literal, which lives for the whole run, so rows copy the pointer and
    // nothing frees it.
    const char* key;  // key of the rule's text
    // An address, not a value: this lets the table be constant while the rule ints stay
    // changeable. Several rows of the built table may have null here, so test it before use.
    int32_t* var;     // the rule's variable
};

// Rows by table index; constant, so it is ready before any start-up code reads it.
constexpr row_t rows[] = {
    {nullptr, nullptr},  // 0
    {"cfg_general", nullptr},  // 1
    {"hr_low_abi", &hr_low_abi},  // 2
    {"hr_no_bsb", &hr_no_bsb},  // 3
    {"hr_no_bab", &hr_no_bab},  // 4
    {"hr_no_bab_atks", &hr_no_bab_atks},  // 5
    {"hr_no_bab_low", &hr_no_bab_low},  // 6
    {"hr_ac_lv_bns", &hr_ac_lv_bns},  // 7
    {"hr_spl_dc", &hr_spl_dc},  // 8
    {"hr_init_lv_bns", &hr_init_lv_bns},  // 9
    {"hr_dmg_10", &hr_dmg_10},  // 10
    {"hr_fix_dmg_10", &hr_fix_dmg_10},  // 11
    {"hr_abis_10", &hr_abis_10},  // 12
    {"hr_dmg_ench_1", &hr_dmg_ench_1},  // 13
    {"hr_aln_ench_0", &hr_aln_ench_0},  // 14
    {"hr_hp_con_10", &hr_hp_con_10},  // 15
    {"hr_hp_add_con", &hr_hp_add_con},  // 16
    {"hr_def", &hr_def},  // 17
    {"hr_ao_clv_xatks", &hr_ao_clv_xatks},  // 18
    {"hr_wx2_no_ch", &hr_wx2_no_ch},  // 19
    {"hr_cm_cd", &hr_cm_cd},  // 20
    {"hr_tw_ratk_2", &hr_tw_ratk_2},  // 21
    {"hr_dwpn", &hr_dwpn},  // 22
    {"hr_nwpn_adv", &hr_nwpn_adv},  // 23
    {"hr_mon_rd_feats", &hr_mon_rd_feats},  // 24
    {"s_races", nullptr},  // 25
    {"hr_no_lv_adj", &hr_no_lv_adj},  // 26
    {"hr_abis_ex", &hr_abis_ex},  // 27
    {"hr_spd_ex", &hr_spd_ex},  // 28
    {"hr_shift_hard", &hr_shift_hard},  // 29
    {"hr_tox_drow", &hr_tox_drow},  // 30
    {"s_clss", nullptr},  // 31
    {"hr_no_xcls_xp_pnt", &hr_no_xcls_xp_pnt},  // 32
    {"hr_cls_aln_0", &hr_cls_aln_0},  // 33
    {"hr_cls_race_0", &hr_cls_race_0},  // 34
    {"hr_ex_cls_0", &hr_ex_cls_0},  // 35
    {"hr_rage", &hr_rage},  // 36
    {"hr_bbn_dr", &hr_bbn_dr},  // 37
    {"hr_unarm_x", &hr_unarm_x},  // 38
    {"hr_unarm_ratk_x", &hr_unarm_ratk_x},  // 39
    {"hr_mnk_ac", &hr_mnk_ac},  // 40
    {"hr_quivering_palm", &hr_quivering_palm},  // 41
    {"hr_wholeness_of_body", &hr_wholeness_of_body},  // 42
    {"hr_mnk_dr", &hr_mnk_dr},  // 43
    {"hr_dfl_x", &hr_dfl_x},  // 44
    {"hr_smites", &hr_smites},  // 45
    {"hr_lay_on_hands", &hr_lay_on_hands},  // 46
    {"hr_pal_saves", &hr_pal_saves},  // 47
    {"hr_fav_enm", &hr_fav_enm},  // 48
    {"hr_edl_mod", &hr_edl_mod},  // 49
    {"hr_trans", &hr_trans},  // 50
    {"hr_anm_cmp_lv", &hr_anm_cmp_lv},  // 51
    {"hr_sum_nat_lv", &hr_sum_nat_lv},  // 52
    {"hr_share_spls", &hr_share_spls},  // 53
    {"hr_brd_mus", &hr_brd_mus},  // 54
    {"hr_mus_atk", &hr_mus_atk},  // 55
    {"hr_mus_skl", &hr_mus_skl},  // 56
    {"hr_zdd_ac_bonus", &hr_zdd_ac_bonus},  // 57
    {"hr_zdd_def", &hr_zdd_def},  // 58
    {"hr_trap_sense", &hr_trap_sense},  // 59
    {"hr_zaa_xa", &hr_zaa_xa},  // 60
    {"hr_zaa_da", &hr_zaa_da},  // 61
    {"hr_prc_dmg", &hr_prc_dmg},  // 62
    {"hr_zdu_ac_int", &hr_zdu_ac_int},  // 63
    {"hr_zdu_ac_def", &hr_zdu_ac_def},  // 64
    {"hr_zdr_bwpn_use", &hr_zdr_bwpn_use},  // 65
    {"hr_cls_dc", &hr_cls_dc},  // 66
    {"hr_zat_req", &hr_zat_req},  // 67
    {"hr_sa_frc_add", &hr_sa_frc_add},  // 68
    {"hr_sa_frc_act", &hr_sa_frc_act},  // 69
    {"hr_zbm_req", &hr_zbm_req},  // 70
    {"hr_zbm_inc_use", &hr_zbm_inc_use},  // 71
    {"hr_zbm_act_use", &hr_zbm_act_use},  // 72
    {"s_spls", nullptr},  // 73
    {"hr_spl_cd", &hr_spl_cd},  // 74
    {"hr_spl_abi_50", &hr_spl_abi_50},  // 75
    {"hr_spl_1x3", &hr_spl_1x3},  // 76
    {"hr_sum_cha", &hr_sum_cha},  // 77
    {"s_skls", nullptr},  // 78
    {"hr_heal", &hr_heal},  // 79
    {"hr_conc", &hr_conc},  // 80
    {"s_others", nullptr},  // 81
    {"hr_bus_evts_intr", &hr_bus_evts_intr},  // 82
    {"hr_bus_evts_auto", &hr_bus_evts_auto},  // 83
    {"hr_eu_dist", &hr_eu_dist},  // 84
    {"hr_team_lit", &hr_team_lit},  // 85
    {"hr_lit_rng", &hr_lit_rng},  // 86
    {"hr_low_light_vision", &hr_low_light_vision},  // 87
    {"hr_32_buy", &hr_32_buy},  // 88
};
// Stops the build when a row is added or dropped without changing hr_tbl_size. It checks the
// number only: two swapped rows, or a key paired with the wrong variable, still compile.
static_assert(std::size(rows) == hr_tbl_size);

// Builds the table: only key and variable are fixed here; the data fills the rest.
std::vector<hr_t> build()
{
    // Each element starts from the member defaults of hr_t: modifiers, def, saved and hide are 0
    // and the lists are empty. Until data is applied, every row with a variable therefore counts
    // as shown.
    std::vector<hr_t> t(std::size(rows));
    for (size_t i = 0; i < t.size(); ++i) {
        t[i].key = rows[i].key;
        t[i].var = rows[i].var;
    }
    return t;
}

// Shown: a row that has a variable and is not hidden.
bool shown(const hr_t& r) { return r.var && !r.hide; }

// Magnitude of a modifier, safe for the most negative int.
int64_t magnitude(int32_t v) { return std::llabs(int64_t(v)); }

// Merges one modifier: the new value wins only with a strictly larger magnitude.
void merge(int32_t& into, int32_t v)
{
    // The sign is kept and a tie leaves the earlier value. With 2 in place, -3 replaces it because
    // 3 > 2; a later 3 then changes nothing because 3 > 3 is false.
    if (magnitude(v) > magnitude(into))
        into = v;
}

// Merges the four modifiers of a row.
void merge_row(hr_mods_t& out, const hr_t& r)
{
    // Each field is merged on its own, so the result can take its player attack from one row and
    // its enemy defence from another. A field of 0 never replaces anything.
    merge(out.plyr_atk_mod, r.plyr_atk_mod);
    merge(out.plyr_def_mod, r.plyr_def_mod);
    merge(out.enmy_atk_mod, r.enmy_atk_mod);
    merge(out.enmy_def_mod, r.enmy_def_mod);
}

}  // namespace hr_table

// Built during dynamic initialisation, whose order between source files the language does not fix.
// Start-up code elsewhere must not count on these rows being there yet.
std::vector<hr_t> hr_tbl = hr_table::build();
std::map<int32_t, int32_t> hr_id_map;

// Drops all that was filled in beyond key and variable, but leaves the rule variables at their
// present values. References to rows taken earlier become invalid, since the old storage is
// replaced.
void hr_tbl_reset()
{
    hr_tbl = hr_table::build();
    hr_id_map.clear();
}

// Needs the data's defaults in the table first: on a freshly built table each def is 0, so this
// would switch every rule off. Hidden rules keep their current value.
void hr_reset_defaults()
{
    for (hr_t& r : hr_tbl)
        if (hr_table::shown(r))
            *r.var = r.def;
    hr_mods_left = hr_mods_per_game;
}

void hr_snapshot()
{
    // Iterates by reference because saved is written into the row itself; a copy would lose it.
    for (hr_t& r : hr_tbl)
        if (hr_table::shown(r))
            r.saved = *r.var;
    hr_mods_left_saved = hr_mods_left;
}

// Call after hr_snapshot(): a row never snapshotted holds saved 0, which would be written to its
// variable. The snapshot is not consumed, so it can be restored again.
void hr_restore()
{
    for (hr_t& r : hr_tbl)
        if (hr_table::shown(r))
            *r.var = r.saved;
    hr_mods_left = hr_mods_left_saved;
}

const hr_t& hr_by_id(int32_t id)
{
    // One shared record that outlives the call, so a reference can be returned for an unknown id.
    // Its modifiers are all 0, which lets hr_difficulty_mods() merge it without a check.
    static const hr_t empty;
    // Uses find because operator[] would insert an entry for each unknown id. The index found is
    // then checked against the table, as the map and the table are separate objects.
    auto it = hr_id_map.find(id);
    if (it == hr_id_map.end() || it->second < 0 || size_t(it->second) >= hr_tbl.size())
        return empty;
    return hr_tbl[size_t(it->second)];
}

// Compares key text, not pointers, and scans from row 0. Headings match as well: "s_spls" gives
// 73, a row with a null variable.
int32_t hr_row_of(const char* key)
{
    // strcmp needs two valid strings, so a null argument is answered here and the blank row 0 is
    // skipped in the loop.
    if (!key)
        return -1;
    for (size_t i = 0; i < hr_tbl.size(); ++i)
        if (hr_tbl[i].key && std::strcmp(hr_tbl[i].key, key) == 0)
            return int32_t(i);
    return -1;
}

void hr_difficulty_mods(hr_mods_t& out, std::span<const std::vector<int32_t>> pty_hrs)
{
    // Clears the caller's old values, which would otherwise compete in the merge.
    out = {};
    std::set<int32_t> ids;
    for (const hr_t& r : hr_tbl) {
        // The shown test comes first because it rules out a null variable before the dereference.
        if (!hr_table::shown(r) || *r.var == 0)
            continue;
        hr_table::merge_row(out, r);
        // Only active rows that touch the enemy attack count towards the increase. Rows without a
        // character id all enter as 0 and so count together as one.
        if (r.enmy_atk_mod != 0)
            ids.insert(r.id);
    }
    for (const std::vector<int32_t>& hrs : pty_hrs)
        for (int32_t id : hrs) {
            // Party ids are merged whether or not the rule's variable is on. On equal magnitude
            // the table's value stays, since the table was merged first.
            hr_table::merge_row(out, hr_by_id(id));
            // Unlike table rows, a party id counts even when its enemy attack modifier is 0. The
            // set makes an id shared by several members count once.
            ids.insert(id);
        }
    // With ids {0, 3, 7} and a merged enemy attack of 2, the result is 2 + (3 - 1) = 4. The test
    // also keeps size() - 1 from wrapping when the set is empty.
    if (ids.size() > 1) {
        // Saturates: the data may carry any int, and the sum must not overflow.
        int64_t v = int64_t(out.enmy_atk_mod) + int64_t(ids.size() - 1);
        // Only the upper limit needs a clamp, because the amount added is positive.
        out.enmy_atk_mod = int32_t(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
    }
}

void int_vec_add_unique(std::vector<int32_t>& dst, const std::vector<int32_t>& src)
{
    // The search covers values just appended, so repeats within src are added once: {3, 5} with
    // {5, 7, 7} becomes {3, 5, 7}. Duplicates already in dst stay.
    for (int32_t v : src)
        if (std::find(dst.begin(), dst.end(), v) == dst.end())
            dst.push_back(v);
}
