#pragma once
// Placing rectangles by alignment flags, fitting sizes and random edge strips.

#include "base/geom.h"

// Alignment flags. Horizontal: 1 left edges, 0x10 just left of, 4 right edges, 0x40 just right of,
// 0x100 centred, 0x400 left edges. Vertical: 2 top edges, 0x20 just above, 8 bottom edges,
// 0x80 just below, 0x200 centred, 0x800 top edges.
inline constexpr int al_left = 0x1;          // left edges together
inline constexpr int al_top = 0x2;           // top edges together
inline constexpr int al_right = 0x4;         // right edges together
inline constexpr int al_bottom = 0x8;        // bottom edges together
inline constexpr int al_out_left = 0x10;     // just left of the reference
inline constexpr int al_out_top = 0x20;      // just above the reference
inline constexpr int al_out_right = 0x40;    // just right of the reference
inline constexpr int al_out_bottom = 0x80;   // just below the reference
inline constexpr int al_hcenter = 0x100;     // centred horizontally
inline constexpr int al_vcenter = 0x200;     // centred vertically
inline constexpr int al_left2 = 0x400;       // left edges together (second form)
inline constexpr int al_top2 = 0x800;        // top edges together (second form)
inline constexpr int al_horz_mask = 0x555;   // every horizontal flag
inline constexpr int al_vert_mask = 0xAAA;   // every vertical flag

// Rectangle align extended: moves r relative to f by the flags (size kept).
void rect_align_ex(rect_t& r, const rect_t& f, int flags);
// Rectangle align: right, centred or left and bottom, centred or top; returns the last coordinate set (0 when none).
int rect_align(rect_t& r, const rect_t& f, int flags);
// Rectangle align at: places r at the point as its right edge, centre or left edge (and bottom, middle or top).
void rect_align_at(rect_t& r, pt_t p, int flags);
// Size fit minimum: enlarges s to the minimum keeping its aspect ratio.
void size_fit_min(sz_t& s, const sz_t& min);
// Rectangle side strip: a random strip along side 0 top, 1 bottom, 2 left or 3 right of r.
rect_t rect_side_strip(const rect_t& r, int side);
