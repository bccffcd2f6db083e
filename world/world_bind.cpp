#include "world/world_bind.h"

#include "app/ani.h"
#include "app/hooks.h"
#include "battle/loop/btl_flee.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/resolve/btl_valid.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_runner.h"
#include "app/hooks.h"
#include "battle_ui/cell_text.h"
#include "gui/box.h"
#include "maps/loc_gen.h"
#include "items/bag_ops.h"
#include "units/party/u_bank_ops.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_notes.h"
#include "units/party/u_pty.h"
#include "units/save/u_game_vars.h"
#include "units/ui/u_itm_ui.h"
#include "world/adv_state.h"
#include "world/goods_prices.h"
#include "sheets/bk_pcs_dlg.h"
#include "sheets/pwr_text.h"
#include "sheets/tip_hooks.h"
#include "sheets/u_ctx_menu.h"
#include "world/pty_travel.h"
#include "world/site_files.h"
#include "world/site_setup.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_mm.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wld_status.h"
#include "world/sup_mats.h"
#include "world/wmap.h"

void world_bind()
{
    app_services().mini_map_refresh = minimap_update;
    // The goods market prices the goods the item lists, tooltips and stacks show.
    itm_ui_hooks().market_price = itm_price_here;
    itm_ui_hooks().goods_tip = goods_itm_tip;
    inv_hooks().itm_paid_price = itm_paid_price;
    loc_gen_hooks_t& g = loc_gen_hooks();
    g.game_day = [] { return game_day; };
    g.month_len = [] { return month_len; };
    // The purse asks the reputation itself and shows its own refusal.
    gold_hooks().rep_reaches = [](int32_t rep) { return plyr_pty().rep >= rep; };
    // Battles outdoors take their light from the clock's hour.
    btl_run_hooks().hour = [] { return game_hour; };

    // The site registry answers the map generator's questions on sites.
    g.wld_pty_cell = wld_player_cell;
    // Re-levelling is offered where the party stands in a town with an adventurers' guild.
    ucm_hooks().at_guild = [] {
        const wsite_t* s = cur_site();
        return s != nullptr && (s->flags & sf_adv_guild) != 0;
    };
    tip_hooks_t& tip = tip_hooks();
    tip.site_link = site_link_by_id;
    tip.site_tip = [](int32_t id) {
        const wsite_t* s = site_exact(id);
        return s ? site_tooltip(*s) : Str();
    };
    g.site_seed = site_seed;
    gvar_hooks_t& v = gvar_hooks();
    v.site_flags_add = [](int32_t id, int32_t bits) {
        if (wsite_t* s = site_exact(id))
            s->flags |= uint32_t(bits);
    };
    v.site_flags_del = [](int32_t id, int32_t bits) {
        if (wsite_t* s = site_exact(id))
            s->flags &= ~uint32_t(bits);
    };
    // A script that moves the party puts it on the cell and shows what it sees there.
    v.my_wld_pt = [](int32_t x, int32_t y) {
        wld_set_pty_pos({x, y});
        wld_reveal_around_pty();
    };
    // The world map's cell description names a road and the hours a step onto the cell costs.
    cell_text_hooks_t& ct = cell_text_hooks();
    ct.wld_road_grid = [](pt_t c) {
        const grid_t& g = wld_road_grid();
        return g.contains(c) && g.at(c) != 0;
    };
    ct.wld_cell_hours = [](pt_t c) { return step_hours(wld_pty_player, c); };

    // Supplies and spell materials: the rule, the order check and the spending.
    // The battle scene shows the refusal notice itself.
    pwr_text_hooks().supplies_on = sup_rules_on;
    btl_scene_hooks().supplies_on = sup_rules_on;
    btl_ord_scene().materials_ok = [](unit_t& u, int32_t id) { return mat_check(u, id); };
    act_hooks().spl_mats = [](unit_t& u, int32_t id) { mat_spend(u, id); };
    app_services().btl_info_overlay = mat_overlay_refresh;
}
