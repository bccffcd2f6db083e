// Party screens and checks: the picture names every drawn unit asks for each frame, and the
// chance of a skill check worked on by three members of a started party of six.

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

#include "app/frame_parts.h"
#include "app/tex.h"
#include "base/rnd.h"
#include "bundled_bench.h"
#include "menus/save_tree.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/skl.h"
#include "units/party/u_pty_skl.h"
#include "units/make/u_pics.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

namespace {

// The bundled unit rules and conditions loaded, with the pictures of the program folder, for one
// benchmark; all dropped afterwards.
struct pics_loaded_t {
    bundled_bench_data_t data{"text", "gfx"};
    pics_loaded_t() { load_conds(); }
    ~pics_loaded_t()
    {
        textures_free();
        conds_reset();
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


namespace {

// The bundled rules and a started party of six, each member with ranks in every skill.
class checks_bench_data_t {
public:
    checks_bench_data_t()
    {
        u_pty_bind();
        rnd_seed(1);
        save_ver = save_ver_current;
        make_start_party(0x800, 6);
        int32_t r = 1;
        for (unit_t* u : plyr_pty().members)
            for (int32_t s : skl_ids())
                u->skls[s] = skl_ent_t{s, r++ % 9};
    }
    ~checks_bench_data_t() { plyr_pty().clear(); }
    checks_bench_data_t(const checks_bench_data_t&) = delete;
    checks_bench_data_t& operator=(const checks_bench_data_t&) = delete;

private:
    bundled_bench_data_t rules_;
};

// The first skill whose flags ask for three users.
int32_t team3_skill()
{
    for (int32_t s : skl_ids())
        if (skl_get(s).flags & 0x4000)
            return s;
    return 0;
}

void BM_PartySkillChance6(benchmark::State& state)
{
    checks_bench_data_t data;
    const int32_t skl = team3_skill();
    if (skl == 0 || plyr_pty().members.size() != 6) {
        state.SkipWithError("no three-user skill or no party of six");
        return;
    }
    int32_t dc = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pty_skl_chance(skl, dc, 0));
        dc = dc == 30 ? 10 : dc + 1;
    }
}
BENCHMARK(BM_PartySkillChance6)->Unit(benchmark::kMicrosecond);

}  // namespace
