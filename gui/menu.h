// Popup menus: the one global menu object. A caller starts a menu, adds items, titles, separators
// and submenus, and runs it modally at a point, beside a rectangle, at the mouse or centred; the
// run returns the chosen item's index, value, data or pointer. Each open level is a list view.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/lv.h"

// Run flags: the point is the menu's right edge, bottom edge, horizontal centre, vertical centre;
// the result is the value, the data, the item pointer (none: the top-level index).
inline constexpr uint32_t mf_right = 0x1;
inline constexpr uint32_t mf_bottom = 0x2;
inline constexpr uint32_t mf_hcentre = 0x4;
inline constexpr uint32_t mf_vcentre = 0x8;
inline constexpr uint32_t mf_value = 0x10;
inline constexpr uint32_t mf_data = 0x20;
inline constexpr uint32_t mf_item = 0x40;
// Centre markers of a run point: the screen's horizontal and vertical centre.
inline constexpr int32_t menu_centre_x = -1000000000;
inline constexpr int32_t menu_centre_y = -999999999;

// Menu list: one open level of the menu.
class menu_lv_t : public lv_t {
public:
    int32_t open_sub = -1;  // index of the item whose submenu is open at the next level

    menu_lv_t();
    // Draw item: the list item, then the submenu arrow of an item with sub-items.
    void draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
    // Content width: the list's plus 36 with any submenu, else plus 20.
    int32_t content_w() const override;
};

// Menu: the full-screen transparent window holding the menu lists.
class menu_t : public wnd_t {
public:
    int32_t via_btn = -1;        // 0 when the choice came from an item button
    std::vector<li_t*> items;    // top-level items (owned)
    li_t* chosen = nullptr;      // the item chosen by the last run
    int32_t list_min_w = 128;    // minimum width of every menu list

    menu_t();
    ~menu_t() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;

    // Add item: a prepared item under the parent (null: top level).
    li_t* add_item(li_t* it, li_t* parent);
    // Add value item: a caption with a value.
    li_t* add_value_item(int32_t value, const Str& caption, li_t* parent);
    // Add text item.
    li_t* add_text_item(const Str& caption, li_t* parent);
    // Add icon item: "<ico%d=%s> " before the caption; the value and tooltip.
    li_t* add_ico_item(int32_t value, const char16_t* icon, const Str& caption, const Str& tip, li_t* parent);
    // Add icon item 2: the same, an empty tooltip when none is given.
    li_t* add_ico_item2(int32_t value, const char16_t* icon, const Str& caption, const Str* tip, li_t* parent);
    // Add title: a separator with a bold caption.
    li_t* add_title(const Str& text, li_t* parent);
    // Add separator: none when the target is empty or ends with a separator or header.
    li_t* add_sep(li_t* parent);
    // Add item button: shown on the hot item of the first list; pressing it chooses the item.
    void add_item_btn(tex_t* pic, const uint32_t* colour, const Str& tip);
    // Close submenu: counts its sub-items into the caption, or removes an empty submenu item.
    void close_sub(li_t* it, li_t* parent);
    // Sub items: the item's sub-items (null: the top level).
    std::vector<li_t*>& sub_items(li_t* it);

    // Run at: a modal run with the first list at the point; the result by the flags.
    intptr_t run_at(int32_t px, int32_t py, uint32_t flags);
    // Run at mouse.
    intptr_t run_at_mouse(uint32_t flags);
    // Popup at rectangle: below (0), above (1), right (2), left (3), at the mouse (13), by screen half (-1).
    intptr_t popup_at_rect(const rect_t& r, int32_t mode, uint32_t flags);
    // Popup: centred and dimmed (12), beside the window, or at the mouse.
    intptr_t popup(wnd_t* w, int32_t mode, uint32_t flags);

    // Open list: shows the list of a level with the items at the point.
    menu_lv_t* open_list(int32_t level, std::vector<li_t*>& v, int32_t px, int32_t py, uint32_t flags);
    // List at: the list of a level (null when not made).
    menu_lv_t* list_at(int32_t level) const;
    // Close lists from a level on: hidden, emptied, not live.
    void close_lists(int32_t from);

    // Delete items: every item and its sub-items.
    void delete_items();

private:
    // Level of a menu list (-1: not one of ours).
    int32_t level_of(const wnd_t* w) const;
};

// UI menu: the global menu, made on first use.
menu_t* ui_menu();
// UI menu begin: a fresh menu with the style and tooltip settings.
menu_t* ui_menu_begin(int32_t style, int32_t tip_w, int32_t tip_mode);
// UI new menu item: an unattached command item without check mark.
li_t* ui_new_menu_item(const Str& caption, uint32_t flags, int32_t value, void* data);
// UI new menu item extended: every item field.
li_t* ui_new_menu_item_ex(const Str& caption, const Str& tip, tex_t* icon, uint32_t flags, int32_t value, void* data,
                          uint32_t bg);

// Menu style of the current menu (0x2: large).
extern int32_t menu_style;
// The last item added, the item chosen by the last run.
extern li_t* menu_last_added;
extern li_t* menu_last_chosen;
