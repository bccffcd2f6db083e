// The assembled program folder holds what the game reads at start.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_env.h"

namespace fs = std::filesystem;

TEST(ProgramFolder, HoldsFontsImagesAndSounds) {
    fs::path root = test_env::bundled_program_dir();
    for (const char* rel : {"ombrath", "fonts/en_r.ttf", "fonts/en_b.ttf", "fonts/c.fon", "fonts/fnt_cfg.ini",
                            "gfx/null.png", "gfx/app.png", "gfx/cursors/default.png", "gfx/cursors/op_mine.png",
                            "sfx/ui_click.wav", "sfx/music/main_01.wav"})
        EXPECT_TRUE(fs::is_regular_file(root / rel)) << rel << " missing from " << root;
}
