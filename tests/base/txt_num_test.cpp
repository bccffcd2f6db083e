// Number texts: "%d", the compact K/M/G form, thousands groups and their readers.
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/txt.h"
#include "txt_test_util.h"

using testing::ElementsAre;
using txt_test::u8;
using txt_test::u8v;

namespace {

// Checks how numbers become plain, compact and grouped text, and how compact text and percent
// values are handled. The rows pin rounding, limits and flag priority, so a change of format shows
// up as a changed row. The compact form drops digits, so only values that survive this are read
// back.
TEST(TxtNum, IntTextsAtTheLimits)
{
    struct int_case {
        int v;
        const char* want;
    };
    // INT_MIN has no positive counterpart in an int, so a writer that simply negates the value
    // would overflow on it.
    const int_case cases[] = {{0, "0"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const int_case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(u8(str_of_int(c.v)), c.want);
        EXPECT_EQ(u8(int_text(c.v, 1)), c.want);
    }
}

// Shared by the three writer tests; the grouped one does not pass flags on.
struct dbl_case {
    double v;
    int flags;
    const char* want;
};

TEST(TxtNum, ShortText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Digits are cut, not rounded: 999999 gives "999K" and 10.9 gives "10". By default, one
    // decimal is shown for M and G below ten units, hence "1.0M" but "10M". Negative zero loses
    // its sign.
    const dbl_case cases[] = {
        {15000, 0, "15K"},
        {2500000, 0, "2.5M"},
        {5000, 0, "5000"},  // no K form below 10000
        {7.5, 0, "7.5"},
        {-15000, 0, "-15K"},
        {15000, k_num_sign, "+15K"},
        {0, k_num_sign, "+0"},
        {-0.0, 0, "0"},
        {1500, k_num_1dec, "1.5K"},
        {12, k_num_1dec, "12.0"},
        {1234567, k_num_2dec, "1.23M"},
        {2e9, k_num_1dec | k_num_2dec, "2.0G"},  // one decimal wins
        {9999, 0, "9999"},
        {10000, 0, "10K"},
        {999999, 0, "999K"},
        {1000000, 0, "1.0M"},
        {10000000, 0, "10M"},
        {1.5e9, 0, "1.5G"},
        {1e10, 0, "10G"},
        {1e20, 0, "100000000000G"},  // past the int range: no overflow
        {10.9, 0, "10"},
        {0.125, 0, "0.125"},
        {inf, 0, "inf"},
        {-inf, 0, "-inf"},
    };
    for (const dbl_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " flags " + std::to_string(c.flags));
        EXPECT_EQ(u8(num_to_short_str(c.v, c.flags)), c.want);
    }
    // Only part of the text is checked, because C libraries differ in the sign or suffix they
    // print with a NaN.
    EXPECT_THAT(u8(num_to_short_str(std::nan(""), 0)), testing::HasSubstr("nan"));
}

TEST(TxtNum, GroupedText)
{
    // Grouping starts at 1000, and -1500 keeps its plain form. Fractions are kept to two decimals,
    // with trailing zeros dropped.
    const dbl_case cases[] = {
        {1234567.5, 0, "1,234,567.5"},
        {1500, 0, "1,500"},
        {1000, 0, "1,000"},
        {1000000, 0, "1,000,000"},
        {1000.25, 0, "1,000.25"},
        {1234.004, 0, "1,234"},  // fractions below 0.01 are not shown
        {999, 0, "999"},
        {999.5, 0, "999.5"},
        {-1500, 0, "-1500"},
        {12345678901234.0, 0, "12,345,678,901,234"},
        {1999.9999999, 0, "2,000"},  // a fraction that rounds to 1 carries
        {999999.9999999, 0, "1,000,000"},
        {1e25, 0, "1e+25"},          // past the 64-bit quotient
    };
    for (const dbl_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v));
        EXPECT_EQ(u8(num_group_text(c.v)), c.want);
    }
    EXPECT_EQ(u8(num_group_text(std::numeric_limits<double>::infinity())), "inf");
    EXPECT_THAT(u8(num_group_text(std::nan(""))), testing::HasSubstr("nan"));
}

TEST(TxtNum, NumToStrPicksTheFormByFlags)
{
    // Grouping wins when both forms are asked for. With neither, the text has six decimals.
    const dbl_case cases[] = {
        {1500, k_num_group, "1,500"},
        {15000, k_num_short, "15K"},
        {15000, k_num_short | k_num_sign, "+15K"},
        {1500, k_num_group | k_num_short, "1,500"},
        {1.5, 0, "1.500000"},
        {-2, 0, "-2.000000"},
    };
    for (const dbl_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " flags " + std::to_string(c.flags));
        EXPECT_EQ(u8(num_to_str(c.v, c.flags)), c.want);
    }
}

TEST(TxtNum, ReadsShortText)
{
    struct read_case {
        const char16_t* text;
        double want;
    };
    // The suffix works in either case, steps by 1000 and may follow a space. It multiplies
    // whatever was read before it, so "1e3K" is 1000 * 1000. Without a number the result is 0,
    // even for a lone "k".
    const read_case cases[] = {
        {u"1.5k", 1500},   {u"2G", 2000000000}, {u"3m", 3000000}, {u"2.5M", 2500000}, {u"12", 12},
        {u" 4K", 4000},    {u"-1K", -1000},     {u"k", 0},        {u"abc", 0},        {u"", 0},
        {nullptr, 0},      {u"7 k", 7000},      {u"1e3K", 1e6},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        EXPECT_DOUBLE_EQ(num_from_short_str(c.text), c.want);
    }
    // What the compact writer produces reads back to within its rounding.
    for (double v : {15000.0, 2500000.0, 1.5e9, 7.5}) {
        SCOPED_TRACE(v);
        // These values lose nothing when written: 15000 becomes "15K" and returns as 15000,
        // whereas 999999 would return as 999000.
        EXPECT_DOUBLE_EQ(num_from_short_str(num_to_short_str(v).c_str()), v);
    }
}

TEST(TxtNum, AppendPercentsPairwise)
{
    std::vector<Str> texts{Str(u"low"), Str(u"high"), Str(u"none")};
    // Percents are paired with texts by index; the third text has no partner and stays unchanged.
    str_append_pct(texts, {25, -5});
    EXPECT_THAT(u8v(texts), ElementsAre("low (25%)", "high (-5%)", "none"));
    std::vector<Str> few{Str(u"a")};
    // The surplus percents 2 and 3 are dropped and add no texts.
    str_append_pct(few, {1, 2, 3});
    EXPECT_THAT(u8v(few), ElementsAre("a (1%)"));
}

}  // namespace
