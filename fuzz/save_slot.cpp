// Fuzz target: arbitrary bytes cut into the files of an adventure slot folder (the first byte picks
// the world kind), loaded as a saved game. Loading must not crash and must not lose a byte: every
// file is afterwards still there as it was, or kept aside under ".bad" with its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/game_mode.h"
#include "fuzz_file.h"
#include "base/path.h"
#include "base/utf.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "rules/session.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wld_pty.h"

namespace {

namespace fs = std::filesystem;

// The program folder of the run, in memory where there is one (ends in "/").
const std::string& fuzz_prog()
{
    static const std::string path = [] {
        const std::string dir = fuzz_tmp_dir("slot");
        exe_dir_override(str_from_utf8(dir.c_str()));
        return dir;
    }();
    return path;
}

// The slot's files in the order the input's pieces fill them, by world kind.
const char* const fixed_files[] = {"ver.txt",        "game_vars.txt",     "main.txt",          "adv_cfg.txt",
                                   "npcs_rd.txt",    "my_pty.txt",        "units/1001.txt",    "my_pty_adv.txt",
                                   "bank.txt",       "wld_1_sites_i.txt", "wld_1_sites_d.txt", "wld_1_fog.bmp",
                                   "wld_ptys.txt",   "stash.txt",         "my.pty",            "units/pc_1.u"};
const char* const gen_files[] = {"ver.txt",          "game_vars.txt",     "main.txt",          "adv_cfg.txt",
                                 "npcs_rd.txt",      "my_pty.txt",        "pcs/1001.txt",      "my_pty_adv.txt",
                                 "bank.txt",         "wlds/1_info.txt",   "wlds/1_terrs.txt",  "wlds/1_exps.txt",
                                 "wlds/1_sites.txt", "wlds/1_sites_d.txt", "wlds/1_misc.txt",  "wlds/1_ptys_d.txt"};

std::string read_file(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string prog = fuzz_prog();
    const bool gen = (data[0] & 1) != 0;
    world_kind = world_kind_t(gen ? 1 : 0);
    game_mode = gm_adv;
    const fs::path slot = fs::path(utf8_from_wcs(save_slot_dir(1, 1).view()));
    std::error_code ec;
    fs::remove_all(fs::path(prog) / "saves", ec);
    fs::create_directories(slot);
    // The pieces are cut at each "|~|".
    std::map<std::string, std::string> written;
    const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t at = 0;
    for (const char* name : gen ? gen_files : fixed_files) {
        if (at > in.size())
            break;
        const size_t cut = in.find("|~|", at);
        const std::string piece = in.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
        at = cut == std::string::npos ? in.size() + 1 : cut + 3;
        fs::create_directories((slot / name).parent_path());
        std::ofstream(slot / name, std::ios::binary) << piece;
        written[name] = piece;
    }
    load_game(1, 1);
    for (const auto& [name, bytes] : written) {
        bool kept = read_file(slot / name) == bytes && fs::exists(slot / name);
        for (const char* ext : {".bad", ".bad.2"})
            kept = kept || (fs::exists(slot / (std::string(name) + ext)) && read_file(slot / (std::string(name) + ext)) == bytes);
        if (!kept) {
            std::fprintf(stderr, "%s lost its bytes\n", name.c_str());
            std::abort();
        }
    }
    plyr_pty().clear();
    sites_clear();
    wld_ptys_clear();
    return 0;
}
