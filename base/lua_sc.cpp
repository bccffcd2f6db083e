#include "base/lua_sc.h"

#include <filesystem>
#include <string>

#include "base/debug_out.h"
#include "base/lang.h"
#include "base/lua_cmds.h"
#include "base/lua_sc_in.h"
#include "base/path.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "platform/fs.h"

int itm_desc_w = 320;
int hlp_tree_w = 400;

namespace {

// Panic: an error outside any protected call; report it before Lua ends the process. The wrapper
// and the protected readers leave nothing that raises outside a protected call.
int sc_panic(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    debug_print_utf8(std::string("Lua panic: ") + (msg ? msg : "(no message)"));
    return 0;
}

}  // namespace

lua_ex_t::~lua_ex_t() {
    if (owns) close();
}

uint32_t script_state_gen = 0;

void lua_ex_t::open() {
    close();
    if (this == &script_context()) ++script_state_gen;
    guard.mem = 0;
    guard.depth = 0;
    L = lua_newstate(lua_guard_alloc, &guard);
    if (!L) return;
    lua_atpanic(L, sc_panic);
    if (lua_cpcall(L, lua_guard_setup, &guard) != 0) {
        const char* msg = lua_tostring(L, -1);
        debug_print_utf8(std::string("Lua error: the state cannot start: ") + (msg ? msg : "(no message)"));
        close();
    }
}

void lua_ex_t::close() {
    if (L) lua_close(L);
    L = nullptr;
    guard.refs_of = nullptr;
    guard.tramp_ref = guard.trace_ref = LUA_NOREF;
}

int sc_t::abs_index(int index) const {
    if (index > 0 || index <= LUA_REGISTRYINDEX) return index;
    int a = lua_gettop(L) + index + 1;
    return a > 0 ? a : 0;
}

void sc_t::open() {
    lua_ex_t::open();
    if (!L) return;
    Str app = exe_dir();
    std::string app8 = utf8_from_wcs(app.view()), lang8 = utf8_from_wcs(lang_code().view());
    sc_protect_fn(
        *this, 0, 0,
        [&](lua_State* S) {
            lua_pushlstring(S, app8.data(), app8.size());
            lua_setfield(S, LUA_GLOBALSINDEX, "AppPath");
            lua_pushlstring(S, lang8.data(), lang8.size());
            lua_setfield(S, LUA_GLOBALSINDEX, "lang");
            return 0;
        },
        "start-up globals");
    game_cmds_register(*this);
    start_err.clear();
    rule_errs.clear();
    last_err.clear();
    const Str main_lua = str_cat_wcs(text_dir(), u"main.lua");
    // A script stopped because the program quits did not fail: the quit goes on as asked.
    if (!run_script(main_lua) && !guard.quitting && plat::fs_exists(utf8_from_wcs(main_lua.view())))
        start_err = last_err.empty() ? utf8_from_wcs(main_lua.view()) + ": could not be run" : last_err;
    lua_read_widths();
    text_read_punctuation();
    text_read_shared();
}

bool sc_t::run_script(const Str& path) {
    if (!L) return false;
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::path(utf8_from_wcs(exe_dir().view())), ec);
    std::string p = utf8_from_wcs(path.view());
    if (p.empty() || !plat::fs_exists(p)) return false;
    int top = lua_gettop(L);
    // Loading and running are one protected call: a read failure, a refused chunk, a syntax error
    // and an error while running all end in the wrapper, named after the script.
    bool ok = sc_protect_fn(
        *this, 0, 0,
        [&](lua_State* S) {
            std::string src;
            if (!lua_read_file(S, p.c_str(), src)) lua_error(S);
            std::string chunk = "@" + p;
            if (lua_load_source(S, src, chunk.c_str(), true) != 0) lua_error(S);
            lua_call(S, 0, 0);
            return 0;
        },
        p.c_str());
    lua_settop(L, top);
    return ok;
}

Str script_path(const Str& name) {
    Str path(u"./");
    path.append(name);
    path.append(u".lua");
    return path;
}

bool sc_t::run_script_named(const Str& name) { return run_script(script_path(name)); }

sc_t& script_context() {
    static sc_t sc;
    return sc;
}

void lua_open_all() { script_context().open(); }
