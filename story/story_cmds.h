// The scripts' game commands of the story: bit masks, talks, party changes, items and quests.
#pragma once

// Lua register game commands: puts the story's fourteen commands in place of the base's empty
// ones (game_cmd_set); called by story_bind before the script context opens.
void lua_reg_game_cmds();
