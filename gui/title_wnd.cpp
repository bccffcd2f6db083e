/*
 * Adds a title row, with optional icon, right-hand text and buttons, to the top of a scrolling
 * window, and makes plain panels. The row lives in a title record whose height is counted into the
 * top margin, and the methods that change the height or the margins keep the two in step.
 * set_title creates the record, so it has to come before set_title_size and add_title_btn, which
 * do nothing without it. Drawing and tooltip lookup both work from the same row rectangle, so
 * their alignments and fonts must match.
 */
#include "gui/title_wnd.h"

#include "app/draw.h"
#include "app/mtxt_text.h"
#include "app/tex.h"
#include "gui/tool_bar.h"
#include "gui/wnd_internal.h"
#include "gui/wnd_seams.h"

namespace title_wnd_cpp {

// Colours of the title row.
constexpr uint32_t title_bg = 0xFF444444;
constexpr uint32_t title_fg = 0xFFEEEEEE;
constexpr uint32_t right_fg = 0xFFF8F8EE;
// Overlay of a titled window that is not created or disabled.
constexpr uint32_t dis_overlay = 0x11FFFFFF;

// Offers the hot spots of a title text laid out for the row; fills the tooltip record on a hit.
bool title_tip_hit(const Str& text, int32_t font, uint32_t colour, const rect_t& row, int32_t width, int align)
{
    if (text.empty())
        return false;
    mtxt_t t;
    t.set_text(text, {width, 1000000000}, font, &colour, 3);
    const rect_t& b = t.bounds();
    // Centred unless bit 0x4 asks for the right edge. In a 400 x 32 row, a 100 x 20 text starts
    // 150 in and 6 down, or 300 in when right-aligned. This must agree with where draw puts the
    // text, or the hot spots shift.
    pt_t owner{row.x + (row.w - b.w) / 2, row.y + (row.h - b.h) / 2};
    if (align & 0x4)
        owner.x = row.x + row.w - b.w;
    mtxt_tip_hit_t hit;
    // A hot spot with neither text nor help counts as a miss, so the tooltip record is left
    // untouched.
    if (!mtxt_hot_spot_hit(t, owner, hit) || (hit.own_text.empty() && hit.help.empty()))
        return false;
    tip_info_t& rec = tip_record();
    rec.own_text = hit.own_text;
    rec.help = hit.help;
    rec.item = nullptr;  // the laid-out text is gone after this call
    rec.rect = hit.rect;
    // A zero width or mode leaves the record's present value.
    if (hit.width)
        rec.width = hit.width;
    if (hit.mode)
        rec.mode = hit.mode;
    return true;
}

}  // namespace title_wnd_cpp

rect_t title_wnd_t::title_row() const { return title ? rect_t{x, y, w, title->height} : rect_t{}; }

// A 24-high title gets 16-pixel buttons; heights of 32 and 48 get 32.
int32_t title_wnd_t::title_btn_side() const { return title && title->height >= 32 ? 32 : 16; }

rect_t title_wnd_t::rect() const
{
    // With a skinned title the row is left out of the window's rectangle: y 100, height 300 and a
    // title of 48 give y 148, height 252. title_row works from x and y directly and is not
    // affected.
    if (title_skin && title)
        return {x, y + title->height, w, h - title->height};
    return wnd_t::rect();
}

void title_wnd_t::set_margins(int32_t l, int32_t r, int32_t t, int32_t b)
{
    wnd_t::set_margins(l, r, t, b);
    // The base call sets the top margin anew, so the title's height is added again. Callers pass
    // margins without the title.
    if (title)
        margin.t += title->height;
}

int32_t title_wnd_t::set_title(int32_t kind, const Str& text)
{
    using namespace title_wnd_cpp;
    if (kind == 0) {
        if (title) {
            margin.t -= title->height;
            title.reset();
        }
        return 0;
    }
    // The old height is taken out before the new one is added, so repeated calls do not pile up. A
    // top margin of 8 with a 24-high title is 32; changing to kind 2 gives 32 - 24 + 32 = 40.
    if (title)
        margin.t -= title->height;
    else
        title = std::make_unique<title_rec_t>();
    title->text = text;
    title->icon = nullptr;
    title->bg_color = title_bg;
    title->text_color = title_fg;
    text_color = title_fg;
    if (kind == 1) {
        title->height = 24;
        title->font = 16;
        bg_color = 0x33000000;
    } else {
        title->height = 32;
        title->font = 18;
        bg_color = 0xFF222222;
    }
    margin.t += title->height;
    return title->height;
}

void title_wnd_t::set_title_size(int32_t height)
{
    if (!title)
        return;
    // Zero or a negative height keeps the present height but still applies the skin, colours and
    // font for it.
    if (height > 0) {
        margin.t += height - title->height;
        title->height = height;
    }
    Str name;
    name.set_fmt(u"ui/sub_title_%d", title->height);
    title_skin = get_texture(name);
    title->text_color = 0xFFEECC88;
    // No plain fill; draw uses the skin when there is one.
    title->bg_color = 0;
    title->font = title->height == 48 ? 19 : title->height == 32 ? 18 : 16;
}

bool title_wnd_t::init_titled(const Str& text, int32_t kind, uint32_t s, wnd_t* p, const rect_t* r)
{
    init(s, p, r, 0, 0, nullptr);
    set_title(kind, text);
    return true;
}

bool title_wnd_t::init_titled_shown(const Str& text, uint32_t s, wnd_t* p, const rect_t* r)
{
    return init_titled(text, 1, s, p, r);
}

void title_wnd_t::place_title_bar()
{
    if (!wnd_usable(title_bar) || !title)
        return;
    if (title_bar->has_ex_style(0x4000))
        title_bar->move(0, -title->height, 0);
    else
        title_bar->move(w, -title->height, 1);
}

btn_t* title_wnd_t::add_title_btn(const char16_t* icon, uint32_t s)
{
    if (!title)
        return nullptr;
    const int32_t th = title->height, c = title_btn_side();
    // The bar is made with the first button and reused by later ones while it is usable.
    if (!wnd_usable(title_bar)) {
        auto bar = std::make_unique<tool_bar_t>();
        rect_t r{0, 0, th, th};
        ui_setup_wnd(bar.get(), ws_outer_rel, this, &r, 0, 0, nullptr);
        bar->btn_w = bar->btn_h = c;
        bar->spacing = 0;
        // Centres the button in the title's height: 4 for a height of 24, 0 for 32, 8 for 48.
        int32_t inset = (th - c) / 2;
        bar->pad = {inset, inset, inset, inset};
        bar->bg_color = 0;
        title_bar = ui_create_reg(std::move(bar));
    }
    tool_btn_t* b = title_bar->add_btn(nullptr, 0, s, 0, 0);
    if (icon && *icon) {
        b->set_icon(icon);
        b->icon_size = c;
        b->lay_out_text();
    }
    // The new button changes the bar's contents, so the bar is laid out before it is placed.
    title_bar->layout();
    place_title_bar();
    return b;
}

bool title_wnd_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    using namespace title_wnd_cpp;
    // The bar's place depends on w and the title height, so it is set again after a layout; the
    // message still goes on to the base class.
    if (m.code == UI_PARENT_LAID_OUT && sender == this)
        place_title_bar();
    if (m.code == UI_TIP_REQ && sender == this && title) {
        rect_t row = title_row();
        // The centred title is tried first and the right-hand text only if that misses. Fonts and
        // the right-hand alignment are those used in draw.
        if (title_tip_hit(title->text, title->font, title->text_color, row, w, 0x300) ||
            title_tip_hit(title->right_text, 0, right_fg, row, w, 0x204))
            return true;
    }
    return scroll_wnd2_t::on_msg(m, sender);
}

void title_wnd_t::paint()
{
    scroll_wnd2_t::paint();
    // Covers the whole window, title row included, because it uses the plain fields and not
    // rect().
    if (!is_dying() && (!is_created() || has_style(ws_disabled)))
        fill_rect({x, y, w, h}, title_wnd_cpp::dis_overlay);
}

void title_wnd_t::draw()
{
    scroll_wnd2_t::draw();
    if (!title)
        return;
    rect_t row = title_row();
    // The skin takes precedence over the background colour, and a colour of 0 fills nothing.
    if (title_skin)
        draw_skin(skin_3h, title_skin, row, 16);
    else if (title->bg_color)
        fill_rect(row, title->bg_color);
    draw_markup_centered_rect(title->text, row, title->font, title->text_color);
    if (!title->right_text.empty())
        draw_markup(title->right_text, row, 0, title_wnd_cpp::right_fg, 0x204);
    if (title->icon) {
        int32_t c = title_btn_side(), d = (title->height - c) / 2;
        draw_tex(title->icon, {row.x + d, row.y + d, c, c});
    }
}

std::unique_ptr<pnl_t> ui_new_pnl() { return std::make_unique<pnl_t>(); }

wnd_t* ui_new_panel(wnd_t* parent, uint32_t s, int32_t size, uint32_t colour)
{
    auto p = ui_new_wnd();
    ui_setup_wnd(p.get(), s, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    // size is the width for ws_fill_h and the height for ws_fill_w; ws_fill_h wins if both are
    // set, and with neither size is ignored.
    if (s & ws_fill_h)
        p->w = size;
    else if (s & ws_fill_w)
        p->h = size;
    p->bg_color = colour;
    return ui_create_reg(std::move(p));
}
