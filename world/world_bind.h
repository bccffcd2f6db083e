// The world's bind function: fills the hooks of lower folders that the world serves.
#pragma once

// World bind: the clock's day and month length for the local-map generator, the reputation test
// of the purse.
void world_bind();
