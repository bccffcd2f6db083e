// The party file "my_pty.txt" of a save folder and the character files of the party's members
// ("%d.txt" under "pcs/" in the generated world, "units/" in the fixed world), written and read
// through a small interface that the units code fills.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/kv_doc.h"
#include "base/str.h"
#include "rules/session.h"

// Party-file unit: what the party files need of a unit.
class pf_unit_t {
public:
    virtual ~pf_unit_t() = default;
    // Unit id: the character id.
    virtual int32_t unit_id() const = 0;
    // Set unit id.
    virtual void set_unit_id(int32_t id) = 0;
    // Changed: the unit's changed mark, set by edits since the last save.
    virtual bool changed() const = 0;
    // Clear changed: clears the mark.
    virtual void clear_changed() = 0;
    // Write file: the unit's character file at the path; false when it could not be written.
    virtual bool write_file(const Str& path) = 0;
    // Read file: the unit from a character file; false when it could not be read (a damaged
    // file is refused and the unit left as it was).
    virtual bool read_file(const Str& path) = 0;

    // Refused: stands in for a member whose damaged file was kept aside; never written, so the
    // damage cannot replace what the kept file still holds (a fresh read or another unit ends it).
    bool refused = false;
};
// Party-file unit list: members owned by their list.
using pf_unit_list_t = std::vector<std::unique_ptr<pf_unit_t>>;

// Party-file party: what the party files need of the player's party.
class pf_party_t {
public:
    virtual ~pf_party_t() = default;
    // Write document: composes the party's keys into the document's output text.
    virtual void write_doc(kv_doc_t& doc) = 0;
    // Read document: fills the party from a document (mode handed on) and gives the member ids.
    virtual void read_doc(kv_doc_t& doc, std::vector<int32_t>& ids, int32_t mode) = 0;
    // Format version: the "ver" of the party file it was read from.
    virtual int32_t format_ver() const = 0;
    // Read binary: the old binary party file "my.pty" of the folder.
    virtual void read_binary(const Str& folder) = 0;
    // Document problem: why a party document is no whole party ("" when it is; none checked here).
    virtual Str doc_problem(kv_doc_t& doc)
    {
        (void)doc;
        return Str();
    }
    // Members: the party's member list.
    virtual pf_unit_list_t& members() = 0;
};

// Party-file hooks: the units code's makers, the character id counter and the player's messages.
struct pf_hooks_t {
    // seam: empty calls roster_new_unit, read through pf_new_unit; replaced by PtyFilesTest, PtyRealTest
    std::function<std::unique_ptr<pf_unit_t>()> new_unit;        // a blank unit to read into
    // seam: empty calls roster_placeholder_pc, read through pf_placeholder_pc; replaced by PtyFilesTest,
    // PtyRealTest
    std::function<std::unique_ptr<pf_unit_t>()> placeholder_pc;  // stands in for an unreadable member
    // seam: empty calls u_take_pc_id, read through pf_next_char_id; replaced by PtyFilesTest
    std::function<int32_t()> next_char_id;                       // the counter's value, then it advances
    // seam: its empty default is what the game runs, read through pf_tell; tests set it
    std::function<void(const Str& text)> tell;                   // a message for the player (empty:
                                                                 // the message log, via ui_notify)
};
// Party-file hooks: the installed hooks.
pf_hooks_t& pf_hooks();
// Party-file makers: a blank unit to read into (roster_new_unit), a stand-in for an unreadable
// member (roster_placeholder_pc) and the next character id (u_take_pc_id, which advances the
// counter); each asks the seam instead when a test set it.
std::unique_ptr<pf_unit_t> pf_new_unit();
std::unique_ptr<pf_unit_t> pf_placeholder_pc();
int32_t pf_next_char_id();

// Write party file: every member's character file first, then the party's document to "my_pty.txt"
// (UTF-8, CR LF; an empty document deletes the file), so a crash between the two never leaves a
// party file that lists members without files. Temporary files of killed writers in the folder and
// its units folder go first. False (and the old party file kept) when a file could not be written.
bool write_party_file(const Str& folder, pf_party_t& party);
// Read party file: the party from "my_pty.txt" by the save version, then (except mode 1) its members
// by id with placeholders for unreadable ones (a damaged member file is kept aside and the player
// told); false when the file or a member failed. From version 4 on, a party file that is no whole
// UTF-8 text or whose document has a problem (doc_problem) is refused: in mode 0 it is kept aside
// as "my_pty.txt.bad" and the player told; a party file missing beside one kept aside earlier is
// refused too, so the run waits for the mended file. Modes 1 (the arena's run list) and 2 (the load
// dialog's list) only read: nothing is moved or said; mode 2 still reads what a damaged party file
// and its members' files hold, for the entry.
bool read_party_file(const Str& folder, pf_party_t& party, int32_t mode);
// Party files tell: a message for the player (the tell hook, else the message log) and the developer
// output.
void pf_tell(const Str& text);
// Party files keep damaged: a file that was read as far as it could be is copied aside (".bad") before
// the next save writes over it, and the player told what (`what`, e.g. "arena file") and why.
void pf_keep_damaged(const char16_t* what, const Str& path, const Str& why);
// Save unit list: writes the units' character files (only the changed ones with only_changed,
// clearing a mark once its file is written); ids of 1000 and below first take the next character
// id; refused stand-ins are skipped. False (and said) when a file could not be written.
bool save_unit_list(const Str& folder, pf_unit_list_t& units, bool only_changed);
// Unit load flag: a placeholder takes the place of a member whose file cannot be read.
inline constexpr int32_t ul_placeholder = 0x1;
// Unit load flag: only read (a list's preview): a damaged member file stays where it is, unsaid.
inline constexpr int32_t ul_read_only = 0x2;
// Units load ids: a unit per id read from its character file and appended; true when every id gave
// a unit (placeholders count). A member file that exists (or was kept aside before) but cannot be
// read is kept aside as "<file>.bad" (".bad.2" ...) and the player told (not with ul_read_only),
// and its placeholder is marked refused.
bool units_load_ids(const Str& folder, pf_unit_list_t& members, const std::vector<int32_t>& ids, int32_t flags);
// Read version-1 units: "units/pc_%d.u" from 1 upward while they exist; false when one fails.
bool read_units_v1(const Str& folder, pf_unit_list_t& members);
