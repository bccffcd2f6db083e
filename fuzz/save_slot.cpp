// Fuzz target: arbitrary bytes cut into the files of an adventure slot folder (the first byte picks
// the world kind), loaded as a saved game. Loading must not crash and must not lose a byte: every
// file is afterwards still there as it was, or kept aside under ".bad" with its bytes. A slot that
// loads is then saved into a second slot (the save and load hooks bound as the game binds them, so
// the followers, businesses, quests and jobs are read and written too): every file that was read
// whole must come out with the same keys and values (the keys every save rewrites aside), or the
// developer output names the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <system_error>
#include <unistd.h>

#include "app/game_mode.h"
#include "fuzz_file.h"
#include "base/debug_out.h"
#include "base/path.h"
#include "base/utf.h"
#include "menus/menus_bind.h"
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
// The later ones (the hooks' files, the parties by kind) come after the first sixteen, so that
// older inputs fill the same files as before.
const std::vector<const char*> fixed_files = {
    "ver.txt",      "game_vars.txt",     "main.txt",          "adv_cfg.txt",   "npcs_rd.txt",    "my_pty.txt",
    "units/1001.txt", "my_pty_adv.txt",  "bank.txt",          "wld_1_sites_i.txt", "wld_1_sites_d.txt",
    "wld_1_fog.bmp", "wld_ptys.txt",     "stash.txt",         "my.pty",        "units/pc_1.u",   "qsts.txt",
    "tgrs.txt",     "jobs.txt",          "units/1002.txt"};
const std::vector<const char*> gen_files = {
    "ver.txt",           "game_vars.txt",     "main.txt",          "adv_cfg.txt",       "npcs_rd.txt",
    "my_pty.txt",        "pcs/1001.txt",      "my_pty_adv.txt",    "bank.txt",          "wlds/1_info.txt",
    "wlds/1_terrs.txt",  "wlds/1_exps.txt",   "wlds/1_sites.txt",  "wlds/1_sites_d.txt", "wlds/1_misc.txt",
    "wlds/1_ptys_d.txt", "npcs.txt",          "buss.txt",          "qsts.txt",          "jobs.txt",
    "wlds/1_ptys_0.txt", "wlds/1_ptys_1.txt", "wlds/1_ptys_2.txt", "wlds/1_ptys_3.txt", "wlds/1_ptys_4.txt",
    "wlds/1_ptys_i.txt", "wlds/1_sites_i.txt", "units/1001.txt"};

// Keys every save writes anew whatever it read: the version (always the current one), the view
// point (set up anew after a load) and the slot's index (it lists what this save wrote).
bool volatile_key(const std::string& file, const std::string& key)
{
    return file == "ver.txt" || file == "files.txt" || (file == "main.txt" && key == "vp");
}

// A file's keys as the damage tools compare them: "[section]" before each key of a key=value line,
// every other line (a row) its own key with its blanks run together.
std::map<std::string, std::string> keys_of(const std::string& bytes)
{
    std::map<std::string, std::string> out;
    std::istringstream in(bytes);
    std::string line, sect;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        line.erase(0, first);
        if (line.front() == '[' && line.back() == ']') {
            sect = line;
        } else if (const size_t eq = line.find('='); eq != std::string::npos) {
            std::string k = line.substr(0, eq), v = line.substr(eq + 1);
            while (!k.empty() && (k.back() == ' ' || k.back() == '\t'))
                k.pop_back();
            v.erase(0, std::min(v.size(), v.find_first_not_of(" \t")));
            out[sect + k] = v;
        } else {
            std::string row;
            for (char c : line)
                if (!(c == ' ' || c == '\t') || (!row.empty() && row.back() != ' '))
                    row += c == '\t' ? ' ' : c;
            out[sect + row] = "";
        }
    }
    return out;
}

// Same value: equal text, or numbers of equal value ("007" and "7").
bool same_value(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    char* ea = nullptr;
    char* eb = nullptr;
    const double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
    return !a.empty() && !b.empty() && *ea == 0 && *eb == 0 && x == y;
}

// The developer output of the load and the save, for the losses they said.
std::u16string& said()
{
    static std::u16string s;
    return s;
}

bool bind_once()
{
    // The game's own bindings of the save and load hooks (the followers, businesses, quests,
    // jobs, dungeons and local maps), as the start-up makes them.
    menus_bind();
    debug_sink_set([](std::u16string_view t) {
        if (said().size() < 65536)
            said().append(t).append(u"\n");
    });
    return true;
}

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
    static const bool bound = bind_once();
    (void)bound;
    const std::string prog = fuzz_prog();
    const bool gen = (data[0] & 1) != 0;
    adv2_mode = gen ? 1 : 0;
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
    said().clear();
    const bool loaded = load_game(1, 1);
    std::set<std::string> whole;
    for (const auto& [name, bytes] : written) {
        if (fs::exists(slot / name) && read_file(slot / name) == bytes && !bytes.empty())
            whole.insert(name);
        bool kept = read_file(slot / name) == bytes && fs::exists(slot / name);
        for (const char* ext : {".bad", ".bad.2"})
            kept = kept || (fs::exists(slot / (std::string(name) + ext)) && read_file(slot / (std::string(name) + ext)) == bytes);
        if (!kept) {
            std::fprintf(stderr, "%s lost its bytes\n", name.c_str());
            std::abort();
        }
    }
    if (loaded) {
        // Saved into another slot of the game: the current slot's files copied over, then the save.
        cur_game_id = 1;
        cur_slot = 1;
        const fs::path second = fs::path(utf8_from_wcs(save_slot_dir(1, 1001).view()));
        if (save_game(1001)) {
            const std::string told = utf8_from_wcs(said());
            for (const std::string& name : whole) {
                const std::map<std::string, std::string> was = keys_of(written[name]);
                const std::map<std::string, std::string> now = keys_of(read_file(second / name));
                for (const auto& [key, value] : was) {
                    if (volatile_key(name, key))
                        continue;
                    const auto it = now.find(key);
                    if (it != now.end() && same_value(value, it->second))
                        continue;
                    // A loss the developer output names is said.
                    if (told.find(name.substr(name.rfind('/') + 1)) != std::string::npos)
                        break;
                    std::fprintf(stderr, "%s was read whole, but the save %s \"%s\"%s%s\n", name.c_str(),
                                 it == now.end() ? "dropped" : "changed", key.c_str(),
                                 it == now.end() ? "" : " to ", it == now.end() ? "" : it->second.c_str());
                    std::abort();
                }
            }
        }
        cur_slot = 1;
    }
    game_mode = gm_adv;
    plyr_pty().clear();
    sites_clear();
    wld_ptys_clear();
    return 0;
}
