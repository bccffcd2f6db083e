// Show of the unit sheet at two screen sizes: the worked level-5 fighter with every section
// expanded beside a monster whose sections are collapsed to their counts. The frames are written
// as PNGs into OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/draw.h"
#include "app/mtxt_check.h"
#include "app/mtxt_text.h"
#include "base/str_test_util.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/rules_bind.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_sheet.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/make/u_names.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

class USheetShow : public ScriptShowKit, public ::testing::WithParamInterface<sz_t> {
protected:
    USheetShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        saved_shows_ = u_xs_shows;
        saved_hide_ = u_xs_hide_0s;
    }
    void TearDown() override
    {
        u_xs_shows = saved_shows_;
        u_xs_hide_0s = saved_hide_;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }

private:
    int32_t saved_shows_ = 0, saved_hide_ = 0;
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_P(USheetShow, FighterExpandedBesideCollapsedMonster)
{
    // The bundled sword-and-shield warrior build, raised to level 5, in its gear.
    std::unique_ptr<unit_t> pcp = unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(), Str(u"pc_faces/101001"));
    ASSERT_NE(pcp, nullptr);
    unit_t& pc = *pcp;
    u_lv_up_to(pc, 0, 5, true);
    pc.btl.side = 0;
    pc.btl.bflags = 1;
    pc.eqpts.eqps[6].set(70, 1);
    pc.eqpts.eqps[1].set(75, 1);
    pc.eqpts.eqps[0].set(33, 1);
    pc.recalc();
    ASSERT_EQ(pc.lv, 5);
    pc.hp = pc.drv[drv_max_hp] * 3 / 4;
    std::unique_ptr<unit_t> mon = unit_t::from_mon(4, 6);
    ASSERT_NE(mon, nullptr);
    mon->btl.side = 1;
    mon->btl.bflags = 1;
    u_xs_shows = 2046;
    u_xs_hide_0s = 1;
    const Str full = mk_u_sheet(pc, 2046);
    const Str collapsed = mk_u_sheet(*mon, 0);
    for (const Str* t : {&full, &collapsed}) EXPECT_TRUE(mtxt_check(*t).ok) << mtxt_check(*t).why << u8(*t);
    EXPECT_NE(u8(full).find("<c=a>(13)</c>"), std::string::npos) << "details expanded";
    EXPECT_NE(u8(collapsed).find("<c=tw t=\"&u_dtls:"), std::string::npos) << "details collapsed";
    const uint32_t ground = 0xFF1A1D24;
    clear_screen(ground);
    const int w = kit_size.w / 2 - 36;
    draw_markup(full, {24, 24, w, kit_size.h - 48}, 0, 0xFFF8F8EE, 0);
    draw_markup(collapsed, {kit_size.w / 2 + 12, 24, w, kit_size.h - 48}, 0, 0xFFF8F8EE, 0);
    auto marked = [&](int x0, int y0, int ww, int h) {
        for (int y = y0; y < y0 + h; y += 2)
            for (int x = x0; x < x0 + ww; x += 2)
                if (pixel(x, y) != ground) return true;
        return false;
    };
    EXPECT_TRUE(marked(24, 24, w, 80));
    EXPECT_TRUE(marked(kit_size.w / 2 + 12, 24, w, 80));
    EXPECT_TRUE(marked(24, 400, w, 200)) << "the expanded sheet reaches down the screen";
    const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr) save_frame("unit_sheet_" + tag + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, USheetShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
