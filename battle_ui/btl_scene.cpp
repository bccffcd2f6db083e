#include "battle_ui/btl_scene.h"

#include <algorithm>
#include <memory>

#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/num.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "battle/field/btl_default_marks.h"
#include "battle/loop/btl_flee.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_targeting.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_vis.h"
#include "battle/orders/btl_can_use.h"
#include "battle/field/btl_walk.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_act_menu.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "units/record/u_eqpts.h"
#include "battle_ui/main_ui.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/menu.h"
#include "gui/menu_toggle.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "maps/map_opts.h"
#include "maps/tmap.h"
#include "battle/loop/btl_rule_opts.h"
#include "base/text_rec.h"

namespace {

_btl_scene_t* g_scene = nullptr;                  // the battle scene once made

// Commands the round loop sends.
constexpr int32_t cmd_btl_begin = 0xB003;
constexpr int32_t cmd_act_bar = 0xB002;
// Keys of the tool bar and the zoom.
constexpr int32_t key_grave = 0x60, key_z = 'z', key_space = ' ', key_h = 'h', key_tab = 9;
constexpr int32_t key_kp_minus = 0x40000056, key_kp_plus = 0x40000057;
// Tile sizes the zoom keeps to.
constexpr int32_t ts_min = 32, ts_max = 128, ts_step = 16;
// Tool bar button size and the separator's style.
constexpr int32_t tb_btn = 48;
constexpr uint32_t style_sep = 0x810000;

// Text of a key.
Str txt(const char16_t* key) { return get_text(key).n; }

// Live: the scene's windows are held, so a destroyed one reads as none.
bool live(const wnd_t* w) { return w != nullptr; }

unit_t* cur_u() { return btl_st().cur_u; }

void show(wnd_t* w, bool on)
{
    if (live(w))
        w->show(on);
}

void move_range(unit_t& u, std::vector<pt_t>& stops, std::vector<pt_t>& marks)
{
    stops.clear();
    marks.clear();
    if (!btl_st().map)
        return;
    // The range search prepares the grid itself; the plan of the player's turn needs it again.
    bf_move_range(u, &stops, &marks);
    bf_set_move_costs(u, mv_mode::search);
}

}  // namespace

int32_t btl_wait_ms = 500;
int32_t btl_sel_act = 0;
int32_t btl_sel_arg = 0;
unit_t* btl_hover_u = nullptr;
bool btl_input_off = false;
pt_t btl_cur_mark = pt_none;
Str btl_hover_text;

int32_t& btl_auto() { return btl_st().auto_turn; }

btl_scene_hooks_t& btl_scene_hooks()
{
    static btl_scene_hooks_t h;
    return h;
}

bool btl_scene_confirm(const Str& key, uint32_t style)
{
    const auto& c = btl_scene_hooks().confirm;
    return c ? c(key, style) : z_cfm_box(txt(key.c_str()), box_default, int32_t(style));
}

void btl_scene_pause(int32_t ms)
{
    if (const auto& w = btl_scene_hooks().wait)
        w(ms);
    else
        run_loop_for(ms);
}

void btl_wait()
{
    if (btl_wait_ms <= 0)
        return;
    btl_scene_pause(btl_wait_ms);
}

_btl_scene_t* btl_cur_scene() { return g_scene; }

_btl_scene_t* btl_scene_get(bool* made_now)
{
    const bool make = g_scene == nullptr;
    if (make) {
        auto s = std::make_unique<_btl_scene_t>();
        g_scene = s.get();
        register_scene(std::move(s));
    }
    if (made_now != nullptr)
        *made_now = make;
    return g_scene;
}

void btl_scene_drop() { g_scene = nullptr; }

void btl_scene_enter(base_tmap_t& m)
{
    bool made = false;
    _btl_scene_t* s = btl_scene_get(&made);
    s->map = std::unique_ptr<base_tmap_t, map_hold_t>(&m, map_hold_t(false));
    btl_log = Str();
    // Already up from the last battle: pushing it again would leave it, and leaving ends a battle.
    if (current_scene() == s)
        s->resume();
    else
        activate_scene(s);
    s->set_map_size();
    // The panel still shows the last battle's lines: every battle's log starts empty.
    if (s->log_view != nullptr)
        s->log_view->set_text(Str(), true);
    if (const unit_t* u = btl_st().units.empty() ? nullptr : btl_st().units.front())
        btl_vp_center(*s->vp, u->pos);
}

void btl_scene_clear_map()
{
    if (_btl_scene_t* s = g_scene) {
        s->map.reset();
        // The battle's units are freed next: the unit list lets go of them.
        s->rebuild_units();
    }
}

btl_vp_t* btl_vp() { return g_scene != nullptr ? g_scene->vp.get() : nullptr; }

void btl_view_cell(pt_t c)
{
    _btl_scene_t* s = g_scene;
    if (s == nullptr || !auto_vp)
        return;
    if (vp_out_only != 0 && btl_cell_in_view(*s->vp, c))
        return;
    s->glide_to_cell(c);
}

void btl_show_log() { log_dlg_show(&btl_log); }

_btl_scene_t::~_btl_scene_t()
{
    // Nobody may write into the log windows of a scene that is gone.
    if (log_view != nullptr && log_bound().view == log_view)
        log_bind_adv(nullptr, nullptr, nullptr);
    if (g_scene == this)
        g_scene = nullptr;
}

// Seen now rather than explored: the scene draws units, marks and tips on the cells this passes,
// and an explored cell out of sight would show the units standing on it.
bool _btl_scene_t::tile_seen(pt_t c)
{
    return btl_player_sees(c);
}

bool _btl_scene_t::enter()
{
    kind = 7;
    btl_ts = std::clamp(btl_ts, ts_min, ts_max);
    if (!map_scene_t::enter())
        return false;
    if (btl_scene_hooks().u_list == nullptr)
        u_lst_wnd = nullptr;
    build_log();
    build_tool_bar();
    built = 1;
    return true;
}

void _btl_scene_t::build_tool_bar()
{
    wnd_t* foot = main_ui_footer();
    if (foot == nullptr || live(tool_bar))
        return;
    ++tool_bar_builds;
    const rect_t fc = foot->client_rect();
    struct row_t {
        wnd_held_t<wnd_t>* btn;
        const char16_t* icon;
        const char16_t* tip;
        uint32_t style;
        int32_t key;
    };
    const row_t rows[] = {
        {&btn_act_grp, u"ico/act_grp_now", u"$s_act_grp_now_nd", 0, key_grave},
        {&btn_log, u"ico/log_btl", u"$s_btl_log_nd", 0x4000, key_z},
        {&btn_auto, u"ico/auto_btls", u"$s_auto_btls_ind", 0x4000, key_space},
        {&btn_loc, u"ico/_s_mkr", u"$s_loc_cur_u", 0x4000, key_h},
        {&btn_sys, u"ico/menu_sys", u"$s_sys_menu_nd", 0x10000, 0},
        {&btn_cfg, u"ico/cfg", u"$s_scene_cfg_nd", 0x10000, 0},
        {nullptr, nullptr, nullptr, style_sep, 0},
        {&btn_flee, u"ico/flee", u"$s_flee_ind", 0x10000, 0},
    };
    // The bar sits at the bottom bar's right end; the actions button floats by the action bar.
    const int32_t n = 6;
    const int32_t w = n * tb_btn + 8 + tb_btn;
    std::unique_ptr<wnd_t> bar = ui_new_wnd();
    const rect_t br{fc.w - w, 0, w, tb_btn};
    ui_setup_wnd(bar.get(), 0, foot, &br, 0, 0, nullptr);
    tool_bar = ui_create_reg(std::move(bar));
    int32_t x = 0;
    for (const row_t& r : rows) {
        if (r.btn == nullptr) {
            std::unique_ptr<wnd_t> sep = ui_new_wnd();
            const rect_t sr{x + 3, 4, 2, tb_btn - 8};
            ui_setup_wnd(sep.get(), r.style, tool_bar, &sr, 0, 0, nullptr);
            ui_create_reg(std::move(sep))->set_bg_color(0x66FFFFFF);
            x += 8;
            continue;
        }
        const bool own = r.btn == &btn_act_grp;
        btn_t* b = ui_new_icon_btn_at(own ? foot : tool_bar.get(), r.icon, Str(r.tip), r.style, own ? 0 : x, 0, 0);
        if (b == nullptr)
            continue;
        if (r.key != 0)
            b->keys.push_back(r.key);
        *r.btn = b;
        if (!own)
            x += tb_btn;
    }
    // The system menu button stays off until the menu exists.
    if (btn_sys)
        btn_sys->enable(static_cast<bool>(btl_scene_hooks().sys_menu));
}

void _btl_scene_t::build_log()
{
    if (live(log_host))
        return;
    // The log lies over the map's lower left corner. Its lines sit in a host the mouse passes
    // through, so the cells under them stay hovered and clickable; only the button bar below
    // them takes the mouse.
    const rect_t a = main_ui_map_area();
    const int32_t w = std::min(a.w - 16, 560), h = 160;
    const rect_t r{a.x + 8, a.y + a.h - h - 8, w, h};
    std::unique_ptr<wnd_t> host = ui_new_wnd();
    ui_setup_wnd(host.get(), ws_mouse_through, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    log_host = ui_create_reg(std::move(host));
    std::unique_ptr<wnd_t> bar_host = ui_new_wnd();
    ui_setup_wnd(bar_host.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    log_bar_host = ui_create_reg(std::move(bar_host));
    log_bar = log_panel_new(log_bar_host);
    log_view = log_view_new(log_host);
    // A long line wraps inside the panel's width instead of being cut at its edge.
    log_view->class_style |= ws_mmo_wrap;
    // The lines, then the bar right under them, at the bottom of the map.
    const int32_t vh = log_view->rect().h, bh = log_bar->rect().h;
    log_host->set_client_size(w, vh);
    log_host->move(r.x, a.y + a.h - vh - bh - 8);
    log_host->layout();
    log_bar_host->set_client_size(w, bh);
    log_bar_host->move(r.x, a.y + a.h - bh - 8);
    log_bar_host->layout();
}

void _btl_scene_t::resume()
{
    btl_scene_drop_plan(true);
    btl_input_off = true;
    path_cells.clear();
    aoe_cells.clear();
    orders.clear();
    btl_hover_text = Str();
    mov_cells.clear();
    mov_marks.clear();
    rng_cells.clear();
    notice = Str();
    btl_cur_mark = pt_none;
    btl_sel_act = 0;
    btl_sel_arg = 0;
    btl_hover_u = nullptr;
    btl_ts = std::clamp(btl_ts, ts_min, ts_max);
    map_scene_t::resume();
    if (main_ui_built() && main_ui().side != nullptr)
        main_ui().side->show(show_bf_pnl_r != 0);
    show(u_lst_wnd, show_bf_us_bar != 0);
    rebuild_units();
    if (live(log_host)) {
        log_host->show(show_log != 0);
        if (live(log_bar_host))
            log_bar_host->show(show_log != 0);
        log_bind_btl(log_view, log_bar, &btl_log);
        log_panel_alpha(log_view);
    }
    if (wnd_t* ab = main_ui().act_bar; live(ab) && live(btn_act_grp) && btn_act_grp->parent != nullptr) {
        // The bar's rectangle is on the screen; the button moves inside the footer they share.
        const rect_t r = ab->rect();
        const pt_t o = btn_act_grp->parent->client_origin();
        int32_t x = r.x - 8 - tb_btn;
        // The bar starts at the footer's left edge: with no room before it the button would sit
        // off the screen, so it follows the bar at the same distance.
        if (x < o.x)
            x = r.x + r.w + 8;
        btn_act_grp->move(x - o.x, r.y - o.y);
    }
    show(btn_act_grp, false);
}

void _btl_scene_t::leave()
{
    if (btl_no_result())
        btl_set_result(btl_res::left);
    if (btl_scene_hooks().u_list)
        btl_scene_hooks().u_list({});
    def_act_marks_clear();
    notice = Str();
    btl_hover_u = nullptr;
    btl_plan().hover_u = nullptr;
    main_ui().last_unit = nullptr;
    hover = pt_none;
    last = pt_none;
    // The log windows stay with the scene; writers go back to the plain store.
    if (log_bound().view == log_view)
        log_bind_adv(nullptr, nullptr, nullptr);
    map_scene_t::leave();
    btl_input_off = false;
}

void _btl_scene_t::center_cur()
{
    if (unit_t* u = cur_u())
        btl_vp_center(*vp, u->pos);
}

void _btl_scene_t::zoom(int32_t size)
{
    if (size == btl_ts)
        return;
    const pt_t mouse = ui_mouse_pos();
    const pt_t cell = vp->cell_under(mouse);
    const int32_t old = btl_ts;
    const pt_t old_px{mouse.x - vp->screen_rect().x + vp->scroll().x, mouse.y - vp->screen_rect().y + vp->scroll().y};
    btl_ts = std::clamp(size, ts_min, ts_max);
    if (btl_ts == old)
        return;
    vp->relayout();
    if (cell == pt_none) {
        center_cur();
        return;
    }
    // The same map point stays under the mouse.
    vp->scroll_x_to(clamp32(int64_t(old_px.x) * btl_ts / old - (mouse.x - vp->screen_rect().x)));
    vp->scroll_y_to(clamp32(int64_t(old_px.y) * btl_ts / old - (mouse.y - vp->screen_rect().y)));
}

void _btl_scene_t::cfg_choose(int32_t value)
{
    if (value < 0) {
        if (auto& f = btl_scene_hooks().signs_choose)
            f(value);
        return;
    }
    if (value >= ts_min && value <= ts_max) {
        zoom(value);
        return;
    }
    switch (value) {
    case cfg_item::tip_rb: btl_tip_rb = btl_tip_rb != 0 ? 0 : 1; break;
    case cfg_item::grid: show_grid = show_grid != 0 ? 0 : 1; break;
    case cfg_item::precise_lit: show_precise_lit = show_precise_lit != 0 ? 0 : 1; break;
    case cfg_item::pnl_r:
        main_ui_toggle_panel();
        vp->set_screen_rect(main_ui_map_area());
        rebuild_units();
        break;
    case cfg_item::us_bar:
        show_bf_us_bar = show_bf_us_bar != 0 ? 0 : 1;
        show(u_lst_wnd, show_bf_us_bar != 0);
        break;
    case cfg_item::mat:
        bf_mat = bf_mat != 0 ? 0 : 1;
        if (auto& f = app_services().btl_info_overlay)
            f();
        break;
    default: break;
    }
}

void _btl_scene_t::fill_cfg_menu(menu_t& m)
{
    if (auto& f = btl_scene_hooks().signs_menu)
        f(m);
    // A toggle shows its box, empty when off; of the sizes only the current one is marked.
    auto toggle = [&m](const Str& caption, int32_t value, bool on) { menu_add_toggle(m, value, caption, nullptr, on); };
    m.add_title(txt(u"set_tile_sz"), nullptr);
    for (int32_t s = ts_min; s <= ts_max; s += ts_step)
        if (li_t* it = m.add_value_item(s, str_fmt(u"%d", s), nullptr); it != nullptr && s == btl_ts)
            it->set_check(true);
    m.add_title(txt(u"info_disp"), nullptr);
    toggle(txt(u"s_tip_rb"), cfg_item::tip_rb, btl_tip_rb != 0);
    toggle(str_fmt(u"%s %s", txt(u"show_grid"), mk_key_cap(key_grid, 0)), cfg_item::grid, show_grid != 0);
    toggle(txt(u"s_show_precise_lit"), cfg_item::precise_lit, show_precise_lit != 0);
    toggle(str_fmt(u"%s %s", txt(u"show_bf_pnl_r"), mk_key_cap(key_tab, 0)), cfg_item::pnl_r, show_bf_pnl_r != 0);
    toggle(txt(u"show_bf_us_bar"), cfg_item::us_bar, show_bf_us_bar != 0);
    if (btl_scene_hooks().supplies_on && btl_scene_hooks().supplies_on())
        toggle(txt(u"spell_materials"), cfg_item::mat, bf_mat != 0);
}

void _btl_scene_t::open_cfg_menu()
{
    menu_t* m = ui_menu_begin(0, 320, 0);
    if (m == nullptr || !live(btn_cfg))
        return;
    fill_cfg_menu(*m);
    const intptr_t v = m->popup(btn_cfg, 0, mf_value);
    if (v != 0)
        cfg_choose(int32_t(v));
}

bool _btl_scene_t::tool_cmd(const ui_msg_t& m, wnd_t* sender)
{
    const bool over_map = sender == &ui_desktop_wnd();
    if (m.code == UI_COMMAND && sender != nullptr) {
        if (sender == btn_cfg)
            open_cfg_menu();
        else if (sender == btn_sys) {
            if (btl_scene_hooks().sys_menu)
                btl_scene_hooks().sys_menu();
        } else if (sender == btn_flee)
            flee_battle();
        else if (sender == btn_log)
            btl_show_log();
        else if (sender == btn_auto)
            btl_auto() = 1;
        else if (sender == btn_loc)
            center_cur();
    }
    if (!over_map)
        return false;
    if ((m.code == UI_WHEEL_DOWN || (m.code == UI_KEY_DOWN && m.a1 == key_kp_minus)) && btl_ts > ts_min)
        zoom(btl_ts - ts_step);
    else if ((m.code == UI_WHEEL_UP || (m.code == UI_KEY_DOWN && m.a1 == key_kp_plus)) && btl_ts < ts_max)
        zoom(btl_ts + ts_step);
    else if (m.code == UI_KEY_UP && m.a1 == key_tab)
        cfg_choose(cfg_item::pnl_r);
    return false;
}

bool _btl_scene_t::on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    if (btl_scene_map_click(*this, m, sender))
        return true;
    if (m.code == uint32_t(cmd_btl_begin)) {
        unit_t* u = cur_u();
        const std::vector<unit_t*>& all = btl_st().units;
        if (u == nullptr || !tile_seen(u->pos)) {
            u = nullptr;
            for (unit_t* x : all)
                if (x->btl.side == 0) {
                    u = x;
                    break;
                }
            if (u == nullptr && !all.empty())
                u = all.front();
        }
        if (u != nullptr)
            btl_vp_center(*vp, u->pos);
        return true;
    }
    if (m.code == uint32_t(cmd_act_bar)) {
        if (act_bar_t* b = main_ui_act_bar())
            b->refresh_bar();
        return true;
    }
    if (btl_scene_bar_msg(m, sender))
        return true;
    tool_cmd(m, sender);
    if (m.code == UI_COMMAND && sender != nullptr && sender == btn_act_grp) {
        if (unit_t* u = cur_u(); u != nullptr)
            btl_actions_menu(btn_act_grp->rect());
        return true;
    }
    if (log_bar != nullptr && log_bound().panel == log_bar && live(log_bar))
        log_panel_on_cmd(m, sender);
    if (m.code == UI_KEY_UP && m.a1 == key_h && sender == &ui_desktop_wnd())
        center_cur();
    return map_scene_t::on_cmd(m, sender);
}

void _btl_scene_t::refresh_hover()
{
    if (built == 0 || !map)
        return;
    map_scene_t::refresh_hover();
    if (ui_alt_or_mid_btn()) {
        if (alt_shown)
            return;
        alt_shown = true;
        if (cur_u() != nullptr)
            btl_marks_cur();
    } else {
        alt_shown = false;
    }
}

void _btl_scene_t::on_act_start(unit_t& u)
{
    main_ui_show_unit(&u);
    forget_hover();
    if (!tile_seen(u.pos)) {
        notice = Str(u"<ico32=misc/face_unkn bdr=ico/u_face_bdr_32>  ");
        notice += str_fmt(txt(u"unseen_act_log").c_str(), btl_u_name(u));
        btl_wait();
    } else if (u_ammo_out(u) && btl_hooks().float_txt) {
        btl_hooks().float_txt(u, txt(u"s_amm_out"), 0xffee3366, 0);
    }
}

void _btl_scene_t::show_unit_info(unit_t& u) { main_ui_show_unit(&u); }

void _btl_scene_t::clear_hover(unit_t*) { forget_hover(); }

void _btl_scene_t::step_begin(unit_t& u, bool ai)
{
    if (!tile_seen(u.pos))
        return;
    if (btl_act_usable(u, 1))
        move_range(u, mov_cells, mov_marks);
    def_act_marks_build(u);
    if (ai)
        btl_wait();
}

void _btl_scene_t::step_end(unit_t&)
{
    mov_cells.clear();
    mov_marks.clear();
    // A finished plan must not show under the next unit's range.
    path_cells.clear();
    aoe_cells.clear();
    rng_cells.clear();
    orders.clear();
    btl_scene_drop_plan(false);
    def_act_marks_clear();
}

void _btl_scene_t::clear_notice() { notice = Str(); }

void _btl_scene_t::focus_unit(unit_t* prev, unit_t* next)
{
    btl_wait();
    if (next == nullptr || !tile_seen(next->pos))
        return;
    btl_view_cell(next->pos);
    if (prev != nullptr && tile_seen(prev->pos))
        btl_focus_move(prev, next);
}

bool _btl_scene_t::confirm_ao()
{
    if (!ao_prompt)
        return true;
    return btl_scene_confirm(Str(u"s_ao_cfm"), 0x30000);
}

void _btl_scene_t::rebuild_units()
{
    if (btl_scene_hooks().u_list)
        btl_scene_hooks().u_list(btl_st().units);
}
