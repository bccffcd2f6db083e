// The controls' costs: painting a dialog full of buttons, edit fields, check boxes and a titled
// panel with both bars on the headless software renderer, and typing 200 characters into an edit
// field (each keystroke inserts, lays the text out again and keeps the caret in view).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/clock.h"
#include "app/draw.h"
#include "app/draw_core.h"
#include "app/draw_mtxt.h"
#include "app/font.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "gui_stage.h"
#include "gui/dlg.h"
#include "gui/edt.h"
#include "gui/title_wnd.h"
#include "gui/wnd_frame.h"

namespace {

// Bench stage: a headless renderer and one modal-looking dialog with the controls.
class ctrl_stage_t : public gui_bench_stage_t {
public:
    ctrl_stage_t()
    {
        build();
    }

    _edt_t* typing = nullptr;  // the field the typing benchmark types into

private:
    static void lay_out_tree(wnd_t* w)
    {
        w->layout();
        for (wnd_t* c : w->children)
            lay_out_tree(c);
    }
    void build()
    {
        auto owned = std::make_unique<dlg2_t>();
        rect_t r{195, 84, 960, 680};
        ui_setup_wnd(owned.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        owned->title_text = Str(u"Controls");
        owned->flags = df_ok_cancel;
        owned->dlg_help_key = Str(u"bench_help");
        dlg2_t* d = ui_create_reg(std::move(owned));
        wnd_t* c = d->client;
        for (int i = 0; i < 5; ++i) {
            btn_t* b = ui_new_btn(c, i == 1 ? ws_disabled : 0, u"ico/ok", Str(u"Caption"), Str(), (i % 4) * 200,
                                  (i / 4) * 56, 192, 48, 0);
            b->set_btn_skin(0, 0);
            b->set_font(19);
        }
        btn_t* small = ui_new_sq_btn(32, 0, c, u"ico/atk", Str(), 0, 200, 64, 0);
        small->ex_style = bx_menu_right;
        small->set_badge(16, bf_blink, badge_t::rmd());
        for (int i = 0; i < 3; ++i) {
            _edt_t* e = ui_new_edt(c, 0, 260 + i * 210, 56, 200, 30);
            e->set_text(Str(u"Some text"), true);
            e->sel_start = 0;
            e->sel_end = 3;
        }
        for (int i = 0; i < 4; ++i) {
            chk_t* k = ui_new_chk(c, Str(u"Option"), Str(), 0, 140, 28, 3, 0xFFF8F8EE);
            k->set_rect({i * 150, 120, 140, 28});
            k->set_checked(i % 2 == 0);
        }
        auto p = ui_new_pnl();
        rect_t pr{0, 160, 420, 200};
        p->init_titled(Str(u"Panel"), 1, 0, c, &pr);
        pnl_t* pnl = ui_create_reg(std::move(p));
        pnl->add_title_btn(u"ui/title_x", 0);
        pnl->set_text(Str(u"Line one of the panel\nLine two\nLine three\nLine four\nLine five\nLine six"), true);
        typing = ui_new_edt(c, 0, 0, 400, 600, 30);
        lay_out_tree(d);
        d->on_show();
        pnl->set_extent(900, 400);
        wnd_tree().set_z_order(d, z_modal + 1);
        ui_focus = typing;
    }
};

ctrl_stage_t& stage()
{
    static ctrl_stage_t s;
    return s;
}

// Painting: one frame of the dialog over the dimmed desktop.
void BM_paint_controls_dialog(benchmark::State& state)
{
    stage();
    for (auto _ : state) {
        clear_screen(0xFF000000);
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
}
BENCHMARK(BM_paint_controls_dialog)->Unit(benchmark::kMillisecond);

// Typing: 200 characters, one text-input message each, into an emptied field.
void BM_type_200_chars(benchmark::State& state)
{
    _edt_t* e = stage().typing;
    static const char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz";
    for (auto _ : state) {
        e->set_text(Str(), true);
        for (int i = 0; i < 200; ++i) {
            const char16_t one[2] = {letters[i % 26], 0};
            dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(one)});
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_type_200_chars)->Unit(benchmark::kMillisecond);

}  // namespace
