#include "business/business_bind.h"

#include <algorithm>
#include <utility>

#include "business/bus.h"
#include "business/bus_day.h"
#include "business/bus_evt.h"
#include "business/bus_evt_dlg.h"
#include "business/bus_ui.h"
#include "business/cft_dlg.h"
#include "business/cft_shop.h"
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
    // Crafting: the shop's checks and changes, the material recipes and the town's crafting service.
    shop_cft_hooks_t& s = shop_cft_hooks();
    s.test = shop_cft_test;
    s.max_enh = cft_enh_cap;
    s.apply = apply_item_change;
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
    // A business's specialists are followers: their pay, skills, levels and lists.
    bus_fol_hooks_t& f = bus_fol_hooks();
    f.pay = [](int32_t fol) { return npc_pay(npc_by_idx(fol)); };
    f.prof_skl = [](int32_t fol) { return npc_skl(npc_by_idx(fol)); };
    f.eff_lv = [](int32_t fol) { return npc_eff_lv(npc_by_idx(fol)); };
    f.best_skl = [](const std::vector<int32_t>& fols, int32_t skl) { return std::max(0, npc_best_skl(fols, skl)); };
    // Outside the table the record is the shared default, which keeps no place.
    f.place_set = [](int32_t fol, int32_t place) {
        if (fol > 0 && npc_rec_exists(fol))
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
    bus_evt_bind();
}
