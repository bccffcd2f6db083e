// Settings of the map views (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Everything visible on every map ("god_view").
extern int32_t god_view;
// Everything visible on the world map ("wld_god").
extern int32_t wld_god;
// Everything visible on local maps ("loc_god").
extern int32_t loc_god;
// Grid shown on maps ("show_grid").
extern int32_t show_grid;
// Adventure map tooltips on the right button ("adv_tip_rb").
extern int32_t adv_tip_rb;
// Local map tooltips on the right button ("loc_tip_rb").
extern int32_t loc_tip_rb;
// Dungeon map tooltips on the right button ("dgn_tip_rb").
extern int32_t dgn_tip_rb;
// Battle map tooltips on the right button ("btl_tip_rb").
extern int32_t btl_tip_rb;
// The view glides instead of jumping ("ani_vp").
extern bool ani_vp;
// The map scrolls when the pointer touches the window edge ("edge_vp_scroll").
extern bool edge_vp_scroll;
