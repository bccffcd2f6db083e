/*
 * Works out what the arena market offers, what each deal costs and what it changes in the party
 * and the arena run. The goods of the chosen tab and category are laid out in parallel lists:
 * copies for display and pricing, with pointers back to the party's own items where these get sold
 * or crafted. The other methods take a row of those lists, so they have to be filled again after a
 * change of tab or category and after each deal. A deal is checked first, then carried out, and
 * gold is charged for the units that were really done.
 */
#include "menus/shop.h"

#include <algorithm>

#include "base/num.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "battle_ui/btl_opts.h"
#include "business/cft_shop.h"
#include "business/cft_svc.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "items/itm.h"
#include "items/itm_opts.h"
#include "items/itm_price.h"
#include "items/stock.h"
#include "rules/lv_cost.h"
#include "rules/rconst.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"

namespace shop_cpp {

// The position in this table is the category number: shop_t::fill switches on it, and
// shop_cat_lmt, shop_cat_pot and shop_cat_ammo name rows 0, 13 and 14. A row added or moved here
// means changing those too.
const std::array<shop_cat_t, shop_buy_n> buy_cats = {{
    {u"it_lmt", u"s_lmt_itms", 0, 0, 0, 0},
    {u"eqpts_nm", u"s_norm_eqpts", 0, 1, 0, 0},
    {u"eqpts_mw", u"s_mw_eqpts", 301, 0, 0, 0},
    {u"eqpts_e0", u"s_magic_eqpts", 302, 0, 0, 0},
    {u"eqpts_e1", u"s_eqpts_e1", 303, 0, 1, 0},
    {u"eqpts_e2", u"s_eqpts_e2", 304, 0, 2, 0},
    {u"eqpts_e3", u"s_eqpts_e3", 305, 0, 3, 0},
    {u"eqpts_e4", u"s_eqpts_e4", 306, 0, 4, 0},
    {u"eqpts_im_alsv", u"s_eqpts_alsv", 307, 1, 0, 8},
    {u"eqpts_im_mith", u"s_eqpts_mith", 308, 0, 0, 9},
    {u"eqpts_im_adam", u"s_eqpts_adam", 309, 0, 0, 10},
    {u"eqpts_im_dkwd", u"s_eqpts_dkwd", 310, 0, 0, 11},
    {u"it_wond", u"s_wond_itms", 311, 1, 0, 0},
    {u"it_pot", u"s_potions", 316, 0, 0, 0},
    {u"it_ammo", u"s_amms", 0, 0, 0, 0},
}};

// The position is compared with cft_up, cft_mw and the like and is handed to the crafting rules. A
// row with neither lv nor mat needs its own case in cft_cost, improved and craft_one, since their
// default branch would treat it as an effect craft of level 0.
const std::array<shop_cat_t, shop_cft_n> cft_cats = {{
    {u"cft_up", u"s_cft_up", 211, 0, 0, 0},
    {u"cft_reenc", u"s_cft_reenc", 216, 0, 0, 0},
    {u"cft_mw", u"s_cft_mw2", 201, 1, 0, 0},
    {u"cft_e0", u"s_cft_e0", 202, 0, 0, 0},
    {u"cft_e1", u"s_cft_e1", 203, 0, 1, 0},
    {u"cft_e2", u"s_cft_e2", 204, 0, 2, 0},
    {u"cft_e3", u"s_cft_e3", 205, 0, 3, 0},
    {u"cft_e4", u"s_cft_e4", 206, 0, 4, 0},
    {u"cft_im_alsv", u"s_cft_alsv", 207, 1, 0, 8},
    {u"cft_im_mith", u"s_cft_mith", 208, 0, 0, 9},
    {u"cft_im_adam", u"s_cft_adam", 209, 0, 0, 10},
    {u"cft_im_dkwd", u"s_cft_dkwd", 210, 0, 0, 11},
    {u"cft_csbow", u"s_cft_csbow", 0, 1, 0, 0},
    {u"cft_mxbow", u"s_cft_mxbow", 222, 0, 0, 0},
}};

// Item flag bits of the crafting results: masterwork and the two bow marks.
constexpr int32_t bit_mw = 4, bit_cs = 1, bit_mg = 2;

// Ammunition: item type 3.
bool is_ammo(const itm2_t& it) { return it.tmpl().t == 3; }

// Highest enhancement the crafting rules allow the item, never below its own.
int32_t max_enh(const itm2_t& it)
{
    // An item already above the cap keeps its value: with a cap of 3 and an enhancement of 5 the
    // result is 5, so raise finds nothing to gain.
    return std::max(cft_enh_cap(it), it.enh);
}

// Whether a craft category can improve the item, by the crafting rules.
bool craft_test(int32_t cat, const itm2_t& it)
{
    return shop_cft_can(cat, it);
}

// A crafting result through the crafting rules.
bool apply(itm2_t& it, int32_t flag_bit, int32_t mat, int32_t enh)
{
    return shop_cft_apply(it, flag_bit, mat, enh);
}

// Raise: the enhancement to the maximum with "arn_cft_max", else by one.
bool raise(itm2_t& it)
{
    // The sum is made in 64 bits, so an enhancement at the int32 limit can't overflow; it is held
    // there and the test below then fails.
    const int32_t to = arn_cft_max != 0 ? max_enh(it) : clamp32(int64_t{it.enh} + 1);
    // False means the item was left as it is, either because the target isn't higher or because
    // the crafting rules refused.
    return to > it.enh && apply(it, 0, 0, to);
}

// Effect slots kept by the locks.
std::vector<int32_t> kept_slots(uint32_t locks)
{
    std::vector<int32_t> out;
    // Bit i stands for slot i: locks of 5 gives slots 0 and 2.
    for (int32_t i = 0; i < 4; ++i)
        if (locks & (1u << i)) out.push_back(i);
    return out;
}

// Unit count of a goods row: the stack's count.
int32_t held(const itm2_t& it) { return it.count(); }

}  // namespace shop_cpp

const char16_t* shop_tab_key(int32_t tab)
{
    static const char16_t* const keys[] = {u"buy", u"cft", u"sell"};
    // Out of range tabs fall to the nearest end: -1 gives "buy" and 7 gives "sell".
    return keys[std::clamp(tab, 0, 2)];
}

// Null for the sell tab and for an index outside the table, so a caller that can't vouch for its
// index has to test the result.
const shop_cat_t* shop_cat(int32_t tab, int32_t cat)
{
    if (tab == shop_buy && cat >= 0 && cat < shop_buy_n) return &shop_cpp::buy_cats[static_cast<size_t>(cat)];
    if (tab == shop_cft && cat >= 0 && cat < shop_cft_n) return &shop_cpp::cft_cats[static_cast<size_t>(cat)];
    return nullptr;
}

bool shop_cat_owned(int32_t upd)
{
    // Categories with no one-off are open from the start.
    if (upd == 0) return true;
    // The wondrous stall and the raise service each come with any of their five rarity steps.
    if (upd == 311) return arn_has_sub_in(311, 315);
    if (upd == 211) return arn_has_sub_in(211, 215);
    return arn_has_sub(upd);
}

// The zero test comes first, so the one-off table is never asked for id 0.
bool shop_cat_listed(int32_t upd) { return upd == 0 || arn_sub_by_id(upd).ex == 0 || arn_ex != 0; }

uint32_t shop_stock_seed(const arn_run_t& r)
{
    // Edited counters may be near the int32 limits: the sum wraps like the generator's seed word.
    const int64_t sum = int64_t{r.extra_supplied} + int64_t{r.won_encs} + int64_t{r.seed};
    // Going through uint64_t makes a negative sum wrap in a defined way: -1 becomes 4294967295.
    return static_cast<uint32_t>(static_cast<uint64_t>(sum));
}

void shop_lmt_stock(std::vector<itm2_t>& v, int32_t n)
{
    const arn_run_t& r = arn_state().run;
    // The stock is the same until it is drawn anew: its own seed, and the game's draws left as they were.
    const uint32_t keep = crt_state();
    // Seeding must come right before the draw and the old state must go back right after it.
    // Otherwise opening the market would shift the random numbers the rest of the game draws.
    crt_srand(shop_stock_seed(r));
    stock_arena_ench(v, r.init_pty_lv, n);
    crt_srand(keep);
    // Sold items are emptied in place, not erased, so an item's index remains its slot number and
    // its bit in shop_solds. With shop_solds at 5, slots 0 and 2 are emptied. The limit of 32
    // keeps the shift within the width of the mask.
    for (size_t i = 0; i < v.size() && i < 32; ++i)
        if (static_cast<uint32_t>(r.shop_solds) & (1u << i)) v[i].clear();
}

int32_t shop_qty(int32_t entry, const itm2_t& it)
{
    // The fixed entries ignore the stack size: x100 on a stack of 20 still gives 100, and can_act
    // is what refuses it.
    switch (entry) {
    case 0: return 1;
    case 1: return 10;
    case 2: return 100;
    default: return it.count();
    }
}

// Rebuilds all the lists from scratch. Only the lists that the tab uses get entries; the rest stay
// empty, which is why readers such as worn test the size first.
void shop_t::fill()
{
    using namespace shop_cpp;
    goods.clear();
    srcs.clear();
    owners.clear();
    slots.clear();
    pre.fill(-1);
    if (tab == shop_buy) {
        switch (cat) {
        case shop_cat_lmt: {
            shop_lmt_stock(goods, lmt_n);
            // Slot numbers are recorded for the drawn stock before the reserved items are added,
            // so each number matches its bit in shop_solds.
            for (size_t i = 0; i < goods.size(); ++i) slots.push_back(static_cast<int32_t>(i));
            auto& pb = arn_state().pre_buys;
            for (size_t i = 0; i < pb.size(); ++i) {
                if (pb[i].id == 0) continue;
                // Reserved items follow the stock. With four stock items and reservations 0 and 2
                // taken, they get rows 4 and 5, and pre becomes 4, -1, 5, -1, -1. Their slot is
                // -1, so buying one marks no stock slot as sold.
                pre[i] = static_cast<int32_t>(goods.size());
                goods.push_back(pb[i]);
                slots.push_back(-1);
            }
            break;
        }
        case 1: stock_gear_plain(goods); break;
        case 2: stock_gear_mw(goods, stock_unlimited, 0); break;
        case 3: stock_gear_enh(goods, 0); break;
        case 4: case 5: case 6: case 7: stock_gear_enh(goods, buy_cats[static_cast<size_t>(cat)].lv); break;
        case 8: case 9: case 10: case 11:
            stock_mat_gear(goods, buy_cats[static_cast<size_t>(cat)].mat, arn_buy_mat_ex != 0);
            break;
        case 12: stock_wond_upg(goods); break;
        case shop_cat_pot: stock_potions(goods); break;
        case shop_cat_ammo: stock_ammo(goods, true); break;
        default: break;
        }
        return;
    }
    if (tab == shop_sell) {
        // In the sell tab the category is a bag page, clamped to the pages there are. The null
        // owners keep the lists equally long and make worn answer false.
        for (itm2_t* p : bag_ptrs_page(std::clamp(cat, 0, bag_page_count - 1))) {
            goods.push_back(*p);
            srcs.push_back(p);
            owners.push_back(nullptr);
        }
        return;
    }
    const shop_cat_t* c = shop_cat(shop_cft, cat);
    if (!c) return;
    // Decides whether an item is listed for the craft category. Empty places drop out first, then
    // ammunition unless its option is on; the crafting rules have the last word.
    const auto offered = [&](const itm2_t& it) {
        if (it.id == 0 || (is_ammo(it) && arn_cft_amm == 0)) return false;
        if (c->mat != 0) return it.can_change_mat(c->mat) && craft_test(cat, it);
        // Without the override option an item isn't listed if the craft would leave it with fewer
        // effects: one with three effects is missing from the level 2 category.
        if (c->lv > 0 && arn_cft_ovr == 0 && it.ies_used() > c->lv) return false;
        return craft_test(cat, it);
    };
    // Takes the item by reference because srcs must hold the address of the party's own item. A
    // copy here would leave craft changing something temporary.
    const auto add = [&](itm2_t& it, unit_t* u) {
        if (!offered(it)) return;
        goods.push_back(it);
        srcs.push_back(&it);
        owners.push_back(u);
    };
    // Worn items come first, member by member, and the bag follows. Places in the party may be
    // null and are passed over.
    if (arn_cft_pc != 0)
        for (unit_t* u : plyr_pty().members)
            if (u)
                for (itm2_t& it : u->eqpts.eqps) add(it, u);
    if (arn_cft_bag != 0)
        for (itm2_t& it : plyr_pty().bag) add(it, nullptr);
}

int32_t shop_t::pre_slot(int32_t row) const
{
    // The row test matters because unused entries hold -1: without it, row -1, meaning no
    // selection, would match the first unused entry.
    for (size_t i = 0; i < pre.size(); ++i)
        if (pre[i] == row && row >= 0) return static_cast<int32_t>(i);
    return -1;
}

bool shop_t::worn(int32_t row) const
{
    return row >= 0 && static_cast<size_t>(row) < owners.size() && owners[static_cast<size_t>(row)] != nullptr;
}

// Cost of one unit, worked out from the copy in goods, so asking for it changes nothing. Its cases
// have to stay in step with improved and craft_one, or the player pays for something other than
// what is done.
double shop_t::cft_cost(int32_t row) const
{
    using namespace shop_cpp;
    if (row < 0 || static_cast<size_t>(row) >= goods.size()) return 0;
    const itm2_t& it = goods[static_cast<size_t>(row)];
    const shop_cat_t& c = cft_cats[static_cast<size_t>(std::clamp(cat, 0, shop_cft_n - 1))];
    switch (cat) {
    case cft_up:
    // The cost is the gain in value, so an item that can't be raised costs 0 here.
    case cft_e0: return improved(row).value() - it.value();
    case cft_mw: return mw_cost(it.tmpl());
    case cft_csbow: return bow_cs_cost(it.enh);
    case cft_mxbow: return bow_mg_cost(it.enh);
    // Priced by the effects the item has now; locking some of them doesn't lower it.
    case cft_reenc: return ie_rnd_price(it.id, it.enh, it.ies_used());
    default: break;
    }
    if (c.mat != 0) return enh_mat_cost(it.id, it.enh, c.mat);
    double cost = ie_rnd_price(it.id, it.enh, c.lv);
    if (arn_cft_max != 0) {
        // raise changes what it is given, so the surcharge for the maximum enhancement is measured
        // on a copy.
        itm2_t top = it;
        if (raise(top)) cost += top.value() - it.value();
    }
    return cost;
}

// Preview of the craft on a copy. It follows the same branches as craft_one but marks new effects
// instead of rolling them, so looking at a row doesn't settle its result.
itm2_t shop_t::improved(int32_t row) const
{
    using namespace shop_cpp;
    if (row < 0 || static_cast<size_t>(row) >= goods.size()) return {};
    itm2_t it = goods[static_cast<size_t>(row)];
    const shop_cat_t& c = cft_cats[static_cast<size_t>(std::clamp(cat, 0, shop_cft_n - 1))];
    switch (cat) {
    case cft_up:
    case cft_e0: raise(it); break;
    case cft_mw: apply(it, bit_mw, 0, 0); break;
    case cft_csbow: apply(it, bit_cs, 0, 0); break;
    case cft_mxbow: apply(it, bit_mg, 0, 0); break;
    case cft_reenc: it.keep_ies(kept_slots(locks)); break;
    default:
        if (c.mat != 0) {
            apply(it, 0, c.mat, 0);
        } else {
            if (arn_cft_max != 0) raise(it);
            it.clear_ies();
            it.mark_ies(c.lv);
        }
        break;
    }
    return it;
}

// Applies the craft to the item passed in, which is either the party's own item or a single copy
// split from a stack. False tells craft that nothing was done and nothing is to be paid.
bool shop_t::craft_one(int32_t row, itm2_t& it) const
{
    using namespace shop_cpp;
    const shop_cat_t& c = cft_cats[static_cast<size_t>(std::clamp(cat, 0, shop_cft_n - 1))];
    switch (cat) {
    case cft_up:
    case cft_e0: return raise(it);
    case cft_mw: return apply(it, bit_mw, 0, 0);
    case cft_csbow: return apply(it, bit_cs, 0, 0);
    case cft_mxbow: return apply(it, bit_mg, 0, 0);
    case cft_reenc:
        it.keep_ies(kept_slots(locks));
        it.fill_ies();
        return true;
    default: break;
    }
    (void)row;
    if (c.mat != 0) return apply(it, 0, c.mat, 0);
    // The result is ignored on purpose: an item already at its maximum still gets its new effects.
    if (arn_cft_max != 0) raise(it);
    it.clear_ies();
    it.roll_ies(c.lv);
    return true;
}

double shop_t::unit_price(int32_t row) const
{
    if (row < 0 || static_cast<size_t>(row) >= goods.size()) return 0;
    const itm2_t& it = goods[static_cast<size_t>(row)];
    if (tab == shop_buy) return itm_buy_price(it);
    if (tab == shop_sell) return itm_sell_price(it);
    return arn_upd_pct_apply(cft_cost(row), 2);
}

double shop_t::price(int32_t row, int32_t qty) const
{
    if (tab == shop_cft) return arn_upd_pct_apply(cft_cost(row) * qty, 2);
    return unit_price(row) * qty;
}

bool shop_t::can_act(int32_t row, int32_t qty) const
{
    // Row -1 ends here, so callers may pass an empty selection.
    if (row < 0 || static_cast<size_t>(row) >= goods.size() || qty <= 0) return false;
    const itm2_t& it = goods[static_cast<size_t>(row)];
    if (shop_cpp::held(it) < qty) return false;
    // Selling is the only tab that needs no gold.
    if (tab != shop_sell && plyr_pty().gold < price(row, qty)) return false;
    if (tab == shop_cft && cat == cft_reenc) {
        int32_t kept = 0;
        // Only locks on filled slots count. An item with two effects and both locked gives 2 >= 2
        // and is refused, and so is an item with no effects, as 0 >= 0.
        for (int32_t i = 0; i < 4; ++i)
            if ((locks & (1u << i)) && it.ies[i] != 0) ++kept;
        if (kept >= it.ies_used()) return false;
    }
    return true;
}

bool shop_t::lock_on(int32_t row, int32_t i) const
{
    if (row < 0 || static_cast<size_t>(row) >= goods.size() || i < 1 || i > 4) return false;
    // Entry 3, for example, needs an item with at least three effects and one-off 219.
    return goods[static_cast<size_t>(row)].ies_used() >= i && arn_has_sub(216 + i);
}

int32_t shop_t::act(int32_t row, int32_t qty, std::vector<Str>& notes)
{
    // Checked again here, whatever the window showed, because buy, craft and the sale below index
    // the lists without testing the row.
    if (!can_act(row, qty)) return 0;
    if (tab == shop_buy) return buy(row, qty, notes);
    if (tab == shop_cft) return craft(row, qty, notes);
    itm2_t* src = srcs[static_cast<size_t>(row)];
    pty_gold_add(price(row, qty));
    // Takes the units from the party's own item. The copy in goods keeps its old count until the
    // next fill.
    src->add_count(-qty);
    return qty;
}

int32_t shop_t::buy(int32_t row, int32_t qty, std::vector<Str>& notes)
{
    const itm2_t& g = goods[static_cast<size_t>(row)];
    const double unit = unit_price(row);
    if (g.has_ie_to_roll()) {
        // Each copy gets its own effects, so copies never stack: one at a time until the bag is full.
        int32_t done = 0;
        for (; done < qty; ++done) {
            itm2_t c;
            c.assign_n(g, 1);
            c.fill_ies();
            // Copied before the item goes into the bag, because bag_put_notify takes units out of
            // what it is given and the notice needs the item whole.
            const itm2_t shown = c;
            if (!bag_put_notify(c, 1)) break;
            notes.push_back(mk_itm_line(shown, 0));
        }
        pty_gold_spend(unit * done, false);
        return done;
    }
    itm2_t c;
    c.assign_n(g, qty);
    const itm2_t shown = c;
    if (!bag_put_notify(c, qty)) return 0;
    // What did not fit stays in the copy: only what went in is paid.
    const int32_t done = qty - c.count();
    notes.push_back(mk_itm_line(shown, 0));
    pty_gold_spend(unit * done, false);
    // A reserved row frees its reservation. Any other row of the limited stock sets its bit in
    // shop_solds, so later fills draw that slot empty. Outside category 0 slots is empty, which is
    // why the category is tested before it is read.
    if (const int32_t p = pre_slot(row); p >= 0) {
        arn_state().pre_buys[static_cast<size_t>(p)].clear();
    } else if (cat == shop_cat_lmt && slots[static_cast<size_t>(row)] >= 0 && slots[static_cast<size_t>(row)] < 32) {
        arn_state().run.shop_solds = static_cast<int32_t>(static_cast<uint32_t>(arn_state().run.shop_solds) |
                                                          (1u << slots[static_cast<size_t>(row)]));
    }
    return done;
}

int32_t shop_t::craft(int32_t row, int32_t qty, std::vector<Str>& notes)
{
    itm2_t* src = srcs[static_cast<size_t>(row)];
    unit_t* owner = owners[static_cast<size_t>(row)];
    const double unit = arn_upd_pct_apply(cft_cost(row), 2);
    int32_t done = 0;
    // A single item is improved where it is, so a worn one stays on its wearer and no bag room is
    // needed.
    if (src->count() <= 1) {
        if (!craft_one(row, *src)) return 0;
        done = 1;
        if (show_shop_cft_done != 0) notes.push_back(mk_itm_line(*src, 0));
    } else {
        // A stack: one improved copy per unit, until one finds no room.
        for (; done < qty; ++done) {
            itm2_t c;
            c.assign_n(*src, 1);
            if (!craft_one(row, c)) break;
            const itm2_t shown = c;
            if (!bag_put_notify(c, 1)) break;
            if (show_shop_cft_done != 0) notes.push_back(mk_itm_line(shown, 0));
        }
        // Taken off once, after the loop, because each copy is made from this stack. If 10 are
        // asked for and the bag takes 6, the stack shrinks by 6 and 6 are paid.
        src->add_count(-done);
    }
    // Only the copies improved are paid, not the quantity asked for.
    pty_gold_spend(unit * done, false);
    // The wearer's figures depend on the item that has just changed.
    if (owner) owner->recalc();
    return done;
}

int32_t shop_pre_slots() { return arn_shelf_subs_count(); }

bool shop_t::can_pre_buy(int32_t row, int32_t qty) const
{
    if (row < 0 || static_cast<size_t>(row) >= goods.size()) return false;
    // Releasing needs neither gold nor a free slot.
    if (pre_slot(row) >= 0) return shop_pre_slots() >= 1;
    // A price of 2000 needs 100 gold in hand.
    return shop_cpp::held(goods[static_cast<size_t>(row)]) >= qty && qty > 0 &&
           plyr_pty().gold >= price(row, qty) / 20 && arn_pre_buys_count() < shop_pre_slots();
}

bool shop_t::pre_buy(int32_t row, int32_t qty)
{
    if (tab != shop_buy || !can_pre_buy(row, qty)) return false;
    auto& pb = arn_state().pre_buys;
    // On a reserved row the same call releases it. The sold bit set when reserving stays, so a
    // limited item doesn't return to the stock.
    if (const int32_t p = pre_slot(row); p >= 0) {
        pb[static_cast<size_t>(p)].clear();
        return true;
    }
    for (itm2_t& slot : pb) {
        if (slot.id != 0) continue;
        slot.assign_n(goods[static_cast<size_t>(row)], qty);
        // Reserving takes the item out of the limited stock just as buying does, otherwise it
        // would be listed twice.
        if (cat == shop_cat_lmt && slots[static_cast<size_t>(row)] >= 0 && slots[static_cast<size_t>(row)] < 32)
            arn_state().run.shop_solds = static_cast<int32_t>(static_cast<uint32_t>(arn_state().run.shop_solds) |
                                                              (1u << slots[static_cast<size_t>(row)]));
        pty_gold_spend(price(row, qty) / 20, false);
        return true;
    }
    return false;
}

int32_t shop_supply_price() { return level_cost_pct(pty_level_cost(), rc::arn_redraw_pct); }

bool shop_can_supply(int32_t kind)
{
    const arn_run_t& r = arn_state().run;
    switch (kind) {
    case supply_free: return r.free_supplies > 0;
    case supply_glory: return r.glory_pts > 0;
    case supply_gold: return plyr_pty().gold >= shop_supply_price();
    default: return false;
    }
}

bool shop_supply(int32_t kind)
{
    // Unknown kinds are refused here, so the last branch below can only mean gold.
    if (!shop_can_supply(kind)) return false;
    arn_run_t& r = arn_state().run;
    if (kind == supply_free) --r.free_supplies;
    else if (kind == supply_glory) --r.glory_pts;
    else pty_gold_spend(shop_supply_price(), false);
    // The count is part of the stock seed, so raising it is what makes the next fill draw other
    // goods. The sold bits belong to the old draw and must be cleared with it.
    r.extra_supplied = clamp32(int64_t{r.extra_supplied} + 1);
    r.shop_solds = 0;
    return true;
}

Str shop_gold_float(double delta)
{
    // No change gives w and no sign; a gain of 50 gives g and a plus in front.
    const char16_t c = delta > 0 ? u'g' : delta < 0 ? u'r' : u'w';
    return str_fmt(u"<c=%c>%s%s</c>", c, delta > 0 ? u"+" : u"", gold_text(delta));
}
