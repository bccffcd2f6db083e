#include "app/res.h"

#include <string_view>
#include <unordered_map>

#include "base/path.h"

namespace {

using sv = std::u16string_view;

// Is separator: either kind of path separator.
bool is_sep(char16_t c) { return c == u'/' || c == u'\\'; }

// Mods cache: the mod folders and the program folder they were read for.
struct mods_cache_t {
    Str for_dir;              // exe_dir() when read
    std::vector<Str> folders; // full paths, no trailing separator
    bool read = false;        // filled already
};

// Mods cache: the one list of mod folders.
mods_cache_t& mods_cache()
{
    static mods_cache_t c;
    return c;
}

// Joins a folder (without trailing separator) and a relative path with "/".
Str join(const Str& folder, const Str& rel)
{
    Str out = folder;
    out.push_back(u'/');
    out.append(rel);
    return out;
}

// Relative folder without trailing separators.
Str trim_folder(const Str& rel)
{
    sv s = rel.view();
    while (!s.empty() && is_sep(s.back()))
        s.remove_suffix(1);
    return Str(s);
}

// Relative name of an entry that was in the list before: its path after the last occurrence of
// the listed folder, without extension.
Str entry_rel_name(const Str& entry, const Str& rel_folder)
{
    if (folder_name_pos(entry, rel_folder) >= 0)
        return name_after_folder(entry, rel_folder);
    return path_no_ext(entry);
}

// Relative name of an entry just listed under a folder: the path below that folder (a nested
// folder that repeats the folder's name stays part of it), without extension.
Str listed_rel_name(const Str& entry, const Str& listed_dir)
{
    sv e = entry.view(), d = listed_dir.view();
    if (!e.starts_with(d))
        return path_no_ext(entry);
    e.remove_prefix(d.size());
    while (!e.empty() && is_sep(e.front()))
        e.remove_prefix(1);
    size_t dot = e.rfind(u'.');
    size_t sep = e.find_last_of(u"/\\");
    if (dot != sv::npos && (sep == sv::npos || dot > sep))
        e = e.substr(0, dot);
    return Str(e);
}

// Tries base + "." + ext for each extension; true with the first that exists.
bool find_with_exts(Str& out, const Str& base, const std::vector<Str>& exts)
{
    for (const Str& ext : exts) {
        Str cand = base;
        cand.push_back(u'.');
        cand.append(ext);
        if (file_exists(cand)) {
            out = std::move(cand);
            return true;
        }
    }
    return false;
}

}  // namespace

const std::vector<Str>& mods_folders()
{
    mods_cache_t& c = mods_cache();
    // The real program folder never moves; tests point it elsewhere and must not see stale mods.
    if (!c.read || !c.for_dir.equals(exe_dir())) {
        c.folders.clear();
        c.for_dir = exe_dir();
        dir_list(c.folders, str_cat_wcs(exe_dir(), u"mods"), Str(u"*"), dl_folders | dl_full_path);
        for (Str& f : c.folders)
            f = trim_folder(f);
        c.read = true;
    }
    return c.folders;
}

void mods_forget() { mods_cache() = mods_cache_t{}; }

const std::vector<Str>& font_exts()
{
    static const std::vector<Str> exts{Str(u"ttf"), Str(u"otf")};
    return exts;
}

const std::vector<Str>& snd_exts()
{
    static const std::vector<Str> exts{Str(u"ogg"), Str(u"mp3"), Str(u"wav")};
    return exts;
}

bool res_rel_safe(const Str& rel)
{
    sv s = rel.view();
    if (s.empty() || is_sep(s.front()))
        return false;
    if (s.size() >= 2 && s[1] == u':')  // a drive
        return false;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = start;
        while (end < s.size() && !is_sep(s[end]))
            ++end;
        if (s.substr(start, end - start) == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

bool res_path_inside(const Str& path)
{
    const Str& dir = exe_dir();
    sv p = path.view(), d = dir.view();
    if (!p.starts_with(d))
        return false;
    return res_rel_safe(Str(p.substr(d.size())));
}

bool mods_find_file(Str& out, const Str& rel)
{
    if (!res_rel_safe(rel))
        return false;
    const std::vector<Str>& mods = mods_folders();
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) {
        Str cand = join(*it, rel);
        if (file_exists(cand)) {
            out = std::move(cand);
            return true;
        }
    }
    Str own = str_cat(exe_dir(), rel);
    if (!file_exists(own))
        return false;
    out = std::move(own);
    return true;
}

bool mods_find_res(Str& out, const Str& rel, const std::vector<Str>& exts)
{
    if (!res_rel_safe(rel))
        return false;
    const std::vector<Str>& mods = mods_folders();
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        if (find_with_exts(out, join(*it, rel), exts))
            return true;
    return find_with_exts(out, str_cat(exe_dir(), rel), exts);
}

void mods_list_files(std::vector<Str>& out, const Str& rel_folder, const Str& patterns, int32_t flags)
{
    Str rel = trim_folder(rel_folder);
    if (!rel.empty() && !res_rel_safe(rel))
        return;
    const int32_t list_flags = flags & ~(mods_lf_program | mods_lf_mods);
    const size_t before = out.size();
    const Str own_dir = rel.empty() ? exe_dir() : str_cat(exe_dir(), rel);
    if (flags & mods_lf_program)
        dir_list(out, own_dir, patterns, list_flags);
    if (!(flags & mods_lf_mods))
        return;
    // Names already in the list, so that each mod entry finds its twin in one step.
    std::unordered_map<Str, size_t> by_name;
    for (size_t i = 0; i < out.size(); ++i)
        by_name.emplace(i < before ? entry_rel_name(out[i], rel) : listed_rel_name(out[i], own_dir), i);
    for (const Str& mod : mods_folders()) {
        Str dir = rel.empty() ? mod : join(mod, rel);
        if (!path_exists(dir))
            continue;
        std::vector<Str> found;
        dir_list(found, dir, patterns, list_flags);
        for (Str& entry : found) {
            Str name = listed_rel_name(entry, dir);
            if (auto it = by_name.find(name); it != by_name.end()) {
                out[it->second] = std::move(entry);
            } else {
                by_name.emplace(std::move(name), out.size());
                out.push_back(std::move(entry));
            }
        }
    }
}

void res_search_paths(std::vector<Str>& out, const Str& rel)
{
    out.clear();
    if (!res_rel_safe(rel))
        return;
    out.push_back(str_cat(exe_dir(), rel));
    for (const Str& mod : mods_folders())
        out.push_back(join(mod, rel));
}

void mods_install_image_list()
{
    image_list_set_mods([](std::vector<Str>& out, const Str& folder, const Str& patterns, int32_t flags) {
        size_t before = out.size();
        mods_list_files(out, folder, patterns, flags);
        return static_cast<int32_t>(out.size() - before);
    });
}
