// Stand-ins for the game services that the start-up table, the start-up choice
// and the clean-ups call while their subsystems are not built yet. Each one is
// replaced by the real service when its subsystem lands.
#pragma once

#include <cstdint>

#include "base/str.h"

namespace placeholder {

// Services behind the main menu and the start-up choice: each shows a short note and changes
// nothing until its subsystem lands.
// The adventure scenes' buttons whose dialogs are not built yet.
void adv_scene_open(int btn);

}  // namespace placeholder
