// The equipment panels and the party bag panel over the bundled items: which drops are accepted
// during the drag, what each drop and right click does, the sell or discard target by game mode
// and modifier keys, the shared bag page and its clamping, the off-hand hint and the hiding in a
// battle.
#include "sheets/eqpt_pnl.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/drag.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/game_cmd.h"
#include "battle/loop/btl_state.h"
#include "base/str_test_util.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/bag_pnl.h"
#include "base/snippet.h"
#include "gui/dlg.h"
#include "gui/menu.h"
#include "items/arena/arn_tbl.h"
#include "items/chest.h"
#include "items/itm.h"
#include "items/loot.h"
#include "maps/tmap.h"
#include "sheets/pwr_text.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_ui.h"
#include "units/ui/u_itm_grids.h"
#include "units/ui/u_itms_dlg.h"

namespace eqpt_pnl_test {

// Bundled templates the rows use.
constexpr int32_t swd_m = 33;     // longsword, one hand
constexpr int32_t swd_b = 34;     // greatsword, two hands
constexpr int32_t kukri = 30;     // light
constexpr int32_t axe_s = 38;     // light, thrown
constexpr int32_t arrows = 166;   // 30 to a slot
constexpr int32_t bolts = 167;    // 20 to a slot
constexpr int32_t shield = 75;
constexpr int32_t ring = 7150;
constexpr int32_t circlet = 7050;
constexpr int32_t crate = 8050;   // a chest

// Window kinds of the drop rows.
enum where_t { bag0, bag1, slot, tab, drop_tgt, set_btn };

// Fixture with one party member, who wears nothing and is the unit on screen, and the combined
// panel w made for it. Bag, page, mode and quantity box are shared program state, so SetUp fills
// each of them and TearDown puts back the ones that could reach another test.
class EqptPnlTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        plyr_pty().clear();
        make_placeholders();
        std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(), Str(u"pc_faces/101001"));
        ASSERT_NE(u, nullptr);
        // The equipment goes before recalc(), so the derived values are worked out for a unit that
        // wears nothing.
        u->eqpts.clear();
        u->recalc();
        // join() takes the ownership, after which u is empty. The raw pointer is therefore taken
        // first, and it is good only while the party keeps the unit.
        pc = u.get();
        join(std::move(u));
        screen_unit = pc;
        game_mode = gm_main_menu;
        // The page is shared by the bag panels, and at() relies on page 0: there buttons 0 and 1
        // stand for bag(0) and bag(1).
        bag_page = 0;
        w = eqpt_bag_pnl_new(0, &ui_desktop_wnd());
        auto pr = std::make_unique<probe_t>();
        // The counter's address must be in place before the probe is registered, because
        // on_event() writes through it without a test.
        pr->n = &notified;
        ui_setup_wnd(pr.get(), ws_hidden, &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
        evt_listen(ui_create_reg(std::move(pr)), evt_unit_changed);
        // The probe is already listening here, so this notice counts as well. A test that checks
        // the count calls listen() first.
        evt_notify(evt_unit_changed);
        eqpt_qty_box = [](int32_t lo, int32_t hi, int32_t start) {
            box_calls.push_back({lo, hi, start});
            return box_answer;
        };
        // Static members outlive the fixture object, so the calls and the answer of the test
        // before are dropped here.
        box_calls.clear();
        box_answer = 0;
    }
    void TearDown() override
    {
        // A test may end in the middle of a drag, and the drag refers to a button of this test's
        // panel.
        drag_mgr().reset();
        // A battle map set by a test is a local variable of that test, so the pointer must not
        // stay behind.
        btl_st().map = nullptr;
        game_mode = gm_main_menu;
        // Reset before the party is cleared, so that it never names a unit that is gone.
        screen_unit = nullptr;
        eqpt_qty_box = qty_trk_box;
        plyr_pty().clear();
        placeholders_clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // The index counts through the whole bag and not the shown page: page p, from 0, begins at p *
    // bag_page_slots.
    itm2_t& bag(int32_t i) { return plyr_pty().bag[size_t(i)]; }
    // Empties the bag and the unit's equipment (the party keeps its member).
    void empty_all()
    {
        for (itm2_t& it : plyr_pty().bag) it.clear();
        pc->eqpts.clear();
    }
    // The index is the equipment slot. The rows below use 0 for the main hand, 1 for the off hand,
    // 2 and 3 for the quiver, 7 for the head and 13 and 14 for the rings.
    itm2_t& worn(int32_t s) { return pc->eqpts.eqps[size_t(s)]; }
    // The window of a row's place: bag buttons 0 and 1 of page 1, a slot, a tab, the target.
    wnd_t* at(where_t k, int32_t i)
    {
        // The index i matters only for slots, tabs and weapon-set buttons. The two bag places and
        // the target are fixed by k alone.
        switch (k) {
        case bag0: return w->bag->btns[0];
        case bag1: return w->bag->btns[1];
        case slot: return w->eqpt->slots[size_t(i)];
        case tab: return w->bag->tabs[size_t(i)];
        case drop_tgt: return w->bag->drop;
        case set_btn: return w->eqpt->sets[size_t(i)];
        }
        return nullptr;
    }
    // Count of the 0xB000 notices since listen().
    int32_t notices() { return notified; }
    void listen() { notified = 0; }

    // Counts the 0xB000 notices.
    struct probe_t : public wnd_t {
        int32_t* n = nullptr;
        // Counts whatever event arrives, without looking at its code. It is the registration for
        // evt_unit_changed alone that makes the number a count of unit changes.
        int on_event(int32_t) override { return ++*n, 0; }
    };
    struct box_call_t {
        int32_t lo, hi, start;
        // Lets a recorded call be compared as a whole with an expected {lo, hi, start}.
        bool operator==(const box_call_t&) const = default;
    };
    static inline std::vector<box_call_t> box_calls;
    static inline int32_t box_answer = 0;

    unit_t* pc = nullptr;
    eqpt_bag_pnl_t* w = nullptr;
    int32_t notified = 0;
    hook_state_guard_t hooks_;
};

TEST_F(EqptPnlTest, DropsAreAcceptedDuringTheDragByTheTarget)
{
    bag(0).set(swd_m, 1);
    bag(1).set(ring, 1);
    // The bag was written directly, which tells no window, so the notice is raised by hand.
    evt_notify(evt_unit_changed);
    struct row_t {
        const char* why;
        where_t from;
        where_t to;
        // Read only for a slot, a tab or a weapon-set button; the rows with another target leave
        // it 0.
        int32_t to_i;
        bool ok;
    };
    const row_t rows[] = {
        {"a sword on the head slot", bag0, slot, 7, false},
        {"a sword in the main hand", bag0, slot, 0, true},
        {"a sword in the off hand", bag0, slot, 1, true},
        {"a ring on either ring slot", bag1, slot, 13, true},
        {"a ring on the second ring slot", bag1, slot, 14, true},
        {"a ring on an accessory slot", bag1, slot, 15, false},
        {"onto another bag slot", bag0, bag1, 0, true},
        {"onto a page tab", bag0, tab, 2, true},
        {"onto the sell or discard target", bag0, drop_tgt, 0, true},
        {"onto a weapon-set button", bag0, set_btn, 1, false},
    };
    // The source index is always 0 because every row drags from bag place 0 or 1, which at() finds
    // without an index.
    for (const row_t& r : rows) EXPECT_EQ(eqpt_drop_ok(at(r.from, 0), at(r.to, r.to_i)), r.ok) << r.why;
    EXPECT_FALSE(eqpt_drop_ok(w->eqpt->slots[5], at(bag1, 0))) << "an empty slot drags nothing";

    // The drag manager's accept flag follows the target while the sword is dragged.
    drag_mgr().start(w->bag->btns[0]);
    // No mouse moves in this test: the window under the pointer is set by hand, and
    // update_target() judges the drag against it.
    ui_hover = nullptr;
    drag_mgr().update_target();  // over nothing: refused
    EXPECT_EQ(drag_mgr().drop_ok, 0);
    ui_hover = w->eqpt->slots[0];
    drag_mgr().update_target();
    EXPECT_EQ(drag_mgr().drop_ok, 1);
    ui_hover = w->eqpt->slots[7];
    drag_mgr().update_target();
    EXPECT_EQ(drag_mgr().drop_ok, 0) << "dropping a sword on the head slot is refused during the drag";
    // The fixture's TearDown does not reset the hovered window, so the test lets go of the slot
    // itself.
    ui_hover = nullptr;
}

TEST_F(EqptPnlTest, DropsMoveEquipAndUnequip)
{
    // One drop, with the five places it can touch before and after it. Both arrays use the same
    // order: bag 0, bag 1, main hand, then quiver slots 2 and 3.
    struct row_t {
        const char* why;
        // Before: the two bag places and slots 0, 2 and 3 as {id, count}.
        std::array<std::pair<int32_t, int32_t>, 5> before;
        where_t from;
        int32_t from_i;
        where_t to;
        int32_t to_i;
        // The dragged count handed to the drop. It can be more than the target has room for, as in
        // the row that merges 25 arrows.
        int32_t count;
        bool done;
        std::array<std::pair<int32_t, int32_t>, 5> after;
    };
    using p = std::pair<int32_t, int32_t>;
    const p none{0, 0};
    // In the merging row 25 arrows are dropped on 10. A slot holds 30, so 20 of them move and 5
    // stay behind in the source slot. Different kinds cannot merge: they change places, or, when
    // the drop comes from the bag, the worn stack goes to the first free bag place.
    const row_t rows[] = {
        {"bag sword into the empty main hand", {p{swd_m, 1}, none, none, none, none}, bag0, 0, slot, 0, 1, true,
         {none, none, p{swd_m, 1}, none, none}},
        {"bag sword onto the head slot: refused", {p{swd_m, 1}, none, none, none, none}, bag0, 0, slot, 7, 1, false,
         {p{swd_m, 1}, none, none, none, none}},
        {"the main-hand sword onto an empty bag slot", {none, none, p{swd_m, 1}, none, none}, slot, 0, bag0, 0, 1, true,
         {p{swd_m, 1}, none, none, none, none}},
        {"quiver slots swap their stacks", {none, none, none, p{arrows, 30}, p{bolts, 20}}, slot, 2, slot, 3, 30, true,
         {none, none, none, p{bolts, 20}, p{arrows, 30}}},
        {"quiver slots merge equal kinds up to the slot's maximum", {none, none, none, p{arrows, 25}, p{arrows, 10}},
         slot, 2, slot, 3, 25, true, {none, none, none, p{arrows, 5}, p{arrows, 30}}},
        {"bag arrows onto a quiver slot of bolts: the bolts go to the bag", {p{arrows, 30}, none, none, none, p{bolts, 20}},
         bag0, 0, slot, 3, 30, true, {none, p{bolts, 20}, none, none, p{arrows, 30}}},
        {"bag stacks of a kind merge", {p{arrows, 10}, p{arrows, 5}, none, none, none}, bag0, 0, bag1, 0, 10, true,
         {none, p{arrows, 15}, none, none, none}},
        {"bag stacks of two kinds swap", {p{arrows, 10}, p{bolts, 5}, none, none, none}, bag0, 0, bag1, 0, 10, true,
         {p{bolts, 5}, p{arrows, 10}, none, none, none}},
        {"a drop onto its own button does nothing", {p{arrows, 10}, none, none, none, none}, bag0, 0, bag0, 0, 10, false,
         {p{arrows, 10}, none, none, none, none}},
    };
    for (const row_t& r : rows) {
        // Each row starts from nothing, so what the last row left in a place it does not name
        // cannot help or hinder this one.
        empty_all();
        const int32_t places[] = {0, 1};
        for (int32_t i : places) bag(i).set(r.before[size_t(i)].first, r.before[size_t(i)].second);
        worn(0).set(r.before[2].first, r.before[2].second);
        worn(2).set(r.before[3].first, r.before[3].second);
        worn(3).set(r.before[4].first, r.before[4].second);
        // The unused places went through set(0, 0) above. clear() brings them to the state of an
        // emptied entry, whatever set() left in their other fields.
        for (itm2_t* it : {&bag(0), &bag(1), &worn(0), &worn(2), &worn(3)})
            if (it->id == 0) it->clear();
        evt_notify(evt_unit_changed);
        // Placed after the notice for the prepared items. Counting from before it would give the
        // refused rows a notice too, and their check would fail.
        listen();
        // Only slots take an index from the row; for a bag place the enum value already says which
        // one it is.
        const int32_t from_slot = r.from == slot ? r.from_i : 0;
        const int32_t to_slot = r.to == slot ? r.to_i : 0;
        EXPECT_EQ(eqpt_bag_drop(*pc, at(r.from, from_slot), at(r.to, to_slot), r.count), r.done) << r.why;
        // Same order as the before and after arrays, so one index serves all three.
        const itm2_t* got[] = {&bag(0), &bag(1), &worn(0), &worn(2), &worn(3)};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(got[i]->id, r.after[i].first) << r.why << ", place " << i;
            EXPECT_EQ(got[i]->count(), r.after[i].second) << r.why << ", place " << i;
        }
        // Asks for at least one notice and not for exactly one, so a drop that changes several
        // places may raise more.
        EXPECT_EQ(notices() > 0, r.done) << r.why << ": 0xB000 after an accepted drop only";
    }
}

TEST_F(EqptPnlTest, APageTabTakesTheDraggedCountIntoItsPage)
{
    bag(0).set(arrows, 30);
    evt_notify(evt_unit_changed);
    // Tabs count from 0, so tabs[2] is the third page. Of the 30 arrows 12 go there and 18 stay,
    // although the button shows the whole stack.
    EXPECT_TRUE(eqpt_bag_drop(*pc, w->bag->btns[0], w->bag->tabs[2], 12));
    EXPECT_EQ(bag(0).count(), 18);
    EXPECT_EQ(bag(2 * bag_page_slots).id, arrows) << "the first place of page 3";
    EXPECT_EQ(bag(2 * bag_page_slots).count(), 12);
    // A full page refuses.
    for (int32_t i = 0; i < bag_page_slots; ++i) bag(bag_page_slots + i).set(circlet, 1);
    // Page 2 is full of circlets, which arrows cannot join, so the five have nowhere to go. A
    // refusal must leave the source stack whole: it still has its 18.
    EXPECT_FALSE(eqpt_bag_drop(*pc, w->bag->btns[0], w->bag->tabs[1], 5));
    EXPECT_EQ(bag(0).count(), 18);
}

TEST_F(EqptPnlTest, TheSellOrDiscardTargetByKeysAndMode)
{
    struct row_t {
        const char* why;
        game_mode_t mode;
        SDL_Keycode key;  // held while dropping (0: none)
        // Used only in the rows that ask. 0 is the answer of a cancelled box, so it must sell
        // nothing.
        int32_t box;      // the track box's answer
        int32_t left;     // of a stack of 12
        bool box_asked;
    };
    // In the row without a key the box answers 5, so 12 - 5 = 7 arrows are left and the gold grows
    // by five times the price of one.
    const row_t rows[] = {
        {"Ctrl sells the whole stack without asking", gm_arena, SDLK_LCTRL, 0, 0, false},
        {"Shift sells one", gm_arena, SDLK_LSHIFT, 0, 11, false},
        {"no key asks 1..12 starting at 12", gm_arena, 0, 5, 7, true},
        {"a cancelled box ends it", gm_arena, 0, 0, 12, true},
        {"elsewhere Ctrl discards the stack", gm_adv, SDLK_LCTRL, 0, 0, false},
        {"elsewhere Shift discards one", gm_adv, SDLK_LSHIFT, 0, 11, false},
    };
    for (const row_t& r : rows) {
        // Set again for each row, because the rows that sell add to it and the gain is measured
        // from 100.
        plyr_pty().gold = 100;
        bag(0).set(arrows, 12);
        // Taken before the drop, since a sale of the whole stack leaves nothing to price. The
        // value is for one item although the stack holds 12.
        const double price = itm_sell_price(bag(0));
        // With a price of 0 the arena rows would pass without any gold being paid.
        ASSERT_GT(price, 0);
        game_mode = r.mode;
        box_calls.clear();
        box_answer = r.box;
        // The drop reads the modifier from the key state, so the key is held just for the call and
        // let go before the next row.
        if (r.key) input.set_key(r.key, true);
        eqpt_bag_drop(*pc, w->bag->btns[0], w->bag->drop, 12);
        if (r.key) input.set_key(r.key, false);
        EXPECT_EQ(bag(0).count(), r.left) << r.why;
        const double gained = plyr_pty().gold - 100;
        // Gold and price are floating-point numbers, so a sale is compared with a small tolerance.
        // A discard must not touch the gold at all, so there the gain is exactly 0.
        if (r.mode == gm_arena)
            EXPECT_NEAR(gained, price * (12 - r.left), 0.01) << r.why << ": the sell price per item sold";
        else
            EXPECT_EQ(gained, 0) << r.why;
        EXPECT_EQ(!box_calls.empty(), r.box_asked) << r.why;
        // The second condition keeps box_calls[0] from being read when the list is empty, because
        // the expectation above reports a missing call but does not stop the test.
        if (r.box_asked && !box_calls.empty()) EXPECT_EQ(box_calls[0], (box_call_t{1, 12, 12})) << r.why;
    }
}

TEST_F(EqptPnlTest, RightClicksEquipUnequipAndUse)
{
    // Shift one, Ctrl half (at least one), else the whole stack.
    struct row_t {
        const char* why;
        SDL_Keycode key;
        int32_t worn;   // arrows in slot 2 before
        int32_t left;   // after the right click on slot 2
    };
    // Half of 30 is 15. Half of 1 would round down to 0 and the click would do nothing, so one
    // arrow is the least that moves.
    const row_t rows[] = {
        {"no key: the whole stack to the bag", 0, 30, 0},
        {"Shift: one", SDLK_LSHIFT, 30, 29},
        {"Ctrl: half", SDLK_LCTRL, 30, 15},
        {"Ctrl on one: that one", SDLK_LCTRL, 1, 0},
    };
    for (const row_t& r : rows) {
        // The arrows moved by the last row are in the bag and would be counted again by
        // pty_count_id() below.
        empty_all();
        worn(2).set(arrows, r.worn);
        evt_notify(evt_unit_changed);
        if (r.key) input.set_key(r.key, true);
        EXPECT_TRUE(eqpt_rclick(*pc, w->eqpt->slots[2])) << r.why;
        if (r.key) input.set_key(r.key, false);
        EXPECT_EQ(worn(2).count(), r.left) << r.why;
        // What left the slot must have arrived in the bag: with Shift, 30 - 29 = 1.
        EXPECT_EQ(pty_count_id(arrows, pcnt_bag), r.worn - r.left) << r.why;
    }
    // A wearable bag item is worn in a slot it fits.
    empty_all();
    bag(0).set(ring, 1);
    evt_notify(evt_unit_changed);
    // Both ring slots are empty here, and the ring goes to the first of them, slot 13.
    EXPECT_TRUE(eqpt_rclick(*pc, w->bag->btns[0]));
    EXPECT_EQ(worn(13).id, ring);
    EXPECT_EQ(bag(0).id, 0);
    // A locked chest stays shut while the unlock attempt fails; it opens when it succeeds.
    bag(0).set(crate, 1);
    bag(0).seed = 77;
    bag(0).flags |= itm_f_locked;
    evt_notify(evt_unit_changed);
    // The hook decides the unlock attempt, so its outcome does not depend on the unit's skills or
    // on chance.
    chest_hooks().unlock_try = [](itm2_t&) { return false; };
    EXPECT_FALSE(eqpt_rclick(*pc, w->bag->btns[0]));
    EXPECT_TRUE(chest_is_locked(bag(0)));
    EXPECT_FALSE(chest_is_emptied(bag(0)));
    int32_t asked = 0;
    chest_hooks().unlock_try = [&](itm2_t&) { return ++asked, true; };
    // The right click shows the chest's contents in a modal dialog and returns only when that
    // ends. The layout hook runs while it is shown and ends it with OK, which takes the contents.
    app_hooks().layout = [] { end_modal(modal_ok); };
    EXPECT_TRUE(eqpt_rclick(*pc, w->bag->btns[0]));
    // Left in place, the hook would end the next dialog with OK as well.
    app_hooks().layout = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(chest_is_locked(bag(0)));
    EXPECT_TRUE(chest_is_emptied(bag(0))) << "the contents taken, the chest emptied";
}

// A chest opened from the bag by a right click: the dialog closed with Escape takes nothing and
// the chest keeps its contents; "take all" brings them to the bag and empties it.
TEST_F(EqptPnlTest, AChestKeepsItsContentsUntilTheyAreTaken)
{
    empty_all();
    bag(0).set(crate, 1);
    bag(0).seed = 77;
    bag(0).lv = 3;
    evt_notify(evt_unit_changed);
    std::vector<itm2_t> inside;
    // Opens a temporary copy, so the expected contents are known while the chest in the bag stays
    // as it is.
    chest_open(inside, itm2_t(bag(0)));
    // Entries with id 0 are empty places of the list. Without them inside[0] is a real item, which
    // the checks below rely on.
    inside.erase(std::remove_if(inside.begin(), inside.end(), [](const itm2_t& it) { return it.id == 0; }),
                 inside.end());
    ASSERT_FALSE(inside.empty()) << "the chest holds something to take";
    // The dialog that lists the contents, once it shows.
    auto shown_dlg = [] {
        // Climbs from the contents list through its parents to the dialog around it. If no list is
        // shown, or no parent is a dlg2_t, the result is null.
        wnd_t* p = itms_dlg_list();
        while (p && !dynamic_cast<dlg2_t*>(p)) p = p->parent;
        return static_cast<dlg2_t*>(p);
    };
    // Sends real mouse messages to the middle of the button instead of calling eqpt_rclick(), so
    // the way from the window to the handler is tested too. It returns once the dialog has closed.
    auto right_click_chest = [&] {
        wnd_t* b = w->bag->btns[0];
        mouse_to(b->x + b->w / 2, b->y + b->h / 2);
        press(UI_RBTN_DOWN);
        release(UI_RBTN_UP);
    };
    int32_t frames = 0;
    // Escape is sent in the second frame, when the dialog has been through one. If the dialog
    // ignored it, frame 11 would end it by force, and the check for fewer than 10 frames would
    // then fail instead of the test hanging.
    app_hooks().layout = [&] {
        if (++frames == 2) key(key_escape);
        if (frames > 10) end_modal(modal_cancel);
    };
    right_click_chest();
    EXPECT_GE(frames, 2) << "the dialog was shown";
    EXPECT_LT(frames, 10) << "Escape closed it";
    EXPECT_EQ(bag(0).seed, 77) << "closed: the chest keeps its contents";
    EXPECT_EQ(bag(0).lv, 3);
    EXPECT_EQ(pty_count_id(inside[0].id, pcnt_bag), 0) << "nothing reached the bag";

    frames = 0;
    app_hooks().layout = [&] {
        if (++frames == 2) {
            dlg2_t* d = shown_dlg();
            // A failed assertion leaves only this lambda, not the test. The frames then go on
            // until the limit below closes the dialog.
            ASSERT_TRUE(d && d->ok_btn);
            click_wnd(d->ok_btn);
        }
        if (frames > 10) end_modal(modal_cancel);
    };
    right_click_chest();
    // The hook refers to local variables of this test, so it must not stay set after them.
    app_hooks().layout = nullptr;
    EXPECT_LT(frames, 10) << "take all closed it";
    EXPECT_TRUE(chest_is_emptied(bag(0))) << "taken: the chest is emptied";
    // At least the count of the first entry, because another entry of the chest may be of the same
    // kind.
    EXPECT_GE(pty_count_id(inside[0].id, pcnt_bag), inside[0].count()) << "the contents are in the bag";
}

TEST_F(EqptPnlTest, HoverAndDragLightTheFittingButtons)
{
    bag(3).set(ring, 1);
    bag(4).set(swd_m, 1);
    bag(5).set(ring, 1);
    evt_notify(evt_unit_changed);
    // Hovering a ring in the bag lights both ring slots.
    ui_hover = w->bag->btns[3];
    EXPECT_EQ(w->hint_btns(), (std::vector<wnd_t*>{w->eqpt->slots[13], w->eqpt->slots[14]}));
    // Hovering the empty second ring slot lights the bag's rings.
    ui_hover = w->eqpt->slots[14];
    // Button 4 holds a sword and is left out, and the result follows the order of the buttons.
    EXPECT_EQ(w->hint_btns(), (std::vector<wnd_t*>{w->bag->btns[3], w->bag->btns[5]}));
    // While the ring is dragged the slots stored at the start stay lit wherever the mouse goes.
    ui_hover = w->bag->btns[3];
    drag_mgr().start(w->bag->btns[3]);
    ui_hover = w->bag->btns[4];
    EXPECT_EQ(w->hint_btns(), (std::vector<wnd_t*>{w->eqpt->slots[13], w->eqpt->slots[14]}));
    drag_mgr().reset();
    ui_hover = nullptr;
}

TEST_F(EqptPnlTest, OffHandHintRows)
{
    struct row_t {
        const char* why;
        // Template ids; 0 leaves the hand empty.
        int32_t main, off;
        bool hint, lock;
    };
    // The hint says that the off hand shows the main-hand weapon faded, and the lock that nothing
    // can go there. A greatsword gives both, a longsword only the hint, because its off hand is
    // still free for a shield.
    const row_t rows[] = {
        {"a two-handed sword: faded and locked", swd_b, 0, true, true},
        {"a one-handed sword: faded", swd_m, 0, true, false},
        {"a light weapon leaves the hand free", kukri, 0, false, false},
        {"a light thrown axe too", axe_s, 0, false, false},
        {"an occupied off hand shows itself", swd_m, shield, false, false},
        {"an empty main hand shows nothing", 0, 0, false, false},
    };
    for (const row_t& r : rows) {
        pc->eqpts.clear();
        if (r.main) worn(0).set(r.main, 1);
        if (r.off) worn(1).set(r.off, 1);
        // Starts as true, so the rows that expect false prove that the function writes it even
        // when it gives no hint.
        bool lock = true;
        EXPECT_EQ(eqpt_off_hint(*pc, lock), r.hint) << r.why;
        EXPECT_EQ(lock, r.lock) << r.why;
    }
}

TEST_F(EqptPnlTest, PanelsHideDuringABattle)
{
    EXPECT_TRUE(w->eqpt->shown());
    EXPECT_TRUE(w->bag->shown());
    // An empty map is enough: the panels go by whether a battle map is set, and look at it again
    // when the notice arrives.
    loc_map_t m;
    btl_st().map = &m;
    evt_notify(evt_unit_changed);
    EXPECT_FALSE(w->eqpt->shown());
    EXPECT_FALSE(w->bag->shown());
    // The map is a local variable, so the battle state lets go of it before the test ends.
    btl_st().map = nullptr;
    evt_notify(evt_unit_changed);
    EXPECT_TRUE(w->eqpt->shown());
}

TEST_F(EqptPnlTest, CompanionButtonsAndTheirMenu)
{
    eqpt_pnl_t* e = w->eqpt;
    EXPECT_FALSE(e->anm->shown() || e->elm->shown()) << "no companion, no buttons";
    pc->anm_cmp = 2;
    pc->elm_tp = 1;
    // Clears the bits that are checked below, 0x2, 0x10 and 0x20, along with 0x1000, so each first
    // click starts from a bit that is off.
    pc->flags &= ~0x1032u;
    evt_notify(evt_unit_changed);
    EXPECT_TRUE(e->anm->shown());
    EXPECT_TRUE(e->elm->shown());
    EXPECT_NE(u8(e->anm->tip_text).find("&u_anm_cmp:"), std::string::npos) << u8(e->anm->tip_text);
    EXPECT_NE(u8(e->elm->tip_text).find("&u_elm_cmp:"), std::string::npos) << u8(e->elm->tip_text);

    // A click on the elemental companion leaves it at home, another brings it back; the natural
    // weapons switch likewise. Each click raises the refresh.
    struct row_t {
        // A pointer to member, so that one loop can click different buttons of the same panel.
        btn_t* eqpt_pnl_t::*btn;
        uint32_t bit;
    };
    for (const row_t r : {row_t{&eqpt_pnl_t::elm, 0x20}, row_t{&eqpt_pnl_t::nwpn, 0x2}}) {
        listen();
        // The message goes straight to the panel with the button as its sender, so no mouse
        // position is involved.
        e->on_msg({UI_COMMAND}, e->*r.btn);
        EXPECT_EQ(pc->flags & r.bit, r.bit);
        // Exactly one notice for the first click. The second click raises its own, which is not
        // counted here because listen() runs once per row.
        EXPECT_EQ(notices(), 1);
        e->on_msg({UI_COMMAND}, e->*r.btn);
        EXPECT_EQ(pc->flags & r.bit, 0u);
    }

    // A right click opens the companions' menu; its choice is carried out.
    std::vector<int32_t> offered;
    // Stands in for the menu: it notes the values of the entries offered and answers -414 as if
    // the player had chosen it.
    act_menu_hooks().menu_run = [&](menu_t& m, const rect_t&, int32_t) {
        for (li_t* it : m.items) offered.push_back(it->value);
        return int32_t(-414);
    };
    listen();
    e->on_msg({UI_RCLICK}, e->anm);
    // Only these four must be among the entries; the menu may offer others too.
    for (int32_t v : {-404, -415, -414, -424})
        EXPECT_NE(std::find(offered.begin(), offered.end(), v), offered.end()) << v;
    EXPECT_EQ(pc->flags & 0x10, 0x10u) << "the animal companion stays at home";
    EXPECT_EQ(notices(), 1);
}

// The stats icon explains the worn items' bonuses ("Nothing" without any); the experience caption's
// tooltip is the current and next experience line.
TEST_F(EqptPnlTest, StatsIconAndExperienceCaptionTooltips)
{
    eqpt_pnl_t* e = w->eqpt;
    EXPECT_EQ(u8(e->stats->tip_text), "^^Equipment bonuses\nNothing");
    // This name hides the template constant of the same name, which is why the next line spells
    // out the namespace.
    itm2_t& ring = worn(9);
    ring.set(eqpt_pnl_test::ring, 1);
    ring.enh = 2;
    ring.ies[0] = 49;  // deflection
    // The item was written into the slot directly. The unit is worked out again before the notice
    // makes the panel refresh its tooltips.
    pc->recalc();
    pc->xp = 1234;
    evt_notify(evt_unit_changed);
    const std::string tip = u8(e->stats->tip_text);
    // rfind() with position 0 can match only at the start of the text, so this tests the heading
    // as a prefix.
    EXPECT_EQ(tip.rfind("^^Equipment bonuses\n", 0), 0u) << tip;
    EXPECT_NE(tip.find("+2<x=48>Deflection"), std::string::npos) << tip;
    EXPECT_EQ(tip.find("Nothing"), std::string::npos) << tip;
    EXPECT_EQ(u8(e->caption->tip_text),
              "<hb c=ty>Experience: </hb>1234/" + std::to_string(xp_next(*pc)) + "<ico=ico/xp>");
}

TEST_F(EqptPnlTest, BagPanelsShareTheirPageAndTheTargetFollowsTheMode)
{
    bag(bag_page_slots * 2 + 7).set(swd_m, 1);
    w->bag->show_page(2);
    // A button points at the bag entry itself and not at a copy: button 7 of page index 2 is entry
    // 2 * bag_page_slots + 7.
    EXPECT_EQ(w->bag->btns[7]->itm, &bag(bag_page_slots * 2 + 7));
    EXPECT_TRUE(w->bag->tabs[2]->has_style(ws_marked));
    EXPECT_FALSE(w->bag->tabs[0]->has_style(ws_marked));
    // A panel made later opens on the page last shown.
    bag_pnl_t* later = bag_pnl_new(0, &ui_desktop_wnd(), dk_bag_slot, dk_bag_tab);
    EXPECT_EQ(later->btns[0]->itm, &bag(bag_page_slots * 2));
    // With fewer items than buttons the rest show the bag's empty entries.
    EXPECT_NE(later->btns[49]->itm, nullptr);
    EXPECT_EQ(later->btns[49]->itm->id, 0);
    // A page past the end becomes the last, 9 giving 3, and a negative one the first, -2 giving 0.
    later->show_page(9);
    EXPECT_EQ(bag_page, 3) << "held to the four pages";
    later->show_page(-2);
    EXPECT_EQ(bag_page, 0);

    game_mode = gm_arena;
    evt_notify(evt_unit_changed);
    // Here -1 is the answer of a search that found nothing, so any other value means that the
    // tooltip contains the text.
    EXPECT_NE(w->bag->drop->tip_text.rfind(text_name(u"drag_sell").c_str()), -1);
    EXPECT_EQ(w->bag->drop->icon, get_texture(Str(u"ico/drag_sell")));
    game_mode = gm_adv;
    evt_notify(evt_unit_changed);
    EXPECT_NE(w->bag->drop->tip_text.rfind(text_name(u"drag_discard").c_str()), -1);
    EXPECT_EQ(w->bag->drop->icon, get_texture(Str(u"ico/drag_del")));
}

TEST(BagView, ItemAtHoldsTheIndexToThePages)
{
    std::array<itm2_t, 12> store{};
    // Four pages of three entries each, with -1 for no selection, over the 12 entries of the
    // store.
    const bag_view_t v{store.data(), 3, 4, -1};
    struct row_t {
        int32_t index;
        ptrdiff_t at;
    };
    // The index is first held to 0..3 and then multiplied by the 3 entries of a page: 2 gives 6,
    // 99 becomes 3 and gives 9, -50 becomes 0.
    const row_t rows[] = {{0, 0}, {2, 6}, {3, 9}, {4, 9}, {99, 9}, {-1, 0}, {-50, 0}};
    for (const row_t& r : rows) EXPECT_EQ(bag_itm_at(v, r.index) - store.data(), r.at) << r.index;
    EXPECT_EQ(bag_cur_itm(v), store.data()) << "no selection: the first";
    EXPECT_EQ(bag_cur_itm({store.data(), 3, 4, 2}), store.data() + 6);
    EXPECT_EQ(bag_itm_at({}, 0), nullptr) << "an empty view has no element";
    // There is an array here but no page in it, so no index can be held to a valid one and the
    // result is null.
    EXPECT_EQ(bag_itm_at({store.data(), 3, 0, 0}, 0), nullptr);
}

}  // namespace eqpt_pnl_test
