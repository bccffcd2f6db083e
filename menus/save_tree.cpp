#include "menus/save_tree.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "base/kv_check.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/utf.h"
#include "battle/loop/btl_state.h"
#include "menus/pty_files.h"
#include "menus/roster_files.h"
#include "menus/slot_check.h"
#include "platform/fs.h"

namespace save_tree {

// Is directory: a folder exists at the program path.
bool is_dir(const Str& path) { return plat::fs_is_dir(path_native(path)); }

// Path without its trailing separator.
Str no_slash(const Str& path)
{
    Str r = path;
    int32_t n = r.len();
    if (n > 1 && (r.at(n - 1) == u'/' || r.at(n - 1) == u'\\'))
        r.drop_back(1);
    return r;
}

// Name number: N of a folder named prefix + N, where N is a number of at least min written plainly
// (no sign, no leading zero, no trailing text, within int32); -1 otherwise.
int32_t name_number(std::string_view name, std::string_view prefix, int32_t min)
{
    if (!name.starts_with(prefix))
        return -1;
    name.remove_prefix(prefix.size());
    if (name.empty() || name.size() > 10 || name[0] == '0')
        return -1;
    int64_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    if (n > std::numeric_limits<int32_t>::max() || n < min)
        return -1;
    return static_cast<int32_t>(n);
}

// Numbered folders: the numbers of the sub-folders of a folder named prefix + N, ascending; with
// need set, none at all (nullopt) unless a sub-folder of that name is there too.
std::optional<std::vector<int32_t>> numbered_folders(const Str& folder, std::string_view prefix, int32_t min,
                                      std::string_view need = {}, bool links = true)
{
    // One plain listing per folder: the load dialog lists every slot of every game.
    std::vector<plat::fs_entry_t> entries;
    plat::fs_list_dir(path_native(folder), entries);
    std::vector<int32_t> out;
    bool found = need.empty();
    for (const plat::fs_entry_t& e : entries) {
        if (!e.is_dir || (e.is_link && !links))
            continue;
        found = found || e.name == need;
        int32_t n = name_number(e.name, prefix, min);
        if (n >= 0)
            out.push_back(n);
    }
    if (!found)
        return std::nullopt;
    std::sort(out.begin(), out.end());
    return out;
}

// Swap names of a slot folder (without its "/"): the copy being made and the slot it replaces. No
// listing takes them for slots: a slot's name ends in its digits or "auto_save".
Str swap_new(const Str& slot) { return str_cat_wcs(slot, u".new"); }
Str swap_old(const Str& slot) { return str_cat_wcs(slot, u".old"); }

// Swap rename: one step of a swap; the test seam can stop the copy here as a kill would.
bool swap_rename(const Str& from, const Str& to) { return file_fault_step() && plat::fs_rename(path_native(from), path_native(to)); }

// The last-used pair of the current world kind.
int32_t& last_game() { return world_kind == wk_generated ? last_adv2 : last_adv; }
int32_t& last_slot() { return world_kind == wk_generated ? last_adv2_sub : last_adv_sub; }

// Saves lock: the lock file this copy holds (or found held), its descriptor and the other holder.
struct saves_lock_t {
    std::string path;      // the lock file's native path
    int fd = -1;           // held while >= 0
    long holder = 0;       // the other copy's process id (0 unknown)
    bool elsewhere = false;  // another copy holds it
};
saves_lock_t& saves_lock()
{
    static saves_lock_t l;
    return l;
}

// Save configuration path: program folder + "saves/save_cfg.txt".
Str save_cfg_path() { return str_cat_wcs(exe_dir(), u"saves/save_cfg.txt"); }

}  // namespace save_tree

Str save_game_dir(int32_t game)
{
    if (world_kind == wk_generated)
        return str_fmt(u"%ssaves/adventures/adventure_%d/", exe_dir(), game);
    return str_fmt(u"%ssaves/profile_%d/adventure_%d/", exe_dir(), save_profile, game);
}

Str save_slot_dir(int32_t game, int32_t slot)
{
    if (slot > 1)
        return str_fmt(u"%ssave_%d/", save_game_dir(game), slot);
    return str_cat_wcs(save_game_dir(game), u"auto_save/");
}

Str cur_save_slot_dir() { return save_slot_dir(cur_game_id, cur_slot); }

Str saves_root_dir()
{
    if (world_kind == wk_generated)
        return str_cat_wcs(exe_dir(), u"saves/adventures/");
    return str_fmt(u"%ssaves/profile_%d/", exe_dir(), save_profile);
}

std::vector<int32_t> list_game_ids() { return *save_tree::numbered_folders(saves_root_dir(), "adventure_", 1); }

std::vector<int32_t> list_game_slots(int32_t game)
{
    // Numbers of 1 and below name "auto_save/": a folder "save_1" would list the automatic slot twice.
    std::optional<std::vector<int32_t>> out = save_tree::numbered_folders(save_game_dir(game), "save_", 2, "auto_save", false);
    if (!out)
        return {};
    out->insert(out->begin(), 1);
    return *out;
}

std::vector<save_ref_t> game_slot_refs(int32_t game)
{
    std::vector<save_ref_t> out;
    for (int32_t slot : list_game_slots(game))
        out.push_back({game, slot});
    return out;
}

std::vector<save_ref_t> all_slot_refs()
{
    std::vector<save_ref_t> out;
    for (int32_t game : list_game_ids()) {
        std::vector<save_ref_t> refs = game_slot_refs(game);
        out.insert(out.end(), refs.begin(), refs.end());
    }
    return out;
}

int32_t game_slot_count(int32_t game) { return static_cast<int32_t>(list_game_slots(game).size()); }

int32_t first_free_slot(int32_t game)
{
    int32_t slot = save_slot_first_user;
    while (slot < std::numeric_limits<int32_t>::max() && path_exists(save_slot_dir(game, slot)))
        ++slot;
    return slot;
}

bool resolve_save_ref(save_ref_t& ref)
{
    if (ref.game == save_game_last) {
        ref.game = save_tree::last_game();
        ref.slot = save_tree::last_slot();
    }
    if (ref.game <= 0 || ref.game == save_game_new) {
        // Gaps left by deleted games are reused.
        ref.game = 1;
        ref.slot = 1;
        while (ref.game < std::numeric_limits<int32_t>::max() && path_exists(save_game_dir(ref.game)))
            ++ref.game;
        return true;
    }
    if (path_exists(save_slot_dir(ref.game, ref.slot)))
        return false;
    if (ref.slot != 1) {
        ref.slot = 1;
        return !path_exists(save_slot_dir(ref.game, 1));
    }
    return true;
}

bool adv_save_exists(int32_t game)
{
    save_ref_t ref{game, 1};
    return !resolve_save_ref(ref);
}

bool adv2_save_exists(int32_t game)
{
    world_kind = wk_generated;
    bool found = adv_save_exists(game);
    world_kind = wk_fixed;
    return found;
}

void set_cur_save(int32_t game, int32_t slot)
{
    cur_game_id = game;
    cur_slot = slot;
}

slot_copy_t copy_save_slot(int32_t game, int32_t from_slot, int32_t to_slot, Str* why)
{
    using save_tree::is_dir;
    Str from = save_tree::no_slash(save_slot_dir(game, from_slot));
    Str to = save_tree::no_slash(save_slot_dir(game, to_slot));
    // Slots 0 and 1 are one folder: emptying the target would empty the source and lose the save.
    if (from == to || !is_dir(from))
        return sc_nothing;
    // Deliberately not "empty the target, then copy": a stop in between would lose both the old
    // target and the copy. The copy is made beside the target and swapped in whole.
    slot_tidy(to);
    folder_finish(str_cat_wcs(from, u"/"));
    const Str fresh = save_tree::swap_new(to), old = save_tree::swap_old(to);
    // What failed, with the system's reason taken before the clean-up can change it.
    const auto failed = [&](const Str& path) {
        const int err = errno != 0 ? errno : ENOSPC;
        if (why)
            *why = str_fmt(u"%s: %s", Str(path.view().substr(path_parent(path).view().size())), file_error_text(err));
        return sc_failed;
    };
    errno = 0;
    dir_create_all(fresh);
    if (!dir_copy(from, fresh, dir_whole | dir_overwrite)) {
        const slot_copy_t r = failed(fresh);
        dir_remove(fresh, dir_whole | dir_self);
        return r;
    }
    const bool had = is_dir(to);
    errno = 0;
    if (had && !save_tree::swap_rename(to, old)) {
        const slot_copy_t r = failed(to);
        dir_remove(fresh, dir_whole | dir_self);
        return r;
    }
    errno = 0;
    if (!save_tree::swap_rename(fresh, to)) {
        const slot_copy_t r = failed(to);
        if (had)
            save_tree::swap_rename(old, to);
        dir_remove(fresh, dir_whole | dir_self);
        return r;
    }
    if (had && file_fault_step())
        dir_remove(old, dir_whole | dir_self);
    return sc_copied;
}

void slot_tidy(const Str& slot)
{
    using save_tree::is_dir;
    if (saves_held_elsewhere())
        return;
    const Str fresh = save_tree::swap_new(slot), old = save_tree::swap_old(slot);
    // A slot folder that is a link is no slot of the game's: nothing is tidied, read or written in
    // what it leads to. The link itself (never its target) is set aside and said.
    for (const Str& path : {slot, old, fresh}) {
        const std::string native = path_native(path);
        if (!plat::fs_is_link(native))
            continue;
        const std::string to = plat::fs_real_path(native);
        const Str kept = file_keep_aside(path);
        const Str name = slot_file_name(exe_dir(), path);
        const Str leads = to.empty() ? Str(u"leads nowhere") : str_fmt(u"leads to %S", to.c_str());
        pf_tell(kept.empty() ? str_fmt(u"The save folder %s is a link, not a folder of the game's own (it %s), and "
                                       u"could not be kept aside: it is neither read nor written.",
                                       name, leads)
                             : str_fmt(u"The save folder %s is a link, not a folder of the game's own (it %s), and "
                                       u"was kept as %s: it is neither read nor written.",
                                       name, leads, slot_file_name(exe_dir(), kept)));
    }
    // Moved aside and the copy not yet in its place: the old slot comes back whole.
    if (is_dir(old) && !path_exists(slot))
        plat::fs_rename(path_native(old), path_native(slot));
    if (is_dir(old))
        dir_remove(old, dir_whole | dir_self);
    if (is_dir(fresh))
        dir_remove(fresh, dir_whole | dir_self);
    if (is_dir(slot))
        folder_finish(str_cat_wcs(slot, u"/"));
}

bool folder_finish(const Str& dir)
{
    if (saves_held_elsewhere())
        return true;
    std::vector<folder_aside_t> aside;
    const bool ok = file_set_finish(dir, &aside);
    for (const folder_aside_t& a : aside) {
        debug_print(str_fmt(u"%s: %s", a.path, a.why));
        const Str name = slot_file_name(dir, a.path);
        pf_tell(a.kept.empty()
                    ? str_fmt(u"The save file %s is not the game's own (%s) and could not be kept aside: the game goes "
                              u"on without it.",
                              name, a.why)
                    : str_fmt(u"The save file %s is not the game's own (%s) and was kept as %s: the game goes on "
                              u"without it.",
                              name, a.why, slot_file_name(dir, a.kept)));
    }
    return ok;
}

bool saves_lock_take()
{
    save_tree::saves_lock_t& l = save_tree::saves_lock();
    const Str saves = str_cat_wcs(exe_dir(), u"saves/");
    const std::string path = path_native(str_fmt(u"%sprofile_%d.lock", saves, save_profile));
    // Held already by this copy (a start-up run again).
    if (l.fd >= 0 && l.path == path)
        return true;
    plat::fs_unlock(l.fd);
    l = {path, -1, 0, false};
    dir_ensure(saves);
    l.fd = plat::fs_try_lock(path, l.holder);
    // A lock that cannot be made at all (a read-only folder) stops nothing: no other copy is known.
    l.elsewhere = l.fd == -1;
    if (l.elsewhere)
        pf_tell(saves_held_text());
    return !l.elsewhere;
}

bool saves_held_elsewhere() { return save_tree::saves_lock().elsewhere; }

Str saves_held_text()
{
    const long pid = save_tree::saves_lock().holder;
    const Str who = pid > 0 ? str_fmt(u"Another copy of the game (process %d)", static_cast<int32_t>(pid))
                            : Str(u"Another copy of the game");
    return str_fmt(u"%s is running on this profile: this copy saves nothing. Close the other copy and start this "
                   u"one again to save.",
                   who);
}

void saves_tidy()
{
    // The other copy's saves are its own to finish.
    if (saves_held_elsewhere())
        return;
    for (const Str& root : {str_cat_wcs(exe_dir(), u"saves/adventures/"), str_fmt(u"%ssaves/profile_%d/", exe_dir(), save_profile)}) {
        std::vector<plat::fs_entry_t> games;
        plat::fs_list_dir(path_native(root), games);
        for (const plat::fs_entry_t& g : games) {
            if (!g.is_dir || save_tree::name_number(g.name, "adventure_", 1) < 0)
                continue;
            const Str game = str_fmt(u"%s%S/", root, g.name.c_str());
            std::vector<plat::fs_entry_t> slots;
            plat::fs_list_dir(path_native(game), slots);
            std::vector<std::string> done;
            for (const plat::fs_entry_t& e : slots) {
                if (!e.is_dir)
                    continue;
                std::string name = e.name;
                // A swap's leftovers name their slot.
                if (name.ends_with(".new") || name.ends_with(".old"))
                    name.resize(name.size() - 4);
                if (name != "auto_save" && save_tree::name_number(name, "save_", 2) < 0)
                    continue;
                if (std::find(done.begin(), done.end(), name) != done.end())
                    continue;
                done.push_back(name);
                slot_tidy(str_fmt(u"%s%S", game, name.c_str()));
            }
        }
    }
}

void delete_game_dir() { dir_remove(save_game_dir(cur_game_id), dir_whole | dir_self); }

bool write_ver_file(const Str& folder)
{
    return file_write_text(str_fmt(u"%d", save_ver_current), str_cat_wcs(folder, u"ver.txt"), fe_narrow);
}

void read_ver_file(const Str& folder)
{
    Str path = str_cat_wcs(folder, u"ver.txt");
    Str text;
    if (!file_exists(path) || !file_read_text(text, path, fo_text | fo_unicode)) {
        save_ver = 1;
        return;
    }
    // The leading decimal number, 0 without one; a number too large for the version stops growing.
    const char16_t* p = text.c_str();
    while (*p == u' ' || *p == u'\t' || *p == u'\r' || *p == u'\n')
        ++p;
    bool neg = *p == u'-';
    if (*p == u'-' || *p == u'+')
        ++p;
    int64_t v = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p)
        v = std::min<int64_t>(v * 10 + (*p - u'0'), std::numeric_limits<int32_t>::max());
    save_ver = static_cast<int32_t>(neg ? -v : v);
}

game_vars_hooks_t& game_vars_hooks()
{
    static game_vars_hooks_t hooks;
    return hooks;
}

void game_vars_put(const Str& folder)
{
    if (const auto& f = game_vars_hooks().write)
        f(folder);
    else
        game_vars_write(folder);
}

void game_vars_get(const Str& folder)
{
    if (const auto& f = game_vars_hooks().read)
        f(folder);
    else
        game_vars_read(folder);
    btl_ai_allies_follow();
}

void write_ver_and_vars(const Str& folder)
{
    write_ver_file(folder);
    game_vars_put(folder);
}

void read_ver_and_vars(const Str& folder)
{
    read_ver_file(folder);
    game_vars_get(folder);
}

namespace save_tree {

// Save configuration problem: why the last-used records file is not whole ("" when it is): nothing
// read, a line that is no key=value line, or a key of the writer missing or no number.
Str save_cfg_problem(bool loaded, kv_doc_t& doc)
{
    if (!loaded)
        return Str(u"it cannot be read");
    if (const Str* bad = kv_bad_line(doc))
        return str_fmt(u"the line \"%s\" is no key=value line", bad->left(40));
    // Each section with the keys the writer puts in it.
    static constexpr const char* keys[2][4] = {{"", "ver", "last_adv2", "last_adv2_sub"},
                                               {"profile_1", "last_arn", "last_adv", "last_adv_sub"}};
    Str v;
    for (const auto& sect : keys) {
        if (!doc.select(sect[0]))
            return str_fmt(u"it has no [%S] section", sect[0]);
        for (int i = 1; i < 4; ++i)
            if (!doc.get_str(sect[i], v) || !is_int32_number(v))
                return str_fmt(u"its \"%S\" is missing or no number", sect[i]);
    }
    doc.select(nullptr);
    return Str();
}

}  // namespace save_tree

bool write_save_cfg()
{
    if (saves_held_elsewhere())
        return false;
    dir_ensure(str_cat_wcs(exe_dir(), u"saves/"));
    kv_doc_t doc;
    doc.put_int("ver", 1);
    doc.put_int("last_adv2", last_adv2);
    doc.put_int("last_adv2_sub", last_adv2_sub);
    doc.out.append(u"\n");
    doc.put_section("profile_1");
    doc.put_int("last_arn", last_arn);
    doc.put_int("last_adv", last_adv);
    doc.put_int("last_adv_sub", last_adv_sub);
    return doc.save(save_tree::save_cfg_path(), fe_narrow);
}

void migrate_arena_main_cfg()
{
    Str path = str_cat_wcs(exe_dir(), u"saves/arena/main.cfg");
    if (!file_exists(path))
        return;
    // Two little-endian int32 values; missing bytes read as 0 and the first value is not used.
    unsigned char b[8] = {};
    if (auto bytes = file_read_all(path))
        std::memcpy(b, bytes->data(), std::min<std::size_t>(bytes->size(), sizeof b));
    last_arn = static_cast<int32_t>(static_cast<uint32_t>(b[4]) | static_cast<uint32_t>(b[5]) << 8 |
                                    static_cast<uint32_t>(b[6]) << 16 | static_cast<uint32_t>(b[7]) << 24);
    plat::fs_remove_file(path_native(path));
}

void read_save_cfg()
{
    // One running copy holds the saves; a save or a slot copy stopped by a crash is put right
    // before any slot is listed or read.
    saves_lock_take();
    saves_tidy();
    kv_doc_t doc;
    int32_t ver = 0;
    const Str path = save_tree::save_cfg_path();
    const bool exists = file_exists(path);
    const bool loaded = doc.load(path, fo_text | fo_unicode);
    if (loaded) {
        doc.get_int("ver", ver);
        doc.get_int("last_adv2", last_adv2);
        doc.get_int("last_adv2_sub", last_adv2_sub);
        if (doc.select("profile_1")) {
            doc.get_int("last_arn", last_arn);
            doc.get_int("last_adv", last_adv);
            doc.get_int("last_adv_sub", last_adv_sub);
        }
    }
    // The records as read stand (missing keys keep their values); a damaged file is kept before the
    // rewrite below or the next record replaces it.
    if (const Str why = exists ? save_tree::save_cfg_problem(loaded, doc) : Str(); !why.empty()) {
        const Str kept = file_copy_aside(path);
        pf_tell(str_fmt(u"The last-used records file %s is damaged (%s)%s: the last run and game played were reset; "
                        u"earlier runs stay in the arena's run list.",
                        path, why, kept.empty() ? Str() : str_fmt(u" and was kept as %s", kept)));
    }
    if (ver > 0)
        return;
    migrate_arena_main_cfg();
    Str profile = str_cat_wcs(saves_root_dir(), u"profile_cfg.txt");
    if (file_exists(profile)) {
        kv_doc_t old;
        if (old.load(profile, fo_text | fo_unicode))
            old.get_int("last_adv_id", last_adv);
        plat::fs_remove_file(path_native(profile));
    }
    write_save_cfg();
}

void set_last_played(int32_t arena_run, int32_t game, int32_t slot)
{
    if (arena_run != 0) {
        if (arena_run == last_arn)
            return;
        last_arn = arena_run;
    } else if (game != 0) {
        int32_t& g = save_tree::last_game();
        int32_t& s = save_tree::last_slot();
        if (g == game && s == slot)
            return;
        g = game;
        s = slot;
    }
    write_save_cfg();
}
