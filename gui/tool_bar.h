// Tool bar: a plain window that stacks small buttons in a row or a column (titled windows keep
// their title buttons in one).
#pragma once

#include <cstdint>

#include "gui/btn.h"

// Tool bar extended style bits.
inline constexpr uint32_t tbx_column = 0x4000;     // buttons in a column instead of a row
inline constexpr uint32_t tbx_id_result = 0x8000;  // each button's result code is its id

// Tool button: a button of a tool bar.
class tool_btn_t : public btn_t {};

// Tool bar: its buttons are ordinary registered windows, so destroying the bar takes them along
// through the registry (one owner only).
class tool_bar_t : public wnd_t {
public:
    int32_t btn_w = 32;  // button width
    int32_t btn_h = 32;  // button height

    tool_bar_t();
    // Add button: the bar grows by one button (and one spacing), then a docked tool button with
    // the bar's font and tooltip settings; a non-null caption becomes its text.
    tool_btn_t* add_btn(const char16_t* caption, int32_t id, uint32_t style, int32_t key, intptr_t value);
    // Set button size: the buttons' size; the client size fits one button and the insets.
    void set_btn_size(int32_t w, int32_t h);
    // Button count: the tool buttons made so far that still live.
    int32_t btn_count() const;
};
