// A bundled class's powers come with the levels its table gives them: a minstrel sings the songs
// of its level and learns the later ones only when it reaches theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/skl.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "support/hook_census_gen.h"
#include "u_bundled_gen_fixture.h"
#include "units/combat/u_act_props.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace u_cls_pwrs_bundled_test {

class ClsPwrsBundled : public UBundledGenTest {};

TEST_F(ClsPwrsBundled, AMinstrelLearnsEachSongAtItsLevel)
{
    open_bundled({});
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    rnd_seed(3);
    // The minstrel's build (71); songs by level: 1082 and 1086 at 1, 1085 at 3, 1083 at 6, 1084 at 9.
    std::unique_ptr<unit_t> u = unit_t::from_bld(71, 0, 0, Str(u"Lark"), Str(u"img"), Str(u"face"));
    ASSERT_NE(u, nullptr);
    const struct {
        int32_t lv;
        std::vector<int32_t> known, not_yet;
    } rows[] = {
        {1, {1081, 1082, 1086}, {1083, 1084, 1085}},
        {3, {1085}, {1083, 1084}},
        {6, {1083}, {1084}},
        {9, {1084}, {}},
    };
    for (const auto& r : rows) {
        while (u->lv < r.lv)
            u_gain_lv(*u, 0);
        for (int32_t id : r.known)
            EXPECT_TRUE(u->pwrs.has(id)) << "level " << r.lv << " knows " << id;
        for (int32_t id : r.not_yet)
            EXPECT_FALSE(u->pwrs.has(id)) << "level " << r.lv << " does not know " << id << " yet";
    }
    game_mode = mode;
}

// A built character as the game makes one, every generation seam empty: the build's own kit, its
// first-level skill points (class points + Intelligence modifier, +1 for a human, four times over)
// spent on the build's priority skills before the class's, to the first level's cap of 4 ranks.
TEST_F(ClsPwrsBundled, ABuildsCharacterTakesItsOwnKitAndSkills)
{
    hook_state_guard_t hooks;
    open_bundled({});
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    rnd_seed(3);
    // Shieldbearer (build 1): a human warrior with the kit 33, 75, 70; 2 + 0 + 1 points a level.
    std::unique_ptr<unit_t> s = unit_t::from_bld(1, 0, 0, Str(u"Sten"), Str(u"img"), Str(u"face"));
    ASSERT_NE(s, nullptr);
    std::vector<int32_t> kit;
    for (itm2_t* it : s->eqpts.item_ptrs()) kit.push_back(it->id);
    std::sort(kit.begin(), kit.end());
    EXPECT_EQ(kit, (std::vector<int32_t>{33, 70, 75}));
    // A first-level warrior's base attack bonus is its level; the Intimidate check (attack kind 8)
    // is its four ranks with the Charisma modifier of 8 (-1), under the skill's name.
    EXPECT_EQ(u_skl_total(*s, skl_atk), 1);
    Str txt;
    EXPECT_EQ(u_atk_val(*s, 8, nullptr, 0, &txt), 3);
    EXPECT_NE(u8(txt).find("Intimidate"), std::string::npos) << u8(txt);
    // Under the low-ability house rule a skill of an ability below the best one gains 1 for each
    // 8 levels (at most the gap): Charisma is below Strength, so at level 8 Intimidate is 4.
    const int32_t low_abi = hr_low_abi;
    hr_low_abi = 1;
    s->lv = 8;
    EXPECT_EQ(u_atk_val(*s, 8, nullptr), 4);
    hr_low_abi = low_abi;
    s->lv = 1;
    // Axe Warrior (build 2): a dwarf warrior whose priority skills are Athletics (5) and Climb (1),
    // not the class's Athletics, Intimidate (20), Ride (3); 2 + 0 points a level: 8 at the first.
    std::unique_ptr<unit_t> a = unit_t::from_bld(2, 0, 0, Str(u"Dain"), Str(u"img"), Str(u"face"));
    ASSERT_NE(a, nullptr);
    std::map<int32_t, int32_t> rks;
    for (const auto& [id, e] : a->skls)
        if (e.rks > 0) rks[id] = e.rks;
    EXPECT_EQ(rks, (std::map<int32_t, int32_t>{{1, 4}, {5, 4}}));
    EXPECT_EQ(a->skl_pts, 0);
    game_mode = mode;
}

// With the build, class-list and proficiency seams empty, the bundled records decide: the Evoker
// (build 8, flag 1) keeps out of melee and the Shieldbearer (build 1) does not; the robes (96) are
// for the robe classes, a mage's and not a warrior's; the longsword (33) is a martial weapon the
// warrior is trained in and the mage is not.
TEST_F(ClsPwrsBundled, BuildsSayWhoFightsInMeleeAndWhatEachMayUse)
{
    hook_state_guard_t hooks;
    open_bundled({});
    load_itms();
    items_bind();
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    rnd_seed(3);
    std::unique_ptr<unit_t> w = unit_t::from_bld(1, 0, 0, Str(u"Sten"), Str(u"img"), Str(u"face"));
    std::unique_ptr<unit_t> m = unit_t::from_bld(8, 0, 0, Str(u"Ilse"), Str(u"img"), Str(u"face"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(w->fights_melee());
    EXPECT_FALSE(m->fights_melee());
    EXPECT_FALSE(w->cls_ok_for_itm(itm2_t(96, 1)));
    EXPECT_TRUE(m->cls_ok_for_itm(itm2_t(96, 1)));
    EXPECT_TRUE(w->is_prof(itm2_t(33, 1)));
    EXPECT_FALSE(m->is_prof(itm2_t(33, 1)));
    game_mode = mode;
    itm_db_clear();
    itm_base_reset();
}

// With the attack-value seam empty, an action checked against defence 8 reads the user's own touch
// attack (kind 3 for a range of 1): the Shieldbearer's is its base attack bonus 1 + the modifier 4
// of Strength 16 with the human's 2 on the key ability, 5; against 14 it lands on 9 or more: 60%.
TEST_F(ClsPwrsBundled, AnActionsChanceReadsTheUsersOwnAttack)
{
    hook_state_guard_t hooks;
    open_bundled({});
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    rnd_seed(3);
    std::unique_ptr<unit_t> w = unit_t::from_bld(1, 0, 0, Str(u"Sten"), Str(u"img"), Str(u"face"));
    ASSERT_NE(w, nullptr);
    act_t a;
    a.rng = 1;
    a.pre_vs = 8;
    unit_t target;
    target.drv[42 + 8] = 14;
    EXPECT_EQ(act_pre_chance(*w, target, a, 0), 60);
    game_mode = mode;
}

// With the round seams empty, a held Shieldbearer tries to break the grip with its own manoeuvre
// attack (its base attack bonus 1 + Strength modifier 4, medium size: 5) against the holder's
// defence of kind 5 (16); under the song of calm (power 1086) its round step asks for its
// Perform (39) check and keeps the result; gripping another, it deals its own first attack's damage.
TEST_F(ClsPwrsBundled, AHeldOrCalmedUnitsTurnReadsItsOwnValues)
{
    hook_state_guard_t hooks;
    open_bundled({});
    load_conds();
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    rnd_seed(3);
    std::unique_ptr<unit_t> w = unit_t::from_bld(1, 0, 0, Str(u"Sten"), Str(u"img"), Str(u"face"));
    ASSERT_NE(w, nullptr);
    unit_t holder;
    holder.hp = 20;
    holder.drv[42 + 5] = 16;
    cond_app_t gripped;
    gripped.id = 58;
    gripped.src = &holder;
    gripped.dur = 10000;
    w->conds.conds[58] = gripped;
    w->conds.holders = {&holder};
    cond_app_t gripping;
    gripping.id = 57;
    gripping.src = w.get();
    gripping.dur = 10000;
    holder.conds.conds[57] = gripping;
    std::vector<std::pair<int32_t, int32_t>> checks;
    u_cond_rnd_hooks().d20_chk = [&](unit_t&, int32_t v, int32_t dc, const Str&) {
        checks.push_back({v, dc});
        return true;
    };
    u_held_round(*w);
    EXPECT_EQ(checks, (std::vector<std::pair<int32_t, int32_t>>{{5, 16}}));
    EXPECT_FALSE(w->conds.has(58));
    holder.conds.conds.clear();
    w->conds.holders.clear();

    std::vector<int32_t> asked;
    u_pwr_q_hooks().skl_check = [&](unit_t&, int32_t grp) {
        asked.push_back(grp);
        return 17;
    };
    cond_app_t calm;
    calm.id = pwr_cond_id(1086);
    calm.dur = 5;
    w->conds.conds[calm.id] = calm;
    w->btl.btl_val2 = 0;
    w->conds.round_step();
    EXPECT_EQ(asked, (std::vector<int32_t>{39}));
    EXPECT_EQ(w->btl.btl_val2, 17);
    // Without the battle's roll the check is the best Perform total alone: untrained, Charisma 8's -1.
    u_pwr_q_hooks().skl_check = {};
    w->btl.btl_val2 = 99;
    w->conds.round_step();
    EXPECT_EQ(w->btl.btl_val2, -1);
    w->conds.conds.clear();

    // Gripping, it squeezes with its unarmed strike: 1d3 + the Strength modifier 4.
    std::vector<std::array<int32_t, 3>> dealt;
    u_cond_rnd_hooks().apply_dmg_by = [&](unit_t* src, unit_t& to, const dmg_vec_t& list, int32_t) {
        EXPECT_EQ(src, w.get());
        EXPECT_EQ(&to, &holder);
        for (const dmg_term_t& t : list) dealt.push_back({t.count, t.sides, t.bonus});
    };
    u_hold_attack(*w, holder);
    EXPECT_EQ(dealt, (std::vector<std::array<int32_t, 3>>{{1, 3, 4}}));
    game_mode = mode;
    conds_reset();
}

// With the natural-weapon seam empty, a beast with nothing in its hands names its weapon set after
// its own natural weapon: the Grey Wolf's (monster 11) is template 2, the Claws.
TEST_F(ClsPwrsBundled, ABeastsEmptyHandsAreItsNaturalWeapon)
{
    hook_state_guard_t hooks;
    open_bundled({});
    // The base item templates are built once and kept: a case before this one may have built
    // them from its own rules, without the bundled names.
    itm_base_reset();
    load_itms();
    items_bind();
    std::unique_ptr<unit_t> wolf = unit_t::from_mon(11, 1);
    ASSERT_NE(wolf, nullptr);
    wolf->eqpts.itm_at(0) = itm2_t();
    wolf->eqpts.itm_at(1) = itm2_t();
    EXPECT_EQ(u8(wolf->eqpts.wpn_set_names(0)), "Claws");
    itm_db_clear();
    itm_base_reset();
}

// With the armour-and-load seam empty, a power that works only lightly burdened works for a unit in
// no armour under a light load, and stops under a medium load or in medium body armour (70).
TEST_F(ClsPwrsBundled, ALightOnlyPowerStopsUnderArmourOrLoad)
{
    hook_state_guard_t hooks;
    open_bundled({});
    load_itms();
    items_bind();
    unit_t u;
    u.pwrs.add(613, false);
    u.eqpts.load_cat = 1;
    EXPECT_TRUE(u_pwr_light_ok(u, 613));
    u.eqpts.load_cat = 2;
    EXPECT_FALSE(u_pwr_light_ok(u, 613));
    u.eqpts.load_cat = 1;
    u.eqpts.itm_at(6) = itm2_t(70, 1);
    EXPECT_FALSE(u_pwr_light_ok(u, 613));
    itm_db_clear();
    itm_base_reset();
}

// With the skill-reset seam empty, taking a Shieldbearer back to an undeveloped character gives back
// every rank its points bought (4 each in Athletics, Intimidate and Ride) and leaves no points.
TEST_F(ClsPwrsBundled, AnUndevelopedCharacterKeepsNoSkillRanks)
{
    hook_state_guard_t hooks;
    open_bundled({});
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    rnd_seed(3);
    std::unique_ptr<unit_t> s = unit_t::from_bld(1, 0, 0, Str(u"Sten"), Str(u"img"), Str(u"face"));
    ASSERT_NE(s, nullptr);
    auto ranks = [&] {
        int32_t n = 0;
        for (const auto& [id, e] : s->skls) n += e.rks;
        return n;
    };
    EXPECT_EQ(ranks(), 12);
    u_clear_dev(*s);
    EXPECT_EQ(ranks(), 0);
    EXPECT_EQ(s->skl_pts, 0);
    EXPECT_EQ(s->lv, 1);
    game_mode = mode;
}

// With the level-choice seam empty, planning a warrior's first class level takes the class's one
// bonus feat still open (of 600, 606 and 608) without asking.
TEST_F(ClsPwrsBundled, AClassLevelTakesTheOnlyBonusFeatLeft)
{
    hook_state_guard_t hooks;
    open_bundled({});
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    rnd_seed(3);
    std::unique_ptr<unit_t> s = unit_t::from_bld(1, 0, 0, Str(u"Sten"), Str(u"img"), Str(u"face"));
    ASSERT_NE(s, nullptr);
    // The Shieldbearer chose 600 at creation; with 606 taken too, 608 is the one left.
    ASSERT_TRUE(s->pwrs.has(600));
    s->pwrs.add(606, true);
    ASSERT_FALSE(s->pwrs.has(608));
    lvup_steps_t r;
    lvup_plan_cls(*s, 1, 1, r);
    EXPECT_TRUE(s->pwrs.has(608));
    game_mode = mode;
}

}  // namespace u_cls_pwrs_bundled_test
