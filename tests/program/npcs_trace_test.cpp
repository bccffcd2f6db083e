// Followers in a quick start of the generated world on the real start-up: the five professions
// hired and a sage in the reserve over thirty days (capacity, travel hours, experience, supplies,
// lock picks and potions on days 10, 20 and 30, training, pay, growth), "npcs.txt" saved and read
// back, and the same slot read as a version-42 save, whose followers are renumbered. With
// OMBRATH_NPC_TRACE=1 the run prints its trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/utf.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/real_start.h"
#include "rules/session.h"
#include "story/npcs.h"
#include "story/npcs_file.h"
#include "story/npcs_town.h"
#include "story/npcs_work.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/sites.h"
#include "world/wld_clock.h"

namespace npcs_trace_test {

constexpr intptr_t quick_gen = 22;  // the main menu's quick start in the generated world
constexpr int32_t slot = 1003;

std::string file_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The slot's version file rewritten to say 42, in whichever encoding it was written.
void slot_ver_42(const std::filesystem::path& f)
{
    // Made by hand: without the slot's index, as a player edits a slot.
    std::filesystem::remove(f.parent_path() / "files.txt");
    std::string b = file_bytes(f);
    for (const std::string& from : {std::string("49"), std::string("4\0" "9", 3)}) {
        const size_t at = b.find(from);
        if (at != std::string::npos) {
            b[at + from.size() - 1] = '2';
            break;
        }
    }
    std::ofstream(f, std::ios::binary | std::ios::trunc) << b;
    // A slot of that version never held the party's last update, which came later: a version
    // number under the files that carry it is refused as a damaged slot.
    const std::filesystem::path m = f.parent_path() / "main.txt";
    std::istringstream in(file_bytes(m));
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("last_upd_my_", 0) != 0)
            out += line + "\n";
    std::ofstream(m, std::ios::binary | std::ios::trunc) << out;
}

TEST(NpcTrace, ThirtyDaysOfTheFiveProfessionsThenSavedAndRenumbered)
{
    const bool first_pending = first_start_pending;
    real_start_t start;
    int32_t game = 0, days = 0;
    int step = 0, frames = 0;
    bool busy = false;
    double gold_day29 = 0, gold_day30 = 0;
    int64_t picks_day9 = 0, picks_day10 = 0;
    std::string saved, loaded_text;
    std::vector<std::vector<int32_t>> numbers_saved, numbers_loaded;
    std::vector<int32_t> hired_before, reserve_before, hired_after, reserve_after;
    int32_t last_before = 0, last_after = 0;
    std::vector<int32_t> offered;
    auto numbers = [] {
        std::vector<std::vector<int32_t>> out;
        for (size_t i = 1; i < npc_tbl.size(); ++i) {
            const npc_rec_t& f = npc_tbl[i];
            out.push_back({f.id, f.cls, f.skl, f.lv, f.src, f.seed});
        }
        return out;
    };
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
            if (world_kind == wk_generated) {
                // The new world's own offers are set aside: the table holds only these twelve.
                npcs_reset();
                for (wsite_t* s : sites_cty_cpt())
                    if (s)
                        s->npcs.clear();
                // Offers no one hires (they grow), the five professions hired, a sage in reserve.
                std::vector<int32_t> town;
                for (int i = 0; i < 6; ++i)
                    npc_new(town, 1, npc_cls_prof, npc_skl_porter + i);
                for (int32_t s : {npc_skl_porter, npc_skl_ranger, npc_skl_sage, npc_skl_lockpick, npc_skl_potions})
                    npc_new(npcs, 1, npc_cls_prof, s);
                npc_new(bk_npcs, 1, npc_cls_prof, npc_skl_sage);
                offered = town;
                // Levels that show every effect: the sage rises each tenth day and trains the porter.
                const int32_t lvs[] = {2, 20, 3, 10, 20, 5};
                for (size_t i = 0; i < 6; ++i)
                    npc_tbl[7 + i].lv = lvs[i];
                npcs_cache_drop();
                for (unit_t* u : plyr_pty().members)
                    u->lv = 6;
                plyr_pty().gold = 100000;
                plyr_pty().sup = 0;
                game_day = 1;
                ++step;
            }
            break;
        case 2:
            // One day a frame, through the clock's own day change.
            if (game_day == 9)
                picks_day9 = pty_count_id(9124, pcnt_bag);
            if (game_day == 29)
                gold_day29 = plyr_pty().gold;
            advance_game_days(day_secs);
            ++days;
            if (game_day == 10)
                picks_day10 = pty_count_id(9124, pcnt_bag);
            if (game_day == 30) {
                gold_day30 = plyr_pty().gold;
                ++step;
            }
            break;
        case 3:
            ASSERT_TRUE(save_game(slot));
            saved = file_bytes(utf8_from_wcs(save_slot_dir(game, slot).view()) + "npcs.txt");
            numbers_saved = numbers();
            hired_before = npcs;
            reserve_before = bk_npcs;
            last_before = last_npc_id;
            EXPECT_TRUE(start_adventure(game, slot, 0));
            ++step;
            break;
        case 4:
            numbers_loaded = numbers();
            loaded_text = npcs_file_text();
            slot_ver_42(utf8_from_wcs(save_slot_dir(game, slot).view()) + "ver.txt");
            EXPECT_TRUE(start_adventure(game, slot, 0));
            ++step;
            break;
        case 5:
            hired_after = npcs;
            reserve_after = bk_npcs;
            last_after = last_npc_id;
            app_request_quit();
            ++step;
            break;
        default: break;
        }
        busy = false;
    };
    start.run();
    EXPECT_EQ(step, 6) << "the run stopped at step " << step << " after " << frames << " frames";
    EXPECT_EQ(days, 29);
    EXPECT_GT(picks_day10, picks_day9) << "the lock picker's picks on the 10th day";
    EXPECT_LT(gold_day30, gold_day29) << "the pay on the 30th day";
    EXPECT_EQ(saved, loaded_text) << "the loaded table writes the same file";
    // Trained on days 10, 20 and 30 by the sage, who rose from 3 to 6 on the way.
    ASSERT_EQ(numbers_saved.size(), 12u);
    EXPECT_EQ(numbers_saved[6][3], 5);
    EXPECT_EQ(numbers_saved[8][3], 6);
    EXPECT_EQ(saved.substr(0, 15), "last_npc_id=12 ");
    EXPECT_EQ(numbers_loaded, numbers_saved);
    // Version 42: the six offers in no list are dropped; the hired and the reserve sage numbered
    // 1 to 6 in their old order.
    EXPECT_EQ(hired_before, (std::vector<int32_t>{7, 8, 9, 10, 11}));
    EXPECT_EQ(reserve_before, (std::vector<int32_t>{12}));
    EXPECT_EQ(last_before, 12);
    EXPECT_EQ(hired_after, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(reserve_after, (std::vector<int32_t>{6}));
    // The towns' new offers follow them.
    EXPECT_GE(last_after, 6);
    game_day = 1;
    save_ver = save_ver_current;
    npcs_live_forget();
    npc_tbl_clear();
    npcs.clear();
    bk_npcs.clear();
    first_start_pending = first_pending;
}

}  // namespace npcs_trace_test
