#include "business/bus_bind.h"

#include <algorithm>
#include <utility>

#include "business/bus.h"
#include "business/bus_day.h"
#include "business/bus_ui.h"
#include "scenes/adv_scene.h"
#include "story/npcs.h"
#include "story/npcs_file.h"
#include "world/wld_clock.h"

void bus_bind()
{
    // The dialogs, texts and bar each fill their own hooks.
    bus_txt_bind();
    bus_spc_bind();
    bus_cmd_bind();
    bus_found_bind();
    bus_list_bind();
    bus_bar_bind();
    adv_scene_hooks().has_businesses = has_businesses;
    clk_hooks().businesses_daily = bus_daily;
    clk_hooks().business_tick = bus_tick;
    // A business's specialists are followers: their pay, skills, levels and lists.
    bus_fol_hooks_t& f = bus_fol_hooks();
    f.pay = [](int32_t fol) { return npc_pay(npc_by_idx(fol)); };
    f.prof_skl = [](int32_t fol) { return npc_skl(npc_by_idx(fol)); };
    f.eff_lv = [](int32_t fol) { return npc_eff_lv(npc_by_idx(fol)); };
    f.best_skl = [](const std::vector<int32_t>& fols, int32_t skl) { return std::max(0, npc_best_skl(fols, skl)); };
    // Outside the table the record is the shared default, which keeps no place.
    f.place_set = [](int32_t fol, int32_t place) {
        if (fol > 0 && fol_exists(fol))
            npc_by_idx(fol).place = place;
    };
    f.list_take = [](int32_t list) {
        std::vector<int32_t>& l = list == npc_place_hired ? npcs : bk_npcs;
        return std::exchange(l, {});
    };
    f.list_add = [](int32_t list, int32_t fol) { (list == npc_place_hired ? npcs : bk_npcs).push_back(fol); };
    // The followers' renumbering takes the specialists out of every business and gives them back.
    npcs_bus_hooks_t& n = npcs_bus_hooks();
    n.collect = [](std::vector<std::pair<int32_t, int32_t>>& out) {
        for (auto& b : buss) {
            for (int32_t fol : b->spcs)
                out.emplace_back(fol, b->id);
            b->spcs.clear();
        }
    };
    n.assign = [](int32_t bus, int32_t fol) { assign_follower(fol, bus); };
    n.list_dirty = [] { bus_list_dirty = true; };
}
