// The headless renderer of the drawing benchmarks: English texts and the software renderer over a
// temporary copy of the assembled program folder's images and fonts, made once per program.
#pragma once

#include <cstdlib>

#include "app/draw.h"
#include "app/draw_core.h"
#include "app/font.h"
#include "app/platform_sdl.h"
#include "base/lang.h"
#include "bench_dir.h"

class draw_env_t {
public:
    // The folders of the program folder copied: the pictures and fonts, and any others asked for.
    explicit draw_env_t(std::initializer_list<const char*> subs = {"gfx", "fonts"}) : dir_(subs)
    {
        lang_set(Str(u"en"));
        if (!sdl_init() || !draw_init() || !font_table_init())
            std::abort();
    }
    ~draw_env_t()
    {
        font_slots_done();
        draw_shutdown();
        sdl_quit();
    }
    draw_env_t(const draw_env_t&) = delete;
    draw_env_t& operator=(const draw_env_t&) = delete;

private:
    bench_dir_t dir_;  // the temporary program folder
};

// The renderer of this benchmark program, started on first use and shut down at exit.
inline draw_env_t& env()
{
    static draw_env_t e;
    return e;
}
