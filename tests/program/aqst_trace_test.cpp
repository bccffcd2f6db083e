// The generated quests of a quick start in the generated world on the real start-up, over two game
// months: the month's quests and offers, the guild's first quest accepted and counted to complete by
// posted battles, its hand-in joining the guild, the next month's step, and "qsts.txt" saved and
// loaded back. With OMBRATH_AQST_TRACE=1 the run prints its trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/utf.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/real_start.h"
#include "story/gen_quests.h"
#include "story/guild.h"
#include "world/wld_clock.h"

namespace gen_quest_trace_test {

constexpr intptr_t quick_gen = 22;  // the main menu's quick start in the generated world
constexpr int32_t slot = 1002;
constexpr int32_t trial = 101;      // the bundled guild's first quest: three battles, joins the guild

TEST(AqstTrace, TwoMonthsOfTheGuildsFirstQuest)
{
    // The story's once-a-run loading is left pending for the next test, as it was found.
    const bool first_pending = first_start_pending;
    real_start_t start;
    int32_t game = 0;
    int step = 0, frames = 0;
    bool busy = false;
    std::string saved;
    gen_quest_state_t before_load;
    std::vector<int32_t> monthly1, monthly2;
    app_hooks().layout = [&] {
        if (++frames == 6000)
            app_request_quit();
        if (modal_top()) {
            end_modal(modal_ok);
            return;
        }
        if (busy || frames < 2)
            return;
        busy = true;
        switch (step) {
        case 0:
            main_menu_adv_act(quick_gen);
            game = cur_game_id;
            ++step;
            break;
        case 1:
            if (world_kind == wk_generated && gen_quest_st().map.count(trial)) {
                for (const auto& [id, q] : gen_quest_st().map)
                    if (q.kind == aqk_monthly)
                        monthly1.push_back(id);
                gen_quest_accept(trial);
                for (int i = 0; i < 3; ++i)
                    game_cmd_post(gcmd_btl_end, 2);
                ++step;
            }
            break;
        case 2:
            if (gen_quest_get(trial).state & aqs_complete) {
                EXPECT_TRUE(gen_quest_hand_in(trial));
                ++step;
            }
            break;
        case 3:
            // The next month's step alone: the days between hold nothing of the quests.
            game_day += month_len;
            app_clock_hook();
            for (const auto& [id, q] : gen_quest_st().map)
                if (q.kind == aqk_monthly)
                    monthly2.push_back(id);
            ++step;
            break;
        case 4:
            gen_quest_st().changes = 1;
            ASSERT_TRUE(save_game(slot));
            {
                const std::filesystem::path f(utf8_from_wcs(save_slot_dir(game, slot).view()) + "/qsts.txt");
                std::ifstream in(f);
                std::stringstream ss;
                ss << in.rdbuf();
                saved = ss.str();
            }
            before_load = gen_quest_st();
            EXPECT_TRUE(start_adventure(game, slot, 0));
            ++step;
            break;
        case 5:
            app_request_quit();
            ++step;
            break;
        default: break;
        }
        busy = false;
    };
    start.run();
    EXPECT_EQ(step, 6) << "the run stopped at step " << step << " after " << frames << " frames";
    EXPECT_EQ(monthly1.size(), 3u) << "three monthly quests in the first month";
    EXPECT_EQ(monthly2.size(), 3u) << "and three in the next";
    EXPECT_GE(guild_st().alv, 0) << "handing in the trial joined the guild";
    EXPECT_NE(saved.find("done_qsts=101"), std::string::npos) << saved;
    EXPECT_EQ(gen_quest_st().my, before_load.my);
    EXPECT_EQ(gen_quest_st().done, before_load.done);
    EXPECT_EQ(gen_quest_st().wld, before_load.wld);
    EXPECT_EQ(gen_quest_file_text(), saved) << "the loaded quests write the same file";
    game_day = 1;
    first_start_pending = first_pending;
}

}  // namespace gen_quest_trace_test
