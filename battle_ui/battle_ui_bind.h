// Battle UI bind: the round loop's scene hooks routed to the battle scene.
#pragma once

// Battle UI bind: fills the battle hooks the battle scene answers.
void battle_ui_bind();
