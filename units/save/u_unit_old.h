// The binary unit block of the oldest saves (a character file's ".u" companion, and the version-1
// characters "units/pc_%d.u"): read only, to bring an old character over, with its power ids
// renumbered through the compatibility tables and its old items repaired.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/str.h"

class unit_t;

// Old unit formats: without a tag; the first with skips between the fields; the first whose power
// ids and items are current.
inline constexpr int32_t old_unit_fmt_default = 8410;
inline constexpr int32_t old_unit_fmt_current = 8512;

// Old unit result: how far the bytes went.
struct old_unit_read_t {
    int32_t fmt = old_unit_fmt_default;  // the block's format number
    bool ok = false;                     // the unit has a level of 1 or more
    bool whole = false;                  // every field was there (false: cut short, the rest kept)
    std::size_t at = 0;                  // bytes used
};

// Unit read old: the unit block from its bytes into the unit. A cut block sets the fields it
// reaches and leaves the rest as it was. The format number becomes the program-wide last binary
// format (old_pty_last_fmt), which the backup of arena runs looks at.
old_unit_read_t u_read_old(unit_t& u, std::span<const uint8_t> bytes);
// Unit read old file: u_read_old over a file's bytes. A file that ends early is said once, naming
// the file and the byte where it ended (the text goes to said when given). False when the file
// cannot be read or the unit has no level.
bool u_read_old_file(unit_t& u, const Str& path, Str* said = nullptr);
// Unit old character: a version-1 binary character read into a fresh unit and finished as a
// character file without text; null when the file cannot be read or the unit has no level.
std::unique_ptr<unit_t> u_old_pc_load(const Str& path);

// Power compatibility table: old power id to the power's key (a map: old ids may be large).
using pwr_compat_t = std::map<int32_t, std::u16string>;
// Power compatibility parse: the lines of a table file. "key=value" with the value the old id;
// the seven old weapon-group keys are replaced; a line without "=" or with a value below 1 ends
// the table.
pwr_compat_t pwr_compat_parse(const std::vector<Str>& lines);
// Power compatibility table of a format: "data/save_compatibility/pwr_ids_<fmt>.txt" of the
// program folder (by its byte-order mark), read on first use and kept; empty when missing.
const pwr_compat_t& pwr_compat_table(int32_t fmt);
// Power compatibility id: the current id of an old power id of a format; 0 for an id that is
// negative, not in the table, whose key the power table lacks or maps below 1.
int32_t pwr_compat_id(int32_t fmt, int32_t old_id);
// Power compatibility reset: the kept tables dropped (tests, a new program folder).
void pwr_compat_reset();

// Unit fix old items: after a character file is read, its 26 equipment items lose the fields the
// oldest records never held when the file had no version and either the save version is below 2
// or a character file of the manager is being read (pc_file_reading); then at save version 24 and
// below each passes the old-item repair (kind 50 held to enhancement 5).
void unit_fix_old_items(unit_t& u);
// Character file reading: set while the character manager reads a character file, which lives
// outside any save: without a version it is an old or a hand-made one, whatever the save version.
extern bool pc_file_reading;
// Character file reading guard: sets the flag for its life and clears it after, also on a failure.
struct pc_file_reading_t {
    pc_file_reading_t() { pc_file_reading = true; }
    ~pc_file_reading_t() { pc_file_reading = false; }
    pc_file_reading_t(const pc_file_reading_t&) = delete;
    pc_file_reading_t& operator=(const pc_file_reading_t&) = delete;
};
