// The rewards dialog and the defeat box drawn headless at two screen sizes with the bundled texts,
// rules and pictures: an arena first win with three items and with twelve (the list widened for a
// scroll bar), an adventure victory with reputation and a fallen character, and the arena's
// defeat. Each frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_hp.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/battle_rewards_kit.h"
#include "gui/dlg.h"
#include "items/arena/arn_state.h"
#include "support/bundled_battle_rules.h"
#include "sheets/enc_txt.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/ui/u_itm_grids.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace battle_rewards_show_test {

class RwdShow : public ScriptShowKit, public ::testing::WithParamInterface<sz_t> {
protected:
    RwdShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_battle_rules_load();
        u_pty_bind();
        // The foes line's monster icons, as the start-up binds them.
        enc_txt_bind();
        mode_keep = rwd_case_begin();
        for (const char* name : {"Brannoc", "Ysolde", "Tamsin", "Oderic"}) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(name);
            u->lv = 7;
            u->hp = 20;
            u->kind = 2;
            plyr_pty().add_owned(std::move(u));
        }
        plyr_pty().gold = 500;
        // The treasure rolls hand out the items of the shown list, one roll after the other.
        rwd_hooks().treasure_roll = [this](std::vector<itm2_t>& v, int32_t, int32_t) {
            for (int32_t i = 0; i < per_roll && next < static_cast<int32_t>(pool.size()); ++i)
                v.emplace_back(pool[static_cast<size_t>(next++)], 1);
        };
        rwd_hooks().treasure_extra_roll = [](std::vector<itm2_t>&, int32_t, int32_t) {};
        rwd_hooks().rnd = [] { return 0; };
        rwd_hooks().tri = [](int32_t n) { return n / 2; };
        // Each modal run: its second frame is painted and kept, then the run ends.
        app_hooks().layout = [this] {
            wnd_t* top = modal_top();
            if (top == nullptr)
                return;
            if (++frames == 2) {
                paint();
                box = rect_t{top->x, top->y, top->w, top->h};
                if (auto* d = dynamic_cast<dlg2_t*>(top))
                    for (wnd_t* c : d->client->children)
                        if (auto* l = dynamic_cast<itm_lv_t*>(c))
                            list = (l->style & ws_hidden) ? rect_t{} : rect_t{l->x, l->y, l->w, l->h};
                saved = save_frame(name + "_" + std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h) +
                                   ".png");
            }
            if (frames >= 2)
                end_modal(modal_cancel);
        };
    }
    void TearDown() override
    {
        rwd_case_end(mode_keep);
        bundled_battle_rules_reset();
        ScriptShowKit::TearDown();
    }
    // Starts a new frame capture under a name.
    void capture(const std::string& n)
    {
        name = n;
        frames = 0;
        list = box = rect_t{};
    }
    // The box lies on the screen.
    void expect_on_screen() const
    {
        EXPECT_GE(frames, 2);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, kit_size.w);
        EXPECT_LE(box.y + box.h, kit_size.h + 24);
    }

    hook_state_guard_t hooks;
    std::vector<int32_t> pool = {7051, 7150, 7121, 7062, 7081, 7101, 7111, 7131, 7142, 7152, 7161, 8110, 8140};
    int32_t per_roll = 1, next = 0;
    int frames = 0;
    std::string name;
    rect_t box, list;
    std::filesystem::path saved;

private:
    game_mode_t mode_keep = gm_main_menu;
};

TEST_P(RwdShow, ArenaFirstWinWithThreeItemsThenTwelve)
{
    enc_spec_t enc;
    enc.diff = 2;
    enc.flags = 2 | 1;  // a first fight against a boss at level 6: three rolls, glory 1 or 2
    enc.lv = 6;
    enc.add_grp(2, 7, 1);
    enc.add_grp(1, 7, 3);
    no_pc_died = 1;
    capture("rwd_arena_win");
    arn_victory_rewards(enc);
    expect_on_screen();
    EXPECT_EQ(box.w, 700);
    EXPECT_EQ(box.h, 800);
    EXPECT_EQ(list.y - box.y, 272) << "the list's place in the dialog";
    EXPECT_GT(list.w, 0) << "three items: the list shows";
    const int32_t three = list.w;
    EXPECT_EQ(list.x + list.w / 2, box.x + box.w / 2) << "centred";
    EXPECT_EQ(arn_state().run.glory_pts, 2) << "a boss with a roll of 0";

    // Twelve items: ten columns, 16 more for the scroll bar.
    per_roll = 4;
    next = 0;
    capture("rwd_arena_win_12");
    arn_victory_rewards(enc);
    expect_on_screen();
    // Ten columns of cells the width of the three-item list's cells, and 16 for the scroll bar.
    EXPECT_GT(list.w, three * 3);
    const int32_t twelve = list.w;
    per_roll = 3;
    next = 0;
    enc.flags = 2;  // no boss: ten items from k1 = 1 and k2 = 1 ... held to ten by the pool
    pool.resize(10);
    per_roll = 5;
    capture("rwd_arena_win_10");
    arn_victory_rewards(enc);
    EXPECT_EQ(twelve - list.w, 16) << "ten columns either way, the scroll room only above ten";
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        EXPECT_TRUE(std::filesystem::exists(saved));
}

TEST_P(RwdShow, AdventureVictoryWithReputationAndAFallenCharacter)
{
    game_mode = gm_adv;
    plyr_pty().members[1]->hp = -3;
    plyr_pty().members[1]->face = Str(u"pc_faces/101002");
    unit_hooks().btl_over = [] { return true; };  // the battle is over: every unit is known
    rwd_rep_set = 1;
    enc_spec_t enc;
    enc.add_grp(1, 6, 4);
    enc.add_grp(2, 7, 1);
    enc.flags = 1;
    capture("rwd_adv_win");
    adv_victory_rewards(enc);
    expect_on_screen();
}

TEST_P(RwdShow, ArenaDefeat)
{
    plyr_pty().gold = 100;
    capture("rwd_arena_defeat");
    btl_defeat_msg(enc_spec_t{});
    expect_on_screen();
    EXPECT_LT(plyr_pty().gold, 0) << "into debt";
    EXPECT_LE(box.w, 512 + 64);
}

INSTANTIATE_TEST_SUITE_P(Screens, RwdShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace battle_rewards_show_test
