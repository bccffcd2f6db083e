// Item effects on units: the worn items' effects summed into the unit's item bonuses (the best
// value of each kind counts, with a coloured explanation grouped by enchantment category), the
// speed bonus from items and the extra damage terms an item's effects add to an attack.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/str.h"
#include "rules/dmg.h"
#include "units/stats/u_stat_calc.h"

class itm2_t;
class unit_t;

// Item bonus values: the best value per item-bonus kind.
using ibns_arr_t = std::array<int32_t, u_stat_calc_t::n_ibns>;
// Item bonus sources: the item that gave each best value (null: none).
using isrc_arr_t = std::array<const itm2_t*, u_stat_calc_t::n_ibns>;
// Item bonus texts: the lines of each effect kind (1..6 the abilities), in kind order (plain
// strings: they grow line by line).
using itm_bns_txts_t = std::map<int32_t, std::u16string>;

// Item-bonus slot of an effect kind: the index of the bonus block it competes for, -1 for a kind
// that counts nothing there (abilities, skills and damage kinds included).
int32_t ie_kind_ibns(int32_t kind);
// Item-bonus line: adds an entry and an item's line to a kind's text, green when it became the
// best (every earlier green line of the kind turning grey), else grey.
void itm_bns_line_add(itm_bns_txts_t& txts, int32_t kind, const Str& entry, const Str& item_line, bool best);
// Unit item bonuses: sums the effects of the usable worn items into the block, the per-kind
// texts and the unit's item-effect lists; with out, the grouped explanation is appended to it.
void u_item_bonuses(unit_t& u, ibns_arr_t& ibns, isrc_arr_t& isrc, itm_bns_txts_t& txts, Str* out);
// Unit item speed: the largest kind-28 magnitude among the usable worn items, 0 when none.
int32_t u_item_spd(const unit_t& u);
// Item damage terms: the item's extra damage terms added to an attack that has terms already;
// alignment 0 takes every kind but 44, a target alignment only kind 44 of a matching alignment.
// Returns the effects that added a term.
std::vector<int32_t> itm_dmg_terms(const itm2_t& item, dmg_vec_t& dmgs, Str& txt, int32_t aln);
// Item-effect label: its "a" text, else its name.
Str ie_label(int32_t e);
// Item-effect skills: the skills "_ie_skls" lists for the effect's ref (empty when missing).
const std::vector<int32_t>& ie_skls(int32_t e);
