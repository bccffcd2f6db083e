// Fuzz target: a guide table "hlp" made from the bytes (entries that are tables or not, depths of
// any size, keys, names and texts of any bytes) walked and placed in the tree, and the rest of the
// bytes as a help link and a help key; every parent must come before its child.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/utf.h"
#include "sheets/hlp_dlg.h"

namespace {

// Next byte of the input, 0 at its end.
struct fuzz_bytes_t {
    const uint8_t* p;
    size_t n;
    uint8_t next()
    {
        if (n == 0)
            return 0;
        --n;
        return *p++;
    }
    std::string text(size_t len)
    {
        std::string s;
        while (len-- > 0 && n > 0)
            s.push_back(char(next()));
        return s;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    sc_t& sc = script_context();
    if (!sc.L)
        sc.lua_ex_t::open();
    lua_State* L = sc.L;
    fuzz_bytes_t in{data, size};
    const int entries = in.next() % 64;
    lua_newtable(L);
    for (int i = 1; i <= entries; ++i) {
        const uint8_t kind = in.next();
        if (kind % 5 == 0) {
            lua_pushinteger(L, kind);
        } else {
            lua_newtable(L);
            int32_t lv = 0;
            for (int b = 0; b < 4; ++b)
                lv = int32_t(uint32_t(lv) << 8 | in.next());
            lua_pushinteger(L, lv);
            lua_setfield(L, -2, "lv");
            const std::string k = in.text(in.next() % 8), n = in.text(in.next() % 16);
            lua_pushlstring(L, k.data(), k.size());
            lua_setfield(L, -2, "k");
            lua_pushlstring(L, n.data(), n.size());
            lua_setfield(L, -2, "n");
            lua_pushinteger(L, kind);
            lua_setfield(L, -2, "flags");
        }
        lua_rawseti(L, -2, i);
    }
    lua_setglobal(L, "hlp");
    const std::vector<hlp_entry_t> read = hlp_read_entries(sc);
    std::vector<int32_t> depths;
    for (const hlp_entry_t& e : read)
        depths.push_back(e.lv);
    const std::vector<int32_t> parents = hlp_tree_parents(depths);
    if (parents.size() != read.size())
        std::abort();
    for (size_t i = 0; i < parents.size(); ++i)
        if (parents[i] < -1 || parents[i] >= int32_t(i))
            std::abort();
    if (lua_gettop(L) != 0)
        std::abort();
    const std::string rest = in.text(in.n);
    const Str link = str_from_utf8_view(rest);
    Str key;
    if (hlp_link_key(link, key) && key.empty())
        std::abort();
    hlp_map_key(link);
    link_id_live(link);
    return 0;
}
