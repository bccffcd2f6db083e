// The economy run of a started generated world: a crafting smith joins the party and runs three
// businesses in its towns (a stall making goods, a weaponsmith with a repeated order, a stopped inn)
// while crafting every day, watched by the business run that puts every gold movement to its cause.
// Shared by the economy trace tool and the program's test of it.
#pragma once

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "app/run_loop.h"
#include "business/bus.h"
#include "business/bus_found.h"
#include "business/bus_specialists.h"
#include "business/bus_ui.h"
#include "gui/menu.h"
#include "rules/skl.h"
#include "story/npcs.h"
#include "business/bus_orders.h"
#include "rules/fixed_ids.h"
#include "support/bus_sim.h"
#include "support/cft_sim.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_pty.h"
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


// What the economy run answers in the boxes and menus it opens: the menu item of a wanted key
// (none: the menu closes), OK in every other box.
struct econ_answer_t {
    std::u16string want;   // text key of the menu item to choose
    bool offered = false;  // the last menu had it, enabled
};
inline econ_answer_t& econ_answer()
{
    static econ_answer_t a;
    return a;
}
// Answers the top modal window (a frame hook calls it before anything else); true when there was one.
inline bool econ_answer_modal()
{
    wnd_t* top = modal_top();
    if (top == nullptr)
        return false;
    if (auto* m = dynamic_cast<menu_t*>(top)) {
        econ_answer_t& a = econ_answer();
        m->chosen = nullptr;
        for (li_t* it : m->items)
            if (!a.want.empty() && it->caption() == get_text(a.want.c_str()).n && !it->disabled())
                m->chosen = it;
        a.offered = m->chosen != nullptr;
        end_modal(1);
        return true;
    }
    end_modal(modal_ok);
    return true;
}
// Runs a command of a business's menu by its text key; true when it was carried out.
inline bool econ_menu(bus_t& b, const char16_t* key)
{
    econ_answer().want = key;
    const bool done = bus_action_menu(rect_t{100, 100, 40, 20}, 0, b, nullptr);
    econ_answer().want.clear();
    return done && econ_answer().offered;
}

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
    // the three businesses made afresh, the purse filled to `purse`; the trace, with the totals of the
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
        // The crafts' checks and the followers' rolls draw from the game's dice, seeded each day
        // below; with the world's parties (as many as the frames before the run let move) kept
        // aside, a run is the same whatever came before it.
        wld_pty_list_t parties;
        parties.swap(wld_ptys());
        plyr_pty().gold = purse;
        clear_businesses();
        const auto town = [this](size_t i) { return towns.empty() ? nullptr : towns[i % towns.size()]; };
        bus_t& stall = add_bus(fid::bus_tp_stall, town(0), smith->id);
        stall.ups = 12;
        stall.upms = 2;  // the day-30 settlement makes three: the upgrade is open on day 31
        stall_id = stall.id;
        founded_id = 0;
        // The party's standing lets it found more businesses (reputation 5 per business + 5).
        plyr_pty().rep = std::max(plyr_pty().rep, 100);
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
        sim.before_day = [this, &cs, seed](int32_t day) {
            crt_srand(seed * 1000u + static_cast<uint32_t>(day));
            bus_sim_t::step_t s;
            const double gold = plyr_pty().gold;
            const size_t from = cs.t.trace.size();
            cft_sim_day(cs, day);
            s.crafts = gold - plyr_pty().gold;
            s.line = cs.t.trace.substr(from);
            if (!s.line.empty() && s.line.back() == '\n')
                s.line.pop_back();
            commands(day, s);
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
        wld_ptys().swap(parties);
        return sim.faults.empty() && cs.t.faults == craft_faults;
    }

    // The player's business commands on their days, each with the price the rules give it: a
    // founding in a fourth town (part time, top configuration), a follower employed free at size 1,
    // the stall's upgrade, growth and top configuration, a second follower for his fee at size 2,
    // the stall's goods taken, the new business sold.
    void commands(int32_t day, bus_sim_t::step_t& s)
    {
        using C = bus_sim_t;
        char line[240];
        const auto note = [&s](const char* l) {
            if (!s.line.empty())
                s.line += "\n";
            s.line += l;
        };
        // A command may be refused for want of gold, never take the purse below 0.
        const double before = plyr_pty().gold;
        const auto after = [&s, before] {
            if (before >= 0 && plyr_pty().gold < 0)
                ++s.below_zero;
        };
        const auto tsz = [](const bus_t& b) {
            const wsite_t* w = site_exact(b.loc);
            return w ? w->town_size : 0;
        };
        bus_t* stall = bus_find(stall_id);
        switch (day) {
        case 3: {
            wsite_t* site = towns.size() > 3 ? towns[3] : nullptr;
            int32_t type = 0;
            for (int32_t t : bus_found_offer(site))
                if (!bus_found_locked(t, site)) {
                    type = t;
                    break;
                }
            if (type == 0) {
                note("day 3: nothing to found");
                break;
            }
            auto rec = std::make_unique<bus_t>();
            rec->t = type;
            rec->loc = site ? site->id : bus_loc_none;
            rec->uid = smith->id;
            rec->flags = bus_f_part | bus_f_top;
            const int32_t first = bus_tp_first_skl(business_type(type));
            if (skl_is_grp(first)) {
                const std::vector<int32_t> free = bus_grp_skls_free(first);
                rec->skl = free.empty() ? 0 : free.front();
            }
            const int64_t price = bus_sim::open_cost_of(*rec, tsz(*rec)) * 125 / 100;
            const bus_t* b = bus_found_commit(std::move(rec));
            if (b != nullptr) {
                founded_id = b->id;
                s.cmds.push_back({b->id, C::cmd_found, price});
            }
            std::snprintf(line, sizeof line, "day 3: founded %d, type %d at site %d, for %lld%s", b ? b->id : 0, type,
                          site ? site->id : 0, static_cast<long long>(price), b ? "" : ": refused");
            note(line);
            after();
            break;
        }
        case 20:
        case 34: {
            if (stall == nullptr)
                break;
            // A follower of the stall's trade joins the hired list, and the stall employs him.
            std::vector<int32_t> got;
            npc_new(got, 1, npc_cls_prof, econ_run_impl::skl_shopkeeping);
            if (got.empty())
                break;
            const int32_t fol = got.front();
            npcs.push_back(fol);
            npc_by_idx(fol).place = npc_place_hired;
            // Free from the party's lists at size factor 1; else the follower's hiring fee.
            const int64_t price = bus_size(*stall) <= 1 ? 0 : npc_fee(npc_by_idx(fol));
            const bool done = bus_spcs_change(*stall, {fol}, {});
            if (done)
                s.cmds.push_back({stall->id, C::cmd_spc, price});
            std::snprintf(line, sizeof line, "day %d: business %d employs follower %d for %lld%s", day, stall->id, fol,
                          static_cast<long long>(price), done ? "" : ": refused");
            note(line);
            after();
            break;
        }
        case 31:
        case 32:
        case 33: {
            if (stall == nullptr)
                break;
            const int64_t inv = bus_sim::invest_of(*stall, tsz(*stall));
            const char16_t* key = day == 31 ? u"s_bus_upg" : day == 32 ? u"s_exp_sz" : u"s_top_cfg";
            const C::cmd_kind_t kind = day == 31 ? C::cmd_upgrade : day == 32 ? C::cmd_grow : C::cmd_top;
            const int64_t price = day == 31   ? inv / 4
                                  : day == 32 ? bus_sim::premises(bus_size(*stall) + 1, false) + inv / 2
                                              : bus_sim::open_cost_of(*stall, tsz(*stall)) * 35 / 100;
            const int32_t ups = stall->ups, sz = bus_size(*stall);
            const bool done = econ_menu(*stall, key);
            if (done)
                s.cmds.push_back({stall->id, kind, price});
            std::snprintf(line, sizeof line, "day %d: business %d %s for %lld%s: ups %d -> %d, size %d -> %d, ups_g %d",
                          day, stall->id, bus_sim::u8(Str(key)).c_str(), static_cast<long long>(price),
                          done ? "" : ": not done", ups, stall->ups, sz, bus_size(*stall), stall->ups_g);
            note(line);
            after();
            break;
        }
        case 61: {
            if (stall == nullptr)
                break;
            const size_t kinds = stall->prds.size() / 2;
            const bool done = bus_take_prds(*stall);
            std::snprintf(line, sizeof line, "day 61: business %d goods taken (%zu kinds)%s, %zu kinds left", stall->id,
                          kinds, done ? "" : ": not done", stall->prds.size() / 2);
            note(line);
            after();
            break;
        }
        case 95: {
            bus_t* b = bus_find(founded_id);
            if (b == nullptr)
                break;
            const int64_t inv = bus_sim::invest_of(*b, tsz(*b));
            const int64_t price = (b->flags & bus_f_brk) ? inv / 4 : inv / 2;
            const int32_t id = b->id;
            const bool done = econ_menu(*b, u"s_bus_sell");
            if (done)
                s.cmds.push_back({id, C::cmd_sale, price});
            std::snprintf(line, sizeof line, "day 95: business %d sold for %lld%s", id, static_cast<long long>(price),
                          done ? "" : ": not done");
            note(line);
            after();
            break;
        }
        default: break;
        }
    }

    double purse = 200000;  // the party's gold at the start of a run
    cft_sim_state_t crafts;
    unit_t* smith = nullptr;
    int32_t stall_id = 0, founded_id = 0;  // of the last run
    std::vector<wsite_t*> towns;
    std::vector<std::string> faults;  // of the last run
};
