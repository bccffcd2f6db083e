// Random numbers: the run-time generator, seeds and the draws built on it.
#include "base/rnd.h"

#include <ctime>
#include <optional>

#include "base/txt.h"
#include "platform/text.h"

namespace {

// Generator state: one per program, main thread only.
uint32_t g_state = 1;
// Fixed clock value set by tests, if any.
std::optional<int64_t> g_clock_fix;

} // namespace

int rnd_last = 0;

void crt_srand(uint32_t seed)
{
    g_state = seed;
}

uint32_t crt_state()
{
    return g_state;
}

int crt_rand()
{
    g_state = g_state * 214013u + 2531011u;
    return int((g_state >> 16) & 0x7FFF);
}

int64_t rnd_clock()
{
    return g_clock_fix ? *g_clock_fix : int64_t(std::time(nullptr));
}

void rnd_clock_fix(int64_t t)
{
    g_clock_fix = t;
}

void rnd_clock_reset()
{
    g_clock_fix.reset();
}

int rnd()
{
    rnd_last = crt_rand();
    return rnd_last;
}

int rnd_time_seed()
{
    // Wraps in 32 bits like the seed it becomes.
    return int(uint32_t(rnd_clock()) + uint32_t(crt_rand()));
}

int rnd_seed(int seed)
{
    if (seed == 0)
        seed = rnd_time_seed();
    crt_srand(uint32_t(seed));
    return seed;
}

void rnd_reseed()
{
    crt_srand(uint32_t(rnd_last != 0 ? rnd_last : rnd_time_seed()));
}

int rnd_seed8()
{
    int64_t t = int64_t(uint64_t(rnd_clock()) + uint64_t(crt_rand())); // wraps rather than overflows
    // A clock before 1970 must not give a negative seed.
    int64_t v = ((t % 10000) + 10000) % 10000 * 10000 + crt_rand();
    if (v >= 100000000)
        v %= 100000000;
    if (v < 10000000)
        v += 10000000 + int64_t(crt_rand() % 9) * 10000000;
    return int(v);
}

int wcs_code_sum(const char16_t* text)
{
    uint32_t sum = 0; // wraps instead of overflowing on very long texts
    if (text)
        for (; *text; ++text)
            sum += *text;
    return int(sum);
}

int seed_from_text(const char16_t* text)
{
    if (!text || !*text)
        return 0;
    // The number saturates at the 64-bit limits.
    int64_t v = wcs_is_int(text, true) ? plat::to_int64(text, nullptr, 10) : int64_t(wcs_code_sum(text));
    // Magnitude in unsigned so that the most negative value has one too.
    uint64_t mag = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    if (mag > 2147483647u)
        mag %= 2147483647u;
    return int(mag);
}

int rnd_tri(int n)
{
    if (n < 2)
        return 0;
    // Drawn in this order so that seeded runs agree.
    int a = crt_rand() % (n - n / 2 + 1);
    int b = crt_rand() % (n / 2);
    return a + b;
}

int rnd_hundredths(int v)
{
    return crt_rand() % 100 < v % 100 ? v / 100 + 1 : v / 100;
}

int64_t rnd_below(int64_t n)
{
    if (n < 2)
        return 0;
    const uint64_t un = uint64_t(n);
    for (;;) {
        uint64_t ret = 0;
        uint64_t mask = 0;
        while (mask < un - 1) {
            ret = (ret << 15) | uint64_t(crt_rand());
            mask = (mask << 15) | 0x7FFF;
        }
        // Accept only draws from a whole number of copies of 0..n-1.
        if (ret / un < mask / un || mask % un == un - 1)
            return int64_t(ret % un);
    }
}

int rnd_weighted_index(const std::vector<int>& weights)
{
    int64_t total = 0; // 64 bits: many large weights must not overflow
    for (int w : weights)
        total += w;
    int64_t r = total >= 2 ? crt_rand() % total : 0;
    int64_t run = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        run += weights[i];
        if (r < run)
            return int(i);
    }
    return 0;
}

int rnd_pick_weighted_pair(const std::vector<int>& list)
{
    std::vector<int> values;
    std::vector<int> weights;
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        values.push_back(list[i]);
        weights.push_back(list[i + 1]);
    }
    return rnd_pick_by_weights(values, weights);
}

void rnd_perm_append(std::vector<int>& v, int first, int last)
{
    for (int64_t i = first; i <= last; ++i)
        v.push_back(int(i));
    vec_shuffle(v);
}
