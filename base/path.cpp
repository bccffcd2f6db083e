#include "base/path.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <string_view>
#include <utility>

#include "base/atomic_file.h"
#include "base/txt.h"
#include "base/utf.h"
#include "platform/fs.h"

namespace {

using sv = std::u16string_view;
constexpr sv::size_type npos = sv::npos;

// is_sep: a path separator of either kind.
bool is_sep(char16_t c) { return c == u'/' || c == u'\\'; }

// last_sep: index of the last separator, npos when none.
sv::size_type last_sep(sv s) { return s.find_last_of(u"/\\"); }

// folders_t: the program's fixed folders, built on first use.
struct folders_t {
    Str raw;       // program folder without a trailing separator
    Str dir;       // program folder with "/"
    Str gfx_abs;   // program folder + "gfx/"
    bool built = false;  // filled already
};

// folders: the one set of fixed folders.
folders_t& folders() {
    static folders_t f;
    return f;
}

// build_folders: fills the fixed folders from a raw program folder.
void build_folders(folders_t& f, const Str& raw) {
    f.raw = raw;
    f.dir = raw;
    f.dir.append(u"/");
    f.gfx_abs = f.dir;
    f.gfx_abs.append(u"gfx/");
    f.built = true;
}

// ensure_folders: the fixed folders, from the executable's path on the first call.
const folders_t& ensure_folders() {
    folders_t& f = folders();
    if (!f.built) {
        Str raw = str_from_utf8(plat::fs_exe_path().c_str());
        raw.remove_file_spec();
        build_folders(f, raw);
    }
    return f;
}

// stem_ends_bf: the name without extension ends in "_b" or "_f".
bool stem_ends_bf(sv name) {
    auto dot = name.rfind(u'.');
    sv stem = dot == npos ? name : name.substr(0, dot);
    return stem.ends_with(u"_b") || stem.ends_with(u"_f");
}

// dir_id_t: the identity of a folder on disk.
using dir_id_t = std::pair<std::uint64_t, std::uint64_t>;

// walk_t: what one dir_list call shares between its levels.
struct walk_t {
    std::vector<Str>& out;        // receiving vector
    const Str& patterns;          // ";"-separated wildcards
    int32_t flags;                // dl_* flags
    const dir_list_fn& fn;        // optional callback
    std::set<dir_id_t> visited;   // folders walked already (links may lead back)
};

// list_level: lists one folder and, unless stopped, its remembered sub-folders.
int32_t list_level(walk_t& w, const Str& folder) {
    if (folder.empty()) return 0;
    Str dir = folder;
    if (!is_sep(dir.at_back(0))) dir.append(u"/");
    std::vector<plat::fs_entry_t> entries;
    if (!plat::fs_list_dir(path_native(dir), entries)) return 0;

    int32_t count = 0;
    bool stopped = false;
    std::vector<Str> subs;
    for (const plat::fs_entry_t& e : entries) {
        Str name = str_from_utf8_view(e.name);
        if (w.fn && !w.fn(dir, name, e.is_dir)) {
            stopped = true;
            break;
        }
        if (e.is_dir && (w.flags & dl_recurse) && w.visited.insert({e.dev, e.ino}).second) subs.push_back(str_cat(dir, name));
        bool candidate = e.is_dir ? (w.flags & dl_folders) != 0 : (w.flags & dl_files) != 0;
        if (!candidate || !wcs_match_list(name.c_str(), w.patterns.c_str(), false)) continue;
        if ((w.flags & dl_skip_bf) && stem_ends_bf(name.view())) continue;
        w.out.push_back((w.flags & dl_full_path) ? str_cat(dir, name) : name);
        ++count;
        if (w.flags & dl_first) {
            stopped = true;
            break;
        }
    }
    if (!stopped)
        for (const Str& sub : subs) count += list_level(w, sub);
    return count;
}

// mods_lister: the mods-aware image listing installed by the resource layer.
image_list_mods_fn& mods_lister() {
    static image_list_mods_fn fn;
    return fn;
}

}  // namespace

const Str& exe_dir_raw() { return ensure_folders().raw; }
const Str& exe_dir() { return ensure_folders().dir; }
const Str& gfx_abs_dir() { return ensure_folders().gfx_abs; }

const Str& gfx_name() {
    static const Str s(u"gfx");
    return s;
}

const Str& gfx_dir() {
    static const Str s(u"gfx/");
    return s;
}

void exe_dir_override(const Str& dir) {
    folders_t& f = folders();
    if (dir.empty()) {
        f.built = false;
        return;
    }
    Str raw = dir;
    while (raw.len() > 1 && is_sep(raw.at_back(0))) raw.drop_back(1);
    build_folders(f, raw);
}

std::string path_native(const Str& path) {
    std::string s = utf8_from_wcs(path.view());
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

Str path_parent(const Str& path) {
    sv s = path.view();
    if (!s.empty() && is_sep(s.back())) s.remove_suffix(1);
    auto pos = last_sep(s);
    if (pos != npos) return Str(s.substr(0, pos + 1));
    pos = s.find(u':');
    if (pos != npos) return Str(s.substr(0, pos + 1));
    return Str();
}

Str path_stem(const Str& path) {
    sv s = path.view();
    auto sep = last_sep(s);
    sv name = sep == npos ? s : s.substr(sep + 1);
    auto dot = name.rfind(u'.');
    return Str(dot == npos ? name : name.substr(0, dot));
}

Str path_ext(const Str& path) {
    sv s = path.view();
    auto dot = s.rfind(u'.');
    auto sep = last_sep(s);
    if (dot == npos || (sep != npos && dot < sep)) return Str();
    return Str(s.substr(dot + 1));
}

Str path_no_ext(const Str& path) {
    sv s = path.view();
    auto dot = s.rfind(u'.');
    return Str(dot == npos ? s : s.substr(0, dot));
}

Str path_set_ext(const Str& path, const Str& ext) {
    sv s = path.view();
    auto dot = s.rfind(u'.');
    auto sep = last_sep(s);
    if (dot != npos && (sep == npos || dot > sep)) s = s.substr(0, dot);
    Str r(s);
    if (!ext.empty()) {
        r.append(u".");
        r.append(ext);
    }
    return r;
}

Str path_join(const Str& folder, const Str& name, const char16_t* ext) {
    Str r = folder;
    if (r.empty() || !is_sep(r.at_back(0))) r.append(u"/");
    r.append(name);
    if (ext && *ext) {
        r.append(u".");
        r.append(ext);
    }
    return r;
}

bool path_split(const Str& path, Str& folder, Str& name, Str& ext) {
    sv s = path.view();
    auto sep = last_sep(s);
    if (sep == npos) {
        folder = path;
        return false;
    }
    folder.assign_view(s.substr(0, sep));
    sv rest = s.substr(sep + 1);
    auto dot = rest.rfind(u'.');
    name.assign_view(dot == npos ? rest : rest.substr(0, dot));
    ext.assign_view(dot == npos ? sv() : rest.substr(dot + 1));
    return true;
}

Str dir_slash(const Str& path) {
    if (!path.empty() && is_sep(path.at_back(0))) return path;
    return str_cat_wcs(path, u"\\");
}

int32_t folder_name_pos(const Str& path, const Str& folder) {
    Str a = str_cat_wcs(folder, u"/"), b = str_cat_wcs(folder, u"\\");
    return std::max(path.rfind(a.c_str()), path.rfind(b.c_str()));
}

Str name_after_folder(const Str& path, const Str& folder) {
    int32_t pos = folder_name_pos(path, folder);
    if (pos < 0) return Str();
    sv rest = path.view().substr(static_cast<size_t>(pos) + static_cast<size_t>(folder.len()) + 1);
    auto dot = rest.rfind(u'.');
    auto sep = last_sep(rest);
    if (dot != npos && (sep == npos || dot > sep)) rest = rest.substr(0, dot);
    return Str(rest);
}

bool file_exists(const Str& path) { return plat::fs_exists(path_native(path)); }

bool path_exists(const Str& path) {
    if (path.empty()) return false;
    sv s = path.view();
    // The root "/" keeps its separator: without it nothing would be left to test.
    if (s.size() > 1 && is_sep(s.back())) s.remove_suffix(1);
    return plat::fs_exists(path_native(Str(s)));
}

bool file_find_ext(Str& out, const Str& base, const std::vector<Str>& exts) {
    for (const Str& ext : exts) {
        out = str_fmt(u"%s.%s", base, ext);
        if (file_exists(out)) return true;
    }
    return false;
}

bool dir_create_all(const Str& path) {
    if (path.empty()) return false;
    // Never a folder made through a link that leads out of a save's folder being written.
    if (!file_set_holds(path)) return false;
    Str parent = path_parent(path);
    // A relative name has no parent text: it is created in the current folder.
    if (!parent.empty() && !path_exists(parent) && !dir_create_all(parent)) return false;
    return plat::fs_make_dir(path_native(path));
}

bool dir_ensure(const Str& path) {
    if (path.empty()) return false;
    return path_exists(path) || dir_create_all(path);
}

Str file_time_text(const Str& path) {
    std::tm t{};
    if (!plat::fs_mtime_local(path_native(path), t)) return Str();
    return str_fmt(u"%04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
}

int32_t dir_list(std::vector<Str>& out, const Str& folder, const Str& patterns, int32_t flags, const dir_list_fn& fn) {
    walk_t w{out, patterns, flags, fn, {}};
    std::uint64_t dev = 0, ino = 0;
    if (plat::fs_dir_id(path_native(folder), dev, ino)) w.visited.insert({dev, ino});
    int32_t count = list_level(w, folder);
    if (flags & dl_sort) std::stable_sort(out.begin(), out.end(), str_less_t());
    return count;
}

std::vector<Str> dir_list_new(const Str& folder, const Str& patterns, int32_t flags, const dir_list_fn& fn) {
    std::vector<Str> out;
    dir_list(out, folder, patterns, flags, fn);
    return out;
}

int32_t dir_list_path(std::vector<Str>& out, const Str& path, int32_t flags, const dir_list_fn& fn) {
    sv s = path.view();
    auto sep = last_sep(s);
    if (sep == npos) return 0;
    return dir_list(out, Str(s.substr(0, sep + 1)), Str(s.substr(sep + 1)), flags, fn);
}

void dir_list_each(std::vector<Str>& out, const std::vector<Str>& folders, const Str& patterns, int32_t flags,
                   const dir_list_fn& fn) {
    for (const Str& f : folders) dir_list(out, f, patterns, flags, fn);
}

void image_list_set_mods(image_list_mods_fn fn) { mods_lister() = std::move(fn); }

void image_list(std::vector<Str>& out, const Str& folder, int32_t flags) {
    static const Str patterns(u"*.png;*.jpg");
    flags |= dl_recurse | dl_files | dl_full_path;
    if (flags & il_plain) {
        dir_list(out, folder, patterns, flags);
        return;
    }
    Str sub = str_cat(gfx_dir(), folder);
    if (mods_lister()) {
        mods_lister()(out, sub, patterns, flags);
        return;
    }
    // Without the resource layer only the program folder can be listed.
    if (flags & il_program) {
        std::vector<Str> found;
        dir_list(found, str_cat(exe_dir(), sub), patterns, flags & ~dl_sort);
        out.insert(out.end(), found.begin(), found.end());
        if (flags & dl_sort) std::stable_sort(out.begin(), out.end(), str_less_t());
    }
}

bool dir_copy(const Str& from, const Str& to, int32_t flags) {
    std::string src = path_native(from), dst = path_native(to);
    if (!plat::fs_is_dir(dst) && !plat::fs_make_dir(dst)) return false;
    if (src.empty() || src.back() != '/') src += '/';
    if (dst.back() != '/') dst += '/';
    std::uint64_t dst_dev = 0, dst_ino = 0;
    plat::fs_dir_id(dst, dst_dev, dst_ino);
    std::vector<plat::fs_entry_t> entries;
    if (!plat::fs_list_dir(src, entries)) return false;
    for (const plat::fs_entry_t& e : entries) {
        // Links are not followed, to files or folders: a copy holds only what the source itself holds.
        if (e.is_link) continue;
        if (e.is_dir) {
            // A target inside the source is not copied into itself.
            if (!(flags & dir_recurse) || (e.dev == dst_dev && e.ino == dst_ino)) continue;
            if (!dir_copy(str_from_utf8((src + e.name).c_str()), str_from_utf8((dst + e.name).c_str()), flags)) return false;
        } else if (flags & dir_files) {
            if (!file_fault_step() || file_fault_fail_now()) return false;
            plat::fs_make_normal(dst + e.name);
            if (!plat::fs_copy_file(src + e.name, dst + e.name, (flags & dir_overwrite) == 0)) return false;
        }
    }
    return true;
}

void dir_remove(const Str& folder, int32_t flags) {
    // A writer stopped by the test seam is a killed one: it removes nothing after the stop.
    if (file_fault_stopped()) return;
    plat::fs_remove_tree(path_native(folder), (flags & dir_recurse) != 0, (flags & dir_files) != 0, (flags & dir_self) != 0);
}

int32_t files_remove(const Str& path) {
    std::vector<Str> found;
    dir_list_path(found, path, dl_recurse | dl_files | dl_full_path);
    int32_t count = 0;
    for (const Str& f : found) {
        std::string native = path_native(f);
        plat::fs_make_normal(native);
        if (plat::fs_remove_file(native)) ++count;
    }
    return count;
}
