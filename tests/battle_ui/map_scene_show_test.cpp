// The battle map scene drawn headless over a generated battle map: tiles, the coarse lines and the
// cell grid, the side panel with the mini-map and its view outline, and a hovered cell's tip. The
// frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/rnd.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/map_scene.h"
#include "gui/wnd_kit.h"
#include "maps/loc_bundled.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "support/hook_census_gen.h"

namespace map_scene_show_test {

// A battle map scene in which the right third of the map is not seen yet.
class half_seen_scene_t : public map_scene_t {
public:
    bool tile_seen(pt_t c) override { return c.x < seen_w; }
    int32_t seen_w = 1000;  // columns seen from the left
};

class MapSceneShow : public WndRenderKit {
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
    // Draws the scene, its grid and the windows over them.
    static void frame(map_scene_t& s)
    {
        clear_screen(0xFF000000);
        s.draw();
        s.draw_grid();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }

    std::string dev;            // developer output of the loading
    hook_state_guard_t hooks;   // every hook

private:
    int32_t ts_ = btl_ts, grid_ = show_grid, pnl_ = show_bf_pnl_r;
    bool edge_ = edge_vp_scroll;
};

TEST_F(MapSceneShow, BattleMapWithGridPanelAndMiniMap)
{
    EXPECT_EQ(dev, "");
    btl_ts = 64;
    show_grid = 1;
    show_bf_pnl_r = 1;
    edge_vp_scroll = false;
    crt_srand(4848);
    auto owned = std::make_unique<half_seen_scene_t>();
    half_seen_scene_t* s = owned.get();
    auto m = std::make_unique<loc_map_t>();
    loc_map_make(*m, 1, 40, 30, lgf_wide);
    s->map = std::move(m);
    s->seen_w = 30;
    activate_scene(std::move(owned));
    wnd_tree().layout_desktop();
    s->set_map_size();
    ASSERT_GE(s->mm_cell, 1);
    btl_vp_center(*s->vp, {12, 10});
    const pt_t hovered{12, 10};
    mouse_to(s->vp->col_to_x(hovered.x) + 20, s->vp->row_to_y(hovered.y) + 20);
    s->refresh_hover();
    ASSERT_EQ(s->hover, hovered);

    frame(*s);
    // an obstacle on the mini-map shows its mark only where the cell is seen
    const rect_t seen = s->minimap_cell_rect({2, 2}), unseen = s->minimap_cell_rect({35, 2});
    EXPECT_NE(pixel(seen.x + seen.w / 2, seen.y + seen.h / 2), pixel(unseen.x + unseen.w / 2, unseen.y + unseen.h / 2));
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("battle_map_scene.png");
}

}  // namespace map_scene_show_test
