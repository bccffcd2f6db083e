// The drawing of item cells (background and the six marks), item tooltips and lines, handing
// items to the party with a notice, and the services of later screens the item lists ask for.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "items/itm2.h"

class unit_t;

// Item interface hooks: services of later screens; an empty hook gives the answer beside it.
struct itm_ui_hooks_t {
    // Market price: an item's price at the current market (empty: its base price, so 0 %).
    // filled by world/world_bind.cpp
    std::function<double(const itm2_t& it)> market_price;
    // Goods tip: the tooltip of trade goods (empty: the item's tooltip text).
    // filled by world/world_bind.cpp
    std::function<Str(const itm2_t& it)> goods_tip;
    // Item tip: an item's tooltip text (empty: its name and description).
    // filled by sheets/itm_card.cpp
    std::function<Str(const itm2_t& it)> itm_tip;
    // Item line: the mark-up line of an item in the lists and pickers (empty: the item line).
    // seam: its empty default is what the game runs, read through itm_list_line; tests set it
    std::function<Str(const itm2_t& it, uint32_t flags)> itm_line;
    // Selected unit: the unit chosen in the character screens (empty: none).
    // filled by sheets/itm_card.cpp
    std::function<const unit_t*()> sel_unit;
};
// Item interface hooks: the one set.
itm_ui_hooks_t& itm_ui_hooks();

// Item mark kinds, in drawing order.
enum class imark_t : int32_t { enh = 1, mat, count, goods, uses, chest };
// Item mark: one mark over an item cell.
struct itm_mark_t {
    imark_t kind = imark_t::enh;  // which mark
    Str text;                     // mark-up text (enhancement, count, goods)
    Str img;                      // picture name (material, chest)
    double frac = 0;              // uses left / maximum (uses)
};
// Item marks: the marks of an item with an optional label, in drawing order.
std::vector<itm_mark_t> itm_marks(const itm2_t& it, const Str* label);
// Goods change percent: the market price against the base price; false when there is no base.
bool goods_pct(const itm2_t& it, int32_t& pct);
// Draw item cell background: the rarity-tinted ground or the plain one.
void draw_itm_cell_bg(const itm2_t* it, const rect_t& r);
// Draw item marks: the marks over the icon of a cell.
void draw_itm_marks(const itm2_t& it, const Str* label, const rect_t& r, int32_t flag);

// Item tooltip text: through the hooks (goods first).
Str itm_tip_text(const itm2_t& it);
// Item list line: the line of an item in the lists and pickers (none for an empty slot).
Str itm_list_line(const itm2_t& it, uint32_t flags);
// Unit cannot use item: a class restriction shuts the unit out, it lacks the proficiency, or its
// class bans the metal armour or shield.
bool itm_unit_cannot_use(const unit_t& u, const itm2_t& it);
// Unit may not use: a unit is selected in the character screens and cannot use the item.
bool itm_sel_unit_cannot_use(const itm2_t& it);

// Quantity track box: a number lo..hi starting at start; the value, or 0 when cancelled.
int32_t qty_trk_box(int32_t lo, int32_t hi, int32_t start);
// Drag amount: the quantity a drag or a bag click takes by the modifier keys.
int32_t itm_drag_qty(const itm2_t& it);
// Take item quiet: amount (-1 all) of the item to the party, without a notice; the units given.
int32_t take_itm_quiet(itm2_t& it, int32_t amount);
// Take item: amount (-1 all) of the item to the party with the notice; the units given.
int32_t take_itm(itm2_t& it, int32_t amount);
// Take item all: take_itm of the whole stack.
inline int32_t take_itm_all(itm2_t& it) { return take_itm(it, -1); }
// Notify got items: one notice line per shown item (hidden templates left out), also logged;
// the lines.
std::vector<Str> notify_got_itms(const std::vector<itm2_t>& items);
