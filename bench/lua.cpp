// The Lua start-up on the bundled data (open the state, run "main.lua", read the shared texts) and
// cached text look-ups by key.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/debug_out.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/text_rec.h"
#include "base/utf.h"

namespace {

namespace fs = std::filesystem;

// A temporary program folder holding a copy of the assembled text folder (beside the bench folder),
// so the runs never write into the build's program folder.
class bench_texts_dir_t {
public:
    bench_texts_dir_t() {
        fs::path game = fs::path(path_native(exe_dir_raw())).parent_path() / "game";
        std::string tmpl = (fs::temp_directory_path() / "ombrath-bench-lua-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
        fs::copy(game / "text", root_ / "text", fs::copy_options::recursive);
        config_close();
        exe_dir_override(str_from_utf8(root_.c_str()));
    }
    ~bench_texts_dir_t() {
        config_close();
        exe_dir_override(Str());
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

private:
    fs::path root_;  // the temporary folder
};

void BM_OpenAndRunMain(benchmark::State& state) {
    bench_texts_dir_t dir;
    for (auto _ : state) {
        lang_reset();
        lua_open_all();
        benchmark::DoNotOptimize(script_context().L);
    }
    script_context().close();
}
BENCHMARK(BM_OpenAndRunMain)->Unit(benchmark::kMillisecond);

void BM_CachedTextLookups(benchmark::State& state) {
    bench_texts_dir_t dir;
    lang_reset();
    lua_open_all();
    // 100 distinct keys, half defined by the data, looked up 1,000 times each per iteration.
    std::vector<Str> keys;
    const char16_t* known[] = {u"s_none", u"s_cfm_post", u"more_acts", u"s_per_cl", u"s_per_cl_f"};
    for (int i = 0; i < 100; ++i)
        keys.push_back(i % 2 ? Str(known[i % 5]) : str_fmt(u"bench_missing_key_%d", i));
    for (const Str& k : keys) get_text(k);
    for (auto _ : state) {
        size_t total = 0;
        for (int round = 0; round < 1000; ++round)
            for (const Str& k : keys) total += static_cast<size_t>(get_text(k).n.len());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    script_context().close();
}
BENCHMARK(BM_CachedTextLookups)->Unit(benchmark::kMillisecond);

void BM_ReadTextRecords(benchmark::State& state) {
    // 10,000 records of three fields, read as the loaders read them (a walk with field reads).
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    const char* src = "recs = {} for i = 1, 10000 do recs[i] = { k = 'k' .. i, n = 'Name ' .. i, d = 'Text ' .. i } end";
    if (luaL_loadstring(sc.L, src) != 0 || !sc.pcall(0, 0)) std::abort();
    for (auto _ : state) {
        std::vector<text_t> recs;
        read_text_table_v(recs, u"recs");
        benchmark::DoNotOptimize(recs.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    sc.close();
}
BENCHMARK(BM_ReadTextRecords)->Unit(benchmark::kMillisecond);

}  // namespace
