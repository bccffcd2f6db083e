// The battle scene: one scene for every battle, entered once and resumed each time, the result
// of leaving a running battle, the zoom limits and its clamped reading, the view following a cell,
// the automatic-battle button, and the frame drawn step by step through a recording layer:
// unseen units, Alt labels, flash frames and the two passes of cell marks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/clock.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "gui/box.h"
#include "gui/tale_dlg.h"
#include "rules/fixed_ids.h"
#include "battle/loop/btl_rule_opts.h"
#include "gui/menu.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_runner.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/u_signs.h"
#include "gui/ctl_fact.h"
#include "gui/log.h"
#include "gui/wnd_held.h"
#include "gui/wnd_kit.h"
#include "maps/map_opts.h"
#include "support/hook_census_gen.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace btl_scene_test {

// One call of the recording layer.
struct call_t {
    int32_t step;     // drawing step it came in
    std::string what; // picture name, "unit:<side>", "label:<text>" or "text:<mark-up>"
    uint32_t tint;    // tint of a picture or unit
    rect_t r;         // where
    uint32_t fx = 0;  // effect flags of a picture
};

class rec_layer_t : public btl_draw_layer_t {
public:
    void step(int32_t n) override { steps.push_back(cur = n); }
    void pic(const char16_t* name, tex_t*, const rect_t& r, uint32_t tint, uint32_t fx) override
    {
        calls.push_back({cur, utf8_from_wcs(name), tint, r, fx});
    }
    void unit(const unit_t& u, const rect_t& r, uint32_t tint) override
    {
        calls.push_back({cur, "unit:" + std::to_string(u.btl.side), tint, r});
    }
    void label(const Str& text, const rect_t& r) override
    {
        calls.push_back({cur, "label:" + utf8_from_wcs(text.view()), 0, r});
    }
    void text(const Str& markup, const rect_t& r, int32_t, uint32_t, int) override
    {
        calls.push_back({cur, "text:" + utf8_from_wcs(markup.view()), 0, r});
    }
    std::vector<const call_t*> of(const std::string& what) const
    {
        std::vector<const call_t*> v;
        for (const call_t& c : calls)
            if (c.what == what)
                v.push_back(&c);
        return v;
    }
    std::vector<int32_t> steps;
    std::vector<call_t> calls;
    int32_t cur = 0;
};

class BtlScene : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        main_ui_reset();
        btl_ts = 64;
        show_bf_pnl_r = 1;
        edge_vp_scroll = false;
        ani_vp = false;
        btl_wait_ms = 0;
        add_scene();
        bool made = false;
        s = btl_scene_get(&made);
        ASSERT_TRUE(made);
        s->map = std::make_unique<text_map_t>(std::vector<std::string>(20, std::string(20, '.')));
        scene_push(s, made);
        s->set_map_size();
        btl_draw_layer_set(&rec);
    }
    void TearDown() override
    {
        btl_draw_layer_set(nullptr);
        delete_scenes();
        btl_scene_drop();
        WndKit::TearDown();
        main_ui_reset();
        btl_ts = ts_;
        show_bf_pnl_r = pnl_;
        edge_vp_scroll = edge_;
        ani_vp = ani_;
        vp_out_only = out_;
        btl_wait_ms = wait_;
        auto_vp = auto_;
        btl_sel_act = 0;
        btl_sel_arg = 0;
        btl_hover_u = nullptr;
        btl_hover_text = Str();
        btl_cur_mark = pt_none;
        btl_input_off = false;
    }

    hook_state_guard_t hooks;
    btl_scope_t scope{std::vector<std::string>(20, std::string(20, '.'))};
    rec_layer_t rec;
    _btl_scene_t* s = nullptr;

private:
    int32_t ts_ = btl_ts, pnl_ = show_bf_pnl_r, out_ = vp_out_only, wait_ = btl_wait_ms;
    bool edge_ = edge_vp_scroll, ani_ = ani_vp, auto_ = auto_vp;
};

TEST_F(BtlScene, ASecondBattleResumesTheSameSceneWithoutEnteringAgain)
{
    EXPECT_EQ(s->kind, 7);
    EXPECT_EQ(s->tool_bar_builds, 1);
    ASSERT_NE(s->btn_flee, nullptr);
    wnd_t* const flee = s->btn_flee;
    ASSERT_EQ(s->btn_loc->keys, std::vector<int32_t>{'h'});
    // leaving a running battle gives result 1; a set result stays
    pop_scene();
    EXPECT_EQ(btl_st().result, btl_res::left);
    btl_st().result = btl_res::won;
    btl_sel_act = 5;
    btl_hover_text = Str(u"x");
    s->mov_cells = {{1, 1}};
    bool made = true;
    EXPECT_EQ(btl_scene_get(&made), s);
    EXPECT_FALSE(made);
    scene_push(s, made);
    EXPECT_EQ(s->tool_bar_builds, 1);
    EXPECT_EQ(s->btn_flee, flee);
    EXPECT_EQ(btl_sel_act, 0);
    EXPECT_TRUE(btl_hover_text.empty());
    EXPECT_TRUE(s->mov_cells.empty());
    EXPECT_TRUE(btl_input_off);
    pop_scene();
    EXPECT_EQ(btl_st().result, btl_res::won);
}

TEST_F(BtlScene, DestroyedPanelsAreNotTakenForNewWindowsAtTheirAddresses)
{
    main_ui_t& ui = main_ui();
    ASSERT_TRUE(main_ui_built());
    wnd_t* const foot = main_ui_footer();
    ASSERT_NE(foot, nullptr);
    ASSERT_NE(ui.u_pnl, nullptr);
    // The bottom bar, then the unit panel alone, then the side panel with what stands in it: each
    // destroyed and a new window made on its address.
    ui_wnd_reuse_next(foot);
    ui_destroy_wnd(foot);
    wnd_t* s1 = ui_new_overlay(0, 0, 10, 10);
    ASSERT_EQ(s1, foot);
    EXPECT_EQ(main_ui_footer(), nullptr);
    EXPECT_EQ(ui.act_bar, nullptr) << "the action bar went with the bottom bar";
    EXPECT_EQ(main_ui_act_bar(), nullptr);
    // The scene's tool bar and its buttons stood in the bottom bar: none is taken for the newcomer.
    EXPECT_EQ(s->tool_bar.get(), nullptr);
    EXPECT_EQ(s->btn_flee.get(), nullptr);
    EXPECT_EQ(s->btn_act_grp.get(), nullptr);
    wnd_t* const pnl = ui.u_pnl;
    ui_wnd_reuse_next(pnl);
    ui_destroy_wnd(pnl);
    wnd_t* s2 = ui_new_overlay(0, 0, 10, 10);
    ASSERT_EQ(s2, pnl);
    unit_t u;
    u.name = Str(u"Aldric");
    main_ui_show_unit(&u);
    EXPECT_TRUE(s2->text().empty()) << "the unit's header stays out of the newcomer";
    wnd_t* const side = ui.side;
    ui_wnd_reuse_next(side);
    ui_destroy_wnd(side);
    wnd_t* s3 = ui_new_overlay(0, 0, 10, 10);
    ASSERT_EQ(s3, side);
    EXPECT_FALSE(main_ui_built());
    EXPECT_EQ(main_ui_minimap(), nullptr);
    EXPECT_EQ(ui.u_pnl, nullptr);
    EXPECT_EQ(ui.u_pnl_strip, nullptr);
    main_ui_show_unit(nullptr);
    for (wnd_t* w : {s1, s2, s3})
        ui_destroy_wnd(w);
}

TEST_F(BtlScene, EveryBattleStartsWithAnEmptyLog)
{
    battle_ui_bind();
    ASSERT_NE(s->log_view, nullptr);
    // The first bout's lines in the panel; the bout ends and the next begins on the same scene.
    s->log_view->set_text(Str(u"Aldric Vane hits the wolf."), true);
    pop_scene();
    text_map_t next(std::vector<std::string>(12, std::string(12, '.')));
    btl_scene_enter(next);
    EXPECT_EQ(current_scene(), s);
    EXPECT_TRUE(s->log_view->text().empty()) << u8(s->log_view->text());
    EXPECT_TRUE(btl_log.empty());
    btl_scene_clear_map();
}

TEST_F(BtlScene, ZoomKeepsToItsLimitsAndTheConfiguredSizeIsClamped)
{
    struct row_t {
        int32_t from;
        uint32_t code;
        int32_t key;
        int32_t want;
    };
    const row_t rows[] = {
        {32, UI_WHEEL_DOWN, 0, 32}, {128, UI_WHEEL_UP, 0, 128}, {96, UI_WHEEL_DOWN, 0, 80},
        {96, UI_WHEEL_UP, 0, 112},  {48, UI_KEY_DOWN, 0x40000056, 32}, {112, UI_KEY_DOWN, 0x40000057, 128},
    };
    for (const row_t& r : rows) {
        btl_ts = r.from;
        s->vp->relayout();
        s->on_cmd({r.code, r.key, 0}, &ui_desktop_wnd());
        EXPECT_EQ(btl_ts, r.want) << r.from << " " << std::hex << r.code;
    }
    // the map point under the mouse stays there
    btl_ts = 64;
    s->vp->relayout();
    btl_vp_center(*s->vp, {10, 10});
    mouse_to(s->vp->col_to_x(10) + 32, s->vp->row_to_y(10) + 32);
    s->on_cmd({UI_WHEEL_UP, 0, 0}, &ui_desktop_wnd());
    EXPECT_EQ(btl_ts, 80);
    EXPECT_EQ(s->vp->cell_under({s->vp->col_to_x(10) + 40, s->vp->row_to_y(10) + 40}), (pt_t{10, 10}));
    EXPECT_EQ(s->vp->col_to_x(10) + 40, input.pos.x);
    for (const auto& [cfg, want] : std::vector<std::pair<int32_t, int32_t>>{{20, 32}, {200, 128}, {80, 80}}) {
        btl_ts = cfg;
        pop_scene();
        scene_push(s, false);
        EXPECT_EQ(btl_ts, want) << cfg;
    }
}

// The display menu opened from the tool bar: each item as "<value><mark>", the mark 'x' checked,
// 'o' an empty box, '-' no box; titles and separators left out.
TEST_F(BtlScene, TheDisplayMenuMarksWhatIsOnAndCarriesOutTheChoice)
{
    const int32_t grid = show_grid, bar = show_bf_us_bar, lit = show_precise_lit, tip = btl_tip_rb;
    int32_t signs_chosen = 0;
    btl_scene_hooks().signs_menu = [](menu_t& m) { m.add_value_item(-12, Str(u"Class"), nullptr); };
    btl_scene_hooks().signs_choose = [&signs_chosen](int32_t v) {
        signs_chosen = v;
        return true;
    };
    std::string rows;
    std::map<int32_t, std::string> caps;
    // Opens the menu with the button and chooses the item of a value (0: none).
    auto run = [&](int32_t pick) {
        int32_t frames = 0;
        app_hooks().layout = [&, pick] {
            menu_t* m = ui_menu();
            if (!m->list_at(0) || !m->list_at(0)->shown()) {
                if (++frames > 20) end_modal(modal_cancel);
                return;
            }
            rows.clear();
            for (li_t* it : m->items) {
                if (it->flags & (lif_sep | lif_hdr))
                    continue;
                const char mark = (it->flags & lif_no_check) ? '-' : it->checked() ? 'x' : 'o';
                rows += std::to_string(it->value) + mark + " ";
                caps[it->value] = u8(it->caption());
                if (pick != 0 && it->value == pick)
                    m->chosen = it;
            }
            end_modal(modal_cancel);
        };
        s->on_cmd({UI_COMMAND, 0, 0}, s->btn_cfg);
        app_hooks().layout = nullptr;
        EXPECT_FALSE(rows.empty()) << "the display menu never showed";
    };
    btl_ts = 64;
    show_grid = 1;
    show_bf_us_bar = 0;
    show_precise_lit = 0;
    btl_tip_rb = 0;
    s->vp->relayout();
    run(48);
    EXPECT_EQ(rows, "-12- 32- 48- 64x 80- 96- 112- 128- 1001o 1002x 1003o 1004x 1005o ");
    EXPECT_NE(caps[1002].find("kb/k_g"), std::string::npos) << caps[1002];
    EXPECT_NE(caps[1004].find("kb/k_tab"), std::string::npos) << caps[1004];
    EXPECT_EQ(btl_ts, 48) << "a size chosen is the new tile size";
    run(cfg_item::us_bar);
    EXPECT_EQ(rows, "-12- 32- 48x 64- 80- 96- 112- 128- 1001o 1002x 1003o 1004x 1005o ");
    EXPECT_EQ(show_bf_us_bar, 1);
    run(-12);
    EXPECT_EQ(rows, "-12- 32- 48x 64- 80- 96- 112- 128- 1001o 1002x 1003o 1004x 1005x ");
    EXPECT_EQ(signs_chosen, -12) << "a sign's choice goes to its section";
    show_grid = grid;
    show_bf_us_bar = bar;
    show_precise_lit = lit;
    btl_tip_rb = tip;
}

TEST_F(BtlScene, TheViewFollowsACellOnlyWhenAskedTo)
{
    auto_vp = true;
    btl_vp_center(*s->vp, {3, 3});
    const pt_t at = s->vp->scroll();
    vp_out_only = 1;
    btl_view_cell({3, 3});
    EXPECT_EQ(s->vp->scroll(), at);
    btl_view_cell({18, 18});
    EXPECT_NE(s->vp->scroll(), at);
    btl_vp_center(*s->vp, {3, 3});
    vp_out_only = 0;
    btl_view_cell({4, 4});
    EXPECT_NE(s->vp->scroll(), at);
    auto_vp = false;
    btl_vp_center(*s->vp, {3, 3});
    btl_view_cell({18, 18});
    EXPECT_EQ(s->vp->scroll(), at);
}

TEST_F(BtlScene, TheAutoButtonSetsTheRoundLoopsFlagAndTheHooksReachTheCurrentScene)
{
    btl_st().auto_turn = 0;
    s->on_cmd({UI_COMMAND, 0, 0}, s->btn_auto);
    EXPECT_EQ(btl_st().auto_turn, 1);
    EXPECT_EQ(&btl_auto(), &btl_st().auto_turn);
    battle_ui_bind();
    EXPECT_TRUE(btl_hooks().scene_current());
    unit_t& a = scope.add({0, {2, 2}});
    btl_hooks().seen_by_player = [](pt_t c) { return c.x < 10; };
    unit_t& b = scope.add({1, {15, 2}});
    btl_hooks().on_act_start(b);
    EXPECT_NE(s->notice.rfind(u"misc/face_unkn"), -1);
    btl_hooks().clear_notice(b);
    EXPECT_TRUE(s->notice.empty());
    btl_hooks().on_act_start(a);
    EXPECT_TRUE(s->notice.empty());
    EXPECT_EQ(main_ui().last_unit, &a);
    // another scene on top: the hooks reach nothing
    add_scene();
    EXPECT_FALSE(btl_hooks().scene_current());
    btl_hooks().on_act_start(b);
    EXPECT_TRUE(s->notice.empty());
}

TEST_F(BtlScene, AFrameIsDrawnInItsSixteenSteps)
{
    s->draw();
    std::vector<int32_t> want;
    for (int32_t i = 1; i <= 16; ++i)
        want.push_back(i);
    EXPECT_EQ(rec.steps, want);
}

TEST_F(BtlScene, AnUnseenUnitShowsOnlyItsEffectPicture)
{
    // The effect picture of a unit is its aura's, as the start-up binds it.
    battle_ui_bind();
    btl_hooks().seen_by_player = [](pt_t c) { return c.x < 10; };
    scope.add({0, {2, 2}});
    scope.add({1, {6, 2}});
    scope.add({1, {12, 2}});  // unseen, no effect: nothing
    unit_t& glowing = scope.add({2, {13, 2}});  // unseen, with an aura: only its picture
    glowing.pwrs.add(271, false);
    const std::string glow = u8(aura_eff_path(271));
    btl_vp_center(*s->vp, {8, 4});
    s->draw();
    EXPECT_EQ(rec.of("unit:0").size(), 1u);
    EXPECT_EQ(rec.of("unit:1").size(), 1u);
    EXPECT_TRUE(rec.of("unit:2").empty());
    ASSERT_EQ(rec.of(glow).size(), 1u) << glow;
    EXPECT_EQ(rec.of(glow)[0]->step, 10);
    // mini-map dots: seen units and the one with an effect picture
    rec.calls.clear();
    s->draw_minimap();
    EXPECT_EQ(rec.of("ui/mm_dot_b").size(), 1u);
    EXPECT_EQ(rec.of("ui/mm_dot_r").size(), 2u);
    EXPECT_EQ(s->tile_shade({12, 2}), 0.5);
    EXPECT_EQ(s->tile_shade({2, 2}), 1.0);
}

TEST_F(BtlScene, AltShowsHitPointsAndBattleOrderUnderFullBrightness)
{
    unit_t& a = scope.add({0, {2, 2}});
    a.drv[121] = 14;
    a.hp = 9;
    scope.add({1, {4, 2}});
    btl_vp_center(*s->vp, {3, 3});
    const auto hp_texts = [&] {
        std::vector<const call_t*> v;
        for (const call_t& c : rec.calls)
            if (c.what.rfind("text:", 0) == 0 && c.what.find(">9</c>") != std::string::npos)
                v.push_back(&c);
        return v;
    };
    s->draw();
    EXPECT_TRUE(hp_texts().empty());
    rec.calls.clear();
    input.buttons = SDL_BUTTON_MMASK;
    s->draw();
    input.buttons = 0;
    ASSERT_EQ(hp_texts().size(), 1u) << "the hit points of the unit at 9";
    EXPECT_EQ(rec.of("label:1").size(), 1u);
    EXPECT_EQ(rec.of("label:2").size(), 1u);
    EXPECT_EQ(rec.of("unit:0")[0]->tint, 0xFFFFFFFFu);
}

TEST_F(BtlScene, AFlashOfTwelveShowsItsColourOnTenFrames)
{
    struct row_t {
        bool heal;
        uint32_t colour;
    };
    for (const row_t r : {row_t{false, 0xffee3366}, row_t{true, 0xff66ee99}}) {
        unit_t& u = scope.add({0, {2, 2}});
        (r.heal ? u.heal_flash : u.hit_flash) = 12;
        btl_vp_center(*s->vp, {3, 3});
        int32_t coloured = 0;
        for (int i = 0; i < 14; ++i) {
            rec.calls.clear();
            s->draw();
            coloured += rec.of("unit:0").at(0)->tint == r.colour ? 1 : 0;
        }
        EXPECT_EQ(coloured, 10) << r.heal;
        EXPECT_EQ(u.hit_flash + u.heal_flash, 0);
        btl_st().units.clear();
    }
}

TEST_F(BtlScene, CellMarksComeInTwoPassesAroundTheUnits)
{
    unit_t& u = scope.add({0, {2, 2}});
    btl_st().cur_u = &u;
    btl_vp_center(*s->vp, {3, 3});
    s->mov_cells = {{3, 2}, {4, 2}};
    s->mov_marks = s->mov_cells;
    s->path_cells = {{3, 2}, {4, 2}};
    s->draw();
    ASSERT_EQ(rec.of("tile_marks/mov").size(), 2u);
    EXPECT_EQ(rec.of("tile_marks/mov")[0]->step, 7);
    ASSERT_EQ(rec.of("tile_marks/path").size(), 2u);
    EXPECT_EQ(rec.of("tile_marks/path")[0]->step, 7);
    EXPECT_EQ(rec.of("tile_marks/path")[0]->tint, 0xffecf0f1u);
    EXPECT_EQ(rec.of("tile_marks/cur_u").at(0)->step, 8);
    // a planned step is green; a selected action shows range and area instead
    rec.calls.clear();
    s->orders = {btl_order_t{1, 0, 3, 2, 0x40000}};
    s->draw();
    EXPECT_EQ(rec.of("tile_marks/path").at(0)->tint, 0xff27ae60u);
    rec.calls.clear();
    btl_sel_act = 2;
    s->rng_cells = {{5, 5}};
    s->aoe_cells = {{5, 5}, {6, 5}};
    s->draw();
    EXPECT_TRUE(rec.of("tile_marks/mov").empty());
    EXPECT_EQ(rec.of("tile_marks/rng").size(), 1u);
    EXPECT_EQ(rec.of("tile_marks/aoe").size(), 2u);
    // no marks once the battle is over
    rec.calls.clear();
    btl_st().result = btl_res::won;
    s->draw();
    EXPECT_TRUE(rec.of("tile_marks/rng").empty());
    btl_sel_act = 0;
}

TEST_F(BtlScene, PathTints)
{
    struct row_t {
        bool step;
        int32_t v;
        uint32_t want;
    };
    for (const row_t r : {row_t{true, 9, 0xff27ae60}, row_t{false, 5, 0xffc0392b}, row_t{false, 7, 0xffc0392b},
                          row_t{false, 4, 0xffd35400}, row_t{false, 3, 0xfff39c12}, row_t{false, 2, 0xffecf0f1}})
        EXPECT_EQ(btl_path_tint(r.step, r.v), r.want) << r.v;
}

}  // namespace btl_scene_test

namespace btl_scene_test {

TEST_F(BtlScene, AStepPlansTheMovementOfASeenUnitAndTheComputersStepsPause)
{
    std::vector<int32_t> waits;
    btl_wait_ms = 500;
    btl_scene_hooks().wait = [&waits](int32_t ms) { waits.push_back(ms); };
    btl_hooks().seen_by_player = [](pt_t c) { return c.x < 10; };
    // The units here carry no action records: the gate lets the move through.
    btl_hooks().u_can_use_act = [](const unit_t&, int32_t) { return true; };
    unit_t& a = scope.add({0, {2, 2}});
    a.drv[drv_spd] = 1;
    unit_t& b = scope.add({1, {15, 2}});
    s->step_begin(a, false);
    EXPECT_FALSE(s->mov_cells.empty());
    EXPECT_FALSE(s->mov_marks.empty());
    EXPECT_TRUE(waits.empty());
    s->step_end(a);
    EXPECT_TRUE(s->mov_cells.empty());
    EXPECT_TRUE(s->mov_marks.empty());
    s->step_begin(a, true);
    EXPECT_EQ(waits, std::vector<int32_t>{500});
    // an unseen unit's step: no plan, no pause
    s->step_end(a);
    s->step_begin(b, true);
    EXPECT_TRUE(s->mov_cells.empty());
    EXPECT_EQ(waits.size(), 1u);
    // the turn passing pauses once; unseen units' turns pause on their notice
    s->focus_unit(&a, &b);
    s->on_act_start(b);
    EXPECT_EQ(waits, (std::vector<int32_t>{500, 500, 500}));
}

}  // namespace btl_scene_test

namespace btl_scene_test {

TEST_F(BtlScene, TheHoveredUnitsAuraIsDrawnByItsKindAndRadius)
{
    unit_t& u = scope.add({0, {6, 6}});
    btl_vp_center(*s->vp, {6, 6});
    btl_scene_hooks().aura_good = [](int32_t pwr) { return pwr == 10; };
    btl_scene_hooks().aura_song = [](int32_t pwr) { return pwr == 20; };
    struct row_t {
        int32_t pwr, radius;
        const char* pic;
        int32_t grow;  // cells grown on every side
        uint32_t fx;
    };
    const row_t rows[] = {
        {10, 2, "effects/_aura_good", 2, 0x100000},
        {20, 1, "effects/_aura_mus", 1, 0x100000},
        {30, 3, "effects/_aura_bad", 3, 0x100000},
        {10, 64, "effects/_aura_good", 1, 0x101000},
    };
    for (const row_t& r : rows) {
        btl_scene_hooks().aura_of = [r](const unit_t&, int32_t& pwr, int32_t& radius) {
            pwr = r.pwr;
            radius = r.radius;
            return true;
        };
        btl_hover_u = &u;
        rec.calls.clear();
        s->draw();
        ASSERT_EQ(rec.of(r.pic).size(), 1u) << r.pwr << " " << r.radius;
        const call_t& c = *rec.of(r.pic)[0];
        const rect_t ur = rec.of("unit:0").at(0)->r;
        EXPECT_EQ(c.r, (rect_t{ur.x - r.grow * 64, ur.y - r.grow * 64, ur.w + 2 * r.grow * 64, ur.h + 2 * r.grow * 64}));
        EXPECT_EQ(c.fx, r.fx);
        // not hovered: no aura
        btl_hover_u = nullptr;
        rec.calls.clear();
        s->draw();
        EXPECT_TRUE(rec.of(r.pic).empty());
    }
}

TEST_F(BtlScene, TheCellTipJoinsTheHoveredUnitAndTheOrderText)
{
    unit_t& u = scope.add({0, {6, 6}});
    u.hp = 7;
    u.drv[drv_max_hp] = 12;
    u.btl.bflags |= 1u;  // the player has seen it: its hit points are told
    Str tip;
    EXPECT_FALSE(s->cell_tip(tip));
    btl_hover_u = &u;
    btl_hover_text = Str(u"Move here");
    ASSERT_TRUE(s->cell_tip(tip));
    const std::string t = utf8_from_wcs(tip.view());
    EXPECT_NE(t.find(">7</c><c=a>/</c><c=w>12</c>)</b>"), std::string::npos) << t;
    EXPECT_NE(t.find("<hr>Move here"), std::string::npos) << t;
    btl_hover_u = nullptr;
    btl_hover_text = Str();
}

}  // namespace btl_scene_test

namespace btl_scene_test {

// The scene's own services as the game runs them: the runner's scene steps, its question and the
// attack-of-opportunity question in their dialogs, the aura rules and the pause.
class BtlSceneOwn : public BtlScene {
protected:
    void SetUp() override
    {
        BtlScene::SetUp();
        // Once a frame of the innermost modal run; a run the case does not end is ended.
        app_hooks().layout = [this] {
            if (++frames > 300) {
                end_modal(modal_quit);
                return;
            }
            if (wnd_t* top = modal_top(); top && script)
                script(top);
        };
    }
    hook_state_guard_t hooks;
    std::function<void(wnd_t*)> script;  // what the player does in the open dialog
    int32_t frames = 0;
};

TEST_F(BtlSceneOwn, TheRunnerShowsTheBattleOnTheSceneAndLetsGoOfItsMap)
{
    pop_scene();
    text_map_t next(std::vector<std::string>(12, std::string(12, '.')));
    btl_run_scene_enter(next);
    EXPECT_EQ(current_scene(), s);
    EXPECT_EQ(s->map.get(), &next);
    btl_run_scene_clear();
    EXPECT_EQ(s->map.get(), nullptr);
}

TEST_F(BtlSceneOwn, TheQuestionsAreAskedInTheirDialogs)
{
    // The encounter's question: the tale dialog with its text; attacking fights, anything else declines.
    for (const int32_t answer : {modal_ok, modal_cancel}) {
        std::string shown;
        script = [&](wnd_t* top) {
            if (auto* d = dynamic_cast<tale_dlg_t*>(top)) {
                shown = u8(d->text->text());
                end_modal(answer);
            }
        };
        EXPECT_EQ(btl_run_ask(Str(u"Halt! Who goes there?")), answer);
        EXPECT_EQ(shown, "Halt! Who goes there?");
    }
    // The question before a move that draws free attacks: a confirmation box.
    const bool ao_keep = ao_prompt;
    ao_prompt = true;
    for (const int32_t answer : {modal_ok, modal_cancel}) {
        bool boxed = false;
        script = [&](wnd_t* top) {
            if (dynamic_cast<mmo_dlg_t*>(top) != nullptr) {
                boxed = true;
                end_modal(answer);
            }
        };
        EXPECT_EQ(s->confirm_ao(), answer == modal_ok);
        EXPECT_TRUE(boxed);
    }
    ao_prompt = ao_keep;
}

TEST_F(BtlSceneOwn, TheAuraRulesTellAGoodAuraFromABadOne)
{
    unit_t& u = scope.add({0, {6, 6}});
    btl_vp_center(*s->vp, {6, 6});
    const struct {
        int32_t pwr;
        const char* pic;
    } rows[] = {{fid::pwr_aura_rally, "effects/_aura_good"}, {fid::pwr_aura_dread, "effects/_aura_bad"}};
    for (const auto& r : rows) {
        btl_scene_hooks().aura_of = [&r](const unit_t&, int32_t& pwr, int32_t& radius) {
            pwr = r.pwr;
            radius = 1;
            return true;
        };
        btl_hover_u = &u;
        rec.calls.clear();
        s->draw();
        EXPECT_EQ(rec.of(r.pic).size(), 1u) << r.pwr;
    }
    btl_hover_u = nullptr;
}

TEST_F(BtlSceneOwn, TheScenesPauseRunsFramesThatLong)
{
    btl_wait_ms = 250;
    const uint32_t from = tick_count();
    btl_wait();
    EXPECT_GE(tick_count() - from, 250u);
    EXPECT_GT(frames, 1) << "frames are drawn while the battle pauses";
}

TEST_F(BtlSceneOwn, TheAnimationsAndOrdersWaitOnTheSceneItself)
{
    // A pause of the animations and of the orders: frames that long.
    btl_wait_ms = 1;
    uint32_t from = tick_count();
    btl_ani_wait_ms(200);
    EXPECT_GE(tick_count() - from, 200u);
    btl_wait_ms = 250;
    from = tick_count();
    btl_ord_wait(0);
    EXPECT_GE(tick_count() - from, 250u);

    // The battle's missiles and effects are waited for until they are done.
    for (const bool orders : {false, true}) {
        auto a = std::make_unique<custom_ani_t>();
        a->flags = btl_ani_blocking;
        a->fn = [](custom_ani_t& self) { self.done = self.elapsed >= 0.3; };
        const int32_t id = ani_mgr().add(std::move(a));
        if (orders)
            btl_ord_wait_anis();
        else
            btl_wait_blocking();
        EXPECT_FALSE(ani_mgr().alive(id)) << (orders ? "orders" : "animations");
        ani_mgr().remove(id);
    }

    // An order's frame is a frame of the scene.
    const int32_t before = frames;
    btl_ord_run_frame();
    EXPECT_GT(frames, before);
}

TEST_F(BtlSceneOwn, TheOrdersShowTheUnitAndGlideToTheCell)
{
    unit_t& u = scope.add({0, {6, 6}});
    u.name = Str(u"Aldric");
    btl_ord_show_unit(u);
    EXPECT_EQ(main_ui().last_unit, &u);

    // The view glides to the cell over frames of the program's own loop.
    auto_vp = true;
    ani_vp = true;
    vp_out_only = 0;
    btl_vp_center(*s->vp, {2, 2});
    ASSERT_FALSE(btl_cell_in_view(*s->vp, {18, 18}));
    const int32_t before = frames;
    btl_ord_view_cell({18, 18});
    EXPECT_TRUE(btl_cell_in_view(*s->vp, {18, 18}));
    EXPECT_GT(frames - before, 10) << "frames drawn while the view glides";
}

}  // namespace btl_scene_test
