/*
 * Decides which cells of the battle map can be occupied, from the map and unit list of the battle
 * state, and searches outward for a free one.
 */
#include "battle/btl_move.h"

#include <algorithm>

#include "battle/btl_query.h"
#include "battle/btl_state.h"

bool pt_walkable(pt_t p)
{
    const base_tmap_t* m = btl_st().map;
    return m != nullptr && m->contains(p) && m->pass_at(p.x, p.y) != 6;
}

bool pt_standable(pt_t p, bool not_eth, const unit_t* except)
{
    if (not_eth && !pt_walkable(p))
        return false;
    if (!not_eth && (btl_st().map == nullptr || !btl_st().map->contains(p)))
        return false;
    // A unit blocks only its own plane: with not_eth set, those lacking condition 101 count,
    // otherwise those having it.
    for (const unit_t* o : btl_st().units)
        if (o != nullptr && o != except && o->pos == p && o->conds.has(101) != not_eth)
            return false;
    return true;
}

bool pt_standable_for(pt_t p, const unit_t& u)
{
    return pt_standable(p, !u.conds.has(101), &u);
}

bool pt_free_cell(pt_t p)
{
    return pt_walkable(p) && btl_unit_at(p) == nullptr;
}

pt_t bf_free_cell_near(pt_t cell)
{
    if (pt_free_cell(cell))
        return cell;
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr)
        return pt_t{-1, -1};
    const int32_t reach = std::max(m->width(), m->height());
    // Only straight and diagonal lines are tried: from (5,5), distance 2 gives (3,3), (5,3), (7,3)
    // and so on, while (6,7) is never looked at.
    for (int32_t d = 1; d <= reach; ++d) {
        for (int32_t dy : {-d, 0, d}) {
            for (int32_t dx : {-d, 0, d}) {
                const pt_t p{cell.x + dx, cell.y + dy};
                if ((dx != 0 || dy != 0) && pt_free_cell(p))
                    return p;
            }
        }
    }
    return pt_t{-1, -1};
}
