// Show of the unit dialog at two screen sizes: a level-5 fighter of the bundled data with the
// section strip beside the sheet, a monster with the strip above it, and the display options
// popup. The frames are written as PNGs into OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "app/app_cfg.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/rules_bind.h"
#include "sheet_opts_keep.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_bar.h"
#include "sheets/eqpt_pnl.h"
#include "units/ui/u_itm_ui.h"
#include "app/drag.h"
#include "app/game_mode.h"
#include "app/tex.h"
#include "battle_ui/bag_pnl.h"
#include "units/party/u_pty_inv.h"
#include "units/ui/u_itm_grids.h"
#include "sheets/u_dlg.h"
#include "sheets/u_xs_strip.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/modal_script.h"
#include "support/script_show_kit.h"
#include "units/progress/u_lv_dev.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace {

class UDlgShow : public ScriptShowKit, public ::testing::WithParamInterface<sz_t> {
protected:
    UDlgShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        plyr_pty().clear();
        make_placeholders();
        u_xs_shows = 2046;
        u_xs_hide_0s = 1;
        install_script();
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        plyr_pty().clear();
        placeholders_clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // A party member built from the bundled warrior, raised to level 5 in its gear.
    unit_t* fighter(const char16_t* name, const char16_t* face)
    {
        std::unique_ptr<unit_t> pc = unit_t::from_bld(1, 0, 0, Str(name), Str(), Str(face));
        if (!pc) return nullptr;
        u_lv_up_to(*pc, 0, 5, true);
        pc->btl.side = 0;
        pc->btl.bflags = 1;
        pc->eqpts.eqps[6].set(70, 1);
        pc->eqpts.eqps[1].set(75, 1);
        pc->eqpts.eqps[0].set(33, 1);
        pc->recalc();
        unit_t* raw = pc.get();
        join(std::move(pc));
        return raw;
    }
    // Runs the dialog on a unit; the step runs on its fourth frame, then it closes. A step may run
    // a nested modal window: its frames close it after the inner step.
    void show(unit_t& u, std::function<void()> step)
    {
        script.push_back(std::move(step));
        u_dlg_show(u, nullptr);
    }
    void install_script()
    {
        script.install(4);
    }
    std::string tag() const { return std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h); }
    void shoot(const std::string& name)
    {
        paint();
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr) save_frame(name + "_" + tag() + ".png");
    }

    modal_script_t script;  // steps of the modal runs
    sheet_opts_keep_t keep_opts_;  // the settings put back
    hook_state_guard_t hooks_;     // every hook, put back afterwards
};

TEST_P(UDlgShow, CharacterMonsterAndOptions)
{
    unit_t* pc = fighter(u"Bram", u"pc_faces/101001");
    ASSERT_NE(pc, nullptr);
    fighter(u"Ilse", u"pc_faces/101002");
    std::unique_ptr<unit_t> mon = unit_t::from_mon(4, 6);
    ASSERT_NE(mon, nullptr);
    mon->btl.side = 1;
    mon->btl.bflags = 1;
    cfg_main_set_int(u_dlg_cfg_key, 0x2 | 0x8 | 0x40 | 0x80);

    // The character with the strip beside the sheet.
    u_xs_bar_top = 0;
    show(*pc, [&]() {
        unit_dlg_t* d = u_dlg_wnd();
        EXPECT_TRUE(d->eqpt->shown());
        EXPECT_LT(d->opts->x, d->hdr->x + 40) << "the strip runs down the sheet's left side";
        shoot("unit_dlg_pc_side");
    });
    // The monster with the strip above the sheet.
    u_xs_bar_top = 1;
    show(*mon, [&]() {
        unit_dlg_t* d = u_dlg_wnd();
        EXPECT_TRUE(d->memo->shown());
        EXPECT_FALSE(d->eqpt->shown());
        EXPECT_LT(d->opts->y, d->hdr->y + 40) << "the strip runs along the sheet's top";
        shoot("unit_dlg_mon_top");
    });
    // The monster with the strip beside the sheet.
    u_xs_bar_top = 0;
    show(*mon, [&]() {
        unit_dlg_t* d = u_dlg_wnd();
        EXPECT_TRUE(d->memo->shown());
        EXPECT_LT(d->opts->x, d->hdr->x + 40) << "the strip runs down the sheet's left side";
        shoot("unit_dlg_mon_side");
    });
    u_xs_bar_top = 1;
    // The character with the strip above, and the options popup opened from it.
    show(*pc, [&]() {
        shoot("unit_dlg_pc_top");
        unit_dlg_t* d = u_dlg_wnd();
        bool shot = false;
        script.push_back([&]() {
            shot = true;
            shoot("unit_dlg_opts");
        });
        u_xs_opts_popup(d->opts, d->flags);
        EXPECT_TRUE(shot) << "the popup ran";
    });
}

// The equipment panels while a ring is dragged from the bag (both ring slots lit), with a
// two-handed sword whose faded picture and lock fill the empty off hand; then the bag on its
// second page in the arena, where the drop target sells.
TEST_P(UDlgShow, EquipmentWhileARingIsDraggedAndTheBagInTheArena)
{
    unit_t* pc = fighter(u"Bram", u"pc_faces/101001");
    ASSERT_NE(pc, nullptr);
    pc->eqpts.eqps[1].clear();
    pc->eqpts.eqps[0].set(34, 1);
    pc->recalc();
    const int32_t ids[] = {7150, 33, 7151, 166, 7050, 8050};
    for (size_t i = 0; i < std::size(ids); ++i) plyr_pty().bag[i].set(ids[i], ids[i] == 166 ? 30 : 1);
    for (int32_t i = 0; i < 7; ++i) plyr_pty().bag[size_t(bag_page_slots + i * 3)].set(7060 + (i % 3) * 10, 1);
    plyr_pty().gold = 1234;
    bag_page = 0;
    game_mode = gm_main_menu;
    show(*pc, [&]() {
        eqpt_bag_pnl_t* w = u_dlg_wnd()->eqpt;
        bool lock = false;
        EXPECT_TRUE(eqpt_off_hint(*pc, lock));
        EXPECT_TRUE(lock) << "a two-handed sword locks the off hand";
        ui_hover = w->bag->btns[0];
        drag_mgr().start(w->bag->btns[0]);
        ui_hover = w->bag->btns[9];
        EXPECT_EQ(w->hint_btns(), (std::vector<wnd_t*>{w->eqpt->slots[13], w->eqpt->slots[14]}));
        shoot("eqpt_ring_dragged");
        const rect_t r = w->eqpt->slots[13]->rect(), e = w->eqpt->slots[15]->rect();
        EXPECT_NE(pixel(r.x + r.w / 2, r.y + 2), pixel(e.x + e.w / 2, e.y + 2)) << "a ring slot is lit, an accessory slot not";
        drag_mgr().reset();
        ui_hover = nullptr;
    });
    game_mode = gm_arena;
    show(*pc, [&]() {
        eqpt_bag_pnl_t* w = u_dlg_wnd()->eqpt;
        w->bag->on_msg({UI_COMMAND}, w->bag->tabs[1]);
        EXPECT_EQ(bag_page, 1);
        EXPECT_EQ(w->bag->drop->icon, get_texture(Str(u"ico/drag_sell")));
        shoot("bag_page2_arena");
    });
    game_mode = gm_main_menu;
    bag_page = 0;
}

// The bag marks what the unit shown in the character screens cannot wear: a class-10 unit and a
// metal armour beside a wooden shield.
TEST_P(UDlgShow, BagMarksWhatTheShownUnitCannotWear)
{
    unit_t* pc = fighter(u"Ysolde", u"pc_faces/101001");
    ASSERT_NE(pc, nullptr);
    pc->cls = 10;
    pc->clss = {10, 5};
    pc->recalc();
    constexpr int32_t metal_amr = 69, wood_shd = 76;  // chain armour, a wooden shield
    plyr_pty().bag[0].set(metal_amr, 1);
    plyr_pty().bag[1].set(wood_shd, 1);
    itm_ui_hooks().sel_unit = [pc]() { return pc; };
    EXPECT_TRUE(itm_sel_unit_cannot_use(plyr_pty().bag[0]));
    EXPECT_FALSE(itm_sel_unit_cannot_use(plyr_pty().bag[1]));
    bag_page = 0;
    game_mode = gm_main_menu;
    show(*pc, [&]() { shoot("bag_cannot_wear"); });
}

INSTANTIATE_TEST_SUITE_P(Screens, UDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
