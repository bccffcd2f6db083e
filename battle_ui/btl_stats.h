// Battle statistics: 126 counters per unit and per side, counted from the battle rules' events,
// kept as two blocks (every battle, the previous or running battle) and saved as keyed sections.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "units/record/u_unit.h"

class kv_doc_t;
class act_t;
struct btl_order_t;
struct roll_res_t;
struct dmg_res_t;

// Battle statistics rows: row 0 holds nothing.
inline constexpr int32_t bs_rows = unit_t::n_btl_stats;
// Battle statistics: the two blocks, all battles (0) and the previous battle (1).
using btl_stats_t = std::array<std::array<int64_t, bs_rows>, 2>;

// Row flags.
inline constexpr int32_t bsf_hdr = 0x1;      // group header
inline constexpr int32_t bsf_pct = 0x2;      // shown as a percentage
inline constexpr int32_t bsf_max = 0x4;      // the party total takes the members' maximum
inline constexpr int32_t bsf_detail = 0x8;   // detail row or group
inline constexpr int32_t bsf_no_btl = 0x10;  // no per-battle average
inline constexpr int32_t bsf_no_turn = 0x20; // no per-turn average

// "bs_cfg" bits that change the counting.
inline constexpr int32_t bs_bit_mnn_dmg = 24;   // minions' damage and kills counted
inline constexpr int32_t bs_bit_mnn_othr = 25;  // minions' other statistics counted
inline constexpr int32_t bs_bit_gross = 26;     // damage counted before reduction

// Statistic row definition: id, save key, caption text key, flags, group (headers only).
struct btl_stat_def_t {
    int32_t id = 0;
    const char* key = "";
    const char* label = "";
    int32_t flags = 0;
    int32_t group = 0;
};

// Statistic definition of a row; row 0 (and any id out of range) is the empty row.
const btl_stat_def_t& btl_stat_def(int32_t id);
// Statistic row by save key; -1 when no row has it.
int32_t btl_stat_row(std::string_view key);
// "bs_cfg" bit test.
bool bs_bit(int32_t bit);

// Side totals: the party (side 0) and the enemies (every other side).
btl_stats_t& btl_stats_pty();
btl_stats_t& btl_stats_enm();
// Side total of a unit.
btl_stats_t& btl_stats_side(const unit_t& u);
// Minion: a unit of side 0 that is not a built character.
bool btl_stat_minion(const unit_t& u);

// Counting (every one adds to both blocks).
void btl_stat_add(unit_t& u, int32_t row, int64_t n);
// As btl_stat_add, but nothing for a minion unless bit 25 is set.
void btl_stat_add_if(unit_t& u, int32_t row, int64_t n);
// Raises the unit's and its side total's counter to n.
void btl_stat_max(unit_t& u, int32_t row, int64_t n);
// pct = num x 100 / den (0 when den is 0), saturated, per block.
void btl_stat_rate(btl_stats_t& s, int32_t num, int32_t den, int32_t pct);
// The master's own row and its maximum row, and rows 15 and 38; not its side total.
void btl_stat_add_mstr(unit_t& master, int32_t row, int32_t max_row, int64_t n);

// Action predicates kept with the statistics.
bool act_counts_as_spl(const act_t& a);
bool act_is_cm_or_spl(const act_t& a);
bool act_is_fob(int32_t id);
bool kind_is_wpn(int32_t kind);
// Bit toggle: flips one bit of the mask; the bit's new value.
bool bit_toggle(int32_t& mask, int32_t bit);

// Events of the battle rules.
void btl_stats_begin(const std::vector<unit_t*>& members);
void btl_stats_turn(unit_t& u);
// An order carried out: the action of its id, failed when it was used up without effect.
void btl_stats_act(unit_t& u, const btl_order_t& o, bool failed);
// An attack resolved (only hostile actions count).
void btl_stats_atk(unit_t& a, unit_t& t, const btl_order_t& o, const roll_res_t& res);
// Damage source of a change of hit points: a unit outside an action (with its kind), or the
// acting unit with its order; neither: only the victim's rows count.
struct bs_src_t {
    unit_t* src = nullptr;           // source unit outside an action
    int32_t kind = 0;                // its source kind (2 over time, 3 bounced)
    unit_t* actor = nullptr;         // acting unit of the current action
    const btl_order_t* order = nullptr;  // and its order
    int32_t fe_bonus = 0;            // favoured-enemy bonus of the hit
    int32_t smite_bonus = 0;         // smite bonus of the hit
};
void btl_stats_dmg(unit_t& victim, const dmg_res_t& r, bool killed, const bs_src_t& s);
void btl_stats_kill(unit_t& killer, unit_t& victim);
void btl_stats_end(int32_t result, const std::vector<unit_t*>& members);
// Party total rebuilt from the members: maxima for flag 0x4 rows, sums elsewhere, rates again.
void btl_stats_pty_rebuild(const std::vector<unit_t*>& members);
// Both side totals zeroed (a new game).
void btl_stats_sides_clear();

// Save section: "[name]" then "key=value" for every counter that is not 0.
void btl_stats_sect_write(const std::array<int64_t, bs_rows>& block, kv_doc_t& doc, const char* name);
// Read section: an absent section keeps the block; a present key (a row key, or a row number of
// older files) sets its counter; other keys and unreadable values are skipped.
void btl_stats_sect_read(std::array<int64_t, bs_rows>& block, const kv_doc_t& doc, const char* name);

// Binds the statistics to the battle rules' and the saves' hooks.
void btl_stats_bind();
