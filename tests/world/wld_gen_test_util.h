// Shared fixture of the tests that generate worlds: the world fixture with the generator's state
// (size setting, start quadrant, pauses) and the site registry put back afterwards.
#pragma once

#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_gen.h"
#include "wld_test_util.h"

class WldGenTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        world_kind = wk_generated;
        wld_gen_pause_off = true;
        load_wld_gen_tables();
    }
    void TearDown() override
    {
        sites_clear();
        site_tables_reset();
        wld_sz_tp = sz_tp_;
        wld_gen_quadrant = quadrant_;
        wld_gen_pause_off = pause_off_;
        WldTest::TearDown();
    }
    // Generates into the world map from a seed, the quadrant put back to the program's start.
    static void gen(int32_t seed, int32_t sz_tp = 3)
    {
        wld_sz_tp = sz_tp;
        wld_gen_quadrant = 0;
        wld_generate(wld_map(), seed);
    }

private:
    int32_t sz_tp_ = wld_sz_tp, quadrant_ = wld_gen_quadrant;
    bool pause_off_ = wld_gen_pause_off;
};
