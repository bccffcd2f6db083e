#include "app/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "app/platform_sdl.h"
#include "base/path.h"

namespace kx {

namespace {

// Fallback glyph: shown for a unit that cannot be rendered.
constexpr char16_t fallback_unit = u'@';

// Empty glyph: what a font without a library font shows.
const glyph_t& empty_glyph()
{
    static const glyph_t g;
    return g;
}

}  // namespace

font_t::~font_t()
{
    glyphs_.clear();
    // After the font library has quit its fonts are gone with it.
    if (font_ && TTF_WasInit() > 0)
        TTF_CloseFont(font_);
}

bool font_t::open(const Str& path, int size)
{
    if (font_ || size <= 0 || TTF_WasInit() <= 0)
        return false;
    font_ = TTF_OpenFont(path_native(path).c_str(), size);
    return font_ != nullptr;
}

const glyph_t* font_t::make(char16_t c)
{
    if (!font_ || !TTF_GlyphIsProvided(font_, c))
        return nullptr;
    SDL_Surface* s = TTF_RenderGlyph_Blended(font_, c, SDL_Color{255, 255, 255, 255});
    if (!s)
        return nullptr;
    surface_holder surface{s};
    auto g = std::make_unique<glyph_t>();
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics(font_, c, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g->advance = advance;
    g->tex = std::make_unique<tex_t>();
    if (SDL_Renderer* r = sdl_renderer())
        g->tex->adopt(SDL_CreateTextureFromSurface(r, s));
    const glyph_t* out = g.get();
    glyphs_[c] = std::move(g);
    return out;
}

const glyph_t* font_t::glyph(char16_t c)
{
    // Layout asks for every character of a text: the common units skip the map.
    if (c < ascii_.size()) {
        if (!ascii_[c])
            ascii_[c] = find_or_make(c);
        return ascii_[c];
    }
    return find_or_make(c);
}

const glyph_t* font_t::find_or_make(char16_t c)
{
    if (auto it = glyphs_.find(c); it != glyphs_.end())
        return it->second.get();
    if (!font_)
        return &empty_glyph();
    if (const glyph_t* g = make(c))
        return g;
    if (c != fallback_unit) {
        if (auto it = glyphs_.find(fallback_unit); it != glyphs_.end())
            return it->second.get();
        if (const glyph_t* g = make(fallback_unit))
            return g;
    }
    // Not even "@" renders: an empty glyph stands for it, so the attempt is made once.
    auto& slot = glyphs_[fallback_unit];
    if (!slot)
        slot = std::make_unique<glyph_t>();
    return slot.get();
}

int font_t::kerning(char16_t prev, char16_t c) const
{
    if (!font_ || prev == u' ' || prev == u'\t' || c == u' ' || c == u'\t')
        return 0;
    if (prev < 128 && c < 128) {
        if (ascii_kern_.empty())
            ascii_kern_.assign(128 * 128, -1);
        int16_t& k = ascii_kern_[size_t(prev) * 128 + c];
        if (k < 0)
            k = int16_t(std::clamp(TTF_GetFontKerningSizeGlyphs(font_, prev, c), 0, 32767));
        return k;
    }
    return std::max(TTF_GetFontKerningSizeGlyphs(font_, prev, c), 0);
}

int font_t::height() const { return font_ ? TTF_FontHeight(font_) : 0; }

bool font_t::size_of(const Str& text, sz_t& out) const
{
    if (!font_)
        return false;
    int w = 0, h = 0;
    static_assert(sizeof(char16_t) == sizeof(Uint16));
    if (TTF_SizeUNICODE(font_, reinterpret_cast<const Uint16*>(text.c_str()), &w, &h) != 0)
        return false;
    out = {w, h};
    return true;
}

}  // namespace kx
