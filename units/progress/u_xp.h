// Experience and levels: the experience tables, effective level and level cap, progress queries
// and texts, monster experience, encounter level ranges, sharing experience in the party, and the
// experience bar drawn over the adventure screens.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class unit_t;

// Experience value by level: indexes 1..2000 (index 0 unused).
extern std::array<int32_t, 2001> xp_val;
// Experience needed by level: indexes 2..2001 (0 and 1 unused).
extern std::array<int32_t, 2002> xp_need;

// Experience tables init: builds xp_val and xp_need (start-up).
void xp_tables_init();

// Experience hooks: settings and services of later parts; an empty hook gives the answer beside it.
struct xp_hooks_t {
    // seam: empty reads pc_lv_max, read through xp_lv_max; replaced by XpTest
    std::function<int32_t()> pc_lv_max;       // adventure level cap
    // seam: empty reads adv_cfg.pc_lv_up_spd, read through xp_lv_up_spd; replaced by XpTest
    std::function<int32_t()> pc_lv_up_spd;    // experience speed 1..7
    // seam: empty reads plyr_pty().members, read through xp_pty_members; replaced by XpTest, UXpShow, ULvDevPtyTest
    std::function<std::vector<unit_t*>()> pty_members;  // the player party
    // seam: its empty default is what the game runs, read through xp_lv_up_notice; tests set it
    std::function<void(unit_t& u)> lv_up_notice;  // level-up notice (empty: u_lvup_notice)
    // filled by story/guild_lv.cpp
    std::function<int32_t()> guild_rank;      // guild rank of a generated-world game (empty: -1, none)
    // filled by story/guild_lv.cpp
    std::function<int32_t()> guild_pct;       // guild progress percent (empty: 0)
    // filled by story/guild_lv.cpp
    std::function<Str()> guild_text;          // guild progress text (empty: none)
};

// Experience hooks: the one set.
xp_hooks_t& xp_hooks();
// Experience party members: the player party in member order, through the seam.
std::vector<unit_t*> xp_pty_members();
// The adventure's level cap (pc_lv_max) and experience speed (adv_cfg.pc_lv_up_spd), through their
// seams.
int32_t xp_lv_max();
int32_t xp_lv_up_spd();
// Level-up notice of a member ready for its next level: u_lvup_notice, through the seam.
void xp_lv_up_notice(unit_t& u);

// Effective character level: lv plus the race's level adjustment for a built character.
int32_t ecl(const unit_t& u);
// Level cap: 2000 in the arena, else the adventure's cap.
int32_t lv_cap();
// Experience for level: needed to reach level L (0 for L of 1 or less; above 2000 as 2000).
int32_t xp_for_lv(int32_t L);
// Experience next: needed for the unit's next level.
int32_t xp_next(const unit_t& u);
// Can level up: below the cap with enough experience.
bool can_lv_up(const unit_t& u);
// Level of experience: the highest level 1..2000 the experience reaches.
int32_t lv_of_xp(int32_t xp);
// Experience percent: progress towards the next level.
int32_t xp_pct(const unit_t& u);
// Set experience next: the unit gets exactly the experience of its next level.
void set_xp_next(unit_t& u);
// Experience base: the value of a level, scaled by the mode's experience speed.
int32_t xp_base(int32_t L);
// Experience for monster: the base value scaled by the rank's percentage (rank 1 as it stands).
int32_t xp_for_mon(int32_t L, int32_t rank);
// Experience relative: a monster of level M against a party of level P.
int32_t xp_rel(int32_t P, int32_t M);
// Experience relative with rank: the same with the rank's percentage and a narrower clamp.
int32_t xp_rel_rank(int32_t P, int32_t M, int32_t rank);
// Share experience: the amount each member was offered (flag 1: undivided; flag 2: the dead too).
int32_t share_xp(int32_t amount, int32_t flags);
// Unit level-up notice: the unit's link, the level-up icon and "s_lvup", floated and logged.
void u_lvup_notice(const unit_t& u);
// Give experience to all: every member of the player party gains the amount.
void give_xp_all(int32_t amount);

// Mark-up texts.
Str mk_caption(const Str& caption);
Str mk_lv_badge(int32_t level);
Str mk_lv_badge_sz(int32_t level, int32_t icon_size);
Str mk_lv_icon(int32_t level);
Str mk_hds_icon(int32_t hds);
Str mk_lv_link(const unit_t& u);
Str mk_lv_tip(const unit_t& u);
Str mk_xp_line(const unit_t& u);
Str mk_xp_short(const unit_t& u);

// Experience bars draw: the experience and guild bars with their panel (the top-bar service).
void xp_bars_draw();
