// Mark-up formatters: their exact mark-up, the language's punctuation, and the colour and
// percentage helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/mk_fmt.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"

namespace {

// Puts a language's punctuation in place for one test and the defaults back after it.
class MkFmtTest : public ::testing::Test {
protected:
    // These values differ from the defaults on purpose: a builder that wrote a fixed ": " instead
    // of reading pm_col would give "Gold: 12" where "Gold : 12" is expected.
    void SetUp() override
    {
        pm_col = Str(u" : ");
        pm_par_b = Str(u" [");
        pm_par_e = Str(u"]");
    }
    // The punctuation is global, so tests that run later depend on this. It only assigns, so it
    // may run more than once; one test below calls it by hand.
    void TearDown() override
    {
        pm_col = Str(u": ");
        pm_par_b = Str(u" (");
        pm_par_e = Str(u")");
    }
};

// The table fixes which builders follow the language. txt_par takes its brackets from pm_par_b and
// pm_par_e and gives " [x]", while the txt_paren and mk_paren builders write round brackets
// whatever the language. Each label and value builder takes its colon from pm_col, and they differ
// in whether the colour or bold span closes before the value or after it.
TEST_F(MkFmtTest, EveryBuilderWritesItsExactMarkup)
{
    // Signs differ between builders. mk_int_by_sign colours a positive number but writes no plus,
    // while mk_ico_delta and txt_paren_pct write one, and for 0 as well ("+0"). mk_ico_delta shows
    // its second icon only for a negative number, and falls back to the first when no second is
    // given.
    struct case_t {
        const char* name;
        // Kept as a function so that each text is built inside the loop, under the trace that
        // names its case.
        std::function<Str()> build;
        // Icon builders with img in their name write the path as given; the others put "ico/" in
        // front. Colours come out as eight hex digits with leading zeros, so 0x0000FF gives
        // #000000ff. mk_ico_resize rewrites the size in every icon tag: for 16 the number is
        // dropped, as a plain ico tag is the 16 form, and for 24 it is added or replaced.
        const char* want;
    } const cases[] = {
        {"txt_par", [] { return txt_par(u"x"); }, " [x]"},
        {"txt_colon", [] { return txt_colon(u"Hit"); }, "Hit : "},
        {"txt_label_value", [] { return txt_label_value(u"Gold", u"12"); }, "Gold : 12"},
        {"txt_pct", [] { return txt_pct(-7); }, "-7%"},
        {"txt_paren_s", [] { return txt_paren_s(u"a"); }, " (a)"},
        {"txt_paren_d", [] { return txt_paren_d(-3); }, " (-3)"},
        {"txt_paren_pct +", [] { return txt_paren_pct(5); }, " (+5%)"},
        {"txt_paren_pct 0", [] { return txt_paren_pct(0); }, " (+0%)"},
        {"mk_right", [] { return mk_right(u"9"); }, "<r>9</r>"},
        {"mk_tab_x", [] { return mk_tab_x(120); }, "<x=120>"},
        {"mk_c_grey", [] { return mk_c_grey(u"t"); }, "<c=#ff808080>t</c>"},
        {"mk_c_green", [] { return mk_c_green(u"t"); }, "<c=#ff66ee99>t</c>"},
        {"mk_c_orange", [] { return mk_c_orange(u"t"); }, "<c=#ffee9911>t</c>"},
        {"mk_c_red", [] { return mk_c_red(u"t"); }, "<c=#ffee3366>t</c>"},
        {"mk_c_hilite", [] { return mk_c_hilite(u"t"); }, "<c=#ffeecc88>t</c>"},
        {"mk_int_by_sign +", [] { return mk_int_by_sign(4); }, "<c=#ff66ee99>4</c>"},
        {"mk_int_by_sign -", [] { return mk_int_by_sign(-4); }, "<c=#ffee3366>-4</c>"},
        {"mk_int_by_sign 0", [] { return mk_int_by_sign(0); }, "<c=#fff8f8ee>0</c>"},
        {"mk_ico_delta -", [] { return mk_ico_delta(-3, u"a", u"b"); }, "<c=#ffee3366>-3</c><ico=ico/b>"},
        {"mk_ico_delta +", [] { return mk_ico_delta(3, u"a", u"b"); }, "<c=#ff66ee99>+3</c><ico=ico/a>"},
        {"mk_ico_delta 0", [] { return mk_ico_delta(0, u"a", u"b"); }, "<c=#fff8f8ee>+0</c><ico=ico/a>"},
        {"mk_ico_delta no 2nd", [] { return mk_ico_delta(-1, u"a"); }, "<c=#ffee3366>-1</c><ico=ico/a>"},
        {"mk_ico", [] { return mk_ico(u"gold"); }, "<ico=ico/gold>"},
        {"mk_ico_img", [] { return mk_ico_img(u"ui/x"); }, "<ico=ui/x>"},
        {"mk_ico32_img", [] { return mk_ico32_img(u"ui/x"); }, "<ico32=ui/x>"},
        {"mk_ico_bg16", [] { return mk_ico_bg16(u"hp"); }, "<ico=ico/hp bg=ico/_io_16>"},
        {"mk_ico_tip", [] { return mk_ico_tip(u"hp", u"$hp"); }, "<ico=ico/hp t=\"$hp\">"},
        {"mk_ico32_tip", [] { return mk_ico32_tip(u"hp", u"$hp"); }, "<ico32=ico/hp t=\"$hp\">"},
        {"mk_ico32_img_tip", [] { return mk_ico32_img_tip(u"p/f", u"#u_1"); }, "<ico32=p/f t=\"#u_1\">"},
        {"mk_tip", [] { return mk_tip(u"Str", u"$str"); }, "<t=\"$str\">Str</t>"},
        {"mk_tip_b", [] { return mk_tip_b(u"Str", u"$str"); }, "<t=\"$str\" c=b>Str</t>"},
        {"mk_paren_t", [] { return mk_paren_t(u"2", u"$k"); }, " <t=\"$k\">(2)</t>"},
        {"mk_paren_tip", [] { return mk_paren_tip(u"2", u"$k", 0xFF010203); }, " <c=#ff010203 t=\"$k\">(2)</c>"},
        {"mk_m_ta", [] { return mk_m_ta(u"mid"); }, "<m c=ta>mid</m>"},
        {"mk_ty_label", [] { return mk_ty_label(u"L", u"V"); }, "<c=ty>L : </c>V"},
        {"mk_lv_in_ta_bv", [] { return mk_lv_in_ta_bv(u"L", u"V"); }, "<c=ta>L : <b>V</b></c>"},
        {"mk_lv_ta_b", [] { return mk_lv_ta_b(u"L", u"V"); }, "<c=ta>L : </c><b>V</b>"},
        {"mk_lv_in_c_bl", [] { return mk_lv_in_c_bl(u"L", u"V", 0xFF0000FF); }, "<c=#ff0000ff><b>L : </b>V</c>"},
        {"mk_lv_in_c_bv", [] { return mk_lv_in_c_bv(u"L", u"V", 0xFF0000FF); }, "<c=#ff0000ff>L : <b>V</b></c>"},
        {"mk_lv_c_b", [] { return mk_lv_c_b(u"L", u"V", 0xFF0000FF); }, "<c=#ff0000ff>L : </c><b>V</b>"},
        {"mk_lv_c_p", [] { return mk_lv_c_p(u"L", u"V", 0x0000FF); }, "<c=#000000ff>L : </c>V"},
        {"mk_lv_cb_c", [] { return mk_lv_cb_c(u"L", u"V", 0xFF000001, 0xFF000002); },
         "<c=#ff000001 b>L : </c><c=#ff000002>V</c>"},
        {"mk_lv_c_cb", [] { return mk_lv_c_cb(u"L", u"V", 0xFF000001, 0xFF000002); },
         "<c=#ff000001>L : </c><c=#ff000002 b>V</c>"},
        {"mk_lv_c_c", [] { return mk_lv_c_c(u"L", u"V", 0xFF000001, 0xFF000002); },
         "<c=#ff000001>L : </c><c=#ff000002>V</c>"},
        {"mk_section_hdr", [] { return mk_section_hdr(u"Skills"); }, "<f=b+ c=y hr=b>Skills</f>\n"},
        {"mk_ico_resize 16", [] { return mk_ico_resize(u"a<ico24=x>b<ico64=y><ico=z>", 16); },
         "a<ico=x>b<ico=y><ico=z>"},
        {"mk_ico_resize 24", [] { return mk_ico_resize(u"<ico=x> <ico32=y>", 24); }, "<ico24=x> <ico32=y>"},
        {"key_combo_txt", [] { return key_combo_txt(0x400000E0, 'C', mk_sz_24); },
         "<img=kb/m_ctrl_32x16 la=c>+<ico24=kb/k_c>"},
        // Nothing is escaped: mark-up and a stray "<" in an argument go through as they are.
        {"no escaping", [] { return mk_tip(u"<b>x</b> 1<2", u"^a<b"); }, "<t=\"^a<b\"><b>x</b> 1<2</t>"},
        // A null text is an empty one.
        {"null text", [] { return txt_label_value(nullptr, nullptr); }, " : "},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u8(c.build()), c.want);
    }
}

TEST_F(MkFmtTest, DefaultPunctuationIsTheEnglishOne)
{
    // SetUp has already put the test punctuation in place, so it has to be undone before the
    // defaults can be seen. The framework calls TearDown once more after the body.
    TearDown();  // back to the defaults
    EXPECT_EQ(u8(txt_label_value(u"a", u"b")), "a: b");
    EXPECT_EQ(u8(txt_par(u"a")), " (a)");
}

// Up to 50 red stays full and green rises; from 50 on green stays full and red falls. The halves
// mirror each other: 49 and 51 both have 0xF3 in the moving channel, 25 and 75 both 0x54. The rise
// is not linear, since 0x54 is 84, well below half of 255. Values below 0 and above 100 take the
// colour of the nearer end.
TEST(MkFmtColour, PercentColourRunsFromRedThroughYellowToGreen)
{
    struct case_t {
        int32_t pct;
        uint32_t want;
    } const cases[] = {
        {-5, 0xFFFF0000}, {INT_MIN, 0xFFFF0000}, {0, 0xFFFF0000}, {25, 0xFFFF5400}, {49, 0xFFFFF300},
        {50, 0xFFFFFF00}, {51, 0xFFF3FF00}, {75, 0xFF54FF00}, {100, 0xFF00FF00}, {101, 0xFF00FF00},
        {INT_MAX, 0xFF00FF00},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.pct);
        EXPECT_EQ(pct_colour(c.pct), c.want);
    }
}

// Only the sign counts, not the size. INT_MIN is included because it has no positive counterpart
// in 32 bits, so code that negated it would overflow.
TEST(MkFmtColour, SignColourLetter)
{
    EXPECT_EQ(sign_colour_char(1), u'g');
    EXPECT_EQ(sign_colour_char(INT_MAX), u'g');
    EXPECT_EQ(sign_colour_char(0), u'w');
    EXPECT_EQ(sign_colour_char(-1), u'r');
    EXPECT_EQ(sign_colour_char(INT_MIN), u'r');
}

// The product needs more than 32 bits even where the result fits: 100000000 x 50 is 5000000000,
// above INT_MAX, yet divided by 100 it is 50000000. For 2000000000 x 150% the result is
// 3000000000, which does not fit and is held at INT_MAX.
TEST(MkFmtNumbers, ScalePercentKeepsTheEndsAndDoesNotOverflow)
{
    struct case_t {
        // The two functions have a column each, though they are expected to agree in every row.
        // Fractions are dropped, not rounded: 3 x 33% is 0.99 and gives 0, and -7 x 50% is -3.5
        // and gives -3.
        int32_t a, pct, want, want_raw;
    } const cases[] = {
        {200, 50, 100, 100},
        {7, 100, 7, 7},
        {7, 0, 0, 0},
        {-7, 50, -3, -3},  // truncated toward zero
        {3, 33, 0, 0},
        {150, 150, 225, 225},
        {INT_MIN, 100, INT_MIN, INT_MIN},
        {INT_MAX, 0, 0, 0},
        // Beyond 32 bits in the product, yet the result fits.
        {100000000, 50, 50000000, 50000000},
        {2000000000, 99, 1980000000, 1980000000},
        {-2000000000, 75, -1500000000, -1500000000},
        // The result itself does not fit: held at the end of the range.
        {2000000000, 150, INT_MAX, INT_MAX},
        {2000000000, -150, INT_MIN, INT_MIN},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.pct << "%");
        EXPECT_EQ(scale_pct(c.a, c.pct), c.want);
        EXPECT_EQ(scale_pct_raw(c.a, c.pct), c.want_raw);
    }
}

TEST(MkFmtNumbers, ConcatenationCopiesAllThreeInOrder)
{
    const std::vector<int32_t> v{1, 2};
    // A plain array on purpose, next to the vectors, so that both kinds of argument are covered.
    const int32_t r1[] = {3};
    const std::vector<int32_t> r2{4, 5, 6};
    EXPECT_EQ(vec4_cat3(v, r1, r2), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(v, (std::vector<int32_t>{1, 2}));  // the source is untouched
    // Empty parts add nothing, and the first may be empty too, so the result is then just the last
    // part.
    EXPECT_EQ(vec4_cat3({}, {}, r2), r2);
    EXPECT_TRUE(vec4_cat3({}, {}, {}).empty());
}

}  // namespace

// Gold and reputation amounts: compact numbers, the sign colour compared as a double, and the
// reputation number written straight before its tooltip span.
TEST(MkFmtAmounts, GoldAndReputationTexts)
{
    // Amounts are doubles. 1500 is written in full while 25000 is shortened to 25K, and NaN and
    // minus infinity are written as 0. The sign is taken before any rounding, so 0.5 is green
    // where a whole-number comparison would see 0. Minus zero equals zero, and NaN is neither
    // above nor below it, so both get the neutral colour and the text "0".
    struct case_t {
        const char* name;
        std::function<Str()> build;
        const char* want;
    } const cases[] = {
        {"gold 1500", [] { return fmt_gold(1500); }, "1500<ico=ico/gold>"},
        {"gold 25000", [] { return fmt_gold(25000); }, "25K<ico=ico/gold>"},
        {"gold -20", [] { return fmt_gold(-20); }, "-20<ico=ico/gold>"},
        {"gold NaN", [] { return fmt_gold(std::nan("")); }, "0<ico=ico/gold>"},
        {"gold -inf", [] { return fmt_gold(-INFINITY); }, "0<ico=ico/gold>"},
        {"signed 0", [] { return fmt_gold_signed(0); }, "<c=#fff8f8ee>0</c><ico=ico/gold>"},
        {"signed -5", [] { return fmt_gold_signed(-5); }, "<c=#ffee3366>-5</c><ico=ico/gold>"},
        {"signed 0.5", [] { return fmt_gold_signed(0.5); }, "<c=#ff66ee99>0.5</c><ico=ico/gold>"},
        {"signed -0.0", [] { return fmt_gold_signed(-0.0); }, "<c=#fff8f8ee>0</c><ico=ico/gold>"},
        {"signed NaN", [] { return fmt_gold_signed(std::nan("")); }, "<c=#fff8f8ee>0</c><ico=ico/gold>"},
        {"coloured", [] { return gold_coloured(7, 0xFF010203); }, "<c=#ff010203>7</c><ico=ico/gold>"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u8(c.build()), c.want);
    }
    // INT32_MIN gives the longest number, eleven characters with its sign, so the prefix check
    // below is tried at different lengths.
    for (int32_t n : {12, 0, -7, INT32_MIN}) {
        const std::string s = u8(mk_rep_text(n));
        const std::string num = std::to_string(n);
        // The 38 is the length of the fixed mark-up after the number, up to and including the
        // space behind the icon. For 12 the first 40 characters are compared. The number stands
        // outside the tooltip span, and the words that follow the icon are left unchecked apart
        // from the closing tag.
        EXPECT_EQ(s.substr(0, num.size() + 38), num + "<t=\"$reputation_nd\" c=b><ico=ico/rep> ") << s;
        EXPECT_TRUE(s.ends_with("</t>")) << s;
    }
}
