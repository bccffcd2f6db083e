// Arena runs on disk: the run folders under "saves/arena/", the arena state file "arn.txt" with its
// older layouts, starting, loading and saving a run, the list of runs, copying and deleting them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class pty_t;

// Arena first run id: the id of the first run; ids have eight digits.
inline constexpr int32_t arena_first_id = 10000001;
// Arena last run id: the largest id that still has eight digits.
inline constexpr int32_t arena_last_id = 99999999;
// Arena last-run sentinel: load_arena's stand-in for last_arn.
inline constexpr int32_t arena_id_last = -1000000000;

// Arena run entry: a run id and its party's name.
struct arena_run_t {
    int32_t id = 0;  // run id
    Str name;        // party name
};

// Arena save hooks: the dialogs a custom new run asks, and its notices; an empty hook runs the
// game's own.
struct arn_save_hooks_t {
    // Arena settings dialog: false when cancelled.
    // seam: empty calls arena_run_settings_dlg, read through arn_settings_dlg; replaced by ArnSaveTest
    std::function<bool()> settings_dlg;
    // House-rules dialog in a mode: false when cancelled.
    // seam: empty calls hr_dlg_run, read through arn_hr_dlg; replaced by ArnSaveTest
    std::function<bool(int32_t mode)> hr_dlg;
    // Notice: a floating notice of a text in a font (empty: a centre notice).
    // seam: its empty default is what the game runs, read through arn_notice; tests set it
    std::function<void(const Str& text, int32_t font)> notice;
};
// Arena save hooks: the one set.
arn_save_hooks_t& arn_save_hooks();
// Arena save dialogs and notice: the settings dialog (arena_run_settings_dlg), the house-rules
// dialog in a mode (hr_dlg_run), false when cancelled, and a centre notice of a text in a font;
// each asks the seam instead when a test set it.
bool arn_settings_dlg();
bool arn_hr_dlg(int32_t mode);
void arn_notice(const Str& text, int32_t font);

// Last binary format kept by load_arena_party for backup_old_save: see old_pty_last_fmt.

// Arena run path: the run folder without "/".
Str arena_run_path(int32_t id);
// Arena run dir: the run folder with "/".
Str arena_run_dir(int32_t id);
// Arena run ids: sub-folders of "saves/arena/" whose first eight characters are digits, as
// numbers, ascending.
std::vector<int32_t> arena_run_ids();
// Next arena id: the highest run id plus 1, or 10000001 when there is none.
int32_t next_arena_id();
// Arena list runs: each run's id and party name (its party file read without members; save_ver
// restored afterwards).
std::vector<arena_run_t> arena_list_runs();
// Arena read party: the party file of one run read into the party (names and ids only).
void arena_read_party(pty_t& p, int32_t id);
// Arena copy to new: copies a folder with everything in it to the folder of a new run id; that id
// (0 when no eight-digit id is left).
int32_t arena_copy_to_new(const Str& from);
// Arena delete run: the run folder with everything in it.
void arena_delete_run(int32_t id);

// Arena run settings dialog: the battle difficulty dialog on the current settings; false when
// cancelled.
bool arena_run_settings_dlg();
// Arena new run: settings by the flags (preset 4 for bits 0x100800, else 3), with flag bit 0 the
// settings and house-rule dialogs, the starting party, the fresh state, and the first save. False
// (settings and house rules put back) when cancelled, when no party was made, or when no
// eight-digit run id is left (then said).
bool arena_new_run(int32_t flags, int32_t count);
// Pending party name: the caption of the party popup's entry whose run is being made; a new run's
// party takes it as its name (empty: the default name).
extern Str pending_pty_name;
// Load arena: a run by id (arena_id_last: the last one played), falling back to the lowest run
// and then to a new run; a run whose party cannot be read is replaced by a new run, said.
void load_arena(int32_t id);
// Save arena: the run in its folder; false when there is no run or a file could not be written.
bool save_arena();
// Read arena text: the arena state from "arn.txt" (or the older "arn_cfg.txt") of a folder; false
// when the file exists but cannot be read.
bool read_arn_txt(const Str& folder);
// Arena text: "arn.txt" composed from the arena state.
Str arn_txt_text();
// Write arena text: "arn.txt" of the folder; false when it could not be written.
bool write_arn_txt(const Str& folder);
// Arena text parse: the arena state from a document's text (reset first; the save version picks
// the form of the upgrades).
void arn_txt_parse(const Str& text);
// Load arena party: the player party of a run folder by the save version; false when a character
// file of the oldest form could not be read.
bool load_arena_party(const Str& folder);
// Backup old save: after a binary party file of format 8410..8511 was read, the folder is copied to
// its place under "saves/_bak/<format>/".
void backup_old_save(const Str& folder);
// Backup path: the folder with its "saves" component (the one right after the program folder)
// replaced by "saves/_bak/<format>".
Str backup_path(const Str& folder, int32_t fmt);
// Restore arena settings: the battle difficulty settings saved by arena_new_run put back.
void restore_arena_settings();
// File read eight bytes: one block of eight bytes of a file; true only when all eight were read.
bool file_read_8_bytes(const Str& path, unsigned char (&out)[8]);
// Arena save bind: the rewards' reputation test and change from the world's rules, the glory
// points of the run, and the run record of the oldest party files.
void arn_save_bind();
