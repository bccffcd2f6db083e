// Two composed frames saved as PNGs: a track bar row showing its value with its maximum over a
// tab control of four tabs, and a scene with a floating text, a centre notice on its band and an
// effect sheet in the middle of its sequence; with read-back checks of what the frames show.
#include "app/ani.h"
#include "app/run_loop.h"
#include "gui/tooltip.h"
#include "gui/tabs.h"
#include "gui/trk.h"
#include "wnd_kit.h"

namespace {

// Lays out a window and then each descendant.
void lay_out_all(wnd_t* w)
{
    w->layout();
    for (wnd_t* c : w->children)
        lay_out_all(c);
}

class AnimShow : public WndRenderKit {
protected:
    void TearDown() override
    {
        ani_mgr().clear();
        WndRenderKit::TearDown();
    }
};

TEST_F(AnimShow, TrackBarOverFourTabs)
{
    wnd_t* panel = make("panel", nullptr, {195, 120, 960, 560});
    panel->bg_color = 0xFF20242C;
    _tab_ctrl2_t* tc = ui_new_tab_ctrl2(panel, 4);
    wnd_t* first = nullptr;
    for (const char16_t* c : {u"Sound", u"Video", u"Game", u"Keys"}) {
        wnd_t* p = tc->add_page(Str(c), nullptr, nullptr);
        if (!first)
            first = p;
    }
    first->pad = {24, 24, 24, 24};
    tc->select_page(0);
    _trk_t* bar = ui_new_trk_row(first, Str(u"Music volume"), 0, 100, 1, trkf_text_always | trkf_text_max | trkf_text_pct,
                                 400, ws_dock_top | ws_fill_w);
    bar->set_value(30);
    lay_out_all(panel);
    tc->refresh();
    paint();
    save_frame("anim_show_1.png");

    EXPECT_EQ(bar->value_text(), Str(u"30%/100%"));
    EXPECT_EQ(bar->parent->text(), Str(u"Music volume"));
    // The four tabs share the 928 pixels of the strip; the chosen one is framed.
    lv_t* s = tc->strip;
    ASSERT_EQ(s->count(), 4);
    EXPECT_EQ(s->item_rect(3).x - s->item_rect(0).x, 3 * 232);
    EXPECT_TRUE(s->item_at(0)->marked());
    // The bar sits right of its caption, inside the first page, below the strip.
    EXPECT_GT(bar->x, bar->parent->x + 100);
    EXPECT_GT(bar->y, s->y + s->h);
    // Fill left of the thumb differs from the empty bar right of it.
    const int32_t mid_y = bar->y + bar->h / 2;
    EXPECT_NE(pixel(bar->bar_rect.x + 20, mid_y), pixel(bar->bar_rect.x + bar->bar_rect.w - 20, mid_y));
}

TEST_F(AnimShow, SceneWithTextNoticeAndEffect)
{
    show_ground_scene_t* scene = show_ground_scene_t::activate();
    const int32_t fx = ani_play_fx(Str(u"spark_4x4"), {500, 420, 160, 160}, af_grid_4 | af_loop | af_layer_under);
    const int32_t txt = ani_add_text(Str(u"-12"), {300, 400}, 0xFFFF5040, 19, 0);
    text_ani_t* notice = ani_notify_text(Str(u"Quest updated"), 0xFFF8F8EE, 17, 0);
    ASSERT_NE(notice, nullptr);
    auto compose = [&] {
        clear_screen(0xFF000000);
        scene->draw();
        ani_mgr().step_layer(af_layer_under, 0.016);
        wnd_tree().draw_tree(&ui_desktop_wnd());
        ani_mgr().step_layer(0, 0.016);
        ani_mgr().step_layer(af_layer_top, 0.016);
    };
    for (int i = 0; i < 25; ++i)
        compose();
    save_frame("anim_show_2.png");

    auto* sheet = static_cast<imgs_ani_t*>(ani_mgr().find(fx));
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(sheet->frame, 2) << "mid-sequence";
    EXPECT_LT(sheet->frame, 15);
    EXPECT_TRUE(ani_alive(txt));
    // The notice's band darkens the ground around the text's centre line.
    const pt_t c = notice->pt;
    EXPECT_NE(pixel(c.x - 100, c.y), 0xFF2E3B2Au);
    EXPECT_EQ(pixel(10, 10), 0xFF2E3B2Au) << "the ground away from the animations";
}

// The frame draws the tooltip after the floating texts: a number rising over a unit never hides
// the title of the tooltip shown over it.
TEST_F(AnimShow, FloatingTextsPassUnderATooltip)
{
    input.pos = {20, 20};
    tip_info_t rec;
    tip_reset(rec);
    rec.own_text = u"<f=b+ c=y>A tooltip's title</f>\nAnd a line under it";
    rec.rect = {400, 300, 40, 20};
    tip_show(rec);
    ASSERT_TRUE(tip_visible());
    const rect_t t = tip_wnd().rect();
    const auto shown = [&t] {
        std::vector<uint32_t> px;
        for (int32_t y = t.y; y < t.y + t.h; y += 2)
            for (int32_t x = t.x; x < t.x + t.w; x += 2)
                px.push_back(pixel(x, y));
        return px;
    };
    render_frame();
    ASSERT_TRUE(tip_visible()) << "the case needs the tooltip drawn";
    const std::vector<uint32_t> alone = shown();
    // Texts that stay put over the title, in the layer between the windows and in the top one.
    ani_add_text(Str(u"-123"), {t.x + t.w / 2, t.y + 24}, 0xFFFF5040, 19, af_still);
    ani_add_text(Str(u"+45 XP"), {t.x + t.w / 2, t.y + 30}, 0xFF40FF40, 19, af_still | af_layer_top);
    render_frame();
    ASSERT_TRUE(tip_visible());
    EXPECT_EQ(shown(), alone) << "a floating text shows over the tooltip";
    tip_hide();
}

}  // namespace
