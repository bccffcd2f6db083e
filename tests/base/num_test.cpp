// Tests of the small numeric helpers.
#include "base/num.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Pins the integer, comparison, colour and text helpers at the edges of their ranges, mostly with
// tables of inputs and wanted results. The recurring theme is what happens at the limits: some
// helpers clamp, some wrap round and some answer false. The tests share no state, so each can run
// alone.
TEST(Num, PercentApply)
{
    struct Case {
        int v, pct, want;
    };
    // Fractions are cut toward zero: 7 by 250 is 17.5 and gives 17, and -7 gives -17. Results
    // outside the int range stop at its ends. In the last row the product is 5,000,000,000 before
    // the division by 100, too large for 32 bits, though the result fits.
    const Case cases[] = {
        {7, 250, 17}, {7, 300, 21}, {7, 100, 7}, {0, 300, 0}, {-7, 250, -17}, {7, 50, 3}, {-7, 50, -3},
        {7, 0, 0},    {7, -100, -7}, {INT_MAX, 300, INT_MAX}, {INT_MAX, 150, INT_MAX}, {INT_MIN, 200, INT_MIN},
        {1000000, 5000, 50000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " by " + std::to_string(c.pct));
        int v = c.v;
        // The helper changes its argument and also returns the new value, so both are checked on a
        // copy of the table's value.
        EXPECT_EQ(pct_apply(v, c.pct), c.want);
        EXPECT_EQ(v, c.want);
    }
}

TEST(Num, CountWithin)
{
    struct Case {
        int step, limit, want;
    };
    // Counts how many whole steps fit into the limit: 3 fits into 10 three times, and a limit
    // below the step gives 0.
    const Case cases[] = {
        {3, 10, 3}, {3, 9, 3}, {3, 2, 0}, {1, 0, 0}, {5, -10, 0}, {1, INT_MAX, INT_MAX},
        {0, 10, 0}, {-1, 10, 0}, {INT_MIN, 5, 0}, // a step of 0 or less counts nothing (and ends at once)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + "/" + std::to_string(c.limit));
        EXPECT_EQ(count_within(c.step, c.limit), c.want);
    }
}

TEST(Num, Counters)
{
    int v = 4;
    EXPECT_TRUE(inc_capped(v, 5));
    EXPECT_FALSE(inc_capped(v, 5));
    EXPECT_EQ(v, 5);
    v = INT_MAX;
    // At INT_MAX the cap must be tested before adding, because signed overflow is undefined.
    EXPECT_FALSE(inc_capped(v, INT_MAX));
    EXPECT_EQ(v, INT_MAX);
    v = 9;
    EXPECT_FALSE(inc_capped(v, 3)); // already above: becomes the maximum
    EXPECT_EQ(v, 3);

    v = 1;
    EXPECT_TRUE(dec_floored(v, 0));
    EXPECT_FALSE(dec_floored(v, 0));
    EXPECT_EQ(v, 0);
    v = INT_MIN;
    EXPECT_FALSE(dec_floored(v, INT_MIN));
    EXPECT_EQ(v, INT_MIN);

    v = 4;
    // The counter runs from 0 to limit - 1: 4 would become 5, which is the limit, so it returns to
    // 0.
    EXPECT_EQ(inc_cycle(v, 5), 0);
    EXPECT_EQ(inc_cycle(v, 5), 1);
    v = INT_MAX;
    EXPECT_EQ(inc_cycle(v, INT_MAX), 0);
    v = 3;
    // A limit of 0 leaves no valid position, and the result is 0.
    EXPECT_EQ(inc_cycle(v, 0), 0);
}

TEST(Num, PowerAndComparisons)
{
    struct Pow {
        int a, n, want;
    };
    // Overflow wraps as in 32 bits, so 2^31 gives INT_MIN and 2^32 gives 0. A negative exponent
    // gives 1, like an exponent of 0.
    const Pow pows[] = {{2, 10, 1024}, {3, 0, 1}, {5, -1, 1}, {-2, 3, -8}, {0, 0, 1}, {0, 5, 0},
                        {2, 31, INT_MIN}, {2, 32, 0}, {1, INT_MAX, 1}, {-1, INT_MAX, -1}};
    for (const Pow& p : pows)
        EXPECT_EQ(ipow(p.a, p.n), p.want) << p.a << "^" << p.n;

    struct Cmp {
        int a, b, flags;
        bool want;
    };
    // Flags combine as "or": 2 against 2 with 1 | 8 holds through the equality bit alone, while 4
    // | 8 fails because neither part holds. No flags means false.
    const Cmp cmps[] = {{1, 1, 1, true}, {1, 2, 1, false}, {1, 2, 2, true}, {3, 2, 4, true}, {2, 3, 4, false},
                        {2, 3, 8, true}, {2, 2, 4 | 8, false}, {2, 2, 1 | 8, true}, {1, 2, 0, false}};
    for (const Cmp& c : cmps)
        EXPECT_EQ(cmp_by_flags(c.a, c.b, c.flags), c.want) << c.a << " " << c.b << " " << c.flags;

    // in_range includes both ends, whereas in_count accepts 0 up to count - 1.
    EXPECT_TRUE(in_range(5, 5, 5));
    EXPECT_FALSE(in_range(6, 5, 5));
    EXPECT_TRUE(in_count(0, 1));
    EXPECT_FALSE(in_count(1, 1));
    EXPECT_FALSE(in_count(-1, 1));
}

TEST(Num, ColourScale)
{
    struct Case {
        uint32_t c;
        double f;
        uint32_t want;
    };
    // The top byte is kept and the other three are scaled, cut down and clamped to 0..255: 0xFF by
    // 0.5 is 127.5 and gives 0x7F, and 0x80 by 2 is 256 and gives 0xFF. A NaN factor gives 0 in
    // those three bytes.
    const Case cases[] = {
        {0x80FF8040u, 0.5, 0x807F4020u},  {0x80FF8040u, 2.0, 0x80FFFF80u}, {0x12345678u, 1.0, 0x12345678u},
        {0xFF102030u, -1.0, 0xFF000000u}, {0xFF102030u, 1e300, 0xFFFFFFFFu}, {0xFF102030u, NAN, 0xFF000000u},
        {0x00FFFFFFu, 0.999, 0x00FEFEFEu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(colour_scale(c.c, c.f), c.want) << std::hex << colour_scale(c.c, c.f);
    }
}

TEST(Num, TextNotEmpty)
{
    EXPECT_TRUE(wcs_not_empty(u"a"));
    EXPECT_FALSE(wcs_not_empty(u""));
    EXPECT_FALSE(wcs_not_empty(nullptr));
    EXPECT_TRUE(cstr_not_empty("a"));
    EXPECT_FALSE(cstr_not_empty(""));
    EXPECT_FALSE(cstr_not_empty(nullptr));
}

} // namespace
