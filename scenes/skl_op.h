// Skill attempts: searching, disarming a trap, picking a lock; the modal dialog and its outcome bits.
#pragma once

#include <cstdint>

class itm2_t;

// Skill attempt request.
struct skl_req_t {
    // Miscellaneous encounter id.
    int32_t enc = 0;
    // Operation id (0: the encounter's operation).
    int32_t op = 0;
    // DC (search, and picking a lock without an item).
    int32_t dc = 0;
    // Level.
    int32_t lv = 0;
    // Party size.
    int32_t pty_n = 0;
    // Reward percentage (100 = normal).
    int32_t rwd_pct = 100;
    // A value of the caller, not read here.
    int32_t user = 0;
    // The trap or locked item the attempt is about (not owned), or none.
    itm2_t* itm = nullptr;
};

// Skill attempt outcome bits.
inline constexpr int32_t skl_found = 0x1;
inline constexpr int32_t skl_srch_failed = 0x2;
inline constexpr int32_t skl_disarmed = 0x4;
inline constexpr int32_t skl_unlocked = 0x10;
inline constexpr int32_t skl_trap_off = 0x100;
inline constexpr int32_t skl_trap_done = 0x200;
inline constexpr int32_t skl_success = 0x400;
inline constexpr int32_t skl_failure = 0x800;
inline constexpr int32_t skl_rushed = 0x4000;
inline constexpr int32_t skl_closed_ok = 0x8000;

// Skill attempt run: shows the dialog modally, gives the loot and returns the outcome bits.
int32_t skl_op_run(const skl_req_t& req);
