// Drawing the local-map scene in its ten steps, the marker rectangles and the field's mini-map.
#include <algorithm>

#include "app/ani.h"
#include "app/draw.h"
#include "app/input.h"
#include "app/screen.h"
#include "app/scene.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "maps/fov.h"
#include "maps/loc_tile.h"
#include "maps/map_opts.h"
#include "maps/tile_set.h"
#include "maps/loc_tpl.h"
#include "maps/tmap.h"
#include "rules/skl.h"
#include "scenes/loc_scene.h"
#include "scenes/scn_opts.h"
#include "scenes/wld_mm_draw.h"
#include "scenes/wld_scene.h"
#include "units/party/u_pty_load.h"
#include "world/adv_state.h"
#include "world/wld_mm.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"

namespace {

// Selection outlines of a drag: planning (left) and unplanning (right).
constexpr uint32_t locp_sel_col = 0xFF60E060, locp_desel_col = 0xFFE06060;
// Mini-map: the side shown, the frame's border, the washes.
constexpr int32_t locp_mm_side = 320;
// The washes are laid in this order: the dark one over the whole frame, the seen one on an
// explored cell, and the rough one on top of the seen one.
constexpr uint32_t locp_wash_dark = 0x7F000000, locp_wash_seen = 0x33FFFFFF, locp_wash_rough = 0x33000000;
// Walking pass classes: rough ground from 3 to 5, an obstacle at 6.
constexpr int32_t locp_rough_lo = 3, locp_obstacle = 6;

// Layers of a cell: the overlay ground or the cell's own tile, each joined to its own layer.
enum class locp_layer_t { ground, tiles };

// Draws a tile id's piece: one picture, joined to its neighbours on its layer (the "_a" sheet cut
// into quarters), or a variant by position.
void locp_piece(const loc_map_t& m, int32_t id, pt_t c, const rect_t& r, int32_t flags, locp_layer_t layer)
{
    // A joined tile takes its mask from the layer being drawn, so overlay ground joins to overlay
    // ground and a cell's own tile to other tiles. When its sheet has no pieces nothing is drawn;
    // it does not fall back to the plain picture.
    if (flags & ltf_joined) {
        const tile_set_t& a = loc_tile_anim_set(id);
        const int32_t mask = layer == locp_layer_t::ground ? m.ground_same_mask(c.x, c.y) : m.tile_same_mask(c.x, c.y);
        if (!a.pieces.empty())
            a.draw_autotile(r, mask, 0xFFFFFFFF);
        return;
    }
    const tile_set_t& s = loc_tile_set(id);
    if (s.pieces.empty())
        return;
    // The variant is drawn from the cell alone, so position and not time picks the picture. The
    // sign is dropped before the modulo: a draw of -7 with 3 pieces gives 7 % 3 = piece 1.
    const size_t v = (flags & ltf_one_pic) ? 0 : size_t(std::abs(rand_table_mod(c)));
    s.pieces[v % s.pieces.size()].draw(r, 0xFFFFFFFF);
}

// A picture without a texture is skipped, so callers need no check of their own.
void locp_pic(const char16_t* name, const rect_t& r)
{
    if (tex_t* t = texture_if_exists(Str(name)))
        draw_tex(t, r);
}


}  // namespace

// Until the scene is made there is no viewport to ask, so cells count as 64 pixels from the
// origin: cell (2, 3) of size 1 x 1 gives {128, 192, 64, 64}. Afterwards scroll and zoom come from
// the view.
rect_t loc_cell_rect(pt_t c, int32_t w, int32_t h)
{
    if (!loc_scene_made())
        return {c.x * 64, c.y * 64, w * 64, h * 64};
    const map_vp_t& v = loc_scene().view;
    return {v.col_to_x(c.x), v.row_to_y(c.y), v.cell_to_px(w), v.cell_to_px(h)};
}

// The marker's offset is in pixels and is added after the cell is converted, so the marker can
// stand between two cells. The door icon and marker_top follow it because they use this rectangle
// too.
rect_t loc_pty_rect()
{
    const loc_state_t& st = loc_state();
    rect_t r = loc_cell_rect(loc_pt, 1, 1);
    r.x += st.tok_ofs.x;
    r.y += st.tok_ofs.y;
    return r;
}

// Paints a cell from the bottom up: the map's base ground, the overlay ground, then the cell's own
// tile, leaving out a layer that would repeat one below it.
void loc_scene_t::draw_tiles()
{
    const loc_map_t* m = loc_state().map;
    if (!m)
        return;
    // The loop runs from one cell before the first visible one to first + visible, clamped to the
    // map. With first_col 10, vis_cols 20 and a map 25 wide, columns 9 to 24 are drawn.
    const int32_t x1 = std::min(m->width() - 1, view.first_col + view.vis_cols);
    const int32_t y1 = std::min(m->height() - 1, view.first_row + view.vis_rows);
    for (int32_t y = std::max(0, view.first_row - 1); y <= y1; ++y)
        for (int32_t x = std::max(0, view.first_col - 1); x <= x1; ++x) {
            const pt_t c{x, y};
            if (!in_view(c) && !is_explored(c))
                continue;
            const rect_t r = view.cell_rect(c);
            const int32_t base = m->params.grnd;
            const int32_t over = m->ground.contains(c) ? m->ground.at(c) : 0;
            const int32_t own = m->tiles.at(c);
            // The base goes under every drawn cell, so it is passed without flags and is never
            // joined to neighbours.
            if (base != 0)
                locp_piece(*m, base, c, r, 0, locp_layer_t::ground);
            // The joined bit alone is passed on, so an overlay that is not joined picks its
            // variant by cell even if its tile has the one-picture flag.
            if (over != 0 && over != base)
                locp_piece(*m, over, c, r, loc_tile_by_id(over).flags & ltf_joined, locp_layer_t::ground);
            if (own == 0 || own == base || own == over)
                continue;
            const tile2_t& t = loc_tile_by_id(own);
            // A hidden tile leaves just the ground on show. Only loc_god uncovers it here;
            // god_view, which also opens the map in loc_reveal_all, does not.
            if ((t.flags & ltf_hidden) && !loc_god)
                continue;
            locp_piece(*m, own, c, r, t.flags, locp_layer_t::tiles);
        }
}

// Cells before path_at are skipped: with path_at 3 and five cells, the marks stand on indices 3
// and 4.
void loc_scene_t::draw_path()
{
    const loc_state_t& st = loc_state();
    for (size_t i = st.path_at; i < st.path.size(); ++i)
        locp_pic(u"tile_marks/path_c", view.cell_rect(st.path[i]));
}

// Drawing also does the hit test: it rebuilds hov_ptys, which loc_hover_action and loc_tip_local
// read. The pointers are borrowed from loc_ptys.
void loc_scene_t::draw_parties()
{
    hov_ptys.clear();
    hov_pty = nullptr;
    const pt_t mouse = mouse_logical_pos();
    for (const auto& up : loc_ptys()) {
        wld_pty_t& p = *up;
        if (!loc_in_view(p.pt))
            continue;
        p.fill_units();
        const rect_t r = view.cell_rect(p.pt);
        // Local parties keep their facing in states bit 0 in both worlds.
        wld_draw_pty_marker(p, r, false, (p.states & wps_mirror) != 0);
        if (r.contains(mouse)) {
            // Parties are added in drawing order, so the last one lies on top. hov_pty and
            // locs_party_action both take that last one.
            hov_ptys.push_back(&p);
            hov_pty = &p;
        }
    }
}

void loc_scene_t::draw_player()
{
    const rect_t r = loc_pty_rect();
    // While the party rests, the rest icon takes the place of its marker.
    if (pty_is_resting())
        wld_draw_rest_icon(r, 0, 0.0, true);
    else
        wld_draw_pty_marker(plyr_wld_pty(), r, (wld_disp_opts & wdo_plyr_blink) && flash_step(blink), loc_flip != 0);
    // A party on a field's edge may leave: the door pulses over it.
    if (loc_fld != 0 && loc_on_border(loc_pt))
        if (tex_t* t = texture_if_exists(Str(u"ico/door")))
            draw_tex_pulse_in(t, r, 2, 4);
}

// The mark's texture is named by the key of the planned action's skill operation; an action
// without such a texture shows no mark.
void loc_scene_t::draw_plan()
{
    const loc_state_t& st = loc_state();
    for (const auto& [c, act] : st.plan)
        if (tex_t* t = texture_if_exists(str_fmt(u"tile_marks/%s", skl_op_get(act.op).k)))
            draw_tex(t, view.cell_rect(c));
    if (st.work) {
        const rect_t r = view.cell_rect({st.work->x, st.work->y});
        // The bar fills the bottom 8 pixels of the worked cell: for a 64-pixel cell at y 100 it
        // starts at y 156.
        draw_pct_bar_flat({r.x, r.y + r.h - 8, r.w, 8}, st.work_pct);
    }
}

void loc_scene_t::draw_selection()
{
    const pt_t hov = map_hover().cell;
    // The left button wins when both are held; the middle button makes no selection.
    const int32_t b = pressed[0] != pt_none ? 0 : pressed[1] != pt_none ? 1 : -1;
    const pt_t from = b >= 0 ? press_cell(b) : pt_none;
    // The plain hover frame stays while nothing is held, the pointer is off the map or the drag is
    // still in its starting cell. Fields have no marking, so they never show a selection.
    if (b < 0 || hov == pt_none || from == hov || loc_fld != 0) {
        draw_hover();
        return;
    }
    const int32_t x0 = std::min(from.x, hov.x), y0 = std::min(from.y, hov.y);
    // Both end cells belong to the selection, hence the + 1: a drag from column 7 to column 4
    // starts at 4 and is 4 columns wide, whichever way it went.
    const rect_t cells = loc_cell_rect({x0, y0}, std::abs(from.x - hov.x) + 1, std::abs(from.y - hov.y) + 1);
    const uint32_t col = b == 0 ? locp_sel_col : locp_desel_col;
    draw_rect(cells, col);
    draw_rect({cells.x + 2, cells.y + 2, cells.w - 4, cells.h - 4}, col);
}

void loc_scene_t::draw()
{
    if (!built || !loc_state().map)
        return;
    // The scene's map pointer is refreshed before the base class draws, as the current map can
    // change while the scene stays.
    map = loc_state().map;
    fog_map_scene_t::draw();
    draw_tiles();
    draw_path();
    draw_parties();
    draw_player();
    // The order matters: fog covers the tiles, path and markers drawn before it, while the plan
    // and selection drawn after it stay visible on top. The mini-map comes last and lies over
    // everything.
    draw_fog();
    draw_cells();
    draw_plan();
    draw_selection();
    if (map_hover().cell != pt_none)
        draw_tip_panel();
    loc_minimap_paint();
}

// ---- Mini-map ----

loc_mm_state_t& loc_mm_state()
{
    static loc_mm_state_t s;
    return s;
}

loc_mm_layout_t loc_mm_layout(sz_t wnd, sz_t map)
{
    loc_mm_layout_t l;
    // A map without cells has no mini-map (and nothing to divide by).
    if (map.w <= 0 || map.h <= 0 || wnd.w <= 0 || wnd.h <= 0)
        return l;
    // Cells are whole pixels and at least 1. A 100 x 60 map in a 320 x 320 window gets min(3, 5) =
    // 3, centred at (10, 70). A map 400 wide gets 1 and the origin -40, so its sides fall outside
    // the window.
    l.cell = std::max(1, std::min(wnd.w / map.w, wnd.h / map.h));
    l.org = {(wnd.w - l.cell * map.w) / 2, (wnd.h - l.cell * map.h) / 2};
    return l;
}

// Recomputes visibility and place on request only: whatever changes the inputs must set refresh,
// as loc_scene_activate and leave do.
void loc_minimap_update()
{
    loc_mm_state_t& mm = loc_mm_state();
    const loc_state_t& st = loc_state();
    if (mm.refresh) {
        mm.refresh = false;
        // The mini-map belongs to fields; a site level has none, and a hidden one reserves no
        // width.
        mm.shown = lmm_vis != 0 && scene_kind == 2 && loc_fld != 0 && st.map != nullptr;
        mm.reserved_w = mm.shown ? locp_mm_side : 0;
        const sz_t scr = ui_screen_size();
        mm.rect = {scr.w - locp_mm_side, 0, locp_mm_side, locp_mm_side};
    }
}

void loc_minimap_paint()
{
    const loc_mm_state_t& mm = loc_mm_state();
    const loc_state_t& st = loc_state();
    // The shown flag is kept from the last update, so the map and the active scene are checked
    // again before anything is read from them.
    if (!mm.shown || !st.map || !loc_scene_made() || current_scene() != &loc_scene())
        return;
    const loc_map_t& m = *st.map;
    const loc_mm_layout_t l = loc_mm_layout({mm.rect.w, mm.rect.h}, {m.width(), m.height()});
    if (l.cell <= 0)
        return;
    locp_pic(u"ui/mm_bg", mm.rect);
    fill_rect(mm.rect, locp_wash_dark);
    tex_t* obst = texture_if_exists(Str(u"ui/mm_obst"));
    const auto cell_at = [&](pt_t c) {
        return rect_t{mm.rect.x + l.org.x + c.x * l.cell, mm.rect.y + l.org.y + c.y * l.cell, l.cell, l.cell};
    };
    for (int32_t y = 0; y < m.height(); ++y)
        for (int32_t x = 0; x < m.width(); ++x) {
            // Unexplored cells keep the dark wash alone, so the terrain there is not given away.
            if (!loc_explored({x, y}))
                continue;
            const rect_t r = cell_at({x, y});
            fill_rect(r, locp_wash_seen);
            const int32_t pass = m.pass_at(x, y);
            // Classes 3 to 5 are darkened and 6 gets the obstacle picture. Without that picture an
            // obstacle looks like open explored ground.
            if (pass == locp_obstacle && obst)
                draw_tex(obst, r);
            else if (pass >= locp_rough_lo && pass < locp_obstacle)
                fill_rect(r, locp_wash_rough);
        }
    for (size_t i = st.path_at; i < st.path.size(); ++i)
        locp_pic(u"tile_marks/path_c_32", cell_at(st.path[i]));
    // The border goes over terrain and path; the party markers come later so that it cannot cover
    // them.
    minimap_border(mm.rect);
    for (const auto& up : loc_ptys())
        if (loc_in_view(up->pt))
            wld_draw_pty_marker(*up, cell_at(up->pt), false, (up->states & wps_mirror) != 0);
    locp_pic(u"wld/_ta_ply", cell_at(loc_pt));
    // Origin and cell size are the ones cell_at used, so the view frame lines up with the drawn
    // cells.
    const mm_xform_t xf{mm.rect.x, mm.rect.y, mm.rect.w, mm.rect.h, l.cell, l.org.x, l.org.y};
    minimap_view_frame(xf, loc_scene().view.view_cells(), {m.width(), m.height()});
}

// Mini-map click: the view scrolls to centre the clicked cell; true when the click was on it.
bool loc_minimap_click(pt_t at)
{
    const loc_mm_state_t& mm = loc_mm_state();
    const loc_map_t* m = loc_state().map;
    if (!mm.shown || !m || !mm.rect.contains(at) || !loc_scene_made())
        return false;
    // The layout is computed again from the same sizes as in the painting, so a click lands on the
    // cell seen under the pointer.
    const loc_mm_layout_t l = loc_mm_layout({mm.rect.w, mm.rect.h}, {m->width(), m->height()});
    if (l.cell <= 0)
        return false;
    const mm_xform_t xf{mm.rect.x, mm.rect.y, mm.rect.w, mm.rect.h, l.cell, l.org.x, l.org.y};
    // The mini-map code is handed a button press, although the scene calls this function on the
    // button's release.
    return minimap_on_msg_i({UI_LBTN_DOWN, at.x, at.y}, nullptr, xf, loc_scene().view);
}
