// Recruits: the characters offered for hire, each kept as a random seed until first shown; hiring
// and dismissing with their prompts and fees, reviving fallen members, and the recruit list's
// text form ("npcs_rd.txt").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/str.h"

class lv_t;
class unit_t;

// Recruit: a slot of the recruit list.
struct rec_t {
    int32_t seed = 0;               // random seed; 0 an empty slot
    std::unique_ptr<unit_t> unit;   // the character once made (owned)
};

// Recruit list size limit: a larger "sz" in a file is refused rather than allocated.
inline constexpr int32_t rec_max_slots = 100000;
// Roster prompt caption and flags of the confirm boxes.
inline constexpr int32_t roster_cfm_caption = 3567;
inline constexpr int32_t roster_cfm_flags = 0x20000;

// Recruit hooks: services of later subsystems; an empty hook gives the answer beside it.
struct rec_hooks_t {
    // Random character maker: a character of a level, with a no-build percentage and flags
    // (flag 1 keeps the experience).
    // seam: empty calls make_rand_pc, read through rec_make_pc; replaced by RecTest
    std::function<std::unique_ptr<unit_t>(int32_t lv, int32_t no_bld_pct, int32_t flags)> make_rand_pc;
    // seam: the town service prices leave a hire unscaled, read through rec_hire_pct; tests set it
    std::function<int32_t()> hire_pct;           // town service price percentage (empty: 100)
    // seam: the town service prices halve a revival, read through rec_revive_pct; tests set it
    std::function<int32_t()> revive_pct;         // town service price percentage (empty: 50)
    // seam: its empty default is what the game runs, read through rec_busy; tests set it
    std::function<bool()> busy;                  // an action is under way (empty: false)
    // filled by scenes/scenes_bind.cpp
    std::function<bool()> in_town;               // the party is in a town (empty: true)
    // seam: empty calls mk_u_name_desc, read through rec_name_line; replaced by RecTest
    std::function<Str(const unit_t& u, int32_t lv)> name_line;  // name line at a level
    // norule: the hire and revival boxes read it; no rule says which portrait form fills it
    std::function<Str(const unit_t& u)> portrait;               // portrait mark-up (empty: "<ico96=face>")
    // seam: empty calls mk_gold, read through rec_gold_text; replaced by RecTest
    std::function<Str(int32_t gold)> gold_text;                 // gold mark-up with its tooltip
    // Confirm box seam: text, caption and flags; true when confirmed (empty: the standard box).
    // seam: its empty default is what the game runs, read through rec_confirm; tests set it
    std::function<bool(const Str& text, int32_t caption, int32_t flags)> confirm;
};
// Recruit hooks: the one set.
rec_hooks_t& rec_hooks();
// Each reads its seam: the seam's answer when a test set it, else the default its comment names.
// A random character of a level (make_rand_pc).
std::unique_ptr<unit_t> rec_make_pc(int32_t lv, int32_t no_bld_pct, int32_t flags);
// The town service price percentages of a hire (100) and of a revival (50).
int32_t rec_hire_pct();
int32_t rec_revive_pct();
// Whether an action is under way (false).
bool rec_busy();
// A unit's name line at a level (mk_u_name_desc).
Str rec_name_line(const unit_t& u, int32_t lv);
// Gold mark-up with its tooltip (mk_gold).
Str rec_gold_text(int32_t gold);
// The roster's confirmation box of a text; its title the caption's, or a title text when given.
bool rec_confirm(const Str& text, int32_t caption, const Str* title = nullptr);

// Recruits: the list (slot 0 never holds a recruit).
std::vector<rec_t>& recs();
// Recruit valid: 1 <= index < count.
bool rec_valid(int32_t i);
// Recruit add: n new slots, each with a seed; their indices appended to out.
void rec_add(std::vector<int32_t>& out, int32_t n);
// Recruit realise: makes the character of each valid unmade slot from its seed, leaving the
// surrounding random sequence as it was.
void rec_realise(const std::vector<int32_t>& idx, int32_t lv);
// Recruit delete: each valid slot emptied (seed 0, character deleted).
void rec_delete(const std::vector<int32_t>& idx);
// Recruit clear all: every recruit deleted, the list emptied.
void rec_clear_all();

// Recruit list: refills a list view with a line per made recruit of the indices (its recruit
// line, its portrait, the index as the item's value).
void rec_list(lv_t& lv, const std::vector<int32_t>& idx);
// Make recruit line: the name line at max(lv, level of xp) and the hire fee right-aligned.
Str mk_rec_line(const unit_t& u);
// Hire fee: level_cost2 of that level, by the hire percentage.
int32_t hire_fee(const unit_t& u);
// Revive fee: level_cost2 of the level, by the revive percentage.
int32_t revive_fee(const unit_t& u);
// Hire: the recruit of the slot joins the party after a confirm box and the fee; true when hired.
bool hire(int32_t i);
// Dismiss: the party member at the index leaves for good after a confirm box; true when dismissed.
bool dismiss(int32_t i);
// Delete NPC: after a confirm box with the caption, the registry unit is deleted.
bool delete_npc(unit_t* u, int32_t caption);
// Revive: a fallen member is healed after a confirm box and the fee; true when revived.
bool revive(unit_t& u);
// Revive all fallen: revive for every member at 0 hit points or less.
void revive_all_fallen();

// Recruit text: the list's file text ("sz=%d", an empty line, "%d\t%d" per seeded slot); empty
// when the list holds no slot but slot 0.
Str rec_text();
// Recruit parse: the list from its file text; false at the first bad line (seeds before it kept).
bool rec_parse(const std::vector<Str>& lines);
// Recruit size: clears the list and sizes it; false (list unchanged) for a negative or absurd size.
bool rec_resize(int32_t n);
// Recruit seed set: a slot's seed; false for an index outside the list.
bool rec_seed_set(int32_t i, int32_t seed);

// Roster dismiss prompt: asks with the unit's portrait and line, titled with the text of the key,
// whether to let a registry unit go for good; on yes its equipment goes to the party bag and the
// unit is deleted. True when let go.
bool roster_dismiss_prompt(unit_t* u, const char16_t* key);
