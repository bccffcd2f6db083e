// Attacks of opportunity: who may make one and who threatens, which orders provoke and from
// whom, one free attack and a list of them, and the four concentration checks.
#include "battle/btl_follow_fixture.h"

#include <functional>
#include <regex>

#include "battle/orders/btl_opportunity_atks.h"
#include "battle/resolve/btl_valid.h"
#include "rules/fixed_ids.h"
#include "units/powers/u_pwr_q.h"

namespace btl_aoo_test {

using btl_follow_fx::FollowTest;
namespace fx = btl_follow_fx;

// Last check: the bonus and the difficulty of the last "(n + b vs d)" in a text; -999 when none.
struct chk_seen_t {
    int32_t bonus = -999;  // the bonus added to the natural roll
    int32_t dc = -999;     // the difficulty
};
chk_seen_t last_chk(const std::string& log)
{
    static const std::regex re(R"(</c> ([+-]) (\d+) vs (-?\d+)\))");
    chk_seen_t out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it) {
        out.bonus = std::stoi((*it)[2]) * ((*it)[1] == "-" ? -1 : 1);
        out.dc = std::stoi((*it)[3]);
    }
    return out;
}

TEST_F(FollowTest, WhoMayMakeAnAttackOfOpportunity)
{
    struct row_t {
        const char* what;
        std::function<void(unit_t&)> set;
        bool can;
    };
    const row_t rows[] = {
        {"fresh", [](unit_t&) {}, true},
        {"allowance of one used", [](unit_t& u) { u.btl.aoo_made = 1; }, false},
        {"two allowed, one made", [](unit_t& u) { u.drv[130] = 2, u.btl.aoo_made = 1; }, true},
        {"two allowed, two made", [](unit_t& u) { u.drv[130] = 2, u.btl.aoo_made = 2; }, false},
        {"sword", [](unit_t& u) { wield(u, fx::tpl_sword); }, true},
        {"whip", [](unit_t& u) { wield(u, fx::tpl_whip); }, false},
        {"bow: ranged default attack", [](unit_t& u) { wield(u, fx::tpl_bow); }, false},
        {"no hit points", [](unit_t& u) { u.hp = 0; }, false},
        {"cannot act", [](unit_t& u) { u.conds.flags = cf_no_act; }, false},
        {"helpless", [](unit_t& u) { u.conds.flags = cf_helpless; }, false},
        {"flat-footed", [](unit_t& u) { u.conds.flags = cf_no_dex_def; }, false},
        {"flat-footed, 2447", [](unit_t& u) { u.conds.flags = cf_no_dex_def, u.pwrs.add(2447, false); }, true},
        {"flat-footed, 63", [](unit_t& u) { u.conds.flags = cf_no_dex_def, u.pwrs.add(63, false); }, true},
        {"gripping (57)", [](unit_t& u) { give(u, 57); }, false},
    };
    for (const row_t& r : rows) {
        unit_t& u = add("Q", 1, {1, 1});
        r.set(u);
        EXPECT_EQ(u_can_aoo(u), r.can) << r.what;
    }
}

TEST_F(FollowTest, ThreatsAreAbleHostileNeighboursInTurnOrder)
{
    btl_st().map = nullptr;
    text_map_t walls({
        ".....",
        ".....",
        "...#.",
        ".....",
    });
    btl_st().map = &walls;
    unit_t& u = add("U", 0, {2, 2});
    unit_t& e1 = add("E1", 1, {1, 2});
    add("Ally", 0, {2, 3});
    unit_t& turned = add("Turned", 0, {1, 3});
    give(turned, 1330);
    add("Corner", 1, {3, 1});  // diagonal past the wall's corner
    add("Far", 1, {4, 2});
    unit_t& used = add("Used", 1, {1, 1});
    used.btl.aoo_made = 1;
    unit_t& e2 = add("E2", 1, {2, 1});
    EXPECT_EQ(u_threat_units(u), (std::vector<unit_t*>{&e1, &turned, &e2}));
    EXPECT_TRUE(u_aoo_threatened(u));
    e1.btl.aoo_made = e2.btl.aoo_made = turned.btl.aoo_made = 1;
    EXPECT_TRUE(u_threat_units(u).empty());
    EXPECT_FALSE(u_aoo_threatened(u));
    btl_st().map = nullptr;
}

TEST_F(FollowTest, WhichActionsProvoke)
{
    struct row_t {
        const char* what;
        int32_t act;
        std::function<void(unit_t&)> set;
        bool provokes;
    };
    const row_t rows[] = {
        {"move", 1, [](unit_t&) {}, true},
        {"move, 303", 1, [](unit_t& u) { u.pwrs.add(303, false); }, false},
        {"swap weapons", 4, [](unit_t&) {}, true},
        {"swap weapons, 12", 4, [](unit_t& u) { u.pwrs.add(12, false); }, false},
        {"trip", 92, [](unit_t& u) { wield(u, fx::tpl_sword); }, true},
        {"trip, 93", 92, [](unit_t& u) { u.pwrs.add(93, false); }, false},
        {"trip, tripping weapon", 92, [](unit_t& u) { wield(u, fx::tpl_trip); }, false},
        {"unarmed strike", 2, [](unit_t&) {}, true},
        {"unarmed strike, 109", 2, [](unit_t& u) { u.pwrs.add(109, false); }, false},
        {"unarmed strike, 1475", 2, [](unit_t& u) { give(u, 1475); }, false},
        {"sword", 2, [](unit_t& u) { wield(u, fx::tpl_sword); }, false},
        {"whip", 2, [](unit_t& u) { wield(u, fx::tpl_whip); }, true},
        {"bow", 3, [](unit_t& u) { wield(u, fx::tpl_bow); }, true},
        {"bow, 1585", 3, [](unit_t& u) { wield(u, fx::tpl_bow), u.pwrs.add(1585, false); }, false},
        {"javelin, 1585", 3, [](unit_t& u) { wield(u, fx::tpl_javelin), u.pwrs.add(1585, false); }, true},
        {"spell", fx::spl_bolt, [](unit_t&) {}, true},
        {"spell, 1616", fx::spl_bolt, [](unit_t& u) { u.pwrs.add(1616, false); }, false},
        {"no action", 3999, [](unit_t&) {}, false},
    };
    for (const row_t& r : rows) {
        unit_t& u = add("U", 0, {1, 1});
        r.set(u);
        EXPECT_EQ(act_provokes(u, r.act), r.provokes) << r.what;
    }
    // Weapon-like actions never provoke by their kind.
    act_t& bolt = static_cast<act_t&>(*pwr_new(3802, true));
    bolt.atk = 5, bolt.flags = 0x10;
    unit_t& u = add("U", 0, {1, 1});
    EXPECT_TRUE(act_provokes(u, 3802));
    for (int32_t t2 : {7, 8}) {
        bolt.t2 = t2;
        EXPECT_FALSE(act_provokes(u, 3802)) << "t2 " << t2;
    }
    bolt.t2 = 0, bolt.flags2 = 0x20;
    EXPECT_FALSE(act_provokes(u, 3802));
}

TEST_F(FollowTest, TrippingWithoutTheFeatProvokesOnlyTheTarget)
{
    unit_t& u = add("U", 0, {4, 4});
    wield(u, fx::tpl_sword);
    unit_t& t = add("T", 1, {5, 4});
    unit_t& e = add("E", 1, {3, 4});
    EXPECT_EQ(act_aoo_list(u, btl_order_t{92, 0, 5, 4, 0}), std::vector<unit_t*>{&t});
    // The target two cells off, or unable to strike: nobody.
    EXPECT_TRUE(act_aoo_list(u, btl_order_t{92, 0, 6, 4, 0}).empty());
    t.btl.aoo_made = 1;
    EXPECT_TRUE(act_aoo_list(u, btl_order_t{92, 0, 5, 4, 0}).empty());
    t.btl.aoo_made = 0;
    // An unarmed strike likewise; a bow shot provokes every threat.
    u.eqpts.eqps[0] = itm2_t();
    EXPECT_EQ(act_aoo_list(u, btl_order_t{2, 0, 5, 4, 0}), std::vector<unit_t*>{&t});
    wield(u, fx::tpl_bow);
    EXPECT_EQ(act_aoo_list(u, btl_order_t{3, 0, 7, 4, 0}), (std::vector<unit_t*>{&t, &e}));
    // A shift (order flag bit 18, the one the walk reads as a one-cell shift), or time stopped,
    // provokes nothing.
    EXPECT_TRUE(act_aoo_list(u, btl_order_t{3, 0, 7, 4, 0x40000}).empty());
    EXPECT_TRUE(act_aoo_list(u, btl_order_t{3, 0, 7, 4, ord_shift}).empty());
    give(u, 1567);
    EXPECT_TRUE(act_aoo_list(u, btl_order_t{3, 0, 7, 4, 0}).empty());
}

TEST_F(FollowTest, ShootingABowNextToAnEnemyProvokesIt)
{
    unit_t& a = add("A", 0, {4, 4});
    wield(a, fx::tpl_bow);
    unit_t& e = add("E", 1, {5, 4});
    add("M", 1, {4, 7});
    dmg[&e] = 2;
    EXPECT_TRUE(btl_run_order(a, btl_order_t{3, 0, 4, 7, 0}));
    EXPECT_EQ(trace, std::vector<std::string>{"E>A 3"});
    EXPECT_EQ(a.hp, 8);
    EXPECT_EQ(e.btl.aoo_made, 1);
    // With power 1585 the same shot provokes nobody.
    trace.clear();
    e.btl.aoo_made = 0;
    a.pwrs.add(1585, false);
    a.btl.act_lv = 4;
    btl_run_order(a, btl_order_t{3, 0, 4, 7, 0});
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(e.btl.aoo_made, 0);
}

TEST_F(FollowTest, OneAttackOfOpportunityIsFreeUncheckedAndCounted)
{
    unit_t& q = add("Q", 1, {4, 4});  // unarmed: its own strike would provoke T
    unit_t& t = add("T", 0, {5, 4});
    q.pwrs.add(336, false);
    dmg[&q] = 1;
    u_make_aoo(q, t, aoo_of_336);
    EXPECT_EQ(trace, std::vector<std::string>{"Q>T 67"});  // 0x40 | 0x2 | 0x1: no check before it
    EXPECT_EQ(q.btl.act_lv, 4);
    EXPECT_EQ(q.btl.aoo_made, 1);
    EXPECT_EQ(q.btl.turn_bits & 0x8u, 0x8u);
    EXPECT_NE(log_text().find("<c=r>* Opportunist *</c> - "), std::string::npos);
    // Allowance used, or a fallen target: nothing at all.
    u_make_aoo(q, t, 0);
    t.hp = 0;
    q.btl.aoo_made = 0;
    u_make_aoo(q, t, 0);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(FollowTest, ResolvingStopsWhenTheProvokerDropsAndKeepsTheTopRating)
{
    unit_t& t = add("T", 0, {4, 4}, 5);
    add("Other", 0, {0, 0});  // the side stands on
    unit_t& q1 = add("Q1", 1, {3, 4});
    unit_t& q2 = add("Q2", 1, {5, 4});
    unit_t& q3 = add("Q3", 1, {4, 5});
    unit_t& q4 = add("Q4", 1, {4, 3});
    q1.lv = 9, q2.lv = 4, q3.lv = 2, q4.lv = 12;
    q2.drv[static_cast<size_t>(drv_abi_mod + 1)] = 3;
    dmg[&q2] = 2, dmg[&q3] = 3, dmg[&q4] = 1;  // Q1 misses
    aoo_top_rating = 99;
    aoo_resolve({&q1, &q2, &q3, &q4}, t, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"Q1>T 3", "Q2>T 3", "Q3>T 3"}));
    EXPECT_EQ(t.hp, 0);
    // Q2 (3 + 4 + 10) and Q3 (0 + 2 + 10) hurt it; Q1's higher level missed.
    EXPECT_EQ(aoo_top_rating, 17);
    // Only the unused power-336 holders answer a melee hit.
    q1.pwrs.add(336, false);
    q2.pwrs.add(336, false);
    q2.btl.turn_bits = 0x8;
    q1.btl.aoo_made = q2.btl.aoo_made = q3.btl.aoo_made = 0;
    t.hp = 5;
    btl_st().units.push_back(&t);
    EXPECT_EQ(u_aoo_threats(t, nullptr, aoo_of_336), std::vector<unit_t*>{&q1});
    EXPECT_EQ(u_aoo_threats(t, &q1, aoo_of_336), std::vector<unit_t*>{});
    give(t, 102, &q3);  // q3 holds t: it does not strike its own
    EXPECT_EQ(u_aoo_threats(t, &q1, 0), (std::vector<unit_t*>{&q2, &q4}));
}

TEST_F(FollowTest, ConcentrationAfterDamageUsesTheRatingOrTheDamage)
{
    unit_t& u = add("Mage", 0, {4, 4});
    hr_conc = 0;
    EXPECT_EQ(u_conc_dmg(u, fx::spl_bolt, 0), 0);
    EXPECT_EQ(u_conc_dmg(u, 2, 7), 0);  // not a spell
    EXPECT_TRUE(log_text().empty());
    EXPECT_NE(u_conc_dmg(u, fx::spl_bolt, 7), 0);
    EXPECT_EQ(last_chk(log_text()).dc, 20);  // 7 + 10 and the spell's ring 3
    hr_conc = 1;
    aoo_top_rating = 13;
    EXPECT_NE(u_conc_dmg(u, fx::spl_bolt, 7), 0);
    EXPECT_EQ(last_chk(log_text()).dc, 16);
    // A healing action checks without a ring.
    act_t& heal = static_cast<act_t&>(*pwr_new(3803, true));
    heal.atk = 10;
    EXPECT_NE(u_conc_dmg(u, 3803, 7), 0);
    EXPECT_EQ(last_chk(log_text()).dc, 13);
}

TEST_F(FollowTest, CasterHitForSevenChecksAgainstSeventeenPlusTheRing)
{
    hr_conc = 0;
    unit_t& a = add("Mage", 0, {4, 4});
    unit_t& e = add("E", 1, {5, 4});
    unit_t& m = add("M", 1, {4, 8});
    dmg[&e] = 7;
    a.hp = 20;
    // A constitution far too low to pass: the spell is lost and the order used up.
    a.drv[static_cast<size_t>(drv_abi_mod + 2)] = -10;
    EXPECT_FALSE(btl_run_order(a, btl_order_t{fx::spl_bolt, 0, 4, 8, 0}));
    EXPECT_EQ(trace, std::vector<std::string>{"E>Mage 19"});  // provoked by a spell: 0x10
    EXPECT_EQ(last_chk(log_text()).dc, 20);
    EXPECT_EQ(m.hp, 10);
    // Under the house rule the difficulty is the attacker's rating (0 + 1 + 10) and the ring.
    hr_conc = 1;
    trace.clear();
    a.btl.act_lv = 4, e.btl.aoo_made = 0;
    EXPECT_FALSE(btl_run_order(a, btl_order_t{fx::spl_bolt, 0, 4, 8, 0}));
    EXPECT_EQ(last_chk(log_text()).dc, 14);
}

TEST_F(FollowTest, CastingDefensively)
{
    unit_t& u = add("Mage", 0, {4, 4});
    unit_t& q1 = add("Q1", 1, {5, 4});
    unit_t& q2 = add("Q2", 1, {3, 4});
    q1.lv = 6, q2.lv = 3;
    const std::vector<unit_t*> threats{&q1, &q2};
    EXPECT_EQ(u_cast_def(u, fx::spl_bolt, threats), 0);  // not switched on
    u.flags |= 1u << 26;
    EXPECT_EQ(u_cast_def(u, 2, threats), 0);  // not a spell
    hr_conc = 0;
    EXPECT_NE(u_cast_def(u, fx::spl_bolt, threats), 0);
    EXPECT_EQ(last_chk(log_text()).dc, 18);  // 15 and ring 3
    EXPECT_NE(log_text().find("Mage: Casting defensively - Concentration check"), std::string::npos);
    hr_conc = 1;
    EXPECT_NE(u_cast_def(u, fx::spl_bolt, threats), 0);
    EXPECT_EQ(last_chk(log_text()).dc, 19);  // the best threat: 0 + 6 + 10, ring 3
    const int32_t plain = last_chk(log_text()).bonus;
    q2.pwrs.add(1581, false);
    EXPECT_NE(u_cast_def(u, fx::spl_bolt, threats), 0);
    EXPECT_EQ(last_chk(log_text()).bonus, plain - 4);
    u.pwrs.add(116, false);
    EXPECT_NE(u_cast_def(u, fx::spl_bolt, threats), 0);
    EXPECT_EQ(last_chk(log_text()).bonus, plain);
    // Through the check before the order: a failure uses the order up without any free attack.
    u.drv[static_cast<size_t>(drv_abi_mod + 2)] = -10;
    EXPECT_FALSE(btl_run_order(u, btl_order_t{fx::spl_bolt, 0, 4, 8, 0}));
    EXPECT_TRUE(trace.empty());
}

TEST_F(FollowTest, ConcentrationUnderEffect1560)
{
    unit_t& u = add("Mage", 0, {4, 4});
    unit_t& s = add("Singer", 1, {8, 8});
    s.drv[static_cast<size_t>(drv_abi_mod + 5)] = 3;
    s.cls = fid::cls_cls_minstrel, s.lv = 4;
    EXPECT_EQ(u_conc_song_haste(u, fx::spl_bolt), 0);  // no effect in progress
    u_pwr_q_hooks().eff_src = [&](const unit_t&, int32_t eff) { return eff == 1560 ? &s : nullptr; };
    EXPECT_EQ(u_conc_song_haste(u, 2), 0);  // not a spell
    EXPECT_NE(u_conc_song_haste(u, fx::spl_bolt), 0);
    EXPECT_EQ(last_chk(log_text()).dc, 11 + 3 + 4 + 3);
    EXPECT_NE(log_text().find("Mage: Song of Swiftness - "), std::string::npos);
}

}  // namespace btl_aoo_test
