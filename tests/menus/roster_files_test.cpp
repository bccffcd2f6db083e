// Tests of the slot files of the party and the roster: the player party with its members written
// and read back, the game variables by save version, and the recruit files of every version form.
#include "menus/roster_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/game_mode.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "menus/pty_files.h"
#include "menus/slot_check.h"
#include "save_state_guard.h"
#include "support/temp_program_dir.h"
#include "units/save/u_game_vars.h"
#include "units/save/u_battle_difficulty.h"
#include "units/party/u_pty.h"
#include "units/make/u_recruits.h"
#include "units/make/u_roster.h"
#include "rules/session.h"
#include "units/record/u_unit.h"
#include "units/save/u_save.h"
#include "units/u_hooks.h"

namespace {

using ints = std::vector<int32_t>;

// Each test starts from an empty party, roster and recruit list, default game variables and arena
// mode. The kept values are copied when the fixture is built, before SetUp changes anything.
// TearDown puts back the hooks and the id counter; modes and save version follow when state_ is
// destroyed.
class RosterFilesTest : public TempProgramDirTest {
protected:
    void SetUp() override
    {
        TempProgramDirTest::SetUp();
        // Recalculating a unit becomes a no-op here, so these tests cover the files alone and not
        // the derived values of a unit.
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        clear_all();
        game_mode = gm_arena;
    }
    void TearDown() override
    {
        clear_all();
        pf_hooks() = pf_keep_;
        unit_hooks() = unit_keep_;
        u_pc_id_ctr = ctr_keep_;
        TempProgramDirTest::TearDown();
    }
    // Leaves u_pc_id_ctr and save_ver as they are, so a test that depends on either must set it
    // itself.
    static void clear_all()
    {
        plyr_pty().clear();
        npc_clear();
        rec_clear_all();
        game_vars() = game_vars_t{};
    }
    // Slot folder of the temporary program folder.
    Str slot() const { return prog.dir(); }

    // Covers game_mode, world_kind and save_ver, which the tests overwrite freely. It does not
    // hold the id counter, which is why ctr_keep_ exists.
    save_state_guard_t state_;
    pf_hooks_t pf_keep_ = pf_hooks();
    unit_hooks_t unit_keep_ = unit_hooks();
    int32_t ctr_keep_ = u_pc_id_ctr;
};

// Writes a party, clears it, reads it back and writes it again. Equal bytes from both writes show
// that the read lost nothing the file holds.
TEST_F(RosterFilesTest, ThePlayerPartyComesBackWithItsMembers)
{
    save_ver = save_ver_current;
    for (const char* name : {"Ash", "Bel"}) {
        auto u = std::make_unique<unit_t>();
        u->name = S(name);
        plyr_pty().add_owned(std::move(u));
    }
    plyr_pty().name = S("Band");
    plyr_pty().gold = 42.5;
    plyr_pty().wins = 3;
    // Set after both members were added, so finding 1010 and 1011 in the file shows that they get
    // their ids from the counter when the party is written.
    u_pc_id_ctr = 1010;
    write_plyr_party(slot());
    const std::string file = prog.read("my_pty.txt");
    EXPECT_NE(file.find("pcs=1010,1011\r\n"), std::string::npos) << file;
    EXPECT_NE(prog.read("units/1010.txt").find("Ash"), std::string::npos);

    // Emptied first, so that everything checked below can only come from the files.
    plyr_pty().clear();
    ASSERT_TRUE(read_plyr_party(slot(), 0));
    ASSERT_EQ(plyr_pty().members.size(), 2u);
    EXPECT_EQ(u8(plyr_pty().members[1]->name), "Bel");
    EXPECT_EQ(plyr_pty().members[1]->id, 1011);
    EXPECT_EQ(plyr_pty().gold, 42.5);
    EXPECT_EQ(plyr_pty().wins, 3);
    // The members now carry ids. Had the write handed out new ones, the pcs line would differ from
    // the first file.
    write_plyr_party(slot());
    EXPECT_EQ(prog.read("my_pty.txt"), file) << "written again, the same file";

    // The file still says 42.5 gold and lists two members, yet mode 1 takes over the name and
    // leaves gold at 0 and the party empty.
    ASSERT_TRUE(read_plyr_party(slot(), 1));
    EXPECT_TRUE(plyr_pty().members.empty()) << "mode 1 reads the file alone";
    EXPECT_EQ(u8(plyr_pty().name), "Band");
    EXPECT_EQ(plyr_pty().gold, 0.0) << "the name only";
}

// A counter that stands at the highest character file's id is raised past it: the next recruit
// takes the id after it, and the file of that id keeps its character.
TEST_F(RosterFilesTest, ACounterAtTheHighestFileIdIsRaisedPastIt)
{
    save_ver = save_ver_current;
    const std::string kept = "ver=35\nname=Kept\nrace=1\nclss=1\nlv=1\n";
    // The gap at 1041 makes the highest id differ from a count of files: 1042 is the highest, so
    // the counter must become 1043.
    prog.write("units/1040.txt", kept);
    prog.write("units/1042.txt", kept);
    // The edge case: the counter holds the next id to hand out, so standing at 1042 it would give
    // a recruit the id of an existing file, and the save would overwrite that character.
    u_pc_id_ctr = 1042;
    raise_id_counter(slot());
    EXPECT_EQ(u_pc_id_ctr, 1043);
    auto u = std::make_unique<unit_t>();
    u->name = S("Recruit");
    join(std::move(u));
    ASSERT_EQ(plyr_pty().members.size(), 1u);
    // Checked before any write: join has already given the recruit its id.
    EXPECT_EQ(plyr_pty().members[0]->id, 1043);
    ASSERT_TRUE(write_plyr_party(slot()));
    EXPECT_EQ(prog.read("units/1042.txt"), kept) << "the character of 1042 keeps its file";
    EXPECT_NE(prog.read("units/1043.txt").find("Recruit"), std::string::npos);
}

TEST_F(RosterFilesTest, AMissingMemberKeepsItsPlaceAsAPlaceholder)
{
    save_ver = save_ver_current;
    // A whole party file: only its first member's file is missing.
    prog.write("my_pty.txt", "ver=3\nname=X\ngold=1\npcs=1002,1001\nfmt_tpl=0\n"
                             "fmt=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\nwins=0\nbag_i=0\nsort_cfg=0\n");
    // The list names 1002 before 1001, so a party ordered by id, or one that drops the missing
    // member, would fail the checks on places below.
    prog.write("units/1001.txt", "ver=35\nname=Only\nrace=1\nclss=1\nlv=1\n");
    EXPECT_TRUE(read_plyr_party(slot(), 0)) << "a placeholder counts";
    ASSERT_EQ(plyr_pty().members.size(), 2u);
    EXPECT_EQ(plyr_pty().members[0]->id, 1002) << "in the listed place, with the listed id";
    EXPECT_EQ(plyr_pty().members[0]->face, S("ico/u_face_null"));
    EXPECT_GE(plyr_pty().members[0]->lv, 1);
    EXPECT_EQ(u8(plyr_pty().members[1]->name), "Only");
}

// The old binary party file of a version-1 slot: a name, 250.25 gold and one item in the old
// item layout (no tag), cut off after the bag's first record when asked.
std::string old_party_file(bool cut)
{
    std::string b;
    // Appends an int32 low byte first, whatever the host's byte order: 9110 is 0x2396 and becomes
    // 96 23 00 00. The cast to unsigned keeps the shift well defined for negative values.
    const auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    b.append(7, '\0');
    // The name's length in 16-bit units, followed by its 3 * 2 = 6 bytes. The append needs the
    // explicit size because the text holds zero bytes.
    i32(3);
    b.append("O\0l\0d\0", 6);
    b.append(7, '\0');
    const double gold = 250.25;
    uint64_t g = 0;
    // Copies the bits of the double into an integer so that the loop can write them low byte
    // first, like the other numbers.
    std::memcpy(&g, &gold, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(g >> (8 * i)));
    b.append(6, '\0');
    // One item record of eight int32, 32 bytes: the test reads the first back as the id and the
    // last as the count.
    for (int32_t w : {9110, 0, 0, 0, 0, 0, 0, 4}) i32(w);
    // The cut file is 7 + 4 + 6 + 7 + 8 + 6 + 32 = 70 bytes, so it ends exactly after a whole
    // record.
    if (cut) return b;
    // 199 more empty records of 32 bytes come first, then the rest of the layout: 8605 zero bytes,
    // for a file of 8675. The sizes must match what the reader consumes, or the whole file would
    // be reported as ending early.
    b.append(199 * 32 + 3 * 11 + 20 + 8 + 2176, '\0');
    return b;
}

// Goes through the old file whole, cut short and absent. All three reads return true; only the cut
// one tells the player something.
TEST_F(RosterFilesTest, AVersionOneSlotReadsTheOldBinaryPartyFile)
{
    save_ver = 1;
    game_mode = gm_arena;
    std::vector<std::string> told;
    pf_hooks().tell = [&](const Str& t) { told.push_back(u8(t)); };
    prog.write("my.pty", old_party_file(false));
    EXPECT_TRUE(read_plyr_party(slot(), 0));
    EXPECT_EQ(u8(plyr_pty().name), "Old");
    EXPECT_EQ(plyr_pty().gold, 250.25);
    EXPECT_EQ(plyr_pty().bag[0].id, 9110);
    EXPECT_EQ(plyr_pty().bag[0].count(), 4);
    EXPECT_TRUE(told.empty());

    prog.write("my.pty", old_party_file(true));
    EXPECT_TRUE(read_plyr_party(slot(), 0));
    EXPECT_EQ(plyr_pty().gold, 250.25) << "what came before the cut is kept";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("ends early"), std::string::npos) << told[0];

    // The party still holds "Old" from the read before, so the empty name below shows that a read
    // clears the party even when there is no file.
    std::filesystem::remove(prog.path() / "my.pty");
    told.clear();
    EXPECT_TRUE(read_plyr_party(slot(), 0));
    EXPECT_TRUE(plyr_pty().name.empty()) << "no file, nothing read";
    EXPECT_TRUE(told.empty());
}

// One row of the game variables' reading: the save version, the files, the result and the values.
struct gv_row_t {
    int32_t ver;
    const char* game_vars;  // "game_vars.txt" (null: none)
    const char* cmn_args;   // "cmn_args.txt" (null: none)
    bool ok;
    // Expected u_pc_id_ctr and no_flee after the read, also for the rows that fail.
    int32_t next_uid, no_flee;
};

// From version 9 on the variables come from game_vars.txt, in the rows for 2 to 8 from
// cmn_args.txt. Versions 1 and 0 read neither file and start the counter at 1001.
TEST_F(RosterFilesTest, GameVariablesAreReadFromTheFileOfTheSaveVersion)
{
    // Where both files exist they disagree, so the values show which one was read. Versions 3 and
    // 2 need the "cmn_args v1" header: "v2" fails, although the line after it is well formed.
    const gv_row_t rows[] = {
        {9, "next_uid=1300\nno_flee=1\n", "next_uid=1200\nno_flee=0\n", true, 1300, 1},
        {8, "next_uid=1300\nno_flee=1\n", "next_uid=1200\nno_flee=0\n", true, 1200, 0},
        {4, nullptr, "next_uid=1201\n", true, 1201, 0},
        {9, nullptr, "next_uid=1200\n", false, 1500, 0},
        {3, nullptr, "cmn_args v1 1\nnext_uid=1250\n", true, 1250, 0},
        {2, nullptr, "cmn_args v2 1\nnext_uid=1250\n", false, 1500, 0},
        {1, "next_uid=1300\n", nullptr, true, 1001, 0},
        {0, nullptr, nullptr, true, 1001, 0},
    };
    for (const gv_row_t& r : rows) {
        temp_program_dir_t dir;
        if (r.game_vars) dir.write("game_vars.txt", r.game_vars);
        if (r.cmn_args) dir.write("cmn_args.txt", r.cmn_args);
        save_ver = r.ver;
        // A value found in no file: a row that still expects 1500 shows that a failed read leaves
        // the counter alone.
        u_pc_id_ctr = 1500;
        // No row expects 7. The failed rows expect 0, so no_flee is reset even when nothing could
        // be read.
        game_vars().no_flee = 7;
        // Starts away from preset 3, so finding 3 means the read set it. The version 2 row expects
        // that too, although its read fails.
        btl_diff_cur().btl_diff = 0;
        EXPECT_EQ(game_vars_read(dir.dir()), r.ok) << "version " << r.ver;
        EXPECT_EQ(u_pc_id_ctr, r.next_uid) << "version " << r.ver;
        EXPECT_EQ(game_vars().no_flee, r.no_flee) << "version " << r.ver;
        // Saves up to version 3 keep no difficulty: they take preset 3.
        EXPECT_EQ(btl_diff_cur().btl_diff == 3, r.ver <= 3) << "version " << r.ver;
    }
    // The loop changed the current difficulty, which neither TearDown nor the state guard names.
    btl_diff_reset();
}

TEST_F(RosterFilesTest, GameVariablesWriteReadWriteTheSameFile)
{
    save_ver = save_ver_current;
    game_vars().tuts = 6;
    game_vars().bk_pcs = {1004};
    u_pc_id_ctr = 1444;
    ASSERT_TRUE(game_vars_write(slot()));
    const std::string first = prog.read("game_vars.txt");
    // Variables and counter are moved away from the written values, so the second file can match
    // the first only through what the read restored.
    game_vars() = game_vars_t{};
    u_pc_id_ctr = 1001;
    ASSERT_TRUE(game_vars_read(slot()));
    EXPECT_EQ(game_vars().tuts, 6);
    ASSERT_TRUE(game_vars_write(slot()));
    EXPECT_EQ(prog.read("game_vars.txt"), first);
    EXPECT_NE(first.find("next_uid=1444\r\n"), std::string::npos);
}

// One row of the recruit files: the save version, the file and its text, the result and the seeds.
struct rec_row_t {
    int32_t ver;
    const char* file;
    const char* text;
    bool ok;
    ints seeds;  // slot seeds after reading (from slot 0)
};

// Recruits come from npcs_rd.txt from version 9 on and from npcs.txt before that. The text forms
// are "sz=" with slot and seed pairs, and the older "npcs v1" header.
TEST_F(RosterFilesTest, RecruitFilesOfEveryVersionForm)
{
    // A file under the other version's name is not looked at, which is no error and leaves {0, 5}.
    // Once the size is accepted the old seeds are gone, so slot 4 of 2 fails with {0, 0}, while
    // slot 5 of 3 fails after slot 1 already took its 8.
    const rec_row_t rows[] = {
        {49, "npcs_rd.txt", "sz=3\r\n\r\n1\t11\r\n2\t22\r\n", true, {0, 11, 22}},
        {9, "npcs_rd.txt", "sz=3\n\n2\t22\n", true, {0, 0, 22}},
        {9, "npcs.txt", "sz=3\n\n2\t22\n", true, {0, 5}},
        {8, "npcs.txt", "sz=2\n\n1\t9\n", true, {0, 9}},
        {8, "npcs_rd.txt", "sz=2\n\n1\t9\n", true, {0, 5}},
        {5, "npcs.txt", "sz=2\n\n4\t9\n", false, {0, 0}},
        {5, "npcs.txt", "size=2\n", false, {0, 5}},
        {3, "npcs.txt", "npcs v1 3\n1\t8\n2\t9\n", true, {0, 8, 9}},
        {2, "npcs.txt", "npcs v1 3\n1\t8\n5\t9\n", false, {0, 8, 0}},
        {2, "npcs.txt", "npcs v2 3\n1\t8\n", false, {0, 5}},
    };
    for (const rec_row_t& r : rows) {
        temp_program_dir_t dir;
        dir.write(r.file, r.text);
        save_ver = r.ver;
        // The starting state is {0, 5}. A row that expects just that proves the load touched
        // nothing.
        ASSERT_TRUE(rec_resize(2));
        rec_seed_set(1, 5);
        EXPECT_EQ(rec_load(dir.dir(), 0), r.ok) << r.ver << " " << r.file;
        ints seeds;
        for (const rec_t& s : recs()) seeds.push_back(s.seed);
        EXPECT_EQ(seeds, r.seeds) << r.ver << " " << r.file;
    }
}

// The version 1 file lists slots without seeds, so the load has to draw them. Two runs with the
// same adventure seed must agree.
TEST_F(RosterFilesTest, TheOldestRecruitsDrawSeedsFromTheAdventureSeed)
{
    ints first;
    for (int run = 0; run < 2; ++run) {
        temp_program_dir_t dir;
        // Four slots, of which 1 and 3 are listed. Slot 9 lies outside them and is passed over
        // without failing the load, unlike in the version 2 row above.
        dir.write("units.txt", "units v1 4\n1\n3\n9\n");
        save_ver = 1;
        // Each run starts from a different random state, so equal seeds can only come from the 777
        // handed to the load.
        crt_srand(static_cast<uint32_t>(run + 1));
        ASSERT_TRUE(rec_load(dir.dir(), 777));
        ints seeds;
        for (const rec_t& s : recs()) seeds.push_back(s.seed);
        ASSERT_EQ(seeds.size(), 4u);
        EXPECT_NE(seeds[1], 0);
        EXPECT_EQ(seeds[2], 0) << "not listed";
        EXPECT_NE(seeds[3], 0);
        if (run == 0) first = seeds;
        else EXPECT_EQ(seeds, first) << "the same adventure seed, the same recruits";
    }
    // The generator is shared by the whole program, so it is not left in the state of the last
    // run.
    crt_srand(1);
}

// Only slots with a seed get a line, while "sz" keeps the full count, so the empty slots come back
// on load.
TEST_F(RosterFilesTest, RecruitSaveWritesSeededSlotsOrDeletesTheFile)
{
    ASSERT_TRUE(rec_resize(4));
    rec_seed_set(2, 77);
    ASSERT_TRUE(rec_save(slot()));
    EXPECT_EQ(prog.read("npcs_rd.txt"), "sz=4\r\n\r\n2\t77\r\n");
    // Shrinking to slot 0 leaves nothing to write. The save must then delete the file of the save
    // before, or a later load would bring back the recruit of slot 2.
    ASSERT_TRUE(rec_resize(1));
    ASSERT_TRUE(rec_save(slot()));
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "npcs_rd.txt")) << "slot 0 alone: no file";
    save_ver = 49;
    ASSERT_TRUE(rec_resize(3));
    rec_seed_set(1, 4);
    EXPECT_TRUE(rec_load(slot(), 0)) << "a missing file is no error";
    EXPECT_EQ(recs()[1].seed, 4) << "and changes nothing";
}

}  // namespace

namespace {

// One row of a roster whose character files partly fail: mode, the list, the files (null text: no
// file; "junk": a file that does not read), what is told (NEW: the name of the character that
// starts anew) and the ids then registered.
struct npc_fault_row_t {
    game_mode_t mode;
    const char* list;
    // The failing file must be the last entry, because the checks after the save take its id from
    // back().
    std::vector<std::pair<int32_t, const char*>> files;
    std::vector<std::string> told;
    // The first id must belong to a character written as "Saved"; the test looks its name up
    // through front().
    ints ids;
};

// In adventure mode the unreadable 4002 is replaced by a new character under the same id, while
// the missing 2001 is dropped. In arena mode the unreadable 2002 is dropped. The readable
// character survives in both.
TEST_F(RosterFilesTest, ACharacterFileThatFailsIsSaidKeptAsideAndCostsNoOther)
{
    const npc_fault_row_t rows[] = {
        {gm_adv,
         "npcs=4001,4002,2001",
         {{4001, "Saved"}, {4002, "junk"}},
         {"The character file units/4002.txt does not read: NEW starts anew, and the file as it was is "
          "kept as units/4002.txt.bad.",
          "The character file units/2001.txt is missing: that character is left out."},
         {4001, 4002}},
        {gm_arena,
         "npcs=2001,2002",
         {{2001, "Saved"}, {2002, "junk"}},
         {"The character file units/2002.txt does not read: that character is left out, and the file as it was "
          "is kept as units/2002.txt.bad."},
         {2001}},
    };
    const game_mode_t mode_keep = game_mode;
    const world_kind_t kind_keep = world_kind;
    world_kind = wk_fixed;
    for (const npc_fault_row_t& r : rows) {
        temp_program_dir_t dir;
        game_mode = r.mode;
        for (const auto& [id, text] : r.files) {
            if (std::strcmp(text, "junk") == 0) {
                dir.write("units/" + std::to_string(id) + ".txt", "this is no character\n");
                continue;
            }
            // Readable files are made with the game's own writer, so a failure in this test comes
            // from the junk text and not from a hand-written layout.
            unit_t u;
            u.id = id;
            u.name = S(text);
            save_file_id(u, dir.dir(), id);
        }
        dir.write("game_vars.txt", std::string("next_uid=1300\nbk_pcs=_\n") + r.list + "\n");
        std::vector<std::string> told;
        pf_hooks().tell = [&](const Str& t) { told.push_back(u8(t)); };
        save_ver = save_ver_current;
        // Without this the characters of the row before would still be registered and show up in
        // npc_ids().
        npc_clear();
        ASSERT_TRUE(game_vars_read(dir.dir()));
        EXPECT_EQ(npc_ids(), r.ids) << r.list;
        std::vector<std::string> expected = r.told;
        if (r.mode == gm_adv) {
            // The story character that stands in is new, not the one of the file that failed.
            ASSERT_NE(npc_by_id(4002), nullptr);
            EXPECT_NE(u8(npc_by_id(4002)->name), "Saved");
            // The new character's name is known only after the load, so it is filled into the
            // expected message here.
            expected.front().replace(expected.front().find("NEW"), 3, u8(npc_by_id(4002)->disp_name()));
        }
        EXPECT_EQ(told, expected) << r.list;
        EXPECT_EQ(u8(npc_by_id(r.ids.front())->name), "Saved") << r.list;
        // The next save writes the characters it has; the file that failed stays as it was.
        ASSERT_TRUE(game_vars_write(dir.dir()));
        const int32_t bad = r.files.back().first;
        EXPECT_EQ(dir.read("units/" + std::to_string(bad) + ".txt.bad"), "this is no character\n") << r.list;
        // The bad file was moved aside, so its old path exists again only if the save wrote a
        // character there: the new 4002 in adventure mode, nobody for 2002 in arena mode.
        EXPECT_EQ(file_exists(unit_file_path(dir.dir(), bad)), r.mode == gm_adv) << r.list;
    }
    game_mode = mode_keep;
    world_kind = kind_keep;
    npc_clear();
}

// A story character's file that the slot's index set aside is said once, as damaged: the roster
// adds no line calling it missing.
TEST_F(RosterFilesTest, AStoryCharacterFileSetAsideByTheIndexIsSaidOnceAsDamaged)
{
    const game_mode_t mode_keep = game_mode;
    game_mode = gm_adv;
    unit_t u;
    u.id = 4001;
    u.name = S("Edited");
    // The file itself is well formed. Only its entry in the set-aside list below keeps it from
    // being loaded.
    save_file_id(u, slot(), 4001);
    prog.write("game_vars.txt", "next_uid=1300\nbk_pcs=_\nnpcs=4001\n");
    std::vector<std::string> told;
    pf_hooks().tell = [&](const Str& t) { told.push_back(u8(t)); };
    slot_set_aside(slot(), {{unit_file_path(slot(), 4001), S("it was changed after the save"), true}});
    save_ver = save_ver_current;
    ASSERT_TRUE(game_vars_read(slot()));
    // Called with no entries, so that the path set aside above does not carry over into later
    // reads.
    slot_set_aside(Str(), {});
    game_mode = mode_keep;
    // Must stop the test when it fails, since the checks below index told[0]. The message tests
    // for an empty list before it calls back().
    ASSERT_EQ(told.size(), 1u) << (told.empty() ? "" : told.back());
    EXPECT_NE(told[0].find("units/4001.txt is damaged (it was changed after the save)"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("starts anew"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("kept as units/4001.txt.bad"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("deleting files.txt"), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("missing"), std::string::npos) << told[0];
    ASSERT_NE(npc_by_id(4001), nullptr);
    // The file could have been read, so any other name shows that its content was not used.
    EXPECT_NE(u8(npc_by_id(4001)->name), "Edited") << "the story character starts anew";
}

}  // namespace
