/*
 * Turns the mouse into a hovered map cell, answers tooltip requests for it, zooms and scrolls the
 * viewport, and works out the fog of war. refresh_hover finds the cell, rebuilds the tip text when
 * it changes and then scrolls; the drawing methods and on_cmd read what it left. The hovered cell
 * lives in one state shared by the map scenes, so resume has to wipe it. refresh_hover does
 * nothing while built is 0, and enter sets that once its own set-up is done. The fog part blends
 * sight radius and explored cells into one alpha per cell.
 */
#include "scenes/map_scene_bases.h"

#include <algorithm>
#include <functional>

#include "app/ani.h"
#include "app/draw.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/num.h"
#include "battle/field/btl_light.h"
#include "battle_ui/cell_text.h"
#include "gui/drag_wnd.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "maps/fov.h"
#include "maps/loc_draw.h"
#include "maps/map_opts.h"
#include "maps/map_vp.h"
#include "maps/tmap.h"
#include "scenes/loc_scene.h"
#include "scenes/scn_opts.h"
#include "scenes/scn_opts_dlg.h"

namespace {

// Scene kinds the map scenes look at.
constexpr int32_t kind_world = 1;
constexpr int32_t kind_local = 2;

// Tooltip placement beside the view's lower right corner, and the text panel's corner.
constexpr int32_t tip_mode_rb = 11;
constexpr int32_t panel_corner = 12;

// Input is held back: busy, a modal window open or something dragged.
bool input_held() { return ui_busy != 0 || ui_modal_or_drag(); }

// Calls fn for every cell of the viewport's range with a margin of one that lies inside the map.
void each_view_cell(const map_vp_t& vp, const base_tmap_t& map, const std::function<void(pt_t)>& fn)
{
    // first_col + vis_cols is already one past the last visible column, which makes the far
    // margin. With first_col 5 and vis_cols 10, x runs from 4 to 15, or to 11 on a map 12 cells
    // wide. The sums are taken in 64 bits so that they cannot overflow near the int32_t limits.
    const int64_t x1 = std::min<int64_t>(map.width() - 1, int64_t(vp.first_col) + vp.vis_cols);
    const int64_t y1 = std::min<int64_t>(map.height() - 1, int64_t(vp.first_row) + vp.vis_rows);
    for (int64_t y = std::max<int64_t>(0, int64_t(vp.first_row) - 1); y <= y1; ++y)
        for (int64_t x = std::max<int64_t>(0, int64_t(vp.first_col) - 1); x <= x1; ++x)
            fn({int32_t(x), int32_t(y)});
}


}  // namespace

map_hover_t& map_hover()
{
    // Built at the first call, so it does not depend on the order in which globals of other source
    // files are initialised.
    static map_hover_t h;
    return h;
}

bool tile_map_scene_t::enter()
{
    if (!adv_scene_t::enter())
        return false;
    // A virtual call: a derived scene can put its own sizes in place before the first zoom
    // message.
    init_zoom_steps();
    if (main_wnd != nullptr)
        wnd_set_drag_bits(main_wnd, flags & ms_drag_bits);
    built = 1;
    return true;
}

void tile_map_scene_t::resume()
{
    adv_scene_t::resume();
    // The shared cell may come from another scene's map and mean nothing on this one. With last at
    // pt_none, the next refresh_hover takes its change branch and rebuilds the tip.
    hover_px = pt_none;
    map_hover().cell = pt_none;
    map_hover().last = pt_none;
}

void tile_map_scene_t::init_zoom_steps()
{
    zoom_steps = {8, 12, 16, 20, 24, 28, 32};
    zoom_min = 8;
    zoom_max = 32;
    zoom_step = 4;
}

void tile_map_scene_t::clear_hover()
{
    // Only last is dropped, not cell: the next refresh_hover then treats the hover as changed even
    // if the mouse has not moved.
    map_hover().last = pt_none;
    tip_hide();
}

bool tile_map_scene_t::cell_tip(Str& out)
{
    out = u"";
    return false;
}

void tile_map_scene_t::make_tip()
{
    // Emptied first, so that with no cell or no map the previous cell's text does not linger.
    tip = u"";
    const pt_t c = map_hover().cell;
    if (c != pt_none && map != nullptr)
        tmap_cell_text(tip, *map, c, is_explored(c));
}

void tile_map_scene_t::draw_hover()
{
    const pt_t c = map_hover().cell;
    if ((flags & ms_hover_mark) == 0 || c == pt_none || vp == nullptr)
        return;
    if (tex_t* t = get_texture(Str(u"wld/_hot")))
        draw_tex_fx(t, {vp->col_to_x(c.x), vp->row_to_y(c.y), vp->cell_to_px(hl_w), vp->cell_to_px(hl_h)}, 0x4004);
}

void tile_map_scene_t::draw_tip_panel()
{
    if (map_hover().cell != pt_none && vp != nullptr)
        draw_text_panel(tip, vp->scr, panel_corner);
}

void tile_map_scene_t::refresh_hover()
{
    if (built == 0 || map == nullptr || vp == nullptr)
        return;
    adv_scene_t::refresh_hover();
    map_hover_t& h = map_hover();
    const pt_t mouse = ui_mouse_pos();
    // A held or off-scene mouse counts as no cell, which also keeps draw_hover and draw_tip_panel
    // from drawing.
    if (input_held() || ui_hover_off_scene()) {
        hover_px = pt_none;
        h.cell = pt_none;
    } else {
        hover_px = vp->map_px_under(mouse);
        h.cell = vp->cell_under(mouse);
    }
    // With no cell hovered, last stays pt_none and this branch runs at every call, so an
    // on_hover_changed override must bear being repeated.
    if (h.last == pt_none || h.cell != h.last) {
        // The view may have moved under a resting mouse (H, the keys, a journey): the tooltip of
        // the cell it was over is no longer true.
        if (tip_shown_for(main_wnd))
            tip_hide();
        make_tip();
        on_hover_changed();
        // Saved after on_hover_changed, so a cursor chosen there is the one put back on later
        // calls over the same cell.
        h.cursor = ui_frame_cursor;
        h.last = h.cell;
    } else if (h.cell != pt_none) {
        ui_frame_cursor = h.cursor;
    }
    loc_hover_action(*this);
    key_scroll();
}

// Uses vp without a null test; refresh_hover has checked it before calling.
void tile_map_scene_t::key_scroll()
{
    if (input_held())
        return;
    scroll_dir_t d = map_scroll_dir();
    if (d.source == 2 && !edge_vp_scroll)
        return;
    if (d.dx == 0 && d.dy == 0)
        return;
    // A generated world scrolls by its fixed 32 pixels, whatever the zoom.
    const int64_t s = (kind == kind_world && world_kind == wk_generated) ? 32 : vp->tile;
    // A tile of 24 and dx of -1 move the view 24 pixels left; the sum is made in 64 bits and
    // clamped.
    vp->scroll_x_to(clamp32(vp->scroll_x + d.dx * s));
    vp->scroll_y_to(clamp32(vp->scroll_y + d.dy * s));
}

bool tile_map_scene_t::zoom_keys(const ui_msg_t& m)
{
    if (vp == nullptr || main_wnd == nullptr)
        return false;
    const bool out = m.code == UI_WHEEL_DOWN || (m.code == UI_KEY_DOWN && m.a1 == key_kp_minus);
    const bool in = m.code == UI_WHEEL_UP || (m.code == UI_KEY_DOWN && m.a1 == key_kp_plus);
    const int32_t t = vp->tile;
    int64_t next = t;
    // At the limit the result is false and the message goes on to other handlers. A tile of 30
    // with step 4 and maximum 32 gives 34, which the clamp below brings to 32.
    if (out && t > zoom_min)
        next = int64_t(t) - zoom_step;
    else if (in && t < zoom_max)
        next = int64_t(t) + zoom_step;
    else
        return false;
    vp->set_tile_size(clamp32(std::clamp<int64_t>(next, zoom_min, zoom_max)));
    return true;
}

bool tile_map_scene_t::on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_TIP_REQ && sender != nullptr && sender == main_wnd && !ui_modal_or_drag() && vp != nullptr &&
        map != nullptr) {
        Str text;
        if (cell_tip(text)) {
            tip_info_t& rec = tip_record();
            rec.own_text = text;
            const bool by_px = (flags & ms_tip_by_px) != 0;
            const pt_t p = by_px ? hover_px : map_hover().cell;
            // Numbers cells row by row: cell (3, 2) on a map 100 wide is 203.
            tip_item_id = clamp32(int64_t(p.x) + int64_t(p.y) * map->width());
            if (adv_tip_rb != 0) {
                rec.rect = vp->scr;
                rec.rect.h -= 48;
                rec.mode = tip_mode_rb;
            } else if (by_px) {
                rec.rect = {-2, -2, 32, 32};
            } else {
                rec.rect = vp->cell_rect(p);
            }
        }
        // Runs even when cell_tip had no text; the request counts as handled either way.
        after_tip();
        return true;
    }
    // The viewport comes before zoom and the base class, so a message it takes as a drag reaches
    // neither.
    if (vp != nullptr && vp->on_drag(m))
        return true;
    if ((flags & ms_zoom) != 0) {
        if (sender != nullptr && sender == main_wnd && zoom_keys(m))
            return true;
        if (m.code == UI_COMMAND && sender != nullptr && sender == cfg_btn) {
            scene_options_open(*this, zoom_steps, vp != nullptr ? vp->tile : 0);
            return true;
        }
    }
    return adv_scene_t::on_cmd(m, sender);
}

double fog_map_scene_t::tile_shade(pt_t c) { return fov_dist_ratio(viewer_pos(), c, view_radius()); }

bool fog_map_scene_t::in_view(pt_t c)
{
    const pt_t v = viewer_pos();
    // Compares squares, which needs no root. With radius 5, an offset of (3, 4) gives 25 and is in
    // view; (4, 4) gives 32 and is not.
    const int64_t dx = int64_t(c.x) - v.x, dy = int64_t(c.y) - v.y, r = view_radius();
    return dx * dx + dy * dy <= r * r;
}

int32_t fog_map_scene_t::view_radius() { return lit_def_rng(); }

double fog_map_scene_t::explored_shade(pt_t c)
{
    // Three unexplored neighbours give 0.65, all eight 0.9. Neighbours off the map do not count,
    // so the map's border is not darkened.
    double a = 0.5;
    if (map == nullptr)
        return a;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const pt_t n{c.x + dx, c.y + dy};
            if ((dx != 0 || dy != 0) && map->contains(n) && !is_explored(n))
                a += 0.05;
        }
    return std::min(a, 0.9);
}

bool fog_map_scene_t::fog_shown() const
{
    return god_view == 0 && !(kind == kind_world && wld_god != 0) && !(kind == kind_local && loc_god != 0);
}

int32_t fog_map_scene_t::fog_alpha(pt_t c)
{
    // The order matters: a cell in view uses its light value even if explored. A shade of 1.0
    // gives alpha 127, and a cell neither in view nor explored stays at 255.
    double a = 1.0;
    if (in_view(c))
        a = tile_shade(c) * 0.5;
    else if (is_explored(c))
        a = explored_shade(c);
    return int32_t(a * 255);
}

void fog_map_scene_t::draw_fog()
{
    if (vp == nullptr || map == nullptr || !fog_shown())
        return;
    // The alpha goes into the top byte over zero colour bits, so 127 becomes 0x7F000000, a
    // half-transparent black.
    each_view_cell(*vp, *map, [&](pt_t c) { fill_rect(vp->cell_rect(c), uint32_t(fog_alpha(c)) << 24); });
}

void fog_map_scene_t::draw_cells()
{
    if (show_dgn_grid != 0)
        draw_cell_outlines();
}

void fog_map_scene_t::draw_cell_outlines()
{
    if (vp == nullptr || map == nullptr)
        return;
    each_view_cell(*vp, *map, [&](pt_t c) { draw_rect(vp->cell_rect(c), 0x22FFFFFF); });
}

void fog_map_scene_t::draw_coarse_grid()
{
    if (vp != nullptr)
        map_draw_lines(vp->scr, vp->col_to_x(0), vp->row_to_y(0), 32, 0x66000000);
}

void scene_options_open(adv_scene_t& s, const std::vector<int32_t>& zoom_steps, int32_t tile)
{
    // A set hook replaces the built-in dialog entirely.
    if (auto& f = adv_scene_hooks().options_dialog) {
        f(s, zoom_steps, tile);
        return;
    }
    // For a scene that is no tile map the cast gives null, and the dialog then works without a
    // viewport.
    auto* ms = dynamic_cast<tile_map_scene_t*>(&s);
    scene_options_dialog(s.cfg_btn, zoom_steps.empty() ? nullptr : &zoom_steps, ms != nullptr ? ms->vp : nullptr);
}
