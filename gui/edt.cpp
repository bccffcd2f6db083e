/*
 * Implements a one-line text field with caret, selection, clipboard and an optional numeric mode.
 * Messages arrive in on_msg, which turns keys, mouse and typed text into edits. An edit changes
 * the string in mtext, lays it out again and then moves the caret, which is a UTF-16 index from 0
 * to the length. The selection is a pair of inclusive indices. In numeric mode the text itself
 * holds the value, and update only recolours it when the value or its limits change.
 */
#include "gui/edt.h"

#include <algorithm>
#include <climits>

#include "app/font.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "base/snippet.h"
#include "gui/caret_sel.h"
#include "gui/wnd_seams.h"

namespace edt_cpp {

// Key codes the field handles (SDL key codes).

// The drag anchor: set by a press, read while the pressed field holds the capture.
int32_t drag_anchor = 0;

bool is_high(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Digits only, at least one.
bool all_digits(const Str& s)
{
    if (s.empty())
        return false;
    for (char16_t c : s.view())
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace edt_cpp

// Makes any text fit for one line: breaks and tabs become spaces, other control characters vanish,
// and an unpaired surrogate becomes U+FFFD. For example, "a\r\nb\tc" becomes "a b c".
Str edt_clean_text(const Str& s)
{
    std::u16string_view v = s.view();
    std::u16string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        char16_t c = v[i];
        // The "\r" is dropped here and the "\n" after it yields the single space on the next pass.
        if (c == u'\r' && i + 1 < v.size() && v[i + 1] == u'\n')
            continue;  // "\r\n" is one break
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            out.push_back(u' ');
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        } else if (edt_cpp::is_high(c) && i + 1 < v.size() && edt_cpp::is_low(v[i + 1])) {
            out.push_back(c);
            out.push_back(v[++i]);
        } else if (edt_cpp::is_high(c) || edt_cpp::is_low(c)) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return Str(std::u16string_view(out));
}

edt_t::edt_t()
{
    mtext.plain = 1;
    text_pad.l = 4;
    text_pad.r = 4;
    text_flags = 0x200;
}

// Both ends are inclusive, so 3..3 is one selected unit. A range that reaches past the current
// text counts as no selection, which lets the callers erase it without further checks.
bool edt_t::has_sel() const { return sel_start >= 0 && sel_start <= sel_end && sel_end <= length() - 1; }

int32_t edt_t::snap(int32_t i, bool up) const { return text_snap(mtext.text(), i, up); }

rect_t edt_t::char_rect(int32_t i) const
{
    rect_t tr = text_rect();
    const rect_t& b = mtext.bounds();
    // The layout and the text can differ in length for a while, so only cells that both of them
    // have are used.
    int32_t cells = std::min(mtext.run_count(), length());
    rect_t r;
    if (cells <= 0) {
        int32_t fh = font_height(font);
        // An empty field has no cell to measure, so the caret gets a box of the font's height,
        // centred in the text area.
        return {tr.x, tr.y + (tr.h - fh + 1) / 2, 32, fh};
    }
    if (i >= 0 && i < cells) {
        r = mtext.run_pos(i);
    } else {
        // An index at or past the end gives the place just right of the last cell, where the end
        // caret stands.
        r = mtext.run_pos(cells - 1);
        r.x += r.w;
    }
    return {tr.x + b.x + r.x, tr.y + b.y + r.y, r.w, r.h};
}

int32_t edt_t::char_index_at(int32_t x) const
{
    int32_t n = std::min(mtext.run_count(), length());
    if (n <= 0)
        return 0;
    rect_t first = char_rect(0);
    if (x < first.x)
        return 0;
    rect_t last = char_rect(n - 1);
    // From the last pixel column of the last cell onwards, the caret goes behind the text.
    if (x >= last.x + last.w - 1)
        return length();
    for (int32_t i = 0; i < n; ++i) {
        rect_t c = char_rect(i);
        // The nearer edge of the cell wins: for a cell at x 100 with width 10, 105 still gives i
        // and 106 gives i + 1. The second argument makes snap round in the same direction.
        if (x >= c.x && x < c.x + c.w)
            return snap(x > c.x + c.w / 2 ? i + 1 : i, x > c.x + c.w / 2);
    }
    // Between cells (never for plain text): the next cell's index.
    for (int32_t i = 0; i < n; ++i)
        if (x < char_rect(i).x)
            return snap(i);
    return length();
}

// Shifts the laid-out text, not the caret index, by just enough to bring the caret's left edge
// into view. With a text area from 10 to 109 and the caret at 130, the text moves left by 21.
void edt_t::scroll_to_caret()
{
    rect_t t = text_rect();
    rect_t k = char_rect(caret);
    if (k.x < t.x)
        mtext.layout.bounds.x += t.x - k.x;
    else if (k.x > t.x + t.w - 1)
        mtext.layout.bounds.x -= k.x - (t.x + t.w - 1);
}

void edt_t::relayout()
{
    lay_out_text_and_notify();
    // Makes the next update of a numeric field set its colour again even if the value has stayed
    // the same.
    recolour_ = true;
}

bool edt_t::delete_selection()
{
    if (!has_sel())
        return false;
    Str t(mtext.text());
    // The end is inclusive, hence the + 1: the range 2..4 erases three units.
    t.erase(sel_start, sel_end - sel_start + 1);
    mtext.layout.text.assign(t);
    caret = sel_start;
    clear_sel();
    relayout();
    return true;
}

void edt_t::insert_text(const Str& raw)
{
    // Tested before anything is changed, so rejected input leaves the text and the selection as
    // they were. A numeric field also refuses signs and empty input here.
    if (numeric() && !edt_cpp::all_digits(raw))
        return;
    Str s = edt_clean_text(raw);
    // Must come before the text is copied and the room is worked out, since it shortens the text
    // and moves the caret to the start of the gap.
    delete_selection();
    const int32_t added = s.len();
    Str t(mtext.text());
    caret = std::clamp(caret, 0, t.len());
    // Whatever lies past index max_len is cut anyway: never build more than that.
    int64_t room = int64_t(max_len()) + 1 - caret;
    if (room < added)
        s = s.left(int32_t(std::max<int64_t>(room, 0)));
    t.insert(s.c_str(), caret);
    // Inserting in the middle of a full field pushes the tail out. With max_len 4, "abcde" and the
    // caret at 1, inserting "XY" gives "aXYbcde", cut to "aXYbc", with the caret at 3.
    if (int64_t(t.len()) > int64_t(max_len()) + 1)
        t.cut_after(max_len());
    // A cut never leaves half a surrogate pair behind.
    if (!t.empty() && edt_cpp::is_high(t.at_back(0)))
        t.drop_back(1);
    mtext.layout.text.assign(t);
    relayout();
    // added was counted before any shortening, so the sum can lie past the end and is limited to
    // the new length.
    caret = std::clamp(int32_t(std::min<int64_t>(int64_t(caret) + added, INT32_MAX)), 0, length());
}

Str edt_t::selected_text() const
{
    if (!has_sel())
        return Str();
    return mtext.text().mid(sel_start, sel_end - sel_start + 1);
}

void edt_t::move_caret(int32_t key, bool shift)
{
    caret_sel_t cs{caret, sel_start, sel_end, length()};
    cs.move(key, caret_target(mtext.text(), caret, key), shift);
}

void edt_t::step_numeric(int32_t key, bool shift, bool ctrl)
{
    using namespace edt_cpp;
    // Steps are computed in 64 bits, so going up from INT32_MAX cannot overflow. With shift the
    // result is a multiple of ten: 37 goes up to 40.
    int64_t v = shown_val;
    int64_t to;
    if (key == key_up)
        to = ctrl ? max_val : shift ? (v + 10) / 10 * 10 : v + 1;
    else if (key == key_down)
        to = ctrl ? min_val : shift ? (v - 10) / 10 * 10 : v - 1;
    else if (key == key_page_up && !ctrl)
        to = max_val;
    else if (key == key_page_down && !ctrl)
        to = min_val;
    else
        return;
    // min_val and max_val bind an ordinary step only when the clamp styles are set; otherwise the
    // value may pass them and update shows it in the out-of-range colour.
    set_int_value(int32_t(std::clamp<int64_t>(to, INT32_MIN, INT32_MAX)), true);
}

void edt_t::edit_key(int32_t key, bool shift, bool ctrl)
{
    using namespace edt_cpp;
    const int32_t n = length();
    if (n > 0) {
        if (key == key_backspace) {
            if (!delete_selection() && caret > 0) {
                // The count is taken from the snapped index, so one key press may remove more than
                // one unit and the caret lands on the snapped position.
                int32_t from = snap(caret - 1);
                Str t(mtext.text());
                t.erase(from, caret - from);
                mtext.layout.text.assign(t);
                caret = from;
                relayout();
            }
        } else if (key == key_delete) {
            if (!delete_selection() && caret < n) {
                int32_t to = snap(caret + 1, true);
                Str t(mtext.text());
                t.erase(caret, to - caret);
                mtext.layout.text.assign(t);
                relayout();
            }
        } else if (key == key_home || key == key_end || key == key_right || key == key_left) {
            move_caret(key, shift);
        }
    }
    // Stands outside the test for a non-empty text, so that pasting also works in an empty field.
    if (ctrl) {
        if (key == 'a') {
            select_all();
        } else if (key == 'c' || key == 'x') {
            if (has_sel()) {
                clipboard_set_text(selected_text());
                if (key == 'x')
                    delete_selection();
            }
        } else if (key == 'v') {
            if (clipboard_has_text())
                insert_text(clipboard_get_text());
        }
    }
    // Runs after every key, whichever branch was taken, so the caret is valid before the scrolling
    // measures its cell.
    caret = std::clamp(caret, 0, length());
    scroll_to_caret();
    blink = 0;
    if (numeric())
        step_numeric(key, shift, ctrl);
}

// ---- The concrete field ----

int32_t _edt_t::max_len() const { return len_max; }
void _edt_t::set_max_len(int32_t n) { len_max = n; }
rect_t _edt_t::caret_rect() const { return char_rect(caret); }

int32_t _edt_t::select_all()
{
    int32_t n = length();
    if (n > 0) {
        sel_start = 0;
        sel_end = n - 1;
    }
    return n;
}

// Reads an optional sign and the digits after it, and stops at the first other character: "-12ab"
// gives -12, and a text without leading digits gives 0.
int32_t _edt_t::int_value() const
{
    std::u16string_view v = mtext.text().view();
    size_t i = 0;
    bool neg = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
        neg = v[i++] == u'-';
    int64_t acc = 0;
    // The sum saturates one above INT32_MAX, so long digit strings cannot overflow and -2147483648
    // can still be read exactly.
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i)
        acc = std::min<int64_t>(acc * 10 + (v[i] - u'0'), int64_t(INT32_MAX) + 1);
    acc = neg ? -acc : acc;
    return int32_t(std::clamp<int64_t>(acc, INT32_MIN, INT32_MAX));
}

bool _edt_t::set_int_value(int32_t v, bool relayout_now)
{
    // The minimum is applied first, so if the limits cross and both styles are set, the maximum
    // wins.
    if (has_ex_style(ex_edt_clamp_min))
        v = std::max(v, min_val);
    if (has_ex_style(ex_edt_clamp_max))
        v = std::min(v, max_val);
    // Compares values, not texts: "007" stays as it is when 7 is set, and the caller gets false.
    if (v == int_value())
        return false;
    Str t;
    t.set_fmt(has_ex_style(ex_edt_signed) ? u"%+d" : u"%d", v);
    set_text(t, relayout_now);
    // Any number other than v makes update see a change; INT32_MIN has no smaller neighbour, so
    // INT32_MAX stands in for it.
    shown_val = v == INT32_MIN ? INT32_MAX : v - 1;
    return true;
}

void _edt_t::set_text(const Str& text, bool relayout_now)
{
    int32_t old_cells = mtext.run_count();
    Str t(text);
    // Widened to 64 bits because max_len() + 1 would overflow for a limit of INT32_MAX.
    if (int64_t(t.len()) > int64_t(max_len()) + 1) {
        t.cut_after(max_len());
        if (!t.empty() && edt_cpp::is_high(t.at_back(0)))
            t.drop_back(1);
    }
    wnd_t::set_text(t, relayout_now);
    // Without a new layout the cells are still those of the old text, so the caret is kept within
    // both the old cell count and the new length.
    caret = relayout_now ? length() : std::min(old_cells, length());
    recolour_ = true;
}

sz_t _edt_t::avail_size() const
{
    sz_t s = wnd_t::avail_size();
    // Offers a practically unlimited width, so the text is not held to the field's own width and
    // scroll_to_caret moves it instead.
    if (!(text_flags & 0x100))
        s.w = 1000000000;
    return s;
}

void _edt_t::on_shown()
{
    // The first showing starts a numeric field at its minimum, replacing a value set earlier;
    // later showings keep what is there.
    if (numeric() && show_count == 1)
        set_int_value(min_val, true);
}

bool _edt_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // A read-only field skips all editing, but the base class still receives each message, as it
    // does after an edit.
    if (sender == this && !read_only()) {
        switch (m.code) {
        case UI_KEY_DOWN:
            // The modifiers as the key went down: a quick chord may have let them go by the time
            // the message is read.
            edit_key(int32_t(m.a1), (uint32_t(m.a2) & ui_kmod_shift) != 0 || ui_shift_down(),
                     (uint32_t(m.a2) & ui_kmod_ctrl) != 0 || ui_ctrl_down());
            break;
        case UI_LBTN_DOWN:
            if (ui_hover == this) {
                caret = char_index_at(int32_t(m.a1));
                blink = 0;
                // The anchor keeps the index of the press, and later moves select between it and
                // the caret.
                edt_cpp::drag_anchor = caret;
                clear_sel();
            }
            break;
        case UI_MOUSE_MOVE:
            if (ui_capture == this) {
                caret = char_index_at(int32_t(m.a1));
                blink = 0;
                int32_t a = std::clamp(edt_cpp::drag_anchor, 0, length());
                // The unit under the higher index is left out: anchor 2 with caret 5, or anchor 5
                // with caret 2, both select 2..4.
                if (a < caret)
                    sel_start = a, sel_end = caret - 1;
                else if (caret < a)
                    sel_start = caret, sel_end = a - 1;
                scroll_to_caret();
            }
            break;
        case UI_LBTN_DBL:
            if (ui_hover == this && length() > 0) {
                select_all();
                caret = length();
                scroll_to_caret();
            }
            break;
        case UI_TEXT:
            if (ui_focus == this && m.a1) {
                insert_text(Str(reinterpret_cast<const char16_t*>(m.a1)));
                scroll_to_caret();
            }
            break;
        case UI_PARENT_LAID_OUT:
            // A new layout of the window sends the caret to the end, wherever it stood before.
            caret = length();
            scroll_to_caret();
            break;
        default:
            break;
        }
    }
    return wnd_t::on_msg(m, sender);
}

void _edt_t::update()
{
    // The frame's cursor is reset before every update and shown after it, so it is asked for here.
    if ((ui_hover == this || ui_capture == this) && !read_only())
        ui_frame_cursor = 1;
    if (!numeric())
        return;
    int32_t v = int_value();
    // Colouring is skipped while value and limits match what was last shown, unless a text change
    // has set recolour_.
    if (!recolour_ && v == shown_val && min_val == shown_min && max_val == shown_max)
        return;
    recolour_ = false;
    shown_val = v;
    shown_min = min_val;
    shown_max = max_val;
    mtext.set_color(v < min_val || v > max_val ? edt_out_of_range : text_color, 1 | 4);
}

bool wnd_is_edt(const wnd_t* w) { return dynamic_cast<const edt_t*>(w) != nullptr; }

std::unique_ptr<_edt_t> ui_alloc_edt() { return std::make_unique<_edt_t>(); }

_edt_t* ui_new_edt(wnd_t* parent, uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h)
{
    auto e = ui_alloc_edt();
    rect_t r{x, y, w, h};
    ui_setup_wnd(e.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    return ui_create_reg(std::move(e));
}
