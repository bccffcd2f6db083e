#include "gui/tooltip.h"

#include <algorithm>
#include <utility>

#include "app/drag.h"
#include "app/frame_parts.h"
#include "app/input.h"
#include "app/mtxt_layout.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/num.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/clip_keep.h"
#include "gui/wnd_internal.h"

int32_t tip_item_id = 0;

namespace {

// Plain globals (made before main): the tooltip window's destructor at exit still reaches them.
tip_wnd_t* tip_ptr = nullptr;           // the tooltip window once made; none while it is destroyed
wnd_t* shown_wnd = nullptr;             // window the shown tooltip belongs to
int32_t shown_item_id = 0;              // its item id
const void* shown_item = nullptr;       // its item pointer
int32_t default_width = 0;              // width rule of a reset record
tip_pre_show_fn pre_show = nullptr;     // resolver run before showing
double since_tip = 1000000000;          // seconds since a tooltip was visible or a button held
double rest = 0;                        // seconds the mouse rested over a window with a tooltip
bool moved_last_tick = false;           // the mouse moved in the previous frame

// Default maximum width of an automatic tooltip, and the larger one of wide fixed tooltips.
constexpr int32_t tip_max_w = 512;
constexpr int32_t tip_max_w_wide = 1024;

// Screen size for placement: the logical screen, else the desktop's rectangle.
sz_t screen_size()
{
    sz_t s = ui_screen_size();
    if (s.w > 0 && s.h > 0)
        return s;
    rect_t d = ui_desktop_wnd().rect();
    return {d.w, d.h};
}

// Live help id: the installed check, else not empty and not a placeholder record.
bool help_live(const Str& id)
{
    if (mtxt_hooks().link_id_live)
        return mtxt_hooks().link_id_live(id);
    return !id.empty() && !id.equals(u"race_0") && !id.equals(u"cls_0");
}

// Asks a window for its tooltip through notify; true when it answered.
bool ask(wnd_t* w) { return wnd_usable(w) && w->notify({UI_TIP_REQ}); }

// Stale: the shown tooltip no longer belongs to what the mouse is over.
bool stale()
{
    wnd_t* h = ui_hover;
    if (!h)
        return true;
    if (h != shown_wnd && h != tip_ptr)
        return true;
    tip_info_t& rec = tip_record();
    tip_reset(rec);
    if (!ask(shown_wnd))
        return true;
    return tip_item_id != shown_item_id || rec.item != shown_item;
}

// Image cache epoch of the program's tooltip window's background.
uint32_t tip_bg_epoch = 0;

// Sets the tooltip background picture.
void set_tip_bg(tip_wnd_t& w) { w.set_bg(get_texture(Str(u"ui/tip_bg")), {2, 2, 2, 2}, 4); }

// The set-up common to the program's tooltip window and init_tip.
void setup(tip_wnd_t& w, uint32_t style)
{
    // Near a screen edge the tooltip may cover the mouse: it never takes the click.
    w.init(style | ws_mouse_through, nullptr, nullptr, 0, 0, nullptr);
    set_tip_bg(w);
    w.mtext.flags |= mtf_no_hot;
    w.mtext.line_spacing = 4;
    w.text_pad = {12, 12, 12, 12};
}

}  // namespace

tip_info_t& tip_record()
{
    static tip_info_t rec;
    return rec;
}

void tip_wnd_t::init_tip(uint32_t style) { setup(*this, style | ws_auto_w | ws_auto_h); }

std::vector<int32_t> tip_col_cuts(const std::vector<std::pair<int32_t, int32_t>>& rows, int32_t foot, int32_t room)
{
    std::vector<int32_t> cuts{0};
    if (room > 0 && foot > room) {
        // The rows merged into blocks that touch or overlap: a cut may fall only where one begins.
        std::vector<std::pair<int32_t, int32_t>> sorted(rows), blocks;
        std::sort(sorted.begin(), sorted.end());
        for (const auto& r : sorted) {
            if (r.second <= r.first)
                continue;
            if (!blocks.empty() && r.first < blocks.back().second)
                blocks.back().second = std::max(blocks.back().second, r.second);
            else
                blocks.push_back(r);
        }
        int32_t start = 0;
        size_t i = 0;
        while (foot - start > room) {
            const int64_t limit = int64_t(start) + room;
            int32_t best = -1, after = -1;
            for (; i < blocks.size(); ++i) {
                const int32_t t = blocks[i].first;
                if (t <= start)
                    continue;
                if (t > limit) {
                    after = t;
                    break;
                }
                best = t;
            }
            // A block taller than the room ends its column where the next block begins.
            if (best < 0)
                best = after;
            if (best < 0)
                break;
            cuts.push_back(best);
            start = best;
        }
    }
    cuts.push_back(foot);
    return cuts;
}

sz_t tip_wnd_t::avail_size() const
{
    sz_t s = wnd_t::avail_size();
    // Once in columns the text keeps the width it was laid out in, however wide the window grew.
    if (col_w > 0)
        s.w = col_w;
    return s;
}

void tip_wnd_t::measure(sz_t& s, bool auto_w, bool auto_h)
{
    wnd_t::measure(s, auto_w, auto_h);
    const mtxt_layout_t& lo = mtext.layout;
    if (col_room <= 0 || !auto_h || lo.bounds.h <= col_room) {
        col_cuts.clear();
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> rows;
    rows.reserve(lo.runs.size());
    for (const mtxt_run_t& r : lo.runs)
        if (!mtxt_is_deferred(r.y) && !mtxt_is_deferred(r.h) && r.h > 0)
            rows.emplace_back(r.y, r.y + r.h);
    col_cuts = tip_col_cuts(rows, lo.bounds.h, col_room);
    if (col_cuts.size() < 3) {
        col_cuts.clear();
        return;
    }
    if (col_w == 0)
        col_w = wnd_t::avail_size().w;
    int64_t n = col_count();
    int32_t tallest = 0;
    for (size_t c = 0; c + 1 < col_cuts.size(); ++c)
        tallest = std::max(tallest, col_cuts[c + 1] - col_cuts[c]);
    // As many columns as the screen's width holds on a page, at least one.
    const int64_t fit = std::max<int64_t>(1, (int64_t(col_room_w) + col_gap()) / (int64_t(lo.bounds.w) + col_gap()));
    col_per_page = 0;
    foot_h = 0;
    if (col_room_w > 0 && n > fit) {
        // The page line takes its room from the columns' height: cut again.
        mtxt_t m(mtext);
        foot_h = m.measure_text(page_line(), font, mtxt_unlimited, mtxt_unlimited).h + 8;
        col_cuts = tip_col_cuts(rows, lo.bounds.h, std::max(1, col_room - foot_h));
        tallest = 0;
        for (size_t c = 0; c + 1 < col_cuts.size(); ++c)
            tallest = std::max(tallest, col_cuts[c + 1] - col_cuts[c]);
        col_per_page = static_cast<int32_t>(fit);
        n = fit;
        col_page = std::min(col_page, page_count() - 1);
    }
    s.w = clamp32(n * lo.bounds.w + (n - 1) * col_gap() + text_pad.l + text_pad.r);
    s.h = clamp32(int64_t(tallest) + foot_h + text_pad.t + text_pad.b);
    max_w = std::max(max_w, clamp32(int64_t(s.w) + margin.l + margin.r));
}

Str tip_wnd_t::page_line() const
{
    return str_fmt(u"<c=twa>%s</c>", str_fmt(get_text(u"s_tip_page").n.c_str(), col_page + 1, page_count()));
}

bool tip_wnd_t::turn_page(int32_t by)
{
    const int32_t pages = page_count();
    if (pages < 2)
        return false;
    col_page = ((col_page + by) % pages + pages) % pages;
    refresh();
    return true;
}

void tip_wnd_t::draw_text()
{
    if (col_cuts.size() < 3 || mtext.text().empty()) {
        wnd_t::draw_text();
        return;
    }
    const pt_t p = text_pos();
    const rect_t& b = mtext.bounds();
    const int32_t gap = col_gap();
    clip_keep_t clip;
    const size_t first = size_t(col_page) * size_t(std::max(col_per_page, 0));
    const size_t end = col_per_page > 0 ? std::min(col_cuts.size() - 1, first + size_t(col_per_page)) : col_cuts.size() - 1;
    for (size_t c = first; c < end; ++c) {
        const int32_t x = clamp32(p.x + int64_t(c - first) * (b.w + gap));
        // Each column shows its own rows only; the clip reaches half a gap to each side for the
        // glyphs that lean out of their cells.
        clip.push({x + b.x - gap / 2, p.y + b.y, b.w + gap, col_cuts[c + 1] - col_cuts[c]});
        mtext.draw_at(x, p.y - col_cuts[c]);
        clip.pop();
    }
    if (foot_h > 0) {
        mtxt_t m(mtext);
        uint32_t colour = text_color;
        m.set_text(page_line(), {mtxt_unlimited, mtxt_unlimited}, font, &colour, 0);
        const rect_t tr = text_rect();
        m.draw_at(p.x, tr.y + tr.h - foot_h + 8);
    }
}

tip_pre_show_fn tip_set_pre_show(tip_pre_show_fn fn) { return std::exchange(pre_show, fn); }

namespace {
Str (*text_resolver)(const Str&) = nullptr;  // dialog help resolver
}  // namespace
Str tip_text_resolve(const Str& text) { return text_resolver ? text_resolver(text) : text; }
void tip_text_resolve_set(Str (*fn)(const Str&)) { text_resolver = fn; }

tip_wnd_t& tip_wnd()
{
    // The desktop is made first so that it is destroyed after the tooltip window at exit.
    ui_desktop_wnd();
    static tip_wnd_t w;
    if (!tip_ptr) {
        tip_ptr = &w;
        // The z-order first: the parent sorts its children when one is linked.
        w.set_z(z_tooltip);
        setup(w, 0xC0000001);
        w.max_w = tip_max_w;
        tip_bg_epoch = img_cache_epoch();
    }
    // The window outlives the image cache (a second start in one process): its picture is
    // taken anew once the cache has been emptied.
    if (tip_bg_epoch != img_cache_epoch()) {
        set_tip_bg(w);
        tip_bg_epoch = img_cache_epoch();
    }
    return w;
}

bool tip_visible() { return tip_ptr && tip_ptr->shown(); }

void tip_hide()
{
    if (tip_ptr)
        tip_ptr->show(false);
    shown_wnd = nullptr;
    shown_item_id = 0;
    shown_item = nullptr;
    tip_item_id = 0;
}

void tip_reset(tip_info_t& rec)
{
    rec.rect = tip_rect_unset;
    rec.mode = 0;
    rec.width = default_width;
    rec.help.assign(u"");
    rec.own_text.assign(u"");
    rec.text = nullptr;
    rec.keys.clear();
    rec.item = nullptr;
    tip_item_id = 0;
}

int32_t tip_set_width(int32_t n) { return std::exchange(default_width, n); }

int32_t tip_set_font(int32_t n)
{
    tip_wnd_t& w = tip_wnd();
    // Only the slot: the tooltip keeps its own line spacing.
    return std::exchange(w.font, n);
}

tip_wnd_t& tip_set_font_wnd(int32_t n)
{
    tip_set_font(n);
    return tip_wnd();
}

pt_t tip_place(const rect_t& a, int32_t mode, sz_t tip, sz_t screen)
{
    const int64_t ax = a.x, ay = a.y, aw = a.w, ah = a.h, tw = tip.w, th = tip.h;
    if (mode == -1)
        mode = ay > screen.h / 2 ? 1 : 0;
    int64_t px = ax, py = ay;
    switch (mode) {
    case 0: py = ay + ah + 2; break;
    case 1: py = ay - th - 2; break;
    case 2: px = ax + aw + 2; break;
    case 3: px = ax - tw - 2; break;
    case 4: px = ax + aw - tw; py = ay - th - 2; break;
    case 5: px = ax + aw - tw; py = ay + ah + 2; break;
    case 6: px = ax + aw + 2; py = ay + ah - th; break;
    case 7: px = ax - tw - 2; py = ay + ah - th; break;
    case 9: px = ax + aw - tw - 2; break;
    case 10: py = ay + ah - th - 2; break;
    case 11: px = ax + aw - tw - 2; py = ay + ah - th - 2; break;
    default: break;  // 8 and unknown modes: at the anchor's corner
    }
    // Kept on the screen; a tooltip larger than the screen keeps its start (top left) visible.
    px = std::max<int64_t>(std::min<int64_t>(px, int64_t(screen.w) - tw), 0);
    py = std::max<int64_t>(std::min<int64_t>(py, int64_t(screen.h) - th), 0);
    return {static_cast<int32_t>(px), static_cast<int32_t>(py)};
}

void tip_show(tip_info_t& rec)
{
    tip_wnd_t& w = tip_wnd();
    const sz_t scr = screen_size();
    if (rec.width <= 0) {
        w.style |= ws_auto_w;
        // In 64 bits: the most negative width has no 32-bit opposite.
        w.max_w = rec.width == 0 ? tip_max_w : static_cast<int32_t>(std::min<int64_t>(-int64_t(rec.width), scr.w));
    } else if (rec.width == tip_width_unlimited) {
        w.style |= ws_auto_w;
        w.max_w = wnd_no_max;
    } else {
        w.style &= ~ws_auto_w;
        w.max_w = rec.width <= tip_max_w ? tip_max_w : tip_max_w_wide;
        w.set_size(std::min(rec.width, w.max_w), w.h);
    }
    w.show(true);
    // A text taller than the screen goes into columns; the room is what the screen leaves inside
    // the window's frame.
    w.col_w = 0;
    w.col_cuts.clear();
    w.col_page = 0;
    w.col_per_page = 0;
    w.foot_h = 0;
    w.col_room = std::max(1, scr.h - w.margin.t - w.margin.b - w.text_pad.t - w.text_pad.b);
    w.col_room_w = std::max(1, scr.w - w.margin.l - w.margin.r - w.text_pad.l - w.text_pad.r);
    Str text(rec.own_text.empty() && rec.text ? *rec.text : rec.own_text);
    text.append(mk_key_list_suffix(rec.keys));
    if (help_live(rec.help))
        text.append_fmt(u"<hr>%s <c=twa>%s</c>", mk_key_cap(key_mouse_r, 0), get_text(u"s_see_in_hlp").n);
    w.set_text(text, true);
    rect_t a = rec.rect;
    if (a.x == tip_at_mouse && a.y == tip_at_mouse) {
        pt_t m = ui_mouse_pos();
        a.x = m.x;
        a.y = m.y;
    }
    pt_t p = tip_place(a, rec.mode, {w.w, w.h}, scr);
    w.move_by(p.x - w.x, p.y - w.y);
}

void tip_tick(double dt)
{
    mtxt_hot_key.assign(u"");
    wnd_t* hover = ui_hover;
    tip_info_t& rec = tip_record();
    if (tip_visible()) {
        since_tip = 0;
    } else {
        since_tip += dt;
        if (hover && ask(hover)) {
            // Right after a tooltip was visible the next one shows at once.
            rest = since_tip < tip_rest_time ? 0.5 : ui_mouse_moved() ? 0 : rest + dt;
        }
    }
    // Lists and the map take the item or cell under the mouse only after this tick, so a move is
    // asked about again on the next frame: a jump onto a neighbour shows the neighbour's tooltip.
    const bool moved = ui_mouse_moved();
    if ((moved || moved_last_tick) && tip_visible() && stale())
        tip_hide();
    moved_last_tick = moved;
    if (ui_lbtn_down() || ui_rbtn_down() || ui_busy) {
        rest = 0;
        since_tip = 0.5;
        if (tip_visible())
            tip_hide();
    }
    hover = ui_hover;  // the questions above may have destroyed it
    if (rest > tip_rest_time && !tip_visible() && hover && hover != tip_ptr && !ui_capture && !drag_is_dragging()) {
        tip_reset(rec);
        if (!ask(hover))
            return;
        bool has_text = !rec.own_text.empty() || (rec.text && !rec.text->empty());
        if (!has_text)
            return;
        if (pre_show) {
            pre_show(rec);
            // It resolved to nothing (a link whose object went away): no empty box.
            if (rec.own_text.empty() && rec.keys.empty())
                return;
        }
        if (!wnd_usable(hover))
            return;
        tip_show(rec);
        shown_wnd = hover;
        shown_item_id = tip_item_id;
        shown_item = rec.item;
    }
}

bool tip_check_msg(const ui_msg_t& m)
{
    if ((m.code == UI_WHEEL_DOWN || m.code == UI_WHEEL_UP) && tip_visible() &&
        tip_ptr->turn_page(m.code == UI_WHEEL_DOWN ? 1 : -1))
        return true;
    if (m.code >= UI_MOUSE_MOVE && m.code <= UI_KEY_UP && tip_visible() && stale())
        tip_hide();
    return false;
}

bool tip_shown_for(const wnd_t* w) { return w && tip_visible() && shown_wnd == w; }

void tip_forget_wnd(wnd_t* w)
{
    if (!w)
        return;
    if (w == tip_ptr) {
        // The tooltip window itself goes (at exit): nothing may reach it any more.
        tip_ptr = nullptr;
        shown_wnd = nullptr;
        shown_item = nullptr;
        return;
    }
    if (w == shown_wnd)
        tip_hide();
    // The record may borrow the window's text.
    tip_info_t& rec = tip_record();
    if (rec.text == &w->tip_text)
        rec.text = nullptr;
}

void tip_state_reset()
{
    tip_hide();
    tip_reset(tip_record());
    since_tip = 1000000000;
    rest = 0;
    moved_last_tick = false;
}
