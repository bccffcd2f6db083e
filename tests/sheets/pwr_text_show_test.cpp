// Show of three action cards side by side for a level-5 character of the bundled builds: a melee
// strike, a spell with conditions and a summoning; and three spells that leave an area. The frame is written as a PNG into
// OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>


#include "app/draw.h"
#include "app/draw_core.h"
#include "app/mtxt_check.h"
#include "app/mtxt_text.h"
#include "battle/loop/battle_bind.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/rules_bind.h"
#include "sheets/pwr_text.h"
#include "support/bundled_unit_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/make/u_names.h"
#include "units/make/u_random_pcs.h"
#include "units/record/u_unit.h"

namespace pwr_text_show_test {

class PwrCardShow : public ScriptShowKit {
protected:
    void SetUp() override
    {
        kit_size = {1280, 800};
        ScriptShowKit::SetUp();
        bundled_unit_rules_load();
        load_conds();
        load_itms();
        rules_bind();
        items_bind();
        pwr_text_bind();
    }
    void TearDown() override
    {
        act_card_unit = nullptr;
        itm_db_clear();
        bundled_unit_rules_reset();
        conds_reset();
        ScriptShowKit::TearDown();
        rnd_seed(1);
    }
    // A card painted in a column at x, the next column's x after it.
    static void paint_card(const Str& card, int& x)
    {
        fill_rect({x, 16, 400, 768}, 0xFF262A33);
        draw_rect({x, 16, 400, 768}, 0xFF8899AA);
        draw_markup(card, {x + 10, 26, 380, 748}, 0, 0xFFF8F8EE, 0);
        x += 416;
    }

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_F(PwrCardShow, StrikeSpellAndSummoningCards)
{
    rnd_seed(5);
    const std::unique_ptr<unit_t> pc = make_rand_pc(5, 0, 0);
    ASSERT_TRUE(pc);
    // The first bundled melee strike, spell with conditions and summoning.
    int32_t strike = 0, spell = 0, summon = 0;
    for (int32_t id = 1; id < pwr_tbl_size; ++id) {
        if (!pwr_exists(id)) continue;
        const act_t* a = pwr_by_id(id).as_act();
        if (!a) continue;
        if (!strike && a->atk == 1 && a->rng == 1 && !(a->flags & pwf_spl)) strike = id;
        if (!spell && (a->flags & pwf_spl) && !a->conds.empty()) spell = id;
        if (!summon && (a->func == 82 || a->func == 83)) summon = id;
    }
    ASSERT_TRUE(strike && spell && summon) << strike << " " << spell << " " << summon;

    clear_screen(0xFF1A1D24);
    int x = 16;
    for (int32_t id : {strike, spell, summon}) {
        act_card_unit = pc.get();
        const Str card = pwr_by_id(id).act_text(0);
        EXPECT_EQ(act_card_unit, nullptr);
        EXPECT_TRUE(mtxt_check(card).ok) << mtxt_check(card).why;
        paint_card(card, x);
    }
    save_frame("pwr_cards_1280x800.png");
}

// Spells that leave an area, carded for the same character: the attack line against a defence,
// the rolled or fixed duration of the area, the conditions they give and the painted icons.
TEST_F(PwrCardShow, AreaSpellCards)
{
    rnd_seed(5);
    const std::unique_ptr<unit_t> pc = make_rand_pc(5, 0, 0);
    ASSERT_TRUE(pc);
    clear_screen(0xFF1A1D24);
    int x = 16;
    const struct {
        int32_t id;
        const char16_t* dur;  // the area's duration line
    } cards[] = {{709, u"Duration: </c>1d4<ico=ico/cd>\n"}, {714, u"Duration: </c>5<ico=ico/cd>\n"},
                 {721, u"Duration: </c>1d4<ico=ico/cd>\n"}};
    for (const auto& c : cards) {
        const int32_t id = c.id;
        const act_t* a = pwr_by_id(id).as_act();
        ASSERT_TRUE(a && a->area_dur != 0) << id;
        act_card_unit = pc.get();
        const Str card = pwr_by_id(id).act_text(0);
        EXPECT_TRUE(mtxt_check(card).ok) << mtxt_check(card).why;
        EXPECT_NE(card.view().find(c.dur), std::u16string_view::npos) << id;
        paint_card(card, x);
    }
    save_frame("pwr_cards_areas_1280x800.png");
}

// The orders every unit has, carded for a fighter of the bundled builds with a sword in hand and
// the battle rules bound: the strike provokes nothing, the shot provokes and keeps a range line
// without a missile weapon to reach with, and ending the turn is a self order that provokes nothing.
TEST_F(PwrCardShow, StrikeShotAndEndTurnCards)
{
    battle_bind();
    rnd_seed(5);
    const std::unique_ptr<unit_t> pc = unit_t::from_bld(130, 0, 0, Str(u"Brannoc"), Str(), Str());
    ASSERT_TRUE(pc);
    ASSERT_NE(pc->eqpts.eqps[0].id, 0) << "a weapon in hand";
    clear_screen(0xFF1A1D24);
    int x = 16;
    for (int32_t id : {2, 3, 10}) {
        act_card_unit = pc.get();
        const std::string card = u8(pwr_by_id(id).act_text(0));
        EXPECT_EQ(card.find("provokes") != std::string::npos, id == 3) << card;
        EXPECT_EQ(card.find("Target: </c>Self") != std::string::npos, id == 10) << card;
        paint_card(str_from_utf8(card.c_str()), x);
    }
    save_frame("pwr_cards_orders_1280x800.png");
}

}  // namespace pwr_text_show_test
