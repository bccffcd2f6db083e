// Slicing of skins: three-slice, nine-slice, kept middles and the window skin modes.
#include <SDL.h>

#include <algorithm>

#include "app/draw.h"
#include "app/draw_in.h"
#include "app/draw_rec.h"
#include "app/platform_sdl.h"

namespace {

// Alpha scope: while a skin is drawn, a texture without its own alpha modulation takes the draw
// alpha, so that skins fade with everything else.
class alpha_scope_t {
public:
    explicit alpha_scope_t(tex_t* t) : t_(t)
    {
        Uint8 a = 255;
        // Only a texture whose own modulation is still 255 is changed, so a caller's own fade is
        // kept and a nested scope on the same texture does nothing.
        if (t_ && t_->sdl() && draw_alpha() < 255 && SDL_GetTextureAlphaMod(t_->sdl(), &a) == 0 && a == 255) {
            SDL_SetTextureAlphaMod(t_->sdl(), static_cast<Uint8>(draw_alpha()));
            set_ = true;
        }
    }
    ~alpha_scope_t()
    {
        // Putting back 255 is exact, since the constructor acts on no other value. A recorded copy
        // is unaffected, as rec_copy takes the modulation at the time of the call.
        if (set_)
            SDL_SetTextureAlphaMod(t_->sdl(), 255);
    }
    // A copy would carry set_ along and restore the alpha while the first scope is still drawing.
    alpha_scope_t(const alpha_scope_t&) = delete;
    alpha_scope_t& operator=(const alpha_scope_t&) = delete;

private:
    tex_t* t_;         // texture drawn
    bool set_ = false; // its alpha was changed here
};

// Raw copy of a part with the texture's current modulation; empty parts draw nothing.
void part(tex_t* t, const rect_t& dst, const rect_t& src)
{
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0)
        return;
    SDL_Rect d = to_sdl(dst), s = to_sdl(src);
    rec_copy(t->sdl(), &s, &d, 0.0, nullptr, SDL_FLIP_NONE);
}

// Destination cap: the cap, or (length - 1) / 2 when two caps do not fit.
int dst_cap(int cap, int length) { return 2 * cap < length ? cap : (length - 1) / 2; }

// Horizontal three-slice without the alpha scope.
void slice3_h(tex_t* t, const rect_t& dst, const rect_t& src, int cap)
{
    if (dst.w == src.w) {
        part(t, dst, src);
        return;
    }
    // With cap 16 and width 40 the caps stay 16 and the middle gets 8; with width 20 they shrink
    // to (20 - 1) / 2 = 9 and the middle gets 2. Only the destination shrinks: the full source cap
    // is squeezed into it.
    int dc = dst_cap(cap, dst.w);
    part(t, {dst.x, dst.y, dc, dst.h}, {src.x, src.y, cap, src.h});
    part(t, {dst.x + dst.w - dc, dst.y, dc, dst.h}, {src.x + src.w - cap, src.y, cap, src.h});
    part(t, {dst.x + dc, dst.y, dst.w - 2 * dc, dst.h}, {src.x + cap, src.y, src.w - 2 * cap, src.h});
}

// Vertical three-slice without the alpha scope.
void slice3_v(tex_t* t, const rect_t& dst, const rect_t& src, int cap)
{
    if (dst.h == src.h) {
        part(t, dst, src);
        return;
    }
    // A source without a middle row draws nothing here, while slice3_h still draws its caps and
    // loses only the middle. The equal-height copy above comes first, so it works for such a
    // source too.
    if (src.h <= 2 * cap)
        return;
    int dc = dst_cap(cap, dst.h);
    part(t, {dst.x, dst.y, dst.w, dc}, {src.x, src.y, src.w, cap});
    part(t, {dst.x, dst.y + dst.h - dc, dst.w, dc}, {src.x, src.y + src.h - cap, src.w, cap});
    part(t, {dst.x, dst.y + dc, dst.w, dst.h - 2 * dc}, {src.x, src.y + cap, src.w, src.h - 2 * cap});
}

// A usable texture.
bool usable(const tex_t* t) { return t && t->sdl() && sdl_renderer(); }

}  // namespace

void draw_tex_3slice_h(tex_t* t, const rect_t& dst, const rect_t& src, int cap)
{
    if (!usable(t))
        return;
    alpha_scope_t a(t);
    slice3_h(t, dst, src, cap);
}

void draw_tex_3slice_v(tex_t* t, const rect_t& dst, const rect_t& src, int cap)
{
    if (!usable(t))
        return;
    alpha_scope_t a(t);
    slice3_v(t, dst, src, cap);
}

void draw_tex_9slice(tex_t* t, const rect_t& dst, const rect_t& src, int border)
{
    if (!usable(t))
        return;
    alpha_scope_t a(t);
    if (dst.w == src.w && dst.h == src.h) {
        part(t, dst, src);
    } else if (dst.w == src.w) {
        slice3_v(t, dst, src, border);
    } else if (dst.h == src.h) {
        slice3_h(t, dst, src, border);
    } else {
        // Rows are cut here by height, then slice3_h cuts each by width. A 100x50 target with
        // border 16 gets rows of 16, 18 and 16, each split into 16, 68 and 16.
        int db = dst_cap(border, dst.h);
        slice3_h(t, {dst.x, dst.y, dst.w, db}, {src.x, src.y, src.w, border}, border);
        slice3_h(t, {dst.x, dst.y + dst.h - db, dst.w, db}, {src.x, src.y + src.h - border, src.w, border}, border);
        slice3_h(t, {dst.x, dst.y + db, dst.w, dst.h - 2 * db}, {src.x, src.y + border, src.w, src.h - 2 * border},
                 border);
    }
}

// The middle keeps its width of `keep` pixels and only the two sides stretch.
void draw_tex_keep_mid(tex_t* t, const rect_t& dst, const rect_t& src, int keep)
{
    if (!usable(t) || keep >= src.w)
        return;
    alpha_scope_t a(t);
    if (dst.w == src.w) {
        part(t, dst, src);
        return;
    }
    // Source width 101, target width 151 and keep 20 give sides of 40 and 65. The right side then
    // starts at 85 and is 66 wide; source column 60, left over by the rounding, is not drawn.
    int src_side = (src.w - keep) / 2, dst_side = (dst.w - keep) / 2;
    if (src_side > 0 && dst_side > 0) {
        part(t, {dst.x, dst.y, dst_side, dst.h}, {src.x, src.y, src_side, src.h});
        // The right side takes what is left, so an odd remainder leaves no gap.
        int right_x = dst.x + dst_side + keep;
        part(t, {right_x, dst.y, dst.x + dst.w - right_x, dst.h},
             {src.x + src.w - src_side, src.y, src_side, src.h});
    }
    part(t, {dst.x + dst_side, dst.y, keep, dst.h}, {src.x + src_side, src.y, keep, src.h});
}

// Mode bits are tested in the order nine-slice, horizontal, vertical, and the first one set wins;
// with none set the whole texture is stretched.
void draw_skin(int mode, tex_t* t, const rect_t& dst, int cap)
{
    if (!usable(t))
        return;
    rect_t src = t->rect();
    if (mode & skin_9) {
        draw_tex_9slice(t, dst, src, cap > 0 ? cap : 16);
    } else if (mode & skin_3h) {
        if (cap <= 0) {
            cap = src.h;
            // The cap starts at the texture's height and is halved until two caps leave a middle:
            // a 40x32 texture goes from 32 to 16, as 2 * 16 < 40. A width of 2 or less ends at 0
            // and draws nothing.
            while (cap > 0 && 2 * cap >= src.w)
                cap /= 2;
            if (cap == 0)
                return;
        }
        draw_tex_3slice_h(t, dst, src, cap);
    } else if (mode & skin_3v) {
        if (cap <= 0) {
            cap = src.w;
            while (cap > 0 && 2 * cap >= src.h)
                cap /= 2;
            if (cap == 0)
                return;
        }
        draw_tex_3slice_v(t, dst, src, cap);
    } else {
        // The slicing functions open their own scope; part does not, so this branch needs one.
        alpha_scope_t a(t);
        part(t, dst, src);
    }
}

rect_t skin_state_src(const tex_t* t, int state, int kind)
{
    if (!t)
        return {};
    rect_t r = t->rect();
    // An out-of-range state takes the nearest of the five cells, so the result stays inside the
    // texture.
    state = std::clamp(state, 0, 4);
    if (kind == 1) {
        // The division rounds down: a height of 52 gives cells of 10, state 4 starts at 40, and
        // the last 2 rows belong to no state.
        int row = r.h / 5;
        return {0, state * row, r.w, row};
    }
    if (kind == 2) {
        int col = r.w / 5;
        return {state * col, 0, col, r.h};
    }
    return r;
}
