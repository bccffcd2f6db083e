// Player orders: planning from the hovered cell (move, attack from here or after a move, the
// ethereal rule, the own cell), the player's wait and what ends it, clicks, selection and mode
// powers, cursor kinds with cover, and the order's machine-word argument.
#include "battle/btl_area_fixture.h"

#include <string>

#include "app/ui_msg.h"
#include "battle/field/btl_default_marks.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_move.h"
#include "units/stats/u_stat_q.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/main_ui.h"
#include "rules/fixed_ids.h"
#include "rules/rule_enums.h"
#include "rules/pwr_facts.h"
#include "sheets/pwr_text.h"
#include "rules/pwr.h"
#include "battle/orders/btl_can_use.h"
#include "battle/field/btl_targeting.h"
#include "maps/loc_tile.h"
#include "support/hook_census_gen.h"

namespace btl_orders_test {

// Action ids: unarmed strike, melee attack, a ranged spell, a mode power, an area spell.
constexpr int32_t fob = 383, melee = 2, bolt = 700, mode = 701, ball = 702;

class BtlOrders : public BtlAreaTest {
protected:
    std::vector<std::string> rows() const override
    {
        return {"............", "............", "............", "............", "............"};
    }
    void SetUp() override
    {
        BtlAreaTest::SetUp();
        saved_scene_ = btl_ord_scene();
        saved_plan_ = btl_plan();
        saved_btl_hooks_ = btl_hooks();
        btl_ord_scene() = btl_ord_scene_t{};
        btl_plan() = btl_plan_t{};
        // The orders' own rules, without the bar's or the rules' questions for an argument.
        btl_ord_scene().arg_prompt = [](unit_t&, int32_t, intptr_t&) { return true; };
        btl_ord_scene().float_text = [this](const Str& t, const unit_t& u, uint32_t col, uint32_t flags) {
            floats.push_back(u8(u.name) + ":" + u8(t) + ":" + std::to_string(col) + ":" + std::to_string(flags));
        };
        for (int32_t id : {fob, melee}) {
            act_t& a = static_cast<act_t&>(*pwr_new(id, true));
            a.rng = 1, a.atk = 1, a.def = 1, a.cost = 3;
            a.flags |= 0x4;  // held by every unit
        }
        // Walking is an order every unit may give until it has walked this turn.
        act_t& mv = static_cast<act_t&>(*pwr_new(fid::pwr_ord_move, true));
        mv.flags |= 0x4, mv.rng = -12, mv.cost = 2;
        act_t& b = static_cast<act_t&>(*pwr_new(bolt, true));
        b.rng = 6, b.atk = 2, b.def = 1, b.cost = 3;
        act_t& m = static_cast<act_t&>(*pwr_new(mode, true));
        m.flags2 |= pwf2_kind2;
        m.n = u"Fury";
        act_t& f = static_cast<act_t&>(*pwr_new(ball, true));
        f.rng = 6, f.aoe = 1, f.atk = 2, f.def = 1, f.cost = 3;
        def_act_marks_clear();
        hero = &at("hero", {1, 2}, 0);
        hero->drv[drv_spd] = 3;
        hero->atk_left_383 = hero->atk_left_mle = 1;
        hero->atk_left_rng = 6;
        btl_st().cur_u = hero;
        btl_plan().input_off = false;
        btl_plan().mov_cells.clear();
        bf_move_range(*hero, &btl_plan().mov_cells, nullptr);
    }
    void TearDown() override
    {
        def_act_marks_clear();
        btl_ord_scene() = saved_scene_;
        btl_plan() = saved_plan_;
        btl_hooks() = saved_btl_hooks_;
        BtlAreaTest::TearDown();
    }
    unit_t& at(const char* name, pt_t pos, int32_t side)
    {
        unit_t& u = unit(name, pos, side);
        u.hp = 10;
        u.drv[drv_max_hp] = 10;
        return u;
    }
    // The planned orders as "id@x,y" joined by spaces.
    static std::string planned()
    {
        std::string s;
        for (const btl_order_t& o : btl_plan().orders)
            s += (s.empty() ? "" : " ") + std::to_string(o.id) + "@" + std::to_string(o.x) + "," + std::to_string(o.y);
        return s;
    }
    static ui_msg_t click(uint32_t code) { return ui_msg_t{code, 300, 200, 0, 0}; }

    unit_t* hero = nullptr;

private:
    btl_ord_scene_t saved_scene_;
    btl_plan_t saved_plan_;
    btl_hooks_t saved_btl_hooks_;
};

TEST_F(BtlOrders, HoverPlansMovesAndAttacks)
{
    at("orc", {2, 2}, 1);    // next to the hero
    at("imp", {5, 2}, 1);    // reachable after a move
    at("ogre", {11, 4}, 1);  // beyond any move
    const struct {
        pt_t cell;
        const char* want;
    } rows[] = {
        {{3, 3}, "1@3,3"},         // empty cell inside the movement area: one move
        {{10, 0}, ""},              // outside it: nothing
        {{-1, 0}, ""},              // off the map: nothing
        {{2, 2}, "383@2,2"},       // within reach: a single attack
        // Out of reach: the move first, then the attack; the three cells beside the imp score and
        // cost the same (a diagonal costs one), so the first of them in range order.
        {{5, 2}, "1@4,1 383@5,2"},
        {{11, 4}, ""},              // no cell to attack from
    };
    for (const auto& r : rows) {
        btl_plan_hover(r.cell);
        EXPECT_EQ(planned(), r.want) << r.cell.x << "," << r.cell.y;
    }
    // Hovering the hero itself: the own-cell order and its cursor.
    btl_plan_hover({1, 2});
    EXPECT_EQ(planned(), "10@1,2");
    EXPECT_EQ(btl_plan().cursor, cur_own);
}

TEST_F(BtlOrders, EtherealAndSideRulesRefuseTheAttack)
{
    unit_t& orc = at("orc", {2, 2}, 1);
    hero->conds.conds[101] = cond_app_t{};
    hero->conds.conds[101].id = 101;
    btl_plan_hover({2, 2});
    EXPECT_EQ(planned().find("383"), std::string::npos) << "ethereal against solid: " << planned();
    EXPECT_EQ(btl_plan().hover_u, &orc) << "still the hovered unit";
    hero->conds.conds.erase(101);
    orc.btl.side = 0;
    btl_plan_hover({2, 2});
    EXPECT_EQ(planned(), "") << "same side";
    orc.btl.side = 1;
    hero->btl.side = 3;
    btl_plan_hover({2, 2});
    EXPECT_EQ(planned(), "") << "a neutral attacks nobody";
}

TEST_F(BtlOrders, NoPlanningWhileInputIsOffOrTheUnitIsDown)
{
    btl_plan().input_off = true;
    btl_plan_hover({3, 3});
    EXPECT_EQ(planned(), "");
    btl_plan().input_off = false;
    hero->hp = 0;
    btl_plan_hover({3, 3});
    EXPECT_EQ(planned(), "");
}

TEST_F(BtlOrders, WaitEndsOnlyOnOrdersAutoOrResult)
{
    // A left click with nothing planned leaves the wait running; a planned move then ends it.
    int32_t frames = 0;
    std::vector<bool> handled;
    btl_ord_scene().run_frame = [&] {
        ++frames;
        if (frames == 1)
            handled.push_back(btl_map_click(click(UI_LBTN_UP)));
        if (frames == 2)
            btl_plan_hover({3, 3});
        if (frames == 3)
            handled.push_back(btl_map_click(click(UI_LBTN_UP)));
        ASSERT_LT(frames, 10);
    };
    btl_player_turn(*hero);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(handled, (std::vector<bool>{false, true}));
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, 1);
    EXPECT_TRUE(btl_plan().input_off) << "no result yet: input off until the next wait";

    // The automatic battle button ends the wait with no order.
    hero->btl.orders.clear();
    frames = 0;
    btl_ord_scene().run_frame = [&] { ++frames, btl_st().auto_turn = 1; };
    btl_player_turn(*hero);
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(hero->btl.orders.empty());
    btl_st().auto_turn = 0;

    // A battle result ends it too.
    btl_ord_scene().run_frame = [&] { btl_set_result(2); };
    btl_player_turn(*hero);
    EXPECT_EQ(btl_st().result, 2);
    EXPECT_FALSE(btl_plan().input_off) << "a finished battle leaves input as it was";
}

// After its one walk of the turn the unit plans no second move, neither alone nor before an attack:
// the round loop would refuse it and hand the same unit its turn again.
TEST_F(BtlOrders, AfterTheWalkNoMoveIsPlanned)
{
    at("orc", {2, 2}, 1);  // next to the hero
    at("imp", {5, 2}, 1);  // reachable only after a move
    // In a running battle scene the rules look at what the unit has done this turn.
    btl_hooks().scene_current = [] { return true; };
    hero->btl.act_lv = 4;
    ASSERT_TRUE(u_can_use_act(*hero, fid::pwr_ord_move));
    hero->btl.turn_flags |= 0x1;
    ASSERT_FALSE(u_can_use_act(*hero, fid::pwr_ord_move));
    // the enemy next to it stays in the unit's default-action cells, as at the start of a decision
    def_act_marks_build(*hero);
    ASSERT_EQ(def_act_at({2, 2}), fob);
    std::vector<std::string> plans;
    std::vector<bool> handled;
    int32_t frames = 0;
    btl_ord_scene().run_frame = [&] {
        ++frames;
        if (frames == 1) {
            for (pt_t c : {pt_t{3, 3}, pt_t{5, 2}, pt_t{2, 2}}) {
                btl_plan_hover(c);
                plans.push_back(planned());
            }
            btl_plan_hover({5, 2});
            handled.push_back(btl_map_click(click(UI_LBTN_UP)));
        } else if (frames == 2) {
            btl_plan_hover({2, 2});
            handled.push_back(btl_map_click(click(UI_LBTN_UP)));
        } else {
            btl_st().auto_turn = 1;
        }
    };
    btl_player_turn(*hero);
    btl_st().auto_turn = 0;
    EXPECT_TRUE(btl_plan().mov_cells.empty());
    EXPECT_EQ(plans, (std::vector<std::string>{"", "", "383@2,2"})) << "free cell, far enemy, near enemy";
    EXPECT_EQ(handled, (std::vector<bool>{false, true})) << "the click on the far enemy commits nothing";
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, fob);
}

TEST_F(BtlOrders, RightClickCancelsTheSelectionElseOpensTheMenu)
{
    int32_t menus = 0;
    btl_ord_scene().actions_menu = [&](unit_t&, pt_t at) {
        ++menus;
        EXPECT_EQ(at, (pt_t{300, 200}));
    };
    EXPECT_FALSE(btl_select_act(bolt, 0));
    EXPECT_EQ(btl_plan().sel_act, bolt);
    EXPECT_FALSE(btl_plan().rng_cells.empty());
    EXPECT_TRUE(btl_map_click(click(UI_RBTN_UP)));
    EXPECT_EQ(btl_plan().sel_act, 0);
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(btl_map_click(click(UI_RBTN_UP)));
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(btl_map_click(click(UI_MOUSE_MOVE)));
}

TEST_F(BtlOrders, SelectedActionPlansOnlyInRange)
{
    at("orc", {4, 2}, 1);
    btl_select_act(bolt, 0);
    btl_plan_hover({4, 2});
    EXPECT_EQ(planned(), "700@4,2");
    EXPECT_EQ(btl_plan().cursor, cur_ranged);
    btl_plan_hover({11, 0});
    EXPECT_EQ(planned(), "") << "out of range plans nothing, not even a move";
    // The weapon-action pick selects the weapon action with the marker argument.
    btl_cancel_sel();
    btl_select_act(1201, bolt);
    EXPECT_EQ(btl_plan().sel_act, bolt);
    EXPECT_EQ(btl_plan().sel_arg, 1201);
}

TEST_F(BtlOrders, ModePowersToggleOnlyThroughTheBar)
{
    std::vector<int32_t> toggled;
    bool state = false;
    btl_ord_scene().toggle_mode = [&](unit_t&, int32_t id) { toggled.push_back(id); return state = !state; };
    EXPECT_FALSE(btl_select_act(mode, 0));
    EXPECT_TRUE(toggled.empty());
    EXPECT_EQ(btl_plan().sel_act, 0);
    EXPECT_TRUE(btl_bar_pick(mode, 0));
    EXPECT_EQ(toggled, (std::vector<int32_t>{mode}));
    EXPECT_FALSE(btl_toggle_mode(bolt)) << "not a mode power";
    EXPECT_FALSE(btl_toggle_mode(5000)) << "above the power ids";
    EXPECT_EQ(toggled.size(), 1u);
    // The power records outlive the test: no mode power left behind.
    static_cast<act_t&>(*pwr_new(mode, true)).flags2 = 0;
}

// With the seam empty a mode power switches on the unit itself, and the float says so.
TEST_F(BtlOrders, AModePowerPickedOnTheBarSwitchesOnTheUnitAndOffAgain)
{
    ASSERT_FALSE(btl_ord_scene().toggle_mode) << "the game's own road: no test answer";
    hero->pwrs.add(mode, false);
    ASSERT_FALSE(hero->pwrs.is_on(mode));
    EXPECT_TRUE(btl_bar_pick(mode, 0));
    EXPECT_TRUE(hero->pwrs.is_on(mode));
    ASSERT_FALSE(floats.empty());
    EXPECT_NE(floats.back().find("Fury"), std::string::npos) << floats.back();
    const std::string on_float = floats.back();
    EXPECT_TRUE(btl_bar_pick(mode, 0));
    EXPECT_FALSE(hero->pwrs.is_on(mode));
    EXPECT_NE(floats.back(), on_float) << "the float tells on from off";
    static_cast<act_t&>(*pwr_new(mode, true)).flags2 = 0;
}

TEST_F(BtlOrders, ImmediateActionCommitsAtOnce)
{
    act_t& self = static_cast<act_t&>(*pwr_new(703, true));
    self.rng = 0;
    EXPECT_TRUE(btl_select_act(703, 7));
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, 703);
    EXPECT_EQ(hero->btl.orders[0].arg, 7);
    EXPECT_EQ((pt_t{hero->btl.orders[0].x, hero->btl.orders[0].y}), hero->pos);
}

TEST_F(BtlOrders, CursorKindRows)
{
    // The area rule: an action with an area never shows cover, so only its base remains.
    const struct {
        int32_t atk, def, pre_vs, rng, aoe;
        int32_t want;
    } rows[] = {
        {1, 1, 0, 1, 0, 11},  // melee
        {2, 1, 0, 6, 0, 15},  // ranged
        {0, 0, 0, 6, 0, 19},  // other
        {0, 0, 8, 1, 0, 19},  // touch
        {2, 1, 0, 6, 1, 15},  // ranged with an area
    };
    for (const auto& r : rows) {
        act_t& a = static_cast<act_t&>(*pwr_new(704, true));
        a.atk = r.atk, a.def = r.def, a.pre_vs = r.pre_vs, a.rng = r.rng, a.aoe = r.aoe;
        EXPECT_EQ(btl_cursor_kind(*hero, 704, {4, 2}), r.want) << r.atk << " " << r.aoe;
    }
}

TEST_F(BtlOrders, CursorKindAddsCover)
{
    // Target cells with cover 1, 2 and 3 from their tiles.
    tile2_t bush, rubble, fence;
    bush.flags = 0x400, rubble.flags = 0x800, fence.flags = 0x1000;
    loc_tile_hook_set([&](int32_t id) -> const tile2_t* { return id == 1 ? &bush : id == 2 ? &rubble : id == 3 ? &fence : nullptr; });
    scope_->map.tiles.at(5, 1) = 1;
    scope_->map.tiles.at(6, 1) = 2;
    scope_->map.tiles.at(7, 1) = 3;
    act_t& touch = static_cast<act_t&>(*pwr_new(705, true));
    touch.rng = 1, touch.pre_vs = 8;
    act_t& plain = static_cast<act_t&>(*pwr_new(706, true));
    plain.rng = 6, plain.atk = 2;  // ranged but no defence rolled against
    const struct {
        int32_t id;
        pt_t cell;
        int32_t want;
    } rows[] = {
        {bolt, {4, 1}, 15}, {bolt, {5, 1}, 16}, {bolt, {6, 1}, 17}, {bolt, {7, 1}, 18},
        {ball, {6, 1}, 15},   // an area takes no cover
        {705, {6, 1}, 21},    // touch: other action plus cover
        {706, {6, 1}, 15},    // no defence: no cover
    };
    for (const auto& r : rows)
        EXPECT_EQ(btl_cursor_kind(*hero, r.id, r.cell), r.want) << r.id << " at " << r.cell.x;
    loc_tile_hook_set(nullptr);
}

TEST_F(BtlOrders, AnnounceAndAfter)
{
    std::vector<std::string> calls;
    btl_ord_scene().wait = [&](int32_t ms) { calls.push_back("wait " + std::to_string(ms)); };
    btl_ord_scene().show_in_panel = [&](const unit_t& u) { calls.push_back("panel " + u8(u.name)); };
    btl_ord_scene().lunge = [&](unit_t&, const btl_order_t&) { calls.push_back("lunge"); };
    unit_t& orc = at("orc", {2, 2}, 1);
    // A computer-controlled attack: preview wait, then the lunge.
    btl_announce_act(orc, {bolt, 0, 1, 2, 0});
    btl_announce_act(orc, {1, 0, 1, 2, 0x1000000});  // silent: nothing
    btl_announce_act(orc, {1, 0, 1, 2, 0});          // a move: no wait
    EXPECT_EQ(calls, (std::vector<std::string>{"wait 500", "lunge", "lunge"}));
    calls.clear();
    btl_plan().orders.push_back({1, 0, 3, 3, 0});
    btl_after_act(*hero, {1, 0, 3, 3, 0x1});
    EXPECT_TRUE(calls.empty()) << "flag 0x1 keeps the panel";
    EXPECT_TRUE(btl_plan().orders.empty());
    btl_after_act(*hero, {1, 0, 3, 3, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"panel hero"}));
}

// The hovered order's description is the action's card; the opportunity warning names action 336
// by its full name, never by its short text.
TEST_F(BtlOrders, HoverTipIsTheCardWarningIsTheName)
{
    const pwr_svc_t svc_keep = pwr_svc();
    const bool tip_keep = show_simple_act_tip;
    pwr_svc().act_text = pwr_act_text;
    for (const auto& r : {std::pair{1, u"Stride"}, std::pair{10, u"Hold Ground"}}) {
        Pwr* p = pwr_new(r.first, true);
        p->id = r.first;
        p->n = Str(r.second);
        p->d = Str(u"Plain words.");
    }
    Pwr* opp = pwr_new(336, true);
    opp->id = 336;
    opp->n = Str(u"Opportunist");
    opp->a = Str(u"Opp.");
    // The card: the title first, the description last; the plain name never stands alone.
    const struct {
        bool on;
        pt_t cell;
        const char* head;
    } rows[] = {
        {true, {3, 3}, "<c=tw><h2 c=y>Stride</h2>"},
        {true, {1, 2}, "<c=tw><h2 c=y>Hold Ground</h2>"},
        {false, {3, 3}, ""},
        {false, {1, 2}, ""},
    };
    const std::string tail = "<c=#ffddddcc>Plain words.</c></c>";
    for (const auto& r : rows) {
        show_simple_act_tip = r.on;
        btl_plan_hover({-1, -1});
        btl_plan_hover(r.cell);
        const std::string t = u8(btl_plan().hover_text);
        SCOPED_TRACE(std::to_string(r.on) + " " + std::to_string(r.cell.x) + ": " + t);
        if (!r.on) {
            EXPECT_EQ(t, "");
            continue;
        }
        EXPECT_EQ(t.rfind(r.head, 0), 0u);
        ASSERT_GE(t.size(), tail.size());
        EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
    }
    // The warning: action 336's full name with 0x40, else the text "s_ao"; nothing without 0x2.
    ASSERT_TRUE(run("s_ao = 'Opening!'"));
    unit_t& orc = at("orc", {2, 2}, 1);
    const struct {
        uint32_t flags;
        const char* want;
    } warns[] = {
        {0x2 | 0x40, "orc:* Opportunist *:4293800806:22"},
        {0x2, "orc:* Opening! *:4293800806:22"},
        {0x40, ""},
    };
    for (const auto& w : warns) {
        floats.clear();
        btl_announce_act(orc, {melee, 0, 1, 2, w.flags});
        EXPECT_EQ(floats.empty() ? "" : floats.back(), w.want) << w.flags;
    }
    show_simple_act_tip = tip_keep;
    pwr_svc() = svc_keep;
}

// Hovering the own cell offers the end of the turn: its card counts the points the hovered unit
// has left, the same as the action bar's card of that unit (the bar hands its unit over). A move's
// card is the mover's, though the panel still shows the foe hovered before.
TEST_F(BtlOrders, OwnCellTipCostsWhatTheBarCardSays)
{
    hook_state_guard_t hooks;
    struct keep_t {
        pwr_svc_t svc = pwr_svc();
        bool tip = show_simple_act_tip;
        const unit_t* panel = main_ui().last_unit;
        ~keep_t()
        {
            act_card_unit = nullptr;
            main_ui().last_unit = panel;
            show_simple_act_tip = tip;
            pwr_svc() = svc;
            rule_enums_reset();
        }
    } keep;
    pwr_svc().act_text = pwr_act_text;
    act_menu_hooks().card_unit = [](const unit_t* u) { act_card_unit = u; };
    show_simple_act_tip = true;
    ASSERT_TRUE(run("act_costs = { { n = 'None' }, { n = 'Free' }, { n = 'Move' }, { n = 'Standard' }, "
                    "{ n = 'Whole turn' } }"));
    rule_enums_reset();
    Pwr* end = pwr_new(fid::pwr_ord_end_turn, true);
    end->id = fid::pwr_ord_end_turn;
    end->n = Str(u"End Turn");
    static_cast<act_t*>(end)->cost = 1;  // the record's own cost: what a card without a unit shows
    main_ui().last_unit = nullptr;
    for (int32_t left : {4, 3, 1}) {
        hero->btl.act_lv = left;
        btl_plan_hover({-1, -1});
        btl_plan_hover({1, 2});
        ASSERT_EQ(planned(), "10@1,2");
        const std::string hover = u8(btl_plan().hover_text);
        act_card_unit = hero;
        const std::string bar = u8(pwr_by_id(fid::pwr_ord_end_turn).act_text(0));
        const std::string want = u8(act_cost_by_id(left).n);
        SCOPED_TRACE(std::to_string(left) + " left: " + hover);
        ASSERT_FALSE(want.empty());
        EXPECT_NE(hover.find(want + "\n"), std::string::npos) << "the hero's points, not the record's cost";
        EXPECT_EQ(hover, bar);
    }
    unit_t& orc = at("orc", {5, 4}, 1);
    orc.drv[drv_spd] = 9;
    hero->btl.act_lv = 4;
    btl_plan_hover({5, 4});
    ASSERT_EQ(main_ui().last_unit, &orc);
    btl_plan_hover({3, 3});
    ASSERT_EQ(planned(), "1@3,3");
    const std::string hover = u8(btl_plan().hover_text);
    act_card_unit = hero;
    EXPECT_EQ(hover, u8(pwr_by_id(fid::pwr_ord_move).act_text(0)));
    act_card_unit = &orc;
    EXPECT_NE(hover, u8(pwr_by_id(fid::pwr_ord_move).act_text(0))) << "the foe's card would differ";
}

TEST(BtlOrderRecord, ArgumentHoldsAPointer)
{
    int32_t probe = 0;
    btl_order_t o;
    o.arg = reinterpret_cast<intptr_t>(&probe);
    EXPECT_EQ(reinterpret_cast<int32_t*>(o.arg), &probe);
    // Read as an id, a value beyond int32 is no id rather than a wrapped one.
    const struct {
        intptr_t arg;
        int32_t want;
    } rows[] = {{-3, -3}, {1201, 1201}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
    for (const auto& r : rows) {
        o.arg = r.arg;
        EXPECT_EQ(ord_arg_id(o), r.want);
    }
    if constexpr (sizeof(intptr_t) > 4) {
        o.arg = intptr_t{1} << 40 | 5;
        EXPECT_EQ(ord_arg_id(o), 0);
    }
}

}  // namespace btl_orders_test
