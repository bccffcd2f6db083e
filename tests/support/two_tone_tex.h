// A picture whose left half and right half have two colours: drawn mirrored, its halves swap, so a
// pixel on either side tells how a marker faces.
#pragma once

#include <SDL.h>

#include <memory>

#include "app/platform_sdl.h"
#include "app/tex.h"

inline std::unique_ptr<tex_t> two_tone_tex(int w, int h, uint32_t left, uint32_t right)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, left);
    SDL_FillRect(s, &r, right);
    auto t = std::make_unique<tex_t>();
    t->adopt(SDL_CreateTextureFromSurface(sdl_renderer(), s));
    SDL_FreeSurface(s);
    SDL_SetTextureScaleMode(t->sdl(), SDL_ScaleModeNearest);
    return t;
}
