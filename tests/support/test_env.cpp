/*
 * Supplies the build's program folder and defaults SDL to dummy drivers before SDL starts.
 */
#include "test_env.h"

#include <cstdlib>

namespace test_env {

std::filesystem::path bundled_program_dir() { return OMBRATH_TEST_PROGRAM_DIR; }

void use_headless_sdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace test_env
