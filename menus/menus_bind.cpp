#include "menus/menus_bind.h"

#include "app/hooks.h"
#include "app/startup.h"
#include "battle_ui/btl_scene.h"
#include "gui/log.h"
#include "menus/adv_cfg_dlg.h"
#include "menus/adv_start.h"
#include "menus/adv_trace.h"
#include "menus/adv_files.h"
#include "menus/arn_save.h"
#include "menus/cfg_dlg.h"
#include "menus/encs_dlg.h"
#include "menus/main_menu.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "menus/sys_menu.h"
#include "menus/tut.h"

void menus_bind()
{
    startup_choice_t& c = startup_choice();
    c.show_main_menu = show_main_menu;
    c.adv_save_exists = adv_save_exists;
    c.adv2_save_exists = adv2_save_exists;
    roster_files_bind();
    adv_cfg_dlg_bind();
    adv_files_bind();
    adv_start_bind();
    arn_save_bind();
    arn_trace_bind();
    adv_trace_bind();
    encs_dlg_bind();
    app_services().tut_tick = tutorial_tick;
    main_menu_hooks().show_options = [] { open_options(-1); };
    btl_scene_hooks().sys_menu = [] { show_system_menu(nullptr); };
    arn_dlg_hooks().sys_menu = [] { show_system_menu(nullptr); };
    arn_dlg_hooks().btl_log = [] { log_dlg_show(&btl_log); };
}
