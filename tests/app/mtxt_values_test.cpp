// The mark-up language's constant tables and value readers: tag lookup, colours, font names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/mtxt_tags.h"
#include "mtxt_fake.h"

TEST(MtxtTags, EveryRowIsFoundByItsExactNameOnly)
{
    std::set<std::string> seen;
    // Row 0 is skipped because 0 is what mtxt_tag_id returns for a name it doesn't find.
    for (int32_t i = 1; i < mt_count; ++i) {
        const std::string n = mtxt_tags[i].name;
        SCOPED_TRACE(n);
        EXPECT_TRUE(seen.insert(n).second) << "duplicate name";
        // Table names are narrow strings while the lookup takes UTF-16. The converted temporary
        // lives until the end of the full expression, so its view stays valid during the call.
        EXPECT_EQ(mtxt_tag_id(str_from_utf8(n.c_str()).view()), i);
        // One character too many must miss. A new tag named like an existing one plus "x" would
        // therefore fail here.
        EXPECT_EQ(mtxt_tag_id(str_from_utf8((n + "x").c_str()).view()), 0);
    }
    EXPECT_EQ(mtxt_tag_id(u""), 0);
    EXPECT_EQ(mtxt_tag_id(u"C"), 0);  // case-sensitive
    // A name cut short must miss too: "ic" is only the beginning of "ico".
    EXPECT_EQ(mtxt_tag_id(u"ic"), 0);
}

TEST(MtxtTags, KindsExpansionsAndIconSizes)
{
    // Paired rows stay open until a closing tag; others open and close at once.
    for (int32_t t : {mt_c, mt_t, mt_url, mt_hn, mt_h1, mt_s, mt_float})
        EXPECT_TRUE(mtxt_tags[t].kind & mtk_paired) << mtxt_tags[t].name;
    for (int32_t t : {mt_hr, mt_img, mt_ico512, mt_br, mt_x, mt_no_wrap, mt_title, mt_test})
        EXPECT_FALSE(mtxt_tags[t].kind & mtk_paired) << mtxt_tags[t].name;
    EXPECT_EQ(std::u16string_view(mtxt_tags[mt_h3].expansion), u"pre_ln post_ln hr=b mgn_b=4 f=b5");
    EXPECT_EQ(std::u16string_view(mtxt_tags[mt_br].expansion), u"post_ln");
    EXPECT_EQ(mtxt_icon_size(mt_ico), 16);
    EXPECT_EQ(mtxt_icon_size(mt_ico72), 72);
    EXPECT_EQ(mtxt_icon_size(mt_ico512), 512);
    // An image tag carries no fixed size in its name, so it gives 0.
    EXPECT_EQ(mtxt_icon_size(mt_img), 0);
}

TEST(MtxtColour, ParseTable)
{
    // One to four digits are doubled: "#7" is grey 77, "#4c" is alpha 44 with grey CC, "#8f00" is
    // alpha 88 with FF0000. One, three or six digits give an opaque colour. Five digits are taken
    // as a plain number, leaving alpha 0, and nine overflow to all ones. A bad digit, a trailing
    // blank or an unknown name gives 0.
    struct {
        const char16_t* text;
        uint32_t argb;
    } cases[] = {
        {u"#7", 0xFF777777},        {u"#8f00", 0x88FF0000},      {u"#fea", 0xFFFFEEAA},
        {u"#4c", 0x44CCCCCC},       {u"#abcdef", 0xFFABCDEF},    {u"#12345678", 0x12345678},
        {u"#12345", 0x00012345},    {u"#123456789", 0xFFFFFFFF}, {u"#", 0},
        {u"#12g", 0},               {u"#fff ", 0},               {u"fc_r", 0xFFE74C3C},
        {u"w", 0xFFF8F8EE},         {u"r", 0xFFEE3366},          {u"m", 0xFFFF00FF},
        {u"bg_k", 0xC0000000},      {u"rk_relic", 0xFFEE3366},   {u"LavenderBlush", 0xFFFFF0F5},
        {u"PaleVioletRed", 0xFFDB7093}, {u"lavenderblush", 0},   {u"", 0},
        {u"W", 0},                  {u"fc_k0", 0xFF000000},      {u"nosuch", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text));
        EXPECT_EQ(colour_parse(c.text), c.argb);
    }
}

TEST(MtxtColour, TablesHaveNoDuplicatesAndShadowOnlyTheEightShortNames)
{
    std::set<std::string> first;
    for (const colour_name_t& c : colour_names)
        EXPECT_TRUE(first.insert(c.name).second) << c.name;
    std::set<std::string> shadowed;
    for (const colour_name_t& c : colour_names2)
        if (first.count(c.name))
            shadowed.insert(c.name);
    // A name added to both tables must be added here as well; the sets compare sorted, so its
    // place in the list doesn't matter.
    EXPECT_EQ(shadowed, (std::set<std::string>{"w", "k", "a", "r", "g", "b", "y", "c"}));
    std::set<std::string> css;
    for (const colour_name_t& c : css_colour_names) {
        EXPECT_TRUE(css.insert(c.name).second) << c.name;
        EXPECT_EQ(c.argb >> 24, 0xFFu) << c.name;
    }
}

TEST(MtxtFont, ByNameTable)
{
    // Slots 4 to 12 are n1 to n9 and 13 to 21 are b1 to b9. So "b+" from slot 0 starts at n4,
    // turns to b4 (16) and steps to 17. Steps are clamped to the family's ends, but a plain size
    // outside it gives -1.
    struct {
        const char16_t* value;
        int32_t cur;
        int32_t slot;
    } cases[] = {
        {u"DEF", 9, 0},  {u"CON", 0, 1},    {u"b", 7, 3},     {u"n", 16, 2},   {u"b7", 0, 19},
        {u"CH_DMG", 0, 23},
        {u"b+", 0, 17},   // bold of the current font, one step up
        {u"n-", 16, 6},   // regular of b4 is n4; one step down
        {u"++", 7, 9},    // n4 -> n6
        {u"++", 12, 12},  // clamped at n9
        {u"+2", 7, 9},    {u"--", 13, 13}, {u"-", 21, 20},  {u"+", 1, 1},  // CON has no size family
        {u"+", 0, 8},     // DEF counts from n4
        {u"4", 2, 7},     {u"4", 3, 16},   {u"4", 22, 16},  // a plain size in the current family
        {u"#5", 0, 5},    {u"#23", 0, 23}, {u"#24", 0, -1}, {u"#-1", 0, -1}, {u"#", 0, -1},
        {u"+99999999999", 7, 12}, {u"21", 2, -1},  {u"12", 13, -1},  // sizes beyond the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.value) + " from " + std::to_string(c.cur));
        EXPECT_EQ(mtxt_font_by_name(c.value, c.cur, 24), c.slot);
    }
    // With five fonts loaded the valid slots are 0 to 4.
    EXPECT_EQ(mtxt_font_by_name(u"#5", 0, 5), -1);  // only loaded fonts count
}

TEST(MtxtFont, BoldAndRegularCounterparts)
{
    // Sized slots move by 9 between the families. Slot 0 counts as n4, so it goes to 16 here and
    // to 7 below, never back to 0; slots 1, 22 and 23 map to themselves.
    const int32_t bold[24] = {16, 1, 3, 3, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                              13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    const int32_t regular[24] = {7, 1, 2, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                 4, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23};
    for (int32_t s = 0; s < 24; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(mtxt_font_bold_of(s), bold[s]);
        EXPECT_EQ(mtxt_font_normal_of(s), regular[s]);
    }
    EXPECT_EQ(mtxt_font_spacing(8), 8);
    // A slot beyond the 24 gets the spacing 4.
    EXPECT_EQ(mtxt_font_spacing(99), 4);
}
