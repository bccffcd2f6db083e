// Party skill checks: the chance of a check worked on by three members, over a started party of
// six from the bundled data.
#include <benchmark/benchmark.h>

#include "bundled_bench.h"
#include "base/rnd.h"
#include "menus/save_tree.h"
#include "rules/skl.h"
#include "units/pty_skl.h"
#include "units/u_pty.h"
#include "units/u_skls.h"
#include "units/unit.h"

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
