// The crafting dialog of a crafting skill: its recipes, their chances and costs, and the craft.
#pragma once

#include <cstdint>
#include <vector>

#include "business/cft_list.h"
#include "gui/dlg_lv.h"

class _num_ui_t;
class mmo_t;
class u_bar_t;

// Opens the crafting dialog for a crafting skill id.
void open_crafting(int32_t skill);

// Crafting dialog.
class cft_dlg_t : public lv_dsc_dlg_t {
public:
    lv_t* cats = nullptr;                          // the category bar
    wnd_t* fltr_bar = nullptr;                     // the filter bar
    std::vector<std::pair<btn_t*, int32_t>> fltr;  // filter buttons and their bits
    btn_t* cfg_opts = nullptr;                     // the options button
    _num_ui_t* qty = nullptr;                      // the quantity field
    _num_ui_t* enh_fld = nullptr;                  // the enhancement field
    btn_t* bag = nullptr;                          // the bag button, captioned with the party's gold
    u_bar_t* users = nullptr;                      // the unit bar: the party's ranks in the skill
    mmo_t* card = nullptr;                         // the result card of the selected row
    double gold_shown = -1;                        // the gold the bag button shows
    int32_t cat = 0;                               // current category value
    int32_t cat_idx = 0;                           // remembered category index
    bool cat_busy = false;                         // a category is being applied
    std::vector<cft_row_t> rows;                   // the list's rows, by item value

    // Create: the frame, the category and filter bars, the fields and the craft button.
    void create() override;
    // On shown: the category and filter bars for the skill, the remembered category applied.
    void on_shown() override;
    // On message: categories, filters, fields, the options, the craft button, the list.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Update: repeats from the quantity field, the gold, the craft button's state.
    void update() override;
    // On configuration: the crafting options menu (animation speed, on-screen notices).
    void on_cfg() override;
    // On end: the dialog's end posts 0xB008.
    void on_end(int32_t result) override;

    // Set category: the template's flags, material and enhancement for it, then the list.
    void set_cat(int32_t index);
    // Refresh: the rows of the skill and category.
    void refresh_list();
    // Description of the selected row.
    Str row_dsc(int32_t index);
    // Options popup.
    void run_opts();
    // Bag button: the first member's bag and equipment, then the list again.
    void open_bag();
};

// Crafting dialog: the one dialog, or none before the first opening (tests).
cft_dlg_t* cft_dlg();
// Refresh craft list: the dialog's rows rebuilt for the current skill and category.
void refresh_craft_list(cft_dlg_t& d);
// Start craft: the craft button; false when nothing started (no skill, no chance, too few materials).
bool start_craft(cft_dlg_t& d);
// Crafting category values of a skill, in bar order.
std::vector<int32_t> cft_cat_values(int32_t skill);
// Crafting skill keys: the category and filter setting of a skill and its fixed filter bits.
int32_t* cft_cat_key(int32_t skill);
int32_t* cft_fltr_key(int32_t skill);
int32_t cft_fixed_bits(int32_t skill);
