// The selection boxes: check lists, list choices and choices under a message, with their
// parameter blocks and the one-run hooks that the next box takes and clears.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/bar.h"
#include "gui/box.h"
#include "gui/lv.h"

// Selection tooltip function: (output text, item index, item value) -> filled a tooltip.
using sel_tip_fn_t = std::function<bool(Str& out, int32_t index, int32_t value)>;
// Check-list update function: (the list, the OK button).
using chks_update_fn_t = std::function<void(lv_t* list, btn_t* ok)>;

// One-run hooks, cleared by the boxes after every run.
extern sel_tip_fn_t sel_tip_fn;                // selection tooltip function
extern int32_t sel_tip_w;                      // selection tooltip width (0: unset)
extern Str sel_help_key;                       // help key of the next list box
extern std::vector<intptr_t> sel_excluded_ptrs;// user values disabled in the list selection box
extern std::vector<int32_t> choice_excluded;   // values disabled in the choice box
extern chks_update_fn_t chks_update_fn;        // after each update of a check list
// Header row value: a row given this value is a header row of the list and cannot be chosen.
inline constexpr int32_t sel_hdr_value = 0x40000002;

// Selection hooks clear: every hook above back to unset.
void sel_hooks_clear();

// Selection dialog configuration: the parameter block of the list boxes.
struct sel_dlg_cfg_t {
    int32_t flags = 0;             // box flags
    int32_t w = 0;                 // width (below 1: 640)
    int32_t h = 0;                 // height (0: 800; -n: n rows)
    int32_t font = 9;              // item font
    int32_t item_h = 40;           // item height
    sides_t item_insets{4, 4, 4, 4};  // item insets
    Str title;                     // title (empty: the default)
    Str icon;                      // picture of the title row (empty: the default)
    Str ok_text, cancel_text;      // button captions (empty: the defaults)
    Str ok_tip, cancel_tip;        // button tooltips (empty: the defaults)
    std::vector<Str> texts;        // item texts
    std::vector<int32_t> values;   // item values, parallel to texts (may be empty)
    std::vector<int32_t> excluded; // values whose items are disabled
    Str joined;                    // item texts as one string, cut at sep
    char16_t sep = u'\n';          // separator of joined
};
// Selection dialog configuration 2: with the checked values and the count limits.
struct sel_dlg_cfg2_t : sel_dlg_cfg_t {
    std::vector<int32_t> checked;  // checked values, in and out
    int32_t min_n = 0;             // least checked (0: none)
    int32_t max_n = 0;             // most checked (0: none)
    int32_t exact_n = 0;           // exactly checked (0: none)
};

// Check-list dialog.
class chks_dlg_t : public dlg2_t {
public:
    Str base_title;              // the title before the count
    lv_t* list = nullptr;        // the check list
    btn_t* chk_all_btn = nullptr;// check-all button
    int32_t cflags = 0;          // box flags
    int32_t min_n = 0;           // least checked
    int32_t max_n = 0;           // most checked
    int32_t exact_n = 0;         // exactly checked
    sel_tip_fn_t tip_fn;         // item tooltip function
    box_slot_t* home = nullptr;  // the slot that names this dialog
    ~chks_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void on_child_cmd(wnd_t* sender) override;
    void update() override;
};

// List dialog.
class lv_dlg_t : public dlg2_t {
public:
    lv_t* list = nullptr;        // the list
    sel_tip_fn_t tip_fn;         // item tooltip function
    int32_t tip_w = 0;           // tooltip width (0: -512)
    box_slot_t* home = nullptr;  // the slot that names this dialog
    ~lv_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void update() override;
};

// List selection dialog: a list whose item click ends the box, under a hidden header bar.
class lv_sel_dlg_t : public dlg2_t {
public:
    lv_t* list = nullptr;        // the list
    bar_t* hdr = nullptr;        // header bar (hidden)
    sel_tip_fn_t tip_fn;         // item tooltip function
    int32_t tip_w = 0;           // tooltip width (0: 320)
    int32_t cflags = 0;          // box flags of the current run
    box_slot_t* home = nullptr;  // the slot that names this dialog
    ~lv_sel_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

// Message and choices dialog: a text view above a list of numbered choices.
class msg_sel_dlg_t : public dlg2_t {
public:
    mmo_t* msg = nullptr;        // the text view
    lv_t* choices = nullptr;     // the choices
    box_slot_t* home = nullptr;  // the slot that names this dialog
    ~msg_sel_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void on_shown() override;
};

// Check-list OK rule: may the box be confirmed with k of n items checked.
bool chks_ok_allowed(int32_t n, int32_t k, int32_t exact_n, int32_t max_n, int32_t min_n, int32_t cflags);
// Mask to vector: the set bit numbers 0-31, lowest first.
std::vector<int32_t> mask_to_vec(uint32_t mask);
// Vector to mask: the OR of 1 << (n mod 32); negative numbers are skipped.
uint32_t vec_to_mask(const std::vector<int32_t>& v);
// Selection split: a joined text cut at a separator (empty items kept).
std::vector<Str> sel_split(const Str& joined, char16_t sep);

// Check box: true on OK (checked replaced by the checked values, or indexes).
bool z_chk_box(const std::vector<Str>& texts, const std::vector<int32_t>& values, std::vector<int32_t>& checked,
               int32_t flags, const box_txt_t& title, int32_t height, int32_t width);
// Check mask box: the same over the set bits of a mask.
bool z_chk_mask_box(const std::vector<Str>& texts, const std::vector<int32_t>& values, uint32_t& mask, int32_t flags,
                    const box_txt_t& title, int32_t height, int32_t width);
// Selection box: a check list driven by a parameter block.
bool z_sel_box(sel_dlg_cfg2_t& cfg);
// List box: the marked item's value (or index); 0 with values, -1 without, when not confirmed.
int z_list_box(sel_dlg_cfg_t& cfg);
// List selection box: a click on a choosable item ends it; the item's value (or index), else 0 / -1.
int z_lv_sel_box(const std::vector<Str>& texts, const std::vector<int32_t>& values, int32_t flags,
                 const box_txt_t& title, int32_t height, int32_t width, int32_t font, int32_t item_h);
// Show choice list: the items text cut at every line feed (untrimmed, empty items kept) shown by
// z_lv_sel_box with a copy of the values; its result.
int show_choice_list(const Str& items, const std::vector<int32_t>& values, int32_t flags, const box_txt_t& title,
                     int32_t height, int32_t width, int32_t font, int32_t item_h);
// Show choice list, vector form: the same with the item texts given one by one.
int show_choice_list_vec(const std::vector<Str>& items, const std::vector<int32_t>& values, int32_t flags,
                         const box_txt_t& title, int32_t height, int32_t width, int32_t font, int32_t item_h);
// Pick line: a choice box over the lines of a text (cut at every line feed, as show_choice_list);
// the chosen line's index, or -1 when none was chosen.
int popup_pick_line(const Str& text, int32_t flags, const box_txt_t& title, int32_t height = 0, int32_t width = 0,
                    int32_t font = 0, int32_t item_h = 0);
// Choice box: numbered choices under a text and a picture; the chosen value, or 0.
int z_choice_box(const box_txt_t& title, const Str& text, const std::vector<Str>& texts,
                 const std::vector<int32_t>& values, const Str& picture, int32_t flags);
// Notice box: the single choice "OK" of value -1; -1 when it was chosen, else 0.
int z_notice_box(const box_txt_t& title, const Str& text, const Str& picture);
