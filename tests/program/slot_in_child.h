// A saved slot loaded in a new process: the test program runs one of its own cases again as a
// child, hands it a copy of the saves, and reads back what the child wrote of the loaded game. The
// child case does nothing when run without them, so it passes when the whole program runs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/game_mode.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/real_start.h"
#include "support/self_run.h"
#include "world/wld_gen.h"

// The bytes of a file ("" when missing).
inline std::string slot_child_read(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Slot of a new game: a quick start in the generated world, prepare() run on it, the game saved
// into slot 1001 and the saves copied into the folder saves_to; the game's id (0: no game started).
inline int32_t slot_of_new_game(const std::filesystem::path& saves_to, const std::function<void()>& prepare)
{
    int32_t game = 0;
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    start.run_steps({
        [&] { main_menu_adv_act(22); },
        [&] {
            game = cur_game_id;
            prepare();
            save_game(1001);
        },
    });
    wld_gen_pause_off = pause;
    if (game != 0)
        std::filesystem::copy(start.prog.path() / "saves", saves_to, std::filesystem::copy_options::recursive);
    return game;
}

// Slot in child: runs the case named by filter with the saves folder and the game, slot 1001;
// what the child wrote, or "" with a test failure (the child's log in its message).
inline std::string slot_in_child(const std::string& filter, const std::filesystem::path& saves, int32_t game,
                                 const std::filesystem::path& work)
{
    const std::filesystem::path out = work / "child_out.txt", log = work / "child.log";
    const int code = self_run(filter,
                              {"OMBRATH_CHILD_SAVES=" + saves.string(), "OMBRATH_CHILD_GAME=" + std::to_string(game),
                               "OMBRATH_CHILD_OUT=" + out.string()},
                              log);
    EXPECT_EQ(code, 0) << slot_child_read(log);
    const std::string got = slot_child_read(out);
    EXPECT_FALSE(got.empty()) << slot_child_read(log);
    return got;
}

// Slot child load: the child's side. Without the parent's folders it does nothing and returns
// true. Else it copies the saves into a real start, loads slot 1001 of the game in the world kind
// (which the load list would know) and writes what state() makes of it; false when the load failed.
inline bool slot_child_load(world_kind_t kind, const std::function<std::string()>& state)
{
    const char* saves = std::getenv("OMBRATH_CHILD_SAVES");
    const char* game = std::getenv("OMBRATH_CHILD_GAME");
    const char* out = std::getenv("OMBRATH_CHILD_OUT");
    if (!saves || !game || !out)
        return true;
    real_start_t start;
    std::filesystem::copy(std::filesystem::path(saves), start.prog.path() / "saves",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    bool loaded = false;
    start.run_steps({[&] {
        // The start guard puts the world kind back.
        world_kind = kind;
        loaded = start_adventure(std::atoi(game), 1001, 0);
        if (loaded)
            std::ofstream(out, std::ios::binary) << state();
    }});
    return loaded;
}
