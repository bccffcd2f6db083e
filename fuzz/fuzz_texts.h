// Shared by the fuzz targets that read the bundled rules: the program folder's text scripts
// opened once, the developer output silenced.
#pragma once

#include <filesystem>
#include <system_error>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "bench/bench_dir.h"

// Opens the bundled text scripts. Opening them moves the working folder into the program folder;
// the fuzzer reads its corpus by relative paths afterwards, so it is moved back.
inline void fuzz_open_bundled_texts()
{
    debug_sink_set([](std::u16string_view) {});
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    static bench_dir_t dir({"text"});
    lua_open_all();
    std::filesystem::current_path(cwd, ec);
}
