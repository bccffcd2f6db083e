// Drag and drop through the frame: the start threshold, pick-up by click, drop, cancel, refusals,
// the cursor while dragging and a source destroyed mid-drag.
#include <string>
#include <vector>

#include "app/cursors.h"
#include "app/drag.h"
#include "app/frame_parts.h"
#include "frame_fixture.h"

namespace {

using V = std::vector<std::string>;

// Drag tree: the fake tree, with a hook on notify so windows can answer drag messages.
class drag_tree_t : public fake_tree_t {
public:
    void notify(wnd_t* w, const ui_msg_t& m) override
    {
        fake_tree_t::notify(w, m);
        if (on_notify)
            on_notify(w, m);
    }
    std::function<void(wnd_t*, const ui_msg_t&)> on_notify;  // a window's answer
};

// Drag fixture: a press-drag source, a pick-up source and a target side by side.
class DragTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        set_wnd_tree(&dtree);
        drag_mgr().reset();
        src.drag_bits = drag_by_lpress;
        pick.drag_bits = drag_by_lclick;
        for (fake_wnd* w : {&src, &pick, &tgt})
            dtree.desk.add(*w);
    }
    void TearDown() override
    {
        drag_mgr().reset();
        FrameTest::TearDown();
    }
    // The drag messages (0xA01E to 0xA022) notified since the last call.
    V drag_msgs()
    {
        V out;
        for (const std::string& s : dtree.only("notify "))
            if (s.find(" A01E") != std::string::npos || s.find(" A01F") != std::string::npos ||
                s.find(" A020") != std::string::npos || s.find(" A021") != std::string::npos ||
                s.find(" A022") != std::string::npos)
                out.push_back(s.substr(7));
        dtree.log.clear();
        return out;
    }
    // Presses the left button at a point (after moving there).
    void press_at(int x, int y)
    {
        move_to(x, y);
        push(UI_LBTN_DOWN, x, y);
        step_frame();
    }
    void release_at(int x, int y)
    {
        push(UI_LBTN_UP, x, y);
        step_frame();
    }

    drag_tree_t dtree;
    fake_wnd src{"src", {100, 100, 100, 100}};
    fake_wnd pick{"pick", {300, 100, 100, 100}};
    fake_wnd tgt{"tgt", {500, 100, 100, 100}};
};

TEST_F(DragTest, PressStartsADragOnlyOnceTheMouseMovedEightPixels)
{
    struct case_t {
        int dx, dy;
        bool starts;
    } const cases[] = {{7, 7, false}, {-7, 7, false}, {8, 0, true}, {0, 8, true}, {-8, 0, true}, {0, -8, true}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        press_at(150, 150);
        drag_msgs();
        move_to(150 + c.dx, 150 + c.dy);
        EXPECT_EQ(drag_mgr().is_dragging(), c.starts);
        if (c.starts) {
            // Started by the motion message, then the frame's update follows the moved mouse.
            EXPECT_EQ(drag_msgs(), (V{"src A01E", "src A020", "src A01F", "src A020", "src A01F"}));
            EXPECT_TRUE(drag_mgr().is_dragged(W(src)));
        }
        release_at(150 + c.dx, 150 + c.dy);
        EXPECT_FALSE(drag_mgr().is_dragging());
        drag_msgs();
    }
}

TEST_F(DragTest, TargetFollowsTheMouseAndGetsTheDrop)
{
    press_at(150, 150);
    move_to(170, 150);
    drag_msgs();
    move_to(550, 150);
    EXPECT_EQ(drag_mgr().tgt, W(tgt));
    EXPECT_EQ(drag_msgs(), (V{"tgt A020", "src A01F"}));
    EXPECT_EQ(cursor_shown(), 4);  // the drag cursor
    release_at(550, 150);
    EXPECT_EQ(drag_msgs(), (V{"src A021", "tgt A022"}));
    EXPECT_FALSE(drag_mgr().is_dragging());
    EXPECT_EQ(drag_mgr().press, (pt_t{-1, -1}));
}

TEST_F(DragTest, PickUpByClickDropsOnTheNextReleaseAnywhere)
{
    press_at(350, 150);
    release_at(350, 150);  // a click on the pick-up window
    EXPECT_TRUE(drag_mgr().is_dragged(W(pick)));
    EXPECT_EQ(drag_mgr().trigger, 3);
    EXPECT_EQ(drag_msgs(), (V{"pick A01E", "pick A020", "pick A01F"}));
    // Presses while dragging are swallowed; the next release drops wherever the mouse is.
    move_to(900, 600);
    push(UI_LBTN_DOWN, 900, 600);
    step_frame();
    EXPECT_TRUE(drag_mgr().is_dragging());
    release_at(900, 600);
    EXPECT_FALSE(drag_mgr().is_dragging());
    EXPECT_EQ(drag_msgs(), (V{"desktop A020", "pick A01F", "pick A021", "desktop A022"}));
    // A plain click on a window without the pick-up bit starts nothing.
    press_at(550, 150);
    release_at(550, 150);
    EXPECT_FALSE(drag_mgr().is_dragging());
}

TEST_F(DragTest, RightReleaseOrEscapeCancelsWithoutMessages)
{
    struct case_t {
        const char* name;
        uint32_t code;
        intptr_t key;
    } const cases[] = {{"right release", UI_RBTN_UP, 0}, {"escape", UI_KEY_UP, 27}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        press_at(150, 150);
        move_to(550, 150);
        ASSERT_TRUE(drag_mgr().is_dragging());
        // Another key release leaves the drag alone.
        push(UI_KEY_UP, 'a');
        step_frame();
        ASSERT_TRUE(drag_mgr().is_dragging());
        drag_msgs();
        push(c.code, c.key);
        step_frame();
        EXPECT_FALSE(drag_mgr().is_dragging());
        EXPECT_TRUE(drag_msgs().empty());
        release_at(550, 150);
        EXPECT_TRUE(drag_msgs().empty());
        input.buttons = 0;
    }
}

TEST_F(DragTest, SourceAndTargetMayRefuse)
{
    // The source refuses: nothing it set survives into a later drag.
    dtree.on_notify = [](wnd_t*, const ui_msg_t& m) {
        if (m.code == UI_DRAG_START) {
            drag_mgr().go_on = 0;
            drag_mgr().draw_fn = [](const rect_t&, wnd_t*, int32_t, int32_t) {};
            drag_mgr().src_idx = 3;
        }
    };
    press_at(150, 150);
    move_to(170, 150);
    EXPECT_FALSE(drag_mgr().is_dragging());
    EXPECT_FALSE(drag_mgr().draw_fn);
    EXPECT_EQ(drag_mgr().src_idx, -1);
    release_at(170, 150);

    // A target's refusal holds over that target only.
    dtree.on_notify = [this](wnd_t* w, const ui_msg_t& m) {
        if (m.code == UI_DRAG_OVER && w == W(tgt))
            drag_mgr().drop_ok = 0;
    };
    press_at(150, 150);
    move_to(550, 150);
    EXPECT_EQ(drag_mgr().drop_ok, 0);
    move_to(350, 150);
    EXPECT_EQ(drag_mgr().drop_ok, 1);
    release_at(350, 150);
}

TEST_F(DragTest, CursorFollowsTheSourceBitsAndBusyInputStartsNothing)
{
    struct case_t {
        uint32_t bits;
        int cursor;
    } const cases[] = {{drag_by_lpress, 4}, {drag_by_lpress | drag_cursor_default, 0},
                       {drag_by_lpress | drag_cursor_hidden, -1}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.bits);
        src.drag_bits = c.bits;
        press_at(150, 150);
        move_to(170, 150);
        move_to(180, 150);
        EXPECT_EQ(cursor_shown(), c.cursor);
        release_at(180, 150);
    }
    // Busy input: neither a moved press nor a pick-up starts a drag.
    ui_busy = 1;
    ui_capture = W(src);
    drag_mgr().trigger = 1;
    drag_mgr().press = {150, 150};
    EXPECT_FALSE(drag_mgr().filter_msg({UI_MOUSE_MOVE, 170, 150}));
    drag_mgr().start(W(pick));
    EXPECT_FALSE(drag_mgr().is_dragging());
    ui_busy = 0;
}

TEST_F(DragTest, DestroyedWindowsLeaveTheDrag)
{
    press_at(150, 150);
    move_to(550, 150);
    drag_forget_wnd(W(tgt));
    EXPECT_EQ(drag_mgr().tgt, nullptr);
    EXPECT_TRUE(drag_mgr().is_dragging());
    drag_msgs();
    drag_forget_wnd(W(src));
    EXPECT_FALSE(drag_mgr().is_dragging());
    release_at(550, 150);
    EXPECT_TRUE(drag_msgs().empty());
}

TEST_F(DragTest, DrawShowsHighlightsAndTheDraggedThingAtTheMouse)
{
    V drawn;
    drag_draw_hooks() = {[&](wnd_t* w) { drawn.push_back("src " + N(w)); },
                         [&](wnd_t* w) { drawn.push_back("drop " + N(w)); }};
    press_at(150, 150);
    move_to(550, 150);
    drag_mgr().ud[0] = 7;
    drag_mgr().draw_fn = [&](const rect_t& r, wnd_t* w, int32_t u0, int32_t) {
        drawn.push_back("thing " + N(w) + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                        std::to_string(r.w) + " " + std::to_string(u0));
    };
    drawn.clear();  // the frames drew too
    drag_draw();
    EXPECT_EQ(drawn, (V{"src src", "drop tgt", "thing src 550,150 32 7"}));
    // A refused drop has no drop highlight; a window whose bits were set through drag_bits_for has none.
    drawn.clear();
    drag_mgr().drop_ok = 0;
    drag_draw();
    EXPECT_EQ(drawn, (V{"src src", "thing src 550,150 32 7"}));
    drawn.clear();
    src.drag_bits = drag_bits_for(drag_by_lpress);
    drag_draw();
    EXPECT_EQ(drawn, (V{"thing src 550,150 32 7"}));
    drag_draw_hooks() = {};
    release_at(550, 150);
    drawn.clear();
    drag_draw();  // nothing dragged: nothing drawn
    EXPECT_TRUE(drawn.empty());
}

TEST(DragBits, OnlyTriggerBitsAreStoredWithTheSetMark)
{
    struct case_t {
        uint32_t in, out;
    } const cases[] = {{0, 0},
                       {0x1, 0},
                       {0x20000000, 0},
                       {drag_by_lpress, 0x80000002},
                       {drag_by_mclick | drag_cursor_hidden, 0x80000010},
                       {0xFFFFFFFF, 0x8000001E}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(drag_bits_for(c.in), c.out);
    }
}

}  // namespace
