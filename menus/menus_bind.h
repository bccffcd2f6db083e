// The menus' bind function: the frame's start-up choice served by the main menu and the save
// tree. The start-up calls it, and so do tests.
#pragma once

// Menus bind: fills the frame's start-up choice with the menus' services.
void menus_bind();
