// The graphics device look-up on folders laid out as the kernel's device folder.
#include "app/gpu_dev.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_program_dir.h"

namespace {

TEST(GpuDev, AGraphicsNodeOrTheNvidiaControlNodeCounts)
{
    namespace fs = std::filesystem;
    struct case_t {
        const char* name;
        // An entry ending in a slash stands for a folder; one without becomes a file.
        std::vector<const char*> files;  // under the device folder
        bool want;
    };
    const case_t cases[] = {
        {"no device folder entries", {}, false},
        {"an empty dri folder", {"dri/"}, false},
        {"only the by-path links folder", {"dri/by-path/"}, false},
        {"a card node", {"dri/card0"}, true},
        {"a render node", {"dri/renderD128"}, true},
        {"the NVIDIA control node", {"nvidiactl"}, true},
        {"other devices only", {"null", "fb0", "input/event0"}, false},
    };
    for (const case_t& c : cases) {
        temp_program_dir_t dir;
        const fs::path dev = dir.path() / "dev";
        // Made even when the case lists no entries, so the first row looks into an existing but
        // empty folder.
        fs::create_directories(dev);
        for (const char* f : c.files) {
            const fs::path p = dev / f;
            // A path ending in a slash has an empty filename(), so "dri/by-path/" takes the folder
            // branch and "dri/card0" the file branch.
            if (p.filename().empty()) {
                fs::create_directories(p);
            } else {
                // An output stream creates a file but not the folders above it, so "input/event0"
                // needs "input" first.
                fs::create_directories(p.parent_path());
                std::ofstream(p).put('x');
            }
        }
        EXPECT_EQ(gpu_device_present(dev), c.want) << c.name;
    }
}

}  // namespace
