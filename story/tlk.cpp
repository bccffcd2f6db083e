// Stand-in until the talk window is built: no story script and no talk.
#include "story/tlk.h"

void story_script_load() {}

void tlk_start(std::string_view) {}
