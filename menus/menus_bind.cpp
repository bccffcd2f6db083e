/*
 * Connects the frame, the battle, dungeon and adventure scenes, and the equipment and party code
 * to the menus by storing callables in hook tables that those parts own. Control later comes back
 * through the tables: a scene calls its hook with a button or key, and the lambda here picks the
 * dialog or action. The lambdas capture nothing and look up the current save and scene when
 * called, so what they act on is not fixed at bind time.
 */
#include "menus/menus_bind.h"

#include "app/hooks.h"
#include "app/scene.h"
#include "app/startup.h"
#include "base/snippet.h"
#include "battle_ui/btl_scene.h"
#include "business/bus.h"
#include "business/bus_file.h"
#include "business/bus_ui.h"
#include "menus/adv_cfg_dlg.h"
#include "menus/adv_start.h"
#include "menus/adv_trace.h"
#include "menus/adv_files.h"
#include "menus/arn_save.h"
#include "menus/arn_scene.h"
#include "menus/dbg_menu.h"
#include "menus/cfg_dlg.h"
#include "menus/encs_dlg.h"
#include "menus/load_dlg.h"
#include "menus/main_menu.h"
#include "menus/roster_files.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "menus/sys_menu.h"
#include "menus/tut.h"
#include "rules/session.h"
#include "scenes/adv_scene.h"
#include "scenes/dgn_site.h"
#include "scenes/loc_scene.h"
#include "sheets/eqpt_pnl.h"
#include "sheets/pc_mgr.h"
#include "story/gen_quests.h"
#include "story/jobs_file.h"
#include "story/npcs_town.h"
#include "story/guild_svc.h"
#include "story/qst.h"
#include "story/qst_trk.h"
#include "story/timed_triggers.h"
#include "story/npcs_file.h"
#include "story/npcs.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "world/goods_prices.h"
#include "world/wld_mm.h"

void menus_bind()
{
    // Reads the current game id and slot on each call, so the folder follows a later change of
    // save without binding again.
    dgn_site_hooks().slot_dir = [] { return save_slot_dir(cur_game_id, cur_slot); };
    startup_choice_t& c = startup_choice();
    c.show_main_menu = show_main_menu;
    c.adv_save_exists = adv_save_exists;
    c.adv2_save_exists = adv2_save_exists;
    // Assigns the whole list, so binding a second time does not add the picture twice.
    c.first_pictures = {Str(u"bgs/main_menu")};
    adv_cfg_dlg_bind();
    adv_start_bind();
    save_load_bind();
    arn_save_bind();
    arn_trace_bind();
    adv_trace_bind();
    eqpt_hooks().arn_update = arn_dlg_update;
    pty_hooks().party_maker = pc_mgr_make_pty;
    app_services().tut_tick = tutorial_tick;
    // No button is handed over here, whereas the adventure scene passes its own when it has one.
    btl_scene_hooks().sys_menu = [] { show_system_menu(nullptr); };
    load_dlg_bind();
    // A scene switch rebuilds the adventure panels: each refresh runs only on its flag. The business
    // bar notices the switch itself, and forcing its list again moves the economy's random draws.
    app_services().set_rebuild_flags = [] {
        npcs_bar_dirty = 1;
        town_npcs_dirty = 1;
        qst_trk_dirty = 1;
        mm_state().layout_dirty = 1;
        mm_state().vis_dirty = 1;
        loc_mm_state().refresh = true;
    };
    adv_scene_hooks().open = [](int32_t btn) {
        // The cast gives null when the current scene is not an adventure scene; the button menus
        // below are then given null instead of a button.
        auto* s = dynamic_cast<adv_scene_t*>(current_scene());
        switch (btn) {
        case ab_sys: show_system_menu(s ? s->btn(ab_sys) : nullptr); break;
        case ab_qst: jobs_qst_log(); break;
        case ab_bus: buss_dlg_run(); break;
        case ab_kit: guild_kit_menu(s ? s->btn(ab_kit) : nullptr); break;
        case ab_dbg: show_debug_menu(s ? s->btn(ab_dbg) : nullptr); break;
        default: break;
        }
    };
    // F5 saves into the automatic slot; F8 restarts from the last used save of this world kind;
    // Ctrl+S and Ctrl+L open the save and load dialogs.
    adv_scene_hooks().save_key = [](int32_t key) {
        // Relies on consecutive function key codes: F1 + 4 is F5 and F1 + 7 is F8.
        constexpr int f5 = key_f1 + 4, f8 = key_f1 + 7;
        if (key == f5)
            save_game(1);
        else if (key == f8 && adv_save_exists(save_game_last))
            start_adventure(save_game_last, 0, 0);
        else if (key == 's')
            show_save_dialog();
        else if (key == 'l')
            show_load_dialog();
    };
}
