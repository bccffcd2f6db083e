// File-system services: listing order, link safety of removal, atomic replacement and copying.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/fs.h"
#include "support/temp_program_dir.h"

namespace fs = std::filesystem;

namespace {

// slurp: the bytes of a file ("" when missing).
std::string slurp(const fs::path& p) {
    // A stream that failed to open yields the end iterator at once, so a missing file and an empty
    // one both read as ""; a test that must tell them apart asks fs::exists too.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// spit: writes bytes to a file.
void spit(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before the caller goes on.
    std::ofstream(p, std::ios::binary) << bytes;
}

// PlatformFs: each test gets an empty temporary folder.
class PlatformFs : public TempProgramDirTest {
protected:
    // rel must be relative: operator/ drops the left side when the right one is absolute, and the
    // path would leave the temporary folder.
    std::string at(const std::string& rel) const { return (prog.path() / rel).string(); }
};

TEST_F(PlatformFs, ListsInStableCaseFoldedOrderWithKinds) {
    spit(at("b.txt"), "x");
    spit(at("A.txt"), "x");
    spit(at("a.txt"), "x");
    fs::create_directory(at("C"));
    fs::create_directory_symlink(at("C"), at("d_link"));
    fs::create_symlink(at("missing"), at("e_dangling"));

    std::vector<plat::fs_entry_t> entries;
    ASSERT_TRUE(plat::fs_list_dir(at(""), entries));
    std::vector<std::string> names;
    for (auto& e : entries) names.push_back(e.name);
    // Plain byte order would put "C" before "a.txt". Folded, it comes after "b.txt", while "A.txt"
    // and "a.txt" tie and the capital goes first. The indices 3 to 5 below rest on this order.
    EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "a.txt", "b.txt", "C", "d_link", "e_dangling"}));
    EXPECT_TRUE(entries[3].is_dir && !entries[3].is_link);
    EXPECT_TRUE(entries[4].is_dir && entries[4].is_link);
    EXPECT_TRUE(!entries[5].is_dir && entries[5].is_link);
    EXPECT_EQ(entries[3].ino, entries[4].ino) << "a link to a folder reports the folder it leads to";

    std::vector<plat::fs_entry_t> none;
    EXPECT_FALSE(plat::fs_list_dir(at("nope"), none));
    EXPECT_FALSE(plat::fs_list_dir(at("b.txt"), none));
}

TEST_F(PlatformFs, RemoveTreeNeverFollowsLinksOutOfTheFolder) {
    spit(at("outside/keep.txt"), "precious");
    spit(at("victim/a.txt"), "a");
    spit(at("victim/sub/b.txt"), "b");
    fs::create_directory_symlink(at("outside"), at("victim/sub/link_dir"));
    fs::create_symlink(at("outside/keep.txt"), at("victim/link_file"));
    // Without write permission on sub, an ordinary user cannot unlink b.txt or link_dir inside it,
    // so the removal has to cope with a read-only folder as well.
    fs::permissions(at("victim/sub"), fs::perms::owner_read | fs::perms::owner_exec);

    plat::fs_remove_tree(at("victim"), true, true, true);
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("victim"))));
    EXPECT_EQ(slurp(at("outside/keep.txt")), "precious");

    // A link given as the folder itself: the link goes, its target stays.
    fs::create_directory_symlink(at("outside"), at("alias"));
    plat::fs_remove_tree(at("alias"), true, true, true);
    // symlink_status looks at the name itself. Plain exists follows links, so an alias left behind
    // with its target deleted would pass as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("alias"))));
    EXPECT_EQ(slurp(at("outside/keep.txt")), "precious");
}

TEST_F(PlatformFs, RemoveTreeFlagsChooseWhatGoes) {
    spit(at("t/a.txt"), "a");
    spit(at("t/sub/b.txt"), "b");
    plat::fs_remove_tree(at("t"), false, true, false);  // files only, no recursion
    EXPECT_FALSE(fs::exists(at("t/a.txt")));
    EXPECT_TRUE(fs::exists(at("t/sub/b.txt")));
    plat::fs_remove_tree(at("t"), true, true, false);  // empty it, keep the folders
    EXPECT_TRUE(fs::is_directory(at("t/sub")));
    EXPECT_TRUE(fs::is_empty(at("t/sub")));
}

TEST_F(PlatformFs, ReplaceFileCommitsWholeOrNotAtAll) {
    spit(at("save.txt"), "old");
    {
        plat::fs_replace_file_t f;
        ASSERT_TRUE(f.open(at("save.txt")));
        ASSERT_TRUE(f.write("new and longer", 14));
        EXPECT_EQ(slurp(at("save.txt")), "old") << "nothing shows before the commit";
        // Dropped without commit: like a crash in the middle of writing.
    }
    // f was destroyed at the closing brace, so this also checks that its destructor leaves the
    // target alone.
    EXPECT_EQ(slurp(at("save.txt")), "old");
    {
        plat::fs_replace_file_t f;
        ASSERT_TRUE(f.open(at("save.txt")));
        ASSERT_TRUE(f.write("new", 3));
        EXPECT_TRUE(f.commit());
    }
    EXPECT_EQ(slurp(at("save.txt")), "new");

    // A target that cannot be replaced (a folder): false, and no temporary file is left behind.
    fs::create_directories(at("dir_target/x"));
    plat::fs_replace_file_t f;
    // Opening succeeds even though the target is a folder; it is the commit that finds a file
    // cannot take its place.
    ASSERT_TRUE(f.open(at("dir_target")));
    f.write("x", 1);
    EXPECT_FALSE(f.commit());
    EXPECT_TRUE(fs::is_directory(at("dir_target/x")));
    int files = 0;
    // f is still alive here, so for the count to be 0 the failed commit itself must have removed
    // the temporary file, not the destructor.
    for (auto& e : fs::directory_iterator(prog.path())) files += e.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 0);

    plat::fs_replace_file_t bad;
    // The parent folder is missing, so open fails; write and commit on the unopened object must
    // then return false too.
    EXPECT_FALSE(bad.open(at("no/such/folder/file.txt")));
    EXPECT_FALSE(bad.write("x", 1));
    EXPECT_FALSE(bad.commit());
}

TEST_F(PlatformFs, CopyFileHonoursFailIfExists) {
    // The length 3 is needed: built from the pointer alone, the string would end at the zero byte
    // and hold just "a".
    spit(at("src.bin"), std::string("a\0b", 3));
    spit(at("dst.bin"), "old");
    EXPECT_FALSE(plat::fs_copy_file(at("src.bin"), at("dst.bin"), true));
    EXPECT_EQ(slurp(at("dst.bin")), "old");
    EXPECT_TRUE(plat::fs_copy_file(at("src.bin"), at("dst.bin"), false));
    EXPECT_EQ(slurp(at("dst.bin")), std::string("a\0b", 3));
    EXPECT_TRUE(plat::fs_copy_file(at("src.bin"), at("new.bin"), true));
    EXPECT_FALSE(plat::fs_copy_file(at("missing"), at("x.bin"), false));
    EXPECT_FALSE(fs::exists(at("x.bin")));
}

TEST_F(PlatformFs, SmallQueries) {
    spit(at("f.txt"), "12345");
    EXPECT_EQ(plat::fs_file_size(at("f.txt")), 5);
    EXPECT_EQ(plat::fs_file_size(at("none")), -1);
    EXPECT_TRUE(plat::fs_make_dir(at("d")));
    EXPECT_FALSE(plat::fs_make_dir(at("d"))) << "an existing folder is not made again";
    EXPECT_TRUE(plat::fs_is_dir(at("d")));
    EXPECT_FALSE(plat::fs_exists(""));
    std::tm t{};
    EXPECT_TRUE(plat::fs_mtime_local(at("f.txt"), t));
    EXPECT_FALSE(plat::fs_mtime_local(at("none"), t));
    std::string exe = plat::fs_exe_path();
    // Ties the test to its executable's name: renaming the test program means changing this
    // string.
    EXPECT_EQ(fs::path(exe).filename(), "test_platform");
}

}  // namespace
