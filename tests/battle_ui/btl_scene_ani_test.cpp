// The battle scene's services to the animations and the battle feedback: a cell's rectangle only
// while it is in the view of the scene on screen, floating texts placed over it, the view
// following a unit that comes into sight, and pauses that run only on screen and with the
// scene's pause setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ani.h"
#include "app/scene.h"
#include "base/utf.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"
#include "battle_ui/main_ui.h"
#include "gui/log.h"
#include "gui/wnd_kit.h"
#include "maps/map_opts.h"
#include "support/hook_census_gen.h"

namespace btl_scene_ani_test {

class BtlSceneAni : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        main_ui_reset();
        btl_ts = 64;
        edge_vp_scroll = false;
        ani_vp = false;
        auto_vp = true;
        vp_out_only = 1;
        btl_wait_ms = 0;
        bf_ani_text = true;
        log_enable(true);
        add_scene();
        bool made = false;
        s = btl_scene_get(&made);
        s->map = std::make_unique<text_map_t>(std::vector<std::string>(60, std::string(60, '.')));
        scene_push(s, made);
        s->set_map_size();
        btl_ani().add_text = [this](const Str& t, pt_t pt, uint32_t, int32_t) {
            texts.push_back({utf8_from_wcs(t.view()), pt});
        };
        btl_scene_hooks().wait = [this](int32_t ms) { waits.push_back(ms); };
    }
    void TearDown() override
    {
        delete_scenes();
        btl_scene_drop();
        WndKit::TearDown();
        main_ui_reset();
        btl_ts = ts_;
        edge_vp_scroll = edge_;
        ani_vp = ani_;
        auto_vp = auto_;
        vp_out_only = out_;
        btl_wait_ms = wait_;
        bf_ani_text = text_;
        log_enable(log_);
    }
    // The scene leaves the screen: another scene comes on top.
    void cover() { add_scene(); }

    hook_state_guard_t hooks;  // the animation record's services and the scene hooks put back
    btl_scope_t scope{std::vector<std::string>(60, std::string(60, '.'))};
    _btl_scene_t* s = nullptr;
    struct text_t {
        std::string text;
        pt_t pt;
    };
    std::vector<text_t> texts;
    std::vector<int32_t> waits;

private:
    int32_t ts_ = btl_ts, out_ = vp_out_only, wait_ = btl_wait_ms;
    bool edge_ = edge_vp_scroll, ani_ = ani_vp, auto_ = auto_vp, text_ = bf_ani_text, log_ = btl_log_is_on();
};

TEST_F(BtlSceneAni, CellsHaveRectanglesOnlyInTheViewOfTheSceneOnScreen)
{
    btl_vp_center(*s->vp, {10, 10});
    rect_t r;
    ASSERT_TRUE(btl_scene_cell_rect({10, 10}, r));
    EXPECT_EQ(r, btl_cell_rect(*btl_vp(), {10, 10}, 1));
    EXPECT_EQ(r.w, 64);
    EXPECT_FALSE(btl_scene_cell_rect({59, 59}, r)) << "far outside the view";
    // A floating text stands at the top centre of its unit's cell.
    auto u = make_unit({0, {10, 10}});
    btl_float_txt(Str(u"Ouch"), *u, 0xFFFF0000u, 22);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].pt, (pt_t{r.x + 32, r.y}));
    // Off the screen nothing is in view and nothing floats.
    cover();
    EXPECT_FALSE(btl_scene_cell_rect({10, 10}, r));
    btl_float_txt(Str(u"Ouch"), *u, 0xFFFF0000u, 22);
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(BtlSceneAni, AUnitComingIntoSightIsFollowedAndTheScenePauses)
{
    btl_vp_center(*s->vp, {5, 5});
    auto u = make_unit({1, {50, 50}});
    rect_t r;
    ASSERT_FALSE(btl_scene_cell_rect(u->pos, r));
    // The pause setting 0 runs no frames.
    btl_ani().unseen = u.get();
    btl_into_view(*u);
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(btl_scene_cell_rect(u->pos, r)) << "the view follows the unit";
    ASSERT_EQ(texts.size(), 1u);
    // With pauses on, the half second of the feedback is waited on screen only.
    btl_wait_ms = 1;
    btl_scene_wait_ms(500);
    EXPECT_EQ(waits, std::vector<int32_t>{500});
    cover();
    btl_scene_wait_ms(500);
    btl_scene_view_cell({5, 5});
    EXPECT_EQ(waits, std::vector<int32_t>{500});
}

TEST_F(BtlSceneAni, TheBlockingWaitLastsUntilTheArrowLands)
{
    btl_vp_center(*s->vp, {10, 10});
    auto a = make_unit({0, {9, 10}});
    auto b = make_unit({1, {12, 10}});
    btl_missile(*a, b->pos, Str(u"missiles/_wpn_arrow"));
    ASSERT_NE(ani_mgr().last_added(), nullptr) << "the arrow flies";
    btl_scene_wait_blocking();
    EXPECT_EQ(ani_mgr().count(), 0u) << "the battle went on only once the arrow landed";
    ani_mgr().clear();
}

}  // namespace btl_scene_ani_test
