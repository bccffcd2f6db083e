// Ready-made characters: the fixed table of first-level player characters, each a unit build with
// a name, a battle sprite and a portrait, and the three ways of using it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "base/str.h"

class unit_t;

// Ready-made player character: one row of the table.
struct pre_pc_t {
    int32_t id = 0;    // character number; names its character file
    int32_t bld = 0;   // unit build id; also the key of the table
    int32_t race = 0;  // race handed to the build (0: the build's own)
    Str name;          // text key of the name
    Str sprite;        // battle sprite, below "pc_sprites/"
    Str face;          // portrait, below "pc_faces/"
};

// Ready-made characters: build id to its row.
extern std::map<int32_t, pre_pc_t> pre_pcs;

// Ready-made characters init: fills the table with its 21 rows.
void pre_pcs_init();
// Ready-made characters reset: empties the table (tests).
void pre_pcs_reset();
// Ready-made character row of a build; null when the build has none.
const pre_pc_t* pre_pc_row(int32_t bld);
// Ready-made character make: a level-1 character of the build named by the text, with
// "pc_sprites/" + sprite and "pc_faces/" + face, rebuilt; the caller owns it.
std::unique_ptr<unit_t> pre_pc_make(int32_t bld, const Str& name, const Str& sprite, const Str& face, int32_t race);
// Ready-made character default: the first row's character (build 1).
std::unique_ptr<unit_t> pre_pc_default();
// Ready-made character by build: the row's character; the default one for a build without a row.
std::unique_ptr<unit_t> pre_pc_by_bld(int32_t bld);
// Ready-made characters write: for each build of "_pre_pc_blds" the row's character file
// "saves/pcs/%d.txt" of the program folder, named by the row's id; a build without a row is
// skipped with a developer line. How many files were written.
int32_t pre_pcs_write();
