/*
 * Scales a logical point through the renderer, then shifts it by the window's desktop position.
 */
#include "app/scr_map.h"

#include <SDL.h>

#include "app/platform_sdl.h"

pt_t logical_to_desktop(pt_t p)
{
    SDL_Renderer* rd = sdl_renderer();
    if (!rd) return p;
    int wx = p.x, wy = p.y;
    SDL_RenderLogicalToWindow(rd, float(p.x), float(p.y), &wx, &wy);
    int ox = 0, oy = 0;
    // Without a window the offset stays 0, 0.
    if (SDL_Window* w = sdl_window()) SDL_GetWindowPosition(w, &ox, &oy);
    return {wx + ox, wy + oy};
}
