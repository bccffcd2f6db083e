// Random characters: the default name lists, the catalogue of character and non-player portraits
// built from the image folders, the picks of a portrait that fits a race, class or build and
// gender, the random making of a character, and the random choices of a hired follower.
// Everything draws from the game's generator, so a caller that seeds it gets the same result.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/str.h"

class unit_t;

// Portrait record: one image of "pc_sprites/" or "npc2_sprites/" and the numbers of its stem.
struct pc_portrait_t {
    Str stem;            // file name without folder and extension (empty: no record)
    int32_t n_race = 0;  // race number
    int32_t n_kind = 0;  // pc: look (1 martial, 2 or 3 learned); npc: class
    int32_t n_sub = 0;   // pc: sub-look; npc: 0
    int32_t n_var = 0;   // variant
    int32_t gender = 0;  // parity of the variant: 1 odd (male), 0 even (female)
    int32_t n_cat = 0;   // npc: profession category; pc: 0
    int32_t pc_ok = 0;   // 1 for a pc portrait whose race number is below 8000
};

// Gender of a pick that takes either.
inline constexpr int32_t gender_any = 2;

// Name lists: 0 the female names, 1 the male names, 2 the male names followed by the female ones.
extern std::vector<Str> name_lists[3];
// Pc catalogue: race number to its pc portraits, in folder order.
extern std::map<int32_t, std::vector<pc_portrait_t>> pc_portraits;
// Npc catalogue: class number to its non-player portraits, in folder order.
extern std::map<int32_t, std::vector<pc_portrait_t>> npc_portraits;
// Profession races: profession category to the races of its class-25 portraits, each once.
extern std::map<int32_t, std::vector<int32_t>> prof_races;

// Name lists init: the three lists from the texts of "u_names_f" and "u_names_m" split at ";".
void name_lists_init();
// Portraits init: the name lists, then both catalogues from "gfx/pc_sprites/" and
// "gfx/npc2_sprites/" of the program folder.
void portraits_init();
// Portraits reset: empties the name lists, both catalogues and the profession races (tests).
void portraits_reset();
// Portraits add pc: enters one "pc_sprites/" stem into the pc catalogue when it is a key with pc_ok.
void portraits_add_pc(const Str& stem);
// Portraits add npc: enters one "npc2_sprites/" stem into the npc catalogue and, for class 25, its
// race into the profession races; "_b" stems and stems already seen are skipped.
void portraits_add_npc(const Str& stem);

// Random name: a uniform name of list 0, 1 or 2; the text of "s_unnamed" for another list number
// or an empty list.
Str rand_name(int32_t list);
// Parse pc key: true and the record filled when the stem is digits and "_" making exactly three
// numbers, all above 0 and within int32; false (the record untouched) otherwise.
bool parse_pc_key(const Str& stem, pc_portrait_t& rec);
// Portrait race: the race number of a character portrait key (one that parses and is below race
// 8000), else 1.
int32_t portrait_race(const Str& key);
// Parse npc key: true and the record filled when the stem is four numbers joined by "_" (class,
// category, race, variant); false otherwise.
bool parse_npc_key(const Str& stem, pc_portrait_t& rec);
// Profession category of a skill id: 3004, 3010, 3020, 4040, or 0 for a skill outside them.
int32_t prof_cat(int32_t skl);

// Pick pc portrait: a portrait of the race (its "img_race", "base" or "major" race, else race 10)
// that fits the build, else the class, else any; gender 2 takes either. No record (empty stem)
// when no race of the chain has a portrait.
pc_portrait_t pick_pc_portrait(int32_t race, int32_t bld, int32_t cls, int32_t gender);
// Pick npc portrait: a portrait of the class (class 25 when it has none) of the skill's category,
// the race and the gender, else any of the class; no record when the list is empty.
pc_portrait_t pick_npc_portrait(int32_t cls, int32_t skl, int32_t race, int32_t gender);
// Pc portrait stem: the stem of pick_pc_portrait.
Str pc_portrait_stem(int32_t race, int32_t bld, int32_t cls, int32_t gender);
// Pc face: a portrait for the unit by its race, build and class; sets gender, name, sprite and
// portrait (sprite and portrait stay empty, the placeholders showing, when there is no record).
void pc_face(unit_t& u);

// Random character flag: only the experience of the level is set, no levels gained.
inline constexpr int32_t rpc_xp_only = 1;
// Make random pc: a new random character of a race, class and build that fit, up to the level,
// named and pictured; with chance percent (100 or more: always) its build becomes -2.
std::unique_ptr<unit_t> make_rand_pc(int32_t lv, int32_t chance, int32_t flags);

// Follower choice record: what a hired follower's random choices read and fill.
struct npc_choice_t {
    int32_t lv = 0;        // level
    int32_t race = 0;      // race (0 until chosen)
    int32_t cls = 0;       // class
    int32_t mark = 0;      // filled mark (1 once set)
    int32_t skl = 0;       // profession skill id
    int32_t seed = 0;      // seed of its random choices
    int32_t gender = 0;    // 0 female, 1 male
    Str name;              // name
    Str img;               // sprite: "npc2_sprites/" + stem
    Str face;              // portrait: "npc2_faces/" + stem
    std::vector<int32_t> skls;  // skill list, filled by the followers' rules
};

// Follower hooks: services of the followers' rules; an empty hook gives the answer named beside it.
struct npc_rand_hooks_t {
    // Follower make skills: fills the record's skill list before its race is drawn (empty: none).
    // filled by story/npcs_bind.cpp
    std::function<void(npc_choice_t& f)> mk_skls;
};
// Follower hooks: the one set.
npc_rand_hooks_t& npc_rand_hooks();

// Random follower level: uniform from max(lv - 3, 1) to lv + 3.
int32_t rand_follower_lv(int32_t lv);
// Follower set: class, skill, mark 1, and a level (1 to 3 for class 25, else rand_follower_lv).
void follower_set(npc_choice_t& f, int32_t cls, int32_t skl, int32_t lv);
// Follower init: follower_set, then follower_race.
void follower_init(npc_choice_t& f, int32_t cls, int32_t skl, int32_t lv);
// Follower race: skills, a race by the profession's races and weights, then portrait, gender, name.
void follower_race(npc_choice_t& f);
// Follower unit: a record without race draws it from its seed; the surrounding sequence goes on.
void follower_unit(npc_choice_t& f);
