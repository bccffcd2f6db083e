// Fuzz target: a dungeon's configuration and layout documents and a layer's exploration text read
// from arbitrary text. Read values stay in their bounds, and what is read writes back to a text
// that reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "maps/dgn_files.h"
#include "maps/grid_gen.h"

namespace dgn_docs_fuzz {

void need(bool ok)
{
    if (!ok)
        std::abort();
}

// A small fixed layer: three rooms joined by two corridor cells.
void small_layer(dgn_map_t& m)
{
    m.resize({10, 4}, 2);
    m.rooms.push_back({dgn_corridor, {3, 0, 1, 1}, {}, 0});
    m.rooms.push_back({dgn_corridor, {6, 0, 1, 1}, {}, 0});
    m.rooms.push_back({dgn_room | dgn_monsters, {0, 0, 3, 3}, {}, 0});
    m.rooms.push_back({dgn_room, {4, 0, 2, 2}, {}, 0});
    m.rooms.push_back({dgn_room | dgn_monsters, {7, 0, 3, 4}, {}, 0});
    for (size_t i = 0; i < m.rooms.size(); ++i) {
        const rect_t& a = m.rooms[i].area;
        grid_fill_rect(m.room_idx, a.x, a.y, a.w, a.h, int32_t(i));
    }
}

}  // namespace dgn_docs_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace dgn_docs_fuzz;
    const Str text = str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size));

    kv_doc_t doc;
    doc.parse_text(text);
    dgn_cfg_t c;
    dgn_cfg_read(doc, c);
    need(c.lyrs <= dgn_lyrs_max && c.w <= dgn_side_max && c.h <= dgn_side_max);
    kv_doc_t again;
    again.parse_text(dgn_cfg_text(c));
    dgn_cfg_t c2;
    dgn_cfg_read(again, c2);
    need(c2.lyrs == c.lyrs && c2.w == c.w && c2.h == c.h && c2.mobs == c.mobs && c2.mob_flags == c.mob_flags);

    dgn_stairs_t stairs;
    std::vector<Str> exps;
    dgn_layout_read(doc, stairs, exps);
    need(stairs.size() <= size_t(dgn_lyrs_max) + 1 && exps.size() <= size_t(dgn_lyrs_max) + 1);
    kv_doc_t lay;
    lay.parse_text(dgn_layout_text(stairs, exps));
    dgn_stairs_t s2;
    std::vector<Str> e2;
    dgn_layout_read(lay, s2, e2);
    need(s2 == stairs);

    dgn_map_t m;
    small_layer(m);
    if (dgn_exp_apply(m, text)) {
        for (const dgn_room_t& r : m.rooms) {
            need((r.state & ~dgs_all) == 0);
            if (r.state & dgs_glimpsed)
                need(r.glimpse.w >= 0 && r.glimpse.w <= 3 && r.glimpse.x >= -3 && r.glimpse.x <= 10);
        }
        const Str stored = dgn_exp_store(m);
        need(dgn_exp_apply(m, stored));
        need(dgn_exp_store(m) == stored);
    }
    return 0;
}
