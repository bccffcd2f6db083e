#include "game_startup.h"

#include "app/data_check.h"
#include "app/hooks.h"
#include "app/draw_mtxt.h"
#include "app/mtxt_text.h"
#include "app/overlays.h"
#include "app/startup.h"
#include "base/link_open.h"
#include "gui/box.h"
#include "gui/drag_wnd.h"
#include "gui/log.h"
#include "gui/scroll_wnd.h"
#include "gui/wnd_frame.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/loot_tbl.h"
#include "maps/fov.h"
#include "menus/cfg_keys.h"
#include "menus/main_menu.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "rules/act_grp.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/pwr_facts.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "rules/uflags.h"
#include "startup_placeholders.h"
#include "units/enc_units.h"
#include "units/game_vars.h"
#include "units/u_atk_info.h"
#include "units/u_atks.h"
#include "units/u_gear.h"
#include "units/u_gen.h"
#include "units/u_lv_dev.h"
#include "units/u_pty.h"
#include "units/u_recruits.h"
#include "units/u_roster.h"
#include "units/u_skls.h"
#include "units/u_stat_q.h"
#include "units/u_xp.h"
#include "units/unit.h"

void bind_toolkit()
{
    wnd_tree_install();
    drag_wnd_install();
    log_install();
    // The log asks through the standard boxes: clearing the dialog's store, and the row opacity.
    log_confirm_clear() = [](uint32_t flags) { return z_cfm_box(box_default, box_default, int32_t(flags)); };
    log_ask_alpha() = [](int32_t& pct) {
        return z_trk_box(pct, 0, 100, 1, {}, get_text(u"s_bg_alpha").n, nullptr, 5, {});
    };
    draw_mtxt_install();
    mtxt_hooks_t& h = mtxt_hooks();
    h.open_link = [](const Str& target) { return open_link(target); };
    h.progress_stepping = notice_stepping;
    h.scroll_drag_active = [] { return scroll_drag_active; };
    h.show_help = placeholder::show_help;
}

namespace {

// Generated units: their gear, skills, builds and encounters reach each other's parts.
void bind_unit_generation()
{
    gear_hooks().bld_eqpts = [](int32_t b) { return u_bld_by_id(b).eqpts; };
    u_gen_hooks_t& g = u_gen_hooks();
    g.default_eqpts = u_default_eqpts;
    g.rand_gear = [](unit_t& u) { u_rand_gear(u, 0); };
    g.skl_reset = u_skl_reset;
    g.init_skl_pts = u_init_skl_pts;
    u_bld_hooks().skl_known = skl_exists;
    u_skl_hooks().bld_pri_skls = [](int32_t b) { return u_bld_by_id(b).pri_skls; };
    u_skl_hooks().bab = [](const unit_t& u) { return u_bab(u); };
    enc_unit_maker() = [](int32_t mon, int32_t lv) { return unit_t::from_mon(mon, lv); };
    u_atk_info_bind();
    u_lv_dev_bind();
    u_pty_bind();
}

// The rule tables answer each other through hooks, so that each can be tested alone.
void bind_rule_services()
{
    cls_pwr_svc_bind();
    pwr_svc_t& p = pwr_svc();
    p.aln_grps = [](int32_t aln) { return u_aln_by_id(aln).mask; };
    p.aln_name = [](int32_t aln) { return u_aln_by_id(aln).n; };
    p.hr_spl_cd = [] { return hr_spl_cd != 0; };
    cls_hooks().def_pri_abis = [] { return rc::def_pri_abis; };
    race_hooks().hr_no_lv_adj = [] { return hr_no_lv_adj != 0; };
    race_hooks().hr_abis_ex = [] { return hr_abis_ex != 0; };
    hr_hooks_t& h = hr_hooks();
    h.cls_name = [](int32_t c) { return cls_by_id(c).n; };
    h.pwr_name = [](int32_t id) { return pwr_by_id(id).n; };
    h.pwr_clss = [](int32_t id) { return pc_clss_granting(id); };
    h.pwr_x_max = [](int32_t id) { return pwr_by_id(id).x_max; };
    h.itm_name = [](int32_t id) { return item_template(id).n; };
    loot_readers_bind();
    itm_nwpn_tpl_bind();
    u_atks_bind();
    u_skls_bind();
    u_gen_svc_bind();
    bind_unit_generation();
}

}  // namespace

void bind_game_startup()
{
    namespace ph = placeholder;
    using s = startup_step;
    startup_check() = startup_data_check;
    roster_files_bind();
    game_vars_bind();
    startup_bind(s::cfg_load_main, read_main_config);
    startup_bind(s::read_save_cfg, read_save_cfg);
    startup_bind(s::init_rnd_grid, rand_table_init);
    startup_bind(s::load_volumes, load_volumes);
    startup_bind(s::load_wld_sites_text, ph::load_wld_sites_text);
    startup_bind(s::load_rule_tables, load_rule_tables);
    startup_bind(s::init_xp_tables, xp_tables_init);
    app_services().game_mode = [] { return game_mode; };
    app_services().adv2_mode = [] { return adv2_mode; };
    app_services().draw_top_bars = xp_bars_draw;
    startup_bind(s::load_house_rules, load_house_rules);
    startup_bind(s::load_alns_langs, load_alns_langs);
    bind_rule_services();
    startup_bind(s::load_u_tps, load_u_tps);
    startup_bind(s::load_u_sub_tps_text, load_u_sub_tps_text);
    startup_bind(s::load_conds, load_conds);
    // Conditions name the kinds of creatures they are specific to with the creature-flag words.
    cond_hooks().crt_flags = [](std::u16string_view names) {
        return static_cast<int32_t>(uf_parse(std::u16string(names).c_str()));
    };
    cond_hooks().crt_names = [](int32_t flags) {
        Str s;
        uf_mask_text(s, static_cast<uint32_t>(flags));
        return s;
    };
    startup_bind(s::pwrs_init, pwrs_init);
    startup_bind(s::load_skls, load_skls);
    startup_bind(s::load_itms, load_itms);
    itm_hooks().load_ie_keys = load_ie_keys;
    imat_bind_hooks();
    startup_bind(s::build_base_recipes, ph::build_base_recipes);
    startup_bind(s::load_race_eds, load_race_eds);
    startup_bind(s::load_races, load_races);
    startup_bind(s::load_nwpns_drg_ancs, load_nwpns_drg_ancs);
    startup_bind(s::load_elm_tps, load_elm_tps);
    startup_bind(s::load_clss, load_clss);
    startup_bind(s::load_u_blds, load_u_blds);
    startup_bind(s::load_faces, [] {
        make_placeholders();
        ph::load_faces();
        return true;
    });
    startup_bind(s::mons_init, mons_init);
    startup_bind(s::bank_defaults, ph::bank_defaults);
    startup_bind(s::load_act_grps, load_act_grps);
    startup_bind(s::set_tip_provider, ph::set_tip_provider);
    startup_bind(s::load_arn_tables, ph::load_arn_tables);
    startup_bind(s::load_site_types, ph::load_site_types);
    startup_bind(s::load_misc_encs, ph::load_misc_encs);
    startup_bind(s::load_loc_map_tpls, ph::load_loc_map_tpls);
    startup_bind(s::load_wld_terrains, ph::load_wld_terrains);
    startup_bind(s::load_portraits, ph::load_portraits);
    startup_bind(s::load_fol_consts, ph::load_fol_consts);
    startup_bind(s::load_business_types, ph::load_business_types);
    startup_bind(s::load_adv_evts, ph::load_adv_evts);
    startup_bind(s::load_qsts, ph::load_qsts);
    startup_bind(s::load_guild_features, ph::load_guild_features);
    startup_bind(s::complete_pwrs, pwrs_finish);
    startup_bind(s::add_link_handler, ph::add_hlp_link_handler);

    cleanup_bind(cleanup_step::free_pwrs, pwrs_free);
    cleanup_bind(cleanup_step::end_game_cleanup, ph::end_game_cleanup);
    cleanup_bind(cleanup_step::npc_reg_clear, +[] {
        plyr_pty().clear();
        rec_clear_all();
        npc_clear();
        placeholders_clear();
    });
    cleanup_bind(cleanup_step::cfg_store_main, write_main_config);

    main_menu_hooks_t& mm = main_menu_hooks();
    mm.show_arena = ph::show_arena;
    mm.show_options = ph::show_options;
    mm.start_adventure = ph::start_adventure;
    mm.show_load_dialog = ph::show_load_dialog;

    startup_choice_t& c = startup_choice();
    c.show_main_menu = show_main_menu;
    c.show_arena = ph::show_arena;
    c.adv_save_exists = adv_save_exists;
    c.adv2_save_exists = adv2_save_exists;
    c.start_adventure = ph::start_adventure;
    c.set_adv2_mode = [](int v) { adv2_mode = v; };
}
