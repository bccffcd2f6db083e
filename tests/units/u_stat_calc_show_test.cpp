// The worked level-5 fighter of the bundled data in medium armour with a shield and a sword: its
// armour-class, hit-point, strength and attack breakdowns on panels, saved as a frame to look at.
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
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/stats/u_stat_calc.h"
#include "units/u_show_fixture.h"
#include "units/record/u_unit.h"

namespace u_stat_calc_show_test {

using UStatCalcShow = UCalcShowTest;

TEST_F(UStatCalcShow, FighterBreakdownsOnPanels)
{
    unit_t u;
    u.kind = 2;
    u.race = 1;
    u.cls = 1;
    u.lv = 5;
    u.abis = {16, 13, 14, 10, 10, 10};
    u_add_cls_profs(u, 1);  // the class's armour, shield and weapon proficiencies
    u.eqpts.eqps[6].set(70, 1);
    u.eqpts.eqps[1].set(75, 1);
    u.eqpts.eqps[0].set(33, 1);
    u.recalc();
    u.hp = u.drv[121];
    // The melee attack value explains itself through the statistic query.
    Str atk;
    u.atk_val(1, &atk);
    const struct {
        const Str& t;
        const char* what;
    } shown[] = {{u.txt.at(24), "armour class"}, {u.txt.at(2), "hit points"}, {u.txt.at(5), "strength"},
                 {atk, "attack"}};
    clear_screen(0xFF202830);
    int32_t y = 40;
    for (const auto& s : shown) {
        const Str& t = s.t;
        EXPECT_FALSE(t.empty()) << s.what;
        EXPECT_NE(u8(t).find('\t'), std::string::npos) << s.what << ": labels stand after a tab";
        EXPECT_NE(u8(t).back(), '\n') << s.what;
        draw_text_panel(t, {20, y, 600, 180}, 3);
        y += 180;
    }
    save_frame("u_stat_calc_fighter.png");
    EXPECT_NE(u8(u.txt.at(24)).find("<c=#ff66ee99>"), std::string::npos) << "positive amounts in green";
    EXPECT_EQ(u8(u.txt.at(3)).find("<c=#ffee3366>"), std::string::npos) << "proficient: no armour penalty";
    int lit = 0;
    for (int py = 50; py < 120; py += 3)
        for (int px = 30; px < 600; px += 5) lit += (pixel(px, py) & 0xFFFFFF) != 0x202830u;
    EXPECT_GT(lit, 100);
}

}  // namespace u_stat_calc_show_test
