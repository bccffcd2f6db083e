#include "story/story_bind.h"

#include "app/hooks.h"
#include "app/game_mode.h"
#include "sheets/tip_hooks.h"
#include "story/qst.h"

void story_bind()
{
    // Scripted quests of the fixed world.
    app_services().fqst_on_game_cmd = qst_on_game_cmd;
    app_services().fqst_tick = qst_tick;
    tip_hooks().qst_tip = [](int32_t n) { return adv2_mode == 1 ? Str() : qst_tip(n); };
}
