// The house-rule dialog: every shown rule under its group header with a check mark, three bulk
// buttons, and the marks written into the rule variables only when the player confirms. During a
// game each confirmed edit uses one of the limited changes; at the start of a run edits are free.
#pragma once

#include <cstdint>

#include "gui/dlg_lv.h"

// House-rule dialog operations over the rule items (apply_checks).
enum hr_op : int32_t {
    hr_op_changed = 0,   // some mark differs from its variable
    hr_op_apply = 1,     // variables := marks
    hr_op_revert = 2,    // marks := variables
    hr_op_defaults = 3,  // marks := the rows' defaults
    hr_op_clear = 4,     // every mark removed
};

// House-rule dialog.
class hr_dlg_t : public lv_dsc_dlg_t {
public:
    btn_t* def_btn = nullptr;  // the defaults button
    btn_t* clr_btn = nullptr;  // the clear button
    btn_t* rst_btn = nullptr;  // the revert button
    lbl_t* mods_lbl = nullptr; // the changes left (mode 0 only)

    // Create: the dialog frame, the rule list, the three buttons and the changes label.
    void create() override;
    // On message: the bulk buttons run their operation.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Update: revert while something changed; OK in mode 1, or with a change and changes left.
    void update() override;
    // On OK: marks written; in mode 0 the player characters recalculated and one change used.
    void on_ok() override;
    // On show: the list refilled and the changes label set.
    void on_show() override;

    // Refill: the shown rules under their headers, read-only when nothing may change.
    void refill();
    // Apply checks: one operation over the rule items; for hr_op_changed, whether a mark differs.
    bool apply_checks(int32_t op);
};

// House-rule dialog editable: the list may change (mode 1, or changes left).
bool hr_dlg_editable(int32_t mode, int32_t left);
// House-rule dialog new: the dialog made, set up on the desktop, created and registered.
hr_dlg_t* hr_dlg_new(const Str& caption, int32_t dlg_flags, int32_t w, int32_t h, uint32_t style);
// House-rule dialog run: the one dialog run modally in a mode; true when confirmed.
bool hr_dlg_run(int32_t mode);
// House-rule dialog: the one dialog, or none before the first run (tests).
hr_dlg_t* hr_dlg();
