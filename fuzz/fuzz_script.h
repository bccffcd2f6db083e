// Shared by the fuzz targets that run their input as a data script: a fresh bare state of the
// script context (no libraries), the input run with a bounded number of instructions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/debug_out.h"
#include "base/lua_sc.h"

// Stops a script that runs too long.
inline void fuzz_script_stop_hook(lua_State* L, lua_Debug*) { luaL_error(L, "instruction limit"); }

// Runs the input as a script in a fresh state of the script context, the developer output
// silenced; false when no state could be made.
inline bool fuzz_run_script(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    sc_t& sc = script_context();
    sc.close();
    sc.L = luaL_newstate();
    if (!sc.L) return false;
    lua_sethook(sc.L, fuzz_script_stop_hook, LUA_MASKCOUNT, 100000);
    if (luaL_loadbuffer(sc.L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0)
        sc.pcall(0, 0);
    else
        lua_pop(sc.L, 1);
    lua_sethook(sc.L, nullptr, 0, 0);
    return true;
}
