// Whole battles played headless from a seed: six random level-5 characters that the battle AI
// commands, an encounter built for them, a generated battle map, and the round loop without a
// battle scene. Every executed order becomes an event line (round, unit, order, result and every
// unit's hit points); the battle log follows as plain text; the lines hash to one FNV-1a 64 value.
// Free of the test framework: the trace tool and the benchmarks play the same battles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class base_tmap_t;
class unit_t;

// Battle simulation set-up.
struct btl_sim_cfg_t {
    uint32_t seed = 1;        // generator seed
    int32_t lv = 5;           // party level and encounter level
    int32_t n = 6;            // party size, and the size the encounter is built for
    int32_t round_cap = 500;  // rounds after which the battle is stopped
    std::vector<int32_t> mons;  // monster ids fielded at the party's level instead of the built encounter
    bool no_enemies = false;    // field nobody against the party
    int32_t map_side = -1;      // side of the square battle map; -1 draws the size as the game does
    base_tmap_t* map = nullptr; // a battle map of the test's own instead of a generated one
    // Place: moves the deployed units before the first round (empty: deployment stands).
    std::function<void(const std::vector<unit_t*>& party, const std::vector<unit_t*>& enemy)> place;
};

// Battle simulation outcome.
struct btl_sim_out_t {
    int32_t result = 0;              // the round loop's result code
    int32_t rounds = 0;              // rounds played
    int32_t orders = 0;              // orders executed
    bool capped = false;             // stopped by the round cap
    std::vector<std::string> events; // event lines, in order
    std::vector<std::string> log;    // the battle log, one plain line each
    uint64_t hash = 0;               // FNV-1a 64 over the event and log lines
    std::string error;               // why no battle was played (empty: one was)
    int32_t map_w = 0, map_h = 0;    // the battle map's size
};

// FNV-1a 64 over the bytes of the lines, each followed by a line feed.
uint64_t fnv1a64(const std::vector<std::string>& a, const std::vector<std::string>& b);

// Bundled battle data: the program's scripts opened from a temporary copy of a program folder's
// text folder and every table a battle reads loaded by the start-up's own loaders; all of it is
// dropped again when it ends. One at a time.
class btl_sim_data_t {
public:
    explicit btl_sim_data_t(const std::filesystem::path& game);
    ~btl_sim_data_t();
    btl_sim_data_t(const btl_sim_data_t&) = delete;
    btl_sim_data_t& operator=(const btl_sim_data_t&) = delete;
    // Ok: everything loaded.
    bool ok() const { return ok_; }

private:
    std::filesystem::path root_;     // the temporary program folder
    std::vector<int32_t> saved_hrs_; // house rule values before
    bool ok_ = false;                // loaded
};

// Battle simulation hooks of one run: called as the battle goes (empty: nothing).
struct btl_sim_watch_t {
    std::function<void(const std::string& line)> event;  // an event line as it is made
    std::function<void(const std::string& line)> log;    // a battle log line as it is flushed
    std::function<void(int64_t ns)> ai_turn;             // the time one AI turn took to plan
};

// Battle simulation run: one battle from the set-up (the data must be loaded).
btl_sim_out_t btl_sim_run(const btl_sim_cfg_t& cfg, const btl_sim_watch_t& watch = {});
// First difference: the first index where two line lists differ with both lines, or "" when equal.
std::string btl_sim_first_diff(const std::vector<std::string>& a, const std::vector<std::string>& b);
