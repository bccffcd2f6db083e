// A new arena run made from the party popup takes the caption of the entry the player chose as its
// party's name; a run made afterwards without an entry takes the default name again.
#include <gtest/gtest.h>

#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "battle_ui/btl_diff_dlg.h"
#include "gui/menu.h"
#include "items/arena/arn_state.h"
#include "items/bank.h"
#include "menus/arn_save.h"
#include "menus/arn_scene.h"
#include "menus/encs_dlg.h"
#include "save_state_guard.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_battle_difficulty.h"

namespace arn_new_run_test {

class ArnNewRun : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_battle_rules_load();
        game_mode = gm_arena;
        world_kind = wk_fixed;
        plyr_pty().clear();
        reset_arena_state();
        bank_reset();
        last_arn = 0;
        cur_game_id = 0;
        save_ver = save_ver_current;
    }
    void TearDown() override
    {
        plyr_pty().clear();
        reset_arena_state();
        bank_reset();
        btl_diff_cur() = diff_keep_;
        u_pc_id_ctr = ctr_keep_;
        bundled_battle_rules_reset();
        ScriptShowKit::TearDown();
    }
    // Moves the mouse onto the item of a menu level whose caption is the text; false when none is.
    bool to_item(int32_t level, const std::string& caption)
    {
        lv_t* l = ui_menu()->list_at(level);
        if (l == nullptr || !l->shown())
            return false;
        for (int32_t i = 0; i < l->count(); ++i)
            if (u8(l->item_at(i)->caption()) == caption) {
                const rect_t r = l->item_rect(i);
                mouse_to(r.x + r.w / 2, r.y + r.h / 2);
                return true;
            }
        return false;
    }

    hook_state_guard_t hooks_;
    save_state_guard_t saves_;
    btl_diff_cfg_t diff_keep_ = btl_diff_cur();
    int32_t ctr_keep_ = u_pc_id_ctr;
};

TEST_F(ArnNewRun, TheRunIsNamedAfterTheEntryChosen)
{
    encs_dlg_t* d = encs_dlg_new();
    ASSERT_NE(d, nullptr);
    ui_desktop_wnd().layout();
    d->layout();
    // The party popup: "New party", then "Veterans - 5 characters" in its submenu, by the mouse.
    int frames = 0;
    bool sub_open = false, chosen = false;
    app_hooks().layout = [&] {
        if (++frames > 200) {
            end_modal(modal_cancel);
            return;
        }
        if (!sub_open) {
            if (to_item(0, "New party"))
                sub_open = ui_menu()->list_at(1) != nullptr && ui_menu()->list_at(1)->shown();
        } else if (!chosen && to_item(1, "Veterans - 5 characters")) {
            input.buttons = SDL_BUTTON_LMASK;
            press();
            input.buttons = 0;
            release();
            chosen = true;
        }
    };
    click_wnd(d->btn(arn_cmd_pty));
    app_hooks().layout = nullptr;
    ASSERT_TRUE(chosen) << "the entry was found in the popup";
    EXPECT_EQ(plyr_pty().members.size(), 5u);
    EXPECT_EQ(u8(plyr_pty().name), "Veterans - 5 characters");
    bool listed = false;
    for (const arena_run_t& r : arena_list_runs())
        listed = listed || (r.id == cur_game_id && u8(r.name) == "Veterans - 5 characters");
    EXPECT_TRUE(listed) << "saved under that name";
    EXPECT_TRUE(pending_pty_name.empty()) << "cleared once the run is made";

    // A run made without an entry (the first start of the arena) has the default name.
    ASSERT_TRUE(arena_new_run(0, 0));
    EXPECT_EQ(u8(plyr_pty().name), "The Wanderers");
}

}  // namespace arn_new_run_test
