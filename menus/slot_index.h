// The index of an adventure slot's files: each save lists, inside its set, every file of the slot
// with its length and checksum, so that a load knows a file that was cut (even exactly at a line
// end), changed or deleted since. A slot without an index (older saves, or a player who deleted it
// to edit a file by hand) is read as before, and its next save lists all of it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "menus/slot_check.h"

class file_set_t;

// Slot index name: the index file in the slot folder.
inline constexpr char16_t slot_index_name[] = u"files.txt";

// Slot index write: writes the index into the open set of a save of that slot folder (with its
// "/"), as its last file: every file the set took, with its length and checksum; each file of the
// slot's earlier index that this save did not write and that still holds what it listed; and every
// other file the slot keeps, as its bytes are now, except those the last load of a slot of this
// game found damaged. False when the index could not be written (the set then fails too).
bool slot_index_write(const Str& folder, const file_set_t& set);

// Slot index check: what the slot's index finds.
struct slot_index_check_t {
    bool present = false;             // the slot has an index
    Str damaged;                      // why the index itself does not read ("" when it does)
    std::vector<slot_fault_t> files;  // listed files missing, of another length or another checksum
};
// Slot index check: every file the index lists held to its length and checksum; reads, never
// changes, the files.
slot_index_check_t slot_index_check(const Str& folder);

// Slot checksum: the CRC-32 of the bytes (the polynomial of zip and PNG).
uint32_t slot_checksum(std::string_view bytes);
