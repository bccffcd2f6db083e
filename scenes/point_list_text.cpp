/*
 * Writes points and lists of points as text and reads them back. One template, parse_list, serves
 * both levels of reading: for a list of lists it splits at "|" and hands each piece to
 * pts_from_text, which calls it again with ";".
 */
#include "scenes/point_list_text.h"

#include "base/kv_doc.h"
#include "base/txt.h"

namespace pts_text_impl {

void append_pts(const pts_t& pts, Str& out)
{
    if (pts.empty()) {
        out += u"_";
        return;
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i)
            out += u";";
        out.append_fmt(u"%d,%d", pts[i].x, pts[i].y);
    }
}

// Splits at a separator and parses each piece; an empty text is false, "_" alone an empty list.
template <class T, class Parse>
bool parse_list(const Str& text, char16_t sep, std::vector<T>& out, Parse parse)
{
    // Cleared before any test, so old items never survive a call. After a failure the items parsed
    // before the bad piece remain, so callers should use the result only on true.
    out.clear();
    if (text.empty())
        return false;
    if (text.view() == u"_")
        return true;
    for (const Str& piece : str_split(text.c_str(), sep)) {
        T v{};
        if (!parse(piece, v))
            return false;
        out.push_back(std::move(v));
    }
    return true;
}

bool parse_pt(const Str& s, pt_t& p)
{
    // Both numbers must be found: "3" alone is refused.
    return s.scan(u"%d,%d", &p.x, &p.y) == 2;
}

}  // namespace pts_text_impl

Str pts_to_text(const pts_t& pts, int32_t flags)
{
    Str out;
    pts_text_impl::append_pts(pts, out);
    if (flags & pts_newline)
        out += u"\n";
    return out;
}

void pts_lists_append(const pts_lists_t& lists, Str& text, int32_t flags)
{
    if (lists.empty())
        text += u"_";
    // An empty inner list still writes its own mark: an empty list followed by one holding (1, 2)
    // gives "_|1,2".
    for (size_t i = 0; i < lists.size(); ++i) {
        if (i)
            text += u"|";
        pts_text_impl::append_pts(lists[i], text);
    }
    if (flags & pts_newline)
        text += u"\n";
}

Str pts_lists_to_text(const pts_lists_t& lists, int32_t flags)
{
    Str out;
    pts_lists_append(lists, out, flags);
    return out;
}

bool pts_from_text(const Str& text, pts_t& out)
{
    return pts_text_impl::parse_list(text, u';', out, pts_text_impl::parse_pt);
}

bool pts_lists_from_text(const Str& text, pts_lists_t& out)
{
    return pts_text_impl::parse_list(text, u'|', out, [](const Str& s, pts_t& p) { return pts_from_text(s, p); });
}

bool kv_get_pts_lists(const kv_doc_t& doc, const char* key, pts_lists_t& out)
{
    Str v;
    // A missing key leaves out untouched, whereas a value that does not parse has already cleared
    // it.
    if (!doc.get_str(key, v))
        return false;
    return pts_lists_from_text(v, out);
}
