/*
 * Adapts the mark-up text engine's measuring and painting calls to the fonts, the image cache and
 * the drawing layer. Measuring turns a texture into a small number through id_of, and painting
 * turns that number back through tex_of, so both must go through the same kit within one image
 * cache epoch.
 */
#include "app/draw_mtxt.h"

#include "app/draw.h"
#include "app/font.h"

// The leading :: picks the global function; without it the method would call itself without end.
int32_t draw_mtxt_kit_t::font_count() { return ::font_count(); }

int32_t draw_mtxt_kit_t::font_height(int32_t slot) { return ::font_height(slot); }

int32_t draw_mtxt_kit_t::glyph_advance(int32_t slot, char16_t c) { return font_by_num(slot)->glyph(c)->advance; }

int32_t draw_mtxt_kit_t::kerning(int32_t slot, char16_t prev, char16_t c)
{
    return font_by_num(slot)->kerning(prev, c);
}

int32_t draw_mtxt_kit_t::id_of(tex_t* t)
{
    if (!t)
        return 0;
    // A new epoch means the stored pointers name freed textures, so both tables are dropped
    // together. Numbering restarts at 1, so an id kept from an earlier epoch may later name
    // another texture.
    if (epoch_ != img_cache_epoch()) {
        texs_.clear();
        ids_.clear();
        epoch_ = img_cache_epoch();
    }
    // A known texture keeps its id, as emplace then changes nothing. With two textures registered,
    // a new one gets id 3 and lands in texs_[2].
    auto [it, added] = ids_.emplace(t, static_cast<int32_t>(texs_.size()) + 1);
    if (added)
        texs_.push_back(t);
    return it->second;
}

tex_t* draw_mtxt_kit_t::tex_of(int32_t id)
{
    // Ids handed out before the cache was emptied name freed textures.
    if (epoch_ != img_cache_epoch() || id < 1 || static_cast<size_t>(id) > texs_.size())
        return nullptr;
    return texs_[static_cast<size_t>(id) - 1];
}

int32_t draw_mtxt_kit_t::image(std::u16string_view name) { return id_of(texture_or_placeholder(Str(name))); }

int32_t draw_mtxt_kit_t::icon(std::u16string_view name, int32_t size)
{
    return id_of(get_icon_texture(Str(name), size));
}

uint32_t draw_mtxt_kit_t::image_epoch() { return img_cache_epoch(); }

sz_t draw_mtxt_kit_t::image_size(int32_t id)
{
    tex_t* t = tex_of(id);
    return t ? t->size() : sz_t{};
}

void draw_mtxt_kit_t::fill_rect(const rect_t& r, uint32_t argb) { ::fill_rect(r, argb); }

void draw_mtxt_kit_t::draw_rect(const rect_t& r, uint32_t argb) { ::draw_rect(r, argb); }

void draw_mtxt_kit_t::draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t argb)
{
    ::draw_line(x1, y1, x2, y2, argb);
}

void draw_mtxt_kit_t::draw_glyph(int32_t slot, char16_t code, const rect_t& dst, uint32_t argb)
{
    draw_tex_tinted(font_by_num(slot)->glyph(code)->tex.get(), argb, dst);
}

void draw_mtxt_kit_t::draw_glyph_at(int32_t slot, char16_t code, pt_t at, uint32_t argb)
{
    // The glyph's own size is needed here, so a missing texture is tested before it is read.
    tex_t* t = font_by_num(slot)->glyph(code)->tex.get();
    if (t)
        draw_tex_tinted(t, argb, {at.x, at.y, t->width(), t->height()});
}

void draw_mtxt_kit_t::draw_image(int32_t img, const rect_t& dst, uint32_t tint, uint32_t flip)
{
    // Only the horizontal and vertical flip bits pass: 6 becomes 2.
    draw_tex_tint_flip(tex_of(img), tint, dst, static_cast<int>(flip & 3));
}

void draw_mtxt_kit_t::draw_image_keep_mid(int32_t img, const rect_t& dst, int32_t keep)
{
    if (tex_t* t = tex_of(img))
        draw_tex_keep_mid(t, dst, t->rect(), keep);
}

void draw_mtxt_kit_t::draw_image_9slice(int32_t img, const rect_t& dst, int32_t border)
{
    if (tex_t* t = tex_of(img))
        draw_tex_9slice(t, dst, t->rect(), border);
}

bool draw_mtxt_kit_t::clip_contains(pt_t p) { return ::clip_contains(p); }

draw_mtxt_kit_t& draw_mtxt_kit()
{
    static draw_mtxt_kit_t kit;
    return kit;
}

void draw_mtxt_install()
{
    mtxt_set_metrics(&draw_mtxt_kit());
    mtxt_set_painter(&draw_mtxt_kit());
}
