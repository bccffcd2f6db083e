// The action menus: the menu values that the bar's menus and the battle actions menu share, the
// builders of their items for action groups, actions and sub-choices, the bar's slot menu and
// group popup, and which actions of a group a unit has.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "units/record/u_part.h"

class itm2_t;
class li_t;
class menu_t;
class unit_t;
struct btl_order_t;

// Menu builder flags.
inline constexpr uint32_t amf_disable = 0x1;   // disable what the unit cannot use now
inline constexpr uint32_t amf_usable = 0x2;    // only usable actions and shown groups; switches checked
inline constexpr uint32_t amf_subs = 0x4;      // groups carry their actions as submenus
inline constexpr uint32_t amf_exp_only = 0x8;  // only expanded groups, their actions inline
inline constexpr uint32_t amf_skip_exp = 0x10; // skip expanded groups

// Slot menu commands (menu values below 100).
inline constexpr int32_t amv_compact = -99;   // move the entries to the front
inline constexpr int32_t amv_unpack = -6;     // the group's actions in its place
inline constexpr int32_t amv_add_grps = -5;   // every group from this slot on
inline constexpr int32_t amv_del_all = -4;    // clear the whole bar
inline constexpr int32_t amv_del_rest = -3;   // clear the rest of the page
inline constexpr int32_t amv_del = -2;        // clear this slot
// First menu value that names an entry of act_menu_vals.
inline constexpr int32_t amv_first = 100;

// Action menu hooks: services of other screens; an empty hook gives the answer beside it.
struct act_menu_hooks_t {
    // Card unit: the unit the next action card describes (empty: nothing).
    // filled by sheets/act_menu_bind.cpp
    std::function<void(const unit_t* u)> card_unit;
    // Menu unit: the unit whose action menu runs, null after the run (empty: nothing).
    // filled by sheets/act_menu_bind.cpp
    std::function<void(const unit_t* u)> menu_unit;
    // Tooltip width clear: drops the resolver's width request (empty: nothing).
    // filled by sheets/act_menu_bind.cpp
    std::function<void()> tip_w_clear;
    // Group tooltip: the group's title and description block (empty: its name).
    // filled by sheets/act_menu_bind.cpp
    std::function<Str(int32_t grp)> grp_tip;
    // Uses suffix: the counter of a unit's uses of an action (empty: nothing).
    // filled by sheets/act_menu_bind.cpp
    std::function<void(Str& out, const unit_t& u, int32_t id)> uses_suffix;
    // Item card: the tooltip of an item (empty: none).
    // filled by sheets/act_menu_bind.cpp
    std::function<Str(const itm2_t& it)> itm_card;
    // Context unit: the unit a unit's context menu chose outside battle (empty: none).
    // filled by sheets/u_ctx_menu.cpp
    std::function<unit_t*()> ctx_unit;
    // Menu run: runs the built menu at a rectangle with a mode; the chosen value, 0 for none
    // (empty: the popup menu's own run).
    // seam: empty in the game, read through act_menu_popup; tests replace it
    std::function<int32_t(menu_t& m, const rect_t& at, int32_t mode)> menu_run;
    // Confirm: the player agrees to a question (empty: the confirmation box).
    // seam: empty in the game, read through act_menu_confirm; tests replace it
    std::function<bool(const Str& q)> confirm;
};
// Action menu hooks: the one set.
act_menu_hooks_t& act_menu_hooks();
// Action menu popup: the popup menu's own run at a rectangle with a mode (run_at for the top-left
// mode), or the seam's answer when a test set it; the chosen value, 0 for none.
intptr_t act_menu_popup(menu_t& m, const rect_t& at, int32_t mode);
// Action menu confirm: the confirmation box with the default caption, or the seam's answer.
bool act_menu_confirm(const Str& q);

// Action menu values: the entries the open menu's items stand for.
std::vector<act_ent_t>& act_menu_vals();
// Action menu value add: the entry appended; its menu value (100 + its index).
int32_t act_menu_val_add(const act_ent_t& e);
// Action menu value: the entry of a menu value (a zero entry outside the list).
act_ent_t act_menu_val(int32_t v);
// Action needs choice: ids 5, 423 and 424 ask for a sub-choice.
bool act_needs_choice(int32_t id);

// Action group actions: appends the ids of the group's actions that the unit has; their number.
int32_t act_grp_acts(std::vector<int32_t>& out, const unit_t& u, int32_t grp);
// Action group number of actions.
int32_t act_grp_n_acts(const unit_t& u, int32_t grp);
// Action group offered: not a casters-only group for a unit that casts nothing, nor a group
// without flag 4 for a monster.
bool act_grp_offered(const unit_t& u, int32_t grp);

// Builders (flags amf_*); parent null is the top level.
// Action group menu item: the group's item (value 0 makes a new menu value for {-4, group}).
li_t* act_grp_menu_item(menu_t& m, int32_t grp, uint32_t flags, li_t* parent, int32_t value);
// Action group menu items: the offered groups in order.
void act_grp_menu_items(menu_t& m, const unit_t& u, uint32_t flags, li_t* parent);
// Action group menu actions: the group's actions for the unit.
void act_grp_menu_acts(menu_t& m, const unit_t& u, int32_t grp, uint32_t flags, li_t* parent);
// Action menu item: one action (nothing for a plain power, or an unusable one with flag 2).
li_t* act_menu_item(menu_t& m, int32_t id, int32_t arg, uint32_t flags, li_t* parent);
// Action choice menu items: the potions, or the conditions to end or dismiss; as values each item
// gets a menu value {id, choice}, else the bare choice (an item address or condition id).
void act_choice_menu_items(menu_t& m, const unit_t& u, int32_t id, bool as_values, li_t* parent);

// Action choice valid: the argument names one of the sub-choices the unit has now (a potion in the
// party bag, a condition of the list the unit has); false for other ids.
bool act_choice_valid(const unit_t& u, int32_t id, intptr_t arg);

// Action menu begin: a fresh popup menu with act_menu_vals emptied; wide tips let the action
// cards grow up to 512 pixels wide.
menu_t& act_menu_begin(bool wide_tips);
// Action menu run: runs the menu at a rectangle in a mode with the menu unit set during the run;
// the chosen value, 0 for none.
int32_t act_menu_run(menu_t& m, const rect_t& at, int32_t mode, const unit_t* menu_u);

// Action bar slot menu: the context menu of button i of the main bar.
void act_bar_slot_menu(int32_t i);
// Action bar group popup: the group's actions beside button i; the pick is carried out.
void act_bar_grp_popup(int32_t i, int32_t grp);
// Action menu value run: carries out a menu value; the battle pick's result, else false.
bool act_menu_val_run(int32_t v);
// Action bar add all groups: every offered group into the free entries from k on.
void act_bar_add_all_grps(unit_t& u, int32_t k);
// Action bar unpack group: the group in entry k replaced by its actions.
void act_bar_unpack_grp(unit_t& u, int32_t k);
// Action choice menu: the sub-choices of button i's entry; the pick becomes the argument; false
// when nothing was chosen.
bool act_choice_menu(int32_t i, intptr_t& arg);
// Action argument menu: the choices of the order's action for the bar's unit, shown at the bar's
// button holding it; the pick becomes the order's argument; false when none.
bool act_arg_menu(int32_t id, btl_order_t& o);
