// The new-adventure set-up dialogs (fixed and generated world): difficulty, level cap and speed,
// monster party and minions, spell materials; seed, world size, monster density and quest rate;
// wild characters. They edit the adventure configuration and the current battle difficulty.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gui/dlg.h"

class bar_t;
class _trk_t;
class _edt_t;
class chk_t;

// Adventure configuration dialog of the fixed world (the generated world's derives from it).
class adv_cfg_dlg_t : public dlg2_t {
public:
    bool gen = false;                // generated-world rows and order
    bar_t* diffs = nullptr;          // four difficulty buttons (difficulties 1 to 4)
    btn_t* bd_btn = nullptr;         // the battle difficulty preset button
    _trk_t* lv_max = nullptr;        // "pc_lv_max" 10..210 (210: no cap)
    _trk_t* spd = nullptr;           // "pc_lv_up_spd" 1..7
    _trk_t* pty_sz = nullptr;        // "s_cfg_mob_pty_sz": the monster party size
    _trk_t* minions = nullptr;       // "minion_max" 0..32 step 4
    chk_t* mat = nullptr;            // "mat_on"
    _trk_t* wld_sz = nullptr;        // "s_wld_sz" 3..7 (generated world only)
    _trk_t* density = nullptr;       // "wild_mob_density" 0..200 step 25
    _trk_t* qst = nullptr;           // "qst_mob_rate" 1..6
    _edt_t* seed = nullptr;          // "wld_seed" as text
    btn_t* seed_btn = nullptr;       // draws a fresh seed into the seed row
    _trk_t* cust = nullptr;          // "wild_pc_cust_pct" 0..100 step 25
    chk_t* keep_xp = nullptr;        // "wild_pc_keep_xp"

    ~adv_cfg_dlg_t() override;
    // Create: the three pages and their rows in this world's order.
    void create() override;
    // On message: a difficulty button applies its battle preset and minions; the preset button
    // opens the battle difficulty dialog; the seed button draws a seed.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;

    // Fill: the controls from the configuration and the current battle difficulty.
    void fill();
    // Accept: the controls into the configuration (what OK does).
    void accept();
    // Refresh preset button: the current battle difficulty preset's name and description.
    void refresh_bd();
    // Choose difficulty: button i (difficulty i + 1) as a click on it does.
    void choose_diff(int32_t i);

private:
    void make_general(wnd_t* page);
    void make_world(wnd_t* page);
    void make_town(wnd_t* page);
};

// Adventure configuration dialog of the generated world.
class adv2_cfg_dlg_t : public adv_cfg_dlg_t {
public:
    adv2_cfg_dlg_t() { gen = true; }
};

// Adventure configuration dialog: the kept dialog of the current world kind (made on first use).
adv_cfg_dlg_t* adv_cfg_dlg();
// Run adventure configuration: the dialog of the current world kind filled and run; true on OK
// (the configuration then holds the choices).
bool run_adv_cfg();
// List names: the names of a Lua list's records (one_based: entry n fills record n - 1).
std::vector<Str> list_names(const char16_t* table, size_t count, bool one_based);
// Seed from dialog text: the seed-from-text rule, 0 becoming 1234567890.
int32_t adv_seed_from_text(const Str& text);
// Adventure configuration dialog bind: the tooltip records of difficulties and battle presets, and
// the clock's difficulty.
void adv_cfg_dlg_bind();
