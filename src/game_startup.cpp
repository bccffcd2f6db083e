/*
 * Fills the frame's start-up and clean-up tables with the game's own functions, each keyed by a
 * step enumerator. main calls bind_toolkit first, then bind_game_startup, and only then runs the
 * program, so the loaders named here are passed by address and run later, while the subsystem bind
 * calls between them run at once. The arena and adventure entries are set in two hook objects, the
 * main menu's and the start-up choice's, and both lead to the same functions.
 */
#include "game_startup.h"

#include "app/data_check.h"
#include "base/link_open.h"
#include "app/mtxt_text.h"
#include "app/startup.h"
#include "gui/gui_bind.h"
#include "items/arena/arn_tbl.h"
#include "items/bank.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "maps/fov.h"
#include "maps/loc_tpl.h"
#include "menus/adv_start.h"
#include "menus/arn_scene.h"
#include "menus/cfg_keys.h"
#include "menus/main_menu.h"
#include "menus/menus_bind.h"
#include "menus/save_tree.h"
#include "rules/aln.h"
#include "rules/act_grp.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/rules_bind.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "sheets/btl_stats_dlg.h"
#include "sheets/sheets_bind.h"
#include "sheets/lvup_dlg.h"
#include "sheets/u_sheet_secs.h"
#include "sheets/tip_resolve.h"
#include "story/guild.h"
#include "business/bus.h"
#include "business/cft_rcp.h"
#include "business/business_bind.h"
#include "story/adv_evt.h"
#include "story/gen_quests.h"
#include "story/npcs.h"
#include "story/story_bind.h"
#include "units/make/u_ready_pcs.h"
#include "units/make/u_random_pcs.h"
#include "units/party/u_pty.h"
#include "units/make/u_recruits.h"
#include "units/make/u_roster.h"
#include "units/progress/u_xp.h"
#include "world/site_files.h"
#include "world/wsite.h"
#include "units/units_bind.h"
#include "battle/loop/battle_bind.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/btl_orders.h"
#include "world/wmap.h"
#include "world/world_bind.h"
#include "scenes/adv_scene.h"
#include "scenes/misc_enc.h"
#include "scenes/scenes_bind.h"
#include "scenes/town_svc.h"
#include "scenes/town_trade.h"
#include "sheets/pwr_text.h"
#include "sheets/hlp_dlg.h"
#include "sheets/act_menu_bind.h"
#include "sheets/itm_card.h"
#include "sheets/u_atk_lines.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"
#include "sheets/skl_svc.h"
#include "sheets/u_dlg.h"
#include "sheets/spl_slots.h"
#include "sheets/u_xs_strip.h"
#include "sheets/enc_txt.h"

void bind_toolkit()
{
    gui_bind();
    // The lambda passes the key alone and returns nothing, so the hook's signature does not depend
    // on that of hlp_show.
    mtxt_hooks().show_help = [](const Str& key) { hlp_show(key); };
}

void bind_game_startup()
{
    using s = startup_step;
    // The check is a single slot, not a table entry: a second assignment replaces the first.
    startup_check() = startup_data_check;
    startup_bind(s::cfg_load_main, read_main_config);
    startup_bind(s::read_save_cfg, read_save_cfg);
    startup_bind(s::init_rnd_grid, rand_table_init);
    startup_bind(s::load_volumes, load_volumes);
    startup_bind(s::load_wld_sites_text, load_site_texts);
    startup_bind(s::load_rule_tables, load_rule_tables);
    startup_bind(s::init_xp_tables, xp_tables_init);
    startup_bind(s::load_house_rules, load_house_rules);
    startup_bind(s::load_alns_langs, load_alns_langs);
    // These ten calls run now, before any start-up step, unlike the loaders around them. Nothing
    // in them may count on the rule tables, items or texts that those steps load later.
    rules_bind();
    items_bind();
    units_bind();
    battle_bind();
    battle_ui_bind();
    world_bind();
    scenes_bind();
    sheets_bind();
    story_bind();
    business_bind();
    startup_bind(s::load_u_tps, load_u_tps);
    startup_bind(s::load_u_sub_tps_text, load_u_sub_tps_text);
    startup_bind(s::load_conds, load_conds);
    startup_bind(s::pwrs_init, pwrs_init);
    startup_bind(s::load_skls, load_skls);
    startup_bind(s::load_itms, load_itms);
    startup_bind(s::build_base_recipes, build_base_recipes);
    startup_bind(s::load_race_eds, load_race_eds);
    startup_bind(s::load_races, load_races);
    startup_bind(s::load_nwpns_drg_ancs, load_nwpns_drg_ancs);
    startup_bind(s::load_elm_tps, load_elm_tps);
    startup_bind(s::load_clss, load_clss);
    startup_bind(s::load_u_blds, load_u_blds);
    // The six placeholders come before the ready-made characters.
    startup_bind(s::load_faces, +[] {
        // A step holds one function, so both calls share a lambda, and this fixes their order. The
        // unary plus turns the lambda into a plain function pointer.
        make_placeholders();
        pre_pcs_init();
    });
    startup_bind(s::mons_init, mons_init);
    startup_bind(s::bank_defaults, bank_init_defaults);
    startup_bind(s::load_act_grps, load_act_grps);
    startup_bind(s::set_tip_provider, tip_hook_install);
    startup_bind(s::load_arn_tables, arn_load_tables);
    startup_bind(s::load_site_types, load_site_types);
    startup_bind(s::load_misc_encs, load_misc_encs);
    startup_bind(s::load_loc_map_tpls, load_loc_maps);
    startup_bind(s::load_wld_terrains, load_world_tables);
    startup_bind(s::load_portraits, portraits_init);
    startup_bind(s::load_fol_consts, load_npc_consts);
    startup_bind(s::load_business_types, load_business_types);
    startup_bind(s::load_adv_evts, load_adv_evts);
    startup_bind(s::load_qsts, gen_quest_load_db);
    startup_bind(s::load_guild_features, load_guild_features);
    startup_bind(s::complete_pwrs, pwrs_finish);
    // Inside the lambda the name means the function, not the step. A step's function takes no
    // argument, so the lambda supplies the handler.
    startup_bind(s::add_link_handler, +[] { add_link_handler(hlp_link_handler); });

    cleanup_bind(cleanup_step::free_pwrs, pwrs_free);
    cleanup_bind(cleanup_step::end_game_cleanup, end_game_cleanup);
    cleanup_bind(cleanup_step::npc_reg_clear, +[] {
        // The party goes first: its member list is walked as plain unit pointers, which should not
        // be left in place while the registers behind it are cleared.
        plyr_pty().clear();
        rec_clear_all();
        npc_clear();
        placeholders_clear();
    });
    // Counterpart of read_main_config, bound to the first step above: settings changed during the
    // run are written at clean-up.
    cleanup_bind(cleanup_step::cfg_store_main, write_main_config);

    // Taken by reference, because the fields must be set in the shared hook object; a copy would
    // be lost at the end of this function.
    main_menu_hooks_t& mm = main_menu_hooks();
    mm.show_arena = arn_enter;
    mm.start_adventure = [](int32_t game, int32_t slot, int32_t flags) { start_adventure(game, slot, flags); };

    menus_bind();
    // The start-up choice gets the same two services as the main menu. A change to how an
    // adventure is started has to be made in both lambdas, and game, slot and flags keep their
    // order.
    startup_choice_t& c = startup_choice();
    c.show_arena = arn_enter;
    c.start_adventure = [](int game, int slot, int flags) { start_adventure(game, slot, flags); };
}
