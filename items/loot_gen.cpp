// Random items: the generators that append to a vector (chest contents, treasure, drops, common
// resources and the raw materials a treasure's gold buys).
#include <algorithm>

#include "base/num.h"
#include "base/rnd.h"
#include "items/bag_ops.h"
#include "items/chest.h"
#include "items/itm.h"
#include "items/loot.h"
#include "items/loot_tbl.h"

namespace loot_gen {

// Rate scaled by q percent: unchanged for 100.
int64_t scaled_rate(int32_t rate, int32_t q) { return q == 100 ? rate : int64_t{rate} * q / 100; }

// Rate hit: above 9999 always, else a draw below 10000.
bool rate_hits(int64_t rate) { return rate > 9999 || crt_rand() % 10000 < rate; }

// Weights of the first n entries, negative ones as 0.
std::vector<int32_t> weights(const std::vector<int32_t>& w, size_t n)
{
    // Only the prefix is copied, so a weight list longer than its partner list cannot yield an
    // index past that partner's end.
    std::vector<int32_t> out(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(std::min(n, w.size())));
    for (int32_t& x : out) x = std::max(x, 0);
    return out;
}

// Pick by weights over two lists of possibly unequal length, read up to the shorter.
int32_t pick_parallel(const std::vector<int32_t>& ids, const std::vector<int32_t>& wts)
{
    // With three ids and two weights n is 2, so the third id can never come out.
    const size_t n = std::min(ids.size(), wts.size());
    // 0 stands for no pick, and chest_loot_mats tests for it before it adds a piece.
    if (n == 0) return 0;
    const std::vector<int32_t> v(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(n));
    return rnd_pick_by_weights(v, weights(wts, n));
}

// Pick by (value, weight) pairs, negative weights as 0; 0 for a list without a pair.
int32_t pick_pairs(const std::vector<int32_t>& list)
{
    std::vector<int32_t> ids, wts;
    // The list alternates value and weight, and a last value without a weight is left out: {7, 30,
    // 9} offers only 7.
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        ids.push_back(list[i]);
        wts.push_back(std::max(list[i + 1], 0));
    }
    return ids.empty() ? 0 : rnd_pick_by_weights(ids, wts);
}

// Fills one draw of a bag's loot triple; false when the draw finds nothing.
bool fill_draw(itm2_t& it, int32_t k, int32_t p, int32_t lv)
{
    // k is either one of the special loot kinds or a plain item type. A false result makes
    // chest_contents draw again.
    switch (k) {
    case loot_k_wond: return rnd_wond(it, lv_band_tier(lv), p);
    case loot_k_gear: rnd_gear(it, p); return true;
    case loot_k_ench: rnd_ench(it, lv_band_tier(lv), p, 2, 6); return true;
    case loot_k_potion: rnd_potion(it, lv); return true;
    case loot_k_lady: {
        const lady_loot_t& l = lady_loot();
        make_loot_item(it, pick_parallel(l.ids, l.wts), lv, 0);
        return true;
    }
    // The kind is replaced by a concrete type from the list, which then takes the same path below
    // as a plain type.
    case loot_k_mat: k = loot_pick(itm_list("valid_mat_tps")); break;
    default: break;
    }
    // The largest count grows with the level: level 1 gives 2, level 10 gives 5, and level 16 and
    // up give 8. The count itself is drawn from 1 to m.
    const int32_t m = std::clamp(lv / 2, 2, 8);
    return rnd_item_of_type(it, k, lv, 1 + crt_rand() % m, p, 1, 6);
}

}  // namespace loot_gen

void chest_open(std::vector<itm2_t>& v, const itm2_t& chest)
{
    const auto& bags = cust_bags();
    if (const auto f = bags.find(chest.seed); f != bags.end()) {
        // This replaces what v held, while the generated path below appends to it.
        v = f->second;
        return;
    }
    chest_contents(v, chest);
}

void chest_contents(std::vector<itm2_t>& v, const itm2_t& chest)
{
    const int32_t lv = chest.lv;
    const auto& bl = item_template(chest.id).bag_loot;
    // This must be drawn before the chest's seed is set. It carries the caller's random sequence
    // across the chest, so later draws don't follow from the chest's seed.
    const int remembered = rnd();
    rnd_seed(chest.seed);
    // The first value after seeding is thrown away. Without this step each later draw would shift
    // and the same seed would give other contents.
    crt_rand();
    const std::vector<int32_t>& res = itm_list("main_ress");
    // The resource list and the first two loot lists are read index for index, up to the shortest
    // of the three.
    for (size_t i = 0; i < res.size() && i < bl[0].size() && i < bl[1].size(); ++i) {
        const int32_t c = bl[0][i];
        // A chance of 100 or more uses up no draw, so changing an entry from 100 to 99 also shifts
        // the draws after it.
        if (c >= 100 || crt_rand() % 100 < c) {
            itm2_t it;
            make_loot_item(it, res[i], lv, bl[1][i]);
            v.push_back(it);
        }
    }
    const size_t n_tri = std::min({bl[2].size(), bl[3].size(), bl[4].size()});
    if (n_tri > 0) {
        const std::vector<int32_t> wts = loot_gen::weights(bl[3], n_tri);
        const int32_t want = rnd_tri(5) + 2;
        int32_t made = 0;
        // Failed draws don't count towards want, so the cap ends the loop when little can be
        // found. A want of 3 allows 300 draws, after which the chest keeps what it has.
        for (int32_t draw = 0; draw < 100 * want && made < want; ++draw) {
            const size_t i = static_cast<size_t>(rnd_weighted_index(wts));
            itm2_t it;
            if (!loot_gen::fill_draw(it, bl[2][i], bl[4][i], lv)) continue;
            v.push_back(it);
            ++made;
        }
    }
    // The sort covers the whole vector, including entries the caller had put in before.
    itm_vec_sort(v);
    // Bags made inside drew their own seeds: reseed from the value drawn before the chest's seed.
    rnd_last = remembered;
    rnd_reseed();
}

void treasure(std::vector<itm2_t>& v, int32_t lv, int32_t units, int32_t pct)
{
    int32_t q = clamp32(int64_t{loot_gold_factor} * units);
    pct_apply(q, pct);
    // Two separate rounds at the same rates, each adding up to four entries.
    rnd_drops(v, lv, q);
    rnd_drops(v, lv, q);
    // The upper limit leaves room for the g + 1 on the next line, which would overflow at
    // INT32_MAX.
    int32_t g = std::clamp(treasure_gold(lv, q), 0, INT32_MAX - 1);
    g = std::max(rnd_tri(g + 1) + g / 2, 1);
    // The materials are paid out of g, which is passed by reference, so this has to come before
    // the coins are added. Of 100 gold, a set costing 60 leaves 40 coins.
    if (chest_loot().flags & 0x4) chest_loot_mats(lv, g, v, chest_loot());
    if (g > 0) v.emplace_back(fid::itm_tpl_itm_gold, g);
    // Two units make a chance of 10 percent for one extra item.
    rnd_extra_treasure(v, lv, 2);
    itm_vec_sort(v);
}

void rnd_drops(std::vector<itm2_t>& v, int32_t lv, int32_t q)
{
    using namespace loot_gen;
    // The rate is tested before the tier, so a level without a tier still uses up the draw. A rate
    // of 2500 at q 200 becomes 5000, which hits half the time.
    if (rate_hits(scaled_rate(loot_rate_ench, q)) && lv_band_tier(lv) > 0) {
        itm2_t it;
        rnd_ench(it, lv_band_tier(lv), 0, 2, 6);
        v.push_back(it);
    }
    if (rate_hits(scaled_rate(loot_rate_gear, q))) {
        itm2_t it;
        rnd_gear(it, 0);
        v.push_back(it);
    }
    if (rate_hits(scaled_rate(loot_rate_ammo, q))) {
        const std::vector<int32_t> ids(loot_ammo_ids.begin(), loot_ammo_ids.end());
        const std::vector<int32_t> wts(loot_ammo_wts.begin(), loot_ammo_wts.end());
        const int32_t id = rnd_pick_by_weights(ids, wts);
        v.emplace_back();
        v.back().set(id, rnd_tri(21) + 10);
    }
    if (rate_hits(scaled_rate(loot_rate_potion, q))) {
        itm2_t it;
        rnd_potion(it, lv);
        v.push_back(it);
    }
}

void rnd_extra_treasure(std::vector<itm2_t>& v, int32_t lv, int32_t units)
{
    // Five percent per unit, at most 50: 2 units give 10, and 10 or more give 50. Zero or negative
    // units never pass the test below.
    const int32_t b = std::min(clamp32(int64_t{5} * units), 50);
    if (crt_rand() % 100 >= b) return;
    const std::vector<int32_t> ids(loot_xt_ids.begin(), loot_xt_ids.end());
    const std::vector<int32_t> wts(loot_xt_wts.begin(), loot_xt_wts.end());
    const int32_t id = rnd_pick_by_weights(ids, wts);
    v.emplace_back();
    // The reference holds only while v doesn't grow, so the branches fill this entry and append
    // nothing.
    itm2_t& it = v.back();
    switch (id) {
    case fid::itm_tpl_m_lock_roll:
        it.set(id, 1);
        // The same chance is rolled a second time for the flag: at 10 percent, one roll in ten
        // gets it.
        if (crt_rand() % 100 < b) it.flags |= itm_f_mw;
        break;
    case fid::itm_tpl_m_surgeon_kit: it.set(id, 1); break;
    case fid::itm_tpl_itm_supplies:
    case fid::itm_tpl_itm_spell_mats: make_loot_item(it, id, lv, 0); break;
    case fid::itm_tpl_m_lockpicks: it.set(id, 1 + crt_rand() % 8); break;
    default: rnd_item_of_type(it, itm_type_bag, lv, 1, 0, 1, 6); break;
    }
}

void rnd_common_res(std::vector<itm2_t>& v, int32_t lv, int32_t pct)
{
    // A bound on the count keeps a stray data value from flooding the bag.
    constexpr int32_t k_most = 1000;
    const int32_t n = std::clamp(loot_gen::pick_pairs(itm_list("cmn_res_rpt_rates")), 0, k_most);
    const std::vector<int32_t>& rates = itm_list("cmn_res_rates");
    for (int32_t i = 0; i < n; ++i) {
        itm2_t it;
        make_loot_item(it, loot_gen::pick_pairs(rates), lv, 0);
        if (pct != 100 && it.id != 0) {
            int32_t c = it.count();
            pct_apply(c, pct);
            // A stack scaled down to nothing still keeps one piece.
            it.cnt = std::max(c, 1);
        }
        v.push_back(it);
    }
    if (n > 1) itm_vec_sort(v);
}

void chest_loot_mats(int32_t lv, int32_t& g, std::vector<itm2_t>& v, const loot_tbl_t& mat)
{
    if (g <= 0) return;
    const int32_t b = std::clamp(lv, 1, 20);
    // The chance rises by 5 for every second level: level 7 with base_pct 30 gives 4 * 5 + 30 =
    // 50.
    const int32_t c = clamp32(int64_t{(b + 1) / 2} * 5 + mat.base_pct);
    if (c < 100 && crt_rand() % 100 >= c) return;
    // Despite its name, min_kinds is a floor for the upper bound, not for the number drawn. At
    // level 20 with min_kinds 2, k is 4 and a set has 1 to 4 picks. min_n works the same way for
    // m.
    const int32_t k = std::max(mat.min_kinds, b / 5);
    const int32_t m = std::max(mat.min_n, b / 2);
    // Leaving here also keeps the two remainders below from dividing by zero.
    if (k <= 0 || m <= 0 || std::min(mat.tp_ids.size(), mat.tp_drops.size()) == 0) return;
    // A set that is empty or too dear is dropped whole and rolled anew. After 100 failures both g
    // and v are as they were.
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        const int32_t n = 1 + crt_rand() % k;
        std::vector<itm2_t> got;
        int64_t cost = 0;
        for (int32_t i = 0; i < n; ++i) {
            // The type is drawn first and then an item of that type by its own drop weight, so one
            // set may hold the same item twice.
            const int32_t tp = loot_gen::pick_parallel(mat.tp_ids, mat.tp_drops);
            const int32_t id = loot_gen::pick_parallel(itm_ids_of_type(tp), itm_drops_of_type(tp));
            const int32_t cnt = 1 + crt_rand() % m;
            if (id != 0) {
                got.emplace_back();
                got.back().set(id, cnt);
            }
            // Held below the int64 range; a price that is no number makes the set unaffordable.
            const double sum = static_cast<double>(cost) + cnt * item_template(id).cost;
            cost = sum >= -9e18 && sum <= 9e18 ? static_cast<int64_t>(sum) : INT64_MAX;
        }
        if (got.empty() || cost > g) continue;
        g = clamp32(int64_t{g} - cost);
        v.insert(v.end(), got.begin(), got.end());
        return;
    }
}
