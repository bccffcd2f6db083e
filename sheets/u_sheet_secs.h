// Bodies of the unit sheet's sections: each writes its section's text into an output when one is
// given and returns the section's count either way, so a collapsed heading and the tooltip of its
// link agree with the expanded body.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class unit_t;

// Unit sheet hooks: texts of later subsystems; an empty hook gives the answer beside it.
struct u_sheet_hooks_t {
    // Auras: the aura lines acting on the unit.
    // seam: empty calls u_aura_lines, read through sheet_auras; replaced by USheetTest
    std::function<std::vector<Str>(const unit_t& u)> auras;
    // Attack lines: the unit's attack lines by the caller's flags.
    // seam: empty calls mk_u_atk_lines, read through sheet_atk_lines; replaced by USheetTest
    std::function<Str(const unit_t& u, uint32_t flags)> atk_lines;
    // Class, level and kind line (empty: the names' level and kind line, else the level mark).
    // seam: its empty default reaches the level and kind line the game shows;
    // read through sheet_cls_lv_line; tests set it
    std::function<Str(const unit_t& u, uint32_t flags)> cls_lv_line;
    // Power list: the list text of powers with an icon size (empty: the unit's power lines).
    // seam: empty in the game, tests replace it, read through sheet_pwr_list
    std::function<Str(const unit_t& u, const std::vector<int32_t>& ids, int32_t ico)> pwr_list;
    // Power line: the unit's line of a power in a mode (empty: the unit's power line).
    // seam: empty in the game, tests replace it, read through sheet_pwr_line
    std::function<Str(const unit_t& u, int32_t id, int32_t mode)> pwr_line;
    // Planner type 1..3 of a unit the battle AI moves.
    // seam: empty calls u_ai_type, read through sheet_ai_type; replaced by USheetTest
    std::function<int32_t(const unit_t& u)> ai_type;
    // Can attack of opportunity: a battle runs and the unit still has one this round.
    // seam: empty calls u_can_ao_now, read through sheet_can_ao; replaced by USheetTest
    std::function<bool(const unit_t& u)> can_ao;
};
// Unit sheet hooks: the one set.
u_sheet_hooks_t& u_sheet_hooks();
// Unit sheet hooks' readers: the seam's answer when a test set it, else the text beside it.
std::vector<Str> sheet_auras(const unit_t& u);              // u_aura_lines
Str sheet_atk_lines(const unit_t& u, uint32_t flags);       // mk_u_atk_lines
Str sheet_cls_lv_line(const unit_t& u, uint32_t flags);     // the names' level and kind line, else the mark
void sheet_pwr_list(Str& out, const unit_t& u, const std::vector<int32_t>& ids);  // appends u_pwr_lines
void sheet_pwr_line(Str& out, const unit_t& u, int32_t id, int32_t mode);         // appends u_pwr_line
int32_t sheet_ai_type(const unit_t& u);                     // u_ai_type
bool sheet_can_ao(const unit_t& u);                         // u_can_ao_now
// Unit aura lines: one line per effect in progress on the unit.
std::vector<Str> u_aura_lines(const unit_t& u);
// Unit planner type 1..3 the battle AI moves the unit with.
int32_t u_ai_type(const unit_t& u);
// Unit can attack of opportunity now: a battle runs and the unit still has one this round.
bool u_can_ao_now(const unit_t& u);
// Unit sheet bind: the conditions part of every unit tooltip.
void u_sheet_secs_bind();

// Make unit ability score: the base or current score coloured by its adjustment; "-" without one.
Str mk_u_abi_score(const unit_t& u, int32_t abi, bool base);
// Make unit ability modifier: the signed modifier of the base score, else the current one.
Str mk_u_abi_mod(const unit_t& u, int32_t abi, bool base);
// Make unit abilities table: six lines of score and modifier; base before it is set: pending.
Str mk_u_abis_table(const unit_t& u, bool base);
// Make unit abilities line: the six current scores joined by "/", each linked.
Str mk_u_abis_line(const unit_t& u);
// Make unit abilities base: the six base scores joined by "/" behind the base table link.
Str mk_u_abis_base(const unit_t& u);
// Make ability icon: the ability's icon with its explanation.
Str mk_abi_ico(int32_t abi);
// Unit special action ids: visible powers that are not plain actions, in id order.
std::vector<int32_t> u_sact_ids(const unit_t& u);
// Make unit level-up line: name with level and kind, base scores, skills to train, feats, base attack.
Str mk_u_lvup_line(const unit_t& u);
// Make unit conditions text: the conditions body alone.
Str mk_u_conds_txt(const unit_t& u);

// Body builders: the count, and the body appended to out when out is not null.
int32_t u_abis_body(const unit_t& u, Str* out);
int32_t u_abis_base_body(const unit_t& u, Str* out);
// Ability body: the current score of abi; its explanation and modifier into out.
int32_t u_abi_body(const unit_t& u, int32_t abi, Str* out);
int32_t u_conds_body(const unit_t& u, Str* out);
int32_t u_dtls_body(const unit_t& u, Str* out);
int32_t u_eqpts_body(const unit_t& u, Str* out);
int32_t u_feats_body(const unit_t& u, Str* out);
int32_t u_sacts_body(const unit_t& u, Str* out);
int32_t u_skls_body(const unit_t& u, Str* out);
int32_t u_skls_trn_body(const unit_t& u, Str* out);
