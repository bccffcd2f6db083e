// Fuzz target: a tale text parsed into its picture and pages, and a tutorial text split into its
// title and pages, from arbitrary text. No page keeps a page mark, the picture is an illustration
// or none, and the tutorial's parts join back into the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/str.h"
#include "base/utf.h"
#include "menus/tut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Str text = str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size));

    tale_text_t tale;
    tale.page = 7;
    tale_text_parse(text, tale);
    if (tale.pages.empty() || tale.page != 0)
        std::abort();
    for (const Str& p : tale.pages)
        if (p.view().find(u"{p}") != std::u16string_view::npos)
            std::abort();
    if (!tale.illustration.empty() && tale.illustration.view().substr(0, 5) != u"ilus/")
        std::abort();

    Str title;
    std::vector<Str> pages;
    tut_split(text, title, pages);
    if (pages.empty() || title.view().find(u'|') != std::u16string_view::npos)
        std::abort();
    std::u16string back;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].view().find(u'\f') != std::u16string_view::npos)
            std::abort();
        if (i)
            back += u'\f';
        back += pages[i].view();
    }
    const std::u16string_view v = text.view();
    const std::u16string whole = v.find(u'|') == std::u16string_view::npos
                                     ? back
                                     : std::u16string(title.view()) + u'|' + back;
    if (whole != v)
        std::abort();
    return 0;
}
