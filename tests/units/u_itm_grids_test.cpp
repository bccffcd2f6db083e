// Item cells, lists and the items-received dialog, driven by the lists' own messages: the marks of
// a cell, drops between cells, a list refilled while handling its own click, the dialog's rows,
// size and take-single clicks, the notices, and the give-items command through the command hook.
#include "units/ui/u_itm_grids.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ani.h"
#include "app/drag.h"
#include "app/frame_parts.h"
#include "app/hooks.h"
#include "app/mtxt_layout.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "gui/wnd_kit.h"
#include "items/bag_ops.h"
#include "items/bag_sort.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "gui/lv.h"
#include "units/ui/u_itm_lists.h"
#include "units/ui/u_itm_ui.h"
#include "units/ui/u_itms_dlg.h"
#include "units/party/u_pty.h"
#include "units/party/u_pty_load.h"
#include "units/record/u_unit.h"

namespace itm_lv_test {

namespace fs = std::filesystem;

// Templates of the tests.
constexpr int32_t draught = 3001;  // consumable
constexpr int32_t sword = 3002;    // weapon
constexpr int32_t shield = 3003;   // shield
constexpr int32_t silk = 3004;     // trade goods, base 100
constexpr int32_t junk = 3005;     // trade goods without a base price
// SetUp gives this template ten uses, so a wand with uses 4 has 0.4 of its bar left.
constexpr int32_t wand = 3006;     // 10 uses
constexpr int32_t chest = 3007;    // chest with a lock
constexpr int32_t secret = 3008;   // hidden template

// Fixture shared by the tests below. It fills the template table with the eight items above,
// empties the party, and offers helpers that build a list over a test's own vector and drag
// between lists. The lists work on that vector itself, so a test reads the result of a drop
// straight from it, and the vector has to outlive every use of the list.
class ItmLvTest : public WndRenderKit {
protected:
    // The base class goes first because the program directory it prepares receives the bundled
    // texts. The script context is opened after the texts are in place. The item UI hooks are
    // saved and then emptied, so a test runs only with the hooks it sets itself.
    void SetUp() override
    {
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        lua_open_all();
        itm_db_clear();
        // The key also becomes the displayed name, which is why the expected strings further down
        // read "draught" or "sword". The second number is the item type: sword is 1, shield 2, and
        // both consumables share 18.
        const struct {
            int32_t id, t;
            const char* key;
            double cost;
        } tpl[] = {{draught, 18, "draught", 5}, {sword, 1, "sword", 15},  {shield, 2, "shield", 9},
                   {silk, 33, "silk", 100},      {junk, 33, "junk", 0},    {wand, 15, "wand", 50},
                   {chest, 17, "chest", 0},      {secret, 18, "secret", 1}};
        for (const auto& t : tpl) {
            itm_t& p = itm_db().by_id[t.id];
            p.t = t.t;
            p.cost = t.cost;
            p.k = str_from_utf8(t.key);
            p.n = p.k;
            // The key lookup is filled beside the id lookup because the give-items command names
            // its items by key.
            itm_db().by_key[t.key] = t.id;
        }
        // These three fields sit outside the table because one template each needs them: the uses
        // bar, the chest's lock and the flag that hides a template from notices.
        itm_db().by_id[wand].max_uses = 10;
        itm_db().by_id[chest].lock_dc = 20;
        itm_db().by_id[secret].f = 0x10;
        plyr_pty().clear();
        hooks_keep_ = itm_ui_hooks();
        itm_ui_hooks() = itm_ui_hooks_t();
    }
    // The drag manager is reset before the base class tears down, since it holds plain pointers to
    // the source and target windows. The hooks go back before the test's locals could be reached
    // through them again.
    void TearDown() override
    {
        drag_mgr().reset();
        itm_ui_hooks() = hooks_keep_;
        WndRenderKit::TearDown();
        plyr_pty().clear();
        itm_db_clear();
        script_context().close();
        std::error_code ec;
        // The working directory is put back last, to the value taken when the fixture was
        // constructed. The error code overload keeps a failure here from throwing out of the
        // teardown.
        fs::current_path(cwd_, ec);
    }
    // A list of cols x 1 cells over v, laid out at the top left.
    itm_lv_t* list_over(std::vector<itm2_t>& v, int32_t x = 10)
    {
        // One column for each element of v gives a single row, so cell i of the list is v[i]. The
        // x argument lets two lists stand side by side without overlapping.
        itm_lv_t* l = itm_lv_create(&ui_desktop_wnd(), 0, 64, int32_t(v.size()), 1);
        l->move(x, 10);
        itm_lv_fill(l, v);
        l->refresh();
        return l;
    }
    // The centre of cell i.
    static pt_t centre(itm_lv_t* l, int32_t i)
    {
        const rect_t r = l->item_rect(i);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Drags cell a of list s onto cell b of list t and drops it; false when the drag did not start.
    static bool drag(itm_lv_t* s, int32_t a, itm_lv_t* t, int32_t b)
    {
        // The press point has to be set before start, which takes the dragged cell from it. For an
        // empty cell the source stays unset and the helper reports false, leaving the target
        // untouched.
        drag_mgr().press = centre(s, a);
        drag_mgr().start(s);
        if (drag_mgr().src != s) return false;
        // No mouse moves in a test, so the hovered cell and the target window are written by hand.
        t->hover = b;
        drag_mgr().tgt = t;
        // The move message has to come between choosing the target and dropping: handling it
        // decides whether the target accepts the item, and the drop relies on that answer.
        s->on_msg({UI_DRAG_MOVE}, s);
        drag_mgr().drop();
        return true;
    }
    // Party bag slots as "id:count" words, non-empty only.
    static std::string bag()
    {
        std::string s;
        for (const itm2_t& it : plyr_pty().bag)
            if (it.id != 0) s += (s.empty() ? "" : " ") + std::to_string(it.id) + ":" + std::to_string(it.count());
        return s;
    }

    itm_ui_hooks_t hooks_keep_;
    fs::path cwd_ = fs::current_path();
};

// Checks which marks a cell carries and in what order, from plain stacks through partly used items
// to chests.
TEST_F(ItmLvTest, MarksInOrderAndTheirEdgeCases)
{
    // Writes each mark as its kind number, an equals sign, then its text and image name. In these
    // strings 3 is the count and 6 the chest mark; the blank after a count belongs to the mark's
    // own text.
    const auto kinds = [](const itm2_t& it, const Str* lbl = nullptr) {
        std::string s;
        for (const itm_mark_t& m : itm_marks(it, lbl))
            s += (s.empty() ? "" : " ") + std::to_string(int(m.kind)) + "=" + u8(m.text) + u8(m.img);
        return s;
    };
    EXPECT_EQ(kinds(itm2_t(draught, 1)), "") << "a stack of one shows no count";
    EXPECT_EQ(kinds(itm2_t(draught, 2)), "3=<shadow>2 ");
    EXPECT_EQ(kinds(itm2_t(draught, 9999)), "3=<shadow>9999 ");
    // The compact form drops the remainder: 12345 becomes 12K, while 9999 is still written in
    // full.
    EXPECT_EQ(kinds(itm2_t(draught, 12345)), "3=<shadow>12K ") << "compact above 9999";
    const Str lbl(u"x3");
    EXPECT_EQ(kinds(itm2_t(draught, 5), &lbl), "3=<shadow>x3 ") << "a label replaces the count";

    itm2_t w(wand, 2);
    // Four of ten uses left gives a bar of 0.4. The stack of two also has a count, and the count
    // mark comes before the uses mark.
    w.uses = 4;
    const std::vector<itm_mark_t> wm = itm_marks(w, nullptr);
    ASSERT_EQ(wm.size(), 2u);
    EXPECT_EQ(wm[0].kind, imark_t::count);
    EXPECT_EQ(wm[1].kind, imark_t::uses);
    EXPECT_DOUBLE_EQ(wm[1].frac, 0.4);
    w.uses = 10;
    EXPECT_EQ(kinds(w), "3=<shadow>2 ") << "unspent uses draw no bar";

    itm2_t c(chest, 1);
    EXPECT_EQ(kinds(c), "6=ico/lock_simple") << "a locked chest shows its lock";
    // The lock belongs to the template, so changing it there affects the chest item that already
    // exists. With seed 0 the chest then has nothing left to show.
    itm_db().by_id[chest].lock_dc = 0;
    EXPECT_EQ(kinds(c), "") << "unlocked and emptied";
    // A seed other than zero marks contents not yet taken out. The lock image has priority, so
    // this one appears only once the lock is gone.
    c.seed = 77;
    EXPECT_EQ(kinds(c), "6=ico/wt_16") << "unlocked, still holding its contents";
}

TEST_F(ItmLvTest, GoodsMarkFollowsTheMarketAndNeedsABasePrice)
{
    // The percentage is the market price against the base price of 100: 125 gives +25%, 80 gives
    // -20%. No change counts as a gain and is green. A base price of 0 or an infinite market price
    // gives no mark, as neither yields a usable ratio.
    const struct {
        int32_t id;
        double market;
        const char* mark;  // "" none
    } rows[] = {
        {silk, 100, "4=<c=#ff40e040 shadow>+0%</c>"},
        {silk, 125, "4=<c=#ff40e040 shadow>+25%</c>"},
        {silk, 80, "4=<c=#fff05050 shadow>-20%</c>"},
        {junk, 50, ""},
        {silk, std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& r : rows) {
        // The hook is replaced for each row, so the mark is worked out from that row's market
        // price.
        itm_ui_hooks().market_price = [&](const itm2_t&) { return r.market; };
        std::string s;
        for (const itm_mark_t& m : itm_marks(itm2_t(r.id, 1), nullptr)) s += std::to_string(int(m.kind)) + "=" + u8(m.text);
        EXPECT_EQ(s, r.mark) << r.id << " at " << r.market;
    }
    itm_db().by_id[silk].cost = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(itm_marks(itm2_t(silk, 1), nullptr).empty()) << "no base price, no mark";
}

// Follows the same two vectors through a series of drops, so each step starts from the amounts the
// step before left behind.
TEST_F(ItmLvTest, DropsStackMoveOrSwapAndTellEveryList)
{
    // A window with no part in the drags. The kit logs the messages it gets, which shows that a
    // drop is announced to windows other than the two lists.
    kit_wnd_t* watch = make("watch", nullptr, {900, 600, 10, 10});
    (void)watch;
    std::vector<itm2_t> a{itm2_t(draught, 7), itm2_t(sword, 1), itm2_t()};
    std::vector<itm2_t> b{itm2_t(), itm2_t(shield, 1), itm2_t(draught, 2)};
    itm_lv_t* la = list_over(a);
    itm_lv_t* lb = list_over(b, 400);

    // Ctrl is held for the whole drag and released straight after, so that the later drags move
    // whole stacks. Half of 7 is rounded down: 3 go and 4 stay.
    input.set_key(SDLK_LCTRL, true);
    ASSERT_TRUE(drag(la, 0, lb, 0));
    input.set_key(SDLK_LCTRL, false);
    EXPECT_EQ(a[0].count(), 4) << "a Ctrl-drag of 7 takes 3";
    EXPECT_EQ(b[0].id, draught);
    EXPECT_EQ(b[0].count(), 3);
    EXPECT_EQ(with("watch msg B001").size(), 1u) << "the drop told every window";

    // Items of different kinds cannot stack, so the drop exchanges the two cells and neither item
    // is lost.
    ASSERT_TRUE(drag(la, 1, lb, 1));
    EXPECT_EQ(a[1].id, shield) << "a sword dropped on a shield changes places";
    EXPECT_EQ(b[1].id, sword);

    // The 4 draughts left in the first cell join the 2 in the target, which makes 6 and empties
    // the source cell.
    ASSERT_TRUE(drag(la, 0, lb, 2));
    EXPECT_EQ(a[0].id, 0) << "the whole stack joins the same kind";
    EXPECT_EQ(b[2].count(), 6);

    // Onto a bar over a store: the slot under the mouse, when it is a used slot.
    std::array<itm2_t, 4> slots{itm2_t(), itm2_t(draught, 1), itm2_t(), itm2_t()};
    bag_store_t st;
    st.init(slots.data(), 2, 1, 2, 1, 0);
    auto bar = std::make_unique<itm_store_bar_t>();
    rect_t br{10, 300, 200, 60};
    // The bar is set up while the unique pointer still holds it, then handed over on registration.
    // From there on sb is only a borrowed pointer.
    ui_setup_wnd(bar.get(), 0, &ui_desktop_wnd(), &br, 0, 0, nullptr);
    itm_store_bar_t* sb = ui_create_reg(std::move(bar));
    sb->store = &st;
    // The bar starts at slot 1 of the store, so hovered cell 0 means slot 1 and hovered cell 1
    // means slot 2.
    sb->first = 1;
    // These drags are spelled out because the helper takes only item lists as targets, and because
    // drop_ok has to be read after the move and before the drop.
    drag_mgr().press = centre(lb, 2);
    drag_mgr().start(lb);
    sb->hover = 0;
    drag_mgr().tgt = sb;
    lb->on_msg({UI_DRAG_MOVE}, lb);
    EXPECT_EQ(drag_mgr().drop_ok, 1);
    drag_mgr().drop();
    // The 6 draughts dragged from the list join the 1 already in the slot.
    EXPECT_EQ(slots[1].count(), 7) << "stacked onto the bar's slot";
    EXPECT_EQ(b[2].id, 0);
    drag_mgr().press = centre(lb, 1);
    drag_mgr().start(lb);
    sb->hover = 1;  // slot 2: beyond the opened page
    drag_mgr().tgt = sb;
    lb->on_msg({UI_DRAG_MOVE}, lb);
    EXPECT_EQ(drag_mgr().drop_ok, 0) << "a slot not in use takes nothing";
    drag_mgr().drop();
    // A refused drop leaves the sword in its old cell, so nothing is lost on the way.
    EXPECT_EQ(b[1].id, sword);

    // The drops above have already logged their announcements; without clearing the log the last
    // check would find those.
    log.clear();
    EXPECT_FALSE(drag(la, 2, lb, 0)) << "an empty cell cannot be dragged";
    // The drag itself starts, so the helper returns true, yet dropping a cell on itself changes no
    // count and announces nothing.
    ASSERT_TRUE(drag(lb, 0, lb, 0));
    EXPECT_EQ(b[0].count(), 3) << "onto itself: nothing";
    EXPECT_TRUE(with("B001").empty());
}

// A click is sent in two forms, first the extended one and then the short one. The parent empties
// the list during the first, so the list must notice that its cell is gone before it goes on to
// the second.
TEST_F(ItmLvTest, AListRefilledWhileHandlingItsOwnClickStaysSound)
{
    std::vector<itm2_t> v{itm2_t(draught, 1), itm2_t(sword, 1), itm2_t(shield, 1)};
    std::vector<itm2_t> none;
    kit_wnd_t* host = make("host", nullptr, {0, 0, 600, 200});
    itm_lv_t* l = itm_lv_create(host, 0, 64, 3, 1);
    itm_lv_fill(l, v);
    int clicks = 0;
    // Returning true marks the extended click as handled. The short form is only counted, which
    // would reveal a message sent for the removed cell.
    host->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t* s) {
        if (s != l) return false;
        if (m.code == UI_ITEM_CLICK_EX) itm_lv_fill(l, none);  // the cells go away mid-click
        if (m.code == UI_ITEM_CLICK) ++clicks;
        return m.code == UI_ITEM_CLICK_EX;
    };
    l->click_item(2, 1);
    EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(clicks, 0) << "the short form is not sent for a cell that is gone";
    // The script refers to locals of this test, so it is removed before they go out of scope while
    // the host window still exists.
    host->script = nullptr;
}

TEST_F(ItmLvTest, ElevenItemsShowFourRowsPaddedToTwenty)
{
    std::vector<itm2_t> v;
    // Draughts and swords alternate with counts 1 to 11, giving eleven filled cells.
    for (int i = 0; i < 11; ++i) v.emplace_back(i % 2 ? sword : draught, 1 + i);
    // The layout hook runs inside the dialog's own loop, and cancelling there lets the blocking
    // call return.
    app_hooks().layout = [] { end_modal(modal_cancel); };
    EXPECT_EQ(itms_got_dlg(v, igf_show, Str(), Str()), 0) << "cancelled, nothing taken";
    // The caller's vector itself is padded with empty items to fill the grid: 5 columns by 4 rows
    // make 20, although three rows would hold eleven items.
    EXPECT_EQ(v.size(), 20u);
    itm_lv_t* l = itms_dlg_list();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->count(), 20);
    EXPECT_EQ(l->grid_cols, 5);
    EXPECT_EQ(l->grid_rows, 4);
    EXPECT_EQ(bag(), "") << "nothing reached the party";
    // Each row adds 64 and a text adds another 64: 4 rows give 428, one row 428 - 3 * 64 = 236,
    // ten rows 428 + 6 * 64 = 812. Beyond ten rows the height stays the same, as the row for 14
    // shows.
    const struct {
        int32_t rows;
        bool text;
        int32_t h;
    } sizes[] = {{4, false, 428}, {4, true, 492}, {1, false, 236}, {10, false, 812}, {14, false, 812}};
    for (const auto& s : sizes) EXPECT_EQ(itms_got_dlg_h(s.rows, s.text), s.h) << s.rows << " rows";
}

TEST_F(ItmLvTest, TakeSingleClicksEndWithTheLastItemAndNothingIsTakenTwice)
{
    std::vector<itm2_t> v{itm2_t(draught, 3), itm2_t(sword, 1)};
    int frame = 0;
    int32_t left_after_ctrl = -1;
    // The dialog call blocks, so the clicks are made from the layout hook, one step per frame.
    // Each click is thus finished before the next frame looks at what it left.
    app_hooks().layout = [&] {
        itm_lv_t* l = itms_dlg_list();
        ++frame;
        if (frame == 2) {
            input.set_key(SDLK_LCTRL, true);
            l->click_item(0, 1);  // Ctrl: one of three
            input.set_key(SDLK_LCTRL, false);
        } else if (frame == 3) {
            left_after_ctrl = l->itm_at(0)->count();
            l->click_item(0, 1);  // the other two
        } else if (frame == 4) {
            l->click_item(1, 1);  // the last item: the dialog ends with OK
        } else if (frame > 8) {
            // Only a way out: if the last take failed to close the dialog, the test would
            // otherwise hang instead of failing.
            end_modal(modal_cancel);
        }
    };
    EXPECT_EQ(itms_got_dlg(v, igf_show | igf_single, Str(), Str()), 1);
    EXPECT_LE(frame, 5) << "ended by the last take";
    EXPECT_EQ(left_after_ctrl, 2) << "Ctrl takes one";
    // The bag total is 1 from the Ctrl click plus the other 2, so no part of the stack is added
    // twice.
    EXPECT_EQ(bag(), "3001:3 3002:1") << "each item once";
    for (const itm2_t& it : v) EXPECT_EQ(it.id, 0);

    std::vector<itm2_t> w{itm2_t(draught, 2), itm2_t(shield, 1)};
    frame = 0;
    app_hooks().layout = [&] {
        // Only the shield is taken before the cancel. The result is still 1, unlike a cancel with
        // nothing taken, and the bag keeps what the first dialog put there.
        if (++frame == 2) itms_dlg_list()->click_item(1, 1);
        if (frame == 3) end_modal(modal_cancel);
    };
    EXPECT_EQ(itms_got_dlg(w, igf_show | igf_single, Str(), Str()), 1) << "something was taken";
    EXPECT_EQ(bag(), "3001:3 3002:1 3003:1") << "the rest stays out";
}

TEST_F(ItmLvTest, HiddenTemplatesReachThePartyWithoutANotice)
{
    std::vector<std::string> logged;
    // The log hook is global. It is put back before the first assertion, because a failing ASSERT
    // leaves the test at once and the hook would go on pointing at the local vector.
    const auto keep = msg_log_hook();
    msg_log_hook() = [&](const Str& l) { logged.push_back(u8(l)); };
    std::vector<itm2_t> v{itm2_t(secret, 2), itm2_t(draught, 1)};
    const std::vector<Str> lines = notify_got_itms(v);
    msg_log_hook() = keep;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(u8(lines[0]), "Received: draught");
    ASSERT_EQ(logged.size(), 1u) << "also in the message log";
    EXPECT_NE(logged[0].find("Received: draught"), std::string::npos);
    EXPECT_EQ(logged[0].find("secret"), std::string::npos);
    // Without the show bit the items go straight to the party. The hidden one is included, since
    // hiding affects the notice and not the transfer.
    EXPECT_EQ(itms_got_dlg(v, 0, Str(), Str()), 1) << "bit 0 clear: no dialog";
    EXPECT_EQ(bag(), "3008:2 3001:1");
}

TEST_F(ItmLvTest, GiveItemListQuietPutsTheItemsInTheBag)
{
    EXPECT_EQ(give_itm_list("", 0, Str(), Str()), 0);
    EXPECT_EQ(give_itm_list(nullptr, 0, Str(), Str()), 0);
    // Entries are separated by semicolons and hold a key with an optional count after a comma; the
    // sword has none and counts as one. Empty and null lists give 0.
    EXPECT_EQ(give_itm_list("draught,4;sword", gcmd_flags_quiet, Str(), Str()), 1);
    EXPECT_EQ(bag(), "3001:4 3002:1");
}

// The window under w whose text holds the piece; none when there is none.
wnd_t* find_text(wnd_t* w, const char* piece)
{
    // The window itself is tested before its children, depth first, so the outermost match on a
    // branch wins. The search looks at the raw text with its markup, which allows finding a label
    // by an icon name.
    if (u8(w->text()).find(piece) != std::string::npos)
        return w;
    for (wnd_t* k : w->children)
        if (wnd_t* f = find_text(k, piece))
            return f;
    return nullptr;
}

// The characters a window's text was laid out into: what the player reads.
std::string laid_out(const wnd_t& w)
{
    std::u16string s;
    // Only glyph runs are collected, so icons and other markup drop out and "160/640" remains.
    // Each code becomes one UTF-16 unit, enough for the digits and slash compared here.
    for (const mtxt_run_t& r : w.mtext.layout.runs)
        if (r.kind == mrk_glyph)
            s += char16_t(r.code);
    return utf8_from_wcs(s);
}

TEST_F(ItmLvTest, TheGoodsBoxShowsThePartysLoadOfEachOpeningWithItsTooltip)
{
    // The party load is global state, so it is kept here and restored before the checks.
    const pty_load_t keep = pty_load();
    std::vector<std::string> shown;
    std::string tip;
    app_hooks().layout = [&] {
        // The hook can run while no modal window is up; it then waits for a later frame.
        wnd_t* top = modal_top();
        if (top == nullptr)
            return;
        if (wnd_t* l = find_text(top, "ico/wt")) {
            shown.push_back(laid_out(*l));
            tip = u8(l->tip_text);
        }
        end_modal(modal_cancel);
    };
    const struct {
        int32_t load, cap;
    } rows[] = {{160, 640}, {327, 870}, {901, 870}};
    // The box is opened anew for every pair of numbers, which would expose a label kept from an
    // earlier opening. A load above the capacity is shown as it is.
    for (const auto& r : rows) {
        pty_load().load = r.load;
        pty_load().cap = r.cap;
        goods_box_open();
    }
    app_hooks().layout = nullptr;
    pty_load() = keep;
    EXPECT_EQ(shown, (std::vector<std::string>{"160/640", "327/870", "901/870"}));
    EXPECT_EQ(tip, "$pty_load_nd");
}

TEST_F(ItmLvTest, PlainListsByFlagsKeepTheSelectionWithinTheRows)
{
    std::vector<uint32_t> line_flags;
    // The recorded flags show when this hook is used: of the four fills below only the one with
    // fil_lines calls it, once per item, hence exactly four entries.
    itm_ui_hooks().itm_line = [&](const itm2_t& it, uint32_t f) {
        line_flags.push_back(f);
        return str_fmt(u"line %s", it.disp_name());
    };
    // The empty item in second place must not produce a row, so five items make four rows.
    std::vector<itm2_t> v{itm2_t(sword, 1), itm2_t(), itm2_t(draught, 2), itm2_t(shield, 1), itm2_t(draught, 1)};
    lv_t* l = ui_new_lv(&ui_desktop_wnd(), nullptr, 0, 400, lvs_vlist);
    const struct {
        int32_t flags;
        const char* rows;  // captions, "#" before a header
        bool icons, tips;
    } rows[] = {
        {0, "sword|draught|shield|draught", false, false},
        {fil_icons | fil_tips, "sword|draught|shield|draught", true, true},
        {fil_lines, "line sword|line draught|line shield|line draught", false, false},
        {fil_hdrs, "#|sword|#|draught|#|shield|draught", false, false},
    };
    for (const auto& r : rows) {
        // The last argument, 7, ends up as each row's value and, with fil_lines, as the flags
        // given to the line hook.
        fill_item_list(l, v, 64, r.flags, 7);
        std::string got;
        for (li_t* li : l->items) {
            got += got.empty() ? "" : "|";
            // With headers on, a type gets one the first time it is met. The second draught's type
            // has already had its header, so that row simply follows the shield.
            got += (li->flags & lif_hdr) ? "#" : u8(li->caption());
            if (!(li->flags & lif_hdr)) {
                EXPECT_EQ(li->icon != nullptr, r.icons) << r.flags;
                EXPECT_EQ(!li->tip.empty(), r.tips) << r.flags;
                EXPECT_EQ(li->value, 7);
            }
        }
        EXPECT_EQ(got, r.rows) << r.flags;
    }
    EXPECT_EQ(line_flags, (std::vector<uint32_t>{7, 7, 7, 7}));
    // The last fill had headers, so row 0 is a header and row 1 the sword. Rows hold pointers into
    // the vector, which must not be reallocated while the list is in use.
    EXPECT_EQ(l->items[1]->data, &v[0]) << "a row points at its item";

    // This fill has no headers, so row 1 is the stack of two draughts and its value becomes 2 *
    // 10.
    fill_item_list(l, v, 64, 0, 0, [](const itm2_t& it, int32_t& value) { value = it.count() * 10; });
    EXPECT_EQ(l->items[1]->value, 20) << "the callback sets the row's value";
    l->select(3);
    fill_item_list(l, v, 64, fil_keep_sel, 0);
    EXPECT_EQ(l->sel, 3);
    // The selected row 3 no longer exists in a list of two, so the selection moves to row 1; with
    // no rows at all it becomes -1.
    std::vector<itm2_t> two{itm2_t(sword, 1), itm2_t(shield, 1)};
    fill_item_list(l, two, 64, fil_keep_sel, 0);
    EXPECT_EQ(l->sel, 1) << "held to the last row";
    std::vector<itm2_t> none;
    fill_item_list(l, none, 64, fil_keep_sel, 0);
    EXPECT_EQ(l->sel, -1);
}

TEST_F(ItmLvTest, PickerRowsGroupEachCategoryOnceInTheOrderMet)
{
    uint32_t seen_flags = 0;
    itm_ui_hooks().itm_line = [&](const itm2_t& it, uint32_t f) {
        seen_flags = f;
        return it.disp_name();
    };
    // Sword and chest are turned into weapons of groups 4 and 7, so that fine and coarse grouping
    // give different results.
    itm_db().by_id[sword].sub = 4;
    itm_db().by_id[chest].t = 1;  // a weapon of another group
    itm_db().by_id[chest].sub = 7;
    itm2_t a(draught, 1), b(sword, 1), c(shield, 1), d(draught, 3), e(chest, 1);
    const std::vector<itm2_t*> items{&a, &b, nullptr, &c, &d, &e};
    // A negative value marks a header and is written as H; other values are indexes into the items
    // passed in. The null entry at index 2 gets no row but keeps its number, so the shield is
    // still 3.
    const auto shape = [](const itm_pick_rows_t& r) {
        std::string s;
        for (size_t i = 0; i < r.values.size(); ++i)
            s += (s.empty() ? "" : " ") + (r.values[i] < 0 ? std::string("H") : std::to_string(r.values[i]));
        return s;
    };
    EXPECT_EQ(shape(itm_pick_rows(items, 0x200, 0)), "0 1 3 4 5");
    EXPECT_EQ(seen_flags, 0x80200u) << "the pickers add 0x80000 to the line flags";
    // Draught, sword and shield each open a category. The second draught, index 4, belongs to one
    // already opened and gets no header, while the chest opens its own as weapon group 7.
    EXPECT_EQ(shape(itm_pick_rows(items, 0, 0x8)), "H 0 H 1 H 3 4 H 5") << "fine: each weapon group apart";
    const itm_pick_rows_t coarse = itm_pick_rows(items, 0, 0x10);
    // Grouped coarsely, the chest at index 5 falls under the weapon header the sword opened, which
    // leaves three headers.
    EXPECT_EQ(shape(coarse), "H 0 H 1 H 3 4 5") << "coarse: weapons together";
    EXPECT_EQ(coarse.headers.size(), 3u);
    EXPECT_EQ(u8(coarse.texts[0]), "<b>" + u8(get_text(u"s_others").n) + "</b>");
    EXPECT_EQ(itm_pick({}, 0, 0), -1) << "nothing to pick";
}

}  // namespace itm_lv_test
