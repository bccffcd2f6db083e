// The battle scene of the scene benchmarks: the bench map in the battle state and the scene, seen
// through a 1280 x 800 view centred on the middle, and twelve units in two lines facing each other.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/loop/btl_state.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"
#include "btl_map_fill.h"
#include "units/record/u_unit.h"

// Bench battle scene: the battle state emptied, the scene made with the bench map, built.
inline _btl_scene_t* bench_btl_scene()
{
    _btl_scene_t* s = btl_scene_get(nullptr);
    auto m = bench_btl_map();
    btl_st_reset();
    btl_st().map = m.get();
    s->map = std::move(m);
    s->vp->set_view_size({1280, 800});
    s->fit_view();
    btl_vp_center(*s->vp, {20, 20});
    s->built = 1;
    return s;
}

// Bench battle units: six a side in rows around the middle, each with hit points, in the battle.
inline std::vector<std::unique_ptr<unit_t>> bench_btl_units(int32_t hp)
{
    std::vector<std::unique_ptr<unit_t>> units;
    for (int32_t i = 0; i < 12; ++i) {
        units.push_back(std::make_unique<unit_t>());
        unit_t& u = *units.back();
        u.btl.side = i < 6 ? 0 : 1;
        u.pos = {16 + (i % 6) * 2, 17 + (i / 6) * 5};
        u.hp = hp;
        btl_st().units.push_back(&u);
    }
    return units;
}
