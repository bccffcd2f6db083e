// Modal runs: nested run loops ended by Escape, clicks outside, the close key,
// end_modal and quit.
#include "frame_fixture.h"

namespace {

using strings = std::vector<std::string>;

// Dialog: a fake window whose idle messages run a script by frame number.
struct dialog_t {
    fake_wnd w;                                 // the window
    // Counts only while a script is set, because the && stops before the increment. The script
    // therefore gets 1 on its first idle message.
    int frames = 0;                             // idle messages seen
    std::function<void(int frame)> script;      // run on each idle message

    dialog_t(std::string name, rect_t r) : w(std::move(name), r)
    {
        // The handler captures this, so a dialog_t has to stay where it was built: a copy or a
        // moved one would still run the script of the old object.
        w.on_dispatch = [this](const ui_msg_t& m) {
            if (m.code == UI_IDLE && script)
                script(++frames);
            return false;
        };
    }
};

class ModalTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        tree.desk.add(dlg.w);
        // Starts hidden so that a test can tell whether the run puts the old state back when it
        // ends.
        dlg.w.hidden = true;
    }
    dialog_t dlg{"dlg", {400, 300, 300, 200}};
};

TEST_F(ModalTest, EscapeCancelsAndTheWindowIsPutBack)
{
    uint32_t z_inside = 0;
    size_t depth_inside = 0;
    // The script runs inside do_modal, so values that hold only during the run are copied out here
    // and checked afterwards.
    dlg.script = [&](int f) {
        z_inside = dlg.w.z;
        depth_inside = ui_modal_stack.size();
        if (f == 2)
            push(UI_KEY_UP, 27, 0);
    };
    EXPECT_EQ(do_modal(W(dlg.w), 0, 0), modal_cancel);
    EXPECT_EQ(dlg.frames, 3) << "the release is seen in the frame after it was pushed";
    // The z value inside a run is 0x50000000 plus the depth on the modal stack, here 1. The nested
    // test below sees 0x50000002 for the second level.
    EXPECT_EQ(z_inside, 0x50000001u);
    EXPECT_EQ(depth_inside, 1u);
    EXPECT_EQ(dlg.w.z, 0u);
    EXPECT_TRUE(dlg.w.hidden);
    EXPECT_EQ(dlg.w.modal_flags, 0u);
    EXPECT_EQ(dlg.w.end_result, modal_cancel);
    EXPECT_TRUE(ui_modal_stack.empty());
    EXPECT_EQ(tree.only("dispatch dlg A02"), (strings{"dispatch dlg A027", "dispatch dlg A028"}));
    EXPECT_EQ(queued(), 1) << "a mouse motion so that hover is found again";
}

TEST_F(ModalTest, PressAndReleaseBothOutsideDismiss)
{
    // The dialog covers x 400 to 699 and y 300 to 499, so {500, 400} is inside and the other
    // points are outside. A result of modal_ok means that the clicks did not end the run.
    struct row {
        const char* what;
        pt_t press, release;
        int result;
    };
    const row rows[] = {
        {"both outside", {10, 10}, {20, 20}, modal_cancel},
        {"press inside, release outside", {500, 400}, {20, 20}, modal_ok},
        {"press outside, release inside", {10, 10}, {500, 400}, modal_ok},
        {"right button both outside", {10, 10}, {10, 10}, modal_cancel},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The button is taken from the first letter of the label, so rewording a row can change
        // what it tests.
        bool right = r.what[0] == 'r';
        // All rows share one dialog. Without the reset a later row would go on from the old count
        // and miss its press in frame 2.
        dlg.frames = 0;
        dlg.script = [&](int f) {
            if (f == 2)
                push(right ? UI_RBTN_DOWN : UI_LBTN_DOWN, r.press.x, r.press.y);
            if (f == 4)
                push(right ? UI_RBTN_UP : UI_LBTN_UP, r.release.x, r.release.y);
            // Ends a run that the clicks left open, well after the release pushed in frame 4 has
            // been handled.
            if (f == 8)
                end_modal(modal_ok);
        };
        EXPECT_EQ(do_modal(W(dlg.w), 0, 0), r.result);
        // A finished run can leave events queued, such as the mouse motion counted in the Escape
        // test. They must not reach the next row.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(ModalTest, NoDismissFlagLeavesOnlyTheCloseKey)
{
    dlg.script = [&](int f) {
        if (f == 2)
            push(UI_KEY_UP, 27, 0);
        if (f == 4)
            push(UI_LBTN_DOWN, 10, 10);
        if (f == 6)
            push(UI_LBTN_UP, 10, 10);
        if (f == 8)
            push(UI_KEY_UP, 13, 0);
    };
    EXPECT_EQ(do_modal(W(dlg.w), modal_no_dismiss, 13), modal_cancel);
    // Escape would also return modal_cancel, so the frame count is the real proof: key 13 is
    // pushed in frame 8 and seen in frame 9, after Escape and the outside click did nothing.
    EXPECT_EQ(dlg.frames, 9);
}

TEST_F(ModalTest, PendingCloseKeyReplacesTheGivenOne)
{
    ui_pending_close_key = 'z';
    dlg.script = [&](int f) {
        if (f == 2)
            push(UI_KEY_UP, 13, 0);
        if (f == 4)
            push(UI_KEY_UP, 'z', 0);
    };
    EXPECT_EQ(do_modal(W(dlg.w), modal_no_dismiss, 13), modal_cancel);
    // Key 13 from frame 2 is ignored and 'z' from frame 4 ends the run in frame 5. The pending key
    // is back at 0 afterwards, so it serves one run only.
    EXPECT_EQ(dlg.frames, 5);
    EXPECT_EQ(ui_pending_close_key, 0);
}

TEST_F(ModalTest, NestedRunsEachEndTheirOwnWay)
{
    dialog_t inner{"inner", {450, 350, 100, 100}};
    tree.desk.add(inner.w);
    int inner_result = 0;
    uint32_t outer_z = 0, inner_z = 0;
    inner.script = [&](int f) {
        outer_z = dlg.w.z;
        inner_z = inner.w.z;
        if (f == 2)
            push(UI_KEY_UP, 27, 0);
    };
    dlg.script = [&](int f) {
        // The outer frame 2 stays inside this call until the inner run ends. Only then does the
        // outer dialog go on to frame 5 and end itself.
        if (f == 2)
            inner_result = do_modal(W(inner.w), 0, 0);
        if (f == 5)
            end_modal(modal_ok);
    };
    EXPECT_EQ(do_modal(W(dlg.w), 0, 0), modal_ok) << "the inner Escape does not end the outer run";
    EXPECT_EQ(inner_result, modal_cancel);
    EXPECT_EQ(outer_z, 0x50000001u);
    EXPECT_EQ(inner_z, 0x50000002u);
    EXPECT_EQ(dlg.frames, 5);
}

TEST_F(ModalTest, QuitEndsEveryLevelDownToTheMainLoop)
{
    dialog_t d2{"d2", {450, 350, 100, 100}}, d3{"d3", {460, 360, 50, 50}};
    tree.desk.add(d2.w);
    tree.desk.add(d3.w);
    strings results;
    d3.script = [&](int f) {
        if (f == 2) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
        }
    };
    d2.script = [&](int f) {
        // Each level opens the next from its own first frame, so the three runs are stacked when
        // the quit event arrives. The innermost has modal_no_dismiss, which does not hold off a
        // quit.
        if (f == 1)
            results.push_back("d3 " + std::to_string(do_modal(W(d3.w), modal_no_dismiss, 0)));
    };
    dlg.script = [&](int f) {
        if (f == 1)
            results.push_back("d2 " + std::to_string(do_modal(W(d2.w), 0, 0)));
    };
    int main_frames = 0;
    tree.desk.on_dispatch = [&](const ui_msg_t& m) {
        // The counter starts the chain once, from the first idle message of the main loop.
        if (m.code == UI_IDLE && ++main_frames == 1)
            results.push_back("dlg " + std::to_string(do_modal(W(dlg.w), 0, 0)));
        return false;
    };
    // The condition stays true, so only the quit can end the main loop.
    results.push_back("main " + std::to_string(run_loop([] { return true; })));
    // A line is added when its do_modal returns, so the order shows the levels unwinding from the
    // innermost outwards, with -9 passed on at each one.
    EXPECT_EQ(results, (strings{"d3 -9", "d2 -9", "dlg -9", "main -9"}));
    EXPECT_EQ(d2.frames, 1) << "each level finishes only its current frame";
    EXPECT_EQ(dlg.frames, 1);
    EXPECT_TRUE(ui_modal_stack.empty());
    EXPECT_EQ(tree.only("modal_end"), (strings{"modal_end d3 -9", "modal_end d2 -9", "modal_end dlg -9"}));
}

TEST_F(ModalTest, RunsWithInputEvenUnderABusyNotice)
{
    ui_busy = 1;
    // Starts at -1 so that a script that never ran cannot pass for a cleared busy count.
    int32_t busy_inside = -1;
    dlg.script = [&](int f) {
        busy_inside = ui_busy;
        if (f == 3)
            end_modal(7);
    };
    EXPECT_EQ(do_modal(W(dlg.w), 0, 0), 7);
    EXPECT_EQ(busy_inside, 0);
    EXPECT_EQ(ui_busy, 1);
}

TEST_F(ModalTest, FocusGoesToTheFirstFocusChildAndComesBack)
{
    fake_wnd other{"other", {0, 0, 10, 10}}, k1{"k1", {400, 300, 10, 10}}, k2{"k2", {420, 300, 10, 10}},
        k0{"k0", {440, 300, 10, 10}};
    tree.desk.add(other);
    // k2 has the lower order and wins although k1 was added before it. k0 is added first but given
    // no order, and is not chosen.
    k1.focus_order = 2;
    k2.focus_order = 1;
    dlg.w.add(k0);
    dlg.w.add(k1);
    dlg.w.add(k2);
    ui_set_focus(W(other));
    wnd_t* focus_inside = nullptr;
    dlg.script = [&](int) {
        focus_inside = ui_focus;
        end_modal(modal_ok);
    };
    // Drops the activation of the other window made by ui_set_focus above, leaving only what the
    // run itself causes.
    tree.log.clear();
    EXPECT_EQ(do_modal(W(dlg.w), 0, 0), modal_ok);
    EXPECT_EQ(focus_inside, W(k2));
    EXPECT_EQ(ui_focus, W(other));
    EXPECT_EQ(tree.only("activate"), (strings{"activate k2", "activate other"}));
    EXPECT_EQ(tree.only("deactivate"), (strings{"deactivate other", "deactivate k2"}));
}

TEST_F(ModalTest, WindowsDestroyedDuringTheRunAreNotTouchedAfterIt)
{
    fake_wnd other{"other", {0, 0, 10, 10}};
    tree.desk.add(other);
    ui_set_focus(W(other));
    dlg.script = [&](int) {
        // The fake windows are forgotten but still exist, so a late call to one of them would show
        // up in the log checked below.
        ui_forget_wnd(W(other));   // the window that had the focus goes
        ui_forget_wnd(W(dlg.w));   // and so does the modal window itself
        end_modal(modal_ok);
    };
    tree.log.clear();
    EXPECT_EQ(do_modal(W(dlg.w), 0, 0), modal_ok);
    EXPECT_EQ(ui_focus, nullptr);
    EXPECT_EQ(tree.only("activate other"), strings{});
    EXPECT_EQ(tree.only("modal_end"), strings{});
    EXPECT_TRUE(ui_modal_stack.empty());
}

TEST_F(ModalTest, TickAndHoverStayInsideTheModalTree)
{
    int ticks = 0;
    app_hooks().tick = [&] { ++ticks; };
    fake_wnd under{"under", {0, 0, 300, 300}};
    tree.desk.add(under);
    input.pos = {100, 100};
    step_frame();
    // The frame stepped above ran outside a modal run and may have ticked, so counting starts
    // again here.
    ticks = 0;
    wnd_t* hover_inside = nullptr;
    dlg.script = [&](int f) {
        // Overwritten in each frame, so the check below sees the hover of frame 40, with the mouse
        // still at a point that the window underneath covers.
        hover_inside = ui_hover;
        if (f == 40)
            end_modal(modal_ok);
    };
    do_modal(W(dlg.w), 0, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(hover_inside, W(tree.desk)) << "windows under a modal window are not hovered";
}

}  // namespace
