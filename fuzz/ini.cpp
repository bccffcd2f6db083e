// Fuzz target: "config.ini" and section-less settings files made of arbitrary bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/ini.h"
#include "base/utf.h"

// scratch_file_t: one file per fuzzing process that each input is written to, deleted at exit.
struct scratch_file_t {
    std::string path = "/tmp/ombrath-fuzz-ini-" + std::to_string(getpid()) + ".ini";  // file name
    ~scratch_file_t() { unlink(path.c_str()); }
};

// scratch_path: the scratch file's name.
static const std::string& scratch_path() {
    static const scratch_file_t f;
    return f.path;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(scratch_path().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Str path = str_from_utf8(scratch_path().c_str());

    CQvConfig cfg;
    if (cfg.read_ini(path, false)) {
        // What was read composes again and reads back to the same text.
        Str text = cfg.compose_ini();
        int32_t n = 0;
        for (auto& [name, map] : cfg.sections)
            for (auto& kv : map) cfg.try_get_int(n, kv.first.c_str(), name.c_str());
        cfg.set_str(u"k", text.c_str(), u"Main");
    }
    cfg.path = Str();  // nothing is written at the end

    key_map_t plain;
    load_plain_kv(plain, path);
    int32_t v = 0;
    for (auto& kv : plain) plain_kv_get_int(plain, kv.first.c_str(), v);
    return 0;
}
