// A battle left alone at a player's turn: the frames go on at 16 ms, but the screen is drawn again
// only as often as its idle animations need, and presented only when they changed it, and then
// only where: the current unit's mark pulses by at most T / 16 pixels on a 1 s wave (so at most
// 2 x T / 16 changes a second) and the units breathe once a second.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/draw_rec.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/map_show_kit.h"

namespace btl_idle_frames_test {

class BtlIdleFrames : public BattleSceneShowKit {
protected:
    void TearDown() override
    {
        btl_st().auto_turn = 0;
        BattleSceneShowKit::TearDown();
        btl_wait_ms = wait_;
    }

private:
    int32_t wait_ = btl_wait_ms;
};

TEST_F(BtlIdleFrames, AnIdleTurnDrawsAndPresentsAtTheAnimationsRateNotEveryFrame)
{
    btl_ts = 64;
    show_bf_pnl_r = 1;
    edge_vp_scroll = false;
    btl_wait_ms = 0;
    ani_u_idle = true;
    scene_make(26, 18);
    unit_t& hero = unit_add(0, {9, 8});
    unit_add(0, {7, 10});
    unit_add(1, {14, 9});
    unit_add(1, {15, 11});
    btl_st().cur_u = &hero;
    scene_show();
    btl_vp_center(*s->vp, {11, 9});

    // Ten seconds of frames with no input, then the turn is handed to the computer.
    constexpr int turn_frames = 625;
    constexpr double seconds = turn_frames * 16 / 1000.0;
    int frames = 0, draws = 0;
    app_hooks().layout = [&frames] {
        if (++frames == turn_frames)
            btl_st().auto_turn = 1;
    };
    app_hooks().render = [&draws] { draws += ui_render_phase == 4; };
    const draw_rec_counts_t c0 = draw_rec_counts();
    btl_player_turn(hero);
    const draw_rec_counts_t c1 = draw_rec_counts();
    app_hooks() = {};

    ASSERT_EQ(frames, turn_frames);
    const auto presented = int64_t(c1.presented - c0.presented);
    const auto partial = int64_t(c1.partial - c0.partial);
    // The pulse alone changes the picture several times a second: the turn is not frozen.
    EXPECT_GE(presented, int64_t(3 * seconds));
    // At most the pulse's steps (2 x 64 / 16 a second) and the breathing's one, and the first.
    EXPECT_LE(presented, int64_t((2 * 64 / 16 + 1) * seconds) + 1);
    EXPECT_LE(presented - partial, 1) << "a present after the first redraws only the changed places";
    EXPECT_LE(draws, int(seconds * 1000 / idle_draw_ms) + 1) << "idle frames are not all drawn";
}

}  // namespace btl_idle_frames_test
