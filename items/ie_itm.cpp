// Item effects on an item instance: its effect list, their magnitudes, the slot rolls and rarity.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "items/ie.h"
#include "items/itm.h"
#include "items/itm2.h"

namespace ie_itm {

// Material whose armour gets the damage-reduction effect.
constexpr int32_t mat_adam = 10;

// Holds a 64-bit figure inside int32: huge enhancements saturate instead of wrapping.
int32_t sat32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// True when a slot holds a real effect to keep (not empty, not still to be rolled).
bool kept(int32_t e) { return e != 0 && e != ie_id_to_roll; }

}  // namespace ie_itm

// Mask bits pick the sources: 1 the template's own effects, 2 the four slots, 4 the effect that
// material 10 gives armour. Slots still to be rolled come out too, as ie_id_to_roll.
std::vector<int32_t> itm2_t::ie_list(int32_t mask) const
{
    std::vector<int32_t> out;
    const itm_t& tp = item_template(id);
    if (mask & 1)
        for (int32_t e : tp.bes)
            if (e != 0) out.push_back(e);
    if (mask & 2)
        for (int32_t e : ies)
            if (e != 0) out.push_back(e);
    if ((mask & 4) && tp.t == 4 && mat == ie_itm::mat_adam) out.push_back(ie_id_adam_dr);
    return out;
}

bool itm2_t::has_ie(int32_t e) const
{
    const std::vector<int32_t> l = ie_list(7);
    return std::find(l.begin(), l.end(), e) != l.end();
}

// The order of the cases matters: material effect, dice codes, fading miss chance, then the flag
// formulas, where ie_f_cond goes before ie_f_lv_add and that before ie_f_lv5_add. Enhancement
// below 1 counts as level 1.
int32_t itm2_t::ie_val(int32_t e, bool plain) const
{
    const int64_t enh_lv = std::max(enh, 1);
    if (e == ie_id_adam_dr) {
        const itm_t& tp = item_template(id);
        if (tp.t != 4 || mat != ie_itm::mat_adam) return 0;
        return ie_itm::sat32(std::clamp(tp.sub, 1, 3) * enh_lv);
    }
    const ie_t& ie = item_effect(e);
    const int64_t level = (ie.flags & ie_f_fixed) ? 1 : enh_lv;
    if (ie.val >= ie_big_dice) {
        // A code is ie_big_dice + dice x 10000 + sides. 100010006 is one die of 6; at level 3 the
        // count becomes 1 x ((3 + 1) / 2) = 2, giving 100020006.
        const int64_t n = (ie.val - ie_big_dice) / 10000, sides = ie.val % 10000;
        // The dice code holds at most 9999 dice.
        const int64_t count = std::min<int64_t>(n * ((level + 1) / 2), 9999);
        return static_cast<int32_t>(ie_big_dice + count * 10000 + sides);
    }
    if (ie.val <= 0) return 0;
    if (e == ie_id_mis2 && !plain) {
        const ie_hooks_t& h = ie_hooks();
        if (h.btl_no_result && h.btl_no_result()) {
            const int64_t round = h.btl_round ? h.btl_round() : 0;
            // Enhancement plays no part here. The value loses 10 per round down to that of mis1:
            // from 50 with a floor of 20, round 2 gives 30 and round 3 onward 20.
            return ie_itm::sat32(std::max<int64_t>(item_effect(ie_id_mis1).val, ie.val - 10 * round));
        }
    }
    if (ie.flags & ie_f_cond)
        return ie_itm::sat32(ie.val + (level - 1) + std::min<int64_t>(5, level - 1) + (5 * (level - 1)) / 2);
    if (ie.flags & ie_f_lv_add) return ie_itm::sat32(level + ie.val);
    if (ie.flags & ie_f_lv5_add) return ie_itm::sat32(5 * level + ie.val);
    return ie_itm::sat32(level * ie.val);
}

void itm2_t::roll_ies(int32_t n)
{
    if (n <= 0) return;
    const std::vector<int32_t> order = ie_roll_order(id, enh);
    // Kinds and the exclusion list thin the order: never read past its end.
    const size_t take = std::min({size_t(n), size_t(4), order.size()});
    for (size_t i = 0; i < take; ++i) ies[i] = order[i];
    ie_slots_sort(ies);
}

int32_t itm2_t::fill_ies()
{
    std::vector<int32_t> order = ie_roll_order(id, enh);
    bool any_kept = false;
    for (int32_t s : ies) {
        if (!ie_itm::kept(s)) continue;
        any_kept = true;
        const int32_t k = ie_kind_norm(item_effect(s).kind);
        // A kept effect bars its whole kind from the order; one of kind 0 bars only itself.
        std::erase_if(order, [&](int32_t c) { return k != 0 ? ie_kind_norm(item_effect(c).kind) == k : c == s; });
    }
    // With nothing to offer, the markers stay in place; otherwise the loop below empties those
    // that the order cannot fill.
    if (order.empty()) return 0;
    int32_t filled = 0;
    size_t next = 0;
    for (int32_t& s : ies) {
        if (s != ie_id_to_roll) continue;
        if (next < order.size()) {
            s = order[next++];
            ++filled;
        } else {
            s = 0;
        }
    }
    // Sorting could move kept effects to other slots, so it runs only when there were none.
    if (!any_kept) ie_slots_sort(ies);
    return filled;
}

// The list holds slot indexes 0..3, not effect ids. Other filled slots become markers that
// fill_ies replaces; empty ones stay empty.
void itm2_t::keep_ies(const std::vector<int32_t>& slots)
{
    for (int32_t i = 0; i < 4; ++i)
        if (ies[i] != 0 && std::find(slots.begin(), slots.end(), i) == slots.end()) ies[i] = ie_id_to_roll;
}

void itm2_t::mark_ies(int32_t n)
{
    for (int32_t i = 0; i < std::min(n, 4); ++i) ies[i] = ie_id_to_roll;
}

void itm2_t::clear_ies() { std::fill(std::begin(ies), std::end(ies), 0); }

int32_t itm2_t::ies_used() const
{
    return static_cast<int32_t>(std::count_if(std::begin(ies), std::end(ies), [](int32_t e) { return e != 0; }));
}

bool itm2_t::has_ies() const { return ies_used() > 0; }

bool itm2_t::has_ie_to_roll() const { return std::find(std::begin(ies), std::end(ies), ie_id_to_roll) != std::end(ies); }

// A template rarity above 1 decides alone. Otherwise an enhanced item gets 2 plus one per used
// slot, markers included: two used slots give 4, four give 6.
int32_t itm2_t::rarity() const
{
    const itm_t& tp = item_template(id);
    if (tp.rare > 1) return std::min(tp.rare, 6);
    if (id == itm_id_potion || id == itm_id_scroll) return 2;
    if (enh <= 0) return 1;
    return std::min(2 + ies_used(), 6);
}
