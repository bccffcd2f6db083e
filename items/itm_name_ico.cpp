// Item icon paths: the folder by kind, the size folder, and the fallbacks when a picture is missing.
#include "app/tex.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "items/chest.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "rules/pwr.h"

#include <unordered_map>

namespace itm_name_ico {

// Folder of an item kind under "items/".
const char16_t* kind_folder(int32_t t)
{
    if (t >= 19 && t <= 29) return u"mat/";
    switch (t) {
    case 17: return u"bag/";
    case 31: return u"misc/";
    case 32: return u"trap/";
    case 33: return u"goods/";
    default: return u"def/";
    }
}

// Size folder of a requested size.
int32_t size_folder(int32_t size) { return size <= 0 ? 64 : (size <= 48 ? 48 : size); }

// The path of a template (or a unique item) in a size folder.
Str build(int32_t id, const itm_t& tp, int32_t sz, int32_t uniq, const Str& suffix)
{
    Str p(u"items/");
    if (uniq != 0) {
        p.append_fmt(u"unique/%d/", sz);
        p.append(str_from_utf8(unique_itm(uniq).k.c_str()));
    } else {
        p.append_fmt(u"%s%d/", kind_folder(tp.t), sz);
        if (tp.t == 17 || (tp.t >= 19 && tp.t <= 29) || tp.t == 31) p.append_fmt(u"%d_", id);
        p.append(tp.k);
    }
    p.append(suffix);
    return p;
}

// Icon found: whether a built icon path names an image. Item lines ask for the same few paths on
// every recalculation, and each miss would ask the file system again; the answers are forgotten
// when the image cache is emptied or the graphics folder moves.
bool icon_found(const Str& p)
{
    struct memo_t {
        uint32_t epoch = 0;                    // image cache epoch of the answers
        Str dir;                               // graphics folder of the answers
        std::unordered_map<Str, bool> found;   // path -> an image exists
    };
    static memo_t m;
    const Str& dir = gfx_abs_dir();
    if (m.epoch != img_cache_epoch() || !(m.dir == dir)) {
        m.found.clear();
        m.epoch = img_cache_epoch();
        m.dir = dir;
    }
    const auto [it, fresh] = m.found.try_emplace(p, false);
    if (fresh)
        it->second = image_exists(p);
    return it->second;
}

}  // namespace itm_name_ico

Str pwr_itm_suffix(int32_t pwr, int32_t dmg_tp)
{
    Str s = str_fmt(u"_%s", pwr_by_id(pwr).k);
    if (pwr == fid::pwr_spl_elem_resist || pwr == fid::pwr_spl_elem_ward) s.append_fmt(u"_%d", dmg_tp);
    return s;
}

Str item_icon_path(int32_t id, int32_t size, int32_t uniq, const Str& suffix)
{
    using namespace itm_name_ico;
    if (id < 0) {
        // Guarded: negating the least int32 would overflow.
        const int32_t pwr = id == INT32_MIN ? 0 : -id;
        return item_icon_path(fid::itm_tpl_potion, size, 0, pwr_itm_suffix(pwr, 0));
    }
    if (!itm_id_valid(id)) return Str(u"ERR");
    const itm_t& tp = item_template(id);
    if (tp.t == 34) return str_fmt(u"ico/%s", tp.k);
    if (tp.f & 0x4) return str_fmt(u"itms/%d", id);
    const bool unique = uniq != 0 && is_unique_itm(uniq);
    const int32_t sz = size_folder(size);
    Str p = build(id, tp, sz, unique ? uniq : 0, suffix);
    if (icon_found(p)) return p;
    if (unique) return item_icon_path(id, size, 0, suffix);
    if (sz != 64) p = build(id, tp, 64, 0, suffix);
    return p;
}

Str itm2_t::icon_path(int32_t size) const
{
    Str suffix;
    if (is_pwr_itm()) suffix = pwr_itm_suffix(pwr, sub);
    if (itm_is_bag(*this)) suffix.append(bag_icon_suffix(*this));
    return item_icon_path(id, size, uniq, suffix);
}
