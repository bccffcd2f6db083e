// Tooltips of the battle screen as the mouse moves in the run loop's frames: a unit's box goes when
// the mouse leaves the unit, and a jump from one bar button straight to the next shows the new
// button's tooltip, never the old one's.
#include "battle_ui/act_bar_kit.h"

#include <string>

#include "app/run_loop.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_vis.h"
#include "battle_ui/btl_opts.h"
#include "units/make/u_names.h"
#include "rules/pwr.h"
#include "sheets/tip_resolve.h"
#include "support/hook_census_gen.h"

namespace btl_tips_test {

using namespace act_bar_kit;

class BtlTips : public ActBarShowKit {
protected:
    void SetUp() override
    {
        ActBarShowKit::SetUp();
        pwr_text_bind();
        tip_hook_install();
    }
    // The mouse jumps to the middle of a rectangle within one frame and rests there.
    void jump_to(const rect_t& r, int rest_frames)
    {
        const pt_t p{r.x + r.w / 2, r.y + r.h / 2};
        input.pos = p;
        push_ui_event({UI_MOUSE_MOVE, p.x, p.y});
        for (int i = 0; i < 1 + rest_frames; ++i) {
            clock.advance_ms(16);
            step_frame();
        }
    }
    std::string shown() const { return tip_visible() ? u8s(tip_wnd().text()) : std::string("(none)"); }
};

TEST_P(BtlTips, UnitBoxGoesWhenTheMouseLeavesTheUnit)
{
    btl_light_update();
    btl_vp_center(*s->vp, foe->pos);
    const std::string foe_n = u8s(btl_u_name(*foe)), hero_n = u8s(btl_u_name(*hero));
    // At the player's turn, and while orders run or the foes play (input off).
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "input off" : "player's turn");
        btl_plan().input_off = off;
        jump_to(s->cell_rect(foe->pos), 20);
        ASSERT_NE(shown().find(foe_n), std::string::npos) << "resting on the foe shows its box; shown: " << shown();
        // Onto empty ground: the foe's box is gone at once and does not come back.
        jump_to(s->cell_rect({foe->pos.x, foe->pos.y + 2}), 20);
        EXPECT_EQ(shown(), "(none)") << "the box stays after the mouse left the foe";
        // Straight from the foe onto the hero: the hero's box.
        jump_to(s->cell_rect(foe->pos), 20);
        jump_to(s->cell_rect(hero->pos), 2);
        EXPECT_EQ(shown().find(foe_n), std::string::npos) << shown();
        EXPECT_NE(shown().find(hero_n), std::string::npos) << shown();
        jump_to(s->cell_rect({hero->pos.x, hero->pos.y + 2}), 2);
    }
}

// H centres the view on the unit whose turn it is while the mouse rests: the cell under the mouse
// is another one, and the old cell's box does not stay.
TEST_P(BtlTips, BoxGoesWhenTheViewMovesUnderARestingMouse)
{
    btl_light_update();
    btl_vp_center(*s->vp, foe->pos);
    const std::string foe_n = u8s(btl_u_name(*foe));
    jump_to(s->cell_rect(foe->pos), 20);
    ASSERT_NE(shown().find(foe_n), std::string::npos) << "resting on the foe shows its box; shown: " << shown();
    const rect_t before = s->cell_rect(foe->pos);
    for (const uint32_t code : {UI_KEY_DOWN, UI_KEY_UP})
        push_ui_event({code, 'h', 0});
    for (int i = 0; i < 20; ++i) {
        clock.advance_ms(16);
        step_frame();
    }
    ASSERT_NE(s->cell_rect(foe->pos).x, before.x) << "H moved the view";
    EXPECT_EQ(shown().find(foe_n), std::string::npos) << "the foe's box stays over another cell: " << shown();
}

TEST_P(BtlTips, JumpBetweenBarButtonsShowsTheNewButtonsTooltip)
{
    fill({{0, {strike, 0}}, {1, {pstrike, 0}}, {2, {end_turn, 0}}});
    // Each tooltip's title (one name is a part of another), whole, after the heading's start or
    // after the tier mark's icon.
    const auto title = [](int32_t pwr) { return u8s(pwr_by_id(pwr).n) + "</h2>"; };
    const std::string names[] = {title(strike), title(pstrike), title(end_turn)};
    const auto has = [](const std::string& t, const std::string& n) {
        return t.find("<h2 c=y>" + n) != std::string::npos || t.find("> " + n) != std::string::npos;
    };
    jump_to(bar->item_rect(0), 20);
    ASSERT_TRUE(has(shown(), names[0])) << shown();
    // Each step lands on the next button and rests two frames; back again from the last.
    for (const int32_t i : {1, 2, 1, 0}) {
        jump_to(bar->item_rect(i), 2);
        const std::string t = shown();
        EXPECT_TRUE(has(t, names[i])) << "button " << i << " shows: " << t;
        for (int32_t j = 0; j < 3; ++j)
            if (j != i)
                EXPECT_FALSE(has(t, names[j])) << "button " << i << " still shows button " << j;
    }
}

// The options dialog's "show_u_bf_ex": the hovered unit's part of the cell tip carries its
// conditions only in the extended form.
TEST_P(BtlTips, CellTipShowsTheUnitsConditionsInTheExtendedFormOnly)
{
    btl_light_update();
    btl_vp_center(*s->vp, foe->pos);
    // The sheets fill the conditions text of every unit tooltip; a stand-in names the foe's.
    hook_state_guard_t hooks;
    u_names_hooks().conds_text = [this](const unit_t& u) { return &u == foe ? Str(u"Lying prone") : Str(); };
    const std::string plain = u8s(mk_u_tip(foe)), ext = u8s(mk_u_tip_conds(foe, ut_conds));
    ASSERT_GT(ext.size(), plain.size()) << "the foe has a condition to show";
    const std::string conds = ext.substr(plain.size());
    const bool keep = show_u_bf_ex;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "extended" : "plain");
        show_u_bf_ex = on;
        jump_to(s->cell_rect({foe->pos.x, foe->pos.y + 2}), 2);
        jump_to(s->cell_rect(foe->pos), 20);
        ASSERT_NE(shown().find(plain), std::string::npos) << shown();
        EXPECT_EQ(shown().find(conds) != std::string::npos, on) << shown();
    }
    show_u_bf_ex = keep;
}

INSTANTIATE_TEST_SUITE_P(Window, BtlTips, testing::Values(sz_t{1350, 848}), [](const testing::TestParamInfo<sz_t>& i) {
    return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
});

}  // namespace btl_tips_test
