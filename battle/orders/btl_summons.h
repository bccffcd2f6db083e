// Summoned creatures and companions: units that join a running battle. They are made from monster
// records, act on their summoner's side right after the summoner, are owned by the battle's
// summons list and are freed at the battle's clean-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "units/record/u_unit.h"

// Summon flag bit 0: raised twice over on a cell of an area of power 478.
inline constexpr uint32_t sum_f_double = 0x1;
// Summon lifetime: the whole battle.
inline constexpr int32_t sum_life_battle = 10000;
// Summons made in one battle at most: past it a summoning finds no room, as with no free cell. A
// creature that summons its own kind would otherwise fill every free cell, round after round.
inline constexpr size_t sum_battle_max = 256;
// Summon pick none: the power has no choice of its kind.
inline constexpr int32_t sum_pick_none = -666666666;

// Summon kind of a power: its "v" (1 list, 2 by level, 3 and 4 by class features).
int32_t pwr_summon_kind(int32_t p);
// Is summoning power: handler 82 or 83.
bool is_summon_pwr(int32_t p);

// Summon unit: a unit of monster m at level lv for summoner s by power p (0: an automatic
// summon), appended to the summons list; null for a monster that does not exist.
unit_t* summon_unit(unit_t& s, int32_t m, int32_t lv, int32_t p, uint32_t sflags = 0);
// Battle add companions: the side's one automatic summon and its companions, each inserted into
// both turn orders right after its owner and appended to the deployment list.
void btl_add_companions(std::vector<unit_t*>& dep);
// Summon at: the outcome of a summoning order on its target cell.
void summon_at(unit_t& c, const btl_order_t& o);
// Summon one: one creature of power p near cell t; false when no creature could be made (no free
// cell, no monster to pick, an unknown monster).
bool summon_one(unit_t& c, pt_t t, int32_t p, int32_t arg, uint32_t sflags = 0);
// Animate dead: power 150 raises fallen unit f as a new creature of actor a.
void animate_dead(unit_t& a, const btl_order_t& o, unit_t& f);
// Summons trim: the caster's older summons of power p dismissed, the farthest first.
void summons_trim(unit_t& c, int32_t p);
// Summon count: how many creatures of monster m a summon by level of power p brings.
int32_t summon_count(int32_t p, int32_t m);
// Monster summon level: its level in "_sum_nats_lvs_ids", 0 when absent.
int32_t mon_sum_lv(int32_t m);
// Unit kind-2 summons: the caster's standing summons made by summoning powers of kind 2.
std::vector<unit_t*> u_kind2_summons(const unit_t& c);
// Unit summons of: the summoner's summons (filter 1 skips companions, 2 skips the others).
std::vector<unit_t*> u_summons_of(const unit_t& s, int32_t filter);
// Unit is companion: summoned by power 1051 or 1420.
bool u_is_companion(const unit_t& u);
// Summons free all: every unit of the summons list deleted.
void summons_free_all();
// Summon pick monster: the player's choice of the creature a summoning order carries; 0 when
// cancelled, sum_pick_none for a kind without a choice.
int32_t summon_pick_mon(int32_t p);
// Condition monster pick: the same choice for a power of handler 84.
int32_t cond_mon_pick(const unit_t& u, int32_t p);

// Summons bind: the round loop's companions and the calculator's summon record queries.
void btl_summons_bind();
