// Unit traits: immunities, resistances, affinities and vulnerabilities, energy resistance and
// damage reduction, miss chance, the special figures, familiar, dragon ancestry and passive powers.
#pragma once

#include <cstdint>

#include "base/str.h"

class unit_t;

// Unit traits body: the traits text appended to out when given; the number of "<t=" in it.
int32_t u_traits_body(const unit_t& u, Str* out);
// Make unit immunities and resistances: the immunity, resistance, affinity and vulnerability lines.
Str mk_u_imm_res(const unit_t& u);
// Make unit resistance list: the damage types 1..10 whose resistance equals value, labelled by key.
Str mk_u_res_list(const unit_t& u, int32_t value, const char16_t* key);
// Make unit condition immunities: appends the listed condition immunities and immunity kinds.
void mk_u_cond_imms(const unit_t& u, Str& text);
// Unit has condition immunity: mk_u_cond_imms would write something.
bool u_has_cond_imm(const unit_t& u);
// Make unit energy resistance and damage reduction lines.
void mk_u_er_dr(const unit_t& u, Str& text);
// Make unit bypass: the mark of the materials and damage types that overcome the reduction.
Str mk_u_bypass(const unit_t& u);
// Add unit bypass: the bypass mark in place of the text's last line feed, then a line feed.
void add_u_bypass(const unit_t& u, Str& text);
// Familiar icon path: "familiars/fami_%d".
Str fami_ico_path(int32_t fami);
// Tag count: the occurrences of "<t=" from left to right, without overlap.
int32_t tip_tag_count(const Str& text);
