// The load and save dialog: one class, two instances. Loading lists every slot of every game of the
// world kind; saving lists the current game's slots and offers a new one. Each entry shows the
// party, the days, the gold, difficulty and world size, the save time, markers for the newest save
// and the slot being played, and the player's description. Slots and whole games are deleted,
// descriptions edited and a slot's folder opened from it. The slot description of the adventure
// settings serves a tooltip and the system menu.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"
#include "gui/dlg_lv.h"
#include "menus/save_tree.h"

class unit_t;

// Load dialog: the list of slots with their descriptions and four buttons.
class load_dlg_t : public lv_dsc_dlg_t {
public:
    int32_t save_mode = 0;          // 1 the save dialog, 0 the load dialog
    save_ref_t sel{};               // the entry chosen
    btn_t* new_btn = nullptr;       // a new slot (save mode)
    btn_t* del_btn = nullptr;       // delete the slot or the game
    btn_t* edt_btn = nullptr;       // edit the description
    btn_t* dir_btn = nullptr;       // open the slot's folder
    bool shown_once = false;        // the first showing set the mode texts

    // Create: the four buttons, the description pane's width and the list's item layout.
    void create() override;
    // On message: the four buttons.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Update: the selection and the buttons' states.
    void update() override;
    // On show: the mode texts once, then the list refilled.
    void on_show() override;
    // Item description: the entry's stored description text.
    Str item_dsc(li_t* it) override;

    // Refill: the slots of the mode.
    void refill();
    // Delete selected: the confirmation, then the slot or the whole game; the list refilled.
    void delete_selected();
    // Edit selected: the description in the input box, written back on OK; the list refilled.
    void edit_selected();
    // Open selected folder: the slot's folder in the desktop's file browser.
    void open_selected_folder();
};

// Load dialog slot: the save reference of a list item (none for another item).
const save_ref_t* load_dlg_item_ref(const li_t* it);

// Show load dialog: the load dialog run modally; on OK the adventure starts from the selection.
void show_load_dialog();
// Show save dialog: the save dialog run modally; on OK the game is saved into the selection.
void show_save_dialog();
// Load dialog of a mode: the kept instance (made on first use); none before for tests' peeking.
load_dlg_t* load_dlg(int32_t save_mode);
// Save to slot: the game saved into the slot, keeping the target slot's own description.
void save_to_slot(int32_t game, int32_t slot);
// New slot description: the proposed description of a new slot ("Level 5 - " and the place).
Str new_slot_desc();
// New slot save: the description asked, then the game saved into the first free slot; false when
// the player cancelled.
bool new_slot_save(load_dlg_t* d);
// Fill slot list: one item per listed slot that exists and reads; save_ver kept.
void fill_slot_list(lv_t* list, const std::vector<save_ref_t>& refs);
// Slot entry text: the list text and the description text of a slot; false skips the slot.
bool slot_entry_text(int32_t game, int32_t slot, const Str& folder, Str& list_text, Str& desc_text);
// Slot deletable: the current game's automatic slot and the slot being played cannot be deleted.
bool slot_deletable(const save_ref_t& ref);
// Delete confirmation key: "s_del_adv_sub_cfm" for a user slot; for slot 1 "s_del_adv_main_cfm"
// when the game has fewer than two slots, else "s_del_adv_all_subs_cfm".
const char16_t* del_cfm_key(int32_t game, int32_t slot);
// Save slot description: the adventure settings of a slot as mark-up; empty without the slot.
Str save_slot_desc(int32_t game, int32_t slot);
// Level text and speed text: the records of the two small tables; the empty record out of range.
const text2_t& lmh_text(int32_t i);
const text2_t& spd_text(int32_t i);
// Load dialog units: the characters read for the entries, owned until the dialog closes.
std::vector<std::unique_ptr<unit_t>>& load_dlg_units();
// Load dialog bind: the tooltip's slot description, the main menu's and the system menu's dialogs
// and the adventure scene's Ctrl+S and Ctrl+L.
void load_dlg_bind();
