// Text measured and drawn in one font: widths, shortening with "...", plain glyph lines and the
// frame counter.
#include "app/draw.h"
#include "app/font.h"
#include "app/frame_parts.h"

namespace {

// Default text colour of the frame's own texts.
constexpr uint32_t default_text_color = 0xFFF8F8EE;

}  // namespace

int font_text_width(const Str& text, int slot)
{
    sz_t s;
    return font_by_num(slot)->size_of(text, s) ? s.w : 0;
}

Str txt_ellipsize(const Str& text, int width, int slot)
{
    if (width <= 10 || font_text_width(text, slot) <= width)
        return text;
    const int len = text.len();
    Str out = text;
    for (int n = 2; n < len; ++n) {
        Str prefix = text.left(n);
        if (font_text_width(prefix, slot) > width - 10) {
            out = std::move(prefix);
            break;
        }
    }
    out.append(u"...");
    return out;
}

int glyph_line_width(const Str& text, int slot)
{
    kx::font_t* f = font_by_num(slot);
    int pen = 0;
    char16_t prev = 0;
    for (const char16_t* p = text.c_str(); *p; ++p) {
        if (prev)
            pen += f->kerning(prev, *p);
        pen += f->glyph(*p)->advance;
        prev = *p;
    }
    return pen;
}

int draw_glyph_line(const Str& text, pt_t at, int slot, uint32_t argb, bool shadow)
{
    kx::font_t* f = font_by_num(slot);
    int pen = 0;
    char16_t prev = 0;
    // The shadow takes the text colour's alpha, so faded text fades its shadow too.
    const uint32_t shadow_color = argb & 0xFF000000;
    for (const char16_t* p = text.c_str(); *p; ++p) {
        if (prev)
            pen += f->kerning(prev, *p);
        const kx::glyph_t* g = f->glyph(*p);
        if (tex_t* t = g->tex.get(); t && t->sdl()) {
            rect_t r{at.x + pen, at.y, t->width(), t->height()};
            if (shadow)
                draw_tex_tinted(t, shadow_color, {r.x + 1, r.y + 1, r.w, r.h});
            draw_tex_tinted(t, argb, r);
        }
        pen += g->advance;
        prev = *p;
    }
    return pen;
}

void draw_fps_text(int fps) { draw_glyph_line(str_fmt(u"%d", fps), {4, 4}, 1, default_text_color); }
