// List view: selection by mode and style, layout of rows, columns and grids, removal and refill,
// bulk fills, held-press repeats on the test clock, hover over disabled items, item drags.
#include <climits>

#include "app/drag.h"
#include "gui/tooltip.h"
#include "gui/lv.h"
#include "wnd_kit.h"

namespace {

// Owner kit: an owner window that records the list's notifications with their arguments.
class LvKit : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        // The repeat state and the frame timer do not belong to one list, so they are reset before
        // and after each test. Otherwise time from one test could count towards the press delay of
        // the next.
        lv_repeat_reset();
        // Every idle frame below is one 16 ms step of the test clock.
        frame_timer().restart();
        frame_timer().tick();
        owner = make("own", nullptr, {0, 0, 1000, 800});
        // Each note is a short code with the arguments. "2F:-1,1" is a selection change from none
        // to item 1, "32:1,v11,k1" a click on item 1 with value 11 by mouse, where k4 stands for a
        // shortcut key, and "1B:0,1" is button 1 of item 0. The notes keep the order of arrival,
        // so comparing them also checks the order in which the list sends its messages.
        owner->script = [this](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
            switch (m.code) {
            case UI_SEL_CHG: notes.push_back("2F:" + std::to_string(m.a1) + "," + std::to_string(m.a2)); break;
            case UI_MENU_CMD: notes.push_back("33:" + std::to_string(m.a1)); break;
            case UI_ITEM_CLICK_EX:
                notes.push_back("32:" + std::to_string(m.a1) + ",v" + std::to_string(m.a2) + ",k" +
                                std::to_string(m.a4));
                break;
            case UI_ITEM_CLICK: notes.push_back("31:" + std::to_string(m.a1)); break;
            case UI_CHECK: notes.push_back("30:" + std::to_string(m.a1)); break;
            case UI_ITEM_BTN: notes.push_back("1B:" + std::to_string(m.a1) + "," + std::to_string(m.a2)); break;
            default: break;
            }
            // The owner only listens: it reports no message as handled.
            return false;
        };
    }
    void TearDown() override
    {
        lv_repeat_reset();
        frame_timer().restart();
        WndKit::TearDown();
    }

    // A list at (100, 100) of the size, with the list style, items of 40 pixels, not yet live.
    lv_t* make_lv(uint32_t ls, int32_t w = 300, int32_t h = 400, uint32_t style = 0)
    {
        auto l = std::make_unique<lv_t>();
        rect_t r{100, 100, w, h};
        // The owner window is the parent, which is how the list's notifications reach the script
        // set up above.
        ui_setup_wnd(l.get(), style, owner, &r, 0, 0, nullptr);
        l->ex_style = ls;
        return ui_create_reg(std::move(l));
    }
    // Adds captions "a", "b", ... with the mode and lays the list out.
    static void fill(lv_t* l, int n, int mode = 0)
    {
        l->sel_mode = mode;
        // Values start at 10 so that an item's value cannot be taken for its index in the notes:
        // item 1 has value 11.
        for (int i = 0; i < n; ++i)
            l->add_item(Str::of_char(char16_t(u'a' + i)), Str(), nullptr, 0, i + 10, nullptr, nullptr);
        // The refresh also makes the list live. Until then a selection changes the marks but sends
        // no notification.
        l->refresh();
    }
    // The list as a row of captions, the selected one in brackets, marked ones with '*'.
    static std::string rows(const lv_t* l)
    {
        // The brackets follow sel and the star follows the item's own mark. The two are separate
        // states, so "a [b]* c" has item 1 in both, while a list can also have marked items that
        // are not selected.
        std::string s;
        for (int32_t i = 0; i < l->count(); ++i) {
            std::string c;
            for (char16_t ch : l->items[size_t(i)]->caption().view())
                c += char(ch);
            if (i == l->sel)
                c = "[" + c + "]";
            if (l->items[size_t(i)]->marked())
                c += "*";
            s += (s.empty() ? "" : " ") + c;
        }
        return s;
    }
    // Marks as a string: 'x' marked, '-' not.
    static std::string marks(const lv_t* l)
    {
        std::string s;
        for (const li_t* it : l->items)
            s += it->marked() ? 'x' : '-';
        return s;
    }
    // Runs one frame update (hover tracking).
    static void frame() { wnd_tree().update_tree(&ui_desktop_wnd()); }
    // The centre of item i.
    static pt_t centre(lv_t* l, int32_t i)
    {
        // For row 1 of a 300-pixel list this gives (250, 160), as the row covers y 140 to 179.
        rect_t r = l->item_rect(i);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Moves the mouse over item i and tracks hover.
    void over(lv_t* l, int32_t i)
    {
        pt_t p = centre(l, i);
        mouse_to(p.x, p.y);
        // Moving the mouse alone leaves the hot item as it was; the frame update is what tracks
        // it. Tests that need a stale hover call mouse_to without this step.
        frame();
    }
    std::string joined() const
    {
        std::string s;
        for (const auto& n : notes)
            s += (s.empty() ? "" : " ") + n;
        return s;
    }

    kit_wnd_t* owner = nullptr;
    std::vector<std::string> notes;
};

// ---- Selection ----

// Actions of the selection table.
enum lv_act { act_press, act_click, act_select };

// One run on a fresh list of three items: the state before, an action on item 1, and the marks,
// selection and notes expected after it.
struct sel_case_t {
    const char* name;
    int mode;             // selection mode of the items
    uint32_t ls;          // list style
    const char* pre;      // marks before ('x'), item 1 also selected when marked
    int32_t pre_sel;      // selection before
    lv_act act;           // what happens to item 1
    uint32_t flags;       // flags of item 1
    const char* want_marks;
    int32_t want_sel;
    const char* want_notes;
    int32_t want_result;  // select's result (INT_MIN: not a select)
};

TEST_F(LvKit, SelectionByModeStyleAndAction)
{
    // Mode 0 acts at the press, the other modes tried here at the release. Mode 1 sends its notes
    // but sets no mark. Mode 2 toggles each item by itself, so switching item 1 off leaves item 0
    // marked with no selection. Modes 3 and 4 are radio choices: choosing the marked item again
    // keeps it in mode 3 and unmarks it in mode 4. Mode 1 sends 2F before 33; the other modes send
    // 33 first.
    const sel_case_t cases[] = {
        {"mode0 press selects at once", 0, 0, "---", -1, act_press, 0, "-x-", 1, "33:1 2F:-1,1", INT_MIN},
        {"mode0 press moves the mark", 0, 0, "x--", 0, act_press, 0, "-x-", 1, "33:1 2F:0,1", INT_MIN},
        {"mode0 second press keeps", 0, 0, "-x-", 1, act_press, 0, "-x-", 1, "33:1 2F:1,1", INT_MIN},
        {"mode0 0x100 second press unmarks", 0, 0x100, "-x-", 1, act_press, 0, "---", -1, "33:1 2F:1,-1", INT_MIN},
        {"mode0 0x2000 wins over 0x100", 0, 0x2100, "-x-", 1, act_press, 0, "-x-", 1, "33:1 2F:1,1", INT_MIN},
        {"mode0 click after the press adds the click", 0, 0, "---", -1, act_click, 0, "-x-", 1, "33:1 2F:-1,1",
         INT_MIN},
        {"mode1 press alone does nothing", 1, 0, "---", -1, act_press, 0, "---", -1, "", INT_MIN},
        {"mode1 click", 1, 0, "---", -1, act_click, 0, "---", -1, "2F:-1,1 33:1 32:1,v11,k1 31:1", INT_MIN},
        {"mode1 select clears sel", 1, 0, "x--", 0, act_select, 0, "x--", -1, "2F:0,1 33:1", -1},
        {"mode1 0x40000 keeps sel", 1, 0x40000, "x--", 0, act_select, 0, "x--", 0, "2F:0,1 33:1", -1},
        {"mode2 press waits for the release", 2, 0, "---", -1, act_press, 0, "---", -1, "", INT_MIN},
        {"mode2 toggles on", 2, 0, "x--", 0, act_select, 0, "xx-", 1, "33:1 2F:0,1", 1},
        {"mode2 toggles off", 2, 0, "xx-", 1, act_select, 0, "x--", -1, "33:1 2F:1,-1", -1},
        {"mode3 unmarks its group", 3, 0, "x--", 0, act_select, 0, "-x-", 1, "33:1 2F:0,1", 1},
        {"mode3 again only chooses", 3, 0, "-x-", 1, act_select, 0, "-x-", 1, "33:1", -1},
        {"mode4 again unmarks", 4, 0, "-x-", 1, act_select, 0, "---", -1, "33:1 2F:1,-1", -1},
        {"mode9 changes nothing", 9, 0, "---", -1, act_select, 0, "---", -1, "33:1 2F:-1,-1", -1},
        {"disabled refused", 0, 0, "---", -1, act_select, lif_disabled, "---", -1, "", -1},
        {"disabled with 0x80000", 0, 0x80000, "---", -1, act_select, lif_disabled, "-x-", 1, "33:1 2F:-1,1", 1},
        {"header refused even with 0x80000", 0, 0x80000, "---", -1, act_select, lif_hdr, "---", -1, "", -1},
        {"mode0 click of a disabled item", 0, 0, "---", -1, act_click, lif_disabled, "---", -1, "", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv_t* l = make_lv(lvs_vlist | c.ls);
        fill(l, 3, c.mode);
        // The starting marks are written straight into the flags, so no selection rule applies and
        // nothing is sent. The selection is set by hand for the same reason.
        for (int i = 0; i < 3; ++i)
            if (c.pre[i] == 'x')
                l->items[size_t(i)]->flags |= lif_marked;
        l->sel = c.pre_sel;
        l->items[1]->flags |= c.flags;
        l->items[1]->value = 11;
        over(l, 1);
        // Cleared after the fill and the hover, so that the comparison sees only what the action
        // itself sends.
        notes.clear();
        // A real result can be -1, so the value for "no select was made" has to be one that select
        // does not return here.
        int32_t result = INT_MIN;
        if (c.act == act_select) {
            result = l->select(1);
        } else {
            press();
            if (c.act == act_click)
                release();
        }
        EXPECT_EQ(marks(l), c.want_marks);
        EXPECT_EQ(l->sel, c.want_sel);
        // A mode 0 item is selected by its press; the release is no click.
        EXPECT_EQ(joined(), c.want_notes);
        if (c.want_result != INT_MIN) {
            EXPECT_EQ(result, c.want_result);
        }
        // Every case places its list at the same spot, so the old one has to go before the next
        // one is put under the mouse.
        ui_destroy_wnd(l);
    }
}

TEST_F(LvKit, ReleaseAwayFromThePressedItemIsNoClick)
{
    lv_t* l = make_lv(lvs_vlist);
    // Mode 1 is used because it acts at the release; in mode 0 the press on item 0 would already
    // select.
    fill(l, 3, 1);
    over(l, 0);
    press();
    over(l, 2);
    release();
    // Going back to item 0 for a second release shows that the first release ended the press, even
    // though it came over another item.
    over(l, 0);
    release();
    EXPECT_EQ(joined(), "");
    EXPECT_EQ(l->pressed, -1);
}

// A move and a click in one frame: the pointer is over another item when the press and the
// release come, while the last frame's hover still names the first.
TEST_F(LvKit, APressActsOnTheItemUnderItsOwnPointNotTheLastFramesHover)
{
    struct {
        const char* name;
        int mode;
        const char* want_notes;
        int32_t want_sel;
    } cases[] = {
        {"mode0 selects at the press", 0, "33:2 2F:-1,2", 2},
        {"mode1 clicks at the release", 1, "2F:-1,2 33:2 32:2,v12,k1 31:2", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv_t* l = make_lv(lvs_vlist);
        fill(l, 3, c.mode);
        over(l, 0);
        ASSERT_EQ(l->hot, 0);
        const pt_t p = centre(l, 2);
        notes.clear();
        mouse_to(p.x, p.y);  // no frame runs before the press
        // Item 0 is still hot although the pointer is over item 2, so a press that relied on the
        // hot item would act on the wrong one.
        ASSERT_EQ(l->hot, 0);
        press();
        release();
        EXPECT_EQ(joined(), c.want_notes);
        EXPECT_EQ(l->sel, c.want_sel);
        ui_destroy_wnd(l);
    }
}

TEST_F(LvKit, NotLiveListsSendNothingWhileFilled)
{
    lv_t* l = make_lv(lvs_vlist);
    l->add_item(Str(u"a"), Str(), nullptr, 0, 0, nullptr, nullptr);
    // The list has not been refreshed yet, so the item gets its mark without a message to the
    // owner.
    l->select(0);
    EXPECT_EQ(joined(), "");
    EXPECT_TRUE(l->items[0]->marked());
    l->refresh();
    // Selecting -1 clears the selection. There is no chosen item, so only the change from 0 to -1
    // is sent, without the 33 note.
    l->select(-1);
    EXPECT_EQ(joined(), "2F:0,-1");
}

TEST_F(LvKit, ShortcutKeysCheckBoxesAndClickChecks)
{
    lv_t* l = make_lv(lvs_vlist | lvs_checks | lvs_click_checks);
    fill(l, 3, 1);
    // Numbering gives the items the keys '1', '2' and '3', so the key '2' below belongs to item 1.
    l->number_items();
    l->ex_style |= wsx_all_keys;
    key('2');
    // A key click sends the same series as a mouse click, with k4 in place of k1. The check note
    // comes last, because lvs_click_checks makes the click toggle the box as well.
    EXPECT_EQ(joined(), "2F:-1,1 33:1 32:1,v11,k4 31:1 30:1");
    EXPECT_TRUE(l->items[1]->checked());
    // A press on the check box toggles it alone.
    notes.clear();
    rect_t cb = l->part_rect(0, lip_check);
    mouse_to(cb.x + 2, cb.y + 2);
    frame();
    EXPECT_EQ(l->chk_hot, 0);
    press();
    release();
    // The box takes the press for itself: no selection change and no click reach the owner.
    EXPECT_EQ(joined(), "30:0");
    // Read-only check boxes: no check part is hot and clicks do not toggle.
    l->ex_style |= lvs_checks_ro;
    notes.clear();
    // The mouse has not moved since the box was hot; another frame is needed for the new style to
    // take effect on the hover state.
    frame();
    EXPECT_EQ(l->chk_hot, -1);
    press();
    release();
    // The same point now counts as part of the item, so a full click arrives, but without the 30
    // note that a toggled box would add.
    EXPECT_EQ(joined(), "2F:-1,0 33:0 32:0,v10,k1 31:0");
}

// Radio items unmark only the marked items of their own group; the other group keeps its mark.
TEST_F(LvKit, RadioModesUnmarkOnlyTheirOwnGroup)
{
    // Items 1 and 2 share a group and item 0 has its own. From "x-x", selecting item 1 unmarks
    // item 2 but not item 0, which gives "xx-". From "-xx", selecting item 0 leaves both marks of
    // the other group alone, even though they were set by hand, and gives "xxx".
    struct row_t {
        int mode;
        const char* pre;   // marks before
        int32_t select;    // item selected
        const char* want;  // marks after
    };
    // Groups 1, 2, 2.
    const row_t rows[] = {
        {3, "x--", 1, "xx-"}, {4, "x--", 1, "xx-"}, {3, "x-x", 1, "xx-"}, {4, "x-x", 1, "xx-"},
        {3, "-x-", 0, "xx-"}, {4, "-xx", 0, "xxx"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " " << r.pre << " select " << r.select);
        lv_t* l = make_lv(lvs_vlist);
        fill(l, 3, r.mode);
        const int32_t groups[] = {1, 2, 2};
        for (int i = 0; i < 3; ++i) {
            l->items[size_t(i)]->group = groups[i];
            if (r.pre[i] == 'x')
                l->items[size_t(i)]->flags |= lif_marked;
        }
        l->select(r.select);
        EXPECT_EQ(marks(l), r.want);
        ui_destroy_wnd(l);
    }
}

// Releasing a shortcut key clicks the first item with that key, once.
TEST_F(LvKit, ShortcutKeyClicksTheFirstMatchingItem)
{
    lv_t* l = make_lv(lvs_vlist);
    fill(l, 4, 1);
    l->ex_style |= wsx_all_keys;
    // Three items share 'k'. Only the first of them, item 1, may be clicked, and a single series
    // of notes shows that the others were passed over.
    const int32_t keys[] = {'q', 'k', 'k', 'k'};
    for (int i = 0; i < 4; ++i)
        l->items[size_t(i)]->key = keys[i];
    key('k');
    EXPECT_EQ(joined(), "2F:-1,1 33:1 32:1,v11,k4 31:1");
    notes.clear();
    key('z');
    EXPECT_EQ(joined(), "") << "no item has the key";
}

// ---- Layout ----

TEST_F(LvKit, LayoutOfRowsColumnsAndGrids)
{
    // Rows that overflow the client height narrow by the bar allowance.
    lv_t* v = make_lv(lvs_vlist, 300, 100);
    // Two rows of 40 fit into the height of 100, so the items keep the full width of 300.
    fill(v, 2);
    EXPECT_EQ(v->item_w, 300);
    v->add_item(Str(u"c"), Str(), nullptr, 0, 0, nullptr, nullptr);
    // Three rows need 120 of the 100 pixels, so the width drops by 16. The list is live by now,
    // and the added item is laid out without another refresh.
    EXPECT_EQ(v->item_w, 284);
    EXPECT_EQ(v->content_size().h, 120);
    EXPECT_EQ(v->item_rect(2).y, 180);

    // A horizontal row wider than the client loses 16 in height.
    lv_t* hr = make_lv(lvs_hrow, 100, 60);
    fill(hr, 3);
    // Three 40-pixel items need 120 of the 100 pixels in width, so the height goes from 60 to 44.
    // The third item starts at 100 + 2 x 40.
    EXPECT_EQ(hr->item_h, 44);
    EXPECT_EQ(hr->item_rect(2).x, 180);

    // A grid narrower than one item keeps one per row.
    lv_t* g = make_lv(0, 30, 400);
    fill(g, 3);
    EXPECT_EQ(g->per_row(), 1);
    EXPECT_EQ(g->item_rect(1).x, 100);
    EXPECT_EQ(g->item_rect(1).y, 140);

    // A grid whose rows overflow is computed again 16 narrower: 5 per row would fit 200, 4 fit 184.
    lv_t* g2 = make_lv(0, 200, 50);
    fill(g2, 10);
    // With 4 per row the ten items need three rows: 4 x 40 is 160 wide and 3 x 40 is 120 high.
    // Item 5 is then the second one of the second row.
    EXPECT_EQ(g2->content_size().w, 160);
    EXPECT_EQ(g2->content_size().h, 120);
    EXPECT_EQ(g2->item_rect(5).y, 140);

    // Gaps count once between items.
    lv_t* gg = make_lv(0, 130, 400);
    gg->set_item_gap(5, 7);
    fill(gg, 4);
    // Three items and two gaps make 3 x 40 + 2 x 5 = 130, exactly the client width. A gap counted
    // after the last item as well would leave only two per row. Item 3 opens the second row at 100
    // + 40 + 7.
    EXPECT_EQ(gg->per_row(), 3);
    EXPECT_EQ(gg->content_size().w, 130);
    EXPECT_EQ(gg->item_rect(4 - 1).y, 147);

    // A zero item size from an owner counts one item per row instead of dividing by zero.
    lv_t* z = make_lv(0, 100, 100);
    z->set_item_size(0, 0);
    fill(z, 3);
    EXPECT_GE(z->per_row(), 1);
    EXPECT_GE(z->cols_fitting(), 0);
}

TEST_F(LvKit, ColumnSharesAndAutomaticWidth)
{
    lv_t* v = make_lv(lvs_vlist, 302, 400);
    // Negative entries share what the fixed columns leave over: (302 - 100) / 2 = 101 each. The
    // columns are set before the fill, whose refresh does the layout.
    v->col_spec = {-1, 100, -1};
    fill(v, 2);
    EXPECT_EQ(v->col_w, (std::vector<int32_t>{101, 100, 101}));

    // The item width follows the content and is then held between min_w and max_w. A want of -1
    // means that neither bound applies, and the list's own content width is expected instead of a
    // fixed number, since that depends on the font.
    struct {
        const char* name;
        const char16_t* caption;
        int32_t min_w, max_w;
        int32_t want;
    } cases[] = {
        {"below the minimum", u"ab", 120, 200, 120},
        {"within the bounds", u"abcdefghij", 10, 1000, -1},
        {"above the maximum", u"abcdefghijabcdefghijabcdefghijabcdefghij", 10, 60, 60},
        {"no bounds", u"abcdefghij", 0, wnd_no_max, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv_t* a = make_lv(lvs_vlist, 50, 200, ws_auto_w);
        a->min_w = c.min_w;
        a->max_w = c.max_w;
        a->add_item(Str(c.caption), Str(), nullptr, 0, 0, nullptr, nullptr);
        a->refresh();
        int32_t want = c.want >= 0 ? c.want : a->content_w();
        EXPECT_EQ(a->item_w, want);
        if (c.want < 0) {
            // Comparing with content_w() alone would also pass if the text had not been measured,
            // so the width must exceed the two insets and stay below a generous limit.
            EXPECT_GT(want, a->inset_l + a->inset_r);
            EXPECT_LT(want, 1000);
        }
        ui_destroy_wnd(a);
    }
}

TEST_F(LvKit, ItemPartsAndHitTest)
{
    lv_t* l = make_lv(lvs_vlist | lvs_checks | lvs_item_btns, 300, 400);
    l->add_btn(nullptr, nullptr, Str());
    l->add_btn(nullptr, nullptr, Str());
    fill(l, 2);
    tex_t icon;
    l->items[0]->icon = &icon;
    // The icon is set after the fill has laid out the items, so item 0 is laid out again before
    // its parts are read.
    l->relayout_item(0);
    li_parts_t p;
    l->item_parts(0, p);
    // Inner: x 104..395, y 104, h 32; buttons from the right, vertically centred.
    EXPECT_EQ(p[1], (rect_t{104 + 292 - 16 - 8, 112, 16, 16}));
    // The buttons stand side by side and end 8 pixels before the inner right edge of 396, at x 356
    // and 372. From the left come the 16-pixel check box at 104, the 32-pixel icon at 124 and the
    // caption at 160, with 4 pixels between them. Parts 16 high are centred at 104 + (32 - 16) / 2
    // = 112.
    EXPECT_EQ(p[0], (rect_t{104 + 292 - 32 - 8, 112, 16, 16}));
    EXPECT_EQ(p[lip_check], (rect_t{104, 112, 16, 16}));
    EXPECT_EQ(p[lip_icon], (rect_t{124, 104, 32, 32}));
    EXPECT_EQ(p[lip_caption].x, 160);
    int part = -1;
    EXPECT_EQ(l->hit_test(p[1].x + 1, p[1].y + 1, &part), 0);
    EXPECT_EQ(part, 1);
    // This point is inside the row but outside its inner area, so the item is hit without one of
    // its smaller parts.
    EXPECT_EQ(l->hit_test(101, 101, &part), 0);
    EXPECT_EQ(part, lip_item);
    EXPECT_EQ(l->hit_test(110, 150, &part), 1);
    EXPECT_EQ(l->hit_test(99, 150, &part), -1);
    // A hidden button leaves no part and the box goes with lif_no_check.
    l->items[1]->flags |= lif_btn_hidden(0) | lif_no_check;
    l->item_parts(1, p);
    EXPECT_EQ(p[0], rect_t{});
    EXPECT_EQ(p[lip_check], rect_t{});
    // Item 1 has no icon, yet its caption starts at 124 and not at 104: the room for the missing
    // check box is kept, which lines the captions up with rows that have a box.
    EXPECT_EQ(p[lip_caption].x, 124);
}

TEST_F(LvKit, HitTestOnScrolledListsAndGridGaps)
{
    lv_t* v = make_lv(lvs_vlist, 300, 200);
    fill(v, 50);
    // The position is limited to the end of the content: 50 x 40 - 200 = 1800. Row 45 is then the
    // first one in view, at y 100, and row 49 ends at y 299.
    v->scroll_to_y(1000000);
    EXPECT_EQ(v->hit_test(150, 299, nullptr), 49);
    EXPECT_EQ(v->hit_test(150, 100, nullptr), 45);
    EXPECT_EQ(v->hit_test(150, 99, nullptr), -1) << "above the view";

    lv_t* g = make_lv(0, 200, 400);
    g->set_item_gap(10, 6);
    fill(g, 7);  // 4 per row: 4 x 40 + 3 x 10 = 190
    EXPECT_EQ(g->per_row(), 4);
    // Columns repeat every 50 pixels and rows every 46. So x 145 and y 145 fall into gaps, while x
    // 150 and y 146 begin the next item. The point (250, 180) would be item 7, which does not
    // exist, and x 295 lies beyond the fourth column.
    struct {
        int x, y, want;
    } pts[] = {{100, 100, 0}, {139, 139, 0}, {145, 120, -1}, {150, 120, 1}, {250, 120, 3},
               {100, 145, -1}, {100, 146, 4}, {210, 180, 6}, {250, 180, -1}, {210, 188, -1}, {295, 120, -1}};
    for (const auto& p : pts)
        EXPECT_EQ(g->hit_test(p.x, p.y, nullptr), p.want) << p.x << "," << p.y;
    // An indented item holds only its own narrowed rectangle.
    v->items[49]->indent = 1;
    // The indent moves the left edge of the row inwards, so x 105 misses it while x 120 still
    // hits. The list is still scrolled to its end.
    EXPECT_EQ(v->hit_test(105, 299, nullptr), -1);
    EXPECT_EQ(v->hit_test(120, 299, nullptr), 49);
}

TEST_F(LvKit, ItemTooltipsFromButtonsOwnerOrItem)
{
    lv_t* l = make_lv(lvs_vlist | lvs_item_btns);
    l->add_btn(nullptr, nullptr, Str(u"minus tip"));
    l->add_btn(nullptr, nullptr, Str());
    fill(l, 3);
    tex_t icon;
    for (li_t* it : l->items) {
        it->tip = Str(u"item tip");
        it->icon = &icon;
    }
    // Icons were given to items that were already laid out, so the parts used below need a new
    // layout.
    l->layout_items();
    l->items[2]->tip = Str();
    bool owner_writes = false;
    // This replaces the recording script, so no notes are collected in this test. The owner can
    // answer a tooltip request by writing into the shared record.
    owner->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code == UI_TIP_ITEM && owner_writes)
            tip_record().own_text = Str(u"owner text");
        return false;
    };
    // Asks for the tooltip at a point. The frame first brings the hot item and button up to date,
    // then the shared record is emptied so that text or an item from the previous request cannot
    // pass for a new answer. The handled flag is the list's own reply to the request.
    auto ask = [&](pt_t p, bool& handled) {
        mouse_to(p.x, p.y);
        frame();
        tip_reset(tip_record());
        tip_record().own_text = Str();
        tip_record().item = nullptr;
        handled = l->on_msg({UI_TIP_REQ}, l);
        return tip_record().own_text;
    };
    bool h = false;
    rect_t b0 = l->part_rect(0, 0), b1 = l->part_rect(0, 1);
    EXPECT_EQ(ask({b0.x + 2, b0.y + 2}, h), Str(u"minus tip"));
    EXPECT_TRUE(h);
    EXPECT_EQ(tip_record().rect, b0);
    EXPECT_EQ(ask({b1.x + 2, b1.y + 2}, h), Str()) << "a button without text shows nothing";
    EXPECT_TRUE(h) << "and the item's own tip is not shown instead";
    pt_t mid = centre(l, 0);
    EXPECT_EQ(ask(mid, h), Str(u"item tip"));
    EXPECT_TRUE(h);
    EXPECT_EQ(tip_record().rect, l->item_rect(0));
    EXPECT_EQ(tip_record().item, l->items[0]);
    owner_writes = true;
    // Text from the owner wins over the item's own tip.
    EXPECT_EQ(ask(mid, h), Str(u"owner text"));
    owner_writes = false;
    EXPECT_EQ(ask(centre(l, 2), h), Str());
    EXPECT_FALSE(h) << "no text anywhere";
    // Icon-only tooltips: the anchor is the icon and the mouse must be on it.
    l->ex_style |= lvs_tip_on_icon;
    rect_t ic = l->part_rect(1, lip_icon);
    EXPECT_EQ(ask({ic.x + 2, ic.y + 2}, h), Str(u"item tip"));
    EXPECT_EQ(tip_record().rect, ic);
    // Twenty pixels right of the icon the mouse is still over the row, but with this style that is
    // not enough for a tip.
    EXPECT_EQ(ask({ic.x + ic.w + 20, ic.y + 2}, h), Str());
    EXPECT_FALSE(h);
    l->items[1]->flags |= lif_hidden;
    EXPECT_EQ(ask({ic.x + 2, ic.y + 2}, h), Str());
    EXPECT_FALSE(h) << "hidden items have no tooltip";
}

TEST_F(LvKit, BrokenMarkupCaptionsLayOutAndDraw)
{
    lv_t* l = make_lv(lvs_vlist);
    // The captions have unclosed tags, closing tags without an opening one, a lone surrogate and a
    // bad colour. None of them may stop the layout or lose an item: six captions and two headers
    // give the count of 8.
    for (const char16_t* bad : {u"<m c=", u"<ico16=>", u"</m></m><b", u"<<<>>>", u"\U0001F600\xD800", u"<m c=#zz f=b6>x"})
        l->add_item(Str(bad), Str(), nullptr, 0, 0, nullptr, nullptr);
    l->add_hdr(Str(u"<broken"));
    l->add_color_hdr(Str(u"</m>"), 0xFF112233);
    l->refresh();
    EXPECT_EQ(l->count(), 8);
    EXPECT_EQ(l->add_color_hdr(Str(u"x"), 0xFF112233)->caption(), Str(u"<m c=#ff112233 f=b6>x</m>"));
    EXPECT_EQ(l->add_hdr(Str(u"H"))->caption(), Str(u"<m c=ty f=b+ hr>H</m>"));
}

// ---- Removal, refill and fills ----

TEST_F(LvKit, RemovalAndRefillKeepTheSelection)
{
    // After a removal the item that moves into the selected place is chosen: without c, index 2 is
    // d. If there is none, the last item left is taken. Several indexes all refer to the list as
    // it was on entry, so {0, 2} removes a and c and not a and d.
    struct {
        const char* name;
        int32_t sel;
        std::vector<int32_t> remove;
        const char* want;
    } cases[] = {
        {"selected removed", 2, {2}, "a b [d]*"},
        {"selected last removed", 3, {3}, "a b [c]*"},
        {"above the selection", 2, {0}, "b [c]* d"},
        {"below the selection", 1, {3}, "a [b]* c"},
        {"several named on entry", 3, {0, 2}, "b [d]*"},
        {"several with the selection", 2, {1, 2}, "a [d]*"},
        {"out of range ignored", 1, {7, -1}, "a [b]* c d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv_t* l = make_lv(lvs_vlist);
        fill(l, 4);
        l->select(c.sel);
        if (c.remove.size() == 1)
            l->remove_item(c.remove[0]);
        else
            l->remove_items(c.remove);
        EXPECT_EQ(rows(l), c.want);
        ui_destroy_wnd(l);
    }

    lv_t* l = make_lv(lvs_vlist);
    fill(l, 4);
    l->select(3);
    notes.clear();
    // Remembers the selected index, empties the list and takes it out of the live state, so
    // refilling it sends nothing until end_refill.
    l->save_sel_clear();
    EXPECT_FALSE(l->is_live());
    for (const char16_t* s : {u"x", u"y"})
        l->add_item(Str(s), Str(), nullptr, 0, 0, nullptr, nullptr);
    EXPECT_EQ(joined(), "");  // not live while refilled
    l->end_refill();
    // The remembered index 3 is beyond the two new items, so the last one is selected.
    EXPECT_EQ(rows(l), "x [y]*");

    // A refill into nothing tries the first selectable item.
    l->save_sel_clear();
    l->end_refill();
    EXPECT_EQ(l->sel, -1);
}

TEST_F(LvKit, LastAddedForgetsItsDeadItem)
{
    lv_t* l = make_lv(lvs_vlist);
    fill(l, 2);
    // This global points at the item added most recently in whatever list. Both clearing and
    // destroying the list delete that item, so both have to reset the pointer.
    EXPECT_EQ(lv_last_added, l->items[1]);
    l->clear();
    EXPECT_EQ(lv_last_added, nullptr);
    fill(l, 1);
    ui_destroy_wnd(l);
    EXPECT_EQ(lv_last_added, nullptr);
}

TEST_F(LvKit, TextValueItemsAndNumbering)
{
    lv_t* l = make_lv(lvs_vlist);
    fill(l, 2);
    // Two texts but only one value: the lists must have equal lengths, otherwise the call changes
    // nothing.
    l->add_text_value_items({Str(u"p"), Str(u"q")}, {5});
    EXPECT_EQ(rows(l), "a b");
    // With matching lengths the old items are replaced. The four special values select a kind of
    // item, here disabled, separator, header and label, and the disabled one is checked to end up
    // with value 0.
    l->add_text_value_items({Str(u"p"), Str(u"q"), Str(u"r"), Str(u"s"), Str(u"t")},
                            {5, 0x40000000, 0x40000001, 0x40000002, 0x40000003});
    ASSERT_EQ(l->count(), 5);
    EXPECT_EQ(l->items[0]->value, 5);
    EXPECT_EQ(l->items[1]->flags, lif_disabled);
    EXPECT_EQ(l->items[2]->flags, lif_sep);
    EXPECT_EQ(l->items[3]->flags, lif_hdr);
    EXPECT_EQ(l->items[4]->flags, lif_label);
    EXPECT_EQ(l->items[1]->value, 0);

    lv_t* n = make_lv(lvs_vlist);
    // Twelve items go past the ten digits: the tenth gets '0', and from the eleventh on neither
    // caption nor key changes.
    fill(n, 12);
    n->number_items();
    EXPECT_EQ(n->items[0]->caption(), Str(u"1) a"));
    EXPECT_EQ(n->items[0]->key, '1');
    EXPECT_EQ(n->items[9]->caption(), Str(u"0) j"));
    EXPECT_EQ(n->items[9]->key, '0');
    EXPECT_EQ(n->items[10]->caption(), Str(u"k"));
    EXPECT_EQ(n->items[10]->key, 0);
}

TEST_F(LvKit, MasksAndBulkChanges)
{
    lv_t* l = make_lv(lvs_vlist);
    fill(l, 4);
    for (int i = 0; i < 4; ++i)
        l->items[size_t(i)]->value = i + 1;
    // The bits here stand for item values, not indexes: bits 2 and 3 mark the items with values 2
    // and 3, which are items 1 and 2. The selection ends on the last one marked.
    l->mark_by_mask((1u << 2) | (1u << 3));
    EXPECT_EQ(marks(l), "-xx-");
    EXPECT_EQ(l->sel, 2);
    uint32_t m = 1u << 4 | 1u << 31;
    l->marks_to_mask(m);
    // Bits of marked values are set and the bit of the unmarked value 4 is cleared. Bit 31 belongs
    // to no item and stays as it was.
    EXPECT_EQ(m, (1u << 2) | (1u << 3) | (1u << 31));
    // Here the bits are indexes, so 0x9 marks items 0 and 3. marked_mask() reads back the same
    // form, while marked_values_or() combines the values themselves, 1 and 4.
    l->mark_by_index_mask(0x9);
    EXPECT_EQ(marks(l), "x--x");
    EXPECT_EQ(l->marked_mask(), 0x9u);
    EXPECT_EQ(l->marked_values_or(), 1 | 4);
    // Enables the items with the listed values and disables the rest, so the first item that can
    // be selected is now item 1.
    l->enable_in({2, 3}, true);
    EXPECT_TRUE(l->items[0]->disabled());
    EXPECT_FALSE(l->items[1]->disabled());
    EXPECT_EQ(l->select_first(), 1);
    l->items[2]->flags |= lif_checked;
    lv_skip_unsel = true;
    l->items[2]->flags |= lif_label;
    EXPECT_EQ(l->count_checked(), 0);
    // The switch is a global that makes the count leave out items such as this label. It is put
    // back at once, which also shows that the check itself was not lost.
    lv_skip_unsel = false;
    EXPECT_EQ(l->count_checked(), 1);
    EXPECT_EQ(l->checked_values(), std::vector<int32_t>{3});
}

// ---- Hover and repeats ----

TEST_F(LvKit, HoverSkipsDisabledItemsUnlessTheyStayActive)
{
    for (uint32_t ls : {0u, uint32_t(lvs_dis_active)}) {
        SCOPED_TRACE(ls);
        lv_t* l = make_lv(lvs_vlist | ls);
        fill(l, 3);
        l->items[1]->flags |= lif_disabled;
        l->items[2]->flags |= lif_never_hot;
        over(l, 1);
        EXPECT_EQ(l->hot, ls ? 1 : -1);
        over(l, 2);
        // lif_never_hot holds in both rounds: lvs_dis_active lifts only the rule for disabled
        // items.
        EXPECT_EQ(l->hot, -1);
        over(l, 0);
        EXPECT_EQ(l->hot, 0);
        EXPECT_EQ(l->hover, 0);
        ui_destroy_wnd(l);
    }
}

TEST_F(LvKit, HeldCommandItemRepeatsOnTheTestClock)
{
    lv_t* l = make_lv(lvs_vlist);
    fill(l, 2, 1);
    l->items[0]->flags |= lif_repeat;
    over(l, 0);
    // The held state of the button is set along with each press and cleared before each release,
    // so the idle frames in between see it as held down.
    input.buttons = SDL_BUTTON_LMASK;
    press();
    // Each click sends exactly one note starting with "32:", so counting those counts the clicks.
    auto clicks = [&] { return std::count_if(notes.begin(), notes.end(), [](auto& s) { return s.rfind("32:", 0) == 0; }); };
    idle(20);  // 0.32 s: the delay has just passed
    EXPECT_EQ(clicks(), 0);
    idle(1);
    EXPECT_EQ(clicks(), 1);
    idle(9);  // then one every 0.03 s, two frames each
    // The first repeat came at frame 21. At 16 ms a frame, 0.03 s takes two frames, so nine more
    // frames add four clicks.
    EXPECT_EQ(clicks(), 5);
    EXPECT_EQ(marks(l), "--");
    input.buttons = 0;
    release();
    EXPECT_EQ(clicks(), 6);  // the release is the real click
    notes.clear();
    input.buttons = SDL_BUTTON_LMASK;
    press();
    idle(20);
    EXPECT_EQ(clicks(), 0);  // the delay starts again
    // Without the flag nothing repeats.
    input.buttons = 0;
    release();
    notes.clear();
    over(l, 1);
    input.buttons = SDL_BUTTON_LMASK;
    press();
    idle(40);
    EXPECT_EQ(clicks(), 0);
    input.buttons = 0;
}

TEST_F(LvKit, ItemButtonsPressRepeatAndRespectDisabling)
{
    lv_t* l = make_lv(lvs_vlist);
    fill(l, 2);
    l->add_pm_btns();
    l->refresh();
    // The flag names a button by its index, so only the plus button of item 1 is disabled.
    l->items[1]->flags |= lif_btn_disabled(1);
    rect_t plus = l->part_rect(0, 1);
    mouse_to(plus.x + 4, plus.y + 4);
    frame();
    // btn_hot is the index of the item and btn_hot_idx that of the button within it.
    EXPECT_EQ(l->btn_hot, 0);
    EXPECT_EQ(l->btn_hot_idx, 1);
    input.buttons = SDL_BUTTON_LMASK;
    press();
    // A button acts at its press, without waiting for the release.
    EXPECT_EQ(joined(), "1B:0,1");
    idle(21);
    // Twenty-one frames just pass the same delay as for a held item, which gives one repeat.
    EXPECT_EQ(joined(), "1B:0,1 1B:0,1");
    EXPECT_EQ(l->sel, -1);  // a button press selects nothing
    input.buttons = 0;
    release();
    notes.clear();
    rect_t dis = l->part_rect(1, 1);
    mouse_to(dis.x + 4, dis.y + 4);
    frame();
    press();
    release();
    // In mode 0 a press on the item itself would select it, so the empty notes also show that a
    // disabled button does not pass its press on to the row.
    EXPECT_EQ(joined(), "");
}

TEST_F(LvKit, DroppedItemSwapsWithTheItemUnderIt)
{
    lv_t* l = make_lv(lvs_vlist);
    fill(l, 3);
    l->drag_flags = drag_bits_for(drag_by_lpress);
    over(l, 0);
    // The drag is driven by hand: the press point tells which item is picked up, and the target is
    // set directly before the move and the drop.
    drag_mgr().press = centre(l, 0);
    drag_mgr().start(l);
    ASSERT_EQ(drag_mgr().src, l);
    over(l, 2);
    drag_mgr().tgt = l;
    l->on_msg({UI_DRAG_MOVE}, l);
    EXPECT_EQ(drag_mgr().drop_ok, 1);
    drag_mgr().drop();
    // The two items change places. Moving a behind c instead would give "b c a".
    EXPECT_EQ(rows(l), "c b a");
    // On itself nothing changes.
    drag_mgr().press = centre(l, 1);
    drag_mgr().start(l);
    over(l, 1);
    drag_mgr().tgt = l;
    drag_mgr().drop();
    EXPECT_EQ(rows(l), "c b a");
    // The drag manager is shared, so no source or target is left in it for later tests.
    drag_mgr().reset();
}

}  // namespace
