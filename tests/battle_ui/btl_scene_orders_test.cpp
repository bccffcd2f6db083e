// The player commands a turn through the battle scene: the hovered enemy is planned and shown with
// its cursor, the left release on the map commits, the order runs and the turn ends without the
// battle going automatic; clicks off the map plan nothing; without the scene the battle plays on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/run_loop.h"
#include "app/scene.h"
#include "app/ui_msg.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_hooks.h"
#include "battle/orders/btl_can_use.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_targeting.h"
#include "battle/loop/btl_rule_opts.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/bound_rules.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_runner.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/wnd_kit.h"
#include "maps/loc_bundled.h"
#include "maps/loc_gen.h"
#include "maps/map_opts.h"
#include "rules/pwr_facts.h"
#include "support/hook_census_gen.h"

namespace btl_scene_orders_test {

class BtlSceneOrders : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        loc_bundled_load(prog.path());
        main_ui_reset();
        btl_st_reset();
        log_reset();
        plan_ = btl_plan();
        btl_plan() = btl_plan_t{};
        rules = std::make_unique<bound_rules_t>(units);
        btl_orders_bind();
        btl_ts = 48;
        show_bf_pnl_r = 0;
        show_log = log_shown;
        edge_vp_scroll = false;
        btl_wait_ms = 0;
        crt_srand(4949);
        bool made = false;
        s = btl_scene_get(&made);
        auto m = std::make_unique<loc_map_t>();
        loc_map_make(*m, 1, 24, 16, lgf_wide);
        btl_st().map = m.get();
        s->map = std::move(m);
        hero = &put(unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(u"pc_sprites/0010_11_01"), Str()), 0, {10, 8});
        foe = &put(unit_t::from_mon(2, 2), 1, {hero->pos.x + 1, hero->pos.y});
        btl_light_start(lit_bright);
        btl_st().cur_u = hero;
        scene_push(s, made);
        wnd_tree().layout_desktop();
        s->set_map_size();
        btl_vp_center(*s->vp, hero->pos);
        btl_turn_begin(*hero);
    }
    void TearDown() override
    {
        rules.reset();
        btl_plan() = plan_;
        btl_st_reset();
        log_reset();
        loc_bundled_drop();
        crt_srand(1);
        rnd_last = 0;
        WndRenderKit::TearDown();
        main_ui_reset();
        btl_ts = ts_;
        show_bf_pnl_r = pnl_;
        show_log = log_;
        edge_vp_scroll = edge_;
        btl_wait_ms = wait_;
        btl_sel_act = 0;
        btl_sel_arg = 0;
        btl_hover_text = Str();
        btl_input_off = false;
    }
    unit_t& put(std::unique_ptr<unit_t> p, int32_t side, pt_t want)
    {
        return btl_put_unit(units, std::move(p), side, want);
    }
    // The mouse over the middle of a cell; the scene sees the new hovered cell.
    void hover_cell(pt_t c)
    {
        const rect_t r = btl_cell_rect(*s->vp, c, 1);
        mouse_to(r.x + r.w / 2, r.y + r.h / 2);
        s->refresh_hover();
    }

    hook_state_guard_t hooks;
    std::vector<std::unique_ptr<unit_t>> units;
    std::unique_ptr<bound_rules_t> rules;
    _btl_scene_t* s = nullptr;
    unit_t* hero = nullptr;
    unit_t* foe = nullptr;
    int32_t log_shown = 0;  // the battle log panel on screen

private:
    btl_plan_t plan_;
    int32_t ts_ = btl_ts, pnl_ = show_bf_pnl_r, log_ = show_log, wait_ = btl_wait_ms;
    bool edge_ = edge_vp_scroll;
};

TEST_F(BtlSceneOrders, TheHoveredEnemyIsAttackedOnTheLeftReleaseAndTheTurnEnds)
{
    ASSERT_EQ(current_scene(), s);
    ASSERT_EQ(cheb_dist(hero->pos, foe->pos), 1);
    btl_hooks().step_begin(*hero, false);
    // Each frame of the player's wait plays one scripted message: hover the foe, then release.
    int32_t frames = 0;
    int32_t cursor = -1;
    std::vector<btl_order_t> drawn;
    btl_ord_scene().run_frame = [&] {
        ++frames;
        if (frames == 1) {
            hover_cell(foe->pos);
            cursor = ui_frame_cursor;
            s->draw();
            drawn = s->orders;
        } else if (frames == 2) {
            release(UI_LBTN_UP);
        } else {
            btl_st().auto_turn = 1;  // the click was lost: stop waiting
        }
    };
    const int32_t hp0 = foe->hp;
    log_reset();
    btl_hooks().player_turn(*hero);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(btl_st().auto_turn, 0) << "the player kept the command";
    ASSERT_FALSE(hero->btl.orders.empty());
    const btl_order_t atk = hero->btl.orders.back();
    EXPECT_EQ((pt_t{atk.x, atk.y}), foe->pos);
    EXPECT_EQ(hero->btl.orders.size(), 1u) << "the foe is in reach: no move first";
    // the frame showed the planned attack and the melee cursor (kinds 11..14: cover 0..3)
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].id, atk.id);
    EXPECT_GE(cursor, 11);
    EXPECT_LE(cursor, 14);
    EXPECT_EQ(btl_hover_u, foe);
    EXPECT_TRUE(btl_plan().input_off) << "no input while the order runs";

    btl_run_queued(*hero);
    // A hit takes hit points; a miss (the armoured chief) leaves only its line in the bound log.
    const Str& logged = *log_bound().store;
    EXPECT_TRUE(foe->hp < hp0 || logged.view().find(foe->name.view()) != std::u16string_view::npos) << "the attack ran";
    EXPECT_TRUE(hero->btl.orders.empty());
    EXPECT_LT(hero->btl.act_lv, 4) << "the attack spent the unit's action";
    EXPECT_EQ(hero->draw_ofs, (pt_t{0, 0})) << "the lunge is undone";
    btl_hooks().step_end(*hero);
    EXPECT_TRUE(s->path_cells.empty());
    EXPECT_TRUE(s->orders.empty());
}

// Walking and ending the turn are orders every unit gives without holding them as powers.
TEST_F(BtlSceneOrders, AFreeCellIsWalkedToOnTheLeftRelease)
{
    ASSERT_EQ(current_scene(), s);
    btl_hooks().step_begin(*hero, false);
    btl_plan().input_off = false;
    bf_move_range(*hero, &btl_plan().mov_cells, nullptr);
    pt_t to = pt_none;
    for (const pt_t c : btl_plan().mov_cells)
        if (cheb_dist(c, hero->pos) == 1 && c != foe->pos)
            to = c;
    ASSERT_NE(to, pt_none);
    hover_cell(to);
    release(UI_LBTN_UP);
    ASSERT_FALSE(hero->btl.orders.empty());
    EXPECT_EQ(hero->btl.orders[0].id, fid::pwr_ord_move);
    btl_run_queued(*hero);
    EXPECT_EQ(hero->pos, to);
    EXPECT_TRUE(u_can_use_act(*hero, fid::pwr_ord_end_turn));
}

TEST_F(BtlSceneOrders, ClicksOffTheMapOrWithoutInputPlanNothing)
{
    btl_hooks().step_begin(*hero, false);
    btl_plan().input_off = false;
    bf_move_range(*hero, &btl_plan().mov_cells, nullptr);
    // a release with no hovered cell: nothing committed
    hover_cell(foe->pos);
    s->hover = pt_none;
    release(UI_LBTN_UP);
    EXPECT_TRUE(hero->btl.orders.empty());
    // while the orders run (input off) a planned order is not committed either
    hover_cell({foe->pos.x, foe->pos.y + 1});
    hover_cell(foe->pos);
    ASSERT_FALSE(btl_plan().orders.empty());
    btl_plan().input_off = true;
    release(UI_LBTN_UP);
    EXPECT_TRUE(hero->btl.orders.empty());
    btl_plan().input_off = false;
    release(UI_LBTN_UP);
    EXPECT_FALSE(hero->btl.orders.empty());
}

TEST_F(BtlSceneOrders, WithoutTheSceneOnScreenTheBattlePlaysOn)
{
    pop_scene();
    btl_st().auto_turn = 0;
    btl_st().result = btl_res::running;
    btl_scene_run_frame();
    EXPECT_EQ(btl_st().auto_turn, 1);
}

TEST(BtlCursorNum, KindsBeyondTheCursorTableShowTheDefault)
{
    struct row_t {
        int32_t kind, num;
    };
    const row_t rows[] = {{0, 0}, {5, 5}, {7, 7}, {10, 10}, {14, 14}, {18, 18}, {19, 0}, {22, 0}, {-1, 0}};
    for (const row_t& r : rows)
        EXPECT_EQ(btl_cursor_num(r.kind), r.num) << r.kind;
}

// The runner lends its battle map to the scene for the battle: the scene shows it and keeps the
// player's turns without ending the battle, and gives it back undeleted afterwards.
TEST_F(BtlSceneOrders, TheRunnersMapIsLentToTheSceneForTheBattle)
{
    battle_ui_bind();
    loc_map_t lent;  // on the stack, as the runner keeps it: deleting it would abort
    loc_map_make(lent, 1, 24, 16, lgf_wide);
    btl_st().map = &lent;
    btl_log = Str(u"last battle");
    const size_t depth = scene_stack().size();
    btl_scene_enter(lent);
    EXPECT_EQ(current_scene(), s);
    EXPECT_EQ(scene_stack().size(), depth) << "a second battle does not stack the scene again";
    EXPECT_EQ(s->map.get(), &lent);
    EXPECT_TRUE(btl_log.empty());
    EXPECT_TRUE(btl_no_result()) << "entering does not leave the battle";
    // the player's wait runs frames instead of handing the turn to the computer
    btl_scene_run_frame();
    EXPECT_EQ(btl_st().auto_turn, 0);
    btl_scene_clear_map();
    EXPECT_EQ(s->map, nullptr);
    EXPECT_EQ(lent.width(), 24) << "the runner's map outlives the scene's hold";
    btl_st().map = nullptr;
}

// Ending the turn on the unit's own cell: once the order has run, neither its tip text nor the plan
// stays on screen while the other units act (the mouse still rests on the unit).
TEST_F(BtlSceneOrders, AnOrdersTipTextAndPlanGoWhenItHasRun)
{
    const bool simple = show_simple_act_tip;
    show_simple_act_tip = true;
    // The card builder lives above this folder: the power's name stands in for its card.
    pwr_svc().act_text = [](const Pwr& p, uint32_t) { return p.n; };
    btl_hooks().step_begin(*hero, false);
    Str tip_before;
    int32_t frames = 0;
    btl_ord_scene().run_frame = [&] {
        ++frames;
        if (frames == 1) {
            hover_cell(hero->pos);
            s->draw();
            s->cell_tip(tip_before);
        } else if (frames == 2) {
            release(UI_LBTN_UP);
        } else {
            btl_st().auto_turn = 1;
        }
    };
    btl_hooks().player_turn(*hero);
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, fid::pwr_ord_end_turn);
    const std::string end_turn = u8(pwr_by_id(fid::pwr_ord_end_turn).n);
    EXPECT_NE(u8(tip_before).find(end_turn), std::string::npos) << u8(tip_before);
    btl_run_queued(*hero);
    btl_hooks().step_end(*hero);
    s->draw();
    Str tip_after;
    s->cell_tip(tip_after);
    EXPECT_EQ(u8(tip_after).find(end_turn), std::string::npos) << u8(tip_after);
    EXPECT_NE(u8(tip_after).find(u8(hero->name)), std::string::npos) << "the unit under the mouse keeps its tip";
    EXPECT_TRUE(btl_hover_text.empty());
    EXPECT_TRUE(s->orders.empty());
    show_simple_act_tip = simple;
}

TEST_F(BtlSceneOrders, WithTheLogSwitchedOffNoPartOfItsPanelShows)
{
    ASSERT_TRUE(s->log_host != nullptr && s->log_bar_host != nullptr);
    EXPECT_FALSE(s->log_host->shown());
    EXPECT_FALSE(s->log_bar_host->shown());
}

// The log panel lies over the map: its lines let the mouse through to the cells under them,
// while its button bar keeps the mouse for itself.
class BtlSceneOrdersLog : public BtlSceneOrders {
protected:
    BtlSceneOrdersLog() { log_shown = 1; }
};

TEST_F(BtlSceneOrdersLog, ACellUnderTheLogLinesIsWalkedToAndTheBarStillScrolls)
{
    ASSERT_TRUE(s->log_host != nullptr && s->log_bar_host != nullptr);
    ASSERT_TRUE(s->log_host->shown());
    ASSERT_TRUE(s->log_bar_host->shown());
    auto* view = dynamic_cast<_log_mmo_t*>(s->log_view.get());
    auto* bar = dynamic_cast<lv_t*>(s->log_bar.get());
    ASSERT_TRUE(view != nullptr && bar != nullptr);
    btl_hooks().step_begin(*hero, false);
    btl_plan().input_off = false;
    bf_move_range(*hero, &btl_plan().mov_cells, nullptr);
    pt_t to = pt_none;
    for (const pt_t c : btl_plan().mov_cells)
        if (cheb_dist(c, hero->pos) == 1 && c != foe->pos)
            to = c;
    ASSERT_NE(to, pt_none);
    // The panel is moved so that its lines cover the cell, the bar right under them.
    const rect_t cr = btl_cell_rect(*s->vp, to, 1);
    const pt_t mid{cr.x + cr.w / 2, cr.y + cr.h / 2};
    s->log_host->move(mid.x - 40, mid.y - 40);
    s->log_bar_host->move(mid.x - 40, s->log_host->rect().y + s->log_host->rect().h);
    ASSERT_TRUE(view->rect().contains(mid));

    hover_cell(to);
    EXPECT_EQ(ui_hover_wnd(), current_scene_wnd()) << "the lines do not take the mouse";
    EXPECT_EQ(s->hover, to);
    press(UI_LBTN_DOWN);
    release(UI_LBTN_UP);
    ASSERT_EQ(hero->btl.orders.size(), 1u) << "the click under the lines gave the order";
    EXPECT_EQ(hero->btl.orders[0].id, fid::pwr_ord_move);
    EXPECT_EQ((pt_t{hero->btl.orders[0].x, hero->btl.orders[0].y}), to);

    // The bar's own items still take the click, and the map under them gets nothing.
    for (int i = 0; i < 60; ++i)
        log_add(u"line");
    ASSERT_TRUE(view->need_v);
    const int32_t end = view->scroll_y();
    ASSERT_GT(end, 0);
    key(0x4000004A);  // Home, through the window tree to the bar
    EXPECT_EQ(view->scroll_y(), 0);
    key(0x4000004D);  // End
    EXPECT_EQ(view->scroll_y(), end);
    click_item(bar, log_pi_top);
    EXPECT_TRUE(wnd_is_ancestor(ui_hover_wnd(), s->log_bar_host)) << "the bar keeps the mouse";
    EXPECT_EQ(view->scroll_y(), 0);
    EXPECT_EQ(hero->btl.orders.size(), 1u) << "no order from a click on the bar";
}

// ---- Hit previews ----

// The hit preview of the default attack: the cells it marks as the player sees them.
class BtlSceneHits : public BtlSceneOrders {
protected:
    void SetUp() override
    {
        BtlSceneOrders::SetUp();
        battle_ui_bind();  // the view tells the targeting rules which cells it shows
        btl_hooks().step_begin(*hero, false);
        btl_plan().input_off = false;
        bf_move_range(*hero, &btl_plan().mov_cells, nullptr);
        btl_marks_clear();
    }
    void TearDown() override
    {
        btl_marks_clear();
        show_all_hits_in_rng = all_;
        input.buttons = 0;
        input.set_key(SDLK_LALT, false);
        BtlSceneOrders::TearDown();
    }
    // The marked cells while the frame draws them.
    static std::vector<pt_t> marked()
    {
        std::vector<pt_t> v;
        for (const stat_marker_t& m : btl_marks)
            if (std::find(v.begin(), v.end(), m.cell) == v.end())
                v.push_back(m.cell);
        return v;
    }
    void set_asked(bool option, bool alt, bool mid)
    {
        show_all_hits_in_rng = option;
        input.set_key(SDLK_LALT, alt);
        input.buttons = mid ? SDL_BUTTON_MMASK : 0;
    }

private:
    bool all_ = show_all_hits_in_rng;
};

TEST_F(BtlSceneHits, TheDefaultPreviewIsAskedForByTheOptionAltOrTheMiddleButton)
{
    const struct {
        bool option, alt, mid, shown;
    } rows[] = {
        {false, false, false, false}, {true, false, false, true}, {false, true, false, true},
        {false, false, true, true},   {true, true, true, true},
    };
    for (const auto& r : rows) {
        set_asked(r.option, r.alt, r.mid);
        btl_marks_clear();
        btl_marks_default(*hero);
        EXPECT_EQ(marked() == std::vector<pt_t>{foe->pos}, r.shown) << r.option << r.alt << r.mid;
        btl_marks_clear();
        btl_marks_default_at(*hero, hero->pos);
        EXPECT_EQ(marked() == std::vector<pt_t>{foe->pos}, r.shown) << "from the cell " << r.option << r.alt << r.mid;
    }
}

// With the option on, the preview comes back after a cancel and after the orders are confirmed.
TEST_F(BtlSceneHits, WithTheOptionOnACancelAndAConfirmShowTheDefaultPreview)
{
    set_asked(true, false, false);
    const int32_t strike = hero->atk_act();
    ASSERT_GT(strike, 0);
    btl_select_act(strike, 0);
    ASSERT_EQ(btl_plan().sel_act, strike);
    btl_marks_clear();
    hover_cell({hero->pos.x, hero->pos.y - 3});
    press(UI_RBTN_DOWN);
    release(UI_RBTN_UP);
    EXPECT_EQ(btl_plan().sel_act, 0) << "the right release cancelled";
    EXPECT_EQ(marked(), std::vector<pt_t>{foe->pos}) << "the preview after the cancel";
    hover_cell(foe->pos);
    btl_marks_clear();
    release(UI_LBTN_UP);
    ASSERT_FALSE(hero->btl.orders.empty()) << "the attack was confirmed";
    EXPECT_EQ(marked(), std::vector<pt_t>{foe->pos}) << "the preview after the confirmation";
    hero->btl.orders.clear();
    // Without the option, Alt or the middle button nothing comes back.
    set_asked(false, false, false);
    btl_select_act(strike, 0);
    btl_marks_clear();
    hover_cell({hero->pos.x, hero->pos.y - 3});
    press(UI_RBTN_DOWN);
    release(UI_RBTN_UP);
    EXPECT_EQ(btl_plan().sel_act, 0);
    EXPECT_TRUE(marked().empty());
}

// A planned move shows the hits from the cell it ends on, and the frame keeps them, with the
// option and with Alt held.
TEST_F(BtlSceneHits, APlannedMoveShowsTheHitsFromItsCell)
{
    foe->pos = {hero->pos.x + 3, hero->pos.y};
    bf_move_range(*hero, &btl_plan().mov_cells, nullptr);
    const pt_t to{hero->pos.x + 2, hero->pos.y + 1};
    ASSERT_NE(std::find(btl_plan().mov_cells.begin(), btl_plan().mov_cells.end(), to), btl_plan().mov_cells.end());
    for (const bool alt : {false, true}) {
        set_asked(!alt, alt, false);
        btl_marks_clear();
        hover_cell({hero->pos.x - 1, hero->pos.y});
        btl_marks_default(*hero);
        EXPECT_TRUE(marked().empty()) << "the foe is out of reach where the hero stands";
        hover_cell(to);
        ASSERT_EQ(btl_plan().orders.size(), 1u);
        EXPECT_EQ(btl_plan().orders[0].id, fid::pwr_ord_move);
        EXPECT_EQ(marked(), std::vector<pt_t>{foe->pos}) << "alt " << alt;
        s->refresh_hover();
        s->draw();
        EXPECT_EQ(marked(), std::vector<pt_t>{foe->pos}) << "the next frame keeps them, alt " << alt;
        EXPECT_EQ(hero->pos, (pt_t{10, 8})) << "the trial move is undone";
    }
    set_asked(false, false, false);
    btl_marks_clear();
    hover_cell({hero->pos.x - 1, hero->pos.y});
    hover_cell(to);
    EXPECT_TRUE(marked().empty()) << "nothing asked for: no preview";
}

// While Alt is held the preview comes back after every hover change that clears it.
TEST_F(BtlSceneHits, HeldAltShowsThePreviewAgainAfterTheHoverMoves)
{
    set_asked(false, true, false);
    hover_cell({hero->pos.x, hero->pos.y - 1});
    const pt_t far{23, 15};
    ASSERT_EQ(std::find(btl_plan().mov_cells.begin(), btl_plan().mov_cells.end(), far), btl_plan().mov_cells.end());
    hover_cell(far);
    EXPECT_TRUE(btl_plan().orders.empty()) << "nothing planned there";
    EXPECT_EQ(marked(), std::vector<pt_t>{foe->pos}) << "the preview of the held Alt is back";
    // Released, the next hover change leaves it cleared.
    set_asked(false, false, false);
    s->refresh_hover();
    hover_cell({far.x - 1, far.y});
    EXPECT_TRUE(marked().empty());
}

}  // namespace btl_scene_orders_test
