// The arena upgrades dialog: one group per upgrade with its five levels and its one-off
// upgrades, bought with glory points at a click; a reset sells them back at a percentage.
#pragma once

#include <cstdint>

#include "base/str.h"
#include "gui/dlg.h"
#include "gui/lv.h"

class lbl_t;
class btn_t;

// Level item colours of the upgrade groups.
inline constexpr uint32_t upd_col_done = 0xFFEECC88;  // bought
inline constexpr uint32_t upd_col_can = 0xFFFFFFFF;   // next, or a one-off within reach
inline constexpr uint32_t upd_col_short = 0xFF800000; // next, but short of glory or party level
inline constexpr uint32_t upd_col_lock = 0xFF404040;  // further levels, one-offs of a higher rank

// Upgrade group: an upgrade's name, picture, five levels and one-offs.
class upd_grp_t : public wnd_t {
public:
    int32_t upd = 0;            // the upgrade shown
    lbl_t* name = nullptr;      // its name
    wnd_t* pic = nullptr;       // its picture
    lv_t* lvs = nullptr;        // the five levels
    lv_t* subs = nullptr;       // the one-offs (value: the one-off id)

    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void draw_bg() override;
    // Binds the group to an upgrade: name, picture, levels and the one-offs on offer now.
    void set_upd(int32_t id);
    // The items' states, colours and tooltips from the run's glory, levels and party level.
    void refresh_states();
};

// Upgrades dialog: the glory label, the reset button and the groups.
class glory_dlg_t : public dlg2_t {
public:
    lbl_t* glory = nullptr;          // the glory points
    btn_t* rst = nullptr;            // the reset button
    std::vector<upd_grp_t*> grps;    // the groups, in upgrade list order

    ~glory_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

// Level up: the run's level of the upgrade + 1 (an absent one becomes 1); the new level.
int32_t arn_upd_level_up(int32_t id);
// Level tooltip: "%s Lv%d" over the brief text formatted with level x |pct|.
Str arn_upd_lv_tip(int32_t id, int32_t level);
// Required party level of level item i (0..4): 1 for the first, else 10 x i.
int32_t arn_upd_lv_req(int32_t i);
// Refund percentage: "rst_arn_upds_pct" (80 when missing), read once.
int32_t arn_rst_pct();
// The dialog, made on first use, its groups refreshed.
glory_dlg_t* glory_dlg_make();
// Opens the dialog (made on first use) and runs it.
void glory_dlg_open();
// The dialog once made (tests), else null.
glory_dlg_t* glory_dlg();
