// The player party's containers.
#include "units/party/u_pty_inv.h"

#include <algorithm>
#include <span>

#include "app/ani.h"
#include "base/text_rec.h"
#include "items/bag_ops.h"
#include "items/bank.h"
#include "items/itm.h"
#include "units/party/u_pty_gold.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace pty_inv {

// Bag: the player party's 200 slots.
std::span<itm2_t> bag_span() { return plyr_pty().bag; }

// Floating notice of a text key through the scene, else as a user notice.
void notice(const char16_t* key)
{
    // The hook receives the key itself, while the fallback below looks up the text. Its last
    // argument 1 is the floating bit alone, so nothing is logged.
    if (const auto& h = inv_hooks().scene_notice) {
        h(Str(key));
        return;
    }
    ui_notify(get_text(key).n, gold_col_note, 0, 1);
}

// Count of the slots matching a test, in 64 bits (a bag of 1000000000-stacks overflows int32).
template <class F>
int64_t count_in(std::span<itm2_t> slots, F match)
{
    int64_t n = 0;
    // Empty slots are skipped before the test runs, so match never sees id 0 and a count for
    // template id 0 is always 0.
    for (const itm2_t& s : slots)
        if (s.id != 0 && match(s)) n += s.count();
    return n;
}

// Takes n units from the matching slots in order; the units still missing.
template <class F>
int64_t take_in(std::span<itm2_t> slots, int64_t n, F match)
{
    for (itm2_t& s : slots) {
        if (n <= 0) break;
        if (s.id == 0 || !match(s)) continue;
        // The smaller value is at most one slot's count, so narrowing it to 32 bits loses nothing.
        // Taking 7 from stacks of 5 and 4 gives 5, then 2, and leaves 2 in the second.
        const int32_t give = static_cast<int32_t>(std::min<int64_t>(n, s.count()));
        s.add_count(-give);
        n -= give;
    }
    return n;
}

// Merge then move into a span; true when anything moved.
bool merge_else_move(itm2_t& item, std::span<itm2_t> slots, int32_t n)
{
    const int32_t lim = item.stack_max(itm_place_bag);
    // Empty slots are used only when merging took nothing. A merge that takes part of the request
    // ends the put with true and the rest stays in item, so callers that need all of it must look
    // at what item still holds.
    if (itm_spread(item, slots, n, lim, spread_t::merge) > 0) return true;
    return itm_spread(item, slots, n, lim, spread_t::move) > 0;
}

}  // namespace pty_inv

bool merge_on_get() { return (plyr_pty().bag_rec.sort_cfg & sort_itm_merge_on_get) != 0; }

bool pty_credit(itm2_t& item)
{
    if (!itm_is_pseudo(item.id)) return false;
    // The count is read before the clear below wipes it. The whole stack is credited; no caller
    // can ask for a part.
    const int32_t n = item.count();
    plyr_pty_t& p = plyr_pty();
    switch (item.id) {
    case itm_id_xp: share_xp(n, 1); break;
    case itm_id_guild_xp:
        if (const auto& h = inv_hooks().guild_xp_add) h(n);
        break;
    case itm_id_gold: pty_gold_add(n); break;
    // The sum is made in 64 bits and held to INT32_MAX, so a huge stack cannot wrap the counter to
    // a negative number.
    case itm_id_supplies: p.sup = static_cast<int32_t>(std::min<int64_t>(int64_t{p.sup} + n, INT32_MAX)); break;
    // Any pseudo-item without a case above lands in mat, so a new kind needs its own case.
    default: p.mat = static_cast<int32_t>(std::min<int64_t>(int64_t{p.mat} + n, INT32_MAX)); break;
    }
    item.clear();
    return true;
}

bool bag_put(itm2_t& item, int32_t n)
{
    if (item.id == 0) return false;
    // Credits come before the quantity rule, so a pseudo-item is taken whole whatever n says.
    if (pty_credit(item)) return true;
    // Rewrites n in place: negative requests are resolved against the item's stack, which is how
    // bag_add_all puts whole stacks with -1.
    itm_qty_norm(item, n);
    if (n <= 0) return false;
    const int32_t lim = item.stack_max(itm_place_bag);
    if (itm_spread(item, pty_inv::bag_span(), n, lim, spread_t::merge) > 0) return true;
    return itm_spread(item, pty_inv::bag_span(), n, lim, spread_t::move) > 0;
}

bool bag_put_notify(itm2_t& item, int32_t n)
{
    if (bag_put(item, n)) return true;
    pty_inv::notice(u"s_bag_full");
    return false;
}

bool pty_put_item(itm2_t& item, int32_t n, int32_t flags)
{
    if (item.id == 0) return false;
    // The bank branch stands before the credit, so a pseudo-item sent to the bank is stored as an
    // item and not credited.
    if (flags & ppi_bank) {
        const bool moved = pty_inv::merge_else_move(item, bank().store.used_slots(), n);
        if (moved) bank().changed = true;
        return moved;
    }
    if (pty_credit(item)) return true;
    const std::span<itm2_t> all = pty_inv::bag_span();
    const int32_t lim = item.stack_max(itm_place_bag);
    // With the setting on, a matching stack on any page wins over the open page. Otherwise the
    // open page gets both its merge and its empty slots tried before the other pages are looked
    // at.
    if (merge_on_get() && itm_spread(item, all, n, lim, spread_t::merge) > 0) return true;
    // The clamp keeps the subspan inside the bag: the last page, 3, covers slots 150 to 199.
    const int32_t page = std::clamp(plyr_pty().bag_rec.page, 0, bag_page_count - 1);
    if (pty_inv::merge_else_move(item, all.subspan(static_cast<size_t>(page) * bag_page_slots, bag_page_slots), n))
        return true;
    return pty_inv::merge_else_move(item, all, n);
}

bool bag_add_all(const std::vector<itm2_t>& v)
{
    for (const itm2_t& it : v) {
        if (it.id == 0) continue;
        // bag_put draws units out of its argument, so it works on a copy and v stays as it was.
        // Units that find no room go with the copy.
        itm2_t copy = it;
        bag_put(copy, -1);
    }
    return true;
}

bool pty_put_routed(itm2_t& item, int32_t n, int32_t flags)
{
    // An empty item counts as done here, whereas bag_put and pty_put_item answer false for it.
    if (item.id == 0) return true;
    const bool goods = item.tmpl().t == itm_type_goods;
    if (flags != 0) {
        if (!goods) return pty_put_item(item, n, flags);
        // The average has to be worked out before vec_put changes the goods list it is based on.
        goods_avg_price(item, plyr_pty().goods, n);
        return vec_put(item, plyr_pty().goods, n);
    }
    if (goods) return vec_put(item, plyr_pty().goods, n);
    return bag_put(item, n);
}

int64_t pty_count_kind(const itm2_t& item, int32_t flags)
{
    const auto same = [&item](const itm2_t& s) { return s.same_kind(item); };
    int64_t n = 0;
    if (flags & pcnt_bag) n += pty_inv::count_in(pty_inv::bag_span(), same);
    if (flags & pcnt_bank) n += pty_inv::count_in(bank().store.used_slots(), same);
    return n;
}

int64_t pty_count_id(int32_t id, int32_t flags)
{
    const auto same = [id](const itm2_t& s) { return s.id == id; };
    int64_t n = 0;
    if (flags & pcnt_bag) n += pty_inv::count_in(pty_inv::bag_span(), same);
    if (flags & pcnt_bank) n += pty_inv::count_in(bank().store.used_slots(), same);
    return n;
}

int64_t goods_count_kind(const itm2_t& item)
{
    return pty_inv::count_in(plyr_pty().goods, [&item](const itm2_t& s) { return s.same_kind(item); });
}

namespace pty_inv {

// The request of a has-at-least test: -1 and -2 read against the item's stack; a positive
// request stands as asked (cutting it to the probe's own count would always pass).
int32_t has_request(const itm2_t& item, int32_t n)
{
    if (n < 0) itm_qty_norm(item, n);
    return n;
}

}  // namespace pty_inv

bool pty_has_kind(const itm2_t& item, int32_t n, int32_t flags)
{
    n = pty_inv::has_request(item, n);
    // Without the lower bound a request of 0 would pass even when the party holds none.
    return n >= 1 && pty_count_kind(item, flags) >= n;
}

namespace pty_inv {

// Takes n matching units from the bag (pcnt_bag), then the bank store (pcnt_bank), when they
// hold enough together.
template <class F>
bool take(int64_t n, int32_t flags, F match)
{
    // Everything is counted before anything is taken, so a shortage leaves both places untouched.
    // For 10 units with 6 in the bag and 5 in the bank, the bag gives 6 and the bank 4, leaving 1
    // there.
    int64_t have = 0;
    if (flags & pcnt_bag) have += count_in(bag_span(), match);
    if (flags & pcnt_bank) have += count_in(bank().store.used_slots(), match);
    if (n <= 0 || have < n) return false;
    if (flags & pcnt_bag) n = take_in(bag_span(), n, match);
    // The bank is touched and marked as changed only when the bag did not cover the request.
    if ((flags & pcnt_bank) && n > 0) {
        n = take_in(bank().store.used_slots(), n, match);
        bank().changed = true;
    }
    return true;
}

}  // namespace pty_inv

bool pty_take_kind(const itm2_t& item, int32_t n, int32_t flags)
{
    const itm2_t want = item;  // the item may be one of the slots taken from
    return pty_inv::take(n, flags, [&want](const itm2_t& s) { return s.same_kind(want); });
}

bool pty_take_id(int32_t id, int32_t n, int32_t flags)
{
    return pty_inv::take(n, flags, [id](const itm2_t& s) { return s.id == id; });
}

bool goods_take(const itm2_t& item, int32_t n)
{
    // The item may be an entry of the goods list itself; the copy keeps its kind readable while
    // that entry is drained.
    const itm2_t want = item;
    std::vector<itm2_t>& g = plyr_pty().goods;
    const auto same = [&want](const itm2_t& s) { return s.same_kind(want); };
    if (n <= 0 || pty_inv::count_in(g, same) < n) return false;
    pty_inv::take_in(g, n, same);
    // Relies on a stack drained to 0 having lost its id. Erasing shifts the later entries, so
    // pointers from goods_ptrs must not be kept across this call.
    std::erase_if(g, [](const itm2_t& s) { return s.id == 0; });
    return true;
}

itm2_t* bag_find_same(const itm2_t& item)
{
    for (itm2_t& s : pty_inv::bag_span())
        if (s.id != 0 && &s != &item && s.same_kind(item)) return &s;
    return nullptr;
}

itm2_t* bag_find_id(int32_t id)
{
    // Id 0 marks an empty slot, so without this line the search would return the first free one.
    if (id == 0) return nullptr;
    for (itm2_t& s : pty_inv::bag_span())
        if (s.id == id) return &s;
    return nullptr;
}

std::vector<itm2_t*> bag_ptrs_page(int32_t p)
{
    std::span<itm2_t> slots = pty_inv::bag_span();
    // A page outside 0 to 3, negative ones included, leaves the span at the whole bag.
    if (p >= 0 && p < bag_page_count) slots = slots.subspan(static_cast<size_t>(p) * bag_page_slots, bag_page_slots);
    std::vector<itm2_t*> out;
    for (itm2_t& s : slots)
        if (s.id != 0) out.push_back(&s);
    return out;
}

std::vector<itm2_t*> goods_ptrs()
{
    std::vector<itm2_t*> out;
    // These point into a vector, so they hold only until the goods list grows or loses entries.
    for (itm2_t& s : plyr_pty().goods) out.push_back(&s);
    return out;
}

itm2_t* bag_page_first(int32_t p)
{
    // Must come before the clamp, which would turn -99 into page 0. Page 2 then starts at slot
    // 100.
    if (p == -99) p = plyr_pty().bag_rec.page;
    p = std::clamp(p, 0, bag_page_count - 1);
    return &plyr_pty().bag[static_cast<size_t>(p) * bag_page_slots];
}

int32_t bag_free_count()
{
    int32_t n = 0;
    for (const itm2_t& s : pty_inv::bag_span())
        if (s.id == 0) ++n;
    return n;
}

bool bag_has_covering(const itm2_t& item)
{
    // One stack has to reach the count alone: two stacks of 3 do not cover an item of 5.
    for (const itm2_t& s : pty_inv::bag_span())
        if (s.id != 0 && s.covers(item) && s.count() >= item.count()) return true;
    return false;
}

std::vector<carried_t> pty_carried(int32_t flags)
{
    std::vector<carried_t> out, ammo;
    for (unit_t* u : plyr_pty().members) {
        const auto add = [&](itm2_t& it) {
            // The id is tested before the template is asked for. Empty places are listed too, so
            // callers must expect items of id 0.
            const bool is_ammo = (flags & 1) && it.id != 0 && it.tmpl().t == itm_type_ammo;
            (is_ammo ? ammo : out).emplace_back(&it, u);
        };
        for (itm2_t& it : u->eqpts.eqps) add(it);
        for (itm2_t& it : u->eqpts.bk_wpns) add(it);
    }
    // Ammunition is gathered apart and appended, which keeps the member order within both groups.
    // With flag 1 a pair's position therefore no longer tells which member it belongs to; use its
    // second half.
    out.insert(out.end(), ammo.begin(), ammo.end());
    return out;
}
