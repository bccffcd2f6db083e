// The battle runner: an encounter turned into a fought battle. It asks the pre-battle question,
// makes the enemy units, sets music and light, builds the battle map, runs the round loop with
// the battle scene up, restores the party afterwards and queues the battle's game commands.
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"
#include "maps/tmap.h"
#include "rules/enc.h"

class unit_grp_t;
class unit_t;

// Map request codes passed in place of a map request record.
inline constexpr int32_t btl_map_arena = 0;  // the arena's random map
inline constexpr int32_t btl_map_world = 1;  // a map for a battle on the world map
inline constexpr int32_t btl_map_local = 2;  // a window cut from the current local map

// Battle map kind: how btl_fight builds its map (the request codes above, or 3: a request record).
inline constexpr int32_t btl_map_kind_req = 3;

// Battle result code of a declined pre-battle question.
inline constexpr int32_t btl_res_declined = 6;

// Battle source: which feature started the current or last battle (kept after it).
extern int32_t btl_src;
// Battle light: the battlefield light level the next battle starts with (0 dark, 4 dim, 8 bright).
extern int32_t btl_light;

// Battle map request argument: a request record, or one of the three codes.
struct btl_map_arg_t {
    int32_t code = btl_map_arena;         // btl_map_arena, _world or _local when req is null
    const btl_map_req_t* req = nullptr;   // the request record (not owned)
    btl_map_arg_t(int32_t c) : code(c) {}
    btl_map_arg_t(const btl_map_req_t* r) : req(r) {}
};

// Battle runner hooks: seams where tests stand in for the question, the scene, the victory and
// defeat steps and the services of later parts. An empty seam runs the real service beside it.
struct btl_run_hooks_t {
    // Ask: the pre-battle question with the mark-up text; -1 attacks.
    // seam: empty calls tale_show, read through btl_run_ask; replaced by BtlRunnerTest
    std::function<int32_t(const Str& text)> ask;
    // Music: a music theme started (empty: the mixer's theme player).
    // seam: empty in the game, read through btl_run_music; tests replace it
    std::function<void(const char16_t* theme)> music;
    // Build map: the battle map of a kind (btl_map_kind_req or a code) with its size, template
    // and flags (empty: the maps folder's builders).
    // seam: empty in the game, read through btl_run_build_map; tests replace it
    std::function<void(loc_map_t& map, int32_t kind, const btl_map_req_t& req)> build_map;
    // Scene enter: the battle scene comes up over the runner's map.
    // seam: empty calls btl_scene_enter, read through btl_run_scene_enter; replaced by BtlRunnerTest
    std::function<void(base_tmap_t& map)> scene_enter;
    // Scene clear map: the scene lets go of the battle map.
    // seam: empty calls btl_scene_clear_map, read through btl_run_scene_clear; replaced by BtlRunnerTest
    std::function<void()> scene_clear_map;
    // Victory: the victory step with rewards or arena results of the encounter.
    // seam: empty calls btl_victory_rewards, read through btl_run_victory; replaced by BtlRunnerTest
    std::function<void(const enc_spec_t& spec)> victory;
    // Defeat: the defeat message of the encounter.
    // seam: empty calls btl_defeat_msg, read through btl_run_defeat; replaced by BtlRunnerTest
    std::function<void(const enc_spec_t& spec)> defeat;
    // Fill scripted: the scripted encounter of a key fills the record and the map request; false
    // for a key it does not know.
    // seam: empty calls enc_fill_scripted, read through btl_run_fill; replaced by BtlRunnerTest, QstCmdTest
    std::function<bool(const StrA& key, enc_spec_t& spec, btl_map_req_t& req, const mon_grp_req_t& grp)>
        fill_scripted;
    // Arena bright chance: the one-off upgrades' bright percentage.
    // seam: empty calls arn_bright_chance_bns, read through btl_run_bright_pct; replaced by BtlRunnerTest
    std::function<int32_t()> arn_bright_pct;
    // Arena dim chance: the one-off upgrades' dim percentage.
    // seam: empty calls arn_dim_chance_bns, read through btl_run_dim_pct; replaced by BtlRunnerTest
    std::function<int32_t()> arn_dim_pct;
    // Hour: the game clock's hour 0..23 (empty: 12).
    // filled by world/world_bind.cpp
    std::function<int32_t()> hour;
};
// Battle runner hooks: the one set.
btl_run_hooks_t& btl_run_hooks();
// The runner's readers: each runs the service named on its seam, or the seam when a test set it.
int32_t btl_run_ask(const Str& text);
void btl_run_music(const char16_t* theme);
void btl_run_build_map(loc_map_t& map, int32_t kind, const btl_map_req_t& req);
void btl_run_scene_enter(base_tmap_t& map);
void btl_run_scene_clear();
void btl_run_victory(const enc_spec_t& spec);
void btl_run_defeat(const enc_spec_t& spec);
bool btl_run_fill(const StrA& key, enc_spec_t& spec, btl_map_req_t& req, const mon_grp_req_t& grp);
int32_t btl_run_bright_pct();
int32_t btl_run_dim_pct();

// Battle run: the battle of an encounter (only read) on a map request from a source; flags bit 0
// skips the after-battle steps. The result code (2 won .. 6 declined).
int32_t btl_run(const enc_spec_t& spec, btl_map_arg_t map, int32_t src, int32_t flags);
// Battle fight: set-up, round loop, clean-up and the party's recovery against an enemy group
// (not owned); the result code.
int32_t btl_fight(unit_grp_t& enemy, btl_map_arg_t map, int32_t src);
// Battle run key: the scripted encounter of a key; 2 without a battle when no filler knows it.
int32_t btl_run_key(const StrA& key, int32_t src);
// Battle run local: a battle against a party met on a local map at its cell, the player's party
// at its own local cell; the start cells are set for the cut and put back afterwards.
int32_t btl_run_local(const enc_spec_t& spec, pt_t enemy_cell, int32_t src, int32_t flags);
// Battle set light: btl_light by the map request flags (0x10 arena, 0x40 dungeon, 0x20 the clock).
void btl_set_light(int32_t flags);
// Battle arena map bounds: the smallest and largest side the arena map is drawn between, from the
// settings m and M.
pt_t btl_arena_map_bounds(int32_t m, int32_t M);
// Battle recover: one member's state after a battle outside the arena ("auto_life", difficulty).
void btl_recover(unit_t& u, int32_t auto_life, int32_t game_diff);
