// Random alternatives: "a|b|c" picks and "{a|b}" groups inside a text.
#include <string_view>

#include "base/rnd.h"
#include "base/txt.h"

namespace {

// One of the "|"-separated pieces of a view; the view itself when it has none.
std::u16string_view pick_alt(std::u16string_view text)
{
    size_t count = 1;
    for (char16_t c : text)
        count += c == u'|';
    if (count < 2)
        return text;
    // Drawn straight from the generator: a pick is not a value that rnd_last should remember.
    size_t k = static_cast<size_t>(crt_rand()) % count;
    size_t from = 0;
    for (; k > 0; --k)
        from = text.find(u'|', from) + 1;
    const size_t to = text.find(u'|', from);
    return text.substr(from, to == std::u16string_view::npos ? std::u16string_view::npos : to - from);
}

}  // namespace

Str str_pick_alt(const char16_t* text)
{
    if (!text || !*text)
        return Str();
    return Str(pick_alt(text));
}

Str str_expand_alts(const char16_t* text)
{
    std::u16string_view rest = str_view(text);
    Str out;
    for (;;) {
        const size_t open = rest.find(u'{');
        const size_t close = open == std::u16string_view::npos ? open : rest.find(u'}', open + 1);
        if (close == std::u16string_view::npos) {
            // No group left, or a "{" that nothing closes: the rest stays as it is.
            out.append_view(rest);
            return out;
        }
        out.append_view(rest.substr(0, open));
        out.append_view(pick_alt(rest.substr(open + 1, close - open - 1)));
        rest.remove_prefix(close + 1);
    }
}
