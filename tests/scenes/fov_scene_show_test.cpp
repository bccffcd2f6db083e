// A fog scene over a generated local map, drawn headless: tiles, the coarse grid, the cell
// outlines, the fog (clear around the viewer, shaded where explored, black elsewhere), the hover
// mark and the tip panel of the hovered cell. The frame is saved as a PNG into OMBRATH_FRAME_DIR
// when that is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/rnd.h"
#include "map_scene_test_util.h"
#include "maps/loc_bundled.h"
#include "maps/loc_draw.h"
#include "maps/loc_gen.h"
#include "support/hook_census_gen.h"

namespace fov_scene_show_test {

// The fog scene drawn the way a concrete local-map scene draws it.
class shown_fov_scene_t : public test_fov_scene_t {
public:
    using test_fov_scene_t::test_fov_scene_t;
    void draw() override
    {
        for (int32_t y = view.first_row - 1; y <= view.first_row + view.vis_rows; ++y)
            for (int32_t x = view.first_col - 1; x <= view.first_col + view.vis_cols; ++x)
                loc_draw_tile(lmap, {x, y}, {view.col_to_x(x), view.row_to_y(y), view.tile, view.tile});
        draw_cells();
        draw_coarse_grid();
        draw_fog();
        draw_hover();
        draw_tip_panel();
    }
};

class FovSceneShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        dev = loc_bundled_load(prog.path());
    }
    void TearDown() override
    {
        map_hover() = {};
        loc_bundled_drop();
        crt_srand(1);
        rnd_last = 0;
        WndRenderKit::TearDown();
    }

    std::string dev;                // developer output of the loading
    map_settings_guard_t settings;  // the settings the scene reads
    hook_state_guard_t hooks;       // every hook
};

TEST_F(FovSceneShow, LocalMapWithFogAndCoarseGrid)
{
    EXPECT_EQ(dev, "");
    edge_vp_scroll = false;
    show_dgn_grid = 1;
    crt_srand(20261214);
    auto owned = std::make_unique<shown_fov_scene_t>([this] { return make("main", nullptr, {0, 0, 1350, 848}); });
    shown_fov_scene_t* s = owned.get();
    s->kind = 2;
    loc_map_make(s->lmap, 1, 56, 34, lgf_wide);
    ASSERT_GT(s->lmap.width(), 0);
    s->viewer = {14, 12};
    s->lmap.explore(s->viewer, 9);
    s->lmap.explore({26, 14}, 5);  // a place walked through earlier
    ASSERT_TRUE(s->view.setup(32, {s->lmap.width(), s->lmap.height()}, {0, 0, 1350, 848}));
    s->view.scroll_x_to(64);
    s->view.scroll_y_to(48);
    activate_scene(std::move(owned));
    // hover the cell beside the viewer
    const pt_t hovered{16, 12};
    mouse_to(s->view.col_to_x(hovered.x) + 10, s->view.row_to_y(hovered.y) + 10);
    s->refresh_hover();
    ASSERT_EQ(map_hover().cell, hovered);
    ASSERT_FALSE(s->tip.empty());

    clear_screen(0xFF000000);
    s->draw();
    // the middle of a far unexplored cell is black; the viewer's cell shows its tile
    const pt_t far{40, 25};
    ASSERT_FALSE(s->lmap.is_explored_pt(far));
    EXPECT_EQ(pixel(s->view.col_to_x(far.x) + 16, s->view.row_to_y(far.y) + 16), 0xFF000000u);
    EXPECT_NE(pixel(s->view.col_to_x(s->viewer.x) + 16, s->view.row_to_y(s->viewer.y) + 16), 0xFF000000u);
    // the tip panel sits at the screen rectangle's lower right corner
    EXPECT_NE(pixel(1340, 838), 0xFF000000u);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("fov_map_scene.png");

    // with "loc_god" on this local map nothing is fogged
    loc_god = 1;
    clear_screen(0xFF000000);
    s->draw();
    EXPECT_NE(pixel(s->view.col_to_x(far.x) + 16, s->view.row_to_y(far.y) + 16), 0xFF000000u);
}

}  // namespace fov_scene_show_test
