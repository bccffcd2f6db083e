// Town jobs: a town's job board of size 8 made on a generated world of 300 sites, where every
// job with a destination searches a world path; and the quest tracker's text rebuilt with 12
// entries.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "story/gen_quests.h"
#include "story/job_board.h"
#include "story/jobs.h"
#include "story/jobs_file.h"
#include "scenes/scn_opts.h"
#include "story/qst_trk.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wmap.h"

namespace {

// A generated world of 200 x 150 with mixed terrain (a few impassable kinds), 300 towns and
// dungeons scattered by a private generator; the world's grids and path costs set up.
wsite_t* make_job_world()
{
    world_kind = wk_generated;
    auto& t = wld_terrs();
    t.assign(wld_terr_count, wld_terr_t());
    for (int32_t i = 0; i < wld_terr_count; ++i)
        t[size_t(i)].mov = i < 2 ? 6 : 2 + i % 3;
    constexpr int32_t w = 200, h = 150;
    wmap_t& m = wld_map();
    m.resize({w, h}, 0);
    uint32_t st = 4242;
    auto next = [&st] {
        st = st * 1664525u + 1013904223u;
        return st >> 8;
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            m.tiles.at(x, y) = int32_t(next() % wld_terr_count);
    sites_clear();
    const int32_t types[] = {1, 1, 2, 3, 5, 6, 7, 40, 41, 42};
    wsite_t* town = nullptr;
    for (int32_t i = 0; i < 300; ++i) {
        const pt_t c{int32_t(next() % uint32_t(w - 3)), int32_t(next() % uint32_t(h - 3))};
        wsite_t* s = site_create(c, types[i % 10], 0, Str());
        s->town_size = 1 + i % 8;
        s->level = 1 + i % 6;
        if (i == 0 || (!town && s->type == 3)) {
            s->town_size = 8;
            town = s;
        }
    }
    wld_ts = 32;
    wld_map_setup();
    return town;
}

void BM_JobBoardGen(benchmark::State& state)
{
    wsite_t* town = make_job_world();
    jobs_reset();
    plyr_pty().rep = 50;
    town->relation = 0;
    uint32_t seed = 1;
    size_t made = 0;
    for (auto _ : state) {
        crt_srand(seed++);
        job_board_gen(*town);
        made += town->jobs.size();
    }
    state.counters["jobs_per_board"] = double(made) / double(state.iterations());
    jobs_reset();
    plyr_pty().rep = 0;
    sites_clear();
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
    world_kind = wk_fixed;
}
BENCHMARK(BM_JobBoardGen)->Unit(benchmark::kMillisecond);

}  // namespace

namespace jobs_trk_bench {

// Ten jobs of several kinds (two met and to report back, one expired) and two generated quests
// over a world of 300 sites.
void jobs_trk_bench_env()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    world_kind = wk_generated;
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
        j.type = kinds[id % 3];
        j.src = id;
        j.dst = 100 + id;
        j.dur = id == 10 ? -1 : id * 3;
        j.flags = id % 5 == 1 ? jf_met : 0;
        job_st().job_map[id] = j;
        plyr_pty().jobs.push_back(id);
    }
    for (int32_t id = 1; id <= 2; ++id) {
        gen_quest_t& q = gen_quest_st().map[id];
        q.id = id;
        q.n = Str(u"A generated quest");
        gen_quest_st().my.push_back(id);
    }
    qst_trks_exp = 1;
}

void BM_QstTrkText12(benchmark::State& state)
{
    jobs_trk_bench_env();
    for (auto _ : state)
        benchmark::DoNotOptimize(qst_trk_text().len());
}
BENCHMARK(BM_QstTrkText12)->Unit(benchmark::kMicrosecond);

}  // namespace jobs_trk_bench
