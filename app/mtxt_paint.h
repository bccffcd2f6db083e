// What laid-out mark-up text draws with: glyphs, images, filled and outlined rectangles and lines.
// The drawing layer provides the real painter; tests record the calls.
#pragma once

#include <cstdint>

#include "base/geom.h"

// Mark-up painter: every colour is ARGB; a tint of 0xFFFFFFFF leaves an image as it is.
class mtxt_painter_t {
public:
    virtual ~mtxt_painter_t() = default;
    // Fill rectangle in a colour.
    virtual void fill_rect(const rect_t& r, uint32_t argb) = 0;
    // Draw rectangle: a one-pixel outline.
    virtual void draw_rect(const rect_t& r, uint32_t argb) = 0;
    // Draw line between two points, both included.
    virtual void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t argb) = 0;
    // Draw glyph: the glyph texture of a code unit in a slot stretched over a rectangle, tinted.
    virtual void draw_glyph(int32_t slot, char16_t code, const rect_t& dst, uint32_t argb) = 0;
    // Draw glyph at: the glyph texture at its own size with its top left at a point, tinted.
    virtual void draw_glyph_at(int32_t slot, char16_t code, pt_t at, uint32_t argb) = 0;
    // Draw image: an image stretched over a rectangle, tinted and flipped (1 horizontal, 2 vertical).
    virtual void draw_image(int32_t img, const rect_t& dst, uint32_t tint, uint32_t flip) = 0;
    // Draw image keep middle: the middle `keep` columns unscaled, the sides stretched.
    virtual void draw_image_keep_mid(int32_t img, const rect_t& dst, int32_t keep) = 0;
    // Draw image nine-slice: corners of `border` pixels kept, edges and middle stretched.
    virtual void draw_image_9slice(int32_t img, const rect_t& dst, int32_t border) = 0;
    // Clip contains: true when no clip rectangle is set or the point lies inside it.
    virtual bool clip_contains(pt_t p) = 0;
};

// Mark-up painter: the installed painter, or one that draws nothing while none is installed.
mtxt_painter_t& mtxt_painter();
// Installs the painter that text objects draw with (not owned); null puts the silent one back.
void mtxt_set_painter(mtxt_painter_t* p);
