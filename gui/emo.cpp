// Editable memo: caret, selection, mouse selection, editing keys, clipboard and typed text.
#include <algorithm>
#include <climits>

#include "app/draw.h"
#include "app/font.h"
#include "app/frame_timer.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "gui/caret_sel.h"
#include "gui/mmo.h"
#include "gui/wnd_seams.h"

// Caret index where the last press inside a memo landed, -1 when no drag is under way. All memos
// share it, so the mouse-move handler also checks that ui_capture is this memo.
int32_t emo_drag_anchor = -1;

namespace emo_cpp {

constexpr int32_t emo_key_backspace = 8;
constexpr int32_t emo_key_delete = 127;
constexpr int32_t emo_key_return = 13;
// An SDL keycode: scancode 0x58 with bit 30 set, the form SDL gives to keys that have no character
// of their own.
constexpr int32_t emo_key_kp_enter = 0x40000058;

bool emo_is_high(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool emo_is_low(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Cuts a text after max_len units without leaving half a surrogate pair.
void emo_cut(Str& t, int32_t max_len)
{
    if (t.len() <= max_len)
        return;
    // The index is that of the last unit kept: with max_len 5, units 0..4 stay. For a max_len of
    // zero or less the result here does not matter, since the next step empties the text.
    t.cut_after(std::max(max_len, 0) - 1);
    if (max_len <= 0)
        t.assign(u"");
    // The cut may fall between the halves of a pair. With max_len 3, two letters followed by a
    // pair (4 units) are cut to 3, then the stranded high half goes too and 2 units remain.
    if (!t.empty() && emo_is_high(t.at_back(0)))
        t.drop_back(1);
}

}  // namespace emo_cpp

// Makes one pass and turns each CR LF or single CR into one LF, so "a\r\nb\rc" becomes "a\nb\nc".
// Whole surrogate pairs are copied, a lone half becomes U+FFFD, and tabs and other control
// characters pass through. The output is never longer than the input, so the reserve is enough.
Str emo_clean_text(const Str& s)
{
    std::u16string_view v = s.view();
    std::u16string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        char16_t c = v[i];
        if (c == u'\r') {
            out.push_back(u'\n');
            if (i + 1 < v.size() && v[i + 1] == u'\n')
                ++i;
        } else if (emo_cpp::emo_is_high(c) && i + 1 < v.size() && emo_cpp::emo_is_low(v[i + 1])) {
            out.push_back(c);
            // Takes the low half along with its high half; otherwise the next round would see it
            // as a lone surrogate.
            out.push_back(v[++i]);
        } else if (emo_cpp::emo_is_high(c) || emo_cpp::emo_is_low(c)) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return Str(std::u16string_view(out));
}

emo_t::emo_t()
{
    class_style = ws_mmo_wrap;
    always_v = 1;
    mtext.plain = 1;
    mtext.flags |= mtf_no_break_runs;
}

void emo_t::set_text(const Str& text, bool relayout_now)
{
    // Cleaning comes before the cut, so max_len counts a line break as one unit even when it
    // arrived as CR LF.
    Str t = emo_clean_text(text);
    emo_cpp::emo_cut(t, max_len);
    mmo_t::set_text(t, relayout_now);
    caret = length();
    // The old indexes belong to the replaced text and could lie past the end of the new one.
    sel_a = sel_b = -1;
}

void emo_t::relayout() { lay_out_text_and_notify(); }

// Erases the inclusive range sel_a..sel_b and leaves the caret where it began. A false return
// changes nothing, which lets Backspace and Delete fall back to a single character.
bool emo_t::delete_sel()
{
    if (!has_sel())
        return false;
    Str t(mtext.text());
    // Both ends are inclusive, hence the + 1: a selection 2..4 erases 3 units from index 2.
    t.erase(sel_a, sel_b - sel_a + 1);
    // Writes straight into the layout's text rather than through set_text, which would send the
    // caret to the end.
    mtext.layout.text.assign(t);
    caret = sel_a;
    sel_a = sel_b = -1;
    relayout();
    return true;
}

void emo_t::insert_text(const Str& raw)
{
    Str s = emo_clean_text(raw);
    // The selection goes first, so the space it frees counts towards the room worked out below.
    delete_sel();
    Str t(mtext.text());
    caret = std::clamp(caret, 0, t.len());
    // Whatever lies past max_len is cut anyway: never build more than that.
    int64_t room = int64_t(max_len) - t.len();
    // With max_len 10 and 8 units present, a 5-unit insert is shortened to 2. The room is negative
    // when the text is already too long, and then nothing is inserted.
    if (room < s.len())
        s = s.left(int32_t(std::max<int64_t>(room, 0)));
    // Shortening can split a pair. The stray half is dropped before added is taken, so the caret
    // moves only by what really goes in.
    if (!s.empty() && emo_cpp::emo_is_high(s.at_back(0)))
        s.drop_back(1);
    const int32_t added = s.len();
    t.insert(s.c_str(), caret);
    // After the limit above, this cuts only a text that was already longer than max_len.
    emo_cpp::emo_cut(t, max_len);
    mtext.layout.text.assign(t);
    relayout();
    caret = std::clamp(int32_t(std::min<int64_t>(int64_t(caret) + added, INT32_MAX)), 0, length());
}

// Leaves the caret alone; a caller that wants it at the end, such as the double click, moves it
// itself. An empty text has no valid inclusive range, so nothing is set.
void emo_t::select_all()
{
    if (length() > 0) {
        sel_a = 0;
        sel_b = length() - 1;
    }
}

// Screen rectangle of a character's cell, reading layout run i as character i. An index outside
// the cells gives the place just after the last one: with three cells 8 wide in a row, index 3
// lies at x 24 from the row's start. An empty text still yields a rectangle of the font's height,
// so the caret can be drawn.
rect_t emo_t::caret_rect(int32_t index) const
{
    pt_t o = text_pos();
    const rect_t& b = mtext.bounds();
    int32_t cells = std::min(mtext.run_count(), length());
    if (cells <= 0)
        return {o.x, o.y, 24, font_height(font)};
    rect_t r;
    if (index >= 0 && index < cells) {
        r = mtext.run_pos(index);
    } else {
        r = mtext.run_pos(cells - 1);
        r.x += r.w;
    }
    return {o.x + b.x + r.x, o.y + b.y + r.y, r.w, r.h};
}

// Finds the caret index for a screen point by testing the cells in turn. The right half of a cell
// means the index after it: in a cell at x 100 and 10 wide, 105 gives i and 106 gives i + 1,
// snapped so as not to split a pair. A point in a row but on none of its cells uses the row's
// rightmost cell; a point in no row gives the text's end.
int32_t emo_t::index_at(pt_t p) const
{
    int32_t cells = std::min(mtext.run_count(), length());
    int32_t best = -1, best_right = INT32_MIN;
    for (int32_t i = 0; i < cells; ++i) {
        rect_t r = caret_rect(i);
        bool in_row = p.y >= r.y && p.y < r.y + std::max(r.h, 1);
        if (in_row && p.x >= r.x && p.x < r.x + r.w)
            return text_snap(mtext.text(), p.x > r.x + r.w / 2 ? i + 1 : i, p.x > r.x + r.w / 2);
        if (in_row && r.x + r.w > best_right) {
            best_right = r.x + r.w;
            best = i;
        }
    }
    if (best < 0)
        return length();
    // The line break run ends its line: the caret goes before it, not onto the next line.
    if (mtext.text().at(best) == u'\n')
        return best;
    return std::min(best + 1, length());
}

// Scrolls only as far as needed. With the scroll at 100 and a view 50 high, a caret line ending at
// 170 scrolls to 120, while a line above the view is brought to its top edge.
void emo_t::follow_caret()
{
    // The caret's line, as an offset from the top of the content, kept between the view's edges.
    rect_t k = caret_rect(caret);
    // The pads count with the line, so the first and last lines show their margins too.
    int64_t top = int64_t(k.y) - content.y - text_pad.t;
    int64_t bottom = int64_t(k.y) - content.y + k.h + text_pad.b;
    int64_t sy = scroll_y();
    if (top < sy)
        scroll_to_y(int32_t(std::max<int64_t>(top, 0)));
    else if (bottom > sy + view.h)
        scroll_to_y(int32_t(bottom - view.h));
}

// Deleting and caret keys need some text, but the Ctrl commands and Return also work in an empty
// memo. Every key, handled or not, ends with the caret clamped and scrolled into view and the
// blink restarted, so the caret shows at once.
void emo_t::edit_key(int32_t key, bool shift, bool ctrl)
{
    using namespace emo_cpp;
    const int32_t n = length();
    if (n > 0) {
        if (key == emo_key_backspace) {
            if (!delete_sel() && caret > 0) {
                // Snapping down removes a pair as a whole: with the caret at 4 behind a pair at
                // 2..3, index 3 becomes 2 and two units go.
                int32_t from = text_snap(mtext.text(), caret - 1, false);
                Str t(mtext.text());
                t.erase(from, caret - from);
                mtext.layout.text.assign(t);
                caret = from;
                relayout();
            }
        } else if (key == emo_key_delete) {
            if (!delete_sel() && caret < n) {
                // Snaps upwards for the same reason: before a pair at 2..3, index 3 becomes 4. The
                // caret itself stays put.
                int32_t to = text_snap(mtext.text(), caret + 1, true);
                Str t(mtext.text());
                t.erase(caret, to - caret);
                mtext.layout.text.assign(t);
                relayout();
            }
        } else if (key == key_home || key == key_end || key == key_right || key == key_left) {
            caret_sel_t cs{caret, sel_a, sel_b, n};
            cs.move(key, caret_target(mtext.text(), caret, key), shift);
        }
    }
    const bool enter = key == emo_key_return || key == emo_key_kp_enter;
    if (ctrl) {
        if (key == 'a') {
            select_all();
        } else if (key == 'c' || key == 'x') {
            if (has_sel()) {
                // Copying must come before the cut, because delete_sel resets the indexes used
                // here.
                clipboard_set_text(mtext.text().mid(sel_a, sel_b - sel_a + 1));
                if (key == 'x')
                    delete_sel();
            }
        } else if (key == 'v') {
            // Without this test an empty clipboard would still delete the selection, since
            // insert_text removes it first.
            if (clipboard_has_text())
                insert_text(clipboard_get_text());
        }
    }
    // Going through insert_text makes a line break replace the selection and obey max_len like
    // typed text.
    if (enter)
        insert_text(Str(u"\n"));
    caret = std::clamp(caret, 0, length());
    follow_caret();
    blink = 0;
}

// Acts only on the memo's own messages and only while bit 0x1 of ex_style is clear. Each message
// then goes on to the base class, whose result is returned.
bool emo_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == this && !(ex_style & 0x1)) {
        const bool over = ui_hover == this && mouse_in_view();
        switch (m.code) {
        case UI_PARENT_LAID_OUT:
            caret = length();
            follow_caret();
            break;
        case UI_TEXT:
            if (ui_focus == this && m.a1) {
                insert_text(Str(reinterpret_cast<const char16_t*>(m.a1)));
                follow_caret();
            }
            break;
        case UI_KEY_DOWN:
            // The modifiers as the key went down: a quick chord may have let them go by the time
            // the message is read.
            edit_key(int32_t(m.a1), (uint32_t(m.a2) & ui_kmod_shift) != 0 || ui_shift_down(),
                     (uint32_t(m.a2) & ui_kmod_ctrl) != 0 || ui_ctrl_down());
            break;
        case UI_LBTN_DOWN:
            if (over) {
                caret = index_at({int32_t(m.a1), int32_t(m.a2)});
                blink = 0;
                emo_drag_anchor = caret;
                sel_a = sel_b = -1;
            }
            break;
        case UI_LBTN_UP:
            if (over)
                emo_drag_anchor = -1;
            break;
        case UI_MOUSE_MOVE:
            if (over && ui_capture == this) {
                caret = index_at({int32_t(m.a1), int32_t(m.a2)});
                blink = 0;
                if (emo_drag_anchor >= 0) {
                    // The text may have become shorter since the press, so the anchor is limited
                    // again. The selection's last index is inclusive: anchor 5 with caret 8
                    // selects 5..7, and with caret 2 it selects 2..4.
                    int32_t a = std::min(emo_drag_anchor, length());
                    if (a < caret)
                        sel_a = a, sel_b = caret - 1;
                    else if (caret < a)
                        sel_a = caret, sel_b = a - 1;
                }
                follow_caret();
            }
            break;
        case UI_LBTN_DBL:
            if (over && length() > 0) {
                select_all();
                caret = length();
                follow_caret();
            }
            break;
        default:
            break;
        }
    }
    return mmo_t::on_msg(m, sender);
}

// Keeps the selection's screen rectangles, one per row, and rebuilds them when the selection or
// the content's origin has changed. Scrolling moves that origin, so it counts as a change.
void emo_t::update_sel_rects()
{
    int32_t cx = content.x, cy = content.y;
    if (sel_a == sel_seen_a && sel_b == sel_seen_b && cx == seen_x && cy == seen_y)
        return;
    sel_seen_a = sel_a;
    sel_seen_b = sel_b;
    seen_x = cx;
    seen_y = cy;
    sel_rects.clear();
    if (!has_sel())
        return;
    int32_t prev_x = INT32_MIN;
    for (int32_t i = sel_a; i <= sel_b && i < mtext.run_count(); ++i) {
        rect_t r = caret_rect(i);
        // A cell that does not lie further right than the previous one starts a new row. Cells at
        // x 100, 108, 116 and then 100, each 8 wide, give one rectangle 24 wide and begin a
        // second.
        if (sel_rects.empty() || r.x <= prev_x) {
            sel_rects.push_back(r);
        } else {
            rect_t& cur = sel_rects.back();
            cur.w = r.x + r.w - cur.x;
            cur.h = std::max(cur.h, r.y + r.h - cur.y);
        }
        prev_x = r.x;
    }
}

void emo_t::update()
{
    mmo_t::update();
    if ((ui_hover == this || ui_capture == this) && !(ex_style & 0x1) && mtext.vis.contains(mouse_logical_pos()))
        ui_frame_cursor = 1;  // shown at the frame's end; set_cursor here would be undone by it
    update_sel_rects();
}

void emo_t::draw_pre() { clip_.push(mtext.vis); }

void emo_t::draw_post() { clip_.pop(); }

void emo_t::draw_text()
{
    // Catches a selection or scroll change made since update(); with nothing changed it returns at
    // once. The fills come before the text so that they lie under it.
    update_sel_rects();
    for (const rect_t& r : sel_rects)
        fill_rect(r, emo_sel_color);
    wnd_t::draw_text();
}

void emo_t::draw_imgs()
{
    mmo_t::draw_imgs();
    if (ex_style & 0x1)
        return;
    const rect_t& v = mtext.vis;
    uint32_t c = is_focus() ? emo_frame_focus : is_hover() ? emo_frame_hover : emo_frame_idle;
    // On the visible rectangle's own edge: the clip of draw_pre would hide a frame outside it.
    draw_rect(v, c);
    if (is_focus()) {
        blink += frame_dt();
        // The caret shows for the first half second of each cycle and is hidden until the cycle
        // restarts after one second. Time advances only while the memo has focus.
        if (blink < 0.5) {
            rect_t k = caret_rect(caret);
            // caret_rect returns the whole cell, so only its left pixel column is filled.
            fill_rect({k.x, k.y, 1, k.h}, emo_caret_color);
        } else if (blink > 1.0) {
            blink = 0;
        }
    }
}

// A null pointer gives false, and classes derived from emo_t count as memos.
bool wnd_is_emo(const wnd_t* w) { return dynamic_cast<const emo_t*>(w) != nullptr; }
