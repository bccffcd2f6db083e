// Fuzz target: the generated world's "qsts.txt" of arbitrary bytes read against a small template
// table (ordinary, monthly and world quests with counted and target objectives), then checked,
// written and read again; nothing may crash or overrun.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/game_mode.h"
#include "base/debug_out.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "story/gen_quests.h"
#include "world/wmap.h"

namespace {

void fuzz_aqst_table()
{
    sc_t& sc = script_context();
    if (sc.L)
        return;
    sc.lua_ex_t::open();
    const char* src = "_qsts_db = { [1] = { do_mons = 3, do_traps = 2 }, [2] = { t = 4, do_kill = 1, do_kill_tgts = {} },"
                      " [3] = { pre = 1, has_g = 5 }, [100] = { t = 3, do_grps = 2, do_grps_tgts = { 1, 2 } } }";
    if (luaL_loadbuffer(sc.L, src, std::char_traits<char>::length(src), "=fuzz") == 0)
        sc.pcall(0, 0);
    world_kind = wk_generated;
    wld_map().resize({40, 40}, 0);
    gen_quest_load_db();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    fuzz_aqst_table();
    gen_quest_reset_all();
    gen_quest_file_read(std::string_view(reinterpret_cast<const char*>(data), size));
    gen_quest_rebuild_offers();
    gen_quest_check_all(false);
    game_cmd_queue_clear();
    const std::string again = gen_quest_file_text();
    gen_quest_reset_all();
    gen_quest_file_read(again);
    return 0;
}
