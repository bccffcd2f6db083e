// Game data: loading generated item templates and monsters, template look-ups, the first build of
// the built-in templates and the item text round trip.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/mon.h"

namespace {

// 5,000 templates of the worn and weapon kinds and 1,000 monsters of every rank, all listed.
const char* const game_data_lua = R"(
itms = {}
for i = 1, 5000 do
  local id = 10000 + i
  itms[id] = { k = 'itm' .. i, n = 'Item ' .. i, d = 'About item ' .. i, t = 5 + i % 12, cost = i % 300,
               wt = 1.5, drop = 1 + i % 5, lv = 1 + i % 20, rare = i % 6, f = (i % 3 == 0) and 0x20 or 0,
               bes = (i % 3 == 0) and { 11, 12 } or nil }
end
_mon_ids = {}
mons = {}
for i = 1, 1000 do
  _mon_ids[i] = i
  mons[i] = { k = 'mon' .. i, n = 'Monster ' .. i, t = 1 + i % 15, lv = 1 + i % 20, rank = 1 + i % 4,
              aln = 1 + i % 9, role = 1 + i % 3, abis = { 10, 11, 12, 13, 14, 15 }, grps = { 1 + i % 8 },
              nwpns = { 1, 2004, 2 } }
end
)";

// Silences the developer output while it lives.
struct game_data_quiet_t {
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    ~game_data_quiet_t() { debug_sink_set(std::move(old)); }
};

void game_data_open()
{
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    if (luaL_dostring(sc.L, game_data_lua) != 0) std::abort();
}

void BM_LoadItemsAndMonsters(benchmark::State& state)
{
    game_data_quiet_t q;
    game_data_open();
    for (auto _ : state) {
        state.PauseTiming();
        itm_db_clear();
        mons_reset();
        state.ResumeTiming();
        load_items();
        mons_init();
    }
    if (item_template(15000).n.empty() || mon_by_id(1000).n.empty()) state.SkipWithError("data not loaded");
    itm_db_clear();
    mons_reset();
    script_context().close();
}
BENCHMARK(BM_LoadItemsAndMonsters)->Unit(benchmark::kMillisecond);

void BM_ItemTemplateOfLuaId(benchmark::State& state)
{
    game_data_quiet_t q;
    game_data_open();
    load_items();
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(item_template(10001 + i).t);
        i = i == 4999 ? 0 : i + 1;
    }
    itm_db_clear();
    script_context().close();
}
BENCHMARK(BM_ItemTemplateOfLuaId);

// The built-in template table's first build: 249 records from their rows, then their texts from an
// "items" table of 249 entries.
void BM_ItemBaseFirstBuild(benchmark::State& state)
{
    game_data_quiet_t q;
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    const char* texts = "items = {} for i = 1, 249 do items[i] = { n = 'Item ' .. i, d = 'About item ' .. i } end";
    if (luaL_dostring(sc.L, texts) != 0) std::abort();
    for (auto _ : state) {
        itm_base_reset();
        benchmark::DoNotOptimize(base_item_template(1).t);
    }
    if (base_item_template(249).n.empty()) state.SkipWithError("texts not read");
    itm_base_reset();
    sc.close();
}
BENCHMARK(BM_ItemBaseFirstBuild)->Unit(benchmark::kMicrosecond);

void BM_ItemTextRoundTrip(benchmark::State& state)
{
    itm2_t item;
    item.id = 10007;
    item.cnt = 3;
    item.enh = 2;
    item.flags = 0x10;
    Str text;
    itm2_t back;
    for (auto _ : state) {
        text.assign(u"");
        item_text(item, text);
        benchmark::DoNotOptimize(back.from_text(text));
    }
    if (back.id != item.id) state.SkipWithError("round trip lost the item");
}
BENCHMARK(BM_ItemTextRoundTrip);

}  // namespace
