// Power table: loading a generated table of 3,999 records with damage and condition texts, and
// look-ups by id and key.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "rules/cond.h"
#include "rules/pwr.h"

namespace {

// A generated "pwrs2": every record an action with damage, conditions and class levels, every
// third a spell whose conditions name another power by key.
const char* const gen_lua = R"(
conds_data = {}
for i = 1, 103 do conds_data[i] = { k = 'c' .. i, n = 'Condition ' .. i, dur = 10 } end
_spl_ids = {}
pwrs2 = {}
for i = 1, 3999 do
  local r = { k = 'p' .. i, n = 'Power ' .. i, d = 'About power ' .. i, cost = 1, rng = 6, aoe = 2,
              atk = 5, clss = 6, lv = 3, lvs = { 4, 5 }, req_pwrs = { (i % 50) + 1 }, abis = { 13, 0, 0, 12 },
              dmgs = '2d6+3f;1d4/2+0/5+0c', conds = 'c' .. (i % 103 + 1) .. ',2d4;~-c7', area_dur = '1d4',
              conds_self = 'c3,m', func = i % 97 }
  if i % 3 == 0 then
    r.flags = 0x10
    r.conds = '!p' .. (4000 - i) .. ',cl;c5,3,h'
    _spl_ids[#_spl_ids + 1] = i
  end
  pwrs2[i] = r
end
)";

// Silences the developer output while it lives.
struct quiet_t {
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    ~quiet_t() { debug_sink_set(std::move(old)); }
};

// Opens a bare state with the generated table and the conditions loaded.
void open_generated()
{
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    if (luaL_dostring(sc.L, gen_lua) != 0) std::abort();
    conds_reset();
    load_conds();
}

void close_generated()
{
    pwrs_free();
    conds_reset();
    script_context().close();
}

void BM_LoadGeneratedPwrs(benchmark::State& state)
{
    quiet_t q;
    open_generated();
    for (auto _ : state) {
        pwrs_init();
        benchmark::DoNotOptimize(pwr_by_id(3999).id);
    }
    if (!pwr_exists(3999) || pwr_by_id(3).as_act()->conds.size() != 2) state.SkipWithError("table not loaded");
    close_generated();
}
BENCHMARK(BM_LoadGeneratedPwrs)->Unit(benchmark::kMillisecond);

void BM_PwrById(benchmark::State& state)
{
    quiet_t q;
    open_generated();
    pwrs_init();
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pwr_by_id(id).flags);
        id = id == 4000 ? 0 : id + 1;
    }
    close_generated();
}
BENCHMARK(BM_PwrById);

void BM_PwrByKey(benchmark::State& state)
{
    quiet_t q;
    open_generated();
    pwrs_init();
    const char16_t* keys[] = {u"p17", u"sp_p3999", u"p3998", u"none"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pwr_by_key(keys[i]));
        i = (i + 1) % 4;
    }
    close_generated();
}
BENCHMARK(BM_PwrByKey);

}  // namespace
