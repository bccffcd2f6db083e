// Helpers shared by the drawing layer's own files (not for other callers).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "base/geom.h"

// To SDL: a rectangle as SDL's.
SDL_Rect to_sdl(const rect_t& r);
// Alpha scaled: a colour's alpha scaled by the draw alpha (draw alpha x alpha / 255).
uint8_t alpha_scaled(uint32_t argb);
