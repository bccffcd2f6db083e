// The first click on the world map after the player comes back to it, in the real start-up run
// in-process: after a quick start on the fixed world the party enters the nearest town and leaves
// it with Escape, or the system menu closes with Escape or with the adventure log chosen from it by a
// quick move and click. The pointer rests elsewhere on the map for a few frames; then the player
// moves to a site's marker, or to a place's link in the quest tracker, and clicks in one frame (a
// quick click right after a move), and the journey must go to the site the game finds under the
// click in that frame, or to the link's place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "maps/geo.h"
#include "maps/map_vp.h"
#include "menus/main_menu.h"
#include "menus/sys_menu.h"
#include "program/real_start.h"
#include "scenes/wld_draw.h"
#include "scenes/wld_scene.h"
#include "story/jobs.h"
#include "story/qst.h"
#include "story/qst_trk.h"
#include "units/party/u_pty.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace first_click_road_test {

constexpr intptr_t quick_fixed = 12;  // popup id of the fixed world's quick start
constexpr int32_t town_scene = 4, world_scene = 1;

// Where the pointer rests on the map before the quick move and click.
enum rest_t {
    rest_on_town,   // on the marker of the town just left, where the party stands
    rest_on_plain,  // on a point of the map that no site's picture covers
};

// How the player comes back to the world map before the click.
enum how_t {
    leave_town,     // enters the nearest town and leaves it with Escape
    menu_escape,    // opens the system menu and closes it with Escape
    menu_log_item,  // opens the system menu, chooses the adventure log with a quick move and
                    // click from a point outside the menu, and closes the log with Escape
};

// What the quick click hits.
enum aim_t {
    aim_marker,    // a site's marker on the map
    aim_trk_link,  // a link to a place in the quest tracker
};

struct back_row_t {
    const char* what;
    how_t how;
    rest_t rest;
    aim_t aim = aim_marker;
};

class FirstClick : public ::testing::TestWithParam<back_row_t> {};

// A site's marker centre on the screen in this frame's view; false when off the view.
bool marker_centre(const wsite_t& s, pt_t& out)
{
    const map_vp_t& vp = wld_view();
    const rect_t r = site_rect_fixed(s, vp);
    out = {r.x + r.w / 2, r.y + r.h / 2};
    return vp.scr.contains(out);
}

// The nearest site other than the party's own whose marker centre shows in this frame and is not
// the site under the resting pointer; its marker centre, and the site the game finds under that
// point (another site's picture may cover it) with its cell.
bool pick_target(pt_t rest, pt_t& at, int32_t& under, pt_t& under_cell)
{
    const pt_t me = plyr_wld_pty().cell();
    const int32_t resting = wld_site_under_fixed(wld_view(), rest);
    int64_t best = -1;
    for (const wsite_t* s : sites_all()) {
        pt_t p;
        const int64_t d = pt_sq_dist(me, {s->x, s->y});
        if (d < 4 || !marker_centre(*s, p))
            continue;
        const int32_t u = wld_site_under_fixed(wld_view(), p);
        if (u == 0 || u == resting || (best >= 0 && d >= best))
            continue;
        const wsite_t* us = site_exact(u);
        if (!us || pt_sq_dist(me, {us->x, us->y}) < 4)
            continue;
        best = d;
        at = p;
        under = u;
        under_cell = {us->x, us->y};
    }
    return best >= 0;
}

// The middle of a link to a place in the quest tracker's text, the place's cell and site; false
// when the tracker shows none.
bool pick_trk_link(pt_t& at, int32_t& site, pt_t& cell)
{
    const wnd_t* w = qst_trk_wnd();
    if (!w || !w->shown())
        return false;
    const pt_t o = w->text_pos();
    const mtxt_t& t = w->mtext;
    for (const mtxt_hot_t& h : t.layout.hots) {
        qst_link_tgt_t tgt;
        if (h.rects.empty() || !qst_link_target(h.key, tgt))
            continue;
        const rect_t& r = h.rects.front();
        at = {o.x + t.bounds().x + r.x + r.w / 2, o.y + t.bounds().y + r.y + r.h / 2};
        site = tgt.site;
        cell = tgt.cell;
        return w->rect().contains(at);
    }
    return false;
}

// A mail run held by the party, from the town nearest to the party to the town farthest from it:
// the tracker lists it with a link to its place.
constexpr int32_t held_job = 7001;
void hold_mail_job()
{
    const pt_t me = plyr_wld_pty().cell();
    const wsite_t *near = nullptr, *far = nullptr;
    for (const wsite_t* s : sites_twn()) {
        const int64_t d = pt_sq_dist(me, {s->x, s->y});
        if (!near || d < pt_sq_dist(me, {near->x, near->y}))
            near = s;
        if (!far || d > pt_sq_dist(me, {far->x, far->y}))
            far = s;
    }
    ASSERT_TRUE(near && far && near != far);
    job_rec_t j;
    j.id = held_job;
    j.type = 2;
    j.src = near->id;
    j.dst = far->id;
    j.dur = 5;
    job_st().job_map[held_job] = j;
    plyr_pty().jobs.push_back(held_job);
    ++qst_trk_dirty;
}

// A point of the map view, away from its edges' bars and outside a window's rectangle, that no
// site's picture covers; {-1, -1} when none.
pt_t plain_point(rect_t outside = {})
{
    const map_vp_t& vp = wld_view();
    const wnd_t* trk = qst_trk_wnd();
    for (int32_t y = vp.scr.y + vp.scr.h / 4; y < vp.scr.y + vp.scr.h - 8; y += 16)
        for (int32_t x = vp.scr.x + vp.scr.w / 4; x < vp.scr.x + vp.scr.w - 8; x += 16)
            if (vp.cell_under({x, y}) != pt_none && wld_site_under_fixed(vp, {x, y}) == 0 &&
                !outside.contains({x, y}) && !(trk && trk->shown() && trk->rect().contains({x, y})))
                return {x, y};
    return {-1, -1};
}

TEST_P(FirstClick, OneClickOnASiteStartsTheJourneyThere)
{
    const back_row_t& row = GetParam();
    real_start_t start(std::string(real_start_t::default_config) + "tuts_on=0\r\n");
    enum step_t { starting, calm, away, choosing, chosen, back, clicked, done };
    step_t step = starting;
    int at = 0;  // frame the step began
    bool town_seen = false, menu_seen = false, log_seen = false, back_on_map = false, clicked_once = false;
    const bool from_town = row.how == leave_town;
    menu_t* menu = nullptr;
    wsite_t* town = nullptr;
    pt_t rest{-1, -1}, target{-1, -1};
    int32_t expected = 0;        // the site under the click's point in the click's frame
    pt_t expected_cell = pt_none;
    bool view_held = true;       // the view did not move between the click's frame and the next
    map_vp_t click_view;
    bool journey = false;
    pt_t journey_end = pt_none;  // the cell the journey's last point lies in
    auto next = [&](step_t s, int frame) {
        step = s;
        at = frame;
    };
    auto key = [](int32_t k) {
        push_ui_event({UI_KEY_DOWN, k, 0});
        push_ui_event({UI_KEY_UP, k, 0});
    };
    auto move_to = [&](pt_t p) {
        start.input.pos = p;
        push_ui_event({UI_MOUSE_MOVE, p.x, p.y});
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
                if (row.aim == aim_trk_link)
                    hold_mail_job();
                if (from_town) {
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
            if (from_town && modal_top()) {
                end_modal(modal_cancel);
                at = frame;
                return;
            }
            if (from_town && scene_kind == town_scene && frame > at + 3) {
                town_seen = true;
                key(SDLK_ESCAPE);
                next(back, frame);
            } else if (!from_town && modal_top() && frame > at + 3) {
                menu_seen = true;
                if (row.how == menu_escape) {
                    key(SDLK_ESCAPE);
                    next(back, frame);
                    return;
                }
                // The pointer rests on the map beside the menu.
                menu = dynamic_cast<menu_t*>(modal_top());
                ASSERT_NE(menu, nullptr);
                ASSERT_NE(menu->list_at(0), nullptr);
                rest = plain_point(menu->list_at(0)->rect());
                ASSERT_GE(rest.x, 0);
                move_to(rest);
                next(choosing, frame);
            }
            return;
        case choosing:
            // The quick move to the log's item and the click, in one batch.
            if (frame == at + 3) {
                lv_t* l = menu->list_at(0);
                for (size_t i = 0; i < l->items.size(); ++i)
                    if (l->items[i]->value == smc_adv_log) {
                        const rect_t r = l->item_rect(int32_t(i));
                        const pt_t p{r.x + r.w / 2, r.y + r.h / 2};
                        move_to(p);
                        push_ui_event({UI_LBTN_DOWN, p.x, p.y});
                        push_ui_event({UI_LBTN_UP, p.x, p.y});
                        next(chosen, frame);
                        return;
                    }
                next(done, frame);
            }
            return;
        case chosen:
            // The log opens in the menu's place; a click the menu lost leaves the menu open.
            if (modal_top() && modal_top() != menu && frame > at + 3) {
                log_seen = true;
                key(SDLK_ESCAPE);
                next(back, frame);
            } else if (frame > at + 60) {
                next(done, frame);
            }
            return;
        case back:
            // A story window that opens on the way back (the town reached was a quest's goal) is
            // closed as a player would.
            if (modal_top()) {
                end_modal(modal_cancel);
                at = frame;
                return;
            }
            if (scene_kind != world_scene)
                return;
            back_on_map = true;
            if (frame == at + 1) {
                // The pointer rests: frames are drawn with the hover there.
                if (row.rest == rest_on_town && town)
                    marker_centre(*town, rest);
                else
                    rest = plain_point();
                if (rest.x < 0) {
                    next(done, frame);
                    return;
                }
                move_to(rest);
            } else if (frame == at + 5) {
                // The quick move and click: one batch of events, dispatched together at the next
                // frame's start; the marker is taken where this frame's view puts it.
                const bool picked = row.aim == aim_trk_link ? pick_trk_link(target, expected, expected_cell)
                                                            : pick_target(rest, target, expected, expected_cell);
                if (!picked) {
                    next(done, frame);
                    return;
                }
                click_view = wld_view();
                move_to(target);
                push_ui_event({UI_LBTN_DOWN, target.x, target.y});
                push_ui_event({UI_LBTN_UP, target.x, target.y});
                clicked_once = true;
                next(clicked, frame);
            }
            return;
        case clicked:
            if (frame == at + 1)
                view_held = wld_view().scroll_x == click_view.scroll_x && wld_view().scroll_y == click_view.scroll_y &&
                            wld_view().tile == click_view.tile;
            if (!wld_travel_path.empty()) {
                journey = true;
                const pt_t e = wld_travel_path.back();
                journey_end = {e.x / wld_tile_px, e.y / wld_tile_px};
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
    job_st().job_map.erase(held_job);
    if (from_town)
        EXPECT_TRUE(town_seen) << "the town scene opened";
    else
        EXPECT_TRUE(menu_seen) << "the system menu opened";
    if (row.how == menu_log_item)
        ASSERT_TRUE(log_seen) << "one quick move and click on the system menu's log item opened the log";
    ASSERT_TRUE(back_on_map) << "back on the world map";
    ASSERT_GE(rest.x, 0) << "a resting point on the map";
    ASSERT_TRUE(clicked_once) << (row.aim == aim_trk_link ? "a link to a place in the quest tracker was clicked"
                                                          : "a site's marker on the screen was clicked");
    ASSERT_TRUE(view_held) << "the view moved between the click's frame and its dispatch";
    ASSERT_TRUE(journey) << "one click on site " << expected << " at " << target.x << ", " << target.y
                         << " (pointer resting at " << rest.x << ", " << rest.y << ") started no journey";
    EXPECT_TRUE(journey_end == expected_cell)
        << "the journey ends at cell " << journey_end.x << ", " << journey_end.y << ", not at site " << expected
        << "'s cell " << expected_cell.x << ", " << expected_cell.y << "; the click at " << target.x << ", " << target.y << " lies on site " << expected
        << "; the pointer rested at " << rest.x << ", " << rest.y;
}

INSTANTIATE_TEST_SUITE_P(Back, FirstClick,
                         ::testing::Values(back_row_t{"LeavingATown", leave_town, rest_on_town},
                                           back_row_t{"LeavingATownToATrackerLink", leave_town, rest_on_town, aim_trk_link},
                                           back_row_t{"ClosingTheSystemMenu", menu_escape, rest_on_plain},
                                           back_row_t{"ChoosingTheLogFromTheSystemMenu", menu_log_item, rest_on_plain}),
                         [](const ::testing::TestParamInfo<back_row_t>& i) { return std::string(i.param.what); });

}  // namespace first_click_road_test
