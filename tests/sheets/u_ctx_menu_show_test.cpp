// The character manager, the name-and-looks dialog and the unit context menu drawn headless at two
// screen sizes with the bundled texts, rules and pictures. Each frame is saved as a PNG into
// OMBRATH_FRAME_DIR when that is set; the checks are that each run opens a window of some size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "gui/menu.h"
#include "gui/sel_box.h"
#include "sheets/u_row.h"
#include "lvup_dlg_fixture.h"
#include "sheets/name_look.h"
#include "sheets/pc_mgr.h"
#include "sheets/u_bar.h"
#include "sheets/u_ctx_menu.h"
#include "support/hook_census_gen.h"
#include "units/make/u_ready_pcs.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace u_ctx_menu_show_test {

class UCtxMenuShow : public LvupKit, public ::testing::WithParamInterface<sz_t> {
protected:
    UCtxMenuShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        LvupKit::SetUp();
        pre_pcs_init();
        pc_mgr_run_reset();
        mode_ = game_mode;
        game_mode = gm_arena;
        u_ctx_menu_bind();
        for (const char16_t* name : {u"Brannoc", u"Ysolde"}) {
            std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(name), Str(u"pc_sprites/0010_11_01"),
                                                         Str(u"pc_faces_rd/0010_11_01"));
            u->anm_cmp = 2;
            join(std::move(u));
        }
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        u_menu_unit = nullptr;
        game_mode = mode_;
        game_cmd_queue_clear();
        pre_pcs_reset();
        LvupKit::TearDown();
    }
    std::string tag() const { return std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h); }
    // Saves the second frame of the next modal run under the name, then cancels the run.
    void shoot(const std::string& name)
    {
        frames = 0;
        shot = false;
        app_hooks().layout = [this, name] {
            wnd_t* top = modal_top();
            if (top == nullptr) return;
            if (++frames == 2) {
                paint();
                save_frame(name + "_" + tag() + ".png");
                shot = top->w > 64 && top->h > 64;
            }
            if (frames >= 2) end_modal(modal_cancel);
        };
    }

    hook_state_guard_t hooks_;
    game_mode_t mode_ = gm_main_menu;
    int frames = 0;
    bool shot = false;
};

TEST_P(UCtxMenuShow, ManagerNameAndLooksAndTheContextMenu)
{
    shoot("pc_mgr");
    EXPECT_FALSE(pc_mgr_run(1));
    EXPECT_TRUE(shot) << "the manager opened";

    shoot("name_look");
    EXPECT_FALSE(chg_name_look(*plyr_pty().members[0]));
    EXPECT_TRUE(shot) << "the name-and-looks dialog opened";

    shoot("pc_list");
    pty_list_box();
    EXPECT_TRUE(shot) << "the party list shows its lines";

    u_bar_t* bar = u_bar_new_arn(&ui_desktop_wnd());
    u_bar_show_pty(bar);
    bar->move(kit_size.w / 3, kit_size.h - 120);
    ui_desktop_wnd().layout();
    shoot("u_ctx_menu");
    u_ctx_menu(bar, 1);
    EXPECT_TRUE(shot) << "the unit menu opened";
    EXPECT_EQ(u_menu_unit, plyr_pty().members[1]);
}

// The party list is the line choice box: a line per character of the player under the list's
// title, and a click on a line leaves it open.
TEST_P(UCtxMenuShow, PartyListIsALineChoiceBox)
{
    int frames_open = 0;
    std::vector<std::u16string> lines;
    std::u16string title;
    app_hooks().layout = [&] {
        auto* d = dynamic_cast<lv_sel_dlg_t*>(modal_top());
        if (d == nullptr) return;
        if (++frames_open == 1) {
            for (int32_t i = 0; i < d->list->count(); ++i)
                lines.emplace_back(d->list->item_at(i)->caption().view());
            title = d->title_text.view();
            d->list->click_item(1, 1);
        } else {
            end_modal(modal_cancel);
        }
    };
    pty_list_box();
    std::vector<std::u16string> want;
    for (const unit_t* u : pc_list(pcl_party | pcl_reserve))
        want.emplace_back(mk_u_row(*u).view());
    ASSERT_GE(want.size(), 2u);
    EXPECT_EQ(lines, want);
    EXPECT_EQ(title, text_name(u"pc_list").view());
    EXPECT_EQ(frames_open, 2) << "the click on a line did not end the box";
}

INSTANTIATE_TEST_SUITE_P(Sizes, UCtxMenuShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace u_ctx_menu_show_test
