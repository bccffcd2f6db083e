// Spell slots: how many spells a caster class gives a unit per day, the automatic filling of the
// prepared slots and of the free slots, the spells a class learns at a level, and the queries that
// spend and count slots. Rows of slots are indexed by spell level - 1.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class unit_t;

// Spell rows: row i holds spell level i + 1.
using spl_rows_t = std::vector<std::vector<int32_t>>;

// Spell slot hooks: the check box of the conversion (empty: the real box).
struct spl_slot_hooks_t {
    // Check box: the player ticks lines; false when cancelled, else the ticked values in checked.
    // seam: its empty default is what the game runs, read through spl_slot_chk_box; tests set it
    std::function<bool(const std::vector<Str>& lines, const std::vector<int32_t>& values,
                       std::vector<int32_t>& checked)> chk_box;
};
// Spell slot hooks: the one set.
spl_slot_hooks_t& spl_slot_hooks();
// Spell slot check box: the toolkit's check box, or the seam's answer when a test set it.
bool spl_slot_chk_box(const std::vector<Str>& lines, const std::vector<int32_t>& values,
                      std::vector<int32_t>& checked);

// Day slots: slots per day per spell level of class cls for the unit; false when it gives none.
bool day_slots(const unit_t& u, int32_t cls, std::vector<int32_t>& out);
// Known spells row: spells known per spell level at class level clv.
void known_spls_row(int32_t cls, int32_t clv, std::vector<int32_t>& out);
// Known spells gain: what the known-spells row gains at class level clv.
void known_spls_gain(int32_t cls, int32_t clv, std::vector<int32_t>& out);
// Spells to pick: the gain capped by the class's spells of each level the unit lacks; the sum.
int32_t spls_to_pick(const unit_t& u, int32_t cls, int32_t clv, std::vector<int32_t>& out);
// Maximum ring: the highest spell ring class cls reaches at class level clv; -1 none.
int32_t max_ring(int32_t cls, int32_t clv);

// Class spell ids: the class's spells of spell level L, in the class's list order.
std::vector<int32_t> cls_spl_ids(int32_t cls, int32_t L);
// Unit class spell ids: those of them the unit knows.
std::vector<int32_t> u_cls_spl_ids(const unit_t& u, int32_t cls, int32_t L);

// Unit prepared-spell classes: preparing classes with a caster level, in class/level order.
std::vector<int32_t> u_prep_spl_clss(const unit_t& u);
// Unit free-spell classes: the unit's spontaneous caster classes.
std::vector<int32_t> u_free_spl_clss(const unit_t& u);

// Unit castable spells: the unit's spells castable by class cls (0: any), by spell level.
void u_castable_spls(const unit_t& u, int32_t cls, spl_rows_t& out);
// Group spells by ring: the spells into rows by their level for class cls.
void group_spls_by_ring(int32_t cls, const std::vector<int32_t>& ids, spl_rows_t& out);
// Spell row or lower: row n when not empty, else the nearest lower non-empty row, else empty.
const std::vector<int32_t>& spls_row_or_lower(const spl_rows_t& rows, int32_t n);
// Clear spell rows: every slot becomes 0.
void clear_spl_rows(spl_rows_t& rows);

// Unit automatic spell preparation: sizes and fills the prepared slots of every preparing class.
void u_auto_prep_spls(unit_t& u);
// Unit automatic free spells: the free slots of every spontaneous class, full for the day.
void u_auto_free_spls(unit_t& u);

// Use free slot: spends a free slot of the spell's level; false when none is left.
bool use_free_slot(unit_t& u, int32_t id);
// Free spell uses: free slots left of the spell's level over the unit's spontaneous classes.
int32_t free_spl_uses(const unit_t& u, int32_t id);
// Free spell slots: free slots per day of the spell's level over those classes.
int32_t free_spl_slots(const unit_t& u, int32_t id);
// Prepared count: slots holding the spell over the unit's preparing classes.
int32_t prep_count(const unit_t& u, int32_t id);
// Last prepared count: slots of the last automatic preparation of class cls holding the spell.
int32_t last_prep_count(const unit_t& u, int32_t cls, int32_t id);

// Convert prepared spells: turns uses of prepared spells of the same or a higher level into uses
// of spell id; with count_only the uses that could be turned, else how many the player turned.
int32_t convert_prep_spls(unit_t& u, int32_t cls, int32_t id, bool count_only);

// Spell slots bind: fills the level development's, generation's and powers' spell hooks.
void spl_slots_bind();
