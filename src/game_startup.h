// Binds the game's services into the frame's start-up table, start-up choice and clean-ups.
#pragma once

// Bind game startup: fills every game-side entry of the frame's tables.
void bind_game_startup();
