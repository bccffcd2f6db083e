// Scroll windows, titled windows and panels: the bar decision, thumbs and offsets, wheel, keys
// and track presses, the title row's margins and buttons, and the disabled overlay.
#include "gui/title_wnd.h"
#include "gui/tool_bar.h"
#include "wnd_kit.h"

namespace {

// A scroll window whose content has a size set by the test.
class sized_scroll_t : public scroll_wnd2_t {
public:
    sz_t size{0, 0};  // content size
    // Hands the test's size to the base class, whose update_bars derives the bars, the view and
    // the content rectangle from it.
    sz_t content_size() const override { return size; }
};

// Builds registered scroll windows whose bars are already worked out, so a test can read tracks
// and thumbs at once.
class ScrollTest : public WndKit {
protected:
    // A scroll window of client 200 x 100 at (10, 20) with a content size.
    sized_scroll_t* scroller(int32_t cw, int32_t ch, bool ah = false, bool av = false)
    {
        auto s = std::make_unique<sized_scroll_t>();
        rect_t r{10, 20, 200, 100};
        ui_setup_wnd(s.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        // The flags and the content size must be in place before update_bars below, which decides
        // the bars from them.
        s->always_h = ah;
        s->always_v = av;
        s->size = {cw, ch};
        sized_scroll_t* raw = ui_create_reg(std::move(s));
        raw->update_bars();
        return raw;
    }
};

TEST_F(ScrollTest, BarDecision)
{
    struct row {
        const char* what;
        int32_t cw, ch;
        bool ah, av;
        int32_t need_h, need_v, vw, vh;
    };
    // A bar strip is 16 pixels. Content of 201 x 100 is too wide for 200, so the horizontal bar
    // takes 16 rows and leaves 84; 100 no longer fits, and the vertical bar leaves a width of 184.
    // A bar shown by the always flags takes its strip, but need_h and need_v stay 0 unless the
    // content really overflows, as 190 does against 184.
    const row rows[] = {
        {"content = client: no bar", 200, 100, false, false, 0, 0, 200, 100},
        {"1 px wider: the h bar, whose strip brings the v bar", 201, 100, false, false, 1, 1, 184, 84},
        {"1 px wider but short enough for the strip", 201, 84, false, false, 1, 0, 200, 84},
        {"1 px taller: the v bar, whose strip brings the h bar", 200, 101, false, false, 1, 1, 184, 84},
        {"always h reserves its strip", 100, 50, true, false, 0, 0, 200, 84},
        {"always v makes the content too wide", 190, 50, false, true, 1, 0, 184, 84},
        {"always both, content fits", 10, 10, true, true, 0, 0, 184, 84},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        sized_scroll_t* s = scroller(r.cw, r.ch, r.ah, r.av);
        EXPECT_EQ(s->need_h, r.need_h);
        EXPECT_EQ(s->need_v, r.need_v);
        EXPECT_EQ(s->view, (rect_t{10, 20, r.vw, r.vh}));
        EXPECT_EQ(s->content, (rect_t{10, 20, r.cw, r.ch}));
    }
}

TEST_F(ScrollTest, ThumbsOffsetsAndSetExtentKeepingThePlace)
{
    sized_scroll_t* s = scroller(400, 300);
    // Both bars are present, so the view is 184 x 84. The horizontal track stops at 184, while the
    // vertical one keeps the full height of 100 and so owns the corner.
    EXPECT_EQ(s->h_track, (rect_t{10, 104, 184, 16}));
    EXPECT_EQ(s->v_track, (rect_t{194, 20, 16, 100}));
    // Thumb lengths go by client size over content size: 184 * 200 / 400 = 92 across and 84 * 100
    // / 300 = 28 down.
    EXPECT_EQ(s->h_thumb.w, 184 * 200 / 400);
    EXPECT_EQ(s->v_thumb.h, 84 * 100 / 300);
    s->scroll_to({100, 1000});
    EXPECT_EQ(s->scroll_x(), 100);
    EXPECT_EQ(s->scroll_y(), 300 - 84) << "clamped to the range";
    // The thumb travels 184 - 92 = 92 pixels for a scroll range of 400 - 184 = 216, so offset 100
    // gives 10 + 9200 / 216 = 52 in whole pixels.
    EXPECT_EQ(s->h_thumb.x, 10 + 100 * (184 - 92) / (400 - 184));
    EXPECT_EQ(s->v_thumb.y + s->v_thumb.h, 20 + 100) << "the thumb at the end of its track";
    // At width 300 the range is 116 and offset 100 survives; at 250 it is 66, so the offset is
    // pulled back to that.
    s->set_extent(300, 300);
    EXPECT_EQ(s->scroll_x(), 100) << "still within the new range";
    s->set_extent(250, 300);
    EXPECT_EQ(s->scroll_x(), 250 - 184) << "clamped to the smaller range";
    s->scroll_to({0, 0});
    s->set_extent(1000, 1000);
    EXPECT_EQ(s->scroll_x(), 0);
    EXPECT_EQ(s->scroll_y(), 0);
    // The proportional length would round down to 0 here, and a thumb of no length could not be
    // seen or grabbed.
    s->set_extent(1000000000, 999999999);
    EXPECT_EQ(s->h_thumb.w, 1) << "never thinner than a pixel";
    EXPECT_EQ(s->v_thumb.h, 1);
    // Moving the window by (5, 7) carries the derived rectangles along: view x 10 + 5 and thumb y
    // 104 + 7.
    s->on_moved(5, 7);
    EXPECT_EQ(s->view.x, 15);
    EXPECT_EQ(s->h_thumb.y, 111);
}

TEST_F(ScrollTest, WheelKeysAndTrackPresses)
{
    sized_scroll_t* s = scroller(1000, 1000);
    // Delivers a message straight to the window, past the dispatcher and its hit testing.
    auto to_self = [&](ui_msg_t m) { s->on_msg(m, s); };
    to_self({UI_WHEEL_DOWN, 50, 50});
    EXPECT_EQ(s->scroll_y(), 120);
    EXPECT_EQ(s->scroll_x(), 0) << "the wheel scrolls vertically while there is a vertical thumb";
    struct row {
        int32_t key;
        int32_t x, y;  // offsets after the key, starting from (400, 400)
    };
    // The offsets show the step sizes: a page is the view height, 84, and a letter or arrow key
    // moves 40. The ends are 0 and 1000 - 84 = 916, and 'q' is not bound, so it moves nothing.
    const row rows[] = {{0x4000004A, 400, 0},   {0x4000004D, 400, 1000 - 84}, {0x4000004B, 400, 316},
                        {0x4000004E, 400, 484}, {'a', 360, 400},              {0x4000004F, 440, 400},
                        {'w', 400, 360},        {0x40000051, 400, 440},       {'q', 400, 400}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.key);
        // Going back to (400, 400) keeps each row independent of the key before it and leaves room
        // to move in every direction.
        s->scroll_to({400, 400});
        to_self({UI_KEY_DOWN, r.key});
        EXPECT_EQ(s->scroll_x(), r.x);
        EXPECT_EQ(s->scroll_y(), r.y);
    }
    // Only horizontal: Home, End and the pages fall back to it.
    sized_scroll_t* h = scroller(1000, 50);
    h->on_msg({UI_KEY_DOWN, 0x4000004D}, h);
    EXPECT_EQ(h->scroll_x(), 1000 - 200);
    h->on_msg({UI_WHEEL_UP, 0, 0}, h);
    EXPECT_EQ(h->scroll_x(), 800 - 120);

    // A press on the track off the thumb centres it on the point, then the thumb is held.
    s->scroll_to({0, 0});
    int32_t py = s->v_track.y + 60;
    to_self({UI_LBTN_DOWN, s->v_track.x + 4, py});
    // The distance from the thumb's top to the pointer is kept in grab_y, so later moves hold the
    // thumb at the same spot; -1 means it is not held. The tolerance of 1 below allows for
    // whole-pixel rounding.
    EXPECT_EQ(s->grab_y, py - s->v_thumb.y);
    EXPECT_TRUE(scroll_drag_active);
    EXPECT_NEAR(s->v_thumb.y + s->v_thumb.h / 2, py, 1);
    int32_t before = s->scroll_y();
    to_self({UI_MOUSE_MOVE, s->v_track.x + 4, py + 10});
    EXPECT_GT(s->scroll_y(), before);
    // Two states end separately: a dispatched release clears the shared scroll_drag_active, and
    // the release sent to the window resets its own grab_y.
    dispatch_message({UI_LBTN_UP, 0, 0});
    EXPECT_FALSE(scroll_drag_active) << "any release clears it";
    to_self({UI_LBTN_UP, 0, 0});
    EXPECT_EQ(s->grab_y, -1);

    // Without visible bars presses are ignored, the wheel still scrolls.
    s->ex_style = wsx_no_bars;
    // The same press that took hold of the thumb above must now leave grab_y at -1.
    to_self({UI_LBTN_DOWN, s->v_track.x + 4, py});
    EXPECT_EQ(s->grab_y, -1);
    EXPECT_FALSE(scroll_drag_active);
    s->scroll_to({0, 0});
    to_self({UI_WHEEL_DOWN, 0, 0});
    EXPECT_EQ(s->scroll_y(), 120);
}

TEST_F(ScrollTest, ThumbWiderThanItsTrackDoesNotDrag)
{
    // The vertical strip cuts the view to 184, so 190 needs the horizontal bar, but the thumb is
    // 184 * 200 / 190 = 193, wider than its track. The travel would be negative, and a drag has to
    // leave the offset at 0.
    sized_scroll_t* s = scroller(190, 300);
    ASSERT_TRUE(s->need_h && s->need_v);
    EXPECT_GT(s->h_thumb.w, s->h_track.w);
    s->drag_thumb_x(s->h_track.x + 50);
    EXPECT_EQ(s->scroll_x(), 0);
}

class TitleTest : public WndRenderKit {
protected:
    // The title, kind and rectangle are set before the panel is handed over for registration; kind
    // 1 gives a title 24 pixels high and kind 2 one of 32.
    pnl_t* panel(const char16_t* title, int32_t kind)
    {
        auto p = ui_new_pnl();
        rect_t r{100, 100, 300, 200};
        p->init_titled(Str(title), kind, 0, &ui_desktop_wnd(), &r);
        return ui_create_reg(std::move(p));
    }
};

TEST_F(TitleTest, TitleHeightCountsOnceInTheTopMargin)
{
    pnl_t* p = panel(u"T", 1);
    EXPECT_EQ(p->margin.t, 24);
    EXPECT_EQ(p->title->font, 16);
    EXPECT_EQ(p->bg_color, 0x33000000u);
    // set_title returns the new title height. The top margin swaps the old height for the new one;
    // adding would give 24 + 32 = 56.
    EXPECT_EQ(p->set_title(2, Str(u"Big")), 32);
    EXPECT_EQ(p->margin.t, 32) << "replaced, not added";
    EXPECT_EQ(p->bg_color, 0xFF222222u);
    // The given top margin of 10 is kept apart from the title's height: 10 + 32 = 42 here, then 10
    // + 48 = 58 after the resize.
    p->set_margins(4, 4, 10, 4);
    EXPECT_EQ(p->margin.t, 42) << "the title stays above the given margin";
    p->set_title_size(48);
    EXPECT_EQ(p->margin.t, 58);
    EXPECT_EQ(p->title->font, 19);
    EXPECT_NE(p->title_skin, nullptr);
    // The painted area begins below the 48-pixel title: y is 100 + 48 and the height 200 - 48.
    EXPECT_EQ(p->rect(), (rect_t{100, 148, 300, 152})) << "a skinned title is not overpainted";
    EXPECT_EQ(p->set_title(0, Str()), 0);
    EXPECT_EQ(p->margin.t, 10);
    // Removing a title twice must not take its height off twice, or the margin would drop below
    // the given 10.
    EXPECT_EQ(p->set_title(0, Str()), 0);
    EXPECT_EQ(p->margin.t, 10) << "removing no title changes nothing";
}

TEST_F(TitleTest, TitleButtonsSitInABarAtTheRowsRightEnd)
{
    pnl_t* p = panel(u"T", 1);
    btn_t* a = p->add_title_btn(u"ui/title_x", 0);
    btn_t* b = p->add_title_btn(u"ui/title_hlp", 0);
    ASSERT_NE(p->title_bar, nullptr);
    EXPECT_EQ(a->w, 16) << "a 24-pixel title has 16-pixel buttons";
    EXPECT_EQ(b->icon_size, 16);
    p->move(10, 10, 0);
    // The layout message is sent by hand after the move, and the bar is then expected at the
    // panel's new right edge.
    p->on_msg({UI_PARENT_LAID_OUT}, p);
    EXPECT_EQ(p->title_bar->x + p->title_bar->w, p->x + p->w);
    EXPECT_EQ(p->title_bar->y, p->y);
    EXPECT_EQ(p->title_bar->h, 24);
    // Counted just before the destruction, so the difference covers the panel with everything it
    // owns; the title itself adds no window.
    size_t n = ui_wnd_count();
    ui_destroy_wnd(p);
    EXPECT_EQ(ui_wnd_count(), n - 4) << "panel, bar and two buttons";
}

TEST_F(TitleTest, DisabledPanelGetsALightOverlayAndPlainPanelsTakeTheirSize)
{
    pnl_t* p = panel(u"T", 1);
    paint();
    // The point lies inside the panel and below its title row, so it shows the background and not
    // the caption.
    EXPECT_EQ(pixel(200, 250), 0xFF000000u);
    p->style |= ws_disabled;
    paint();
    EXPECT_EQ(pixel(200, 250), 0xFF111111u);
    // The one size argument is the side that the fill style leaves open: the width of 48 for a
    // panel filling the height, the height of 64 for one filling the width.
    wnd_t* v = ui_new_panel(nullptr, ws_fill_h, 48, 0xFF102030);
    wnd_t* hz = ui_new_panel(nullptr, ws_fill_w, 64, 0);
    EXPECT_EQ(v->w, 48);
    EXPECT_EQ(v->bg_color, 0xFF102030u);
    EXPECT_EQ(hz->h, 64);
}

}  // namespace
