// The three site files: the site list (the fixed world's program data, a generated world's saved
// part), the site information file (small per-site numbers) and the site data file (the towns'
// numbers and month contents), with every older save version of the data file and the older
// per-site files of the fixed world.
#pragma once

#include <cstdint>
#include <map>

#include "base/str.h"
#include "world/wsite.h"

// World site names: the fixed world's site names by id ("wld_1_sites_text").
std::map<int32_t, Str>& wld_site_names();
// Load site texts: the start-up step that fills the fixed world's site names.
void load_site_texts();

// Read sites section: a site list into a fresh registry; true when the header was valid with a
// count above 0 and at least one site line followed.
bool read_sites_section(const Str& path);
// Sites section problem: why a generated world's site list is no whole file of its writer ("" when
// it is): every line scans as a site, the header's count is the number of site lines, and the ids
// run 1, 2, 3... as sites are made, so a repeated or skipped id is a damaged digit.
Str sites_section_problem(const Str& path);
// Write sites section: the current registry's site list.
bool write_sites_section(const Str& path);
// Read sites information: a missing file changes nothing.
void read_sites_info(const Str& path);
bool write_sites_info(const Str& path);
// Read sites data: false when the file is missing or empty.
bool read_sites_data(const Str& path);
bool write_sites_data(const Str& path);
// Read fixed sites data: the fixed world's data step of loading a slot folder.
void read_fixed_sites_data(const Str& folder);
// Read old dungeon files: a slot saved before the "locs/" files hands each dungeon site's "dgns/"
// files to the dungeon's reader (either world kind).
void read_old_dgn_files(const Str& folder);
// Read site old file: one older per-site file; true when missing or read, false when unreadable.
bool read_site_old_file(wsite_t& s, const Str& folder);
// Read buys: a purchases line into the site's tabs 3-6.
void read_buys(wsite_t& s, const Str& text);
// Buys text: the purchases line of a site ("_" when none).
Str buys_text(const wsite_t& s);
