// Splitting texts into vectors and lines into fields.
#include <climits>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/txt.h"
#include "txt_test_util.h"

using testing::ElementsAre;
using testing::IsEmpty;
using txt_test::u8;
using txt_test::u8v;
using V = std::vector<std::string>;

namespace {

// Feeds texts to the splitters and compares the pieces as UTF-8 strings. One group fills vectors,
// by appending or by replacing the contents; the other writes a fixed number of parts through
// references and returns a count. Outputs often start with marker values such as "old" or "kept",
// which show whether a call assigned them. Several tests reuse these variables from one call to
// the next, so the order of their statements matters.
struct split_case {
    const char16_t* text;
    char16_t sep;
    int flags;
    V want;
};

TEST(TxtSplit, SplitIntoCodesSeparatorsAndFlags)
{
    // The two named separators are codes, not characters: a run of tabs or blanks counts as one
    // break and makes no empty piece. The literal tab in the second row yields an empty piece
    // between two tabs. With a literal separator, null and empty texts both give one empty piece
    // unless empty pieces are dropped. Separator 0 leaves "abc" whole.
    const split_case cases[] = {
        {u"a\t\tb", k_split_tabs, 0, {"a", "b"}},
        {u"a\t\tb", u'\t', 0, {"a", "", "b"}},
        {u"a\t\tb", u'\t', k_split_drop_empty, {"a", "b"}},
        {u" a b\t\t c ", k_split_blanks, 0, {"a", "b", "c"}},
        {u" a b", k_split_tabs, 0, {" a b"}},
        {u"\t\t", k_split_tabs, 0, {}},
        {u"\t x \t", k_split_tabs, k_split_trim | k_split_drop_empty, {" x "}},  // flags ignored with codes
        {u"", u',', 0, {""}},
        {u"", u',', k_split_drop_empty, {}},
        {nullptr, u',', 0, {""}},
        {u" a , b ,", u',', k_split_trim, {"a", "b", ""}},
        {u" a , b ,", u',', k_split_trim | k_split_drop_empty, {"a", "b"}},
        {u" , ", u',', k_split_drop_empty, {" ", " "}},  // dropping without trimming keeps blanks
        {u"abc", 0, 0, {"abc"}},
    };
    for (const split_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + " sep " + std::to_string(c.sep) + " flags " + std::to_string(c.flags));
        std::vector<Str> out;
        str_split_into(c.text, out, c.sep, c.flags);
        EXPECT_EQ(u8v(out), c.want);
        // The returning form must agree with the filling form on each row.
        EXPECT_EQ(u8v(str_split(c.text, c.sep, c.flags)), c.want);
    }
}

TEST(TxtSplit, SplitIntoAppendsToTheVector)
{
    // The earlier entry must survive, so a caller that reuses a vector has to clear it first.
    std::vector<Str> out{Str(u"old")};
    str_split_into(u"a,b", out, u',');
    EXPECT_THAT(u8v(out), ElementsAre("old", "a", "b"));
}

TEST(TxtSplit, NarrowSplitMatchesTheWideOne)
{
    struct narrow_case {
        const char* text;
        char sep;
        int flags;
        V want;
    };
    // Separator values 1 and 2 act as the codes for runs of tabs and of blanks. Trimming also
    // takes off "\r\n", and it comes before dropping, so the last " " piece disappears only when
    // both flags are set. In the last row the bytes of a two-byte character stay together.
    const narrow_case cases[] = {
        {"a\t\tb", 1, 0, {"a", "b"}},
        {"a\t\tb", '\t', 0, {"a", "", "b"}},
        {"a\t\tb", '\t', k_split_drop_empty, {"a", "b"}},
        {" a  b ", 2, 0, {"a", "b"}},
        {" a ,\tb\r\n, ", ',', k_split_trim, {"a", "b", ""}},
        {" a ,\tb\r\n, ", ',', k_split_trim | k_split_drop_empty, {"a", "b"}},
        {"", ',', 0, {""}},
        {nullptr, ',', k_split_drop_empty, {}},
        {"x\xc3\xa9,y", ',', 0, {"x\xc3\xa9", "y"}},
    };
    for (const narrow_case& c : cases) {
        // Building a std::string from a null pointer is undefined, so the null row gets a
        // placeholder in the trace.
        SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " flags " + std::to_string(c.flags));
        std::vector<StrA> out;
        stra_split_into(c.text, out, c.sep, c.flags);
        EXPECT_EQ(u8v(out), c.want);
    }
}

TEST(TxtSplit, SplitByTextKeepsEmptyPiecesAndTheLastOne)
{
    EXPECT_THAT(u8v(str_split_text(u"a::b::", u"::")), ElementsAre("a", "b", ""));
    // Matching resumes behind the separator: the first two colons are used up and the third is
    // left as a piece.
    EXPECT_THAT(u8v(str_split_text(u":::", u"::")), ElementsAre("", ":"));
    // Empty input gives no pieces here, unlike str_split, which gives one empty piece for it.
    EXPECT_THAT(str_split_text(u"", u","), IsEmpty());
    EXPECT_THAT(str_split_text(nullptr, u","), IsEmpty());
    EXPECT_THAT(u8v(str_split_text(u"a,b", u"")), ElementsAre("a,b"));  // an empty separator never matches
    EXPECT_THAT(u8v(str_split_text(u"a,b", nullptr)), ElementsAre("a,b"));

    // This variant replaces the contents. Two old entries go in, and the empty text below leaves
    // exactly one empty piece.
    std::vector<Str> v{Str(u"stale"), Str(u"lines")};
    str_split_reuse(u"x\ny", v, u"\n");
    EXPECT_THAT(u8v(v), ElementsAre("x", "y"));
    str_split_reuse(u"", v, u"\n");
    EXPECT_THAT(u8v(v), ElementsAre(""));

    std::vector<Str> at{Str(u"kept")};
    // The piece between the last two arrows is only blanks. It is trimmed to nothing first and
    // then dropped.
    str_split_at(u" a -> b ->  -> c", at, u"->", k_split_trim | k_split_drop_empty);
    EXPECT_THAT(u8v(at), ElementsAre("kept", "a", "b", "c"));
    // The call appends, so the pieces of the first run have to go before the second.
    at.clear();
    str_split_at(u" a -> b ->  -> c", at, u"->", 0);
    EXPECT_THAT(u8v(at), ElementsAre(" a ", " b ", "  ", " c"));
}

TEST(TxtSplit, ListRemovesBlanksEverywhereAndDropsEmptyItems)
{
    // Blanks inside an item go as well, which turns "c d" into "cd".
    EXPECT_THAT(u8v(str_split_list(u"a, b,,c d")), ElementsAre("a", "b", "cd"));
    EXPECT_THAT(u8v(str_split_list(u"atk_0,atk_mle , atk_rng\n,\tatk_tm")),
                ElementsAre("atk_0", "atk_mle", "atk_rng", "atk_tm"));
    EXPECT_THAT(str_split_list(u" , \n,\t"), IsEmpty());
    EXPECT_THAT(str_split_list(nullptr), IsEmpty());
}

TEST(TxtSplit, LinesCleanTrimsDropsCommentsAndEmptyLines)
{
    // A line is trimmed before it is tested for a comment, so "  //d" is dropped. Only a leading
    // "//" counts, so "y//z" stays.
    std::vector<Str> lines{Str(u"  x "), Str(u"// c"), Str(u""), Str(u"  //d"), Str(u"y//z"), Str(u" \t")};
    str_lines_clean(lines);
    EXPECT_THAT(u8v(lines), ElementsAre("x", "y//z"));

    // The narrow helper does not trim: " " has a length of one and is kept.
    std::vector<StrA> narrow{StrA("a"), StrA(""), StrA(" "), StrA("")};
    stra_vec_drop_empty(narrow);
    EXPECT_THAT(u8v(narrow), ElementsAre("a", " "));
}

TEST(TxtFields, FieldByIndex)
{
    struct field_case {
        const char16_t* text;
        int n;
        const char* want;
    };
    // Indexes start at 0 and empty fields count, so "x" in ",,x" is field 2. An index below 0 or
    // past the last field gives an empty text.
    const field_case cases[] = {
        {u"a,b,c", 0, "a"}, {u"a,b,c", 1, "b"},  {u"a,b,c", 2, "c"}, {u"a,b,c", 3, ""},
        {u"a,b,c,d", 2, "c"}, {u",,x", 2, "x"}, {u"a,b,c", -1, ""}, {u"", 0, ""},
        {nullptr, 0, ""},
    };
    for (const field_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + " n " + std::to_string(c.n));
        EXPECT_EQ(u8(str_field(c.text, c.n, u',')), c.want);
    }
}

TEST(TxtFields, KeyValueLinesToMapAndPairs)
{
    struct kv_case {
        const char16_t* line;
        const char* key;
        const char* value;
    };
    // The value ends at the second '=', so "a=b=c" yields "b"; str_split_pair yields "b=c" for the
    // same text. Both outputs lose their old content, even for an empty line.
    const kv_case cases[] = {
        {u"a=b=c", "a", "b"}, {u" k = v ", "k", "v"}, {u"k", "k", ""}, {u"=v", "", "v"}, {u"", "", ""},
    };
    for (const kv_case& c : cases) {
        SCOPED_TRACE(u8(c.line));
        Str key(u"old"), value(u"old");
        EXPECT_TRUE(str_split_kv(c.line, key, value));
        EXPECT_EQ(u8(key), c.key);
        EXPECT_EQ(u8(value), c.value);
    }

    // The repeated key shows the difference: the map keeps the last value, 3, under two keys,
    // while the pairs keep all three lines in order.
    const std::vector<Str> lines{Str(u"a=1"), Str(u"b = 2"), Str(u"a=3")};
    std::map<Str, Str, str_less_t> map;
    str_lines_to_map(lines, map);
    // The size is checked first because operator[] would insert a missing key.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(u8(map[Str(u"a")]), "3");
    EXPECT_EQ(u8(map[Str(u"b")]), "2");

    std::vector<std::pair<Str, Str>> pairs;
    str_lines_to_pairs(lines, pairs);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(u8(pairs[1].first), "b");
    EXPECT_EQ(u8(pairs[2].second), "3");
}

TEST(TxtFields, SplitIntoNumberedParts)
{
    Str a(u"A"), b(u"B"), c(u"C"), d(u"D"), e(u"E");
    // The last output takes the whole remainder, separators included.
    EXPECT_EQ(str_split2(u"x:y:z", u':', a, b), 2);
    EXPECT_EQ(u8(a), "x");
    EXPECT_EQ(u8(b), "y:z");

    b = u"kept";
    // Without a separator there is one part. The count tells the caller that the second output was
    // not written.
    EXPECT_EQ(str_split2(u"x", u':', a, b), 1);
    EXPECT_EQ(u8(a), "x");
    EXPECT_EQ(u8(b), "kept");

    a = u"kept";
    EXPECT_EQ(str_split2(u"", u':', a, b), 0);
    EXPECT_EQ(str_split2(nullptr, u':', a, b), 0);
    EXPECT_EQ(u8(a), "kept");

    // Empty parts count and are assigned, so b and c lose their earlier texts.
    EXPECT_EQ(str_split3(u"a::", u':', a, b, c), 3);
    EXPECT_EQ(u8(a) + "|" + u8(b) + "|" + u8(c), "a||");

    // This call also sets c to "3", which the four-part check below relies on.
    EXPECT_EQ(str_split5(u"1:2:3:4:5:6", u':', a, b, c, d, e), 5);
    EXPECT_EQ(u8(d), "4");
    EXPECT_EQ(u8(e), "5:6");

    EXPECT_EQ(str_split4(u"p:q", u':', a, b, c, d), 2);
    EXPECT_EQ(u8(c), "3");  // beyond the count: untouched
}

TEST(TxtFields, SplitIntoInts)
{
    int a = -1, b = -1, c = -1, d = -1;
    // The count covers parts, not numbers: the empty middle part is counted although b keeps its
    // -1.
    EXPECT_EQ(str_split3_ints(u"12,,-3", u',', a, b, c), 3);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -1);  // empty part: kept
    EXPECT_EQ(c, -3);

    EXPECT_EQ(str_split2_ints(u"7,8,9", u',', a, b), 2);
    EXPECT_EQ(b, 8);  // the last part "8,9" reads as far as it is a number

    // Numbers too large for an int are clamped to its limits, and a leading blank is skipped. A
    // part without digits stores 0, unlike an empty part, which stores nothing.
    EXPECT_EQ(str_split4_ints(u"99999999999x-99999999999x 5xz", u'x', a, b, c, d), 4);
    EXPECT_EQ(a, INT_MAX);
    EXPECT_EQ(b, INT_MIN);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(d, 0);  // no digits

    a = 42;
    EXPECT_EQ(str_split2_ints(u"", u',', a, b), 0);
    EXPECT_EQ(a, 42);
}

TEST(TxtFields, PairsAndTagPairs)
{
    struct pair_case {
        const char16_t* text;
        int want;
        const char* first;
        const char* second;
    };
    // In these rows the result equals the number of outputs that are not empty after the call.
    // That is why "" gives 1, from the untouched "old", and "a=" gives 1 although it has a
    // separator.
    const pair_case cases[] = {
        {u"a=b=c", 2, "a", "b=c"},
        {u"a", 2, "a", "old"},  // no separator: second is not assigned and still counts
        {u"=b", 1, "", "b"},
        {u"a=", 1, "a", ""},
        {u"", 1, "", "old"},
    };
    for (const pair_case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        Str first(u"old"), second(u"old");
        EXPECT_EQ(str_split_pair(c.text, first, second, u'='), c.want);
        EXPECT_EQ(u8(first), c.first);
        EXPECT_EQ(u8(second), c.second);
    }

    // Both angle brackets are required, otherwise the result is 0 and both outputs are empty. A
    // name alone gives 1.
    const pair_case tags[] = {
        {u"<a=b>", 2, "a", "b"}, {u"<x>", 1, "x", ""}, {u"<>", 0, "", ""},
        {u"a=b", 0, "", ""},     {u"<", 0, "", ""},     {u">", 0, "", ""},
        {u"<a=b", 0, "", ""},
    };
    for (const pair_case& c : tags) {
        SCOPED_TRACE(u8(c.text));
        Str name, value;
        EXPECT_EQ(str_split_tag_pair(c.text, name, value), c.want);
        EXPECT_EQ(u8(name), c.first);
        EXPECT_EQ(u8(value), c.second);
    }
}

TEST(TxtFields, NarrowSplitInTwo)
{
    StrA a("A"), b("B");
    // Null and empty texts return 0 and leave both outputs as they were, which the check of a
    // confirms.
    EXPECT_EQ(stra_split2(nullptr, a, b, ':'), 0);
    EXPECT_EQ(stra_split2("", a, b, ':'), 0);
    EXPECT_EQ(a.view(), "A");
    EXPECT_EQ(stra_split2("ab", a, b, ':'), 1);
    EXPECT_EQ(a.view(), "ab");
    EXPECT_EQ(b.view(), "B");
    EXPECT_EQ(stra_split2("a:b:c", a, b, ':'), 2);
    EXPECT_EQ(a.view(), "a");
    EXPECT_EQ(b.view(), "b:c");
}

}  // namespace
