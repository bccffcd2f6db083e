// The party bag panel: the party's 200-slot bag as four pages of 50 item buttons with page tabs,
// the party gold, a drop target that sells (arena) or discards (elsewhere), and the sort and merge
// buttons. The equipment window of the unit dialog holds one beside the equipment panel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gui/btn.h"
#include "gui/wnd.h"
#include "items/itm2.h"

class itm_btn_t;
class lbl_t;

// Drag kinds: what an item-drag button is, carried in its window id; its index is its value.
inline constexpr int32_t dk_eqpt_slot = 1;  // equipment slot (index: the slot)
inline constexpr int32_t dk_wpn_set = 2;    // weapon-set button (index 0..3)
inline constexpr int32_t dk_bag_slot = 3;   // bag slot (index 0..49 on the page)
inline constexpr int32_t dk_bag_tab = 4;    // bag page tab (index: the page)
inline constexpr int32_t dk_drop = 5;       // the sell or discard target

// Bag panel buttons per page, pages, button side and pitch.
inline constexpr int32_t bag_pnl_btns = 50;
inline constexpr int32_t bag_pnl_pages = 4;
inline constexpr int32_t bag_pnl_cell = 48;
inline constexpr int32_t bag_pnl_pitch = 52;

// Bag page: the page 0..3 every bag panel shows; a panel made later opens on it.
extern int32_t bag_page;

// Bag view: a store seen as pages (first element, stride between pages, page count, selection).
struct bag_view_t {
    itm2_t* first = nullptr;  // first element (none: an empty view)
    int32_t stride = 0;       // elements per page
    int32_t count = 0;        // pages
    int32_t sel = -1;         // selected page (-1: none)
};
// Party bag view: the party's bag as 4 pages of 50, the selection at bag_page.
bag_view_t pty_bag_view();
// Bag item at: the element at index x stride, the index held to count - 1 (a negative one gives
// the first); none for an empty view.
itm2_t* bag_itm_at(const bag_view_t& v, int32_t index);
// Bag current item: bag_itm_at at the view's selected index.
itm2_t* bag_cur_itm(const bag_view_t& v);

// Bag panel: 50 item buttons, four tabs, the gold label, the drop button, sort and merge.
class bag_pnl_t : public wnd_t {
public:
    std::array<itm_btn_t*, bag_pnl_btns> btns{};    // item buttons, index order
    std::array<btn_t*, bag_pnl_pages> tabs{};       // page tabs
    lbl_t* gold = nullptr;                          // the party gold
    btn_t* drop = nullptr;                          // the sell or discard target
    btn_t* sort_btn = nullptr;                      // sorts the page at once
    btn_t* sort_drop = nullptr;                     // the sort settings menu
    btn_t* mrg_btn = nullptr;                       // merges equal stacks of the whole bag
    int32_t slot_kind = dk_bag_slot;                // drag kind of the item buttons
    int32_t tab_kind = dk_bag_tab;                  // drag kind of the tabs

    void create() override;
    int on_event(int32_t id) override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void draw_bg() override;

    // Show page: bag_page := n held to 0..3; button i shows the bag item i of that page.
    void show_page(int32_t n);
    // Show gold: the label shows the party gold.
    void show_gold();
    // Fit buttons: the item buttons, in order, whose item is not empty and fits the slot.
    std::vector<itm_btn_t*> fit_btns(int32_t slot) const;
    // Drop hint: the drop target's tooltip and icon for the game mode (arena: sell).
    void set_drop_hint();
};

// Bag panel new: set up under the parent with the style and the two drag kinds, created, registered.
bag_pnl_t* bag_pnl_new(uint32_t style, wnd_t* parent, int32_t slot_kind, int32_t tab_kind);
