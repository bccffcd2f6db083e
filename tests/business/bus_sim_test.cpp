// A hundred days of three businesses of the bundled types (one making goods, one with repeated
// orders, one stopped) with the bundled events answered by a seeded chooser: the same seed gives the
// same days, a save on day 29 read back gives the same days after it, the counters follow the
// settlements and every order is delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "business/bus_day.h"
#include "business/bus_file.h"
#include "business/bus_orders.h"
#include "scenes/adv_time.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

#include "bus_fixture.h"
#include "support/bus_sim.h"

namespace bus_sim_test {

// The first line where two traces part, with its number; empty when they are the same.
std::string first_difference(const std::string& a, const std::string& b)
{
    size_t at = 0, line = 1;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        if (a[at] == '\n') ++line;
        ++at;
    }
    if (at == a.size() && at == b.size())
        return "";
    const auto line_of = [](const std::string& s, size_t i) {
        const size_t from = s.rfind('\n', i == 0 ? 0 : i - 1);
        const size_t b0 = from == std::string::npos || i == 0 ? 0 : from + 1;
        return s.substr(b0, s.find('\n', b0) - b0);
    };
    return "line " + std::to_string(line) + ":\n  " + line_of(a, at) + "\n  " + line_of(b, at);
}

class BusSim : public BusTest {
protected:
    void SetUp() override
    {
        BusTest::SetUp();
        const std::string path = (test_env::bundled_program_dir() / "text/en/buss.lua").string();
        ASSERT_EQ(luaL_dofile(sc.L, path.c_str()), 0) << path;
        load_business_types();
        ASSERT_FALSE(bus_db().evts.empty());
        world_kind = wk_generated;
        hr_bus_evts_intr = hr_bus_evts_auto = 1;
        bus_evts_quiet = 0;
        delay_bus_evts_day = delay_high_rsk_day = 0;
        bus_evt_hooks().choose = [this](const Str&, const Str&, const std::vector<Str>& opts, const Str&) {
            ++choices;
            return opts.empty() ? -1 : static_cast<int32_t>((choices * 7 + seed) % opts.size());
        };
        bus_evt_hooks().battle = [this](const enc_spec_t&) { return ++battles % 2 == 0 ? 2 : 0; };
        bus_day_trace() = [this](const Str& l) { trace += utf8_from_wcs(l.view()) + "\n"; };
    }
    void TearDown() override
    {
        bus_day_trace() = nullptr;
        world_kind = world_kind_t(adv2_), game_day = day_, adv_cfg.wld_seed = wld_;
        bus_evts_quiet = quiet_, delay_bus_evts_day = d1_, delay_high_rsk_day = d2_;
        BusTest::TearDown();
    }
    // Three businesses: goods at a stall, repeated orders at a weaponsmith, a stopped inn.
    void start(uint32_t s)
    {
        seed = s;
        choices = battles = 0;
        trace.clear();
        clear_businesses();
        plyr_pty().gold = 100000;
        for (itm2_t& it : plyr_pty().bag) it.clear();
        adv_cfg.wld_seed = static_cast<int32_t>(s);
        add_bus(11).n = Str(u"Stall");
        bus_t& smith = add_bus(17);
        smith.flags = bus_f_rpt;
        smith.cfts = {7100, 3, 0};
        add_bus(13).flags = bus_f_stp;
    }
    // Runs days from..to and writes each day's state after its passes into the trace.
    void run(int32_t from, int32_t to)
    {
        for (int32_t d = from; d <= to; ++d) {
            game_day = d;
            const size_t before = trace.size();
            bus_daily();
            bus_tick();
            if (trace.size() == before)
                continue;
            trace += "day " + std::to_string(d) + " gold " + std::to_string(static_cast<int64_t>(plyr_pty().gold)) + "\n";
            for (const auto& b : buss) {
                trace += "  " + std::to_string(b->id) + ": runs " + std::to_string(b->runs) + " chks " +
                         std::to_string(b->chks) + " sucs " + std::to_string(b->sucs) + " pss " + std::to_string(b->pss) +
                         " pfs " + std::to_string(b->pfs) + " mtns " + std::to_string(b->mtns) + " get " +
                         std::to_string(b->get_g) + " cur " + std::to_string(b->cur_g) + " flags " +
                         std::to_string(b->flags) + " ras " + std::to_string(b->ras) + " prds " +
                         std::to_string(b->prds.size()) + " cfts " + std::to_string(b->cfts.size()) + " evts";
                for (const bus_evt_rec_t& r : b->evts)
                    trace += " " + utf8_from_wcs(bus_evt_rec_write(r).view());
                trace += "\n";
            }
        }
    }
    int32_t in_bag(int32_t id) const
    {
        int32_t n = 0;
        for (const itm2_t& it : plyr_pty().bag)
            if (it.id == id) n += it.count();
        return n;
    }

    uint32_t seed = 0;
    int32_t choices = 0, battles = 0;
    std::string trace;
    bus_ord_hooks_t ord_keep;
    int32_t asked_any = 0, made_any = 0;

private:
    int adv2_ = world_kind;
    int32_t day_ = game_day, wld_ = adv_cfg.wld_seed, quiet_ = bus_evts_quiet;
    int32_t d1_ = delay_bus_evts_day, d2_ = delay_high_rsk_day;
};

TEST_F(BusSim, HundredDaysOverSeeds)
{
    std::vector<std::string> traces;
    int32_t asked = 0;
    for (uint32_t s : {1u, 2u, 3u, 4u}) {
        start(s);
        run(1, 100);
        traces.push_back(trace);
        const bus_t& stall = *buss[0];
        const bus_t& smith = *buss[1];
        const bus_t& inn = *buss[2];
        // Three settlements each; the stopped inn pays maintenance and never rolls.
        for (const bus_t* b : {&stall, &smith, &inn}) {
            EXPECT_EQ(b->runs, 3) << s << " " << b->id;
            EXPECT_LE(b->sucs, b->chks) << s;
            EXPECT_LE(b->chks + b->mtns, b->runs) << s;
            EXPECT_EQ(b->pss > 0 && b->pfs > 0, false) << s;
        }
        EXPECT_EQ(inn.mtns, 3) << s;
        EXPECT_EQ(inn.chks, 0) << s;
        EXPECT_TRUE(inn.evts.empty()) << s;
        // Ten delivery days of the repeated order of three: every order and at most one bonus each.
        EXPECT_GE(in_bag(7100), 30) << s << "\n" << trace;
        EXPECT_LE(in_bag(7100), 40) << s;
        EXPECT_EQ(smith.cfts, (std::vector<int32_t>{7100, 3, 0})) << s;
        asked += choices + battles;
    }
    EXPECT_GT(asked, 0);
    start(1);
    run(1, 100);
    EXPECT_EQ(first_difference(trace, traces[0]), "");
    EXPECT_NE(traces[0], traces[1]);
}

TEST_F(BusSim, SavedOnDay29AndLoadedTheDaysAfterAreTheSame)
{
    start(9);
    run(1, 100);
    // Day 30's passes and everything after them.
    const std::string from30 = trace.substr(trace.find("\n30 settle") + 1);

    start(9);
    run(1, 29);
    const int32_t chosen = choices, fought = battles;
    save_businesses(prog.dir());
    clear_businesses();
    // Whatever the generator holds after a load, every pass seeds it afresh.
    crt_srand(12345);
    load_businesses(prog.dir());
    ASSERT_EQ(buss.size(), 3u);
    choices = chosen, battles = fought;
    trace.clear();
    run(30, 100);
    EXPECT_EQ(first_difference(trace, from30), "");
    EXPECT_NE(from30.find("day 100"), std::string::npos);
}

// Every gold movement of a hundred days put to its cause: settlements by their own rolls, event gold,
// choice costs, the repeated order's fee of 3 x 5 at every delivery, a cancelled order's refund of
// max(1, 15 / 2) = 7 and the same order placed again, battle spoils; with little gold the
// settlements are refused and the purse never goes below 0.
TEST_F(BusSim, GoldChangeIsTheSumOfItsCausesOverSeeds)
{
    ord_keep = bus_ord_hooks();
    bus_ord_hooks().confirm = [](const Str&, const Str&) { return true; };
    struct row_t {
        uint32_t seed;
        double gold;
    } rows[] = {{1, 100000}, {2, 100000}, {3, 100000}, {4, 100000}, {5, 60}, {6, 200}};
    for (const row_t& r : rows) {
        start(r.seed);
        plyr_pty().gold = r.gold;
        // The stall's upgrades bring months of profit and loss; its goods are the fixture's.
        buss[0]->ups = 20;
        bus_db().tps[11].prds = {7100, 7101, 7102};
        bus_t& smith = *buss[1];
        bus_sim_t sim;
        sim.seed = r.seed;
        sim.spoils = 40;
        sim.before_day = [&smith](int32_t day) {
            bus_sim_t::step_t s;
            if (day != 45)
                return s;
            bus_cancel_order(smith);
            s.refunds = 7;
            itm2_t it;
            it.set(7100, 3);
            if (bus_place_order(smith, it, false)) {
                bus_add_order(smith, it);
                s.fees = 15;
            }
            s.line = "day 45: cancelled and ordered again";
            return s;
        };
        sim.run(1, 100);
        const std::string totals = sim.totals();
        sim.stop();
        EXPECT_TRUE(sim.faults.empty()) << "seed " << r.seed << "\n" << sim.trace << totals;
        EXPECT_EQ(sim.settlements, 9) << r.seed;
        if (r.gold >= 100000) {
            // Ten deliveries each place the order again; one more after the cancel.
            EXPECT_EQ(sim.sum.fees, 11 * 15) << r.seed << "\n" << sim.trace;
            EXPECT_EQ(sim.sum.refunds, 7) << r.seed;
            EXPECT_EQ(sim.refused, 0) << r.seed;
        } else {
            EXPECT_GT(sim.refused, 0) << r.seed << "\n" << sim.trace;
        }
        EXPECT_NE(totals.find("faults 0"), std::string::npos) << totals;
        asked_any += sim.choices + sim.battles;
        made_any += !buss[0]->prds.empty();
    }
    EXPECT_GT(asked_any, 0);
    EXPECT_GT(made_any, 0);
    bus_ord_hooks() = ord_keep;
}

TEST_F(BusSim, TheWatchedRunIsTheSameForTheSameSeed)
{
    std::string first;
    for (int i = 0; i < 2; ++i) {
        start(3);
        bus_sim_t sim;
        sim.seed = 3;
        sim.run(1, 100);
        sim.totals();
        sim.stop();
        if (i == 0)
            first = sim.trace;
        else
            EXPECT_EQ(first_difference(sim.trace, first), "");
    }
    EXPECT_NE(first.find(" x ("), std::string::npos) << first;
}

// The watched run saved on day 29 and read back: day 30 and every day after print the same, the
// settlements' rolls and counters and the deliveries' fees included.
TEST_F(BusSim, TheWatchedRunSavedOnDay29ReadsBackTheSame)
{
    start(4);
    buss[0]->ups = 20;
    std::string whole;
    {
        bus_sim_t sim;
        sim.seed = 4;
        sim.run(1, 100);
        whole = sim.trace.substr(sim.trace.find("day 30 "));
        EXPECT_TRUE(sim.faults.empty()) << sim.trace;
    }
    start(4);
    buss[0]->ups = 20;
    int32_t chosen = 0, fought = 0;
    {
        bus_sim_t sim;
        sim.seed = 4;
        sim.run(1, 29);
        chosen = sim.choices;
        fought = sim.battles;
    }
    save_businesses(prog.dir());
    clear_businesses();
    crt_srand(777);
    load_businesses(prog.dir());
    ASSERT_EQ(buss.size(), 3u);
    bus_sim_t sim;
    sim.seed = 4;
    sim.choices = chosen;
    sim.battles = fought;
    sim.run(30, 100);
    EXPECT_EQ(first_difference(sim.trace, whole), "");
    EXPECT_NE(whole.find("day 90 settle"), std::string::npos);
}

}  // namespace bus_sim_test
