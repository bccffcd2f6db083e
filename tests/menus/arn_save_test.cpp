// Arena runs on a temporary program folder: run folders and ids, "arn.txt" and its older forms,
// starting, saving, listing, loading, copying and deleting runs, and the backup of old runs.
#include "menus/arn_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/atomic_file.h"
#include "base/path.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "battle_ui/btl_diff_dlg.h"
#include "items/arena/arn_state.h"
#include "rules/enc.h"
#include "items/bank.h"
#include "menus/arn_wave.h"
#include "menus/pty_files.h"
#include "menus/roster_files.h"
#include "rules/hr.h"
#include "save_state_guard.h"
#include "sheets/hr_dlg.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "support/temp_program_dir.h"
#include "units/save/u_battle_difficulty.h"
#include "units/save/u_game_vars.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/save/u_pty_old.h"
#include "units/save/u_unit_old.h"
#include "units/u_old_img.h"
#include "rules/pwr.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace arn_save_test {

namespace fs = std::filesystem;
using ints = std::vector<int32_t>;

// Exercises the arena's run storage on a temporary program folder and checks both the shared
// globals (party, arena state, battle settings, current and last run id, save version) and the
// files under "saves/arena". SetUp clears those globals and swaps in hooks that build plain
// characters and collect notices, and TearDown puts the kept hooks and settings back. A typical
// test makes a run with arena_new_run, changes globals or files, then saves or loads and compares.
// The later tests start from saved_run_copied, whose snapshot gives them a known good run to
// restore, damage, or compare with after a save that was made to fail.
class ArnSaveTest : public TempProgramDirTest {
protected:
    void SetUp() override
    {
        // Recalculation through this hook does nothing here, so it cannot change the fields of the
        // plain characters below.
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        // Starting parties of plain named characters, one per build.
        pty_hooks().pre_pc = [](int32_t bld) {
            // The caller takes ownership of the unit. The build number goes into the name, so
            // build 3 gives "Hero 3", and every one of these characters has level 2.
            auto u = std::make_unique<unit_t>();
            u->name = str_fmt(u"Hero %d", bld);
            u->lv = 2;
            return u;
        };
        // Text and font are pushed together, so notices[i] and fonts[i] belong to the same notice.
        // The lambda holds this fixture's address, which is why TearDown has to put the kept hooks
        // back.
        arn_save_hooks().notice = [this](const Str& text, int32_t font) {
            notices.push_back(u8(text));
            fonts.push_back(font);
        };
        // These are globals shared by the whole test program, so each test empties them first
        // instead of relying on what ran before it.
        plyr_pty().clear();
        reset_arena_state();
        bank_reset();
        game_mode = gm_arena;
        world_kind = wk_fixed;
        // Zero in both ids stands for "no run": save_arena then returns false, and
        // load_arena(arena_id_last) has to make a new run.
        last_arn = 0;
        cur_game_id = 0;
        // The readers choose their path by this number (upgrade sections are converted for old
        // versions), so it has to be set before a test parses anything.
        save_ver = save_ver_current;
    }
    void TearDown() override
    {
        plyr_pty().clear();
        reset_arena_state();
        bank_reset();
        // The copies were taken when the fixture was constructed, before SetUp replaced the hooks,
        // so this brings back what the test found.
        pf_hooks() = pf_keep_;
        unit_hooks() = unit_keep_;
        pty_hooks() = pty_keep_;
        arn_save_hooks() = arn_keep_;
        btl_diff_cur() = diff_keep_;
        u_pc_id_ctr = ctr_keep_;
        // backup_old_save decides by this number whether it copies a folder, so a format left over
        // from one test would change the outcome in another.
        old_pty_last_fmt = 0;
    }
    // The path is relative to the program folder. Missing parents are made too, and a folder that
    // is already there is no error.
    void mk(const std::string& rel) const { fs::create_directories(prog.path() / rel); }
    // True for a folder as well as for a file.
    bool exists(const std::string& rel) const { return fs::exists(prog.path() / rel); }
    // A run's folder, relative.
    static std::string run(int32_t id) { return "saves/arena/" + std::to_string(id) + "/"; }
    // A run's folder as the program names it.
    static Str run_dir(int32_t id) { return arena_run_dir(id); }

    // A saved run of n plain characters (ids from 1001, files under "pcs/") with its folder copied
    // to a snapshot beside the saves; the player's messages from then on go to told.
    int32_t saved_run_copied(int32_t n, const char* snapshot, double gold, int32_t kills = 0)
    {
        world_kind = wk_generated;
        // The counter is set before the characters are made, so four of them get the ids 1001 to
        // 1004. The damage rows and the "pcs/1002.txt" tests name these ids literally.
        u_pc_id_ctr = 1001;
        EXPECT_TRUE(arena_new_run(0x400, n));
        plyr_pty().gold = gold;
        arn_state().run.total_kills = kills;
        // Gold and kills were set after arena_new_run had already saved once, so the run is saved
        // again to get them into the files that are copied next.
        EXPECT_TRUE(save_arena());
        // The snapshot lies outside "saves/arena", so tests may delete or damage runs without
        // touching it.
        fs::copy(prog.path() / run(cur_game_id), prog.path() / snapshot, fs::copy_options::recursive);
        pf_hooks().tell = [this](const Str& t) { told.push_back(u8(t)); };
        return cur_game_id;
    }

    std::vector<std::string> notices;  // floating notices shown
    std::vector<int32_t> fonts;        // their fonts
    std::vector<std::string> told;     // messages for the player (once saved_run_copied ran)

private:
    save_state_guard_t state_;
    // The kept copies are initialised with the fixture object, which happens before SetUp; taking
    // them inside SetUp after the hooks are set would keep the test's own lambdas.
    pf_hooks_t pf_keep_ = pf_hooks();
    unit_hooks_t unit_keep_ = unit_hooks();
    pty_hooks_t pty_keep_ = pty_hooks();
    arn_save_hooks_t arn_keep_ = arn_save_hooks();
    btl_diff_cfg_t diff_keep_ = btl_diff_cur();
    int32_t ctr_keep_ = u_pc_id_ctr;
};

// A folder counts when its name begins with eight digits, so "10000003_copy" is run 10000003. The
// ids come back in ascending order, and the next id is one above the highest, not the first gap:
// 42, 10000003 and 10000005 give 10000006.
TEST_F(ArnSaveTest, RunFoldersAreTheFoldersWithEightDigitsFirst)
{
    EXPECT_TRUE(arena_run_ids().empty());
    EXPECT_EQ(next_arena_id(), 10000001) << "the first run";
    // arena_run_path has no closing slash and arena_run_dir has one; code that appends a file name
    // needs the second.
    EXPECT_EQ(u8(arena_run_path(10000001)), u8(prog.dir()) + "saves/arena/10000001");
    EXPECT_EQ(u8(arena_run_dir(10000001)), u8(prog.dir()) + "saves/arena/10000001/");
    EXPECT_EQ(u8(arena_run_path(42)), u8(prog.dir()) + "saves/arena/00000042") << "zero-padded";

    for (const char* d : {"10000005", "1000000", "1000000a", "1a000000", "10000003_copy", "abcdefgh", "00000042"})
        mk(std::string("saves/arena/") + d);
    // If this plain file counted as a run, the next id below would be 10000010 instead of
    // 10000006.
    prog.write("saves/arena/10000009", "a file, not a run");
    prog.write("saves/arena/main.txt", "x");
    EXPECT_EQ(arena_run_ids(), (ints{42, 10000003, 10000005})) << "seven digits, letters and files are no runs";
    EXPECT_EQ(next_arena_id(), 10000006);
}

// Covers what a new run sets: the battle preset picked by the flags, the current and last run id,
// the starting size and level in the run record, and the files written at once without a separate
// save.
TEST_F(ArnSaveTest, ANewRunStartsFromTheSettingsAndIsSaved)
{
    // Starting from preset 1 makes the change to preset 3 visible.
    btl_diff_apply_preset(1);
    const btl_diff_cfg_t before = btl_diff_cur();
    // Flag 0x400: the first builds of the first list, as many as the count asks.
    ASSERT_TRUE(arena_new_run(0x400, 3));
    EXPECT_EQ(btl_diff_cur().btl_diff, 3) << "preset 3 without the flags";
    EXPECT_EQ(cur_game_id, 10000001);
    EXPECT_EQ(last_arn, 10000001);
    EXPECT_EQ(arn_state().run.init_pty_sz, 3);
    EXPECT_EQ(arn_state().run.init_pty_lv, plyr_pty().lv());
    EXPECT_EQ(arn_state().run.won_encs, 0);
    for (const char* f : {"ver.txt", "arn.txt", "my_pty.txt"})
        EXPECT_TRUE(exists(run(10000001) + f)) << f;
    // The file has CR LF line ends, while arn_txt_text gives bare line feeds, so tests on file
    // bytes and on that text look for different endings.
    EXPECT_NE(prog.read(run(10000001) + "arn.txt").find("init_pty_sz=3\r\n"), std::string::npos)
        << prog.read(run(10000001) + "arn.txt");

    // Either bit of 0x100800 asks for preset 4; the second run takes the next id.
    for (int32_t flags : {0x800, 0x100000}) {
        // Each pass starts from the settings of preset 1 again, so the 4 checked below comes from
        // this pass's flag and not from the pass before.
        btl_diff_cur() = before;
        ASSERT_TRUE(arena_new_run(flags, 1));
        EXPECT_EQ(btl_diff_cur().btl_diff, 4) << flags;
    }
    EXPECT_EQ(arena_run_ids(), (ints{10000001, 10000002, 10000003}));
    EXPECT_EQ(last_arn, 10000003);
}

// arena_new_run changes the battle settings before it knows whether a run will come of it, so each
// way out without a run has to restore them. Three are tried: settings refused, house rules
// refused, and no party made.
TEST_F(ArnSaveTest, ACancelledOrRefusedNewRunPutsTheSettingsBack)
{
    btl_diff_apply_preset(2);
    // One value is set by hand on top of the preset, so the comparisons also cover a setting that
    // was changed apart from it.
    btl_diff_cur().plyr_take_dmg = 77;
    const btl_diff_cfg_t before = btl_diff_cur();
    int32_t hr_mode = 0;
    arn_save_hooks().settings_dlg = [] { return false; };
    // The comma expression stores the mode and then returns false. hr_mode therefore stays 0 until
    // the dialog is really asked for, which the first case relies on.
    arn_save_hooks().hr_dlg = [&](int32_t mode) { return hr_mode = mode, false; };
    EXPECT_FALSE(arena_new_run(1, 3)) << "settings cancelled";
    EXPECT_EQ(btl_diff_cur(), before);
    EXPECT_EQ(hr_mode, 0) << "no house-rule dialog after a cancelled settings dialog";

    // With the settings accepted, the same flag 1 now reaches the house rules, called with mode 1,
    // and the refusal comes from there.
    arn_save_hooks().settings_dlg = [] { return true; };
    EXPECT_FALSE(arena_new_run(1, 3)) << "house rules cancelled";
    EXPECT_EQ(hr_mode, 1);
    EXPECT_EQ(btl_diff_cur(), before);

    // Flag 0x10 asks the party maker, which is not there: no party, no run.
    EXPECT_FALSE(arena_new_run(0x10, 3));
    EXPECT_EQ(btl_diff_cur(), before);
    EXPECT_TRUE(arena_run_ids().empty());
    EXPECT_EQ(cur_game_id, 0);
    // These refusals show no notice, unlike a run refused because the ids are used up.
    EXPECT_TRUE(notices.empty());
}

// The next id is the highest plus one, so 99999999 gives 100000000, which no longer fits the eight
// digits of a run folder. Making and copying a run both have to stop there, without leaving a
// folder behind.
TEST_F(ArnSaveTest, NoNewRunOnceTheEightDigitsAreUsedUp)
{
    mk("saves/arena/99999999");
    btl_diff_apply_preset(2);
    const btl_diff_cfg_t before = btl_diff_cur();
    EXPECT_EQ(next_arena_id(), 100000000);
    EXPECT_FALSE(arena_new_run(0, 3)) << "a nine-digit folder would never be listed";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(btl_diff_cur(), before);
    EXPECT_EQ(arena_run_ids(), (ints{99999999}));
    // A copy needs a new id too; 0 is its answer when there is none.
    EXPECT_EQ(arena_copy_to_new(arena_run_path(99999999)), 0);
    EXPECT_EQ(arena_run_ids(), (ints{99999999}));
}


// A new run through the game's own dialogs: the battle settings, then the house rules; refused
// there, the settings are put back and no run is made.
class ArnNewRunShow : public ScriptShowKit {
protected:
    // The battle settings are put back before the base class tears down the rest.
    void TearDown() override
    {
        btl_diff_cur() = diff_keep_;
        ScriptShowKit::TearDown();
    }
    save_state_guard_t state_;
    hook_state_guard_t hooks_;
    btl_diff_cfg_t diff_keep_ = btl_diff_cur();
};

// The real dialogs are modal, so arena_new_run does not return until they end. The layout hook is
// called while they are open and ends whichever is on top, noting its kind; the list then proves
// both the order and that each was seen once.
TEST_F(ArnNewRunShow, ANewRunAsksForTheSettingsThenTheHouseRules)
{
    game_mode = gm_arena;
    const btl_diff_cfg_t before = btl_diff_cur();
    std::vector<std::string> seen;
    app_hooks().layout = [&seen] {
        // The hook can also run with no modal window open, when there is nothing to end.
        wnd_t* top = modal_top();
        if (top == nullptr)
            return;
        if (dynamic_cast<btl_diff_dlg_t*>(top)) {
            seen.push_back("settings");
            // OK here lets the run go on to the house rules; a cancel would end it before the
            // second dialog.
            end_modal(modal_ok);
        } else if (dynamic_cast<hr_dlg_t*>(top)) {
            seen.push_back("house rules");
            end_modal(modal_cancel);
        } else {
            end_modal(modal_cancel);  // the house rules' help page on first showing
        }
    };
    EXPECT_FALSE(arena_new_run(1, 3));
    EXPECT_EQ(seen, (std::vector<std::string>{"settings", "house rules"}));
    EXPECT_EQ(btl_diff_cur(), before) << "refused: the settings are put back";
    EXPECT_TRUE(arena_run_ids().empty());
    EXPECT_EQ(cur_game_id, 0);
}

// The game's own notice: a run refused for want of ids is said in a floating notice.
TEST_F(ArnNewRunShow, ARunRefusedForWantOfIdsIsSaidInAFloatingNotice)
{
    // With the hook empty, the game's own notice is shown in place of the fixture's recording.
    arn_save_hooks().notice = nullptr;
    game_mode = gm_arena;
    std::filesystem::create_directories(prog.path() / "saves/arena/99999999");
    ASSERT_EQ(next_arena_id(), 100000000);
    // The manager is shared and may already hold animations, so the test compares with the count
    // before the call.
    const size_t anis = ani_mgr().count();
    EXPECT_FALSE(arena_new_run(0, 3));
    ASSERT_EQ(ani_mgr().count(), anis + 1);
    // The cast gives null for another kind of animation, and the assertion after it stops the test
    // before the pointer is used.
    auto* a = dynamic_cast<text_ani_t*>(ani_mgr().last_added());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(u8(a->text), "No room for another arena run: delete an old one first.");
    EXPECT_EQ(a->owner_key, ani_key_centre_notice);
    // The notice would otherwise stay in the shared manager after this test.
    ani_mgr().remove_by_key(ani_key_centre_notice);
}

// A seeded state: every field a value of its own.
void seed_state()
{
    arn_state_t& st = arn_state();
    // max_enc_minions is a global of its own, not a member of the arena state, though it is saved
    // in the same file.
    max_enc_minions = 6;
    st.enc_lv_float_d = -2;
    st.enc_lv_float_u = 3;
    st.enc_lv_float_boss = 2;
    st.day = 17;
    // Upgrade id to level. The file flattens the pairs in key order, so this map is written as
    // "1,2,3,5,4,1".
    st.upds = {{1, 2}, {3, 5}, {4, 1}};
    // Deliberately not in ascending order: the list must keep its order through a write and a
    // read.
    st.subs = {406, 101, 102};
    // Field i gets 100 + i, so two fields written in each other's place would show. The first,
    // init_pty_lv, is 100 and the last, map_flags, is 118.
    for (int32_t i = 0; i < arn_run_fields; ++i)
        arn_run_field(st.run, i) = 100 + i;
    // Two of the five slots are filled. The slot number is the key in the file, so the section
    // holds "1=" and "4=" and no line for the empty slots.
    st.pre_buys[1].set(166, 20);
    st.pre_buys[4].set(9010, 75);
}

// Pins the order of the keys and then the round trip: text from a seeded state, write, reset,
// read, and the same text again.
TEST_F(ArnSaveTest, TheStateFileInWriterOrderReadsBackTheSame)
{
    seed_state();
    const std::string text = u8(arn_txt_text());
    const std::string want_head =
        "max_enc_minions=6\nenc_lv_float_d=-2\nenc_lv_float_u=3\nenc_lv_float_boss=2\nday=17\n"
        "arn_upds=1,2,3,5,4,1\narn_subs=406,101,102\n"
        "init_pty_lv=100\ninit_pty_sz=101\nseed=102\nwon_encs=103\nshop_solds=104\ntier=105\n"
        "total_won_encs=106\ntotal_wins=107\ntotal_losts=108\ntotal_kills=109\ntotal_pc_deads=110\ndiff=111\n"
        "glory_pts=112\nextra_supplied=113\nfree_supplies=114\ncont_encs=115\nmap_min_sz=116\nmap_max_sz=117\n"
        "map_flags=118\n\n[pre_buys]\n1=";
    // The comparison stops after "1=", so the form in which an item itself is written is not fixed
    // by this test.
    EXPECT_EQ(text.substr(0, want_head.size()), want_head);
    EXPECT_NE(text.find("\n4="), std::string::npos) << text;

    ASSERT_TRUE(write_arn_txt(prog.dir()));
    // Without this reset the read could leave the old values standing and the comparison would
    // still pass.
    reset_arena_state();
    EXPECT_EQ(u8(arn_txt_text()).find("pre_buys"), std::string::npos) << "reset empties the items";
    ASSERT_TRUE(read_arn_txt(prog.dir()));
    EXPECT_EQ(u8(arn_txt_text()), text) << "write, read, write: the same";
    EXPECT_EQ(arn_state().pre_buys[1].count(), 20);
    EXPECT_EQ(arn_state().pre_buys[4].id, 9010);

    // An empty state writes "_" for both lists and no item section.
    reset_arena_state();
    // The reset state is not all zeros: eight minions, a boss level offset of 1 and day 1. Files
    // with missing keys fall back to these values.
    const std::string empty = u8(arn_txt_text());
    const std::string empty_head =
        "max_enc_minions=8\nenc_lv_float_d=0\nenc_lv_float_u=0\nenc_lv_float_boss=1\nday=1\narn_upds=_\n"
        "arn_subs=_\ninit_pty_lv=0\n";
    EXPECT_EQ(empty.substr(0, empty_head.size()), empty_head);
}

// Follows the search order of read_arn_txt: "arn.txt" first, then "arn_cfg.txt", then no file at
// all, which still succeeds and gives the reset state.
TEST_F(ArnSaveTest, TheOlderNameAndMissingFiles)
{
    seed_state();
    ASSERT_TRUE(write_arn_txt(prog.dir()));
    fs::rename(prog.path() / "arn.txt", prog.path() / "arn_cfg.txt");
    // Taken before the reset, as the text the file under its former name must bring back.
    const std::string text = u8(arn_txt_text());
    reset_arena_state();
    ASSERT_TRUE(read_arn_txt(prog.dir())) << "the former name";
    EXPECT_EQ(u8(arn_txt_text()), text);

    // Both files: "arn.txt" wins.
    prog.write("arn.txt", "day=5\n");
    ASSERT_TRUE(read_arn_txt(prog.dir()));
    EXPECT_EQ(arn_state().day, 5);
    // The seeded run had seed 102, and "arn_cfg.txt" still holds it. A 0 shows that the two files
    // are not merged and that the state loaded before does not show through.
    EXPECT_EQ(arn_state().run.seed, 0) << "missing keys keep the reset values";

    fs::remove(prog.path() / "arn.txt");
    fs::remove(prog.path() / "arn_cfg.txt");
    // A value unlike the reset one, so the check for day 1 proves that the read without a file
    // really reset the state.
    arn_state().day = 99;
    ASSERT_TRUE(read_arn_txt(prog.dir())) << "no file: the reset state";
    EXPECT_EQ(arn_state().day, 1);
    EXPECT_EQ(max_enc_minions, 8);
}

// One row of the older upgrade section: the "upds" lines and what they give.
struct upds_row_t {
    // Each line is "key=level,mask", and the bits of the mask name the sub-upgrades.
    const char* lines;
    // The upgrades expected under their new ids: old key 1 stays 1, old key 2 becomes 3, and old
    // key 4 becomes 2.
    std::map<int32_t, int32_t> upds;
    // The sub-upgrades expected from the masks, without the one already in the list read.
    ints subs;
};

// Old saves kept upgrades as a level and a bit mask. For key 1, mask 5 has bits 0 and 2, giving
// 101 and 102. For key 2, bit n gives 401 + n and raises upgrade 4 to (n mod 5) + 1, so mask 33
// with bits 0 and 5 gives 401 and 406 and leaves upgrade 4 at 1. Lines with too few or too many
// numbers, or with an unknown key, add nothing.
TEST_F(ArnSaveTest, OldUpgradesOfVersion33AndBelowAreConverted)
{
    const upds_row_t rows[] = {
        {"1=2,5", {{1, 2}}, {101, 102}},
        {"2=1,33", {{3, 1}, {4, 1}}, {401, 406}},
        // Bit 1 stands for nothing; bits 2 to 10 give 102 to 110.
        {"1=3,2046", {{1, 3}}, {102, 103, 104, 105, 106, 107, 108, 109, 110}},
        // Bit 7 of key 2 raises upgrade 4 to (7 mod 5) + 1 = 3; key 3 takes 2 only when it is more.
        {"2=0,128\n3=2", {{3, 0}, {4, 3}}, {408}},
        {"3=4,0\n2=0,1", {{3, 0}, {4, 4}}, {401}},
        {"3=1,0\n2=0,4", {{3, 0}, {4, 3}}, {403}},
        {"4=5", {}, {}},
        {"4=5,0", {{2, 5}}, {}},
        {"1=2\n2=1,2,3\n3=\n5=1,1\nx=1,1", {}, {}},
    };
    for (const upds_row_t& r : rows) {
        // Any version up to 33 takes the converting path; 30 stands for them here, and 34 below is
        // the first that does not.
        save_ver = 30;
        arn_txt_parse(str_fmt(u"day=2\narn_subs=7\n[upds]\n%S\n", r.lines));
        EXPECT_EQ(arn_state().upds, r.upds) << r.lines;
        // The parsed text already lists 7, so the converted sub-upgrades must follow it and not
        // replace it.
        ints want = {7};
        want.insert(want.end(), r.subs.begin(), r.subs.end());
        EXPECT_EQ(arn_state().subs, want) << r.lines << ": appended to the list read";
        EXPECT_EQ(arn_state().day, 2);
    }
    // The same section under version 34 is ignored. As the text has no "arn_upds" or "arn_subs",
    // both lists stay empty.
    save_ver = 34;
    arn_txt_parse(Str(u"[upds]\n1=2,5\n"));
    EXPECT_TRUE(arn_state().upds.empty()) << "newer saves keep their lists as they are";
    EXPECT_TRUE(arn_state().subs.empty());
}

TEST_F(ArnSaveTest, BadValuesAreHeldAndJunkIsSkipped)
{
    // Upgrade levels are held to 0..5, minions to 0..32, day to at least 1 and glory to at least
    // 0. A key without its level is dropped, and one bad entry empties the whole "arn_subs" list.
    // won_encs is a 32-bit mask, so -1 is legal and 4294967295 reads as the same bits. A negative
    // diff becomes 0 except for the marker -666666666. Digits before junk count, so "12abc" is 12.
    const struct {
        const char* text;
        const char* want;  // a line the state writes afterwards
    } rows[] = {
        {"arn_upds=1,9,2,-1,3,5", "arn_upds=1,5,2,0,3,5\n"},
        {"arn_upds=1,2,3", "arn_upds=1,2\n"},
        {"arn_upds=junk", "arn_upds=_\n"},
        {"arn_subs=401,x", "arn_subs=_\n"},
        {"won_encs=-1", "won_encs=-1\n"},
        {"won_encs=4294967295", "won_encs=-1\n"},
        {"glory_pts=-50", "glory_pts=0\n"},
        {"seed=-123", "seed=-123\n"},
        {"day=-4", "day=1\n"},
        {"max_enc_minions=0", "max_enc_minions=0\n"},
        {"max_enc_minions=99", "max_enc_minions=32\n"},
        {"max_enc_minions=-1", "max_enc_minions=0\n"},
        {"glory_pts=-5", "glory_pts=0\n"},
        {"map_min_sz=7", "map_min_sz=7\n"},
        {"tier=12abc", "tier=12\n"},
        {"diff=-666666666", "diff=-666666666\n"},
        {"diff=-3", "diff=0\n"},
        {"[pre_buys]\n0=@@@\n9=166:1\nx=166:2\n-1=166:3", "arn_subs=_\n"},
    };
    for (const auto& r : rows) {
        // The version is set on each pass because the parser's treatment of the text depends on
        // it.
        save_ver = save_ver_current;
        arn_txt_parse(str_from_utf8(r.text));
        const std::string out = u8(arn_txt_text());
        EXPECT_NE(out.find(r.want), std::string::npos) << r.text << "\n" << out;
        // What is written reads back the same.
        arn_txt_parse(arn_txt_text());
        // A value held to its range must already be in range when read again, so a second pass may
        // change nothing.
        EXPECT_EQ(u8(arn_txt_text()), out) << r.text;
    }
    // The table's row for this section shows just that the state can still be written; here the
    // five slots themselves are checked.
    arn_txt_parse(Str(u"[pre_buys]\n0=@@@\n9=166:1\n-1=166:3\n"));
    for (const itm2_t& it : arn_state().pre_buys)
        EXPECT_EQ(it.id, 0) << "junk and slots outside the five are no items";
}

// Takes two runs through the whole life of a save. They differ in name, size and glory, so a load
// of the wrong run would show at once.
TEST_F(ArnSaveTest, SaveListLoadCopyAndDelete)
{
    ASSERT_TRUE(arena_new_run(0x400, 2));
    plyr_pty().name = S("Red Band");
    arn_state().run.glory_pts = 9;
    // arena_new_run saved the run under its first name, so the new name and the glory need a save
    // of their own.
    ASSERT_TRUE(save_arena());
    const int32_t red = cur_game_id;
    ASSERT_TRUE(arena_new_run(0, 1));
    plyr_pty().name = S("Blue Band");
    ASSERT_TRUE(save_arena());
    const int32_t blue = cur_game_id;

    // Listing reads each run's version: the version of the game being played comes back.
    prog.write(run(red) + "ver.txt", "12");
    // Neither the 12 in the red run's "ver.txt" nor the version of a fresh run, so a version left
    // behind by the listing would be noticed.
    save_ver = 44;
    const std::vector<arena_run_t> runs = arena_list_runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].id, red);
    EXPECT_EQ(u8(runs[0].name), "Red Band");
    EXPECT_EQ(runs[1].id, blue);
    EXPECT_EQ(u8(runs[1].name), "Blue Band");
    EXPECT_EQ(save_ver, 44);
    EXPECT_EQ(u8(plyr_pty().name), "Blue Band") << "the player's party is not touched";
    // The load reads "ver.txt" as well, and the party and state files beside it were written in
    // today's layout, so the 12 has to go first.
    prog.write(run(red) + "ver.txt", "49");

    load_arena(red);
    EXPECT_EQ(cur_game_id, red);
    EXPECT_EQ(u8(plyr_pty().name), "Red Band");
    EXPECT_EQ(plyr_pty().members.size(), 2u);
    EXPECT_EQ(arn_state().run.glory_pts, 9);
    EXPECT_TRUE(notices.empty());

    const int32_t copy = arena_copy_to_new(arena_run_path(red));
    // The copy takes the id after the highest run, so it comes after blue even though red is the
    // run copied.
    EXPECT_EQ(copy, blue + 1);
    EXPECT_EQ(prog.read(run(copy) + "arn.txt"), prog.read(run(red) + "arn.txt"));
    arena_delete_run(red);
    EXPECT_FALSE(exists(run(red)));
    // Deleting a run closes no gap: the others keep their ids.
    EXPECT_EQ(arena_run_ids(), (ints{blue, copy}));
}

// The order of choice is the run asked for, then the lowest run left, then a new run. The three
// runs have five, two and three members, so the party's size tells which one was loaded.
TEST_F(ArnSaveTest, LoadingFallsBackToTheLowestRunAndThenToANewOne)
{
    // No last run: a new one.
    load_arena(arena_id_last);
    EXPECT_EQ(cur_game_id, 10000001);
    EXPECT_EQ(arena_run_ids(), (ints{10000001}));

    ASSERT_TRUE(arena_new_run(0x400, 2));
    ASSERT_EQ(cur_game_id, 10000002);
    ASSERT_TRUE(arena_new_run(0x400, 3));
    ASSERT_EQ(cur_game_id, 10000003);
    // Deleting does not touch last_arn, as the assertion below confirms, so the record now points
    // to a folder that is gone.
    arena_delete_run(10000003);
    plyr_pty().clear();
    ASSERT_EQ(last_arn, 10000003);
    load_arena(arena_id_last);
    EXPECT_EQ(cur_game_id, 10000001) << "the deleted last run: the lowest run left";
    EXPECT_EQ(plyr_pty().members.size(), 5u) << "the first run's default party";

    arena_delete_run(10000001);
    arena_delete_run(10000002);
    // An explicit id behaves the same way when its folder is missing. With no folders left,
    // numbering starts again, so the new run happens to have the id asked for.
    load_arena(10000001);
    EXPECT_EQ(cur_game_id, 10000001) << "nothing left: a new run";
    EXPECT_TRUE(exists(run(10000001) + "arn.txt"));
    EXPECT_TRUE(notices.empty());
}

// A run that exists but cannot be read differs from one that is missing: the player gets a notice,
// and the folder is left alone in case its files can still be used.
TEST_F(ArnSaveTest, ARunWhosePartyCannotBeReadIsReplacedWithANotice)
{
    last_arn = 10000004;
    mk(run(10000004));
    prog.write(run(10000004) + "ver.txt", "1");
    prog.write(run(10000004) + "00000000.pc", "not a character file");
    load_arena(arena_id_last);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(fonts[0], 19);
    // The unreadable folder still counts for the numbering, so the new run is 10000004 + 1 and
    // cannot land in it.
    EXPECT_EQ(cur_game_id, 10000005) << "a new run beside the unreadable one";
    EXPECT_TRUE(exists(run(10000004) + "00000000.pc")) << "the old run stays as it was";
}

// "save_cfg.txt" records which run was played last. It is deleted between saves, so its return, or
// its absence, shows whether save_arena wrote it.
TEST_F(ArnSaveTest, SavingWritesTheLastPlayedRecordOnlyWhenTheRunChanged)
{
    // With cur_game_id 0 the save returns false before it makes any folder.
    EXPECT_FALSE(save_arena()) << "no run";
    EXPECT_FALSE(exists("saves/arena"));
    ASSERT_TRUE(arena_new_run(0, 1));
    ASSERT_TRUE(exists("saves/save_cfg.txt"));
    fs::remove(prog.path() / "saves/save_cfg.txt");
    save_arena();
    EXPECT_FALSE(exists("saves/save_cfg.txt")) << "the same run: not written again";
    // Changing the id by hand acts as a switch to another run, which makes the record out of date.
    cur_game_id = 10000007;
    save_arena();
    EXPECT_NE(prog.read("saves/save_cfg.txt").find("last_arn=10000007"), std::string::npos);
}

// A run in the old layout has a binary party file and, for each character, a text file and a
// binary block of the same name. The load joins the two, translates the power ids, and copies the
// old files to the backup folder; later saves leave the originals as they are.
TEST_F(ArnSaveTest, AnOldBinaryRunIsConvertedAndKeptAsItWas)
{
    hook_state_guard_t hooks;
    // The old party reader hands its arena block to the run through hooks that this call sets.
    arn_save_bind();
    // Today's powers under the keys of a compatibility table of format 8410 (old ids 2 and 101).
    pwr_new(2, true)->k = S("atk_melee");
    pwr_new(700, false)->k = S("spl_spark");
    // The text is UTF-16LE and contains zero bytes, so its length is given: a mark of 2 bytes,
    // then 13 characters of "atk_melee=2" with its line end, then 13 of "spl_spark=101" without
    // one. The literals are split before the digits because "\0" followed by a digit would be read
    // as a longer octal escape.
    prog.write("data/save_compatibility/pwr_ids_8410.txt",
               std::string("\xFF\xFE" "a\0t\0k\0_\0m\0e\0l\0e\0e\0=\0" "2\0\r\0\n\0"
                           "s\0p\0l\0_\0s\0p\0a\0r\0k\0=\0" "1\0" "0\0" "1\0",
                           2 + 2 * 13 + 2 * 13));
    pwr_compat_reset();
    const int32_t id = 10000002;
    mk(run(id));
    prog.write(run(id) + "ver.txt", "1");
    const old_bytes_t pty = party_image("", false, u"Old Band", 123.5);
    prog.write(run(id) + "my.pty", std::string(pty.b.begin(), pty.b.end()));
    prog.write(run(id) + "00000000.pc", "ver=1\r\nname=Aldra\r\nrace=1\r\nclss=1\r\nlv=3\r\n");
    old_unit_t o;
    // Old id 2 is "atk_melee", still 2 today; 101 is "spl_spark", now 700; 55 is in no line of the
    // table and has to disappear.
    o.pwrs = {2, 101, 55};
    const old_bytes_t blk = unit_image(o);
    prog.write(run(id) + "00000000.u", std::string(blk.b.begin(), blk.b.end()));
    // The bytes are read before the load, as the reference for both the backup and the originals.
    const std::map<std::string, std::string> old_files = {
        {"my.pty", prog.read(run(id) + "my.pty")}, {"00000000.pc", prog.read(run(id) + "00000000.pc")},
        {"00000000.u", prog.read(run(id) + "00000000.u")}};
    last_arn = id;
    load_arena(arena_id_last);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(cur_game_id, id);
    EXPECT_EQ(u8(plyr_pty().name), "Old Band");
    EXPECT_EQ(plyr_pty().gold, 123.5);
    EXPECT_EQ(arn_state().run.init_pty_lv, 10) << "the run record came after the party";
    ASSERT_EQ(plyr_pty().members.size(), 1u);
    const unit_t& u = *plyr_pty().members[0];
    EXPECT_EQ(u8(u.name), "Aldra");
    EXPECT_EQ(u8(u.face), "face_07") << "the text has no portrait: the block's stays";
    EXPECT_GT(u.id, 1000) << "a fresh character id";
    // Checking that 101 is gone matters as much as finding 700: the translation must replace the
    // old id, not add to it.
    EXPECT_TRUE(u.pwrs.has(2) && u.pwrs.has(700) && !u.pwrs.has(101) && !u.pwrs.has(55));
    EXPECT_EQ(old_pty_last_fmt, 8410) << "the last block read was the character's";
    for (const auto& [name, bytes] : old_files)
        EXPECT_EQ(prog.read("saves/_bak/8410/arena/" + std::to_string(id) + "/" + name), bytes) << name;
    ASSERT_TRUE(save_arena());
    for (const auto& [name, bytes] : old_files)
        EXPECT_EQ(prog.read(run(id) + name), bytes) << name << " is never written";
    // The powers made here are shared by the whole program and would be found by later tests.
    pwrs_free();
    pwr_compat_reset();
}

// The backup path is made by putting "_bak" and the format number after the program's own saves
// folder. Replacing the first "saves" found in the text would go wrong here, as the program
// folder's path already contains that word.
TEST_F(ArnSaveTest, TheBackupReplacesOnlyTheSavesFolderOfTheProgram)
{
    // A program folder whose own path holds "saves" twice.
    mk("saves/x_saves/saves");
    const Str root = str_cat_wcs(prog.dir(), u"saves/x_saves/saves/");
    // From here the nested folder counts as the program folder. The last line of the test puts the
    // temporary folder back.
    exe_dir_override(root);
    const Str folder = str_cat_wcs(root, u"saves/arena/10000001/");
    EXPECT_EQ(u8(backup_path(folder, 8500)), u8(root) + "saves/_bak/8500/arena/10000001/");
    EXPECT_TRUE(backup_path(Str(u"/elsewhere/saves/arena/1/"), 8500).empty()) << "outside the program's saves";

    dir_create_all(folder);
    fs::path f = std::filesystem::path(utf8_from_wcs(folder.c_str())) / "arn.txt";
    { std::ofstream(f) << "day=3\n"; }
    // Formats from 8410 to 8511 are backed up; the rows take both ends of that range and the
    // number just outside each.
    for (const auto& [fmt, copied] : {std::pair{8409, false}, {8410, true}, {8511, true}, {8512, false}}) {
        old_pty_last_fmt = fmt;
        backup_old_save(folder);
        // The path contains the format, so each row looks in a folder of its own and a copy made
        // for an earlier row cannot satisfy it.
        const fs::path bak = utf8_from_wcs(backup_path(folder, fmt).c_str());
        EXPECT_EQ(fs::exists(bak / "arn.txt"), copied) << fmt;
    }
    exe_dir_override(prog.dir());
}

}  // namespace arn_save_test

namespace arn_save_test {

// Random text of the characters the state file is made of: whatever it reads, what it then
// writes reads back to the same text (the fuzz target's property, on a seeded generator).
TEST_F(ArnSaveTest, WhatIsWrittenAfterAnyTextReadsBackTheSame)
{
    // Plain random characters would hardly ever form a key, so whole keys and section heads are
    // put in front of short random values.
    const std::string alphabet = "0123456789-,_=[]\n\r x;:abpdrsu_upds";
    const char* keys[] = {"arn_upds=", "arn_subs=", "won_encs=", "day=", "[upds]\n", "[pre_buys]\n", "1=", "2="};
    // A fixed seed gives the same 400 texts on each run, so a failure can be repeated.
    uint32_t state = 12345;
    // A linear congruential step in unsigned arithmetic, where overflow simply wraps. The result
    // is 15 bits taken from above the low 16, since the low bits of such a generator repeat
    // quickly.
    const auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7FFF; };
    for (int trial = 0; trial < 400; ++trial) {
        std::string text;
        const int n = static_cast<int>(next() % 12);
        for (int i = 0; i < n; ++i) {
            text += keys[next() % 8];
            for (int k = static_cast<int>(next() % 8); k > 0; --k)
                text += alphabet[next() % alphabet.size()];
            text += '\n';
        }
        // Even trials read the text as an old save, which takes "[upds]" through the conversion as
        // well.
        save_ver = trial % 2 == 0 ? 30 : save_ver_current;
        arn_txt_parse(str_from_utf8(text.c_str()));
        const Str once = arn_txt_text();
        // What arn_txt_text writes is always today's form, so it has to be read as today's
        // version, whatever the trial began with.
        save_ver = save_ver_current;
        arn_txt_parse(once);
        ASSERT_EQ(u8(arn_txt_text()), u8(once)) << text;
        // The level bound must hold on both paths, for the direct list and for the converted one.
        for (const auto& [id, lv] : arn_state().upds)
            ASSERT_TRUE(lv >= 0 && lv <= 5) << text;
    }
}

}  // namespace arn_save_test

namespace arn_save_test {

// The bind: glory is the run's, spending it lowers the run's points, and the oldest party files
// hand their arena block to the run.
TEST_F(ArnSaveTest, TheBindJoinsTheRunToGloryAndTheOldPartyFiles)
{
    hook_state_guard_t hooks;
    arn_save_bind();
    // The value is set after the bind, so the hook must read the run at the time of the call: 9,
    // and 5 after 4 are spent.
    arn_state().run.glory_pts = 9;
    EXPECT_EQ(gold_hooks().glory(), 9);
    gold_hooks().glory_spend(4);
    EXPECT_EQ(arn_state().run.glory_pts, 5);
    old_arn_blk_t blk;
    // The old block holds the run's fields by position. Field i gets 10 + i, so init_pty_lv (0) is
    // 10, glory_pts (12) is 22 and map_flags (18) is 28.
    for (int32_t i = 0; i < arn_run_fields; ++i)
        blk.run[static_cast<size_t>(i)] = 10 + i;
    blk.items[2].set(166, 3);
    old_pty_hooks().arena_run(blk);
    EXPECT_EQ(arn_state().run.init_pty_lv, 10);
    EXPECT_EQ(arn_state().run.map_flags, 28);
    EXPECT_EQ(arn_state().run.glory_pts, 22);
    EXPECT_EQ(arn_state().pre_buys[2].count(), 3);
}

// Damaged run files on the real readers: each row damages one file of a saved run of four, loads
// the run, says what the load made of it, then saves as the exit does and checks what is left.
namespace {

// A damage: the file's bytes in, the damaged bytes out.
using damage_fn = std::string (*)(const std::string&);

// The parameter is unused but needed, since each damage must match damage_fn to stand in the
// table.
std::string emptied(const std::string&) { return std::string(); }
// Integer division, so a cut usually falls inside a line and leaves a broken last key or value.
std::string third(const std::string& b) { return b.substr(0, b.size() / 3); }
std::string two_thirds(const std::string& b) { return b.substr(0, b.size() * 2 / 3); }
// Cut after the line end nearest two thirds: every line left reads, the last keys are gone.
std::string two_thirds_lines(const std::string& b) { return b.substr(0, b.find('\n', b.size() * 2 / 3) + 1); }
// UTF-16LE with and without its mark, as an editor saves it.
std::string utf16(const std::string& b, bool mark)
{
    std::string out = mark ? std::string("\xFF\xFE", 2) : std::string();
    // Adding a zero byte to each character is correct UTF-16 for ASCII text, which is what these
    // tests apply it to.
    for (char c : b)
        out += std::string(1, c) + std::string(1, '\0');
    return out;
}
// damage_fn is a plain function pointer that takes just the bytes, so the choice of the mark needs
// a function for each case.
std::string utf16_mark(const std::string& b) { return utf16(b, true); }
std::string utf16_bare(const std::string& b) { return utf16(b, false); }
// One line's value replaced.
std::string set_line(const std::string& b, const std::string& key, const std::string& value)
{
    // The line feed in front ties the match to the start of a line, so "gold" cannot match the end
    // of a longer key. It also means that the file's first line is out of reach.
    const size_t at = b.find("\n" + key + "=");
    if (at == std::string::npos)
        return b;
    // The value ends at the carriage return, which stays with the rest of the file. The 2 in the
    // next line counts the line feed and the "=", so for "gold" six characters are kept after the
    // start of the match.
    const size_t end = b.find('\r', at + 1);
    return b.substr(0, at + 2 + key.size()) + value + b.substr(end);
}
// The member list's first "," flipped by one bit to "-".
std::string flip_pcs(const std::string& b)
{
    std::string out = b;
    // "," is 0x2C and "-" is 0x2D, so "1001,1002" becomes "1001-1002": still readable text, but no
    // longer a list of four ids.
    out[out.find(',', out.find("pcs="))] ^= 0x01;
    return out;
}
std::string gold_nan(const std::string& b) { return set_line(b, "gold", "nan"); }
std::string gold_inf(const std::string& b) { return set_line(b, "gold", "inf"); }
std::string pcs_negative(const std::string& b) { return set_line(b, "pcs", "1001,-1002,1003,1004"); }
std::string pcs_seven(const std::string& b) { return set_line(b, "pcs", "1001,1002,1003,1004,1005,1006,1007"); }
std::string kills_negative(const std::string& b) { return set_line(b, "total_kills", "-7"); }
std::string won_mask(const std::string& b) { return set_line(b, "won_encs", "-1"); }
// next_uid stands on the first line of "game_vars.txt", where set_line cannot find it, so
// everything up to the first carriage return is replaced.
std::string uid_negative(const std::string& b) { return "next_uid=-3" + b.substr(b.find('\r')); }
std::string ver_empty(const std::string&) { return ""; }
std::string ver_0(const std::string&) { return "0"; }
std::string ver_1(const std::string&) { return "1"; }
std::string ver_3(const std::string&) { return "3"; }
std::string ver_4(const std::string&) { return "4"; }
std::string ver_neg(const std::string&) { return "-5"; }
std::string ver_abc(const std::string&) { return "abc"; }

// What a row expects of the load.
enum class took { run_refused, run_loaded };

}  // namespace

// The file decides the outcome. Without a usable version or party the run is refused and a new one
// takes over; a damaged character, arena state or variables file costs just its own contents.
// Apart from "ver.txt", which stays in place, a damaged file is renamed with ".bad" and its bytes
// kept.
TEST_F(ArnSaveTest, DamagedRunFilesAreKeptAsideAndSaid)
{
    // The row "won mask -1" is the counter-example: it looks like the negative kill count above it
    // but is a legal mask, so nothing may be kept aside or said.
    const struct {
        const char* file;
        const char* damage_name;
        damage_fn damage;
        took want;
        const char* bad;   // the file kept aside after the load ("" none)
        const char* told;  // a text the player was told ("" nothing)
    } rows[] = {
        {"ver.txt", "empty", ver_empty, took::run_refused, "", "gives no save version"},
        {"ver.txt", "0", ver_0, took::run_refused, "", "gives no save version (0)"},
        {"ver.txt", "-5", ver_neg, took::run_refused, "", "gives no save version (-5)"},
        {"ver.txt", "abc", ver_abc, took::run_refused, "", "gives no save version (0)"},
        {"ver.txt", "1 over today's files", ver_1, took::run_refused, "", "cannot be read as a run of version 1"},
        {"ver.txt", "3 over today's files", ver_3, took::run_refused, "", "a later layout than its ver.txt (3)"},
        {"ver.txt", "4 over today's files", ver_4, took::run_refused, "", "a later layout than its ver.txt (4)"},
        {"my_pty.txt", "emptied", emptied, took::run_refused, "my_pty.txt.bad", "it is empty"},
        {"my_pty.txt", "UTF-16 with mark", utf16_mark, took::run_refused, "my_pty.txt.bad", "UTF-16"},
        {"my_pty.txt", "UTF-16 without mark", utf16_bare, took::run_refused, "my_pty.txt.bad", "zero byte"},
        {"my_pty.txt", "negative id", pcs_negative, took::run_refused, "my_pty.txt.bad", "0 or below"},
        {"my_pty.txt", "flipped byte", flip_pcs, took::run_refused, "my_pty.txt.bad", "member list"},
        {"my_pty.txt", "cut at a third", third, took::run_refused, "my_pty.txt.bad", "my_pty.txt is damaged"},
        {"my_pty.txt", "cut at two thirds", two_thirds, took::run_refused, "my_pty.txt.bad", "my_pty.txt is damaged"},
        {"my_pty.txt", "gold nan", gold_nan, took::run_refused, "my_pty.txt.bad", "is no amount"},
        {"my_pty.txt", "gold inf", gold_inf, took::run_refused, "my_pty.txt.bad", "is no amount"},
        {"my_pty.txt", "seven members", pcs_seven, took::run_refused, "my_pty.txt.bad", "more than a party holds"},
        {"pcs/1002.txt", "emptied", emptied, took::run_loaded, "pcs/1002.txt.bad", "Character 1002"},
        {"pcs/1002.txt", "UTF-16 with mark", utf16_mark, took::run_loaded, "pcs/1002.txt.bad", "Character 1002"},
        {"arn.txt", "emptied", emptied, took::run_loaded, "arn.txt.bad", "arn.txt is damaged (it is empty)"},
        {"arn.txt", "cut at a third", third, took::run_loaded, "arn.txt.bad", "arn.txt is damaged"},
        {"arn.txt", "last line cut", two_thirds_lines, took::run_loaded, "arn.txt.bad", "the file was cut short"},
        {"arn.txt", "UTF-16 with mark", utf16_mark, took::run_loaded, "arn.txt.bad", "UTF-16"},
        {"arn.txt", "kills -7", kills_negative, took::run_loaded, "arn.txt.bad", "total_kills=-7 is out of range"},
        {"arn.txt", "won mask -1", won_mask, took::run_loaded, "", ""},
        {"game_vars.txt", "emptied", emptied, took::run_loaded, "game_vars.txt.bad", "game_vars.txt is damaged (it is empty)"},
        {"game_vars.txt", "next_uid -3", uid_negative, took::run_loaded, "game_vars.txt.bad", "next_uid=-3 is out of range"},
        {"game_vars.txt", "cut at a third", third, took::run_loaded, "game_vars.txt.bad", "game_vars.txt is damaged"},
    };
    const int32_t id = saved_run_copied(4, "pristine", 1234.5, 21);
    const fs::path dir = prog.path() / run(id);
    const fs::path pristine = prog.path() / "pristine";

    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.file) + " " + r.damage_name);
        // The whole arena folder goes, not just this run, because a refused row leaves the run
        // that took over behind.
        fs::remove_all(prog.path() / "saves/arena");
        // The path ends in a slash, so the first parent_path merely drops that and the second
        // gives "saves/arena". The copy then makes the run's own folder.
        fs::create_directories(dir.parent_path().parent_path());
        fs::copy(pristine, dir, fs::copy_options::recursive);
        const std::string damaged = r.damage(prog.read(run(id) + r.file));
        prog.write(run(id) + r.file, damaged);
        told.clear();
        notices.clear();
        plyr_pty().clear();
        reset_arena_state();
        // Set back below the ids of the saved characters, so the later check shows that the load
        // itself raised the counter past 1004.
        u_pc_id_ctr = 1001;
        last_arn = id;

        load_arena(id);
        // The messages are joined because a load may say more than one thing, and a row asks just
        // for a text somewhere among them.
        const std::string all_told = [&] {
            std::string a;
            for (const std::string& t : told)
                a += t + "\n";
            return a;
        }();
        if (*r.told)
            EXPECT_NE(all_told.find(r.told), std::string::npos) << all_told;
        else
            EXPECT_EQ(all_told, "");
        if (*r.bad)
            EXPECT_EQ(prog.read(run(id) + r.bad), damaged) << "the damaged bytes are kept";
        if (r.want == took::run_refused) {
            EXPECT_NE(cur_game_id, id) << "a new run takes over";
            ASSERT_EQ(notices.size(), 1u);
            // The current run is now the new one, and saving it, as the exit does, must not reach
            // into the refused folder.
            save_arena();
            // Nothing of the refused run was written over.
            for (const auto& e : fs::recursive_directory_iterator(pristine)) {
                if (e.is_directory())
                    continue;
                const std::string rel = fs::relative(e.path(), pristine).string();
                // The damaged file is looked up under its kept name if it was moved and under its
                // own name if not; the others must be where they were.
                const std::string now = rel == r.file ? (*r.bad ? prog.read(run(id) + r.bad) : prog.read(run(id) + rel))
                                                      : prog.read(run(id) + rel);
                // For the damaged file the damaged bytes are the right answer, for the others the
                // snapshot's.
                const std::string was = rel == r.file ? damaged : prog.read("pristine/" + rel);
                EXPECT_EQ(now, was) << rel;
            }
            continue;
        }
        EXPECT_EQ(cur_game_id, id);
        EXPECT_TRUE(notices.empty());
        ASSERT_EQ(plyr_pty().members.size(), 4u) << "a refused member keeps its place";
        EXPECT_EQ(plyr_pty().gold, 1234.5);
        EXPECT_GT(u_pc_id_ctr, 1004) << "the counter is above every character of the run";
        // The save comes after a load that may have replaced parts of the run, so the checks below
        // tell what a player would lose by simply playing on.
        ASSERT_TRUE(save_arena());
        // The list must still name 1002, even in the rows where that character could not be read;
        // otherwise a mended file would have no place to return to.
        const std::string pty = prog.read(run(id) + "my_pty.txt");
        EXPECT_NE(pty.find("pcs=1001,1002,1003,1004\r\n"), std::string::npos) << pty;
        if (std::string(r.file) == "pcs/1002.txt")
            EXPECT_FALSE(exists(run(id) + "pcs/1002.txt")) << "no stand-in is written while the kept file waits";
        else
            EXPECT_EQ(prog.read(run(id) + "pcs/1002.txt"), prog.read("pristine/pcs/1002.txt"));
        const std::string arn = prog.read(run(id) + "arn.txt");
        if (std::string(r.damage_name) == "cut at a third")
            EXPECT_NE(arn.find("max_enc_minions="), std::string::npos) << "the keys before the cut were read";
        if (std::string(r.damage_name) == "won mask -1")
            EXPECT_NE(arn.find("won_encs=-1\r\n"), std::string::npos) << "a mask reads as a mask";
        if (std::string(r.file) == "arn.txt" && std::string(r.damage_name) == "emptied")
            EXPECT_NE(arn.find("total_kills=0\r"), std::string::npos) << "missing keys keep their reset values";
        // The snapshot was made with 21 kills, so the number survives wherever "arn.txt" itself
        // was not the damaged file.
        if (std::string(r.file) != "arn.txt")
            EXPECT_NE(arn.find("total_kills=21\r"), std::string::npos) << "the other files are read whole";
        // The save after the load keeps no second copy of what the load kept aside.
        ASSERT_TRUE(save_arena());
        // A second copy would get the ending ".2", which would mean that the later saves took the
        // same damage for a new one.
        if (*r.bad)
            EXPECT_FALSE(exists(run(id) + r.bad + ".2")) << "told once, kept once";
    }
}

// A wave of the new-wave menu's random choice writes its marker; the run loads as it was saved,
// again and again, with nothing kept aside and nothing said.
TEST_F(ArnSaveTest, ARandomWaveLoadsAsSaved)
{
    const int32_t id = saved_run_copied(2, "pristine", 10);
    // The marker is negative, and other negative values of diff are held to 0, so the reader has
    // to let exactly this one pass.
    arn_state().run.diff = arn_diff_rd;
    ASSERT_TRUE(save_arena());
    EXPECT_NE(prog.read(run(id) + "arn.txt").find("diff=-666666666\r\n"), std::string::npos);
    // Two rounds, because the second load reads what the save after the first load wrote.
    for (int32_t n = 0; n < 2; ++n) {
        reset_arena_state();
        plyr_pty().clear();
        load_arena(id);
        EXPECT_EQ(cur_game_id, id);
        EXPECT_EQ(arn_state().run.diff, arn_diff_rd);
        ASSERT_TRUE(save_arena());
    }
    EXPECT_FALSE(exists(run(id) + "arn.txt.bad"));
    // told.front() is evaluated just when the check fails, that is, when the list has an entry.
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_TRUE(notices.empty());
}

// The mended character file is read again at the next load, and the stand-in never replaced it.
TEST_F(ArnSaveTest, AMendedCharacterFileIsReadAtTheNextLoad)
{
    // Two characters get the ids 1001 and 1002, so "pcs/1002.txt" belongs to members[1].
    const int32_t id = saved_run_copied(2, "before", 0);
    const std::string good = prog.read(run(id) + "pcs/1002.txt");
    const std::string name = u8(plyr_pty().members[1]->name);
    // An empty file counts as damaged: the load moves it to "pcs/1002.txt.bad" and fills the place
    // with a substitute.
    prog.write(run(id) + "pcs/1002.txt", "");
    load_arena(id);
    ASSERT_EQ(plyr_pty().members.size(), 2u);
    ASSERT_TRUE(save_arena());
    // The second load finds no "pcs/1002.txt", just the kept file. It must go on waiting for it,
    // not save the substitute as the real character.
    load_arena(id);
    ASSERT_TRUE(save_arena());
    EXPECT_FALSE(exists(run(id) + "pcs/1002.txt")) << "still waiting for the kept file";
    // The kept file gets its old name back and then the good contents, so no ".bad" file is left
    // to wait for.
    fs::rename(prog.path() / run(id) / "pcs/1002.txt.bad", prog.path() / run(id) / "pcs/1002.txt");
    prog.write(run(id) + "pcs/1002.txt", good);
    load_arena(id);
    ASSERT_EQ(plyr_pty().members.size(), 2u);
    EXPECT_EQ(u8(plyr_pty().members[1]->name), name);
}

// A party file kept aside refuses its run until it is mended.
TEST_F(ArnSaveTest, APartyFileKeptAsideRefusesItsRunUntilMended)
{
    const int32_t id = saved_run_copied(2, "before", 0);
    const std::string good = prog.read(run(id) + "my_pty.txt");
    // Cut inside the name, before any member list, so the file cannot say who belongs to the
    // party.
    prog.write(run(id) + "my_pty.txt", "ver=3\r\nname=Cut");
    load_arena(id);
    EXPECT_NE(cur_game_id, id);
    // This time "my_pty.txt" is missing altogether. The kept file beside it must prevent the run
    // from being taken for one without a party.
    load_arena(id);
    EXPECT_NE(cur_game_id, id) << "the kept file still holds the party";
    EXPECT_FALSE(exists(run(id) + "my_pty.txt"));
    // The kept file is still there; a readable file under the proper name is enough to open the
    // run again.
    prog.write(run(id) + "my_pty.txt", good);
    load_arena(id);
    EXPECT_EQ(cur_game_id, id);
    EXPECT_EQ(plyr_pty().members.size(), 2u);
}

// A run save stopped at each step in turn, as a killed program stops: the next load finds either
// the run as it was or the run with the won bout, never one half of each, and no temporary file.
TEST_F(ArnSaveTest, ASaveStoppedAtAnyStepLeavesTheOldRunOrTheNewOne)
{
    const int32_t id = saved_run_copied(4, "before", 500);
    const fs::path dir = prog.path() / run(id);
    const fs::path before = prog.path() / "before";

    int olds = 0, news = 0;
    // The stop moves one step further each time until a save gets through without reaching it, so
    // the test need not know how many steps a save has.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        // Each pass starts from the snapshot, because the pass before may have left either the old
        // or the new run.
        fs::remove_all(dir);
        fs::copy(before, dir, fs::copy_options::recursive);
        load_arena(id);
        ASSERT_EQ(plyr_pty().gold, 500);
        // The won bout: its count, its gold and loot, its experience.
        arn_state().run.won_encs = 1;
        arn_state().run.total_won_encs += 1;
        plyr_pty().gold += 250;
        // The changes are spread over the run's state, the party, a character's own file and the
        // bag, so a save applied in part would show as a mixture.
        plyr_pty().members[3]->xp += 40;
        itm2_t loot;
        loot.set(166, 7);
        plyr_pty().bag_rec.put(loot, -1);
        const int32_t xp_after = plyr_pty().members[3]->xp;

        file_fault_stop_at(step);
        save_arena();
        // Read before the fault is switched off: the save was cut if it got as far as the chosen
        // step.
        const bool cut = file_fault_steps() >= step;
        file_fault_stop_at(0);

        plyr_pty().clear();
        reset_arena_state();
        load_arena(id);
        ASSERT_EQ(cur_game_id, id);
        ASSERT_EQ(plyr_pty().members.size(), 4u);
        // One value decides which run was found, and the gold, wins, experience and loot after it
        // must all agree with that choice.
        const bool won = arn_state().run.total_won_encs == 1;
        EXPECT_EQ(plyr_pty().gold, won ? 750 : 500);
        EXPECT_EQ(arn_state().run.won_encs, won ? 1 : 0);
        EXPECT_EQ(plyr_pty().members[3]->xp, won ? xp_after : xp_after - 40);
        EXPECT_EQ(std::count_if(plyr_pty().bag.begin(), plyr_pty().bag.end(),
                                [](const itm2_t& it) { return it.id == 166 && it.count() == 7; }) == 1,
                  won);
        (won ? news : olds) += 1;
        // Looked at after the load, which has to clear up what the stopped save left: its
        // temporary files and the "files.commit" mark.
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            EXPECT_NE(name, "files.commit");
        }
        // No stop was reached, so this save ran to its end, and the old run would be wrong here.
        if (!cut) {
            EXPECT_TRUE(won) << "the whole save";
            break;
        }
        // Ends the test if the steps never run out, in place of looping for ever.
        ASSERT_LT(step, 200) << "the save never finished";
    }
    EXPECT_GT(olds, 0);
    // The last, uncut pass accounts for one new run, so a second one must come from a save that
    // was stopped and then finished by the load.
    EXPECT_GT(news, 1) << "a stop after the mark finishes the save";
}

// A save whose file cannot be written leaves every file of the run as it was and says so.
TEST_F(ArnSaveTest, AFailedWriteLeavesTheWholeRunAsItWas)
{
    const int32_t id = saved_run_copied(2, "before", 0);
    const std::string arn = prog.read(run(id) + "arn.txt");
    // The characters' folder replaced by a file: their writes fail after "arn.txt" was written.
    fs::remove_all(prog.path() / run(id) / "pcs");
    // A file under the folder's name makes it impossible to create or open anything below "pcs/".
    prog.write(run(id) + "pcs", "in the way");
    arn_state().run.total_won_encs = 9;
    EXPECT_FALSE(save_arena());
    // The new "arn.txt" holds 9 won bouts, so the old bytes show that files are written aside
    // first and take their names only once the whole set is written.
    EXPECT_EQ(prog.read(run(id) + "arn.txt"), arn) << "the set was not renamed";
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told.back().find("could not be saved"), std::string::npos) << told.back();
    for (const auto& e : fs::recursive_directory_iterator(prog.path() / run(id)))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A save whose files fail one at a time, each open or write in turn as a full disk fails it (the
// version and variables files among them, whose writers the run's save does not ask): never saved,
// always said, and every file of the run as it was.
TEST_F(ArnSaveTest, EveryFailedOpenOrWriteOfTheSetFailsTheSave)
{
    const int32_t id = saved_run_copied(2, "before", 500);
    const fs::path before = prog.path() / "before";
    // Reads a folder tree into a map from relative path to bytes. Comparing two such maps finds
    // changed, missing and extra files at once, including a temporary file left behind.
    const auto files_of = [](const fs::path& root) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) {
                std::ifstream f(e.path(), std::ios::binary);
                out[fs::relative(e.path(), root).generic_string()] = {std::istreambuf_iterator<char>(f), {}};
            }
        return out;
    };
    const auto old_files = files_of(before);
    // Makes sure that the two files whose writers are not asked for their result are really part
    // of the comparison.
    ASSERT_TRUE(old_files.count("game_vars.txt") && old_files.count("ver.txt"));
    // Values unlike the snapshot's, so a file replaced in spite of the failure would differ from
    // the old one.
    plyr_pty().gold = 900;
    arn_state().run.total_won_encs = 9;
    int failed = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("open or write " + std::to_string(n));
        ASSERT_LT(n, 100) << "the save never went through";
        told.clear();
        file_fault_fail_at(n);
        const bool saved = save_arena();
        // The count is taken before the fault is switched off. Fewer than n opens and writes mean
        // that nothing failed and the round is the last.
        const bool hit = file_fault_fail_count() >= n;
        file_fault_fail_at(0);
        if (!hit) {
            EXPECT_TRUE(saved) << "nothing failed";
            break;
        }
        ++failed;
        EXPECT_FALSE(saved);
        ASSERT_FALSE(told.empty());
        EXPECT_NE(told.back().find("could not be saved"), std::string::npos) << told.back();
        EXPECT_EQ(files_of(prog.path() / run(id)), old_files);
    }
    // An open and a write of ver.txt, game_vars.txt, arn.txt and the party's files at least.
    EXPECT_GE(failed, 8);
}

// A mark that is a folder is kept aside, said, and the run saves again; a folder in the place of one
// of the run's files fails the save with that file and the reason, as the adventure's save says it.
TEST_F(ArnSaveTest, AFolderMarkIsKeptAsideAndAFailedSaveSaysWhy)
{
    const int32_t id = saved_run_copied(2, "before", 500);
    // The folder has another inside it, so the test can tell that it was moved with its contents
    // and not removed and made again.
    fs::create_directories(prog.path() / run(id) / "files.commit/inner");
    plyr_pty().gold = 900;
    // The folder in the mark's place does not fail the save; it is moved out of the way and the
    // player is told once.
    EXPECT_TRUE(save_arena());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("files.commit is not the game's own (it is a folder, not a file"), std::string::npos)
        << told[0];
    EXPECT_TRUE(fs::is_directory(prog.path() / run(id) / "files.commit.bad/inner"));
    EXPECT_NE(prog.read(run(id) + "my_pty.txt").find("gold=900"), std::string::npos);

    told.clear();
    fs::remove(prog.path() / run(id) / "arn.txt");
    // Unlike the mark, a run file's place taken by a folder stops the save, and the message names
    // both the file and the reason.
    fs::create_directories(prog.path() / run(id) / "arn.txt");
    EXPECT_FALSE(save_arena());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("its file arn.txt could not be written (a folder is in its place, not a file)"),
              std::string::npos)
        << told[0];
}

// The last-used records: a damaged file keeps what it holds, is kept aside once and is said.
TEST_F(ArnSaveTest, ADamagedLastUsedRecordsFileIsKeptAndSaid)
{
    // Damage does not discard what could be read: "1000x" still gives 1000, while a cut before the
    // profile's keys leaves last_arn at 0. An empty file counts as damaged too.
    const struct {
        const char* text;
        bool damaged;
        int32_t last_arn;  // as read
    } rows[] = {
        {"ver=1\r\nlast_adv2=0\r\nlast_adv2_sub=0\r\n\r\n[profile_1]\r\nlast_arn=10000002\r\nlast_adv=0\r\nlast_adv_sub=0\r\n",
         false, 10000002},
        {"ver=1\r\nlast_adv2=0\r\nlast_adv2_sub=0\r\n\r\n[prof", true, 0},
        {"", true, 0},
        {"ver=1\r\nlast_adv2=0\r\nlast_adv2_sub=0\r\n\r\n[profile_1]\r\nlast_arn=1000x\r\nlast_adv=0\r\nlast_adv_sub=0\r\n",
         true, 1000},
    };
    pf_hooks().tell = [this](const Str& t) { told.push_back(u8(t)); };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        fs::remove_all(prog.path() / "saves");
        prog.write("saves/save_cfg.txt", r.text);
        told.clear();
        // Set to 0 so that a value from the row before cannot pass for one read from this file.
        last_arn = 0;
        read_save_cfg();
        EXPECT_EQ(last_arn, r.last_arn);
        EXPECT_EQ(told.size(), r.damaged ? 1u : 0u);
        EXPECT_EQ(exists("saves/save_cfg.txt.bad"), r.damaged);
        if (r.damaged) {
            // The copy must hold the text exactly as it was, so that a player can still recover
            // the records by hand.
            EXPECT_EQ(prog.read("saves/save_cfg.txt.bad"), r.text);
            EXPECT_NE(told[0].find("were reset"), std::string::npos) << told[0];
        }
    }
}

}  // namespace arn_save_test
