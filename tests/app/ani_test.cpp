// Animations on the test clock: the gaps between texts at one point, stages and delays, frame
// layouts and the frames drawn, the duration flags, removal (also from inside a step), blocking
// adds and waits, the centre notices and their log lines, and broken effect sheets.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/ani.h"
#include "app/app_cfg.h"
#include "app/clock.h"
#include "app/cycles.h"
#include "app/draw_mtxt.h"
#include "app/frame_timer.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/debug_out.h"
#include "draw_fixture.h"
#include "fake_tree.h"

namespace {

class AniTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        ASSERT_TRUE(font_table_init());
        draw_mtxt_install();
        set_frame_clock(&clock);
        set_input_source(&input);
        set_wnd_tree(&tree);
        run_loop_reset();
        saved_fps_lmt = fps_lmt;
        fps_lmt = true;  // frames drawn without input are paced by the (manual) clock
        calc_screen_sizes();
        ani_mgr().clear();
        cycles_reset();
    }
    void TearDown() override
    {
        ani_mgr().clear();
        msg_log_hook() = nullptr;
        cycles_reset();
        fps_lmt = saved_fps_lmt;
        run_loop_reset();
        set_wnd_tree(nullptr);
        set_input_source(nullptr);
        set_frame_clock(nullptr);
        mtxt_set_metrics(nullptr);
        mtxt_set_painter(nullptr);
        DrawTest::TearDown();
    }

    // A custom animation that counts its steps and is done after `life` of them.
    struct counter_t {
        int steps = 0;
    };
    int32_t add_counter(counter_t& c, int life, int32_t stage = 0, uint32_t flags = 0, int32_t delay = 0)
    {
        auto a = std::make_unique<custom_ani_t>();
        a->stage = stage;
        a->flags = flags;
        a->delay = delay;
        a->fn = [&c, life](custom_ani_t& self) {
            if (++c.steps >= life)
                self.done = true;
        };
        return ani_mgr().add(std::move(a));
    }
    // One frame of the middle layer.
    static void frame(double dt = 0.016) { ani_mgr().step_layer(0, dt); }

    // Writes a sheet whose frames are filled with colours, row by row, below gfx/.
    void write_sheet(const std::string& rel, int w, int h, int cols, int rows, const std::vector<uint32_t>& colours)
    {
        std::filesystem::path p = prog.path() / "gfx" / rel;
        std::filesystem::create_directories(p.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                paint_rect(s, c * (w / cols), r * (h / rows), w / cols, h / rows,
                           colours[size_t(r * cols + c) % colours.size()]);
        IMG_SavePNG(s, p.c_str());
        SDL_FreeSurface(s);
    }

    manual_clock_t clock;      // frames run without waiting
    scripted_input_t input;    // no input
    fake_tree_t tree;          // an empty desktop
    bool saved_fps_lmt = true; // the frame limiter setting before the test
};

TEST_F(AniTest, TextsAtOnePointWaitForTheGap)
{
    struct row {
        const char* what;
        uint32_t flags;          // the second text's flags
        int32_t other_delay;     // the first text's delay when the second is added
        double other_elapsed;    // the first text's elapsed seconds
        pt_t at;                 // where the second goes (the first is at 100, 100)
        int32_t want;
    };
    const row rows[] = {
        {"same frame", 0, 0, 0, {100, 100}, 300},
        {"same frame on a band", af_band, 0, 0, {100, 100}, 500},
        {"same frame on a panel", af_panel, 0, 0, {100, 100}, 500},
        {"other waiting", 0, 200, 0, {100, 100}, 500},
        {"other running 0.1 s", 0, 0, 0.1, {100, 100}, 200},
        {"other running past the gap", 0, 0, 0.4, {100, 100}, 0},
        {"another point", 0, 0, 0, {100, 101}, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ani_mgr().clear();
        const int32_t first = ani_add_text(Str(u"12"), {100, 100}, 0xFFFFFFFF, 17, 0);
        ani_t* a = ani_mgr().find(first);
        ASSERT_NE(a, nullptr);
        a->delay = r.other_delay;
        a->elapsed = r.other_elapsed;
        const int32_t second = ani_add_text(Str(u"7"), r.at, 0xFFFFFFFF, 17, r.flags);
        EXPECT_EQ(ani_mgr().find(second)->delay, r.want);
    }
    // A gone text no longer holds its point.
    ani_mgr().clear();
    const int32_t first = ani_add_text(Str(u"a"), {5, 5}, 0xFFFFFFFF, 17, 0);
    ani_remove(first);
    EXPECT_EQ(ani_mgr().find(ani_add_text(Str(u"b"), {5, 5}, 0xFFFFFFFF, 17, 0))->delay, 0);
    EXPECT_EQ(ani_add_text(Str(), {5, 5}, 0xFFFFFFFF, 17, 0), 0) << "an empty text adds nothing";
}

TEST_F(AniTest, StagesPlayFromTheHighestDownWhileStageZeroRuns)
{
    counter_t two, one, zero;
    add_counter(two, 3, 2);
    add_counter(one, 2, 1);
    add_counter(zero, 100, 0);
    frame();
    frame();
    EXPECT_EQ(two.steps, 2);
    EXPECT_EQ(one.steps, 0) << "waits for stage 2";
    EXPECT_EQ(zero.steps, 2);
    frame();  // stage 2 done
    frame();
    EXPECT_EQ(two.steps, 3);
    EXPECT_EQ(one.steps, 1);
    frame();
    EXPECT_EQ(one.steps, 2);
    EXPECT_EQ(zero.steps, 5);
    EXPECT_EQ(ani_mgr().count(), 1u);
}

TEST_F(AniTest, DelayFallsByWholeMillisecondsBeforeTheFirstStep)
{
    counter_t c;
    const int32_t id = add_counter(c, 100, 0, 0, 40);
    frame(0.0169);  // 16 ms
    frame(0.0169);
    EXPECT_EQ(ani_mgr().find(id)->delay, 8);
    EXPECT_EQ(c.steps, 0);
    frame(0.0169);
    EXPECT_EQ(c.steps, 0) << "the delay reached 0 this frame";
    frame(0.0169);
    EXPECT_EQ(c.steps, 1);
    // Layers: an animation of another layer is not stepped by this one.
    counter_t top;
    add_counter(top, 100, 0, af_layer_top);
    frame();
    EXPECT_EQ(top.steps, 0);
    ani_mgr().step_layer(af_layer_top, 0.016);
    EXPECT_EQ(top.steps, 1);
}

TEST_F(AniTest, FrameLayoutsGiveSourceRectangles)
{
    struct row {
        uint32_t flags;
        sz_t pic;
        int32_t frame;
        rect_t want;
    };
    const row rows[] = {
        {af_grid_2, {64, 64}, 3, {32, 32, 32, 32}},   {af_grid_2, {64, 64}, 1, {32, 0, 32, 32}},
        {af_grid_4, {128, 128}, 6, {64, 32, 32, 32}}, {af_grid_4, {128, 128}, 15, {96, 96, 32, 32}},
        {af_row_4, {256, 64}, 2, {128, 0, 64, 64}},   {af_col_4, {64, 256}, 3, {0, 192, 64, 64}},
        {0, {192, 64}, 2, {128, 0, 64, 64}},          {0, {48, 144}, 2, {0, 96, 48, 48}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << r.flags << " frame " << std::dec << r.frame);
        imgs_ani_t a;
        a.flags = r.flags;
        const sz_t fs = ani_frame_size(r.pic, r.flags);
        a.frame_w = fs.w;
        a.frame_h = fs.h;
        EXPECT_EQ(a.frame_src(r.pic, r.frame), r.want);
    }
}

TEST_F(AniTest, SheetDrawsItsFramesInTurnAndEndsAfterTheLast)
{
    const std::vector<uint32_t> colours{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    write_sheet("effects/quad.png", 64, 64, 2, 2, colours);
    const int32_t id = ani_play_fx(Str(u"quad"), {100, 100, 40, 40}, af_grid_2);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 40 && ani_alive(id); ++i) {
        clear_screen(0xFF000000);
        frame(0.016);
        if (seen.empty() || seen.back() != pixel(120, 120))
            seen.push_back(pixel(120, 120));
    }
    EXPECT_EQ(seen, colours) << "each frame once, in order";
    EXPECT_FALSE(ani_alive(id));
}

TEST_F(AniTest, DurationFlagsReplaceTheEndAtTheLastFrame)
{
    write_sheet("effects/row.png", 128, 32, 4, 1, {0xFFFF0000});
    struct row {
        uint32_t flags;
        double alive_at, gone_by;  // seconds
    };
    // Four frames of 0.05 s end a plain sequence after 0.2 s.
    const row rows[] = {{af_row_4, 0.15, 0.3},
                        {af_row_4 | af_dur_1, 0.9, 1.1},
                        {af_row_4 | af_loop | af_dur_2, 1.9, 2.1},
                        {af_row_4 | af_slower, 0.7, 0.9},
                        {af_row_4 | af_dur_05 | af_grow, 0.45, 0.6}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.flags);
        ani_mgr().clear();
        const int32_t id = ani_play_fx(Str(u"row"), {10, 10, 32, 32}, r.flags);
        double t = 0;
        for (; t < r.alive_at; t += 0.01)
            frame(0.01);
        EXPECT_TRUE(ani_alive(id));
        for (; t < r.gone_by; t += 0.01)
            frame(0.01);
        EXPECT_FALSE(ani_alive(id));
    }
    // A loop without a duration runs until it is removed.
    const int32_t loop = ani_play_fx(Str(u"row"), {10, 10, 32, 32}, af_row_4 | af_loop);
    for (int i = 0; i < 500; ++i)
        frame(0.016);
    EXPECT_TRUE(ani_alive(loop));
    ani_remove(loop);
    EXPECT_FALSE(ani_alive(loop));
}

TEST_F(AniTest, MissingAndTooSmallSheetsEndAtOnceWithAMessage)
{
    std::vector<std::u16string> lines;
    auto old = debug_sink_set([&](std::u16string_view t) { lines.emplace_back(t); });
    write_sheet("effects/tiny.png", 3, 3, 1, 1, {0xFFFF0000});
    const int32_t tiny = ani_play_fx(Str(u"tiny"), {0, 0, 32, 32}, af_grid_4);
    const int32_t missing = ani_play_fx(Str(u"no_such_sheet"), {0, 0, 32, 32}, af_grid_2 | af_loop);
    const int32_t beam = ani_add_moving_imgs(Str(u"effects/tiny"), 0, {0, 0}, {0, 0}, 0);
    frame();
    EXPECT_FALSE(ani_alive(tiny));
    EXPECT_FALSE(ani_alive(beam));
    // The missing sheet draws the placeholder picture's frames and keeps looping.
    frame();
    EXPECT_TRUE(ani_alive(missing));
    debug_sink_set(old);
    EXPECT_GE(lines.size(), 2u);
}

TEST_F(AniTest, BeamsAndMissilesDrawAndEnd)
{
    write_sheet("effects/beam.png", 64, 16, 4, 1, {0xFF00FF00});
    write_sheet("arrow.png", 8, 16, 1, 1, {0xFFFF00FF});
    const int32_t beam = ani_add_moving_imgs(Str(u"effects/beam"), 0, {200, 100}, {200, 300}, 10);
    auto m = std::make_unique<missile_ani_t>();
    m->img = Str(u"arrow");
    m->start = {500, 100};
    m->end = {500, 500};  // 400 pixels: 0.2 s
    const int32_t missile = ani_mgr().add(std::move(m));
    clear_screen(0xFF000000);
    frame(0.016);
    EXPECT_EQ(pixel(200, 200), 0xFF00FF00u) << "the beam covers the line between its points";
    EXPECT_EQ(pixel(230, 200), 0xFF000000u);
    for (int i = 0; i < 6; ++i)
        frame(0.016);
    clear_screen(0xFF000000);
    frame(0.016);  // elapsed about 0.11 s: a little past the middle
    EXPECT_EQ(pixel(500, 100 + 400 * 112 / 200 - 4), 0xFFFF00FFu);
    for (int i = 0; i < 10; ++i)
        frame(0.016);
    EXPECT_FALSE(ani_alive(missile));
    EXPECT_FALSE(ani_alive(beam));
}

TEST_F(AniTest, StepsMayAddAndRemoveAnimations)
{
    counter_t victim, spawned;
    const int32_t victim_id = add_counter(victim, 1000);
    int32_t self_id = 0;
    auto a = std::make_unique<custom_ani_t>();
    a->fn = [&](custom_ani_t&) {
        ani_remove(victim_id);
        add_counter(spawned, 1000);
        ani_remove(self_id);  // itself, from inside its own step
    };
    self_id = ani_mgr().add(std::move(a));
    counter_t after;
    add_counter(after, 1000);
    frame();
    EXPECT_FALSE(ani_alive(victim_id));
    EXPECT_FALSE(ani_alive(self_id));
    EXPECT_EQ(victim.steps, 1) << "stepped before the remover ran";
    EXPECT_EQ(after.steps, 1);
    EXPECT_EQ(spawned.steps, 0) << "added during the walk: stepped from the next frame";
    frame();
    EXPECT_EQ(spawned.steps, 1);
    EXPECT_EQ(ani_mgr().count(), 2u);
}

TEST_F(AniTest, BlockingAddRunsTheLoopUntilDoneAndWaitsSurviveNesting)
{
    counter_t c;
    const int32_t id = add_counter(c, 5, 0, af_block);
    EXPECT_EQ(c.steps, 5);
    EXPECT_FALSE(ani_alive(id));

    // A step that waits for another animation: the nested loop does not step the waiting one.
    counter_t inner, outer;
    auto a = std::make_unique<custom_ani_t>();
    a->fn = [&](custom_ani_t& self) {
        ++outer.steps;
        const int32_t in = add_counter(inner, 3);
        ani_wait_id(in);
        self.done = true;
    };
    ani_mgr().add(std::move(a));
    frame();
    EXPECT_EQ(outer.steps, 1);
    EXPECT_EQ(inner.steps, 3);
    frame();
    EXPECT_EQ(ani_mgr().count(), 0u);

    // Wait by flags: runs while an animation holds every bit.
    counter_t flagged;
    add_counter(flagged, 4, 0, 0x8000);
    ani_mgr().wait(2, 0x8000);
    EXPECT_EQ(flagged.steps, 4);
    ani_mgr().wait(0, 0);
    EXPECT_EQ(ani_mgr().count(), 0u);

    // 0x4 draws half a second of frames; a blocking add draws no extra half second.
    const uint32_t t0 = clock.ticks_ms();
    counter_t shown;
    const int32_t sid = add_counter(shown, 1000, 0, af_render_wait);
    EXPECT_GE(clock.ticks_ms() - t0, 500u);
    EXPECT_GT(shown.steps, 0);
    EXPECT_TRUE(ani_alive(sid));
    ani_remove(sid);
    const uint32_t t1 = clock.ticks_ms();
    counter_t both;
    add_counter(both, 3, 0, af_block | af_render_wait);
    EXPECT_LT(clock.ticks_ms() - t1, 500u);
}

TEST_F(AniTest, NoticesAndTheirLogLines)
{
    std::vector<Str> logged;
    msg_log_hook() = [&](const Str& s) { logged.push_back(s); };
    EXPECT_EQ(ani_notify_text(Str(), 0xFFFFFFFF, 17, 0), nullptr);
    text_ani_t* n = ani_notify_text(Str(u"Saved"), 0xFFFFFFFF, 17, 0);
    ASSERT_NE(n, nullptr);
    const sz_t s = ui_screen_size();
    EXPECT_EQ(n->pt, (pt_t{s.w / 2, s.h / 3}));
    EXPECT_EQ(n->flags, af_layer_top | af_band);
    EXPECT_EQ(n->owner_key, 1);
    text_ani_t* up = ani_notify_and_log(Str(u"Up"), Str(u"log line"), 0xFFFFFFFF, 17, 4);
    EXPECT_EQ(up->pt, (pt_t{s.w / 2, s.h / 9}));
    EXPECT_EQ(up->flags, af_layer_top | af_band | af_still);
    // Below a scene's header and status line: a band up to 72 high stays clear of them.
    for (const auto& [top, y] : {std::pair{0, s.h / 9}, std::pair{20, s.h / 9}, std::pair{104, 144}}) {
        ani_notice_top = top;
        text_ani_t* n2 = ani_notify_text(Str(u"Quest updated"), 0xFFFFFFFF, 17, 4);
        ASSERT_NE(n2, nullptr);
        EXPECT_EQ(n2->pt.y, y) << "notice top " << top;
        EXPECT_GE(n2->pt.y - 36, top);
        ani_mgr().remove(n2->id);
    }
    ani_notice_top = 0;
    ui_notify(Str(u"Hit"), 0xFFFF0000, 17, 2);
    EXPECT_EQ(logged, (std::vector<Str>{Str(u"log line"), Str(u"<c=#ffff0000>Hit</c>")}));
    ui_notify(Str(u"Both"), 0xFF00FF00, 17, 1);
    EXPECT_EQ(ani_mgr().count(), 3u);
    const int32_t other = ani_add_text(Str(u"9"), {10, 10}, 0xFFFFFFFF, 17, 0);
    ani_remove_by_key(1);
    EXPECT_EQ(ani_mgr().count(), 1u);
    EXPECT_TRUE(ani_alive(other));
}

// A notice longer than the screen is wide is drawn as it is measured: wrapped into lines inside
// its band, so nothing of it lands in the screen's outer margin.
TEST_F(AniTest, ALongNoticeIsDrawnWrappedInsideItsBand)
{
    Str text;
    for (int i = 0; i < 12; ++i)
        text += Str(u"The slot could not be written there, so nothing of it was kept. ");
    text_ani_t* n = ani_notify_text(text, 0xFFFFFFFF, 17, 0);
    ASSERT_NE(n, nullptr);
    const sz_t s = ui_screen_size();
    const rect_t r = n->text_rect();
    ASSERT_GT(r.h, 40) << "measured as several lines";
    clear_screen(0xFF000000);
    ani_mgr().step_layer(af_layer_top, 0.016);
    // The band reaches 48 pixels beyond the text on each side; outside it the screen stays black.
    std::vector<uint32_t> px(size_t(s.w) * size_t(r.h));
    const SDL_Rect rows{0, r.y, s.w, r.h};
    ASSERT_EQ(SDL_RenderReadPixels(sdl_renderer(), &rows, SDL_PIXELFORMAT_ARGB8888, px.data(), s.w * 4), 0);
    int lit = 0, lit_outside = 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (px[size_t(y) * size_t(s.w) + size_t(x)] == 0xFF000000u)
                continue;
            ++lit;
            if (x < r.x - 48 || x >= r.x + r.w + 48)
                ++lit_outside;
        }
    EXPECT_GT(lit, 0) << "the notice is drawn";
    EXPECT_EQ(lit_outside, 0) << "text drawn beyond its band";
    ani_mgr().clear();
}

TEST_F(AniTest, TextsRiseFadeAndEnd)
{
    const int32_t rising = ani_add_text(Str(u"5"), {300, 300}, 0xFFFFFFFF, 17, 0);
    const int32_t still = ani_add_text(Str(u"6"), {600, 300}, 0xFFFFFFFF, 17, af_still | af_panel);
    auto* r = static_cast<text_ani_t*>(ani_mgr().find(rising));
    auto* s = static_cast<text_ani_t*>(ani_mgr().find(still));
    for (int i = 0; i < 10; ++i)
        frame(0.016);
    EXPECT_EQ(r->pt.y, 290);
    EXPECT_EQ(s->pt.y, 300);
    EXPECT_EQ(draw_alpha(), 255);
    for (int i = 0; i < 90; ++i)
        frame(0.016);  // 1.6 s
    EXPECT_FALSE(ani_alive(rising));
    EXPECT_TRUE(ani_alive(still));
    for (int i = 0; i < 60; ++i)
        frame(0.016);
    EXPECT_FALSE(ani_alive(still));
}

TEST_F(AniTest, PulsingPicturesGrowWithTheirWave)
{
    auto t = make_tex(8, 8, [](SDL_Surface* s) { paint_rect(s, 0, 0, 8, 8, 0xFFFFFFFF); });
    update_cycles_by(0.25);  // the 0.5 s wave at its top (1), the 1 s wave half way (0.5)
    struct row {
        const char* what;
        std::function<void()> draw;
        int32_t inside_x, outside_x;  // along y = 140
    };
    const rect_t r{100, 100, 80, 80};
    const row rows[] = {
        // 80 / 8 x 1 x 0.5 = 5 pixels on every side.
        {"fx 0x4000 with the 0.5 s wave", [&] { draw_tex_fx(t.get(), r, 0x4000 | 2); }, 95, 94},
        // 80 / 2 x 0.5 x 0.5 = 10 pixels.
        {"fx 0x1000 with the 1 s wave", [&] { draw_tex_fx(t.get(), r, 0x1000 | 4); }, 90, 89},
        {"fx without growth", [&] { draw_tex_fx(t.get(), r, 2); }, 100, 99},
        // Half size (40) centred at 120, grown by 40 / 4 x 0.5 = 5.
        {"pulse in 2, 4", [&] { draw_tex_pulse_in(t.get(), r, 2, 4); }, 115, 114},
        {"pulse in with a zero divisor", [&] { draw_tex_pulse_in(t.get(), r, 0, 4); }, -1, 99},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.what);
        clear_screen(0xFF000000);
        c.draw();
        if (c.inside_x >= 0) {
            EXPECT_EQ(pixel(c.inside_x, 140), 0xFFFFFFFFu);
        }
        EXPECT_EQ(pixel(c.outside_x, 140), 0xFF000000u);
    }
    clear_screen(0xFF000000);
    draw_tex_pulse_half(t.get(), r);
    EXPECT_EQ(pixel(121, 140), pixel(158, 140));
    EXPECT_EQ(pixel(119, 140), 0xFF000000u) << "half size, centred";
    EXPECT_NE(pixel(121, 140), 0xFF000000u);
}

TEST(AniText, MakeColourAndMiddleWidth)
{
    EXPECT_EQ(mk_c(0xFF00FF80, Str(u"x")), Str(u"<c=#ff00ff80>x</c>"));
    rect_t r{10, 0, 100, 5};
    rect_set_w_mid(r, 40);
    EXPECT_EQ(r, (rect_t{40, 0, 40, 5}));
}

}  // namespace
