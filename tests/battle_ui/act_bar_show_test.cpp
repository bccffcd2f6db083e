// The action bar drawn headless in the battle scene at 1024 x 768 (10 buttons) and 1600 x 900 (20
// buttons): two party members against three monsters, the bar with a group, a switch on, a
// cool-down, counted uses and a sub-choice marker, and the action card over a bar button. Saved as
// PNGs into OMBRATH_FRAME_DIR when set.
#include "battle_ui/act_bar_kit.h"

#include <cstdlib>
#include <string>

#include "app/draw.h"
#include "app/screen.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"
#include "sheets/tip_resolve.h"

namespace act_bar_show_test {

using namespace act_bar_kit;

class ActBarShow : public ActBarShowKit {};

TEST_P(ActBarShow, TwoMembersAgainstThreeMonstersWithTheBar)
{
    const sz_t sz = GetParam();
    pwr_text_bind();
    tip_hook_install();
    unit_t& mate = put(unit_t::from_bld(61, 0, 0, Str(u"Orrin"), Str(u"pc_sprites/0010_30_01"), Str()), 0, {9, 10});
    put(unit_t::from_mon(1, 2), 1, {15, 7});
    put(unit_t::from_mon(8, 2), 1, {15, 10});
    foe->hp -= 4;
    EXPECT_EQ(bar->slots(), sz.w < 1060 ? 10 : 20);
    EXPECT_EQ(bar->page_ctl->get_count(), sz.w < 1060 ? 8 : 4);

    // A switch on, a cool-down running, counted uses.
    hero->pwrs.add(fury, false);
    hero->pwrs.add_uses(fury, 2);
    hero->pwrs.toggle(stance);
    hero->btl.cd_act_since = 0;
    hero->btl.cd_act_left = 3;
    fill({{0, {strike, 0}}, {1, {pstrike, 0}}, {2, {stance, 0}}, {3, {fury, 0}}, {4, {abe_grp, g_atks}},
          {5, {abe_item, 0}}, {6, {end_turn, 0}}, {7, {wset, 0}}, {8, {abe_grp, g_misc}}, {12, {abe_grp, g_ring9}}});
    EXPECT_EQ(bar->entry_at(1).cd, 3);
    EXPECT_NE(bar->entry_at(3).uses, uses_uncounted);
    EXPECT_TRUE(bar->item_at(2)->marked()) << "the switch is on";
    EXPECT_FALSE(bar->item_at(4)->disabled()) << "the hero has attacks";
    btl_vp_center(*s->vp, {12, 9});
    s->show_unit_info(*hero);
    (void)mate;

    // The bar lies in the bottom bar with its hot-key strips inside the screen.
    const rect_t b0 = bar->item_rect(0);
    const sz_t scr = ui_screen_size();
    EXPECT_LE(b0.y + b0.h + 16, scr.h);
    EXPECT_GE(b0.y, scr.h - main_ui_foot_h);

    // The action card of the power strike button describes the hero.
    bar->hover = 1;
    tip_info_t& rec = tip_record();
    tip_reset(rec);
    ASSERT_TRUE(bar->item_tooltip());
    EXPECT_EQ(act_card_unit, hero);
    tip_hook(rec);
    EXPECT_EQ(act_card_unit, nullptr) << "the card took its unit";
    EXPECT_NE(u8s(rec.own_text).find("Power Strike"), std::string::npos);

    wnd_tree().update_tree(&ui_desktop_wnd());
    clear_screen(0xFF000000);
    s->draw();
    wnd_tree().draw_tree(&ui_desktop_wnd());
    tip_show(rec);
    ASSERT_TRUE(tip_visible());
    wnd_tree().draw_tree(&tip_wnd());
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("act_bar_" + std::to_string(sz.w) + "x" + std::to_string(sz.h) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Windows, ActBarShow, testing::Values(sz_t{1024, 768}, sz_t{1600, 900}),
                         [](const testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace act_bar_show_test
