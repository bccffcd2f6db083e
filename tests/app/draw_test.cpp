// The drawing layer read back from the software renderer: slice geometry, the draw alpha,
// tints, flips, turns, clipping, render targets, fitting, rules and percent bars.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "draw_fixture.h"

namespace {

// Sample: a point and the colour expected there.
struct sample_t {
    int x, y;
    uint32_t argb;
};

// Checks samples against the frame, each failure naming the point.
void expect_samples(const std::vector<sample_t>& samples, uint32_t (*read)(int, int))
{
    // Failures are not fatal, so one run reports every wrong point. The reader is passed in
    // because pixel is a protected member of the fixture, which a free function cannot name.
    for (const sample_t& s : samples)
        EXPECT_EQ(read(s.x, s.y), s.argb) << "at " << s.x << "," << s.y;
}

// Nine regions of a 48 x 48 skin with borders of 16.
constexpr uint32_t TL = 0xFFFF0000, T = 0xFF00FF00, TR = 0xFF0000FF, L = 0xFFFFFF00, M = 0xFF00FFFF,
                   R = 0xFFFF00FF, BL = 0xFF800000, B = 0xFF008000, BR = 0xFF000080;

// Builds textures whose parts have known plain colours, so the colour at a point of the screen
// tells which part of the source landed there. make_tex sets nearest scaling, which keeps
// stretched colours exact and lets the tests compare them for equality.
class DrawLayerTest : public DrawTest {
protected:
    // The nine-region skin.
    std::unique_ptr<tex_t> nine_regions()
    {
        return make_tex(48, 48, [](SDL_Surface* s) {
            // The table is laid out as the skin looks: row 2, column 0 is BL and is painted at x
            // 0, y 32.
            const uint32_t c[3][3] = {{TL, T, TR}, {L, M, R}, {BL, B, BR}};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    paint_rect(s, col * 16, row * 16, 16, 16, c[row][col]);
        });
    }
    // Vertical bands of equal width, left to right.
    std::unique_ptr<tex_t> bands(int w, int h, const std::vector<uint32_t>& colours)
    {
        return make_tex(w, h, [&](SDL_Surface* s) {
            // Whole division: five bands over 60 pixels are 12 wide each. A width that does not
            // divide evenly would leave columns at the right unpainted.
            int bw = w / static_cast<int>(colours.size());
            for (size_t i = 0; i < colours.size(); ++i)
                paint_rect(s, static_cast<int>(i) * bw, 0, bw, h, colours[i]);
        });
    }
    // A white opaque texture.
    std::unique_ptr<tex_t> white(int w = 8, int h = 8)
    {
        // White times a tint gives the tint itself, so the colour read back is the modulation that
        // was applied.
        return make_tex(w, h, [](SDL_Surface* s) { SDL_FillRect(s, nullptr, 0xFFFFFFFF); });
    }
};

TEST_F(DrawLayerTest, NineSliceKeepsCornersAndShrinksThemBelowTwoBorders)
{
    auto t = nine_regions();
    struct row {
        const char* what;
        rect_t dst;
        std::vector<sample_t> samples;
    };
    // The samples sit on both sides of the seams. At 200 x 120 from 100,100 the left border ends
    // at x 115, the right one starts at 300 - 16 = 284 and the bottom one at 220 - 16 = 204. At 20
    // x 20 the corners are (20 - 1) / 2 = 9, so the middle is only 109 and 110. At 6 x 6 they are
    // 2, and the middle is 102 and 103.
    const row rows[] = {
        {"own size: plain copy", {100, 100, 48, 48}, {{108, 108, TL}, {124, 124, M}, {140, 140, BR}}},
        {"larger: corners kept, edges stretched",
         {100, 100, 200, 120},
         {{115, 115, TL}, {116, 115, T}, {284, 115, TR}, {200, 160, M}, {283, 203, M}, {284, 204, BR}, {299, 219, BR},
          {100, 219, BL}, {200, 219, B}, {100, 160, L}, {299, 160, R}}},
        {"smaller than two borders: corners of (size - 1) / 2",
         {100, 100, 20, 20},
         {{108, 108, TL}, {109, 109, M}, {110, 110, M}, {111, 111, BR}, {119, 100, TR}, {100, 119, BL}}},
        {"tiny", {100, 100, 6, 6}, {{100, 100, TL}, {102, 102, M}, {105, 105, BR}}},
        {"same width: vertical three-slice", {100, 100, 48, 100}, {{108, 108, TL}, {108, 150, L}, {124, 150, M}, {140, 195, BR}}},
        {"same height: horizontal three-slice", {100, 100, 100, 48}, {{150, 108, T}, {150, 124, M}, {195, 140, BR}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // All rows draw from the same corner in different sizes, so leftovers of a larger one
        // would spoil the checks outside a smaller one.
        clear_screen(0xFF000000);
        draw_tex_9slice(t.get(), r.dst, t->rect(), 16);
        expect_samples(r.samples, pixel);
        EXPECT_EQ(pixel(r.dst.x - 1, r.dst.y), 0xFF000000u) << "nothing outside the rectangle";
        EXPECT_EQ(pixel(r.dst.x + r.dst.w, r.dst.y + r.dst.h - 1), 0xFF000000u) << "nothing outside the rectangle";
    }
    clear_screen(0xFF000000);
    draw_skin(skin_9, t.get(), {100, 100, 20, 20}, 0);
    EXPECT_EQ(pixel(111, 111), BR) << "mode 4 with cap 0 uses borders of 16";
    // A null texture is accepted and leaves the frame as it was.
    draw_skin(skin_9, nullptr, {0, 0, 50, 50}, 0);
    EXPECT_EQ(pixel(10, 10), 0xFF000000u);
}

TEST_F(DrawLayerTest, SkinCapsDefaultToTheHeightHalvedUntilTwoFit)
{
    const uint32_t A = 0xFFFF0000, Bb = 0xFF00FF00, Mm = 0xFF0000FF, C = 0xFFFFFF00, D = 0xFFFF00FF;
    // 100 x 40: caps of 40, the middle band alone is stretched.
    auto wide = bands(100, 40, {A, Bb, Mm, C, D});
    // Two caps of 40 fit into 100, so each cap holds two bands of 20 and keeps its size. The
    // middle band alone fills x 40 to 159, and the right cap starts at 160 with C.
    draw_skin(skin_3h, wide.get(), {0, 200, 200, 40}, 0);
    expect_samples({{5, 210, A}, {30, 210, Bb}, {50, 210, Mm}, {150, 210, Mm}, {170, 210, C}, {195, 210, D}}, pixel);
    // 60 x 40: 40 does not fit twice, so caps of 20.
    auto narrow = bands(60, 40, {A, Bb, Mm, C, D});
    // The bands are 12 wide here, so a cap of 20 cuts through the second one. The middle source,
    // 20 to 39, holds the rest of Bb, all of Mm and the start of C, and is stretched eight times:
    // 30 is still Bb, and 170 is already C.
    draw_skin(skin_3h, narrow.get(), {0, 300, 200, 40}, 0);
    expect_samples({{5, 310, A}, {30, 310, Bb}, {100, 310, Mm}, {170, 310, C}, {190, 310, D}}, pixel);
    // Vertical: 40 x 60 gives caps of 20 (the width halved).
    auto tall = make_tex(40, 60, [&](SDL_Surface* s) {
        paint_rect(s, 0, 0, 40, 20, A);
        paint_rect(s, 0, 20, 40, 20, Mm);
        paint_rect(s, 0, 40, 40, 20, D);
    });
    // Two caps of 40 do not fit into a height of 60, but two of 20 do; on the screen they cover y
    // 100 to 119 and 280 to 299.
    draw_skin(skin_3v, tall.get(), {400, 100, 40, 200}, 0);
    expect_samples({{420, 110, A}, {420, 200, Mm}, {420, 290, D}}, pixel);
    // Three-slice into less than two caps: caps of (width - 1) / 2.
    clear_screen(0xFF000000);
    // The caps become (11 - 1) / 2 = 5 with one pixel of middle at x 5. Each 40 pixel cap is
    // squeezed, not cut off, which is why both of its bands still show: A at 0 and Bb at 4.
    draw_tex_3slice_h(wide.get(), {0, 0, 11, 10}, wide->rect(), 40);
    expect_samples({{0, 5, A}, {4, 5, Bb}, {5, 5, Mm}, {6, 5, C}, {10, 5, D}}, pixel);
    // A source no taller than two caps draws nothing vertically.
    draw_tex_3slice_v(tall.get(), {600, 0, 40, 100}, tall->rect(), 30);
    // The skin is 60 high and the caps take 30 each, so no middle is left to stretch.
    EXPECT_EQ(pixel(620, 50), 0xFF000000u);
}

TEST_F(DrawLayerTest, KeepMiddleCopiesTheMiddleUnscaled)
{
    const uint32_t A = 0xFFFF0000, M1 = 0xFF00FF00, M2 = 0xFF0000FF, D = 0xFFFFFF00;
    auto t = make_tex(64, 8, [&](SDL_Surface* s) {
        paint_rect(s, 0, 0, 16, 8, A);
        paint_rect(s, 16, 0, 16, 8, M1);
        paint_rect(s, 32, 0, 16, 8, M2);
        paint_rect(s, 48, 0, 16, 8, D);
    });
    // The middle 32 pixels stay unscaled and are centred: (200 - 32) / 2 = 84, so M1 covers 84 to
    // 99 and M2 100 to 115. The 16 pixels on each side are stretched over the 84 that remain
    // there.
    draw_tex_keep_mid(t.get(), {0, 0, 200, 8}, t->rect(), 32);
    expect_samples({{50, 4, A}, {84, 4, M1}, {99, 4, M1}, {100, 4, M2}, {115, 4, M2}, {150, 4, D}, {199, 4, D}}, pixel);
    draw_tex_keep_mid(t.get(), {0, 20, 200, 8}, t->rect(), 64);
    EXPECT_EQ(pixel(100, 24), 0xFF000000u) << "keeping the whole width draws nothing";
}

TEST_F(DrawLayerTest, DrawAlphaScalesFillsTexturesAndSkins)
{
    auto w = white();
    auto skin = white(48, 48);
    struct row {
        int alpha;
        uint32_t colour;
        int expect;  // red channel over black
    };
    // The draw alpha multiplies the colour's own alpha: 128 * 0x80 / 255 is about 64, the third
    // row. The checks allow a difference of 1 for rounding.
    const row rows[] = {{255, 0xFFFF0000, 255}, {128, 0xFFFF0000, 128}, {128, 0x80FF0000, 64}, {0, 0xFFFF0000, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.alpha);
        clear_screen(0xFF000000);
        set_draw_alpha(r.alpha);
        fill_rect({0, 0, 10, 10}, r.colour);
        draw_tex_tinted(w.get(), r.colour, {20, 0, 10, 10});
        draw_skin(skin_9, skin.get(), {40, 0, 100, 100}, 16);
        set_draw_alpha(255);
        EXPECT_NEAR(red_of(pixel(5, 5)), r.expect, 1) << "fill";
        EXPECT_NEAR(red_of(pixel(25, 5)), r.expect, 1) << "tinted texture";
        // The skin is drawn without a colour, so only the draw alpha counts: the third row expects
        // 128 here, though its fill gives 64.
        int plain = r.alpha * 255 / 255;
        EXPECT_NEAR(green_of(pixel(90, 50)), plain, 1) << "skin";
    }
    set_draw_alpha(128);
    clear_screen(0xFF000000);
    draw_tex(w.get(), {0, 0, 10, 10});
    EXPECT_NEAR(green_of(pixel(5, 5)), 128, 1);
    // Values above the range are clamped to 255, which also ends the test at full alpha.
    set_draw_alpha(999);
    EXPECT_EQ(draw_alpha(), 255);
}

TEST_F(DrawLayerTest, TintsFlipsAndTurnsAndTheModulationIsReset)
{
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    auto halves = make_tex(20, 10, [&](SDL_Surface* s) {
        paint_rect(s, 0, 0, 10, 10, red);
        paint_rect(s, 10, 0, 10, 10, blue);
    });
    auto w = white();
    struct row {
        const char* what;
        std::function<void(tex_t*)> draw;
        uint32_t left, right;
    };
    // The left half is red and the right half blue, read at x 3 and 16. A vertical flip changes
    // nothing, as each half is one colour from top to bottom. The green tint gives black because
    // red and blue have no green to keep, and a tint of 0 in draw_tex_flip_tinted means no tint.
    const row rows[] = {
        {"plain", [](tex_t* t) { draw_tex(t, {0, 0, 20, 10}); }, red, blue},
        {"flipped", [](tex_t* t) { draw_tex_flip(t, {0, 0, 20, 10}, flip_horz); }, blue, red},
        {"flipped vertically only", [](tex_t* t) { draw_tex_flip(t, {0, 0, 20, 10}, flip_vert); }, red, blue},
        {"turned 180", [](tex_t* t) { draw_tex_turned(t, 0xFFFFFFFF, {0, 0, 20, 10}, nullptr, 180.0, nullptr, 0); }, blue, red},
        {"right part only", [](tex_t* t) { draw_tex_part(t, {0, 0, 20, 10}, {10, 0, 10, 10}); }, blue, blue},
        {"flip tinted without a colour", [](tex_t* t) { draw_tex_flip_tinted(t, {0, 0, 20, 10}, flip_horz, 0); }, blue, red},
        {"tinted green", [](tex_t* t) { draw_tex_tinted(t, 0xFF00FF00, {0, 0, 20, 10}); }, 0xFF000000, 0xFF000000},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        clear_screen(0xFF000000);
        r.draw(halves.get());
        EXPECT_EQ(pixel(3, 5), r.left);
        EXPECT_EQ(pixel(16, 5), r.right);
    }
    draw_tex_tinted(w.get(), 0xFF00FF00, {0, 20, 8, 8});
    EXPECT_EQ(pixel(4, 24), 0xFF00FF00u);
    draw_tex(w.get(), {0, 20, 8, 8});
    EXPECT_EQ(pixel(4, 24), 0xFFFFFFFFu) << "the tint does not stick to the texture";
    // draw_skin neither sets nor clears the modulation, so a caller can tint a whole skin this way
    // but has to reset it afterwards.
    tex_set_mod(w.get(), 0xFF0000FF);
    draw_skin(0, w.get(), {0, 40, 8, 8}, 0);
    EXPECT_EQ(pixel(4, 44), 0xFF0000FFu) << "skins keep the modulation their caller set";
    tex_reset_mod(w.get());
}

TEST_F(DrawLayerTest, ClipAndRenderTargets)
{
    rect_t clip{10, 10, 20, 20};
    set_clip_rect(&clip);
    EXPECT_TRUE(clip_contains({10, 10}));
    // The right and bottom edges are outside: from 10 with a size of 20, the last pixel inside is
    // 29.
    EXPECT_FALSE(clip_contains({30, 30}));
    fill_rect({0, 0, 100, 100}, 0xFFFF0000);
    EXPECT_EQ(pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(pixel(15, 15), 0xFFFF0000u);
    // Read backwards this rectangle would cover 40 to 50, so the point at 45,45 would turn green
    // if the negative size were swapped round or the clip ignored.
    rect_t inverted{50, 50, -10, -10};
    set_clip_rect(&inverted);
    fill_rect({0, 0, 100, 100}, 0xFF00FF00);
    EXPECT_EQ(pixel(45, 45), 0xFF000000u) << "a negative clip clips everything, not nothing";
    set_clip_rect(nullptr);
    EXPECT_TRUE(clip_contains({1000, 1000}));
    EXPECT_EQ(clip_rect(), nullptr);

    tex_t target;
    // SDL draws only into textures created with target access.
    ASSERT_TRUE(target.create({16, 16}, tex_px_argb32, SDL_TEXTUREACCESS_TARGET));
    set_render_target(&target, 0);
    fill_rect({0, 0, 8, 16}, 0xFFFF0000);
    // Back to the screen first, or the clear below would wipe the texture just drawn.
    set_render_target(nullptr, 0);
    clear_screen(0xFF000000);
    draw_tex(&target, {0, 0, 16, 16});
    EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(pixel(12, 12), 0xFF000000u) << "colour 0 clears the target to transparent";
    // Nothing is drawn between the two calls: setting the target is itself what fills it with the
    // colour.
    set_render_target(&target, 0xFF0000FF);
    set_render_target(nullptr, 0);
    draw_tex(&target, {20, 0, 16, 16});
    EXPECT_EQ(pixel(30, 10), 0xFF0000FFu);
}

TEST_F(DrawLayerTest, FittedRectangles)
{
    tex_t t;
    // The texture gets no pixels, as only its size of 40 x 20 enters the calculation.
    ASSERT_TRUE(t.create({40, 20}, tex_px_argb32, SDL_TEXTUREACCESS_STATIC));
    struct row {
        const char* what;
        rect_t in;
        int flags;
        rect_t expect;
    };
    // Centred means (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40. Fitting the height alone would
    // need a width of 200, so the result falls back to 100 x 50. Only both fit flags together give
    // up the aspect. In the 20 x 20 box the picture shrinks to 20 x 10 and is centred at y 5.
    const row rows[] = {
        {"own size at the top left", {0, 0, 100, 100}, 0, {0, 0, 40, 20}},
        {"centred", {0, 0, 100, 100}, 0x300, {30, 40, 40, 20}},
        {"right and bottom", {0, 0, 100, 100}, 0x4 | 0x8, {60, 80, 40, 20}},
        {"fit width", {0, 0, 100, 100}, fit_width, {0, 0, 100, 50}},
        {"fit height, then shrunk to the width", {0, 0, 100, 100}, fit_height, {0, 0, 100, 50}},
        {"stretched", {5, 5, 100, 100}, fit_width | fit_height, {5, 5, 100, 100}},
        {"shrunk keeping the aspect", {0, 0, 20, 20}, 0x300, {0, 5, 20, 10}},
        {"empty rectangle", {0, 0, 0, 0}, 0x300, {0, 0, 0, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(tex_aligned_rect(r.in, &t, r.flags), r.expect);
    }
    // Without a texture the corner is kept and the size is zero.
    EXPECT_EQ(tex_aligned_rect({3, 4, 10, 10}, nullptr, 0x300), (rect_t{3, 4, 0, 0}));
}

TEST_F(DrawLayerTest, PercentBarsAndRules)
{
    // The frame colour is translucent, so this value holds only over the white that each row
    // clears to.
    const uint32_t grey = 0xFF333333;  // the flat frame colour over white
    struct row {
        int pct;
        std::vector<sample_t> samples;
    };
    // The bar spans x 10 to 109, so half of it ends near 60, between the samples at 30 and 80. 150
    // percent counts as 100: the fill reaches 108, and 111 stays white. The bar does not reach
    // down to y 25, although the rectangle does.
    const row rows[] = {
        {0, {{12, 12, grey}, {50, 12, grey}, {50, 25, 0xFFFFFFFF}}},
        {50, {{30, 12, pct_flat_fill}, {80, 12, grey}}},
        {150, {{108, 12, pct_flat_fill}, {111, 12, 0xFFFFFFFF}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.pct);
        clear_screen(0xFFFFFFFF);
        draw_pct_bar_flat({10, 10, 100, 20}, r.pct);
        expect_samples(r.samples, pixel);
    }
    clear_screen(0xFF000000);
    draw_pct_bar({0, 100, 200, 16}, 50, 0xFFFF0000);
    uint32_t filled = pixel(40, 108), empty = pixel(160, 108);
    // Bounds, not exact colours, so that shading within the bar does not matter.
    EXPECT_GT(red_of(filled), 150);
    EXPECT_LT(green_of(filled), 60);
    EXPECT_LT(red_of(empty), 150) << "the fill stops at half the width";

    clear_screen(0xFF000000);
    // 0x200 centres the rule: 200 + (20 - 2) / 2 = 209, and y 205 above it stays black.
    draw_hr2({0, 200, 200, 20}, 0x200, 2);
    EXPECT_NE(pixel(100, 209), 0xFF000000u);
    EXPECT_EQ(pixel(100, 205), 0xFF000000u);
    // Without flags the rule lies at the top of the rectangle. The gap of 40 is centred in 200,
    // from x 80 to 119, and the samples at 70 and 130 lie 10 pixels outside it.
    draw_hr2_l({0, 300, 200, 2}, 40, 0, 2);
    EXPECT_NE(pixel(70, 300), 0xFF000000u) << "left half, bright towards the gap";
    EXPECT_EQ(pixel(100, 300), 0xFF000000u) << "the gap";
    EXPECT_NE(pixel(130, 300), 0xFF000000u) << "right half, mirrored";
    EXPECT_EQ(clamp_i(-3, 0, 10), 0);
    EXPECT_EQ(clamp_i(30, 0, 10), 10);
    EXPECT_EQ(clamp_i(5, 0, 10), 5);
}

}  // namespace
