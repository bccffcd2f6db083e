// Sorting and moving the slots of paged item stores: the sort configuration bits, the order of two
// slots under them, the store's sort, and the page, row and category moves between two stores.
#pragma once

#include <cstdint>
#include <span>

#include "items/bag_store.h"
#include "items/itm2.h"

// Refresh message: every item list reloads its items.
inline constexpr uint32_t msg_itms_changed = 0xB001;

// Sort bits (bit numbers of bag_store_t::sort_cfg).
inline constexpr int32_t sb_type = 1;         // by type, subtype, template id
inline constexpr int32_t sb_enh = 2;          // by enhancement
inline constexpr int32_t sb_rare = 3;         // by rarity
inline constexpr int32_t sb_cost = 4;         // by value
inline constexpr int32_t sb_wt = 5;           // by weight
inline constexpr int32_t sb_des = 7;          // reversed
inline constexpr int32_t sb_btm = 8;          // empty slots first
inline constexpr int32_t sb_sum = 9;          // value and weight of the whole stack
inline constexpr int32_t sb_all = 10;         // every opened page as one range
inline constexpr int32_t sb_merge_sort = 12;  // merge equal stacks before sorting
inline constexpr int32_t sb_merge_get = 13;   // the party's intake stacks first
// Sort bit mask of a bit number.
constexpr int32_t sort_bit(int32_t b) { return int32_t(1u << b); }
// Sort key mask: bits 1 to 5.
inline constexpr int32_t sort_key_mask = 0x3E;

// Bag item before: slot a sorts before slot b under the configuration.
bool bag_itm_before(const itm2_t& a, const itm2_t& b, int32_t cfg);
// Bag sort range: a stable sort of the slots under the configuration.
void bag_sort_range(std::span<itm2_t> slots, int32_t cfg);
// Bag store range: the current page, or with bit 10 every opened page (none without pages).
std::span<itm2_t> bag_sort_span(const bag_store_t& s);
// Bag store sort: merges first with bit 12, sorts the range, then tells every window.
void bag_store_sort(bag_store_t& s);
// Bag store merge: equal stacks over every opened page merged, then every window told.
void bag_store_merge(bag_store_t& s);

// Move flags: this window's store is the source; the whole store; one row.
inline constexpr int32_t mv_from_me = 0x100;
inline constexpr int32_t mv_whole = 0x200;
inline constexpr int32_t mv_row = 0x400;
// Move switches of the bank (not per store).
struct bag_mv_sw_t {
    bool no_ammo = false;  // category and whole-store moves leave ammunition
    bool to_post = false;  // moved items stay in the destination's range
};
// Bag page clamp: the current page held to the opened pages.
void bag_page_clamp(bag_store_t& s);
// Page span: the slots of page p; row r only when r >= 0.
std::span<itm2_t> bag_page_span(const bag_store_t& s, int32_t p, int32_t r = -1);
// Bag move: items between me and partner by flags, a category and a row; the stacks or units moved
// (0: nothing moved and nothing told). Sends the refresh message when anything moved.
int32_t bag_move(bag_store_t& me, bag_store_t* partner, int32_t flags, int32_t cat, int32_t row, bag_mv_sw_t sw);
