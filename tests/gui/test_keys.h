// Key codes the editing tests press (the frame's key numbering).
#pragma once

#include <cstdint>

inline constexpr int32_t k_bs = 8, k_del = 127, k_home = 0x4000004A, k_end = 0x4000004D, k_right = 0x4000004F,
                         k_left = 0x40000050, k_up = 0x40000052, k_down = 0x40000051, k_pgup = 0x4000004B,
                         k_pgdn = 0x4000004E;
