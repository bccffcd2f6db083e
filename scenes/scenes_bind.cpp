/*
 * Connects the scenes to code that reaches them only through hook and service tables. Each slot
 * gets a scene function or a small lambda; the lambdas capture nothing and read globals such as
 * scene_kind and loc_pt when called, so binding does not depend on which scene is current. The
 * notice hooks share one choice, made by over_map: a scene notice on an adventure map, otherwise a
 * general notice in the style of that hook. dgn_trace_bind has to stay at the end.
 */
#include "scenes/scenes_bind.h"

#include "app/ani.h"
#include "app/draw.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "battle_ui/battle_rewards.h"
#include "app/mk_fmt.h"
#include "units/party/u_pty_gold.h"
#include "items/bag_ops.h"
#include "items/chest.h"
#include "items/itm2.h"
#include "maps/map_vp.h"
#include "scenes/adv_scene.h"
#include "scenes/dgn_scene.h"
#include "scenes/dgn_site.h"
#include "scenes/loc_scene.h"
#include "maps/loc_gen.h"
#include "scenes/loc_maps.h"
#include "scenes/dgn_trace.h"
#include "scenes/town_scene.h"
#include "scenes/town_trade.h"
#include "units/make/u_recruits.h"
#include "world/goods_prices.h"
#include "world/sites.h"
#include "scenes/adv_time.h"
#include "scenes/map_scene_bases.h"
#include "scenes/scn_opts_dlg.h"
#include "scenes/skl_op.h"
#include "scenes/wld_cmds.h"
#include "scenes/wld_draw.h"
#include "scenes/wld_mm_draw.h"
#include "scenes/wld_scene.h"
#include "units/party/u_pty_notes.h"
#include "units/party/u_pty.h"
#include "world/pty_travel.h"
#include "units/record/u_eqpts.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wmap.h"

namespace scenes_bind_impl {

// Over an adventure map the notice floats over the party; elsewhere the callers' own notices.
bool over_map()
{
    // The kind alone is not enough: the cast also confirms that the current scene is an adventure
    // scene, and it gives null, so false, when there is none.
    return scene_kind >= 1 && scene_kind <= 3 && dynamic_cast<adv_scene_t*>(current_scene()) != nullptr;
}

}  // namespace scenes_bind_impl

void scenes_bind()
{
    using scenes_bind_impl::over_map;
    app_services().adv_time_step = adv_time_step;
    app_services().time_runs = adv_time_runs;
    loc_maps_bind();
    map_vp_hooks().wld_vp = [] { return &wld_view(); };
    // Keeps wld_tile_px and the viewport in step. The viewport's own screen rectangle is passed
    // back to setup, so only the tile size and the map's extent are given anew.
    map_vp_hooks().wld_tile_size = [](int32_t t) {
        wld_tile_px = t;
        map_vp_t& v = wld_view();
        v.setup(t, {wld_cols, wld_rows}, v.scr);
    };
    // Kinds 1, 2 and 3 are the world, local map and dungeon; another kind, such as the town's 4,
    // gets pty_rect_none.
    marker_hooks().pty_rect = [](int32_t kind) {
        return kind == 1 ? pty_marker_rect() : kind == 2 ? loc_pty_rect() : kind == 3 ? dgn_marker_rect() : pty_rect_none;
    };
    // The player's units stand at the party's marker on a local map.
    marker_hooks().unit_rect = [](const unit_t&) { return loc_pty_rect(); };
    loc_gen_hooks().cur_loc_map = [] { return loc_state().map; };
    loc_gen_hooks().loc_party_cell = [] { return loc_pt; };
    app_services().loc_overview_refresh = loc_minimap_update;
    // The local map's work in progress shows its share over the party's marker.
    app_services().draw_pty_progress = [] {
        // Nothing is drawn outside render phase 3 or for a share outside 1 to 100, so a value of 0
        // shows no bar.
        const int32_t pct = loc_state().work_pct;
        if (ui_render_phase != 3 || pct < 1 || pct > 100)
            return;
        const rect_t m = cur_pty_rect();
        constexpr int32_t bar_w = 48, bar_h = 8;
        // Centres the bar on the marker and rests it on the marker's top edge. A marker 32 wide at
        // x 100 puts the 48 wide bar at 92, overhanging by 8 on both sides.
        draw_pct_bar_flat({m.x + (m.w - bar_w) / 2, m.y - bar_h, bar_w, bar_h}, pct);
    };
    // Scrolls so that the given map pixel lies mid-view: x 1000 in a view 800 wide asks for a
    // scroll of 600.
    travel_hooks().view_centre = [](pt_t px) {
        map_vp_t& v = wld_view();
        v.scroll_x_to(px.x - v.view_w / 2);
        v.scroll_y_to(px.y - v.view_h / 2);
    };
    adv_state_hooks().view_pos = [] { return pt_t{wld_view().scroll_x, wld_view().scroll_y}; };
    wld_move_hooks().token_slide = wld_pty_slide;
    wmm_hooks().draw = minimap_draw;
    wmm_hooks().map_menu = [](pt_t cell, wsite_t* site) { world_map_command(cell.x, cell.y, site, true); };
    clk_hooks().scene_notice = [](const Str& text) {
        if (over_map())
            scene_notice(text, 0);
        else
            ui_notify(text, 0xFFF8F8EE, 19, 1);
    };
    // Unlike the other notice hooks this one receives a text key, so the wording is looked up here
    // before it is shown.
    inv_hooks().scene_notice = [](const Str& key) {
        if (over_map())
            scene_notice(get_text(key.c_str()).n, 0);
        else
            ui_notify(get_text(key.c_str()).n, gold_col_note, 0, 1);
    };
    // The colour matters only away from an adventure map; scene_notice is not given it.
    eqp_hooks().notice = [](const Str& text, uint32_t colour) {
        if (over_map())
            scene_notice(text, 0);
        else
            ani_notify_and_log(text, mk_ico_resize(text.c_str(), 16), colour, 17, 0);
    };
    rwd_hooks().map_notice = [](const Str& line) {
        if (over_map())
            scene_notice(line, 0);
        else
            ui_notify(line, 0xFFFFFFFF, 0, 1);
    };
    site_hooks().enter_town = enter_town;
    // A saved game re-enters at its saved layer and cell; a walk-in passes layer 0.
    site_hooks().enter_dgn = [](wsite_t& s, int32_t layer, int32_t) { return enter_dungeon(s, layer, loc_pt); };
    site_hooks().dgn_lyr_count = [](const wsite_t& s) { return dgn_layer_count(s); };
    site_hooks().dgn_data_reset = dgn_reset_site;
    site_hooks().dgn_read_old = dgn_read_old;
    site_hooks().town_panel_rebuild = town_refresh_if_current;
    rec_hooks().in_town = [] { return scene_kind == 4; };
    // A locked chest in the bag opens through a lock-picking attempt, closed with OK.
    chest_hooks().unlock_try = [](itm2_t& chest) {
        // The level and the lock's difficulty come from the chest, the head count from the
        // player's party.
        skl_req_t r;
        r.enc = misc_enc_bag_chest;
        r.lv = chest.lv;
        r.pty_n = static_cast<int32_t>(plyr_pty().members.size());
        r.dc = chest_lock_dc(chest);
        r.itm = &chest;
        const int32_t out = skl_op_run(r);
        // Both bits must be set: a lock that was opened but whose attempt was not closed with OK
        // still returns false.
        return (out & skl_unlocked) != 0 && (out & skl_closed_ok) != 0;
    };
    // Last: the trace wraps the per-frame services set above; bound before them, it was replaced.
    dgn_trace_bind();
}
