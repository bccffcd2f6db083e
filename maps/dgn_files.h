// Dungeon layer knowledge and files: the seeded draw, the exploration text of a layer (what the
// party learned about its rooms), the cleared check, and the texts of a site's dungeon files
// under "locs/" with the old "dgns/" files they replace.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "maps/dgn_gen.h"

class kv_doc_t;

// Dungeon room state bits that exploration sets.
inline constexpr uint32_t dgs_revealed = 0x1;     // the whole rectangle is known
inline constexpr uint32_t dgs_glimpsed = 0x2;     // only the glimpse rectangle is known
inline constexpr uint32_t dgs_explored = 0x4;     // the party has been inside
inline constexpr uint32_t dgs_noticed = 0x8;      // monsters seen, chest found or trap noticed
inline constexpr uint32_t dgs_unknown = 0x10;     // the party could not tell what is inside
inline constexpr uint32_t dgs_trap_known = 0x20;  // trap identified
inline constexpr uint32_t dgs_defeated = 0x40;    // monsters defeated
inline constexpr uint32_t dgs_looted = 0x80;      // chest looted
inline constexpr uint32_t dgs_disarmed = 0x100;   // trap disarmed
inline constexpr uint32_t dgs_triggered = 0x200;  // trap set off
inline constexpr uint32_t dgs_suspicious = 0x400; // something is there, the chest not identified
// Every state bit a stored text may carry; others are dropped on reading.
inline constexpr uint32_t dgs_all = 0x7FF;

// Dungeon layer count cap: a read layer count above it is held there (the draws give 1 to 4), so
// that layers + 1 lists always fit.
inline constexpr int32_t dgn_lyrs_max = 255;

// Dungeon seeded draw: for its lifetime the generator runs from a seed (one draw dropped after
// seeding); then it is reseeded from a value drawn before, so the draws leave the running
// sequence moved on by exactly one.
class dgn_draw_t {
public:
    explicit dgn_draw_t(uint32_t seed);
    ~dgn_draw_t();
    dgn_draw_t(const dgn_draw_t&) = delete;
    dgn_draw_t& operator=(const dgn_draw_t&) = delete;

private:
    int kept_;
};

// Dungeon exploration store: the text of a layer, one element per room joined by ";": the state,
// then ",x,y,w,h" of the glimpse rectangle when the state has 0x2.
Str dgn_exp_store(const dgn_map_t& map);
// Dungeon exploration apply: sets the rooms' states from a text; ignored (false) unless it has
// exactly one well-formed element per room and at least one. Explored monster rooms come out
// defeated; rooms without monsters never are.
bool dgn_exp_apply(dgn_map_t& map, const Str& text);
// Dungeon layer cleared: every room explored and every monster room defeated.
bool dgn_lyr_cleared(const dgn_map_t& map);
// Dungeon reveal all: every room known, explored and dealt with (monsters back: monster rooms
// unexplored and undefeated instead); hiding forgets everything but the room at the party's cell.
void dgn_reveal_all(dgn_map_t& map, bool reveal, bool mons_back, pt_t party);

// Dungeon configuration text: "lyrs", "sz", "mobs", "mob_flags", "boss" in that order.
Str dgn_cfg_text(const dgn_cfg_t& c);
// Dungeon configuration read: the keys present and well-formed replace the values (layers held
// at dgn_lyrs_max, sides at dgn_side_max); a bad value leaves its field as it was.
void dgn_cfg_read(const kv_doc_t& doc, dgn_cfg_t& c);
// Dungeon layout text: "dgn_downs" (the layers' stairs lists joined by "|") and the section
// "dgn_exps" with one "%d=%s" line per layer index.
Str dgn_layout_text(const dgn_stairs_t& stairs, const std::vector<Str>& exps);
// Dungeon layout read: the stairs lists and exploration texts of a layout document; a bad list
// leaves the lists as they were; at most dgn_lyrs_max + 1 entries are kept.
void dgn_layout_read(const kv_doc_t& doc, dgn_stairs_t& stairs, std::vector<Str>& exps);
// Dungeon old files read: the "dgns/" files of a site in a slot folder (with its "/"); the stairs
// lists and exploration texts; false when the site had no old layout file.
bool dgn_old_read(const Str& folder, int32_t wld, int32_t site, dgn_stairs_t& stairs, std::vector<Str>& exps);
