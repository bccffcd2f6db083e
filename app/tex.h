// Textures and the image cache: pictures found by name under "gfx/" (mods first), loaded once
// and kept until shutdown, icons at pixel sizes, and the "null" placeholder.
#pragma once

#include <cstdint>
#include <memory>

#include "base/geom.h"
#include "base/str.h"

struct SDL_Texture;

// Data wrapper: base of the objects that own one library object (textures, fonts).
class data_wrapper_t {
public:
    virtual ~data_wrapper_t() = default;
    data_wrapper_t(const data_wrapper_t&) = delete;
    data_wrapper_t& operator=(const data_wrapper_t&) = delete;

protected:
    data_wrapper_t() = default;
};

// Texture pixel kind 1: 32-bit ARGB.
inline constexpr int tex_px_argb32 = 1;
// Texture pixel kind 2: 16 bits per pixel (made as ARGB4444).
inline constexpr int tex_px_16 = 2;
// The 16-bit format value that pixel kind 2 names; no published SDL format has it.
inline constexpr uint32_t tex_px_format_16 = 0x15361002;

// Texture: one SDL texture of the program's renderer (none when empty).
class tex_t : public data_wrapper_t {
public:
    tex_t() = default;
    ~tex_t() override;

    // Load: the file decoded (or its pixels decoded ahead, see tex_prefetch); access 0 makes the
    // texture the renderer prefers for them, any other access copies them into a texture of that
    // access. True on success.
    virtual bool load(const Str& path, int access);
    // Create: an empty texture of kind 1 (ARGB8888) or 2 (16-bit); false for another kind, a size
    // of 0 or less, or one above the renderer's maximum.
    virtual bool create(sz_t size, int kind, int access);
    // Size: {w, h}, {0, 0} without a texture.
    virtual sz_t size() const;
    // Pixel kind: 1 for the 32-bit formats, 2 for the 16-bit one, else 0.
    virtual int px_kind() const;
    // Access: the SDL texture access.
    virtual int access() const;
    // Lock: the pixels of a streaming texture (a rectangle or all of it); none on failure.
    virtual void* lock(const rect_t* r);
    // Unlock.
    virtual void unlock();
    // Touch: lock then unlock; true.
    virtual bool touch(const rect_t& r);

    // Release: destroys the SDL texture and forgets it.
    void release();
    // Width, height and {0, 0, w, h}.
    int width() const { return size_.w; }
    int height() const { return size_.h; }
    rect_t rect() const { return {0, 0, size_.w, size_.h}; }
    // Get size into two outputs.
    void get_size(int& w, int& h) const
    {
        w = size_.w;
        h = size_.h;
    }
    // Create streaming: kind 1, streaming access, blending on.
    bool create_streaming(sz_t size);
    // Put pixel: one 32-bit value at y x width + x of a locked buffer (ignored outside the texture).
    void put_pixel(void* pixels, int x, int y, uint32_t value) const;
    // SDL texture (none when empty).
    SDL_Texture* sdl() const { return tex_; }
    // Adopt: takes over an SDL texture of the current renderer.
    void adopt(SDL_Texture* t);

private:
    SDL_Texture* tex_ = nullptr;  // owned texture
    sz_t size_;                   // its size, kept for the drawing calls
    uint32_t format_ = 0;         // its SDL pixel format
    uint32_t gen_ = 0;            // renderer generation it belongs to
    rect_t lock_;                 // area locked now (empty when unlocked)
};

// Texture flag: the name is itself a file path (which must exist below the program folder; a
// relative one is taken from the program folder).
inline constexpr int32_t tf_path = 0x1;
// Texture flag: a file that does not load gives none instead of the "null" placeholder.
inline constexpr int32_t tf_no_null = 0x2;
// Texture flag: PNG files only.
inline constexpr int32_t tf_png = 0x4;
// Texture flag: JPG files only.
inline constexpr int32_t tf_jpg = 0x8;
// Texture flag: look on disk even when the name was missing before (a picture a player may add
// while the game runs, e.g. the main menu's logo).
inline constexpr int32_t tf_recheck = 0x10;

// Icon sizes that icon variants "<name>_<size>" come in, ascending.
inline constexpr int icon_sizes[] = {16, 20, 24, 32, 48, 64, 72, 80, 96, 128, 160, 192, 224, 256, 320, 384, 448, 512};

// Get texture: the cached image of a name, else the file found under "gfx/" (mods first) loaded
// and cached; none when no file exists, "null" when it does not load (none with tf_no_null).
tex_t* get_texture(const Str& name, int32_t flags = 0);
// Get texture extended: as get_texture, an explicit path (when given) used instead of the look-up.
tex_t* get_texture_ex(const Str& name, const Str* path, int32_t flags = 0);
// Prefetch image: starts decoding the PNG file of a name on a worker thread, so that a large picture
// of the first screen is ready when its scene asks for it; the texture is made on the asker's
// thread. Nothing happens when the name is cached or has no PNG file.
void prefetch_image(const Str& name);
// Prefetch file: the same for a file path; the first load of that path takes the decoded pixels.
void tex_prefetch(const Str& path);
// Prefetch drop: waits for every decoding still running and frees what no load took.
void tex_prefetch_drop();
// Texture or placeholder: the image, else "null".
tex_t* texture_or_placeholder(const Str& name);
// Image exists: cached, or (tf_path) the path exists, or the look-up finds a file.
bool image_exists(const Str& name, int32_t flags = 0);
// Texture if exists: the texture when image_exists, else none.
tex_t* texture_if_exists(const Str& name, int32_t flags = 0);
// Language image: the name of the current language's own picture of a name where one exists
// (name + "_fr" ..., for Chinese name + "_cn" next), else the plain name.
Str lang_image(const Str& name);
// Null texture: the "null" placeholder (none when even that is missing).
tex_t* null_texture();

// Texture name: the cache name of a texture, none when it is not cached.
const Str* texture_name(const tex_t* t);
// Image name from path: the name below the graphics folder, without extension.
Str img_name_from_path(const Str& path);
// Image cache find: the cached texture of a name, none when absent.
tex_t* img_cache_find(const Str& name);
// Image cache add: caches a texture under a name with its path and returns the texture now
// cached there (an earlier one stays and the new one is dropped).
tex_t* img_cache_add(const Str& name, std::unique_ptr<tex_t> t, const Str& path);
// Image cache path: the file path of a cached image (none when absent).
const Str* img_cache_path(const Str& name);
// Image cache epoch: changes each time the cache is emptied, so kept pointers know to refetch.
uint32_t img_cache_epoch();
// Image look-ups: the disk look-ups made so far for names not cached; a name found missing is not
// looked up again until the cache is emptied or the mod folders change.
uint64_t img_lookups();

// Load icon sized: the best picture of a name for a pixel size (see the icon variants).
tex_t* load_icon_sized(const Str& name, int size);
// Get icon texture: load_icon_sized, remembered under "<name>_<size>" (the name for size <= 0).
tex_t* get_icon_texture(const Str& name, int size);

// Image name "_b" and "_f" variants.
Str img_name_b(const Str& name);
Str img_name_f(const Str& name);
// Image variant "_b" / "_f": the variant's name when that image exists, else "".
Str img_variant_b(const Str& name, int32_t flags = 0);
Str img_variant_f(const Str& name, int32_t flags = 0);
// Image variants "_b" and "_f" both.
void img_variants_bf(const Str& name, Str& b, Str& f, int32_t flags = 0);
// Image variant "_b" exists.
bool img_variant_b_exists(const Str& name, int32_t flags = 0);

// Kept texture: a picture fetched by name once and kept until the image cache is emptied.
class kept_tex_t {
public:
    explicit kept_tex_t(const char16_t* name, int32_t flags = 0) : name_(name), flags_(flags) {}
    // The texture (none when missing).
    tex_t* get();

private:
    const char16_t* name_;  // image name
    int32_t flags_;         // get_texture flags
    tex_t* tex_ = nullptr;  // fetched texture
    uint32_t epoch_ = 0;    // cache epoch of the fetch (0: not fetched)
};
