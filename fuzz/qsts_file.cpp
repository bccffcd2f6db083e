// Fuzz target: "qsts.txt" of arbitrary bytes read against a small quest table (stages with checks
// and actions), then stepped, written and read again; nothing may crash or overrun.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/debug_out.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "story/qst.h"

namespace {

// The quest table the lines are read against: ids 1 and 1004, several stages and checks.
void fuzz_qst_table()
{
    sc_t& sc = script_context();
    if (sc.L)
        return;
    sc.lua_ex_t::open();
    const char* src = "qsts = { [1] = { { msg = 'a', chk_wins = 2 }, { dst_sites = { 1, 2, 3 }, talk = 't' } },"
                      " [1004] = { { n = 'x' }, { chk_gold = 5, chk_wins = 1, win_enc = 'k', add_itms = 'i' } } }";
    if (luaL_loadbuffer(sc.L, src, std::char_traits<char>::length(src), "=fuzz") == 0)
        sc.pcall(0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    fuzz_qst_table();
    qst_reset_all();
    qst_file_read(std::string_view(reinterpret_cast<const char*>(data), size));
    qst_world_hooks().arrived = [](int32_t site) { return site == 2; };
    for (int i = 0; i < 4; ++i)
        qst_tick();
    game_cmd_queue_clear();
    const std::string again = qst_file_text();
    qst_reset_all();
    qst_file_read(again);
    return 0;
}
