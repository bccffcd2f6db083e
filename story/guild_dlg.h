// Guild windows: the membership dialog (every level with its seal, features, requirements and fee)
// and the elite rewards window (progress towards the reward rules; in a town, one reward to take).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"

// Elite reward list value of a header row (not selectable).
inline constexpr int32_t er_hdr_value = 0x40000002;
// Elite reward list values of the gold and experience replacements.
inline constexpr int32_t er_gold_value = -2;
inline constexpr int32_t er_axp_value = -100;
// A feature's value counts down from -1000, so that features 2 and 100 are not taken for the gold
// and the experience.
inline constexpr int32_t er_fea_value_base = -1000;
inline constexpr int32_t er_fea_id_max = 1000000000;
inline constexpr int32_t er_fea_value(int32_t id) { return er_fea_value_base - id; }

// Elite reward rows: what the window lists, with the rewards behind the rule rows.
struct er_rows_t {
    bool collect = false;              // a reward may be taken
    std::vector<Str> texts;            // row texts
    std::vector<int32_t> values;       // row values (rule index + 1, header, replacements)
    std::vector<int32_t> excluded;     // values of disabled rows
    std::map<int32_t, itm2_t> rewards; // by rule key: the rolled reward (collect) or the placeholder
    int32_t best_mod = -1;             // best "mod" of the met rules
    int32_t gold = 0;                  // the gold replacement
    int32_t axp = 0;                   // the experience replacement
};

// Membership level list row: the title, the features of known levels, the level number.
Str alv_row_text(int32_t i);
// Membership dialog: shows every level modally, the member's selected.
void alv_dlg_run();
// Elite reward item id of a rule: 9240 + clamp(min(party level / 5 + 1, 4) + mod, 0, 6).
int32_t er_rwd_id(int32_t key);
// Elite reward rows: the rows of the window in a mode; the rewards rolled in collect mode under
// the month's seed.
er_rows_t er_rows(bool collect);
// Elite reward take: pays the chosen row out and resets the four counters; false for a row that
// gives nothing (the counters then stay).
bool er_take(const er_rows_t& rows, int32_t value);
// Elite rewards window: collect mode in a town with a reward owed, else view mode.
void er_window(bool in_town);
