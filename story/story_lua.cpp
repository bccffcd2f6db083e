#include "story/story_lua.h"

#include <string>
#include <vector>

#include "app/ani.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/utf.h"

long long story_instr_limit = 1'000'000;

namespace {

// Colour of a script's failure in the message log: that of warnings.
constexpr uint32_t story_err_colour = 0xFFFF6060;

}  // namespace

namespace {

// Position of a Lua function: "file:line" of where it is defined; "?" for anything else.
std::string story_fn_where(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TFUNCTION) return "?";
    lua_Debug ar{};
    lua_pushvalue(L, index);
    if (!lua_getinfo(L, ">S", &ar)) return "?";
    if (ar.linedefined <= 0) return ar.short_src;
    return std::string(ar.short_src) + ":" + std::to_string(ar.linedefined);
}

// One line to the developer output and the same where the adventure's messages go: a talk or
// quest that silently does nothing looks like a game that ignores the click.
void story_report(const std::string& line)
{
    debug_print_utf8(line);
    ui_notify(str_from_utf8_view(line), story_err_colour, 0, 2);
}

}  // namespace

bool story_pcall(int nargs, int nres, const char* kind, const char* key, const char* callback)
{
    sc_t& sc = script_context();
    lua_State* L = sc.L;
    if (!L) return false;
    const int fn = lua_gettop(L) - nargs;
    if (fn < 1) return false;
    const std::string where = story_fn_where(L, fn);
    const std::string what = std::string(kind ? kind : "?") + " " + (key ? key : "") + " " + (callback ? callback : "");

    // The wrapper's own message (with its traceback) is held back; what the script logs goes on.
    std::vector<std::u16string> held;
    debug_sink_t before = debug_sink_set([&held](std::u16string_view t) { held.emplace_back(t); });
    const long long limit = sc.guard.instr_limit;
    // A nested call (a callback run from inside another call) keeps the outer call's count.
    const bool outer = sc.guard.depth == 0;
    if (outer) sc.guard.instr_limit = story_instr_limit;
    const bool ok = sc.pcall(nargs, nres, what.c_str());
    const bool stopped = !ok && sc.guard.instr > sc.guard.instr_limit;
    if (outer) sc.guard.instr_limit = limit;
    debug_sink_set(std::move(before));

    for (const std::u16string& t : held)
        if (ok || !std::u16string_view(t).starts_with(u"Lua error: ")) debug_print(t.c_str());
    if (ok) return true;
    // The stop is raised by the count hook, outside any line of the script: name the function.
    story_report(what + ": " + (stopped ? where + ": " + sc.last_err : sc.last_err));
    return false;
}

int story_bad_field(lua_State* L, const char* name, bool number, bool numbers_read)
{
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    const int tp = lua_type(L, -1);
    const bool ok = tp == LUA_TNIL ||
                    (number ? lua_isnumber(L, -1) != 0 : tp == LUA_TSTRING || (numbers_read && tp == LUA_TNUMBER));
    lua_pop(L, 1);
    return ok ? LUA_TNONE : tp;
}

void story_field_error(const char* kind, const std::string& key, const std::string& field, const std::string& where,
                       const char* wanted, int got_type)
{
    lua_State* L = script_context().L;
    const char* got = L ? lua_typename(L, got_type) : "?";
    story_report(std::string(kind) + " " + key + " " + field + ": " + where + ": " + wanted + " is wanted, not a " + got);
}
