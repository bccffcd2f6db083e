// Encounters: difficulty records and choices, the level weights, monster groups arranged by
// templates of ranks and roles, and the ratings of an encounter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/str.h"

class ex_info_t;

// Encounter group: one monster id at a level, count times.
struct enc_grp_t {
    int32_t id = 0;     // monster id
    int32_t lv = 0;     // unit level
    int32_t count = 0;  // number of units

    bool operator==(const enc_grp_t&) const = default;
};

// Encounter record: what a fight is made of, in field order.
struct enc_spec_t {
    int32_t diff = 2;                  // encounter difficulty index (0 none, 1..3)
    int32_t tpl = 5;                   // force composition template ("enc_tpls" index)
    int32_t mode = 1;                  // description mode (2: no suited-level line)
    uint32_t flags = 0;                // bit 0: special (boss) encounter
    int32_t lv = 0;                    // challenge level
    int32_t pty_sz = 0;                // party size built for
    int32_t grp_val = 0;               // value the group builder writes
    int32_t x = 0;                     // kept for the battle runner
    int32_t pct = 100;                 // percentage
    std::vector<enc_grp_t> grps;       // unit groups, in creation order
    std::vector<int32_t> ids;          // further ids the description lists
    std::map<int32_t, Str> names;      // display names by monster id
    StrA key;                          // encounter key, reported after the battle
    StrA str2;                         // second narrow string
    StrA str3;                         // third narrow string
    Str pre_text;                      // pre-battle text (mark-up); asks before the battle

    // Reset: the fields a new fill starts from (mode, ids, names and str3 kept).
    void reset();
    // Add group: appends {id, lv, count}; returns count.
    int32_t add_grp(int32_t id, int32_t lv, int32_t count);
    // Monster ids: of the groups, in order, duplicates kept.
    std::vector<int32_t> mon_ids() const;
};

// Battle map request: how the battle map is built.
struct btl_map_req_t {
    int32_t w = 0;      // width in cells
    int32_t h = 0;      // height in cells
    int32_t tpl = 0;    // local map template (negative: random by party level)
    int32_t flags = 0;  // light rule: 0x10 arena, 0x20 time of day, 0x40 dungeon
};
// Battle map request init: a random battle map size, the template and the flags; returns req.
btl_map_req_t& btl_map_req_init(btl_map_req_t& req, int32_t tpl, int32_t flags);

// Monster-group request: what enc_build works from.
struct mon_grp_req_t {
    int32_t L = 0;                     // party level
    int32_t n = 0;                     // party size
    int32_t d = 0;                     // difficulty offset (-1 easy, 0 normal, 1 hard)
    int32_t tpl = 0;                   // preferred template (0 none)
    int32_t flags = 0;                 // bit 0: the list holds monster ids, one is the fixed monster
    std::vector<int32_t> cands;        // group ids, or monster ids with flag bit 0
};

// Difficulty choices beside 1..3.
inline constexpr int32_t enc_diff_at_most_normal = -666666665;   // a roll, at most normal
inline constexpr int32_t enc_diff_at_least_normal = -666666664;  // a roll, at least normal
inline constexpr int32_t enc_diff_by_game = -666666663;          // by the game difficulty

// Encounter hooks: settings of later parts; an empty hook gives the answer beside it.
struct enc_hooks_t {
    // filled by units/save/u_adv_cfg.cpp
    std::function<int32_t()> game_diff;        // game difficulty (empty: 2)
    // filled by units/party/u_pty.cpp
    std::function<int32_t()> mob_pty_sz;       // game variable "mob_pty_sz" (empty: 0)
    // filled by units/save/u_adv_cfg.cpp
    std::function<int32_t()> max_enc_minions;  // minion limit (empty: 8)
    // filled by units/party/u_pty.cpp
    std::function<int32_t()> pty_avg_ecl;      // player party's average effective level (empty: 1)
    // filled by units/party/u_pty.cpp
    std::function<int32_t()> pty_size;         // player party's size (empty: 1)
};

// Encounter hooks: the one set.
enc_hooks_t& enc_hooks();
// Most minions in one encounter: one value shared by the adventure settings and the arena run.
extern int32_t max_enc_minions;

// Encounter difficulty by id: records 0..3 (0 for other ids), texts from "enc_diffs" on first use.
const ex_info_t& enc_diff_by_id(int32_t index);
// Encounter difficulty percent: the value of the choice's record, the choice held to 1..3.
int32_t enc_diff_pct(int32_t choice);
// Encounter difficulty choice: the choice resolved to 1..3.
void enc_diff_choice(int32_t choice, int32_t& out);
// Encounter roll difficulty: a d20 above 16 hard, below 5 easy, else normal.
int32_t enc_roll_diff();
// Encounter boss template: a preferred template for boss fights at a level.
int32_t enc_boss_tpl(int32_t level);
// Encounter level by difficulty: the choice folded into the request's level and offset.
void enc_lv_by_diff(mon_grp_req_t& req, int32_t level, int32_t choice);

// Encounter weight: 1.2 to the power k, k held to -20..20.
double enc_weight(int32_t k);
// Encounter monster value: a monster at level s against party level L, with a rank's factor.
double enc_mon_value(int32_t mon, int32_t s, int32_t L, int32_t rank);
// Encounter target: the value range for n members at difficulty offset d.
void enc_target(double out[2], int32_t n, int32_t d);

// Entry points: build a plan from the standard groups, given groups, one fixed
// monster, or given groups with their own monster pool.
void enc_build_grps(enc_spec_t& spec, int32_t L, int32_t n, int32_t choice, int32_t tpl, int32_t flags);
void enc_from_grps(enc_spec_t& spec, const std::vector<int32_t>& grps, int32_t L, int32_t n, int32_t choice,
                   int32_t tpl, int32_t flags);
void enc_from_mon(enc_spec_t& spec, int32_t mon, int32_t L, int32_t n, int32_t choice, int32_t tpl, int32_t flags);
void enc_from_pool(enc_spec_t& spec, const std::vector<int32_t>& grps, const std::vector<int32_t>& pool, int32_t L,
                   int32_t n, int32_t choice, int32_t tpl, int32_t flags);
// Encounter build: the builder.
void enc_build(enc_spec_t& spec, const mon_grp_req_t& req);
// Monster-group request free: empties a request.
void mon_grp_req_free(mon_grp_req_t& req);
// Encounter fill from monsters: the groups from a monster list at a level for a party size, at
// the game's difficulty (a quest's parties on a local map).
void enc_fill_from_mons(enc_spec_t& spec, const std::vector<int32_t>& mons, int32_t L, int32_t n);
// Encounter from monsters and a budget: the world-party composition.
void enc_from_mons_budget(enc_spec_t& spec, const std::vector<int32_t>& mons, int32_t L, int32_t budget);

// Encounter total count: the sum of the group counts.
int32_t enc_total_count(const enc_spec_t& spec);
// Encounter add monster: adds to the monster's group or appends {id, level (at least 1), count}.
void enc_add_mon(std::vector<enc_grp_t>& grps, int32_t mon, int32_t level, int32_t count);
// Encounter value at party level L, with "name" "level"x"count" entries in the text when given.
double enc_value(const enc_spec_t& spec, int32_t L, Str* text = nullptr);
// Encounter average level: {average by rank-adjusted counts, plain count, adjusted count}.
void enc_avg_lv(const enc_spec_t& spec, int32_t out[3]);
// Encounter group fit level: the challenge level of the encounter for n members.
int32_t enc_grp_fit_lv(const enc_spec_t& spec, int32_t n);
// Encounter difficulty relative: 1 below the party's level, 3 above, 2 equal.
int32_t enc_diff_rel(const enc_spec_t& spec);
// Encounter level colour: a level against the party's average effective level.
uint32_t enc_lv_colour(int32_t level);
// Encounter level range of a party level: {low, high}.
std::array<int32_t, 2> enc_lv_range(int32_t L);
// Clamp to encounter level: a level clamped into the range of a party level.
int32_t clamp_to_enc_lv(int32_t level, int32_t L);

// Encounter monsters query: candidates of a rank whose role is in the mask, with the lowest
// level at most level and, when group is not 0, holding the group (flag 2: among the masters).
std::vector<int32_t> enc_mons_query(const std::vector<int32_t>& cands, int32_t rank, int32_t mask, int32_t group,
                                    int32_t level, int32_t flags);
// The same over the current monster pool.
std::vector<int32_t> enc_mons_query_def(int32_t rank, int32_t mask, int32_t group, int32_t level, int32_t flags);
// Encounter monsters list: the pool's monsters of a role number; their number.
int32_t enc_mons_list(std::vector<int32_t>& out, int32_t rank, int32_t role, int32_t group, int32_t level);
// Encounter monster pick: a random monster of the pool of a role whose masters hold the group; 0 none.
int32_t enc_mon_pick(int32_t rank, int32_t role, int32_t group, int32_t level);

// Encounter group order: while set, the builder takes the standard groups in this order (the arena's
// seeded wave) instead of a shuffled copy; not owned.
extern const std::vector<int32_t>* enc_grp_order;

// Encounter tables reset: the difficulty records and their texts are made again (tests).
void enc_reset();
