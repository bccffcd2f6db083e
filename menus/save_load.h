// Saving the running adventure into a slot of the current game and reading a slot back: every
// subsystem's writer and reader in one fixed order, older slots accepted down to version 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/str.h"

class unit_t;

// Writes the current adventure into that slot of the current game; false when nothing was saved.
// A description given is the slot's "desc.txt" of this save (empty: none), written inside the save's
// set so that the slot's index lists it; without one the slot keeps the description it copies.
bool save_game(int32_t slot, const Str* desc = nullptr);

// Reads a slot into memory; false only when the slot folder does not exist. It replaces the party's
// members, whom the shown scene's views still point at: a game is loaded through the adventure start
// (start_adventure), which clears the state first and enters the loaded game before a frame is drawn.
bool load_game(int32_t game_id, int32_t slot);
// Load game version: the slot put right after a stopped save or copy, and its "ver.txt" read into
// save_ver, before anything else of it is read (the fixed world's site list of the program is read
// by the slot's version).
void load_game_ver(int32_t game_id, int32_t slot);
// Load refusal: why the last load_game refused its slot, as the player reads it (the file and what
// is wrong with it); empty when that load read its slot or found no slot folder.
const Str& load_refusal();

// Save and load hooks: the two steps of the load that tests and the fuzz target replace or leave
// out; save_game and load_game call every other writer and reader directly, in their order.
struct save_load_hooks_t {
    // Goods prices recomputed in the month's rebuild after a load.
    // seam: empty calls prices_setup, read through load_goods_prices; replaced by SaveLoadRoundTrip
    std::function<void()> goods_prices;
    // Version-1 character: a unit from a binary "units/pc_%d.u" file, null when it cannot be read.
    // seam: empty calls u_old_pc_load, read through load_legacy_unit; replaced by SaveLoadRoundTrip
    std::function<std::unique_ptr<unit_t>(const Str& path)> legacy_unit;
};
// Save and load hooks: the one set.
save_load_hooks_t& save_load_hooks();
// Load goods prices: prices_setup, or the seam's step when a test set it.
void load_goods_prices();
// Load legacy unit: u_old_pc_load, or the seam's unit when a test set it; null when unreadable.
std::unique_ptr<unit_t> load_legacy_unit(const Str& path);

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
