// The game commands: functions of the program that the scripts call as Lua globals.
#pragma once

#include <lua.hpp>

class sc_t;

// Number of game commands registered as Lua globals.
inline constexpr int game_cmd_count = 17;

// Game commands register: stores the 17 functions in the globals table, in their fixed order.
void game_cmds_register(sc_t& sc);
// Game command set: the folder that serves a command puts its function in place (before the script
// context opens; a command never set does nothing); false for a name that is not a game command or
// a null function.
bool game_cmd_set(const char* name, lua_CFunction fn);
// Game command name: the name at a position 0..16 of the order; null outside it.
const char* game_cmd_name(int i);

// Lua "log0" (text): writes its argument (empty when absent) to the developer output.
int lua_cmd_log0(lua_State* L);
// Lua "log" (text): the same, then a new-line character.
int lua_cmd_log(lua_State* L);
