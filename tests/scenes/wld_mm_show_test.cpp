// The world mini-map over the world scene: its window and toolbar by scene kind, the toolbar's
// states and size limits, hovering over sites (the last of overlapping icons wins, unexplored
// sites have none), clicks that move the world view; frames at 1280 x 800 and 1920 x 1080 are
// saved into OMBRATH_FRAME_DIR when that is set.
#include "wld_scene_test_util.h"

#include <cstdlib>

#include "app/hooks.h"
#include "app/overlays.h"
#include "app/run_loop.h"
#include "gui/menu.h"
#include "scenes/scn_opts_dlg.h"
#include "gui/lv.h"
#include "scenes/wld_draw.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"

namespace wld_mm_show_test {

class WldMmShow : public WldSceneKit {
protected:
    void SetUp() override
    {
        WldSceneKit::SetUp();
        mm_reset();
        wmm_cfg = 0x3C07FFE;
        wmm_max_icos = 0x7FFE;
        wmm_isz = 16;
        wmm_isz_1 = 12;
        wmm_isz_max = 24;
        wld_mm_x_1 = 240;
        wld_mm_x_t = 200;
    }
    void TearDown() override
    {
        mm_reset();
        WldSceneKit::TearDown();
    }
    void save(const char* name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name);
    }
    // One frame with the mini-map laid out first, as the layout hook does.
    void mm_frame(wld_scene_t& s)
    {
        minimap_update();
        frame(s);
    }
    // Runs a popup: the items of its first list as text ("v" value, "+" checked, "x" disabled), a
    // frame saved under the name while it is open, then closed without a choice.
    std::string popup(const std::function<void()>& open, wld_scene_t& s, const std::string& frame_name)
    {
        std::string items;
        int frames = 0;
        app_hooks().layout = [&] {
            if (modal_top() == nullptr || ++frames < 3)
                return;
            if (items.empty()) {
                for (li_t* it : ui_menu()->items) {
                    if (it->flags & lif_sep)
                        continue;
                    items += (items.empty() ? "" : " ") + std::to_string(it->value);
                    items += std::string(it->checked() ? "+" : "") + (it->disabled() ? "x" : "");
                }
                clear_screen(0xFF000000);
                s.draw();
                wnd_tree().draw_tree(&ui_desktop_wnd());
                if (!frame_name.empty())
                    save(frame_name.c_str());
            }
            end_modal(modal_cancel);
        };
        open();
        app_hooks().layout = nullptr;
        ui_menu()->delete_items();
        return items;
    }
    static li_t* bar_item(int32_t value)
    {
        lv_t* b = mm_state().bar;
        const int32_t i = b ? b->find_value(value) : -1;
        return i >= 0 ? b->item_at(i) : nullptr;
    }
    // Toolbar states as text: per item in order "value", "x" disabled, "*" pressed.
    static std::string bar_states()
    {
        std::string out;
        for (li_t* it : mm_state().bar->items) {
            out += (out.empty() ? "" : " ") + std::to_string(it->value);
            if (it->disabled())
                out += "x";
            if (it->marked())
                out += "*";
        }
        return out;
    }

private:
    int32_t cfg_ = wmm_cfg, max_ = wmm_max_icos, isz_ = wmm_isz, isz1_ = wmm_isz_1, iszm_ = wmm_isz_max,
            x1_ = wld_mm_x_1, xt_ = wld_mm_x_t;

public:
    ~WldMmShow() override
    {
        wmm_cfg = cfg_;
        wmm_max_icos = max_;
        wmm_isz = isz_;
        wmm_isz_1 = isz1_;
        wmm_isz_max = iszm_;
        wld_mm_x_1 = x1_;
        wld_mm_x_t = xt_;
    }
};

TEST_F(WldMmShow, WindowAndToolbarInTheWorldScene)
{
    gen_world({40, 24}, {12, 8});
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    const mm_state_t& mm = mm_state();
    ASSERT_NE(mm.wnd, nullptr);
    ASSERT_NE(mm.bar, nullptr);
    const sz_t scr = ui_screen_size();
    EXPECT_TRUE(mm.wnd->shown());
    EXPECT_TRUE(mm.bar->shown());
    // 40 x 24 cells at 200 %, at the right edge under the 48-pixel header.
    EXPECT_EQ(mm.wnd->w, 80);
    EXPECT_EQ(mm.wnd->h, 48);
    EXPECT_EQ(mm.wnd->x + mm.wnd->w, scr.w);
    EXPECT_EQ(mm.wnd->y, 48);
    EXPECT_EQ(mm.height, 48);
    EXPECT_DOUBLE_EQ(mm.scale, 2.0);
    EXPECT_EQ(mm.bar->x + mm.bar->w, scr.w);
    EXPECT_EQ(mm.bar->y + mm.bar->h, 48);
    EXPECT_EQ(bar_states(), "40 41 20 42 43 21*");

    // Hidden by N: the window goes, the toolbar stays; enlarging and the icon buttons are off.
    s->on_msg({UI_KEY_UP, 'n'});
    mm_frame(*s);
    EXPECT_FALSE(mm.wnd->shown());
    EXPECT_TRUE(mm.bar->shown());
    EXPECT_EQ(mm.height, 0);
    EXPECT_EQ(bar_states(), "40x 41x 20 42x 43x 21");

    // Maximised (M): shown whatever bit 22 says; show/hide, enlarge and reduce are off.
    s->on_msg({UI_KEY_UP, 'm'});
    mm_frame(*s);
    EXPECT_TRUE(mm.wnd->shown());
    EXPECT_EQ(bar_states(), "40 41 20* 42x 43x 21x");
    // 40 x 24 on 1350 x 848: the height 848 - 112 bounds it.
    EXPECT_EQ(mm.wnd->h, 736);
    EXPECT_EQ(mm.wnd->w, 40 * 736 / 24);
    EXPECT_EQ(mm.height, 736);
}

TEST_F(WldMmShow, VisibilityByScene)
{
    gen_world({40, 24}, {12, 8});
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    struct row_t {
        int32_t kind;
        bool site, bar, wnd;
    };
    // The default word shows the mini-map in the world, town, dungeon and local-map scenes.
    const row_t rows[] = {
        {1, false, true, true}, {4, false, true, true},  {3, false, true, true}, {2, false, false, false},
        {2, true, true, true},  {7, false, false, false}, {9, false, false, false}, {5, false, true, false},
    };
    wsite_t* site = site_create({20, 10}, 25, 0, Str());
    for (const row_t& r : rows) {
        scene_kind = r.kind;
        site_set_current(r.site ? site : nullptr);
        minimap_update();
        EXPECT_EQ(mm_state().bar->shown(), r.bar) << "kind " << r.kind << (r.site ? " at a site" : "");
        EXPECT_EQ(mm_state().wnd->shown(), r.wnd) << "kind " << r.kind << (r.site ? " at a site" : "");
    }
    // The local map with a site follows bit 25; the maximised bit shows it anyway.
    scene_kind = 2;
    site_set_current(site);
    wmm_cfg &= ~(1 << 25);
    ++mm_state().vis_dirty;
    minimap_update();
    EXPECT_FALSE(mm_state().wnd->shown());
    minimap_toggle_max();
    minimap_update();
    EXPECT_TRUE(mm_state().wnd->shown());
    site_set_current(nullptr);
    scene_kind = 1;
}

TEST_F(WldMmShow, EnlargeAndReduceStopAtTheirLimits)
{
    gen_world({40, 24}, {12, 8});
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    // Reduce needs a window higher than 100: 24 rows at 200 % are 48.
    EXPECT_TRUE(minimap_on_bar_cmd(wmm_c_dec));
    EXPECT_EQ(wld_mm_x_t, 200);
    // Enlarge until the window is 848 - 112 high (24 rows x p / 100 >= 736 at 3070 %).
    int32_t steps = 0;
    for (; steps < 1000 && wld_mm_x_t < 100000; ++steps) {
        const int32_t before = wld_mm_x_t;
        minimap_on_bar_cmd(wmm_c_inc);
        minimap_update();
        if (wld_mm_x_t == before)
            break;
    }
    EXPECT_EQ(wld_mm_x_t, 3070);
    EXPECT_GE(mm_state().wnd->h, 736);
    EXPECT_LT(int64_t(24) * (wld_mm_x_t - 10) / 100, 736);
    // The size notice shows the size and the percentage.
    EXPECT_EQ(wld_u8(notice().text), "1228x736 (3070%)");
    // Reduce goes back down while the window is higher than 100 and the percentage above 10.
    wld_mm_x_t = 430;  // 103 high
    minimap_on_bar_cmd(wmm_c_dec);
    EXPECT_EQ(wld_mm_x_t, 420);
    minimap_on_bar_cmd(wmm_c_dec);  // 100 high: no further
    EXPECT_EQ(wld_mm_x_t, 420);

    // The icon size steps with a notice of the new size.
    wmm_isz = 32;
    minimap_on_bar_cmd(wmm_c_isz);
    EXPECT_EQ(wmm_isz, 8);
    EXPECT_EQ(wld_u8(notice().text), "8x8");
    // Outside the scenes that show the toolbar nothing happens.
    scene_kind = 7;
    EXPECT_FALSE(minimap_on_bar_cmd(wmm_c_isz));
    EXPECT_EQ(wmm_isz, 8);
    scene_kind = 1;
}

TEST_F(WldMmShow, HoverPicksTheLastOfOverlappingSites)
{
    gen_world({40, 24}, {12, 8});
    wld_mm_x_t = 1000;  // 10 pixels per cell
    wsite_t* a = site_create({20, 10}, st_cty, 0, Str(u"Dunmere"));
    wsite_t* b = site_create({21, 10}, st_vlg, 0, Str(u"Fenby"));
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    const mm_state_t& mm = mm_state();
    ASSERT_DOUBLE_EQ(mm.scale, 10.0);
    // Both 16-pixel icons hold the point between the two cells.
    const pt_t at{mm.area.x + 205, mm.area.y + 100};
    point(at);
    mm_frame(*s);
    EXPECT_EQ(mm.hot_kind, 1);
    EXPECT_EQ(mm.hot_site, b);
    EXPECT_NE(wld_u8(mm.tip_text).find("Fenby"), std::string::npos) << wld_u8(mm.tip_text);
    // Villages hidden: the city under it gives the tooltip.
    minimap_icons_choice(wmm_i_vlg);
    mm_frame(*s);
    EXPECT_EQ(mm.hot_site, a);
    minimap_icons_choice(wmm_i_vlg);
    // An unexplored anchor cell has no icon, so nothing to hover.
    wld_map().resize({40, 24}, 1);
    wld_map_setup();
    wld_textures_reset();
    god_view = 0;
    wld_god = 0;
    mm_frame(*s);
    EXPECT_EQ(mm.hot_kind, 0);
    EXPECT_EQ(mm.hot_site, nullptr);
    EXPECT_TRUE(mm.tip_text.empty());
    god_view = 1;
    mm_frame(*s);
    EXPECT_EQ(mm.hot_site, b) << "god view shows every site of a shown kind";
}

// The maximised names layer: a named site's service icons start at its name's left edge on the
// line above it; a marked site without a name has its row on its icon's top line.
TEST_F(WldMmShow, NamesLayerServiceRowsStartAtTheLeftEdge)
{
    gen_world({40, 24}, {12, 8});
    wsite_t* named = site_create({20, 12}, st_cty, 0, Str(u"Dunmere Crossing by the Water"));
    wsite_t* bare = site_create({8, 18}, st_vlg, 0, Str());
    wld_scene_t* s = enter_scene();
    minimap_toggle_max();
    point({2, 2});
    mm_frame(*s);
    ASSERT_TRUE(minimap_is_max());
    // The pixels above a site's icon that its service row changes.
    auto changed = [&](wsite_t& site, int32_t flag) {
        const rect_t ir = minimap_icon_rect({site.x, site.y});
        const rect_t area{ir.x - 300, ir.y - 64, 600, 64 + ir.h + 24};
        std::vector<uint32_t> before;
        mm_frame(*s);
        for (int32_t y = area.y; y < area.y + area.h; ++y)
            for (int32_t x = area.x; x < area.x + area.w; ++x)
                before.push_back(pixel(x, y));
        site.flags |= flag;
        mm_frame(*s);
        rect_t box{INT32_MAX, INT32_MAX, 0, 0};
        size_t i = 0;
        int32_t x1 = INT32_MIN, y1 = INT32_MIN;
        for (int32_t y = area.y; y < area.y + area.h; ++y)
            for (int32_t x = area.x; x < area.x + area.w; ++x)
                if (pixel(x, y) != before[i++]) {
                    box.x = std::min(box.x, x), box.y = std::min(box.y, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        site.flags &= ~flag;
        box.w = x1 - box.x + 1, box.h = y1 - box.y + 1;
        return std::pair{ir, box};
    };
    const auto [nir, nrow] = changed(*named, sf_bank);
    EXPECT_LT(nrow.x, nir.x + nir.w / 2 - 40) << "from the long name's left edge, not centred";
    EXPECT_LE(nrow.y + nrow.h, nir.y - 8) << "on the line above the name";
    const auto [bir, brow] = changed(*bare, sf_marked);
    EXPECT_NEAR(brow.x, bir.x, 3) << "from the icon's left edge";
    EXPECT_NEAR(brow.y, bir.y, 3) << "on the icon's top line";
    EXPECT_LE(brow.y + brow.h, bir.y + 16) << "not under the icon";
    save("wld_mm_names_rows_1280x800.png");
}

TEST_F(WldMmShow, PressAndDragCentreTheWorldView)
{
    gen_world({40, 24}, {12, 8});
    wld_mm_x_t = 1000;
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    const mm_state_t& mm = mm_state();
    map_vp_t& vp = wld_view();
    const pt_t at{mm.area.x + 305, mm.area.y + 155};  // cell (30, 15)
    mouse_to(at.x, at.y);
    set_mouse_logical_pos(at);
    press();
    EXPECT_EQ(vp.scroll_x, std::clamp(30 * 48 + 24 - vp.view_w / 2, 0, 40 * 48 - vp.view_w));
    EXPECT_EQ(vp.scroll_y, std::clamp(15 * 48 + 24 - vp.view_h / 2, 0, 24 * 48 - vp.view_h));
    // A drag with the button held follows the mouse.
    const pt_t to{mm.area.x + 105, mm.area.y + 55};  // cell (10, 5)
    mouse_to(to.x, to.y);
    set_mouse_logical_pos(to);
    dispatch_message({UI_MOUSE_MOVE, to.x, to.y});
    EXPECT_EQ(vp.scroll_x, std::clamp(10 * 48 + 24 - vp.view_w / 2, 0, 40 * 48 - vp.view_w));
    release();
}

TEST_F(WldMmShow, IconsMenuByWorldKindAndView)
{
    gen_world({40, 24}, {12, 8});
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    wmm_cfg = int32_t(0x3C07FFE & ~(1u << 6));
    const auto open = [] { minimap_on_bar_cmd(wmm_c_icos); };
    // No rows 85 and 86; names only while maximised; forts in the generated world.
    EXPECT_EQ(popup(open, *s, ""), "-1 -2 1+ 2+ 3+ 4+ 5+ 6 7+ 10+ 11+ 12+ 13+ 14+x");
    EXPECT_EQ(wmm_cfg, int32_t(0x3C07FFE & ~(1u << 6))) << "closing changes nothing";
    world_kind = wk_fixed;
    EXPECT_EQ(popup(open, *s, ""), "-1 -2 1+ 2+ 3+ 5+ 6 7+ 10+ 11+ 12+ 13+ 14+x");
    minimap_toggle_max();
    wmm_max_icos = 0x2;
    EXPECT_EQ(popup(open, *s, ""), "-1 -2 1+ 2 3 5 6 7 10 11 12 13 14");
}

TEST_F(WldMmShow, EditedSettingsDrawWithoutFault)
{
    gen_world({40, 24}, {12, 8});
    site_create({20, 10}, st_cty, 0, Str(u"Dunmere"));
    ASSERT_TRUE(wld_travel_to({30, 20}, false));
    wld_scene_t* s = enter_scene();
    struct row_t {
        const char* name;
        int32_t cfg, pct, isz;
        int32_t w, h;
    };
    const sz_t scr = ui_screen_size();
    const row_t rows[] = {
        {"every bit", -1, 200, 16, 40 * (scr.h - 112) / 24, scr.h - 112},  // maximised among them
        {"no size", 0x3C07FFE, 0, 16, 0, 0},
        {"the largest percentage: shown maximised", 0x3C07FFE, INT32_MAX, 16, 40 * (scr.h - 112) / 24,
         scr.h - 112},
        {"no icon size", 0x3C07FFE, 200, 0, 80, 48},
        {"a huge icon size", 0x3C07FFE, 200, 1000, 80, 48},
        {"a negative icon size", 0x3C07FFE, 200, -40, 80, 48},
    };
    for (const row_t& r : rows) {
        wmm_cfg = r.cfg;
        wld_mm_x_t = r.pct;
        wmm_isz = r.isz;
        wmm_isz_max = r.isz;
        ++mm_state().layout_dirty;
        ++mm_state().vis_dirty;
        point({scr.w - 10, 60});
        mm_frame(*s);
        s->on_msg({UI_KEY_UP, 'n'});
        mm_frame(*s);
        EXPECT_EQ(mm_state().wnd->w, r.w) << r.name;
        EXPECT_EQ(mm_state().wnd->h, r.h) << r.name;
        s->on_msg({UI_KEY_UP, 'n'});
    }
}

class WldMmFrames : public WldMmShow, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        kit_size = GetParam();
        WldMmShow::SetUp();
    }
};

TEST_P(WldMmFrames, FixedWorldNormalAndMaximised)
{
    fixed_world({116, 28});
    const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    const mm_state_t& mm = mm_state();
    ASSERT_TRUE(mm.wnd->shown());
    EXPECT_EQ(mm.wnd->w, 128 * 240 / 100);
    // Point at an explored site for its hot frame and tooltip.
    const wsite_t* hot = nullptr;
    for (const wsite_t* site : sites_all())
        if (minimap_site_shown(*site, wmm_cfg) && wld_map().is_explored(site->x, site->y)) {
            hot = site;
            break;
        }
    if (hot != nullptr) {
        const rect_t r = minimap_icon_rect({hot->x, hot->y});
        point({r.x + r.w / 2, r.y + r.h / 2});
    }
    mm_frame(*s);
    if (hot != nullptr)
        EXPECT_EQ(mm.hot_site, hot);
    save(("wld_mm_fixed_" + tag + ".png").c_str());
    minimap_toggle_max();
    god_view = 1;
    mm_frame(*s);
    EXPECT_TRUE(minimap_is_max());
    save(("wld_mm_fixed_max_" + tag + ".png").c_str());
}

TEST_P(WldMmFrames, GeneratedWorldMaximisedWithNamesAndParties)
{
    gen_world({60, 40}, {12, 8});
    const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
    site_create({16, 6}, st_cty, 0, Str(u"Dunmere"));
    site_create({40, 30}, st_cpt, 0, Str(u"Highmarch"));
    site_create({30, 12}, 5, 0, Str(u"Old mine"));
    site_create({50, 20}, st_vlg, 0, Str(u"Fenby"))->flags |= sf_marked;
    wld_pty_t* p = wld_pty_new({20, 20}, wpt_mons, 0, 0, 0, 0);
    p->act = wpa_wander;
    ASSERT_TRUE(wld_travel_to({30, 25}, false));
    wld_refresh_explored_tex();
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    save(("wld_mm_gen_" + tag + ".png").c_str());
    minimap_toggle_max();
    mm_frame(*s);
    save(("wld_mm_gen_max_" + tag + ".png").c_str());
    EXPECT_TRUE(mm_state().wnd->shown());
}

TEST_P(WldMmFrames, IconsMenuAndSceneOptions)
{
    gen_world({60, 40}, {12, 8});
    const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
    site_create({16, 6}, st_cty, 0, Str(u"Dunmere"));
    wld_refresh_explored_tex();
    wld_scene_t* s = enter_scene();
    mm_frame(*s);
    EXPECT_FALSE(popup([] { minimap_on_bar_cmd(wmm_c_icos); }, *s, "wld_mm_icons_" + tag + ".png").empty());
    const std::vector<int32_t> zoom{32, 48, 64, 96, 128, 192, 256};
    for (const auto& [kind, name] : {std::pair{1, "world"}, std::pair{3, "dungeon"}, std::pair{4, "town"}}) {
        scene_kind = kind;
        const std::string items = popup([&] { scene_options_dialog(s->cfg_btn, &zoom, &wld_view()); }, *s,
                                        "scn_opts_" + std::string(name) + "_" + tag + ".png");
        EXPECT_FALSE(items.empty()) << name;
    }
    scene_kind = 1;
}

INSTANTIATE_TEST_SUITE_P(Screens, WldMmFrames, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace wld_mm_show_test
