// Shop stock: the random stock of the town shops, the arena shop's tabs, and the item placeholders
// (9210..9246) that the player turns into a chosen item.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "items/itm2.h"

// Unlimited stock count: never sold out.
inline constexpr int32_t stock_unlimited = 1000000000;
// Item effect slot still to be rolled.
inline constexpr int32_t stock_ie_to_roll = 127;
// stock_sample flag: extras on every item (the sign bit).
inline constexpr uint32_t stock_f_extras = 0x80000000u;
// Placeholder ids: the first and last, and the one of rarity 0 (9240 + r).
inline constexpr int32_t itm_ph_first = 9210;
inline constexpr int32_t itm_ph_last = 9246;
inline constexpr int32_t itm_ph_rare0 = 9240;
// Item picker flags of a placeholder choice: line and group flags by selector.
inline constexpr int32_t ph_line_f_cm = 512, ph_grp_f_cm = 20;  // selector 121: coarse categories
inline constexpr int32_t ph_line_f = 256, ph_grp_f = 12;        // otherwise: fine categories

// Shop extra enhancement: added to the party tier for the arena's enhanced stock.
extern int32_t shop_ex_enh;

// Stock hooks: services of higher subsystems; an empty hook is neutral.
struct stock_hooks_t {
    // Party level: the player party's level (1 while empty).
    // filled by units/units_bind.cpp
    std::function<int32_t()> pty_lv;
    // Arena upgrade owned: whether the party owns an upgrade (none while empty).
    // filled by battle_ui/arn_tbl_bind.cpp
    std::function<bool(int32_t upg)> arn_upd_owned;
    // Item picker: the player chooses one item of the list; false when cancelled (empty: cancels).
    // filled by units/units_bind.cpp
    std::function<bool(const std::vector<itm2_t>& list, int32_t line_f, int32_t grp_f, itm2_t& chosen)> itm_pick;
};
// Stock hooks.
stock_hooks_t& stock_hooks();

// Party tier: the party's level (at least 1) / 5 + 1.
int32_t pty_tier();
// Arena upgrade owned through the hook.
bool arn_upd_owned(int32_t upg);

// Stock sample: k ids of a shuffled copy of a list (k from the kinds base a), each with a count
// from the count base b, enhancement c / 5 + 1 when c > 0, and extras under stock_f_extras.
void stock_sample(std::vector<itm2_t>& v, const std::vector<int32_t>& list, int32_t a, int32_t b, int32_t c, uint32_t flags);
// Stock sample of a named item list.
void stock_sample(std::vector<itm2_t>& v, std::string_view list, int32_t a, int32_t b, int32_t c, uint32_t flags);
// Stock enchanted: enchanted items of the party level's tier and a rarity range.
void stock_ench(std::vector<itm2_t>& v, int32_t a, int32_t b, int32_t pty_lv, int32_t lo, int32_t hi);
// Gear of a rarity: every piece of a gear list and the matching wondrous items.
void gear_of_rarity_list(std::vector<itm2_t>& v, int32_t rare, int32_t tier, int32_t sel, int32_t flags, int32_t cnt);

// Town shops (site level below 1 is taken as 1).
void stock_general(std::vector<itm2_t>& v, int32_t site_lv);
void stock_smith(std::vector<itm2_t>& v, int32_t pty_lv, int32_t site_lv);
void stock_alchemist(std::vector<itm2_t>& v, int32_t pty_lv, int32_t site_lv);

// Arena shop tabs.
// Arena enchanted stock: 3 to 5 enchanted items of level lv's tier (exactly n when n is above 0),
// then the potions and the kit.
void stock_arena_ench(std::vector<itm2_t>& v, int32_t lv, int32_t n = 0);
void stock_gear_plain(std::vector<itm2_t>& v);
void stock_gear_mw(std::vector<itm2_t>& v, int32_t cnt, int32_t flags);
void stock_gear_enh(std::vector<itm2_t>& v, int32_t slots);
void stock_wond_upg(std::vector<itm2_t>& v);
void stock_potions(std::vector<itm2_t>& v);
void stock_ammo(std::vector<itm2_t>& v, bool upgrades);
void stock_mat_gear(std::vector<itm2_t>& v, int32_t mat, bool upgrades);

// Placeholder choice: whether a template id asks the player to choose, with the rarity offered and
// the list selector (121 or 120) at a level.
bool ph_choice(int32_t id, int32_t lv, int32_t& rare, int32_t& sel);
// Resolve placeholder: 0 not a placeholder, 1 resolved, -1 the choice was cancelled.
int32_t resolve_placeholder(itm2_t& it, int32_t lv, int32_t pct);
// Resolve placeholders: the sum of the results, or -1 at the first cancelled choice.
int32_t resolve_placeholders(std::vector<itm2_t>& v, int32_t lv, int32_t pct);
