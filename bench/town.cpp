// Town and party services.
//
// The character manager opened over 200 character files: the folder read, each file loaded into a
// unit, the list made and laid out, up to the first frame of its modal run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/hooks.h"
#include "base/path.h"
#include "base/utf.h"
#include "bundled_bench.h"
#include "gui/lv.h"
#include "gui_stage.h"
#include "rules/rules_bind.h"
#include "sheets/pc_mgr.h"
#include "units/make/u_pre_pc.h"
#include "units/progress/u_xp.h"
#include "units/record/unit.h"
#include "units/save/u_save.h"
#include "units/units_bind.h"

namespace {

// The stage, the bundled rules and 200 character files copied from the ready-made ones.
struct pc_mgr_bench_t {
    gui_bench_stage_t stage;
    bundled_bench_data_t data;
    pc_mgr_bench_t()
    {
        rules_bind();
        units_bind();
        xp_tables_init();
        pre_pcs_init();
        namespace fs = std::filesystem;
        const fs::path dir = fs::path(std::string(path_native(exe_dir()))) / "saves" / "pcs";
        fs::create_directories(dir);
        pre_pcs_write();
        std::vector<fs::path> made;
        for (const auto& e : fs::directory_iterator(dir))
            made.push_back(e.path());
        for (int i = 0; int(made.size()) + i < 200; ++i)
            fs::copy_file(made[size_t(i) % made.size()], dir / (std::to_string(3000 + i) + ".txt"),
                          fs::copy_options::overwrite_existing);
    }
    ~pc_mgr_bench_t() { pre_pcs_reset(); }
};

void BM_pc_mgr_200_files(benchmark::State& state)
{
    pc_mgr_bench_t b;
    int32_t listed = 0;
    // The manager's run ends on its first frame.
    app_hooks().layout = [&listed] {
        if (pc_mgr_list())
            listed = pc_mgr_list()->count();
        end_modal(modal_cancel);
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(pc_mgr_run(0));
    app_hooks().layout = nullptr;
    state.counters["listed"] = listed;
}
BENCHMARK(BM_pc_mgr_200_files)->Unit(benchmark::kMillisecond);

}  // namespace
