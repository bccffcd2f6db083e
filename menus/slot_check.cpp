#include "menus/slot_check.h"

#include <limits>
#include <optional>
#include <string>

#include "app/ani.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_check.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "base/ver_files.h"
#include "menus/pty_files.h"
#include "menus/slot_index.h"
#include "platform/fs.h"
#include "rules/session.h"
#include "rules/slot_lost.h"
#include "story/npcs_file.h"
#include "story/qst.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_check.h"
#include "world/site_files.h"
#include "world/wld_clock.h"
#include "world/wld_files.h"
#include "world/wld_pty.h"

namespace slot_check_cpp {

// Save versions at which a layout changed.
constexpr int32_t ver_party_text = 2;  // party in "my_pty.txt" with character files by id
constexpr int32_t ver_bare = 4;        // files without header lines; "my_pty.txt" a key/value document
constexpr int32_t ver_kv = 9;          // "main.txt" and "my_pty_adv.txt" key/value documents
constexpr int32_t ver_ptys_one_list = 45;  // the generated world's parties in one list
constexpr int32_t ver_pty_lv = 46;     // "main.txt" holds "last_upd_my_lv"
// Digits beyond any 64-bit number: no writer makes them.
constexpr size_t digits_max = 19;

using bytes_t = std::optional<std::vector<uint8_t>>;

std::string_view view(const bytes_t& b)
{
    return b ? std::string_view(reinterpret_cast<const char*>(b->data()), b->size()) : std::string_view();
}

Str file(const Str& folder, const char16_t* name) { return str_cat_wcs(folder, name); }

// Document problem: the text checks, then the document's lines, then every whole-number value of
// its top level within 32 bits (keys of 64-bit values aside), then the keys it must have.
Str doc_problem(std::string_view b, kv_doc_t& doc, std::initializer_list<const char*> need,
                std::initializer_list<const char*> wide = {})
{
    if (Str why = slot_text_problem(b); !why.empty())
        return why;
    doc.parse_text(str_from_utf8_view(b));
    if (const Str* bad = kv_bad_line(doc))
        return str_fmt(u"the line \"%s\" is no key=value line", bad->left(40));
    for (const auto& [key, value] : doc.top) {
        bool is_wide = false;
        for (const char* w : wide)
            is_wide = is_wide || key == Str(str_from_utf8_view(w));
        if (!is_wide && is_whole_number(value) && !is_int32_number(value))
            return str_fmt(u"its \"%s\" %s is beyond 32 bits", key.left(30), value.left(24));
    }
    Str v;
    for (const char* key : need)
        if (!doc.get_str(key, v))
            return str_fmt(u"it has no \"%S\" key: the file was cut short", key);
    return Str();
}

// Range problem: a number key outside its range ("" when absent or inside).
Str range_problem(const kv_doc_t& doc, const char* key, int32_t lo, int32_t hi)
{
    int32_t v = 0;
    Str text;
    if (!doc.get_str(key, text))
        return Str();
    if (!is_int32_number(text) || !doc.get_int(key, v))
        return str_fmt(u"its \"%S\" is no number", key);
    if (v < lo || v > hi)
        return str_fmt(u"its \"%S\" %d is outside %d to %d", key, v, lo, hi);
    return Str();
}

// The version: a number no writer wrote, or one whose layouts are not the files beside it.
Str ver_problem(const Str& folder)
{
    if (save_ver < 1)
        return str_fmt(u"its ver.txt gives no save version (%d)", save_ver);
    if (save_ver > save_ver_current)
        return str_fmt(u"its ver.txt gives version %d, later than this game reads (%d)", save_ver, save_ver_current);
    // Older versions read older layouts: today's "main.txt" beside an older number would be read
    // in the old layout and the party's place, clock or jobs dropped.
    const bytes_t main = file_read_all(file(folder, u"main.txt"));
    if (!main)
        return Str();
    const Str text = str_from_utf8_view(view(main));
    kv_doc_t doc;
    doc.parse_text(text);
    Str v;
    if (save_ver < ver_pty_lv && doc.get_str("last_upd_my_lv", v))
        return str_fmt(u"its ver.txt gives version %d, but its files are of a later layout", save_ver);
    if (save_ver < ver_kv && doc.get_str("day", v) && is_whole_number(v))
        return str_fmt(u"its ver.txt gives version %d, but its files are of a later layout", save_ver);
    return Str();
}

// "main.txt": the clock and the adventure-wide values.
Str main_problem(const Str& folder, bool gen)
{
    const Str path = file(folder, u"main.txt");
    // The oldest slots may have none: their clock starts anew.
    if (!file_exists(path))
        return save_ver >= ver_party_text ? Str(u"it is missing") : Str();
    if (save_ver >= ver_kv)
        return slot_main_problem(view(file_read_all(path)), save_ver, gen);
    std::vector<Str> lines;
    const bool ok = save_ver >= ver_bare ? file_has_lines(path, lines, 4) : read_versioned_lines(path, "adventure", lines, 4, 1);
    int32_t day = 0, sec = 0;
    if (!ok)
        return Str(u"it has fewer lines than its layout");
    if (lines[1].scan(u"day=%d sec=%d", &day, &sec) != 2 || day < 1 || day > slot_day_max || sec < 0 || sec >= day_secs)
        return Str(u"its clock line does not read");
    return Str();
}

// The party: "my_pty.txt" (or the oldest binary "my.pty") with at least one member.
Str party_problem(const Str& folder)
{
    // The oldest layout: the binary party file or its first binary character.
    if (save_ver < ver_party_text)
        return file_exists(file(folder, u"my.pty")) || file_exists(file(folder, u"units/pc_1.u")) ? Str()
                                                                                                : Str(u"it is missing");
    const Str path = file(folder, u"my_pty.txt");
    const bytes_t b = file_read_all(path);
    if (!b)
        return Str(u"it is missing");
    if (save_ver < ver_bare)
        return Str();
    kv_doc_t doc;
    if (Str why = doc_problem(view(b), doc, {"pcs"}, {"gold"}); !why.empty())
        return why;
    if (Str why = pty_file_problem(doc); !why.empty())
        return why;
    Str pcs;
    doc.get_str("pcs", pcs);
    if (pcs.empty() || pcs == Str(u"_"))
        return Str(u"it lists no member");
    return Str();
}

// "my_pty_adv.txt": where the party is and what it carries.
Str pty_adv_problem(const Str& folder, bool gen)
{
    const Str path = file(folder, u"my_pty_adv.txt");
    if (!file_exists(path))
        return Str(u"it is missing");
    if (save_ver < ver_kv) {
        std::vector<Str> lines;
        const bool ok = save_ver >= ver_bare ? file_has_lines(path, lines, 6)
                                             : read_versioned_lines(path, "my_pty_adv", lines, 6, 1);
        return ok ? Str() : Str(u"it has fewer lines than its layout");
    }
    const char* pos = gen ? "wld_pt" : "wld_px";
    kv_doc_t doc;
    const bytes_t bytes = file_read_all(path);
    const std::string_view b = view(bytes);
    Str why = save_ver >= save_ver_current
                  ? doc_problem(b, doc, {"wld_id", "flags", pos, "loc_id", "loc_lyr", "loc_fld", "loc_pt", "loc_flip",
                                         "town_tab", "sup", "mat", "rep", "today_rests", "jobs", "dead_pcs", "rsv_pcs"},
                                {"loc_fld"})
                  : doc_problem(b, doc, {"wld_id", pos}, {"loc_fld"});
    if (!why.empty())
        return why;
    for (const char* key : {"jobs", "dead_pcs", "rsv_pcs", "npcs", "bk_npcs"})
        if (Str v; doc.get_str(key, v) && !is_number_list(v))
            return str_fmt(u"its \"%S\" is no list of numbers", key);
    for (const char* key : {"wld_id", "sup", "mat", "today_rests"})
        if (Str p = range_problem(doc, key, 0, std::numeric_limits<int32_t>::max()); !p.empty())
            return p;
    pt_t p;
    if (!kv_get_pt(doc, pos, p))
        return str_fmt(u"its \"%S\" is no position", pos);
    return Str();
}

void add(std::vector<slot_fault_t>& to, const Str& path, const Str& why)
{
    if (!why.empty())
        to.push_back({path, why});
}

// A vital file's problem: "it is missing", else what the check finds in its bytes.
Str vital_problem(const Str& path, Str (*check)(std::string_view))
{
    return file_exists(path) ? check(view(file_read_all(path))) : Str(u"it is missing");
}

// A file other than the vital ones: the checks every writer's text passes.
void other_file(slot_check_t& out, const Str& path, bool kv)
{
    const bytes_t b = file_read_all(path);
    if (!b)
        return;
    Str why = slot_text_problem(view(b));
    if (why.empty() && kv) {
        kv_doc_t doc;
        why = doc_problem(view(b), doc, {});
    }
    add(out.other, path, why);
}

}  // namespace slot_check_cpp

Str slot_text_problem(std::string_view b)
{
    if (Str why = text_bytes_problem(b); !why.empty())
        return why;
    size_t run = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return str_fmt(u"byte %d is a control character", static_cast<int32_t>(i));
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run > slot_check_cpp::digits_max)
            return str_fmt(u"the number at byte %d is beyond 64 bits", static_cast<int32_t>(i + 1 - run));
    }
    if (b.back() != '\n')
        return Str(u"it ends in the middle of a line: the file was cut short");
    return Str();
}

Str slot_main_problem(std::string_view b, int32_t ver, bool gen)
{
    using namespace slot_check_cpp;
    kv_doc_t doc;
    Str why;
    if (ver >= save_ver_current && gen)
        why = doc_problem(b, doc, {"wld_seed", "day", "sec", "spd", "retrap_seed_mod", "fix_loc_id", "fix_loc_lv",
                                   "fix_loc_seed", "last_upd_my_lv", "last_upd_my_sz", "delay_bus_evts_day",
                                   "delay_high_rsk_day", "ae_days", "ae_chkd", "ae_seed", "ae_i"});
    else if (ver >= save_ver_current)
        why = doc_problem(b, doc, {"wld_seed", "day", "sec", "spd", "retrap_seed_mod", "fix_loc_id", "fix_loc_lv",
                                   "fix_loc_seed", "last_upd_my_lv", "last_upd_my_sz", "delay_bus_evts_day",
                                   "delay_high_rsk_day"});
    else if (ver >= ver_pty_lv)
        why = doc_problem(b, doc, {"wld_seed", "day", "sec", "spd", "last_upd_my_lv", "last_upd_my_sz"});
    else
        why = doc_problem(b, doc, {"wld_seed", "day", "sec", "spd"});
    if (!why.empty())
        return why;
    if (Str p = range_problem(doc, "day", 1, slot_day_max); !p.empty())
        return p;
    if (Str p = range_problem(doc, "sec", 0, day_secs - 1); !p.empty())
        return p;
    if (Str p = range_problem(doc, "spd", 0, std::numeric_limits<int32_t>::max()); !p.empty())
        return p;
    return Str();
}

namespace slot_check_cpp {

// The files without which the slot means nothing: a damaged one refuses the slot.
bool vital_file(const Str& folder, const Str& path, bool gen)
{
    for (const char16_t* name : {u"ver.txt", u"main.txt", u"my_pty.txt", u"my.pty", u"my_pty_adv.txt"})
        if (path == file(folder, name))
            return true;
    if (gen)
        for (const char* part : {"info", "sites", "sites_d", "misc", "terrs"})
            if (path == wld_file_name(folder, part))
                return true;
    return false;
}

// The checks of each file's own bytes, by the slot's version and world kind.
slot_check_t file_checks(const Str& folder, bool gen)
{
    slot_check_t out;
    add(out.vital, file(folder, u"ver.txt"), ver_problem(folder));
    // Files of another layout than the version says are not looked at further.
    if (!out.vital.empty())
        return out;
    add(out.vital, file(folder, u"main.txt"), main_problem(folder, gen));
    add(out.vital, file(folder, save_ver < ver_party_text ? u"my.pty" : u"my_pty.txt"), party_problem(folder));
    if (save_ver >= ver_party_text)
        add(out.vital, file(folder, u"my_pty_adv.txt"), pty_adv_problem(folder, gen));
    if (gen)
        add(out.vital, wld_file_name(folder, "info"), wld_info_problem(folder));
    // The rest only in the layouts of today's writers.
    if (save_ver < ver_kv)
        return out;
    if (gen) {
        const Str sites = wld_file_name(folder, "sites");
        const Str why = vital_problem(sites, slot_text_problem);
        add(out.vital, sites, why.empty() ? sites_section_problem(sites) : why);
        // The site data (written at every save) and the roads (written only when the world is made)
        // have no stand-in: the world's reader refuses the slot without them.
        const Str data = wld_file_name(folder, "sites_d");
        add(out.vital, data, vital_problem(data, slot_text_problem));
        const Str misc = wld_file_name(folder, "misc");
        if (const bytes_t b = file_read_all(misc)) {
            kv_doc_t doc;
            add(out.vital, misc, save_ver >= save_ver_current ? doc_problem(view(b), doc, {"road_ps", "road_sites"})
                                                               : doc_problem(view(b), doc, {}));
        } else {
            add(out.vital, misc, Str(u"it is missing"));
        }
        // The terrain grid is read whole or not at all by its reader; its text ends without a line
        // break and its cells are digits.
        const Str terrs = wld_file_name(folder, "terrs");
        add(out.vital, terrs, vital_problem(terrs, text_bytes_problem));
    }
    // Without its configuration a slot loads with the defaults, as a slot that never had one.
    other_file(out, file(folder, u"adv_cfg.txt"), true);
    other_file(out, file(folder, u"game_vars.txt"), true);
    other_file(out, file(folder, u"npcs_rd.txt"), false);
    if (gen) {
        const Str npcs = file(folder, u"npcs.txt");
        if (const bytes_t b = file_read_all(npcs))
            add(out.other, npcs, save_ver >= npcs_ver_renumbered ? npcs_file_problem(view(b)) : slot_text_problem(view(b)));
        other_file(out, file(folder, u"buss.txt"), false);
        other_file(out, wld_file_name(folder, "sites_i"), false);
        // The world parties: the files by kind, their positions and the id counter; the game goes
        // on without a damaged one (its parties gone, the ids counted on far above them).
        if (save_ver <= ver_ptys_one_list) {
            other_file(out, file(folder, u"wlds/1_ptys.txt"), false);
        } else {
            for (const char16_t* part : {u"wlds/1_ptys_0.txt", u"wlds/1_ptys_1.txt", u"wlds/1_ptys_2.txt",
                                         u"wlds/1_ptys_3.txt", u"wlds/1_ptys_4.txt", u"wlds/1_ptys_d.txt"}) {
                const Str path = file(folder, part);
                if (const bytes_t b = file_read_all(path)) {
                    const Str why = slot_text_problem(view(b));
                    add(out.other, path, why.empty() ? wld_ptys_rows_problem(path, part[12] == u'd') : why);
                }
            }
            const Str info = file(folder, u"wlds/1_ptys_i.txt");
            if (const bytes_t b = file_read_all(info)) {
                kv_doc_t doc;
                add(out.other, info, doc_problem(view(b), doc, {"next", "news", "dels"}));
            }
        }
        // The explored cells: a grid of bits, no lines of numbers.
        const Str exps = wld_file_name(folder, "exps");
        if (const bytes_t b = file_read_all(exps))
            add(out.other, exps, text_bytes_problem(view(b)));
    } else {
        other_file(out, file(folder, u"tgrs.txt"), false);
        other_file(out, file(folder, u"wld_1_sites_i.txt"), false);
        other_file(out, file(folder, u"wld_1_sites_d.txt"), false);
        // The fog: a bitmap whose header gives its own size.
        const Str fog = file(folder, u"wld_1_fog.bmp");
        if (const bytes_t b = file_read_all(fog)) {
            const std::string_view v = view(b);
            const uint32_t size = v.size() >= 6 ? static_cast<uint32_t>(static_cast<unsigned char>(v[2]) |
                                                                        static_cast<unsigned char>(v[3]) << 8 |
                                                                        static_cast<unsigned char>(v[4]) << 16 |
                                                                        static_cast<uint32_t>(static_cast<unsigned char>(v[5])) << 24)
                                                : 0;
            if (v.size() < 54 || !v.starts_with("BM") || size != v.size())
                add(out.other, fog, Str(u"it is no whole bitmap"));
        }
    }
    const Str qsts = file(folder, u"qsts.txt");
    if (const bytes_t b = file_read_all(qsts)) {
        Str why = slot_text_problem(view(b));
        // The fixed world's journal: a listed quest without its row would start over and pay again.
        if (why.empty() && !gen)
            why = qst_file_problem(view(b));
        add(out.other, qsts, why);
    }
    other_file(out, file(folder, u"jobs.txt"), false);
    other_file(out, file(folder, u"bank.txt"), false);
    other_file(out, file(folder, u"wld_ptys.txt"), false);
    return out;
}

bool listed(const slot_check_t& c, const Str& path)
{
    for (const auto* list : {&c.vital, &c.other})
        for (const slot_fault_t& f : *list)
            if (f.path == path)
                return true;
    return false;
}

// Special files: every entry under a folder (real sub-folders searched, links never followed) that is
// no regular file, folder or link: a named pipe, a socket or a device, never opened by a reader.
void special_files(const std::string& dir, int depth, std::vector<std::string>& out)
{
    std::vector<plat::fs_entry_t> entries;
    if (depth > 8 || !plat::fs_list_dir(dir, entries))
        return;
    for (const plat::fs_entry_t& e : entries) {
        if (e.is_link || file_aside_name(e.name))
            continue;
        if (e.is_dir)
            special_files(dir + e.name + "/", depth + 1, out);
        else if (plat::fs_is_special(dir + e.name))
            out.push_back(dir + e.name);
    }
}

// Not regular: such an entry of the slot is damaged, whatever a check of its bytes said (a reader
// found nothing to read); a vital one refuses the slot, any other is set aside.
void not_regular(const Str& folder, bool gen, slot_check_t& out)
{
    std::vector<std::string> found;
    special_files(path_native(folder), 0, found);
    const Str why(u"it is no regular file (a named pipe, a socket or a device) and is never opened");
    for (const std::string& native : found) {
        const Str path = str_from_utf8(native.c_str());
        bool was = false;
        for (auto* list : {&out.vital, &out.other})
            for (slot_fault_t& f : *list)
                if (f.path == path) {
                    f.why = why;
                    f.edited = false;
                    was = true;
                }
        if (!was)
            (vital_file(folder, path, gen) ? out.vital : out.other).push_back({path, why});
    }
}

}  // namespace slot_check_cpp

slot_check_t slot_check(const Str& folder, bool gen)
{
    using namespace slot_check_cpp;
    slot_check_t out = file_checks(folder, gen);
    // This goes further than taking defaults for what is missing or malformed (as the damaged files
    // above already do): a slot whose save listed its files holds each to the length and checksum
    // written, so a file cut exactly at a line end, changed or missing is damaged too. A slot
    // without its index (older saves, an index deleted to edit a file by hand) reads as before.
    const slot_index_check_t index = slot_index_check(folder);
    if (!index.damaged.empty())
        out.other.push_back({file(folder, slot_index_name), index.damaged});
    for (const slot_fault_t& f : index.files) {
        if (listed(out, f.path))
            continue;
        if (!vital_file(folder, f.path, gen)) {
            out.other.push_back(f);
            continue;
        }
        // A refused slot keeps its files as they are: the way back is the index, not a ".bad" copy.
        slot_fault_t v = f;
        if (v.edited)
            v.why = str_fmt(u"%s; a change made by hand is kept by deleting %s from the slot", v.why, slot_index_name);
        out.vital.push_back(v);
    }
    not_regular(folder, gen, out);
    return out;
}

namespace slot_check_cpp {

slot_aside_t& aside() {
    static slot_aside_t a;
    return a;
}

// A story character's file: its character starts anew without it (the roster's own rule).
bool story_file(const Str& folder, const Str& path)
{
    for (int32_t id = story_npc_first; id < story_npc_first + story_npc_count; ++id)
        if (path == unit_file_path(folder, id))
            return true;
    return false;
}

// The line for a file set aside: what was wrong, where its bytes are, and for a file the index
// found edited, how a change made by hand is kept.
Str aside_line(const Str& folder, const slot_fault_t& f, bool here, const Str& kept)
{
    const Str name = slot_file_name(folder, f.path);
    const Str bad = slot_file_name(folder, kept);
    if (story_file(folder, f.path)) {
        // The roster says no line of its own about this file: this one says what became of it.
        Str line = str_fmt(u"The character file %s is damaged (%s): that story character starts anew", name, f.why);
        if (!kept.empty())
            line = str_fmt(u"%s, and the file as it was found is kept as %s.", line, bad);
        else
            line = str_cat_wcs(line, here ? u"; the file could not be kept aside." : u".");
        return f.edited ? str_fmt(u"%s A change made by hand is kept by putting %s back as %s and deleting %s from the "
                                  u"slot.",
                                  line, kept.empty() ? name : bad, name, slot_index_name)
                        : line;
    }
    if (!f.edited) {
        if (!here)
            return str_fmt(u"The save file %s is damaged (%s): the game goes on without what it held.", name, f.why);
        if (kept.empty())
            return str_fmt(u"The save file %s is damaged (%s) and could not be kept aside: the game goes on without "
                           u"what it held.",
                           name, f.why);
        return str_fmt(u"The save file %s is damaged (%s) and was kept as %s: the game goes on without what it held.",
                       name, f.why, bad);
    }
    if (kept.empty())
        return str_fmt(u"The save file %s is damaged (%s) and could not be kept aside: the game goes on without what "
                       u"it held. A change made by hand is kept by deleting %s from the slot.",
                       name, f.why, slot_index_name);
    return str_fmt(u"The save file %s is damaged (%s): the file as it was found is kept as %s, and the game goes on "
                   u"without what it held. A change made by hand is kept by putting %s back as %s and deleting %s "
                   u"from the slot.",
                   name, f.why, bad, bad, name, slot_index_name);
}

}  // namespace slot_check_cpp

const slot_aside_t& slot_aside_last() { return slot_check_cpp::aside(); }

void slot_set_aside(const Str& folder, const std::vector<slot_fault_t>& faults)
{
    slot_aside_t& rec = slot_check_cpp::aside();
    rec = {folder, faults, {}};
    slot_lost_files().clear();
    for (const slot_fault_t& f : faults)
        slot_lost_files().push_back(f.path);
    for (const slot_fault_t& f : faults) {
        const bool here = file_exists(f.path);
        const Str kept = here ? file_keep_aside_in(folder, f.path) : Str();
        rec.kept.push_back(kept);
        // The log says the file's name in the slot; the developer output has the whole path.
        debug_print(str_fmt(u"%s: %s", f.path, f.why));
        pf_tell(slot_check_cpp::aside_line(folder, f, here, kept));
    }
}

Str slot_file_name(const Str& folder, const Str& path)
{
    return path.view().starts_with(folder.view()) ? Str(path.view().substr(folder.view().size())) : path;
}
