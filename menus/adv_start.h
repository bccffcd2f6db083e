// The road into an adventure and back out: every way in (menu, load, quick start) ends in
// start_adventure, which makes a new game or loads a saved one and enters where the party stands;
// the game over of a fallen party and the clean-up at program exit close it.
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"

struct save_ref_t;

// Start flags: the set-up dialogs before a new game; the party builder's own bits pass through.
inline constexpr int32_t adv_start_setup = 0x1;
// Game difficulty whose game over deletes the game's saves.
inline constexpr int32_t adv_diff_relentless = 4;
// Game-over box height.
inline constexpr int32_t adv_game_over_h = 512;

// First start pending: the story's once-a-run tables are still to be built (true at program start).
extern bool first_start_pending;

// Adventure start hooks: where tests watch the start; each empty one calls the service named.
struct adv_start_hooks_t {
    // First start: the scripted quest table and the built-in timed trigger.
    // seam: empty calls qst_load_keys and tgr_init_all, read through adv_story_first_start; replaced by
    // AdvStart
    std::function<void()> story_first_start;
    // Followers' units deleted.
    // seam: empty calls npcs_del_units, read through adv_npcs_del_units; replaced by AdvStartTest
    std::function<void()> npcs_del_units;
};
// Adventure start hooks: the one set.
adv_start_hooks_t& adv_start_hooks();
// Followers' units deleted: npcs_del_units, or the seam's step when a test set it.
void adv_npcs_del_units();
// Story first start: the scripted quest table and the built-in timed trigger (qst_load_keys,
// tgr_init_all), or the seam's step when a test set it.
void adv_story_first_start();

// Start adventure: game mode 2 and a clean screen, then start_game; true enters the saved site,
// the field map or the world scene; false leaves the caller's scene.
bool start_adventure(int32_t game, int32_t slot, int32_t flags);
// Start game: a new game (set-up, party, world, clock, sites, parties) or a saved one; false
// when the set-up was cancelled, no party was made, no world was made or the slot failed to load.
bool start_game(save_ref_t ref, int32_t flags);
// Place start party: the start cell (a village's ring in the generated world, the fixed cell
// otherwise), the party there and the starting gold.
void place_start_party();
// Start gold adjustment: the gold a member fewer than three brings (and one more costs).
int32_t start_gold_adj();
// Start cell generated: a cell 2 to 4 cells outside a random village, else near any town, else
// any open cell; {-1, -1} in a world without one.
pt_t start_cell_gen();
// End game clean-up: sites, world and local parties, roster characters, followers' units.
void end_game_cleanup();
// Adventure game over: the game-over box (the save deleted first at difficulty 4), then the main
// menu.
void adv_game_over();
// Adventure game-over text: the box's mark-up.
Str adv_game_over_text();
// Adventure start bind: the time step's game over.
void adv_start_bind();
