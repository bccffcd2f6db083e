// UTF-8 / UTF-16 conversions: round trips, surrogate pairs and malformed input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/utf.h"
#include "str_test_util.h"

namespace {

// Converts between UTF-8 and UTF-16 in both directions and requires the different entry points to
// agree on the same input. Valid text must come back unchanged, while malformed bytes and unpaired
// surrogates must turn into U+FFFD and not end the conversion. The buffer from utf8_dup belongs to
// the caller and is released with std::free; a null text still yields an allocated empty string.
TEST(Utf, TwoByteCharacterAndDuplicate) {
    const Str s = str_from_utf8("\xc3\xa9");
    EXPECT_EQ(s.len(), 1);
    EXPECT_EQ(s.at(0), u'\u00e9');
    int32_t count = -1;
    char* dup = utf8_dup(u"\u00e9", &count);
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(dup, "\xc3\xa9");
    std::free(dup);
    dup = utf8_dup(nullptr, nullptr);
    EXPECT_STREQ(dup, "");
    std::free(dup);
}

TEST(Utf, RoundTripsOfValidText) {
    // The list includes the edges where the UTF-8 length changes: U+007F and U+0080, U+07FF and
    // U+0800, U+FFFF and U+10000.
    const char16_t* texts[] = {
        u"", u"plain ascii", u"caf\u00e9 \u00fc\u00df", u"\u4e2d\u6587\u5b57", u"\U0001F600 smile \U0001F3F0",
        u"\uFFFF\u0800\u07FF\u0080\u007F", u"\U00010000\U0010FFFF",
    };
    for (const char16_t* t : texts) {
        SCOPED_TRACE(u8(t));
        const StrA a = stra_utf8(t);
        EXPECT_EQ(str_from_utf8(a.buf).view(), std::u16string_view(t));
        EXPECT_EQ(wide_from_utf8(utf8_from_wcs(t)), std::u16string(t));
    }
    EXPECT_EQ(stra_utf8(u"\U0001F600").view(), "\xf0\x9f\x98\x80");
    // Every code point survives the trip (surrogate code points are not characters).
    for (char32_t cp = 1; cp <= 0x10FFFF; cp += (cp < 0x3000 ? 1 : 97)) {
        // A lone surrogate would come back as U+FFFD, so it cannot make the round trip.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::u16string w;
        if (cp < 0x10000) {
            w.push_back(static_cast<char16_t>(cp));
        } else {
            // Above U+FFFF the code point less 0x10000 is split into two ten-bit halves. U+1F600
            // leaves 0xF600, whose halves 0x3D and 0x200 give D83D and DE00.
            w.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            w.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        ASSERT_EQ(wide_from_utf8(utf8_from_wcs(w)), w) << std::hex << static_cast<uint32_t>(cp);
    }
}

TEST(Utf, MalformedUtf8BecomesReplacementCharacters) {
    struct row {
        const char* name;
        std::string bytes;
        std::u16string want;
    };
    // The number of replacements matters. A sequence cut short gives one for its valid beginning,
    // so E2 82 becomes a single U+FFFD. Where the second byte cannot follow the first, as in E0 80
    // AF, each byte gives its own. A bad lead byte must not swallow the next one: C3 C3 A9 still
    // ends in U+00E9.
    const row rows[] = {
        {"overlong two bytes", "\xc0\x80", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"five-byte form", "\xf8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "a\xe2\x82", u"a\uFFFD"},
        {"truncated before ASCII", "\xe2\x82z", u"\uFFFDz"},
        {"truncated four bytes", "\xf0\x9f\x98", u"\uFFFD"},
        {"stray continuation", "a\x80\xbf" "b", u"a\uFFFD\uFFFDb"},
        {"invalid bytes", "\xfe\xff", u"\uFFFD\uFFFD"},
        {"lead then lead", "\xc3\xc3\xa9", u"\uFFFD\u00e9"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(wide_from_utf8(r.bytes), r.want);
        // None of the rows contains a zero byte, so the pointer form sees the same bytes as the
        // forms that know the length.
        EXPECT_EQ(str_from_utf8(r.bytes.c_str()).view(), std::u16string_view(r.want));
        EXPECT_EQ(str_from_utf8_view(r.bytes).view(), std::u16string_view(r.want));
    }
}

TEST(Utf, LoneSurrogatesBecomeReplacementCharacters) {
    struct row {
        const char* name;
        std::u16string wide;
        std::string want;
    };
    // In the last row the first high surrogate is replaced alone, and the second still pairs with
    // the low one to give U+1F600.
    const row rows[] = {
        {"lone high", u"a\xD800z", "a\xef\xbf\xbdz"},
        {"lone low", u"\xDC00", "\xef\xbf\xbd"},
        {"reversed pair", u"\xDC00\xD800", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"high at the end", u"x\xDBFF", "x\xef\xbf\xbd"},
        {"two highs then low", u"\xD800\xD83D\xDE00", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(utf8_from_wcs(r.wide), r.want);
        EXPECT_EQ(stra_utf8(r.wide.c_str()).view(), r.want);
        int32_t n = 0;
        char* d = utf8_dup(r.wide.c_str(), &n);
        // Building the string from the returned count checks that count along with the bytes.
        EXPECT_EQ(std::string(d, static_cast<size_t>(n)), r.want);
        std::free(d);
    }
}

TEST(Utf, CodePageAndByteConversions) {
    Str s(u"old");
    // The two bytes C3 A9 must become one character, so the input is read as UTF-8 here.
    str_assign_acp(s, StrA("k\xc3\xa9y"));
    EXPECT_EQ(u8(s), "k\u00e9y");
    str_assign_acp(s, StrA(""));
    EXPECT_TRUE(s.empty());
    // This conversion does not decode UTF-8: the single byte E9 maps straight to U+00E9.
    EXPECT_EQ(str_from_bytes("a\xe9").view(), std::u16string_view(u"a\u00e9"));
    EXPECT_EQ(str_from_bytes(nullptr).len(), 0);
    EXPECT_EQ(stra_from_ascii(u"file.txt").view(), "file.txt");
    EXPECT_EQ(str_from_utf8(nullptr).len(), 0);
    EXPECT_EQ(stra_utf8(nullptr).len(), 0);
    EXPECT_EQ(utf8_from_wcs(static_cast<const char16_t*>(nullptr)), "");
    EXPECT_EQ(wide_from_utf8(static_cast<const char*>(nullptr)), u"");
}

}  // namespace
