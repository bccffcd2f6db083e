// Atomic file replacement: every file that holds the player's work (settings, saves) is written to a
// temporary file beside it and renamed into place, so a crash or a full disk loses nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/str.h"
#include "platform/fs.h"

// Atomic file: a new version of a file that becomes visible only when committed. Destroying it
// uncommitted (an error, an early return) deletes the temporary file and leaves the old one as it was.
class atomic_file_t {
public:
    // Opens the temporary file for the target path; ok() tells whether that worked.
    explicit atomic_file_t(const Str& path);
    ~atomic_file_t();
    atomic_file_t(const atomic_file_t&) = delete;
    atomic_file_t& operator=(const atomic_file_t&) = delete;

    // True while the temporary file is open and every write so far succeeded.
    bool ok() const { return ok_; }
    // Appends bytes; false once any write failed.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Flushes and renames over the target; false leaves the old file (if any) in place. While a
    // file set of the target's folder (or a folder above it) is open, the file joins that set
    // instead and is renamed with it.
    bool commit();
    // Error: the system's error number of the first failure (0 while none).
    int error() const { return err_; }

private:
    // Fail set of: the open file set fails when the path (native, the target or its temporary
    // file) lies under its folder; err is the system's reason.
    static void fail_set_of(const std::string& path, int err);
    // Failed: keeps the first failure's error number and tells the set.
    void failed(const std::string& path, int err);

    plat::fs_replace_file_t file_;  // the temporary file
    std::string target_;            // the target's native path
    bool ok_ = false;               // open and no write failed
    int err_ = 0;                   // error number of the first failure
};

// Atomic write file: replaces the file at path with the bytes; false when it could not be written,
// in which case the old file is untouched.
bool atomic_write_file(const Str& path, const void* data, std::size_t size);
inline bool atomic_write_file(const Str& path, std::string_view bytes) {
    return atomic_write_file(path, bytes.data(), bytes.size());
}

// File keep aside: renames a file that could not be read to path + ".bad", or ".bad.2", ".bad.3" ...
// when those exist, so an older kept file is never replaced; the new name, or "" when it failed.
Str file_keep_aside(const Str& path);
// File aside name: a name a damaged file or a link was kept as ("<name>.bad", "<name>.bad.<n>").
bool file_aside_name(std::string_view name);
// File keep aside in: file_keep_aside of a path in a folder (with its "/") only when the path,
// links followed, lies in that folder; "" otherwise, so that nothing is renamed through a link.
Str file_keep_aside_in(const Str& dir, const Str& path);
// Folder remove stale temps: deletes the temporary files that writers killed mid-write left in a
// folder (their process is gone); how many were deleted.
int folder_remove_stale_temps(const Str& dir);

// File set: the files of one save that must change together. While a set is open, every atomic
// file under its folder is written to its temporary name and left there; commit then writes a
// mark listing them, renames them in the order they were written and removes the mark, so a stop
// at any point leaves either the old files or, after file_set_finish, all the new ones.
class file_set_t {
public:
    // Opens the set for a folder (given with its "/"); sets do not nest.
    explicit file_set_t(const Str& dir);
    // An uncommitted set deletes its temporary files: the old ones stay.
    ~file_set_t();
    file_set_t(const file_set_t&) = delete;
    file_set_t& operator=(const file_set_t&) = delete;

    // Commit: false when a file of the set could not be opened or written, whether or not its
    // writer asked, or a target is a folder (nothing renamed), or the renames and removals stopped
    // part way (the mark stays for file_set_finish). Whole, it runs the actions given to
    // file_set_after in their order.
    bool commit();

    // Set mark name: the mark file's name in the set's folder.
    static constexpr char16_t mark_name[] = u"files.commit";
    // Files: the (temporary, target) native paths taken so far, in write order.
    const std::vector<std::pair<std::string, std::string>>& files() const { return files_; }
    // Removals: the native paths the set removes after its renames (a folder's ends in "/").
    const std::vector<std::string>& removals() const { return removes_; }
    // Fail name: the first file that failed, relative to the set's folder ("" while none failed
    // or when the failure named no file).
    Str fail_name() const;
    // Fail why: the system's reason of that failure ("no space left on the disk" ...).
    Str fail_why() const;

private:
    friend class atomic_file_t;
    friend bool file_set_remove(const Str& path, bool tree);
    friend bool file_set_holds(const Str& path);
    friend void file_set_after(const Str& path, std::function<void()> fn);
    // Takes a flushed temporary file of a target; false when the target is outside the set.
    bool take(const std::string& target, const std::string& temp);
    // Failed: a file of the set could not be written; the first path and error number stay.
    void failed(const std::string& path, int err);
    // Remove: lists a removal (a folder's path ends in "/"), dropping a file of that target
    // written before; a later write of the target drops the removal.
    void remove(const std::string& target);

    Str dir_;                                                 // the set's folder
    std::string root_;                                        // the folder's native path with "/"
    std::vector<std::pair<std::string, std::string>> files_;  // (temporary, target) in write order
    std::vector<std::string> removes_;                        // targets removed after the renames
    std::vector<std::function<void()>> after_;                // run once the set committed whole
    std::string fail_path_;                                   // first failing native path
    int fail_err_ = 0;                                        // its error number
    bool failed_ = false;                                     // a write of the set failed
    bool done_ = false;                                       // committed (or handed to the mark)
};

// File set remove: removes a file, or with tree a folder and everything under it. Under the open
// set's folder the removal joins the set: listed in its mark and made after its renames, so a failed
// save keeps the file and a stopped one finishes the removal with the renames. Elsewhere at once;
// false when that removal failed.
bool file_set_remove(const Str& path, bool tree = false);
// File set after: what a writer changes in memory once its file is saved (a mark of what is left to
// write cleared, a list of deleted ids pruned). Under the open set's folder it runs when the set
// commits whole and is dropped when the set fails, so the next save writes the file again;
// elsewhere at once.
void file_set_after(const Str& path, std::function<void()> fn);
// File error text: a system error number as the player reads it ("no space left on the disk",
// "permission denied", "a folder is in the way" ...).
Str file_error_text(int err);

// File set holds: true unless the path lies under the open set's folder and reaches out of it
// through a link (a sub-folder or the file itself a link whose target lies elsewhere); then the set
// fails ("a link leads out of its folder") and the caller writes, makes or removes nothing there.
bool file_set_holds(const Str& path);

// Folder aside: something file_set_finish kept aside, for the player to be told.
struct folder_aside_t {
    Str path;  // the mark or the link as it was named
    Str kept;  // the name it was kept as ("" when it could not be kept aside)
    Str why;   // what was wrong with it
};
// File set finish: a folder's interrupted set put right before it is read: with a mark the
// renames are finished, without one the set's temporary files are deleted; temporary files of any
// writer in the folder and its sub-folders go. Only lines a set writes are acted on (a rename of a
// target's own temporary file in the target's folder, a removal in the folder, nothing reached
// through a link that leads out): a mark with any other line has those dropped and is kept aside
// as a damaged file, as is a mark that is no file (a folder, a named pipe). A link in the folder
// (at any depth) whose target lies outside it is kept aside too, whatever the mark, so nothing is
// read, written or removed through it. Each is added to aside (the mark first). False when a
// rename failed (the mark stays) or a mark that is no file could not be kept aside.
bool file_set_finish(const Str& dir, std::vector<folder_aside_t>* aside = nullptr);

// File fault stop at: a test seam that stops the file layer at its n-th step (opening a temporary
// file, keeping or committing it, writing a set's mark, each of a set's renames, removing the
// mark) as a killed writer stops: that step and every later one fail and nothing is cleaned up.
// 0 turns the seam off and restarts the count.
void file_fault_stop_at(int step);
// File fault steps: the steps counted since the seam was last set.
int file_fault_steps();
// File fault step: counts one step of a writer outside this layer (a folder copy's file, a
// swap's rename); false when the seam stops there, and the writer then stops as a killed one.
bool file_fault_step();
// File fault stopped: the seam has stopped the file layer; a killed writer cleans nothing up.
bool file_fault_stopped();
// File fault fail at: a test seam that fails the n-th open or write of an atomic file (counted from
// this call) as a full disk fails it, once; the layer goes on with the next. 0 turns it off.
void file_fault_fail_at(int n);
// File fault fail count: the opens and writes counted since the fail-once seam was last set.
int file_fault_fail_count();
// File faults armed: a fault seam has a fault still to come, or has stopped the layer.
bool file_faults_armed();
// File fault fail now: counts one open or write of a writer outside this layer (a folder copy's
// file); true (errno set to ENOSPC) when the fail-once seam fails this one.
bool file_fault_fail_now();

// File copy aside: copies a damaged file to path + ".bad" (".bad.2" ... when those exist, so an
// older kept file is never replaced), leaving the file itself to be read as far as it goes; the
// copy's name, or "" when it failed.
Str file_copy_aside(const Str& path);
// Text bytes problem: why a file's bytes are no whole UTF-8 text ("" when they are): empty, a
// UTF-16 mark, a zero byte (UTF-16 without mark) or a byte sequence that is no UTF-8.
Str text_bytes_problem(std::string_view bytes);
