// The dialog that picks the held job to give up, drawn headless at two screen sizes over the
// bundled texts: the town's held jobs as rows (the other town's job left out), the second row
// chosen. Each frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/str_test_util.h"
#include "gui/dlg.h"
#include "gui/dlg_lv.h"
#include "scenes/town_fixture.h"
#include "story/job_prog.h"
#include "story/job_txt.h"
#include "story/jobs.h"
#include "support/hook_census_gen.h"

namespace job_abort_show_test {

class JobAbortShow : public TownFixture, public ::testing::WithParamInterface<sz_t> {
protected:
    JobAbortShow() { town_kit = GetParam(); }
    void SetUp() override
    {
        TownFixture::SetUp();
        job_st() = job_store_t();
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        job_st() = job_store_t();
        site_set_current(nullptr);
        TownFixture::TearDown();
    }
    void hold(int32_t id, int32_t type, int32_t from, int32_t to)
    {
        job_rec_t j;
        j.id = id;
        j.type = type;
        j.src = from;
        j.dst = to;
        j.dur = 12;
        j.pay = 150;
        j.max_v = 5;
        job_st().job_map[id] = j;
        plyr_pty().jobs.push_back(id);
    }
};

TEST_P(JobAbortShow, HeldJobsOfThisTown)
{
    wsite_t& here = town(st_vlg, 0, 500, 0);
    wsite_t* there = site_create({30, 30}, st_cty, 0, str_from_utf8("Morrow"));
    site_set_current(&here);
    hold(1, jt_send_mail, here.id, there->id);
    hold(2, jt_kill_mons, here.id, 0);
    hold(3, jt_send_mail, there->id, here.id);
    int frames = 0;
    std::string title, rows, desc;
    app_hooks().layout = [&] {
        auto* d = dynamic_cast<lv_dsc_dlg_t*>(modal_top());
        if (!d || ++frames != 2)
            return;
        title = u8(d->title_text);
        for (int32_t i = 0; i < d->list->count(); ++i)
            rows += std::to_string(d->list->item_at(i)->value) + " ";
        d->list->select(1);
        d->dsc->set_text(d->item_dsc(lv_marked_item(d->list)), true);
        desc = u8(d->item_dsc(lv_marked_item(d->list)));
        paint();
        save_frame("job_abort_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png");
        end_modal(modal_ok);
    };
    EXPECT_EQ(job_abort_pick(), 2);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(title, "Give up a job");
    EXPECT_EQ(rows, "1 2 ") << "the jobs from this town, in the order taken";
    EXPECT_EQ(desc, u8(job_full_text(job_by_id(2), true))) << "the row's description is the job's full text";
    app_hooks().layout = [&] {
        if (modal_top())
            end_modal(modal_cancel);
    };
    EXPECT_EQ(job_abort_pick(), 0) << "cancelled";
}

// The game's own confirmation: giving up a job asks in a box; cancelled, the job stays held; agreed,
// it is gone.
TEST_P(JobAbortShow, GivingUpAJobAsksInABoxFirst)
{
    const hook_state_guard_t hooks;
    wsite_t& here = town(st_vlg, 0, 5000, 0);
    wsite_t* there = site_create({30, 30}, st_cty, 0, str_from_utf8("Morrow"));
    site_set_current(&here);
    hold(1, jt_send_mail, here.id, there->id);
    job_hooks().confirm = nullptr;
    int boxes = 0;
    int answer = modal_cancel;
    app_hooks().layout = [&] {
        if (!modal_top())
            return;
        ++boxes;
        end_modal(answer);
    };
    EXPECT_FALSE(job_abort(1));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(plyr_pty().jobs, (std::vector<int32_t>{1})) << "cancelled: still held";
    answer = modal_ok;
    EXPECT_TRUE(job_abort(1));
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(plyr_pty().jobs.empty()) << "agreed: given up";
    game_cmd_queue_clear();
}

// The game's own report: a letter brought to its town is paid and reported in a box titled as a
// finished quest.
TEST_P(JobAbortShow, ADeliveredLetterIsPaidAndReportedInABox)
{
    const hook_state_guard_t hooks;
    wsite_t& here = town(st_vlg, 0, 500, 0);
    wsite_t* there = site_create({30, 30}, st_cty, 0, str_from_utf8("Morrow"));
    hold(1, jt_send_mail, here.id, there->id);
    site_set_current(there);
    job_hooks().report = nullptr;
    int boxes = 0;
    std::string title;
    app_hooks().layout = [&] {
        auto* d = dynamic_cast<dlg2_t*>(modal_top());
        if (!d)
            return;
        ++boxes;
        title = u8(d->title_text);
        end_modal(modal_ok);
    };
    job_on_site(*there);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(title, "Quest completed");
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 650.0) << "the job's 150 gold paid";
    EXPECT_TRUE(plyr_pty().jobs.empty());
    game_cmd_queue_clear();
}

// The game's own question before an ambush: the escort's robbers are shown in a box; engaging
// fights them, fleeing fails the escort.
TEST_P(JobAbortShow, AnAmbushAsksWhetherToEngageOrFlee)
{
    const hook_state_guard_t hooks;
    wsite_t& here = town(st_vlg, 0, 500, 0);
    wsite_t* there = site_create({30, 30}, st_cty, 0, str_from_utf8("Morrow"));
    site_set_current(nullptr);
    hold(1, jt_escort_caravan, here.id, there->id);
    job_hooks().engage = nullptr;
    int fights = 0;
    job_hooks().fight = [&fights](const enc_spec_t&) { return ++fights, 2; };
    int boxes = 0;
    int32_t answer = modal_ok;
    app_hooks().layout = [&] {
        if (!modal_top())
            return;
        ++boxes;
        end_modal(answer);
    };
    job_escort_ambush(1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(fights, 1) << "engaged";
    EXPECT_EQ(plyr_pty().jobs, (std::vector<int32_t>{1})) << "won: the escort goes on";
    answer = modal_cancel;
    job_escort_ambush(1);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(fights, 1) << "fled: no battle";
    EXPECT_TRUE(plyr_pty().jobs.empty()) << "fled: the escort failed";
    game_cmd_queue_clear();
}

INSTANTIATE_TEST_SUITE_P(Sizes, JobAbortShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace job_abort_show_test
