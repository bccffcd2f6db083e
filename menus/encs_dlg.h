// The arena's encounters dialog: the wave's list, the status line, the side bar of large buttons,
// the button row with the party's unit bar and the fight button, and the arena's popup menus.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/dlg_lv.h"
#include "menus/arn_wave.h"

class btn_t;
class lbl_t;
class u_bar_t;
class unit_t;

// Arena dialog hooks: the dialogs of other screens behind the buttons; an empty hook is neutral as
// said beside it.
struct arn_dlg_hooks_t {
    // Upgrades dialog (empty: a short note).
    // filled by menus/encs_dlg.cpp; a seam: a modal dialog
    std::function<void()> upgrades;
    // Arena settings: map (1), minion count (2), encounter level (3), enemy party size (4); true
    // when a change was confirmed (empty: a short note, nothing changed).
    // filled by menus/encs_dlg.cpp; a seam: modal dialogs
    std::function<bool(int32_t id)> settings;
    // Battle statistics of all battles (empty: a short note).
    // filled by menus/encs_dlg.cpp; a seam: a modal dialog
    std::function<void()> stats;
    // Shop dialog (empty: a short note).
    // filled by menus/shop_dlg.cpp; a seam: a modal dialog
    std::function<void()> shop;
    // Skills dialog (empty: a short note).
    // filled by menus/menus_bind.cpp
    std::function<void()> skills;
    // Spell preparation dialog (empty: a short note).
    // filled by menus/menus_bind.cpp
    std::function<void()> spells;
    // Reserve characters dialog; true when it changed the party (empty: a short note, false).
    // filled by menus/menus_bind.cpp
    std::function<bool()> reserve;
    // Formation dialog (empty: a short note).
    // filled by menus/encs_dlg.cpp; a seam: a modal dialog
    std::function<void()> formation;
    // Character sheet of a member (empty: a text box of the member's equipment lines).
    // filled by menus/encs_dlg.cpp; a seam: a modal dialog
    std::function<void(unit_t& u)> char_sheet;
    // Level-up of a member; false when cancelled (empty: nothing, cancelled).
    // filled by menus/encs_dlg.cpp; a seam: a modal dialog
    std::function<bool(unit_t& u)> lvup;
    // System menu (empty: nothing).
    // filled by menus/menus_bind.cpp
    std::function<void()> sys_menu;
    // Debug menu (empty: the debug button is left out; it is left out too without the "debug" setting).
    // filled by menus/dbg_menu.cpp
    std::function<void()> dbg_menu;
    // Battle log window (empty: nothing).
    // filled by menus/menus_bind.cpp
    std::function<void()> btl_log;
    // Add a character from the character manager (empty: the entry is disabled).
    // filled by menus/menus_bind.cpp
    std::function<bool()> add_pc;
};
// Arena dialog hooks: the one set.
arn_dlg_hooks_t& arn_dlg_hooks();

// Encounter list: the wave's items with their kind's background, monster sprites and the won mark.
class enc_list_t : public lv_t {
public:
    void draw_item_bg(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
    void draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t& inner) override;
};

// Encounters dialog command ids of its buttons.
enum arn_cmd_t : int32_t {
    arn_cmd_next = 1, arn_cmd_glory, arn_cmd_bag, arn_cmd_storage, arn_cmd_skills, arn_cmd_lvup, arn_cmd_shop_big,
    arn_cmd_shop, arn_cmd_pty, arn_cmd_reserve, arn_cmd_fmt, arn_cmd_spells, arn_cmd_sys, arn_cmd_view,
    arn_cmd_stats, arn_cmd_log, arn_cmd_cfg, arn_cmd_reset, arn_cmd_rest, arn_cmd_dbg, arn_cmd_fight
};

// Encounters dialog: owns the wave (through its control) and the buttons.
class encs_dlg_t : public lv_fdlg2_t, public arn_ui_t {
public:
    arn_ctl_t ctl;                      // the wave and its procedures
    lbl_t* status = nullptr;            // status line
    enc_list_t* encs = nullptr;         // the encounter list
    u_bar_t* ubar = nullptr;            // the party's unit bar
    std::vector<btn_t*> btns;           // every named button, by command id (index 0 unused)

    ~encs_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void update() override;
    // Item description: the encounter's text, with the won line for a won encounter.
    Str item_desc(size_t i) const;
    // Rebuild: the wave made again and the list refilled.
    void rebuild() { ctl.rebuild(); }
    // Button of a command id (null when absent).
    btn_t* btn(int32_t cmd) const;
    // Refill unit bar: the party's members, laid out again.
    void refill_ubar();
    // Title text: the list title's mark-up of the run's counters.
    static Str title_text();

    // Dialog side of the procedures.
    bool confirm(const Str& text, const Str& caption) override;
    void notice(const Str& text) override;
    void badge(arn_badge_t b) override;
    void redraw_item(size_t i) override;
    void rebuilt() override;

private:
    void command(int32_t id);
    // Compact fight: the fight button docked right when the unit bar reaches it.
    void compact_fight();
    void fill_list();
};

// Arena party popup: the run list and the party commands, at the party button.
void arn_pty_menu(encs_dlg_t& d, wnd_t* at);
// Arena settings popup.
void arn_cfg_menu(encs_dlg_t& d, wnd_t* at);
// Arena scene settings popup: the experience bar switch.
void arn_view_menu(wnd_t* at);
// Arena new wave popup: the difficulty choice, then the paid new wave.
void arn_reset_menu(encs_dlg_t& d, wnd_t* at);
// Arena status label: a label of the dialog's style under a parent.
lbl_t* arn_status_label(wnd_t* parent);
// Arena trace: with OMBRATH_ARENA_TRACE set, one line on standard output (button centres, rows).
void arn_trace(const char* fmt_line);
// Encounters dialog trace name: the name printed for a button by command id.
const char* encs_dlg_trace_name(int32_t cmd);
// Arena trace on: the trace switch is set.
bool arn_trace_on();
// Arena trace bind: with the trace switch set, battle turns, orders and modal dialogs are printed.
void arn_trace_bind();
// Encounters dialog bind: the member sheet, level-up and formation buttons open their dialogs.
void encs_dlg_bind();
// Arena trace dialog: the dialog's buttons and encounter rows printed under the trace switch.
void arn_trace_dlg(const encs_dlg_t& d);
