// Str and StrA: exact growth, editing, searching, pieces, paths and placeholders.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/str.h"
#include "str_test_util.h"

namespace {

// A string with the given text and exactly the given capacity.
Str make(const char16_t* text, int32_t cap) {
    // Sets up enough room before the text goes in; cap counts the terminator as well, so "abc"
    // needs a cap of at least 4 to survive whole.
    Str s(cap);
    s.assign(text);
    // This comes last because assign keeps a larger buffer or grows a smaller one. A cap below
    // length plus one would cut the text here: 3 leaves two units of "abcdef".
    s.set_capacity(cap);
    return s;
}

// Capacity counts the terminating 0, and 4 is the smallest one handed out here: "abcdef" needs 6 +
// 1 = 7, while "ab" would need only 3 and still gets 4.
TEST(StrCapacity, NewAndCopiedStrings) {
    Str s;
    EXPECT_EQ(s.cap, 4);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(Str::copy(Str(u"abcdef")).cap, 7);
    EXPECT_EQ(Str::copy(Str(u"ab")).cap, 4);
    // The 50 belongs to the source alone. A copy is sized by its text, so the spare room is not
    // carried over.
    const Str big = make(u"ab", 50);
    const Str copied(big);  // the copy constructor is Str::copy
    EXPECT_EQ(copied.cap, 4);
    EXPECT_EQ(Str::of_char(u'x').cap, 4);
    EXPECT_EQ(Str::from_wcs(nullptr).cap, 4);
}

// Every growing operation grows to exactly what it needs, once.
TEST(StrCapacity, GrowingOperationsAreExact) {
    // text and cap describe the string before op runs, want and want_cap the string after it. Both
    // capacities include the terminator.
    struct row {
        const char* name;
        const char16_t* text;
        int32_t cap;
        std::function<void(Str&)> op;
        const char* want;
        int32_t want_cap;
    };
    // The expected capacity is the new length plus one: two inserts of "!!" into "a.b." give 4 + 4
    // + 1 = 9. assign_sub is sized by its source, 8 + 1 = 9, though it takes three units. In the
    // rows past 64 units, half is added instead: 65 + 32 = 97 and 100 + 50 = 150. The 70-unit
    // piece needs 71, far more than half on top of 4, so it gets exactly 71.
    const row rows[] = {
        {"assign empty keeps", u"abc", 50, [](Str& s) { s.assign(u""); }, "", 50},
        {"assign null keeps", u"abc", 50, [](Str& s) { s.assign(nullptr); }, "", 50},
        {"assign 60 units", u"", 50, [](Str& s) { s.assign(std::u16string(60, u'x').c_str()); },
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 61},
        {"assign fits", u"", 8, [](Str& s) { s.assign(u"abc"); }, "abc", 8},
        {"push_back", u"abc", 4, [](Str& s) { s.push_back(u'd'); }, "abcd", 5},
        {"push_back fits", u"ab", 4, [](Str& s) { s.push_back(u'c'); }, "abc", 4},
        {"append", u"abc", 4, [](Str& s) { s.append(u"de"); }, "abcde", 6},
        {"append_n", u"ab", 4, [](Str& s) { s.append_n(u'-', 3); }, "ab---", 6},
        {"append_n none", u"ab", 4, [](Str& s) { s.append_n(u'-', -2); }, "ab", 4},
        {"fill", u"", 4, [](Str& s) { s.fill(u'z', 5); }, "zzzzz", 6},
        {"insert", u"abc", 4, [](Str& s) { s.insert(u"XY", 1); }, "aXYbc", 6},
        {"prepend", u"abc", 4, [](Str& s) { s.prepend(Str(u"12")); }, "12abc", 6},
        {"replace grows once", u"aXa", 4, [](Str& s) { s.replace(u"a", u"bb", 1000000000); }, "bbXbb", 6},
        {"replace_max grows once", u"aXa", 4, [](Str& s) { s.replace_max(u"a", u"bb", 1000000000); }, "bbXbb", 6},
        {"insert_before_all", u"a.b.", 5, [](Str& s) { s.insert_before_all(u".", u"!!", 9); }, "a!!.b!!.", 9},
        {"replace_range", u"abcd", 5, [](Str& s) { s.replace_range(1, 2, u"WXYZ"); }, "aWXYZd", 7},
        {"assign_sub grows to the whole source", u"", 4, [](Str& s) { s.assign_sub(u"abcdefgh", 2, 3); }, "cde", 9},
        {"set_fmt", u"", 4, [](Str& s) { s.set_fmt(u"%d-%d", 100, 200); }, "100-200", 8},
        {"append_fmt", u"ab", 4, [](Str& s) { s.append_fmt(u"%03d", 7); }, "ab007", 6},
        {"prepend_fmt", u"ab", 4, [](Str& s) { s.prepend_fmt(u"%d:", 12); }, "12:ab", 6},
        {"reserve", u"ab", 4, [](Str& s) { s.reserve(10); }, "ab", 10},
        {"reserve never shrinks", u"ab", 10, [](Str& s) { s.reserve(5); }, "ab", 10},
        {"set_capacity shrinks and cuts", u"abcdef", 7, [](Str& s) { s.set_capacity(3); }, "ab", 3},
        {"reserve_for", u"", 4, [](Str& s) { s.reserve_for(u"abcdefg"); }, "", 8},
        {"set_int", u"", 4, [](Str& s) { s.set_int(-2147483647 - 1); }, "-2147483648", 12},
        // Past 64 units an append grows by half the capacity, so building a long text stays linear.
        {"append past 64 units", u"", 65, [](Str& s) { s.fill(u'a', 64); s.append(u"b"); },
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 97},
        {"push_back past 64 units", u"", 100, [](Str& s) { s.fill(u'a', 99); s.push_back(u'b'); },
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 150},
        {"append of a long piece", u"", 4, [](Str& s) { s.append(std::u16string(70, u'c').c_str()); },
         "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc", 71},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from a new string of known capacity, because want_cap depends on the
        // starting cap as well as on the text.
        Str s = make(r.text, r.cap);
        r.op(s);
        EXPECT_EQ(u8(s), r.want);
        EXPECT_EQ(s.cap, r.want_cap);
    }
}

// The length a string knows must follow every edit: an append after it lands at the real end.
TEST(StrLength, EveryEditLeavesTheEndWhereAppendsGo) {
    struct row {
        const char* name;
        const char16_t* text;
        std::function<void(Str&)> op;
        const char* want;  // the text before the appended "!"
    };
    // The rows with a 0 unit matter most: a counted view of five units, "ab", 0, "cd", must leave
    // a length of 2 and not 5, and pushing a 0 must leave the length at 3. Otherwise the "!" would
    // land behind a terminator and never show in the text.
    const row rows[] = {
        {"set_at 0 cuts", u"abcdef", [](Str& s) { s.set_at(2, 0); }, "ab"},
        {"set_at past the end", u"ab", [](Str& s) { s.reserve(8); s.set_at(2, u'c'); s.set_at(3, 0); }, "abc"},
        {"drop_back", u"abcdef", [](Str& s) { s.drop_back(4); }, "ab"},
        {"erase", u"abcdef", [](Str& s) { s.erase(1, 2); }, "adef"},
        {"erase_front", u"abcdef", [](Str& s) { s.erase_front(5); }, "f"},
        {"cut_after", u"abcdef", [](Str& s) { s.cut_after(0); }, "a"},
        {"trim", u"  ab  ", [](Str& s) { s.trim(); }, "ab"},
        {"remove_all", u"a-b-c", [](Str& s) { s.remove_all(u"-", 9); }, "abc"},
        {"remove_chars", u"a-b+c", [](Str& s) { s.remove_chars(u"-+"); }, "abc"},
        {"take_field", u"key=value", [](Str& s) { Str k; s.take_field(k, u'=', 0); }, "value"},
        {"replace shorter", u"aXaXa", [](Str& s) { s.replace(u"aX", u"", 9); }, "a"},
        {"replace_max", u"aaaa", [](Str& s) { s.replace_max(u"aa", u"b", 9); }, "bb"},
        {"insert_before_all", u"a.b", [](Str& s) { s.insert_before_all(u".", u"::", 9); }, "a::.b"},
        {"replace_range", u"abcdef", [](Str& s) { s.replace_range(1, 4, u"X"); }, "aXf"},
        {"remove_file_spec", u"dir/sub/file", [](Str& s) { s.remove_file_spec(); }, "dir/sub"},
        {"set_capacity cuts", u"abcdef", [](Str& s) { s.set_capacity(3); }, "ab"},
        {"assign_view with a 0 unit", u"zzzzzzzz", [](Str& s) { s.assign_view(std::u16string_view(u"ab\0cd", 5)); },
         "ab"},
        {"append_view with a 0 unit", u"ab", [](Str& s) { s.append_view(std::u16string_view(u"c\0d", 3)); }, "abc"},
        {"fill with 0", u"abc", [](Str& s) { s.fill(0, 3); }, ""},
        {"push_back 0", u"abc", [](Str& s) { s.push_back(0); }, "abc"},
        {"append_padded then the terminator", u"", [](Str& s) {
             // Makes room for the three padded units and the terminator that is put behind them by
             // hand.
             s.reserve(8);
             int32_t pos = 0;
             s.append_padded(pos, u"7", 3);
             // append_padded has moved pos from 0 to 3, so this 0 goes right behind "007" and
             // fixes where the next append starts.
             s.set_at(pos, 0);
         }, "007"},
        {"prepend_fmt", u"cd", [](Str& s) { s.prepend_fmt(u"%d", 12); }, "12cd"},
        {"placeholders", u"a{u=1}b", [](Str& s) {
             // The handler accepts the placeholder and gives empty text, so "{u=1}" vanishes and
             // the string gets shorter: "a{u=1}b" becomes "ab".
             s.expand_placeholders([](const Str&, const Str&, Str& out, void*) { out.assign(u""); return true; },
                                   nullptr);
         }, "ab"},
        {"move assignment", u"long text", [](Str& s) { s = Str(u"xy"); }, "xy"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Str s(r.text);
        (void)s.len();  // the length is known before the edit
        r.op(s);
        // The append goes by the length the string holds. A stale length would leave the mark
        // behind an earlier terminator or on top of live text.
        s.append(u"!");
        EXPECT_EQ(u8(s), std::string(r.want) + "!");
        // Compares the reported length with a separate scan of the buffer up to its first 0 unit.
        EXPECT_EQ(s.len(), static_cast<int32_t>(std::char_traits<char16_t>::length(s.c_str())));
    }
}

// Appending costs the same per piece however long the text already is: the work of 2n appends
// is about twice that of n (not four times), counted in units walked, copied and moved.
TEST(StrLength, AppendsAreAmortisedConstantTime) {
    // op gets the piece number as well, which only the append_fmt row uses, to make pieces of
    // varying length.
    struct row {
        const char* name;
        std::function<void(Str&, int32_t)> op;  // one append of piece i
    };
    const row rows[] = {
        {"append", [](Str& s, int32_t) { s.append(u"piece,"); }},
        {"push_back", [](Str& s, int32_t) { s.push_back(u'x'); }},
        {"append_fmt", [](Str& s, int32_t i) { s.append_fmt(u"%d,", i); }},
        {"append_n", [](Str& s, int32_t) { s.append_n(u'-', 3); }},
        {"operator+=", [](Str& s, int32_t) { s += Str(u"ab"); }},
    };
    // str_work is a running total, so the cost of one build is the difference between two
    // readings. Each build starts from an empty string and therefore pays for all of its growth
    // steps.
    auto work = [](const row& r, int32_t n) {
        const int64_t before = str_work();
        Str s;
        for (int32_t i = 0; i < n; ++i)
            r.op(s, i);
        return str_work() - before;
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const int64_t one = work(r, 20000), two = work(r, 40000);
        // The slack above 2 covers uneven growth steps and longer pieces. In the append_fmt row,
        // 20000 numbers with commas make 108890 units and 40000 make 228890, a ratio of about 2.1.
        // Copying the whole text at each append would come near 4 and fail.
        EXPECT_LE(static_cast<double>(two), 2.5 * static_cast<double>(one)) << one << " then " << two;
    }
    // The narrow string is measured by hand, since the rows above take operations on Str.
    StrA a;
    const int64_t before = str_work();
    for (int i = 0; i < 20000; ++i)
        a.append("piece,");
    const int64_t one = str_work() - before;
    StrA b;
    for (int i = 0; i < 40000; ++i)
        b.append("piece,");
    // The total since before includes the work on a, so taking off one leaves just the 40000
    // appends to b.
    EXPECT_LE(static_cast<double>(str_work() - before - one), 2.5 * static_cast<double>(one));
}

// Passes pointers into the string's own buffer as arguments. Each operation must still read the
// old text correctly while it moves units or replaces the buffer.
TEST(StrAssign, OwnBufferAndOwnTail) {
    Str s(u"hello");
    const int32_t cap = s.cap;
    s.assign(s.buf);
    EXPECT_EQ(u8(s), "hello");
    EXPECT_EQ(s.cap, cap);
    // Source and target overlap: "llo" moves two places to the front of the buffer it is read
    // from.
    s.assign(s.buf + 2);  // a tail of its own text
    EXPECT_EQ(u8(s), "llo");
    // The doubled text needs 6 + 1 = 7 units. If the buffer is replaced to make room, the argument
    // points into the old one, which has to stay readable until the copy is done.
    s.append(s.buf);  // appending itself survives the reallocation
    EXPECT_EQ(u8(s), "llollo");
    // Inserting at 0 shifts the text to the right, and the source "llo" at index 3 shifts with it.
    // It has to be taken as it was before the shift.
    s.insert(s.buf + 3, 0);
    EXPECT_EQ(u8(s), "llollollo");
}

TEST(StrMove, LeavesAValidEmptySource) {
    Str a(u"some text");
    Str b(std::move(a));
    EXPECT_EQ(u8(b), "some text");
    // The source keeps a usable buffer of the smallest capacity, so it can be appended to again
    // without being set up first.
    EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is specified
    EXPECT_EQ(a.cap, 4);
    a.append(u"again");
    EXPECT_EQ(u8(a), "again");
    Str& alias = a;
    a = std::move(alias);  // moving into itself keeps the text
    EXPECT_EQ(u8(a), "again");
    Str c(u"x");
    c = std::move(b);
    EXPECT_EQ(u8(c), "some text");
    EXPECT_TRUE(b.empty());
    // Fifty push_backs make the vector reallocate several times, which relocates the strings it
    // already holds.
    std::vector<Str> v;
    for (int i = 0; i < 50; ++i) v.push_back(str_fmt(u"%d", i));
    EXPECT_EQ(u8(v[49]), "49");
}

TEST(StrEdit, RemovalAndTruncation) {
    struct row {
        const char* name;
        const char16_t* text;
        std::function<void(Str&)> op;
        const char* want;
    };
    // erase takes a start and a count, but replace_range takes a first and a last index, both
    // included: (0, 1) on "abcdef" removes "ab". Counts that run past the end are clipped, zero or
    // negative drop_back counts change nothing, and cut_after keeps the unit at its index, so -1
    // empties the text. to_upper leaves the accented letter as it is.
    const row rows[] = {
        {"drop_back 10", u"abc", [](Str& s) { s.drop_back(10); }, ""},
        {"drop_back 0", u"abc", [](Str& s) { s.drop_back(0); }, "abc"},
        {"drop_back -1", u"abc", [](Str& s) { s.drop_back(-1); }, "abc"},
        {"drop_back 1", u"abc", [](Str& s) { s.drop_back(1); }, "ab"},
        {"erase inside", u"abcde", [](Str& s) { s.erase(1, 2); }, "ade"},
        {"erase to the end", u"abcde", [](Str& s) { s.erase(2, 3); }, "ab"},
        {"erase past the end", u"abcde", [](Str& s) { s.erase(2, 30); }, "ab"},
        {"erase_front", u"abcde", [](Str& s) { s.erase_front(2); }, "cde"},
        {"erase_front all", u"abcde", [](Str& s) { s.erase_front(9); }, ""},
        {"cut_after", u"abcde", [](Str& s) { s.cut_after(1); }, "ab"},
        {"cut_after -1", u"abcde", [](Str& s) { s.cut_after(-1); }, ""},
        {"cut_after beyond the buffer", u"abc", [](Str& s) { s.cut_after(4); }, "abc"},
        {"trim", u" \t ab c \r\n", [](Str& s) { s.trim(); }, "ab c"},
        {"trim blank only", u"  \t ", [](Str& s) { s.trim(); }, ""},
        {"to_upper", u"abz-\u00e9Q", [](Str& s) { s.to_upper(); }, "ABZ-\u00e9Q"},
        {"insert at 1", u"abc", [](Str& s) { s.insert(u"XY", 1); }, "aXYbc"},
        {"insert at the end", u"abc", [](Str& s) { s.insert(u"XY", 3); }, "abcXY"},
        {"insert past the end", u"abc", [](Str& s) { s.insert(u"XY", 9); }, "abcXY"},
        {"insert empty", u"abc", [](Str& s) { s.insert(u"", 1); }, "abc"},
        {"replace_range middle", u"abcdef", [](Str& s) { s.replace_range(1, 3, u"-"); }, "a-ef"},
        {"replace_range to the end", u"abcdef", [](Str& s) { s.replace_range(4, 5, u"XYZ"); }, "abcdXYZ"},
        {"replace_range by nothing", u"abcdef", [](Str& s) { s.replace_range(0, 1, u""); }, "cdef"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Str s(r.text);
        r.op(s);
        EXPECT_EQ(u8(s), r.want);
    }
}

TEST(StrEdit, CountedRemovalAndFields) {
    Str s(u"a-b-c-d");
    // The limit of 2 is used up by the first two dashes, so the third one stays.
    EXPECT_EQ(s.remove_all(u"-", 2), 2);
    EXPECT_EQ(u8(s), "abc-d");
    // An empty search text counts as no hit; it could otherwise match at every position without
    // getting any further.
    EXPECT_EQ(s.remove_all(u"", 5), 0);
    Str e;
    EXPECT_EQ(e.remove_all(u"x", 5), 0);

    Str t(u"h,e;l,l;o");
    // The argument is a set of single units, not a text to find: two commas and two semicolons
    // make four removals.
    EXPECT_EQ(t.remove_chars(u",;"), 4);
    EXPECT_EQ(u8(t), "hello");

    Str line(u"key=value=more");
    // Holds old text so that the failed call below can show that it leaves the output alone.
    Str field(u"old");
    EXPECT_FALSE(line.take_field(field, u'#', 0));
    EXPECT_EQ(u8(field), "old");
    EXPECT_TRUE(line.take_field(field, u'=', 0));
    EXPECT_EQ(u8(field), "key");
    EXPECT_EQ(u8(line), "value=more");
    Str mid_line(u"ab:cd:ef");
    // The search starts at index 3, just behind the first colon. The field "cd" and the colon
    // after it are taken out, and "ab:" in front of the start stays.
    EXPECT_TRUE(mid_line.take_field(field, u':', 3));
    EXPECT_EQ(u8(field), "cd");
    EXPECT_EQ(u8(mid_line), "ab:ef");
    Str neg(u"x;y");
    // A negative start is treated as 0, so the first field is taken.
    EXPECT_TRUE(neg.take_field(field, u';', -5));
    EXPECT_EQ(u8(field), "x");
}

TEST(StrSearch, RfindAndEquals) {
    const Str s(u"aaXaa");
    EXPECT_EQ(s.rfind(u"aa"), 3);
    EXPECT_EQ(Str(u"aaa").rfind(u"aa"), 1);  // overlapping hits count
    EXPECT_EQ(s.rfind(u"b"), -1);
    // An empty search text is reported as not found, not as a hit at the end.
    EXPECT_EQ(s.rfind(u""), -1);
    EXPECT_EQ(s.rfind_char(u'X'), 2);
    EXPECT_EQ(s.rfind_char(u'q'), -1);
    EXPECT_FALSE(Str(u"abc").equals(u"abcd"));
    EXPECT_FALSE(Str(u"abc").equals(u"abC"));
    EXPECT_TRUE(Str(u"abc").equals(Str(u"abc")));
    // Null compares equal to an empty string.
    EXPECT_TRUE(Str().equals(nullptr));
    EXPECT_TRUE(Str(u"abc").differs(u"ab"));
    EXPECT_TRUE(Str(u"abc") == u"abc");
    EXPECT_FALSE(u"abd" == Str(u"abc"));
}

// The two replacement engines differ when the new text contains the old one.
TEST(StrReplace, ReplaceAgainstReplaceMax) {
    struct row {
        const char16_t *text, *old_s, *new_s;
        int32_t n;
        const char* want_replace;
        int32_t count_replace;
        const char* want_max;
        int32_t count_max;
    };
    // With "a" to "xa" on "aa", replace goes on behind the new text and gives "xaxa". replace_max
    // looks at the new text again: "aa" becomes "xaa", then the "a" at index 1 is hit and gives
    // "xxaa". Even with a huge n it stops after two, the number of hits in the original text. The
    // row "aaaa" shows the same limit: it ends at "aa", although "aa" could be replaced once more.
    const row rows[] = {
        {u"abcab", u"ab", u"x", 1000000000, "xcx", 2, "xcx", 2},
        {u"abcab", u"ab", u"x", 1, "xcab", 1, "xcab", 1},
        {u"aa", u"a", u"xa", 2, "xaxa", 2, "xxaa", 2},
        {u"aa", u"a", u"xa", 1000000000, "xaxa", 2, "xxaa", 2},
        {u"aXa", u"a", u"bb", 1000000000, "bbXbb", 2, "bbXbb", 2},
        {u"aaaa", u"aa", u"a", 9, "aa", 2, "aa", 2},
        {u"abc", u"z", u"y", 9, "abc", 0, "abc", 0},
        {u"abc", u"", u"y", 9, "abc", 0, "abc", 0},
        {u"", u"a", u"y", 9, "", 0, "", 0},
        {u"abab", u"ab", u"", 0, "abab", 0, "abab", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(u8(r.text) + " / " + u8(r.old_s) + " -> " + u8(r.new_s));
        // Both engines edit in place, so each needs its own copy of the text.
        Str a(r.text), b(r.text);
        EXPECT_EQ(a.replace(r.old_s, r.new_s, r.n), r.count_replace);
        EXPECT_EQ(u8(a), r.want_replace);
        EXPECT_EQ(b.replace_max(r.old_s, r.new_s, r.n), r.count_max);
        EXPECT_EQ(u8(b), r.want_max);
    }
}

TEST(StrReplace, ArgumentsInsideTheOwnBuffer) {
    Str s(u"abab");
    EXPECT_EQ(s.replace(s.buf + 2, u"xyz12", 9), 2);  // old text "ab" read before the edit
    EXPECT_EQ(u8(s), "xyz12xyz12");
    Str t(u"a.b");
    // The inserted text is the whole string "a.b", which contains the dot being searched for. That
    // dot is not matched again, so the count is 1: "a" + "a.b" + ".b".
    EXPECT_EQ(t.insert_before_all(u".", t.buf, 5), 1);
    EXPECT_EQ(u8(t), "aa.b.b");
}

TEST(StrPieces, LeftMidSub) {
    const Str s(u"abcd");
    struct row {
        int32_t i, n;
        const char* want;
    };
    // A start at or past the end, or below 0, gives an empty piece, and a length that is too large
    // is clipped to what is left.
    for (const row& r : {row{1, 2, "bc"}, row{4, 1, ""}, row{-1, 2, ""}, row{2, 0, ""}, row{2, 99, "cd"}}) {
        SCOPED_TRACE(testing::Message() << r.i << "," << r.n);
        EXPECT_EQ(u8(s.mid(r.i, r.n)), r.want);
    }
    EXPECT_EQ(u8(s.left(3)), "abc");
    EXPECT_EQ(u8(s.left(9)), "abcd");
    EXPECT_EQ(u8(s.sub(1, 2)), "bc");
    EXPECT_EQ(s.at(1), u'b');
    // at_back counts from the last unit, starting at 0. Positions outside the text, such as 4 or
    // -1 here, give 0.
    EXPECT_EQ(s.at_back(0), u'd');
    EXPECT_EQ(s.at_back(3), u'a');
    EXPECT_EQ(s.at_back(4), 0);
    EXPECT_EQ(s.at_back(-1), 0);
}

TEST(StrPieces, AppendPaddedWritesWithoutTerminator) {
    Str s(16);
    // Puts ten units and their terminator in place. The two writes below cover indexes 1 to 9, so
    // this terminator at index 10 still ends the text.
    s.fill(u'#', 10);
    int32_t pos = 1;
    s.append_padded(pos, u"42", 4);
    EXPECT_EQ(pos, 5);
    // The width of 3 is a minimum: the longer "12345" is written in full, and pos moves on by
    // five.
    s.append_padded(pos, u"12345", 3);
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(u8(s), "#004212345");
}

TEST(StrCat, NewStringsFromParts) {
    const Str a(u"ab"), b(u"cd");
    EXPECT_EQ(u8(str_cat(a, b)), "abcd");
    EXPECT_EQ(u8(wcs_cat_str(u"x", b)), "xcd");
    EXPECT_EQ(u8(str_cat_wcs(Str(u"dir/"), u"file.txt")), "dir/file.txt");
    EXPECT_EQ(u8(char_cat_str(u'-', b)), "-cd");
    EXPECT_EQ(u8(str_cat_char(a, u'!')), "ab!");
    // Narrow text is read as UTF-8, so these two bytes become one unit.
    EXPECT_EQ(u8(ansi_cat_str("\xc3\xa9", b)), "\u00e9cd");
    EXPECT_EQ(u8(str_cat_ansi(a, "/x")), "ab/x");
    EXPECT_EQ(u8(str_from_char('Q')), "Q");
    EXPECT_EQ(u8(path_join_narrow(Str(u"saves/"), "ver.txt")), "saves/ver.txt");
    EXPECT_EQ(u8(str_from_wcs(nullptr)), "");
    EXPECT_EQ(u8(str_from_ansi("\xe2\x82\xac")), "\u20ac");
    // The first argument becomes an element of its own in front of the list; it is not joined to
    // each entry.
    const std::vector<Str> v = str_vec_cat(a, {b, Str(u"ef")});
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(u8(v[0]) + u8(v[1]) + u8(v[2]), "abcdef");
    Str w;
    w.assign_ansi("k\xc3\xa9y");
    w.append_ansi("\xff");  // not UTF-8: one replacement character
    EXPECT_EQ(w.view(), std::u16string_view(u"k\u00e9y\uFFFD"));
}

TEST(StrPath, AddSlash) {
    struct row {
        const char16_t* text;
        const char* want;
    };
    // Either kind of slash at the end counts, so none is added after a backslash. An empty text
    // becomes "/", which callers must allow for if empty means the current directory.
    for (const row& r : {row{u"dir", "dir/"}, row{u"dir\\", "dir\\"}, row{u"dir/", "dir/"}, row{u"", "/"}}) {
        Str s(r.text);
        s.add_slash();
        EXPECT_EQ(u8(s), r.want) << u8(r.text);
    }
}

TEST(StrPath, RemoveFileSpec) {
    struct row {
        const char16_t* text;
        const char* want;
    };
    // The separator goes along with the name, except at a root: "/ombrath" keeps "/" and
    // "C:\x.exe" keeps "C:\". A text with no separator is all file name and becomes empty.
    const row rows[] = {
        {u"/opt/game/ombrath", "/opt/game"}, {u"/opt/game/", "/opt/game"}, {u"/ombrath", "/"},
        {u"C:\\games\\x.exe", "C:\\games"},  {u"C:\\x.exe", "C:\\"},      {u"ombrath", ""},
        {u"", ""},
    };
    for (const row& r : rows) {
        Str s(r.text);
        s.remove_file_spec();
        EXPECT_EQ(u8(s), r.want) << u8(r.text);
    }
}

// Handler that names every placeholder "u" after the word "name".
bool name_handler(const Str& name, const Str&, Str& out, void* user) {
    // Counts each call before the name is checked, so refused placeholders are counted too. user
    // must point to an int.
    ++*static_cast<int*>(user);
    // Returning false leaves the placeholder in the text as it was written.
    if (!name.equals(u"u")) return false;
    out.assign(u"name");
    return true;
}

// Handler whose output looks like a placeholder: it must not be expanded again.
bool recursive_handler(const Str&, const Str& value, Str& out, void*) {
    out.set_fmt(u"{x=%s}", value);
    return true;
}

TEST(StrPlaceholders, ExpandsQualifyingPlaceholdersOnly) {
    int calls = 0;
    Str s(u"{u=1} and {u=2}");
    s.expand_placeholders(name_handler, &calls);
    EXPECT_EQ(u8(s), "name and name");
    EXPECT_EQ(calls, 2);

    calls = 0;
    // These lack a name, a value, an equals sign and a closing brace, in that order. None of them
    // reaches the handler, which is why calls stays 0.
    Str bad(u"{=x}{x=}{ab}{u=1");
    bad.expand_placeholders(name_handler, &calls);
    EXPECT_EQ(u8(bad), "{=x}{x=}{ab}{u=1");
    EXPECT_EQ(calls, 0);

    calls = 0;
    Str skip(u"{k=v}{u=w}");
    skip.expand_placeholders(name_handler, &calls);
    EXPECT_EQ(u8(skip), "{k=v}name");

    // The scan has to go on behind the inserted text. This handler always returns another
    // placeholder, so scanning its output again would never come to an end.
    Str again(u"{a=1}-{b=2}");
    again.expand_placeholders(recursive_handler, nullptr);
    EXPECT_EQ(u8(again), "{x=1}-{x=2}");
}

TEST(StrPlaceholders, TaleTextParse) {
    tale_text_t tale;
    // Leftover state from an earlier text: parsing has to reset the current page and drop the old
    // pages instead of adding to them.
    tale.page = 3;
    tale.pages.emplace_back(u"stale");
    // The picture placeholder is taken out and "a" and "b" close up around it, while {p} starts a
    // new page.
    tale_text_parse(Str(u"a{ilu=x}b{p}c"), tale);
    EXPECT_EQ(u8(tale.illustration), "ilus/x");
    ASSERT_EQ(tale.pages.size(), 2u);
    EXPECT_EQ(u8(tale.pages[0]), "ab");
    EXPECT_EQ(u8(tale.pages[1]), "c");
    EXPECT_EQ(tale.page, 0);

    // This text names no picture, so the earlier one must be cleared. Two cuts give three pages,
    // the last of them empty because nothing follows the final {p}.
    tale_text_parse(Str(u"one{p}two{p}"), tale);
    EXPECT_EQ(u8(tale.illustration), "");
    ASSERT_EQ(tale.pages.size(), 3u);
    EXPECT_EQ(u8(tale.pages[0]), "one");
    EXPECT_EQ(u8(tale.pages[1]), "two");
    EXPECT_EQ(u8(tale.pages[2]), "");

    tale_text_parse(Str(u"{p}{p}"), tale);
    EXPECT_EQ(tale.pages.size(), 3u);
    tale_text_parse(Str(u"plain"), tale);
    ASSERT_EQ(tale.pages.size(), 1u);
    EXPECT_EQ(u8(tale.pages[0]), "plain");
}

TEST(StrOrder, MapsSortByTheCollation) {
    std::map<Str, int> m;
    for (const char16_t* k : {u"b", u"B", u"a", u"A", u"_x", u"10", u"ab"}) m[Str(k)] = 1;
    std::string order;
    for (const auto& [k, v] : m) order += u8(k) + " ";
    // The underscore sorts before digits and digits before letters. Case decides only between
    // otherwise equal texts, lower case first, so "ab" falls between "A" and "b", where plain code
    // unit order would put "B" before "a".
    EXPECT_EQ(order, "_x 10 a A ab b B ");
    // std::map needs a strict order: a key that compared less than itself would break look-ups and
    // inserts.
    EXPECT_FALSE(str_less(Str(u"a"), Str(u"a")));
}

TEST(StrA, GrowthAndAssignment) {
    StrA a;
    EXPECT_EQ(a.cap, 4);
    a.assign("hello");
    EXPECT_EQ(a.cap, 6);
    a.append(" world");
    EXPECT_EQ(a.cap, 12);
    EXPECT_EQ(a.view(), "hello world");
    EXPECT_EQ(StrA::copy(a).cap, 12);
    EXPECT_EQ(StrA::copy(StrA("ab")).cap, 4);
    // Null empties the text but keeps the buffer, so the capacity stays at 12.
    a.assign(nullptr);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.cap, 12);
    a.assign("abcdef");
    // Four units leave room for three characters and the terminator, so "abcdef" is cut to "abc".
    a.set_capacity(4);
    EXPECT_EQ(a.view(), "abc");
    a.assign(a.buf + 1);
    EXPECT_EQ(a.view(), "bc");
    StrA b(std::move(a));
    EXPECT_EQ(b.view(), "bc");
    EXPECT_TRUE(a.empty());
}

}  // namespace

// Tale texts: which placeholders pick the picture, which stay, and where the pages are cut.
TEST(StrPlaceholders, TaleTextRows) {
    struct row_t {
        const char16_t* text;
        const char* pic;
        std::vector<std::string> pages;
    };
    // Just {ilu=...} with a value and {p} are consumed; other placeholders stay in the page text,
    // and so does an {ilu=x} nested behind another open brace. With two pictures the last one
    // wins. Even an empty text gives one page, so pages is not empty in any row.
    const row_t rows[] = {
        {u"no pages at all", "", {"no pages at all"}},
        {u"{ilu=x}a{p}b", "ilus/x", {"a", "b"}},
        {u"{a=}", "", {"{a=}"}},
        {u"{=b}", "", {"{=b}"}},
        {u"{ilu=}", "", {"{ilu=}"}},
        {u"{ilu=x", "", {"{ilu=x"}},
        {u"{a{ilu=x}}", "", {"{a{ilu=x}}"}},
        {u"{{ilu=x}}c", "", {"{{ilu=x}}c"}},
        {u"{ilu=x}{ilu=y}", "ilus/y", {""}},
        {u"{name=Bo} went{p}{ilu=x}", "ilus/x", {"{name=Bo} went", ""}},
        {u"", "", {""}},
    };
    for (const row_t& r : rows) {
        // A new tale for each row keeps the picture and pages of one row from hiding a failure in
        // the next.
        tale_text_t tale;
        tale_text_parse(Str(r.text), tale);
        SCOPED_TRACE(u8(Str(r.text)));
        EXPECT_EQ(u8(tale.illustration), r.pic);
        // Converts the pages to narrow strings, so that one comparison checks their number, order
        // and text.
        std::vector<std::string> got;
        for (const Str& p : tale.pages)
            got.push_back(u8(p));
        EXPECT_EQ(got, r.pages);
        EXPECT_EQ(tale.page, 0);
    }
}
