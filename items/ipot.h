// Power items (potions and scrolls): making one from a power and a caster level, its strength,
// caster level, price and card note, and the potion groups that shops and businesses draw from.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

class itm2_t;

// Power item random damage type: the marker asking itm_set_pwr_item for a random offered type.
inline constexpr int32_t pwr_itm_rnd_dmg_tp = -666666666;
// Power item damage types: the damage type ids offered for the powers that take one.
inline constexpr std::array<int32_t, 4> pwr_itm_dmg_tps = {4, 5, 6, 7};
// Power item damage fill types: the five damage type ids that itm_pwr_dmg_fill draws from (the
// setter keeps its own four above, which match the absorb bits 4..7).
inline constexpr std::array<int32_t, 5> itm_pwr_dmg_types = {4, 5, 6, 7, 8};
// Potion group count: groups 0..9.
inline constexpr int32_t potion_grp_count = 10;

// Item set power item: makes a potion of a power at a caster level; dmg_tp is used by the powers
// that take a damage type (pwr_itm_rnd_dmg_tp draws one of pwr_itm_dmg_tps).
void itm_set_pwr_item(itm2_t& it, int32_t pwr, int32_t cl, int32_t cnt, int32_t dmg_tp);
// Power item damage fill: gives a power item of power 494 or 495 without a damage type (sub 0)
// one of itm_pwr_dmg_types at random; any other item is left as it is.
void itm_pwr_dmg_fill(itm2_t& it);
// Power item strength: the strength level a potion of the power gets at a caster level.
int32_t pwr_item_strength(int32_t pwr, int32_t cl);
// Power spell level: the power's spell level.
int32_t pwr_spl_lv(int32_t pwr);
// Power minimum caster level: 2 x the spell level - 1.
int32_t pwr_min_cl(int32_t pwr);
// Power has damage type: the power's potion carries a damage type in sub (494 and 495).
bool pwr_has_dmg_tp(int32_t pwr);

// Caster level steps that the conditions of some powers also use (integer divisions).
// Caster level step of 6: min(level / 6 + 2, 5).
constexpr int32_t cl_step6(int32_t lv) { return lv / 6 + 2 < 5 ? lv / 6 + 2 : 5; }
// Caster level step of 3: level / 3 kept within 1..3.
constexpr int32_t cl_step3(int32_t lv) { return lv / 3 < 1 ? 1 : (lv / 3 > 3 ? 3 : lv / 3); }
// Caster level step of 4: max(level + 1, 4) / 4.
constexpr int32_t cl_step4(int32_t lv) { return (lv + 1 > 4 ? lv + 1 : 4) / 4; }

// Potion group: the text record of group i (0..9), a shared empty record for any other index.
const text2_t& potion_grp(int32_t i);
// Potion group name: the group record's name.
const Str& potion_grp_name(int32_t i);
// Potion group powers: the power list of group i (groups 0..3 share one); empty outside 0..9.
const std::vector<int32_t>& potion_grp_pwrs(int32_t i);
// Potion group of a power: the first business group holding it, else group 1; name gets its name.
int32_t potion_grp_of(int32_t pwr, Str* name = nullptr);
// Potion group random: a random power of the group's list; its first below two entries, 0 when empty.
int32_t potion_grp_rnd(int32_t i);
// Potion groups reset: drops the group texts so that they are read again (tests).
void potion_grps_reset();

// Power note hooks: the texts of a card note that need the battle rules' attack records; while a
// hook is empty the power's pattern is used unfilled.
struct pwr_note_hooks_t {
    // Attack damage text: the first damage term's text of the power's first attack for the item (126).
    // filled by units/combat/u_atk_fin.cpp
    std::function<Str(const itm2_t&)> atk_dmg_text;
    // Attack condition dice: the dice text of condition 15's value in that attack (146).
    // filled by units/combat/u_atk_fin.cpp
    std::function<Str(const itm2_t&)> atk_cond15_dice;
};
// Power note hooks: the one set, filled at start-up.
pwr_note_hooks_t& pwr_note_hooks();
