// The thin layer between the program and SDL: start and stop, the window and
// the renderer, surfaces, the draw colour and the clipboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/geom.h"
#include "base/str.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

// SDL init: SDL, the render hints, the image library with PNG and the font library; false when one fails.
bool sdl_init();
// SDL quit: the font library, the image library, then SDL.
void sdl_quit();

// Create main window: calculates the sizes and opens the window "Ombrath" (none on failure).
SDL_Window* create_main_window();
// Create renderer: an accelerated renderer with vertical sync and render targets, or the software
// renderer where no accelerated one exists; sets blending and the logical size (none on failure).
SDL_Renderer* create_renderer(SDL_Window* win);
// Destroy renderer.
void destroy_renderer(SDL_Renderer* r);
// Destroy window.
void destroy_window(SDL_Window* w);
// Set logical size: SDL's logical size becomes the screen size while scaled.
void set_logical_size(SDL_Renderer* r);

// SDL window: the program's window (none before start-up and after shutdown).
SDL_Window* sdl_window();
// SDL renderer: the program's renderer (none before start-up and after shutdown).
SDL_Renderer* sdl_renderer();
// Sets the window and renderer that the program holds (the drawing layer's start and end).
void set_sdl_window(SDL_Window* w, SDL_Renderer* r);
// Max texture size: the renderer's largest texture; 0 in a direction means no limit.
sz_t max_texture_size();

// Load surface: an image file (wide path) loaded into a surface; none on failure.
SDL_Surface* load_surface(const Str& path);
// Surface holder: frees the held surface when destroyed.
struct surface_deleter {
    void operator()(SDL_Surface* s) const;
};
using surface_holder = std::unique_ptr<SDL_Surface, surface_deleter>;

// Set draw colour: an 0xAARRGGBB colour becomes the renderer's draw colour.
void set_draw_color(uint32_t argb);

// Clipboard get text: the clipboard's text ("" when none).
Str clipboard_get_text();
// Clipboard has text.
bool clipboard_has_text();
// Clipboard set text: puts the text as UTF-8; true when SDL took it.
bool clipboard_set_text(const Str& text);
