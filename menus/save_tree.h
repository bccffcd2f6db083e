// The save tree under "saves/": where games and slots lie, save references and their resolution,
// the last-used records of "saves/save_cfg.txt", the save version of "ver.txt", and the folder
// operations that saving, loading and the load dialog rest on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "rules/session.h"

// Game id sentinel: the last-used game of the current world kind.
inline constexpr int32_t save_game_last = -1000000000;
// Game id sentinel: a new game.
inline constexpr int32_t save_game_new = -999999999;
// First player slot; shown to the player as the number minus 1000.
inline constexpr int32_t save_slot_first_user = 1001;
// Profile number of the fixed-world branch.
inline constexpr int32_t save_profile = 1;

// Save reference: a game and a slot in it.
struct save_ref_t {
    int32_t game = 0;  // game id (or a sentinel)
    int32_t slot = 0;  // slot: 1 and below the automatic slot, 1001 upward the player's
    bool operator==(const save_ref_t&) const = default;
};

// Save game directory: the game's folder (ending in "/") in the branch of world_kind.
Str save_game_dir(int32_t game);
// Save slot directory: the game folder + "save_%d/" above 1, else + "auto_save/".
Str save_slot_dir(int32_t game, int32_t slot);
// Current save slot directory: save_slot_dir of cur_game_id and cur_slot.
Str cur_save_slot_dir();
// Saves root directory: "saves/adventures/" or "saves/profile_1/" under the program folder.
Str saves_root_dir();

// List game ids: the games of the current branch, ascending; folders not named "adventure_N"
// (N a positive number written plainly) are skipped.
std::vector<int32_t> list_game_ids();
// List game slots: 1 first, then the player slots ascending; empty without "auto_save/".
std::vector<int32_t> list_game_slots(int32_t game);
// Game slot references: {game, slot} for each slot of the game.
std::vector<save_ref_t> game_slot_refs(int32_t game);
// All slot references: the slots of every game, games ascending.
std::vector<save_ref_t> all_slot_refs();
// Game slot count: the number of slots of a game.
int32_t game_slot_count(int32_t game);
// First free slot: the smallest number from 1001 whose slot folder does not exist.
int32_t first_free_slot(int32_t game);

// Resolve save reference: turns sentinels and missing slots into a real reference; true when
// nothing is saved there (a new game).
bool resolve_save_ref(save_ref_t& ref);
// Adventure save exists: a fixed-world save of the game (or the last-used one) in slot 1 or the
// recorded slot.
bool adv_save_exists(int32_t game);
// Generated-world adventure save exists: the same test in the generated world; world_kind ends 0.
bool adv2_save_exists(int32_t game);
// Set current save: cur_game_id and cur_slot.
void set_cur_save(int32_t game, int32_t slot);
// Slot copy: what copy_save_slot did.
enum slot_copy_t {
    sc_copied,   // the target holds the source's files
    sc_nothing,  // no source slot, or both name one folder: nothing to copy, and no failure
    sc_failed,   // the copy or its swap failed: both slots stay as they were
};
// Copy save slot: replaces the target slot's files with the source's; nothing when the source is
// missing or both name the same folder. The copy is made in "<slot>.new" beside the target and
// swapped in (the target briefly "<slot>.old"), so a stop at any instant leaves one whole slot.
// On failure why (when given) says what failed and the system's reason.
slot_copy_t copy_save_slot(int32_t game, int32_t from_slot, int32_t to_slot, Str* why = nullptr);
// Folder finish: file_set_finish of a save's folder (with its "/": a slot, an arena run), the
// player told of each mark or link it kept aside; false when a rename failed.
bool folder_finish(const Str& dir);
// Slot tidy: a slot folder (without its "/") put right after a stopped copy: a target moved aside
// comes back, leftovers of the swap go, and a file set stopped part way is finished or dropped. A
// slot folder or a swap leftover that is a link is set aside (the link renamed, never its target)
// and said.
void slot_tidy(const Str& slot);
// Saves tidy: slot_tidy of every slot of every game of both world kinds (at start-up).
void saves_tidy();
// Saves lock take: the program folder's saves ("saves/profile_1.lock") held by this running copy
// until it ends; a copy killed lets go of it. False when another running copy holds them: the
// player is told, and this copy tidies and saves nothing there (saves_held_elsewhere).
bool saves_lock_take();
// Saves held elsewhere: another running copy held the saves when this copy took its lock; saving
// and tidying are refused.
bool saves_held_elsewhere();
// Saves held text: why a save is refused while another copy holds the saves.
Str saves_held_text();
// Delete game directory: removes the current game's folder with everything in it.
void delete_game_dir();

// Write version file: "ver.txt" in the folder with the current version.
bool write_ver_file(const Str& folder);
// Read version file: save_ver from "ver.txt" (its leading number, 0 without one; 1 when missing).
void read_ver_file(const Str& folder);

// Game variables hooks: the writer and reader of "game_vars.txt" in a slot folder.
struct game_vars_hooks_t {
    // seam: empty calls game_vars_write, read through game_vars_put; replaced by SaveTreeTest
    std::function<void(const Str& folder)> write;  // writes the folder's "game_vars.txt"
    // seam: empty calls game_vars_read, read through game_vars_get; replaced by SaveTreeTest
    std::function<void(const Str& folder)> read;   // reads it, consulting save_ver
};
// Game variables hooks: the installed hooks.
game_vars_hooks_t& game_vars_hooks();
// Game variables file: written (game_vars_write) or read (game_vars_read), or the seam's step when
// a test set it.
void game_vars_put(const Str& folder);
void game_vars_get(const Str& folder);
// Write version and variables: "ver.txt", then "game_vars.txt".
void write_ver_and_vars(const Str& folder);
// Read version and variables: "ver.txt", then "game_vars.txt".
void read_ver_and_vars(const Str& folder);

// Write save configuration: "saves/save_cfg.txt" with the last-used records.
bool write_save_cfg();
// Read save configuration: start-up step 2; migrates the older files when "ver" is missing.
void read_save_cfg();
// Migrate the arena's main configuration: the second int32 of "saves/arena/main.cfg" becomes
// last_arn and the file is deleted.
void migrate_arena_main_cfg();
// Set last played: records an arena run or a game of the current world kind, writing the file
// when a record changed.
void set_last_played(int32_t arena_run, int32_t game, int32_t slot);
