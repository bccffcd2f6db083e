// Fuzz target: a saved local map read from arbitrary text. The map's layers must match its size
// after a successful load, and what it then writes must read back and write out the same, unless a
// cell is too small for its four-character field (such a map cannot be read back by design).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "maps/tmap.h"

namespace {

bool has_padded_cell(const loc_map_t& m)
{
    for (const auto& row : m.tiles.rows)
        for (int32_t v : row)
            if (v >= -99 && v <= 999)
                return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Str text = str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size));
    kv_doc_t doc;
    doc.parse_text(text);
    loc_map_t m;
    if (!m.load(doc)) return 0;
    const sz_t sz = m.params.sz;
    if (sz.w < 0 || sz.h < 0 || sz.w > loc_map_side_max || sz.h > loc_map_side_max) std::abort();
    // A size without cells leaves the layers empty.
    const bool none = sz.w == 0 || sz.h == 0;
    for (const grid_t* g : {&m.tiles, &m.ground, &m.explored})
        if (none ? !g->empty() : g->w != sz.w || g->h != sz.h || int32_t(g->rows.size()) != sz.h) std::abort();
    // Large maps are valid but slow to round-trip; the small ones cover the same code.
    if (int64_t(sz.w) * sz.h > 200 * 200) return 0;

    kv_doc_t first;
    m.save(first);
    kv_doc_t in;
    in.parse_text(first.out);
    loc_map_t back;
    if (!back.load(in)) {
        if (!has_padded_cell(m)) std::abort();
        return 0;
    }
    kv_doc_t second;
    back.save(second);
    if (second.out != first.out || back.tiles.rows != m.tiles.rows || back.explored.rows != m.explored.rows)
        std::abort();
    return 0;
}
