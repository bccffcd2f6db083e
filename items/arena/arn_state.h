// The arena run's state: the run record, the monster limit and level offsets, the run's day, the
// upgrade levels and one-off upgrades bought, and the five pre-bought items. Kept program-wide while
// the arena is played; "arn.txt" of the run folder holds it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "items/itm2.h"

// Arena run record: counters and settings of one run, in file order.
struct arn_run_t {
    int32_t init_pty_lv = 0;     // party level at the start
    int32_t init_pty_sz = 0;     // party size at the start
    int32_t seed = 0;            // seed of the current wave
    int32_t won_encs = 0;        // encounters won in the current wave
    int32_t shop_solds = 0;      // items sold since the last win
    int32_t tier = 0;            // waves completed
    int32_t total_won_encs = 0;  // encounters won in the run
    int32_t total_wins = 0;      // waves won in the run
    int32_t total_losts = 0;     // battles lost in the run
    int32_t total_kills = 0;     // foes slain in the run
    int32_t total_pc_deads = 0;  // characters fallen in the run
    int32_t diff = 0;            // difficulty of the wave's next encounter
    int32_t glory_pts = 0;       // glory points
    int32_t extra_supplied = 0;  // extra supplies taken
    int32_t free_supplies = 0;   // free supplies left
    int32_t cont_encs = 0;       // encounters won in a row
    int32_t map_min_sz = 0;      // smallest arena map side (0 unset)
    int32_t map_max_sz = 0;      // largest arena map side (0 unset)
    int32_t map_flags = 0;       // arena map flags

    bool operator==(const arn_run_t&) const = default;
};

// Arena run fields: the number of int fields of the run record.
inline constexpr int32_t arn_run_fields = 19;
// Arena run field: the key of field i (file order) and the field of a record.
const char* arn_run_key(int32_t i);
int32_t& arn_run_field(arn_run_t& r, int32_t i);

// Arena run reset: a new wave for a party of that level and size: a new seed, no encounters won,
// no limited-stock sales, difficulty 0.
void arn_run_reset(arn_run_t& r, int32_t pty_lv, int32_t pty_sz);

// Arena pre-bought item slots.
inline constexpr int32_t arn_pre_buys = 5;
// Arena upgrade level bounds: levels are bought 1 to 5; 0 is none.
inline constexpr int32_t arn_upd_lv_max = 5;

// Arena state: the program-wide values of the run being played.
struct arn_state_t {
    int32_t enc_lv_float_d = 0;          // encounter level offset downward
    int32_t enc_lv_float_u = 0;          // encounter level offset upward
    int32_t enc_lv_float_boss = 1;       // boss encounter level offset
    int32_t day = 1;                     // the run's day
    std::map<int32_t, int32_t> upds;     // upgrade id to level bought
    std::vector<int32_t> subs;           // one-off upgrade ids owned, in the order bought
    arn_run_t run;                       // the run record
    std::array<itm2_t, arn_pre_buys> pre_buys{};  // pre-bought items
};

// Arena state: the one state.
arn_state_t& arn_state();
// Reset arena state: every value to a new run's default.
void reset_arena_state();
// Arena upgrade level: the level of an upgrade held to 0..5 (0 when not bought).
int32_t arn_upd_lv(int32_t id);
// Arena has sub-upgrade: the one-off upgrade is owned.
bool arn_has_sub(int32_t id);
