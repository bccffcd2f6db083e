// Stand-ins for the frame parts not built yet: each does nothing (or the least
// that keeps the frame sound) until its own implementation replaces it.
#include "app/frame_parts.h"

void ani_draw_layer(uint32_t) {}

