// A right click on a portrait in the adventure scene's party bar and in the arena's encounters
// dialog opens the unit context menu for that member; other clicks and places do not. The menu's
// automatic-battle switch reaches the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/wnd_tree.h"
#include "battle/btl_test_util.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/act_menu.h"
#include "gui/menu.h"
#include "items/arena/arn_state.h"
#include "base/utf.h"
#include "menus/arn_scene.h"
#include "menus/encs_dlg.h"
#include "rules/enc.h"
#include "scenes/adv_scene.h"
#include "sheets/u_bar.h"
#include "sheets/u_ctx_menu.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"
#include "units/u_hooks.h"

namespace u_ctx_route_test {

class UCtxRoute : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_battle_rules_load();
        mode_ = game_mode;
        plyr_pty().clear();
        reset_arena_state();
        for (const char* name : {"Brannoc", "Ysolde", "Tamsin"}) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(name);
            u->lv = 3;
            u->hp = 20;
            u->kind = 2;
            plyr_pty().add_owned(std::move(u));
        }
        enc_hooks().pty_avg_ecl = [] { return 3; };
        enc_hooks().pty_size = [] { return 3; };
        u_ctx_menu_bind();
        // The unit dialog runs modally: a stand-in notes whom it opens on.
        u_bar_hooks().u_dlg_show = [this](unit_t& u) { dlg_for.push_back(&u); };
        act_menu_hooks().menu_run = [this](menu_t& m, const rect_t& at, int32_t) {
            opened_for = u_menu_unit;
            opened_at = at;
            top_items = int32_t(m.items.size());
            ++runs;
            return 0;
        };
    }
    void TearDown() override
    {
        u_menu_unit = nullptr;
        plyr_pty().clear();
        reset_arena_state();
        game_mode = mode_;
        bundled_battle_rules_reset();
        ScriptShowKit::TearDown();
    }
    // Presses and releases a button over the middle of item i of the bar.
    void click_portrait(u_bar_t* bar, int32_t i, uint32_t down, uint32_t up)
    {
        const rect_t r = bar->item_rect(i);
        mouse_to(r.x + r.w / 2, r.y + r.h / 2);
        bar->on_msg({UI_UPDATE}, bar);
        press(down);
        release(up);
    }
    // The adventure scene of a town, current and laid out.
    static adv_scene_t* adv_town()
    {
        game_mode = gm_adv;
        auto owned = std::make_unique<adv_scene_t>();
        adv_scene_t* s = owned.get();
        s->build_flags = asb_town;
        activate_scene(std::move(owned));
        wnd_tree().layout_desktop();
        return s;
    }
    // The three ways of clicking: a right click on member 1 opens its menu, a left click and a right
    // click beside the portraits open nothing.
    void check_bar(u_bar_t* bar)
    {
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->count(), 3);
        click_portrait(bar, 1, UI_RBTN_DOWN, UI_RBTN_UP);
        ASSERT_EQ(runs, 1);
        EXPECT_EQ(opened_for, plyr_pty().members[1]);
        EXPECT_EQ(opened_at, bar->item_rect(1)) << "the menu opens at the portrait";
        EXPECT_GT(top_items, 5);
        EXPECT_TRUE(dlg_for.empty()) << "a right click opens no unit dialog";
        click_portrait(bar, 1, UI_LBTN_DOWN, UI_LBTN_UP);
        EXPECT_EQ(runs, 1) << "a left click selects, it opens no menu";
        EXPECT_EQ(dlg_for, std::vector<unit_t*>{plyr_pty().members[1]}) << "a left click opens the unit dialog";
        const rect_t b = bar->rect();
        mouse_to(b.x + b.w / 2, b.y - 40);
        press(UI_RBTN_DOWN);
        release(UI_RBTN_UP);
        EXPECT_EQ(runs, 1) << "a right click away from the bar opens no unit menu";
    }

    hook_state_guard_t hooks_;
    game_mode_t mode_ = gm_main_menu;
    unit_t* opened_for = nullptr;
    std::vector<unit_t*> dlg_for;  // units the unit dialog was opened on
    rect_t opened_at;
    int32_t top_items = 0, runs = 0;
};

TEST_F(UCtxRoute, AdventurePartyBar)
{
    check_bar(adv_town()->u_bar);
}

// The automatic-battle switch of the unit menu decides who plays a party member marked for
// automatic play: with the switch on the battle AI takes its turn; switched off by a right click
// on the portrait and the menu's line, the turn waits for the player's orders; on again, the AI
// has it back.
TEST_F(UCtxRoute, TheAutomaticBattleSwitchDecidesWhoPlaysAMarkedAlly)
{
    adv_scene_t* s = adv_town();
    unit_t& ally = *plyr_pty().members[0];
    ally.flags |= 0x400;  // marked for automatic play
    ally.btl.side = 0;    // the player's side, as the battle runner sets it
    std::unique_ptr<unit_t> foe = make_unit({1, {4, 3}, {}, 0, 10});
    text_map_t field{std::vector<std::string>(6, std::string(8, '.'))};
    const int32_t allies = btl_ai_allies, ais = game_vars().us_ais_on;
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    std::string turn;  // who took the marked ally's first step
    btl_hooks_t& h = btl_hooks();
    h.round_limit = [] { return 3; };
    h.u_can_use_act = [](const unit_t&, int32_t) { return true; };
    h.btl_run_order = [](unit_t& u, const btl_order_t&) {
        u.btl.act_lv = 0;
        return true;
    };
    h.ai_take_turn = [&](unit_t& u) {
        if (&u == &ally) {
            turn = "AI";
            btl_set_result(1);
        }
        u.btl.orders.push_back({ord_end_turn});
    };
    h.player_turn = [&](unit_t& u) {
        turn = &u == &ally ? "player" : "the player plays the foe";
        btl_set_result(1);
    };
    act_menu_hooks().menu_run = [this](menu_t&, const rect_t&, int32_t) {
        ++runs;
        return ucm::ai_on;
    };
    auto battle = [&] {
        turn.clear();
        btl_setup({&ally}, {foe.get()}, &field);
        run_battle();
        btl_cleanup();
        btl_st_reset();
        return turn;
    };
    game_vars().us_ais_on = 1;
    btl_ai_allies_follow();
    EXPECT_EQ(battle(), "AI");
    click_portrait(s->u_bar, 0, UI_RBTN_DOWN, UI_RBTN_UP);
    ASSERT_EQ(runs, 1) << "the right click opened the menu";
    EXPECT_EQ(game_vars().us_ais_on, 0);
    EXPECT_EQ(battle(), "player") << "switched off, the turn waits for the player's orders";
    click_portrait(s->u_bar, 0, UI_RBTN_DOWN, UI_RBTN_UP);
    EXPECT_EQ(game_vars().us_ais_on, 1);
    EXPECT_EQ(battle(), "AI");
    btl_ai_allies = allies;
    game_vars().us_ais_on = ais;
}

TEST_F(UCtxRoute, ArenaEncountersDialog)
{
    game_mode = gm_arena;
    // A right click on the dialog's body opens the system menu: counted here instead of run.
    int32_t sys_menus = 0;
    arn_dlg_hooks().sys_menu = [&sys_menus] { ++sys_menus; };
    encs_dlg_t* d = encs_dlg_new();
    ASSERT_NE(d, nullptr);
    d->rebuild();
    d->refill_ubar();
    ui_desktop_wnd().layout();
    d->layout();
    check_bar(d->ubar);
    EXPECT_EQ(sys_menus, 1) << "the right click beside the bar opens the system menu";
}

}  // namespace u_ctx_route_test
