#include "story/aqst.h"

// Stand-ins until the generated quests are in.
void aqst_regen_all() {}
void aqst_changed() {}
