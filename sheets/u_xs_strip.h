// The unit sheet's section strip: a narrow row or column of small buttons beside or above a sheet
// that chooses which sections are expanded (a mask per panel, kept in "config.ini"), expands or
// collapses them all, and opens the popup of the sheet display settings.
#pragma once

#include <cstdint>

#include "gui/bar.h"

class menu_t;
class unit_t;

// Unit sheet section: a row of the fixed section table (indices 1..10).
struct u_xs_sect_t {
    const char16_t* key;  // section key ("abis" ...)
    int32_t flags;        // 1: can be switched off in the popup, 2: has a strip button
};
// Number of sections and the table (index 0 unused).
inline constexpr int32_t u_xs_n = 10;
extern const u_xs_sect_t u_xs_sects[u_xs_n + 1];
// Mask with every section expanded (bits 1..10).
inline constexpr int32_t u_xs_all = 2046;
// Strip item values of expand/collapse-all and the options popup.
inline constexpr int32_t u_xs_v_exp = 12;
inline constexpr int32_t u_xs_v_cfg = 13;
// Popup values: all sections shown / hidden, the alpha box, strip on top, strip buttons, section 80 + i.
inline constexpr int32_t u_xs_v_show_all = 31;
inline constexpr int32_t u_xs_v_hide_all = 32;
inline constexpr int32_t u_xs_v_alpha = 8;
inline constexpr int32_t u_xs_v_top = 41;
inline constexpr int32_t u_xs_v_btns = 42;
inline constexpr int32_t u_xs_v_sect = 80;

// Unit sheet section strip: a bar that remembers whether Alt or the middle button was held.
class u_xs_strip_t : public bar_t {
public:
    bool inv_held = false;  // Alt or the middle button was held at the last idle tick
};

// Bit flip: flips one bit (0..31) of a word; 1 when it is now set (a bit outside 0..31: 0, unchanged).
int32_t bit_flip(int32_t& word, int32_t bit);

// Strip new: a plain bar with 20 x 20 items, gaps 2, insets 2 and the strip skins; created and registered.
u_xs_strip_t* z_strip_new(wnd_t* parent, uint32_t style, int32_t tip_mode);
// Unit sheet strip new: the panel's mask read from "config.ini" ("Main", key, default) into mask,
// the panel's spacing set, the strip made and filled.
u_xs_strip_t* u_xs_strip_new(wnd_t* panel, const char16_t* key, int32_t& mask, int32_t def);
// Unit sheet strip fill: docking by "u_xs_bar_top", the buttons by "u_xs_bar_all" (rebuilt when
// forced or when the item count no longer fits), the panel's text margins.
void u_xs_strip_fill(u_xs_strip_t* strip, int32_t mask, bool force);
// Unit sheet strip mark: with "u_xs_bar_all" on, the section buttons of the mask's bits marked.
void u_xs_strip_mark(u_xs_strip_t* strip, int32_t mask);
// Unit sheet strip message: the owner offers every message; true when it was the strip's own idle
// tick, modal start, item tooltip or selection. The mask may change; a selection of a section button
// writes it under the key. The owner lets idle ticks and modal starts go on to the other windows.
bool u_xs_strip_on_msg(const ui_msg_t& m, wnd_t* sender, u_xs_strip_t* strip, int32_t& mask, const char16_t* key,
                       const unit_t* unit);

// Unit sheet options fill: the popup's items with their check marks from the settings.
void u_xs_opts_fill(menu_t* m);
// Unit sheet options apply: what a popup value does to the settings, the mask and the strip.
void u_xs_opts_apply(int32_t value, u_xs_strip_t* strip, int32_t& mask);
// Unit sheet options popup: the popup beside the strip, run modally, its result applied.
void u_xs_opts_popup(u_xs_strip_t* strip, int32_t& mask);

// Unit sheet strip bind: the main panel's strip, its messages and its sheet text.
void u_xs_strip_bind();
