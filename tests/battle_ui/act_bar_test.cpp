// The action bar in the battle scene: pages and their wrapping, hot keys that stay with the places
// after a swap, drags off and within the bar, the buttons' modes and states from the unit's
// entries, the figures, the slot menu's items and commands, the builders' flags, and the bar's
// messages turned into orders.
#include "battle_ui/act_bar_kit.h"

#include <map>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "gui/box.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"

namespace act_bar_test {

using namespace act_bar_kit;

class ActBar : public ActBarKit {};

// ---- Pages ----

TEST_F(ActBar, PagesClampAndWrap)
{
    struct row_t {
        int32_t slots;      // buttons per page
        int32_t stored;     // the unit's stored page
        int32_t shown;      // the page shown
        int32_t next;       // after turning forward
        int32_t prev;       // after turning back from the page shown
    };
    const row_t rows_[] = {
        {20, 0, 0, 1, 3},   {20, 3, 3, 0, 2}, {20, 99, 3, 0, 2}, {20, -7, 0, 1, 3},
        {10, 7, 7, 0, 6},   {10, 0, 0, 1, 7}, {10, 99, 7, 0, 6},
    };
    for (const row_t& r : rows_) {
        SCOPED_TRACE(testing::Message() << r.slots << " slots, stored page " << r.stored);
        bar->set_slots(r.slots);
        EXPECT_EQ(act_bar_pages(r.slots), 80 / r.slots);
        hero->act_bar.page = r.stored;
        bar->set_unit(hero);
        EXPECT_EQ(bar->page(), r.shown);
        EXPECT_EQ(bar->page_ctl->get_index(), r.shown);
        bar->turn_page(true);
        EXPECT_EQ(bar->page(), r.next);
        EXPECT_EQ(hero->act_bar.page, r.next) << "the unit keeps its page";
        bar->set_page(r.shown);
        bar->turn_page(false);
        EXPECT_EQ(bar->page(), r.prev);
    }
    // A page beyond the last is held to the last one, below the first to the first.
    bar->set_slots(20);
    bar->set_page(99);
    EXPECT_EQ(hero->act_bar.page, 3);
    bar->set_page(-2);
    EXPECT_EQ(hero->act_bar.page, 0);
    // Without a unit the bar is on page 0 and pages do not turn.
    bar->set_unit(nullptr);
    EXPECT_EQ(bar->page(), 0);
    bar->turn_page(true);
    EXPECT_EQ(bar->page(), 0);
    // Page counts and the bar's size: 42 pixels a button less the last gap, and the page control.
    EXPECT_EQ(act_bar_pages(0), 0);
    EXPECT_EQ(act_bar_pages(30), 2);
    EXPECT_EQ(bar->page_ctl->get_count(), 4);
    EXPECT_EQ(bar->client_rect().w, 20 * 42 - 2 + 58);
    EXPECT_EQ(bar->client_rect().h, 40);
}

TEST_F(ActBar, ThePageKeysAndThePageControlTurnTheBar)
{
    fill({{0, {strike, 0}}, {25, {end_turn, 0}}});
    const struct {
        int32_t key;
        int32_t page;
    } keys[] = {{'e', 1}, {'e', 2}, {'q', 1}, {0x4000003D, 3}, {'e', 0}, {'q', 3}, {0x4000003A, 0}, {0x4000003B, 1}};
    for (const auto& k : keys) {
        dispatch_message({UI_KEY_DOWN, k.key});
        dispatch_message({UI_KEY_UP, k.key});
        EXPECT_EQ(bar->page(), k.page) << "key " << k.key;
    }
    EXPECT_EQ(bar->entry_at(5).id, end_turn) << "page 1 shows entries 20..39";
    // With the main window holding the focus it hears the key too: still one page.
    ui_set_focus(&ui_desktop_wnd());
    dispatch_message({UI_KEY_UP, 'e'});
    EXPECT_EQ(bar->page(), 2);
    ui_set_focus(nullptr);
    bar->set_page(1);
    // The page control's own step stores the page in the unit and shows it.
    bar->on_msg({UI_VALUE_CHG, 1, 2}, bar->page_ctl);
    EXPECT_EQ(hero->act_bar.page, 2);
    EXPECT_EQ(bar->entry_at(5).id, 0);
}

// ---- Hot keys, swaps and drags ----

TEST_F(ActBar, HotKeysStayWithThePlacesAfterASwap)
{
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < bar->count(); ++i)
        keys.push_back(bar->item_at(i)->key);
    const std::vector<int32_t> want{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(keys, want);
    fill({{0, {strike, 0}}, {1, {pstrike, 0}}, {21, {end_turn, 0}}});
    bar->swap_items(0, 1);
    EXPECT_EQ(bar->item_at(0)->key, '1');
    EXPECT_EQ(bar->item_at(1)->key, '2');
    EXPECT_EQ(bar->entry_at(0).id, pstrike);
    EXPECT_EQ(hero->act_bar.ents[0].id, pstrike) << "the unit's entries swap too";
    EXPECT_EQ(hero->act_bar.ents[1].id, strike);
    // Key "1" now presses the entry that was on button 1.
    std::vector<std::pair<int32_t, int32_t>> sel;
    hero->btl.orders.clear();
    dispatch_message({UI_KEY_UP, '1'});
    EXPECT_EQ(btl_plan().sel_act, pstrike);
    // On page 1 the swap exchanges entries 20 and 21.
    bar->set_page(1);
    bar->swap_items(0, 1);
    EXPECT_EQ(hero->act_bar.ents[20].id, end_turn);
    EXPECT_EQ(hero->act_bar.ents[21].id, 0);
}

TEST_F(ActBar, ADropOffTheBarClearsTheEntryAndADropOnItSwaps)
{
    fill({{0, {strike, 0}}, {2, {pstrike, 0}}, {3, {end_turn, 0}}});
    const auto drag = [&](int32_t from, wnd_t* onto, int32_t over) {
        const rect_t r = bar->item_rect(from);
        drag_mgr().press = {r.x + 5, r.y + 5};
        drag_mgr().start(bar);
        drag_mgr().tgt = onto;
        bar->hover = over;
        drag_mgr().drop();
    };
    // An empty button is not dragged.
    EXPECT_FALSE(bar->can_drag(1, bar->item_at(1)));
    EXPECT_TRUE(bar->can_drag(2, bar->item_at(2)));
    drag(2, bar, 0);
    EXPECT_EQ(hero->act_bar.ents[0].id, pstrike);
    EXPECT_EQ(hero->act_bar.ents[2].id, strike);
    drag(3, &ui_desktop_wnd(), -1);
    EXPECT_EQ(hero->act_bar.ents[3].id, 0) << "dropped off the bar";
    EXPECT_EQ(bar->entry_at(3), act_bar_rec_t{});
    EXPECT_TRUE(bar->item_at(3)->disabled());
    EXPECT_EQ(bar->item_at(3)->icon, nullptr);
    EXPECT_EQ(u8s(bar->item_at(3)->tip), tx(u"s_set_act_tip"));
    EXPECT_EQ(hero->act_bar.ents[0].id, pstrike) << "the others stay";
}

// ---- Buttons from entries ----

TEST_F(ActBar, ButtonsTakeTheirModesAndStatesFromTheEntries)
{
    hero->pwrs.toggle(stance);
    ASSERT_TRUE(hero->pwrs.is_on(stance));
    fill({{0, {g_misc, 0}}, {1, {abe_grp, g_misc}}, {2, {abe_grp, g_ring9}}, {3, {strike, 0}}, {4, {end_turn, 0}},
          {5, {stance, 0}}, {6, {9999, 0}}, {7, {fury, 0}}});
    struct row_t {
        int32_t i;         // button
        int32_t id;        // record id
        int32_t mode;      // selection mode
        bool disabled;     // disabled
        bool marked;       // marked
    };
    const row_t want[] = {
        {0, 0, 4, true, false},          // id 25 is a plain power here: shown empty
        {1, abe_grp, 4, false, false},   // a group with actions
        {2, abe_grp, 4, true, false},    // a group with none of its actions
        {3, strike, 4, false, false},    // range 1
        {4, end_turn, 1, false, false},  // range 0, no 0x400
        {5, stance, 2, false, true},     // a switch, on
        {6, 0, 4, true, false},          // no record
        {8, 0, 4, true, false},          // empty
    };
    for (const row_t& r : want) {
        SCOPED_TRACE(testing::Message() << "button " << r.i);
        const li_t* it = bar->item_at(r.i);
        EXPECT_EQ(bar->entry_at(r.i).id, r.id);
        EXPECT_EQ(it->sel_mode, r.mode);
        EXPECT_EQ(it->disabled(), r.disabled);
        EXPECT_EQ(it->marked(), r.marked);
        if (r.id != strike && r.id != end_turn && r.id != stance)
            EXPECT_EQ(it->icon == nullptr, r.id == 0);
    }
    EXPECT_EQ(u8s(bar->item_at(8)->tip), tx(u"s_set_act_tip"));
    EXPECT_EQ(u8s(bar->item_at(3)->tip).rfind("&pwr:", 0), 0u);
    // The group's records keep their group; uncounted uses are the large number.
    EXPECT_EQ(bar->entry_at(1).arg, g_misc);
    EXPECT_EQ(bar->entry_at(3).uses, uses_uncounted);
    // Marks go with a refresh, the unit's entries stay with a reset.
    bar->reset_marks();
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(bar->entry_at(i).id, 0);
    EXPECT_EQ(hero->act_bar.ents[3].id, strike);
    bar->set_unit(nullptr);
    EXPECT_TRUE(bar->item_at(3)->disabled()) << "no unit: every button empty";
}

TEST_F(ActBar, TheCoolDownShowsOnlyInTheBattleScene)
{
    hero->btl.cd_act_since = 0;
    hero->btl.cd_act_left = 3;
    fill({{0, {pstrike, 0}}});
    EXPECT_EQ(bar->entry_at(0).cd, 3);
    scene_kind = 2;
    bar->refresh_bar();
    EXPECT_EQ(bar->entry_at(0).cd, 0);
}

TEST_F(ActBar, FiguresOfAButton)
{
    struct row_t {
        act_bar_rec_t r;
        const char* cd;
        const char* uses;
    };
    const row_t rows_[] = {
        {{strike, 0, 0, uses_uncounted}, "", ""},
        {{pstrike, 0, 3, uses_uncounted}, "<shadow>3", ""},
        {{fury, 0, 0, 2}, "", "<c=#ff3498db shadow>2"},
        {{fury, 0, 2, 1}, "<shadow>2", "<c=#ff3498db shadow>1"},
        // No uses left: grey, and no cool-down.
        {{fury, 0, 2, 0}, "", "<c=#ff808080 shadow>0"},
        {{abe_grp, 20, 2, 0}, "", ""},
        {{0, 0, 2, 0}, "", ""},
    };
    for (const row_t& r : rows_) {
        const act_btn_figs_t f = act_btn_figs(r.r);
        EXPECT_EQ(u8s(f.cd), r.cd) << r.r.id << " cd " << r.r.cd << " uses " << r.r.uses;
        EXPECT_EQ(u8s(f.uses), r.uses) << r.r.id << " cd " << r.r.cd << " uses " << r.r.uses;
    }
}

TEST_F(ActBar, ATooltipOverAnActionHandsTheCardItsUnit)
{
    fill({{0, {strike, 0}}, {1, {abe_grp, g_atks}}});
    act_card_unit = nullptr;
    bar->on_msg({UI_TIP_ITEM, 0, 1}, bar);
    EXPECT_EQ(act_card_unit, nullptr) << "a group's tooltip is no card";
    bar->on_msg({UI_TIP_ITEM, 0, 0}, bar);
    EXPECT_EQ(act_card_unit, hero);
}

// ---- The slot menu ----

TEST_F(ActBar, TheSlotMenuListsItsItemsInOrder)
{
    fill({{0, {abe_grp, g_ring9}}, {1, {strike, 0}}});
    act_bar_slot_menu(0);
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(run_mode, 18);
    EXPECT_EQ(run_at.x, bar->item_rect(0).x);
    EXPECT_EQ(run_at.y, bar->item_rect(0).y);
    std::vector<std::string> top;
    for (const menu_row_t& r : rows)
        if (r.depth == 0 && !r.cap.empty())
            top.push_back(r.cap);
    ASSERT_GE(top.size(), 8u);
    EXPECT_NE(top.front().find(tx(u"set_act")), std::string::npos) << "the title comes first";
    const std::vector<std::string> tail(top.end() - 6, top.end());
    const std::vector<std::string> want{tx(u"s_add_act_grps"), tx(u"s_unpack_act_grp"), tx(u"s_del_act_all"),
                                        tx(u"s_del_act_r"),    tx(u"s_del_act"),        tx(u"s_act_bar_compact")};
    EXPECT_EQ(tail, want);
    // The groups between carry their actions, counted in the caption.
    EXPECT_NE(std::find_if(rows.begin(), rows.end(), [](const menu_row_t& r) {
                  return r.depth == 0 && r.cap.find("Attacks (") == 0;
              }), rows.end());
    EXPECT_EQ(row_of(rows, "Spells of Ring 9"), nullptr) << "an empty group is left out";
    // Unpacking needs an enabled group: this one has none of its actions.
    EXPECT_TRUE(row_of(rows, tx(u"s_unpack_act_grp"))->flags & lif_disabled);
    EXPECT_FALSE(row_of(rows, tx(u"s_del_act"))->flags & lif_disabled);
    // An empty slot cannot be cleared.
    act_bar_slot_menu(5);
    EXPECT_TRUE(row_of(rows, tx(u"s_del_act"))->flags & lif_disabled);
    // A monster is offered no group list of its own.
    bar->set_unit(foe);
    act_bar_slot_menu(0);
    EXPECT_EQ(row_of(rows, tx(u"s_add_act_grps")), nullptr);
    // No unit, no menu.
    bar->set_unit(nullptr);
    act_bar_slot_menu(0);
    EXPECT_EQ(runs, 3);
}

TEST_F(ActBar, TheSlotMenuCommandsEditTheUnitsEntries)
{
    const auto menu_on = [&](int32_t i, const std::string& cap) {
        pick = [cap](const std::vector<menu_row_t>& rs) { return value_of(rs, cap); };
        act_bar_slot_menu(i);
    };
    // Compact: {0:a, 3:b, 7:c} -> {0:a, 1:b, 2:c}.
    fill({{0, {strike, 0}}, {3, {pstrike, 0}}, {7, {end_turn, 0}}});
    menu_on(0, tx(u"s_act_bar_compact"));
    EXPECT_EQ(hero->act_bar.ents[0].id, strike);
    EXPECT_EQ(hero->act_bar.ents[1].id, pstrike);
    EXPECT_EQ(hero->act_bar.ents[2].id, end_turn);
    EXPECT_EQ(hero->act_bar.ents[7].id, 0);
    EXPECT_EQ(bar->entry_at(1).id, pstrike) << "the bar shows the edit";

    // The rest of the page from button 5 of page 2: entries 45..59 only, after a yes.
    hero->act_bar.ents.fill({strike, 0});
    hero->act_bar.page = 2;
    bar->set_unit(hero);
    agree = false;
    menu_on(5, tx(u"s_del_act_r"));
    EXPECT_EQ(asked, std::vector<std::string>{tx(u"s_del_act_r_cfm")});
    EXPECT_EQ(hero->act_bar.ents[45].id, strike) << "declined: nothing changes";
    agree = true;
    menu_on(5, tx(u"s_del_act_r"));
    for (int32_t k = 0; k < 80; ++k)
        EXPECT_EQ(hero->act_bar.ents[size_t(k)].id, k >= 45 && k <= 59 ? 0 : strike) << k;

    // Clear one slot; set an action into it from the groups.
    menu_on(1, tx(u"s_del_act"));
    EXPECT_EQ(hero->act_bar.ents[41].id, 0);
    pick = [](const std::vector<menu_row_t>& rs) {
        for (const menu_row_t& r : rs)
            if (r.depth == 1 && r.cap.rfind("Power Strike", 0) == 0)
                return r.value;
        return 0;
    };
    act_bar_slot_menu(1);
    EXPECT_EQ(hero->act_bar.ents[41], (act_ent_t{pstrike, 0}));

    // Everything, after a yes.
    agree = false;
    menu_on(0, tx(u"s_del_act_all"));
    EXPECT_EQ(hero->act_bar.ents[0].id, strike);
    agree = true;
    menu_on(0, tx(u"s_del_act_all"));
    EXPECT_EQ(std::count(hero->act_bar.ents.begin(), hero->act_bar.ents.end(), act_ent_t{}), 80);
    EXPECT_EQ(asked.back(), tx(u"s_del_act_all_cfm"));

    // Unpacking the attack group puts its actions in its place and after it.
    fill({{2, {abe_grp, g_atks}}, {3, {end_turn, 0}}});
    std::vector<int32_t> atks;
    act_grp_acts(atks, *hero, g_atks);
    ASSERT_GE(atks.size(), 2u);
    menu_on(2, tx(u"s_unpack_act_grp"));
    EXPECT_EQ(hero->act_bar.ents[2].id, atks[0]);
    EXPECT_EQ(hero->act_bar.ents[3].id, end_turn);
    EXPECT_EQ(hero->act_bar.ents[4].id, atks[1]);

    // Adding all groups fills the free entries from the slot on, casters' groups left out.
    fill({{1, {strike, 0}}});
    menu_on(0, tx(u"s_add_all_act_grps"));
    std::vector<int32_t> grps;
    for (int32_t g : act_grp_ids())
        if (!(act_grp_by_id(g).f & 1))
            grps.push_back(g);
    EXPECT_EQ(hero->act_bar.ents[0], (act_ent_t{abe_grp, grps[0]}));
    EXPECT_EQ(hero->act_bar.ents[1].id, strike);
    EXPECT_EQ(hero->act_bar.ents[2], (act_ent_t{abe_grp, grps[1]}));
    EXPECT_EQ(std::count_if(hero->act_bar.ents.begin(), hero->act_bar.ents.end(),
                            [](const act_ent_t& e) { return e.id == abe_grp; }),
              int32_t(grps.size()));
}

// ---- Builders ----

// Clearing the whole bar asks in the game's own confirmation box: only a yes clears it.
TEST_F(ActBar, ClearingTheWholeBarAsksInAConfirmationBox)
{
    act_menu_hooks().confirm = {};
    int32_t answer = modal_cancel, frames = 0;
    std::string question;
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (++frames > 300) {
            end_modal(modal_quit);
            return;
        }
        if (auto* d = dynamic_cast<mmo_dlg_t*>(top)) {
            question = u8s(d->msg_lbl->text());
            end_modal(answer);
        }
    };
    pick = [](const std::vector<menu_row_t>& rs) { return value_of(rs, tx(u"s_del_act_all")); };
    fill({{0, {strike, 0}}});
    act_bar_slot_menu(0);
    EXPECT_EQ(hero->act_bar.ents[0].id, strike) << "declined";
    EXPECT_NE(question.find(tx(u"s_del_act_all_cfm")), std::string::npos) << question;
    answer = modal_ok;
    act_bar_slot_menu(0);
    EXPECT_EQ(std::count(hero->act_bar.ents.begin(), hero->act_bar.ents.end(), act_ent_t{}), 80);
    app_hooks().layout = {};
}

TEST_F(ActBar, TheBuildersFollowTheirFlags)
{
    menu_t* m = ui_menu_begin(0, 320, 2);
    const auto build = [&](uint32_t flags) {
        m->delete_items();
        act_menu_vals().clear();
        act_grp_menu_items(*m, *hero, flags, nullptr);
        std::vector<menu_row_t> out;
        collect(*m, m->items, 0, out);
        return out;
    };
    // Flag 2: only groups whose bit is shown; an expanded group with flag 8 gives its actions inline.
    const int32_t atk_bit = act_grp_by_id(g_atks).bit, misc_bit = act_grp_by_id(g_misc).bit;
    btl_menu_shows = (1 << atk_bit) | (1 << misc_bit);
    btl_menu_exps = 1 << atk_bit;
    std::vector<menu_row_t> r = build(amf_usable | amf_subs);
    ASSERT_EQ(r.size() > 0, true);
    std::vector<std::string> groups;
    for (const menu_row_t& x : r)
        if (x.depth == 0)
            groups.push_back(x.cap.substr(0, x.cap.find(" (")));
    EXPECT_EQ(groups, (std::vector<std::string>{"Attacks", "Other Actions"}));
    EXPECT_EQ(r[0].value, 0) << "flag 2: a group item chooses nothing";
    r = build(amf_usable | amf_exp_only);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].cap, "Strike") << "the expanded group's actions inline";
    for (const menu_row_t& x : r)
        EXPECT_EQ(x.depth, 0);
    r = build(amf_usable | amf_subs | amf_skip_exp);
    ASSERT_EQ(r.size() > 0, true);
    EXPECT_EQ(r[0].cap.rfind("Other Actions", 0), 0u);
    // Without flag 2 each group item stands for its entry {-4, group}.
    r = build(0);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(act_menu_val(r[0].value), (act_ent_t{abe_grp, act_grp_ids()[0]}));

    // Change weapons names the other set; a switch that is on is checked with flag 2; with flag 1
    // an unusable action is disabled, with flag 2 it is left out; use an item lists the potions.
    m->delete_items();
    act_menu_vals().clear();
    hero->pwrs.toggle(stance);
    li_t* w = act_menu_item(*m, wset, -3, amf_disable, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(u8s(w->caption()).find("Change Weapons: "), std::string::npos);
    EXPECT_EQ(act_menu_val(w->value), (act_ent_t{wset, -3}));
    li_t* st = act_menu_item(*m, stance, 0, amf_usable, nullptr);
    ASSERT_NE(st, nullptr);
    EXPECT_TRUE(st->checked());
    hero->btl.act_lv = 0;
    li_t* dis = act_menu_item(*m, pstrike, 0, amf_disable, nullptr);
    ASSERT_NE(dis, nullptr);
    EXPECT_TRUE(dis->disabled());
    EXPECT_EQ(act_menu_item(*m, pstrike, 0, amf_usable, nullptr), nullptr);
    EXPECT_EQ(act_menu_item(*m, g_misc, 0, 0, nullptr), nullptr) << "a plain power is no item";
    m->delete_items();
}

TEST_F(ActBar, TheMenuValuesNameTheirEntries)
{
    act_menu_vals().clear();
    EXPECT_EQ(act_menu_val_add({strike, 0}), 100);
    EXPECT_EQ(act_menu_val_add({abe_grp, 25}), 101);
    EXPECT_EQ(act_menu_val(101), (act_ent_t{abe_grp, 25}));
    EXPECT_EQ(act_menu_val(102), act_ent_t{});
    EXPECT_EQ(act_menu_val(99), act_ent_t{});
    EXPECT_EQ(act_menu_val(-2147483647 - 1), act_ent_t{});
    EXPECT_TRUE(act_needs_choice(5));
    EXPECT_TRUE(act_needs_choice(423));
    EXPECT_TRUE(act_needs_choice(424));
    EXPECT_FALSE(act_needs_choice(4));
}

TEST_F(ActBar, SubChoicesListPotionsAndConditionsAndBecomeTheArgument)
{
    // Potions of the party bag in bag order, named by their bag references (the place + 1); other
    // items are left out.
    itm2_t kept[3] = {plyr_pty().bag[3], plyr_pty().bag[5], plyr_pty().bag[7]};
    plyr_pty().bag[3] = itm2_t(fid::itm_tpl_potion, 1);
    plyr_pty().bag[5] = itm2_t(fid::itm_tpl_n_claws, 1);
    plyr_pty().bag[7] = itm2_t(fid::itm_tpl_potion, 2);
    menu_t* m = ui_menu_begin(0, 320, 2);
    act_menu_vals().clear();
    act_choice_menu_items(*m, *hero, abe_item, true, nullptr);
    std::vector<menu_row_t> r;
    collect(*m, m->items, 0, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(act_menu_val(r[0].value), (act_ent_t{abe_item, 4}));
    EXPECT_EQ(act_menu_val(r[1].value), (act_ent_t{abe_item, 8}));
    // Each caption is the item entry: the 24-pixel icon, the plain name (the card is the row's
    // tooltip, not a link in the caption) and the count even for one.
    const itm2_t& one = plyr_pty().bag[3];
    const itm2_t& two = plyr_pty().bag[7];
    ASSERT_EQ(m->items.size(), 2u);
    EXPECT_EQ(u8s(m->items[0]->caption()),
              u8s(str_fmt(u"<ico24='%s'>%s <c=twa n>x1</c>", one.icon_path(24), one.disp_name())));
    EXPECT_EQ(u8s(m->items[1]->caption()),
              u8s(str_fmt(u"<ico24='%s'>%s <c=twa n>x2</c>", two.icon_path(24), two.disp_name())));
    // Without values the bare choice: the bag reference, or the condition id.
    m->delete_items();
    act_choice_menu_items(*m, *hero, abe_item, false, nullptr);
    r.clear();
    collect(*m, m->items, 0, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].value, 8);
    plyr_pty().bag[3] = kept[0];
    plyr_pty().bag[5] = kept[1];
    plyr_pty().bag[7] = kept[2];
    // Conditions to dismiss: only those of the list the unit has.
    const int32_t c = conds_end_spl.back();
    cond_app_t ca;
    ca.id = c;
    hero->conds.conds[c] = ca;
    m->delete_items();
    act_choice_menu_items(*m, *hero, 424, false, nullptr);
    r.clear();
    collect(*m, m->items, 0, r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].value, c);
    EXPECT_EQ(r[0].cap, u8s(cond_dismiss_text(c, false)));
    m->delete_items();

    // The argument menu of an order: shown at the bar's button of the action; the pick is its
    // argument; nothing picked or no unit on the bar, no argument.
    fill({{2, {424, 0}}});
    btl_order_t o{424, 0, 0, 0, 0};
    pick = [](const std::vector<menu_row_t>& rs) { return rs.empty() ? 0 : rs[0].value; };
    EXPECT_TRUE(act_arg_menu(424, o));
    EXPECT_EQ(o.arg, c);
    EXPECT_EQ(run_at.x, bar->item_rect(2).x);
    pick = [](const std::vector<menu_row_t>&) { return 0; };
    o.arg = 0;
    EXPECT_FALSE(act_arg_menu(424, o));
    EXPECT_EQ(o.arg, 0);
    bar->set_unit(nullptr);
    const int32_t before = runs;
    EXPECT_FALSE(act_arg_menu(424, o));
    EXPECT_EQ(runs, before) << "no unit on the bar: no menu";
}

TEST_F(ActBar, AMenuValueRunsAsTheBarsPickInBattleOnly)
{
    fill({{0, {stance, 0}}});
    act_menu_vals().clear();
    const int32_t sw = act_menu_val_add({stance, 0});
    const int32_t et = act_menu_val_add({end_turn, 0});
    EXPECT_TRUE(act_menu_val_run(sw));
    EXPECT_TRUE(hero->pwrs.is_on(stance)) << "a switch is toggled";
    EXPECT_TRUE(act_menu_val_run(et));
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, end_turn);
    EXPECT_FALSE(act_menu_val_run(99)) << "below 100: no entry";
    EXPECT_FALSE(act_menu_val_run(150));
    // Outside battle, without a unit chosen by a unit's menu, nothing happens.
    hero->btl.orders.clear();
    scene_kind = 2;
    EXPECT_FALSE(act_menu_val_run(sw));
    EXPECT_TRUE(hero->pwrs.is_on(stance));
    EXPECT_TRUE(hero->btl.orders.empty());
}

// ---- The bar's messages in the battle scene ----

TEST_F(ActBar, TheBarsMessagesBecomeOrders)
{
    fill({{0, {wset, 0}}, {1, {strike, 0}}, {2, {abe_grp, g_atks}}, {3, {end_cond, 0}}, {4, {stance, 0}},
          {5, {end_turn, 0}}});
    btl_plan().input_off = false;
    // Change weapons without a set: the other set, and range 0 commits at once.
    bar_says({UI_SEL_CHG, -1, 0});
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, wset);
    EXPECT_EQ(hero->btl.orders[0].arg, -3);
    hero->btl.orders.clear();
    // A ranged pick is prepared; a selection of -1 cancels it.
    bar_says({UI_SEL_CHG, -1, 1});
    EXPECT_EQ(btl_plan().sel_act, strike);
    bar_says({UI_SEL_CHG, 1, -1});
    EXPECT_EQ(btl_plan().sel_act, 0);
    // A group opens its popup beside the button; the pick is prepared, the bar's mark goes.
    pick = [](const std::vector<menu_row_t>& rs) { return value_of(rs, "Power Strike"); };
    bar->select(2);
    bar_says({UI_SEL_CHG, -1, 2});
    EXPECT_EQ(run_mode, 16);
    EXPECT_EQ(btl_plan().sel_act, pstrike);
    EXPECT_FALSE(bar->item_at(2)->marked());
    btl_cancel_sel();
    // Break off asks which condition; nothing chosen leaves no order and no mark.
    pick = [](const std::vector<menu_row_t>&) { return 0; };
    bar->select(3);
    bar_says({UI_SEL_CHG, -1, 3});
    EXPECT_TRUE(hero->btl.orders.empty());
    EXPECT_FALSE(bar->item_at(3)->marked());
    // With a condition to end, the chosen one is the order's argument.
    const int32_t c = conds_end_act.front();
    cond_app_t ca;
    ca.id = c;
    hero->conds.conds[c] = ca;
    pick = [](const std::vector<menu_row_t>& rs) { return rs.empty() ? 0 : rs[0].value; };
    bar_says({UI_SEL_CHG, -1, 3});
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, end_cond);
    EXPECT_EQ(hero->btl.orders[0].arg, c);
    EXPECT_EQ(rows[0].cap, u8s(cond_end_text(c, false)));
    hero->btl.orders.clear();
    // A command pick of a switch toggles it and marks its button.
    ASSERT_FALSE(hero->pwrs.is_on(stance));
    bar_says({UI_MENU_CMD, 4});
    EXPECT_TRUE(hero->pwrs.is_on(stance));
    EXPECT_TRUE(bar->item_at(4)->marked());
    bar_says({UI_MENU_CMD, 5});
    EXPECT_TRUE(hero->pwrs.is_on(stance)) << "a command pick of another action toggles nothing";
    // A right release over a button cancels the prepared order and opens the slot menu.
    bar_says({UI_SEL_CHG, -1, 1});
    const rect_t r = bar->item_rect(1);
    const int32_t before = runs;
    mouse_to(r.x + 3, r.y + 3);
    wnd_tree().update_tree(&ui_desktop_wnd());
    press(UI_RBTN_DOWN);
    release(UI_RBTN_UP);
    EXPECT_EQ(btl_plan().sel_act, 0);
    EXPECT_EQ(runs, before + 1);
    EXPECT_EQ(run_mode, 18);
}

TEST_F(ActBar, EndingTheTurnFromTheBarEndsThePlayersTurn)
{
    fill({{0, {end_turn, 0}}});
    int32_t frames = 0;
    btl_ord_scene().run_frame = [&] {
        if (++frames == 1) {
            EXPECT_EQ(bar->unit(), hero) << "the bar shows the unit whose order is awaited";
            const rect_t b = bar->item_rect(0);
            mouse_to(b.x + 20, b.y + 20);
            wnd_tree().update_tree(&ui_desktop_wnd());
            press();
            release();
        } else {
            btl_st().auto_turn = 1;
        }
    };
    btl_hooks().player_turn(*hero);
    EXPECT_EQ(frames, 1);
    ASSERT_EQ(hero->btl.orders.size(), 1u);
    EXPECT_EQ(hero->btl.orders[0].id, end_turn);
    EXPECT_EQ(bar->unit(), nullptr) << "the bar is given up after the turn";
}

// ---- The actions button and switches at a player's turn ----

// The tool bar's actions button is there only while the player decides: its click and its key
// open the battle actions menu beside it; after the turn neither does.
TEST_F(ActBar, TheActionsButtonOpensTheMenuByClickAndKeyAtAPlayersTurnOnly)
{
    wnd_t* btn = s->btn_act_grp;
    ASSERT_NE(btn, nullptr) << "the scene's tool bar has the actions button";
    EXPECT_FALSE(btn->shown()) << "hidden until a player's turn";
    // It stands on the screen, beside the action bar at the bar's top.
    const rect_t b = btn->rect(), ab = bar->rect();
    EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= kit_size.w && b.y + b.h <= kit_size.h) << b.x << "," << b.y;
    EXPECT_EQ(b.y, ab.y);
    EXPECT_TRUE(b.x + b.w + 8 == ab.x || ab.x + ab.w + 8 == b.x) << "8 pixels from the bar: " << b.x << " bar " << ab.x;
    std::vector<std::string> seen;
    int32_t frames = 0;
    btl_ord_scene().run_frame = [&] {
        ++frames;
        if (frames == 1) {
            seen.push_back(btn->shown() ? "shown" : "hidden");
            const int32_t before = runs;
            mouse_to(btn->x + btn->w / 2, btn->y + btn->h / 2);
            wnd_tree().update_tree(&ui_desktop_wnd());
            press();
            release();
            seen.push_back(runs == before + 1 ? "click opens" : "click does nothing");
            seen.push_back(run_at == btn->rect() ? "beside the button" : "elsewhere");
        } else if (frames == 2) {
            const int32_t before = runs;
            key(0x60);
            seen.push_back(runs == before + 1 ? "key opens" : "key does nothing");
        } else {
            btl_st().auto_turn = 1;
        }
    };
    btl_hooks().player_turn(*hero);
    EXPECT_EQ(seen, (std::vector<std::string>{"shown", "click opens", "beside the button", "key opens"}));
    EXPECT_FALSE(btn->shown()) << "hidden again once the turn is decided";
    const int32_t before = runs;
    key(0x60);
    EXPECT_EQ(runs, before) << "the key of a hidden button opens nothing";
}

// A switch from the actions menu goes as one from the bar: the log has its line, the bar shows
// the new state and the unit panel is built again.
TEST_F(ActBar, ASwitchFromTheActionsMenuIsLoggedAndTheBarShowsIt)
{
    fill({{0, {stance, 0}}});
    btl_plan().input_off = false;
    const std::string name = u8s(pwr_by_id(stance).n);
    pick = [&](const std::vector<menu_row_t>& rs) { return value_of(rs, name); };
    main_ui_show_unit(foe);
    const Str panel_before = main_ui().u_pnl->text();
    main_ui().last_unit = hero;
    log_bind_btl(nullptr, nullptr, &btl_log);
    btl_log = Str();
    const auto open_menu = [&] {
        wnd_t* btn = s->btn_act_grp;
        btn->show(true);
        mouse_to(btn->x + btn->w / 2, btn->y + btn->h / 2);
        wnd_tree().update_tree(&ui_desktop_wnd());
        press();
        release();
    };
    open_menu();
    ASSERT_NE(value_of(rows, name), 0) << "the menu offers the switch: " << [&] {
        std::string all;
        for (const menu_row_t& r : rows)
            all += r.cap + "|";
        return all;
    }();
    EXPECT_TRUE(hero->pwrs.is_on(stance));
    EXPECT_TRUE(bar->item_at(0)->marked()) << "the bar is refreshed";
    EXPECT_NE(main_ui().u_pnl->text(), panel_before) << "the panel is built again for its unit";
    const std::string on_line = name + tx(u"_pm_col") + tx(u"s_on");
    EXPECT_NE(u8s(btl_log).find(on_line), std::string::npos) << u8s(btl_log);
    open_menu();
    EXPECT_FALSE(hero->pwrs.is_on(stance));
    EXPECT_FALSE(bar->item_at(0)->marked());
    const std::string off_line = name + tx(u"_pm_col") + tx(u"s_off");
    EXPECT_NE(u8s(btl_log).find(off_line), std::string::npos) << u8s(btl_log);
    EXPECT_EQ(u8s(btl_log).find("\n"), u8s(btl_log).rfind("\n")) << "one line each: " << u8s(btl_log);
    log_bind_adv(nullptr, nullptr, nullptr);
    btl_log = Str();
}

// ---- Action groups ----

// The groups of a fighter, a rogue and a caster of the bundled builds: the rules' lists of the
// bar's groups come first ("_batk_acts" in the attacks, "_skl_acts" in the skills, "_misc_acts"
// for a built character in the other actions, all three in 75 and 80), then the unit's own
// actions by kind; an id that a list and the unit both give is listed once.
TEST_F(ActBar, TheGroupsOfAFighterARogueAndACaster)
{
    struct row_t {
        int32_t bld;
        int32_t grp;
        const char* ids;
    };
    const row_t rows[] = {
        {1, 10, "2 3 800"},
        {1, 15, ""},
        {1, 20, "820 821 808 809"},
        {1, 25, "805 806 809 811 812 813"},
        {1, 30, "811"},
        {1, 41, ""},
        {1, 70, ""},
        {1, 75, "2 3 820 821 808 809 805 806 811 812 813 800"},
        {1, 80, "2 3 820 821 808 809 805 806 811 812 813 800"},
        {11, 10, "2 3"},
        {11, 15, "92 805"},
        {11, 25, "805 806 809 811 812 813"},
        {11, 30, ""},
        {11, 75, "2 3 820 821 808 809 805 806 811 812 813 92"},
        {11, 80, "2 3 820 821 808 809 805 806 811 812 813 92"},
        {8, 10, "2 3"},
        {8, 30, ""},
        {8, 41, "700 702"},
        {8, 42, "710 712"},
        {8, 43, ""},
        {8, 60, "700 710"},
        {8, 65, "702 712"},
        {8, 70, "700 702 710 712"},
        {8, 75, "2 3 820 821 808 809 805 806 811 812 813"},
        {8, 80, "2 3 820 821 808 809 805 806 811 812 813 700 702 710 712"},
    };
    // The fighter is the kit's hero, who also knows a switch (811) and an attack action (800).
    std::map<int32_t, unit_t*> by_bld{{1, hero}};
    std::vector<std::unique_ptr<unit_t>> pcs;
    for (const int32_t bld : {11, 8}) {
        pcs.push_back(unit_t::from_bld(bld, 0, 0, Str(u"Test"), Str(), Str()));
        u_lv_up_to(*pcs.back(), 0, 5, true);
        by_bld[bld] = pcs.back().get();
    }
    // The rogue has learnt two manoeuvres, one of them (805) also on the other actions' list.
    by_bld[11]->pwrs.add(92, false);
    by_bld[11]->pwrs.add(805, false);
    // The mage has prepared one harmful spell of ring 1 (700) and two of ring 2 (710 harmful, 712
    // not); 702 is never counted; the rest of its spells are spent.
    for (const int32_t id : {700, 710, 712})
        by_bld[8]->pwrs.entry(id).uses = 1;
    const auto listed = [](const unit_t& u, int32_t grp) {
        std::vector<int32_t> ids{-1};
        const int32_t n = act_grp_acts(ids, u, grp);
        std::string out;
        for (size_t i = 1; i < ids.size(); ++i)
            out += (out.empty() ? "" : " ") + std::to_string(ids[i]);
        EXPECT_EQ(n, int32_t(ids.size()) - 1);
        EXPECT_EQ(act_grp_n_acts(u, grp), n);
        return out;
    };
    for (const row_t& r : rows)
        EXPECT_EQ(listed(*by_bld[r.bld], r.grp), r.ids) << "build " << r.bld << " group " << r.grp;
}

}  // namespace act_bar_test
