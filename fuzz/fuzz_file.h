// The temporary file a fuzz target writes each input to, made once per run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <unistd.h>

// Fuzz temporary file: "<dir>/ombrath-fuzz-<stem>-XXXXXX", made on first use. The folder is
// in memory where the system has one: the save code syncs every file it writes, which on a disk
// costs more than the input's whole run.
inline const std::string& fuzz_tmp_file(const char* stem)
{
    static const std::string path = [stem] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(dir) + "/ombrath-fuzz-" + stem + "-XXXXXX";
        int fd = mkstemp(tmpl.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return tmpl;
    }();
    // The file and the ".list"/".out" files beside it go when the run ends.
    static const bool cleanup = [] {
        return std::atexit([] {
            for (const char* ext : {"", ".list", ".out"})
                std::remove((path + ext).c_str());
        }) == 0;
    }();
    (void)cleanup;
    return path;
}

// Fuzz temporary folder: "<dir>/ombrath-fuzz-<stem>-XXXXXX/" (ending in "/"), made on first use in
// memory where the system has one, and removed with everything in it when the run ends (a folder
// in memory left by every run would add up).
inline const std::string& fuzz_tmp_dir(const char* stem)
{
    static const std::string path = [stem] {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string tmpl = std::string(base) + "/ombrath-fuzz-" + stem + "-XXXXXX";
            if (access(base, W_OK) == 0 && mkdtemp(tmpl.data())) {
                static std::string made;
                made = tmpl;
                std::atexit([] {
                    std::error_code ec;
                    std::filesystem::remove_all(made, ec);
                });
                return tmpl + "/";
            }
        }
        std::abort();
    }();
    return path;
}
