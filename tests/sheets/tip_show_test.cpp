// Show of resolved tooltips at 1280 x 800: a condition with its icon, the party funds, a unit's
// armour class figure and a text with an embedded id, each shown by the tooltip window through the
// tooltip hook. The frame is written as a PNG into OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <memory>

#include "app/draw.h"
#include "app/draw_core.h"
#include "base/str_test_util.h"
#include "gui/tooltip.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/rules_bind.h"
#include "sheets/tip_resolve.h"
#include "support/bundled_unit_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"

namespace {

class TipShowTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        kit_size = {1280, 800};
        ScriptShowKit::SetUp();
        rules_bind();
        bundled_unit_rules_load();
        load_conds();
        tip_hook_install();
    }
    void TearDown() override
    {
        tip_hide();
        conds_reset();
        bundled_unit_rules_reset();
        ScriptShowKit::TearDown();
    }

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_F(TipShowTest, FourResolvedTooltips)
{
    auto u = unit_t::from_mon(mon_ids.front(), 2);
    const Str ids[] = {Str(u"#cond_5_ind"), Str(u"$gp2"), str_fmt(u"&u_ac:%p", static_cast<const void*>(u.get())),
                       Str(u"^see ^#cond_5_n here")};
    const rect_t anchors[] = {{40, 40, 10, 10}, {660, 40, 10, 10}, {40, 420, 10, 10}, {660, 420, 10, 10}};
    clear_screen(0xFF1A1D24);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(u8(ids[i]));
        tip_info_t rec;
        tip_reset(rec);
        rec.own_text = ids[i];
        rec.rect = anchors[i];
        tip_hook(rec);
        // Every one resolved: none shows its raw id.
        EXPECT_NE(rec.own_text, ids[i]);
        tip_show(rec);
        ASSERT_TRUE(tip_visible());
        wnd_tree().draw_tree(&tip_wnd());
        tip_hide();
    }
    save_frame("tooltips_1280x800.png");
}

// The sheet's attack figures explain themselves: the title carries the figure and the body its
// base line and modifiers, shown side by side.
TEST_F(TipShowTest, StatFigureTooltipsExplainTheFigure)
{
    auto u = unit_t::from_mon(mon_ids.front(), 4);
    const void* p = static_cast<const void*>(u.get());
    const struct {
        Str id;
        int32_t value;
    } figs[] = {{str_fmt(u"&u_max_atk_m:%p", p), u->atk_val(1, nullptr)}, {str_fmt(u"&u_cmb:%p", p), u->atk_val(6, nullptr)}};
    const rect_t anchors[] = {{40, 40, 10, 10}, {660, 40, 10, 10}};
    clear_screen(0xFF1A1D24);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(u8(figs[i].id));
        tip_info_t rec;
        tip_reset(rec);
        rec.own_text = figs[i].id;
        rec.rect = anchors[i];
        tip_hook(rec);
        const std::string t = u8(rec.own_text);
        EXPECT_NE(t.find("<c=tw>" + std::to_string(figs[i].value) + "</c>"), std::string::npos) << t;
        EXPECT_NE(t.find('\t'), std::string::npos) << "an explanation line: " << t;
        tip_show(rec);
        ASSERT_TRUE(tip_visible());
        wnd_tree().draw_tree(&tip_wnd());
        tip_hide();
    }
    save_frame("tooltips_stat_1280x800.png");
}

}  // namespace
