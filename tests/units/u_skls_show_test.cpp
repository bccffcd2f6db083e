// The description text of skill 18 for a small unit from the bundled data, drawn headless with the
// real fonts and icons and saved as a frame to look at.
#include <filesystem>
#include <string>

#include "app/mtxt_text.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "gui/wnd_kit.h"
#include "rules/cls.h"
#include "rules/langs.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

namespace {

namespace fs = std::filesystem;

class USklsShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        saved_cls_ = cls_hooks();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        text_read_shared();
        skls_reset();
        clss_reset();
        races_reset();
        pwrs_free();
        cls_hooks().expand_skl_grps = [](std::vector<int32_t>& l) { skl_expand_grps(l, false); };
        pwrs_init();
        load_skls();
        load_u_tps();
        load_clss();
        load_races();
    }
    void TearDown() override
    {
        skls_reset();
        clss_reset();
        races_reset();
        pwrs_free();
        cls_hooks() = saved_cls_;
        WndRenderKit::TearDown();
        script_context().close();
        std::error_code ec;
        fs::current_path(cwd_, ec);
    }
    fs::path cwd_ = fs::current_path();  // opening the scripts moves it
    cls_hooks_t saved_cls_;
};

TEST_F(USklsShow, HideOfASmallRogue)
{
    // A halfling-sized rogue at level 2: ranks, wisdom, size and race lines.
    unit_t u;
    u.race = 27;
    u.cls = 4;
    u.lv = 2;
    u.bld = -2;
    u.drv[0] = 4;
    u.drv[23 + 4] = 1;
    u_skl_dflts(u);
    u.skls[18].rks = 3;
    const Str text = skl_desc_txt(18, &u, 0);
    const std::string t8 = u8(text);
    EXPECT_NE(t8.find("Hide"), std::string::npos) << t8;
    EXPECT_NE(t8.find("<c=#ff66ee99>+4</c>\tSmall"), std::string::npos) << t8;
    EXPECT_NE(t8.find("Key ability"), std::string::npos) << t8;

    clear_screen(0xFF1A1D24);
    const sz_t sz = measure_markup(text, 17, 0, 600, 700);
    EXPECT_GT(sz.h, 120) << "heading, breakdown and facts";
    draw_markup(text, {40, 30, 600, 700}, 17, 0xFFF8F8EE, 0);
    int lit = 0;
    for (int x = 40; x < 40 + sz.w; x += 2) lit += pixel(x, 45) != 0xFF1A1D24u;
    EXPECT_GT(lit, 10) << "the heading is drawn";
    save_frame("skl_desc_18.png");
}

}  // namespace
