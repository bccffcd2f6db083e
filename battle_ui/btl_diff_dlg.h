// The battle difficulty dialog: a bar of the seven presets, the track rows of the side modifiers,
// the enemy planning level and the switches, kept for the run; and the help icon of a row label.
#pragma once

#include <array>
#include <cstdint>

#include "gui/dlg.h"
#include "units/stats/u_calc_atk.h"

class bar_t;
class _trk_t;
class _cbo_t;
class chk_t;

// Battle difficulty dialog.
class btl_diff_dlg_t : public dlg2_t {
public:
    bar_t* presets = nullptr;         // preset bar: seven 128 x 128 buttons
    std::array<_trk_t*, 6> trks{};    // track rows of fields 1 to 6 (plyr_take_dmg .. enmy_def_mod)
    _cbo_t* ai = nullptr;             // "enmy_ai" choice: default, then AI types 1 to 3
    std::array<chk_t*, 7> chks{};     // switches of fields 7 to 13

    ~btl_diff_dlg_t() override;
    // Create: margins, the preset bar, the rows, the choice and the switches.
    void create() override;
    // On message: a preset button loads that preset into the controls.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Update: the first preset 1..6 equal to the controls (else custom) is selected; the monster
    // equipment switches are off-limits in battle.
    void update() override;

    // Put: a record into the controls (the preset bar selects field 0).
    void put(const btl_diff_cfg_t& c);
    // Get: the controls as a record (field 0 the preset bar's selection).
    btl_diff_cfg_t get() const;
};

// Battle difficulty dialog new: made, set up on the desktop at (0, 0, w, h), created and registered.
btl_diff_dlg_t* btl_diff_dlg_new(const Str& caption, int32_t dlg_style, int32_t w, int32_t h, uint32_t style);
// Battle difficulty dialog: the one kept for the run (made on first use).
btl_diff_dlg_t* btl_diff_dlg();
// Battle difficulty dialog run: true with the edited record on OK; false leaves it unchanged.
bool btl_diff_dlg_run(btl_diff_cfg_t& c);
// Make help icon label: a blank and the help icon whose tooltip is the key's "_nd" text.
Str mk_help_icon_label(const char16_t* key);
