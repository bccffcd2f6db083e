// The edit field: one table of editing keys (text, caret, selection, key and modifiers -> result),
// numeric mode, the length limit, bad pasted text, the mouse, and what is drawn.
#include <climits>

#include "base/str_test_util.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "base/snippet.h"
#include "base/utf.h"
#include "gui/edt.h"
#include "gui/wnd_seams.h"
#include "wnd_kit.h"

namespace {

class EdtTest : public WndRenderKit {
protected:
    _edt_t* field(const char16_t* text = u"", uint32_t ex = 0)
    {
        // A field without a parent, at (100, 100) and 300 x 30 in size; the pixel and mouse checks
        // further down rely on this place. The style goes in before the text, so the text is set
        // under the rules of that style.
        _edt_t* e = ui_new_edt(nullptr, 0, 100, 100, 300, 30);
        e->ex_style = ex;
        e->set_text(Str(text), true);
        return e;
    }
    // A key pressed in the focused field as the player presses it: the key message carries the
    // modifiers held as it went down.
    static void press_key(_edt_t* e, int32_t key, bool shift, bool ctrl)
    {
        // Focus is set on every press because keys reach only the focused field. The modifiers
        // travel in the message's second parameter, and the release carries the same ones.
        ui_set_focus(e);
        const uint32_t mods = (shift ? ui_kmod_shift : 0u) | (ctrl ? ui_kmod_ctrl : 0u);
        dispatch_message({UI_KEY_DOWN, key, intptr_t(mods)});
        dispatch_message({UI_KEY_UP, key, intptr_t(mods)});
    }
};

// Puts one field into a known state for each row, sends a single key and compares everything the
// key may touch: text, caret, both ends of the selection and, where given, the clipboard.
TEST_F(EdtTest, EditingKeys)
{
    struct row {
        const char* what;
        const char16_t* text;
        // The caret stands between characters, from 0 to the length, while ss and se are the first
        // and last selected character, both included; -1, -1 means no selection. Shift+left from
        // caret 3 in "abcdef" moves to 2 and selects 2 to 2, the single "c".
        int32_t caret, ss, se;
        int32_t key;
        bool shift, ctrl;
        const char* clip_in;  // clipboard before (null: left alone)
        const char16_t* out;
        int32_t out_caret, out_ss, out_se;
        const char* clip_out;  // clipboard after (null: not checked)
    };
    // Shift keeps the far end of a selection as its anchor when the caret is at the other end.
    // With 2 to 4 selected and the caret at 5, shift+home anchors at 2 and leaves 0 to 1; with the
    // caret at 2, shift+end anchors behind 4 and leaves 5 to 5. If nothing lies beyond the anchor,
    // the selection is cleared. A caret touching neither end moves without changing the selection.
    const row rows[] = {
        {"shift+left selects the char before", u"abcdef", 3, -1, -1, key_left, true, false, nullptr, u"abcdef", 2, 2, 2, nullptr},
        {"second shift+left grows it", u"abcdef", 2, 2, 2, key_left, true, false, nullptr, u"abcdef", 1, 1, 2, nullptr},
        {"shift+right gives back one", u"abcdef", 1, 1, 2, key_right, true, false, nullptr, u"abcdef", 2, 2, 2, nullptr},
        {"shift+right over the one selected clears", u"abcdef", 2, 2, 2, key_right, true, false, nullptr, u"abcdef", 3, -1, -1, nullptr},
        {"shift+right at the end of a selection grows it", u"abcdef", 4, 2, 3, key_right, true, false, nullptr, u"abcdef", 5, 2, 4, nullptr},
        {"shift+right without selection", u"abcdef", 3, -1, -1, key_right, true, false, nullptr, u"abcdef", 4, 3, 3, nullptr},
        {"shift+left shrinks from the end", u"abcdef", 5, 2, 4, key_left, true, false, nullptr, u"abcdef", 4, 2, 3, nullptr},
        {"shift+left onto the start clears", u"abcdef", 3, 2, 2, key_left, true, false, nullptr, u"abcdef", 2, -1, -1, nullptr},
        {"shift+home from after the selection", u"abcdef", 5, 2, 4, key_home, true, false, nullptr, u"abcdef", 0, 0, 1, nullptr},
        {"shift+home from its start", u"abcdef", 2, 2, 4, key_home, true, false, nullptr, u"abcdef", 0, 0, 4, nullptr},
        {"shift+home from after a selection at 0", u"abcdef", 3, 0, 2, key_home, true, false, nullptr, u"abcdef", 0, -1, -1, nullptr},
        {"shift+home from elsewhere keeps it", u"abcdef", 4, 0, 1, key_home, true, false, nullptr, u"abcdef", 0, 0, 1, nullptr},
        {"shift+home without selection", u"abcdef", 3, -1, -1, key_home, true, false, nullptr, u"abcdef", 0, 0, 2, nullptr},
        {"shift+end without selection", u"abcdef", 2, -1, -1, key_end, true, false, nullptr, u"abcdef", 6, 2, 5, nullptr},
        {"shift+end from after the selection", u"abcdef", 5, 2, 4, key_end, true, false, nullptr, u"abcdef", 6, 2, 5, nullptr},
        {"shift+end from its start", u"abcdef", 2, 2, 4, key_end, true, false, nullptr, u"abcdef", 6, 5, 5, nullptr},
        {"shift+end from the start of a selection to the end", u"abcdef", 2, 2, 5, key_end, true, false, nullptr, u"abcdef", 6, -1, -1, nullptr},
        {"home at 0 does nothing at all", u"abc", 0, 0, 1, key_home, false, false, nullptr, u"abc", 0, 0, 1, nullptr},
        {"end at the end does nothing at all", u"abc", 3, 0, 1, key_end, false, false, nullptr, u"abc", 3, 0, 1, nullptr},
        {"left without shift clears the selection", u"abcdef", 3, 0, 1, key_left, false, false, nullptr, u"abcdef", 2, -1, -1, nullptr},
        {"backspace", u"abcdef", 3, -1, -1, key_backspace, false, false, nullptr, u"abdef", 2, -1, -1, nullptr},
        {"backspace deletes the selection", u"abcdef", 3, 1, 2, key_backspace, false, false, nullptr, u"adef", 1, -1, -1, nullptr},
        {"backspace at 0", u"abc", 0, -1, -1, key_backspace, false, false, nullptr, u"abc", 0, -1, -1, nullptr},
        {"delete", u"abcdef", 1, -1, -1, key_delete, false, false, nullptr, u"acdef", 1, -1, -1, nullptr},
        {"delete at the end", u"abc", 3, -1, -1, key_delete, false, false, nullptr, u"abc", 3, -1, -1, nullptr},
        {"delete everything selected", u"abcdef", 6, 0, 5, key_delete, false, false, nullptr, u"", 0, -1, -1, nullptr},
        {"ctrl+a", u"abcdef", 2, -1, -1, 'a', false, true, nullptr, u"abcdef", 2, 0, 5, nullptr},
        {"ctrl+c", u"abcdef", 3, 1, 2, 'c', false, true, "old", u"abcdef", 3, 1, 2, "bc"},
        {"ctrl+c without selection leaves the clipboard", u"abcdef", 3, -1, -1, 'c', false, true, "old", u"abcdef", 3, -1, -1, "old"},
        {"ctrl+x", u"abcdef", 3, 1, 2, 'x', false, true, "old", u"adef", 1, -1, -1, "bc"},
        {"ctrl+v at the caret", u"abcdef", 1, -1, -1, 'v', false, true, "XY", u"aXYbcdef", 3, -1, -1, nullptr},
        {"ctrl+v over a selection", u"abcdef", 3, 1, 2, 'v', false, true, "XY", u"aXYdef", 3, -1, -1, nullptr},
        {"ctrl+v into an empty field", u"", 0, -1, -1, 'v', false, true, "XY", u"XY", 2, -1, -1, nullptr},
        {"backspace in an empty field", u"", 0, -1, -1, key_backspace, false, false, nullptr, u"", 0, -1, -1, nullptr},
        {"delete in an empty field", u"", 0, -1, -1, key_delete, false, false, nullptr, u"", 0, -1, -1, nullptr},
        {"left in an empty field", u"", 0, -1, -1, key_left, true, false, nullptr, u"", 0, -1, -1, nullptr},
        {"a plain letter key edits nothing", u"abc", 1, -1, -1, 'v', false, false, "XY", u"abc", 1, -1, -1, nullptr},
        // "a", U+1F600 (two units), "b": the caret never stops inside the pair.
        {"left over a pair", u"a\xD83D\xDE00" u"b", 3, -1, -1, key_left, false, false, nullptr, u"a\xD83D\xDE00" u"b", 1, -1, -1, nullptr},
        {"right over a pair", u"a\xD83D\xDE00" u"b", 1, -1, -1, key_right, false, false, nullptr, u"a\xD83D\xDE00" u"b", 3, -1, -1, nullptr},
        {"shift+right selects the whole pair", u"a\xD83D\xDE00" u"b", 1, -1, -1, key_right, true, false, nullptr, u"a\xD83D\xDE00" u"b", 3, 1, 2, nullptr},
        {"backspace takes the whole pair", u"a\xD83D\xDE00" u"b", 3, -1, -1, key_backspace, false, false, nullptr, u"ab", 1, -1, -1, nullptr},
        {"delete takes the whole pair", u"a\xD83D\xDE00" u"b", 1, -1, -1, key_delete, false, false, nullptr, u"ab", 1, -1, -1, nullptr},
    };
    _edt_t* e = field();
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        e->set_text(Str(r.text), true);
        // Set after the text, so the row's values replace whatever caret and selection set_text
        // has left.
        e->caret = r.caret;
        e->sel_start = r.ss;
        e->sel_end = r.se;
        // Rows without clipboard text leave it as an earlier row did. The copying rows start from
        // "old", so a copy that does nothing can be told from one that clears the clipboard.
        if (r.clip_in) {
            ASSERT_TRUE(clipboard_set_text(str_from_utf8(r.clip_in))) << SDL_GetError();
        }
        press_key(e, r.key, r.shift, r.ctrl);
        // Both sides go through UTF-8 so that a failed row prints readable text.
        EXPECT_EQ(u8(e->text()), u8(Str(r.out)));
        EXPECT_EQ(e->caret, r.out_caret);
        EXPECT_EQ(e->sel_start, r.out_ss);
        EXPECT_EQ(e->sel_end, r.out_se);
        // A surrogate pair counts as two units and so needs two cells. If the cells fell out of
        // step with the text, character positions and mouse hits would point at the wrong place.
        EXPECT_EQ(e->mtext.run_count(), e->length()) << "one cell per unit after every edit";
        if (r.clip_out) {
            EXPECT_EQ(u8(clipboard_get_text()), r.clip_out);
        }
    }
}

TEST_F(EdtTest, KeysReachOnlyAFocusedWritableField)
{
    _edt_t* e = field(u"abc");
    ui_set_focus(e);
    // With the caret at 1, delete removes the "b" and the caret stays, so the typed "XY" goes
    // between "a" and "c" and leaves the caret at 3.
    e->caret = 1;
    dispatch_message({UI_KEY_DOWN, key_delete});
    EXPECT_EQ(u8(e->text()), "ac");
    const char16_t typed[] = u"XY";
    // Typed text travels as a pointer squeezed into an integer parameter, so the string has to
    // stay alive while the message is handled.
    dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(typed)});
    EXPECT_EQ(u8(e->text()), "aXYc");
    EXPECT_EQ(e->caret, 3);
    ui_set_focus(nullptr);
    dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(typed)});
    EXPECT_EQ(u8(e->text()), "aXYc") << "typed text needs the focus";
    // The focus is given back first, so the read-only style is the only thing left that can turn
    // the input away.
    ui_set_focus(e);
    e->ex_style = ex_edt_read_only;
    dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(typed)});
    dispatch_message({UI_KEY_DOWN, key_backspace});
    EXPECT_EQ(u8(e->text()), "aXYc") << "read-only";
    EXPECT_TRUE(wnd_is_edt(e));
    EXPECT_FALSE(wnd_is_edt(&ui_desktop_wnd()));
}

TEST_F(EdtTest, NumericStepsRangeColourAndSign)
{
    _edt_t* e = field(u"", ex_edt_numeric);
    e->min_val = 1;
    e->max_val = 100;
    struct row {
        const char16_t* text;
        int32_t key;
        bool shift, ctrl;
        int32_t value;
    };
    // With shift the value is cut to whole tens toward zero and then moved by 10: 27 becomes 20
    // and then 30 or 10, and -5 becomes 0 and then -10. Plain arrows step by 1. Ctrl with an
    // arrow, or a page key alone, jumps to max_val or min_val, while ctrl with page up changes
    // nothing. The -10 lies below min_val 1, so the range does not stop a step here.
    const row rows[] = {
        {u"27", key_up, true, false, 30},   {u"27", key_down, true, false, 10}, {u"-5", key_down, true, false, -10},
        {u"30", key_down, true, false, 20}, {u"27", key_up, false, false, 28}, {u"27", key_down, false, false, 26},
        {u"27", key_up, false, true, 100},  {u"27", key_down, false, true, 1}, {u"27", key_page_up, false, false, 100},
        {u"27", key_page_down, false, false, 1}, {u"27", key_page_up, false, true, 27},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(u8(Str(r.text)) + " key " + std::to_string(r.key) + (r.shift ? " shift" : "") +
                     (r.ctrl ? " ctrl" : ""));
        e->set_text(Str(r.text), true);
        e->update();
        press_key(e, r.key, r.shift, r.ctrl);
        EXPECT_EQ(e->int_value(), r.value);
    }
    // Colour: out of range in red, in range in the text colour.
    e->max_val = 10;
    // With max_val now 10, 12 is out of range and 5 is inside. The colour is read after update()
    // both times.
    e->set_text(Str(u"12"), true);
    e->update();
    // Asserted because the next line reads the first cell.
    ASSERT_GT(e->mtext.run_count(), 0);
    EXPECT_EQ(e->mtext.layout.runs[0].colour, edt_out_of_range);
    e->set_text(Str(u"5"), true);
    e->update();
    EXPECT_EQ(e->mtext.layout.runs[0].colour, e->text_color);
    // Sign and clamps.
    e->ex_style = ex_edt_numeric | ex_edt_signed;
    // The return value tells whether anything changed, so the same value again gives false. With
    // the signed style a positive number is written with its plus.
    EXPECT_TRUE(e->set_int_value(6, true));
    EXPECT_EQ(u8(e->text()), "+6");
    EXPECT_FALSE(e->set_int_value(6, true)) << "unchanged";
    // Far below min_val 1 and still kept: without the clamp styles the range does not limit what
    // is set.
    EXPECT_TRUE(e->set_int_value(-300, true));
    EXPECT_EQ(u8(e->text()), "-300");
    // Replaces the whole style, so the sign is gone and both clamps are on. -300 then becomes
    // min_val 1, and 300 becomes 10, the max_val lowered above.
    e->ex_style = ex_edt_numeric | ex_edt_clamp_min | ex_edt_clamp_max;
    e->set_int_value(-300, true);
    EXPECT_EQ(e->int_value(), 1);
    e->set_int_value(300, true);
    EXPECT_EQ(e->int_value(), 10);
}

TEST_F(EdtTest, NumericInputAndIntValue)
{
    _edt_t* e = field(u"12", ex_edt_numeric);
    ui_set_focus(e);
    // Typed text is taken whole or not at all: "12a" does not leave its digits behind. A sign or a
    // leading space is refused as well.
    for (const char16_t* bad : {u"a", u"12a", u"-3", u"+3", u"", u" 1"}) {
        dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(bad)});
        EXPECT_EQ(u8(e->text()), "12") << u8(Str(bad));
    }
    // Lands behind "12", since the caret is at the end after the text was set.
    dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(u"34")});
    EXPECT_EQ(e->int_value(), 1234);
    struct row {
        const char16_t* text;
        int32_t value;
    };
    // set_text does not apply the filter for typed input, so letters can get in and int_value has
    // to cope. It reads an optional sign and the digits up to the first other character, so "12x3"
    // gives 12 and a lone "-" gives 0. Numbers too large for 32 bits stop at INT_MAX or INT_MIN
    // instead of wrapping.
    for (row r : {row{u"", 0}, row{u"abc", 0}, row{u"12x3", 12}, row{u"+7", 7}, row{u"-5", -5}, row{u"-", 0},
                  row{u"2147483647", INT_MAX}, row{u"-2147483648", INT_MIN}, row{u"99999999999", INT_MAX},
                  row{u"-99999999999", INT_MIN}, row{u"00042", 42}}) {
        SCOPED_TRACE(u8(Str(r.text)));
        e->set_text(Str(r.text), true);
        EXPECT_EQ(e->int_value(), r.value);
    }
    e->min_val = 7;
    // on_shown acts on show_count. At 1 it replaces the text with min_val, here 7; at 2 the 9 set
    // in between must survive.
    e->show_count = 1;
    e->on_shown();
    EXPECT_EQ(e->int_value(), 7) << "first modal showing";
    e->set_text(Str(u"9"), true);
    e->show_count = 2;
    e->on_shown();
    EXPECT_EQ(e->int_value(), 9) << "later showings keep the value";
}

TEST_F(EdtTest, LengthLimitAndBadPastedText)
{
    _edt_t* e = field();
    // The limit works as the highest allowed index, so a limit of n keeps n + 1 units. It holds
    // for typed, set and pasted text alike.
    e->set_max_len(5);
    ui_set_focus(e);
    dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(u"abcdefgh")});
    EXPECT_EQ(u8(e->text()), "abcdef") << "max_len 5 keeps six characters";
    EXPECT_EQ(e->caret, 6);
    e->set_text(Str(u"0123456789"), true);
    EXPECT_EQ(u8(e->text()), "012345");
    // 1 MB pasted into the limited field: only what fits is kept.
    std::string big(1 << 20, 'z');
    ASSERT_TRUE(clipboard_set_text(str_from_utf8(big.c_str())));
    e->set_text(Str(u"ab"), true);
    // The paste goes in between "a" and "b", and the result is then cut to six units. That leaves
    // "a" and five of the pasted letters; the "b" behind them falls off, and the caret ends at 6.
    e->caret = 1;
    // Calls the key handler directly with ctrl held, so this step needs no key message.
    e->edit_key('v', false, true);
    EXPECT_EQ(u8(e->text()), "azzzzz");
    EXPECT_EQ(e->caret, 6);
    // Line breaks, tabs, control characters and lone surrogates.
    e->set_max_len(1000);
    struct row {
        const char16_t* in;
        const char16_t* out;
    };
    // A CR LF pair becomes one space, not two; a lone line feed or tab becomes one as well. Other
    // control characters vanish without a trace. A surrogate without its partner turns into
    // U+FFFD, while a complete pair passes unchanged.
    for (row r : {row{u"a\r\nb\nc\td", u"a b c d"}, row{u"x\x01y\x7F", u"xy"}, row{u"x\xD800y", u"x\xFFFDy"},
                  row{u"\xDC00", u"\xFFFD"}, row{u"q\xD83D\xDE00", u"q\xD83D\xDE00"}}) {
        // Emptied first, so the field then holds nothing but the cleaned input.
        e->set_text(Str(), true);
        dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(r.in)});
        EXPECT_EQ(u8(e->text()), u8(Str(r.out)));
        EXPECT_EQ(e->mtext.run_count(), e->length());
    }
    // A cut never leaves half a pair.
    e->set_max_len(1);
    e->set_text(Str(), true);
    dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(u"a\xD83D\xDE00")});
    EXPECT_EQ(u8(e->text()), "a");
}

TEST_F(EdtTest, LongTextStaysOnOneLineAndScrollsToTheCaret)
{
    _edt_t* e = field(u"The quick brown fox jumps over the lazy dog, then runs far beyond the right edge of the field");
    const rect_t t = e->text_rect();
    const int32_t n = e->length();
    // Asserted because the following checks use n - 1 as an index into the cells.
    ASSERT_EQ(e->mtext.run_count(), n);
    EXPECT_EQ(e->mtext.run_pos(0).y, e->mtext.run_pos(n - 1).y) << "no wrapping";
    // Has to be read before End is pressed, since that key scrolls the text to bring the caret
    // into view.
    EXPECT_GT(e->char_rect(n - 1).x, t.x + t.w) << "the text is longer than the field";
    e->edit_key(key_end, false, false);
    rect_t k = e->caret_rect();
    // The caret must lie on a pixel inside the text area, so its largest x is the right edge minus
    // 1.
    EXPECT_LE(k.x, t.x + t.w - 1);
    EXPECT_GE(k.x, t.x);
    e->edit_key(key_home, false, false);
    EXPECT_EQ(e->caret_rect().x, t.x) << "back at the start";
}

TEST_F(EdtTest, CharIndexAtAndTheMouse)
{
    _edt_t* e = field(u"abc");
    rect_t c0 = e->char_rect(0), c1 = e->char_rect(1), c2 = e->char_rect(2);
    // The rows below aim at both halves of this cell, so it must be wide enough for them to
    // differ.
    ASSERT_GT(c1.w, 2);
    EXPECT_EQ(c1.x, c0.x + c0.w) << "cells follow each other";
    struct row {
        const char* what;
        int32_t x, index;
    };
    // The answer is a caret place, so three characters can give 3. A cell's middle still counts as
    // its left half: for a cell 10 wide, offset 5 gives the place before it and offset 6 the place
    // after. Points outside the text go to the nearest end.
    const row rows[] = {
        {"left of the text", c0.x - 5, 0},
        {"first cell, left half", c0.x, 0},
        {"second cell, left half", c1.x + c1.w / 2, 1},
        {"second cell, right half", c1.x + c1.w / 2 + 1, 2},
        {"last right pixel", c2.x + c2.w - 1, 3},
        {"far right", c2.x + 500, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(e->char_index_at(r.x), r.index);
    }
    _edt_t* empty = ui_new_edt(nullptr, 0, 100, 300, 300, 30);
    EXPECT_EQ(empty->char_index_at(500), 0);
    rect_t k = empty->char_rect(0);
    EXPECT_EQ(k.w, 32);
    EXPECT_EQ(k.x, empty->text_rect().x);

    // Press at the second cell, drag to the end: [1, 2]; a double click selects all.
    int y = c0.y + c0.h / 2;
    // One pixel into the second cell is its left half, so the press puts the caret at 1, and that
    // place becomes the anchor of the drag.
    mouse_to(c1.x + 1, y);
    press();
    EXPECT_EQ(e->caret, 1);
    // Marked as held before the mouse moves, so that the move counts as a drag.
    input.buttons = SDL_BUTTON_LMASK;
    mouse_to(c2.x + c2.w + 3, y);
    EXPECT_EQ(e->caret, 3);
    EXPECT_EQ(e->sel_start, 1);
    EXPECT_EQ(e->sel_end, 2);
    // The anchor stays at 1 although the drag had already reached the end. Going back to 0
    // therefore drops 1 to 2 and selects only character 0, the one between the new caret and the
    // anchor.
    mouse_to(c0.x, y);
    EXPECT_EQ(e->sel_start, 0);
    EXPECT_EQ(e->sel_end, 0) << "dragging left of the anchor selects up to it";
    input.buttons = 0;
    release();
    // Independent of the cell that is hit: the selection becomes 0 to 2 and the caret goes behind
    // the last character.
    dispatch_message({UI_LBTN_DBL, c1.x, y});
    EXPECT_EQ(e->sel_start, 0);
    EXPECT_EQ(e->sel_end, 2);
    EXPECT_EQ(e->caret, 3);
}

TEST_F(EdtTest, FrameAndCaretOnlyOnWritableFields)
{
    _edt_t* e = field(u"abc");
    // Same size and text as the writable field but 100 lower, so the same spot on its left edge is
    // 100 further down.
    _edt_t* ro = ui_new_edt(nullptr, 0, 100, 200, 300, 30);
    ro->ex_style = ex_edt_read_only;
    ro->set_text(Str(u"abc"), true);
    // A common background makes the missing frame testable as plain black, 0xFF000000.
    e->bg_color = ro->bg_color = 0;
    ui_set_focus(e);
    e->caret = 1;
    // Starts the blink in its visible phase; any other phase could hide the caret and fail the
    // pixel check.
    e->blink = 0;
    paint();
    // The point is on the left edge, halfway down: the field starts at (100, 100) and is 30 high.
    EXPECT_EQ(pixel(100, 115), 0xFF009AE2u) << "focused frame";
    rect_t k = e->caret_rect();
    EXPECT_EQ(pixel(k.x, k.y + k.h / 2), edt_caret_color);
    EXPECT_EQ(pixel(100, 215), 0xFF000000u) << "no frame on a read-only field";
    rect_t rk = ro->char_rect(1);
    // Remembers what is drawn where the read-only field's caret would stand. It must not already
    // have the caret colour, or finding it unchanged later would prove nothing.
    uint32_t under = pixel(rk.x, rk.y + rk.h / 2);
    EXPECT_NE(under, edt_caret_color);
    // Serves both checks that follow: the read-only field now has the focus and still shows no
    // caret, and the writable one has lost it, so its frame changes to the idle colour.
    ui_set_focus(ro);
    ro->caret = 1;
    paint();
    EXPECT_EQ(pixel(rk.x, rk.y + rk.h / 2), under) << "no caret either";
    EXPECT_EQ(pixel(100, 115), 0xFF444444u) << "unfocused, not hovered";
    // 0.7 lies in the hidden phase. The focus goes back to the writable field before painting, so
    // a missing caret can only come from the blink.
    e->blink = 0.7;
    ui_set_focus(e);
    paint();
    EXPECT_NE(pixel(k.x, k.y + k.h / 2), edt_caret_color) << "hidden half of the blink";
}

}  // namespace
