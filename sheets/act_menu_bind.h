// The action menus' services of the character screens: the unit an action card describes, group
// tooltips, the uses counter, item cards and the tooltip width request.
#pragma once

// Action menu sheets bind: fills the action menus' hooks that the power texts and tooltips serve,
// and those the unit context menu serves.
void act_menu_bind();
