// Spell lists and power scaling over the power records: the spells of a class and ring, the
// highest-level powers of a list, and how a power's damage and attacks grow with the caster level.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "rules/dmg.h"

class Pwr;

// Power scaling hooks: game state and mark-up of later subsystems; an empty hook gives the answer
// named beside it.
struct pwr_scale_hooks_t {
    // Adventure mode: a game of the adventure mode is going on.
    // seam: empty reads game_mode, read through pwr_adv_mode; replaced by PwrScaleTest
    std::function<bool()> adv_mode;
    // Game difficulty of the adventure (empty: 0).
    // filled by units/save/u_adv_cfg.cpp
    std::function<int32_t()> game_diff;
    // Make power name: the name mark-up of a power with name flags.
    // seam: empty calls mk_pwr_name, read through pwr_name_markup; replaced by PwrScaleTest
    std::function<Str(int32_t id, uint32_t flags)> mk_pwr_name;
};
// Power scaling hooks: the one set.
pwr_scale_hooks_t& pwr_scale_hooks();
// Adventure mode: game_mode is the adventure's, or the seam's answer when a test set it.
bool pwr_adv_mode();

// Power name mark-up: mk_pwr_name, or the seam when a test set it.
Str pwr_name_markup(int32_t id, uint32_t flags);

// ---- Spell lists ----

// Spell ids: "_spl_ids"; in adventure mode above difficulty 2 without power 165 (made once).
const std::vector<int32_t>& spl_ids();
// Spell filter: the spells of ids listed for class c (0 any) at ring r (0 any), in list order.
std::vector<int32_t> spl_filter(const std::vector<int32_t>& ids, int32_t c, int32_t r);
// Spell list: spl_filter over spl_ids.
std::vector<int32_t> spl_list(int32_t c, int32_t r);
// Spell list text: the name mark-up of each spell of spl_list, one per line.
Str spl_list_text(int32_t c, int32_t r);
// Powers top level: the ids of the highest power level in the list, ties in list order.
std::vector<int32_t> pwrs_top_level(const std::vector<int32_t>& ids);
// Spells of school: the ids of "_spl_ids" whose action school equals it.
std::vector<int32_t> spls_of_school(int32_t school);
// Class top ring: the highest ring class c reaches at a class level (-1 none).
int32_t cls_top_ring(int32_t c, int32_t lv);

// ---- Damage and attacks by caster level ----

// Damage term scale: the term grown to a level (the 426 dice, the level scaling, the extra damage).
void dmg_term_scale(dmg_term_t& t, const Pwr& p, int32_t lv);
// Damage terms scale: dmg_term_scale on every term whose count is not negative.
void dmg_terms_scale(dmg_vec_t& list, const Pwr& p, int32_t lv);
// Epic damage bonus: the extra damage of a power above caster level 20.
int32_t epic_dmg_bonus(const Pwr& p, int32_t cl);
// Epic damage bonus by divisor: lv x (lv / 5) / div above level 20 (div 10 when not positive).
int32_t epic_dmg_bonus_div(int32_t lv, int32_t div);
// Extra attacks: the number of attacks of a power at a caster level.
int32_t extra_atks(const Pwr& p, int32_t cl);

// Power scaling reset: drops the lists made once (tests, reloads).
void pwr_scale_reset();
