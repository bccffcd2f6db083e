// Party screens and checks: the picture names that every drawn unit asks for each frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/frame_parts.h"
#include "app/tex.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "bench_dir.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/u_pics.h"
#include "units/unit.h"

namespace {

// The bundled conditions, races, classes and monsters loaded, with the pictures of the program
// folder, for one benchmark; all dropped afterwards.
struct pics_loaded_t {
    bench_dir_t dir{"text", "gfx"};
    pics_loaded_t()
    {
        lang_reset();
        lua_open_all();
        load_conds();
        pwrs_init();
        load_races();
        load_u_tps();
        load_clss();
        mons_init();
    }
    ~pics_loaded_t()
    {
        textures_free();
        mons_reset();
        clss_reset();
        races_reset();
        pwrs_free();
        conds_reset();
        script_context().close();
    }
    // Marks an image as drawn before: in the image cache, as after its first frame.
    static void drawn(const Str& name) { img_cache_add(name, std::make_unique<tex_t>(), name); }
};

// A known character with its own sprite; form names a shape's monster (0: none).
void character(unit_t& u, int32_t form)
{
    u.btl.bflags = 1;
    u.kind = 2;
    u.img = Str(u"pc_sprites/0010_11_01");
    u.face = Str(u"pc_faces/102001");
    if (form != 0) {
        u.conds.conds[68].id = 68;
        u.conds.conds[68].value = form;
    }
}

// The sprite of a character whose picture was drawn before (the usual case every frame).
void BM_USprPathDrawn(benchmark::State& state)
{
    pics_loaded_t loaded;
    unit_t u;
    character(u, 0);
    pics_loaded_t::drawn(u.img);
    for (auto _ : state)
        benchmark::DoNotOptimize(u_spr_path(u));
}
BENCHMARK(BM_USprPathDrawn);

// The sprite of a character in a form whose monster picture was drawn before.
void BM_USprPathFormDrawn(benchmark::State& state)
{
    pics_loaded_t loaded;
    unit_t u;
    character(u, 11);
    pics_loaded_t::drawn(mon_by_id(11).img);
    for (auto _ : state)
        benchmark::DoNotOptimize(u_spr_path(u));
}
BENCHMARK(BM_USprPathFormDrawn);

// The sprite of a unit the player does not know: a fixed name.
void BM_USprPathUnknown(benchmark::State& state)
{
    pics_loaded_t loaded;
    unit_t u;
    character(u, 0);
    u.btl.bflags = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(u_spr_path(u));
}
BENCHMARK(BM_USprPathUnknown);

// The sprite of a character whose picture was never drawn: a look-up on disk each time.
void BM_USprPathOnDisk(benchmark::State& state)
{
    pics_loaded_t loaded;
    unit_t u;
    character(u, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(u_spr_path(u));
}
BENCHMARK(BM_USprPathOnDisk);

// A monster without a picture file: a failed look-up on disk each time.
void BM_USprPathMissing(benchmark::State& state)
{
    pics_loaded_t loaded;
    unit_t u;
    u.btl.bflags = 1;
    u.kind = 1;
    u.img = mon_by_id(13).img;
    for (auto _ : state)
        benchmark::DoNotOptimize(u_spr_path(u));
}
BENCHMARK(BM_USprPathMissing);

}  // namespace
