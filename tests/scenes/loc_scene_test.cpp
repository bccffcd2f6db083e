// The local-map scene driven by scripted mouse messages at 1280 x 800 and 1920 x 1080: presses
// and releases in a site level and in a field, the commands they post and how the scene acts on
// them when they come back, the action mode and cursor of the hover, the cell tooltip, the door
// of a field's edge and the mini-map. Frames go to OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "maps/loc_gen.h"
#include "maps/loc_tpl.h"
#include "maps/map_opts.h"
#include "maps/tmap.h"
#include "rules/skl.h"
#include "scenes/loc_act.h"
#include "scenes/loc_scene.h"
#include "scenes/scn_opts.h"
#include "scenes/token_ani.h"
#include "scenes/town_fixture.h"
#include "scenes/wld_scene.h"
#include "support/two_tone_tex.h"
#include "world/wld_opts.h"
#include "support/hook_census_gen.h"
#include "app/ani.h"
#include "rules/cond.h"
#include "scenes/loc_maps.h"
#include "scenes/skill_choices.h"
#include "world/adv_state.h"
#include "world/loc_pty_add.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"

namespace loc_scene_test {

// Legend: '.' grass, '#' rock wall, 'T' pine stand (fell timber), 'G' granite (quarry stone,
// a skill nobody has), '@' the party on grass.
void rows_to_map(loc_map_t& m, const std::vector<std::string>& rows, pt_t& party)
{
    const int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size());
    m.params.sz = {w, h};
    m.params.grnd = 1000;
    m.resize({w, h}, 1000);
    m.explored.reset(w, h, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const char ch = rows[size_t(y)][size_t(x)];
            m.tiles.at(x, y) = ch == '#' ? 1100 : ch == 'T' ? 1300 : ch == 'G' ? 1310 : 1000;
            if (ch == '@')
                party = {x, y};
        }
    m.rebuild_costs();
}

void no_frame(bool) {}

class LocScene : public TownFixture, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        town_kit = GetParam();
        TownFixture::SetUp();
        load_loc_maps();
        load_skls();
        frame_ = token_frame_hook();
        token_frame_hook() = &no_frame;
        opts_ = {lmm_vis, loc_god, god_view, loc_fast};
        loc_god = god_view = 0;
        loc_fast = 1;
        plyr_pty().members.front()->skls[4003];
        // Every check fails: the work still clears the tile, and no logs weigh the party down.
        loc_act_hooks().check = [](int32_t, int32_t) { return loc_chk_t{}; };
        game_cmd_queue_clear();
    }
    void TearDown() override
    {
        token_frame_hook() = frame_;
        loc_act_hooks() = loc_act_hooks_t{};
        lmm_vis = opts_[0];
        loc_god = opts_[1];
        god_view = opts_[2];
        loc_fast = opts_[3];
        loc_state().map = nullptr;
        loc_state().plan.clear();
        loc_state().work.reset();
        loc_state().batch = false;
        loc_fld = 0;
        loc_lyr = 0;
        loc_flip = 0;
        loc_set_pt(pt_none);
        map_hover() = {};
        game_cmd_queue_clear();
        loc_maps_clear();
        TownFixture::TearDown();
    }
    // The map current, in a field (fld) or a site level, the scene shown with the view at its origin.
    loc_scene_t& show(const std::vector<std::string>& rows, bool field)
    {
        pt_t party = pt_none;
        rows_to_map(map, rows, party);
        loc_state().map = &map;
        loc_fld = field ? 100010005 : 0;
        loc_lyr = field ? -1 : 1;
        loc_set_pt(party);
        loc_fov_update(party);
        show_ground_scene_t::activate();
        loc_scene_activate(field ? loc_df_field : loc_df_site);
        loc_scene_t& s = loc_scene();
        s.view.scroll_x_to(0);
        s.view.scroll_y_to(0);
        return s;
    }
    void hover(loc_scene_t& s, pt_t c)
    {
        const rect_t r = s.view.cell_rect(c);
        const sz_t scr = ui_screen_size();
        mouse_to((r.x + r.w / 2) * kit_size.w / scr.w, (r.y + r.h / 2) * kit_size.h / scr.h);
        s.refresh_hover();
    }
    // A logical point's pixel: the window may be smaller than the logical screen.
    uint32_t px(int32_t x, int32_t y) const
    {
        const sz_t scr = ui_screen_size();
        return pixel(x * kit_size.w / scr.w, y * kit_size.h / scr.h);
    }
    void frame(loc_scene_t& s)
    {
        s.refresh_hover();
        clear_screen(0xFF000000);
        s.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    void save(const std::string& name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name + "_" + std::to_string(GetParam().w) + ".png");
    }
    // The codes waiting in the game command queue, taken.
    static std::vector<int32_t> posted()
    {
        std::vector<int32_t> v;
        while (auto c = game_cmd_take(false))
            v.push_back(c->code);
        return v;
    }
    // A press at one cell and a release at another.
    void drag(loc_scene_t& s, pt_t from, pt_t to, uint32_t down, uint32_t up)
    {
        hover(s, from);
        press(down);
        hover(s, to);
        release(up);
    }

    loc_map_t map;
    token_frame_fn frame_ = nullptr;
    std::array<int32_t, 4> opts_{};
};

const std::vector<std::string> grove = {
    "..........",
    "..@.TT....",
    "....TT....",
    "...G......",
    "..........",
};

TEST_P(LocScene, ADragMarksInASiteLevelButNotInAField)
{
    loc_scene_t& s = show(grove, false);
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.view.tile, 64);
    // The trees hide what stands behind them: everything explored, so the drag reaches it all.
    map.explored.fill(1);
    drag(s, {3, 0}, {5, 3}, UI_LBTN_DOWN, UI_LBTN_UP);
    std::vector<pt_t> planned;
    for (const auto& [c, act] : loc_state().plan)
        planned.push_back(c);
    // The granite has no skill in the party: it is planned to be cleared by hand.
    EXPECT_EQ(planned, (std::vector<pt_t>{{3, 3}, {4, 1}, {4, 2}, {5, 1}, {5, 2}}));
    EXPECT_EQ(loc_state().plan.at({3, 3}).op, 2010);
    EXPECT_EQ(posted(), std::vector<int32_t>{gcmd_site_acts_go});
    hover(s, {4, 1});
    frame(s);
    save("loc_plan");

    // A right drag takes a part off again and posts nothing.
    drag(s, {4, 0}, {5, 1}, UI_RBTN_DOWN, UI_RBTN_UP);
    EXPECT_EQ(loc_state().plan.size(), 3u);
    EXPECT_TRUE(posted().empty());

    // The same drag in a field marks nothing.
    loc_state().plan.clear();
    loc_scene_t& f = show(grove, true);
    drag(f, {3, 0}, {5, 3}, UI_LBTN_DOWN, UI_LBTN_UP);
    EXPECT_TRUE(loc_state().plan.empty());
    EXPECT_TRUE(posted().empty());
}

TEST_P(LocScene, ClicksPostTheirCommands)
{
    struct row_t {
        const char* what;
        bool field;
        pt_t at;          // cell pressed and released over
        uint32_t down;    // press code (0: none)
        uint32_t up;      // release code
        std::vector<int32_t> want;
    };
    const std::vector<row_t> rows = {
        {"site: left on the hovered cell", false, {1, 1}, UI_LBTN_DOWN, UI_LBTN_UP, {gcmd_loc_lclick}},
        {"site: right on one cell", false, {1, 1}, UI_RBTN_DOWN, UI_RBTN_UP, {gcmd_loc_rclick}},
        {"site: middle on the hovered cell", false, {1, 1}, UI_MBTN_DOWN, UI_MBTN_UP, {gcmd_loc_mclick}},
        {"site: a release with no press", false, {1, 1}, 0, UI_LBTN_UP, {}},
        {"field with an action: left", true, {1, 1}, 0, UI_LBTN_UP, {gcmd_loc_lclick}},
        {"field with an action: right", true, {1, 1}, 0, UI_RBTN_UP, {gcmd_loc_rclick}},
        {"field: middle does nothing", true, {1, 1}, UI_MBTN_DOWN, UI_MBTN_UP, {}},
        {"field without an action (unexplored)", true, {9, 4}, 0, UI_LBTN_UP, {}},
    };
    for (const row_t& r : rows) {
        loc_scene_t& s = show(grove, r.field);
        hover(s, r.at);
        if (r.field && r.at == pt_t{1, 1})
            EXPECT_EQ(loc_state().act_mode, la_walk) << r.what;
        if (r.down != 0)
            press(r.down);
        release(r.up);
        EXPECT_EQ(posted(), r.want) << r.what;
    }
}

TEST_P(LocScene, CommandsAreActedOnWhenTheyComeBack)
{
    loc_scene_t& s = show(grove, false);
    hover(s, {4, 1});
    EXPECT_EQ(loc_state().act_mode, 2020);
    EXPECT_EQ(ui_frame_cursor, skl_op_get(2020).csr);
    press(UI_LBTN_DOWN);
    release(UI_LBTN_UP);
    EXPECT_EQ(map.tiles.at(4, 1), 1300) << "nothing happens before the queue runs";
    EXPECT_EQ(game_cmd_queue_size(), 1u);
    for (auto c = game_cmd_take(false); c; c = game_cmd_take(false))
        s.on_game_cmd(*c);
    EXPECT_EQ(map.tiles.at(4, 1), 1000) << "the tree was felled";

    // A middle click plans and works every explored tree.
    for (pt_t c : {pt_t{5, 1}, pt_t{4, 2}, pt_t{5, 2}})
        EXPECT_EQ(map.tiles.at(c), 1300);
    hover(s, {5, 1});
    press(UI_MBTN_DOWN);
    release(UI_MBTN_UP);
    for (auto c = game_cmd_take(false); c; c = game_cmd_take(false))
        s.on_game_cmd(*c);
    for (pt_t c : {pt_t{5, 1}, pt_t{4, 2}, pt_t{5, 2}})
        EXPECT_EQ(map.tiles.at(c), 1000) << c.x << "," << c.y;
}

TEST_P(LocScene, HoverActionAndTooltip)
{
    loc_scene_t& s = show(grove, false);
    struct row_t {
        pt_t at;
        int32_t act;
        const char* has;  // in the tooltip ("" for none)
    };
    const row_t rows[] = {
        {{4, 1}, 2020, "Fell Timber"},
        {{3, 3}, 2010, "Quarry Stone"},  // the tile's own operation and its skill, after a rule
        {{1, 1}, la_walk, ""},
        {{9, 4}, 0, ""},                 // unexplored
    };
    for (const row_t& r : rows) {
        hover(s, r.at);
        EXPECT_EQ(loc_state().act_mode, r.act) << r.at.x << "," << r.at.y;
        EXPECT_EQ(ui_frame_cursor, r.act != 0 ? skl_op_get(r.act).csr : loc_csr_none);
        Str tip;
        const bool any = loc_cell_tip_text(tip);
        EXPECT_EQ(any, *r.has != 0) << u8(tip);
        if (any)
            EXPECT_NE(u8(tip).find(r.has), std::string::npos) << u8(tip);
        // A gathering cell tells what each mouse button does, in words.
        const bool gathers = r.act >= 2010 && r.act <= 2060;
        EXPECT_EQ(u8(tip).find("plan this cell; drag to plan an area") != std::string::npos, gathers) << u8(tip);
        EXPECT_EQ(u8(tip).find("plan every cell like it") != std::string::npos, gathers) << u8(tip);
        EXPECT_EQ(u8(tip).find("s_gather"), std::string::npos) << u8(tip);
        EXPECT_FALSE(u8(tip).size() >= 4 && u8(tip).substr(u8(tip).size() - 4) == "<hr>") << u8(tip);
    }
    hover(s, {4, 1});
    frame(s);
    save("loc_tile_tip");
}

TEST_P(LocScene, APartyOnAFieldsEdgeMayLeave)
{
    const std::vector<std::string> edge = {
        "....@.....",
        "..........",
        "....TT....",
    };
    lmm_vis = 1;
    loc_scene_t& s = show(edge, true);
    hover(s, {4, 0});
    EXPECT_EQ(loc_state().act_mode, la_leave);
    Str tip;
    ASSERT_TRUE(loc_cell_tip_text(tip));
    EXPECT_EQ(u8(tip), u8(get_text(u"n_op_leave").n)) << "the final rule is cut";
    // Inside the field the same hover is plain walking.
    hover(s, {4, 1});
    EXPECT_EQ(loc_state().act_mode, la_walk);
    hover(s, {4, 0});
    loc_minimap_update();
    frame(s);
    save("loc_field_door");
    EXPECT_TRUE(loc_mm_state().shown);
    EXPECT_EQ(loc_mm_state().reserved_w, 320);
}

// The game's own way out of a field: leaving asks first, then the world map is shown.
TEST_P(LocScene, LeavingAFieldAsksThenShowsTheWorldMap)
{
    const hook_state_guard_t hooks;
    loc_maps_hooks().confirm = nullptr;
    loc_maps_hooks().show_world = nullptr;
    show(grove, true);
    ASSERT_EQ(scene_kind, 2);
    int boxes = 0;
    app_hooks().layout = [&boxes] {
        if (modal_top() == nullptr)
            return;
        ++boxes;
        end_modal(modal_ok);
    };
    loc_leave();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(loc_fld, 0);
    EXPECT_EQ(scene_kind, 1) << "the world map";
    EXPECT_EQ(current_scene(), &wld_scene());
}

// A level and a field whose party stands by the far right edge, centred as an entry centres them:
// the party's cell is on screen, at the screen's half width in whole cells (the view may scroll
// half a view past the map's edge).
TEST_P(LocScene, TheViewIsCentredOnAPartyAtTheEdge)
{
    std::vector<std::string> wide(12, std::string(40, '.'));
    wide[0] = wide[11] = std::string(40, '#');
    wide[6][37] = '@';
    for (const bool field : {false, true}) {
        loc_scene_t& s = show(wide, field);
        loc_view_centre();
        const rect_t c = s.view.cell_rect(loc_pt);
        const sz_t scr = ui_screen_size();
        EXPECT_EQ(c.x, scr.w / 2 / s.view.tile * s.view.tile) << (field ? "field" : "level");
        EXPECT_TRUE(s.view.scr.contains({c.x, c.y}) && s.view.scr.contains({c.x + c.w - 1, c.y + c.h - 1}));
        // The mouse over the party, away from the edges that scroll the view.
        hover(s, loc_pt);
        frame(s);
        save(field ? "loc_entry_field_edge" : "loc_entry_level_edge");
    }
}

TEST_P(LocScene, TheMiniMapShowsOnlyInAFieldWithItsSwitchOn)
{
    struct row_t {
        int32_t vis;
        bool field;
        bool shown;
    };
    for (const row_t r : {row_t{0, true, false}, row_t{1, true, true}, row_t{1, false, false}}) {
        lmm_vis = r.vis;
        loc_scene_t& s = show(grove, r.field);
        frame(s);
        loc_minimap_update();
        EXPECT_EQ(loc_mm_state().shown, r.shown) << r.vis << r.field;
        EXPECT_EQ(loc_mm_state().reserved_w, r.shown ? 320 : 0);
    }
    // The cell size fits the map into the window; a map without cells has no mini-map.
    EXPECT_EQ(loc_mm_layout({320, 320}, {64, 24}).cell, 5);
    EXPECT_EQ(loc_mm_layout({320, 320}, {64, 24}).org, (pt_t{0, 100}));
    EXPECT_EQ(loc_mm_layout({320, 320}, {400, 10}).cell, 1);
    EXPECT_EQ(loc_mm_layout({320, 320}, {0, 24}).cell, 0);
    EXPECT_EQ(loc_mm_layout({320, 320}, {24, 0}).cell, 0);
}

TEST_P(LocScene, FieldOfViewIsStoppedByObstaclesAndKeptAsExplored)
{
    // A tree's walking class blocks sight on a local map, though it flies clear (class 2).
    const std::vector<std::string> wall = {
        "..........",
        "..@.T.....",
        "..........",
    };
    loc_scene_t& s = show(wall, false);
    EXPECT_TRUE(loc_in_view({3, 1}));
    EXPECT_TRUE(loc_in_view({4, 1})) << "the tree itself is seen";
    EXPECT_FALSE(loc_in_view({6, 1})) << "behind the tree";
    EXPECT_TRUE(map.is_explored_pt({3, 1}));
    EXPECT_FALSE(map.is_explored_pt({6, 1}));
    // The party moves on: what it saw stays explored but leaves the view.
    loc_set_pt({9, 1});
    loc_fov_update({9, 1});
    EXPECT_TRUE(map.is_explored_pt({1, 1}));
    EXPECT_TRUE(s.is_explored({1, 1}));
    EXPECT_FALSE(s.in_view({1, 1}));
    god_view = 1;
    EXPECT_TRUE(s.in_view({1, 1})) << "reveal-all";
}

TEST_P(LocScene, AWorkAtHalfProgress)
{
    crt_srand(20261215);
    loc_map_make(map, 1, 40, 20, 0);
    loc_state().map = &map;
    loc_fld = 0;
    loc_lyr = 1;
    pt_t party{10, 8};
    for (int32_t y = 7; y <= 9; ++y)
        for (int32_t x = 9; x <= 11; ++x)
            map.tiles.at(x, y) = 1000;
    map.tiles.at(11, 8) = 1300;
    map.tiles.at(12, 9) = 1300;
    map.tiles.at(13, 9) = 1300;
    map.rebuild_costs();
    loc_set_pt(party);
    loc_fov_update(party);
    show_ground_scene_t::activate();
    loc_scene_activate(loc_df_site);
    loc_scene_t& s = loc_scene();
    s.view.scroll_x_to(0);
    s.view.scroll_y_to(0);
    loc_state().plan[{12, 9}] = {2020, 12, 9};
    loc_state().plan[{13, 9}] = {2020, 13, 9};
    loc_state().work = loc_act_t{2020, 11, 8};
    loc_state().work_pct = 50;
    hover(s, {11, 8});
    frame(s);
    // The bar's filled half and its empty half differ.
    const rect_t r = s.view.cell_rect({11, 8});
    EXPECT_NE(pixel(r.x + r.w / 4, r.y + r.h - 4), pixel(r.x + r.w * 3 / 4, r.y + r.h - 4));
    save("loc_work_half");
    loc_state().work.reset();
}

// A field's found trap and its parties as the player sees them: the trap's tooltip naming the trap
// the menu is titled with, the trap disarmed, a party to treat hailing the party when first seen,
// its treatment and exit words, and a boss band's notice.
TEST_P(LocScene, AFieldsTrapAndItsPartiesAsThePlayerSeesThem)
{
    const std::vector<std::string> field = {
        "............",
        "..@.........",
        "............",
        "............",
    };
    const loc_maps_hooks_t mh = loc_maps_hooks();
    const x_skl_hooks_t xh = x_skl_hooks();
    std::string title;
    int32_t choose = 58;
    loc_maps_hooks().skill_menu = [&](const Str& t, const std::vector<Str>&, const std::vector<int32_t>&,
                                      const std::vector<int32_t>&, const rect_t&) {
        title = u8(t);
        return choose;
    };
    x_skl_hooks().use_x_skl = [](x_skl_opts_t& o, const std::vector<int32_t>& v, const std::map<int32_t, Str>*) {
        o.texts.assign(v.size(), Str());
    };
    x_skl_hooks().adv_evt_resolve = [](int32_t, x_skl_opts_t&, Str&, bool, const std::vector<int32_t>*) { return 1; };
    // Floating texts and notices are drawn over the frame as the run loop draws them.
    auto shown = [&](loc_scene_t& sc) {
        frame(sc);
        ani_step_layer(0);
        ani_step_layer(af_layer_top);
    };
    loc_scene_t& s = show(field, true);
    map.tiles.at(4, 1) = 4100;
    hover(s, {4, 1});
    EXPECT_EQ(loc_state().act_mode, la_skill_menu);
    Str tip;
    ASSERT_TRUE(loc_cell_tip_text(tip));
    shown(s);
    save("loc_trap_tip");
    loc_skill_menu();
    EXPECT_EQ(title, u8(tip));
    EXPECT_EQ(map.tiles.at(4, 1), 4101);
    EXPECT_EQ(loc_pt, (pt_t{3, 1}));
    shown(s);
    save("loc_trap_disarmed");
    hover(s, {4, 1});
    ASSERT_TRUE(loc_cell_tip_text(tip));
    EXPECT_EQ(u8(tip), title + " (" + u8(get_text(u"s_dsmed").n) + ")");
    shown(s);
    save("loc_trap_disarmed_tip");

    const std::vector<int32_t> cure = conds_cure;
    conds_cure = {20};
    wld_pty_t* t = loc_pty_add_one({6, 2}, 3, u"Lost Pilgrims", 1, 3, u"The travellers hail you.", u"They go their way.", 0);
    t->conds = {20};
    loc_ptys_notice();
    shown(s);
    save("loc_party_hail");
    hover(s, {6, 2});
    shown(s);
    hover(s, {6, 2});
    EXPECT_EQ(loc_state().act_mode, la_skill_menu) << "a party with a curable condition";
    ASSERT_TRUE(loc_cell_tip_text(tip));
    shown(s);
    save("loc_party_tip");
    choose = 40;
    loc_skill_menu();
    EXPECT_EQ(title.rfind(u8(get_text(u"s_trt").n), 0), 0u) << title;
    EXPECT_EQ(t->act, wpa_leave);
    shown(s);
    save("loc_party_treated");

    loc_pty_add_boss({11, 3}, 9, u"Skarn the Cruel", {8, 11}, 2, 4, u"You go no further!", u"");
    loc_ptys_notice();
    shown(s);
    save("loc_boss_notice");

    ani_mgr().clear();
    s.hov_pty = nullptr;
    s.hov_ptys.clear();
    loc_ptys_clear();
    loc_ptys_del().clear();
    loc_maps_hooks() = mh;
    x_skl_hooks() = xh;
    conds_cure = cure;
    game_cmd_queue_clear();
}

// The party's token faces the way it last stepped on the local map (loc_flip), whatever the world
// party's own facing says. Its sprite is white on the left and blue on the right.
TEST_P(LocScene, ThePartysTokenFacesTheWayItLastStepped)
{
    const uint32_t white = 0xFFFFFFFF, blue = 0xFF0000FF;
    img_cache_add(Str(u"pc_sprites/t_lr"), two_tone_tex(32, 32, white, blue), Str());
    const Str img = plyr_pty().members.front()->img;
    plyr_pty().members.front()->img = Str(u"pc_sprites/t_lr");
    const uint32_t opts = wld_disp_opts, flags = plyr_wld_pty().flags;
    wld_disp_opts = (wld_disp_opts | wdo_pty_first_member) & ~(wdo_pty_bob | wdo_plyr_blink);
    god_view = 1;  // the members known, so their own sprites drawn
    loc_scene_t& s = show(grove, false);
    // The sprite stands at its own size on the bottom of the party's cell.
    auto left_right = [&] {
        frame(s);
        const rect_t r = loc_pty_rect();
        const int32_t x = r.x + (r.w - 32) / 2, y = r.y + r.h - 16;
        return std::pair{px(x + 8, y), px(x + 24, y)};
    };
    plyr_wld_pty().flags |= wpf_mirror;
    loc_flip = 0;
    EXPECT_EQ(left_right(), std::pair(white, blue)) << "the world party's facing is not the token's";
    int32_t flip = loc_flip;
    token_dir_flip(flip, {2, 1}, {3, 1});
    loc_flip = flip;
    EXPECT_EQ(left_right(), std::pair(blue, white)) << "mirrored after a step right";
    save("loc_token_mirrored");
    plyr_wld_pty().flags = flags;
    wld_disp_opts = opts;
    plyr_pty().members.front()->img = img;
}

// A joined tile (flag 0x2) draws its quarters from its "_a" sheet, joined to its own layer: an
// overlay ground tile by the ground layer, a cell's own tile by the tile layer. The sheet's quarter
// rows have colours of their own; a lone tile takes rows 2 and 5, one among its kind rows 4 and 3.
TEST_P(LocScene, JoinedTilesDrawFromTheirSheetByTheirOwnLayer)
{
    ASSERT_EQ(luaL_dostring(script_context().L, "loc_tiles[1500] = { k = 'hedge', n = 'Hedge', mov = 6, flags = 0x2 }"), 0);
    loc_maps_clear();
    load_loc_maps();
    ASSERT_EQ(loc_tile_by_id(1500).flags, 0x2);
    const uint32_t rows[8] = {0xFF404040, 0xFF505050, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF606060, 0xFF707070};
    {
        SDL_Surface* f = SDL_CreateRGBSurfaceWithFormat(0, 128, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int k = 0; k < 8; ++k) {
            SDL_Rect band{0, k * 32, 128, 32};
            SDL_FillRect(f, &band, rows[k]);
        }
        auto sheet = std::make_unique<tex_t>();
        sheet->adopt(SDL_CreateTextureFromSurface(sdl_renderer(), f));
        SDL_FreeSurface(f);
        SDL_SetTextureScaleMode(sheet->sdl(), SDL_ScaleModeNearest);
        img_cache_add(Str(u"loc_tiles/1500_a"), std::move(sheet), Str());
    }
    god_view = 1;
    loc_scene_t& s = show({"..........", "..@.......", "..........", "..........", ".........."}, false);
    map.ground.reset(map.width(), map.height(), 1000);
    // A lone hedge in the ground layer under plain tiles (every tile cell alike).
    map.ground.at(4, 2) = 1500;
    // A lone hedge in the tile layer over earth (every ground cell alike).
    for (int32_t y = 1; y <= 3; ++y)
        for (int32_t x = 6; x <= 8; ++x)
            map.ground.at(x, y) = 1001;
    map.tiles.at(7, 2) = 1500;
    // A hedge among hedges in the ground layer.
    for (int32_t y = 2; y <= 4; ++y)
        for (int32_t x = 0; x <= 2; ++x)
            map.ground.at(x, y) = 1500;
    map.tiles.at(1, 3) = 0;
    map.rebuild_costs();
    frame(s);
    save("loc_joined_tiles");
    auto quarters = [&](pt_t c) {
        const rect_t r = s.view.cell_rect(c);
        return std::vector<uint32_t>{px(r.x + r.w / 4, r.y + r.h / 4), px(r.x + r.w * 3 / 4, r.y + r.h / 4),
                                     px(r.x + r.w / 4, r.y + r.h * 3 / 4), px(r.x + r.w * 3 / 4, r.y + r.h * 3 / 4)};
    };
    const std::vector<uint32_t> lone{rows[2], rows[2], rows[5], rows[5]}, among{rows[4], rows[4], rows[3], rows[3]};
    EXPECT_EQ(quarters({4, 2}), lone) << "the overlay joins by the ground layer";
    EXPECT_EQ(quarters({7, 2}), lone) << "the own tile joins by the tile layer";
    EXPECT_EQ(quarters({1, 3}), among) << "rows 3 and 4 of the sheet";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LocScene, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const auto& i) { return std::to_string(i.param.w); });

}  // namespace loc_scene_test
