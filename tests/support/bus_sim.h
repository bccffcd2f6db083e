// A run of the party's businesses over days through the daily step, watched from outside: every gold
// movement falls between two marks (a pass starting, a settlement's log line, an event's choice,
// battle or notice, a step of the caller's own such as a craft), so each one is put to its cause and
// held to what the rules make of it: a settlement to m x (r + mod + a - c) - w from its own roll, a
// delivery to the fees of the orders placed again, an event to its cost and its gold effects. The
// counters of every settled business are held to the settlement too. Shared by the business trace
// tool and the tests; the caller sets the businesses up and keeps the tables loaded.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "base/utf.h"
#include "business/bus.h"
#include "business/bus_day.h"
#include "business/bus_evt.h"
#include "business/bus_opts.h"
#include "business/bus_settlement.h"
#include "items/itm2.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "world/wld_clock.h"

namespace bus_sim {

inline std::string u8(const Str& s) { return utf8_from_wcs(s.view()); }

// The number after an icon in a line ("<ico=ico/d20>14" gives 14); 0 when the icon is not there.
inline int64_t after_icon(const std::string& line, const std::string& icon)
{
    const size_t at = line.find("ico/" + icon + ">");
    return at == std::string::npos ? 0 : std::atoll(line.c_str() + at + icon.size() + 5);
}

// The gold of a choice as its option shows it: the amount inside the last " (...)", read from the
// compact number; 0 when the option shows none.
inline int64_t shown_cost(const std::string& opt)
{
    const size_t open = opt.rfind(" (");
    if (open == std::string::npos)
        return 0;
    const size_t num = opt.find('>', opt.find("<c=", open));
    const size_t end = opt.find("</c>", num);
    if (num == std::string::npos || end == std::string::npos || opt.find("ico/gold", end) == std::string::npos)
        return 0;
    const Str n = str_from_utf8(opt.substr(num + 1, end - num - 1).c_str());
    return -static_cast<int64_t>(std::llround(num_from_short_str(n.c_str())));
}

// A small generator of the chooser and the stand-in battles, apart from the game's own.
inline uint32_t mix(uint32_t x)
{
    x += 0x9e3779b9u;
    x = (x ^ (x >> 16)) * 0x85ebca6bu;
    x = (x ^ (x >> 13)) * 0xc2b2ae35u;
    return x ^ (x >> 16);
}

// Gold sum of a business's products as stored: pairs of (template, count), each at its whole price.
inline int64_t prds_value(const std::vector<int32_t>& prds)
{
    int64_t v = 0;
    for (size_t i = 0; i + 1 < prds.size(); i += 2) {
        itm2_t it;
        it.set(prds[i], 1);
        v += int64_t{prds[i + 1]} * static_cast<int64_t>(it.value());
    }
    return v;
}

// The prices of the rules, from a business's type, size and town: investment I = cap x the town
// size's factor x 1000, founding cost F = I + the premises of the type's size, and what the commands
// charge of them; each held within the int32 range as the price a purse sees.
inline int64_t invest_factor(int32_t town_size)
{
    return town_size <= 0 ? 1 : town_size <= 3 ? 2 : town_size <= 5 ? 4 : town_size <= 7 ? 8 : 16;
}
inline int64_t premises(int32_t size, bool mobile) { return mobile ? 500 : size <= 1 ? 1000 : size == 2 ? 5000 : 100000; }
inline int64_t held32(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }
inline int64_t invest_of(const bus_t& b, int32_t town_size)
{
    return held32(int64_t{bus_type(b).cap} * invest_factor(town_size) * 1000);
}
inline int64_t open_cost_of(const bus_t& b, int32_t town_size)
{
    return held32(invest_of(b, town_size) + premises(bus_type(b).res, (b.flags & bus_f_mob) != 0));
}

inline int64_t get_g_all()
{
    int64_t g = 0;
    for (const auto& b : buss) g += b->get_g;
    return g;
}

}  // namespace bus_sim

// Sums of a run by cause: what the identity of the party's gold is made of.
struct bus_sim_sums_t {
    int64_t settle = 0;    // settlement amounts paid
    int64_t evt_gold = 0;  // event gold effects (gained minus paid and lost)
    int64_t costs = 0;     // choice costs paid
    int64_t fees = 0;      // order fees of repeated orders
    int64_t refunds = 0;   // refunds of cancelled orders
    double crafts = 0;     // craft fees (in hundredths of gold too)
    int64_t spoils = 0;    // spoils of event battles won
    int64_t other = 0;     // the caller's own steps' gold, as they report it
    int64_t commands = 0;  // prices of upgrades, growth, top configurations and repairs
    int64_t spc_fees = 0;  // specialists' fees
    int64_t founding = 0;  // founding costs
    int64_t sales = 0;     // what the sales brought
};

class bus_sim_t {
public:
    // What a step of the caller's (a craft, a command) reports: its gold by cause and a trace line.
    // Kinds of the caller's business commands: priced into ups_g (upgrade, growth, top
    // configuration), repair, specialists' fees, founding, sale.
    enum cmd_kind_t { cmd_upgrade, cmd_grow, cmd_top, cmd_repair, cmd_spc, cmd_found, cmd_sale };
    struct cmd_t {
        int32_t bus = 0;     // the business (for a founding, the new one's id)
        cmd_kind_t kind = cmd_upgrade;
        int64_t price = 0;   // what the rules charge (or pay, for a sale)
    };
    struct step_t {
        double crafts = 0;  // craft fees (they may hold hundredths)
        int64_t fees = 0, refunds = 0, other = 0;
        std::vector<cmd_t> cmds;  // business commands carried out, each with its price
        int32_t below_zero = 0;   // commands after which the purse was below 0
        std::string line;  // written into the trace as it is
    };

    uint32_t seed = 1;          // the chooser's and the stand-in battles' seed
    int64_t spoils = 0;         // gold a won event battle brings
    int32_t bus_cfg_bits = (1 << 8) | (1 << 9) | (1 << 25);  // every notice box and the settlement lines
    // The caller's step before a day's passes (crafts, commands); its gold must be what it reports.
    std::function<step_t(int32_t day)> before_day;

    std::string trace;                // per pass day: passes, settlements, events, deliveries
    std::vector<std::string> faults;  // every movement that the rules do not account for
    bus_sim_sums_t sum;
    int32_t choices = 0, battles = 0, wins = 0, settlements = 0, refused = 0, deliveries = 0;
    int64_t received = 0;             // items the deliveries brought
    double gold0 = 0, gold_low = 0;

    bus_sim_t() = default;
    bus_sim_t(const bus_sim_t&) = delete;
    bus_sim_t& operator=(const bus_sim_t&) = delete;
    ~bus_sim_t() { stop(); }

    // Start: the hooks and options of the run in place (the old ones kept), the gold noted.
    void start()
    {
        if (on_)
            return;
        on_ = true;
        evt_keep_ = bus_evt_hooks();
        stl_keep_ = bus_stl_hooks();
        log_keep_ = msg_log_hook();
        trace_keep_ = bus_day_trace();
        cfg_keep_ = bus_cfg;
        // Only these: other options log lines that read like a settlement's.
        bus_cfg = bus_cfg_bits;
        bus_evt_hooks().choose = [this](const Str&, const Str&, const std::vector<Str>& opts, const Str& pic) {
            return on_choose(opts, pic);
        };
        bus_evt_hooks().notice = [this](const Str&, const Str& text, const Str& pic) { on_notice(text, pic); };
        bus_evt_hooks().battle = [this](const enc_spec_t&) { return on_battle(); };
        bus_stl_hooks().stop_msg = [this](const Str&) { stopped_ = true; };
        msg_log_hook() = [this](const Str& line) {
            if (log_keep_)
                log_keep_(line);
            on_log(bus_sim::u8(line));
        };
        bus_day_trace() = [this](const Str& line) { on_pass(bus_sim::u8(line)); };
        gold0 = gold_low = plyr_pty().gold;
        last_gold_ = plyr_pty().gold;
    }

    // Stop: the hooks and options put back.
    void stop()
    {
        if (!on_)
            return;
        on_ = false;
        bus_evt_hooks() = evt_keep_;
        bus_stl_hooks() = stl_keep_;
        msg_log_hook() = log_keep_;
        bus_day_trace() = trace_keep_;
        bus_cfg = cfg_keep_;
    }

    // Runs days from..to: the caller's step, then the daily step and the tick of each day.
    void run(int32_t from, int32_t to)
    {
        start();
        for (int32_t d = from; d <= to; ++d) {
            game_day = d;
            day_ = d;
            if (before_day) {
                mark(w_none);
                const double gold = plyr_pty().gold;
                std::map<int32_t, std::pair<int64_t, int64_t>> spent;  // ups_g and spc_buy before
                for (const auto& b : buss)
                    spent[b->id] = {b->ups_g, b->spc_buy};
                const step_t s = before_day(d);
                int64_t cmds = 0;
                for (const cmd_t& c : s.cmds)
                    cmds += c.kind == cmd_sale ? c.price : -c.price;
                check_cmds(d, s, spent);
                const double want = -s.crafts - static_cast<double>(s.fees - s.refunds - s.other - cmds);
                if (std::fabs(plyr_pty().gold - gold - want) > 0.005)
                    fault("day " + std::to_string(d) + ": the day's own step moved " +
                          std::to_string(plyr_pty().gold - gold) + " gold, it reports " + std::to_string(want));
                sum.crafts += s.crafts;
                sum.fees += s.fees;
                sum.refunds += s.refunds;
                sum.other += s.other;
                if (!s.line.empty())
                    trace += s.line + "\n";
                last_gold_ = plyr_pty().gold;
                // A step may pass hours on the clock: the day's passes are still the day's.
                game_day = d;
            }
            snapshot_day();
            bus_daily();
            bus_tick();
            mark(w_none);
            in_settle_ = false;
            check_day();
            gold_low = std::min(gold_low, plyr_pty().gold);
        }
    }

    // Totals: the identity of the gold change, written last into the trace; a fault when it fails.
    std::string totals()
    {
        const double change = plyr_pty().gold - gold0;
        const double parts = static_cast<double>(sum.settle + sum.evt_gold - sum.costs - sum.fees + sum.refunds +
                                                 sum.spoils + sum.other - sum.commands - sum.spc_fees -
                                                 sum.founding + sum.sales) -
                             sum.crafts;
        const bool even = std::fabs(change - parts) < 0.01;
        char line[512];
        std::snprintf(line, sizeof line,
                      "totals: gold %.2f -> %.2f (change %.2f) = settlements %lld + event gold %lld - choice costs %lld"
                      " - order fees %lld + refunds %lld - craft fees %.2f + battle spoils %lld + other %lld"
                      " - commands %lld - specialists %lld - founding %lld + sales %lld = %.2f;"
                      " settlements %d (refused %d), choices %d, battles %d (won %d), deliveries %d (%lld items),"
                      " lowest gold %lld, faults %zu\n",
                      gold0, plyr_pty().gold, change, static_cast<long long>(sum.settle),
                      static_cast<long long>(sum.evt_gold), static_cast<long long>(sum.costs),
                      static_cast<long long>(sum.fees), static_cast<long long>(sum.refunds),
                      sum.crafts, static_cast<long long>(sum.spoils),
                      static_cast<long long>(sum.other), static_cast<long long>(sum.commands),
                      static_cast<long long>(sum.spc_fees), static_cast<long long>(sum.founding),
                      static_cast<long long>(sum.sales), parts, settlements, refused, choices,
                      battles, wins, deliveries, static_cast<long long>(received), static_cast<long long>(std::llround(gold_low)),
                      faults.size() + (even ? 0 : 1));
        if (!even)
            fault("the gold changed by " + std::to_string(change) + ", its causes add up to " + std::to_string(parts));
        return line;
    }

private:
    // What the open stretch between two marks is: nothing expected, a settlement, a choice made, a
    // battle fought, a delivery pass.
    enum kind_t { w_none, w_settle, w_choice, w_battle, w_deliver };

    struct settle_t {
        int32_t id = 0;
        int64_t m = 0, r = 0, mod = 0, a = 0, c = 0, w = 0, x = 0;
        bool ops = false;
        double gold = 0;
    };
    struct before_t {
        bus_t b;                 // the business as it was before the day
        int64_t prds_value = 0;  // its stock's worth
        bool settled = false;
        settle_t s;
    };

    // The caller's commands: each business's ups_g grows by its upgrade, growth and top prices, its
    // spc_buy by its specialists' fees; a founded business is in the list, a sold one is not; and no
    // command left the purse below 0.
    void check_cmds(int32_t d, const step_t& s, const std::map<int32_t, std::pair<int64_t, int64_t>>& spent)
    {
        std::map<int32_t, std::pair<int64_t, int64_t>> want;
        for (const cmd_t& c : s.cmds) {
            std::pair<int64_t, int64_t>& w = want[c.bus];
            if (c.kind == cmd_upgrade || c.kind == cmd_grow || c.kind == cmd_top)
                w.first += c.price;
            if (c.kind == cmd_spc)
                w.second += c.price;
            switch (c.kind) {
            case cmd_upgrade: case cmd_grow: case cmd_top: case cmd_repair: sum.commands += c.price; break;
            case cmd_spc: sum.spc_fees += c.price; break;
            case cmd_found: sum.founding += c.price; break;
            case cmd_sale: sum.sales += c.price; break;
            }
            const bus_t* b = bus_find(c.bus);
            if (c.kind == cmd_found && b == nullptr)
                fault("day " + std::to_string(d) + ": business " + std::to_string(c.bus) + " was founded but is not listed");
            if (c.kind == cmd_sale && b != nullptr)
                fault("day " + std::to_string(d) + ": business " + std::to_string(c.bus) + " was sold but is still listed");
        }
        for (const auto& [id, w] : want) {
            const bus_t* b = bus_find(id);
            if (b == nullptr)
                continue;
            const auto it = spent.find(id);
            const int64_t ups0 = it == spent.end() ? 0 : it->second.first;
            const int64_t spc0 = it == spent.end() ? 0 : it->second.second;
            if (b->ups_g != bus_sim::held32(ups0 + w.first))
                fault("day " + std::to_string(d) + ": business " + std::to_string(id) + " ups_g " +
                      std::to_string(b->ups_g) + ", its prices make it " + std::to_string(ups0 + w.first));
            if (b->spc_buy != bus_sim::held32(spc0 + w.second))
                fault("day " + std::to_string(d) + ": business " + std::to_string(id) + " spc_buy " +
                      std::to_string(b->spc_buy) + ", its fees make it " + std::to_string(spc0 + w.second));
        }
        if (s.below_zero != 0)
            fault("day " + std::to_string(d) + ": " + std::to_string(s.below_zero) + " commands left the purse below 0");
    }

    void fault(const std::string& what)
    {
        faults.push_back(what);
        trace += "  FAULT " + what + "\n";
    }

    int64_t delta() const { return std::llround(plyr_pty().gold - last_gold_); }

    // Closes the open stretch (putting its gold to its cause) and opens one of a kind.
    void mark(kind_t next)
    {
        const int64_t moved = delta();
        switch (open_) {
        case w_settle: close_settle(moved); break;
        case w_choice: {
            // A choice's cost also lowers the business's result; the rest is the event's gold effects.
            const int64_t cost = get_g_at_ - bus_sim::get_g_all();
            sum.costs += cost;
            if (shown_ != cost && std::llabs(shown_ - cost) > std::max<int64_t>(1, std::llabs(shown_) / 20))
                fault("day " + std::to_string(day_) + ": a choice showing " + std::to_string(shown_) + " cost " +
                      std::to_string(cost));
            pending_effects_ += moved + cost;
            break;
        }
        case w_battle:
            if (won_) {
                sum.spoils += spoils;
                if (moved != spoils)
                    fault("day " + std::to_string(day_) + ": a battle won moved " + std::to_string(moved) + " gold");
            } else {
                pending_effects_ += moved;
            }
            break;
        case w_deliver:
            if (moved < 0 && plyr_pty().gold < 0)
                fault("day " + std::to_string(day_) + ": an order placed again took the gold below 0");
            sum.fees -= moved;
            dlv_moved_ += moved;
            break;
        default:
            // Outside the passes' own steps only an automatic event's gold effects move gold; they are
            // put to the event at its notice.
            pending_effects_ += moved;
            break;
        }
        last_gold_ = plyr_pty().gold;
        open_ = next;
    }

    // Pass starts: "<day> <pass> <seed offset>".
    void on_pass(const std::string& line)
    {
        mark(w_none);
        flush_stray();
        const size_t sp = line.find(' ');
        const std::string pass = line.substr(sp + 1, line.rfind(' ') - sp - 1);
        const long long offset = std::atoll(line.c_str() + line.rfind(' ') + 1);
        char head[160];
        std::snprintf(head, sizeof head, "day %lld %s seed +%lld gold %lld\n", std::atoll(line.c_str()), pass.c_str(), offset,
                      static_cast<long long>(std::llround(plyr_pty().gold)));
        trace += head;
        if (pass == "deliver")
            note_orders();
        mark(pass == "deliver" ? w_deliver : w_none);
        settle_next_ = 0;
        in_settle_ = pass == "settle";
    }

    // Gold moved outside any event: a fault.
    void flush_stray()
    {
        if (pending_effects_ != 0)
            fault("day " + std::to_string(day_) + ": " + std::to_string(pending_effects_) +
                  " gold moved outside any business step");
        pending_effects_ = 0;
    }

    int32_t on_choose(const std::vector<Str>& opts, const Str& pic)
    {
        mark(w_none);
        ++choices;
        const int32_t n = static_cast<int32_t>(opts.size());
        const int32_t pick = n == 0 ? -1 : static_cast<int32_t>(bus_sim::mix(seed * 7919u + static_cast<uint32_t>(choices)) % static_cast<uint32_t>(n));
        shown_ = pick >= 0 ? bus_sim::shown_cost(bus_sim::u8(opts[static_cast<size_t>(pick)])) : 0;
        get_g_at_ = bus_sim::get_g_all();
        const int32_t id = std::atoi(bus_sim::u8(pic).c_str() + std::string("misc/bus_evt_").size());
        char line[200];
        std::snprintf(line, sizeof line, "  event %d %s: choice %d of %d%s\n", id, bus_sim::u8(bus_evt_by_id(id).n).c_str(),
                      pick + 1, n, shown_ != 0 ? (" cost " + std::to_string(shown_)).c_str() : "");
        trace += line;
        mark(w_choice);
        return pick;
    }

    int32_t on_battle()
    {
        mark(w_none);
        ++battles;
        won_ = bus_sim::mix(seed * 104729u + static_cast<uint32_t>(battles)) % 2 == 0;
        trace += won_ ? "  battle won (stand-in)\n" : "  battle lost (stand-in)\n";
        mark(w_battle);
        if (won_) {
            ++wins;
            pty_gold_add(static_cast<double>(spoils));
        }
        return won_ ? 2 : 0;
    }

    void on_notice(const Str&, const Str& pic)
    {
        mark(w_none);
        const int32_t id = std::atoi(bus_sim::u8(pic).c_str() + std::string("misc/bus_evt_").size());
        const bus_evt_t& e = bus_evt_by_id(id);
        const int64_t g = pending_effects_;
        pending_effects_ = 0;
        sum.evt_gold += g;
        if (g != 0 && e.ex_g == 0 && e.rpr == 0 && e.loss == 0)
            fault("day " + std::to_string(day_) + ": event " + std::to_string(id) + " without gold effects moved " +
                  std::to_string(g) + " gold");
        char line[200];
        std::snprintf(line, sizeof line, "  event %d %s: gold %+lld, now %lld\n", id, bus_sim::u8(e.n).c_str(),
                      static_cast<long long>(g), static_cast<long long>(std::llround(plyr_pty().gold)));
        trace += line;
    }

    // A settlement line of the next business not closed, in list order.
    void on_log(const std::string& line)
    {
        if (!in_settle_ || (line.find("ico/d20>") == std::string::npos &&
                            line.find(bus_sim::u8(get_text(u"s_mnt").n)) == std::string::npos))
            return;
        while (settle_next_ < buss.size() && (buss[settle_next_]->flags & bus_f_brk))
            ++settle_next_;
        if (settle_next_ >= buss.size())
            return;
        bus_t& b = *buss[settle_next_];
        const std::string label = bus_sim::u8(bus_label(b, 16));
        if (line.find(label + ": ") == std::string::npos)
            return;
        ++settle_next_;
        mark(w_none);
        flush_stray();
        // The estimate draws nothing and the business is still as the settlement found it.
        settle_t s;
        s.id = b.id;
        const bus_tp_t& tp = bus_type(b);
        s.m = bus_prf_mult(bus_size(b), tp.cap, tp.rsk);
        s.ops = bus_operates(b);
        s.w = bus_spc_pay(b) / (s.ops ? 1 : 2);
        s.r = bus_sim::after_icon(line, "d20");
        s.a = bus_sim::after_icon(line, "aid");
        bus_prf_t p;
        bus_settle(b, p, 0);
        s.mod = p.mod;
        s.c = bus_op_cost(b);
        s.x = s.ops ? s.m * (s.r + s.mod + s.a - s.c) - s.w : -(s.m + s.w);
        s.gold = plyr_pty().gold;
        stopped_ = false;
        if (auto it = before_.find(b.id); it != before_.end()) {
            it->second.settled = true;
            it->second.s = s;
        }
        ++settlements;
        cur_ = s;
        mark(w_settle);
    }

    void close_settle(int64_t moved)
    {
        const settle_t& s = cur_;
        const bool paid = s.x >= 0 || s.gold >= static_cast<double>(-s.x);
        if (moved != (paid ? s.x : 0))
            fault("day " + std::to_string(day_) + ": business " + std::to_string(s.id) + " settled " +
                  std::to_string(s.x) + " and moved " + std::to_string(moved) + " gold");
        if (!paid)
            ++refused;
        if (moved < 0 && plyr_pty().gold < 0)
            fault("day " + std::to_string(day_) + ": business " + std::to_string(s.id) + " took the gold below 0");
        sum.settle += moved;
        paid_[s.id] = paid;
        char line[240];
        std::snprintf(line, sizeof line, "  %d: %s%lld x (%lld + %lld + %lld - %lld) - %lld = %lld%s\n", s.id,
                      s.ops ? "" : "not operating: maintenance ", static_cast<long long>(s.m),
                      static_cast<long long>(s.r), static_cast<long long>(s.mod), static_cast<long long>(s.a),
                      static_cast<long long>(s.c), static_cast<long long>(s.w), static_cast<long long>(s.x),
                      paid ? "" : " refused");
        if (!s.ops)
            std::snprintf(line, sizeof line, "  %d: not operating: maintenance -(%lld + %lld) = %lld%s\n", s.id,
                          static_cast<long long>(s.m), static_cast<long long>(s.w), static_cast<long long>(s.x),
                          paid ? "" : " refused");
        trace += line;
    }

    // The businesses and the bag as they are before a day's passes.
    void snapshot_day()
    {
        before_.clear();
        paid_.clear();
        for (const auto& b : buss) {
            before_t& s = before_[b->id];
            s.b = *b;
            s.prds_value = bus_sim::prds_value(b->prds);
        }
        orders_.clear();
        dlv_moved_ = 0;
    }

    // Who delivers at the delivery pass (a settlement of the same day may have stopped a business),
    // what comes and what the order placed again costs.
    void note_orders()
    {
        orders_.clear();
        for (const auto& b : buss) {
            if (b->uid == 0 || (b->flags & (bus_f_rdy | bus_f_stp)) || b->cfts.size() < 3)
                continue;
            order_t o;
            o.id = b->id;
            o.tpl = b->cfts[0];
            o.count = std::max(1, b->cfts[1]);
            for (size_t i = 0; i + 2 < b->cfts.size(); i += 3)
                o.all += std::max(1, b->cfts[i + 1]);
            o.bonus = b->t >= 17 && b->t <= 20;
            o.rpt = (b->flags & bus_f_rpt) != 0;
            itm2_t it;
            it.set(o.tpl > 0 ? o.tpl : 0, 1);
            // The fee of the first order: count x max(1, value / 2 rounded down).
            o.fee = o.tpl > 0 ? int64_t{o.count} * std::max<int64_t>(1, static_cast<int64_t>(std::floor(it.value() * 0.5))) : -1;
            o.held = count_in_bag(o.tpl);
            orders_.push_back(o);
        }
    }

    struct order_t {
        int32_t id = 0, tpl = 0, count = 0, all = 0;
        bool bonus = false, rpt = false;
        int64_t fee = 0, held = 0;
    };

    static int64_t count_in_bag(int32_t tpl)
    {
        int64_t n = 0;
        for (const itm2_t& it : plyr_pty().bag)
            if (it.id == tpl) n += it.count();
        return n;
    }

    // After a day: the counters of every settled business, the deliveries and their fees.
    void check_day()
    {
        flush_stray();
        for (const auto& b : buss) {
            const auto it = before_.find(b->id);
            if (it == before_.end() || !it->second.settled)
                continue;
            const bus_t& o = it->second.b;
            const settle_t& s = it->second.s;
            const bool paid = paid_[b->id];
            bus_t want = o;
            want.runs += 1;
            want.spc_pay = static_cast<int32_t>(bus_sim::held32(int64_t{o.spc_pay} + s.w));
            if (!paid) {
                want.cur_g = static_cast<int32_t>(bus_sim::held32(int64_t{o.cur_g} + s.x));
                want.flags |= bus_f_stp;
            } else if (!s.ops) {
                want.pss = 0;
                want.mtns += 1;
                want.flags &= ~bus_f_rdy;
            } else {
                want.chks += 1;
                want.upms += 1;
                if (s.x < 0) {
                    want.pfs += 1;
                    want.pss = 0;
                } else {
                    want.sucs += 1;
                    want.pss += 1;
                    want.pfs = 0;
                }
                want.flags &= ~bus_f_rdy;
            }
            // Products come of a paid month of profit only; their worth joins the result.
            const int64_t made = bus_sim::prds_value(b->prds) - it->second.prds_value;
            if (made != 0 && !(paid && s.ops && s.x >= 0))
                fault("day " + std::to_string(day_) + ": business " + std::to_string(b->id) + " made goods worth " +
                      std::to_string(made) + " without a paid profit");
            // Each kind made is worth at most a tenth of the profit, and a business makes at most as
            // many kinds as its size.
            if (made > std::max<int64_t>(0, s.x * 10 / 100) * std::max(1, bus_size(o)))
                fault("day " + std::to_string(day_) + ": business " + std::to_string(b->id) + " made goods worth " +
                      std::to_string(made) + " of a profit of " + std::to_string(s.x));
            want.get_g = static_cast<int32_t>(bus_sim::held32(int64_t{o.get_g} + s.x + made));
            const auto field = [&](const char* name, int64_t got, int64_t w) {
                if (got != w)
                    fault("day " + std::to_string(day_) + ": business " + std::to_string(b->id) + " " + name + " " +
                          std::to_string(got) + ", the settlement makes it " + std::to_string(w));
            };
            field("runs", b->runs, want.runs);
            field("chks", b->chks, want.chks);
            field("sucs", b->sucs, want.sucs);
            field("pss", b->pss, want.pss);
            field("pfs", b->pfs, want.pfs);
            field("mtns", b->mtns, want.mtns);
            field("upms", b->upms, want.upms);
            field("get_g", b->get_g, want.get_g);
            field("cur_g", b->cur_g, want.cur_g);
            field("spc_pay", b->spc_pay, want.spc_pay);
            field("flags", b->flags & (bus_f_stp | bus_f_rdy), want.flags & (bus_f_stp | bus_f_rdy));
            char line[300];
            std::snprintf(line, sizeof line,
                          "  %d: runs %d chks %d sucs %d pss %d pfs %d mtns %d get %d cur %d spc_pay %d goods %lld (%zu kinds)\n",
                          b->id, b->runs, b->chks, b->sucs, b->pss, b->pfs, b->mtns, b->get_g, b->cur_g, b->spc_pay,
                          static_cast<long long>(made), b->prds.size() / 2);
            trace += line;
        }
        // Deliveries: each order comes (one more at most for the masterwork and enchanting trades);
        // a repeated order is placed again for the fee of the first when the party can pay it.
        int64_t fees = 0;
        for (const order_t& o : orders_) {
            ++deliveries;
            const bus_t* b = bus_find(o.id);
            const bool again = b != nullptr && b->cfts.size() >= 3 && b->cfts[0] == o.tpl;
            const int64_t got = o.tpl > 0 ? count_in_bag(o.tpl) - o.held : 0;
            if (o.tpl > 0 && (got < o.count || got > o.count + (o.bonus ? 1 : 0)) && o.all == o.count)
                fault("day " + std::to_string(day_) + ": business " + std::to_string(o.id) + " delivered " +
                      std::to_string(got) + " of an order of " + std::to_string(o.count));
            if (again && !o.rpt)
                fault("day " + std::to_string(day_) + ": business " + std::to_string(o.id) + " kept an order not repeated");
            if (again)
                fees += o.fee;
            received += std::max<int64_t>(0, got);
            char line[200];
            std::snprintf(line, sizeof line, "  %d: delivered %lld of %d x %d%s\n", o.id, static_cast<long long>(got),
                          o.count, o.tpl, again ? (", ordered again for " + std::to_string(o.fee)).c_str() : "");
            trace += line;
        }
        if (!orders_.empty() && -dlv_moved_ != fees)
            fault("day " + std::to_string(day_) + ": the deliveries moved " + std::to_string(dlv_moved_) +
                  " gold, the orders placed again cost " + std::to_string(fees));
        orders_.clear();
    }

    bool on_ = false;
    kind_t open_ = w_none;
    double last_gold_ = 0;
    int32_t day_ = 0;
    size_t settle_next_ = 0;
    settle_t cur_;
    bool stopped_ = false, won_ = false, in_settle_ = false;
    int64_t shown_ = 0, get_g_at_ = 0, pending_effects_ = 0, dlv_moved_ = 0;
    std::map<int32_t, before_t> before_;
    std::map<int32_t, bool> paid_;
    std::vector<order_t> orders_;
    bus_evt_hooks_t evt_keep_;
    bus_stl_hooks_t stl_keep_;
    std::function<void(const Str&)> log_keep_;
    std::function<void(const Str&)> trace_keep_;
    int32_t cfg_keep_ = 0;
};
