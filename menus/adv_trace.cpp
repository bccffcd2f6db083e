// The adventure trace: with OMBRATH_ADV_TRACE set the program prints, for a script that drives it
// with the mouse, what the arena trace prints of the main menu, its popups and dialogs, and of the
// adventure: the buttons of each adventure scene, the site markers in the world view, the party's
// cell, pixel position, day and seconds whenever one of them changed, and its place on a local map.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/scr_map.h"
#include "gui/btn.h"
#include "maps/map_vp.h"
#include "menus/load_dlg.h"
#include "menus/adv_trace.h"
#include "scenes/loc_scene.h"
#include "scenes/wld_draw.h"
#include "world/adv_state.h"
#include "units/party/u_pty.h"
#include "units/ui/u_pty_tip.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace adv_trace_cpp {

// What was printed last: the scene, the view's scroll, and the party line's values.
const scene_t* last_scene = nullptr;
pt_t last_scroll{-1, -1};
struct pty_line_t {
    pt_t cell, px;
    int32_t day = -1, secs = -1;
    bool operator==(const pty_line_t&) const = default;
};
pty_line_t last_pty;

pt_t desk_centre(const rect_t& r) { return logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2}); }

// Every shown button with a command id of an adventure scene, once per showing of the scene.
void scene_buttons(const scene_t& sc)
{
    std::vector<const wnd_t*> todo(sc.windows.begin(), sc.windows.end());
    while (!todo.empty()) {
        const wnd_t* w = todo.back();
        todo.pop_back();
        for (const wnd_t* c : w->children)
            todo.push_back(c);
        const auto* b = dynamic_cast<const btn_t*>(w);
        if (!b || !b->shown() || b->id == 0)
            continue;
        const pt_t p = desk_centre({b->x, b->y, b->w, b->h});
        std::printf("scene %d button %d %d %d\n", sc.kind, b->id, p.x, p.y);
    }
}

// The site markers of the world view that lie on the screen: id, type, cell and centre.
void site_markers()
{
    const map_vp_t& v = wld_view();
    if (v.tile <= 0)
        return;
    for (const wsite_t* s : sites_all()) {
        pt_t p;
        if (!site_marker_centre(*s, v, p))
            continue;
        std::printf("site %d type %d cell %d %d %d %d\n", s->id, s->type, s->x, s->y, p.x, p.y);
    }
}

// The party on the local map: its cell, level, field, the screen centre of its cell and the tile
// size, whenever one of them changed.
void local_party(bool again)
{
    static std::string last;
    const map_vp_t& v = loc_scene().view;
    const pt_t c = desk_centre(v.cell_rect(loc_pt));
    char line[160];
    std::snprintf(line, sizeof line, "local party %d %d level %d field %lld screen %d %d tile %d\n", loc_pt.x, loc_pt.y,
                  loc_lyr, static_cast<long long>(loc_fld), c.x, c.y, v.tile);
    if (again || last != line) {
        last = line;
        std::fputs(line, stdout);
    }
}

// The player's journey when its line was printed: 0 standing, 1 under way, 2 stopped on the way
// (the clock stopped by a window, a talk or a monster in sight).
int last_journey = 0;

// "journey on to X Y" (the last cell of the path) when the party sets out or goes on, "journey
// paused cell X Y" when it stopped on the way, "journey end cell X Y" once no path is left: a
// script waits for these instead of watching the party stand still.
void journey_line()
{
    const bool moving = world_kind == wk_generated ? !wld_travel_path.empty() : wld_travel_idx < int32_t(wld_travel_path.size());
    const int now = !moving ? 0 : time_speed > 0 ? 1 : 2;
    if (now == last_journey)
        return;
    last_journey = now;
    const pt_t c = plyr_wld_pty().cell();
    if (now == 1) {
        pt_t to = wld_travel_path.back();
        // The fixed world's path is of pixel points.
        if (world_kind == wk_fixed && wld_tile_px > 0)
            to = {to.x / wld_tile_px, to.y / wld_tile_px};
        std::printf("journey on to %d %d\n", to.x, to.y);
    } else {
        std::printf("journey %s cell %d %d\n", now == 2 ? "paused" : "end", c.x, c.y);
    }
}

void frame()
{
    if (ui_render_phase != 4 || game_mode != gm_adv)
        return;
    const scene_t* sc = current_scene();
    const bool new_scene = sc != last_scene;
    last_scene = sc;
    if (!sc || sc->kind < 1 || sc->kind > 4)
        return;
    if (new_scene)
        scene_buttons(*sc);
    const pt_t scroll{wld_view().scroll_x, wld_view().scroll_y};
    if (sc->kind == 1 && (new_scene || scroll != last_scroll)) {
        last_scroll = scroll;
        site_markers();
    }
    const wld_pty_t& p = plyr_wld_pty();
    const pty_line_t now{p.cell(), p.px, game_day, game_secs};
    if (new_scene || now != last_pty) {
        last_pty = now;
        std::printf("party cell %d %d px %d %d day %d secs %d scene %d\n", now.cell.x, now.cell.y, now.px.x, now.px.y,
                    now.day, now.secs, scene_kind);
    }
    journey_line();
    if (sc->kind == 2 && loc_scene_made())
        local_party(new_scene);
    // The party tip: a scripted quest's speech bubble waits for the player's click or key.
    static bool tip_shown = false;
    if (pty_tip_visible() != tip_shown) {
        tip_shown = !tip_shown;
        std::printf("party tip %s\n", tip_shown ? "shown" : "hidden");
    }
    std::fflush(stdout);
}

}  // namespace adv_trace_cpp

bool adv_trace_on() { return std::getenv("OMBRATH_ADV_TRACE") != nullptr; }

void adv_trace_state_line()
{
    if (!adv_trace_on())
        return;
    const wld_pty_t& p = plyr_wld_pty();
    const pt_t c = p.cell();
    std::printf("state members=%d cell=%d,%d px=%d,%d day=%d sec=%d gold=%.2f\n", int(plyr_pty().members.size()), c.x,
                c.y, p.px.x, p.px.y, game_day, game_secs, plyr_pty().gold);
    std::fflush(stdout);
}

void adv_trace_bind()
{
    if (!adv_trace_on())
        return;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    app_services_t& s = app_services();
    const auto prog = s.draw_pty_progress;
    s.draw_pty_progress = [prog] {
        if (prog)
            prog();
        adv_trace_cpp::frame();
    };
}

void adv_trace_dlg(const dlg2_t* d)
{
    const auto* ld = dynamic_cast<const load_dlg_t*>(d);
    if (!ld)
        return;
    const std::pair<const char*, const btn_t*> btns[] = {
        {"new", ld->new_btn}, {"del", ld->del_btn}, {"edt", ld->edt_btn}, {"dir", ld->dir_btn}};
    for (const auto& [name, b] : btns)
        if (b && b->shown()) {
            const pt_t p = adv_trace_cpp::desk_centre({b->x, b->y, b->w, b->h});
            std::printf("load button %s %s %d %d\n", name, b->enabled_chain() ? "on" : "off", p.x, p.y);
        }
    if (ld->list)
        for (int32_t i = 0; i < ld->list->count(); ++i)
            if (const save_ref_t* r = load_dlg_item_ref(ld->list->item_at(i))) {
                const pt_t p = adv_trace_cpp::desk_centre(ld->list->item_rect(i));
                std::printf("load row %d %d %d %d\n", r->game, r->slot, p.x, p.y);
            }
}
