// The generated quests drawn headless with the bundled texts, pictures and quest templates, at
// 1280 x 800 and 1920 x 1080: the world map with its site, world-quest and target markers and a
// hovered marker's text; the quest window offering an ordinary and a world quest and handing one
// in; the town scene's quest bar. Frames go to OMBRATH_FRAME_DIR as PNG when that is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "app/cycles.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/str_test_util.h"
#include "gui/dlg.h"
#include "gui/tool_bar.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"
#include "scenes/town_fixture.h"
#include "scenes/wld_scene_test_util.h"
#include "story/gen_quests.h"
#include "story/story_bind.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "units/save/u_adv_cfg.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"

namespace gen_quest_show_test {

class AqstShow : public WldSceneKit, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        kit_size = GetParam();
        WldSceneKit::SetUp();
        bundled_item_rules_load();
        story_bind();
        seed_ = adv_cfg.wld_seed;
        adv_cfg.wld_seed = 777;
        gen_quest_reset_all();
        gen_quest_load_db();
        gen_world({40, 24}, {10, 10});
        guild = site_create({12, 10}, st_cty, 0, Str(u"Ashford"));
        guild->flags |= sf_adv_guild | sf_bank;
        site_create({20, 14}, st_vlg, 0, Str(u"Brook"));
        wld_free_grid().reset(40, 24, 1);
    }
    void TearDown() override
    {
        gen_quest_reset_all();
        gen_quest_monthly_ids().clear();
        adv_cfg.wld_seed = seed_;
        scene_kind = 0;
        bundled_item_rules_reset();
        WldSceneKit::TearDown();
    }
    void shot(const std::string& name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name + "_" + std::to_string(GetParam().w) + ".png");
    }
    // One world frame with the markers drawn where the frame's render hook draws them.
    void world_frame(wld_scene_t& s)
    {
        frame(s);
        clear_screen(0xFF000000);
        s.draw();
        ui_render_phase = 1;
        app_render_hook();
        ui_render_phase = 0;
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    // Runs the quest window once: frame 2 drawn and saved, then closed with the result.
    int32_t window(int32_t id, int32_t mode, int32_t result, const std::string& name)
    {
        int frames = 0;
        app_hooks().layout = [&] {
            wnd_t* top = modal_top();
            if (top == nullptr)
                return;
            if (++frames == 2) {
                paint();
                titles.push_back(u8(static_cast<dlg2_t*>(top)->title_text));
                shot(name);
            }
            if (frames >= 2)
                end_modal(result);
        };
        const bool ok = gen_quest_open_dlg(id, mode);
        app_hooks().layout = nullptr;
        EXPECT_EQ(frames, 2) << name;
        return ok;
    }

    wsite_t* guild = nullptr;
    std::vector<std::string> titles;

private:
    int32_t seed_ = 0;
};

TEST_P(AqstShow, MarkersAndWindows)
{
    gen_quest_regen_all();
    ASSERT_TRUE(gen_quest_st().map.count(101)) << "the guild's first quest of the bundled templates";
    EXPECT_EQ(gen_quest_get(101).bsite, guild->id);
    ASSERT_FALSE(gen_quest_st().offers[guild->id].empty());

    // Offered: an ordinary quest, accepted.
    EXPECT_TRUE(window(101, aqm_offer, modal_ok, "aqst_offer"));
    EXPECT_TRUE(gen_quest_active(101));
    // The world quests: switched on, placed, one offered on its cell.
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    gen_quest_place_wld_qsts();
    ASSERT_FALSE(gen_quest_st().wld.empty());
    const gen_quest_cell_t cell = gen_quest_st().wld.front();
    EXPECT_FALSE(window(cell.id, aqm_offer, modal_cancel, "aqst_world_offer"));

    // The world map: the guild town's marker, the world-quest cells and a target marker.
    wld_pty_new({16, 13}, wpt_mons, 0, 0, 0, 3);
    gen_quest_rebuild_targets();
    ASSERT_FALSE(gen_quest_st().tgts.empty()) << "the nearest monsters are the target of the battles to win";
    wld_scene_t* s = enter_scene();
    ASSERT_EQ(scene_kind, 1);
    point(cell_centre(cell.pt));
    world_frame(*s);
    world_frame(*s);
    Str tip;
    ASSERT_TRUE(s->cell_tip(tip));
    const std::string t = u8(tip);
    EXPECT_NE(t.find("Trouble in the Wilds"), std::string::npos) << t;
    EXPECT_NE(t.find("Objectives"), std::string::npos) << "a world quest's marker shows its quest text: " << t;
    // The hover text as the map's tooltip shows it beside the cell.
    tip_info_t& rec = tip_record();
    tip_reset(rec);
    rec.own_text = tip;
    rec.rect = wld_view().cell_rect(cell.pt);
    rec.mode = -1;
    tip_show(rec);
    ASSERT_TRUE(tip_visible());
    wnd_tree().draw_tree(&tip_wnd());
    shot("aqst_world_map");
    tip_hide();

    // Handing in the accepted quest with its rewards.
    for (gen_quest_obj_t& o : gen_quest_get(101).objs)
        o.prg = o.amt;
    gen_quest_check_all(false);
    EXPECT_TRUE(window(101, aqm_hand_in, modal_ok, "aqst_hand_in"));
    EXPECT_FALSE(gen_quest_active(101));
    EXPECT_EQ(gen_quest_st().done.back(), 101);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "New quest");
    EXPECT_EQ(titles[1], "World quest: Trouble in the Wilds");
    EXPECT_EQ(titles[2], "Quest completed");
}

// On the mini-map a world quest's mark is its large icon at half the icon square, and pointing at
// it frames it and gives the quest's text as the mini-map's tooltip.
TEST_P(AqstShow, MiniMapQuestMarksAreHalfSizeAndTakeTheHover)
{
    const std::array<int32_t, 3> keep{wmm_cfg, wmm_isz, wld_mm_x_t};
    mm_reset();
    wmm_cfg = 0x3C07FFE;  // shown in every scene, every icon layer on
    wmm_isz = 16;
    wld_mm_x_t = 1000;    // 10 pixels a cell
    gen_quest_regen_all();
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    gen_quest_place_wld_qsts();
    // A world quest's cell with no other mark beside it (a neighbour's square would overlap).
    const std::vector<gen_quest_marker_t> marks = gen_quest_markers();
    auto alone = [&](pt_t c) {
        return std::none_of(marks.begin(), marks.end(), [&](const gen_quest_marker_t& m) {
            return m.pt != c && std::abs(m.pt.x - c.x) <= 1 && std::abs(m.pt.y - c.y) <= 1;
        });
    };
    const auto found = std::find_if(gen_quest_st().wld.begin(), gen_quest_st().wld.end(),
                                    [&](const gen_quest_cell_t& c) { return alone(c.pt); });
    ASSERT_NE(found, gen_quest_st().wld.end());
    const gen_quest_cell_t cell = *found;
    wld_scene_t* s = enter_scene();
    cycles_reset();         // a case before this one may have left the pulse anywhere
    update_cycles_by(0.5);  // the pulse at its brightest
    auto mm_frame = [&] {
        minimap_update();
        world_frame(*s);
    };
    mm_frame();
    const mm_state_t& mm = mm_state();
    const rect_t r = minimap_icon_rect(cell.pt);
    // Away from the mark: drawn inside the middle half only.
    point({mm.area.x + 2, mm.area.y + 2});
    mm_frame();
    // A logical point's pixel: the window may be smaller than the logical screen.
    auto px = [&](int32_t x, int32_t y) {
        const sz_t scr = ui_screen_size();
        return pixel(x * kit_size.w / scr.w, y * kit_size.h / scr.h);
    };
    shot("aqst_mini_map_marks");
    const uint32_t corner = px(r.x + 1, r.y + 1), middle = px(r.x + r.w / 2, r.y + r.h / 2);
    minimap_icons_choice(wmm_i_qst);
    mm_frame();
    EXPECT_EQ(px(r.x + 1, r.y + 1), corner) << "the icon square's corner stays clear";
    EXPECT_NE(px(r.x + r.w / 2, r.y + r.h / 2), middle) << "the mark lies in the middle";
    minimap_icons_choice(wmm_i_qst);
    // Over the mark: the hover is the quest's, with its text.
    point({r.x + r.w / 2, r.y + r.h / 2});
    mm_frame();
    EXPECT_EQ(mm.hot_kind, 2);
    EXPECT_EQ(mm.tip_rect, r);
    const std::string t = u8(mm.tip_text);
    EXPECT_NE(t.find("Trouble in the Wilds"), std::string::npos) << t;
    shot("aqst_mini_map_mark");
    cycles_reset();
    mm_reset();
    wmm_cfg = keep[0];
    wmm_isz = keep[1];
    wld_mm_x_t = keep[2];
}

// The game's own confirmation: abandoning an accepted quest from its window asks in a box;
// cancelled, the quest stays; agreed, it is given up.
TEST_P(AqstShow, AbandoningAQuestAsksInABoxFirst)
{
    const hook_state_guard_t hooks;
    gen_quest_regen_all();
    ASSERT_TRUE(gen_quest_st().map.count(101));
    gen_quest_accept(101);
    ASSERT_TRUE(gen_quest_active(101));
    const int32_t second = -3;  // the window's second button ("Abandon")
    int boxes = 0;
    int32_t answer = modal_cancel;
    app_hooks().layout = [&] {
        if (modal_top() == nullptr)
            return;
        ++boxes;
        end_modal(boxes % 2 == 1 ? second : answer);
    };
    EXPECT_FALSE(gen_quest_open_dlg(101, 0));
    EXPECT_EQ(boxes, 2) << "the quest's window, then the box";
    EXPECT_TRUE(gen_quest_active(101)) << "cancelled: still held";
    answer = modal_ok;
    EXPECT_FALSE(gen_quest_open_dlg(101, 0));
    EXPECT_EQ(boxes, 4);
    EXPECT_FALSE(gen_quest_active(101)) << "agreed: given up";
}

INSTANTIATE_TEST_SUITE_P(Sizes, AqstShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

}  // namespace gen_quest_show_test

namespace gen_quest_town_show_test {

// The quest bar of a guild town: one button per quest offered there, which opens its window.
class AqstTownShow : public TownFixture, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        town_kit = GetParam();
        TownFixture::SetUp();
        story_bind();
        gen_quest_reset_all();
        gen_quest_load_db();
        world_kind = wk_generated;
        wld_map().resize({40, 24}, 1);
        plyr_wld_pty().pt = {10, 11};
    }
    void TearDown() override
    {
        gen_quest_reset_all();
        gen_quest_monthly_ids().clear();
        gen_quest_bar_refresh();
        wld_map().resize({0, 0}, 0);
        world_kind = world_kind_t(adv2_);
        TownFixture::TearDown();
    }

    hook_state_guard_t hooks;
    int adv2_ = world_kind;
};

TEST_P(AqstTownShow, TheQuestBarOfAGuildTown)
{
    wsite_t& s = town(st_cty, 5000, 300, 0);
    s.flags |= sf_adv_guild | sf_licence;
    s.town_size = 6;
    gen_quest_regen_all();
    const std::vector<int32_t> offered = gen_quest_st().offers[s.id];
    ASSERT_GE(offered.size(), 2u) << "the guild's first quest and the monthly ones";
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    ASSERT_EQ(scene_kind, 4);
    gen_quest_bar_refresh();
    tool_bar_t* bar = nullptr;
    for (wnd_t* c : current_scene_wnd()->children)
        if (auto* b = dynamic_cast<tool_bar_t*>(c); b && b->shown() && b->btn_count() == int32_t(offered.size()))
            bar = b;
    ASSERT_NE(bar, nullptr) << "a shown bar with one button per offered quest";
    t.refresh_hover();
    clear_screen(0xFF000000);
    t.draw();
    wnd_tree().draw_tree(&ui_desktop_wnd());
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("aqst_town_bar_" + std::to_string(GetParam().w) + ".png");
    // Its first button opens the first quest offered, in offer mode.
    std::vector<std::pair<int32_t, int32_t>> shown;
    gen_quest_hooks().dlg = [&](int32_t id, int32_t mode) {
        shown.push_back({id, mode});
        return int32_t(modal_cancel);
    };
    wnd_t* first = nullptr;
    for (wnd_t* c : bar->children)
        if (dynamic_cast<tool_btn_t*>(c) && !first)
            first = c;
    ASSERT_NE(first, nullptr);
    bar->on_msg({UI_COMMAND}, first);
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{offered[0], aqm_offer}}));
    gen_quest_hooks() = gen_quest_hooks_t();
}

INSTANTIATE_TEST_SUITE_P(Sizes, AqstTownShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

}  // namespace gen_quest_town_show_test
