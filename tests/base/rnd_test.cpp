// Tests of the generator, seeds and the random draws.
#include "base/rnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace {

// Starts every test from a known generator and a fixed clock.
class RndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seed 1 makes the first draw 41, the number several tests below use to tell whether a
        // call has drawn anything.
        crt_srand(1);
        // rnd_last is shared by all tests and survives them. Zero means that no value was kept,
        // which sends rnd_reseed to the clock.
        rnd_last = 0;
        rnd_clock_fix(1'700'000'000);
    }
    void TearDown() override { rnd_clock_reset(); }
};

TEST_F(RndTest, GeneratorSequenceFromSeedOne)
{
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected)
        EXPECT_EQ(crt_rand(), e);
    // Reseeding restarts the same stream.
    crt_srand(1);
    EXPECT_EQ(crt_rand(), 41);
}

TEST_F(RndTest, GeneratorStaysInFifteenBits)
{
    crt_srand(0xFFFFFFFFu);
    // The limits start reversed, so the first value drawn replaces both.
    int lo = INT_MAX, hi = INT_MIN;
    for (int i = 0; i < 200000; ++i) {
        int v = crt_rand();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Both ends must really occur, so a range that is too narrow fails as well as one that is too
    // wide. 200000 draws give each of the 32768 values about six chances.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, crt_rand_max);
}

TEST_F(RndTest, RndKeepsLastValue)
{
    EXPECT_EQ(rnd(), 41);
    EXPECT_EQ(rnd_last, 41);
    // This draws 18467 and moves the stream on, but the value rnd() recorded stays.
    crt_rand();
    EXPECT_EQ(rnd_last, 41); // only rnd() changes it
}

// A seeded block is the same every time and the stream after it continues from the value drawn
// before it, whatever the block drew.
TEST_F(RndTest, SeededBlockThenReseed)
{
    // rnd() must come first: it records a value of the outer stream in rnd_last before rnd_seed
    // replaces that stream. rnd_reseed then uses the recorded value as the new seed, so the length
    // of the block has no effect on what follows it.
    auto block = [](int draws) {
        rnd();
        rnd_seed(424242);
        crt_rand();
        std::vector<int> out;
        for (int i = 0; i < draws; ++i)
            out.push_back(crt_rand());
        rnd_reseed();
        return out;
    };
    // The two runs differ in outer seed and in length (5 and 50 draws), so equal opening values
    // can come from the inner seed alone.
    crt_srand(77);
    auto first = block(5);
    int kept = rnd_last;
    int after_first = crt_rand();

    crt_srand(99);
    auto second = block(50);
    EXPECT_EQ(std::vector<int>(second.begin(), second.begin() + 5), first);

    // Seeding by hand with the kept value must give the draw that followed the first block.
    crt_srand(uint32_t(kept));
    EXPECT_EQ(crt_rand(), after_first);
}

TEST_F(RndTest, ReseedWithoutKeptValueUsesClockPlusDraw)
{
    rnd_last = 0;
    crt_srand(5);
    // Takes the draw that rnd_reseed will make, then seeds with 5 again so that it gets the same
    // one.
    int draw = crt_rand();
    crt_srand(5);
    rnd_reseed();
    int got = crt_rand();
    // The sum fits an int: a draw is at most 32767, so the seed is at most 1700032767.
    crt_srand(uint32_t(1'700'000'000 + draw));
    EXPECT_EQ(got, crt_rand());
}

TEST_F(RndTest, SeedZeroComesFromTheClock)
{
    // Seed 0 asks for a seed of clock plus one draw. The generator stands at seed 1, so that draw
    // is 41, and the seed used is returned.
    EXPECT_EQ(rnd_seed(0), 1'700'000'000 + 41);
    EXPECT_EQ(rnd_seed(123), 123);
    // One step of the generator worked by hand: 123 * 214013 + 2531011 = 28854610, and its bits
    // from 16 up give 440. It also shows that rnd_seed(123) took no draw after seeding.
    EXPECT_EQ(crt_rand(), (123u * 214013u + 2531011u) >> 16 & 0x7FFF);
    crt_srand(1);
    EXPECT_EQ(rnd_time_seed(), 1'700'000'000 + 41);
}

TEST_F(RndTest, SeedFromText)
{
    // A whole signed number gives its absolute value, reduced modulo 2^31 - 1 once it is above
    // that limit; 2147483647 itself stays. Other text gives the sum of its character codes, so a
    // leading blank turns " 12" into 32 + 49 + 50 = 131. A lone sign gives 0, not its code.
    struct Case {
        const char16_t* text;
        int seed;
    };
    const Case cases[] = {
        {u"12345", 12345},
        {u"-7", 7},
        {u"+5", 5},
        {u"2147483647", 2147483647},
        {u"2147483648", 1},
        {u"-2147483648", 1},
        {u"9223372036854775807", 1},          // (2^63 - 1) mod (2^31 - 1)
        {u"99999999999999999999999", 1},      // saturates at 2^63 - 1
        {u"-9223372036854775808", 2},         // 2^63 mod (2^31 - 1)
        {u"-99999999999999999999999", 2},
        {u"ab", 97 + 98},
        {u"1a", 49 + 97},
        {u" 12", 32 + 49 + 50},
        {u"-", 0},
        {u"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        // The text is narrowed for the trace by hand, and null needs its own branch because its
        // length cannot be taken.
        SCOPED_TRACE(c.text ? std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) : "null");
        EXPECT_EQ(seed_from_text(c.text), c.seed);
    }
    EXPECT_EQ(wcs_code_sum(u"ab"), 195);
    EXPECT_EQ(wcs_code_sum(nullptr), 0);
}

TEST_F(RndTest, Hundredths)
{
    struct Case {
        int v;
        int low;        // the value without the extra one
        double chance;  // how often low + 1 comes
    };
    // The hundredths left over are the chance of one more: 250 gives 2 or 3 equally often.
    // Negative values are cut towards zero and get no extra, so -250 is -2 each time.
    const Case cases[] = {
        {250, 2, 0.5}, {300, 3, 0.0}, {-250, -2, 0.0}, {0, 0, 0.0}, {99, 0, 0.99}, {1, 0, 0.01}, {-1, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        // Seeding for each case keeps its counts independent of the cases before it.
        crt_srand(7);
        const int n = 20000;
        int ups = 0;
        for (int i = 0; i < n; ++i) {
            int r = rnd_hundredths(c.v);
            ASSERT_TRUE(r == c.low || r == c.low + 1) << r;
            ups += r == c.low + 1;
        }
        // At a chance of 0.5 the share of 20000 draws has a standard deviation near 0.0035, so
        // 0.02 leaves more than five of them.
        EXPECT_NEAR(double(ups) / n, c.chance, 0.02);
    }
}

TEST_F(RndTest, Triangular)
{
    for (int n : {-5, 0, 1})
        EXPECT_EQ(rnd_tri(n), 0) << n;
    for (int n : {2, 3, 10, 101}) {
        SCOPED_TRACE(n);
        std::map<int, int> seen;
        for (int i = 0; i < 20000; ++i)
            ++seen[rnd_tri(n)];
        // The map is ordered by value, so its first and last keys are the smallest and largest
        // results: both 0 and n - 1 must turn up.
        EXPECT_EQ(seen.begin()->first, 0);
        EXPECT_EQ(seen.rbegin()->first, n - 1);
    }
    // The middle is more likely than the ends.
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i)
        ++seen[rnd_tri(10)];
    EXPECT_GT(seen[4], 2 * seen[0]);
}

TEST_F(RndTest, WeightedIndex)
{
    struct Case {
        std::vector<int> weights;
        std::vector<double> share; // expected share of each index
    };
    // Without a positive total the answer is index 0, even for an empty list.
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 1}},
        {{1}, {1}},
        {{}, {1}},
        {{3, 1}, {0.75, 0.25}},
        {{0, 0}, {1, 0}},
        {{-3, -1}, {1, 0}},
        {{5, -5, 5}, {1, 0, 0}}, // total 5: r < 5 is found at the first index
        {{1, 1, 1, 1}, {0.25, 0.25, 0.25, 0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        // Sized by the shares and not by the weights, because an empty weight list still yields
        // index 0.
        std::vector<int> count(c.share.size(), 0);
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            int k = rnd_weighted_index(c.weights);
            ASSERT_GE(k, 0);
            ASSERT_LT(size_t(k), count.size());
            ++count[size_t(k)];
        }
        for (size_t k = 0; k < count.size(); ++k)
            EXPECT_NEAR(double(count[k]) / n, c.share[k], 0.02) << "index " << k;
    }
}

TEST_F(RndTest, WeightedIndexDrawsOnlyForTotalsOfTwoOrMore)
{
    // Totals of 1 and 0 leave nothing to choose, so the next draw is still 41. The pair {1, 1}
    // then uses up 18467, which makes 6334 the next.
    rnd_weighted_index({1});
    rnd_weighted_index({});
    EXPECT_EQ(crt_rand(), 41);
    rnd_weighted_index({1, 1});
    EXPECT_EQ(crt_rand(), 6334);
}

TEST_F(RndTest, WeightedPicks)
{
    // The list alternates value and weight: 7 has weight 0 and 9 has weight 3, so 9 is certain.
    EXPECT_EQ(rnd_pick_weighted_pair({7, 1}), 7);
    EXPECT_EQ(rnd_pick_weighted_pair({7, 0, 9, 3}), 9);
    // No pair, or weights without values: a defined 0 instead of reading past the end.
    EXPECT_EQ(rnd_pick_weighted_pair({}), 0);
    EXPECT_EQ(rnd_pick_weighted_pair({5}), 0);
    EXPECT_EQ(rnd_pick_by_weights(std::vector<int>{}, {1, 2}), 0);

    int index = -1;
    EXPECT_EQ(rnd_pick_by_weights_i(std::vector<int>{10, 20, 30}, {0, 0, 1}, index), 30);
    EXPECT_EQ(index, 2);
    // The weights choose index 2 but there is one value, so the result is 0.
    EXPECT_EQ(rnd_pick_by_weights_i(std::vector<int>{10}, {0, 0, 1}, index), 0);
    EXPECT_EQ(index, 2);
}

TEST_F(RndTest, ShuffleFixedResult)
{
    std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    vec_shuffle(v);
    // An exact order pins the number, order and use of the draws; another correct shuffle would
    // fail here.
    EXPECT_EQ(v, (std::vector<int>{8, 1, 9, 2, 0, 5, 7, 3, 4, 6}));

    crt_srand(12345);
    std::vector<int> w;
    rnd_perm_append(w, 1, 20);
    EXPECT_EQ(w, (std::vector<int>{17, 1, 10, 14, 9, 8, 18, 12, 7, 6, 2, 11, 15, 19, 16, 20, 5, 13, 4, 3}));
}

TEST_F(RndTest, ShuffleEdgeSizes)
{
    std::vector<int> empty;
    vec_shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{5};
    vec_shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_EQ(crt_rand(), 41); // nothing drawn for fewer than two elements

    std::vector<int> v{100};
    // A range whose end lies before its start appends nothing.
    rnd_perm_append(v, 3, 2);
    EXPECT_EQ(v, std::vector<int>{100});
    // Both bounds are included. At INT_MAX an int counter stepped past the end would overflow.
    rnd_perm_append(v, INT_MAX - 1, INT_MAX);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{100, INT_MAX - 1, INT_MAX}));
}

TEST_F(RndTest, BelowCoversWideRanges)
{
    int64_t hi = 0;
    for (int i = 0; i < 2000; ++i) {
        int64_t r = rnd_below(100000);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 100000);
        hi = std::max(hi, r);
    }
    EXPECT_GT(hi, 90000); // beyond what a single 15-bit draw can reach
    EXPECT_EQ(rnd_below(1), 0);
    EXPECT_EQ(rnd_below(0), 0);
    EXPECT_EQ(rnd_below(-3), 0);
}

TEST_F(RndTest, SeedEightDigits)
{
    // 99990000 lies so near the top of eight digits that adding a draw can pass it, a negative
    // clock tests the lower bound, and the last clock leaves room for one draw of up to 32767
    // below INT64_MAX.
    for (int64_t clock : {int64_t(0), int64_t(1'700'000'000), int64_t(-1'234'567), int64_t(99'990'000),
                          int64_t(INT64_MAX - 40000)}) {
        SCOPED_TRACE(clock);
        rnd_clock_fix(clock);
        for (int i = 0; i < 3000; ++i) {
            int s = rnd_seed8();
            ASSERT_GE(s, 10000000);
            ASSERT_LE(s, 99999999);
        }
    }
}

} // namespace
