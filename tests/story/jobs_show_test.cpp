// Town jobs drawn headless on a seeded generated world at 1280 x 800 and 1920 x 1080: a town's job
// board with an offer selected (its full text with the world map in its room, and its target on
// the mini-map), the quest tracker expanded and collapsed holding a generated quest and three jobs
// (one met and to report back, one expired), and the quest log with its statistics tooltip.
// Frames go to OMBRATH_FRAME_DIR as PNG when that is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "gui/dlg_lv.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"
#include "scenes/town_scene.h"
#include "scenes/town_trade.h"
#include "scenes/wld_scene_test_util.h"
#include "story/gen_quests.h"
#include "story/job_board.h"
#include "story/job_txt.h"
#include "story/jobs.h"
#include "story/jobs_file.h"
#include "story/qst.h"
#include "scenes/scn_opts.h"
#include "story/qst_trk.h"
#include "story/story_bind.h"
#include "support/bundled_item_rules.h"
#include "units/save/u_adv_cfg.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"
#include "world/wmap.h"

namespace jobs_show_test {

class JobsShow : public WldSceneKit, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        kit_size = GetParam();
        WldSceneKit::SetUp();
        bundled_item_rules_load();
        story_bind();
        job_kinds_reset();
        mm_reset();
        wmm_cfg = 0x3C07FFE;
        seed_ = adv_cfg.wld_seed;
        adv_cfg.wld_seed = 4711;
        jobs_reset();
        gen_quest_reset_all();
        gen_quest_load_db();
        gen_world({60, 40}, {12, 11});
        ash = site_create({12, 10}, st_cty, 0, Str(u"Ashford"));
        ash->town_size = 8;
    ash->relation = 50;
        ash->flags |= sf_adv_guild;
        site_create({30, 14}, st_vlg, 0, Str(u"Brook"))->town_size = 2;
        site_create({44, 30}, st_cty, 0, Str(u"Cragmoor"))->town_size = 5;
        wld_free_grid().reset(60, 40, 1);
        wld_ts = 32;
        wld_map_setup();
        plyr_pty().rep = 20;
        show_qst_trks = 1;
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        if (wnd_t* w = qst_trk_wnd())
            w->show(false);
        tip_hide();
        jobs_reset();
        gen_quest_reset_all();
        gen_quest_monthly_ids().clear();
        mm_reset();
        wmm_cfg = wmm_;
        show_qst_trks = show_;
        qst_trks_exp = exp_;
        adv_cfg.wld_seed = seed_;
        qst_trk_dirty = 0;
        scene_kind = 0;
        bundled_item_rules_reset();
        WldSceneKit::TearDown();
    }
    void shot(const std::string& name)
    {
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame("jobs_" + name + "_" + std::to_string(GetParam().w) + ".png");
    }
    // A board job held by the party, taken off the board.
    job_rec_t& take(int32_t id)
    {
        auto& offers = ash->jobs;
        offers.erase(std::remove(offers.begin(), offers.end(), id), offers.end());
        plyr_pty().jobs.push_back(id);
        return *job_find(id);
    }

    wsite_t* ash = nullptr;

private:
    int32_t seed_ = 0, wmm_ = wmm_cfg, show_ = show_qst_trks, exp_ = qst_trks_exp;
};

TEST_P(JobsShow, BoardTrackerAndLog)
{
    crt_srand(99);
    job_board_gen(*ash);
    ASSERT_GE(ash->jobs.size(), 4u) << "a town of size 8 at reputation 20 and relation 50 offers several jobs";

    // The board: the town's offers, the first one selected.
    ASSERT_TRUE(enter_town(*ash));
    town_scene_t& t = town_scene();
    for (int32_t i = 0; i < t.tab_bar->count(); ++i)
        if (t.tab_bar->item_at(i)->value == 1)
            t.tab_bar->select(i);
    ASSERT_EQ(town_cur_tab, 1);
    ASSERT_EQ(t.jobs->count(), int32_t(ash->jobs.size()));
    t.jobs->select(0);
    t.on_cmd({UI_SEL_CHG, 0, 0}, t.jobs);
    const job_rec_t& first = job_by_id(ash->jobs.front());
    EXPECT_EQ(u8(t.paper->text()), u8(job_full_text(first, true)));
    pt_t target{-1, -1};
    job_target_pt(first, target);
    EXPECT_EQ(mm_state().hot_cell, target) << "the mini-map marks where the offer leads";
    EXPECT_NE(t.paper->draw_fn, nullptr) << "the paper draws the world in the text's room";
    minimap_update();
    t.refresh_hover();
    clear_screen(0xFF000000);
    t.draw();
    wnd_tree().draw_tree(&ui_desktop_wnd());
    shot("board");

    // Three jobs held: one met and to report back, one expired; and a generated quest.
    const std::vector<int32_t> offers = ash->jobs;
    job_rec_t& met = take(offers[0]);
    met.type = jt_price_survey;
    met.flags |= jf_met;
    take(offers[1]);
    job_rec_t& late = take(offers[2]);
    late.dur = 0;
    late.flags |= jf_failed;
    gen_quest_regen_all();
    ASSERT_FALSE(gen_quest_st().offers[ash->id].empty());
    gen_quest_accept(gen_quest_st().offers[ash->id].front());
    ASSERT_EQ(gen_quest_st().my.size(), 1u);

    // The tracker in the world scene, expanded then collapsed.
    t.tab_bar->select(0);
    EXPECT_EQ(t.paper->draw_fn, nullptr) << "another tab's paper has no map";
    key(27);
    EXPECT_EQ(mm_state().hot_cell, (pt_t{-1, -1})) << "leaving the town takes the offer's mark away";
    wld_scene_t* s = enter_scene();
    scene_kind = 1;
    qst_trks_exp = 1;
    minimap_update();
    qst_trk_dirty = 1;
    qst_trk_update();
    wnd_t* trk = qst_trk_wnd();
    ASSERT_NE(trk, nullptr);
    const std::string text = u8(trk->text());
    EXPECT_NE(text.find("(4)"), std::string::npos) << text;
    EXPECT_NE(text.find("Return to"), std::string::npos) << "the met survey shows where to report: " << text;
    EXPECT_NE(text.find(" expired "), std::string::npos) << text;
    EXPECT_EQ(text.find("$"), text.find("$s_qsts_nd")) << "no raw text key: " << text;
    frame(*s);
    shot("tracker_expanded");
    qst_trks_exp = 0;
    qst_trk_dirty = 1;
    qst_trk_update();
    frame(*s);
    shot("tracker_collapsed");

    // The quest log with the statistics tooltip.
    job_st().done = 3;
    job_st().failed = 1;
    int frames = 0;
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (!top)
            return;
        if (++frames == 2) {
            auto* d = static_cast<lv_dsc_dlg_t*>(top);
            d->list->select(1);
            d->dsc->set_text(d->item_dsc(d->list->item_at(1)), true);
            paint();
            wnd_t* b = qst_log_stats_btn();
            ASSERT_NE(b, nullptr);
            tip_info_t& rec = tip_record();
            tip_reset(rec);
            rec.own_text = b->tip_text;
            rec.rect = b->rect();
            rec.mode = -1;
            tip_show(rec);
            wnd_tree().draw_tree(&tip_wnd());
            shot("log");
            tip_hide();
        }
        if (frames >= 2)
            end_modal(modal_cancel);
    };
    jobs_qst_log();
    app_hooks().layout = nullptr;
    EXPECT_EQ(frames, 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JobsShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

}  // namespace jobs_show_test
