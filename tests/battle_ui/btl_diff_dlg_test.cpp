// The battle difficulty dialog over the bundled texts: a record shown and read back, a custom set
// equal to a preset shown and stored as that preset, a preset button loading its values, the
// monster equipment switches closed in battle, OK and cancel; and the frame on bd_hard at two
// screen sizes, saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include "battle_ui/btl_diff_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/str_test_util.h"
#include "battle/ai/btl_ai.h"
#include "gui/bar.h"
#include "gui/cbo.h"
#include "gui/trk.h"
#include "rules/ex_info.h"
#include "support/script_show_kit.h"
#include "units/save/u_battle_difficulty.h"

namespace btl_diff_dlg_test {

class BtlDiffDlg : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        btl_diff_reset();
        ai_types_reset();
        old_kind = scene_kind;
    }
    void TearDown() override
    {
        scene_kind = old_kind;
        app_hooks().layout = nullptr;
        ScriptShowKit::TearDown();
        btl_diff_reset();
        ai_types_reset();
    }
    // Lays out a window and its children.
    static void lay_out_tree(wnd_t* w)
    {
        w->layout();
        for (wnd_t* c : w->children) lay_out_tree(c);
    }
    // A preset's settings with its own index.
    static btl_diff_cfg_t preset(int32_t i)
    {
        btl_diff_cfg_t c = btl_diff_preset(i).cfg;
        c.btl_diff = i;
        return c;
    }
    // Runs the dialog on a record; after a few frames the step runs, a few frames later the run
    // ends with the result.
    bool run(btl_diff_cfg_t& c, const std::function<void(btl_diff_dlg_t*)>& step, int32_t result)
    {
        int frames = 0;
        app_hooks().layout = [&] {
            if (++frames == 3) {
                step(btl_diff_dlg());
            } else if (frames == 6) {
                end_modal(result);
            } else if (frames > 40) {
                end_modal(modal_cancel);
            }
        };
        const bool ok = btl_diff_dlg_run(c);
        app_hooks().layout = nullptr;
        return ok;
    }
    int32_t old_kind = 0;
};

// The same at a screen size.
class BtlDiffDlgShow : public BtlDiffDlg, public ::testing::WithParamInterface<sz_t> {
protected:
    BtlDiffDlgShow() { kit_size = GetParam(); }
};

TEST_P(BtlDiffDlgShow, ShowsHardAndReadsItBack)
{
    btl_diff_dlg_t* d = btl_diff_dlg();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(btl_diff_dlg(), d) << "made once and kept";
    EXPECT_EQ(d->title_text, text_name(u"btl_diff"));
    d->put(preset(5));
    d->show(true);
    lay_out_tree(&ui_desktop_wnd());
    d->update();
    lay_out_tree(&ui_desktop_wnd());
    paint();
    const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr) save_frame("btl_diff_dlg_bd_hard_" + tag + ".png");

    EXPECT_EQ(d->presets->sel, 5);
    EXPECT_EQ(d->trks[0]->value(), 120);
    EXPECT_EQ(d->trks[4]->value(), 2);
    EXPECT_EQ(d->trks[5]->value(), 2);
    EXPECT_EQ(d->get(), preset(5)) << "the controls give the record back";
    // The choice lists the default, then the three AI types; its position is the value.
    ASSERT_EQ(d->ai->count(), 4);
    EXPECT_EQ(d->ai->item_text(0), text_name(u"default_s"));
    EXPECT_EQ(d->ai->item_text(3), ai_type_text(3).n);
    d->put(preset(6));
    EXPECT_EQ(d->ai->selected(), 3);
    EXPECT_EQ(d->get().enmy_ai, 3);
    // The help icon of the miss bonus row.
    EXPECT_NE(d->trks[1]->parent->text().view().find(u"<ico=ico/_s_hlp t=$plyr_miss_bns_nd>"), std::u16string_view::npos);
    // Every track row sits inside the dialog, below the preset bar.
    for (_trk_t* t : d->trks) {
        EXPECT_GT(t->parent->y, d->presets->y);
        EXPECT_LE(t->x + t->w, d->x + d->w);
    }
    EXPECT_NE(pixel(d->x + d->w / 2, d->y + d->h / 2), 0xFF000000u);
}

TEST_F(BtlDiffDlg, UpdateSelectsTheFirstEqualPresetElseCustom)
{
    btl_diff_dlg_t* d = btl_diff_dlg();
    btl_diff_cfg_t easy = preset(2);
    easy.btl_diff = 0;
    d->put(easy);
    EXPECT_EQ(d->presets->sel, 0);
    d->update();
    EXPECT_EQ(d->presets->sel, 2) << "a custom set equal to bd_easy shows bd_easy";
    EXPECT_EQ(d->get().btl_diff, 2);

    d->trks[0]->set_value(50);
    d->update();
    EXPECT_EQ(d->presets->sel, 0) << "no preset has 50 %";

    // bd_core and the custom column differ only in the solo switch: ticking it finds bd_core.
    d->put(preset(0));
    d->update();
    EXPECT_EQ(d->presets->sel, 0);
    d->chks[3]->set_checked(true);
    d->update();
    EXPECT_EQ(d->presets->sel, 4);
}

TEST_F(BtlDiffDlg, PresetButtonLoadsItsValues)
{
    btl_diff_dlg_t* d = btl_diff_dlg();
    d->put(preset(4));
    d->show(true);
    lay_out_tree(&ui_desktop_wnd());
    // A real click on the last button of the bar.
    const rect_t r = d->presets->item_rect(6);
    mouse_to(r.x + r.w / 2, r.y + r.h / 2);
    d->presets->on_msg({UI_UPDATE}, d->presets);  // the list sees the mouse before the press
    press();
    release();
    d->update();
    EXPECT_EQ(d->get(), preset(6));
    d->on_msg({UI_ITEM_CLICK, 1, 0, 0, 0}, d->presets);
    d->update();
    EXPECT_EQ(d->get(), preset(1));
}

TEST_F(BtlDiffDlg, MonsterGearSwitchesAreClosedInBattle)
{
    btl_diff_dlg_t* d = btl_diff_dlg();
    scene_kind = 7;
    d->update();
    for (size_t i = 0; i < d->chks.size(); ++i)
        EXPECT_EQ(d->chks[i]->has_style(ws_disabled), i >= 4) << i;
    scene_kind = 1;
    d->update();
    for (chk_t* c : d->chks) EXPECT_FALSE(c->has_style(ws_disabled));
}

TEST_F(BtlDiffDlg, OkStoresTheControlsCancelKeepsTheRecord)
{
    btl_diff_cfg_t c = preset(2);
    c.btl_diff = 0;
    ASSERT_TRUE(run(c, [](btl_diff_dlg_t*) {}, modal_ok));
    EXPECT_EQ(c, preset(2)) << "a custom set equal to bd_easy is stored as index 2";

    btl_diff_cfg_t kept = preset(3);
    btl_diff_cfg_t in = kept;
    EXPECT_FALSE(run(in, [](btl_diff_dlg_t* d) { d->trks[0]->set_value(300); }, modal_cancel));
    EXPECT_EQ(in, kept);

    ASSERT_TRUE(run(in, [](btl_diff_dlg_t* d) { d->trks[0]->set_value(300); }, modal_ok));
    EXPECT_EQ(in.plyr_take_dmg, 300);
    EXPECT_EQ(in.btl_diff, 0) << "no preset takes 300 %: custom";
}

INSTANTIATE_TEST_SUITE_P(Screens, BtlDiffDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace btl_diff_dlg_test
