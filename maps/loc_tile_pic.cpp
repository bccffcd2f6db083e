// Local tile pictures: three caches by tile id, filled on first use.
#include <map>
#include <memory>

#include "app/tex.h"
#include "maps/loc_tpl.h"

namespace loc_tile_pic {

// Caches: the pictures of each tile, and the image cache epoch they were taken in.
struct caches_t {
    std::map<int32_t, tile_set_t> anim;  // autotile sets of "loc_tiles/<id>_a"
    std::map<int32_t, tex_t*> tex;       // textures of "loc_tiles/<id>", null ones included
    std::map<int32_t, tile_set_t> sets;  // square pieces of "loc_tiles/<id>"
    uint32_t epoch = 0;                  // image cache epoch of the kept pointers
};

caches_t& caches()
{
    static caches_t c;
    // The sets and textures point into the image cache: once it is emptied they would dangle.
    if (c.epoch != img_cache_epoch()) {
        c = caches_t();
        c.epoch = img_cache_epoch();
    }
    return c;
}

}  // namespace loc_tile_pic

const tile_set_t& loc_tile_anim_set(int32_t id)
{
    tile_set_t& s = loc_tile_pic::caches().anim[id];
    if (s.pieces.empty()) {
        s = tile_set_t();
        s.cut_autotile(str_fmt(u"loc_tiles/%d_a", id));
    }
    return s;
}

tex_t* loc_tile_tex(int32_t id)
{
    auto& tex = loc_tile_pic::caches().tex;
    auto it = tex.find(id);
    if (it == tex.end())
        it = tex.emplace(id, get_texture(str_fmt(u"loc_tiles/%d", id))).first;
    return it->second;
}

const tile_set_t& loc_tile_set(int32_t id)
{
    tile_set_t& s = loc_tile_pic::caches().sets[id];
    if (s.pieces.empty()) {
        s = tile_set_t();
        s.cut_square(str_fmt(u"loc_tiles/%d", id), 4);
    }
    return s;
}

void loc_tile_pics_clear()
{
    loc_tile_pic::caches() = loc_tile_pic::caches_t();
}
