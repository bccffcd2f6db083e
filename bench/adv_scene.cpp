// World scene frames in the software renderer at 1280 x 800: the fixed world at 32 pixels with its
// picture, sites, night, fog and sight circle, and a generated world of 200 x 120 at 96 pixels with
// the painter; both with the party on a path and 100 world parties around it (figure groups and
// badges on).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/game_mode.h"
#include "app/tex.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "draw_env.h"
#include "maps/map_opts.h"
#include "maps/map_vp.h"
#include "scenes/scenes_bind.h"
#include "scenes/wld_scene.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/pty_travel.h"
#include "world/site_files.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wmap.h"
#include "world/world_bind.h"

namespace {

// The world data beside the renderer: texts, site types, terrains, a party of four.
void world_env()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // One program folder for the pictures, fonts, texts and the world.
    static draw_env_t e({"gfx", "fonts", "text", "wlds"});
    lua_open_all();
    load_site_types();
    load_world_tables();
    load_site_texts();
    world_bind();
    scenes_bind();
    for (int i = 0; i < 4; ++i)
        join(std::make_unique<unit_t>());
}

// 100 parties of every kind in a square of cells around a centre; monsters in three groups.
void add_parties(pt_t centre, int32_t span)
{
    wld_ptys_clear();
    const int32_t kinds[] = {wpt_mons, wpt_anml, wpt_civ, wpt_adv};
    for (int32_t i = 0; i < 100; ++i) {
        const pt_t c{centre.x - span / 2 + (i * 7) % span, centre.y - span / 2 + (i * 13) % span};
        wld_pty_t* p = wld_pty_new(c, kinds[i % 4], 0, 0, 0, 3);
        p->enc.grps = {{1, 2, 4}, {2, 2, 3}, {3, 1, 2}};
        p->enc.lv = 3;
        p->npcs.assign(3, wld_npc_t{});
        p->units_built = true;
        if (world_kind == wk_fixed)
            p->px = {c.x * 32 + 16, c.y * 32 + 16};
    }
}

// A scene drawn without its windows: the picture and the layers over it.
std::unique_ptr<wld_scene_t> bare_scene()
{
    auto s = std::make_unique<wld_scene_t>();
    s->built = 1;
    s->vp = &wld_view();
    s->map = &wld_map();
    return s;
}

void BM_WorldFrameFixed32(benchmark::State& state)
{
    world_env();
    world_kind = wk_fixed;
    wld_tile_px = 32;
    if (!load_fixed_world())
        std::abort();
    wld_build_zone_grids();
    game_secs = 22 * 3600;
    plyr_wld_pty().px = {116 * 32 + 16, 28 * 32 + 16};
    wld_reveal_around_pty();
    wld_view().setup(32, {wld_cols, wld_rows}, {0, 0, 1280, 800 - 64});
    wld_view().scroll_x_to(116 * 32 - 640);
    wld_view().scroll_y_to(28 * 32 - 400);
    wld_disp_opts |= 0x8 | 0x80 | 0x1000 | 0x2;
    god_view = 1;  // every party drawn
    add_parties({116, 28}, 30);
    wld_travel_to({112, 30}, false);
    auto s = bare_scene();
    Str path = exe_dir();
    path += u"wlds/wld_1.jpg";
    s->pic = get_texture_ex(Str(u"wlds/wld_1"), &path, tf_no_null);
    for (auto _ : state) {
        clear_screen(0xFF000000);
        s->draw();
    }
    state.counters["parties"] = double(wld_ptys().size());
    state.counters["picture"] = s->pic != nullptr && wld_explored_tex() != nullptr;
    god_view = 0;
    wld_travel_reset();
    wld_ptys_clear();
    sites_clear();
}
BENCHMARK(BM_WorldFrameFixed32)->Unit(benchmark::kMillisecond);

void BM_WorldFrameGenerated96(benchmark::State& state)
{
    world_env();
    world_kind = wk_generated;
    wmap_t& m = wld_map();
    m.resize({200, 120}, 1);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 200; ++x)
            m.tiles.at(x, y) = 1 + (x * 7 + y * 3) % 14;
    wld_map_setup();
    for (int32_t i = 0; i < 30; ++i)
        site_create({10 + (i * 37) % 180, 10 + (i * 23) % 100}, 1 + i % 7, 0, Str(u"Place"));
    m.explore({100, 60}, 40);
    plyr_wld_pty().pt = {100, 60};
    wld_view().setup(96, {200, 120}, {0, 48, 1280, 800 - 112});
    wld_view().scroll_x_to(100 * 96 - 640);
    wld_view().scroll_y_to(60 * 96 - 400);
    wld_disp_opts |= 0x20 | 0x40 | 0x80 | 0x2000 | 0x1000 | 0x2 | 0x80000;
    add_parties({100, 60}, 12);
    wld_travel_to({106, 63}, false);
    auto s = bare_scene();
    for (auto _ : state) {
        clear_screen(0xFF000000);
        s->draw();
    }
    state.counters["parties"] = double(wld_ptys().size());
    wld_travel_reset();
    wld_ptys_clear();
    sites_clear();
    m.resize({0, 0}, 0);
    world_kind = wk_fixed;
}
BENCHMARK(BM_WorldFrameGenerated96)->Unit(benchmark::kMillisecond);

}  // namespace
