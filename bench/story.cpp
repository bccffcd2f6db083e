// The story during play: one line of a 60-line talk (the answers found and the reply measured), and
// how long a runaway talk callback stalls the game before the instruction limit stops it.
#include <benchmark/benchmark.h>

#include <string>

#include "app/draw_mtxt.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "draw_env.h"
#include "story/story_lua.h"
#include "story/tlk.h"

namespace {

// The renderer, a bare script context and a talk of 60 lines: 20 top-level questions with two
// answers each.
void story_env()
{
    static bool done = false;
    if (done) return;
    done = true;
    env();
    draw_mtxt_install();
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    std::string src = "tlks = { b = { [0] = {}, { a = 'Well met, travellers. \"What brings you here?\"' },\n";
    for (int i = 0; i < 20; ++i)
        src += "{ q = 'Question " + std::to_string(i) + "', a = 'A reply of some length that wraps once or twice "
               "across the window, \"with speech\" and narration around it.', lv = 0 },\n"
               "{ q = 'More', a = 'Deeper.', lv = 1 }, { q = 'Back', a = 'Up.', lv = 1, up = 1 },\n";
    src += "} }";
    if (luaL_loadbuffer(sc.L, src.data(), src.size(), "=bench") != 0 || !sc.pcall(0, 0)) std::abort();
    if (!tlk_read("b") || tlk_state().lines.size() != 61) std::abort();
}

void BM_tlk_line_text(benchmark::State& state)
{
    story_env();
    int32_t n = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tlk_line_text(n));
        n = n >= 59 ? 2 : n + 3;  // the top-level lines
    }
}
BENCHMARK(BM_tlk_line_text)->Unit(benchmark::kMicrosecond);

// A callback that never returns, stopped at story_instr_limit.
void BM_story_pcall_runaway(benchmark::State& state)
{
    story_env();
    lua_State* L = script_context().L;
    debug_sink_t keep = debug_sink_set([](std::u16string_view) {});
    for (auto _ : state) {
        luaL_loadstring(L, "while true do end");
        if (story_pcall(0, 0, "talk", "b", "on_done")) std::abort();
    }
    debug_sink_set(std::move(keep));
    state.counters["instr_limit"] = double(story_instr_limit);
}
BENCHMARK(BM_story_pcall_runaway)->Unit(benchmark::kMillisecond);

}  // namespace
