// The tooltip window: rest time, chaining between neighbours, hiding on buttons, busy input and
// stale hover, the width rules and the placement modes kept on the screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "app/app_cfg.h"
#include "app/clock.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/mtxt_layout.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/utf.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "gui/wnd_frame.h"
#include "support/test_env.h"
#include "wnd_tree_check.h"

namespace {

// Frames of 16 ms on a manual clock, the toolkit's tree, and two neighbouring windows with tooltips.
class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree_check.begin();
        test_env::use_headless_sdl();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        set_frame_clock(&clock);
        set_input_source(&input);
        wnd_tree_install();
        run_loop_reset();
        app_hooks() = {};
        saved_scr = scr_size;
        scr_size = {1350, 848};
        wnd_tree().create_desktop({0, 0, 1350, 848});
        tip_state_reset();
        tip_set_width(0);
        tip_set_pre_show(nullptr);
        input.pos = {1000, 700};
        a = make(u"Tip A", {100, 100, 100, 40});
        b = make(u"Tip B", {200, 100, 100, 40});
    }
    void TearDown() override
    {
        tip_state_reset();
        tip_set_pre_show(nullptr);
        ui_destroy_all();
        run_loop_reset();
        wnd_tree_uninstall();
        scr_size = saved_scr;
        set_input_source(nullptr);
        set_frame_clock(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Quit();
        tree_check.end();
    }
    // A registered window on the desktop with a tooltip.
    wnd_t* make(const char16_t* tip, rect_t r, int32_t mode = 0)
    {
        wnd_t* w = ui_new_wnd_ex(ui_new_wnd(), 0, 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        w->set_tip(Str(tip), mode);
        return w;
    }
    // One frame of 16 ms (the pump sleeps 10 of them).
    void frame()
    {
        clock.advance_ms(6);
        step_frame();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void move_to(int x, int y)
    {
        push_ui_event({UI_MOUSE_MOVE, x, y});
        frame();
    }
    // Rests over a point until the tooltip shows; 13 still frames of 16 ms pass 0.2 s.
    void rest_over(int x, int y)
    {
        move_to(x, y);
        frames(13);
    }
    std::string tip_text() const { return utf8_from_wcs(tip_wnd().text().view()); }

    manual_clock_t clock;
    scripted_input_t input;
    sz_t saved_scr;
    wnd_t* a = nullptr;
    wnd_t* b = nullptr;
    wnd_tree_check_t tree_check;  // the desktop is left as it was found
};

TEST_F(TooltipTest, ShowsAfterRestingTwoTenthsAndStaysWhileOverTheSameWindow)
{
    move_to(150, 120);
    frames(12);  // 0.192 s
    EXPECT_FALSE(tip_visible());
    frame();     // 0.208 s
    ASSERT_TRUE(tip_shown_for(a));
    // Below the window's own rectangle (its tooltip rectangle was never set).
    EXPECT_EQ(tip_wnd().x, 100);
    EXPECT_EQ(tip_wnd().y, 100 + 40 + 2);
    move_to(170, 130);
    EXPECT_TRUE(tip_shown_for(a));
}

// While a banner or a notice floats, every frame is drawn, and on a busy machine a frame takes far
// longer than the game's capped step: the rest still counts the mouse's real time.
TEST_F(TooltipTest, SlowFramesShowTheTooltipAfterTwoTenthsOfRealTime)
{
    move_to(150, 120);
    clock.advance_ms(140);
    frame();  // 0.156 s after the move
    EXPECT_FALSE(tip_visible());
    clock.advance_ms(140);
    frame();  // 0.312 s
    EXPECT_TRUE(tip_shown_for(a)) << "two slow frames are more than 0.2 s";
}

TEST_F(TooltipTest, NeighbourShowsAtOnceButNotAfterAButtonWasHeld)
{
    rest_over(150, 120);
    ASSERT_TRUE(tip_shown_for(a));
    move_to(250, 120);
    EXPECT_TRUE(tip_shown_for(b));

    input.buttons = SDL_BUTTON_LMASK;
    frames(3);
    EXPECT_FALSE(tip_visible());
    input.buttons = 0;
    frames(12);
    EXPECT_FALSE(tip_visible());  // no chaining: the mouse must rest again
    frame();
    EXPECT_TRUE(tip_shown_for(b));
}

TEST_F(TooltipTest, ChainsAcrossAGapWithoutTooltip)
{
    wnd_t* c = make(u"Tip C", {400, 100, 100, 40});
    rest_over(150, 120);
    ASSERT_TRUE(tip_shown_for(a));
    move_to(350, 300);  // nothing with a tooltip here
    EXPECT_FALSE(tip_visible());
    move_to(450, 120);
    EXPECT_TRUE(tip_shown_for(c));
}

TEST_F(TooltipTest, BusyInputOrAWindowWithoutTooltipShowsNothing)
{
    make(u"", {600, 300, 100, 40});
    rest_over(650, 320);
    EXPECT_FALSE(tip_visible());
    rest_over(150, 120);
    ASSERT_TRUE(tip_visible());
    // The frame's drawing ends a busy spell that no notice holds, so the timing runs on its own here.
    ui_busy = 1;
    tip_tick(0.016);
    EXPECT_FALSE(tip_visible());
    for (int i = 0; i < 20; ++i)
        tip_tick(0.016);
    EXPECT_FALSE(tip_visible());
    ui_busy = 0;
}

TEST_F(TooltipTest, StaleTooltipGoesOnInputButNotOnOtherMessages)
{
    rest_over(150, 120);
    ASSERT_TRUE(tip_shown_for(a));
    ui_hover = b;
    tip_check_msg({UI_COMMAND});
    EXPECT_TRUE(tip_visible());
    tip_check_msg({UI_KEY_UP, 'a'});
    EXPECT_FALSE(tip_visible());
}

TEST_F(TooltipTest, ANewTextReplacesTheTooltipOnShowWhileTheMouseStays)
{
    rest_over(150, 120);
    ASSERT_TRUE(tip_shown_for(a));
    EXPECT_EQ(tip_text(), "Tip A");
    a->set_tip_text(Str(u"Tip A2"));
    frame();
    EXPECT_TRUE(tip_shown_for(a)) << "shown again at once, without a new rest";
    EXPECT_EQ(tip_text(), "Tip A2");
    // The same text again changes nothing.
    a->set_tip_text(Str(u"Tip A2"));
    EXPECT_TRUE(tip_shown_for(a));
}

TEST_F(TooltipTest, DestroyedWindowTakesItsTooltipAlong)
{
    rest_over(150, 120);
    ASSERT_TRUE(tip_shown_for(a));
    ui_destroy_wnd(a);
    EXPECT_FALSE(tip_visible());
    frames(20);
    EXPECT_FALSE(tip_visible());  // the mouse is over the desktop now
}

TEST_F(TooltipTest, PreShowHookRewritesTheText)
{
    tip_set_pre_show([](tip_info_t& rec) { rec.own_text = u"Resolved"; });
    rest_over(150, 120);
    ASSERT_TRUE(tip_visible());
    EXPECT_EQ(tip_text().rfind("Resolved", 0), 0u);
}

// A text that resolves to nothing (a link whose object went away) shows no tooltip: an empty box
// would stand under the mouse.
TEST_F(TooltipTest, ATextThatResolvesToNothingShowsNoBox)
{
    tip_set_pre_show([](tip_info_t& rec) { rec.own_text = Str(); });
    rest_over(150, 120);
    EXPECT_FALSE(tip_visible());
}

TEST_F(TooltipTest, NearTheBottomModeMinusOneGoesAbove)
{
    wnd_t* low = make(u"Low", {600, 780, 100, 40}, -1);
    rest_over(650, 800);
    ASSERT_TRUE(tip_shown_for(low));
    EXPECT_EQ(tip_wnd().y + tip_wnd().h + 2, 780);
}

TEST_F(TooltipTest, WidthRules)
{
    struct case_t {
        int32_t width;
        bool auto_w;
        int32_t max_w;
        int32_t w;  // fixed width (ignored for automatic ones)
    } const cases[] = {
        {0, true, 512, 0},
        {-300, true, 300, 0},
        {-5000, true, 1350, 0},      // at most the screen width
        {INT32_MIN, true, 1350, 0},  // no overflow on the opposite
        {tip_width_unlimited, true, wnd_no_max, 0},
        {300, false, 512, 300},
        {700, false, 1024, 700},
        {5000, false, 1024, 1024},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.width);
        tip_info_t rec;
        tip_reset(rec);
        rec.own_text = u"Some text";
        rec.rect = {100, 100, 50, 20};
        rec.width = c.width;
        tip_show(rec);
        EXPECT_EQ(tip_wnd().has_style(ws_auto_w), c.auto_w);
        EXPECT_EQ(tip_wnd().max_w, c.max_w);
        if (!c.auto_w) {
            EXPECT_EQ(tip_wnd().w, c.w);
        }
        EXPECT_LE(tip_wnd().x + tip_wnd().w, 1350);
        tip_hide();
    }
}

TEST_F(TooltipTest, HelpLineOnlyForLiveHelpIds)
{
    struct case_t {
        const char16_t* help;
        bool line;
    } const cases[] = {{u"", false}, {u"race_0", false}, {u"cls_0", false}, {u"cls_1", true}};
    for (const case_t& c : cases) {
        tip_info_t rec;
        tip_reset(rec);
        rec.own_text = u"Fighter";
        rec.help = c.help;
        rec.keys = {13};
        tip_show(rec);
        SCOPED_TRACE(tip_text());
        EXPECT_EQ(tip_text().find("<hr>") != std::string::npos, c.line);
        EXPECT_EQ(tip_text().rfind("Fighter", 0), 0u);
        EXPECT_NE(tip_text().find("Enter"), std::string::npos);  // the key list after the text
        tip_hide();
    }
}

TEST_F(TooltipTest, MouseMarkerAnchorsAtTheMouse)
{
    move_to(500, 400);
    tip_info_t rec;
    tip_reset(rec);
    rec.own_text = u"At the mouse";
    rec.rect = {tip_at_mouse, tip_at_mouse, 32, 32};
    tip_show(rec);
    EXPECT_EQ(tip_wnd().x, 500);
    EXPECT_EQ(tip_wnd().y, 400 + 32 + 2);
}

// A text taller than the screen: columns side by side, each at most the screen's room, every line
// in one of them, the whole tooltip on the screen; a text that fits keeps one column.
TEST_F(TooltipTest, TextTallerThanTheScreenGoesIntoColumnsAndKeepsEveryLine)
{
    for (const int lines : {3, 120, 400, 1500}) {
        SCOPED_TRACE(lines);
        Str text;
        for (int i = 0; i < lines; ++i)
            text.append_fmt(u"%sBand %d of the town's guard\n", i % 10 == 0 ? u"<hr>" : u"", i);
        tip_info_t rec;
        tip_reset(rec);
        rec.own_text = text;
        rec.rect = {600, 100, 50, 20};
        tip_show(rec);
        const tip_wnd_t& t = tip_wnd();
        const int32_t foot = t.mtext.bounds().h;
        EXPECT_LE(t.h, 848);
        EXPECT_GE(t.y, 0);
        EXPECT_LE(t.y + t.h, 848);
        EXPECT_LE(t.x + t.w, 1350);
        EXPECT_GE(t.x, 0);
        if (foot + t.text_pad.t + t.text_pad.b <= 848) {
            EXPECT_EQ(t.col_count(), 1);
            continue;
        }
        ASSERT_GE(t.col_count(), 2);
        // More columns than the screen's width holds go on pages that the wheel turns, round.
        if (t.page_count() > 1) {
            EXPECT_EQ(t.col_page, 0);
            EXPECT_EQ(t.col_per_page * t.page_count() >= t.col_count(), true);
            EXPECT_TRUE(tip_check_msg({UI_WHEEL_DOWN, 600, 100})) << "the wheel turns the page";
            EXPECT_EQ(t.col_page, 1);
            EXPECT_TRUE(tip_visible());
            EXPECT_TRUE(tip_check_msg({UI_WHEEL_UP, 600, 100}));
            EXPECT_TRUE(tip_check_msg({UI_WHEEL_UP, 600, 100}));
            EXPECT_EQ(t.col_page, t.page_count() - 1) << "back from the first page to the last";
        } else {
            EXPECT_FALSE(tip_check_msg({UI_WHEEL_DOWN, 600, 100})) << "one page: the wheel goes on";
        }
        EXPECT_EQ(t.col_cuts.front(), 0);
        EXPECT_EQ(t.col_cuts.back(), foot);
        for (size_t c = 0; c + 1 < t.col_cuts.size(); ++c) {
            EXPECT_LE(t.col_cuts[c + 1] - t.col_cuts[c], t.h - t.text_pad.t - t.text_pad.b) << "column " << c;
            // No line is cut across: no glyph crosses a column's start.
            for (const mtxt_run_t& r : t.mtext.layout.runs)
                EXPECT_FALSE(r.y < t.col_cuts[c] && r.y + r.h > t.col_cuts[c]) << "a run at " << r.y << " crosses " << t.col_cuts[c];
        }
        // The window holds the columns of a page, each as wide as the text.
        const int32_t n = t.page_count() > 1 ? t.col_per_page : t.col_count();
        EXPECT_EQ(t.w, n * t.mtext.bounds().w + (n - 1) * t.col_gap() + t.text_pad.l + t.text_pad.r);
        // A short text after the tall one is one column again, at the usual width.
        tip_reset(rec);
        rec.own_text = u"Short";
        tip_show(rec);
        EXPECT_EQ(tip_wnd().col_count(), 1);
        EXPECT_LE(tip_wnd().w, 512);
        tip_hide();
    }
}

TEST(TooltipColumns, CutsFallBetweenRowsOnly)
{
    using rows_t = std::vector<std::pair<int32_t, int32_t>>;
    struct case_t {
        const char* what;
        rows_t rows;
        int32_t foot, room;
        std::vector<int32_t> want;
    } const cases[] = {
        {"fits", {{0, 10}, {10, 20}}, 20, 30, {0, 20}},
        {"no room given", {{0, 10}, {10, 20}}, 20, 0, {0, 20}},
        {"even lines", {{0, 10}, {10, 20}, {20, 30}, {30, 40}}, 40, 20, {0, 20, 40}},
        {"the last line that fits whole", {{0, 10}, {10, 20}, {20, 30}}, 30, 25, {0, 20, 30}},
        // An image beside two lines: the cut waits for the image's foot.
        {"a tall run spans lines", {{0, 10}, {0, 25}, {10, 20}, {25, 35}, {35, 45}}, 45, 30, {0, 25, 45}},
        // The same with a room shorter than the image: its column runs past the room, never through it.
        {"an image taller than the room beside lines", {{0, 10}, {0, 25}, {10, 20}, {25, 35}, {35, 45}}, 45, 20,
         {0, 25, 45}},
        {"an image beside lines further down", {{0, 10}, {10, 40}, {10, 20}, {20, 30}, {30, 40}, {40, 50}}, 50, 25,
         {0, 10, 40, 50}},
        {"a row taller than the room", {{0, 50}, {50, 60}, {60, 70}}, 70, 20, {0, 50, 70}},
        {"runs out of text order", {{20, 30}, {0, 10}, {10, 20}}, 30, 20, {0, 20, 30}},
        {"one block only", {{0, 100}}, 100, 30, {0, 100}},
        {"empty rows ignored", {{0, 10}, {5, 5}, {10, 20}}, 20, 10, {0, 10, 20}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tip_col_cuts(c.rows, c.foot, c.room), c.want);
    }
}

TEST(TooltipPlace, EveryModeAndEveryScreenEdge)
{
    const sz_t scr{1000, 800};
    const sz_t tip{100, 50};
    const rect_t a{400, 300, 80, 40};
    struct case_t {
        rect_t anchor;
        int32_t mode;
        pt_t want;
    } const cases[] = {
        {a, 0, {400, 342}},  {a, 1, {400, 248}}, {a, 2, {482, 300}}, {a, 3, {298, 300}},
        {a, 4, {380, 248}},  {a, 5, {380, 342}}, {a, 6, {482, 290}}, {a, 7, {298, 290}},
        {a, 8, {400, 300}},  {a, 9, {378, 300}}, {a, 10, {400, 288}}, {a, 11, {378, 288}},
        {a, 99, {400, 300}}, {a, -5, {400, 300}},
        // Mode -1: above when the anchor's top is below half the screen height.
        {{400, 400, 80, 40}, -1, {400, 442}}, {{400, 401, 80, 40}, -1, {400, 349}},
        // Kept on the screen at each edge.
        {{10, 300, 80, 40}, 3, {0, 300}},
        {{950, 300, 40, 40}, 2, {900, 300}},
        {{400, 20, 80, 40}, 1, {400, 0}},
        {{400, 780, 80, 40}, 0, {400, 750}},
        {{-500, -500, 10, 10}, 8, {0, 0}},
        {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, 5, {900, 750}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " anchor " << c.anchor.x << "," << c.anchor.y);
        EXPECT_EQ(tip_place(c.anchor, c.mode, tip, scr), c.want);
    }
    // A tooltip wider than the screen keeps its start visible.
    EXPECT_EQ(tip_place(a, 0, {1200, 50}, scr), (pt_t{0, 342}));
}

}  // namespace

// A tooltip kept on the screen near the bottom edge can cover the mouse: a click there still
// reaches the window under it.
TEST_F(TooltipTest, ClickThroughATooltipThatCoversTheMouse)
{
    wnd_t* low = make(u"Low button", {400, 808, 48, 40});
    rest_over(412, 812);
    ASSERT_TRUE(tip_visible());
    const rect_t tr{tip_wnd().x, tip_wnd().y, tip_wnd().w, tip_wnd().h};
    ASSERT_TRUE(tr.contains({412, 812})) << "the case needs a tooltip over the mouse";
    EXPECT_EQ(ui_hover, low);
    push_ui_event({UI_LBTN_DOWN, 412, 812});
    frame();
    push_ui_event({UI_LBTN_UP, 412, 812});
    frame();
    EXPECT_EQ(ui_clicked, low);
}
