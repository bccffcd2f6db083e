/*
 * Draws textures, filled and outlined rectangles, lines, rules and percent bars. Texture calls
 * mostly compute a rectangle and pass through copy_tinted, which sets the tint, copies through
 * copy_ex and clears the tint again. Two pieces of shared state shape the result: the global draw
 * alpha, multiplied into colours by alpha_scaled, and the remembered clip rectangle, which mirrors
 * what SDL was last given. Both last until they are changed, so a caller that alters them for a
 * while has to put them back.
 */
#include "app/draw.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "app/draw_in.h"
#include "app/draw_rec.h"
#include "app/platform_sdl.h"
#include "base/align.h"
#include "base/num.h"

namespace {

int alpha_now = 255;            // the global draw alpha
std::optional<rect_t> clip_now; // the remembered clip rectangle

// Red, green, blue and alpha bytes of a colour.
uint8_t red(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
uint8_t green(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
uint8_t blue(uint32_t c) { return static_cast<uint8_t>(c); }

// Copies a texture (or a part) with flips and a turn; with no renderer or texture nothing happens.
void copy_ex(tex_t* t, const rect_t* dst, const rect_t* src, double angle, const pt_t* centre, int flip)
{
    SDL_Renderer* r = sdl_renderer();
    if (!r || !t || !t->sdl())
        return;
    SDL_Rect d, s;
    if (dst)
        d = to_sdl(*dst);
    if (src)
        s = to_sdl(*src);
    // A missing centre is handed on as null, not as the point (0, 0), which would turn the picture
    // about its corner.
    SDL_Point c{};
    if (centre)
        c = {centre->x, centre->y};
    auto f = static_cast<SDL_RendererFlip>((flip & flip_horz ? SDL_FLIP_HORIZONTAL : 0) |
                                           (flip & flip_vert ? SDL_FLIP_VERTICAL : 0));
    rec_copy(t->sdl(), src ? &s : nullptr, dst ? &d : nullptr, angle, centre ? &c : nullptr, f);
}

// Tinted copy: modulation from the colour (alpha scaled by the draw alpha), reset afterwards.
void copy_tinted(tex_t* t, uint32_t argb, const rect_t* dst, const rect_t* src, double angle = 0.0,
                 const pt_t* centre = nullptr, int flip = 0)
{
    if (!t || !t->sdl())
        return;
    // Modulation belongs to the texture, not to the call. Without the reset afterwards, the next
    // user of the same texture would inherit this tint.
    tex_set_mod(t, argb);
    copy_ex(t, dst, src, angle, centre, flip);
    tex_reset_mod(t);
}

// Percent kept within 0-100: a bar never grows past its frame.
int bar_pct(int pct) { return std::clamp(pct, 0, 100); }

kept_tex_t hr2_tex{u"ui/hr2"};           // plain rule
kept_tex_t hr2_l_tex{u"ui/hr2_l"};       // rule halves around a gap
kept_tex_t hr_g_tex{u"ui/hr_g"};         // ornamented rule
kept_tex_t pct_bar_0_tex{u"ui/pct_bar_0"};  // percent bar frame
kept_tex_t pct_bar_1_tex{u"ui/pct_bar_1"};  // percent bar fill
kept_tex_t pct_0_tex{u"ui/pct_0"};          // 16-pixel bar frame
kept_tex_t pct_1_tex{u"ui/pct_1"};          // 16-pixel bar fill

// Rule rectangle: with 0x200 the height centred, with 8 at the bottom.
rect_t rule_rect(rect_t r, int flags, int height)
{
    // Centring wins when both flags are given: a rule 4 high in a row 24 high moves down by 10.
    // With neither flag the height argument is ignored and the rule fills the rectangle.
    if (flags & al_vcenter) {
        r.y += (r.h - height) / 2;
        r.h = height;
    } else if (flags & al_bottom) {
        r.y += r.h - height;
        r.h = height;
    }
    return r;
}

}  // namespace

SDL_Rect to_sdl(const rect_t& r) { return {r.x, r.y, r.w, r.h}; }

uint8_t alpha_scaled(uint32_t argb)
{
    // Dividing by 255 keeps a full draw alpha neutral. With colour alpha 128 and draw alpha 128
    // the result is 16384 / 255 = 64. Both factors are at most 255, so the result fits a byte.
    return static_cast<uint8_t>((argb >> 24) * static_cast<uint32_t>(alpha_now) / 255u);
}

void set_draw_alpha(int alpha) { alpha_now = std::clamp(alpha, 0, 255); }
int draw_alpha() { return alpha_now; }

// Changes only the remembered values; no SDL call is made here.
void draw_state_reset()
{
    alpha_now = 255;
    clip_now.reset();
}

void tex_set_mod(tex_t* t, uint32_t argb)
{
    if (!t || !t->sdl())
        return;
    SDL_SetTextureColorMod(t->sdl(), red(argb), green(argb), blue(argb));
    SDL_SetTextureAlphaMod(t->sdl(), alpha_scaled(argb));
}

void tex_reset_mod(tex_t* t)
{
    if (!t || !t->sdl())
        return;
    SDL_SetTextureColorMod(t->sdl(), 255, 255, 255);
    SDL_SetTextureAlphaMod(t->sdl(), 255);
}

void set_clip_rect(const rect_t* r)
{
    if (r) {
        // A negative size would turn SDL's clipping off altogether.
        clip_now = rect_t{r->x, r->y, std::max(r->w, 0), std::max(r->h, 0)};
    } else {
        clip_now.reset();
    }
    // The clip was remembered above even without a renderer, so clip_contains answers the same
    // either way.
    if (SDL_Renderer* rd = sdl_renderer()) {
        SDL_Rect c = clip_now ? to_sdl(*clip_now) : SDL_Rect{};
        // Null is what switches clipping off; an empty rectangle would instead clip everything
        // away.
        SDL_RenderSetClipRect(rd, clip_now ? &c : nullptr);
    }
}

// Points at the remembered rectangle itself, so the next clip change alters or ends it. Copy the
// value if it has to be restored later.
const rect_t* clip_rect() { return clip_now ? &*clip_now : nullptr; }

// With no clip set, every point counts as inside.
bool clip_contains(pt_t p) { return !clip_now || clip_now->contains(p); }

void set_render_target(tex_t* t, uint32_t argb)
{
    SDL_Renderer* r = sdl_renderer();
    if (!r)
        return;
    // Announced before SDL switches, and withdrawn below if the switch fails, so that the recorder
    // does not go on believing in a texture target.
    draw_rec_target_texture(t && t->sdl(), t ? t->sdl() : nullptr);
    // Going back to the default target does not clear it; only a texture target is cleared on
    // entry.
    if (!t || !t->sdl()) {
        SDL_SetRenderTarget(r, nullptr);
    } else {
        if (SDL_SetRenderTarget(r, t->sdl()) != 0) {
            draw_rec_target_texture(false);
            return;
        }
        // Colour 0 asks for a transparent canvas: it is cleared to alpha 0, and blending is
        // switched on so that its untouched parts let the background through when the texture is
        // drawn later.
        if (argb == 0) {
            SDL_SetTextureBlendMode(t->sdl(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        } else {
            set_draw_color(argb);
        }
        SDL_RenderClear(r);
    }
    // Each target keeps its own clip in SDL: remember the one now in force.
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(r, &c);
        clip_now = rect_t{c.x, c.y, c.w, c.h};
    } else {
        clip_now.reset();
    }
}

// Opaque white leaves the picture's colours alone, yet the call still goes through the tint path
// so that the global draw alpha applies.
void draw_tex(tex_t* t, const rect_t& r) { copy_tinted(t, 0xFFFFFFFF, &r, nullptr); }

void draw_tex_tinted(tex_t* t, uint32_t argb, const rect_t& r) { copy_tinted(t, argb, &r, nullptr); }

void draw_tex_part(tex_t* t, const rect_t& dst, const rect_t& src) { copy_tinted(t, 0xFFFFFFFF, &dst, &src); }

void draw_tex_part_tinted(tex_t* t, uint32_t argb, const rect_t& dst, const rect_t& src)
{
    copy_tinted(t, argb, &dst, &src);
}

void draw_tex_part_alpha(tex_t* t, const rect_t& dst, const rect_t& src) { copy_tinted(t, 0xFFFFFFFF, &dst, &src); }

void draw_tex_full(tex_t* t) { copy_tinted(t, 0xFFFFFFFF, nullptr, nullptr); }

void draw_tex_tint_flip(tex_t* t, uint32_t argb, const rect_t& r, int flip)
{
    copy_tinted(t, argb, &r, nullptr, 0.0, nullptr, flip);
}

void draw_tex_flip_tinted(tex_t* t, const rect_t& r, int flip, uint32_t argb)
{
    // Colour 0 means no tint here; copy_tinted would take it as alpha 0 and draw nothing visible.
    if (argb != 0)
        copy_tinted(t, argb, &r, nullptr, 0.0, nullptr, flip);
    else
        copy_ex(t, &r, nullptr, 0.0, nullptr, flip);
}

void draw_tex_flip(tex_t* t, const rect_t& r, int flip)
{
    if (flip == 0)
        draw_tex(t, r);
    else
        copy_ex(t, &r, nullptr, 0.0, nullptr, flip);
}

void draw_tex_part_turned(tex_t* t, uint32_t argb, const rect_t& dst, const rect_t& src, double angle,
                          const pt_t* centre, int flip)
{
    copy_tinted(t, argb, &dst, &src, angle, centre, flip);
}

void draw_tex_turned(tex_t* t, uint32_t argb, const rect_t& dst, const rect_t* src, double angle, const pt_t* centre,
                     int flip)
{
    copy_tinted(t, argb, &dst, src, angle, centre, flip);
}

// Works out where a texture lands: first the fit flags set its size, then it is shrunk to fit the
// rectangle, and last it is aligned. Without fit flags a small texture keeps its own size and is
// never enlarged.
rect_t tex_aligned_rect(const rect_t& r, const tex_t* t, int flags)
{
    if (!t)
        return {r.x, r.y, 0, 0};
    // 64 bits, because the products below are formed before the division and could overflow 32
    // bits.
    int64_t w = t->width(), h = t->height();
    if ((flags & fit_width) && (flags & fit_height)) {
        w = r.w;
        // A single fit flag keeps the proportions: a 200 x 100 texture fitted to a width of 50
        // becomes 50 x 100 * 50 / 200 = 25. Both flags together stretch it to the rectangle.
        h = r.h;
    } else if ((flags & fit_width) && w > 0) {
        h = h * r.w / w;
        w = r.w;
    } else if ((flags & fit_height) && h > 0) {
        w = w * r.h / h;
        h = r.h;
    }
    // Width is limited first, then height, each time scaling the other side. A 200 x 100 texture
    // in a 100 x 20 rectangle becomes 100 x 50 and then 40 x 20. A negative rectangle side counts
    // as 0.
    if (w > r.w && w > 0) {
        h = h * std::max(r.w, 0) / w;
        w = std::max(r.w, 0);
    }
    if (h > r.h && h > 0) {
        w = w * std::max(r.h, 0) / h;
        h = std::max(r.h, 0);
    }
    rect_t out{r.x, r.y, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    // Right and bottom win over centring, and no flag means left and top. A picture 40 wide
    // centred in a width of 100 starts 30 in.
    if (flags & al_right)
        out.x = r.x + r.w - out.w;
    else if (flags & al_hcenter)
        out.x = r.x + (r.w - out.w) / 2;
    if (flags & al_bottom)
        out.y = r.y + r.h - out.h;
    else if (flags & al_vcenter)
        out.y = r.y + (r.h - out.h) / 2;
    return out;
}

void draw_tex_aligned(tex_t* t, const rect_t& r, int flags) { draw_tex(t, tex_aligned_rect(r, t, flags)); }

void draw_tex_aligned_tinted(tex_t* t, const rect_t& r, int flags, uint32_t argb)
{
    draw_tex_tinted(t, argb, tex_aligned_rect(r, t, flags));
}

void draw_tex_aligned_tint_flip(tex_t* t, const rect_t& r, int flags, uint32_t argb, int flip)
{
    draw_tex_tint_flip(t, argb, tex_aligned_rect(r, t, flags), flip);
}

void draw_tex_aligned_flip(tex_t* t, const rect_t& r, int flags, int flip)
{
    draw_tex_flip(t, tex_aligned_rect(r, t, flags), flip);
}

void fill_rect(const rect_t& r, uint32_t argb)
{
    SDL_Renderer* rd = sdl_renderer();
    if (!rd)
        return;
    rec_fill(to_sdl(r), {red(argb), green(argb), blue(argb), alpha_scaled(argb)});
}

void draw_rect(const rect_t& r, uint32_t argb)
{
    SDL_Renderer* rd = sdl_renderer();
    if (!rd)
        return;
    rec_rect(to_sdl(r), {red(argb), green(argb), blue(argb), alpha_scaled(argb)});
}

void draw_line(int x1, int y1, int x2, int y2, uint32_t argb)
{
    SDL_Renderer* rd = sdl_renderer();
    if (!rd)
        return;
    rec_line(x1, y1, x2, y2, {red(argb), green(argb), blue(argb), alpha_scaled(argb)});
}

void draw_hr2(const rect_t& r, int flags, int height) { draw_tex(hr2_tex.get(), rule_rect(r, flags, height)); }

void draw_hr2_l(const rect_t& r, int gap, int flags, int height)
{
    tex_t* t = hr2_l_tex.get();
    rect_t row = rule_rect(r, flags, height);
    // The 8 adds 4 pixels of air on each side of the gap. A width of 200 with a gap of 40 gives
    // halves of 76 and 48 free pixels between them; when the gap leaves no room, nothing is drawn.
    int half = (row.w - gap - 8) / 2;
    if (!t || half <= 0)
        return;
    draw_tex(t, {row.x, row.y, half, row.h});
    // The right half is the same picture mirrored, placed from the right edge so that it ends
    // flush with the row.
    draw_tex_tint_flip(t, 0xFFFFFFFF, {row.x + row.w - half, row.y, half, row.h}, flip_horz);
}

void draw_hr_g(const rect_t& r)
{
    tex_t* t = hr_g_tex.get();
    if (t)
        draw_tex_keep_mid(t, r, t->rect(), 32);
}

void draw_pct_bar(const rect_t& r, int pct, uint32_t argb)
{
    tex_t* frame = pct_bar_0_tex.get();
    if (frame)
        draw_tex_3slice_h(frame, r, frame->rect(), 8);
    pct = bar_pct(pct);
    rect_t fill = r;
    pct_apply(fill.w, pct);
    tex_t* bar = pct_bar_1_tex.get();
    // Below one percent, or when the fill rounds to no width, only the frame remains visible.
    if (pct < 1 || fill.w < 1 || !bar)
        return;
    // The slicing call takes no colour, so the tint is put on the texture around it and taken off
    // again for the next bar.
    tex_set_mod(bar, argb);
    draw_tex_3slice_h(bar, fill, bar->rect(), 8);
    tex_reset_mod(bar);
}

void draw_pct_bar16(const rect_t& r, int pct)
{
    // The height is fixed at 16; the height of the given rectangle is ignored.
    rect_t row{r.x, r.y, r.w, 16};
    tex_t* frame = pct_0_tex.get();
    if (frame)
        draw_tex_3slice_h(frame, row, frame->rect(), 16);
    pct = bar_pct(pct);
    rect_t fill = row;
    pct_apply(fill.w, pct);
    tex_t* bar = pct_1_tex.get();
    if (pct >= 1 && fill.w >= 1 && bar)
        draw_tex_3slice_h(bar, fill, bar->rect(), 16);
}

void draw_pct_bar_flat(const rect_t& r, int pct)
{
    rect_t row{r.x, r.y, r.w, 8};
    fill_rect(row, pct_flat_frame);
    int w = r.w;
    pct_apply(w, bar_pct(pct));
    // The fill starts one pixel in, so it first shows at a width of 2. Its 6 rows leave one row of
    // the 8-pixel frame above and below.
    if (w - 1 > 0)
        fill_rect({r.x + 1, r.y + 1, w - 1, 6}, pct_flat_fill);
}

// Unlike std::clamp, this stays defined when lo is above hi: a value below lo gives lo, and any
// other gives hi.
int clamp_i(int v, int lo, int hi) { return v < lo ? lo : std::min(v, hi); }
