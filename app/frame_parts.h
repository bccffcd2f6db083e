// Parts of the frame that the run loop calls: screen overlays, drag and drop,
// fonts, the texture cache and the game command queue.
#pragma once

#include <cstdint>

#include "app/ui_msg.h"

// Drag filter message: the drag manager's look at a message; true when it took it.
bool drag_filter_msg(const ui_msg_t& msg);
// Drag update: the drag manager's per-frame step.
void drag_update();
// Drag draw: draws the dragged thing at the mouse.
void drag_draw();
// Drag is dragging: something is being dragged.
bool drag_is_dragging();

// Overlays draw: notice, link text, full-screen text and bottom hint.
void overlays_draw();
// Bottom hint clear: forgets the bottom hint.
void bottom_hint_clear();
// Notice progress set: the percent that the notice overlay's bar shows.
void notice_progress_set(int percent);

// Fonts init: opens the font table; always true.
bool fonts_init();
// Fonts free: empties the font table.
void fonts_free();
// Draw frame counter: the frame rate as "%d" in font 1 at (4, 4).
void draw_fps_text(int fps);

// Textures free: destroys every cached texture.
void textures_free();

// Game command pump: hands at most one game command of the queue on (the last step of the update).
void game_cmd_pump();
