// The image cache: every picture by name, owned until shutdown, and the icon cache beside it.
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "app/art_trace.h"
#include "app/frame_parts.h"
#include "app/platform_sdl.h"
#include "app/res.h"
#include "app/tex.h"
#include "base/lang.h"
#include "base/path.h"

namespace {

// Image cache entry: the owned texture and the file it came from.
struct img_entry_t {
    std::unique_ptr<tex_t> tex;  // owned texture
    Str path;                    // file path
};

// Image cache: pictures by name, icons by "<name>_<size>", and names whose file did not load.
struct img_cache_t {
    std::map<Str, img_entry_t, str_less_t> images;  // owning map by image name
    std::map<Str, tex_t*, str_less_t> icons;        // icon look-ups (textures owned by images)
    std::set<Str, str_less_t> failed;               // files that exist but do not decode
    // Names the look-up found no file for, by the flags that choose the extensions: screens ask
    // for optional pictures on every frame, and a missing one must not cost a disk look-up each time.
    std::set<Str, str_less_t> missing;
    std::vector<Str> missing_mods;                  // the mod folders those look-ups searched
    Str missing_root;                               // and the program folder they searched
    uint64_t lookups = 0;                           // disk look-ups made by name
    tex_t* null_tex = nullptr;                      // the "null" placeholder once fetched
    uint32_t epoch = 1;                             // bumped whenever the cache is emptied
};

// The one image cache. Never destroyed: a static object that frees the drawing layer from its own
// destructor must still find the cache there, whatever the order of destruction at exit.
img_cache_t& cache()
{
    static img_cache_t& c = *new img_cache_t;
    return c;
}

// Image extensions for the flags: PNG only, JPG only, else PNG then JPG.
const std::vector<Str>& img_exts(int32_t flags)
{
    static const std::vector<Str> png{Str(u"png")}, jpg{Str(u"jpg")}, both{Str(u"png"), Str(u"jpg")};
    if (flags & tf_png)
        return png;
    if (flags & tf_jpg)
        return jpg;
    return both;
}

// A usable explicit path: an existing file below the program folder. A relative path is taken
// from the program folder, as every script runs there.
bool path_usable(Str& out, const Str& path)
{
    Str full = res_rel_safe(path) ? str_cat(exe_dir(), path) : path;
    if (!res_path_inside(full) || !file_exists(full))
        return false;
    out = std::move(full);
    return true;
}

// Finds the file of an image: the explicit path, the name as a path (tf_path), or the look-up,
// which remembers a name it found nothing for until the cache is emptied or the folders it
// searched change: the mods, or the program folder (tests and tools point it elsewhere for a while).
bool find_image(Str& out, const Str& name, const Str* path, int32_t flags)
{
    if (path)
        return path_usable(out, *path);
    if (flags & tf_path)
        return path_usable(out, name);
    img_cache_t& c = cache();
    // Found missing means missing in those folders only: another program folder looks again.
    if (c.missing_mods != mods_folders() || !c.missing_root.equals(exe_dir())) {
        c.missing.clear();
        c.missing_mods = mods_folders();
        c.missing_root = exe_dir();
    }
    Str key = str_fmt(u"%d:%s", flags & (tf_png | tf_jpg), name);
    if (!(flags & tf_recheck) && c.missing.contains(key))
        return false;
    ++c.lookups;
    if (mods_find_res(out, str_cat(gfx_dir(), name), img_exts(flags)))
        return true;
    c.missing.insert(std::move(key));
    return false;
}

// Largest side of a texture.
int larger_side(const tex_t* t) { return t ? std::max(t->width(), t->height()) : 0; }

// "<name>_<size>".
Str sized_name(const Str& name, int size) { return str_fmt(u"%s_%d", name, size); }

}  // namespace

tex_t* img_cache_find(const Str& name)
{
    img_cache_t& c = cache();
    auto it = c.images.find(name);
    return it == c.images.end() ? nullptr : it->second.tex.get();
}

const Str* img_cache_path(const Str& name)
{
    img_cache_t& c = cache();
    auto it = c.images.find(name);
    return it == c.images.end() ? nullptr : &it->second.path;
}

tex_t* img_cache_add(const Str& name, std::unique_ptr<tex_t> t, const Str& path)
{
    img_cache_t& c = cache();
    // Replacing a cached texture would leave every holder of the old pointer dangling.
    if (tex_t* old = img_cache_find(name))
        return old;
    tex_t* raw = t.get();
    c.images.emplace(name, img_entry_t{std::move(t), path});
    return raw;
}

uint32_t img_cache_epoch() { return cache().epoch; }

uint64_t img_lookups() { return cache().lookups; }

tex_t* null_texture()
{
    img_cache_t& c = cache();
    if (!c.null_tex)
        c.null_tex = get_texture(Str(u"null"), tf_no_null);
    return c.null_tex;
}

tex_t* get_texture_ex(const Str& name, const Str* path, int32_t flags)
{
    if (name.empty())
        return nullptr;
    if (tex_t* t = img_cache_find(name))
        return t;
    // Without a renderer nothing can load, and that must not mark a good file as broken.
    if (!sdl_renderer())
        return nullptr;
    Str file;
    if (!find_image(file, name, path, flags))
        return nullptr;
    img_cache_t& c = cache();
    // A broken file is decoded once; asking again each frame would decode it each frame.
    if (!c.failed.contains(name)) {
        auto t = std::make_unique<tex_t>();
        if (t->load(file, 0)) {
            art_trace_loaded(file);
            return img_cache_add(name, std::move(t), file);
        }
        c.failed.insert(name);
    }
    if (!(flags & tf_no_null))
        art_trace_missing(name);
    return (flags & tf_no_null) ? nullptr : null_texture();
}

tex_t* get_texture(const Str& name, int32_t flags) { return get_texture_ex(name, nullptr, flags); }

void prefetch_image(const Str& name)
{
    Str file;
    if (!img_cache_find(name) && find_image(file, name, nullptr, tf_png))
        tex_prefetch(file);
}

tex_t* texture_or_placeholder(const Str& name)
{
    if (tex_t* t = get_texture_ex(name, nullptr, 0))
        return t;
    art_trace_missing(name);
    return null_texture();
}

bool image_exists(const Str& name, int32_t flags)
{
    if (name.empty())
        return false;
    if (img_cache_find(name))
        return true;
    Str file;
    return find_image(file, name, nullptr, flags);
}

tex_t* texture_if_exists(const Str& name, int32_t flags)
{
    return image_exists(name, flags) ? get_texture(name, flags) : nullptr;
}

Str lang_image(const Str& name)
{
    for (const Str& n : lang_image_names(name))
        if (image_exists(n))
            return n;
    return name;
}

const Str* texture_name(const tex_t* t)
{
    if (!t)
        return nullptr;
    for (const auto& [name, entry] : cache().images)
        if (entry.tex.get() == t)
            return &name;
    return nullptr;
}

Str img_name_from_path(const Str& path) { return name_after_folder(path, gfx_name()); }

tex_t* load_icon_sized(const Str& name, int size)
{
    tex_t* base = nullptr;
    if (image_exists(name)) {
        base = get_texture(name);
        if (size <= 0 || larger_side(base) == size)
            return base;
    }
    const int base_side = base ? larger_side(base) : -1;
    if (size > 0) {
        for (int s : icon_sizes) {
            if (s < size)
                continue;
            if (s == base_side)
                return base;
            Str v = sized_name(name, s);
            if (image_exists(v))
                return get_texture(v);
        }
        for (auto it = std::rbegin(icon_sizes); it != std::rend(icon_sizes); ++it) {
            if (*it == base_side)
                return base;
            Str v = sized_name(name, *it);
            if (image_exists(v))
                return get_texture(v);
        }
    } else if (!base) {
        for (auto it = std::rbegin(icon_sizes); it != std::rend(icon_sizes); ++it) {
            Str v = sized_name(name, *it);
            if (image_exists(v))
                return get_texture(v);
        }
    }
    return base ? base : texture_or_placeholder(name);
}

tex_t* get_icon_texture(const Str& name, int size)
{
    if (name.empty())
        return nullptr;
    img_cache_t& c = cache();
    Str key = size > 0 ? sized_name(name, size) : name;
    if (auto it = c.icons.find(key); it != c.icons.end())
        return it->second;
    tex_t* t = load_icon_sized(name, size);
    c.icons.emplace(std::move(key), t);
    return t;
}

Str img_name_b(const Str& name) { return str_cat_wcs(name, u"_b"); }
Str img_name_f(const Str& name) { return str_cat_wcs(name, u"_f"); }

Str img_variant_b(const Str& name, int32_t flags)
{
    Str v = img_name_b(name);
    return image_exists(v, flags) ? v : Str();
}

Str img_variant_f(const Str& name, int32_t flags)
{
    Str v = img_name_f(name);
    return image_exists(v, flags) ? v : Str();
}

void img_variants_bf(const Str& name, Str& b, Str& f, int32_t flags)
{
    b = img_variant_b(name, flags);
    f = img_variant_f(name, flags);
}

bool img_variant_b_exists(const Str& name, int32_t flags) { return image_exists(img_name_b(name), flags); }

tex_t* kept_tex_t::get()
{
    uint32_t now = img_cache_epoch();
    if (epoch_ != now) {
        tex_ = get_texture(Str(name_), flags_);
        epoch_ = now;
    }
    return tex_;
}

void textures_free()
{
    img_cache_t& c = cache();
    c.icons.clear();
    c.null_tex = nullptr;
    c.failed.clear();
    c.missing.clear();
    c.images.clear();
    ++c.epoch;
}
