// The town scene's jobs tab: the take button needs a chosen offer and room for another job and
// shows the held and allowed counts; taking asks first; the give-up button follows the jobs held
// from this town and gives one up through the picking dialog.
#include <gtest/gtest.h>

#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "gui/btn.h"
#include "gui/dlg_lv.h"
#include "gui/lv.h"
#include "scenes/town_fixture.h"
#include "story/job_prog.h"
#include "story/jobs.h"

namespace job_town_test {

class JobTown : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        job_prog_bind();
        job_st() = job_store_t();
        fix_job_towns().clear();
        // The board's rows as the jobs' texts make them: one per offer, its id as the value.
        town_hooks().jobs_fill = [](lv_t& lv, wsite_t& s) {
            for (int32_t id : s.jobs)
                lv.add_item(str_fmt(u"job %d", id), Str(), nullptr, 0, id, nullptr, nullptr);
        };
        job_hooks().confirm = [this](const Str&) {
            ++asked;
            return answer;
        };
        job_hooks().report = [](const Str&, const Str&) {};
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        job_st() = job_store_t();
        fix_job_towns().clear();
        site_set_current(nullptr);
        TownFixture::TearDown();
    }
    void offer(wsite_t& s, int32_t id)
    {
        job_rec_t j;
        j.id = id;
        j.type = jt_send_mail;
        j.src = s.id;
        j.dur = 8;
        job_st().job_map[id] = j;
        s.jobs.push_back(id);
    }
    static void command(town_scene_t& t, int32_t id) { t.on_cmd({UI_COMMAND, id}, nullptr); }
    static void choose(town_scene_t& t, int32_t row) { t.on_cmd({UI_SEL_CHG, 0, row}, t.jobs); }
    static bool enabled(const wnd_t* w) { return !w->has_style(ws_disabled); }

    int asked = 0;
    bool answer = true;
};

TEST_F(JobTown, TakeNeedsAChoiceAndRoomAndGiveUpAJobOfThisTown)
{
    wsite_t& s = town(st_vlg, 0, 500, 0);
    for (int32_t id : {1, 2, 3})
        offer(s, id);
    plyr_pty().rep = 0;  // two jobs allowed
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(s));
    town_scene_t& t = town_scene();
    for (int32_t i = 0; i < t.tab_bar->count(); ++i)
        if (t.tab_bar->item_at(i)->value == 1)
            t.tab_bar->select(i);
    ASSERT_EQ(town_cur_tab, 1);
    ASSERT_EQ(t.jobs->count(), 3);
    EXPECT_EQ(t.sel_job, 1) << "the tab's list selects its first offer";
    t.sel_job = 0;
    t.refresh_hover();
    EXPECT_FALSE(enabled(t.tabs[1].act)) << "no offer chosen";
    EXPECT_NE(u8(t.tabs[1].act->text()).find("(0/2)"), std::string::npos) << u8(t.tabs[1].act->text());
    EXPECT_FALSE(enabled(t.abort_btn)) << "no job held from here";

    choose(t, 1);
    EXPECT_EQ(t.sel_job, 2);
    EXPECT_TRUE(enabled(t.tabs[1].act));
    answer = false;
    command(t, tb_act0 + 1);
    EXPECT_EQ(asked, 1) << "taking asks first";
    EXPECT_TRUE(plyr_pty().jobs.empty());
    answer = true;
    choose(t, 1);
    command(t, tb_act0 + 1);
    EXPECT_EQ(plyr_pty().jobs, std::vector<int32_t>{2});
    EXPECT_EQ(s.jobs, (std::vector<int32_t>{1, 3})) << "the board lost the taken offer";
    choose(t, 0);
    command(t, tb_act0 + 1);
    EXPECT_EQ(plyr_pty().jobs, (std::vector<int32_t>{2, 1}));
    t.refresh_hover();
    EXPECT_NE(u8(t.tabs[1].act->text()).find("(2/2)"), std::string::npos) << u8(t.tabs[1].act->text());
    choose(t, 0);
    EXPECT_FALSE(enabled(t.tabs[1].act)) << "no room for a third job";
    const int before = asked;
    command(t, tb_act0 + 1);
    EXPECT_EQ(asked, before) << "a full list does not even ask";
    EXPECT_TRUE(enabled(t.abort_btn));

    // Giving up: the dialog picks the first row (job 2), the penalty is 0 and confirmed.
    app_hooks().layout = [] {
        if (dynamic_cast<lv_dsc_dlg_t*>(modal_top()))
            end_modal(modal_ok);
    };
    command(t, tb_abort_qst);
    EXPECT_EQ(plyr_pty().jobs, std::vector<int32_t>{1});
    EXPECT_EQ(job_st().aborted, 1);
    leave_town();
}

}  // namespace job_town_test
