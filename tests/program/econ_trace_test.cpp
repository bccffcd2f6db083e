// The economy trace on the real start-up: a generated world quick-started from a seed, a crafting
// smith running three businesses in its towns over a hundred days, for two seeds, and the player's
// commands through the businesses' own menu and services: a founding, followers employed, an
// upgrade, a growth, a top configuration, a sale. Every gold movement is put to its cause and held
// to the rules (settlements, events, choices, deliveries, crafts, each command's price); ups_g and
// spc_buy follow the prices and fees; no command leaves the purse below 0; the counters follow the
// settlements. With OMBRATH_ECON_TRACE=1 the runs print.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/rnd.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "rules/session.h"
#include "support/econ_run.h"
#include "world/wld_clock.h"

namespace econ_trace_test {

constexpr intptr_t quick_gen = 22;  // the main menu's quick start in the generated world

TEST(EconTrace, TwoSeedsOfAHundredDaysFollowTheRules)
{
    const bool first_pending = first_start_pending;
    real_start_t start;
    int step = 0, frames = 0;
    bool busy = false;
    std::string runs[2], poor;
    bool ok[2] = {false, false}, poor_ok = false;
    std::vector<std::string> faults[2];
    app_hooks().layout = [&] {
        if (++frames == 3000)
            app_request_quit();
        if (econ_answer_modal())
            return;
        if (busy || frames < 2)
            return;
        busy = true;
        switch (step) {
        case 0:
            rnd_clock_fix(5);
            crt_srand(5);
            main_menu_adv_act(quick_gen);
            ++step;
            break;
        case 1:
            if (world_kind == wk_generated) {
                econ_world_t world;
                for (int i = 0; i < 2; ++i) {
                    ok[i] = world.run(static_cast<uint32_t>(i + 1), 100, runs[i]);
                    faults[i] = world.faults;
                }
                // A purse too small for the founding and the investments: each is refused and
                // changes nothing; the purse stays at 0 or above through every command.
                world.purse = 500;
                poor_ok = world.run(3, 40, poor);
                ++step;
                app_request_quit();
            }
            break;
        default: break;
        }
        busy = false;
    };
    start.run();
    rnd_clock_reset();
    ASSERT_EQ(step, 2) << "the run stopped at step " << step << " after " << frames << " frames";
    if (std::getenv("OMBRATH_ECON_TRACE")) {
        for (const std::string& r : runs)
            std::fputs(r.c_str(), stdout);
        std::fputs(poor.c_str(), stdout);
    }
    for (int i = 0; i < 2; ++i) {
        std::string f;
        for (const std::string& x : faults[i])
            f += x + "\n";
        EXPECT_TRUE(ok[i]) << "seed " << i + 1 << ":\n" << f;
        // Three settlements each of the three and of the one founded on day 3 (sold on day 95), the
        // passes of every tenth day, the repeated order every time.
        EXPECT_NE(runs[i].find("settlements 12 (refused 0)"), std::string::npos) << runs[i].substr(runs[i].rfind("totals"));
        EXPECT_NE(runs[i].find("deliveries 10"), std::string::npos) << runs[i].substr(runs[i].rfind("totals"));
        EXPECT_NE(runs[i].find("day 90 settle seed +627573"), std::string::npos);
        EXPECT_NE(runs[i].find("day 100 evts seed +627573"), std::string::npos);
        // The commands, each carried out at the price the rules give (an oracle of the trace).
        for (const char* done : {"day 3: founded 4,", "day 20: business 1 employs follower", "day 31: business 1 s_bus_upg for",
                                 "day 32: business 1 s_exp_sz for", "day 33: business 1 s_top_cfg for",
                                 "day 34: business 1 employs follower", "day 61: business 1 goods taken",
                                 "day 95: business 4 sold for"}) {
            const size_t at = runs[i].find(done);
            ASSERT_NE(at, std::string::npos) << done;
            const std::string line = runs[i].substr(at, runs[i].find('\n', at) - at);
            EXPECT_EQ(line.find("not done"), std::string::npos) << line;
            EXPECT_EQ(line.find("refused"), std::string::npos) << line;
        }
        // The goods taken leave the stock (and cost nothing: the day's gold is held to its commands).
        EXPECT_NE(runs[i].find("goods taken"), std::string::npos);
        EXPECT_NE(runs[i].find(", 0 kinds left"), std::string::npos);
        // A follower from the hired list is free at size 1; at size 2 he costs his fee.
        EXPECT_NE(runs[i].find(" for 0\n"), std::string::npos);
    }
    EXPECT_NE(runs[0].substr(runs[0].find("day 10 ")), runs[1].substr(runs[1].find("day 10 ")));
    EXPECT_TRUE(poor_ok) << poor;
    for (const char* refused : {"day 3: founded 0, type 11 at site 4, for 21250: refused", "s_bus_upg for 4000: not done",
                                "s_exp_sz for 13000: not done", "s_top_cfg for 5950: not done"})
        EXPECT_NE(poor.find(refused), std::string::npos) << refused << "\n" << poor;
    game_day = 1;
    save_ver = save_ver_current;
    first_start_pending = first_pending;
}

}  // namespace econ_trace_test
