// The dungeon scene: entering, the mouse, the drawing of the rooms, the hover and the tooltips.
#include "scenes/dgn_scene.h"

#include <algorithm>

#include "app/draw.h"
#include "app/screen.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/tex.h"
#include "app/ui_msg.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/log.h"
#include "gui/wnd_seams.h"
#include "gui/wnd.h"
#include "rules/skl.h"
#include "maps/map_opts.h"
#include "scenes/dgn_site.h"
#include "scenes/dgn_trace.h"
#include "scenes/dgn_walk.h"
#include "scenes/wld_scene.h"
#include "sheets/enc_txt.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace {

// Borrowed pointer to the one dungeon scene: dgn_scene() hands the object itself to register_scene
// and keeps only this, and the destructor sets it back to null. Null means that the scene was not
// made yet or is gone.
dgn_scene_t* dgns_the_scene = nullptr;

// The rectangle a room is drawn in: the whole when revealed, else its glimpse.
rect_t dgns_drawn(const dgn_room_t& r) { return (r.state & dgs_revealed) ? r.area : r.glimpse; }

// Turns a rectangle in map cells into screen pixels at the view's present scroll and tile size.
// With a tile of 40, an area 3 cells wide and 2 high becomes 120 by 80 pixels.
rect_t dgns_screen(const map_vp_t& v, const rect_t& cells)
{
    return {v.col_to_x(cells.x), v.row_to_y(cells.y), cells.w * v.tile, cells.h * v.tile};
}

// A picture without a texture is skipped silently. Uncentred, it is stretched over r; centred, it
// keeps its own size, with each side cut down to r on its own. A 64x64 texture centred in a 96x48
// rectangle is drawn 64x48, 16 pixels in from the left.
void dgns_pic(const Str& name, const rect_t& r, bool centred)
{
    tex_t* t = texture_if_exists(name);
    if (!t)
        return;
    if (!centred) {
        draw_tex(t, r);
        return;
    }
    const int32_t w = std::min(t->width(), r.w), h = std::min(t->height(), r.h);
    draw_tex(t, {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h});
}

const Str& dgns_txt(const char16_t* key) { return get_text(key).n; }

void dgns_log_layer()
{
    log_add(str_fmt(get_text(u"enter_lmap_lv").n.c_str(), site_link_text(cur_site()), loc_lyr));
}

}  // namespace

// The order of the list is the drawing order: draw() stretches the first picture over the room as
// its ground and lays the later ones on top, so the ground picture must stay first.
std::vector<Str> dgn_room_pics(const dgn_room_t& r)
{
    std::vector<Str> v;
    const uint32_t k = r.kind, s = r.state;
    if (k & dgn_room) {
        if (s & dgs_revealed) {
            v.push_back(Str(u"dgn/room"));
            if (s & dgs_defeated)
                v.push_back(Str(u"dgn/monsters_cleared"));
            // One way picture at most: a room with several of these bits shows the first in this
            // order, while the tooltip lists them all.
            if (k & dgn_entry)
                v.push_back(Str(u"dgn/entry"));
            else if (k & dgn_exit)
                v.push_back(Str(u"dgn/exit"));
            else if (k & dgn_down)
                v.push_back(Str(u"dgn/down"));
            else if (k & dgn_up)
                v.push_back(Str(u"dgn/up"));
        } else {
            v.push_back(Str(u"dgn/room_pre"));
        }
        // These marks apply to glimpsed rooms as well as revealed ones. Exploring the room removes
        // both, and noticed monsters win over the unknown mark.
        if (!(s & dgs_explored) && (s & dgs_noticed))
            v.push_back(Str(u"dgn/monsters"));
        else if (!(s & dgs_explored) && (s & dgs_unknown))
            v.push_back(Str(u"dgn/room_unknown"));
        return v;
    }
    // Whatever lacks the dgn_room bit is drawn as a corridor.
    v.push_back(Str((s & dgs_explored) ? u"dgn/corr_stept" : u"dgn/corr"));
    if (k & dgn_chest) {
        // The furthest outcome is tested first, so a looted chest shows as looted even while its
        // noticed bit is still set. The trap chain below works the same way, and a cell with both
        // bits can get a picture from each.
        if (s & dgs_looted)
            v.push_back(Str(u"dgn/chest_looted"));
        else if (s & dgs_noticed)
            v.push_back(Str(u"dgn/chest"));
        else if (s & dgs_suspicious)
            v.push_back(Str(u"dgn/suspicious_place"));
    }
    if (k & dgn_trap) {
        if (s & dgs_disarmed)
            v.push_back(Str(u"dgn/trap_disarmed"));
        else if (s & dgs_triggered)
            v.push_back(Str(u"dgn/trap_triggered"));
        else if (s & dgs_trap_known)
            v.push_back(Str(u"dgn/trap"));
        else if (s & dgs_noticed)
            v.push_back(Str(u"dgn/suspicious_place"));
    }
    return v;
}

// The first match wins: an unlooted chest that was noticed comes before a trap, and it counts even
// in an explored cell. Of the ids returned here only 14 and 5 reach the screen, since
// on_hover_changed swaps those from 24 up for the default cursor.
int32_t dgn_cursor_for(const dgn_room_t& r)
{
    const uint32_t k = r.kind, s = r.state;
    const bool explored = (s & dgs_explored) != 0;
    if ((k & dgn_chest) && (s & dgs_noticed) && !(s & dgs_looted))
        return 31;
    if (!explored && (k & dgn_trap) && (s & dgs_trap_known))
        return 30;
    if (!explored && (k & dgn_trap) && (s & dgs_noticed))
        return 28;
    if (!explored && (k & dgn_room))
        return (s & dgs_noticed) ? 14 : 27;
    if (explored && (k & (dgn_entry | dgn_exit | dgn_down | dgn_up)))
        return 24;
    return 5;
}

Str dgn_room_tip(const dgn_room_t& r)
{
    const uint32_t k = r.kind, s = r.state;
    const bool explored = (s & dgs_explored) != 0;
    Str out = str_fmt(u"<b c=ty>%s</b> %s", dgns_txt((k & dgn_room) ? u"room" : u"corridor"),
                      explored ? str_fmt(u"<c=a>(%s)</c>", dgns_txt(u"explored"))
                               : str_fmt(u"<c=r>(%s)</c>", dgns_txt(u"unexplored")));
    // Every section after the heading gets one rule above it.
    auto section = [&out](const Str& text) {
        // Empty text adds no rule either, so an explored room without exits or stairs leaves no
        // stray line in the tooltip.
        if (text.empty())
            return;
        out += u"<hr>";
        out += text;
    };
    // The ways out are named only once the room is explored, although its picture shows them as
    // soon as it is revealed.
    if (explored) {
        Str ways;
        const std::pair<uint32_t, const char16_t*> rows[] = {
            {dgn_entry, u"s_entry"}, {dgn_exit, u"s_exit"}, {dgn_up, u"up_stairs"}, {dgn_down, u"down_stairs"}};
        for (const auto& [bit, key] : rows)
            if (k & bit) {
                if (!ways.empty())
                    ways += u" ";
                ways += dgns_txt(key);
            }
        section(ways);
    }
    if (k & dgn_trap) {
        if (s & dgs_disarmed)
            section(str_fmt(u"<c=a>%s</c>", dgns_txt(u"trap_disarmed_2")));
        else if (s & dgs_triggered)
            section(str_fmt(u"<c=a>%s</c>", dgns_txt(u"trap_triggered_2")));
        else if (s & dgs_trap_known)
            section(str_fmt(u"<c=r b>%s</c>", dgns_txt(u"s_trap")));
        else if (s & dgs_noticed)
            section(str_fmt(u"<c=r b>%s</c>", dgns_txt(u"suspicious_place")));
    }
    if (k & dgn_chest) {
        if (s & dgs_looted)
            section(str_fmt(u"<c=a>%s</c>", dgns_txt(u"chest_looted")));
        else if (s & dgs_noticed)
            section(str_fmt(u"<c=tg b>%s</c>", dgns_txt(u"chest_found")));
        else if (s & dgs_suspicious)
            section(str_fmt(u"<c=a>%s</c>", dgns_txt(u"suspicious_place")));
    }
    // An explored room whose monsters were not defeated gets no section here. An unexplored one
    // with neither monsters noticed nor the unknown mark names the skill to use instead.
    if (k & dgn_room) {
        if (explored && (s & dgs_defeated)) {
            section(str_fmt(u"<h4 c=a>%s</h4>%s", dgns_txt(u"monsters_cleared"),
                            mk_enc_txt(dgn_room_enc(r), eg_lv)));
        } else if (!explored && (s & dgs_noticed)) {
            section(str_fmt(u"<h4 c=r>%s</h4>%s", dgns_txt(u"monsters_found"),
                            mk_enc_txt(dgn_room_enc(r), eg_lv)));
        } else if (!explored && (s & dgs_unknown)) {
            section(dgns_txt(u"room_unknown"));
        } else if (!explored) {
            section(str_fmt(u"%s: <c=b b>%s</c>", dgns_txt(u"use_lbl"), skl_get(dgn_skl_spot).n));
        }
    }
    return out;
}

dgn_scene_t::~dgn_scene_t()
{
    // Only the registered scene clears the pointer; destroying another instance leaves it alone.
    if (dgns_the_scene == this)
        dgns_the_scene = nullptr;
}

bool dgn_scene_made() { return dgns_the_scene != nullptr; }

dgn_scene_t& dgn_scene()
{
    // Made and registered on first use, so callers never get null. The cast relies on
    // register_scene giving back the object it was passed.
    if (!dgns_the_scene)
        dgns_the_scene = static_cast<dgn_scene_t*>(register_scene(std::make_unique<dgn_scene_t>()));
    return *dgns_the_scene;
}

rect_t dgn_marker_rect()
{
    // Before the scene exists or its view has a tile size there is nothing to measure, so a fixed
    // 48x48 box at the origin stands in.
    if (!dgns_the_scene || dgns_the_scene->view.tile <= 0)
        return {0, 0, 48, 48};
    const map_vp_t& v = dgns_the_scene->view;
    const dgn_room_t* r = dgn_cur_map().room_at(loc_pt);
    if (!r)
        return v.cell_rect(loc_pt);
    rect_t s = dgns_screen(v, r->area);
    if (r->kind & dgn_corridor) {
        // Corridors are small, so the marker grows by a quarter tile on each side: with a tile of
        // 40, a one-cell corridor of 40x40 gives a 60x60 marker.
        const int32_t q = v.tile / 4;
        s = {s.x - q, s.y - q, s.w + 2 * q, s.h + 2 * q};
    }
    const pt_t o = dgn_token_ofs();
    return {s.x + o.x, s.y + o.y, s.w, s.h};
}

bool dgn_scene_t::enter()
{
    kind = 3;
    vp = &view;
    map = &dgn_cur_map();
    if (!fog_map_scene_t::enter())
        return false;
    // The view is set up after the base's enter because adv_map_area depends on the header and
    // bottom bars.
    view.flags |= map_vp_centre;
    view.setup(dgn_tile_px, {map->width(), map->height()}, adv_map_area(*this));
    return true;
}

// Must follow any change of layer, since the map's size and the party's cell may both differ;
// enter_dungeon and the stairs in room_click call it.
void dgn_scene_t::refit()
{
    view.flags |= map_vp_centre;
    view.setup(dgn_tile_px, {dgn_cur_map().width(), dgn_cur_map().height()}, adv_map_area(*this));
    centre_on_party();
}

void dgn_scene_t::centre_on_party()
{
    // Each scroll moves by the distance from the centre of the view to the centre of the party's
    // cell. In a view 800 wide starting at 0, a cell 40 wide at x 600 has its centre at 620, so
    // scroll_x grows by 220.
    const rect_t c = view.cell_rect(loc_pt);
    // The view may scroll up to half a view beyond each edge.
    view.scroll_x_to(view.scroll_x + c.x + c.w / 2 - (view.scr.x + view.view_w / 2));
    view.scroll_y_to(view.scroll_y + c.y + c.h / 2 - (view.scr.y + view.view_h / 2));
}

void dgn_scene_t::keep_party_in_view()
{
    // Two tiles of margin: the rooms next to the party stay clickable. The status marks hang below
    // the header over the map, so the margin at the top counts from under them.
    const rect_t c = view.cell_rect(loc_pt);
    const int32_t m = 2 * view.tile;
    int32_t top = view.scr.y + m;
    if (status_lbl != nullptr && status_lbl->shown()) {
        const rect_t marks = status_lbl->rect();
        // With a tile of 40 the margin is 80: if the view starts at y 60 and the marks end at y
        // 100, the top limit is 180 rather than 140.
        top = std::max(top, marks.y + marks.h + m);
    }
    const int32_t bottom = view.scr.y + view.view_h - m;
    // The height is held at 0 when the marks and margins take up more than the view.
    const rect_t inner{view.scr.x + m, top, view.view_w - 2 * m, std::max(0, bottom - top)};
    // Both the first and the last pixel of the cell must lie inside; otherwise the view jumps to
    // the party instead of scrolling by the least amount.
    if (!inner.contains({c.x, c.y}) || !inner.contains({c.x + c.w - 1, c.y + c.h - 1}))
        centre_on_party();
}

void dgn_scene_t::resume()
{
    fog_map_scene_t::resume();
    clear_hover();
}

void dgn_scene_t::leave()
{
    clear_hover();
    fog_map_scene_t::leave();
}

void dgn_scene_t::clear_hover()
{
    fog_map_scene_t::clear_hover();
    hot = -1;
    // -2 matches no room index and differs from the -1 of hot, so the next cell_tip builds its
    // text afresh.
    tip_room = -2;
    tip_text = Str();
}

void dgn_scene_t::on_hover_changed()
{
    hot = -1;
    tip_room = -2;
    const pt_t c = map_hover().cell;
    if (c == pt_none)
        return;
    const dgn_map_t& m = dgn_cur_map();
    const dgn_room_t* r = m.shown_room_at(c);
    if (!r)
        return;
    // r points into m.rooms, so the subtraction gives its index. An index can be checked against
    // the size of the current map later, which a kept pointer could not after a change of layer.
    hot = int32_t(r - m.rooms.data());
    const int32_t id = dgn_cursor_for(*r);
    // Cursors 24 and above are not in the cursor set: the default shows.
    ui_frame_cursor = id >= 24 ? 0 : id;
}

void dgn_scene_t::draw_hover()
{
    const dgn_map_t& m = dgn_cur_map();
    if (hot < 0 || size_t(hot) >= m.rooms.size())
        return;
    dgns_pic(Str(u"dgn/hot"), dgns_screen(view, dgns_drawn(m.rooms[size_t(hot)])), false);
}

bool dgn_scene_t::cell_tip(Str& out)
{
    const dgn_map_t& m = dgn_cur_map();
    if (hot < 0 || size_t(hot) >= m.rooms.size()) {
        out = Str();
        return false;
    }
    // The text is built once per hovered room and reused until the hover changes or is cleared.
    // Code that changes a room's state under the mouse has to call clear_hover, or the old text
    // stays.
    if (tip_room != hot) {
        tip_text = dgn_room_tip(m.rooms[size_t(hot)]);
        tip_room = hot;
    }
    out = tip_text;
    return true;
}

void dgn_scene_t::after_tip()
{
    const dgn_map_t& m = dgn_cur_map();
    tip_info_t& rec = tip_record();
    // With dgn_tip_rb set the tip is placed against the whole view, whichever room is hovered.
    if (dgn_tip_rb) {
        rec.rect = view.scr;
        rec.mode = 11;
        return;
    }
    if (hot < 0 || size_t(hot) >= m.rooms.size())
        return;
    const dgn_room_t& r = m.rooms[size_t(hot)];
    rec.rect = dgns_screen(view, dgns_drawn(r));
    rec.mode = 2;
    if (r.kind & dgn_corridor) {
        // A corridor at {4, 7} looks at cell {5, 7}: if the map has a room there, mode 1 replaces
        // mode 2.
        const dgn_room_t* right = m.room_at({r.area.x + 1, r.area.y});
        if (right)
            rec.mode = 1;
    }
}

pt_t dgn_scene_t::marker_top() const
{
    const rect_t r = dgn_marker_rect();
    return {r.x + r.w / 2, r.y};
}

void dgn_scene_t::draw()
{
    if (!built)
        return;
    if (tex_t* t = texture_if_exists(Str(u"bgs/bf")))
        draw_tex_full(t);
    const dgn_map_t& m = dgn_cur_map();
    for (const dgn_room_t& r : m.rooms) {
        // Rooms neither revealed nor glimpsed are left out, so the background shows in their
        // place.
        if (!(r.state & (dgs_revealed | dgs_glimpsed)))
            continue;
        const rect_t s = dgns_screen(view, dgns_drawn(r));
        const std::vector<Str> pics = dgn_room_pics(r);
        for (size_t i = 0; i < pics.size(); ++i) {
            const Str& p = pics[i];
            // Stairs are not centred but pinned as a 32x32 icon, 16 pixels in from the top right
            // corner. For a room at x 100 that is 160 wide, the icon starts at x 212.
            if (p == u"dgn/down" || p == u"dgn/up")
                dgns_pic(p, {s.x + s.w - 32 - 16, s.y + 16, 32, 32}, false);
            else
                dgns_pic(p, s, i > 0);
        }
    }
    // The base scene's overlay: the cell grid of "show_grid" in the dungeon menu.
    map = &m;
    draw_cells();
    draw_hover();
    const rect_t mk = dgn_marker_rect();
    if (pty_is_resting())
        wld_draw_rest_icon(mk, 0, 0.0, true);
    else
        dgns_pic(Str(u"dgn/pty"), mk, true);
    if (const int32_t skl = dgn_ani_skl()) {
        // The discovery pause: the skill's icon above the marker, the bar under the icon.
        const int32_t w = std::max(mk.w, 48);
        // The bar is at least 48 wide and stays centred on the marker: a marker 32 wide at x 100
        // gets a bar from x 92 to 140.
        const rect_t bar{mk.x + (mk.w - w) / 2, mk.y - 16, w, 16};
        if (tex_t* t = texture_if_exists(skl_ico_path(skl)))
            draw_tex(t, {mk.x + mk.w / 2 - 8, bar.y - 16, 16, 16});
        draw_pct_bar16(bar, dgn_ani_pct());
    }
}

void dgn_scene_t::room_click(int32_t room)
{
    const dgn_map_t& m = dgn_cur_map();
    if (room < 0 || size_t(room) >= m.rooms.size())
        return;
    // A party that fails the load check neither walks nor uses an exit or stairs.
    if (!pty_check_load())
        return;
    const dgn_room_t& r = m.rooms[size_t(room)];
    const pt_t anchor{r.area.x, r.area.y};
    // A room is entered by its top left cell. A click on another room only walks there; it takes a
    // second click, with the party already standing on that cell, to use an exit or stairs.
    if (anchor != loc_pt) {
        dgn_walk_to(anchor);
        keep_party_in_view();
        clear_hover();
        dgn_trace_rooms();
        return;
    }
    if (r.kind & (dgn_entry | dgn_exit)) {
        // dgn_leave runs while the site is still current; the site and loc_id are reset only
        // afterwards, before the world scene takes over.
        dgn_leave();
        site_set_current(nullptr);
        loc_id = 0;
        activate_world_scene();
        return;
    }
    // When dgn_use_stairs refuses, nothing changes. Otherwise the view is refitted to the new
    // layer before the log line, which reads the new loc_lyr.
    if ((r.kind & (dgn_down | dgn_up)) && dgn_use_stairs(loc_pt)) {
        refit();
        dgns_log_layer();
        dgn_trace_rooms();
    }
}

bool dgn_scene_t::on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    const bool mouse = m.code == UI_LBTN_DOWN || m.code == UI_LBTN_UP;
    if (mouse && sender != nullptr && sender == main_wnd) {
        // Mouse presses and releases on the main window are swallowed while the party moves, so a
        // click cannot start a second walk.
        if (dgn_moving())
            return true;
        if (m.code == UI_LBTN_DOWN) {
            // A click counts only if the button goes down and up over the same room; a press
            // outside the rooms stores -1, which no release can match.
            pressed = hot;
        } else if (hot >= 0 && hot == pressed) {
            pressed = -1;
            room_click(hot);
        }
        return true;
    }
    return fog_map_scene_t::on_cmd(m, sender);
}

bool enter_dungeon(wsite_t& s, int32_t layer, pt_t target)
{
    // Entering a saved site skips both the question and the arrival step. Otherwise the question
    // comes only for a layer below 1 and a party whose average is under the site's level, such as
    // 3 against 5, and declining it changes nothing.
    if (!entering_saved_site) {
        if (layer < 1 && plyr_pty().avg_ecl() < s.level && !z_cfm_box(dgns_txt(u"go_dgn_cfm"), box_default, 0))
            return false;
        if (!site_on_arrive(s))
            return false;
    }
    // The target cell is passed on only for a saved site; a normal entry gives pt_none.
    const dgn_enter_t res = dgn_enter_layer(s, layer, entering_saved_site ? target : pt_none);
    if (res == dge_refused) {
        // Not even the first layer could be laid out: the party stays on the world map.
        log_add(dgns_txt(u"go_dgn_err"));
        site_set_current(nullptr);
        loc_id = 0;
        return false;
    }
    dgn_scene_t& sc = dgn_scene();
    // The scene is activated before refit, which needs its bars to find the map area.
    activate_scene(&sc);
    sc.refit();
    sc.clear_hover();
    // dge_fresh logs the same message as a refusal, but the party still enters.
    if (res == dge_fresh)
        log_add(dgns_txt(u"go_dgn_err"));
    dgns_log_layer();
    return true;
}
