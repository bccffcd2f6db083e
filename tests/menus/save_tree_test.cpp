// The save tree on a temporary program folder: paths, listing, resolving references, copying
// slots, the version file and the last-used records.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/utf.h"
#include "battle/loop/btl_state.h"
#include "menus/pty_files.h"
#include "menus/save_tree.h"
#include "platform/fs.h"
#include "save_state_guard.h"
#include "support/temp_program_dir.h"
#include "units/save/u_game_vars.h"

namespace {

namespace fs = std::filesystem;

class SaveTreeTest : public TempProgramDirTest {
protected:
    save_state_guard_t guard;

    SaveTreeTest()
    {
        world_kind = wk_fixed;
        last_adv = last_adv2 = last_arn = 0;
        last_adv_sub = last_adv2_sub = 1;
    }
    // Makes folders below the program folder.
    void mk(const std::string& rel) const { fs::create_directories(prog.path() / rel); }
    bool exists(const std::string& rel) const { return fs::exists(prog.path() / rel); }
    // The fixed-world game folder of a game id, relative.
    static std::string game(int id) { return "saves/profile_1/adventure_" + std::to_string(id) + "/"; }
    // A path of the program folder relative to it.
    std::string rel(const Str& path) const { return utf8_from_wcs(path.c_str()).substr(utf8_from_wcs(prog.dir().c_str()).size()); }
};

TEST_F(SaveTreeTest, PathsOfBothBranches)
{
    EXPECT_EQ(rel(save_slot_dir(4, 1)), game(4) + "auto_save/");
    EXPECT_EQ(rel(save_slot_dir(4, 0)), game(4) + "auto_save/");
    EXPECT_EQ(rel(save_slot_dir(4, -7)), game(4) + "auto_save/");
    EXPECT_EQ(rel(save_slot_dir(4, 1001)), game(4) + "save_1001/");
    EXPECT_EQ(rel(saves_root_dir()), "saves/profile_1/");
    set_cur_save(9, 1002);
    EXPECT_EQ(rel(cur_save_slot_dir()), game(9) + "save_1002/");
    world_kind = wk_generated;
    EXPECT_EQ(rel(save_slot_dir(4, 2)), "saves/adventures/adventure_4/save_2/");
    EXPECT_EQ(rel(saves_root_dir()), "saves/adventures/");
}

TEST_F(SaveTreeTest, ListsOnlyPlainlyNumberedFolders)
{
    for (const char* g : {"adventure_10", "adventure_3", "adventure_1", "adventure_x", "adventure_-3", "adventure_007",
                          "adventure_0", "adventure_99999999999", "adventure_4z"})
        mk("saves/profile_1/" + std::string(g));
    prog.write("saves/profile_1/adventure_5", "a file, not a game");
    EXPECT_EQ(list_game_ids(), (std::vector<int32_t>{1, 3, 10}));

    for (const char* s : {"auto_save", "save_1003", "save_1001", "save_-3", "save_x", "save_1", "save_0", "save_2"})
        mk(game(3) + s);
    EXPECT_EQ(list_game_slots(3), (std::vector<int32_t>{1, 2, 1001, 1003}));
    EXPECT_EQ(game_slot_count(3), 4);

    // Player slots without the automatic one: no slots at all.
    mk(game(10) + "save_1001");
    EXPECT_TRUE(list_game_slots(10).empty());
    mk(game(1) + "auto_save");
    EXPECT_EQ(all_slot_refs(),
              (std::vector<save_ref_t>{{1, 1}, {3, 1}, {3, 2}, {3, 1001}, {3, 1003}}));
    EXPECT_TRUE(list_game_slots(77).empty());
}

TEST_F(SaveTreeTest, FirstFreeSlotFillsGaps)
{
    EXPECT_EQ(first_free_slot(2), 1001);
    for (const char* s : {"save_1001", "save_1002", "save_1003"})
        mk(game(2) + s);
    EXPECT_EQ(first_free_slot(2), 1004);
    fs::remove(prog.path() / (game(2) + "save_1002"));
    EXPECT_EQ(first_free_slot(2), 1002);
}

// One reference to resolve on a tree of games 1 and 3 (game 3: "auto_save" and "save_1001"; game 1:
// only "save_1002").
struct resolve_case_t {
    const char* name;
    save_ref_t in;
    save_ref_t out;
    bool fresh;
};

TEST_F(SaveTreeTest, ResolvesReferences)
{
    mk(game(1) + "save_1002");
    mk(game(3) + "auto_save");
    mk(game(3) + "save_1001");
    const resolve_case_t cases[] = {
        {"new game takes the gap", {save_game_new, 1001}, {2, 1}, true},
        {"game 0 is a new game", {0, 5}, {2, 1}, true},
        {"negative game is a new game", {-4, 1}, {2, 1}, true},
        {"existing slot", {3, 1001}, {3, 1001}, false},
        {"slot 0 is the automatic slot", {3, 0}, {3, 0}, false},
        {"deleted slot falls back to slot 1", {3, 1005}, {3, 1}, false},
        {"deleted slot without slot 1 keeps the id", {1, 1005}, {1, 1}, true},
        {"slot 0 without slot 1", {1, 0}, {1, 1}, true},
        {"unknown game keeps its id", {8, 1}, {8, 1}, true},
        {"last used without a record is a new game", {save_game_last, 1}, {2, 1}, true},
    };
    for (const resolve_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        save_ref_t ref = c.in;
        EXPECT_EQ(resolve_save_ref(ref), c.fresh);
        EXPECT_EQ(ref, c.out);
    }
    last_adv = 3;
    last_adv_sub = 1001;
    save_ref_t ref{save_game_last, 1};
    EXPECT_FALSE(resolve_save_ref(ref));
    EXPECT_EQ(ref, (save_ref_t{3, 1001}));
    // The generated world keeps its own record.
    world_kind = wk_generated;
    ref = {save_game_last, 1};
    EXPECT_TRUE(resolve_save_ref(ref));
    EXPECT_EQ(ref, (save_ref_t{1, 1}));
}

TEST_F(SaveTreeTest, SaveExistsTestsInTheirWorld)
{
    mk(game(2) + "auto_save");
    mk("saves/adventures/adventure_6/auto_save");
    EXPECT_TRUE(adv_save_exists(2));
    EXPECT_FALSE(adv_save_exists(6));
    EXPECT_FALSE(adv_save_exists(save_game_last));
    last_adv = 2;
    last_adv_sub = 1009;  // recorded slot gone: slot 1 stands in
    EXPECT_TRUE(adv_save_exists(save_game_last));
    world_kind = wk_generated;
    last_adv2 = 6;
    EXPECT_TRUE(adv2_save_exists(save_game_last));
    EXPECT_EQ(world_kind == wk_generated, 0);
    EXPECT_FALSE(adv2_save_exists(2));
    EXPECT_EQ(world_kind == wk_generated, 0);
}

// A copy stopped at any instant leaves one whole slot: the states a kill can leave beside the
// target, put right at the next start.
// Another copy of the game on the same profile: a child process takes the saves' lock as a copy
// started first does. This copy is told, tidies nothing (the other copy's temporary files, the
// swap leftovers) and writes no last-used record. The tidy of a copy that holds the lock removes
// only temporary files whose writer no longer runs, and the lock of a killed copy is free again.
TEST_F(SaveTreeTest, ASecondCopyOnTheProfileIsToldAndSavesNothing)
{
    std::vector<std::string> told;
    const pf_hooks_t keep = pf_hooks();
    pf_hooks().tell = [&](const Str& t) { told.push_back(utf8_from_wcs(t.c_str())); };
    mk("saves");
    const std::string lock = (prog.path() / "saves/profile_1.lock").string();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        long holder = 0;
        const char c = plat::fs_try_lock(lock, holder) >= 0 ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(c, 'y');
    // What the other copy is writing, and what a copy killed long ago left.
    const std::string running = "main.txt.tmp" + std::to_string(other) + ".1";
    const std::string gone = "main.txt.tmp999999.1";
    prog.write(game(2) + "auto_save/main.txt", "auto");
    prog.write(game(2) + "auto_save/" + running, "being written");
    prog.write(game(2) + "auto_save/" + gone, "left");
    prog.write(game(2) + "save_1001.new/main.txt", "a copy being made");

    EXPECT_FALSE(saves_lock_take());
    EXPECT_TRUE(saves_held_elsewhere());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Another copy of the game (process " + std::to_string(other) +
                           ") is running on this profile: this copy saves nothing."),
              std::string::npos)
        << told[0];
    saves_tidy();
    slot_tidy(prog.file(game(2) + "auto_save"));
    EXPECT_TRUE(exists(game(2) + "auto_save/" + running));
    EXPECT_TRUE(exists(game(2) + "auto_save/" + gone));
    EXPECT_TRUE(exists(game(2) + "save_1001.new/main.txt"));
    EXPECT_FALSE(write_save_cfg());
    EXPECT_FALSE(exists("saves/save_cfg.txt"));

    // The other copy is killed: its lock goes with it, and the tidy now takes what no writer holds.
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    told.clear();
    EXPECT_TRUE(saves_lock_take());
    EXPECT_FALSE(saves_held_elsewhere());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(prog.read("saves/profile_1.lock"), std::to_string(::getpid()) + "\n");
    saves_tidy();
    EXPECT_FALSE(exists(game(2) + "auto_save/" + running));
    EXPECT_FALSE(exists(game(2) + "auto_save/" + gone));
    EXPECT_FALSE(exists(game(2) + "save_1001.new"));
    EXPECT_TRUE(write_save_cfg());
    pf_hooks() = keep;
}

// A writer of another running copy keeps its temporary file through a tidy; one no longer running,
// and this process's own, lose theirs.
TEST_F(SaveTreeTest, TheTidyKeepsTheTemporaryFilesOfARunningWriter)
{
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0)
        for (;;) ::pause();
    const std::string running = "main.txt.tmp" + std::to_string(other) + ".1";
    const std::string own = "main.txt.tmp" + std::to_string(::getpid()) + ".2";
    prog.write(game(2) + "auto_save/main.txt", "auto");
    prog.write(game(2) + "auto_save/" + running, "being written");
    prog.write(game(2) + "auto_save/units/" + running, "being written");
    prog.write(game(2) + "auto_save/" + own, "own");
    prog.write(game(2) + "auto_save/main.txt.tmp999999.1", "left");
    slot_tidy(prog.file(game(2) + "auto_save"));
    EXPECT_TRUE(exists(game(2) + "auto_save/" + running));
    EXPECT_TRUE(exists(game(2) + "auto_save/units/" + running));
    EXPECT_FALSE(exists(game(2) + "auto_save/" + own));
    EXPECT_FALSE(exists(game(2) + "auto_save/main.txt.tmp999999.1"));
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    slot_tidy(prog.file(game(2) + "auto_save"));
    EXPECT_FALSE(exists(game(2) + "auto_save/" + running));
    EXPECT_FALSE(exists(game(2) + "auto_save/units/" + running));
}

TEST_F(SaveTreeTest, SlotCopyStoppedAnywhereLeavesAWholeSlot)
{
    struct row_t {
        const char* what;
        const char* target;  // the target's main.txt (null: no target folder)
        const char* fresh;   // "save_1001.new/main.txt" (null: none)
        const char* old;     // "save_1001.old/main.txt" (null: none)
        const char* after;   // the target's main.txt after the tidy
    } rows[] = {
        {"stopped while copying", "old", "ne", nullptr, "old"},
        {"stopped with the copy made", "old", "new", nullptr, "old"},
        {"stopped with the target moved aside", nullptr, "new", "old", "old"},
        {"stopped before the old target was removed", "new", nullptr, "old", "new"},
        {"stopped while removing the old target", "new", nullptr, "", "new"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(prog.path() / "saves");
        prog.write(game(2) + "auto_save/main.txt", "auto");
        if (r.target) prog.write(game(2) + "save_1001/main.txt", r.target);
        if (r.fresh) prog.write(game(2) + "save_1001.new/main.txt", r.fresh);
        if (r.old) prog.write(game(2) + "save_1001.old/main.txt", r.old);
        saves_tidy();
        EXPECT_EQ(prog.read(game(2) + "save_1001/main.txt"), r.after);
        EXPECT_FALSE(exists(game(2) + "save_1001.new"));
        EXPECT_FALSE(exists(game(2) + "save_1001.old"));
        EXPECT_EQ(list_game_slots(2), (std::vector<int32_t>{1, 1001}));
    }
    // The automatic slot moved aside: without the tidy its game is not even listed.
    fs::remove_all(prog.path() / "saves");
    prog.write(game(3) + "auto_save.old/main.txt", "auto");
    prog.write(game(3) + "auto_save.new/main.txt", "copy");
    EXPECT_TRUE(list_game_slots(3).empty());
    saves_tidy();
    EXPECT_EQ(prog.read(game(3) + "auto_save/main.txt"), "auto");
    // A copy that completes leaves no swap folder behind.
    copy_save_slot(3, 1, 1001);
    EXPECT_EQ(prog.read(game(3) + "save_1001/main.txt"), "auto");
    EXPECT_FALSE(exists(game(3) + "save_1001.new"));
    EXPECT_FALSE(exists(game(3) + "save_1001.old"));
}

TEST_F(SaveTreeTest, ARealSlotCopyStoppedAtEachStepLeavesTheOldTargetOrTheWholeCopy)
{
    // F5's copy of a user slot over the automatic slot, stopped at each file step as a kill would
    // stop it, then tidied as a start does: the automatic slot is its old self or the whole copy.
    using files_t = std::map<std::string, std::string>;
    const files_t old_files = {{"ver.txt", "48"}, {"main.txt", "old main"}, {"my_pty.txt", "old party"}, {"wlds/1_info.txt", "old world"}};
    const files_t new_files = {{"ver.txt", "49"}, {"main.txt", "new main"}, {"my_pty.txt", "new party"}, {"locs/1_2.txt", "new place"}, {"locs/3_4.txt", "new place 2"}};
    const auto slot_files = [&](const std::string& slot) {
        files_t out;
        const fs::path dir = prog.path() / (game(2) + slot);
        if (fs::is_directory(dir))
            for (const auto& e : fs::recursive_directory_iterator(dir))
                if (e.is_regular_file())
                    out[fs::relative(e.path(), dir).generic_string()] = prog.read(game(2) + slot + "/" + fs::relative(e.path(), dir).generic_string());
        return out;
    };
    int olds = 0, news = 0, last = 0;
    for (int step = 1; step < 100 && !last; ++step) {
        SCOPED_TRACE("stopped at step " + std::to_string(step));
        fs::remove_all(prog.path() / "saves");
        for (const auto& [name, bytes] : old_files)
            prog.write(game(2) + "auto_save/" + name, bytes);
        for (const auto& [name, bytes] : new_files)
            prog.write(game(2) + "save_1001/" + name, bytes);
        file_fault_stop_at(step);
        copy_save_slot(2, 1001, 1);
        if (file_fault_steps() < step)
            last = step;  // the copy finished before this step: the seam never stopped it
        file_fault_stop_at(0);
        saves_tidy();
        const files_t now = slot_files("auto_save");
        if (now == old_files)
            ++olds;
        else if (now == new_files)
            ++news;
        else
            ADD_FAILURE() << "the automatic slot holds " << now.size() << " file(s), neither the old save nor the copy";
        EXPECT_EQ(slot_files("save_1001"), new_files) << "the source changed";
        EXPECT_FALSE(exists(game(2) + "auto_save.new"));
        EXPECT_FALSE(exists(game(2) + "auto_save.old"));
        EXPECT_EQ(list_game_slots(2), (std::vector<int32_t>{1, 1001}));
    }
    EXPECT_GT(last, 0) << "the copy never finished";
    // Stops fell on both sides of the swap: each file copied, the two renames, the removal.
    EXPECT_GE(olds, static_cast<int>(new_files.size()) + 1);
    EXPECT_GE(news, 1);
}

TEST_F(SaveTreeTest, CopySlotReplacesTheTargetAndNeverEmptiesItsOwnSource)
{
    prog.write(game(1) + "auto_save/main.txt", "main");
    prog.write(game(1) + "auto_save/locs/1_2.txt", "loc");
    prog.write(game(1) + "save_1001/old.txt", "old");
    prog.write(game(1) + "save_1001/locs/9_9.txt", "old loc");
    copy_save_slot(1, 1, 1001);
    EXPECT_EQ(prog.read(game(1) + "save_1001/main.txt"), "main");
    EXPECT_EQ(prog.read(game(1) + "save_1001/locs/1_2.txt"), "loc");
    EXPECT_FALSE(exists(game(1) + "save_1001/old.txt"));
    EXPECT_FALSE(exists(game(1) + "save_1001/locs/9_9.txt"));

    // Into a new slot, parents made.
    copy_save_slot(1, 1001, 1002);
    EXPECT_EQ(prog.read(game(1) + "save_1002/locs/1_2.txt"), "loc");

    // Slots 0 and 1 are one folder: the save stays.
    copy_save_slot(1, 1, 0);
    copy_save_slot(1, 0, 1);
    copy_save_slot(1, 1001, 1001);
    EXPECT_EQ(prog.read(game(1) + "auto_save/main.txt"), "main");
    EXPECT_EQ(prog.read(game(1) + "save_1001/main.txt"), "main");

    // A missing source changes nothing.
    copy_save_slot(1, 1500, 1001);
    EXPECT_EQ(prog.read(game(1) + "save_1001/main.txt"), "main");
    EXPECT_FALSE(exists(game(1) + "save_1500"));

    set_cur_save(1, 1);
    delete_game_dir();
    EXPECT_FALSE(exists(game(1)));
}

TEST_F(SaveTreeTest, VersionFile)
{
    mk("slot");
    Str folder = prog.file("slot/");
    save_ver = 7;
    EXPECT_TRUE(write_ver_file(folder));
    EXPECT_EQ(prog.read("slot/ver.txt"), "49");
    read_ver_file(folder);
    EXPECT_EQ(save_ver, 49);

    struct row_t {
        const char* bytes;
        int32_t ver;
    };
    const row_t rows[] = {{"12", 12}, {" 37\r\n", 37}, {"36abc", 36}, {"abc", 0}, {"", 0},
                          {"\x01\x02\xFF\x00", 0}, {"99999999999999", 2147483647}, {"-3", -3}};
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.bytes);
        prog.write("slot/ver.txt", std::string(r.bytes, std::char_traits<char>::length(r.bytes)));
        save_ver = 49;
        read_ver_file(folder);
        EXPECT_EQ(save_ver, r.ver);
    }
    fs::remove(prog.path() / "slot/ver.txt");
    read_ver_file(folder);
    EXPECT_EQ(save_ver, 1);
}

TEST_F(SaveTreeTest, VersionBeforeGameVariablesBothWays)
{
    std::vector<std::string> calls;
    game_vars_hooks().write = [&](const Str&) { calls.push_back("write after ver " + prog.read("s/ver.txt")); };
    game_vars_hooks().read = [&](const Str&) { calls.push_back("read at " + std::to_string(save_ver)); };
    mk("s");
    write_ver_and_vars(prog.file("s/"));
    save_ver = 3;
    read_ver_and_vars(prog.file("s/"));
    EXPECT_EQ(calls, (std::vector<std::string>{"write after ver 49", "read at 49"}));
}

// A load hands the saved automatic-battle switch to the battle's option, whichever it holds.
TEST_F(SaveTreeTest, ALoadGivesTheBattleTheSavedAutomaticBattleSwitch)
{
    const int32_t allies = btl_ai_allies, ais = game_vars().us_ais_on;
    mk("s");
    for (int32_t saved : {0, 1}) {
        game_vars_hooks().read = [saved](const Str&) { game_vars().us_ais_on = saved; };
        btl_ai_allies = 1 - saved;
        read_ver_and_vars(prog.file("s/"));
        EXPECT_EQ(btl_ai_allies, saved);
    }
    btl_ai_allies = allies;
    game_vars().us_ais_on = ais;
}

constexpr const char* save_cfg_bytes_default =
    "ver=1\r\nlast_adv2=0\r\nlast_adv2_sub=1\r\n\r\n[profile_1]\r\nlast_arn=0\r\nlast_adv=0\r\nlast_adv_sub=1\r\n";

TEST_F(SaveTreeTest, SaveConfigurationLayoutAndRoundTrip)
{
    read_save_cfg();  // nothing there: migrated from nothing and written
    EXPECT_EQ(prog.read("saves/save_cfg.txt"), save_cfg_bytes_default);

    last_adv2 = 4;
    last_adv2_sub = 1003;
    last_arn = 12;
    last_adv = -2;
    last_adv_sub = 0;
    ASSERT_TRUE(write_save_cfg());
    EXPECT_EQ(prog.read("saves/save_cfg.txt"),
              "ver=1\r\nlast_adv2=4\r\nlast_adv2_sub=1003\r\n\r\n[profile_1]\r\nlast_arn=12\r\nlast_adv=-2\r\n"
              "last_adv_sub=0\r\n");
    last_adv2 = last_arn = last_adv = 0;
    last_adv2_sub = last_adv_sub = 1;
    read_save_cfg();
    EXPECT_EQ(last_adv2, 4);
    EXPECT_EQ(last_adv2_sub, 1003);
    EXPECT_EQ(last_arn, 12);
    EXPECT_EQ(last_adv, -2);
    EXPECT_EQ(last_adv_sub, 0);
}

TEST_F(SaveTreeTest, OlderFilesAreMigratedOnce)
{
    prog.write("saves/arena/main.cfg", std::string("\x01\x00\x00\x00\x81\x96\x98\x00", 8));
    prog.write("saves/profile_1/profile_cfg.txt", "last_adv_id=7\n");
    read_save_cfg();
    EXPECT_EQ(last_arn, 10000001);
    EXPECT_EQ(last_adv, 7);
    EXPECT_FALSE(exists("saves/arena/main.cfg"));
    EXPECT_FALSE(exists("saves/profile_1/profile_cfg.txt"));
    EXPECT_EQ(prog.read("saves/save_cfg.txt"),
              "ver=1\r\nlast_adv2=0\r\nlast_adv2_sub=1\r\n\r\n[profile_1]\r\nlast_arn=10000001\r\nlast_adv=7\r\n"
              "last_adv_sub=1\r\n");

    // With a version the older files are left alone.
    prog.write("saves/arena/main.cfg", std::string("\x00\x00\x00\x00\x05\x00\x00\x00", 8));
    read_save_cfg();
    EXPECT_TRUE(exists("saves/arena/main.cfg"));
    EXPECT_EQ(last_arn, 10000001);
}

TEST_F(SaveTreeTest, BrokenSaveConfigurationIsRewritten)
{
    const std::string broken[] = {std::string("\x00\xFF\xFE\x01garbage", 11), "ver=", "ver=0\nlast_adv2=5\n",
                                  "last_adv=3", std::string("\xFF\xFE", 2), "ver=-1\nlast_adv2=5\n"};
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes);
        prog.write("saves/save_cfg.txt", bytes);
        prog.write("saves/arena/main.cfg", std::string("\x00\x00", 2));  // short: reads as 0
        last_arn = 9;
        read_save_cfg();
        EXPECT_EQ(last_arn, 0);
        EXPECT_FALSE(exists("saves/arena/main.cfg"));
        EXPECT_EQ(prog.read("saves/save_cfg.txt").substr(0, 7), "ver=1\r\n");
    }
}

TEST_F(SaveTreeTest, LastPlayedKindsStayApart)
{
    world_kind = wk_generated;
    set_last_played(0, 5, 1002);
    EXPECT_EQ(last_adv2, 5);
    EXPECT_EQ(last_adv2_sub, 1002);
    EXPECT_EQ(last_adv, 0);
    EXPECT_EQ(last_adv_sub, 1);
    EXPECT_NE(prog.read("saves/save_cfg.txt").find("last_adv2_sub=1002"), std::string::npos);

    // Unchanged records write nothing.
    fs::remove(prog.path() / "saves/save_cfg.txt");
    set_last_played(0, 5, 1002);
    EXPECT_FALSE(exists("saves/save_cfg.txt"));

    world_kind = wk_fixed;
    set_last_played(0, 4, 1);
    EXPECT_EQ(last_adv, 4);
    EXPECT_EQ(last_adv2, 5);
    set_last_played(31, 9, 9);
    EXPECT_EQ(last_arn, 31);
    EXPECT_EQ(last_adv, 4);
    fs::remove(prog.path() / "saves/save_cfg.txt");
    set_last_played(31, 0, 0);
    EXPECT_FALSE(exists("saves/save_cfg.txt"));
    set_last_played(0, 0, 0);  // both 0: written unchanged
    EXPECT_TRUE(exists("saves/save_cfg.txt"));
}

// A new slot of the same game, or a new game at the same slot, is a new record in each world.
TEST_F(SaveTreeTest, LastPlayedRecordsEitherHalfOfThePair)
{
    const struct {
        int adv2;
        int32_t game1, slot1, game2, slot2;
    } rows[] = {{1, 5, 1002, 5, 1003}, {1, 1002, 5, 1003, 5}, {0, 5, 1002, 5, 1003}, {0, 1002, 5, 1003, 5}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "world " << r.adv2 << ": " << r.game1 << "/" << r.slot1 << " then "
                                        << r.game2 << "/" << r.slot2);
        world_kind = world_kind_t(r.adv2);
        set_last_played(0, r.game1, r.slot1);
        set_last_played(0, r.game2, r.slot2);
        const int32_t game = r.adv2 ? last_adv2 : last_adv, slot = r.adv2 ? last_adv2_sub : last_adv_sub;
        EXPECT_EQ(game, r.game2);
        EXPECT_EQ(slot, r.slot2);
        const std::string prefix = r.adv2 ? "last_adv2" : "last_adv";
        const std::string file = prog.read("saves/save_cfg.txt");
        EXPECT_NE(file.find(prefix + "=" + std::to_string(r.game2) + "\r\n"), std::string::npos) << file;
        EXPECT_NE(file.find(prefix + "_sub=" + std::to_string(r.slot2) + "\r\n"), std::string::npos) << file;
    }
}

}  // namespace
