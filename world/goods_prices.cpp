/*
 * Turns the production table into a supply per town, the supply into price percentages, and both
 * into specialties, market stock and price lines. Supply and percentages are kept in the site
 * records and only looked up later, so prices_setup must run before a town's prices or quantities
 * are asked for. local_specialties must run before market_stock, which starts from the list it
 * stored. Setup, specialties and stock draw from the shared generator, so adding, dropping or
 * moving a draw changes what a given seed yields.
 */
#include "world/goods_prices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "base/mk_state.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "items/bag_ops.h"
#include "items/itm.h"
#include "rules/rec_ptrs.h"
#include "sheets/itm_card.h"
#include "units/party/u_pty.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wmap.h"

namespace goods_prices_impl {

// Price line colours: dearer, cheaper and equal to the standard price.
constexpr uint32_t col_dear = 0xffee3366, col_cheap = 0xff66ee99, col_even = 0xfff8f8ee;
// What a town pays for goods, in percent of its asking price.
constexpr int32_t sell_pct = 80;
// Largest town size level.
constexpr int32_t size_levels = 8;

std::unique_ptr<std::array<text2_t, 5>> price_types;

// A town size outside the table's levels counts as the nearest one, so that a bad save neither
// divides by zero nor makes a market without end.
int32_t size_of(const wsite_t& s) { return std::clamp(s.town_size, 0, size_levels); }

// z / 4 + random mod (z / 2 - z / 4 + 1): the count of specialties and of produced goods offered.
int32_t draw_quarter_half(int32_t z)
{
    // Size 8 gives 2..4, size 5 gives 1..2 and size 1 gives 0. The divisor stays at least 1 for
    // sizes from 0 up.
    const int32_t lo = (z / 2) / 2;
    return lo + rnd() % (z / 2 - lo + 1);
}

// Relation scaling of a market quantity: c = relation + 100, at least 0 (a relation below -100
// would otherwise turn quantities negative).
double by_relation(double r, int32_t relation)
{
    const int32_t rel = std::clamp(relation, -100, 100);
    if (rel == 0 || r == 0)
        return r;
    const int32_t c = rel + 100;
    // At relation 100 c is 200 and the quantity is doubled by a whole factor; relation 50 takes
    // the line below and gives 1.5 times, and relation -100 gives 0.
    if (c > 100 && c % 100 == 0)
        return double(c / 100) * r;
    return double(c) * r / 100.0;
}

}  // namespace goods_prices_impl

const text2_t& price_types_table(int32_t type)
{
    using namespace goods_prices_impl;
    if (!price_types) {
        price_types = std::make_unique<std::array<text2_t, 5>>();
        static const char* const keys[5] = {"", "price_type_std", "price_type_buy", "price_type_sell",
                                            "price_type_bought"};
        for (size_t i = 0; i < 5; ++i)
            (*price_types)[i].k.assign_utf8(keys[i]);
        builtin_texts_read(u"price_types", text_rec_ptrs(price_types->data(), price_types->size()));
    }
    return (*price_types)[size_t(type >= 0 && type < 5 ? type : 0)];
}

const std::vector<goods_prod_row_t>& goods_prod_table()
{
    // The row order is part of the result: supply_setup draws random numbers row by row, so moving
    // a row changes the towns and strengths of the goods after it for the same seed.
    static const std::vector<goods_prod_row_t> rows = [] {
        std::vector<goods_prod_row_t> v = {
            {222, 0, 0, 1, 1, 3}, {223, 0, 0, 1, 1, 1}, {224, 0, 0, 3, 1, 4}, {225, 0, 0, 3, 1, 2},
            {226, 0, 0, 3, 1, 1}, {227, 0, 0, 3, 1, 1}, {228, 0, 0, 3, 1, 1},
            {181, 2, 0, 1, 1, 1}, {200, 2, 0, 1, 1, 1}, {201, 2, 0, 1, 1, 1}, {202, 2, 0, 1, 1, 1},
            {208, 0, 1, 1, 1, 1}, {209, 0, 1, 1, 1, 1}, {212, 0, 1, 1, 1, 1},
            {188, 0, 2, 1, 1, 2}, {205, 0, 2, 1, 1, 1}, {186, 0, 2, 3, 1, 4}, {194, 0, 2, 3, 1, 2},
        };
        // The centre ninth makes these, one town each, spread in this order.
        for (int32_t id : {189, 190, 191, 192, 193, 195, 196, 197, 198, 199, 203, 204, 207, 210, 213, 214,
                           220, 221, 217, 218, 219, 179, 180, 182, 183, 184, 185, 206, 211, 215, 216})
            v.push_back({id, 1, 1, 1, 1, 1});
        v.push_back({187, 0, 0, 3, 3, 3});
        return v;
    }();
    return rows;
}

bool is_good_id(int32_t id) { return id >= goods_first && id < goods_first + goods_count; }

double good_base_price(int32_t id)
{
    const double p = item_template(id).cost;
    // A price that is no number, or below 0, must not turn a purchase into gold.
    return std::isfinite(p) && p > 0 ? p : 0.0;
}

// The goods record of a template: (least reputation, least town size, least prosperity).
int32_t good_min_rep(int32_t id) { return item_template(id).goods[0]; }
int32_t good_min_town_size(int32_t id) { return item_template(id).goods[1]; }
int32_t good_min_prs(int32_t id) { return item_template(id).goods[2]; }

void supply_spread(int32_t good, int32_t strength, pt_t cell)
{
    if (!is_good_id(good))
        return;
    const int32_t half = (wld_rows + wld_cols) / 2;
    // Strength lost per cell of distance: a map of 100 by 100 gives 2, so a strength of 90 is down
    // to 50 at 20 cells. The lower bound of 1 avoids a division by zero on an empty map.
    const double k = 200.0 / double(std::max(half, 1));
    // Drawn once for the whole spread, from -75 down to -100, so the towns too far away to be
    // reached share one floor.
    const int32_t floor = -75 - rnd() % 26;
    const size_t slot = size_t(good - goods_first);
    for (wsite_t* t : sites_twn()) {
        const double dx = double(t->x) - cell.x, dy = double(t->y) - cell.y;
        const double dist = std::trunc(std::sqrt(dx * dx + dy * dy));
        const double raw = std::trunc(double(strength) - dist * k);
        // The clamp comes before the cast, since converting a double outside the range of int32_t
        // is undefined.
        const int32_t d = std::max(int32_t(std::clamp(raw, -1e9, 1e9)), floor);
        // Supply is only ever raised, so where several producers of a good reach a town the
        // strongest one counts, whatever their order.
        if (t->supply[slot] < d)
            t->supply[slot] = d;
    }
}

void supply_setup()
{
    for (wsite_t* s : sites_all()) {
        // The reset has to come before the spreading, which only raises values: a supply left from
        // an earlier setup would survive it.
        s->supply.fill(goods_not_traded);
        s->price_pct.fill(0);
    }
    const int32_t cw = wld_cols / 3, ch = wld_rows / 3;
    for (const goods_prod_row_t& r : goods_prod_table()) {
        site_list_t towns = towns_in_rect({r.x * cw, r.y * ch, r.w * cw, r.h * ch});
        vec_shuffle(towns);
        // A region with fewer towns than the row asks for uses them all; with no towns the good is
        // spread nowhere and stays untraded in the whole world.
        const size_t n = std::min(size_t(r.towns), towns.size());
        for (size_t i = 0; i < n; ++i) {
            const int32_t strength = rnd() % 26 + 75;
            supply_spread(r.id, strength, {towns[i]->x, towns[i]->y});
        }
    }
}

int32_t price_pct_of_supply(int32_t v)
{
    // In 64 bits: a supply from a bad save must not overflow v + 100 or 100 - v.
    const int64_t w = v;
    // Supply 100 gives 50 percent, 0 gives 100, and -100 gives 200. The result is held to
    // 10..1000, so no supply makes a good free.
    const int64_t p = w > 0 ? 10000 / (w + 100) : w == 0 ? 100 : 100 - w;
    return int32_t(std::clamp<int64_t>(p, 10, 1000));
}

void prices_setup()
{
    // The percentages are stored, not worked out on demand: whoever changes a supply later must
    // renew them as below.
    supply_setup();
    for (wsite_t* s : sites_twn())
        for (size_t i = 0; i < size_t(goods_count); ++i)
            s->price_pct[i] = price_pct_of_supply(s->supply[i]);
}

double good_price_in(int32_t id, const wsite_t* s)
{
    const double p = good_base_price(id);
    if (!s || !is_good_id(id))
        return p;
    const int32_t q = s->price_pct[size_t(id - goods_first)];
    if (q == 100 || p == 0)
        return p;
    // Whole multiples are computed without a division: a base price of 50 at 200 percent is 2 x
    // 50. At 150 percent the last line gives 75.
    if (q > 100 && q % 100 == 0)
        return double(q / 100) * p;
    return double(q) * p / 100.0;
}

double itm_std_price(const itm2_t& it)
{
    return is_good_id(it.id) ? good_base_price(it.id) : it.value();
}

double itm_buy_price_at(const wsite_t* s, const itm2_t& it)
{
    return is_good_id(it.id) ? good_price_in(it.id, s) : it.value();
}

double itm_sell_price_at(const wsite_t* s, const itm2_t& it)
{
    using namespace goods_prices_impl;
    // The cut is taken from the local price, not the base price: a good of base 50 at 150 percent
    // is asked at 75 and bought from the party at 60.
    return is_good_id(it.id) ? good_price_in(it.id, s) * sell_pct / 100.0 : it.sell_value();
}

double itm_price_here(const itm2_t& it) { return itm_buy_price_at(cur_site(), it); }

double itm_sell_price_here(const itm2_t& it) { return itm_sell_price_at(cur_site(), it); }

double itm_bought_or_std(const itm2_t& it) { return it.price > 0 ? double(it.price) : itm_std_price(it); }

double itm_price_by_type(const itm2_t& it, int32_t type)
{
    switch (type) {
    case prc_buy: return itm_price_here(it);
    case prc_sell: return itm_sell_price_here(it);
    case prc_bought: return it.price != 0 ? double(it.price) : itm_std_price(it);
    default: return itm_std_price(it);
    }
}

double itm_paid_price(const itm2_t& it)
{
    if (it.price > 0)
        return it.price;
    return is_good_id(it.id) ? good_base_price(it.id) : it.value();
}

const std::vector<int32_t>& goods_by_size(int32_t level)
{
    using namespace goods_prices_impl;
    // The lists are cumulative: a good with least size 3 is in lists 3 to 8, and list 0 stays
    // empty. They are built on the first call and never renewed, so the item templates must be
    // loaded by then.
    static const std::array<std::vector<int32_t>, size_levels + 1> lists = [] {
        std::array<std::vector<int32_t>, size_levels + 1> a;
        for (int32_t lv = 1; lv <= size_levels; ++lv)
            for (int32_t id = goods_first; id < goods_first + goods_count; ++id)
                if (good_min_town_size(id) <= lv)
                    a[size_t(lv)].push_back(id);
        return a;
    }();
    return lists[size_t(std::clamp(level, 0, size_levels))];
}

std::vector<int32_t> traded_goods(const wsite_t& s, uint32_t flags)
{
    return traded_goods(s, flags, plyr_pty().rep);
}

std::vector<int32_t> traded_goods(const wsite_t& s, uint32_t flags, int32_t rep)
{
    using namespace goods_prices_impl;
    std::vector<int32_t> out;
    const int32_t z = size_of(s);
    const double wealth = town_sz_by_id(z).wealth;
    for (int32_t id : goods_by_size(z)) {
        const int32_t v = s.supply[size_t(id - goods_first)];
        // A supply of exactly 0 counts as lacking, so the two flags together cover every supply
        // without overlap.
        const bool want = ((flags & tg_produced) && v > 0) || ((flags & tg_lacking) && v <= 0);
        // The town's wealth is held against the base price, so a local markup does not push a good
        // out of the market.
        if (want && good_base_price(id) <= wealth && s.prs >= good_min_prs(id) && rep >= good_min_rep(id))
            out.push_back(id);
    }
    return out;
}

void local_specialties(wsite_t& s)
{
    using namespace goods_prices_impl;
    // The month's reputation, not today's: a load recomputes them, and a reputation won since the
    // month began would change them, the markets and the job boards in the middle of the month.
    std::vector<int32_t> l = traded_goods(s, tg_produced, month_pty_rep);
    // Stable, so goods of equal supply keep the id order of traded_goods and the same town always
    // ranks them alike.
    std::stable_sort(l.begin(), l.end(), [&](int32_t a, int32_t b) {
        return s.supply[size_t(a - goods_first)] > s.supply[size_t(b - goods_first)];
    });
    const size_t n = size_t(std::max(draw_quarter_half(size_of(s)), 0));
    // The list is only ever shortened: a town with fewer produced goods than the draw keeps what
    // it has.
    l.resize(std::min(n, l.size()));
    s.specialties = std::move(l);
}

int32_t good_qty(const wsite_t& s, int32_t id)
{
    using namespace goods_prices_impl;
    if (!is_good_id(id))
        return 0;
    const int32_t v = s.supply[size_t(id - goods_first)];
    int32_t m = 50;
    if (v > 0)
        m = std::clamp(50 + v / 2, 10, 1000);
    else if (v < 0)
        m = std::clamp(50 + v / 4, 10, 1000);
    const int32_t prs = std::clamp(s.prs, 0, 100);
    // Size 4, supply 50 and prosperity 50 give 4 x 75 / 100 x 100 / 100 = 3 units; a specialty
    // doubles that to 6, and a relation of 50 makes it 9.
    double r = double(size_of(s)) * m / 100.0 * (prs + 50) / 100.0;
    if (r != 0 && std::find(s.specialties.begin(), s.specialties.end(), id) != s.specialties.end())
        r *= 2;
    return int32_t(by_relation(r, s.relation));
}

void market_stock(std::vector<itm2_t>& out, const wsite_t& s)
{
    using namespace goods_prices_impl;
    const int32_t z = size_of(s);
    std::vector<int32_t> q = s.specialties;
    std::vector<int32_t> made = traded_goods(s, tg_produced);
    // Specialties are produced goods as well, so without this they could be stocked twice.
    std::erase_if(made, [&](int32_t id) { return std::find(q.begin(), q.end(), id) != q.end(); });
    vec_shuffle(made);
    const int32_t d = draw_quarter_half(z);
    if (d >= 1)
        q.insert(q.end(), made.begin(), made.begin() + std::min<ptrdiff_t>(d, ptrdiff_t(made.size())));
    std::vector<int32_t> lack = traded_goods(s, tg_lacking);
    vec_shuffle(lack);
    const int32_t z3 = z / 3;
    // Lacking goods are fewer: size 8 gives 1..2 of them, size 3 gives 0..1, and sizes below 3
    // none.
    const int32_t h = z3 / 2 + rnd() % (z3 - z3 / 2 + 1);
    if (h >= 1)
        q.insert(q.end(), lack.begin(), lack.begin() + std::min<ptrdiff_t>(h, ptrdiff_t(lack.size())));
    const size_t first = out.size();
    for (int32_t id : q) {
        const int32_t m0 = good_qty(s, id);
        // Between half and all of the quantity is offered: 9 units give 4..9. A quantity of 0
        // stays 0 and the good is left out.
        const int32_t m = m0 / 2 + rnd() % (m0 - m0 / 2 + 1);
        if (m > 0) {
            itm2_t it;
            it.set(id, m);
            out.push_back(it);
        }
    }
    // Only the items added here are priced; those already in out keep their prices. This must
    // precede the sort, which mixes old and new so that first no longer marks the border. The cap
    // keeps the cast within int32_t.
    for (size_t i = first; i < out.size(); ++i)
        out[i].price = int32_t(std::min(good_price_in(out[i].id, &s), 2e9));
    itm_vec_sort(out);
}

Str itm_price_text(const itm2_t& it, int32_t type)
{
    using namespace goods_prices_impl;
    if (it.id == 0)
        return {};
    // The title only: the price lines below stand in for the card's value line.
    Str out = itm_mk_card(it, icf_title);
    const bool goods = is_good_id(it.id);
    if (type != prc_bought) {
        const double d = itm_price_by_type(it, type);
        const double e = itm_std_price(it);
        // The colour compares with the standard price whatever the type, so a good way above it is
        // shown as dear even when the party is the seller.
        const uint32_t col = d > e ? col_dear : d < e ? col_cheap : col_even;
        out += str_fmt(u"<f=b7 c=#%08x>%s</f> <c=ta>%s</c>\n", col, mk_gold(d, 0), price_types_table(type).n);
    }
    if (goods) {
        const Str& bought = price_types_table(prc_bought).n;
        if (type == prc_sell || type == prc_bought) {
            if (it.price < 1)
                out += str_fmt(u"<f=b7 c=a>%s</f> <c=a>%s</c>\n", Str(), bought);
            else
                out += str_fmt(u"<f=b7 c=o>%s</f> <c=a>%s</c>\n", mk_gold(it.price, 0), bought);
        }
        out += str_fmt(u"%s <c=ta>%s</c>\n", mk_gold(good_base_price(it.id), 0), price_types_table(prc_std).n);
    }
    out += mk_weight(it.tmpl().wt, 0);
    out += u"<hr>";
    out += qty_help_text(0);
    return out;
}

// Away from a site there is no asking price, so the standard price is shown instead.
Str goods_itm_tip(const itm2_t& it) { return itm_price_text(it, cur_site() ? prc_buy : prc_std); }
