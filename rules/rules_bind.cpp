/*
 * Gives location generation its battle map size bounds through a hook.
 */
#include "rules/rules_bind.h"

#include "maps/loc_gen.h"
#include "rules/rconst.h"

void rules_bind()
{
    loc_gen_hooks().btl_map_sz = [] { return pt_t{rc::btl_map_sz_min, rc::btl_map_sz_max}; };
}
