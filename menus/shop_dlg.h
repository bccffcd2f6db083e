// The arena market's window: tabs, category bar, goods list with restocks, reservations and
// crafting locks, the item text, the quantity and price, and the buttons to the other arena screens.
#pragma once

#include <array>
#include <cstdint>

#include "gui/dlg.h"
#include "menus/shop.h"

class _cbo_t;
class btn_t;
class lbl_t;
class lv_t;
class mmo_t;

// Market window command ids of its buttons.
enum shop_cmd_t : int32_t {
    shop_cmd_act = 1, shop_cmd_sup_free, shop_cmd_sup_glory, shop_cmd_sup_gold, shop_cmd_pre_buy, shop_cmd_glory,
    shop_cmd_bag, shop_cmd_storage, shop_cmd_back, shop_cmd_cfg, shop_cmd_list_mode, shop_cmd_tab0
};

// Market window; the debug variant opens every category.
class shop_dlg_t : public dlg2_t {
public:
    shop_t s;                                 // tab, category and goods
    bool dbg = false;                         // debug variant
    lbl_t* status = nullptr;                  // arena status line
    std::array<btn_t*, 3> tabs{};             // the tab buttons
    lv_t* cats = nullptr;                     // category bar
    lv_t* list = nullptr;                     // goods list
    wnd_t* supply = nullptr;                  // restock bar (buy category 0)
    std::array<btn_t*, 4> sup{};              // free, glory, gold, reserve
    lv_t* lock_list = nullptr;                // crafting locks ("cft_reenc")
    mmo_t* text = nullptr;                    // item text pane
    lbl_t* sel_line = nullptr;                // the selected item's line
    lbl_t* sum = nullptr;                     // "= " and the price
    lbl_t* gold = nullptr;                    // the party's gold
    _cbo_t* qty = nullptr;                    // quantity box
    btn_t* act_btn = nullptr;                 // buy, improve or sell
    btn_t* list_mode = nullptr;               // small or large rows

    ~shop_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Per-frame state: quantities offered, price, buttons, labels and the text pane.
    void sync();
    // Choose a tab: the category bar rebuilt, the first listed category chosen.
    void set_tab(int32_t tab);
    // Choose a category of the tab (the quantity box follows the ammunition category).
    void set_cat(int32_t cat);
    // Fill the goods list again, keeping the selection.
    void fill();
    // The selected goods index (-1 none).
    int32_t row() const;
    // The quantity chosen for the selected row.
    int32_t qty_of() const;
    // Run the options menu.
    void run_cfg();

private:
    void command(int32_t id);
    void gold_float(double delta);
};

// Market make: the window, made on first use (tests drive it without a modal run).
shop_dlg_t* shop_dlg_make();
// Market open: the window (made once) run modally; 0.
int32_t shop_dlg_open();
// Debug market open: every category, the party's highest level and size, a stock of 8 and the
// extra enhancement 1 for the run; those values and the restock count put back afterwards; 0.
int32_t dbg_shop_open();
// The market window once made (tests), else null.
shop_dlg_t* shop_dlg();
