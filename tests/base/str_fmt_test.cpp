// The formatter's wide-printf dialect and the scanner, including mismatched and malformed formats.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "base/str.h"
#include "str_test_util.h"

namespace {

struct fmt_case {
    const char* name;
    // Already formatted when the table is built; check() only compares.
    Str got;
    const char* want;
};

// Compares as UTF-8 so that a mismatch prints readable text. A failed row does not stop the rows
// after it.
void check(const std::vector<fmt_case>& cases) {
    for (const fmt_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u8(c.got), c.want);
    }
}

TEST(StrFmt, ConversionsOfTheDialect) {
    // The smallest value has no literal of its own: the minus sign would apply to a number that is
    // already too large.
    const int64_t big = INT64_MIN;
    // In this dialect %s and %c take wide text, %S and %C narrow text. Short sizes cut the value:
    // 70000 - 65536 = 4464 for %hd and 300 - 256 = 44 for %hhu. A negative * width means left
    // alignment. 2.25 and -0.125 are exact in binary, so they are true ties and go to the even
    // digit: 2.2 and -0.12. %p writes at least eight upper-case digits without a prefix, even for
    // null.
    check({
        {"positions reordered", str_fmt(u"%2$s=%1$d", 5, u"k"), "k=5"},
        {"positions repeated", str_fmt(u"%1$d %1$d %2$s", 7, u"x"), "7 7 x"},
        {"wide %s", str_fmt(u"[%s]", u"w\u00e9"), "[w\u00e9]"},
        {"narrow %S", str_fmt(u"[%S]", "n\xc3\xa9"), "[n\u00e9]"},
        {"wide %c", str_fmt(u"%c%c", u'\u00e9', u'z'), "\u00e9z"},
        {"narrow %C", str_fmt(u"%C", 'q'), "q"},
        {"int for %C is a narrow char", str_fmt(u"%C|%c", 65, 0x263A), "A|\u263a"},
        {"%I64d", str_fmt(u"%I64d|%I64d", big, int64_t{INT64_MAX}), "-9223372036854775808|9223372036854775807"},
        {"%I64d of an int", str_fmt(u"%I64d", -5), "-5"},
        {"%lld %llu", str_fmt(u"%lld %llu", int64_t{-1}, uint64_t{UINT64_MAX}), "-1 18446744073709551615"},
        {"* width", str_fmt(u"[%*d]", 5, 42), "[   42]"},
        {"-* width", str_fmt(u"[%-*d]", 5, 42), "[42   ]"},
        {"negative * width", str_fmt(u"[%*d]", -4, 7), "[7   ]"},
        {"positional * width", str_fmt(u"[%1$*2$d]", 42, 6), "[    42]"},
        {"positional * precision", str_fmt(u"%1$.*2$f", 3.14159, 2), "3.14"},
        {"* precision", str_fmt(u"%.*f", 1, 2.25), "2.2"},
        {"%08x", str_fmt(u"%08x", 255), "000000ff"},
        {"%08X", str_fmt(u"%08X", 0xBEEF), "0000BEEF"},
        {"%x of -1", str_fmt(u"%x", -1), "ffffffff"},
        {"%u of -1", str_fmt(u"%u", -1), "4294967295"},
        {"%d of a large unsigned", str_fmt(u"%d", 0xFFFFFFFFu), "-1"},
        {"%#x", str_fmt(u"%#x %#X %#x", 26, 26, 0), "0x1a 0X1A 0"},
        {"%#010x", str_fmt(u"%#010x", 255), "0x000000ff"},
        {"%o %#o", str_fmt(u"%o %#o %#o", 8, 8, 0), "10 010 0"},
        {"%+d", str_fmt(u"%+d %+d %+d", 3, -3, 0), "+3 -3 +0"},
        {"space flag", str_fmt(u"% d|% d", 3, -3), " 3|-3"},
        {"%05d negative", str_fmt(u"%05d", -42), "-0042"},
        {"%-05d ignores 0", str_fmt(u"[%-05d]", 42), "[42   ]"},
        {"%.3d", str_fmt(u"%.3d|%5.3d", 7, -7), "007| -007"},
        {"%.0d of 0", str_fmt(u"[%.0d]", 0), "[]"},
        {"%4d", str_fmt(u"[%4d]", 12), "[  12]"},
        {"%hd cuts", str_fmt(u"%hd %hhu", 70000, 300), "4464 44"},
        {"%i", str_fmt(u"%i", INT_MIN), "-2147483648"},
        {"%f", str_fmt(u"%f", 1.5), "1.500000"},
        {"%.1f %.2f", str_fmt(u"%.1f %.2f", 2.25, -0.125), "2.2 -0.12"},
        {"%g", str_fmt(u"%g %g %g", 0.5, 1e20, 100.0), "0.5 1e+20 100"},
        {"%e", str_fmt(u"%.2e", 12345.0), "1.23e+04"},
        {"%8.3f", str_fmt(u"[%8.3f]", 3.14159), "[   3.142]"},
        {"%+.1f", str_fmt(u"%+.1f", 2.0), "+2.0"},
        {"%p", str_fmt(u"&itm:%p", reinterpret_cast<const void*>(uintptr_t{0x1234ab})), "&itm:001234AB"},
        {"%p of null", str_fmt(u"%p", nullptr), "00000000"},
        {"%%", str_fmt(u"100%% %d%%", 5), "100% 5%"},
        {"%s of Str, StrA, std strings", str_fmt(u"%s%s%s%S", Str(u"a"), StrA("b"), std::u16string(u"c"), std::string("d")),
         "abcd"},
        {"%.2s", str_fmt(u"[%.2s][%.2S]", u"abc", "xyz"), "[ab][xy]"},
        {"%5s %-5s", str_fmt(u"[%5s][%-5s]", u"ab", u"cd"), "[   ab][cd   ]"},
        {"%3c", str_fmt(u"[%3c]", u'x'), "[  x]"},
        {"u8 literal", str_fmt(u"%S", u8"\u00e9"), "\u00e9"},
        {"bool", str_fmt(u"%d%d", true, false), "10"},
        {"enum", str_fmt(u"%d", std::byte{9}), "9"},
        {"no conversions", str_fmt(u"plain text"), "plain text"},
        {"empty format", str_fmt(u""), ""},
    });
}

TEST(StrFmt, MismatchedArgumentsPrintSomethingDefined) {
    // Typed null pointers reach the formatter as wide and narrow strings, which a bare nullptr
    // does not.
    const char16_t* null_w = nullptr;
    const char* null_n = nullptr;
    // The argument's real type is known, so a wrong letter cannot misread memory. Numbers are
    // converted where that makes sense (2.9 for %d gives 2), a string for %d or %c prints nothing,
    // and a missing argument leaves just the text around it: "1--". The byte E9 alone is not valid
    // UTF-8 and becomes U+FFFD.
    check({
        {"fewer args", str_fmt(u"%d-%d-%s", 1), "1--"},
        {"no args", str_fmt(u"a%sb%dc"), "abc"},
        {"positional beyond args", str_fmt(u"%3$s|%1$d", 4), "|4"},
        {"null wide", str_fmt(u"[%s]", null_w), "[(null)]"},
        {"null narrow", str_fmt(u"[%S]", null_n), "[(null)]"},
        {"nullptr", str_fmt(u"[%s]", nullptr), "[(null)]"},
        {"int for %s", str_fmt(u"%s", 42), "42"},
        {"double for %s", str_fmt(u"%s", 0.5), "0.5"},
        {"string for %d", str_fmt(u"[%d]", u"text"), "[]"},
        {"narrow string for %s", str_fmt(u"%s", "narrow"), "narrow"},
        {"wide string for %S", str_fmt(u"%S", u"wide"), "wide"},
        {"double for %d", str_fmt(u"%d", 2.9), "2"},
        {"int for %f", str_fmt(u"%.1f", 3), "3.0"},
        {"string for %c", str_fmt(u"[%c]", u"s"), "[]"},
        {"extra args", str_fmt(u"%d", 1, 2, 3), "1"},
        {"high narrow char", str_fmt(u"%C", '\xe9'), "\ufffd"},
    });
}

TEST(StrFmt, MalformedFormatsAreCopied) {
    // Positions from 1 to 100 are valid; others are copied as text. An unknown letter uses up no
    // argument, so the %d after %q still gets the first one. Numbered conversions do not move the
    // running position either: "%2$d %d %d" reads 2, then 1, then 2.
    check({
        {"trailing %", str_fmt(u"abc%", 1), "abc%"},
        {"trailing width", str_fmt(u"x%5", 1), "x%5"},
        {"unknown type", str_fmt(u"%q|%d", 1), "%q|1"},
        {"position 0", str_fmt(u"%0$d", 1), "%0$d"},
        {"position above 100", str_fmt(u"%101$d", 1), "%101$d"},
        {"bad * position", str_fmt(u"%*101$d", 1), "%*101$d"},
        {"mixed positions", str_fmt(u"%2$d %d %d", 1, 2), "2 1 2"},
        {"%n writes nothing", str_fmt(u"a%nb", 1), "ab"},
    });
    // Width and precision are held to 4096, so a format cannot demand a huge buffer. The second
    // length is 4098 because "1." stands before the 4096 decimals.
    EXPECT_EQ(str_fmt(u"%99999999d", 1).len(), 4096);
    EXPECT_EQ(str_fmt(u"%.99999999f", 1.0).len(), 4098);
}

TEST(StrFmt, GrowthIsExact) {
    const std::u16string long_text(300, u'w');
    Str s;
    s.set_fmt(u"%s", long_text.c_str());
    EXPECT_EQ(s.len(), 300);
    // Exactly the 300 characters and the terminator, with no spare room.
    EXPECT_EQ(s.cap, 301);
    s.set_fmt(u"%d", 1);  // a shorter text keeps the buffer
    EXPECT_EQ(s.cap, 301);
    Str keep(u"keep");
    // A null format leaves the old text in place.
    keep.set_fmt(nullptr, 1);
    EXPECT_EQ(u8(keep), "keep");
    Str self(u"abc");
    self.set_fmt(u"%s-%s", self, self);  // the arguments may be the string itself
    EXPECT_EQ(u8(self), "abc-abc");
    // The old text is both argument and tail, so it must be read before the buffer changes.
    self.prepend_fmt(u"%s:", self);
    EXPECT_EQ(u8(self), "abc-abc:abc-abc");
}

TEST(StrFmt, NarrowFormatsAndNarrowOutput) {
    Str w;
    // The two UTF-8 bytes in the narrow format must arrive as one wide character.
    w.set_fmt_a("%s=%d \xc3\xa9", u"k", 3);
    EXPECT_EQ(u8(w), "k=3 \u00e9");
    w.append_fmt_a("|%S", "n");
    EXPECT_EQ(u8(w), "k=3 \u00e9|n");
    w.prepend_fmt_a("%02d ", 1);
    EXPECT_EQ(u8(w), "01 k=3 \u00e9|n");
    EXPECT_EQ(u8(str_fmt_a("%s", u"x")), "x");

    // With narrow output the roles swap: %s takes narrow text, and %S takes wide text that is
    // written as UTF-8.
    EXPECT_EQ(stra_fmt("%s|%S|%d", "narrow", u"wide \u00e9", 12).view(), "narrow|wide \xc3\xa9|12");
    EXPECT_EQ(stra_fmt("%c%c", u'\u00e9', 'x').view(), "\xc3\xa9x");
    EXPECT_EQ(stra_fmt("[%5s]", "ab").view(), "[   ab]");
    EXPECT_EQ(stra_fmt("%2$s %1$s", "b", "a").view(), "a b");
    EXPECT_EQ(stra_fmt("%S", u"\xD800").view(), "\xef\xbf\xbd");  // a lone surrogate
    // Unlike set_fmt there is no old text to keep, so a null format gives an empty string.
    EXPECT_EQ(stra_fmt(nullptr, 1).view(), "");
}

TEST(StrScan, FieldsOfTheDialect) {
    int32_t a = 0, b = 0;
    EXPECT_EQ(Str(u"12 34").scan(u"%d %d", &a, &b), 2);
    EXPECT_EQ(a + b, 46);
    // The width limits the digits read, which splits 12345 into 12 and 345 without a separator.
    EXPECT_EQ(Str(u"12345").scan(u"%2d%3d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 345);
    EXPECT_EQ(Str(u"x=-7,y=+8").scan(u"x=%d,y=%d", &a, &b), 2);
    EXPECT_EQ(a * b, -56);
    // The star reads a field without storing it, so it needs no destination and is not counted.
    EXPECT_EQ(Str(u"1 2").scan(u"%*d %d", &a), 1);
    EXPECT_EQ(a, 2);

    int64_t big = 0;
    EXPECT_EQ(Str(u"-9223372036854775808").scan(u"%I64d", &big), 1);
    EXPECT_EQ(big, INT64_MIN);
    uint32_t u = 0;
    EXPECT_EQ(Str(u"ff 0x1F").scan(u"%x %X", &u, &a), 2);
    EXPECT_EQ(u, 255u);
    EXPECT_EQ(a, 31);
    // %i finds the base from the prefix: 0x10 is 16, 010 is octal 8 and 10 is ten.
    EXPECT_EQ(Str(u"0x10 010 10").scan(u"%i %i %i", &a, &b, &u), 3);
    EXPECT_EQ(a, 16);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(u, 10u);
    EXPECT_EQ(Str(u"4294967297").scan(u"%d", &a), 1);  // wraps like the run-time library
    EXPECT_EQ(a, 1);

    double d = 0;
    float f = 0;
    EXPECT_EQ(Str(u"2.5 -1e3").scan(u"%lf %f", &d, &f), 2);
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_FLOAT_EQ(f, -1000.0f);
    // The destination's type decides the size, so %g without an l still fills a double. Reading
    // stops at the x, which cannot continue the number.
    EXPECT_EQ(Str(u"1.25e1x").scan(u"%g", &d), 1);
    EXPECT_DOUBLE_EQ(d, 12.5);
    // The width counts the point too: four characters are "3.14".
    EXPECT_EQ(Str(u"3.14159").scan(u"%4f", &d), 1);
    EXPECT_DOUBLE_EQ(d, 3.14);

    Str word;
    StrA narrow;
    char16_t c = 0;
    // %s and %S skip leading blanks but %c does not; the blank before it in the format does that.
    // The narrow destination receives UTF-8.
    EXPECT_EQ(Str(u"  h\u00e9llo w\u00f6rld !").scan(u"%s %S %c", &word, &narrow, &c), 3);
    EXPECT_EQ(u8(word), "h\u00e9llo");
    EXPECT_EQ(narrow.view(), "w\xc3\xb6rld");
    EXPECT_EQ(c, u'!');
    EXPECT_EQ(Str(u"key:val,3").scan(u"%[a-z]:%[^,],%d", &word, &narrow, &a), 3);
    EXPECT_EQ(u8(word), "key");
    EXPECT_EQ(narrow.view(), "val");
    EXPECT_EQ(a, 3);
    // A ] right after the opening bracket belongs to the set, and so does a - at its end, so all
    // three characters match.
    EXPECT_EQ(Str(u"]x-").scan(u"%[]x-]", &word), 1);
    EXPECT_EQ(u8(word), "]x-");
    EXPECT_EQ(Str(u"abcdef").scan(u"%3c", &word), 1);
    EXPECT_EQ(u8(word), "abc");

    int32_t consumed = -1;
    // %n stores how many characters were read, here 5, and does not add to the result.
    EXPECT_EQ(Str(u"ab 12").scan(u"ab %d%n", &a, &consumed), 1);
    EXPECT_EQ(consumed, 5);
    EXPECT_EQ(Str(u"50%").scan(u"%d%%", &a), 1);
}

TEST(StrScan, PointerRoundTrip) {
    int object = 0;
    // The address may need more than the eight digits %p pads to, so this also checks that no
    // digit is lost in either direction.
    const Str link = str_fmt(u"&itm:%p", &object);
    void* back = nullptr;
    EXPECT_EQ(link.scan(u"&itm:%p", &back), 1);
    EXPECT_EQ(back, &object);
}

TEST(StrScan, FailuresAndEndOfText) {
    int32_t a = 5, b = 5;
    Str s;
    struct row {
        const char* name;
        const char16_t* text;
        const char16_t* fmt;
        int want;
    };
    // The result is -1 when the text runs out before the first field, even in the middle of a
    // literal, and 0 when a character does not fit. After a stored field the count is returned
    // instead: "5" for two numbers gives 1. A lone 0x still counts as a number.
    const row rows[] = {
        {"empty text", u"", u"%d", -1},
        {"blank text", u"   ", u"%d", -1},
        {"ends in literal", u"ab", u"abc%d", -1},
        {"not a number", u"abc", u"%d", 0},
        {"literal mismatch", u"b=1", u"a=%d", 0},
        {"ends after one field", u"5", u"%d %d", 1},
        {"empty format", u"5", u"", 0},
        {"unterminated set", u"abc", u"%[abc", 0},
        {"unknown conversion", u"abc", u"%q", 0},
        {"sign only", u"-", u"%d", 0},
        {"hex prefix only", u"0x", u"%x", 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share both destinations; only the count is checked, so values left by earlier
        // rows do not matter.
        EXPECT_EQ(Str(r.text).scan(r.fmt, &a, &b), r.want);
    }
    // Wrong or missing destinations end the scan instead of writing through them.
    EXPECT_EQ(Str(u"word 4").scan(u"%s %d", &a, &b), 0);
    EXPECT_EQ(Str(u"4 word").scan(u"%d %d", &a, &s), 1);
    EXPECT_EQ(Str(u"1 2 3").scan(u"%d %d %d", &a), 1);
    char16_t one = 0;
    // A single character has no room for three, so the scan ends before it writes, and the check
    // below still finds 0.
    EXPECT_EQ(Str(u"abc").scan(u"%3c", &one), 0);
    EXPECT_EQ(Str(u"abc").scan(u"%s", &one), 0);
    EXPECT_EQ(one, 0);
}

TEST(StrScan, NarrowFormatAndFreeScan) {
    int32_t a = 0;
    Str key;
    EXPECT_EQ(Str(u"size=12").scan_a("%[a-z]=%d", &key, &a), 2);
    EXPECT_EQ(u8(key), "size");
    EXPECT_EQ(a, 12);
    // The free function scans a plain pointer and gives -1 for null, the same result as for an
    // empty text.
    EXPECT_EQ(wcs_scan(u"7", u"%d", &a), 1);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(wcs_scan(nullptr, u"%d", &a), -1);
}

}  // namespace
