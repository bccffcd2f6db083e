// Resource look-up: every picture, sound, music file and font is found by a relative
// name, and a folder under "mods" may replace or add any of them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

// Mods listing flag: list the program folder's own files (as image_list's il_program).
inline constexpr int32_t mods_lf_program = 0x40000;
// Mods listing flag: list every mod folder, a mod's file replacing one of the same name (il_mods).
inline constexpr int32_t mods_lf_mods = 0x80000;

// Mods folders: full paths of the folders directly inside "<program>/mods", sorted; read on
// first use and kept (a program folder moved by a test is read anew).
const std::vector<Str>& mods_folders();
// Mods forget: drops the list read, so that the next use reads the "mods" folder again (tests).
void mods_forget();
// Font extensions: "ttf", "otf".
const std::vector<Str>& font_exts();
// Sound extensions: "ogg", "mp3", "wav".
const std::vector<Str>& snd_exts();

// Resource relative name safe: a relative path that cannot leave the folder it is joined to
// (not empty, no leading separator or drive, no ".." element).
bool res_rel_safe(const Str& rel);
// Resource path inside: a full path that lies below the program folder without any ".." element.
bool res_path_inside(const Str& path);

// Mods find file: the full path of a relative path (with extension), the last mod folder first,
// then the program folder; false (out unchanged) when none exists.
bool mods_find_file(Str& out, const Str& rel);
// Mods find resource: like mods_find_file for a path without extension; in each folder the
// extensions are tried in list order.
bool mods_find_res(Str& out, const Str& rel, const std::vector<Str>& exts);
// Mods list files: appends the entries of a relative folder matching the ";"-separated patterns
// (dir_list flags plus mods_lf_program and mods_lf_mods); a mod's entry replaces an entry of the
// same relative name (its path below the listed folder, without extension), else it is appended.
void mods_list_files(std::vector<Str>& out, const Str& rel_folder, const Str& patterns, int32_t flags);
// Resource search paths: the full paths at which a relative path is looked for, the program
// folder's first, then each mod folder in list order.
void res_search_paths(std::vector<Str>& out, const Str& rel);

// Mods install image listing: makes image_list (base/path.h) list through the mod folders.
void mods_install_image_list();
