// The system menu: its items by game mode, world kind and battle, the captions and tooltips it
// shows with the bundled texts, and the way back to the main menu (asked first in an adventure).
#include <filesystem>
#include <string>
#include <vector>

#include <memory>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "battle_ui/btl_diff_dlg.h"
#include "gui/trk.h"
#include "gui/box.h"
#include "gui/menu.h"
#include "gui/wnd_kit.h"
#include "menus/main_menu.h"
#include "menus/sys_menu.h"
#include "save_state_guard.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_battle_difficulty.h"

namespace {

namespace fs = std::filesystem;

TEST(SysMenuEntries, ItemsFollowModeWorldAndBattle)
{
    using v = std::vector<int32_t>;
    struct row_t {
        const char* what;
        int32_t mode;
        bool generated, battle;
        v values;  // 0 a separator
    };
    const row_t rows[] = {
        {"arena", 1, false, false, v{1, 2, 3, 4, 5, 6, 7}},
        {"arena battle", 1, false, true, v{3, 4, 5, 6, 7}},
        {"fixed world", 2, false, false, v{1, 2, 3, 4, 5, 8, 6, 7, 0, 11, 0, 12, 13, 0, 14, 15}},
        {"generated world", 2, true, false, v{1, 2, 3, 4, 5, 8, 9, 6, 7, 0, 11, 0, 12, 13, 0, 14, 15}},
        {"battle in the adventure", 2, true, true, v{3, 4, 5, 8, 9, 6, 7}},
    };
    for (const row_t& r : rows) {
        v got;
        for (const sys_menu_ent_t& e : sys_menu_entries(r.mode, r.generated, r.battle, true)) {
            got.push_back(e.value);
            EXPECT_FALSE(e.disabled) << r.what << " " << e.value;
        }
        EXPECT_EQ(got, r.values) << r.what;
    }
    // Quick load is greyed without a save of the last-used game; nothing else changes.
    const auto none = sys_menu_entries(2, false, false, false);
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(none.back(), (sys_menu_ent_t{15, true}));
    for (size_t i = 0; i + 1 < none.size(); ++i)
        EXPECT_FALSE(none[i].disabled) << none[i].value;
}

class SysMenuTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        WndRenderKit::TearDown();
        script_context().close();
    }
    // Shows the menu centred and runs a script on each frame while it is open, and the answer to a
    // confirmation box it asks (its modal result; none: cancel); a run left open ends after 40 frames.
    void with_menu(const std::function<void(int frame)>& script, const std::function<int()>& answer = nullptr)
    {
        int frames = 0;
        app_hooks().layout = [&] {
            box_slot_t* cfm = box_slot("cfm");
            if (cfm && cfm->busy) {
                ++asked;
                end_modal(answer ? answer() : modal_cancel);
                return;
            }
            if (!ui_menu()->list_at(0) || !ui_menu()->list_at(0)->shown())
                return;
            ++frames;
            script(frames);
            if (frames > 40)
                end_modal(modal_cancel);
        };
        show_system_menu(nullptr);
        app_hooks().layout = nullptr;
    }
    // Picks item i of the open menu: the mouse goes onto it at frame 2, the click at frame 4.
    void pick(int frame, int i)
    {
        lv_t* l = ui_menu()->list_at(0);
        ASSERT_NE(l, nullptr);
        rect_t r = l->item_rect(i);
        if (frame == 2)
            mouse_to(r.x + r.w / 2, r.y + r.h / 2);
        if (frame != 4)
            return;
        input.buttons = SDL_BUTTON_LMASK;
        press();
        input.buttons = 0;
        release();
    }

    save_state_guard_t state;
    int asked = 0;  // confirmation boxes answered
};

TEST_F(SysMenuTest, ArenaMenuShowsTextsAndLeavesAtOnce)
{
    game_mode = gm_arena;
    std::vector<std::string> captions, tips;
    with_menu([&](int frame) {
        if (frame == 1)
            for (li_t* it : ui_menu()->items) {
                captions.push_back(u8(it->caption()));
                tips.push_back(u8(it->tip));
            }
        pick(frame, 0);
    });
    const std::vector<std::string> want_tips = {"$s_back_main_nd", "$s_hr_nd", "$btl_diff_nd", "$s_btl_stats_nb",
                                                "$s_btl_log_nd", "$s_wiki_nd", "$s_cfg_nd"};
    EXPECT_EQ(tips, want_tips);
    ASSERT_EQ(captions.size(), want_tips.size());
    EXPECT_EQ(captions[0], "<ico24=ico/menu_sys> Main menu");
    for (const std::string& c : captions)
        EXPECT_EQ(c.find("Text Missing"), std::string::npos) << c;
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(scene_kind, 9) << "the arena leaves for the main menu without a question";
    EXPECT_EQ(game_mode, gm_main_menu);
}

TEST_F(SysMenuTest, AdventureAsksBeforeLeaving)
{
    game_mode = gm_adv;
    with_menu([&](int frame) { pick(frame, 0); });
    EXPECT_EQ(asked, 1) << "\"save_lost_cfm\" is asked in an adventure";
    EXPECT_EQ(game_mode, gm_adv) << "refused, the adventure goes on";
    EXPECT_NE(scene_kind, 9);

    // Confirmed, the adventure ends in the main menu.
    with_menu([&](int frame) { pick(frame, 0); }, [] { return modal_ok; });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(game_mode, gm_main_menu);
    EXPECT_EQ(scene_kind, 9);
}

// A difficulty changed from the menu in the adventure reaches the party at once: its members are
// worked out again with the new defence modifier, before any battle.
TEST_F(SysMenuTest, ADifficultyChangedInTheAdventureReachesThePartyAtOnce)
{
    hook_state_guard_t hooks;
    bundled_battle_rules_load();
    btl_diff_reset();
    game_mode = gm_adv;
    plyr_pty().clear();
    auto owned = std::make_unique<unit_t>();
    unit_t& u = *owned;
    u.name = Str(u"Brannoc");
    u.lv = 3;
    u.hp = 20;
    u.kind = 2;
    u.btl.side = 0;
    plyr_pty().add_owned(std::move(owned));
    u.recalc();
    const int32_t before = u.def(1);

    int frames = 0, menu_frames = 0;
    bool set = false;
    app_hooks().layout = [&] {
        if (++frames > 80) {
            end_modal(modal_cancel);
            return;
        }
        if (btl_diff_dlg_t* d = btl_diff_dlg(); d != nullptr && d->shown()) {
            d->trks[3]->set_value(5);  // the player's defence modifier
            set = true;
            end_modal(modal_ok);
            return;
        }
        if (ui_menu()->list_at(0) && ui_menu()->list_at(0)->shown())
            pick(++menu_frames, 2);  // "Difficulty"
    };
    show_system_menu(nullptr);
    app_hooks().layout = nullptr;
    EXPECT_TRUE(set) << "the difficulty dialog opened";
    EXPECT_EQ(u.def(1), before + 5);

    plyr_pty().clear();
    btl_diff_reset();
    bundled_battle_rules_reset();
}

}  // namespace
