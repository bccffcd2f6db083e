// The scripted quests' tick: 20 granted quests, each on a stage of 5 checks that do not hold yet
// (gold, two skills, a visit, a cleared site), so every tick counts every check of every quest.
#include <benchmark/benchmark.h>

#include <string>

#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "story/qst.h"

namespace {

void BM_QstTick20x5(benchmark::State& state)
{
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    std::string src = "qsts = {}\nfor i = 1, 20 do qsts[i] = { { chk_gold = 1000000 + i, chk_skls = { 1, 2 },"
                      " dst_site = 50 + i, clr_sites = { 7 } } } end";
    if (luaL_loadbuffer(sc.L, src.data(), src.size(), "=bench") != 0 || !sc.pcall(0, 0)) {
        state.SkipWithError("the quest table did not load");
        return;
    }
    qst_reset_all();
    for (int32_t id = 1; id <= 20; ++id)
        qst_grant(id, gcmd_flags_quiet);
    game_cmd_queue_clear();
    for (auto _ : state) {
        qst_tick();
        benchmark::ClobberMemory();
    }
    game_cmd_queue_clear();
    qst_reset_all();
    sc.close();
}
BENCHMARK(BM_QstTick20x5)->Unit(benchmark::kMicrosecond);

}  // namespace
