// Readers of Lua values: numbers, texts, vectors and maps, in both placing modes, against bad input.
#include "lua_test_util.h"

namespace {

// Each test stores a Lua expression in the global v, pushes it, runs one or more readers on the
// top of the stack and pops it again. Readers report success through their return value and fill
// an output argument, so the tests check both, and also what the output holds after a failure. The
// placing mode is a field of the shared context, not an argument, and stays set until it is
// changed.
class ReaderTest : public LuaTest {
protected:
    // Sets v to a Lua expression and pushes it; returns the height below it.
    int value(const std::string& lua) {
        // Only EXPECT can be used here, because a fatal ASSERT returns without a value. After a
        // failed run the test therefore goes on with whatever v held before.
        EXPECT_TRUE(run("v = " + lua)) << lua;
        return push("v");
    }
};

TEST_F(ReaderTest, IntVectorBothModes) {
    struct case_t {
        const char* lua;
        bool index_mode;
        std::vector<int> want;
        bool ok;
    };
    // Without index mode the usable elements are appended in key order: the 40 in the seventh row
    // gets key 4 and so lands before the 70 of key 7. With index mode each element goes to the
    // slot of its key and gaps are filled with 0, so {[3] = 9} gives 0, 0, 0, 9. Keys such as -1
    // and 1e9 are dropped there, so a script cannot demand a giant vector. A table counts as read
    // even when no element was usable, as the last row shows.
    const case_t cases[] = {
        {"5", false, {5}, true},
        {"'7'", false, {7}, true},
        {"{1, 'x', 3}", false, {1, 3}, true},
        {"{[3] = 9}", false, {9}, true},
        {"{[3] = 9}", true, {0, 0, 0, 9}, true},
        {"{10, 20}", true, {0, 10, 20}, true},
        {"{10, 20, 30, [7] = 70, 40}", false, {10, 20, 30, 40, 70}, true},
        {"{[-1] = 5, [1e9] = 6, [2] = 7}", true, {0, 0, 7}, true},
        {"'abc'", false, {}, false},
        {"nil", false, {}, false},
        {"{ {1}, 'x' }", false, {}, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::string(c.lua) + (c.index_mode ? " (index mode)" : ""));
        sc.reader_flags = c.index_mode ? sc_index_mode : 0;
        int h = value(c.lua);
        std::vector<int> v;
        EXPECT_EQ(sc.to_int_vec(v, -1), c.ok);
        EXPECT_EQ(v, c.want);
        lua_pop(sc.L, 1);
        EXPECT_EQ(top(), h);
    }
}

TEST_F(ReaderTest, LongListsKeepTheirOrder) {
    // Built key by key, so the list lives in the hash part, where Lua's order is not the key order.
    ASSERT_TRUE(run("v = {} for i = 200, 1, -1 do v[i] = i end"));
    push("v");
    std::vector<int> got;
    ASSERT_TRUE(sc.to_int_vec(got, -1));
    // Fatal, because the loop below indexes 200 elements.
    ASSERT_EQ(got.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], i + 1);
    lua_pop(sc.L, 1);
}

TEST_F(ReaderTest, IntArrayNeverWritesPastItsRoom) {
    value("{1, 2, 3, 4, 5}");
    // The array has four slots but the reader is told of three, so the last -9 shows whether it
    // wrote too far.
    int arr[4] = {-9, -9, -9, -9};
    size_t n = 0;
    debug_capture_t cap;
    // A list that is too long still counts as read: n gives the three stored elements, and the cut
    // is reported in the developer output.
    EXPECT_TRUE(sc.to_int_array(arr, 3, -1, &n));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(std::vector<int>(arr, arr + 4), (std::vector<int>{1, 2, 3, -9}));
    EXPECT_FALSE(cap.lines.empty());
    lua_pop(sc.L, 1);
    value("'x'");
    // A failed read leaves the array as it was, so the 1 from the first read is still there.
    EXPECT_FALSE(sc.to_int_array(arr, 4, -1));
    EXPECT_EQ(arr[0], 1);
    lua_pop(sc.L, 1);
}

TEST_F(ReaderTest, StringVectorsAndMaps) {
    struct case_t {
        const char* lua;
        bool index_mode;
        std::vector<std::u16string> want;
        bool ok;
    };
    // Numbers are taken as text, while tables and booleans inside a list are skipped. In index
    // mode the gaps become empty strings. The doubled backslashes reach Lua as \195\169, the two
    // UTF-8 bytes of é.
    const case_t cases[] = {
        {"'abc'", false, {u"abc"}, true},
        {"{'a', 2, 'b'}", false, {u"a", u"2", u"b"}, true},
        {"{'a', {}, 'b', true}", false, {u"a", u"b"}, true},
        {"{[2] = 'b'}", true, {u"", u"", u"b"}, true},
        {"{[-2] = 'x', [1e12] = 'y', [1] = 'z'}", true, {u"", u"z"}, true},
        {"{'caf\\195\\169'}", false, {u"café"}, true},
        {"true", false, {}, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.lua);
        sc.reader_flags = c.index_mode ? sc_index_mode : 0;
        int h = value(c.lua);
        std::vector<Str> v;
        EXPECT_EQ(sc.to_str_vec(v, -1), c.ok);
        std::vector<std::u16string> got;
        for (const Str& s : v) got.emplace_back(s.view());
        EXPECT_EQ(got, c.want);
        lua_pop(sc.L, 1);
        EXPECT_EQ(top(), h);
    }
    sc.reader_flags = 0;

    value("'x'");
    std::map<int, Str> sm;
    // A bare text is read as a list of one, stored under key 1.
    EXPECT_TRUE(sc.to_int_str_map(sm, -1));
    ASSERT_EQ(sm.size(), 1u);
    EXPECT_EQ(sm[1], u"x");
    lua_pop(sc.L, 1);
    // Only 5 and -3 remain: name is not an integer key and the value of 6 is not text. Unlike
    // index mode, a map accepts negative keys.
    value("{[5] = 'five', [-3] = 'minus', name = 'skip', [6] = {}}");
    sm.clear();
    EXPECT_TRUE(sc.to_int_str_map(sm, -1));
    EXPECT_EQ(sm.size(), 2u);
    EXPECT_EQ(sm[-3], u"minus");
    lua_pop(sc.L, 1);

    value("{[2] = {1, 2}, [9] = 4, x = {5}, [3] = 'no'}");
    // The preset 99 under key 2 must vanish: a list that is read replaces the old one for its key
    // instead of being appended to it.
    std::map<int, std::vector<int>> vm{{2, {99}}};
    EXPECT_TRUE(sc.to_int_vec_map(vm, -1));
    EXPECT_EQ(vm, (std::map<int, std::vector<int>>{{2, {1, 2}}, {9, {4}}}));
    std::vector<std::vector<int>> vv;
    EXPECT_TRUE(sc.to_int_vecs(vv, -1));
    EXPECT_EQ(vv.size(), 3u);  // keys do not matter when appending: x = {5} is read too
    sc.reader_flags = sc_index_mode;
    vv.clear();
    EXPECT_TRUE(sc.to_int_vecs(vv, -1));
    // The highest key is 9, so slots 0 to 9 exist.
    ASSERT_EQ(vv.size(), 10u);
    EXPECT_EQ(vv[9], (std::vector<int>{4}));
    // Index mode also applies to the inner lists: {1, 2} has keys 1 and 2, so slot 0 is filled
    // with 0.
    EXPECT_EQ(vv[2], (std::vector<int>{0, 1, 2}));
    sc.reader_flags = 0;
    lua_pop(sc.L, 1);
    // The table was just popped, so there is no value left to read at -1.
    EXPECT_FALSE(sc.to_int_vecs(vv, -1));
    EXPECT_FALSE(sc.to_int_vec_map(vm, -1));
}

TEST_F(ReaderTest, SingleValues) {
    int h = value("{4, 5}");
    int a = 0, b = 0;
    EXPECT_TRUE(sc.to_int_pair(a, b, -1));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
    lua_pop(sc.L, 1);
    // Three elements are not a pair, and the outputs keep their old values.
    value("{4, 5, 6}");
    a = b = 7;
    EXPECT_FALSE(sc.to_int_pair(a, b, -1));
    EXPECT_EQ(a, 7);
    lua_pop(sc.L, 1);
    // Two elements make a pair even if one is not a number. That one becomes -1, so true does not
    // mean that both were converted.
    value("{'x', 2}");
    EXPECT_TRUE(sc.to_int_pair(a, b, -1));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, 2);
    lua_pop(sc.L, 1);

    char16_t c = u'?';
    value("'\\228\\184\\173'");  // one CJK character in three UTF-8 bytes
    EXPECT_TRUE(sc.to_char(c, -1));
    EXPECT_EQ(c, u'\u4E2D');
    lua_pop(sc.L, 1);
    value("'ab'");
    c = u'?';
    EXPECT_FALSE(sc.to_char(c, -1));
    EXPECT_EQ(c, u'?');
    StrA bytes;
    EXPECT_TRUE(sc.to_stra(bytes, -1));
    EXPECT_EQ(bytes, "ab");
    lua_pop(sc.L, 1);

    double d = 1.5;
    value("'x'");
    EXPECT_FALSE(sc.to_double(d, -1));
    EXPECT_EQ(d, 1.5);
    lua_pop(sc.L, 1);
    EXPECT_EQ(top(), h);

    int out = 0;
    value("'x'");
    // The value is popped even though it cannot be converted, and the output is set to -1.
    EXPECT_FALSE(sc.pop_int(out));
    EXPECT_EQ(out, -1);
    EXPECT_EQ(top(), h);
    EXPECT_FALSE(sc.pop_int(out));  // empty stack: nothing popped, nothing broken
    EXPECT_EQ(top(), h);
    // Indexes below the stack's bottom are refused instead of read.
    Str s(u"keep");
    EXPECT_FALSE(sc.to_str(s, -5));
    EXPECT_EQ(s, u"keep");
}

TEST_F(ReaderTest, KeysFieldsAndGlobals) {
    value("{ 'a', 'b', [10] = 1, [-2] = 1, x = 1, nums = {3, 4} }");
    std::vector<int> keys = sc.table_keys();
    // The integer keys are 1, 2, 10 and -2; the text keys x and nums are left out. Key 1 comes
    // first because Lua walks the array part before the hash part.
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], 1);
    std::vector<int> nums{1};
    // The field's numbers are appended to what the vector already holds.
    EXPECT_TRUE(sc.get_int_vec_field("nums", nums));
    EXPECT_EQ(nums, (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(sc.get_int_vec_field("none", nums));
    EXPECT_TRUE(sc.get_int_vec_field("x", nums));
    EXPECT_EQ(nums.back(), 1);
    int out = 0;
    // A missing element fails and also overwrites the output with -1.
    EXPECT_FALSE(sc.table_int_at(3, out));
    EXPECT_EQ(out, -1);
    lua_pop(sc.L, 1);

    ASSERT_TRUE(run("g_num = 2.7 g_txt = 'x' g_list = {1, 2}"));
    EXPECT_EQ(lua_global_int("g_num", 9), 2);
    EXPECT_EQ(lua_global_int("g_txt", 9), 9);
    EXPECT_EQ(lua_global_int("g_none", 9), 9);
    std::vector<int> v{7};
    // The last argument chooses between appending (0) and replacing (1). With 1, a missing global
    // still leaves the old contents, as the size of 2 shows further down.
    EXPECT_TRUE(lua_get_int_vec("g_list", v, 0));
    EXPECT_EQ(v, (std::vector<int>{7, 1, 2}));
    EXPECT_TRUE(lua_get_int_vec("g_list", v, 1));
    EXPECT_EQ(v, (std::vector<int>{1, 2}));
    EXPECT_FALSE(lua_get_int_vec("g_none", v, 1));
    EXPECT_EQ(v.size(), 2u);
    Str s(u"keep");
    EXPECT_TRUE(lua_get_str(u"g_num", s));
    EXPECT_EQ(s, u"2.7");
    EXPECT_FALSE(lua_get_str(u"g_list", s));
    EXPECT_EQ(s, u"2.7");
    EXPECT_EQ(top(), 0);
}

TEST_F(ReaderTest, LayoutWidths) {
    struct case_t {
        const char* lua;
        int itm, hlp;
    };
    const case_t cases[] = {
        {"", 320, 400},
        {"_itm_desc_w = 280 _hlp_tree_w = 350.9", 280, 350},
        {"_itm_desc_w = 'wide' _hlp_tree_w = {}", 320, 400},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.lua);
        // Both widths are reset for every row, because lua_read_widths leaves a width alone when
        // its global is missing or not a number.
        itm_desc_w = 320;
        hlp_tree_w = 400;
        // The Lua state lasts through the loop, so the globals of the previous row are cleared
        // first.
        ASSERT_TRUE(run(std::string("_itm_desc_w = nil _hlp_tree_w = nil ") + c.lua));
        lua_read_widths();
        EXPECT_EQ(itm_desc_w, c.itm);
        EXPECT_EQ(hlp_tree_w, c.hlp);
    }
}

}  // namespace
