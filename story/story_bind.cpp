#include "story/story_bind.h"

#include "story/adv_evt.h"

void story_bind()
{
    // Adventure events: the daily step, the town arrival check and the shared skill choices.
    adv_evt_bind();
}
