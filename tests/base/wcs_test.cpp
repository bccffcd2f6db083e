// Searching and in-place editing routines on wide text buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/wcs.h"
#include "str_test_util.h"

namespace {

// A writable buffer with room to grow, holding a text.
struct buffer {
    // The routines edit in place and are given no capacity, so the buffer must hold the longest
    // result of a test. It has room for 63 units and the terminator.
    char16_t data[64] = {};
    // The extra unit copies the terminator, and the factor 2 is the size of a char16_t in bytes.
    explicit buffer(const char16_t* s) { std::memcpy(data, s, (static_cast<size_t>(wcs_len(s)) + 1) * 2); }
};

TEST(WcsSearch, FindCountAndEnds) {
    EXPECT_EQ(wcs_find_char_from(u"abcabc", u'b', 0), 1);
    // The start is an offset, but the result still counts from the beginning of the text. A start
    // at or behind the end finds nothing.
    EXPECT_EQ(wcs_find_char_from(u"abcabc", u'b', 2), 4);
    EXPECT_EQ(wcs_find_char_from(u"abc", u'a', 3), -1);
    EXPECT_EQ(wcs_find_char_from(u"abc", u'a', 99), -1);
    EXPECT_EQ(wcs_find_char_from(u"", u'a', 0), -1);
    EXPECT_EQ(wcs_find_char_from(nullptr, u'a', 0), -1);

    EXPECT_EQ(wcs_count(u"aaaa", u"aa"), 2);  // non-overlapping
    EXPECT_EQ(wcs_count(u"abcab", u"ab"), 2);
    EXPECT_EQ(wcs_count(u"ab", u"abc"), 0);
    EXPECT_EQ(wcs_count(u"", u"a"), 0);
    // An empty part counts as no occurrence, although the prefix and suffix tests below accept it.
    EXPECT_EQ(wcs_count(u"abc", u""), 0);
    EXPECT_EQ(wcs_count_char(u"a,b,,c", u','), 3);

    const char16_t* text = u"aaa";
    // Counting from the left would find only the hit at index 0; the search from the right must
    // find the one at index 1.
    EXPECT_EQ(wcs_rfind(text, u"aa"), text + 1);  // overlapping hits count
    EXPECT_EQ(wcs_rfind(text, u"b"), nullptr);
    EXPECT_EQ(wcs_rfind(text, u""), nullptr);

    struct row {
        const char16_t *text, *part;
        bool starts, ends;
    };
    // An empty part matches at both ends, even in an empty text, and a part longer than the text
    // never matches.
    const row rows[] = {
        {u"abc", u"ab", true, false}, {u"abc", u"bc", false, true},   {u"aaa", u"aa", true, true},
        {u"abc", u"", true, true},    {u"ab", u"abc", false, false}, {u"", u"", true, true},
        {u"", u"a", false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(u8(r.text) + " / " + u8(r.part));
        EXPECT_EQ(wcs_starts_with(r.text, r.part), r.starts);
        EXPECT_EQ(wcs_ends_with(r.text, r.part), r.ends);
    }
    EXPECT_TRUE(wcs_ends_with_char(u"ab/", u'/'));
    EXPECT_FALSE(wcs_ends_with_char(u"", u'/'));
}

TEST(WcsEdit, EditingRoutines) {
    struct row {
        const char* name;
        const char16_t* text;
        // One signature serves all rows. Routines whose result is not tested are wrapped with ",
        // 0", so the expected result there is 0.
        std::function<int32_t(char16_t*)> op;
        const char* want;
        int32_t result;
    };
    // Positions and counts outside the text are limited to it. The two replace rows differ in
    // where the search resumes: replacing the first n hits the 'a' just written and gives "xxaa",
    // while replacing all moves past the new text and gives "xaxa". Removing "ab" from "aabb"
    // joins a new "ab", which stays because the search does not step back. The trim rows also show
    // that U+3000 counts as a blank.
    const row rows[] = {
        {"erase inside", u"abcde", [](char16_t* t) { return wcs_erase_at(t, 1, 2); }, "ade", 3},
        {"erase to the end", u"abcde", [](char16_t* t) { return wcs_erase_at(t, 3, 5); }, "abc", 3},
        {"erase past the end", u"abc", [](char16_t* t) { return wcs_erase_at(t, 7, 1); }, "abc", 3},
        {"insert copies", u"ad", [](char16_t* t) { return wcs_insert_copies(t, 1, u"bc", 2), 0; }, "abcbcd", 0},
        {"insert copies below 0", u"ab", [](char16_t* t) { return wcs_insert_copies(t, -3, u"x", 1), 0; }, "xab", 0},
        {"insert copies past the end", u"ab", [](char16_t* t) { return wcs_insert_copies(t, 9, u"x", 3), 0; },
         "abxxx", 0},
        {"insert nothing", u"ab", [](char16_t* t) { return wcs_insert_copies(t, 1, u"", 3), 0; }, "ab", 0},
        {"replace first n", u"aa", [](char16_t* t) { return wcs_replace_first_n(t, u"a", u"xa", 1000); }, "xxaa", 2},
        {"replace all", u"aa", [](char16_t* t) { return wcs_replace_all(t, u"a", u"xa", 1000); }, "xaxa", 2},
        {"replace all shrinking", u"abcabcab", [](char16_t* t) { return wcs_replace_all(t, u"abc", u"-", 9); },
         "--ab", 2},
        {"replace all limited", u"a.a.a", [](char16_t* t) { return wcs_replace_all(t, u".", u"::", 1); }, "a::a.a", 1},
        {"replace all empty old", u"abc", [](char16_t* t) { return wcs_replace_all(t, u"", u"x", 5); }, "abc", 0},
        {"remove char", u"a-b-c-d", [](char16_t* t) { return wcs_remove_char(t, u'-', 2); }, "abc-d", 2},
        {"remove all at the same place", u"aabb", [](char16_t* t) { return wcs_remove_all(t, u"ab", 9); }, "ab", 1},
        {"remove all", u"xaxbx", [](char16_t* t) { return wcs_remove_all(t, u"x", 9); }, "ab", 3},
        {"insert before all", u"a,b,c", [](char16_t* t) { return wcs_insert_before_all(t, u",", u" ", 9); },
         "a ,b ,c", 2},
        {"insert before first", u"a,b,c", [](char16_t* t) { return wcs_insert_before_all(t, u",", u"[", 1); },
         "a[,b,c", 1},
        {"replace char", u"a.b.c.", [](char16_t* t) { return wcs_replace_char(t, u'.', u'/', 2); }, "a/b/c.", 2},
        {"trim left", u" \t x ", [](char16_t* t) { return wcs_trim_left(t), 0; }, "x ", 0},
        {"trim right", u" x \r\n", [](char16_t* t) { return wcs_trim_right(t), 0; }, " x", 0},
        {"trim blanks only", u" \u3000\t", [](char16_t* t) { return wcs_trim_left(t), 0; }, "", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets a fresh copy, because the operation writes to its argument and the row's
        // literal must not be changed.
        buffer b(r.text);
        EXPECT_EQ(r.op(b.data), r.result);
        EXPECT_EQ(u8(b.data), r.want);
    }
}

TEST(WcsEdit, LengthsNeededForGrowth) {
    // The result includes the terminator: 3 units, plus 1 for each of two replacements, plus 1
    // makes 6. With a limit of one replacement it is 5. Zero means that the text does not grow.
    EXPECT_EQ(wcs_replace_len(u"aXa", u"a", u"bb", 9), 6);
    EXPECT_EQ(wcs_replace_len(u"aXa", u"a", u"bb", 1), 5);
    EXPECT_EQ(wcs_replace_len(u"aXa", u"a", u"b", 9), 0);   // not longer
    EXPECT_EQ(wcs_replace_len(u"XYZ", u"a", u"bb", 9), 0);  // no occurrence
    // Two commas with two units inserted before each give 5 + 4 + 1 = 10; one comma gives 5 + 2 +
    // 1 = 8.
    EXPECT_EQ(wcs_insert_before_len(u"a,b,c", u",", u"--", 9), 10);
    EXPECT_EQ(wcs_insert_before_len(u"a,b,c", u",", u"--", 1), 8);
    EXPECT_EQ(wcs_insert_before_len(u"abc", u",", u"--", 9), 0);
}

TEST(WcsEdit, NullAndEmptyTextsAreSafe) {
    EXPECT_EQ(wcs_replace_all(nullptr, u"a", u"b", 1), 0);
    EXPECT_EQ(wcs_remove_all(nullptr, u"a", 1), 0);
    EXPECT_EQ(wcs_replace_char(nullptr, u'a', u'b', 1), 0);
    EXPECT_EQ(wcs_erase_at(nullptr, 0, 1), 0);
    EXPECT_EQ(wcs_insert_before_all(nullptr, u"a", u"b", 1), 0);
    wcs_trim_left(nullptr);
    wcs_trim_right(nullptr);
    // The array holds nothing but the terminator, so there is no room for even one more unit.
    char16_t empty[1] = {};
    EXPECT_EQ(wcs_replace_first_n(empty, u"a", u"b", 1), 0);
    EXPECT_EQ(wcs_erase_at(empty, 0, 5), 0);
}

TEST(WcsEdit, NarrowTrimAndCopies) {
    // An array is needed here, since the trims modify the text and a literal must not be written
    // to.
    char n[] = " \t ab \n";
    sz_trim_right(n);
    sz_trim_left(n);
    EXPECT_STREQ(n, "ab");
    EXPECT_EQ(u8(str_trimmed(u"  x y  ")), "x y");
    EXPECT_EQ(u8(str_trimmed(nullptr)), "");
    const char16_t* src = u"abcdef";
    char16_t out[8];
    // The end pointer is inclusive: offsets 1 to 3 copy three units. The output array starts
    // uninitialized, so the routine has to write the terminator itself. A reversed range gives an
    // empty text.
    wcs_copy_range(out, src + 1, src + 3);
    EXPECT_EQ(u8(out), "bcd");
    wcs_copy_range(out, src + 3, src + 1);
    EXPECT_EQ(u8(out), "");
}

TEST(WcsEdit, StripDelimited) {
    struct row {
        const char16_t* text;
        const char* want;
    };
    // Inside a tag, a '>' between quotes does not close it, so the link row loses the whole tag.
    // Outside tags the quote characters are removed but their content stays. An opening '<' that
    // is never closed removes everything up to the end, which leaves "a ".
    const row rows[] = {
        {u"<b>bold</b> text", "bold text"},
        {u"<a href=\"x>y\">link</a>", "link"},
        {u"<a t='>'>q</a>", "q"},
        {u"say \"hi\" 'there'", "say hi there"},
        {u"a < b", "a "},
        {u"", ""},
    };
    for (const row& r : rows) EXPECT_EQ(u8(str_strip_delimited(r.text, u'<', u'>')), r.want) << u8(r.text);
}

}  // namespace
