// What a hit does: which damage terms and conditions a full hit or a partial result picks, the
// halving rules (evasion, chains, rolling with a blow), the rend on the second hit, the fury's
// critical dice, the durations of action 349, the sudden kills of powers 1594 and 1548, and the
// action-in-progress slots.
#include <gtest/gtest.h>

#include "base/dice.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/btl_hit_fixture.h"
#include "rules/fixed_ids.h"
#include "units/combat/u_dmg.h"

namespace btl_hit_test {

constexpr uint32_t enemy_only = 1u << 25;  // creature filter: enemies of the actor
constexpr uint32_t ally_only = 1u << 24;   // creature filter: the actor's side

using HitDmg = HitFixture;

TEST_F(HitDmg, TermSelectionByFilterAndResult)
{
    struct row_t {
        const char* what;
        dmg_vec_t terms;
        bool partial;
        int32_t lost;
    };
    dmg_term_t wpn = flat(7);
    wpn.count = dmg_cnt_wpn, wpn.sides = 1;
    const row_t rows[] = {
        {"tailored replaces generic", {flat(5), flat(9, 0, enemy_only)}, false, 9},
        {"tailored for another kind: generic", {flat(5), flat(9, 0, ally_only)}, false, 5},
        {"partial entries alone on a partial result", {flat(10), flat(4, 1)}, true, 4},
        {"partial entries never on a full hit", {flat(10), flat(4, 1)}, false, 10},
        {"no partial entries: non-weapon terms at half", {flat(10), wpn}, true, 5},
        {"no partial entries: tailored at half first", {flat(10), flat(6, 0, enemy_only)}, true, 3},
        {"half keeps at least 1", {flat(1)}, true, 1},
    };
    act_t& act = mk_act(3990, 5, 2);
    for (const row_t& r : rows) {
        act.dmgs = r.terms;
        t->hp = 30;
        auto c = ctx(3990);
        atk_info_t rec;
        rec.dmgs = r.terms;
        act_deal_dmg(*c, rec, r.partial ? hit_partial : hit_full, *t);
        EXPECT_EQ(30 - t->hp, r.lost) << r.what;
    }
}

TEST_F(HitDmg, ACriticalHitDealsTheCriticalTerms)
{
    // A critical result takes the record's critical list, unless the battle difficulty switches
    // criticals off for the attacker's side.
    struct row_t {
        const char* what;
        bool crit;
        int32_t side, plyr_no_ch, enmy_no_ch;
        int32_t lost;
    };
    const row_t rows[] = {
        {"plain hit", false, 0, 0, 0, 4},
        {"critical hit", true, 0, 0, 0, 11},
        {"critical hit, none for the player", true, 0, 1, 0, 4},
        {"critical hit, none for the enemies only", true, 0, 0, 1, 11},
        {"enemy's critical hit, none for the enemies", true, 2, 0, 1, 4},
    };
    mk_act(3991, 1, 1);
    for (const row_t& r : rows) {
        btl_diff_cur().plyr_no_ch = r.plyr_no_ch;
        btl_diff_cur().enmy_no_ch = r.enmy_no_ch;
        a->btl.side = r.side;
        t->hp = 30;
        auto c = ctx(3991);
        atk_info_t rec;
        rec.dmgs = {flat(4)};
        rec.crit_dmgs = {flat(11)};
        const roll_res_t res{0, 0, 20, 0, rr_hit | (r.crit ? rr_crit : 0)};
        act_deal_dmg(*c, rec, res, *t);
        EXPECT_EQ(30 - t->hp, r.lost) << r.what;
    }
}

TEST_F(HitDmg, EvasionChainAndRollingWithTheBlow)
{
    struct row_t {
        const char* what;
        int32_t atk, def, pwr;
        bool partial, chained;
        int32_t hp, lost;
    };
    const row_t rows[] = {
        {"reflex save with 337: nothing", 5, 3, fid::pwr_cf_evasion, true, false, 30, 0},
        {"reflex save without 337: half", 5, 3, 0, true, false, 30, 5},
        {"failed reflex save with 338: half", 5, 3, fid::pwr_cf_evasion_2, false, false, 30, 5},
        {"337 against a fortitude save: half", 5, 2, fid::pwr_cf_evasion, true, false, 30, 5},
        {"second link of a chain: half", 5, 3, 0, false, true, 30, 5},
        {"341 halves a dropping weapon blow", 1, 1, fid::pwr_roll_with_blow, false, false, 8, 5},
        {"341 leaves a blow that does not drop", 1, 1, fid::pwr_roll_with_blow, false, false, 30, 10},
        {"341 leaves a spell", 5, 1, fid::pwr_roll_with_blow, false, false, 8, 8},
    };
    for (const row_t& r : rows) {
        t->pwrs.clear();
        t->btl.bflags = 0;
        if (r.pwr != 0)
            give(*t, r.pwr);
        mk_act(3991, r.atk, r.def);
        t->hp = r.hp;
        auto c = ctx(3991);
        c->chained = r.chained;
        atk_info_t rec;
        rec.dmgs = {flat(10)};
        act_deal_dmg(*c, rec, r.partial ? hit_partial : hit_full, *t);
        EXPECT_EQ(r.hp - t->hp, r.lost) << r.what;
    }
}

TEST_F(HitDmg, RollingWithTheBlowOncePerBattle)
{
    give(*t, fid::pwr_roll_with_blow);
    mk_act(3991, 1, 1);
    atk_info_t rec;
    rec.dmgs = {flat(10)};
    t->hp = 8;
    act_deal_dmg(*ctx(3991), rec, hit_full, *t);
    EXPECT_EQ(t->hp, 3);
    act_deal_dmg(*ctx(3991), rec, hit_full, *t);
    EXPECT_EQ(t->hp, 0) << "the second dropping blow of the battle is not halved";
}

TEST_F(HitDmg, RendOnTheSecondHitAndNeverHealing)
{
    give(*a, fid::pwr_rend);
    mk_act(3992, 1, 1);
    atk_info_t rec;
    rec.dmgs = {flat(1)};
    auto c = ctx(3992);
    act_extra_dmg(*c, rec, *t);
    EXPECT_EQ(t->hp, 30) << "the first hit only marks the target";
    act_extra_dmg(*c, rec, *t);
    EXPECT_LT(t->hp, 30) << "the second hit rends";
    const int32_t after = t->hp;
    act_extra_dmg(*c, rec, *t);
    EXPECT_EQ(t->hp, after) << "a third hit starts a new pair";

    // A weak render: 1d10 - 15 is held at 0 and never heals.
    a->drv[drv_abi_mod] = -10;
    t->hp = 20;
    auto c2 = ctx(3992);
    act_extra_dmg(*c2, rec, *t);
    act_extra_dmg(*c2, rec, *t);
    EXPECT_EQ(t->hp, 20);
}

TEST_F(HitDmg, TheSecondRendOfAnActionClearsEveryMark)
{
    // Hits of one action on T, U, T, U: the second hit on T deals the rend and clears the set, so
    // the second hit on U only marks it again.
    give(*a, fid::pwr_rend);
    unit_t& u = b->add(u_spec_t(1, {3, 3}, {}, 0, 30));
    mk_act(3992, 1, 1);
    atk_info_t rec;
    rec.dmgs = {flat(1)};
    auto c = ctx(3992);
    struct row_t {
        const char* what;
        unit_t* tgt;
        bool rends;
    };
    const row_t rows[] = {{"first hit on T", t, false},
                          {"first hit on U", &u, false},
                          {"second hit on T", t, true},
                          {"second hit on U, after the set was cleared", &u, false},
                          {"third hit on U", &u, true}};
    for (const row_t& r : rows) {
        const int32_t before = r.tgt->hp;
        act_extra_dmg(*c, rec, *r.tgt);
        EXPECT_EQ(r.tgt->hp < before, r.rends) << r.what;
        r.tgt->hp = 30;
    }
}

TEST_F(HitDmg, FuryCriticalDiceScaleByEnhancementAndTheTemplatesMultiplier)
{
    // Power 1537's dice made 2d1 so the damage counts the dice: the count scaled by the weapon's
    // enhancement e (x (e < 2 ? 2 : e + 1) / 2), times the template's multiplier less 1 (at
    // least 1), beside the critical list's 1 point.
    const_cast<Pwr&>(pwr_by_id(fid::pwr_fury_crit)).v = 201;
    give(*a, fid::pwr_fury_crit);
    a->conds.conds[fid::pcond_cf_fury] = cond_app_t{};
    mk_act(3997, 1, 1);
    struct row_t {
        int32_t tmpl;  // 34: multiplier x2, 46: x3
        int32_t enh;
        int32_t lost;
    };
    const row_t rows[] = {
        {34, 0, 3}, {34, 1, 3}, {34, 2, 4}, {34, 3, 5}, {34, 4, 6}, {34, 5, 7},
        {46, 0, 5}, {46, 1, 5}, {46, 2, 7}, {46, 3, 9}, {46, 4, 11}, {46, 5, 13},
    };
    for (const row_t& r : rows) {
        t->hp = 30;
        t->conds.clear();
        atk_info_t rec;
        rec.weapon.id = r.tmpl;
        rec.weapon.enh = r.enh;
        rec.crit_mult = 5;  // the record's own multiplier is not the one the dice use
        rec.dmgs = {flat(1)};
        rec.crit_dmgs = {flat(1)};
        act_deal_dmg(*ctx(3997), rec, roll_res_t{0, 0, 20, 0, rr_hit | rr_crit}, *t);
        EXPECT_EQ(30 - t->hp, r.lost) << "template " << r.tmpl << " +" << r.enh;
    }
}

TEST_F(HitDmg, SavageRendAtOnceBesideAPackMate)
{
    struct row_t {
        const char* what;
        int32_t slot;
        pt_t mate;  // where the ally with power 280 stands
        bool first_hit_rends;
    };
    const row_t rows[] = {
        {"pack mate next to the target", 2, {4, 2}, true},
        {"pack mate two cells away", 2, {5, 2}, false},
        {"attack kind 7 counts too", 7, {3, 3}, true},
        {"another attack kind: no savage rend", 1, {4, 2}, false},
    };
    give(*a, fid::pwr_rend_279);
    unit_t& mate = b->add(u_spec_t(0, {0, 0}, {}, 0, 30));
    give(mate, fid::pwr_rend_ally);
    mk_act(3992, 1, 1);
    for (const row_t& r : rows) {
        mate.pos = r.mate;
        t->hp = 30;
        atk_info_t rec;
        rec.entry.slot = r.slot;
        act_extra_dmg(*ctx(3992), rec, *t);
        EXPECT_EQ(t->hp < 30, r.first_hit_rends) << r.what;
    }
}

TEST_F(HitDmg, ActionSlotsSetAroundTheDamageAndPutBack)
{
    mk_act(3993, 1, 1);
    atk_info_t rec;
    rec.dmgs = {flat(3)};
    auto c = ctx(3993);
    unit_t* seen_u = nullptr;
    const btl_order_t* seen_o = nullptr;
    u_dmg_hooks().apply = [&](unit_t& u, const dmg_res_t& res) {
        seen_u = act_prog_u;
        seen_o = act_prog_ord;
        u.add_hp(-res.amount, true);
    };
    // An outer order's slots stay as they were.
    unit_t outer;
    act_prog_u = &outer;
    act_deal_dmg(*c, rec, hit_full, *t);
    EXPECT_EQ(seen_u, a);
    EXPECT_EQ(seen_o, &c->order);
    EXPECT_EQ(act_prog_u, &outer);
    act_prog_u = nullptr;
    EXPECT_EQ(t->hp, 27);
    EXPECT_EQ(c->last_dmg, 3);
    EXPECT_EQ(c->last_tgt, t);
    ASSERT_EQ(c->melee_hit.size(), 1u);
    act_deal_dmg(*c, rec, hit_full, *t);
    EXPECT_EQ(c->melee_hit.size(), 1u) << "no repeats";
}

using HitConds = HitFixture;

// The duration of the condition the target holds after the record's conditions were given.
TEST_F(HitConds, DurationsRolledLengthenedAndHalved)
{
    struct row_t {
        const char* what;
        int32_t act;
        int32_t dur;
        int32_t flags;
        bool partial;
        int32_t want;  // 0: not given
    };
    const row_t rows[] = {
        {"dice duration rolled", 3994, dice_plus_code(3, 1, -1), 0, false, 2},
        // nat 20 + bonus 10 - defence 10 = 20: +4 rounds on the rolled 2, not on the dice code.
        {"349 lengthens the rolled duration", fid::pwr_act_349, dice_plus_code(3, 1, -1), 0, false, 6},
        {"half duration on a partial result", 3994, 5, 0x10, true, 2},
        {"half duration at least 1", 3994, 1, 0x10, true, 1},
        {"no half-duration flag: not on a partial result", 3994, 5, 0, true, 0},
        {"partial entry on a partial result, full duration", 3994, 5, 0x1, true, 5},
    };
    for (const row_t& r : rows) {
        t->conds.clear();
        mk_act(r.act, 5, 2);
        auto c = ctx(r.act);
        atk_info_t rec;
        cond_app_t app;
        app.id = fid::cond_fat;
        app.dur = r.dur;
        app.flags = r.flags;
        app.src = a;
        rec.conds = {app};
        const roll_res_t res{10, 10, 20, 0, r.partial ? rr_hit | rr_miss4 : rr_hit};
        act_give_conds(*c, rec, res, *t);
        const cond_app_t* held = t->conds.find(fid::cond_fat);
        if (r.want == 0) {
            EXPECT_EQ(held, nullptr) << r.what;
            continue;
        }
        ASSERT_NE(held, nullptr) << r.what;
        EXPECT_EQ(held->dur, r.want) << r.what;
    }
}

TEST_F(HitConds, TailoredConditionReplacesGeneric)
{
    mk_act(3994, 5, 2);
    atk_info_t rec;
    cond_app_t gen, tail;
    gen.id = fid::cond_off_guard, gen.dur = 3;
    tail.id = fid::cond_fat, tail.dur = 3, tail.spec_tps = static_cast<int32_t>(enemy_only);
    rec.conds = {gen, tail};
    act_give_conds(*ctx(3994), rec, hit_full, *t);
    EXPECT_TRUE(t->conds.has(fid::cond_fat));
    EXPECT_FALSE(t->conds.has(fid::cond_off_guard));
    // Against an ally the tailored entry does not match: the generic one applies.
    t->conds.clear();
    t->btl.side = 0;
    act_give_conds(*ctx(3994), rec, hit_full, *t);
    EXPECT_FALSE(t->conds.has(fid::cond_fat));
    EXPECT_TRUE(t->conds.has(fid::cond_off_guard));
}

using HitKill = HitFixture;

TEST_F(HitKill, UnarmedSlayNeedsAPositiveV)
{
    struct row_t {
        int32_t v, nat;
        bool crit, slain;
    };
    // A missing or broken "v" reads as 0, and must not slay on every critical.
    const row_t rows[] = {{19, 19, true, true}, {19, 18, true, false}, {19, 20, false, false},
                          {0, 20, true, false}, {-3, 20, true, false}};
    mk_act(3995, 1, 1);
    for (const row_t& r : rows) {
        const_cast<Pwr&>(pwr_by_id(fid::pwr_unarmed_slay)).v = r.v;
        a->pwrs.clear();
        give(*a, fid::pwr_unarmed_slay, true);
        t->hp = 30;
        atk_info_t rec;
        rec.weapon.id = fid::itm_tpl_n_unarm;
        const roll_res_t res{0, 0, r.nat, 0, rr_hit | (r.crit ? rr_crit : 0)};
        act_on_hit(*ctx(3995), rec, res, *t);
        EXPECT_EQ(t->hp <= 0, r.slain) << "v " << r.v << " nat " << r.nat;
    }
}

TEST_F(HitKill, HuntersKillAsksAboutEachTargetOfTheAction)
{
    // One action's critical hits on two targets, the first a favoured enemy: the bonus that the
    // first target's roll left behind must not make the second one face the kill. The save
    // rolls a natural 1.
    unit_t& u = b->add(u_spec_t(1, {3, 3}, {}, 0, 30));
    rmod_hooks().fav_enm_bns = [this](const unit_t&, const unit_t& x) { return &x == t ? 2 : 0; };
    give(*a, fid::pwr_fav_enm_slay);
    mk_act(3996, 1, 1);
    auto c = ctx(3996);
    struct row_t {
        const char* what;
        unit_t* tgt;
        bool slain;
    };
    const row_t rows[] = {{"the favoured enemy", t, true}, {"the action's next target", &u, false}};
    for (const row_t& r : rows) {
        act_fe_bonus = 2;  // as the favoured enemy's roll left it
        next_d20({1});
        atk_info_t rec;
        act_on_hit(*c, rec, roll_res_t{0, 0, 19, 0, rr_hit | rr_crit}, *r.tgt);
        EXPECT_EQ(r.tgt->hp <= 0, r.slain) << r.what;
    }
    act_fe_bonus = 0;
    rmod_hooks().fav_enm_bns = nullptr;
}

}  // namespace btl_hit_test
