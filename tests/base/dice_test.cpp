// Dice codes, parsers, texts, rolls and the small number texts.
#include <gtest/gtest.h>

#include <climits>

#include "base/dice.h"
#include "base/num_fmt.h"
#include "base/rnd.h"

namespace {

// Dice display: sets disp_dice for a scope.
class dice_display_t {
public:
    // The old setting is stored before the new one is written, and the destructor puts it back
    // even when a failed ASSERT leaves the test early.
    explicit dice_display_t(bool on) : old_(disp_dice) { disp_dice = on; }
    ~dice_display_t() { disp_dice = old_; }

private:
    bool old_;  // setting before
};

// A simple code is count * 100 + sides, so 206 is 2d6 and 1012 is 10d12. Below 100 it is one die
// with that many sides, a remainder of 0 stands for six sides (300 is 3d6), and zero or less is no
// dice.
TEST(Dice, SimpleCodes) {
    struct case_t {
        int code, count, sides;
    };
    const case_t cases[] = {{0, 0, 0}, {-5, 0, 0}, {8, 1, 8}, {99, 1, 99}, {206, 2, 6}, {300, 3, 6}, {1012, 10, 12}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.code);
        dice_t d = dice_from_code(c.code);
        EXPECT_EQ(d.count, c.count);
        EXPECT_EQ(d.sides, c.sides);
    }
    // A single die is written without its count, 8 and not 108, and dice with no count or no valid
    // sides give 0.
    EXPECT_EQ(dice_code({1, 8}), 8);
    EXPECT_EQ(dice_code({2, 6}), 206);
    EXPECT_EQ(dice_code({0, 6}), 0);
    EXPECT_EQ(dice_code({3, -1}), 0);
    EXPECT_FALSE(dice_valid({2, 0}));
}

// A dice-plus code is a leading 1, or 2 for a negative bonus, followed by three digits each for
// count, sides and bonus. A big dice code is a leading 1 followed by four digits each for count
// and sides.
TEST(Dice, PackedCodesRoundTrip) {
    EXPECT_EQ(dice_plus_code(2, 6, 3), 1002006003);
    EXPECT_EQ(dice_plus_code(2, 6, -3), 2002006003);
    EXPECT_EQ(big_dice_code(3, 7), 100030007);
    // The entry 147, 483, -647 packs to 2147483647, the largest 32-bit int.
    const dice_plus_t plus[] = {{2, 6, 3}, {2, 6, -3}, {0, 0, 0}, {999, 999, 999}, {147, 483, -647}, {1, 20, -999}};
    for (const dice_plus_t& d : plus) {
        SCOPED_TRACE(testing::Message() << d.count << "d" << d.sides << "+" << d.bonus);
        int code = dice_plus_code(d.count, d.sides, d.bonus);
        EXPECT_TRUE(is_dice_plus_code(code));
        dice_plus_t back = dice_plus_from_code(code);
        EXPECT_EQ(back.count, d.count);
        EXPECT_EQ(back.sides, d.sides);
        EXPECT_EQ(back.bonus, d.bonus);
    }
    for (dice_t d : {dice_t{3, 7}, dice_t{0, 0}, dice_t{9999, 9999}}) {
        int code = big_dice_code(d.count, d.sides);
        EXPECT_TRUE(is_big_dice_code(code));
        // Big codes end at 199999999 and dice-plus codes start at 1000000000, so the size of a
        // code alone tells the two kinds apart.
        EXPECT_FALSE(is_dice_plus_code(code));
        EXPECT_EQ(big_dice_from_code(code).count, d.count);
        EXPECT_EQ(big_dice_from_code(code).sides, d.sides);
    }
}

TEST(Dice, OutOfRangePartsStayInTheirFields) {
    // Without limits these would spill into the neighbouring field or past 2^31.
    struct case_t {
        int count, sides, bonus;
        dice_plus_t want;
    };
    // With a negative bonus the count has a lower limit: 148 would give 2148999999, past the int
    // range, so it becomes 146 and the code 2146999999. With a positive bonus 999 still fits.
    const case_t cases[] = {
        {148, 999, -999, {146, 999, -999}}, {5000, 6, 1, {999, 6, 1}}, {2, 1500, 0, {2, 999, 0}},
        {-3, -6, -5000, {0, 0, -999}},     {INT_MAX, INT_MAX, INT_MIN, {146, 999, -999}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.sides << " " << c.bonus);
        int code = dice_plus_code(c.count, c.sides, c.bonus);
        EXPECT_GT(code, 0);
        dice_plus_t back = dice_plus_from_code(code);
        EXPECT_EQ(back.count, c.want.count);
        EXPECT_EQ(back.sides, c.want.sides);
        EXPECT_EQ(back.bonus, c.want.bonus);
    }
    EXPECT_EQ(big_dice_code(20000, -4), 199990000);
}

// dice_parse also takes a plain number, as a bonus, and leaves missing sides at 0. dice_plus_parse
// insists on a "d" and reads missing sides as 1. Numbers too large for an int stop at INT_MAX in
// both.
TEST(Dice, ParseTables) {
    struct case_t {
        const char16_t* text;
        dice_plus_t parse;    // dice_parse
        bool plus_ok;         // dice_plus_parse
        dice_plus_t plus;
    };
    const case_t cases[] = {
        {u"5", {0, 0, 5}, false, {}},
        {u"2d6", {2, 6, 0}, true, {2, 6, 0}},
        {u"d8", {1, 8, 0}, true, {1, 8, 0}},
        {u"2d6-1", {2, 6, -1}, true, {2, 6, -1}},
        {u"-2", {0, 0, -2}, false, {}},
        {u"3d4+2", {3, 4, 2}, true, {3, 4, 2}},
        {u"d", {1, 0, 0}, true, {1, 1, 0}},
        {u"2d+", {2, 0, 0}, true, {2, 1, 0}},
        {u"", {0, 0, 0}, false, {}},
        {u"xdy+z", {0, 0, 0}, true, {0, 0, 0}},
        {u"99999999999d6", {INT_MAX, 6, 0}, true, {INT_MAX, 6, 0}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        dice_plus_t p = dice_parse(c.text);
        EXPECT_EQ(p.count, c.parse.count);
        EXPECT_EQ(p.sides, c.parse.sides);
        EXPECT_EQ(p.bonus, c.parse.bonus);
        dice_plus_t q;
        ASSERT_EQ(dice_plus_parse(c.text, q), c.plus_ok);
        if (c.plus_ok) {
            EXPECT_EQ(q.count, c.plus.count);
            EXPECT_EQ(q.sides, c.plus.sides);
            EXPECT_EQ(q.bonus, c.plus.bonus);
        }
    }
    dice_t d;
    EXPECT_TRUE(dice_only_parse(u"3d", d));
    EXPECT_EQ(d.count, 3);
    EXPECT_EQ(d.sides, 1);
    EXPECT_FALSE(dice_only_parse(u"", d));
    EXPECT_FALSE(dice_only_parse(nullptr, d));
    int code = 0;
    EXPECT_TRUE(dice_text_to_code(u"2d6+3", code));
    EXPECT_EQ(code, 1002006003);
    // Without a "d" only the leading number counts, and a text with none gives 0.
    EXPECT_TRUE(dice_text_to_code(u"17 coins", code));
    EXPECT_EQ(code, 17);
    EXPECT_TRUE(dice_text_to_code(u"coins", code));
    EXPECT_EQ(code, 0);
    // Any "d" makes a text dice, as the data scripts write them.
    EXPECT_TRUE(dice_text_to_code(u"17 gold", code));
    // The "d" ends "gold", so 17 is the count and the missing sides become 1: such dice still come
    // to 17.
    EXPECT_EQ(code, dice_plus_code(17, 1, 0));
}

// The text holds the base dice, then after the first slash what the level adds to count and bonus,
// then after the second slash the caps on both.
TEST(Dice, CasterLevelDice) {
    dice_cl_t d;
    ASSERT_TRUE(dice_cl_parse(u"1d6/1+0/10+0", d));
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(d.sides, 6);
    EXPECT_EQ(d.count_step, 1);
    EXPECT_EQ(d.count_cap, 10);
    struct case_t {
        const char16_t* text;
        int level;
        dice_plus_t want;
    };
    // The count becomes level / step, so 1d6/2 at level 5 has 5 / 2 = 2 dice; at level 0 the base
    // count stays. A step of 0 leaves the count alone, and without a cap it grows freely. In the
    // fourth row the bonus stops at its cap of 5, while a negative base bonus stays as it is.
    const case_t cases[] = {
        {u"1d6/1+0/10+0", 12, {10, 6, 0}}, {u"1d6/1+0/10+0", 0, {1, 6, 0}}, {u"1d6/2", 5, {2, 6, 0}},
        {u"1d8+1/0+1/0+5", 9, {1, 8, 5}},  {u"1d4-1/1+1", 9, {9, 4, -1}},   {u"2d6", 20, {2, 6, 0}},
        {u"1d6/1", 2000000000, {2000000000, 6, 0}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        ASSERT_TRUE(dice_cl_parse(c.text, d));
        // The result starts from the base dice, because dice_plus_scale changes what it is given.
        dice_plus_t p{d.count, d.sides, d.bonus};
        dice_plus_scale(p, d, c.level);
        EXPECT_EQ(p.count, c.want.count);
        EXPECT_EQ(p.bonus, c.want.bonus);
    }
    ASSERT_TRUE(dice_cl_parse(u"1d6/2+3", d));
    // The +3 stands after the slash, so it is the bonus step and not a fixed bonus.
    EXPECT_EQ(d.bonus, 0);
    EXPECT_EQ(d.bonus_step, 3);
    EXPECT_TRUE(dice_cl_parse(u"", d));
    EXPECT_EQ(d.count, 0);
    // A text that isn't empty needs a "d" to be accepted.
    EXPECT_FALSE(dice_cl_parse(u"12/1", d));
    EXPECT_TRUE(is_dice_cl_text(u"1d6/1"));
    EXPECT_FALSE(is_dice_cl_text(u"1d6"));
    ASSERT_TRUE(dice_cl_parse(u"1d6/1+0/10+0", d));
    EXPECT_EQ(dice_cl_code_at(d, 12), dice_plus_code(10, 6, 0));
}

// With the option on, the texts show dice notation; with it off, lowest and highest result. The
// ends don't go below 1, so 1d4-3 shows 1-1. One-sided dice are folded into the bonus in notation:
// 3d1+2 is 5.
TEST(Dice, TextsByDisplayOption) {
    struct case_t {
        dice_plus_t d;
        const char16_t *notation, *range;
    };
    const case_t cases[] = {
        {{2, 6, -1}, u"2d6-1", u"1-11"}, {{1, 4, -3}, u"1d4-3", u"1-1"}, {{0, 0, 5}, u"5", u"5-5"},
        {{3, 1, 2}, u"5", u"5-5"},       {{1, 8, 0}, u"1d8", u"1-8"},     {{2, 4, 3}, u"2d4+3", u"5-11"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d.count << "d" << c.d.sides << " " << c.d.bonus);
        {
            dice_display_t on(true);
            EXPECT_EQ(dice_plus_text(c.d), c.notation);
        }
        // The inner block has ended, so the first helper has restored the setting before this one
        // saves it.
        dice_display_t off(false);
        EXPECT_EQ(dice_plus_text(c.d), c.range);
    }
    dice_t big = big_dice_from_code(big_dice_code(3, 7));
    {
        dice_display_t on(true);
        EXPECT_EQ(dice_text(big), u"3d7");
        EXPECT_EQ(dice_cl_text({2, 6, 3, 0, 0, 0, 0}), u"2d6+3");
        EXPECT_EQ(dice_cl_text({0, 0, 4, 1, 0, 0, 0}), u"4");
    }
    dice_display_t off(false);
    EXPECT_EQ(dice_text(big), u"3-21");
    // The upper end is 10^12, which needs more than 32 bits.
    EXPECT_EQ(dice_text({1000000, 1000000}), u"1000000-1000000000000");
    EXPECT_EQ(dice_cl_text({2, 6, 3, 1, 0, 0, 0}), u"5-15");
    // The option is off here, yet a packed code is still shown as notation, and a simple code
    // stays a plain number.
    EXPECT_EQ(value_code_text(1002006003), u"2d6+3");
    EXPECT_EQ(value_code_text(206), u"206");
}

// A negative code rolls the dice of its absolute value and negates the sum: -206 gives -2 down to
// -12.
TEST(Dice, RollsStayInRangeAndKeepTheSign) {
    crt_srand(7);
    for (int i = 0; i < 200; ++i) {
        int r = roll_value_code(305);
        EXPECT_GE(r, 3);
        EXPECT_LE(r, 15);
        int n = roll_value_code(-206);
        EXPECT_LE(n, -2);
        EXPECT_GE(n, -12);
    }
    EXPECT_EQ(roll_value_code(-7), -7);
    // A whole hundred is a fixed value here, unlike in dice_from_code, where 300 means 3d6.
    EXPECT_EQ(roll_value_code(200), 200);
    EXPECT_EQ(roll_value_code(101), 1);
    EXPECT_EQ(roll_value_code(0), 0);
    EXPECT_EQ(roll_dice(0, 6), 0);
    EXPECT_EQ(roll_dice(4, 1), 4);
    EXPECT_EQ(roll_dice(-3, 6), 0);
}

TEST(NumFmt, NumberTexts) {
    // Flag 4 asks for a plus sign, which zero gets too.
    EXPECT_EQ(int_to_str(5, 4), u"+5");
    EXPECT_EQ(int_to_str(-5, 4), u"-5");
    EXPECT_EQ(int_to_str(0, 4), u"+0");
    EXPECT_EQ(int_to_str(0), u"0");
    EXPECT_EQ(range_text(3, 7), u"3-7");
    EXPECT_EQ(pct_suffix(25), u" (25%)");
    const int v[] = {10, -5, 300};
    struct case_t {
        int width, flags;
        char16_t sep;
        const char16_t* want;
    };
    // Flag 2 pads on the left to the widest value, here 3 characters, a negative width pads on the
    // right, flag 1 puts the index before each value, and a separator of 0 writes none.
    const case_t cases[] = {
        {0, 0, u',', u"10,-5,300"}, {0, 2, u',', u" 10, -5,300"}, {-4, 0, u'|', u"10  |-5  |300 "},
        {0, 1, u' ', u"0=10 1=-5 2=300"}, {0, 0, 0, u"10-5300"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.flags);
        // The text starts with a character so that overwriting instead of appending would show.
        Str out(u"<");
        int_columns_append(out, v, 3, c.width, c.flags, c.sep);
        EXPECT_EQ(out, str_cat(Str(u"<"), Str(c.want)));
    }
    Str out;
    value_text_append(out, 1234567.5, 8);
    EXPECT_EQ(out, u"1,234,567.5");
}

}  // namespace
