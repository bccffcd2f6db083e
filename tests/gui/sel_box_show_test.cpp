// A check list with its count in the title and one disabled item, painted headless from inside
// its modal run over a scene with a floating text, a centre notice and an effect sheet.
#include <lua.hpp>

#include "app/ani.h"
#include "base/lua_sc.h"
#include "gui/sel_box.h"
#include "wnd_kit.h"

namespace {

class BoxShow2 : public WndRenderKit {
protected:
    // Hooks, animations and the script context are released before the base class takes the window
    // environment down.
    void TearDown() override
    {
        sel_hooks_clear();
        ani_mgr().clear();
        script_context().close();
        WndRenderKit::TearDown();
    }
};

TEST_F(BoxShow2, CheckListWithCountAndADisabledItemOverAnimations)
{
    sc_t& sc = script_context();
    sc.lua_ex_t::open();
    // The boxes take their button captions from these Lua globals, so they must exist before the
    // box is built.
    ASSERT_EQ(luaL_dostring(sc.L, "ok = 'OK'\ncancel = 'Cancel'\nchk_all = 'All or none'\n"), 0);
    show_ground_scene_t* scene = show_ground_scene_t::activate();
    ani_play_fx(Str(u"spark_4x4"), {120, 420, 160, 160}, af_grid_4 | af_loop | af_layer_under);
    ani_add_text(Str(u"-12"), {1150, 300}, 0xFFFF5040, 19, 0);
    ASSERT_NE(ani_notify_text(Str(u"Choose your party"), 0xFFF8F8EE, 17, 0), nullptr);

    std::u16string title;
    bool third_disabled = false;
    std::filesystem::path saved;
    int frames = 0;
    // z_sel_box does not return until the box ends, so the painting has to happen in this hook,
    // which runs inside the modal loop.
    app_hooks().layout = [&] {
        auto* d = dynamic_cast<chks_dlg_t*>(modal_top());
        // Without this way out a box that never appears, or never ends, would hang the test.
        if (++frames > 100 || !d) {
            end_modal(modal_quit);
            return;
        }
        if (frames < 3)
            return;
        title = d->title_text.view();
        third_disabled = d->list->item_at(2)->disabled();
        // Twenty steps of 0.016 move the animations on by 0.32 seconds, so the saved picture shows
        // them under way.
        for (int i = 0; i < 20; ++i) {
            clear_screen(0xFF000000);
            scene->draw();
            // Drawing order is stacking order: the under layer comes before the window tree, the
            // other two after it and so above the box.
            ani_mgr().step_layer(af_layer_under, 0.016);
            wnd_tree().draw_tree(&ui_desktop_wnd());
            ani_mgr().step_layer(0, 0.016);
            ani_mgr().step_layer(af_layer_top, 0.016);
        }
        saved = save_frame("box_show_chk.png");
        end_modal(modal_cancel);
    };
    sel_dlg_cfg2_t cfg;
    cfg.title = Str(u"Party");
    cfg.texts = {Str(u"Fighter"), Str(u"Archer"), Str(u"Healer"), Str(u"Mage"), Str(u"Thief")};
    cfg.values = {1, 2, 3, 4, 5};
    // Excluded entries are values, not positions: 3 belongs to "Healer" at index 2.
    cfg.excluded = {3};
    cfg.checked = {1, 4};
    cfg.w = 512;
    cfg.h = -9;
    EXPECT_FALSE(z_sel_box(cfg));
    EXPECT_EQ(title, u"Party (2/5)");
    EXPECT_TRUE(third_disabled);
    EXPECT_EQ(cfg.checked, (std::vector<int32_t>{1, 4})) << "cancelled: unchanged";
    EXPECT_TRUE(std::filesystem::exists(saved));
}

}  // namespace
