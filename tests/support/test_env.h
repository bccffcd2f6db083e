// Shared test environment: headless SDL and the bundled program folder.
#pragma once

#include <filesystem>

namespace test_env {

// The program folder that this build assembled (binary, data, fonts, assets).
std::filesystem::path bundled_program_dir();

// Selects SDL's dummy video and audio drivers unless the caller set others.
void use_headless_sdl();

}  // namespace test_env
