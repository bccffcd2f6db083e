// The quest window of the first quest drawn headless with the bundled texts and pictures: finished
// (mode 2, every check met, the rewards) and granted (mode 0, the objectives). Each frame is saved
// as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/str_test_util.h"
#include "gui/dlg.h"
#include "story/qst.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"

namespace qst_dlg_show_test {

// Runs the modal quest window with no user present: the fixture plants a layout hook that counts
// its calls while a modal window is up, captures the title and picture on the second, then ends
// the modal loop so that qst_show can return. The test reads what the hook left in frames and
// title, and checks the body texts separately through qst_win_text1 and qst_win_text2. The hook
// has to be in place before qst_show is called, since nothing else here closes the window.
class QstDlgShow : public ScriptShowKit, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_battle_rules_load();
        world_kind = wk_fixed;
        qst_reset_all();
        qst_load_keys();
        app_hooks().layout = [this] {
            wnd_t* top = modal_top();
            if (top == nullptr)
                return;
            if (++frames == 2) {
                paint();
                // The title is copied while the window is still up, because the test looks at it
                // only after qst_show has returned.
                title = u8(static_cast<dlg2_t*>(top)->title_text);
                save_frame("qst_window_mode" + std::to_string(GetParam()) + ".png");
            }
            if (frames >= 2)
                end_modal(modal_ok);
        };
    }
    void TearDown() override
    {
        qst_reset_all();
        game_cmd_queue_clear();
        world_kind = world_kind_t(adv2_);
        bundled_battle_rules_reset();
        ScriptShowKit::TearDown();
    }

    hook_state_guard_t hooks;
    int frames = 0;
    std::string title;
    // Initialised at construction, before SetUp changes world_kind, so TearDown can put the
    // earlier value back.
    int adv2_ = world_kind;
};

TEST_P(QstDlgShow, FirstQuestWindow)
{
    const int32_t mode = GetParam();
    const int32_t id = qst_id_by_key("letter_south");
    ASSERT_EQ(id, qst_first_id) << "the bundled story names its first quest";
    qst_t& q = qst_get(id);
    ASSERT_EQ(q.stages.size(), 2u);
    // Puts the quest on the last of its two stages by hand, so no ticks or game commands are
    // needed to finish it.
    if (mode == 2) {
        q.stage = 1;
        q.state = qs_done;
    }
    const std::string second = u8(qst_win_text2(q, mode));
    qst_show(id, mode);
    EXPECT_EQ(frames, 2) << "the window ran modal and was drawn";
    EXPECT_NE(title.find(mode == 2 ? "Quest completed" : "New quest"), std::string::npos) << title;
    
    if (mode == 2) {
        EXPECT_NE(second.find("Rewards"), std::string::npos) << second;
        // The first quest gives 150 experience, 40 gold and two healing draughts: a line each, with
        // its amount.
        const std::pair<const char*, const char*> rewards[] = {
            {"Experience", ">x150<"}, {"Gold", ">x40<"}, {"Healing Draught", ">x2<"}};
        for (const auto& [name, count] : rewards) {
            const size_t at = second.find(name);
            ASSERT_NE(at, std::string::npos) << name << " in " << second;
            // The search stays within the reward's own line, so an amount on another line cannot
            // match; a last line without a newline runs to the end of the text.
            const size_t end = second.find('\n', at);
            EXPECT_NE(second.substr(at, end == std::string::npos ? end : end - at).find(count), std::string::npos)
                << name << " " << count << " in " << second;
        }
        EXPECT_EQ(u8(qst_win_text1(q, mode)).find("qst_chk_0"), std::string::npos);
    } else {
        EXPECT_NE(second.find("Objectives"), std::string::npos) << second;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, QstDlgShow, ::testing::Values(0, 2));

}  // namespace qst_dlg_show_test
