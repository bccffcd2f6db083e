// The list text form of integer lists: "1,-2,3", "_" for an empty list, ";" between lists of lists.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "base/txt.h"
#include "platform/text.h"

namespace {

// Appends "%d" of v.
void append_int(Str& out, int v)
{
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    char16_t wide[16];
    size_t n = 0;
    for (const char* p = buf; p != res.ptr; ++p)
        wide[n++] = static_cast<char16_t>(*p);
    out.append_view(std::u16string_view(wide, n));
}

// Reads one piece of a list as "%d" does: leading white space, a sign, digits, anything after the
// number ignored. False when the piece holds something but no number; an empty or all-white piece
// reads as 0. Numbers beyond the int range clamp to its limits.
bool read_piece(std::u16string_view piece, int& v)
{
    v = 0;
    size_t i = 0;
    while (i < piece.size() && plat::is_space(piece[i]))
        ++i;
    if (i == piece.size())
        return true;
    const bool neg = piece[i] == u'-';
    if (piece[i] == u'-' || piece[i] == u'+')
        ++i;
    const size_t first_digit = i;
    int64_t mag = 0;  // stops growing once it passes the int range
    for (; i < piece.size() && piece[i] >= u'0' && piece[i] <= u'9'; ++i)
        if (mag <= INT32_MAX)
            mag = mag * 10 + (piece[i] - u'0');
    if (i == first_digit)
        return false;
    const int64_t signed_v = neg ? -mag : mag;
    v = static_cast<int>(std::clamp<int64_t>(signed_v, INT32_MIN, INT32_MAX));
    return true;
}

// Reads a list text into out: false for a null or empty text (out untouched); the empty marker
// alone gives no items; else each piece between separators (empty ones kept) is read into a new
// item in order, stopping with false at the first piece that does not read.
template <class V, class Read>
bool parse_pieces(V& out, const char16_t* text, char16_t sep, char16_t empty, Read read)
{
    if (!text || !*text)
        return false;
    out.clear();
    const std::u16string_view t(text);
    if (t.size() == 1 && t[0] == empty)
        return true;
    size_t from = 0;
    for (;;) {
        const size_t at = t.find(sep, from);
        const std::u16string_view piece =
            t.substr(from, at == std::u16string_view::npos ? std::u16string_view::npos : at - from);
        if (!read(piece, out.emplace_back()))
            return false;  // what the bad piece read stays
        if (at == std::u16string_view::npos)
            return true;
        from = at + 1;
    }
}

}  // namespace

void int_vec_join(const std::vector<int>& v, Str& out, int flags, char16_t sep, char16_t empty)
{
    if (v.empty()) {
        out.push_back(empty);
    } else {
        // One growth for the whole list: at most 11 digits and a separator per number.
        out.reserve(out.len() + static_cast<int32_t>(std::min<size_t>(v.size() * 12, 0x10000000)) + 2);
        for (size_t i = 0; i < v.size(); ++i) {
            if (i > 0)
                out.push_back(sep);
            append_int(out, v[i]);
        }
    }
    if (flags & k_list_newline)
        out.push_back(u'\n');
}

Str int_vec_to_str(const std::vector<int>& v, int flags)
{
    Str out;
    int_vec_join(v, out, flags, u',', u'_');
    return out;
}

Str str_join_ints(const std::vector<int>& v, int flags, char16_t sep, char16_t empty)
{
    Str out;
    int_vec_join(v, out, flags, sep, empty);
    return out;
}

void int_vecvec_join(const std::vector<std::vector<int>>& vv, Str& out, int flags, char16_t sep, char16_t empty)
{
    if (vv.empty())
        out.push_back(empty);
    for (size_t i = 0; i < vv.size(); ++i) {
        if (i > 0)
            out.push_back(sep);
        int_vec_join(vv[i], out, 0, u',', u'_');
    }
    if (flags & k_list_newline)
        out.push_back(u'\n');
}

bool int_vecvec_parse(std::vector<std::vector<int>>& vv, const char16_t* text, char16_t sep, char16_t empty)
{
    return parse_pieces(vv, text, sep, empty, [](std::u16string_view piece, std::vector<int>& inner) {
        const Str s(piece);
        return str_to_int_vec(inner, s.c_str(), u',', u'_');
    });
}

void int_vec_append_slice(const std::vector<int>& src, std::vector<int>& dst, int start, int count, int pos)
{
    if (start < 0 || count <= 0 || static_cast<size_t>(start) >= src.size())
        return;
    const size_t first = static_cast<size_t>(start);
    const size_t last = first + std::min(static_cast<size_t>(count), src.size() - first);
    const size_t at = (pos < 0 || static_cast<size_t>(pos) > dst.size()) ? dst.size() : static_cast<size_t>(pos);
    dst.insert(dst.begin() + static_cast<std::ptrdiff_t>(at), src.begin() + static_cast<std::ptrdiff_t>(first),
               src.begin() + static_cast<std::ptrdiff_t>(last));
}

bool str_to_int_vec(std::vector<int>& out, const char16_t* text, char16_t sep, char16_t empty)
{
    return parse_pieces(out, text, sep, empty, read_piece);
}
