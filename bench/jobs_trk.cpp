// The quest tracker's text rebuilt with 12 entries: ten jobs of several kinds (two met and to
// report back, one expired) and two generated quests, over a world of 300 sites.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_mode.h"
#include "base/lua_sc.h"
#include "story/aqst.h"
#include "story/jobs.h"
#include "story/qst_opts.h"
#include "story/qst_trk.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wmap.h"

namespace {

// Fills the global job, quest, site and script state that the tracker text is built from. The
// static flag lets this happen once per process: Google Benchmark may call the benchmark function
// several times, and a second pass would append the same ids to the party's lists again.
void jobs_trk_bench_env()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    adv2_mode = 1;
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    const std::string src = R"(
jobs = {
  [1] = { n = "Price survey", d = "Note the prices of {dst}.", b = "Survey the prices of {dst} for {src}" },
  [2] = { n = "Mail run", d = "Carry a letter to {dst}.", b = "Bring the letter from {src} to {dst}" },
  [6] = { n = "Escort", d = "Guard a traveller.", b = "Escort the traveller to {dst}" },
}
ret_src_fmt = "Return to %s for your pay"
expired = "expired"
s_qsts = "Quests"
)";
    // A zero result means the chunk compiled and lies on the Lua stack, where pcall runs it with
    // no arguments or results.
    if (luaL_loadbuffer(sc.L, src.data(), src.size(), "=bench") == 0)
        sc.pcall(0, 0);
    job_kinds_reset();
    wld_map().resize({200, 200}, 0);
    sites_clear();
    for (int i = 0; i < 300; ++i)
        site_create({(i * 37) % 200, (i * 53) % 200}, 1 + i % 3, 0, Str(u"Town"));
    const int32_t kinds[] = {1, 2, 6};
    for (int32_t id = 1; id <= 10; ++id) {
        job_rec_t j;
        j.id = id;
        // Cycles through the three kinds defined in the script: id 1 gives 2, id 2 gives 6, id 3
        // gives 1.
        j.type = kinds[id % 3];
        j.src = id;
        j.dst = 100 + id;
        j.dur = id == 10 ? -1 : id * 3;
        // Ids 1 and 6 satisfy this.
        j.flags = id % 5 == 1 ? jf_met : 0;
        job_st().job_map[id] = j;
        plyr_pty().jobs.push_back(id);
    }
    for (int32_t id = 1; id <= 2; ++id) {
        aqst_t& q = aqst_st().map[id];
        q.id = id;
        q.n = Str(u"A generated quest");
        aqst_st().my.push_back(id);
    }
    qst_trks_exp = 1;
}

void BM_QstTrkText12(benchmark::State& state)
{
    // Runs before the loop, so setup stays untimed.
    jobs_trk_bench_env();
    for (auto _ : state)
        benchmark::DoNotOptimize(qst_trk_text().len());
}
BENCHMARK(BM_QstTrkText12)->Unit(benchmark::kMicrosecond);

}  // namespace
