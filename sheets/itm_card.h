// Item, monster and unit-kind texts: the item card of every item tooltip, the monster description
// and encounter group line, and the lines naming a unit's level and kind.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"

class itm2_t;
class unit_t;

// Item card flags.
inline constexpr uint32_t icf_desc = 0x1;   // the description (by the "show_itm_desc" setting or Alt)
inline constexpr uint32_t icf_value = 0x2;  // the value and weight line
inline constexpr uint32_t icf_icon = 0x4;   // the 24-pixel icon before the title
inline constexpr uint32_t icf_title = 0x8;  // the title only

// Maximum Dexterity bonus that no armour limit sets: shown as the "infinity_c" label.
inline constexpr int32_t itm_card_no_dex_cap = 1000000000;

// Item card hooks: services of folders above sheets/ (crafting's recipes, the acting follower);
// an empty hook gives the answer beside it.
struct itm_card_hooks_t {
    // Recipes text: the recipes that use a crafting material (empty: none).
    // filled by business/business_bind.cpp
    std::function<void(int32_t id, Str& out)> recipes;
    // Follower face: the face of the follower acting in the current skill check, empty when no
    // follower acts (empty: the acting unit's face).
    // filled by story/npcs_bind.cpp
    std::function<Str(int32_t size)> npc_face;
};
// Item card hooks: the one set.
itm_card_hooks_t& itm_card_hooks();

// Item make card: the item card of the card flags (empty for a template id that is not valid).
Str itm_mk_card(const itm2_t& it, uint32_t flags);
// Item dexterity cap effect: the item's effects cap the Dexterity bonus at 8.
bool itm_dex_cap_effect(const itm2_t& it);
// Number description word: the name of "num_desc_one" (1), "_few" (below 5), "_some" (below 10),
// "_pack" otherwise.
Str num_desc_word(int32_t count);
// Monster description tooltip: heading and body of a monster of "_mon_ids" (else empty).
Str mon_desc_tip(int32_t id);
// Make monster group line: one monster group of an encounter (empty for ids outside "_mon_ids").
Str mk_mon_grp_line(int32_t id, int32_t lv, int32_t count, uint32_t flags, uint32_t flags2);
// Make unit kind line: alignment, race or creature type, sizes, classes or description icon.
Str mk_u_kind_line(const unit_t& u, uint32_t flags);
// Make unit level and kind line: the bold level mark, "(target)" when below it, the kind line.
Str mk_u_lv_kind_line(const unit_t& u, uint32_t flags, int32_t target_lv);
// Make race link: the race's name linked to its record.
Str mk_race_link(int32_t race);
// Make weight and load: carried over capacity, red when over it, with the weight icon.
Str mk_wt_load(int32_t carried, int32_t capacity);
// Make load type weight: the same in the colour of a load type record (1..4).
Str mk_load_type_wt(int32_t load_type, int32_t carried, int32_t capacity);
// Unit level and kind text: plain text of level and race with build or classes, or unit type.
Str u_lv_kind_text(const unit_t& u);
// Make actor face: the face of the follower acting in the current skill check, else the party's
// best unit's face (the default unit's when the party is empty).
Str mk_actor_face(int32_t size);
// Item card bind: fills the card, monster and kind-line hooks of the lower folders.
void itm_card_bind();
