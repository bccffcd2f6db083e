// The tab strip list: layout, hover, selection and drawing of its tabs.
#include "gui/tab_strip.h"

#include <algorithm>

#include "app/draw.h"
#include "app/run_loop.h"
#include "app/tex.h"

// Keeps a strip of tabs with at most one selected, places them in a row or column, and draws them.
// Layout is not stored as valid or stale: drawing, hit testing and recolouring each run
// lay_out_items() first, so the rectangles follow changes to size, flags or gaps. Mouse messages
// turn a point into an index through item_at(), which feeds the hot tab and select(). The
// selection lives both in sel and in the marked flags, and select() keeps the two in step.
tab_list_t::tab_list_t() { text_color = 0xFFF8F8EE; }

int32_t tab_list_t::add_item(const Str& caption, const Str& tip, const char16_t* icon, const uint32_t* icon_color)
{
    tab_item_t it;
    it.caption = caption;
    it.tip = tip;
    if (icon && *icon)
        it.icon = get_texture(Str(icon));
    if (icon_color)
        it.icon_color = *icon_color;
    items.push_back(std::move(it));
    return count() - 1;
}

// The pointer goes into the items vector, so a later add_item() may leave it dangling.
tab_item_t* tab_list_t::item(int32_t i) { return i >= 0 && i < count() ? &items[size_t(i)] : nullptr; }

void tab_list_t::select(int32_t i)
{
    // -1 passes and clears the selection; other indexes out of range leave it as it was.
    if (i < -1 || i >= count())
        return;
    const int32_t prev = sel;
    for (int32_t k = 0; k < count(); ++k)
        items[size_t(k)].marked = k == i;
    sel = i;
    // Sent after sel and the marks are updated, so a handler sees the new state. Choosing a tab
    // before the strip is live is silent.
    if (prev != i && is_live())
        notify({UI_SEL_CHG, prev, i});
}

void tab_list_t::set_frame_skins(int32_t fw, int32_t fh)
{
    // The colours are cleared for every size, but skins and mode change only when a case below
    // fits: 128x40 fits none and keeps the earlier pictures.
    sel_bg_color = sel_frame_color = hot_frame_color = 0;
    icon_tint_sel = 0xFFFFFFFF;
    const char16_t* s = nullptr;
    const char16_t* h = nullptr;
    if (fw <= 64 && fh <= 64)
        s = u"ui/li_64_bdr_sel", h = u"ui/li_64_bdr_hot", frame_mode = 0;
    else if (fw == 128 && fh == 48)
        s = u"ui/li_128x48_bdr_sel", h = u"ui/li_128x48_bdr_hot", frame_mode = 1;
    else if (fw > 64 && fh > 64)
        s = u"ui/z_sel", h = u"ui/z_hot", frame_mode = 0;
    if (s) {
        sel_frame_skin = get_texture(Str(s));
        hot_frame_skin = get_texture(Str(h));
    }
}

void tab_list_t::lay_out_items()
{
    const rect_t c = client_rect();
    const bool column = has_ex_style(tls_column);
    int32_t px = c.x, py = c.y;
    for (tab_item_t& it : items) {
        // A hidden tab gets an empty rectangle and takes no space or gap.
        if (it.flags & lif_hidden) {
            it.r = {};
            continue;
        }
        if (column) {
            it.r = {c.x, py, item_w, item_h};
            py += item_h + gap;
        } else {
            // A row wraps when the next tab would pass the right edge (never before the first).
            if (px > c.x && px + item_w > c.x + c.w && !has_ex_style(tls_row)) {
                // With a client width of 300, tabs of 128 and no gap, the third would end at 384,
                // so it starts the next line.
                px = c.x;
                py += item_h + gap;
            }
            it.r = {px, py, item_w, item_h};
            px += item_w + gap;
        }
        // Captions are laid out again only when the font differs; a new caption alone does not
        // trigger it.
        if (it.text_font != font) {
            it.text.set_text(it.caption, {mtxt_unlimited, mtxt_unlimited}, font, &text_color, 3);
            it.text_font = font;
        }
    }
}

void tab_list_t::measure(sz_t& size, bool auto_w, bool)
{
    if (!auto_w)
        return;
    int32_t shown = 0;
    for (const tab_item_t& it : items)
        shown += (it.flags & lif_hidden) ? 0 : 1;
    // Three shown tabs of 128 with gap 4 give 3 * 132 - 4 = 392. The 64-bit product cannot
    // overflow before the clamp.
    const int64_t wide = has_ex_style(tls_column) ? item_w : int64_t(shown) * (item_w + gap) - (shown ? gap : 0);
    size.w = int32_t(std::min<int64_t>(wide, wnd_no_max));
}

int32_t tab_list_t::item_at(pt_t p)
{
    lay_out_items();
    for (int32_t i = 0; i < count(); ++i)
        if (!(items[size_t(i)].flags & lif_hidden) && items[size_t(i)].r.contains(p))
            return i;
    return -1;
}

void tab_list_t::recolour(uint32_t marked_colour, uint32_t other_colour)
{
    // Layout comes first because setting a caption's text applies text_color, which would
    // otherwise replace these colours at the next draw.
    lay_out_items();
    for (tab_item_t& it : items)
        it.text.set_color(it.marked ? marked_colour : other_colour, 1);
}

bool tab_list_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == this && enabled_chain()) {
        const pt_t p{int32_t(m.a1), int32_t(m.a2)};
        switch (m.code) {
        case UI_MOUSE_MOVE:
            hot = ui_hover == this ? item_at(p) : -1;
            break;
        case UI_MOUSE_LEAVE:
            hot = -1;
            break;
        case UI_LBTN_UP:
            if (ui_hover == this && ui_capture == this) {
                const int32_t i = item_at(p);
                // Radio tabs: choosing the selected one again changes nothing.
                if (i >= 0 && !(items[size_t(i)].flags & lif_disabled) && i != sel)
                    select(i);
                // The handler notified by select() may have closed the strip, so the base class is
                // then skipped.
                if (is_dying())
                    return true;
            }
            break;
        default:
            break;
        }
    }
    return wnd_t::on_msg(m, sender);
}

void tab_list_t::draw()
{
    draw_bg();
    lay_out_items();
    for (int32_t i = 0; i < count(); ++i)
        if (!(items[size_t(i)].flags & lif_hidden))
            draw_item(items[size_t(i)], i);
}

void tab_list_t::draw_item(tab_item_t& it, int32_t index)
{
    const bool dis = (it.flags & lif_disabled) != 0;
    if (it.marked && sel_bg_color)
        fill_rect(it.r, sel_bg_color);
    if (it.icon) {
        uint32_t tint = it.marked ? icon_tint_sel : it.icon_color;
        // Halves red, green and blue and keeps alpha; the mask drops bits shifted in from the
        // neighbouring channel. 0xFF8040FF becomes 0xFF40207F.
        if (dis)
            tint = (tint & 0xFF000000) | ((tint >> 1) & 0x7F7F7F);
        draw_tex_aligned_tinted(it.icon, it.r, 0x300, tint);
    }
    if (!it.caption.empty()) {
        const int saved = draw_alpha();
        if (dis)
            set_draw_alpha(saved / 2);
        it.text.draw_in(it.r, 0x300);
        set_draw_alpha(saved);
    }
    if (it.marked) {
        if (sel_frame_skin)
            draw_skin(frame_mode, sel_frame_skin, it.r, 16);
        else if (sel_frame_color)
            draw_rect(it.r, sel_frame_color);
    }
    // hot may name a disabled tab, since item_at() skips only hidden ones. The highlight is
    // painted last, so a fill colour needs transparency to leave the caption visible.
    if (index == hot && !dis) {
        if (hot_frame_skin)
            draw_skin(frame_mode, hot_frame_skin, it.r, 16);
        else if (hot_frame_color)
            fill_rect(it.r, hot_frame_color);
    }
}
