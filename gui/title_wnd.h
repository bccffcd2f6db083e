// Titled window and panel: a scroll window with an optional title row across the top (centred
// title, right-aligned second text, icon, a tool bar of title buttons).
#pragma once

#include <cstdint>
#include <memory>

#include "gui/scroll_wnd.h"

class tex_t;
class tool_bar_t;
class btn_t;

// Title record: the title row of a titled window.
struct title_rec_t {
    Str text;                  // title mark-up
    Str right_text;            // right-aligned mark-up (may be empty)
    int32_t height = 0;        // row height in pixels
    int32_t font = 0;          // font slot
    uint32_t bg_color = 0;     // row fill without a skin
    uint32_t text_color = 0;   // title text colour
    tex_t* icon = nullptr;     // icon at the left (none: no icon)
};

// Titled window.
class title_wnd_t : public scroll_wnd2_t {
public:
    tex_t* title_skin = nullptr;         // picture behind the title row (none: filled)
    tool_bar_t* title_bar = nullptr;     // the title buttons' bar, made by the first add_title_btn
    std::unique_ptr<title_rec_t> title;  // the title row (none: no title)

    // On message: moves the title bar after a layout; title tooltips; then the scroll handling.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Paint: the base painting, then a light overlay while not created or disabled.
    void paint() override;
    // Draw: the base drawing, then the title row.
    void draw() override;
    // Rect: below the title row when a skinned title exists.
    rect_t rect() const override;
    // Set margins: the title's height is added to the top margin.
    void set_margins(int32_t l, int32_t r, int32_t t, int32_t b) override;

    // Init titled (slot 53): the base init with the style, parent and rectangle, then the title.
    virtual bool init_titled(const Str& text, int32_t kind, uint32_t style, wnd_t* parent, const rect_t* r);
    // Init titled shown (slot 54): init_titled with kind 1.
    virtual bool init_titled_shown(const Str& text, uint32_t style, wnd_t* parent, const rect_t* r);

    // Set title: kind 0 removes it; kind 1 a small title (24 px, font 16), other kinds a large one
    // (32 px, font 18); the height (0 when removed).
    int32_t set_title(int32_t kind, const Str& text);
    // Set title size: a skinned title "ui/sub_title_<height>" of that height.
    void set_title_size(int32_t height);
    // Add title button: a tool button in the title bar (made on the first call).
    btn_t* add_title_btn(const char16_t* icon, uint32_t style);
    // Title row: the row's rectangle ({} without title).
    rect_t title_row() const;
    // Title button side: 16 for titles lower than 32 pixels, else 32.
    int32_t title_btn_side() const;
    // Place title bar: the bar at the right end of the title row (the left with 0x4000).
    void place_title_bar();
};

// Panel: the concrete titled window that screens place their contents in.
class pnl_t : public title_wnd_t {};

// UI new panel (titled): a constructed pnl_t, to be set up and registered by the caller.
std::unique_ptr<pnl_t> ui_new_pnl();
// UI new panel (plain): a plain window: width := size with style 0x800000, else height := size
// with 0x400000; the background colour; set up, created and registered.
wnd_t* ui_new_panel(wnd_t* parent, uint32_t style, int32_t size, uint32_t colour);
