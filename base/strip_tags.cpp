/*
 * Copies a text in one pass, with two flags deciding what is dropped; each tag starts unquoted,
 * and a "[" that is never closed drops everything after it.
 */
#include "base/strip_tags.h"

#include <string>

Str strip_tags(const Str& text)
{
    std::u16string out;
    const std::u16string_view in = text.view();
    bool in_tag = false, quoted = false;
    for (char16_t c : in) {
        const bool quote = c == u'\'' || c == u'"';
        if (in_tag) {
            if (quote)
                quoted = !quoted;
            else if (c == u']' && !quoted)
                in_tag = false;
            continue;
        }
        if (c == u'[') {
            in_tag = true;
            quoted = false;
            continue;
        }
        if (!quote) out.push_back(c);
    }
    return Str(std::u16string_view(out));
}
