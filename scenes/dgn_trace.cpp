#include "scenes/dgn_trace.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/scr_map.h"
#include "gui/btn.h"
#include "maps/map_vp.h"
#include "scenes/dgn_scene.h"
#include "scenes/dgn_site.h"
#include "scenes/dgn_walk.h"
#include "scenes/skl_op.h"
#include "scenes/wld_draw.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace dgn_trace_cpp {

const scene_t* trace_scene = nullptr;  // the scene printed last
pt_t trace_scroll{-1, -1};             // the world view's scroll when its sites were printed
const wnd_t* trace_modal = nullptr;    // the modal window whose buttons were printed last
int32_t trace_skl_shown = 0;           // the skill dialog's shown buttons then, one bit each

pt_t trace_centre(const rect_t& r) { return logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2}); }

// The dungeon sites whose markers lie on the world view.
void trace_sites()
{
    const map_vp_t& v = wld_view();
    if (v.tile <= 0)
        return;
    for (const wsite_t* s : sites_all()) {
        if (!is_dgn_type(s->type))
            continue;
        pt_t p;
        if (!site_marker_centre(*s, v, p))
            continue;
        std::printf("dungeon site %d level %d cell %d %d screen %d %d\n", s->id, s->level, s->x, s->y, p.x, p.y);
    }
}

// The skill-attempt dialog's buttons when it shows and whenever the shown set changes (a found
// trap turns the search into a disarm with its rush button).
void trace_skl_dlg()
{
    const wnd_t* top = modal_top();
    const skl_op_dlg_t* d = skl_op_dlg();
    const bool fresh = top != trace_modal;
    trace_modal = top;
    if (d == nullptr || top != d)
        return;
    const std::pair<const char*, const btn_t*> btns[] = {
        {"try", d->try_btn}, {"rush", d->rush_btn}, {"ranged", d->rng_btn}, {"close", d->close_btn}};
    int32_t shown = 0;
    for (size_t i = 0; i < std::size(btns); ++i)
        if (btns[i].second != nullptr && btns[i].second->shown())
            shown |= 1 << i;
    if (!fresh && shown == trace_skl_shown)
        return;
    trace_skl_shown = shown;
    std::printf("skill dialog %s op %d\n", fresh ? "shown" : "changed", d->op);
    for (const auto& [name, b] : btns)
        if (b != nullptr && b->shown()) {
            const pt_t p = trace_centre({b->x, b->y, b->w, b->h});
            std::printf("skill button %s %d %d\n", name, p.x, p.y);
        }
}

void trace_frame()
{
    if (ui_render_phase != 4)
        return;
    const scene_t* sc = current_scene();
    const bool changed = sc != trace_scene;
    trace_scene = sc;
    if (changed && sc != nullptr)
        std::printf("scene change %d\n", sc->kind);
    if (sc != nullptr && sc->kind == 1) {
        const pt_t scroll{wld_view().scroll_x, wld_view().scroll_y};
        if (changed || scroll != trace_scroll) {
            trace_scroll = scroll;
            trace_sites();
        }
    }
    // Back from a room's battle while the walk goes on: the walk's end prints the rooms.
    if (changed && sc != nullptr && sc->kind == 3 && !dgn_moving())
        dgn_trace_rooms();
    trace_skl_dlg();
    std::fflush(stdout);
}

}  // namespace dgn_trace_cpp

bool dgn_trace_on() { return std::getenv("OMBRATH_DGN_TRACE") != nullptr; }

void dgn_trace_bind()
{
    if (!dgn_trace_on())
        return;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    app_services_t& s = app_services();
    const auto prog = s.draw_pty_progress;
    s.draw_pty_progress = [prog] {
        if (prog)
            prog();
        dgn_trace_cpp::trace_frame();
    };
}

void dgn_trace_rooms()
{
    if (!dgn_trace_on() || !dgn_scene_made())
        return;
    const map_vp_t& v = dgn_scene().view;
    std::printf("dungeon party cell %d %d layer %d\n", loc_pt.x, loc_pt.y, loc_lyr);
    // The map's part of the screen: a room centred outside it lies under a bar.
    const pt_t lt = logical_to_desktop({v.scr.x, v.scr.y});
    const pt_t rb = logical_to_desktop({v.scr.x + v.scr.w, v.scr.y + v.scr.h});
    std::printf("dungeon view %d %d %d %d\n", lt.x, lt.y, rb.x, rb.y);
    const dgn_map_t& m = dgn_cur_map();
    for (size_t i = 0; i < m.rooms.size(); ++i) {
        const dgn_room_t& r = m.rooms[i];
        if (!(r.state & (dgs_revealed | dgs_glimpsed)))
            continue;
        const rect_t cells = (r.state & dgs_revealed) ? r.area : r.glimpse;
        const pt_t p = dgn_trace_cpp::trace_centre(
            {v.col_to_x(cells.x), v.row_to_y(cells.y), cells.w * v.tile, cells.h * v.tile});
        std::printf("room %zu kind %u state %u cell %d %d screen %d %d\n", i, r.kind, r.state, r.area.x, r.area.y,
                    p.x, p.y);
    }
    std::printf("rooms end\n");
    std::fflush(stdout);
}

void dgn_trace_result(int32_t res)
{
    if (!dgn_trace_on())
        return;
    std::printf("battle result %d\n", res);
    std::fflush(stdout);
}
