// The skills dialog's opener and the paid skill services: teaching a learned skill to chosen
// members, retraining the skills of chosen members, and retraining one unit.
#pragma once

#include <cstdint>

class unit_t;

// Skills dialog open: the party's skills dialog, from the arena's and the adventure's headers.
void skl_dlg_open();

// Skill teach service: the living members without an entry for the skill, the chosen ones taught it
// (rank 0) for 200 gold each after a confirmation; "s_no_ok_pcs" when nobody can learn it.
void skl_teach_svc(int32_t skl);
// Skill retrain service: the living members with ranks, the chosen ones' ranks refunded for the sum
// of their prices after a confirmation; "s_no_ok_pcs" when nobody has ranks.
void skl_retrain_svc();
// Skill retrain one: the unit's ranks refunded for its price after a confirmation; true when done,
// false with nothing changed when refused or short of gold.
bool skl_retrain_one(unit_t& u);
