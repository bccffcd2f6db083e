// Item lines and item icons: the one-line mark of an item with its owner's face, link, icon,
// name, count, lock and prices; its list forms; the icon tags of bag, reward and slot places; the
// small pieces of the item card; and the card of an enchantment shown on an example item.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class itm2_t;
struct itm_wpn_t;
class unit_t;

// Item line flags (the size bits of the icon sizes besides them; 16 pixels by default).
inline constexpr uint32_t il_indent = 0x1;          // an empty face place instead of the owner's face
inline constexpr uint32_t il_no_icon = 0x20000;     // no icon
inline constexpr uint32_t il_no_name = 0x40000;     // no name
inline constexpr uint32_t il_no_link = 0x80000;     // no item link
inline constexpr uint32_t il_buy = 0x100000;        // buy price on the right; the link as a tooltip
inline constexpr uint32_t il_value = 0x200000;      // value on the right
inline constexpr uint32_t il_sell = 0x400000;       // sell price on the right
inline constexpr uint32_t il_weight = 0x800000;     // the weight beside the buy price
inline constexpr uint32_t il_lock = 0x1000000;      // lock icon after the name
inline constexpr uint32_t il_cnt = 0x8000000;       // always the count
inline constexpr uint32_t il_cnt_many = 0x10000000; // the count when above 1

// Item line hooks: prices and the card of later subsystems; an empty hook gives the answer beside it.
struct itm_line_hooks_t {
    // Buy price: the item's price changed by the arena's upgrades (empty: its value).
    // filled by battle_ui/arn_tbl_bind.cpp
    std::function<double(const itm2_t& it)> buy_price;
    // Sell price: the item's sell value changed by the arena's upgrades (empty: its sell value).
    // filled by battle_ui/arn_tbl_bind.cpp
    std::function<double(const itm2_t& it)> sell_price;
    // Item card of the card flags (empty: the name as a heading and the description).
    // filled by sheets/itm_card.cpp
    std::function<Str(const itm2_t& it, uint32_t flags)> item_card;
};
// Item line hooks: the one set.
itm_line_hooks_t& itm_line_hooks();

// Make item line: one item line; owner, when given, shows its face first.
Str mk_itm_line(const itm2_t& it, uint32_t flags, const unit_t* owner = nullptr);
// Item entry flags of mk_itm_line_a besides the count, lock and price flags above.
inline constexpr uint32_t ila_ico16 = 0x80;      // the 16-pixel icon
inline constexpr uint32_t ila_ico24 = 0x100;     // the 24-pixel icon (without ila_ico16)
inline constexpr uint32_t ila_link = 0x2000000;  // the name linked to the item card
// Make item line, entry form: "ERR" for a template id that is not valid; the unit's face first
// when given; only the parts whose flags are set.
Str mk_itm_line_a(const itm2_t& it, uint32_t flags, const unit_t* u = nullptr);
// Make item lines: the lines of items joined by line feeds, without owner.
Str mk_itm_lines(const std::vector<itm2_t>& v, uint32_t flags);
// Make item lines of pointers (null entries skipped).
Str mk_itm_lines_p(const std::vector<const itm2_t*>& v, uint32_t flags);
// Make item text lines: as mk_itm_lines with each item's own owner.
Str mk_itm_txt_lines(const std::vector<itm2_t>& v, uint32_t flags);
// Make item text lines of pointers (null entries skipped).
Str mk_itm_txt_lines_p(const std::vector<const itm2_t*>& v, uint32_t flags);
// Item text line: one item line with the item's own owner.
Str itm_txt_line(const itm2_t& it, uint32_t flags);
// Make item template line: icon and name of a template.
Str mk_itm_tpl_line(int32_t id, uint32_t flags);
// Make item template lines: joined by line feeds.
Str mk_itm_tpl_lines(const std::vector<int32_t>& ids, uint32_t flags);
// Make item icon: the icon tag of a bag or reward place with its badge and centred count.
Str mk_itm_icon(const itm2_t& it, int32_t size, const Str& extra, int32_t count, int32_t font, uint32_t colour);
// Make item icon row: the items' icons side by side from x 0.
Str mk_itm_icon_row(const std::vector<itm2_t>& v, int32_t size);
// Make item slot icon: a 32-pixel slot icon of an item with a count.
Str mk_itm_slot_icon(const itm2_t& it, int32_t count, uint32_t colour);
// Make item template slot icon: the same for a template.
Str mk_itm_tpl_slot_icon(int32_t id, int32_t count, uint32_t colour);
// Card flags of an item's tooltip: the description and the value line.
inline constexpr uint32_t itm_card_tip = 0x3;
// Make item card: the item's card of the card flags through the hook, else its name as a heading
// over its description.
Str mk_itm_card(const itm2_t& it, uint32_t flags);
// Make enchantment card: the card of the kept example item set to template id, count 1, no
// enhancement and the enchantment (0: none) in its first slot.
Str mk_ench_card(int32_t id, uint32_t flags, int32_t ench = 0);
// Example item: the one kept for enchantment cards (made on first use).
const itm2_t& ench_example_itm();
// Make enhancement text: the coloured "+N" (empty for 0).
Str mk_enh_txt(const itm2_t& it);
// Make item attack bonus: the shown enhancement as the attack label, right-aligned.
Str mk_itm_atk_bns(const itm2_t& it);
// Make item damage bonus: enhancement plus the material's damage bonus, labelled when asked.
Str mk_itm_dmg_bns(const itm2_t& it, bool labelled);
// Make item owners: the party's items in the slots the item fits.
Str mk_itm_owners(const itm2_t& it);
// Penalty colour char: r above 0, g below, w at 0.
char16_t pen_colour_char(int32_t v);
// Weapon is ranged: its weapon flags have 0x2, 0x100 or 0x200.
bool wpn_is_ranged(const itm_wpn_t& w);
