// The generated world's files: map parameters, terrains, explored cells, the three site files and
// the roads.
#include "world/wld_files.h"

#include <optional>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/kv_check.h"
#include "base/utf.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/txt.h"
#include "world/site_files.h"
#include "world/wld_gen.h"
#include "world/wmap.h"

namespace wld_files {

bool save_misc(const wmap_t& m, const Str& file)
{
    kv_doc_t doc;
    doc.put_text("road_ps", pt_vec_to_str(m.road_ps));
    doc.put_text("road_sites", str_join_ints(m.road_sites, 0, u';', u'_'));
    return doc.save(file, fe_narrow);
}

bool load_misc(wmap_t& m, const Str& file)
{
    kv_doc_t doc;
    if (!doc.load(file, fo_text))
        return false;
    Str text;
    if (doc.get_str("road_ps", text)) {
        std::vector<pt_t> v;
        // A damaged list keeps the points read before the damage.
        if (!pt_vec_parse(v, text.c_str()) && !v.empty())
            v.pop_back();
        m.road_ps = std::move(v);
    }
    if (doc.get_str("road_sites", text)) {
        std::vector<int32_t> v;
        str_to_int_vec(v, text.c_str(), u';', u'_');
        m.road_sites = std::move(v);
    }
    return true;
}

// Reads "info": the version key and the parameters; a size the generator never makes is refused
// (a damaged file could ask for billions of cells).
bool load_info(wmap_t& m, const Str& file)
{
    kv_doc_t doc;
    if (!doc.load(file, fo_text))
        return false;
    tmap_params_t keep = m.params;
    if (!tmap_read_info(m, doc, "wmap", 1) || !wld_gen_size_ok(m.params.sz)) {
        m.params = keep;
        return false;
    }
    const tmap_params_t p = m.params;
    m.resize(p.sz, 0);
    m.params = p;
    return true;
}

}  // namespace wld_files

Str wld_file_name(const Str& slot, const char* part)
{
    return str_fmt(u"%swlds/%d_%S.txt", slot, wld_map().id, part);
}

void save_world_files(const Str& slot)
{
    wmap_t& m = wld_map();
    dir_create_all(str_fmt(u"%swlds/", slot));
    if (m.dirty) {
        bool ok = tmap_save_info(m, wld_file_name(slot, "info"), "wmap", 1);
        ok = tmap_save_tiles(m, wld_file_name(slot, "terrs"), 2) && ok;
        ok = write_sites_section(wld_file_name(slot, "sites")) && ok;
        ok = wld_files::save_misc(m, wld_file_name(slot, "misc")) && ok;
        // Clean only once the save holds these files: after a failed one the next writes them again.
        if (ok)
            file_set_after(slot, [&m] { m.dirty = 0; });
    }
    write_sites_info(wld_file_name(slot, "sites_i"));
    write_sites_data(wld_file_name(slot, "sites_d"));
    tmap_save_explored(m, wld_file_name(slot, "exps"));
}

bool load_world_files(const Str& slot)
{
    wmap_t& m = wld_map();
    if (!wld_files::load_info(m, wld_file_name(slot, "info")))
        return false;
    if (!tmap_load_tiles(m, wld_file_name(slot, "terrs")))
        return false;
    // The explored cells are the one part a slot can go on without: a damaged file kept aside by
    // the slot check leaves the world unexplored rather than the whole slot refused.
    const Str exps = wld_file_name(slot, "exps");
    if (!tmap_load_explored(m, exps) && file_exists(exps))
        return false;
    if (!read_sites_section(wld_file_name(slot, "sites")))
        return false;
    read_sites_info(wld_file_name(slot, "sites_i"));
    if (!read_sites_data(wld_file_name(slot, "sites_d")))
        return false;
    read_old_dgn_files(slot);
    return wld_files::load_misc(m, wld_file_name(slot, "misc"));
}

Str wld_info_problem(const Str& slot)
{
    const Str file = wld_file_name(slot, "info");
    const std::optional<std::vector<uint8_t>> bytes = file_read_all(file);
    if (!bytes)
        return Str(u"it is missing");
    const std::string_view b(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (Str why = text_bytes_problem(b); !why.empty())
        return why;
    if (b.back() != '\n')
        return Str(u"it ends in the middle of a line: the file was cut short");
    kv_doc_t doc;
    doc.parse_text(str_from_utf8_view(b));
    if (const Str* bad = kv_bad_line(doc))
        return str_fmt(u"the line \"%s\" is no key=value line", bad->left(40));
    wmap_t scratch;
    if (!tmap_read_info(scratch, doc, "wmap", 1))
        return Str(u"it has no map version");
    if (!wld_gen_size_ok(scratch.params.sz))
        return str_fmt(u"its size %d x %d is no world size", scratch.params.sz.w, scratch.params.sz.h);
    return Str();
}
