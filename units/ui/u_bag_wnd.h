// Bag windows (the party bag and the bank store shown as pages of item cells with a page selector,
// sort and merge buttons), the storage dialog that shows both side by side, and the warehouse
// dialog that moves trade goods between the party's goods and the warehouse.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/dlg.h"
#include "items/bag_ops.h"
#include "items/bag_menu.h"
#include "items/bag_sort.h"
#include "units/ui/u_itm_grids.h"

// Bag window cell side (an icon of 48 and its frame).
inline constexpr int32_t bag_cell_icon = 48;

// Bag window: one paged store as a grid of item cells, one page at a time.
class bag_wnd_t : public wnd_t {
public:
    itm_lv_t* list = nullptr;         // the current page
    lbl_t* hdr = nullptr;             // header label ("ui/lbl_bg")
    lv_t* pages = nullptr;            // page buttons
    bag_wnd_t* partner = nullptr;     // the other window of the dialog
    bag_store_t* store = nullptr;     // the store shown (not owned)
    btn_t* sort_btn = nullptr;        // sorts at once
    btn_t* sort_drop = nullptr;       // the sort button's drop-down part
    btn_t* mrg_btn = nullptr;         // merges equal stacks
    lbl_t* name_lbl = nullptr;        // shared label of the hovered item's name (not owned)
    Str icon_name;                    // header icon
    Str title;                        // header title

    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;

    // Is bank: the window shows the bank store (page buttons greyed beyond the opened pages).
    virtual bool is_bank() const { return false; }
    // Move: bag_move with the bank's switches; the bank marked changed when anything moved.
    int32_t move(int32_t flags, int32_t cat, int32_t row);
    // Refresh: page buttons greyed and selected, the list refilled with the current page.
    void refresh() override;
    // Run entry: what a menu entry of this window does (row: the row under the mouse).
    void run_entry(const bm_ent_t& e, int32_t row);
    // Click item: cell i goes to the partner's current page by the modifier keys.
    void click_item(int32_t i);
    // Transfer menu: the right-click menu of the list.
    void transfer_menu(int32_t row);
    // Sort menu: the sort button's drop-down menu.
    void sort_menu();
    // Set page: page p current (within the pages), the list refilled.
    void set_page(int32_t p);
};

// Party bag window: the party's bag with a gold label.
class my_bag_wnd_t : public bag_wnd_t {
public:
    lbl_t* gold = nullptr;  // the party's gold
    void create() override;
    void update() override;
};

// Bank window: the bank store with more actions and the page deposit and withdraw buttons.
class bank_wnd_t : public bag_wnd_t {
public:
    btn_t* more = nullptr;     // "more_acts"
    btn_t* dep_pg = nullptr;   // deposit the current page
    btn_t* wd_pg = nullptr;    // withdraw the current page
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    bool is_bank() const override { return true; }
    // More menu: the menu of the "more_acts" button.
    void more_menu();
};

// Bag window make: a window of a kind (0 party bag, 1 bank) in a parent, created and registered.
bag_wnd_t* bag_wnd_make(int32_t kind, wnd_t* parent, uint32_t style);
// Bag menu run: runs a menu of entries at the mouse; the chosen index, or -1.
int32_t bag_menu_run(const std::vector<bm_ent_t>& v);

// Storage dialog make: the dialog (made once and kept), both windows refreshed; null when the bank
// has no opened page.
dlg2_t* storage_dlg_make();
// Storage dialog windows: the bank and party bag windows of the dialog (null before it is made).
bank_wnd_t* storage_bank_wnd();
my_bag_wnd_t* storage_bag_wnd();
// Storage dialog open: offers page 1 when none is open (refused: false), then runs the dialog.
bool storage_dlg_open();

// Warehouse pad: merged, sorted (empty entries removed) and padded with empty entries to 50.
void wh_pad(std::vector<itm2_t>& v);
// Warehouse load: the load the party would carry with the copy of the goods.
int32_t wh_load(const std::vector<itm2_t>& copy);
// Warehouse move: amount (Shift: the box preset min(count, 10); Ctrl: the stack; else 1) of src
// into the other vector; the units moved.
int32_t wh_move(itm2_t& src, std::vector<itm2_t>& to, bool shift, bool ctrl, qty_box_fn box);
// Warehouse lists: the goods copy's and the warehouse's item lists (null before the dialog is made).
itm_lv_t* wh_goods_list();
itm_lv_t* wh_store_list();
// Warehouse dialog open: the goods copied, moved between the lists, and written back at the end.
void warehouse_dlg_open();
