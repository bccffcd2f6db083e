// Natural weapon entries (claws, bites and the like) and their parsing from the Lua pair lists.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Natural weapon entry.
struct nwpn_t {
    int32_t itm = 0;    // built-in natural weapon template id (1..26)
    int32_t idx = 0;    // position in the source list
    int32_t dice = 0;   // dice code: count x 100 + sides
    int32_t n = 0;      // attacks per round
    int32_t flags = 0;  // entry flags (nwf_*) plus the builder's origin mark

    bool operator==(const nwpn_t&) const = default;
};

// Natural weapon entry flags.
inline constexpr int32_t nwf_only = 0x1;       // the only natural weapon, one attack
inline constexpr int32_t nwf_second = 0x2;     // secondary attack
inline constexpr int32_t nwf_dice = 0x4;       // explicit dice

// Natural weapon template defaults: attack count and dice of a built-in template.
struct nwpn_tpl_t {
    int32_t n = 0;     // default attacks per round
    int32_t dice = 0;  // default dice code
};

// Natural weapon template hook: the defaults of built-in template id 1..25 (filled by the item
// templates); empty: no defaults (one attack, no dice).
// filled by items/itm_base.cpp
std::function<nwpn_tpl_t(int32_t itm)>& nwpn_tpl_hook();

// Natural weapons parse: turns a flat list of pairs (template id, packed value) into entries
// appended to out, each with the base flags.
void nwpns_parse(const std::vector<int32_t>& pairs, std::vector<nwpn_t>& out, int32_t base_flags);
