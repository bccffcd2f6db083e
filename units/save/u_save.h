// The unit's text save form: the character file of one unit (key/value lines and item sections),
// its reader with the upgrades of older versions, the file paths and the file-level load and save,
// and the rebuilding of a unit's derived lists.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"

class kv_doc_t;
class unit_t;

// Unit save hooks: services of the save/load and battle statistics rules; an empty hook gives the
// answer named beside it.
struct u_save_hooks_t {
    // Battle statistics write and read (empty: u_btl_stats_write and u_btl_stats_read).
    // filled by battle_ui/btl_stats.cpp
    std::function<void(const unit_t& u, kv_doc_t& doc)> btl_stats_write;
    // filled by battle_ui/btl_stats.cpp
    std::function<void(unit_t& u, const kv_doc_t& doc)> btl_stats_read;
};
// Unit save hooks: the one set.
u_save_hooks_t& u_save_hooks();

// Unit battle statistics write: sections "btl_stats_all" and "btl_stats_prv" with one line
// "index=count" per non-zero counter; a block of zeros writes no section.
void u_btl_stats_write(const unit_t& u, kv_doc_t& doc);
// Unit battle statistics read: a block whose section exists is emptied, then filled from it.
void u_btl_stats_read(unit_t& u, const kv_doc_t& doc);

// Legacy companion path: the path with its extension replaced by "u".
Str u_legacy_path(const Str& path);

// Save file: writes the unit's save form at the path (UTF-8 without mark, CR LF), then deletes the
// legacy companion; false (said, both files as they were) when it could not be written.
bool save_file(const unit_t& u, const Str& path);
// Save text if changed: the text encoded into the file (atomically), unless the file already holds
// exactly those bytes; an empty text deletes the file. False when it could not be written.
bool save_text_if_changed(const Str& text, const Str& path, int32_t enc);
// Save file by id: save_file at the character file path of dir and id (unit_file_path: "pcs/" in
// the generated world, else "units/", then "%d.txt").
bool save_file_id(const unit_t& u, const Str& dir, int32_t id);
// Load file: the legacy companion first when it exists (u_read_old_file), then the character file read into the
// unit; false (the unit untouched) when neither file exists, the character file is refused
// (u_file_problem; the reason goes to the developer output), or the companion alone gives no
// character (no level).
bool load_file(unit_t& u, const Str& path);
// Unit file problem: why a loaded character file cannot be taken for a whole unit ("" when it can):
// a line that is no "key=value" line, a missing key that every unit holds (version, name, race,
// classes, level; in the current version every key written before the item sections), a
// version, race or level that is no number, or an item or statistics line that does not read.
// With old_block (its ".u" companion gave a character) the text only adds to that character,
// so the keys every unit holds may be missing; those present must still read.
Str u_file_problem(kv_doc_t& doc, bool old_block = false);
// Load file by id: load_file at the character file path of dir and id.
bool load_file_id(unit_t& u, const Str& dir, int32_t id);

// Unit rebuild: automatic spell preparation and free spells (unless "hr_spl_cd"), fresh power uses,
// and the prepared spells onto the action bar.
void u_rebuild(unit_t& u);
// Unit rebuild, spells only: the rebuild with "hr_spl_cd" off and only spell uses refreshed (an
// old save's upgrade, and a class's first spells at a level-up).
void u_rebuild_spls_only(unit_t& u);
