// The player party, the game variables and the recruits in a save slot: "my_pty.txt" with the
// members' character files, "game_vars.txt" ("cmn_args.txt" before version 9) and "npcs_rd.txt"
// ("npcs.txt" and "units.txt" in older saves), each read by the slot's save version.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"
#include "menus/pty_files.h"

class pty_t;
class unit_t;

// Listed party: a party read for a list into any party, to a depth of the party file (pty_read_name:
// the name and ids only); the old binary file read quietly, without its arena block. With checked, a
// party document that is no whole party is refused.
class listed_pf_party_t : public pf_party_t {
public:
    listed_pf_party_t(pty_t& p, int32_t depth, bool checked) : p_(p), depth_(depth), checked_(checked) {}
    void write_doc(kv_doc_t& doc) override { (void)doc; }
    void read_doc(kv_doc_t& doc, std::vector<int32_t>& ids, int32_t mode) override;
    int32_t format_ver() const override;
    void read_binary(const Str& folder) override;
    Str doc_problem(kv_doc_t& doc) override;
    pf_unit_list_t& members() override { return list_; }

private:
    pty_t& p_;             // the party read into
    int32_t depth_;        // how far the party file is read
    bool checked_;         // a damaged document is refused
    pf_unit_list_t list_;  // the members' records (empty when none are read)
};

// Write player party: the party file and its members' character files in the folder (members
// whose files were refused at the last read of that folder are not written); false when a file
// could not be written.
bool write_plyr_party(const Str& folder);
// Read player party: the party cleared and read by the save version (mode 1: the file only,
// without the members), upgraded when older than version 3; false when the file or a member failed.
bool read_plyr_party(const Str& folder, int32_t mode);
// Read player party binary: the party block of a save-version-1 folder's "my.pty" into the player
// party (its characters are separate files; a missing file reads nothing), upgraded as any party
// older than format 3.
void read_plyr_party_bin(const Str& folder);

// Raise id counter: the character id counter raised above every id in use in a save folder (the
// player party's members and the character files of its "units/" or "pcs/"; the story characters'
// own ids aside), so that a lost or damaged counter never hands out a living character's id and
// its file never overwrites another.
void raise_id_counter(const Str& folder);

// Read party units: a slot's party read for a listing (every key and the members) into a party
// that only refers to its members, whose units go to owned; save version 1 from "my.pty" and
// "units/pc_%d.u". False when the file or a member failed (what was read stays).
bool read_party_units(const Str& folder, pty_t& p, std::vector<std::unique_ptr<unit_t>>& owned);

// Game variables write: "game_vars.txt" of the folder (the registry's character files beside it).
bool game_vars_write(const Str& folder);
// Game variables read: reset, then by the save version; false when the file did not load.
bool game_vars_read(const Str& folder);

// Recruits save: "npcs_rd.txt" of the folder, deleted when the list holds no recruit slot.
bool rec_save(const Str& folder);
// Recruits load: by the save version; a missing file is no error. adv_seed seeds the oldest form.
bool rec_load(const Str& folder, int32_t adv_seed);

// Roster new unit: a blank character for the party files to read into.
std::unique_ptr<pf_unit_t> roster_new_unit();
// Roster placeholder character: stands in for a member whose file cannot be read.
std::unique_ptr<pf_unit_t> roster_placeholder_pc();
