// Tabs: the tab control (a strip of tabs over a body that holds one page per tab, only the current
// one shown), in two variants (pages made on first show with notifications to fill them, or made
// when the tab is added), and the bare tab strip that dialogs use to swap their own contents.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/lv.h"
#include "gui/wnd.h"

// Tab control style bit (style): passive, handed on to the strip.
inline constexpr uint32_t tcs_passive = 0x80;
// Tab control extended style bits: tabs in a row above the body, in a column beside it, square.
inline constexpr uint32_t tcx_row = 0x10;
inline constexpr uint32_t tcx_column = 0x20;
inline constexpr uint32_t tcx_square = 0x4000;
// Tab caption colour.
inline constexpr uint32_t tab_text_color = 0xFFEECC88;

// resolve_index codes.
enum tab_code : int32_t {
    tab_cur = -99,          // the current tab
    tab_first = -98,        // tab 0
    tab_last = -97,         // the last tab
    tab_prev = -96,         // the tab before the current one
    tab_next = -95,         // the tab after it
    tab_first_shown = -94,  // the first tab not hidden
    tab_last_shown = -93,   // the last tab not hidden
    tab_prev_shown = -92,   // the nearest tab before the current one not hidden
    tab_next_shown = -91,   // the nearest tab after it not hidden
    tab_first_enabled = -90,// the first tab not disabled
    tab_last_enabled = -89, // the last tab not disabled
    tab_prev_enabled = -88, // the nearest tab before the current one not disabled
    tab_next_enabled = -87, // the nearest tab after it not disabled
};

// Tab control: strip and body with one page per tab.
class tab_ctrl_t : public wnd_t {
public:
    int32_t cur = -1;                   // current page index (-1: none)
    int32_t tab_w = 128;                // tab width
    int32_t tab_h = 40;                 // tab height
    lv_t* strip = nullptr;              // the tab strip (child)
    wnd_t* body = nullptr;              // the page area (child)
    std::vector<wnd_t*> pages;          // one per tab; null until made
    uint32_t body_style = 0xC00000;     // style the body is made with
    int32_t body_w = wnd_default_size;  // body width
    int32_t body_h = wnd_default_size;  // body height

    // Refresh: the strip's refresh, then the control is live.
    void refresh() override;

    // Tab strip (slot 50).
    virtual lv_t* tab_strip() { return strip; }
    // Set tab width / height (slots 51, 52).
    virtual void set_tab_w(int32_t nw) = 0;
    virtual void set_tab_h(int32_t nh) = 0;
    // Set tab size from a pointer (slot 53) and from two values (slot 54).
    virtual void set_tab_size_pt(const sz_t* s);
    virtual void set_tab_size(int32_t nw, int32_t nh);
    // Add page (slot 55): a tab with caption, icon and icon colour; the page or none.
    virtual wnd_t* add_page(const Str& caption, const char16_t* icon, const uint32_t* icon_color) = 0;
    // Page count (slot 56).
    virtual int32_t page_count() const { return int32_t(pages.size()); }
    // Current page (slot 57).
    virtual int32_t cur_page() const { return cur; }
    // Select page (slot 58).
    virtual void select_page(int32_t index) = 0;
    // Clear marks (slot 59): no current page, every tab unmarked.
    virtual void clear_marks();
    // Tab item (slot 60): none out of range.
    virtual li_t* tab_item(int32_t index);
    // Page at (slot 61): none for an index out of range or a page not made yet.
    virtual wnd_t* page_at(int32_t index);
    // Page index (slot 62): -1 when the window is no page.
    virtual int32_t page_index(const wnd_t* page) const;
    // Enable tab (slot 63): clears or sets the tab's disabled flag.
    virtual li_t* enable_tab(int32_t index, bool on);
    // Set body style (slot 64).
    virtual void set_body_style(uint32_t s);
    // Set body size (slot 65).
    virtual void set_body_size(const sz_t* s);
    // Set body (slot 66): style then size.
    virtual void set_body(uint32_t s, const sz_t* size);
    // Select by (slot 67): resolve_index, then select_page when it found a tab; the index or -1.
    virtual int32_t select_by(int32_t code);
    // Resolve index (slot 68): a tab_code or index to an index of 0 .. count - 1, else -1.
    virtual int32_t resolve_index(int32_t code);

protected:
    // Strip set up: the parts of create that both variants share.
    void make_strip(uint32_t strip_style, uint32_t strip_ex);
    // Tab flags: the flags of tab i (0 when the strip has no such tab).
    int32_t tab_flags(int32_t i) const;
};

// Tab control 2: pages made when the tab is added.
class tab_ctrl2_t : public tab_ctrl_t {};

// Tab control with pages made on first show.
class _tab_ctrl_t : public tab_ctrl_t {
public:
    _tab_ctrl_t();
    // Create: strip and body.
    void create() override;
    // On message: the page switch on the strip's selection change.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void set_tab_w(int32_t nw) override;
    void set_tab_h(int32_t nh) override;
    // Add page: a tab; its page is made on first show (none returned).
    wnd_t* add_page(const Str& caption, const char16_t* icon, const uint32_t* icon_color) override;
    // Select page: selects the tab in the strip.
    void select_page(int32_t index) override;
};

// Tab control with pages made when the tab is added.
class _tab_ctrl2_t : public tab_ctrl2_t {
public:
    _tab_ctrl2_t();
    // Create: strip and body.
    void create() override;
    // On message: the page switch on the strip's selection change.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void set_tab_w(int32_t nw) override;
    void set_tab_h(int32_t nh) override;
    // Add page: a hidden page in the body and a radio tab; returns the page.
    wnd_t* add_page(const Str& caption, const char16_t* icon, const uint32_t* icon_color) override;
    // Select page: selects the tab; while the control is not live the page switches at once.
    void select_page(int32_t index) override;

private:
    // Switch to: hides the current page, shows the page of the index.
    void switch_to(int32_t index);
};

// Tab strip: tabs without pages.
class tabs_t : public lv_t {
public:
    // Add tab (slot 78): a radio tab with caption and tooltip.
    virtual li_t* add_tab(const Str* caption, const Str* tip) = 0;
};

// Concrete tab strip: the marked caption white, the arrow "ui/tab_down" under the selected tab.
class _tabs_t : public tabs_t {
public:
    _tabs_t();
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Refresh: the list's layout, then the caption colours.
    void refresh() override;
    // Draw images: the tabs, then the arrow under the selected one.
    void draw_imgs() override;
    // Recolour: the marked tab's caption in one colour, the others in another.
    void recolour(uint32_t marked_colour, uint32_t other_colour);
    li_t* add_tab(const Str* caption, const Str* tip) override;
};

// UI new tab control 2: a row _tab_ctrl2_t filling its parent, tabs of (928 / count) x 48.
_tab_ctrl2_t* ui_new_tab_ctrl2(wnd_t* parent, int32_t count);
// New tab control / new tab control 2: bare constructions.
std::unique_ptr<_tab_ctrl_t> new_tab_ctrl();
std::unique_ptr<_tab_ctrl2_t> new_tab_ctrl2();
// Add icon page: a page captioned with a 32-pixel icon and the text; page insets and spacing 16.
wnd_t* add_icon_page(tab_ctrl_t* tc, const char16_t* icon, const Str& text);
// UI new tabs: a wrapped row of 128 x 32 tabs, 48 high.
_tabs_t* ui_new_tabs(wnd_t* parent, uint32_t style);
