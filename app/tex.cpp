#include "app/tex.h"

#include <SDL.h>
#include <SDL_image.h>

#include <future>
#include <map>
#include <string>

#include "app/draw_core.h"
#include "app/draw_rec.h"
#include "app/platform_sdl.h"
#include "base/path.h"

namespace {

// Largest side made when the renderer reports no limit (the software renderer): a bigger
// request is a mistake that would only exhaust memory.
constexpr int no_limit_cap = 16384;

// Surface as a texture of the given access, its pixels copied.
SDL_Texture* texture_from_surface(SDL_Renderer* r, SDL_Surface* s, int access)
{
    surface_holder converted;
    // Palette images have no texture format of their own.
    if (SDL_ISPIXELFORMAT_INDEXED(s->format->format) || s->format->BytesPerPixel < 2) {
        converted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted)
            return nullptr;
    }
    SDL_Surface* src = converted ? converted.get() : s;
    SDL_Texture* t = SDL_CreateTexture(r, src->format->format, access, src->w, src->h);
    if (!t)
        return nullptr;
    bool locked = SDL_MUSTLOCK(src) && SDL_LockSurface(src) == 0;
    int rc = SDL_UpdateTexture(t, nullptr, src->pixels, src->pitch);
    if (locked)
        SDL_UnlockSurface(src);
    if (rc != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetSurfaceColorMod(s, &cr, &cg, &cb);
    SDL_GetSurfaceAlphaMod(s, &ca);
    SDL_SetTextureColorMod(t, cr, cg, cb);
    SDL_SetTextureAlphaMod(t, ca);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!SDL_HasColorKey(s))
        SDL_GetSurfaceBlendMode(s, &mode);
    SDL_SetTextureBlendMode(t, mode);
    return t;
}

// Decodings started ahead, by native path.
std::map<std::string, std::future<surface_holder>>& prefetched()
{
    static std::map<std::string, std::future<surface_holder>> m;
    return m;
}

// The decoded pixels of a path decoded ahead, none when no decoding was started for it.
surface_holder take_prefetched(const std::string& native)
{
    auto& m = prefetched();
    auto it = m.find(native);
    if (it == m.end())
        return {};
    surface_holder s = it->second.get();
    m.erase(it);
    return s;
}

}  // namespace

void tex_prefetch(const Str& path)
{
    std::string native = path_native(path);
    auto& m = prefetched();
    if (m.contains(native))
        return;
    // Every loader the platform step starts is started here, on the caller's thread: the worker
    // and that later start then find nothing left to set up.
    if (!(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG))
        return;
    m.emplace(native, std::async(std::launch::async, [native] { return surface_holder{IMG_Load(native.c_str())}; }));
}

void tex_prefetch_drop() { prefetched().clear(); }

tex_t::~tex_t() { release(); }

void tex_t::release()
{
    // A texture outlives its renderer only by mistake; SDL freed it together with the renderer.
    if (tex_ && gen_ == renderer_gen() && sdl_renderer())
        SDL_DestroyTexture(tex_);
    tex_ = nullptr;
    size_ = {};
    format_ = 0;
}

void tex_t::adopt(SDL_Texture* t)
{
    release();
    tex_ = t;
    gen_ = renderer_gen();
    if (t)
        draw_rec_tex_changed(t);
    if (t)
        SDL_QueryTexture(t, &format_, nullptr, &size_.w, &size_.h);
}

bool tex_t::load(const Str& path, int access)
{
    release();
    SDL_Renderer* r = sdl_renderer();
    if (!r)
        return false;
    std::string native = path_native(path);
    surface_holder s = take_prefetched(native);
    if (!s)
        s.reset(IMG_Load(native.c_str()));
    if (!s)
        return false;
    adopt(access == 0 ? SDL_CreateTextureFromSurface(r, s.get()) : texture_from_surface(r, s.get(), access));
    return tex_ != nullptr;
}

bool tex_t::create(sz_t size, int kind, int access)
{
    release();
    SDL_Renderer* r = sdl_renderer();
    if (!r || size.w <= 0 || size.h <= 0)
        return false;
    uint32_t format = 0;
    if (kind == tex_px_argb32)
        format = SDL_PIXELFORMAT_ARGB8888;
    else if (kind == tex_px_16)
        format = SDL_PIXELFORMAT_ARGB4444;
    else
        return false;
    sz_t max = max_texture_size();
    int max_w = max.w > 0 ? max.w : no_limit_cap, max_h = max.h > 0 ? max.h : no_limit_cap;
    if (size.w > max_w || size.h > max_h)
        return false;
    adopt(SDL_CreateTexture(r, format, access, size.w, size.h));
    return tex_ != nullptr;
}

bool tex_t::create_streaming(sz_t size)
{
    if (!create(size, tex_px_argb32, SDL_TEXTUREACCESS_STREAMING))
        return false;
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
    return true;
}

sz_t tex_t::size() const { return size_; }

int tex_t::px_kind() const
{
    switch (format_) {
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGRA8888:
    case SDL_PIXELFORMAT_ARGB8888:
        return tex_px_argb32;
    case SDL_PIXELFORMAT_ARGB4444:
    case tex_px_format_16:
        return tex_px_16;
    default:
        return 0;
    }
}

int tex_t::access() const
{
    int a = 0;
    if (tex_)
        SDL_QueryTexture(tex_, nullptr, &a, nullptr, nullptr);
    return a;
}

void* tex_t::lock(const rect_t* r)
{
    if (!tex_)
        return nullptr;
    SDL_Rect area{0, 0, size_.w, size_.h};
    if (r)
        area = {r->x, r->y, r->w, r->h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex_, r ? &area : nullptr, &pixels, &pitch) != 0)
        return nullptr;
    lock_ = {area.x, area.y, area.w, area.h};
    return pixels;
}

void tex_t::unlock()
{
    if (tex_) {
        SDL_UnlockTexture(tex_);
        draw_rec_tex_changed(tex_);
    }
    lock_ = {};
}

bool tex_t::touch(const rect_t& r)
{
    lock(&r);
    unlock();
    return true;
}

void tex_t::put_pixel(void* pixels, int x, int y, uint32_t value) const
{
    // Rows are the texture's width long; staying inside the locked area keeps every write in
    // the buffer, and 16-bit textures have no room for 32-bit values.
    if (!pixels || x < 0 || y < 0 || x >= lock_.w || y >= lock_.h || px_kind() != tex_px_argb32)
        return;
    static_cast<uint32_t*>(pixels)[static_cast<size_t>(y) * static_cast<size_t>(size_.w) + static_cast<size_t>(x)] = value;
}
