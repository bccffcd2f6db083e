#pragma once
// Plain integer arrays, flat record vectors ('key, field, ..., key, field, ...'),
// pair vectors and integer vectors.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// Integer vector: the flat vector of 32-bit integers the rule records and saves use.
using int_vec_t = std::vector<int32_t>;
// Integer pair: {key, value}.
using int_pair_t = std::pair<int32_t, int32_t>;

// --- plain arrays with a count ---

// Integer maximum from start: the largest of values[start..count-1]; 0 for an empty range.
int int_max_from(const int32_t* values, int count, int start);
// Integer arg-max from start: index of the first largest of values[start..count-1]; -1 for an empty range.
int int_argmax_from(const int32_t* values, int count, int start);
// Integer add to all: adds add to values[0..count-1]; returns count (0 when count <= 0).
int int_add_all(int32_t* values, int count, int add);
// Integer add to a range: adds add to values[first..last]; returns last + 1 (first when last < first).
int int_add_range(int32_t* values, int first, int last, int add);
// Integer count of non-zero values.
int int_count_nonzero(const int32_t* values, int count);
// Integer any non-zero: true when one value is not 0.
bool int_any_nonzero(const int32_t* values, int count);
// Integer contains: true when one value equals key.
bool int_contains(const int32_t* values, int count, int key);
// Int vector has: the vector holds the key.
inline bool int_vec_has(const int_vec_t& v, int key) { return int_contains(v.data(), static_cast<int>(v.size()), key); }

// --- flat record vectors (records of stride integers, key first) ---

// Integer vector find record: the field at offset of the first record with the key; null when none.
int32_t* int_vec_find_rec(int_vec_t& v, int key, int stride, int offset);
// Integer vector find or add record: as int_vec_find_rec, appending [key, 0, ..., 0] when missing.
int32_t* int_vec_find_or_add_rec(int_vec_t& v, int key, int stride, int offset);
// Integer vector has record key: true when a record has the key.
bool int_vec_has_rec_key(const int_vec_t& v, int key, int stride);
// Record vector fields: the stride - 1 fields after the key of the first match; empty when none.
int_vec_t rec_vec_fields(const int_vec_t& v, int key, int stride);
// Record vector erase: removes the first record with the key; its first index, or -1.
int rec_vec_erase(int_vec_t& v, int key, int stride);
// Record vector split: appends every record to the list as a vector of its own.
void rec_vec_split(const int_vec_t& v, int stride, std::vector<int_vec_t>& list);
// Integer vector stride copy: out becomes the field at offset of every record.
void int_vec_stride_copy(const int_vec_t& v, int stride, int offset, int_vec_t& out);
// Integer pairs unzip: first and second members of a flat pair list into two vectors.
void int_pairs_unzip(const int_vec_t& v, int_vec_t& a, int_vec_t& b);
// Integer triples unzip: the three members of a flat triple list into three vectors.
void int_triples_unzip(const int_vec_t& v, int_vec_t& a, int_vec_t& b, int_vec_t& c);
// Pair vector add: adds amount to the first pair with the key, or appends {key, amount}.
void pair_vec_add(std::vector<int_pair_t>& v, int key, int amount);

// --- integer vectors ---

// Integer vector of two values.
int_vec_t int_vec_of2(int a, int b);
// Integer vector iota: first, first + 1, ..., last; empty when last < first.
int_vec_t int_vec_iota(int first, int last);
// Integer vector copy.
int_vec_t int_vec_copy(const int_vec_t& v);
// Contains all: true when every integer of b occurs in a.
bool contains_all(const int_vec_t& a, const int_vec_t& b);
// First common: the first integer of a that occurs in b, else def.
int first_common(const int_vec_t& a, const int_vec_t& b, int def);
// First above: true and the first integer above limit in out; false when none.
bool first_above(const int_vec_t& v, int limit, int& out);
// All equal: true for fewer than two integers or when all are equal.
bool all_equal(const int_vec_t& v);
// Integer vector add from: target[i] += source[i] from start to the shorter length, or to limit when above 0 and smaller.
void int_vec_add_from(int_vec_t& target, const int_vec_t& source, int limit, int start);
// Integer vector add array: v[i] += array[i] from start; count < 1 or beyond v means v's length.
void int_vec_add_array(int_vec_t& v, const int32_t* array, int count, int start);
// Integer array add vector: array[i] += v[i] from start; count < 1 or beyond v means v's length.
void int_array_add_vec(int32_t* array, const int_vec_t& v, int count, int start);

// Pointer vector sort: stable sort by the comparison.
template <class T, class Cmp>
void ptr_vec_sort(std::vector<T*>& v, Cmp cmp)
{
    std::stable_sort(v.begin(), v.end(), cmp);
}
