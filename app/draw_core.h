// Life of the window and renderer that everything is drawn onto.
#pragma once

#include <cstdint>

#include "base/str.h"

// Draw init: makes the window and the renderer and applies the brightness when it is not 100;
// false when either cannot be made.
bool draw_init();
// Draw shutdown: frees the cached textures and the glyph textures, then destroys the renderer and
// the window.
void draw_shutdown();
// Clear screen: fills the whole render target with a colour (no draw alpha).
void clear_screen(uint32_t argb);
// Present: shows the frame.
void present();
// Set brightness: the window's brightness as percent / 100 (ignored where the platform has none).
void set_brightness(int percent);
// Renderer generation: changes whenever a renderer is made or destroyed, so that a texture knows
// whether the renderer it was made for (and so the texture itself) still exists.
uint32_t renderer_gen();
// Save frame PNG: writes the current render target's pixels to a PNG file; false on failure.
bool save_frame_png(const Str& path);
