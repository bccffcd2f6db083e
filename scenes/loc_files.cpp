// The files of local maps under a slot's "locs/": a site's level maps and the current field's
// deleted parties, party states and explored cells.
#include <algorithm>
#include <string>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/utf.h"
#include "maps/dgn_files.h"
#include "maps/tmap.h"
#include "platform/fs.h"
#include "rules/session.h"
#include "scenes/dgn_site.h"
#include "scenes/loc_maps.h"
#include "scenes/loc_scene.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wsite.h"

namespace {

// Slot versions above this one keep site levels under "locs/".
constexpr int32_t lf_ver_locs = 36;

Str lf_slot()
{
    const auto& f = dgn_site_hooks().slot_dir;
    return f ? f() : Str();
}

// A level file name of a site: "<world>_<site>_<level>.txt" with a whole number for the level (the
// dungeon's "<world>_<site>_c.txt" is not one).
bool lf_is_level_of(const std::string& name, int32_t site)
{
    const std::string head = std::to_string(wld_id) + "_" + std::to_string(site) + "_";
    if (name.size() <= head.size() + 4 || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - 4, 4, ".txt") != 0)
        return false;
    const std::string mid = name.substr(head.size(), name.size() - head.size() - 4);
    const size_t digits = mid.front() == '-' ? 1 : 0;
    return mid.size() > digits && std::all_of(mid.begin() + std::ptrdiff_t(digits), mid.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

bool lf_is_field(const std::string& name)
{
    return name.size() > 8 && name.compare(0, 4, "fld_") == 0 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

// Removes the files of a folder that a test picks, with the save's set (see file_set_remove).
template <class Pred>
void lf_remove_if(const Str& dir, Pred pick)
{
    std::vector<plat::fs_entry_t> list;
    if (!plat::fs_list_dir(path_native(dir), list))
        return;
    for (const plat::fs_entry_t& e : list)
        if (!e.is_dir && pick(e.name))
            file_set_remove(str_cat(dir, str_from_utf8(e.name.c_str())));
}

}  // namespace

Str loc_lvl_path(const Str& slot, int32_t site, int32_t level)
{
    return str_fmt(u"%slocs/%d_%d_%d.txt", slot, wld_id, site, level);
}

Str loc_lvl_old_path(const Str& slot, int32_t site, int32_t level)
{
    // Sums in 64 bits: the old name's number does not fit 32 bits beyond world 21.
    const int64_t n = int64_t(wld_id) * 100000000 + int64_t(site) * 10000 + (level < 0 ? 8000 - int64_t(level) : level);
    return str_fmt(u"%ssites/%I64d.txt", slot, n);
}

Str loc_fld_path(const Str& slot, int64_t fld) { return str_fmt(u"%slocs/fld_%I64d.txt", slot, fld); }

bool loc_lvl_read(loc_map_t& map, int32_t site, int32_t level)
{
    const Str slot = lf_slot();
    if (slot.empty())
        return false;
    kv_doc_t doc;
    const Str path = save_ver > lf_ver_locs ? loc_lvl_path(slot, site, level) : loc_lvl_old_path(slot, site, level);
    if (!doc.load(path, fo_bytes_utf8))
        return false;
    // A file that does not read whole leaves the map to be made anew.
    if (!map.load(doc) || map.width() <= 0 || map.height() <= 0) {
        map.resize({0, 0}, 0);
        map.ground.reset(0, 0);
        return false;
    }
    return true;
}

Str loc_fld_text()
{
    Str out;
    const std::vector<int32_t>& del = loc_ptys_del();
    Str ids;
    for (int32_t id : del)
        ids.append_fmt(ids.empty() ? u"%d" : u",%d", id);
    out.append_fmt(u"%S=%s\n", "ptys_del", ids.empty() ? Str(u"_") : ids);
    loc_ptys_write(out);
    out += u"\n[exps]\n";
    if (const loc_map_t* m = loc_state().fld_map.get()) {
        for (int32_t y = 0; y < m->height(); ++y) {
            for (int32_t x = 0; x < m->width(); ++x)
                out += m->is_explored(x, y) ? u'1' : u'0';
            out += u'\n';
        }
    }
    return out;
}

void loc_fld_read_text(const Str& text)
{
    kv_doc_t doc;
    doc.parse_text(text);
    Str del;
    std::vector<int32_t>& gone = loc_ptys_del();
    if (doc.get_str("ptys_del", del)) {
        // Pieces that are not whole numbers are skipped; the others still count.
        const std::u16string_view v = del.view();
        for (size_t at = 0; at <= v.size();) {
            size_t end = v.find(u',', at);
            if (end == std::u16string_view::npos)
                end = v.size();
            const Str piece(v.substr(at, end - at));
            at = end + 1;
            int32_t id = 0;
            if (piece.scan(u"%d", &id) != 1 || id <= 0)
                continue;
            if (std::find(gone.begin(), gone.end(), id) == gone.end())
                gone.push_back(id);
            if (wld_pty_t* p = loc_pty_find(id))
                loc_pty_remove(p);
        }
    }
    loc_ptys_read(doc.section_lines(u"ptys"));
    loc_map_t* m = loc_state().fld_map.get();
    if (!m)
        return;
    const int32_t w = m->width(), h = m->height();
    m->explored.reset(w, h, 0);
    const std::vector<Str>& rows = doc.section_lines(u"exps");
    if (rows.size() < size_t(h))
        return;
    for (int32_t y = 0; y < h; ++y) {
        const std::u16string_view row = rows[size_t(y)].view();
        if (row.size() < size_t(w))
            return;
        for (int32_t x = 0; x < w; ++x)
            m->explored.at(x, y) = row[size_t(x)] != u'0' ? 1 : 0;
    }
}

void loc_fld_read()
{
    const Str slot = lf_slot();
    Str text;
    if (slot.empty() || !file_read_text(text, loc_fld_path(slot, loc_fld), fo_bytes_utf8))
        return;
    loc_fld_read_text(text);
}

void loc_save_all(const Str& slot)
{
    const Str dir = str_fmt(u"%slocs/", slot);
    dir_create_all(dir);
    const loc_map_t* cur = loc_state().map;
    for (wsite_t* s : sites_all()) {
        if (s->flags & sf_maps_new) {
            const int32_t id = s->id;
            lf_remove_if(dir, [id](const std::string& n) { return lf_is_level_of(n, id); });
            // The flag stays until the save holds the removals: a failed save removes them again.
            file_set_after(slot, [s] { s->flags &= ~sf_maps_new; });
        }
        for (const auto& [level, map] : s->loc_maps) {
            if (!map || !(map->modified || map.get() == cur))
                continue;
            kv_doc_t doc;
            map->save(doc);
            doc.save(loc_lvl_path(slot, s->id, level), fe_narrow);
        }
    }
    lf_remove_if(dir, lf_is_field);
    if (loc_fld != 0)
        file_write_text(loc_fld_text(), loc_fld_path(slot, loc_fld), fe_narrow);
}
