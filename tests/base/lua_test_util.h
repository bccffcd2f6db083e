// Shared helpers of the Lua tests: a bare script context in a temporary program folder, a capture
// of the developer output, and a check that a call leaves the Lua stack as it found it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/debug_out.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/text_rec.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

// Debug capture: collects what debug_print writes while it lives.
class debug_capture_t {
public:
    debug_capture_t() {
        old_ = debug_sink_set([this](std::u16string_view t) { lines.emplace_back(t); });
    }
    ~debug_capture_t() { debug_sink_set(std::move(old_)); }
    debug_capture_t(const debug_capture_t&) = delete;
    debug_capture_t& operator=(const debug_capture_t&) = delete;

    // True when some line holds the text.
    bool has(std::u16string_view needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::u16string::npos) return true;
        return false;
    }
    // Everything written, one line per call.
    std::string all() const {
        std::string s;
        for (const auto& l : lines) {
            for (char16_t c : l) s.push_back(c < 128 ? static_cast<char>(c) : '?');
            s.push_back('\n');
        }
        return s;
    }

    std::vector<std::u16string> lines;  // texts written, in order

private:
    debug_sink_t old_;  // sink in place before
};

// Lua test: the one script context opened bare (standard libraries only) in a temporary program
// folder; the working directory, the language and its punctuation are restored afterwards.
class LuaTest : public TempProgramDirTest {
protected:
    void SetUp() override {
        cwd_ = std::filesystem::current_path();
        lang_reset();
        sc.lua_ex_t::open();
        sc.reader_flags = 0;
    }
    void TearDown() override {
        sc.close();
        sc.reader_flags = 0;
        lang_reset();
        // A test that opened another language leaves its punctuation behind otherwise.
        text_punctuation_defaults();
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
    }

    // Runs Lua source through the protected-call wrapper; true when it ran without error.
    bool run(std::string_view src) {
        if (luaL_loadbuffer(sc.L, src.data(), src.size(), "=test") != 0) {
            lua_pop(sc.L, 1);
            return false;
        }
        return sc.pcall(0, 0);
    }
    // Pushes a global for a test and returns the stack height below it.
    int push(const char* global) {
        int h = lua_gettop(sc.L);
        sc.push_global(global);
        return h;
    }
    int top() const { return lua_gettop(sc.L); }
    // Closes the bare context and puts the bundled text folder and an English config into the
    // program folder, for the program's own opening of the scripts to read.
    void bundled_texts_in() {
        sc.close();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        prog.write("config.ini", "[Main]\nlang=en\n");
    }

    sc_t& sc = script_context();

private:
    std::filesystem::path cwd_;  // working directory before the test
};
