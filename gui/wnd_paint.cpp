// Painting: the paint skeleton every window runs each frame (dimming behind modal windows, the
// paint notifications, content, children in z-order, border, disabled overlay, flash) and the
// base drawing of background, pictures and text.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/cycles.h"
#include "app/draw.h"
#include "app/frame_timer.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "gui/wnd.h"
#include "gui/wnd_internal.h"
#include "gui/wnd_seams.h"

namespace {

// Dimming colour behind a modal window.
constexpr uint32_t modal_dim_color = 0x66000000;

// True when a is w or one of its ancestors.
bool self_or_ancestor(const wnd_t* w, const wnd_t* a)
{
    for (const wnd_t* p = w; p; p = p->parent)
        if (p == a)
            return true;
    return false;
}

}  // namespace

void wnd_t::paint()
{
    wnd_guard_t guard;
    if (dying_)
        return;
    int32_t zo = z();
    if (zo >= z_modal && zo <= 0x5FFFFFFF && !(has_style(ws_fill_w) && has_style(ws_fill_h)) &&
        !(modal_flags & modal_no_dim))
        fill_rect(ui_desktop_wnd().rect(), modal_dim_color);
    // Text hot spots react only in the top modal layer (or everywhere without a modal window).
    wnd_t* top = modal_top();
    ui_modal_free = !top || self_or_ancestor(this, top);
    // A child's own alpha ends by restoring ours, not by going back to opaque.
    int prev_alpha = draw_alpha();
    if (alpha < 255)
        set_draw_alpha(alpha);
    item_draw_t rec;
    notify({UI_ITEM_DRAW, reinterpret_cast<intptr_t>(&rec)});
    if (!dying_ && rec.draw_default) {
        if (draw_fn)
            draw_fn(this);
        else
            draw();
    }
    if (!dying_) {
        rec.phase = 1;
        notify({UI_ITEM_DRAW, reinterpret_cast<intptr_t>(&rec)});
    }
    if (!dying_) {
        paint_children(this);
        if (border_color)
            draw_rect(rect(), border_color);
        if ((!is_created() || has_style(ws_disabled)) && dis_color)
            fill_rect(rect(), dis_color);
        if (flash_on) {
            flash_time += frame_dt();
            if (flash_time >= flash_len) {
                flash_on = 0;
            } else {
                static kept_tex_t hot(u"ui/z_hot");
                draw_tex_tinted(hot.get(), pulse_color(), rect());
            }
        }
    }
    if (alpha < 255)
        set_draw_alpha(prev_alpha);
}

void paint_children(wnd_t* w) { paint_children_z(w, 0, INT64_MAX); }

void paint_children_z(wnd_t* w, int64_t from, int64_t below)
{
    if (!wnd_usable(w))
        return;
    wnd_guard_t guard;
    // One pass per distinct z-order, from `from` upwards; negative z-orders are never painted.
    int64_t cur = std::max<int64_t>(from, 0);
    for (;;) {
        int64_t next = INT64_MAX;
        child_snapshot_t kids(w->children);
        for (size_t i = 0; i < kids.size(); ++i) {
            wnd_t* c = kids[i];
            if (!still_child(w, c) || !c->shown())
                continue;
            int64_t cz = c->z();
            if (cz == cur && cz < below)
                c->paint();
            else if (cz > cur && cz < next)
                next = cz;
            if (w->is_dying())
                return;
        }
        if (next == INT64_MAX || next >= below)
            break;
        cur = next;
    }
}

void wnd_t::draw()
{
    bool bg_last = skin_mode & 0x10000;
    if (!bg_last)
        draw_bg();
    draw_pre();
    draw_imgs();
    draw_post();
    if (bg_last)
        draw_bg();
}

void wnd_t::draw_bg()
{
    if (skin) {
        rect_t r = rect();
        r = {r.x - skin_out.l, r.y - skin_out.t, r.w + skin_out.l + skin_out.r, r.h + skin_out.t + skin_out.b};
        draw_skin(skin_mode, skin, r, 0);
    } else if (bg_color) {
        fill_rect(rect(), bg_color);
    }
}

void wnd_t::draw_imgs()
{
    if (img || !imgs.empty()) {
        rect_t area = client_rect();
        if (img && img_color)
            draw_tex_aligned_tinted(img, area, img_flags, img_color);
        for (const wnd_img_t& e : imgs)
            draw_tex_aligned_tinted(e.tex, area, e.flags, e.color);
    }
    draw_text();
}

void wnd_t::draw_text()
{
    if (mtext.text().empty())
        return;
    pt_t p = text_pos();
    mtext.draw_at(p.x, p.y);
}

void wnd_t::draw_drag_src() { fill_rect(rect(), 0x44FFFFFF); }
void wnd_t::draw_drop_tgt() { fill_rect(rect(), 0x11FFFFFF); }
