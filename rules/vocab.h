// Small rule vocabularies: carried loads, weapon groups, attack kinds, and the texts of ranges and
// area shapes of actions; the turn action budget; the ability texts.
#pragma once

#include <cstdint>

#include "base/text_rec.h"

// Burden: the penalties of a load (armour carries the same figures).
struct brdn_t {
    int32_t max_dex = 0;  // maximum dexterity modifier that still counts (1000000000 none)
    int32_t chk_pen = 0;  // check penalty, 0 or negative
    int32_t spd = 0;      // speed change (-1000000000 cannot move)
    int32_t extra = 0;    // fourth figure, added to the unit's
};

// No limit of a burden figure.
inline constexpr int32_t brdn_no_limit = 1000000000;

// Load type: an encumbrance level with its penalties and colour.
class load_type_t : public text2_t, public brdn_t {
public:
    uint32_t clr = 0;  // colour (ARGB) of its texts
};

// Load type by id: records 0..4, record 0 for anything else. Texts from "load_types" on first use.
const load_type_t& load_type_by_id(int32_t i);
// Weapon group by id: records 0..13, record 0 for anything else. Texts from "wpn_grps".
const text2_t& wpn_grp_by_id(int32_t i);
// Attack kinds: the values of an action's "atk" (the data keeps the numbers). 1 to 4 and 6 roll to hit;
// a unit's value of 5, 7 and 11 is on base 10 (5 the caster level), of 8 to 10 a skill total.
namespace atk_kind {
enum value_t : int32_t {
    none = 0,           // no attack roll
    melee = 1,          // melee attack
    ranged = 2,         // ranged attack
    melee_touch = 3,    // melee touch
    ranged_touch = 4,   // ranged touch
    spell = 5,          // spell: the caster level
    manoeuvre = 6,      // combat manoeuvre
    turning = 7,        // turning undead
    intimidation = 8,   // intimidation
    feint = 9,          // feint
    heal = 10,          // healing
    special = 11,       // an attack with rules of its own
};
}  // namespace atk_kind
// Attack kind info: records 0..11; a shared empty record for anything else. Texts from "atks".
const text2_t& atk_kind_info(int32_t i);
// Range text: the text of an action's range value.
Str rng_text(int32_t rng);
// Area text: the text of an action's area shape (0 single target, negative special shapes, a square).
Str area_text(int32_t area);
// Action budget spend: whether an action of the kind may be taken; on success the budget moves on.
bool act_budget_spend(int32_t& budget, int32_t kind);
// Ability text: the text record of ability 0..5 ("abi_str" .. "abi_cha"); the none record otherwise.
const text2_t& abi_txt(int32_t index);
// Vocabularies reset: drops the load, weapon group and attack kind tables (tests).
void vocab_tables_reset();
