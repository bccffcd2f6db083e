#include "scenes/wld_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "battle_ui/cell_text.h"
#include "gui/btn.h"
#include "maps/map_vp.h"
#include "scenes/adv_time.h"
#include "scenes/map_scene_bases.h"
#include "scenes/token_ani.h"
#include "scenes/wld_cmds.h"
#include "scenes/wld_draw.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wmap.h"

namespace wld_scene_impl {

wld_scene_t* the_scene = nullptr;

// Cursors: the site entry's (stairs) and the walk cursor over the party.
constexpr int32_t csr_enter = 13, csr_party = 3;
// Farm and special site types that are never entered by a click.
constexpr int32_t st_no_enter_a = 14, st_no_enter_b = 15;
// The player's token's draw offset while it slides to the next cell of a journey.
pt_t tok_ofs{0, 0};
// Its speed level: the step of a local-map walk (an eighth of a tile per frame).
constexpr int32_t slide_lv = 5;

bool enterable(const wsite_t& s) { return s.type != st_no_enter_a && s.type != st_no_enter_b; }

// With OMBRATH_ADV_TRACE set, what a left click on the world map did, so that a script driving the
// game with the mouse knows a click was taken (or refused) without waiting for the party to move.
void click_trace(const char* what, pt_t cell)
{
    if (!std::getenv("OMBRATH_ADV_TRACE"))
        return;
    std::printf("world click %s cell %d %d\n", what, cell.x, cell.y);
    std::fflush(stdout);
}

// A chosen speed also becomes the speed of the next journeys (the clock record keeps it).
void set_speed(int32_t v)
{
    time_speed = v;
    if (v > 0) {
        last_time_speed = v;
        travel_speed = v;
    }
}

}  // namespace wld_scene_impl

wld_hover_t& wld_hover()
{
    static wld_hover_t h;
    return h;
}

void wld_hover_forget()
{
    wld_hover_t& h = wld_hover();
    h.site = 0;
    h.pty = nullptr;
    h.under.clear();
    wld_painter().hovered = 0;
    if (wld_scene_impl::the_scene != nullptr)
        wld_scene_impl::the_scene->tip = Str();
}

// The registry owns the scene; deleting the scenes forgets it here too.
wld_scene_t::~wld_scene_t()
{
    if (wld_scene_impl::the_scene == this)
        wld_scene_impl::the_scene = nullptr;
}

bool wld_scene_t::enter()
{
    kind = 1;
    flags = 0x20006;
    if (!base_wld_scene_t::enter())
        return false;
    // Space belongs to the pause toggle of the scene; the buttons keep their clicks.
    for (btn_t* b : spd_btns)
        b->keys.clear();
    if (run_btn)
        run_btn->keys.clear();
    shown_kind = -1;
    built = 1;
    return true;
}

void wld_scene_t::resume()
{
    using namespace wld_scene_impl;
    flags = world_kind == wk_generated ? 0x50006 : 0x20006;
    base_wld_scene_t::resume();
    wld_hover().pty = nullptr;
    wld_hover().under.clear();
    site_set_current(nullptr);
    wld_reveal_around_pty();
    show_time_controls();
    if (wld_disp_opts & wdo_plyr_blink)
        flash_start(blink);
}

void wld_scene_t::show_time_controls()
{
    using namespace wld_scene_impl;
    shown_kind = world_kind;
    const bool gen = world_kind != wk_fixed;
    if (run_btn)
        run_btn->show(gen);
    for (btn_t* b : spd_btns)
        b->show(!gen);
}

void wld_scene_t::refresh_hover()
{
    using namespace wld_scene_impl;
    if (!built)
        return;
    base_wld_scene_t::refresh_hover();
    wld_hover().over_map = map_hover().cell != pt_none;
    // Quest and job targets.
    site_mkrs.clear();
    cell_mkrs.clear();
    if (const auto& marks = wmm_hooks().qst_targets) {
        std::vector<wsite_t*> sites;
        marks(sites, cell_mkrs);
        for (const wsite_t* s : sites)
            site_mkrs.push_back(s->id);
    }
    if (shown_kind != world_kind)
        show_time_controls();
    if (world_kind == wk_generated) {
        if (run_btn)
            run_btn->set_icon(time_speed > 0 ? u"ico/spd_0" : u"ico/spd_1");
    } else {
        for (size_t i = 0; i < spd_btns.size() && i < wld_speeds.size(); ++i)
            spd_btns[i]->set_marked(wld_speeds[i] == time_speed);
    }
}

bool wld_scene_t::on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    using namespace wld_scene_impl;
    if (m.code == UI_COMMAND && world_kind == wk_generated && int32_t(m.a1) == ab_run) {
        set_speed(time_speed == 0 ? 1 : 0);
        return true;
    }
    if (m.code == UI_COMMAND && world_kind == wk_fixed && int32_t(m.a1) >= ab_spd0 && int32_t(m.a1) < ab_spd0 + 5) {
        set_speed(wld_speeds[size_t(int32_t(m.a1) - ab_spd0)]);
        return true;
    }
    if (m.code == UI_RCLICK && sender != nullptr && sender == main_wnd) {
        wsite_t* s = site_exact(wld_painter().hovered);
        const pt_t c = map_hover().cell;
        if (c != pt_none)
            world_map_command(c.x, c.y, s, false);
        return true;
    }
    return base_wld_scene_t::on_cmd(m, sender);
}

void wld_scene_t::map_click()
{
    using namespace wld_scene_impl;
    // The click acts on what lies under its own point: the hover of the last drawn frame may be
    // older than the move that came with the click (a busy machine, a frame left undrawn), and the
    // party then set out for the site the pointer had rested on before.
    refresh_hover();
    if (world_kind == wk_fixed)
        wld_painter().hovered = wld_site_under_fixed(wld_view(), mouse_logical_pos());
    const pt_t me = wld_player_cell();
    const pt_t cell = map_hover().cell;
    const int32_t hovered = wld_painter().hovered;
    wsite_t* here = site_at_cell(me, 0);
    if (here && enterable(*here) && here->id == hovered && (world_kind == wk_fixed || cell == me)) {
        click_trace("enter", me);
        time_speed = 0;
        enter_site(*here, 0, 0);
        return;
    }
    wld_hover_t& h = wld_hover();
    if (world_kind == wk_generated && h.pty == &plyr_wld_pty()) {
        click_trace(h.under.size() < 2 ? "rest" : "meet", me);
        if (h.under.size() < 2) {
            adv_hour_step();
        } else {
            std::vector<wld_pty_t*> others;
            for (wld_pty_t* p : h.under)
                if (p != &plyr_wld_pty())
                    others.push_back(p);
            wld_ptys_meet_list(others);
            time_speed = 0;
        }
        return;
    }
    pt_t target = cell;
    if (world_kind == wk_fixed && hovered != 0)
        if (const wsite_t* s = site_exact(hovered))
            target = {s->x, s->y};
    if (target == pt_none)
        click_trace("nowhere", target);
    else
        click_trace(wld_travel_to(target, false) ? "journey" : "refused", target);
}

bool wld_scene_t::time_key(int32_t key)
{
    using namespace wld_scene_impl;
    if (key == wkey_h) {
        centre_on_party();
        return true;
    }
    if (key == wkey_space || key == wkey_backquote) {
        time_speed = time_speed == 0 ? last_time_speed : 0;
        return true;
    }
    if (key >= '1' && key <= '4') {
        set_speed(wld_speeds[size_t(key - '0')]);
        return true;
    }
    return false;
}

void wld_scene_t::on_msg(const ui_msg_t& m)
{
    if (m.code == UI_LBTN_UP && wld_hover().over_map)
        map_click();
    else if (m.code == UI_LBTN_UP)
        wld_scene_impl::click_trace("off-map", map_hover().cell);
    else if (m.code == UI_KEY_UP)
        time_key(int32_t(m.a1));
    base_wld_scene_t::on_msg(m);
}

bool wld_scene_t::cell_tip(Str& out) { return loc_cell_tip_text(out); }

void wld_scene_t::init_zoom_steps()
{
    zoom_steps = {32, 48, 64, 96, 128, 192, 256};
    zoom_min = 32;
    zoom_max = 256;
    zoom_step = 32;
}

bool wld_scene_t::is_explored(pt_t c) { return wld_map().is_explored(c.x, c.y); }

int32_t wld_scene_t::view_radius() { return wld_sight_radius(); }

pt_t wld_scene_t::viewer_pos()
{
    const wld_pty_t& p = plyr_wld_pty();
    const int32_t t = std::max(1, wld_view().tile);
    return world_kind == wk_generated ? p.pt : pt_t{p.px.x / t, p.px.y / t};
}

pt_t wld_scene_t::marker_top() const
{
    const rect_t r = wld_pty_rect(plyr_wld_pty());
    return {r.x + r.w / 2, r.y};
}

bool wld_scene_made() { return wld_scene_impl::the_scene != nullptr; }

wld_scene_t& wld_scene()
{
    auto& s = wld_scene_impl::the_scene;
    if (!s)
        s = static_cast<wld_scene_t*>(register_scene(std::make_unique<wld_scene_t>()));
    return *s;
}

void activate_world_scene() { activate_scene(&wld_scene()); }

void activate_world_scene_if_away()
{
    if (scene_kind != 1)
        activate_world_scene();
}

void wld_pty_slide(pt_t from, pt_t to)
{
    using namespace wld_scene_impl;
    const map_vp_t& v = wld_view();
    if (world_kind == wk_fixed || scene_kind != 1 || v.tile < 1)
        return;
    token_move_ani(tok_ofs, from, to, slide_lv, v.tile, tma_draw_only);
}


rect_t wld_pty_rect(const wld_pty_t& p)
{
    const map_vp_t& v = wld_view();
    if (world_kind == wk_fixed) {
        const pt_t s = v.map_to_screen(p.px);
        return {s.x - 24, s.y - 40, 48, 48};
    }
    rect_t r = v.cell_rect(p.pt);
    if (&p == &plyr_wld_pty() && (wld_disp_opts & wdo_soft_mov)) {
        r.x += wld_scene_impl::tok_ofs.x;
        r.y += wld_scene_impl::tok_ofs.y;
    }
    return r;
}

pt_t wld_tip_cell()
{
    const pt_t c = map_hover().cell;
    if (c == pt_none || world_kind != wk_fixed)
        return c;
    // The player asks about the town or party drawn under the pointer, not the sea it overhangs.
    if (const wld_pty_t* p = wld_hover().pty) {
        const int32_t t = std::max(1, wld_tile_px);
        return {p->px.x / t, p->px.y / t};
    }
    if (const wsite_t* s = site_exact(wld_painter().hovered))
        return {s->x, s->y};
    return c;
}

rect_t pty_marker_rect()
{
    if (wld_scene_made())
        return wld_pty_rect(plyr_wld_pty());
    const pt_t me = wld_player_cell();
    const int32_t t = std::max(1, wld_tile_px);
    return {me.x * t - wld_vp_saved.x, me.y * t - wld_vp_saved.y, t, t};
}

void centre_on_party()
{
    map_vp_t& v = wld_view();
    const sz_t scr = ui_screen_size();
    const pt_t me = wld_player_cell();
    const int32_t t = std::max(1, v.tile);
    v.scroll_x_to((me.x - scr.w / 2 / t) * t);
    v.scroll_y_to((me.y - scr.h / 2 / t) * t);
    if (wld_scene_made() && (wld_disp_opts & wdo_plyr_blink))
        flash_start(wld_scene().blink);
}

void update_world_cursor()
{
    using namespace wld_scene_impl;
    const wld_hover_t& h = wld_hover();
    if (const wsite_t* s = site_exact(wld_painter().hovered); s && enterable(*s))
        ui_frame_cursor = csr_enter;
    else if (h.pty == &plyr_wld_pty() && h.under.size() == 1)
        ui_frame_cursor = csr_party;
}

