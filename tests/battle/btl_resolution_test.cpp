// Resolving an action against one unit: the player's miss bonus, deflecting and catching missiles,
// partial saves, the reach bookkeeping, damage shields and the single attack outside an action.
#include <gtest/gtest.h>

#include <climits>

#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_loop.h"
#include "battle/btl_hit_fixture.h"
#include "battle/field/btl_move.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/race.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_atks.h"
#include "units/combat/u_dmg.h"

namespace resolution_test {

using ResMiss = HitFixture;

TEST_F(ResMiss, ThreeMissesGiveSixUntilARolledHit)
{
    mk_act(3980, 1, 1);
    auto c = ctx(3980);
    btl_diff_cur().plyr_miss_bns = 2;
    // Raw rolls of 5: three misses, then 5 + 6 = 11.
    next_d20({5, 5, 5, 5});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(act_roll(*c, 1, 0, 30, 1, 0).flags & rr_hit);
    EXPECT_EQ(plyr_miss_acc, 6);
    const roll_res_t fourth = act_roll(*c, 1, 0, 30, 1, 0);
    EXPECT_EQ(fourth.nat, 11);
    EXPECT_EQ(plyr_miss_acc, 8);
    // An automatic hit keeps the bonus; a rolled hit resets it.
    EXPECT_TRUE(act_roll(*c, 1, 0, roll_auto, 1, 0).flags & rr_auto);
    EXPECT_EQ(plyr_miss_acc, 8);
    EXPECT_TRUE(act_roll(*c, 1, 100, 0, 1, 0).flags & rr_hit);
    EXPECT_EQ(plyr_miss_acc, 0);
}

TEST_F(ResMiss, PartialSavesGrowItEnemiesNeverTouchIt)
{
    mk_act(3980, 5, 2);
    btl_diff_cur().plyr_miss_bns = 3;
    auto c = ctx(3980);
    next_d20({10});
    // The target saves with 100 against 15: a partial result with flag 4.
    const roll_res_t r = act_roll(*c, 2, 15, 100, 1, rf_partial);
    EXPECT_EQ(r.flags, rr_hit | rr_miss4);
    EXPECT_EQ(plyr_miss_acc, 3);
    // An enemy actor: neither shifted nor counted.
    test_act_t e(*t, btl_order_t{3980, 0, a->pos.x, a->pos.y, 0});
    next_d20({4});
    EXPECT_EQ(act_roll(e, 1, 0, 30, 1, 0).nat, 4);
    EXPECT_EQ(plyr_miss_acc, 3);
    plyr_miss_reset();
    EXPECT_EQ(plyr_miss_acc, 0);
}

TEST_F(ResMiss, HugeSettingSaturatesWithoutOverflow)
{
    mk_act(3980, 5, 2);
    auto c = ctx(3980);
    btl_diff_cur().plyr_miss_bns = INT_MAX;
    plyr_miss_acc = INT_MAX - 1;
    // The target's save is not shifted: a partial result adds, held at the int32 top.
    next_d20({12});
    act_roll(*c, 2, 15, 100, 1, rf_partial);
    EXPECT_EQ(plyr_miss_acc, INT_MAX);
    // The d20 stops at 20; a rolled hit resets.
    next_d20({2});
    EXPECT_EQ(act_roll(*c, 1, -100, 30, 1, 0).nat, 20);
    EXPECT_EQ(plyr_miss_acc, 0);
}

using ResDeflect = HitFixture;

TEST_F(ResDeflect, ItemEffectsOncePerRoundAndOncePerBattle)
{
    struct row_t {
        int32_t ie;
        std::vector<bool> negated;  // attacks in a row; a round passes before the last one
    };
    const row_t rows[] = {{106, {true, false, true}}, {105, {true, false, false}}};
    mk_act(3981, 2, 1);
    for (const row_t& r : rows) {
        t->itm_effs = {r.ie};
        t->btl.turn_bits = 0;
        t->btl.bflags = 0;
        for (size_t i = 0; i < r.negated.size(); ++i) {
            if (i + 1 == r.negated.size())
                t->btl.turn_bits = 0;
            atk_info_t rec;
            EXPECT_EQ(act_deflect(*ctx(3981), rec, *t), r.negated[i]) << "effect " << r.ie << " attack " << i;
        }
    }
    // A melee attack is never deflected by them.
    mk_act(3982, 1, 1);
    t->btl.turn_bits = 0;
    t->itm_effs = {106};
    atk_info_t rec;
    EXPECT_FALSE(act_deflect(*ctx(3982), rec, *t));
}

TEST_F(ResDeflect, DeflectAndCatchAThrownWeapon)
{
    mk_act(3981, 2, 1);
    give(*t, fid::pwr_cf_deflect);
    t->pwrs.entry(fid::pwr_cf_deflect).uses = 1;
    atk_info_t rec;
    rec.weapon.id = 40;
    rec.weapon.cnt = 3;
    std::vector<std::string> stats;
    btl_move_hooks().stat = [&](unit_t& u, const char* key) { if (&u == t) stats.push_back(key); };
    auto c = ctx(3981);
    EXPECT_TRUE(act_deflect(*c, rec, *t));
    btl_move_hooks().stat = nullptr;
    EXPECT_EQ(stats, std::vector<std::string>{"def_arr"}) << "the deflection is counted as row def_arr";
    EXPECT_TRUE(c->throw_back.empty()) << "without power 356 nothing is caught";

    EXPECT_TRUE(c->throw_back.empty());
    EXPECT_FALSE(act_deflect(*ctx(3981), rec, *t)) << "once a round";

    t->pwrs.clear();
    give(*t, fid::pwr_cf_deflect);
    t->pwrs.entry(fid::pwr_cf_deflect).uses = 1;
    give(*t, fid::pwr_catch_missile);
    auto c2 = ctx(3981);
    take_log();
    bf_build_pass_grid();
    EXPECT_TRUE(act_deflect(*c2, rec, *t));
    bf_free_pass_grid();
    ASSERT_EQ(c2->throw_back.size(), 1u);
    EXPECT_EQ(c2->throw_back[0].u, t);
    EXPECT_EQ(c2->throw_back[0].itm, 40);
    EXPECT_NE(take_log().find(u8(get_text(u"s_throw_back").n)), std::string::npos);

    // Denied its dexterity, the target deflects nothing.
    t->pwrs.entry(fid::pwr_cf_deflect).uses = 1;
    t->conds.flags = 0x20;
    EXPECT_FALSE(act_deflect(*ctx(3981), rec, *t));
}

using ResUnit = HitFixture;

TEST_F(ResUnit, PartialSaveHalvesAndIsLogged)
{
    act_t& act = mk_act(3983, 5, 2);
    act.dmgs = {flat(10)};
    auto c = ctx(3983);
    atk_info_t rec;
    rec.atk = 15;
    rec.dmgs = {flat(10)};
    next_d20({10});
    act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 100, t, nullptr});
    EXPECT_EQ(t->hp, 25);
    EXPECT_NE(take_log().find(u8(get_text(u"s_miss_dmg_eff").n)), std::string::npos);
    ASSERT_EQ(c->reached.size(), 1u);
    EXPECT_EQ(c->reached[0].hits, 1);
    EXPECT_EQ(c->reached_units, std::vector<unit_t*>{t});

    // Without a partial effect on a miss, a save is a plain miss.
    act.flags = 0x20000000;
    next_d20({10});
    act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 100, t, nullptr});
    EXPECT_EQ(t->hp, 25);
    EXPECT_EQ(c->reached[0].hits, 1) << "a miss reaches but does not count as a hit";
    EXPECT_EQ(c->reached.size(), 1u);
}

TEST_F(ResUnit, OpposedChecksLowerTheValueByTen)
{
    // An action against defence 6 or 7 is an opposed check: the value drops by 10 and the target
    // rolls too; any other defence is rolled against as it is.
    struct row_t {
        int32_t def, value;
        int32_t want_val;
        bool opposed;
    };
    const row_t rows[] = {
        {6, 20, 10, true},
        {7, 20, 10, true},
        {7, -5, -15, true},
        {1, 20, 20, false},
        {9, 20, 20, false},
    };
    const res_hooks_t saved = res_hooks();
    roll_res_t seen;
    res_hooks().stats_atk = [&](unit_t&, unit_t&, const btl_order_t&, const roll_res_t& res) { seen = res; };
    for (const row_t& r : rows) {
        mk_act(3984, 6, r.def);
        auto c = ctx(3984);
        atk_info_t rec;
        rec.atk = 3;
        seen = {};
        next_d20({8, 12});
        act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, r.value, t, nullptr});
        EXPECT_EQ(seen.val, r.want_val) << "defence " << r.def;
        EXPECT_EQ(seen.opp != 0, r.opposed) << "defence " << r.def;
    }
    res_hooks() = saved;
}

TEST_F(ResUnit, MissAgainst422EndsStillPalm)
{
    mk_act(fid::pwr_act_still_palm_end, 1, 1);
    cond_app_t palm;
    palm.id = fid::pcond_cf_still_palm;
    t->conds.conds[palm.id] = palm;
    auto c = ctx(fid::pwr_act_still_palm_end);
    atk_info_t rec;
    rec.atk = -50;
    next_d20({10});
    act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 20, t, nullptr});
    EXPECT_FALSE(t->conds.has(fid::pcond_cf_still_palm));
    ASSERT_EQ(c->reached.size(), 1u);
    EXPECT_EQ(c->reached[0].hits, 0);
}

TEST_F(ResUnit, DroppedTargetAndHitCountsInFirstReachOrder)
{
    mk_act(3984, 1, 1);
    unit_t& t2 = b->add(u_spec_t(1, {3, 3}, {}, 0, 30));
    t2.drv[drv_max_hp] = 30;
    auto c = ctx(3984);
    atk_info_t rec;
    rec.atk = 100;
    rec.dmgs = {flat(4)};
    for (unit_t* u : {&t2, t, &t2}) {
        next_d20({10});
        act_apply_unit(*c, rec, act_outcome_t{ok_unit, u->pos, 10, u, nullptr});
    }
    ASSERT_EQ(c->reached_units, (std::vector<unit_t*>{&t2, t}));
    EXPECT_EQ(c->reached[0].hits, 2);
    EXPECT_EQ(c->reached[1].hits, 1);
    EXPECT_FALSE(c->res & ar_dropped);
    t->hp = 3;
    next_d20({10});
    act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 10, t, nullptr});
    EXPECT_TRUE(c->res & ar_dropped);
}

// A special outcome that knocks the target down marks the order and, with the maneuver's greater
// feat, puts the target in mnv_hit; for action 105 only when it has just become prone.
TEST_F(ResUnit, KnockDownMarksAndGreaterManeuverList)
{
    struct row_t {
        int32_t act;
        bool was_prone, knocks, greater;
        bool marked, listed;
    };
    const row_t rows[] = {
        {3987, false, true, true, true, true},
        {3987, false, false, true, false, true},
        {3987, false, true, false, true, false},
        {fid::pwr_mnv_105, false, true, true, true, true},
        {fid::pwr_mnv_105, true, true, true, false, false},
        {fid::pwr_mnv_105, false, false, true, false, false},
    };
    for (const row_t& r : rows) {
        mk_act(r.act, 6, 5);
        t->conds.conds.erase(fid::cond_prone);
        if (r.was_prone)
            t->conds.conds[fid::cond_prone].id = fid::cond_prone;
        res_hooks().special_outcome = [&r](do_act_t&, atk_info_t&, unit_t& u, const roll_res_t&) {
            if (r.knocks)
                u.conds.conds[fid::cond_prone].id = fid::cond_prone;
        };
        res_hooks().mnv_greater = [&r](const unit_t&, int32_t) { return r.greater; };
        auto c = ctx(r.act);
        atk_info_t rec;
        rec.atk = 100;
        next_d20({10});
        act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 10, t, nullptr});
        EXPECT_EQ((c->res & ar_prone) != 0, r.marked) << "action " << r.act << " row " << (&r - rows);
        EXPECT_EQ(btl_knock_down, r.marked) << "action " << r.act << " row " << (&r - rows);
        EXPECT_EQ(c->mnv_hit.size(), r.listed ? 1u : 0u) << "action " << r.act << " row " << (&r - rows);
    }
    btl_knock_down = false;
}

// The game's own road of an overrun: the special outcome moves the attacker past its target and,
// on a margin of five, knocks it down; only the greater feat lists the target for its answer.
TEST_F(ResUnit, AnOverrunByFiveKnocksDownAndTheGreaterFeatListsTheTarget)
{
    ASSERT_FALSE(res_hooks().special_outcome) << "the game's own road";
    ASSERT_FALSE(res_hooks().mnv_greater) << "the game's own road";
    ASSERT_FALSE(spec_hooks().mnv_outcome) << "the game's own road";
    mk_act(fid::pwr_mnv_105, 6, 5);
    for (const bool greater : {true, false}) {
        a->pos = {2, 2};
        t->conds.conds.erase(fid::cond_prone);
        a->pwrs.clear();
        if (greater)
            give(*a, fid::pwr_mnv_105_gr);
        auto c = ctx(fid::pwr_mnv_105);
        atk_info_t rec;
        rec.atk = 100;
        next_d20({10});
        act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 10, t, nullptr});
        EXPECT_EQ(a->pos, (pt_t{4, 2})) << greater;
        EXPECT_TRUE(t->conds.has(fid::cond_prone)) << greater;
        EXPECT_NE(c->res & ar_prone, 0) << greater;
        EXPECT_EQ(c->mnv_hit, greater ? std::vector<unit_t*>{t} : std::vector<unit_t*>{}) << greater;
    }
    btl_knock_down = false;
}

// A curing attack (its first record marked 0x1000) ends the first condition of the cure list that
// the struck unit has, in the list's order (29 comes before 22 there); one hit ends one condition,
// and neither an unmarked attack nor a miss cures.
TEST_F(ResUnit, ACuringAttackEndsTheFirstCurableConditionOfItsTarget)
{
    ASSERT_EQ(conds_cure, (std::vector<int32_t>{20, 21, 24, 25, 12, 29, 22, 23})) << "the bundled cure list";
    struct row_t {
        bool marked;
        int32_t atk;
        bool has29, has22;
    };
    const row_t rows[] = {
        {true, 100, false, true},
        {false, 100, true, true},
        {true, -100, true, true},
    };
    mk_act(3985, 1, 1);
    struct races_t {
        races_t() { load_races(); }
        ~races_t() { races_reset(); }
    } races;
    t->race = 10;  // the bundled human
    ASSERT_TRUE(t->is_living()) << "only the living are cured";
    for (const row_t& r : rows) {
        for (const int32_t id : {22, 29})
            t->conds.conds[id].id = id;
        auto c = ctx(3985);
        atk_info_t rec;
        rec.atk = r.atk;
        if (r.marked)
            rec.entry.flags = 0x1000;
        c->atks = {rec};
        next_d20({10});
        act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 10, t, nullptr});
        EXPECT_EQ(t->conds.has(29), r.has29) << "row " << (&r - rows);
        EXPECT_EQ(t->conds.has(22), r.has22) << "row " << (&r - rows);
    }
}

// A hit with the bite of a unit whose natural weapons carry power 2468: the weapon record holds the
// power's extra damage and condition, and the hit deals and gives them once (no second blow after
// the hit). The dice are made flat so the damage can be counted.
TEST_F(ResUnit, ANaturalHitWithPower2468DealsItsExtraDamageAndConditionOnce)
{
    pwr_new(fid::pwr_nwpn_cond, false)->n = u"Rot";
    a->mon = 11;  // the bundled grey wolf: a bite
    give(*a, fid::pwr_nwpn_cond);
    std::vector<atk_info_t> recs;
    ASSERT_TRUE(u_atk_info(recs, *a, 2, 0));
    ASSERT_FALSE(recs.empty());
    atk_info_t rec = recs.front();
    ASSERT_TRUE(is_nwpn_itm(rec.weapon.id)) << "a natural weapon";
    ASSERT_EQ(rec.dmgs.size(), 2u) << "the bite and the power's copy";
    ASSERT_EQ(rec.conds.size(), 1u);
    for (dmg_term_t& d : rec.dmgs)
        d.count = 0, d.sides = 0, d.bonus = 3;
    rec.atk = 100;
    rec.threat = 0;
    auto c = ctx(2);
    c->atks = {rec};
    next_d20({10, 1});  // the hit, then a save that fails
    act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 10, t, nullptr});
    EXPECT_EQ(t->hp, 30 - 3 - 3) << "the bite and one extra term";
    const cond_app_t* given = t->conds.find(rec.conds.front().id);
    ASSERT_NE(given, nullptr) << "the power's condition";
    EXPECT_EQ(given->pwr, fid::pwr_nwpn_cond);
}

TEST_F(ResUnit, DamageShieldsStrikeTheMeleeAttacker)
{
    give(*t, fid::pwr_dmg_shield_thorn);
    give(*t, fid::pwr_dmg_shield_fire);
    mk_act(3985, 1, 1);
    act_dmg_shields(*ctx(3985), *t);
    // 1d4 and 1d6 from the bundled powers.
    EXPECT_GE(30 - a->hp, 2);
    EXPECT_LE(30 - a->hp, 10);
    EXPECT_EQ(t->hp, 30);
    // The shields' own numbers when the unit has them.
    res_hooks().dmg_shields = [](const unit_t&) { return std::pair<int32_t, int32_t>{0, 0}; };
    a->hp = 30;
    act_dmg_shields(*ctx(3985), *t);
    EXPECT_EQ(a->hp, 30);
}

TEST_F(ResUnit, SimpleAttackCriticalAndPartial)
{
    a->drv[42 + 1] = 0;
    t->drv[42 + 1] = 10;
    dmg_term_t d;
    d.count = 2, d.sides = 1;
    // Natural 20 and a confirming 15: a critical doubles the dice (4 x d1).
    next_d20({20, 15});
    u_simple_atk(*a, *t, d, 1, 1, rf_crit_ok);
    EXPECT_EQ(t->hp, 26);
    // A miss with the partial flag: half, at least 1.
    t->hp = 30;
    next_d20({2});
    u_simple_atk(*a, *t, d, 1, 1, rf_partial);
    EXPECT_EQ(t->hp, 29);
    t->hp = 30;
    next_d20({2});
    u_simple_atk(*a, *t, d, 1, 1, 0);
    EXPECT_EQ(t->hp, 30);
}

// Each target of an action that reaches several units starts a log line of its own; a whole-map
// song ran its listeners' lines together ("Song of Courage 1Aldric Vane: ...").
TEST_F(ResUnit, EveryTargetOfAnAreaStartsItsOwnLogLine)
{
    struct row_t {
        int32_t aoe;
        bool own_line;
    };
    const row_t rows[] = {{0, false}, {2, true}, {-1, true}, {-2, true}, {-3, true}, {-4, true}, {-7, true}};
    for (const row_t& r : rows) {
        act_t& act = mk_act(3987, 5, 0);
        act.aoe = r.aoe;
        auto c = ctx(3987);
        atk_info_t rec;
        take_log();
        act_apply_unit(*c, rec, act_outcome_t{ok_unit, t->pos, 100, t, nullptr});
        const std::string line = take_log();
        const std::string head = "\n    " + u8(btl_u_name(*t)) + ": ";
        EXPECT_EQ(line.rfind(head, 0) == 0, r.own_line) << "aoe " << r.aoe << ": " << line;
    }
}

// A whole order through the battle's own entry, twice from one seed: the same log and hit points,
// and no action-in-progress slot left behind.
TEST_F(ResUnit, SameSeedSameOrderAndSlotsEmptyAfter)
{
    battle_bind();
    act_t& act = mk_act(3986, 1, 1);
    act.cost = 3;
    act.dmgs = {flat(2)};
    act.dmgs[0].count = 1, act.dmgs[0].sides = 6;
    t->drv[42 + 1] = 12;
    std::vector<std::string> logs;
    std::vector<int32_t> hps;
    const Str saved_log = adv_log;
    for (int i = 0; i < 2; ++i) {
        adv_log = Str();
        t->hp = 30;
        a->btl.act_lv = 4;
        plyr_miss_reset();
        crt_srand(99);
        take_log();
        for (int k = 0; k < 3; ++k) {
            a->btl.act_lv = 4;
            btl_run_order(*a, btl_order_t{3986, 0, t->pos.x, t->pos.y, 0});
            EXPECT_EQ(act_prog_u, nullptr);
            EXPECT_EQ(act_prog_ord, nullptr);
            EXPECT_EQ(dmg_src_u, nullptr);
        }
        logs.push_back(take_log() + u8(adv_log));
        hps.push_back(t->hp);
    }
    adv_log = saved_log;
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(hps[0], hps[1]);
    EXPECT_NE(logs[0].find(u8(get_text(u"hit").n)), std::string::npos) << logs[0];
}

}  // namespace resolution_test
