// Action preview and scoring: a context that walks an order's targets like an execution but only
// records what would happen (tooltip text, map markers, a score), and the quick score the battle
// AI gives every candidate order. Neither rolls, logs, nor changes a unit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "battle/orders/btl_act_ctx.h"
#include "rules/dmg.h"
#include "units/combat/u_conds.h"

class act_t;
struct stat_marker_t;

// Statistic roll: one foreseen outcome at a cell.
struct stat_roll_t {
    int32_t hit = 0;                // chance in percent that it takes effect
    dmg_vec_t dmgs;                 // damage terms that would land
    std::vector<cond_app_t> conds;  // condition applications that would land
};

// Statistic outcome: what would happen at one cell.
struct stat_out_t {
    act_outcome_t out{0, pt_t{-1, -1}, 1000000000, nullptr, nullptr};  // last outcome seen here
    std::vector<stat_roll_t> rolls;  // one per outcome, in walk order
    Str atk_txt;                     // attack-modifier text of the first unit outcome
    Str eff_txt;                     // text of the special effect
};

// Point order by x, then y: the map order of the preview's cells.
struct pt_xy_less {
    bool operator()(const pt_t& a, const pt_t& b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

// Preview hooks: rules of other battle parts the preview reads; an empty one gives the plain
// answer named beside it.
struct prev_hooks_t {
    // Roll modifier sum: the number-only situational modifiers of an attack on t, changing the
    // attack sum and the miss chance.
    // seam: empty calls act_roll_mod_sum, read through prev_roll_mods; replaced by BtlPrevTest
    std::function<void(const unit_t& a, const unit_t& t, const btl_order_t& o, const act_t& act, int32_t& sum,
                       int32_t& miss)>
        roll_mod_sum;
    // Damage multiplier of an action for the unit, 0 none.
    // seam: empty calls u_dmg_mult_pwr, read through prev_dmg_mult; replaced by BtlPrevTest
    std::function<int32_t(const unit_t& u, int32_t act)> dmg_mult_pwr;
    // Damage value: the expected damage of the terms on the unit (empty: dmg_expected, with its
    // resistances and reductions).
    // seam: empty in the game, read through prev_dmg_value; tests replace it
    std::function<double(const dmg_vec_t& terms, const unit_t& t)> dmg_value;
    // AI flags: the planner's scratch flags for the unit.
    // seam: empty reads ai_scratch().flags, read through prev_ai_flags; replaced by BtlPrevTest
    std::function<int32_t(const unit_t& u)> ai_flags;
};
// Preview hooks: the one set.
prev_hooks_t& prev_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Roll modifiers: act_roll_mod_sum, the number-only modifiers of an attack on t.
void prev_roll_mods(const unit_t& a, const unit_t& t, const btl_order_t& o, const act_t& act, int32_t& sum,
                    int32_t& miss);
// Damage multiplier: u_dmg_mult_pwr of the action for the unit, 0 none.
int32_t prev_dmg_mult(const unit_t& u, int32_t act);
// Damage value: dmg_expected, the expected damage of the terms on the unit.
double prev_dmg_value(const dmg_vec_t& terms, const unit_t& t);
// AI flags: ai_scratch().flags.
int32_t prev_ai_flags(const unit_t& u);

// Statistic action: the preview context; one lives for one preview.
class stat_act_t : public act_ctx_t {
public:
    stat_act_t(unit_t& a, const btl_order_t& o) : act_ctx_t(a, o) {}
    ~stat_act_t() = default;

    // Run: the target walk; always true.
    bool run() override;
    // On outcome: records the outcome at its cell.
    void on_outcome(atk_info_t& r, const act_outcome_t& o) override;

    std::map<pt_t, stat_out_t, pt_xy_less> cells;  // foreseen outcomes by cell
};

// Statistic text: the tooltip text of a preview that has run.
Str stat_text(const stat_act_t& s);
// Statistic score: the score of a preview that has run (int32 range).
int32_t stat_score(const stat_act_t& s);
// Statistic marks: the markers of a preview that has run; filter keeps the units the action's
// special relation rule accepts.
void stat_marks(const stat_act_t& s, bool filter, std::vector<stat_marker_t>& out);
// Statistic conditions value: the weight of a list of condition applications on a unit.
double stat_conds_value(const std::vector<cond_app_t>& list, const unit_t& t);

// Action preview score: the score of the order's preview; true when it ran.
bool act_preview_score(unit_t& u, const btl_order_t& o, int32_t& score);
// Statistic markers: appends the filtered markers of the order's preview.
void stat_markers(unit_t& u, const btl_order_t& o, std::vector<stat_marker_t>& out);
// Statistic preview: empties the refusal text, appends every marker and writes the tooltip text.
void stat_preview(unit_t& u, const btl_order_t& o, std::vector<stat_marker_t>& marks, Str& text);
// Action score: the AI's quick score of an order; kind 1 scores help, other kinds harm. A ranged
// full attack of a unit with the scratch flag 0x2 becomes order 81.
int32_t act_score(unit_t& u, btl_order_t& o, const act_t& act, int32_t kind);

// Unit has severity: an active condition of the unit has a severity level of at least lv.
bool u_has_sev(const unit_t& u, int32_t lv);
// Unit summon count: the unit's creatures in battle summoned by the power.
int32_t u_summon_count(const unit_t& u, int32_t pwr);
// Summon maximum: the creatures a power may keep in battle at once (1 for power 125, else 2).
int32_t summon_max(int32_t pwr);
