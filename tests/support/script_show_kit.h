// Render kit for show tests that read the bundled texts: the text folder is copied into the test's
// program folder and the script context is opened with every library; afterwards it is closed and
// the working folder is put back.
#pragma once

#include <filesystem>
#include <system_error>

#include "base/lua_sc.h"
#include "gui/wnd_kit.h"

class ScriptShowKit : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        script_context().open();
        lua_open_all();
    }
    void TearDown() override
    {
        WndRenderKit::TearDown();
        script_context().close();
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
    }

private:
    std::filesystem::path cwd_ = std::filesystem::current_path();  // working folder before the kit
};
