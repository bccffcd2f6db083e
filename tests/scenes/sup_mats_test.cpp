// Supplies and spell materials: the check and spending around a spell under the rule, the status
// texts, and the battle's materials overlay (frames at two screen sizes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ani.h"
#include "app/draw.h"
#include "app/scene.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "rules/pwr.h"
#include "scenes/town_fixture.h"
#include "world/sup_mats.h"
#include "world/wld_status.h"

namespace sup_mats_test {

// A free power slot for the test's spell.
constexpr int32_t spell_id = 3990;

class SupMatsTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        adv_cfg.mat_on = 1;
        kind_ = scene_kind;
        bf_mat_ = bf_mat;
        ASSERT_FALSE(pwr_exists(spell_id));
        spell(1, 3);
        ani_mgr().clear();
    }
    void TearDown() override
    {
        if (wnd_t* w = mat_overlay_wnd())
            ui_destroy_wnd(w);
        ani_mgr().clear();
        scene_kind = kind_;
        bf_mat = bf_mat_;
        TownFixture::TearDown();
    }
    // The test's spell record with a ring and a cool-down.
    static void spell(int32_t ring, int32_t cd)
    {
        act_t& a = static_cast<act_t&>(pwr_exists(spell_id) ? const_cast<Pwr&>(pwr_by_id(spell_id))
                                                           : *pwr_new(spell_id, true));
        a.flags = pwf_spl;
        a.lv_v = ring;
        a.cd = cd;
    }
    unit_t& member() { return *plyr_pty().members[0]; }

private:
    int32_t kind_ = 0, bf_mat_ = 1;
};

TEST_F(SupMatsTest, CheckAndSpendUnderTheRule)
{
    struct row_t {
        const char* what;
        bool rule, monster;
        int32_t ring, cd, stock;
        bool ok;
        int32_t left;  // the stock after spending (never below 0)
    };
    const std::vector<row_t> rows = {
        {"ring 1 costs 1, 0 in stock", true, false, 1, 3, 0, false, 0},
        {"ring 1 with 1 in stock", true, false, 1, 3, 1, true, 0},
        {"ring 4 costs 2", true, false, 4, 3, 5, true, 3},
        {"ring 9 costs 3, only 2 left", true, false, 9, 3, 2, false, 0},
        {"no cool-down costs nothing", true, false, 9, 0, 0, true, 0},
        {"a monster's spell", true, true, 1, 3, 0, true, 0},
        {"the rule off", false, false, 9, 3, 0, true, 0},
    };
    unit_t monster;
    for (const row_t& r : rows) {
        adv_cfg.mat_on = r.rule ? 1 : 0;
        spell(r.ring, r.cd);
        const unit_t& u = r.monster ? monster : member();
        plyr_pty().mat = r.stock;
        ani_mgr().clear();
        EXPECT_EQ(mat_check(u, spell_id), r.ok) << r.what;
        EXPECT_EQ(ani_mgr().count(), r.ok ? 0u : 1u) << r.what << ": the notice only on a refusal";
        mat_spend(u, spell_id);
        EXPECT_EQ(plyr_pty().mat, r.left) << r.what;
    }
    // The arena: everything passes and nothing is spent.
    game_mode = gm_arena;
    adv_cfg.mat_on = 1;
    spell(9, 3);
    plyr_pty().mat = 1;
    EXPECT_TRUE(mat_check(member(), spell_id));
    mat_spend(member(), spell_id);
    EXPECT_EQ(plyr_pty().mat, 1);
    // A power that is no action, and no power at all.
    game_mode = gm_adv;
    plyr_pty().mat = 0;
    EXPECT_TRUE(mat_check(member(), 1));
    EXPECT_TRUE(mat_check(member(), 0));
    EXPECT_TRUE(mat_check(member(), 99999));
}

// In battle, a member without the materials picks the spell: the world's check refuses it with one
// red notice in its font, and nothing is selected; with the material the spell is taken up.
TEST_F(SupMatsTest, ABattleRefusesTheSpellWithoutMaterials)
{
    const btl_plan_t plan = btl_plan();
    unit_t* const cur = btl_st().cur_u;
    ASSERT_TRUE(btl_ord_scene().materials_ok) << "the world fills the battle's check";
    btl_ord_scene().arg_prompt = [](unit_t&, int32_t, intptr_t&) { return true; };
    static_cast<act_t&>(const_cast<Pwr&>(pwr_by_id(spell_id))).rng = 6;
    btl_st().cur_u = &member();
    btl_plan() = btl_plan_t{};
    plyr_pty().mat = 0;
    EXPECT_FALSE(btl_select_act(spell_id, 0));
    EXPECT_EQ(btl_plan().sel_act, 0) << "nothing selected";
    ASSERT_EQ(ani_mgr().count(), 1u) << "one notice";
    const auto* n = dynamic_cast<const text_ani_t*>(ani_mgr().last_added());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(u8(n->text), u8(get_text(u"not_enough_materials").n));
    EXPECT_EQ(n->font, 19);
    EXPECT_EQ(n->colour, 0xffee3366u);
    ani_mgr().clear();
    plyr_pty().mat = 1;
    EXPECT_FALSE(btl_select_act(spell_id, 0));
    EXPECT_EQ(btl_plan().sel_act, spell_id) << "the spell waits for its target";
    EXPECT_EQ(ani_mgr().count(), 0u);
    btl_plan() = plan;
    btl_st().cur_u = cur;
}

TEST_F(SupMatsTest, TextsShowCountAndCapacity)
{
    member().lv = 1;
    plyr_pty().sup = 5;
    plyr_pty().mat = 7;
    EXPECT_EQ(u8(sup_text()), "<t=$supplies_nd><ico24=ico/sup>5<c=ta>/20</c></t>");
    EXPECT_EQ(u8(mat_text()), "<t=$spell_materials_nd><ico24=ico/mat>7<c=ta>/20</c></t>");
    EXPECT_EQ(u8(sup_amount_text(3)), "3<ico=ico/sup t=\"$supplies_nd\">");
    // A saved negative count shows as it is; nothing breaks.
    plyr_pty().sup = -4;
    EXPECT_EQ(u8(sup_text()), "<t=$supplies_nd><ico24=ico/sup>-4<c=ta>/20</c></t>");
    // The status line carries both marks under the rule, only the supplies without it.
    plyr_pty().sup = 5;
    const std::string on = u8(mk_adv_status());
    EXPECT_NE(on.find("<ico24=ico/sup>5"), std::string::npos) << on;
    EXPECT_NE(on.find("<ico24=ico/mat>7"), std::string::npos) << on;
    adv_cfg.mat_on = 0;
    const std::string off = u8(mk_adv_status());
    EXPECT_NE(off.find("<ico24=ico/sup>5"), std::string::npos) << off;
    EXPECT_EQ(off.find("ico/mat"), std::string::npos) << off;
}

TEST_F(SupMatsTest, OverlayOnlyInBattleWithTheOptionAndTheRule)
{
    struct row_t {
        const char* what;
        int32_t kind, opt;
        bool rule, shown;
    };
    const std::vector<row_t> rows = {
        {"battle", 7, 1, true, true},
        {"option off", 7, 0, true, false},
        {"rule off", 7, 1, false, false},
        {"world scene", 1, 1, true, false},
        {"back in battle", 7, 1, true, true},
    };
    plyr_pty().mat = 12;
    for (const row_t& r : rows) {
        scene_kind = r.kind;
        bf_mat = r.opt;
        adv_cfg.mat_on = r.rule ? 1 : 0;
        mat_overlay_refresh();
        wnd_t* w = mat_overlay_wnd();
        EXPECT_EQ(w && w->shown(), r.shown) << r.what;
    }
    wnd_t* w = mat_overlay_wnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rect(), (rect_t{64, 16, 256, 256}));
    EXPECT_EQ(u8(w->text()), u8(mat_text()));
    // Spending refreshes the count shown.
    spell(4, 3);
    mat_spend(member(), spell_id);
    EXPECT_NE(u8(w->text()).find(">10<"), std::string::npos) << u8(w->text());
    // The window gone: the pointer goes with it.
    ui_destroy_wnd(w);
    EXPECT_EQ(mat_overlay_wnd(), nullptr);
}

// The status line with both marks and the overlay over a battle's screen.
class SupMatsShow : public SupMatsTest, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        town_kit = GetParam();
        SupMatsTest::SetUp();
    }
};

TEST_P(SupMatsShow, StatusAndOverlay)
{
    const sz_t s = GetParam();
    member().lv = 4;
    plyr_pty().sup = 17;
    plyr_pty().mat = 9;
    auto bar = std::make_unique<wnd_t>();
    const rect_t r{0, 300, s.w, 48};
    ui_setup_wnd(bar.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    wnd_t* status = ui_create_reg(std::move(bar));
    ASSERT_NE(status, nullptr);
    status->set_text(mk_adv_status(), true);
    scene_kind = 7;
    bf_mat = 1;
    mat_overlay_refresh();
    ASSERT_NE(mat_overlay_wnd(), nullptr);
    paint();
    save_frame("sup_mats_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
    ui_destroy_wnd(status);
}

TEST_P(SupMatsShow, TownStatus)
{
    const sz_t s = GetParam();
    wsite_t& site = town(2, 5000, 300, 0);
    member().lv = 4;
    plyr_pty().sup = 17;
    plyr_pty().mat = 9;
    show_ground_scene_t::activate();
    ASSERT_TRUE(enter_town(site));
    town_scene_t& t = town_scene();
    ASSERT_EQ(current_scene(), &t);
    t.refresh_hover();
    clear_screen(0xFF000000);
    t.draw();
    wnd_tree().draw_tree(&ui_desktop_wnd());
    save_frame("sup_mats_town_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SupMatsShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace sup_mats_test
