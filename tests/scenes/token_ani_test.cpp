// Token slides: the pixel step of each speed level, one frame per step through the frame seam,
// the draw-only flag that lets the world view follow, and the facing flag.
#include "scenes/token_ani.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/clock.h"
#include "app/hooks.h"
#include "battle_ui/btl_ani.h"
#include "gui/wnd_kit.h"
#include "maps/map_vp.h"
#include "scenes/wld_draw.h"
#include "support/hook_census_gen.h"
#include "world/wld_opts.h"

namespace token_ani_test {

struct frame_t {
    pt_t ofs;
    bool draw_only;
};
std::vector<frame_t> frames;  // what each frame saw
pt_t* watched = nullptr;      // the offset being slid

void record_frame(bool draw_only) { frames.push_back({*watched, draw_only}); }

class TokenAniTest : public testing::Test {
protected:
    void SetUp() override
    {
        keep_ = token_frame_hook();
        token_frame_hook() = &record_frame;
        frames.clear();
        watched = &ofs;
        opts_ = wld_disp_opts;
    }
    void TearDown() override
    {
        token_frame_hook() = keep_;
        wld_disp_opts = opts_;
        watched = nullptr;
    }
    pt_t ofs{};

private:
    token_frame_fn keep_ = nullptr;
    uint32_t opts_ = 0;
};

TEST(TokenStep, StepOfEachLevel)
{
    struct row_t {
        int32_t lv, t, step;
    };
    const row_t rows[] = {
        {2, 32, 1}, {2, 63, 1}, {2, 64, 2}, {3, 64, 2}, {3, 16, 1}, {4, 64, 4}, {5, 64, 8}, {6, 64, 16},
        {7, 64, 64}, {1, 64, 1}, {8, 64, 1}, {0, 64, 1}, {-1, 64, 1}, {6, 2, 1}, {7, 0, 1}, {5, -64, 1},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(ani_step_px(r.lv, r.t), r.step) << "level " << r.lv << " tile " << r.t;
}

TEST_F(TokenAniTest, FramesPerCellAndTheOffsets)
{
    struct row_t {
        pt_t from, to;
        int32_t lv, t;
        size_t frames;
        pt_t first, last;
    };
    const row_t rows[] = {
        {{3, 3}, {4, 3}, 5, 64, 8, {8, 0}, {64, 0}},
        {{3, 3}, {4, 3}, 6, 64, 4, {16, 0}, {64, 0}},
        {{3, 3}, {3, 2}, 2, 32, 32, {0, -1}, {0, -32}},
        {{3, 3}, {2, 4}, 6, 64, 4, {-16, 16}, {-64, 64}},  // a diagonal slides T, like a straight step
        {{3, 3}, {4, 3}, 6, 30, 4, {7, 0}, {28, 0}},       // a step that does not divide T stops short
        {{3, 3}, {3, 3}, 5, 64, 0, {0, 0}, {0, 0}},        // no move, no frame
        {{0, 0}, {1, 0}, 7, 64, 1, {64, 0}, {64, 0}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.lv << " tile " << r.t << " to " << r.to.x << "," << r.to.y);
        frames.clear();
        token_move_ani(ofs, r.from, r.to, r.lv, r.t, 0);
        ASSERT_EQ(frames.size(), r.frames);
        if (!frames.empty()) {
            EXPECT_EQ(frames.front().ofs, r.first);
            EXPECT_EQ(frames.back().ofs, r.last);
            EXPECT_FALSE(frames.front().draw_only);
        }
        EXPECT_EQ(ofs, (pt_t{0, 0})) << "back at rest";
    }
}

TEST_F(TokenAniTest, DrawOnlyFlagAndTheWorldViewFollowing)
{
    map_vp_t& v = wld_view();
    const map_vp_t keep = v;
    ASSERT_TRUE(v.setup(32, {100, 100}, {0, 0, 200, 100}));
    v.scroll_x = v.scroll_y = 0;
    // Without the follow option the view stays; the frames are drawn only.
    wld_disp_opts &= ~0x10000u;
    token_move_ani(ofs, {10, 10}, {11, 10}, 6, 32, tma_draw_only);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(frames.back().draw_only);
    EXPECT_EQ(v.scroll_x, 0);
    // Following: the token's pixel (the from cell's + T / 2 + the offset) is centred.
    frames.clear();
    wld_disp_opts |= 0x10000u;
    token_move_ani(ofs, {10, 10}, {11, 10}, 6, 32, tma_draw_only);
    EXPECT_EQ(v.scroll_x, 10 * 32 + 16 + 32 - 100);
    EXPECT_EQ(v.scroll_y, 10 * 32 + 16 - 50);
    // Without the flag the view never moves, the option on or not.
    frames.clear();
    v.scroll_x = v.scroll_y = 0;
    token_move_ani(ofs, {10, 10}, {11, 10}, 6, 32, 0);
    EXPECT_EQ(v.scroll_x, 0);
    EXPECT_FALSE(frames.back().draw_only);
    v = keep;
}

// The game's own frames: a slide runs a frame of the run loop per step, and a drawn-only slide
// shows each step for 16 ms.
class TokenAniKit : public WndKit {};

TEST_F(TokenAniKit, EachStepRunsAFrameOrShowsSixteenMilliseconds)
{
    const hook_state_guard_t hooks;
    token_frame_hook() = nullptr;
    int layouts = 0;
    app_hooks().layout = [&layouts] { ++layouts; };
    pt_t ofs{};
    token_move_ani(ofs, {3, 3}, {4, 3}, 6, 64, 0);
    EXPECT_GE(layouts, 4) << "four steps of 16 pixels, a frame each";
    const uint32_t start = tick_count();
    token_move_ani(ofs, {3, 3}, {4, 3}, 6, 64, tma_draw_only);
    EXPECT_GE(tick_count() - start, 4u * 16u);
}

TEST(TokenFacing, DirectionCodesAndTheFlip)
{
    struct row_t {
        pt_t to;
        int32_t code, from_0, from_1;  // direction, facing after it from 0 and from 1
    };
    const row_t rows[] = {
        {{5, 4}, 0, 0, 1}, {{5, 6}, 1, 0, 1}, {{4, 5}, 2, 0, 0}, {{6, 5}, 3, 1, 1},  {{4, 4}, 4, 0, 0},
        {{4, 6}, 5, 0, 0}, {{6, 4}, 6, 1, 1}, {{6, 6}, 7, 1, 1}, {{5, 5}, -1, 0, 1}, {{9, 5}, 3, 1, 1},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "to " << r.to.x << "," << r.to.y);
        int32_t f = 0;
        EXPECT_EQ(token_dir_flip(f, {5, 5}, r.to), r.code);
        EXPECT_EQ(f, r.from_0);
        f = 1;
        EXPECT_EQ(token_dir_flip(f, {5, 5}, r.to), r.code);
        EXPECT_EQ(f, r.from_1);
    }
}

}  // namespace token_ani_test
