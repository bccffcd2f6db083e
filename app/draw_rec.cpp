#include "app/draw_rec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/platform_sdl.h"

namespace {

// Kinds of kept calls.
enum class op_kind : int32_t { copy, fill, rect, line, clear };

// One kept call with everything that decides its pixels, so that equal calls draw equal pixels.
struct op_t {
    SDL_Texture* tex = nullptr;  // copied texture (copy only)
    double angle = 0;            // turn in degrees (copy only)
    // kind, flags, colour (draw colour or the texture's colour and alpha modulation), blend mode,
    // source, destination (or line ends), clip rectangle, turn centre, flips
    std::array<int32_t, 20> v{};
    bool operator==(const op_t&) const = default;
};

// Slots of op_t::v.
enum : int {
    v_kind,
    v_flags,
    v_colour,
    v_blend,
    v_src,
    v_dst = v_src + 4,
    v_clip = v_dst + 4,
    v_centre = v_clip + 4,
    v_flip = v_centre + 2,
};
// Flags of op_t::v[v_flags].
constexpr int32_t f_src = 0x1, f_dst = 0x2, f_centre = 0x4, f_clip = 0x8;

// Recorder state.
struct rec_t {
    bool active = false;      // a frame is being kept
    bool to_texture = false;  // the target is a texture: calls go through
    bool dirty = true;        // the next frame is presented whatever it holds
    size_t sent = 0;          // calls of this frame already sent to the renderer (flushed)
    uint64_t tex_serial = 0;  // counts texture changes
    uint64_t shown_serial = 0;    // tex_serial when the last frame was shown
    std::vector<op_t> ops;    // this frame's calls
    std::vector<op_t> shown;  // the calls of the last frame shown
    draw_rec_counts_t counts; // frames presented and skipped
    // The canvas: a target texture of the screen's logical size that holds the frame shown last,
    // so that a frame that differs in a few calls is drawn again only where they draw.
    SDL_Texture* canvas = nullptr;
    SDL_Renderer* canvas_of = nullptr;  // the renderer that made it (its textures die with it)
    SDL_Point canvas_size{};
    bool canvas_ok = false;             // the canvas holds the frame shown last
    // The textures changed lately, by the tex_serial their change made (null: not known which).
    std::vector<std::pair<uint64_t, SDL_Texture*>> changes;
};
rec_t rec;  // the one recorder

// Pack: a colour as one word, red highest.
uint32_t pack(SDL_Color c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }
// Put rectangle / get rectangle: four slots of op_t::v from an index.
void put_rect(op_t& o, int at, const SDL_Rect& r)
{
    o.v[at] = r.x;
    o.v[at + 1] = r.y;
    o.v[at + 2] = r.w;
    o.v[at + 3] = r.h;
}
SDL_Rect get_rect(const op_t& o, int at) { return {o.v[at], o.v[at + 1], o.v[at + 2], o.v[at + 3]}; }

// Keeping: a frame is recorded and the target is the screen.
bool keeping() { return rec.active && !rec.to_texture && sdl_renderer(); }

// A call drawn at once onto the screen outside a frame: the frame kept last no longer shows.
void drawn_outside()
{
    if (!rec.to_texture)
        rec.dirty = true;
}

// Op with the kind, colour and the screen's clip rectangle now in force.
op_t make_op(op_kind k, uint32_t colour)
{
    op_t o;
    o.v[v_kind] = int32_t(k);
    o.v[v_colour] = int32_t(colour);
    SDL_Renderer* r = sdl_renderer();
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(r, &c);
        o.v[v_flags] |= f_clip;
        put_rect(o, v_clip, c);
    }
    return o;
}

// Software: the renderer draws on the processor (its presents and scaled copies cost processor time).
bool software(SDL_Renderer* r)
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Keeps the screen: the renderer presents from a window surface that holds what it showed last
// (the software renderer on a window), so a frame may go over it in parts. Other renderers may
// hand back any buffer after a present.
bool keeps_screen(SDL_Renderer* r) { return software(r) && SDL_RenderGetWindow(r) != nullptr; }

// A texture's modulation and blend mode: read before a copy that sets its own, put back after.
struct tex_mods_t {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};
tex_mods_t tex_mods(SDL_Texture* t)
{
    tex_mods_t m;
    SDL_GetTextureColorMod(t, &m.r, &m.g, &m.b);
    SDL_GetTextureAlphaMod(t, &m.a);
    SDL_GetTextureBlendMode(t, &m.blend);
    return m;
}
void set_tex_mods(SDL_Texture* t, const tex_mods_t& m)
{
    SDL_SetTextureColorMod(t, m.r, m.g, m.b);
    SDL_SetTextureAlphaMod(t, m.a);
    SDL_SetTextureBlendMode(t, m.blend);
}

// Pre-scaled copies. The software renderer scales a copy that reaches past the edges of its target
// into a scratch picture of the whole destination first, however little of it shows: the fixed
// world's fog, one pixel per cell stretched over the whole map, cost a 32 MB scratch picture and
// its scaling on every frame, even when a frame was drawn again only round a pulsing mark. And a
// stretched copy cut by the clip of a part drawn again is scaled from a source rounded to whole
// pixels, so the part showed it shifted against the rest. Such copies are scaled, unclipped, into
// a picture of their visible part and drawn from there one to one, and kept while they stay where
// they are and their texture keeps its pixels (a large one only once seen over two frames running).
// The pixels are the ones the whole copy puts there, blended the same way.
namespace prescaled {

struct tex_free_t {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// One copy seen or kept scaled.
struct entry_t {
    SDL_Texture* from = nullptr;  // the copied texture
    SDL_Rect src{};               // its part copied (the whole texture when it had none)
    SDL_Rect dst{};               // where it goes
    uint64_t serial = 0;          // tex_serial when it was scaled
    uint64_t seen = 0;            // the present it was last asked for
    std::unique_ptr<SDL_Texture, tex_free_t> pic;  // the scaled pixels of the part on the canvas
};
std::vector<entry_t> entries;

// Forgets every entry; their textures went with the renderer when `gone`.
void clear(bool gone)
{
    if (gone)
        for (entry_t& e : entries)
            (void)e.pic.release();
    entries.clear();
}

// Large: the software renderer's scratch path (a scaled copy reaching past the canvas) for a
// destination larger than the canvas itself.
bool large(const SDL_Rect& d)
{
    const SDL_Point c = rec.canvas_size;
    if (d.x >= 0 && d.y >= 0 && int64_t(d.x) + d.w <= c.x && int64_t(d.y) + d.h <= c.y)
        return false;
    return int64_t(d.w) * d.h > int64_t(c.x) * c.y;
}

// Contains: the rectangle holds the other whole.
bool contains(const SDL_Rect& outer, const SDL_Rect& r)
{
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

// Changed since: the texture (or one not known) changed after that serial, as far as the list of
// late changes reaches back; beyond it, yes.
bool changed_since(uint64_t serial, SDL_Texture* t)
{
    if (serial == rec.tex_serial)
        return false;
    if (rec.changes.empty() || rec.changes.front().first > serial + 1)
        return true;
    for (const auto& [at, which] : rec.changes)
        if (at > serial && (which == nullptr || which == t))
            return true;
    return false;
}

// Scales the op's copy, unclipped, into the entry's picture of the visible part `vis`.
bool scale_into(SDL_Renderer* r, const op_t& o, entry_t& e, const SDL_Rect& vis)
{
    Uint32 fmt = 0;
    SDL_QueryTexture(o.tex, &fmt, nullptr, nullptr, nullptr);
    int pw = 0, ph = 0;
    if (e.pic)
        SDL_QueryTexture(e.pic.get(), nullptr, nullptr, &pw, &ph);
    if (!e.pic || pw != vis.w || ph != vis.h)
        e.pic.reset(SDL_CreateTexture(r, fmt, SDL_TEXTUREACCESS_TARGET, vis.w, vis.h));
    if (!e.pic || SDL_SetRenderTarget(r, e.pic.get()) != 0) {
        SDL_SetRenderTarget(r, rec.canvas);
        e.pic.reset();
        return false;
    }
    Uint8 dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, dr, dg, db, da);
    // The texture's own pixels, unblended and unmodulated: the op's blending comes when it is drawn.
    const tex_mods_t kept = tex_mods(o.tex);
    set_tex_mods(o.tex, {255, 255, 255, 255, SDL_BLENDMODE_NONE});
    const SDL_Rect at{e.dst.x - vis.x, e.dst.y - vis.y, e.dst.w, e.dst.h};
    SDL_RenderCopy(r, o.tex, &e.src, &at);
    set_tex_mods(o.tex, kept);
    SDL_SetRenderTarget(r, rec.canvas);
    e.serial = rec.tex_serial;
    ++rec.counts.prescaled;
    return true;
}

// The picture that holds the op's scaled pixels over `vis`, its part on the canvas, or null (draw
// it as it is). `cut`: the clip of a part drawn again cuts it. Switches the render target while it
// scales (`switched`): the caller's clip is gone then.
SDL_Texture* get(SDL_Renderer* r, const op_t& o, const SDL_Rect* damage, SDL_Rect& vis, bool& switched)
{
    switched = false;
    const int32_t f = o.v[v_flags];
    if (rec.canvas == nullptr || o.angle != 0 || o.v[v_flip] != 0 || !(f & f_dst) ||
        SDL_GetRenderTarget(r) != rec.canvas)
        return nullptr;
    Uint32 fmt = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(o.tex, &fmt, nullptr, &tw, &th) != 0 || SDL_ISPIXELFORMAT_FOURCC(fmt) ||
        SDL_BYTESPERPIXEL(fmt) != 4)
        return nullptr;
    const SDL_Rect src = f & f_src ? get_rect(o, v_src) : SDL_Rect{0, 0, tw, th};
    const SDL_Rect dst = get_rect(o, v_dst);
    const SDL_Rect all{0, 0, rec.canvas_size.x, rec.canvas_size.y};
    if ((dst.w == src.w && dst.h == src.h) || !SDL_IntersectRect(&dst, &all, &vis) ||
        (damage != nullptr && !SDL_HasIntersection(damage, &vis)))
        return nullptr;
    // A copy cut by its own clip is drawn as every whole frame draws it.
    const bool own_cut = (f & f_clip) && !contains(get_rect(o, v_clip), vis);
    const bool cut = damage != nullptr && !own_cut && !contains(*damage, vis);
    const bool keep = large(dst);
    if (!cut && !keep)
        return nullptr;
    if (!software(r))
        return nullptr;
    const uint64_t now = rec.counts.presented;
    // Entries not asked for lately go (a part drawn again away from a copy does not ask for it);
    // a large copy that moves every frame is never kept, as it is never seen twice in one place.
    constexpr uint64_t forget_after = 30;  // presents
    std::erase_if(entries, [now](const entry_t& e) { return e.seen + forget_after < now; });
    // At most a few pictures: the one asked for least lately goes first.
    constexpr size_t max_entries = 12;
    if (entries.size() >= max_entries)
        entries.erase(std::min_element(entries.begin(), entries.end(),
                                       [](const entry_t& a, const entry_t& b) { return a.seen < b.seen; }));
    auto it = std::find_if(entries.begin(), entries.end(), [&](const entry_t& e) {
        return e.from == o.tex && SDL_RectEquals(&e.src, &src) && SDL_RectEquals(&e.dst, &dst);
    });
    if (it == entries.end()) {
        entries.push_back({o.tex, src, dst, 0, now, nullptr});
        it = entries.end() - 1;
        // A large copy seen the first time goes as it is, unless a part's clip cuts it.
        if (!cut)
            return nullptr;
    }
    entry_t& e = *it;
    // A large copy kept only when seen over two frames running: not one seen once long ago.
    if (!cut && !e.pic && e.seen + 1 < now) {
        e.seen = now;
        return nullptr;
    }
    e.seen = now;
    // Other textures' changes (a new text, a redrawn mini-map) leave its scaled pixels as they are.
    if (e.pic && !changed_since(e.serial, o.tex)) {
        e.serial = rec.tex_serial;
        return e.pic.get();
    }
    switched = true;
    return scale_into(r, o, e, vis) ? e.pic.get() : nullptr;
}

}  // namespace prescaled

bool op_area(const op_t& o, SDL_Rect& out);

// Sends kept calls to the renderer with the clip of each; the clip in force is put back after.
// With a damage rectangle every call is clipped to it too, and calls outside it are left out.
void send(size_t from, const SDL_Rect* damage = nullptr)
{
    SDL_Renderer* r = sdl_renderer();
    if (!r || from >= rec.ops.size())
        return;
    const bool live_on = SDL_RenderIsClipEnabled(r);
    SDL_Rect live{};
    if (live_on)
        SDL_RenderGetClipRect(r, &live);
    bool clip_on = live_on;
    SDL_Rect clip = live;
    for (size_t i = from; i < rec.ops.size(); ++i) {
        const op_t& o = rec.ops[i];
        bool on = o.v[v_flags] & f_clip;
        SDL_Rect c = get_rect(o, v_clip);
        // A call that draws nowhere in the part is left out: clipped to nothing, the software
        // renderer would still scale a large copy whole (a world map's overlays, 20 ms a frame).
        SDL_Rect area;
        if (damage != nullptr && ((on && !SDL_HasIntersection(&c, damage)) ||
                                  (op_area(o, area) && !SDL_HasIntersection(&area, damage))))
            continue;
        ++rec.counts.calls_sent;
        bool switched = false;
        SDL_Rect vis{};
        SDL_Texture* pre =
            op_kind(o.v[v_kind]) == op_kind::copy ? prescaled::get(r, o, damage, vis, switched) : nullptr;
        if (switched) {
            // A new target leaves the clip off.
            clip_on = false;
            clip = {};
        }
        if (damage != nullptr) {
            if (on && !SDL_IntersectRect(&c, damage, &c))
                continue;
            if (!on)
                c = *damage;
            on = true;
        }
        if (on != clip_on || (on && (c.x != clip.x || c.y != clip.y || c.w != clip.w || c.h != clip.h))) {
            SDL_RenderSetClipRect(r, on ? &c : nullptr);
            clip_on = on;
            clip = c;
        }
        const uint32_t col = uint32_t(o.v[v_colour]);
        const Uint8 cr = Uint8(col >> 24), cg = Uint8(col >> 16), cb = Uint8(col >> 8), ca = Uint8(col);
        const SDL_Rect d = get_rect(o, v_dst);
        switch (op_kind(o.v[v_kind])) {
        case op_kind::copy: {
            // The texture's modulation now may differ from the one it was kept with: put it back.
            SDL_Texture* t = pre ? pre : o.tex;
            const tex_mods_t kept = tex_mods(t);
            set_tex_mods(t, {cr, cg, cb, ca, SDL_BlendMode(o.v[v_blend])});
            if (pre) {
                // The scaled pixels of the visible part, copied one to one.
                const SDL_Rect whole{0, 0, vis.w, vis.h};
                SDL_RenderCopy(r, pre, &whole, &vis);
            } else {
                const SDL_Rect s = get_rect(o, v_src);
                const SDL_Point ctr{o.v[v_centre], o.v[v_centre + 1]};
                const int32_t f = o.v[v_flags];
                SDL_RenderCopyEx(r, o.tex, f & f_src ? &s : nullptr, f & f_dst ? &d : nullptr, o.angle,
                                 f & f_centre ? &ctr : nullptr, SDL_RendererFlip(o.v[v_flip]));
            }
            set_tex_mods(t, kept);
            break;
        }
        case op_kind::fill:
            SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
            SDL_RenderFillRect(r, &d);
            break;
        case op_kind::rect:
            SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
            SDL_RenderDrawRect(r, &d);
            break;
        case op_kind::line:
            SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
            SDL_RenderDrawLine(r, d.x, d.y, d.w, d.h);
            break;
        case op_kind::clear:
            SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
            if (damage != nullptr) {
                // A clear ignores the clip: the damaged part is filled instead, replacing its pixels.
                SDL_BlendMode bm = SDL_BLENDMODE_BLEND;
                SDL_GetRenderDrawBlendMode(r, &bm);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(r, &c);
                SDL_SetRenderDrawBlendMode(r, bm);
            } else {
                SDL_RenderClear(r);
            }
            break;
        }
    }
    if (clip_on != live_on || (live_on && (clip.x != live.x || clip.y != live.y || clip.w != live.w || clip.h != live.h)))
        SDL_RenderSetClipRect(r, live_on ? &live : nullptr);
    rec.sent = rec.ops.size();
}

// A colour call (fill, outline, line, clear): kept, or drawn at once.
void colour_call(op_kind k, const SDL_Rect& d, SDL_Color c)
{
    SDL_Renderer* r = sdl_renderer();
    if (!r)
        return;
    if (keeping()) {
        op_t o = make_op(k, pack(c));
        put_rect(o, v_dst, d);
        rec.ops.push_back(o);
        return;
    }
    drawn_outside();
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    switch (k) {
    case op_kind::fill:
        SDL_RenderFillRect(r, &d);
        break;
    case op_kind::rect:
        SDL_RenderDrawRect(r, &d);
        break;
    case op_kind::line:
        SDL_RenderDrawLine(r, d.x, d.y, d.w, d.h);
        break;
    default:
        SDL_RenderClear(r);
        break;
    }
}


// Pixels a kept call may touch: its destination (a turned copy's circle round it), else everything.
bool op_area(const op_t& o, SDL_Rect& out)
{
    const bool has_dst = op_kind(o.v[v_kind]) != op_kind::clear &&
                         (op_kind(o.v[v_kind]) != op_kind::copy || (o.v[v_flags] & f_dst));
    if (!has_dst)
        return false;
    SDL_Rect d = get_rect(o, v_dst);
    if (op_kind(o.v[v_kind]) == op_kind::line)
        d = {std::min(d.x, d.w), std::min(d.y, d.h), std::abs(d.w - d.x) + 1, std::abs(d.h - d.y) + 1};
    if (o.angle != 0) {
        const int32_t n = d.w + d.h;
        d = {d.x + d.w / 2 - n / 2, d.y + d.h / 2 - n / 2, n, n};
    }
    if (o.v[v_flags] & f_clip) {
        const SDL_Rect c = get_rect(o, v_clip);
        if (!SDL_IntersectRect(&d, &c, &d))
            d = {};
    }
    out = {d.x - 1, d.y - 1, d.w + 2, d.h + 2};
    return true;
}

// Screen rectangle: the screen's logical size (the canvas's size), from the origin.
SDL_Rect screen_rect(SDL_Renderer* r)
{
    SDL_Point sz{};
    SDL_RenderGetLogicalSize(r, &sz.x, &sz.y);
    if (sz.x == 0 || sz.y == 0)
        SDL_GetRendererOutputSize(r, &sz.x, &sz.y);
    return {0, 0, sz.x, sz.y};
}

// Damage: the rectangles of the screen `all` where this frame's calls differ from the ones shown,
// overlapping ones merged (none when they differ only off the screen: a pulsing mark on a site
// beyond the view's edge); false when the whole screen must be drawn again.
bool damage_of(std::vector<SDL_Rect>& out, const SDL_Rect& all)
{
    out.clear();
    if (rec.ops.size() != rec.shown.size())
        return false;
    for (size_t i = 0; i < rec.ops.size(); ++i) {
        if (rec.ops[i] == rec.shown[i])
            continue;
        for (const op_t* o : {&rec.ops[i], &rec.shown[i]}) {
            SDL_Rect a;
            if (!op_area(*o, a))
                return false;
            // Off the screen a part shows nothing, yet drawing it again sent every large copy
            // reaching there through the software renderer's whole-size scaling (a world map's
            // unexplored cover: 30 MB cleared and scaled on each frame).
            if (SDL_IntersectRect(&a, &all, &a))
                out.push_back(a);
        }
    }
    // Merge until no two overlap: each part is then drawn once.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < out.size() && !merged; ++i)
            for (size_t j = i + 1; j < out.size(); ++j)
                if (SDL_HasIntersection(&out[i], &out[j])) {
                    SDL_UnionRect(&out[i], &out[j], &out[i]);
                    out.erase(out.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
    }
    return true;
}

// Canvas format: the window's own 32-bit format under the software renderer, else ARGB. The canvas
// is opaque; in the window's format its scaled copy onto a window of another size is one stretch,
// where another format first went through two whole-screen scratch pictures on every present.
Uint32 canvas_format(SDL_Renderer* r)
{
    if (!keeps_screen(r))
        return SDL_PIXELFORMAT_ARGB8888;
    const Uint32 f = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(r));
    const bool rgb32 = f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_BGR888 || f == SDL_PIXELFORMAT_ARGB8888 ||
                       f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_RGBA8888 || f == SDL_PIXELFORMAT_BGRA8888;
    return rgb32 ? f : SDL_PIXELFORMAT_ARGB8888;
}

// Canvas ready: the canvas exists at the screen's logical size (made again when that changed).
bool canvas_ready(SDL_Renderer* r)
{
    if (rec.canvas_of != r) {
        rec.canvas = nullptr;  // a renderer's textures go with it
        rec.canvas_ok = false;
        prescaled::clear(true);
    }
    SDL_Point sz{};
    SDL_RenderGetLogicalSize(r, &sz.x, &sz.y);
    if (sz.x == 0 || sz.y == 0)
        SDL_GetRendererOutputSize(r, &sz.x, &sz.y);
    if (rec.canvas && (sz.x != rec.canvas_size.x || sz.y != rec.canvas_size.y)) {
        SDL_DestroyTexture(rec.canvas);
        rec.canvas = nullptr;
        prescaled::clear(false);
    }
    if (!rec.canvas && sz.x > 0 && sz.y > 0) {
        rec.canvas = SDL_CreateTexture(r, canvas_format(r), SDL_TEXTUREACCESS_TARGET, sz.x, sz.y);
        rec.canvas_of = r;
        rec.canvas_size = sz;
        rec.canvas_ok = false;
        if (rec.canvas)
            SDL_SetTextureBlendMode(rec.canvas, SDL_BLENDMODE_NONE);
    }
    return rec.canvas != nullptr;
}

// Tiles of a scaled screen. The software renderer scales each copy of a part of the canvas on its
// own, rounding its edges and its step: a part copied alone lands up to a few pixels away from the
// pixels the whole canvas's stretch put around it (a tooltip over an animated map showed strips of
// its letters shifted). So a scaled screen is always copied in the same fixed tiles, whole frames
// and parts alike, each from its own canvas rectangle to its own window pixels: a window pixel is
// then always made by the same copy, whichever frame drew it.
namespace screen_tiles {

constexpr int32_t tile = 64;  // a tile's side on the canvas

// Scaled: the logical screen is stretched onto a window of another size.
bool scaled(SDL_Renderer* r)
{
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(r, &lw, &lh);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    return lw > 0 && lh > 0 && (sx != 1.0f || sy != 1.0f);
}

// Copies the tiles marked (row by row over the canvas) from the canvas to the window, in window
// pixels with the logical scaling off for the time of the copy; each tile's window edges come from
// the one mapping SDL's scaling uses (viewport and scale), so neighbours meet without gaps.
void copy(SDL_Renderer* r, const std::vector<bool>& marked, int32_t cols)
{
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Rect vp{};
    SDL_RenderGetViewport(r, &vp);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(r, &lw, &lh);
    const bool clip_on = SDL_RenderIsClipEnabled(r);
    SDL_Rect clip{};
    if (clip_on)
        SDL_RenderGetClipRect(r, &clip);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetLogicalSize(r, 0, 0);
    const auto wx = [&](int32_t x) { return int32_t(std::lround((double(vp.x) + x) * sx)); };
    const auto wy = [&](int32_t y) { return int32_t(std::lround((double(vp.y) + y) * sy)); };
    const SDL_Point c = rec.canvas_size;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (!marked[i])
            continue;
        const int32_t x = int32_t(i % size_t(cols)) * tile, y = int32_t(i / size_t(cols)) * tile;
        const SDL_Rect from{x, y, std::min(tile, c.x - x), std::min(tile, c.y - y)};
        const SDL_Rect to{wx(x), wy(y), wx(x + from.w) - wx(x), wy(y + from.h) - wy(y)};
        if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0)
            SDL_RenderCopy(r, rec.canvas, &from, &to);
    }
    SDL_RenderSetLogicalSize(r, lw, lh);
    if (clip_on)
        SDL_RenderSetClipRect(r, &clip);
}

// Presents the canvas on a scaled screen: the tiles under the parts, or every tile (no parts).
void present(SDL_Renderer* r, const std::vector<SDL_Rect>* parts)
{
    const SDL_Point c = rec.canvas_size;
    const int32_t cols = (c.x + tile - 1) / tile, rows = (c.y + tile - 1) / tile;
    std::vector<bool> marked(size_t(cols) * size_t(rows), parts == nullptr);
    if (parts != nullptr)
        for (const SDL_Rect& p : *parts) {
            const int32_t x0 = std::max(0, p.x) / tile, y0 = std::max(0, p.y) / tile;
            const int32_t x1 = std::min(cols - 1, (p.x + p.w - 1) / tile), y1 = std::min(rows - 1, (p.y + p.h - 1) / tile);
            for (int32_t ty = y0; ty <= y1; ++ty)
                for (int32_t tx = x0; tx <= x1; ++tx)
                    marked[size_t(ty) * size_t(cols) + size_t(tx)] = true;
        }
    copy(r, marked, cols);
}

}  // namespace screen_tiles

// Present on the canvas: the frame is drawn into the canvas, only in its damaged parts when the
// canvas holds the frame before and no texture changed, then the canvas is shown. False when the
// canvas cannot be used (the frame then goes straight to the screen).
bool present_canvas(SDL_Renderer* r)
{
    if (rec.sent != 0 || !canvas_ready(r))
        return false;
    std::vector<SDL_Rect> damage;
    const bool part = rec.canvas_ok && !rec.dirty && rec.tex_serial == rec.shown_serial &&
                      damage_of(damage, screen_rect(r));
    if (SDL_SetRenderTarget(r, rec.canvas) != 0)
        return false;
    if (part) {
        for (const SDL_Rect& d : damage)
            send(0, &d);
        ++rec.counts.partial;
    } else
        send(0);
    SDL_SetRenderTarget(r, nullptr);
    const SDL_Rect all{0, 0, rec.canvas_size.x, rec.canvas_size.y};
    if (keeps_screen(r) && screen_tiles::scaled(r)) {
        std::vector<SDL_Rect> grown;
        for (const SDL_Rect& d : damage)
            grown.push_back({d.x - 2, d.y - 2, d.w + 4, d.h + 4});
        screen_tiles::present(r, part ? &grown : nullptr);
        if (part)
            ++rec.counts.partial_copies;
    } else if (part && keeps_screen(r)) {
        // The screen still shows the frame before: only the changed parts go over it. A margin of
        // two pixels covers the rounding of a scaled copy at the parts' edges.
        for (const SDL_Rect& d : damage) {
            const SDL_Rect grown{d.x - 2, d.y - 2, d.w + 4, d.h + 4};
            SDL_Rect p;
            if (SDL_IntersectRect(&grown, &all, &p))
                SDL_RenderCopy(r, rec.canvas, &p, &p);
        }
        ++rec.counts.partial_copies;
    } else
        SDL_RenderCopy(r, rec.canvas, nullptr, &all);
    rec.canvas_ok = true;
    return true;
}
}  // namespace

void draw_rec_begin()
{
    rec.active = sdl_renderer() != nullptr;
    rec.ops.clear();
    rec.sent = 0;
}

bool draw_rec_active() { return rec.active; }

void draw_rec_flush()
{
    if (!rec.active)
        return;
    send(rec.sent);
}

bool draw_rec_present()
{
    SDL_Renderer* r = sdl_renderer();
    const bool was_active = rec.active;
    rec.active = false;
    if (!r)
        return false;
    if (!was_active) {
        SDL_RenderPresent(r);
        ++rec.counts.presented;
        return true;
    }
    // Something already sent this frame is in the back buffer: it must be shown.
    if (!rec.dirty && rec.sent == 0 && rec.tex_serial == rec.shown_serial) {
        // Calls that differ only off the screen show the same picture: kept as the ones shown, so
        // the next frame is measured against them.
        std::vector<SDL_Rect> damage;
        if (rec.ops == rec.shown || (damage_of(damage, screen_rect(r)) && damage.empty())) {
            rec.shown.swap(rec.ops);
            rec.ops.clear();
            ++rec.counts.skipped;
            return false;
        }
    }
    if (!present_canvas(r)) {
        send(rec.sent);
        rec.canvas_ok = false;
    }
    SDL_RenderPresent(r);
    ++rec.counts.presented;
    rec.shown.swap(rec.ops);
    rec.ops.clear();
    rec.sent = 0;
    rec.shown_serial = rec.tex_serial;
    rec.dirty = false;
    return true;
}

void draw_rec_invalidate()
{
    rec.dirty = true;
    rec.canvas_ok = false;
}

void draw_rec_reset()
{
    rec.active = false;
    rec.to_texture = false;
    rec.dirty = true;
    rec.sent = 0;
    rec.ops.clear();
    rec.shown.clear();
    rec.counts = {};
    // Called around a renderer's end or start: the canvas died with the renderer that made it.
    rec.canvas = nullptr;
    rec.canvas_of = nullptr;
    rec.canvas_ok = false;
    prescaled::clear(true);
}

void draw_rec_tex_changed(SDL_Texture* t)
{
    ++rec.tex_serial;
    // A short list: a kept scaling older than it is made again.
    constexpr size_t keep = 64;
    if (rec.changes.size() >= keep)
        rec.changes.erase(rec.changes.begin());
    rec.changes.emplace_back(rec.tex_serial, t);
}

void draw_rec_target_texture(bool on, SDL_Texture* t)
{
    // Calls kept before the switch must reach the screen before the texture they may show changes.
    if (on && !rec.to_texture)
        draw_rec_flush();
    rec.to_texture = on;
    if (on)
        draw_rec_tex_changed(t);
}

draw_rec_counts_t draw_rec_counts() { return rec.counts; }

void rec_copy(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, double angle, const SDL_Point* centre,
              SDL_RendererFlip flip)
{
    SDL_Renderer* r = sdl_renderer();
    if (!r || !t)
        return;
    if (!keeping()) {
        drawn_outside();
        SDL_RenderCopyEx(r, t, src, dst, angle, centre, flip);
        return;
    }
    const tex_mods_t m = tex_mods(t);
    op_t o = make_op(op_kind::copy, pack({m.r, m.g, m.b, m.a}));
    o.tex = t;
    o.angle = angle;
    o.v[v_blend] = int32_t(m.blend);
    o.v[v_flip] = int32_t(flip);
    if (src) {
        o.v[v_flags] |= f_src;
        put_rect(o, v_src, *src);
    }
    if (dst) {
        o.v[v_flags] |= f_dst;
        put_rect(o, v_dst, *dst);
    }
    if (centre) {
        o.v[v_flags] |= f_centre;
        o.v[v_centre] = centre->x;
        o.v[v_centre + 1] = centre->y;
    }
    rec.ops.push_back(o);
}

void rec_fill(const SDL_Rect& r, SDL_Color c) { colour_call(op_kind::fill, r, c); }
void rec_rect(const SDL_Rect& r, SDL_Color c) { colour_call(op_kind::rect, r, c); }
void rec_line(int x1, int y1, int x2, int y2, SDL_Color c) { colour_call(op_kind::line, {x1, y1, x2, y2}, c); }
void rec_clear(SDL_Color c) { colour_call(op_kind::clear, {}, c); }
