// Attack lines of the unit sheet and the texts behind the attack and figure links: one attack in
// detail, all attacks of an action, the best attack bonuses, hit points and initiative.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

struct atk_info_t;
class itm2_t;
class unit_t;

// Attack row mode bits.
inline constexpr uint32_t arm_first = 0x1;  // only the first row
inline constexpr uint32_t arm_long = 0x2;   // weapon icon and name forced

// Make unit attack lines: the attacks section body (caller bit 0x10 puts the special actions in).
Str mk_u_atk_lines(const unit_t& u, uint32_t flags);
// Make unit attack entry: the lines of one action.
Str mk_u_atk_entry(const unit_t& u, int32_t id, bool combine);
// Make unit attack rows: the rows of an action's attack records; n gets their number.
Str mk_u_atk_rows(const unit_t& u, int32_t id, uint32_t mode, int32_t& n);
// Make unit main attack: the melee entry, else the ranged one, combined.
Str mk_u_main_atk(const unit_t& u);
// Make power no attack: the action's icon and the eight-dash "none" mark.
Str mk_pwr_no_atk(int32_t id);
// Make ammunition text: the weapon's ammunition for action 3, long or short (else empty).
Str mk_ammo_txt(const unit_t& u, const itm2_t& w, int32_t id, bool lng);
// Make unit attack info: the detail of one attack row (empty outside the records).
Str mk_u_atk_info(const unit_t& u, int32_t id, int32_t row);
// Make attack info record: the detail of one attack record of an action.
Str mk_atk_info_rec(const unit_t& u, int32_t id, const atk_info_t& r);
// Make unit attack infos: the action's title over all its rows.
Str mk_u_atk_infos(const unit_t& u, int32_t id);
// Make unit maximum attacks: the best attack bonuses.
Str mk_u_max_atks(const unit_t& u);
// Unit hit-point body: the hit-point lines into out when given; the maximum hit points.
int32_t u_hp_body(const unit_t& u, Str* out);
// Unit initiative body: the explanation into out when given; the initiative.
int32_t u_init_body(const unit_t& u, Str* out);
// Bits to ids: the numbers first..last whose bit is set.
std::vector<int32_t> bits_to_ids(uint32_t bits, int32_t first, int32_t last);
