// Platform text services: collation, white space and number parsing on 16-bit text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

// Letters are compared before case: "AB" sorts before "abc", though "a" sorts before "A". Digits
// go by character, not by value, so "09" comes before "1".
TEST(PlatformCollate, OrderIsCaseSensitiveAndStable) {
    // Each text sorts strictly before the next one.
    const std::vector<std::u16string> order = {
        u"",   u" ",  u"!",    u"_a", u"0",      u"09", u"1",  u"10", u"a",      u"A",
        u"ab", u"aB", u"Ab",   u"AB", u"abc",    u"b",  u"B",  u"z",  u"\u00e9", u"\u00c9",
        u"\u03b1", u"\u0391", u"\u0430", u"\u0410", u"\u4e00",
    };
    for (size_t i = 0; i < order.size(); ++i) {
        // Every pair is tried both ways and each text against itself, so the test also catches a
        // collate that contradicts itself when its arguments are swapped.
        for (size_t j = 0; j < order.size(); ++j) {
            const int c = plat::collate(order[i].c_str(), order[j].c_str());
            const int want = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ((c > 0) - (c < 0), want) << i << " vs " << j;
        }
    }
    EXPECT_EQ(plat::collate(nullptr, u""), 0);
    EXPECT_LT(plat::collate(nullptr, u"a"), 0);
}

TEST(PlatformText, WhiteSpace) {
    for (char16_t c : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', u'\u00a0', u'\u3000', u'\u2003'})
        EXPECT_TRUE(plat::is_space(c)) << static_cast<int>(c);
    for (char16_t c : {u'a', u'\0', u'_', u'\u200b', u'\ufeff'}) EXPECT_FALSE(plat::is_space(c)) << static_cast<int>(c);
    EXPECT_TRUE(plat::is_space_a('\t'));
    // A byte above 0x7f may be part of a UTF-8 sequence: "à" is c3 a0, and taking a0 for a space
    // would split it.
    EXPECT_FALSE(plat::is_space_a('\xa0'));
}

TEST(PlatformText, IntegerParsing) {
    struct row {
        const char16_t* text;
        int base;
        int32_t want;
        int used;  // units consumed
    };
    // An overflowing number is clamped, yet its digits are all consumed: the long negative row
    // uses 24 units. "0xg" stops after the "0", as no hex digit follows the x. Base 0 reads the
    // prefix, so "017" is 1*8+7 = 15. With no digits, or with base 1, nothing is consumed, not
    // even a sign.
    const row rows[] = {
        {u"42", 10, 42, 2},
        {u"  -17xyz", 10, -17, 5},
        {u"+8", 10, 8, 2},
        {u"2147483647", 10, INT32_MAX, 10},
        {u"2147483648", 10, INT32_MAX, 10},
        {u"-2147483648", 10, INT32_MIN, 11},
        {u"-99999999999999999999999", 10, INT32_MIN, 24},
        {u"0x1F", 16, 31, 4},
        {u"0x1F", 0, 31, 4},
        {u"017", 0, 15, 3},
        {u"0xg", 16, 0, 1},
        {u"", 10, 0, 0},
        {u"-", 10, 0, 0},
        {u"abc", 10, 0, 0},
        {u"\u00a012", 10, 12, 3},
        {u"7", 1, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << (&r - rows));
        const char16_t* end = nullptr;
        EXPECT_EQ(plat::to_long(r.text, &end, r.base), r.want);
        EXPECT_EQ(end - r.text, r.used);
    }
    EXPECT_EQ(plat::to_int64(u"9223372036854775807", nullptr, 10), INT64_MAX);
    EXPECT_EQ(plat::to_int64(u"-9223372036854775809", nullptr, 10), INT64_MIN);
    // A minus sign wraps modulo 2^32 while an overflow is clamped; both give UINT32_MAX here. The
    // -2 below tells them apart: 2^64 - 2 is UINT64_MAX - 1.
    EXPECT_EQ(plat::to_ulong(u"-1", nullptr, 10), UINT32_MAX);
    EXPECT_EQ(plat::to_ulong(u"4294967296", nullptr, 10), UINT32_MAX);
    EXPECT_EQ(plat::to_uint64(u"18446744073709551615", nullptr, 10), UINT64_MAX);
    EXPECT_EQ(plat::to_uint64(u"-2", nullptr, 10), UINT64_MAX - 1);
    EXPECT_EQ(plat::to_int(u" 12abc"), 12);
    EXPECT_EQ(plat::to_int(nullptr), 0);
}

TEST(PlatformText, DoubleParsing) {
    struct row {
        const char16_t* text;
        double want;
        int used;
    };
    // An exponent without digits is left unread, so "1e" uses 1 unit; the -2.25e2 row uses 2
    // blanks and 7 characters, 9 in all. A comma ends the number.
    const row rows[] = {
        {u"1.5", 1.5, 3},         {u"  -2.25e2x", -225.0, 9}, {u".5", 0.5, 2},     {u"1e", 1.0, 1},
        {u"0x10", 16.0, 4},       {u"abc", 0.0, 0},           {u"", 0.0, 0},       {u"+", 0.0, 0},
        {u"1.5k", 1.5, 3},        {u"7,5", 7.0, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << (&r - rows));
        const char16_t* end = nullptr;
        EXPECT_DOUBLE_EQ(plat::to_double(r.text, &end), r.want);
        EXPECT_EQ(end - r.text, r.used);
    }
    EXPECT_TRUE(std::isinf(plat::to_double(u"1e999", nullptr)));
    EXPECT_TRUE(std::isinf(plat::to_double(u"-inf", nullptr)));
    EXPECT_TRUE(std::isnan(plat::to_double(u"nan", nullptr)));
    EXPECT_EQ(plat::to_double(nullptr, nullptr), 0.0);
}

TEST(PlatformText, CodecBufferBounds) {
    // The documented worst cases: one unit per byte, three bytes per unit.
    const std::string bad(50, '\xff');
    EXPECT_EQ(plat::utf8_utf16_len(bad), 50u);
    EXPECT_EQ(plat::utf8_to_u16(bad).size(), 50u);
    // A high surrogate without its partner still takes three bytes, so 50 of them need 50*3 = 150.
    // A valid pair is cheaper: U+1F600 is two units but four bytes.
    const std::u16string lone(50, u'\xD800');
    EXPECT_EQ(plat::utf16_utf8_len(lone), 150u);
    EXPECT_EQ(plat::utf16_to_u8(lone).size(), 150u);
    EXPECT_EQ(plat::utf8_utf16_len("\xf0\x9f\x98\x80"), 2u);
    EXPECT_EQ(plat::utf16_utf8_len(u"\U0001F600"), 4u);
}

}  // namespace
