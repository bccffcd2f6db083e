// Tests of rectangle alignment, size fitting and random edge strips.
#include "base/align.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/rnd.h"

namespace {

// Labels a failing case with its flags in the form used in the tables. The longest result, 0x and
// 8 digits with the closing zero, takes 11 of the 16 bytes.
std::string hex(int flags)
{
    char buf[16];
    snprintf(buf, sizeof buf, "0x%X", flags);
    return buf;
}

// A 10x10 rectangle is placed against one of 50x20 at 100,100. Inside the right edge x is 100 + 50
// - 10 = 140, outside it 150, outside the left edge 100 - 10 = 90, and centred 100 + (50 - 10) / 2
// = 120.
TEST(Align, AlignExEveryFlag)
{
    const rect_t f{100, 100, 50, 20};
    struct Case {
        int flags;
        int x, y; // 7 = untouched
    };
    // Horizontal and vertical flags are handled apart, so one of each moves both coordinates.
    // Within one direction a single flag takes effect, and the combined rows pin which one that
    // is.
    const Case cases[] = {
        {0, 7, 7},
        {0x1, 100, 7},
        {0x10, 90, 7},
        {0x4, 140, 7},
        {0x40, 150, 7},
        {0x100, 120, 7},
        {0x400, 100, 7},
        {0x2, 7, 100},
        {0x20, 7, 90},
        {0x8, 7, 110},
        {0x80, 7, 120},
        {0x200, 7, 105},
        {0x800, 7, 100},
        {0x100 | 0x80, 120, 120},
        {0x1 | 0x4, 100, 7},       // the first flag in checking order wins
        {0x10 | 0x40, 90, 7},
        {0x100 | 0x400, 120, 7},
        {0x4 | 0x100, 140, 7},
        {0x800 | 0x200 | 0x8, 7, 110},
        {0x20 | 0x2, 7, 100},
        {0x40 | 0x20, 150, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.flags));
        rect_t r{7, 7, 10, 10};
        rect_align_ex(r, f, c.flags);
        EXPECT_EQ(r, (rect_t{c.x, c.y, 10, 10}));
    }
    // Halves are integer divisions, of an odd size too.
    rect_t r{0, 0, 5, 3};
    rect_align_ex(r, {0, 0, 11, 11}, 0x100 | 0x200);
    EXPECT_EQ(r, (rect_t{3, 4, 5, 3}));
}

// The short form returns the coordinate it set last, or 0 if no flag moved the rectangle. It knows
// fewer positions than rect_align_ex: 0x40 gives 100 here and 150 there.
TEST(Align, ShortForms)
{
    const rect_t f{100, 100, 50, 20};
    struct Case {
        int flags;
        int x, y, ret;
    };
    const Case cases[] = {
        {0, 7, 7, 0},
        {0x4, 140, 7, 140},
        {0x100, 120, 7, 120},
        {0x1, 100, 7, 100},
        {0x40, 100, 7, 100}, // any other horizontal flag: left edges
        {0x8, 7, 110, 110},
        {0x200, 7, 105, 105},
        {0x80, 7, 100, 100},
        {0x4 | 0x100, 140, 7, 140},
        {0x4 | 0x8, 140, 110, 110}, // the vertical coordinate is set last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.flags));
        rect_t r{7, 7, 10, 10};
        EXPECT_EQ(rect_align(r, f, c.flags), c.ret);
        EXPECT_EQ(r, (rect_t{c.x, c.y, 10, 10}));
    }

    struct AtCase {
        int flags;
        int x, y;
    };
    const AtCase at_cases[] = {
        {0, 7, 7}, {0x4, 40, 7}, {0x100, 45, 7}, {0x1, 50, 7}, {0x10, 50, 7},
        {0x8, 7, 40}, {0x200, 7, 50}, {0x2, 7, 60}, {0x4 | 0x8, 40, 40},
    };
    for (const AtCase& c : at_cases) {
        SCOPED_TRACE(hex(c.flags));
        // Width and height differ so that mixing them up shows: centring on 50,60 gives x = 50 - 5
        // = 45 and y = 60 - 10 = 50.
        rect_t r{7, 7, 10, 20};
        rect_align_at(r, {50, 60}, c.flags);
        EXPECT_EQ(r, (rect_t{c.x, c.y, 10, 20}));
    }
}

// The size grows in proportion until both sides reach the minimum, and a size already large enough
// stays. For 100x50 and 200x200 the factors are 2 and 4, and the larger gives 400x200. Results
// round down (10 * 2 / 3 is 6), and a zero side stays zero.
TEST(Align, SizeFitMin)
{
    struct Case {
        sz_t s, min, want;
    };
    const Case cases[] = {
        {{100, 50}, {200, 200}, {400, 200}},
        {{300, 300}, {200, 200}, {300, 300}},
        {{50, 100}, {200, 100}, {200, 400}},
        {{100, 10}, {150, 200}, {2000, 200}},
        {{0, 50}, {200, 200}, {0, 200}},
        {{100, 0}, {200, 200}, {200, 0}},
        {{0, 0}, {200, 200}, {0, 0}},
        {{3, 2}, {10, 0}, {10, 6}},
        {{1, 100000}, {100000, 0}, {100000, INT_MAX}}, // clamped, never wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s.w) + "x" + std::to_string(c.s.h));
        sz_t s = c.s;
        size_fit_min(s, c.min);
        EXPECT_EQ(s, c.want);
    }
}

TEST(Align, SideStrip)
{
    const rect_t r{100, 200, 40, 20};
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        // A fixed seed for each side makes a failure repeatable.
        crt_srand(uint32_t(side + 1));
        bool horizontal = side < 2;
        // Sides 0 and 1 are top and bottom, where the strip runs along the width; 2 and 3 are left
        // and right, where it runs along the height. For the 40 wide side its length is 8 to 32
        // and its thickness 1 to 20 / 4 = 5.
        int len = horizontal ? r.w : r.h, depth = horizontal ? r.h : r.w;
        for (int i = 0; i < 500; ++i) {
            rect_t s = rect_side_strip(r, side);
            int n = horizontal ? s.w : s.h, thick = horizontal ? s.h : s.w, off = horizontal ? s.x : s.y;
            ASSERT_GE(n, len * 20 / 100);
            ASSERT_LE(n, len * 80 / 100);
            ASSERT_GE(thick, 1);
            ASSERT_LE(thick, depth / 4);
            // The offset along the side counts from 0, not from the rectangle's corner.
            ASSERT_GE(off, 0);
            ASSERT_LE(off, len - n);
            // The gaps to the top, bottom, left and right edges, in the order of the side numbers.
            const int edge[4] = {s.y - r.y, s.y + s.h - r.y - r.h, s.x - r.x, s.x + s.w - r.x - r.w};
            ASSERT_EQ(edge[side], 0); // flush with its side
        }
    }
}

// Rectangles under 4 pixels (or empty) get a strip 1 thick instead of a division by zero.
TEST(Align, SideStripOfThinRectangles)
{
    // The 7x7 entry is the ordinary case next to the limit: 7 / 4 is already 1.
    const rect_t thin[] = {{0, 0, 3, 3}, {0, 0, 0, 0}, {5, 5, -4, -8}, {0, 0, 2, 7}, {0, 0, 1, 1}, {0, 0, 7, 7}};
    for (const rect_t& r : thin)
        for (int side = 0; side < 4; ++side) {
            SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h) + " side " + std::to_string(side));
            rect_t s = rect_side_strip(r, side);
            EXPECT_EQ(side < 2 ? s.h : s.w, 1);
        }
}

} // namespace
