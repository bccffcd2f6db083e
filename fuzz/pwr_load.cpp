// Fuzz target: arbitrary text run as a data script (no libraries, a bounded number of
// instructions), then the power table loaded from whatever "pwrs2" it left, and every record
// walked through the queries and the prerequisite text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/lua_sc.h"
#include "rules/pwr.h"
#include "fuzz_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_run_script(data, size)) return 0;
    sc_t& sc = script_context();
    pwrs_init();
    if (lua_gettop(sc.L) != 0) std::abort();
    for (int32_t id = 0; id <= pwr_tbl_size; ++id) {
        if (!pwr_exists(id) && id != 0 && id != pwr_tbl_size) continue;
        const Pwr& p = pwr_by_id(id);
        if (pwr_exists(id) && p.id != id) std::abort();
        if (p.cls_ids.size() != p.cls_lvs.size()) std::abort();
        p.req_text();
        pwr_depth(p);
        p.lv_for_cls(1);
        if (pwr_by_key(p.k.view()) == 0 && !p.k.empty()) std::abort();
    }
    pwrs_free();
    sc.close();
    return 0;
}
