// The adventure kit's way in, in the real start-up run in-process: after a quick start a member of
// the guild clicks the header's kit button, picks the gold feature in the menu that opens, agrees
// to the payout and holds the gold.
#include <gtest/gtest.h>

#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/menu.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/adv_scene.h"
#include "scenes/wld_scene.h"
#include "story/guild.h"
#include "units/party/u_pty.h"

namespace kit_menu_road_test {

// Popup id of the generated world's quick start (the guild lives there only).
constexpr intptr_t quick_gen = 22;
// The gold feature's uses: what the payout brings.
constexpr int32_t gold_uses = 120;

TEST(KitMenuRoad, TheKitButtonOpensTheGuildsMenuAndItsChoiceIsCarriedOut)
{
    const guild_state_t kept = guild_st();
    real_start_t start(std::string(real_start_t::default_config) + "tuts_on=0\r\n");
    bool menu_seen = false, asked = false, entry_seen = false;
    double gold_before = -1, gold_after = -1;
    int step = 0, pressed_at = 0;
    start.run([&](int frame) {
        if (frame == 2) {
            main_menu_adv_act(quick_gen);
            return;
        }
        if (frame < 4 || !wld_scene_made())
            return;
        box_slot_t* cfm = box_slot("cfm");
        if (cfm && cfm->busy) {
            asked = true;
            end_modal(modal_ok);
            return;
        }
        lv_t* l = ui_menu()->list_at(0);
        const bool menu_shown = l && l->shown();
        // The story's start windows over the world: closed as a player would.
        if (!menu_shown && modal_top()) {
            end_modal(modal_cancel);
            return;
        }
        if (gold_before < 0) {
            guild_st().alv = 1;
            guild_st().feas = {fea_gold, gold_uses, gold_uses};
            gold_before = plyr_pty().gold;
            return;
        }
        btn_t* b = wld_scene().btn(ab_kit);
        if (!menu_shown && !menu_seen && (pressed_at == 0 || frame > pressed_at + 10) && frame < 200) {
            if (!b || b->has_style(ws_disabled)) {
                if (frame > 100)
                    app_request_quit();
                return;
            }
            pressed_at = frame;
            start.input.pos = {b->x + b->w / 2, b->y + b->h / 2};
            push_ui_event({UI_MOUSE_MOVE, start.input.pos.x, start.input.pos.y});
            return;
        }
        if (frame == pressed_at + 2) {
            push_ui_event({UI_LBTN_DOWN, start.input.pos.x, start.input.pos.y});
            push_ui_event({UI_LBTN_UP, start.input.pos.x, start.input.pos.y});
        }
        if (menu_shown) {
            menu_seen = true;
            ++step;
            const std::vector<li_t*>& items = ui_menu()->items;
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i]->value != fea_gold)
                    continue;
                entry_seen = true;
                const rect_t ir = l->item_rect(int32_t(i));
                start.input.pos = {ir.x + ir.w / 2, ir.y + ir.h / 2};
                if (step == 2)
                    push_ui_event({UI_MOUSE_MOVE, start.input.pos.x, start.input.pos.y});
                if (step == 4) {
                    push_ui_event({UI_LBTN_DOWN, start.input.pos.x, start.input.pos.y});
                    push_ui_event({UI_LBTN_UP, start.input.pos.x, start.input.pos.y});
                }
            }
            if (step > 40)
                end_modal(modal_cancel);
            return;
        }
        if (menu_seen || frame > 200) {
            gold_after = plyr_pty().gold;
            app_request_quit();
        }
    });
    EXPECT_TRUE(menu_seen) << "the kit button opened a menu";
    EXPECT_TRUE(entry_seen) << "the menu lists the gold feature";
    EXPECT_TRUE(asked) << "the payout asks first";
    EXPECT_DOUBLE_EQ(gold_after, gold_before + gold_uses);
    EXPECT_FALSE(has_fea(fea_gold)) << "spent whole";
    guild_st() = kept;
}

}  // namespace kit_menu_road_test
