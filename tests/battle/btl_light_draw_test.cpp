#include "app/draw_fixture.h"

#include <cstdlib>

#include "battle/field/btl_field_objects.h"
#include "battle/field/btl_light.h"
#include "battle/btl_test_util.h"
#include "battle/field/btl_vis.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "battle/loop/btl_rule_opts.h"
#include "maps/map_opts.h"
#include "rules/hr.h"

namespace {

// Light overlay drawing on the headless renderer, light settings put back afterwards.
class BtlLightDraw : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        saved = {hr_team_lit, hr_lit_rng, hr_low_light_vision, god_view, show_precise_lit};
        hr_team_lit = hr_lit_rng = hr_low_light_vision = 1;
        god_view = 0;
        show_precise_lit = 1;
    }
    void TearDown() override
    {
        hr_team_lit = saved[0];
        hr_lit_rng = saved[1];
        hr_low_light_vision = saved[2];
        god_view = saved[3];
        show_precise_lit = saved[4];
        DrawTest::TearDown();
    }
    std::array<int32_t, 5> saved{};
};

}  // namespace

// Night row: the light bearer's cell stays clear, a dim cell is darkened, unseen cells are
// blacked out, and cells outside the viewport's margin are left alone.
TEST_F(BtlLightDraw, OverlayCells)
{
    bf_lit_t st;
    st.lvl = 0;
    lit_u_t u;
    u.cell = {0, 0};
    u.lit_r = 1;
    st.us.push_back(u);
    grid_t fly;
    fly.reset(10, 1, 0);
    bf_light_init(st, fly);
    clear_screen(0xFFFFFFFF);
    // Viewport of cells 0 to 4: cell 5 is the margin, 6 and beyond untouched.
    bf_draw_light(st, {0, 0, 5, 1}, {100, 100}, 20);
    EXPECT_EQ(pixel(110, 110) & 0xFFFFFF, 0xFFFFFFu);  // bright, own cell
    const uint32_t dim = pixel(150, 110);               // cell 2: dim, 0x66 black over white
    EXPECT_NEAR(red_of(dim), 255 - 0x66, 2);
    EXPECT_EQ(pixel(190, 110) & 0xFFFFFF, 0u);           // cell 4: never seen
    EXPECT_EQ(pixel(210, 110) & 0xFFFFFF, 0u);           // cell 5: the margin
    EXPECT_EQ(pixel(230, 110) & 0xFFFFFF, 0xFFFFFFu);    // cell 6: outside
    // God view: nothing drawn.
    god_view = 1;
    clear_screen(0xFFFFFFFF);
    bf_draw_light(st, {0, 0, 5, 1}, {100, 100}, 20);
    EXPECT_EQ(pixel(190, 110) & 0xFFFFFF, 0xFFFFFFu);
}

// A night battle drawn whole: floor, walls, the light overlay of the player's side and the
// objects on it, written as a PNG (kept under $OMBRATH_FRAME_DIR when that is set). The unit's own
// cell stays clear, a lamp behind the wall lights its corner, and cells out of sight are black.
TEST_F(BtlLightDraw, BattleOverlayPicture)
{
    namespace fs = std::filesystem;
    pwrs_free();
    act_t& lamp = static_cast<act_t&>(*pwr_new(fid::pwr_obj_523, true));
    lamp.func = 80;
    lamp.v = 2;
    lamp.k = u"obj_523";
    show_precise_lit = 0;
    {
        btl_scope_t b({"............", "......#.....", "......#.....", "......#.....", "............",
                       "............"});
        unit_t& me = b.add(u_spec_t(0, {2, 2}));
        me.drv[drv_lit_r] = 3;
        b.add(u_spec_t(1, {10, 4}));
        btl_light_start(lit_dark);
        bf_objs().push_back({fid::pwr_obj_523, 10000, 0, 9, 1, nullptr});
        btl_light_update();
        constexpr int32_t px = 32;
        const pt_t org{0, 0};
        clear_screen(0xFF000000);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 12; ++x)
                fill_rect({x * px, y * px, px, px}, b.map.fly_pass_at(x, y) == 6 ? 0xFF6A5030 : 0xFFB0B0A0);
        const rect_t view{0, 0, 12, 6};
        btl_draw_light(view, org, px);
        EXPECT_EQ(pixel(2 * px + 16, 2 * px + 16), 0xFFB0B0A0u);            // the bearer's cell
        EXPECT_EQ(pixel(11 * px + 16, 5 * px + 16) & 0xFFFFFF, 0u);         // never seen
        EXPECT_NE(pixel(9 * px + 16, 1 * px + 16) & 0xFFFFFF, 0u);          // the lamp's cell
        EXPECT_NE(pixel(9 * px + 16, 1 * px + 16), 0xFFB0B0A0u);            // the lamp drawn there
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12 * px, 6 * px, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        SDL_Rect r{0, 0, 12 * px, 6 * px};
        SDL_RenderReadPixels(sdl_renderer(), &r, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
        const fs::path out = prog.path() / "light_overlay.png";
        EXPECT_EQ(IMG_SavePNG(s, out.c_str()), 0);
        SDL_FreeSurface(s);
        EXPECT_TRUE(fs::exists(out));
        if (const char* dir = std::getenv("OMBRATH_FRAME_DIR")) {
            std::error_code ec;
            fs::copy_file(out, fs::path(dir) / "light_overlay.png", fs::copy_options::overwrite_existing, ec);
        }
        btl_light_end();
    }
    pwrs_free();
}
