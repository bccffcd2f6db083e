// Show of the level-up dialog at two screen sizes: a new character made with the custom build, page
// by page (the race bonus popup, a closed advanced class, abilities with points left, feats, looks,
// the result), and a level-up of a custom warrior to level 4 with its one point and its result.
// The frames are written as PNGs into OMBRATH_FRAME_DIR when set; OMBRATH_LVUP_TRACE prints a walk
// forward and back with the levels and points at each step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/run_loop.h"
#include "gui/mmo.h"
#include "gui/tv.h"
#include "units/make/u_random_pcs.h"
#include "units/u_hooks.h"
#include "lvup_dlg_fixture.h"

namespace {

class LvupShow : public LvupKit, public ::testing::WithParamInterface<sz_t> {
protected:
    LvupShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        LvupKit::SetUp();
        portraits_init();
        // Out of battle every unit is known, so the result sheet names it.
        unit_hooks().btl_over = [] { return true; };
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        portraits_reset();
        LvupKit::TearDown();
    }
    // Lays the dialog out, runs its frame, paints and saves the screen under a name; something is drawn.
    void shoot(const std::string& name)
    {
        d()->set_visible(true);
        d()->layout();
        frame();
        paint();
        bool drawn = false;
        for (int y = 40; y < kit_size.h && !drawn; y += 37)
            for (int x = 40; x < kit_size.w && !drawn; x += 41) drawn = pixel(x, y) != 0xFF000000u;
        EXPECT_TRUE(drawn) << name;
        // The left side bar: its full 512 where the screen has room beside the pages, and the
        // ability scores ("10/10/10/10/10/10") on one line, not broken inside a number.
        const mmo_t* bar = d()->bar_l;
        ASSERT_NE(bar, nullptr);
        if (kit_size.w >= 1920)
            EXPECT_EQ(bar->w, 512) << name;
        std::set<int32_t> rows;
        for (const mtxt_run_t& r : bar->mtext.layout.runs)
            if (r.kind == mrk_glyph && r.code == u'/')
                rows.insert(r.y);
        EXPECT_EQ(rows.size(), 1u) << name << ": the side bar's ability scores take " << rows.size() << " lines";
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame("lvup_" + name + "_" + std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h) + ".png");
    }
};

TEST_P(LvupShow, NewCustomCharacterPageByPageAndALevelUpToFour)
{
    auto nu = blank();
    lvup_begin(*nu, lvm_new);
    pick(d()->bld_list, -2);
    shoot("new_1_build");
    next();
    ASSERT_EQ(page(), 1);
    pick(d()->race_list, 10);
    shoot("new_2_race");

    // The real bonus popup: shot on its third frame, then cancelled.
    lv_choice_hooks().ask = nullptr;
    int frames = 0;
    app_hooks().layout = [&] {
        if (++frames == 3) {
            paint();
            if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
                save_frame("lvup_new_3_race_bonus_" + std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h) + ".png");
        }
        if (frames >= 3) end_modal(modal_cancel);
    };
    next();
    app_hooks().layout = nullptr;
    EXPECT_EQ(page(), 1) << "the cancelled popup keeps the page";
    lv_choice_hooks().ask = [](const lv_ask_t&) { return 0; };
    next();
    ASSERT_EQ(page(), 2);
    pick(d()->cls_list, 37);
    EXPECT_TRUE(d()->cls_list->item_at(d()->cls_list->sel)->disabled());
    shoot("new_4_class_adv_closed");
    pick(d()->cls_list, 1);
    next();
    ASSERT_EQ(page(), 3);
    press(d()->abi_rst);
    for (int32_t i : {0, 0, 0, 0, 0, 0, 2, 2, 2, 2}) press(d()->abi_btns[size_t(2 * i + 1)]);
    EXPECT_GT(d()->pts_left, 0);
    shoot("new_5_abis_points_left");
    press(d()->abi_pow);
    next();
    ASSERT_EQ(page(), 4);
    shoot("new_6_skills");
    next();
    ASSERT_EQ(page(), 5);
    // One feat taken when shot, the rest before going on: next opens only then.
    pwr_picker_t& pk = d()->feat_pk;
    ASSERT_GT(pk.count, 1);
    for (int32_t k = 0; k < pk.count; ++k) {
        ti_t* f = pk.first_free();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(pk.tree->click_check(f));
        if (k == 0) shoot("new_7_feats");
    }
    frame();
    ASSERT_TRUE(on(d()->next_btn)) << "every feat taken";
    next();
    ASSERT_EQ(page(), 7);
    shoot("new_8_looks");
    ASSERT_TRUE(on(d()->next_btn)) << "a name and an outlook";
    next();
    ASSERT_EQ(page(), 8);
    shoot("new_9_done");
    EXPECT_TRUE(on(d()->next_btn)) << "done can be pressed";
    lvup_end(0);

    auto u = warrior(3, true);
    u->name = Str(u"Bram");
    lvup_begin(*u, lvm_lvup);
    pick(d()->cls_list, 1);
    next();
    ASSERT_EQ(page(), 3);
    shoot("lv4_abis_one_point");
    press(d()->abi_btns[1]);
    // Walked as the player walks: a frame on each page, its feats picked, next only when it is on.
    for (int32_t i = 0; i < 4 && page() != 8; ++i) {
        if (page() == 5)
            for (int32_t k = 0; k < d()->feat_pk.count; ++k)
                if (ti_t* f = d()->feat_pk.first_free()) {
                    ASSERT_TRUE(d()->feat_pk.tree->click_check(f));
                    frame();
                }
        frame();
        ASSERT_TRUE(on(d()->next_btn)) << "page " << page();
        next();
    }
    ASSERT_EQ(page(), 8);
    frame();
    EXPECT_TRUE(on(d()->next_btn)) << "done can be pressed";
    shoot("lv4_done");
}

INSTANTIATE_TEST_SUITE_P(Screens, LvupShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

using LvupTrace = LvupKit;

// A walk forward and back through a level-up, printed step by step when asked for; the walk's
// arrival states hold either way.
TEST_F(LvupTrace, ForwardAndBackWalkOfALevelUp)
{
    const bool print = std::getenv("OMBRATH_LVUP_TRACE") != nullptr;
    auto u = warrior(3, true);
    auto note = [&](const char* what) {
        const unit_t& w = d()->work;
        if (print)
            std::printf("%-22s page %d  lv %d  cls %d/%d  abis %d %d %d %d %d %d  point %d  skill points %d\n", what,
                        page(), w.lv, lvup_ctx().cls, lvup_ctx().cls_lv, w.abis[0], w.abis[1], w.abis[2], w.abis[3],
                        w.abis[4], w.abis[5], d()->pts_left, w.skl_pts);
    };
    lvup_begin(*u, lvm_lvup);
    note("open");
    pick(d()->cls_list, 1);
    next();
    note("class taken");
    press(d()->abi_btns[1]);
    note("strength raised");
    next();
    note("skills entered");
    const int32_t skl_pts = d()->work.skl_pts;
    prev();
    note("back: abilities");
    EXPECT_EQ(d()->work.abis, u->abis);
    EXPECT_EQ(d()->pts_left, 1);
    press(d()->abi_btns[11]);
    note("charisma raised");
    next();
    note("skills again");
    EXPECT_EQ(d()->work.skl_pts, skl_pts);
    prev();
    prev();
    note("back: start over");
    EXPECT_EQ(lvup_ctx().cls, 0);
    EXPECT_EQ(d()->work.lv, 4);
}

}  // namespace
