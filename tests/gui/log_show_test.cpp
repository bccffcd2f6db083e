// Two frames of the message log saved as PNGs, each over the ground scene: a scene window with the
// ten-line log view on its rows, the log tool bar beside it scrolled to the end, a selection bar
// with a marked item and a row of tool buttons; and the log dialog on the adventure store in
// adventure mode. Read-back checks say what each frame must show.
#include "app/game_mode.h"
#include "app/hooks.h"
#include "gui/bar.h"
#include "gui/btn.h"
#include "gui/dlg_lv.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/mmo_paged.h"
#include "gui/tool_bar.h"
#include "wnd_kit.h"

namespace {

class LogShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        log_reset();
        keep_alpha_ = log_ln_bg_a;
        keep_mode_ = game_mode;
    }
    void TearDown() override
    {
        log_ln_bg_a = keep_alpha_;
        game_mode = keep_mode_;
        log_reset();
        WndRenderKit::TearDown();
    }
    // Draws the scene, then the windows over it.
    static void compose(show_ground_scene_t* scene)
    {
        clear_screen(0xFF000000);
        scene->draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    int32_t keep_alpha_ = 0;
    game_mode_t keep_mode_ = gm_main_menu;
};

TEST_F(LogShow, SceneWindowWithTheLogOnItsRowsToolBarSelectionBarAndToolButtons)
{
    show_ground_scene_t* scene = show_ground_scene_t::activate();
    wnd_t* main = ui_new_panel(&ui_desktop_wnd(), ws_fill_w | ws_fill_h, 0, 0);
    main->set_rect({0, 0, 1350, 848});
    _log_mmo_t* view = log_view_new(main);
    lv_t* panel = log_panel_new(main);

    bar_t* sel = ui_new_sel_bar40(main, ws_dock_top, main);
    for (const char16_t* icon : {u"ico/atk", u"ico/gold", u"ico/mk_pc", u"ico/rd", u"ico/edt"})
        add_icon_item(sel, icon, Str(), 1);
    sel->fit_to_items(-1);
    sel->sel = 2;
    sel->item_at(2)->flags |= lif_marked;

    auto row = std::make_unique<tool_bar_t>();
    rect_t r{0, 0, 32, 32};
    ui_setup_wnd(row.get(), ws_dock_top, main, &r, 0, 0, nullptr);
    tool_bar_t* tools = ui_create_reg(std::move(row));
    for (const char16_t* icon : {u"ico/ok", u"ico/back", u"ico/next", u"ico/del"})
        tools->add_btn(nullptr, 0, 0, 0, 0)->set_icon(icon);
    main->layout();

    log_bind_adv(view, panel, nullptr);
    log_ln_bg_a = 25;
    log_panel_alpha(view);
    // Twenty rounds, each a heading and an indented line (every third one level deeper).
    for (int i = 1; i <= 20; ++i) {
        Str head, line;
        head.set_fmt(u"<c=#ffeecc88>Round %d</c>", i);
        line.set_fmt(u"the <c=#ff66ee99>archer</c> hits the wolf for %d", i % 7 + 2);
        log_buf() += head;
        const int depth = i % 3 == 0 ? 2 : 1;
        for (int d = 0; d < depth; ++d)
            log_indent();
        log_nl();
        log_buf() += line;
        for (int d = 0; d < depth; ++d)
            log_outdent();
        log_flush();
    }
    log_scroll_end(view);
    log_panel_on_cmd({UI_UPDATE}, nullptr);
    compose(scene);
    save_frame("log_show_scene.png");

    EXPECT_EQ(view->size_mode(), 1);
    EXPECT_EQ(view->mtext.row_bg, 0x3F000000u) << "rows on black at 25 %";
    ASSERT_TRUE(view->need_v);
    EXPECT_EQ(view->scroll_y(), view->content.h - view->view.h);
    EXPECT_TRUE(panel->item_at(log_pi_end)->disabled() && panel->item_at(log_pi_pg_down)->disabled());
    EXPECT_FALSE(panel->item_at(log_pi_top)->disabled() || panel->item_at(log_pi_pg_up)->disabled());
    EXPECT_EQ(panel->h, 20) << "one row of items";
    EXPECT_EQ(panel->y + panel->h, view->y) << "docked at the bottom, just above the view";
    EXPECT_TRUE(sel->item_at(2)->marked());
    EXPECT_EQ(tools->btn_count(), 4);

    // The last row: its black band over the ground left of the text's end, the ground beyond it.
    const rect_t c = view->client_rect();
    const int32_t row_y = c.y + c.h - view->text_pad.b - font_height(0) / 2;
    EXPECT_EQ(pixel(c.x + c.w - 40, row_y) & 0xFFFFFF, 0x2E3B2Au) << "the ground shows beside the rows";
    EXPECT_NE(pixel(c.x + view->text_pad.l + 2, row_y - 3), 0xFF2E3B2Au);
    EXPECT_EQ(pixel(700, 300), 0xFF2E3B2Au) << "the scene window itself is transparent";
}

TEST_F(LogShow, LogDialogOnTheAdventureStoreInAdventureMode)
{
    show_ground_scene_t* scene = show_ground_scene_t::activate();
    game_mode = gm_adv;
    for (int i = 1; i <= 40; ++i) {
        Str line;
        line.set_fmt(u"Day %d: the party travels <c=#ff66ee99>%d</c> miles north", i, 10 + i % 9);
        log_add(line);
    }
    btl_log = Str(u"hit for 3");
    // The dialog is painted from inside its modal run, as a frame shows it.
    auto keep_layout = app_hooks().layout;
    log_dlg_t* d = nullptr;
    std::filesystem::path saved;
    int frames = 0;
    app_hooks().layout = [&] {
        d = dynamic_cast<log_dlg_t*>(modal_top());
        if (++frames > 100 || !d) {
            end_modal(modal_quit);
            return;
        }
        if (frames < 3)
            return;
        compose(scene);
        saved = save_frame("log_show_dialog.png");
        end_modal(modal_cancel);
    };
    log_dlg_show(&adv_log);
    app_hooks().layout = keep_layout;
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(std::filesystem::exists(saved));

    EXPECT_EQ(d->shown, &adv_log);
    for (wnd_t* w : {static_cast<wnd_t*>(d->copy_btn), static_cast<wnd_t*>(d->clear_btn), d->sep,
                     static_cast<wnd_t*>(d->btl_btn), static_cast<wnd_t*>(d->adv_btn)})
        EXPECT_TRUE(w->shown());
    EXPECT_LT(d->copy_btn->x, d->clear_btn->x);
    EXPECT_LT(d->clear_btn->x, d->sep->x);
    EXPECT_LT(d->sep->x, d->btl_btn->x);
    EXPECT_LT(d->btl_btn->x, d->adv_btn->x);
    EXPECT_TRUE(d->adv_btn->has_style(ws_marked));
    EXPECT_FALSE(d->btl_btn->has_style(ws_marked));
    EXPECT_EQ(d->w, 1280);
    EXPECT_EQ(d->h, 800);
    EXPECT_EQ(d->mmo->scroll_y(), std::max(0, d->mmo->content.h - d->mmo->view.h)) << "opens at the end";
    EXPECT_NE(pixel(d->x + d->w / 2, d->y + d->h / 2), 0xFF2E3B2Au) << "the dialog covers the ground";
}

// Pixels of a screen rectangle, read back at once.
std::vector<uint32_t> log_show_pixels(const rect_t& r)
{
    std::vector<uint32_t> px(size_t(std::max(0, r.w)) * size_t(std::max(0, r.h)));
    SDL_Rect sr{r.x, r.y, r.w, r.h};
    SDL_RenderReadPixels(sdl_renderer(), &sr, SDL_PIXELFORMAT_ARGB8888, px.data(), r.w * 4);
    return px;
}

TEST_F(LogShow, LongLogInTheDialogDrawsAsTheWholeLogLaidOutAtOnce)
{
    game_mode = gm_adv;
    // Lines with colours, hot spots, help links, icons, indented remarks that wrap, and a colour
    // left open over a few lines now and then.
    for (int i = 1; i <= 3000; ++i) {
        Str line;
        line.set_fmt(u"Day %d: the <t=s_adv_log>party</t> travels <c=#ff66ee99>%d</c> miles <url=hlp:go>north</url>", i,
                     10 + i % 9);
        if (i % 5 == 0)
            line += u" <ico=ico/gold> found";
        if (i % 11 == 0)
            line += u"\n    <c=#ffeecc88>a long remark on the road, the weather, the wolves heard at night and the "
                    u"river that has to be crossed before the next village";
        if (i % 13 == 0)
            line += u" </c>";
        log_add(line);
    }
    log_dlg_t* d = log_dlg_prepare(&adv_log);
    auto* paged = dynamic_cast<paged_mmo_t*>(d->mmo);
    ASSERT_NE(paged, nullptr);
    // The plain view with the whole log laid out, in the same place with the same look.
    auto m = std::make_unique<mmo_t>();
    ui_setup_wnd(m.get(), ws_fill_w | ws_fill_h | ws_mmo_wrap, d->client, nullptr, 0, 0, nullptr);
    mmo_t* full = ui_create_reg(std::move(m));
    dlg_style_text(full);
    full->text_pad = paged->text_pad;
    full->set_text(adv_log, true);
    d->layout();
    ASSERT_EQ(full->rect(), paged->rect());
    ASSERT_EQ(full->content.h, paged->content.h) << "the same height to scroll";
    ASSERT_GT(paged->content.h, 20 * paged->view.h);

    int32_t end = paged->content.h - paged->view.h;
    // Compares the two views at scroll positions, each drawn alone.
    auto compare_at = [&](int32_t y) {
        paged->scroll_to_y(y);
        full->scroll_to_y(y);
        ASSERT_EQ(paged->scroll_y(), full->scroll_y());
        full->show(false);
        paged->show(true);
        paint();
        if (y == end / 2 + 13)
            save_frame("log_show_long_dialog.png");
        const std::vector<uint32_t> a = log_show_pixels(paged->rect());
        EXPECT_LT(paged->mtext.run_count(), full->mtext.run_count() / 20) << "only the rows near the view";
        paged->show(false);
        full->show(true);
        paint();
        const std::vector<uint32_t> b = log_show_pixels(full->rect());
        size_t differ = 0, first = a.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                ++differ;
                first = std::min(first, i);
            }
        EXPECT_EQ(differ, 0u) << "scrolled to " << y << ", first at " << first % size_t(paged->w) << ","
                              << first / size_t(paged->w);
    };
    for (int32_t y : {0, end / 3, end / 2 + 13, end - 7, end})
        compare_at(y);

    // Opened again on a log that grew: only the last page is read again, and the end shows the new
    // lines as the whole layout does.
    for (int i = 0; i < 30; ++i)
        log_add(u"<c=#ffeecc88>Night watch: <t=s_adv_log>quiet</t>");
    log_dlg_prepare(&adv_log);
    EXPECT_LT(paged->pages.units_read(), 3 * mtxt_page_units);
    full->set_text(adv_log, true);
    d->layout();
    ASSERT_EQ(full->content.h, paged->content.h);
    end = paged->content.h - paged->view.h;
    for (int32_t y : {end / 4, end})
        compare_at(y);
    ui_destroy_wnd(full);
}

}  // namespace
