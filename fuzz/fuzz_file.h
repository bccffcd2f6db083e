// The temporary file a fuzz target writes each input to, made once per run.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

// Fuzz temporary file: "/tmp/ombrath-fuzz-<stem>-XXXXXX", made on first use.
inline const std::string& fuzz_tmp_file(const char* stem)
{
    static const std::string path = [stem] {
        std::string tmpl = std::string("/tmp/ombrath-fuzz-") + stem + "-XXXXXX";
        int fd = mkstemp(tmpl.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return tmpl;
    }();
    return path;
}
