#include "business/bus_file.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "base/debug_out.h"
#include "base/io.h"
#include "base/path.h"
#include "base/ver_files.h"
#include "rules/session.h"

namespace bus_file_cpp {

// Cursor over one line: the scanner of the two layouts. Every read skips the white space before it.
struct cur_t {
    std::u16string_view s;
    size_t i = 0;

    void skip_ws()
    {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
            ++i;
    }
    // Word: the run of characters up to the next white space; false at the end of the line.
    bool word(std::u16string_view& out)
    {
        skip_ws();
        const size_t from = i;
        while (i < s.size() && s[i] != u' ' && s[i] != u'\t')
            ++i;
        out = s.substr(from, i - from);
        return !out.empty();
    }
};

// Whole number of a text: an optional sign and digits, held within the int32 range. used gets the
// characters read; false when there is no digit.
bool int_of(std::u16string_view t, int32_t& out, size_t* used = nullptr)
{
    size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        neg = t[i++] == u'-';
    const size_t digits = i;
    int64_t v = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
        // Past 2^31 nothing changes the held value: stop growing.
        if (v <= int64_t(INT32_MAX) + 1)
            v = v * 10 + (t[i] - u'0');
        ++i;
    }
    if (i == digits)
        return false;
    if (neg)
        v = -v;
    out = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    if (used)
        *used = i;
    return true;
}

// Number column: a whole word that is a number; false (the line's scan ends) otherwise.
bool num(cur_t& c, int32_t& out)
{
    std::u16string_view w;
    if (!c.word(w))
        return false;
    size_t used = 0;
    int32_t v = 0;
    if (!int_of(w, v, &used))
        return false;
    out = v;
    return used == w.size();
}

// Literal column: a word that is exactly the text.
bool lit(cur_t& c, std::u16string_view text)
{
    std::u16string_view w;
    return c.word(w) && w == text;
}

// List field: numbers joined by ","; "_" is empty. A piece that is not a number ends the list.
bool list_of(std::u16string_view w, std::vector<int32_t>& out, int32_t id, const char16_t* what)
{
    out.clear();
    if (w == u"_")
        return true;
    for (size_t from = 0;;) {
        const size_t comma = w.find(u',', from);
        const std::u16string_view piece = w.substr(from, comma == std::u16string_view::npos ? w.size() - from : comma - from);
        int32_t v = 0;
        size_t used = 0;
        if (!int_of(piece, v, &used) || used != piece.size()) {
            debug_print(str_fmt(u"buss.txt: business %d: %s list cut at \"%s\"", id, what, Str(piece)));
            return false;
        }
        out.push_back(v);
        if (comma == std::u16string_view::npos)
            break;
        from = comma + 1;
    }
    return true;
}

// Whole groups: a list of pairs or triples cut to its last whole group, with a line when cut.
void whole_groups(std::vector<int32_t>& v, size_t n, int32_t id, const char16_t* what)
{
    if (v.size() % n == 0)
        return;
    debug_print(str_fmt(u"buss.txt: business %d: %s list has %d numbers, the last group dropped", id, what,
                        static_cast<int32_t>(v.size())));
    v.resize(v.size() - v.size() % n);
}

// Braced field: "{text}" with "\n" a line break and "\\" and "\}" escapes of the writer; a plain
// "}" ends the field. Longer texts are cut to max with a developer line. False when the field is
// missing or not closed (the text read so far is kept).
bool braced(cur_t& c, Str& out, int32_t max, int32_t id, const char16_t* what)
{
    c.skip_ws();
    if (c.i >= c.s.size() || c.s[c.i] != u'{')
        return false;
    ++c.i;
    std::u16string text;
    bool closed = false;
    while (c.i < c.s.size()) {
        const char16_t ch = c.s[c.i++];
        if (ch == u'}') {
            closed = true;
            break;
        }
        if (ch == u'\\' && c.i < c.s.size()) {
            const char16_t nx = c.s[c.i];
            if (nx == u'n' || nx == u'\\' || nx == u'}') {
                text.push_back(nx == u'n' ? u'\n' : nx);
                ++c.i;
                continue;
            }
        }
        text.push_back(ch);
    }
    if (static_cast<int32_t>(text.size()) > max) {
        debug_print(str_fmt(u"buss.txt: business %d: %s of %d characters cut to %d", id, what,
                            static_cast<int32_t>(text.size()), max));
        text.resize(static_cast<size_t>(max));
    }
    out = Str(std::u16string_view(text));
    return closed;
}

// Escaped text of a name or notes: line breaks as "\n", the backslash and "}" escaped so that the
// field reads back as it was written.
Str escaped(const Str& t)
{
    std::u16string out;
    const std::u16string_view v = t.view();
    for (size_t i = 0; i < v.size(); ++i) {
        const char16_t ch = v[i];
        if (ch == u'\r') {
            if (i + 1 < v.size() && v[i + 1] == u'\n')
                continue;
            out += u"\\n";
        } else if (ch == u'\n') {
            out += u"\\n";
        } else if (ch == u'\\' || ch == u'}') {
            out.push_back(u'\\');
            out.push_back(ch);
        } else {
            out.push_back(ch);
        }
    }
    return Str(std::u16string_view(out));
}

Str list_text(const std::vector<int32_t>& v)
{
    if (v.empty())
        return Str(u"_");
    Str s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i)
            s.append(u",");
        s.append(str_fmt(u"%d", v[i]));
    }
    return s;
}

// The list fields and the two texts after the number columns.
void read_tail(cur_t& c, bus_t& b, bool events)
{
    std::u16string_view w;
    if (events) {
        if (!c.word(w))
            return;
        bus_evt_rec_read(Str(w), b.evts);
    }
    const struct {
        std::vector<int32_t>& v;
        const char16_t* what;
        size_t group;
    } lists[] = {{b.spcs, u"spcs", 1}, {b.prds, u"prds", 2}, {b.cfts, u"cfts", 3}};
    for (const auto& l : lists) {
        if (!c.word(w))
            return;
        const bool whole = list_of(w, l.v, b.id, l.what);
        whole_groups(l.v, l.group, b.id, l.what);
        if (!whole)
            return;
    }
    if (!braced(c, b.n, bus_name_max, b.id, u"name"))
        return;
    braced(c, b.d, bus_notes_max, b.id, u"notes");
}

// One line of the current layout.
void read_line(cur_t& c, bus_t& b)
{
    int32_t* const first[] = {&b.id, &b.t,    &b.loc,  &b.skl, &b.uid, &b.sz,  &b.ups, &b.upms,
                              &b.runs, &b.chks, &b.sucs, &b.pss, &b.pfs, &b.mtns, &b.brks};
    for (int32_t* p : first)
        if (!num(c, *p))
            return;
    for (int k = 0; k < 5; ++k)
        if (!lit(c, u"0"))
            return;
    int32_t* const gold[] = {&b.cur_g, &b.get_g, &b.ups_g, &b.spc_buy, &b.spc_pay, &b.ras};
    for (int32_t* p : gold)
        if (!num(c, *p))
            return;
    for (int k = 0; k < 3; ++k)
        if (!lit(c, u"0"))
            return;
    if (!num(c, b.flags) || !lit(c, u"_"))
        return;
    read_tail(c, b, true);
}

// One line of the older layout: pfs ninth; no pss, ras or events.
void read_line_old(cur_t& c, bus_t& b)
{
    int32_t* const first[] = {&b.id, &b.t,    &b.loc,  &b.skl, &b.uid,  &b.sz, &b.ups,
                              &b.upms, &b.pfs, &b.runs, &b.chks, &b.sucs, &b.mtns, &b.brks};
    for (int32_t* p : first)
        if (!num(c, *p))
            return;
    for (int k = 0; k < 6; ++k)
        if (!lit(c, u"0"))
            return;
    int32_t* const gold[] = {&b.cur_g, &b.get_g, &b.ups_g, &b.spc_buy, &b.spc_pay};
    for (int32_t* p : gold)
        if (!num(c, *p))
            return;
    for (int k = 0; k < 4; ++k)
        if (!lit(c, u"0"))
            return;
    if (!num(c, b.flags) || !lit(c, u"_") || !lit(c, u"_"))
        return;
    read_tail(c, b, false);
}

}  // namespace bus_file_cpp

Str bus_evt_rec_write(const bus_evt_rec_t& r)
{
    if (r.pmt != 0)
        return str_fmt(u"%d,%d", r.id, r.pmt);
    return str_fmt(u"%d,%d,%d,%d,%d", r.id, r.seed, r.months, r.phase, r.good);
}

void bus_evt_rec_read(const Str& text, std::vector<bus_evt_rec_t>& list)
{
    using namespace bus_file_cpp;
    const std::u16string_view all = text.view();
    if (all.empty() || all == u"_")
        return;
    size_t from = 0;
    while (from <= all.size()) {
        const size_t semi = all.find(u';', from);
        const std::u16string_view piece = all.substr(from, semi == std::u16string_view::npos ? all.size() - from : semi - from);
        // "%d,%d,%d,%d,%d": the values up to the first that does not scan.
        int32_t v[5] = {};
        int n = 0;
        size_t at = 0;
        while (n < 5) {
            size_t used = 0;
            if (!int_of(piece.substr(at), v[n], &used))
                break;
            ++n;
            at += used;
            if (at >= piece.size() || piece[at] != u',')
                break;
            ++at;
        }
        // A piece where nothing scans still gives its record (all 0) before the field ends.
        bus_evt_rec_t r;
        r.id = v[0];
        if (n == 2) {
            r.seed = r.pmt = v[1];
        } else {
            r.seed = v[1], r.months = v[2], r.phase = v[3], r.good = v[4];
        }
        list.push_back(std::move(r));
        if (n != 2 && n != 5)
            return;
        if (semi == std::u16string_view::npos)
            return;
        from = semi + 1;
    }
}

Str bus_file_text()
{
    using namespace bus_file_cpp;
    Str s = str_fmt(u"%s // %S\n\n", str_fmt(u"last_bus_id=%d", last_bus_id),
                    "id t loc skl uid sz ups upms runs chks sucs pss pfs mtns brks 0 0 0 0 0 cur_g get_g ups_g "
                    "spc_buy spc_pay ras 0 0 0 flags _ evts spcs prds cfts n d");
    for (const auto& p : buss) {
        const bus_t& b = *p;
        Str evts;
        for (const bus_evt_rec_t& r : b.evts) {
            if (!evts.empty())
                evts.append(u";");
            evts.append(bus_evt_rec_write(r));
        }
        if (evts.empty())
            evts = Str(u"_");
        s.append(str_fmt(u"%4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d 0 0 0 0 0 ", b.id, b.t, b.loc,
                         b.skl, b.uid, b.sz, b.ups, b.upms, b.runs, b.chks, b.sucs, b.pss, b.pfs, b.mtns, b.brks));
        s.append(str_fmt(u"%8d %8d %8d %8d %8d %8d 0 0 0 %8d _ ", b.cur_g, b.get_g, b.ups_g, b.spc_buy, b.spc_pay, b.ras,
                         b.flags));
        s.append(str_fmt(u"%s %s %s %s {%s} {%s}\n", evts, list_text(b.spcs), list_text(b.prds), list_text(b.cfts),
                         escaped(b.n), escaped(b.d)));
    }
    return s;
}

void bus_file_read(const Str& hdr, const std::vector<Str>& lines, int32_t ver)
{
    using namespace bus_file_cpp;
    {
        cur_t c{hdr.view()};
        std::u16string_view w;
        int32_t v = 0;
        const std::u16string_view key = u"last_bus_id=";
        if (c.word(w) && w.starts_with(key) && int_of(w.substr(key.size()), v))
            last_bus_id = v;
    }
    buss.clear();
    buss.reserve(lines.size());
    int32_t top = INT32_MIN;
    for (const Str& line : lines) {
        auto b = std::make_unique<bus_t>();
        cur_t c{line.view()};
        if (ver > bus_file_old_ver)
            read_line(c, *b);
        else
            read_line_old(c, *b);
        for (bus_evt_rec_t& r : b->evts)
            bus_evt_rec_roll(r);
        top = std::max(top, b->id);
        buss.push_back(std::move(b));
    }
    // A new business must not take an id that a business read here already has.
    if (!buss.empty() && top > last_bus_id) {
        debug_print(str_fmt(u"buss.txt: last_bus_id %d is below business id %d; raised", last_bus_id, top));
        last_bus_id = top;
    }
}

void save_businesses(const Str& folder)
{
    if (!file_write_text(bus_file_text(), path_join(folder, Str(u"buss.txt")), fe_utf8))
        debug_print(u"buss.txt: not written; the businesses stay unsaved in this slot");
}

void load_businesses(const Str& folder)
{
    const Str path = path_join(folder, Str(u"buss.txt"));
    if (!file_exists(path))
        return;
    Str hdr;
    std::vector<Str> lines;
    if (!file_read_lines_hdr(path, hdr, lines)) {
        debug_print(u"buss.txt: cannot be read; the businesses stay as they were");
        return;
    }
    bus_file_read(hdr, lines, save_ver);
}
