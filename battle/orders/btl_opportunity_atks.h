// Attacks of opportunity: who threatens a unit, which orders provoke and from whom, how the free
// attacks are made and resolved; and the concentration checks of a unit hurt or hindered while
// it acts.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "battle/field/btl_walk.h"

class unit_t;
struct btl_order_t;

// Order flag bits of attacks of opportunity beside the extra-attack and opportunity bits.
inline constexpr uint32_t aoo_of_spell = 0x10;      // provoked by casting a spell
inline constexpr uint32_t aoo_of_move = 0x20;       // provoked by a move
inline constexpr uint32_t aoo_of_336 = 0x40;        // granted by power 336
inline constexpr uint32_t aoo_of_counter = 0x80;    // a counter attack
inline constexpr uint32_t aoo_of_none = ord_shift;  // the order provokes nothing (a shift)

// Attack-of-opportunity top rating: the highest attacker rating of the last resolution.
extern int32_t aoo_top_rating;

// Unit attacker rating: its highest ability modifier + its level + 10.
int32_t u_atk_rating(const unit_t& u);

// Unit can attack of opportunity: allowance left, melee default, no whip, alert and able.
bool u_can_aoo(const unit_t& u);
// Unit threat units: the hostile units next to it that can make an attack of opportunity now.
std::vector<unit_t*> u_threat_units(const unit_t& u);
// Unit attack-of-opportunity threatened: some unit threatens it now.
bool u_aoo_threatened(const unit_t& u);

// Action provokes: the action provokes attacks of opportunity at all.
bool act_provokes(const unit_t& u, int32_t id);
// Action attack-of-opportunity list: the units that get a free attack when the unit carries out
// the order.
std::vector<unit_t*> act_aoo_list(const unit_t& u, const btl_order_t& o);

// Unit make attack of opportunity: one free melee attack of Q against T through the order entry.
void u_make_aoo(unit_t& q, unit_t& t, uint32_t flags);
// Attacks-of-opportunity resolve: the list's attacks in order until T drops.
void aoo_resolve(const std::vector<unit_t*>& list, unit_t& t, uint32_t flags);
// Unit attack-of-opportunity threats: T's threat units without skip, without its holders, and
// with flag 0x40 only the unused power-336 holders.
std::vector<unit_t*> u_aoo_threats(const unit_t& t, const unit_t* skip, uint32_t flags);
// Unit provoke: the threats of T resolved against it.
void u_provoke(unit_t& t, const unit_t* skip, uint32_t flags);

// Unit concentration check: 1 success, -1 failure; a spell raises the difficulty by its level.
int32_t u_conc_check(unit_t& u, const Str& label, int32_t act, int32_t d, int32_t b);
// Unit concentration for damage: the check after damage taken while acting; 0 when none is needed.
int32_t u_conc_dmg(unit_t& u, int32_t act, int32_t dmg);
// Unit cast defensively: the check for casting defensively among the threats; 0 when not casting so.
int32_t u_cast_def(unit_t& u, int32_t act, const std::vector<unit_t*>& threats);
// Unit concentration under the song of haste (effect 1560): 0 when it does not apply.
int32_t u_conc_song_haste(unit_t& u, int32_t act);
