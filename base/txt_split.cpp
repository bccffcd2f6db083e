// Splitting texts into vectors and lines into fields.
#include <string_view>
#include <vector>

#include "base/txt.h"
#include "base/wcs.h"
#include "platform/text.h"

namespace {

// Calls emit(piece) for every piece of text between occurrences of sep, the last piece included.
// An empty separator never matches, so the whole text is one piece.
template <class Emit>
void for_each_piece(std::u16string_view text, std::u16string_view sep, Emit emit)
{
    // Must come first: find() with an empty sep matches at from every time and from would not
    // advance, so the loop below would never end.
    if (sep.empty()) {
        emit(text);
        return;
    }
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(sep, from);
        if (at == std::u16string_view::npos)
            break;
        emit(text.substr(from, at - from));
        // Matches do not overlap: "a,,b" at "," gives "a", "" and "b". After a trailing separator
        // from equals the text length, which substr accepts, so the last piece is then empty.
        from = at + sep.size();
    }
    emit(text.substr(from));
}

// Appends one piece, trimmed and dropped by the split flags.
void add_piece(std::vector<Str>& out, std::u16string_view piece, int flags)
{
    Str s(piece);
    if (flags & k_split_trim)
        s.trim();
    // Tested after the trim, so with both flags a piece of blanks is dropped too; with the drop
    // flag alone it is kept.
    if ((flags & k_split_drop_empty) && s.empty())
        return;
    out.push_back(std::move(s));
}

// Runs of units between separator units (no empty piece), for the tab and blank codes.
template <class Char, class Out, class IsSep>
void split_runs(std::basic_string_view<Char> text, Out& out, IsSep is_sep)
{
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_sep(text[i]))
            ++i;
        const size_t from = i;
        while (i < text.size() && !is_sep(text[i]))
            ++i;
        // The run is empty only when separators end the text; "\t\ta\tb\t" split at tabs gives
        // just "a" and "b".
        if (i > from)
            out.emplace_back(text.substr(from, i - from));
    }
}

// Narrow piece without the narrow white space at both ends.
std::string_view trim_a(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && plat::is_space_a(s[b]))
        ++b;
    while (e > b && plat::is_space_a(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Splits text at sep into up to n outs, the last taking the rest; the number of parts assigned.
int split_n(const char16_t* text, char16_t sep, Str* const* outs, int n)
{
    if (!text || !*text)
        return 0;
    std::u16string_view rest(text);
    int k = 0;
    // Stops one short of n so that the last out keeps any further separators: "a,b,c" with n = 2
    // gives "a" and "b,c".
    for (; k < n - 1; ++k) {
        const size_t at = rest.find(sep);
        if (at == std::u16string_view::npos)
            break;
        // rest still points into text while the outs are being written, so text must not be the
        // buffer of one of the outs.
        outs[k]->assign_view(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    // After an early break k is the first out not yet filled. Outs beyond it keep their old
    // contents: "a" with n = 3 assigns only outs[0] and returns 1.
    outs[k]->assign_view(rest);
    return k + 1;
}

// Splits into n parts and reads every non-empty part as an int.
int split_ints(const char16_t* text, char16_t sep, int* const* outs, int n)
{
    // Room for four parts, so n must be 1 to 4; a longer split needs both arrays enlarged.
    Str parts[4];
    Str* ptrs[4] = {&parts[0], &parts[1], &parts[2], &parts[3]};
    const int count = split_n(text, sep, ptrs, n);
    // An empty part leaves its int as it was but still counts: "5,,7" into three ints sets the
    // first and the third and returns 3. Callers can therefore preset defaults.
    for (int i = 0; i < count; ++i)
        if (!parts[i].empty())
            *outs[i] = plat::to_int(parts[i].c_str());
    return count;
}

}  // namespace

// The early return gives no pieces for an empty text, where for_each_piece would emit one empty
// piece.
std::vector<Str> str_split_text(const char16_t* text, const char16_t* sep)
{
    std::vector<Str> out;
    if (!text || !*text)
        return out;
    for_each_piece(str_view(text), str_view(sep), [&](std::u16string_view p) { out.emplace_back(p); });
    return out;
}

// Replaces the contents of out, and an empty text gives one empty piece. text must not point into
// an element of out, because clear() destroys the elements before text is read.
void str_split_reuse(const char16_t* text, std::vector<Str>& out, const char16_t* sep)
{
    out.clear();
    for_each_piece(str_view(text), str_view(sep), [&](std::u16string_view p) { out.emplace_back(p); });
}

// Appends to out without clearing it, so several texts can be gathered in one vector.
void str_split_at(const char16_t* text, std::vector<Str>& out, const char16_t* sep, int flags)
{
    for_each_piece(str_view(text), str_view(sep), [&](std::u16string_view p) { add_piece(out, p, flags); });
}

// Appends to out. The tab and blank codes are values of sep, not flags, and take the run splitter,
// which ignores flags: with k_split_tabs the text " a \tb" gives " a " and "b", untrimmed.
void str_split_into(const char16_t* text, std::vector<Str>& out, char16_t sep, int flags)
{
    const std::u16string_view t = str_view(text);
    if (sep == k_split_tabs) {
        split_runs(t, out, [](char16_t c) { return c == u'\t'; });
        return;
    }
    if (sep == k_split_blanks) {
        split_runs(t, out, [](char16_t c) { return c == u'\t' || c == u' '; });
        return;
    }
    // A zero sep makes this an empty view, which for_each_piece treats as no separator at all.
    const char16_t sep_s[2] = {sep, 0};
    for_each_piece(t, std::u16string_view(sep_s), [&](std::u16string_view p) { add_piece(out, p, flags); });
}

std::vector<Str> str_split(const char16_t* text, char16_t sep, int flags)
{
    std::vector<Str> out;
    str_split_into(text, out, sep, flags);
    return out;
}

// The narrow twin of str_split_into, with its own loop because for_each_piece works on 16-bit
// views. It also appends, and a null text counts as an empty one.
void stra_split_into(const char* text, std::vector<StrA>& out, char sep, int flags)
{
    const std::string_view t = text ? std::string_view(text) : std::string_view();
    if (sep == k_split_tabs) {
        split_runs(t, out, [](char c) { return c == '\t'; });
        return;
    }
    if (sep == k_split_blanks) {
        split_runs(t, out, [](char c) { return c == '\t' || c == ' '; });
        return;
    }
    size_t from = 0;
    for (;;) {
        // A NUL separator never occurs inside the text: the whole text is one piece.
        const size_t at = sep ? t.find(sep, from) : std::string_view::npos;
        std::string_view piece = t.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (flags & k_split_trim)
            piece = trim_a(piece);
        // Trimming has already narrowed the view, so a piece of blanks counts as empty here, as in
        // add_piece, and only kept pieces are copied.
        if (!((flags & k_split_drop_empty) && piece.empty()))
            out.emplace_back(piece);
        // Tested after the piece is added, so the text behind the last separator is not lost.
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
}

// Blanks are removed everywhere, not just around items: "a b, c" gives "ab" and "c". A newline
// does not separate items; "a\nb" becomes "ab".
std::vector<Str> str_split_list(const char16_t* text)
{
    Str clean(text);
    clean.remove_chars(u" \t\n");
    return str_split(clean.c_str(), u',', k_split_drop_empty);
}

void str_lines_clean(std::vector<Str>& lines)
{
    for (Str& line : lines) {
        // Trimmed first so that an indented "//" is recognised. Only a leading "//" makes a
        // comment; "a // b" stays whole.
        line.trim();
        if (wcs_starts_with(line.c_str(), u"//"))
            line.assign(u"");
    }
    // Comment lines were emptied above, so this single pass drops them together with the blank
    // ones and keeps the order of the rest.
    std::erase_if(lines, [](const Str& line) { return line.empty(); });
}

void stra_vec_drop_empty(std::vector<StrA>& v)
{
    std::erase_if(v, [](const StrA& s) { return s.empty(); });
}

// n counts from 0: field 1 of "a=b=c" is "b". A missing field and an empty one both come back as
// "".
Str str_field(const char16_t* text, int n, char16_t sep)
{
    Str out;
    if (!text || n < 0)
        return out;
    std::u16string_view rest(text);
    for (int i = 0; i < n; ++i) {
        const size_t at = rest.find(sep);
        if (at == std::u16string_view::npos)
            return out;
        rest.remove_prefix(at + 1);
    }
    // For the last field find() gives npos, and substr then runs to the end of the text.
    out.assign_view(rest.substr(0, rest.find(sep)));
    return out;
}

// Takes fields 0 and 1, so the value ends at a second "=": "k=a=b" gives "k" and "a". A line
// without "=" becomes a key with an empty value. line must not point into key, which is replaced
// before the value is read.
bool str_split_kv(const char16_t* line, Str& key, Str& value)
{
    key = str_field(line, 0, u'=');
    value = str_field(line, 1, u'=');
    key.trim();
    value.trim();
    return true;
}

// Appends one pair for every line, empty lines included, so the new pairs match the lines by
// position.
void str_lines_to_pairs(const std::vector<Str>& lines, std::vector<std::pair<Str, Str>>& pairs)
{
    pairs.reserve(pairs.size() + lines.size());
    for (const Str& line : lines) {
        std::pair<Str, Str>& kv = pairs.emplace_back();
        str_split_kv(line.c_str(), kv.first, kv.second);
    }
}

int str_split2(const char16_t* text, char16_t sep, Str& a, Str& b)
{
    Str* const outs[] = {&a, &b};
    return split_n(text, sep, outs, 2);
}

int str_split3(const char16_t* text, char16_t sep, Str& a, Str& b, Str& c)
{
    Str* const outs[] = {&a, &b, &c};
    return split_n(text, sep, outs, 3);
}

int str_split4(const char16_t* text, char16_t sep, Str& a, Str& b, Str& c, Str& d)
{
    Str* const outs[] = {&a, &b, &c, &d};
    return split_n(text, sep, outs, 4);
}

int str_split5(const char16_t* text, char16_t sep, Str& a, Str& b, Str& c, Str& d, Str& e)
{
    Str* const outs[] = {&a, &b, &c, &d, &e};
    return split_n(text, sep, outs, 5);
}

int str_split2_ints(const char16_t* text, char16_t sep, int& a, int& b)
{
    int* const outs[] = {&a, &b};
    return split_ints(text, sep, outs, 2);
}

int str_split3_ints(const char16_t* text, char16_t sep, int& a, int& b, int& c)
{
    int* const outs[] = {&a, &b, &c};
    return split_ints(text, sep, outs, 3);
}

int str_split4_ints(const char16_t* text, char16_t sep, int& a, int& b, int& c, int& d)
{
    int* const outs[] = {&a, &b, &c, &d};
    return split_ints(text, sep, outs, 4);
}

int str_split_pair(const char16_t* text, Str& first, Str& second, char16_t sep)
{
    const std::u16string_view t = str_view(text);
    const size_t at = sep ? t.find(sep) : std::u16string_view::npos;
    // Without a separator at is npos and first takes the whole text.
    first.assign_view(t.substr(0, at));
    if (at != std::u16string_view::npos)
        second.assign_view(t.substr(at + 1));
    // Counts non-empty outputs, not parts: "a=" and "=b" both give 1.
    return (first.empty() ? 0 : 1) + (second.empty() ? 0 : 1);
}

int str_split_tag_pair(const char16_t* text, Str& name, Str& value)
{
    const std::u16string_view t = str_view(text);
    // The size test protects front() and back() from an empty text and stops a lone "<" or ">"
    // from passing. Text without the brackets leaves both outputs alone.
    if (t.size() < 2 || t.front() != u'<' || t.back() != u'>')
        return 0;
    // str_split_pair needs a terminated text, so the inside is copied: "<a=b>" becomes "a=b" and
    // yields 2.
    const Str inner(t.substr(1, t.size() - 2));
    return str_split_pair(inner.c_str(), name, value, u'=');
}

// Returns the number of parts found, empty or not, so "=b" gives 2 where str_split_pair gives 1.
int stra_split2(const char* text, StrA& first, StrA& second, char sep)
{
    if (!text || !*text)
        return 0;
    const std::string_view t(text);
    const size_t at = sep ? t.find(sep) : std::string_view::npos;
    if (at == std::string_view::npos) {
        first.assign_view(t);
        return 1;
    }
    first.assign_view(t.substr(0, at));
    second.assign_view(t.substr(at + 1));
    return 2;
}
