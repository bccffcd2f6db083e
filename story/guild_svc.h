// Guild services: the guild's entries in the town's guild menu and the adventure kit menu, and
// the services behind them (gold, item stocks, upgrades, training, hiring, the return point and
// teleports, the bank and the warehouse). A service spends uses only when it was carried out.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class btn_t;
class itm2_t;
class unit_t;
struct wsite_t;

// Menu entry ids of the fixed entries: guild experience, rising a level.
inline constexpr int32_t gm_axp = -100;
inline constexpr int32_t gm_rise = -101;

// Feature ids the services key on.
inline constexpr int32_t fea_stock_first = 3, fea_stock_last = 8;  // item stocks of grade v
inline constexpr int32_t fea_mat_first = 9, fea_mat_last = 12;     // material v on chosen items
inline constexpr int32_t fea_enh_items = 13;   // enhancement +v on chosen items
inline constexpr int32_t fea_enh_pcs = 14;     // enhancement +v on chosen characters' equipment
inline constexpr int32_t fea_enh_pty = 15;     // enhancement +v on the whole party's equipment
inline constexpr int32_t fea_train = 16;       // training in life skills
inline constexpr int32_t fea_hire = 17;        // hiring followers
inline constexpr int32_t fea_ret = 18;         // return point and teleport to it
inline constexpr int32_t fea_escape = 19;      // escape from below a site's surface
inline constexpr int32_t fea_bank = 20;        // sending items to the bank store
inline constexpr int32_t fea_deliver = 21;     // delivering goods to the warehouse

// Upgrade kinds of fea_upgrade_items.
inline constexpr int32_t upg_enh = 1;  // enhancement raised by the amount
inline constexpr int32_t upg_mat = 2;  // material set to the amount

// Price of one guild training of a skill, and the pay factor of a hired follower's fee.
inline constexpr int32_t train_price = 200;
inline constexpr int32_t hire_fee_base = 100;
// Gold of a guild payment: the box refuses when the party is short.
inline constexpr int32_t guild_pay_flags = 0x8;
// Teleport and delivery notices last this long on the map scenes.
inline constexpr int32_t guild_tlp_ms = 1500;

// Feature quantity text: the uses after a feature's label in the menus.
Str fea_qty_text(int32_t id);
// Feature enabled: uses left, and the place rules of features 19 and 21.
bool fea_menu_enabled(int32_t id);
// Guild menu head: the fixed entries (experience, rise, elite rewards, return point).
void guild_menu_head(bool in_town);
// Guild menu features: one entry per owned feature of the list, in list order.
void guild_menu_feas(const std::vector<int32_t>& ids);
// Guild town menu add: the guild's entries appended to the town's guild menu being built.
void guild_town_menu_add();
// Guild kit menu: the adventure kit menu at its button; the choice performed away from a town.
void guild_kit_menu(btn_t* b);
// Feature use: performs a menu entry (unknown ids do nothing).
void fea_use(int32_t id, bool in_town);

// Items value price: the items' whole value truncated, at a percentage (itself at 100).
int32_t itms_value_price(const std::vector<const itm2_t*>& items, int32_t pct);
// Pay items value: the items listed with their price at "_adv_prc" in the payment box; true when paid.
bool pay_items_value(const std::vector<const itm2_t*>& items);
// Training price and hiring price of n skills at "_adv_prc" and the party level.
int32_t train_cost(int32_t n);
int32_t hire_cost(int32_t n, int32_t pty_lv);
// Item choose: the player checks at most max items (0: no limit) of the candidates; none when
// cancelled. List flags 0x8 or 0x10 group the rows under category headers.
std::vector<itm2_t*> itm_choose(const std::vector<itm2_t*>& cands, int32_t max, uint32_t line_flags,
                                int32_t list_flags);
// Feature upgrade items: the chosen candidates (all with m = 0) changed by kind and amount and
// paid for; the number changed, 0 when nothing was chosen or paid. The wearer marks of the
// candidates are cleared on every way out.
int32_t fea_upgrade_items(const std::vector<itm2_t*>& cands, int32_t kind, int32_t amount, int32_t m);
// Has warehouse town: some town holds the party's warehouse.
bool has_warehouse_town();
// Return destination: the return point's site, else the nearest town with a guild hall; none
// when the world has neither.
wsite_t* fea_ret_dest();

// Guild services bind: the town's guild menu and the kit button reach the services.
void guild_svc_bind();
