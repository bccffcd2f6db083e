// Atomic file replacement: every file that holds the player's work (settings, saves) is written to a
// temporary file beside it and renamed into place, so a crash or a full disk loses nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/str.h"
#include "platform/fs.h"

// Atomic file: a new version of a file that becomes visible only when committed. Destroying it
// uncommitted (an error, an early return) deletes the temporary file and leaves the old one as it was.
class atomic_file_t {
public:
    // Opens the temporary file for the target path; ok() tells whether that worked.
    explicit atomic_file_t(const Str& path);
    atomic_file_t(const atomic_file_t&) = delete;
    atomic_file_t& operator=(const atomic_file_t&) = delete;

    // True while the temporary file is open and every write so far succeeded.
    bool ok() const { return ok_; }
    // Appends bytes; false once any write failed.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Flushes and renames over the target; false leaves the old file (if any) in place.
    bool commit();

private:
    plat::fs_replace_file_t file_;  // the temporary file
    bool ok_ = false;               // open and no write failed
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
// Folder remove stale temps: deletes the temporary files that writers killed mid-write left in a
// folder (their process is gone); how many were deleted.
int folder_remove_stale_temps(const Str& dir);
