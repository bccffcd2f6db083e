// The flight question drawn headless: the standard confirm box the battle bind gives the flight,
// with the bundled texts and two pursuers within reach of two party members. The frame is saved
// as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/scene.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_flee.h"
#include "battle/loop/btl_loop.h"
#include "btl_test_util.h"
#include "gui/box.h"
#include "app/run_loop.h"
#include "gui/wnd_kit.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/save/u_game_vars.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"

namespace btl_flee_show_test {

class FleeShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        std::ofstream(prog.path() / "config.ini") << "[Main]\nlang=en\n";
        script_context().close();
        lang_reset();
        lua_open_all();
        mode_keep = game_mode;
        kind_keep = scene_kind;
        no_flee_keep = game_vars().no_flee;
        pty_keep = plyr_pty().members;
        refs_keep = plyr_pty().refs_only;
        plyr_pty().members.clear();
        plyr_pty().refs_only = 1;
        game_mode = gm_adv;
        scene_kind = 0;
        game_vars().no_flee = 0;
        battle_bind();
        // Faces wait for the portraits: a small portrait icon and the name stand in for them.
        eqp_hooks().mk_u_face_fl = [](const unit_t& u, uint32_t) {
            return str_fmt(u"<ico32=pc_faces/%s> %s", u.name == u"Brannoc" ? u"101001" : u"101002", u.name);
        };
        // Each frame of the box's own run: the first is painted and kept, then the box is cancelled.
        app_hooks().layout = [this] {
            wnd_t* top = modal_top();
            if (top == nullptr)
                return;
            if (++frames == 2) {
                show_ground_scene_t ground;
                clear_screen(0xFF000000);
                ground.draw();
                wnd_tree().draw_tree(&ui_desktop_wnd());
                box = rect_t{top->x, top->y, top->w, top->h};
                if (const auto* d = dynamic_cast<const dlg2_t*>(top))
                    title = u8(d->title_text);
                if (const auto* m = dynamic_cast<const mmo_dlg_t*>(top); m != nullptr && m->msg_lbl != nullptr)
                    text = u8(m->msg_lbl->text());
                if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
                    save_frame("flee_question.png");
            }
            if (frames >= 2 || frames > 50)
                end_modal(modal_cancel);
        };
    }
    void TearDown() override
    {
        plyr_pty().members = pty_keep;
        plyr_pty().refs_only = refs_keep;
        game_vars().no_flee = no_flee_keep;
        game_mode = mode_keep;
        scene_kind = kind_keep;
        script_context().close();
        WndRenderKit::TearDown();
    }

    hook_state_guard_t hooks;  // every hook, the bind's too
    int frames = 0;            // frames of the box's run
    rect_t box;                // the box on the screen
    std::string title, text;   // the box's title and, for a message box, its text

private:
    game_mode_t mode_keep = gm_main_menu;
    int32_t kind_keep = 0, no_flee_keep = 0;
    int refs_keep = 0;
    std::vector<unit_t*> pty_keep;
};

TEST_F(FleeShow, QuestionWithTwoPursuers)
{
    btl_scope_t b(std::vector<std::string>(4, std::string(12, '.')));
    for (const auto& [name, pos] : {std::pair{u"Brannoc", pt_t{2, 1}}, std::pair{u"Ysolde", pt_t{0, 1}}}) {
        unit_t& u = b.add({0, pos, {}, 0, 10});
        u.name = Str(name);
        u.drv[drv_max_hp] = 10;
        plyr_pty().members.push_back(&u);
    }
    for (const auto& [name, pos] : {std::pair{u"Orc", pt_t{1, 1}}, std::pair{u"Wolf", pt_t{3, 2}}}) {
        unit_t& u = b.add({1, pos});
        u.name = Str(name);
        u.drv[drv_spd] = 3;
    }
    flee_battle();
    ASSERT_GE(frames, 2);
    // cancelled: nobody was struck and the battle goes on
    EXPECT_EQ(b.units[0]->hp + b.units[1]->hp, 20);
    EXPECT_EQ(btl_st().result, 0);
    // the box lies on the screen
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, 1350);
    EXPECT_LE(box.y + box.h, 848);
}

// The outcome told through the game's own message box: a flight nobody reaches ends fled, and the
// box under the flight's title says the party got away.
TEST_F(FleeShow, TheOutcomeInTheStandardMessageBox)
{
    ASSERT_FALSE(flee_hooks().msg) << "the game's own road";
    flee_hooks().confirm = [](const Str&, const Str&) { return true; };
    btl_scope_t b(std::vector<std::string>(4, std::string(12, '.')));
    unit_t& u = b.add({0, {1, 1}, {}, 0, 10});
    u.name = Str(u"Brannoc");
    u.drv[drv_max_hp] = 10;
    plyr_pty().members.push_back(&u);
    b.add({1, {11, 3}}).name = Str(u"Orc");
    flee_battle();
    ASSERT_GE(frames, 2);
    EXPECT_EQ(title, "Flee");
    EXPECT_NE(text.find("The party got away."), std::string::npos) << text;
    EXPECT_EQ(btl_st().result, btl_res::fled);
}

}  // namespace btl_flee_show_test
