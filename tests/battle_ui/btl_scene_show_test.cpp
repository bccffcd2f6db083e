// The battle scene drawn headless over a generated battle map with units on it: sprites, grid,
// movement marks and a tinted path, the side panel with the mini-map dots, the tool bar and the
// log panel; a second frame with Alt held. Saved as PNGs into OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/rnd.h"
#include "battle/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/map_show_kit.h"
#include "gui/log.h"
#include "gui/gui_opts.h"
#include "gui/wnd_kit.h"
#include "maps/loc_bundled.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "support/hook_census_gen.h"

namespace btl_scene_show_test {

class BtlSceneShow : public BattleMapShowKit {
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
        btl_st_reset();
        log_reset();
        BattleMapShowKit::TearDown();
        show_log = log_;
        btl_wait_ms = wait_;
    }
    void frame(_btl_scene_t& s)
    {
        clear_screen(0xFF000000);
        s.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }

    std::vector<std::unique_ptr<unit_t>> units;

private:
    int32_t log_ = show_log, wait_ = btl_wait_ms;
};

TEST_F(BtlSceneShow, BattleWithUnitsMarksPanelToolBarAndLog)
{
    EXPECT_EQ(dev, "");
    btl_ts = 64;
    show_grid = 1;
    show_bf_pnl_r = 1;
    show_log = 1;
    edge_vp_scroll = false;
    btl_wait_ms = 0;
    crt_srand(4949);
    bool made = false;
    _btl_scene_t* s = btl_scene_get(&made);
    auto m = std::make_unique<loc_map_t>();
    loc_map_make(*m, 1, 40, 30, lgf_wide);
    btl_st().map = m.get();
    s->map = std::move(m);
    const pt_t at[] = {{8, 8}, {9, 10}, {7, 11}, {10, 12}, {14, 9}, {15, 11}, {16, 8}, {13, 13}};
    for (size_t i = 0; i < std::size(at); ++i) {
        units.push_back(make_unit({i < 4 ? 0 : 1, at[i]}));
        unit_t& u = *units.back();
        u.drv[121] = 20 + int32_t(i);
        u.hp = 20 - int32_t(i) * 2;
        btl_st().units.push_back(&u);
    }
    btl_st().cur_u = units[0].get();
    scene_push(s, made);
    wnd_tree().layout_desktop();
    s->set_map_size();
    s->show_unit_info(*units[0]);
    btl_vp_center(*s->vp, {11, 10});
    for (int32_t y = 5; y <= 11; ++y)
        for (int32_t x = 5; x <= 11; ++x)
            if (std::abs(x - 8) + std::abs(y - 8) <= 3 && s->map->pass_at(x, y) < 3)
                s->mov_cells.push_back({x, y});
    s->mov_marks = s->mov_cells;
    s->path_cells = {{9, 8}, {10, 8}, {11, 8}};
    log_add(u"The battle begins.");
    log_add(u"Light: daylight.");
    frame(*s);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_scene.png");
    input.buttons = SDL_BUTTON_MMASK;
    frame(*s);
    input.buttons = 0;
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_scene_alt.png");
    btl_st().map = nullptr;
}

}  // namespace btl_scene_show_test
