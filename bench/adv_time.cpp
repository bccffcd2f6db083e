// The adventure's frame step with 500 world parties: in the generated world with smooth movement on
// a journey (an hour every frame: the player's step, the parties near it, the hour's update, the
// clock), and in the fixed world at speed 8 (960 s of every party's pixel path and the meetings).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/game_mode.h"
#include "app/scene.h"
#include "base/path.h"
#include "bench_dir.h"
#include "scenes/adv_time.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/pty_travel.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace {

// A standing member, so that the frame step does not end the game; hunger and fights of the run
// are healed before each step.
struct one_member_t {
    unit_t* u = nullptr;
    one_member_t()
    {
        u = new unit_t();
        plyr_pty().members.push_back(u);
    }
    void stand() { u->hp = 10; }
    ~one_member_t()
    {
        for (unit_t* u : plyr_pty().members)
            delete u;
        plyr_pty().members.clear();
    }
};

// 500 parties of the four wandering kinds, every tenth near the player, every 25th always active.
void spawn_500(pt_t size, pt_t player)
{
    wld_ptys_clear();
    wld_ptys_reset();
    uint32_t st = 4242;
    auto next = [&st] {
        st = st * 1664525u + 1013904223u;
        return st >> 8;
    };
    for (int32_t i = 0; i < 500; ++i) {
        const bool near = i % 10 == 0;
        const pt_t c = near ? pt_t{int32_t(player.x - 16 + int32_t(next() % 32)), int32_t(player.y - 16 + int32_t(next() % 32))}
                            : pt_t{int32_t(next() % uint32_t(size.x)), int32_t(next() % uint32_t(size.y))};
        wld_pty_new(c, 1 + i % 4, i % 25 == 0 ? wpf_active : wpf_tether, 25, 3004, 2);
    }
}

void BM_AdvTimeStepGenerated500(benchmark::State& state)
{
    one_member_t member;
    world_kind = wk_generated;
    game_mode = gm_adv;
    scene_kind = 1;
    auto& t = wld_terrs();
    t.assign(wld_terr_count, wld_terr_t());
    t[3].mov = 2;
    wmap_t& m = wld_map();
    m.resize({640, 400}, 0);
    m.tiles.fill(3);
    wld_map_setup();
    const pt_t me{320, 200};
    plyr_wld_pty().pt = me;
    spawn_500({640, 400}, me);
    wld_disp_opts |= wdo_soft_mov;
    time_speed = 1;
    const int32_t day0 = game_day;
    for (auto _ : state) {
        // A journey that never ends: the party goes back and a far cell stays ahead of it.
        if (wld_travel_path.empty()) {
            plyr_wld_pty().pt = me;
            wld_travel_path = {{me.x + 1, me.y}, {me.x + 2, me.y}, {me.x + 3, me.y}};
        }
        // Meetings and arrivals stop the time: the player sets it going again.
        time_speed = 1;
        member.stand();
        adv_time_step();
        benchmark::DoNotOptimize(game_secs);
    }
    state.counters["game_days"] = game_day - day0;
    state.SetItemsProcessed(state.iterations() * 500);
    wld_travel_reset();
    wld_ptys_clear();
    m.resize({0, 0}, 0);
    wld_textures_reset();
}
BENCHMARK(BM_AdvTimeStepGenerated500)->Unit(benchmark::kMicrosecond);

void BM_AdvTimeStepFixed500(benchmark::State& state)
{
    bench_dir_t dir({"wlds"});
    one_member_t member;
    world_kind = wk_fixed;
    game_mode = gm_adv;
    scene_kind = 1;
    Str folder = exe_dir();
    folder += u"wlds/";
    if (!load_fixed_world_from(folder))
        state.SkipWithError("the bundled fixed world is missing");
    const pt_t me{116, 28};
    plyr_wld_pty().px = {me.x * 32 + 16, me.y * 32 + 16};
    spawn_500({wld_cols, wld_rows}, me);
    time_speed = 8;
    const int32_t day0 = game_day;
    for (auto _ : state) {
        time_speed = 8;
        member.stand();
        adv_time_step();
        benchmark::DoNotOptimize(game_secs);
    }
    state.counters["game_days"] = game_day - day0;
    state.SetItemsProcessed(state.iterations() * 500);
    wld_ptys_clear();
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
}
BENCHMARK(BM_AdvTimeStepFixed500)->Unit(benchmark::kMicrosecond);

}  // namespace
