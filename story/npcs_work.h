// Followers at work in the generated world: the hired porters' capacity, the rangers' travel hours,
// the sages' experience bonus, the potion makers' potions, and the daily step (supplies, lock picks
// and potions every ten days, training, monthly pay, growth of the followers not hired).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"

struct npc_rec_t;

// Item templates handed out: a unit of supplies and a lock pick.
inline constexpr int32_t npc_itm_supplies = 9020;
inline constexpr int32_t npc_itm_lockpick = 9124;
// Periods in days: lock picks, potions and training; pay and growth.
inline constexpr int32_t npc_period_short = 10;
inline constexpr int32_t npc_period_month = 30;
// Potion-making flags: return the text; give the items.
inline constexpr int32_t npc_mkp_text = 1;
inline constexpr int32_t npc_mkp_give = 2;

// Npcs town hooks: the followers' town code, which tests count instead of running.
struct npcs_town_hooks_t {
    // Units make: one blank unit per hired follower, rebuilt.
    // seam: empty calls npcs_mk_units, read through npcs_units_make; replaced by NpcFile
    std::function<void()> mk_units;
    // Towns generate: new offers in every city and capital.
    // seam: empty calls towns_npcs_gen, read through npcs_towns_gen; replaced by NpcDay, NpcFile
    std::function<void()> towns_gen;
};
// Npcs town hooks: the one set.
npcs_town_hooks_t& npcs_town_hooks();
// Npcs towns gen: new follower offers in every city and capital (towns_npcs_gen), or the seam's
// when a test set it.
void npcs_towns_gen();
// Npcs units make: one blank unit per hired follower, rebuilt (npcs_mk_units), or the seam's when a
// test set it.
void npcs_units_make();

// Npcs wt add all: adds every hired porter's capacity to cap.
void npcs_wt_add_all(int32_t& cap);
// Npcs tvl hours: the best hired ranger's saving on a terrain's hours (at least 1 once lowered).
void npcs_tvl_hours(int32_t terr, int32_t& hours);
// Npcs tvl best: the highest effective level of the hired rangers, 0 without one (cached).
int32_t npcs_tvl_best();
// Npcs xp scale: raises an experience amount by the hired sages' bonus.
void npcs_xp_scale(int32_t& xp);
// Npcs xp bonus: the hired sages' bonus in percent.
int32_t npcs_xp_bonus();
// Npc mk potions: the potions a potion maker makes in ten days; with npc_mkp_text their text,
// with npc_mkp_give given to the party.
Str npc_mk_potions(npc_rec_t& f, int32_t flags);
// Npc potion list: the items of the last npc_mk_potions.
const std::vector<itm2_t>& npc_potion_list();
// Npc lv up: level + 1 and a notice.
void npc_lv_up(npc_rec_t& f);
// Npcs day step: the followers' work on a day change (generated world only).
void npcs_day_step();
// Npcs cache drop: forget the cached best ranger (after levels were changed from outside).
void npcs_cache_drop();

// Npcs trace: with OMBRATH_NPC_TRACE set, one line on standard error (new lines as "|").
void npcs_trace(const Str& line);
// Npcs trace on: OMBRATH_NPC_TRACE is set.
bool npcs_trace_on();

// Npcs bind: fills the hooks the follower rules serve (called by story_bind).
void npcs_bind();
