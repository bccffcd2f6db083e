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
