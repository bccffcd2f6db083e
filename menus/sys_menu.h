// The system menu: the popup of the adventure, the arena and the battle that leads back to the
// main menu, to the house rules, the difficulty, statistics, logs, help and options, and in the
// adventure to the save and load commands. Its items depend on the game mode, the world kind and
// whether a battle is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class wnd_t;

// System menu command values.
enum sys_menu_cmd_t : int32_t {
    smc_main = 1, smc_hr, smc_diff, smc_stats, smc_btl_log, smc_help, smc_cfg, smc_adv_log, smc_adv_cfg,
    smc_save_quit = 11, smc_save, smc_load, smc_quick_save, smc_quick_load,
};

// System menu entry: a command value, or 0 for a separator line; disabled when greyed.
struct sys_menu_ent_t {
    int32_t value = 0;
    bool disabled = false;
    bool operator==(const sys_menu_ent_t&) const = default;
};
// System menu entries: the items in menu order for the game mode, world kind and battle.
std::vector<sys_menu_ent_t> sys_menu_entries(int32_t mode, bool generated, bool in_battle, bool quick_load_ok);

// Show system menu: builds the menu, shows it at the window's rectangle (null: centred), waits
// for the choice and carries it out.
void show_system_menu(wnd_t* at);
// System menu act: carries out one command value.
void sys_menu_act(int32_t value);

