// The bundled unit rules loaded in start-up order for the life of one benchmark, from a temporary
// program folder holding the bundled texts, with the developer output silenced.
#pragma once

#include <initializer_list>

#include "bench_dir.h"
#include "base/debug_out.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "tests/support/bundled_unit_rules.h"

// Silences the developer output while it lives.
struct bundled_bench_quiet_t {
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    ~bundled_bench_quiet_t() { debug_sink_set(std::move(old)); }
};

// The bundled rules for the life of one benchmark.
class bundled_bench_data_t {
public:
    // dirs: the bundled folders the temporary program folder holds.
    explicit bundled_bench_data_t(std::initializer_list<const char*> dirs = {"text"}) : dir_(dirs)
    {
        lang_reset();
        lua_open_all();
        bundled_unit_rules_load();
    }
    ~bundled_bench_data_t()
    {
        bundled_unit_rules_reset();
        script_context().close();
    }
    bundled_bench_data_t(const bundled_bench_data_t&) = delete;
    bundled_bench_data_t& operator=(const bundled_bench_data_t&) = delete;

private:
    bundled_bench_quiet_t quiet_;
    bench_dir_t dir_;
};
