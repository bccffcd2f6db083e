// The level-up dialog: makes a new character, re-levels one from level 1, or raises one by a
// level. It works on a copy of the character, walks the player through up to nine steps shown as
// tab pages (build, race, class, abilities, skills, feats, spells, looks, result) with a snapshot
// per step, and copies the result back only when the last step is finished.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "gui/dlg_lv.h"
#include "gui/tabs.h"
#include "sheets/pwr_picker.h"
#include "units/progress/u_lvup_svc.h"
#include "units/record/u_unit.h"

class btn_t;
class lv_t;
class mmo_t;
class u_ctrl_t;

// Level-up dialog modes.
inline constexpr int32_t lvm_new = 0;    // a new character
inline constexpr int32_t lvm_relv = 1;   // re-level from level 1
inline constexpr int32_t lvm_lvup = 2;   // one level more
// Number of steps (tab pages).
inline constexpr int32_t lvup_n_steps = 9;
// Ability sign colours: positive, zero and negative values.
inline constexpr uint32_t lvup_col_pos = 0xFF66EE99;
inline constexpr uint32_t lvup_col_zero = 0xFFF8F8EE;
inline constexpr uint32_t lvup_col_neg = 0xFFEE3366;

// Sign colour: the colour of a value's sign.
uint32_t lvup_sign_col(int32_t v);
// Ability modifier: floor((s - 10) / 2), also below 10.
int32_t lvup_abi_mod(int32_t s);
// Preset menu row: one line of the menu of every ability preset.
struct lvup_preset_row_t {
    Str caption;          // the six values joined with ","
    int32_t value = 0;    // preset number from 1
    bool sep = false;     // a separator comes before it
};
// Preset menu rows: a row per preset of "_pc_abis"; a separator before the first and wherever a
// preset's first value differs from the one before.
std::vector<lvup_preset_row_t> lvup_preset_rows();
// Preset text: a preset's six values joined with ",".
Str lvup_preset_text(int32_t i);

// Level-up tabs: the nine pages; the player moves between them only by the dialog's buttons.
class lvup_tabs_t : public _tab_ctrl_t {
public:
    bool nav = false;        // the dialog is changing the page
    bool reverting = false;  // a clicked tab is being put back
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

// Level-up dialog.
class lv_up_dlg_t : public ex_fdlg2_t {
public:
    ~lv_up_dlg_t() override;

    int32_t mode = 0;                        // dialog mode
    unit_t* given = nullptr;                 // the unit the dialog was opened for (not owned)
    unit_t work;                             // the working unit
    std::array<unit_t, lvup_n_steps> snaps;  // state on the last forward arrival at each step
    std::array<lvup_ctx_t, lvup_n_steps> ctxs{};  // context on that arrival

    lvup_tabs_t* tabs_ = nullptr;  // the nine pages
    mmo_t* dsc = nullptr;          // description panel under the pages
    mmo_t* bar_l = nullptr;        // left side bar
    mmo_t* bar_r = nullptr;        // right side bar
    btn_t* next_btn = nullptr;     // next step / done (the dialog's OK button)
    btn_t* prev_btn = nullptr;     // previous step
    btn_t* rst_btn = nullptr;      // start over
    pwr_picker_t feat_pk;          // feat picker of the feats page
    pwr_picker_t spl_pk;           // spell picker of the spells page

    // Page values and widgets.
    std::array<int32_t, 6> race_adj{};  // racial ability adjustments chosen on the race page
    int32_t pts_left = 0;               // ability points still to spend
    int32_t raised = -1;                // ability raised at this level (-1 none)
    int32_t race_list_hr = -1;          // "hr_no_lv_adj" the race list was filled under (-1 never)
    lv_t* bld_list = nullptr;           // build page list
    lv_t* race_list = nullptr;          // race page list
    lv_t* cls_list = nullptr;           // class page list
    lv_t* abi_list = nullptr;           // ability rows
    std::array<btn_t*, 12> abi_btns{};  // minus and plus of each row (2 r, 2 r + 1)
    wnd_t* pts_txt = nullptr;           // points text
    btn_t* abi_rst = nullptr;           // reset the scores
    btn_t* abi_pow = nullptr;           // powerful preset
    btn_t* abi_bal = nullptr;           // balanced preset
    btn_t* abi_more = nullptr;          // menu of every preset
    lv_t* skl_list = nullptr;           // skills page list
    u_ctrl_t* looks = nullptr;          // looks page: the name, sprite and portrait control
    lv_t* aln_list = nullptr;           // looks page: alignments

    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;

    // Current page: the tab shown (-1 none).
    int32_t cur_page() const;
    // First enabled page, the enabled page after i and before i (-1 none).
    int32_t first_page() const;
    int32_t next_page(int32_t i) const;
    int32_t prev_page(int32_t i) const;
    // Start over: the working unit from the given one, reset by mode, planned, first page shown.
    void start_over();
    // Set tabs: page i enabled exactly when bit i of the steps is set.
    void set_tabs();
    // Show page: selects tab d (its enter handler runs).
    void show_page(int32_t d);
    // Go next / go previous: the two navigation commands.
    void go_next();
    void go_prev();
    // Finish: the done button on the last page: the raise counted, the result copied, OK.
    void finish();
    // Show bars: the side bars' portraits and level lines.
    void show_bars();
    // Description: the panel's text.
    void set_dsc(const Str& text);
    // Tooltip of kind: the record's tooltip into the description panel (empty for value 0).
    void dsc_kind(const char16_t* kind, int32_t value, int32_t tmode);

    // Page handlers (lvup_pages.cpp, lvup_abis.cpp), by step.
    void page_make(int32_t step, wnd_t* page);
    void page_enter(int32_t step);
    bool page_apply(int32_t step);
    bool page_msg(int32_t step, const ui_msg_t& m, wnd_t* sender);

    // Build page.
    void bld_page(wnd_t* p);
    void bld_enter();
    bool bld_apply();
    bool bld_msg(const ui_msg_t& m, wnd_t* sender);
    // Race page.
    void race_page(wnd_t* p);
    void race_fill();
    void race_enter();
    bool race_apply();
    bool race_msg(const ui_msg_t& m, wnd_t* sender);
    // Class page.
    void cls_page(wnd_t* p);
    void cls_enter();
    bool cls_apply();
    bool cls_msg(const ui_msg_t& m, wnd_t* sender);
    // Ability page.
    void abis_page(wnd_t* p);
    void abis_enter();
    bool abis_apply();
    bool abis_msg(const ui_msg_t& m, wnd_t* sender);
    void abis_show();
    void abis_preset(int32_t i);
    void abis_reset();
    void abis_plus(int32_t i);
    void abis_minus(int32_t i);
    // Skills page.
    void skls_page(wnd_t* p);
    void skls_enter();
    bool skls_msg(const ui_msg_t& m, wnd_t* sender);
    // Feat and spell pages.
    void pick_page(int32_t kind, wnd_t* p);
    void feats_enter();
    bool feats_apply();
    void spls_enter();
    // Looks page.
    void misc_page(wnd_t* p);
    void misc_enter();
    bool misc_apply();
    bool misc_msg(const ui_msg_t& m, wnd_t* sender);
    // Done page: finishes the working unit and writes the result.
    void done_enter();
};

// Level-up dialog: the one dialog, null before its first opening.
lv_up_dlg_t* lvup_dlg();
// Level-up begin: the opening of a run without its modal loop (the dialog made on first use,
// context cleared, unit and mode stored, title set, started over).
lv_up_dlg_t* lvup_begin(unit_t& u, int32_t mode);
// Level-up end: the closing of a run: context cleared, the screen unit restored; result OK gives
// true.
bool lvup_end(int32_t result);
// Level-up run: the dialog run modally on the unit; true when finished with done (the unit then
// holds the result), false when cancelled (the unit untouched).
bool lvup_run(unit_t& u, int32_t mode);
// Level-up new player character: lvup_run in mode 0.
bool lvup_new_pc(unit_t& u);
// Level-up while can: level-ups while the unit can level up; a cancel stops and sets *cancelled.
int32_t lvup_while_can(unit_t& u, int32_t* cancelled);
// Level-up re-level paid: one character re-levelled for gold; the fee back when cancelled.
void lvup_relevel_paid(unit_t& u);
// Level-up re-level party: chosen living members re-levelled for gold; each cancelled one refunded.
void lvup_relevel_party();

// Level-up run hook: what lvup_while_can and the re-levelling entries run (tests script it;
// empty: lvup_run).
struct lvup_run_hooks_t {
    // seam: its empty default is what the game runs, read through lvup_run_once; tests set it
    std::function<bool(unit_t& u, int32_t mode)> run;  // one run of the dialog (empty: lvup_run)
};
// Level-up run hooks: the one set.
lvup_run_hooks_t& lvup_run_hooks();
// Level-up run once: one run of the dialog (lvup_run), or the seam's when a test set it.
bool lvup_run_once(unit_t& u, int32_t mode);

// Level-up bind: the level development's level-up dialog hook runs the dialog in mode 2.
void lvup_dlg_bind();
