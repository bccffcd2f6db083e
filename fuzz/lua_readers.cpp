// Fuzz target: arbitrary text run as a data script (no libraries, a bounded number of
// instructions), then every global read back through each reader of the script context.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/lua_sc.h"
#include "base/text_rec.h"
#include "fuzz_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_run_script(data, size)) return 0;
    sc_t& sc = script_context();
    lua_pushvalue(sc.L, LUA_GLOBALSINDEX);
    std::vector<Str> names;
    sc.walk([&] {
        if (lua_type(sc.L, -2) == LUA_TSTRING) {
            names.emplace_back();
            sc.to_str(names.back(), -2);
        }
        return true;
    });
    lua_pop(sc.L, 1);
    for (uint32_t mode : {0u, sc_index_mode}) {
        sc.reader_flags = mode;
        for (const Str& name : names) {
            sc.push_global_w(name.c_str());
            std::vector<int> v;
            std::vector<std::vector<int>> vv;
            std::vector<Str> sv;
            std::map<int, std::vector<int>> vm;
            std::map<int, Str> sm;
            int a = 0, b = 0, arr[4];
            sc.to_int_vec(v, -1);
            sc.to_int_vecs(vv, -1);
            sc.to_str_vec(sv, -1);
            sc.to_int_vec_map(vm, -1);
            sc.to_int_str_map(sm, -1);
            sc.to_int_pair(a, b, -1);
            sc.to_int_array(arr, 4, -1);
            sc.get_int_field("n", a);
            sc.get_dice_or_int_field("d", a);
            sc.table_keys();
            sc.for_each_key([](int) { return true; });
            std::vector<text_t> recs;
            if (lua_istable(sc.L, -1)) {
                text2_t r;
                fill_text2_top(r);
            }
            lua_pop(sc.L, 1);
            read_text_table_v(recs, name.c_str());
            if (lua_gettop(sc.L) != 0) std::abort();
            // In index mode no key can grow a container past the bound.
            size_t lim = static_cast<size_t>(sc_max_index) + 1;
            if (mode && (v.size() > lim || vv.size() > lim || sv.size() > lim)) std::abort();
        }
    }
    sc.reader_flags = 0;
    sc.close();
    return 0;
}
