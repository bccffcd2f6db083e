// Memo and editable memo: added lines, the caret keys shared with the edit field plus Enter,
// selection rectangles of a wrapped selection, the caret box of an empty text, the length cut,
// pasting large or broken text, and the view following the caret.
#include "app/platform_sdl.h"
#include "base/snippet.h"
#include "gui/edt.h"
#include "gui/mmo.h"
#include "wnd_kit.h"

namespace {

// Shared by the memo tests: it builds editable memos on the desktop window and turns their text
// into something that reads well in a failure message.
class MmoTest : public WndRenderKit {
protected:
    // The window is set up through the plain pointer first, then ownership moves into
    // ui_create_reg, and the tests work with the pointer that comes back. They must not delete it.
    emo_t* make_emo(int32_t w = 300, int32_t h = 200)
    {
        auto e = std::make_unique<emo_t>();
        rect_t r{100, 100, w, h};
        ui_setup_wnd(e.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        return ui_create_reg(std::move(e));
    }
    // Turns each line feed into '|' and casts every other unit to char, so u"a\nb" reads "a|b".
    // The cast drops the high byte, which limits it to texts of plain ASCII.
    static std::string narrow(const Str& s)
    {
        std::string o;
        for (char16_t c : s.view())
            o += c == u'\n' ? '|' : char(c);
        return o;
    }
};

TEST_F(MmoTest, AddLineBreaksOnlyBetweenLinesAndScrollsToTheBottom)
{
    mmo_t* m = ui_new_mmo_in(nullptr);
    m->set_rect({50, 50, 300, 120});
    m->layout();
    m->add_line(Str(u"a"));
    EXPECT_EQ(narrow(m->mtext.text()), "a");
    m->add_line(Str(u"b"));
    EXPECT_EQ(narrow(m->mtext.text()), "a|b");
    // The text already ends with a line feed, so add_line must not put in a second one: "c\n" plus
    // "d" gives "c|d", not "c||d".
    m->set_text(Str(u"c\n"), true);
    m->add_line(Str(u"d"));
    EXPECT_EQ(narrow(m->mtext.text()), "c|d");
    // Thirty more lines overflow the 120-pixel box. Without a vertical bar the offset checks below
    // would say nothing, hence the assertion on need_v.
    for (int i = 0; i < 30; ++i)
        m->add_line(Str(u"line"));
    ASSERT_TRUE(m->need_v);
    EXPECT_GT(m->scroll_y(), 0);
    // The largest offset is the content height less the view height; there the last line touches
    // the bottom of the view.
    EXPECT_EQ(m->scroll_y(), m->content.h - m->view.h) << "at the bottom";
    m->reset_text(Str(u"x"));
    EXPECT_EQ(m->scroll_y(), 0);
    EXPECT_EQ(narrow(m->mtext.text()), "x");
}

// One row of the key table: text, caret, selection, key, Shift -> text, caret, selection.
struct key_case_t {
    const char* name;
    const char16_t* text;
    // The selection a..b counts both ends: in "abcd" 1..2 is "bc", and Backspace leaves "ad". A
    // pair of -1 means no selection.
    int32_t caret, a, b;
    int32_t key;
    bool shift;
    const char16_t* want_text;
    int32_t want_caret, want_a, want_b;
};


// With Shift the end away from the caret stays put. For "shift end at sel_a" the caret is 1 and
// the selection 1..1, so the fixed end lies after character 1, at position 2; End moves the caret
// to 4 and the selection becomes 2..3. When the caret meets the fixed end nothing is left
// selected, and both bounds go back to -1.
const key_case_t key_cases[] = {
    {"backspace at 0 does nothing", u"abc", 0, -1, -1, 8, false, u"abc", 0, -1, -1},
    {"delete at the end does nothing", u"abc", 3, -1, -1, 127, false, u"abc", 3, -1, -1},
    {"backspace deletes the selection", u"abcd", 3, 1, 2, 8, false, u"ad", 1, -1, -1},
    {"delete at the caret", u"abcd", 1, -1, -1, 127, false, u"acd", 1, -1, -1},
    {"shift home from the middle", u"abcd", 2, -1, -1, key_home, true, u"abcd", 0, 0, 1},
    {"shift home at sel_a", u"abcd", 2, 2, 3, key_home, true, u"abcd", 0, 0, 3},
    {"shift home after sel_b", u"abcd", 3, 1, 2, key_home, true, u"abcd", 0, 0, 0},
    {"shift home after a selection from 0", u"abcd", 2, 0, 1, key_home, true, u"abcd", 0, -1, -1},
    {"shift end from the middle", u"abcd", 1, -1, -1, key_end, true, u"abcd", 4, 1, 3},
    {"shift end at sel_a", u"abcd", 1, 1, 1, key_end, true, u"abcd", 4, 2, 3},
    {"shift right one", u"abcd", 1, -1, -1, key_right, true, u"abcd", 2, 1, 1},
    {"shift right over a one-character selection clears it", u"abcd", 1, 1, 1, key_right, true, u"abcd", 2, -1, -1},
    {"shift right grows", u"abcd", 2, 1, 1, key_right, true, u"abcd", 3, 1, 2},
    {"shift left one", u"abcd", 2, -1, -1, key_left, true, u"abcd", 1, 1, 1},
    {"shift left from the end of a one-character selection", u"abcd", 2, 1, 1, key_left, true, u"abcd", 1, -1, -1},
    {"shift left shrinks", u"abcd", 3, 1, 2, key_left, true, u"abcd", 2, 1, 1},
    {"left without shift clears", u"abcd", 3, 1, 2, key_left, false, u"abcd", 2, -1, -1},
    {"right keeps a surrogate pair whole", u"a\U0001F600b", 1, -1, -1, key_right, false, u"a\U0001F600b", 3, -1, -1},
};

// Each row runs through the memo and then through the edit field, so a change to the caret rules
// in one of them shows up as a disagreement with the other.
TEST_F(MmoTest, CaretKeysMatchTheEditFieldAndEnterBreaksTheLine)
{
    emo_t* e = make_emo();
    _edt_t* f = ui_new_edt(nullptr, 0, 100, 400, 300, 30);
    for (const auto& c : key_cases) {
        SCOPED_TRACE(c.name);
        e->set_text(Str(c.text), true);
        // Caret and selection are put in after set_text, so the row's starting state holds
        // whatever set_text did to them.
        e->caret = c.caret, e->sel_a = c.a, e->sel_b = c.b;
        e->edit_key(c.key, c.shift, false);
        EXPECT_EQ(e->mtext.text(), Str(c.want_text));
        EXPECT_EQ(e->caret, c.want_caret);
        EXPECT_EQ(e->sel_a, c.want_a);
        EXPECT_EQ(e->sel_b, c.want_b);
        f->set_text(Str(c.text), true);
        f->caret = c.caret, f->sel_start = c.a, f->sel_end = c.b;
        f->edit_key(c.key, c.shift, false);
        EXPECT_EQ(f->mtext.text(), e->mtext.text()) << "the edit field agrees";
        EXPECT_EQ(f->caret, e->caret);
        EXPECT_EQ(f->sel_start, e->sel_a);
        EXPECT_EQ(f->sel_end, e->sel_b);
    }
    // Both codes have to act as Enter. The selection 1..1 is "b", so the feed takes its place and
    // the caret stands behind it at 2; the second press, with Ctrl, inserts at that caret and
    // gives "a||cd".
    for (int32_t enter : {13, 0x40000058}) {
        e->set_text(Str(u"abcd"), true);
        e->caret = 2, e->sel_a = 1, e->sel_b = 1;
        e->edit_key(enter, false, false);
        EXPECT_EQ(narrow(e->mtext.text()), "a|cd") << "Enter replaces the selection";
        EXPECT_EQ(e->caret, 2);
        e->edit_key(enter, false, true);
        EXPECT_EQ(narrow(e->mtext.text()), "a||cd") << "Ctrl+Enter too";
    }
    e->set_text(Str(), true);
    e->edit_key(13, false, false);
    EXPECT_EQ(narrow(e->mtext.text()), "|") << "Enter works on an empty text";
}

TEST_F(MmoTest, SelectionRectanglesOfAWrappedSelectionOnePerLine)
{
    // At 160 pixels the sentence cannot fit on one line, which gives the selection several lines
    // to cross.
    emo_t* e = make_emo(160, 300);
    e->set_text(Str(u"one two three four five six seven eight"), true);
    e->layout();
    e->update_bars();
    ASSERT_EQ(e->mtext.run_count(), e->length()) << "one run per character";
    e->sel_a = 2;
    // The text has 39 characters, so the selection runs from 2, the last letter of "one", to 36,
    // inside "eight". Starting and ending in mid-word keeps the first and last rectangles off the
    // ends of the text.
    e->sel_b = e->length() - 3;
    e->update_sel_rects();
    ASSERT_GE(e->sel_rects.size(), 2u);
    rect_t first = e->caret_rect(2);
    EXPECT_EQ(e->sel_rects.front().x, first.x);
    EXPECT_EQ(e->sel_rects.front().y, first.y);
    for (size_t i = 1; i < e->sel_rects.size(); ++i) {
        // A strictly growing y rules out two rectangles on one line; the x check below it shows
        // that each line starts again left of where the previous one ended.
        EXPECT_GT(e->sel_rects[i].y, e->sel_rects[i - 1].y) << "each on its own line";
        EXPECT_LT(e->sel_rects[i].x, e->sel_rects[i - 1].x + e->sel_rects[i - 1].w);
    }
    rect_t last = e->caret_rect(e->sel_b);
    // The bound sel_b is itself selected, so the last rectangle reaches to the right edge of that
    // character's box, not to its left edge.
    EXPECT_EQ(e->sel_rects.back().x + e->sel_rects.back().w, last.x + last.w);
    // Explicit line breaks start rows as well.
    e->set_text(Str(u"ab\ncd\nef"), true);
    // The feeds sit at 2 and 5, so 1..6 takes "b", "cd" and "e", one piece on each of three rows.
    e->sel_a = 1;
    e->sel_b = 6;
    e->update_sel_rects();
    EXPECT_EQ(e->sel_rects.size(), 3u);
}

TEST_F(MmoTest, EmptyTextCaretBoxLengthCutAndBrokenPaste)
{
    emo_t* e = make_emo();
    // An empty text has no character to measure, yet the caret still needs a box: a fixed width of
    // 24 and the height of the font.
    rect_t k = e->caret_rect(0);
    EXPECT_EQ(k.w, 24);
    EXPECT_EQ(k.h, font_height(e->font));
    e->max_len = 5;
    e->set_text(Str(u"abcdefgh"), true);
    EXPECT_EQ(e->mtext.text(), Str(u"abcde"));
    e->caret = 2;
    e->insert_text(Str(u"XY"));
    EXPECT_EQ(e->mtext.text(), Str(u"abcde")) << "full: nothing goes in";
    // The limit of 5 has to be lifted first, or the large paste below would be cut.
    e->max_len = 1000000000;
    // 1 << 20 is 1048576 units. One broken unit sits near the front and one in the very last
    // place, where no unit follows it.
    std::u16string big(1 << 20, u'x');
    big[5] = 0xD800;  // a lone high surrogate
    big[(1 << 20) - 1] = 0xDC00;
    // If the clipboard refused the text, the paste would bring in something else and the later
    // checks would mislead.
    ASSERT_TRUE(clipboard_set_text(Str(std::u16string_view(big))));
    e->set_text(Str(u"ab"), true);
    e->caret = 1;
    e->edit_key('v', false, true);
    // Each broken unit is replaced by one U+FFFD, so the length stays 2 + 1048576. The paste went
    // in after "a", which moves every pasted position up by 1.
    EXPECT_EQ(e->length(), 2 + (1 << 20));
    EXPECT_EQ(e->mtext.text().at(1 + 5), char16_t(0xFFFD));
    EXPECT_EQ(e->mtext.text().at(1 + (1 << 20) - 1), char16_t(0xFFFD));
    EXPECT_EQ(e->caret, 1 + (1 << 20));
    e->select_all();
    e->edit_key('x', false, true);
    EXPECT_EQ(e->length(), 0);
    // The clipboard outlives the window, so it is emptied to keep the large text away from later
    // tests.
    clipboard_set_text(Str());
}

TEST_F(MmoTest, ViewFollowsTheCaretDownAndUp)
{
    emo_t* e = make_emo(300, 100);
    Str t;
    // Every line ends with a feed, so the end of the text is an empty row below the fortieth line.
    for (int i = 0; i < 40; ++i)
        t += u"line\n";
    e->set_text(t, true);
    e->layout();
    e->update_bars();
    ASSERT_TRUE(e->need_v);
    e->caret = e->length();
    e->follow_caret();
    rect_t k = e->caret_rect(e->caret);
    // The whole caret box has to lie inside the view, top and bottom edge alike.
    EXPECT_GE(k.y, e->view.y);
    EXPECT_LE(k.y + k.h, e->view.y + e->view.h);
    // Home moves the view without a call to follow_caret here; edit_key brings the caret into view
    // itself.
    e->edit_key(key_home, false, false);
    EXPECT_EQ(e->scroll_y(), 0);
}

}  // namespace
