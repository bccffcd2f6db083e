// The businesses dialog: the list of the party's businesses with the information text of the
// selected one, its manage and take-all buttons, the date label and the options popup.
#pragma once

#include <cstdint>

#include "gui/dlg.h"
#include "gui/dlg_lv.h"

// Businesses dialog (list with description).
class buss_dlg_t : public lv_dsc_dlg_t {
public:
    btn_t* mng_btn = nullptr;     // manage: the command menu of the selected business
    btn_t* tk_all_btn = nullptr;  // take the products of every business
    lbl_t* date_lbl = nullptr;    // the next delivery and settlement dates

    ~buss_dlg_t() override;
    // Create: the list dialog, the help key, the two buttons and the date label.
    void create() override;
    // Update: the buttons enabled by the businesses' state.
    void update() override;
    // On show: the date label.
    void on_show() override;
    // On message: the buttons, a right click on the list, the rows' tooltips.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // On configuration: the options popup.
    void on_cfg() override;

    // Refill: the rows again, the description of the selected one.
    void refill();
};

// Businesses dialog: the one dialog, or null before the first opening.
buss_dlg_t* buss_dlg();
// Open businesses dialog: made, sized, given caption and style, built and registered.
buss_dlg_t* open_buss_dlg(const Str& caption, uint32_t style, int32_t w, int32_t h, int32_t flags);
// Business options menu: the options popup of the dialog at its options button.
void business_options_menu(buss_dlg_t& d);

// Values of the options popup items that are not bits of bus_cfg.
inline constexpr int32_t bus_opt_clr_mrks = 1;
inline constexpr int32_t bus_opt_ivt = 3;
// Log option bits that "s_ivt" inverts.
inline constexpr int32_t bus_cfg_logs = 0x3e004000;
// Icon size bits of the town strip: 64, 48, 32 pixels.
inline constexpr int32_t bus_cfg_icos = 0x700000;
