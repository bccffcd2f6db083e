// The player party, game variables and recruit files of a save slot.
#include "menus/roster_files.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ani.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_check.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "menus/pty_files.h"
#include "menus/save_tree.h"
#include "menus/slot_check.h"
#include "base/ver_files.h"
#include "platform/fs.h"
#include "units/save/u_game_vars.h"
#include "units/party/u_pty.h"
#include "units/party/u_pty_check.h"
#include "units/save/u_battle_difficulty.h"
#include "units/save/u_pty_old.h"
#include "units/make/u_recruits.h"
#include "units/make/u_roster.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"

namespace roster_files {

// A unit as the party files see it; owns the unit while a read hands it over.
class pf_unit_adp_t : public pf_unit_t {
public:
    // Over a unit the party owns.
    explicit pf_unit_adp_t(unit_t* u) : u_(u) {}
    // Over a new blank unit that this record owns until released.
    pf_unit_adp_t() : pf_unit_adp_t(std::make_unique<unit_t>()) {}
    // Over a new unit that this record owns until released.
    explicit pf_unit_adp_t(std::unique_ptr<unit_t> u) : own_(std::move(u)), u_(own_.get()) {}

    int32_t unit_id() const override { return u_->id; }
    void set_unit_id(int32_t id) override { u_->id = id; }
    // Units keep no changed mark: every write writes them.
    bool changed() const override { return true; }
    void clear_changed() override {}
    bool write_file(const Str& path) override { return save_file(*u_, path); }
    bool read_file(const Str& path) override { return load_file(*u_, path); }
    // Release: the owned unit handed over (null over a party's unit).
    std::unique_ptr<unit_t> release() { return std::move(own_); }

private:
    std::unique_ptr<unit_t> own_;  // the unit while this record owns it
    unit_t* u_;                    // the unit
};

// Reads the old binary party file of a folder into the player party; a cut file is said.
void read_old_party(const Str& folder, bool for_list)
{
    const Str path = str_cat_wcs(folder, u"my.pty");
    if (!file_exists(path)) return;
    const std::optional<std::vector<uint8_t>> bytes = file_read_all(path);
    const old_pty_read_t r = bytes ? pty_read_old(plyr_pty(), *bytes, for_list, save_ver) : old_pty_read_t{};
    if (bytes && r.whole) return;
    const Str text = bytes ? str_fmt(u"The old party file %s ends early (after %d bytes): the party keeps what was read "
                                     u"before that.",
                                     path, static_cast<int32_t>(r.at))
                           : str_fmt(u"The old party file %s could not be read: the party starts without it.", path);
    pf_tell(text);
}

// The player party as the party files see it.
class plyr_pf_party_t : public pf_party_t {
public:
    // Over a read of a mode (1: the arena's run list, which reads no more than names).
    explicit plyr_pf_party_t(int32_t mode = 0) : mode_(mode) {}
    void write_doc(kv_doc_t& doc) override { pty_write(plyr_pty(), doc); }
    void read_doc(kv_doc_t& doc, std::vector<int32_t>& ids, int32_t mode) override
    {
        pty_read(plyr_pty(), doc, ids, mode == 1 ? pty_read_name : pty_read_all);
    }
    int32_t format_ver() const override { return plyr_pty().ver; }
    void read_binary(const Str& folder) override { read_old_party(folder, mode_ == 1); }
    Str doc_problem(kv_doc_t& doc) override { return pty_file_problem(doc); }
    pf_unit_list_t& members() override { return list_; }

private:
    int32_t mode_;         // the read's mode
    pf_unit_list_t list_;  // the members' records
};

// The members of the last party read whose files were refused and kept aside, by folder: their
// stand-ins keep their places and ids but are never written over the kept file's place.
struct refused_t {
    Str folder;                // the folder read
    std::vector<int32_t> ids;  // the refused members' ids
};
refused_t& refused()
{
    static refused_t r;
    return r;
}

// Recruit file of the save version and whether it has the current form.
Str rec_file(const Str& folder)
{
    if (save_ver >= 9) return str_cat_wcs(folder, u"npcs_rd.txt");
    if (save_ver >= 4) return str_cat_wcs(folder, u"npcs.txt");
    return str_cat_wcs(folder, save_ver >= 2 ? u"npcs.txt" : u"units.txt");
}

// Versioned recruits: the list sized by the header's count and filled from "%d\t%d" lines.
bool rec_load_versioned(const Str& path)
{
    std::vector<Str> lines;
    int32_t n = 0;
    if (!read_versioned_lines_n(path, "npcs", lines, n, 1) || !rec_resize(n)) return false;
    for (const Str& line : lines) {
        int32_t i = 0, seed = 0;
        if (line.scan(u"%d\t%d", &i, &seed) != 2 || !rec_seed_set(i, seed)) return false;
    }
    return true;
}

// Oldest recruits: the listed slots take fresh seeds drawn from the adventure's seed.
bool rec_load_units(const Str& path, int32_t adv_seed)
{
    std::vector<Str> lines;
    int32_t n = 0;
    if (!read_versioned_lines_n(path, "units", lines, n, 1) || !rec_resize(n)) return false;
    rnd_seed(adv_seed);
    for (const Str& line : lines) {
        int32_t i = 0;
        if (line.scan(u"%d", &i) != 1 || !rec_valid(i)) continue;
        int32_t seed = 0;
        do seed = rnd();
        while (seed == 0);
        rec_seed_set(i, seed);
    }
    rnd_reseed();
    return true;
}

// Game variables problem: why a game variables file of this layout is not whole ("" when it is): its
// bytes, a line that is no key=value line, or in the current version its first or last key missing.
Str game_vars_problem(const Str& path, kv_doc_t& doc)
{
    const std::optional<std::vector<uint8_t>> bytes = file_read_all(path);
    if (!bytes) return Str(u"it cannot be read");
    if (Str why = text_bytes_problem(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        !why.empty())
        return why;
    doc.select(nullptr);
    if (const Str* bad = kv_bad_line(doc)) return str_fmt(u"the line \"%s\" is no key=value line", bad->left(40));
    Str v;
    int32_t uid = 0;
    if (!doc.get_str("next_uid", v) || !is_int32_number(v) || !doc.get_int("next_uid", uid))
        return Str(u"its \"next_uid\" is missing or no number");
    // Character ids start above 1000: a lower counter was damaged, and is held where it is read.
    if (uid <= 1000) return str_fmt(u"next_uid=%d is out of range", uid);
    if (save_ver >= save_ver_current && !doc.get_str("bk_pcs", v))
        return Str(u"it has no \"bk_pcs\" key: the file was cut short");
    return Str();
}

}  // namespace roster_files

bool write_plyr_party(const Str& folder)
{
    roster_files::plyr_pf_party_t a;
    const roster_files::refused_t& r = roster_files::refused();
    for (unit_t* u : plyr_pty().members) {
        auto m = std::make_unique<roster_files::pf_unit_adp_t>(u);
        m->refused = r.folder == folder && std::find(r.ids.begin(), r.ids.end(), u->id) != r.ids.end();
        a.members().push_back(std::move(m));
    }
    return write_party_file(folder, a);
}

bool read_plyr_party(const Str& folder, int32_t mode)
{
    roster_files::plyr_pf_party_t a(mode);
    plyr_pty().clear();
    const bool ok = read_party_file(folder, a, mode);
    roster_files::refused_t& refused = roster_files::refused();
    if (mode != 1) refused = {folder, {}};
    for (auto& m : a.members()) {
        if (m->refused) refused.ids.push_back(m->unit_id());
        if (auto* r = dynamic_cast<roster_files::pf_unit_adp_t*>(m.get())) plyr_pty().add_owned(r->release());
    }
    // A name-only read is a preview: the old party's items come with the real load.
    if (mode != 1) upgrade_old(plyr_pty());
    return ok;
}

void read_plyr_party_bin(const Str& folder)
{
    roster_files::read_old_party(folder, false);
    upgrade_old(plyr_pty());
}

namespace roster_files {

// Tell NPC failed: each registry character whose file did not read is said, and its file is kept
// aside, so that the next save neither writes over it nor leaves it in the way.
void tell_npc_failed(const Str& folder, const std::vector<int32_t>& ids)
{
    const slot_aside_t& aside = slot_aside_last();
    for (int32_t id : ids) {
        const Str path = unit_file_path(folder, id);
        // Set aside by the slot check, whose line already said it was damaged and what became of it.
        if (aside.folder == folder &&
            std::any_of(aside.faults.begin(), aside.faults.end(), [&](const slot_fault_t& f) { return f.path == path; }))
            continue;
        const bool here = file_exists(path);
        const Str kept = here ? file_keep_aside_in(folder, path) : Str();
        const unit_t* anew = npc_by_id(id);
        const Str name = slot_file_name(folder, path);
        const Str what = anew ? str_fmt(u"%s starts anew", anew->disp_name()) : Str(u"that character is left out");
        const Str aside = kept.empty() ? Str() : str_fmt(u", and the file as it was is kept as %s", slot_file_name(folder, kept));
        pf_tell(str_fmt(u"The character file %s %s: %s%s.", name, here ? u"does not read" : u"is missing", what, aside));
    }
}

}  // namespace roster_files

bool game_vars_write(const Str& folder)
{
    kv_doc_t doc;
    game_vars_write_doc(doc, folder);
    return doc.save(str_cat_wcs(folder, u"game_vars.txt"), fe_utf8);
}

bool game_vars_read(const Str& folder)
{
    game_vars_reset();
    if (save_ver <= 3) {
        bool ok = true;
        if (save_ver <= 1) {
            next_uid_set(1001);
        } else {
            kv_doc_t doc;
            int32_t uid = 0;
            ok = read_versioned_kv(str_cat_wcs(folder, u"cmn_args.txt"), "cmn_args", doc, 0, 1);
            if (ok && doc.get_int("next_uid", uid)) next_uid_set(uid);
        }
        btl_diff_apply_preset(3);
        return ok;
    }
    kv_doc_t doc;
    const Str path = str_cat_wcs(folder, save_ver < 9 ? u"cmn_args.txt" : u"game_vars.txt");
    if (!doc.load(path, fo_bytes_utf8)) return false;
    std::vector<int32_t> npc_failed;
    game_vars_read_doc(doc, folder, save_ver, &npc_failed);
    roster_files::tell_npc_failed(folder, npc_failed);
    // What reads stays read; a damaged file is kept as it was before the next save writes it.
    if (const Str why = roster_files::game_vars_problem(path, doc); !why.empty()) {
        pf_keep_damaged(u"game variables file", path, why);
    }
    return true;
}

bool rec_save(const Str& folder)
{
    const Str path = str_cat_wcs(folder, u"npcs_rd.txt");
    const Str text = rec_text();
    if (text.empty()) {
        // With the save's set: a failed save keeps the file.
        return file_set_remove(path);
    }
    return file_write_text(text, path, fe_utf8);
}

bool rec_load(const Str& folder, int32_t adv_seed)
{
    const Str path = roster_files::rec_file(folder);
    if (!file_exists(path)) return true;
    if (save_ver < 2) return roster_files::rec_load_units(path, adv_seed);
    if (save_ver < 4) return roster_files::rec_load_versioned(path);
    std::vector<Str> lines;
    if (!file_read_split(path, lines, fo_bytes_utf8)) return false;
    return rec_parse(lines);
}

std::unique_ptr<pf_unit_t> roster_new_unit() { return std::make_unique<roster_files::pf_unit_adp_t>(); }

// A member whose file cannot be read keeps its place as a plain character that looks like the
// null slot, so the party's order and ids stay as listed. The first ready-made character
// (pre_pc_default) would stand there in full looks, and a lost character would pass unnoticed as
// a healthy member of someone else's name; the null look tells the player it is missing.
std::unique_ptr<pf_unit_t> roster_placeholder_pc()
{
    auto a = std::make_unique<roster_files::pf_unit_adp_t>(
        unit_t::from_bld(1, 0, 0, get_text(u"s_u_null").n, Str(u"ico/u_face_null"), Str(u"ico/u_face_null")));
    return std::unique_ptr<pf_unit_t>(std::move(a));
}

void listed_pf_party_t::read_doc(kv_doc_t& doc, std::vector<int32_t>& ids, int32_t)
{
    pty_read(p_, doc, ids, depth_);
}

int32_t listed_pf_party_t::format_ver() const { return p_.ver; }

void listed_pf_party_t::read_binary(const Str& folder)
{
    const Str path = str_cat_wcs(folder, u"my.pty");
    if (!file_exists(path))
        return;
    if (const auto bytes = file_read_all(path))
        pty_read_old(p_, *bytes, true, save_ver);
}

Str listed_pf_party_t::doc_problem(kv_doc_t& doc) { return checked_ ? pty_file_problem(doc) : Str(); }

void raise_id_counter(const Str& folder)
{
    // The story characters keep ids of their own, which the counter never handed out.
    const auto counted = [](int64_t id) { return id < story_npc_first || id >= story_npc_first + story_npc_count; };
    int64_t top = 0;
    for (const unit_t* u : plyr_pty().members)
        if (u && counted(u->id))
            top = std::max<int64_t>(top, u->id);
    std::vector<plat::fs_entry_t> entries;
    plat::fs_list_dir(path_native(str_cat_wcs(folder, units_dir_name())), entries);
    for (const plat::fs_entry_t& e : entries) {
        const size_t digits = e.name.find_first_not_of("0123456789");
        if (e.is_dir || digits == 0 || digits > 10 || e.name.compare(digits, std::string::npos, ".txt") != 0)
            continue;
        if (const int64_t id = std::strtoll(e.name.c_str(), nullptr, 10); counted(id))
            top = std::max<int64_t>(top, id);
    }
    if (top >= u_pc_id_ctr && top < std::numeric_limits<int32_t>::max()) {
        debug_print(str_fmt(u"%s: the character id counter %d was raised to %d above the ids in use", folder,
                            u_pc_id_ctr, static_cast<int32_t>(top + 1)));
        u_pc_id_ctr = static_cast<int32_t>(top + 1);
    }
}

bool read_party_units(const Str& folder, pty_t& p, std::vector<std::unique_ptr<unit_t>>& owned)
{
    listed_pf_party_t a(p, pty_read_all, true);
    p.refs_only = 1;
    p.clear();
    bool ok = true;
    if (save_ver > 1) {
        ok = read_party_file(folder, a, 2);
    } else {
        a.read_binary(folder);
        ok = read_units_v1(folder, a.members());
    }
    for (auto& m : a.members()) {
        auto* r = dynamic_cast<roster_files::pf_unit_adp_t*>(m.get());
        std::unique_ptr<unit_t> u = r ? r->release() : nullptr;
        if (!u)
            continue;
        p.members.push_back(u.get());
        owned.push_back(std::move(u));
    }
    return ok;
}
