// The image picker opened on its "<all>" source over 2,000 pictures (two folders of 1,000 and a
// mod's copy of a few): listing the folders, making the items and laying the grid out, up to the
// first frame of its modal run. The pictures are in the image cache after the first opening, as
// they are when a player opens the picker a second time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/hooks.h"
#include "base/path.h"
#include "base/utf.h"
#include "gui/img_pick.h"
#include "gui_stage.h"

namespace {

// The stage with the two picture folders and one mod written into its program folder.
class pick_stage_t : public gui_bench_stage_t {
public:
    pick_stage_t()
    {
        namespace fs = std::filesystem;
        const fs::path root(std::string(path_native(exe_dir())));
        const fs::path null_png = root / "gfx" / "null.png";
        for (const char* dir : {"bench_a", "bench_b"}) {
            fs::create_directories(root / "gfx" / dir);
            for (int i = 0; i < 1000; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "%04d.png", i);
                fs::copy_file(null_png, root / "gfx" / dir / name, fs::copy_options::overwrite_existing);
            }
        }
        fs::create_directories(root / "mods" / "m1" / "gfx" / "bench_a");
        for (const char* name : {"0001.png", "m1.png"})
            fs::copy_file(null_png, root / "mods" / "m1" / "gfx" / "bench_a" / name,
                          fs::copy_options::overwrite_existing);
    }
};

void BM_img_pick_all_2000(benchmark::State& state)
{
    static pick_stage_t stage;
    img_pick_cfg_t cfg;
    cfg.sources = {{Str(), Str(u"a"), Str(u"ico/all"), Str(u"bench_a")},
                   {Str(), Str(u"b"), Str(u"ico/all"), Str(u"bench_b")},
                   {Str(), Str(u"m"), Str(u"ico/all"), Str(u"<mod=bench_a>")},
                   {Str(), Str(u"all"), Str(u"ico/all"), Str(u"<all>")}};
    int32_t src = 3;
    cfg.src_index = &src;
    cfg.item_w = cfg.item_h = 72;
    size_t items = 0;
    // The picker's run ends on its first frame.
    app_hooks().layout = [&items] {
        if (imgs_dlg()) items = imgs_dlg()->list->items.size();
        end_modal(modal_cancel);
    };
    for (auto _ : state) {
        src = 3;
        benchmark::DoNotOptimize(img_pick(Str(), cfg));
    }
    app_hooks().layout = nullptr;
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_img_pick_all_2000)->Unit(benchmark::kMillisecond);

}  // namespace
