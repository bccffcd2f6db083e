// The character manager: the characters kept outside any game, and making or filling a party
// from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"

class unit_t;
class wnd_t;
class lv_t;
class _edt_t;

// Opens the manager in a mode (0 make a new party, 1 add to the current one); true on OK.
bool pc_mgr_run(int32_t mode);
inline bool pc_mgr_make_pty() { return pc_mgr_run(0); }
inline bool pc_mgr_add_to_pty() { return pc_mgr_run(1); }

// Character file path: "saves/pcs/%d.txt" under the program folder.
Str pc_file_path(int32_t n);
// Character legacy number: the first file number a legacy ".pc" file of that name takes: n + 2000
// from 100, n + 1000 from 1 to 99, else 2001; a name whose number would pass the int32 range counts
// as no number.
int32_t pc_legacy_number(const Str& name);
// Character files migrate: every "*.pc" file of the character folders moved to the first free
// "%d.u" of its number, once per run; how many were moved.
int32_t pc_files_migrate();
// Character file number: the first number from "next_pc_id" (2001 when missing or up to 2000)
// without a character file, "next_pc_id" then the one after; 0 when the numbers are used up.
int32_t pc_file_number();
// Character file new: a character made with the level-up dialog and, when save is set, written
// under the next free file number (its path in path_out); none when cancelled.
std::unique_ptr<unit_t> pc_file_new(bool save, Str* path_out);
// Party plain text: the units' forum mark-up without its square-bracket tags.
Str pty_plain_text(const std::vector<unit_t*>& units);
// Character hire cost: the second level cost of a level by a percentage (0: free).
int32_t pc_hire_cost(int32_t lv, int32_t pct);
// Hire percentages of the manager's fee: the arena's and the adventure's.
inline constexpr int32_t pc_hire_pct_arn = 100;
inline constexpr int32_t pc_hire_pct_adv = 500;

// The manager's parts for tests: none before first use.
wnd_t* pc_mgr_wnd();
lv_t* pc_mgr_list();
_edt_t* pc_mgr_name_edt();
// The fee of the checked characters (mode 1) as the last frame counted it.
int32_t pc_mgr_fee();
// Character manager run reset: the migration may run again (tests).
void pc_mgr_run_reset();
