#pragma once
// Random numbers: the run-time generator, seeds and the draws built on it.
// One generator state, used by the main thread only.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Largest value crt_rand() returns.
inline constexpr int crt_rand_max = 0x7FFF;

// C run-time srand: the generator state becomes the seed.
void crt_srand(uint32_t seed);
// C run-time state: the generator state, read without stepping it (checks that a rule drew nothing).
uint32_t crt_state();
// C run-time rand: steps the generator and returns 0..32767.
int crt_rand();

// Random clock: time(NULL), or the value a test fixed.
int64_t rnd_clock();
// Random clock fix: makes rnd_clock() return t (tests).
void rnd_clock_fix(int64_t t);
// Random clock reset: rnd_clock() reads the real clock again.
void rnd_clock_reset();

// Random last: the last value drawn through rnd(); 0 at start.
extern int rnd_last;

// Random: crt_rand(), also kept in rnd_last.
int rnd();
// Random seed: seeds the generator (0 = the clock plus a draw); returns the seed used.
int rnd_seed(int seed);
// Random reseed: seeds from rnd_last (the clock plus a draw when it is 0).
void rnd_reseed();
// Random time seed: the clock plus a draw.
int rnd_time_seed();
// Random seed of eight digits (10000000..99999999) for a new world.
int rnd_seed8();
// Seed from text: the seed the player typed, non-negative; 0 for null or empty.
int seed_from_text(const char16_t* text);
// Wide-character code sum: the sum of the character codes of a text (0 for null).
int wcs_code_sum(const char16_t* text);

// Random triangular: 0..n-1, values near the middle more likely; 0 when n < 2.
int rnd_tri(int n);
// Random hundredths: v is in hundredths; v/100, plus one with chance (v%100)/100.
int rnd_hundredths(int v);
// Random below: a uniform value 0..n-1 made of 15-bit draws, biased draws repeated; 0 when n < 2.
int64_t rnd_below(int64_t n);
// Random weighted index: an index drawn by the weights; 0 when none qualifies.
int rnd_weighted_index(const std::vector<int>& weights);
// Random pick by weights, also giving the index drawn; a value-initialised T when values has no such index.
template <class T>
T rnd_pick_by_weights_i(const std::vector<T>& values, const std::vector<int>& weights, int& index)
{
    index = rnd_weighted_index(weights);
    if (index < 0 || static_cast<std::size_t>(index) >= values.size())
        return T{};
    return values[static_cast<std::size_t>(index)];
}
// Random pick by weights: values[rnd_weighted_index(weights)].
template <class T>
T rnd_pick_by_weights(const std::vector<T>& values, const std::vector<int>& weights)
{
    int index = 0;
    return rnd_pick_by_weights_i(values, weights, index);
}
// Random pick from a weighted pair list (value, weight, value, weight...); 0 for a list without a pair.
int rnd_pick_weighted_pair(const std::vector<int>& list);

// Vector shuffle: shuffles the whole vector in place with the generator.
template <class T>
void vec_shuffle(std::vector<T>& v)
{
    for (std::size_t i = 1; i < v.size(); ++i) {
        std::size_t j = static_cast<std::size_t>(rnd_below(static_cast<int64_t>(i) + 1));
        if (j != i)
            std::swap(v[i], v[j]);
    }
}
// Random permutation append: appends first..last, then shuffles the whole vector.
void rnd_perm_append(std::vector<int>& v, int first, int last);
