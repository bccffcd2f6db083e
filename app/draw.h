// The drawing layer: textures copied, tinted, flipped, turned, fitted and sliced into skins,
// shapes, rules and percent bars, all under one global draw alpha, a clip rectangle and an
// optional render target. Colours are 0xAARRGGBB. A missing texture draws nothing.
#pragma once

#include <cstdint>

#include "app/tex.h"
#include "base/geom.h"

// Flip bits: 1 horizontal, 2 vertical.
inline constexpr int flip_horz = 1;
inline constexpr int flip_vert = 2;

// Skin draw mode bits of draw_skin.
inline constexpr int skin_3h = 0x1;  // horizontal three-slice
inline constexpr int skin_3v = 0x2;  // vertical three-slice
inline constexpr int skin_9 = 0x4;   // nine-slice

// Fitting flags of tex_aligned_rect (besides the alignment flags of base/align.h).
inline constexpr int fit_width = 0x400;   // scaled to the rectangle's width, aspect kept
inline constexpr int fit_height = 0x800;  // scaled to the rectangle's height, aspect kept

// Flat percent bar colours: frame and fill.
inline constexpr uint32_t pct_flat_frame = 0xCC000000;
inline constexpr uint32_t pct_flat_fill = 0xFF2980B9;

// State.
// Set draw alpha: the global alpha (0-255) that scales every drawing.
void set_draw_alpha(int alpha);
// Draw alpha: the current global alpha.
int draw_alpha();
// Draw state reset: alpha 255 and no clip (the drawing layer's start).
void draw_state_reset();
// Texture set modulation: colour modulation from the colour's red, green and blue, alpha
// modulation from its alpha scaled by the draw alpha.
void tex_set_mod(tex_t* t, uint32_t argb);
// Texture reset modulation: opaque white.
void tex_reset_mod(tex_t* t);
// Set clip rectangle: remembers it and clips the renderer (none: no clip).
void set_clip_rect(const rect_t* r);
// Clip rectangle: the remembered clip, none when there is no clip.
const rect_t* clip_rect();
// Clip contains: true without a clip or when the point lies in the clip rectangle.
bool clip_contains(pt_t p);
// Set render target: none renders to the window; a texture (made with target access) becomes the
// target and is cleared to the colour, or for colour 0 gets blending and transparent black.
void set_render_target(tex_t* t, uint32_t argb);

// Plain copies.
// Draw texture: the whole texture stretched over the rectangle at the draw alpha.
void draw_tex(tex_t* t, const rect_t& r);
// Draw texture tinted.
void draw_tex_tinted(tex_t* t, uint32_t argb, const rect_t& r);
// Draw texture part: a source part over the destination, tinted opaque white.
void draw_tex_part(tex_t* t, const rect_t& dst, const rect_t& src);
// Draw texture part tinted.
void draw_tex_part_tinted(tex_t* t, uint32_t argb, const rect_t& dst, const rect_t& src);
// Draw texture part at the draw alpha.
void draw_tex_part_alpha(tex_t* t, const rect_t& dst, const rect_t& src);
// Draw texture full: over the whole render target at the draw alpha.
void draw_tex_full(tex_t* t);

// Flipped copies (the texture is not turned).
// Draw texture tint flip: tinted and flipped.
void draw_tex_tint_flip(tex_t* t, uint32_t argb, const rect_t& r, int flip);
// Draw texture flip tinted: tinted only when the colour is not 0.
void draw_tex_flip_tinted(tex_t* t, const rect_t& r, int flip, uint32_t argb);
// Draw texture flip: flip 0 is draw_tex; a flipped copy ignores the draw alpha.
void draw_tex_flip(tex_t* t, const rect_t& r, int flip);

// Turned copies: angle in degrees about the centre (none: the destination's centre), tinted.
// Draw texture part turned: a source part.
void draw_tex_part_turned(tex_t* t, uint32_t argb, const rect_t& dst, const rect_t& src, double angle,
                          const pt_t* centre, int flip);
// Draw texture turned: a source part or (none) the whole texture.
void draw_tex_turned(tex_t* t, uint32_t argb, const rect_t& dst, const rect_t* src, double angle, const pt_t* centre,
                     int flip);

// Fitted copies.
// Texture aligned rectangle: where a texture lands in a rectangle by the fitting and alignment flags.
rect_t tex_aligned_rect(const rect_t& r, const tex_t* t, int flags);
// Draw texture aligned: draw_tex at tex_aligned_rect.
void draw_tex_aligned(tex_t* t, const rect_t& r, int flags);
// Draw texture aligned tinted: draw_tex_tinted at tex_aligned_rect.
void draw_tex_aligned_tinted(tex_t* t, const rect_t& r, int flags, uint32_t argb);
// Draw texture aligned tint flip: draw_tex_tint_flip at tex_aligned_rect.
void draw_tex_aligned_tint_flip(tex_t* t, const rect_t& r, int flags, uint32_t argb, int flip);
// Draw texture aligned flip: draw_tex_flip at tex_aligned_rect.
void draw_tex_aligned_flip(tex_t* t, const rect_t& r, int flags, int flip);

// Skins: these copy with the texture's own modulation (set it with tex_set_mod), scaled by the
// draw alpha when none is set.
// Draw texture three-slice horizontal: caps of cap pixels at both ends, the middle stretched.
void draw_tex_3slice_h(tex_t* t, const rect_t& dst, const rect_t& src, int cap);
// Draw texture three-slice vertical: the same top to bottom; nothing when the source is not
// taller than two caps.
void draw_tex_3slice_v(tex_t* t, const rect_t& dst, const rect_t& src, int cap);
// Draw texture nine-slice: corners of border pixels, edges and middle stretched.
void draw_tex_9slice(tex_t* t, const rect_t& dst, const rect_t& src, int border);
// Draw texture keep middle: the middle keep pixels unscaled in width, the sides stretched.
void draw_tex_keep_mid(tex_t* t, const rect_t& dst, const rect_t& src, int keep);
// Draw skin: the way window skins are drawn by mode (skin_9, skin_3h, skin_3v, else stretched).
void draw_skin(int mode, tex_t* t, const rect_t& dst, int cap);
// Skin state source: the part of a state skin for a state 0-4: kind 1 five rows (top to bottom),
// kind 2 five columns (left to right); the whole texture for another kind.
rect_t skin_state_src(const tex_t* t, int state, int kind);

// Shapes: the colour's alpha scaled by the draw alpha.
// Fill rectangle.
void fill_rect(const rect_t& r, uint32_t argb);
// Draw rectangle: a one-pixel outline.
void draw_rect(const rect_t& r, uint32_t argb);
// Draw line: both end points included.
void draw_line(int x1, int y1, int x2, int y2, uint32_t argb);

// Rules.
// Draw rule "ui/hr2": stretched; flag 0x200 the given height centred, flag 8 at the bottom.
void draw_hr2(const rect_t& r, int flags, int height);
// Draw rule "ui/hr2_l" in two halves around a gap, the right half mirrored.
void draw_hr2_l(const rect_t& r, int gap, int flags, int height);
// Draw rule "ui/hr_g": its middle 32 pixels kept.
void draw_hr_g(const rect_t& r);

// Percent bars.
// Draw percent bar: "ui/pct_bar_0" with "ui/pct_bar_1" tinted over the percent of the width.
void draw_pct_bar(const rect_t& r, int pct, uint32_t argb);
// Draw percent bar 16: "ui/pct_0" and "ui/pct_1", 16 high, caps of 16, no tint.
void draw_pct_bar16(const rect_t& r, int pct);
// Draw percent bar flat: an 8-pixel frame and the fill over the percent of the width.
void draw_pct_bar_flat(const rect_t& r, int pct);

// Clamp integer: the minimum when the value is below it, else the smaller of value and maximum.
int clamp_i(int v, int lo, int hi);
