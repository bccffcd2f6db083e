// The mark-up layout: wrapping, tabs, blocks, line heights, images and floats, rules, bands,
// hot-spot rectangles and the deferred values. Glyphs are 8 pixels wide, font 0 is 16 high.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mtxt_fake.h"

using MtxtLayout = MtxtTest;

namespace {

// Position of a glyph run.
struct at_t {
    char16_t c;
    int32_t x, y;
};

} // namespace

TEST_F(MtxtLayout, WrappingAtWidthLimits)
{
    struct {
        const char16_t* text;
        int32_t width;
        std::vector<at_t> glyphs;
    } cases[] = {
        // "aaaa bbbb" is 68 wide: the second word goes to the next line.
        {u"aa bb", 60, {{'a', 0, 0}, {'a', 8, 0}, {'b', 20, 0}, {'b', 28, 0}}},
        {u"aaaa bbbb", 60, {{'a', 0, 0}, {'a', 24, 0}, {'b', 0, 16}, {'b', 24, 16}}},
        // A word longer than the line breaks between characters.
        {u"abcdefg", 30, {{'a', 0, 0}, {'c', 16, 0}, {'d', 0, 16}, {'f', 16, 16}, {'g', 0, 32}}},
        // A blank that does not fit is the break: the next line starts with the word, also after
        // more blanks; blanks that start the text are kept.
        {u"aaa b", 26, {{'a', 0, 0}, {'b', 0, 16}}},
        {u"aaa   b", 26, {{'a', 0, 0}, {'b', 0, 16}}},
        {u"  a", 26, {{'a', 8, 0}}},
        // Nothing fits: every character on its own line, but no empty first line.
        {u"ab", 5, {{'a', 0, 0}, {'b', 0, 16}}},
        // An explicit line end and an unlimited width.
        {u"ab\ncd", mtxt_unlimited, {{'a', 0, 0}, {'c', 0, 16}, {'d', 8, 16}}},
        // no_wrap turns the limit off up to the end.
        {u"<no_wrap>aaaa bbbb", 20, {{'a', 0, 0}, {'b', 36, 0}, {'b', 60, 0}}},
        // A tag at the start of a word or inside it takes no room: the whole word still moves to
        // the next line instead of breaking after the letters that fit.
        {u"aaaa <c=tr>bbbb</c>", 60, {{'a', 0, 0}, {'a', 24, 0}, {'b', 0, 16}, {'b', 24, 16}}},
        {u"aa <c=tr>b</c>bbb", 40, {{'a', 8, 0}, {'b', 0, 16}, {'b', 24, 16}}},
        // Links joined by a bare comma: the comma before a tag ends a word, so the next name
        // moves whole to the next line; a comma inside a number does not.
        {u"<c=tr>aa</c>,<c=tr>bbbb</c>", 50, {{',', 16, 0}, {'b', 0, 16}, {'b', 24, 16}}},
        {u"1,0000", 30, {{',', 8, 0}, {'0', 16, 0}, {'0', 0, 16}}},
        // Numbers joined by slashes break after a slash, never inside a number, also when tags
        // colour them; a slash before a letter joins as before.
        {u"10/10/10", 44, {{'/', 16, 0}, {'1', 0, 16}, {'/', 16, 16}, {'0', 32, 16}}},
        {u"x <c=tr>10</c>/<c=tr>12</c>/9", 44, {{'/', 28, 0}, {'1', 0, 16}, {'2', 8, 16}, {'9', 24, 16}}},
        {u"ab/cdef", 40, {{'/', 16, 0}, {'d', 32, 0}, {'e', 0, 16}}},
        // Ideographs wrap between characters, not as one word.
        {u"a \u4e00\u4e00\u4e00", 30, {{'a', 0, 0}, {u'\u4e00', 12, 0}, {u'\u4e00', 0, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text) + " in " + std::to_string(c.width));
        lay(c.text, {c.width, mtxt_unlimited});
        const auto g = glyphs();
        for (const at_t& want : c.glyphs) {
            auto it = std::find_if(g.begin(), g.end(), [&](const mtxt_run_t& r) {
                return r.code == want.c && r.x == want.x && r.y == want.y;
            });
            EXPECT_NE(it, g.end()) << "no '" << u8(std::u16string(1, want.c)) << "' at " << want.x << "," << want.y;
        }
    }
}

TEST_F(MtxtLayout, KerningIsNeverNegativeAndNotAtLineStart)
{
    met.kern[{u'A', u'V'}] = 3;
    met.kern[{u'V', u'A'}] = -5;
    lay(u"AVA\nVA");
    const auto g = glyphs();
    EXPECT_EQ(g[1].x, 8);   // the kerning widens the step after the glyph
    EXPECT_EQ(g[2].x, 19);
    EXPECT_EQ(g[4].x, 8);
}

TEST_F(MtxtLayout, TabsStepBySixteenQuarterHeights)
{
    lay(u"a\tb");
    EXPECT_EQ(glyphs()[1].x, 64);  // (16 / 4) x 16
    const mtxt_run_t tab = obj.layout.runs[1];
    EXPECT_EQ(tab.code, 9);
    EXPECT_EQ(tab.w, 64 - 8 + 1);
    lay(u"<f=n6>a\tb</f>");
    EXPECT_EQ(glyphs()[1].x, 80);  // a 20-pixel font
    lay(u"aaaaaaaa\tb", {70, mtxt_unlimited});
    EXPECT_EQ(glyphs()[8].x, 0);   // the tab stops at the limit; "b" then wraps
    EXPECT_EQ(glyphs()[8].y, 16);
}

TEST_F(MtxtLayout, TabStopsAtTheWidthLimitWithoutBreakingTheLine)
{
    // Tab stops every 64 pixels; a tab puts the pen on its stop but never past the width limit.
    struct {
        const char16_t* text;
        int32_t width;
        rect_t tab;  // the tab run: always on the first line
        pt_t b;      // where "b" lands
    } const cases[] = {
        {u"a\tb", 72, {8, 0, 57, 16}, {64, 0}},
        {u"a\tb", 64, {8, 0, 57, 16}, {0, 16}},              // the stop is the limit: "b" wraps
        {u"aaaaaaa\tb", 100, {56, 0, 9, 16}, {64, 0}},
        {u"aaaaaaaaa\tb", 100, {72, 0, 57, 16}, {0, 16}},     // stop 128, pen held at 100
        {u"aaaaaaaa\tb", 64, {64, 0, 65, 16}, {0, 16}},       // the pen already stands at the limit
        {u"a<x=90>\tb", 64, {90, 0, 39, 16}, {0, 16}},         // past the limit: the pen stays
        {u"<no_wrap>aaaaaaaa\tb", 64, {64, 0, 65, 16}, {128, 0}},  // no limit without wrapping
        {u"a\tb", mtxt_unlimited, {8, 0, 57, 16}, {64, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text) + " in " + std::to_string(c.width));
        lay(c.text, {c.width, mtxt_unlimited});
        std::vector<mtxt_run_t> tabs, breaks;
        for (const mtxt_run_t& r : obj.layout.runs)
            if (r.kind == mrk_spacer)
                (r.code == 9 ? tabs : breaks).push_back(r);
        ASSERT_EQ(tabs.size(), 1u);
        EXPECT_EQ((rect_t{tabs[0].x, tabs[0].y, tabs[0].w, tabs[0].h}), c.tab);
        const mtxt_run_t b = glyphs().back();
        EXPECT_EQ((pt_t{b.x, b.y}), c.b);
        // Only "b" may wrap, after the tab.
        EXPECT_EQ(breaks.size(), c.b.y ? 1u : 0u);
        for (const mtxt_run_t& r : breaks)
            EXPECT_GE(r.x, tabs[0].x);
    }
}

TEST_F(MtxtLayout, RightAndCentreBlocks)
{
    struct {
        const char16_t* text;
        sz_t max;
        std::vector<int32_t> xs;  // x of every glyph in order
    } cases[] = {
        {u"<r=64>12</r>x", {300, 300}, {48, 56, 64}},
        {u"<m=64>12</m>x", {300, 300}, {24, 32, 64}},
        {u"<m=64 go_on>12</m>x", {300, 300}, {24, 32, 40}},
        {u"<r=64>1\n22</r>", {300, 300}, {56, 48, 56}},
        {u"<c=r ha=r>1\n22</c>", {100, 300}, {92, 84, 92}},   // per line, the rest of the line
        {u"<c=r hba=r>1\n22</c>", {100, 300}, {84, 84, 92}},  // shifted together
        {u"ab<c=r ha=c>cd</c>", {100, 300}, {0, 8, 50, 58}},  // the rest from the pen: 84 wide
        {u"<r=-5>12</r>", {300, 300}, {0, 8}},                // no width: nothing moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text));
        lay(c.text, c.max);
        const auto g = glyphs();
        ASSERT_EQ(g.size(), c.xs.size());
        for (size_t i = 0; i < g.size(); ++i)
            EXPECT_EQ(g[i].x, c.xs[i]) << "glyph " << i;
    }
}

TEST_F(MtxtLayout, CentreBlockWaitsForTheWidestLineWhenSizedToFit)
{
    obj.set_opt44(1);
    lay(u"wide line here\n<m>ab</m>", {200, 200});
    const auto g = glyphs();
    EXPECT_EQ(obj.bounds().w, 104);
    EXPECT_EQ(g[12].x, 44);  // (104 - 16) / 2
    EXPECT_EQ(g[13].x, 52);
}

TEST_F(MtxtLayout, LineHeightsFontsAndUseHeight)
{
    lay(u"a<f=n8>B</f>c\nd");
    auto g = glyphs();
    EXPECT_EQ(g[0].y, 16);  // bottom-aligned in a 32-pixel line
    EXPECT_EQ(g[1].y, 0);
    EXPECT_EQ(g[3].y, 32);

    // An icon taller than its line overlaps unless `uh` makes room.
    lay(u"a<ico32=x>b\nc");
    EXPECT_EQ(runs_of(mrk_image)[0].y, -8);
    EXPECT_EQ(glyphs()[2].y, 16);
    lay(u"a<ico32=x uh>b\nc");
    EXPECT_EQ(runs_of(mrk_image)[0].y, 0);
    EXPECT_EQ(glyphs()[0].y, 16);
    EXPECT_EQ(glyphs()[2].y, 32);
    EXPECT_EQ(obj.bounds().h, 48);

    obj.line_spacing = 4;
    lay(u"a\nb");
    EXPECT_EQ(glyphs()[1].y, 20);
    EXPECT_EQ(obj.bounds().h, 36);
}

TEST_F(MtxtLayout, ImagesSizesOverridesAndAlignment)
{
    met.add_image(u"pic", {40, 20});
    struct {
        const char16_t* text;
        rect_t r;
        uint32_t fit = mtxt_fit_centre;
    } cases[] = {
        {u"<img=pic>", {0, 0, 40, 20}},
        {u"<img=nosuch>", {0, 0, 16, 16}},             // the placeholder's size
        {u"<img=pic w=10>", {0, 0, 10, 20}},
        {u"<img=pic sz=20x>", {0, 0, 20, 10}},         // the height follows the aspect
        {u"<img=pic sz=x40>", {0, 0, 80, 40}},
        {u"<img=pic sz=12>", {0, 0, 12, 12}},
        {u"<img=pic sz=30x5 da=f>", {0, 0, 30, 5}, mtxt_fit_stretch},
        {u"<img=pic la=b>", {0, -4, 40, 20}},           // bottom of a 16-pixel line
        {u"<ico24=x>", {0, -4, 24, 24}},                // icons are centred in the line
        {u"<ico24=x la=t>", {0, 0, 24, 24}},
        {u"<ico24=x va=b>", {0, -8, 24, 24}},
        {u"<img=pic h=99999999999>", {0, 0, 40, mtxt_unlimited}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text));
        lay(c.text);
        const auto im = runs_of(mrk_image);
        ASSERT_EQ(im.size(), 1u);
        EXPECT_EQ((rect_t{im[0].x, im[0].y, im[0].w, im[0].h}), c.r);
        EXPECT_EQ(im[0].fit, c.fit);
    }
}

TEST_F(MtxtLayout, ImageTintBackgroundBorderAndFlip)
{
    const int32_t bg = met.add_image(u"bgi", {8, 8});
    lay(u"<ico=a c=r bg=bgi bdr=nosuch bg_c=#f00 flip=h>x");
    const auto im = runs_of(mrk_image);
    EXPECT_EQ(im[0].colour, 0xFFEE3366u);
    EXPECT_EQ(im[0].bg_tex, bg);
    EXPECT_EQ(im[0].bdr_tex, 1);  // "null"
    EXPECT_EQ(im[0].bg_colour, 0xFFFF0000u);
    EXPECT_EQ(im[0].variant, 1u);
    EXPECT_EQ(glyphs()[0].colour, 0xFFFFFFFFu);  // the tint ends with the image element
}

TEST_F(MtxtLayout, ImageSettingsEndWithTheirElement)
{
    met.add_image(u"pic", {20, 10});
    met.add_image(u"frame", {8, 8});
    // Every field that drawing reads but x (which follows what came before), so that a setting
    // left behind shows in the message.
    auto describe = [](const mtxt_run_t& r) {
        std::ostringstream o;
        o << "y " << r.y << " size " << r.w << "x" << r.h << " tex "
          << r.tex << " bg " << r.bg_tex << " bdr " << r.bdr_tex << " fit " << r.fit << " flags " << r.flags
          << " flip " << r.variant << std::hex << " tint " << r.colour << " bg_c " << r.bg_colour << " bdr_c "
          << r.bdr_colour;
        return o.str();
    };
    // The image that a text places last.
    auto last_image = [&](const std::u16string& text) {
        lay(text.c_str());
        const auto im = runs_of(mrk_image);
        return im.empty() ? std::string("no image") : describe(im.back());
    };
    // A setting on an ordinary element or on an image element: the text whose last image is placed
    // inside the element (or is the element), and the text whose last image follows the element.
    auto in_and_after = [](bool on_image, const std::u16string& attr) {
        if (on_image)
            return std::pair{u"<img=pic " + attr + u">", u"<img=pic " + attr + u"><img=pic>"};
        return std::pair{u"<i " + attr + u"><img=pic></i>", u"<i " + attr + u">x</i><img=pic>"};
    };
    // Each changes the image inside its element and nothing placed after the element closes.
    const struct {
        bool on_image;
        const char16_t* attr;
    } rows[] = {
        {false, u"la=b"},   {false, u"la=c"}, {false, u"bg_c=r"}, {false, u"bdr_c=g"}, {false, u"w=40"},
        {false, u"h=40"},   {false, u"sz=30x"}, {false, u"da=f"}, {false, u"flip=h"},  {false, u"flip=v"},
        {false, u"shadow"}, {false, u"w=max_ln_w"},
        {true, u"c=r"},     {true, u"la=b"},  {true, u"la=c"},    {true, u"bg_c=r"},   {true, u"bdr_c=g"},
        {true, u"w=40"},    {true, u"h=40"},  {true, u"sz=30x"},  {true, u"da=f"},     {true, u"flip=h"},
        {true, u"shadow"},  {true, u"va=b"},  {true, u"bg=frame"}, {true, u"bdr=frame"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(u8(r.attr) + (r.on_image ? " on an image" : " on text"));
        const auto [in, after] = in_and_after(r.on_image, r.attr);
        const auto [bare_in, bare_after] = in_and_after(r.on_image, u"");
        EXPECT_NE(last_image(in), last_image(bare_in));
        EXPECT_EQ(last_image(after), last_image(bare_after));
    }
}

TEST_F(MtxtLayout, FloatsStackImagesDownwardsAtTheRight)
{
    lay(u"<float=y x=r16><ico=a><ico=b>", {200, 200});
    auto im = runs_of(mrk_image);
    EXPECT_EQ((pt_t{im[0].x, im[0].y}), (pt_t{184, 0}));
    EXPECT_EQ((pt_t{im[1].x, im[1].y}), (pt_t{184, 16}));
    lay(u"<float=x><ico=a><ico=b><float=1><ico=c>x");
    im = runs_of(mrk_image);
    EXPECT_EQ(im[1].x, 16);
    EXPECT_EQ(im[2].x, 32);
    EXPECT_EQ(glyphs()[0].x, 32);  // a float of 1 takes no room
}

TEST_F(MtxtLayout, HeadingRules)
{
    lay(u"<h3 c=ty hr=c>Title</h3>", {300, 300});
    auto rules = runs_of(mrk_rule);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].x, 0);
    EXPECT_EQ(rules[0].w, 300);
    EXPECT_EQ(rules[0].h, 8);
    EXPECT_EQ(rules[0].gap, 40 + 15);
    EXPECT_EQ(rules[0].y, (18 - 8) / 2);  // centred in the b5 line
    EXPECT_EQ(rules[0].colour, 0xFF333333u);

    // h1: a 2-pixel rule at the bottom of the heading's line, then a margin of 8.
    lay(u"<h1>Title</h1>next", {300, 300});
    rules = runs_of(mrk_rule);
    EXPECT_EQ(rules[0].y, 22 - 2);
    EXPECT_EQ(rules[0].h, 2);
    EXPECT_EQ(glyphs()[5].y, 22 + 8);

    // Unlimited: the rule is as wide as the widest line.
    lay(u"<h1>Title</h1>a longer line");
    EXPECT_EQ(runs_of(mrk_rule)[0].w, obj.bounds().w);

    // A rule of its own between lines; a style gives its width and colour.
    lay(u"a<hr>b", {300, 300});
    rules = runs_of(mrk_rule);
    EXPECT_EQ(rules[0].h, 2);
    EXPECT_EQ(rules[0].gap, 0);
    EXPECT_EQ(glyphs()[1].y, 32);
    lay(u"<s hr=w:100;c:r><hr></s>", {300, 300});
    rules = runs_of(mrk_rule);
    EXPECT_EQ(rules[0].x, 100);
    EXPECT_EQ(rules[0].w, 100);
    EXPECT_EQ(rules[0].colour, 0xFFEE3366u);
    lay(u"<hr2=g>", {300, 300});
    EXPECT_EQ(runs_of(mrk_skin_rule)[0].h, 16);
    EXPECT_EQ(runs_of(mrk_skin_rule)[0].variant, 32u);
}

TEST_F(MtxtLayout, ColourBands)
{
    lay(u"<bc=r>a\nbc</bc>");
    ASSERT_EQ(obj.layout.boxes.size(), 1u);
    EXPECT_EQ(obj.layout.boxes[0].w, 16);
    EXPECT_EQ(obj.layout.boxes[0].h, 16 + 16 + 1);
    obj.mgn_l = 3;
    obj.mgn_r = 4;
    obj.mgn_t = 5;
    obj.mgn_b = 6;
    lay(u"<obc=g>a", {100, 50});  // never closed: the full size with the margins
    const mtxt_box_t b = obj.layout.boxes[0];
    EXPECT_EQ((rect_t{b.x, b.y, b.w, b.h}), (rect_t{-3, -5, 107, 61}));
}

TEST_F(MtxtLayout, HotSpotRectangles)
{
    lay(u"x<t=k>ab</t>");
    ASSERT_EQ(obj.layout.hots[0].rects.size(), 1u);
    EXPECT_EQ(obj.layout.hots[0].rects[0], (rect_t{8, 0, 16, 16}));

    // Wrapped over two lines: two rectangles, or one with flag 4.
    lay(u"<t=k>aaa bbb</t>", {40, 100});
    EXPECT_EQ(obj.layout.hots[0].rects.size(), 2u);
    obj.set_flags(mtf_merge_rects);
    lay(u"<t=k>aaa bbb</t>", {40, 100});
    ASSERT_EQ(obj.layout.hots[0].rects.size(), 1u);
    EXPECT_EQ(obj.layout.hots[0].rects[0], (rect_t{0, 0, 28, 32}));

    // Flag 2: a rectangle from x 0 spans the maximum width.
    obj.set_flags(mtf_full_rects);
    lay(u"<t=k>ab</t>", {100, 100});
    EXPECT_EQ(obj.layout.hots[0].rects[0].w, 100);

    // An icon that wraps takes its hot spot with it past the line-break run.
    obj.set_flags(0);
    lay(u"aaaa<ico16=x t=k>", {40, 100});
    EXPECT_EQ(obj.layout.hots[0].rects[0], (rect_t{0, 16, 16, 16}));
}

TEST_F(MtxtLayout, NoBreakRunsFlagAffectsOnlyWrapsAndTags)
{
    obj.set_flags(mtf_no_break_runs);
    lay(u"aaa bbb<br>c\nd", {40, 100});
    EXPECT_EQ(u8(shown()), "aaa bbbc\nd");
}

TEST_F(MtxtLayout, PositionValuesAndPenMoves)
{
    struct {
        const char16_t* text;
        int32_t x, y;  // of the first glyph
    } cases[] = {
        {u"<x=r16>a", 84, 0},     {u"<y=b16>a", 0, 84},    {u"<x=lp>a", 8, 0},
        {u"ab<x=cur_x dx=4>c", 20, 0},                    {u"<dy=-7>a", 0, -7},
        {u"<no_wrap><x=99999999999><dx=-10>a", mtxt_unlimited - 10, 0},
        {u"<x=-99999999999>a", -mtxt_unlimited, 0},
        {u"<iso><dx=50>x</iso>a", 50, 0},
        {u"<mgn_t=5>a", 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text));
        lay(c.text, {100, 100});
        const auto g = glyphs();
        const mtxt_run_t& r = (std::u16string_view(c.text).find(u"ab<") == 0) ? g[2] : g[0];
        EXPECT_EQ((pt_t{r.x, r.y}), (pt_t{c.x, c.y}));
    }
    lay(u"<iso><dx=50>x</iso>a", {100, 100});
    EXPECT_EQ(glyphs()[1].x, 0);  // iso restores the pen
    lay(u"<min_x=20>a\nb", {100, 100});
    EXPECT_EQ(glyphs()[1].x, 20);  // following lines start there
}

TEST_F(MtxtLayout, BoundsAndAlignmentOfTheText)
{
    lay(u"");
    EXPECT_TRUE(obj.layout.runs.empty());
    EXPECT_EQ(obj.bounds(), rect_t{});
    obj.set_text(Str(u"ab"), {100, 50}, 0, nullptr, 4 | 8);
    EXPECT_EQ(obj.bounds(), (rect_t{84, 34, 16, 16}));
    obj.set_text(Str(u"ab"), {100, 50}, 0, nullptr, 0x100 | 0x200);
    EXPECT_EQ(obj.bounds(), (rect_t{42, 17, 16, 16}));
}

TEST_F(MtxtLayout, NoDeferredValueSurvives)
{
    const char16_t* texts[] = {
        u"<h1>open heading", u"<bc=r>a\nb", u"<obc=r>a</obc>", u"<img=x w=max_ln_w h=-2>b",
        u"<m>centre never closed", u"<r=max_ln_w>a</r>bbbbbb", u"<hr2><hr><p>a", u"<s hr=w:max_ln_w><hr>ab</s>",
        u"<t=k><url=u><c=r>a\nb", u"<ico=a><iso><r>x",
    };
    for (const char16_t* t : texts)
        for (sz_t max : {sz_t{mtxt_unlimited, mtxt_unlimited}, sz_t{50, 50}}) {
            SCOPED_TRACE(u8(t));
            lay(t, max);
            for (const mtxt_run_t& r : obj.layout.runs)
                EXPECT_FALSE(mtxt_is_deferred(r.y) || mtxt_is_deferred(r.w) || mtxt_is_deferred(r.h));
            for (const mtxt_box_t& b : obj.layout.boxes)
                EXPECT_FALSE(mtxt_is_deferred(b.y) || mtxt_is_deferred(b.w) || mtxt_is_deferred(b.h));
        }
}

TEST_F(MtxtLayout, PlainModeAndMeasuringAndPrefix)
{
    obj.plain = 1;
    lay(u"<c=r>ab</c>");
    EXPECT_EQ(glyphs().size(), 11u);
    EXPECT_EQ(obj.measure_text(Str(u"<c=r>ab</c>"), 0, mtxt_unlimited, mtxt_unlimited), (sz_t{16, 16}));
    obj.plain = 0;
    obj.layout.prefix = Str(u"<c=r>");
    lay(u"ab");
    EXPECT_EQ(glyphs()[0].colour, 0xFFEE3366u);
    EXPECT_EQ(u8(obj.text().view()), "ab");
    EXPECT_EQ(measure_markup(Str(u"a\nb"), 0, 0, mtxt_unlimited, mtxt_unlimited), (sz_t{8, 32}));
    EXPECT_EQ(measure_markup_font(Str(u"a\nb"), 8, 0, mtxt_unlimited, mtxt_unlimited, mtxt_font_spacing_code),
              (sz_t{8, 18 + 8 + 18}));
}

TEST_F(MtxtLayout, SetColourRecoloursGlyphsOrImages)
{
    lay(u"<c=r>a</c><ico=x>");
    obj.set_color(0xFF00FF00, 1);
    EXPECT_EQ(glyphs()[0].colour, 0xFF00FF00u);
    EXPECT_EQ(runs_of(mrk_image)[0].colour, 0xFFFFFFFFu);
    obj.set_color(0xFF0000FF, 4);
    EXPECT_EQ(runs_of(mrk_image)[0].colour, 0xFF0000FFu);
    EXPECT_EQ(*obj.color_ptr(), 0xFF0000FFu);
}
