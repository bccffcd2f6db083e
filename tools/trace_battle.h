// The battle stage of the trace tools that sketch their units by hand: an open field and the
// battle bound with the unit calculator held off, so the figures set by hand stay as set.
#pragma once

#include <cstdint>

#include "battle/loop/battle_bind.h"
#include "maps/tmap.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

// Open field of w x h cells.
class trace_field_t : public base_tmap_t {
public:
    trace_field_t(int32_t w, int32_t h)
    {
        params.sz = {w, h};
        tiles.reset(w, h, 0);
        explored.reset(w, h, 0);
    }
    int32_t pass_at(int32_t, int32_t) const override { return 2; }
    int32_t fly_pass_at(int32_t, int32_t) const override { return 2; }
};

// Binds the battle; recalculation leaves the hand-set figures alone.
inline void trace_battle_bind()
{
    battle_bind();
    unit_hooks().recalc_stand_in = [](unit_t&) {};
}
