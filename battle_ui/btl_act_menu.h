// The battle actions menu: everything the current unit can do in one popup (its action groups,
// key actions, combat options, weapon, ranged weapon and ammunition choices, default actions) and
// the two option dialogs that pick which groups and sections it shows and expands.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class li_t;
class menu_t;
class unit_t;

// Section bits of the menu masks beside the group bits.
inline constexpr uint32_t bms_wpn_sel = 1u << 19;   // weapon selection
inline constexpr uint32_t bms_auto_btl = 1u << 20;  // automatic battle
inline constexpr uint32_t bms_key_acts = 1u << 21;  // key actions
inline constexpr uint32_t bms_cbt_opts = 1u << 22;  // combat options

// Menu values of this menu.
inline constexpr int32_t bmv_rng_all = -3;       // ranged weapon: the default choice
inline constexpr int32_t bmv_cbt_first = -15;    // combat options -15..-10
inline constexpr int32_t bmv_cbt_last = -10;
inline constexpr int32_t bmv_exps_dlg = -60;     // "s_expand_menus"
inline constexpr int32_t bmv_shows_dlg = -61;    // "s_show_menus"
inline constexpr int32_t bmv_rng_slot = -100;    // -100 - k: ranged weapon in slot k
inline constexpr int32_t bmv_amm_slot = -200;    // -200 - k: ammunition in slot k
inline constexpr int32_t bmv_def_act = -300;     // -300 - i: default action i

// Unit flag bits the menu toggles.
inline constexpr uint32_t uf_lantern_off = 0x1;   // hooded lantern closed
inline constexpr uint32_t uf_nwpn_off = 0x2;      // natural weapons not used
inline constexpr uint32_t uf_tgr_lmt = 0x1000000; // trigger limit
inline constexpr uint32_t uf_fgt_def = 0x2000000; // fighting defensively
inline constexpr uint32_t uf_cst_def = 0x4000000; // casting defensively
inline constexpr uint32_t uf_cbt_exp = 0x8000000; // combat expertise

// Battle actions menu hooks: the sections the unit context menu shares with this menu; an empty hook
// adds nothing.
struct btl_act_menu_hooks_t {
    // Spell conversion: the unit's spell conversion items (empty: none).
    // filled by sheets/u_ctx_menu.cpp
    std::function<void(const unit_t& u, menu_t& m, li_t* parent)> cvt_spls;
    // Automatic battle: the unit's automatic-battle switches (empty: none).
    // filled by sheets/u_ctx_menu.cpp
    std::function<void(const unit_t& u, menu_t& m, li_t* parent)> auto_btl;
    // Run choice: carries out a value of those shared sections; true when it was one (empty: false).
    // filled by sheets/u_ctx_menu.cpp
    std::function<bool(unit_t& u, int32_t v)> run_choice;
};
// Battle actions menu hooks: the one set.
btl_act_menu_hooks_t& btl_act_menu_hooks();

// Battle actions menu: builds and runs the menu at a rectangle for the current battle unit and
// carries out the choice.
void btl_actions_menu(const rect_t& at);
// Battle actions menu result: carries out a menu value for a unit (what the run does after the pick).
void btl_act_menu_result(unit_t& u, int32_t v);
// Battle combat option toggle: carries out -15..-10; true when the value was one of them.
bool btl_cbt_opt_toggle(unit_t& u, int32_t v);
// Battle menu expansions rows and shows rows: the captions and bits the two dialogs offer.
void btl_menu_exps_rows(std::vector<Str>& rows, std::vector<int32_t>& bits);
void btl_menu_shows_rows(std::vector<Str>& rows, std::vector<int32_t>& bits);
// Battle menu expansions dialog and battle menu shows dialog: edit the two masks.
void btl_menu_exps_dlg();
void btl_menu_shows_dlg();
// Sections of the menu (parent null: the top level).
void btl_more_opts(const unit_t& u, menu_t& m, li_t*& more);
void btl_def_acts_items(const unit_t& u, menu_t& m, li_t* parent);
void btl_key_acts_items(const unit_t& u, menu_t& m);
void btl_cbt_opts_items(const unit_t& u, menu_t& m, li_t* parent);
void btl_wpn_sel_items(const unit_t& u, menu_t& m, li_t* parent);
