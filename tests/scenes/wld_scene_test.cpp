// The world scene driven by messages on fixture worlds: clicks that enter, wait, meet or travel,
// the time keys and controls per world kind, the marker rectangles and the view set-up, the cell
// tooltip, and the figure groups of a party marker.
#include "wld_scene_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "gui/btn.h"
#include "scenes/token_ani.h"
#include "scenes/wld_view_setup.h"
#include "units/party/u_pty_notes.h"
#include "world/wld_opts.h"
#include "world/wld_pty_move.h"

namespace wld_scene_test {

class WldScene : public WldSceneKit {
protected:
    void SetUp() override
    {
        WldSceneKit::SetUp();
        site_hooks().enter_town = [this](wsite_t& s) {
            entered.push_back(s.id);
            return true;
        };
        site_hooks().enter_msc = site_hooks().enter_town;
    }
    std::vector<int32_t> entered;  // sites entered, by id
};

// A click on the site the party stands on: the generated world enters it only from the party's own
// cell; the fixed world from anywhere on its marker; types 14 and 15 never.
TEST_F(WldScene, ClickOnTheStoodOnSite)
{
    struct row_t {
        const char* what;
        int32_t type;
        pt_t click;       // the cell clicked (the party stands on 10, 10)
        bool enters;
        bool travels;     // a path was ordered instead
    };
    const row_t rows[] = {
        {"a village from the party's cell", st_vlg, {10, 10}, true, false},
        {"a village from another of its cells", st_vlg, {11, 11}, false, true},
        {"a farm (type 14)", 14, {10, 10}, false, false},
        {"a type 15 site", 15, {10, 10}, false, false},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        gen_world({30, 20}, {10, 10});
        site_create({10, 10}, r.type, 0, Str(u"Ashford"));
        wld_site_grid();
        wld_scene_t* s = enter_scene();
        entered.clear();
        time_speed = 2;
        click_map(*s, cell_centre(r.click));
        EXPECT_EQ(entered, r.enters ? std::vector<int32_t>{1} : std::vector<int32_t>{});
        EXPECT_EQ(!wld_travel_path.empty(), r.travels);
        if (r.enters)
            EXPECT_EQ(time_speed, 0);
        ui_frame_cursor = 0;
        frame(*s);
        EXPECT_EQ(ui_frame_cursor, r.type == st_vlg ? 13 : 3) << "the site cursor only over an enterable site";
        wld_travel_reset();
        pop_scene();
        sites_clear();
    }
}

// The dungeon trace the click scripts read rides on the per-frame service that the scenes' own bind
// also fills: it must survive that bind, or the scripts find no dungeon site and no scene change.
TEST_F(WldScene, DungeonTraceSurvivesTheScenesBind)
{
    const char* old = std::getenv("OMBRATH_DGN_TRACE");
    const std::string kept = old != nullptr ? old : "";
    const int32_t phase = ui_render_phase;
    setenv("OMBRATH_DGN_TRACE", "1", 1);
    scenes_bind();
    fixed_world({116, 28});
    enter_scene();
    ui_render_phase = 4;
    testing::internal::CaptureStdout();
    app_services().draw_pty_progress();
    const std::string out = testing::internal::GetCapturedStdout();
    ui_render_phase = phase;
    if (old != nullptr)
        setenv("OMBRATH_DGN_TRACE", kept.c_str(), 1);
    else
        unsetenv("OMBRATH_DGN_TRACE");
    EXPECT_NE(out.find("scene change 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("dungeon site "), std::string::npos) << "the fixed world's start shows dungeons\n" << out;
    pop_scene();
}

TEST_F(WldScene, FixedWorldEntersFromAnywhereOnTheMarker)
{
    fixed_world({116, 28});
    wsite_t* here = site_at_cell(wld_player_cell(), 0);
    ASSERT_NE(here, nullptr) << "the start village";
    wld_scene_t* s = enter_scene();
    const rect_t r = site_rect_fixed(*here, wld_view());
    click_map(*s, {r.x + 3, r.y + 3});
    EXPECT_EQ(entered, (std::vector<int32_t>{here->id}));

    // Another site's marker: travel to that site's cell, not to the cell under the mouse.
    entered.clear();
    const wsite_t* far = nullptr;
    for (const wsite_t* w : sites_all()) {
        const rect_t fr = site_rect_fixed(*w, wld_view());
        if (w != here && fr.x > 40 && fr.y > 40 && fr.x + fr.w < 1300 && fr.y + fr.h < 760 && w->type != 14 &&
            w->type != 15) {
            far = w;
            break;
        }
    }
    ASSERT_NE(far, nullptr);
    const rect_t fr = site_rect_fixed(*far, wld_view());
    click_map(*s, {fr.x + 2, fr.y + 2});
    EXPECT_TRUE(entered.empty());
    ASSERT_FALSE(wld_travel_path.empty());
    const pt_t goal = wld_travel_path.back();
    EXPECT_EQ((pt_t{goal.x / 32, goal.y / 32}), (pt_t{far->x, far->y}));
}

// The pointer rested on one marker for a drawn frame, then moved to another and clicked before the
// next frame was drawn (a busy machine): the party sets out for the marker under the click.
TEST_F(WldScene, FixedWorldClickTakesTheMarkerUnderItsOwnPoint)
{
    fixed_world({116, 28});
    wld_scene_t* s = enter_scene();
    const wsite_t* here = site_at_cell(wld_player_cell(), 0);
    const auto on_screen = [](const rect_t& r) { return r.x > 40 && r.y > 40 && r.x + r.w < 1300 && r.y + r.h < 760; };
    const auto overlap = [](const rect_t& a, const rect_t& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // Two enterable markers away from the party's cell whose rectangles no other marker touches, so
    // each centre names one site only.
    std::vector<const wsite_t*> apart;
    for (const wsite_t* w : sites_all()) {
        const rect_t r = site_rect_fixed(*w, wld_view());
        if (w == here || w->type == 14 || w->type == 15 || !on_screen(r))
            continue;
        bool alone = true;
        for (const wsite_t* o : sites_all())
            alone = alone && (o == w || !overlap(site_rect_fixed(*o, wld_view()), r));
        if (alone)
            apart.push_back(w);
        if (apart.size() == 2)
            break;
    }
    ASSERT_EQ(apart.size(), 2u) << "two markers apart in view of the start";
    const auto centre_of = [](const wsite_t& w) {
        const rect_t r = site_rect_fixed(w, wld_view());
        return pt_t{r.x + r.w / 2, r.y + r.h / 2};
    };
    const struct {
        const wsite_t* rested;   // the marker of the last drawn frame
        const wsite_t* clicked;  // the marker under the click
    } rows[] = {{apart[0], apart[1]}, {apart[1], apart[0]}};
    for (const auto& r : rows) {
        SCOPED_TRACE("clicked site " + std::to_string(r.clicked->id));
        wld_travel_reset();
        point(centre_of(*r.rested));
        frame(*s);
        ASSERT_EQ(wld_painter().hovered, r.rested->id);
        const pt_t at = centre_of(*r.clicked);
        point(at);
        s->on_msg({UI_LBTN_UP, at.x, at.y});
        EXPECT_TRUE(entered.empty());
        ASSERT_FALSE(wld_travel_path.empty());
        const pt_t goal = wld_travel_path.back();
        EXPECT_EQ((pt_t{goal.x / 32, goal.y / 32}), (pt_t{r.clicked->x, r.clicked->y}));
    }
    pop_scene();
}

TEST_F(WldScene, OverloadedPartyStaysAndIsTold)
{
    struct row_t {
        pty_load_t load;
        const char* notice;
    };
    const row_t rows[] = {{{.load = 900, .cap = 100}, "overloaded"}, {{.load = 10, .cap = 100, .overloaded = 1}, "pc_overloaded"}};
    for (const row_t& r : rows) {
        gen_world({30, 20}, {5, 5});
        wld_scene_t* s = enter_scene();
        pty_load() = r.load;
        notices.clear();
        click_map(*s, cell_centre({20, 10}));
        EXPECT_TRUE(wld_travel_path.empty());
        EXPECT_EQ(plyr_wld_pty().pt, (pt_t{5, 5}));
        EXPECT_EQ(notices, std::vector<std::string>{r.notice});
        pop_scene();
    }
    pty_load() = {};
    wld_scene_t* s = enter_scene();
    click_map(*s, cell_centre({20, 10}));
    EXPECT_EQ(wld_travel_path.back(), (pt_t{20, 10})) << "once unloaded the path is given";
}

// On the generated world's party: an hour alone, the meetings with two or more parties.
TEST_F(WldScene, ClickOnTheParty)
{
    gen_world({30, 20}, {8, 8});
    wld_scene_t* s = enter_scene();
    const int32_t before = game_secs;
    click_map(*s, cell_centre({8, 8}));
    EXPECT_EQ(game_secs, before + 3600) << "one game hour";

    std::vector<int32_t> met;
    wld_move_hooks().greet = [&](const Str&, const Str&) { met.push_back(1); };
    wld_pty_t* civ = wld_pty_new({8, 8}, wpt_civ, 0, 0, 0, 2);
    ASSERT_NE(civ, nullptr);
    time_speed = 4;
    click_map(*s, cell_centre({8, 8}));
    EXPECT_EQ(game_secs, before + 3600) << "no hour with a party under the mouse";
    EXPECT_EQ(wld_hover().under.size(), 2u);
    EXPECT_EQ(met.size(), 1u) << "the civilians greet";
    EXPECT_EQ(time_speed, 0);
}

TEST_F(WldScene, TimeKeys)
{
    gen_world({60, 40}, {8, 8});
    wld_scene_t* s = enter_scene();
    struct row_t {
        int32_t key;
        int32_t speed, last;
    };
    // From a stand-still: backquote with nothing chosen stays still; "3" chooses 4; backquote
    // pauses and resumes at 4; Space the same; "1" to "4" set both.
    const row_t rows[] = {{'`', 0, 0}, {'3', 4, 4}, {'`', 0, 4}, {'`', 4, 4}, {' ', 0, 4}, {' ', 4, 4},
                          {'1', 1, 1}, {'2', 2, 2}, {'4', 8, 8}, {'`', 0, 8}, {'`', 8, 8}};
    for (const row_t& r : rows) {
        s->on_msg({UI_KEY_UP, r.key});
        EXPECT_EQ(time_speed, r.speed) << char(r.key);
        EXPECT_EQ(last_time_speed, r.last) << char(r.key);
    }
    // "h" centres the view on the party.
    wld_view().scroll_x_to(0);
    wld_view().scroll_y_to(0);
    plyr_wld_pty().pt = {35, 25};
    s->on_msg({UI_KEY_UP, 'h'});
    const rect_t c = wld_view().cell_rect({35, 25});
    EXPECT_NEAR(c.x + c.w / 2, 1350 / 2, 48);
    EXPECT_NE(wld_view().scroll_x, 0);
}

// The run button in the generated world, the speed bar in the fixed world, also after a load
// switches the world kind; what each does.
TEST_F(WldScene, TimeControlsPerWorldKind)
{
    gen_world({30, 20}, {8, 8});
    wld_scene_t* s = enter_scene();
    ASSERT_NE(s->run_btn, nullptr);
    ASSERT_EQ(s->spd_btns.size(), 5u);
    auto shown = [&] {
        std::string out = s->run_btn->shown() ? "R" : "-";
        for (btn_t* b : s->spd_btns)
            out += b->shown() ? "S" : "-";
        return out;
    };
    struct row_t {
        int adv2;
        const char* shown;
    };
    for (const row_t r : {row_t{1, "R-----"}, row_t{0, "-SSSSS"}, row_t{1, "R-----"}}) {
        world_kind = world_kind_t(r.adv2);
        frame(*s);
        EXPECT_EQ(shown(), r.shown) << "world kind " << r.adv2;
    }
    // Run button: 0 -> 1 (and the last speed 1), then back to 0.
    time_speed = 0;
    s->on_cmd({UI_COMMAND, ab_run}, s->run_btn);
    EXPECT_EQ(time_speed, 1);
    EXPECT_EQ(last_time_speed, 1);
    frame(*s);
    EXPECT_EQ(s->run_btn->icon, get_texture(Str(u"ico/spd_0"))) << "the running icon";
    s->on_cmd({UI_COMMAND, ab_run}, s->run_btn);
    EXPECT_EQ(time_speed, 0);
    frame(*s);
    EXPECT_EQ(s->run_btn->icon, get_texture(Str(u"ico/spd_1")));

    // Speed bar in the fixed world: entry i sets its speed; the pause keeps the last speed.
    world_kind = wk_fixed;
    const int32_t want[] = {0, 1, 2, 4, 8};
    for (int32_t i : {3, 0, 4, 1}) {
        s->on_cmd({UI_COMMAND, ab_spd0 + i}, s->spd_btns[size_t(i)]);
        EXPECT_EQ(time_speed, want[i]);
        frame(*s);
        for (int32_t k = 0; k < 5; ++k)
            EXPECT_EQ(s->spd_btns[size_t(k)]->has_style(ws_marked), k == i) << i << " " << k;
    }
    EXPECT_EQ(last_time_speed, 1);
    s->on_cmd({UI_COMMAND, ab_spd0}, s->spd_btns[0]);
    EXPECT_EQ(last_time_speed, 1) << "the pause is not a chosen speed";
    time_speed = 3;
    frame(*s);
    for (btn_t* b : s->spd_btns)
        EXPECT_FALSE(b->has_style(ws_marked)) << "no entry for speed 3";
}

// A speed chosen by key or on the speed bar is the speed of the next journeys; the pause is not a
// chosen speed and leaves it.
TEST_F(WldScene, ChosenSpeedDrivesTheNextJourney)
{
    gen_world({30, 20}, {5, 5});
    wld_scene_t* s = enter_scene();
    struct row_t {
        int32_t key;     // chosen, then Space pauses
        int32_t travel;  // time speed the next travel order sets
    };
    for (const row_t r : {row_t{0, 1}, row_t{'3', 4}, row_t{'4', 8}, row_t{'`', 8}, row_t{'1', 1}}) {
        if (r.key != 0)
            s->on_msg({UI_KEY_UP, r.key});
        time_speed = 0;
        wld_travel_path.clear();
        click_map(*s, cell_centre({20, 10}));
        ASSERT_FALSE(wld_travel_path.empty());
        EXPECT_EQ(time_speed, r.travel) << "after key " << char(r.key ? r.key : '-');
    }

    // The fixed world's speed bar: its entry, not the pause after it.
    world_kind = wk_fixed;
    s->on_cmd({UI_COMMAND, ab_spd0 + 2}, s->spd_btns[2]);
    s->on_cmd({UI_COMMAND, ab_spd0}, s->spd_btns[0]);
    EXPECT_EQ(time_speed, 0);
    world_kind = wk_generated;
    wld_travel_path.clear();
    ASSERT_TRUE(wld_travel_to({25, 12}, false));
    EXPECT_EQ(time_speed, 2) << "the speed bar's entry, not the pause after it";
}

// The player's token rectangles of the frames drawn while it slides.
std::vector<rect_t>& slide_rects()
{
    static std::vector<rect_t> v;
    return v;
}
// Draws and keeps the frame of a slide when a frame folder is set (the test fills it).
std::function<void()>& slide_shot()
{
    static std::function<void()> f;
    return f;
}
void record_slide(bool draw_only)
{
    EXPECT_TRUE(draw_only) << "a slide on the world map handles no events";
    slide_rects().push_back(wld_pty_rect(plyr_wld_pty()));
    if (slide_shot())
        slide_shot()();
}

// A road journey of four cells, an hour's step at a time: with smooth movement the token slides
// an eighth of a tile per drawn frame into each next cell; without it, it jumps. Either way a road
// cell takes one game hour.
TEST_F(WldScene, RoadJourneySlidesAnHourPerCell)
{
    const token_frame_fn keep = token_frame_hook();
    token_frame_hook() = &record_slide;
    struct row_t {
        bool smooth;
        size_t frames;  // drawn while sliding, for the whole journey
    };
    for (const row_t r : {row_t{true, 4 * 8}, row_t{false, 0}}) {
        SCOPED_TRACE(r.smooth ? "smooth" : "jumps");
        gen_world({30, 20}, {5, 5});
        wld_road_grid().reset(30, 20, 0);
        for (int32_t x = 5; x <= 9; ++x)
            wld_road_grid().at(x, 5) = 1;
        // The view stays put (no following), so that the frames' rectangles compare with the cells'.
        wld_disp_opts = (r.smooth ? (wld_disp_opts | wdo_soft_mov) : (wld_disp_opts & ~wdo_soft_mov)) & ~0x10000u;
        wld_scene_t* s = enter_scene();
        slide_rects().clear();
        if (r.smooth && std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            slide_shot() = [this, s] {
                if (slide_rects().size() > 12)
                    return;
                frame(*s);
                save_frame("wld_slide_" + std::to_string(slide_rects().size()) + ".png");
            };
        ASSERT_TRUE(wld_travel_to({9, 5}, false));
        ASSERT_EQ(wld_travel_path.size(), 4u);
        const int32_t secs = game_secs;
        for (int32_t h = 1; h <= 4; ++h) {
            const size_t before = slide_rects().size();
            adv_hour_step();
            EXPECT_EQ(plyr_wld_pty().pt, (pt_t{5 + h, 5})) << "hour " << h;
            EXPECT_EQ(game_secs - secs, h * 3600);
            if (!r.smooth)
                continue;
            // Frames of this cell: 6, 12, ... 48 pixels right of the cell it leaves.
            ASSERT_EQ(slide_rects().size() - before, 8u);
            const rect_t from = wld_view().cell_rect({4 + h, 5});
            for (size_t f = 0; f < 8; ++f) {
                EXPECT_EQ(slide_rects()[before + f].x, from.x + 6 * int32_t(f + 1)) << "hour " << h << " frame " << f;
                EXPECT_EQ(slide_rects()[before + f].y, from.y);
            }
        }
        EXPECT_EQ(slide_rects().size(), r.frames);
        EXPECT_TRUE(wld_travel_path.empty());
        EXPECT_EQ(time_speed, 0) << "arrived";
        EXPECT_EQ(wld_pty_rect(plyr_wld_pty()).x, wld_view().cell_rect({9, 5}).x) << "at rest, no offset";
        slide_shot() = nullptr;
        pop_scene();
    }
    wld_road_grid().reset(0, 0, 0);
    token_frame_hook() = keep;
}

TEST_F(WldScene, EnterAndResume)
{
    gen_world({30, 20}, {8, 8});
    wld_disp_opts |= 0x200;
    site_create({8, 8}, st_vlg, 0, Str(u"Ashford"));
    site_set_current(site_exact(1));
    wld_scene_t* s = enter_scene();
    EXPECT_EQ(s->kind, 1);
    EXPECT_EQ(scene_kind, 1);
    EXPECT_EQ(s->flags, 0x50006u);
    EXPECT_EQ(s->build_flags, 63u);
    EXPECT_EQ(s->zoom_steps, (std::vector<int32_t>{32, 48, 64, 96, 128, 192, 256}));
    EXPECT_EQ(cur_site(), nullptr) << "no site is current on the world map";
    EXPECT_EQ(s->blink.counter, 1) << "the party marker blinks";
    EXPECT_EQ(s->view_radius(), 8);
    EXPECT_EQ(s->viewer_pos(), (pt_t{8, 8}));
    pop_scene();
    world_kind = wk_fixed;
    s = enter_scene();
    EXPECT_EQ(s->flags, 0x20006u);
}

TEST_F(WldScene, MarkerRectangles)
{
    fixed_world({116, 28});
    plyr_wld_pty().px = {116 * 32 + 16, 28 * 32 + 16};
    const pt_t at = wld_view().map_to_screen(plyr_wld_pty().px);
    EXPECT_EQ(wld_pty_rect(plyr_wld_pty()), (rect_t{at.x - 24, at.y - 40, 48, 48}));
    // Before the scene exists: the saved view; afterwards the marker itself.
    if (!wld_scene_made()) {
        wld_vp_saved = {116 * 32 - 600, 28 * 32 - 400};
        EXPECT_EQ(pty_marker_rect(), (rect_t{600, 400, 32, 32}));
    }
    wld_scene();
    EXPECT_EQ(pty_marker_rect(), wld_pty_rect(plyr_wld_pty()));
    ASSERT_TRUE(marker_hooks().pty_rect);
    EXPECT_EQ(marker_hooks().pty_rect(1), wld_pty_rect(plyr_wld_pty()));

    gen_world({30, 20}, {4, 3});
    EXPECT_EQ(wld_pty_rect(plyr_wld_pty()), (rect_t{4 * 48, 48 + 3 * 48, 48, 48}));
}

TEST_F(WldScene, ViewSetUpPerWorldKind)
{
    struct row_t {
        int adv2;
        int32_t tile;
        rect_t scr;
        bool centre;
    };
    const sz_t scr = ui_screen_size();
    const row_t rows[] = {{1, 96, {0, 48, scr.w, scr.h - 112}, false}, {0, 32, {0, 0, scr.w, scr.h - 64}, true}};
    for (const row_t& r : rows) {
        world_kind = world_kind_t(r.adv2);
        wld_map().resize({128, 64}, 1);
        plyr_wld_pty().pt = {60, 30};
        wld_vp_saved = {320, 160};
        wld_tile_px = 128;
        wld_view_setup();
        EXPECT_EQ(wld_tile_px, r.tile);
        EXPECT_EQ(wld_view().tile, r.tile);
        EXPECT_EQ(wld_view().scr, r.scr);
        EXPECT_EQ((wld_view().flags & map_vp_centre) != 0, r.centre);
        if (r.adv2) {
            EXPECT_EQ(wld_view().scroll_x, (60 - scr.w / 2 / 96) * 96) << "the party's column in the middle";
        } else {
            EXPECT_EQ((pt_t{wld_view().scroll_x, wld_view().scroll_y}), (pt_t{320, 160})) << "the stored view";
        }
    }
    wld_map().resize({0, 0}, 0);
    wld_tile_px = 77;
    wld_view_setup();
    EXPECT_EQ(wld_tile_px, 77) << "no map, nothing set";
}

TEST_F(WldScene, CellTooltip)
{
    gen_world({30, 20}, {8, 8});
    site_create({12, 8}, st_vlg, 0, Str(u"Ashford"));
    wld_scene_t* s = enter_scene();
    point(cell_centre({3, 3}));
    frame(*s);
    Str tip;
    ASSERT_TRUE(s->cell_tip(tip));
    EXPECT_NE(wld_u8(tip).find("[003,003]"), std::string::npos) << wld_u8(tip);
    EXPECT_NE(wld_u8(tip).find("<ico=ico/pass_"), std::string::npos);

    // Over the party and the village: the cell, the party, the site, with no trailing rule.
    wld_pty_new({12, 8}, wpt_civ, 0, 0, 0, 2);
    const pt_t c = cell_centre({12, 8});
    point(c);
    frame(*s);
    frame(*s);
    ASSERT_TRUE(s->cell_tip(tip));
    const std::string t = wld_u8(tip);
    EXPECT_NE(t.find("[012,008]"), std::string::npos) << t;
    EXPECT_NE(t.find("Ashford"), std::string::npos) << t;
    EXPECT_EQ(std::count(t.begin(), t.end(), '<') > 0, true);
    EXPECT_NE(t.substr(t.size() - 4), "<hr>") << t;
    EXPECT_GE(t.find("<hr>"), t.find("[012,008]"));
}

// The fixed world draws a town's picture and the party's figure standing on their cells and reaching
// over the cells above: hovered there, the tip names the cell the drawing stands on, with the
// town's card; off the drawings it names the cell under the mouse.
TEST_F(WldScene, FixedWorldTipNamesTheCellTheDrawingStandsOn)
{
    fixed_world({116, 34});
    const wsite_t* town = nullptr;
    for (const wsite_t* w : sites_all())
        if (w->x == 116 && w->y == 34)
            town = w;
    ASSERT_NE(town, nullptr) << "the village at 116,34";
    wld_scene_t* s = enter_scene();
    const rect_t pic = site_rect_fixed(*town, wld_view());
    const rect_t fig = wld_pty_rect(plyr_wld_pty());
    const int32_t t = wld_view().tile;
    ASSERT_GE(pic.h, 3 * t) << "a picture taller than its cell";
    // A cell away from every picture and marker, for the mouse's own cell.
    const auto drawn_at = [&](pt_t p) {
        for (const wsite_t* w : sites_all())
            if (site_rect_fixed(*w, wld_view()).contains(p))
                return true;
        return fig.contains(p);
    };
    pt_t open = pt_none;
    for (int32_t dx = -10; dx <= 10 && open == pt_none; ++dx)
        for (int32_t dy = -6; dy <= 6 && open == pt_none; ++dy) {
            const pt_t c{116 + dx, 34 + dy};
            const rect_t r = wld_view().cell_rect(c);
            bool clear = true;
            for (int32_t y = r.y; y < r.y + r.h && clear; y += 4)
                for (int32_t x = r.x; x < r.x + r.w && clear; x += 4)
                    clear = !drawn_at({x, y});
            if (clear)
                open = c;
        }
    ASSERT_NE(open, pt_none);
    const rect_t open_r = wld_view().cell_rect(open);
    char open_text[16];
    std::snprintf(open_text, sizeof open_text, "[%03d,%03d]", open.x, open.y);
    const std::string name = wld_u8(town->name_text());
    const struct {
        const char* what;
        pt_t at;
        std::string cell;  // the cell the tip names
        bool card;         // the town's card follows
    } rows[] = {
        {"the figure's head, above its marker", {fig.x + fig.w / 2, fig.y - 6}, "[116,034]", true},
        {"the marker's top", {fig.x + fig.w / 2, fig.y + 2}, "[116,034]", true},
        {"the picture's top corner", {pic.x + 2, pic.y + 2}, "[116,034]", true},
        {"open map", {open_r.x + t / 2, open_r.y + t / 2}, open_text, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        point(r.at);
        frame(*s);
        frame(*s);
        if (r.card)
            ASSERT_NE(map_hover().cell, (pt_t{116, 34})) << "the point lies over another cell";
        Str tip;
        ASSERT_TRUE(s->cell_tip(tip));
        const std::string text = wld_u8(tip);
        EXPECT_EQ(text.find("[") == std::string::npos ? std::string() : text.substr(text.find("["), 9), r.cell) << text;
        EXPECT_EQ(text.find(name) != std::string::npos, r.card) << text;
    }

    // The party on open land: its marker reaches into the row above, and names the party's cell.
    plyr_wld_pty().px = {open.x * t + t / 2, open.y * t + t / 2};
    const rect_t away = wld_pty_rect(plyr_wld_pty());
    point({away.x + away.w / 2, away.y + 2});
    frame(*s);
    frame(*s);
    ASSERT_EQ(map_hover().cell, (pt_t{open.x, open.y - 1}));
    Str tip;
    ASSERT_TRUE(s->cell_tip(tip));
    EXPECT_NE(wld_u8(tip).find(open_text), std::string::npos) << wld_u8(tip);
    pop_scene();
}

TEST(WldFigures, GroupCounts)
{
    struct row_t {
        std::vector<int32_t> counts;
        std::vector<int32_t> figs;
    };
    const row_t rows[] = {
        {{3, 3, 3}, {2, 2, 2}},     // more than six in three groups: at most 2 each
        {{10, 1, 1}, {2, 1, 1}},    // 60/12 = 5 capped at 2; 0 becomes 1
        {{1, 2, 3}, {1, 2, 3}},     // six or fewer: every creature
        {{2, 2, 2}, {2, 2, 2}},
        {{10, 1}, {3, 1}},          // two groups: capped at 3
        {{12}, {12}},               // one group is never scaled
        {{4, 4, 4, 4}, {1, 1, 1, 1}},  // 24/16 = 1 each, the cap is 1
        {{5, 5, 5, 5, 5}, {1, 1, 1, 1, 1}},   // five entries: each keeps one figure
        {{20, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(wld_fig_counts(r.counts), r.figs) << ::testing::PrintToString(r.counts);
}

TEST(WldFigures, Places)
{
    struct row_t {
        int32_t n;
        std::vector<pt_t> places;  // quarters of the marker
    };
    const row_t rows[] = {
        {1, {{0, 0}}},
        {2, {{0, 1}, {2, 1}}},
        {3, {{0, 0}, {2, 0}, {1, 2}}},
        {4, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}},
        {5, {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 2}}},
        {6, {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}},
        {9, {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(wld_fig_places(r.n), r.places) << r.n;
}

}  // namespace wld_scene_test
