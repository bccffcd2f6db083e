// The map scene base: hover and its tip, the shared hover state, tooltips with their identity and
// anchors, zoom by keys and wheel, key scrolling, and the fog alphas of the fog scene.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "gui/menu.h"
#include "gui/tooltip.h"
#include "map_scene_test_util.h"
#include "support/hook_census_gen.h"

namespace map_scene2_test {

std::string narrow(const Str& s) { return utf8_from_wcs(s.view()); }

class MapScene2 : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        edge_vp_scroll = false;
        adv_tip_rb = 0;
        auto owned = std::make_unique<test_fov_scene_t>([this] { return main = make("main", nullptr, {0, 0, 1350, 848}); });
        s = owned.get();
        s->lmap.resize({100, 80}, 0);
        ASSERT_TRUE(s->view.setup(32, {100, 80}, {0, 0, 1350, 848}));
        activate_scene(std::move(owned));
        panel = make("panel", nullptr, {1000, 0, 350, 848});
    }
    void TearDown() override
    {
        map_hover() = {};
        WndKit::TearDown();
    }
    // Moves the mouse and runs the scene's per-frame hover.
    void hover_at(int x, int y)
    {
        mouse_to(x, y);
        s->refresh_hover();
    }

    map_settings_guard_t settings;  // the settings the scene reads
    hook_state_guard_t hooks;       // every hook
    test_fov_scene_t* s = nullptr;  // the scene (owned by the registry)
    kit_wnd_t* main = nullptr;      // its main window
    kit_wnd_t* panel = nullptr;     // a panel over the map's right part
};

TEST_F(MapScene2, EnterSetsZoomStepsDragTriggersAndTheLiveFlag)
{
    EXPECT_EQ(s->flags, 0x10006u);
    EXPECT_EQ(s->built, 1);
    EXPECT_EQ(s->zoom_steps, (std::vector<int32_t>{8, 12, 16, 20, 24, 28, 32}));
    EXPECT_EQ((std::vector<int32_t>{s->zoom_min, s->zoom_max, s->zoom_step}), (std::vector<int32_t>{8, 32, 4}));
    EXPECT_EQ(main->drag_flags & 0x6, 0x6u);
    EXPECT_EQ(s->view_radius(), 6);  // "_def_lit_rng" missing
}

TEST_F(MapScene2, HoverBuildsTheTipOnlyWhenTheCellChanges)
{
    ui_frame_cursor = 4;
    hover_at(100, 70);
    EXPECT_EQ(map_hover().cell, (pt_t{3, 2}));
    EXPECT_EQ(s->hover_px, (pt_t{100, 70}));
    EXPECT_NE(narrow(s->tip).find("[003,002]"), std::string::npos) << narrow(s->tip);
    EXPECT_EQ(s->changes, 1);
    // the same cell on the next frame: no new tip, and the remembered cursor comes back
    ui_frame_cursor = 9;
    hover_at(101, 71);
    EXPECT_EQ(s->changes, 1);
    EXPECT_EQ(ui_frame_cursor, 4);
    hover_at(140, 70);
    EXPECT_EQ(map_hover().cell, (pt_t{4, 2}));
    EXPECT_EQ(s->changes, 2);
    // over a panel: no cell, empty tip
    hover_at(1100, 70);
    EXPECT_EQ(map_hover().cell, pt_none);
    EXPECT_EQ(s->hover_px, pt_none);
    EXPECT_TRUE(s->tip.empty());
    EXPECT_EQ(s->changes, 3);
    // busy: no cell either
    hover_at(140, 70);
    ui_busy = 1;
    s->refresh_hover();
    ui_busy = 0;
    EXPECT_EQ(map_hover().cell, pt_none);
    // a resume forgets the hover, so the same cell builds its tip again
    hover_at(140, 70);
    const int before = s->changes;
    s->resume();
    EXPECT_EQ(map_hover().last, pt_none);
    hover_at(140, 70);
    EXPECT_EQ(s->changes, before + 1);
    // clear_hover forgets the last cell too
    s->clear_hover();
    hover_at(140, 70);
    EXPECT_EQ(s->changes, before + 2);
}

TEST_F(MapScene2, NothingBeforeTheSceneIsLive)
{
    s->built = 0;
    hover_at(100, 70);
    EXPECT_EQ(s->changes, 0);
    EXPECT_EQ(map_hover().cell, pt_none);
}

// A scene that answers tooltips with a fixed text.
class tip_scene_t : public test_fov_scene_t {
public:
    using test_fov_scene_t::test_fov_scene_t;
    bool cell_tip(Str& out) override
    {
        out = u"cell";
        return true;
    }
    void after_tip() override { ++afters; }
    int afters = 0;
};

TEST_F(MapScene2, TooltipIdentityAndAnchors)
{
    auto owned = std::make_unique<tip_scene_t>([this] { return make("tip_main", nullptr, {0, 0, 1350, 848}); });
    tip_scene_t* t = owned.get();
    t->lmap.resize({40, 30}, 0);
    ASSERT_TRUE(t->view.setup(32, {40, 30}, {10, 20, 800, 600}));
    activate_scene(std::move(owned));
    mouse_to(10 + 5 * 32 + 7, 20 + 3 * 32 + 9);
    t->refresh_hover();
    ASSERT_EQ(map_hover().cell, (pt_t{5, 3}));
    struct row_t {
        const char* name;
        int32_t tip_rb;
        uint32_t by_px;
        int32_t id;
        rect_t anchor;
        int32_t mode;
    };
    const row_t rows[] = {
        {"by cell", 0, 0, 5 + 3 * 40, {10 + 160, 20 + 96, 32, 32}, 0},
        {"by map pixel", 0, 0x20000, 167 + 105 * 40, {-2, -2, 32, 32}, 0},
        {"right button", 1, 0, 5 + 3 * 40, {10, 20, 800, 552}, 11},
        {"right button wins over the pixel", 1, 0x20000, 167 + 105 * 40, {10, 20, 800, 552}, 11},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        adv_tip_rb = r.tip_rb;
        t->flags = (0x10006u & ~0x20000u) | r.by_px;
        tip_reset(tip_record());
        tip_item_id = -7;
        EXPECT_TRUE(t->on_cmd({UI_TIP_REQ}, t->main_wnd));
        EXPECT_EQ(narrow(tip_record().own_text), "cell");
        EXPECT_EQ(tip_item_id, r.id);
        EXPECT_EQ(tip_record().rect, r.anchor);
        EXPECT_EQ(tip_record().mode, r.mode);
    }
    EXPECT_EQ(t->afters, 4);
    // another window's request is not the map's
    tip_reset(tip_record());
    EXPECT_FALSE(t->on_cmd({UI_TIP_REQ}, panel));
    EXPECT_TRUE(tip_record().own_text.empty());
}

TEST_F(MapScene2, ZoomKeysAndWheelStopAtTheBounds)
{
    mouse_to(500, 300);
    // without flag 0x40000 the keys are not the scene's
    EXPECT_FALSE(s->on_cmd({UI_KEY_DOWN, key_kp_minus}, main));
    EXPECT_EQ(s->view.tile, 32);
    s->flags |= ms_zoom;
    struct row_t {
        const char* name;
        int32_t from;
        ui_msg_t msg;
        bool handled;
        int32_t to;
    };
    const row_t rows[] = {
        {"keypad plus at the greatest", 32, {UI_KEY_DOWN, key_kp_plus}, false, 32},
        {"wheel up at the greatest", 32, {UI_WHEEL_UP, 500, 300}, false, 32},
        {"keypad minus", 32, {UI_KEY_DOWN, key_kp_minus}, true, 28},
        {"wheel down", 20, {UI_WHEEL_DOWN, 500, 300}, true, 16},
        {"wheel down at the least", 8, {UI_WHEEL_DOWN, 500, 300}, false, 8},
        {"keypad plus", 8, {UI_KEY_DOWN, key_kp_plus}, true, 12},
        {"between steps: clamped", 30, {UI_KEY_DOWN, key_kp_plus}, true, 32},
        {"another key", 16, {UI_KEY_DOWN, SDLK_g}, false, 16},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        s->view.tile = r.from;
        EXPECT_EQ(s->on_cmd(r.msg, main), r.handled);
        EXPECT_EQ(s->view.tile, r.to);
    }
    // a message from another window does not zoom
    s->view.tile = 16;
    EXPECT_FALSE(s->on_cmd({UI_KEY_DOWN, key_kp_plus}, panel));
    EXPECT_EQ(s->view.tile, 16);
}

TEST_F(MapScene2, OptionsMenuGetsTheZoomSteps)
{
    s->flags |= ms_zoom;
    kit_wnd_t* cfg = make("cfg", nullptr, {0, 0, 20, 20});
    s->cfg_btn = cfg;
    std::vector<int32_t> steps;
    int32_t cur = 0;
    adv_scene_hooks().options_dialog = [&](adv_scene_t&, const std::vector<int32_t>& z, int32_t t) {
        steps = z;
        cur = t;
    };
    EXPECT_TRUE(s->on_cmd({UI_COMMAND, 0}, cfg));
    EXPECT_EQ(steps.size(), 7u);
    EXPECT_EQ(cur, 32);
    // whatever the menu does, the button is still the scene's
    adv_scene_hooks().options_dialog = [](adv_scene_t&, const std::vector<int32_t>&, int32_t) {};
    EXPECT_TRUE(s->on_cmd({UI_COMMAND, 0}, cfg));
    adv_scene_hooks().options_dialog = nullptr;
}

// The game's own options menu: the zoom button's sizes are listed with the current one checked;
// closed without a choice, the zoom stays.
TEST_F(MapScene2, OptionsMenuListsTheSizesWithTheCurrentOneChecked)
{
    const hook_state_guard_t hooks;
    adv_scene_hooks().options_dialog = nullptr;
    s->flags |= ms_zoom;
    kit_wnd_t* cfg = make("cfg", nullptr, {0, 0, 20, 20});
    s->cfg_btn = cfg;
    std::string sizes;
    app_hooks().layout = [&sizes] {
        if (!ui_menu()->list_at(0) || !ui_menu()->list_at(0)->shown())
            return;
        for (const li_t* it : ui_menu()->items)
            if (u8(it->caption()) == std::to_string(it->value))
                sizes += std::to_string(it->value) + (it->checked() ? "+ " : " ");
        end_modal(modal_cancel);
    };
    EXPECT_TRUE(s->on_cmd({UI_COMMAND, 0}, cfg));
    EXPECT_NE(sizes.find("32+ "), std::string::npos) << sizes;
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), '+'), 1) << sizes;
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), ' '), 7) << "seven sizes: " << sizes;
    EXPECT_EQ(s->view.tile, 32);
}

TEST_F(MapScene2, KeysScrollByOneTile)
{
    s->view.scroll_x_to(64);
    input.set_key(SDLK_RIGHT, true);
    hover_at(100, 70);
    input.set_key(SDLK_RIGHT, false);
    EXPECT_EQ(s->view.scroll_x, 96);
    // nothing while a modal window or a drag holds the input
    ui_busy = 1;
    input.set_key(SDLK_LEFT, true);
    s->refresh_hover();
    ui_busy = 0;
    input.set_key(SDLK_LEFT, false);
    EXPECT_EQ(s->view.scroll_x, 96);
    // the mouse at the right edge scrolls only with "edge_vp_scroll"
    hover_at(1349, 70);
    EXPECT_EQ(s->view.scroll_x, 96);
    edge_vp_scroll = true;
    hover_at(1349, 70);
    EXPECT_EQ(s->view.scroll_x, 128);
    edge_vp_scroll = false;
    // the world scene of a generated world scrolls by 32 pixels whatever the zoom
    const int adv2 = world_kind;
    s->view.tile = 16;
    for (int32_t world : {0, 1}) {
        world_kind = world_kind_t(world);
        s->kind = 1;
        s->view.scroll_x_to(200);
        input.set_key(SDLK_LEFT, true);
        hover_at(100, 70);
        input.set_key(SDLK_LEFT, false);
        EXPECT_EQ(s->view.scroll_x, world ? 168 : 184);
    }
    world_kind = world_kind_t(adv2);
}

TEST_F(MapScene2, MapAreaLeavesTheBars)
{
    EXPECT_EQ(adv_map_area(*s), (rect_t{0, 0, 1350, 848}));
    EXPECT_EQ(adv_map_area_nohead(*s), (rect_t{0, 0, 1350, 848}));
    s->foot_bar = make("foot", nullptr, {0, 784, 1350, 64});
    // a bottom bar alone: only the map area without the header loses it
    EXPECT_EQ(adv_map_area(*s), (rect_t{0, 0, 1350, 848}));
    EXPECT_EQ(adv_map_area_nohead(*s), (rect_t{0, 0, 1350, 784}));
    s->head_bar = make("head", nullptr, {0, 0, 1350, 40});
    EXPECT_EQ(adv_map_area(*s), (rect_t{0, 40, 1350, 744}));
    EXPECT_EQ(adv_map_area_nohead(*s), (rect_t{0, 0, 1350, 784}));
}

TEST_F(MapScene2, FogAlphas)
{
    // viewer at (2, 2), radius 6; everything explored but a 3-cell strip over (20, 10)
    s->viewer = {2, 2};
    s->lmap.explored.fill(1);
    for (int32_t x = 19; x <= 21; ++x)
        s->lmap.explored.at(x, 9) = 0;
    s->lmap.explored.at(30, 20) = 0;
    struct row_t {
        const char* name;
        pt_t cell;
        int32_t alpha;
    };
    const row_t rows[] = {
        {"the viewer's cell", {2, 2}, 0},
        {"in view, 4 cells away: 16/36 x 0.5", {6, 2}, int(16.0 / 36 * 0.5 * 255)},
        {"at the sight radius", {8, 2}, 127},
        {"explored, no unexplored neighbour", {10, 10}, 127},
        {"explored with three unexplored neighbours", {20, 10}, 165},
        {"unexplored", {30, 20}, 255},
    };
    for (const auto& r : rows)
        EXPECT_EQ(s->fog_alpha(r.cell), r.alpha) << r.name;

    // the god-view settings: everywhere, on the world map (kind 1), on local maps (kind 2)
    struct god_row_t {
        int32_t god, wgod, lgod, kind;
        bool shown;
    };
    const god_row_t gods[] = {
        {0, 0, 0, 2, true}, {1, 0, 0, 2, false}, {1, 0, 0, 3, false}, {0, 1, 0, 1, false},
        {0, 1, 0, 2, true}, {0, 0, 1, 2, false}, {0, 0, 1, 1, true}, {0, 0, 1, 3, true},
    };
    for (const auto& g : gods) {
        god_view = g.god;
        wld_god = g.wgod;
        loc_god = g.lgod;
        s->kind = g.kind;
        EXPECT_EQ(s->fog_shown(), g.shown) << g.god << g.wgod << g.lgod << " kind " << g.kind;
    }
}

}  // namespace map_scene2_test
