// Story start-up: fills the hooks the lower folders leave for quests, talks and events.
#pragma once

void story_bind();
