/*
 * Keeps a view rectangle and a content rectangle in screen pixels and scrolls by moving the
 * content against the view, so the offset is simply their difference. Layout goes through
 * update_bars to set_extent, which decides on the bars, sizes tracks and thumbs and puts the old
 * offset back. Wheel, keys and thumb drags all end in scroll_to_x or scroll_to_y, which clamp the
 * offset and place the thumb. Drawing reads the same rectangles, so they must be laid out before a
 * message or a draw uses them.
 */
#include "gui/scroll_wnd.h"

#include <algorithm>

#include "app/draw.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/snippet.h"

bool scroll_drag_active = false;

namespace scroll_wnd_cpp {

// Key codes the scroll window reads.

// Inside: x .. x + w - 1 and y .. y + h - 1 hold the point.
bool inside(const rect_t& r, int32_t px, int32_t py)
{
    // Both far edges are inclusive, so a rectangle of zero width or height holds no point.
    return px >= r.x && px <= r.x + r.w - 1 && py >= r.y && py <= r.y + r.h - 1;
}

// Clamped to int32.
int32_t narrow(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Draws a bar part as a three-slice with 16-pixel caps.
void draw_bar(tex_t* t, const rect_t& r, bool vertical)
{
    draw_skin(vertical ? skin_3v : skin_3h, t, r, 16);
}

}  // namespace scroll_wnd_cpp

sz_t scroll_wnd2_t::content_size() const
{
    rect_t c = client_rect();
    return {c.w, c.h};
}

int32_t scroll_wnd2_t::step_x() const { return 40; }
int32_t scroll_wnd2_t::step_y() const { return 40; }

rect_t scroll_wnd2_t::view_rect() const { return view; }
rect_t scroll_wnd2_t::content_rect() const { return content; }

// One bar takes room from the other direction, so both are tested again. For a 100 x 100 client
// and 100 x 120 content, the vertical bar cuts the width to 84; 84 < 100 then calls for the
// horizontal bar too, and the view ends at 84 x 84.
void scroll_wnd2_t::fit_bars(int32_t cw, int32_t ch, int32_t& vw, int32_t& vh)
{
    need_h = vw < cw;
    need_v = vh < ch;
    if (always_h || need_h)
        vh -= scroll_bar_px;
    if (always_v || need_v)
        vw -= scroll_bar_px;
    if (!need_h && vw < cw) {
        need_h = 1;
        // With always_h the height was already reduced above, and must not be reduced twice.
        if (!always_h)
            vh -= scroll_bar_px;
    }
    if (!need_v && vh < ch) {
        need_v = 1;
        if (!always_v)
            vw -= scroll_bar_px;
    }
}

void scroll_wnd2_t::set_extent(int32_t cw, int32_t ch)
{
    // The offsets are read first, because the next lines put content and view at the same corner,
    // which is offset 0.
    int32_t sx = scroll_x(), sy = scroll_y();
    rect_t c = client_rect();
    content = {c.x, c.y, cw, ch};
    view = c;
    fit_bars(cw, ch, view.w, view.h);
    if (shows_h()) {
        h_track = {c.x, c.y + c.h - scroll_bar_px, shows_v() ? c.w - scroll_bar_px : c.w, scroll_bar_px};
        if (need_h) {
            h_thumb = h_track;
            h_thumb.w = std::max(1, scroll_wnd_cpp::narrow(int64_t(view.w) * c.w / std::max(cw, 1)));
        }
    }
    if (shows_v()) {
        v_track = {c.x + c.w - scroll_bar_px, c.y, scroll_bar_px, c.h};
        if (need_v) {
            v_thumb = v_track;
            // The thumb takes the visible share of the height: a view and client of 200 over
            // content of 1000 gives 200 * 200 / 1000 = 40. The product is taken in 64 bits, and at
            // least 1 pixel remains.
            v_thumb.h = std::max(1, scroll_wnd_cpp::narrow(int64_t(view.h) * c.h / std::max(ch, 1)));
        }
    }
    if (sx != 0 || sy != 0)
        scroll_to({sx, sy});
}

void scroll_wnd2_t::update_bars()
{
    // A content size outside this range counts as never laid out. Making both rectangles equal
    // gives offset 0, so set_extent has no meaningless offset to restore.
    if (content.w < 1 || content.w > 999999999 || content.h < 1 || content.h > 999999999)
        view = content = client_rect();
    sz_t s = content_size();
    set_extent(s.w, s.h);
}

void scroll_wnd2_t::on_laid_out() { update_bars(); }

void scroll_wnd2_t::scroll_to_x(int32_t x)
{
    int64_t range = std::max<int64_t>(0, int64_t(content.w) - view.w);
    int64_t off = std::clamp<int64_t>(x, 0, range);
    content.x = scroll_wnd_cpp::narrow(int64_t(view.x) - off);
    if (range <= 0)
        h_thumb.x = h_track.x;
    else
        h_thumb.x = scroll_wnd_cpp::narrow(h_track.x + off * (int64_t(h_track.w) - h_thumb.w) / range);
}

// With content 1000, view and track 200 and thumb 40, the range is 800 and the thumb can travel
// 160. Offset 400 then puts the thumb 400 * 160 / 800 = 80 below the track's top.
int32_t scroll_wnd2_t::scroll_to_y(int32_t y)
{
    int64_t range = std::max<int64_t>(0, int64_t(content.h) - view.h);
    int64_t off = std::clamp<int64_t>(y, 0, range);
    content.y = scroll_wnd_cpp::narrow(int64_t(view.y) - off);
    if (range <= 0)
        v_thumb.y = v_track.y;
    else
        v_thumb.y = scroll_wnd_cpp::narrow(v_track.y + off * (int64_t(v_track.h) - v_thumb.h) / range);
    return v_thumb.y;
}

void scroll_wnd2_t::scroll_to(pt_t p)
{
    scroll_to_x(p.x);
    scroll_to_y(p.y);
}

void scroll_wnd2_t::scroll_by_x(int32_t dx) { scroll_to_x(scroll_wnd_cpp::narrow(int64_t(scroll_x()) + dx)); }
void scroll_wnd2_t::scroll_by_y(int32_t dy) { scroll_to_y(scroll_wnd_cpp::narrow(int64_t(scroll_y()) + dy)); }

void scroll_wnd2_t::sync_visible() { mtext.vis = view; }

void scroll_wnd2_t::drag_thumb_x(int32_t p)
{
    int64_t free = int64_t(h_track.w) - h_thumb.w;
    if (free <= 0)
        return;
    int64_t rel = int64_t(p) - h_track.x;
    int64_t range = int64_t(content.w) - view.w;
    int64_t off = rel < 0 || range <= 0 ? 0 : std::min(free, rel) * range / free;
    scroll_to_x(scroll_wnd_cpp::narrow(off));
}

// The reverse of the mapping in scroll_to_y: with a range of 800 and 160 pixels of travel, a thumb
// top 80 below the track's top gives 80 * 800 / 160 = 400. No travel means no scrolling, and
// avoids a division by zero.
void scroll_wnd2_t::drag_thumb_y(int32_t p)
{
    int64_t free = int64_t(v_track.h) - v_thumb.h;
    if (free <= 0)
        return;
    int64_t rel = int64_t(p) - v_track.y;
    int64_t range = int64_t(content.h) - view.h;
    int64_t off = rel < 0 || range <= 0 ? 0 : std::min(free, rel) * range / free;
    scroll_to_y(scroll_wnd_cpp::narrow(off));
}

void scroll_wnd2_t::on_moved(int32_t dx, int32_t dy)
{
    // All six hold screen positions, so shifting them by the same amount keeps the offset and the
    // thumb places. The grab distances are relative and need no change.
    for (rect_t* r : {&view, &content, &h_track, &v_track, &h_thumb, &v_thumb}) {
        r->x += dx;
        r->y += dy;
    }
    wnd_t::on_moved(dx, dy);
}

void scroll_wnd2_t::draw_pre()
{
    if (!(has_style(ws_auto_w) && has_style(ws_auto_h)))
        clip_.push(view);
}

void scroll_wnd2_t::draw_post()
{
    // The same condition as in draw_pre, so that each push has its pop.
    if (!(has_style(ws_auto_w) && has_style(ws_auto_h)))
        clip_.pop();
}

void scroll_wnd2_t::draw_bg()
{
    using scroll_wnd_cpp::draw_bar;
    wnd_t::draw_bg();
    if (has_ex_style(wsx_no_bars))
        return;
    static kept_tex_t x_bg(u"ui/scroll_x_bg"), x_bar(u"ui/scroll_x_bar"), x_hot(u"ui/scroll_x_bar_hot");
    static kept_tex_t y_bg(u"ui/scroll_y_bg"), y_bar(u"ui/scroll_y_bar"), y_hot(u"ui/scroll_y_bar_hot");
    pt_t mouse = ui_mouse_pos();
    bool hovered = ui_hover == this;
    if (shows_h()) {
        draw_bar(x_bg.get(), h_track, false);
        if (need_h) {
            // A held thumb stays highlighted even when the mouse has left it.
            bool hot = grab_x != -1 || (hovered && scroll_wnd_cpp::inside(h_thumb, mouse.x, mouse.y));
            draw_bar(hot ? x_hot.get() : x_bar.get(), h_thumb, false);
        }
    }
    if (shows_v()) {
        draw_bar(y_bg.get(), v_track, true);
        if (need_v) {
            bool hot = grab_y != -1 || (hovered && scroll_wnd_cpp::inside(v_thumb, mouse.x, mouse.y));
            draw_bar(hot ? y_hot.get() : y_bar.get(), v_thumb, true);
        }
    }
}

bool scroll_wnd2_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    using namespace scroll_wnd_cpp;
    if (sender != this)
        return wnd_t::on_msg(m, sender);
    const int32_t px = int32_t(m.a1), py = int32_t(m.a2);
    switch (m.code) {
    case UI_MOUSE_MOVE:
        // Subtracting the grab distance gives the thumb's wanted top edge, so the thumb keeps its
        // place under the mouse.
        if (grab_y != -1)
            drag_thumb_y(py - grab_y);
        else if (grab_x != -1)
            drag_thumb_x(px - grab_x);
        break;
    case UI_WHEEL_DOWN:
    case UI_WHEEL_UP: {
        int32_t dir = m.code == UI_WHEEL_DOWN ? 1 : -1;
        // The wheel moves three steps down the page, and goes sideways only when there is nothing
        // to scroll vertically.
        if (need_v)
            scroll_by_y(3 * step_y() * dir);
        else if (need_h)
            scroll_by_x(3 * step_x() * dir);
        break;
    }
    case UI_LBTN_DOWN:
        if (has_ex_style(wsx_no_bars))
            break;
        if (need_v && inside(v_track, px, py)) {
            // A press on the track beside the thumb first centres the thumb on the mouse. The grab
            // distance is measured after that, from the thumb's new place, so the same press can
            // go on as a drag.
            if (!inside(v_thumb, px, py))
                drag_thumb_y(py - v_thumb.h / 2);
            grab_y = py - v_thumb.y;
            scroll_drag_active = true;
        } else if (need_h && inside(h_track, px, py)) {
            if (!inside(h_thumb, px, py))
                drag_thumb_x(px - h_thumb.w / 2);
            grab_x = px - h_thumb.x;
            scroll_drag_active = true;
        }
        break;
    case UI_LBTN_UP:
        grab_x = grab_y = -1;
        scroll_drag_active = false;
        break;
    case UI_KEY_DOWN: {
        const int32_t key = int32_t(m.a1);
        if (key == key_home || key == key_end) {
            bool end = key == key_end;
            if (need_v)
                scroll_to_y(end ? narrow(int64_t(content.h) - view.h) : 0);
            else if (need_h)
                scroll_to_x(end ? narrow(int64_t(content.w) - view.w) : 0);
        } else if (key == key_page_up || key == key_page_down) {
            int32_t dir = key == key_page_down ? 1 : -1;
            if (need_v)
                scroll_by_y(dir * view.h);
            else if (need_h)
                scroll_by_x(dir * view.w);
        } else {
            // Unlike Home, End and the page keys, the step keys treat the two directions
            // separately, so both work when both bars are needed.
            if (need_h) {
                if (key == 'a' || key == key_left)
                    scroll_by_x(-step_x());
                else if (key == 'd' || key == key_right)
                    scroll_by_x(step_x());
            }
            if (need_v) {
                if (key == 'w' || key == key_up)
                    scroll_by_y(-step_y());
                else if (key == 's' || key == key_down)
                    scroll_by_y(step_y());
            }
        }
        break;
    }
    default:
        break;
    }
    return wnd_t::on_msg(m, sender);
}
