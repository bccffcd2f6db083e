/*
 * Saves the follower table as text, a header with the last id and then one row of six numbers per
 * follower, and reads it back. The reader sizes npc_tbl from the header before it fills rows by
 * their index, and it tolerates odd input with a debug note. Two separate checks return a reason
 * text, empty when they find nothing: one is strict about the raw bytes, the other looks at the
 * classes and professions of loaded records. For older saves the table is then renumbered, which
 * needs the table and the lists naming followers to be loaded already, since followers in no
 * gathered list are dropped.
 */
#include "story/npcs_file.h"

#include <algorithm>
#include <limits>
#include <map>

#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/kv_check.h"
#include "base/str_fmt.h"
#include "base/path.h"
#include "base/utf.h"
#include "base/ver_files.h"
#include "rules/rec_walk.h"
#include "rules/session.h"
#include "scenes/adv_scene.h"
#include "story/npcs.h"
#include "story/npcs_town.h"
#include "story/npcs_work.h"
#include "units/save/u_rec_check.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace npcs_file_cpp {

const char16_t* const file_name = u"npcs.txt";

// Levels beyond this are kept but noted: no rule makes them.
constexpr int32_t npc_lv_sane = 1000;

// The table made afresh with n + 1 zero entries; the old records are no longer named by links.
void tbl_fresh(int32_t n)
{
    npcs_live_forget();
    npc_tbl.clear();
    // Ids start at 1, so n = 3 needs entries 0 to 3. The clear before it matters: resize alone
    // would keep the old records in place.
    npc_tbl.resize(static_cast<size_t>(n) + 1);
    npcs_cache_drop();
}

Str ids_text(const std::vector<int32_t>& ids)
{
    Str t;
    for (int32_t id : ids)
        t.append_fmt(t.empty() ? u"%d" : u" %d", id);
    return t;
}

// Whole numbers: the count of whitespace-separated words of a row that are 32-bit whole numbers,
// -1 when a word is not.
int32_t row_numbers(std::u16string_view row)
{
    // " 12 0 -5" gives 3, "12 x" gives -1, and an empty or blank row gives 0.
    int32_t n = 0;
    size_t at = 0;
    while (at < row.size()) {
        while (at < row.size() && (row[at] == u' ' || row[at] == u'\t'))
            ++at;
        if (at == row.size())
            break;
        size_t end = at;
        while (end < row.size() && row[end] != u' ' && row[end] != u'\t')
            ++end;
        if (!is_int32_number(Str(row.substr(at, end - at))))
            return -1;
        ++n;
        at = end;
    }
    return n;
}

}  // namespace npcs_file_cpp

npcs_bus_hooks_t& npcs_bus_hooks()
{
    static npcs_bus_hooks_t h;
    return h;
}

std::string npcs_file_text()
{
    Str t = str_fmt(u"last_npc_id=%d // id cls skl lv src seed\r\n\r\n", last_npc_id);
    for (size_t i = 1; i < npc_tbl.size(); ++i) {
        const npc_rec_t& f = npc_tbl[i];
        // The index is written rather than f.id, so each row's number matches its position, as
        // npcs_file_problem demands. The widths are minimums: a larger number shifts the columns
        // but stays separated by a blank.
        t.append_fmt(u"%4d %2d %4d %2d %4d %d\r\n", static_cast<int32_t>(i), f.cls, f.skl, f.lv, f.src, f.seed);
    }
    return std::string(stra_utf8(t.c_str()).c_str());
}

void npcs_write(const Str& folder)
{
    const std::string text = npcs_file_text();
    if (!atomic_write_file(path_join(folder, Str(npcs_file_cpp::file_name)), text)) {
        debug_print(u"npcs.txt: not written; the followers stay unsaved");
        return;
    }
    if (npcs_trace_on())
        npcs_trace(str_fmt(u"file npcs.txt written: %s", str_from_utf8_view(text)));
}

void npcs_read(const Str& folder)
{
    const Str path = path_join(folder, Str(npcs_file_cpp::file_name));
    // Without a file the table and last_npc_id stay as they were; nothing is cleared here.
    if (!path_exists(path))
        return;
    Str hdr;
    std::vector<Str> lines;
    if (!file_read_lines_hdr(path, hdr, lines))
        return;
    npcs_read_lines(hdr, lines);
    if (npcs_trace_on())
        npcs_trace(str_fmt(u"file npcs.txt read: last_npc_id=%d, %d lines", last_npc_id, static_cast<int32_t>(lines.size())));
}

Str npcs_file_problem(std::string_view bytes)
{
    if (Str why = text_bytes_problem(bytes); !why.empty())
        return why;
    // npcs_file_text ends each line with a line break. A seed cut from 1234 to 12 would still read
    // as a number, so only the missing break shows the loss.
    if (bytes.back() != '\n')
        return Str(u"it ends in the middle of a line: the file was cut short");
    const Str text = str_from_utf8_view(bytes);
    std::vector<std::u16string_view> rows;
    for (std::u16string_view all = text.view(); !all.empty();) {
        const size_t nl = all.find(u'\n');
        std::u16string_view row = all.substr(0, nl);
        // The npos case needs its own branch: npos + 1 wraps to 0, and the loop would take the
        // same text again without end.
        all = nl == std::u16string_view::npos ? std::u16string_view() : all.substr(nl + 1);
        if (!row.empty() && row.back() == u'\r')
            row.remove_suffix(1);
        if (!row.empty())
            rows.push_back(row);
    }
    if (rows.empty())
        return Str(u"it has no header line");
    // "last_npc_id=N // column names"
    const std::u16string_view hdr = rows.front();
    // For "last_npc_id=12 // id" end is 14 and the key is 12 long, which leaves "12". Testing the
    // key within the first word also keeps end - key.size() from wrapping below zero.
    const size_t end = std::min(hdr.find(u' '), hdr.size());
    const std::u16string_view key = u"last_npc_id=";
    const Str last_text(hdr.substr(0, end).starts_with(key) ? hdr.substr(key.size(), end - key.size()) : std::u16string_view());
    int32_t last = 0;
    if (!is_int32_number(last_text) || last_text.scan(u"%d", &last) != 1 || last < 0 || last > npcs_hdr_max)
        return str_fmt(u"its header \"%s\" gives no follower count", Str(hdr.substr(0, 40)));
    if (static_cast<int32_t>(rows.size()) - 1 != last)
        return str_fmt(u"it lists %d followers of the %d its header counts", static_cast<int32_t>(rows.size()) - 1, last);
    for (int32_t i = 1; i <= last; ++i) {
        const std::u16string_view row = rows[static_cast<size_t>(i)];
        int32_t id = 0;
        // Since the id must equal the row's position, this one test catches gaps, repeated ids and
        // swapped rows as well as damaged numbers.
        if (npcs_file_cpp::row_numbers(row) != 6 || Str(row).scan(u"%d", &id) != 1 || id != i)
            return str_fmt(u"its row for follower %d \"%s\" does not read", i, Str(row.substr(0, 40)));
    }
    return Str();
}

Str npcs_rec_problem(const std::vector<int32_t>& ids)
{
    // The first problem found is returned. Id 0 needs its own test because npc_rec_exists accepts
    // it, though entry 0 holds no follower.
    for (const int32_t id : ids) {
        // An id outside the table names no follower the file holds.
        if (id <= 0 || !npc_rec_exists(id))
            continue;
        const npc_rec_t& f = npc_tbl[static_cast<size_t>(id)];
        if (const Str why = cls_rec_problem(f.cls); !why.empty())
            return str_fmt(u"the follower %d (file %s) has class %d with %s", id, npcs_file_cpp::file_name, f.cls, why);
        // A fighter has no profession (0).
        if (f.skl != 0)
            if (const Str why = lua_rec_problem("skls", f.skl); !why.empty())
                return str_fmt(u"the follower %d (file %s) has the profession skill %d with %s", id,
                               npcs_file_cpp::file_name, f.skl, why);
    }
    return Str();
}

void npcs_read_lines(const Str& hdr, const std::vector<Str>& lines)
{
    using namespace npcs_file_cpp;
    // Starting from the present last_npc_id means a header that does not scan leaves that count in
    // force, and the table is sized by it.
    int32_t last = last_npc_id;
    if (hdr.scan(u"last_npc_id=%d", &last) == 1)
        last_npc_id = last;
    if (last_npc_id < 0) {
        debug_print(str_fmt(u"npcs.txt: last_npc_id=%d is negative; 0 taken", last_npc_id));
        last_npc_id = 0;
    } else if (last_npc_id > npcs_hdr_max) {
        // A header far above any real count would ask for a table of billions of entries.
        int32_t top = 0;
        // Rows numbered 1, 2 and 7 give 7; indices above npcs_hdr_max are passed over, so one bad
        // row cannot bring the huge size back.
        for (const Str& l : lines) {
            int32_t i = 0;
            if (l.scan(u"%d", &i) == 1 && i > top && i <= npcs_hdr_max)
                top = i;
        }
        debug_print(str_fmt(u"npcs.txt: last_npc_id=%d is beyond belief; %d (the highest index read) taken",
                            last_npc_id, top));
        last_npc_id = top;
    }
    // last_npc_id must be settled by now, because rows whose index lies outside the new table are
    // skipped below.
    tbl_fresh(last_npc_id);
    std::vector<bool> seen(npc_tbl.size(), false);
    for (const Str& l : lines) {
        int32_t i = 0;
        if (l.scan(u"%d", &i) != 1 || !npc_rec_exists(i))
            continue;
        npc_rec_t& f = npc_tbl[static_cast<size_t>(i)];
        // The order must match npcs_file_text. A short row leaves its remaining fields as they
        // are, and race is not in the file, so npc_built draws the rest from the seed on first
        // use.
        l.scan(u"%d %d %d %d %d %d", &f.id, &f.cls, &f.skl, &f.lv, &f.src, &f.seed);
        if (seen[static_cast<size_t>(i)])
            debug_print(str_fmt(u"npcs.txt: follower %d is listed twice; the later line holds", i));
        seen[static_cast<size_t>(i)] = true;
        if (f.lv < 0 || f.lv > npc_lv_sane)
            debug_print(str_fmt(u"npcs.txt: follower %d has level %d; kept", i, f.lv));
    }
}

void npcs_after_load()
{
    if (save_ver < npcs_ver_renumbered && last_npc_id != 0)
        npcs_renumber();
}

// Packs the table down to the followers still listed, giving them ids from 1 in ascending order of
// their old ids. With 2 hired, 5 in reserve and 9 at a business, the new ids are 1, 2 and 3.
void npcs_renumber()
{
    using npcs_file_cpp::ids_text;
    // Every follower in a list, with its place; the lists are emptied.
    std::vector<std::pair<int32_t, int32_t>> kept;
    for (int32_t id : npcs)
        kept.emplace_back(id, npc_place_hired);
    for (int32_t id : bk_npcs)
        kept.emplace_back(id, npc_place_reserve);
    npcs.clear();
    bk_npcs.clear();
    const npcs_bus_hooks_t& bh = npcs_bus_hooks();
    if (bh.collect)
        bh.collect(kept);
    // Town offers are emptied without being gathered: their old ids would name other followers
    // after the renumbering.
    for (wsite_t* s : sites_cty_cpt())
        if (s)
            s->npcs.clear();
    // Gathered in list order, each setting the place: the last list naming an id decides it.
    std::map<int32_t, int32_t> place_of;
    for (const auto& [id, place] : kept)
        place_of[id] = place;
    npcs_live_forget();
    std::vector<npc_rec_t> old = std::move(npc_tbl);
    npc_tbl.assign(1, npc_rec_t{});
    last_npc_id = 0;
    Str moves;
    for (const auto& [id, place] : place_of) {
        // Ids outside the old table name no follower: nothing to keep.
        if (id < 1 || static_cast<size_t>(id) >= old.size())
            continue;
        npc_rec_t f = std::move(old[static_cast<size_t>(id)]);
        // The id equals the index push_back fills next, because the table restarts with entry 0
        // alone and last_npc_id with 0, and both grow by one per kept follower.
        f.id = ++last_npc_id;
        moves.append_fmt(u" %d>%d", id, f.id);
        f.place = place;
        npc_tbl.push_back(std::move(f));
        // The lists are refilled in order of old id, whatever their order was before.
        if (place == npc_place_hired)
            npcs.push_back(last_npc_id);
        else if (place == npc_place_reserve)
            bk_npcs.push_back(last_npc_id);
        else if (bh.assign)
            bh.assign(place, last_npc_id);
    }
    npcs_cache_drop();
    if (npcs_trace_on()) {
        npcs_trace(str_fmt(u"renumbered (save version %d):%s; hired [%s] reserve [%s]", save_ver, moves,
                           ids_text(npcs), ids_text(bk_npcs)));
    }
    // Units mirror npcs in order and carry minus the follower id, so they can only be made once
    // the hired list has its new ids.
    npcs_units_make();
    npcs_towns_gen();
    npcs_bar_dirty = 1;
    town_npcs_dirty = 1;
    if (bh.list_dirty)
        bh.list_dirty();
}
