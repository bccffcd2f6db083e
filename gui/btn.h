// Clickable controls: the icon control with its five-state look, the button with state colours
// or a state skin, corner text, badge and menu marks, the check box with radio groups, and the
// factories of the game's standard button looks.
#pragma once

#include <cstdint>

#include "app/cycles.h"
#include "app/mtxt_text.h"
#include "gui/wnd.h"

// Icon states, as icon_state computes them.
inline constexpr int32_t ist_normal = 0;
inline constexpr int32_t ist_pressed = 1;
inline constexpr int32_t ist_disabled = 2;
inline constexpr int32_t ist_hot = 3;
inline constexpr int32_t ist_marked = 4;

// Button extended style bits (low byte of ex_style).
inline constexpr uint32_t bx_reminder = 0x2;    // reminder dot in the top-right corner
inline constexpr uint32_t bx_menu_up = 0x4;     // "ui/menu_btn_up" over the button
inline constexpr uint32_t bx_menu_down = 0x8;   // the same flipped vertically
inline constexpr uint32_t bx_menu_left = 0x10;  // "ui/menu_sub" at the left, flipped
inline constexpr uint32_t bx_menu_right = 0x20; // "ui/menu_sub" at the right

// Badge flags.
inline constexpr int32_t bf_start = 0x1;        // starts the flash record
inline constexpr int32_t bf_blink = 0x2;        // blinks (and starts the flash record)
inline constexpr int32_t bf_click_clear = 0x4;  // removed when the button is clicked

// Icon state: 2 disabled (not created or style 0x2), 4 marked, 1 pressed (hover and capture),
// 3 hot (hover only), else 0; in this order.
int32_t icon_state(const wnd_t* w);

// Draw state skin: a state skin into a rectangle. Kind 0 the skin in draw mode `mode` tinted by
// the colour (half brightness when disabled, "ui/z_hot" over it when hot); kind 1 five rows and
// kind 2 five columns, one per state; kind 3 one of five pictures (`five`) in draw mode `mode`.
void draw_state_skin(const rect_t& r, tex_t* skin, int32_t state, int32_t kind, int32_t mode, uint32_t colour,
                     tex_t* const* five = nullptr);

// Icon control: a window with an icon picture and a five-state look.
class icon_ctrl_t : public wnd_t {
public:
    tex_t* icon = nullptr;              // the icon (none: no icon)
    tex_t* icon_dis = nullptr;          // drawn instead of the tinted icon while disabled
    int32_t icon_size = 32;             // side of the icon square
    int32_t icon_centred = 1;           // 1 centred in a square at the left, 0 at the offsets
    int32_t icon_x = 0;                 // icon left offset
    int32_t icon_gap = 0;               // gap between the icon and the text
    int32_t icon_y = 0;                 // icon top offset
    int32_t icon_reserved = 0;          // unused word
    uint32_t icon_color = 0xFFFFFFFF;   // icon modulation in every state but disabled

    icon_ctrl_t();
    // Draw images: the base pictures and text, then the icon.
    void draw_imgs() override;
    // Click: plays "ui_click", then the window click.
    bool click(const ui_msg_t& m) override;
    // Text rectangle: moved right past the icon.
    rect_t text_rect() const override;
    // Text position: moved right past the icon unless right-aligned or centred.
    pt_t text_pos() const override;
    // Measure: the automatic width gains the icon's room.
    void measure(sz_t& size, bool auto_w, bool auto_h) override;

    // Set icon: the picture by name, or none for null or "".
    void set_icon(const char16_t* name);
    // Set icon text: no icon; the text "<ico32=icon> caption".
    void set_icon_text(const char16_t* icon_name, const Str& caption, bool relayout);
    // Icon rectangle: where the icon square is drawn.
    rect_t icon_rect() const;
    // Icon room: how far the text moves right for the icon (0 without icon).
    int32_t icon_room() const;
};

// Badge: the corner mark of a button: none, the reminder dot, the level-up mark or a picture.
struct badge_t {
    // Kind of badge.
    enum kind_t : int32_t { none = 0, reminder, level_up, picture };
    kind_t kind = none;    // what is drawn
    tex_t* tex = nullptr;  // the picture of kind `picture`
    // Reminder dot "ico/rmd", level-up mark "ico/lvup_h_16", or a picture (none for null).
    static badge_t rmd() { return {reminder, nullptr}; }
    static badge_t lvup() { return {level_up, nullptr}; }
    static badge_t pic(tex_t* t) { return t ? badge_t{picture, t} : badge_t{}; }
    // Set: the badge is drawn.
    bool set() const { return kind != none; }
};

// Button: an icon control with state colours or a state skin, corner text, badge and menu marks.
class btn_t : public icon_ctrl_t {
public:
    mtxt_t sub_text;                    // corner text, bottom-right
    badge_t badge;                      // corner badge
    int32_t badge_size = 16;            // side of the badge square
    int32_t badge_flags = 0;            // bf_* flags
    flash_rec_t badge_flash;            // the badge's flash record
    uint32_t mark_color = 0xFFFF8C00;   // fill of the marked state without skin
    int32_t btn_reserved = 0;           // unused word
    uint32_t state_colors[4] = {0xFF000000, 0xFF0077BB, 0x66000000, 0xFF009AE2};  // normal, pressed, disabled, hot

    btn_t();
    // Draw: the base drawing, corner text, reminder dot, one menu mark, badge.
    void draw() override;
    // Draw background: the state skin, else the state colour.
    void draw_bg() override;
    // Click: removes a click-cleared badge, plays "ui_click", then the window click.
    bool click(const ui_msg_t& m) override;
    // Set background colour: all four state colours.
    void set_bg_color(uint32_t c) override;

    // Set sub text: the corner text laid out unlimited, font 0, colour 0xFFF8F8EE.
    void set_sub_text(const Str& text);
    // Set badge: size, flags and badge; flags 0x1 or 0x2 start the flash record.
    void set_badge(int32_t size, int32_t flags, badge_t b);
    // Clear badge: no badge, no flags, the flash stopped.
    void clear_badge();
    // Set base colour: normal c, pressed c x 0.8, disabled c x 0.4, hot c x 1.2 (alpha kept).
    void set_base_color(uint32_t c);
    // Set state colours: normal, pressed, disabled, hot.
    void set_state_colors(uint32_t normal, uint32_t pressed, uint32_t disabled, uint32_t hot);
    // Set state colour: index 0..3, any other index the normal colour.
    void set_state_color(uint32_t c, int32_t index);
    // Set button skin: "ui/btn_" + ("std" for n <= 0, else n) + "_g" / "_r" / "_y" for kinds 1-3.
    void set_btn_skin(int32_t kind, int32_t n);
    // Use icon skin: "ui/btni_48" by state rows, no background colour.
    void use_icon_skin();
    // Use icon skin over: the same, drawn over the content.
    void use_icon_skin_over();
};

// Button skin name: "ui/btn_" + ("std" for n <= 0, else n) + the kind's suffix.
Str btn_skin_name(int32_t kind, int32_t n);
// Scaled colour: red, green and blue times the factor (truncated, at most 255), alpha kept.
uint32_t color_scaled(uint32_t c, double f);

// Check box: an icon control showing a check-box picture; a non-zero group makes radio buttons.
class chk_t : public icon_ctrl_t {
public:
    uint8_t ticked = 0;  // the box is ticked

    chk_t();
    // Click: toggles, plays "ui_click", then the window click.
    bool click(const ui_msg_t& m) override;
    // Set checked: ticking unticks the other boxes of the same parent and non-zero group.
    void set_checked(bool on);
};

// ---- Factories: set up, created and registered ----

// UI new button: at (x, y, w, h); the icon when named; the caption without layout; the tooltip.
btn_t* ui_new_btn(wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption, const Str& tip, int32_t x,
                  int32_t y, int32_t w, int32_t h, int32_t mode);
// UI new text button: ui_new_btn without icon at (0, 0).
btn_t* ui_new_text_btn(wnd_t* parent, uint32_t style, const Str& caption, const Str& tip, int32_t w, int32_t h);
// UI new wide icon button: 192 x 48, font 19, caption colour 0xFFEECC88, skin "ui/btni_48".
btn_t* ui_new_wide_icon_btn(wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption,
                            const Str& tip, int32_t mode);
// UI new small button: 32 x 32 at (x, y), button skin of 32, icon 16.
btn_t* ui_new_small_btn(int32_t kind, wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style, int32_t x,
                        int32_t y, int32_t mode);
// UI new menu button: 320 x 48, font 19, caption colour 0xFFEECC88, the standard skin of the kind.
btn_t* ui_new_menu_btn(int32_t kind, wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption,
                       const Str& tip, int32_t mode);
// UI new middle button: as the menu button, 192 x 48.
btn_t* ui_new_mid_btn(int32_t kind, wnd_t* parent, uint32_t style, const char16_t* icon, const Str& caption,
                      const Str& tip, int32_t mode);
// UI new icon button: w x h with the icon skin.
btn_t* ui_new_icon_btn(wnd_t* parent, uint32_t style, const char16_t* icon, const Str& tip, int32_t w, int32_t h,
                       int32_t mode);
// UI new icon button 32 at: 32 x 32 at (x, y) with the icon skin.
btn_t* ui_new_icon_btn32_at(wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style, int32_t x, int32_t y,
                            int32_t mode);
// UI new icon button at: 48 x 48 at (x, y) with the icon skin.
btn_t* ui_new_icon_btn_at(wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style, int32_t x, int32_t y,
                          int32_t mode);
// UI new square button: n x n at (x, y), button skin of n; icon 16 when n is 32.
btn_t* ui_new_sq_btn(int32_t n, int32_t kind, wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style,
                     int32_t x, int32_t y, int32_t mode);
// UI new big icon button: 96 x 96, skin "ui/btnc_96", icon 64.
btn_t* ui_new_big_icon_btn(wnd_t* parent, uint32_t style, const char16_t* icon, const Str& tip, int32_t mode);
// UI new check box: w x h, font, text colour, caption without layout, tooltip, icon centred vertically.
chk_t* ui_new_chk(wnd_t* parent, const Str& caption, const Str& tip, uint32_t style, int32_t w, int32_t h,
                  int32_t font, uint32_t colour);
