// A temporary program folder for the benchmarks: a copy of parts of the assembled program
// folder (beside the bench folder) with a windowed, silent config, so the runs neither read
// nor write the build's own files. Headless SDL unless the caller chose drivers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "base/ini.h"
#include "base/path.h"
#include "base/utf.h"
#include "platform/fs.h"

class bench_dir_t {
public:
    explicit bench_dir_t(std::initializer_list<const char*> subs)
    {
        namespace fs = std::filesystem;
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // From the executable itself: a stage made before this one has already moved the program folder.
        fs::path game = fs::path(plat::fs_exe_path()).parent_path().parent_path() / "game";
        std::string tmpl = (fs::temp_directory_path() / "ombrath-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        root_ = tmpl;
        for (const char* sub : subs)
            if (fs::exists(game / sub))
                fs::copy(game / sub, root_ / sub, fs::copy_options::recursive);
        exe_dir_override(str_from_utf8(root_.c_str()));
        CQvConfig& cfg = get_config();
        cfg.set_int(u"full_screen", 0, u"Main");
        cfg.set_str(u"windowed_size", u"1350x848", u"Main");
        cfg.set_int(u"music", 0, u"Main");
    }
    ~bench_dir_t()
    {
        config_close();
        exe_dir_override(Str());
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    bench_dir_t(const bench_dir_t&) = delete;
    bench_dir_t& operator=(const bench_dir_t&) = delete;

private:
    std::filesystem::path root_;  // the temporary program folder
};
