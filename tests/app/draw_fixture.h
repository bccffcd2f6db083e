// A headless renderer for drawing tests: a temporary program folder with the bundled images
// and fonts, SDL's dummy drivers, a 1350 x 848 window with the software renderer, and helpers
// to make textures and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/draw.h"
#include "app/draw_core.h"
#include "app/font.h"
#include "app/platform_sdl.h"
#include "app/tex.h"
#include "base/ini.h"
#include "base/lang.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

// Draw test: every test gets its own program folder and a fresh renderer.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        test_env::use_headless_sdl();
        for (const char* sub : {"gfx", "fonts"})
            fs::copy(test_env::bundled_program_dir() / sub, prog.path() / sub, fs::copy_options::recursive);
        get_config().set_str(u"windowed_size", u"1350x848", u"Main");
        get_config().set_int(u"full_screen", 0, u"Main");
        lang_set(Str(u"en"));
        ASSERT_TRUE(sdl_init()) << SDL_GetError();
        ASSERT_TRUE(draw_init()) << SDL_GetError();
        clear_screen(0xFF000000);
    }
    void TearDown() override
    {
        set_render_target(nullptr, 0);
        font_slots_done();
        draw_shutdown();
        sdl_quit();
        lang_reset();
    }

    // Pixel at a point of the current render target, as 0xAARRGGBB.
    static uint32_t pixel(int x, int y)
    {
        uint32_t p = 0;
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(sdl_renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p;
    }
    // Red, green and blue bytes of a pixel.
    static int red_of(uint32_t p) { return (p >> 16) & 0xFF; }
    static int green_of(uint32_t p) { return (p >> 8) & 0xFF; }
    static int blue_of(uint32_t p) { return p & 0xFF; }

    // Makes a texture from a painter that fills an ARGB surface; nearest scaling so that
    // stretched pixels keep their colours.
    template <typename Paint>
    static std::unique_ptr<tex_t> make_tex(int w, int h, Paint paint)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        paint(s);
        auto t = std::make_unique<tex_t>();
        t->adopt(SDL_CreateTextureFromSurface(sdl_renderer(), s));
        SDL_FreeSurface(s);
        SDL_SetTextureScaleMode(t->sdl(), SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(t->sdl(), SDL_BLENDMODE_BLEND);
        return t;
    }
    // Fills a part of a surface.
    static void paint_rect(SDL_Surface* s, int x, int y, int w, int h, uint32_t argb)
    {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s, &r, argb);
    }
    // Writes a PNG of a solid colour below the program folder.
    void write_png(const std::string& rel, int w, int h, uint32_t argb = 0xFF808080)
    {
        std::filesystem::path p = prog.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        IMG_SavePNG(s, p.c_str());
        SDL_FreeSurface(s);
    }

    temp_program_dir_t prog;  // the program folder of the test
};
