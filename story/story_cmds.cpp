#include "story/story_cmds.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "base/game_cmd.h"
#include "base/lua_cmds.h"
#include "base/lua_sc.h"
#include "base/utf.h"
#include "story/qst_keys.h"
#include "units/make/u_roster.h"

namespace {

// Mask argument: any value above nil read as the library's integer, cut to 32 bits; 0 otherwise
// (and for numbers no integer holds). Never raises.
uint32_t story_mask_arg(lua_State* L, int i)
{
    const double d = lua_tonumber(L, i);
    if (!(d > -9.2e18 && d < 9.2e18)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(d));
}

int story_bm_has(lua_State* L)
{
    const uint32_t m = story_mask_arg(L, 1), b = story_mask_arg(L, 2);
    lua_pushboolean(L, (m & b) == b);
    return 1;
}

int story_bm_any(lua_State* L)
{
    lua_pushboolean(L, (story_mask_arg(L, 1) & story_mask_arg(L, 2)) != 0);
    return 1;
}

int story_bm_add(lua_State* L)
{
    lua_pushinteger(L, static_cast<int32_t>(story_mask_arg(L, 1) | story_mask_arg(L, 2)));
    return 1;
}

int story_bm_del(lua_State* L)
{
    lua_pushinteger(L, static_cast<int32_t>(story_mask_arg(L, 1) & ~story_mask_arg(L, 2)));
    return 1;
}

// Required text: the library's own check, so a wrong type raises in the script. It is taken
// before any C++ object exists, as the raise unwinds past this frame.
std::string_view story_text_arg(lua_State* L)
{
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    return {s, n};
}

// Splits at every ",", untrimmed, empty pieces kept ("" is one empty piece).
template <class F>
void story_each_piece(std::string_view list, F&& fn)
{
    for (;;) {
        const size_t comma = list.find(',');
        fn(list.substr(0, comma));
        if (comma == std::string_view::npos) return;
        list.remove_prefix(comma + 1);
    }
}

int story_show_full_scrn_text(lua_State* L)
{
    const std::string_view s = story_text_arg(L);
    game_cmd_post(gcmd_full_text).s2 = Str(wide_from_utf8(s));
    return 0;
}

int story_start_tlk(lua_State* L)
{
    const std::string_view s = story_text_arg(L);
    game_cmd_post(gcmd_start_tlk, StrA(s));
    return 0;
}

int story_add_pcs(lua_State* L)
{
    const std::string_view s = story_text_arg(L);
    story_each_piece(s, [](std::string_view key) {
        if (unit_t* u = npc_by_key(std::string(key).c_str())) npc_join(u, false);
    });
    game_cmd_post(gcmd_pty_changed);
    return 0;
}

int story_rmv_pcs(lua_State* L)
{
    const std::string_view s = story_text_arg(L);
    story_each_piece(s, [](std::string_view key) { leave_party_by_key(std::string(key).c_str(), false); });
    game_cmd_post(gcmd_pty_changed);
    return 0;
}

int story_reserve_companions(lua_State*)
{
    park_followers();  // posts 0xB006 itself
    return 0;
}

int story_restore_companions(lua_State*)
{
    unpark_followers();  // posts 0xB006 itself
    return 0;
}

int story_give_itms(lua_State* L, int32_t flags)
{
    const std::string_view s = story_text_arg(L);
    game_cmd_post(gcmd_give_itms, StrA(s), flags);
    return 0;
}

int story_add_itms(lua_State* L) { return story_give_itms(L, gcmd_flags_show); }
int story_add_itms_s(lua_State* L) { return story_give_itms(L, gcmd_flags_quiet); }

// An unknown key posts id 0 like any other: the quest handler decides what it means.
int story_grant_qsts(lua_State* L, int32_t flags)
{
    const std::string_view s = story_text_arg(L);
    story_each_piece(s, [flags](std::string_view key) { game_cmd_post(gcmd_grant_qst, qst_key_id(key), flags); });
    return 0;
}

int story_add_qsts(lua_State* L) { return story_grant_qsts(L, gcmd_flags_show); }
int story_add_qsts_s(lua_State* L) { return story_grant_qsts(L, gcmd_flags_quiet); }

}  // namespace

void lua_reg_game_cmds()
{
    game_cmd_set("bm_has", story_bm_has);
    game_cmd_set("bm_any", story_bm_any);
    game_cmd_set("bm_add", story_bm_add);
    game_cmd_set("bm_del", story_bm_del);
    game_cmd_set("show_full_scrn_text", story_show_full_scrn_text);
    game_cmd_set("start_tlk", story_start_tlk);
    game_cmd_set("add_pcs", story_add_pcs);
    game_cmd_set("rmv_pcs", story_rmv_pcs);
    game_cmd_set("reserve_companions", story_reserve_companions);
    game_cmd_set("restore_companions", story_restore_companions);
    game_cmd_set("add_itms", story_add_itms);
    game_cmd_set("add_itms_s", story_add_itms_s);
    game_cmd_set("add_qsts", story_add_qsts);
    game_cmd_set("add_qsts_s", story_add_qsts_s);
}
