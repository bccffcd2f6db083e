// Mark-up snippets: exact mark-up of each builder, values that must not break their tags, the
// reduction to plain text, and the d20 roll modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/rnd.h"
#include "base/snippet.h"
#include "base/text_rec.h"

namespace {

// Text of a UTF-16 literal for trace messages.
std::string narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

TEST(Snippet, BuildersProduceTheirMarkup) {
    struct case_t {
        const char* what;
        // Every builder runs while the table is being filled, before the loop sets its first
        // trace.
        Str got;
        const char16_t* want;
    };
    // In the have/need rows the inner colour carries the result: 3 <= 5 is green, 3 >= 5 is red. A
    // title without a body comes back bare, without heading or icon. Null and empty texts count
    // alike in the mouse hints, and the rule line appears only if a hint is left. Enter and its
    // second code share one name, which is listed once. A key without a picture name falls back to
    // its decimal code, and a name holding > is quoted so that it cannot close the tag.
    const case_t cases[] = {
        {"heading", mk_heading(u"Title", u"ico/x", 3, 0xffeecc88), u"<h3 c=#ffeecc88><ico24=ico/x la=b> Title</h3>"},
        {"heading no icon", mk_heading(u"T", nullptr, 1, 0xff000000), u"<h1 c=#ff000000>T</h1>"},
        {"title body", mk_title_body(u"T", u"B", nullptr, 3), u"<h3 c=#ffeecc88>T</h3>B"},
        {"title only", mk_title_body(u"T", u"", u"ico/x", 3), u"T"},
        {"body only", mk_title_body(nullptr, u"B", nullptr, 3), u"B"},
        {"neither", mk_title_body(nullptr, nullptr, nullptr, 3), u""},
        {"big icon", mk_big_icon_block(u"T", u"B", u"ico/big"),
         u"<m><dy=-64><ico96=ico/big uh>\n<dy=8><h3 c=#ffeecc88>T</h3>B</m>"},
        {"caption", mk_caption_body(u"C", u"B"), u"<m c=ty f=+2>C</m>\n\nB"},
        {"label", mk_label_value(u"Gold", u"5"), u"<b>Gold: </b>5"},
        {"label ty", mk_label_value_ty(u"Gold", u"5"), u"<c=ty b>Gold: </c>5"},
        {"have need", mk_have_need(3, 5, true, 0x400000 | 0x800000), u" <c=g b><c=g>3</c>/5</c> "},
        {"cmp <=", mk_have_need_cmp(3, 5, 0, 2), u"<c=g b><c=g>3</c>/5</c>"},
        {"cmp >=", mk_have_need_cmp(3, 5, 0, 4), u"<c=g b><c=r>3</c>/5</c>"},
        {"cmp =", mk_have_need_cmp(3, 5, 0, 0), u"<c=g b><c=r>3</c>/5</c>"},
        {"cmp 0<", mk_have_need_cmp(0, 5, 0, 8), u"<c=g b><c=r>0</c>/5</c>"},
        {"icon 16", mk_icon(u"ico/a", nullptr, 16), u"<ico=ico/a>"},
        {"icon 24 tip", mk_icon(u"ico/a", u"T", 24), u"<ico24=ico/a t=\"T\">"},
        {"ico icon", mk_ico_icon(u"a", nullptr, 32), u"<ico32=ico/a>"},
        {"icon ex", mk_icon_ex(u"x", u"bg1", u"bd1", u"T", 16), u"<ico=x bg=bg1 bdr=bd1 t=\"T\">"},
        {"value", mk_value(-1.5, nullptr, nullptr, 0x20000000 | 0x20000 | 0x80000, 0), u"<c=#ffc0392b>-1.50</c>"},
        {"value icon", mk_value(15000, u"ico/g", u"n2", mk_sz_24, 0), u"<t=n2><ico24=ico/g> 15K</t>"},
        {"value after", mk_value(3, u"g", u"f", mk_v_ico_after | mk_v_no_space | mk_v_sign_col | mk_v_ico_bot, 0),
         u"<t=f><c=#ff66ee99>3<ico16=g la=b></c></t>"},
        {"value colour", mk_value(-2, u"g", nullptr, mk_v_no_font | mk_v_sign_col, 0xff112233),
         u"<c=#ff112233><ico16=g> -2</c>"},
        {"value zero", mk_value(0, nullptr, nullptr, mk_v_no_font | mk_v_no_icon | mk_v_sign_col, 0), u"0"},
        {"keys enter", mk_key_list_suffix({13, 0x40000058}), u" <c=a>(<c=ty b>Enter</c>)</c>"},
        {"keys esc space", mk_key_list_suffix({27, 32}), u" <c=a>(<c=ty b>ESC, Space</c>)</c>"},
        {"keys none", mk_key_list_suffix({}), u""},
        {"keys less-than", mk_key_list_suffix({'<', 'a'}), u" <c=a>(<c=ty b><<, A</c>)</c>"},
        {"cap a 24", mk_key_cap('a', mk_sz_24), u"<ico24=kb/k_a>"},
        {"cap tab", mk_key_cap(9, 0), u"<ico16=kb/k_tab>"},
        {"cap f3", mk_key_cap(0x4000003C, 0), u"<ico16=kb/k_f3>"},
        {"cap f11", mk_key_cap(0x40000044, 0), u"<ico16=kb/k_f11>"},
        {"cap kp minus", mk_key_cap(0x40000056, 0), u"<ico16=kb/k_->"},
        {"cap ctrl", mk_key_cap(0x400000E0, mk_sz_48), u"<img=kb/m_ctrl_32x16 la=c>"},
        {"cap mouse r", mk_key_cap(-7, mk_sz_32), u"<ico32=kb/m_r>"},
        {"cap greater", mk_key_cap('>', 0), u"<ico16=\"kb/k_>\">"},
        {"cap arrow", mk_key_cap(0x40000052, 0), u"<ico16=kb/k_1073741906>"},
        {"caps", mk_key_caps({'w', -5}, 0), u"<ico16=kb/k_w><ico16=kb/m_w>"},
        {"mouse right only", mk_mouse_hints(nullptr, u"Drop", u""), u"<hr><ico16=kb/m_r> <c=twa>Drop</c>"},
        {"mouse none", mk_mouse_hints(nullptr, nullptr, nullptr), u""},
        {"mouse two", mk_mouse_hints(u"Take", nullptr, u"Look"),
         u"<hr><ico16=kb/m_l> <c=twa>Take</c>\n<ico16=kb/m_m> <c=twa>Look</c>"},
    };
    for (const case_t& c : cases) {
        // Names the row in a failure, since the loop goes on after a mismatch.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want) << narrow(c.got.view());
    }
}

TEST(Snippet, KeyNames) {
    struct case_t {
        int key;
        const char16_t* want;
    };
    // Letters come out in upper case, and the function keys run without a gap from 0x4000003A (F1)
    // to 0x40000045 (F12). An unknown code becomes # and its decimal value, so there is a name for
    // it too.
    const case_t cases[] = {{27, u"ESC"}, {32, u"Space"}, {13, u"Enter"}, {0x40000058, u"Enter"}, {0x4000003A, u"F1"},
                            {0x40000045, u"F12"}, {'q', u"Q"}, {'7', u"7"}, {0x40000050, u"Left"}, {0x7FFFFFFF, u"#2147483647"}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(mk_key_name(c.key), c.want);
    }
}

TEST(Snippet, ValuesCannotBreakTheirTags) {
    struct case_t {
        const char16_t* tip;
        const char16_t* want;
    };
    // There is no escape inside a quoted value: the quote form is chosen by the value's content.
    const case_t tips[] = {
        {u"A \"big\" one", u"<ico=i t='A \"big\" one'>"},
        {u"it's \"x\"", u"<ico=i t=[[it's \"x\"]]>"},
        {u"a]] \"b' c", u"<ico=i t=\"a]] b' c\">"},
        {u"two  blanks > here", u"<ico=i t=\"two  blanks > here\">"},
    };
    for (const case_t& c : tips) {
        SCOPED_TRACE(narrow(c.tip));
        EXPECT_EQ(mk_icon(u"i", c.tip, 16), c.want);
    }
    // Icon names go unquoted unless they need it: a blank would end the value early, and a leading
    // quote would be taken for the start of a quoted one.
    EXPECT_EQ(mk_icon(u"my icon", nullptr, 16), u"<ico=\"my icon\">");
    EXPECT_EQ(mk_icon(u"'quoted", nullptr, 16), u"<ico=\"'quoted\">");
    Str line;
    mk_stat_line_tip(line, u"str", u"$a b", 12);
    EXPECT_EQ(line, u"<c=ty t=$str_nd></c> <r t=\"$a b\">12</r>\n");
    EXPECT_EQ(mk_escape(u"a<b </c> 1/*2*/"), u"a<<b <</c> 1/<z></z>*2*/");
    EXPECT_EQ(mk_attr_value(u"plain"), u"plain");
    // A value that starts with [[ would be read as the bracket form, so it is quoted.
    EXPECT_EQ(mk_attr_value(u"[[x"), u"\"[[x\"");
}

TEST(Snippet, PlainTextAndAppenders) {
    // With 1 the <r> and <x=40> tags become tabs, which keeps columns apart; with 0 they vanish
    // like other tags.
    EXPECT_EQ(mk_to_plain(u"a<r>5", 1), u"a\t5");
    EXPECT_EQ(mk_to_plain(u"a<r>5", 0), u"a5");
    EXPECT_EQ(mk_to_plain(u"<c=r>x</c><x=40>y", 1), u"x\ty");
    EXPECT_EQ(mk_to_plain(nullptr, 1), u"");
    // An unclosed tag swallows the rest of the text.
    EXPECT_EQ(mk_to_plain(u"a<b open tag never closed", 0), u"a");
    Str s;
    // With this flag a count of 1 adds nothing, while 3 is still written. The calls append, so the
    // text grows from one check to the next.
    mk_count_suffix(s, 1, 0x10000000);
    EXPECT_EQ(s, u"");
    mk_count_suffix(s, 3, 0x10000000 | 0x400000);
    EXPECT_EQ(s, u" <c=twa n>x3</c>");
    mk_count_suffix(s, 1, 0x8000000);
    EXPECT_EQ(s, u" <c=twa n>x3</c><c=twa n>x1</c>");
    Str t(u"<ico24=a><ico64=b><ico=c><ico32=d>");
    // Works in place. Size 16 is the tag without a number, so <ico24=a> becomes <ico=a>, and the
    // second call can turn it back into 24. The 32 icon keeps its size in both calls.
    mk_icon_resize(t, 16);
    EXPECT_EQ(t, u"<ico=a><ico=b><ico=c><ico32=d>");
    mk_icon_resize(t, 24);
    EXPECT_EQ(t, u"<ico24=a><ico24=b><ico24=c><ico32=d>");
    struct size_case_t {
        int flags, want;
    };
    // The second argument is the size used when no flag chooses one. Where flags meet, one wins:
    // 0x800 alone gives 64, but 20 together with 0x4000000.
    const size_case_t sizes[] = {{0, 7}, {0x80, 16}, {0x4000000 | 0x800, 20}, {0x100 | 0x200, 24}, {0x400, 48}, {0x800, 64}};
    for (const auto& c : sizes) EXPECT_EQ(ico_size_for(c.flags, 7), c.want) << c.flags;
}

TEST(Snippet, RollModeRecordsOutOfRange) {
    // Compares addresses, not contents: modes outside the table must return the very record of
    // mode 0, and mode 4 must have its own.
    EXPECT_EQ(&rd20_text(7), &rd20_text(0));
    EXPECT_EQ(&rd20_text(-1), &rd20_text(0));
    EXPECT_NE(&rd20_text(4), &rd20_text(0));
    EXPECT_TRUE(rd20_text(0).k.empty());
    EXPECT_EQ(rd20_text(2).k, u"rd20_shf_rd");
}

// Draws: how many numbers the generator gave between a seed and the next draw.
int draws_of(const std::function<void()>& fn) {
    // Four draws taken after fn serve as a fingerprint of where the stream stands. The same seed
    // is then replayed, and the offset at which those four appear is the number of draws fn used.
    crt_srand(12345);
    fn();
    std::vector<int> next;
    for (int i = 0; i < 4; ++i) next.push_back(crt_rand());
    crt_srand(12345);
    std::vector<int> seq;
    for (int i = 0; i < 1000; ++i) seq.push_back(crt_rand());
    // The bound keeps all four compared values inside seq. One value could easily repeat within
    // 1000 draws; four in a row hardly can.
    for (size_t n = 0; n + 4 <= seq.size(); ++n)
        if (std::equal(next.begin(), next.end(), seq.begin() + static_cast<long>(n))) return static_cast<int>(n);
    return -1;
}

TEST(Snippet, RollModesDrawDifferently) {
    // The mode is a global, so its value is kept here and put back at the end.
    int old = rd20;
    // The elements are all zero, as the number of draws depends on the size of the vector and not
    // on its contents.
    int shuffle = draws_of([] {
        std::vector<int> v(20);
        vec_shuffle(v);
    });
    // Shuffling twenty elements takes at least 19 choices; this also stops on -1, the answer when
    // no offset was found.
    ASSERT_GE(shuffle, 19);
    struct case_t {
        int mode, draws;
    };
    // Mode 1 costs one whole shuffle and mode 2 one draw more. The others take a single draw, and
    // 9, which is no known mode, behaves like 0.
    const case_t cases[] = {{1, shuffle}, {2, shuffle + 1}, {3, 1}, {4, 1}, {0, 1}, {9, 1}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.mode);
        rd20 = c.mode;
        EXPECT_EQ(draws_of([] { roll_d20(); }), c.draws);
        // A fixed seed gives each mode the same rolls on every run.
        crt_srand(99);
        for (int i = 0; i < 300; ++i) {
            int r = roll_d20_2();
            ASSERT_GE(r, 1);
            ASSERT_LE(r, 20);
        }
    }
    rd20 = old;
}

}  // namespace
