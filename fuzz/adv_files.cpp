// Fuzz target: arbitrary bytes as a slot's "main.txt", "my_pty_adv.txt" and "adv_cfg.txt" under old
// and current save versions, and as a document of guild keys; whatever was read is written, read and
// written again, and the two written texts must agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/game_mode.h"
#include "fuzz_file.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/utf.h"
#include "menus/adv_files.h"
#include "rules/session.h"
#include "story/guild.h"
#include "units/save/u_adv_cfg.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"

namespace {

// Fuzz folder: one temporary slot folder that every input is written to (ends in "/"). The game
// syncs every file it saves; on a disk that held the target to a few inputs a second, so the folder
// lies in memory (/dev/shm) where there is one.
const std::string& fuzz_dir() { return fuzz_tmp_dir("adv"); }

void put(const char* name, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen((fuzz_dir() + name).c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string get(const char* name)
{
    std::string s;
    if (std::FILE* f = std::fopen((fuzz_dir() + name).c_str(), "rb")) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// Writes the configuration file afresh (a current game keeps an existing one).
void write_cfg_afresh(const Str& dir)
{
    std::remove((fuzz_dir() + "adv_cfg.txt").c_str());
    if (!write_adv_cfg_txt(dir, adv_cfg))
        std::abort();
}

// Writes the three files, reads them back at the current version, writes again: the texts agree.
void check_stable(const Str& dir, plyr_pty_t& p, wld_pty_t& wp)
{
    if (!write_main_txt(dir) || !write_my_pty_adv(dir, p, wp))
        std::abort();
    write_cfg_afresh(dir);
    const std::string main1 = get("main.txt"), adv1 = get("my_pty_adv.txt"), cfg1 = get("adv_cfg.txt");
    save_ver = save_ver_current;
    if (!read_main_txt(dir) || !read_my_pty_adv(dir, p, wp) || !read_adv_cfg_txt(dir, adv_cfg))
        __builtin_trap();
    if (!write_main_txt(dir) || !write_my_pty_adv(dir, p, wp))
        std::abort();
    write_cfg_afresh(dir);
    if (get("main.txt") != main1 || get("my_pty_adv.txt") != adv1 || get("adv_cfg.txt") != cfg1)
        __builtin_trap();
}

}  // namespace

// Each input reads and writes some forty small files; with the allocator's default quarantine of
// freed memory every run touched fresh pages, and page faults took more time than the reading. A
// smaller quarantine still catches a use after free within an input.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Str dir = str_from_utf8(fuzz_dir().c_str());
    world_kind = world_kind_t(size > 0 && (data[0] & 1) ? 1 : 0);
    guild_db().alv_size = 3;
    // One save version per input, taken from its first byte: every file operation goes through the
    // disk layer, and running all versions for each input kept the target to a few dozen inputs a
    // second under the sanitizers.
    static constexpr int32_t vers[] = {1, 3, 6, 37, save_ver_current};
    {
        const int32_t ver = vers[size > 0 ? (data[0] >> 1) % std::size(vers) : 0];
        guild_reset();
        plyr_pty_t p;
        wld_pty_t wp;
        save_ver = ver;
        put("main.txt", data, size);
        put("my_pty_adv.txt", data, size);
        put("my_pty.txt", data, size);
        put("adv_cfg.txt", data, size);
        read_main_txt(dir);
        int32_t day = 0;
        read_main_day(dir, day);
        read_my_pty_adv(dir, p, wp);
        if (ver == 1)
            read_my_pty_v1(dir, p, wp);
        read_adv_cfg_txt(dir, adv_cfg);
        int32_t diff = 0, sz = 0;
        read_slot_diff_size(dir, diff, sz);
        check_stable(dir, p, wp);
    }

    // Guild keys alone: read, written, read, written alike.
    const Str text = str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size));
    world_kind = wk_generated;
    guild_reset();
    kv_doc_t in;
    in.parse_text(text);
    read_guild_state(in);
    kv_doc_t out1;
    write_guild_state(out1);
    guild_reset();
    kv_doc_t back;
    back.parse_text(out1.out);
    read_guild_state(back);
    kv_doc_t out2;
    write_guild_state(out2);
    if (!(out1.out == out2.out))
        __builtin_trap();

    // The arena run file "arn.txt" joins here: read_arn_txt on the same bytes, then written and
    // read back alike.
    return 0;
}
