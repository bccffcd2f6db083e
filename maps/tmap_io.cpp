// Text forms of the tile maps: the parameter section, the explored and tile grids, map files.
#include <climits>

#include "base/io.h"
#include "maps/tmap.h"

namespace tmap_io {

// Reads one pair list: "_" empty, else "%d,%d" pieces joined by ";". True when the key was present,
// non-empty and read whole; a bad piece keeps the pair begun for it and ends the reading.
bool read_pairs(const kv_doc_t& doc, const char* key, std::vector<pt_t>& list)
{
    Str text;
    if (!doc.get_str(key, text) || text.empty())
        return false;
    return pt_vec_parse(list, text.c_str());
}

}  // namespace tmap_io

void tmap_write_info(const base_tmap_t& map, kv_doc_t& doc, const char* key, int32_t version)
{
    const tmap_params_t& p = map.params;
    doc.put_int(key, version);
    if (!doc.out.empty())
        doc.out.push_back(u'\n');
    doc.put_section("info");
    doc.put_text("sz", size_to_str(p.sz));
    doc.put_int("seed", p.seed);
    doc.put_int("flags", p.flags);
    doc.put_int("bdr", p.bdr);
    doc.put_int("grnd", p.grnd);
    doc.put_text("grnds", pt_vec_to_str(p.grnds));
    doc.put_text("walls", pt_vec_to_str(p.walls));
    doc.put_text("noiss", pt_vec_to_str(p.noiss));
    doc.put_text("bdrs", pt_vec_to_str(p.bdrs));
}

bool tmap_save_info(const base_tmap_t& map, const Str& file, const char* key, int32_t version)
{
    kv_doc_t doc;
    tmap_write_info(map, doc, key, version);
    return doc.save(file, fe_narrow);
}

bool tmap_read_info(base_tmap_t& map, kv_doc_t& doc, const char* key, int32_t min_version)
{
    int32_t version = INT32_MIN;
    if (!doc.get_int(key, version) || version < min_version)
        return false;
    // Without an "info" section there is nothing more to read.
    if (!doc.select("info"))
        return true;
    tmap_params_t& p = map.params;
    // A size that does not read whole leaves the old one.
    sz_t sz = p.sz;
    if (doc.get_size("sz", sz))
        p.sz = sz;
    doc.get_int("seed", p.seed);
    doc.get_int("flags", p.flags);
    doc.get_int("bdr", p.bdr);
    doc.get_int("grnd", p.grnd);
    tmap_io::read_pairs(doc, "grnds", p.grnds);
    // Older files name the wall and noise lists differently.
    if (!tmap_io::read_pairs(doc, "walls", p.walls))
        tmap_io::read_pairs(doc, "floods", p.walls);
    if (!tmap_io::read_pairs(doc, "noiss", p.noiss))
        tmap_io::read_pairs(doc, "noises", p.noiss);
    tmap_io::read_pairs(doc, "bdrs", p.bdrs);
    return true;
}

bool tmap_load_info(base_tmap_t& map, const Str& file, const char* key, int32_t min_version)
{
    kv_doc_t doc;
    if (!doc.load(file, fo_text))
        return false;
    return tmap_read_info(map, doc, key, min_version);
}

bool tmap_save_explored(const base_tmap_t& map, const Str& file)
{
    return file_write_text(grid_to_bits_text(map.explored), file, fe_narrow);
}

bool tmap_load_explored(base_tmap_t& map, const Str& file)
{
    map.explored.reset(map.width(), map.height(), 0);
    Str text;
    if (!file_read_text(text, file, fo_text))
        return false;
    return grid_from_bits_text(map.explored, text);
}

bool tmap_save_tiles(const base_tmap_t& map, const Str& file, int digits)
{
    return file_write_text(grid_to_num_text(map.tiles, digits), file, fe_narrow);
}

bool tmap_load_tiles(base_tmap_t& map, const Str& file)
{
    map.tiles.reset(map.width(), map.height(), 0);
    Str text;
    if (!file_read_text(text, file, fo_text))
        return false;
    return grid_from_num_text(map.tiles, text);
}

bool tmap_load_file(base_tmap_t& map, const Str& file)
{
    kv_doc_t doc;
    if (!doc.load(file, fo_text) || !map.load(doc))
        return false;
    map.modified = 0;
    return true;
}

bool tmap_save_file(base_tmap_t& map, const Str& file)
{
    map.modified = 0;
    kv_doc_t doc;
    map.save(doc);
    return doc.save(file, fe_narrow);
}
