// Class levels of a unit: the class/level view, adding a level, spellcasting advancement, caster
// level, favoured class and multi-class penalty, the class texts of the sheets and a few
// class-feature values.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class unit_t;

// Class and level: one pair of the class/level view.
struct cls_lv_t {
    int32_t cls = 0;  // class id
    int32_t lv = 0;   // levels in it
    friend bool operator==(const cls_lv_t&, const cls_lv_t&) = default;
};


// ---- The class/level view ----

// Unit class levels: (cls, lv) for a single-class unit, else the pairs of clss in order (a lone
// last id is no pair).
std::vector<cls_lv_t> u_cls_lvs(const unit_t& u);
// Unit is single-class: clss is empty.
bool u_is_single_cls(const unit_t& u);
// Class level: the unit's level in class c (the first pair of c); 0 without it.
int32_t class_level(const unit_t& u, int32_t c);
// Unit has a class in a list.
bool u_has_cls_in(const unit_t& u, const std::vector<int32_t>& list);
// Unit main class: cls, or the first class in "_clss_pc", else the first class.
int32_t u_main_cls(const unit_t& u);
// Unit top player class: cls, or the highest "_clss_pc" class, else the highest class above level 0.
int32_t u_top_pc_cls(const unit_t& u);
// Unit top player class, any: the highest "_clss_pc" class of the view; 0 when none.
int32_t u_top_pc_cls_any(const unit_t& u);
// Unit levels in: the sum of the levels of the unit's classes in a list.
int32_t u_lvs_in(const unit_t& u, const std::vector<int32_t>& list);
// Unit add class level: records a level in class c (lv already raised); the new level in c.
int32_t u_add_cls_lv(unit_t& u, int32_t c);

// ---- Advancement and caster level ----

// Unit advanced classes: the classes whose spellcasting class c advances (adv_cores pairs).
std::vector<int32_t> u_adv_clss(const unit_t& u, int32_t c);
// Unit class level, advanced: the level in c plus the levels of the classes advancing it.
int32_t u_cls_lv_adv(const unit_t& u, int32_t c);
// Class caster-level share: the levels of class c at level L that count towards caster level.
int32_t cls_cl_share(int32_t c, int32_t L);
// Unit has a known-spells class.
bool u_has_known_spl_cls(const unit_t& u);
// Unit has a preparing caster class that shares at least one caster level.
bool u_has_prep_caster(const unit_t& u);
// Unit can cast ring r of a kind: 1 arcane, 2 divine, 3 any caster, 0 plain classes.
bool u_can_cast_ring(const unit_t& u, int32_t r, int32_t kind);
// Class first ring is: the first ring level of c is L.
bool cls_first_ring_is(int32_t c, int32_t L);

// ---- Favoured class and penalty ----

// Unit favoured class: the race's; for -9 the highest class that is not advanced, 0 when none.
int32_t u_fav_cls(const unit_t& u);
// Unit multi-class experience penalty, in percent (20 per class lagging behind).
int32_t u_xcls_xp_pnt(const unit_t& u);

// ---- Class-feature values ----

// Unit sneak-attack dice: counts of powers 360 and 334.
int32_t u_snk_atk_dice(const unit_t& u);
// Unit keen precision count: the count of power 1304.
int32_t u_keen_precision_n(const unit_t& u);
// Unit tier value: v of the first known of powers 1534, 96, 344, else of 343.
int32_t u_tier_val(const unit_t& u);
// Unit class-6 percentage: scales value by the class-6 level against a; false when it does not apply.
bool u_cls6_pct(const unit_t& u, int32_t a, int32_t& value);
// Bit set: b is 0..31 and set in the mask.
bool bit_set(uint32_t mask, int32_t b);
// Unit class cache reset: forgets the power values kept by u_tier_val (power table reloads, tests).
void u_cls_cache_reset();

// ---- Texts ----

// Ability short name: the "a" text of the ability, else its name.
Str abi_short_name(int32_t i);
// Unit class short text: appends the class name, or "level class/" per pair without the last "/".
void u_cls_short_text(const unit_t& u, Str& out);
// Unit class icon text: the class link, or for a multi-class unit the class-list icon coloured by
// the penalty, followed (without the short flag) by one class-and-level link per pair.
Str u_cls_icon_text(const unit_t& u, bool short_form);
// Unit class list text: one class line per pair with its favoured or advancement mark; with the
// penalty flag, the penalty line under a rule.
Str u_cls_list_text(const unit_t& u, bool pnt);
// Class names text: the names of the listed classes in "_clss_pc_all", joined by "/".
Str clss_names_text(const std::vector<int32_t>& ids);
// Unit sneak-dice text: "+nd6" and the name of power 334.
Str u_snk_dice_text(int32_t n);
// Unit keen precision text: "+nd6" and the name of power 1304.
Str u_keen_precision_text(int32_t n);
// Unit of a class link: the live unit that a "&clss:%p" link id names, else null.
const unit_t* u_of_clss_link(const Str& id);
