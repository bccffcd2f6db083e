// Companions, forms and summoned creatures: the companion levels of a master, the bonuses its
// animal or elemental companion gets, the companion's set-up, the description texts and the choice
// popups of companions, summons and forms, and the number of creatures a summons brings.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class unit_t;

// Companion bonuses: what a companion gains at an effective level.
struct cmp_bns_t {
    int32_t lv_bns = 0;         // levels added to the companion's lowest level
    int32_t ab_bns = 0;         // ability bonus
    int32_t nac_bns = 0;        // natural armour bonus (animal companion)
    int32_t ac_bns = 0;         // armour bonus (elemental companion)
    std::vector<int32_t> pwrs;  // bonus powers, in order
    bool operator==(const cmp_bns_t&) const = default;
};

// Choice header value: a popup line that cannot be chosen.
inline constexpr int32_t cmp_choice_hdr = 0x40000002;

// ---- Levels and bonuses ----

// Unit effective druid level: the companion level over the classes with edl_div above 0.
int32_t u_edl(const unit_t& u);
// Unit effective druid level, raw: the levels of the classes with edl_div above 0.
int32_t u_edl_raw(const unit_t& u);
// Unit arcane level: the levels in the classes of "_clss_arc_lv".
int32_t u_arc_lv(const unit_t& u);
// Animal companion bonuses at effective companion level a.
cmp_bns_t anm_cmp_bns(int32_t a);
// Elemental companion bonuses at the master's arcane level a.
cmp_bns_t elm_cmp_bns(int32_t a);
// Animal companion required level: the monster's first level in the companion list, else 1.
int32_t anm_cmp_req_lv(int32_t m);
// Unit elemental companion id: the element type's companion by the count of power 1420 (the first
// one when that is outside the list); 0 when the element type has no companions.
int32_t u_elm_cmp_id(const unit_t& u);
// Unit element damage type: dt of the unit's element type.
int32_t u_elm_dt(const unit_t& u);
// Unit element resistance value (power 1423): its count times its v.
int32_t u_elem_res_val(const unit_t& u);

// ---- Set-up ----

// Unit set-up animal companion: the master's bonuses and levels given to the companion unit.
void u_setup_anm_cmp(const unit_t& master, unit_t& cmp);
// Unit set-up elemental companion: the master's arcane bonuses and levels given to the companion.
void u_setup_elm_cmp(const unit_t& master, unit_t& cmp);

// ---- Summons ----

// Summoned natural ally level: the monster's level in the summon list, 0 when not listed.
int32_t sum_nat_lv(int32_t m);
// Summoned natural ally count: 1, 1..3 or 2..5 by how far the power's level exceeds the monster's.
int32_t sum_nat_count(int32_t p, int32_t m);
// Random 1 to n: 1 for n of 1 or less, else 1..n.
int32_t rand_1_to(int32_t n);

// ---- Texts (units/make/u_companions_text.cpp) ----

// Monster size: its own size, else its race's.
int32_t mon_size(int32_t m);
// Companion text: a monster's description; flags 1 animal companion, 2 elemental companion, with
// the bonuses at level a (a below 1: the big picture instead).
Str cmp_text(int32_t m, int32_t flags, int32_t a);
// Unit animal companion text: its companion at its companion level.
Str u_anm_cmp_text(const unit_t& u);
// Animal companion text: cmp_text with flags 1.
Str anm_cmp_text(int32_t m, int32_t a);
// Unit elemental companion text: its companion at its arcane level.
Str u_elm_cmp_text(const unit_t& u);
// Elemental companion text: cmp_text with flags 2.
Str elm_cmp_text(int32_t m, int32_t a);
// Monster choice line: appends the sprite, name, hit-dice badge and size icon of a monster.
void mon_choice_line(Str& out, int32_t m);

// ---- Choices ----

// Form candidates of type 9 for class-10 level L: hit dice at most L, sizes by L.
std::vector<int32_t> form_t9_ids(int32_t L);
// Form candidates of type 6 for class-10 level L: hit dice at most L, sizes 4..6 below 20.
std::vector<int32_t> form_t6_ids(int32_t L);
// Unit choose animal companion up to a level: the popup of companions by level; true when one was
// chosen (it becomes the unit's anm_cmp).
bool u_choose_anm_cmp_upto(unit_t& u, int32_t a, int32_t xflags);
// Unit choose animal companion: up to the unit's companion level.
bool u_choose_anm_cmp(unit_t& u);
// Choose monster: one line per monster; the chosen one, or 0.
int32_t choose_mon(const std::vector<int32_t>& ids);
// Choose summoned natural ally for summon level a: the chosen monster, or 0.
int32_t choose_sum_nat(int32_t a);
// Choose form of type 9 / type 6 by the unit's class-10 level: the chosen monster, or 0.
int32_t choose_form_t9(const unit_t& u);
int32_t choose_form_t6(const unit_t& u);
