// Message routing: who hears a message in what order, clicks, the command chain, shortcut keys,
// right clicks and the auto-repeat of held buttons.
#include "wnd_kit.h"

namespace {

using lines = kit_log_t;

// Drives mouse, key and frame input through the window tree and checks the log of what each window
// heard, in order. A test builds windows, feeds input by helpers that send it at once or by
// push_ui_event, which waits for step_frame, and then filters the log by message code or by
// window. Hover, capture, focus, the modal stack and the handled flag are globals shared by all
// windows, so one step of input sets the stage for the next. The log is cleared after the
// preparation wherever earlier messages would otherwise match the same filter.
class WndRoute : public WndKit {};

// The windows of the dispatch table: a (with a1 inside) and b overlapping a, b later in the list.
struct trio_t {
    kit_wnd_t* a;   // lower window
    kit_wnd_t* a1;  // a's child, under the mouse
    kit_wnd_t* b;   // upper window
};

// Dispatch case: a change to the trio, the message code and the "msg" lines expected.
struct dispatch_case_t {
    const char* what;                      // what the case shows
    uint32_t code;                         // message sent at (50, 50), inside a1 only
    std::function<void(trio_t&)> setup;    // change before the message
    lines expect;                          // the windows' on_msg lines for the code
};

// Each case gets a new trio, one change and one message. In an expected line the first name is the
// window that hears the message and the last is the window it was meant for, so "a msg A00D a1" is
// a hearing what its child a1 passed up.
TEST_F(WndRoute, DispatchTable)
{
    const dispatch_case_t cases[] = {
        {"highest z first; the window under the mouse consumes button messages", UI_RBTN_DOWN, [](trio_t&) {},
         {"b msg A00D b", "a1 msg A00D a1", "a msg A00D a1"}},
        {"a hidden window and its subtree hear nothing", UI_RBTN_DOWN, [](trio_t& t) { t.b->show(false); },
         {"a1 msg A00D a1", "a msg A00D a1"}},
        {"a disabled parent hides its subtree", UI_RBTN_DOWN, [](trio_t& t) { t.a->enable(false); },
         {"b msg A00D b"}},
        {"a transparent window hides its subtree", UI_RBTN_DOWN,
         [](trio_t& t) { t.a->style |= ws_mouse_through; }, {"b msg A00D b"}},
        {"the capture window hears it alone", UI_RBTN_DOWN, [](trio_t& t) { ui_capture = t.b; },
         {"b msg A00D b"}},
        {"the innermost modal window's subtree hears it alone", UI_RBTN_DOWN,
         [](trio_t& t) { ui_modal_stack = {t.b, t.a}; }, {"a1 msg A00D a1", "a msg A00D a1"}},
        {"z-order, not creation order", UI_RBTN_DOWN,
         [](trio_t& t) {
             // With a above b, a1 under the mouse consumes the press before the walk gets to b, so
             // b has no line.
             t.a->set_z(1);
             t.a->set_parent(&ui_desktop_wnd());
         },
         {"a1 msg A00D a1", "a msg A00D a1"}},
        {"a wheel goes to the descendants, then only the hover window handles it", UI_WHEEL_DOWN, [](trio_t&) {},
         {"a1 msg A00A a1", "a msg A00A a1"}},
        {"the first window that handles it ends the walk", UI_RBTN_DOWN,
         [](trio_t& t) { t.b->script = [](kit_wnd_t&, const ui_msg_t& m, wnd_t*) { return m.code == UI_RBTN_DOWN; }; },
         {"b msg A00D b"}},
    };
    for (const dispatch_case_t& c : cases) {
        SCOPED_TRACE(c.what);
        trio_t t{};
        t.a = make("a", nullptr, {0, 0, 400, 400});
        t.a1 = make("a1", t.a, {10, 10, 100, 100});
        t.b = make("b", nullptr, {200, 200, 400, 400});
        // The mouse is placed before the change, so every case starts with a1 as the hover window,
        // even those that then disable or hide something.
        mouse_to(50, 50);
        ASSERT_EQ(ui_hover, t.a1);
        c.setup(t);
        // Drops the lines from building the windows and moving the mouse, leaving those of the one
        // message under test.
        log.clear();
        dispatch_message({c.code, 50, 50});
        EXPECT_EQ(with(" msg " + kit_hex(c.code)), c.expect);
        // Windows and loop state, such as the capture and the modal stack set by a case, must be
        // gone before the next trio is built.
        ui_destroy_all();
        run_loop_reset();
    }
}

// A click needs the press and the release on the same window. The pressed window holds the capture
// in between, so it hears a release that happens elsewhere, and the capture must be empty
// afterwards.
TEST_F(WndRoute, PressOnOneWindowAndReleaseOnAnotherIsNoClick)
{
    kit_wnd_t* ok = make("ok", nullptr, {10, 10, 100, 30}, 0, 7);
    make("other", nullptr, {10, 100, 100, 30});
    mouse_to(20, 20);
    press();
    mouse_to(20, 110);
    release();
    EXPECT_TRUE(with("A018").empty());
    EXPECT_EQ(ui_clicked, nullptr);
    EXPECT_FALSE(only("ok msg A00F").empty()) << "the pressed window still gets the release";
    EXPECT_EQ(ui_capture, nullptr);

    // The same button does click when pressed and released in place, which shows that the empty
    // result above came from the move.
    click_at(20, 20);
    EXPECT_EQ(with("A018"), (lines{"ok msg A018 ok"}));
    EXPECT_EQ(ui_clicked, ok);
}

// Two passes go up from the clicked window: first child_cmd through all the ancestors and the
// scene, then, after the application hook, the command itself. Only the second pass can be stopped
// by a window that returns true.
TEST_F(WndRoute, ClickRunsTheCommandChainThenTheCommand)
{
    add_scene();
    app_hooks().msg = [this](const ui_msg_t& m, wnd_t* w) {
        if (m.code == UI_COMMAND)
            log.push_back("hook A018 " + kit_name(w));
    };
    kit_wnd_t* panel = make("panel", nullptr, {0, 0, 400, 400});
    kit_wnd_t* bar = make("bar", panel, {0, 0, 400, 50});
    make("ok", bar, {10, 10, 80, 30}, 0, 7);
    // Keeps the lines of both passes in their logged order, so the comparison also proves that the
    // first pass ends before the second begins.
    auto chain = [this] {
        kit_log_t out;
        for (const std::string& l : log)
            if (l.find("child_cmd") != std::string::npos || l.find("A018") != std::string::npos)
                out.push_back(l);
        return out;
    };
    click_at(20, 20);
    EXPECT_EQ(chain(), (lines{"ok child_cmd ok", "bar child_cmd ok", "panel child_cmd ok", "scene child_cmd ok",
                              "hook A018 ok", "ok msg A018 ok", "bar msg A018 ok", "panel msg A018 ok",
                              "scene cmd A018 ok"}));

    log.clear();
    // The bar now handles the command, so the panel and the scene no longer get it, while their
    // child_cmd lines stay because that pass is already over.
    bar->script = [](kit_wnd_t&, const ui_msg_t& m, wnd_t*) { return m.code == UI_COMMAND; };
    click_at(20, 20);
    EXPECT_EQ(chain(), (lines{"ok child_cmd ok", "bar child_cmd ok", "panel child_cmd ok", "scene child_cmd ok",
                              "hook A018 ok", "ok msg A018 ok", "bar msg A018 ok"}))
        << "the ancestor that handles the command ends the bubble";
}

TEST_F(WndRoute, ClickWithResultTogglesAndContextMenus)
{
    kit_wnd_t* ok = make("ok", nullptr, {0, 0, 50, 50}, 0, 1);
    // No dialog is running here, so the result has no modal window to go through and lands in
    // ui_modal_result itself.
    ok->result = modal_ok;
    click_at(10, 10);
    EXPECT_EQ(ui_modal_result, modal_ok) << "outside a dialog the result ends the modal run directly";

    kit_wnd_t* tg = make("tg", nullptr, {100, 0, 50, 50}, ws_toggle, 2);
    click_at(110, 10);
    EXPECT_TRUE(tg->has_style(ws_marked));
    click_at(110, 10);
    EXPECT_FALSE(tg->has_style(ws_marked));

    make("ctx", nullptr, {200, 0, 50, 50}, ws_ctx_menu, 3);
    log.clear();
    click_at(210, 10);
    // The filter takes every message from A000 to A0FF for this window, so the list also proves
    // that no A018 was sent.
    EXPECT_EQ(with("ctx msg A0"), (lines{"ctx msg A00C ctx", "ctx msg A039 ctx", "ctx msg A03A ctx", "ctx msg A00F ctx",
                                    "ctx msg A00F ctx"}))
        << "a context-menu window asks for its menu and gets the choice instead of a command";
}

// The click comes from the key's release. The scene hears the key-down A015, but not the A016 that
// follows, because the click marks the key as handled and ends its route.
TEST_F(WndRoute, ShortcutKeyReleaseClicksAndEndsTheRoute)
{
    add_scene();
    kit_wnd_t* ok = make("ok", nullptr, {0, 0, 50, 50}, 0, 7);
    ok->set_keys('x');
    key('x');
    EXPECT_EQ(with("A018"), (lines{"ok msg A018 ok", "scene cmd A018 ok"}));
    EXPECT_TRUE(ui_handled);
    // The key is remembered so that a dialog opened from within the command can be closed by
    // pressing it again.
    EXPECT_EQ(ui_pending_close_key, 'x') << "a dialog opened by this click closes on the same key";
    EXPECT_EQ(only("scene msg"), (lines{"scene msg A015"})) << "the clicking key-up goes no further";
}

TEST_F(WndRoute, OtherKeysNeedTheFocusChainOrTheAllKeysBit)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    kit_wnd_t* ed = make("ed", p, {0, 0, 50, 50});
    kit_wnd_t* spy = make("spy", nullptr, {400, 0, 50, 50});
    // With no focus set and no window asking for all keys, the release reaches none of the
    // windows.
    key('y');
    EXPECT_TRUE(with("msg A016").empty());
    spy->ex_style = wsx_all_keys;
    ui_set_focus(ed);
    log.clear();
    key('y');
    // The spy hears the key although it is outside the focus chain. The parent hears it twice:
    // once passed up from ed and once as a member of the focus chain itself.
    EXPECT_EQ(with("msg A016"), (lines{"spy msg A016 spy", "ed msg A016 ed", "p msg A016 ed", "p msg A016 p"}));
}

// A marked window in a group is already the chosen one, so its key must not send the command
// again, and the key stays unhandled for others.
TEST_F(WndRoute, AMarkedRadioButtonIsNotClickedByItsKey)
{
    kit_wnd_t* r = make("r", nullptr, {0, 0, 50, 50}, ws_marked, 7);
    r->group = 1;
    r->set_keys('r');
    key('r');
    EXPECT_TRUE(with("A018").empty());
    EXPECT_FALSE(ui_handled);
}

// Runs a modal loop inside a key's route: the release of x clicks the button, its script blocks in
// do_modal, and a second x waiting in the queue cancels the dialog. Only then does the outer key()
// call return.
TEST_F(WndRoute, ShortcutOfAButtonThatOpensADialogCancelsItTheSecondTime)
{
    kit_wnd_t* dlg = make("dlg", nullptr, {400, 300, 300, 200}, ws_hidden);
    kit_wnd_t* ok = make("ok", nullptr, {0, 0, 50, 50}, 0, 7);
    ok->set_keys('x');
    int result = 0;
    ok->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code != UI_COMMAND)
            return false;
        // Does not return until the dialog has ended, so result is set by the time key() comes
        // back.
        result = do_modal(dlg, 0, 0);
        return true;
    };
    // The player presses the same key again once the dialog runs.
    dlg->script = [](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        // The event is queued as the dialog starts, because the test itself is blocked and could
        // not send it later.
        if (m.code == UI_MODAL_START)
            push_ui_event({UI_KEY_UP, 'x'});
        return false;
    };
    key('x');
    EXPECT_EQ(result, modal_cancel);
    EXPECT_TRUE(dlg->has_style(ws_hidden));
    // The dialog is left as it was before the run: hidden again and with z-order 0.
    EXPECT_EQ(dlg->z(), 0);
    EXPECT_EQ(only("dlg on_end"), (lines{"dlg on_end -2"}));
}

// Right and middle clicks follow the same rule as the left one, each with a code of its own: A019
// for the right button and A01A for the middle one.
TEST_F(WndRoute, RightClickNeedsPressAndReleaseOverTheSameWindow)
{
    make("a", nullptr, {0, 0, 50, 50});
    make("b", nullptr, {100, 0, 50, 50});
    mouse_to(10, 10);
    press(UI_RBTN_DOWN);
    release(UI_RBTN_UP);
    EXPECT_EQ(with("A019"), (lines{"a msg A019 a"}));
    log.clear();
    // Pressed over a and released over b, so neither may report a right click.
    press(UI_RBTN_DOWN);
    mouse_to(110, 10);
    release(UI_RBTN_UP);
    EXPECT_TRUE(with("A019").empty());
    log.clear();
    mouse_to(10, 10);
    press(UI_MBTN_DOWN);
    release(UI_MBTN_UP);
    EXPECT_EQ(with("A01A"), (lines{"a msg A01A a"}));
}

// The help topic is a fallback: the right click is offered to the window first, and the help hook
// is called only if it stays unhandled.
TEST_F(WndRoute, ARightClickNobodyHandlesOpensTheWindowsHelpTopic)
{
    std::vector<std::string> opened;
    mtxt_hooks().show_help = [&](const Str& k) { opened.push_back(k.equals(u"hlp_a") ? "hlp_a" : "?"); };
    kit_wnd_t* a = make("a", nullptr, {0, 0, 50, 50});
    a->help_key.assign(u"hlp_a");
    mouse_to(10, 10);
    press(UI_RBTN_DOWN);
    release(UI_RBTN_UP);
    EXPECT_EQ(opened, (std::vector<std::string>{"hlp_a"}));
    // Returning true for the right click marks it as handled, so the count of opened topics stays
    // at 1.
    a->script = [](kit_wnd_t&, const ui_msg_t& m, wnd_t*) { return m.code == UI_RCLICK; };
    press(UI_RBTN_DOWN);
    release(UI_RBTN_UP);
    EXPECT_EQ(opened.size(), 1u) << "a window that handles its right click keeps the help shut";
}

TEST_F(WndRoute, AutoRepeatStartsAfterThreeTenthsAndRepeatsEveryThreeHundredths)
{
    kit_wnd_t* btn = make("btn", nullptr, {0, 0, 50, 50}, 0, 9);
    btn->ex_style = wsx_auto_repeat;
    idle(1);  // the frame timer's first tick measures nothing
    mouse_to(10, 10);
    press();
    log.clear();
    // Frames of 16 ms: the delay passes after 19 frames (0.304 s), then every second frame repeats.
    std::vector<int> frames_with_cmd;
    for (int f = 1; f <= 26; ++f) {
        // Comparing the count before and after a single frame ties each command to the frame that
        // sent it.
        size_t before = with("btn msg A018").size();
        idle(1);
        if (with("btn msg A018").size() > before)
            frames_with_cmd.push_back(f);
    }
    // The delay ends with frame 19, and the first repeat needs 0.03 s more, which two frames of 16
    // ms exceed: 19 + 2 is 21, then 23 and 25.
    EXPECT_EQ(frames_with_cmd, (std::vector<int>{21, 23, 25}));

    release();
    log.clear();
    // 40 frames are 0.64 s, longer than the delay and several repeats together, so a repeat still
    // running would show.
    idle(40);
    EXPECT_TRUE(with("A018").empty()) << "the release stops the repeat";

    mouse_to(10, 10);
    press();
    log.clear();
    // 19 frames only use up the delay; the two after them bring exactly one command, as in the
    // first press.
    idle(19);
    EXPECT_TRUE(with("btn msg A018").empty()) << "a new press waits the whole delay again";
    idle(2);
    EXPECT_EQ(with("btn msg A018").size(), 1u);
}

TEST_F(WndRoute, TheRunLoopRoutesPlatformEventsIntoTheTree)
{
    make("ok", nullptr, {100, 100, 80, 30}, 0, 7);
    push_ui_event({UI_MOUSE_MOVE, 120, 110});
    // The move gets a frame of its own, so the button is already the hover window when the press
    // arrives.
    step_frame();
    push_ui_event({UI_LBTN_DOWN, 120, 110});
    push_ui_event({UI_LBTN_UP, 120, 110});
    step_frame();
    EXPECT_EQ(with("A018"), (lines{"ok msg A018 ok"}));
}

// A quick click: the pointer moves onto a window and clicks before any frame has run since, as
// touch screens and scripted input do. The press acts on the window under its own point.
TEST_F(WndRoute, AClickRightAfterTheMoveActsWithoutAFrameBetween)
{
    // Settles the hover on the desktop, so the click below cannot profit from a hover left by an
    // earlier frame.
    step_frame();
    ASSERT_EQ(ui_hover, &ui_desktop_wnd()) << "the mouse starts away from the button";
    make("ok", nullptr, {100, 100, 80, 30}, 0, 7);
    make("other", nullptr, {300, 100, 80, 30}, 0, 8);
    push_ui_event({UI_MOUSE_MOVE, 120, 110});
    push_ui_event({UI_LBTN_DOWN, 120, 110});
    push_ui_event({UI_LBTN_UP, 120, 110});
    step_frame();
    EXPECT_EQ(with("A018"), (lines{"ok msg A018 ok"}));

    // Press on one, move and release on the other in one batch: no click on either.
    log.clear();
    // The release must be judged by its own point, (320, 110), and not by the window hovered when
    // the batch began.
    push_ui_event({UI_LBTN_DOWN, 120, 110});
    push_ui_event({UI_MOUSE_MOVE, 320, 110});
    push_ui_event({UI_LBTN_UP, 320, 110});
    step_frame();
    EXPECT_TRUE(with("A018").empty());
    EXPECT_EQ(ui_clicked, nullptr);
}

TEST_F(WndRoute, AClickActsOnAWindowThatAppearedInTheSameFrame)
{
    step_frame();
    // A key press handled earlier in the same batch opens the window that the click then hits.
    app_hooks().msg = [this](const ui_msg_t& m, wnd_t* w) {
        // The hook also runs with a window given; taking only the call without one keeps this from
        // creating a window for each listener.
        if (!w && m.code == UI_KEY_DOWN && m.a1 == 'n')
            make("new", nullptr, {600, 400, 100, 40}, 0, 9);
    };
    // All four events are queued while the window does not exist yet, so the hit test for the
    // press has to look at the tree as it is at that moment.
    push_ui_event({UI_KEY_DOWN, 'n'});
    push_ui_event({UI_MOUSE_MOVE, 650, 420});
    push_ui_event({UI_LBTN_DOWN, 650, 420});
    push_ui_event({UI_LBTN_UP, 650, 420});
    step_frame();
    EXPECT_EQ(with("A018"), (lines{"new msg A018 new"}));
}

TEST_F(WndRoute, UpdateTreeVisitsShownWindowsParentFirst)
{
    kit_wnd_t* p = make("p", nullptr, {0, 0, 300, 300});
    kit_wnd_t* a = make("a", p, {0, 0, 50, 50});
    kit_wnd_t* h = make("h", p, {0, 0, 50, 50}, ws_hidden);
    make("hk", h, {0, 0, 10, 10});
    // The hidden window would log its update too, so its absence from the result shows that it was
    // skipped.
    for (kit_wnd_t* w : {p, a, h})
        w->log_update = true;
    log.clear();
    ui_desktop_wnd().update_tree();
    EXPECT_EQ(log, (lines{"p update", "a update"}));
}

}  // namespace
