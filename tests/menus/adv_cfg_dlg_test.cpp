// The new-adventure set-up dialogs over the bundled texts: the dialog of each world kind and its
// row orders, opening from the configuration (the level cap's 2000 as 210), a difficulty button
// setting the battle preset and the minion row before OK, OK and cancel, the seed texts; and the
// frames of both dialogs at two screen sizes, saved as PNGs into OMBRATH_FRAME_DIR when that is set.
#include "menus/adv_cfg_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "battle_ui/btl_diff_dlg.h"
#include "gui/bar.h"
#include "gui/edt.h"
#include "gui/tabs.h"
#include "gui/trk.h"
#include "menus/adv_files.h"
#include "menus/arn_save.h"
#include "sheets/tip_hooks.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_battle_difficulty.h"
#include "units/save/u_game_vars.h"

namespace adv_cfg_dlg_test {

// Opens the set-up dialogs, changes their rows as a player would and checks what reaches the
// game's global settings. The fixture saves or resets those globals around a test, since the
// dialogs write to them directly. A modal dialog blocks its caller, so run() acts from the layout
// hook: it counts frames, applies a test's step and then ends the dialog with the chosen result.
// Other tests fill a dialog without running it and read the rows, or show it and paint its pages
// at two screen sizes.
class AdvCfgDlg : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        old_mode = world_kind;
        old_pty_sz = game_vars().mob_pty_sz;
        adv_cfg_reset();
        btl_diff_reset();
    }
    void TearDown() override
    {
        // A layout function refers to locals of the code that set it, so it has to go before the
        // base class winds the program down.
        app_hooks().layout = nullptr;
        ScriptShowKit::TearDown();
        adv_cfg_reset();
        btl_diff_reset();
        world_kind = world_kind_t(old_mode);
        game_vars().mob_pty_sz = old_pty_sz;
    }
    // Lays out a window and its children.
    static void lay_out_tree(wnd_t* w)
    {
        // A window goes before its children so that they are laid out against its new size.
        w->layout();
        for (wnd_t* c : w->children) lay_out_tree(c);
    }
    // Position of a row (the track bar's or control's row label) among its page's rows.
    static int pos(const wnd_t* row_ctl)
    {
        // The control sits inside a row window, and the row is what the page holds, so the search
        // looks two levels up. Positions can be compared just between rows of one page.
        const wnd_t* row = row_ctl->parent;
        const auto& v = row->parent->children;
        return static_cast<int>(std::find(v.begin(), v.end(), row) - v.begin());
    }
    static int pos_chk(const wnd_t* chk)
    {
        // A check box is a row by itself, so its own parent is the page.
        const auto& v = chk->parent->children;
        return static_cast<int>(std::find(v.begin(), v.end(), chk) - v.begin());
    }
    // Runs the dialog: at frame 3 the step, at frame 6 the end with the result.
    bool run(const std::function<void(adv_cfg_dlg_t*)>& step, int32_t result)
    {
        int frames = 0;
        // The loop inside run_adv_cfg calls this hook, which is how the test acts while that call
        // blocks. Waiting a few frames lets the dialog open first, and the cancel past frame 40
        // stops a loop that did not end at frame 6. Locals are captured by reference, so the hook
        // has to be cleared before run returns.
        app_hooks().layout = [&] {
            ++frames;
            if (frames == 3) step(adv_cfg_dlg());
            else if (frames == 6) end_modal(result);
            else if (frames > 40) end_modal(modal_cancel);
        };
        const bool ok = run_adv_cfg();
        app_hooks().layout = nullptr;
        return ok;
    }
    int old_mode = 0;
    int32_t old_pty_sz = 0;
};

// Seed texts: numbers taken as they are (magnitude, folded below 2147483647), other texts as the
// sum of their characters, and 0 as 1234567890.
TEST_F(AdvCfgDlg, SeedTexts)
{
    // The letters of abc add up to 97 + 98 + 99 = 294; the empty text adds up to 0 and so gives
    // the same number as 0. 99999999999 less 46 times 2147483647 is 1215752237.
    const std::pair<const char16_t*, int32_t> rows[] = {
        {u"", 1234567890},          {u"0", 1234567890}, {u"abc", 294},        {u"-5", 5},
        {u"99999999999", 1215752237}, {u"4242", 4242},
    };
    for (const auto& [text, want] : rows) EXPECT_EQ(adv_seed_from_text(Str(text)), want) << u8(text);
}

TEST_F(AdvCfgDlg, EachWorldHasItsDialogAndRowOrder)
{
    world_kind = wk_generated;
    adv_cfg_dlg_t* g = adv_cfg_dlg();
    // The generated world's dialog is of a derived class, so this cast tells the two dialogs
    // apart; the fixed world's must fail it.
    ASSERT_NE(dynamic_cast<adv2_cfg_dlg_t*>(g), nullptr);
    EXPECT_EQ(adv_cfg_dlg(), g) << "made once and kept";
    EXPECT_EQ(g->title_text, text_name(u"adv_cfg"));
    ASSERT_NE(g->wld_sz, nullptr);
    EXPECT_LT(pos(g->lv_max), pos(g->spd));
    EXPECT_LT(pos(g->spd), pos(g->pty_sz));
    EXPECT_LT(pos(g->pty_sz), pos(g->minions));
    EXPECT_LT(pos(g->minions), pos_chk(g->mat));
    EXPECT_LT(pos(g->wld_sz), pos(g->density));
    EXPECT_LT(pos(g->density), pos(g->qst));
    EXPECT_LT(pos(g->qst), pos(g->seed));

    world_kind = wk_fixed;
    adv_cfg_dlg_t* f = adv_cfg_dlg();
    EXPECT_NE(f, g);
    EXPECT_EQ(dynamic_cast<adv2_cfg_dlg_t*>(f), nullptr);
    EXPECT_EQ(f->wld_sz, nullptr) << "the fixed world has no size row";
    EXPECT_LT(pos(f->pty_sz), pos(f->minions));
    EXPECT_LT(pos(f->minions), pos(f->lv_max));
    EXPECT_LT(pos(f->lv_max), pos(f->spd));
    EXPECT_LT(pos(f->spd), pos_chk(f->mat));
    EXPECT_LT(pos(f->seed), pos(f->density));
    EXPECT_LT(pos(f->density), pos(f->qst));

    // Ranges and steps of the rows.
    struct range_t {
        _trk_t* t;
        int32_t lo, hi, st;
    };
    // The level row ends one step past level 200, so that 210 is free to mean no cap.
    for (const range_t& r : {range_t{g->lv_max, 10, 210, 10}, range_t{g->spd, 1, 7, 1}, range_t{g->pty_sz, 0, 10, 1},
                             range_t{g->minions, 0, 32, 4}, range_t{g->wld_sz, 3, 7, 1},
                             range_t{g->density, 0, 200, 25}, range_t{g->qst, 1, 6, 1}, range_t{g->cust, 0, 100, 25}}) {
        EXPECT_EQ(r.t->min(), r.lo);
        EXPECT_EQ(r.t->max(), r.hi);
        EXPECT_EQ(r.t->step(), r.st);
    }
}

TEST_F(AdvCfgDlg, OpeningShowsTheConfigurationAndItsLabels)
{
    world_kind = wk_generated;
    // The values are, in order, difficulty, speed, the mat box, seed, density, cust and the
    // keep_xp box. Difficulty counts from 1 and the buttons from 0, so 3 shows as selection 2.
    adv_cfg = adv_cfg_t{3, 4, 1, 777, 100, 50, 1};
    pc_lv_max = 2000;
    btl_diff_apply_preset(5);
    adv_cfg_dlg_t* d = adv_cfg_dlg();
    d->fill();
    EXPECT_EQ(d->diffs->sel, 2);
    EXPECT_EQ(d->lv_max->value(), 210);
    EXPECT_EQ(d->lv_max->value_text(), text_name(u"s_unlimited"));
    EXPECT_EQ(d->seed->text(), Str(u"777"));
    EXPECT_TRUE(d->keep_xp->ticked);
    EXPECT_EQ(d->bd_btn->text(), btl_diff_preset(5).n) << "the preset button names the current preset";
    const std::pair<int32_t, Str> lv_rows[] = {{20, text_name(u"pc_lv_post_std")},
                                               {30, text_name(u"pc_lv_post_epic")},
                                               {200, Str(u"Level 200")},
                                               {50, Str(u"Level 50")}};
    for (const auto& [v, want] : lv_rows) {
        d->lv_max->set_value(v);
        EXPECT_EQ(d->lv_max->value_text(), want) << v;
    }
    d->spd->set_value(4);
    EXPECT_EQ(d->spd->value_text(), Str(u"Normal"));
    d->spd->set_value(1);
    EXPECT_EQ(d->spd->value_text(), Str(u"Slowest"));
    d->qst->set_value(1);
    EXPECT_EQ(d->qst->value_text(), Str(u"None"));
    d->pty_sz->set_value(0);
    EXPECT_EQ(d->pty_sz->value_text(), text_name(u"s_base_on_my_pty"));
    d->wld_sz->set_value(7);
    EXPECT_EQ(d->wld_sz->value_text(), Str(u"Huge"));
}

TEST_F(AdvCfgDlg, DifficultyButtonSetsPresetAndMinionsBeforeOk)
{
    world_kind = wk_generated;
    btl_diff_apply_preset(1);
    const adv_cfg_t before = adv_cfg;
    // -1 lies outside the row's range of 0 to 32, so it would show that the step never ran.
    int32_t minions_seen = -1;
    btl_diff_cfg_t bd_seen;
    EXPECT_FALSE(run(
        [&](adv_cfg_dlg_t* d) {
            click_item(d->diffs, 2);  // "gd_hc"
            minions_seen = d->minions->value();
            bd_seen = btl_diff_cur();
            EXPECT_EQ(d->bd_btn->text(), btl_diff_preset(4).n);
        },
        modal_cancel));
    // The row moves to 16 at the click, yet max_enc_minions is still 8 after the cancel: the row
    // waits for OK, while the battle preset applies at once.
    EXPECT_EQ(minions_seen, 16);
    btl_diff_cfg_t core = btl_diff_preset(4).cfg;
    // The settings in force carry the number of their preset, so the copy of the table's settings
    // gets it before the comparison.
    core.btl_diff = 4;
    EXPECT_EQ(bd_seen, core);
    EXPECT_EQ(btl_diff_cur(), core) << "cancel keeps what the button did to the battle difficulty";
    EXPECT_EQ(adv_cfg, before) << "cancel changes no configuration";
    EXPECT_EQ(max_enc_minions, 8);
}

// A custom arena run's settings dialog is the battle difficulty dialog on the current settings.
TEST_F(AdvCfgDlg, TheArenaRunSettingsAreTheBattleDifficulty)
{
    hook_state_guard_t hooks;
    btl_diff_apply_preset(3);
    const btl_diff_cfg_t before = btl_diff_cur();
    int32_t frames = 0, result = modal_cancel;
    // frames and result are captured by reference, so resetting them lets one hook serve both
    // runs: the same change to 300 is first cancelled, then accepted.
    app_hooks().layout = [&] {
        if (++frames == 3)
            btl_diff_dlg()->trks[0]->set_value(300);
        else if (frames == 6)
            end_modal(result);
        else if (frames > 40)
            end_modal(modal_cancel);
    };
    EXPECT_FALSE(arena_run_settings_dlg());
    EXPECT_EQ(btl_diff_cur(), before);
    frames = 0;
    result = modal_ok;
    EXPECT_TRUE(arena_run_settings_dlg());
    EXPECT_EQ(btl_diff_cur().plyr_take_dmg, 300);
    EXPECT_EQ(btl_diff_cur().btl_diff, 0) << "no preset takes 300 %: custom";
}

TEST_F(AdvCfgDlg, OkStoresTheRowsAndTheNoCapLevel)
{
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        world_kind = world_kind_t(mode);
        adv_cfg_reset();
        // The step leaves the level row alone: 2000 opens as 210 and has to come back as 2000.
        pc_lv_max = 2000;
        // The fixed world has no size row, so this 4 must survive there, while the generated world
        // stores 6.
        wld_sz_tp = 4;
        ASSERT_TRUE(run(
            [](adv_cfg_dlg_t* d) {
                d->diffs->select(0);
                d->seed->set_text(Str(u"abc"), true);
                d->spd->set_value(6);
                d->pty_sz->set_value(3);
                d->minions->set_value(12);
                d->density->set_value(150);
                d->qst->set_value(2);
                d->cust->set_value(75);
                d->mat->set_checked(false);
                d->keep_xp->set_checked(true);
                if (d->wld_sz) d->wld_sz->set_value(6);
            },
            modal_ok));
        // The first button stores 1, the text abc its sum 294, and the cleared mat box 0.
        EXPECT_EQ(adv_cfg, (adv_cfg_t{1, 6, 0, 294, 150, 75, 1}));
        EXPECT_EQ(pc_lv_max, 2000) << "210 stores 2000 again";
        EXPECT_EQ(game_vars().mob_pty_sz, 3);
        EXPECT_EQ(max_enc_minions, 12);
        EXPECT_EQ(qst_mob_rate, 2);
        EXPECT_EQ(wld_sz_tp, mode == 1 ? 6 : 4);
    }
    // Runs in the fixed world, the last one of the loop. An emptied seed box must store the number
    // that stands for 0.
    ASSERT_TRUE(run([](adv_cfg_dlg_t* d) { d->lv_max->set_value(40); d->seed->set_text(Str(), true); }, modal_ok));
    EXPECT_EQ(pc_lv_max, 40);
    EXPECT_EQ(adv_cfg.wld_seed, 1234567890);
}

TEST_F(AdvCfgDlg, TooltipRecordsReadTheTables)
{
    // Binding changes a shared table of hooks, so a copy is kept and put back at the end.
    const tip_hooks_t tips = tip_hooks();
    adv_cfg_dlg_bind();
    EXPECT_EQ(u8(tip_hooks().gd_rec(3)->k), "gd_hc");
    EXPECT_EQ(u8(tip_hooks().gd_rec(9)->k), "") << "outside the table: the empty record";
    EXPECT_EQ(u8(tip_hooks().bd_rec(5)->k), "bd_hard");
    EXPECT_EQ(u8(tip_hooks().bd_rec(5)->n), u8(btl_diff_preset(5).n));
    tip_hooks() = tips;
}

// Both dialogs at a screen size, on each page.
class AdvCfgDlgShow : public AdvCfgDlg, public ::testing::WithParamInterface<sz_t> {
protected:
    // The constructor runs before SetUp, so the kit has this case's screen size by the time it
    // starts.
    AdvCfgDlgShow() { kit_size = GetParam(); }
};

TEST_P(AdvCfgDlgShow, BothDialogsOnEveryPage)
{
    const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
    for (int mode : {1, 0}) {
        world_kind = world_kind_t(mode);
        adv_cfg_init(adv_cfg);
        btl_diff_apply_preset(3);
        adv_cfg_dlg_t* d = adv_cfg_dlg();
        d->fill();
        d->show(true);
        _tab_ctrl2_t* tc = nullptr;
        // tc keeps the result of the last cast, so it is null after a loop that finds no tab
        // control, and the assertion below stops the test.
        for (wnd_t* c : d->client->children)
            if ((tc = dynamic_cast<_tab_ctrl2_t*>(c)) != nullptr) break;
        ASSERT_NE(tc, nullptr);
        for (int32_t page = 0; page < 3; ++page) {
            tc->select_page(page);
            // No frame loop runs here, so the test itself lays out, refreshes and paints after a
            // page change.
            lay_out_tree(&ui_desktop_wnd());
            tc->refresh();
            paint();
            if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
                save_frame(std::string(mode ? "adv2" : "adv") + "_cfg_dlg_p" + std::to_string(page) + "_" + tag + ".png");
            EXPECT_NE(pixel(d->x + d->w / 2, d->y + d->h / 2), 0xFF000000u);
        }
        // Every row of the first page lies inside the dialog.
        EXPECT_LE(d->mat->y + d->mat->h, d->y + d->h);
        // Hidden before the other world's dialog opens, so that the two are not painted over each
        // other.
        d->show(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AdvCfgDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             // Gives names such as 1280x800, made of letters and digits alone as
                             // the test library requires.
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace adv_cfg_dlg_test
