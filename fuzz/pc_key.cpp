// Fuzz target: picture file stems from arbitrary text, entered into the portrait catalogue and
// picked from. A pc key is digits and "_" making three positive numbers; what it gives is checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/rnd.h"
#include "base/str.h"
#include "units/make/u_random_pcs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int calls = 0;
    // The catalogue keeps every stem met: it starts afresh now and then.
    if (++calls % 4096 == 0) portraits_reset();
    Str stem;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) break;
        stem.push_back(c);
    }
    pc_portrait_t p;
    if (parse_pc_key(stem, p)) {
        for (char16_t c : stem.view())
            if (c != u'_' && (c < u'0' || c > u'9')) std::abort();
        if (p.n_race <= 0 || p.n_var <= 0 || p.n_kind < 0 || p.n_kind > 9 || p.n_sub < 0 || p.n_sub > 9) std::abort();
        if (p.gender != p.n_var % 2 || p.pc_ok != (p.n_race < 8000 ? 1 : 0)) std::abort();
    } else if (!p.stem.empty()) {
        std::abort();  // a refused stem leaves the record alone
    }
    portraits_add_pc(stem);
    portraits_add_npc(stem);
    crt_srand(static_cast<uint32_t>(size));
    const int32_t n = size > 0 ? data[0] : 0;
    const pc_portrait_t a = pick_pc_portrait(p.n_race, n, n % 13, n % 3);
    const pc_portrait_t b = pick_npc_portrait(p.n_race, 3000 + n, p.n_var, n % 3);
    if (!a.stem.empty() && !a.pc_ok) std::abort();
    if (!b.stem.empty() && b.pc_ok) std::abort();
    return 0;
}
