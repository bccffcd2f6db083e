// The local-map scene: the program-wide local-map state, the scene's life, its field of view, the
// mouse routing, the action mode from the hover and the cell tooltip.
#include "scenes/loc_scene.h"

#include <algorithm>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/ui_msg.h"
#include "base/game_cmd.h"
#include "battle_ui/cell_text.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "gui/drag_wnd.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "maps/fov.h"
#include "maps/loc_tile.h"
#include "maps/map_opts.h"
#include "maps/tmap.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/skl.h"
#include "scenes/loc_act.h"
#include "scenes/loc_maps.h"
#include "scenes/wld_scene.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "world/site_texts.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wmap.h"
#include "world/wsite.h"

namespace {

// Borrowed pointer: the object is handed to register_scene, and the scene's destructor clears
// this, so loc_scene_made turns false again.
loc_scene_t* locs_the_scene = nullptr;

// Tile size of the viewport on first activation.
constexpr int32_t locs_tile = 64;
// Walking pass class of an obstacle (blocks sight on the local map).
constexpr int32_t locs_blocked = 6;
// Sub-action of a party that waits for the player; the local party kind of monsters.
constexpr int32_t locs_sub_waits = 3;
// Trap marks of the field map's overlay grid: found, disarmed, triggered.
constexpr int32_t locs_trap_found = fid::tile_trap_found, locs_trap_dsmed = fid::tile_trap_disarmed,
                  locs_trap_tgred = fid::tile_trap_triggered;
// Tooltip placement: at the hovered cell, at the view's lower right.
constexpr int32_t locs_tip_cell = 0, locs_tip_rb = 11;

// Four characters long; loc_cell_tip_text relies on that length when it cuts a trailing rule.
const Str locs_hr = u"<hr>";

// A zero field id means that the party is in a site level, where cells can be marked for work.
bool locs_in_field() { return loc_fld != 0; }

// Action of the hovered parties (step 3 of the hover).
int32_t locs_party_action(const std::vector<wld_pty_t*>& ptys, pt_t cell, bool local)
{
    // With no party on the cell, a found trap offers the skill menu on the local map; the world
    // scene passes local as false and gets a plain walk.
    if (ptys.empty())
        return (local && loc_trap_found(cell)) ? la_skill_menu : la_walk;
    const wld_pty_t& p = *ptys.back();
    // Tested before the kind, so a waiting monster party gives the walk action and not the monster
    // one.
    if (p.sub_act == locs_sub_waits)
        return la_walk;
    if (p.tp == wpt_mons)
        return la_monster;
    if (loc_pty_curable(p))
        return la_skill_menu;
    return la_walk;
}

// The trap's name, with its state in brackets when it was disarmed or triggered; a trap that is
// merely found gets the name alone.
Str locs_trap_text(pt_t c, int32_t mark)
{
    Str out = loc_trap_item(c).disp_name();
    if (mark == locs_trap_dsmed)
        out += str_fmt(u" (%s)", get_text(u"s_dsmed").n);
    else if (mark == locs_trap_tgred)
        out += str_fmt(u" (%s)", get_text(u"s_tgred").n);
    return out;
}

}  // namespace

loc_state_t& loc_state()
{
    static loc_state_t state;
    return state;
}

void loc_set_pt(pt_t cell)
{
    loc_pt = cell;
}

// A current map that is not the field's own is dropped, while the field map owned by the state
// stays. The scene holds a copy of the pointer, which has to follow.
void loc_sites_gone()
{
    loc_state_t& st = loc_state();
    if (st.map != st.fld_map.get())
        st.map = nullptr;
    if (loc_scene_made())
        loc_scene().map = st.map;
}

bool loc_reveal_all() { return god_view != 0 || loc_god != 0; }

// A cell off the map is unexplored even when everything is revealed, so a true result also means
// that the cell can be indexed.
bool loc_explored(pt_t c)
{
    const loc_map_t* m = loc_state().map;
    if (!m || !m->contains(c))
        return false;
    return loc_reveal_all() || m->is_explored_pt(c);
}

// The field of view has its own bounds check because its size can differ from the map's until
// loc_fov_update has run.
bool loc_in_view(pt_t c)
{
    const loc_state_t& st = loc_state();
    if (!st.map || !st.map->contains(c))
        return false;
    return loc_reveal_all() || (st.fov.contains(c) && st.fov.at(c) != 0);
}

// On a 50 x 40 map the border is x 0 or 49 and y 0 or 39; cells outside do not count.
bool loc_on_border(pt_t c)
{
    const loc_map_t* m = loc_state().map;
    return m && m->contains(c) && (c.x == 0 || c.y == 0 || c.x == m->width() - 1 || c.y == m->height() - 1);
}

// Takes the topmost tile that is set: the cell's own, else the overlay ground, else the map's base
// ground. Null is returned only without a map or off it.
const tile2_t* loc_tile_at(pt_t c)
{
    const loc_map_t* m = loc_state().map;
    if (!m || !m->contains(c))
        return nullptr;
    int32_t id = m->tiles.at(c);
    if (id == 0 && m->ground.contains(c))
        id = m->ground.at(c);
    if (id == 0)
        id = m->params.grnd;
    return &loc_tile_by_id(id);
}

// An operation that needs no skill has skill 0 and is never reported as missing.
bool loc_op_skill_missing(int32_t op)
{
    const int32_t skl = skl_op_get(op).skl;
    return skl != 0 && !pty_has_skl(skl, 0, 0);
}

// Casts sight from the cell afresh and adds what is seen to the map's explored grid. Sight is lost
// on the next call, exploration is not.
void loc_fov_update(pt_t cell)
{
    loc_state_t& st = loc_state();
    loc_map_t* m = st.map;
    if (!m) {
        st.fov.reset(0, 0);
        return;
    }
    // Cleared before the cell is checked, so a viewer off the map sees nothing instead of keeping
    // the old view.
    st.fov.reset(m->width(), m->height(), 0);
    if (!m->contains(cell))
        return;
    // Only obstacles stop sight; rough ground is seen across.
    const auto blocks = [m](pt_t p) { return m->pass_at(p.x, p.y) == locs_blocked; };
    fov_cast_fn(st.fov, blocks, cell, wld_sight_radius(), true);
    // The merge below indexes the explored grid with field-of-view coordinates, so both must have
    // the map's size.
    if (m->explored.w != m->width() || m->explored.h != m->height())
        m->explored.resize(m->width(), m->height());
    for (int32_t y = 0; y < st.fov.h; ++y)
        for (int32_t x = 0; x < st.fov.w; ++x)
            if (st.fov.at(x, y) != 0 && m->explored.at(x, y) == 0)
                m->explored.at(x, y) = st.fov.at(x, y);
}

// ---- The scene ----

loc_scene_t::~loc_scene_t()
{
    // The check keeps a different scene object from clearing the pointer to the registered one.
    if (locs_the_scene == this)
        locs_the_scene = nullptr;
}

bool loc_scene_made() { return locs_the_scene != nullptr; }

// Makes and registers the scene on first use. Code that must not create it asks loc_scene_made
// first.
loc_scene_t& loc_scene()
{
    if (!locs_the_scene)
        locs_the_scene = static_cast<loc_scene_t*>(register_scene(std::make_unique<loc_scene_t>()));
    return *locs_the_scene;
}

void loc_scene_activate(int32_t flags)
{
    loc_scene_t& s = loc_scene();
    // The display flags are the map scene's flags: a field drags the view with the left button
    // too, a site level keeps that button for marking.
    s.disp_flags = flags;
    s.flags = uint32_t(flags);
    s.map = loc_state().map;
    // Going to a field or a site level changes whether the mini-map is shown, so it is worked out
    // again at the next update.
    loc_mm_state().refresh = true;
    activate_scene(&s);
}

void loc_view_centre()
{
    const loc_map_t* m = loc_state().map;
    if (!loc_scene_made() || !m || loc_pt == pt_none)
        return;
    loc_scene_t& s = loc_scene();
    // A level change keeps the scene: its map and size follow the new map before the scroll.
    s.map = m;
    // The size is set before the scroll, since centring depends on the bounds of the new map.
    s.view.set_map_size({m->width(), m->height()});
    s.view.center_on_cell(loc_pt);
}

// Sets the scene's kind and viewport before the base class enters; if that fails, the view is left
// without its setup.
bool loc_scene_t::enter()
{
    kind = 2;
    vp = &view;
    map = loc_state().map;
    if (!fog_map_scene_t::enter())
        return false;
    view.flags |= map_vp_centre;
    // Without a map the view is set up with one cell, so it never has an empty size.
    const sz_t sz = map ? sz_t{map->width(), map->height()} : sz_t{1, 1};
    view.setup(locs_tile, sz, adv_map_area(*this));
    return true;
}

// The map may have been replaced while another scene was shown, so pointer and size are renewed
// before the base class resumes.
void loc_scene_t::resume()
{
    map = loc_state().map;
    if (map)
        view.set_map_size({map->width(), map->height()});
    fog_map_scene_t::resume();
    if (main_wnd)
        wnd_set_drag_bits(main_wnd, flags & ms_drag_bits);
    // A press from before the pause is forgotten; its release then finds pt_none in on_msg and
    // does nothing.
    pressed = {pt_none, pt_none, pt_none};
    if (wld_disp_opts & wdo_plyr_blink)
        flash_start(blink);
}

// The hover results go with the scene, and the refresh makes the next update see that it is no
// longer shown.
void loc_scene_t::leave()
{
    fog_map_scene_t::leave();
    loc_state().act_mode = 0;
    loc_state().hover_tile = nullptr;
    loc_mm_state().refresh = true;
}

void loc_scene_t::clear_hover()
{
    fog_map_scene_t::clear_hover();
    loc_state().act_mode = 0;
    loc_state().hover_tile = nullptr;
}

void loc_scene_t::init_zoom_steps()
{
    // The steps run from zoom_min to zoom_max by zoom_step, so the four settings have to be
    // changed together.
    zoom_steps = {32, 48, 64, 80, 96, 112, 128};
    zoom_min = 32;
    zoom_max = 128;
    zoom_step = 16;
}

bool loc_scene_t::is_explored(pt_t c) { return loc_explored(c); }

bool loc_scene_t::in_view(pt_t c) { return loc_in_view(c); }

pt_t loc_scene_t::viewer_pos() { return loc_pt; }

int32_t loc_scene_t::view_radius() { return wld_sight_radius(); }

// The top middle of the party marker, including its offset between cells.
pt_t loc_scene_t::marker_top() const
{
    const rect_t r = loc_pty_rect();
    return {r.x + r.w / 2, r.y};
}

bool loc_scene_t::cell_tip(Str& out) { return loc_cell_tip_text(out); }

// Without an action the placement made by the base class stands. Otherwise the tooltip goes to the
// hovered cell or, with loc_tip_rb, to the lower right of the view, 32 pixels above its bottom.
void loc_scene_t::after_tip()
{
    if (loc_state().act_mode == 0)
        return;
    tip_info_t& rec = tip_record();
    if (loc_tip_rb) {
        rec.rect = view.scr;
        rec.rect.h -= 32;
        rec.mode = locs_tip_rb;
        return;
    }
    rec.rect = view.cell_rect(map_hover().cell);
    rec.mode = locs_tip_cell;
}

// A press is kept in screen pixels and converted when asked, so after a scroll during a drag the
// start is the cell now under that point.
pt_t loc_scene_t::press_cell(int32_t btn) const
{
    const pt_t p = pressed[size_t(btn)];
    return p == pt_none ? pt_none : view.screen_to_cell(p);
}

// Turns button messages into posted commands or marked rectangles. In a site level a press is
// remembered and its release decides between click and drag; a field acts on the release alone.
// Messages also go on to the base class.
void loc_scene_t::on_msg(const ui_msg_t& m)
{
    // The three buttons: their press and release codes, and the commands of a click.
    struct btn_row_t {
        uint32_t down, up;
        int32_t click;
    };
    static constexpr btn_row_t rows[3] = {{UI_LBTN_DOWN, UI_LBTN_UP, gcmd_loc_lclick},
                                          {UI_RBTN_DOWN, UI_RBTN_UP, gcmd_loc_rclick},
                                          {UI_MBTN_DOWN, UI_MBTN_UP, gcmd_loc_mclick}};
    const pt_t at{int32_t(m.a1), int32_t(m.a2)};
    const pt_t hov = map_hover().cell;
    // Left presses and releases on the mini-map are kept from the marking code below; the view
    // moves on the release.
    if ((m.code == UI_LBTN_DOWN || m.code == UI_LBTN_UP) && loc_mm_state().shown && loc_mm_state().rect.contains(at)) {
        if (m.code == UI_LBTN_UP)
            loc_minimap_click(at);
        fog_map_scene_t::on_msg(m);
        return;
    }
    for (int32_t b = 0; b < 3; ++b) {
        const btn_row_t& r = rows[b];
        if (m.code != r.down && m.code != r.up)
            continue;
        if (locs_in_field()) {
            // A field keeps no presses: only an action mode makes a click.
            if (m.code == r.up && b < 2 && loc_state().act_mode != 0)
                game_cmd_post(r.click);
            break;
        }
        if (m.code == r.down) {
            pressed[size_t(b)] = at;
            break;
        }
        // A release without a remembered press, such as one after resume, makes no click.
        if (pressed[size_t(b)] == pt_none)
            break;
        const pt_t from = press_cell(b), to = view.screen_to_cell(at);
        // A left release on the starting cell is a click, which loc_left_click handles through the
        // posted command; any other cell marks the rectangle at once. The right button unmarks in
        // the same way, and the middle button has no drag.
        if (b == 0) {
            if (from == hov)
                game_cmd_post(r.click);
            else
                loc_mark_rect(from, to);
        } else if (b == 1) {
            if (from == to)
                game_cmd_post(r.click);
            else
                loc_unmark_rect(from, to);
        } else if (from == hov) {
            game_cmd_post(r.click);
        }
        // Forgetting the press also ends the outline in draw_selection.
        pressed[size_t(b)] = pt_none;
        break;
    }
    fog_map_scene_t::on_msg(m);
}

// The clicks posted by on_msg arrive here. The base class gets the command afterwards, even when
// it was handled here.
int loc_scene_t::on_game_cmd(const game_cmd_t& c)
{
    switch (c.code) {
    case gcmd_loc_lclick:
        loc_left_click();
        break;
    case gcmd_loc_rclick:
        loc_right_click();
        break;
    case gcmd_loc_mclick:
        loc_middle_click();
        break;
    case gcmd_site_acts_go:
        loc_continue();
        break;
    default:
        break;
    }
    return fog_map_scene_t::on_game_cmd(c);
}

// ---- Hover action and tooltip ----

void loc_hover_action(adv_scene_t& s)
{
    if (s.kind != 1 && s.kind != 2)
        return;
    loc_state_t& st = loc_state();
    // Reset first, so that an early return leaves no action or tile from the cell hovered before.
    st.act_mode = 0;
    st.hover_tile = nullptr;
    st.usable = false;
    const pt_t c = map_hover().cell;
    if (c == pt_none)
        return;
    int32_t act = 0;
    if (s.kind == 1) {
        const wmap_t& w = wld_map();
        // On the world map an unexplored cell or an obstacle gets action 0 and is not usable.
        if (w.is_explored(c.x, c.y) && w.pass_at(c.x, c.y) != locs_blocked) {
            st.usable = true;
            act = locs_party_action(wld_hover().under, c, false);
        }
        st.act_mode = act;
        update_world_cursor();
        return;
    }
    const loc_map_t* m = st.map;
    if (!m || !m->contains(c))
        return;
    const bool explored = loc_explored(c);
    // An obstacle is not usable and gets no party action, but its tile can still supply an
    // operation below.
    if (explored && m->pass_at(c.x, c.y) != locs_blocked) {
        st.usable = true;
        const std::vector<wld_pty_t*> none;
        // The list comes from the last draw_parties; before the scene is made an empty one serves.
        act = locs_party_action(loc_scene_made() ? loc_scene().hov_ptys : none, c, true);
    }
    if (explored) {
        st.hover_tile = loc_tile_at(c);
        if (locs_in_field()) {
            // Leaving is offered on the party's own cell, and only while that cell lies on the
            // field's edge.
            if (c == loc_pt && loc_on_border(c))
                act = la_leave;
        } else if (st.hover_tile && st.hover_tile->op != 0) {
            // In a site level the tile's operation replaces the party action chosen above, even
            // that of a monster party.
            act = st.hover_tile->op;
        }
    }
    // Without the needed skill the action falls back to la_dig. The action then differs from the
    // tile's own operation, which is how loc_tip_local knows to name that operation and its skill
    // as well.
    if (act > la_monster && loc_op_skill_missing(act))
        act = la_dig;
    st.act_mode = act;
    ui_frame_cursor = act != 0 ? skl_op_get(act).csr : loc_csr_none;
}

// Puts parties first, then the trap, exit or tile action. Each part ends in a rule, and
// loc_cell_tip_text cuts the last one.
Str loc_tip_local()
{
    const loc_state_t& st = loc_state();
    const pt_t c = map_hover().cell;
    Str out;
    if (loc_scene_made())
        for (const wld_pty_t* p : loc_scene().hov_ptys) {
            out += wld_pty_desc(*p);
            out += locs_hr;
        }
    const int32_t act = st.act_mode;
    if (locs_in_field()) {
        const int32_t mark = loc_trap_mark(c);
        if (act == la_leave) {
            out += get_text(u"n_op_leave").n;
            out += locs_hr;
        } else if ((act == la_skill_menu && mark == locs_trap_found) || mark == locs_trap_dsmed ||
                   mark == locs_trap_tgred) {
            // A disarmed or triggered trap is no longer worked, so its cell walks (3010); it still
            // tells what it was.
            out += locs_trap_text(c, mark);
            out += locs_hr;
        }
    } else if (act != 0 && act != la_walk && st.hover_tile) {
        const tile2_t& t = *st.hover_tile;
        out += loc_tile_op_text(act, t);
        if (act != t.op && t.op != 0) {
            const skl_op_t& own = skl_op_get(t.op);
            out += str_fmt(u"<hr><ico=ico/%s> <c=tr>%s - %s</c>", own.k, own.n, skl_get(own.skl).n);
        }
        // The three mouse hints about gathering are added for operations 2010 to 2060, both ends
        // included.
        if (act >= 2010 && act <= 2060)
            out += mk_mouse_hints(get_text(u"s_gather_add").n.c_str(), get_text(u"s_gather_del").n.c_str(),
                                  get_text(u"s_gather_same").n.c_str());
        out += locs_hr;
    }
    return out;
}

// The cell tooltip of the world and local-map scenes.
bool loc_cell_tip_text(Str& out)
{
    out = Str();
    const pt_t c = map_hover().cell;
    if (c == pt_none)
        return false;
    if (scene_kind == 2) {
        out = loc_tip_local();
    } else {
        // The terrain text is for the cell that wld_tip_cell names, while the quest markers
        // further down are asked for the hovered cell itself.
        const pt_t named = wld_tip_cell();
        tmap_cell_text(out, wld_map(), named, wld_map().is_explored(named.x, named.y));
        Str more;
        for (const wld_pty_t* p : wld_hover().under) {
            more += wld_pty_desc(*p);
            more += locs_hr;
        }
        if (const wsite_t* s = site_exact(wld_painter().hovered)) {
            more += site_tooltip(*s);
            more += locs_hr;
        }
        // The hook is empty until it is filled, and calling an empty std::function throws, so it
        // is tested first.
        if (const auto& f = loc_maps_hooks().gen_quest_marker_tip)
            more += f(c);
        // The rule between the terrain text and the rest is added only when there is something to
        // separate.
        if (!more.empty()) {
            out += locs_hr;
            out += more;
        }
    }
    // A tooltip never ends in a rule.
    if (out.len() >= 4 && Str(out.c_str() + out.len() - 4) == locs_hr)
        out.erase(out.len() - 4, 4);
    // Tested after the cut, so a text that was nothing but a rule shows no tooltip.
    return !out.empty();
}
