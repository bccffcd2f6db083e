// Supplies and spell materials of the adventure: the rule switch, the party's capacities and the
// unit prices a town asks, all growing with the party level.
#pragma once

#include <cstdint>

#include "items/loot.h"

// Supply rules on: an adventure whose settings keep spell materials ("mat_on").
bool sup_rules_on();
// Supplies capacity of the party at its level.
int32_t sup_cap();
// Spell materials capacity: (party level + 10 x casters) x 2 + 18.
int32_t mat_cap();
// Price by party level: a base price grown by the party level in steps of five levels.
int32_t price_by_pty_lv(int32_t base);
// Unit prices of supplies (base 5) and spell materials (base 10).
int32_t sup_price();
int32_t mat_price();

#include "base/str.h"

class unit_t;
class wnd_t;

// Materials cost: the spell materials a power takes from the party when the unit uses it under the
// rule (a member of the player's party, a spell with a cost); 0 when nothing is taken.
int32_t mat_cost_of(const unit_t& u, int32_t pwr_id);
// Materials enough: the unit may use the power as far as the materials go (no notice).
bool mat_enough(const unit_t& u, int32_t pwr_id);
// Materials check: mat_enough; a refusal shows the floating notice "not_enough_materials".
bool mat_check(const unit_t& u, int32_t pwr_id);
// Materials spend: the cost taken from the party's materials (never below 0), then the overlay.
void mat_spend(const unit_t& u, int32_t pwr_id);
// Supplies text: the supplies count and capacity with the icon and the tooltip.
Str sup_text();
// Materials text: the materials count and capacity with the icon and the tooltip.
Str mat_text();
// Supplies amount text: n followed by the supplies icon with its tooltip.
Str sup_amount_text(int32_t n);
// Materials overlay refresh: shown with mat_text in the battle scene while "bf_mat" and the rule
// are on; hidden otherwise.
void mat_overlay_refresh();
// Materials overlay window: the overlay while it exists (tests).
wnd_t* mat_overlay_wnd();
