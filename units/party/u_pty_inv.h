// The player party's containers: puts into the bag, the bank store and the goods list, the
// pseudo-item credits, counting, taking and finding items, and the carried-item list.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "items/itm2.h"

class unit_t;

// Party put flags: the item goes into the bank store.
inline constexpr int32_t ppi_bank = 0x2;
// Count flags: the bag, the bank store.
inline constexpr int32_t pcnt_bag = 0x1;
inline constexpr int32_t pcnt_bank = 0x2;
// Bag sort configuration bit: merge onto same-kind stacks anywhere before the current page.
inline constexpr int32_t sort_itm_merge_on_get = 1 << 13;
// Party bag page size and page count.
inline constexpr int32_t bag_page_slots = 50;
inline constexpr int32_t bag_page_count = 4;

// Merge on get: bit 13 of the party bag store's sort configuration.
bool merge_on_get();
// Party credit: a pseudo-item is credited to the party and cleared; false for other items.
bool pty_credit(itm2_t& item);
// Bag put: n of the item into the party bag (merges first); true when anything went in.
bool bag_put(itm2_t& item, int32_t n);
// Bag put with notice: bag_put, and "s_bag_full" floated when nothing went in.
bool bag_put_notify(itm2_t& item, int32_t n);
// Party put item: into the bank store (ppi_bank), else credits, merges (merge_on_get), the current
// page, then the whole bag; true when anything was taken.
bool pty_put_item(itm2_t& item, int32_t n, int32_t flags);
// Bag add all: a copy of every non-empty item of v into the bag, whole; true.
bool bag_add_all(const std::vector<itm2_t>& v);
// Party put routed: with flags, goods get the average price and go to the goods list, others to
// pty_put_item; without, goods go to the goods list unaveraged, others to bag_put. Empty: true.
bool pty_put_routed(itm2_t& item, int32_t n, int32_t flags);

// Party count kind: units of the item's kind in the bag (pcnt_bag) and the bank store (pcnt_bank).
int64_t pty_count_kind(const itm2_t& item, int32_t flags);
// Party count id: units of a template id in the same places.
int64_t pty_count_id(int32_t id, int32_t flags);
// Goods count kind: units of the item's kind in the goods list.
int64_t goods_count_kind(const itm2_t& item);
// Party has kind: the request (quantity rule) is at least 1 and the count reaches it.
bool pty_has_kind(const itm2_t& item, int32_t n, int32_t flags);
// Party take kind: n units of the item's kind from the bag, then the bank; all or nothing.
bool pty_take_kind(const itm2_t& item, int32_t n, int32_t flags);
// Party take id: the same for a template id.
bool pty_take_id(int32_t id, int32_t n, int32_t flags);
// Goods take: n units of the item's kind from the goods list; emptied entries removed.
bool goods_take(const itm2_t& item, int32_t n);

// Bag find same: the first bag slot of the item's kind, or null.
itm2_t* bag_find_same(const itm2_t& item);
// Bag find id: the first bag slot of a template id, or null.
itm2_t* bag_find_id(int32_t id);
// Bag slots: the non-empty bag slots of page p (above 3: all pages).
std::vector<itm2_t*> bag_ptrs_page(int32_t p);
// Goods pointers: the goods list's entries.
std::vector<itm2_t*> goods_ptrs();
// Bag page first: the first slot of a page (-99 the current page, below 0 page 0, above 3 page 3).
itm2_t* bag_page_first(int32_t p);
// Bag free count: the empty bag slots.
int32_t bag_free_count();
// Bag has covering: a stack with the same template and power whose count, enhancement, level and
// flags each reach the item's.
bool bag_has_covering(const itm2_t& item);

// Carried pair: an item place and the member that has it.
using carried_t = std::pair<itm2_t*, unit_t*>;
// Party carried: the 26 places of every member in order; flag 1 puts ammunition behind the rest.
std::vector<carried_t> pty_carried(int32_t flags);
