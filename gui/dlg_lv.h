// Dialog variants with a list or a text view: the list dialog with a description pane, the
// scene-look dialogs with a description pane and a list, and the one-text dialog; and the text
// view factories and reading style they use.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/dlg.h"
#include "gui/lv.h"
#include "gui/mmo.h"

// Dialog style text: the reading look of a text view (skin "ui/sub_2_k" 2 pixels outside in mode
// 4, margins and text padding 8, the vertical bar always shown).
void dlg_style_text(mmo_t* m);

// UI new memo: a text view with a buddy; width := size with 0x800000, else height := size with
// 0x400000; margins 8; the "ui/sub_bg_k" background.
mmo_t* ui_new_mmo(wnd_t* parent, uint32_t style, int32_t size, wnd_t* buddy);
// UI new memo of a width: wrapped, docked with 0x800000.
mmo_t* ui_new_mmo_w(wnd_t* parent, int32_t size, uint32_t style);
// UI new paper memo: margins 16, the "ui/paper_bg" skin when it exists, font 0, light text.
mmo_t* ui_new_paper_mmo(wnd_t* parent, int32_t size, uint32_t style, wnd_t* buddy);

// Scene-look dialog with a heading text and a description pane.
class ex_fdlg2_t : public fdlg2_t {
public:
    Str heading;                 // heading label text
    wnd_t* dsc_pane = nullptr;   // description pane (made by make_dsc_pane)
    int32_t pane_w = 320;        // list pane width
    int32_t dsc_w = 512;         // description pane width
    uint32_t pane_style = 0x840000;  // list pane style
    uint32_t dsc_style = 0x40000;    // description pane style

    using wnd_t::set_bg;
    // Make description pane (slot 55): a wrapped text view in the body.
    virtual wnd_t* make_dsc_pane();
    // Set background: the window picture "bgs/<name>", stretched over the window.
    void set_bg(const char16_t* name);
};

// Scene-look dialog with a list whose items' values have descriptions.
class lv_fdlg2_t : public ex_fdlg2_t {
public:
    lv_t* list = nullptr;  // the list (made by the derived class)

    lv_fdlg2_t() { flags = 1; }
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Value description (slot 56): the description of an item value; empty.
    virtual Str value_dsc(int32_t value);
};

// List dialog with a description pane that follows the hot or marked item.
class lv_dsc_dlg_t : public dlg2_t {
public:
    lv_t* list = nullptr;                     // the list
    mmo_t* dsc = nullptr;                     // the description pane
    std::function<Str(li_t*)> dsc_fn;         // optional description of an item

    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Item description (slot 55): dsc_fn when set, else the item's second text.
    virtual Str item_dsc(li_t* it);
};

// One-text dialog.
class mmo_dlg2_t : public dlg2_t {
public:
    mmo_t* mmo = nullptr;     // the text view
    int32_t stick_to_end = 0; // bit 0: stay scrolled to the end on resize

    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

// ---- List accessors of the dialogs ----
// List valid index: 0 <= index < count.
bool lv_valid_index(const lv_t* l, int32_t index);
// List item at: the item, or null out of range.
li_t* lv_item_at(const lv_t* l, int32_t index);
// List hot item / marked item: the items at hot and at sel (null out of range).
li_t* lv_hot_item(const lv_t* l);
li_t* lv_marked_item(const lv_t* l);
// List select marked: selects the marked item, or item 0 when no valid item is marked.
void lv_select_marked(lv_t* l);
// List set item box: the insets, the item size as content plus insets, both gaps.
void lv_set_item_box(lv_t* l, sz_t content, int32_t il, int32_t ir, int32_t it, int32_t ib, int32_t gap);
// List item set icon: the picture by name (the placeholder when missing; null clears) and its parameter.
void li_set_icon(li_t* it, const char16_t* name, uint32_t param);
// List item set icon optional: the same, an empty name clears the picture.
void li_set_icon_opt(li_t* it, const char16_t* name, uint32_t param);
// The item a list's description follows: the hot item when valid, else the marked one.
li_t* lv_dsc_item(const lv_t* l);
