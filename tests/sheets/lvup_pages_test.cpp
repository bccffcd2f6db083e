// The level-up dialog's pages: the point buy walk with its costs and refunds, the single point of a
// level-up, row texts with their sign colours and rounding, the preset menu's separators, the race
// list and its bonus popup, which classes are open, the feat page's follow-up picks, and the skill
// list's buttons (the looks page: lvup_looks_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "gui/sel_box.h"
#include "gui/tv.h"
#include "rules/langs.h"
#include "sheets/lvup_pick.h"
#include "rules/pwr.h"
#include "rules/u_bld.h"
#include "rules/cls.h"
#include "rules/race.h"
#include "support/test_env.h"
#include "units/ui/u_lvup_skls.h"
#include "units/progress/u_lvup_svc.h"
#include "units/progress/u_prereq.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "lvup_dlg_fixture.h"

namespace {

using LvupPages = LvupKit;

// Opens a re-level of a level-3 warrior and walks to its ability page (the human bonus on
// strength), then resets the scores.
class LvupPointBuy : public LvupKit {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests below can rely on the
    // ability page being open with the scores freshly reset.
    void SetUp() override
    {
        LvupKit::SetUp();
        u = warrior(3, false);
        lvup_begin(*u, lvm_relv);
        next();  // race: a human asks where its +2 goes; the first ability
        pick(d()->cls_list, 1);
        next();
        // Page numbers as these tests use them: 1 race, 2 class, 3 abilities, 4 skills, 5 feats, 6
        // spells, 7 looks, 8 the result.
        ASSERT_EQ(page(), 3);
        press(d()->abi_rst);
    }
    // The buttons lie in pairs, minus at 2 * i and plus at 2 * i + 1: strength has 0 and 1,
    // constitution 4 and 5, charisma 10 and 11. Tests outside this fixture index abi_btns by the
    // same formula.
    btn_t* minus(int32_t i) { return d()->abi_btns[size_t(2 * i)]; }
    btn_t* plus(int32_t i) { return d()->abi_btns[size_t(2 * i + 1)]; }
    // Kept as a member so that the unit handed to lvup_begin by reference outlives SetUp and is
    // still there while the test body works the dialog.
    std::unique_ptr<unit_t> u;
};

TEST_F(LvupPointBuy, ResetThenAWalkFromEightToEighteenAndBack)
{
    EXPECT_EQ(d()->pts_left, 32);
    EXPECT_EQ(d()->work.abis, (std::array<int32_t, 6>{8, 8, 8, 8, 8, 8}));
    // The next button is read after a frame has run, here and at the end of the test, whereas the
    // plus and minus states are read straight after a press.
    frame();
    EXPECT_FALSE(on(d()->next_btn)) << "points left";
    EXPECT_FALSE(on(minus(0))) << "at the lowest score";
    EXPECT_TRUE(on(plus(0)));

    // Points left after each raise of strength from 8: 1 each below 14, 2 at 14 and 15, 3 from 16.
    const int32_t left_up[] = {31, 30, 29, 28, 27, 26, 24, 22, 19, 16};
    // Six raises at 1 take 32 to 26, two at 2 take it to 22 and two at 3 to 16, so one score
    // brought from 8 to 18 costs 16, half the purse.
    for (int32_t k = 0; k < 10; ++k) {
        press(plus(0));
        EXPECT_EQ(d()->work.abis[0], 9 + k);
        EXPECT_EQ(d()->pts_left, left_up[k]) << "to " << 9 + k;
    }
    EXPECT_FALSE(on(plus(0))) << "at the highest score";
    press(plus(0));
    EXPECT_EQ(d()->work.abis[0], 18) << "a disabled button does nothing";

    // Back down: from 18 refunds 3, 17 refunds 3, 16 refunds 2 ...
    const int32_t left_down[] = {19, 22, 24, 26, 27, 28, 29, 30, 31, 32};
    // A step down gives back what the step up to that score cost, so the walk retraces the same
    // sums and ends at the full 32 with no point gained or lost.
    for (int32_t k = 0; k < 10; ++k) {
        press(minus(0));
        EXPECT_EQ(d()->pts_left, left_down[k]) << "from " << 18 - k;
    }
    EXPECT_FALSE(on(minus(0)));

    // The whole purse spent: next opens.
    for (int32_t i = 0; i < 6 && d()->pts_left > 0; ++i)
        while (on(plus(i)) && d()->pts_left > 0) press(plus(i));
    // Strength and dexterity at 18 cost 16 each and empty the purse exactly. The other four scores
    // are still at 8, so charisma's plus is closed by the lack of points and not by the highest
    // score.
    EXPECT_EQ(d()->pts_left, 0);
    frame();
    EXPECT_TRUE(on(d()->next_btn));
    EXPECT_FALSE(on(plus(5))) << "no point left for another raise";
}

TEST_F(LvupPointBuy, APlusTooDearForThePointsLeftIsDisabled)
{
    // Six raises at 1 and two at 2 cost 10, which leaves 22. Dexterity then takes 16 and
    // constitution 4, so 2 points remain: enough for a raise of constitution, one short for
    // strength.
    for (int32_t k = 0; k < 8; ++k) press(plus(0));  // strength 16
    ASSERT_EQ(d()->pts_left, 22);
    for (int32_t k = 0; k < 10; ++k) press(plus(1));  // dexterity 18: 16 points
    for (int32_t k = 0; k < 4; ++k) press(plus(2));   // constitution 12: 4 points
    ASSERT_EQ(d()->pts_left, 2);
    EXPECT_FALSE(on(plus(0))) << "16 to 17 costs 3";
    press(minus(0));
    EXPECT_EQ(d()->pts_left, 4) << "16 to 15 refunds 2";
}

TEST_F(LvupPointBuy, RowsShowScoreTotalAndModifierInSignColours)
{
    // Strength 8 with the human +2 is 10: the total in green, the modifier 0 in white.
    EXPECT_NE(row(0).find("<m=88>8</m>"), std::string::npos) << row(0);
    EXPECT_NE(row(0).find("<m=48 c=#ff66ee99>10</m>"), std::string::npos) << row(0);
    EXPECT_NE(row(0).find("<r c=#fff8f8ee>+0 </r>"), std::string::npos) << row(0);
    // Dexterity 8 without adjustment: the total white, the modifier -1 in red (rounded down).
    EXPECT_NE(row(1).find("<m=48 c=#fff8f8ee>8</m>"), std::string::npos) << row(1);
    EXPECT_NE(row(1).find("<r c=#ffee3366>-1 </r>"), std::string::npos) << row(1);
    // (9 - 10) / 2 is -0.5, which must go down to -1; plain integer division would give 0 and turn
    // the row white. The row text is fetched again because the press changed the score.
    press(plus(1));
    EXPECT_NE(row(1).find("<r c=#ffee3366>-1 </r>"), std::string::npos) << "9 rounds down to -1: " << row(1);
}

TEST_F(LvupPointBuy, ThePurseAndTheLimitsAreTheRuleConstants)
{
    // The rule constants are shared by the whole test program, so they are put back at the end.
    // The checks in between are EXPECTs, which let the test run on to those lines after a failure.
    const int32_t keep[] = {rc::pc_abis_buy, rc::pc_abi_min, rc::pc_abi_max};
    rc::pc_abis_buy = 20;
    rc::pc_abi_min = 6;
    rc::pc_abi_max = 15;
    press(d()->abi_rst);
    EXPECT_EQ(d()->pts_left, 20);
    EXPECT_EQ(d()->work.abis, (std::array<int32_t, 6>{6, 6, 6, 6, 6, 6}));
    EXPECT_FALSE(on(minus(0)));
    // A raise is priced by the score it starts from, not by its distance from the lowest score.
    // From 6 there are eight raises at 1 before the first at 2, and the plus closes at 15 with 10
    // points still unspent.
    for (int32_t k = 0; k < 9; ++k) press(plus(0));
    EXPECT_EQ(d()->work.abis[0], 15);
    EXPECT_EQ(d()->pts_left, 20 - 8 - 2) << "6 to 14 at 1, 14 to 15 at 2";
    EXPECT_FALSE(on(plus(0))) << "the highest score";
    rc::pc_abis_buy = keep[0];
    rc::pc_abi_min = keep[1];
    rc::pc_abi_max = keep[2];
}

TEST_F(LvupPointBuy, RowsAndTheirButtonsSitAtTheirPixels)
{
    // Offsets are taken from the list's own corner, so they hold wherever the dialog is placed.
    // Rows step by 34 pixels, so the last one starts at 2 + 34 * 5 = 172, and its buttons must
    // start at the same height as the row itself.
    const rect_t in = d()->abi_list->rect();
    for (int32_t r = 0; r < 6; ++r) {
        const btn_t* m = minus(r);
        const btn_t* p = plus(r);
        EXPECT_EQ(m->x - in.x, 114) << r;
        EXPECT_EQ(p->x - in.x, 176) << r;
        EXPECT_EQ(m->y - in.y, 2 + 34 * r) << r;
        EXPECT_EQ(p->y - in.y, 2 + 34 * r) << r;
        EXPECT_EQ(m->w, 32);
        EXPECT_EQ(p->h, 32);
        const rect_t row = d()->abi_list->item_rect(r);
        EXPECT_EQ(row.y - in.y, 2 + 34 * r) << "row " << r;
    }
}

TEST_F(LvupPages, BuildListGroupsBuildsByClassWithOneOthersHeader)
{
    const std::vector<int32_t> keep = bld_grp_clss;
    // Set before lvup_begin, as the list is inspected right after it. With class 1 alone in the
    // grouping, builds of other classes have to gather under the one \"Others\" heading.
    bld_grp_clss = {1};
    auto nu = blank();
    lvup_begin(*nu, lvm_new);
    const lv_t* l = d()->bld_list;
    ASSERT_GT(l->count(), 3);
    // -2 is the value of the custom build, the one the other tests pick to walk through the pages
    // by hand. Being negative, it is left out of the count of builds below.
    EXPECT_EQ(l->item_at(0)->value, -2);
    EXPECT_NE(l->item_at(0)->caption().view().find(u"<m>"), std::u16string_view::npos);
    int32_t others = 0, warrior_hdrs = 0, builds = 0;
    for (const li_t* it : l->items) {
        if (it->flags & lif_hdr) {
            if (it->caption().view().find(get_text(u"s_others").n.view()) != std::u16string_view::npos) ++others;
            if (it->caption().view().find(cls_by_id(1).n.view()) != std::u16string_view::npos) {
                ++warrior_hdrs;
                EXPECT_TRUE(it->flags & 0x100) << "a class group header";
            }
        } else if (it->value > 0) {
            ++builds;
        }
    }
    EXPECT_EQ(others, 1);
    EXPECT_EQ(warrior_hdrs, 1);
    // This counts rows, not distinct ids, so a build listed twice shows up here as well as a
    // missing one.
    EXPECT_EQ(builds, int32_t(pc_blds.size()));
    lvup_end(0);
    bld_grp_clss = keep;
}

// Each build stands under its own class's heading, whatever the list's order: the bundled list puts
// the ready-made cutpurse (82) and ascetic (92) after a sorcerer (81), their classes met earlier.
// The berserker (5) has no heading of its own here and stands under "Others".
TEST_F(LvupPages, EveryBuildStandsUnderItsOwnClass)
{
    const std::vector<int32_t> keep = bld_grp_clss;
    bld_grp_clss = {1, 4, 6, 12};
    auto nu = blank();
    lvup_begin(*nu, lvm_new);
    const lv_t* l = d()->bld_list;
    std::u16string heading;
    std::vector<std::u16string> headings;
    std::set<int32_t> builds;
    for (const li_t* it : l->items) {
        // A heading applies to the rows after it until the next heading, so the walk remembers the
        // last one seen and holds each build against it.
        if (it->flags & lif_hdr) {
            heading = std::u16string(it->caption().view());
            headings.push_back(heading);
            continue;
        }
        if (it->value <= 0) continue;
        builds.insert(it->value);
        const int32_t cls = u_bld_by_id(it->value).cls;
        // A build's class is looked up from the build itself. Class 5, for example, is not in {1,
        // 4, 6, 12}, so its builds are expected under \"Others\" and not under a heading with the
        // class name.
        const bool own = std::find(bld_grp_clss.begin(), bld_grp_clss.end(), cls) != bld_grp_clss.end();
        const Str& want = own ? cls_by_id(cls).n : get_text(u"s_others").n;
        EXPECT_NE(heading.find(want.view()), std::u16string::npos)
            << "build " << it->value << " of class " << cls << " stands under another heading";
    }
    for (int32_t b : {81, 82, 92, 101, 15}) EXPECT_TRUE(builds.count(b)) << "build " << b << " is listed";
    EXPECT_EQ(builds, std::set<int32_t>(pc_blds.begin(), pc_blds.end()));
    // A set drops repeated texts, so the two sizes agree only if no heading occurs twice, that is,
    // if no class group is split into two stretches of the list.
    EXPECT_EQ(std::set<std::u16string>(headings.begin(), headings.end()).size(), headings.size()) << "one heading each";
    lvup_end(0);
    bld_grp_clss = keep;
}

TEST_F(LvupPages, NoCurrentItemMeansBuildZeroAndClassZero)
{
    auto nu = blank();
    lvup_begin(*nu, lvm_new);
    // Index -1 leaves the list without a current row. Reading a value from it then has to yield 0
    // and not touch a missing item.
    d()->bld_list->select(-1);
    next();
    EXPECT_EQ(d()->work.bld, 0);
    EXPECT_EQ(page(), 7) << "build 0 is no custom build: the looks come next";
    lvup_end(0);

    auto u = warrior(3, true);
    lvup_begin(*u, lvm_lvup);
    // A level-up opens on the class page, so the class list can be worked right after lvup_begin.
    // With no row chosen the walk still goes on, carrying class 0.
    d()->cls_list->select(-1);
    frame();
    next();
    EXPECT_EQ(lvup_ctx().cls, 0);
    EXPECT_EQ(page(), 3);
}

TEST_F(LvupPages, SpellPageHandsThePickerTheSpellClassAndItsCount)
{
    auto nu = blank();
    lvup_begin(*nu, lvm_new);
    pick(d()->bld_list, -2);
    next();
    next();
    pick(d()->cls_list, 3);
    next();
    // 0x40 is 1 << 6, and 6 is the number of the spell page reached below.
    ASSERT_TRUE(lvup_ctx().steps & 0x40) << "a mage picks spells";
    // The ability page keeps next closed while points are left, so a preset is applied to get past
    // it.
    press(d()->abi_pow);
    // The walk stops as soon as the spell page comes up. The bound of four turns a page that will
    // not let go into a failed assertion instead of an endless loop.
    for (int32_t i = 0; i < 4 && page() != 6; ++i) next();
    ASSERT_EQ(page(), 6);
    const pwr_picker_t& s = d()->spl_pk;
    EXPECT_EQ(s.kind, pk_spls);
    // The picker works on the dialog's working copy, so its picks land there. No given unit is
    // passed along here, while the feat page does hand one over.
    EXPECT_EQ(s.unit, &d()->work);
    EXPECT_EQ(s.kinds, 0u);
    EXPECT_EQ(s.given, nullptr);
    EXPECT_EQ(s.cls, lvup_ctx().spl_cls != 0 ? lvup_ctx().spl_cls : 3);
    EXPECT_EQ(s.count, lvup_ctx().spls);
    EXPECT_GT(s.count, 0);
    EXPECT_TRUE(d()->next_btn->style & ws_disabled) << "no spell picked yet";

    // A class that advances another's spells names that class and its level.
    lvup_ctx().spl_cls = 12;
    lvup_ctx().spl_cls_lv = 7;
    // Entering the page again by direct call rereads the context without a walk through the
    // dialog. s is a reference to the dialog's own picker, so it shows the new values at once.
    d()->spls_enter();
    EXPECT_EQ(s.cls, 12);
    EXPECT_EQ(s.cls_lv, 7);
    // A spell class of 0 means that the class being taken picks its own spells, so both the class
    // and its level fall back to those of the level-up.
    lvup_ctx().spl_cls = lvup_ctx().spl_cls_lv = 0;
    d()->spls_enter();
    EXPECT_EQ(s.cls, lvup_ctx().cls);
    EXPECT_EQ(s.cls_lv, lvup_ctx().cls_lv);
}

TEST_F(LvupPages, ModifiersRoundDownAndSignsColour)
{
    // The modifier is (score - 10) / 2 rounded towards minus infinity. A score of 7 gives -1.5 and
    // so -2, and -3 gives -6.5 and so -7, where truncation would give -1 and -6.
    const struct {
        int32_t score, mod;
    } rows[] = {{1, -5}, {7, -2}, {8, -1}, {9, -1}, {10, 0}, {11, 0}, {12, 1}, {13, 1}, {18, 4}, {-3, -7}};
    for (const auto& r : rows) EXPECT_EQ(lvup_abi_mod(r.score), r.mod) << r.score;
    // These are the same colours that the ability rows carry in their markup, there written as
    // #ff66ee99, #fff8f8ee and #ffee3366.
    EXPECT_EQ(lvup_sign_col(3), 0xFF66EE99u);
    EXPECT_EQ(lvup_sign_col(0), 0xFFF8F8EEu);
    EXPECT_EQ(lvup_sign_col(-1), 0xFFEE3366u);
}

TEST_F(LvupPages, TheLevelUpPointIsSpentOnceAndGivenBack)
{
    auto u = warrior(3, true);
    lvup_begin(*u, lvm_lvup);
    pick(d()->cls_list, 1);
    next();
    ASSERT_EQ(page(), 3);
    EXPECT_FALSE(d()->abi_rst->shown()) << "no reset at a level-up";
    EXPECT_FALSE(d()->abi_pow->shown());
    frame();
    EXPECT_FALSE(on(d()->next_btn)) << "the point first";
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(on(d()->abi_btns[size_t(2 * i + 1)])) << i;
        EXPECT_FALSE(on(d()->abi_btns[size_t(2 * i)])) << i;
    }
    const int32_t con = d()->work.abis[2];
    // Index 5 is 2 * 2 + 1, the plus of constitution; its minus, pressed further down, is index 4.
    press(d()->abi_btns[5]);
    EXPECT_EQ(d()->work.abis[2], con + 1);
    // raised holds the index of the ability that took the point and goes back to -1 when the point
    // is returned. It matches the one row whose minus is open.
    EXPECT_EQ(d()->raised, 2);
    EXPECT_EQ(d()->pts_left, 0);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(on(d()->abi_btns[size_t(2 * i + 1)])) << "every plus closed: " << i;
        EXPECT_EQ(on(d()->abi_btns[size_t(2 * i)]), i == 2) << "only the raised minus: " << i;
    }
    frame();
    EXPECT_TRUE(on(d()->next_btn));
    press(d()->abi_btns[4]);
    EXPECT_EQ(d()->work.abis[2], con);
    EXPECT_EQ(d()->raised, -1);
    for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(on(d()->abi_btns[size_t(2 * i + 1)])) << i;
}

TEST_F(LvupPages, PresetMenuSeparatesPresetsWhoseFirstValuesDiffer)
{
    const rc::ints_list_t keep = rc::pc_abis;
    rc::pc_abis = {{18, 14, 14, 12, 8, 8}, {18, 16, 12, 10, 10, 8}, {16, 16, 14, 12, 10, 8}, {15, 15, 15, 12, 12, 8}, {15, 14, 14, 14, 12, 10}};
    const std::vector<lvup_preset_row_t> rows = lvup_preset_rows();
    ASSERT_EQ(rows.size(), 5u);
    // The first values are 18, 18, 16, 15, 15. The first row carries a separator too, and after it
    // a row does so when its first value differs from the one above: 18 to 16 and 16 to 15, but
    // not 15 to 15.
    const bool seps[] = {true, false, true, true, false};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].sep, seps[i]) << i;
        EXPECT_EQ(rows[i].value, int32_t(i) + 1);
    }
    EXPECT_EQ(rows[2].caption, Str(u"16,16,14,12,10,8"));
    // Row values count from 1, but this index counts from 0: with five presets, 4 is the last and
    // 5 is already outside. Read as a row value, 5 would have given 15,14,14,14,12,10.
    EXPECT_EQ(lvup_preset_text(5), Str(u"18,14,14,12,8,8")) << "outside the list: the default preset";
    EXPECT_EQ(lvup_preset_text(-1), Str(u"18,14,14,12,8,8"));
    rc::pc_abis = keep;
}

TEST_F(LvupPages, RaceListOffersEveryRaceToANewCharacterAndOnlyItsOwnToAReLevel)
{
    auto nu = blank();
    lvup_begin(*nu, lvm_new);
    pick(d()->bld_list, -2);
    next();
    ASSERT_EQ(page(), 1);
    const int32_t n = d()->race_list->count();
    EXPECT_EQ(n, int32_t(races_pc.size()));
    for (const li_t* it : d()->race_list->items) EXPECT_FALSE(it->disabled()) << it->value;
    lvup_end(0);

    auto u = warrior(3, false);
    // The race is changed before lvup_begin, because the race list is opened and closed row by row
    // according to the unit it is given.
    u->race = 3;  // an elf
    lvup_begin(*u, lvm_relv);
    ASSERT_EQ(page(), 1);
    for (const li_t* it : d()->race_list->items) EXPECT_EQ(it->disabled(), it->value != 3) << it->value;
    EXPECT_EQ(d()->race_list->item_at(d()->race_list->sel)->value, 3);
    frame();
    EXPECT_TRUE(on(d()->next_btn));
    d()->race_list->select(0);  // a disabled race made current: next closes
    frame();
    // Written to hold whichever race the list puts first: next may stay open only if that row
    // happens to be the unit's own race 3.
    EXPECT_EQ(on(d()->next_btn), d()->race_list->item_at(0)->value == 3);
}

TEST_F(LvupPages, ACancelledRaceBonusKeepsThePageAndTheUnit)
{
    auto nu = blank();
    // The character starts with a race other than the one picked, so that a cancelled choice can
    // be told from an applied one: the race must still read 3, not 10.
    nu->race = 3;
    lvup_begin(*nu, lvm_new);
    pick(d()->bld_list, -2);
    next();
    pick(d()->race_list, 10);  // a human chooses where +2 goes
    std::vector<std::string> asked;
    // The hook answers in place of the popup. -1 is a cancel, while 0 or more is the row chosen,
    // which is also the index of the ability that gets the bonus.
    lv_choice_hooks().ask = [&](const lv_ask_t& q) {
        std::string s;
        for (char16_t c : q.items.view()) s += char(c);
        asked.push_back(s);
        EXPECT_EQ(q.flags, 0x4020000);
        EXPECT_EQ(q.width, 40);
        return -1;
    };
    // Counted before the step, so that powers added for the new race ahead of the question, and
    // not taken back after the cancel, would show as a difference.
    const size_t pwrs = d()->work.pwrs.ents.size();
    next();
    EXPECT_EQ(page(), 1) << "cancelled: stays";
    EXPECT_EQ(d()->work.race, 3) << "nothing changed";
    EXPECT_EQ(d()->work.pwrs.ents.size(), pwrs);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::count(asked[0].begin(), asked[0].end(), '\n'), 5) << "six lines, no last line feed";
    EXPECT_NE(asked[0].find("<t=#abi_3_ind tm=no_hot><ico=ico/abi_3>"), std::string::npos);
    EXPECT_NE(asked[0].find("<c=g>+2</c></t>"), std::string::npos);

    // The same page is left a second time, now with row 3 chosen, so the +2 must appear in slot 3
    // of race_adj and nowhere else.
    lv_choice_hooks().ask = [](const lv_ask_t&) { return 3; };
    next();
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(d()->work.race, 10);
    EXPECT_EQ(d()->race_adj, (std::array<int32_t, 6>{0, 0, 0, 2, 0, 0}));
}

TEST_F(LvupPages, RaceListIsRefilledWhenTheLevelAdjustmentRuleChanged)
{
    auto u = warrior(3, false);
    hr_no_lv_adj = 0;
    lvup_begin(*u, lvm_relv);
    // The address of the first item serves as a mark of identity: as long as it is the same, the
    // rows have not been built anew.
    const li_t* first = d()->race_list->item_at(0);
    EXPECT_EQ(d()->race_list_hr, 0);
    d()->start_over();
    EXPECT_EQ(d()->race_list->item_at(0), first) << "same rule: the list is kept";
    hr_no_lv_adj = 1;
    d()->start_over();
    // race_list_hr remembers the rule value the list was filled under, and a mismatch brings the
    // refill. The item address is not compared again, since a new item could be given the old one.
    EXPECT_EQ(d()->race_list_hr, 1) << "refilled under the new rule";
    EXPECT_EQ(d()->race_list->count(), int32_t(races_pc.size()));
}

TEST_F(LvupPages, ClassesOpenByAlignmentExclusiveClassesAdvancedRulesAndRacialType)
{
    // Re-level: every advanced class closed; the racial class item hidden for a plain character.
    auto u = warrior(3, false);
    lvup_begin(*u, lvm_relv);
    next();
    ASSERT_EQ(page(), 2);
    lv_t* l = d()->cls_list;
    for (int32_t c : clss_adv) EXPECT_TRUE(l->item_at(l->find_value(c))->disabled()) << c;
    // The racial class item stands last in the list and is hidden by a flag, not removed, so it
    // can be reached by position even when it does not show.
    EXPECT_TRUE(l->item_at(l->count() - 1)->flags & lif_hidden);
    EXPECT_FALSE(l->item_at(l->find_value(1))->disabled());
    lvup_end(0);

    // A level-up that may take an advanced class only when its requirements hold for the given unit.
    auto v = warrior(5, true);
    lvup_begin(*v, lvm_lvup);
    l = d()->cls_list;
    for (int32_t c : clss_adv) {
        const li_t* it = l->item_at(l->find_value(c));
        // Both checks run on v itself. The working copy already stands at the next level, so
        // asking it instead could open a class one level too early.
        const bool open = cls_aln_ok(*v, c) && check_prerequisites(*v, c);
        EXPECT_EQ(it->disabled(), !open) << c;
    }
    lvup_end(0);

    // Left class 6: closed again unless the house rule keeps it open.
    auto w = warrior(3, true);
    w->aln = 0;
    // With this flag set class 6 counts as left. Class 8 is looked at as well, to show that the
    // flag does not close other classes along with it.
    w->flags |= 0x10000000;
    hr_ex_cls_0 = 0;
    lvup_begin(*w, lvm_lvup);
    l = d()->cls_list;
    EXPECT_TRUE(l->item_at(l->find_value(6))->disabled());
    EXPECT_FALSE(l->item_at(l->find_value(8))->disabled()) << "class 8 was not left";
    lvup_end(0);
    // The dialog is closed and opened again after the rule changes, so that the class list is
    // worked out under the new value.
    hr_ex_cls_0 = 1;
    lvup_begin(*w, lvm_lvup);
    EXPECT_FALSE(d()->cls_list->item_at(d()->cls_list->find_value(6))->disabled());
    lvup_end(0);

    // A class whose alignment the character does not hold is closed, unless the rule lifts limits.
    auto x = warrior(3, true);
    x->aln = 7;  // lawful evil; class 8 wants lawful good
    hr_cls_aln_0 = 0;
    lvup_begin(*x, lvm_lvup);
    EXPECT_TRUE(d()->cls_list->item_at(d()->cls_list->find_value(8))->disabled());
    lvup_end(0);
    hr_cls_aln_0 = 1;
    lvup_begin(*x, lvm_lvup);
    EXPECT_FALSE(d()->cls_list->item_at(d()->cls_list->find_value(8))->disabled());
}

TEST_F(LvupPages, AnAdvancedClassAlreadyTakenFollowsItsLevelLimit)
{
    // Class 37 allows ten levels ("adv" 10), class 50 one; the character holds some of each.
    const struct {
        // Pairs of class and level: {1, 5, 37, 3} is five levels of class 1 and three of class 37.
        std::vector<int32_t> clss;
        int32_t cls;
        bool open;
        const char* why;
    } rows[] = {
        {{1, 5, 37, 3}, 37, true, "levels 1 to d - 1 need nothing more"},
        {{1, 5, 37, 10}, 37, false, "at d, only past level 20"},
        {{1, 11, 37, 10}, 37, true, "at d past level 20 with d above 9"},
        {{1, 9, 37, 10}, 37, false, "at d, level 20 with this level-up is not past 20"},
        {{1, 10, 37, 10}, 37, true, "at d, level 21 with this level-up"},
        {{1, 30, 50, 1}, 50, false, "d of 1 never opens again"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        auto u = warrior(3, true);
        u->aln = 0;
        u->clss = r.clss;
        // The total has to agree with the pairs because the rows at the limit turn on it: 9 + 10 =
        // 19 becomes 20 with this level-up and stays closed, while 10 + 10 = 20 becomes 21 and
        // opens.
        u->lv = r.clss[1] + r.clss[3];
        lvup_begin(*u, lvm_lvup);
        const li_t* it = d()->cls_list->item_at(d()->cls_list->find_value(r.cls));
        EXPECT_EQ(!it->disabled(), r.open);
        lvup_end(0);
    }
}

TEST_F(LvupPages, TheRacialClassItemStandsForAUnitType)
{
    auto u = warrior(3, true);
    u->cls = 1005;
    lvup_begin(*u, lvm_lvup);
    const li_t* last = d()->cls_list->item_at(d()->cls_list->count() - 1);
    EXPECT_FALSE(last->flags & lif_hidden);
    EXPECT_EQ(last->value, 1005) << "in a level-up the unit's own type";
    lvup_end(0);
    lvup_begin(*u, lvm_relv);
    next();
    ASSERT_EQ(page(), 2);
    EXPECT_TRUE(d()->cls_list->item_at(d()->cls_list->count() - 1)->flags & lif_hidden)
        << "re-levelled from no class";
}

TEST_F(LvupPages, EveryBuildAndClassItemHasItsPicture)
{
    // The class list's last item shows a level-up's own unit type: races with racial hit dice.
    std::vector<std::string> want = {"clss/bld_cust", "clss/cls_31"};
    for (int32_t b : pc_blds) want.push_back("clss/bld_" + std::to_string(b));
    for (const std::vector<int32_t>* l : {&clss_core, &clss_adv})
        for (int32_t c : *l) want.push_back("clss/cls_" + std::to_string(c));
    for (int32_t r : races_pc)
        if (race_by_id(r).race_hd > 0) want.push_back("clss/cls_" + std::to_string(cls_u_tp_base + race_by_id(r).t));
    // Guards against rule lists that came up empty, which would let the loop below pass with
    // little to check. Two names are fixed, so at least three must come from the advanced classes
    // and the racial types together.
    ASSERT_GT(want.size(), 4u + pc_blds.size() + clss_core.size());
    for (const std::string& w : want)
        EXPECT_TRUE(std::filesystem::exists(test_env::bundled_program_dir() / "gfx" / (w + ".png"))) << w;
}

TEST_F(LvupPages, FeatPageAsksForTheFollowUpPicksOnlyWhenTheirPowersWereTaken)
{
    auto u = warrior(2, true);
    int32_t extra = 0;  // a power the unit lacks, which the first pick brings
    // Taking a power that the unit does not hold makes the last check of this test meaningful: it
    // can then only have come from the follow-up pick.
    for (int32_t id = 600; id < 700 && extra == 0; ++id)
        if (pwr_exists(id) && !u->pwrs.has(id)) extra = id;
    ASSERT_NE(extra, 0);
    int32_t asked_1617 = 0, asked_1618 = 0;
    lvup_pick_hooks().pick_broad_study = [&](unit_t&) {
        ++asked_1617;
        return std::vector<int32_t>{extra};
    };
    lvup_pick_hooks().pick_quick_gift = [&](unit_t&) {
        ++asked_1618;
        return 601;
    };
    lvup_begin(*u, lvm_lvup);
    pick(d()->cls_list, 1);
    next();
    next();
    ASSERT_EQ(page(), 5);
    const pwr_picker_t& pk = d()->feat_pk;
    EXPECT_EQ(pk.kind, pk_feats);
    EXPECT_EQ(pk.kinds, 0xFFEu);
    EXPECT_EQ(pk.unit, &d()->work);
    EXPECT_EQ(pk.given, u.get());
    EXPECT_EQ(pk.cls, 1);
    EXPECT_EQ(pk.count, lvup_ctx().feats);
    ASSERT_GT(pk.count, 0);
    EXPECT_TRUE(d()->next_btn->style & ws_disabled) << "no feat picked yet";
    // The first free feat is asked for anew in each round, since a pick uses up its row. The frame
    // after it lets the dialog notice the pick before next is judged.
    for (int32_t k = 0; k < pk.count; ++k) {
        ti_t* f = pk.first_free();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(pk.tree->click_check(f));
        frame();
    }
    EXPECT_FALSE(d()->next_btn->style & ws_disabled) << "the feats are picked";
    next();
    EXPECT_EQ(asked_1617 + asked_1618, 0) << "neither power taken";

    prev();
    // Both powers are put straight into the working copy after stepping back, so leaving the feat
    // page again runs the follow-up questions with them present.
    d()->work.pwrs.add(1617, true);
    d()->work.pwrs.add(1618, true);
    next();
    EXPECT_EQ(asked_1617, 1);
    EXPECT_EQ(asked_1618, 1);
    // The ids returned by the hook must have been added to the working copy, not merely asked for.
    EXPECT_TRUE(d()->work.pwrs.has(extra));
}

TEST_F(LvupPages, TheFollowUpPicksAskThePlayerWithoutStandIns)
{
    // A mage who took 1617 at this level picks spells it may cast; 1618 picks one of its gifts.
    auto u = unit_t::from_bld(8, 0, 0, Str(u"Evoker"), Str(), Str());
    u_lv_up_to(*u, 0, 3, true);
    u->bld = -2;
    u->btl.side = 0;
    lvup_begin(*u, lvm_lvup);
    unit_t& w = d()->work;
    // The expected choices are worked out from the working copy before the two powers are added,
    // by the same list functions that the rules provide.
    const std::vector<int32_t> learnable = u_broad_study_list(w);
    ASSERT_FALSE(learnable.empty());
    // The spell learnt first is then a gift 1618 may take.
    unit_t after = w;
    // The copy plays through the first pick, leaving the real working copy untouched. The gift
    // list has to be taken from this later state, because the spell question is answered before
    // the gift question.
    after.pwrs.add(learnable.front(), true);
    const std::vector<int32_t> gifts = u_quick_gift_list(after);
    ASSERT_FALSE(gifts.empty());
    w.pwrs.add(1617, true);
    w.pwrs.add(1618, true);
    std::vector<std::string> boxes;
    int32_t frames = 0;
    // The layout hook runs while a modal box is open, so it can act as the player from inside the
    // call to feats_apply, which does not return until its boxes are closed.
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (!top) return;
        // A box that does not react to its answer is given up after 300 frames, so the test fails
        // instead of hanging.
        if (++frames > 300) return end_modal(modal_quit);
        // The type of the box tells which question it is: the spell pick is a check list that
        // needs a tick and an OK, the gift pick a plain list where a click on the first row is
        // enough.
        if (auto* c = dynamic_cast<chks_dlg_t*>(top)) {
            boxes.push_back(u8(c->base_title));
            c->list->toggle_check(0);
            end_modal(modal_ok);
        } else if (auto* l = dynamic_cast<lv_sel_dlg_t*>(top)) {
            boxes.push_back(u8(l->title_text));
            l->list->click_item(0, 1);
        }
    };
    ASSERT_TRUE(d()->feats_apply());
    // The order matters as well as the titles: the spells come first, so that a spell just learnt
    // can be among the gifts offered.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Broadened Study", "Quickened Gift"}));
    EXPECT_TRUE(w.pwrs.has(learnable.front())) << "the checked spell is learnt";
    EXPECT_EQ(w.pwrs.opts_of(1618), std::vector<int32_t>{gifts.front()}) << "the chosen gift is noted on 1618";
}

TEST_F(LvupPages, SkillLinesOfferMinusOnlyForRanksBoughtInThisLevelUp)
{
    auto u = warrior(3, true);
    lvup_begin(*u, lvm_lvup);
    pick(d()->cls_list, 1);
    next();
    next();
    ASSERT_EQ(page(), 4);
    lv_t* l = d()->skl_list;
    int32_t i = -1;
    for (int32_t k = 0; k < l->count(); ++k) {
        const li_t* it = l->item_at(k);
        // Looks for a row that stands for a skill and whose plus, button 1, is showing. Skill 35
        // is left out because its minus follows a rule of its own, tested at the end.
        if (it->value != 0 && it->value != 35 && !(it->flags & lif_btn_hidden(1))) {
            i = k;
            break;
        }
    }
    ASSERT_GE(i, 0) << "some skill can be raised";
    const int32_t skl = l->item_at(i)->value;
    EXPECT_TRUE(l->item_at(i)->flags & lif_btn_hidden(0)) << "nothing bought yet";
    const int32_t pts = d()->work.skl_pts;
    const int32_t rks = u_skl_rks(d()->work, skl);
    // The row is looked up by skill value for every press, so the test does not depend on rows
    // keeping their index when the list is filled again. Button 0 is the minus, button 1 the plus.
    auto btn = [&](int b) { d()->on_msg({UI_ITEM_BTN, l->find_value(skl), b}, l); };
    auto minus_shown = [&] { return !(l->item_at(l->find_value(skl))->flags & lif_btn_hidden(0)); };
    btn(1);
    btn(1);
    ASSERT_EQ(u_skl_rks(d()->work, skl), rks + 2) << "two ranks bought";
    // Only a drop is asked for, not its size, as the cost of a rank is not fixed here. The full
    // refund is checked exactly once both ranks are returned.
    EXPECT_LT(d()->work.skl_pts, pts);
    EXPECT_EQ(lvup_skl_rks().at(skl), 2);
    EXPECT_TRUE(minus_shown());
    btn(0);
    EXPECT_TRUE(minus_shown()) << "one rank still to return";
    btn(0);
    EXPECT_FALSE(minus_shown()) << "both returned";
    EXPECT_EQ(d()->work.skl_pts, pts);
    EXPECT_EQ(u_skl_rks(d()->work, skl), rks);
    // The entry stays in the map with a count of 0 after the last return; at() would throw if it
    // had been erased.
    EXPECT_EQ(lvup_skl_rks().at(skl), 0);

    // The language skill never offers its minus: a language learned stays learned.
    langs_sel_box() = [](sel_dlg_cfg2_t& cfg) {
        // Answers the language box by dropping earlier ticks and ticking the first language on
        // offer. With none on offer it returns false, which counts as a cancel.
        cfg.checked.clear();
        if (!cfg.values.empty()) cfg.checked.push_back(cfg.values[0]);
        return !cfg.values.empty();
    };
    d()->work.abis[3] = 18;
    // The score was written straight into the working copy, past the dialog's own buttons, so the
    // list has to be refilled by hand before its plus for skill 35 can be trusted.
    lvup_skl_list_fill(l, d()->work, 1);
    const int32_t k35 = l->find_value(35);
    ASSERT_GE(k35, 0);
    ASSERT_FALSE(l->item_at(k35)->flags & lif_btn_hidden(1)) << "a language can be learned";
    d()->on_msg({UI_ITEM_BTN, k35, 1}, l);
    EXPECT_GT(lvup_skl_rks().at(35), 0);
    // Ranks bought in this level-up would open the minus of another skill, as shown above; here it
    // stays hidden although the count is above 0.
    EXPECT_TRUE(l->item_at(l->find_value(35))->flags & lif_btn_hidden(0));
    frame();
    // The pointer is checked with an ASSERT because the next line reads through it, after a frame
    // has given the title its text.
    ASSERT_TRUE(l->title);
    EXPECT_NE(l->title->right_text.view().find(u"<t=$s_skl_pts_left><ico=ico/skl_pts>"), std::u16string_view::npos);
}

}  // namespace
