// The track bar: value arithmetic, drawing and input.
#include "gui/trk.h"

#include <algorithm>
#include <climits>

#include "app/draw.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/debug_out.h"
#include "base/snippet.h"
#include "gui/dlg.h"

namespace trk_cpp {

// The plate under the value text: dark and mostly opaque.
constexpr uint32_t plate_color = 0xD0181818;


// Clamps a 64-bit intermediate into the int range.
int32_t to_i32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The nine skin pictures, looked up once: background, fill and thumb, each plain, disabled, hot.
struct trk_skins_t {
    kept_tex_t bg{u"ui/trk_bg"}, bg_d{u"ui/trk_bg_d"}, bg_h{u"ui/trk_bg_h"};
    kept_tex_t c{u"ui/trk_c"}, c_d{u"ui/trk_c_d"}, c_h{u"ui/trk_c_h"};
    kept_tex_t ptr{u"ui/trk_ptr"}, ptr_d{u"ui/trk_ptr_d"}, ptr_h{u"ui/trk_ptr_h"};
};
// The set is built on the first call, which comes from draw(), and not before main.
trk_skins_t& skins()
{
    static trk_skins_t s;
    return s;
}

// Draws a three-slice picture over a rectangle with caps of that many pixels.
void draw_3h(tex_t* t, const rect_t& r, int cap)
{
    if (t)
        draw_tex_3slice_h(t, r, t->rect(), cap);
}

}  // namespace trk_cpp

// ---- trk_t ----

void trk_t::set_labels(const std::vector<Str>& texts) { labels = texts; }

// A label indexed by the value itself wins, then the format, then the plain number; a value
// outside the labels falls through to the other two. Value 30 of 100 with both the percent and the
// maximum flag reads "30%/100%".
Str trk_t::value_text() const
{
    const int32_t v = value();
    Str text;
    if (!labels.empty() && v >= 0 && size_t(v) < labels.size()) {
        text = labels[size_t(v)];
    } else if (!fmt.empty()) {
        // With trkf_text_max the format receives two integers, value then maximum; without it just
        // the value, so the format's fields must match the flag.
        text = has_ex_style(trkf_text_max) ? str_fmt(fmt.c_str(), v, max()) : str_fmt(fmt.c_str(), v);
    } else {
        const bool pct = has_ex_style(trkf_text_pct);
        text = str_fmt(u"%d", v);
        if (pct)
            text.append(u"%");
        if (has_ex_style(trkf_text_max)) {
            text.append_fmt(u"/%d", max());
            if (pct)
                text.append(u"%");
        }
    }
    // The callback runs last, whichever branch built the text.
    if (text_cb)
        text_cb(text, v);
    return text;
}

// The sum is made in 64 bits and clamped, then set_value applies step and limits. The message goes
// out only if the stored value really changed, so a key press at the end of the range stays
// silent.
void trk_t::step_by(int32_t n)
{
    const int32_t old = value();
    // A step of 0 would make the keys do nothing: such a bar moves by one.
    const int64_t st = std::max(step(), 1);
    set_value(trk_cpp::to_i32(int64_t(old) + int64_t(n) * st));
    if (value() != old)
        notify({UI_VALUE_CHG, old, value()});
}

// ---- _trk_t ----

_trk_t::_trk_t()
{
    bg_color = 0xFF808080;
    mtext.plain = 1;
}

// Keeps lo <= hi, which std::clamp in set_value requires. The current value is not touched, so
// each caller must follow with set_value. A step below 1 is stored as given: set_value then skips
// the rounding and step_by moves by 1.
void _trk_t::store_range(int32_t lo_, int32_t hi_, int32_t st)
{
    if (hi_ < lo_) {
        debug_print(str_fmt(u"track bar: minimum %d above maximum %d, swapped", lo_, hi_));
        std::swap(lo_, hi_);
    }
    if (st < 1)
        debug_print(str_fmt(u"track bar: step %d, moving by 1", st));
    lo = lo_;
    hi = hi_;
    stp = st;
}

// Starts at the middle, taken in 64 bits because hi - lo can exceed 32. The step still applies: 0
// to 10 with step 4 gives 5, which set_value turns into 8.
void _trk_t::set_range(int32_t lo_, int32_t hi_, int32_t st)
{
    store_range(lo_, hi_, st);
    set_value(trk_cpp::to_i32(int64_t(lo) + (int64_t(hi) - lo) / 2));
}

void _trk_t::set_range_value(int32_t lo_, int32_t hi_, int32_t v, int32_t st)
{
    store_range(lo_, hi_, st);
    set_value(v);
}

// Setting the value again brings it in line with the new step; no message is sent.
void _trk_t::set_step(int32_t st)
{
    if (st < 1)
        debug_print(str_fmt(u"track bar: step %d, moving by 1", st));
    stp = st;
    set_value(val);
}

// Positive values go up to the next multiple of the step, counted from 0 and not from lo: with
// step 5, 12 becomes (12 + 4) / 5 * 5 = 15. The clamp comes last, so with hi 12 the result is 12,
// an end that is no multiple. Sends no message; step_by and set_from_x do that.
void _trk_t::set_value(int32_t v)
{
    int64_t w = v;
    if (stp > 1)
        w = int64_t(stp) * ((w + stp - 1) / stp);  // C++ division truncates toward zero
    val = int32_t(std::clamp<int64_t>(w, lo, hi));
}

// A percentage outside 0 to 100 ends at a limit through set_value. For 20 to 60, 50 gives 50 * 40
// / 100 + 20 = 40.
void _trk_t::set_percent(int32_t p)
{
    // 64 bits: the product overflows 32 bits for ranges above about 21 million.
    set_value(trk_cpp::to_i32(int64_t(p) * (int64_t(hi) - lo) / 100 + lo));
}

int32_t _trk_t::percent() const
{
    // An empty range counts as full, which also avoids dividing by zero.
    if (hi == lo)
        return 100;
    return int32_t((int64_t(val) - lo) * 100 / (int64_t(hi) - lo));
}

// Leaves 8 pixels free at each side and centres the groove: a height of 24 gives d = 8 and a
// groove 8 high, an odd height one of 9. A window 16 pixels wide or less yields no positive width,
// which set_from_x checks.
void _trk_t::update_bar_rect()
{
    rect_t r = rect();
    const int32_t d = (r.h - 8) / 2;
    bar_rect = {r.x + 8, r.y + d, r.w - 16, r.h - 2 * d};
}

void _trk_t::set_from_x(int32_t px)
{
    update_bar_rect();
    // A bar without inner width cannot turn a position into a value: the press does nothing.
    if (bar_rect.w <= 0)
        return;
    const int32_t old = val;
    const int64_t range = int64_t(hi) - lo;
    // Half the pixels of one unit are added so that a press picks the nearest value. With 200
    // pixels for 0 to 4, a press at 30 gives (25 + 30) * 100 / 200 = 27 percent, hence 1; without
    // the half it would be 15 percent and 0. Ranges wider than the bar get no shift.
    const int64_t half = range == 0 ? 0 : (bar_rect.w / range) / 2;
    const int64_t p = (half + px - bar_rect.x) * 100 / bar_rect.w;
    set_percent(trk_cpp::to_i32(p));
    // The receiver may destroy the bar, so nothing follows this call here and on_msg tests
    // is_dying() afterwards.
    if (val != old)
        notify({UI_VALUE_CHG, old, val});
}

// Only the bar's own messages are handled, and only while it is enabled; they still go on to the
// base class unless the bar is dying. A drag lasts while drag_x is not -1.
bool _trk_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == this && !trk_disabled()) {
        const pt_t pt{int32_t(m.a1), int32_t(m.a2)};
        switch (m.code) {
        case UI_LBTN_DOWN:
            if (rect().contains(pt)) {
                // thumb_rect is the one from the last draw(). A press on the thumb starts a drag
                // without moving the value.
                if (!thumb_rect.contains(pt))
                    set_from_x(pt.x);
                if (is_dying())
                    return true;
                drag_x = pt.x;
            }
            break;
        case UI_LBTN_UP:
            drag_x = -1;
            break;
        case UI_MOUSE_MOVE:
            // There is no rect() test, so a drag may run past the ends, where the value stays at
            // lo or hi.
            if (drag_x != -1)
                set_from_x(pt.x);
            break;
        case UI_KEY_DOWN: {
            int32_t n = 0;
            switch (int32_t(m.a1)) {
            case 'a': case 's': case key_left: case key_down:
                n = -1;
                break;
            case 'd': case 'w': case key_right: case key_up:
                n = 1;
                break;
            default:
                break;
            }
            // Shift makes ten steps of one: with step 5 a key moves the value by 50.
            if (n != 0)
                step_by(ui_shift_down() ? n * 10 : n);
            break;
        }
        default:
            break;
        }
        if (is_dying())
            return true;
    }
    return trk_t::on_msg(m, sender);
}

// Besides painting, this refreshes bar_rect and thumb_rect, which the mouse handling uses.
// Disabled pictures win over hot ones, and a bar holding the capture stays hot when the mouse
// leaves it.
void _trk_t::draw()
{
    update_bar_rect();
    trk_cpp::trk_skins_t& s = trk_cpp::skins();
    const bool dis = trk_disabled();
    const bool hot = !dis && (ui_hover == this || ui_capture == this);
    tex_t* bg = dis ? s.bg_d.get() : hot ? s.bg_h.get() : s.bg.get();
    tex_t* fill = dis ? s.c_d.get() : hot ? s.c_h.get() : s.c.get();
    tex_t* thumb = dis ? s.ptr_d.get() : hot ? s.ptr_h.get() : s.ptr.get();
    const rect_t r = rect();
    trk_cpp::draw_3h(bg, r, 16);
    const int32_t fill_w = int32_t(int64_t(percent()) * bar_rect.w / 100);
    if (fill_w > 0)
        trk_cpp::draw_3h(fill, {bar_rect.x, bar_rect.y, fill_w, bar_rect.h}, 8);
    // The thumb is centred on the fill's end: a bar 200 wide has a 184-pixel groove, so 50 percent
    // fills 92 and the thumb starts at 76 within it. At 0 and 100 percent it sticks out 8 pixels
    // beyond the window's side.
    thumb_rect = {bar_rect.x + fill_w - 16, r.y + r.h / 2 - 16, 32, 32};
    if (thumb)
        draw_tex(thumb, thumb_rect);

    // trkf_text_none wins over trkf_text_always; with neither, the value shows only while hot. The
    // capture test matters just for a disabled bar, as hot already includes it otherwise.
    if (has_ex_style(trkf_text_none) || (!has_ex_style(trkf_text_always) && !hot && ui_capture != this))
        return;
    Str text = value_text();
    if (text.empty())
        return;
    const uint32_t colour = trk_value_color;
    // The text is laid out before its bounds are read, since the plate is sized from them.
    mtext.set_text(text, {mtxt_unlimited, mtxt_unlimited}, 17, &colour, 3);
    // The value stays centred over the bar and the thumb stays on the fill's end, so at middle
    // values the two meet: a dark plate under the value keeps it readable over the thumb.
    const rect_t b = mtext.bounds();
    fill_rect({r.x + (r.w - b.w) / 2 - 4, r.y + (r.h - b.h) / 2 - 1, b.w + 8, b.h + 2}, trk_cpp::plate_color);
    mtext.draw_in(r, 0x300);
}

// ---- Factories ----

_trk_t* ui_new_trk(wnd_t* parent, uint32_t style, uint32_t trk_flags, int32_t x, int32_t y, int32_t width)
{
    // Registration takes over the ownership, so the returned pointer is only borrowed. The track
    // flags are added after creation and are not yet set during it.
    auto t = std::make_unique<_trk_t>();
    rect_t r{x, y, width, 24};
    ui_setup_wnd(t.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    _trk_t* bar = ui_create_reg(std::move(t));
    bar->ex_style |= trk_flags;
    return bar;
}

_trk_t* ui_new_trk_row(wnd_t* parent, const Str& caption, int32_t lo, int32_t hi, int32_t st, uint32_t trk_flags,
                       int32_t width, uint32_t lbl_style)
{
    auto l = ui_new_lbl();
    l->set_font(17);
    l->text_color = trk_caption_color;
    l->set_text(caption, false);
    rect_t lr{0, 0, 256, 24};
    ui_setup_wnd(l.get(), lbl_style, parent ? parent : &ui_desktop_wnd(), &lr, 0, 0, nullptr);
    lbl_t* lbl = ui_create_reg(std::move(l));
    // The bar is a child of the label, so the label stays reachable as the parent of the returned
    // bar. set_range leaves the bar at the middle value.
    _trk_t* bar = ui_new_trk(lbl, ws_dock_right, trk_flags, 0, 0, width);
    bar->set_range(lo, hi, st);
    return bar;
}

_trk_t* ui_new_chk_trk_row(chk_t** out_chk, wnd_t* parent, const Str& caption, int32_t lo, int32_t hi, int32_t st,
                           uint32_t trk_flags, int32_t width, uint32_t chk_style)
{
    chk_t* c = ui_new_chk(parent, caption, Str(), chk_style, 256, 24, 17, trk_caption_color);
    // The check box pointer is optional; the bar is placed inside the box either way.
    if (out_chk)
        *out_chk = c;
    _trk_t* bar = ui_new_trk(c, ws_dock_right, trk_flags, 0, 0, width);
    bar->set_range(lo, hi, st);
    return bar;
}
