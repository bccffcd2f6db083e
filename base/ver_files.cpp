/*
 * Reads line files whose first line identifies them, and picks values out of "key=value" lines.
 * The public readers load the lines through read_lines, check the header with a cursor that
 * consumes it from left to right, and then remove it so that the caller gets only the body. The
 * cursor is a view into the header line, so whatever is needed from it has to be copied before
 * that line is erased. When a reader returns false, its line vector may already have been changed.
 */
#include "base/ver_files.h"

#include <limits>
#include <string_view>

#include "base/io.h"
#include "base/path.h"
#include "base/utf.h"
#include "platform/text.h"

namespace ver_files {

// Flags of cleaned and raw reading.
constexpr int32_t clean_flags = fo_bytes_utf8 | fo_clean;
constexpr int32_t raw_flags = fo_bytes_utf8;

// Reads the lines of a file into a fresh vector; false when the file cannot be read.
bool read_lines(const Str& path, std::vector<Str>& out, int32_t flags)
{
    out.clear();
    if (!file_exists(path))
        return false;
    return file_read_lines(out, path, flags);
}

// Header cursor: walks a header line after its name.
struct hdr_cursor_t {
    std::u16string_view v;  // the rest of the line

    // Skips blanks; true when at least one was skipped.
    bool skip_blanks()
    {
        size_t n = 0;
        while (n < v.size() && plat::is_space(v[n]))
            ++n;
        v.remove_prefix(n);
        return n > 0;
    }
    // Takes a literal character.
    bool take(char16_t c)
    {
        if (v.empty() || v[0] != c)
            return false;
        v.remove_prefix(1);
        return true;
    }
    // Takes a decimal number as "%d" reads it (blanks, sign, digits); false without a digit or
    // when it does not fit.
    bool take_int(int32_t& out)
    {
        // The result is ignored because blanks are optional here: "v3" and "v 3" both read as 3.
        skip_blanks();
        bool neg = false;
        if (!v.empty() && (v[0] == u'-' || v[0] == u'+')) {
            neg = v[0] == u'-';
            v.remove_prefix(1);
        }
        int64_t n = 0;
        size_t i = 0;
        for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
            n = n * 10 + (v[i] - u'0');
            // Checked at each digit so that n cannot overflow however long the number is. One
            // above the int32 maximum is let through for -2147483648; the test after the loop
            // rejects 2147483648 without a minus.
            if (n > int64_t(std::numeric_limits<int32_t>::max()) + 1)
                return false;
        }
        if (i == 0 || (!neg && n > std::numeric_limits<int32_t>::max()))
            return false;
        v.remove_prefix(i);
        // Negated while still 64 bits wide, since 2147483648 does not fit an int32_t before the
        // sign is applied.
        out = static_cast<int32_t>(neg ? -n : n);
        return true;
    }
};

// Header after name: the cursor after the name and the blanks that must follow it; false when the
// line does not start with the name so separated.
bool header_after_name(const Str& line, const char* name, hdr_cursor_t& cur)
{
    Str wide = str_from_utf8(name);
    std::u16string_view v = line.view();
    if (wide.empty() || !v.starts_with(wide.view()))
        return false;
    cur.v = v.substr(static_cast<size_t>(wide.len()));
    // The blank is required so that a name does not match a longer one: "item" must not accept
    // "items v1".
    return cur.skip_blanks();
}

// Header version: name, blanks, "v" and the version number.
bool header_version(const Str& line, const char* name, hdr_cursor_t& cur, int32_t& ver)
{
    return header_after_name(line, name, cur) && cur.take(u'v') && cur.take_int(ver);
}

// Header rest: after blanks, the non-empty rest of the line, at most max units.
bool header_rest(hdr_cursor_t& cur, Str& rest, size_t max)
{
    cur.skip_blanks();
    if (cur.v.empty())
        return false;
    rest.assign_view(cur.v.substr(0, max));
    return true;
}

}  // namespace ver_files

bool file_begins_with(const Str& path, const char* text)
{
    std::vector<Str> lines;
    if (!ver_files::read_lines(path, lines, ver_files::clean_flags) || lines.empty())
        return false;
    // A plain prefix test: unlike header_after_name it needs no blank after the text.
    return lines[0].view().starts_with(str_from_utf8(text).view());
}

// Reads into a local vector, so lines stays untouched if the read fails. A file with nothing but
// its header succeeds with no lines.
bool file_read_rows_hdr(const Str& path, std::vector<Str>& lines)
{
    std::vector<Str> raw;
    if (!ver_files::read_lines(path, raw, ver_files::raw_flags))
        return false;
    lines.clear();
    for (Str& l : raw)
        if (!l.empty())
            lines.push_back(std::move(l));
    if (lines.empty())
        return false;
    // Empty lines are already gone, so the header is the first line with text even when the file
    // starts with blank ones.
    lines.erase(lines.begin());
    return true;
}

bool file_read_lines_ok(const Str& path, std::vector<Str>& lines)
{
    return ver_files::read_lines(path, lines, ver_files::clean_flags);
}

bool file_has_lines(const Str& path, std::vector<Str>& lines, int32_t n)
{
    // Compared as signed 64-bit values, so a zero or negative n accepts any file that was read,
    // even an empty one.
    return ver_files::read_lines(path, lines, ver_files::clean_flags) && static_cast<int64_t>(lines.size()) >= n;
}

bool file_read_lines_hdr(const Str& path, Str& hdr, std::vector<Str>& lines)
{
    if (!ver_files::read_lines(path, lines, ver_files::clean_flags) || lines.empty())
        return false;
    hdr = std::move(lines.front());
    lines.erase(lines.begin());
    return true;
}

// hdr and lines are already filled when the count test fails, so false does not mean they are
// unchanged.
bool file_read_hdr_min(const Str& path, Str& hdr, std::vector<Str>& lines, int32_t n)
{
    return file_read_lines_hdr(path, hdr, lines) && static_cast<int64_t>(lines.size()) >= n;
}

bool read_named_lines(const Str& path, const char* name, Str& rest, std::vector<Str>& lines)
{
    if (!ver_files::read_lines(path, lines, ver_files::clean_flags) || lines.empty())
        return false;
    ver_files::hdr_cursor_t cur;
    if (!ver_files::header_after_name(lines[0], name, cur) || !ver_files::header_rest(cur, rest, 4096))
        return false;
    // Only now, because cur points into lines[0]; header_rest has already copied the text out.
    lines.erase(lines.begin());
    return true;
}

bool read_versioned_lines(const Str& path, const char* name, std::vector<Str>& lines, int32_t n, int32_t version)
{
    // The extra one is the header line, added in 64 bits so that a large n cannot overflow.
    if (!ver_files::read_lines(path, lines, ver_files::clean_flags) || static_cast<int64_t>(lines.size()) < int64_t(n) + 1)
        return false;
    ver_files::hdr_cursor_t cur;
    int32_t ver = 0;
    if (!ver_files::header_version(lines[0], name, cur, ver) || ver != version)
        return false;
    lines.erase(lines.begin());
    return true;
}

bool read_versioned_lines_s(const Str& path, const char* name, Str& rest, std::vector<Str>& lines, int32_t n,
                            int32_t version)
{
    if (!ver_files::read_lines(path, lines, ver_files::clean_flags) || static_cast<int64_t>(lines.size()) < int64_t(n) + 1)
        return false;
    ver_files::hdr_cursor_t cur;
    int32_t ver = 0;
    // Held locally so that rest changes only once the version has matched too.
    Str r;
    if (!ver_files::header_version(lines[0], name, cur, ver) || !ver_files::header_rest(cur, r, 4096) ||
        ver != version)
        return false;
    rest = std::move(r);
    lines.erase(lines.begin());
    return true;
}

bool read_versioned_lines_n(const Str& path, const char* name, std::vector<Str>& lines, int32_t& n, int32_t version)
{
    if (!ver_files::read_lines(path, lines, ver_files::clean_flags) || lines.empty())
        return false;
    ver_files::hdr_cursor_t cur;
    int32_t ver = 0, count = 0;
    // take_int stops at the first non-digit, so a comment behind the count is ignored: "foo v2 10
    // // x" gives version 2 and count 10.
    if (!ver_files::header_version(lines[0], name, cur, ver) || !cur.take_int(count) || ver != version)
        return false;
    // The count is handed over as written in the header and is not compared with the number of
    // lines, so a caller must check it before using it as an index bound.
    n = count;
    lines.erase(lines.begin());
    return true;
}

bool read_versioned_kv(const Str& path, const char* name, kv_doc_t& doc, int32_t n, int32_t version)
{
    std::vector<Str> lines;
    // The lines are checked before parsing, so doc is left alone when the header or the line count
    // does not fit.
    if (!read_versioned_lines(path, name, lines, n, version))
        return false;
    doc.parse(lines);
    return true;
}

// Writes the header that read_versioned_lines_n reads back: name "foo", count 10, comment "x" and
// version 2 give "foo v2 10 // x". Version comes last in the parameters but before the count in
// the text.
void write_versioned_header(Str& text, const char* name, int32_t count, const char* comment, int32_t version)
{
    text.append_fmt(u"%S v%d %d", name, version, count);
    if (comment)
        text.append_fmt(u" // %S", comment);
    text.append(u"\n\n");
}

bool kv_get_pt(const kv_doc_t& doc, const char* key, pt_t& out)
{
    Str text;
    if (!doc.get_str(key, text))
        return false;
    int32_t x = 0, y = 0;
    // Both numbers must be read: "3,4" gives the point, while "3" returns false and leaves out as
    // it was.
    if (text.scan_a("%d,%d", &x, &y) != 2)
        return false;
    out = {x, y};
    return true;
}

namespace ver_files {

// Line value: the value of a "key=value" line whose key (trimmed) is the given one.
bool line_value(const Str& line, const char* key, std::u16string_view& value)
{
    std::u16string_view v = line.view();
    // Splits at the first "=", so later ones stay in the value, unlike in str_split_kv.
    size_t eq = v.find(u'=');
    if (eq == std::u16string_view::npos)
        return false;
    Str k(v.substr(0, eq));
    k.trim();
    if (k.view() != str_from_utf8(key).view())
        return false;
    // A view into line, valid only while line is alive and unchanged; the callers copy it at once.
    value = v.substr(eq + 1);
    return true;
}

}  // namespace ver_files

bool line_kv_int_list(const Str& line, const char* key, std::vector<int32_t>& out)
{
    std::u16string_view value;
    if (!ver_files::line_value(line, key, value))
        return false;
    Str text(value);
    text.trim();
    return str_to_int_list(out, text.c_str());
}

bool line_kv_item_list(const Str& line, const char* key, const item_text_fn& add)
{
    std::u16string_view value;
    if (!ver_files::line_value(line, key, value))
        return false;
    Str text(value);
    text.trim();
    // No items counts as success, and add is not called.
    if (text.empty() || text.view() == u"_")
        return true;
    std::u16string_view v = text.view();
    for (size_t start = 0;;) {
        // Every ";" separates two items, so "a;;_" hands over "a", "" and "", and "a;" ends with
        // an empty item.
        size_t end = v.find(u';', start);
        Str item(v.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        item.trim();
        if (item.view() == u"_")
            item = Str();
        // Stops at the first refusal; items accepted before it have already been handed over, so
        // the caller must discard them if it needs all or nothing. An empty add refuses any item.
        if (!add || !add(item))
            return false;
        if (end == std::u16string_view::npos)
            return true;
        start = end + 1;
    }
}
