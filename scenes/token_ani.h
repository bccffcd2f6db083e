// Token movement: a token slides from one cell to the next in pixel steps while frames run, and
// turns to face the way it goes.
#pragma once

#include <cstdint>

#include "base/geom.h"

// Token move flag: draw only (no events) and let the world view follow the token.
inline constexpr int32_t tma_draw_only = 0x1;

// Token frame function: runs one frame while a token slides; draw_only draws without events.
using token_frame_fn = void (*)(bool draw_only);
// seam: empty runs a whole frame of the run loop (or a drawn frame), read through token_frame; tests
// record the offsets
token_frame_fn& token_frame_hook();
// Token frame: one frame while a token slides, or the seam's when a test set it.
void token_frame(bool draw_only);

// Token move animation: the offset steps towards the to cell, a frame after each step, then back
// to (0, 0). The step comes from the speed level and the tile size t.
void token_move_ani(pt_t& ofs, pt_t from, pt_t to, int32_t lv, int32_t t, int32_t flags);
// Token direction and flip: the step's direction code (-1 for none); the facing turns to 1 on a
// step to the right and to 0 on a step to the left, and stays on a vertical step.
int32_t token_dir_flip(int32_t& flip, pt_t from, pt_t to);
