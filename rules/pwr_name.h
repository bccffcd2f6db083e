// Power names: the one name mark of feats, spells, abilities and actions with class icons, tier
// mark, link and suffix, and the spell-level icons by class.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"

class Pwr;

// Power name flags: full name, link, class icons, suffix.
inline constexpr uint32_t pn_full = 0x1;
inline constexpr uint32_t pn_link = 0x1000000;
inline constexpr uint32_t pn_cls_icos = 0x8000000;
inline constexpr uint32_t pn_suffix = 0x20000000;

// Power name hooks: the power texts' pieces; an empty hook gives the answer beside it.
struct pwr_name_hooks_t {
    // Tier mark: the power's tier mark for the name flags (empty: none, and no blank after it).
    // filled by sheets/pwr_text.cpp
    std::function<Str(const Pwr& p, uint32_t flags)> tier_mark;
    // Link open: the opening tag of the power's link (empty: "<t=#pwr_%d>" with its id).
    // filled by sheets/pwr_text.cpp
    std::function<Str(const Pwr& p)> link_open;
    // Suffix: the power's suffix (empty: nothing).
    // norule: the power names read it; no rule says what the suffix is
    std::function<Str(const Pwr& p)> suffix;
};
// Power name hooks: the one set.
pwr_name_hooks_t& pwr_name_hooks();

// Make power name of a record: icons, link, tier mark, name and suffix by the flags.
Str mk_pwr_name_p(const Pwr& p, uint32_t flags);
// Make power name of an id.
Str mk_pwr_name(int32_t id, uint32_t flags);
// Make power title: the name as a second-level heading in yellow.
Str mk_pwr_title(const Pwr& p, uint32_t flags);
// Make power class icons: one column per spell-icon class, an icon or a 16-pixel gap.
Str& mk_pwr_cls_icos(Str& out, const Pwr& p);
// Make action class icons: a level icon whenever the level changes, then each class's icon.
Str& mk_act_cls_icos(Str& out, const Pwr& a);
// Make target kinds: the creature kinds of a target mask (empty for 0).
Str mk_tgt_kinds(uint32_t mask);
// Make parenthesised integer: "(%d)".
Str mk_paren_int(int32_t n);
