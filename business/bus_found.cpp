// Founding a business, the rule: the offer of a site with its locks, the free skills of a group,
// the cost and the founding itself. The choices and the dialog are in bus_found_dlg.cpp.
#include "business/bus_found.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "app/ani.h"
#include "base/debug_out.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "business/bus_settlement.h"
#include "business/bus_ui.h"
#include "rules/fixed_ids.h"
#include "rules/skl.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_found_cpp {

// Font of the founding's notices (refusals and the gold paid).
constexpr int32_t notice_font = 19;
// Town size where there is no site.
constexpr int32_t town_size_none = 1;
// Top configuration: the founding costs a quarter more.
constexpr int64_t top_pct = 125;

const Str& tx(const char16_t* key) { return get_text(key).n; }

void refuse(const char16_t* key) { ui_notify(tx(key), bus_col_red, notice_font, 3); }

bool known_type(int32_t t) { return bus_db().tps.count(t) != 0; }

bool holds(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Position of a type in the foundable list; others after every listed one.
size_t pc_pos(int32_t t)
{
    const auto& l = bus_db().pc_tps;
    return static_cast<size_t>(std::find(l.begin(), l.end(), t) - l.begin());
}

}  // namespace bus_found_cpp

std::vector<int32_t> bus_found_offer(const wsite_t* s)
{
    using namespace bus_found_cpp;
    const int32_t c = s ? s->town_size : town_size_none;
    std::vector<int32_t> cand;
    for (int32_t t : bus_db().pc_tps) {
        if (!known_type(t) || holds(cand, t))
            continue;
        const int32_t res = business_type(t).res;
        if ((res > 2 && c < 8) || (res > 1 && c < 6))
            continue;
        cand.push_back(t);
    }
    {
        // The site's own draw: the same offer on every visit; the game's generator is left as it was.
        const site_rnd_guard_t guard(site_seed(s ? s->id : bus_loc_none));
        // 64 bits: a town size read from a bad save must not wrap the sum.
        int64_t n = c;
        if (c / 2 > 0)
            n += rnd() % (int64_t{c} / 2 + 1);
        const size_t size = static_cast<size_t>(n < 3 ? 2 : n);
        if (cand.size() > size) {
            vec_shuffle(cand);
            cand.resize(size);
        }
    }
    if (known_type(fid::bus_tp_stall) && !holds(cand, fid::bus_tp_stall))
        cand.push_back(fid::bus_tp_stall);
    std::stable_sort(cand.begin(), cand.end(), [](int32_t a, int32_t b) { return pc_pos(a) < pc_pos(b); });
    return cand;
}

bool bus_found_locked(int32_t type, const wsite_t* s)
{
    const int64_t rep_need = 5 * static_cast<int64_t>(buss.size()) + 5;
    if (plyr_pty().rep < rep_need)
        return true;
    const bus_tp_t& tp = business_type(type);
    const int64_t rel_need = (int64_t{tp.rsk} + tp.cap + tp.res) * 2 - 6;
    return (s ? s->relation : 0) < rel_need;
}

int64_t bus_found_cost(const bus_t& b)
{
    const int64_t cost = bus_open_cost(b);
    return (b.flags & bus_f_top) ? cost * bus_found_cpp::top_pct / 100 : cost;
}

std::vector<int32_t> bus_grp_skls_free(int32_t group)
{
    // A member that another foundable type runs on is that type's business.
    std::vector<int32_t> taken;
    for (int32_t t : bus_db().pc_tps)
        taken.push_back(bus_tp_first_skl(business_type(t)));
    std::vector<int32_t> out;
    for (int32_t s : skl_subs(group))
        if (!bus_found_cpp::holds(taken, s) && !bus_found_cpp::holds(out, s))
            out.push_back(s);
    return out;
}

bool bus_found_id_left()
{
    if (last_bus_id < INT32_MAX)
        return true;
    debug_print(u"found_business: last_bus_id is at its limit, no business can be founded");
    bus_found_cpp::refuse(u"s_bus_id_full");
    return false;
}

bus_t* bus_found_commit(std::unique_ptr<bus_t> b)
{
    using namespace bus_found_cpp;
    if (!b || !bus_found_id_left())
        return nullptr;
    const int64_t cost = bus_found_cost(*b);
    if (!pty_gold_spend(static_cast<double>(cost), true))
        return nullptr;
    ui_notify(gold_signed_text(-static_cast<double>(cost)), bus_col_normal, notice_font, 3);
    if ((b->flags & bus_f_part) == 0)
        bus_manager_leaves(b->uid);
    b->id = ++last_bus_id;
    if (b->loc == cur_site_id())
        bus_list_dirty = true;
    buss.push_back(std::move(b));
    return buss.back().get();
}
