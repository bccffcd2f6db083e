#include "business/bus_bind.h"

#include "business/bus.h"
#include "business/bus_day.h"
#include "scenes/adv_scene.h"
#include "story/npcs_file.h"
#include "world/wld_clock.h"

void bus_bind()
{
    adv_scene_hooks().has_businesses = has_businesses;
    clk_hooks().businesses_daily = bus_daily;
    clk_hooks().business_tick = bus_tick;
    // The followers' renumbering takes the specialists out of every business and gives them back.
    npcs_bus_hooks_t& n = npcs_bus_hooks();
    n.collect = [](std::vector<std::pair<int32_t, int32_t>>& out) {
        for (auto& b : buss) {
            for (int32_t fol : b->spcs)
                out.emplace_back(fol, b->id);
            b->spcs.clear();
        }
    };
    n.assign = [](int32_t bus, int32_t fol) {
        if (bus_t* b = bus_find(bus))
            b->spcs.push_back(fol);
    };
    n.list_dirty = [] { bus_list_dirty = true; };
}
