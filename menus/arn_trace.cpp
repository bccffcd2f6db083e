// The arena trace: with OMBRATH_ARENA_TRACE set the program prints, for a script that drives it
// with the mouse, the desktop centre of each dialog's buttons, of each unit's cell at a player
// turn and each order's outcome; the encounters dialog prints its own buttons and rows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/scr_map.h"
#include "base/utf.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_targeting.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_can_use.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/glory_dlg.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "gui/tooltip.h"
#include "menus/adv_trace.h"
#include "menus/encs_dlg.h"
#include "menus/shop_dlg.h"
#include "rules/pwr.h"
#include "sheets/pc_mgr.h"
#include "rules/vocab.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace arn_trace_cpp {

// Name: the unit's name as UTF-8 with spaces kept out, so a script splits lines on blanks.
std::string trace_name(const unit_t& u)
{
    std::string s = utf8_from_wcs(u.name.view());
    for (char& c : s)
        if (c == ' ') c = '_';
    return s.empty() ? "-" : s;
}

// Desktop centre of a window.
pt_t wnd_centre(const wnd_t* w) { return logical_to_desktop({w->x + w->w / 2, w->y + w->h / 2}); }

// Desktop centre of a battle cell.
pt_t cell_centre(pt_t c)
{
    _btl_scene_t* sc = btl_cur_scene();
    if (!sc) return {-1, -1};
    const rect_t r = sc->cell_rect(c);
    return logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2});
}

// Every battle unit: name, side, cell, desktop centre, hit points.
void print_units(const char* head)
{
    for (const unit_t* u : btl_st().units) {
        const pt_t s = cell_centre(u->pos);
        std::printf("%s %s side %d cell %d %d screen %d %d hp %d/%d\n", head, trace_name(*u).c_str(), u->btl.side,
                    u->pos.x, u->pos.y, s.x, s.y, u->hp, u->drv[drv_max_hp]);
    }
}

// A desktop point on the battle map's visible part (the panels take x from 975 and y from 740
// at 1280 x 800): only there does a click reach the map.
bool on_map(pt_t s) { return s.x >= 0 && s.x < 975 && s.y >= 0 && s.y < 740; }

// The foes the unit can hit now with its basic attack, on the visible map: "here" when the attack
// reaches from its cell, "walk" when a melee attack reaches after a walk to a cell beside the foe
// (a walk before an attack needs the whole turn's actions).
void print_strikes(const unit_t& u, const std::vector<pt_t>& stops)
{
    const int32_t act = u.atk_act();
    if (act <= 0 || !u_can_use_act(u, act)) return;
    const act_t* rec = pwr_exists(act) ? pwr_by_id(act).as_act() : nullptr;
    const bool walk = rec != nullptr && rec->atk == atk_kind::melee && u.btl.act_lv == 4 && u_can_use_act(u, 1);
    std::vector<pt_t> reach;
    act_tgt_cells(u, act, reach, 0);
    for (const unit_t* e : btl_st().units) {
        if (e->btl.side == u.btl.side || e->hp <= 0) continue;
        const pt_t s = cell_centre(e->pos);
        if (!on_map(s)) continue;
        const char* how = nullptr;
        if (std::find(reach.begin(), reach.end(), e->pos) != reach.end())
            how = "here";
        else if (walk)
            for (const pt_t c : stops)
                if (cheb_dist(c, e->pos) == 1) {
                    how = "walk";
                    break;
                }
        if (how)
            std::printf("strike %s cell %d %d %s screen %d %d\n", trace_name(*e).c_str(), e->pos.x, e->pos.y, how, s.x,
                        s.y);
    }
}

unit_t* pending_turn = nullptr;  // the player turn whose bar is printed at the next frame

// The bar's filled buttons, the tool bar's automatic-turns button, then "ready": once per turn,
// at the first frame that shows the turn's bar.
void turn_buttons()
{
    if (pending_turn == nullptr) return;
    act_bar_t* bar = main_ui_act_bar();
    if (bar != nullptr && bar->unit() != pending_turn) return;
    pending_turn = nullptr;
    if (bar != nullptr)
        for (int32_t i = 0; i < bar->count(); ++i) {
            const act_bar_rec_t r = bar->entry_at(i);
            if (r.id == 0) continue;
            const rect_t ir = bar->item_rect(i);
            const pt_t p = logical_to_desktop({ir.x + ir.w / 2, ir.y + ir.h / 2});
            const li_t* it = bar->item_at(i);
            const bool on = it != nullptr && (it->flags & lif_disabled) == 0;
            std::printf("bar button %d id %d arg %d %s screen %d %d\n", i, r.id, r.arg, on ? "on" : "off", p.x, p.y);
        }
    if (_btl_scene_t* sc = btl_cur_scene(); sc && sc->btn_auto && sc->btn_auto->shown()) {
        const pt_t p = wnd_centre(sc->btn_auto);
        std::printf("tool button auto %d %d\n", p.x, p.y);
    }
    std::printf("ready\n");
    std::fflush(stdout);
}

int32_t sel_was = 0;  // the selected action printed last

// A newly selected action: the units on the visible map it may target.
void sel_trace()
{
    const btl_plan_t& p = btl_plan();
    if (p.sel_act == sel_was) return;
    sel_was = p.sel_act;
    if (p.sel_act == 0) return;
    std::printf("selected %d\n", p.sel_act);
    for (const unit_t* u : btl_st().units) {
        const pt_t s = cell_centre(u->pos);
        if (u->hp > 0 && on_map(s) && std::find(p.rng_cells.begin(), p.rng_cells.end(), u->pos) != p.rng_cells.end())
            std::printf("target %s side %d screen %d %d\n", trace_name(*u).c_str(), u->btl.side, s.x, s.y);
    }
    std::printf("targets end\n");
}

bool tip_was = false;  // a tooltip showed at the last frame
rect_t tip_was_at{};   // where

// The tooltip window when it shows, moves or goes: its desktop rectangle and its first line.
void tip_trace()
{
    const bool now = tip_visible();
    const tip_wnd_t& t = tip_wnd();
    const rect_t r{t.x, t.y, t.w, t.h};
    if (now == tip_was && (!now || r == tip_was_at)) return;
    tip_was = now;
    tip_was_at = r;
    if (!now) {
        std::printf("tip gone\n");
        return;
    }
    std::string line = utf8_from_wcs(t.text().view());
    line = line.substr(0, line.find('\n'));
    const pt_t a = logical_to_desktop({r.x, r.y});
    const pt_t b = logical_to_desktop({r.x + r.w, r.y + r.h});
    std::printf("tip shown %d %d %d %d %s\n", a.x, a.y, b.x - a.x, b.y - a.y, line.c_str());
}

const scene_t* last_scene = nullptr;  // the scene whose buttons were printed last

// The main menu's buttons, once per showing of the scene: their captions with blanks turned into "_".
void scene_buttons()
{
    scene_t* sc = current_scene();
    if (sc == last_scene) return;
    last_scene = sc;
    if (!sc || sc->kind != 9) return;
    std::vector<const wnd_t*> todo(sc->windows.begin(), sc->windows.end());
    while (!todo.empty()) {
        const wnd_t* w = todo.back();
        todo.pop_back();
        for (const wnd_t* c : w->children) todo.push_back(c);
        const auto* b = dynamic_cast<const btn_t*>(w);
        if (!b || !b->shown() || b->id == 0) continue;
        std::string n = utf8_from_wcs(b->text().view());
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        const pt_t p = wnd_centre(b);
        std::printf("menu button %s %d %d\n", n.c_str(), p.x, p.y);
    }
    std::fflush(stdout);
}

const wnd_t* last_modal = nullptr;  // the modal dialog whose buttons were printed last
int32_t last_levels = 0;             // the menu levels open when it was printed

// The items of every open level of a popup menu by value (a submenu's parent item has value 0).
void menu_items(const menu_t& m)
{
    for (int32_t lv = 0; lv < last_levels; ++lv) {
        const menu_lv_t* l = m.list_at(lv);
        for (int32_t i = 0; i < l->count(); ++i) {
            const rect_t r = l->item_rect(i);
            const pt_t p = logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2});
            std::printf("menu item %d %d %d\n", l->item_at(i)->value, p.x, p.y);
        }
    }
}

// Open levels of a menu: its shown lists from the first.
int32_t open_levels(const menu_t& m)
{
    int32_t n = 0;
    while (m.list_at(n) != nullptr && m.list_at(n)->shown() && m.list_at(n)->count() > 0)
        ++n;
    return n;
}

// The buttons of a modal dialog that just showed, or the items of a menu whose levels changed.
void modal_buttons()
{
    const wnd_t* top = modal_top();
    const auto* m = dynamic_cast<const menu_t*>(top);
    const int32_t levels = m != nullptr ? open_levels(*m) : 0;
    if (top == last_modal && levels == last_levels) return;
    last_modal = top;
    last_levels = levels;
    // The scripts learn that the last window closed.
    if (top == nullptr) {
        std::printf("modal none\n");
        std::fflush(stdout);
        return;
    }
    if (m != nullptr) {
        menu_items(*m);
        std::fflush(stdout);
        return;
    }
    // A list as a modal window: its items by value.
    if (const lv_t* l = dynamic_cast<const lv_t*>(top)) {
        for (int32_t i = 0; i < l->count(); ++i) {
            const rect_t r = l->item_rect(i);
            const pt_t p = logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2});
            std::printf("menu item %d %d %d\n", l->item_at(i)->value, p.x, p.y);
        }
        std::fflush(stdout);
        return;
    }
    const auto* d = dynamic_cast<const dlg2_t*>(top);
    if (!d) return;
    // The upgrades dialog: each group's level items.
    if (const auto* g = dynamic_cast<const glory_dlg_t*>(d))
        for (const upd_grp_t* grp : g->grps)
            for (int32_t i = 0; i < grp->lvs->count(); ++i) {
                const rect_t r = grp->lvs->item_rect(i);
                const pt_t p = logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2});
                std::printf("glory level %d %d %d %d\n", grp->upd, i + 1, p.x, p.y);
            }
    // The market: its tabs, the buy categories, its action button and the goods rows by goods index.
    if (const auto* sd = dynamic_cast<const shop_dlg_t*>(d)) {
        for (size_t i = 0; i < sd->tabs.size(); ++i) {
            const pt_t p = wnd_centre(sd->tabs[i]);
            std::printf("shop tab %zu %d %d\n", i, p.x, p.y);
        }
        for (int32_t i = 0; i < sd->cats->count(); ++i) {
            const rect_t r = sd->cats->item_rect(i);
            const pt_t p = logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2});
            std::printf("shop cat %d %d %d\n", sd->cats->item_at(i)->value, p.x, p.y);
        }
        const pt_t a = wnd_centre(sd->act_btn);
        std::printf("shop button act %d %d\n", a.x, a.y);
        for (int32_t i = 0; i < sd->list->count(); ++i) {
            const li_t* it = sd->list->item_at(i);
            if (!it->data) continue;
            const rect_t r = sd->list->item_rect(i);
            const pt_t p = logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2});
            std::printf("shop row %td %d %d\n", static_cast<const itm2_t*>(it->data) - sd->s.goods.data(), p.x, p.y);
        }
    }
    adv_trace_dlg(d);
    // The character manager: its characters' rows by list index.
    if (d == pc_mgr_wnd() && pc_mgr_list() != nullptr) {
        const lv_t* l = pc_mgr_list();
        for (int32_t i = 0; i < l->count(); ++i) {
            const rect_t r = l->item_rect(i);
            const pt_t p = logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2});
            std::printf("pc row %d %d %d\n", i, p.x, p.y);
        }
    }
    const pt_t c = wnd_centre(d);
    std::printf("dialog %s centre %d %d\n", utf8_from_wcs(d->title_text.view()).c_str(), c.x, c.y);
    const std::pair<const char*, const btn_t*> named[] = {{"ok", d->ok_btn}, {"cancel", d->cancel_btn}, {"close", d->close_btn}};
    for (const auto& [n, b] : named)
        if (b && b->shown()) {
            const pt_t p = wnd_centre(b);
            std::printf("dialog button %s %d %d\n", n, p.x, p.y);
        }
    for (size_t i = 0; i < d->std_btns.size(); ++i)
        if (const btn_t* b = d->std_btns[i]; b && b->shown()) {
            const pt_t p = wnd_centre(b);
            std::printf("dialog button std%zu %d %d\n", i, p.x, p.y);
        }
    std::fflush(stdout);
}

}  // namespace arn_trace_cpp

void arn_trace_dlg(const encs_dlg_t& d)
{
    using namespace arn_trace_cpp;
    if (!arn_trace_on()) return;
    for (size_t i = 1; i < d.btns.size(); ++i)
        if (const btn_t* b = d.btns[i]) {
            const pt_t p = wnd_centre(b);
            std::printf("arena button %s %d %d\n", encs_dlg_trace_name(static_cast<int32_t>(i)), p.x, p.y);
        }
    if (d.encs && d.encs->title) {
        const rect_t t = d.encs->title_row();
        const pt_t p = logical_to_desktop({t.x + t.w / 2, t.y + t.h / 2});
        std::printf("arena title %d %d\n", p.x, p.y);
    }
    if (d.encs)
        for (int32_t i = 0; i < d.encs->count(); ++i) {
            const rect_t r = d.encs->item_rect(i);
            const pt_t p = logical_to_desktop({r.x + r.w / 2, r.y + r.h / 2});
            std::printf("arena encounter %d %d %d won=%d\n", i, p.x, p.y, arn_enc_won(static_cast<size_t>(i)) ? 1 : 0);
        }
    std::fflush(stdout);
}

void arn_trace_bind()
{
    using namespace arn_trace_cpp;
    // The adventure's click script drives the same main menu, popups and dialogs.
    if (!arn_trace_on() && !adv_trace_on()) return;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    btl_hooks_t& h = btl_hooks();
    const auto turn = h.player_turn;
    h.player_turn = [turn](unit_t& u) {
        std::printf("turn %s cell %d %d\n", trace_name(u).c_str(), u.pos.x, u.pos.y);
        print_units("unit");
        const pt_t self = cell_centre(u.pos);
        std::printf("self screen %d %d\n", self.x, self.y);
        // Cells to walk to only while the unit may still walk this turn.
        std::vector<pt_t> stops;
        if (u_can_use_act(u, 1)) bf_move_range(u, &stops, nullptr);
        for (const pt_t c : stops)
            if (std::abs(c.x - u.pos.x) <= 1 && std::abs(c.y - u.pos.y) <= 1 && c != u.pos) {
                const pt_t s = cell_centre(c);
                std::printf("free cell %d %d screen %d %d\n", c.x, c.y, s.x, s.y);
            }
        // The reachable cell nearest the nearest enemy, for a walk towards the fight.
        const unit_t* foe = nullptr;
        for (const unit_t* e : btl_st().units)
            if (e->btl.side != u.btl.side && e->hp > 0 &&
                (foe == nullptr || cheb_dist(e->pos, u.pos) < cheb_dist(foe->pos, u.pos)))
                foe = e;
        if (foe != nullptr && !stops.empty()) {
            pt_t best = stops.front();
            for (const pt_t c : stops)
                if (cheb_dist(c, foe->pos) < cheb_dist(best, foe->pos)) best = c;
            const pt_t p = cell_centre(best);
            std::printf("toward cell %d %d screen %d %d\n", best.x, best.y, p.x, p.y);
        }
        print_strikes(u, stops);
        // The bar is filled by the turn itself: its buttons and "ready" follow at the next frame.
        pending_turn = &u;
        std::fflush(stdout);
        if (turn) turn(u);
    };
    const auto run = h.btl_run_order;
    h.btl_run_order = [run](unit_t& u, const btl_order_t& o) {
        const bool ok = run ? run(u, o) : btl_run_order(u, o);
        std::printf("order %s %d at %d %d %s\n", trace_name(u).c_str(), o.id, o.x, o.y, ok ? "done" : "refused");
        print_units("hp");
        std::fflush(stdout);
        return ok;
    };
    // Drawn at every render phase: a new modal dialog's buttons are printed once it has its place.
    app_services_t& s = app_services();
    const auto prog = s.draw_pty_progress;
    s.draw_pty_progress = [prog] {
        if (prog) prog();
        if (ui_render_phase != 4) return;
        scene_buttons();
        modal_buttons();
        turn_buttons();
        sel_trace();
        tip_trace();
    };
}
