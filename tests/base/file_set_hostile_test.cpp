// A save folder prepared by someone else: a mark whose lines name files outside its own set, and
// links that lead out of the folder. Finishing the folder or saving into it changes nothing outside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/path.h"
#include "base/str_test_util.h"
#include "support/hostile_marks.h"
#include "support/temp_program_dir.h"

namespace file_set_hostile_test {

namespace fs = std::filesystem;
using hostile_marks::temp_of;
using hostile_marks::tree;

using FileSetHostile = TempProgramDirTest;

// Each row a mark put into a slot beside its files: lines that the set never writes, or that reach
// out of the slot through a link. Every row's mark is kept aside and said, nothing outside the slot
// changes, and the slot's own files stay (a good line of the same mark is still finished).
TEST_F(FileSetHostile, AMarkNamingFilesOutsideItsSetMovesNothingFromOutside)
{
    const fs::path slot = prog.path() / "slot", victim = prog.path() / "victim";
    const hostile_marks::own_t own{"main.txt", "party.txt", "units"};
    for (const hostile_marks::row_t& r : hostile_marks::rows(victim, own)) {
        SCOPED_TRACE(r.name);
        fs::remove_all(slot);
        prog.write("slot/main.txt", "main");
        prog.write("slot/party.txt", "party");
        prog.write("slot/units/1.txt", "one");
        hostile_marks::plant(slot, victim, own, r);
        const std::map<std::string, std::string> outside = tree(victim);

        std::vector<folder_aside_t> aside;
        EXPECT_TRUE(file_set_finish(prog.file("slot/"), &aside));

        EXPECT_EQ(tree(victim), outside) << "nothing outside the slot changed";
        EXPECT_FALSE(fs::exists(slot / "stolen.txt"));
        EXPECT_FALSE(fs::exists(slot / "files.commit"));
        EXPECT_EQ(prog.read("slot/files.commit.bad"), r.mark + hostile_marks::good_line()) << "kept as it was";
        EXPECT_EQ(prog.read("slot/main.txt"), "main");
        EXPECT_EQ(prog.read("slot/party.txt"), "party");
        EXPECT_EQ(prog.read("slot/a..b.txt"), "new dots") << "the good line is finished";
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(u8(aside.front().path), (slot / "files.commit").string());
        EXPECT_EQ(u8(aside.front().kept), (slot / "files.commit.bad").string());
        EXPECT_NE(u8(aside.front().why).find("names no file the save wrote"), std::string::npos) << u8(aside.front().why);
        // The links out of the slot are kept aside after the mark: nothing reads through them.
        EXPECT_TRUE(fs::is_symlink(slot / "out.bad"));
        EXPECT_TRUE(fs::is_symlink(slot / "linked.txt.bad"));
    }
}

// A mark of the set's own lines is finished whole and said nowhere; a second finish of a folder
// whose mark was kept aside says nothing again.
TEST_F(FileSetHostile, TheSetsOwnMarkIsFinishedAndNothingIsSaid)
{
    prog.write("slot/main.txt", "main");
    prog.write("slot/sub/x.txt", "x");
    prog.write("slot/gone.txt", "gone");
    prog.write("slot/" + temp_of("main.txt"), "new main");
    prog.write("slot/sub/" + temp_of("x.txt"), "new x");
    prog.write("slot/files.commit",
               temp_of("main.txt") + "\tmain.txt\nsub/" + temp_of("x.txt") + "\tsub/x.txt\n\tgone.txt\n");
    std::vector<folder_aside_t> aside;
    EXPECT_TRUE(file_set_finish(prog.file("slot/"), &aside));
    EXPECT_TRUE(aside.empty());
    EXPECT_EQ(tree(prog.path() / "slot"),
              (std::map<std::string, std::string>{{"main.txt", "new main"}, {"sub", "/"}, {"sub/x.txt", "new x"}}));
}

// Links in a folder being saved: one that leads out is never written, made or removed through (the
// set fails and says why); one whose target stays inside the folder keeps working; a copy of the
// folder holds no link, at the top or deeper.
TEST_F(FileSetHostile, ASaveNeverWritesOrRemovesThroughALinkOut)
{
    prog.write("scratch/locs/fld_5.txt", "field");
    prog.write("scratch/1.txt", "character");
    prog.write("slot/main.txt", "main");
    prog.write("slot/inner/lvl.txt", "level");
    fs::create_directory_symlink(prog.path() / "scratch/locs", prog.path() / "slot/locs");
    fs::create_symlink(prog.path() / "scratch/1.txt", prog.path() / "slot/pc.txt");
    fs::create_directory_symlink(prog.path() / "slot/inner", prog.path() / "slot/alias");
    const auto scratch = tree(prog.path() / "scratch");

    struct step_t {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<step_t> steps = {
        {"a file written through a folder link", [&] { atomic_write_file(prog.file("slot/locs/fld_6.txt"), "x"); }},
        {"a file written over a file link", [&] { atomic_write_file(prog.file("slot/pc.txt"), "x"); }},
        {"a text file through a folder link",
         [&] { file_write_text(Str(u"x"), prog.file("slot/locs/fld_5.txt"), fe_narrow); }},
        {"a file removed through a folder link", [&] { file_set_remove(prog.file("slot/locs/fld_5.txt")); }},
        {"a folder made through a folder link", [&] { dir_create_all(prog.file("slot/locs/deep/")); }},
    };
    for (const step_t& s : steps) {
        SCOPED_TRACE(s.name);
        file_set_t set(prog.file("slot/"));
        atomic_write_file(prog.file("slot/main.txt"), "new main");
        s.act();
        EXPECT_FALSE(set.commit());
        EXPECT_EQ(u8(set.fail_why()), "a link leads out of its folder");
        EXPECT_EQ(tree(prog.path() / "scratch"), scratch);
        EXPECT_EQ(prog.read("slot/main.txt"), "main") << "the set failed whole";
    }

    // A link inside the folder to the folder's own files is written through.
    {
        file_set_t set(prog.file("slot/"));
        atomic_write_file(prog.file("slot/alias/lvl.txt"), "new level");
        EXPECT_TRUE(set.commit());
    }
    EXPECT_EQ(prog.read("slot/inner/lvl.txt"), "new level");

    // The copy takes the folder's own files only.
    ASSERT_TRUE(dir_copy(prog.file("slot"), prog.file("copy"), dir_whole | dir_overwrite));
    EXPECT_EQ(tree(prog.path() / "copy"), (std::map<std::string, std::string>{{"inner", "/"},
                                                                               {"inner/lvl.txt", "new level"},
                                                                               {"main.txt", "main"}}));
    fs::create_symlink(prog.path() / "scratch/1.txt", prog.path() / "slot/inner/deep_pc.txt");
    fs::remove_all(prog.path() / "copy");
    ASSERT_TRUE(dir_copy(prog.file("slot"), prog.file("copy"), dir_whole | dir_overwrite));
    EXPECT_FALSE(fs::exists(fs::symlink_status(prog.path() / "copy/inner/deep_pc.txt")));

    // Finished before a load: the links out are kept aside and said, the inner one stays.
    std::vector<folder_aside_t> aside;
    EXPECT_TRUE(file_set_finish(prog.file("slot/"), &aside));
    std::vector<std::string> kept;
    for (const folder_aside_t& a : aside)
        kept.push_back(u8(a.kept).substr((prog.path() / "slot/").string().size()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"inner/deep_pc.txt.bad", "locs.bad", "pc.txt.bad"}));
    EXPECT_TRUE(fs::is_symlink(prog.path() / "slot/alias"));
    EXPECT_EQ(tree(prog.path() / "scratch"), scratch);
    aside.clear();
    EXPECT_TRUE(file_set_finish(prog.file("slot/"), &aside));
    EXPECT_TRUE(aside.empty()) << "said once";
    // Then a save writes its own files where the links were.
    {
        file_set_t set(prog.file("slot/"));
        dir_create_all(prog.file("slot/locs/"));
        atomic_write_file(prog.file("slot/locs/fld_6.txt"), "own field");
        atomic_write_file(prog.file("slot/pc.txt"), "own pc");
        EXPECT_TRUE(set.commit());
    }
    EXPECT_EQ(prog.read("slot/locs/fld_6.txt"), "own field");
    EXPECT_EQ(tree(prog.path() / "scratch"), scratch);
}

// Links out of the folder are set aside whatever its mark holds: a mark that is a folder, a named
// pipe, or a line of the set's own form whose rename fails (a folder in its target's place). Nothing
// is read through them, and keeping a file aside never renames one through them.
TEST_F(FileSetHostile, LinksOutAreSetAsideWhateverTheMark)
{
    const fs::path slot = prog.path() / "slot", victim = prog.path() / "victim";
    const struct {
        const char* name;
        bool finished;  // file_set_finish's answer
    } rows[] = {{"a folder", true}, {"a named pipe", true}, {"a rename that fails", false}, {"no mark", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(slot);
        fs::remove_all(victim);
        prog.write("victim/1001.txt", "outside");
        prog.write("slot/main.txt", "main");
        prog.write("slot/units/1.txt", "one");
        fs::create_directory_symlink(victim, slot / "pcs");
        const std::string name = r.name;
        if (name == "a folder") {
            fs::create_directories(slot / "files.commit/inner");
        } else if (name == "a named pipe") {
            ASSERT_EQ(::mkfifo((slot / "files.commit").c_str(), 0666), 0);
        } else if (name == "a rename that fails") {
            fs::create_directories(slot / "main.txt.dir");
            prog.write("slot/" + temp_of("main.txt.dir"), "new");
            prog.write("slot/files.commit", temp_of("main.txt.dir") + "\tmain.txt.dir\n");
        }
        const auto outside = tree(victim);

        std::vector<folder_aside_t> aside;
        EXPECT_EQ(file_set_finish(prog.file("slot/"), &aside), r.finished);
        EXPECT_TRUE(fs::is_symlink(slot / "pcs.bad")) << "the link itself is kept aside";
        EXPECT_FALSE(fs::exists(fs::symlink_status(slot / "pcs")));
        EXPECT_EQ(file_keep_aside_in(prog.file("slot/"), prog.file("slot/pcs.bad/1001.txt")), Str())
            << "nothing is renamed through a link";
        EXPECT_EQ(tree(victim), outside);
        std::string why;
        for (const folder_aside_t& a : aside)
            why += u8(a.why) + "\n";
        if (name == "a folder" || name == "a named pipe") {
            ASSERT_EQ(aside.size(), 2u) << why;
            EXPECT_EQ(u8(aside[0].kept), (slot / "files.commit.bad").string());
            EXPECT_NE(why.find(name == "a folder" ? "it is a folder, not a file" : "it is no regular file"),
                      std::string::npos)
                << why;
            EXPECT_TRUE(name == "a folder" ? fs::is_directory(slot / "files.commit.bad/inner")
                                           : fs::is_fifo(slot / "files.commit.bad"));
            // The folder saves again.
            file_set_t set(prog.file("slot/"));
            atomic_write_file(prog.file("slot/main.txt"), "saved again");
            EXPECT_TRUE(set.commit()) << u8(set.fail_why());
            EXPECT_EQ(prog.read("slot/main.txt"), "saved again");
        }
        EXPECT_NE(why.find("it is a link that leads out of its folder"), std::string::npos) << why;
    }
    // A file of the folder itself is kept aside as before.
    EXPECT_EQ(u8(file_keep_aside_in(prog.file("slot/"), prog.file("slot/units/1.txt"))),
              (slot / "units/1.txt.bad").string());
}

}  // namespace file_set_hostile_test
