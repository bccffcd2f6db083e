// Talks: the scripted conversations of the fixed world, and the story script that defines them.
#pragma once

#include <string_view>

// Story script load: runs "text/story.lua" the first time it is needed; later calls do nothing.
void story_script_load();
// Talk start: opens the talk window on a key of "tlks" and runs it until it ends.
void tlk_start(std::string_view key);
