// File-system services of the operating system: POSIX paths (UTF-8, "/" separators).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace plat {

// fs_entry_t: one entry of a listed folder.
struct fs_entry_t {
    std::string name;     // entry name without folder
    bool is_dir = false;  // a folder, or a symbolic link that leads to one
    bool is_link = false; // the entry itself is a symbolic link
    std::uint64_t dev = 0;  // device of the entry's target (folders only)
    std::uint64_t ino = 0;  // inode of the entry's target (folders only)
};

// fs_exists: true when the path names anything that can be reached (file or folder).
bool fs_exists(const std::string& path);
// fs_is_dir: true when the path leads to a folder (links followed).
bool fs_is_dir(const std::string& path);
// fs_is_link: true when the path itself is a symbolic link.
bool fs_is_link(const std::string& path);
// fs_is_special: true when the path itself (links not followed) is neither a regular file, a folder
// nor a link: a named pipe, a socket or a device, which would block or never end when read.
bool fs_is_special(const std::string& path);
// fs_open_regular: a read-only descriptor of the regular file a path leads to; -1 when it cannot be
// opened or is anything else (opening never waits on a named pipe or a device).
int fs_open_regular(const std::string& path);
// fs_fopen_regular: fs_open_regular as a stream for reading bytes (null when it fails).
std::FILE* fs_fopen_regular(const std::string& path);
// fs_real_path: the path with every link followed and "." and ".." resolved ("" when some part of
// it cannot be reached, a dangling link among them).
std::string fs_real_path(const std::string& path);
// fs_dir_id: the device and inode of the folder a path leads to; false when it is no folder.
bool fs_dir_id(const std::string& path, std::uint64_t& dev, std::uint64_t& ino);
// fs_make_dir: creates one folder; false when it exists already or cannot be made.
bool fs_make_dir(const std::string& path);
// fs_list_dir: the entries of a folder without "." and "..", in fs_name_less order; false when it cannot be opened.
bool fs_list_dir(const std::string& dir, std::vector<fs_entry_t>& out);
// fs_name_less: the stable listing order: ASCII case folded first, then by bytes.
bool fs_name_less(const std::string& a, const std::string& b);
// fs_remove_file: deletes a file or a symbolic link (never its target).
bool fs_remove_file(const std::string& path);
// fs_remove_dir: removes an empty folder.
bool fs_remove_dir(const std::string& path);
// fs_remove_tree: removes under a folder without following symbolic links:
// recurse into real sub-folders (with the same flags), delete files (and links), remove the folder
// itself at the end (and so every emptied sub-folder).
void fs_remove_tree(const std::string& dir, bool recurse, bool files, bool self);
// fs_rename: renames, replacing a file at the target atomically.
bool fs_rename(const std::string& from, const std::string& to);
// fs_sync_folder_of: makes the renames in a path's folder durable.
void fs_sync_folder_of(const std::string& path);
// fs_rename_noreplace: renames, failing when the target exists (nothing is ever overwritten).
bool fs_rename_noreplace(const std::string& from, const std::string& to);
// fs_read_only: true when the path exists and may not be written (no write permission bit at all, as
// a file its owner marked read-only, or no write access for this process).
bool fs_read_only(const std::string& path);
// fs_copy_file: copies a file's bytes; with fail_if_exists an existing target is an error,
// otherwise the target is replaced atomically.
bool fs_copy_file(const std::string& from, const std::string& to, bool fail_if_exists);
// fs_make_normal: gives the owner read and write access (the "normal attributes"); links are left alone.
void fs_make_normal(const std::string& path);
// fs_file_size: the size in bytes, -1 when nothing is there.
std::int64_t fs_file_size(const std::string& path);
// fs_mtime_local: the last modification time in local time; false when the path is missing.
bool fs_mtime_local(const std::string& path, std::tm& out);
// fs_exe_path: the running executable's own path ("" when unknown).
std::string fs_exe_path();

// fs_temp_pid: the writer's process id when a file name is target_name + ".tmp<pid>.<n>" (the
// temporary form fs_replace_file_t gives its target); 0 otherwise.
long fs_temp_pid(const std::string& name, const std::string& target_name);
// fs_remove_stale_temps: deletes the temporary files that an interrupted fs_replace_file_t left
// beside a target (their writer is no longer running); returns how many were deleted.
int fs_remove_stale_temps(const std::string& target);
// fs_remove_stale_temps_in: the same for every target of a folder (any "<name>.tmp<pid>.<n>" whose
// writer is gone); returns how many were deleted.
int fs_remove_stale_temps_in(const std::string& dir);
// fs_remove_temps_in: every "<name>.tmp<pid>.<n>" of a folder written by this process or by a
// writer no longer running (another running copy's are in the middle of its write); for a folder
// read before anything writes it again.
int fs_remove_temps_in(const std::string& dir);

// fs_try_lock: takes the lock of a lock file (made when missing) for this process and writes its
// process id into it; the system lets go of it when the process ends, however it ends. The
// descriptor that holds it (>= 0); -1 when another process holds it (holder: its id as the file
// gives it, 0 when unknown), -2 when the file cannot be made or locked.
int fs_try_lock(const std::string& path, long& holder);
// fs_unlock: lets go of a lock fs_try_lock took.
void fs_unlock(int fd);

// fs_replace_file_t: writes a new file beside its target and renames it into place on commit,
// so a crash or a full disk never leaves the target truncated. An uncommitted file is discarded.
class fs_replace_file_t {
public:
    fs_replace_file_t() = default;
    ~fs_replace_file_t();
    fs_replace_file_t(const fs_replace_file_t&) = delete;
    fs_replace_file_t& operator=(const fs_replace_file_t&) = delete;

    // open: creates the temporary file in the target's folder; false when it cannot be made.
    bool open(const std::string& target);
    // write: appends bytes; false (and the file is spoilt) when any byte cannot be written.
    bool write(const void* data, std::size_t size);
    // commit: flushes to disk and renames over the target; false leaves the target as it was.
    bool commit();
    // discard: closes and deletes the temporary file.
    void discard();
    // keep: flushes and closes the temporary file without renaming it and hands its path over;
    // false (and the file deleted) when it could not be flushed.
    bool keep(std::string& temp);
    // abandon: closes the temporary file and leaves it where it is (a stopped writer's state).
    void abandon();
    // temp_path: the temporary file's path while open.
    const std::string& temp_path() const { return temp_; }

private:
    std::string target_;  // final path
    std::string temp_;    // temporary path beside it
    int fd_ = -1;         // open descriptor of the temporary file
    bool failed_ = false; // a write failed
};

}  // namespace plat
