// Battle difficulty: the seven presets, the current settings, their form in the game variables,
// and the rules that read them (player damage taken, critical-hit switches).
#pragma once

#include <cstdint>

#include "base/text_rec.h"
#include "units/stats/u_calc_atk.h"

class kv_doc_t;

// Battle difficulty preset: its texts (from "btl_diffs") and its settings.
class btl_diff_t : public text2_t {
public:
    // Construct with key: the preset's key, settings at their defaults.
    explicit btl_diff_t(const char* key);
    btl_diff_cfg_t cfg;  // the preset's settings
};

// Battle difficulty preset count.
inline constexpr int32_t btl_diff_presets = 7;

// Battle difficulty configuration init: preset index 0, plyr_take_dmg 100, the rest 0.
void btl_diff_cfg_init(btl_diff_cfg_t& cfg);
// Battle difficulty current: the one set of settings in force.
btl_diff_cfg_t& btl_diff_cur();
// Battle difficulty preset: record i for 0..6, preset 0 for any other value.
const btl_diff_t& btl_diff_preset(int32_t i);
// Battle difficulty apply preset: preset i (held to 1..6) becomes current; returns its enmy_ai.
int32_t btl_diff_apply_preset(int32_t i);
// Battle difficulty equal: fields 1 to 14 equal (the preset index not compared).
bool btl_diff_equal(const btl_diff_cfg_t& a, const btl_diff_cfg_t& b);
// Battle difficulty read: the section of the game variables (save version ver) into the current
// settings; false when "btl_diff" is missing (the settings are then bd_core).
bool btl_diff_read(kv_doc_t& doc, int32_t ver);
// Battle difficulty write: the preset index, and for the custom set the fourteen values.
void btl_diff_write(kv_doc_t& doc);
// Battle difficulty player damage: a player-side amount scaled by plyr_take_dmg (at least 1);
// killing blows, amounts of 0 or less, other sides and damage with flag 0x400 unchanged.
int32_t btl_diff_player_dmg(int32_t side, int32_t amount, uint32_t dmg_flags);
// Battle difficulty no critical hits: the switch of the acting unit's side (neutral side 3: never).
bool btl_diff_no_crit(int32_t side);
// Battle difficulty reset: current settings to the defaults, preset texts read again (tests).
void btl_diff_reset();
