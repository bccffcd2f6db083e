// Binds the game's services into the frame's start-up table, start-up choice and clean-ups.
#pragma once

// Bind game startup: fills every game-side entry of the frame's tables.
void bind_game_startup();
// Bind toolkit: installs the window tree, the drag highlights and the mark-up engine's
// measuring, drawing and link services into the frame.
void bind_toolkit();
