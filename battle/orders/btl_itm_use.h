// Actions that do not come from a plain battle order: a lasting area acting on the units inside
// it, an item's power used in battle, and an action-bar entry used between battles (a potion from
// the bar). Each reuses the order's target walk and per-unit handling.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/field/btl_area.h"

class itm2_t;

// Item use hooks: services of the bag and the scenes; an empty hook gives the answer beside it.
struct itm_use_hooks_t {
    // Action animation of a power over a unit outside battle (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, int32_t pwr)> act_ani;
    // User notice: floated (flag 1) and into the message log (flag 2) (empty: ui_notify).
    // seam: empty in the game, read through itm_use_notice; tests replace it
    std::function<void(const Str& text, uint32_t colour, uint32_t flags)> notice;
};
// Item use hooks: the one set.
itm_use_hooks_t& itm_use_hooks();
// Item use notice: ui_notify, or the seam's answer when a test set it.
void itm_use_notice(const Str& text, uint32_t colour, uint32_t flags);

// Bag item reference: how an item order and an action-bar entry of id 5 name a party-bag slot
// (the slot + 1, so that 0 stays "no item chosen"); 0 for a slot outside the bag.
int32_t bag_itm_ref(int32_t slot);
// Bag item by reference: the party-bag item a reference names; null for 0, a reference outside
// the bag or an empty slot.
itm2_t* bag_itm_by_ref(intptr_t ref);
// Order item: the item the order names through the hook, else the party-bag item its argument
// refers to.
itm2_t* order_itm(const unit_t& u, const btl_order_t& o);

// Do effect area: a lasting area acting on the units in its cells; nothing is paid, checked or
// followed up, since the area's action was paid when it was cast.
class do_eff_area_t : public do_act_t {
public:
    do_eff_area_t(unit_t& caster, const btl_order_t& o, const eff_area_t& a, const std::vector<pt_t>& cells_);
    ~do_eff_area_t() = default;

    bool run() override;
    void apply_all(const atk_info_t& r, const std::vector<pt_t>& cells) override;
    int32_t apply_at(const atk_info_t& r, pt_t p) override;
    void roll_mods(atk_info_t&, unit_t&, int32_t&) override {}
    bool take_unit(unit_t& u) override;
    void note_unit(unit_t& u, bool hit) override;

    eff_area_t eff;          // copy of the area: it may burn or be cleared while it acts
    std::vector<pt_t> cells; // the area's cells it acts on
};

// Area act: the lasting area applied now to the units on those of its cells.
void area_act(const eff_area_t& a, const std::vector<pt_t>& cells);

// Use item context: an item's power used in battle; no announcement, spell failure, self
// conditions, checks, costs or follow-ups.
class use_item_t : public do_act_t {
public:
    use_item_t(unit_t& a, const btl_order_t& o, const itm2_t& item) : do_act_t(a, o), itm(&item) {}
    ~use_item_t() = default;

    bool run() override;
    void roll_mods(atk_info_t&, unit_t&, int32_t&) override {}

    const itm2_t* itm;  // the item used (not owned)
};

// Use item in battle: the order's item used; one piece is always taken.
void use_item_in_btl(unit_t& u, const btl_order_t& o);

// Action-bar entry used outside battle: entry id 5 uses the item it designates.
struct out_ent_t {
    int32_t id = 0;           // entry id; 5 uses an item
    itm2_t* itm = nullptr;    // the item of an entry 5 (not owned)
};
// Entry id of an item use.
inline constexpr int32_t ent_use_itm = 5;

// Do action outside battle: the entry used on its own unit, without rolls or a target walk.
class do_act_out_btl_t : public do_act_t {
public:
    do_act_out_btl_t(unit_t& u, const out_ent_t& e);
    ~do_act_out_btl_t() = default;

    bool run() override;

    out_ent_t ent;  // the entry
};

// Item use outside battle: the entry used when it may be; a healing item at full hit points is
// refused with a notice and kept.
void itm_use_out_btl(unit_t& u, const out_ent_t& e);
