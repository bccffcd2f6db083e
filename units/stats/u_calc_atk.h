// The calculator's attack, damage, initiative, speed and spell-resistance rules that other
// subsystems share, and the services of other subsystems that the last phases call.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class unit_t;

// Battle difficulty configuration: the fifteen settings the battle rules consult, in file order.
struct btl_diff_cfg_t {
    int32_t btl_diff = 0;          // preset index 0..6 (0 custom)
    int32_t plyr_take_dmg = 100;   // percentage of damage player-side units take
    int32_t plyr_miss_bns = 0;     // player miss bonus added after each miss
    int32_t plyr_atk_mod = 0;      // player attack modifier
    int32_t plyr_def_mod = 0;      // player defence modifier
    int32_t enmy_atk_mod = 0;      // enemy attack modifier
    int32_t enmy_def_mod = 0;      // enemy defence modifier
    int32_t plyr_no_ch = 0;        // 1: player-side units make no critical hits
    int32_t enmy_no_ch = 0;        // 1: enemy units make no critical hits
    int32_t elit_imm_seckill = 0;  // 1: elite monsters immune to sudden kills
    int32_t solo_imm_seckill = 0;  // 1: solo monsters immune to sudden kills
    int32_t mon_adv_wpns = 0;      // 1: monsters' weapons may be enhanced
    int32_t mon_adv_amrs = 0;      // 1: monsters' armours and shields may be enhanced
    int32_t mon_adv_wonds = 0;     // 1: monsters may get wondrous items
    int32_t enmy_ai = 0;           // enemy AI level: 0 each unit's own, 1..3 for every enemy

    bool operator==(const btl_diff_cfg_t&) const = default;
};

// Calculator hooks of the last phases; an empty one gives the answer named beside it.
struct u_calc2_hooks_t {
    // Battle difficulty configuration in force.
    // seam: empty reads btl_diff_cur, read through btl_diff_in_force; replaced by UCalcAtkTest, UCalcResTest, AiTest
    std::function<btl_diff_cfg_t()> btl_diff_cfg;
    // Battle difficulty preset name: the name of the current preset.
    // seam: empty calls btl_diff_preset, read through btl_diff_preset_name; replaced by UCalcAtkTest
    std::function<Str()> btl_diff_preset_name;
    // Unit effect attack bonuses: the effects in progress add to attack and damage, with their
    // lines to the attack and damage texts (empty: nothing).
    // filled by battle/field/btl_aura.cpp
    std::function<void(const unit_t& u, int32_t& atk, int32_t& dmg, Str& atk_txt, Str& dmg_txt)> eff_atk_bns;
    // Summon flags of the unit's battle record (empty: 0).
    // filled by battle/orders/btl_summons.cpp
    std::function<int32_t(const unit_t& u)> sum_flags;
};
// Battle difficulty in force: the current settings (the u_calc2_hooks seam when set); defined
// with the settings in units/save/.
btl_diff_cfg_t btl_diff_in_force();
// Battle difficulty preset name: the name of the current preset (the u_calc2_hooks seam when set).
Str btl_diff_preset_name();
// Calculator hooks of the last phases: the one set.
u_calc2_hooks_t& u_calc2_hooks();

// Unit battle difficulty modifiers: attack and defence of the current setting by side (player 0,
// enemy otherwise); side 3 leaves both outputs unchanged.
void u_btl_diff_mods(const unit_t& u, int32_t& atk, int32_t& def);
// Unit house-rule side modifiers: the same choice among the house rules' difficulty modifiers.
void u_hr_side_mods(const unit_t& u, int32_t& atk, int32_t& def);
// Unit has position power: power 299 or 300, whose defence depends on where others stand.
bool u_has_pos_pwr(const unit_t& u);
