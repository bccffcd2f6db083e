// Arena upgrade tables and the rules that read the run's upgrades.
#include "items/arena/arn_tbl.h"

#include <algorithm>
#include <limits>
#include <map>

#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "items/arena/arn_state.h"
#include "items/itm2.h"
#include "rules/cls_lua.h"

namespace arn_tbl {

std::map<int32_t, arn_upd_t> upds;  // upgrade records by id
std::map<int32_t, arn_sub_t> subs;  // one-off records by id
std::vector<int32_t> upd_ids;       // "_arn_upds" order
std::vector<int32_t> sub_ids;       // ascending

constexpr int64_t i32_max = std::numeric_limits<int32_t>::max();

// Saturated: a 64-bit amount held to the int32 range.
int32_t sat(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -i32_max - 1, i32_max)); }

// Reads k, gk and sk with their defaults.
template <class R>
void read_texts(const cls_lua::rec_rd_t& rd, R& r)
{
    r.k = Str();
    r.gk = Str();
    r.sk = Str();
    rd.s("k", r.k);
    rd.s("gk", r.gk);
    rd.s("sk", r.sk);
    if (r.gk.empty()) r.gk = r.k;
    if (r.sk.empty()) r.sk = str_fmt(u"s_%s", r.k);
}

// Percent apply with a wide percentage (a level times a percentage may leave int32).
void pct_apply(double& value, int64_t percent)
{
    // A percentage below -100 would turn prices and rewards negative: nothing is worth less than 0.
    const int64_t p = std::max<int64_t>(0, 100 + percent);
    if (p == 100 || value == 0) return;
    if (p > 100 && p % 100 == 0)
        value = static_cast<double>(p / 100) * value;
    else
        value = static_cast<double>(p) * value / 100.0;
}

// Owned count: owned one-off ids among first..last, each once.
int32_t owned_in(int32_t first, int32_t last)
{
    int32_t n = 0;
    for (int32_t id = first; id <= last; ++id) n += arn_has_sub(id) ? 1 : 0;
    return n;
}

}  // namespace arn_tbl

using namespace arn_tbl;

void arn_load_tables()
{
    arn_load_upds();
    arn_load_subs();
}

void arn_load_upds()
{
    upds.clear();
    upd_ids.clear();
    std::vector<int> ids;
    if (lua_get_int_vec("_arn_upds", ids, 1)) upd_ids.assign(ids.begin(), ids.end());
    cls_lua::walk_recs("arn_upds_db", u"arn_upds_db", [](const cls_lua::rec_rd_t& rd, int32_t id) {
        arn_upd_t& r = upds[id];
        read_texts(rd, r);
        r.pct = 0;
        rd.i("pct", r.pct);
    });
}

void arn_load_subs()
{
    subs.clear();
    sub_ids.clear();
    cls_lua::walk_recs("arn_subs_db", u"arn_subs_db", [](const cls_lua::rec_rd_t& rd, int32_t id) {
        sub_ids.push_back(id);
        arn_sub_t& r = subs[id];
        read_texts(rd, r);
        r.upd = r.rk = r.lv = r.ex = 0;
        rd.i("upd", r.upd);
        rd.i("rk", r.rk);
        rd.i("lv", r.lv);
        rd.i("ex", r.ex);
    });
    std::sort(sub_ids.begin(), sub_ids.end());
    sub_ids.erase(std::unique(sub_ids.begin(), sub_ids.end()), sub_ids.end());
}

const std::vector<int32_t>& arn_upd_ids() { return upd_ids; }
const std::vector<int32_t>& arn_sub_ids() { return sub_ids; }

const arn_upd_t& arn_upd_by_id(int32_t id)
{
    static const arn_upd_t none;
    const auto it = upds.find(id);
    return it == upds.end() ? none : it->second;
}

const arn_sub_t& arn_sub_by_id(int32_t id)
{
    static const arn_sub_t none;
    const auto it = subs.find(id);
    return it == subs.end() ? none : it->second;
}

int32_t arn_upd_lv_cost(int32_t n)
{
    if (n <= 0) return 0;
    // n n 200 / 100 is 2 n n; above 32,768 it leaves int32 (and n n 200 leaves int64 near the top).
    if (n > 32768) return static_cast<int32_t>(i32_max);
    return sat(int64_t(n) * n * 2);
}

int32_t arn_upd_total_cost(int32_t n)
{
    if (n <= 0) return 0;
    // Sum of 2 i^2 = n (n + 1) (2n + 1) / 3; from 1,500 on it leaves int32 anyway, and an edited
    // file may hold any level.
    if (n > 2000) return static_cast<int32_t>(i32_max);
    const int64_t m = n;
    return sat(m * (m + 1) * (2 * m + 1) / 3);
}

bool arn_is_lv_price(int32_t value)
{
    for (int32_t i = 1; i <= arn_upd_lv_max; ++i)
        if (value == arn_upd_lv_cost(i)) return true;
    return false;
}

int32_t arn_sub_cost(int32_t id)
{
    const arn_sub_t& s = arn_sub_by_id(id);
    const int64_t sq = int64_t(s.rk) * s.rk;
    int64_t c = sq;
    if (s.lv != 0) c += std::max<int64_t>(1, sq / 2);
    return sat(c);
}

void arn_upds_refund(int32_t percent)
{
    arn_state_t& st = arn_state();
    int64_t total = 0;
    for (const auto& [id, lv] : st.upds) total += arn_upd_total_cost(lv);
    for (int32_t id : st.subs) total += arn_sub_cost(id);
    const int64_t back = percent == 100 ? total : int64_t(percent) * total / 100;
    st.run.glory_pts = sat(int64_t(st.run.glory_pts) + back);
    st.upds.clear();
    st.subs.clear();
}

bool arn_has_sub_in(int32_t first, int32_t last)
{
    if (last < first) return false;
    for (int32_t id : arn_state().subs)
        if (id >= first && id <= last) return true;
    return false;
}

int32_t arn_dim_chance_bns() { return 10 * owned_in(103, 106); }
int32_t arn_bright_chance_bns() { return 10 * owned_in(107, 110); }
int32_t arn_shelf_subs_count() { return owned_in(401, 405); }
int32_t arn_free_supply_subs_count() { return owned_in(406, 410); }

int32_t arn_pre_buys_count()
{
    int32_t n = 0;
    for (const itm2_t& it : arn_state().pre_buys) n += it.id != 0 ? 1 : 0;
    return n;
}

void arn_pct_apply(double& value, int32_t percent) { pct_apply(value, percent); }

double arn_upd_pct_apply(double value, int32_t upd_id)
{
    const auto& m = arn_state().upds;
    const auto it = m.find(upd_id);
    // The stored level stays as read; one outside 1..5 (an edited file) changes nothing.
    if (!(value > 0) || it == m.end() || it->second < 1 || it->second > arn_upd_lv_max) return value;
    pct_apply(value, int64_t(it->second) * arn_upd_by_id(upd_id).pct);
    return value;
}

double itm_buy_price(const itm2_t& it)
{
    const double v = it.value();
    return v > 0 ? arn_upd_pct_apply(v, 3) : v;
}

double itm_sell_price(const itm2_t& it)
{
    const double v = it.sell_value();
    return v > 0 ? arn_upd_pct_apply(v, 4) : v;
}
