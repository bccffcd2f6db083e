// The bank's services that move the party's gold and goods: the monthly interest with its notice,
// buying a bank page, the gold dialog (deposit and withdraw), and depositing the bag's materials.
#pragma once

#include <cstdint>

#include "base/str.h"

class wnd_t;

// Bank interest text: the notice of a new balance and the interest it earned.
Str bank_interest_text(double balance, double interest);
// Bank interest day: the clock's daily step; on a month's end the interest and its notice.
void bank_interest_day(int32_t day);
// Buy storage page: asks and pays for bank page n (gold, and glory in the arena or a reputation
// test in the adventure); true when paid. The caller then opens the page (bank_add_page).
bool buy_storage_page(int32_t n);
// Bank buy next page: buy_storage_page of the next page, then the page opened; true when bought.
bool bank_buy_next_page();
// Bank deposit: amount of the party's gold into the bank; false (nothing moved) when the amount
// is 0 or less or above the party's gold.
bool bank_deposit(double amount);
// Bank withdraw: amount of the bank's gold to the party; false when 0 or less or above the balance.
bool bank_withdraw(double amount);
// Bank gold panel text: the mark-up of the gold dialog's panel.
Str bank_gp_panel_text();
// Bank gold dialog make: the dialog (made on first use and kept), its amount set as on opening:
// the party's gold when above 0, else the bank's.
wnd_t* bank_gp_dlg_make();
// Bank gold dialog open: shows the bank's gold dialog (made once and kept).
void bank_gp_dlg_open();
// Bank material room: the bank has an opened page with a place (a stack of the same kind or an
// empty slot) for at least one material (types 19..29) of the party bag.
bool bank_mat_room();
// Bank take materials: every material of the party bag into the bank, same stacks first, from the
// bank's current page on; the units moved (0 when nothing moved). What does not fit stays.
int32_t bank_take_materials();
