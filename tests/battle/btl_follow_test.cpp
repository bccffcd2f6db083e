// Follow-ups after an order: cleaves, counter attacks, the grab, attacks of opportunity against
// struck units, battle fury's two effects, shared spells and missiles thrown back.
#include "battle/btl_follow_fixture.h"

#include <functional>
#include <set>

#include "battle/orders/btl_opportunity_atks.h"
#include "battle/orders/btl_follow.h"
#include "battle/loop/btl_hooks.h"
#include "battle/resolve/btl_roll.h"
#include "rules/fixed_ids.h"
#include "units/progress/u_skls.h"

namespace btl_follow_test {

using btl_follow_fx::FollowTest;
namespace fx = btl_follow_fx;

// Seed for d100: a seed whose first draw gives the roll r of 1..100.
int seed_for_d100(int32_t r)
{
    // The loop has no end of its own, so r must lie in 1..100. The returned seed has to be set
    // again by the caller, because the search has already used up its first draw.
    for (int seed = 1;; ++seed) {
        rnd_seed(seed);
        if (rnd() % 100 + 1 == r)
            return seed;
    }
}

// Order of a unit's action at a cell.
btl_order_t order_at(int32_t id, const unit_t& t, uint32_t flags = 0)
{
    // The cell is copied when the order is built. A unit moved afterwards, as in the out-of-reach
    // rows, leaves the order pointing at its old cell.
    return btl_order_t{id, 0, t.pos.x, t.pos.y, flags};
}

// The result is written into the context by hand, so no first blow is played and act_follow_ups
// alone decides. Power 51 answers a drop, 53 widens it to a fall but needs 51, and 52 lifts the
// limit of one per turn without cleaving by itself.
TEST_F(FollowTest, CleaveNeedsADropOrAFallAndOnePerTurnWithout52)
{
    struct row_t {
        const char* what;
        std::vector<int32_t> pwrs;
        int32_t res;
        bool cleaved_before;
        bool cleaves;
    };
    const row_t rows[] = {
        {"kill, 51", {51}, ar_dropped, false, true},
        {"kill, 51, cleaved this turn", {51}, ar_dropped, true, false},
        {"kill, 51 and 52, cleaved this turn", {51, 52}, ar_dropped, true, true},
        {"kill, 52 alone", {52}, ar_dropped, false, false},
        {"prone, 51", {51}, ar_prone, false, false},
        {"prone, 51 and 53", {51, 53}, ar_prone, false, true},
        {"prone, 53 alone", {53}, ar_prone, false, false},
        {"nothing dropped", {51}, 0, false, false},
    };
    for (const row_t& r : rows) {
        trace.clear();
        // U is both the order's target and the one enemy beside A. It still stands, since only
        // c.res says that something dropped, so the cleave can land on it. T is too far away to be
        // picked.
        unit_t& a = add("A", 0, {4, 4});
        unit_t& u = add("U", 1, {3, 4});
        add("T", 1, {8, 8});
        for (int32_t p : r.pwrs)
            a.pwrs.add(p, false);
        // Bit 0x2 of turn_flags marks a cleave already made this turn. Setting it beforehand
        // stands in for an earlier cleave.
        a.btl.turn_flags = r.cleaved_before ? 0x2 : 0;
        do_act_t c(a, order_at(2, u));
        c.res = r.res;
        EXPECT_TRUE(act_follow_ups(c)) << r.what;
        EXPECT_EQ(trace, r.cleaves ? std::vector<std::string>{"A>U 5"} : std::vector<std::string>{}) << r.what;
        // The mark must be set after a cleave and must survive a refused one. A row that neither
        // cleaved before nor cleaves now has to leave it clear.
        EXPECT_EQ((a.btl.turn_flags & 0x2) != 0, r.cleaves || r.cleaved_before) << r.what;
        EXPECT_EQ(log_text().find("<c=r>Cleave</c> - ") != std::string::npos, r.cleaves) << r.what;
        log_reset();
        // The next row adds its own A, U and T. Units left here would stand on the same cells and
        // join the choice of targets.
        btl_st().units.clear();
    }
    // Only melee attacks cleave, and only while the actor stands.
    unit_t& a = add("A", 0, {4, 4});
    unit_t& u = add("U", 1, {3, 4});
    a.pwrs.add(51, false);
    trace.clear();
    do_act_t shot(a, order_at(3, u));
    shot.res = ar_dropped;
    act_follow_ups(shot);
    // The second order is a melee one with a drop, so the actor's 0 hp is the sole reason left for
    // refusing the cleave.
    a.hp = 0;
    do_act_t dead(a, order_at(2, u));
    dead.res = ar_dropped;
    act_follow_ups(dead);
    EXPECT_TRUE(trace.empty());
    // A refused cleave must not use up the one allowed this turn.
    EXPECT_EQ(a.btl.turn_flags & 0x2, 0);
    EXPECT_EQ(log_text().find("Cleave"), std::string::npos);
}

// Runs the whole melee road, so each drop comes from real damage. T falls and leads to the blow at
// U. U's fall leads on to V only with 52, because the first cleave has already set the turn's
// mark.
TEST_F(FollowTest, ASecondKillCleavesAgainOnlyWith52)
{
    for (const bool great : {false, true}) {
        trace.clear();
        btl_st().units.clear();
        unit_t& a = add("A", 0, {4, 4});
        unit_t& t = add("T", 1, {5, 4});
        add("U", 1, {3, 4});
        add("V", 1, {4, 5});
        add("W", 1, {8, 8});  // the side stands on
        a.pwrs.add(51, false);
        if (great)
            a.pwrs.add(52, false);
        // Damage is looked up by the striker, so the same 10 applies to A's first blow and to the
        // cleaves that follow it.
        dmg[&a] = 10;
        EXPECT_TRUE(melee(a, t));
        const std::vector<std::string> want =
            great ? std::vector<std::string>{"A>T 1", "A>U 5", "A>V 5"} : std::vector<std::string>{"A>T 1", "A>U 5"};
        EXPECT_EQ(trace, want) << "power 52: " << great;
    }
}

TEST_F(FollowTest, CleaveTakesTheWeakestOrARandomTargetForALowAi)
{
    // Hit points and temporary ones count together: X has 7, Y 4 + 2 = 6 and Z 6. Y and Z tie for
    // the weakest, and the earlier one in the unit list wins.
    unit_t& a = add("A", 0, {4, 4});
    add("X", 1, {3, 4}, 7);
    unit_t& y = add("Y", 1, {5, 4}, 4);
    y.tmp_hp = 2;
    add("Z", 1, {4, 5}, 6);  // equal to Y's 4 + 2: Y stands first
    a.pwrs.add(51, false), a.pwrs.add(52, false);
    // The units and A's turn mark are kept between calls, so power 52 is what lets the second and
    // later calls cleave at all. Only the first blow is returned, or an empty string when there
    // was none.
    const auto cleave_once = [&] {
        trace.clear();
        do_act_t c(a, order_at(2, y));
        c.res = ar_dropped;
        act_follow_ups(c);
        return trace.empty() ? std::string() : trace.front();
    };
    EXPECT_EQ(cleave_once(), "A>Y 5");
    // A low-level AI picks through the generator: the same seed, the same pick.
    follow_hooks().ai_lv = [](const unit_t&) { return 2; };
    std::set<std::string> picked;
    for (int seed = 1; seed <= 30; ++seed) {
        rnd_seed(seed);
        const std::string first = cleave_once();
        // The first call has moved the generator on, so it must be seeded again before the two
        // picks can be compared.
        rnd_seed(seed);
        EXPECT_EQ(cleave_once(), first) << "seed " << seed;
        picked.insert(first);
    }
    // Thirty seeds have to reach all three neighbours. A choice still tied to the weakest would
    // give Y alone.
    EXPECT_EQ(picked, (std::set<std::string>{"A>X 5", "A>Y 5", "A>Z 5"}));
}

// Checks both sides of the threshold: a chance of 30 is compared as 100 - 30 = 70, and the roll
// must be above it. A roll of 70 fails and 71 strikes, which leaves 30 winning rolls out of 100.
TEST_F(FollowTest, MissedEnemyWithThirtyPercentStrikesBackOnSeventyOneOrMore)
{
    std::vector<std::string> floats;
    btl_hooks().float_txt = [&](unit_t& u, const Str& t, uint32_t, int32_t) {
        floats.push_back(narrow(u.name) + ":" + narrow(t));
    };
    for (const int32_t r : {70, 71}) {
        trace.clear();
        floats.clear();
        log_reset();
        btl_st().units.clear();
        unit_t& a = add("A", 0, {4, 4});
        unit_t& q = add("Q", 1, {5, 4});
        q.drv[32] = 30;
        do_act_t c(a, order_at(2, q));
        // Each entry pairs a reached unit with its number of hits. Zero hits means the attack
        // reached Q but missed, which is what opens the way to a counter.
        c.reached = {{&q, 0}};
        // Seeded right before the call, because the counter roll must be the first draw. A draw
        // added ahead of it would shift the result away from r.
        rnd_seed(seed_for_d100(r));
        act_counter_atks(c);
        const bool strikes = r == 71;
        EXPECT_EQ(trace, strikes ? std::vector<std::string>{"Q>A 131"} : std::vector<std::string>{}) << r;
        EXPECT_EQ(floats, strikes ? std::vector<std::string>{"Q:Counter!"} : std::vector<std::string>{}) << r;
        const std::string word = strikes ? "strikes back" : "no counter";
        // The log shows the threshold of 70 and not the chance of 30, and it is written for a
        // failed roll too.
        const std::string line = "<c=a>" + word + "</c> (<c=u>" + std::to_string(r) + "</c> vs 70). ";
        EXPECT_NE(log_text().find(line), std::string::npos) << log_text();
    }
}

// Each row spoils one condition of a case that would otherwise strike back, so an empty trace can
// be put down to that condition.
TEST_F(FollowTest, WhoMayCounterAttack)
{
    struct row_t {
        const char* what;
        std::function<void(unit_t& a, unit_t& q, do_act_t& c)> set;
    };
    const row_t rows[] = {
        {"an ally", [](unit_t&, unit_t& q, do_act_t&) { q.btl.side = 0; }},
        {"the actor is neutral", [](unit_t& a, unit_t&, do_act_t&) { a.btl.side = 3; }},
        {"hit once", [](unit_t&, unit_t&, do_act_t& c) { c.reached[0].hits = 1; }},
        {"no chance", [](unit_t&, unit_t& q, do_act_t&) { q.drv[32] = 0; }},
        {"allowance used", [](unit_t&, unit_t& q, do_act_t&) { q.btl.aoo_made = 1; }},
        {"it holds the actor", [](unit_t& a, unit_t& q, do_act_t&) { give(a, 102, &q); }},
        {"out of its reach", [](unit_t&, unit_t& q, do_act_t&) { q.pos = {6, 4}; }},
    };
    for (const row_t& r : rows) {
        trace.clear();
        log_reset();
        btl_st().units.clear();
        unit_t& a = add("A", 0, {4, 4});
        unit_t& q = add("Q", 1, {5, 4});
        // A chance of 100 gives a threshold of 0, which every roll of 1..100 beats. The dice can
        // therefore never be the reason for a missing counter.
        q.drv[32] = 100;
        do_act_t c(a, order_at(2, q));
        c.reached = {{&q, 0}};
        // Runs after the defaults are in place, since the rows overwrite the side, the chance, the
        // position or the hits set above.
        r.set(a, q, c);
        act_counter_atks(c);
        EXPECT_TRUE(trace.empty()) << r.what;
        EXPECT_EQ(log_text().find("vs"), std::string::npos) << r.what;  // not even rolled
    }
    // The counters stop when the actor has fallen.
    trace.clear();
    btl_st().units.clear();
    unit_t& a = add("A", 0, {4, 4}, 5);
    // B keeps side 0 standing once A falls, so Q2's silence comes from the actor's fall and not
    // from a side with nobody left.
    add("B", 0, {0, 0});
    unit_t& q1 = add("Q1", 1, {5, 4});
    unit_t& q2 = add("Q2", 1, {3, 4});
    q1.drv[32] = q2.drv[32] = 100;
    // Q1's blow of 10 fells A with its 5 hp. Q2 also missed nothing of the conditions and has a
    // chance of 100, yet it must not strike a fallen actor.
    dmg[&q1] = 10;
    do_act_t c(a, order_at(2, q1));
    c.reached = {{&q1, 0}, {&q2, 0}};
    act_counter_atks(c);
    EXPECT_EQ(trace, std::vector<std::string>{"Q1>A 131"});
}

TEST_F(FollowTest, GrabHoldsASmallerLastTarget)
{
    struct row_t {
        const char* what;
        std::function<void(unit_t& a, unit_t& t, do_act_t& c)> set;
        bool grabs;
    };
    const row_t rows[] = {
        {"all met", [](unit_t&, unit_t&, do_act_t&) {}, true},
        {"no power 2400", [](unit_t& a, unit_t&, do_act_t&) { a.pwrs.remove(2400); }, false},
        {"same size", [](unit_t&, unit_t& t, do_act_t&) { t.drv[0] = 5; }, false},
        {"no damage", [](unit_t&, unit_t&, do_act_t& c) { c.last_dmg = 0; }, false},
        {"first-attack penalty order", [](unit_t&, unit_t&, do_act_t& c) { c.order.flags |= 0x200; }, false},
        {"already gripping", [](unit_t& a, unit_t&, do_act_t&) { give(a, 57); }, false},
        {"target down", [](unit_t&, unit_t& t, do_act_t&) { t.hp = 0; }, false},
    };
    for (const row_t& r : rows) {
        btl_st().units.clear();
        unit_t& a = add("A", 0, {4, 4});
        // T stands four cells away and the first row still expects a grab: the check goes by the
        // last target in the context, not by distance.
        unit_t& t = add("T", 1, {8, 8});
        // Entry 0 holds the size. T is one step smaller than A, and the same-size row raises it to
        // 5 to show that equal size is not enough.
        a.drv[0] = 5, t.drv[0] = 4;
        a.pwrs.add(2400, false);
        do_act_t c(a, order_at(2, t));
        c.last_tgt = &t, c.last_dmg = 3;
        r.set(a, t, c);
        act_follow_ups(c);
        // Asserted rather than expected, because the lookup of condition 58 below needs it to be
        // there.
        ASSERT_EQ(t.conds.has(58), r.grabs) << r.what;
        if (r.grabs) {
            const cond_app_t& g = t.conds.conds.at(58);
            EXPECT_EQ(g.src, &a);
            EXPECT_EQ(g.value, 3);
        }
    }
}

// The phases build on one another: the allowances, hit points and powers left by one melee carry
// over into the next. Reordering them changes who may still strike.
TEST_F(FollowTest, StruckUnitsProvokeTheOpportunistsOnceARound)
{
    unit_t& a = add("A", 0, {4, 4});
    unit_t& t = add("T", 1, {5, 4}, 20);
    unit_t& o1 = add("O1", 0, {6, 4});
    // O2 never gets power 336, so struck units do not provoke it. It joins in only for the
    // maneuver at the end, which does not ask for that power.
    add("O2", 0, {5, 5});
    a.pwrs.add(336, false);
    a.drv[130] = 5;
    // Blows of 1 against 20 hp keep T standing through all phases, so no drop cuts the chain
    // short.
    dmg[&a] = 1, dmg[&o1] = 1;
    // The striker itself takes no second blow at its own target.
    EXPECT_TRUE(melee(a, t));
    EXPECT_EQ(trace, std::vector<std::string>{"A>T 1"});
    // Another opportunist strikes, and its blow lets the striker strike in turn.
    trace.clear();
    o1.pwrs.add(336, false);
    a.btl.act_lv = 4;
    EXPECT_TRUE(melee(a, t));
    // A's hit provokes O1, and O1's hit in turn provokes A, which has 336 as well. The chain ends
    // there because both have now used their allowance.
    EXPECT_EQ(trace, (std::vector<std::string>{"A>T 1", "O1>T 67", "A>T 67"}));
    // Once a round each.
    trace.clear();
    a.btl.act_lv = 4;
    EXPECT_TRUE(melee(a, t));
    EXPECT_EQ(trace, std::vector<std::string>{"A>T 1"});
    // A maneuver's greater feat: every threat but the actor strikes.
    trace.clear();
    // Gives O1 its allowance back after the earlier blow. O2 has not used its own yet, so both can
    // answer the maneuver.
    o1.btl.aoo_made = 0;
    do_act_t c(a, order_at(92, t));
    c.mnv_hit = {&t};
    act_follow_ups(c);
    EXPECT_EQ(trace, (std::vector<std::string>{"O1>T 3", "O2>T 3"}));
}

// With an actor of level 4, Low at level 3 is below it and takes condition 32. Peer at 8 is
// exactly twice the level and takes the lesser 30, while High at 9 is past the limit and takes
// neither.
TEST_F(FollowTest, BattleFuryFrightensLowerFoesAndRallieAllies)
{
    unit_t& a = add("A", 0, {4, 4});
    a.lv = 4;
    a.pwrs.add(361, false), a.pwrs.add(1535, false);
    unit_t& low = add("Low", 1, {8, 8});
    low.lv = 3;
    unit_t& peer = add("Peer", 1, {0, 8});
    peer.lv = 8;
    unit_t& high = add("High", 1, {8, 0});
    high.lv = 9;
    unit_t& near = add("Near", 0, {5, 5});
    // The modifier sets how long the rally lasts: 2 gives a duration of 5, and Weak's -5 gives 1
    // instead of zero or less.
    near.drv[static_cast<size_t>(drv_abi_mod + 2)] = 2;
    unit_t& weak = add("Weak", 0, {3, 3});
    weak.drv[static_cast<size_t>(drv_abi_mod + 2)] = -5;
    // Far is three cells from A and gets no rally, though the foes four cells away are within the
    // fury's other effect.
    unit_t& far = add("Far", 0, {4, 7});
    do_act_t c(a, order_at(343, a));
    EXPECT_TRUE(act_follow_ups(c));
    ASSERT_TRUE(low.conds.has(32));
    EXPECT_EQ(low.conds.conds.at(32).src, &a);
    EXPECT_EQ(low.conds.conds.at(32).str, u_skl_total(a, 20) + 10);
    EXPECT_TRUE(peer.conds.has(30));  // up to twice the actor's level
    EXPECT_FALSE(high.conds.has(30) || high.conds.has(32));
    for (const unit_t* e : {&low, &peer}) {
        const int32_t d = e->conds.conds.at(e == &low ? 32 : 30).dur;
        EXPECT_TRUE(d >= 1 && d <= 6) << d;
    }
    ASSERT_TRUE(near.conds.has(1343));
    EXPECT_EQ(near.conds.conds.at(1343).dur, 5);
    EXPECT_EQ(weak.conds.conds.at(1343).dur, 1);
    EXPECT_FALSE(far.conds.has(1343));
    // Both effects must put the log's nesting back, or later lines would come out indented.
    EXPECT_EQ(log_level, 0);
    const std::string log = log_text();
    EXPECT_NE(log.find("<c=y>Terrible Fury</c>: \n    Low: "), std::string::npos) << log;
    EXPECT_NE(log.find("<c=y>Rallying Fury</c>: "), std::string::npos);
}

TEST_F(FollowTest, BattleFuryAffectingNobodyLeavesNoLine)
{
    unit_t& a = add("A", 0, {4, 4});
    a.pwrs.add(361, false), a.pwrs.add(1535, false);
    unit_t& high = add("High", 1, {8, 0});
    high.lv = 9;
    unit_t& ally = add("Ally", 0, {5, 4});
    // The player cancels the choice: nobody rallies either.
    std::vector<std::string> offered;
    // Returning false stands for a cancelled choice. The hook also records who was offered, which
    // shows that only the ally was listed.
    follow_hooks().multi_sel = [&](const std::vector<unit_t*>& from, const Str& title, int32_t flags,
                                   std::vector<unit_t*>&) {
        for (const unit_t* u : from)
            offered.push_back(narrow(u->name));
        EXPECT_EQ(narrow(title), "Rallying Fury");
        EXPECT_EQ(flags, 4096);
        return false;
    };
    // Text already in the buffer shows that the log ends exactly as it began: a heading for an
    // effect that touched nobody must not remain, and earlier text must not be lost with it.
    log_buf() += u"before ";
    do_act_t c(a, order_at(343, a));
    EXPECT_TRUE(act_follow_ups(c));
    EXPECT_EQ(offered, std::vector<std::string>{"Ally"});
    EXPECT_FALSE(ally.conds.has(1343));
    EXPECT_EQ(log_text(), "before ");
    EXPECT_EQ(log_level, 0);
    // The AI plays an enemy's fury: every ally, nobody asked.
    unit_t& foe = add("Foe", 1, {7, 0});
    unit_t& pal = add("Pal", 1, {7, 1});
    foe.pwrs.add(1535, false);
    offered.clear();
    do_act_t ai(foe, order_at(343, foe));
    act_follow_ups(ai);
    // The selection hook is still installed, so an empty list proves that it was not called for
    // the enemy's fury.
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(pal.conds.has(1343));
    // Picked by the player: only the chosen ones.
    follow_hooks().multi_sel = [&](const std::vector<unit_t*>& from, const Str&, int32_t, std::vector<unit_t*>& out) {
        out = from;
        return true;
    };
    // The first context is used again. The cancelled run left no condition on Ally, so the one
    // found now comes from this choice.
    act_follow_ups(c);
    EXPECT_TRUE(ally.conds.has(1343));
}

// The companion depends on the spell having reached its caster and on standing beside it, or two
// cells off under hr_share_spls. The listener depends on its picked spell, on a range of 3 cells
// and on not having been reached already.
TEST_F(FollowTest, SpellsReachCompanionsAndListeners)
{
    struct row_t {
        const char* what;
        std::function<void(unit_t& a, unit_t& cmp, unit_t& lis, do_act_t& c)> set;
        std::vector<std::string> given;
        int32_t listens_to = fx::spl_self;  // the spell the listener picked for power 1618
    };
    const row_t rows[] = {
        {"companion beside, listener", [](unit_t&, unit_t&, unit_t&, do_act_t&) {}, {"Cmp", "Lis"}},
        {"companion two cells off", [](unit_t&, unit_t& m, unit_t&, do_act_t&) { m.pos = {6, 4}; }, {"Lis"}},
        {"... under hr_share_spls",
         [](unit_t&, unit_t& m, unit_t&, do_act_t&) { m.pos = {6, 4}, hr_share_spls = 1; },
         {"Cmp", "Lis"}},
        {"companion down", [](unit_t&, unit_t& m, unit_t&, do_act_t&) { m.hp = 0; }, {"Lis"}},
        {"the spell missed its caster",
         [](unit_t&, unit_t&, unit_t&, do_act_t& c) { c.reached_units.clear(); },
         {"Lis"}},
        {"listener already reached",
         [](unit_t&, unit_t&, unit_t& l, do_act_t& c) { c.reached_units.push_back(&l); },
         {"Cmp"}},
        {"listener beyond 3 cells", [](unit_t&, unit_t&, unit_t& l, do_act_t&) { l.pos = {8, 4}; }, {"Cmp"}},
        {"listener picked another spell", [](unit_t&, unit_t&, unit_t&, do_act_t&) {}, {"Cmp"}, fx::spl_bolt},
    };
    for (const row_t& r : rows) {
        // One row sets this global to 1, so it is cleared before each row. Otherwise the later
        // rows would run under the wider reach.
        hr_share_spls = 0;
        log_reset();
        btl_st().units.clear();
        unit_t& a = add("A", 0, {4, 4});
        unit_t& m = add("Cmp", 0, {5, 4});
        // Exactly three cells from A, the edge of the listener's range. The row that moves it to
        // {8, 4} puts it one cell beyond.
        unit_t& l = add("Lis", 0, {1, 4});
        l.pwrs.add(1618, false);
        l.pwrs.opts_add(1618, r.listens_to);
        // The hook holds a reference to this row's companion, so it has to be installed again for
        // every row.
        follow_hooks().companions = [&m](const unit_t&) { return std::vector<unit_t*>{&m}; };
        std::vector<std::string> given;
        // Records the receivers instead of applying anything, so the test sees who is given the
        // spell and not what the spell does.
        follow_hooks().give_conds = [&](do_act_t&, atk_info_t&, const roll_res_t& rr, unit_t& t) {
            EXPECT_EQ(rr.flags, rr_hit);
            given.push_back(narrow(t.name));
        };
        do_act_t c(a, order_at(fx::spl_self, a));
        c.atks.emplace_back();
        c.reached_units = {&a};
        r.set(a, m, l, c);
        act_follow_ups(c);
        EXPECT_EQ(given, r.given) << r.what;
    }
    // The log is reset at the start of each row, so this reads the last row's text, where the
    // companion still shares the spell.
    const std::string log = log_text();
    EXPECT_NE(log.find("Shared Spells: "), std::string::npos) << log;
}

// The game's own road of a shared spell: the caster's animal companion beside it and a listener
// that picked the spell both take the spell's condition, with its duration.
TEST_F(FollowTest, ASelfSpellGivesItsConditionToTheCompanionAndTheListener)
{
    // A hook left installed would replace the very code under test, so the test stops at once if
    // one is set.
    ASSERT_FALSE(follow_hooks().companions) << "the game's own road";
    ASSERT_FALSE(follow_hooks().give_conds) << "the game's own road";
    unit_t& a = add("A", 0, {4, 4});
    unit_t& l = add("Lis", 0, {1, 4});
    l.pwrs.add(1618, false);
    l.pwrs.opts_add(1618, fx::spl_self);
    // The summons list owns the companion, while the unit list below gets a plain pointer to the
    // same unit. It has to be in both.
    btl_st().summons.push_back(make_unit(u_spec_t(0, {5, 4})));
    unit_t& m = *btl_st().summons.back();
    m.name = Str(u"Cmp");
    // With no companions hook, the summoner and the power that called it are what tie this unit to
    // A as its animal companion.
    m.btl.sum.summoner = &a;
    m.btl.sum.pwr = fid::pwr_anm_cmp;
    btl_st().units.push_back(&m);
    do_act_t c(a, order_at(fx::spl_self, a));
    // The attack carries condition 1343 with a duration of 4, and both receivers must end up with
    // the same 4.
    c.atks.emplace_back().conds.emplace_back().set_dur(1343, &a, 0, 4, 0, 0);
    c.reached_units = {&a};
    act_follow_ups(c);
    for (const unit_t* u : {&m, &l}) {
        ASSERT_TRUE(u->conds.has(1343)) << narrow(u->name);
        EXPECT_EQ(u->conds.conds.at(1343).dur, 4) << narrow(u->name);
    }
}

TEST_F(FollowTest, CaughtJavelinIsThrownBackFromTheMainHandAndTheHandsComeBack)
{
    unit_t& a = add("A", 0, {4, 4});
    unit_t& c = add("C", 1, {4, 7});
    wield(c, fx::tpl_sword);
    c.eqpts.eqps[1] = itm2_t(fx::tpl_whip, 1);
    // Added last, so that units.back() below finds it. It caught a javelin too, but with 0 hp it
    // must not throw.
    add("Gone", 1, {8, 8}).hp = 0;
    do_act_t ctx(a, order_at(3, c));
    ctx.throw_back = {{&c, fx::tpl_javelin}, {btl_st().units.back(), fx::tpl_javelin}};
    EXPECT_TRUE(act_follow_ups(ctx));
    EXPECT_EQ(trace, std::vector<std::string>{"C>A 1"});
    // One entry for the single throw, recorded while it happened: the javelin in the first hand
    // and nothing in the other two places. The sword and the whip are therefore put aside first
    // and restored afterwards.
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands[0], (std::array<int32_t, 3>{fx::tpl_javelin, 0, 0}));
    EXPECT_EQ(c.eqpts.eqps[0].id, fx::tpl_sword);
    EXPECT_EQ(c.eqpts.eqps[1].id, fx::tpl_whip);
    // The throw uses a forced slot, and -1 means none is set. A slot left behind would carry over
    // into later attacks.
    EXPECT_EQ(btl_forced_slot, -1);
    // A fallen thrower gets nothing back.
    trace.clear();
    a.hp = 0;
    act_return_missiles(ctx);
    EXPECT_TRUE(trace.empty());
}

// Plays cleaves, random picks and counter rolls from one seed. Trace and log must match word for
// word, so a draw that depends on anything but the seed shows up here.
TEST_F(FollowTest, SameSeedSameTraceAndNoSlotLeftSet)
{
    const auto fight = [&](int seed) {
        trace.clear();
        log_reset();
        // Everything a fight touches is rebuilt inside the lambda, since state kept from the first
        // run would make the second differ under the same seed.
        btl_st().units.clear();
        unit_t& a = add("A", 0, {4, 4});
        unit_t& t = add("T", 1, {5, 4}, 4);
        for (pt_t p : {pt_t{3, 4}, pt_t{4, 5}, pt_t{3, 3}}) {
            unit_t& e = add("E", 1, p);
            e.drv[32] = 50;
        }
        a.pwrs.add(51, false), a.pwrs.add(52, false);
        follow_hooks().ai_lv = [](const unit_t&) { return 1; };
        // T has 4 hp, so a hit for 4 drops it and sets off the cleaves. The AI level of 1 makes
        // their targets come from the generator.
        dmg[&a] = 4;
        rnd_seed(seed);
        melee(a, t);
        // A miss: the missed one may strike back.
        dmg[&a] = 0;
        a.btl.act_lv = 4;
        melee(a, *btl_st().units.back());
        EXPECT_EQ(btl_forced_slot, -1);
        EXPECT_EQ(log_level, 0);
        return std::make_pair(trace, log_text());
    };
    for (int seed : {5, 6, 7}) {
        const auto one = fight(seed);
        // Each fight plays two melee orders, so fewer than two blows would mean that one of them
        // never ran and the comparison proved little.
        EXPECT_GE(one.first.size(), 2u);
        EXPECT_EQ(fight(seed), one) << "seed " << seed;
    }
}

}  // namespace btl_follow_test
