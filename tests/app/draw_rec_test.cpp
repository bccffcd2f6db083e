// Frames kept and compared: a frame that would show what the screen already shows is neither
// drawn nor presented; any change to a call, a texture's pixels or the screen outside a frame shows
// the next frame; drawing into a texture in the middle of a frame keeps the order of the calls.
#include <functional>
#include <string>
#include <vector>

#include "app/draw_rec.h"
#include "draw_fixture.h"

namespace {

class DrawRecTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        tex = make_tex(8, 8, [](SDL_Surface* s) { paint_rect(s, 0, 0, 8, 8, 0xFF00FF00); });
    }
    void TearDown() override
    {
        tex.reset();
        set_draw_alpha(255);
        DrawTest::TearDown();
    }
    // One frame as the run loop draws it: true when it was presented.
    static bool frame(const std::function<void()>& calls)
    {
        draw_rec_begin();
        clear_screen(0xFF000000);
        calls();
        return draw_rec_present();
    }
    // The frame the cases change one thing of.
    void base() const
    {
        fill_rect({10, 10, 20, 20}, 0xFFFF0000);
        draw_tex(tex.get(), {40, 10, 16, 16});
    }

    std::unique_ptr<tex_t> tex;  // an 8 x 8 green texture
};

TEST_F(DrawRecTest, AnUnchangedFrameIsSkippedAndAnyChangedCallIsShown)
{
    struct change_t {
        const char* what;
        std::function<void()> frame;  // the base frame with one thing changed
        int x, y;                                 // a pixel the change shows at
        uint32_t want;                            // its colour then
    };
    const change_t changes[] = {
        {"another colour", [] { fill_rect({10, 10, 20, 20}, 0xFF0000FF); }, 15, 15, 0xFF0000FF},
        {"another place",
         [this] {
             fill_rect({12, 10, 20, 20}, 0xFFFF0000);
             draw_tex(tex.get(), {40, 10, 16, 16});
         },
         11, 15, 0xFF000000},
        {"a clip",
         [this] {
             rect_t c{0, 0, 20, 848};
             set_clip_rect(&c);
             base();
             set_clip_rect(nullptr);
         },
         25, 15, 0xFF000000},
        {"one call fewer", [] { fill_rect({10, 10, 20, 20}, 0xFFFF0000); }, 45, 15, 0xFF000000},
        {"another tint of the texture",
         [this] {
             fill_rect({10, 10, 20, 20}, 0xFFFF0000);
             draw_tex_tinted(tex.get(), 0xFF000000, {40, 10, 16, 16});
         },
         45, 15, 0xFF000000},
        {"the draw alpha",
         [this] {
             set_draw_alpha(0);
             base();
             set_draw_alpha(255);
         },
         15, 15, 0xFF000000},
        {"one call more",
         [this] {
             base();
             fill_rect({100, 100, 4, 4}, 0xFFFFFFFF);
         },
         101, 101, 0xFFFFFFFF},
    };
    const uint64_t skipped0 = draw_rec_counts().skipped;
    ASSERT_TRUE(frame([this] { base(); }));
    EXPECT_FALSE(frame([this] { base(); })) << "the same calls again";
    EXPECT_EQ(draw_rec_counts().skipped, skipped0 + 1);
    EXPECT_EQ(pixel(15, 15), 0xFFFF0000u) << "the screen still shows the frame";
    EXPECT_EQ(pixel(45, 15), 0xFF00FF00u);
    for (const change_t& c : changes) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(frame(c.frame));
        EXPECT_EQ(pixel(c.x, c.y), c.want);
        EXPECT_TRUE(frame([this] { base(); })) << "and back";
        EXPECT_EQ(pixel(15, 15), 0xFFFF0000u);
        EXPECT_EQ(pixel(45, 15), 0xFF00FF00u);
    }
}

TEST_F(DrawRecTest, NewPixelsOfATextureDrawingOutsideAFrameOrAWindowEventShowTheNextFrame)
{
    // A streaming texture: the same SDL texture gets new pixels.
    tex = std::make_unique<tex_t>();
    ASSERT_TRUE(tex->create_streaming({8, 8}));
    auto paint = [this](uint32_t argb) {
        void* p = tex->lock(nullptr);
        ASSERT_NE(p, nullptr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tex->put_pixel(p, x, y, argb);
        tex->unlock();
    };
    paint(0xFF00FF00);
    ASSERT_TRUE(frame([this] { base(); }));
    ASSERT_FALSE(frame([this] { base(); }));

    paint(0xFF0000FF);
    EXPECT_TRUE(frame([this] { base(); })) << "the same calls, but the texture's pixels changed";
    EXPECT_EQ(pixel(45, 15), 0xFF0000FFu);
    EXPECT_FALSE(frame([this] { base(); }));

    fill_rect({10, 10, 20, 20}, 0xFFFFFFFF);  // outside a frame, straight onto the screen
    EXPECT_TRUE(frame([this] { base(); }));
    EXPECT_EQ(pixel(15, 15), 0xFFFF0000u);
    EXPECT_FALSE(frame([this] { base(); }));

    draw_rec_invalidate();
    EXPECT_TRUE(frame([this] { base(); }));
}

TEST_F(DrawRecTest, DrawingIntoATextureMidFrameKeepsTheOrderOfTheCalls)
{
    tex_t target;
    ASSERT_TRUE(target.create({8, 8}, tex_px_argb32, SDL_TEXTUREACCESS_TARGET));
    auto calls = [&](uint32_t colour) {
        draw_tex(&target, {10, 10, 8, 8});  // the target as it was before this frame
        set_render_target(&target, colour);
        set_render_target(nullptr, 0);
        draw_tex(&target, {30, 10, 8, 8});  // and as it is now
    };
    ASSERT_TRUE(frame([&] { calls(0xFFFF0000); }));
    EXPECT_EQ(pixel(32, 12), 0xFFFF0000u);
    EXPECT_TRUE(frame([&] { calls(0xFF0000FF); })) << "a frame drawn into a texture is always shown";
    EXPECT_EQ(pixel(12, 12), 0xFFFF0000u) << "the first copy was drawn before the texture changed";
    EXPECT_EQ(pixel(32, 12), 0xFF0000FFu);
}


// A region of the screen read back, row by row.
std::vector<uint32_t> region(int x, int y, int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    SDL_Rect r{x, y, w, h};
    SDL_RenderReadPixels(sdl_renderer(), &r, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    return px;
}

TEST_F(DrawRecTest, AFrameThatMovesOneSmallCallIsDrawnAgainOnlyThereAndLooksAsIfDrawnWhole)
{
    // A background of overlapping translucent calls under a small mark that moves (as a pulsing
    // mark does), and a clipped fill the mark's old and new places cut into.
    auto scene = [this](int mark_x, uint32_t tint) {
        fill_rect({0, 0, 120, 80}, 0xFF203040);
        fill_rect({20, 10, 60, 50}, 0x80FF8000);
        draw_tex_tinted(tex.get(), tint, {30, 20, 40, 40});
        rect_t c{0, 0, 50, 80};
        set_clip_rect(&c);
        fill_rect({40, 30, 30, 10}, 0x800000FF);
        set_clip_rect(nullptr);
        fill_rect({mark_x, 25, 6, 6}, 0xFFFFFFFF);
    };
    struct step_t {
        const char* what;
        int mark_x;
        uint32_t tint;
    };
    const step_t steps[] = {
        {"the mark one pixel on", 46, 0xFFFFFFFF},
        {"the mark far away", 100, 0xFFFFFFFF},
        {"back over the clipped fill", 44, 0xFFFFFFFF},
        {"the texture's tint changed as well", 60, 0x80FFFFFF},
    };
    ASSERT_TRUE(frame([&] { scene(45, 0xFFFFFFFF); }));
    for (const step_t& s : steps) {
        SCOPED_TRACE(s.what);
        const uint64_t partial0 = draw_rec_counts().partial;
        const uint64_t copies0 = draw_rec_counts().partial_copies;
        ASSERT_TRUE(frame([&] { scene(s.mark_x, s.tint); }));
        EXPECT_EQ(draw_rec_counts().partial, partial0 + 1) << "drawn only where the calls changed";
        EXPECT_EQ(draw_rec_counts().partial_copies, copies0 + 1) << "and copied to the screen only there";
        const std::vector<uint32_t> part = region(0, 0, 120, 80);
        draw_rec_invalidate();
        ASSERT_TRUE(frame([&] { scene(s.mark_x, s.tint); }));
        EXPECT_EQ(draw_rec_counts().partial, partial0 + 1) << "an invalidated frame is drawn whole";
        EXPECT_EQ(region(0, 0, 120, 80), part) << "the part drawn again matches the whole frame";
    }
}

TEST_F(DrawRecTest, APartDrawnAgainSendsOnlyTheCallsThatDrawThere)
{
    // A world map's overlay: a small picture stretched far past the screen's top left corner,
    // ending left of a mark that pulses; a clipped fill whose clip lies away from the mark.
    auto scene = [this](int mark_size) {
        fill_rect({0, 0, 1350, 848}, 0xFF203040);
        draw_tex(tex.get(), {-3000, -400, 3500, 2000});
        rect_t c{0, 600, 100, 100};
        set_clip_rect(&c);
        fill_rect({0, 0, 1350, 848}, 0x800000FF);
        set_clip_rect(nullptr);
        fill_rect({800, 300, mark_size, mark_size}, 0xFFFFFFFF);
    };
    ASSERT_TRUE(frame([&] { scene(6); }));
    const uint64_t sent0 = draw_rec_counts().calls_sent;
    ASSERT_TRUE(frame([&] { scene(8); }));
    // The screen's clear and the background under the mark, and the mark.
    EXPECT_EQ(draw_rec_counts().calls_sent - sent0, 3u);
    const std::vector<uint32_t> part = region(0, 0, 1350, 848);
    draw_rec_invalidate();
    ASSERT_TRUE(frame([&] { scene(8); }));
    EXPECT_EQ(region(0, 0, 1350, 848), part) << "the part drawn again matches the whole frame";
}

TEST_F(DrawRecTest, CallsThatChangeOnlyOffTheScreenShowNoNewFrame)
{
    // A world map's overlay stretched far past the screen's top left corner, and a mark that
    // pulses on a site beyond the view's left edge (or, in the last steps, comes onto the screen).
    auto scene = [this](int mark_x, int mark_size) {
        fill_rect({0, 0, 1350, 848}, 0xFF203040);
        draw_tex(tex.get(), {-3000, -400, 3500, 2000});
        fill_rect({mark_x, 300, mark_size, mark_size}, 0xFFFFFFFF);
    };
    ASSERT_TRUE(frame([&] { scene(-300, 6); }));
    const struct {
        const char* what;
        int mark_x, mark_size;
        bool shown;
        uint64_t sent;  // calls sent to draw it
    } steps[] = {
        {"bigger, still off the screen", -300, 8, false, 0},
        {"smaller, still off the screen", -300, 4, false, 0},
        {"moved, still off the screen", -200, 6, false, 0},
        // The screen's clear, the background and the overlay under the mark's visible part, and it;
        // then the three under the part it leaves.
        {"half onto the screen", -3, 6, true, 4},
        {"off the screen again", -300, 6, true, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const uint64_t sent0 = draw_rec_counts().calls_sent, skipped0 = draw_rec_counts().skipped;
        EXPECT_EQ(frame([&] { scene(s.mark_x, s.mark_size); }), s.shown);
        EXPECT_EQ(draw_rec_counts().calls_sent - sent0, s.sent);
        EXPECT_EQ(draw_rec_counts().skipped - skipped0, s.shown ? 0u : 1u);
        EXPECT_EQ(pixel(1, 302), s.mark_x == -3 ? 0xFFFFFFFFu : 0xFF00FF00u);
        const std::vector<uint32_t> part = region(0, 0, 1350, 848);
        draw_rec_invalidate();
        ASSERT_TRUE(frame([&] { scene(s.mark_x, s.mark_size); }));
        EXPECT_EQ(region(0, 0, 1350, 848), part) << "the screen shows what the whole frame draws";
    }
}

// A copy stretched far past the screen's edges (the fixed world's fog: one pixel per cell over the
// whole map) is scaled once and kept while it stays put; the frames then look exactly as if it were
// stretched again on each.
class StretchedCopyTest : public DrawRecTest {
protected:
    void SetUp() override
    {
        DrawRecTest::SetUp();
        // Translucent cells of different colours, so a shift, a blend or a scale slip shows.
        fog = std::make_unique<tex_t>();
        ASSERT_TRUE(fog->create_streaming({40, 24}));
        SDL_SetTextureBlendMode(fog->sdl(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(fog->sdl(), SDL_ScaleModeLinear);
        paint_fog([](int x, int y) {
            return uint32_t(((x * 7 + y * 3) % 5) * 40 + 40) << 24 | uint32_t(x * 6) << 16 | uint32_t(y * 10) << 8 | 0x40;
        });
    }
    // New pixels for the fog, in the same texture.
    void paint_fog(const std::function<uint32_t(int, int)>& argb)
    {
        void* p = fog->lock(nullptr);
        ASSERT_NE(p, nullptr);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x)
                fog->put_pixel(p, x, y, argb(x, y));
        fog->unlock();
    }
    void TearDown() override
    {
        fog.reset();
        DrawRecTest::TearDown();
    }
    // The scene: a background, the fog 32 pixels a cell from above the screen's top left corner,
    // and a small mark on top that moves as a pulsing mark does.
    void scene(const rect_t& fog_at, int mark_x) const
    {
        fill_rect({0, 0, 1350, 848}, 0xFF305030);
        draw_tex(tex.get(), {200, 200, 64, 64});
        draw_tex(fog.get(), fog_at);
        fill_rect({mark_x, 300, 6, 6}, 0xFFFFFFFF);
    }
    // The same scene drawn straight onto the screen, outside any frame, read back.
    std::vector<uint32_t> drawn_directly(const rect_t& fog_at, int mark_x) const
    {
        clear_screen(0xFF000000);
        scene(fog_at, mark_x);
        return region(0, 0, 1350, 848);
    }

    std::unique_ptr<tex_t> fog;  // 40 x 24 translucent cells, stretched smoothly
};

TEST_F(StretchedCopyTest, IsScaledOnceWhileItStaysAndLooksAsIfStretchedOnEveryFrame)
{
    const rect_t at{-300, -200, 40 * 64, 24 * 64};
    ASSERT_TRUE(frame([&] { scene(at, 400); }));
    const uint64_t scaled0 = draw_rec_counts().prescaled;
    for (int mark_x : {402, 404, 406, 408}) {
        SCOPED_TRACE(mark_x);
        ASSERT_TRUE(frame([&] { scene(at, mark_x); }));
        EXPECT_EQ(region(0, 0, 1350, 848), drawn_directly(at, mark_x)) << "the kept frame";
        draw_rec_invalidate();
    }
    EXPECT_EQ(draw_rec_counts().prescaled, scaled0 + 1) << "scaled on the second frame only";

    // Drawn again only round the mark: from the kept scaling.
    ASSERT_TRUE(frame([&] { scene(at, 410); }));
    const uint64_t partial0 = draw_rec_counts().partial;
    ASSERT_TRUE(frame([&] { scene(at, 412); }));
    EXPECT_EQ(draw_rec_counts().partial, partial0 + 1);
    EXPECT_EQ(region(0, 0, 1350, 848), drawn_directly(at, 412)) << "the part drawn again";
    draw_rec_invalidate();

    // Another texture's new pixels leave the kept scaling as it is.
    tex_t other;
    ASSERT_TRUE(other.create_streaming({4, 4}));
    ASSERT_NE(other.lock(nullptr), nullptr);
    other.unlock();
    ASSERT_TRUE(frame([&] { scene(at, 413); }));
    EXPECT_EQ(region(0, 0, 1350, 848), drawn_directly(at, 413)) << "after another texture changed";
    EXPECT_EQ(draw_rec_counts().prescaled, scaled0 + 1);

    // New pixels in the texture: scaled again.
    paint_fog([](int x, int) { return 0x80FF0000u | uint32_t(x * 6); });
    ASSERT_TRUE(frame([&] { scene(at, 412); }));
    ASSERT_TRUE(frame([&] { scene(at, 414); }));
    EXPECT_EQ(region(0, 0, 1350, 848), drawn_directly(at, 414)) << "the new pixels";
    EXPECT_EQ(draw_rec_counts().prescaled, scaled0 + 2);
}

// Whole frames and parts drawn again show every stretched copy as a whole frame stretches it: a
// part's clip once cut a stretched copy from a source rounded to whole pixels, shifting it there.
TEST_F(StretchedCopyTest, PartsDrawnAgainShowStretchedCopiesUnshiftedAndAMovingCopyIsNeverKept)
{
    const struct {
        const char* what;
        std::function<rect_t(int)> at;  // where the fog goes on frame i
        uint64_t scalings;              // scaled into a kept picture over the frames
    } rows[] = {
        {"moved by a pixel every frame (a map that scrolls)",
         [](int i) { return rect_t{-300 - i, -200, 40 * 64, 24 * 64}; }, 0},
        {"inside the screen, cut by the part round the mark", [](int) { return rect_t{10, 10, 40 * 32, 24 * 32}; }, 1},
        {"past the edge, smaller than the screen, away from the mark",
         [](int) { return rect_t{-100, -100, 40 * 8, 24 * 8}; }, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const uint64_t scaled0 = draw_rec_counts().prescaled;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(frame([&] { scene(r.at(i), 400 + 2 * i); }));
        EXPECT_EQ(region(0, 0, 1350, 848), drawn_directly(r.at(3), 406)) << "the last frame";
        EXPECT_EQ(draw_rec_counts().prescaled, scaled0 + r.scalings);
        draw_rec_invalidate();
    }
}


// A screen smaller than the logical one (a 1280 x 800 window) shows the canvas stretched. A part
// drawn again and copied alone once landed a few pixels off the pixels the whole stretch put round
// it: a tooltip's letters over an animated map showed strips of them shifted, doubled or cut.
class ScaledScreenTest : public DrawRecTest {
protected:
    void SetUp() override
    {
        DrawRecTest::SetUp();
        tex.reset();
        font_slots_done();
        draw_shutdown();
        sdl_quit();
        get_config().set_str(u"windowed_size", u"1280x800", u"Main");
        ASSERT_TRUE(sdl_init()) << SDL_GetError();
        ASSERT_TRUE(draw_init()) << SDL_GetError();
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(sdl_renderer(), &lw, &lh);
        ASSERT_EQ(lw, 1350) << "the case needs a stretched screen";
        tex = make_tex(8, 8, [](SDL_Surface* s) { paint_rect(s, 0, 0, 8, 8, 0xFF00FF00); });
        // Lines one pixel wide both ways, as fine as a text's strokes: any slip shows.
        lines = make_tex(1350, 848, [](SDL_Surface* s) {
            for (int y = 0; y < 848; y += 3)
                paint_rect(s, 0, y, 1350, 1, 0xFFE0E0E0);
            for (int x = 0; x < 1350; x += 5)
                paint_rect(s, x, 0, 1, 848, 0xFFE04040);
        });
    }
    void TearDown() override
    {
        lines.reset();
        DrawRecTest::TearDown();
    }
    // The window's pixels as the last present left them.
    static std::vector<uint8_t> window_pixels()
    {
        SDL_Surface* s = SDL_GetWindowSurface(sdl_window());
        if (s == nullptr)
            return {};
        SDL_LockSurface(s);
        const auto* p = static_cast<const uint8_t*>(s->pixels);
        std::vector<uint8_t> out(p, p + size_t(s->pitch) * size_t(s->h));
        SDL_UnlockSurface(s);
        return out;
    }
    void scene(int mark_x) const
    {
        draw_tex(lines.get(), {0, 0, 1350, 848});
        fill_rect({mark_x, 300, 40, 300}, 0xFF2060A0);
    }

    std::unique_ptr<tex_t> lines;  // the whole screen of fine lines
};

TEST_F(ScaledScreenTest, APartDrawnAgainLandsOnThePixelsTheWholeFrameGivesIt)
{
    ASSERT_TRUE(frame([&] { scene(401); }));
    for (int mark_x : {404, 437, 470, 1302}) {
        SCOPED_TRACE(mark_x);
        const uint64_t copies0 = draw_rec_counts().partial_copies;
        ASSERT_TRUE(frame([&] { scene(mark_x); }));
        ASSERT_EQ(draw_rec_counts().partial_copies, copies0 + 1) << "the case needs a part copied alone";
        const std::vector<uint8_t> part = window_pixels();
        ASSERT_FALSE(part.empty());
        draw_rec_invalidate();
        ASSERT_TRUE(frame([&] { scene(mark_x); }));
        const std::vector<uint8_t> whole = window_pixels();
        size_t differ = 0;
        for (size_t i = 0; i < part.size() && i < whole.size(); ++i)
            differ += part[i] != whole[i];
        EXPECT_EQ(differ, 0u) << "bytes of the window that the part drawn again left otherwise than the whole frame";
    }
}

}  // namespace
