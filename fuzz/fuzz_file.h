// The temporary file a fuzz target writes each input to, made once per run.
#pragma once

#include <cstdio>
#include <cstdlib>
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
