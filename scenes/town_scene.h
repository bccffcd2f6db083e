// The town scene: a full-screen panel over the town's picture with a bar of the town's tabs
// (town, tavern, hiring, market, smith, shop, temple), a column of service buttons, a
// description pane and the adventure scene's header and foot bars. Time stands still here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "scenes/adv_scene.h"
#include "sheets/u_cols_lv.h"
#include "world/wsite.h"

class lv_t;
class mmo_t;

// Town scene window ids.
enum town_btn_t : int32_t {
    tb_leave = 0x7B01,  // leave the town (foot bar)
    tb_act0,            // the action button of tab 0; tab i is tb_act0 + i
    tb_abort_qst = tb_act0 + town_tab_count,  // give up a held job
    tb_res_tpl,         // the temple's resurrect button
    // The information panel's buttons.
    tb_inf_bus, tb_inf_wh, tb_inf_lic, tb_inf_mats, tb_inf_sup,
    // The service column.
    tb_col_svcs, tb_col_train, tb_col_rsv, tb_col_adv_guild, tb_col_cft_guild, tb_col_shops, tb_col_wh,
    tb_col_storage, tb_col_bank, tb_col_res,
    tb_tab_bar,         // the tab bar
    tb_stock0,          // the stock list of tab i is tb_stock0 + i
    tb_pty0 = tb_stock0 + town_tab_count,  // the party list of tab i
    tb_jobs = tb_pty0 + town_tab_count,    // the tavern's jobs list
    tb_hire,            // the hiring list
    tb_bag_pg0,         // the bag page buttons: page p is tb_bag_pg0 + p
};

// Town tab windows: the panel, its header, its bottom bar and action button, and the trading
// tabs' lists.
struct town_tab_wnds_t {
    wnd_t* panel = nullptr;   // the tab's panel
    lbl_t* head = nullptr;    // header label
    lbl_t* pty_head = nullptr;// the party side's header (trading tabs)
    wnd_t* bottom = nullptr;  // bottom bar
    btn_t* act = nullptr;     // action button
    lv_t* stock = nullptr;    // the town's stock (trading tabs)
    lv_t* pty = nullptr;      // the party's goods box or bag page (trading tabs)
    std::vector<btn_t*> pages;  // the bag page selector's buttons (tabs 4-6)
};

// Town scene: one for the run, made on first use.
class town_scene_t : public adv_scene_t {
public:
    town_scene_t() { build_flags = asb_town; }
    ~town_scene_t() override;

    int32_t sel_hire = 0;      // selected hire entry (recruit index, 0 none)
    int32_t sel_job = 0;       // selected job (id, 0 none)
    int32_t desc_w = 320;      // the description pane's width (itm_desc_w on entering)
    int32_t lay_a = 32, lay_b = 48;  // layout steps
    lv_t* tab_bar = nullptr;   // the tab bar
    mmo_t* paper = nullptr;    // the description pane's memo
    btn_t* leave_btn = nullptr;  // leave the town
    std::array<town_tab_wnds_t, town_tab_count> tabs{};
    mmo_t* info = nullptr;     // the information panel's text
    std::vector<btn_t*> info_btns;  // make business, warehouse, licence, materials, supplies
    btn_t* abort_btn = nullptr;     // give up a held job
    btn_t* res_btn = nullptr;       // the temple's resurrect button
    lv_t* jobs = nullptr;      // the tavern's jobs
    lv_t* hire = nullptr;      // the characters for hire (the list of hire_cols)
    std::unique_ptr<u_cols_lv_t> hire_cols;  // their columns and sorting ("_u_xs_cfg_town")
    wnd_t* column = nullptr;   // the service column
    std::vector<btn_t*> col_btns;  // its ten buttons
    int32_t services = 0;      // the site type's service flags
    bool licence_needed = false;   // the market waits for the licence
    bool res_offered = false;      // the temple raises the dead

    bool enter() override;
    void resume() override;
    void leave() override;
    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    int on_game_cmd(const game_cmd_t& c) override;
    void refresh_hover() override;

    // Tab change: the tab selected in the bar is shown and filled; with focus its list takes the
    // focus and selects its first entry.
    void tab_change(bool focus);
    // Trading header: the two headers of a trading tab with the town's gold and the party's load.
    void trade_heads(int32_t tab);

private:
    bool in_change_ = false;   // a tab change under way (its own selections are not commands)
    void build_tab(int32_t i, const rect_t& r);
    void fill_trade(int32_t tab);
    void item_click(int32_t tab, bool stock, int32_t index);
    void show_desc(lv_t* list, int32_t index);
    void place_paper();
};

// Town scene: the one scene (made on first use).
town_scene_t& town_scene();
// Town refresh if current: the tab change again while the town scene is shown.
void town_refresh_if_current();
// Town refresh market if current: the information panel's buttons again while it is shown.
void town_refresh_market_if_current();
// Town party dead: a party member lies dead.
bool town_pty_has_dead();
