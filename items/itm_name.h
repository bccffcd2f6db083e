// Item names, the item card's description blocks and item icon paths: the shared settings and the
// free functions beside the itm2_t members that build them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class itm2_t;
class unit_t;

// Item tag flags of itm2_t::mk_tag; the low 16 bits hold the icon size in pixels (0: 16).
inline constexpr uint32_t itm_tag_enh = 0x10000;   // the "+N" label
inline constexpr uint32_t itm_tag_ico = 0x20000;   // the icon
inline constexpr uint32_t itm_tag_name = 0x40000;  // the display name
inline constexpr uint32_t itm_tag_link = 0x80000;  // a link to the item card
inline constexpr uint32_t itm_tag_size = 0xFFFF;   // icon size mask

// Item name fit: shorten names to a pixel width in a font; width 0 clears it.
void itm_name_fit(int32_t width, int32_t font);
// Rarity tag: the coloured rarity name of the item's level (empty for rarity 1 or less).
Str rarity_tag(const itm2_t& it);
// Power item suffix: "_" and the power's key, then "_%d" of the damage type for 494 and 495.
Str pwr_itm_suffix(int32_t pwr, int32_t dmg_tp);
// Item icon path: the icon of a template (a negative id: a potion of power -id) at a size, with a
// unique item and a suffix; "ERR" for an id that names no template.
Str item_icon_path(int32_t id, int32_t size, int32_t uniq, const Str& suffix);
// Item rarity colour: the colour of the item's rarity level.
uint32_t itm_rarity_clr(const itm2_t& it);
// Item-effect skills: the skill ids that "_ie_skls" lists for an ability index (read once).
const std::vector<int32_t>& itm_ie_skls(int32_t abi);
// Item-effect skills reset: "_ie_skls" is read again on the next use.
void itm_ie_skls_reset();
// Item name caches reset: drops the rarity tags and "_ie_skls" so they are read again (tests).
void itm_name_reset();

// Item name hooks: what the weapon block asks about the unit a card is shown for; while empty,
// no restriction line is shown.
struct itm_name_hooks_t {
    // Not proficient: the unit is not proficient with the item.
    // filled by units/units_bind.cpp
    std::function<bool(const unit_t& u, const itm2_t& it)> not_prof;
    // Has class: the unit has levels in a class.
    // filled by units/units_bind.cpp
    std::function<bool(const unit_t& u, int32_t cls)> has_cls;
};
// Item name hooks.
itm_name_hooks_t& itm_name_hooks();
