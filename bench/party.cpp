// The party file of a party of six written and read back with its members' character files, from
// the bundled data.
#include <benchmark/benchmark.h>

#include "bundled_bench.h"
#include "base/path.h"
#include "base/rnd.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "rules/u_bld.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// The bundled rules and a started party of six for the life of one benchmark.
class party_bench_data_t {
public:
    party_bench_data_t()
    {
        u_pty_bind();
        rnd_seed(1);
        save_ver = save_ver_current;
        make_start_party(0x800, 6);
    }
    ~party_bench_data_t() { plyr_pty().clear(); }
    party_bench_data_t(const party_bench_data_t&) = delete;
    party_bench_data_t& operator=(const party_bench_data_t&) = delete;

private:
    bundled_bench_data_t rules_;
};

void BM_PartyWriteRead6(benchmark::State& state)
{
    party_bench_data_t data;
    const Str slot = str_cat_wcs(exe_dir(), u"slot/");
    dir_ensure(slot);
    for (auto _ : state) {
        write_plyr_party(slot);
        benchmark::DoNotOptimize(read_plyr_party(slot, 0));
    }
    if (plyr_pty().members.size() != 6) state.SkipWithError("the party of six did not come back");
}
BENCHMARK(BM_PartyWriteRead6)->Unit(benchmark::kMillisecond);

// The same with every member changed before each write, as after a battle: every file is new.
void BM_PartyWriteRead6Changed(benchmark::State& state)
{
    party_bench_data_t data;
    const Str slot = str_cat_wcs(exe_dir(), u"slot/");
    dir_ensure(slot);
    for (auto _ : state) {
        for (unit_t* u : plyr_pty().members) ++u->xp;
        write_plyr_party(slot);
        benchmark::DoNotOptimize(read_plyr_party(slot, 0));
    }
    if (plyr_pty().members.size() != 6) state.SkipWithError("the party of six did not come back");
}
BENCHMARK(BM_PartyWriteRead6Changed)->Unit(benchmark::kMillisecond);

}  // namespace
