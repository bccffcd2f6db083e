#include "business/business_bind.h"

#include <utility>

#include "business/bus.h"
#include "business/bus_day.h"
#include "business/bus_evt.h"
#include "business/bus_evt_dlg.h"
#include "business/bus_ui.h"
#include "business/cft_dlg.h"
#include "business/cft_svc.h"
#include "items/bag_ops.h"
#include "scenes/adv_scene.h"
#include "scenes/town_svc.h"
#include "sheets/itm_card.h"
#include "story/npcs.h"
#include "story/npcs_file.h"
#include "world/wld_clock.h"

void business_bind()
{
    // Crafting: the material recipes and the town's crafting service.
    inv_hooks().cft_can_raise_enh = [](const itm2_t& it, int32_t flag) { return can_enhance(it, flag != 0); };
    itm_card_hooks().recipes = [](int32_t id, Str& out) { recipes_for_material_text(id, out); };
    town_svc_hooks().open_crafting = open_crafting;
    // The dialogs, texts and bar each fill their own hooks.
    bus_txt_bind();
    bus_specialists_bind();
    bus_cmd_bind();
    bus_found_bind();
    bus_list_bind();
    bus_bar_bind();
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
    n.assign = [](int32_t bus, int32_t fol) { assign_follower(fol, bus); };
    n.list_dirty = [] { bus_list_dirty = true; };
    bus_evt_bind();
}
