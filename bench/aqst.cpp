// Generated quests: one generation of 200 templates (ordinary, monthly and world quests with site
// masks and objectives) over a world of 300 sites, with the offers and target markers rebuilt; and
// the marker list of the world map with 30 markers.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_mode.h"
#include "base/lua_sc.h"
#include "story/gen_quests.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace {

void gen_quest_bench_env()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    world_kind = wk_generated;
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    std::string src = "_qsts_db = {";
    for (int i = 1; i <= 200; ++i) {
        const int id = i % 50 == 0 ? i * 100 : i;  // four world quests, their copies clear of the rest
        if (i % 50 == 0)
            src += "[" + std::to_string(id) + "] = { t = 3, do_kill = 1, do_kill_tgts = { 1, 2 }, do_grps = 2, do_grps_tgts = { 3 } },";
        else if (i % 10 == 0)
            src += "[" + std::to_string(id) + "] = { t = 4, be = " + std::to_string(1 << (i % 4)) + ", do_mons = 2, xp = 50 },";
        else
            src += "[" + std::to_string(id) + "] = { bb = " + std::to_string(1 << (i % 3)) + ", ee = 4, do_kill = 1, do_kill_tgts = { 1 }, has_g = 10, g = 50 },";
    }
    src += "}";
    if (luaL_loadbuffer(sc.L, src.data(), src.size(), "=bench") == 0)
        sc.pcall(0, 0);
    wld_map().resize({200, 200}, 0);
    sites_clear();
    for (int i = 0; i < 300; ++i) {
        wsite_t* s = site_create({(i * 37) % 200, (i * 53) % 200}, 1 + i % 3, 0, Str());
        s->flags = uint32_t(1 << (i % 5));
        if (i % 2 == 0)
            wld_map().explore({s->x, s->y}, 0);
    }
    plyr_wld_pty().pt = {100, 100};
    gen_quest_load_db();
}

void BM_AqstGenerate(benchmark::State& state)
{
    gen_quest_bench_env();
    for (auto _ : state) {
        gen_quest_reset_all();
        gen_quest_st().wld_on = 1;
        gen_quest_regen_all();
        benchmark::DoNotOptimize(gen_quest_st().map.size());
    }
}
BENCHMARK(BM_AqstGenerate)->Unit(benchmark::kMillisecond);

void BM_AqstMarkers30(benchmark::State& state)
{
    gen_quest_bench_env();
    gen_quest_reset_all();
    gen_quest_regen_all();
    // 30 markers: offers at the first sites.
    gen_quest_st().offers.clear();
    for (int32_t i = 1; i <= 30; ++i)
        gen_quest_st().offers[i] = {i};
    for (auto _ : state)
        benchmark::DoNotOptimize(gen_quest_markers().size());
}
BENCHMARK(BM_AqstMarkers30);

}  // namespace
