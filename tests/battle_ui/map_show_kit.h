// Render kit of the battle map show tests: the bundled map records loaded into the test's program
// folder and the main interface emptied; afterwards the scenes, the records, the random state,
// the interface and the battle map options are put back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/scene.h"
#include "app/wnd_tree.h"
#include "base/rnd.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/log.h"
#include "gui/wnd_kit.h"
#include "maps/loc_bundled.h"
#include "maps/loc_gen.h"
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

// Show kit of the battle scene: the battle state and the log emptied, the scene made on a generated map, plain units put into the battle
// and the scene shown on the desktop; afterwards the scenes, the battle scene, the battle state
// and the log are dropped before the map kit's own end.
class BattleSceneShowKit : public BattleMapShowKit {
protected:
    void SetUp() override
    {
        BattleMapShowKit::SetUp();
        btl_st_reset();
        log_reset();
    }
    void TearDown() override
    {
        delete_scenes();
        btl_scene_drop();
        btl_st().map = nullptr;
        btl_st_reset();
        log_reset();
        BattleMapShowKit::TearDown();
    }
    // The battle scene with a generated map of w x h cells in it and in the battle state.
    void scene_make(int32_t w, int32_t h)
    {
        s = btl_scene_get(&made_);
        auto m = std::make_unique<loc_map_t>();
        loc_map_make(*m, 1, w, h, lgf_wide);
        btl_st().map = m.get();
        s->map = std::move(m);
    }
    // A plain unit of a side on a cell, appended to the battle's units.
    unit_t& unit_add(int32_t side, pt_t at)
    {
        units.push_back(make_unit({side, at}));
        btl_st().units.push_back(units.back().get());
        return *units.back();
    }
    // The scene pushed and laid out on the desktop.
    void scene_show()
    {
        scene_push(s, made_);
        wnd_tree().layout_desktop();
        s->set_map_size();
    }

    std::vector<std::unique_ptr<unit_t>> units;
    _btl_scene_t* s = nullptr;

private:
    bool made_ = false;
};
