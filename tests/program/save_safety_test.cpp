// What the player's saves must never lose, in the real start-up: a quick save whose files fail one
// at a time is never "Game saved." and leaves the slot as it was; a slot without its counter of
// character ids hands a recruit a new id; the load dialog's list moves no file of a damaged slot,
// and choosing that slot says what is wrong with it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/atomic_file.h"
#include "base/path.h"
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
#include "menus/slot_check.h"
#include "rules/session.h"
#include "program/folder_files.h"
#include "program/real_start.h"
#include "scenes/adv_scene.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "items/bank.h"
#include "scenes/dgn_site.h"
#include "story/gen_quests.h"
#include "story/qst.h"
#include "story/timed_triggers.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_gen.h"
#include "world/wld_pty.h"
#include "world/wmap.h"
#include "world/wsite.h"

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
                else if (said.find("no space left on the disk") == std::string::npos)
                    why += " no reason said";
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

// Save marks: what the game keeps in memory of what the next save must write or remove (a world
// not written yet, new and deleted world parties and kinds to rewrite, dungeons entered or reset,
// sites whose maps were renewed, the bank, the timed triggers, the quests), taken and put back so
// that one state can be saved many times over.
struct save_marks_t {
    int32_t world = 0;
    uint32_t pty_types = 0;
    std::vector<int32_t> news, dels;
    std::array<std::vector<int32_t>, 5> type_dels;
    std::vector<std::tuple<wsite_t*, int32_t, uint8_t>> sites;  // site, its save flags, dungeon changed
    bool bank_changed = false, tgr_changed = false;
    int32_t qst_changes = 0, gen_qst_changes = 0;
    Str qst_slot, gen_qst_slot;

    static save_marks_t now()
    {
        save_marks_t m;
        m.world = wld_map().dirty;
        m.pty_types = wld_pty_dirty_types;
        m.news = wld_pty_news;
        m.dels = wld_pty_dels;
        for (size_t t = 0; t < m.type_dels.size(); ++t)
            m.type_dels[t] = wld_pty_type_dels[t];
        for (wsite_t* s : sites_all())
            m.sites.emplace_back(s, s->flags & (sf_dgn_reset | sf_maps_new), s->dgn_changed);
        m.bank_changed = bank().changed;
        m.tgr_changed = tgr_table().changed;
        m.qst_changes = qst_st().changes;
        m.qst_slot = qst_st().file_slot;
        m.gen_qst_changes = gen_quest_st().changes;
        m.gen_qst_slot = gen_quest_st().file_slot;
        return m;
    }
    void put_back() const
    {
        wld_map().dirty = world;
        wld_pty_dirty_types = pty_types;
        wld_pty_news = news;
        wld_pty_dels = dels;
        for (size_t t = 0; t < type_dels.size(); ++t)
            wld_pty_type_dels[t] = type_dels[t];
        for (const auto& [s, flags, changed] : sites) {
            s->flags = (s->flags & ~(sf_dgn_reset | sf_maps_new)) | flags;
            s->dgn_changed = changed;
        }
        bank().changed = bank_changed;
        tgr_table().changed = tgr_changed;
        qst_st().changes = qst_changes;
        qst_st().file_slot = qst_slot;
        gen_quest_st().changes = gen_qst_changes;
        gen_quest_st().file_slot = gen_qst_slot;
    }
};

// The first file in which two slots differ, for the failure message; the index last, as it
// differs whenever a file it lists does.
std::string first_difference(const folder_files::files_t& a, const folder_files::files_t& b)
{
    for (const bool index : {false, true})
        for (const auto& [name, bytes] : a)
            if ((name == "files.txt") != index)
                continue;
            else if (!b.count(name))
                return name + " missing";
            else if (b.at(name) != bytes)
                return name + " differs";
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            return name + " left over";
    return "none";
}

class SaveAfterAFailedOne : public ::testing::TestWithParam<world_row_t> {};

// The files of a slot, none when it is not there.
folder_files::files_t slot_files(const fs::path& slot) { return fs::exists(slot) ? files_of(slot) : folder_files::files_t(); }

// Saved with each open or write of the slot's set failing once as a full disk fails it, then saved
// again with room, from one state each time (its slot and marks put back by restore): every failed
// save is said and keeps the slot as it was, and the next one writes what one good save writes.
// The failures whose save did not go so, one line each; failed counts the failures.
std::vector<std::string> fail_each_once(const fs::path& slot, const std::function<void()>& restore,
                                        const folder_files::files_t& old_files, const folder_files::files_t& one_good,
                                        int& failed)
{
    const auto f5 = [] { adv_scene_hooks().save_key(key_f1 + 4); };
    const std::string saved_text = u8(get_text(u"game_saved").n);
    std::vector<std::string> wrong;
    for (int n = 1; n < 2000; ++n) {
        restore();
        bool hit = false;
        std::string said;
        {
            heard_t heard;
            file_fault_fail_at(n);
            f5();
            hit = file_fault_fail_count() >= n;
            file_fault_fail_at(0);
            said = heard.text;
        }
        if (!hit)
            break;
        ++failed;
        std::string why;
        if (said.find("could not be saved") == std::string::npos || said.find(saved_text) != std::string::npos)
            why += " not said";
        if (const folder_files::files_t now = slot_files(slot); now != old_files)
            why += " slot changed (" + first_difference(old_files, now) + ")";
        f5();
        if (const folder_files::files_t again = slot_files(slot); again != one_good)
            why += " the next save differs (" + first_difference(one_good, again) + ")";
        if (!why.empty())
            wrong.push_back("open or write " + std::to_string(n) + ":" + why);
    }
    return wrong;
}

// A new game's first save, then a game with something to write or remove in every writer (new
// world parties and a deleted one, a dungeon explored and one reset, a bank change, a timed trigger
// fired, a site's maps renewed, a field map entered, a character's old companion file), each saved
// with every open or write of the slot's set failing once, then saved again with room: the failed
// save keeps the slot as it was, the next one writes what one good save writes, and the slot loads
// whole.
TEST_P(SaveAfterAFailedOne, TheNextSaveWritesWhatOneGoodSaveWrites)
{
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    const int64_t fld = loc_fld;
    folder_files::files_t first_good, old_files, one_good;
    std::vector<std::string> wrong;
    int failed_first = 0, failed = 0;
    int32_t game = 0;
    bool loaded = false;
    std::string load_said;
    start.run_steps({
        [&] { main_menu_adv_act(GetParam().quick_start); },
        [&] {
            const std::string saved_text = u8(get_text(u"game_saved").n);
            const auto f5 = [] { adv_scene_hooks().save_key(key_f1 + 4); };
            game = cur_game_id;
            const fs::path slot = slot_path(game, 1), before = start.prog.path() / "slot_before";
            std::vector<wsite_t*> dgns(sites_dgn().begin(), sites_dgn().end());
            ASSERT_GE(dgns.size(), 2u);
            wsite_t* explored = dgns[0];
            wsite_t* reset = dgns[1];
            // The new game, never saved: the world and its parties are still to be written.
            ASSERT_FALSE(fs::exists(slot));
            reset->dgn_downs = {{}, {{2, 3}}};
            reset->dgn_exps = {Str(), Str(u"11")};
            reset->dgn_changed = 1;
            const save_marks_t fresh = save_marks_t::now();
            f5();
            first_good = slot_files(slot);
            ASSERT_TRUE(first_good.count("locs/1_" + std::to_string(reset->id) + ".txt"))
                << "the dungeon to be reset has its layout in the first save";
            wrong = fail_each_once(
                slot,
                [&] {
                    fs::remove_all(slot);
                    fresh.put_back();
                },
                {}, first_good, failed_first);
            // What the next save writes or removes.
            explored->dgn_downs = {{}, {{1, 2}}};
            explored->dgn_exps = {Str(), Str(u"10")};
            explored->dgn_cfg = {2, 10, 10};
            explored->dgn_changed = 1;
            dgn_reset_site(*reset);
            bank_gp_change(250);
            if (!tgr_table().map.empty()) {
                tgr_table().map.begin()->second.state |= tgr_fired;
                tgr_table().changed = true;
            }
            const bool creating = wld_pty_creating;
            wld_pty_creating = true;
            wld_pty_new(plyr_wld_pty().pt, wpt_mons, wpf_tether, 0, 0, 0);
            wld_pty_creating = creating;
            for (const auto& p : wld_ptys())
                if (p->tp >= 1 && p->tp <= 4 && p.get() != &plyr_wld_pty()) {
                    wld_pty_dirty_types |= 1u << p->tp;
                    wld_pty_remove(p.get());
                    break;
                }
            wsite_t* renewed = nullptr;
            for (wsite_t* s : sites_all())
                if (!is_dgn_type(s->type)) {
                    renewed = s;
                    break;
                }
            ASSERT_NE(renewed, nullptr);
            renewed->flags |= sf_maps_new;
            const std::string level = "locs/" + std::to_string(wld_id) + "_" + std::to_string(renewed->id) + "_1.txt";
            folder_files::put(slot, level, "an old level\n");
            folder_files::put(slot, "locs/fld_999.txt", "ptys_del=_\n");
            loc_fld = int64_t(wld_id) * 100000000 + 10 * 10000 + 10;
            ASSERT_FALSE(plyr_pty().members.empty());
            const std::string companion =
                u8(units_dir_name()) + std::to_string(plyr_pty().members.front()->id) + ".u";
            folder_files::put(slot, companion, "old companion");
            old_files = files_of(slot);
            fs::remove_all(before);
            fs::copy(slot, before, fs::copy_options::recursive);
            const save_marks_t marks = save_marks_t::now();
            {
                heard_t heard;
                f5();
                ASSERT_NE(heard.text.find(saved_text), std::string::npos) << heard.text;
            }
            one_good = files_of(slot);
            for (const std::string& gone : {level, std::string("locs/fld_999.txt"), companion,
                                            "locs/1_" + std::to_string(reset->id) + ".txt"})
                EXPECT_FALSE(one_good.count(gone)) << gone << " stays after a good save";
            const std::vector<std::string> more = fail_each_once(
                slot,
                [&] {
                    fs::remove_all(slot);
                    fs::copy(before, slot, fs::copy_options::recursive);
                    marks.put_back();
                },
                old_files, one_good, failed);
            wrong.insert(wrong.end(), more.begin(), more.end());
            heard_t heard;
            loaded = start_adventure(game, 1, 0);
            load_said = heard.text;
        },
    });
    loc_fld = fld;
    wld_gen_pause_off = pause;
    ASSERT_FALSE(one_good.empty());
    EXPECT_FALSE(one_good == old_files);
    EXPECT_GE(failed_first, 16) << "an open and a write of every file of the first save";
    EXPECT_GE(failed, 16) << "an open and a write of every file of the slot";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " failures, the first " << wrong.front();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(load_said.find("damaged"), std::string::npos) << load_said;
}

INSTANTIATE_TEST_SUITE_P(Worlds, SaveAfterAFailedOne,
                         ::testing::Values(world_row_t{"Fixed", 12}, world_row_t{"Generated", 22}),
                         [](const auto& info) { return std::string(info.param.name); });

struct copy_fault_row_t {
    const char* name;
    std::function<void(const fs::path& target)> fault;  // makes the copy into the target fail
    const char* why;                                    // the reason the player reads
};

class SaveIntoAnotherSlot : public ::testing::TestWithParam<copy_fault_row_t> {};

// A save into another slot whose copy of the current slot fails (a full disk at a copied file, a
// copy folder that cannot be made): the save stops before anything else and says why; both slots,
// the current slot and the last-used pair stay as they were.
TEST_P(SaveIntoAnotherSlot, ACopyThatFailsKeepsBothSlotsAndSaysWhy)
{
    real_start_t start;
    folder_files::files_t cur_before, target_before, cur_after, target_after;
    std::string said, cfg_before, cfg_after;
    bool saved = true;
    int32_t slot_after = 0;
    save_ref_t last_before, last_after;
    start.run_steps({
        [&] { main_menu_adv_act(12); },
        [&] {
            const int32_t game = cur_game_id;
            ASSERT_TRUE(save_game(1001));
            plyr_pty().gold += 5;
            ASSERT_TRUE(save_game(1));
            plyr_pty().gold += 7;
            const fs::path cfg = start.prog.path() / "saves" / "save_cfg.txt";
            cur_before = files_of(slot_path(game, 1));
            target_before = files_of(slot_path(game, 1001));
            cfg_before = folder_files::files_of(cfg.parent_path())["save_cfg.txt"];
            last_before = {last_adv, last_adv_sub};
            GetParam().fault(slot_path(game, 1001));
            {
                heard_t heard;
                saved = save_game(1001);
                file_fault_fail_at(0);
                said = heard.text;
            }
            slot_after = cur_slot;
            last_after = {last_adv, last_adv_sub};
            cur_after = files_of(slot_path(game, 1));
            target_after = files_of(slot_path(game, 1001));
            cfg_after = folder_files::files_of(cfg.parent_path())["save_cfg.txt"];
        },
    });
    ASSERT_FALSE(cur_before.empty());
    EXPECT_FALSE(saved);
    EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().why), std::string::npos) << said;
    EXPECT_EQ(said.find(u8(get_text(u"game_saved").n)), std::string::npos) << said;
    EXPECT_TRUE(cur_after == cur_before) << first_difference(cur_before, cur_after);
    EXPECT_TRUE(target_after == target_before) << first_difference(target_before, target_after);
    EXPECT_EQ(slot_after, 1);
    EXPECT_EQ(last_after, last_before);
    EXPECT_EQ(cfg_after, cfg_before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveIntoAnotherSlot,
    ::testing::Values(copy_fault_row_t{"FullDisk", [](const fs::path&) { file_fault_fail_at(1); },
                                       "no space left on the disk"},
                      copy_fault_row_t{"CopyFolderBlocked",
                                       [](const fs::path& target) {
                                           // The slot's path ends in "/": its parent is the slot folder itself.
                                           std::ofstream(target.parent_path().string() + ".new", std::ios::binary)
                                               << "in the way";
                                       },
                                       "save_1001.new"}),
    [](const auto& info) { return std::string(info.param.name); });

struct other_slot_row_t {
    const char* name;
    intptr_t quick_start;  // the main menu's quick start of the world
    bool target_there;     // the slot saved into holds an older save
};

class FailedSaveIntoAnotherSlot : public ::testing::TestWithParam<other_slot_row_t> {};

// A save from slot 1001 into slot 1002 with each open or write failing once as a full disk fails
// it, the copy's and then the set's after a whole copy: every failed save is said, the game goes
// on from slot 1001, the last-used pair and "save_cfg.txt" stay as they were, slot 1001 keeps its
// files, and a slot that was not there before is not there after (the save dialog lists no row of
// it) and the message names the one save that stays, not "both".
TEST_P(FailedSaveIntoAnotherSlot, KeepsTheCurrentSlotTheLastUsedPairAndLeavesNoNewRow)
{
    const other_slot_row_t& row = GetParam();
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    std::vector<std::string> wrong;
    int copy_failed = 0, set_failed = 0;
    bool whole = false;
    start.run_steps({
        [&] { main_menu_adv_act(row.quick_start); },
        [&] {
            const int32_t game = cur_game_id;
            const bool gen = world_kind == wk_generated;
            ASSERT_TRUE(save_game(1001));
            if (row.target_there) {
                ASSERT_TRUE(save_game(1002));
                ASSERT_TRUE(save_game(1001));
            }
            plyr_pty().gold += 5;
            const fs::path cfg = start.prog.path() / "saves" / "save_cfg.txt";
            const folder_files::files_t cur_before = files_of(slot_path(game, 1001));
            const std::string cfg_before = files_of(cfg.parent_path())["save_cfg.txt"];
            const auto last_used = [gen] {
                return gen ? save_ref_t{last_adv2, last_adv2_sub} : save_ref_t{last_adv, last_adv_sub};
            };
            const save_ref_t last_before = last_used();
            ASSERT_EQ(last_before, (save_ref_t{game, 1001}));
            const std::vector<int32_t> slots_before = list_game_slots(game);
            const std::string stays = "The save in " + u8(slot_file_name(exe_dir(), save_slot_dir(game, 1001))) +
                                      " stays as it was.";
            for (int n = 1; n < 3000; ++n) {
                bool saved = false, hit = false;
                std::string said;
                {
                    heard_t heard;
                    file_fault_fail_at(n);
                    saved = save_game(1002);
                    hit = file_fault_fail_count() >= n;
                    file_fault_fail_at(0);
                    said = heard.text;
                }
                // Saved: a write after the commit failed ("save_cfg.txt", written again by the next
                // save), or none.
                if (!hit || saved) {
                    whole = saved && cur_slot == 1002 && fs::exists(slot_path(game, 1002));
                    break;
                }
                const bool copy = said.find("could not be copied there") != std::string::npos;
                ++(copy ? copy_failed : set_failed);
                std::string why;
                if (saved || said.find("could not be saved") == std::string::npos)
                    why += " not said";
                if (cur_slot != 1001)
                    why += " the current slot is " + std::to_string(cur_slot);
                const save_ref_t last = last_used();
                if (!(last == last_before))
                    why += " the last-used slot is " + std::to_string(last.slot);
                if (files_of(cfg.parent_path())["save_cfg.txt"] != cfg_before)
                    why += " save_cfg.txt changed";
                if (const folder_files::files_t now = files_of(slot_path(game, 1001)); now != cur_before)
                    why += " slot 1001 changed (" + first_difference(cur_before, now) + ")";
                if (!row.target_there) {
                    if (fs::exists(slot_path(game, 1002)) || list_game_slots(game) != slots_before)
                        why += " a new row stays";
                    if (said.find("Both") != std::string::npos || said.find(stays) == std::string::npos)
                        why += " not the one save that stays named";
                }
                if (!why.empty())
                    wrong.push_back("open or write " + std::to_string(n) + (copy ? " of the copy:" : " of the set:") +
                                    why + " | " + said);
            }
        },
    });
    wld_gen_pause_off = pause;
    EXPECT_GE(copy_failed, 1) << "a failure in the copy";
    EXPECT_GE(set_failed, 16) << "an open and a write of every file of the set, after a whole copy";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " failures, the first " << wrong.front();
    EXPECT_TRUE(whole) << "the save without a failure fills slot 1002 and goes on from it";
}

INSTANTIATE_TEST_SUITE_P(Worlds, FailedSaveIntoAnotherSlot,
                         ::testing::Values(other_slot_row_t{"FixedNewRow", 12, false},
                                           other_slot_row_t{"FixedSlotThere", 12, true},
                                           other_slot_row_t{"GeneratedNewRow", 22, false},
                                           other_slot_row_t{"GeneratedSlotThere", 22, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slot whose index is a folder: the load sets it aside and says so as it says a damaged index,
// and the next save writes a whole index (the slot is not stuck).
TEST(SlotIndexFolder, AnIndexThatIsAFolderIsSetAsideAndTheNextSaveHolds)
{
    real_start_t start;
    bool loaded = false, saved = false;
    std::string load_said, save_said;
    fs::path slot;
    start.run_steps({
        [&] { main_menu_adv_act(12); },
        [&] {
            const int32_t game = cur_game_id;
            ASSERT_TRUE(save_game(1001));
            slot = slot_path(game, 1001);
            fs::remove(slot / "files.txt");
            folder_files::put(slot, "files.txt/inside.txt", "x");
            {
                heard_t heard;
                loaded = start_adventure(game, 1001, 0);
                load_said = heard.text;
            }
            heard_t heard;
            saved = save_game(1001);
            save_said = heard.text;
        },
    });
    EXPECT_TRUE(loaded);
    EXPECT_NE(load_said.find("files.txt is damaged (it is a folder, not a file)"), std::string::npos) << load_said;
    EXPECT_TRUE(fs::is_directory(slot / "files.txt.bad"));
    EXPECT_TRUE(saved) << save_said;
    EXPECT_TRUE(fs::is_regular_file(slot / "files.txt"));
}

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
