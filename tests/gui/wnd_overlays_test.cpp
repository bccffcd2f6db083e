// Screen overlays: the busy notice and its input block, timed notices, notes, the full-screen text
// and the bottom hint.
#include "base/text_rec.h"
#include "wnd_kit.h"

namespace {

using lines = kit_log_t;

// The tests put up notices, notes, full-screen text and hints, then step a hand-driven clock and
// compare the overlay state after a counted number of frames. Overlay drawing is what advances and
// ends notices and full-screen text, so nothing expires until frames is called; notes go forward
// with the update of the desktop tree instead. ui_busy is the shared input block: notices set it,
// modal runs save and restore it, and overlay drawing clears it once its notice is gone.
class Overlays : public WndKit {
protected:
    // Draws overlay frames of ms each (the frame step is at most 0.016666 s).
    void frames(int n, uint32_t ms = 17)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, then the timer takes its step, then the overlays use it. The
            // default 17 ms is just over the step limit, so n frames count as n * 0.016666 s.
            clock.advance_ms(ms);
            frame_timer().tick();
            draw_overlays();
        }
    }
    // A window that hears every key.
    kit_wnd_t* key_spy()
    {
        kit_wnd_t* w = make("spy", nullptr, {0, 0, 10, 10});
        w->ex_style = wsx_all_keys;
        return w;
    }
};

TEST_F(Overlays, ABlockingNoticeSwallowsInputUntilItIsHidden)
{
    key_spy();
    show_progress(Str(u"Working"), scr_centre_pt, ntf_block | ntf_auto_hide, 17, Str());
    EXPECT_EQ(ui_busy, 1);
    EXPECT_TRUE(notice().text.equals(u"Working"));
    sz_t s = ui_screen_size();
    // scr_centre_pt stands for the middle of the screen and is replaced by real coordinates when
    // the notice is shown.
    EXPECT_EQ(notice().centre, (pt_t{s.w / 2, s.h / 2}));
    key('k');
    EXPECT_TRUE(with("msg A01").empty());
    notice_hide();
    EXPECT_EQ(ui_busy, 0);
    key('k');
    // One call of key gives the spy two messages whose codes begin with A01; while the block was
    // on it got none.
    EXPECT_EQ(with("spy msg A01").size(), 2u);
}

TEST_F(Overlays, NoticeClearKeepsTheBlockOnlyUntilAFrameWithoutANotice)
{
    show_progress(Str(u"Saving"), {100, 200}, ntf_block | ntf_auto_hide, 17, Str());
    EXPECT_EQ(notice().centre, (pt_t{100, 200}));
    notice_clear();
    EXPECT_EQ(ui_busy, 1) << "notice_clear leaves the input blocked";
    EXPECT_TRUE(notice().text.empty());
    // Drawing a frame without a notice is what releases the block, so the release waits for this
    // call.
    frames(1);
    EXPECT_EQ(ui_busy, 0) << "but not beyond the notice: the next frame without one lets input in";

    // ntf_upper overrides the given point (1, 1) and uses the middle of the width and a third of
    // the height.
    show_progress(Str(u"Upper"), {1, 1}, ntf_upper | ntf_auto_hide, 17, Str());
    sz_t s = ui_screen_size();
    EXPECT_EQ(notice().centre, (pt_t{s.w / 2, s.h / 3}));
}

TEST_F(Overlays, ABlockThatAModalRunPutsBackAfterItsNoticeWentEndsAtTheNextFrame)
{
    kit_wnd_t* dlg = make("dlg", nullptr, {100, 100, 200, 100}, ws_hidden);
    dlg->script = [](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
        // The notice goes, and its block with it, after the run has noted that input was blocked.
        // At its end the run therefore puts back a block whose notice no longer exists.
        if (m.code == UI_MODAL_START)
            notice_hide();
        if (m.code == UI_IDLE)
            end_modal(modal_ok);
        return false;
    };
    show_progress(Str(u"Loading"), scr_centre_pt, ntf_block | ntf_auto_hide, 17, Str());
    EXPECT_EQ(do_modal(dlg, 0, 0), modal_ok);
    EXPECT_EQ(ui_busy, 1) << "the modal run restores what it found";
    frames(1);
    EXPECT_EQ(ui_busy, 0) << "no notice is left to hold the block";

    // Set by hand, with no notice involved, to show that the overlays end only a block of their
    // own.
    ui_busy = 1;
    frames(1);
    EXPECT_EQ(ui_busy, 1) << "a block that no notice set is not the overlays' to end";
    // The flag is global and no frame will clear it, so the test takes it back itself.
    ui_busy = 0;
}

TEST_F(Overlays, AnAutoHidingNoticeGoesAfterTwoSecondsOfFrames)
{
    frame_timer().tick();
    show_progress(Str(u"Done"), scr_centre_pt, ntf_block | ntf_auto_hide, 17, Str());
    // 120 frames make 1.99992 s, just short of the two seconds; two more make about 2.03 s.
    frames(120);
    EXPECT_FALSE(notice().text.empty());
    frames(2);
    EXPECT_TRUE(notice().text.empty());
    EXPECT_EQ(ui_busy, 0);
}

TEST_F(Overlays, TimedNoticeShowsTheDefaultTextAndGivesBackWhatWasShownBefore)
{
    Str seen;
    int32_t busy_seen = 0;
    // show_notice_for returns only when its notice is gone, so the text and the block have to be
    // copied from inside the rendering. The hook writes to locals of this test and must not run
    // after it.
    app_hooks().render = [&] {
        if (ui_render_phase == 4) {
            seen.assign(notice().text);
            busy_seen = ui_busy;
        }
    };
    show_notice_for(text_id_default, 100, ntf_block, 17);
    Str expect = mk_ico32(u"hg");
    expect.append(u" ");
    expect.append(get_text(u"s_in_prg").n);
    expect.append(u"...");
    EXPECT_TRUE(seen.equals(expect));
    // Checks the first 15 characters against a literal, as the expected text was itself built with
    // mk_ico32.
    EXPECT_TRUE(expect.view().substr(0, 15) == u"<ico32=ico/hg> ");
    EXPECT_EQ(busy_seen, 1);
    EXPECT_TRUE(notice().text.empty());
    EXPECT_EQ(notice().font, notice_font_default);
    EXPECT_EQ(notice().flags, 0u);
    EXPECT_EQ(ui_busy, 0);

    // Nested in a blocking notice, the outer notice and its block come back.
    show_progress(Str(u"Outer"), scr_centre_pt, ntf_block | ntf_auto_hide, 5, Str());
    // Both notices block, so the inner one must restore the earlier value instead of clearing it,
    // or ui_busy would end at 0. The font 5 likewise has to replace the inner 17.
    show_notice_for(Str(u"Inner"), 50, ntf_block, 17);
    EXPECT_TRUE(seen.equals(u"Inner"));
    EXPECT_TRUE(notice().text.equals(u"Outer"));
    EXPECT_EQ(notice().font, 5);
    EXPECT_EQ(ui_busy, 1);
}

TEST_F(Overlays, FullScreenTextFadesAndAReleaseSkipsToItsFadeOut)
{
    frame_timer().tick();
    show_full_screen_text(Str(u"Chapter one"));
    show_full_screen_text(Str());
    EXPECT_TRUE(full_screen_text().equals(u"Chapter one")) << "an empty text is ignored";
    frames(60);
    show_full_screen_text(Str(u"Chapter two"));
    EXPECT_TRUE(full_screen_text().equals(u"Chapter two"));
    EXPECT_NEAR(full_screen_timer(), 60 * 0.016666, 1e-6) << "a new text keeps the running timer";

    // The release is handed to the overlays through this global for a single frame; left set, it
    // would count as a new release in every later frame.
    ui_frame_msg = {UI_LBTN_UP, 5, 5};
    frames(1);
    ui_frame_msg = {};
    // The timer is set to exactly this value, with no step of the same frame added.
    EXPECT_DOUBLE_EQ(full_screen_timer(), fst_skip_to);
    frames(10);
    // A click during the fade-out neither restarts nor stretches it.
    ui_frame_msg = {UI_LBTN_UP, 5, 5};
    frames(1);
    ui_frame_msg = {};
    EXPECT_NEAR(full_screen_timer(), fst_skip_to + 11 * 0.016666, 1e-6);
    // Together with the 11 frames before, this makes 30 frames of fade-out, about 0.5 s, with the
    // text still there; the 31st removes it and resets the timer.
    frames(19);
    EXPECT_FALSE(full_screen_text().empty());
    frames(1);
    EXPECT_TRUE(full_screen_text().empty());
    EXPECT_EQ(full_screen_timer(), 0.0);
}

TEST_F(Overlays, BottomHintSitsBottomRightAndClearsWhenTheHoverChanges)
{
    make("a", nullptr, {0, 0, 100, 100});
    // Puts the hover on the desktop before the hint is set, so that the next move stays over the
    // same window and only the one to (10, 10), over a, changes it.
    mouse_to(500, 500);
    set_bottom_hint(Str(u"hint"));
    const rect_t& b = bottom_hint().bounds();
    sz_t s = ui_screen_size();
    // The hint keeps 8 pixels from the right edge and its lower end 72 pixels above the bottom, 64
    // plus another 8.
    EXPECT_EQ(bottom_hint_pos(), (pt_t{s.w - (b.w + 8), s.h - 64 - (b.h + 8)}));
    EXPECT_FALSE(bottom_hint().text().empty());
    mouse_to(510, 510);
    EXPECT_FALSE(bottom_hint().text().empty()) << "same window under the mouse";
    mouse_to(10, 10);
    EXPECT_TRUE(bottom_hint().text().empty());
    set_bottom_hint(Str(u"again"));
    set_bottom_hint(Str());
    EXPECT_TRUE(bottom_hint().text().empty());
}

TEST_F(Overlays, NotesFadeInStayAndQueue)
{
    frame_timer().tick();
    show_note(Str(u"First"));
    // The first note is still showing, so this one waits in the queue.
    show_note(Str(u"Second"));
    wnd_t* w = note_wnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->z(), z_overlay);
    EXPECT_TRUE(w->text().equals(u"First"));
    EXPECT_EQ(note_queue().size(), 1u);
    EXPECT_EQ(w->alpha, 0);
    sz_t s = ui_screen_size();
    EXPECT_EQ(w->x, s.w / 2 - w->w / 2) << "centred horizontally";
    EXPECT_EQ(w->y, std::min(s.w, s.h) / 4) << "a quarter of the smaller screen side from the top";

    // Steps the notes by updating the desktop tree; no overlay frame is drawn.
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance_ms(17);
            frame_timer().tick();
            ui_desktop_wnd().update_tree();
        }
    };
    // The counts add up: 6 frames are 0.1 s, within the fade-in; 66 are 1.1 s, fully opaque; 156
    // are 2.6 s, in the fade-out; 186 are 3.1 s, when the second note has taken over.
    run(6);
    EXPECT_GT(w->alpha, 0);
    EXPECT_LT(w->alpha, 255);
    run(60);
    EXPECT_EQ(w->alpha, 255);
    run(90);
    EXPECT_LT(w->alpha, 255) << "fading out after 2 s";
    EXPECT_TRUE(w->text().equals(u"First"));
    run(30);
    EXPECT_TRUE(w->text().equals(u"Second")) << "after 3 s the queued note follows";
    EXPECT_TRUE(note_queue().empty());
    EXPECT_TRUE(note_shown());
    // Another 3.3 s outlast the second note. With the queue empty the window is hidden but not
    // destroyed, so w is still valid.
    run(200);
    EXPECT_FALSE(note_shown());
    EXPECT_TRUE(w->has_style(ws_hidden));
}

TEST_F(Overlays, ADestroyedNoteWindowIsForgottenAndTheNextNoteShowsAtOnce)
{
    frame_timer().tick();
    show_note(Str(u"First"));
    show_note(Str(u"Second"));
    ASSERT_NE(note_wnd(), nullptr);
    // Destroys the note window while the first note is up. That note is lost, but the queue with
    // the second one stays.
    ui_destroy_all();
    EXPECT_EQ(note_wnd(), nullptr);
    EXPECT_FALSE(note_shown()) << "no note can be on the screen without its window";

    // New windows of the same kind tend to reuse the freed address: none is taken for the note window.
    std::vector<wnd_t*> made;
    for (int i = 0; i < 8; ++i) {
        rect_t r{0, 0, 10, 10};
        made.push_back(ui_new_wnd_ex(ui_new_wnd(), 0, 0, &ui_desktop_wnd(), &r, 0, 0, nullptr));
    }
    show_note(Str(u"Third"));
    wnd_t* w = note_wnd();
    ASSERT_NE(w, nullptr);
    // Had the old address been kept, one of these eight windows could have been taken for the note
    // window.
    EXPECT_EQ(std::count(made.begin(), made.end(), w), 0);
    EXPECT_TRUE(ui_wnd_registered(w));
    EXPECT_TRUE(note_shown());
    EXPECT_TRUE(w->text().equals(u"Second")) << "a note waiting in the queue keeps its turn";
    ASSERT_EQ(note_queue().size(), 1u);
    EXPECT_TRUE(note_queue()[0].equals(u"Third"));
}

TEST_F(Overlays, SmallHelpers)
{
    EXPECT_TRUE(mk_ico32(u"gold").equals(u"<ico32=ico/gold>"));
    std::vector<Str> v;
    // Taking from an empty list gives an empty string instead of failing.
    EXPECT_TRUE(str_vec_take_first(v).empty());
    str_vec_push(v, Str(u"a"));
    str_vec_push(v, Str(u"b"));
    EXPECT_TRUE(str_vec_take_first(v).equals(u"a"));
    EXPECT_EQ(v.size(), 1u);
    sz_t s = ui_screen_size();
    // The box is the text size plus 8 in each direction, 48 x 24, set in the bottom left corner of
    // the screen.
    EXPECT_EQ(link_text_box({40, 16}), (rect_t{0, s.h - 24, 48, 24}));
}

}  // namespace
