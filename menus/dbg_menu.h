// The developer debug menu: a popup that changes the game state directly (experience, gold,
// glory, supplies, materials, reputation, a town's relation, a dungeon level's exploration, the
// arena's encounter list and statistics, the sites' monthly update, an arena switch, a shop with
// every item). Reached only by the debug buttons, which exist only with the "debug" setting.
#pragma once

#include <cstdint>
#include <vector>

class wnd_t;

// Debug menu command values.
enum dbg_menu_cmd_t : int32_t {
    dmc_xp_1k = 1, dmc_xp_10k, dmc_xp_100k, dmc_xp_1g, dmc_xp_0,
    dmc_gold_1k, dmc_gold_10k, dmc_gold_100k, dmc_gold_1g, dmc_gold_0,
    dmc_glory_1, dmc_glory_100, dmc_glory_1k, dmc_glory_0,
    dmc_clr_all_win, dmc_set_all_win, dmc_set_most_win, dmc_rst_arn_stats,
    dmc_sup_1, dmc_sup_100, dmc_sup_0,
    dmc_mat_1, dmc_mat_100, dmc_mat_0,
    dmc_rep_1, dmc_rep_10, dmc_rep_100, dmc_rep_0,
    dmc_map_on, dmc_map_keep_mobs, dmc_map_off,
    dmc_rel_1, dmc_rel_10, dmc_rel_100, dmc_rel_0,
    dmc_upd_sites, dmc_arn_ex, dmc_shop,
};

// Debug menu entry: a title line (value 0; text is its text key) or an item (its command value;
// text is a text key when key is set, else the literal caption).
struct dbg_menu_ent_t {
    int32_t value = 0;
    const char16_t* text = nullptr;
    bool key = false;
};
// Debug menu entries: the titles and items in menu order for a game mode and scene kind.
std::vector<dbg_menu_ent_t> dbg_menu_entries(int32_t mode, int32_t kind);

// Show debug menu: builds the menu for the current game mode and scene, shows it at the
// window's rectangle (null: at the mouse) and carries out the choice.
void show_debug_menu(wnd_t* at);
// Debug menu act: carries out one command value.
void dbg_menu_act(int32_t value);
