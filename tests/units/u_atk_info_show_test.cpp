// A two-weapon full attack of a bundled level-11 fighter with a long sword and a short sword: the
// attack and damage breakdowns of its records on panels, saved as a frame to look at.
#include <filesystem>

#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "gui/wnd_kit.h"
#include "items/itm.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/combat/u_atk_info.h"
#include "units/u_show_fixture.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_atk_info_show_test {

// The bundled rules decide everything here except whether a full attack is allowed, which a
// replaced hook answers with yes so that the iterative and off-hand attacks appear.
class UAtkInfoShow : public UCalcShowTest {
protected:
    void SetUp() override
    {
        UCalcShowTest::SetUp();
        // The hooks are copied before the change below, and TearDown puts the copy back.
        saved_ = atk_info_hooks();
        atk_info_hooks().act_full_atk_ok = [](const unit_t&, int32_t, int32_t) { return true; };
    }
    void TearDown() override
    {
        atk_info_hooks() = saved_;
        UCalcShowTest::TearDown();
    }
    atk_info_hooks_t saved_;
};

TEST_F(UAtkInfoShow, TwoWeaponFullAttackOnPanels)
{
    unit_t u;
    u.kind = 2;
    u.race = 1;
    u.cls = 1;
    // At level 11 a fighter has two iterative attacks after the first, at -5 and -10.
    u.lv = 11;
    u.abis = {16, 13, 14, 10, 10, 10};
    u_add_cls_profs(u, 1);
    u.pwrs.add(65, false);
    u.eqpts.eqps[0].set(33, 1);
    u.eqpts.eqps[1].set(28, 1);
    u.eqpts.eqps[0].enh = 1;
    // Called after class, level, abilities, powers and gear are all set, so the derived values
    // include them.
    u.recalc();
    std::vector<atk_info_t> recs;
    ASSERT_TRUE(u_atk_info(recs, u, 2, 0));
    // The records come in a fixed order: main hand, its two iteratives, then the off hand at index
    // 3. This must be an ASSERT because those indices are used below.
    ASSERT_GE(recs.size(), 4u) << "main hand, its two iterative copies and the off hand";
    EXPECT_NE(u8(recs[1].atk_txt).find("Extra attack"), std::string::npos) << u8(recs[1].atk_txt);
    EXPECT_EQ(recs[1].atk, recs[0].atk - 5);
    EXPECT_EQ(recs[2].atk, recs[0].atk - 10);
    const atk_info_t& off = recs[3];
    EXPECT_EQ(off.entry.slot, 1);
    EXPECT_NE(u8(off.atk_txt).find("Two weapons penalty (off hand)"), std::string::npos) << u8(off.atk_txt);
    EXPECT_NE(u8(off.atk_txt).find("Two-Weapon Fighting (off hand)"), std::string::npos) << u8(off.atk_txt);
    EXPECT_NE(u8(off.dmg_txt).find("(off hand)"), std::string::npos) << u8(off.dmg_txt);

    // Each record takes one row, with the attack text on the left and the damage text on the
    // right. Rows are 200 apart and panels 190 high, which leaves a gap of 10.
    clear_screen(0xFF202830);
    int32_t y = 20;
    for (size_t i = 0; i < recs.size() && i < 4; ++i) {
        EXPECT_NE(u8(recs[i].atk_txt).back(), '\n');
        EXPECT_NE(u8(recs[i].dmg_txt).back(), '\n');
        draw_text_panel(recs[i].atk_txt, {20, y, 640, 190}, 3);
        draw_text_panel(recs[i].dmg_txt, {680, y, 640, 190}, 3);
        y += 200;
    }
    save_frame("u_atk_info_two_weapons.png");
    // A coarse grid over the first row of panels counts the pixels that differ from the
    // background, with alpha masked out. It shows only that something was drawn; the look is left
    // to the saved frame.
    int lit = 0;
    for (int py = 30; py < 200; py += 3)
        for (int px = 30; px < 1300; px += 5) lit += (pixel(px, py) & 0xFFFFFF) != 0x202830u;
    EXPECT_GT(lit, 100);
}

}  // namespace u_atk_info_show_test
