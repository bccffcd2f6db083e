// The standard boxes driven inside their own modal runs: default texts, sizes fitted to the text,
// what a cancelled or confirmed box hands back, one dialog per box, and nested calls refused.
#include <lua.hpp>

#include "app/mtxt_text.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "gui/box.h"
#include "gui/dlg_lv.h"
#include "gui/wnd_seams.h"
#include "wnd_kit.h"

namespace {

// Drives each box from a per-frame script, since a box call does not return until its modal run
// ends. A test assigns the script and opens the box; the layout hook then passes the top modal
// window to the script, which reads the dialog into locals captured by reference, makes any edits
// and calls end_modal with the code that decides the box's answer. Assertions after the call check
// those locals. The script, the frame count and the developer messages carry over between runs of
// one test, so a test resets what it needs fresh.
class BoxTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        sc_t& sc = script_context();
        // The qualified call runs the open of lua_ex_t itself, even if sc_t declares another. The
        // globals set next supply default titles and texts, and several cases compare against
        // these exact strings.
        sc.lua_ex_t::open();
        ASSERT_EQ(luaL_dostring(sc.L, "cfm = 'Confirm it'\ns_cfm_post = 'Really?'\nmsg = 'Note'\n"
                                      "s_sel_qty = 'How many'\ns_hlp = 'Help!'\ndef_input_dlg_title = 'Type'\n"),
                  0);
        old_sink = debug_sink_set([this](std::u16string_view t) { dev.emplace_back(t); });
        // The script runs once per frame of the innermost modal run; a stuck run is ended.
        app_hooks().layout = [this] {
            ++frames;
            wnd_t* top = modal_top();
            // Covers a script that never ends its run, for example because a failed ASSERT
            // returned from the lambda early. The count runs over all the boxes of a test unless
            // the test zeroes it.
            if (frames > 300) {
                end_modal(modal_quit);
                return;
            }
            // Calling an empty std::function would throw, and a script needs a window to read.
            if (top && script)
                script(top);
        };
    }
    void TearDown() override
    {
        // The hook and the sink can hold lambdas that refer to a test's locals or to this fixture,
        // so both are replaced before those objects are gone.
        trk_update_fn = {};
        debug_sink_set(std::move(old_sink));
        script_context().close();
        WndRenderKit::TearDown();
    }

    std::function<void(wnd_t*)> script;  // per-frame script of the running box
    int frames = 0;                      // frames run so far
    std::vector<std::u16string> dev;     // developer messages
    debug_sink_t old_sink;               // the sink before the test
};

TEST_F(BoxTest, ConfirmationTakesDefaultTextsAndFitsItsHeightToTheText)
{
    std::u16string title, text;
    // want_h starts out different from got_h, so the height check fails if the script never ran.
    int32_t got_w = 0, got_h = 0, want_h = -1;
    int32_t end_with = modal_ok;
    script = [&](wnd_t* top) {
        auto* d = dynamic_cast<mmo_dlg_t*>(top);
        // A failed ASSERT leaves only the lambda, not the test; the box then stays open until the
        // frame limit closes it.
        ASSERT_NE(d, nullptr);
        title = d->title_text.view();
        text = d->msg_lbl->text().view();
        got_w = d->w;
        got_h = d->h;
        // As high as the text laid out in its label, with the label's line spacing and room.
        const sides_t& tp = d->msg_lbl->text_pad;
        const sides_t& in = d->client->pad;
        // The wrapping width is what remains of the dialog after the client's insets and the
        // label's own pad on both sides. Height is left unlimited, so the result is the full
        // height of the wrapped text.
        sz_t s = measure_markup_font(d->msg_lbl->text(), d->msg_lbl->font, 3, d->w - in.l - in.r - tp.l - tp.r,
                                     wnd_no_max, uint32_t(d->msg_lbl->mtext.line_spacing));
        // Builds the window height back up from the text: label pad, client insets and the
        // dialog's chrome. The script runs again for the second box, so this expectation follows
        // that box's own text and insets.
        want_h = in.t + in.b + d->chrome_h() + tp.t + tp.b + s.h;
        end_modal(end_with);
    };
    EXPECT_TRUE(z_cfm_box(box_default, box_default, 0));
    EXPECT_EQ(title, u"Confirm it");
    EXPECT_EQ(text, u"Really?");
    EXPECT_EQ(got_w, 512);
    EXPECT_EQ(got_h, want_h);

    // Wide, no padding, wide insets, centred lines; cancelled; the same dialog again.
    size_t windows = ui_wnd_count();
    end_with = modal_cancel;
    Str longer(u"One line\nand a second line\nand a third one that is a good deal longer than the others");
    EXPECT_FALSE(z_cfm_box(longer, Str(u"Sure"), 0x80 | 0x4000 | 0x100000 | 0x10000));
    EXPECT_EQ(ui_wnd_count(), windows) << "a second call reuses the box's dialog";
    EXPECT_EQ(title, u"Sure");
    // The centring is done by wrapping the caller's text in mark-up, so the label holds more than
    // was passed in.
    EXPECT_EQ(text, u"<m>" + std::u16string(longer.view()) + u"</m>");
    EXPECT_EQ(got_w, 800);
    EXPECT_EQ(got_h, want_h);
    // A floor that does not depend on the measuring code: 30 for three lines plus 64 for the
    // insets, so the height must exceed 94.
    EXPECT_GT(got_h, 3 * 10 + 64) << "three lines and the wide insets";
}

TEST_F(BoxTest, MessageBox2SizesItsClientFromTheTextOrTheArguments)
{
    struct row {
        const char16_t* text;
        int32_t h, w;     // client size asked for
        int32_t want_w;   // client width expected (-1: from the measured text)
        int32_t want_h;   // client height expected (-1: from the measured text)
    };
    // Automatic sizes start from 512 by 320, and explicit ones are taken as given. The third text
    // has unclosed and mismatched tags and still has to get the plain default size. The last has
    // sixteen lines, so its height comes from the text. Height stands before width, as in the
    // call.
    const row rows[] = {
        {u"Word", box_auto_size, box_auto_size, 512, 320},
        {u"Word", 400, 600, 600, 400},
        {u"<b <ico= </m><m", box_auto_size, box_auto_size, 512, 320},
        {u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np", box_auto_size, 700, 700, -1},
    };
    for (const row& r : rows) {
        // Four characters are the most that can be taken from every row, since the shortest text
        // is "Word".
        SCOPED_TRACE(std::string(r.text, r.text + 4));
        int32_t w = 0, h = 0, client_w = 0, client_h = 0, text_h = 0;
        script = [&](wnd_t* top) {
            auto* d = dynamic_cast<mmo_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            w = d->w;
            h = d->h;
            // The sizes passed to the box are for the client's inner area, so insets and chrome
            // are taken off the window before comparing.
            client_w = w - d->client->pad.l - d->client->pad.r;
            client_h = h - d->client->pad.t - d->client->pad.b - d->chrome_h();
            // Measured at the last row's width of 700 less 64 for the insets. It is computed for
            // each row but used only where want_h is -1.
            text_h = measure_markup_font(Str(r.text), d->msg_lbl->font, 3, 700 - 64, wnd_no_max,
                                         uint32_t(d->msg_lbl->mtext.line_spacing))
                         .h;
            end_modal(modal_cancel);
        };
        EXPECT_EQ(z_msg2_box(Str(r.text), box_default, 0, r.h, r.w, nullptr, nullptr), modal_cancel);
        EXPECT_EQ(client_w, r.want_w);
        // The height never drops below 320; beyond that it is the text plus the same 64 of insets.
        EXPECT_EQ(client_h, r.want_h >= 0 ? r.want_h : std::max(320, 64 + text_h));
        if (r.want_h < 0) {
            EXPECT_GT(client_h, 320) << "sixteen lines need more than the least height";
        }
    }
}

// A box sized from its text holds the text as its label lays it out (line spacing, insets), so
// that the last line stays above the buttons, and never grows past the screen: a finished job's
// report at width 512, a meeting's row of fifteen portraits, a confirmation of several lines.
TEST_F(BoxTest, BoxesSizedFromTheirTextHoldItAndStayOnTheScreen)
{
    Str portraits(u"The party meets townsfolk at their work.\n\n");
    for (int i = 0; i < 15; ++i)
        portraits += u"<ico96='faces/none' uh> ";
    const struct {
        const char* what;
        Str text;
        int32_t w, h;  // 0 for both: a confirmation
    } rows[] = {
        {"a job's report",
         Str(u"<m><ico128=misc/qst_done uh>\n\n<c=ty f=b8>Job done</c>\n\nTake 4 Bolts of Cloth to Stanbrook "
             u"before the month ends, and bring back word of the prices there\n\n<h3 c=ty hr=c>Rewards</h3>\n"
             u"<c=fc_gg>+150</c> <ico=ico/xp>/member\nReceived 120 gold\nReputation +1\nRelation with Stanbrook +1</m>"),
         512, box_auto_size},
        {"a meeting", portraits, box_auto_size, box_auto_size},
        {"a confirmation", Str(u"One line\nand a second line\nand a third one that is a good deal longer than the "
                               u"others, long enough to wrap in the box\nand a fourth"),
         0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        rect_t box{}, btns{}, label{};
        rect_t text{};
        // Zeroed for each row because the script waits for the third frame of its own run. With a
        // count left from the row before, it would read the box before it was laid out and drawn.
        frames = 0;
        script = [&](wnd_t* top) {
            auto* d = dynamic_cast<mmo_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            if (frames < 3)
                return;  // laid out and drawn once
            box = {d->x, d->y, d->w, d->h};
            btns = {d->btn_row->x, d->btn_row->y, d->btn_row->w, d->btn_row->h};
            const sides_t& tp = d->msg_lbl->text_pad;
            // The area inside the label's pad, which is where the text may appear; the label's
            // outer rectangle would hide text running into the pad.
            label = {d->msg_lbl->x + tp.l, d->msg_lbl->y + tp.t, d->msg_lbl->w - tp.l - tp.r,
                     d->msg_lbl->h - tp.t - tp.b};
            // The extent of the text as the label really laid it out, not a separate measurement,
            // so a difference between sizing and drawing shows up.
            text = d->msg_lbl->mtext.bounds();
            end_modal(modal_cancel);
        };
        if (r.w == 0)
            z_cfm_box(r.text, box_default, 0);
        else
            z_msg2_box(r.text, box_default, 0, r.h, r.w, nullptr, nullptr);
        const sz_t scr = ui_screen_size();
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.w, scr.w) << "the box is " << box.w << " wide";
        EXPECT_LE(text.w, label.w) << "the text runs out of its label";
        EXPECT_LE(text.h, label.h) << "the text runs below its label";
        EXPECT_LE(label.y + label.h, btns.y) << "the label reaches the buttons";
        // Only the report asks for this width: 512 - 64 leaves 448 for its text.
        if (r.w == 512) {
            EXPECT_EQ(label.w, 512 - 2 * 32) << "the width asked for, less the text's insets";
        }
    }
}

// A confirmation's text wraps in the room its label has inside the client's insets: a line longer
// than that room but shorter than the dialog less the label's own pad gets its second line, and the
// box is tall enough to show it.
TEST_F(BoxTest, AConfirmationLongerThanItsLabelsRoomShowsItsSecondLine)
{
    int32_t room = 0, pad_room = 0, font = 0;
    uint32_t spacing = 0;
    script = [&](wnd_t* top) {
        auto* d = dynamic_cast<mmo_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        const sides_t& tp = d->msg_lbl->text_pad;
        const sides_t& in = d->client->pad;
        // The two widths differ by the client's insets. A text whose length falls between them
        // wraps in the label, but would count as one line if the box were sized without those
        // insets.
        room = d->w - in.l - in.r - tp.l - tp.r;
        pad_room = d->w - tp.l - tp.r;
        font = d->msg_lbl->font;
        spacing = uint32_t(d->msg_lbl->mtext.line_spacing);
        end_modal(modal_cancel);
    };
    // A first run only to read the room, font and spacing, so the text below can be built to fit
    // them without fixed numbers.
    z_cfm_box(Str(u"x"), box_default, 0);
    ASSERT_GT(pad_room, room) << "the client has insets";
    // With no width limit nothing wraps, so the width returned is that of the whole line.
    const auto one_line = [&](const Str& t) { return measure_markup_font(t, font, 3, wnd_no_max, wnd_no_max, spacing); };
    // Words added while the line keeps well inside the label's room, then a last word that takes
    // it just past the room.
    Str text(u"The party");
    // Stops within 60 pixels of the room, which leaves space for the start of the last word.
    while (one_line(text).w + 60 <= room)
        text += u" rests";
    text += u" i";
    // Grows by one narrow letter at a time, so the line passes the room by no more than that
    // letter's width. The assertion after it confirms that the line still lies below the wider
    // limit.
    while (one_line(text).w <= room)
        text += u"i";
    ASSERT_LE(one_line(text).w, pad_room) << "the line fits the dialog less the label's pad";
    const int32_t line_h = one_line(Str(u"x")).h;

    rect_t label{}, shown{};
    // The probing run has already used up frames, and the script below counts from the start of
    // its own run.
    frames = 0;
    script = [&](wnd_t* top) {
        auto* d = dynamic_cast<mmo_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        if (frames < 3)
            return;  // laid out and drawn once
        const sides_t& tp = d->msg_lbl->text_pad;
        label = {d->msg_lbl->x + tp.l, d->msg_lbl->y + tp.t, d->msg_lbl->w - tp.l - tp.r, d->msg_lbl->h - tp.t - tp.b};
        shown = d->msg_lbl->mtext.bounds();
        end_modal(modal_cancel);
    };
    z_cfm_box(text, box_default, 0);
    EXPECT_EQ(label.w, room);
    // Taller than one line proves the wrap; the next check proves that the label has room for it.
    EXPECT_GT(shown.h, line_h) << "the text took a second line";
    EXPECT_LE(shown.h, label.h) << "the box is tall enough for the second line";
}

TEST_F(BoxTest, TrackBoxCancelledKeepsTheValueConfirmedReturnsTheBarsValue)
{
    int hook_calls = 0;
    std::u16string bottom;
    uint32_t track_flags = 0;
    int32_t end_with = modal_cancel;
    // The hook receives the two numbers stored beside it, v1 and v2, ahead of the controls.
    trk_update_fn.fn = [&](intptr_t a, intptr_t b, trk_t* t, lbl_t*, lbl_t*, btn_t* ok) {
        EXPECT_EQ(a, 7);
        EXPECT_EQ(b, 9);
        EXPECT_NE(t, nullptr);
        EXPECT_NE(ok, nullptr);
        ++hook_calls;
    };
    trk_update_fn.v1 = 7;
    trk_update_fn.v2 = 9;
    script = [&](wnd_t* top) {
        auto* d = dynamic_cast<a_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        track_flags = d->trk->ex_style;
        // Two steps of 5 take the bar from 40 to 50, which the formatter shows as 500 in brackets.
        d->trk->step_by(2);  // a user change
        bottom = d->bottom_lbl->text().view();
        end_modal(end_with);
    };
    auto fmt = [](int32_t v) { return str_fmt(u"[%d]", v * 10); };
    int32_t value = 40;
    EXPECT_FALSE(z_trk_box(value, 0, 100, 5, fmt, box_default, Str(u"How many?"), 0, {}));
    // The bar had moved to 50 by then, so this shows that the caller's variable is written only on
    // confirmation.
    EXPECT_EQ(value, 40);
    EXPECT_EQ(track_flags, 3u) << "no track flags means 3";
    EXPECT_EQ(bottom, u"[500]");
    EXPECT_GE(hook_calls, 2) << "at the start and on the change";
    EXPECT_FALSE(trk_update_fn.fn) << "the hook serves one run";

    size_t windows = ui_wnd_count();
    hook_calls = 0;
    end_with = modal_ok;
    // The value is still 40 from the cancelled run, so the same two steps end at 50 again. Of the
    // flags only 6 reaches the track bar; 0x80 does not.
    EXPECT_TRUE(z_trk_box(value, 0, 100, 5, fmt, box_default, Str(u"How many?"), 0x6 | 0x80, {}));
    EXPECT_EQ(value, 50) << "the bar's value, not the formatter's text";
    EXPECT_EQ(track_flags, 6u);
    EXPECT_EQ(hook_calls, 0) << "a hook set before an earlier run is gone";
    EXPECT_EQ(ui_wnd_count(), windows);
}

TEST_F(BoxTest, ANestedCallOfAnOpenBoxIsRefused)
{
    // Starts true so that only a refused call, returning false, can satisfy the check after the
    // run.
    bool inner = true;
    int32_t inner_value = 3;
    trk_update_fn.fn = [&](intptr_t, intptr_t, trk_t*, lbl_t*, lbl_t*, btn_t*) {
        // The hook is gone for the nested call too; the call itself must not run.
        inner = z_trk_box(inner_value, 0, 10, 1, nullptr, box_default, nullptr, 0, {});
    };
    script = [&](wnd_t*) { end_modal(modal_ok); };
    int32_t value = 5;
    EXPECT_TRUE(z_trk_box(value, 0, 10, 1, nullptr, box_default, nullptr, 0, {}));
    EXPECT_FALSE(inner);
    EXPECT_EQ(inner_value, 3);
    ASSERT_FALSE(dev.empty());
    EXPECT_NE(dev.back().find(u"z_trk_box"), std::u16string::npos);

    // A confirmation opened from inside its own run.
    dev.clear();
    bool nested = true;
    int depth = 0;
    script = [&](wnd_t*) {
        // Read before the nested call. Had that call opened a run, the script would have been
        // entered again and stored a larger depth, so 1 also shows that it never got that far.
        depth = int(ui_modal_stack.size());
        nested = z_cfm_box(Str(u"again"), box_default, 0);
        end_modal(modal_ok);
    };
    EXPECT_TRUE(z_cfm_box(Str(u"first"), box_default, 0));
    EXPECT_FALSE(nested);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(dev.size(), 1u);
}

TEST_F(BoxTest, InputAndMemoBoxesHandBackTheirTextOnlyOnOk)
{
    // These start with values that the first run must overwrite, so a script that never ran cannot
    // pass.
    bool prompt_shown = true;
    int32_t prompt_h = 0, field_font = -1, dlg_w = 0, dlg_h = 0;
    script = [&](wnd_t* top) {
        auto* d = dynamic_cast<input_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        prompt_shown = !d->prompt_lbl->has_style(ws_hidden);
        prompt_h = d->prompt_lbl->h;
        field_font = d->edt->font;
        dlg_w = d->w;
        dlg_h = d->h;
        EXPECT_EQ(ui_focus, d->edt);
        // Replaces the starting text, so after OK the caller's string must hold the field's
        // content.
        d->edt->set_text(Str(u"typed"), true);
        end_modal(modal_ok);
    };
    Str text(u"start");
    EXPECT_TRUE(z_input_box(text, box_default, nullptr));
    EXPECT_EQ(text, u"typed");
    EXPECT_FALSE(prompt_shown);
    EXPECT_EQ(field_font, 7);
    EXPECT_EQ(dlg_w, 512);
    EXPECT_EQ(dlg_h, 256);

    // A prompt changes the dialog: its label is shown at the measured height of the three lines,
    // the field's font goes from 7 to 9 and the width from 512 to 960.
    Str prompt(u"First line\nSecond line\nThird line");
    script = [&](wnd_t* top) {
        auto* d = dynamic_cast<input_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        prompt_shown = !d->prompt_lbl->has_style(ws_hidden);
        prompt_h = d->prompt_lbl->h;
        field_font = d->edt->font;
        dlg_w = d->w;
        // Edited before cancelling, to show that the change stays in the field and the caller's
        // text is left alone.
        d->edt->set_text(Str(u"thrown away"), true);
        end_modal(modal_cancel);
    };
    text = Str(u"kept");
    EXPECT_FALSE(z_input_box(text, box_default, prompt));
    EXPECT_EQ(text, u"kept");
    EXPECT_TRUE(prompt_shown);
    EXPECT_EQ(prompt_h, measure_markup(prompt, 0, 3, wnd_no_max, wnd_no_max).h);
    EXPECT_GT(prompt_h, 32);
    EXPECT_EQ(field_font, 9);
    EXPECT_EQ(dlg_w, 960);

    // Different on purpose: if the script did not run, the caret and length would not match.
    int32_t caret = -1, len = -2;
    script = [&](wnd_t* top) {
        auto* d = dynamic_cast<emo_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        caret = d->emo->caret;
        len = d->emo->length();
        EXPECT_EQ(ui_focus, d->emo);
        // Inserted at the caret, so the mark lands after "abc" only because the caret began at the
        // end.
        d->emo->insert_text(Str(u"!"));
        end_modal(modal_ok);
    };
    Str memo(u"abc");
    EXPECT_TRUE(z_emo_box(memo, box_default));
    EXPECT_EQ(caret, len) << "the caret starts at the end";
    EXPECT_EQ(memo, u"abc!");
}

TEST_F(BoxTest, HelpShowsItsTextBoxInTwoSizes)
{
    // One script serves both calls; the second overwrites w and h, so each size is checked right
    // after its own call.
    std::u16string title, text;
    int32_t w = 0, h = 0;
    script = [&](wnd_t* top) {
        auto* d = dynamic_cast<mmo_dlg2_t*>(top);
        ASSERT_NE(d, nullptr);
        title = d->title_text.view();
        text = d->mmo->text().view();
        w = d->w;
        h = d->h;
        EXPECT_EQ(d->mmo->font, 9);
        EXPECT_EQ(d->mmo->text_pad, (sides_t{8, 8, 8, 8}));
        end_modal(modal_cancel);
    };
    ui_show_help(Str(u"<b>Read</b> me"), true);
    EXPECT_EQ(title, u"Help!");
    EXPECT_EQ(text, u"<b>Read</b> me");
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    ui_show_help(Str(u"Big"), false);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 800);
}

// Plain string builders that need no window or Lua state, hence no fixture. The fraction starts
// with a space and prints its numbers as given, with no clamping or division, so -1 of 0 is
// accepted.
TEST(BoxSnippets, MarkUpBuilders)
{
    EXPECT_EQ(mk_ico24(Str(u"sword")), u"<ico24=ico/sword>");
    EXPECT_EQ(mk_mid(Str(u"x")), u"<m>x</m>");
    EXPECT_EQ(mk_frac(2, 5), u" (2/5)");
    EXPECT_EQ(mk_frac(-1, 0), u" (-1/0)");
}

// Only OK confirms: cancel, quit and any other end give false.
TEST_F(BoxTest, ConfirmationIsTrueOnlyForOk)
{
    const struct {
        int32_t end;
        bool want;
    } rows[] = {{modal_ok, true}, {modal_cancel, false}, {modal_quit, false}, {3, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.end);
        // The code is copied into the script, which ends the box on its first frame without
        // looking at the dialog.
        script = [end = r.end](wnd_t*) { end_modal(end); };
        EXPECT_EQ(z_cfm_box(Str(u"Go on?"), box_default, 0), r.want);
    }
}

}  // namespace
