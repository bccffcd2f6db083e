// Every screen fits at 1280 x 800 and at 1920 x 1080, in the real start-up run in-process: the
// main menu with its adventure popup and the windows its buttons open, the arena with each window
// its encounters dialog opens, then the generated world after a quick start and each window its
// foot bar's buttons open, the businesses dialog with the fixture's three businesses and its
// options popup, a town with each of its tabs and each window its service column opens, the town
// again as Continue shows it after a save and a load, all clicked as a player clicks, then the
// field of the party's cell and the nearest dungeon.
// The frame's own services run as in play, so the bars and overlays over the scenes show.
// No shown window leaves the screen or its parent, no two shown siblings overlap unless one is
// painted over the others on purpose, no list item's text runs out of its row, no window floating
// over a scene (tracker, mini-map, quest bar, hired followers) covers one of the scene's controls
// unless it floats there by design (the businesses' bar and the town's bars of followers), a
// menu item's tooltip leaves the submenu it opens in view, the town's description pane holds its
// text at its own width, and a button's caption takes the colour of its state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/draw_core.h"
#include "app/hooks.h"
#include "app/mtxt_layout.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "business/bus_list.h"
#include "business/bus_bar.h"
#include "business/bus_ui_fixture.h"
#include "gui/bar.h"
#include "gui/btn.h"
#include "gui/lv.h"
#include "gui/tooltip.h"
#include "maps/geo.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "menus/arn_scene.h"
#include "menus/adv_start.h"
#include "menus/encs_dlg.h"
#include "menus/save_load.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/adv_scene.h"
#include "scenes/dgn_scene.h"
#include "scenes/loc_scene.h"
#include "scenes/town_scene.h"
#include "scenes/wld_scene.h"
#include "sheets/pc_mgr.h"
#include "story/gen_quests.h"
#include "story/job_prog.h"
#include "story/npcs_bar.h"
#include "units/party/u_pty.h"
#include "support/layout_check.h"
#include "rules/session.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wsite.h"

namespace layout_fit_test {

constexpr intptr_t quick_gen = 22;  // the main menu's quick start in the generated world

struct size_case_t {
    int32_t w, h;
};

class LayoutFit : public ::testing::TestWithParam<size_case_t> {};

// The foot bar's buttons that open a window of their own.
constexpr int32_t openers[] = {ab_sys, ab_cfg, ab_skls, ab_spls, ab_fmt, ab_qst, ab_goods, ab_bag, ab_log, ab_kit};

// Bars that float over the town scene at the screen's edge by design, over whatever of the scene
// lies there: the businesses' icon bar and the town's quest bar stand one after the other on the
// panel column, their feet above the foot bar, and the followers' two bars for hire stand at the
// right edge, as tall as their lists. Every other floating window (tracker, mini-map, hired
// followers) must leave the scene's controls clear.
bool floats_by_design(const wnd_t& w)
{
    const npcs_wnds_t& n = npcs_wnds();
    return &w == bus_bar() || &w == n.town_prof || &w == n.town_other ||
           layout_check::class_of(w).find("gen_quest_bar_t") != std::string::npos;
}

// Places the rules fix: the run and speed buttons stand in the header at a fixed share of the
// screen's width, over the header's date; the town's tab bar is 1024 wide, its tabs filling its
// left part, and the mini-map stands at the screen's right edge over the bar's empty end.
// A submenu opens at its item's right edge, over the margin of the list that holds the item.
bool layered(const wnd_t& w)
{
    return (w.id >= ab_run && w.id <= ab_spd0 + 4) || w.id == tb_tab_bar || dynamic_cast<const menu_lv_t*>(&w) ||
           floats_by_design(w);
}

// A scene's controls: the shown windows under its root that hold no shown window themselves.
void leaves(const wnd_t& w, std::vector<const wnd_t*>& out)
{
    bool any = false;
    for (const wnd_t* c : w.children)
        if (layout_check::visible(c)) {
            any = true;
            leaves(*c, out);
        }
    if (!any)
        out.push_back(&w);
}

adv_scene_t* adv_scene_now() { return dynamic_cast<adv_scene_t*>(current_scene()); }

// A shown button by id under a window (none when it is not there).
btn_t* shown_btn(wnd_t& w, int32_t id)
{
    for (wnd_t* c : w.children) {
        if (!layout_check::visible(c))
            continue;
        if (btn_t* b = dynamic_cast<btn_t*>(c); b && c->id == id)
            return b;
        if (btn_t* b = shown_btn(*c, id))
            return b;
    }
    return nullptr;
}

// The shown tooltip may cover the control it explains and that control's parents, nothing else
// of the window it stands over.
// A shown tooltip is never taller or wider than the screen: a long one goes into columns and pages.
void tip_fits(std::vector<std::string>& out)
{
    if (!tip_visible())
        return;
    const wnd_t& tip = tip_wnd();
    const sz_t scr = ui_screen_size();
    if (tip.x < 0 || tip.y < 0 || tip.x + tip.w > scr.w || tip.y + tip.h > scr.h)
        out.push_back("the tooltip " + layout_check::name_of(tip) + " leaves the screen");
}

void tip_covers(const wnd_t& top, std::vector<std::string>& out)
{
    if (!tip_visible())
        return;
    tip_fits(out);
    const wnd_t& tip = tip_wnd();
    std::vector<const wnd_t*> controls;
    leaves(top, controls);
    for (const wnd_t* c : controls) {
        bool own = false;
        for (const wnd_t* h = ui_hover; h != nullptr && !own; h = h->parent)
            own = h == c;
        if (!own && layout_check::overlap(tip, *c))
            out.push_back("the tooltip " + layout_check::name_of(tip) + " covers " + layout_check::name_of(*c));
    }
}

// Main menu arena's windows, opened by the encounters dialog's buttons: the fight, the next
// encounter, the debug menu and the rest are left out (they change the run rather than show it).
constexpr int32_t arena_openers[] = {arn_cmd_glory, arn_cmd_bag,     arn_cmd_storage, arn_cmd_skills,
                                     arn_cmd_lvup,  arn_cmd_shop_big, arn_cmd_shop,   arn_cmd_pty,
                                     arn_cmd_reserve, arn_cmd_fmt,   arn_cmd_spells,  arn_cmd_sys,
                                     arn_cmd_view,  arn_cmd_stats,   arn_cmd_log,     arn_cmd_cfg};

TEST_P(LayoutFit, NoWindowLeavesTheScreenOrItsParentNorCoversASibling)
{
    const size_case_t sz = GetParam();
    const std::string cfg = "[Main]\r\nfull_screen=0\r\nwindowed_size=" + std::to_string(sz.w) + "x" +
                            std::to_string(sz.h) + "\r\nmusic=0\r\nsound=0\r\ntuts_on=0\r\n";
    real_start_t start(cfg);
    std::vector<std::string> faults, done;
    std::set<std::string> seen;
    std::set<const wnd_t*> modals_seen;
    std::string shot;  // the scene to be saved as a picture when drawn
    const auto note = [&](const std::vector<std::string>& found, const std::string& where) {
        for (const std::string& f : found)
            if (seen.insert(f).second)
                faults.push_back(where + ": " + f);
    };
    // The scene under test, its floating windows held against its controls.
    const auto check_scene = [&](const std::string& where) {
        adv_scene_t* s = adv_scene_now();
        if (s == nullptr || s->root == nullptr) {
            // The main menu and the arena: their windows stand on the desktop.
            std::vector<std::string> found;
            for (const wnd_t* o : ui_desktop_wnd().children)
                if (layout_check::visible(o) && o != modal_top() && !dynamic_cast<const tip_wnd_t*>(o))
                    layout_check::walk(*o, layered, found);
            note(found, where);
            done.push_back(where);
            shot = where;
            return;
        }
        std::vector<std::string> found;
        layout_check::walk(*s->root, layered, found);
        tip_fits(found);
        // The header's place label and the status line keep to one line: their text, unwrapped, fits
        // their width.
        for (const wnd_t* l : {static_cast<const wnd_t*>(s->place_lbl), static_cast<const wnd_t*>(s->status_lbl)}) {
            if (!layout_check::visible(l))
                continue;
            const int32_t room = l->client_rect().w - l->text_pad.l - l->text_pad.r;
            const int32_t w = measure_markup(l->mtext.text(), l->font, 3, wnd_no_max, wnd_no_max).w;
            if (w > room)
                found.push_back("a line " + std::to_string(w) + " wide in a " + std::to_string(room) +
                                " wide label: " + layout_check::name_of(*l));
        }
        // A dungeon opens with the party's cell in the middle of the view between the bars.
        if (dgn_scene_made() && s == &dgn_scene()) {
            const map_vp_t& v = dgn_scene().view;
            const rect_t c = v.cell_rect(loc_pt), a = adv_map_area(*s);
            const int32_t dx = c.x + c.w / 2 - (a.x + a.w / 2), dy = c.y + c.h / 2 - (a.y + a.h / 2);
            if (std::abs(dx) > v.tile / 2 || std::abs(dy) > v.tile / 2)
                found.push_back("the party's cell " + std::to_string(c.x) + "," + std::to_string(c.y) +
                                " is not in the middle of the view " + std::to_string(a.x) + "," +
                                std::to_string(a.y) + " " + std::to_string(a.w) + "x" + std::to_string(a.h));
        }
        // The town's description pane gives way to the windows floating at the screen's right edge
        // (the mini-map, the tracker, the followers for hire): none stands over its text.
        if (town_scene_t* t = dynamic_cast<town_scene_t*>(s); t != nullptr && layout_check::visible(t->paper))
            for (const wnd_t* o : ui_desktop_wnd().children)
                if (o != s->root && layout_check::visible(o) && o != modal_top() && !dynamic_cast<const tip_wnd_t*>(o) &&
                    layout_check::overlap(*o, *t->paper))
                    found.push_back("stands over the town's description pane: " + layout_check::name_of(*o));
        // The pane's text is laid out for the pane as it stands: no rule runs past its side, and
        // what is below the view can be scrolled to.
        if (town_scene_t* t = dynamic_cast<town_scene_t*>(s); t != nullptr && layout_check::visible(t->paper)) {
            const mmo_t& p = *t->paper;
            const int32_t room = p.text_rect().w, text_w = p.mtext.bounds().w;
            if (text_w > room)
                found.push_back("the description pane's text is " + std::to_string(text_w) + " wide in " +
                                std::to_string(room));
            if (p.content.h < p.content_size().h)
                found.push_back("the description pane scrolls " + std::to_string(p.content.h) + " of its text's " +
                                std::to_string(p.content_size().h));
        }
        // A button's caption takes the colour of its state, as its background does: cream when it
        // can be pressed, grey when not (a caption that sets its own colour is not asked).
        std::vector<const wnd_t*> controls;
        leaves(*s->root, controls);
        for (const wnd_t* c : controls) {
            const btn_t* b = dynamic_cast<const btn_t*>(c);
            if (b == nullptr || !layout_check::visible(b) || b->text_color == wnd_text_disabled)
                continue;
            const auto run = std::find_if(b->mtext.layout.runs.begin(), b->mtext.layout.runs.end(),
                                          [](const mtxt_run_t& r) { return r.kind == mrk_glyph; });
            if (run == b->mtext.layout.runs.end())
                continue;
            const bool off = b->has_style(ws_disabled);
            if (run->colour == (off ? b->text_color : wnd_text_disabled))
                found.push_back(std::string(off ? "a disabled button with the enabled caption: "
                                                : "an enabled button with the disabled caption: ") +
                                layout_check::name_of(*b));
        }
        for (const wnd_t* o : ui_desktop_wnd().children) {
            // A tooltip stands over what it explains.
            if (o == s->root || !layout_check::visible(o) || o == modal_top() || dynamic_cast<const tip_wnd_t*>(o))
                continue;
            layout_check::walk(*o, layered, found);
            for (const wnd_t* c : controls)
                if (c != s->root && layout_check::overlap(*o, *c) && !layered(*c) && !floats_by_design(*o))
                    found.push_back("covers " + layout_check::name_of(*c) + ": " + layout_check::name_of(*o));
        }
        note(found, where);
        done.push_back(where);
        shot = where;
    };
    // With OMBRATH_FRAME_DIR set, each scene checked is saved as a picture once it is drawn.
    app_hooks().render = [&] {
        const char* dir = std::getenv("OMBRATH_FRAME_DIR");
        if (ui_render_phase != 4 || shot.empty() || dir == nullptr)
            return;
        std::string name = std::to_string(sz.w) + "x" + std::to_string(sz.h) + "_" + shot + ".png";
        for (char& c : name)
            c = c == ' ' || c == ':' ? '_' : c;
        save_frame_png(str_from_utf8((std::filesystem::path(dir) / name).string().c_str()));
        shot.clear();
    };
    // The mouse at a point of the screen: the messages carry the point, the mouse state the frame
    // reads carries the window pixel that shows it (the screen is scaled at 1280 x 800).
    const auto mouse_to = [&](pt_t p) {
        start.input.pos = p;
        const pt_t same = window_to_logical(p.x, p.y);
        if (SDL_Renderer* r = sdl_renderer(); r != nullptr && (same.x != p.x || same.y != p.y)) {
            int x = 0, y = 0;
            SDL_RenderLogicalToWindow(r, float(p.x) + 0.5f, float(p.y) + 0.5f, &x, &y);
            start.input.pos = {x, y};
        }
        push_ui_event({UI_MOUSE_MOVE, p.x, p.y});
    };
    const auto click_at = [&](pt_t p) {
        mouse_to(p);
        push_ui_event({UI_LBTN_DOWN, p.x, p.y});
        push_ui_event({UI_LBTN_UP, p.x, p.y});
    };
    const auto click = [&](const wnd_t& b) { click_at({b.x + b.w / 2, b.y + b.h / 2}); };
    // The stages, each run on a quiet frame: what it does, and what the check after it is called.
    struct stage_t {
        std::string name;
        std::function<bool()> act;  // false: nothing to do here, the stage is skipped
        // A window the stage opened, each frame while it is the top one: true once it is to be
        // read and closed (none: at once).
        std::function<bool(wnd_t&)> in_modal = nullptr;
    };
    std::vector<stage_t> stages;
    const auto menu_btn = [&click](int32_t id) {
        btn_t* b = shown_btn(ui_desktop_wnd(), id);
        if (b == nullptr || b->has_style(ws_disabled))
            return false;
        click(*b);
        return true;
    };
    // The popup's first list and its item that opens a submenu.
    const auto sub_item = [](wnd_t& m, rect_t& at) {
        menu_t* menu = dynamic_cast<menu_t*>(&m);
        lv_t* l = menu ? menu->list_at(0) : nullptr;
        for (int32_t i = 0; l != nullptr && i < l->count(); ++i)
            if (li_t* it = l->item_at(i); it != nullptr && !menu->sub_items(it).empty()) {
                at = l->item_rect(i);
                return true;
            }
        return false;
    };
    int waited = 0;
    stages.push_back({"main menu", [] { return true; }});
    stages.push_back({"main menu adventure", [&menu_btn] { return menu_btn(mm_cmd_adv); }});
    // The mouse rests on the fixed world's item until its submenu and its tooltip show.
    stages.push_back({"main menu fixed world", [&] { return waited = 0, menu_btn(mm_cmd_adv); },
                      [&](wnd_t& m) {
                          rect_t at{};
                          if (!sub_item(m, at))
                              return true;
                          if (waited++ == 0)
                              mouse_to({at.x + at.w / 2, at.y + at.h / 2});
                          return waited > 120 || (tip_visible() && waited > 30);
                      }});
    // The popup's load and new-adventure items, as choosing them runs them.
    stages.push_back({"main menu load", [] {
                          main_menu_adv_act(24);
                          return true;
                      }});
    stages.push_back({"main menu new adventure", [] {
                          main_menu_adv_act(23);
                          return true;
                      }});
    stages.push_back({"main menu options", [&menu_btn] { return menu_btn(mm_cmd_cfg); }});
    stages.push_back({"arena", [] {
                          if (!main_menu_hooks().show_arena)
                              return false;
                          main_menu_hooks().show_arena();
                          return true;
                      }});
    for (int32_t id : arena_openers)
        stages.push_back({"arena button " + std::to_string(id), [id, &click] {
                              encs_dlg_t* d = encs_dlg();
                              btn_t* b = d ? shown_btn(*d, id) : nullptr;
                              if (b == nullptr || b->has_style(ws_disabled))
                                  return false;
                              click(*b);
                              return true;
                          }});
    stages.push_back({"arena characters", [] {
                          pc_mgr_run(1);
                          return true;
                      }});
    stages.push_back({"main menu again", [] {
                          show_main_menu();
                          return true;
                      }});
    stages.push_back({"world", [] {
                          main_menu_adv_act(quick_gen);
                          return true;
                      }});
    for (int32_t id : openers)
        stages.push_back({"world button " + std::to_string(id - ab_sys), [id, &click] {
                              btn_t* b = wld_scene().btn(id);
                              if (b == nullptr || b->has_style(ws_disabled) || !b->shown())
                                  return false;
                              click(*b);
                              return true;
                          }});
    // The businesses of the fixture, their dialog as the foot bar's button opens it, and its
    // options popup over it.
    bus_ui_world_t bus_fx;
    bool bus_cfg_asked = false;
    rect_t bus_cfg_btn{}, bus_cfg_list{};  // the options button and the popup's list under it
    stages.push_back({"world businesses", [&] {
                          if (!bus_fx.make(5).empty())
                              return false;
                          wld_scene().refresh_hover();
                          btn_t* b = wld_scene().btn(ab_bus);
                          if (b == nullptr || b->has_style(ws_disabled) || !b->shown())
                              return false;
                          bus_cfg_asked = false;
                          click(*b);
                          return true;
                      },
                      [&](wnd_t& m) {
                          if (auto* d = dynamic_cast<buss_dlg_t*>(&m); d != nullptr && !bus_cfg_asked && d->cfg_btn) {
                              // The popup runs over the dialog and is read before the dialog is.
                              bus_cfg_asked = true;
                              bus_cfg_btn = d->cfg_btn->rect();
                              d->on_cfg();
                          } else if (auto* menu = dynamic_cast<menu_t*>(&m); menu && menu->list_at(0)) {
                              bus_cfg_list = menu->list_at(0)->rect();
                          }
                          return true;
                      }});
    stages.push_back({"town", [&bus_fx] {
                          // The town of the businesses, with their icon bar over the scene; else
                          // the nearest.
                          wsite_t* town = bus_fx.town;
                          for (wsite_t* s : bus_fx.town ? std::vector<wsite_t*>{} : sites_twn())
                              if (!town || pt_sq_dist(plyr_wld_pty().cell(), {s->x, s->y}) <
                                               pt_sq_dist(plyr_wld_pty().cell(), {town->x, town->y}))
                                  town = s;
                          if (town == nullptr)
                              return false;
                          plyr_wld_pty().px = {town->x * 32 + 16, town->y * 32 + 16};
                          enter_site(*town, 0, 0);
                          return true;
                      }});
    // Saved in the town and loaded again, as Continue does: the town shows at once.
    stages.push_back({"town after a load", [] {
                          town_scene_t& t = town_scene();
                          if (current_scene() != &t || !save_game(1001))
                              return false;
                          return start_adventure(cur_game_id, 1001, 0) && current_scene() == &town_scene();
                      }});
    for (int32_t tab = 0; tab < town_tab_count; ++tab)
        stages.push_back({"town tab " + std::to_string(tab), [tab] {
                              town_scene_t& t = town_scene();
                              if (current_scene() != &t || t.tab_bar == nullptr || tab >= t.tab_bar->count() ||
                                  t.tab_bar->item_at(tab)->disabled())
                                  return false;
                              t.tab_bar->select(tab);
                              t.tab_change(false);
                              return true;
                          }});
    for (int32_t i = 0; i < 10; ++i)
        stages.push_back({"town column " + std::to_string(i), [i, &click] {
                              town_scene_t& t = town_scene();
                              if (current_scene() != &t || static_cast<size_t>(i) >= t.col_btns.size())
                                  return false;
                              btn_t* b = t.col_btns[static_cast<size_t>(i)];
                              if (b == nullptr || b->has_style(ws_disabled) || !b->shown())
                                  return false;
                              click(*b);
                              return true;
                          }});
    // The first quest the town offers, from the quest bar over the scene.
    stages.push_back({"town quest", [&click] {
                          std::vector<wnd_t*> tops = ui_desktop_wnd().children;
                          if (adv_scene_t* s = adv_scene_now(); s != nullptr && s->root != nullptr)
                              tops.insert(tops.end(), s->root->children.begin(), s->root->children.end());
                          for (wnd_t* o : tops)
                              if (layout_check::visible(o) && layout_check::class_of(*o).find("gen_quest_bar_t") != std::string::npos)
                                  for (wnd_t* c : o->children)
                                      if (layout_check::visible(c) && c->id > 0) {
                                          click(*c);
                                          return true;
                                      }
                          return false;
                      }});
    // A quest offered: its window, as a town's quest bar opens it.
    stages.push_back({"quest window", [] {
                          for (const auto& [id, q] : gen_quest_st().map)
                              if (!q.n.empty()) {
                                  gen_quest_open_dlg(id, aqm_offer);
                                  return true;
                              }
                          return false;
                      }});
    // Boxes sized from their texts: a finished job's report, 512 wide, and a meeting with a crowd
    // of townsfolk, whose fifteen portraits wrap inside the screen; their texts stay in their labels.
    const auto texts_fit = [&note](wnd_t& m) {
        std::vector<std::string> found;
        layout_check::texts(m, found);
        note(found, "text of " + layout_check::class_of(m));
        return true;
    };
    stages.push_back({"job report",
                      [] {
                          job_report(Str(u"<m><ico128=misc/qst_done uh>\n\n<c=ty f=b8>Job done</c>\n\nTake 4 Bolts "
                                         u"of Cloth to Stanbrook before the month ends and bring back word of the "
                                         u"prices there\n\n<h3 c=ty hr=c>Rewards</h3>\n<c=fc_gg>+150</c> "
                                         u"<ico=ico/xp>/member\nReceived 120 gold\nReputation +1\nRelation with "
                                         u"Stanbrook +1</m>"),
                                     Str(u"Job done"));
                          return true;
                      },
                      texts_fit});
    stages.push_back({"meeting",
                      [] {
                          Str text(u"The party meets townsfolk at their work.\n\n");
                          for (int i = 0; i < 15; ++i)
                              text += u"<ico96='pc_faces_rd/0010_11_01' uh> ";
                          wld_greet_box(text, Str(u"Leave"));
                          return true;
                      },
                      texts_fit});
    stages.push_back({"world again", [&click] {
                          town_scene_t& t = town_scene();
                          if (current_scene() != &t || t.leave_btn == nullptr)
                              return false;
                          click(*t.leave_btn);
                          return true;
                      }});
    stages.push_back({"field", [] {
                          if (!wld_on_world_map())
                              return false;
                          enter_field_map();
                          return true;
                      }});
    stages.push_back({"world from the field", [] {
                          if (wld_on_world_map())
                              return false;
                          loc_leave();
                          return true;
                      }});
    // The nearest dungeon the party is strong enough for (no warning to answer), else the nearest.
    stages.push_back({"dungeon", [] {
                          wsite_t* dgn = nullptr;
                          const int32_t ecl = plyr_pty().avg_ecl();
                          const auto better = [ecl](const wsite_t* s, const wsite_t* than) {
                              if (than == nullptr || (s->level <= ecl) != (than->level <= ecl))
                                  return than == nullptr || s->level <= ecl;
                              return pt_sq_dist(plyr_wld_pty().cell(), {s->x, s->y}) <
                                     pt_sq_dist(plyr_wld_pty().cell(), {than->x, than->y});
                          };
                          for (wsite_t* s : sites_all())
                              if (s && is_dgn_type(s->type) && better(s, dgn))
                                  dgn = s;
                          if (dgn == nullptr)
                              return false;
                          plyr_wld_pty().px = {dgn->x * 32 + 16, dgn->y * 32 + 16};
                          return enter_site(*dgn, 0, 0);
                      }});
    size_t next = 0;
    int quiet = 0, acted_at = 0;
    bool acting = false, in_act = false;
    int frames = 0;
    app_hooks().layout = [&] {
        // The frame's own services first: the bars and overlays that float over the scenes.
        app_layout_default();
        const int frame = ++frames;
        if (frame < 4 || frame > 12000) {
            if (frame > 12000)
                app_request_quit();
            return;
        }
        if (wnd_t* m = modal_top()) {
            if (std::getenv("LAYOUT_FIT_TRACE") && frame % 20 == 0)
                std::fprintf(stderr, "  modal %s at frame %d\n", layout_check::class_of(*m).c_str(), frame);
            // A window the stage opened (menus, dialogs, a first help text over its dialog): read,
            // then closed as a player closes it. The story's start windows are only closed.
            if (acting && modals_seen.count(m) == 0) {
                const auto& wait = stages[next - 1].in_modal;
                if (wait && !wait(*m))
                    return;
                modals_seen.insert(m);
                std::vector<std::string> found;
                layout_check::walk(*m, layered, found);
                tip_covers(*m, found);
                note(found, stages[next - 1].name + " " + layout_check::class_of(*m));
                done.push_back(layout_check::class_of(*m));
                // With pictures asked for, the window is closed once it was drawn.
                shot = stages[next - 1].name + " " + layout_check::class_of(*m);
            }
            if (!shot.empty() && std::getenv("OMBRATH_FRAME_DIR") != nullptr)
                return;
            shot.clear();
            end_modal(modal_cancel);
            quiet = 0;
            return;
        }
        // A stage whose act runs frames of its own (a modal window, a new game's start) moves
        // nothing on until it returned.
        if (in_act)
            return;
        if (++quiet < 15)
            return;
        if (acting) {
            if (frame < acted_at + 20)
                return;
            check_scene(stages[next - 1].name);
            acting = false;
            // The next stage waits until the scene was drawn, when pictures are asked for.
            if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
                return;
        }
        while (next < stages.size()) {
            stage_t& s = stages[next++];
            // The one popup menu object opens again at the same address: each stage reads it anew.
            modals_seen.clear();
            if (std::getenv("LAYOUT_FIT_TRACE"))
                std::fprintf(stderr, "stage %s at frame %d\n", s.name.c_str(), frame);
            acting = in_act = true;
            acted_at = frame;
            quiet = 0;
            const bool did = s.act();
            in_act = false;
            if (did)
                return;
            acting = false;
            done.push_back(s.name + " (skipped)");
        }
        app_request_quit();
    };
    start.run();
    std::string all, walked;
    for (const std::string& f : faults)
        all += f + "\n";
    for (const std::string& d : done)
        walked += d + "; ";
    EXPECT_EQ(next, stages.size()) << "walked: " << walked;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all << "walked: " << walked;
    // The businesses' options popup hangs under its button, its right edge at the button's, not
    // pushed against the screen's edge.
    EXPECT_TRUE(bus_cfg_asked) << "the businesses dialog was not reached; walked: " << walked;
    EXPECT_EQ(bus_cfg_list.x + bus_cfg_list.w, bus_cfg_btn.x + bus_cfg_btn.w)
        << "popup " << bus_cfg_list.x << "+" << bus_cfg_list.w << ", button " << bus_cfg_btn.x << "+" << bus_cfg_btn.w;
    EXPECT_GE(bus_cfg_list.y, bus_cfg_btn.y + bus_cfg_btn.h);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutFit, ::testing::Values(size_case_t{1280, 800}, size_case_t{1920, 1080}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace layout_fit_test
