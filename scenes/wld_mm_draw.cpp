/*
 * Draws the world mini-map from back to front, clipped to the window: background, fog, border,
 * site icons, travel path, parties, quest marks, names, then the outline of the main view. The
 * passes share mm_state(): minimap_draw clears its hover fields, and the site pass refills them
 * while it draws, so hit testing and drawing use the same rectangles. Bits of minimap_icon_word()
 * switch the optional passes, and hooks supply the quest cells. The border and view frame
 * functions take their geometry as arguments and don't touch that state.
 */
#include "scenes/wld_mm_draw.h"

#include <algorithm>

#include "app/cycles.h"
#include "app/draw.h"
#include "app/input.h"
#include "app/game_mode.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/ini.h"
#include "base/path.h"
#include "gui/clip_keep.h"
#include "gui/wnd.h"
#include "maps/map_opts.h"
#include "maps/map_vp.h"
#include "scenes/wld_draw.h"
#include "world/pty_travel.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wmap.h"
#include "world/wsite.h"

namespace wld_mm_draw_impl {

constexpr int32_t bdr_px = 32, raise_px = 4, svc_px = 16;

// The second argument is a bit index from 0 to 31, not a mask. The unsigned cast makes the shift
// bring in zeros even when bit 31 is set.
bool word_bit(int32_t word, int32_t bit) { return (uint32_t(word) >> bit) & 1u; }

// Edges included; in 64 bits, as an edited size can put rectangles at the int32 limit.
bool mouse_in(const rect_t& r, pt_t m)
{
    return m.x >= r.x && m.y >= r.y && m.x <= int64_t(r.x) + r.w && m.y <= int64_t(r.y) + r.h;
}

// A rectangle that reaches into the area; what lies wholly outside is not drawn.
bool on_area(const rect_t& r, const rect_t& a)
{
    // Touching counts as reaching in: with a.x = 100, a rectangle at x 84 and 16 wide passes, and
    // the caller's clip has to trim it.
    return int64_t(r.x) + r.w >= a.x && int64_t(r.y) + r.h >= a.y && r.x <= int64_t(a.x) + a.w &&
           r.y <= int64_t(a.y) + a.h;
}

void pic(const char16_t* name, const rect_t& r)
{
    if (!on_area(r, mm_state().area))
        return;
    if (tex_t* t = texture_if_exists(Str(name)))
        draw_tex(t, r);
}

// Quest marks pulse with the one-second wave while blinking is on.
void mark(const char16_t* name, const rect_t& r, bool pulse)
{
    tex_t* t = texture_if_exists(Str(name));
    if (t == nullptr || !on_area(r, mm_state().area))
        return;
    if (pulse)
        draw_tex_tinted(t, pulse_colour(wave_1), r);
    else
        draw_tex(t, r);
}

rect_t raised(rect_t r)
{
    // Subtracting in double avoids an int32 overflow when r.y is near the lower limit.
    r.y = minimap_trunc(double(r.y) - raise_px);
    return r;
}

bool site_visible(const wsite_t& s)
{
    return wld_map().is_explored(s.x, s.y);
}

// Service icons: the site's 16-pixel icons in a row from the rectangle's left edge, on the line
// above it (mode 1: over a name) or on its top line (mode 3: a marked site without a name).
void services(const wsite_t& s, const rect_t& r, int32_t mode)
{
    // For a rectangle at y 100 the row starts at y 84 in mode 1 and at y 100 in mode 3.
    const int32_t y = mode == 3 ? r.y : r.y - svc_px;
    int32_t x = r.x;
    for (const Str& i : site_service_icons(s)) {
        pic(i.c_str(), {x, y, svc_px, svc_px});
        // The step is taken even when pic() draws nothing, so a missing picture leaves a gap and
        // the later icons keep their places.
        x += svc_px;
    }
}

}  // namespace wld_mm_draw_impl

void minimap_border(const rect_t& r)
{
    tex_t* t = texture_if_exists(Str(u"ui/mini_map_bdr"));
    if (t == nullptr)
        return;
    const int32_t tw = t->width(), th = t->height();
    // Borders no wider than half of the picture or of the rectangle.
    const int32_t b = std::min({wld_mm_draw_impl::bdr_px, tw / 2, th / 2});
    // b is the border's size in the picture, bx and by its size on the screen. A 40-pixel-wide
    // rectangle with b = 32 gets bx = 20, so the corners are squeezed rather than overlapping.
    const int32_t bx = std::min(b, r.w / 2), by = std::min(b, r.h / 2);
    if (b <= 0 || bx <= 0 || by <= 0)
        return;
    const int32_t mw = r.w - 2 * bx, mh = r.h - 2 * by, sw = tw - 2 * b, sh = th - 2 * b;
    const int32_t x2 = r.x + r.w - bx, y2 = r.y + r.h - by;
    draw_tex_part(t, {r.x, r.y, bx, by}, {0, 0, b, b});
    draw_tex_part(t, {x2, r.y, bx, by}, {tw - b, 0, b, b});
    draw_tex_part(t, {r.x, y2, bx, by}, {0, th - b, b, b});
    draw_tex_part(t, {x2, y2, bx, by}, {tw - b, th - b, b, b});
    // The strips fill what the corners leave. At width 200 with bx = 32 that is 136 pixels; at
    // width 64 the corners already meet and nothing is left.
    if (mw > 0) {
        draw_tex_part(t, {r.x + bx, r.y, mw, by}, {b, 0, sw, b});
        draw_tex_part(t, {r.x + bx, y2, mw, by}, {b, th - b, sw, b});
    }
    if (mh > 0) {
        draw_tex_part(t, {r.x, r.y + by, bx, mh}, {0, b, b, sh});
        draw_tex_part(t, {x2, r.y + by, bx, mh}, {tw - b, b, b, sh});
    }
}

void minimap_hot_frame(const rect_t& r)
{
    if (tex_t* t = texture_if_exists(Str(u"ui/z_hot_bold")))
        draw_tex(t, r);
    // Set even when the frame picture is missing, so the tooltip rectangle doesn't depend on the
    // art.
    mm_state().tip_rect = r;
}

void minimap_qst_hot(const char16_t* name, pt_t cell)
{
    const bool pulse = wld_mm_draw_impl::word_bit(minimap_icon_word(), wmm_i_blk);
    wld_mm_draw_impl::mark(name, wld_mm_draw_impl::raised(minimap_icon_rect(cell)), pulse);
}

void minimap_draw_quests()
{
    namespace d = wld_mm_draw_impl;
    const wmm_hooks_t& h = wmm_hooks();
    const bool pulse = d::word_bit(minimap_icon_word(), wmm_i_blk);
    // Each hook may be unset, and then its marks are left out.
    if (h.qst_targets) {
        std::vector<wsite_t*> sites;
        std::vector<pt_t> cells;
        h.qst_targets(sites, cells);
        for (const wsite_t* s : sites)
            if (s)
                d::mark(u"wld/32_qst", d::raised(minimap_icon_rect({s->x, s->y})), pulse);
        for (pt_t c : cells)
            d::mark(u"wld/32_qst", d::raised(minimap_icon_rect(c)), pulse);
    }
    if (const wsite_t* s = cur_site(); s && !s->jobs.empty() && h.offer_cells)
        for (pt_t c : h.offer_cells(*s))
            d::mark(u"wld/32_qst_get", d::raised(minimap_icon_rect(c)), pulse);
    if (world_kind == wk_generated && h.wld_qst_marks)
        h.wld_qst_marks();
}

void minimap_hot_marks()
{
    // With blinking on, the hot marks are skipped whenever blink_mid_on() is false; with it off
    // they stay steady.
    const mm_state_t& mm = mm_state();
    if (wld_mm_draw_impl::word_bit(minimap_icon_word(), wmm_i_blk) && !blink_mid_on())
        return;
    if (mm.hot_cell != pt_t{-1, -1})
        minimap_qst_hot(u"wld/32_qst_hot", mm.hot_cell);
    const Str& link = ui_link_text;
    int32_t id = 0;
    // The offset is the prefix length: 7 for "#wsite_", so "#wsite_12" gives id 12, and 5 for
    // "#job_". Changing a prefix means changing its offset too.
    if (link.view().starts_with(u"#wsite_") && ini_parse_int(link.c_str() + 7, id)) {
        if (const wsite_t* s = site_exact(id))
            wld_mm_draw_impl::pic(u"wld/32_site_hot", minimap_icon_rect({s->x, s->y}));
    } else if (link.view().starts_with(u"#job_") && ini_parse_int(link.c_str() + 5, id)) {
        pt_t c;
        if (wmm_hooks().job_cell && wmm_hooks().job_cell(id, c))
            minimap_qst_hot(u"wld/32_qst_hot", c);
    }
}

void minimap_draw(wnd_t* w)
{
    namespace d = wld_mm_draw_impl;
    mm_state_t& mm = mm_state();
    if (w == nullptr || !minimap_in_use() || (!d::word_bit(wmm_cfg, wmm_b_max) && !d::word_bit(wmm_cfg, wmm_b_now)))
        return;
    // All early returns come before the push, so the pop at the end always matches it.
    const rect_t r = w->client_rect();
    clip_keep_t clip;
    clip.push(r);
    tex_t* bg = nullptr;
    if (world_kind == wk_generated) {
        bg = wld_overview_tex();
    } else {
        Str path = exe_dir();
        path += u"wlds/wld_1_mm.jpg";
        bg = get_texture_ex(Str(u"wlds/wld_1_mm"), &path, tf_no_null);
    }
    if (bg)
        draw_tex(bg, r);
    if (god_view == 0 && wld_god == 0)
        if (tex_t* fog = wld_explored_tex())
            draw_tex(fog, r);
    minimap_border(r);

    // Cleared every frame before the site pass; otherwise a site the mouse has left would stay
    // hot.
    mm.hot_kind = 0;
    mm.hot_site = nullptr;
    mm.tip_text = Str();
    const int32_t word = minimap_icon_word();
    mm.hot_ok = ui_capture != mm.wnd && !ui_modal_or_drag();
    const pt_t mouse = mouse_logical_pos();
    const double s = mm.scale > 0 ? mm.scale : 1;
    // With area.x = 100 and a scale of 4, a mouse at x 130 gives 7.5 before conversion. Nothing
    // clamps the result, so a mouse outside the area can give a cell off the map.
    mm.mouse_cell = {minimap_trunc((double(mouse.x) - mm.area.x) / s), minimap_trunc((double(mouse.y) - mm.area.y) / s)};

    for (wsite_t* site : sites_all()) {
        if (!minimap_site_shown(*site, word) || !d::site_visible(*site))
            continue;
        const rect_t ir = minimap_icon_rect({site->x, site->y});
        if (!d::on_area(ir, r))
            continue;
        if (tex_t* t = site_kind_icon(site->type))
            draw_tex(t, ir);
        // Where icons overlap, the later site in the list overwrites the earlier one, which
        // matches the icon drawn on top.
        if (mm.hot_ok && d::mouse_in(ir, mouse)) {
            mm.hot_kind = 1;
            mm.hot_site = site;
            mm.tip_text = site_caption(*site, 1);
            minimap_hot_frame(ir);
        }
    }

    if (!wld_travel_path.empty()) {
        const int32_t n = std::max(0, minimap_trunc(s));
        // Here the path holds cells, and each gets a mark, the last one its own picture. In the
        // fixed world it holds map pixels, so the end point is divided by the tile size (330 / 32
        // gives cell 10) and only that end is marked.
        if (world_kind == wk_generated) {
            for (size_t i = 0; i < wld_travel_path.size(); ++i) {
                const pt_t p = minimap_cell_pt(wld_travel_path[i]);
                d::pic(i + 1 < wld_travel_path.size() ? u"wld/_path_32" : u"wld/_path_x_32", {p.x, p.y, n, n});
            }
        } else {
            const int32_t t = std::max(1, wld_tile_px);
            const pt_t last = wld_travel_path.back();
            const pt_t p = minimap_cell_pt({last.x / t, last.y / t});
            d::pic(u"wld/_path_x_1", {p.x, p.y, n, n});
        }
    }

    if (d::word_bit(word, wmm_i_npc))
        for (const auto& p : wld_ptys())
            if (p && wld_pty_visible(p->cell(), p->px) && wld_pty_is_moving(*p))
                d::pic(minimap_pty_icon(p->tp), minimap_icon_rect(p->cell()));
    if (d::word_bit(word, wmm_i_ply))
        d::pic(u"wld/_ta_ply", minimap_icon_rect(plyr_wld_pty().cell()));
    if (d::word_bit(word, wmm_i_qst))
        minimap_draw_quests();
    // Comes after the quest marks so that the hot ones lie over them.
    minimap_hot_marks();

    // A second pass over the sites, so no site icon drawn later can cover a name.
    if (d::word_bit(word, wmm_i_nam) && minimap_is_max())
        for (wsite_t* site : sites_all()) {
            if (!minimap_site_shown(*site, word) || !d::site_visible(*site))
                continue;
            const rect_t ir = minimap_icon_rect({site->x, site->y});
            if (!d::on_area(ir, r))
                continue;
            const Str& name = site->name_text();
            if (!name.empty()) {
                // The name as the site laid it out (its type's font and colour), not laid out again.
                const rect_t& b = site->name.bounds();
                rect_t tr;
                if (b.w > 0 && b.h > 0) {
                    tr = {ir.x + ir.w / 2 - b.w / 2, ir.y - b.h, b.w, b.h};
                    // The bounds may start off the text's origin, so that offset is taken away:
                    // for tr.x = 50 and b.x = 3 the text is drawn at 47.
                    site->name.draw_at(tr.x - b.x, tr.y - b.y);
                } else {
                    // Used when the laid-out name has empty bounds: the text is measured here to
                    // centre it over the icon.
                    const int32_t font = 16;
                    const sz_t ts = measure_markup(name, font, 0, mtxt_unlimited, mtxt_unlimited);
                    tr = {ir.x + ir.w / 2 - ts.w / 2, ir.y - ts.h, ts.w, ts.h};
                    draw_markup(name, tr, font, 0xFFFFFFFF, 0);
                }
                d::services(*site, tr, 1);
            } else if (site->flags & sf_marked) {
                d::services(*site, ir, 3);
            }
        }

    const rect_t vc = wld_view().view_cells();
    // No outline when the view already covers the whole world in both directions, or before a tile
    // size is set.
    if (wld_view().tile > 0 && !(vc.w >= wld_cols && vc.h >= wld_rows)) {
        draw_rect({minimap_trunc(vc.x * s + mm.area.x), minimap_trunc(vc.y * s + mm.area.y), minimap_trunc(vc.w * s),
                   minimap_trunc(vc.h * s)},
                  wmm_view_colour);
    }
    clip.pop();
}

void minimap_view_frame(const mm_xform_t& xf, const rect_t& cells, sz_t map)
{
    const rect_t r = minimap_view_rect_i(xf, cells, map);
    // Skipped only when both sides are empty; a rectangle with just one zero side is still passed
    // on.
    if (r.w <= 0 && r.h <= 0)
        return;
    clip_keep_t clip;
    clip.push({xf.x, xf.y, xf.w, xf.h});
    draw_rect(r, wmm_view_colour);
    clip.pop();
}
