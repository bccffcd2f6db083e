// The mark-up parser: the scanner's lexical rules, reading tags and their value forms, merging an
// element's attributes from its expansion, styles and own pairs, and opening and closing elements.
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "app/mtxt_ctx.h"
#include "app/mtxt_text.h"

namespace {

// Raw pairs of a tag: tag index and value text (views into the text being laid out).
using raw_pairs_t = std::vector<std::pair<int32_t, std::u16string_view>>;

// True for a unit of a delimiter set.
bool in_set(char16_t c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; }

// Read pair: "name" or "name<sep>value" at i, by the rules of the cursor scanner. Returns 0 when
// nothing was read (an empty name, or a quote without its end), 1 for a name, 2 for a pair;
// `stop` gets the unit that ended the pair (0 at the end of the text), which is passed over.
int read_pair(std::u16string_view s, size_t& i, std::u16string_view& name, std::u16string_view& value,
              char16_t sep, std::u16string_view delims, char16_t& stop)
{
    value = {};
    const size_t from = i;
    while (i < s.size() && s[i] != sep && !in_set(s[i], delims))
        ++i;
    name = s.substr(from, i - from);
    stop = i < s.size() ? s[i] : 0;
    if (i < s.size())
        ++i;
    if (name.empty())
        return 0;
    if (stop != sep)
        return 1;
    // An empty quoted value leaves this false, so the text right after the second quote is then
    // read as the value.
    bool quoted_value = false;
    if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
        const char16_t q = s[i];
        const size_t end = s.find(q, i + 1);
        if (end == std::u16string_view::npos) {
            i = s.size();  // a quote cut off by the end of the text: the scan stops there
            return 0;
        }
        value = s.substr(i + 1, end - i - 1);
        i = end + 1;
        quoted_value = !value.empty();
    }
    if (!quoted_value) {
        // No quote, or an empty quoted value: a bracketed value from here, else a plain one.
        const size_t close = s.substr(i).starts_with(u"[[") ? s.find(u"]]", i + 2) : std::u16string_view::npos;
        // Quotes, blanks and ">" count as text here: t=[[a > b]] gives "a > b". Without a "]]" it
        // is read as a plain value.
        if (close != std::u16string_view::npos) {
            value = s.substr(i + 2, close - i - 2);
            i = close + 2;
        } else {
            const size_t v0 = i;
            while (i < s.size() && !in_set(s[i], delims))
                ++i;
            value = s.substr(v0, i - v0);
            stop = i < s.size() ? s[i] : 0;
            if (i < s.size())
                ++i;
            // The plain value has already passed over its delimiter; the shared ending below would
            // swallow one unit more.
            return 2;
        }
    }
    stop = i < s.size() ? s[i] : 0;
    if (i < s.size())
        ++i;
    return 2;
}

// Decimal: optional blanks and sign, then digits up to the first other unit, clamped to the
// coordinate range (a missing number is 0).
int32_t dec(std::u16string_view v)
{
    size_t i = 0;
    while (i < v.size() && (v[i] == u' ' || v[i] == u'\t'))
        ++i;
    bool neg = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
        neg = v[i++] == u'-';
    int64_t n = 0;
    // The clamp at each digit keeps n * 10 from overflowing, however many digits follow. Text
    // after the digits is ignored: "-12px" gives -12.
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i)
        n = std::min<int64_t>(n * 10 + (v[i] - u'0'), mtxt_unlimited);
    return int32_t(neg ? -n : n);
}

// Alpha value: "#" hex, "n%", a fraction with ".", or a decimal; kept within 0-255.
int32_t alpha_value(std::u16string_view v)
{
    int64_t a = 0;
    if (!v.empty() && v[0] == u'#') {
        for (size_t i = 1; i < v.size(); ++i) {
            const char16_t c = v[i];
            const int h = c >= u'0' && c <= u'9' ? c - u'0'
                        : c >= u'a' && c <= u'f' ? c - u'a' + 10
                        : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
            if (h < 0)
                break;
            // The cap stops long hex strings from overflowing: "#80" gives 128, "#1FF" is 511 and
            // the last clamp makes it 255.
            a = std::min<int64_t>(a * 16 + h, 0xFFFF);
        }
    } else if (v.find(u'%') != std::u16string_view::npos) {
        // The division drops the remainder: "50%" gives 127. As "%" is looked for before ".",
        // "12.5%" counts as 12 percent and gives 30.
        a = int64_t(dec(v)) * 255 / 100;
    } else if (v.find(u'.') != std::u16string_view::npos) {
        // from_chars needs narrow characters; a non-ASCII unit becomes "?", which ends the number.
        // Without a readable number d stays 0. "0.5" is 127.5, cut to 127.
        std::string narrow;
        for (char16_t c : v)
            narrow.push_back(c < 0x80 ? char(c) : '?');
        double d = 0;
        std::from_chars(narrow.data(), narrow.data() + narrow.size(), d);
        d *= 255;
        a = d > 255 ? 255 : d < 0 ? 0 : int64_t(d);
    } else {
        a = dec(v);
    }
    return int32_t(std::clamp<int64_t>(a, 0, 255));
}

// Merge: a later attribute replaces an earlier one of the same tag index, new ones are appended.
void merge(mtxt_attrs_t& into, const mtxt_attr_t& a)
{
    for (mtxt_attr_t& x : into)
        if (x.tag == a.tag) {
            x.v = a.v;
            return;
        }
    into.push_back(a);
}

// Sorts attributes by ascending tag index (equal indices cannot occur after merging).
void sort_attrs(mtxt_attrs_t& v)
{
    // Table order is the order of application: pre_ln (3) comes before f (10), and f before b
    // (11), however the tag was written.
    std::stable_sort(v.begin(), v.end(), [](const mtxt_attr_t& a, const mtxt_attr_t& b) { return a.tag < b.tag; });
}

// First letter of a value, or 0.
char16_t first(std::u16string_view v) { return v.empty() ? 0 : v[0]; }

} // namespace

int32_t mtxt_clamp_coord(int64_t v) { return int32_t(std::clamp<int64_t>(v, -mtxt_unlimited, mtxt_unlimited)); }

std::u16string_view mtxt_ctx_t::pool_text(int32_t v) const
{
    return v >= 0 && size_t(v) < pool.size() ? std::u16string_view(pool[size_t(v)]) : std::u16string_view();
}

// Turns a value into the one int an attribute holds. The pen, limit() and the font are read at
// this moment; open_elem parses the whole tag before it applies any of it, so "cur_x" is the pen
// before the tag's own attributes take effect.
int32_t mtxt_ctx_t::parse_value(int32_t tag, std::u16string_view v)
{
    switch (mtxt_value_form(tag)) {
    case mvf_text:
        pool.emplace_back(v);
        return int32_t(pool.size() - 1);
    case mvf_pos:
        // Whole keywords are compared before the first-letter tests. With limit() at 300, "r10"
        // gives 290 and a bare "r" gives 300, as a missing number counts as 0.
        if (v == u"sp")
            return 2;
        if (v == u"mp")
            return 4;
        if (v == u"lp")
            return 8;
        if (v == u"cur_x")
            return pen_x;
        if (first(v) == u'r')
            return mtxt_clamp_coord(int64_t(limit()) - dec(v.substr(1)));
        if (first(v) == u'b')
            return mtxt_clamp_coord(int64_t(lo.max_h) - dec(v.substr(1)));
        return dec(v);
    // Everything but these three spellings is true, the empty value too, so a bare name such as
    // pre_ln switches itself on.
    case mvf_bool:
        return !(v == u"0" || v == u"false" || v == u"no");
    case mvf_colour:
        return int32_t(colour_parse(v));
    case mvf_font:
        return mtxt_font_by_name(v, font(), met.font_count());
    case mvf_alpha:
        return alpha_value(v);
    case mvf_width:
        if (v.empty())
            return mtxt_rest_w;
        if (v == u"max_ln_w")
            return mtxt_widest;
        if (v == u"lmt_w")
            return limit();
        return dec(v);
    case mvf_rule:
        if (v.empty())
            return 16;
        return first(v) == u'b' ? 8 : first(v) == u'c' ? 16 : first(v) == u'g' ? 32 : 0;
    case mvf_valign:
        return first(v) == u't' ? 1 : first(v) == u'b' ? 2 : first(v) == u'c' ? 3 : 0;
    case mvf_int:
        return dec(v);
    case mvf_image:
        return met.image(v);
    case mvf_icon:
        return met.icon(v, mtxt_icon_size(tag));
    case mvf_halign:
        return first(v) == u'l' ? 1 : first(v) == u'r' ? 4 : first(v) == u'c' ? 16 : 0;
    case mvf_bvalign:
        return first(v) == u't' ? 2 : first(v) == u'b' ? 8 : first(v) == u'c' ? 32 : 0;
    case mvf_tip_pos:
        return first(v) == u't' ? 1 : first(v) == u'r' ? 2 : first(v) == u'l' ? 3 : 0;
    case mvf_mode:
        return v == u"no_hot" ? 1 : v == u"hlp" ? 2 : 0;
    case mvf_float:
        return v.empty() ? 1 : v == u"x" ? 2 : v == u"y" ? 3 : dec(v);
    case mvf_test:
        return v.empty() ? 1 : dec(v);
    case mvf_none:
        break;
    }
    return 0;
}

// Reads the blank-separated syntax of the table's expansions: "pre_ln hr=b" yields pre_ln 1 and hr
// 8. Unknown names are skipped.
void mtxt_ctx_t::parse_pairs(std::u16string_view s, mtxt_attrs_t& out)
{
    size_t i = 0;
    std::u16string_view name, value;
    char16_t stop = 0;
    while (i < s.size() && read_pair(s, i, name, value, u'=', u" >", stop)) {
        const int32_t tag = mtxt_tag_id(name);
        if (tag > 0)
            merge(out, {tag, parse_value(tag, value)});
        if (stop == u'>' || stop == 0)
            break;
    }
}

// Reads items such as "c:red;f:b2". Blanks are not skipped, so " c" is an unknown name and its
// item is dropped. An empty item ends the list.
void mtxt_ctx_t::parse_style_list(std::u16string_view s, mtxt_attrs_t& out)
{
    size_t i = 0;
    std::u16string_view name, value;
    char16_t stop = 0;
    while (i < s.size() && read_pair(s, i, name, value, u':', u";", stop)) {
        const int32_t tag = mtxt_tag_id(name);
        if (tag > 0)
            merge(out, {tag, parse_value(tag, value)});
        if (stop == 0)
            break;
    }
}

// Walks the text from cur to its end, or to the first real line break at or past stop_at. In plain
// mode comment marks, section marks and tags are shown as text, while line ends still break lines.
void mtxt_ctx_t::scan()
{
    const bool plain = obj.plain != 0;
    const size_t n = text.size();
    auto at = [&](size_t i) -> char16_t { return i < n ? text[i] : char16_t(0); };
    auto starts = [&](std::u16string_view s) { return std::u16string_view(text).substr(cur).starts_with(s); };
    while (cur < n) {
        const char16_t c = text[cur];
        if (!plain) {
            if (in_comment) {
                if (c == u'*' && at(cur + 1) == u'/') {
                    in_comment = false;
                    cur += 2;
                } else {
                    ++cur;
                }
                continue;
            }
            if (c == u'/' && at(cur + 1) == u'*') {
                in_comment = true;
                cur += 2;
                continue;
            }
            if (in_section) {
                if (starts(u"</z>")) {
                    in_section = false;
                    cur += 4;
                } else {
                    ++cur;
                }
                continue;
            }
            // Must come before the tag test below, which would take "<z>" for a tag because a
            // letter follows the "<".
            if (starts(u"<z>")) {
                in_section = true;
                cur += 3;
                continue;
            }
        }
        if (c == u'\r' || c == u'\n') {
            cur += (c == u'\r' && at(cur + 1) == u'\n') ? 2 : 1;
            // Noted before the flag is cleared: a swallowed line end starts no line, so it must
            // neither stop the pass nor reach the pager.
            const bool broke = !swallow_eol;
            if (swallow_eol)
                swallow_eol = false;
            else
                new_line(mbr_text);
            // Taken after the new line is set up and before the stop test, so a pass that stops at
            // this very position still has its resume point.
            if (cur == snap_at)
                take_resume_point();
            if (broke) {
                if (cur >= stop_at)
                    return;
                if (pager)
                    pager->line_start(*this);
            }
            continue;
        }
        if (!plain && c == u'<') {
            const char16_t d = at(cur + 1);
            if (d == u'/' || (d >= u'a' && d <= u'z') || (d >= u'A' && d <= u'Z')) {
                parse_tag();
                continue;
            }
            // The second "<" goes straight to placement, so "<<b>" shows "<b>" instead of opening
            // a tag.
            if (d == u'<')
                ++cur;  // "<<" shows one "<"
        }
        // A shown unit ends the swallowing, so a later line end breaks the line again; comments
        // and hidden sections leave the flag alone.
        swallow_eol = false;
        if (text[cur] == u'\t')
            place_tab();
        else if (text[cur] == u' ')
            place_blank();
        else
            place_char(text[cur], cur ? text[cur - 1] : char16_t(0));
        ++cur;
    }
}

// Reads one tag from the "<" at cur. The first pair names the element; an s in a later place is an
// inline style and is collected apart.
void mtxt_ctx_t::parse_tag()
{
    const std::u16string_view s(text);
    tag_from = cur;
    size_t i = cur + 1;
    const bool closing = i < s.size() && s[i] == u'/';
    if (closing)
        ++i;
    raw_pairs_t pairs;
    std::vector<std::u16string_view> inline_styles;
    std::u16string_view name, value;
    char16_t stop = 0;
    while (i < s.size()) {
        if (!read_pair(s, i, name, value, u'=', u" >", stop))
            break;
        const int32_t tag = mtxt_tag_id(name);
        if (!pairs.empty() && tag == mt_s && pairs.front().first != mt_s)
            inline_styles.push_back(value);
        else
            pairs.emplace_back(tag, value);
        if (stop == u'>' || stop == 0)
            break;
    }
    // Moved even when reading broke off, so scan cannot meet the same tag again, and before the
    // element is opened or closed.
    cur = i;
    // The name in a closing tag is not compared: the innermost open element is closed, and with
    // none open nothing happens.
    if (closing) {
        if (!elems.empty())
            close_elem();
        return;
    }
    if (pairs.empty())
        return;
    if (pairs.front().first == mt_s) {
        open_style(pairs);
        return;
    }
    std::u16string_view styles_text;
    // Several inline styles in one tag merge in order, as one list.
    std::u16string joined;
    for (size_t k = 0; k < inline_styles.size(); ++k) {
        if (k)
            joined.push_back(u';');
        joined.append(inline_styles[k]);
    }
    styles_text = joined;
    open_elem(pairs.front().first, pairs, styles_text);
}

// Merges from weakest to strongest: the row's expansion, the innermost style set for the tag, the
// inline style, then the tag's own pairs. In <h1 f=b3> the expansion's f=b7 is replaced, while its
// line breaks, rule and margin stay.
void mtxt_ctx_t::open_elem(int32_t tag, const raw_pairs_t& pairs, std::u16string_view inline_style)
{
    mtxt_attrs_t list;
    if (tag > 0 && mtxt_tags[tag].expansion)
        parse_pairs(mtxt_tags[tag].expansion, list);
    if (tag > 0 && !styles[size_t(tag)].empty())
        for (const mtxt_attr_t& a : styles[size_t(tag)].back())
            merge(list, a);
    if (!inline_style.empty()) {
        mtxt_attrs_t own_style;
        parse_style_list(inline_style, own_style);
        for (const mtxt_attr_t& a : own_style)
            merge(list, a);
    }
    for (const auto& [t, v] : pairs)
        if (t > 0)
            merge(list, {t, parse_value(t, v)});
    sort_attrs(list);
    for (mtxt_attr_t& a : list)
        apply(a, tag, true);
    // A paired element waits on the stack for close_elem. Any other is ended at once in reverse:
    // br applies post_ln (5) and br (69), then ends br before post_ln.
    if (tag > 0 && (mtxt_tags[tag].kind & mtk_paired)) {
        elems.push_back({tag, std::move(list), false, {}});
        return;
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        apply(*it, tag, false);
}

// The value of s applies to the text inside; each other pair sets a style for its tag row until
// the element closes. <s=c:red h1=f:b3> turns the text red and gives h1 inside it f=b3.
void mtxt_ctx_t::open_style(const raw_pairs_t& pairs)
{
    mtxt_elem_t e;
    e.tag = mt_s;
    e.style = true;
    for (const auto& [t, v] : pairs) {
        if (t <= 0 || (t == mt_s && v.empty()))
            continue;
        mtxt_attrs_t list;
        parse_style_list(v, list);
        if (t == mt_s)
            for (const mtxt_attr_t& a : list)
                merge(e.attrs, a);
        // An empty list is pushed too and hides an outer style of the row. style_rows gets one
        // entry per push, so close_elem pops exactly as many.
        styles[size_t(t)].push_back(std::move(list));
        e.style_rows.push_back(t);
    }
    sort_attrs(e.attrs);
    for (mtxt_attr_t& a : e.attrs)
        apply(a, mt_s, true);
    elems.push_back(std::move(e));
}

void mtxt_ctx_t::close_elem()
{
    mtxt_elem_t e = std::move(elems.back());
    elems.pop_back();
    // Ended in the reverse of the opening order, with the element already off the stack.
    for (auto it = e.attrs.rbegin(); it != e.attrs.rend(); ++it)
        apply(*it, e.tag, false);
    for (auto it = e.style_rows.rbegin(); it != e.style_rows.rend(); ++it)
        if (!styles[size_t(*it)].empty())
            styles[size_t(*it)].pop_back();
}

void mtxt_ctx_t::close_all()
{
    // Elements still open end innermost first, by the same path as with a closing tag, so their
    // closing steps are not lost.
    while (!elems.empty())
        close_elem();
}
