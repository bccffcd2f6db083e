// Arena upgrade tables: the upgrades (five levels each) and one-off upgrades sold for glory points,
// their prices and refund, and the small rules through which the arena, the rewards and the shops
// consult the run's upgrades.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

class itm2_t;

// Arena upgrade record: texts, picture and percentage per level of one upgrade.
struct arn_upd_t {
    Str k;            // text key
    Str gk;           // picture key ("ico/" + gk); k when empty
    Str sk;           // name and description key; "s_" + k when empty
    int32_t pct = 0;  // percentage per level (may be negative)
};

// Arena one-off record: texts, owning upgrade and requirements of one one-off upgrade.
struct arn_sub_t {
    Str k;            // text key
    Str gk;           // picture key; k when empty
    Str sk;           // name and description key; "s_" + k when empty
    int32_t upd = 0;  // upgrade it belongs to
    int32_t rk = 0;   // level of that upgrade needed; base of the price
    int32_t lv = 0;   // party level needed (0 none)
    int32_t ex = 0;   // non-zero: trial one-off, offered only with "arn_ex" on
};

// Arena load tables: the upgrades, then the one-offs, from the data scripts.
void arn_load_tables();
// Arena load upgrades: "_arn_upds" (the dialog's order) and the records of "arn_upds_db".
void arn_load_upds();
// Arena load one-offs: the records of "arn_subs_db"; their ids ascending.
void arn_load_subs();
// Arena upgrade ids in the dialog's order.
const std::vector<int32_t>& arn_upd_ids();
// Arena one-off ids, ascending.
const std::vector<int32_t>& arn_sub_ids();
// Arena upgrade by id: the record, or a shared empty record for an unknown id.
const arn_upd_t& arn_upd_by_id(int32_t id);
// Arena one-off by id: the record, or a shared empty record for an unknown id.
const arn_sub_t& arn_sub_by_id(int32_t id);

// Arena upgrade level cost: glory price of level n (n * n * 2; 0 for n <= 0), saturated.
int32_t arn_upd_lv_cost(int32_t n);
// Arena upgrade total cost: glory spent on levels 1..n, saturated at the int32 limit.
int32_t arn_upd_total_cost(int32_t n);
// Arena is level price: value is the price of one of the levels 1..5.
bool arn_is_lv_price(int32_t value);
// Arena one-off cost: rk * rk, plus max(1, rk * rk / 2) when a party level is required.
int32_t arn_sub_cost(int32_t id);
// Arena upgrades refund: the run's upgrades and one-offs sold back at a percentage into its glory
// points (saturated), every level and one-off removed.
void arn_upds_refund(int32_t percent);
// Arena has one-off in: any id first..last is owned (false when last < first).
bool arn_has_sub_in(int32_t first, int32_t last);
// Arena one-off bonuses: 10 per owned id of 103..106 (dim chance) and 107..110 (bright chance).
int32_t arn_dim_chance_bns();
int32_t arn_bright_chance_bns();
// Arena one-off counts: owned ids of 401..405 (pre-buy shelves) and 406..410 (free supplies).
int32_t arn_shelf_subs_count();
int32_t arn_free_supply_subs_count();
// Arena pre-buys count: non-empty pre-bought items of the run.
int32_t arn_pre_buys_count();
// Arena percent apply: value changed by a percentage (100 + percent, at least 0).
void arn_pct_apply(double& value, int32_t percent);
// Arena upgrade percent apply: a positive value changed by the run's level (1..5) of an upgrade
// times its percentage; any other level leaves it.
double arn_upd_pct_apply(double value, int32_t upd_id);
// Item buy price: the item's price raised by upgrade 3.
double itm_buy_price(const itm2_t& it);
// Item sell price: the item's sell value raised by upgrade 4.
double itm_sell_price(const itm2_t& it);
