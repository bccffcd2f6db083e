// Starting a program without a shell: arguments arrive as they were given, failures are reported.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/shell.h"

namespace {

namespace fs = std::filesystem;

// Waits for a file that a detached program makes; gives up only after a
// minute, so a slow machine never fails it and a broken spawn still ends.
bool appears(const fs::path& p)
{
    for (int i = 0; i < 6000; ++i) {
        if (fs::exists(p))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(ShellSpawn, ArgumentWithShellCharactersStaysOneLiteralArgument)
{
    std::string tmpl = (fs::temp_directory_path() / "ombrath-shell-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path dir = tmpl;
    const std::string name = "a;touch pwned $(id) `id` |x& 'q\"";
    EXPECT_TRUE(plat::spawn_detached("touch", {(dir / name).string()}));
    EXPECT_TRUE(appears(dir / name));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    fs::remove_all(dir);
}

TEST(ShellSpawn, MissingOrNonExecutableProgramIsReported)
{
    EXPECT_FALSE(plat::spawn_detached("ombrath-no-such-program", {}));
    EXPECT_FALSE(plat::spawn_detached("", {}));
    EXPECT_FALSE(plat::spawn_detached("/etc/hostname", {}));  // a file, not a program
    EXPECT_TRUE(plat::spawn_detached("true", {}));
}

TEST(ShellFolder, InsideMeansBelowTheResolvedRoot)
{
    std::string tmpl = (fs::temp_directory_path() / "ombrath-root-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path root = tmpl;
    fs::create_directories(root / "saves");
    fs::create_directories(root.string() + "-evil");  // shares the root's text as a prefix
    fs::create_symlink(fs::temp_directory_path(), root / "out");
    std::string canon;
    EXPECT_TRUE(plat::shell_folder_inside((root / "saves").string(), root.string(), canon));
    EXPECT_EQ(canon, fs::canonical(root / "saves").string());
    EXPECT_TRUE(plat::shell_folder_inside(root.string() + "/", root.string(), canon));
    EXPECT_FALSE(plat::shell_folder_inside(root.string() + "-evil", root.string(), canon));
    EXPECT_FALSE(plat::shell_folder_inside((root / "out").string(), root.string(), canon));
    EXPECT_FALSE(plat::shell_folder_inside((root / "missing").string(), root.string(), canon));
    EXPECT_TRUE(canon.empty());
    fs::remove_all(root);
    fs::remove_all(root.string() + "-evil");
}

}  // namespace
