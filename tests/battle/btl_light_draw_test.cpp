#include "app/draw_fixture.h"

#include "battle/btl_light.h"
#include "battle/btl_rule_opts.h"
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
