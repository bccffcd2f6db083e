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
#include "sheets/enc_txt.h"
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
    // The crossed swords play out over the party's marker before the fight starts.
    wld_move_hooks().battle_ani = [](const Str& ani) {
        ani_play_imgs(ani, cur_pty_rect(), af_row_4 | af_slower | af_block | af_layer_top);
    };
    // The goods market prices the goods the item lists, tooltips and stacks show.
    itm_ui_hooks().market_price = itm_price_here;
    itm_ui_hooks().goods_tip = goods_itm_tip;
    inv_hooks().itm_paid_price = itm_paid_price;
    loc_gen_hooks_t& g = loc_gen_hooks();
    g.game_day = [] { return game_day; };
    g.month_len = [] { return month_len; };
    // The purse asks the reputation itself and shows its own refusal.
    gold_hooks().rep_reaches = [](int32_t rep) { return plyr_pty().rep >= rep; };
    // The bank pays its monthly interest on the clock's daily step; the reserve characters train.
    clk_hooks().bank_interest = [] { bank_interest_day(game_day); };
    clk_hooks().reserves_daily = [] { bk_pcs_train_monthly(game_day); };
    // Battles outdoors take their light from the clock's hour.
    btl_run_hooks().hour = [] { return game_hour; };

    // The site registry answers the map's, the clock's and the dungeon code's questions on sites.
    wld_map_hooks_t& m = wld_map_hooks();
    m.sites = [] {
        std::vector<wld_site_ref_t> out;
        for (const wsite_t* s : sites_all())
            out.push_back({s->id, s->type, {s->x, s->y}, site_rect(*s)});
        return out;
    };
    m.site_size = site_size_by_type;
    m.link_owners = sites_link_owners;
    m.read_sites = [](const Str& file) { read_sites_section(file); };
    clk_hooks().sites_daily = sites_daily;
    clk_hooks().site_link = site_link_by_id;
    clk_hooks().pty_cell = wld_player_cell;
    g.wld_pty_cell = wld_player_cell;
    // The sites' encounters and dungeon levels in the sheets' monster icons and level captions.
    site_hooks().mk_enc_txt = mk_enc_txt;
    site_hooks().mk_chlg_lv = mk_chlg_lv;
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
    clk_hooks().site_relation = [](int32_t id) -> int32_t* {
        wsite_t* s = site_exact(id);
        return s ? &s->relation : nullptr;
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
    // A new game forgets the current and arrival sites.
    adv_state_hooks().cur_site_clear = [] {
        site_set_current(nullptr);
        site_set_arrival(nullptr);
    };

    // The world parties: the clock's daily top-up, a new game's reset, the travel watch's monsters.
    clk_hooks().wld_ptys_daily = wld_ptys_daily;
    adv_state_hooks().wld_lists_clear = [] {
        wld_ptys_clear();
        loc_ptys_clear();
        wld_ptys_reset();
    };
    travel_hooks().mon_ptys = [] {
        std::vector<wld_mon_ref_t> out;
        for (const auto& p : wld_ptys())
            if (p->tp == wpt_mons)
                out.push_back({p->id, p->cell()});
        return out;
    };
    travel_hooks().pty_set_cell = [](pt_t c) { wld_pty_set_cell(plyr_wld_pty(), c); };
    wld_move_hooks_t& mv = wld_move_hooks();
    mv.ask = [](const Str& text, const Str& yes, const Str& yes_tip, const Str& no, const Str& no_tip) {
        return z_cfm2_box(text, yes, yes_tip, no, no_tip, box_default, 0x430000);
    };
    mv.greet = [](const Str& text, const Str& button) {
        z_msg2_box(text, box_default, 0, box_auto_size, box_auto_size, button, nullptr);
    };
    mv.fight = [](const wld_pty_t& p, bool local) {
        return local ? btl_run_local(p.enc, p.pt, btl_src, 0) : btl_run(p.enc, btl_map_world, btl_src, 0);
    };
    mv.flee = flee_world;

    // The world map's cell description names a road and the hours a step onto the cell costs.
    cell_text_hooks_t& ct = cell_text_hooks();
    ct.wld_road_grid = [](pt_t c) {
        const grid_t& g = wld_road_grid();
        return g.contains(c) && g.at(c) != 0;
    };
    ct.wld_cell_hours = [](pt_t c) { return step_hours(wld_pty_player, c); };

    // Supplies and spell materials: the rule, the status marks, the order check and the spending.
    // The battle scene shows the refusal notice itself.
    pwr_text_hooks().supplies_on = sup_rules_on;
    btl_scene_hooks().supplies_on = sup_rules_on;
    sts_hooks().sup_mark = sup_text;
    sts_hooks().mat_mark = mat_text;
    btl_ord_scene().materials_ok = [](unit_t& u, int32_t id) { return mat_enough(u, id); };
    act_hooks().spl_mats = [](unit_t& u, int32_t id) { mat_spend(u, id); };
    app_services().btl_info_overlay = mat_overlay_refresh;
}
