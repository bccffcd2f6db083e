// The level-5 fighter of the bundled data wearing a +2 ring and a +3 mantle of deflection besides
// armour, shield and sword: its item-bonus text (the mantle's line green, the ring's grey) and its
// armour-class breakdown on panels, saved as a frame to look at.
#include <string>

#include "base/str_test_util.h"
#include "gui/wnd_kit.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "support/hook_census_gen.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/stats/u_itm_eff.h"
#include "units/u_show_fixture.h"
#include "units/record/u_unit.h"

namespace u_itm_eff_show_test {

class UItmEffShow : public UCalcShowTest {
protected:
    void TearDown() override
    {
        itm_db_clear();
        ie_tables_reset();
        itm_name_reset();
        UCalcShowTest::TearDown();
    }
    hook_state_guard_t hooks_;
};

TEST_F(UItmEffShow, FighterItemBonusesOnPanels)
{
    load_items();
    ie_tables_reset();
    itm_name_reset();
    unit_t u;
    u.kind = 2;
    u.race = 1;
    u.cls = 1;
    u.lv = 5;
    u.abis = {16, 13, 14, 10, 10, 10};
    u_add_cls_profs(u, 1);
    u.eqpts.eqps[6].set(70, 1);
    u.eqpts.eqps[1].set(75, 1);
    u.eqpts.eqps[0].set(33, 1);
    itm2_t& ring = u.eqpts.eqps[9];
    ring.set(7150, 1);
    ring.enh = 2;
    ring.ies[0] = 49;
    itm2_t& mantle = u.eqpts.eqps[4];
    mantle.set(7070, 1);
    mantle.enh = 3;
    mantle.ies[0] = 49;
    u.recalc();
    const std::string bns = u8(u.txt.at(33));
    // The mantle's slot comes first, so the ring's lower value never turns green.
    EXPECT_NE(bns.find("<c=g>+3<x=48>Deflection</c>"), std::string::npos) << bns;
    EXPECT_NE(bns.find("<c=a>+2<x=48>Deflection</c>"), std::string::npos) << bns;
    EXPECT_NE(bns.find("<h3 c=ty f=b4>Armour Class</h3>"), std::string::npos) << bns;
    EXPECT_NE(bns.back(), '\n');
    EXPECT_NE(u8(u.txt.at(24)).find("Wool Mantle"), std::string::npos) << "the mantle's deflection in the armour class";
    clear_screen(0xFF202830);
    draw_text_panel(u.txt.at(33), {20, 40, 700, 260}, 3);
    draw_text_panel(u.txt.at(24), {20, 320, 700, 260}, 3);
    save_frame("u_itm_eff_fighter.png");
    int lit = 0;
    for (int py = 50; py < 200; py += 3)
        for (int px = 30; px < 700; px += 5) lit += (pixel(px, py) & 0xFFFFFF) != 0x202830u;
    EXPECT_GT(lit, 100);
}

}  // namespace u_itm_eff_show_test
