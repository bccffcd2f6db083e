// Life of the window and renderer that everything is drawn onto.
#pragma once

#include <cstdint>

// Draw init: makes the window and the renderer and applies the brightness when it is not 100;
// false when either cannot be made.
bool draw_init();
// Draw shutdown: frees the cached textures, then destroys the renderer and the window.
void draw_shutdown();
// Clear screen: fills the whole render target with a colour (no draw alpha).
void clear_screen(uint32_t argb);
// Present: shows the frame.
void present();
// Set brightness: the window's brightness as percent / 100 (ignored where the platform has none).
void set_brightness(int percent);
