/*
 * Wraps Linux file calls for querying, listing, copying, locking, renaming and removing files and
 * folders, and reports failure through return values. A file is replaced by writing a temporary
 * file beside the target, flushing and closing it, and then renaming it over the target, so
 * readers see either the old or the new content. The temporary name holds the writer's process id
 * and a number from a counter shared by the process. The stale-file functions read that id back to
 * tell leftovers from files still being written, so the name format and its parser must change
 * together.
 */
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {

namespace {

// fd_guard_t: closes a descriptor when it goes out of scope.
struct fd_guard_t {
    // A negative value means none. A copied guard would close the same descriptor twice, so keep
    // one per descriptor.
    int fd;  // descriptor owned
    ~fd_guard_t() {
        if (fd >= 0) ::close(fd);
    }
};

// write_all: writes every byte, retrying short writes and interruptions.
bool write_all(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // The system may take fewer bytes than asked: if 60 of 100 are taken, p moves on by 60 and
        // the loop writes the other 40.
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// folder_of: the folder part of a path for fsync after a rename ("." for a bare name).
std::string folder_of(const std::string& path) {
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return ".";
    // "/a.dat" needs its own case, as the cut below would give an empty path; "x/a.dat" gives "x".
    if (pos == 0) return "/";
    return path.substr(0, pos);
}

// sync_folder: makes a rename in the folder durable.
void sync_folder(const std::string& path) {
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures are not reported: the rename has already happened and only its durability is at
    // stake.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// remove_tree_at: empties the folder open as dir_fd, never following a symbolic link; sub-folders
// are handled with the same flags, so they are removed themselves only with self.
void remove_tree_at(int dir_fd, bool recurse, bool files, bool self) {
    // Owner access to the folder itself is needed to delete its entries.
    struct stat st {};
    if (::fstat(dir_fd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU) ::fchmod(dir_fd, st.st_mode | S_IRWXU);
    // closedir closes the descriptor it was given, so the listing gets a duplicate; dir_fd is
    // still needed below and belongs to the caller.
    int list_fd = ::dup(dir_fd);
    if (list_fd < 0) return;
    DIR* d = ::fdopendir(list_fd);
    if (!d) {
        ::close(list_fd);
        return;
    }
    // The names are collected before anything is deleted, so that the folder does not change while
    // it is being read.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(), fs_name_less);
    for (const std::string& name : names) {
        struct stat es {};
        if (::fstatat(dir_fd, name.c_str(), &es, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(es.st_mode)) {
            if (recurse) {
                // O_NOFOLLOW makes this fail if the entry has turned into a link since the check
                // above; nothing behind it is then emptied.
                int sub = ::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    remove_tree_at(sub, recurse, files, self);
                    ::close(sub);
                }
                // Removes empty folders only: when files are to be kept, a sub-folder that holds
                // some stays, and the failure is ignored.
                if (self) ::unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR);
            }
        } else if (files) {
            ::unlinkat(dir_fd, name.c_str(), 0);
        }
    }
}

// temp_counter: makes temporary names unique within the process.
std::atomic<unsigned> temp_counter{0};

}  // namespace

// Follows links, so a link whose target is gone counts as not existing.
bool fs_exists(const std::string& path) { return !path.empty() && ::access(path.c_str(), F_OK) == 0; }

bool fs_is_dir(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fs_is_link(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string fs_real_path(const std::string& path) {
    if (path.empty()) return {};
    // With a null buffer realpath allocates the result, which has to be released with free. A path
    // that does not exist gives an empty string.
    char* r = ::realpath(path.c_str(), nullptr);
    if (!r) return {};
    std::string out = r;
    std::free(r);
    return out;
}

// Device and inode together identify a folder whatever path or link leads to it. Both outputs stay
// untouched on failure.
bool fs_dir_id(const std::string& path, std::uint64_t& dev, std::uint64_t& ino) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    dev = static_cast<std::uint64_t>(st.st_dev);
    ino = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

bool fs_make_dir(const std::string& path) { return !path.empty() && ::mkdir(path.c_str(), 0777) == 0; }

// Compares with ASCII letters folded to lower case, then by length, then by raw bytes. "Save" and
// "save" tie until the last step, which puts "Save" first, so different names never compare equal
// and a sorted order is always the same.
bool fs_name_less(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes above 127, as in UTF-8 names, sort after ASCII instead of before
        // it.
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool fs_is_special(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
    // Leaves pipes, sockets and devices. A link is not special here, whatever it leads to.
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode);
}

int fs_open_regular(const std::string& path) {
    if (path.empty()) return -1;
    // Not blocking: a named pipe opens at once here instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // The check is made on the open descriptor, so it holds for the very file that will be read,
    // even if the path changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    // Non-blocking mode was wanted for the open alone; callers get an ordinary descriptor, which
    // they must close.
    if (fl != -1) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

std::FILE* fs_fopen_regular(const std::string& path) {
    const int fd = fs_open_regular(path);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds; otherwise it has to be closed here.
    if (!f) ::close(fd);
    return f;
}

bool fs_list_dir(const std::string& dir, std::vector<fs_entry_t>& out) {
    if (dir.empty()) return false;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    fd_guard_t guard{fd};
    int list_fd = ::dup(fd);
    if (list_fd < 0) return false;
    DIR* d = ::fdopendir(list_fd);
    if (!d) {
        ::close(list_fd);
        return false;
    }
    std::vector<fs_entry_t> found;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        fs_entry_t entry;
        entry.name = e->d_name;
        struct stat st {};
        // The first look does not follow a link and the second does, so a link to a folder is
        // marked as both link and folder and carries the target's device and inode.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            entry.is_link = true;
            if (::fstatat(fd, e->d_name, &st, 0) != 0) st = {};  // dangling link: a plain entry
        }
        if (S_ISDIR(st.st_mode)) {
            entry.is_dir = true;
            entry.dev = static_cast<std::uint64_t>(st.st_dev);
            entry.ino = static_cast<std::uint64_t>(st.st_ino);
        }
        found.push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(), [](const fs_entry_t& a, const fs_entry_t& b) { return fs_name_less(a.name, b.name); });
    // Adds to what the caller's list already holds; only the new entries are sorted among
    // themselves.
    for (auto& e : found) out.push_back(std::move(e));
    return true;
}

bool fs_remove_file(const std::string& path) {
    struct stat st {};
    // A link is removed itself, even one that leads to a folder; real folders are refused.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool fs_remove_dir(const std::string& path) { return !path.empty() && ::rmdir(path.c_str()) == 0; }

void fs_remove_tree(const std::string& dir, bool recurse, bool files, bool self) {
    if (dir.empty()) return;
    // Trailing slashes must go first: with "link/" lstat would look at the folder behind the link
    // and miss that it is a link. A lone "/" is kept.
    std::string path = dir;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISLNK(st.st_mode)) {
        // A link given as the folder is removed itself; what it leads to is never touched.
        if (self) ::unlink(path.c_str());
        return;
    }
    if (!S_ISDIR(st.st_mode)) return;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        remove_tree_at(fd, recurse, files, self);
        ::close(fd);
    }
    if (self) ::rmdir(path.c_str());
}

bool fs_rename(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

bool fs_copy_file(const std::string& from, const std::string& to, bool fail_if_exists) {
    int in = fs_open_regular(from);
    if (in < 0) return false;
    fd_guard_t in_guard{in};

    char buf[65536];
    // Reads to the end of the file and hands each block to sink; it returns false on a read error
    // or as soon as sink refuses. Both ways of copying share it.
    auto pump = [&](auto&& sink) {
        for (;;) {
            ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (n == 0) return true;
            if (!sink(buf, static_cast<std::size_t>(n))) return false;
        }
    };

    if (fail_if_exists) {
        // O_EXCL makes the check and the creation one step, so a file that appears in between is
        // not overwritten.
        int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out < 0) return false;
        bool ok = pump([&](const char* p, std::size_t n) { return write_all(out, p, n); });
        // close stands first so that it runs even after a failed copy; a late write error may show
        // only there.
        ok = (::close(out) == 0) && ok;
        if (!ok) ::unlink(to.c_str());
        return ok;
    }
    fs_replace_file_t out;
    if (!out.open(to)) return false;
    // On this return the destructor of out deletes the temporary file, and the old target stays as
    // it was.
    if (!pump([&](const char* p, std::size_t n) { return out.write(p, n); })) return false;
    return out.commit();
}

void fs_sync_folder_of(const std::string& path) { sync_folder(path); }

bool fs_rename_noreplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors lead to the fallback; others, such as a name already taken, are final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link cannot replace either; folders have no links.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
    // Linking a folder fails with another error even when the target exists, so existence is
    // tested too and reported as EEXIST, as renameat2 would.
    if (errno == EEXIST || fs_exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool fs_read_only(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    // The permission bits count even for a user whom the system would let write anyway.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    // A file that vanished after the stat is not called read-only.
    return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
}

void fs_make_normal(const std::string& path) {
    struct stat st {};
    // Links are skipped because chmod would change the file they lead to.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
    // Only adds owner rights: a file with 0444 becomes 0644 and a folder with 0555 becomes 0755.
    mode_t want = st.st_mode | S_IRUSR | S_IWUSR | (S_ISDIR(st.st_mode) ? S_IXUSR : 0);
    if ((want & 07777) != (st.st_mode & 07777)) ::chmod(path.c_str(), want & 07777);
}

std::int64_t fs_file_size(const std::string& path) {
    struct stat st {};
    // -1 keeps a failure apart from an empty file, whose size is 0.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool fs_mtime_local(const std::string& path, std::tm& out) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    time_t t = st.st_mtime;
    return ::localtime_r(&t, &out) != nullptr;
}

std::string fs_exe_path() {
    std::string buf(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        // readlink neither ends the text with a zero nor reports a cut. A completely filled buffer
        // may hold a cut path, so it is doubled, from 256 to 512 and so on, and read again.
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

// Returns the writer's id, or 0 when the name does not fit: for the target "a.sav", the name
// "a.sav.tmp1234.7" gives 1234.
long fs_temp_pid(const std::string& name, const std::string& target_name) {
    const std::string head = target_name + ".tmp";
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return 0;
    std::size_t i = head.size(), digits = 0;
    long pid = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i, ++digits) {
        // Tested before multiplying, so the id stays at or below 1000000009 and cannot overflow
        // even a 32-bit long.
        if (pid > 100000000) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    if (digits == 0 || i >= name.size() || name[i] != '.') return 0;
    std::size_t rest = name.size() - ++i;
    // The counter is a 32-bit unsigned number, which has at most ten digits.
    if (rest == 0 || rest > 10) return 0;
    for (; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    return pid;
}

namespace {

// process_running: true when a process with the id exists (one of another user counts too).
bool process_running(long pid) {
    // Signal 0 is not delivered; kill only checks whether the process could be signalled.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// stale_temp_pid_any: the writer's process id when a name is any target's name + ".tmp<pid>.<n>".
long stale_temp_pid_any(const std::string& name) {
    // The last ".tmp" counts, so the target's own name may contain one: "a.tmp.tmp55.0" gives the
    // target "a.tmp" and the id 55.
    const auto at = name.rfind(".tmp");
    return at == std::string::npos || at == 0 ? 0 : fs_temp_pid(name, name.substr(0, at));
}

// remove_stale_in: deletes the entries of a folder (given with its "/", or "" for the current one)
// whose writer pid_of names and which no longer runs.
int remove_stale_in(const std::string& dir, long (*pid_of)(const std::string&, const std::string&),
                    const std::string& base, bool any_writer = false) {
    std::vector<fs_entry_t> entries;
    if (!fs_list_dir(dir.empty() ? "." : dir, entries)) return 0;
    int removed = 0;
    for (const fs_entry_t& e : entries) {
        // An id of 0 means "not ours to delete", which keeps folders, links and ordinary files.
        long pid = e.is_dir || e.is_link ? 0 : pid_of(e.name, base);
        // A writer that still runs (another copy of the program) is in the middle of its write;
        // with any_writer this process's own temporary files go too.
        if (pid == 0 || (pid == ::getpid() ? !any_writer : process_running(pid))) continue;
        if (::unlink((dir + e.name).c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

int fs_remove_stale_temps(const std::string& target) {
    auto pos = target.find_last_of('/');
    // The slash stays with the folder so that an entry's name can be appended directly: "x/a.sav"
    // gives "x/" and "a.sav".
    std::string dir = pos == std::string::npos ? "" : target.substr(0, pos + 1);
    std::string base = pos == std::string::npos ? target : target.substr(pos + 1);
    if (base.empty()) return 0;
    return remove_stale_in(dir, fs_temp_pid, base);
}

int fs_remove_stale_temps_in(const std::string& dir) {
    if (dir.empty()) return 0;
    const std::string d = dir.back() == '/' ? dir : dir + "/";
    return remove_stale_in(d, [](const std::string& name, const std::string&) { return stale_temp_pid_any(name); }, "");
}

// Also deletes this process's own temporary files, so no replacement may be in progress in the
// folder.
int fs_remove_temps_in(const std::string& dir) {
    if (dir.empty()) return 0;
    const std::string d = dir.back() == '/' ? dir : dir + "/";
    return remove_stale_in(
        d, [](const std::string& name, const std::string&) { return stale_temp_pid_any(name); }, "", true);
}

// Returns the descriptor that holds the lock, -1 when another holder has it, or -2 on other
// failures. The system drops the lock when the descriptor is closed, even if the process dies.
int fs_try_lock(const std::string& path, long& holder) {
    holder = 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -2;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held) {
            char buf[24] = {};
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            // Stays 0 when the holder has not yet written its id.
            if (n > 0) holder = std::strtol(buf, nullptr, 10);
        }
        ::close(fd);
        return held ? -1 : -2;
    }
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Done only with the lock held, so a failed attempt cannot wipe the holder's id. The id is
    // mere information: the lock counts even if writing it fails.
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
        (void)n;
    }
    return fd;
}

void fs_unlock(int fd) {
    // Closing gives up the lock; the lock file itself remains.
    if (fd >= 0) ::close(fd);
}

fs_replace_file_t::~fs_replace_file_t() { discard(); }

bool fs_replace_file_t::open(const std::string& target) {
    discard();
    if (target.empty() || target.back() == '/') return false;
    target_ = target;
    failed_ = false;
    // O_EXCL on a fresh name: a stale temporary file from a crash is never reused.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        // fs_temp_pid parses this form, for example ".tmp1234.7".
        std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u", static_cast<long>(::getpid()), temp_counter.fetch_add(1));
        std::string name = target + suffix;
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = std::move(name);
            return true;
        }
        // Only a taken name is worth another number; a missing folder or missing rights would fail
        // again.
        if (errno != EEXIST) break;
    }
    target_.clear();
    return false;
}

bool fs_replace_file_t::write(const void* data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    // The failure sticks, so that a later successful write cannot lead commit to install a file
    // with a gap.
    if (!write_all(fd_, data, size)) failed_ = true;
    return !failed_;
}

bool fs_replace_file_t::commit() {
    const std::string target = target_;
    std::string temp;
    // keep has emptied temp_, so from here on the temporary file must be renamed or deleted
    // through the local name.
    if (!keep(temp)) return false;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(target);
    return true;
}

bool fs_replace_file_t::keep(std::string& temp) {
    if (fd_ < 0 || failed_) {
        discard();
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    bool ok = ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (!ok) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    // The caller now owns the finished file and must rename or delete it, as the destructor no
    // longer knows its name.
    temp = std::move(temp_);
    temp_.clear();
    return true;
}

// Closes the descriptor but leaves the temporary file on disk, unlike discard, which deletes it.
void fs_replace_file_t::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    temp_.clear();
}

void fs_replace_file_t::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    failed_ = false;
}

}  // namespace plat
