#include "scenes/town_trade.h"

#include "world/goods_prices.h"

#include <algorithm>
#include <cmath>

#include "app/ani.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "items/bank.h"
#include "scenes/town_scene.h"
#include "scenes/wld_scene.h"
#include "units/party/u_bank_ops.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/site_setup.h"
#include "world/sites.h"

int32_t town_cur_tab = 0;

namespace town_trade_impl {

// Gold notices of a trade: floating over the scene and written to the log.
constexpr int32_t trade_ntf = gold_ntf_float | gold_ntf_log;
// The difficulty at which temples raise the dead.
constexpr int32_t res_game_diff = 2;

bool trading_tab(int32_t tab) { return tab >= town_tab_market && tab <= town_tab_temple; }

// A price that is no number counts as 0: a trade never turns a bad price into gold.
double sane(double p) { return std::isfinite(p) && p > 0 ? p : 0.0; }

}  // namespace town_trade_impl

town_hooks_t& town_hooks()
{
    static town_hooks_t h;
    return h;
}

std::vector<int32_t> town_tabs_shown(int32_t services)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < town_tab_count; ++i)
        if (services & (1 << i))
            out.push_back(i);
    return out;
}

bool town_licence_needed(const wsite_t& s)
{
    return (site_types_table(s.type).services & tsv_licence) && !(s.flags & sf_licence);
}

bool town_res_offered(const wsite_t& s)
{
    return (site_types_table(s.type).services & tsv_temple) && adv_cfg.game_diff == town_trade_impl::res_game_diff;
}

double town_buy_price(const wsite_t& s, const itm2_t& it)
{
    return town_trade_impl::sane(itm_buy_price_at(&s, it));
}

double town_sell_price(const wsite_t& s, const itm2_t& it)
{
    return town_trade_impl::sane(itm_sell_price_at(&s, it));
}

void town_gold_change(wsite_t& s, double x)
{
    if (!std::isfinite(x))
        return;
    // In 64 bits and held to the range: a sum of large trades neither wraps nor runs away.
    const double g = std::clamp(double(s.gold) + std::round(x), 0.0, double(town_gold_max));
    s.gold = int32_t(g);
}

trade_out_t town_buy(wsite_t& s, int32_t tab, int32_t idx, int32_t qty)
{
    using namespace town_trade_impl;
    trade_out_t out;
    if (!trading_tab(tab))
        return out;
    std::vector<itm2_t>& st = s.stock[size_t(tab)];
    if (idx < 0 || size_t(idx) >= st.size() || st[size_t(idx)].id == 0 || qty < 1)
        return out;
    itm2_t& it = st[size_t(idx)];
    const int32_t q = std::min(qty, it.count());
    const double unit = town_buy_price(s, it);
    if (!pty_gold_has(gold_round(unit * double(q)))) {
        out.res = trade_res_t::lack_gp;
        return out;
    }
    itm2_t copy;
    copy.assign_n(it, q);
    copy.owner = nullptr;
    copy.price = int32_t(std::min(unit, double(town_gold_max)));
    if (tab == town_tab_market)
        pty_put_routed(copy, q, 1);
    else
        bag_put_notify(copy, q);
    const int32_t taken = q - copy.count();
    if (taken <= 0) {
        out.res = trade_res_t::no_room;
        return out;
    }
    out.res = trade_res_t::done;
    out.qty = taken;
    out.price = gold_round(unit * double(taken));
    pty_gold_spend_ntf(out.price, trade_ntf);
    town_gold_change(s, out.price);
    site_record_buy(s, tab, it, taken);
    it.add_count(-taken);
    if (it.id == 0)
        st.erase(st.begin() + idx);
    return out;
}

trade_out_t town_sell(wsite_t& s, int32_t tab, itm2_t& it, int32_t qty)
{
    using namespace town_trade_impl;
    trade_out_t out;
    if (!trading_tab(tab) || it.id == 0 || qty < 1)
        return out;
    const int32_t q = std::min(qty, it.count());
    const double price = gold_round(town_sell_price(s, it) * double(q));
    // A fort pays from the crown's purse: its own gold is no limit.
    if (s.type != st_frt && double(s.gold) < price) {
        gold_refuse(u"s_lack_town_gp_");
        out.res = trade_res_t::lack_town_gp;
        return out;
    }
    out.res = trade_res_t::done;
    out.qty = q;
    out.price = price;
    town_gold_change(s, -price);
    pty_gold_add_ntf(price, trade_ntf);
    if (tab == town_tab_market) {
        const itm2_t kind = it;
        goods_take(kind, q);
    } else {
        it.add_count(-q);
    }
    return out;
}

bool enter_town(wsite_t& s)
{
    if (!entering_saved_site) {
        if (!site_on_arrive(s))
            return false;
        if (auto& f = town_hooks().arrival_evt)
            f(s);
    }
    site_set_current(&s);
    // The site the party is in and the page its town shows go into a save, so that loading it
    // enters this town again on that page.
    loc_id = s.id;
    if (entering_saved_site)
        town_cur_tab = town_tab;
    regenerate_town_offers(s);
    if ((s.flags & sf_bank) && bank().auto_save_mat && bank_mat_room())
        if (const int32_t n = bank_take_materials(); n > 0)
            ui_notify(str_fmt(get_text(u"s_mat_to_bank_f").n.c_str(), n), gold_col_note, 0, 1);
    if (auto& f = town_hooks().bus_spc_notices)
        f(s);
    activate_scene(&town_scene());
    return true;
}

void leave_town()
{
    if (wsite_t* s = cur_site())
        town_release_offers(*s);
    site_set_current(nullptr);
    loc_id = 0;
    activate_world_scene();
}
