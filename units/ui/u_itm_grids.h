// Item lists (grids of item cells with drag and drop between lists and onto item bars), item
// buttons bound to one item, and the fills that bind item instances to the cells.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/bar.h"
#include "gui/btn.h"
#include "gui/lv.h"
#include "items/bag_store.h"
#include "items/itm2.h"

class lbl_t;

// Item list: a grid of item cells; each list item's data points to an instance (or none).
class itm_lv_t : public lv_t {
public:
    bool plain = false;         // no cell background
    bool name_on = true;        // the name label shows the hovered item's name
    lbl_t* name_lbl = nullptr;  // that label (none: not shown)
    int32_t deco = 0;           // decoration flag of the marks
    int32_t icon_sz = 64;       // icon size
    int32_t drag_qty = 0;       // amount of the drag in progress
    std::vector<Str> labels;    // label per cell ("" none)

    itm_lv_t();
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
    bool can_drag(int32_t index, li_t* it) override;
    void begin_drag(int32_t index, li_t* it) override;
    void drag_over() override;
    void on_drop() override;
    void item_text(Str& out, li_t* it, int32_t index) override;

    // Item at: the instance of cell i (null: none or empty cell without instance).
    itm2_t* itm_at(int32_t i) const;
    // Reload icons: every cell's icon from its instance.
    void reload_icons();
};

// Item store bar: a bar whose cells are consecutive slots of a paged store.
class itm_store_bar_t : public bar_t {
public:
    bag_store_t* store = nullptr;  // the store (not owned)
    int32_t first = 0;             // slot of the first cell
    // Slot at: the store's slot of cell i when it is a used slot, else null.
    itm2_t* slot_at(int32_t i) const;
};

// Item button: one cell bound to one instance.
class itm_btn_t : public btn_t {
public:
    itm2_t* itm = nullptr;  // bound instance (not owned)
    itm2_t icon_of;         // the instance as it was when the icon was chosen

    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void draw_imgs() override;
    // Tooltip: the item's tooltip text, or the button's own text when empty.
    void tip_info(tip_info_t& out) override;
    // Bind: the instance and its icon (none: no icon).
    void bind(itm2_t* it);
};

// Item drop: q units of src dropped onto dst (stack, move, else swap); true when anything changed.
bool itm_drop(itm2_t& src, itm2_t& dst, int32_t q);

// Item list create: a list of item cells of an icon size and grid, name label switch on.
itm_lv_t* itm_lv_create(wnd_t* parent, uint32_t style, int32_t icon, int32_t cols, int32_t rows);
// Item list fill: one cell per instance (empty ones too), with optional labels.
void itm_lv_fill(itm_lv_t* lv, std::vector<itm2_t>& items, const std::vector<Str>* labels = nullptr);
// Item list fill page: n consecutive instances.
void itm_lv_fill_page(itm_lv_t* lv, itm2_t* items, int32_t n);
// Fill padded flags: copy the vector; pad to the grid; widen for a scroll bar beyond the rows.
inline constexpr int32_t ilf_copy = 0x1;
inline constexpr int32_t ilf_pad = 0x2;
inline constexpr int32_t ilf_scroll = 0x4;
// Item list fill padded: pads items with empty entries to whole rows (and, with ilf_pad, to at least
// cols x rows), sets the grid and fills; the rows the items take.
int32_t itm_lv_fill_padded(itm_lv_t* lv, std::vector<itm2_t>& items, int32_t cols, int32_t rows, int32_t flags);
// Item list show: one item with a label, or one empty cell carrying the text.
void itm_lv_show(itm_lv_t* lv, itm2_t* item, const Str& label, const Str& text);
