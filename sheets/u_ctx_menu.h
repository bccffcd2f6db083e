// The unit context menu of the party bars: roster actions, levelling, the build, name and looks,
// the portrait signs, the party list and the character sheet as text, potions, spell conversion
// and the automatic-battle and companion switches. The last three sections and their values are
// shared with the battle actions menu; the signs section with the battle scene's options.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "base/str.h"

class li_t;
class menu_t;
class u_bar_t;
class unit_t;
class wnd_t;
struct ui_msg_t;

// Menu values of the unit context menu (0: nothing chosen).
namespace ucm {
inline constexpr int32_t add_pc = -1;      // arena: characters from the manager
inline constexpr int32_t dismiss = -2;     // the member leaves
inline constexpr int32_t bury = -3;        // a dead member is removed
inline constexpr int32_t relv = -4;        // re-level for gold
inline constexpr int32_t lvup = -5;        // level-ups while it can
inline constexpr int32_t lv_up_x = -6;     // several characters by their builds
inline constexpr int32_t portrait = -10;   // picture mode: portrait
inline constexpr int32_t btl_ico = -11;    // picture mode: battle icon
inline constexpr int32_t name_look = -21;  // name and looks
inline constexpr int32_t no_bld = -22;     // no build
inline constexpr int32_t cpy_txt = -31;    // sheet as plain text to the clipboard
inline constexpr int32_t cpy_ubb = -32;    // sheet as forum mark-up to the clipboard
inline constexpr int32_t pc_list = -33;    // the party list box
inline constexpr int32_t show_all = -40;   // every sign on
inline constexpr int32_t hide_all = -41;   // every sign off
inline constexpr int32_t bld_base = -100;  // -100 - b: use build b
inline constexpr int32_t ai_on = -400;     // flip "us_ais_on"
inline constexpr int32_t ai_pick = -401;   // choose the units that fight automatically
inline constexpr int32_t ai_self = -402;   // flag 0x400
inline constexpr int32_t ai_sum = -403;    // flag 0x800 and the summoned creatures
inline constexpr int32_t ai_cmp = -404;    // flag 0x1000 and the companions
inline constexpr int32_t anm_off = -414;   // flag 0x10
inline constexpr int32_t elm_off = -415;   // flag 0x20
inline constexpr int32_t sel_anm = -424;   // choose the animal companion
inline constexpr int32_t cvt_base = -500;  // -500 - k: spell conversion choice k
}  // namespace ucm

// Unit flag bits the menu switches.
inline constexpr uint32_t uf_anm_cmp_off = 0x10;   // animal companion stays home
inline constexpr uint32_t uf_elm_cmp_off = 0x20;   // elemental companion stays home
inline constexpr uint32_t uf_auto_btl = 0x400;     // fights automatically
inline constexpr uint32_t uf_auto_sum = 0x800;     // its summoned creatures fight automatically
inline constexpr uint32_t uf_auto_cmp = 0x1000;    // its companions fight automatically

// Portrait sign bits that "s_show_all" and "s_hide_all" set and clear.
inline constexpr int32_t face_signs_all = 0x1FC;
inline constexpr int32_t sprt_signs_all = 0x63C;

// Unit context menu hooks: what the adventure above the sheets answers.
struct ucm_hooks_t {
    // At a guild: the party stands in a town with an adventurers' guild, where re-levelling is
    // offered (empty: false).
    // filled by world/world_bind.cpp
    std::function<bool()> at_guild;
};
// Unit context menu hooks: the one set.
ucm_hooks_t& ucm_hooks();

// Unit menu unit: the unit whose context menu was opened last.
extern unit_t* u_menu_unit;
// Spell conversion choices: menu value to {class id, power id}, filled while a menu is built.
std::map<int32_t, std::pair<int32_t, int32_t>>& cvt_spl_choices();

// Unit menu pair: two keys' texts in the label-value form of the menus ("x: y").
Str u_menu_pair(const char16_t* label, const char16_t* value);

// Unit context menu at: a right-button release on that very bar over a portrait opens the menu
// for it; true then.
bool u_ctx_menu_at(u_bar_t* bar, const ui_msg_t& m, wnd_t* w);
// Unit context menu: the menu of the party member at the index, run and carried out.
void u_ctx_menu(u_bar_t* bar, int32_t index);

// Shared sections (parent null: the top level).
// Spell conversions: the "s_cvt_spls" submenu of the powers prepared spells can turn into.
void u_menu_cvt_spls(const unit_t& u, menu_t& m);
// Automatic battle: the switches of "us_ais_on", the unit and its summons, then the companions.
void u_menu_auto_btl(const unit_t& u, menu_t& m, li_t* parent);
// Companions: the companions' automatic battle and, out of battle, their switches and choice.
void u_menu_cmps(const unit_t& u, menu_t& m, li_t* parent);
// Face signs: the signs of "face_flags" as a submenu (portraits), else of "sprt_flags" under a title.
void u_menu_face_signs(menu_t& m, bool portraits);
// Run choice: carries out a value of the shared sections; true when it was one.
bool u_menu_run_choice(unit_t& u, int32_t v);
// Face sign toggle: carries out -10..-20, -40 and -41 on the signs word; true when it was one.
bool u_menu_face_sign_toggle(int32_t v, bool portraits);
// Use potion items: the item action's entry with the unit's potions as sub-items, when it can.
void use_potion_items(const unit_t& u, menu_t& m);

// Build choices: the player builds of the unit's classes, ascending; none for monsters.
std::vector<int32_t> u_bld_choices(const unit_t& u);
// Party list box: a line per character of the player in a text box.
void pty_list_box();
// Unit info box: the unit's sheet in a text box.
void u_info_box(const unit_t& u);
// Unit sheet forum: the character's sheet as forum mark-up.
Str u_sheet_forum(const unit_t& u);
// Unit sheet plain: the forum sheet without its tags and quote marks.
Str u_sheet_plain(const unit_t& u);

// Unit context menu bind: the context unit of the action menus and the battle actions menu's
// shared sections.
void u_ctx_menu_bind();
