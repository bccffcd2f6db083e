/*
 * Runs the battle map view: each refresh scrolls by key or edge, finds the cell under the mouse
 * and rebuilds its text, and drawing then layers tiles, marks and the text panel through the
 * viewport. Scrolling and gliding move the view in small timed steps that run the main loop in
 * between, so scene code can be entered again while they are in progress. The mini-map has its own
 * cell size and rectangle, which must be fitted again when the map or the mini-map window changes.
 * Derived scenes supply visibility, shading, unit dots and tooltips through virtual methods.
 */
#include "battle_ui/map_scene.h"

#include <algorithm>
#include <cstdlib>

#include "app/ani.h"
#include "app/draw.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/num.h"
#include "battle/field/btl_default_marks.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/cell_text.h"
#include "gui/drag_wnd.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "maps/geo.h"
#include "maps/loc_draw.h"
#include "maps/map_opts.h"
#include "maps/map_vp.h"
#include "maps/tmap.h"

namespace {

// A key or edge scroll is running: the nested run loops must not start another.
bool g_scrolling = false;

constexpr int32_t btl_tip_mode = 11;
constexpr int32_t btl_panel_corner = 12;

bool btl_input_held() { return ui_busy != 0 || ui_modal_or_drag(); }

// Sub-step of a view scroll in pixels: the whole battle tile at animation speed 7 and above, half
// of it at 5 and 6, a quarter below.
int32_t scroll_sub_px()
{
    // With a 64 pixel tile this gives 64, 32 or 16. A tile below 4 pixels can give 0, which
    // callers must test before dividing by it.
    const int32_t b = btl_ts;
    return spd_ani_lv >= 7 ? b : spd_ani_lv >= 5 ? b / 2 : b / 4;
}

// Sign of v: -1, 0 or 1.
int32_t sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

map_scene_hooks_t& map_scene_hooks()
{
    static map_scene_hooks_t h;
    return h;
}

void map_scene_run_for(int32_t ms)
{
    if (const auto& f = map_scene_hooks().run_loop_for)
        f(ms);
    else
        run_loop_for(ms);
}

bool map_scene_scrolling() { return g_scrolling; }

void map_hold_t::operator()(base_tmap_t* p) const
{
    // A lent map is left alone: the battle that lent it still uses it.
    if (owned)
        delete p;
}

map_scene_t::map_scene_t() : vp(std::make_unique<btl_vp_t>()) {}

map_scene_t::~map_scene_t() = default;

bool map_scene_t::enter()
{
    // The base call comes first because it computes the map area read on the next line.
    main_ui_scene_t::enter();
    const rect_t a = main_ui_map_area();
    vp->set_view_size({a.w, a.h});
    built = 1;
    return true;
}

void map_scene_t::resume()
{
    main_ui_scene_t::resume();
    // With both cells cleared, the first refresh that finds a cell under the mouse counts as a
    // change and builds its text.
    hover = pt_none;
    last = pt_none;
    wnd_set_drag_bits(&ui_desktop_wnd(), uint32_t(in_flags));
}

void map_scene_t::leave()
{
    wnd_set_drag_bits(&ui_desktop_wnd(), 0);
    main_ui_scene_t::leave();
}

bool map_scene_t::cell_tip(Str& out)
{
    out = u"";
    return false;
}

void map_scene_t::fit_view()
{
    if (map)
        vp->set_map_size({map->width(), map->height()});
}

void map_scene_t::set_map_size()
{
    fit_view();
    fit_minimap();
}

void map_scene_t::fit_minimap()
{
    wnd_t* w = main_ui_minimap();
    if (w == nullptr || !w->is_created() || !map || map->width() < 1 || map->height() < 1)
        return;
    const rect_t c = w->client_rect();
    // Whole pixels only, taken from the tighter axis: a 50 by 40 map in a 320 by 320 window gets
    // cells of 6, so a 300 by 240 picture centred at offset 10, 40. A map with more cells than
    // pixels on an axis gets 0.
    mm_cell = std::max(0, std::min(c.w / map->width(), c.h / map->height()));
    const int32_t mw = clamp32(int64_t(map->width()) * mm_cell), mh = clamp32(int64_t(map->height()) * mm_cell);
    mm_rect = {c.x + (c.w - mw) / 2, c.y + (c.h - mh) / 2, mw, mh};
}

rect_t map_scene_t::minimap_cell_rect(pt_t c) const
{
    return {clamp32(mm_rect.x + int64_t(c.x) * mm_cell), clamp32(mm_rect.y + int64_t(c.y) * mm_cell), mm_cell,
            mm_cell};
}

rect_t map_scene_t::cell_rect(pt_t c) const { return {vp->col_to_x(c.x), vp->row_to_y(c.y), btl_ts, btl_ts}; }

void map_scene_t::forget_hover()
{
    // Makes the next refresh treat the cell under a resting mouse as new, so its text is built
    // again.
    last = pt_none;
    tip_hide();
}

void map_scene_t::step_cells(int32_t dx, int32_t dy)
{
    const int32_t s = scroll_sub_px();
    if (s < 1)
        return;
    // Sub-steps of 5 ms each, timed by the clock: a slow frame moves on by the sub-steps it took.
    int32_t moved = 0;
    // The callback receives the total of sub-steps due so far, and moved catches up with it. A 64
    // pixel tile at speed 5 takes two sub-steps of 32. The scroll position is read afresh each
    // time, so the step builds on wherever the view is now.
    ani_timed_steps(btl_ts / s, 5, [&](int32_t done) {
        for (; moved < done; ++moved) {
            const pt_t at = vp->scroll();
            vp->scroll_x_to(clamp32(int64_t(at.x) + int64_t(dx) * s));
            vp->scroll_y_to(clamp32(int64_t(at.y) + int64_t(dy) * s));
        }
    }, map_scene_run_for);
}

void map_scene_t::key_scroll()
{
    if (g_scrolling || btl_input_held())
        return;
    const scroll_dir_t d = map_scroll_dir();
    // Source 2 counts only while edge_vp_scroll is on; other sources are not affected by that
    // setting.
    if ((d.source == 2 && !edge_vp_scroll) || (d.dx == 0 && d.dy == 0))
        return;
    // The steps run the main loop, which can come back here through refresh_hover(); the flag
    // turns that inner call away.
    g_scrolling = true;
    step_cells(d.dx, d.dy);
    g_scrolling = false;
}

void map_scene_t::glide_to_cell(pt_t c)
{
    if (!ani_vp) {
        btl_vp_center(*vp, c);
        return;
    }
    const rect_t f = vp->first_cell();
    // Distance from the middle visible cell: with first column 10 and 20 columns in view the
    // middle is 20, so a target at column 25 gives dx 5.
    const int64_t dx = int64_t(c.x) - (int64_t(f.x) + f.w / 2), dy = int64_t(c.y) - (int64_t(f.y) + f.h / 2);
    // A far target (a bad cell) glides at most this many steps.
    const int64_t n = std::min<int64_t>(std::max(std::llabs(dx), std::llabs(dy)), 10000);
    const int32_t s = scroll_sub_px();
    if (s < 1)
        return;
    // Each cell: its sub-steps, then a pause, all of 5 ms, timed by the clock so that a slow frame
    // takes the view on by the sub-steps it took instead of stretching the glide.
    const int32_t per = btl_ts / s + 1;
    int64_t moved = 0;
    ani_timed_steps(int32_t(n * per), 5, [&](int32_t done) {
        for (; moved < done; ++moved) {
            const int64_t i = moved / per;
            // The last slot of each cell is the pause. In the others an axis moves only until its
            // own distance is covered: with dx 5 and dy 2 the view goes diagonally for two cells,
            // then sideways for three.
            if (moved % per == per - 1)
                continue;
            const pt_t at = vp->scroll();
            vp->scroll_x_to(clamp32(int64_t(at.x) + (i < std::llabs(dx) ? sign(dx) : 0) * int64_t(s)));
            vp->scroll_y_to(clamp32(int64_t(at.y) + (i < std::llabs(dy) ? sign(dy) : 0) * int64_t(s)));
        }
    }, map_scene_run_for);
}

void map_scene_t::refresh_hover()
{
    if (built == 0 || !map)
        return;
    // Scrolling comes before the lookup, so the hovered cell is taken from the view as it now
    // stands.
    key_scroll();
    hover = vp->cell_under(ui_mouse_pos());
    if (btl_input_held() || ui_hover_not_desktop())
        hover = pt_none;
    // On an unchanged cell the remembered cursor is put back and the rest is skipped, so
    // on_hover_changed() does not run each frame.
    if (hover == last) {
        if (hover != pt_none)
            ui_frame_cursor = cursor_;
        return;
    }
    // The view may have moved under a resting mouse (H, the keys): the tooltip of the cell it was
    // over is no longer true.
    if (tip_shown_for(&ui_desktop_wnd()))
        tip_hide();
    tip = u"";
    if (hover != pt_none)
        tmap_cell_text(tip, *map, hover, tile_seen(hover));
    // During this call last still holds the previous cell. The cursor is read afterwards, so one
    // chosen by the override is the one remembered.
    on_hover_changed();
    cursor_ = ui_frame_cursor;
    last = hover;
}

void map_scene_t::each_view_cell(const std::function<void(pt_t)>& fn) const
{
    if (!map)
        return;
    // With first column 10 and 20 columns in view, x runs from 9 to 30 inclusive, cut to the map.
    // The margin covers cells that are only partly in view.
    const rect_t f = vp->first_cell();
    const int64_t x1 = std::min<int64_t>(map->width() - 1, int64_t(f.x) + f.w);
    const int64_t y1 = std::min<int64_t>(map->height() - 1, int64_t(f.y) + f.h);
    for (int64_t y = std::max<int64_t>(0, int64_t(f.y) - 1); y <= y1; ++y)
        for (int64_t x = std::max<int64_t>(0, int64_t(f.x) - 1); x <= x1; ++x)
            fn({int32_t(x), int32_t(y)});
}

void map_scene_t::draw_tiles()
{
    each_view_cell([this](pt_t c) {
        if (tile_seen(c))
            loc_draw_tile(*map, c, cell_rect(c));
    });
}

void map_scene_t::draw_grid()
{
    if (show_grid != 0)
        each_view_cell([this](pt_t c) { draw_rect(cell_rect(c), 0x22FFFFFF); });
}

void map_scene_t::draw_highlight(pt_t c)
{
    if (tex_t* t = get_texture(Str(u"tile_marks/hot")))
        draw_tex_fx(t, cell_rect(c), 0x4004);
}

void map_scene_t::draw_hover()
{
    if (hover != pt_none)
        draw_highlight(hover);
}

void map_scene_t::draw_tip_panel()
{
    if (hover != pt_none)
        draw_text_panel(tip, vp->screen_rect(), btl_panel_corner);
}

void map_scene_t::draw()
{
    if (built == 0 || !map)
        return;
    const int32_t t = btl_ts;
    map_draw_lines(vp->screen_rect(), vp->col_to_x(0), vp->row_to_y(0), t, 0x66000000);
    draw_tiles();
    // The default-action marks lie over the tiles, under the hover mark; the view reaches one
    // cell beyond its first visible one, as the tiles do.
    const rect_t f = vp->first_cell();
    def_act_marks_draw({f.x - 1, f.y - 1, f.w + 2, f.h + 2}, {vp->col_to_x(0), vp->row_to_y(0)}, t);
    draw_hover();
    draw_tip_panel();
}

// Needs a map; minimap_msg() checks for one before calling.
void map_scene_t::draw_minimap_into(const rect_t& r)
{
    draw_tex(get_texture(Str(u"ui/mm_bg")), r);
    fill_rect(mm_rect, 0x7F000000);
    tex_t* obst = get_texture(Str(u"ui/mm_obst"));
    for (int32_t y = 0; y < map->height(); ++y)
        for (int32_t x = 0; x < map->width(); ++x) {
            if (!tile_seen({x, y}))
                continue;
            const rect_t c = minimap_cell_rect({x, y});
            // The shade becomes the alpha of a white fill: 1.0 gives 51 of 255. Shades above 5.0
            // would overflow the alpha byte.
            fill_rect(c, (uint32_t(int(tile_shade({x, y}) * 0.2 * 255)) << 24) | 0xFFFFFF);
            const int32_t pass = map->pass_at(x, y);
            if (pass >= 6)
                draw_tex(obst, c);
            else if (pass >= 3)
                fill_rect(c, 0x33000000);
        }
    draw_minimap();
    const rect_t f = vp->first_cell();
    // The view frame is drawn only when some of the map lies outside the view. The old clip is
    // copied by value, so restoring it does not depend on what the pointer refers to after the
    // change.
    if (f.w < map->width() || f.h < map->height()) {
        const rect_t* old = clip_rect();
        const rect_t keep = old != nullptr ? *old : rect_t{};
        set_clip_rect(&r);
        tex_t* v = get_texture(Str(u"ui/mm_vp"));
        draw_skin(skin_9, v,
                  {clamp32(int64_t(mm_cell) * f.x + mm_rect.x), clamp32(int64_t(mm_cell) * f.y + mm_rect.y),
                   clamp32(int64_t(f.w) * mm_cell), clamp32(int64_t(f.h) * mm_cell)},
                  32);
        set_clip_rect(old != nullptr ? &keep : nullptr);
    }
    draw_skin(skin_9, get_texture(Str(u"ui/mm")), {r.x - 2, r.y - 2, r.w + 4, r.h + 4}, 32);
}

bool map_scene_t::minimap_msg(const ui_msg_t& m, wnd_t* sender)
{
    wnd_t* mm = main_ui_minimap();
    if (!main_ui_built() || mm == nullptr || sender != mm)
        return false;
    if (m.code == UI_ITEM_DRAW) {
        const auto* rec = reinterpret_cast<const item_draw_t*>(m.a1);
        if (rec != nullptr && rec->phase == 1 && map)
            draw_minimap_into(mm->client_rect());
        return true;
    }
    if (ui_capture != mm || !map)
        return false;
    const pt_t p = ui_mouse_pos();
    // A press must land on the map picture, but while the mini-map holds the capture a move counts
    // anywhere. With the picture at x 10 and cells of 6, a mouse at x 40 means column 5.
    if ((m.code == UI_LBTN_DOWN && mm_rect.contains(p)) || m.code == UI_MOUSE_MOVE) {
        // A map wider than the window leaves cells below one pixel: no cell to centre on.
        if (mm_cell >= 1)
            btl_vp_center(*vp, {(p.x - mm_rect.x) / mm_cell, (p.y - mm_rect.y) / mm_cell});
        return true;
    }
    return false;
}

bool map_scene_t::on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_TIP_REQ && sender == &ui_desktop_wnd() && !ui_modal_or_drag() && map) {
        Str text;
        if (cell_tip(text)) {
            tip_info_t& rec = tip_record();
            rec.own_text = text;
            // Numbers cells row by row so that each has its own id: on a map 50 wide, column 3 of
            // row 2 is 103.
            tip_item_id = clamp32(int64_t(map->width()) * hover.y + hover.x);
            if (btl_tip_rb != 0) {
                rec.rect = vp->screen_rect();
                rec.rect.h -= 48;
                rec.mode = btl_tip_mode;
            } else {
                rec.rect = cell_rect(hover);
            }
        }
        return true;
    }
    if (minimap_msg(m, sender))
        return true;
    pt_t to;
    // The target is used only for a move; other messages the drag code accepts are consumed
    // without scrolling.
    if (vp_drag_msg(m, vp->scroll(), to)) {
        if (m.code == UI_DRAG_MOVE) {
            vp->scroll_x_to(to.x);
            vp->scroll_y_to(to.y);
        }
        return true;
    }
    if (m.code == UI_KEY_DOWN && m.a1 == key_grid && sender == &ui_desktop_wnd()) {
        show_grid = show_grid != 0 ? 0 : 1;
        return true;
    }
    // Refits without consuming the message, so the base scene still receives it.
    if (m.code == UI_PARENT_LAID_OUT && sender != nullptr && sender == main_ui_minimap())
        fit_minimap();
    return main_ui_scene_t::on_cmd(m, sender);
}
