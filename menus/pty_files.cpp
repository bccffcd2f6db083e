#include "menus/pty_files.h"

#include <optional>
#include <string_view>

#include "app/ani.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/path.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "base/ver_files.h"
#include "units/record/u_unit.h"
#include "units/save/u_save.h"

namespace pty_files {

// Highest id of a character that has not yet taken an id of the counter.
constexpr int32_t unnumbered_max = 1000;
// The read mode of the load dialog's list: it only reads, so the load that may follow finds every
// file where it was and says what is wrong with it.
constexpr int32_t mode_list = 2;

// Tells the player (and the developer output) about a member file that could not be read or written.
void tell(const Str& text) { pf_tell(text); }

// Party text problem: why the party file's bytes or document are no whole party ("" when they are);
// the document is parsed from them when they are text.
Str party_text_problem(const Str& path, kv_doc_t& doc, pf_party_t& party)
{
    const std::optional<std::vector<uint8_t>> bytes = file_read_all(path);
    if (!bytes)
        return Str(u"it cannot be read");
    const Str why = text_bytes_problem(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!why.empty())
        return why;
    if (!doc.load(path, fo_bytes_utf8))
        return Str(u"it cannot be read");
    return party.doc_problem(doc);
}

// Refused party: keeps a damaged party file aside and tells the player why.
void refuse_party(const Str& path, const Str& why)
{
    const Str kept = file_keep_aside(path);
    if (kept.empty())
        tell(str_fmt(u"The party file %s is damaged (%s) and could not be kept aside: the run is not loaded.", path, why));
    else
        tell(str_fmt(u"The party file %s is damaged (%s) and was kept as %s: the run is not loaded.", path, why, kept));
}

// The name a damaged character file still shows ("" when none).
Str name_in(const Str& file)
{
    kv_doc_t doc;
    Str name;
    if (doc.load(file, fo_bytes_utf8))
        doc.get_str("name", name);
    return name;
}

// Refused member: keeps a damaged file aside (when it is still in place) and tells the player.
void refuse_member(const Str& path, int32_t id)
{
    Str kept;
    if (file_exists(path))
        kept = file_keep_aside(path);
    const Str name = kept.empty() ? Str() : name_in(kept);
    const Str who = name.empty() ? str_fmt(u"Character %d", id) : str_fmt(u"Character %d (%s)", id, name);
    if (!kept.empty())
        tell(str_fmt(u"%s could not be read: its file %s is damaged and was kept as %s. The party goes on without it.",
                     who, path, kept));
    else if (file_exists(path))
        tell(str_fmt(u"%s could not be read: its file %s is damaged and could not be kept aside. The party goes on "
                     u"without it.",
                     who, path));
    else
        tell(str_fmt(u"%s could not be read: its damaged file was kept aside as %s.bad. The party goes on without it.",
                     who, path));
}

}  // namespace pty_files

void pf_tell(const Str& text)
{
    debug_print(text);
    if (const auto& f = pf_hooks().tell)
        f(text);
    else
        ui_notify(text, 0xFFFF6060, 0, 2);
}

void pf_keep_damaged(const char16_t* what, const Str& path, const Str& why)
{
    const Str kept = file_copy_aside(path);
    pf_tell(str_fmt(u"The %s %s is damaged (%s): what could be read was kept%s.", what, path, why,
                    kept.empty() ? Str() : str_fmt(u", and the file as it was is kept as %s", kept)));
}

pf_hooks_t& pf_hooks()
{
    static pf_hooks_t hooks;
    return hooks;
}

std::unique_ptr<pf_unit_t> pf_new_unit()
{
    const auto& f = pf_hooks().new_unit;
    return f ? f() : roster_new_unit();
}

std::unique_ptr<pf_unit_t> pf_placeholder_pc()
{
    const auto& f = pf_hooks().placeholder_pc;
    return f ? f() : roster_placeholder_pc();
}

int32_t pf_next_char_id()
{
    const auto& f = pf_hooks().next_char_id;
    return f ? f() : u_take_pc_id();
}

bool write_party_file(const Str& folder, pf_party_t& party)
{
    // New characters take their ids before the document lists them: numbered only while their
    // files are written, the party file would name ids that no file has.
    for (const std::unique_ptr<pf_unit_t>& u : party.members())
        if (u && u->unit_id() <= pty_files::unnumbered_max)
            u->set_unit_id(pf_next_char_id());
    folder_remove_stale_temps(folder);
    // Members before the file that lists them: a kill in between leaves the old party file, whose
    // members' files are all still there (ids are never reused).
    const bool members_ok = save_unit_list(folder, party.members(), false);
    kv_doc_t doc;
    party.write_doc(doc);
    const Str path = str_cat_wcs(folder, u"my_pty.txt");
    if (!members_ok) {
        debug_print(str_fmt(u"%s was not written: a member's file could not be written", path));
        return false;
    }
    if (!save_text_if_changed(doc.out, path, fe_utf8)) {
        debug_print(str_fmt(u"%s could not be written: the old party file stays", path));
        return false;
    }
    return true;
}

bool read_party_file(const Str& folder, pf_party_t& party, int32_t mode)
{
    Str path = str_cat_wcs(folder, u"my_pty.txt");
    kv_doc_t doc;
    bool have_doc = false;
    if (save_ver > 3 && file_exists(path)) {
        const Str why = pty_files::party_text_problem(path, doc, party);
        if (!why.empty() && mode == pty_files::mode_list) {
            // The entry shows what still reads; nothing is moved or said until the slot is loaded.
            debug_print(str_fmt(u"%s is damaged (%s): listed with what reads", path, why));
            std::vector<int32_t> ids;
            if (doc.load(path, fo_bytes_utf8))
                party.read_doc(doc, ids, mode);
            units_load_ids(folder, party.members(), ids, ul_placeholder | ul_read_only);
            return false;
        }
        if (!why.empty()) {
            if (mode != 1)
                pty_files::refuse_party(path, why);
            return false;
        }
        have_doc = true;
    } else if (save_ver > 3) {
        // The kept file still holds the party: an empty one would be saved over the run.
        if (const Str kept = str_cat_wcs(path, u".bad"); file_exists(kept)) {
            if (mode != 1 && mode != pty_files::mode_list)
                pty_files::tell(str_fmt(u"The party file %s was kept aside as %s: the run is not loaded until it is "
                                        u"mended.",
                                        path, kept));
            return false;
        }
        doc.load_or_clear(path, fo_bytes_utf8);
        have_doc = true;
    } else if (file_exists(path)) {
        std::vector<Str> lines;
        if (!read_versioned_lines(path, "my_pty", lines, 6, 1))
            return false;
        doc.parse(lines);
        have_doc = true;
    }
    std::vector<int32_t> ids;
    if (have_doc)
        party.read_doc(doc, ids, mode);
    if (party.format_ver() < 2)
        party.read_binary(folder);
    if (mode == 1)
        return true;
    return units_load_ids(folder, party.members(), ids,
                          ul_placeholder | (mode == pty_files::mode_list ? ul_read_only : 0));
}

bool save_unit_list(const Str& folder, pf_unit_list_t& units, bool only_changed)
{
    if (units.empty())
        return true;
    const Str dir = str_cat_wcs(folder, units_dir_name());
    dir_ensure(dir);
    folder_remove_stale_temps(dir);
    bool ok = true;
    for (const std::unique_ptr<pf_unit_t>& u : units) {
        if (!u || u->refused)
            continue;
        if (only_changed && !u->changed())
            continue;
        if (u->unit_id() <= pty_files::unnumbered_max)
            u->set_unit_id(pf_next_char_id());
        const Str path = unit_file_path(folder, u->unit_id());
        if (!u->write_file(path)) {
            // The mark stays, so the next save tries again; the old file is still in place.
            pty_files::tell(str_fmt(u"Character %d could not be saved: %s could not be written. Its file as it "
                                    u"was stays.",
                                    u->unit_id(), path));
            ok = false;
            continue;
        }
        if (only_changed)
            u->clear_changed();
    }
    return ok;
}

bool units_load_ids(const Str& folder, pf_unit_list_t& members, const std::vector<int32_t>& ids, int32_t flags)
{
    for (int32_t id : ids) {
        const Str path = unit_file_path(folder, id);
        // A file kept aside earlier still holds the character: its stand-in is not written either.
        const bool damaged_before = file_exists(str_cat_wcs(path, u".bad"));
        const bool existed = file_exists(path);
        std::unique_ptr<pf_unit_t> u = pf_new_unit();
        if (!u || !u->read_file(path)) {
            const bool refused = u && (existed || damaged_before);
            u.reset();
            if (refused && !(flags & ul_read_only))
                pty_files::refuse_member(path, id);
            if (!(flags & ul_placeholder) || !(u = pf_placeholder_pc()))
                return false;
            u->refused = refused;
        }
        u->set_unit_id(id);
        members.push_back(std::move(u));
    }
    return true;
}

bool read_units_v1(const Str& folder, pf_unit_list_t& members)
{
    bool ok = true;
    for (int32_t i = 1; i < 1000000000; ++i) {
        Str path = str_fmt(u"%sunits/pc_%d.u", folder, i);
        if (!file_exists(path))
            break;
        std::unique_ptr<pf_unit_t> u = pf_new_unit();
        if (!u || !u->read_file(path)) {
            ok = false;
            continue;
        }
        if (u->unit_id() <= pty_files::unnumbered_max)
            u->set_unit_id(pf_next_char_id());
        members.push_back(std::move(u));
    }
    return ok;
}
