// The argument of a player's order in the battle scene: potions and conditions are asked through
// the action bar's choice list unless already chosen, other actions through the rules' own
// question; the potion chosen on the bar is the one the order drinks from the party bag.
#include "battle_ui/act_bar_kit.h"

#include <utility>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_can_use.h"
#include "battle/orders/btl_itm_use.h"
#include "gui/box.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "units/ui/u_itm_line.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"

namespace act_arg_test {

using namespace act_bar_kit;

// A healing power a potion holds, and another potion's power.
constexpr int32_t p_mend = 126, p_other = 146;
// The bundled pool of healing points that asks for an amount.
constexpr int32_t mend_body = 390;

class ActArg : public ActBarKit {
protected:
    void SetUp() override
    {
        ActBarKit::SetUp();
        btl_plan().input_off = false;
    }
    // The hero holds a condition.
    void hold(int32_t c)
    {
        cond_app_t ca;
        ca.id = c;
        hero->conds.conds[c] = ca;
    }
};

// An order of an action that needs a choice asks through the bar's list, shown at the bar's button
// of the action; the pick is the order's argument, a cancel leaves no order prepared; a choice
// made already (the bar's popup, a menu's sub-item) is not asked again, a stale one is.
TEST_F(ActArg, ThePromptAsksThroughTheBarsChoiceList)
{
    const int32_t c = conds_end_spl.back();
    hold(c);
    fill({{2, {424, 0}}});
    pick = [](const std::vector<menu_row_t>& rs) { return rs.empty() ? 0 : rs[0].value; };
    EXPECT_TRUE(btl_select_act(424, 0));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(run_at.x, bar->item_rect(2).x);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cap, u8s(cond_dismiss_text(c, false)));
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, 424);
    EXPECT_EQ(hero->btl.orders[0].arg, c);
    hero->btl.orders.clear();

    // Cancelled: no order, and the order prepared before is dropped too.
    pick = [](const std::vector<menu_row_t>&) { return 0; };
    btl_select_act(strike, 0);
    ASSERT_EQ(btl_plan().sel_act, strike);
    EXPECT_FALSE(btl_select_act(424, 0));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(hero->btl.orders.empty());
    EXPECT_EQ(btl_plan().sel_act, 0);

    // Chosen already: no second question.
    EXPECT_TRUE(btl_select_act(424, c));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].arg, c);
    hero->btl.orders.clear();
    // The bar's own popup asks once, and its pick is not asked again.
    pick = [](const std::vector<menu_row_t>& rs) { return rs.empty() ? 0 : rs[0].value; };
    bar_says({UI_SEL_CHG, -1, 2});
    EXPECT_EQ(runs, 3);
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].arg, c);
    hero->btl.orders.clear();

    // A condition the unit no longer has, or one off the list, is asked for again.
    const int32_t off_list = conds_end_act.front();
    hold(off_list);
    for (intptr_t stale : {intptr_t{off_list}, intptr_t{-1}, intptr_t{1} << 40}) {
        SCOPED_TRACE(std::to_string(stale));
        const int32_t before = runs;
        EXPECT_TRUE(btl_select_act(424, stale));
        EXPECT_EQ(runs, before + 1);
        ASSERT_EQ(hero->btl.orders.size(), 1u);
        EXPECT_EQ(hero->btl.orders[0].arg, c);
        hero->btl.orders.clear();
    }
    // Nothing to choose: the empty list is a cancel.
    hero->conds.conds.erase(c);
    EXPECT_FALSE(btl_select_act(424, 0));
    EXPECT_TRUE(hero->btl.orders.empty());
}

// The potion picked on the bar is the one the order drinks: the bag's other potions and the hero's
// own equipment keep their pieces; a menu value out of battle reads the same reference. Only a
// party member may use an item; a potion's tooltip is its item card.
TEST_F(ActArg, ThePotionPickedOnTheBarIsTheOneDrunk)
{
    plyr_pty().members.push_back(hero);
    itm2_t& first = potion_at(0, p_mend, 3);
    itm2_t& second = potion_at(4, p_other, 2);
    // Equipment slots 4 and 5 hold potions too: neither the place nor the reference is a slot of it.
    itm2_t worn = itm2_t(fid::itm_tpl_potion, 1);
    worn.pwr = p_mend;
    hero->eqpts.eqps[4] = worn;
    hero->eqpts.eqps[5] = worn;
    fill({{0, {abe_item, 0}}});
    EXPECT_TRUE(u_can_use_act(*hero, abe_item));
    EXPECT_FALSE(u_can_use_act(*foe, abe_item)) << "the party bag is not the foe's";
    ASSERT_FALSE(bar->item_at(0)->disabled());

    pick = [&](const std::vector<menu_row_t>& rs) { return rs.size() < 2 ? 0 : rs[1].value; };
    bar_says({UI_SEL_CHG, -1, 0});
    EXPECT_EQ(runs, 1) << "the bar's popup asks; the order does not ask again";
    ASSERT_EQ(rows.size(), 2u);
    // The row names the potion and its count; its icon is not part of the words.
    EXPECT_EQ(rows[1].cap, u8s(str_fmt(u"%s <c=twa n>x2</c>", second.disp_name())));
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    const btl_order_t o = hero->btl.orders[0];
    EXPECT_EQ(o.id, abe_item);
    EXPECT_EQ(order_itm(*hero, o), &second);
    EXPECT_TRUE(btl_run_order(*hero, o));
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(first.count(), 3);
    EXPECT_EQ(hero->eqpts.eqps[4].count(), 1);
    EXPECT_EQ(hero->eqpts.eqps[5].count(), 1);

    // The potion in the bag's first place is drunk when it is picked (its reference is not 0).
    hero->btl.orders.clear();
    pick = [&](const std::vector<menu_row_t>& rs) { return rs.empty() ? 0 : rs[0].value; };
    bar_says({UI_SEL_CHG, -1, 0});
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(order_itm(*hero, hero->btl.orders[0]), &first);

    // Out of battle a menu value drinks the potion its reference names, for the unit a unit's menu
    // chose.
    scene_kind = 2;
    act_menu_hooks().ctx_unit = [this] { return hero; };
    act_menu_vals().clear();
    act_menu_val_run(act_menu_val_add({abe_item, bag_itm_ref(4)}));
    EXPECT_EQ(second.count(), 0);
    EXPECT_EQ(first.count(), 3);
    scene_kind = 7;

    // The list's tooltip of a potion is its card.
    menu_t* m = ui_menu_begin(0, 320, 2);
    act_menu_vals().clear();
    act_choice_menu_items(*m, *hero, abe_item, true, nullptr);
    ASSERT_EQ(m->items.size(), 1u) << "the second potion is all drunk";
    EXPECT_EQ(u8s(m->items[0]->tip), u8s(mk_itm_card(first, itm_card_tip)));
    EXPECT_NE(u8s(m->items[0]->tip).find(u8s(first.disp_name())), std::string::npos);
    m->delete_items();

    // Without the hero among the party's members the bag is not its own.
    std::erase(plyr_pty().members, hero);
    EXPECT_FALSE(u_can_use_act(*hero, abe_item));
}

// Actions without a choice list ask the rules' own question: the healing pool asks for an amount,
// which becomes the order's argument; cancelled, or nothing to give, no order.
TEST_F(ActArg, OtherActionsAskTheRulesQuestion)
{
    hero->pwrs.add(mend_body, false);
    hero->pwrs.entry(mend_body).uses = 0;
    int32_t boxes = 0, frames = 0;
    int32_t amount = 0, answer = modal_ok;
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (++frames > 300) {
            end_modal(modal_quit);
            return;
        }
        if (auto* d = dynamic_cast<a_dlg_t*>(top)) {
            ++boxes;
            d->trk->set_value(amount);
            d->refresh_value();
            end_modal(answer);
        }
    };
    EXPECT_FALSE(btl_select_act(mend_body, 0)) << "no points left";
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(hero->btl.orders.empty());

    hero->pwrs.entry(mend_body).uses = 10;
    hero->hp = hero->drv[drv_max_hp] - 4;
    hero->tmp_hp = 0;
    amount = 3;
    EXPECT_TRUE(btl_select_act(mend_body, 0));
    EXPECT_EQ(boxes, 1);
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, mend_body);
    EXPECT_EQ(hero->btl.orders[0].arg, 3);
    hero->btl.orders.clear();

    answer = modal_cancel;
    EXPECT_FALSE(btl_select_act(mend_body, 0));
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(hero->btl.orders.empty());
    EXPECT_EQ(btl_plan().sel_act, 0);
    EXPECT_EQ(runs, 0) << "the bar's list is for potions and conditions only";
}

}  // namespace act_arg_test
