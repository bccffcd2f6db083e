// Stand-in until the scripted quests are built: no key names a quest.
#include "story/qst_keys.h"

int32_t qst_key_id(std::string_view) { return 0; }
