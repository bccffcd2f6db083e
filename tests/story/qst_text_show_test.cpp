// A quest's story text reaches the player as the game's command route shows it: a stage's text
// pages in the tale dialog, a passing notice stands in a message box; the quest waits until the
// player closes the window.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "gui/dlg.h"
#include "gui/tale_dlg.h"
#include "gui/wnd_kit.h"
#include "rules/session.h"
#include "story/qst.h"
#include "story/qst_keys.h"
#include "story/story_bind.h"
#include "support/hook_census_gen.h"

namespace qst_text_show_test {

class QstTextShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        script_context().lua_ex_t::open();
        world_kind = wk_fixed;
        game_mode = gm_adv;
        game_cmd_queue_clear();
        qst_reset_all();
        qst_st().keys.clear();
        qst_show_hook() = [](int32_t, int32_t) {};
        story_bind();
        // Each frame of a window's modal run: what it shows is noted and the page turned or its
        // button clicked.
        app_hooks().layout = [this] {
            if (++frames > 300) {
                end_modal(modal_quit);
                return;
            }
            auto* d = dynamic_cast<dlg2_t*>(modal_top());
            if (d == nullptr || d->std_btns.empty())
                return;
            auto* tale = dynamic_cast<tale_dlg_t*>(d);
            seen += std::string(tale ? "tale" : "box") + ":";
            if (tale)
                seen += u8(tale->text->text()) + (tale->next_on() ? " (more)" : "");
            seen += ";";
            if (tale && tale->next_on())
                click_wnd(tale->next_btn);
            else
                click_wnd(d->std_btns.front());
        };
    }
    void TearDown() override
    {
        qst_reset_all();
        qst_st().keys.clear();
        game_cmd_queue_clear();
        script_context().close();
        world_kind = world_kind_t(world_);
        game_mode = mode_;
        WndRenderKit::TearDown();
    }
    // Every queued command through the game's route, as the frame hands them on.
    void play_cmds()
    {
        while (auto c = game_cmd_take(false))
            app_cmd_default(*c);
    }

    std::string seen;  // "tale:<page shown>;" or "box:;" per frame of a window
    int frames = 0;

private:
    hook_state_guard_t hooks_;
    int world_ = world_kind;
    game_mode_t mode_ = game_mode;
};

TEST_F(QstTextShow, AStagesTextPagesInTheTaleDialogAndANoticeInABox)
{
    ASSERT_EQ(luaL_dostring(script_context().L,
                            "qsts = { [9] = { k = 'nine', n = 'Nine', d = 'D.', "
                            "{ n = 'Read', d = 'Read.', msg = 'The road forks.{p}North lies the pass.' }, "
                            "{ n = 'Go', d = 'Go.', dst_site = 77 } } }"),
              0);
    qst_load_keys();
    ASSERT_TRUE(qst_grant(9, gcmd_flags_quiet));
    qst_tick();
    ASSERT_TRUE(qst_st().msg_pending) << "the stage's text is on its way";
    play_cmds();
    EXPECT_EQ(seen, "tale:The road forks. (more);tale:North lies the pass.;");
    EXPECT_FALSE(qst_st().msg_pending) << "the quest goes on once the dialog is closed";

    seen.clear();
    game_cmd_post(gcmd_show_text, 0).s2 = Str(u"Nothing here.");
    play_cmds();
    EXPECT_EQ(seen, "box:;") << "a passing notice is a message box";
}

}  // namespace qst_text_show_test
