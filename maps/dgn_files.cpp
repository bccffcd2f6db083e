// Dungeon layer knowledge and files: seeded draws, exploration texts, the cleared check, and the
// "locs/" and old "dgns/" file texts.
#include "maps/dgn_files.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "base/rnd.h"
#include "base/ver_files.h"

namespace {

using dgnf_sv = std::u16string_view;

// A whole decimal int32 ("-" allowed); false for anything else, out of range included.
bool dgnf_int(dgnf_sv t, int32_t& out)
{
    size_t i = 0;
    bool neg = false;
    if (i < t.size() && t[i] == u'-') {
        neg = true;
        ++i;
    }
    // An empty text and a lone "-" both end here, as neither has a digit.
    if (i == t.size())
        return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
        v = v * 10 + (t[i] - u'0');
        // Checked after each digit, so v cannot overflow however long the text is. One more than
        // INT32_MAX is let through because "-2147483648" needs it; without the minus the range
        // check below refuses it.
        if (v > int64_t(INT32_MAX) + 1)
            return false;
    }
    v = neg ? -v : v;
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    out = int32_t(v);
    return true;
}

// Splits at a separator; an empty text gives one empty piece.
std::vector<dgnf_sv> dgnf_split(dgnf_sv t, char16_t sep)
{
    // The pieces are views into t, so the text must outlive them. "1;;2" gives "1", an empty piece
    // and "2". There is at least one piece, so callers may read the first without a check.
    std::vector<dgnf_sv> out;
    size_t start = 0;
    for (;;) {
        const size_t at = t.find(sep, start);
        out.push_back(t.substr(start, at == dgnf_sv::npos ? dgnf_sv::npos : at - start));
        if (at == dgnf_sv::npos)
            return out;
        start = at + 1;
    }
}

// One stored room: its state, and the glimpse rectangle when the state has 0x2.
struct dgnf_elem_t {
    uint32_t state = 0;
    rect_t glimpse;
};

bool dgnf_parse_elem(dgnf_sv t, dgnf_elem_t& e)
{
    const std::vector<dgnf_sv> parts = dgnf_split(t, u',');
    int32_t st = 0;
    if (!dgnf_int(parts[0], st))
        return false;
    // Bits outside dgs_all are dropped, not refused: "2049" is 0x801 and reads as state 1.
    e.state = uint32_t(st) & dgs_all;
    // Without the glimpsed bit the pieces after the state are not looked at, so they cannot make
    // the element fail.
    if (!(e.state & dgs_glimpsed))
        return true;
    if (parts.size() < 5)
        return false;
    // The four numbers are read into a local array first, so a bad one leaves e.glimpse as it was.
    int32_t v[4] = {};
    for (int k = 0; k < 4; ++k)
        if (!dgnf_int(parts[size_t(k) + 1], v[k]))
            return false;
    e.glimpse = {v[0], v[1], v[2], v[3]};
    return true;
}

// Appends a number in decimal (the texts of a layer run to hundreds of numbers).
void dgnf_put(std::u16string& out, int32_t v)
{
    char16_t buf[12];
    int n = 0;
    // Negating in unsigned arithmetic also works for INT32_MIN, whose positive value 2147483648
    // does not fit an int32.
    uint32_t u = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
    // The digits come out last first and are written back to front below. The body runs at least
    // once, so that 0 gives "0".
    do {
        buf[n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        out.push_back(u'-');
    while (n)
        out.push_back(buf[--n]);
}

}  // namespace

// kept_ is drawn in the initializer, before the body reseeds. Drawn any later it would depend on
// the seed, and the sequence after this object would be the same for each use of that seed.
dgn_draw_t::dgn_draw_t(uint32_t seed) : kept_(crt_rand())
{
    crt_srand(seed);
    crt_rand();
}

dgn_draw_t::~dgn_draw_t() { crt_srand(uint32_t(kept_)); }

Str dgn_exp_store(const dgn_map_t& map)
{
    std::u16string out;
    out.reserve(map.rooms.size() * 4);
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        const dgn_room_t& r = map.rooms[i];
        if (i)
            out.push_back(u';');
        // A room of state 6 with a 3 x 3 glimpse at 10,4 becomes "6,10,4,3,3"; one of state 5 is
        // just "5".
        dgnf_put(out, int32_t(r.state));
        if (r.state & dgs_glimpsed)
            for (int32_t v : {r.glimpse.x, r.glimpse.y, r.glimpse.w, r.glimpse.h}) {
                out.push_back(u',');
                dgnf_put(out, v);
            }
    }
    return Str(std::u16string_view(out));
}

bool dgn_exp_apply(dgn_map_t& map, const Str& text)
{
    const std::vector<dgnf_sv> parts = dgnf_split(text.view(), u';');
    if (map.rooms.empty() || parts.size() != map.rooms.size())
        return false;
    // All elements are parsed before a room is touched, so a bad one anywhere in the text leaves
    // the whole map as it was.
    std::vector<dgnf_elem_t> elems(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        if (!dgnf_parse_elem(parts[i], elems[i]))
            return false;
    const int32_t mw = map.width(), mh = map.height();
    for (size_t i = 0; i < elems.size(); ++i) {
        dgn_room_t& r = map.rooms[i];
        r.state = elems[i].state;
        if (r.state & dgs_glimpsed) {
            // A glimpse is a 3 x 3 block beside the map's cells: a damaged one is held there, so
            // that drawing it never reaches far outside the map.
            const rect_t g = elems[i].glimpse;
            // On a map 40 cells wide an x of 500 becomes 40 and one of -90 becomes -3. The inner
            // max keeps the upper bound from falling below the lower, which std::clamp requires.
            r.glimpse = {std::clamp(g.x, -3, std::max(mw, 0)), std::clamp(g.y, -3, std::max(mh, 0)),
                         std::clamp(g.w, 0, 3), std::clamp(g.h, 0, 3)};
        }
        // This goes by the rooms' kinds, so the roles must be given before a text is applied.
        // Stored state 4 becomes 0x44 in a monster room, while a stored 0x40 becomes 0 in a room
        // without monsters.
        if (r.kind & dgn_monsters) {
            if (r.state & dgs_explored)
                r.state |= dgs_defeated;
        } else {
            r.state &= ~dgs_defeated;
        }
    }
    return true;
}

bool dgn_lyr_cleared(const dgn_map_t& map)
{
    // Corridor cells need not be explored, since that test asks for dgn_room. A map with no rooms
    // counts as cleared.
    for (const dgn_room_t& r : map.rooms) {
        if ((r.kind & dgn_room) && !(r.state & dgs_explored))
            return false;
        if ((r.kind & dgn_monsters) && !(r.state & dgs_defeated))
            return false;
    }
    return true;
}

void dgn_reveal_all(dgn_map_t& map, bool reveal, bool mons_back, pt_t party)
{
    if (!reveal) {
        for (dgn_room_t& r : map.rooms)
            r.state = 0;
        // Must follow the loop, which would otherwise wipe what is revealed here.
        map.reveal_room_at(party);
        return;
    }
    for (dgn_room_t& r : map.rooms) {
        // Glimpsed and unknown are taken off since the whole room is now known. The other bits,
        // such as dgs_trap_known, stay as they were.
        r.state = (r.state & ~(dgs_glimpsed | dgs_unknown)) | dgs_revealed | dgs_explored | dgs_noticed;
        if (r.kind & dgn_monsters) {
            // Starting from state 0, a monster room ends as 0x9 with the monsters back (revealed
            // and noticed) and as 0x4D without.
            if (mons_back)
                r.state &= ~(dgs_explored | dgs_defeated);
            else
                r.state |= dgs_defeated;
        }
        if (r.kind & dgn_chest)
            r.state |= dgs_looted;
        if (r.kind & dgn_trap)
            r.state |= dgs_disarmed;
    }
}

Str dgn_cfg_text(const dgn_cfg_t& c)
{
    kv_doc_t doc;
    doc.put_int("lyrs", c.lyrs);
    doc.put_text("sz", size_to_str(c.w, c.h));
    doc.put_int_vec("mobs", c.mobs);
    doc.put_int("mob_flags", c.mob_flags);
    doc.put_stra("boss", c.boss.c_str());
    return doc.out;
}

void dgn_cfg_read(const kv_doc_t& doc, dgn_cfg_t& c)
{
    Str t;
    int32_t v = 0;
    // Only the upper end is held here: a count of 300 becomes 255, while a small or negative one
    // is kept as read.
    if (doc.get_str("lyrs", t) && dgnf_int(t.view(), v))
        c.lyrs = std::min(v, dgn_lyrs_max);
    if (doc.get_str("sz", t)) {
        const std::vector<dgnf_sv> wh = dgnf_split(t.view(), u'x');
        int32_t w = 0, h = 0;
        // Both sides must parse or neither is changed: "64x48" sets 64 and 48, while "64x" leaves
        // both. A negative side passes here and is raised to 0 in dgn_make_level.
        if (wh.size() == 2 && dgnf_int(wh[0], w) && dgnf_int(wh[1], h)) {
            c.w = std::min(w, dgn_side_max);
            c.h = std::min(h, dgn_side_max);
        }
    }
    doc.get_int_vec_whole("mobs", c.mobs);
    if (doc.get_str("mob_flags", t) && dgnf_int(t.view(), v))
        c.mob_flags = v;
    if (doc.get_str("boss", t))
        c.boss = StrA(utf8_from_wcs(t.view()));
}

Str dgn_layout_text(const dgn_stairs_t& stairs, const std::vector<Str>& exps)
{
    Str downs;
    for (size_t i = 0; i < stairs.size(); ++i) {
        if (i)
            downs += u"|";
        pt_vec_append(stairs[i], downs);
    }
    // The mark "_" is written when the joined text is empty; dgn_layout_read turns it into no
    // lists at all.
    if (downs.empty())
        downs = u"_";
    kv_doc_t doc;
    doc.put_text("dgn_downs", downs);
    doc.put_section("dgn_exps");
    for (size_t i = 0; i < exps.size(); ++i)
        doc.out.append_fmt(u"%d=%s\n", int32_t(i), kv_escape(exps[i]));
    return doc.out;
}

void dgn_layout_read(const kv_doc_t& doc, dgn_stairs_t& stairs, std::vector<Str>& exps)
{
    // Entry i belongs to layer i and layers count from 1, so 255 layers need 256 entries, counting
    // the one at 0.
    const size_t cap = size_t(dgn_lyrs_max) + 1;
    Str t;
    if (doc.get_str("dgn_downs", t)) {
        dgn_stairs_t got;
        bool ok = true;
        if (t != u"_") {
            for (dgnf_sv part : dgnf_split(t.view(), u'|')) {
                // One list too many spoils the whole value, as does a list that fails to parse:
                // nothing is cut short and stairs stays as it was.
                if (got.size() >= cap) {
                    ok = false;
                    break;
                }
                std::vector<pt_t> cells;
                if (!pt_vec_parse(cells, Str(part).c_str())) {
                    ok = false;
                    break;
                }
                got.push_back(std::move(cells));
            }
        }
        if (ok)
            stairs = std::move(got);
    }
    if (doc.has_section("dgn_exps")) {
        std::vector<Str> got;
        for (const auto& [key, value] : doc.section("dgn_exps")) {
            int32_t k = 0;
            // Unlike the stairs lists, a bad key costs only its own line and the others are still
            // read.
            if (!dgnf_int(key.view(), k) || k < 0 || size_t(k) >= cap)
                continue;
            // Indices left out become empty texts: a section with key 3 alone gives four entries,
            // the first three empty.
            if (got.size() <= size_t(k))
                got.resize(size_t(k) + 1);
            got[size_t(k)] = value;
        }
        // The new list replaces the old one whole, so a section that is present but has no usable
        // line empties exps.
        exps = std::move(got);
    }
}

bool dgn_old_read(const Str& folder, int32_t wld, int32_t site, dgn_stairs_t& stairs, std::vector<Str>& exps)
{
    const size_t cap = size_t(dgn_lyrs_max) + 1;
    const Str dpath = str_fmt(u"%sdgns/dgn_%d_%d.txt", folder, wld, site);
    std::vector<Str> lines;
    bool ok = false;
    // An old layout file may or may not start with the "dgn" mark, and that decides which reader
    // is used. The layer files below are told apart in the same way by "lyr".
    if (file_begins_with(dpath, "dgn"))
        ok = read_versioned_lines(dpath, "dgn", lines, 1, 1);
    else
        ok = file_has_lines(dpath, lines, 1);
    // Up to this point neither output has been touched, so the caller keeps its values when it
    // gets false.
    if (!ok)
        return false;
    // Surplus lines are dropped here, whereas dgn_layout_read refuses a text with too many lists.
    if (lines.size() > cap)
        lines.resize(cap);
    dgn_stairs_t got(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Str key = str_fmt(u"stairs_%d=", int32_t(i));
        const dgnf_sv l = lines[i].view();
        // Line i counts only if it carries its own index; otherwise its list stays empty. The "="
        // is part of the key, so "stairs_1=" does not match a line of layer 10.
        if (l.substr(0, key.view().size()) == key.view())
            pt_vec_parse(got[i], Str(l.substr(key.view().size())).c_str());
    }
    stairs = std::move(got);
    exps.assign(stairs.size(), Str());
    // Layer files are numbered from 1, so entry 0 stays empty. A layer whose file cannot be read
    // also keeps an empty text, and the result is still true.
    for (size_t i = 1; i < stairs.size(); ++i) {
        const Str lpath = str_fmt(u"%sdgns/lyr_%d_%d_%d.txt", folder, wld, site, int32_t(i));
        std::vector<Str> ll;
        Str rest;
        bool got_lines = false;
        if (file_begins_with(lpath, "lyr"))
            got_lines = read_versioned_lines_s(lpath, "lyr", rest, ll, 1, 1);
        else
            got_lines = file_read_hdr_min(lpath, rest, ll, 1);
        if (got_lines && !ll.empty())
            exps[i] = ll[0];
    }
    return true;
}
