// Drawing laid-out mark-up text from its runs, tracking the hot spot and link under the mouse, and
// the actions that a click asks for, which run after the frame rather than inside the drawing.
#include <algorithm>

#include "app/mtxt_metrics.h"
#include "app/mtxt_paint.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "base/debug_out.h"
#include "base/num.h"

Str mtxt_hot_key;

namespace {

constexpr uint32_t white = 0xFFFFFFFF;  // an untinted image

// Most actions the queue keeps: only a click queues one, so more means nobody runs the queue.
constexpr size_t max_pending = 64;

// True for a size that turns clipping on.
bool sized(int32_t v) { return v >= 1 && v <= 999999999; }

// Adds an origin to a coordinate without overflowing (layout coordinates stay within 1e9).
int32_t add(int32_t a, int32_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN / 2, INT32_MAX / 2)); }


// Moves a rectangle by an origin.
rect_t moved(const rect_t& r, int32_t x, int32_t y) { return {add(r.x, x), add(r.y, y), r.w, r.h}; }

// True when a drawn rectangle lies wholly outside the visible rectangle in either direction.
bool outside(const rect_t& d, const rect_t& vis)
{
    return int64_t(d.x) + d.w <= vis.x || d.x >= int64_t(vis.x) + vis.w || int64_t(d.y) + d.h <= vis.y ||
           d.y >= int64_t(vis.y) + vis.h;
}

// Fitted rectangle: the image at its own size, shrunk keeping its aspect until it fits, centred.
rect_t fit_centre(const rect_t& d, sz_t n)
{
    if (n.w <= 0 || n.h <= 0)
        return d;
    int64_t w = n.w, h = n.h;
    if (w > d.w) {
        h = h * std::max(0, d.w) / w;
        w = std::max(0, d.w);
    }
    if (h > d.h) {
        w = h ? w * std::max(0, d.h) / h : 0;
        h = std::max(0, d.h);
    }
    return {int32_t(d.x + (d.w - w) / 2), int32_t(d.y + (d.h - h) / 2), int32_t(w), int32_t(h)};
}

// True when any rectangle of a hot spot or link, moved by the origin, holds the point.
bool over(const mtxt_hot_head_t& h, int32_t x, int32_t y, pt_t p)
{
    for (const rect_t& r : h.rects)
        if (moved(r, x, y).contains(p))
            return true;
    return false;
}

// Queues a deferred action.
void queue(int32_t kind, const Str& target)
{
    std::vector<mtxt_action_t>& q = mtxt_actions_pending();
    if (q.size() < max_pending)
        q.push_back({kind, target});
}

// Live link id: the hook, else not empty and not a placeholder id.
bool link_live(const Str& id)
{
    if (mtxt_hooks().link_id_live)
        return mtxt_hooks().link_id_live(id);
    return !id.empty() && !id.equals(u"race_0") && !id.equals(u"cls_0");
}

// Hot-spot tracking; false when a talk answer acted and tracking stops for the frame.
bool track_hots(const mtxt_layout_t& lo, int32_t x, int32_t y, mtxt_painter_t& p, mtxt_metrics_t& m,
                mtxt_frame_t& f)
{
    const auto& tlk = mtxt_hooks().tlk_answer_hit;
    for (size_t i = lo.hots.size(); i-- > 0;) {
        if (i >= lo.hots.size())
            break;  // a hook replaced the text under us
        const bool is_over = over(lo.hots[i], x, y, f.mouse);
        if (tlk) {
            // The hook gets a copy: it may replace this very text while it acts.
            const mtxt_hot_t copy = lo.hots[i];
            if (tlk(f.msg, copy, is_over))
                return false;
            if (i >= lo.hots.size())
                break;
        }
        if (!is_over)
            continue;
        const mtxt_hot_t& h = lo.hots[i];
        if (f.hot_key)
            f.hot_key->assign(h.key);
        if (h.mode != 1) {
            const int32_t tip = m.kept_image(mki_hot_tip);
            for (const rect_t& r : h.rects)
                p.draw_image(tip, moved(r, x, y), white, 0);
        }
        if (f.msg.code == UI_RBTN_UP && link_live(h.help))
            queue(mta_help, h.help);
        break;
    }
    return true;
}

// Link tracking: the first link under the mouse is underlined and may be clicked.
void track_links(const mtxt_layout_t& lo, int32_t x, int32_t y, mtxt_painter_t& p, mtxt_frame_t& f)
{
    for (const mtxt_link_t& l : lo.links) {
        if (!over(l, x, y, f.mouse))
            continue;
        for (const rect_t& r : l.rects) {
            const rect_t d = moved(r, x, y);
            const int32_t bottom = clamp32(int64_t(d.y) + d.h - 1);
            p.draw_line(d.x, bottom, clamp32(int64_t(d.x) + d.w - 1), bottom, l.colour);
        }
        if (f.link_text && !l.key.view().starts_with(u"hlp:"))
            f.link_text->assign(l.key);
        if (f.cursor)
            *f.cursor = 3;
        if (f.msg.code == UI_LBTN_UP)
            queue(mta_link, l.key);
        return;
    }
}

// Row backgrounds: consecutive runs with growing x form a row, filled behind the text.
void draw_rows(const mtxt_layout_t& lo, int32_t x, int32_t y, mtxt_painter_t& p, uint32_t colour, bool clip,
               const rect_t& vis)
{
    bool have = false;
    rect_t first, last;
    auto flush = [&] {
        if (have)
            p.fill_rect({first.x, first.y, clamp32(int64_t(last.x) + last.w - first.x),
                         clamp32(int64_t(last.y) + last.h - first.y)},
                        colour);
    };
    for (const mtxt_run_t& r : lo.runs) {
        if (r.kind == mrk_spacer && r.code == 10)
            continue;
        const rect_t d{add(x, r.x), add(y, r.y), r.w, r.h};
        if (clip && outside(d, vis))
            continue;
        if (have && d.x > last.x) {
            last = d;
            continue;
        }
        flush();
        first = last = d;
        have = true;
    }
    flush();
}

// Draws one run.
void draw_run(const mtxt_run_t& r, const rect_t& d, mtxt_painter_t& p, mtxt_metrics_t& m, uint32_t obj_flags)
{
    switch (r.kind) {
    case mrk_glyph:
        if ((obj_flags & mtf_shadow) || (r.flags & 1))
            p.draw_glyph_at(r.font, r.code, {d.x + 1, d.y + 1}, r.colour & 0xFF000000u);
        p.draw_glyph(r.font, r.code, d, r.colour);
        break;
    case mrk_image:
        if (r.bg_tex)
            p.draw_image(r.bg_tex, d, r.bg_colour ? r.bg_colour : white, 0);
        else if (r.bg_colour)
            p.fill_rect(d, r.bg_colour);
        p.draw_image(r.tex, r.fit == mtxt_fit_stretch ? d : fit_centre(d, m.image_size(r.tex)), r.colour, r.variant);
        if (r.bdr_tex)
            p.draw_image(r.bdr_tex, d, r.bdr_colour ? r.bdr_colour : white, 0);
        else if (r.bdr_colour)
            p.draw_rect(d, r.bdr_colour);
        break;
    case mrk_rule: {
        const int32_t cy = clamp32(d.y + (int64_t(d.h) - 2) / 2);
        if (!r.gap) {
            p.draw_image(m.kept_image(mki_hr2), {d.x, cy, d.w, 2}, white, 0);
            break;
        }
        const int32_t half = int32_t((int64_t(d.w) - r.gap - 8) / 2);
        if (half > 0) {
            const int32_t img = m.kept_image(mki_hr2_l);
            p.draw_image(img, {d.x, cy, half, 2}, white, 0);
            p.draw_image(img, {clamp32(int64_t(d.x) + d.w - half), cy, half, 2}, white, 1);
        }
        break;
    }
    case mrk_skin_rule:
        if (r.variant == 32)
            p.draw_image_keep_mid(m.kept_image(mki_hr_g), d, 32);
        else
            p.draw_image(m.kept_image(mki_hr2), d, white, 0);
        break;
    default:
        break;
    }
}

} // namespace

int32_t mtxt_metrics_t::kept_image(mtxt_kept_image_t which)
{
    static constexpr const char16_t* names[mki_count] = {u"ui/hr2", u"ui/hr2_l", u"ui/hr_g", u"ui/z_hot_tip"};
    const uint32_t now = image_epoch();
    if (now != kept_epoch_) {
        kept_have_.fill(false);
        kept_epoch_ = now;
    }
    const size_t i = size_t(which);
    if (i >= kept_.size())
        return 0;
    if (!kept_have_[i]) {
        kept_[i] = image(names[i]);
        kept_have_[i] = true;
    }
    return kept_[i];
}

mtxt_hooks_t& mtxt_hooks()
{
    static mtxt_hooks_t hooks;
    return hooks;
}

std::vector<mtxt_action_t>& mtxt_actions_pending()
{
    static std::vector<mtxt_action_t> pending;
    return pending;
}

void mtxt_run_deferred()
{
    std::vector<mtxt_action_t> todo;
    todo.swap(mtxt_actions_pending());
    for (const mtxt_action_t& a : todo) {
        if (a.kind == mta_link) {
            if (mtxt_hooks().open_link)
                mtxt_hooks().open_link(a.target);
            else
                debug_print(str_fmt(u"link not opened (no link opener): %s", a.target));
        } else if (a.kind == mta_help && mtxt_hooks().show_help) {
            mtxt_hooks().show_help(a.target);
        }
    }
}

mtxt_frame_t mtxt_frame_now()
{
    mtxt_frame_t f;
    f.modal_free = ui_modal_free;
    f.stepping = mtxt_hooks().progress_stepping && mtxt_hooks().progress_stepping();
    f.scroll_drag = mtxt_hooks().scroll_drag_active && mtxt_hooks().scroll_drag_active();
    f.mouse = ui_mouse_pos();
    f.msg = ui_frame_msg;
    f.hot_key = &mtxt_hot_key;
    f.link_text = &ui_link_text;
    f.cursor = &ui_frame_cursor;
    return f;
}

void mtxt_layout_t::draw_at(int32_t x, int32_t y, mtxt_painter_t& p, mtxt_metrics_t& m, mtxt_frame_t* frame) const
{
    const uint32_t flags = owner ? owner->flags : 0;
    const rect_t vis = owner ? owner->vis : rect_t{};
    const bool clip = sized(vis.w) && sized(vis.h);
    for (const mtxt_box_t& b : boxes)
        p.fill_rect({add(x, b.x), add(y, b.y), b.w, b.h}, b.colour);
    if (frame && !(flags & mtf_no_hot) && !frame->scroll_drag && frame->modal_free && !frame->stepping &&
        p.clip_contains(frame->mouse)) {
        if (track_hots(*this, x, y, p, m, *frame))
            track_links(*this, x, y, p, *frame);
    }
    if (owner && owner->row_bg)
        draw_rows(*this, x, y, p, owner->row_bg, clip, vis);
    for (size_t i = 0; i < runs.size(); ++i) {
        const mtxt_run_t& r = runs[i];
        const rect_t d{add(x, r.x), add(y, r.y), r.w, r.h};
        if (clip && outside(d, vis))
            continue;
        draw_run(r, d, p, m, flags);
    }
}
