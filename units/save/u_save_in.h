// Inside the unit save form: the upgrades of older versions, shared by its two source files.
#pragma once

class unit_t;

namespace u_save_upg {
// Renumber race: the race numbers of saves before version 12.
void renumber_race(unit_t& u);
// Upgrade: every upgrade of a version above the unit's, in version order.
void upgrade(unit_t& u);
}  // namespace u_save_upg

