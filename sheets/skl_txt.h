// Skill texts of the sheets: the icons and tooltip of the members who use a skill, the unit
// sheet's skill list, and the prices of the two skill services.
#pragma once

#include <cstdint>
#include <span>

#include "base/str.h"

class unit_t;

// Make skill user icon: the icon and name of a place among a skill's users (0 the one who rolls,
// any other an aider).
Str mk_skl_usr_ico(int32_t place);
// Make skill users: the face icons of the skill's users, each with its user tooltip, then an empty
// face for every place of the skill that nobody fills.
Str mk_skl_usrs(int32_t skl);
// Skill user tooltip: a hired follower's own line or the member's tooltip, the skill's heading and breakdown, and the place when
// the member is among the skill's users.
Str skl_usr_tip(const unit_t& u, int32_t skl);
// Unit skills text: the sheet's skill lines of u_skl_ids (unit, flags); the first unranked sub-skill
// of a group stands with "..." for the group's other unranked ones. count gets the lines shown.
Str u_skls_txt(const unit_t& u, int32_t flags, int32_t* count = nullptr);

// Skill teach price: 200 gold a member taught.
inline constexpr int64_t skl_teach_gold = 200;
int64_t skl_teach_price(int64_t members);
// Skill retrain price: the level price of a level x 50 / 100, in 64 bits (the level price saturates
// at the 32-bit maximum, and its half of the sum of six members would not fit).
int64_t skl_retrain_price(int32_t lv);
// Skill retrain price of a level price: price x 50 / 100.
int64_t skl_retrain_of_price(int32_t lv_price);
// Skill retrain sum: the prices of the members' levels.
int64_t skl_retrain_sum(std::span<const int32_t> lvs);
