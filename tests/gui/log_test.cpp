// Message log: writer scripts against the stored text, re-entrant flushing from the frame the
// stepping append runs, binding push and pop, the view's size modes and the row background.
#include <cctype>
#include <climits>
#include <functional>
#include <string>

#include "app/ani.h"
#include "app/game_mode.h"
#include "gui/gui_opts.h"
#include "app/platform_sdl.h"
#include "base/snippet.h"
#include "gui/log.h"
#include "gui/lv.h"
#include "gui/title_wnd.h"
#include "wnd_kit.h"

namespace {

// Narrow copy of a store with line breaks shown as '|'.
std::string log_shown(const Str& s)
{
    // Each UTF-16 unit is cut to a char, so the copy is exact for ASCII text only, and a '|'
    // already in the text would read as a line break.
    std::string o;
    for (char16_t c : s.view())
        o += c == u'\n' ? '|' : char(c);
    return o;
}

// One writer script: the calls in order -> the adventure store and what is left pending.
struct log_script_t {
    // Also becomes the test's name once the name generator has cleaned it, so it must stay unique
    // after that.
    const char* name;
    // A plain function pointer: the script captures nothing and works only on the log's global
    // state.
    void (*run)();
    // Compared in the form log_shown gives, so "a|b" stands for "a", a line break, "b".
    const char* store;
    // What log_pending still holds after the script, in the same form; empty when the script ends
    // with a flush or wrote nothing.
    const char* pending;
};

// The test body also expects log_discard to be empty and log_level to be 0 after every script. A
// new row therefore has to pair each log_indent with a log_outdent, and it must leave nothing
// behind from a spell with logging off.
const log_script_t log_scripts[] = {
    {"empty add stores and flushes nothing",
     [] { log_add(Str()); log_add(static_cast<const char16_t*>(nullptr)); log_add(u""); }, "", ""},
    {"first flush has no leading break, later ones one",
     [] { log_add(u"a"); log_add(u"b"); log_add(u"c"); }, "a|b|c", ""},
    {"logging off drops the text at the next flush",
     [] { log_add(u"a"); log_enable(false); log_add(u"lost"); log_buf() += u"x"; log_flush();
          // The flush ran while logging was off, so "lost" and "x" leave nothing behind, not even
          // a break: "b" follows "a" after a single one.
          log_enable(true); log_add(u"b"); }, "a|b", ""},
    {"text written while off never reaches the pending buffer",
     [] { log_enable(false); log_buf() += u"x"; log_enable(true); log_buf() += u"y"; log_flush();
          // Flushing with logging on stores "y" but leaves "x" in log_discard. The round of off,
          // flush and on empties it, as the test body requires.
          EXPECT_EQ(log_discard.view(), u"x"); log_enable(false); log_flush(); log_enable(true); }, "y", ""},
    {"end line on an empty buffer writes nothing",
     [] { log_end_line(); }, "", ""},
    {"end line after text writes a break",
     [] { log_buf() += u"a"; log_end_line(); }, "", "a|"},
    {"end line after a break writes nothing",
     [] { log_buf() += u"a\n"; log_end_line(); }, "", "a|"},
    {"end line at level 1 indents",
     [] { log_indent(); log_buf() += u"a"; log_end_line(); log_outdent(); }, "", "a|    "},
    {"level 2 new line is a break and eight spaces",
     [] { log_indent(); log_indent(); log_buf() += u"h"; log_nl(); log_buf() += u"x"; log_flush();
          // Each level gives four spaces, so level 2 gives eight after the break. The two outdents
          // bring the level back to 0 for the check that follows.
          log_outdent(); log_outdent(); }, "h|        x", ""},
    {"negative level writes no spaces",
     [] { log_outdent(); log_buf() += u"a"; log_nl(); log_flush(); log_indent(); }, "a|", ""},
    {"broken mark-up is stored as it is",
     [] { log_add(u"<c=#zz>a < b</"); }, "<c=#zz>a < b</", ""},
};

// Runs one row of the table per test. The stores, the buffers and the indent level are globals, so
// they are reset on both sides of each script and no row sees what another one wrote.
class LogScript : public ::testing::TestWithParam<log_script_t> {
protected:
    void SetUp() override { log_reset(); }
    void TearDown() override { log_reset(); }
};

TEST_P(LogScript, StoresTheExpectedText)
{
    const log_script_t& c = GetParam();
    c.run();
    EXPECT_EQ(log_shown(adv_log), c.store);
    EXPECT_EQ(log_shown(log_pending), c.pending);
    EXPECT_TRUE(log_discard.empty());
    EXPECT_EQ(log_level, 0);
}

INSTANTIATE_TEST_SUITE_P(Writers, LogScript, ::testing::ValuesIn(log_scripts),
                         [](const auto& i) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must differ. "end line after a break writes nothing"
                             // becomes "end_line_after_a_break_writes_nothing"; two rows whose
                             // names differ only in punctuation would collide.
                             std::string n;
                             for (const char* p = i.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// Frames run by the stepping append, and what a frame logs while it runs.
int log_test_frames = 0;
// Used as the step hook. Its first call logs a text of its own, which flushes while the outer
// flush is still under way; that is the re-entrant case the binding tests look at.
bool log_test_frame_logs()
{
    // Counted before the check: the log_add below flushes and so calls this function again, and
    // that inner call has to see 2. Otherwise it would log once more and the calls would nest
    // without end.
    ++log_test_frames;
    if (log_test_frames == 1)
        log_add(u"from the frame");
    return true;
}

// Tests bindings by their stores alone: view and panel are null throughout, so no window is
// needed. The step hook is global and is put back afterwards, or later tests would go on running
// the counting frame.
class LogBindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log_reset();
        keep_step_ = log_step_hook();
        log_test_frames = 0;
    }
    void TearDown() override
    {
        log_step_hook() = keep_step_;
        log_reset();
    }
    log_step_fn keep_step_ = nullptr;
};

TEST_F(LogBindTest, SteppingAppendRunsOneFramePerFlushAndARelogIsStoredOnce)
{
    log_step_hook() = &log_test_frame_logs;
    // The battle binding is the one that runs the step hook on a flush; the hook set above has no
    // effect on a pushed binding.
    log_bind_btl(nullptr, nullptr, &btl_log);
    log_add(u"hit");
    // The frame logged while "hit" was being shown: each text is stored once.
    EXPECT_EQ(log_shown(btl_log), "hit|from the frame");
    // The flush of "hit" runs frame 1, which logs; the flush of that text runs frame 2, which logs
    // nothing.
    EXPECT_EQ(log_test_frames, 2);
    log_buf() += u"a";
    log_nl();
    log_buf() += u"b";
    log_flush();
    // Frames go by flushes, not by lines: "a", the break and "b" went out in one flush and add one
    // frame to the two before.
    EXPECT_EQ(log_test_frames, 3);
    EXPECT_EQ(log_shown(btl_log), "hit|from the frame|a|b");
    EXPECT_TRUE(adv_log.empty());
    log_flush();
    EXPECT_EQ(log_test_frames, 3) << "an empty flush runs no frame";
}

TEST_F(LogBindTest, PushKeepsOneLevelAndPopFallsBackToTheAdventureStore)
{
    // Bound by address, so it has to live as long as any binding that points to it.
    Str mine;
    log_step_hook() = &log_test_frame_logs;
    log_bind_btl(nullptr, nullptr, &btl_log);
    log_push(nullptr, nullptr, &mine);
    log_add(u"craft");
    EXPECT_EQ(log_test_frames, 0) << "a pushed binding appends plainly";
    log_pop();
    log_add(u"back");
    EXPECT_EQ(log_shown(mine), "craft");
    EXPECT_EQ(log_shown(btl_log), "back");
    EXPECT_EQ(log_test_frames, 0) << "pop restores the plain append";

    // A second push overwrites the saved binding.
    log_push(nullptr, nullptr, &mine);
    // This push saves the binding in force, the one to "mine", and the pop brings that back. "x"
    // therefore joins "craft" and does not go to the battle store.
    log_push(nullptr, nullptr, nullptr);
    log_pop();
    log_add(u"x");
    EXPECT_EQ(log_shown(mine), "craft|x");

    // Pop without a push binds the adventure store.
    log_reset();
    log_bind_btl(nullptr, nullptr, &btl_log);
    // After the reset there is no saved binding, so the pop replaces the battle binding just made.
    // The battle store held "back" earlier, so finding it empty below also shows that log_reset
    // clears it.
    log_pop();
    log_add(u"y");
    EXPECT_EQ(log_shown(adv_log), "y");
    EXPECT_TRUE(btl_log.empty());
}

TEST(LogRowBg, PercentToBlackRowBackground)
{
    // The percentage becomes the alpha byte over black as pct * 255 / 100, cut to a whole number:
    // 1 gives 2 (0x02), 25 gives 63 (0x3F), 100 gives 255 (0xFF). Anything outside 1 to 100 gives
    // no background at all; 101 is not brought down to 100. The two extreme values would overflow
    // if they were multiplied before the range check.
    struct {
        int32_t pct;
        uint32_t want;
    } cases[] = {{0, 0}, {-5, 0}, {1, 0x02000000}, {25, 0x3F000000}, {100, 0xFF000000}, {101, 0},
                 {INT32_MIN, 0}, {INT32_MAX, 0}};
    for (auto c : cases)
        EXPECT_EQ(log_row_bg(c.pct), c.want) << c.pct;
}

}  // namespace

namespace {

// Gives each test a black 1000 by 700 panel to put a log view in, with the log reset. The notice
// hook is global and log_install replaces it, so the earlier one is kept and put back.
class LogViewTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        log_reset();
        keep_hook_ = msg_log_hook();
        host_ = ui_new_panel(&ui_desktop_wnd(), 0, 0, 0xFF000000);
        host_->set_rect({0, 0, 1000, 700});
    }
    void TearDown() override
    {
        msg_log_hook() = keep_hook_;
        log_reset();
        WndRenderKit::TearDown();
    }
    std::function<void(const Str&)> keep_hook_;
    wnd_t* host_ = nullptr;
};

// Mode 1 is ten lines high, mode 2 five, and mode 3 fills the host. The heights are read straight
// after each change, with no layout call between, so set_size_mode has to resize the view itself.
TEST_F(LogViewTest, SizeModesAndToggleFull)
{
    _log_mmo_t* v = log_view_new(host_);
    EXPECT_EQ(v->size_mode(), 1);
    EXPECT_EQ(v->prev_mode, 1);
    EXPECT_EQ(v->style, 0x420040u);
    EXPECT_EQ(v->client_rect().h, 10 * font_height(0));
    EXPECT_EQ(v->bg_color, 0xFF111111u);
    EXPECT_TRUE(v->has_ex_style(wsx_no_bars));

    v->set_size_mode(2, true);
    EXPECT_EQ(v->style, 0x420000u);
    EXPECT_EQ(v->client_rect().h, 5 * font_height(0));
    EXPECT_EQ(v->prev_mode, 2);

    v->set_size_mode(3, true);
    EXPECT_EQ(v->style, 0xC00000u);
    EXPECT_EQ(v->prev_mode, 2) << "mode 3 never becomes the previous mode";
    EXPECT_EQ(v->client_rect().h, host_->client_rect().h);

    // Moves prev_mode from 2 back to 1. The first toggle then goes to mode 3 and the second
    // returns to prev_mode, so the pair ends in mode 1 again.
    v->set_size_mode(1, true);
    v->toggle_full();
    EXPECT_EQ(v->size_mode(), 3);
    v->toggle_full();
    EXPECT_EQ(v->size_mode(), 1);
    EXPECT_EQ(v->style, 0x420040u);
    EXPECT_EQ(v->client_rect().h, 10 * font_height(0));
}

// The view shows no bars: a line wider than the view wraps instead of running out of sight.
TEST_F(LogViewTest, LongLinesWrapToTheViewsWidth)
{
    _log_mmo_t* v = log_view_new(host_);
    // The view needs its width before the flush below lays the text out, since the wrapping
    // depends on it.
    host_->layout();
    log_bind_adv(v, nullptr, nullptr);
    for (int i = 0; i < 200; ++i)
        log_buf() += u"word ";
    log_flush();
    // 1000 characters without a break cannot fit one row of a view inside a 1000 pixel host. The
    // width check comes first because the bounds mean nothing for a view that was never laid out.
    ASSERT_GT(v->w, 0);
    EXPECT_LE(v->mtext.bounds().w, v->w);
    EXPECT_GT(v->mtext.bounds().h, 2 * font_height(0)) << "the line goes on below";
}

TEST_F(LogViewTest, BoundViewFollowsTheStoreAndNoticesLogThroughTheHook)
{
    _log_mmo_t* v = log_view_new(host_);
    host_->layout();
    log_bind_adv(v, nullptr, nullptr);
    // Lets ui_notify reach the log further down; TearDown undoes it by putting the kept hook back.
    log_install();
    for (int i = 0; i < 30; ++i) {
        log_buf() += u"line";
        log_indent();
        log_nl();
        log_buf() += u"detail";
        log_outdent();
        log_flush();
    }
    EXPECT_EQ(v->mtext.text().view(), adv_log.view());
    // The last old line is read again along with the new text: 10 units for "    detail", a break,
    // 4 for "line", a break and 10 more make 26. The whole text has 30 * 15 + 29 = 479 units, so
    // scan_from has to be 453.
    const std::u16string_view last_read(u"    detail\nline\n    detail");
    EXPECT_EQ(size_t(v->mtext.text().len()) - v->mtext.layout.scan_from, last_read.size())
        << "a flush lays out the last line and the new text only";
    // Copied, because lay_out_text below builds the layout anew in the same place. The text laid
    // out piece by piece must give the same runs and bounds as one full pass.
    const std::vector<mtxt_run_t> appended = v->mtext.layout.runs;
    const rect_t appended_bounds = v->mtext.bounds();
    v->lay_out_text();
    // Stops the test on a different count, since the loop indexes both lists by the same number.
    ASSERT_EQ(v->mtext.layout.runs.size(), appended.size());
    for (size_t i = 0; i < appended.size(); ++i)
        ASSERT_TRUE(appended[i].x == v->mtext.layout.runs[i].x && appended[i].y == v->mtext.layout.runs[i].y &&
                    appended[i].code == v->mtext.layout.runs[i].code)
            << "run " << i << " differs from a full layout";
    EXPECT_EQ(v->mtext.bounds(), appended_bounds);
    ASSERT_TRUE(v->need_v);
    EXPECT_EQ(v->scroll_y(), v->content.h - v->view.h) << "new lines show at the end";
    log_view_top();
    EXPECT_EQ(v->scroll_y(), 0);
    log_scroll_end(v);
    EXPECT_EQ(v->scroll_y(), v->content.h - v->view.h);

    // The notice is stored as a new line in colour mark-up, with the argument 0xFFFFFF00 written
    // as #ffffff00.
    ui_notify(Str(u"found"), 0xFFFFFF00, 0, 2);
    EXPECT_TRUE(adv_log.view().ends_with(u"\n<c=#ffffff00>found</c>"));

    // View and store are separate copies of the text: this empties only the view, log_view_refresh
    // fills it from the store again, and log_store_clear empties both.
    log_view_clear();
    EXPECT_TRUE(v->mtext.text().empty());
    EXPECT_FALSE(adv_log.empty()) << "clearing the view keeps the store";
    log_view_refresh();
    EXPECT_EQ(v->mtext.text().view(), adv_log.view());
    log_store_clear();
    EXPECT_TRUE(adv_log.empty());
    EXPECT_TRUE(v->mtext.text().empty());

    int32_t keep = log_ln_bg_a;
    log_ln_bg_a = 100;
    log_panel_alpha(v);
    EXPECT_EQ(v->mtext.row_bg, 0xFF000000u);
    log_ln_bg_a = keep;
}

}  // namespace

namespace {

// Adds a view and its tool bar to the host and binds both to the adventure store. Tests send
// messages straight to log_panel_on_cmd, with the bar as the sender where one is needed.
class LogPanelTest : public LogViewTest {
protected:
    void SetUp() override
    {
        LogViewTest::SetUp();
        view_ = log_view_new(host_);
        bar_ = log_panel_new(host_);
        host_->layout();
        log_bind_adv(view_, bar_, nullptr);
    }
    // "0" for a disabled item, "1" for an enabled one, items 0 to 3.
    std::string enabled()
    {
        // The disabled flags are brought up to date by this message, not by scrolling, so reading
        // them without it would give the state before the last move. The digits stand for top,
        // end, page up and page down, in that order.
        log_panel_on_cmd({UI_UPDATE}, nullptr);
        std::string s;
        for (int i = 0; i < 4; ++i)
            s += bar_->item_at(i)->disabled() ? '0' : '1';
        return s;
    }
    _log_mmo_t* view_ = nullptr;
    lv_t* bar_ = nullptr;
};

TEST_F(LogPanelTest, ItemsInOrderAndScrollItemsFollowThePosition)
{
    ASSERT_EQ(bar_->count(), 7);
    // The separator parts the four scroll items, 0 to 3, from the two that follow it.
    EXPECT_TRUE(bar_->item_at(4)->flags & lif_sep);
    EXPECT_TRUE(bar_->item_at(0)->tip.view().ends_with(u" (Home)"));
    EXPECT_TRUE(bar_->item_at(3)->tip.view().ends_with(u" (Page Down)"));
    EXPECT_TRUE(bar_->item_at(5)->tip.view().ends_with(u" (Z)"));
    EXPECT_EQ(enabled(), "0000") << "nothing to scroll";

    for (int i = 0; i < 60; ++i)
        log_add(u"line");
    ASSERT_TRUE(view_->need_v);
    EXPECT_EQ(enabled(), "1010") << "at the end: top and page up only";

    log_panel_on_cmd({UI_KEY_DOWN, 0x4000004A}, bar_);  // Home
    EXPECT_EQ(view_->scroll_y(), 0);
    EXPECT_EQ(enabled(), "0101") << "at the top: end and page down only";

    log_panel_on_cmd({UI_KEY_DOWN, 0x4000004E}, bar_);  // Page Down
    EXPECT_EQ(view_->scroll_y(), view_->view.h);
    EXPECT_EQ(enabled(), "1111") << "in the middle";

    // The same key message with the view as its sender must leave the position where it was.
    log_panel_on_cmd({UI_KEY_DOWN, 0x4000004B}, view_);  // not from the panel: ignored
    EXPECT_EQ(view_->scroll_y(), view_->view.h);
    // Choosing an item acts as its key does; the last value is the item's index. From the end at
    // content.h - view.h, one page up then takes off another view.h.
    log_panel_on_cmd({UI_SEL_CHG, -1, log_pi_end}, bar_);
    EXPECT_EQ(view_->scroll_y(), view_->content.h - view_->view.h);
    log_panel_on_cmd({UI_SEL_CHG, -1, log_pi_pg_up}, bar_);
    EXPECT_EQ(view_->scroll_y(), view_->content.h - 2 * view_->view.h);
}

TEST_F(LogPanelTest, CopyShowAndClear)
{
    log_add(u"<c=#ffff0000>red</c> & <b");
    log_add(u"next");
    log_panel_cmd(log_pm_copy, view_);
    Str want = mk_to_plain(view_->mtext.text().c_str(), 1);
    EXPECT_EQ(clipboard_get_text().view(), want.view());
    // Both sides of the check above go through mk_to_plain, so it would hold even if tags were
    // kept. This one shows that the colour tag is really gone.
    EXPECT_EQ(clipboard_get_text().view().substr(0, 3), u"red");

    int32_t keep = show_log;
    log_panel_cmd(log_pm_show, view_);
    // The command writes 0 or 1. The check after the second call therefore holds only if the
    // setting started as one of these.
    EXPECT_EQ(show_log, keep ? 0 : 1);
    EXPECT_EQ(view_->shown(), show_log != 0);
    log_panel_cmd(log_pm_show, view_);
    EXPECT_EQ(show_log, keep);
    // A setting out of step with the view: the checked item (the view is shown) hides it.
    view_->show(true);
    show_log = 0;
    // What counts is whether the view is shown, not the setting. Flipping the setting from 0 to 1
    // would have left the shown view as it was.
    log_panel_cmd(log_pm_show, view_);
    EXPECT_FALSE(view_->shown()) << "one click on a checked item hides the log";
    EXPECT_EQ(show_log, 0);
    log_panel_cmd(log_pm_show, view_);
    EXPECT_TRUE(view_->shown());
    EXPECT_EQ(show_log, 1);
    show_log = keep;

    log_panel_cmd(log_pm_clear, view_);
    EXPECT_TRUE(view_->mtext.text().empty());
    EXPECT_EQ(log_shown(adv_log), "<c=#ffff0000>red</c> & <b|next") << "clear empties the view only";
}

TEST_F(LogPanelTest, CopiesAStoreOfAMegabyte)
{
    Str big;
    // Room for 70 units a line; a line has 66, so the text comes to 990000 units.
    big.reserve(15000 * 70);
    for (int i = 0; i < 15000; ++i)
        big += u"a line of the log with <c=#ff00ff00>colour</c> and a stray < here\n";
    // Set on the view directly and not logged, which is enough because copying takes the view's
    // text, not the store's.
    view_->set_text(big, true);
    log_panel_cmd(log_pm_copy, view_);
    // A loose lower bound, about 17 units a line: it shows that a text this long is not cut short,
    // not what each line becomes.
    EXPECT_GT(clipboard_get_text().len(), 250000);
}

}  // namespace

namespace {

uint32_t log_test_cfm_flags = 0;
bool log_test_answer = false;
// Takes the place of the question asked before clearing: it notes the flags it was called with and
// returns the answer the test has set, so no dialog waits for a user.
bool log_test_confirm(uint32_t flags)
{
    log_test_cfm_flags = flags;
    return log_test_answer;
}

// The game mode and the confirm function are globals that these tests change, so both are kept and
// put back before the base class takes its windows down.
class LogDlgTest : public LogViewTest {
protected:
    void SetUp() override
    {
        LogViewTest::SetUp();
        keep_mode_ = game_mode;
        keep_cfm_ = log_confirm_clear();
    }
    void TearDown() override
    {
        game_mode = keep_mode_;
        log_confirm_clear() = keep_cfm_;
        LogViewTest::TearDown();
    }
    static void set_mode(int mode) { game_mode = game_mode_t(mode); }
    game_mode_t keep_mode_ = gm_main_menu;
    log_confirm_fn keep_cfm_ = nullptr;
};

TEST_F(LogDlgTest, SwitchesStoresMarksTheShownOneAndClearsOnlyWhenConfirmed)
{
    // In mode 2 the dialog offers both stores, and a null argument opens it on the adventure
    // store. In mode 1, at the end of the test, the two store buttons and their separator are
    // hidden.
    set_mode(2);
    adv_log = Str(u"went north\nfound a key");
    btl_log = Str(u"hit for 3");
    log_dlg_t* d = log_dlg_prepare(nullptr);
    EXPECT_EQ(d, log_dlg_prepare(nullptr)) << "one dialog, reused";
    EXPECT_EQ(d->w, 1280);
    EXPECT_EQ(d->h, 800);
    EXPECT_EQ(d->shown, &adv_log);
    EXPECT_EQ(d->mmo->mtext.text().view(), adv_log.view());
    EXPECT_TRUE(d->btl_btn->shown() && d->adv_btn->shown() && d->sep->shown());
    // Marks and disabled states are set in update(), so it has to run after each change before the
    // button styles are read.
    d->update();
    EXPECT_TRUE(d->adv_btn->has_style(ws_marked));
    EXPECT_FALSE(d->btl_btn->has_style(ws_marked));
    EXPECT_FALSE(d->copy_btn->has_style(ws_disabled));

    // The button passed as the sender stands for a click on it, so no mouse position or painting
    // is involved.
    d->on_msg({UI_COMMAND}, d->btl_btn);
    d->update();
    EXPECT_EQ(d->shown, &btl_log);
    EXPECT_EQ(d->mmo->mtext.text().view(), u"hit for 3");
    EXPECT_TRUE(d->btl_btn->has_style(ws_marked));
    EXPECT_FALSE(d->adv_btn->has_style(ws_marked));

    log_confirm_clear() = &log_test_confirm;
    log_test_answer = false;
    d->on_msg({UI_COMMAND}, d->clear_btn);
    // The flags start at 0, so this also shows that the question was asked before the refusal
    // below.
    EXPECT_EQ(log_test_cfm_flags, 0x10020000u);
    EXPECT_EQ(btl_log.view(), u"hit for 3") << "declined: nothing cleared";
    log_test_answer = true;
    d->on_msg({UI_COMMAND}, d->clear_btn);
    EXPECT_TRUE(btl_log.empty());
    EXPECT_TRUE(d->mmo->mtext.text().empty());
    EXPECT_FALSE(adv_log.empty()) << "only the shown store";
    d->update();
    EXPECT_TRUE(d->copy_btn->has_style(ws_disabled));
    EXPECT_TRUE(d->clear_btn->has_style(ws_disabled));

    d->on_msg({UI_COMMAND}, d->copy_btn);  // from the dialog's own view
    // Copying takes the store now shown. Its text has no mark-up, so the clipboard must match it
    // exactly.
    d->on_msg({UI_COMMAND}, d->adv_btn);
    d->on_msg({UI_COMMAND}, d->copy_btn);
    EXPECT_EQ(clipboard_get_text().view(), u"went north\nfound a key");

    set_mode(1);
    d = log_dlg_prepare(&btl_log);
    EXPECT_FALSE(d->btl_btn->shown() || d->adv_btn->shown() || d->sep->shown());
    EXPECT_EQ(d->shown, &btl_log);
}

TEST_F(LogDlgTest, OpensOnALargeStore)
{
    set_mode(2);
    for (int i = 0; i < 10000; ++i)
        log_add(u"a line of the adventure with <c=#ff00ff00>colour</c> and a stray <");
    // No view is bound in this test, so the 10000 lines have only been stored so far; the dialog
    // has to take in the whole text at once, with an unfinished tag at the end of each line.
    log_dlg_t* d = log_dlg_prepare(&adv_log);
    EXPECT_EQ(d->mmo->mtext.text().view(), adv_log.view());
    ASSERT_TRUE(d->mmo->need_v);
    EXPECT_EQ(d->mmo->scroll_y(), d->mmo->content.h - d->mmo->view.h) << "opens at the end";
}

}  // namespace

namespace {

TEST_F(LogPanelTest, TenLineModeIsTransparentButForItsTextAndRows)
{
    // Blue occurs neither in the view nor in the row background, so a blue pixel means that the
    // parent shows through.
    host_->bg_color = 0xFF0000FF;
    int32_t keep = log_ln_bg_a;
    log_ln_bg_a = 100;
    log_panel_alpha(view_);
    // Can go back at once: log_panel_alpha has already turned the percentage into the view's own
    // row_bg.
    log_ln_bg_a = keep;
    for (int i = 0; i < 20; ++i) {
        log_buf() += u"Round";
        log_indent();
        log_nl();
        log_buf() += u"an indented line";
        log_outdent();
        log_flush();
    }
    host_->layout();
    log_scroll_end(view_);
    log_panel_on_cmd({UI_UPDATE}, nullptr);
    paint();
    rect_t c = view_->client_rect();
    // A height inside the last row, which sits at the bottom only because the view was scrolled to
    // its end. With a 16 pixel font it is 12 pixels above the lower edge.
    int32_t row_y = c.y + c.h - font_height(0) / 2 - 4;
    // The lines are short and the row background goes only as far as the text, so 30 pixels from
    // the right edge there is nothing but the parent.
    EXPECT_EQ(pixel(c.x + c.w - 30, row_y), 0xFF0000FFu) << "beside the text the parent shows through";
    EXPECT_NE(pixel(c.x + 6, row_y), 0xFF0000FFu) << "the last row is drawn with its background";
    save_frame("log_view_mode1.png");

    view_->set_size_mode(2, true);
    log_scroll_end(view_);
    paint();
    // Read again, because the view has shrunk from ten lines to five and the old rectangle no
    // longer fits.
    c = view_->client_rect();
    EXPECT_EQ(pixel(c.x + c.w - 30, c.y + c.h - font_height(0) / 2 - 4), 0xFF111111u) << "five-line mode is opaque";
}

}  // namespace

namespace {

// The panel's keys from the top, the middle and the end of a long log: Home and End jump, the page
// keys move one view height and stop at either end.
TEST_F(LogPanelTest, PanelKeysScrollTheViewByTable)
{
    constexpr int32_t home = 0x4000004A, end = 0x4000004D, pg_up = 0x4000004B, pg_dn = 0x4000004E;
    enum at_t { top, middle, bottom };                 // where the view starts; middle is one page down
    // Used as an index into the array of positions below, so the two must keep the same order.
    enum pos_t { zero, one_page, two_pages, last, last_but_page };  // where it must end
    const struct {
        at_t from;
        int32_t key;
        pos_t want;
    } rows[] = {
        {top, end, last},          {top, home, zero},         {top, pg_dn, one_page},  {top, pg_up, zero},
        {middle, pg_up, zero},     {middle, pg_dn, two_pages}, {middle, home, zero},   {middle, end, last},
        {bottom, pg_dn, last},     {bottom, pg_up, last_but_page}, {bottom, home, zero}, {bottom, end, last},
    };
    for (int i = 0; i < 300; ++i)
        log_add(u"line");
    ASSERT_TRUE(view_->need_v);
    const int32_t page = view_->view.h, end_y = view_->content.h - view_->view.h;
    // Keeps the expected positions apart. With 10 rows a page and 300 rows, the end is at row 290,
    // two pages at 20 and one page before the end at 280; in a short log some of these would fall
    // together and a wrong move could pass.
    ASSERT_GT(end_y, 3 * page) << "the log is long enough for two pages from the middle";
    const int32_t at[] = {0, page, 2 * page, end_y, end_y - page};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "from " << r.from << " key " << std::hex << r.key);
        // Each row sets its own starting point, since the view still stands where the row before
        // left it. The middle is reached by Home and then Page Down, so those rows also rely on
        // these two keys working from the top.
        if (r.from == bottom) {
            log_scroll_end(view_);
        } else {
            log_panel_on_cmd({UI_KEY_DOWN, home}, bar_);
            if (r.from == middle)
                log_panel_on_cmd({UI_KEY_DOWN, pg_dn}, bar_);
        }
        log_panel_on_cmd({UI_KEY_DOWN, r.key}, bar_);
        // For example, Page Down from the middle gives 2 * page, and Page Up from the bottom gives
        // end_y - page.
        const int32_t want = at[r.want];
        EXPECT_EQ(view_->scroll_y(), want);
    }
}

}  // namespace
