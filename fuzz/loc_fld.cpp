// Fuzz target: a field file read from arbitrary text over a small field with a few local parties.
// The explored grid keeps the field's size, every listed id that names a party removes it, and
// what is then written reads back to the same explored cells and deleted ids.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/utf.h"
#include "maps/tmap.h"
#include "scenes/loc_maps.h"
#include "scenes/loc_scene.h"
#include "world/adv_state.h"
#include "world/wld_pty.h"

namespace {

void fuzz_fld_setup()
{
    loc_state_t& st = loc_state();
    if (!st.fld_map)
        st.fld_map = std::make_unique<loc_map_t>();
    st.fld_map->resize({7, 4}, 1000);
    st.map = st.fld_map.get();
    loc_fld = 100280116;
    loc_ptys_del().clear();
    loc_ptys_clear();
    for (int32_t i = 0; i < 4; ++i)
        loc_pty_new({i, 1}, wpt_mons, 2, 0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_fld_setup();
    loc_fld_read_text(str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size)));
    const loc_map_t& m = *loc_state().fld_map;
    if (m.explored.w != 7 || m.explored.h != 4 || m.explored.rows.size() != 4)
        std::abort();
    for (int32_t id : loc_ptys_del())
        if (id <= 0 || loc_pty_find(id))
            std::abort();
    const grid_t exp = m.explored;
    const std::vector<int32_t> del = loc_ptys_del();
    const Str written = loc_fld_text();
    loc_ptys_del().clear();
    loc_state().fld_map->explored.reset(7, 4, 0);
    loc_fld_read_text(written);
    if (loc_state().fld_map->explored.rows != exp.rows || loc_ptys_del() != del)
        std::abort();
    return 0;
}
