#include "app/draw_core.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "app/app_cfg.h"
#include "app/draw.h"
#include "app/draw_rec.h"
#include "app/font.h"
#include "app/frame_parts.h"
#include "app/platform_sdl.h"
#include "app/res.h"
#include "base/path.h"

namespace {

uint32_t gen = 1;  // renderer generation

}  // namespace

uint32_t renderer_gen() { return gen; }

bool draw_init()
{
    SDL_Window* w = create_main_window();
    if (!w)
        return false;
    SDL_Renderer* r = create_renderer(w);
    if (!r) {
        destroy_window(w);
        return false;
    }
    ++gen;
    set_sdl_window(w, r);
    draw_rec_reset();
    draw_state_reset();
    mods_install_image_list();
    if (gx_brightness != 100)
        set_brightness(gx_brightness);
    return true;
}

void draw_shutdown()
{
    textures_free();
    // Glyph textures belong to the renderer too; normally the fonts are gone already.
    font_slots_done();
    destroy_renderer(sdl_renderer());
    ++gen;
    destroy_window(sdl_window());
    set_sdl_window(nullptr, nullptr);
    draw_state_reset();
    draw_rec_reset();
}

void clear_screen(uint32_t argb)
{
    rec_clear({Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)});
}

void present()
{
    draw_rec_present();
}

void set_brightness(int percent)
{
    // Brightness is a gamma ramp that many drivers (and headless ones) lack: failing is fine.
    // A value from a hand-edited file could black the screen out: keep to the options' range.
    percent = std::clamp(percent, 50, 200);
    if (SDL_Window* w = sdl_window())
        SDL_SetWindowBrightness(w, static_cast<float>(percent) / 100.0f);
}

bool save_frame_png(const Str& path)
{
    SDL_Renderer* r = sdl_renderer();
    if (!r)
        return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    // What the frame kept so far is read too.
    draw_rec_flush();
    surface_holder shot{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!shot || SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0)
        return false;
    return IMG_SavePNG(shot.get(), path_native(path).c_str()) == 0;
}
