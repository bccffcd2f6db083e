// Bad input for the tree: windows destroyed from inside handlers (their own, a sibling's, a
// child's), modal runs nested in modal runs, and a modal window destroyed during its own run.
#include "wnd_kit.h"

namespace {

using lines = kit_log_t;

// The tests hang scripts on windows that destroy windows or end modal runs from inside message
// handling, then check what is left: the registry, the hover, capture, focus and clicked pointers,
// the modal stack and the log. A script runs within the dispatch or run it disturbs, so the order
// of its calls is part of each case. Pointers to destroyed windows are afterwards only compared or
// looked up in the registry, not followed.
class WndModal : public WndKit {};

// Script: destroys the window itself when a message of that code reaches it.
kit_wnd_t::script_fn destroy_self_on(uint32_t code)
{
    // The code is captured by value, so the script stays valid after this function returns.
    return [code](kit_wnd_t& w, const ui_msg_t& m, wnd_t*) {
        if (m.code != code)
            return false;
        // w must not be touched after this call, so the script returns at once.
        ui_destroy_wnd(&w);
        return true;
    };
}

TEST_F(WndModal, AWindowDestroyedInItsOwnPressHandlerLeavesNothingBehind)
{
    kit_wnd_t* w = make("w", nullptr, {10, 10, 50, 50}, 0, 4);
    w->script = destroy_self_on(UI_LBTN_DOWN);
    mouse_to(20, 20);
    // The press can only reach w if the hover is already on it, so the test stops here otherwise.
    ASSERT_EQ(ui_hover, w);
    press();
    EXPECT_FALSE(ui_wnd_registered(w));
    EXPECT_EQ(ui_hover, nullptr);
    EXPECT_EQ(ui_capture, nullptr);
    EXPECT_EQ(ui_focus, nullptr);
    // The button goes up when its window is already gone; this and the next mouse move must not
    // reach the old pointer.
    release();
    mouse_to(25, 25);
    EXPECT_TRUE(with("A018").empty());
    EXPECT_EQ(ui_hover, &ui_desktop_wnd());
}

TEST_F(WndModal, AWindowDestroyedInItsOwnClickHandlerIsNotLeftAsClicked)
{
    kit_wnd_t* w = make("w", nullptr, {10, 10, 50, 50}, 0, 4);
    w->script = destroy_self_on(UI_COMMAND);
    click_at(20, 20);
    EXPECT_FALSE(ui_wnd_registered(w));
    EXPECT_EQ(ui_clicked, nullptr);
    EXPECT_EQ(ui_capture, nullptr);
}

TEST_F(WndModal, DestroyingOtherWindowsDuringADispatch)
{
    // Desktop children [a, b]: b hears first. a1 and a2 are a's children, a2 heard before a1.
    struct destroy_case_t {
        const char* what;  // who destroys a
        bool by_child;     // a1 (inside the walk of a's children) instead of b (before a's turn)
    };
    for (const destroy_case_t c : {destroy_case_t{"a sibling heard earlier", false},
                                   destroy_case_t{"one of its own children", true}}) {
        SCOPED_TRACE(c.what);
        kit_wnd_t* a = make("a", nullptr, {0, 0, 300, 300});
        kit_wnd_t* a1 = make("a1", a, {10, 10, 100, 100});
        kit_wnd_t* a2 = make("a2", a, {200, 10, 50, 50});
        kit_wnd_t* b = make("b", nullptr, {400, 0, 100, 100});
        // b acts before the walk gets to a, so none of a's tree hears the press. a1 acts while the
        // children of a are being walked, so a2 and a have heard it by then.
        kit_wnd_t* killer = c.by_child ? a1 : b;
        killer->script = [a](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
            if (m.code == UI_RBTN_DOWN)
                ui_destroy_wnd(a);
            // Returning false lets the message go on, so the test sees which windows the walk
            // still reaches after the destruction.
            return false;
        };
        // This point lies outside a and b, so the press is not aimed at either of them.
        mouse_to(600, 600);
        log.clear();
        press(UI_RBTN_DOWN);
        EXPECT_FALSE(ui_wnd_registered(a));
        EXPECT_FALSE(ui_wnd_registered(a2));
        EXPECT_TRUE(ui_wnd_registered(b));
        kit_log_t heard;
        // The name before the first space is the window that heard the message, which leaves the
        // bare order of hearing.
        for (const std::string& l : with(" msg A00D"))
            heard.push_back(l.substr(0, l.find(' ')));
        EXPECT_EQ(heard, c.by_child ? (lines{"b", "a2", "a", "a1"}) : (lines{"b"}))
            << "a destroyed window hears nothing more, and nobody hears twice";
        release(UI_RBTN_UP);
        ui_destroy_all();
        run_loop_reset();
    }
}

TEST_F(WndModal, ModalRunInsideAModalRun)
{
    kit_wnd_t* d1 = make("d1", nullptr, {100, 100, 400, 300}, ws_hidden);
    kit_wnd_t* d2 = make("d2", nullptr, {200, 200, 200, 100}, ws_hidden);
    int n1 = 0;
    int n2 = 0;
    int inner = 0;
    size_t inner_depth = 0;
    int32_t inner_z = 0;
    d1->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code != UI_IDLE)
            return false;
        // The first idle message of d1 starts the inner run and does not return until that run
        // ends; the second ends the outer run with 5. Had d1 got an idle message during the inner
        // run, it would have ended that one with 5, and inner would not be modal_ok.
        if (++n1 == 1)
            inner = do_modal(d2, 0, 0);
        else
            end_modal(5);
        return false;
    };
    d2->script = [&](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code == UI_IDLE && ++n2 == 2) {
            // Depth and z are read while the inner run is still on, since both are put back when
            // it ends.
            inner_depth = ui_modal_stack.size();
            inner_z = d2->z();
            end_modal(modal_ok);
        }
        return false;
    };
    EXPECT_EQ(do_modal(d1, 0, 0), 5);
    EXPECT_EQ(inner, modal_ok);
    EXPECT_EQ(inner_depth, 2u);
    EXPECT_EQ(inner_z, z_modal + 2);
    EXPECT_EQ(n2, 2) << "while the inner run goes on, only the inner window gets the idle message";
    EXPECT_EQ(with("on_end"), (lines{"d2 on_end -1", "d1 on_end 5"}));
    // Only the run that ended with modal_ok gives on_ok; d1 ended with 5 and gets on_end alone.
    EXPECT_EQ(only("d2 on_ok"), (lines{"d2 on_ok"}));
    EXPECT_TRUE(ui_modal_stack.empty());
    EXPECT_EQ(d1->z(), 0);
    EXPECT_TRUE(d1->has_style(ws_hidden));
}

TEST_F(WndModal, AModalWindowDestroyedDuringItsOwnRun)
{
    kit_wnd_t* keep = make("keep", nullptr, {0, 0, 50, 50});
    // keep has the focus when the run starts, which makes it the window to return to afterwards.
    ui_set_focus(keep);
    kit_wnd_t* d = make("d", nullptr, {100, 100, 200, 100}, ws_hidden);
    d->script = [&](kit_wnd_t& w, const ui_msg_t& m, wnd_t*) {
        if (m.code != UI_IDLE)
            return false;
        ui_destroy_wnd(keep);  // the window the run will give the focus back to
        ui_destroy_wnd(&w);
        // The run still has to be ended by hand after its window is gone, and its result must
        // reach the caller of do_modal. Nothing captured is read after the window has been
        // destroyed.
        end_modal(modal_ok);
        return true;
    };
    EXPECT_EQ(do_modal(d, 0, 0), modal_ok);
    EXPECT_TRUE(ui_modal_stack.empty());
    EXPECT_EQ(ui_focus, nullptr) << "the focus is not given back to a destroyed window";
    EXPECT_EQ(ui_wnd_count(), 0u);
    EXPECT_TRUE(with("on_end").empty()) << "a destroyed window hears no end";
}

TEST_F(WndModal, TheModalTreeIsUpdatedAlone)
{
    kit_wnd_t* under = make("under", nullptr, {0, 0, 50, 50});
    kit_wnd_t* d = make("d", nullptr, {100, 100, 200, 100}, ws_hidden);
    // Both windows log their updates, so a missing line for under means that it was not updated,
    // not that it was not logged.
    under->log_update = d->log_update = true;
    d->script = [](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        if (m.code == UI_IDLE)
            end_modal(modal_cancel);
        return false;
    };
    do_modal(d, 0, 0);
    EXPECT_FALSE(only("d update").empty());
    EXPECT_TRUE(only("under update").empty());
}

}  // namespace
