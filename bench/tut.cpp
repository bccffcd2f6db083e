// The tutorial check's cost in a battle: the pick over the facts of a commanded unit whose battle
// topics are all behind it (the check runs every tenth of a second and finds nothing).
#include <benchmark/benchmark.h>

#include "menus/tut.h"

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

}  // namespace
