// Fuzz target: the grid text readers and the map parameter reader on arbitrary text. The first two
// bytes choose the grid size; the readers must stay inside the grid, and a grid with cells written
// back as text must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "maps/tmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t w = data[0] % 40, h = data[1] % 40;
    Str text = str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));

    grid_t g;
    g.reset(w, h, 0);
    grid_from_bits_text(g, text);
    if (int32_t(g.rows.size()) != g.h) std::abort();
    grid_t back;
    back.reset(g.w, g.h, 7);
    // A grid without cells writes an empty text, which holds no rows to read back.
    if (g.empty() ? !grid_to_bits_text(g).empty()
                  : !grid_from_bits_text(back, grid_to_bits_text(g)) || back.rows != g.rows)
        std::abort();

    g.reset(w, h, 0);
    grid_from_num_text(g, text);
    back.reset(g.w, g.h, 7);
    if (g.empty() ? !grid_to_num_text(g, 3).empty()
                  : !grid_from_num_text(back, grid_to_num_text(g, 3)) || back.rows != g.rows)
        std::abort();

    kv_doc_t doc;
    doc.parse_text(text);
    loc_map_t m;
    if (tmap_read_info(m, doc, "ver", 1)) {
        // What was read writes out and reads back the same.
        kv_doc_t out;
        tmap_write_info(m, out, "ver", 1);
        kv_doc_t in;
        in.parse_text(out.out);
        loc_map_t m2;
        if (!tmap_read_info(m2, in, "ver", 1)) std::abort();
        const tmap_params_t &a = m.params, &b = m2.params;
        if (!(a.sz == b.sz) || a.seed != b.seed || a.flags != b.flags || a.grnd != b.grnd || a.bdr != b.bdr ||
            a.grnds != b.grnds || a.walls != b.walls || a.noiss != b.noiss || a.bdrs != b.bdrs)
            std::abort();
    }
    return 0;
}
