// The headless stage of the toolkit benchmarks: a temporary program folder with the bundled
// pictures and fonts, the software renderer, a manual clock (frames never wait), scripted input
// and, unless asked otherwise, the window tree with an empty desktop.
#pragma once

#include <cstdlib>

#include "app/clock.h"
#include "app/draw.h"
#include "app/draw_core.h"
#include "app/draw_mtxt.h"
#include "app/font.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "bench_dir.h"
#include "gui/wnd.h"
#include "gui/wnd_frame.h"

class gui_bench_stage_t {
public:
    explicit gui_bench_stage_t(bool with_desktop = true) : with_desktop_(with_desktop)
    {
        if (!sdl_init() || !draw_init())
            std::abort();
        font_table_init();
        draw_mtxt_install();
        set_frame_clock(&clock_);
        set_input_source(&input_);
        if (with_desktop_)
            wnd_tree_install();
        run_loop_reset();
        if (with_desktop_) {
            sz_t s = ui_screen_size();
            wnd_tree().create_desktop({0, 0, s.w, s.h});
            // The window registry must outlive the stage: make it before the stage is complete.
            ui_destroy_wnd(ui_new_wnd_ex(ui_new_wnd(), 0, 0, &ui_desktop_wnd(), nullptr, 0, 0, nullptr));
        }
    }
    virtual ~gui_bench_stage_t()
    {
        if (with_desktop_) {
            ui_destroy_all();
            wnd_tree_uninstall();
        }
        set_input_source(nullptr);
        set_frame_clock(nullptr);
        font_slots_done();
        draw_shutdown();
        sdl_quit();
    }
    gui_bench_stage_t(const gui_bench_stage_t&) = delete;
    gui_bench_stage_t& operator=(const gui_bench_stage_t&) = delete;

    scripted_input_t input_;  // the mouse the benchmarks move

private:
    bench_dir_t dir_{"gfx", "fonts"};  // the temporary program folder (made before SDL starts)
    manual_clock_t clock_;             // no waiting
    bool with_desktop_;                // the window tree was set up
};
