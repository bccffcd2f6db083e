// The dialog frame: the flag table (buttons, results, places), title-row controls, sizing, Escape
// with its run flag and the closing check, clicks that end a run, nested runs, and the help that
// opens by itself once per configuration.
#include <lua.hpp>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/utf.h"
#include "gui/dlg.h"
#include "gui/wnd_seams.h"
#include "wnd_kit.h"

namespace {

// A dialog with a per-frame script and a closing check that can refuse.
class test_dlg_t : public dlg2_t {
public:
    // Each test swaps in its own script; one built to capture locals by reference may only run
    // while those locals live, which holds here because run_modal returns before the test does.
    std::function<void(test_dlg_t&)> frame;  // runs once per frame of its modal run
    int frames = 0;                          // frames run
    int32_t refuse = 0;                      // a result that can_close refuses (0: none)
    std::vector<int32_t> asked;              // results can_close was asked about
    int cfg_calls = 0;                       // on_cfg calls

    void update() override
    {
        // Counted before the script is called, so the script's first call sees frames == 1. A test
        // that runs the same dialog again sets frames back to 0 first; otherwise its step for
        // frame 1 or 2 would never fire.
        ++frames;
        if (frame)
            frame(*this);
    }
    bool can_close(int32_t r, wnd_t*) override
    {
        // Recorded before the answer is given, so a refused result shows up in the list as well.
        // Since refuse is 0 by default, any non-zero result is then let through.
        asked.push_back(r);
        return r != refuse;
    }
    void on_cfg() override { ++cfg_calls; }
};

class DlgTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        // Replaces the real help box with a recorder: kind 0 with the text "plain tip" becomes
        // "0:plain tip". The third argument is ignored.
        help_box_hook() = [this](int kind, const Str& text, bool) {
            helps.push_back(std::to_string(kind) + ":" + utf8_from_wcs(text.view()));
        };
    }
    void TearDown() override
    {
        // The recorder holds a pointer to this fixture, so it is taken out while the fixture still
        // exists; a later help call would otherwise write into a dead list.
        help_box_hook() = nullptr;
        WndRenderKit::TearDown();
    }
    // Builds a registered, laid-out but hidden dialog of 700 x 400 on the desktop window. Title
    // and flags are filled in before registration, and ownership moves into ui_create_reg, so the
    // returned pointer does not own the window.
    test_dlg_t* dlg(int32_t flags, const char16_t* title = u"Title")
    {
        auto d = std::make_unique<test_dlg_t>();
        rect_t r{100, 100, 700, 400};
        ui_setup_wnd(d.get(), ws_hidden, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->title_text = Str(title);
        d->flags = flags;
        test_dlg_t* raw = ui_create_reg(std::move(d));
        // Laid out as a shown window would be; the modal runs show it themselves.
        raw->style &= ~ws_hidden;
        // The dialog goes first and its two rows after it, so that the rows place their buttons
        // inside the rectangles the dialog has given them. Tests can then read button positions
        // without running a frame.
        raw->layout();
        for (wnd_t* row : {raw->btn_row, raw->title_row})
            row->layout();
        raw->style |= ws_hidden;
        return raw;
    }
    // Ends the run at frame n with a result (a guard against runs that would not end).
    static void end_at(test_dlg_t& d, int n, int32_t result)
    {
        // Tested with >= so that the guard still acts if a run goes beyond frame n. Most tests
        // pass a number that no button in the dialog yields, such as 5 or 11; getting it back
        // proves that nothing else ended the run.
        if (d.frames >= n)
            end_modal(result);
    }
    static void push_escape()
    {
        // Both halves of the key press are queued, not dispatched at once, so the modal run takes
        // them from the queue in its own loop. The release is the half that closes a dialog.
        push_ui_event({UI_KEY_DOWN, 27});
        push_ui_event({UI_KEY_UP, 27});
    }
    std::vector<std::string> helps;  // what reached the help boxes
};

// Builds a new dialog for each flag value and checks three things in turn: which buttons exist,
// what they carry (skin, result, keys), and where they stand in the button row.
TEST_F(DlgTest, FlagsChooseButtonsResultsAndPlaces)
{
    // Each name selects one group of position checks in the switch below. "group" is a centred
    // pair with OK first, "alone" one centred button, and the ok_c names mean OK in the centre
    // with cancel at the left or right edge.
    enum place { none, group, both_left, both_right, ok_c_cancel_l, ok_c_cancel_r, cancel_r, cancel_l, alone };
    struct row {
        int32_t flags;
        const char16_t* ok_skin;      // null: no OK button
        const char16_t* cancel_skin;  // null: no cancel button
        place where;
    };
    // Some rows show how bits combine. 0x5 is 0x4 with 0x1 added and gives the same as 0x1 alone,
    // so 0x1 wins over the pair. 0x40 puts cancel at the left by itself, but 0x2000 on top of it
    // moves both buttons to the right. 0x1000 leaves the pair where 0x4 alone puts it.
    const row rows[] = {
        {0, nullptr, nullptr, none},
        {0x1, nullptr, u"ui/btn_std", alone},
        {0x5, nullptr, u"ui/btn_std", alone},
        {0x2, u"ui/btn_std_g", nullptr, alone},
        {0x4, u"ui/btn_std_g", u"ui/btn_std_r", group},
        {0x8, u"ui/btn_std_r", nullptr, alone},
        {0x10, u"ui/btn_std_r", u"ui/btn_std_g", group},
        {0x20, u"ui/btn_std_g", u"ui/btni_48", cancel_r},
        {0x40, u"ui/btn_std_g", u"ui/btni_48", cancel_l},
        {0x4 | 0x800, u"ui/btn_std_g", u"ui/btn_std_r", both_left},
        {0x4 | 0x1000, u"ui/btn_std_g", u"ui/btn_std_r", group},
        {0x4 | 0x2000, u"ui/btn_std_g", u"ui/btn_std_r", both_right},
        {0x4 | 0x4000, u"ui/btn_std_g", u"ui/btn_std_r", ok_c_cancel_l},
        {0x4 | 0x8000, u"ui/btn_std_g", u"ui/btn_std_r", ok_c_cancel_r},
        {0x40 | 0x2000, u"ui/btn_std_g", u"ui/btni_48", both_right},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.flags);
        test_dlg_t* d = dlg(r.flags);
        EXPECT_EQ(d->btn_row->shown(), r.flags != 0);
        // Asserted, not just expected, since the blocks below read the expected skin whenever the
        // button exists, and the position checks dereference the buttons the row promises.
        ASSERT_EQ(d->ok_btn != nullptr, r.ok_skin != nullptr);
        ASSERT_EQ(d->cancel_btn != nullptr, r.cancel_skin != nullptr);
        std::vector<btn_t*> expect_std;
        if (d->cancel_btn) {
            EXPECT_EQ(d->cancel_btn->skin, get_texture(Str(r.cancel_skin)));
            EXPECT_EQ(d->cancel_btn->result, modal_cancel);
            expect_std.push_back(d->cancel_btn);
        }
        if (d->ok_btn) {
            EXPECT_EQ(d->ok_btn->skin, get_texture(Str(r.ok_skin)));
            EXPECT_EQ(d->ok_btn->result, modal_ok);
            EXPECT_EQ(d->ok_btn->keys, (std::vector<int32_t>{13, 0x40000058, 32}));
            expect_std.push_back(d->ok_btn);
        }
        EXPECT_EQ(d->std_btns, expect_std) << "cancel first";
        // Positions are measured inside a margin of 16 on both sides. A row starting at 0 and 700
        // wide gives lo 16, hi 684 and mid 350.
        const rect_t row = d->btn_row->client_rect();
        const int32_t lo = row.x + 16, hi = row.x + row.w - 16, mid = (lo + hi) / 2;
        btn_t *ok = d->ok_btn, *cancel = d->cancel_btn;
        // One past the button's last pixel, so a neighbour placed with a gap of 4 starts at
        // right(b) + 4.
        auto right = [](const btn_t* b) { return b->x + b->w; };
        switch (r.where) {
        case none:
            break;
        case alone: {
            btn_t* b = ok ? ok : cancel;
            // One pixel of slack, because halving an odd width or an odd remainder rounds down.
            EXPECT_NEAR(b->x + b->w / 2, mid, 1);
            EXPECT_EQ(b->h, 48);
            break;
        }
        case group:
            EXPECT_EQ(cancel->x, right(ok) + 4) << "OK first";
            // The block of widths is centred; the gap between them hangs to the right.
            EXPECT_NEAR(ok->x - lo, hi - right(cancel) + 4, 1);
            break;
        case both_left:
            EXPECT_EQ(ok->x, lo);
            EXPECT_EQ(cancel->x, right(ok) + 4);
            break;
        case both_right:
            // The order is mirrored here: OK takes the outer edge and cancel stands to its left,
            // while both_left has OK outermost on the other side.
            EXPECT_EQ(right(ok), hi);
            EXPECT_EQ(right(cancel) + 4, ok->x);
            break;
        case ok_c_cancel_l:
            EXPECT_NEAR(ok->x + ok->w / 2, mid, 1);
            EXPECT_EQ(cancel->x, lo);
            break;
        case ok_c_cancel_r:
            EXPECT_NEAR(ok->x + ok->w / 2, mid, 1);
            EXPECT_EQ(right(cancel), hi);
            break;
        case cancel_r:
            EXPECT_EQ(right(cancel), hi);
            EXPECT_EQ(cancel->w, 48);
            EXPECT_NEAR(ok->x + ok->w / 2, mid, 1);
            break;
        case cancel_l:
            EXPECT_EQ(cancel->x, lo);
            EXPECT_NEAR(ok->x + ok->w / 2, mid, 1);
            break;
        }
        // Each row starts without the previous row's dialog still registered.
        ui_destroy_wnd(d);
    }
}

TEST_F(DlgTest, TitleRowSizingAndRebuiltButtons)
{
    // 0x400 adds the configuration button to the title row and leaves the OK and cancel pair of
    // 0x4 as it is.
    test_dlg_t* d = dlg(0x4 | 0x400);
    EXPECT_EQ(d->close_btn->result, modal_cancel);
    ASSERT_NE(d->cfg_btn, nullptr);
    EXPECT_TRUE(d->cfg_btn->tip_text.equals(u"$s_cfg"));
    EXPECT_GT(d->close_btn->x, d->cfg_btn->x) << "close, configuration, help from the right";
    EXPECT_GT(d->cfg_btn->x, d->help_btn->x);
    EXPECT_EQ(dlg(0x4)->cfg_btn, nullptr);

    // The sum is 124. The later checks show which part belongs to what: without a title the 34
    // drops out, and without standard buttons the 80 does.
    EXPECT_EQ(d->chrome_h(), 6 + 34 + 4 + 80);
    // The window grows around the wanted client size: 300 + 32 = 332 wide and 32 + 124 + 200 = 356
    // high.
    d->fit_client(300, 200);
    EXPECT_EQ(d->w, 332);
    EXPECT_EQ(d->h, 32 + 124 + 200);
    d->set_title(Str());
    EXPECT_FALSE(d->title_row->shown());
    EXPECT_EQ(d->chrome_h(), 6 + 4 + 80);
    // Changes the height only. With the title row hidden it becomes 32 + 90 + 100 = 222, and the
    // width stays at 332 from the call before.
    d->fit_client_h(100);
    EXPECT_EQ(d->w, 332);
    EXPECT_EQ(d->h, 32 + 90 + 100);
    d->set_title(Str(u"Again"));
    EXPECT_TRUE(d->title_row->shown());

    btn_t* old_ok = d->ok_btn;
    // Counted while OK and cancel both exist. Going to 0x2 may cost exactly one window, the cancel
    // button, so a leftover old button or a lost title-row button would show in the count.
    size_t n = ui_wnd_count();
    d->set_std_btns(0x4 | 0x400);
    EXPECT_EQ(d->ok_btn, old_ok) << "same flags: nothing rebuilt";
    d->set_std_btns(0x2);
    EXPECT_EQ(d->cancel_btn, nullptr);
    ASSERT_NE(d->ok_btn, nullptr);
    EXPECT_EQ(d->std_btns, (std::vector<btn_t*>{d->ok_btn}));
    EXPECT_EQ(ui_wnd_count(), n - 1);
    d->set_std_btns(0);
    EXPECT_FALSE(d->btn_row->shown());
    EXPECT_EQ(d->chrome_h(), 6 + 34 + 4);
}

// The parts stack without gaps in a height of 600: the title row to 34, the heading to 130, the
// extra bar to 178, the body to 536 and the button row to 600. The body is the part that
// stretches, here to 358.
TEST_F(DlgTest, SceneLookHasAHeadingABodyAndAShortFoot)
{
    auto f = std::make_unique<fdlg2_t>();
    rect_t r{0, 0, 800, 600};
    ui_setup_wnd(f.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    f->flags = df_ok;
    f->fflags = 1;
    f->title_text = Str(u"Scene");
    fdlg2_t* d = ui_create_reg(std::move(f));
    d->layout();
    EXPECT_FALSE(d->top_gap->shown());
    EXPECT_FALSE(d->bottom_gap->shown());
    EXPECT_EQ(d->head->y, 34) << "under the title row";
    EXPECT_EQ(d->head->h, 96);
    ASSERT_NE(d->extra_bar, nullptr);
    EXPECT_EQ(d->extra_bar->y, 34 + 96);
    EXPECT_EQ(d->btn_row->h, 64);
    EXPECT_EQ(d->btn_row->y + 64, 600);
    EXPECT_EQ(d->body->y, 34 + 96 + 48);
    EXPECT_EQ(d->body->y + d->body->h, 600 - 64) << "the body fills what is left";
    EXPECT_EQ(d->bg_color, 0xFF000000u);
}

TEST_F(DlgTest, EscapeAtReleaseUnlessTheRunFlagOrTheClosingCheckSaysNo)
{
    test_dlg_t* d = dlg(0x4);
    // Escape is queued in the first frame, and the guard would end the run with 5 at the sixth.
    // The same script serves the next run too, where the guard is what ends it.
    d->frame = [](test_dlg_t& t) {
        if (t.frames == 1)
            push_escape();
        end_at(t, 6, 5);
    };
    EXPECT_EQ(d->run_modal(0, 0), modal_cancel);
    // Exactly one question: the key press must not ask on its own in addition to the release.
    EXPECT_EQ(d->asked, (std::vector<int32_t>{modal_cancel}));

    d->frames = 0;
    d->asked.clear();
    d->refuse = modal_cancel;
    EXPECT_EQ(d->run_modal(0, 0), 5) << "a refused Escape is swallowed";
    // The run ended with 5, yet 5 is not in the list: a result given straight to end_modal does
    // not pass through can_close. Only the refused cancel was asked about.
    EXPECT_EQ(d->asked, (std::vector<int32_t>{modal_cancel}));

    d->frames = 0;
    d->asked.clear();
    d->refuse = 0;
    bool close_hidden = false;
    d->frame = [&](test_dlg_t& t) {
        // Read inside the frame because the button's state during the run is what matters.
        close_hidden = t.close_btn->has_style(ws_hidden);
        if (t.frames == 1)
            push_escape();
        end_at(t, 6, 7);
    };
    EXPECT_EQ(d->run_modal(drf_no_escape, 0), 7);
    EXPECT_TRUE(close_hidden);
    // With the run flag set, Escape is dropped before the closing check is reached, unlike a
    // refusal, which leaves an entry.
    EXPECT_TRUE(d->asked.empty());
    d->frames = 0;
    d->frame = [](test_dlg_t& t) { end_at(t, 1, 3); };
    // The run's result does not matter here; it only has to start without the flag, after a run
    // that hid the close button.
    d->run_modal(0, 0);
    EXPECT_FALSE(d->close_btn->has_style(ws_hidden)) << "shown again for a run that allows Escape";
}

TEST_F(DlgTest, NestedDialogsEscapeClosesOnlyTheInner)
{
    test_dlg_t* outer = dlg(0x4);
    test_dlg_t* inner = dlg(0x4);
    inner->move(50, 50);
    int inner_result = 0;
    inner->frame = [](test_dlg_t& t) {
        if (t.frames == 1)
            push_escape();
        end_at(t, 6, 8);
    };
    outer->frame = [&](test_dlg_t& t) {
        // The inner run takes place entirely within the outer dialog's first frame, so
        // inner_result is set before the outer script goes on. The outer dialog then needs to
        // reach frame 4 and end with 9 by itself.
        if (t.frames == 1)
            inner_result = inner->run_modal(0, 0);
        end_at(t, 4, 9);
    };
    EXPECT_EQ(outer->run_modal(0, 0), 9);
    EXPECT_EQ(inner_result, modal_cancel);
    // An empty list shows that the release which closed the inner dialog was not passed on to the
    // outer one.
    EXPECT_TRUE(outer->asked.empty());
}

TEST_F(DlgTest, ClickedResultsEndTheRunThroughTheClosingCheck)
{
    test_dlg_t* d = dlg(0x4 | 0x400);
    // An ordinary button in the client area, outside the standard set. Giving it a non-zero result
    // is enough to make a click on it end the run.
    btn_t* custom = ui_new_btn(d->client, 0, nullptr, Str(u"x"), Str(), 0, 0, 60, 30, 0);
    custom->result = 3;
    auto click_on = [this](wnd_t* w) {
        // Clicks the middle of the window, then clears the held buttons so that the following
        // frames do not see the mouse still pressed.
        click_at(w->x + w->w / 2, w->y + w->h / 2);
        input.buttons = 0;
    };
    struct row {
        wnd_t* target;
        int32_t refuse;
        int32_t result;
    };
    // The first four rows end with the clicked button's own result. In the last one can_close
    // refuses modal_ok, so the click has no effect and the guard's 11 comes back at frame 6.
    const row rows[] = {{d->ok_btn, 0, modal_ok},
                        {d->cancel_btn, 0, modal_cancel},
                        {custom, 0, 3},
                        {d->close_btn, 0, modal_cancel},
                        {d->ok_btn, modal_ok, 11}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.result);
        d->frames = 0;
        d->asked.clear();
        d->refuse = r.refuse;
        d->frame = [&](test_dlg_t& t) {
            if (t.frames == 2)
                click_on(r.target);
            end_at(t, 6, 11);
        };
        EXPECT_EQ(d->run_modal(0, 0), r.result);
        ASSERT_FALSE(d->asked.empty());
        // Compared with the target's result, not the run's, so the check also holds for the
        // refused row: modal_ok was asked about although the run gave 11.
        EXPECT_EQ(d->asked.front(), r.target->result);
    }
    // The configuration button calls on_cfg and leaves the dialog open, so the run must last until
    // the guard's 12.
    d->frames = 0;
    d->frame = [&](test_dlg_t& t) {
        if (t.frames == 2)
            click_on(t.cfg_btn);
        end_at(t, 4, 12);
    };
    EXPECT_EQ(d->run_modal(0, 0), 12);
    EXPECT_EQ(d->cfg_calls, 1);
}

TEST_F(DlgTest, HelpOpensByItselfOncePerConfiguration)
{
    test_dlg_t* d = dlg(0x4);
    // Ends each run in its first frame, so any help recorded in the runs using this script was
    // opened by the dialog, not by a click.
    d->frame = [](test_dlg_t& t) { end_at(t, 1, modal_ok); };
    d->run_modal(0, 0);
    EXPECT_TRUE(d->help_btn->has_style(ws_hidden)) << "no key, no tooltip: no help button";
    EXPECT_TRUE(helps.empty());

    d->dlg_help_key = Str(u"dh_once");
    d->frames = 0;
    d->run_modal(0, 0);
    EXPECT_FALSE(d->help_btn->has_style(ws_hidden));
    // No Lua global exists for this key, so the box is of kind 0 and its text is the key between
    // "$" and "_td".
    EXPECT_EQ(helps, (std::vector<std::string>{"0:$dh_once_td"}));
    // The key itself is the name of the mark in the configuration, which is how the next run knows
    // that the help was already shown.
    EXPECT_EQ(get_config().get_int(u"dh_once", 0, u"Main"), 1);
    d->frames = 0;
    d->run_modal(0, 0);
    EXPECT_EQ(helps.size(), 1u) << "only the first run opens it";
    d->frames = 0;
    d->frame = [](test_dlg_t& t) {
        // Calls click directly, so no mouse position is involved. The mark in the configuration
        // stops only the automatic opening, so the list grows from 1 to 2.
        if (t.frames == 2)
            t.help_btn->click({});
        end_at(t, 3, modal_ok);
    };
    d->run_modal(0, 0);
    EXPECT_EQ(helps.size(), 2u) << "the help button still opens it";

    // Without a key the button's tooltip text serves as the help, again as kind 0.
    d->dlg_help_key = Str();
    d->help_btn->set_tip_text(Str(u"plain tip"));
    d->show_help();
    EXPECT_EQ(helps.back(), "0:plain tip");
}

TEST_F(DlgTest, HelpTextFromTheLuaGlobalAndABadGlobal)
{
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    // Three cases for a key K: dh_lua has both the global K and K_h, dh_raw only K_h, and dh_bad a
    // K_h that is a number. The first must show both texts, the second just its own.
    ASSERT_EQ(luaL_dostring(sc.L, "dh_lua = 'Lua help'\ndh_lua_h = 'Read this'\ndh_raw_h = 'Bare body'\n"
                                  "dh_bad_h = 5\n"),
              0);
    std::vector<std::u16string> dev;
    // Collects the debug messages in a local list, so the previous sink has to be put back before
    // that list goes out of scope.
    debug_sink_t old = debug_sink_set([&](std::u16string_view t) { dev.emplace_back(t); });
    test_dlg_t* d = dlg(0x4);
    d->dlg_help_key = Str(u"dh_lua");
    d->show_help();
    ASSERT_EQ(helps.size(), 1u);
    // rfind from position 0 tests for a prefix: the text must begin with kind 1, the kind used for
    // help from Lua.
    EXPECT_EQ(helps[0].rfind("1:", 0), 0u);
    EXPECT_NE(helps[0].find("Read this"), std::string::npos);
    EXPECT_NE(helps[0].find("Lua help"), std::string::npos);
    d->dlg_help_key = Str(u"dh_raw");
    d->show_help();
    EXPECT_EQ(helps.back(), "1:Bare body");
    d->dlg_help_key = Str(u"dh_bad");
    d->show_help();
    EXPECT_EQ(helps.size(), 2u) << "a help global that is no string shows nothing";
    // One message in total, so the two good keys logged nothing and the bad one named its global.
    ASSERT_EQ(dev.size(), 1u);
    EXPECT_NE(dev[0].find(u"dh_bad_h"), std::u16string::npos);
    debug_sink_set(std::move(old));
    sc.close();
}

// Released keys that end a dialog: Escape and the code 0, both asking can_close with -2; any other
// key leaves the run to its own end.
TEST_F(DlgTest, KeyReleaseOfEscapeOrCodeZeroCancels)
{
    // Key 1 sits next to 0 in the table to show that 0 is a special case and not part of a range
    // of low codes. For 'a' and 1 the guard ends the run with 5 and can_close is never asked.
    const struct {
        int32_t key;
        int32_t result;
        std::vector<int32_t> asked;
    } rows[] = {{27, modal_cancel, {modal_cancel}}, {0, modal_cancel, {modal_cancel}}, {'a', 5, {}}, {1, 5, {}}};
    test_dlg_t* d = dlg(0x4);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        d->frames = 0;
        d->asked.clear();
        // The key is copied into the script, so the script does not depend on the table row.
        d->frame = [key = r.key](test_dlg_t& t) {
            if (t.frames == 1) {
                push_ui_event({UI_KEY_DOWN, key});
                push_ui_event({UI_KEY_UP, key});
            }
            end_at(t, 6, 5);
        };
        EXPECT_EQ(d->run_modal(0, 0), r.result);
        EXPECT_EQ(d->asked, r.asked);
    }
}

}  // namespace
