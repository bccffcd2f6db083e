// The unit dialog: the modal character screen with the party bar, the unit sheet with its section
// strip, and beside it the equipment of a built character or a plain text view for other units.
// Closing it queues the sheet-closed game command so that the current scene refreshes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "gui/dlg.h"
#include "gui/wnd_held.h"

class eqpt_bag_pnl_t;
class mmo_t;
class u_bar_t;
class u_xs_strip_t;
class unit_t;

// Unit dialog size and style (centred on the screen).
inline constexpr int32_t u_dlg_w = 1024;
inline constexpr int32_t u_dlg_h = 800;
inline constexpr uint32_t u_dlg_style = ws_hcentre | ws_vcentre;
// Refresh message: the shown unit is shown again.
inline constexpr uint32_t u_dlg_msg_refresh = 0xB004;
// Configuration key of the dialog's section mask and its default (abilities and conditions).
inline constexpr const char16_t* u_dlg_cfg_key = u"_u_xs_dlg_cfg";
inline constexpr int32_t u_dlg_cfg_def = 66;

// Unit dialog.
class unit_dlg_t : public dlg2_t {
public:
    unit_t* unit = nullptr;        // the unit shown (not owned)
    u_bar_t* bar = nullptr;        // the party bar
    wnd_held_t<mmo_t> hdr;         // the sheet text view
    wnd_held_t<mmo_t> memo;        // the plain text view of units that are not built characters
    wnd_held_t<eqpt_bag_pnl_t> eqpt;  // the equipment panel beside the party bag
    u_xs_strip_t* opts = nullptr;  // the section strip inside the sheet view
    int32_t flags = 0;             // sheet flags: the expanded sections

    ~unit_dlg_t() override;
    void create() override;
    int on_event(int32_t id) override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;

    // Set unit: shown here and in the shared state, its place in the bar found, 0xB000 notified.
    void set_unit(unit_t* u);
    // Refill sheet: the sheet view's text and background for the unit and flags.
    void refill_sheet();
    // Show panel: the equipment panels for a built character, the plain view for any other unit.
    void show_panel();
};

// Unit dialog new: set up at (0, 0, w, h) on the desktop, titled, created and registered.
unit_dlg_t* unit_dlg_new(const Str& title, intptr_t value, int32_t w, int32_t h, uint32_t style);
// Unit dialog show: the dialog run modally on a unit looked up in a list (null: the party's members).
void u_dlg_show(unit_t& u, const std::vector<unit_t*>* list);
// Unit dialog show party: on the first member of the player party (nothing without members).
void u_dlg_show_pty();

// Shared state of the open dialog: the unit shown, the list it is looked up in, its place in the bar.
struct u_dlg_state_t {
    unit_t* unit = nullptr;         // the unit shown (null while closed)
    std::vector<unit_t*> list;      // the units the bar's indices stand for
    bool open = false;              // the dialog runs
    rect_t place{0, 0, 0, 0};       // screen rectangle of the unit's place in the bar (empty: none)
};
// Unit dialog state: the one record.
u_dlg_state_t& u_dlg_state();
// Unit dialog window: the dialog once made (null before the first opening).
unit_dlg_t* u_dlg_wnd();

