// Paths and folders: the program folder, path texts, existence tests, folder creation,
// folder walks, copying and removing. "/" and "\" both separate; the program writes "/".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/str.h"

// Directory list flags of dir_list.
inline constexpr int32_t dl_recurse = 0x1;  // walk sub-folders after the folder itself
inline constexpr int32_t dl_files = 0x2;  // report files
inline constexpr int32_t dl_folders = 0x4;  // report folders
inline constexpr int32_t dl_first = 0x10;  // stop after the first match
inline constexpr int32_t dl_full_path = 0x400;  // report folder + name instead of the bare name
inline constexpr int32_t dl_sort = 0x800;  // sort the whole output vector when done
inline constexpr int32_t dl_skip_bf = 0x100000;  // skip files whose stem ends in "_b" or "_f"
// Image list flags of image_list (location of the listing).
inline constexpr int32_t il_plain = 0x10000;  // list the folder as given, without mods
inline constexpr int32_t il_program = 0x40000;  // the program folder's gfx
inline constexpr int32_t il_mods = 0x80000;  // the mod folders' gfx

// Executable directory without a trailing separator.
const Str& exe_dir_raw();
// Executable directory followed by "/": every file the program uses lies under it.
const Str& exe_dir();
// Graphics folder name ("gfx").
const Str& gfx_name();
// Graphics directory relative to the program folder ("gfx/").
const Str& gfx_dir();
// Graphics absolute directory: exe_dir + "gfx/".
const Str& gfx_abs_dir();
// Executable directory override: points the program folder elsewhere (tests); "" restores the real one.
void exe_dir_override(const Str& dir);

// Path native: the UTF-8 POSIX path of a program path ("\" becomes "/").
std::string path_native(const Str& path);

// Path parent: the text up to and including the last separator (one trailing separator ignored);
// without one, up to and including a drive ":"; else "".
Str path_parent(const Str& path);
// Path stem: the last element without its extension.
Str path_stem(const Str& path);
// Path extension: the text after the last "." when it follows the last separator; else "".
Str path_ext(const Str& path);
// Path without extension: cut at the last "." wherever it is.
Str path_no_ext(const Str& path);
// Path set extension: the extension replaced (an empty one removes it).
Str path_set_ext(const Str& path, const Str& ext);
// Path join: folder, "/" unless it ends in a separator, name, then "." + extension when given.
Str path_join(const Str& folder, const Str& name, const char16_t* ext = nullptr);
// Path split: folder before the last separator, name up to its last ".", extension after it;
// false when there is no separator (folder then holds the whole path).
bool path_split(const Str& path, Str& folder, Str& name, Str& ext);
// Directory slash: the path ending in a separator ("\" added when missing; "\" for "").
Str dir_slash(const Str& path);
// Folder name position: the later of the last occurrences of name + "/" and name + "\"; -1 when none.
int32_t folder_name_pos(const Str& path, const Str& folder);
// Name after folder: the text after the folder name and its separator, extension removed; "" when absent.
Str name_after_folder(const Str& path, const Str& folder);

// File exists: anything at the path can be reached.
bool file_exists(const Str& path);
// Path exists: like file_exists with one trailing separator removed; false for "".
bool path_exists(const Str& path);
// File find extension: out = base + "." + ext for the first extension of the list that exists.
bool file_find_ext(Str& out, const Str& base, const std::vector<Str>& exts);
// Directory create all: creates the folder and its missing parents; false when it existed already.
// (Nothing is made through a link that leads out of an open file set's folder: see file_set_holds.)
bool dir_create_all(const Str& path);
// Directory ensure: true when the folder exists or could be created with its parents.
bool dir_ensure(const Str& path);
// File time text: the last modification time in local time, "%04d-%02d-%02d %02d:%02d"; "" when missing.
Str file_time_text(const Str& path);

// Directory list callback: (folder ending in "/", entry name, is folder); false stops the walk.
using dir_list_fn = std::function<bool(const Str& folder, const Str& name, bool is_dir)>;

// Directory list: appends the matching entries of a folder (";"-separated wildcards, ASCII case
// ignored) and returns how many were added, sub-folders included. Entries come in a stable
// sorted order; a folder reached twice through links is walked once.
int32_t dir_list(std::vector<Str>& out, const Str& folder, const Str& patterns, int32_t flags,
                 const dir_list_fn& fn = nullptr);
// Directory list new: a new vector filled by dir_list.
std::vector<Str> dir_list_new(const Str& folder, const Str& patterns, int32_t flags, const dir_list_fn& fn = nullptr);
// Directory list path: folder and patterns joined by the path's last separator.
int32_t dir_list_path(std::vector<Str>& out, const Str& path, int32_t flags, const dir_list_fn& fn = nullptr);
// Directory list each: dir_list for every folder of a list into the same vector.
void dir_list_each(std::vector<Str>& out, const std::vector<Str>& folders, const Str& patterns, int32_t flags,
                   const dir_list_fn& fn = nullptr);

// Image list mods function: the mods-aware listing that the resource layer installs
// (out, folder under gfx, patterns, flags with the location bits); returns the count added.
using image_list_mods_fn = std::function<int32_t(std::vector<Str>& out, const Str& folder, const Str& patterns,
                                                 int32_t flags)>;
// Image list mods set: installs the mods-aware listing (an empty function restores the fallback).
void image_list_set_mods(image_list_mods_fn fn);
// Image list: the "*.png;*.jpg" files under a folder, recursive with full paths.
void image_list(std::vector<Str>& out, const Str& folder, int32_t flags);

// Directory copy and remove flags.
inline constexpr int32_t dir_recurse = 0x1;    // into the sub-folders
inline constexpr int32_t dir_files = 0x2;      // the files too (copied, or deleted)
inline constexpr int32_t dir_self = 0x4;       // dir_remove: the folder itself too
inline constexpr int32_t dir_overwrite = 0x8;  // dir_copy: over files already there
// The whole folder: its tree and its files; removing, the folder too.
inline constexpr int32_t dir_whole = dir_recurse | dir_files;

// Directory copy: copies a folder (dir_recurse, dir_files, dir_overwrite), never a link in it (to a
// file or a folder, at any depth); false at the first failure.
bool dir_copy(const Str& from, const Str& to, int32_t flags);
// Directory remove: dir_recurse, dir_files, dir_self; symbolic links are deleted as entries and
// never followed.
void dir_remove(const Str& folder, int32_t flags);
// Files remove: deletes the files matching a path with patterns, recursively; returns how many.
int32_t files_remove(const Str& path);
