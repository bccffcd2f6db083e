// Calculator phases of spell resistance, attack and damage modifiers, difficulty and house-rule
// side modifiers, conditions 1283/1284, initiative and speed.
#include "units/stats/u_calc_atk.h"
#include "units/save/u_battle_difficulty.h"

#include <algorithm>
#include <array>

#include "app/mk_fmt.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/progress/u_cls.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_calc_atk {

// The six defences that difficulty, house-rule and 1283/1284 changes touch, in their order.
constexpr std::array<int32_t, 6> six_defs{1, 2, 3, 4, 8, 9};

// Attack-and-damage add: attack + a with its line, damage + a x the fixed-damage multiplier.
void atk_dmg_add(u_stat_calc_t& c, int32_t a, const Str& name)
{
    c.drv[drv_atk_mod] += a;
    drv_line(c.t(3), a, name);
    // Only damage is scaled. With a = -2 and a multiplier of 2, attack changes by -2 and damage by
    // -4, and each text shows its own figure.
    const int32_t d = a * u_fix_dmg_mult(&c.u);
    c.drv[drv_dmg_mod] += d;
    drv_line(c.t(4), d, name);
}

// Attack add: attack only, with its line.
void atk_add(u_stat_calc_t& c, int32_t a, const Str& name)
{
    c.drv[drv_atk_mod] += a;
    drv_line(c.t(3), a, name);
}

// Six defences add: each of the six defences + d with its line.
void defs_add(u_stat_calc_t& c, int32_t d, const Str& name)
{
    for (int32_t i : six_defs)
        c.def_add(i, d, name);
}

// Side modifiers: attack and defence changes of one source.
void side_mods(u_stat_calc_t& c, int32_t a, int32_t d, const Str& name)
{
    // A zero change is skipped so that it leaves no line in the texts.
    if (a != 0)
        atk_add(c, a, name);
    if (d != 0)
        defs_add(c, d, name);
}

}  // namespace u_calc_atk

u_calc2_hooks_t& u_calc2_hooks()
{
    // Built on the first call, so code that fills a hook during program start-up still finds a
    // finished object.
    static u_calc2_hooks_t hooks;
    return hooks;
}

void u_btl_diff_mods(const unit_t& u, int32_t& atk, int32_t& def)
{
    // Side 3 gets no modifiers, and both outputs keep what the caller put in them, so callers must
    // set them to 0 first.
    if (u.btl.side == 3)
        return;
    const btl_diff_cfg_t cfg = btl_diff_in_force();
    // Side 0 takes the player figures; every other side that gets this far takes the enemy ones.
    atk = u.btl.side == 0 ? cfg.plyr_atk_mod : cfg.enmy_atk_mod;
    def = u.btl.side == 0 ? cfg.plyr_def_mod : cfg.enmy_def_mod;
}

void u_hr_side_mods(const unit_t& u, int32_t& atk, int32_t& def)
{
    if (u.btl.side == 3)
        return;
    // The rules of the whole player party are gathered, not those of u: an enemy's modifiers also
    // follow from what the party members have chosen.
    std::vector<std::vector<int32_t>> pty;
    for (const unit_t* m : plyr_pty().members) pty.push_back(m->hrs);
    hr_mods_t m;
    hr_difficulty_mods(m, pty);
    atk = u.btl.side == 0 ? m.plyr_atk_mod : m.enmy_atk_mod;
    def = u.btl.side == 0 ? m.plyr_def_mod : m.enmy_def_mod;
}

bool u_has_pos_pwr(const unit_t& u) { return u.pwrs.has(fid::pwr_pack_299) || u.pwrs.has(fid::pwr_pack_300); }

int32_t unit_t::atk_val(int32_t kind, Str* text) const
{
    return u_atk_val(*this, kind, nullptr, 0, text);
}

void u_stat_calc_t::ph_sr()
{
    // A reference into drv, so each step below edits the result in place. The order matters,
    // because steps that take the highest value are mixed with steps that add.
    int32_t& sr = drv[drv_sr];
    sr = ibns[ibk_sr];
    // These powers do not add up; the best one counts. At level 10, a power value of 11 gives 21,
    // which replaces an item's 15.
    for (int32_t id : pwrs_of_func(60))
        if (u.pwrs.has(id))
            sr = std::max(sr, calc_pv(id).v + u.lv);
    if (u.pwrs.has(fid::pwr_cf_mind_magic))
        sr = std::max(sr, class_level(u, 6) + 10);
    // Added even when resistance is still 0, so this power can grant it alone.
    if (const int32_t n = u.pwrs.count(fid::pwr_sr_add_cnt); n > 0)
        sr += n * calc_pv(fid::pwr_sr_add_cnt).v;
    // Compared after the addition above, so that bonus does not stack on the condition: 13 + 2 =
    // 15 against a condition of 20 gives 20, not 22.
    if (const cond_app_t* a = u.conds.find(fid::pcond_sr_1496))
        sr = std::max(sr, a->value);
    // Raises only resistance that already exists. It comes last so that it counts on top of
    // whichever source won.
    if (const int32_t n = u.pwrs.count(fid::pwr_sr_cnt); sr > 0 && n > 0)
        sr += n * calc_pv(fid::pwr_sr_cnt).v;

    int32_t& unsr = drv[119];
    unsr = ibns[ibk_unsr];
    // Unlike resistance above, these powers add up with each other and with the item bonus.
    for (int32_t id : {fid::pwr_skl_119_v, fid::pwr_skl_119_v2, fid::pwr_skl_119_v3})
        if (u.pwrs.has(id))
            unsr += calc_pv(id).v;
    if (race_is(u.race, fid::race_race_gnome))
        unsr += 2;
}

void u_stat_calc_t::ph_atk_dmg()
{
    using u_calc_atk::atk_add;
    using u_calc_atk::atk_dmg_add;
    if (ibns[ibk_luck] != 0)
        atk_dmg_add(*this, ibns[ibk_luck], calc_itm_name(isrc[ibk_luck]));
    // The stronger condition replaces bless instead of stacking with it, hence the else.
    if (const cond_app_t* a = u.conds.find(fid::pcond_spl_atk_dmg_step3))
        atk_dmg_add(*this, a->value, calc_cond_name(fid::pcond_spl_atk_dmg_step3));
    else if (u.conds.has(fid::cond_bless))
        atk_dmg_add(*this, 1, calc_cond_name(fid::cond_bless));
    // Every condition here that is present counts: cond_bane and cond_sick together give -3
    // attack, and -3 times the multiplier on damage.
    static constexpr int32_t both[][2] = {{fid::cond_bane, -1}, {fid::pcond_spl_bright_hope, 2}, {fid::pcond_despair, -2},
                                                 {fid::pcond_area_no_raise, -1}, {fid::pcond_area_raise_2, 1}, {fid::cond_sick, -2}};
    for (const auto& [id, a] : both)
        if (u.conds.has(id))
            atk_dmg_add(*this, a, calc_cond_name(id));
    if (u.conds.has(fid::cond_fight_def))
        atk_add(*this, -4, calc_cond_name(fid::cond_fight_def));
    // The penalty follows the base attack bonus up to 5: a bonus of 3 costs 3, a bonus of 8 costs
    // 5.
    if (u.conds.has(fid::pcond_expertise))
        atk_add(*this, -std::min(u_bab_cls(u), 5), calc_cond_name(fid::pcond_expertise));
    // Only the first match counts, so the order is the priority: a unit with both heroism
    // conditions gets 4, not 6. Keep the larger values first.
    static constexpr int32_t first[][2] = {{fid::pcond_heroism_g, 4}, {fid::pcond_heroism, 2},
                                                  {fid::pcond_spl_borrowed_vigor, 1}, {fid::pcond_fear_ward_456, 1}};
    for (const auto& [id, a] : first)
        if (u.conds.has(id)) {
            atk_add(*this, a, calc_cond_name(id));
            break;
        }
    if (u.conds.has(fid::pcond_atk_pen_1))
        atk_add(*this, -1, calc_cond_name(fid::pcond_atk_pen_1));
    if (u.conds.has(fid::pcond_quickened))
        atk_add(*this, 1, calc_cond_name(fid::pcond_quickened));
    if (u.conds.has(fid::pcond_slowed_1) && !u.conds.has(fid::pcond_tr_free_move))
        atk_add(*this, -1, calc_cond_name(fid::pcond_slowed_1));
    // No break in this loop: conditions 30 and 31 together give -4.
    static constexpr int32_t more[][2] = {{98, -4}, {30, -2}, {31, -2}, {32, -2}, {19, -1}};
    for (const auto& [id, a] : more)
        if (u.conds.has(id))
            atk_add(*this, a, calc_cond_name(id));
    if (const cond_app_t* a = u.conds.find(fid::cond_lv_drn))
        atk_add(*this, -a->value, calc_cond_name(fid::cond_lv_drn));
    // The item value only switches the penalty on; its size is fixed at -2.
    if (ibns[ibk_tower_pnl] != 0)
        atk_add(*this, -2, calc_itm_name(isrc[ibk_tower_pnl]));
    if (u.amr.chk_pnl != 0)
        atk_add(*this, u.amr.chk_pnl, calc_lbl(u"not_prof_amr_pnl"));
    // An empty std::function throws when called, hence the test. The hook receives both texts
    // because no line is written for its amounts here, and its damage is added without the
    // fixed-damage multiplier.
    if (u_calc2_hooks().eff_atk_bns) {
        int32_t a = 0, d = 0;
        u_calc2_hooks().eff_atk_bns(u, a, d, t(3), t(4));
        drv[drv_atk_mod] += a;
        drv[drv_dmg_mod] += d;
    }
}

void u_stat_calc_t::ph_diff()
{
    // The zeros matter: for side 3 the call leaves them as they are, and the phase then ends
    // without a line.
    int32_t a = 0, d = 0;
    u_btl_diff_mods(u, a, d);
    if (a == 0 && d == 0)
        return;
    const Str preset = btl_diff_preset_name();
    u_calc_atk::side_mods(*this, a, d, str_cat(calc_lbl(u"btl_diff"), txt_par(preset.c_str())));
}

void u_stat_calc_t::ph_side()
{
    int32_t a = 0, d = 0;
    u_hr_side_mods(u, a, d);
    u_calc_atk::side_mods(*this, a, d, calc_lbl(u"s_hr"));
}

void u_stat_calc_t::ph_fury()
{
    // Deep fury is tested first, so a unit with both conditions gets only its effect.
    const int32_t c = u.conds.has(fid::pcond_tr_deep_fury)      ? 1284
                      : u.conds.has(fid::pcond_tr_wounded_fury) ? 1283
                                                                : 0;
    if (c == 0)
        return;
    const Str& name = calc_cond_name(c);
    u_calc_atk::defs_add(*this, -2, name);
    u_calc_atk::atk_add(*this, 2, name);
    // This test relies on pcond_tr_deep_fury being equal to the literal 1284 chosen above. With a
    // multiplier of 2, damage rises by 20 for deep fury and by 10 for the other.
    const int32_t d = (c == fid::pcond_tr_deep_fury ? 10 : 5) * u_fix_dmg_mult(&u);
    drv[drv_dmg_mod] += d;
    drv_line(t(4), d, name);
}

void u_stat_calc_t::ph_init()
{
    Str& tx = t(1);
    int32_t& init = drv[drv_init];
    // Assigned, not added, so the phase starts afresh from the modifier of ability 1.
    init = drv[drv_abi_mod + 1];
    drv_line(tx, init, calc_abi_mod_lbl(1));
    u_low_abi_line(u, init, &tx, 1);
    if (hr_init_lv_bns != 0) {
        init += half_lv;
        if (half_lv != 0)
            drv_line(tx, half_lv, str_cat(str_cat_char(calc_lbl(u"lv"), u' '), calc_lbl(u"mod")));
    }
    for (int32_t id : {fid::pwr_init_v, fid::pwr_init_v_2})
        if (u.pwrs.has(id)) {
            init += calc_pv(id).v;
            drv_line(tx, calc_pv(id).v, calc_pwr_name(id));
        }
    // Counts once per time taken: taken twice with a value of 4, it adds 8 in a single line.
    if (const int32_t n = u.pwrs.count(fid::pwr_init_cnt); n > 0) {
        const int32_t v = n * calc_pv(fid::pwr_init_cnt).v;
        init += v;
        drv_line(tx, v, calc_pwr_name(fid::pwr_init_cnt));
    }
    if (u.conds.has(fid::cond_deaf)) {
        init -= 4;
        drv_line(tx, -4, calc_cond_name(fid::cond_deaf));
    }
}

void u_stat_calc_t::ph_spd()
{
    drv[drv_spd] = u_speed(u, ibns[ibk_spd]);
    // One test covers both sources, so a unit with the power and the condition gets the trait
    // appended once here.
    if (u.pwrs.has(fid::pwr_imx_web) || u.conds.has(fid::pcond_tr_free_move))
        u.traits.push_back(fid::trait_tr_free_web);
}
