/*
 * Reads and writes documents of "key=value" lines grouped under "[name]" headers, and converts
 * lists, points, sizes and maps to and from value texts. Parsing fills the top map and the section
 * maps, and beside them keeps the raw lines. The typed getters read the map that cur points at,
 * which select moves, and most fetch the text with get_str before handing it to a value parser.
 * The writers never touch those maps: they append to out, which save puts in the file. Written
 * values are escaped so that parsing, which trims and cuts at "=", gives them back.
 */
#include "base/kv_doc.h"
#include "base/kv_check.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/path.h"
#include "base/txt.h"
#include "base/utf.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

using sv = std::u16string_view;

// Escape mark: a written value that begins with it holds %XX escapes.
constexpr sv k_mark = u"%!";

// narrow_key: a narrow key as the wide text the maps hold.
Str narrow_key(const char* key) { return str_from_ansi(key ? key : ""); }

// read_int: a "%d" number at p (white space skipped); false when none. *end gets the unit after it.
bool read_int(const char16_t* p, int32_t& v, const char16_t** end) {
    // v and *end are set only when a number was found, so a getter that passes its output straight
    // through leaves the caller's default in place.
    const char16_t* e = p;
    int32_t n = plat::to_long(p, &e, 10);
    if (e == p) return false;
    v = n;
    if (end) *end = e;
    return true;
}

// shared_empty_map: the key map handed out for a missing section.
const key_map_t& shared_empty_map() {
    // The lookup returns a reference, so the empty map must outlive the call; the static one is
    // shared by every miss.
    static const key_map_t m;
    return m;
}

// shared_empty_lines: the line vector handed out for a missing section.
const std::vector<Str>& shared_empty_lines() {
    static const std::vector<Str> v;
    return v;
}

// needs_escape: a value that its written form must escape (see kv_doc_t).
bool needs_escape(sv v) {
    // Parsing trims both ends of a value, so white space there survives only when escaped.
    bool edges = !v.empty() && (plat::is_space(v.front()) || plat::is_space(v.back()));
    // An "=" would end the value early, a line break would split the line, and a plain value
    // starting with the mark would be decoded on reading.
    return v.find_first_of(u"=\r\n") != sv::npos || v.starts_with(k_mark) || edges;
}

// append_line_end: appends LF when the flags ask for it.
void append_line_end(Str& out, int32_t flags) {
    if (flags & kv_newline) out.append(u"\n");
}

}  // namespace

// ---- values ----

Str kv_escape(const Str& value) {
    // Once a value needs escaping, inner spaces and "%" are escaped as well: "a=b c" becomes
    // "%!a%3Db%20c", and "%!x" becomes "%!%25!x", which decodes to "%!x" again.
    sv v = value.view();
    if (!needs_escape(v)) return value;
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string r(k_mark);
    for (char16_t c : v) {
        if (c == u'%' || c == u'=' || c <= 0x20 || plat::is_space(c)) {
            r.push_back(u'%');
            // Two digits hold at most FF, so a wider space character takes the four-digit form:
            // U+3000, where is_space accepts it, gives "%u3000".
            if (c > 0xFF) {
                r.push_back(u'u');
                r.push_back(digits[c >> 12]);
                r.push_back(digits[(c >> 8) & 15]);
            }
            r.push_back(digits[(c >> 4) & 15]);
            r.push_back(digits[c & 15]);
        } else {
            r.push_back(c);
        }
    }
    return Str(r);
}

// Only text that begins with the mark is decoded, so a plain "50%41" keeps its percent sign and
// digits.
Str kv_unescape(const Str& text) {
    sv v = text.view();
    if (!v.starts_with(k_mark)) return text;
    v.remove_prefix(k_mark.size());
    std::u16string r;
    r.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // "%XX" or "%uXXXX"; anything else (and an escaped NUL) stays as written.
        size_t digits = (v[i] == u'%' && i + 1 < v.size() && v[i + 1] == u'u') ? 4 : 2;
        // Index of the first hex digit, past "%" or "%u". The length test below comes before the
        // digit loop, which therefore never reads beyond the text.
        size_t first = i + 1 + (digits == 4 ? 1 : 0);
        uint32_t code = 0;
        bool ok = v[i] == u'%' && first + digits <= v.size();
        for (size_t k = 0; ok && k < digits; ++k) {
            int d = hex_digit_value(v[first + k]);
            ok = d >= 0;
            code = code * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
        }
        if (ok && code != 0) {
            r.push_back(static_cast<char16_t>(code));
            // Stops on the last digit because the loop adds one: for "%3D" at 0, first is 1 and i
            // becomes 2, so reading resumes at 3.
            i = first + digits - 1;
        } else {
            r.push_back(v[i]);
        }
    }
    return Str(r);
}

// Refuses keys that would not read back as keys: a leading "[" looks like a section header, "//"
// like a comment, and "=" or a line break would cut the line.
bool kv_key_ok(const char* key) {
    if (!key || !*key || key[0] == '[' || (key[0] == '/' && key[1] == '/')) return false;
    for (const char* p = key; *p; ++p)
        if (*p == '=' || *p == '\r' || *p == '\n') return false;
    return true;
}

// ---- reading ----

bool kv_doc_t::load(const Str& file, int32_t flags) {
    // A missing or unreadable file returns before parse runs, so the document keeps its earlier
    // contents.
    if (!file_exists(file)) return false;
    Str text;
    if (!file_read_text(text, file, flags)) return false;
    return parse_text(text);
}

// The result is false both for a missing file and for a failed load, but only a missing file
// empties the maps here.
bool kv_doc_t::load_or_clear(const Str& file, int32_t flags) {
    if (file_exists(file)) return load(file, flags);
    top.clear();
    sections.clear();
    return false;
}

bool kv_doc_t::parse_text(const Str& text, char16_t sep) {
    std::vector<Str> src;
    sv v = text.view();
    size_t start = 0;
    for (;;) {
        auto pos = v.find(sep, start);
        // Text that ends with the separator yields an empty last piece, which parse skips.
        src.emplace_back(str_trim_view(v.substr(start, pos == sv::npos ? sv::npos : pos - start)));
        if (pos == sv::npos) break;
        start = pos + 1;
    }
    return parse(src);
}

bool kv_doc_t::parse(const std::vector<Str>& src) {
    top.clear();
    sections.clear();
    lines.clear();
    sec_lines.clear();
    key_map_t* map = &top;
    std::vector<Str>* vec = &lines;
    for (const Str& raw : src) {
        sv line = str_trim_view(raw.view());
        if (line.empty() || line.starts_with(u"//")) continue;
        if (line.front() == u'[') {
            // The last character goes whatever it is: "[abc" names the section "ab". A character
            // outside the basic plane goes whole, so a name never ends in half a surrogate pair.
            sv inner = line.size() >= 2 ? line.substr(1, line.size() - 2) : sv();
            if (!inner.empty() && inner.back() >= 0xD800 && inner.back() <= 0xDBFF && line.back() >= 0xDC00 &&
                line.back() <= 0xDFFF)
                inner.remove_suffix(1);
            Str name(inner);
            // The lookup creates the entry, so a header without keys still counts as a section,
            // and a repeated header adds to the same map.
            map = &sections[name];
            vec = &sec_lines[name];
            continue;
        }
        // The raw line is kept before any decoding, even without "=" or with a repeated key.
        // kv_bad_line depends on that, since the map shows neither case.
        vec->emplace_back(line);
        auto eq1 = line.find(u'=');
        sv key = line.substr(0, eq1), value;
        if (eq1 != sv::npos) {
            // The value ends at a second "=": "a=1=2" stores "1". The value is trimmed before it
            // is unescaped, so escaped spaces at its ends survive.
            auto eq2 = line.find(u'=', eq1 + 1);
            value = line.substr(eq1 + 1, eq2 == sv::npos ? sv::npos : eq2 - eq1 - 1);
        }
        (*map)[Str(str_trim_view(key))] = kv_unescape(Str(str_trim_view(value)));
    }
    // Clearing the sections destroyed the map cur may have pointed at, so a selection never
    // outlasts a parse and must be made again.
    cur = &top;
    return true;
}

// Writes what the put methods gathered in out, not the parsed maps; a document that was only
// loaded has nothing of its own to save.
bool kv_doc_t::save(const Str& file, int32_t enc) const { return file_write_text(out, file, enc); }

bool kv_doc_t::save_or_remove(const Str& file, int32_t enc) const {
    if (out.empty()) {
        // Under an open set the removal joins it, as the writes do.
        file_set_remove(file);
        return true;
    }
    return save(file, enc);
}

// An unknown name leaves cur where it was, so getters called after a false result still read the
// previously selected section.
bool kv_doc_t::select(const char* name) {
    if (!name || !*name) {
        cur = &top;
        return true;
    }
    auto it = sections.find(narrow_key(name));
    if (it == sections.end()) return false;
    cur = &it->second;
    return true;
}

bool kv_doc_t::has_section(const char* name) const {
    return !name || !*name || sections.count(narrow_key(name)) != 0;
}

// Leaves cur alone, unlike select. The reference points into this document and does not survive
// the next parse.
const key_map_t& kv_doc_t::section(const char* name) const {
    if (!name || !*name) return top;
    auto it = sections.find(narrow_key(name));
    return it == sections.end() ? shared_empty_map() : it->second;
}

// These are trimmed lines in file order with their escapes still in place and repeated keys
// included.
const std::vector<Str>& kv_doc_t::section_lines(const Str& name) const {
    if (name.empty()) return lines;
    auto it = sec_lines.find(name);
    return it == sec_lines.end() ? shared_empty_lines() : it->second;
}

// ---- typed getters ----

bool kv_doc_t::get_str(const char* key, Str& value) const {
    // With cur null the lookup falls back to the top map.
    const key_map_t& map = cur ? *cur : top;
    auto it = map.find(narrow_key(key));
    if (it == map.end()) return false;
    value = it->second;
    return true;
}

bool kv_doc_t::get_int(const char* key, int32_t& value) const {
    Str text;
    if (!get_str(key, text)) return false;
    // A key with an empty value counts as found but leaves value unchanged, so the caller's
    // default stands. Text after the number is ignored: "12abc" reads as 12.
    if (text.empty()) return true;
    return read_int(text.c_str(), value, nullptr);
}

bool kv_doc_t::get_double(const char* key, double& value) const {
    Str text;
    if (!get_str(key, text)) return false;
    // Scanned into a local so that a failed scan does not disturb value.
    double v = 0;
    if (text.scan(u"%lf", &v) != 1) return false;
    value = v;
    return true;
}

bool kv_doc_t::get_size(const char* key, int32_t& w, int32_t& h) const {
    Str text;
    if (!get_str(key, text)) return false;
    const char16_t* p = text.c_str();
    int32_t a = 0, b = 0;
    // For "640x480" the first read leaves p on "x" and the second starts after it. With "640"
    // alone w is already set when false is returned, and h is not.
    if (!read_int(p, a, &p)) return false;
    w = a;
    if (*p != u'x' || !read_int(p + 1, b, nullptr)) return false;
    h = b;
    return true;
}

bool kv_doc_t::get_int_vec(const char* key, std::vector<int32_t>& value) const {
    Str text;
    if (!get_str(key, text)) return false;
    return str_to_int_vec(value, text.c_str(), u',', u'_');
}

// Parses into a local list, so value is replaced only after a full success; get_int_vec hands the
// caller's vector to the parser directly.
bool kv_doc_t::get_int_vec_whole(const char* key, std::vector<int32_t>& value) const {
    std::vector<int32_t> got;
    if (!get_int_vec(key, got)) return false;
    value = std::move(got);
    return true;
}

bool kv_doc_t::put_int_vec(const char* key, const std::vector<int32_t>& v) {
    Str s;
    int_vec_append_list(v, s);
    return put_text(key, s);
}

bool kv_doc_t::get_int_vec_at(int32_t key, std::vector<int32_t>& value) const {
    const key_map_t& map = cur ? *cur : top;
    // The key is matched as plain decimal text: 7 finds "7" but not "07".
    auto it = map.find(str_fmt(u"%d", key));
    if (it == map.end()) return false;
    return str_to_int_vec(value, it->second.c_str(), u',', u'_');
}

bool kv_doc_t::get_int_map(const char* key, int_map_t& value) const {
    Str text;
    if (!get_str(key, text)) return false;
    return int_map_parse(value, text.c_str());
}

bool kv_doc_t::get_pt_vec(const char* key, std::vector<pt_t>& value, char16_t sep) const {
    Str text;
    if (!get_str(key, text)) return false;
    return pt_vec_parse(value, text.c_str(), sep, u'_');
}

void kv_doc_t::key_numbers(std::vector<int32_t>& value) const {
    const key_map_t& map = cur ? *cur : top;
    value.clear();
    value.reserve(map.size());
    for (const auto& kv : map) value.push_back(plat::to_int(kv.first.c_str()));
}

bool kv_doc_t::get_str_list(std::vector<Str>& value, const char* name) {
    // The selection stays on this section after the call. Strings are appended to value, which is
    // not emptied first.
    if (!select(name)) return false;
    std::vector<int32_t> nums;
    key_numbers(nums);
    // The map's order need not be numeric, so sorting puts item 2 ahead of item 10.
    std::sort(nums.begin(), nums.end());
    for (int32_t n : nums) {
        auto it = cur->find(str_fmt(u"%d", n));
        // A key that is not in plain form, such as "07", gives 7 but is not found under "7"; an
        // empty string takes its place, so there is one item per key.
        value.push_back(it == cur->end() ? Str() : it->second);
    }
    return true;
}

// ---- writers ----

void kv_doc_t::put_str_list(const char* name, const std::vector<Str>& strs) {
    if (name && *name) {
        // The blank line only separates sections for a human reader; parse skips it.
        if (!out.empty()) out.append(u"\n");
        put_section(name);
    }
    // Keys count up from 0, the numbering by which get_str_list restores the order.
    for (size_t i = 0; i < strs.size(); ++i) out.append_fmt(u"%d=%s\n", static_cast<int32_t>(i), kv_escape(strs[i]));
}

bool kv_doc_t::put_section(const char* name) {
    if (!name || !*name) return false;
    // A line break in the name would end the header early and turn the rest into an entry line.
    for (const char* p = name; *p; ++p)
        if (*p == '\r' || *p == '\n') return false;
    out.append_fmt(u"[%S]\n", name);
    return true;
}

void kv_doc_t::put_comment(const char* text) {
    Str t = str_from_utf8(text ? text : "");
    // Line breaks become spaces, otherwise the text after one would be read back as an entry or a
    // header.
    for (int32_t i = 0; i < t.len(); ++i)
        if (t.at(i) == u'\r' || t.at(i) == u'\n') t.set_at(i, u' ');
    out.append_fmt(u"//%s\n", t);
}

bool kv_doc_t::put_int(const char* key, int32_t v) {
    if (!kv_key_ok(key)) return false;
    out.append_fmt(u"%S=%d\n", key, v);
    return true;
}

bool kv_doc_t::put_i64(const char* key, int64_t v) {
    if (!kv_key_ok(key)) return false;
    out.append_fmt(u"%S=%I64d\n", key, v);
    return true;
}

bool kv_doc_t::put_str(const char* key, const Str& value) {
    // Checked before anything is appended, so a refused key leaves no half line in out.
    if (!kv_key_ok(key)) return false;
    // Appended piece by piece: a long list value is copied once, not run through the formatter.
    out.append_ansi(key);
    out.push_back(u'=');
    if (needs_escape(value.view()))
        out.append(kv_escape(value));
    else
        out.append_view(value.view());
    out.push_back(u'\n');
    return true;
}

bool kv_doc_t::put_stra(const char* key, const char* value) { return put_str(key, str_from_utf8(value ? value : "")); }

// ---- value texts ----

const Str* kv_bad_line(const kv_doc_t& doc) {
    // The result points at a line inside doc, so it is valid only while doc keeps its lines.
    const auto first = [](const std::vector<Str>& lines) -> const Str* {
        for (const Str& l : lines)
            if (l.view().find(u'=') == std::u16string_view::npos) return &l;
        return nullptr;
    };
    const Str* bad = first(doc.lines);
    for (auto it = doc.sec_lines.begin(); !bad && it != doc.sec_lines.end(); ++it) bad = first(it->second);
    return bad;
}

bool is_whole_number(const Str& s) {
    std::u16string_view v = s.view();
    // One sign at most is dropped and a digit must follow, so "", "-" and "+-5" all fail.
    if (!v.empty() && (v[0] == u'-' || v[0] == u'+')) v.remove_prefix(1);
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

bool is_int32_number(const Str& s) {
    if (!is_whole_number(s)) return false;
    std::u16string_view v = s.view();
    const bool neg = v[0] == u'-';
    if (v[0] == u'-' || v[0] == u'+') v.remove_prefix(1);
    while (v.size() > 1 && v[0] == u'0') v.remove_prefix(1);
    // With leading zeros gone, more than 10 digits cannot fit in 32 bits. The limit also keeps the
    // 64-bit sum below from overflowing, since 10 digits reach at most 9999999999.
    if (v.size() > 10) return false;
    int64_t n = 0;
    for (char16_t c : v) n = n * 10 + (c - u'0');
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    return neg ? -n >= INT32_MIN : n <= INT32_MAX;
}

bool is_number_list(const Str& s) {
    const std::u16string_view v = s.view();
    if (v == u"_") return true;
    for (size_t from = 0;;) {
        const size_t at = v.find(u',', from);
        // An empty piece is no whole number, so "", "1," and "1,,2" fail. The size of the numbers
        // is not checked here.
        if (!is_whole_number(Str(v.substr(from, at == std::u16string_view::npos ? at : at - from)))) return false;
        if (at == std::u16string_view::npos) return true;
        from = at + 1;
    }
}

bool str_to_int_list(std::vector<int32_t>& out, const char16_t* text) { return str_to_int_vec(out, text, u',', u'_'); }

void int_vec_append_list(const std::vector<int32_t>& v, Str& out, int32_t flags) {
    int_vec_join(v, out, flags, u',', u'_');
}

bool str_to_int_lists(std::vector<std::vector<int32_t>>& out, const char16_t* text) {
    return int_vecvec_parse(out, text, u';', u'_');
}

void int_lists_append(const std::vector<std::vector<int32_t>>& v, Str& out, int32_t flags) {
    int_vecvec_join(v, out, flags, u';', u'_');
}

bool str_to_ints_n(const char16_t* text, int32_t n, int32_t* out) {
    if (!text || !out || n <= 0) return false;
    sv v(text);
    // The item count is compared before the first write, so a mismatch leaves out untouched: "1,2"
    // with n of 3 fails at once. out must have room for n numbers.
    if (static_cast<int64_t>(std::count(v.begin(), v.end(), u',')) + 1 != n) return false;
    size_t start = 0;
    for (int32_t i = 0; i < n; ++i) {
        auto comma = v.find(u',', start);
        Str item(v.substr(start, comma == sv::npos ? sv::npos : comma - start));
        out[i] = plat::to_int(item.c_str());
        // After the last item comma is npos and the sum wraps to 0, but the matched count ends the
        // loop there.
        start = comma + 1;
    }
    return true;
}

Str pt_to_str(pt_t p) { return str_fmt(u"%d,%d", p.x, p.y); }

Str pt_vec_to_str(const std::vector<pt_t>& v, int32_t flags, char16_t sep, char16_t empty) {
    Str s;
    pt_vec_append(v, s, flags, sep, empty);
    return s;
}

void pt_vec_append(const std::vector<pt_t>& v, Str& out, int32_t flags, char16_t sep, char16_t empty) {
    std::u16string s;
    // An empty list is written as the empty mark, because pt_vec_parse refuses empty text.
    if (v.empty()) s.push_back(empty);
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s.push_back(sep);
        s.append(pt_to_str(v[i]).view());
    }
    out.append_view(s);
    append_line_end(out, flags);
}

// Each point is itself "x,y", so sep must not be a comma. Null or empty text fails and leaves out
// as it was.
bool pt_vec_parse(std::vector<pt_t>& out, const char16_t* text, char16_t sep, char16_t empty) {
    if (!text || !*text) return false;
    out.clear();
    sv v(text);
    if (v.size() == 1 && v[0] == empty) return true;
    size_t start = 0;
    for (;;) {
        auto pos = v.find(sep, start);
        Str item(v.substr(start, pos == sv::npos ? sv::npos : pos - start));
        pt_t p;
        const char16_t* e = item.c_str();
        bool ok = read_int(e, p.x, &e) && *e == u',' && read_int(e + 1, p.y, nullptr);
        // The point is added even when it failed to parse: "1,2;3" cut at ";" returns false with
        // two entries in out, so the result must be checked before the points are used.
        out.push_back(p);
        if (!ok) return false;
        if (pos == sv::npos) return true;
        start = pos + 1;
    }
}

Str size_to_str(int32_t w, int32_t h) { return str_fmt(u"%dx%d", w, h); }

Str int_map_to_str(const int_map_t& m) {
    // The mark keeps an empty map apart from empty text, which int_map_parse rejects.
    if (m.empty()) return Str(u"_");
    std::u16string s;
    for (const auto& [k, v] : m) {
        if (!s.empty()) s.push_back(u',');
        s.append(str_fmt(u"%d,%d", k, v).view());
    }
    return Str(s);
}

bool int_map_parse(int_map_t& out, const char16_t* text) {
    if (!text || !*text) return false;
    out.clear();
    std::vector<int32_t> nums;
    // A piece that is no number ends the list; what was read before it still counts.
    str_to_int_vec(nums, text, u',', u'_');
    // Numbers are taken in pairs and an odd one at the end is dropped: "1,10,2" gives only 1 to
    // 10. For a repeated key the last pair wins.
    for (size_t i = 0; i + 1 < nums.size(); i += 2) out[nums[i]] = nums[i + 1];
    return true;
}
