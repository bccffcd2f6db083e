#include "story/job_board.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/game_mode.h"
#include "base/debug_out.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "items/itm.h"
#include "items/loot.h"
#include "items/stock.h"
#include "rules/fixed_ids.h"
#include "rules/mon.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "world/goods_prices.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wmap.h"

std::vector<int32_t> job_goods_pool;
std::vector<int32_t> job_wpn_pool;

namespace job_board_cpp {

// Goods a delivery or purchase names at most.
constexpr int32_t goods_max = 5;
// Goods templates as light as this may stand in for gold.
constexpr double reward_wt_max = 10.0;
// Chances of an item instead of gold: killing jobs, others.
constexpr int32_t reward_kill_pct = 50;
constexpr int32_t reward_pct = 25;
// Treasure item of a killing job: kind flags and rarity range.
constexpr int32_t reward_kinds = 8;
constexpr int32_t reward_rare_lo = 2, reward_rare_hi = 6;
// Town market tab and the two item-shop tabs.
constexpr size_t tab_market = 3, tab_smith = 4, tab_shop = 5;
// Free cells tried for a bare-cell destination in the fixed world (each costs a path search).
constexpr int32_t cell_path_tries = 20;

std::unique_ptr<std::vector<int32_t>> reward_pool;

// Pay in 64 bits: far destinations at high levels pass the int32 range before the last step.
int64_t pct64(int64_t v, int64_t p)
{
    if (p == 100 || v == 0)
        return v;
    if (p > 100 && p % 100 == 0)
        return v * (p / 100);
    return v * p / 100;
}

bool chance(int32_t p)
{
    return p >= 100 || rnd() % 100 < p;
}

// A random entry: rand % n for two or more, else the first without a draw.
int32_t pick(const std::vector<int32_t>& l)
{
    if (l.empty())
        return 0;
    return l.size() >= 2 ? l[size_t(rnd()) % l.size()] : l.front();
}

bool holds(const std::vector<itm2_t>& v, int32_t id)
{
    return std::any_of(v.begin(), v.end(), [id](const itm2_t& it) { return it.id == id; });
}

// Weightless goods would fill any load and count without end: they stay out.
bool goods_weighed(int32_t id)
{
    return item_template(id).wt > 0;
}

void pools_build(const wsite_t& town)
{
    const int32_t rep = plyr_pty().rep;
    const int32_t g = std::min(town.town_size, std::max(rep, 0) / 10 + 1);
    std::vector<int32_t> all;
    for (int32_t id : goods_by_size(g))
        if (goods_weighed(id))
            all.push_back(id);
    job_goods_pool.clear();
    for (int32_t id : all)
        if (!holds(town.stock[tab_market], id))
            job_goods_pool.push_back(id);
    if (job_goods_pool.empty())
        job_goods_pool = all;

    const std::vector<int32_t>& wpns = itm_list("itms_wpn");
    job_wpn_pool.clear();
    for (int32_t id : wpns)
        if (!holds(town.stock[tab_smith], id) && !holds(town.stock[tab_shop], id))
            job_wpn_pool.push_back(id);
    if (job_wpn_pool.empty())
        job_wpn_pool = wpns;
}

int32_t next_free_id()
{
    int32_t want = 1;
    for (const auto& [id, j] : job_st().job_map) {
        if (id < want)
            continue;
        if (id != want)
            break;
        ++want;
    }
    return want;
}

void trace_job(const job_rec_t& j)
{
    if (!job_trace_on())
        return;
    job_trace(str_fmt(u"board town=%d id=%d kind=%d dst=%d cell=%d,%d days=%d pay=%d reward=%d x%d item=%d x%d", j.src,
                      j.id, j.type, j.dst, j.dst_x, j.dst_y, j.dur, j.pay, j.pay_itm.id, j.pay_itm.count(), j.itm.id,
                      j.itm.count()));
}

}  // namespace job_board_cpp

const std::vector<int32_t>& job_reward_pool()
{
    using namespace job_board_cpp;
    if (!reward_pool) {
        reward_pool = std::make_unique<std::vector<int32_t>>();
        for (int32_t id : itm_list("itms_good")) {
            const itm_t& t = item_template(id);
            // Cost 0 would divide the pay by nothing; weight 0 is no goods at all.
            if (t.wt > 0 && t.wt <= reward_wt_max && int64_t(t.cost) >= 1)
                reward_pool->push_back(id);
        }
    }
    return *reward_pool;
}

void job_reward_pool_reset()
{
    job_board_cpp::reward_pool.reset();
}

std::pair<int32_t, int32_t> job_dist_range()
{
    const int32_t a = std::max(plyr_pty().rep, 0) / 10 + 1;
    if (world_kind == wk_generated)
        return {10, 10 * a + 50};
    return {16, 8 * a + 32};
}

// The world's wld_find_wild_cell_at_dist would serve, but it measures the way to every cell of its
// square, and in the fixed world that is a path search per cell over a range that grows with the
// reputation: this search keeps the straight-line ring and measures a few random cells only.
pt_t job_random_cell(pt_t from, std::pair<int32_t, int32_t> range)
{
    const grid_t& g = wld_free_grid();
    const int32_t lo = std::max(range.first, 0), hi = std::max(range.second, 0);
    const int64_t lo2 = int64_t(lo) * lo, hi2 = (int64_t(hi) + 1) * (int64_t(hi) + 1);
    std::vector<pt_t> cells;
    for (int32_t y = std::max(from.y - hi, 0); y <= std::min(from.y + hi, g.h - 1); ++y)
        for (int32_t x = std::max(from.x - hi, 0); x <= std::min(from.x + hi, g.w - 1); ++x) {
            const int64_t dx = x - from.x, dy = y - from.y, d2 = dx * dx + dy * dy;
            if (d2 >= lo2 && d2 < hi2 && g.at(x, y) == 1)
                cells.push_back({x, y});
        }
    // The fixed world also measures the way: try a few cells rather than search every path.
    const int32_t tries = world_kind == wk_generated ? 1 : job_board_cpp::cell_path_tries;
    for (int32_t i = 0; i < tries && !cells.empty(); ++i) {
        const size_t k = cells.size() >= 2 ? size_t(rnd()) % cells.size() : 0;
        if (wld_dist_in_range(from, cells[k], range.first, range.second))
            return cells[k];
        cells.erase(cells.begin() + std::ptrdiff_t(k));
    }
    return {-1, -1};
}

std::vector<int32_t> job_boss_candidates()
{
    std::vector<int32_t> out;
    const int32_t lv = plyr_pty().avg_ecl();
    // The monster loader's elite solo monsters: rank 2 or 3, none of a player race.
    for (int32_t id : elite_solo_mobs)
        if (mon_by_id(id).min_lv() <= lv)
            out.push_back(id);
    if (out.empty())
        out.push_back(fid::mon_mon_bone_soldier);
    return out;
}

bool job_pick_goods(job_rec_t& job)
{
    using namespace job_board_cpp;
    party_load();
    const int32_t cap = pty_load().cap;
    if (cap <= 0)
        return false;
    const int32_t half = int32_t(int64_t(cap) * 50 / 100);
    vec_shuffle(job_goods_pool);
    for (int32_t id : job_goods_pool) {
        const double w = item_template(id).wt;
        if (w <= 0)
            continue;
        const int32_t f = int32_t(std::min(std::floor(double(half) / w), double(goods_max)));
        if (f >= 1) {
            job.itm = itm2_t(id, 1 + rnd() % f);
            return true;
        }
    }
    return false;
}

void job_pick_wpn(job_rec_t& job)
{
    using namespace job_board_cpp;
    const int32_t id = pick(job_wpn_pool);
    job.itm = itm2_t(id, id != 0 ? 1 + rnd() % 3 : 0);
}

bool job_reward_goods(itm2_t& item, int32_t pay)
{
    std::vector<int32_t> pool = job_reward_pool();
    vec_shuffle(pool);
    for (int32_t id : pool) {
        const int64_t c = int64_t(item_template(id).cost);
        int64_t n = 0;
        if (c < pay)
            n = pay / c + 1;
        else if (c < 2 * int64_t(pay))
            n = 1;
        else
            continue;
        item = itm2_t(id, clamp32(n));
        return true;
    }
    return false;
}

int32_t job_gen(wsite_t& town, int32_t kind)
{
    using namespace job_board_cpp;
    const job_t& k = job_kinds_table(uint32_t(kind));
    job_rec_t j;
    j.id = next_free_id();
    j.type = kind;
    j.src = town.id;
    int64_t pay = pct64(pty_band_cost(job_pay_band), k.pay_pct);
    int64_t dur = std::max(k.min_days, 2);

    const pt_t from{town.x, town.y};
    pt_t target{-1, -1};
    const int32_t lv = plyr_pty().avg_ecl();
    const auto [lo, hi] = job_dist_range();
    if ((k.kind_flags & jk_site) && (k.kind_flags & jk_dgn)) {
        const wsite_t* d = site_random_dgn_near(&town, {lo, hi}, lv);
        if (!d || d == &town)
            return 0;
        j.dst = d->id;
        target = {d->x, d->y};
        pay = pct64(pay, 150);
        pay = pct64(pay, 100 + std::clamp((int64_t(d->level) - lv) * 25, int64_t(-50), int64_t(50)));
    } else if (k.kind_flags & jk_site) {
        // With no other town the nearest is the town itself: no errand to its own gate.
        const wsite_t* d = site_random_town_near(&town, {lo, hi});
        if (!d || d == &town)
            return 0;
        j.dst = d->id;
        target = {d->x, d->y};
    } else if (k.kind_flags & jk_pt) {
        target = job_random_cell(from, {lo, hi});
        if (target.x < 0)
            return 0;
        j.dst_x = target.x;
        j.dst_y = target.y;
    }
    if (target.x >= 0) {
        double c = 0;
        if (!wld_path_cost(from, target, c))
            return 0;
        if (k.kind_flags & jk_ret)
            c *= 2;
        const double days = path_cost_days(c);
        dur = int64_t(double(dur) + std::floor(2 * days + 0.5));
        pay = pct64(pay, 100 - int64_t(days * -20));
        pay = int64_t(double(pty_band_cost(job_wage_band)) * days + double(pay));
    }
    switch (kind) {
    case jt_send_good:
    case jt_buy_good:
        if (!job_pick_goods(j))
            return 0;
        break;
    case jt_buy_item:
        job_pick_wpn(j);
        // No weapon list at all: nothing to buy.
        if (j.itm.id == 0)
            return 0;
        break;
    case jt_kill_mons: {
        const int32_t h = rnd() % 3;
        j.max_v = 4 + h;
        pay = pct64(pay, (4 + h) * 20);
        break;
    }
    case jt_kill_boss:
        j.mon = pick(job_boss_candidates());
        j.max_v = 1;
        break;
    default:
        break;
    }
    j.dur = clamp32(dur);
    j.pay = clamp32(pay);
    if (k.kind_flags & jk_kill) {
        if (chance(reward_kill_pct)) {
            rnd_ench(j.pay_itm, pty_tier(), reward_kinds, reward_rare_lo, reward_rare_hi);
            // Without any treasure to draw from, the gold stays rather than the job paying nothing.
            if (j.pay_itm.id != 0)
                j.pay = 0;
        }
    } else if (chance(reward_pct)) {
        if (job_reward_goods(j.pay_itm, j.pay))
            j.pay = 0;
    }
    job_st().job_map[j.id] = j;
    trace_job(j);
    return j.id;
}

void job_board_gen(wsite_t& town)
{
    using namespace job_board_cpp;
    auto& map = job_st().job_map;
    for (int32_t id : town.jobs)
        if (!job_is_taken(id))
            map.erase(id);
    town.jobs.clear();

    const int32_t rep = plyr_pty().rep;
    std::vector<int32_t> kinds;
    for (int32_t k = 1; k < job_kind_count; ++k)
        if (job_kinds_table(uint32_t(k)).min_rep <= rep)
            kinds.push_back(k);
    if (kinds.empty())
        return;
    pools_build(town);

    int32_t size = town.town_size;
    if (size < 0) {
        debug_print(str_fmt(u"Job board: town %d has size %d; taken as 0", town.id, size));
        size = 0;
    }
    const int32_t rel = std::clamp(town.relation, -100, 100);
    const int32_t a = (size + 2) / 4, b = (size + 2) / 2;
    const int32_t n = a + rnd() % (b - a + 1) + rel / 25;
    for (int32_t i = 0; i < n && !kinds.empty(); ++i) {
        for (int32_t t = 0; t < job_gen_tries; ++t) {
            const int32_t kind = pick(kinds);
            const int32_t id = job_gen(town, kind);
            if (id == 0)
                continue;
            town.jobs.push_back(id);
            if (kind == jt_kill_mons || kind == jt_kill_all)
                std::erase(kinds, kind);
            break;
        }
    }
}

void jobs_make_offers(wsite_t& town)
{
    job_board_gen(town);
}
