// Stack arithmetic shared by every item container: the quantity rule, merging, moving into an
// empty slot, swapping, spreading over slots, the kind filters, merging and sorting item lists,
// and the quantity choices of the bag windows.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"

// Stack limit of the bags, the bank store and lists.
inline constexpr int32_t itm_stack_cap = 1000000000;
// Pseudo-item template ids: credits rather than items; the count is the amount.
inline constexpr int32_t itm_id_xp = fid::itm_tpl_itm_xp;
inline constexpr int32_t itm_id_guild_xp = fid::itm_tpl_itm_guild_xp;
inline constexpr int32_t itm_id_gold = fid::itm_tpl_itm_gold;
inline constexpr int32_t itm_id_supplies = fid::itm_tpl_itm_supplies;
inline constexpr int32_t itm_id_spell_mats = fid::itm_tpl_itm_spell_mats;
// Item type of trade goods.
inline constexpr int32_t itm_type_goods = 33;
// Slot move flags: a second target takes what the first did not; ammunition left out.
inline constexpr int32_t smm_second = 0x8000;
inline constexpr int32_t smm_no_ammo = 0x10000;

// Inventory hooks: services of later subsystems; an empty hook gives the answer beside it.
struct inv_hooks_t {
    // Guild experience add: n more guild experience (empty: nothing).
    // filled by story/guild_lv.cpp
    std::function<void(int32_t n)> guild_xp_add;
    // Followers capacity add: the carrying capacity hired carriers add (empty: unchanged).
    // filled by story/npcs_bind.cpp
    std::function<void(int32_t& cap)> followers_cap_add;
    // Generated-world capacity bonus: the percentage raise of the capacity (empty: unchanged).
    // filled by story/guild_lv.cpp
    std::function<void(int32_t& cap)> adv2_cap_bonus;
    // Crafting can raise enhancement: whether an item's enhancement can still be raised (empty:
    // the enhancement is below the item's cap).
    // filled by business/business_bind.cpp
    std::function<bool(const itm2_t& item, int32_t flag)> cft_can_raise_enh;
    // Item paid price: what one unit cost (empty: the price field above 0, else the template's cost).
    // filled by world/world_bind.cpp
    std::function<double(const itm2_t& item)> itm_paid_price;
    // Scene notice: the floating notice of a text key (empty: the user notice of its name).
    // filled by scenes/scenes_bind.cpp
    std::function<void(const Str& key)> scene_notice;
};
// Inventory hooks: the one set.
inv_hooks_t& inv_hooks();

// Last filled: the slot that a merge or move last wrote into (null at start).
itm2_t*& itm_last_filled();

// Item quantity normalise: cuts the request q to the stack; returns it as it stood before the cut
// (-1 the whole, -2 half at least 1; 0, other negatives and any request on an empty stack as given).
int32_t itm_qty_norm(const itm2_t& item, int32_t& q);
// Is charged: the template gives more than one use.
bool itm_charged(const itm2_t& item);
// Partly used: a charged stack whose item in use has uses left below the maximum.
bool itm_part_used(const itm2_t& item);
// Is pseudo: one of the credit template ids.
bool itm_is_pseudo(int32_t id);

// Item merge: q units of src onto a same-kind dst, up to limit; the units moved.
int32_t itm_merge(itm2_t& src, itm2_t& dst, int32_t q, int32_t limit);
// Item move empty: q units of src into an empty dst, up to limit; the units moved.
int32_t itm_move_empty(itm2_t& src, itm2_t& dst, int32_t q, int32_t limit);
// Item swap or merge: between an equipment slot and another place (limit of place 2).
int32_t itm_swap_or_merge(itm2_t& src, itm2_t& dst, int32_t q);
// Item bag swap: between bag slots (limit 1000000000); merge, move, else the slots exchange.
int32_t itm_bag_swap(itm2_t& src, itm2_t& dst, int32_t q);
// Item put limited: merge, else move, with the source's limit for a place; no swap.
int32_t itm_put_limited(itm2_t& src, itm2_t& dst, int32_t place, int32_t q);
// Item put limited test: whether a merge or move would move anything (no limit); nothing changes.
bool itm_put_limited_test(const itm2_t& src, const itm2_t& dst);

// Spread step: what itm_spread tries on each slot.
enum class spread_t : int32_t {
    merge,  // merge onto same-kind stacks
    move,   // move into empty slots
};
// Item spread: one step slot by slot until q is placed or the slots end; the units moved.
int32_t itm_spread(itm2_t& src, std::span<itm2_t> slots, int32_t q, int32_t limit, spread_t step);
// Item spread any: merges, else moves (bag limit); true when anything moved.
bool itm_spread_any(itm2_t& src, std::span<itm2_t> slots, int32_t q);
// Item slot for: the same-kind slot (unless both are partly used charged stacks), else the
// first empty slot; -1 when none.
int32_t item_slot_for(std::span<const itm2_t> slots, const itm2_t& item);

// Vector put: merges into equal stacks, else appends a copy with the quantity; true.
bool vec_put(itm2_t& item, std::vector<itm2_t>& v, int32_t q);
// Goods average price: the first same-kind goods stack of v takes the average price paid of it
// and q units of the item (prices of 0 or less count as the template's cost).
void goods_avg_price(const itm2_t& item, std::vector<itm2_t>& v, int32_t q);
// Item price paid: the price paid, or the template's cost when 0 or less.
int64_t itm_paid_or_cost(const itm2_t& item);

// Kind matches: the transfer filter (0/100 all, a type, 110 arms and armour, 111 wearables, 140
// raw materials, 112 arms and armour without enhancement, 114 enhanced arms, armour and wearables).
bool itm_kind_match(const itm2_t& item, int32_t filter);
// Slots move matching: every matching stack whole into dst (merges, then empty slots); with
// smm_second the same pass into dst2. Counts each source stack that gave anything, whole.
int32_t slots_move_matching(std::span<itm2_t> src, std::span<itm2_t> dst, std::span<itm2_t> dst2, int32_t filter,
                            int32_t flags);
// Slots move all: each stack to the same index of dst, else spread; the stacks that moved.
int32_t slots_move_all(std::span<itm2_t> src, std::span<itm2_t> dst);

// Item slots merge: later stacks of a kind join the first (charged stacks by their rules).
void itm_slots_merge(std::span<itm2_t> slots);
// Item vector merge: the same over a vector.
void itm_vec_merge(std::vector<itm2_t>& v);
// Item order less: gold, supplies, spell materials; enhancement; plus shown; material; goods
// price ratio; template id.
bool itm_order_less(const itm2_t& a, const itm2_t& b);
// Item vector sort: merges, drops empty entries, sorts stably by the item order.
void itm_vec_sort(std::vector<itm2_t>& v);

// Maximum count by weight: the most units of a built-in template within a weight limit.
int32_t max_count_by_weight(int32_t id, double limit);

// Quantity by modifiers: Shift 1, Ctrl half (at least 1), else the whole stack; 0 when empty.
int32_t qty_by_mods(int32_t count, bool shift, bool ctrl);
// Track box: asks a number lo..hi starting at start; the value, or 0 when cancelled.
using qty_box_fn = int32_t (*)(int32_t lo, int32_t hi, int32_t start);
// Quantity pick with Shift: Shift the box (start min(count, 10)); else whole with Ctrl or mode 2, else 1.
int32_t qty_pick_shift(int32_t count, bool shift, bool ctrl, int32_t mode, qty_box_fn box);
// Quantity pick with Ctrl: Ctrl whole; Shift 1; else the box starting at the count.
int32_t qty_pick_ctrl(int32_t count, bool shift, bool ctrl, qty_box_fn box);
// Quantity help text: the first (which 0) or second (1) explanation of the choices.
Str qty_help_text(int32_t which);
