#include "app/draw_core.h"

#include <SDL.h>

#include <algorithm>

#include "app/app_cfg.h"
#include "app/frame_parts.h"
#include "app/platform_sdl.h"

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
    set_sdl_window(w, r);
    if (gx_brightness != 100)
        set_brightness(gx_brightness);
    return true;
}

void draw_shutdown()
{
    textures_free();
    destroy_renderer(sdl_renderer());
    destroy_window(sdl_window());
    set_sdl_window(nullptr, nullptr);
}

void clear_screen(uint32_t argb)
{
    if (SDL_Renderer* r = sdl_renderer()) {
        set_draw_color(argb);
        SDL_RenderClear(r);
    }
}

void present()
{
    if (SDL_Renderer* r = sdl_renderer())
        SDL_RenderPresent(r);
}

void set_brightness(int percent)
{
    // Brightness is a gamma ramp that many drivers (and headless ones) lack: failing is fine.
    // A value from a hand-edited file could black the screen out: keep to the options' range.
    percent = std::clamp(percent, 50, 200);
    if (SDL_Window* w = sdl_window())
        SDL_SetWindowBrightness(w, static_cast<float>(percent) / 100.0f);
}
