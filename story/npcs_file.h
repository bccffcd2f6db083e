// The followers' file "npcs.txt" of a generated-world slot (the six numbers of every follower; the
// rest is drawn again from the seed), and the renumbering of the followers of older saves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/str.h"

// Save version from which the followers' ids are kept as they are.
inline constexpr int32_t npcs_ver_renumbered = 43;
// Header size above which "last_npc_id" is not believed (the highest index read is taken).
inline constexpr int32_t npcs_hdr_max = 1000000;

// Npcs business hooks: the businesses' specialists lists (empty: no business holds followers).
struct npcs_bus_hooks_t {
    // Collect: appends (follower id, business id) for every business's specialists, in order, and
    // empties those lists.
    // filled by business/business_bind.cpp
    std::function<void(std::vector<std::pair<int32_t, int32_t>>& out)> collect;
    // Assign: puts a follower id back at the end of a business's specialists list.
    // filled by business/business_bind.cpp
    std::function<void(int32_t bus, int32_t id)> assign;
    // List dirty: the businesses' change mark is set.
    // filled by business/business_bind.cpp
    std::function<void()> list_dirty;
};
// Npcs business hooks: the one set.
npcs_bus_hooks_t& npcs_bus_hooks();

// Npcs file text: the whole "npcs.txt" (UTF-8, CR LF).
std::string npcs_file_text();
// Npcs write: writes "npcs.txt" into the slot folder (with its "/").
void npcs_write(const Str& folder);
// Npcs read: reads "npcs.txt" from the slot folder when it exists.
void npcs_read(const Str& folder);
// Npcs file problem: why the bytes of an "npcs.txt" of the save version are no whole file of the
// writer ("" when they are): no UTF-8 text, cut short, a header or a row that does not read, or rows
// missing (the writer lists every follower from 1 to "last_npc_id"). Such a file is set aside, never
// read in part: what it still holds would be saved over.
Str npcs_file_problem(std::string_view bytes);
// Npcs record problem: why one of the listed followers names a class or a profession skill that
// the data lacks or left empty ("" when none does), naming the follower and its file.
Str npcs_rec_problem(const std::vector<int32_t>& ids);
// Npcs read lines: the reader's steps after the file was split into its header and lines.
void npcs_read_lines(const Str& hdr, const std::vector<Str>& lines);
// Npcs after load: renumbers the followers of a save older than version 43.
void npcs_after_load();
// Npcs renumber: the followers in some list get the ids 1, 2, 3 ... in their old order; the rest
// are dropped and the towns get new offers.
void npcs_renumber();
