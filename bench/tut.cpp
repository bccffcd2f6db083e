// The tutorial check's cost in a battle: the pick over the facts of a commanded unit whose battle
// topics are all behind it (the check runs every tenth of a second and finds nothing); and the
// whole check as the frame runs it, reading a seeded battle in the middle of its rounds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/scene.h"
#include "base/path.h"
#include "battle/loop/btl_state.h"
#include "menus/cfg_keys.h"
#include "menus/tut.h"
#include "support/btl_sim.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"

namespace {

void BM_TutPickBattle(benchmark::State& state)
{
    int unit = 0;
    tut_facts_t f;
    f.scene = 7;
    f.marks = 0x3FE0;  // the battle topics shown
    f.u = &unit;
    f.caster = true;
    f.threatened = true;
    tut_pos_t last;
    int32_t round = 0;
    for (auto _ : state) {
        f.round = ++round;  // a new position at every check
        benchmark::DoNotOptimize(tut_pick(f, last));
    }
}
BENCHMARK(BM_TutPickBattle);

// The check runs inside the battle's first order of a player-side unit, with that unit commanded by
// the player (the simulation lets the AI play every side) and the battle topics already shown.
void BM_TutorialTickBattle(benchmark::State& state)
{
    const std::filesystem::path game =
        std::filesystem::path(std::string(path_native(exe_dir_raw()))).parent_path() / "game";
    btl_sim_data_t data(game);
    if (!data.ok()) {
        state.SkipWithError("the bundled battle data did not load");
        return;
    }
    bool ran = false;
    btl_sim_watch_t watch;
    watch.event = [&](const std::string&) {
        const unit_t* u = btl_cur_u();
        if (ran || !u || u->btl.side != 0)
            return;
        ran = true;
        const int32_t allies = btl_ai_allies, kind = scene_kind, on = tuts_on, marks = game_vars().tuts;
        btl_ai_allies = 0;
        scene_kind = 7;
        tuts_on = 1;
        game_vars().tuts = 0x3FE0;
        for (auto _ : state)
            tutorial_tick();
        btl_ai_allies = allies;
        scene_kind = kind;
        tuts_on = on;
        game_vars().tuts = marks;
    };
    btl_sim_cfg_t cfg;
    cfg.seed = 7;
    cfg.round_cap = 3;
    btl_sim_run(cfg, watch);
    if (!ran)
        state.SkipWithError("no player-side order in the first rounds");
}
BENCHMARK(BM_TutorialTickBattle);

}  // namespace
