// The program folder's text scripts, opened from a temporary copy for a trace tool, so the
// settings written when the tool ends stay out of the program folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "base/ini.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/utf.h"

// Trace texts: opens the scripts of a copy of `game`/text; the copy is removed again at the end.
class trace_texts_t {
public:
    // The extra folders of `game` (e.g. "wlds") are copied beside the texts.
    explicit trace_texts_t(const std::filesystem::path& game, std::initializer_list<const char*> extra = {})
    {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "ombrath-trace-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr)
            return;
        root_ = tmpl;
        std::error_code ec;
        fs::copy(game / "text", root_ / "text", fs::copy_options::recursive, ec);
        for (const char* sub : extra)
            if (!ec)
                fs::copy(game / sub, root_ / sub, fs::copy_options::recursive, ec);
        if (ec) {
            std::fprintf(stderr, "cannot copy from %s: %s\n", game.c_str(), ec.message().c_str());
            return;
        }
        exe_dir_override(str_from_utf8(root_.c_str()));
        lua_open_all();
        ok_ = true;
    }
    ~trace_texts_t()
    {
        namespace fs = std::filesystem;
        if (ok_) {
            config_close();
            exe_dir_override(Str());
        }
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        if (!root_.empty())
            fs::remove_all(root_, ec);
    }
    trace_texts_t(const trace_texts_t&) = delete;
    trace_texts_t& operator=(const trace_texts_t&) = delete;

    // Ok: the scripts were opened.
    bool ok() const { return ok_; }

private:
    std::filesystem::path root_;  // the temporary copy
    bool ok_ = false;             // the scripts were opened
};
