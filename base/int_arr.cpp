// Plain integer arrays, flat record vectors, pair vectors and integer vectors.
#include "base/int_arr.h"
#include "base/num.h"

#include <cstddef>
#include <functional>

using std::ptrdiff_t;
using std::size_t;

namespace {

// Record start: index of the first integer of the first record with the key, or npos.
// A stride below 1 has no records (it would never advance).
size_t rec_start(const int_vec_t& v, int key, int stride)
{
    if (stride < 1)
        return size_t(-1);
    // Only record boundaries are compared, so a field that happens to equal the key does not
    // match: in {5, 7, 9, 7, 1, 2} with stride 3, key 7 is found at index 3, not 1.
    for (size_t i = 0; i < v.size(); i += size_t(stride))
        if (v[i] == key)
            return i;
    return size_t(-1);
}

// Valid record field: the stride and the offset name a field inside a record.
bool valid_field(int stride, int offset)
{
    return stride >= 1 && offset >= 0 && offset < stride;
}

} // namespace

int int_max_from(const int32_t* values, int count, int start)
{
    // The 0 for an empty range looks the same as a real maximum of 0; int_argmax_from tells the
    // two apart with -1.
    int i = int_argmax_from(values, count, start);
    return i < 0 ? 0 : values[i];
}

int int_argmax_from(const int32_t* values, int count, int start)
{
    if (!values || start < 0 || start >= count)
        return -1;
    int best = start;
    // The strict comparison keeps the first of equal maxima: {4, 9, 9} gives index 1.
    for (int i = start + 1; i < count; ++i)
        if (values[i] > values[best])
            best = i;
    return best;
}

int int_add_all(int32_t* values, int count, int add)
{
    if (!values || count <= 0)
        return 0;
    for (int i = 0; i < count; ++i)
        values[i] = wrap_add(values[i], add);
    return count;
}

int int_add_range(int32_t* values, int first, int last, int add)
{
    // The result is the next index after the changed run, so ranges can be chained: 2 to 4 gives
    // 5, and an empty range gives first back.
    if (last < first)
        return first;
    for (int64_t i = first; i <= last; ++i)
        values[i] = wrap_add(values[i], add);
    return last + 1;
}

int int_count_nonzero(const int32_t* values, int count)
{
    int n = 0;
    // Null is tested in the loop condition, so a null array counts as an empty one.
    for (int i = 0; values && i < count; ++i)
        n += values[i] != 0;
    return n;
}

bool int_any_nonzero(const int32_t* values, int count)
{
    for (int i = 0; values && i < count; ++i)
        if (values[i] != 0)
            return true;
    return false;
}

bool int_contains(const int32_t* values, int count, int key)
{
    for (int i = 0; values && i < count; ++i)
        if (values[i] == key)
            return true;
    return false;
}

int32_t* int_vec_find_rec(int_vec_t& v, int key, int stride, int offset)
{
    if (!valid_field(stride, offset))
        return nullptr;
    size_t i = rec_start(v, key, stride);
    // A cut-off last record has no field beyond the vector's end.
    if (i == size_t(-1) || i + size_t(offset) >= v.size())
        return nullptr;
    // The pointer goes straight into the vector's storage and is valid only until the vector grows
    // or is erased from.
    return &v[i + size_t(offset)];
}

int32_t* int_vec_find_or_add_rec(int_vec_t& v, int key, int stride, int offset)
{
    if (!valid_field(stride, offset))
        return nullptr;
    size_t i = rec_start(v, key, stride);
    if (i == size_t(-1)) {
        // Complete a cut-off last record first, so that the new one starts on a record boundary.
        v.resize((v.size() + size_t(stride) - 1) / size_t(stride) * size_t(stride), 0);
        // With stride 3 and 4 integers, the size was just rounded up to (4 + 2) / 3 * 3 = 6, so
        // the new record starts at 6 and ends at 9.
        i = v.size();
        v.resize(i + size_t(stride), 0);
        v[i] = key;
    } else if (i + size_t(stride) > v.size()) {
        // Only the last record can be cut off; its absent fields are added as zeros so that every
        // valid offset can be returned.
        v.resize(i + size_t(stride), 0);
    }
    return &v[i + size_t(offset)];
}

bool int_vec_has_rec_key(const int_vec_t& v, int key, int stride)
{
    return rec_start(v, key, stride) != size_t(-1);
}

int_vec_t rec_vec_fields(const int_vec_t& v, int key, int stride)
{
    size_t i = rec_start(v, key, stride);
    if (i == size_t(-1))
        return {};
    // A cut-off last record yields just the fields it has; with stride 1 the result is empty, as
    // there is nothing after the key.
    size_t end = std::min(v.size(), i + size_t(stride));
    return int_vec_t(v.begin() + ptrdiff_t(i) + 1, v.begin() + ptrdiff_t(end));
}

int rec_vec_erase(int_vec_t& v, int key, int stride)
{
    size_t i = rec_start(v, key, stride);
    if (i == size_t(-1))
        return -1;
    size_t end = std::min(v.size(), i + size_t(stride));
    v.erase(v.begin() + ptrdiff_t(i), v.begin() + ptrdiff_t(end));
    // This is the integer index where the record began, not a record number: the second record at
    // stride 3 gives 3.
    return int(i);
}

void rec_vec_split(const int_vec_t& v, int stride, std::vector<int_vec_t>& list)
{
    if (stride < 1)
        return;
    for (size_t i = 0; i < v.size(); i += size_t(stride)) {
        size_t end = std::min(v.size(), i + size_t(stride));
        // Records are added behind what the list already holds, and a cut-off last one stays
        // shorter: {1, 2, 3, 4, 5} at stride 2 adds {1, 2}, {3, 4} and {5}.
        list.emplace_back(v.begin() + ptrdiff_t(i), v.begin() + ptrdiff_t(end));
    }
}

void int_vec_stride_copy(const int_vec_t& v, int stride, int offset, int_vec_t& out)
{
    // Emptied before the field check, so an invalid stride or offset leaves an empty result
    // instead of old content.
    out.clear();
    if (!valid_field(stride, offset))
        return;
    for (size_t i = size_t(offset); i < v.size(); i += size_t(stride))
        out.push_back(v[i]);
}

void int_pairs_unzip(const int_vec_t& v, int_vec_t& a, int_vec_t& b)
{
    a.clear();
    b.clear();
    // An unpaired last integer is dropped, which keeps a and b the same length.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        a.push_back(v[i]);
        b.push_back(v[i + 1]);
    }
}

void int_triples_unzip(const int_vec_t& v, int_vec_t& a, int_vec_t& b, int_vec_t& c)
{
    a.clear();
    b.clear();
    c.clear();
    // One or two left-over integers are dropped: 7 integers give two triples.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        a.push_back(v[i]);
        b.push_back(v[i + 1]);
        c.push_back(v[i + 2]);
    }
}

void pair_vec_add(std::vector<int_pair_t>& v, int key, int amount)
{
    for (auto& p : v)
        if (p.first == key) {
            p.second = wrap_add(p.second, amount);
            return;
        }
    v.emplace_back(key, amount);
}

int_vec_t int_vec_of2(int a, int b)
{
    return {a, b};
}

int_vec_t int_vec_iota(int first, int last)
{
    int_vec_t v;
    if (last >= first)
        v.reserve(size_t(int64_t(last) - first + 1));
    // 64-bit counter: a last of INT_MAX must still end the loop.
    for (int64_t i = first; i <= last; ++i)
        v.push_back(int32_t(i));
    return v;
}

int_vec_t int_vec_copy(const int_vec_t& v)
{
    return v;
}

bool contains_all(const int_vec_t& a, const int_vec_t& b)
{
    // Repeats in b need only one match, and an empty b is contained in everything.
    for (int x : b)
        if (std::find(a.begin(), a.end(), x) == a.end())
            return false;
    return true;
}

int first_common(const int_vec_t& a, const int_vec_t& b, int def)
{
    // The order of a decides: a = {3, 1} and b = {1, 3} give 3.
    for (int x : a)
        if (std::find(b.begin(), b.end(), x) != b.end())
            return x;
    return def;
}

bool first_above(const int_vec_t& v, int limit, int& out)
{
    // This is the first in vector order, not the smallest: {2, 8, 5} with limit 4 gives 8. Without
    // a match, out keeps its value.
    for (int x : v)
        if (x > limit) {
            out = x;
            return true;
        }
    return false;
}

bool all_equal(const int_vec_t& v)
{
    // Looks for the first neighbours that differ; reaching the end means there are none.
    return std::adjacent_find(v.begin(), v.end(), std::not_equal_to<>()) == v.end();
}

void int_vec_add_from(int_vec_t& target, const int_vec_t& source, int limit, int start)
{
    size_t n = std::min(target.size(), source.size());
    // The limit is an end index, not a number of elements from start: limit 3 with start 1 changes
    // indexes 1 and 2.
    if (limit > 0 && size_t(limit) < n)
        n = size_t(limit);
    for (size_t i = size_t(std::max(start, 0)); i < n; ++i)
        target[i] = wrap_add(target[i], source[i]);
}

namespace {

// Add span: the end index for the array forms; a count below 1 or beyond the vector means its length.
size_t add_span(const int_vec_t& v, int count)
{
    // The test for a count below 1 comes first, so a negative count is never converted to a huge
    // size_t.
    return count < 1 || size_t(count) > v.size() ? v.size() : size_t(count);
}

} // namespace

void int_vec_add_array(int_vec_t& v, const int32_t* array, int count, int start)
{
    if (!array)
        return;
    // The array must reach up to n, which is the whole length of v when count is below 1 or too
    // large.
    size_t n = add_span(v, count);
    for (size_t i = size_t(std::max(start, 0)); i < n; ++i)
        v[i] = wrap_add(v[i], array[i]);
}

void int_array_add_vec(int32_t* array, const int_vec_t& v, int count, int start)
{
    if (!array)
        return;
    size_t n = add_span(v, count);
    for (size_t i = size_t(std::max(start, 0)); i < n; ++i)
        array[i] = wrap_add(array[i], v[i]);
}
