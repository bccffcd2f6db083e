// The battle rules' bind function: the hooks of the lower folders that the battle state and its
// queries answer. The start-up calls it, and so do tests.
#pragma once

// Battle bind: fills the hooks that the battle rules serve.
void battle_bind();
