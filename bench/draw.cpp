// Drawing costs in the software renderer: a full 1350 x 848 frame of skins, 2,000 glyphs, both
// together, and the cache look-ups that every frame repeats.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/draw.h"
#include "app/draw_core.h"
#include "app/font.h"
#include "app/platform_sdl.h"
#include "app/tex.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/path.h"
#include "base/utf.h"
#include "draw_env.h"

namespace {

namespace fs = std::filesystem;

// Skins over the whole screen: 20 dialog panels with title bars, a row of state buttons in
// each, scroll bars and percent bars (about 1,100 texture copies).
void draw_skin_frame()
{
    // Function-local statics are built on the first call and kept for later frames, so callers
    // must run env() before the first frame.
    static kept_tex_t dlg(u"ui/dlg_bg"), title(u"ui/dlg_title"), btn(u"ui/btn_std"), sx(u"ui/scroll_x_bg"),
        sy(u"ui/scroll_y_bg"), sub(u"ui/sub_2_k");
    clear_screen(0xFF000000);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            // Five columns of 270 and four rows of 212 tile the 1350 x 848 screen exactly, with no
            // overlap.
            rect_t r{col * 270, row * 212, 270, 212};
            draw_skin(skin_9, dlg.get(), r, 16);
            draw_skin(skin_3h, title.get(), {r.x, r.y, r.w, 40}, 16);
            // The sub-panel ends at r.x + 244 (10 + 270 - 36), two pixels short of the vertical
            // scroll bar at r.x + 246.
            draw_skin(skin_9, sub.get(), {r.x + 10, r.y + 46, r.w - 36, 100}, 16);
            draw_skin(skin_3v, sy.get(), {r.x + r.w - 24, r.y + 46, 16, 100}, 16);
            draw_skin(skin_3h, sx.get(), {r.x + 10, r.y + 150, r.w - 36, 16}, 16);
            // The button index doubles as the state passed to skin_state_src, giving states 0 to
            // 3. The last button spans r.x + 196 to r.x + 254, inside the 270-wide panel.
            for (int b = 0; b < 4; ++b)
                draw_tex_part(btn.get(), {r.x + 10 + b * 62, r.y + 172, 58, 32},
                              skin_state_src(btn.get(), b, 1));
            // Uses the same rectangle as the horizontal scroll bar, so it has to be drawn after it
            // to stay on top.
            draw_pct_bar({r.x + 10, r.y + 150, r.w - 36, 16}, 60, 0xFF3399EE);
        }
}

// 2,000 glyphs: 40 lines of 50 characters in the default font.
void draw_glyph_block()
{
    // The text has 51 characters; the cut to 50 below drops the final 6, so 40 lines make exactly
    // 2,000, spaces included.
    static const Str line(u"The quick brown fox jumps over the lazy dog 0123456");
    for (int i = 0; i < 40; ++i)
        draw_glyph_line(Str(line.view().substr(0, 50)), {20, 10 + i * 20}, 0, 0xFFF8F8EE);
}

void BM_SkinFrame(benchmark::State& state)
{
    env();
    for (auto _ : state) {
        draw_skin_frame();
        present();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SkinFrame)->Unit(benchmark::kMillisecond);

void BM_Glyphs2000(benchmark::State& state)
{
    env();
    for (auto _ : state) {
        // draw_glyph_block does not clear, so the frame is cleared here; draw_skin_frame does its
        // own clearing.
        clear_screen(0xFF000000);
        draw_glyph_block();
        present();
    }
    // kIsRate divides the total by the elapsed time, so 2,000 per pass becomes glyphs per second.
    state.counters["glyphs/s"] = benchmark::Counter(2000.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Glyphs2000)->Unit(benchmark::kMillisecond);

void BM_FullFrame(benchmark::State& state)
{
    env();
    for (auto _ : state) {
        // Skins come first because draw_skin_frame clears the screen and would wipe text drawn
        // before it.
        draw_skin_frame();
        draw_glyph_block();
        present();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

void BM_TextureCacheHit(benchmark::State& state)
{
    env();
    const Str name(u"ui/dlg_bg");
    // Fetched once before timing, so the first load of the texture is not counted in the loop.
    get_texture(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(get_texture(name));
}
BENCHMARK(BM_TextureCacheHit);

void BM_IconCacheHit(benchmark::State& state)
{
    env();
    const Str name(u"ico/ok");
    // The warm-up asks for the same name and size, 24, as the timed calls.
    get_icon_texture(name, 24);
    for (auto _ : state)
        benchmark::DoNotOptimize(get_icon_texture(name, 24));
}
BENCHMARK(BM_IconCacheHit);

void BM_GlyphCacheHit(benchmark::State& state)
{
    env();
    // The font is resolved once outside the loop, so only the glyph look-up is timed.
    kx::font_t* f = font_by_num(0);
    f->glyph(u'e');
    for (auto _ : state)
        benchmark::DoNotOptimize(f->glyph(u'e'));
}
BENCHMARK(BM_GlyphCacheHit);

}  // namespace
