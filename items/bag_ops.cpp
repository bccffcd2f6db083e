// Stack arithmetic shared by every item container.
#include "items/bag_ops.h"

#include <algorithm>
#include <cmath>

#include "base/snippet.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "items/itp.h"

namespace bag_ops {

// Left Ctrl and Shift in the frame's key numbering (their key caps are pictures of the keys).
constexpr int key_ctrl = 0x400000E0;
constexpr int key_shift = 0x400000E1;

// Cut: a 64-bit sum held to limit (and never below 0).
int32_t cut(int64_t v, int32_t limit)
{
    // The sum arrives in 64 bits because two int32 counts added together could overflow before the
    // limit is applied.
    if (v > limit) v = limit;
    return v < 0 ? 0 : static_cast<int32_t>(v);
}

// Order rank of the credit items: gold, supplies, spell materials, then everything else.
int32_t credit_rank(int32_t id)
{
    if (id == itm_id_gold) return 0;
    if (id == itm_id_supplies) return 1;
    if (id == itm_id_spell_mats) return 2;
    return 3;
}

// Goods ratio: price paid to base price, both x 100, as integers; a base below 1 (or not a
// number, from bad data) sorts as 0.
int64_t goods_ratio(const itm2_t& it)
{
    // The result is a percentage of the base price: price 150 on cost 200 gives 1500000 / 20000 =
    // 75. The negated test also catches NaN, and the bound on the next step keeps the conversion
    // to int64 defined for huge costs.
    const double cost = it.tmpl().cost * 100;
    if (!(cost >= 1)) return 0;
    const int64_t base = cost < 9.0e18 ? static_cast<int64_t>(cost) : INT64_MAX;
    return int64_t{it.price} * 100 * 100 / base;
}

// Merges j into i under the stack-merging rules (a partly used j stays beside a partly used i).
void merge_pair(itm2_t& i, itm2_t& j)
{
    const bool ip = itm_part_used(i), jp = itm_part_used(j);
    if (jp && ip) return;
    if (jp) i.uses = j.uses;
    const int32_t was = i.count();
    // The count is cut at the cap and j then loses exactly what i gained, so the total is kept:
    // with room for 5 in i and 8 in j, 3 stay in j.
    i.cnt = cut(int64_t{was} + j.count(), itm_stack_cap);
    itm_last_filled() = &i;
    j.add_count(-(i.cnt - was));
}

}  // namespace bag_ops

inv_hooks_t& inv_hooks()
{
    static inv_hooks_t h;
    return h;
}

// Hands out the pointer itself, so callers can read, save or clear it. Merges and moves set it to
// the slot they filled. It owns nothing and points into a container, so it must be cleared or
// restored when that storage moves or ends.
itm2_t*& itm_last_filled()
{
    static itm2_t* last = nullptr;
    return last;
}

int32_t itm_qty_norm(const itm2_t& item, int32_t& q)
{
    // Turns a request into a real amount in place: -1 is the whole stack, -2 half of it but at
    // least 1 (7 gives 3). Other negative values stay negative, so callers must test for q <= 0
    // afterwards.
    if (q == 0) return 0;
    const int32_t asked = q;
    const int32_t n = item.count();
    if (n == 0) {
        q = 0;
        return asked;
    }
    if (q == -1) q = n;
    else if (q == -2) q = std::max(1, n / 2);
    else if (q < 0) return asked;
    // The return value is the amount before it is cut to the stack: asking 12 of 7 sets q to 7 and
    // returns 12.
    const int32_t before = q;
    if (q > n) q = n;
    return before;
}

bool itm_charged(const itm2_t& item) { return item.id != 0 && item.max_uses() > 1; }

// The uses field describes one item of a stack, the partly used one; the rest count as full. The
// merge and split rules below rest on this.
bool itm_part_used(const itm2_t& item) { return itm_charged(item) && item.uses < item.max_uses(); }

bool itm_is_pseudo(int32_t id)
{
    return id == itm_id_xp || id == itm_id_guild_xp || id == itm_id_gold || id == itm_id_supplies ||
           id == itm_id_spell_mats;
}

// Adds up to q of src to a stack of the same kind and returns how many went over; 0 means nothing
// changed. With 95 in dst, a limit of 99 and q 10, dst becomes 99, src loses 4 and the result is
// 4.
int32_t itm_merge(itm2_t& src, itm2_t& dst, int32_t q, int32_t limit)
{
    if (&src == &dst || src.id == 0 || !dst.same_kind(src)) return 0;
    itm_qty_norm(src, q);
    if (q <= 0) return 0;
    const bool whole = q >= src.count();
    bool take_uses = false;
    if (itm_part_used(src)) {
        // The partly used item is one of the stack: two of them never share a stack.
        if (itm_part_used(dst)) {
            // Part of the stack may still go, since those are full items and the used one stays in
            // src. The whole stack would put two used items together, so it is refused.
            if (whole) return 0;
        } else if (whole) {
            take_uses = true;
        }
    }
    const int32_t was = dst.count();
    const int32_t now = bag_ops::cut(int64_t{was} + q, limit);
    // Also covers a dst already above the limit, which would otherwise be cut down and lose items.
    if (now <= was) return 0;
    const int32_t gained = now - was;
    dst.cnt = now;
    // The used item crosses only if the whole stack fitted; when the limit held some back, it is
    // among those left in src. The comparison needs the old count of src, so it must come before
    // the reduction below.
    if (take_uses && gained == src.count()) dst.uses = src.uses;
    itm_last_filled() = &dst;
    src.add_count(-gained);
    return gained;
}

int32_t itm_move_empty(itm2_t& src, itm2_t& dst, int32_t q, int32_t limit)
{
    if (&src == &dst || dst.id != 0 || src.id == 0) return 0;
    itm_qty_norm(src, q);
    if (q <= 0 || limit <= 0) return 0;
    // The copy below overwrites every field of dst, but the owner belongs to the slot, so it is
    // saved first and put back.
    unit_t* const keep_owner = dst.owner;
    // Taking 2 from a stack of 5 with one used item gives dst two full ones, and the used one
    // stays among the 3 left.
    const bool part = itm_part_used(src) && q < src.count();
    dst = src;
    dst.owner = keep_owner;
    // Full items move; the partly used one stays behind.
    if (part) dst.uses = src.max_uses();
    dst.cnt = std::min(q, limit);
    itm_last_filled() = &dst;
    const int32_t moved = dst.cnt;
    src.add_count(-moved);
    return moved;
}

namespace bag_ops {

// Merge, else move, else exchange the two slots whole.
int32_t swap_step(itm2_t& src, itm2_t& dst, int32_t q, int32_t limit)
{
    if (&src == &dst) return 0;
    // The order matters: an exchange happens only when neither a merge nor a move did anything,
    // for example with different kinds or a full dst. It ignores q and returns 0, so a result of 0
    // does not mean that the slots are unchanged.
    int32_t n = itm_merge(src, dst, q, limit);
    if (n == 0) n = itm_move_empty(src, dst, q, limit);
    if (n == 0) {
        // The owner belongs to the place, not to the item.
        unit_t* const so = src.owner;
        unit_t* const d_o = dst.owner;
        std::swap(src, dst);
        src.owner = so;
        dst.owner = d_o;
    }
    return n;
}

}  // namespace bag_ops

int32_t itm_swap_or_merge(itm2_t& src, itm2_t& dst, int32_t q)
{
    return bag_ops::swap_step(src, dst, q, src.stack_max(itm_place_eqp));
}

int32_t itm_bag_swap(itm2_t& src, itm2_t& dst, int32_t q) { return bag_ops::swap_step(src, dst, q, itm_stack_cap); }

int32_t itm_put_limited(itm2_t& src, itm2_t& dst, int32_t place, int32_t q)
{
    // The limit comes from the place the item goes to. Unlike the swap functions this never
    // exchanges, so an occupied slot that cannot take the item gives 0 and both stay as they were.
    const int32_t limit = src.stack_max(place);
    const int32_t n = itm_merge(src, dst, q, limit);
    return n != 0 ? n : itm_move_empty(src, dst, q, limit);
}

bool itm_put_limited_test(const itm2_t& src, const itm2_t& dst)
{
    itm2_t s = src, d = dst;
    // The trial runs on local copies and would leave the shared pointer aimed at one of them, so
    // the old value is saved and restored.
    itm2_t* const last = itm_last_filled();
    const bool moved = itm_merge(s, d, -1, itm_stack_cap) != 0 || itm_move_empty(s, d, -1, itm_stack_cap) != 0;
    itm_last_filled() = last;
    return moved;
}

int32_t itm_spread(itm2_t& src, std::span<itm2_t> slots, int32_t q, int32_t limit, spread_t step)
{
    // Resolved once, before the loop, so that -1 or -2 refers to the stack as it was at the start
    // and not to what is left after each slot.
    itm_qty_norm(src, q);
    int32_t moved = 0;
    for (itm2_t& s : slots) {
        // Stopping at zero also keeps the remainder passed on from ever being negative, where -1
        // would be read as the whole stack.
        if (q - moved <= 0 || src.id == 0) break;
        // src may itself be one of the slots.
        if (&s == &src) continue;
        moved += step == spread_t::merge ? itm_merge(src, s, q - moved, limit) : itm_move_empty(src, s, q - moved, limit);
    }
    return moved;
}

bool itm_spread_any(itm2_t& src, std::span<itm2_t> slots, int32_t q)
{
    const int32_t limit = src.stack_max(itm_place_bag);
    // True means that something moved, not everything: a merge that takes only part ends the call,
    // and the rest stays in src. The second pass can use the raw q because it runs only if the
    // first changed nothing.
    if (itm_spread(src, slots, q, limit, spread_t::merge) > 0) return true;
    return itm_spread(src, slots, q, limit, spread_t::move) > 0;
}

int32_t item_slot_for(std::span<const itm2_t> slots, const itm2_t& item)
{
    for (size_t i = 0; i < slots.size(); ++i) {
        const itm2_t& s = slots[i];
        if (s.id == 0 || !s.same_kind(item)) continue;
        // Two partly used items may not share a stack, so the search goes on to the first empty
        // slot.
        if (itm_part_used(s) && itm_part_used(item)) break;
        // The count is not compared with the cap, so the slot found may take less than the whole
        // item.
        return static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].id == 0) return static_cast<int32_t>(i);
    return -1;
}

// Tops up stacks already in the list and appends a new entry only if none took anything. The item
// must not be an element of v, because appending can move the storage while item is still in use.
bool vec_put(itm2_t& item, std::vector<itm2_t>& v, int32_t q)
{
    if (item.id == 0) return true;
    if (itm_spread(item, v, q, itm_stack_cap, spread_t::merge) > 0) return true;
    itm_qty_norm(item, q);
    if (q <= 0) return true;
    itm2_t copy = item;
    // The owner goes with the place the item came from, so the list entry starts without one.
    copy.owner = nullptr;
    copy.cnt = q;
    v.push_back(copy);
    item.add_count(-q);
    return true;
}

int64_t itm_paid_or_cost(const itm2_t& item)
{
    if (const auto& h = inv_hooks().itm_paid_price) {
        const double p = h(item);
        // An infinite or NaN price from the hook counts as 0, and the range keeps the conversion
        // to an integer defined.
        return std::isfinite(p) ? static_cast<int64_t>(std::clamp(p, -2e9, 2e9)) : 0;
    }
    return item.price > 0 ? int64_t{item.price} : static_cast<int64_t>(item.tmpl().cost);
}

// Must run before the goods are put, as it weighs the counts both sides still have. Only the first
// matching stack is repriced, and without one nothing happens. With 10 held at 20 and 5 added at
// 50, the price becomes (250 + 200) / 15 = 30.
void goods_avg_price(const itm2_t& item, std::vector<itm2_t>& v, int32_t q)
{
    if (item.id == 0) return;
    // The request as it will be put, not the raw -1/-2, and in 64 bits: q x p overflows int32.
    itm_qty_norm(item, q);
    if (q <= 0) return;
    for (itm2_t& s : v) {
        if (s.id == 0 || !s.same_kind(item)) continue;
        const int64_t c = s.count();
        const int64_t sum = q + c;
        if (sum > 0) {
            const int64_t avg = (q * itm_paid_or_cost(item) + c * itm_paid_or_cost(s)) / sum;
            s.price = static_cast<int32_t>(std::clamp<int64_t>(avg, INT32_MIN, INT32_MAX));
        }
        return;
    }
}

bool itm_kind_match(const itm2_t& item, int32_t filter)
{
    if (item.id == 0) return false;
    // 0 and 100 both accept any item that is not empty. Numbers without a case below are compared
    // with the item type itself, as 18 is.
    if (filter == 0 || filter == 100) return true;
    const int32_t t = item.tmpl().t;
    const int32_t g = itm_type_group(t);
    switch (filter) {
    case 110: return g == 110;
    case 111: return g == 111;
    case 140: return g == 140;
    case 112: return g == 110 && item.enh <= 0;
    case 114: return (g == 110 || g == 111) && item.enh > 0;
    default: return t == filter;
    }
}

namespace bag_ops {

// Whole stack into dst: merges, then empty slots; true when anything moved.
bool move_whole(itm2_t& s, std::span<itm2_t> dst)
{
    // Merging goes first so that empty slots are used only for what the stacks cannot hold. Each
    // -1 is resolved anew, so the second pass takes just the remainder.
    const int32_t lim = s.stack_max(itm_place_bag);
    int32_t n = itm_spread(s, dst, -1, lim, spread_t::merge);
    if (s.id != 0) n += itm_spread(s, dst, -1, lim, spread_t::move);
    return n > 0;
}

}  // namespace bag_ops

int32_t slots_move_matching(std::span<itm2_t> src, std::span<itm2_t> dst, std::span<itm2_t> dst2, int32_t filter,
                            int32_t flags)
{
    int32_t moved = 0;
    const auto pass = [&](std::span<itm2_t> to) {
        for (itm2_t& s : src) {
            if (s.id == 0 || !itm_kind_match(s, filter)) continue;
            if ((flags & smm_no_ammo) && s.tmpl().t == 3) continue;
            // Read before the move, which shrinks or empties the stack.
            const int32_t whole = s.count();
            if (bag_ops::move_whole(s, to)) moved += whole;
        }
    };
    // Every matching stack is tried on the first target before any goes to the second, which then
    // receives only what is left.
    pass(dst);
    if ((flags & smm_second) && !dst2.empty()) pass(dst2);
    return moved;
}

int32_t slots_move_all(std::span<itm2_t> src, std::span<itm2_t> dst)
{
    // When both spans start at the same storage, slot i would be paired with itself, so the
    // same-position step is skipped.
    const bool same = src.data() == dst.data();
    int32_t stacks = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        itm2_t& s = src[i];
        if (s.id == 0) continue;
        bool any = false;
        // Tries the same position first, so items keep their layout where the target allows it;
        // the remainder then goes wherever there is room.
        if (!same && i < dst.size()) {
            itm2_t& d = dst[i];
            any = (d.id != 0 ? itm_merge(s, d, -1, itm_stack_cap) : itm_move_empty(s, d, -1, itm_stack_cap)) > 0;
        }
        // The call stands on the left of the || on purpose: the other way round, a partial move
        // above would skip it and leave the remainder behind.
        if (s.id != 0) any = bag_ops::move_whole(s, dst) || any;
        if (any) ++stacks;
    }
    return stacks;
}

void itm_slots_merge(std::span<itm2_t> slots)
{
    // Earlier slots draw from later ones, so stacks gather towards the front. Emptied slots stay
    // in place; only itm_vec_sort removes them.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].id == 0) continue;
        for (size_t j = i + 1; j < slots.size(); ++j)
            if (slots[j].id != 0 && slots[j].same_kind(slots[i])) bag_ops::merge_pair(slots[i], slots[j]);
    }
}

void itm_vec_merge(std::vector<itm2_t>& v) { itm_slots_merge(v); }

bool itm_order_less(const itm2_t& a, const itm2_t& b)
{
    // Gold, supplies and spell materials lead whatever their other fields hold. After them, higher
    // enhancement and then higher mat come first.
    const int32_t ra = bag_ops::credit_rank(a.id), rb = bag_ops::credit_rank(b.id);
    if (ra != rb) return ra < rb;
    if (a.enh != b.enh) return a.enh > b.enh;
    const bool pa = a.is_enh(), pb = b.is_enh();
    if (pa != pb) return pa;
    if (a.mat != b.mat) return a.mat > b.mat;
    // Among goods, the one bought cheapest relative to its base price comes first: a ratio of 75
    // goes before 120.
    if (a.tmpl().t == itm_type_goods && b.tmpl().t == itm_type_goods) {
        const int64_t qa = bag_ops::goods_ratio(a), qb = bag_ops::goods_ratio(b);
        if (qa != qb) return qa < qb;
    }
    return a.id < b.id;
}

void itm_vec_sort(std::vector<itm2_t>& v)
{
    // Merging leaves empty entries behind, so it has to come before they are erased.
    itm_vec_merge(v);
    std::erase_if(v, [](const itm2_t& it) { return it.id == 0; });
    std::stable_sort(v.begin(), v.end(), itm_order_less);
    // The merge pointed into the list before it moved.
    itm_last_filled() = nullptr;
}

int32_t max_count_by_weight(int32_t id, double limit)
{
    if (id < 1 || id > 249) return 0;
    const double w = item_template(id).wt;
    // A weight of zero or below, or NaN, gives 0 rather than an unlimited count.
    if (!(w > 0) || !(limit >= 0)) return 0;
    const double n = limit / w;
    // Returning here also keeps a huge or infinite quotient away from the integer conversion
    // below. For a limit of 10 and a weight of 3 the result is 3.
    if (n >= itm_stack_cap) return itm_stack_cap;
    // n x w must not exceed the limit after rounding.
    auto k = static_cast<int32_t>(n);
    while (k > 0 && k * w > limit) --k;
    return k;
}

int32_t qty_by_mods(int32_t count, bool shift, bool ctrl)
{
    if (count <= 0) return 0;
    // Shift wins when both keys are held. Ctrl takes half rounded down but at least one: 7 gives 3
    // and 1 gives 1.
    if (shift) return 1;
    if (ctrl) return std::max(1, count / 2);
    return count;
}

int32_t qty_pick_shift(int32_t count, bool shift, bool ctrl, int32_t mode, qty_box_fn box)
{
    if (count <= 0) return 0;
    // Shift is tested before ctrl and mode, so it opens the box even in mode 2. Without a box the
    // pick is 0, meaning nothing is taken.
    if (shift) return box ? box(1, count, std::min(count, 10)) : 0;
    return ctrl || mode == 2 ? count : 1;
}

int32_t qty_pick_ctrl(int32_t count, bool shift, bool ctrl, qty_box_fn box)
{
    if (count <= 0) return 0;
    // Here ctrl wins over shift, and the box belongs to the plain click; a missing box again gives
    // 0.
    if (ctrl) return count;
    if (shift) return 1;
    return box ? box(1, count, count) : 0;
}

Str qty_help_text(int32_t which)
{
    const int sz = mk_sz_16;
    const Str l = mk_key_cap(key_mouse_l, sz), r = mk_key_cap(key_mouse_r, sz);
    const Str sh = mk_key_cap(bag_ops::key_shift, sz), ct = mk_key_cap(bag_ops::key_ctrl, sz);
    const auto line = [](const Str& keys, const char16_t* text, bool last) {
        Str s = str_fmt(u"%s <c=taw>%s</c>\n", keys, get_text(text).n);
        // Removes the line break of the last line, so the text does not end in an empty line.
        if (last) s.drop_back(1);
        return s;
    };
    Str out;
    // The two texts must stay in step with the pick functions: 0 describes the keys of
    // qty_pick_shift, any other value those of qty_pick_ctrl.
    if (which == 0) {
        out += line(l, u"num_desc_one", false);
        out += line(r, u"s_all", false);
        out += line(str_cat(sh, l), u"s_sel_qty", true);
    } else {
        out += line(l, u"s_sel_qty", false);
        out += line(str_cat(sh, l), u"num_desc_one", false);
        out += line(str_cat(ct, l), u"s_all", true);
    }
    return out;
}
