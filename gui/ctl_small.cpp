// Small input controls: the number field, the bonus spinner, the page index control, and two
// display controls, the group header and the image control.
#include <algorithm>

#include "app/draw.h"
#include "app/tex.h"
#include "base/num.h"
#include "base/snippet.h"
#include "gui/cbo.h"

namespace ctl_small_cpp {

// An icon step button docked left or right: icon size 16, width 20, repeating while held.
btn_t* ctl_step_btn(wnd_t* parent, uint32_t style, const char16_t* icon)
{
    // The button is created at 48 x 48, then set_size narrows it to 20 and keeps the height it has
    // by then. _idx_ctl_t uses this too but takes the repeat bit off again.
    btn_t* b = ui_new_icon_btn(parent, style, icon, Str(), 48, 48, 1);
    b->ex_style |= wsx_auto_repeat;
    b->icon_size = 16;
    b->set_size(20, b->h);
    return b;
}

// The number field edit: fills the rest.
_edt_t* ctl_fill_edit(wnd_t* parent, uint32_t ex)
{
    // 256 x 32 is a starting size, since 0xC00000 fills both ways. The edit has to be created
    // after the docked buttons to get the space between them.
    _edt_t* e = ui_new_edt(parent, 0xC00000, 0, 0, 256, 32);
    e->ex_style |= ex;
    return e;
}


}  // namespace ctl_small_cpp

// ---- Number field ----

void _num_ui_t::create()
{
    using namespace ctl_small_cpp;
    // Each side is built from the outside in, so the row reads: minimum, minus 10, minus 1, edit,
    // plus 1, plus 10, maximum.
    to_min = ctl_step_btn(this, 0x804000, u"ico/_s_a69");
    minus10 = ctl_step_btn(this, 0x804000, u"ico/_s_a62");
    minus1 = ctl_step_btn(this, 0x804000, u"ico/_s_a61");
    to_max = ctl_step_btn(this, 0x810000, u"ico/_s_a59");
    plus10 = ctl_step_btn(this, 0x810000, u"ico/_s_a52");
    plus1 = ctl_step_btn(this, 0x810000, u"ico/_s_a51");
    edit = ctl_fill_edit(this, ex_edt_numeric | ex_edt_clamp_min);
    edit->set_text(Str(u"0"), false);
    wnd_t::create();
}

// The tens buttons land on multiples of ten, with the division cutting towards zero: from 37, plus
// gives 47 / 10 * 10 = 40 and minus gives 27 / 10 * 10 = 20. From 40 they give 50 and 30. After a
// step the message still goes on to the base class.
bool _num_ui_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender && sender != this && edit) {
        // Held in 64 bits so that adding or subtracting 10 near the 32-bit limits cannot overflow
        // before clamp32 is applied.
        int64_t a = value();
        int64_t to = a;
        if (sender == to_min)
            to = min();
        else if (sender == to_max)
            to = max();
        else if (sender == minus1)
            to = a - 1;
        else if (sender == plus1)
            to = a + 1;
        else if (sender == minus10)
            to = (a - 10) / 10 * 10;
        else if (sender == plus10)
            to = (a + 10) / 10 * 10;
        // A step that leads nowhere, such as the minimum button at the minimum, sends no notice.
        // value() is read again for the notice, so listeners get what the edit holds, not what was
        // asked for.
        int32_t t = clamp32(to);
        if (t != a && set_value(t))
            notify({UI_VALUE_CHG, intptr_t(a), value()});
    }
    return wnd_t::on_msg(m, sender);
}

// The tip belongs to the edit; the step buttons get none from here.
void _num_ui_t::set_tip(const Str& text, int32_t mode)
{
    if (edit)
        edit->set_tip(text, mode);
}

void _num_ui_t::set_tip_text(const Str& text)
{
    if (edit)
        edit->set_tip_text(text);
}

// Returns false when there is no edit yet, so a value set before create() is not kept.
bool _num_ui_t::set_value(int32_t v) { return edit && edit->set_int_value(v, true); }
int32_t _num_ui_t::value() const { return edit ? edit->int_value() : 0; }
// Moves the bound alone; the current value is not touched here.
void _num_ui_t::set_min(int32_t v)
{
    if (edit)
        edit->min_val = v;
}
int32_t _num_ui_t::min() const { return edit ? edit->min_val : 0; }
void _num_ui_t::set_max(int32_t v)
{
    if (edit)
        edit->max_val = v;
}
int32_t _num_ui_t::max() const { return edit ? edit->max_val : 0; }

// ---- Bonus spinner ----

void _bns_ui_t::create()
{
    minus = ui_new_small_btn(0, this, u"ico/c_sub_16", Str(), 0x804000, 0, 0, -1);
    plus = ui_new_small_btn(0, this, u"ico/c_add_16", Str(), 0x810000, 0, 0, -1);
    minus->ex_style |= wsx_auto_repeat;
    plus->ex_style |= wsx_auto_repeat;
    // Created after the two docked buttons, as it fills the rest.
    edit = ctl_small_cpp::ctl_fill_edit(this, 0x1F);
    edit->set_skin(u"ui/sub_bg_k", 0, 0);
    edit->set_font(18);
    edit->text_color = 0xFF6699EE;
    edit->text_flags = 0x300;
    // A value equal to the empty text's 0 would otherwise never be written.
    edit->set_text(Str(u"+0"), false);
    wnd_t::create();
}

bool _bns_ui_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender && (sender == minus || sender == plus) && edit) {
        int32_t a = value();
        // The sum is made in 64 bits: 2147483647 + 1 becomes 2147483648 and is clamped back, where
        // a 32-bit sum would overflow.
        int32_t to = clamp32(int64_t(a) + (sender == plus ? 1 : -1));
        if (set_value(to))
            notify({UI_VALUE_CHG, a, value()});
    }
    return wnd_t::on_msg(m, sender);
}

void _bns_ui_t::update()
{
    wnd_t::update();
    if (!edit)
        return;
    // Each button is enabled while there is room on its side: with bounds 0 to 5 and value 0,
    // minus is disabled and plus enabled. The edit is created after both buttons, so the check
    // above covers them too.
    minus->enable(min() < value());
    plus->enable(value() < max());
}

void _bns_ui_t::set_tip(const Str& text, int32_t mode)
{
    if (edit)
        edit->set_tip(text, mode);
}

void _bns_ui_t::set_tip_text(const Str& text)
{
    if (edit)
        edit->set_tip_text(text);
}

bool _bns_ui_t::set_value(int32_t v) { return edit && edit->set_int_value(v, true); }
int32_t _bns_ui_t::value() const { return edit ? edit->int_value() : 0; }
// The buttons do not react at once; update() compares the value with the new bound when it next
// runs.
void _bns_ui_t::set_min(int32_t v)
{
    if (edit)
        edit->min_val = v;
}
int32_t _bns_ui_t::min() const { return edit ? edit->min_val : 0; }
void _bns_ui_t::set_max(int32_t v)
{
    if (edit)
        edit->max_val = v;
}
int32_t _bns_ui_t::max() const { return edit ? edit->max_val : 0; }

// ---- Page index control ----

void _idx_ctl_t::create()
{
    left = ctl_small_cpp::ctl_step_btn(this, 0x804000, u"ico/idx_left");
    right = ctl_small_cpp::ctl_step_btn(this, 0x810000, u"ico/idx_right");
    // Takes off the repeat that ctl_step_btn sets, so holding a button does not run through the
    // pages.
    left->ex_style &= ~wsx_auto_repeat;
    right->ex_style &= ~wsx_auto_repeat;
    auto l = ui_new_lbl();
    rect_t r{0, 0, 256, 24};
    ui_setup_wnd(l.get(), 0xC00000, this, &r, 0, 0, nullptr);
    label = ui_create_reg(std::move(l));
    label->bg_color = 0;
    label->set_font(17);
    label->text_color = 0xFF808080;
    label->text_flags = 0x300;
    Str tip = text_name(u"s_act_bar_pg_tip");
    tip += u"\n\n";
    tip += mk_key_caps({113, 101, 0x4000003A, 0x4000003B, 0x4000003C, 0x4000003D}, 0);
    label->set_tip(tip, 1);
    wnd_t::create();
}

bool _idx_ctl_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // The index counts from 0 and the label from 1, so index 0 shows as 1. The text is compared
    // first because setting it with true asks for a layout, which is not wanted on each update.
    if (m.code == UI_UPDATE && sender == this && label) {
        Str s;
        s.set_fmt(u"%d", index + 1);
        if (!label->mtext.text().equals(s))
            label->set_text(s, true);
    } else if (m.code == UI_COMMAND && sender && (sender == left || sender == right)) {
        int32_t old = index;
        // No pages: nothing to step through (the wrap below would divide by zero).
        if (count > 0) {
            int64_t n = count;
            // Wraps at both ends. With 5 pages, right from index 4 gives 5 % 5 = 0. Left from
            // index 0 gives -1 % 5 = -1 in C++, so the line below adds 5 and gets 4.
            int64_t i = (int64_t(index) + (sender == right ? 1 : -1)) % n;
            index = int32_t(i < 0 ? i + n : i);
        }
        // The new index is stored before the notice goes out, so a listener can read it from the
        // control. With a single page at index 0 nothing changes and no notice is sent.
        if (index != old)
            notify({UI_VALUE_CHG, old, index});
    }
    return wnd_t::on_msg(m, sender);
}

// ---- Group header and image control ----

grp_hdr_t::grp_hdr_t()
{
    // draw() leaves the gap between its two lines in the middle, so the caption has to be centred
    // to sit in it.
    text_flags |= 0x300;
    bg_color = 0;
}

// Draws a line on each side of the caption, 8 pixels away from it. With width 300 and text 84,
// each line is 150 - 100 / 2 = 100 wide and the right one starts at 100 + 84 + 16 = 200. A caption
// too wide to leave room, or a missing texture, gives no lines, just the caption.
void grp_hdr_t::draw()
{
    rect_t W = rect();
    int32_t tw = mtext.bounds().w;
    int32_t lw = W.w / 2 - (tw + 16) / 2;
    if (tex_t* t = texture_if_exists(Str(u"ui/hr_l")); t && lw > 0) {
        rect_t left{W.x, W.y, lw, W.h};
        rect_t right{left.x + lw + tw + 16, W.y, lw, W.h};
        draw_tex_aligned_flip(t, left, 0x300, 0);
        draw_tex_aligned_flip(t, right, 0x300, 1);
    }
    wnd_t::draw();
}

// Without an alignment bit for an axis, the picture takes the full content size on that axis. With
// content x = 10, width 100 and a picture 40 wide, right (0x10000) gives x = 70 and centred
// (0x100000) gives x = 40. A picture larger than the content sticks out, on both sides when
// centred. The position is worked out before the size is overwritten, as it needs the old one.
rect_t img_t::img_rect() const
{
    rect_t a = content_rect();
    if (!img)
        return a;
    sz_t s = img->size();
    if (img_align & 0x10000)
        a.x += a.w - s.w, a.w = s.w;
    else if (img_align & 0x100000)
        a.x += (a.w - s.w) / 2, a.w = s.w;
    if (img_align & 0x20000)
        a.y += a.h - s.h, a.h = s.h;
    else if (img_align & 0x200000)
        a.y += (a.h - s.h) / 2, a.h = s.h;
    return a;
}

void img_t::draw_imgs()
{
    if (!img)
        return;
    draw_tex_tinted(img, img_color, img_rect());
}

// ---- Factories ----

namespace ctl_small_cpp {

// Sets up, creates and registers a window of w x h.
template <class T>
T* ctl_make(wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    auto c = std::make_unique<T>();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(c.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    return ui_create_reg(std::move(c));
}

}  // namespace ctl_small_cpp

_num_ui_t* ui_new_num(wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    return ctl_small_cpp::ctl_make<_num_ui_t>(parent, style, w, h);
}

_bns_ui_t* ui_new_bns(wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    return ctl_small_cpp::ctl_make<_bns_ui_t>(parent, style, w, h);
}

_idx_ctl_t* ui_new_idx_ctl(wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    return ctl_small_cpp::ctl_make<_idx_ctl_t>(parent, style, w, h);
}

grp_hdr_t* ui_new_grp_hdr(wnd_t* parent, const Str& caption, uint32_t style, const uint32_t* colour, int32_t font,
                          int32_t h, int32_t w)
{
    grp_hdr_t* g = ctl_small_cpp::ctl_make<grp_hdr_t>(parent, style, w, h);
    g->set_font(font);
    // Null keeps the text colour the control was created with.
    if (colour)
        g->text_color = *colour;
    g->set_text(caption, false);
    return g;
}

img_t* ui_new_img(const char16_t* name, wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    // The size is the caller's and is not taken from the picture; img_align decides how the
    // picture sits in it.
    img_t* i = ctl_small_cpp::ctl_make<img_t>(parent, style, w, h);
    i->set_img_name(name, nullptr);
    return i;
}
