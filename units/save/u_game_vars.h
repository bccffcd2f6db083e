// Game variables: the per-game settings and script flags kept in "game_vars.txt" of a save slot
// (the character id counter among them), their reset, their document form, and the Lua function
// "set_game_var" through which the data scripts change them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class kv_doc_t;
struct lua_State;

// Game variables: the values besides "next_uid" (which is u_pc_id_ctr).
struct game_vars_t {
    int32_t mob_pty_sz = 0;         // monster party size of the adventure settings
    int32_t us_ais_on = 1;          // the player's automatic units are run by the battle AI
    int32_t tuts = 0;               // tutorial topics shown (bit n = topic n)
    int32_t fixed_pcs = 0;          // non-zero: roster actions that change the party refuse
    int32_t auto_life = 0;          // revival after a battle: n hit points, or -n: max / n
    int32_t wld_mob_alert = 0;      // how world monster parties react (its sign)
    int32_t no_flee = 0;            // non-zero: fleeing refuses
    std::vector<int32_t> bk_pcs;    // reserve characters' ids
};
// Game variables: the one set.
game_vars_t& game_vars();

// Game variable hooks: services of later subsystems; an empty hook does nothing.
struct gvar_hooks_t {
    // filled by battle_ui/btl_stats.cpp
    std::function<void()> btl_stats_clear;           // both blocks of battle statistics emptied
    // filled by scenes/loc_maps.cpp
    std::function<void()> loc_map_ctr_reset;         // the local-map scene's counter back to 0
    // filled by world/world_bind.cpp
    std::function<void(int32_t x, int32_t y)> my_wld_pt;          // a script moves the party on the world map
    // filled by world/world_bind.cpp
    std::function<void(int32_t site, int32_t bits)> site_flags_add;  // bits set in a site's flags
    // filled by world/world_bind.cpp
    std::function<void(int32_t site, int32_t bits)> site_flags_del;  // bits cleared
};
// Game variable hooks: the one set.
gvar_hooks_t& gvar_hooks();

// Game variables reset: the reset values, the NPC registry emptied, the battle statistics and the
// local-map counter cleared ("next_uid" is left alone).
void game_vars_reset();
// Game variables write document: the keys in table order, the house rules, the NPC registry (its
// character files into dir) and "bk_pcs"; the battle difficulty section goes last, since keys
// written after a section line would belong to it.
void game_vars_write_doc(kv_doc_t& doc, const Str& dir);
// Game variables read document: the keys (a missing key keeps its reset value), the house rules,
// the battle difficulty section, the NPC registry (save version ver) and "bk_pcs". The caller has
// reset the variables. The ids of the registry's characters whose files did not read go to
// npc_failed (when given).
void game_vars_read_doc(kv_doc_t& doc, const Str& dir, int32_t ver, std::vector<int32_t>* npc_failed = nullptr);
// Next unit id read: a counter from a save, 1000 or less read as 1001.
void next_uid_set(int32_t v);

// Set game variable: Lua "set_game_var" (name, value, second value).
int lua_set_game_var(lua_State* L);
// Game variables bind: puts "set_game_var" among the game commands (before the scripts open).
void u_game_vars_bind();

// Player characters recalculate all: every party member and reserve character recalculated.
void pcs_recalc_all();
