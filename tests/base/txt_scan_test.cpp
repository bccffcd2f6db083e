// The cursor scanner: plain, quoted and bracketed values and "name=value" pairs.
#include <string>

#include <gtest/gtest.h>

#include "base/txt.h"
#include "txt_test_util.h"

using txt_test::u8;

namespace {

// Position of a cursor inside its text.
int pos(const char16_t* text, const char16_t* cur)
{
    // Pointer subtraction counts char16_t units, not bytes, and is only defined when both pointers
    // lie in the same text.
    return static_cast<int>(cur - text);
}

TEST(TxtScan, UntilAnyStopsAtADelimiterOrTheEnd)
{
    struct any_case {
        const char16_t* text;
        int flags;
        int want;
        const char* out;
        char16_t stop;
        int end;  // cursor position afterwards
    };
    // A delimiter is passed but not stored: "ab cd" stops at index 2, so the result is 2 and the
    // cursor ends at 3. At the end of the text the cursor rests on the terminator and stop is 0.
    // With k_scan_fail_at_end the result turns to -1, yet the output still holds what was read.
    const any_case cases[] = {
        {u"ab cd", 0, 2, "ab", u' ', 3},
        {u">x", 0, 0, "", u'>', 1},
        {u"abc", 0, 3, "abc", 0, 3},
        {u"abc", k_scan_fail_at_end, -1, "abc", 0, 3},
        {u"", 0, 0, "", 0, 0},
        {u"", k_scan_fail_at_end, -1, "", 0, 0},
    };
    for (const any_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + " flags " + std::to_string(c.flags));
        const char16_t* cur = c.text;
        // The old content shows that a scan finding nothing still clears the output, as the ">x"
        // and empty rows require.
        Str out(u"stale");
        char16_t stop = u'?';
        EXPECT_EQ(scan_until_any(cur, out, u" >", c.flags, &stop), c.want);
        EXPECT_EQ(u8(out), c.out);
        EXPECT_EQ(stop, c.stop);
        EXPECT_EQ(pos(c.text, cur), c.end);
    }
}

TEST(TxtScan, RepeatedScansNeverPassTheTerminator)
{
    const char16_t* text = u"a";
    const char16_t* cur = text;
    Str out;
    // The first scan uses up "a"; the later calls start on the terminator. Stepping over it would
    // make the next call read outside the array, so the cursor must stay at text + 1.
    for (int i = 0; i < 3; ++i) {
        scan_until_any(cur, out, u",", 0, nullptr);
        scan_until_char(cur, out, u',');
        scan_until(cur, out, [](const char16_t* p) { return *p == u','; });
        scan_value(cur, out, u",", 0, nullptr);
        EXPECT_EQ(cur, text + 1);
    }
    // A null cursor stays null. The two scanners report it differently: 0 for the delimiter set,
    // -1 for the single character.
    const char16_t* none = nullptr;
    EXPECT_EQ(scan_until_any(none, out, u",", 0, nullptr), 0);
    EXPECT_EQ(scan_until_char(none, out, u','), -1);
    EXPECT_EQ(none, nullptr);
}

TEST(TxtScan, UntilCharAndUntilPredicate)
{
    const char16_t* text = u"key:rest";
    const char16_t* cur = text;
    Str out;
    EXPECT_EQ(scan_until_char(cur, out, u':'), 3);
    EXPECT_EQ(u8(out), "key");
    EXPECT_EQ(pos(text, cur), 4);
    // No colon is left, so the result is -1, but the remaining text is still delivered.
    EXPECT_EQ(scan_until_char(cur, out, u':'), -1);
    EXPECT_EQ(u8(out), "rest");

    const char16_t* t2 = u"abc123";
    cur = t2;
    EXPECT_EQ(scan_until(cur, out, [](const char16_t* p) { return *p >= u'0' && *p <= u'9'; }), 3);
    EXPECT_EQ(u8(out), "abc");
    EXPECT_EQ(pos(t2, cur), 3);  // stays on the unit that satisfied the test
    EXPECT_EQ(scan_until(cur, out, [](const char16_t*) { return false; }), -1);
    EXPECT_EQ(u8(out), "123");
}

TEST(TxtScan, Bracketed)
{
    // Two opening brackets, three units of content and two closing brackets put the cursor at 7,
    // on the 'x'.
    const char16_t* text = u"[[a b]]x";
    const char16_t* cur = text;
    Str out;
    int len = -1;
    EXPECT_TRUE(scan_bracketed(cur, out, &len));
    EXPECT_EQ(u8(out), "a b");
    EXPECT_EQ(len, 3);
    EXPECT_EQ(pos(text, cur), 7);

    // Failure is all or nothing: cursor and output keep their values, so a caller can try another
    // form from the same place. "[[a]" fails because a single bracket does not close it.
    for (const char16_t* bad : {u"[[abc", u"[x]]", u"", u"[[a]"}) {
        SCOPED_TRACE(u8(bad));
        cur = bad;
        out = u"kept";
        EXPECT_FALSE(scan_bracketed(cur, out, &len));
        EXPECT_EQ(cur, bad);
        EXPECT_EQ(u8(out), "kept");
    }
}

TEST(TxtScan, Values)
{
    struct value_case {
        const char16_t* text;
        int flags;
        int want;
        const char* out;
        char16_t stop;
        int end;
    };
    // After a closing quote the delimiter is passed too: in the first row '>' is at index 5 and
    // the cursor ends at 6. The other kind of quote is plain content. An empty quoted part is
    // skipped when more follows, so "tail" or the bracketed "b" becomes the value. An unclosed
    // quote fails and leaves stop alone, while an unclosed "[[" is read as plain text up to '>'.
    const value_case cases[] = {
        {u"\"x y\">z", 0, 3, "x y", u'>', 6},
        {u"'a\"b' c", 0, 3, "a\"b", u' ', 6},
        {u"\"x y\"", 0, 3, "x y", 0, 5},  // the terminator is stored but not passed
        {u"\"\"tail>", 0, 4, "tail", u'>', 7},
        {u"\"\"[[b]]>", 0, 1, "b", u'>', 8},
        {u"\"open", 0, -1, "open", u'?', 5},
        {u"[[a>b]]>", 0, 3, "a>b", u'>', 8},
        {u"[[a>b", 0, 3, "[[a", u'>', 4},
        {u"plain>", 0, 5, "plain", u'>', 6},
        {u"plain", k_scan_fail_at_end, -1, "plain", 0, 5},
    };
    for (const value_case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        const char16_t* cur = c.text;
        Str out;
        char16_t stop = u'?';
        EXPECT_EQ(scan_value(cur, out, u" >", c.flags, &stop), c.want);
        EXPECT_EQ(u8(out), c.out);
        EXPECT_EQ(stop, c.stop);
        EXPECT_EQ(pos(c.text, cur), c.end);
    }
}

TEST(TxtScan, Pairs)
{
    struct pair_case {
        const char16_t* text;
        int flags;
        int want;
        const char* name;
        const char* value;
        char16_t stop;
    };
    // The result is 2 for a name with a separator, 1 for a name alone and 0 for failure. "a="
    // shows the flag at work: an empty value at the end gives 2 without it and 0 with it, whereas
    // a lone "x" gives 1 either way. On 0 the stop character is untouched, but the old value is
    // cleared.
    const pair_case cases[] = {
        {u"c=\"x y\">", 0, 2, "c", "x y", u'>'},
        {u"x y", 0, 1, "x", "", u' '},
        {u"x", 0, 1, "x", "", 0},
        {u"x", k_scan_fail_at_end, 1, "x", "", 0},
        {u"=v", 0, 0, "", "", u'?'},
        {u"", 0, 0, "", "", u'?'},
        {u"a=\"open", 0, 0, "a", "", u'?'},
        {u"a=[[b c]] d", 0, 2, "a", "b c", u' '},
        {u"a=", 0, 2, "a", "", 0},
        {u"a=", k_scan_fail_at_end, 0, "a", "", u'?'},
        {u"w=12>", 0, 2, "w", "12", u'>'},
    };
    for (const pair_case& c : cases) {
        SCOPED_TRACE(u8(c.text) + " flags " + std::to_string(c.flags));
        const char16_t* cur = c.text;
        Str name(u"old"), value(u"old");
        char16_t stop = u'?';
        EXPECT_EQ(str_scan_pair(cur, name, value, u'=', u" >", c.flags, &stop), c.want);
        EXPECT_EQ(u8(name), c.name);
        EXPECT_EQ(u8(value), c.value);
        EXPECT_EQ(stop, c.stop);
    }
}

TEST(TxtScan, PairsOfATagInARow)
{
    const char16_t* cur = u"a=1 b='x y' flag c=[[p q]]>rest";
    Str name, value;
    char16_t stop = 0;
    std::string seen;
    int r;
    while ((r = str_scan_pair(cur, name, value, u'=', u" >", 0, &stop)) > 0) {
        // Only a result of 2 adds "=", which keeps "flag" distinct from a name with an empty
        // value.
        seen += u8(name) + (r == 2 ? "=" + u8(value) : "") + "|";
        // The cursor is already past '>' here. Without the break, the next call would take "rest"
        // as one more name.
        if (stop == u'>')
            break;
    }
    EXPECT_EQ(seen, "a=1|b=x y|flag|c=p q|");
    EXPECT_EQ(u8(cur), "rest");
}

}  // namespace
