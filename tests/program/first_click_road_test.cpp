// The first click on the world map after the player comes back to it, in the real start-up run
// in-process: after a quick start on the fixed world the party enters the nearest town and leaves
// it with Escape, or the system menu opens and closes with Escape; then one mouse click on another
// site's marker must start the journey there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "maps/geo.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/wld_draw.h"
#include "scenes/wld_scene.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace first_click_road_test {

constexpr intptr_t quick_fixed = 12;  // popup id of the fixed world's quick start
constexpr int32_t town_scene = 4, world_scene = 1;

// How the player comes back to the world map before the click.
struct back_row_t {
    const char* what;
    bool from_town;  // leaves a town with Escape; else opens and closes the system menu
};

class FirstClick : public ::testing::TestWithParam<back_row_t> {};

struct marker_t {
    int64_t dist;  // squared cells from the party
    pt_t at;       // the marker's centre on the screen
    const wsite_t* site;
};

// The sites other than the one the party stands on whose markers show on the screen, nearest
// first.
std::vector<marker_t> markers_of_other_sites()
{
    const pt_t me = plyr_wld_pty().cell();
    std::vector<marker_t> out;
    for (const wsite_t* s : sites_all()) {
        pt_t p;
        const int64_t d = pt_sq_dist(me, {s->x, s->y});
        if (d >= 4 && site_marker_centre(*s, wld_view(), p))
            out.push_back({d, p, s});
    }
    std::sort(out.begin(), out.end(), [](const marker_t& a, const marker_t& b) { return a.dist < b.dist; });
    return out;
}

TEST_P(FirstClick, OneClickOnASiteStartsTheJourney)
{
    const back_row_t& row = GetParam();
    real_start_t start(std::string(real_start_t::default_config) + "tuts_on=0\r\n");
    enum step_t { starting, calm, away, back, clicked, done };
    step_t step = starting;
    int at = 0;  // frame the step began
    bool town_seen = false, menu_seen = false, back_on_map = false, clicked_once = false;
    pt_t px_before{-1, -1}, target{-1, -1};
    int32_t target_id = 0;
    bool journey = false;
    auto next = [&](step_t s, int frame) {
        step = s;
        at = frame;
    };
    auto key = [](int32_t k) {
        push_ui_event({UI_KEY_DOWN, k, 0});
        push_ui_event({UI_KEY_UP, k, 0});
    };
    int frames = 0;
    std::function<void(int)> each = [&](int frame) {
        if (frame > 2000) {
            app_request_quit();
            return;
        }
        switch (step) {
        case starting:
            if (frame == 2) {
                main_menu_adv_act(quick_fixed);
                next(calm, frame);
            }
            return;
        case calm:
            // The story's first windows and talk are closed as they show; five frames without one.
            if (modal_top()) {
                end_modal(modal_cancel);
                at = frame;
            } else if (frame > at + 5 && scene_kind == world_scene) {
                if (row.from_town) {
                    wsite_t* town = nullptr;
                    for (wsite_t* s : sites_twn())
                        if (!town || pt_sq_dist(plyr_wld_pty().cell(), {s->x, s->y}) <
                                         pt_sq_dist(plyr_wld_pty().cell(), {town->x, town->y}))
                            town = s;
                    ASSERT_NE(town, nullptr);
                    // The party arrives: it stands on the town's cell, and the town opens.
                    plyr_wld_pty().px = {town->x * 32 + 16, town->y * 32 + 16};
                    enter_site(*town, 0, 0);
                } else {
                    key(SDLK_ESCAPE);
                }
                next(away, frame);
            }
            return;
        case away:
            // A window the town opened on arrival takes the Escape first: closed as a player would.
            if (row.from_town && modal_top()) {
                end_modal(modal_cancel);
                at = frame;
                return;
            }
            if (row.from_town && scene_kind == town_scene && frame > at + 3) {
                town_seen = true;
                key(SDLK_ESCAPE);
                next(back, frame);
            } else if (!row.from_town && modal_top() && frame > at + 3) {
                menu_seen = true;
                key(SDLK_ESCAPE);
                next(back, frame);
            }
            return;
        case back:
            // A story window that opens on the way back (the town reached was a quest's goal) is
            // closed as a player would; the click comes five frames after the last one.
            if (modal_top()) {
                end_modal(modal_cancel);
                at = frame;
                return;
            }
            if (scene_kind != world_scene || frame < at + 5)
                return;
            back_on_map = true;
            if (frame == at + 5) {
                const std::vector<marker_t> m = markers_of_other_sites();
                if (m.empty()) {
                    next(done, frame);
                    return;
                }
                target = m.front().at;
                target_id = m.front().site->id;
                start.input.pos = target;
                push_ui_event({UI_MOUSE_MOVE, target.x, target.y});
            } else if (frame == at + 8) {
                px_before = plyr_wld_pty().px;
                push_ui_event({UI_LBTN_DOWN, target.x, target.y});
                push_ui_event({UI_LBTN_UP, target.x, target.y});
                clicked_once = true;
                next(clicked, frame);
            }
            return;
        case clicked:
            if (!wld_travel_path.empty() || plyr_wld_pty().px != px_before) {
                journey = true;
                next(done, frame);
            } else if (frame > at + 60) {
                next(done, frame);
            }
            return;
        case done:
            app_request_quit();
            return;
        }
    };
    app_hooks().layout = [&] { each(++frames); };
    start.run();
    if (row.from_town)
        EXPECT_TRUE(town_seen) << "the town scene opened";
    else
        EXPECT_TRUE(menu_seen) << "the system menu opened";
    ASSERT_TRUE(back_on_map) << "back on the world map";
    ASSERT_TRUE(clicked_once) << "a site's marker on the screen was clicked";
    EXPECT_TRUE(journey) << "one click on site " << target_id << " at " << target.x << ", " << target.y
                         << " started no journey";
}

INSTANTIATE_TEST_SUITE_P(Back, FirstClick,
                         ::testing::Values(back_row_t{"LeavingATown", true},
                                           back_row_t{"ClosingTheSystemMenu", false}),
                         [](const ::testing::TestParamInfo<back_row_t>& i) { return std::string(i.param.what); });

}  // namespace first_click_road_test
