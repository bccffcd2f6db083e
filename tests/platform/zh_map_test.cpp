// Simplified-to-traditional mapping keeps every text's length.
#include <gtest/gtest.h>

#include "platform/zh_map.h"

namespace {

TEST(ZhMap, MapsSimplifiedAndKeepsLength) {
    struct case_t {
        const char16_t* in;
        const char16_t* want;
    };
    // A lone surrogate passes through unchanged. 𠀀 lies outside the BMP and takes two units, so
    // the 汉 after it sits at index 2 and must still be found and mapped.
    const case_t cases[] = {
        {u"汉语", u"漢語"},
        {u"后来发财了 abc", u"後來發財了 abc"},
        {u"", u""},
        {u"plain ASCII", u"plain ASCII"},
        {u"\xD800 lone", u"\xD800 lone"},
        {u"𠀀汉", u"𠀀漢"},
    };
    for (const case_t& c : cases) {
        std::u16string out = zh_to_traditional(c.in);
        EXPECT_EQ(out, c.want);
        EXPECT_EQ(out.size(), std::u16string_view(c.in).size());
    }
}

}  // namespace
