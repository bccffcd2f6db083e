// Damage terms and damage lists: their three text grammars, list operations and texts; the table
// of damage types; weapon dice by creature size.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/dice.h"
#include "base/text_rec.h"

// Damage term: dice with a bonus and level scaling, or a special amount; flags, types, creature filter.
struct dmg_term_t {
    int32_t count = 0;       // dice; 0 bonus only; dmg_cnt_* for the special amounts
    int32_t sides = 0;       // sides; the percentage for -7 and -8; the multiplier for -9
    int32_t bonus = 0;       // flat amount added
    int32_t cnt_div = 0;     // count divisor: levels per multiple of the count
    int32_t bns_div = 0;     // bonus divisor: levels per multiple of the bonus
    int32_t cnt_cap = 0;     // count cap: largest multiple of the count (0 none)
    int32_t bns_cap = 0;     // bonus cap: largest multiple of the bonus (0 none)
    uint32_t flags = 0;      // dmg_flag_* bits
    uint32_t types = 0;      // bit i = damage type i
    uint32_t cre_flags = 0;  // creature flags the term is restricted to (0 any)

    bool operator==(const dmg_term_t&) const = default;
};

// Damage vector: a damage list.
using dmg_vec_t = std::vector<dmg_term_t>;

// Special counts of a damage term.
inline constexpr int32_t dmg_cnt_self_sel = -6;  // self-selected amount
inline constexpr int32_t dmg_cnt_pct_chp = -7;   // percent of current hit points
inline constexpr int32_t dmg_cnt_pct_mhp = -8;   // percent of maximum hit points
inline constexpr int32_t dmg_cnt_wpn = -9;       // weapon damage times a multiplier
// Damage flag: the term is marked as a miss ("~").
inline constexpr uint32_t dmg_flag_miss = 0x1;
// Damage flag: the term's amount is reported apart.
inline constexpr uint32_t dmg_flag_apart = 0x200000;
// Damage type bits: untyped damage (type 14) and weapon damage (type 21).
inline constexpr uint32_t dmg_type_void_bit = 0x4000;
inline constexpr uint32_t dmg_type_wpn_bit = 0x200000;
// Damage type count: ids 0..30.
inline constexpr int32_t dmg_type_count = 31;

// Damage type record: texts, colour, letter and the powers that change resistances to it.
class dmg_type_t : public text2_t {
public:
    uint32_t clr = 0;         // colour (ARGB) of its texts
    char16_t ch = 0;          // letter in damage texts (0 none)
    int32_t pwr_dr_pass = 0;  // power: damage of this type passes physical damage reduction
    int32_t pwr_res100 = 0;   // power: resistance at least 100
    int32_t pwr_res200 = 0;   // power: resistance at least 200
    int32_t pwr_res50 = 0;    // power: resistance at least 50
    int32_t pwr_vuln = 0;     // power: vulnerability (-100 when resistance is 0)
};

// Damage type by id: records 0..30, record 0 for anything else. Texts from "dmg_types" on first use.
const dmg_type_t& dmg_type_by_id(int32_t id);
// Damage type or "rd": by id, but for 0 a record named by "s_rd" in 0xff6699ee.
const dmg_type_t& dmg_type_or_rd(int32_t id);
// Damage letter type: the type 1..14 of a letter, 0 when none.
int32_t dmg_letter_type(char16_t ch);
// Damage types names: the names of the term's types, lowest first, joined by "/".
Str dmg_types_names(const dmg_term_t& term);

// Damage list parse: appends one term per ";" item of an action damage text.
void dmg_list_parse(const char16_t* text, dmg_vec_t& list);
// Damage list parse, item grammar: no "~", no creature part, no scaling parts (UTF-8 text).
void dmg_list_parse_itm(const char* text, dmg_vec_t& list);
// Damage term parse, natural weapon: dice followed by type letters; the other fields 0.
void dmg_term_parse_nat(const char16_t* text, dmg_term_t& term);

// Damage vector add: appends plain dice; nothing below one die or side; types 0 takes the first term's.
void dmg_vec_add(dmg_vec_t& list, int32_t count, int32_t sides, uint32_t flags, uint32_t types);
// Damage vector add term: appends the term and its explanation line with the power's name.
void dmg_vec_add_term(int32_t pwr_id, dmg_vec_t& list, const dmg_term_t& term, Str& expl);
// Damage vector add level dice: appends level-grown dice of a code to a non-empty list, explained.
void dmg_vec_add_lv_dice(int32_t pwr_id, dmg_vec_t& list, int32_t dice_code, int32_t level, Str& expl);
// Dice by level, halves: the dice of a code with its count times (level + 1) / 2 (1 below level 2).
dice_t dice_by_lv2(int32_t dice_code, int32_t level);
// Damage vector multiply: out = list with the first term's dice (and positive bonus) times n.
void dmg_vec_mul(const dmg_vec_t& list, dmg_vec_t& out, int32_t n);
// Damage vector has type: some term has type bit t.
bool dmg_vec_has_type(const dmg_vec_t& list, int32_t t);
// Damage vector maximum and minimum: the largest and smallest sum of the dice terms (saturated).
int32_t dmg_vec_max(const dmg_vec_t& list);
int32_t dmg_vec_min(const dmg_vec_t& list);
// Weapon dice by size: the dice of a medium weapon at size index 0..9.
dice_plus_t wpn_dice_by_size(const dice_plus_t& dice, int32_t size);
// Dice resize: count and sides replaced by the weapon dice at the size (bonus kept); size 5 keeps all.
void dice_resize(dice_plus_t& dice, int32_t size);

// Damage entry text: mark-up of one term; flag 1 leaves out the type, creature and miss parts.
Str dmg_entry_text(const dmg_term_t& term, uint32_t flags);
// Damage list text: the entry texts one per line.
Str dmg_list_text(const dmg_vec_t& list);
// Damage amount text: short amount from the first term; max_hp is the target unit's, when there is one.
Str dmg_amount_text(const dmg_vec_t& list, std::optional<int32_t> max_hp = std::nullopt);
// Damage range text: "min-max", or one number when they agree; empty for an empty list.
Str dmg_range_text(const dmg_vec_t& list);
// Damage dice text: the first term's dice, "+" the later terms' dice summed into one.
Str dmg_dice_text(const dmg_vec_t& list);
// Creature flags text: the names of the flags joined by the comma mark.
Str cre_flags_text(uint32_t flags);

// Power name function: the name of a power by id, for the explanation lines.
using pwr_name_fn = Str (*)(int32_t pwr_id);
// Installs the power name function (filled when the power table is loaded; null gives empty names).
void dmg_pwr_name_hook_set(pwr_name_fn fn);
// Damage types reset: drops the table so that the next look-up builds it again (tests).
void dmg_types_reset();
