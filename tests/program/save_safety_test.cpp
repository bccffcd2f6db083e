// What the player's saves must never lose, in the real start-up: a quick save whose files fail one
// at a time is never "Game saved." and leaves the slot as it was; a slot without its counter of
// character ids hands a recruit a new id; the load dialog's list moves no file of a damaged slot,
// and choosing that slot says what is wrong with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/atomic_file.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "gui/box.h"
#include "menus/adv_start.h"
#include "menus/load_dlg.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/folder_files.h"
#include "program/real_start.h"
#include "scenes/adv_scene.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/wld_clock.h"
#include "world/wld_gen.h"

namespace save_safety_test {

namespace fs = std::filesystem;
using folder_files::files_of;

fs::path slot_path(int32_t game, int32_t slot) { return fs::path(utf8_from_wcs(save_slot_dir(game, slot).view())); }

// Heard: what the game writes into the message log while it lives, one line each.
struct heard_t {
    heard_t()
    {
        msg_log_hook() = [this](const Str& t) {
            text += u8(t) + "\n";
            if (keep)
                keep(t);
        };
    }
    ~heard_t() { msg_log_hook() = keep; }
    std::string text;
    std::function<void(const Str&)> keep = msg_log_hook();
};

struct world_row_t {
    const char* name;
    intptr_t quick_start;  // the main menu's quick start of the world
};

class QuickSaveFails : public ::testing::TestWithParam<world_row_t> {};

// F5 with each open or write of the slot's files failing in turn, as a full disk fails it: the
// player reads that the game was not saved, never "Game saved.", and the slot holds the save before.
TEST_P(QuickSaveFails, EveryFailedFileSaysNotSavedAndKeepsTheSlot)
{
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    std::map<std::string, std::string> old_files;
    std::vector<std::string> wrong;  // the failures whose save did not go as it must
    int failed = 0;
    bool whole_saved = false;
    std::string saved_text;
    start.run_steps({
        [&] { main_menu_adv_act(GetParam().quick_start); },
        [&] {
            saved_text = u8(get_text(u"game_saved").n);
            const auto f5 = [] { adv_scene_hooks().save_key(key_f1 + 4); };
            f5();
            const fs::path slot = slot_path(cur_game_id, 1);
            old_files = files_of(slot);
            game_secs += 60;
            plyr_pty().gold += 321;
            for (int n = 1; n < 2000; ++n) {
                heard_t heard;
                file_fault_fail_at(n);
                f5();
                const bool hit = file_fault_fail_count() >= n;
                file_fault_fail_at(0);
                const std::string& said = heard.text;
                if (!hit) {
                    whole_saved = files_of(slot) != old_files && said.find(saved_text) != std::string::npos;
                    break;
                }
                ++failed;
                std::string why;
                if (said.find("could not be saved") == std::string::npos)
                    why += " not said";
                if (said.find(saved_text) != std::string::npos)
                    why += " said saved";
                if (files_of(slot) != old_files)
                    why += " slot changed";
                if (!why.empty())
                    wrong.push_back("open or write " + std::to_string(n) + ":" + why);
            }
        },
    });
    wld_gen_pause_off = pause;
    ASSERT_FALSE(old_files.empty());
    EXPECT_GE(failed, 16) << "an open and a write of every file of the slot";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " failures, the first " << wrong.front();
    EXPECT_TRUE(whole_saved) << "the save without a failure";
}

INSTANTIATE_TEST_SUITE_P(Worlds, QuickSaveFails,
                         ::testing::Values(world_row_t{"Fixed", 12}, world_row_t{"Generated", 22}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slot whose game variables file is gone (and with it the counter of character ids), loaded by a
// program just started: the next recruit takes an id above every member's and every character
// file's, and the next save leaves each member's file as it was.
TEST(SaveIds, ARecruitAfterALostCounterTakesANewId)
{
    real_start_t start;
    int32_t game = 0;
    std::map<std::string, std::string> units_before, units_after;
    std::vector<int32_t> ids;
    int32_t recruit_id = 0;
    bool loaded = false;
    start.run_steps({
        [&] { main_menu_adv_act(12); },
        [&] {
            game = cur_game_id;
            ASSERT_TRUE(save_game(1001));
            const fs::path slot = slot_path(game, 1001);
            // A character file of no member (one sent to the reserve) counts as well.
            std::ofstream(slot / "units" / "1042.txt", std::ios::binary) << "name=Kept apart\n";
            units_before = files_of(slot / "units");
            fs::remove(slot / "game_vars.txt");
            u_pc_id_ctr = 1001;
            loaded = start_adventure(game, 1001, 0);
            for (const unit_t* u : plyr_pty().members)
                ids.push_back(u->id);
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8("Recruit");
            join(std::move(u));
            recruit_id = plyr_pty().members.back()->id;
            save_game(1001);
            units_after = files_of(slot / "units");
        },
    });
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(ids.empty());
    for (const int32_t id : ids)
        EXPECT_NE(recruit_id, id);
    EXPECT_GT(recruit_id, 1042) << "above the character file beside the members too";
    for (const auto& [name, bytes] : units_before) {
        ASSERT_TRUE(units_after.count(name)) << name;
        EXPECT_EQ(units_after.at(name), bytes) << name << " was written over";
    }
    EXPECT_TRUE(units_after.count(std::to_string(recruit_id) + ".txt")) << "the recruit's own file";
}

// Two slots listed by the load dialog: one whose party file is cut in the middle of a line, one
// whose member's character file is. The list shows both and moves no file; choosing the first says
// that its party file is damaged, not that it is missing, and leaves it where it was.
TEST(LoadDlgDamaged, TheListOnlyReadsAndTheLoadSaysWhy)
{
    real_start_t start;
    int32_t game = 0;
    std::map<std::string, std::string> before_party, before_member, listed_party, listed_member, after_party;
    bool party_row = false, member_row = false, in_dlg = false;
    std::string said;
    start.run_steps({
        [&] { main_menu_adv_act(12); },
        [&] {
            game = cur_game_id;
            // A game is listed by its automatic slot.
            ASSERT_TRUE(save_game(1));
            ASSERT_TRUE(save_game(1001));
            const fs::path real = slot_path(game, 1001);
            for (const int32_t slot : {1201, 1202})
                fs::copy(real, slot_path(game, slot), fs::copy_options::recursive);
            const auto cut_mid_line = [](const fs::path& p) {
                std::ifstream in(p, std::ios::binary);
                std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                in.close();
                const size_t at = b.find('\n', b.size() / 2);
                ASSERT_NE(at, std::string::npos) << p;
                std::ofstream(p, std::ios::binary | std::ios::trunc) << b.substr(0, at - 2);
            };
            cut_mid_line(slot_path(game, 1201) / "my_pty.txt");
            cut_mid_line(slot_path(game, 1202) / "units" / (std::to_string(plyr_pty().members.front()->id) + ".txt"));
            before_party = files_of(slot_path(game, 1201));
            before_member = files_of(slot_path(game, 1202));
        },
        [&] {
            heard_t heard;
            in_dlg = true;
            show_load_dialog();
            said = heard.text;
            after_party = files_of(slot_path(game, 1201));
        },
    }, [&](size_t running) {
        // The load dialog of step 3 and the box that tells the refusal, answered from inside
        // their own runs.
        if (running != 3)
            return running != 0;
        load_dlg_t* d = load_dlg(0);
        if (in_dlg && d->shown()) {
            in_dlg = false;
            listed_party = files_of(slot_path(game, 1201));
            listed_member = files_of(slot_path(game, 1202));
            for (int32_t i = 0; i < d->list->count(); ++i) {
                const save_ref_t* r = load_dlg_item_ref(d->list->item_at(i));
                if (r && *r == save_ref_t{game, 1201}) {
                    party_row = true;
                    d->list->select(i);
                }
                member_row = member_row || (r && *r == save_ref_t{game, 1202});
            }
            d->update();
            end_modal(modal_ok);
        } else if (!in_dlg) {
            // The box that tells the refusal, closed as a player closes it.
            end_modal(-1);
        }
        return true;
    });
    ASSERT_FALSE(before_party.empty());
    EXPECT_TRUE(party_row) << "a party that cannot be read still gives an entry";
    EXPECT_TRUE(member_row);
    EXPECT_EQ(listed_party, before_party) << "the list renamed a file";
    EXPECT_EQ(listed_member, before_member) << "the list set a character file aside";
    EXPECT_NE(said.find("my_pty.txt is damaged"), std::string::npos) << said;
    EXPECT_EQ(said.find("is missing"), std::string::npos) << said;
    EXPECT_EQ(after_party, before_party) << "a refused slot keeps every file as it was";
}

}  // namespace save_safety_test
