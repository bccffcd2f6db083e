// The potion list of the action bar's "use an item" button drawn headless in the battle scene at
// 1024 x 768 and 1600 x 900: the real popup beside the button with three potions of the party bag
// and the first potion's card as its tooltip; the potion clicked is the order's. Saved as PNGs
// into OMBRATH_FRAME_DIR when set.
#include "battle_ui/act_bar_kit.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "app/draw.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "battle/orders/btl_itm_use.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"
#include "rules/fixed_ids.h"
#include "sheets/tip_resolve.h"
#include "units/party/u_pty.h"

namespace act_arg_show_test {

using namespace act_bar_kit;

class ActArgShow : public ActBarShowKit {};

TEST_P(ActArgShow, ThePotionListBesideTheBar)
{
    const sz_t sz = GetParam();
    pwr_text_bind();
    tip_hook_install();
    plyr_pty().members.push_back(hero);
    potion_at(2, 126, 3);
    itm2_t& cure = potion_at(6, 703, 1);
    potion_at(9, 146, 2);
    hero->hp -= 5;
    fill({{0, {strike, 0}}, {1, {pstrike, 0}}, {5, {abe_item, 0}}, {6, {end_turn, 0}}});
    ASSERT_FALSE(bar->item_at(5)->disabled()) << "a party member with potions in the bag";
    btl_vp_center(*s->vp, {12, 9});
    s->show_unit_info(*hero);

    // The real popup: the frame is drawn while it runs; then the second potion is clicked.
    act_menu_hooks().menu_run = nullptr;
    const rect_t btn = bar->item_rect(5);
    rect_t list_r{};
    int32_t frames = 0;
    size_t n_rows = 0;
    bool drawn = false;
    app_hooks().layout = [&] {
        if (++frames > 300) {
            end_modal(modal_quit);
            return;
        }
        lv_t* l = ui_menu()->list_at(0);
        if (l == nullptr || !l->shown())
            return;
        if (!drawn) {
            drawn = true;
            list_r = l->rect();
            n_rows = ui_menu()->items.size();
            l->hover = 0;
            tip_info_t& rec = tip_record();
            tip_reset(rec);
            ASSERT_TRUE(l->item_tooltip());
            tip_hook(rec);
            wnd_tree().update_tree(&ui_desktop_wnd());
            clear_screen(0xFF000000);
            s->draw();
            wnd_tree().draw_tree(&ui_desktop_wnd());
            tip_show(rec);
            wnd_tree().draw_tree(&tip_wnd());
            if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
                save_frame("act_arg_potions_" + std::to_string(sz.w) + "x" + std::to_string(sz.h) + ".png");
            tip_hide();
            const rect_t r1 = l->item_rect(1);
            // The kit's window may be smaller than the screen it shows: the mouse moves in the window.
            int wx = 0, wy = 0;
            SDL_RenderLogicalToWindow(sdl_renderer(), float(r1.x + r1.w / 2), float(r1.y + r1.h / 2), &wx, &wy);
            mouse_to(wx, wy);
            wnd_tree().update_tree(&ui_desktop_wnd());
            press();
            release();
        }
    };
    bar_says({UI_SEL_CHG, -1, 5});
    EXPECT_TRUE(drawn);
    EXPECT_EQ(n_rows, 3u);
    // Beside the button, above the bottom bar's buttons, inside the screen.
    EXPECT_LE(list_r.y + list_r.h, btn.y + btn.h);
    EXPECT_GE(list_r.x, 0);
    EXPECT_LE(list_r.x + list_r.w, ui_screen_size().w);
    ASSERT_EQ(hero->btl.orders.size(), 1u) << "the clicked potion is ordered";
    EXPECT_EQ(hero->btl.orders[0].id, abe_item);
    EXPECT_EQ(order_itm(*hero, hero->btl.orders[0]), &cure);
}

INSTANTIATE_TEST_SUITE_P(Windows, ActArgShow, testing::Values(sz_t{1024, 768}, sz_t{1600, 900}),
                         [](const testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace act_arg_show_test
