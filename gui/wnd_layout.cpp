// Window geometry: the room for the text, laying the text out and sizing to it, resizing with
// anchored and stretching children, moves and alignment, and the children layout by docking,
// fill, centring and buddies.
#include <algorithm>
#include <climits>

#include "app/scene.h"
#include "app/screen.h"
#include "base/align.h"
#include "base/num.h"
#include "gui/wnd.h"
#include "gui/wnd_internal.h"

namespace {

// The move offset of an anchor: 0x1 right edge, 0x4 centre (horizontally); 0x2 bottom, 0x8 middle.
int32_t anchor_x(int32_t v, int32_t w, int32_t anchor)
{
    // The subtraction runs in 64 bits and is then clamped, so extreme coordinates cannot overflow.
    // The result is the left edge: v 100 with w 30 gives 70. When both bits are set, the right
    // edge wins over the centre.
    if (anchor & 0x1)
        return clamp32(int64_t(v) - w);
    if (anchor & 0x4)
        return clamp32(int64_t(v) - w / 2);
    return v;
}
int32_t anchor_y(int32_t v, int32_t h, int32_t anchor)
{
    if (anchor & 0x2)
        return clamp32(int64_t(v) - h);
    if (anchor & 0x8)
        return clamp32(int64_t(v) - h / 2);
    return v;
}

// The parent's client origin (the screen origin without a parent).
pt_t origin_of(const wnd_t* w) { return w->parent ? w->parent->client_origin() : pt_t{0, 0}; }

// Sends 0xA02B to a window's on_msg and to every created, shown descendant, each as its own sender.
void tell_laid_out(wnd_t* w)
{
    // A hidden window ends the walk here, so nothing beneath it hears the message even if those
    // children are shown themselves.
    if (!wnd_usable(w) || !w->shown())
        return;
    w->on_msg({UI_PARENT_LAID_OUT}, w);
    // Taken after on_msg, so children the handler added are told as well. Reading w is still valid
    // if the handler destroyed it, because layout_list holds a guard.
    child_snapshot_t kids(w->children);
    for (size_t i = 0; i < kids.size(); ++i)
        if (still_child(w, kids[i]))
            tell_laid_out(kids[i]);
}

}  // namespace

// Gives the limits the text is laid out against. A fixed axis takes the text rectangle; a
// self-sizing axis takes its maximum less margins and text padding, so max_w 200 with margins 5+5
// and padding 10+10 leaves 170.
sz_t wnd_t::avail_size() const
{
    rect_t tr = text_rect();
    sz_t s{tr.w, tr.h};
    if (has_style(ws_auto_w)) {
        s.w = max_w;
        // The "no maximum" value is passed on untouched; subtracting from it would turn it into an
        // ordinary limit.
        if (s.w != wnd_no_max) {
            s.w -= margin.l + margin.r;
            if (text_pad.l || text_pad.r)
                s.w -= text_pad.l + text_pad.r;
        }
    }
    if (has_style(ws_auto_h)) {
        s.h = max_h;
        if (s.h != wnd_no_max) {
            s.h -= margin.t + margin.b;
            if (text_pad.t || text_pad.b)
                s.h -= text_pad.t + text_pad.b;
        }
    }
    return s;
}

// Copies the padding and sizing mode into mtext and returns the colour to use. Both text paths
// call it before handing text over, so a changed padding or style takes effect then.
uint32_t wnd_t::text_settings()
{
    mtext.set_opt44(has_style(ws_auto_w) ? 1 : 0);
    mtext.mgn_l = text_pad.l;
    mtext.mgn_r = text_pad.r;
    mtext.mgn_t = text_pad.t;
    mtext.mgn_b = text_pad.b;
    return is_created() && !has_style(ws_disabled) ? text_color : wnd_text_disabled;
}

void wnd_t::lay_out_text()
{
    uint32_t colour = text_settings();
    Str t(mtext.text());
    mtext.set_text(t, avail_size(), font, &colour, text_flags);
    const rect_t& b = mtext.bounds();
    // The bounds cover the text alone. Padding is added here and the margins in auto_size: a text
    // 80 wide with padding 4+4 is passed on as 88.
    auto_size({clamp32(int64_t(b.w) + text_pad.l + text_pad.r), clamp32(int64_t(b.h) + text_pad.t + text_pad.b)});
}

void wnd_t::append_text(const Str& more, bool own_line)
{
    // A text not laid out yet, or one whose size lays out the parent, goes the whole way.
    if (text_dirty || (parent && has_style(ws_auto_w | ws_auto_h) && has_style(ws_layout_mask))) {
        Str t(mtext.text());
        // The break is added only between two lines: not for an empty text, and not after one that
        // already ends in a break.
        if (own_line && !t.empty() && t.at_back(0) != u'\n')
            t += u"\n";
        t += more;
        set_text(t, true);
        return;
    }
    // The short way: only the addition is handed to mtext, but the window is still sized from the
    // bounds of the whole text.
    uint32_t colour = text_settings();
    mtext.append_text(more, avail_size(), font, &colour, text_flags, own_line);
    const rect_t& b = mtext.bounds();
    auto_size({clamp32(int64_t(b.w) + text_pad.l + text_pad.r), clamp32(int64_t(b.h) + text_pad.t + text_pad.b)});
    on_text_laid_out();
}

void wnd_t::lay_out_text_and_notify()
{
    lay_out_text();
    on_text_laid_out();
}

// Expects a content size with padding but without margins. Returns false if neither axis sizes
// itself, otherwise true, even when the size ends up unchanged.
bool wnd_t::auto_size(sz_t content)
{
    bool aw = has_style(ws_auto_w);
    bool ah = has_style(ws_auto_h);
    if (!aw && !ah)
        return false;
    // An axis that does not size itself keeps its current client extent, so adding the margins
    // back below leaves it as it was.
    rect_t c = client_rect();
    sz_t s{c.w, c.h};
    if (aw)
        s.w = content.w;
    if (ah)
        s.h = content.h;
    measure(s, aw, ah);
    set_size(clamp32(int64_t(s.w) + margin.l + margin.r), clamp32(int64_t(s.h) + margin.t + margin.b));
    return true;
}

void wnd_t::set_size(int32_t nw, int32_t nh)
{
    wnd_guard_t guard;
    // The limits apply to the outer size, margins included: with min_w 50 and max_w 200, a request
    // for 30 gives 50 and one for 300 gives 200.
    int32_t fw = nw < min_w ? min_w : std::min(nw, max_w);
    int32_t fh = nh < min_h ? min_h : std::min(nh, max_h);
    // Compared after clamping, so a request the limits cancel out neither lays the text out again
    // nor disturbs the children.
    if (fw == w && fh == h)
        return;
    // The differences come from the clamped size and must be taken before w and h are overwritten;
    // children follow what the window really grew by, not what was asked.
    int32_t dw = clamp32(int64_t(fw) - w);
    int32_t dh = clamp32(int64_t(fh) - h);
    w = fw;
    h = fh;
    if (!mtext.text().empty())
        set_text(Str(mtext.text()), false);
    child_snapshot_t kids(children);
    for (size_t i = 0; i < kids.size(); ++i) {
        wnd_t* c = kids[i];
        if (!still_child(this, c))
            continue;
        // Stretching takes precedence over following. If the parent grows from 200 to 260, a
        // stretching child of 180 asks for 240, while a following child shifts 60 to the right.
        // Other children stay put.
        if (dw != 0) {
            if (c->has_style(ws_stretch_w))
                c->set_size(clamp32(int64_t(c->w) + dw), c->h);
            else if (c->has_style(ws_follow_right))
                c->move_by(dw, 0);
        }
        // c->w is read afresh, since the horizontal step may have changed it.
        if (dh != 0) {
            if (c->has_style(ws_stretch_h))
                c->set_size(c->w, clamp32(int64_t(c->h) + dh));
            else if (c->has_style(ws_follow_bottom))
                c->move_by(0, dh);
        }
    }
}

// Takes screen coordinates. Without children, on_moved is not called either.
void wnd_t::place_abs(int32_t nx, int32_t ny, bool with_children)
{
    wnd_guard_t guard;
    int32_t dx = clamp32(int64_t(nx) - x);
    int32_t dy = clamp32(int64_t(ny) - y);
    x = nx;
    y = ny;
    if (!with_children)
        return;
    // Copied before on_moved runs, so a child the handler adds is not shifted by a move it did not
    // take part in.
    child_snapshot_t kids(children);
    on_moved(dx, dy);
    for (size_t i = 0; i < kids.size(); ++i)
        if (still_child(this, kids[i]))
            kids[i]->move_by(dx, dy);
}

// Coordinates are relative to the parent's client origin. A negative anchor moves the window
// alone, yet its low bits still select the edge.
void wnd_t::move(int32_t px, int32_t py, int32_t anchor)
{
    pt_t o = origin_of(this);
    int32_t rx = anchor_x(px, w, anchor);
    int32_t ry = anchor_y(py, h, anchor);
    if (int64_t(x) - o.x == rx && int64_t(y) - o.y == ry)
        return;
    place_abs(clamp32(int64_t(o.x) + rx), clamp32(int64_t(o.y) + ry), anchor >= 0);
}

void wnd_t::move_x(int32_t px, int32_t anchor)
{
    wnd_guard_t guard;
    int32_t ox = origin_of(this).x;
    int32_t rx = anchor_x(px, w, anchor);
    if (int64_t(x) - ox == rx)
        return;
    int32_t nx = clamp32(int64_t(ox) + rx);
    // The old client edge must be saved before x changes, as children store screen positions. With
    // x 100 and margin 5, a child at 115 has offset 10, which move_x then applies to the new
    // origin.
    int32_t old_cx = x + margin.l;
    int32_t dx = clamp32(int64_t(nx) - x);
    x = nx;
    if (anchor < 0)
        return;
    child_snapshot_t kids(children);
    on_moved(dx, 0);
    // Each child keeps its place relative to this window.
    for (size_t i = 0; i < kids.size(); ++i)
        if (still_child(this, kids[i]))
            kids[i]->move_x(clamp32(int64_t(kids[i]->x) - old_cx), 0);
}

void wnd_t::move_y(int32_t py, int32_t anchor)
{
    wnd_guard_t guard;
    int32_t oy = origin_of(this).y;
    int32_t ry = anchor_y(py, h, anchor);
    if (int64_t(y) - oy == ry)
        return;
    int32_t ny = clamp32(int64_t(oy) + ry);
    int32_t old_cy = y + margin.t;
    int32_t dy = clamp32(int64_t(ny) - y);
    y = ny;
    if (anchor < 0)
        return;
    // As in move_x, the list is copied before the handler runs and the window's own y is already
    // new, so each child's move_y works from the new origin.
    child_snapshot_t kids(children);
    on_moved(0, dy);
    for (size_t i = 0; i < kids.size(); ++i)
        if (still_child(this, kids[i]))
            kids[i]->move_y(clamp32(int64_t(kids[i]->y) - old_cy), 0);
}

void wnd_t::move_by(int32_t dx, int32_t dy)
{
    // A zero move ends here, so on_moved is not called and the subtree is not walked.
    if (dx == 0 && dy == 0)
        return;
    place_abs(clamp32(int64_t(x) + dx), clamp32(int64_t(y) + dy), true);
}

// Measures from the parent's outer corner rather than its client origin, and stores the position
// directly: children stay put and on_moved is not called.
void wnd_t::set_pos_outer(int32_t px, int32_t py, int32_t anchor)
{
    pt_t o = parent ? pt_t{parent->x, parent->y} : pt_t{0, 0};
    x = clamp32(int64_t(o.x) + anchor_x(px, w, anchor));
    y = clamp32(int64_t(o.y) + anchor_y(py, h, anchor));
}

void wnd_t::keep_on_screen()
{
    sz_t s = ui_screen_size();
    int64_t dx = 0;
    int64_t dy = 0;
    // A window at x 750, 100 wide on a screen of 800, gets dx -50 and lands at 700.
    if (int64_t(x) + w > s.w)
        dx = int64_t(s.w) - (int64_t(x) + w);
    else if (x < 0)
        dx = -int64_t(x);
    if (int64_t(y) + h > s.h)
        dy = int64_t(s.h) - (int64_t(y) + h);
    else if (y < 0)
        dy = -int64_t(y);
    move_by(clamp32(dx), clamp32(dy));
}

void align_in_rect(wnd_t* w, const rect_t& r, int32_t flags, const sides_t& m)
{
    if (!w)
        return;
    // The margins shrink the target rectangle from each side before the alignment is worked out
    // inside it.
    rect_t area{clamp32(int64_t(r.x) + m.l), clamp32(int64_t(r.y) + m.t), clamp32(int64_t(r.w) - m.l - m.r),
                clamp32(int64_t(r.h) - m.t - m.b)};
    rect_t placed = w->rect();
    rect_align_ex(placed, area, flags);
    // Stored directly: the children stay where they are.
    w->x = placed.x;
    w->y = placed.y;
    w->on_aligned();
}

void align_to_wnd(wnd_t* w, const wnd_t* other, int32_t flags, const sides_t& m)
{
    if (other)
        align_in_rect(w, other->rect(), flags, m);
}

void align_on_screen(wnd_t* w, int32_t flags, const sides_t& m) { align_in_rect(w, ui_desktop_wnd().rect(), flags, m); }

void wnd_t::layout()
{
    if (dying_ || !is_created() || has_style(ws_hidden))
        return;
    // Works on a copy, because handlers run during layout may change the child list.
    layout_list(std::vector<wnd_t*>(children));
}

void lay_out_in_parent(wnd_t* w)
{
    if (!wnd_usable(w) || !w->parent)
        return;
    wnd_t* p = w->parent;
    if (!p->is_created() || p->has_style(ws_hidden))
        return;
    // Only w is in the list, so it is placed in the parent's full padded area, as if no sibling
    // were docked there.
    p->layout_list({w});
}

// Places the listed children in successive passes. Handlers may hide or destroy windows between
// them, so each pass tests the child again; the guard keeps destroyed ones readable for that test.
void wnd_t::layout_list(const std::vector<wnd_t*>& list)
{
    wnd_guard_t guard;
    auto placed = [](const wnd_t* k) { return !k->is_dying() && k->shown(); };
    // 1. The free area in this window's client coordinates.
    int32_t left = pad.l;
    // The right and bottom limits are exclusive. A width of 400 with margins 5+5 and padding 10+10
    // gives left 10 and right 380.
    int32_t right = clamp32(int64_t(w) - margin.l - margin.r - pad.r);
    int32_t top = pad.t;
    int32_t bottom = clamp32(int64_t(h) - margin.t - margin.b - pad.b);
    // 2. Fill, text, centring and docking, in list order.
    for (wnd_t* k : list) {
        if (!placed(k))
            continue;
        // Filling takes only what earlier docked children left over, so list order decides the
        // result.
        if (k->has_style(ws_fill_w)) {
            k->move_x(left);
            k->set_size(clamp32(int64_t(right) - left), k->h);
        }
        if (k->has_style(ws_fill_h)) {
            k->move_y(top);
            k->set_size(k->w, clamp32(int64_t(bottom) - top));
        }
        // Must follow the fill, so the text wraps to the filled width, and precede centring and
        // docking, which need the size the text may have given the window.
        if (k->text_dirty)
            k->lay_out_text();
        if (k->has_style(ws_hcentre))
            k->move_x(clamp32(left + (int64_t(right) - k->w - left) / 2));
        if (k->has_style(ws_vcentre))
            k->move_y(clamp32(top + (int64_t(bottom) - k->h - top) / 2));
        // Each docked child narrows the area for those after it: with left 10, a width of 80 and
        // spacing 4, the next starts at 94.
        if (k->has_style(ws_dock_left)) {
            k->move_x(left);
            left = clamp32(int64_t(left) + k->w + spacing);
        } else if (k->has_style(ws_dock_right)) {
            k->move_x(right, 0x1);
            right = clamp32(int64_t(right) - k->w - spacing);
        }
        // Tested apart from the horizontal docking, so a child may dock to a corner and then takes
        // room on both axes.
        if (k->has_style(ws_dock_top)) {
            k->move_y(top);
            top = clamp32(int64_t(top) + k->h + spacing);
        } else if (k->has_style(ws_dock_bottom)) {
            k->move_y(bottom, 0x2);
            bottom = clamp32(int64_t(bottom) - k->h - spacing);
        }
    }
    // 3. Centred groups: the members' widths (heights) without the gaps are centred as a block.
    int64_t gw = 0;
    int64_t gh = 0;
    int64_t gaps_w = 0;
    for (wnd_t* k : list) {
        if (!placed(k))
            continue;
        if (k->has_style(ws_hgroup)) {
            // A gap is counted only once an earlier member has added width, so three members yield
            // two gaps.
            gaps_w += gw > 0 ? spacing : 0;
            gw += k->w;
        }
        if (k->has_style(ws_vgroup))
            gh += k->h;
    }
    if (gw > 0) {
        // Centred in the whole padded width, not in what docking left. Three members of 50 in a
        // client width of 400 without padding start at 125; with spacing 10 they stand at 125, 185
        // and 245.
        int64_t gx = pad.l + (int64_t(w) - margin.l - margin.r - pad.l - pad.r - gw) / 2;
        // A group that grew into the windows docked at the sides moves clear of them (the party
        // bar beside the foot bar's buttons), as far as the free width allows.
        gx = std::max<int64_t>(std::min<int64_t>(gx, int64_t(right) - gw - gaps_w), left);
        for (wnd_t* k : list) {
            if (placed(k) && k->has_style(ws_hgroup)) {
                k->move_x(clamp32(gx));
                gx += int64_t(k->w) + spacing;
            }
        }
    }
    if (gh > 0) {
        // The vertical group is centred in the full padded height and, unlike the horizontal one,
        // is not shifted by docked windows.
        int64_t gy = pad.t + (int64_t(h) - margin.t - margin.b - pad.t - pad.b - gh) / 2;
        for (wnd_t* k : list) {
            if (placed(k) && k->has_style(ws_vgroup)) {
                k->move_y(clamp32(gy));
                gy += int64_t(k->h) + spacing;
            }
        }
    }
    // 4. Buddies, then the child is told it was placed and becomes live.
    pt_t o = client_origin();
    for (wnd_t* k : list) {
        if (!placed(k))
            continue;
        wnd_t* b = k->buddy;
        if (wnd_usable(b)) {
            // The buddy's screen rectangle, grown by the gap, in this window's client coordinates.
            int64_t rx = int64_t(b->x) - spacing - o.x;
            int64_t ry = int64_t(b->y) - spacing - o.y;
            int64_t rw = int64_t(b->w) + 2 * int64_t(spacing);
            int64_t rh = int64_t(b->h) + 2 * int64_t(spacing);
            // With the buddy at client x 100, width 50 and spacing 4, a window to its left ends at
            // 96 and one to its right starts at 153.
            if (k->has_style(ws_buddy_left_of))
                k->move_x(clamp32(rx), 0x1);
            else if (k->has_style(ws_buddy_right_of))
                k->move_x(clamp32(rx + rw - 1));
            if (k->has_style(ws_buddy_above))
                k->move_y(clamp32(ry), 0x2);
            else if (k->has_style(ws_buddy_below))
                k->move_y(clamp32(ry + rh - 1));
            if (k->has_style(ws_buddy_right))
                k->move_x(clamp32(rx + rw - 1), 0x1);
        }
        k->on_laid_out();
        // on_laid_out may destroy the child, and so may notify; each is followed by a test before
        // the child is used again.
        if (k->is_dying())
            continue;
        k->notify({UI_LAID_OUT});
        if (!k->is_dying())
            k->set_live(true);
        // A handler may also have destroyed this window; the guard keeps dying_ readable, and the
        // remaining steps are dropped.
        if (dying_)
            return;
    }
    // 5. Each placed child lays its own children out.
    for (wnd_t* k : list) {
        if (placed(k))
            k->layout();
        if (dying_)
            return;
    }
    // 6. Containers that size themselves take the extent of all their children, shown or not.
    bool aw = has_style(ws_auto_w);
    bool ah = has_style(ws_auto_h);
    if ((aw || ah) && !children.empty()) {
        // Read again, because handlers and nested layouts have run since the buddies were placed.
        o = client_origin();
        int64_t ew = pad.l;
        int64_t eh = pad.t;
        // Walks all children rather than the list: lay_out_in_parent passes a single window, and
        // the container must still enclose the others.
        for (wnd_t* k : children) {
            if (k->is_dying())
                continue;
            ew = std::max(ew, int64_t(k->x) - o.x + k->w - 1);
            eh = std::max(eh, int64_t(k->y) - o.y + k->h - 1);
        }
        eh += pad.b;
        // An axis that does not size itself passes its current value, so set_size sees no change
        // there.
        set_size(aw ? clamp32(ew + margin.l + margin.r) : w, ah ? clamp32(eh + margin.t + margin.b) : h);
    }
    // 7. Layout finished: the placed subtree hears it, then the scene.
    for (wnd_t* k : list)
        if (placed(k))
            tell_laid_out(k);
    // Nested layouts finish first, so the scene hears from inner windows before outer ones, and a
    // deep window is told once for each enclosing layout that completes.
    if (scene_t* s = current_scene())
        s->on_cmd({UI_PARENT_LAID_OUT}, this);
}
