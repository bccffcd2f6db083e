// One frame of the world mini-map, maximised at 1280 x 800 in the software renderer: a generated
// world of 400 x 300 cells with 400 named sites, 60 moving parties, the party's path, names and
// service icons on.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_mode.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/lua_sc.h"
#include "draw_env.h"
#include "gui/wnd.h"
#include "maps/map_opts.h"
#include "scenes/scenes_bind.h"
#include "maps/map_vp.h"
#include "scenes/wld_draw.h"
#include "scenes/wld_mm_draw.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/pty_travel.h"
#include "world/site_files.h"
#include "world/sites.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wmap.h"
#include "world/world_bind.h"

namespace {

void BM_MiniMapFrameMax(benchmark::State& state)
{
    // Static, so the graphics are set up once: the library calls this function several times while
    // it looks for an iteration count, and again for the second argument, and the world below is
    // rebuilt on each call.
    static draw_env_t e({"gfx", "fonts", "text", "wlds"});
    sites_clear();
    lua_open_all();
    load_site_types();
    load_world_tables();
    load_site_texts();
    world_bind();
    scenes_bind();
    world_kind = wk_generated;
    scene_kind = 1;
    god_view = 1;
    wmap_t& m = wld_map();
    m.resize({400, 300}, 3);
    wld_map_setup();
    const int32_t types[] = {1, 2, 3, 4, 5, 8, 22, 40, 50, 30};
    // 37 shares no factor with 400, so the 400 sites fall in 400 different columns. Site 10, for
    // example, lands at x = 370 % 400 = 370 and y = 530 % 300 = 230, with types[0] = 1.
    for (int32_t i = 0; i < 400; ++i)
        site_create({(i * 37) % 400, (i * 53) % 300}, types[i % 10], 0, str_fmt(u"Site %d", i));
    wld_ptys_clear();
    for (int32_t i = 0; i < 60; ++i) {
        wld_pty_t* p = wld_pty_new({(i * 41) % 400, (i * 29) % 300}, 1 + i % 4, 0, 0, 0, 0);
        p->act = wpa_wander;
    }
    plyr_wld_pty().pt = {200, 150};
    wld_travel_to({260, 190}, false);
    const sz_t scr = ui_screen_size();
    wld_view().setup(96, {400, 300}, {0, 48, scr.w, scr.h - 112});
    // The maximise bit sits in a global setting, so it is cleared again after the loop.
    wmm_cfg |= 1 << wmm_b_max;
    // Argument 1: names on; 0: icons only.
    wmm_max_icos = state.range(0) != 0 ? 0x7FFE : 0x3FFE;
    const sz_t sz = minimap_size();
    auto w = ui_new_wnd();
    w->x = scr.w - sz.w;
    w->y = 48;
    w->w = sz.w;
    w->h = sz.h;
    // The area is taken from the window's client rectangle, so the window's position and size must
    // be set first; the scale is then worked out from that area and the map's size.
    mm_state().area = w->client_rect();
    mm_state().scale = minimap_scale_for(mm_state().area, wld_cols, wld_rows);
    for (auto _ : state)
        minimap_draw(w.get());
    wmm_cfg &= ~(1 << wmm_b_max);
    scene_kind = 0;
}
BENCHMARK(BM_MiniMapFrameMax)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
