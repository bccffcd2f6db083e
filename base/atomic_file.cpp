#include "base/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/io.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/utf.h"

namespace atomic_file_cpp {

// The seam's step to stop at (0: off) and the steps counted so far.
int fault_stop = 0;
int fault_steps = 0;

// The fail-once seam's open or write to fail (0: off) and the opens and writes counted so far.
int fail_at = 0;
int fail_count = 0;

// The file set open now (null: none).
file_set_t* open_set = nullptr;

// Stopped: the seam has stopped the layer; every later operation is a no-op.
bool stopped() { return fault_stop > 0 && fault_steps >= fault_stop; }

// Step: counts one step of the layer; false when the seam stops the layer there.
bool step()
{
    if (stopped())
        return false;
    ++fault_steps;
    return !stopped();
}

// Fails now: counts one open or write; true when the fail-once seam fails this one.
bool fails_now()
{
    if (fail_at <= 0 || ++fail_count != fail_at)
        return false;
    errno = ENOSPC;
    return true;
}

// Error now: errno after a failed call, ENOSPC (as the seam fails) when the call left none.
int error_now() { return errno != 0 ? errno : ENOSPC; }

// Removes a file, or a folder with everything under it when the path ends in "/"; false when a
// file that is there could not be removed.
bool remove_path(const std::string& path)
{
    if (!path.empty() && path.back() == '/') {
        plat::fs_remove_tree(path, true, true, true);
        return !plat::fs_exists(path.substr(0, path.size() - 1));
    }
    return plat::fs_remove_file(path) || !plat::fs_exists(path);
}

// Relative: a native path under a root (with "/"), "" when it is not under it.
std::string relative(const std::string& root, const std::string& path)
{
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : std::string();
}

// Mark text: one "temporary<TAB>target" line per file, both relative to the set's folder, then
// one "<TAB>target" line per removal (a line a mark of older programs skips).
std::string mark_text(const std::string& root, const std::vector<std::pair<std::string, std::string>>& files,
                      const std::vector<std::string>& removes)
{
    std::string out;
    for (const auto& [temp, target] : files)
        out += relative(root, temp) + '\t' + relative(root, target) + '\n';
    for (const std::string& target : removes)
        out += '\t' + relative(root, target) + '\n';
    return out;
}

// Real root: a folder's native path (with its "/") with its links followed, without the "/"; ""
// when it cannot be reached.
std::string real_root(const std::string& root) { return plat::fs_real_path(root); }

// Stays in: the deepest part of a path under a folder that exists, links followed, lies in the
// folder's real path (real_root); a dangling link leads nowhere the folder holds. With no real
// root there is nothing yet to lead out of.
bool stays_in(const std::string& real, std::string path)
{
    if (real.empty())
        return true;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    for (;;) {
        if (plat::fs_is_link(path) || plat::fs_exists(path)) {
            const std::string at = plat::fs_real_path(path);
            return !at.empty() && (at == real || (at.size() > real.size() && at.compare(0, real.size(), real) == 0 &&
                                                  (real.back() == '/' || at[real.size()] == '/')));
        }
        const size_t cut = path.find_last_of('/');
        if (cut == std::string::npos || cut == 0)
            return false;
        path.resize(cut);
    }
}

// Name in set: a path relative to the set's folder that names something in it: not absolute, and
// no part empty, "." or ".." ("a..b.txt" is a name); a folder's removal ends in "/".
bool name_in_set(std::string_view name, bool folder_ok)
{
    if (folder_ok && name.size() > 1 && name.back() == '/')
        name.remove_suffix(1);
    if (name.empty() || name.front() == '/')
        return false;
    for (size_t at = 0;;) {
        const size_t end = std::min(name.find('/', at), name.size());
        const std::string_view part = name.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == name.size())
            return true;
        at = end + 1;
    }
}

// Mark line: one line of a mark, split; ok only when it is a line the set itself writes: a
// removal of a name in the set, or a rename whose temporary name is its target's own temporary
// form in the target's folder ("<target>.tmp<pid>.<n>"). A line of anything else may name a file
// anywhere: it is never acted on.
struct mark_line_t {
    std::string_view temp;    // the temporary name ("" for a removal)
    std::string_view target;  // the target's name in the set's folder
    bool ok = false;          // a line the set writes
};
mark_line_t mark_line(std::string_view line)
{
    mark_line_t out;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return out;
    out.temp = line.substr(0, tab);
    out.target = line.substr(tab + 1);
    if (out.temp.empty()) {
        out.ok = name_in_set(out.target, true);
        return out;
    }
    if (!name_in_set(out.target, false))
        return out;
    const size_t cut = out.target.find_last_of('/');
    const size_t dir = cut == std::string_view::npos ? 0 : cut + 1;
    out.ok = out.temp.size() > dir && out.temp.compare(0, dir, out.target.substr(0, dir)) == 0 &&
             plat::fs_temp_pid(std::string(out.temp.substr(dir)), std::string(out.target.substr(dir))) > 0;
    return out;
}

// Finishes a mark's lines: renames each listed temporary file that is still there over its
// target, then removes each listed removal that is still there; false when one failed. A line the
// set never writes, or one that reaches out of the folder through a link, is dropped and named in
// hostile (the first such line).
bool finish_listed(const std::string& root, std::string_view mark, std::string& hostile, bool act = true)
{
    const std::string real = real_root(root);
    bool ok = true;
    while (!mark.empty()) {
        const size_t nl = mark.find('\n');
        const std::string_view line = mark.substr(0, nl);
        mark = nl == std::string_view::npos ? std::string_view() : mark.substr(nl + 1);
        if (line.empty())
            continue;
        const mark_line_t m = mark_line(line);
        const std::string target = root + std::string(m.target);
        const std::string temp = m.temp.empty() ? std::string() : root + std::string(m.temp);
        // A temporary file the set wrote is a plain file, never a link to one elsewhere.
        if (!m.ok || !stays_in(real, target) || (!temp.empty() && plat::fs_is_link(temp))) {
            if (hostile.empty()) {
                hostile = std::string(line.substr(0, 120));
                std::replace(hostile.begin(), hostile.end(), '\t', ' ');
            }
            continue;
        }
        if (!act)
            continue;
        if (temp.empty()) {
            const std::string there = target.back() == '/' ? target.substr(0, target.size() - 1) : target;
            if ((plat::fs_exists(there) || plat::fs_is_link(there)) && (!step() || !remove_path(target)))
                ok = false;
            continue;
        }
        // A file already renamed before the stop is no longer under its temporary name.
        if (!plat::fs_exists(temp))
            continue;
        if (!step() || !plat::fs_rename(temp, target))
            ok = false;
    }
    return ok;
}

// Aside name: a name that a damaged file or a link was kept as ("<name>.bad", "<name>.bad.<n>").
bool aside_name(std::string_view name)
{
    if (name.ends_with(".bad"))
        return true;
    const size_t at = name.rfind(".bad.");
    return at != std::string_view::npos && at + 5 < name.size() &&
           name.find_first_not_of("0123456789", at + 5) == std::string_view::npos;
}

// Folder depth max: deeper than any folder a save makes.
constexpr int depth_max = 8;

// Links aside: every link under a folder (real sub-folders searched, links never followed) whose
// target lies outside the set's folder, or nowhere, kept aside as a damaged file is, so that no
// reader reads and no writer writes or removes through it.
void links_aside(const std::string& real, const std::string& dir, int depth, std::vector<folder_aside_t>* aside)
{
    std::vector<plat::fs_entry_t> entries;
    if (depth > depth_max || !plat::fs_list_dir(dir, entries))
        return;
    for (const plat::fs_entry_t& e : entries) {
        const std::string path = dir + e.name;
        if (!e.is_link) {
            if (e.is_dir)
                links_aside(real, path + "/", depth + 1, aside);
            continue;
        }
        if (aside_name(e.name) || stays_in(real, path))
            continue;
        const std::string to = plat::fs_real_path(path);
        const Str name = str_from_utf8(path.c_str());
        const Str kept = file_keep_aside(name);
        if (aside)
            aside->push_back({name, kept,
                              to.empty() ? Str(u"it is a link that leads nowhere")
                                         : str_fmt(u"it is a link that leads out of its folder, to %S", to.c_str())});
    }
}

}  // namespace atomic_file_cpp

atomic_file_t::atomic_file_t(const Str& path)
{
    namespace af = atomic_file_cpp;
    target_ = path_native(path);
    if (!af::step())
        return;
    // A file under the open set's folder reached through a link that leads out of it is never written.
    if (!file_set_holds(path)) {
        err_ = EXDEV;
        return;
    }
    errno = 0;
    ok_ = !af::fails_now() && file_.open(target_);
    // A file of the set that cannot even be opened (a full disk, a folder in the way) fails the
    // whole set: committed without it, the slot would keep that file's old content beside new ones.
    if (!ok_)
        failed(target_, af::error_now());
}

void atomic_file_t::failed(const std::string& path, int err)
{
    if (err_ == 0)
        err_ = err;
    fail_set_of(path, err);
}

atomic_file_t::~atomic_file_t()
{
    // A stopped writer cleans nothing up: its temporary file stays as a killed process leaves it.
    if (atomic_file_cpp::stopped())
        file_.abandon();
}

bool atomic_file_t::write(const void* data, std::size_t size) {
    namespace af = atomic_file_cpp;
    if (!ok_)
        return false;
    errno = 0;
    if (af::stopped()) {
        ok_ = false;
    } else if (af::fails_now() || !file_.write(data, size)) {
        ok_ = false;
        // The caller may never reach commit: the set learns of the failure here.
        failed(target_, af::error_now());
    }
    return ok_;
}

void atomic_file_t::fail_set_of(const std::string& path, int err)
{
    namespace af = atomic_file_cpp;
    if (af::open_set && !af::stopped() && !af::relative(af::open_set->root_, path).empty())
        af::open_set->failed(path, err);
}

bool atomic_file_t::commit() {
    namespace af = atomic_file_cpp;
    file_set_t* set = af::open_set;
    if (!ok_ || !af::step()) {
        if (!af::stopped())
            file_.discard();
        fail_set_of(target_, err_ != 0 ? err_ : ENOSPC);
        return false;
    }
    ok_ = false;
    errno = 0;
    if (set && !af::relative(set->root_, file_.temp_path()).empty()) {
        std::string temp;
        if (!file_.keep(temp)) {
            failed(target_, af::error_now());
            return false;
        }
        return set->take(target_, temp);
    }
    if (!file_.commit()) {
        err_ = af::error_now();
        return false;
    }
    return true;
}

bool atomic_write_file(const Str& path, const void* data, std::size_t size) {
    atomic_file_t f(path);
    return f.write(data, size) && f.commit();
}

file_set_t::file_set_t(const Str& dir) : dir_(dir), root_(path_native(dir))
{
    if (!root_.empty() && root_.back() != '/')
        root_ += '/';
    if (!atomic_file_cpp::open_set)
        atomic_file_cpp::open_set = this;
}

file_set_t::~file_set_t()
{
    namespace af = atomic_file_cpp;
    if (af::open_set == this)
        af::open_set = nullptr;
    if (done_ || af::stopped())
        return;
    for (const auto& f : files_)
        plat::fs_remove_file(f.first);
}

bool file_set_t::take(const std::string& target, const std::string& temp)
{
    // The file written last is the one that stays.
    std::erase(removes_, target);
    files_.emplace_back(temp, target);
    return true;
}

void file_set_t::failed(const std::string& path, int err)
{
    if (!failed_ || fail_path_.empty()) {
        fail_path_ = path;
        fail_err_ = err;
    }
    failed_ = true;
}

void file_set_t::remove(const std::string& target)
{
    std::erase_if(files_, [&](const auto& f) {
        if (f.second != target)
            return false;
        plat::fs_remove_file(f.first);
        return true;
    });
    if (std::find(removes_.begin(), removes_.end(), target) == removes_.end())
        removes_.push_back(target);
}

Str file_set_t::fail_name() const
{
    const std::string rel = atomic_file_cpp::relative(root_, fail_path_);
    return str_from_utf8(rel.empty() ? fail_path_.c_str() : rel.c_str());
}

Str file_set_t::fail_why() const { return failed_ || fail_err_ != 0 ? file_error_text(fail_err_) : Str(); }

bool file_set_t::commit()
{
    namespace af = atomic_file_cpp;
    if (af::open_set == this)
        af::open_set = nullptr;
    if (failed_ || af::stopped())
        return false;
    // A folder where a file goes would stop the renames part way: nothing is renamed instead.
    for (const auto& f : files_)
        if (plat::fs_is_dir(f.second)) {
            failed(f.second, EISDIR);
            return false;
        }
    if (!files_.empty() || !removes_.empty()) {
        // The mark goes in whole (its own temporary file and rename) or not at all.
        const Str mark = str_cat_wcs(dir_, mark_name);
        {
            atomic_file_t m(mark);
            if (!m.write(af::mark_text(root_, files_, removes_)) || !m.commit()) {
                failed(path_native(mark), m.error() != 0 ? m.error() : ENOSPC);
                return false;
            }
        }
        done_ = true;
        bool ok = true;
        for (const auto& [temp, target] : files_) {
            errno = 0;
            if (!af::step() || !plat::fs_rename(temp, target)) {
                if (ok && !af::stopped())
                    failed(target, af::error_now());
                ok = false;
            }
        }
        for (const std::string& target : removes_) {
            const std::string there = target.back() == '/' ? target.substr(0, target.size() - 1) : target;
            errno = 0;
            if (plat::fs_exists(there) && (!af::step() || !af::remove_path(target))) {
                if (ok && !af::stopped())
                    failed(there, af::error_now());
                ok = false;
            }
        }
        if (!ok)
            return false;
        plat::fs_sync_folder_of(root_ + ".");
        if (!af::step() || !plat::fs_remove_file(path_native(mark)))
            return false;
    }
    done_ = true;
    // Moved out first: an action that saves again opens a set of its own.
    std::vector<std::function<void()>> after = std::move(after_);
    after_.clear();
    for (const auto& fn : after)
        fn();
    return true;
}

bool file_set_remove(const Str& path, bool tree)
{
    namespace af = atomic_file_cpp;
    std::string target = path_native(path);
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (target.empty() || af::stopped())
        return false;
    if (!plat::fs_exists(target))
        return true;
    if (tree)
        target += '/';
    file_set_t* set = af::open_set;
    if (set && !af::relative(set->root_, target).empty()) {
        // Nothing reached through a link that leads out of the set's folder is removed.
        if (!file_set_holds(path))
            return false;
        set->remove(target);
        return true;
    }
    return af::remove_path(target);
}

void file_set_after(const Str& path, std::function<void()> fn)
{
    namespace af = atomic_file_cpp;
    file_set_t* set = af::open_set;
    std::string native = path_native(path);
    if (!native.empty() && native.back() != '/')
        native += '/';
    if (set && (native == set->root_ || !af::relative(set->root_, native).empty())) {
        set->after_.push_back(std::move(fn));
        return;
    }
    if (fn)
        fn();
}

Str file_error_text(int err)
{
    switch (err) {
    case 0:
        return Str();
    case ENOSPC:
    case EDQUOT:
        return Str(u"no space left on the disk");
    case EACCES:
    case EPERM:
        return Str(u"permission denied");
    case EROFS:
        return Str(u"the disk is read-only");
    case EISDIR:
        return Str(u"a folder is in its place, not a file");
    case ENOTDIR:
        return Str(u"a file is in the way of its folder");
    case EEXIST:
        return Str(u"a file of that name is in the way");
    case ENOENT:
        return Str(u"its folder is missing");
    case EIO:
        return Str(u"the disk could not be written");
    case EXDEV:
        return Str(u"a link leads out of its folder");
    default:
        return str_from_utf8(std::strerror(err));
    }
}

bool file_set_finish(const Str& dir, std::vector<folder_aside_t>* aside)
{
    namespace af = atomic_file_cpp;
    std::string root = path_native(dir);
    if (root.empty())
        return true;
    if (root.back() != '/')
        root += '/';
    const std::string mark = root + path_native(Str(file_set_t::mark_name));
    const std::string real = af::real_root(root);
    // The mark's lines are judged while the links they may reach through are still there; a mark
    // that is itself a link out is never read.
    const bool mark_file = plat::fs_exists(mark) && !plat::fs_is_dir(mark) && !plat::fs_is_special(mark) &&
                           (!plat::fs_is_link(mark) || af::stays_in(real, mark));
    std::optional<std::vector<uint8_t>> bytes;
    std::string text, hostile;
    if (mark_file) {
        bytes = file_read_all(str_cat_wcs(dir, file_set_t::mark_name));
        if (bytes)
            text.assign(bytes->begin(), bytes->end());
        af::finish_listed(root, text, hostile, false);
    }
    // Links leading out go next, whatever the mark holds: nothing below is read, renamed or kept
    // aside through one. They are said after the mark.
    std::vector<folder_aside_t> links;
    af::links_aside(real, root, 0, &links);
    const bool mark_done = [&] {
        if (plat::fs_is_dir(mark) || plat::fs_is_special(mark)) {
            // A mark that is no file: never written by a set, and in the way of every later one.
            const Str name = str_from_utf8(mark.c_str());
            const bool folder = plat::fs_is_dir(mark);
            const Str kept = file_keep_aside(name);
            if (aside)
                aside->push_back({name, kept,
                                  Str(folder ? u"it is a folder, not a file; nothing it holds was moved"
                                             : u"it is no regular file; nothing was moved")});
            if (kept.empty())
                return false;
        } else if (mark_file && plat::fs_exists(mark)) {
            std::string more;
            if (!bytes || !af::finish_listed(root, text, more))
                return false;
            plat::fs_sync_folder_of(root + ".");
            if (hostile.empty())
                hostile = more;
            if (!hostile.empty()) {
                // Not the set's own mark: kept for whoever looks into it, and the folder read as without it.
                const Str name = str_from_utf8(mark.c_str());
                const Str kept = file_keep_aside(name);
                if (kept.empty() && (!af::step() || !plat::fs_remove_file(mark)))
                    return false;
                if (aside)
                    aside->push_back({name, kept,
                                      str_fmt(u"its line \"%S\" names no file the save wrote; nothing it names was moved",
                                              hostile.c_str())});
            } else if (!af::step() || !plat::fs_remove_file(mark)) {
                return false;
            }
        }
        return true;
    }();
    if (aside)
        aside->insert(aside->end(), links.begin(), links.end());
    if (!mark_done)
        return false;
    plat::fs_remove_temps_in(root);
    std::vector<plat::fs_entry_t> entries;
    plat::fs_list_dir(root, entries);
    for (const plat::fs_entry_t& e : entries)
        if (e.is_dir && !e.is_link)
            plat::fs_remove_temps_in(root + e.name);
    return true;
}

bool file_set_holds(const Str& path)
{
    namespace af = atomic_file_cpp;
    file_set_t* set = af::open_set;
    const std::string native = path_native(path);
    if (!set || af::relative(set->root_, native).empty() || af::stays_in(af::real_root(set->root_), native))
        return true;
    set->failed(native, EXDEV);
    return false;
}

void file_fault_stop_at(int step)
{
    atomic_file_cpp::fault_stop = step;
    atomic_file_cpp::fault_steps = 0;
}

int file_fault_steps() { return atomic_file_cpp::fault_steps; }

void file_fault_fail_at(int n)
{
    atomic_file_cpp::fail_at = n;
    atomic_file_cpp::fail_count = 0;
}

int file_fault_fail_count() { return atomic_file_cpp::fail_count; }

bool file_fault_fail_now() { return atomic_file_cpp::fails_now(); }

bool file_fault_step() { return atomic_file_cpp::step(); }

bool file_fault_stopped() { return atomic_file_cpp::stopped(); }

bool file_faults_armed()
{
    using namespace atomic_file_cpp;
    return fault_stop > 0 || (fail_at > 0 && fail_count < fail_at);
}

Str file_keep_aside(const Str& path) {
    const std::string from = path_native(path);
    for (int n = 1; n <= 999; ++n) {
        Str to = n == 1 ? str_cat_wcs(path, u".bad") : str_fmt(u"%s.bad.%d", path, n);
        if (plat::fs_rename_noreplace(from, path_native(to))) return to;
        if (errno != EEXIST) break;
    }
    return Str();
}

bool file_aside_name(std::string_view name) { return atomic_file_cpp::aside_name(name); }

Str file_keep_aside_in(const Str& dir, const Str& path) {
    namespace af = atomic_file_cpp;
    std::string root = path_native(dir);
    if (!root.empty() && root.back() != '/')
        root += '/';
    const std::string real = af::real_root(root);
    if (real.empty() || !af::stays_in(real, path_native(path)))
        return Str();
    return file_keep_aside(path);
}

Str file_copy_aside(const Str& path) {
    const std::string from = path_native(path);
    for (int n = 1; n <= 999; ++n) {
        Str to = n == 1 ? str_cat_wcs(path, u".bad") : str_fmt(u"%s.bad.%d", path, n);
        if (plat::fs_exists(path_native(to))) continue;
        return plat::fs_copy_file(from, path_native(to), true) ? to : Str();
    }
    return Str();
}

Str text_bytes_problem(std::string_view b) {
    if (b.empty()) return Str(u"it is empty");
    if (b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF')))
        return Str(u"it is UTF-16 text");
    size_t i = 0;
    while (i < b.size()) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c == 0) return str_fmt(u"it holds a zero byte at %d (UTF-16 text?)", static_cast<int32_t>(i));
        size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        bool bad = n == 9 || i + n >= b.size();
        for (size_t k = 1; !bad && k <= n; ++k)
            bad = (static_cast<unsigned char>(b[i + k]) & 0xC0) != 0x80;
        // Overlong forms and UTF-16 halves are no UTF-8 either.
        if (!bad && n == 1) bad = c < 0xC2;
        if (!bad && n == 2) {
            const auto d = static_cast<unsigned char>(b[i + 1]);
            bad = (c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0);
        }
        if (!bad && n == 3) {
            const auto d = static_cast<unsigned char>(b[i + 1]);
            bad = c > 0xF4 || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90);
        }
        if (bad) return str_fmt(u"byte %d is no UTF-8", static_cast<int32_t>(i));
        i += n + 1;
    }
    return Str();
}

int folder_remove_stale_temps(const Str& dir) { return plat::fs_remove_stale_temps_in(path_native(dir)); }
