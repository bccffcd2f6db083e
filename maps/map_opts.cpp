/*
 * Gives the map view settings their one definition and their starting values.
 */
#include "maps/map_opts.h"

int32_t god_view = 0;
int32_t wld_god = 0;
int32_t loc_god = 0;
int32_t show_grid = 0;
int32_t adv_tip_rb = 0;
int32_t loc_tip_rb = 0;
int32_t dgn_tip_rb = 0;
int32_t btl_tip_rb = 0;
bool ani_vp = true;
bool edge_vp_scroll = true;
