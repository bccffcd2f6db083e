// The character sheets' bind function.
#pragma once

// Sheets bind: fills the hooks that the sheets, their dialogs, the item cards, the power and
// encounter texts and the unit bars serve; called at start-up (tests call the same).
void sheets_bind();
