// The daily business step over days 1..100: which passes run on which day with which seed offset,
// with the event house rules off, with passes held back while time passes quietly and run by the
// clock tick, the generator's seed of each pass, and nothing at all in the fixed world.
#include "business/bus_day.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "scenes/adv_time.h"
#include "rules/hr.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

namespace bus_day_test {

// Keeps the clock, world kind, house rules, quiet switch, held-back days and trace as they were.
class BusDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        world_kind = wk_generated;
        adv_cfg.wld_seed = 1000;
        hr_bus_evts_intr = hr_bus_evts_auto = 1;
        bus_evts_quiet = 0;
        delay_bus_evts_day = delay_high_rsk_day = 0;
        bus_day_trace() = [this](const Str& l) { lines.push_back(u8(l)); };
    }
    void TearDown() override
    {
        world_kind = world_kind_t(adv2_), game_day = day_, adv_cfg.wld_seed = seed_;
        hr_bus_evts_intr = intr_, hr_bus_evts_auto = auto_;
        bus_evts_quiet = quiet_;
        delay_bus_evts_day = d1_, delay_high_rsk_day = d2_;
        bus_day_trace() = nullptr;
    }
    // Runs the daily step for days from..to and returns the passes that ran.
    std::vector<std::string> days(int32_t from, int32_t to)
    {
        lines.clear();
        for (int32_t d = from; d <= to; ++d) {
            game_day = d;
            bus_daily();
        }
        return lines;
    }

    std::vector<std::string> lines;

private:
    int adv2_ = world_kind;
    int32_t day_ = game_day, seed_ = adv_cfg.wld_seed, intr_ = hr_bus_evts_intr, auto_ = hr_bus_evts_auto;
    int32_t quiet_ = bus_evts_quiet, d1_ = delay_bus_evts_day, d2_ = delay_high_rsk_day;
};

TEST_F(BusDay, PassesAndSeedOffsetsOfDays1To100)
{
    EXPECT_EQ(days(1, 100), (std::vector<std::string>{
                                "10 evts 627573",    "10 deliver 627574", "20 high 627573",   "20 deliver 627574",
                                "30 settle 627573",  "30 deliver 627574", "40 evts 627573",   "40 deliver 627574",
                                "50 high 627573",    "50 deliver 627574", "60 settle 627573", "60 deliver 627574",
                                "70 evts 627573",    "70 deliver 627574", "80 high 627573",   "80 deliver 627574",
                                "90 settle 627573",  "90 deliver 627574", "100 evts 627573",  "100 deliver 627574",
                            }));
}

TEST_F(BusDay, HouseRulesOffLeaveSettlementsAndDeliveries)
{
    // Either rule alone keeps the events on.
    hr_bus_evts_intr = 0;
    EXPECT_EQ(days(10, 10), (std::vector<std::string>{"10 evts 627573", "10 deliver 627574"}));
    hr_bus_evts_intr = 1, hr_bus_evts_auto = 0;
    EXPECT_EQ(days(20, 20), (std::vector<std::string>{"20 high 627573", "20 deliver 627574"}));
    hr_bus_evts_intr = 0;
    EXPECT_EQ(days(1, 60), (std::vector<std::string>{"10 deliver 627573", "20 deliver 627573", "30 settle 627573",
                                                      "30 deliver 627574", "40 deliver 627573", "50 deliver 627573",
                                                      "60 settle 627573", "60 deliver 627574"}));
}

TEST_F(BusDay, QuietTimeHoldsTheEventPassesForTheTick)
{
    bus_evts_quiet = 1;
    EXPECT_EQ(days(10, 10), (std::vector<std::string>{"10 deliver 627573"}));
    EXPECT_EQ(delay_bus_evts_day, 10);
    // Only the latest held day is remembered; the tick waits while the switch is on.
    EXPECT_EQ(days(11, 50), (std::vector<std::string>{"20 deliver 627573", "30 settle 627573", "30 deliver 627574",
                                                       "40 deliver 627573", "50 deliver 627573"}));
    EXPECT_EQ(delay_bus_evts_day, 40);
    EXPECT_EQ(delay_high_rsk_day, 50);
    lines.clear();
    bus_tick();
    EXPECT_TRUE(lines.empty());
    bus_evts_quiet = 0;
    bus_tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"40 tick evts 627573", "50 tick high 627574"}));
    EXPECT_EQ(delay_bus_evts_day + delay_high_rsk_day, 0);
    lines.clear();
    bus_tick();
    EXPECT_TRUE(lines.empty());
    // A high-risk pass held alone takes the first offset.
    delay_high_rsk_day = 80;
    bus_tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"80 tick high 627573"}));
}

TEST_F(BusDay, EachPassSeedsFromTheWorldSeedAndTheDay)
{
    // The delivery pass is the last of the day and draws one number after seeding.
    const auto after = [](uint32_t seed) {
        crt_srand(seed);
        crt_rand();
        return crt_state();
    };
    struct row_t {
        int32_t wld_seed, day;
        uint32_t seed;
    } rows[] = {
        {1000, 10, 1000u + 10 + 627574},
        {1000, 30, 1000u + 30 + 627574},
        {-5, 40, static_cast<uint32_t>(-5 + 40 + 627574)},
        {2147483647, 50, static_cast<uint32_t>(2147483647ll + 50 + 627574)},
    };
    for (const row_t& r : rows) {
        adv_cfg.wld_seed = r.wld_seed;
        days(r.day, r.day);
        EXPECT_EQ(crt_state(), after(r.seed)) << r.wld_seed << " " << r.day;
    }
}

TEST_F(BusDay, FixedWorldRunsNothing)
{
    world_kind = wk_fixed;
    crt_srand(77);
    const uint32_t before = crt_state();
    EXPECT_TRUE(days(1, 100).empty());
    EXPECT_EQ(crt_state(), before);
}

}  // namespace bus_day_test
