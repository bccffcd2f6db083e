// Fuzz target: arbitrary bytes cut into the files of an adventure slot folder (the first byte picks
// the world kind), loaded as a saved game. Loading must not crash and must not lose a byte: every
// file is afterwards still there as it was, or kept aside under ".bad" with its bytes. A slot of the
// current version that loads is then saved into a second slot, the save and load hooks bound as the
// game binds them (so the followers, businesses, quests and jobs are read and written too): every
// text file that the slot's index vouches for must come out with the same keys and values (the keys
// every save writes anew aside), or the developer output or the adventure log names the file. A
// loss that only the next save writes is otherwise never seen.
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
#include <system_error>
#include <unistd.h>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/startup.h"
#include "base/debug_out.h"
#include "base/path.h"
#include "base/utf.h"
#include "business/bus.h"
#include "fuzz_file.h"
#include "game_startup.h"
#include "menus/adv_start.h"
#include "menus/menus_bind.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "rules/session.h"
#include "story/gen_quests.h"
#include "story/jobs_file.h"
#include "story/npcs_town.h"
#include "story/qst.h"
#include "story/timed_triggers.h"
#include "units/party/u_pty.h"
#include "platform/fs.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace {

namespace fs = std::filesystem;

// The program folder of the run, in memory where there is one (ends in "/"): the bundled rules,
// texts and world maps linked in from the assembled program folder beside the fuzz folder, the save
// tree its own. The readers and writers need the rules: without them a quest, a class or an item
// read from a slot has nothing to stand for, and the save drops it.
const std::string& fuzz_prog()
{
    static const std::string path = [] {
        const std::string dir = fuzz_tmp_dir("slot");
        const fs::path game = fs::path(plat::fs_exe_path()).parent_path().parent_path() / "game";
        // Without the rules every quest and character would read as a loss: no run at all.
        if (!fs::exists(game / "text")) {
            std::fprintf(stderr, "no assembled program folder at %s: the slot target needs its rules\n", game.c_str());
            std::abort();
        }
        std::error_code ec;
        for (const char* sub : {"text", "data", "wlds"})
            if (fs::exists(game / sub))
                fs::create_directory_symlink(game / sub, fs::path(dir) / sub, ec);
        exe_dir_override(str_from_utf8(dir.c_str()));
        return dir;
    }();
    return path;
}

// The slot's files in the order the input's pieces fill them, by world kind: a quick start's slot
// (its index among them), then the files of other slots (the bank, the oldest versions' files). An
// empty piece leaves its file out, as an older slot or a lost file does.
const std::vector<const char*> fixed_files = {
    "ver.txt",        "game_vars.txt",  "main.txt",          "adv_cfg.txt",       "my_pty.txt",     "my_pty_adv.txt",
    "units/1001.txt", "units/1002.txt", "units/1003.txt",    "units/4001.txt",    "units/4002.txt", "units/4003.txt",
    "units/4004.txt", "units/4005.txt", "wld_1_sites_i.txt", "wld_1_sites_d.txt", "wld_1_fog.bmp",  "wld_ptys.txt",
    "qsts.txt",       "jobs.txt",       "files.txt",         "bank.txt",          "tgrs.txt",       "npcs_rd.txt",
    "stash.txt",      "my.pty",         "units/pc_1.u"};
const std::vector<const char*> gen_files = {
    "ver.txt",           "game_vars.txt",     "main.txt",          "adv_cfg.txt",        "my_pty.txt",
    "my_pty_adv.txt",    "pcs/1001.txt",      "pcs/1002.txt",      "pcs/1003.txt",       "pcs/1004.txt",
    "pcs/4001.txt",      "pcs/4002.txt",      "pcs/4003.txt",      "pcs/4004.txt",       "pcs/4005.txt",
    "npcs.txt",          "buss.txt",          "qsts.txt",          "jobs.txt",           "wlds/1_info.txt",
    "wlds/1_terrs.txt",  "wlds/1_exps.txt",   "wlds/1_sites.txt",  "wlds/1_sites_d.txt", "wlds/1_sites_i.txt",
    "wlds/1_misc.txt",   "wlds/1_ptys_d.txt", "wlds/1_ptys_i.txt", "wlds/1_ptys_0.txt",  "wlds/1_ptys_1.txt",
    "wlds/1_ptys_2.txt", "wlds/1_ptys_3.txt", "wlds/1_ptys_4.txt", "files.txt",          "bank.txt",
    "npcs_rd.txt"};

// Keys every save writes anew whatever it read: the version (always the current one), the view
// point (set up anew after a load) and the slot's index (it lists what this save wrote).
bool volatile_key(const std::string& file, const std::string& key)
{
    return file == "ver.txt" || file == "files.txt" || (file == "main.txt" && key == "vp");
}

// A file's keys as the damage tools compare them: "[section]" before each key of a key=value line,
// every other line (a row) its own key with its blanks run together. A key given twice with two
// values is left out: which one a reader keeps is its own rule.
std::map<std::string, std::string> keys_of(const std::string& bytes)
{
    std::map<std::string, std::string> out;
    std::set<std::string> twice;
    std::istringstream in(bytes);
    std::string line, sect;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        line.erase(0, first);
        std::string key, value;
        if (line.front() == '[' && line.back() == ']') {
            sect = line;
            continue;
        }
        if (const size_t eq = line.find('='); eq != std::string::npos) {
            key = line.substr(0, eq);
            value = line.substr(eq + 1);
            while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
                key.pop_back();
            value.erase(0, std::min(value.size(), value.find_first_not_of(" \t")));
        } else {
            for (char c : line)
                if (!(c == ' ' || c == '\t') || (!key.empty() && key.back() != ' '))
                    key += c == '\t' ? ' ' : c;
        }
        key = sect + key;
        const auto [it, added] = out.emplace(key, value);
        if (!added && it->second != value)
            twice.insert(key);
    }
    for (const std::string& k : twice)
        out.erase(k);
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

// What the load and the save said: the developer output and the adventure log.
std::u16string& said()
{
    static std::u16string s;
    return s;
}
void say(std::u16string_view t)
{
    if (said().size() < 65536)
        said().append(t).append(u"\n");
}

bool bind_once()
{
    // The game's rules read by the start-up's own steps (but the window, the sound, the pictures and
    // the help links), and the game's own bindings of the save and load hooks.
    fuzz_prog();
    debug_sink_set([](std::u16string_view) {});
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    bind_game_startup();
    menus_bind();
    using s = startup_step;
    const std::set<s> skipped = {s::platform_init, s::load_volumes, s::music_play_theme, s::load_faces,
                                 s::load_portraits, s::set_tip_provider, s::add_link_handler};
    for (size_t i = 0; i < startup_table().size(); ++i)
        if (!skipped.count(s(i)) && startup_table()[i].fn && !startup_table()[i].fn() && s(i) == s::lua_open_all)
            std::abort();
    qst_load_keys();
    tgr_init_all();
    // The frame the save's progress notice steps would play the commands the load posted (a quest
    // granted opens its window and waits for the player): the target holds the load and the save,
    // not play.
    app_hooks().cmd = [](const game_cmd_t&) { return 0; };
    fs::current_path(cwd, ec);
    debug_sink_set(say);
    msg_log_hook() = [](const Str& t) { say(t.view()); };
    return true;
}

// The state a load fills, back to a new game's (as the adventure start clears it).
void clear_state()
{
    plyr_pty().clear();
    sites_clear();
    wld_ptys_clear();
    loc_ptys_clear();
    npcs_del_units();
    npcs_reset();
    clear_businesses();
    jobs_reset();
    gen_quest_reset_all();
    qst_reset_all();
    tgr_reset();
    // The notices of the load and the save float on screens no frame draws: each input's would add up.
    ani_mgr().clear();
}

std::string read_file(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every text file the slot's index vouches for (the index read whole, the file listed in it and read
// whole, so its length and checksum matched: it is what a save wrote) must be written with every key
// and value, or its loss said. That holds the load of a slot where another file was set aside: what
// the rest held must not go with it. A file the index does not vouch for (a slot without an index,
// a file edited by hand) is read with the defaults for what does not read, by design, and is held
// only to keep its bytes.
void hold_to_save(const fs::path& second, const std::map<std::string, std::string>& written,
                  const std::set<std::string>& whole)
{
    std::set<std::string> vouched;
    if (whole.count("files.txt"))
        for (const auto& [listed, size_sum] : keys_of(written.at("files.txt")))
            vouched.insert(listed);
    const std::string told = utf8_from_wcs(said());
    for (const std::string& name : whole) {
        if (!vouched.count(name))
            continue;
        const std::string stem = name.substr(name.rfind('/') + 1);
        if (told.find(stem) != std::string::npos)
            continue;
        const std::map<std::string, std::string> now = keys_of(read_file(second / name));
        for (const auto& [key, value] : keys_of(written.at(name))) {
            if (volatile_key(name, key))
                continue;
            const auto it = now.find(key);
            if (it != now.end() && same_value(value, it->second))
                continue;
            std::fprintf(stderr, "%s was read whole as the slot's index lists it, but the save %s \"%s\"%s%s and said nothing\n",
                         name.c_str(), it == now.end() ? "dropped" : "changed", key.c_str(), it == now.end() ? "" : " to ",
                         it == now.end() ? "" : it->second.c_str());
            std::abort();
        }
    }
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
    world_kind = world_kind_t(gen ? 1 : 0);
    game_mode = gm_adv;
    cur_game_id = 1;
    cur_slot = 1;
    clear_state();
    // The fixed world's map and sites come from the program folder before its slot is read onto
    // them, as the adventure start does.
    if (!gen) {
        load_fixed_world();
        wld_build_site_grid();
        wld_build_road_grid();
        wld_build_zone_grids();
        sites_link_owners();
    }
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
        if (piece.empty())
            continue;
        fs::create_directories((slot / name).parent_path());
        std::ofstream(slot / name, std::ios::binary) << piece;
        written[name] = piece;
    }
    said().clear();
    const bool loaded = load_game(1, 1);
    std::set<std::string> whole;
    for (const auto& [name, bytes] : written) {
        const bool here = fs::exists(slot / name) && read_file(slot / name) == bytes;
        bool kept = here;
        for (const char* ext : {".bad", ".bad.2"})
            kept = kept || (fs::exists(slot / (name + ext)) && read_file(slot / (name + ext)) == bytes);
        if (!kept) {
            std::fprintf(stderr, "%s lost its bytes\n", name.c_str());
            std::abort();
        }
        if (here && name.ends_with(".txt"))
            whole.insert(name);
    }
    // An older slot's files are written in the current layout: only a slot of the current version
    // is held key by key. The save goes into another slot as the save dialog does: the slot's files
    // copied over, then written.
    if (loaded && save_ver == save_ver_current) {
        const fs::path second = fs::path(utf8_from_wcs(save_slot_dir(1, 1001).view()));
        if (save_game(1001))
            hold_to_save(second, written, whole);
    }
    cur_slot = 1;
    game_mode = gm_adv;
    clear_state();
    return 0;
}
