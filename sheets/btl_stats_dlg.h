// The battle statistics report: its text (a table of the counters per member, party and enemies)
// and the dialog that shows it with its view bar and options menu.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "battle_ui/btl_stats.h"

class btn_t;
class wnd_t;

// Report column: a unit's face and counters (a member, or the party or enemy placeholder).
struct bs_col_t {
    const unit_t* u = nullptr;           // whose face heads the column
    const btl_stats_t* stats = nullptr;  // the counters shown
};

// Report columns of a mask: the members (bit 20), the party total (21), the enemy total (22).
std::vector<bs_col_t> btl_stats_cols(int32_t mask);
// Report text of the columns under a "bs_cfg" mask.
Str btl_stats_report(const std::vector<bs_col_t>& cols, int32_t mask);
// Header text: each column's face at its x.
Str btl_stats_header(const std::vector<bs_col_t>& cols);
// Opens the report; prv shows the previous battle for this showing.
void btl_stats_dlg_open(bool prv);
// The report dialog's parts for tests: null before first use.
wnd_t* btl_stats_dlg_wnd();
btn_t* btl_stats_dlg_menu_btn();
// Fills the rewards dialog's statistics hook.
void btl_stats_dlg_bind();
