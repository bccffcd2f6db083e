// The economy run of a started generated world: a crafting smith joins the party and runs three
// businesses in its towns (a stall making goods, a weaponsmith with a repeated order, a stopped inn)
// while crafting every day, watched by the business run that puts every gold movement to its cause.
// Shared by the economy trace tool and the program's test of it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "business/bus.h"
#include "business/bus_ord.h"
#include "rules/fixed_ids.h"
#include "support/bus_sim.h"
#include "support/cft_sim.h"
#include "units/record/unit.h"
#include "units/save/adv_cfg.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace econ_run_impl {

// The bundled inn and its shopkeeping skill (plain data: no rule keys on them).
constexpr int32_t inn_type = 13;
constexpr int32_t skl_shopkeeping = 3050;

// A business of a type at a site, managed by a unit.
inline bus_t& add_bus(int32_t type, const wsite_t* site, int32_t uid)
{
    bus_t& b = bus_new();
    b.t = type;
    b.loc = site ? site->id : bus_loc_none;
    b.uid = uid;
    return b;
}

}  // namespace econ_run_impl

// The economy of one started world: the smith and the crafts' state, kept over several runs.
class econ_world_t {
public:
    // A smith with stock joins the party (once).
    econ_world_t()
    {
        cft_sim_setup(crafts, true);
        smith = plyr_pty().members.empty() ? nullptr : plyr_pty().members.back();
        if (smith == nullptr)
            return;
        int32_t top = 1000;
        for (const unit_t* u : plyr_pty().members)
            top = std::max(top, u->id);
        if (smith->id == 0)
            smith->id = top + 1;
        for (int32_t s : {econ_run_impl::skl_shopkeeping, fid::skl_skl_weaponsmith})
            smith->skls[s] = skl_ent_t{s, 10};
        // A member of a running game has its statistics: the clock's days heal up to them.
        smith->recalc_full(1);
        for (wsite_t* s : sites_twn())
            if (s && s->town_size > 0)
                towns.push_back(s);
        // Supplies for the whole run: the crafts' hours pass on the clock, and a hungry party
        // loses hit points and with them its skill.
        plyr_pty().sup = 100000;
    }

    // Runs days 1..days from a seed (the world seed the passes draw from becomes seed-based too):
    // the three businesses made afresh, the purse at 200000; the trace, with the totals of the
    // businesses and of the crafts, goes into text. True when nothing broke the rules.
    bool run(uint32_t seed, int32_t days, std::string& text)
    {
        using namespace econ_run_impl;
        if (smith == nullptr)
            return false;
        // The crafts pass hours on the clock; the businesses' days are the run's own, one at a time.
        const clk_hooks_t clk_keep = clk_hooks();
        clk_hooks().businesses_daily = nullptr;
        clk_hooks().business_tick = nullptr;
        const int32_t wld_keep = adv_cfg.wld_seed;
        adv_cfg.wld_seed = static_cast<int32_t>(static_cast<uint32_t>(wld_keep) + seed);
        plyr_pty().gold = 200000;
        clear_businesses();
        const auto town = [this](size_t i) { return towns.empty() ? nullptr : towns[i % towns.size()]; };
        add_bus(fid::bus_tp_stall, town(0), smith->id).ups = 12;
        bus_t& forge = add_bus(fid::bus_tp_weaponsmith, town(1), smith->id);
        forge.flags = bus_f_rpt;
        for (const bus_cft_row_t& r : bus_cft_rows(forge))
            if (r.can) {
                itm2_t it = r.it;
                it.set_count(3);
                bus_add_order(forge, it);
                break;
            }
        add_bus(inn_type, town(2), smith->id).flags = bus_f_stp;
        char line[240];
        std::snprintf(line, sizeof line, "seed %u: world seed %d, %zu towns, %d days\n", seed, adv_cfg.wld_seed,
                      towns.size(), days);
        text = line;
        for (const auto& b : buss) {
            const wsite_t* s = site_exact(b->loc);
            std::snprintf(line, sizeof line, "business %d: type %d %s at site %d (town size %d), orders %zu\n", b->id,
                          b->t, bus_sim::u8(bus_type(*b).n).c_str(), b->loc, s ? s->town_size : 0, b->cfts.size() / 3);
            text += line;
        }

        cft_sim_state_t& cs = crafts;
        const size_t craft_from = cs.t.trace.size();
        const int32_t craft_faults = cs.t.faults;
        bus_sim_t sim;
        sim.seed = seed;
        sim.spoils = 50;
        sim.before_day = [&cs](int32_t day) {
            bus_sim_t::step_t s;
            const double gold = plyr_pty().gold;
            const size_t from = cs.t.trace.size();
            cft_sim_day(cs, day);
            s.crafts = gold - plyr_pty().gold;
            s.line = cs.t.trace.substr(from);
            if (!s.line.empty() && s.line.back() == '\n')
                s.line.pop_back();
            return s;
        };
        sim.run(1, days);
        const std::string totals = sim.totals();
        sim.stop();
        text += sim.trace;
        text += totals;
        std::snprintf(line, sizeof line, "crafts: %zu lines, faults %d\n",
                      static_cast<size_t>(std::count(cs.t.trace.begin() + static_cast<std::ptrdiff_t>(craft_from),
                                                     cs.t.trace.end(), '\n')),
                      cs.t.faults - craft_faults);
        text += line;
        faults = sim.faults;
        clear_businesses();
        adv_cfg.wld_seed = wld_keep;
        clk_hooks() = clk_keep;
        return sim.faults.empty() && cs.t.faults == craft_faults;
    }

    cft_sim_state_t crafts;
    unit_t* smith = nullptr;
    std::vector<wsite_t*> towns;
    std::vector<std::string> faults;  // of the last run
};
