// Every screen fits at 1280 x 800 and at 1920 x 1080, in the real start-up run in-process: the
// generated world after a quick start and each window its foot bar's buttons open, then a town
// with each of its tabs and each window its service column opens, all clicked as a player clicks,
// then the nearest dungeon.
// No shown window leaves the screen or its parent, no two shown siblings overlap unless one is
// painted over the others on purpose, and no window floating over a scene (tracker, mini-map,
// the bars of businesses and followers) covers one of the scene's controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/draw_core.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "gui/btn.h"
#include "gui/lv.h"
#include "gui/tooltip.h"
#include "maps/geo.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/adv_scene.h"
#include "scenes/town_scene.h"
#include "scenes/wld_scene.h"
#include "support/layout_check.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wsite.h"

namespace layout_fit_test {

constexpr intptr_t quick_gen = 22;  // the main menu's quick start in the generated world

struct size_case_t {
    int32_t w, h;
};

class LayoutFit : public ::testing::TestWithParam<size_case_t> {};

// The foot bar's buttons that open a window of their own.
constexpr int32_t openers[] = {ab_sys, ab_cfg, ab_skls, ab_spls, ab_fmt, ab_qst, ab_goods, ab_bag, ab_log, ab_kit};

// Places the rules fix: the run and speed buttons stand in the header at a fixed share of the
// screen's width, over the header's date; the town's tab bar is 1024 wide, its tabs filling its
// left part, and the mini-map stands at the screen's right edge over the bar's empty end.
bool layered(const wnd_t& w) { return (w.id >= ab_run && w.id <= ab_spd0 + 4) || w.id == tb_tab_bar; }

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
        if (s == nullptr || s->root == nullptr)
            return;
        std::vector<std::string> found;
        layout_check::walk(*s->root, layered, found);
        std::vector<const wnd_t*> controls;
        leaves(*s->root, controls);
        for (const wnd_t* o : ui_desktop_wnd().children) {
            // A tooltip stands over what it explains.
            if (o == s->root || !layout_check::visible(o) || o == modal_top() || dynamic_cast<const tip_wnd_t*>(o))
                continue;
            layout_check::walk(*o, layered, found);
            for (const wnd_t* c : controls)
                if (c != s->root && layout_check::overlap(*o, *c) && !layered(*c))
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
            c = c == ' ' ? '_' : c;
        save_frame_png(str_from_utf8((std::filesystem::path(dir) / name).string().c_str()));
        shot.clear();
    };
    const auto click = [&](const wnd_t& b) {
        start.input.pos = {b.x + b.w / 2, b.y + b.h / 2};
        push_ui_event({UI_MOUSE_MOVE, start.input.pos.x, start.input.pos.y});
        push_ui_event({UI_LBTN_DOWN, start.input.pos.x, start.input.pos.y});
        push_ui_event({UI_LBTN_UP, start.input.pos.x, start.input.pos.y});
    };
    // The stages, each run on a quiet frame: what it does, and what the check after it is called.
    struct stage_t {
        std::string name;
        std::function<bool()> act;  // false: nothing to do here, the stage is skipped
    };
    std::vector<stage_t> stages;
    stages.push_back({"world", [] { return true; }});
    for (int32_t id : openers)
        stages.push_back({"world button " + std::to_string(id - ab_sys), [id, &click] {
                              btn_t* b = wld_scene().btn(id);
                              if (b == nullptr || b->has_style(ws_disabled) || !b->shown())
                                  return false;
                              click(*b);
                              return true;
                          }});
    stages.push_back({"town", [] {
                          wsite_t* town = nullptr;
                          for (wsite_t* s : sites_twn())
                              if (!town || pt_sq_dist(plyr_wld_pty().cell(), {s->x, s->y}) <
                                               pt_sq_dist(plyr_wld_pty().cell(), {town->x, town->y}))
                                  town = s;
                          if (town == nullptr)
                              return false;
                          plyr_wld_pty().px = {town->x * 32 + 16, town->y * 32 + 16};
                          enter_site(*town, 0, 0);
                          return true;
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
    stages.push_back({"world again", [&click] {
                          town_scene_t& t = town_scene();
                          if (current_scene() != &t || t.leave_btn == nullptr)
                              return false;
                          click(*t.leave_btn);
                          return true;
                      }});
    stages.push_back({"dungeon", [] {
                          wsite_t* dgn = nullptr;
                          for (wsite_t* s : sites_all())
                              if (s && is_dgn_type(s->type) &&
                                  (!dgn || pt_sq_dist(plyr_wld_pty().cell(), {s->x, s->y}) <
                                               pt_sq_dist(plyr_wld_pty().cell(), {dgn->x, dgn->y})))
                                  dgn = s;
                          if (dgn == nullptr)
                              return false;
                          plyr_wld_pty().px = {dgn->x * 32 + 16, dgn->y * 32 + 16};
                          return enter_site(*dgn, 0, 0);
                      }});
    size_t next = 0;
    int quiet = 0, acted_at = 0;
    bool acting = false;
    int frames = 0;
    app_hooks().layout = [&] {
        const int frame = ++frames;
        if (frame == 2) {
            main_menu_adv_act(quick_gen);
            return;
        }
        if (frame < 4 || !wld_scene_made() || frame > 4000) {
            if (frame > 4000)
                app_request_quit();
            return;
        }
        if (wnd_t* m = modal_top()) {
            // A window the stage opened (menus, dialogs, a first help text over its dialog): read,
            // then closed as a player closes it. The story's start windows are only closed.
            if (acting && modals_seen.insert(m).second) {
                std::vector<std::string> found;
                layout_check::walk(*m, layered, found);
                note(found, stages[next - 1].name + " " + layout_check::class_of(*m));
                done.push_back(layout_check::class_of(*m));
            }
            end_modal(modal_cancel);
            quiet = 0;
            return;
        }
        if (++quiet < 15)
            return;
        if (acting) {
            if (frame < acted_at + 20)
                return;
            check_scene(stages[next - 1].name);
            acting = false;
        }
        while (next < stages.size()) {
            stage_t& s = stages[next++];
            if (s.act()) {
                acting = true;
                acted_at = frame;
                quiet = 0;
                return;
            }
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
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutFit, ::testing::Values(size_case_t{1280, 800}, size_case_t{1920, 1080}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace layout_fit_test
