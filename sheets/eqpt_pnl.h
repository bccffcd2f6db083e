// The equipment panels of the unit dialog: the paper doll of twenty slots with the weapon sets, the
// level-up button, the load line and the switches, and the combined window that holds it beside
// the party bag panel and moves items between them by dragging or right-clicking.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "gui/dlg.h"
#include "items/bag_ops.h"
#include "items/itm2.h"

class bag_pnl_t;
class btn_t;
class itm_btn_t;
class lbl_t;
class unit_t;

// Equipment slot cell: the slot's key (its empty picture "ico/eqpt_slot/" + key) and grid place.
struct eqpt_slot_t {
    const char16_t* key;  // slot key
    int32_t col;          // column 0..3
    int32_t row;          // row 0..4
};
// Equipment slot cells, by slot 0..19.
const std::array<eqpt_slot_t, 20>& eqpt_slots();
// Equipment slot rectangle: the 48 x 48 cell of a slot in the panel's client area.
rect_t eqpt_slot_rect(int32_t slot);

// Equipment drop accepted: a slot button whose slot the dragged item's template fits, or a bag
// button, a page tab or the sell target.
bool eqpt_drop_ok(const wnd_t* src, const wnd_t* tgt);
// Equipment drop: carries out a drop of count (as dragged) from src onto tgt for the unit; true
// when anything changed (the unit then validated, recalculated and 0xB000 raised).
bool eqpt_bag_drop(unit_t& u, wnd_t* src, wnd_t* tgt, int32_t count);
// Equipment right click: equip a wearable bag item, unequip a slot item, else use it; Shift one,
// Ctrl half, else the stack. True when anything changed.
bool eqpt_rclick(unit_t& u, const wnd_t* btn);
// Equipment bag use item: a potion drunk outside battle, a chest opened (a locked one through the
// unlock attempt) and its contents offered; true when the item changed.
bool eqpt_bag_use_item(unit_t& u, itm2_t& it);
// Equipment validate: items that no longer fit their slot go back to the bag.
void eqpt_validate(unit_t& u);
// Quantity box of the sell or discard target (tests replace it).
extern qty_box_fn eqpt_qty_box;

// Equipment load tooltip: the rows of load levels 2..4 and the size note.
Str eqpt_load_tip(const unit_t& u);
// Equipment off-hand hint: the main-hand weapon shows faded in the empty off hand; lock: two hands.
bool eqpt_off_hint(const unit_t& u, bool& lock);

// Equipment hooks: services of higher folders.
struct eqpt_hooks_t {
    // Arena update: the arena dialog shows the new gold (empty: nothing).
    // filled by menus/menus_bind.cpp
    std::function<void()> arn_update;
};
// Equipment hooks: the one set.
eqpt_hooks_t& eqpt_hooks();

// Equipment panel: slot buttons, weapon sets, caption, level-up, load line and switches.
class eqpt_pnl_t : public wnd_t {
public:
    unit_t* unit = nullptr;                   // the unit shown
    std::array<itm_btn_t*, 20> slots{};       // slot buttons
    std::array<btn_t*, 4> sets{};             // weapon-set buttons
    lbl_t* caption = nullptr;                 // experience caption
    btn_t* lvup = nullptr;                    // level-up button
    lbl_t* load = nullptr;                    // load line
    btn_t* stats = nullptr;                   // equipment statistics icon
    btn_t* face = nullptr;                    // portrait
    btn_t* fami = nullptr;                    // familiar
    btn_t* lantern = nullptr;                 // hooded-lantern switch
    btn_t* nwpn = nullptr;                    // natural-weapons switch
    btn_t* anm = nullptr;                     // animal companion
    btn_t* elm = nullptr;                     // elemental companion
    int32_t slot_kind = 1;                    // drag kind of the slot buttons
    int32_t set_kind = 2;                     // drag kind of the weapon-set buttons

    void create() override;
    int on_event(int32_t id) override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void draw_bg() override;
    // Paint: the panel, then over its buttons the switch marks and the off-hand hint.
    void paint() override;

    // Refresh: everything from the shown unit.
    void refill();
    // Fit buttons: the slot buttons of every slot the item fits.
    void fit_buttons(const itm2_t& it, std::vector<wnd_t*>& out) const;
};

// Combined equipment and bag window.
class eqpt_bag_pnl_t : public splitter_t {
public:
    unit_t* unit = nullptr;            // the unit shown
    bag_pnl_t* bag = nullptr;          // the bag panel
    eqpt_pnl_t* eqpt = nullptr;        // the equipment panel
    std::vector<wnd_t*> lit;           // buttons lit while an item is dragged
    int32_t drag_qty = 0;              // count of the drag in progress

    void create() override;
    int on_event(int32_t id) override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void paint() override;
    // Hint buttons: the buttons to light for the hovered or dragged item.
    std::vector<wnd_t*> hint_btns() const;
};

// Equipment panel new: created, registered and built under the parent.
eqpt_pnl_t* eqpt_pnl_new(uint32_t style, wnd_t* parent, int32_t slot_kind, int32_t set_kind);
// Equipment and bag window new: at the parent's origin, 532 wide, both panels inside.
eqpt_bag_pnl_t* eqpt_bag_pnl_new(uint32_t style, wnd_t* parent);
