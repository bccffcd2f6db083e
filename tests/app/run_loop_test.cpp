// The frame: pump, dispatch route, update, render order, timing and seams.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/ani.h"
#include "app/cycles.h"
#include "app/frame_timer.h"
#include "app/overlays.h"
#include "app/screen.h"
#include "base/game_cmd.h"
#include "frame_fixture.h"
#include "support/guard/state_guard.h"

namespace {

using strings = std::vector<std::string>;

TEST_F(FrameTest, HundredFramesAtSixtyPerSecondWaitOnlyThroughTheClock)
{
    int idles = 0;
    tree.desk.on_dispatch = [&](const ui_msg_t& m) {
        // Adds 1 for an idle message and 0 for others; one idle message per frame makes the sum
        // equal to the frame count.
        idles += m.code == UI_IDLE;
        return false;
    };
    // Something new to draw on every frame: the loop never comes to rest.
    int frames = 0;
    // The condition is asked after each frame and turns false on its 100th call, so exactly 100
    // frames run.
    int r = run_loop([&] {
        frame_request_draw();
        return ++frames < 100;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(idles, 100);
    // 10 ms after the pump, then the limiter tops each later frame up to 16 ms:
    // every wait goes through the clock, so the frames never wait in real time.
    EXPECT_EQ(clock.slept_ms(), 10u + 99u * 16u);
}

TEST_F(FrameTest, WithoutLimiterOnlyThePumpSleeps)
{
    fps_lmt = false;
    int frames = 0;
    run_loop([&] {
        frame_request_draw();
        return ++frames < 10;
    });
    // Ten frames with the pump's 10 ms each and no topping up to 16.
    EXPECT_EQ(clock.slept_ms(), 10u * 10u);
}

TEST_F(FrameTest, RenderOrderRunsTheHookAtFivePhases)
{
    add_scene("menu");
    bool free_while_drawing = false;
    // The hook writes to the same log as the scene and the tree, so one list shows how their calls
    // interleave.
    app_hooks().render = [&] { tree.log.push_back("phase " + std::to_string(ui_render_phase)); };
    tree.log_draw = true;
    tree.log.clear();
    ASSERT_TRUE(step_frame());
    free_while_drawing = ui_modal_free;
    // Five phases, one scene drawing and one tree drawing make 7; a part drawn twice would raise
    // the sum.
    EXPECT_EQ(tree.only("phase").size() + tree.only("scene_draw").size() + tree.only("draw").size(), 7u);
    // Keeps the drawing entries alone, since a frame also logs messages.
    strings order;
    for (const std::string& s : tree.log)
        if (s.rfind("phase", 0) == 0 || s.rfind("scene_draw", 0) == 0 || s.rfind("draw", 0) == 0)
            order.push_back(s);
    EXPECT_EQ(order, (strings{"phase 0", "scene_draw menu", "phase 1", "draw desktop", "phase 2", "phase 3",
                              "phase 4"}));
    EXPECT_TRUE(free_while_drawing);
}

TEST_F(FrameTest, DispatchGoesToTreeThenSceneThenInputHook)
{
    add_scene("menu");
    app_hooks().msg = [&](const ui_msg_t& m, wnd_t* w) {
        if (!tree.quiet(m))
            tree.log.push_back("hook " + fake_tree_t::hex(m.code) + " " + N(w));
    };
    step_frame();  // hover settles on the desktop
    // Drops the hover messages of the settling frame, which would otherwise come first in the
    // compared log.
    tree.log.clear();
    push(UI_KEY_DOWN, 'q', 0);
    step_frame();
    EXPECT_EQ(tree.log, (strings{"dispatch desktop A015", "scene_msg menu A015", "hook A015 -"}));
}

TEST_F(FrameTest, ShortcutKeyHandledByTheTreeStopsThere)
{
    add_scene("menu");
    int hooked = 0;
    app_hooks().msg = [&](const ui_msg_t& m, wnd_t*) { hooked += m.code == UI_KEY_UP; };
    // Both keys get true from this handler, yet 'y' still goes on to the scene. It is ui_handled,
    // set for 'x' alone, that stops a key, not the return value.
    tree.desk.on_dispatch = [](const ui_msg_t& m) {
        if (m.code == UI_KEY_UP)
            ui_handled = m.a1 == 'x';
        return true;
    };
    push(UI_KEY_UP, 'x', 0);
    push(UI_KEY_UP, 'y', 0);
    tree.log.clear();
    step_frame();
    EXPECT_EQ(tree.only("scene_msg"), (strings{"scene_msg menu A016"})) << "only the key the tree did not take";
    // One call, for 'y': a key taken by the tree skips the input hook as well as the scene.
    EXPECT_EQ(hooked, 1);
}

TEST_F(FrameTest, MouseMessagesReachTheSceneOnlyOverItsWindow)
{
    fake_wnd panel{"panel", {100, 100, 200, 200}};
    tree.desk.add(panel);
    add_scene("map");
    tree.log_idle = true;

    // The route depends on the window under the mouse, so the hover must be on the panel before
    // the wheel message is sent.
    move_to(150, 150);  // over the panel
    tree.log.clear();
    push(UI_WHEEL_UP, 150, 150);
    push(UI_KEY_DOWN, 'k', 0);
    step_frame();
    EXPECT_EQ(tree.only("scene_msg map A00B"), strings{}) << "the wheel over a window stays in the tree";
    EXPECT_EQ(tree.only("scene_msg map A015").size(), 1u) << "keys always reach the scene";

    move_to(600, 600);  // over the bare desktop, which stands for a scene without a main window
    tree.log.clear();
    push(UI_WHEEL_UP, 600, 600);
    step_frame();
    EXPECT_EQ(tree.only("scene_msg map A00B").size(), 1u);
}

TEST_F(FrameTest, ModalWindowTakesEveryMessage)
{
    add_scene("menu");
    fake_wnd dlg{"dlg", {400, 300, 300, 200}};
    // The dialog is not a child of the desktop; being on the modal stack is enough for it to
    // receive the messages.
    ui_modal_stack.push_back(W(dlg));
    int hooked = 0;
    app_hooks().msg = [&](const ui_msg_t& m, wnd_t*) { hooked += m.code == UI_KEY_DOWN; };
    tree.log.clear();
    push(UI_KEY_DOWN, 'k', 0);
    step_frame();
    // The log has no desktop entry: the key does not travel on from the dialog to the tree below
    // it.
    EXPECT_EQ(tree.only("dispatch"), (strings{"dispatch dlg A015"}));
    EXPECT_EQ(tree.only("scene_msg"), strings{});
    EXPECT_EQ(hooked, 0);
    // The stack holds plain pointers and dlg is a local, so the entry must go before the test
    // returns.
    ui_modal_stack.clear();
}

TEST_F(FrameTest, ClickNeedsPressAndReleaseOverTheSameWindow)
{
    fake_wnd a{"a", {100, 100, 100, 100}}, b{"b", {300, 100, 100, 100}};
    tree.desk.add(a);
    tree.desk.add(b);

    move_to(150, 150);
    push(UI_LBTN_DOWN, 150, 150);
    step_frame();
    // The press alone sets capture and focus; the click is settled at the release.
    EXPECT_EQ(ui_capture, W(a));
    EXPECT_EQ(ui_focus, W(a));
    move_to(151, 151);  // the capture window gets the motion
    tree.log.clear();
    push(UI_LBTN_UP, 151, 151);
    step_frame();
    // The click is reported first, then the release is dispatched to the window and on to its
    // parent, the desktop.
    EXPECT_EQ(tree.log, (strings{"click a A00F", "dispatch a A00F", "dispatch desktop A00F"}));
    EXPECT_EQ(ui_clicked, W(a));
    EXPECT_EQ(ui_capture, nullptr);

    push(UI_LBTN_DOWN, 151, 151);
    step_frame();
    // Moves onto b while a still holds the capture, so that press and release fall on different
    // windows.
    move_to(350, 150);
    tree.log.clear();
    push(UI_LBTN_UP, 350, 150);
    step_frame();
    EXPECT_EQ(tree.only("click"), strings{});
    // The earlier click on a must not linger here: a release elsewhere resets ui_clicked.
    EXPECT_EQ(ui_clicked, nullptr);
    EXPECT_EQ(tree.only("dispatch a"), (strings{"dispatch a A00F"})) << "the release still goes to the pressed window";

    a.clickable = false;
    move_to(150, 150);
    push(UI_LBTN_DOWN, 150, 150);
    step_frame();
    tree.log.clear();
    push(UI_LBTN_UP, 150, 150);
    step_frame();
    EXPECT_EQ(tree.only("click"), strings{});
    EXPECT_EQ(ui_clicked, W(a)) << "a disabled window still counts as clicked";
}

TEST_F(FrameTest, MiddlePressCapturesOnlyDragWindows)
{
    fake_wnd plain{"plain", {100, 100, 100, 100}}, drag{"drag", {300, 100, 100, 100}};
    // The non-zero drag_bits is what sets this window apart from the plain one.
    drag.drag_bits = 0x10;
    tree.desk.add(plain);
    tree.desk.add(drag);
    move_to(150, 150);
    push(UI_MBTN_DOWN, 150, 150);
    step_frame();
    // A left press would have captured this window, as the click test shows; the middle button
    // leaves it alone.
    EXPECT_EQ(ui_capture, nullptr);
    move_to(350, 150);
    push(UI_MBTN_DOWN, 350, 150);
    step_frame();
    EXPECT_EQ(ui_capture, W(drag));
}

TEST_F(FrameTest, DoubleClickDispatchesThePressFirst)
{
    move_to(500, 500);
    tree.log.clear();
    // All three messages go into one frame, so no frame wait falls between the presses. The second
    // press is 2 pixels right and 1 down from the first, which still counts as the same spot.
    push(UI_LBTN_DOWN, 500, 500);
    push(UI_LBTN_UP, 500, 500);
    push(UI_LBTN_DOWN, 502, 501);
    step_frame();
    EXPECT_EQ(tree.only("dispatch"), (strings{"dispatch desktop A00C", "dispatch desktop A00F",
                                              "dispatch desktop A00C", "dispatch desktop A012"}));
    // The double click follows the second press as a message of its own, A012 after A00C, and is
    // therefore the last one seen.
    EXPECT_EQ(ui_last_msg.code, UI_LBTN_DBL);
}

TEST_F(FrameTest, BusySwallowsInputAndIdleButNotTextFocusOrClose)
{
    ui_busy = 1;
    const uint32_t blocked[] = {UI_IDLE, UI_MOUSE_MOVE, UI_WHEEL_DOWN, UI_LBTN_DOWN, UI_RBTN_UP, UI_KEY_DOWN, UI_KEY_UP};
    const uint32_t passed[] = {UI_TEXT, UI_FOCUS_IN, UI_MINIMISED, UI_WND_CLOSE, UI_COMMAND};
    // Idle messages have to be logged here, or the UI_IDLE row and the last check could pass
    // without proving anything.
    tree.log_idle = true;
    for (uint32_t c : blocked) {
        SCOPED_TRACE(fake_tree_t::hex(c));
        tree.log.clear();
        // Calls the dispatcher directly, past the event queue, so the log holds the effect of this
        // one message.
        dispatch_message({c});
        EXPECT_EQ(tree.only("dispatch"), strings{});
    }
    for (uint32_t c : passed) {
        SCOPED_TRACE(fake_tree_t::hex(c));
        tree.log.clear();
        dispatch_message({c});
        EXPECT_EQ(tree.only("dispatch").size(), 1u);
    }
    tree.log.clear();
    // A whole frame makes its own idle message, which the direct calls above do not cover.
    step_frame();
    EXPECT_EQ(tree.only("dispatch desktop A008"), strings{}) << "no idle message while busy";
}

TEST_F(FrameTest, CtrlAltF1TogglesTheFrameCounter)
{
    // The toggle acts on the release of F1 and needs left Ctrl (0x40) and left Alt (0x100)
    // together.
    dispatch_message({UI_KEY_UP, 0x4000003a, 0x40});
    EXPECT_FALSE(show_fps) << "left Ctrl alone";
    dispatch_message({UI_KEY_UP, 0x4000003a, 0x40 | 0x100});
    EXPECT_TRUE(show_fps);
    // The counter is on by now, so a toggle by the right-hand keys would show as false.
    dispatch_message({UI_KEY_UP, 0x4000003a, 0x80 | 0x200});
    EXPECT_TRUE(show_fps) << "the right-hand keys do not count";
}

TEST_F(FrameTest, QuitEventInABatchLeavesTheRestQueued)
{
    int seen = 0;
    tree.desk.on_dispatch = [&](const ui_msg_t& m) {
        seen += m.code == 0xA0F0;
        return false;
    };
    // One message before the quit event and one behind it: the first is still dispatched, the pump
    // stops at the quit, and the second stays in the queue.
    push(0xA0F0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    push(0xA0F0);
    int frames = 0;
    // The result is modal_quit instead of the 0 of a loop ended by its condition, so a caller can
    // tell the two apart.
    EXPECT_EQ(run_loop([&] { return ++frames < 50; }), modal_quit);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(queued(), 1);
    EXPECT_TRUE(app_quit_requested());
    EXPECT_EQ(frames, 0) << "the loop leaves before asking its condition";
}

// Releases of a mouse button or of space mark the input done and tell the input-break service
// (automatic play stops there); other keys and presses do neither.
TEST_F(FrameTest, ReleasesAndSpaceMarkInputDone)
{
    int breaks = 0;
    // The service is shared by the whole program, so the test keeps the old one and puts it back
    // at the end.
    const auto keep = app_services().input_break;
    app_services().input_break = [&] { ++breaks; };
    // For keys a1 is the key, 32 being space; for buttons it is just the x position. Space pressed
    // and space released are both listed, and only the release counts.
    const struct {
        uint32_t code;
        int32_t a1;
        bool done;
    } rows[] = {
        {UI_KEY_UP, 'a', false}, {UI_KEY_DOWN, 32, false}, {UI_LBTN_DOWN, 5, false}, {UI_KEY_UP, 32, true},
        {UI_LBTN_UP, 5, true},   {UI_RBTN_UP, 5, true},    {UI_MBTN_UP, 5, true},
    };
    for (const auto& r : rows) {
        // Cleared for every row, as a row that sets the flag would otherwise make the next one
        // look done.
        ui_input_done = false;
        breaks = 0;
        push(r.code, r.a1, 5);
        step_frame();
        EXPECT_EQ(ui_input_done, r.done) << std::hex << r.code << " " << r.a1;
        EXPECT_EQ(breaks, r.done ? 1 : 0) << std::hex << r.code << " " << r.a1;
    }
    app_services().input_break = keep;
    ui_input_done = false;
}

TEST_F(FrameTest, HoverChangesNotifyBothWindowsAndTheHook)
{
    fake_wnd a{"a", {100, 100, 100, 100}};
    tree.desk.add(a);
    wnd_t* hooked = nullptr;
    app_hooks().msg = [&](const ui_msg_t& m, wnd_t* w) {
        if (m.code == UI_HOVER_CHG)
            hooked = w;
    };
    move_to(600, 600);
    EXPECT_EQ(ui_hover, W(tree.desk));
    tree.log.clear();
    move_to(120, 120);
    EXPECT_EQ(ui_hover, W(a));
    // The old window hears of the leave (A01D) before the new one hears of the enter (A01C).
    EXPECT_EQ(tree.only("notify"), (strings{"notify desktop A01D", "notify a A01C"}));
    // The hook is given the newly hovered window, not the one that was left.
    EXPECT_EQ(hooked, W(a));
    EXPECT_TRUE(ui_mouse_moved());
    tree.log.clear();
    // A second frame with the mouse still: no notices are repeated, and the moved flag is down
    // again.
    step_frame();
    EXPECT_EQ(tree.only("notify"), strings{});
    EXPECT_FALSE(ui_mouse_moved());
    move_to(5000, 5000);
    EXPECT_EQ(ui_hover, nullptr) << "outside the desktop";
}

TEST_F(FrameTest, TickHookEveryTenthOfASecondOutsideModalRuns)
{
    int ticks = 0;
    app_hooks().tick = [&] { ++ticks; };
    int frames = 0;
    run_loop([&] {
        frame_request_draw();
        // After n frames the time is 10 + 16 * (n - 2) ms, so frame 8 stands at 106 ms. The hook
        // then runs on frames 15, 22 and so on up to 64, nine times in all; the tenth would need
        // frame 71.
        return ++frames < 70;
    });
    // Steps of 0, 10, then 16 ms: 0.1 s is first reached on frame 8, then on every 7th frame.
    EXPECT_EQ(ticks, 9);

    fake_wnd dlg{"dlg", {0, 0, 10, 10}};
    ui_modal_stack.push_back(W(dlg));
    ticks = 0;
    // At 16 ms a frame this is long enough for several ticks, so 0 shows that the open dialog
    // holds them back.
    for (int i = 0; i < 30; ++i)
        step_frame();
    EXPECT_EQ(ticks, 0);
    ui_modal_stack.clear();
}

TEST_F(FrameTest, SlowFrameAdvancesTimeByTheClampOnly)
{
    // A timer of its own: the first tick has nothing to measure from and gives a step of zero.
    frame_timer_t t;
    t.tick();
    EXPECT_EQ(t.dt(), 0.0);
    clock.advance_ms(100);
    frame_timer().restart();
    frame_timer().tick();
    clock.advance_ms(100);
    frame_timer().tick();
    // The timer keeps the real 0.1 s, while frame_dt() passes on at most 0.016666, so a long stall
    // cannot make the game jump ahead.
    EXPECT_NEAR(frame_timer().dt(), 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(frame_dt(), 0.016666);
}

TEST_F(FrameTest, RenderWaitDrawsWithoutPumping)
{
    int presents = 0;
    // Phase 4 is the last of a drawing, so counting it counts finished frames.
    app_hooks().render = [&] { presents += ui_render_phase == 4; };
    push(0xA0F1);
    uint32_t t0 = clock.ticks_ms();
    render_wait(100);
    EXPECT_GE(clock.ticks_ms() - t0, 100u);
    // 100 ms hold six whole frames of 16 ms.
    EXPECT_GE(presents, 6);
    EXPECT_EQ(queued(), 1) << "events wait for the next pump";
    // Zero and negative times must simply return; a wait that took -5 for a huge unsigned time
    // would hang here.
    render_wait(0);
    render_wait(-5);
}

TEST_F(FrameTest, RunLoopForEndsAfterItsTime)
{
    uint32_t t0 = clock.ticks_ms();
    EXPECT_EQ(run_loop_for(160), 0);
    uint32_t spent = clock.ticks_ms() - t0;
    EXPECT_GE(spent, 160u);
    // The time is checked between frames, so the loop may run over; two frames of 16 ms are
    // allowed.
    EXPECT_LT(spent, 160u + 32u);
}

// A wait that nothing ends: once the frame cap is set, the frame after the n-th reads as the quit
// event and ends the loop, as a closed window ends every wait.
TEST_F(FrameTest, TheFrameCapEndsAWaitThatNothingEnds)
{
    // The loop's own condition would go on to 100 frames, so stopping near five can come from the
    // cap alone.
    frame_cap_set(5);
    int frames = 0;
    run_loop([&] { return ++frames < 100; });
    // Kept in locals because the cap is set again before the checks below, and ui_quit is cleared.
    const bool hit = frame_cap_hit();
    const bool quit = ui_quit;
    const int64_t pumps = frame_cap_count();
    // The guard's cap again, for the rest of the case.
    frame_cap_set(test_frame_cap());
    ui_quit = false;
    EXPECT_TRUE(hit);
    EXPECT_TRUE(quit);
    EXPECT_EQ(pumps, 6) << "five frames, then the quit";
    EXPECT_LE(frames, 6);
}

TEST_F(FrameTest, QuitRequestRefusedBySceneOrAccepted)
{
    log_scene_t* s = add_scene("menu");
    s->refuse_quit = true;
    // The request asks the current scene first; a refusal leaves ui_quit untouched, so the same
    // call can succeed later.
    app_request_quit();
    EXPECT_FALSE(ui_quit);
    s->refuse_quit = false;
    app_request_quit();
    EXPECT_TRUE(ui_quit);
}

TEST_F(FrameTest, PoppingTheLastSceneRequestsQuit)
{
    log_scene_t* a = add_scene("a");
    add_scene("b");
    pop_scene();
    EXPECT_EQ(current_scene(), a);
    EXPECT_FALSE(ui_quit);
    // No scene is left to return to, so the program is asked to end, and the scene window falls
    // back to the desktop.
    pop_scene();
    EXPECT_FALSE(has_scene());
    EXPECT_TRUE(ui_quit);
    EXPECT_EQ(current_scene_wnd(), W(tree.desk));
}

TEST_F(FrameTest, BroadcastReachesModalTreesThenSceneTreeThenScene)
{
    add_scene("menu");
    // The rectangles are empty on purpose: a broadcast follows the modal stack and the tree, not
    // positions on the screen.
    fake_wnd d1{"d1", {}}, d2{"d2", {}};
    ui_modal_stack = {W(d1), W(d2)};
    tree.log.clear();
    EXPECT_EQ(ui_broadcast(0xA0AA), 0);
    // The stack is walked from the bottom up, and unlike input, a broadcast does not stop at modal
    // windows.
    EXPECT_EQ(tree.log, (strings{"broadcast d1 A0AA", "broadcast d2 A0AA", "broadcast desktop A0AA",
                                 "scene_cmd menu A0AA"}));
    ui_modal_stack.clear();
}

TEST_F(FrameTest, ForgottenWindowLeavesNoPointerBehind)
{
    fake_wnd a{"a", {100, 100, 100, 100}};
    tree.desk.add(a);
    move_to(150, 150);
    push(UI_LBTN_DOWN, 150, 150);
    // After this frame the window is hovered, focused and captured. With the modal stack added
    // below, every pointer that ui_forget_wnd() is checked for has something to clear.
    step_frame();
    ui_modal_stack.push_back(W(a));
    ui_forget_wnd(W(a));
    EXPECT_EQ(ui_hover, nullptr);
    EXPECT_EQ(ui_capture, nullptr);
    EXPECT_EQ(ui_focus, nullptr);
    EXPECT_TRUE(ui_modal_stack.empty());
    // Taken out of the tree as well, or the next frame would find it under the mouse again.
    tree.desk.kids.clear();
    tree.log.clear();
    step_frame();
    EXPECT_EQ(tree.only("notify a"), strings{}) << "the forgotten window gets no leave message";
}

TEST_F(FrameTest, MapScrollFromKeysAndScreenEdges)
{
    struct row {
        const char* what;
        std::vector<int32_t> keys;
        pt_t mouse;
        scroll_dir_t want;
    };
    // Sets where the edges are: the last column is 1349 and the last row 847.
    win_size = {1350, 848};
    // The third value is 1 when a key and 2 when an edge decided last, with left and right looked
    // at before up and down. Key a with the bottom edge thus gives 2, the right edge with key s
    // gives 1. Ctrl blocks the letter a but not w.
    const row rows[] = {
        {"nothing", {}, {500, 400}, {0, 0, 0}},
        {"left arrow", {SDLK_LEFT}, {500, 400}, {-1, 0, 1}},
        {"a with ctrl held", {SDLK_a, SDLK_LCTRL}, {500, 400}, {0, 0, 0}},
        {"w with ctrl held", {SDLK_w, SDLK_LCTRL}, {500, 400}, {0, -1, 1}},
        {"left edge", {}, {0, 400}, {-1, 0, 2}},
        {"left key then bottom edge", {SDLK_a}, {500, 847}, {-1, 1, 2}},
        {"left and right cancel", {SDLK_LEFT, SDLK_d}, {500, 400}, {0, 0, 1}},
        {"right edge and down key", {SDLK_s}, {1349, 400}, {1, 1, 1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new source for each row, so no key stays held from the row before.
        scripted_input_t in;
        for (int32_t k : r.keys)
            in.set_key(k, true);
        in.pos = r.mouse;
        set_input_source(&in);
        EXPECT_EQ(map_scroll_dir(), r.want);
    }
    // The last row's source is gone once the loop ends, so the fixture's own is put back before
    // anything reads input again.
    set_input_source(&input);
    win_size = {};
}

}  // namespace

namespace paced_frames {

// Paced frames: the wait for the player draws an idle frame only on its clock, a frame with
// something new at once, and what times itself on drawn frames keeps its pace across the others.
class PacedFrameTest : public FrameTest {
protected:
    // The cycles start from zero together with steps, so the two sums can be compared directly.
    // The layout hook adds the time of every frame, drawn or not, while the render hook checks it
    // when a picture is finished.
    void SetUp() override
    {
        FrameTest::SetUp();
        add_scene("battle");
        cycles_reset();
        app_hooks().layout = [this] { steps += frame_dt(); };
        app_hooks().render = [this] {
            // The hook runs once for each phase; without this test a drawing would count five
            // times.
            if (ui_render_phase != 4)
                return;
            ++draws;
            // The drawn frame's cycles have every step so far, the undrawn frames' ones too.
            worst_lag = std::max(worst_lag, std::abs(steps - cycle_time(cyc_10)));
        };
    }
    // Clears what a case may leave behind when one of its checks stops it before its own undo.
    void TearDown() override
    {
        ani_mgr().clear();
        ui_capture = nullptr;
        notice_clear();
        game_cmd_queue_clear();
        cycles_reset();
        FrameTest::TearDown();
    }
    // Frames: n paced frames; how many of them drew.
    int frames(int n)
    {
        // Returns the difference, since draws runs on through the whole test.
        const int before = draws;
        for (int i = 0; i < n; ++i)
            step_frame_paced();
        return draws - before;
    }
    // Settled: the frame drawn last is the one before: the clock is not due for the next one.
    void settle()
    {
        // Ends after a frame that drew. With no input the idle clock brings one in time, so the
        // loop cannot run forever.
        while (frames(1) == 0) {
        }
    }

    int draws = 0;          // frames drawn
    double steps = 0;       // time steps of every frame so far
    double worst_lag = 0;   // largest gap between them and the cycles at a drawing
};

TEST_F(PacedFrameTest, IdleFramesDrawOnTheClockWithTheTimeOfTheUndrawnOnes)
{
    fake_wnd a{"a", {100, 100, 100, 100}};
    tree.desk.add(a);
    ASSERT_EQ(frames(1), 1) << "the first frame of a wait draws";
    // 120 frames of 16 ms with no input: a drawing at least every idle_draw_ms, not every frame.
    const uint32_t t0 = clock.ticks_ms();
    // The bounds come from the clock: drawings are at least idle_draw_ms apart, plus one at the
    // start, and since the clock is looked at once a frame, each may come up to 16 ms late.
    const int drawn = frames(120);
    const uint32_t ms = clock.ticks_ms() - t0;
    EXPECT_LE(drawn, int(ms / idle_draw_ms) + 1);
    EXPECT_GE(drawn, int(ms / (idle_draw_ms + 16)));
    // Undrawn frames add their time too; if it were dropped, the gap would grow by about 0.016 s
    // with each of them.
    EXPECT_LT(worst_lag, 1e-9) << "the pulses and blinks keep their pace";

    // A frame drawn between two paced frames (a nested timed wait) makes the next one draw too.
    settle();
    // This frame draws outside the pace, so the picture clock is not due. The next paced frame has
    // to draw all the same.
    step_frame();
    EXPECT_EQ(frames(1), 1);
}

TEST_F(PacedFrameTest, AFrameWithSomethingNewDrawsAtOnce)
{
    fake_wnd a{"a", {100, 100, 100, 100}};
    fake_wnd b{"b", {110, 110, 30, 30}};
    tree.desk.add(a);
    // Inside a and inside the place where b will appear, 110 to 139 both ways. It stays inside
    // after the first case moves the mouse to 130, 130.
    input.pos = {120, 120};
    struct case_t {
        const char* what;
        std::function<void()> change;  // done before the frame
        std::function<void()> undo;    // after it
    };
    // Each change is one reason to draw. The undo takes it away again, and after the motion it
    // brings the polled position in line with the message sent.
    const case_t cases[] = {
        {"a mouse motion", [] { push(UI_MOUSE_MOVE, 130, 130); }, [this] { input.pos = {130, 130}; }},
        {"a key", [] { push(UI_KEY_DOWN, 'a'); }, [] {}},
        {"a window under the still mouse", [this, &b] { tree.desk.add(b); }, [this] { tree.desk.kids.pop_back(); }},
        {"a window shown or hidden", [] { frame_request_draw(); }, [] {}},
        {"a game command", [] { game_cmd_post(0xB001); }, [] { game_cmd_queue_clear(); }},
        {"a held button", [&a] { ui_capture = W(a); }, [] { ui_capture = nullptr; }},
        {"a notice", [] { show_notice_for(Str(u"Wait"), 2000, 0, 0); }, [] { notice_clear(); }},
        {"an animation",
         [] {
             // The step function does nothing: having an animation in the manager is reason enough
             // to draw.
             auto an = std::make_unique<custom_ani_t>();
             an->fn = [](custom_ani_t&) {};
             ani_mgr().add(std::move(an));
         },
         [] { ani_mgr().clear(); }},
    };
    ASSERT_EQ(frames(1), 1);
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        settle();
        // The counter-check: without the change this frame would not draw, so the drawing after it
        // is due to the change.
        ASSERT_EQ(frames(1), 0) << "an idle frame right after a drawing";
        c.change();
        EXPECT_EQ(frames(1), 1);
        // A lasting reason such as a held button or an animation would make the next case's idle
        // frame draw.
        c.undo();
    }
}

}  // namespace paced_frames

namespace rest_frames {

// The run loop at rest: with nothing new it waits for an event or the next picture instead of
// running frames that show the same one, and what counts time keeps its pace across the waits.
class RestFrameTest : public FrameTest {
protected:
    // The layout hook counts the frames that ran and the render hook those that drew, so a test
    // can see both whether the loop rests and whether it drew for nothing.
    void SetUp() override
    {
        FrameTest::SetUp();
        add_scene("map");
        // One case replaces this service, so TearDown puts the saved one back.
        saved_runs = app_services().time_runs;
        app_hooks().layout = [this] {
            steps += frame_dt();
            ++updates;
        };
        app_hooks().render = [this] { draws += ui_render_phase == 4; };
        app_hooks().tick = [this] { ++ticks; };
        tree.desk.add(a);
        // A window the still mouse stands inside, off its edges, which would scroll a map.
        win_size = {1350, 848};
        input.pos = {150, 150};
    }
    // Also called by hand between the cases of two tests, so it must return everything a case
    // changes.
    void TearDown() override
    {
        ani_mgr().clear();
        ui_capture = nullptr;
        overlays_reset();
        win_size = {};
        app_services().time_runs = saved_runs;
        FrameTest::TearDown();
    }
    // Runs the loop for that many milliseconds of the clock, `each` after every frame; the frames run.
    int run_for(uint32_t ms, const std::function<void()>& each = {})
    {
        // The time is checked after a frame, so the run can last longer than asked by a frame or a
        // wait. Callers therefore measure the real time before working out how many frames to
        // expect.
        const uint32_t t0 = clock.ticks_ms();
        const int before = updates;
        run_loop([&] {
            if (each)
                each();
            return clock.ticks_ms() - t0 < ms;
        });
        return updates - before;
    }

    fake_wnd a{"a", {100, 100, 100, 100}};   // the window under the still mouse
    std::function<bool()> saved_runs;        // the service as the test found it
    int updates = 0;                         // frames updated
    int draws = 0;                           // frames drawn
    int ticks = 0;                           // tick hook calls
    double steps = 0;                        // time steps the frames passed on
};

TEST_F(RestFrameTest, AtRestAFrameComesPerPictureDueAndSeesAllTheTime)
{
    // Gets the first drawing and the hover change out of the way, so that counting starts with the
    // loop at rest.
    run_for(100);
    const uint32_t t0 = clock.ticks_ms();
    const uint64_t w0 = clock.waited_ms();
    const double s0 = steps;
    const int d0 = draws, k0 = ticks;
    const int n = run_for(2000);
    const uint32_t ms = clock.ticks_ms() - t0;
    EXPECT_LE(n, int(ms / idle_draw_ms) + 1) << "not a frame every 16 ms";
    EXPECT_GE(n, int(ms / (idle_draw_ms + 16))) << "a picture at least every idle_draw_ms";
    // At rest a frame runs because a picture is due, so none goes by undrawn.
    EXPECT_EQ(draws - d0, n);
    // Time spent in event waits is counted apart from plain sleeping. Three quarters leaves room
    // for the sleeps of the frames themselves.
    EXPECT_GE(clock.waited_ms() - w0, uint64_t(ms) * 3 / 4) << "the time goes by in event waits";
    // The steps are not cut to the frame clamp after a wait; if they were, the sum would fall far
    // short of two seconds.
    EXPECT_NEAR(steps - s0, ms / 1000.0, 0.05) << "timers, tooltips and pulses see the whole time";
    // Frames come less often at rest, so a tick can be late; 125 ms apart is still accepted.
    EXPECT_GE(ticks - k0, int(ms / 125)) << "the tick keeps about its pace of 0.1 s";
}

TEST_F(RestFrameTest, AnEventEndsTheWaitAtOnce)
{
    run_for(200);
    int keys = 0;
    tree.desk.on_dispatch = [&](const ui_msg_t& m) {
        keys += m.code == UI_KEY_DOWN;
        return false;
    };
    uint64_t waited_at_push = 0;
    uint32_t pushed_at = 0;
    int frames = 0;
    run_loop([&] {
        // True on the second call, so two frames have run when the key is pushed. The third
        // handles it, and the condition then ends the loop with frames at 3.
        if (frames++ == 1) {
            push(UI_KEY_DOWN, 'a');
            waited_at_push = clock.waited_ms();
            pushed_at = clock.ticks_ms();
        }
        // The limit of 10 ends the test with a failed check, not a hang, if the key never arrives.
        return keys == 0 && frames < 10;
    });
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(frames, 3) << "handled by the frame right after the push";
    EXPECT_EQ(clock.waited_ms(), waited_at_push) << "no wait with an event queued";
    // At most one limited frame of 16 ms lies between the push and the end of the loop.
    EXPECT_LE(clock.ticks_ms() - pushed_at, 16u);
}

TEST_F(RestFrameTest, WhatStepsWithEveryFrameKeepsTheFullRate)
{
    struct case_t {
        const char* what;
        std::function<void()> start;
        std::function<void()> each;  // after every frame
    };
    // start runs once before the measuring and sets up a lasting reason; each renews a reason
    // after every frame.
    const case_t cases[] = {
        {"an animation",
         [] {
             auto an = std::make_unique<custom_ani_t>();
             an->fn = [](custom_ani_t&) {};
             ani_mgr().add(std::move(an));
         },
         {}},
        {"a held button", {}, [this] { ui_capture = W(a); }},
        {"a full-screen text", [] { show_full_screen_text(Str(u"Chapter one")); }, {}},
        {"the adventure clock running", [] { app_services().time_runs = [] { return true; }; }, {}},
        {"the mouse at the screen's edge",
         [this] {
             win_size = {1350, 848};
             input.pos = {0, 400};
         },
         {}},
        {"something new to draw on every frame", {}, [] { frame_request_draw(); }},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop comes to rest first, so the case has to bring the full rate back and not merely
        // keep it.
        run_for(200);
        if (c.start)
            c.start();
        // A short run in which the change takes hold, left out of the count.
        run_for(50, c.each);
        const uint32_t t0 = clock.ticks_ms();
        const int n = run_for(800, c.each);
        // Dividing by 17 instead of 16 leaves some slack: 800 ms ask for 47 frames where the full
        // rate gives 50.
        EXPECT_GE(n, int((clock.ticks_ms() - t0) / 17));
        // A fresh fixture for the next case. The order matters: the SetUp at the end is matched by
        // the TearDown that the test framework calls itself.
        TearDown();
        SetUp();
    }
}

// A map's ambient loops rest at the picture pace even while they change the picture; a loop that
// holds the game up, or any animation that ends, keeps every frame.
TEST_F(RestFrameTest, AmbientLoopsRestAndOtherAnimationsKeepTheFullRate)
{
    // A lone af_loop lets the loop rest, and the slower variants do not change that. One animation
    // without af_loop, or with af_render_wait added, is enough to keep the full rate for all.
    const struct {
        const char* what;
        std::vector<uint32_t> flags;  // one animation each
        bool rests;
    } rows[] = {
        {"one ambient loop", {af_loop}, true},
        {"three ambient loops", {af_loop, af_loop | af_slow, af_loop | af_slower}, true},
        {"a loop beside an animation that ends", {af_loop, af_dur_1}, false},
        {"a loop that holds the game up", {af_loop | af_render_wait}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        run_for(200);
        for (uint32_t f : r.flags) {
            auto an = std::make_unique<custom_ani_t>();
            an->flags = f;
            // The function is empty, so the flags alone decide the outcome.
            an->fn = [](custom_ani_t&) {};
            ani_mgr().add(std::move(an));
        }
        run_for(50);
        const uint32_t t0 = clock.ticks_ms();
        const int n = run_for(800);
        const uint32_t ms = clock.ticks_ms() - t0;
        // Resting rows are bounded from above and the others from below, so a loop stuck at either
        // pace fails some of the rows.
        if (r.rests)
            EXPECT_LE(n, int(ms / idle_draw_ms) + 1);
        else
            EXPECT_GE(n, int(ms / 17));
        // Removes this row's animations, which would otherwise set the pace of the next row.
        TearDown();
        SetUp();
    }
}

}  // namespace rest_frames
