// Worn items in battle: the slaying and life-draining effects of a weapon on a hit, the
// destroying hit of condition 1476, and the condition effects of items at the start of a turn.
#pragma once

#include <cstdint>

class act_t;
class itm2_t;
class unit_t;

// Item on-hit slay: "kill" slays on a d20 of 20, "kill_ud" an undead target that fails its save;
// true when the target was slain.
bool itm_on_hit_slay(const itm2_t& item, unit_t& attacker, unit_t& target);
// Item on-hit vampire: "vampire" heals the attacker by its dice, unless the target has trait 7.
void itm_on_hit_vampire(const itm2_t& item, unit_t& attacker, const unit_t& target);
// Unit disrupt on hit: an undead struck in melee by a wielder under condition 1476 may be
// destroyed.
void u_disrupt_on_hit(unit_t& attacker, unit_t& target, const act_t& action);
// Unit turn item conditions: each condition effect of the unit's items strikes the hostile units
// within 6 squares once per battle (its fired list: btl_ids for effects with flag 0x1000,
// btl_ids2 for the others).
void u_turn_item_conds(unit_t& u);
