// The animations' cost: one frame that steps and draws 500 live animations (looping effect
// sheets in every frame layout, beams, and floating texts over the three layers) on the headless
// software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/ani.h"
#include "app/clock.h"
#include "app/draw.h"
#include "app/draw_core.h"
#include "app/draw_mtxt.h"
#include "app/font.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "gui_stage.h"

namespace {

// Bench stage: a headless renderer with 500 animations alive.
class ani_stage_t : public gui_bench_stage_t {
public:
    ani_stage_t() : gui_bench_stage_t(false)
    {
        static const char16_t* sheets[] = {u"burst_2x2", u"spark_4x4", u"slash_row", u"smoke_col", u"heal_sq"};
        static const uint32_t layouts[] = {0x10000, 0x20000, 0x40000, 0x80000, 0};
        static const uint32_t layers[] = {0x20000000, 0, 0x40000000};
        for (int i = 0; i < 350; ++i) {
            const rect_t r{(i * 37) % 1280, (i * 53) % 780, 64, 64};
            ani_play_fx(Str(sheets[i % 5]), r, layouts[i % 5] | 0x8 | layers[i % 3] | (i % 7 == 0 ? 0x4000 : 0));
        }
        for (int i = 0; i < 50; ++i)
            ani_add_moving_imgs(Str(u"effects/beam_fire"), 0x8 | layers[i % 3], {(i * 29) % 1300, 20},
                                {(i * 41) % 1300, 800}, 16);
        for (int i = 0; i < 100; ++i)
            texts_.push_back(ani_add_text(str_fmt(u"-%d", i), {(i * 61) % 1300 + 20, (i * 17) % 800 + 20},
                                          0xFFFF5040, 19, 0x40 | (i % 2 ? 0x2000000 : 0)));
        if (ani_mgr().count() != 500)
            std::abort();
    }
    ~ani_stage_t() override
    {
        ani_mgr().clear();
    }
    // Keeps the texts alive: they would end after 2.5 s of frames.
    void renew_texts()
    {
        for (int32_t id : texts_)
            if (ani_t* a = ani_mgr().find(id))
                a->elapsed = 0;
    }

private:
    std::vector<int32_t> texts_;       // ids of the floating texts
};

ani_stage_t& stage()
{
    static ani_stage_t s;
    return s;
}

// One frame: the three layers stepped and drawn.
void BM_step_draw_500_animations(benchmark::State& state)
{
    ani_stage_t& s = stage();
    for (auto _ : state) {
        clear_screen(0xFF000000);
        ani_mgr().step_layer(0x20000000, 0.016);
        ani_mgr().step_layer(0, 0.016);
        ani_mgr().step_layer(0x40000000, 0.016);
        s.renew_texts();
    }
    state.counters["alive"] = double(ani_mgr().count());
}
BENCHMARK(BM_step_draw_500_animations)->Unit(benchmark::kMillisecond);

}  // namespace
