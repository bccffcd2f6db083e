#include "app/platform_sdl.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

#include "app/draw_rec.h"
#include "app/gpu_dev.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/debug_out.h"
#include "base/path.h"
#include "platform/text.h"

namespace {

SDL_Window* main_window = nullptr;  // the program's window
SDL_Renderer* main_renderer = nullptr;  // the program's renderer
sz_t max_tex;  // renderer's largest texture (0 = no limit)

// Subsystems of SDL_Init: timer, audio, video, joystick, haptic, game controller, events.
constexpr uint32_t all_subsystems = 0x7231;
// The ones without which the program cannot run.
constexpr uint32_t needed_subsystems = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// UTF-8 form of a wide text.
std::string utf8(const Str& s) { return plat::utf16_to_u8(s.view()); }

// GL on the processor: the renderer draws through OpenGL and the context's GL is a software
// rasteriser (no graphics card, as on a virtual or remote display).
bool gl_on_processor(SDL_Renderer* r)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || info.name == nullptr || std::string_view(info.name).find("opengl") != 0)
        return false;
    using gl_get_string_fn = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<gl_get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int gl_renderer = 0x1F01;
    const unsigned char* name = SDL_GL_GetCurrentContext() != nullptr && get != nullptr ? get(gl_renderer) : nullptr;
    if (name == nullptr)
        return false;
    const std::string_view n(reinterpret_cast<const char*>(name));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (n.find(soft) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace

bool sdl_init()
{
    if (SDL_Init(all_subsystems) != 0) {
        // A machine without sound or game controllers still runs the game: only the
        // video, events and timer are required; the rest is started where it can be.
        if (SDL_Init(needed_subsystems) != 0)
            return false;
        for (uint32_t sub : {uint32_t(SDL_INIT_AUDIO), uint32_t(SDL_INIT_JOYSTICK), uint32_t(SDL_INIT_HAPTIC),
                             uint32_t(SDL_INIT_GAMECONTROLLER)})
            SDL_InitSubSystem(sub);
    }
    if (!SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1"))
        debug_print(u"WARNING: VSync not enabled!");
    if (!SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1"))
        debug_print(u"WARNING: Linear texture filtering not enabled!");
    // The fixed world's picture is a JPEG; without its loader only that picture is missing.
    if (!(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG)) {
        debug_print_utf8(std::string("SDL_image could not initialize! SDL_image Error: ") + IMG_GetError());
        return false;
    }
    return TTF_Init() == 0;
}

void sdl_quit()
{
    tex_prefetch_drop();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

SDL_Window* create_main_window()
{
    calc_screen_sizes();
    uint32_t flags = SDL_WINDOW_SHOWN | (is_full_screen() ? SDL_WINDOW_BORDERLESS : 0);
    SDL_Window* w = SDL_CreateWindow("Ombrath", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_size.w,
                                     win_size.h, flags);
    if (!w)
        return nullptr;
    Str icon = str_cat_wcs(gfx_abs_dir(), u"app.png");
    if (surface_holder s{load_surface(icon)})
        SDL_SetWindowIcon(w, s.get());
    return w;
}

SDL_Renderer* create_renderer(SDL_Window* win)
{
    if (!win)
        return nullptr;
    // A GL that runs on the processor spends far more on each present (a whole-window quad and
    // a read-back) than the software renderer's copy into the window: unless a renderer was asked
    // for by name, the software renderer is used there, with the window system's own framebuffer.
    // Without a graphics device no GL can run anywhere else, and making a GL context only to drop
    // it took about half of the start: the software renderer is taken at once.
    const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    const bool try_gl = named || gpu_device_present();
    SDL_Renderer* r = try_gl ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                               SDL_RENDERER_TARGETTEXTURE)
                             : nullptr;
    const bool gl_soft = r && !named && gl_on_processor(r);
    if (gl_soft) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    if (!try_gl || gl_soft)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!r)  // headless drivers have only the software renderer
        r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r)
        return nullptr;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    max_tex = {};
    if (SDL_GetRendererInfo(r, &info) == 0)
        max_tex = {info.max_texture_width, info.max_texture_height};
    set_logical_size(r);
    return r;
}

void destroy_renderer(SDL_Renderer* r)
{
    if (r)
        SDL_DestroyRenderer(r);
}

void destroy_window(SDL_Window* w)
{
    if (w)
        SDL_DestroyWindow(w);
}

void set_logical_size(SDL_Renderer* r)
{
    if (r && scr_scaled)
        SDL_RenderSetLogicalSize(r, scr_size.w, scr_size.h);
    draw_rec_invalidate();
}

SDL_Window* sdl_window() { return main_window; }
SDL_Renderer* sdl_renderer() { return main_renderer; }

void set_sdl_window(SDL_Window* w, SDL_Renderer* r)
{
    main_window = w;
    main_renderer = r;
}

sz_t max_texture_size() { return max_tex; }

SDL_Surface* load_surface(const Str& path) { return IMG_Load(utf8(path).c_str()); }

void surface_deleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

void set_draw_color(uint32_t argb)
{
    if (main_renderer)
        SDL_SetRenderDrawColor(main_renderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}

Str clipboard_get_text()
{
    Str out;
    if (char* t = SDL_GetClipboardText()) {
        out.assign_utf8(t);
        SDL_free(t);
    }
    return out;
}

bool clipboard_has_text() { return SDL_HasClipboardText() == SDL_TRUE; }

bool clipboard_set_text(const Str& text) { return SDL_SetClipboardText(utf8(text).c_str()) == 0; }
