// Walking a dungeon layer room by room: noticing monsters, chests and traps by skill checks,
// fighting a room's monsters, the skill attempts on traps and chests, and the room's encounter.
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"
#include "maps/dgn_files.h"
#include "rules/enc.h"
#include "rules/fixed_ids.h"

struct skl_req_t;

// Dungeon walk hooks: the services a walk calls, replaceable by tests.
struct dgn_walk_hooks_t {
    // Fight: a room's battle, its result code (empty: the battle runner, source 6).
    // seam: its empty default is what the game runs, read through dgn_walk_fight
    std::function<int32_t(const enc_spec_t& spec, const btl_map_req_t& req)> fight;
    // Best skill: the party's best total in a skill (empty: the party's best member's).
    // seam: its empty default is what the game runs, read through dgn_walk_best_skill
    std::function<int32_t(int32_t skl)> best_skill;
    // Skill attempt: the attempt dialog's outcome bits (empty: the attempt dialog).
    // seam: its empty default is what the game runs, read through dgn_walk_attempt
    std::function<int32_t(const skl_req_t& req)> attempt;
    // Pause: frames drawn for that many milliseconds (empty: the run loop for that long); during a
    // discovery pause dgn_ani_skl names the skill shown.
    // seam: its empty default is what the game runs, read through dgn_walk_pause
    std::function<void(int32_t ms)> pause;
};
// Dungeon walk hooks: the one set.
dgn_walk_hooks_t& dgn_walk_hooks();
// Dungeon walk services: a room's battle (the battle runner, source 6), the party's best total in
// a skill, the attempt dialog's outcome bits, and frames run for ms (during a discovery pause they
// advance its bar); each asks the seam instead when a test set it.
int32_t dgn_walk_fight(const enc_spec_t& spec, const btl_map_req_t& req);
int32_t dgn_walk_best_skill(int32_t skl);
int32_t dgn_walk_attempt(const skl_req_t& req);
void dgn_walk_pause(int32_t ms);

// Dungeon skills: noticing monsters (take 20) and finding chests (take 10).
inline constexpr int32_t dgn_skl_spot = 50;
inline constexpr int32_t dgn_skl_search = 54;
// Dungeon times: seconds of travel per step and per detection.
inline constexpr int32_t dgn_step_s = 6;
inline constexpr int32_t dgn_detect_s = 120;
// Dungeon battle map template and its kind flag; the battle's source.
inline constexpr int32_t dgn_btl_tpl = 1310, dgn_btl_flags = 64, dgn_btl_src = 6;
// Dungeon skill-attempt encounters: a trap, a chest; the disarm operation.
inline constexpr int32_t dgn_enc_trap = fid::menc_trap_spot, dgn_enc_chest = fid::menc_locked_chest;

// Dungeon moving: a walk runs (input is ignored).
bool dgn_moving();
// Dungeon walk to: the party walks from its cell toward a room's anchor, step by step, until it
// arrives or something stops it; the number of rooms newly explored.
int32_t dgn_walk_to(pt_t target);
// Dungeon tile: the pixels of a cell in the dungeon scene.
inline constexpr int32_t dgn_tile_px = 32;
// Dungeon move token: the party's token slides from its cell onto another (a frame per step of
// the animation speed), then a short pause.
void dgn_move_token(pt_t to);
// Dungeon token offset: the party marker's draw offset in pixels while it slides (0, 0 at rest).
pt_t dgn_token_ofs();
// Dungeon animation skill: the skill shown over the marker during a discovery pause (0 none), and
// the pause's progress in percent.
int32_t dgn_ani_skl();
int32_t dgn_ani_pct();
// Dungeon room encounter: the encounter of a monster room (seeded with the room's seed, salt 0).
enc_spec_t dgn_room_enc(const dgn_room_t& r);
// Dungeon reward percentage: 100 on layer 1, layer x 100 deeper.
int32_t dgn_rwd_pct();
