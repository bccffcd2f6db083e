// Simple actions: the orders without targets, rolls or damage (move, swap the weapon set, use an
// item, wait, end the turn, end or dismiss a condition of one's own), run through a small action
// context so the common pre-check and payment still apply; and the knock-back a hit can carry.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"
#include "base/text_rec.h"
#include "battle/orders/btl_act_ctx.h"

// Simple action hooks: services of later battle parts; an empty hook does what is named beside it.
struct simple_hooks_t {
    // Use item in battle: the order's item used by the unit.
    // seam: empty calls use_item_in_btl, read through simple_use_item; replaced by BtlSimple
    std::function<void(unit_t& u, const btl_order_t& o)> use_item_in_btl;
    // Simple grapple end: order 423 ends the unit's condition.
    // seam: empty calls simple_grap_end, read through simple_end_state; replaced by BtlSimple
    std::function<void(unit_t& u, int32_t cond)> simple_grap_end;
    // Simple condition end: order 424 dismisses the unit's condition.
    // seam: empty calls simple_cond_end, read through simple_end_spell; replaced by BtlSimple
    std::function<void(unit_t& u, int32_t cond)> simple_cond_end;
};
// Simple action hooks: the one set.
simple_hooks_t& simple_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Use item: use_item_in_btl, the order's item used by the unit.
void simple_use_item(unit_t& u, const btl_order_t& o);
// End state: simple_grap_end, order 423 ends the unit's condition.
void simple_end_state(unit_t& u, int32_t cond);
// End spell: simple_cond_end, order 424 dismisses the unit's condition.
void simple_end_spell(unit_t& u, int32_t cond);

// Do simple action context: runs one simple order.
class do_simple_act_t : public act_ctx_base_t {
public:
    do_simple_act_t(unit_t& a, const btl_order_t& o) : act_ctx_base_t(a, o) {}
    ~do_simple_act_t() = default;
    bool run() override;
};

// Do simple action: the order run by a simple action context; true when the order was used.
bool do_simple_act(unit_t& u, const btl_order_t& o);

// Unit has end-action condition: a condition of "_conds_end_act" is held.
bool u_has_end_act_cond(const unit_t& u);
// Unit has end-spell condition: a condition of "_conds_end_spl" is held.
bool u_has_end_spl_cond(const unit_t& u);
// Condition end text: "s_ends" (third person) or "s_end", the word space, the condition's name.
Str cond_end_text(int32_t id, bool third);
// Condition dismiss text: "s_dismisses" (third person) or "s_dismiss", the word space, the name.
Str cond_dismiss_text(int32_t id, bool third);
// Unit defend condition: the stance of ending the turn (17 with 4 action points, 16 with 3),
// 0 when the unit cannot act, is not in control of itself or grapples.
int32_t u_defend_cond(const unit_t& u);
// Unit queue order: the order appended to the unit's queue.
void u_queue_order(unit_t& u, const btl_order_t& o);

// Effect: a knock-back table entry, a keyed text with the defence kind its check is made against.
class eff_t : public text2_t {
public:
    eff_t() = default;
    eff_t(const char* key, int32_t def_kind) : text2_t(key), def(def_kind) {}
    int32_t def = 0;  // defence kind of the check (5: combat manoeuvre defence)
};
// Knock-back record: what a hit's effect carries.
struct kb_rec_t {
    int32_t idx = 0;  // effect index 0..3
    int32_t bns = 0;  // check bonus; 1000000000 pushes without a check
};
// Knock-back effect: the table entry of an index; any index outside 0..3 gives entry 0.
const eff_t& kb_effect(int32_t idx);
// Knock-back effects reset: the entries are made and read from "effs" again on next use.
void kb_effects_reset();
// Knock-back apply: the check (unless the bonus is 1000000000), then the push.
void kb_apply(const kb_rec_t& r, unit_t& a, unit_t& t);
// Knock-back push: the effect of the index without a check (1 one cell, 2 one cell and prone,
// 3 two cells and prone).
void kb_push(int32_t idx, unit_t& a, unit_t& t);
