/*
 * Drives the businesses by the calendar: in a generated world, certain days roll events, settle
 * the accounts or hand over crafted goods. Each pass reseeds the shared generator from the world
 * seed, the day and an offset, then walks the business list in order, so the draws of one business
 * shift those of the next. An event pass due while the quiet switch is on is only stored as a day
 * number, and the clock tick runs it later with that day's seed.
 */
#include "business/bus_day.h"

#include <algorithm>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "base/str.h"
#include "business/bus.h"
#include "business/bus_orders.h"
#include "scenes/adv_time.h"
#include "items/bag_ops.h"
#include "items/ipot.h"
#include "items/itm2.h"
#include "items/itm_pred.h"
#include "items/loot.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "units/save/u_adv_cfg.h"
#include "units/ui/u_itms_dlg.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

namespace bus_day_cpp {

// Seeds the generator with the world seed plus a value and draws one number. The sum wraps as the
// generator's unsigned seed does, so a large world seed cannot overflow it.
void seed_pass(int64_t value)
{
    crt_srand(static_cast<uint32_t>(static_cast<int64_t>(adv_cfg.wld_seed) + value));
    crt_rand();
}

// Every business in list order; the list does not change while a pass runs over it.
template <typename F>
void each_bus(F&& f)
{
    for (auto& b : buss)
        f(*b);
}

// Event roll with continuation of every business: the plain event pass.
void evt_pass_all()
{
    each_bus([](bus_t& b) { bus_evt_roll(b, true); });
}

void trace(const char16_t* pass, int64_t day, int64_t offset)
{
    bus_day_trace_put(str_fmt(u"%I64d %s %I64d", day, pass, offset));
}

bool is_mw_type(int32_t t) { return t == fid::bus_tp_weaponsmith || t == fid::bus_tp_armourer || t == fid::bus_tp_bowyer; }

}  // namespace bus_day_cpp

std::function<void(const Str& line)>& bus_day_trace()
{
    static std::function<void(const Str& line)> f;
    return f;
}

void bus_day_trace_put(const Str& line)
{
    // Calling an empty std::function would throw, so the unset trace is tested first.
    if (const auto& f = bus_day_trace())
        f(line);
}

bool bus_evts_on() { return hr_bus_evts_intr != 0 || hr_bus_evts_auto != 0; }

void bus_evt_pass(int32_t seed)
{
    bus_day_cpp::seed_pass(seed);
    bus_day_cpp::each_bus([](bus_t& b) {
        if (bus_type(b).rsk > 2)
            bus_evt_roll(b, false);
    });
}

void bus_deliver(bus_t& b)
{
    using namespace bus_day_cpp;
    std::vector<itm2_t> items = cfts_items(b.cfts);
    if (items.empty())
        return;
    // A copy, not a reference: the list grows and may be replaced below, and the repeat payment
    // still needs this order.
    const itm2_t first = items.front();
    const int32_t s = bus_skl_value(b);
    const bool mw = is_mw_type(b.t), ench = b.t == fid::bus_tp_enchanter;
    if (mw || ench) {
        // Percent chance of one extra item: skill 10 and count 3 give 32 for the first three types
        // and 40 for the enchanter. The 64-bit sums cannot overflow on large values.
        const int64_t chance = mw ? int64_t(s) + 1 * int64_t(first.cnt) + 19 : int64_t(s) + 5 * int64_t(first.cnt) + 15;
        // From 100 the bonus is sure and nothing is drawn; below 0 it never comes.
        const bool bonus = chance >= 100 || crt_rand() % 100 < chance;
        if (bonus && mw) {
            itm2_t x;
            x.set(first.id, 1);
            x.flags |= itm_f_mw;
            rnd_extras(x);
            items.push_back(x);
        } else if (bonus) {
            // Skill up to 9 gives 1, from 10 on 2; the two draws below can each add 1, so the
            // result stays within 1..4.
            int32_t m = static_cast<int32_t>(std::clamp<int64_t>((int64_t(s) - 4) / 3, 1, 2));
            if (crt_rand() % 100 < 10)
                ++m;
            if (crt_rand() % 100 < 10)
                ++m;
            itm2_t x;
            itm_set_rnd_ench(x, first.id, 1, first.enh, m);
            rnd_extras(x);
            items.push_back(x);
        }
    }
    if (b.t == fid::bus_tp_alchemist && first.id == fid::itm_tpl_potion &&
        (first.pwr == fid::pwr_spl_elem_resist || first.pwr == fid::pwr_spl_elem_ward)) {
        // Each potion of these two gets its own damage type. The other orders go out with them:
        // they were paid for like the first.
        std::vector<itm2_t> out;
        // A count of zero or less still yields one potion.
        for (int32_t i = 0; i < std::max(1, first.cnt); ++i) {
            itm2_t x = first;
            x.cnt = 1;
            x.sub = 0;
            itm_pwr_dmg_fill(x);
            out.push_back(x);
        }
        out.insert(out.end(), items.begin() + 1, items.end());
        itm_vec_merge(out);
        items = std::move(out);
    }
    // Payment is tried only when the repeat flag is set; if it fails, the orders are cleared like
    // those of a business that does not repeat.
    const bool again = (b.flags & bus_f_rpt) != 0 && bus_order_pay(b, first, false);
    if (!again)
        b.cfts.clear();
    itms_got_dlg(items, 0, Str(), Str());
}

void bus_daily()
{
    using namespace bus_day_cpp;
    if (world_kind != wk_generated)
        return;
    const int64_t d = game_day;
    // Grows by one after each pass that runs, so two passes on one day never share a seed: day 30
    // settles with 627573 and delivers with 627574. A held-back pass does not advance it.
    int64_t k = bus_seed_offset;
    const bool evts = bus_evts_on();
    if (evts) {
        // Falls on days 10, 40, 70; the high-risk pass below on 20, 50, 80. Neither can fall on
        // day 0, which lets a stored day of 0 mean that nothing is held back.
        if ((d - bus_evt_offset) % bus_month_days == 0) {
            if (bus_evts_quiet) {
                delay_bus_evts_day = game_day;
            } else {
                trace(u"evts", d, k);
                seed_pass(d + k);
                evt_pass_all();
                ++k;
            }
        }
        if ((d - 2 * bus_evt_offset) % bus_month_days == 0) {
            if (bus_evts_quiet) {
                delay_high_rsk_day = game_day;
            } else {
                trace(u"high", d, k);
                bus_evt_pass(static_cast<int32_t>(d + k));
                ++k;
            }
        }
    }
    if (d % bus_month_days == 0) {
        trace(u"settle", d, k);
        seed_pass(d + k);
        ++k;
        each_bus([evts](bus_t& b) {
            bus_prf_t p;
            bus_settle(b, p, bus_stl_apply);
            // With events off, this pass leaves the event records unaged.
            if (evts)
                bus_evts_monthly(b);
        });
    }
    if (d % bus_dlv_days == 0) {
        trace(u"deliver", d, k);
        seed_pass(d + k);
        each_bus([](bus_t& b) {
            if (b.uid != 0 && (b.flags & (bus_f_rdy | bus_f_stp)) == 0 && !b.cfts.empty())
                bus_deliver(b);
        });
    }
}

void bus_tick()
{
    using namespace bus_day_cpp;
    if (bus_evts_quiet)
        return;
    bool ran = false;
    if (delay_bus_evts_day != 0) {
        trace(u"tick evts", delay_bus_evts_day, bus_seed_offset);
        seed_pass(int64_t(delay_bus_evts_day) + bus_seed_offset);
        // Reset before the pass, so a tick raised from inside it would not start it again.
        delay_bus_evts_day = 0;
        evt_pass_all();
        ran = true;
    }
    if (delay_high_rsk_day != 0) {
        const int32_t day = delay_high_rsk_day;
        delay_high_rsk_day = 0;
        // One higher when the other held-back pass has just run, as in the daily step; alone, this
        // pass gets the seed it would have had on its own day.
        const int64_t offset = bus_seed_offset + (ran ? 1 : 0);
        trace(u"tick high", day, offset);
        bus_evt_pass(static_cast<int32_t>(int64_t(day) + offset));
    }
}
