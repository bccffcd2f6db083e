// Unit selection dialogs: pick one unit, or check several up to a maximum.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class unit_t;
class wnd_t;
class u_lv_t;
class btn_t;

// Selection flags of sel_pcs_dlg_run.
inline constexpr int32_t spf_first = 0x800;     // the first unit starts checked
inline constexpr int32_t spf_all = 0x1000;      // every unit starts checked
inline constexpr int32_t spf_none_ok = 0x2000;  // OK allowed with nothing checked

// Select one (a null or empty title means "s_sel_pcs"): the chosen unit after OK or a click on a unit, else null.
unit_t* sel_pc_dlg_run(const std::vector<unit_t*>& units, const Str* title);
// Select one with row texts: the same, each unit's row captioned by its text (when the counts agree).
unit_t* sel_pc_dlg_run(const std::vector<unit_t*>& units, const std::vector<Str>& texts, const Str* title);
// Select several: true after OK, chosen then holding the checked units in list order. Without
// spf_first or spf_all the units already in chosen start checked. A maximum above 0 caps the count.
bool sel_pcs_dlg_run(const std::vector<unit_t*>& units, std::vector<unit_t*>& chosen, int32_t flags, const Str* title,
                     int32_t maximum);

// The two dialogs' parts for tests and owners: null before first use.
wnd_t* sel_pcs_dlg_wnd();
u_lv_t* sel_pcs_dlg_list();
btn_t* sel_pcs_dlg_chk_all();
btn_t* sel_pcs_dlg_ok();
wnd_t* sel_pc_dlg_wnd();
u_lv_t* sel_pc_dlg_list();
