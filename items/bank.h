// The bank: the party's account (open or not), its gold with the monthly interest, the item store
// of up to 10 bought pages, the transfer switches of the bag windows, and its file "bank.txt".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/str.h"
#include "items/bag_store.h"
#include "items/itm2.h"

// Bank store shape: 10 x 5 a page, 10 pages.
inline constexpr int32_t bank_cols = 10;
inline constexpr int32_t bank_rows = 5;
inline constexpr int32_t bank_pages = 10;
inline constexpr int32_t bank_slot_count = bank_cols * bank_rows * bank_pages;
// Month length in days: interest is paid on days that are multiples of it.
inline constexpr int32_t bank_month_days = 30;
// Monthly interest in percent.
inline constexpr int32_t bank_interest_pct = 1;
// Largest balance kept: cents stay exact in a double below it.
inline constexpr double bank_gp_max = 1e12;
// Item type of ammunition (what mov_no_ammo leaves out).
inline constexpr int32_t itm_type_ammo = 3;

// Bank state: the one global of the bank.
struct bank_t {
    std::array<itm2_t, bank_slot_count> items{};  // slots of the store
    bag_store_t store;                             // bank store over items
    int32_t on = 0;                                // account open
    double gp = 0;                                 // gold, kept to 1/100
    int32_t mov_no_ammo = 0;                       // transfer commands skip ammunition
    int32_t mov_to_post = 0;                       // moved items stay on the destination's page
    int32_t tp_op_page = 0;                        // category transfers take the current page only
    int32_t auto_save_mat = 0;                     // deposit the bag's materials on entering a town
    bool changed = false;                          // the file must be written at the next save
    std::vector<itm2_t> warehouse;                 // warehouse of trade goods
};
// Bank: the one bank state.
bank_t& bank();

// Bank round: truncation of (x + 0.005) x 100, divided by 100; non-finite gives 0, and the
// result is held to +-bank_gp_max.
double bank_round(double x);
// Bank init defaults: the store over the 500 slots (10 x 5, 10 pages, none opened, flag 1).
void bank_init_defaults();
// Bank reset: changed, on, auto_save_mat and gold to 0, the store reset; the three transfer
// switches stay. The warehouse stays: a load has read it already (a new game empties it apart).
void bank_reset();
// Bank load: "stash.txt" renamed below version 9, reset, then "bank.txt" when present; below
// version 49 the bank is marked changed. False when the file exists but cannot be read.
bool bank_load(const Str& folder);
// Bank text: the document "bank.txt" holds.
Str bank_text();
// Bank save: writes "bank.txt" when changed (clearing it); false when the write failed (changed
// stays set, so the next save tries again).
bool bank_save(const Str& folder);
// Bank set open: the account flag, and changed.
void bank_set_open(int32_t on);
// Bank slots: the slots of the opened pages.
int32_t bank_slots();
// Bank free slots: the empty ones among them.
int32_t bank_free_slots();
// Bank gold change: gold plus x, rounded; changed.
void bank_gp_change(double x);
// Bank interest step: on a day that is a multiple of the month with gold above 0, adds 1 %
// (rounded) and marks changed; returns the interest added (0 when none).
double bank_interest_step(int32_t day);
// Bank page price: page n costs n x n x 2000 gold.
double bank_page_price(int32_t n);
// Bank page glory: page n costs n x 2 glory in the arena.
int32_t bank_page_glory(int32_t n);
// Bank page reputation: page n needs a reputation of n x 5 in the adventure.
int32_t bank_page_rep(int32_t n);
// Bank add page: one more opened page (up to 10); changed.
void bank_add_page();
