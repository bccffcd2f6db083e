// The reserve characters dialog: the party and the bought reserve slots side by side; a click moves
// a character to the first free slot of the other bar, a button buys the next slot. Reserve
// characters below the party's level catch up one level a month.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class u_bar_t;
class btn_t;

// Reserve entry of an empty bought slot.
inline constexpr int32_t bk_pcs_free_id = 1;
// Reserve slots at most, and the arena's maximum.
inline constexpr int32_t bk_pcs_cap = 96;

// Reserve price: slot n (from 1) costs n * n * 1000 gold; in the arena also min(n, 4) glory.
struct bk_pcs_price_t {
    double gold = 0;    // gold
    int32_t glory = 0;  // glory (0 outside the arena)
};
bk_pcs_price_t bk_pcs_price(int32_t n, bool arena);

// Reserve maximum: 96 in the arena; else the party's best Charisma modifier + reputation / 5 + 2,
// within 0..96. With expl, also the explanation text.
int32_t bk_pcs_max(Str* expl);
// Reserve buy confirm: asks for and pays slot n; true when bought (the list is not changed).
bool bk_pcs_buy_cfm(int32_t n);
// Reserve ids: the ids of the real reserve characters (ids above 1000 of the list).
std::vector<int32_t> bk_pcs_ids();
// Reserve monthly training: on a game day divisible by 30, each reserve character below the
// party's level gains one level through its build.
void bk_pcs_train_monthly(int32_t day);
// Reserve dialog open: asks for slot 1 when the list is empty, runs the dialog, applies it with at
// least one party member; true when the party was changed.
bool bk_pcs_dlg_open();

// The open dialog's parts (null before the first opening), for tests and frames.
u_bar_t* bk_pcs_pty_bar();
u_bar_t* bk_pcs_rsv_bar();
btn_t* bk_pcs_buy_btn();
