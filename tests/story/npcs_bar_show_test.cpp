// The followers' windows drawn headless with the bundled texts and pictures, at 1280 x 800 and
// 1920 x 1080: a city of size 8 with its two bars of offers and the hire box over a sage (hired
// when confirmed; refused at the hire limit), the hired bar and the reserve button beside the
// party's unit bar on the world map, and the reserve box. Frames go to OMBRATH_FRAME_DIR as PNG
// when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "gui/bar.h"
#include "gui/btn.h"
#include "gui/dlg.h"
#include "gui/sel_box.h"
#include "gui/wnd_seams.h"
#include "rules/skl.h"
#include "scenes/town_fixture.h"
#include "scenes/wld_scene_test_util.h"
#include "story/npcs.h"
#include "story/npcs_bar.h"
#include "story/npcs_town.h"
#include "story/story_bind.h"
#include "support/bundled_unit_rules.h"
#include "units/make/u_random_pcs.h"

namespace npcs_bar_show_test {

const std::vector<int32_t> team{3030, 3034, 3044, 4005, 4009};

// A run of a modal box: on its second frame the script sees the dialog; the run then ends with the
// result the script returns.
struct box_run_t {
    int frames = 0;
    std::function<int32_t(wnd_t* top)> script;
};

void run_box(box_run_t& run, const std::function<void()>& open)
{
    app_hooks().layout = [&run] {
        wnd_t* top = modal_top();
        if (top == nullptr)
            return;
        if (++run.frames == 2)
            end_modal(run.script(top));
        else if (run.frames > 60)
            end_modal(modal_quit);
    };
    open();
    app_hooks().layout = nullptr;
}

class NpcsTownShow : public TownFixture, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        town_kit = GetParam();
        TownFixture::SetUp();
        bundled_unit_rules_load();
        story_bind();
        team_ = skls_team;
        skls_team = team;
        npc_prof_cycle_reset();
        npcs_reset();
        portraits_init();
        world_kind = wk_generated;
        wld_map().resize({40, 24}, 1);
        plyr_wld_pty().pt = {10, 11};
    }
    void TearDown() override
    {
        npcs_wnds_destroy();
        npcs_reset();
        npcs_del_units();
        npc_prof_cycle_reset();
        portraits_reset();
        skls_team = team_;
        wld_map().resize({0, 0}, 0);
        world_kind = world_kind_t(adv2_);
        bundled_unit_rules_reset();
        TownFixture::TearDown();
    }
    void shot(const std::string& name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name + "_" + std::to_string(GetParam().w) + ".png");
    }
    // A player's click on a bar's item: the mouse over it, the left button pressed and released.
    void click_item(bar_t& bar, int32_t row)
    {
        const rect_t r = bar.item_rect(row);
        const pt_t p{r.x + r.w / 2, r.y + r.h / 2};
        mouse_to(p.x, p.y);
        // The screen is smaller than the kit's window: the point is taken as a logical one.
        set_mouse_logical_pos(p);
        track_hover();
        press();
        release();
    }
    void draw_town()
    {
        town_scene().refresh_hover();
        clear_screen(0xFF000000);
        town_scene().draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }

    hook_state_guard_t hooks;
    int adv2_ = world_kind;
    std::vector<int32_t> team_;
};

TEST_P(NpcsTownShow, ACityOfSizeEightOffersFollowersAndHiresASage)
{
    wsite_t& s = town(st_cty, 5000, 5000, 0);
    s.town_size = 8;
    rnd_seed(81);
    town_npcs_gen(s.npcs, s.id, s.town_size);
    int32_t sage = 0;
    for (int32_t id : s.npcs)
        if (npc_by_idx(id).skl == npc_skl_sage)
            sage = id;
    ASSERT_NE(sage, 0) << "a city of size 8 always offers a sage";
    std::vector<int32_t> profs, others;
    npcs_town_split(s.npcs, profs, others);
    ASSERT_FALSE(profs.empty());
    ASSERT_FALSE(others.empty());

    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    ASSERT_EQ(scene_kind, 4);
    npcs_frame();
    const npcs_wnds_t& w = npcs_wnds();
    ASSERT_NE(w.town_prof, nullptr);
    ASSERT_NE(w.town_other, nullptr);
    EXPECT_TRUE(w.town_prof->shown());
    EXPECT_TRUE(w.town_other->shown());
    EXPECT_FALSE(w.hired->shown()) << "nobody hired yet";
    EXPECT_FALSE(w.bk_btn->shown());
    EXPECT_EQ(w.town_prof->count(), int32_t(profs.size()));
    EXPECT_EQ(w.town_other->count(), int32_t(others.size()));
    // Both stand on the foot bar's top, 8 pixels off it; the professionals at the right edge.
    const sz_t scr = ui_screen_size();
    const int32_t foot = town_scene().foot_bar->h;
    EXPECT_EQ(w.town_prof->x + w.town_prof->w, scr.w - 8);
    EXPECT_EQ(w.town_prof->y + w.town_prof->h, scr.h - foot - 8);
    EXPECT_EQ(w.town_other->x, scr.w - w.town_prof->w - w.town_other->w - 16);
    EXPECT_EQ(w.town_other->y + w.town_other->h, scr.h - foot - 8);
    EXPECT_EQ(w.town_prof->item_at(0)->tip, str_fmt(u"#npc_%d", profs[0]));
    draw_town();
    shot("npcs_town_bars");

    // A click on the sage in its bar opens the hire box; confirmed, the sage is hired.
    const int32_t row = w.town_prof->find_value(sage);
    ASSERT_GE(row, 0) << "the sage is a professional";
    const double gold = plyr_pty().gold;
    const int32_t fee = npc_fee(npc_by_idx(sage));
    box_run_t run;
    std::string text, title;
    bool ok_enabled = false;
    run.script = [&](wnd_t* top) {
        auto* d = dynamic_cast<mmo_dlg_t*>(top);
        EXPECT_NE(d, nullptr);
        if (!d)
            return int32_t(modal_cancel);
        text = u8(d->msg_lbl->text());
        title = u8(d->title_text);
        ok_enabled = d->ok_btn->enabled_chain();
        draw_town();
        wnd_tree().draw_tree(top);
        shot("npcs_hire_box");
        return int32_t(modal_ok);
    };
    run_box(run, [&] { click_item(*w.town_prof, row); });
    EXPECT_EQ(run.frames, 2);
    EXPECT_TRUE(ok_enabled);
    EXPECT_EQ(title, "Message");
    EXPECT_NE(text.find("ico96="), std::string::npos) << "the portrait first: " << text;
    EXPECT_NE(text.find("Fee: "), std::string::npos) << text;
    EXPECT_EQ(npcs, (std::vector<int32_t>{sage}));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, gold - fee);
    EXPECT_EQ(std::count(s.npcs.begin(), s.npcs.end(), sage), 0);
    npcs_frame();
    EXPECT_TRUE(w.hired->shown()) << "the hired bar beside the unit bar";
    EXPECT_EQ(w.town_prof->count(), int32_t(profs.size()) - 1);

    // At the limit the OK button stays off, and nothing is hired whatever ends the box.
    plyr_pty().rep = -5;  // room for two
    npcs.push_back(others[0]);
    const int32_t next = profs[0] == sage ? profs[1] : profs[0];
    run.frames = 0;
    run.script = [&](wnd_t* top) {
        auto* d = dynamic_cast<mmo_dlg_t*>(top);
        ok_enabled = d && d->ok_btn->enabled_chain();
        return int32_t(modal_ok);
    };
    const double before = plyr_pty().gold;
    run_box(run, [&] { npcs_hire_box(next); });
    EXPECT_FALSE(ok_enabled);
    EXPECT_EQ(npcs.size(), 2u);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, before);
}

TEST_P(NpcsTownShow, HiringTheOnlyOfferHidesBothBarsAndDismissingBringsItBack)
{
    wsite_t& s = town(st_cty, 5000, 5000, 0);
    s.town_size = 1;
    std::vector<int32_t> one;
    npc_new(one, s.id, npc_cls_prof, 3030);
    s.npcs = one;
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    npcs_frame();
    const npcs_wnds_t& w = npcs_wnds();
    EXPECT_TRUE(w.town_prof->shown());
    EXPECT_FALSE(w.town_other->shown()) << "no others offered";
    ASSERT_TRUE(npcs_hire(one[0]));
    npcs_frame();
    EXPECT_FALSE(w.town_prof->shown());
    EXPECT_FALSE(w.town_other->shown());
    EXPECT_TRUE(w.hired->shown());
    // Dismissed from the hired bar's box: back in the town's bar, the hired bar gone.
    box_run_t run;
    std::string ok_caption;
    run.script = [&](wnd_t* top) {
        auto* d = dynamic_cast<mmo_dlg_t*>(top);
        if (d)
            ok_caption = u8(d->ok_btn->text());
        return int32_t(modal_ok);
    };
    run_box(run, [&] { click_item(*w.hired, 0); });
    EXPECT_EQ(ok_caption, "Dismiss");
    EXPECT_TRUE(npcs.empty());
    EXPECT_EQ(s.npcs, one);
    npcs_frame();
    EXPECT_TRUE(w.town_prof->shown());
    EXPECT_FALSE(w.hired->shown());
}

INSTANTIATE_TEST_SUITE_P(Sizes, NpcsTownShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

class NpcsWorldShow : public WldSceneKit, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        kit_size = GetParam();
        WldSceneKit::SetUp();
        bundled_unit_rules_load();
        story_bind();
        team_ = skls_team;
        exp_ = skls_rd_exp;
        skls_team = team;
        skls_rd_exp = {25, 40};
        npc_prof_cycle_reset();
        npcs_reset();
        portraits_init();
        game_mode = gm_adv;
        gen_world({40, 24}, {10, 10});
    }
    void TearDown() override
    {
        npcs_wnds_destroy();
        npcs_reset();
        npcs_del_units();
        npc_prof_cycle_reset();
        portraits_reset();
        skls_team = team_;
        skls_rd_exp = exp_;
        game_mode = mode_;
        world_kind = world_kind_t(adv2_);
        scene_kind = 0;
        bundled_unit_rules_reset();
        WldSceneKit::TearDown();
    }
    void shot(const std::string& name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name + "_" + std::to_string(GetParam().w) + ".png");
    }

    hook_state_guard_t hooks;
    game_mode_t mode_ = game_mode;
    int adv2_ = world_kind;
    std::vector<int32_t> team_, exp_;
};

TEST_P(NpcsWorldShow, TheHiredBarAndReserveButtonStandBesideTheUnitBar)
{
    rnd_seed(81);
    std::vector<int32_t> made;
    town_npcs_gen(made, 0, 8);
    ASSERT_GE(made.size(), 6u);
    wld_scene_t* s = enter_scene();
    ASSERT_EQ(scene_kind, 1);
    const pt_t a = s->npc_anchor;
    const npcs_wnds_t& w = npcs_wnds();

    // Only a reserve: the button 4 pixels left of the unit bar, vertically centred on it.
    npcs_bk_set({made[4], made[5]});
    npcs_frame();
    EXPECT_FALSE(w.hired->shown());
    ASSERT_TRUE(w.bk_btn->shown());
    EXPECT_EQ(w.bk_btn->x + w.bk_btn->w, a.x - 4);
    EXPECT_EQ(w.bk_btn->y + w.bk_btn->h / 2, a.y);

    // Three hired: their bar 12 pixels left of the unit bar, the button 4 pixels left of it.
    npcs_relink({made[0], made[1], made[2]});
    npcs_frame();
    ASSERT_TRUE(w.hired->shown());
    EXPECT_EQ(w.hired->count(), 3);
    EXPECT_EQ(w.hired->w, 3 * 40);
    EXPECT_EQ(w.hired->x + w.hired->w, a.x - 12);
    EXPECT_EQ(w.hired->y + w.hired->h / 2, a.y);
    EXPECT_EQ(w.bk_btn->x + w.bk_btn->w, w.hired->x - 4);
    frame(*s);
    shot("npcs_world_bars");

    // The reserve box: one row per reserve follower; the picked one leaves the reserve.
    box_run_t run;
    int32_t rows = 0;
    std::string title;
    run.script = [&](wnd_t* top) {
        auto* d = dynamic_cast<chks_dlg_t*>(top);
        EXPECT_NE(d, nullptr);
        if (!d)
            return int32_t(modal_cancel);
        rows = d->list->count();
        title = u8(d->base_title);
        EXPECT_EQ(d->w, 800);
        d->list->toggle_check(1);
        d->update();
        frame(*s);
        wnd_tree().draw_tree(top);
        shot("npcs_reserve_box");
        return int32_t(modal_ok);
    };
    const int32_t last = last_npc_id;
    run_box(run, [&] { w.bk_btn->notify({UI_COMMAND, 0, 0, 0, 0}); });
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(title, "Reserve followers");
    EXPECT_EQ(bk_npcs, (std::vector<int32_t>{made[4]}));
    EXPECT_EQ(last_npc_id, last) << "the dropped keep their records";

    // In the battle scene both are hidden.
    scene_kind = 7;
    npcs_frame();
    EXPECT_FALSE(w.hired->shown());
    EXPECT_FALSE(w.bk_btn->shown());
}

INSTANTIATE_TEST_SUITE_P(Sizes, NpcsWorldShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

}  // namespace npcs_bar_show_test
