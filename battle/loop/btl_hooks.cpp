/*
 * Owns the shared hook set; the readers here run a filled hook in place of the real battle
 * service, which answers only while that hook is empty.
 */
#include "battle/loop/btl_hooks.h"

#include "battle/field/btl_area.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_vis.h"
#include "battle/orders/btl_can_use.h"

btl_hooks_t& btl_hooks()
{
    // Built on the first call, so even static initialisers can fill it.
    static btl_hooks_t h;
    return h;
}

bool btl_act_usable(const unit_t& u, int32_t act)
{
    const auto& h = btl_hooks().u_can_use_act;
    return h ? h(u, act) : u_can_use_act(u, act);
}

void btl_area_tick(unit_t& u)
{
    if (const auto& h = btl_hooks().area_turn_tick)
        h(u);
    else
        area_turn_tick(&u);
}

bool btl_player_sees(pt_t cell)
{
    const auto& h = btl_hooks().seen_by_player;
    return h ? h(cell) : btl_seen_by_player(cell);
}

int32_t btl_lit_lvl()
{
    const auto& h = btl_hooks().lit_lvl;
    // Without a hook the level is read afresh on every call, not cached.
    return h ? h() : btl_lit().lvl;
}
