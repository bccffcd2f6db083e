// Tests of integer arrays, flat record vectors, integer vectors and the small owning containers.
#include "base/int_arr.h"
#include "base/small_cont.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

// The argmax and max calls take the array, its element count and the first index to look at, so a
// count of 3 and start 0 see only 3, 7, 7.
TEST(IntArr, PlainArrays)
{
    const int32_t v[] = {3, 7, 7, 0, -2};
    EXPECT_EQ(int_argmax_from(v, 3, 0), 1); // first on ties
    EXPECT_EQ(int_max_from(v, 3, 0), 7);
    // The index counts from the start of the array, not from the starting point: of 0 and -2 the
    // larger is 0, at index 3.
    EXPECT_EQ(int_argmax_from(v, 5, 3), 3);
    EXPECT_EQ(int_max_from(v, 5, 4), -2);
    // An empty range has no maximum: a defined answer instead of a read past the end.
    EXPECT_EQ(int_argmax_from(v, 3, 3), -1);
    // A maximum of 0 can also be a real one, so only the -1 from the argmax call tells an empty
    // range apart.
    EXPECT_EQ(int_max_from(v, 3, 3), 0);
    EXPECT_EQ(int_argmax_from(v, 3, -1), -1);
    EXPECT_EQ(int_argmax_from(nullptr, 3, 0), -1);

    EXPECT_EQ(int_count_nonzero(v, 5), 4);
    EXPECT_TRUE(int_any_nonzero(v + 3, 2));
    EXPECT_FALSE(int_any_nonzero(v + 3, 1));
    EXPECT_TRUE(int_contains(v, 5, -2));
    EXPECT_FALSE(int_contains(v, 4, -2));
    EXPECT_EQ(int_count_nonzero(v, -1), 0);
}

TEST(IntArr, AddToArrays)
{
    int32_t v[] = {1, 2, 3, 4};
    EXPECT_EQ(int_add_all(v, 4, 10), 4);
    EXPECT_EQ(int_add_all(v, 0, 10), 0);
    EXPECT_EQ(int_add_all(v, -3, 10), 0);
    // Both bounds are inclusive: indexes 1 and 2 grow by 100, and the result 3 is one past the
    // last of them.
    EXPECT_EQ(int_add_range(v, 1, 2, 100), 3);
    EXPECT_EQ(int_add_range(v, 3, 2, 100), 3); // empty range: first
    EXPECT_EQ(std::vector<int32_t>(v, v + 4), (std::vector<int32_t>{11, 112, 113, 14}));
    int32_t big[] = {INT_MAX};
    int_add_all(big, 1, 1); // wraps like a 32-bit machine sum instead of overflowing
    EXPECT_EQ(big[0], INT_MIN);
}

TEST(IntArr, FindOrAddRecord)
{
    // The arguments after the vector are key, stride and field offset. A missing key appends a
    // zero-filled record, and the result points at the field.
    int_vec_t v;
    int32_t* p = int_vec_find_or_add_rec(v, 7, 3, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(v, (int_vec_t{7, 0, 0}));
    // The pointer aims into the vector's own storage, so an append that reallocates would leave it
    // dangling; it is used before v changes again.
    EXPECT_EQ(p, &v[1]);
    *p = 5;
    EXPECT_EQ(*int_vec_find_rec(v, 7, 3, 1), 5);
    EXPECT_EQ(int_vec_find_rec(v, 0, 3, 0), nullptr); // fields are not keys

    int_vec_t w{1, 10, 11, 2, 20, 21, 2, 30, 31};
    EXPECT_EQ(*int_vec_find_rec(w, 2, 3, 2), 21); // first match
    EXPECT_TRUE(int_vec_has_rec_key(w, 2, 3));
    // The value 10 is present, but at index 1, a field of the record with key 1.
    EXPECT_FALSE(int_vec_has_rec_key(w, 10, 3));
    EXPECT_EQ(rec_vec_fields(w, 2, 3), (int_vec_t{20, 21}));
    EXPECT_TRUE(rec_vec_fields(w, 9, 3).empty());
}

// Vectors read from files may be cut off or carry a bad stride: every routine stays inside the vector.
TEST(IntArr, DegenerateRecords)
{
    struct Case {
        int stride;
        int offset;
    };
    // A zero stride, a negative stride, an offset just past the record, and a negative offset.
    for (Case c : {Case{0, 0}, Case{-2, 0}, Case{3, 3}, Case{3, -1}}) {
        SCOPED_TRACE(std::to_string(c.stride) + "/" + std::to_string(c.offset));
        // Keys 1 and 4 are a hit and a miss under a sound stride of 3, so the null results below
        // come from the bad stride or offset.
        int_vec_t v{1, 2, 3};
        EXPECT_EQ(int_vec_find_rec(v, 1, c.stride, c.offset), nullptr);
        EXPECT_EQ(int_vec_find_or_add_rec(v, 4, c.stride, c.offset), nullptr);
        EXPECT_EQ(v, (int_vec_t{1, 2, 3}));
        // The 9 shows that the output is cleared even when nothing can be copied.
        int_vec_t out{9};
        int_vec_stride_copy(v, c.stride, c.offset, out);
        EXPECT_TRUE(out.empty());
    }
    int_vec_t v{1, 2, 3};
    EXPECT_FALSE(int_vec_has_rec_key(v, 1, 0));
    EXPECT_EQ(rec_vec_erase(v, 1, 0), -1);
    std::vector<int_vec_t> list;
    rec_vec_split(v, 0, list);
    EXPECT_TRUE(list.empty());

    // A cut-off last record: its missing fields are not read, and adding completes it.
    int_vec_t cut{1, 10, 2};
    // Key 2 sits at index 2, so its field would be index 3, one past the end of the three
    // elements.
    EXPECT_EQ(int_vec_find_rec(cut, 2, 2, 1), nullptr);
    EXPECT_EQ(rec_vec_fields(cut, 2, 2), int_vec_t{});
    int_vec_t cut2 = cut;
    *int_vec_find_or_add_rec(cut2, 2, 2, 1) = 20;
    // Key 2 already exists in the cut-off record, so that record is padded to full length and no
    // second one is added.
    EXPECT_EQ(cut2, (int_vec_t{1, 10, 2, 20}));
    *int_vec_find_or_add_rec(cut, 5, 2, 1) = 50;
    // Key 5 is new, so the tail is first padded with 0 and the new record starts at index 4, a
    // multiple of the stride. Without the padding, 5 would be read as the field of key 2.
    EXPECT_EQ(cut, (int_vec_t{1, 10, 2, 0, 5, 50}));
    EXPECT_EQ(*int_vec_find_rec(cut, 5, 2, 1), 50);
}

TEST(IntArr, EraseSplitAndColumns)
{
    int_vec_t one{4, 1, 2};
    EXPECT_EQ(rec_vec_erase(one, 4, 3), 0);
    EXPECT_TRUE(one.empty());

    int_vec_t v{1, 10, 2, 20, 3, 30, 4};
    // The result is the element index where the erased record began, not the record number; here
    // both the key 2 and its field 20 go.
    EXPECT_EQ(rec_vec_erase(v, 2, 2), 2);
    EXPECT_EQ(v, (int_vec_t{1, 10, 3, 30, 4}));
    EXPECT_EQ(rec_vec_erase(v, 4, 2), 4); // the cut-off record goes too
    EXPECT_EQ(v, (int_vec_t{1, 10, 3, 30}));
    EXPECT_EQ(rec_vec_erase(v, 10, 2), -1);

    // Splitting appends, so the {0} already in the list stays in front.
    std::vector<int_vec_t> list{{0}};
    rec_vec_split(int_vec_t{1, 2, 3, 4, 5}, 2, list);
    EXPECT_EQ(list, (std::vector<int_vec_t>{{0}, {1, 2}, {3, 4}, {5}}));

    int_vec_t col{9};
    // Column 1 of stride 3 takes indexes 1 and 4; the next, 7, is past the end.
    int_vec_stride_copy(int_vec_t{1, 2, 3, 4, 5, 6, 7}, 3, 1, col);
    EXPECT_EQ(col, (int_vec_t{2, 5}));

    int_vec_t a{9}, b{9}, c{9};
    // The 5 has no partner and is dropped, which keeps both outputs the same length.
    int_pairs_unzip(int_vec_t{1, 2, 3, 4, 5}, a, b);
    EXPECT_EQ(a, (int_vec_t{1, 3}));
    EXPECT_EQ(b, (int_vec_t{2, 4}));
    int_triples_unzip(int_vec_t{1, 2, 3, 4, 5, 6, 7}, a, b, c);
    EXPECT_EQ(a, (int_vec_t{1, 4}));
    EXPECT_EQ(c, (int_vec_t{3, 6}));
    int_triples_unzip(int_vec_t{}, a, b, c);
    EXPECT_TRUE(a.empty() && b.empty() && c.empty());
}

TEST(IntArr, PairVectorAdd)
{
    // Adding to a first value already present sums the second ones, 5 + 3 = 8, and new pairs go at
    // the end, unsorted.
    std::vector<int_pair_t> v;
    pair_vec_add(v, 4, 5);
    pair_vec_add(v, 4, 3);
    pair_vec_add(v, 1, -2);
    EXPECT_EQ(v, (std::vector<int_pair_t>{{4, 8}, {1, -2}}));
}

TEST(IntArr, VectorQueries)
{
    EXPECT_EQ(int_vec_iota(3, 6), (int_vec_t{3, 4, 5, 6}));
    EXPECT_TRUE(int_vec_iota(3, 2).empty());
    // Computing the length as last - first + 1 gives -102 here, which would become a huge size if
    // converted to unsigned.
    EXPECT_TRUE(int_vec_iota(3, -100).empty());
    // A loop that runs while i <= INT_MAX could not end without overflowing i.
    EXPECT_EQ(int_vec_iota(INT_MAX, INT_MAX), int_vec_t{INT_MAX});
    EXPECT_EQ(int_vec_of2(1, 2), (int_vec_t{1, 2}));

    const int_vec_t a{5, 3, 8};
    EXPECT_TRUE(contains_all(a, {8, 5}));
    EXPECT_TRUE(contains_all(a, {}));
    EXPECT_FALSE(contains_all(a, {8, 4}));
    EXPECT_EQ(first_common(a, {8, 3}, -1), 3); // order of a decides
    EXPECT_EQ(first_common(a, {}, -1), -1);
    int out = 0;
    // The first element above 4 in vector order wins, 5, although 8 is larger.
    EXPECT_TRUE(first_above(a, 4, out));
    EXPECT_EQ(out, 5);
    out = 77;
    EXPECT_FALSE(first_above(a, 8, out));
    EXPECT_EQ(out, 77);
    EXPECT_TRUE(all_equal({}));
    EXPECT_TRUE(all_equal({4}));
    EXPECT_TRUE(all_equal({4, 4, 4}));
    EXPECT_FALSE(all_equal({4, 4, 5}));
}

TEST(IntArr, AddVectors)
{
    struct Case {
        int limit;
        int start;
        int_vec_t want;
    };
    // A limit of 0 or one that is too large falls back to the shorter length, 3 here. A negative
    // start counts as 0, and a start past the end changes nothing.
    const Case cases[] = {
        {0, 0, {11, 22, 33, 4}}, // the shorter length
        {2, 0, {11, 22, 3, 4}},
        {9, 1, {1, 22, 33, 4}},
        {0, -5, {11, 22, 33, 4}},
        {0, 7, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + "/" + std::to_string(c.start));
        int_vec_t t{1, 2, 3, 4};
        int_vec_add_from(t, {10, 20, 30}, c.limit, c.start);
        EXPECT_EQ(t, c.want);
    }

    // The plain array carries no length, so it must hold at least as many elements as the vector
    // being added to.
    const int32_t arr[] = {10, 20, 30, 40, 50};
    int_vec_t v{1, 2, 3};
    int_vec_add_array(v, arr, 0, 0); // below 1: the vector's length
    EXPECT_EQ(v, (int_vec_t{11, 22, 33}));
    int_vec_add_array(v, arr, 99, 2); // beyond: the vector's length
    EXPECT_EQ(v, (int_vec_t{11, 22, 63}));
    int_vec_add_array(v, arr, 1, 0);
    EXPECT_EQ(v, (int_vec_t{21, 22, 63}));

    int32_t dst[] = {1, 1, 1, 1};
    int_array_add_vec(dst, int_vec_t{5, 6}, 0, 0);
    EXPECT_EQ(std::vector<int32_t>(dst, dst + 4), (std::vector<int32_t>{6, 7, 1, 1}));
}

// Element that writes its name into a log when it is destroyed.
struct Logged {
    Logged(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    virtual ~Logged() { log.push_back(name); }
    std::string name;
    // Held by reference, so the log must outlive each element; the tests declare it before the
    // containers.
    std::vector<std::string>& log;
};

TEST(SmallCont, OwningContainersDeleteEachElementOnce)
{
    std::vector<std::string> log;
    {
        ptr_vec_t<Logged> v;
        v.push_back(new Logged("a", log));
        v.push_back(nullptr);
        v.push_back(new Logged("b", log));
        // The move must empty v, or both vectors would delete the same objects and the log would
        // hold each name twice.
        ptr_vec_t<Logged> moved(std::move(v));
        EXPECT_TRUE(v.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    log.clear();
    {
        ptr_map_t<int, Logged> m;
        m[3] = new Logged("c", log);
        m[1] = new Logged("a", log);
        m[2] = nullptr;
        ptr_map_t<int, Logged> other;
        other[9] = new Logged("z", log);
        other = std::move(m); // frees what it held first
        // The elements taken over from m are still alive here; they are logged when other leaves
        // its scope.
        EXPECT_EQ(log, std::vector<std::string>{"z"});
    }
    EXPECT_EQ(log, (std::vector<std::string>{"z", "a", "c"})); // key order

    log.clear();
    std::vector<Logged*> objs{new Logged("x", log), nullptr, new Logged("y", log)};
    size_t cap = objs.capacity();
    vec_delete_objs(objs);
    EXPECT_TRUE(objs.empty());
    // Emptying the vector removes the dangling pointers but keeps its storage for reuse.
    EXPECT_EQ(objs.capacity(), cap);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "y"}));
}

TEST(SmallCont, VectorEdits)
{
    int a = 0, b = 0, c = 0;
    std::vector<int*> p{&a, &b, &a, &c, &b};
    ptr_vec_uniq(p);
    EXPECT_EQ(p, (std::vector<int*>{&a, &b, &c}));

    std::vector<int> v{1, 2, 1, 3};
    auto end = ptr_vec_erase(v, 1);
    EXPECT_EQ(end, v.end());
    EXPECT_EQ(v, (std::vector<int>{2, 3}));

    std::vector<int32_t> w{1, 2, 3, 4, 5};
    // The call only moves the kept elements forward and returns their new end, so the erase must
    // follow to drop the tail. The list needs no order, and the absent 9 is ignored.
    w.erase(vec32_remove_listed(w.begin(), w.end(), std::vector<int32_t>{4, 2, 9}), w.end());
    EXPECT_EQ(w, (std::vector<int32_t>{1, 3, 5}));

    EXPECT_EQ(int_vec_without({1, 2, 1, 3}, 1), (std::vector<int32_t>{2, 3}));
    std::vector<int32_t> q{7, 8};
    EXPECT_EQ(int_vec_pop_front(q), 7);
    EXPECT_EQ(int_vec_pop_front(q), 8);
    EXPECT_EQ(int_vec_pop_front(q), 0); // empty: a defined 0
    int_vec_push3(q, 1, 2, 3);
    EXPECT_EQ(q, (std::vector<int32_t>{1, 2, 3}));

    int t = 3;
    EXPECT_FALSE(set_if_greater(t, 3));
    EXPECT_TRUE(set_if_greater(t, 5));
    EXPECT_EQ(t, 5);

    std::vector<std::string> strs{"a", "b"};
    EXPECT_TRUE(strs_valid_index(strs, 1));
    EXPECT_FALSE(strs_valid_index(strs, 2));
    EXPECT_FALSE(strs_valid_index(strs, -1));
    // The pointers refer to the strings inside strs and hold only until that vector reallocates.
    auto ptrs = text2_ptrs(strs);
    ASSERT_EQ(ptrs.size(), 2u);
    EXPECT_EQ(ptrs[1], &strs[1]);
}

TEST(SmallCont, MapLookupsNeverFail)
{
    std::map<int, std::string> names{{1, "one"}};
    EXPECT_EQ(int_str_map_get(names, 1), "one");
    EXPECT_EQ(int_str_map_get(names, 2), "");
    EXPECT_EQ(names.size(), 1u); // nothing inserted

    std::map<int, std::vector<int32_t>> lists{{1, {5}}};
    EXPECT_TRUE(int_vec_map_find(lists, 2).empty());
    EXPECT_EQ(lists.size(), 1u);
    // Unlike the find call, this one inserts an empty list for a missing key and returns a
    // reference to it.
    int_vec_map_at(lists, 2).push_back(9);
    EXPECT_EQ(lists.at(2), std::vector<int32_t>{9});
    EXPECT_TRUE(int_vec_map_find(lists, 3).empty()); // the shared empty vector stayed empty

    int x = 4;
    std::map<int, int*> ptrs;
    EXPECT_EQ(int_map_find_ptr(ptrs, 1), nullptr);
    int_ptr_map_at(ptrs, 1) = &x;
    EXPECT_EQ(int_map_find_ptr(ptrs, 1), &x);

    std::map<int, int> vals{{1, 10}};
    int def = -1;
    EXPECT_EQ(*int_map_find_or(vals, 1, &def), 10);
    // On a miss the caller's own pointer comes back, so the default must live as long as the
    // result is used.
    EXPECT_EQ(int_map_find_or(vals, 2, &def), &def);
    EXPECT_EQ(*int_map_find_val(vals, 1), 10);
    EXPECT_EQ(int_map_find_val(vals, 2), nullptr); // never a pointer into the end node

    rect_t r{1, 2, 3, 4}, out;
    EXPECT_EQ(&rect_copy_to(r, out), &out);
    EXPECT_EQ(out, r);
}

} // namespace
