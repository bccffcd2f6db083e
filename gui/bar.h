// Bars: list views that size themselves to their items and show icons without captions.
#pragma once

#include <memory>

#include "gui/lv.h"

// List style of a horizontal bar (a row, no captions) and of a vertical bar (a column).
inline constexpr uint32_t bar_ls_h = 0x10000010;
inline constexpr uint32_t bar_ls_v = 0x10004020;

// Bar: a list view sized by its items (automatic width and height).
class bar_t : public lv_t {
public:
    bar_t() { class_style |= ws_auto_w | ws_auto_h; }
};

// Bar new: a constructed bar.
std::unique_ptr<bar_t> bar_new();
// UI new list-view bar: 48-pixel items with insets 8 and gaps 2 on the sub-panel background,
// 48 high (horizontal) or wide (vertical); the owner becomes the buddy.
bar_t* ui_new_lv_bar(wnd_t* parent, uint32_t style, wnd_t* owner, bool horizontal);
// UI new horizontal list-view bar.
bar_t* ui_new_hlv_bar(wnd_t* parent, uint32_t style, wnd_t* owner);

// Set bar item size: frame pictures for that size; a vertical bar becomes that wide, a horizontal
// one that high; items size x size with no insets and no gaps.
void set_bar_item_size(bar_t* bar, int32_t size);
// UI new selection bar: items of the given size, marked and hot frames, the owner as buddy;
// tooltip mode 0 for a row, 2 for a column.
bar_t* ui_new_sel_bar(bool horizontal, int32_t item_size, wnd_t* parent, uint32_t style, wnd_t* owner);
// UI new selection bar with 20-pixel items (horizontal).
bar_t* ui_new_sel_bar20(wnd_t* parent, uint32_t style, wnd_t* owner);
// UI new selection bar with 40-pixel items (horizontal).
bar_t* ui_new_sel_bar40(wnd_t* parent, uint32_t style, wnd_t* owner);
// UI new selection bar with 48-pixel items (horizontal).
bar_t* ui_new_sel_bar48(wnd_t* parent, uint32_t style, wnd_t* owner);
// UI new vertical selection bar with 40-pixel items.
bar_t* ui_new_vsel_bar40(wnd_t* parent, uint32_t style, wnd_t* owner);
// UI new vertical selection bar with 96-pixel items.
bar_t* ui_new_vsel_bar96(wnd_t* parent, uint32_t style, wnd_t* owner);
// UI new button bar: a row of count items of item_w x item_h, icons centred by integer halves.
bar_t* ui_new_btn_bar(wnd_t* parent, uint32_t style, int32_t icon, int32_t item_w, int32_t item_h, int32_t count);
// UI new vertical button bar: the column form, tooltip mode 3.
bar_t* ui_new_vbtn_bar(wnd_t* parent, uint32_t style, int32_t icon, int32_t item_w, int32_t item_h, int32_t count);
// Bar show captions: items get laid-out captions over the whole item, aligned top-left.
void bar_show_captions(bar_t* bar);
