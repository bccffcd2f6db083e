/*
 * Walks a text once from left to right and stops at the first fault. Comments, hidden sections and
 * doubled "<" are stepped over whole, and read_tag takes each tag, moving the shared depth count
 * up for an element that needs closing and down for a closing tag. The result object passes
 * through all steps: it gathers the tooltip values on the way and holds the fault that ends the
 * walk. A depth other than 0 at the end is a fault too.
 */
#include "app/mtxt_check.h"

#include <string_view>

#include "app/mtxt_tags.h"

namespace mtxt_check_cpp {

using sv = std::u16string_view;

// Fails the check at an offset.
void fail(mtxt_check_t& r, const char* what, size_t at)
{
    // Only the first fault is kept; later calls change nothing.
    if (!r.ok) return;
    r.ok = false;
    r.why = std::string(what) + " at " + std::to_string(at);
}

// Reads one tag from the '<' at i; returns the offset after it, or npos on a fault.
size_t read_tag(sv s, size_t i, int32_t& depth, mtxt_check_t& r)
{
    const size_t at = i;
    ++i;
    const bool closing = i < s.size() && s[i] == u'/';
    if (closing) ++i;
    bool first = true;
    int32_t elem = 0;
    while (true) {
        const size_t n0 = i;
        while (i < s.size() && s[i] != u'=' && s[i] != u' ' && s[i] != u'>') ++i;
        if (i >= s.size()) {
            fail(r, "tag not closed", at);
            return sv::npos;
        }
        const sv name = s.substr(n0, i - n0);
        if (!name.empty()) {
            const int32_t tag = mtxt_tag_id(name);
            if (tag <= 0) {
                fail(r, "unknown tag name", n0);
                return sv::npos;
            }
            // The first name in a tag is the element, and those after it are attributes. Empty
            // names, as from doubled blanks, are passed over.
            if (first) elem = tag;
            first = false;
            if (s[i] == u'=') {
                ++i;
                sv value;
                // Between quotes or double brackets a value may hold blanks and ">", which would
                // end a bare one.
                if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
                    const size_t end = s.find(s[i], i + 1);
                    if (end == sv::npos) {
                        fail(r, "quote not closed", i);
                        return sv::npos;
                    }
                    value = s.substr(i + 1, end - i - 1);
                    i = end + 1;
                } else if (s.substr(i).starts_with(u"[[")) {
                    const size_t end = s.find(u"]]", i + 2);
                    if (end == sv::npos) {
                        fail(r, "bracket not closed", i);
                        return sv::npos;
                    }
                    value = s.substr(i + 2, end - i - 2);
                    i = end + 2;
                } else {
                    const size_t v0 = i;
                    while (i < s.size() && s[i] != u' ' && s[i] != u'>') ++i;
                    value = s.substr(v0, i - v0);
                }
                if (tag == mt_t || tag == mt_tip) r.tips.emplace_back(value);
                if (i >= s.size()) {
                    fail(r, "tag not closed", at);
                    return sv::npos;
                }
                // After a="1" must come a blank or ">", so a="1"b is refused.
                if (s[i] != u' ' && s[i] != u'>') {
                    fail(r, "value runs into the next name", i);
                    return sv::npos;
                }
            }
        }
        if (s[i] == u'>') {
            ++i;
            break;
        }
        ++i;
    }
    if (closing) {
        // Only the count is kept: the closing name must be known, but it is not compared with the
        // element it closes, and "</>" is accepted.
        if (depth == 0) fail(r, "closing tag without an open element", at);
        else --depth;
    } else if (elem == mt_s || (elem > 0 && (mtxt_tags[elem].kind & mtk_paired))) {
        // Elements not marked as paired need no closing tag and leave the depth alone.
        ++depth;
    } else if (elem == 0) {
        fail(r, "empty tag", at);
    }
    return i;
}

// Opens tag: the unit after '<' that starts a tag rather than text.
bool opens_tag(char16_t c) { return c == u'/' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace mtxt_check_cpp

mtxt_check_t mtxt_check(const Str& text)
{
    using namespace mtxt_check_cpp;
    mtxt_check_t r;
    const sv s = text.view();
    int32_t depth = 0;
    size_t i = 0;
    while (i < s.size() && r.ok) {
        if (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            const size_t end = s.find(u"*/", i + 2);
            if (end == sv::npos) {
                fail(r, "comment not closed", i);
                break;
            }
            i = end + 2;
        } else if (s.substr(i).starts_with(u"<z>")) {
            const size_t end = s.find(u"</z>", i + 3);
            if (end == sv::npos) {
                fail(r, "hidden section not closed", i);
                break;
            }
            i = end + 4;
        } else if (s[i] == u'<' && i + 1 < s.size() && s[i + 1] == u'<') {
            // Both units are skipped together; otherwise the second "<" of "<<b>" would start a
            // tag.
            i += 2;
        } else if (s[i] == u'<' && i + 1 < s.size() && opens_tag(s[i + 1])) {
            const size_t next = read_tag(s, i, depth, r);
            if (next == sv::npos) break;
            i = next;
        } else {
            ++i;
        }
    }
    if (r.ok && depth != 0) fail(r, "elements left open", s.size());
    return r;
}
