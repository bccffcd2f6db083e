// Plain lists of items (rows with icons, item lines and category headers), the item pickers, the
// goods box and the item panel set-up.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "items/itm2.h"

class lv_t;
class wnd_t;

// Fill item list flags: icons; tooltips with the item card; captions with the item line; category
// headers; the selected row kept.
inline constexpr int32_t fil_icons = 0x1;
inline constexpr int32_t fil_tips = 0x2;
inline constexpr int32_t fil_lines = 0x4;
inline constexpr int32_t fil_hdrs = 0x8;
inline constexpr int32_t fil_keep_sel = 0x20;
// Item callback: may change the value passed for a row (starting from the value given).
using fil_cb_t = std::function<void(const itm2_t& it, int32_t& value)>;

// Fill item list: the list rebuilt from the non-empty items (rows point at them).
void fill_item_list(lv_t* lv, std::vector<itm2_t>& items, int32_t icon, int32_t flags, int32_t value,
                    const fil_cb_t& cb = nullptr);
// Fill item list header: the header of a template's fine category, once per category in seen.
void fill_item_list_hdr(lv_t* lv, int32_t tmpl, std::vector<int32_t>& seen);

// Picker rows: the texts, values (item index; headers below 0) and disabled header values of a
// picker over items with line flags and group flags.
struct itm_pick_rows_t {
    std::vector<Str> texts;        // row texts
    std::vector<int32_t> values;   // item index, or a header's value
    std::vector<int32_t> headers;  // header values (not choosable)
};
// Item pick rows: the rows, grouped under category headers with group flags 0x8 or 0x10.
itm_pick_rows_t itm_pick_rows(const std::vector<itm2_t*>& items, uint32_t line_flags, int32_t group_flags);
// Item pick: a list choice over the items; the chosen index, or -1 (cancel or none).
int32_t itm_pick(const std::vector<itm2_t*>& items, uint32_t line_flags, int32_t group_flags);
// Item pick many: checked choice; the chosen items on OK, else none.
std::vector<itm2_t*> itm_pick_many(const std::vector<itm2_t*>& items, uint32_t line_flags, int32_t group_flags);

// Goods box open: the party's trade goods, discard and supplies buttons, and the load.
void goods_box_open();
// Item panel init: a window set up as an item panel (frame images and the tooltip beside it).
void itm_panel_init(wnd_t* w, wnd_t* parent, const rect_t& r, uint32_t style);
