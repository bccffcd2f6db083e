// List view drawing: the table backdrop, item backgrounds, frames, the hot highlight, icons,
// captions, check boxes, item buttons, separators, owner drawing, item tooltips and the dragging
// of items inside one list.
#include <algorithm>

#include "app/drag.h"
#include "app/draw.h"
#include "app/input.h"
#include "app/tex.h"
#include "gui/btn.h"
#include "gui/lv.h"
#include "gui/wnd_seams.h"

namespace lv_draw_cpp {

constexpr uint32_t lv_sep_line = 0xFF333333;   // separator line
constexpr uint32_t lv_shade = 0x08FFFFFF;      // odd row and column shading
constexpr uint32_t lv_table_line = 0x11FFFFFF; // table lines and the drop target
constexpr uint32_t lv_drag_fill = 0x44FFFFFF;  // the dragged item
constexpr uint32_t lv_press_fill = 0x33000000; // the pressed item
constexpr uint32_t lv_grey = 0xFF808080;       // greyed icons and check boxes
constexpr uint32_t lv_white = 0xFFFFFFFF;      // white

// Halves the red, green and blue of a colour.
uint32_t lv_halved(uint32_t c)
{
    // Each channel is masked before halving, so no bit slips into its neighbour; alpha is kept.
    // Odd values round down: 0xFFFFFFFF gives 0xFF7F7F7F.
    return (c & 0xFF000000u) | (((c >> 16 & 0xFF) / 2) << 16) | (((c >> 8 & 0xFF) / 2) << 8) | ((c & 0xFF) / 2);
}

// The separator pictures, loaded once per image epoch.
struct lv_sep_pics_t {
    uint32_t epoch = 0xFFFFFFFF;  // image epoch they were loaded in
    tex_t* sep_v = nullptr;       // "ui/sep_v"
    tex_t* sep = nullptr;         // "ui/sep"
    tex_t* chk_bg = nullptr;      // "ui/z_chk_bg"
};
// Hands out one shared set of pictures and looks them up again when the image epoch has moved on.
// A picture that does not exist stays null until the next epoch, so callers test each pointer
// before drawing.
lv_sep_pics_t& lv_pics()
{
    static lv_sep_pics_t p;
    if (p.epoch != img_cache_epoch()) {
        p.epoch = img_cache_epoch();
        p.sep_v = texture_if_exists(Str(u"ui/sep_v"));
        p.sep = texture_if_exists(Str(u"ui/sep"));
        p.chk_bg = texture_if_exists(Str(u"ui/z_chk_bg"));
    }
    return p;
}

}  // namespace lv_draw_cpp

// The leading :: reaches the global function; without it this method would call itself without
// end.
void lv_t::fill_rect(const rect_t& r, uint32_t colour) { ::fill_rect(r, colour); }

// Reached from draw_item_bg only when def_bg_color is set, so the disabled shade appears only in
// lists that have a default background. A null item gets the default colour.
void lv_t::item_bg_color(uint32_t& out, li_t* it, int32_t)
{
    out = (it && it->disabled()) ? 0xFF333333 : def_bg_color;
}

void lv_t::item_border_color(uint32_t& out, li_t* it, int32_t)
{
    out = (it && it->disabled()) ? 0xFF444444 : def_border_color;
}

void lv_t::draw_item_extra(li_t*, int32_t, const rect_t&, const rect_t&, int32_t) {}

void lv_t::layout_item(li_t*, int32_t, const rect_t&) {}

// Paints from back to front: the base window, the table backdrop, then one draw_item per visible
// item in index order. Inside draw_item the order is background, check backdrop, content,
// selection and hot frames, press shade and disabled skin, so each later step covers the earlier
// ones.
void lv_t::draw_imgs()
{
    wnd_t::draw_imgs();
    if (items.empty())
        return;
    if (is_vertical() && (lstyle() & 0xF))
        draw_table();
    rect_t v = view_rect();
    for (int32_t i = 0; i < count(); ++i) {
        li_t* it = items[size_t(i)];
        if (it->flags & lif_hidden)
            continue;
        // The sums in the test below are made in 64 bits, so large coordinates cannot wrap round
        // and hide an item. The comparisons are strict: an item that just touches the edge of the
        // view is still drawn.
        rect_t r = item_rect(i);
        // Items outside the view are clipped anyway; skipping them keeps long lists cheap.
        if (int64_t(r.y) > int64_t(v.y) + v.h || int64_t(r.y) + r.h < v.y || int64_t(r.x) > int64_t(v.x) + v.w ||
            int64_t(r.x) + r.w < v.x)
            continue;
        draw_item(it, i, r, inner_rect(r));
    }
}

void lv_t::draw_table()
{
    using namespace lv_draw_cpp;
    rect_t c = content_rect();
    // Distance from the top of one row to the next. With item_h 32 and gap_y 4 the row lines fall
    // at 0, 36 and 72 below the content top.
    const int32_t step = item_h + lay->gap_y;
    const int32_t all_h = rows_height(count());
    uint32_t ls = lstyle();
    if (ls & lvs_odd_rows)
        for (int32_t i = 1; i < count(); i += 2)
            fill_rect(item_rect(i), lv_shade);
    if (ls & (lvs_odd_cols | lvs_col_lines)) {
        // Running left edge of the column. Widths 100, 50 and 80 start at 0, 100 and 150 from c.x,
        // and only the middle one (k = 1) is shaded.
        int32_t x = c.x;
        for (size_t k = 0; k < col_w.size(); ++k) {
            if ((ls & lvs_odd_cols) && (k % 2) == 1)
                fill_rect({x, c.y, col_w[k], all_h}, lv_shade);
            if (ls & lvs_col_lines)
                fill_rect({x, c.y, 1, all_h}, lv_table_line);
            x += col_w[k];
        }
    }
    if (ls & lvs_row_lines)
        for (int32_t i = 0; i < count(); ++i)
            fill_rect({c.x, c.y + i * step, item_w, 1}, lv_table_line);
}

void lv_t::draw_item(li_t* it, int32_t index, const rect_t& r, const rect_t& inner)
{
    using namespace lv_draw_cpp;
    // Headers and labels get no background here, and draw_content leaves out their check box and
    // buttons too.
    if (!(it->flags & (lif_hdr | lif_label)))
        draw_item_bg(it, index, r, inner);
    bool grey = it->disabled() || (it->flags & lif_check_grey);
    if (has_ls_own(lvs_chk_frame) && has_ls(lvs_checks) && it->checked() && !(it->flags & lif_no_check)) {
        if (tex_t* t = lv_pics().chk_bg)
            draw_tex_tinted(t, grey ? lv_grey : lv_white, r);
    }
    // Only the content is drawn at half strength. The old alpha is put back before the frame and
    // the press shade, and must be, or the items drawn next would fade as well.
    bool half = has_ls_own(lvs_dis_active) && it->disabled();
    int old_alpha = draw_alpha();
    if (half)
        set_draw_alpha(128);
    draw_content(it, index, r, inner);
    if (half)
        set_draw_alpha(old_alpha);
    if (!has_ls(lvs_no_sel_look)) {
        draw_item_frame(index, r);
        // The shade needs the pressed item to be the hot one too, so it goes away while the mouse
        // is off the item.
        if (index == pressed && index == hot)
            fill_rect(r, lv_press_fill);
    }
    // Drawn last so that it covers the content and any frame, and outside the test above, so
    // lvs_no_sel_look does not turn it off.
    if (dis_skin && it->disabled())
        draw_skin(skin_mode, dis_skin, inner, skin_flags);
}

// The first background that applies wins: selection skin, common skin, the item's own colour,
// selection colour, default colour. The first three return at once, so the border at the end is
// drawn only for items filled by the last two or not filled at all.
void lv_t::draw_item_bg(li_t* it, int32_t index, const rect_t& r, const rect_t&)
{
    const bool no_sel = has_ls(lvs_no_sel_look);
    const bool selected = index == sel || it->marked();
    if (!no_sel && sel_bg_skin && selected) {
        draw_skin(skin_mode, sel_bg_skin, r, skin_flags);
        return;
    }
    if (bg_skin) {
        if (tint_bg && it->bg_color) {
            // The tint is set on the picture itself, so it has to be reset after drawing or the
            // next item using the same skin would take this item's colour.
            tex_set_mod(bg_skin, it->bg_color);
            draw_skin(skin_mode, bg_skin, r, skin_flags);
            tex_reset_mod(bg_skin);
        } else {
            draw_skin(skin_mode, bg_skin, r, skin_flags);
        }
        return;
    }
    if (it->bg_color) {
        fill_rect(r, it->bg_color);
        return;
    }
    if (!no_sel && selected && sel_bg_color) {
        fill_rect(r, sel_bg_color);
    } else if (def_bg_color) {
        uint32_t c = 0;
        item_bg_color(c, it, index);
        if (c)
            fill_rect(r, c);
    }
    if (def_border_color) {
        // Black one-pixel rings, each one pixel further in, fill a band as thick as the left inset
        // on all four sides. With inset_l 8 and a width of 80 the last ring (k = 7) is 66 wide.
        for (int32_t k = 0; k < inset_l; ++k)
            draw_rect({r.x + k, r.y + k, r.w - 2 * k, r.h - 2 * k}, 0xFF000000);
        uint32_t c = 0;
        item_border_color(c, it, index);
        // The border lies one pixel outside the item, so it does not cover the black band.
        draw_rect({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, c);
    }
}

void lv_t::draw_content(li_t* it, int32_t index, const rect_t& r, const rect_t& inner)
{
    using namespace lv_draw_cpp;
    // Separators finish here: they get no icon, check box, buttons or edge lines, and neither
    // draw_cb nor the owner is asked about them.
    if (it->flags & lif_sep) {
        if (is_vertical()) {
            if (!has_ls(lvs_no_captions) && !it->caption().empty()) {
                const rect_t& b = it->txt.bounds();
                // draw_at adds the bounds' own offset, so it is taken off here to centre the
                // visible text. With inner.x 10, inner.w 200, b.w 60 and b.x 5 the call gets 75
                // and the text starts at 80.
                it->txt.draw_at(inner.x + (inner.w - b.w) / 2 - b.x, inner.y + (inner.h - b.h) / 2 - b.y);
                draw_hr2_l(inner, b.w + 8, 0x200, 2);
            } else {
                draw_hr2(inner, 0x200, 2);
            }
        } else if (!sep_skin) {
            int32_t mx = inner.x + inner.w / 2;
            draw_line(mx, inner.y, mx, inner.y + inner.h - 1, lv_sep_line);
        } else if (tex_t* t = lv_pics().sep_v) {
            // The picture keeps its own width, is centred across the item and takes the item's
            // full height.
            sz_t s = t->size();
            draw_tex(t, {r.x + (r.w - s.w) / 2, r.y, s.w, r.h});
        }
        return;
    }
    // When draw_cb returns true it has replaced both notifications and the default icon and
    // caption. The check box, buttons and edge separators below are still drawn on top.
    if (!(draw_cb && draw_cb(this, it, index, inner))) {
        item_draw_t rec;
        rec.index = index;
        // The owner is told twice with the same record: phase 1 follows the default drawing and is
        // sent even when draw_default was cleared. The record lives on the stack, so a handler
        // must not keep its address.
        notify({UI_ITEM_DRAW, reinterpret_cast<intptr_t>(&rec)});
        // With owner columns and more than one column the default icon and caption are left out,
        // whatever draw_default says.
        if (rec.draw_default && !(is_vertical() && has_ls(lvs_owner_cols) && col_spec.size() > 1))
            draw_item_icon(it, index, r, inner);
        rec.phase = 1;
        notify({UI_ITEM_DRAW, reinterpret_cast<intptr_t>(&rec)});
    }
    if (!(it->flags & (lif_hdr | lif_label))) {
        draw_check(it, index, part_rect(index, lip_check));
        draw_item_btns(it, index, r, inner);
    }
    auto& pics = lv_pics();
    // At most one edge is drawn: left or right goes before top or bottom, and left or top wins
    // when both flags of a pair are set.
    if (it->flags & (lif_sep_l | lif_sep_r)) {
        if (tex_t* t = pics.sep_v) {
            int32_t tw = t->size().w;
            draw_tex(t, {(it->flags & lif_sep_l) ? r.x : r.x + r.w - tw, r.y, tw, r.h});
        }
    } else if (it->flags & (lif_sep_t | lif_sep_b)) {
        if (tex_t* t = pics.sep) {
            int32_t th = t->size().h;
            draw_tex(t, {r.x, (it->flags & lif_sep_t) ? r.y : r.y + r.h - th, r.w, th});
        }
    }
}

void lv_t::draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t&)
{
    // An item with its own picture shows that alone, stretched over the whole item; its icon and
    // caption are skipped.
    if (it->tex) {
        draw_tex(it->tex.get(), r);
        return;
    }
    if (it->icon) {
        const bool selected = index == sel || it->marked();
        // The item's own tint goes first, then the selected or plain one. A disabled item drops
        // that choice for icon_dis_tint or, when this is 0, uses the chosen tint at half
        // brightness.
        uint32_t tint = it->icon_arg ? it->icon_arg : selected ? icon_tint_sel : icon_tint;
        if (it->disabled())
            tint = icon_dis_tint ? icon_dis_tint : lv_draw_cpp::lv_halved(tint);
        rect_t ip = part_rect(index, lip_icon);
        if (icon_bg_skin) {
            tex_set_mod(icon_bg_skin, tint);
            draw_skin(skin_mode, icon_bg_skin, ip, skin_flags);
            tex_reset_mod(icon_bg_skin);
        }
        draw_tex_aligned_tinted(it->icon, ip, icon_align, tint);
        if (icon_fg_skin)
            draw_skin(skin_mode, icon_fg_skin, ip, skin_flags);
    }
    if (!has_ls(lvs_no_captions) && !it->caption().empty()) {
        // The laid-out bounds already hold the caption's alignment offset; draw_at adds it.
        rect_t cp = part_rect(index, lip_caption);
        it->txt.draw_at(cp.x, cp.y);
    }
}

void lv_t::draw_check(li_t* it, int32_t, const rect_t& r)
{
    if (!has_ls(lvs_checks) || (it->flags & lif_no_check))
        return;
    Str name;
    // The name is built from kind, size and state: a checked item with no group and chk_size 16
    // gives "ico/_s_chk_16_1". A non-zero group turns the box into a radio button.
    name.set_fmt(u"ico/_s_%s_%d_%d", Str(it->group ? u"rdo" : u"chk"), chk_size, it->checked() ? 1 : 0);
    tex_t* t = get_texture(name);
    bool grey = it->disabled() || (it->flags & lif_check_grey);
    draw_tex_tinted(t, grey ? lv_draw_cpp::lv_grey : lv_draw_cpp::lv_white, r);
}

void lv_t::draw_item_btns(li_t* it, int32_t index, const rect_t&, const rect_t&)
{
    if ((btns_on_hot && index != hot) || !has_ls(lvs_item_btns))
        return;
    li_parts_t p;
    item_parts(index, p);
    // Item parts 0 to 3 are the button places, hence the limit of four; further entries in btns
    // are not drawn.
    for (int32_t b = 0; b < std::min<int32_t>(int32_t(btns.size()), 4); ++b) {
        if (it->flags & lif_btn_hidden(b))
            continue;
        const item_btn_t& ib = btns[size_t(b)];
        // A button without a picture ends the row, so later ones are not drawn either, while a
        // hidden button is just passed over.
        if (!ib.pic)
            break;
        // State 0 is normal, 1 held down, 2 disabled and 3 under the mouse. Disabled is tested
        // first, so such a button never lights up.
        int32_t state = 0;
        if (it->flags & lif_btn_disabled(b))
            state = 2;
        else if (index == hot && is_hover() && btn_hot == index && btn_hot_idx == b)
            state = ui_lbtn_down() ? 1 : 3;
        draw_state_skin(p[size_t(b)], ib.pic, state, btn_kind, btn_skin_mode, ib.color ? ib.color : 0xFFFFFFFF);
    }
}

void lv_t::draw_sel_frame(const rect_t& r)
{
    if (sel_frame_skin) {
        draw_skin(skin_mode, sel_frame_skin, r, skin_flags);
        return;
    }
    // Used only without a skin. The rings grow inwards: with frame_w 2 a 100 wide item gets frames
    // 100 and 98 wide.
    if (sel_frame_color)
        for (int32_t k = 0; k < frame_w; ++k)
            draw_rect({r.x + k, r.y + k, r.w - 2 * k, r.h - 2 * k}, sel_frame_color);
}

void lv_t::draw_item_frame(int32_t index, const rect_t& r)
{
    const li_t* it = item_at(index);
    if (it && (index == sel || it->marked()))
        draw_sel_frame(r);
    // Dragging on either axis hides the hot look, but the item at hilite keeps it.
    if ((index == hot && !is_dragging_x() && !is_dragging_y()) || index == hilite) {
        // Without a skin the hot colour fills the whole item over its content, so it has to be
        // translucent for the caption to stay readable.
        if (hot_frame_skin)
            draw_skin(skin_mode, hot_frame_skin, r, skin_flags);
        else if (hot_frame_color)
            fill_rect(r, hot_frame_color);
    }
}

void lv_t::item_text(Str& out, li_t* it, int32_t) { out = it ? it->tip : Str(); }

// Looks for a tip from the most specific place outwards: a button, a hot spot in the caption, then
// the item. True stops the search; for the item itself, the owner is asked before the item_text
// fallback.
bool lv_t::item_tooltip()
{
    li_t* it = item_at(hover);
    if (!it || (it->flags & lif_hidden))
        return false;
    tip_info_t& rec = tip_record();
    pt_t mp = mouse_logical_pos();
    li_parts_t p;
    item_parts(hover, p);
    for (int b = 0; b < 4; ++b) {
        if (!has_ls(lvs_item_btns) || b >= int(btns.size()) || !p[size_t(b)].contains(mp))
            continue;
        // A button without a tip still returns true with the record left as it was, so the item's
        // tip does not show over its buttons.
        if (!btns[size_t(b)].tip.empty()) {
            rec.own_text = btns[size_t(b)].tip;
            rec.rect = p[size_t(b)];
            rec.item = it;
        }
        return true;
    }
    // draw_at moves the caption by its laid-out bounds and so does the hit test: both start from
    // the caption's place (adding the bounds twice missed a centred row's icons).
    mtxt_tip_hit_t hit;
    const rect_t cp = p[lip_caption];
    // A hot spot with neither text nor help does not count, and the item's own tip is tried
    // instead.
    if (mtxt_hot_spot_hit(it->txt, {cp.x, cp.y}, mp, hit) && !(hit.own_text.empty() && hit.help.empty())) {
        rec.own_text = hit.own_text;
        rec.help = hit.help;
        rec.item = hit.item;
        rec.rect = hit.rect;
        return true;
    }
    rect_t anchor = p[lip_item];
    if (has_ls_own(lvs_tip_on_icon)) {
        anchor = p[lip_icon];
        if (!anchor.contains(mp))
            return false;
    }
    // The defaults go in before the notification, so the owner can change them as well as supply
    // the text.
    rec.mode = tip_mode;
    rec.width = tip_width;
    rec.help = help_key;
    rec.rect = anchor;
    rec.item = it;
    notify({UI_TIP_ITEM, reinterpret_cast<intptr_t>(it), hover, it->value, reinterpret_cast<intptr_t>(it->data)});
    if (!rec.own_text.empty() || (rec.text && !rec.text->empty()))
        return true;
    item_text(rec.own_text, it, hover);
    return !rec.own_text.empty();
}

// ---- Dragging items ----

void lv_t::on_drag_msg(const ui_msg_t& m)
{
    // Only the list where the drag began acts on these messages.
    if (drag_mgr().src != this)
        return;
    if (m.code == UI_DRAG_START)
        drag_start();
    else if (m.code == UI_DRAG_MOVE)
        drag_over();
    else if (m.code == UI_DROP_SRC)
        on_drop();
}

void lv_t::drag_start()
{
    drag_mgr_t& d = drag_mgr();
    // A negative press.x counts as no press point. Then, or when no item was hit, go_on = 0 calls
    // the drag off.
    int32_t i = d.press.x < 0 ? -1 : hit_test(d.press.x, d.press.y, nullptr);
    if (i < 0) {
        d.go_on = 0;
        return;
    }
    drag_src_ = i;
    d.src_idx = i;
    if (can_drag(i, items[size_t(i)]))
        begin_drag(i, items[size_t(i)]);
    else
        d.go_on = 0;
}

bool lv_t::can_drag(int32_t, li_t*) { return true; }

void lv_t::begin_drag(int32_t, li_t* it)
{
    drag_mgr_t& d = drag_mgr();
    d.icon = it ? it->icon : nullptr;
    d.icon_sz = (it && it->icon) ? it->icon->size().w : 0;
}

void lv_t::drag_over()
{
    drag_mgr_t& d = drag_mgr();
    d.tgt_idx = hover;
    // Dropping is allowed only on an item of this same list. The source item itself passes here,
    // but on_drop then leaves the order alone.
    d.drop_ok = d.tgt == this && is_valid(drag_src_) && is_valid(hover);
}

void lv_t::on_drop()
{
    drag_mgr_t& d = drag_mgr();
    d.tgt_idx = hover;
    if (d.tgt == this && is_valid(drag_src_) && is_valid(hover) && drag_src_ != hover)
        swap_items(drag_src_, hover);
    // Cleared whether or not anything moved, so draw_drag_src has no item left to mark.
    drag_src_ = -1;
}

void lv_t::swap_items(int32_t a, int32_t b)
{
    // The two items trade places and the others stay put, so this is not an insertion: dragging 1
    // onto 4 in A B C D E gives A E C D B.
    if (is_valid(a) && is_valid(b))
        std::swap(items[size_t(a)], items[size_t(b)]);
}

void lv_t::draw_drag_src()
{
    if (is_valid(drag_src_))
        fill_rect(item_rect(drag_src_), lv_draw_cpp::lv_drag_fill);
}

void lv_t::draw_drop_tgt()
{
    if (is_valid(hover))
        fill_rect(item_rect(hover), lv_draw_cpp::lv_table_line);
}
