#include "base/lua_cmds.h"

#include <cstring>
#include <string>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/lua_sc_in.h"
#include "base/utf.h"

namespace {

// The names in registration order.
const char* const cmd_names[game_cmd_count] = {
    "log0",    "log",     "bm_has",   "bm_any",    "bm_add",    "bm_del",   "set_game_var",
    "show_full_scrn_text", "start_tlk", "add_pcs", "rmv_pcs",  "reserve_companions", "restore_companions",
    "add_itms", "add_itms_s", "add_qsts", "add_qsts_s"};

// Command functions by position; a null entry falls back to the built-in one or to doing nothing.
lua_CFunction* cmd_fns() {
    static lua_CFunction fns[game_cmd_count] = {};
    return fns;
}

// Index of a command name, -1 when it is none.
int cmd_index(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < game_cmd_count; ++i)
        if (std::strcmp(cmd_names[i], name) == 0) return i;
    return -1;
}

// Writes the first argument (UTF-8; empty when absent or not a text) with debug_print.
void log_arg(lua_State* L) {
    size_t n = 0;
    const char* s = lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER ? lua_tolstring(L, 1, &n) : "";
    std::u16string w = wide_from_utf8(std::string_view(s, n));
    debug_print(w.c_str());
}

// A command that no folder has set: does nothing, returns nothing.
int cmd_unset(lua_State*) { return 0; }

}  // namespace

int lua_cmd_log0(lua_State* L) {
    log_arg(L);
    return 0;
}

int lua_cmd_log(lua_State* L) {
    log_arg(L);
    debug_print(u"\n");
    return 0;
}

const char* game_cmd_name(int i) { return i >= 0 && i < game_cmd_count ? cmd_names[i] : nullptr; }

bool game_cmd_set(const char* name, lua_CFunction fn) {
    int i = cmd_index(name);
    if (i < 0 || !fn) return false;
    cmd_fns()[i] = fn;
    return true;
}

void game_cmds_register(sc_t& sc) {
    lua_State* L = sc.L;
    if (!L) return;
    sc_protect_fn(
        sc, 0, 0,
        [](lua_State* S) {
            for (int i = 0; i < game_cmd_count; ++i) {
                lua_CFunction fn = cmd_fns()[i];
                if (!fn) fn = i == 0 ? lua_cmd_log0 : i == 1 ? lua_cmd_log : cmd_unset;
                lua_pushcfunction(S, fn);
                lua_setfield(S, LUA_GLOBALSINDEX, cmd_names[i]);
            }
            return 0;
        },
        "game command registration");
}
