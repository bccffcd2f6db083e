// Sorting and moving the slots of paged item stores.
#include "items/bag_sort.h"

#include <algorithm>
#include <tuple>

#include "app/run_loop.h"
#include "items/bag_ops.h"
#include "items/itm.h"

namespace bag_sort {

// Three-way compare of two numbers: -1, 0 or 1.
template <class T>
int cmp3(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Type order of two items: type, then subtype, then template id.
int type_cmp(const itm2_t& a, const itm2_t& b)
{
    // The first difference decides, so 0 comes back only for two stacks of the same template.
    const itm_t& ta = a.tmpl();
    const itm_t& tb = b.tmpl();
    if (int c = cmp3(ta.t, tb.t)) return c;
    if (int c = cmp3(ta.sub, tb.sub)) return c;
    return cmp3(a.id, b.id);
}

// Value and weight, times the count with the stack bit.
double val_of(const itm2_t& it, bool sum) { return it.value() * (sum ? it.count() : 1); }
double wt_of(const itm2_t& it, bool sum) { return it.weight() * (sum ? it.count() : 1); }

// Compare by one key: 1 type, 2 enhancement, 3 rarity, 4 value, 5 weight.
int key_cmp(int32_t key, const itm2_t& a, const itm2_t& b, bool sum)
{
    switch (key) {
    case sb_type: return type_cmp(a, b);
    case sb_enh: return cmp3(a.enh, b.enh);
    case sb_rare: return cmp3(a.rarity(), b.rarity());
    case sb_cost: return cmp3(val_of(a, sum), val_of(b, sum));
    case sb_wt: return cmp3(wt_of(a, sum), wt_of(b, sum));
    default: return 0;
    }
}

}  // namespace bag_sort

bool bag_itm_before(const itm2_t& a, const itm2_t& b, int32_t cfg)
{
    using namespace bag_sort;
    // Empty slots are placed by sb_btm alone, before any key is compared, so the descending bit
    // does not move them. Two empty slots rank as equal, which the sort's ordering rules require.
    const bool ea = a.id == 0;
    const bool eb = b.id == 0;
    if (ea || eb) {
        if (ea == eb) return false;
        return (cfg & sort_bit(sb_btm)) ? ea : eb;
    }
    const bool sum = cfg & sort_bit(sb_sum);
    int c = 0;
    // The first pass uses the enabled keys in bit order. With bits 2 and 4 set, enhancement
    // decides and value only splits stacks of equal enhancement.
    for (int32_t k = sb_type; k <= sb_wt && c == 0; ++k)
        if (cfg & sort_bit(k)) c = key_cmp(k, a, b, sum);
    // The second pass breaks remaining ties with every key, enabled or not, so a configuration
    // without key bits sorts by type first.
    for (int32_t k = sb_type; k <= sb_wt && c == 0; ++k) c = key_cmp(k, a, b, sum);
    if (c != 0) return (cfg & sort_bit(sb_des)) ? c > 0 : c < 0;
    // The last test never reverses: equal items keep a fixed order.
    return a.id < b.id;
}

void bag_sort_range(std::span<itm2_t> slots, int32_t cfg)
{
    std::stable_sort(slots.begin(), slots.end(),
                     [cfg](const itm2_t& a, const itm2_t& b) { return bag_itm_before(a, b, cfg); });
}

std::span<itm2_t> bag_sort_span(const bag_store_t& s)
{
    if (!s.items || s.opened <= 0 || s.per_page <= 0) return {};
    if (s.sort_cfg & sort_bit(sb_all)) return s.used_slots();
    // The page can lie beyond the opened ones after a load: page 5 with 2 opened gives the span of
    // page 1, while s.page stays 5.
    return bag_page_span(s, std::clamp(s.page, 0, s.opened - 1));
}

void bag_store_sort(bag_store_t& s)
{
    std::span<itm2_t> r = bag_sort_span(s);
    // Merging comes before the sort so that slots it frees are gathered with the other empty ones.
    // Stacks outside the range are not joined.
    if (s.sort_cfg & sort_bit(sb_merge_sort)) itm_slots_merge(r);
    bag_sort_range(r, s.sort_cfg);
    ui_broadcast(msg_itms_changed);
}

void bag_store_merge(bag_store_t& s)
{
    if (s.items && s.opened > 0) itm_slots_merge(s.used_slots());
    ui_broadcast(msg_itms_changed);
}

// The inner max keeps the upper bound from falling below 0 when no page is opened, which clamp
// does not allow.
void bag_page_clamp(bag_store_t& s) { s.page = std::clamp(s.page, 0, std::max(s.opened - 1, 0)); }

std::span<itm2_t> bag_page_span(const bag_store_t& s, int32_t p, int32_t r)
{
    // The bound is the store's page count, not the opened pages, so callers that want opened pages
    // only must clamp first.
    if (!s.items || p < 0 || p >= s.pages) return {};
    itm2_t* first = s.items + size_t(p) * size_t(s.per_page);
    if (r < 0) return {first, size_t(s.per_page)};
    if (r >= s.rows) return {};
    // With 8 columns and 5 rows, page 2 starts at slot 80 and its row 1 covers slots 88 to 95.
    return {first + size_t(r) * size_t(s.cols), size_t(s.cols)};
}

int32_t bag_move(bag_store_t& me, bag_store_t* partner, int32_t flags, int32_t cat, int32_t row, bag_mv_sw_t sw)
{
    if (!partner) return 0;
    bag_store_t& src = (flags & mv_from_me) ? me : *partner;
    bag_store_t& dst = (flags & mv_from_me) ? *partner : me;
    // This can change both current pages even when the move then returns 0. The size of dst_rest
    // relies on it, since a negative opened minus page would wrap as size_t.
    bag_page_clamp(src);
    bag_page_clamp(dst);
    if (src.opened <= 0 || dst.opened <= 0) return 0;
    const int32_t r = (flags & mv_row) ? row : -1;
    if ((flags & mv_row) && (row < 0 || row >= src.rows || row >= dst.rows)) return 0;
    // From the destination's current page to its last opened page.
    const std::span<itm2_t> dst_rest{dst.items + size_t(dst.page) * size_t(dst.per_page),
                                     size_t(dst.opened - dst.page) * size_t(dst.per_page)};
    int32_t moved = 0;
    if (cat == 0 && !(flags & mv_whole)) {
        const std::span<itm2_t> from = bag_page_span(src, src.page, r);
        // Stacks aim for the same position on the facing page or row; for a row, the matching pass
        // below offers what stayed behind to further pages.
        moved = slots_move_all(from, bag_page_span(dst, dst.page, r));
        // Position moves ignore the ammunition switch; a row's rest goes on further.
        if (flags & mv_row)
            moved += slots_move_matching(from, dst_rest, dst.used_slots(), 0, sw.to_post ? 0 : smm_second);
    } else {
        const std::span<itm2_t> from = (flags & mv_whole) ? src.used_slots() : bag_page_span(src, src.page, r);
        const std::span<itm2_t> to = (flags & mv_whole) ? dst_rest : bag_page_span(dst, dst.page, r);
        int32_t f = sw.no_ammo ? smm_no_ammo : 0;
        // Only whole-store moves take the second target here; a category move stays within the
        // facing page or row.
        if ((flags & mv_whole) && !sw.to_post) f |= smm_second;
        moved = slots_move_matching(from, to, dst.used_slots(), cat, f);
    }
    if (moved > 0) ui_broadcast(msg_itms_changed);
    return moved;
}
