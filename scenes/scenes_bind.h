// The adventure scenes' part of the start-up: the hooks they fill for the lower folders.
#pragma once

// Scenes bind: the world viewport for the map and the slot files, and the notices over the
// party's marker for the clock, the bag, the equipment and the rewards.
void scenes_bind();
