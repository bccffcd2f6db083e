// Saving the running adventure into a slot of the current game and reading a slot back: every
// subsystem's writer and reader in one fixed order, older slots accepted down to version 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/str.h"

class unit_t;

// Writes the current adventure into that slot of the current game; false when nothing was saved.
bool save_game(int32_t slot);

// Reads a slot into memory; false only when the slot folder does not exist. It replaces the party's
// members, whom the shown scene's views still point at: a game is loaded through the adventure start
// (start_adventure), which clears the state first and enters the loaded game before a frame is drawn.
bool load_game(int32_t game_id, int32_t slot);

// Save and load hooks: the files of the followers, businesses, quests, timed triggers, jobs,
// dungeons and local maps (story/, business/, scenes/, world/), called at their places in the
// order. menus_bind fills them; a test puts recorders in their place to hold the order. Each takes
// the slot folder (with its "/"); an empty one does nothing.
struct save_load_hooks_t {
    // Followers' "npcs.txt" (generated world).
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> npcs_save;
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> npcs_load;
    // Businesses' "buss.txt" (generated world).
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> buss_save;
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> buss_load;
    // Generated quests' "qsts.txt" (generated world).
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> gen_quests_save;
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> gen_quests_load;
    // Scripted quests' "qsts.txt" (fixed world).
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> sqsts_save;
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> sqsts_load;
    // Timed triggers' "tgrs.txt" (fixed world).
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> tgrs_save;
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> tgrs_load;
    // Jobs' "jobs.txt".
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> jobs_save;
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> jobs_load;
    // Dungeon files under "locs/" (read when the party enters the site, not here).
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> dgns_save;
    // Local-map files under "locs/" (read when the party enters the site, not here).
    // filled by menus/menus_bind.cpp
    std::function<void(const Str& folder)> locs_save;
    // Goods prices recomputed in the month's rebuild after a load (empty: nothing; a test records
    // the order through it).
    // filled by menus/menus_bind.cpp
    std::function<void()> goods_prices;
    // Jobs' town lists rebuilt for slots below version 48 (empty: nothing).
    // filled by menus/menus_bind.cpp
    std::function<void()> jobs_fix_towns;
    // Followers' check after loading: renumbered below version 43 (empty: nothing).
    // filled by menus/menus_bind.cpp
    std::function<void()> npcs_after_load;
    // Jobs held but not read dropped (empty: nothing).
    // filled by menus/menus_bind.cpp
    std::function<void()> jobs_drop_lost;
    // Version-1 character: a unit from a binary "units/pc_%d.u" file, null when it cannot be read
    // (empty: the binary characters are not read, and the log says so).
    // filled by menus/save_load.cpp
    std::function<std::unique_ptr<unit_t>(const Str& path)> legacy_unit;
};
// Save and load hooks: the one set.
save_load_hooks_t& save_load_hooks();

// Version-1 characters: at most this many "units/pc_%d.u" files make the party (a party never had
// more; a folder of thousands must not make a party of thousands).
inline constexpr int32_t v1_party_max = 6;

// With slot configuration: the slot's "adv_cfg.txt" read into the live configuration under the
// slot's own "ver.txt", use called, then the configuration, the spawn world and start cell and the
// save version put back as they were; false (use not called) when the slot folder is missing.
bool with_slot_cfg(int32_t game_id, int32_t slot, const std::function<void()>& use);

// Old items repair: the enhancement of items whose template is of kind 50 held to 5, in the bank,
// the party bag and the arena's pre-bought items (slots of save version 24 and below).
void old_items_repair();

// Save load bind: the system menu's save, the adventure start's load, the daily autosave and the
// old-item repairs.
void save_load_bind();
