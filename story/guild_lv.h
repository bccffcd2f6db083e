// Guild membership rules: the level thresholds, joining and rising, guild experience, adding and
// spending features, the achievement counters, the monthly step, the carrying-capacity bonus and
// the two header-button updates. alv_join, axp_add and rnd_seed_month are declared in guild.h.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class btn_t;
struct game_cmd_t;

// Guild experience per level step: T(n) = axp_step x n(n+1)/2.
inline constexpr int64_t axp_step = 1000;
// Notice colours: white for notices, gold for level notices.
inline constexpr uint32_t guild_col_white = 0xFFF8F8EE;
inline constexpr uint32_t guild_col_gold = 0xFFEECC88;
// Notice font of the guild's ordinary notices; the level notices use font 21 and flag 4.
inline constexpr int32_t guild_ntf_font = 19;

// Membership threshold: the guild experience needed to hold level n (held to the int range).
int32_t alv_thr(int32_t n);
// Guild experience cap: the threshold of the highest level of the table.
int32_t axp_cap();
// Required party level of a membership level: max(1, 2n).
int32_t alv_req_pty_lv(int32_t n);
// Membership fee of a level at a party level: level x party level x 100 (held to the int range).
int32_t alv_fee(int32_t lv, int32_t pty_lv);
// Membership level can rise: a member below the top with the next threshold reached.
bool alv_can_rise();
// Membership level rise: one level up, its features, the notices, the quests regenerated.
void alv_rise();
// Guild experience progress percent towards the next level (0..100).
int32_t axp_progress_pct();
// Features add: (feature id, amount) pairs into the owned triples.
void feas_add(const std::vector<int32_t>& pairs);
// Feature consume: spends uses of an owned feature.
void fea_consume(int32_t id, int32_t count);
// Guild game command: counts achievements while elite rewards are owned.
void guild_on_game_cmd(const game_cmd_t& cmd);
// Guild monthly step: fee, refills, reputation, relations, licences, the elite reward notice.
void guild_on_month();
// Guild load bonus: the carrying capacity raised by feature 21 (generated world).
void guild_load_bonus(int32_t& cap);
// Guild button badge: the town's guild button reminds of a possible rise or a new level.
void guild_btn_badge(btn_t* b);
// Kit button update: enabled for members; a reminder badge on a new level.
void kit_btn_update(btn_t* b);
// Guild membership bind: fills the hooks these rules and the guild windows serve.
void guild_lv_bind();
