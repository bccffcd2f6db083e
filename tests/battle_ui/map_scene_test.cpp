// The battle map scene: key scrolling in sub-steps with the main loop between them and no
// re-entry, gliding to a cell, the mini-map fit and its input, the grid key, tooltips, and the
// unit header's background picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "base/ini.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/map_scene.h"
#include "gui/tooltip.h"
#include "gui/wnd_kit.h"
#include "maps/map_opts.h"
#include "maps/tmap.h"
#include "support/hook_census_gen.h"
#include "units/record/u_unit.h"

namespace map_scene_test {

// Settings the scene reads, put back afterwards.
struct settings_guard_t {
    int32_t ts = btl_ts, spd = spd_ani_lv, grid = show_grid, tip_rb = btl_tip_rb, pnl = show_bf_pnl_r;
    int32_t face_f = u_pnl_bg_face_f, sprt_f = u_pnl_bg_sprt_f, face_b = u_pnl_bg_face_b, sprt = u_pnl_bg_sprt;
    int32_t alpha = u_pnl_bg_alpha;
    bool ani = ani_vp, edge = edge_vp_scroll;
    ~settings_guard_t()
    {
        btl_ts = ts;
        spd_ani_lv = spd;
        show_grid = grid;
        btl_tip_rb = tip_rb;
        show_bf_pnl_r = pnl;
        u_pnl_bg_face_f = face_f;
        u_pnl_bg_sprt_f = sprt_f;
        u_pnl_bg_face_b = face_b;
        u_pnl_bg_sprt = sprt;
        u_pnl_bg_alpha = alpha;
        ani_vp = ani;
        edge_vp_scroll = edge;
    }
};

class MapScene : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        main_ui_reset();
        btl_ts = 96;
        show_bf_pnl_r = 1;
        edge_vp_scroll = false;
        auto owned = std::make_unique<map_scene_t>();
        s = owned.get();
        s->map = std::make_unique<loc_map_t>();
        s->map->resize({40, 40}, 0);
        activate_scene(std::move(owned));
        s->set_map_size();
        map_scene_hooks().run_loop_for = [this](int32_t ms) {
            runs.push_back(s->vp->scroll());
            ms_total += ms;
            s->refresh_hover();  // the nested loop's frames ask for hover (and key scrolling) again
        };
    }
    void TearDown() override
    {
        // The scenes leave while their windows still exist.
        delete_scenes();
        WndKit::TearDown();
        main_ui_reset();
    }

    settings_guard_t settings;       // the settings the scene reads
    hook_state_guard_t hooks;        // every hook
    map_scene_t* s = nullptr;        // the scene (owned by the registry)
    std::vector<pt_t> runs;          // scroll at each run of the main loop
    int32_t ms_total = 0;            // milliseconds of main loop asked for
};

TEST_F(MapScene, EnterLaysTheViewOverTheMapArea)
{
    EXPECT_TRUE(main_ui_built());
    EXPECT_EQ(main_ui_map_area(), (rect_t{0, 0, 1350 - 320, 848 - 64}));
    EXPECT_EQ(s->vp->screen_rect(), (rect_t{0, 0, 1030, 784}));
    EXPECT_EQ(s->vp->first_cell(), (rect_t{0, 0, 11, 9}));
    ASSERT_NE(main_ui_footer(), nullptr);
    EXPECT_EQ(main_ui_footer()->h, 64);
    // the panel toggle gives the map the whole width
    main_ui_toggle_panel();
    EXPECT_EQ(show_bf_pnl_r, 0);
    EXPECT_EQ(main_ui_map_area(), (rect_t{0, 0, 1350, 784}));
    main_ui_toggle_panel();
    EXPECT_EQ(main_ui_map_area().w, 1030);
}

// The unit panel's section mask comes from the settings under the layout list's name, 66 without.
TEST_F(MapScene, UnitPanelMaskFromTheSettings)
{
    EXPECT_EQ(main_ui().u_pnl_bits, 66);
    // the windows are built again (the old ones go with the registry at the end)
    main_ui_reset();
    get_config().set_int(u"_u_xs_pnl_cfg", 2046, u"Main");
    auto owned = std::make_unique<map_scene_t>();
    owned->map = std::make_unique<loc_map_t>();
    owned->map->resize({4, 4}, 0);
    activate_scene(std::move(owned));
    EXPECT_EQ(main_ui().u_pnl_bits, 2046);
    config_close();
}

TEST_F(MapScene, KeyScrollMovesOneCellInSubSteps)
{
    struct row_t {
        int32_t spd;
        std::vector<int32_t> xs;  // scroll x at each 5 ms of the main loop
    };
    const row_t rows[] = {
        {4, {24, 48, 72, 96}}, {1, {24, 48, 72, 96}}, {5, {48, 96}}, {6, {48, 96}}, {7, {96}},
    };
    mouse_to(500, 300);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.spd);
        spd_ani_lv = r.spd;
        s->vp->scroll_x_to(0);
        runs.clear();
        ms_total = 0;
        input.set_key(SDLK_RIGHT, true);
        s->refresh_hover();
        input.set_key(SDLK_RIGHT, false);
        std::vector<int32_t> xs;
        for (pt_t p : runs)
            xs.push_back(p.x);
        EXPECT_EQ(xs, r.xs);  // the nested frames started no second scroll
        EXPECT_EQ(ms_total, 5 * int32_t(r.xs.size()));
        EXPECT_FALSE(map_scene_scrolling());
    }
}

TEST_F(MapScene, GlideStepsTowardTheCell)
{
    spd_ani_lv = 7;
    ani_vp = true;
    // centre cell (first + visible / 2) = (5 + 5, 6 + 4)
    s->vp->scroll_x_to(5 * 96);
    s->vp->scroll_y_to(6 * 96);
    s->glide_to_cell({13, 11});
    // each step: one sub-step, then 5 ms more
    const std::vector<pt_t> want = {{576, 672}, {576, 672}, {672, 672}, {672, 672}, {768, 672}, {768, 672}};
    EXPECT_EQ(runs, want);
    // without "ani_vp" the view is centred at once: (13 - 515 / 96) x 96, (11 - 392 / 96) x 96
    ani_vp = false;
    runs.clear();
    s->vp->scroll_x_to(0);
    s->vp->scroll_y_to(0);
    s->glide_to_cell({13, 11});
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(s->vp->scroll(), (pt_t{768, 672}));
}

TEST_F(MapScene, GlideAndKeyScrollKeepTheirTimeOnSlowFrames)
{
    // Speed 4 at 96-pixel tiles: a cell is four sub-steps of 24 pixels, each 5 ms, and the glide
    // pauses 5 ms after each cell: 25 ms a cell. Slow frames take the view on by the sub-steps
    // their time covers, so the glide lasts its time, not its count of frames, and ends on the cell.
    spd_ani_lv = 4;
    ani_vp = true;
    mouse_to(500, 300);
    int32_t frame_ms = 0;
    uint32_t t0 = 0;
    map_scene_hooks().run_loop_for = [&](int32_t) {
        runs.push_back(s->vp->scroll());
        clock.advance_ms(uint32_t(frame_ms));
    };
    struct row_t {
        int32_t frame_ms, glide_frames, key_frames;
    };
    for (const row_t r : {row_t{5, 15, 4}, {16, 5, 2}, {33, 3, 1}, {100, 1, 1}}) {
        SCOPED_TRACE(r.frame_ms);
        frame_ms = r.frame_ms;
        s->vp->scroll_x_to(5 * 96);
        s->vp->scroll_y_to(6 * 96);
        runs.clear();
        t0 = tick_count();
        s->glide_to_cell({13, 11});  // three cells right, one down: 75 ms
        EXPECT_EQ(int32_t(runs.size()), r.glide_frames);
        EXPECT_GE(tick_count() - t0, 75u);
        EXPECT_LT(tick_count() - t0, 75u + uint32_t(r.frame_ms));
        EXPECT_EQ(s->vp->scroll(), (pt_t{768, 672}));
        // A key scroll: one cell in 20 ms.
        runs.clear();
        input.set_key(SDLK_RIGHT, true);
        s->refresh_hover();
        input.set_key(SDLK_RIGHT, false);
        EXPECT_EQ(int32_t(runs.size()), r.key_frames);
        EXPECT_EQ(s->vp->scroll(), (pt_t{864, 672}));
    }
}

TEST_F(MapScene, MiniMapFitAndInput)
{
    wnd_t* mm = main_ui_minimap();
    ASSERT_NE(mm, nullptr);
    mm->w = 200;
    mm->h = 150;
    const rect_t c = mm->client_rect();
    s->map->resize({20, 10}, 0);
    s->set_map_size();
    EXPECT_EQ(s->mm_cell, 10);
    EXPECT_EQ(s->mm_rect, (rect_t{c.x + 0, c.y + 25, 200, 100}));
    EXPECT_EQ(s->minimap_cell_rect({3, 2}), (rect_t{c.x + 30, c.y + 45, 10, 10}));

    // with the capture, a press on the mini-map centres the view on its cell
    ui_capture = mm;
    input.pos = {c.x + 155, c.y + 25 + 75};
    update_mouse_pos();
    EXPECT_TRUE(s->on_cmd({UI_LBTN_DOWN, input.pos.x, input.pos.y}, mm));
    // cell (15, 7): (15 - 515 / 96) x 96, (7 - 392 / 96) x 96
    EXPECT_EQ(s->vp->scroll(), (pt_t{960, 288}));

    // a map wider than the window: cells below one pixel, no centring and no fault
    s->map->resize({400, 10}, 0);
    s->set_map_size();
    EXPECT_EQ(s->mm_cell, 0);
    s->vp->scroll_x_to(0);
    EXPECT_TRUE(s->on_cmd({UI_MOUSE_MOVE, input.pos.x, input.pos.y}, mm));
    EXPECT_EQ(s->vp->scroll().x, 0);
    // without the capture the mini-map takes no motion
    ui_capture = nullptr;
    EXPECT_FALSE(s->on_cmd({UI_MOUSE_MOVE, input.pos.x, input.pos.y}, mm));

    // a 0 x 0 map leaves the fit alone
    s->map->resize({0, 0}, 0);
    s->set_map_size();
    EXPECT_EQ(s->mm_cell, 0);
}

TEST_F(MapScene, GridKeyOnlyAtTheDesktopRoot)
{
    show_grid = 0;
    EXPECT_TRUE(s->on_cmd({UI_KEY_DOWN, key_grid}, &ui_desktop_wnd()));
    EXPECT_EQ(show_grid, 1);
    kit_wnd_t* dlg = make("dlg", nullptr, {100, 100, 200, 100});
    EXPECT_FALSE(s->on_cmd({UI_KEY_DOWN, key_grid}, dlg));
    EXPECT_EQ(show_grid, 1);
    EXPECT_TRUE(s->on_cmd({UI_KEY_DOWN, key_grid}, &ui_desktop_wnd()));
    EXPECT_EQ(show_grid, 0);
}

// A scene whose cells answer tooltips.
class tip_scene_t : public map_scene_t {
public:
    bool cell_tip(Str& out) override
    {
        out = u"cell";
        return true;
    }
};

TEST_F(MapScene, HoverAndTooltips)
{
    auto owned = std::make_unique<tip_scene_t>();
    tip_scene_t* t = owned.get();
    t->map = std::make_unique<loc_map_t>();
    t->map->resize({40, 30}, 0);
    activate_scene(std::move(owned));
    t->set_map_size();
    mouse_to(3 * 96 + 5, 2 * 96 + 5);
    t->refresh_hover();
    EXPECT_EQ(t->hover, (pt_t{3, 2}));
    EXPECT_FALSE(t->tip.empty());
    for (int32_t rb : {0, 1}) {
        btl_tip_rb = rb;
        tip_reset(tip_record());
        EXPECT_TRUE(t->on_cmd({UI_TIP_REQ}, &ui_desktop_wnd()));
        EXPECT_EQ(tip_item_id, 40 * 2 + 3);
        EXPECT_EQ(tip_record().rect, (rb ? rect_t{0, 0, 1030, 784 - 48} : rect_t{288, 192, 96, 96}));
        EXPECT_EQ(tip_record().mode, rb ? 11 : 0);
    }
    // a window over the map: no cell
    make("popup", nullptr, {50, 50, 400, 300});
    mouse_to(3 * 96 + 5, 2 * 96 + 5);
    t->refresh_hover();
    EXPECT_EQ(t->hover, pt_none);
    EXPECT_TRUE(t->tip.empty());
}

TEST_F(MapScene, UnitHeaderBackgroundAlpha)
{
    unit_t u;
    u.name = u"Brannoc";
    u.btl.bflags |= 1u;  // met
    u_pnl_bg_face_f = 0;
    u_pnl_bg_sprt_f = 0;
    u_pnl_bg_face_b = 0;
    u_pnl_bg_sprt = 1;
    kit_wnd_t* w = make("hdr", nullptr, {0, 0, 200, 60});
    struct row_t {
        int32_t setting, alpha;
    };
    for (const row_t r : {row_t{0, 0}, row_t{150, 0}, row_t{50, 127}, row_t{100, 255}, row_t{-3, 0}}) {
        u_pnl_bg_alpha = r.setting;
        u_hdr_wnd_set(w, u, 66);
        EXPECT_EQ(w->img_flags, 1032) << r.setting;
        EXPECT_EQ(w->img_color, (uint32_t(r.alpha) << 24) | 0xFFFFFFu) << r.setting;
    }
    EXPECT_NE(w->text().view().find(u"Brannoc"), std::u16string_view::npos);
    // a unit not met yet gets its name and no picture
    u.btl.bflags = 0;
    u_hdr_wnd_set(w, u, 66);
    EXPECT_EQ(w->img_flags, 768);
    EXPECT_EQ(w->img, nullptr);
}

}  // namespace map_scene_test
