// The world's bind function: fills the hooks of lower folders that the world serves.
#pragma once

// World bind: the clock's day and month length for the local-map generator, the reputation test
// of the purse, and the sites' and the journey's services to the map, clock, tooltips, dungeon
// generator and game variables.
void world_bind();
