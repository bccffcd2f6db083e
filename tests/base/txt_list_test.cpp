// The list text form of integer lists and lists of lists.
#include <climits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/txt.h"
#include "txt_test_util.h"

using testing::ElementsAre;
using txt_test::u8;
using IV = std::vector<int>;
using IVV = std::vector<std::vector<int>>;

namespace {

// Checks that integer lists and lists of lists turn into text and back, and that slices are copied
// between lists. An empty list is written as "_", which keeps it apart from empty text, which the
// readers refuse. The writers append to their output while the readers replace theirs, and the
// round trip test runs both against each other.
TEST(TxtList, JoinWritesTheListForm)
{
    struct join_case {
        IV v;
        int flags;
        const char* want;
    };
    const join_case cases[] = {
        {{}, 0, "_"},
        {{5}, 0, "5"},
        {{1, -2, 3}, 0, "1,-2,3"},
        {{INT_MIN, INT_MAX, 0}, 0, "-2147483648,2147483647,0"},
        {{}, k_list_newline, "_\n"},
        {{7, 8}, k_list_newline, "7,8\n"},
    };
    for (const join_case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(u8(int_vec_to_str(c.v, c.flags)), c.want);
    }

    // The join appends, so the "k=" already there must remain in front.
    Str out(u"k=");
    int_vec_join({1, 2}, out);
    EXPECT_EQ(u8(out), "k=1,2");
    // The last two arguments are the separator and the mark for an empty list.
    EXPECT_EQ(u8(str_join_ints({1, 2, 3}, 0, u' ', u'-')), "1 2 3");
    EXPECT_EQ(u8(str_join_ints({}, 0, u' ', u'-')), "-");
}

TEST(TxtList, ListsOfListsJoin)
{
    Str out;
    // The empty inner list is written as "_", so it keeps its place between its neighbours.
    int_vecvec_join({{1, 2}, {}, {3}}, out, 0, u';', u'_');
    EXPECT_EQ(u8(out), "1,2;_;3");

    // Cleared by hand, since the join would otherwise append to the previous result.
    out = u"";
    int_vecvec_join({}, out, k_list_newline, u';', u'_');
    EXPECT_EQ(u8(out), "_\n");

    out = u"";
    int_vecvec_join({{}}, out, 0, u';', u'_');
    EXPECT_EQ(u8(out), "_");  // one empty inner list reads back as no lists: the form cannot tell
}

TEST(TxtList, ReadsTheListForm)
{
    struct parse_case {
        const char16_t* text;
        bool ok;
        IV want;
    };
    // An empty piece counts as 0, and units after the digits are ignored, so "0x10" gives 0.
    // Values outside the int range are held at its limits. A piece without a number ends the read
    // with false but leaves a 0 for itself: "1,x,3" gives {1, 0}.
    const parse_case cases[] = {
        {u"_", true, {}},
        {u"1,,3", true, {1, 0, 3}},
        {u"1,x,3", false, {1, 0}},
        {u" 7abc, -2", true, {7, -2}},
        {u"+5", true, {5}},
        {u"1,2,", true, {1, 2, 0}},
        {u"-", false, {0}},
        {u"_,1", false, {0}},
        {u"__", false, {0}},
        {u"2147483647,-2147483648", true, {INT_MAX, INT_MIN}},
        {u"2147483648,-2147483649", true, {INT_MAX, INT_MIN}},
        {u"99999999999999999999999999,-99999999999999999999999999", true, {INT_MAX, INT_MIN}},
        {u"0x10", true, {0}},
        {u"\u00a03", true, {3}},
    };
    for (const parse_case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        // The old 42 and 43 must vanish even when the read fails part way.
        IV out{42, 43};
        EXPECT_EQ(str_to_int_vec(out, c.text), c.ok);
        EXPECT_EQ(out, c.want);
    }

    // Empty and null text are refused before the output is touched, unlike a bad piece in the
    // middle.
    IV untouched{42};
    EXPECT_FALSE(str_to_int_vec(untouched, u""));
    EXPECT_FALSE(str_to_int_vec(untouched, nullptr));
    EXPECT_EQ(untouched, IV{42});

    IV points;
    EXPECT_TRUE(str_to_int_vec(points, u"3 4", u' ', u'_'));
    EXPECT_EQ(points, (IV{3, 4}));
}

TEST(TxtList, ListsOfListsParse)
{
    IVV out{{9}};
    EXPECT_TRUE(int_vecvec_parse(out, u"1,2;_;3"));
    EXPECT_EQ(out, (IVV{{1, 2}, {}, {3}}));

    EXPECT_TRUE(int_vecvec_parse(out, u"_"));
    EXPECT_TRUE(out.empty());

    out = {{9}};
    EXPECT_FALSE(int_vecvec_parse(out, u""));
    EXPECT_FALSE(int_vecvec_parse(out, nullptr));
    EXPECT_EQ(out, (IVV{{9}}));

    // The piece "x" leaves the {0} that the inner reader gives for a missing number, and the 3 is
    // not reached.
    EXPECT_FALSE(int_vecvec_parse(out, u"1,2;x;3"));
    EXPECT_EQ(out, (IVV{{1, 2}, {0}}));  // stops at the bad piece

    EXPECT_FALSE(int_vecvec_parse(out, u"1;;2"));  // an empty piece is no list
    EXPECT_FALSE(int_vecvec_parse(out, u";"));
}

TEST(TxtList, RoundTrips)
{
    // {{}} is left out because its text "_" reads back as {}. Two empty lists give "_;_" and
    // survive.
    const IVV cases[] = {
        {},
        {{1}},
        {{1, 2}, {}, {3}},
        {{}, {}},
        {{INT_MIN, -1, 0, 1, INT_MAX}, {5}},
    };
    for (const IVV& vv : cases) {
        Str text;
        int_vecvec_join(vv, text);
        SCOPED_TRACE(u8(text));
        IVV back{{123}};
        EXPECT_TRUE(int_vecvec_parse(back, text.c_str()));
        EXPECT_EQ(back, vv);
        for (const IV& v : vv) {
            IV one{7};
            EXPECT_TRUE(str_to_int_vec(one, int_vec_to_str(v).c_str()));
            EXPECT_EQ(one, v);
        }
    }
}

TEST(TxtList, AppendSliceCutsRows)
{
    const IV src{1, 2, 3, 4, 5};
    IVV rows;
    // The starts are 0, 2 and 4. At 4 only one value is left, so the last row is shorter than the
    // count of 2.
    for (int start = 0; start < 5; start += 2) {
        IV row;
        int_vec_append_slice(src, row, start, 2, -1);
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (IVV{{1, 2}, {3, 4}, {5}}));

    struct slice_case {
        int start, count, pos;
        IV want;
    };
    // The third number is the insert position in the target; one outside it, such as -1, -7 or 99,
    // appends. A count of 100 is cut to the five values there are, and a start outside the source
    // or a count of 0 or less copies nothing.
    const slice_case cases[] = {
        {1, 2, 1, {9, 2, 3, 8}},
        {0, 100, 0, {1, 2, 3, 4, 5, 9, 8}},
        {3, 1, 99, {9, 8, 4}},
        {5, 1, -1, {9, 8}},
        {-1, 2, -1, {9, 8}},
        {0, 0, -1, {9, 8}},
        {0, -3, -1, {9, 8}},
        {4, 1, -7, {9, 8, 5}},
    };
    for (const slice_case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + " count " + std::to_string(c.count) + " pos " +
                     std::to_string(c.pos));
        IV dst{9, 8};
        int_vec_append_slice(src, dst, c.start, c.count, c.pos);
        EXPECT_EQ(dst, c.want);
    }
}

}  // namespace
