// The assembled program folder holds what the game reads at start, and the modder's guide whose
// picture names are the pictures the folder holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_env.h"

namespace fs = std::filesystem;

TEST(ProgramFolder, HoldsFontsImagesAndSounds) {
    fs::path root = test_env::bundled_program_dir();
    for (const char* rel : {"ombrath", "fonts/en_r.ttf", "fonts/en_b.ttf", "fonts/c.fon", "fonts/fnt_cfg.ini",
                            "gfx/null.png", "gfx/app.png", "gfx/cursors/default.png", "gfx/cursors/op_mine.png",
                            "sfx/ui_click.wav", "README-mods.txt"})
        EXPECT_TRUE(fs::is_regular_file(root / rel)) << rel << " missing from " << root;
    // The menu's tune: the painted one, or its generated stand-in.
    EXPECT_TRUE(fs::is_regular_file(root / "sfx/music/main_01.ogg") || fs::is_regular_file(root / "sfx/music/main_01.wav"));
    EXPECT_FALSE(fs::exists(root / "README.md")) << "the guide goes out under its own name only";
}

// Every plain picture name of the guide's picture table (a name without a placeholder) is a
// picture of the program folder, or a folder of them.
TEST(ProgramFolder, GuidePictureNamesExist) {
    const fs::path root = test_env::bundled_program_dir();
    std::ifstream in(root / "README-mods.txt");
    ASSERT_TRUE(in) << "no guide in " << root;
    std::string line;
    bool in_table = false;
    int names = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("### Picture names"))
            in_table = true;
        else if (line.starts_with("#"))
            in_table = false;
        if (!in_table || !line.starts_with("| `"))
            continue;
        // The first cell holds the names, each in backquotes.
        const std::string cell = line.substr(1, line.find(" |", 1));
        for (size_t a = cell.find('`'); a != std::string::npos; a = cell.find('`', a)) {
            const size_t b = cell.find('`', a + 1);
            if (b == std::string::npos)
                break;
            const std::string name = cell.substr(a + 1, b - a - 1);
            a = b + 1;
            if (name.find_first_of("<*") != std::string::npos)
                continue;
            ++names;
            const fs::path p = root / "gfx" / name;
            EXPECT_TRUE(name.ends_with("/") ? fs::is_directory(p) : fs::is_regular_file(p.string() + ".png"))
                << name << " is not in " << (root / "gfx");
        }
    }
    EXPECT_GE(names, 10) << "the guide's picture table was not found";
}
