// Render kit of the battle map show tests: the bundled map records loaded into the test's program
// folder and the main interface emptied; afterwards the scenes, the records, the random state,
// the interface and the battle map options are put back.
#pragma once

#include <cstdint>
#include <string>

#include "app/scene.h"
#include "base/rnd.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/main_ui.h"
#include "gui/wnd_kit.h"
#include "maps/loc_bundled.h"
#include "maps/map_opts.h"
#include "support/hook_census_gen.h"

class BattleMapShowKit : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        dev = loc_bundled_load(prog.path());
        main_ui_reset();
    }
    void TearDown() override
    {
        delete_scenes();
        loc_bundled_drop();
        crt_srand(1);
        rnd_last = 0;
        WndRenderKit::TearDown();
        main_ui_reset();
        btl_ts = ts_;
        show_grid = grid_;
        show_bf_pnl_r = pnl_;
        edge_vp_scroll = edge_;
    }

    std::string dev;           // developer output of the loading
    hook_state_guard_t hooks;  // every hook

private:
    int32_t ts_ = btl_ts, grid_ = show_grid, pnl_ = show_bf_pnl_r;
    bool edge_ = edge_vp_scroll;
};
