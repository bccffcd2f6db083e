// The class lines and class icons of a multi-class unit from the bundled data, drawn headless with
// the real fonts and icons and saved as a frame to look at.
#include <filesystem>
#include <string>

#include "app/mtxt_text.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "gui/wnd_kit.h"
#include "rules/cls.h"
#include "rules/race.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

namespace {

namespace fs = std::filesystem;

class UClsShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        clss_reset();
        races_reset();
        load_u_tps();
        load_clss();
        load_races();
    }
    void TearDown() override
    {
        clss_reset();
        races_reset();
        WndRenderKit::TearDown();
        script_context().close();
        std::error_code ec;
        fs::current_path(cwd_, ec);
    }
    fs::path cwd_ = fs::current_path();  // opening the scripts moves it
};

TEST_F(UClsShow, MultiClassLinesAndIcons)
{
    // A dwarf (favoured: Warrior) who went on as Cutpurse and Mage, and a Spellblade advancing Mage.
    unit_t u;
    u.race = 5;
    u.cls = 1;
    u.lv = 17;
    u.clss = {1, 7, 4, 5, 3, 2, 50, 3};
    u.adv_cores = {50, 3};
    ASSERT_EQ(u_xcls_xp_pnt(u), 20);

    const Str list = u_cls_list_text(u, true);
    const Str icons = u_cls_icon_text(u, false);
    const std::string l8 = u8(list);
    EXPECT_NE(l8.find("Warrior (favoured class)"), std::string::npos) << l8;
    EXPECT_NE(l8.find("Spellblade (<ico=clss/cls_3>)"), std::string::npos) << l8;
    EXPECT_NE(l8.find("<hr>Multi-class experience penalty: <c=r>20%</c>"), std::string::npos) << l8;
    EXPECT_NE(u8(icons).find(" c=#ffee9911>"), std::string::npos) << u8(icons);

    clear_screen(0xFF1A1D24);
    const sz_t sz = measure_markup(list, 17, 0, 600, 400);
    EXPECT_GT(sz.w, 150);
    EXPECT_GT(sz.h, 60) << "four lines and the penalty";
    draw_markup(list, {40, 40, 600, 400}, 17, 0xFFF8F8EE, 0);
    draw_markup(icons, {40, 300, 600, 60}, 17, 0xFFF8F8EE, 0);
    draw_markup(u_cls_icon_text(u, true), {40, 360, 600, 60}, 17, 0xFFF8F8EE, 0);

    int lit = 0;
    for (int x = 40; x < 40 + sz.w; x += 2) lit += pixel(x, 48) != 0xFF1A1D24u;
    EXPECT_GT(lit, 20) << "the first line is drawn";
    save_frame("u_cls_lines.png");
}

}  // namespace
