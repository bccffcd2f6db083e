#include "story/story_bind.h"

void story_bind()
{
}
