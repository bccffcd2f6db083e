// Stand-ins for the frame parts not built yet: each does nothing (or the least
// that keeps the frame sound) until its own implementation replaces it.
#include "app/frame_parts.h"

void ani_advance_timers() {}
void ani_draw_layer(uint32_t) {}

bool drag_filter_msg(const ui_msg_t&) { return false; }
void drag_update() {}
void drag_draw() {}
bool drag_is_dragging() { return false; }

void overlays_draw() {}
void bottom_hint_clear() {}
void notice_progress_set(int) {}

bool fonts_init() { return true; }
void fonts_free() {}
void draw_fps_text(int) {}

void textures_free() {}

