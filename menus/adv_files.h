// The adventure slot's own files: "main.txt" (clock, view, adventure-wide values, guild and event
// keys), "my_pty_adv.txt" (where the party is and what it carries on the adventure), "adv_cfg.txt"
// (the configuration and the spawn point) and "desc.txt" (the player's description), every older
// layout by the slot's save version, and the state a new adventure starts from.
#pragma once

#include <cstdint>

#include "base/geom.h"
#include "base/str.h"

struct adv_cfg_t;
class plyr_pty_t;
struct wld_pty_t;

// Fixed-world start cell: where a save without a spawn point starts (cells of 32 pixels).
inline constexpr pt_t fixed_start_cell{116, 28};
// Version above which a game's "adv_cfg.txt" is fixed once written.
inline constexpr int32_t adv_cfg_fixed_ver = 37;

// Set fixed start position: the spawn point (spawn_wld_id, start_cell) to the fixed-world start cell in world 1.
void set_fixed_start_pos();

// Write "main.txt" of a slot folder; false when it could not be written.
bool write_main_txt(const Str& folder);
// Read "main.txt" by the save version; false when missing, too short or wrongly headed. The month's
// party level is 0 after it when the file does not hold the month's party.
bool read_main_txt(const Str& folder);
// Read the day number alone, by the same rules.
bool read_main_day(const Str& folder, int32_t& day);

// Write "my_pty_adv.txt" of the player party and its world party record.
bool write_my_pty_adv(const Str& folder, const plyr_pty_t& p, const wld_pty_t& wp);
// Read "my_pty_adv.txt" by the save version (the rest seconds become 0).
bool read_my_pty_adv(const Str& folder, plyr_pty_t& p, wld_pty_t& wp);
// Read the adventure part of a save-version-1 "my_pty.txt".
bool read_my_pty_v1(const Str& folder, plyr_pty_t& p, wld_pty_t& wp);

// Write "adv_cfg.txt": the configuration and the spawn point; skipped above version 37 when the slot
// has one already.
bool write_adv_cfg_txt(const Str& folder, const adv_cfg_t& c);
// Read "adv_cfg.txt" into c and the spawn point: defaults and the fixed start first, then the layout
// of the save version.
bool read_adv_cfg_txt(const Str& folder, adv_cfg_t& c);
// Read slot difficulty and size: "game_diff" and "wld_sz_tp" alone (3 and 5 up to version 3); false
// when the file does not load.
bool read_slot_diff_size(const Str& folder, int32_t& diff, int32_t& size);

// Write description: "desc.txt" of a game's slot, deleted for an empty text; a set of its own that
// rewrites the slot's index too (when the slot has one).
bool write_desc(int32_t game, int32_t slot, const Str& text);
// Write description in: "desc.txt" of a slot folder (with its "/") written, or deleted for an empty
// text, into the set open for that folder (a save's).
bool write_desc_in(const Str& folder, const Str& text);
// Read description: the text of a folder's "desc.txt"; empty when missing.
Str read_desc(const Str& folder);
// Read slot description: read_desc of a game's slot folder.
Str read_slot_desc(int32_t game, int32_t slot);

// New game init: save version 49, the game variables and the bank reset.
void new_game_init();
// New game time init: the clock, the world-level marks and the view of a new adventure.
void new_game_time_init();
// New game reset state: world lists, warehouse, fixed site, seeds, guild and event values.
void new_game_reset_state();
// New game reset world party: the party's place and adventure lists back to a new game's.
void new_game_reset_world_party(plyr_pty_t& p, wld_pty_t& wp);
