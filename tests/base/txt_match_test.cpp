// Character classes, integer texts, wildcard matching and random alternatives.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/rnd.h"
#include "base/txt.h"
#include "txt_test_util.h"

using txt_test::u8;

namespace {

// Runs tables of texts through the character class scans, the integer readers, the wildcard
// matcher and the pickers of random alternatives. Null texts stand in many of the tables, because
// these functions accept them. The picker tests draw from one shared generator, so they seed it
// with crt_srand first and can then predict or repeat a draw.
TEST(TxtClass, ScanAndTestCharacterClasses)
{
    struct class_case {
        const char16_t* text;
        int flags;
        int first;  // index of wcs_scan_class, -1 for null
        int last;   // index of wcs_rscan_class, -1 for null
        bool all;
    };
    const int ident = k_cc_lower | k_cc_upper | k_cc_digit | k_cc_under;
    const class_case cases[] = {
        {u"ab_9", ident, 0, 3, true},
        {u"ab 9", ident | k_cc_invert, 2, 2, false},
        {u"ab_9", ident | k_cc_invert, -1, -1, false},
        {u" +", ident | k_cc_invert, 0, 1, true},
        {u"--x", k_cc_minus, 0, 1, false},
        {u"a+b:", k_cc_plus | k_cc_colon, 1, 3, false},
        {u"ABC", k_cc_lower, -1, -1, false},
        {u"x y", k_cc_invert, 0, 2, true},  // no class chosen, inverted: everything matches
        {u"\u00e9", k_cc_lower | k_cc_upper, -1, -1, false},
        {u"", ident, -1, -1, false},
        {nullptr, ident, -1, -1, false},
    };
    for (const class_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + " flags " + std::to_string(c.flags));
        const char16_t* first = wcs_scan_class(c.text, c.flags);
        const char16_t* last = wcs_rscan_class(c.text, c.flags);
        // Null becomes -1 first, so that the subtraction is done only with a pointer into the
        // text.
        EXPECT_EQ(first ? static_cast<int>(first - c.text) : -1, c.first);
        EXPECT_EQ(last ? static_cast<int>(last - c.text) : -1, c.last);
        EXPECT_EQ(wcs_all_class(c.text, c.flags), c.all);
    }
}

TEST(TxtClass, KeyValueValueOfALine)
{
    const char16_t* line = u"name = val=ue";
    // The value starts right after the first "=", at index 5, so it keeps its leading space, and
    // the second "=" belongs to it.
    EXPECT_EQ(wcs_kv_value(line, u"name"), line + 6);
    EXPECT_EQ(wcs_kv_value(line, u"ue"), line + 6);  // the key may occur anywhere
    EXPECT_EQ(wcs_kv_value(line, u"zz"), nullptr);
    EXPECT_EQ(wcs_kv_value(u"abc", u"b"), nullptr);  // no "="
    EXPECT_EQ(wcs_kv_value(nullptr, u"b"), nullptr);
}

TEST(TxtClass, IntegerTexts)
{
    struct int_case {
        const char16_t* text;
        bool sign;
        bool want;
    };
    // With signs allowed a lone "-" is accepted, but empty and null text are not, and a sign may
    // stand only once and in front. Without them "-12" fails, while leading zeros are fine.
    const int_case cases[] = {
        {u"-12", true, true},  {u"-", true, true},    {u"+7", true, true},  {u"1a", true, false},
        {u"", true, false},    {nullptr, true, false}, {u"-12", false, false}, {u"0042", false, true},
        {u"--1", true, false}, {u" 1", true, false},   {u"1-", true, false},
    };
    for (const int_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + (c.sign ? " signed" : ""));
        EXPECT_EQ(wcs_is_int(c.text, c.sign), c.want);
    }
}

TEST(TxtClass, FixedWidthDecimalAndHexNumbers)
{
    struct num_case {
        const char16_t* text;
        int n;
        bool hex;
        bool ok;
        int want;
    };
    // Exactly n units are read, so the "x" after "1234" does not matter but the one in "12x4"
    // does. Decimal values must fit an int. Hex may fill all 32 bits and then comes back negative;
    // the value decides, not the digit count: "0FFFFFFFF" fits with nine digits, "100000000" does
    // not.
    const num_case cases[] = {
        {u"1234x", 4, false, true, 1234},
        {u"0007", 4, false, true, 7},
        {u"12x4", 4, false, false, 0},
        {u"12", 4, false, false, 0},  // shorter than n: the terminator is not a digit
        {u"-12", 3, false, false, 0},
        {u"2147483647", 10, false, true, 2147483647},
        {u"2147483648", 10, false, false, 0},  // out of the int range
        {u"99999999999999999999", 20, false, false, 0},
        {u"", 0, false, false, 0},
        {nullptr, 2, false, false, 0},
        {u"ffFF", 4, true, true, 0xFFFF},
        {u"FF00AA11", 8, true, true, static_cast<int>(0xFF00AA11u)},
        {u"0FFFFFFFF", 9, true, true, -1},
        {u"100000000", 9, true, false, 0},
        {u"fg", 2, true, false, 0},
    };
    for (const num_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + " n " + std::to_string(c.n));
        // No row expects -99, so finding it afterwards proves that a failed parse left the output
        // alone.
        int out = -99;
        const bool ok = c.hex ? wcs_parse_hex_n(c.text, c.n, out) : wcs_parse_dec_n(c.text, c.n, out);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(out, c.ok ? c.want : -99);
    }
}

// Shared by the single pattern and the pattern list tables. With cs true letter case counts, so
// "Data.TXT" fits "*.txt" only when it is false.
struct match_case {
    const char16_t* text;
    const char16_t* pattern;
    bool cs;
    bool want;
};

TEST(TxtMatch, Wildcards)
{
    // "?" takes exactly one unit: "a*?b" fits "aXb", but in "ab" nothing is left for it. The
    // pattern must cover the whole text, so "*sip" fails on "mississippi" where "*sip*" fits. A
    // null text is matched like an empty one.
    const match_case cases[] = {
        {u"Data.TXT", u"*.txt", true, false},
        {u"Data.TXT", u"*.txt", false, true},
        {u"abc", u"a?c", true, true},
        {u"ac", u"a?c", true, false},
        {u"", u"*", true, true},
        {u"", u"", true, true},
        {u"", u"?", true, false},
        {u"abc", u"", true, false},
        {u"abc", u"ab", true, false},
        {u"ab", u"abc", true, false},
        {u"a", u"a*", true, true},
        {u"a", u"a**", true, false},  // a "*" before the end needs a unit left to try the rest on
        {u"", u"**", true, false},
        {u"x", u"**", true, true},
        {u"ab", u"a*b*", true, true},
        {u"mississippi", u"m*i*s*p*i", true, true},
        {u"mississippi", u"*sip*", true, true},
        {u"mississippi", u"*sip", true, false},
        {u"aXb", u"a*?b", true, true},
        {u"ab", u"a*?b", true, false},
        {u"\u00e9t\u00e9", u"\u00c9*", false, false},  // only ASCII letters fold
        {u"gfx/UI/Btn.png", u"gfx/ui/*.PNG", false, true},
        {nullptr, u"*", true, true},
        {u"x", nullptr, true, false},
    };
    for (const match_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + " ~ " + u8(c.pattern) + (c.cs ? " (case)" : ""));
        EXPECT_EQ(wcs_match(c.text, c.pattern, c.cs), c.want);
    }
}

TEST(TxtMatch, LongStarPatternsStayFast)
{
    // Backtracking over every "*" would take exponential time and one stack frame per unit.
    std::u16string pattern;
    for (int i = 0; i < 3000; ++i)
        pattern += u"*a";
    // One "a" for each "*a" of the pattern, so the match succeeds with nothing to spare.
    const std::u16string text(3000, u'a');
    // The added "b" can never match, which makes this the costly case: a backtracking matcher
    // would try every way to share out the units before giving up.
    EXPECT_FALSE(wcs_match(text.c_str(), (pattern + u"b").c_str(), true));
    EXPECT_TRUE(wcs_match(text.c_str(), pattern.c_str(), true));
    // One nested call per "*" would go 200000 deep here.
    EXPECT_TRUE(wcs_match(u"abc", std::u16string(200000, u'*').c_str(), true));
}

TEST(TxtMatch, PatternLists)
{
    // One fitting entry is enough. The ";" at the end of "x;" adds no entry, and neither an empty
    // nor a null list matches anything.
    const match_case cases[] = {
        {u"a.png", u"*.jpg;*.png", true, true},
        {u"a.PNG", u"*.jpg;*.png", true, false},
        {u"a.PNG", u"*.jpg;*.png", false, true},
        {u"a.gif", u"*.jpg;*.png", true, false},
        {u"x", u"x;", true, true},
        {u"", u";;", true, false},  // empty entries are no patterns
        {u"x", u"", true, false},
        {u"x", nullptr, true, false},
    };
    for (const match_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + " ~ " + u8(c.pattern));
        EXPECT_EQ(wcs_match_list(c.text, c.pattern, c.cs), c.want);
    }

    // A list far beyond 4096 units, the matching pattern last.
    std::u16string list;
    // Each round adds six units, such as "*.xax;", so the list reaches about 12000. Its extensions
    // all begin with "x" and cannot fit the two names tested below.
    for (int i = 0; i < 2000; ++i)
        list += u"*.x" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"x;";
    list += u"*.ogg";
    // Guards the premise: with a shorter list the checks below would no longer test the length.
    ASSERT_GT(list.size(), 8000u);
    EXPECT_TRUE(wcs_match_list(u"theme.ogg", list.c_str(), true));
    EXPECT_FALSE(wcs_match_list(u"theme.wav", list.c_str(), true));
}

TEST(TxtMatch, NarrowEquality)
{
    EXPECT_TRUE(stra_eq(StrA("abc"), "abc"));
    EXPECT_FALSE(stra_eq(StrA("abc"), "abcd"));
    EXPECT_FALSE(stra_eq(StrA("abd"), "abc"));
    // A null right side compares like an empty text.
    EXPECT_TRUE(stra_eq(StrA(""), nullptr));
    EXPECT_FALSE(stra_eq(StrA("a"), nullptr));
}

TEST(TxtAlt, PickDrawsOnePieceWithTheRunTimeGenerator)
{
    // Seeding twice with the same number makes the pick see the draw already stored in r. The
    // piece is then r % 3, which also shows that the empty middle piece counts as a choice.
    crt_srand(12345);
    const int r = crt_rand();
    crt_srand(12345);
    // A marker value; the pick must not overwrite it.
    rnd_last = 77;
    const char* pieces[] = {"a", "", "c"};
    EXPECT_EQ(u8(str_pick_alt(u"a||c")), pieces[r % 3]);
    EXPECT_EQ(rnd_last, 77);  // a pick is not remembered as the last draw

    std::set<std::string> seen;
    // With 200 draws over three pieces, missing one is practically impossible, and the seed above
    // makes the sequence the same in each run.
    for (int i = 0; i < 200; ++i)
        seen.insert(u8(str_pick_alt(u"x|y|z")));
    EXPECT_EQ(seen, (std::set<std::string>{"x", "y", "z"}));

    crt_srand(5);
    EXPECT_EQ(u8(str_pick_alt(u"whole")), "whole");
    EXPECT_EQ(u8(str_pick_alt(u"")), "");
    EXPECT_EQ(u8(str_pick_alt(nullptr)), "");
    // If one of the three picks above had drawn, this would be a later number of the sequence than
    // the first one after reseeding.
    const int next = crt_rand();
    crt_srand(5);
    EXPECT_EQ(next, crt_rand());  // no draw without alternatives
}

TEST(TxtAlt, ExpandGroups)
{
    struct alt_case {
        const char16_t* text;
        std::set<std::string> can_be;
    };
    // A group without its "}" stays as written, and braces around a single piece are dropped. In
    // "{a{b|c}d" the group holds "a{b|c", so the pieces are "a{b" and "c", each followed by "d".
    const alt_case cases[] = {
        {u"x{a|b}y", {"xay", "xby"}},
        {u"x{ab", {"x{ab"}},
        {u"plain", {"plain"}},
        {u"{a}{b|b}", {"ab"}},
        {u"x{}y", {"xy"}},
        {u"a}b{", {"a}b{"}},
        {u"{a{b|c}d", {"a{bd", "cd"}},  // a group ends at the first "}"
        {u"{p|q} and {r|s", {"p and {r|s", "q and {r|s"}},
        {u"", {""}},
        {nullptr, {""}},
    };
    crt_srand(99);
    for (const alt_case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        // Repeats so that different pieces come up. Each result must be one of the allowed texts,
        // but not all of them have to appear.
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(c.can_be.count(u8(str_expand_alts(c.text)))) << u8(str_expand_alts(c.text));
    }
}

}  // namespace
