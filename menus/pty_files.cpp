#include "menus/pty_files.h"

#include "base/io.h"
#include "base/path.h"
#include "menus/save_tree.h"
#include "menus/ver_files.h"

namespace pty_files {

// Highest id of a character that has not yet taken an id of the counter.
constexpr int32_t unnumbered_max = 1000;

// Next character id: the counter's value; without a counter the id stays as it is.
int32_t take_char_id(int32_t current)
{
    return pf_hooks().next_char_id ? pf_hooks().next_char_id() : current;
}

}  // namespace pty_files

pf_hooks_t& pf_hooks()
{
    static pf_hooks_t hooks;
    return hooks;
}

void write_party_file(const Str& folder, pf_party_t& party)
{
    // New characters take their ids before the document lists them: numbered only while their
    // files are written, the party file would name ids that no file has.
    for (const std::unique_ptr<pf_unit_t>& u : party.members())
        if (u && u->unit_id() <= pty_files::unnumbered_max)
            u->set_unit_id(pty_files::take_char_id(u->unit_id()));
    kv_doc_t doc;
    party.write_doc(doc);
    doc.save_or_remove(str_cat_wcs(folder, u"my_pty.txt"), fe_utf8);
    save_unit_list(folder, party.members(), false);
}

bool read_party_file(const Str& folder, pf_party_t& party, int32_t mode)
{
    Str path = str_cat_wcs(folder, u"my_pty.txt");
    kv_doc_t doc;
    bool have_doc = false;
    if (save_ver > 3) {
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
    return units_load_ids(folder, party.members(), ids, ul_placeholder);
}

void save_unit_list(const Str& folder, pf_unit_list_t& units, bool only_changed)
{
    if (units.empty())
        return;
    dir_ensure(str_cat_wcs(folder, units_dir_name()));
    for (const std::unique_ptr<pf_unit_t>& u : units) {
        if (!u)
            continue;
        if (only_changed) {
            if (!u->changed())
                continue;
            u->clear_changed();
        }
        if (u->unit_id() <= pty_files::unnumbered_max)
            u->set_unit_id(pty_files::take_char_id(u->unit_id()));
        u->write_file(unit_file_path(folder, u->unit_id()));
    }
}

bool units_load_ids(const Str& folder, pf_unit_list_t& members, const std::vector<int32_t>& ids, int32_t flags)
{
    const pf_hooks_t& h = pf_hooks();
    for (int32_t id : ids) {
        std::unique_ptr<pf_unit_t> u = h.new_unit ? h.new_unit() : nullptr;
        if (!u || !u->read_file(unit_file_path(folder, id))) {
            u.reset();
            if (!(flags & ul_placeholder) || !h.placeholder_pc || !(u = h.placeholder_pc()))
                return false;
        }
        u->set_unit_id(id);
        members.push_back(std::move(u));
    }
    return true;
}

bool read_units_v1(const Str& folder, pf_unit_list_t& members)
{
    const pf_hooks_t& h = pf_hooks();
    bool ok = true;
    for (int32_t i = 1; i < 1000000000; ++i) {
        Str path = str_fmt(u"%sunits/pc_%d.u", folder, i);
        if (!file_exists(path))
            break;
        std::unique_ptr<pf_unit_t> u = h.new_unit ? h.new_unit() : nullptr;
        if (!u || !u->read_file(path)) {
            ok = false;
            continue;
        }
        if (u->unit_id() <= pty_files::unnumbered_max)
            u->set_unit_id(pty_files::take_char_id(u->unit_id()));
        members.push_back(std::move(u));
    }
    return ok;
}
