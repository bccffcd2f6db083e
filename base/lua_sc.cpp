#include "base/lua_sc.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/debug_out.h"
#include "base/lang.h"
#include "base/lua_cmds.h"
#include "base/path.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "platform/fs.h"

int itm_desc_w = 320;
int hlp_tree_w = 400;

namespace {

// Traceback: the message handler of every protected call; adds the call stack to the message.
// Built with luaL_Buffer, so nothing with a destructor is alive if Lua raises in here.
int sc_traceback(lua_State* L) {
    luaL_Buffer b;
    const char* msg = lua_tostring(L, 1);
    const char* type = luaL_typename(L, 1);
    luaL_buffinit(L, &b);
    if (msg) {
        luaL_addstring(&b, msg);
    } else {
        luaL_addstring(&b, "(error object is a ");
        luaL_addstring(&b, type);
        luaL_addstring(&b, " value)");
    }
    luaL_addstring(&b, "\nstack traceback:");
    lua_Debug ar;
    for (int level = 1; level < 40 && lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Snl", &ar);
        luaL_addstring(&b, "\n\t");
        luaL_addstring(&b, ar.short_src);
        if (ar.currentline > 0) {
            lua_pushfstring(L, ":%d", ar.currentline);
            luaL_addvalue(&b);
        }
        if (ar.namewhat && *ar.namewhat) {
            lua_pushfstring(L, ": in function '%s'", ar.name ? ar.name : "?");
        } else if (*ar.what == 'm') {
            lua_pushliteral(L, ": in main chunk");
        } else if (*ar.what == 'C') {
            lua_pushliteral(L, ": in ?");
        } else {
            lua_pushfstring(L, ": in function <%s:%d>", ar.short_src, ar.linedefined);
        }
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    return 1;
}

// Reports the error message on top of the stack to the developer output and pops it.
void sc_report_top(lua_State* L, const char* what) {
    const char* msg = lua_tostring(L, -1);
    std::string line = std::string("Lua ") + what + ": " + (msg ? msg : "(no message)");
    lua_pop(L, 1);
    debug_print_utf8(line);
}

// Loader guard: the library loaders refuse precompiled chunks, whose loader trusts its input and
// can be made to crash the interpreter; scripts are always source text.
const char* const sc_loader_guard = R"lua(
do
  local ls, lf, ld, byte, open, concat, err = loadstring, loadfile, load, string.byte, io.open, table.concat, error
  local msg = "binary chunks are not accepted"
  local function bin_file(path)
    if type(path) ~= "string" then return false end
    local h = open(path, "rb")
    if not h then return false end
    local c = h:read(1)
    h:close()
    return c == "\27"
  end
  loadstring = function(s, name)
    if type(s) == "string" and byte(s, 1) == 27 then return nil, msg end
    return ls(s, name)
  end
  load = function(f, name)
    if type(f) ~= "function" then return ld(f, name) end
    local parts = {}
    while true do
      local p = f()
      if p == nil or p == "" then break end
      if type(p) ~= "string" then return nil, "reader function must return a string" end
      parts[#parts + 1] = p
    end
    return loadstring(concat(parts), name or "=(load)")
  end
  loadfile = function(path)
    if bin_file(path) then return nil, msg end
    return lf(path)
  end
  dofile = function(path)
    local f, e = loadfile(path)
    if not f then err(e, 2) end
    return f()
  end
end
)lua";

// Panic: an error outside any protected call; report it before Lua ends the process.
int sc_panic(lua_State* L) {
    sc_report_top(L, "panic");
    return 0;
}

}  // namespace

lua_ex_t::~lua_ex_t() {
    if (owns) close();
}

void lua_ex_t::open() {
    close();
    L = luaL_newstate();
    if (!L) return;
    luaL_openlibs(L);
}

void lua_ex_t::close() {
    if (L) lua_close(L);
    L = nullptr;
}

int sc_t::abs_index(int index) const {
    if (index > 0 || index <= LUA_REGISTRYINDEX) return index;
    int a = lua_gettop(L) + index + 1;
    return a > 0 ? a : 0;
}

bool sc_t::pcall(int nargs, int nres) {
    if (!L) return false;
    int fn = lua_gettop(L) - nargs;
    if (fn < 1) return false;
    lua_pushcfunction(L, sc_traceback);
    lua_insert(L, fn);
    int rc = lua_pcall(L, nargs, nres, fn);
    if (rc != 0) {
        sc_report_top(L, "error");
        lua_remove(L, fn);
        return false;
    }
    lua_remove(L, fn);
    return true;
}

void sc_t::open() {
    lua_ex_t::open();
    if (!L) return;
    lua_atpanic(L, sc_panic);
    if (luaL_loadbuffer(L, sc_loader_guard, std::char_traits<char>::length(sc_loader_guard), "=loader_guard") == 0)
        pcall(0, 0);
    else
        sc_report_top(L, "error");

    Str app = exe_dir();
    push_wcs(app.c_str());
    lua_setfield(L, LUA_GLOBALSINDEX, "AppPath");
    push_wcs(lang_code().c_str());
    lua_setfield(L, LUA_GLOBALSINDEX, "lang");
    game_cmds_register(*this);
    run_script(str_cat_wcs(text_dir(), u"main.lua"));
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
    if (plat::fs_is_dir(p)) {
        debug_print_utf8("Lua error: " + p + " is a folder");
        return false;
    }
    // Read the file here so that a precompiled chunk can be refused before Lua sees it.
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        debug_print_utf8("Lua error: cannot open " + p);
        return false;
    }
    std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        debug_print_utf8("Lua error: cannot read " + p);
        return false;
    }
    if (!src.empty() && src[0] == '\033') {
        debug_print_utf8("Lua error: " + p + ": binary chunks are not accepted");
        return false;
    }
    // A first line starting with '#' is skipped, as the stand-alone interpreter does.
    if (!src.empty() && src[0] == '#') {
        src = "--" + src.substr(1);
    }
    int top = lua_gettop(L);
    std::string chunk = "@" + p;
    if (luaL_loadbuffer(L, src.data(), src.size(), chunk.c_str()) != 0) {
        sc_report_top(L, "error");
        lua_settop(L, top);
        return false;
    }
    bool ok = pcall(0, LUA_MULTRET);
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
