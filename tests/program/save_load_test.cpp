// Saving and loading an adventure in the real start-up, in both worlds: a quick start saved into a
// fresh slot (the subsystems' writers reached in their order), loaded back through the adventure
// start, and saved again: every file of the slot comes out the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/utf.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/real_start.h"
#include "units/party/u_pty.h"
#include "world/wld_clock.h"
#include "world/wld_gen.h"
#include "world/wld_pty.h"

namespace save_load_program_test {

namespace fs = std::filesystem;

// The files of a slot folder by their path inside it, with their bytes; the view point of
// "main.txt" is left out (the view after a load is set up anew).
std::map<std::string, std::string> slot_files(const Str& dir)
{
    std::map<std::string, std::string> out;
    const fs::path root(utf8_from_wcs(dir.view()));
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::string bytes = ss.str();
        const std::string rel = fs::relative(e.path(), root).generic_string();
        if (rel == "main.txt") {
            std::string kept, line;
            std::istringstream in(bytes);
            while (std::getline(in, line))
                if (line.rfind("vp=", 0) != 0)
                    kept += line + "\n";
            bytes = kept;
        }
        out[rel] = bytes;
    }
    return out;
}

// The state line a click script compares: members, cell, pixel position, day, seconds, gold.
struct state_t {
    size_t members = 0;
    pt_t cell, px;
    int32_t day = 0, secs = 0;
    double gold = 0;
    bool operator==(const state_t&) const = default;
};
std::ostream& operator<<(std::ostream& o, const state_t& s)
{
    return o << s.members << " members, cell " << s.cell.x << "," << s.cell.y << ", px " << s.px.x << "," << s.px.y
             << ", day " << s.day << " sec " << s.secs << ", gold " << s.gold;
}
state_t state_now()
{
    const wld_pty_t& p = plyr_wld_pty();
    return {plyr_pty().members.size(), p.cell(), p.px, game_day, game_secs, plyr_pty().gold};
}

// Which of the slot's own files exist when a subsystem's writer is reached.
const char* const watched[] = {"ver.txt",  "game_vars.txt",  "main.txt",     "adv_cfg.txt",
                               "my_pty.txt", "my_pty_adv.txt", "wld_ptys.txt", "wld_1_fog.bmp"};
std::string present(const Str& dir)
{
    std::string s;
    for (const char* f : watched)
        if (fs::exists(fs::path(utf8_from_wcs(dir.view())) / f))
            s += std::string(s.empty() ? "" : " ") + f;
    return s;
}

struct world_row_t {
    const char* name;
    intptr_t quick_start;                     // the main menu's quick start of the world
    std::vector<std::string> save_calls;      // the writers reached, with the files there then
    std::vector<std::string> load_calls;      // the readers reached
};

class SaveLoadRoundTrip : public ::testing::TestWithParam<world_row_t> {};

TEST_P(SaveLoadRoundTrip, SaveLoadSaveGivesTheSameFiles)
{
    const world_row_t& row = GetParam();
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    std::vector<std::string> calls;
    Str dir;
    save_load_hooks_t& h = save_load_hooks();
    auto on_save = [&](const char* name) {
        return [&calls, name](const Str& folder) { calls.push_back(std::string(name) + ": " + present(folder)); };
    };
    auto on_load = [&](const char* name) {
        return [&calls, name](const Str&) { calls.push_back(name); };
    };
    auto on_load_plain = [&](const char* name) {
        return [&calls, name] { calls.push_back(name); };
    };
    h.npcs_save = on_save("npcs"), h.buss_save = on_save("buss"), h.aqsts_save = on_save("aqsts");
    h.sqsts_save = on_save("sqsts"), h.tgrs_save = on_save("tgrs"), h.jobs_save = on_save("jobs");
    h.dgns_save = on_save("dgns"), h.locs_save = on_save("locs");
    h.npcs_load = on_load("npcs"), h.buss_load = on_load("buss"), h.aqsts_load = on_load("aqsts");
    h.sqsts_load = on_load("sqsts"), h.tgrs_load = on_load("tgrs"), h.jobs_load = on_load("jobs");
    h.goods_prices = on_load_plain("prices"), h.jobs_fix_towns = on_load_plain("jobs_fix");
    h.npcs_after_load = on_load_plain("npcs_check"), h.jobs_drop_lost = on_load_plain("jobs_drop");

    std::vector<std::string> save_calls, load_calls;
    std::map<std::string, std::string> first, second;
    state_t at_save, at_load;
    int32_t game = 0;
    bool loaded = false;
    // The steps run one after another; frames drawn inside a step (the world's making, notices)
    // come back here and wait.
    int step = 0;
    bool busy = false;
    start.run([&](int frame) {
        if (busy || frame < 2)
            return;
        busy = true;
        ++step;
        if (step == 1) {
            main_menu_adv_act(row.quick_start);
        } else if (step == 2) {
            EXPECT_EQ(game_mode, gm_adv);
            // Something of the adventure that a new game does not have.
            game_day = 5;
            game_secs = 4321;
            plyr_pty().gold = 1234.5;
            game = cur_game_id;
            ASSERT_TRUE(save_game(1001));
            save_calls = calls;
            calls.clear();
            dir = save_slot_dir(game, 1001);
            first = slot_files(dir);
            at_save = state_now();
        } else if (step == 3) {
            game_day = 99;
            plyr_pty().gold = 1;
            loaded = start_adventure(game, 1001, 0);
            load_calls = calls;
            at_load = state_now();
        } else if (step == 4) {
            save_game(1001);
            second = slot_files(dir);
            app_request_quit();
        }
        busy = false;
    });
    wld_gen_pause_off = pause;
    h = save_load_hooks_t{};
    ASSERT_TRUE(loaded);
    EXPECT_EQ(save_calls, row.save_calls);
    EXPECT_EQ(load_calls, row.load_calls);
    EXPECT_EQ(at_load, at_save);
    ASSERT_FALSE(first.empty());
    for (const auto& [name, bytes] : first) {
        const auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name << " is missing after the second save";
        EXPECT_EQ(it->second, bytes) << name << " differs after save, load and save";
    }
    for (const auto& [name, bytes] : second)
        EXPECT_TRUE(first.count(name)) << name << " appeared only at the second save";
}

// A fresh slot: the quests, triggers and jobs come after the configuration and before the party;
// dungeons and local maps after the party, before the world parties and the fog.
INSTANTIATE_TEST_SUITE_P(
    Worlds, SaveLoadRoundTrip,
    ::testing::Values(
        world_row_t{"Fixed",
                    12,
                    {"sqsts: ver.txt game_vars.txt main.txt adv_cfg.txt", "tgrs: ver.txt game_vars.txt main.txt adv_cfg.txt",
                     "jobs: ver.txt game_vars.txt main.txt adv_cfg.txt",
                     "dgns: ver.txt game_vars.txt main.txt adv_cfg.txt my_pty.txt my_pty_adv.txt",
                     "locs: ver.txt game_vars.txt main.txt adv_cfg.txt my_pty.txt my_pty_adv.txt"},
                    {"prices", "jobs", "tgrs", "sqsts", "npcs_check", "jobs_drop"}},
        world_row_t{"Generated",
                    22,
                    {"npcs: ver.txt game_vars.txt main.txt adv_cfg.txt", "buss: ver.txt game_vars.txt main.txt adv_cfg.txt",
                     "aqsts: ver.txt game_vars.txt main.txt adv_cfg.txt", "jobs: ver.txt game_vars.txt main.txt adv_cfg.txt",
                     "dgns: ver.txt game_vars.txt main.txt adv_cfg.txt my_pty.txt my_pty_adv.txt",
                     "locs: ver.txt game_vars.txt main.txt adv_cfg.txt my_pty.txt my_pty_adv.txt"},
                    {"npcs", "buss", "prices", "jobs", "aqsts", "npcs_check", "jobs_drop"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace save_load_program_test
