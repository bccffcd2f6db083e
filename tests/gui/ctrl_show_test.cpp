// The controls together on one modal dialog over the dimmed desktop, painted headless and saved
// as two PNG frames (a hot button, then the same button pressed), with a few read-back checks of
// what only the composed frame shows: the dimming, the states and the clipping.
#include "gui/dlg.h"
#include "gui/edt.h"
#include "gui/title_wnd.h"
#include "wnd_kit.h"

namespace {

// Lays out a window and then each descendant, as a shown dialog is laid out.
void lay_out_tree(wnd_t* w)
{
    w->layout();
    for (wnd_t* c : w->children)
        lay_out_tree(c);
}

class CtrlShow : public WndRenderKit {
protected:
    // Builds the scene; returns the button whose state changes between the frames.
    btn_t* build()
    {
        // Something bright on the desktop, so that the dimming shows.
        make("desk_panel", nullptr, {0, 0, 1350, 848})->bg_color = 0xFF3A6EA5;

        auto owned = std::make_unique<dlg2_t>();
        rect_t r{(1350 - 960) / 2, (848 - 680) / 2, 960, 680};
        ui_setup_wnd(owned.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        owned->title_text = Str(u"Controls");
        owned->flags = df_ok_cancel;
        owned->dlg_help_key = Str(u"show_help");
        dlg = ui_create_reg(std::move(owned));
        dlg->ok_btn->set_text(Str(u"OK"), false);
        dlg->cancel_btn->set_text(Str(u"Cancel"), false);
        wnd_t* c = dlg->client;

        auto caption_btn = [&](const char16_t* text, int x, int y) {
            btn_t* b = ui_new_btn(c, 0, u"ico/ok", Str(text), Str(), x, y, 192, 48, 0);
            b->set_btn_skin(0, 0);
            b->set_font(19);
            b->text_color = 0xFFEECC88;
            return b;
        };
        caption_btn(u"Normal", 0, 0);
        caption_btn(u"Disabled", 200, 0)->style |= ws_disabled;
        btn_t* own = caption_btn(u"Own icon", 400, 0);
        own->style |= ws_disabled;
        own->icon_dis = get_texture(Str(u"ico/cancel"));
        caption_btn(u"Marked", 600, 0)->style |= ws_marked;
        btn_t* live = caption_btn(u"Hot", 0, 56);

        btn_t* small = ui_new_sq_btn(32, 0, c, u"ico/atk", Str(), 0, 200, 64, 0);
        small->ex_style = bx_menu_right;
        small->set_badge(16, 0, badge_t::rmd());

        _edt_t* focused = ui_new_edt(c, 0, 260, 56, 200, 30);
        focused->set_text(Str(u"Selected text"), true);
        focused->sel_start = 0;
        focused->sel_end = 7;
        focused->caret = 8;
        _edt_t* num = ui_new_edt(c, 0, 470, 56, 120, 30);
        num->ex_style = ex_edt_numeric;
        num->min_val = 1;
        num->max_val = 10;
        num->set_text(Str(u"12"), true);
        num->update();
        _edt_t* ro = ui_new_edt(c, 0, 600, 56, 200, 30);
        ro->ex_style = ex_edt_read_only;
        ro->set_text(Str(u"Read only"), true);
        ui_focus = focused;
        edit = focused;

        chk_t* on = ui_new_chk(c, Str(u"Ticked"), Str(), 0, 140, 28, 3, 0xFFF8F8EE);
        on->set_rect({0, 120, 140, 28});
        on->set_checked(true);
        ui_new_chk(c, Str(u"Not ticked"), Str(), 0, 140, 28, 3, 0xFFF8F8EE)->set_rect({150, 120, 140, 28});
        for (int i = 0; i < 2; ++i) {
            chk_t* radio = ui_new_chk(c, Str(i ? u"Radio B" : u"Radio A"), Str(), 0, 140, 28, 3, 0xFFF8F8EE);
            radio->set_rect({300 + 150 * i, 120, 140, 28});
            radio->group = 1;
            radio->set_checked(i == 0);
        }

        auto p = ui_new_pnl();
        rect_t pr{0, 160, 420, 200};
        p->init_titled(Str(u"Titled panel"), 1, 0, c, &pr);
        pnl = ui_create_reg(std::move(p));
        pnl->add_title_btn(u"ui/title_x", 0);
        pnl->set_text(Str(u"A long text in the panel that runs past its right edge and is clipped by the view.\n"
                          u"Second line\nThird line\nFourth line\nFifth line\nSixth line\nSeventh line\n"
                          u"Eighth line\nNinth line\nTenth line"),
                      true);

        lay_out_tree(dlg);
        dlg->on_show();
        pnl->set_extent(900, 400);
        pnl->scroll_to({60, 40});
        pnl->grab_y = 3;  // the vertical thumb is held
        pnl->on_msg({UI_PARENT_LAID_OUT}, pnl);
        wnd_tree().set_z_order(dlg, z_modal + 1);
        return live;
    }
    dlg2_t* dlg = nullptr;
    pnl_t* pnl = nullptr;
    _edt_t* edit = nullptr;
};

TEST_F(CtrlShow, ModalDialogWithEveryControlTwoFrames)
{
    btn_t* live = build();
    ui_hover = live;
    paint();
    save_frame("ctrl_show_1.png");
    const uint32_t hot_px = pixel(live->x + live->w - 10, live->y + live->h / 2);
    const uint32_t dimmed = pixel(5, 5);
    EXPECT_NE(dimmed, 0xFF3A6EA5u) << "the desktop behind a modal dialog is dimmed";
    EXPECT_EQ(pixel(edit->x, edit->y + 10), 0xFF009AE2u) << "the focused field's frame";

    // Clipping: nothing of the panel's text or content leaves its view.
    const rect_t v = pnl->view;
    const uint32_t right_of_view = pixel(v.x + v.w + 2, v.y + v.h / 2);
    const uint32_t under_bars = pixel(pnl->x + pnl->w + 3, pnl->y + 40);

    live->set_text(Str(u"Pressed"), true);
    ui_hover = ui_capture = live;
    edit->blink = 0;
    paint();
    save_frame("ctrl_show_2.png");
    EXPECT_NE(pixel(live->x + live->w - 10, live->y + live->h / 2), hot_px) << "pressed differs from hot";
    EXPECT_EQ(pixel(5, 5), dimmed);
    EXPECT_EQ(pixel(v.x + v.w + 2, v.y + v.h / 2), right_of_view);
    EXPECT_EQ(pixel(pnl->x + pnl->w + 3, pnl->y + 40), under_bars);
    ui_hover = ui_capture = nullptr;
    ui_focus = nullptr;
}

}  // namespace
