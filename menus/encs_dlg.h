// The arena's encounters dialog: the wave's list, the status line, the side bar of large buttons,
// the button row with the party's unit bar and the fight button, and the arena's popup menus.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/dlg_lv.h"
#include "menus/arn_wave.h"

class btn_t;
class menu_t;
struct arena_run_t;
class lbl_t;
class u_bar_t;

// Arena dialog hooks: the system menu behind the close button, Escape and a right click.
struct arn_dlg_hooks_t {
    // System menu.
    // seam: empty calls show_system_menu, read through arn_dlg_sys_menu; replaced by EncsDlgShow, UCtxRoute
    std::function<void()> sys_menu;
};
// Arena dialog hooks: the one set.
arn_dlg_hooks_t& arn_dlg_hooks();
// Arena dialog system menu: show_system_menu, or the seam's when a test set it.
void arn_dlg_sys_menu();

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
// Arena party popup's runs: the saved runs under a delete button, the current one checked and shut.
void arn_pty_menu_runs(menu_t* m, const std::vector<arena_run_t>& runs);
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
// Arena trace dialog: the dialog's buttons and encounter rows printed under the trace switch.
void arn_trace_dlg(const encs_dlg_t& d);
