// The skills dialog: a unit column (the party entry, then the members), the skill list of the
// entry under the pointer or selected, and a description pane. A member's lines carry an add
// button that buys a rank; in the arena a retrain button takes the ranks back for gold. Also the
// skill pick box in which the guild's services let the player choose skills to learn.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/dlg_lv.h"

class btn_t;
class menu_t;
class tex_t;
class u_bar_t;
class unit_t;
struct sel_dlg_cfg2_t;

// Skills dialog options: the popup's results.
inline constexpr int32_t skl_cfg_desc = -11;   // "show_skl_desc"
inline constexpr int32_t skl_cfg_rank = -12;   // "show_skl_rank"
inline constexpr int32_t skl_cfg_mods = -13;   // "show_skl_mods"
inline constexpr int32_t skl_cfg_size = -14;   // "skl_li_s" 64 / 48

// Skills dialog.
class skl_dlg_t : public lv_dsc_dlg_t {
public:
    u_bar_t* col = nullptr;        // the unit column
    btn_t* retrain = nullptr;      // the retrain button
    unit_t* shown = nullptr;       // the member whose points the bottom bar shows (none: party entry)
    tex_t* bg_w = nullptr;         // line background with a shown unit (tinted by the line)
    tex_t* bg = nullptr;           // line background of the party entry

    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void update() override;
    void on_cfg() override;

    // Entry unit: the column's hot entry when it holds one, else its selected entry; null for none.
    unit_t* entry_unit() const;
    // Refill: the skill list for the entry's unit.
    void refill();
    // Reselect: the column selects its selected entry again (entry 0 when none), refilling the list.
    void reselect();
    // Options fill and apply: the popup's four check items; a chosen result flips its option.
    void cfg_fill(menu_t* mn) const;
    void cfg_apply(int32_t value);
};

// Skills dialog make: the window set up with the style and size, captioned, flagged, created and
// registered.
skl_dlg_t* skl_dlg_make(const Str& caption, int32_t dlg_flags, int32_t w, int32_t h, uint32_t style);
// Skills dialog run: the one dialog (made on first use), its column refilled, run modally.
void skl_dlg_run();
// The dialog once made (null before), for tests and frames.
skl_dlg_t* skl_dlg();

// Skill pick box: a check list of the skills (icon and name, the description as tooltip, value the
// id) fitted to 25 rows, at most most_n checked (0: no limit); true on OK with the checked ids in
// cfg.checked, in list order.
bool skl_pick_box(sel_dlg_cfg2_t& cfg, const std::vector<int32_t>& ids, int32_t most_n);
// Skill pick tooltip: the skill's description for a value other than 0; always true.
bool skl_pick_tip(Str& out, int32_t value);
