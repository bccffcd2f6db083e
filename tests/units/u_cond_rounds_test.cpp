// Tests of condition rounds: count-downs, the end of a turn, periodic saves and their effects,
// per-round damage and healing, grips on small battle rows, the battle-wide check of grips and
// links, the start-of-turn order with its hit-point stops, and units that went away.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "rules/pwr.h"
#include "u_cond_fixture.h"

namespace {

// Records this file adds: 20 charmed, 63 silenced, 70 counting at the start of the turn, 71/72
// dealing fire or type-1024 damage every round, 73 re-savable, 78..87 periodic diseases.
const char* const rnd_conds_lua = R"(
conds_data[20] = { k = 'charm', n = 'Charmed', dur = 3 }
conds_data[63] = { k = 'silence', n = 'Silenced', dur = 5, def = 4 }
conds_data[70] = { k = 'dazzle', n = 'Dazzled', dur = 3, flags = 0x8000000 }
conds_data[71] = { k = 'burn', n = 'Burning', dur = 3, dmg_tps = 0x20 }
conds_data[72] = { k = 'bleed', n = 'Bleeding', dur = 3, dmg_tps = 1024 }
conds_data[73] = { k = 'frozen', n = 'Frozen', dur = 4, def = 4, flags = 0x400 }
for id = 78, 87 do
  conds_data[id] = { k = 'dis' .. id, n = 'Disease ' .. id, dur = 'perm', def = 2, dc = id - 60, flags = 0x100000 }
end
pwrs2 = {
  [98] = { k = 'hold_atk', n = 'Crushing hold' },
  [283] = { k = 'fury_a', n = 'Wounded fury' },
  [284] = { k = 'fury_b', n = 'Deep fury' },
  [288] = { k = 'hurt', n = 'Hurt reaction', func = 70 },
  [292] = { k = 'g292', n = 'Squeeze' },
  [293] = { k = 'g293', n = 'Crush' },
  [294] = { k = 'g294', n = 'Choke' },
  [295] = { k = 'g295', n = 'Constrict' },
  [296] = { k = 'g296', n = 'Blood drain' },
  [342] = { k = 'resave', n = 'Second chance' },
  [491] = { k = 'tether', n = 'Tether', cost = 3, rng = 2 },
  [2400] = { k = 'grip_dmg', n = 'Grip damage' },
  [2402] = { k = 'rake', n = 'Rake' },
}
take_effect = 'takes effect'
break_grap = 'breaks the grip'
failed = 'failed'
continued_log = 'still silenced'
)";

// Damage the fixture's battle services took: from, to, amount, types and kind.
struct hit_t {
    // Null when the condition that dealt the damage names no source, as for the entry of 42 in the
    // round damage test.
    unit_t* src;
    unit_t* to;
    // For hits that came through apply_dmg_by this is the sum of the terms' bonuses; for hits
    // through dmg_amount it is the plain number passed in.
    int32_t amount;
    // The type bits of a hit's terms joined with OR. Hits through dmg_amount record 0 here and in
    // kind, so the two routes can be told apart.
    uint32_t types;
    int32_t kind;
};

// Replaces the hooks of the round code with recorders: a save takes its result from a script, and
// damage is written to a list and taken straight off the unit's hit points. A test sets conditions
// by hand, runs one step, then compares the lists and what is left on the units. Tests needing
// more replace a hook for themselves.
class UCondRndTest : public UCondTest {
protected:
    void SetUp() override
    {
        UCondTest::SetUp();
        // Rounds work on figures set by hand: no calculator behind the conditions' recalculations.
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        // The hooks are one global object, so the set found here is kept for TearDown to put back.
        saved_rnd_hooks_ = u_cond_rnd_hooks();
        // Starting from default hooks means a test meets just those installed below and its own,
        // with nothing left from the test before.
        u_cond_rnd_hooks() = u_cond_rnd_hooks_t();
        // The script has to run before the loads below, which are what turn the Lua tables into
        // the records used by the tests.
        ASSERT_TRUE(run(rnd_conds_lua));
        conds_reset();
        load_conds();
        load_pwrs();
        // The lambda reads the member at the time of the call, so a test can move the battle on by
        // assigning to round between two steps.
        cond_hooks().btl_round = [this] { return round; };
        u_cond_hooks().btl_units = [this] { return units; };
        // Subtracts without a floor, so a unit's hit points can drop below zero in a test; the
        // code under test has to treat that like death.
        u_cond_hooks().dmg_amount = [this](unit_t* src, unit_t& u, int32_t n) {
            hits.push_back({src, &u, n, 0, 0});
            u.hp -= n;
        };
        u_cond_rnd_hooks_t& h = u_cond_rnd_hooks();
        // Takes the next scripted result. With the script used up the save fails, but its
        // arguments are recorded all the same, so a test can check for a save without scripting
        // it.
        h.save_throw = [this](unit_t&, int32_t def, int32_t dc, const Str& label) {
            save_args.push_back({def, dc});
            save_labels.push_back(u8(label));
            if (script.empty())
                return false;
            const bool ok = script.front();
            script.erase(script.begin());
            return ok;
        };
        // Folds a whole damage list into one hit. A list with bonuses 3 and 100 is recorded as a
        // single hit of 103, which shows at once whether a caller passed on the first term or all
        // of them.
        h.apply_dmg_by = [this](unit_t* src, unit_t& u, const dmg_vec_t& list, int32_t kind) {
            int32_t sum = 0;
            uint32_t types = 0;
            for (const dmg_term_t& t : list) {
                sum += t.bonus;
                types |= t.types;
                term_flags.push_back(t.flags);
            }
            hits.push_back({src, &u, sum, types, kind});
            u.hp -= sum;
        };
    }
    void TearDown() override
    {
        // The hooks put in by the tests hold references to the fixture and to local variables of
        // the test body, so they must be gone before those objects are used through them again.
        u_cond_rnd_hooks() = saved_rnd_hooks_;
        UCondTest::TearDown();
    }

    // Places units on a small battle map: rows split by '/', each letter the unit of that letter at
    // its column and row; '*' puts H and T on one cell. The units join the battle.
    void place(const std::string& map, const std::map<char, unit_t*>& by_letter)
    {
        // Each call starts a new battle list, so a table test can place the units of its next row
        // without those of the last one.
        units.clear();
        int32_t x = 0, y = 0;
        for (char c : map) {
            if (c == '/') {
                ++y;
                x = 0;
                continue;
            }
            // Both letters must be in by_letter here, since at() throws for one that is not.
            if (c == '*') {
                by_letter.at('H')->pos = {x, y};
                by_letter.at('T')->pos = {x, y};
            } else if (by_letter.count(c)) {
                // Characters without a unit, such as '.', just take up a column. "H./.T" puts H at
                // (0, 0) and T at (1, 1).
                by_letter.at(c)->pos = {x, y};
            }
            ++x;
        }
        // Units join in the order of their letters, not of their cells: "UH" lists H before U. A
        // unit whose letter is not on the map joins as well, at the position it already had.
        for (const auto& [c, u] : by_letter)
            units.push_back(u);
    }
    // A grip made by hand: t held by each holder, each holder's 57 naming t with a value.
    static void grip(unit_t& t, const std::vector<unit_t*>& hs, int32_t value = 4)
    {
        // The entry of 58 can name one source, so it takes the first holder; the full list is in
        // holders. The entries are written straight into the maps, so none of the opening blows of
        // a normal application happen.
        t.conds.conds[58] = app(58, hs.empty() ? nullptr : hs[0], 0, 10000);
        t.conds.holders = hs;
        // The value belongs to the holder's 57, not to the 58 of the held unit: it is the damage
        // that this holder deals on the held unit's turn.
        for (unit_t* h : hs)
            h->conds.conds[57] = app(57, &t, value, 10000);
    }
    // Folds "still there" and "ended" into one number, so a whole run of counts can be compared as
    // a list.
    static int32_t dur_or_gone(const unit_t& u, int32_t id)
    {
        const cond_app_t* a = u.conds.find(id);
        return a != nullptr ? a->dur : -1;
    }

    int32_t round = 1;
    // Pointers to units owned by the test bodies; the fixture never deletes them.
    std::vector<unit_t*> units;
    std::vector<bool> script;  // save outcomes in order (false once used up)
    std::vector<std::pair<int32_t, int32_t>> save_args;  // (defence index, difficulty)
    std::vector<std::string> save_labels;
    std::vector<hit_t> hits;
    // One entry for each term, not for each hit, in the order in which the terms arrived.
    std::vector<uint32_t> term_flags;

private:
    u_cond_rnd_hooks_t saved_rnd_hooks_;
};

// A condition counts at one end of the turn: 70, whose record has flag 0x8000000, at the start and
// 42 at the end. A count takes one round off and ends the condition when none is left. So 42 with
// 3 rounds over "SESEE" reads 3, 2, 2, 1, -1: both 'S' counts leave it alone and the third 'E'
// ends it.
TEST_F(UCondRndTest, CountDownSequences)
{
    // Counts: 'S' the start of the turn, 'E' its end; after each, the duration or -1 once ended.
    const struct {
        const char* name;
        // The skip mark in flags uses up one count of the condition's own kind without touching
        // the duration; a count of the other kind does not spend it. That is why "SEEEE" from 3
        // gives 3, 3, 2, 1, -1.
        int32_t id, dur, flags;
        const char* counts;
        std::vector<int32_t> want;
    } rows[] = {
        {"end kind counts at the end only", 42, 3, 0, "SESEE", {3, 2, 2, 1, -1}},
        {"start kind counts at the start only", 70, 2, 0, "ESES", {2, 1, 1, -1}},
        {"skip mark spent by its own kind", 42, 3, cif_skip_once, "SEEEE", {3, 3, 2, 1, -1}},
        {"skip mark of a start kind", 70, 1, cif_skip_once, "ESS", {1, 1, -1}},
        {"100 rounds never count", 42, 100, 0, "EEE", {100, 100, 100}},
        {"battle long never counts", 42, dur_btl, 0, "EE", {dur_btl, dur_btl}},
        {"99 rounds do", 42, 99, 0, "E", {98}},
        {"concentration code ends at its first count", 42, dur_co_cl, 0, "SE", {dur_co_cl, -1}},
        {"area code likewise", 70, dur_area, 0, "S", {-1}},
        {"no rounds left ends", 42, 0, 0, "E", {-1}},
        {"1350 is left to its source", 1350, 1, 0, "EEE", {1, 1, 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        prep(u);
        cond_app_t a = app(r.id, nullptr, 0, r.dur, r.flags);
        u.conds.conds[r.id] = a;
        // The second condition must have another id than the tested one, so it is 41 when 42 is
        // tested. Its 50 rounds outlast the longest row of five counts.
        u.conds.conds[42 == r.id ? 41 : 42] = app(42 == r.id ? 41 : 42, nullptr, 0, 50);  // a bystander
        std::vector<int32_t> got;
        for (const char* c = r.counts; *c; ++c) {
            u.conds.count_down(*c == 'E');
            got.push_back(dur_or_gone(u, r.id));
        }
        EXPECT_EQ(got, r.want);
        // Once the tested condition has ended just the bystander may be left; before that both are
        // there. A count that removed the wrong entry would show here.
        EXPECT_EQ(u.conds.conds.size(), got.back() == -1 ? 1u : 2u);
    }
}

// Several conditions can run out in the same count, and the walk has to go on after removing one.
// The places of the three names in the log show the order in which they ended.
TEST_F(UCondRndTest, CountDownEndsEveryExpiredOneOfItsKindInIdOrder)
{
    unit_t u;
    prep(u);
    // Added from the highest id down, so that ending them in the order of insertion would turn the
    // log round.
    for (int32_t id : {42, 41, 40})
        u.conds.conds[id] = app(id, nullptr, 0, 1);
    // With 0 rounds it would end at a count of its own kind, so its survival shows that the kind
    // is checked before the duration.
    u.conds.conds[70] = app(70, nullptr, 0, 0);  // the other kind waits for its own count
    u.conds.count_down_end();
    EXPECT_EQ(held(u), std::vector<int32_t>{70});
    const std::string log = log_text();
    EXPECT_LT(log.find("Add if"), log.find("Dur add"));
    EXPECT_LT(log.find("Dur add"), log.find("Plain"));
}

// 1350 sits on the target but is counted on the turns of the unit that caused it. From 2 rounds
// the source's first turn leaves 1 and its second ends it. A source with no hit points ends it at
// once, even with 50 rounds left.
TEST_F(UCondRndTest, EndOfTurnCountsAndKeeps1350ByItsSource)
{
    const struct {
        const char* name;
        int32_t src_hp, dur, turns;
        std::vector<int32_t> want;  // 1350's duration after each of the source's turns
    } rows[] = {
        {"counted by the source", 10, 2, 3, {1, -1, -1}},
        {"source dead: ends at once", 0, 50, 1, {-1}},
        {"no rounds left", 10, 0, 1, {-1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t src, t, other;
        prep(src, 5, r.src_hp);
        prep(t);
        prep(other);
        // Nothing on the source points to the units it affects, so they are reached through the
        // battle's list; a unit left out of it would keep its 1350.
        units = {&src, &t, &other};
        t.conds.conds[1350] = app(1350, &src, 0, r.dur);
        // Held by another unit and caused by t, so the turn of src must leave its duration as it
        // was.
        other.conds.conds[1350] = app(1350, &t, 0, r.dur);  // not this source's
        src.conds.conds[42] = app(42, nullptr, 0, 9);
        std::vector<int32_t> got;
        for (int32_t i = 0; i < r.turns; ++i) {
            u_end_turn_conds(src);
            got.push_back(dur_or_gone(t, 1350));
        }
        EXPECT_EQ(got, r.want);
        EXPECT_EQ(dur_or_gone(other, 1350), r.dur);
        // A dead unit's own durations stand still.
        EXPECT_EQ(dur_or_gone(src, 42), r.src_hp > 0 ? 9 - r.turns : 9);
    }
}

// A save is due when the rounds since the stamp divide by five, and the entry counts successes in
// a row: 78 ends at the second, 79 at the third. For 79 the results yes, no, yes, yes, yes give 1,
// 0, 1, 2 and then the end, with the failure also bringing on 34.
TEST_F(UCondRndTest, PeriodicSavesEveryFifthRound)
{
    // The entry's value is the round stamp: with 2 the rounds since are the round itself.
    const struct {
        const char* name;
        int32_t id;
        std::vector<int32_t> rounds;
        // Used up by saves, not by rounds: the row with rounds 4, 6, 9 and 10 throws once, in
        // round 10, and leaves its second result unused.
        std::vector<bool> saves;
        std::vector<int32_t> want_saves;  // the entry's count after each round, -1 once ended
        size_t want_34;                   // effects applied (34 held when 1 or more)
    } rows[] = {
        {"two in a row end a disease", 78, {5, 10}, {true, true}, {1, -1}, 0},
        {"79 needs three", 79, {5, 10, 15}, {true, true, true}, {1, 2, -1}, 0},
        {"a failure resets the count", 79, {5, 10, 15, 20, 25}, {true, false, true, true, true}, {1, 0, 1, 2, -1}, 1},
        {"only on multiples of five", 78, {4, 6, 9, 10}, {true, true}, {0, 0, 0, 1}, 0},
        {"round zero counts too", 78, {0}, {false}, {0}, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u, src;
        prep(u);
        prep(src);
        u.conds.conds[r.id] = app(r.id, &src, 2, 99999);
        // Assigning the script also drops results that the row before did not use, which would
        // otherwise shift this row's saves.
        script = r.saves;
        save_args.clear();
        std::vector<int32_t> got;
        for (int32_t rd : r.rounds) {
            round = rd;
            u.conds.periodic_saves();
            const cond_app_t* a = u.conds.find(r.id);
            got.push_back(a ? a->saves : -1);
        }
        EXPECT_EQ(got, r.want_saves);
        EXPECT_EQ(u.conds.has(34), r.want_34 > 0);
        ASSERT_FALSE(save_args.empty());
        // Both figures come from the record: def is 2 and dc is the id less 60, so 78 is saved
        // against at 18 and 79 at 19.
        EXPECT_EQ(save_args[0], (std::pair<int32_t, int32_t>{2, r.id - 60}));
        EXPECT_NE(save_labels[0].find("Disease"), std::string::npos);
        // The effect keeps the source of the disease, not the sick unit. For a row without 34, get
        // still has to answer with a null source.
        EXPECT_EQ(u.conds.get(34).src, u.conds.has(34) ? &src : nullptr);
    }
}

// The table maps a disease to the conditions it brings. The expected values are not written down
// but replayed: the same seed is set before the effect and again before the test's own rolls.
TEST_F(UCondRndTest, PeriodicEffectsRollTheirTable)
{
    // Each row: the conditions given and the sides of the die that sets each value, in order.
    const struct {
        int32_t id;
        std::vector<std::pair<int32_t, int32_t>> gives;
    } rows[] = {
        {78, {{34, 6}}}, {79, {{34, 4}}}, {81, {{35, 8}}}, {82, {{35, 3}, {36, 3}}}, {83, {{36, 6}}},
        {84, {{36, 6}}}, {85, {{36, 4}}}, {86, {{37, 4}}}, {87, {{38, 6}}}, {25, {}}, {42, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        unit_t u, src;
        prep(u);
        rnd_seed(4242);
        cond_periodic_effect(r.id, &src, u);
        // The replay matches when the effect draws once for each condition, in the order of the
        // row. For 82 the first d3 belongs to 35 and the second to 36; a further draw between them
        // would shift the second value.
        rnd_seed(4242);
        std::vector<int32_t> want_ids;
        for (const auto& [cond, sides] : r.gives) {
            const int32_t v = rnd() % sides + 1;
            EXPECT_EQ(u.conds.get(cond).value, v);
            EXPECT_EQ(u.conds.get(cond).src, &src);
            want_ids.push_back(cond);
        }
        // Also covers the rows without conditions, 25 and 42, where the unit must end up with
        // nothing at all.
        EXPECT_EQ(held(u), want_ids);
    }
    // 80: strength damage 1d4, and charm as well on a roll of 2 or more.
    for (int32_t seed = 1, seen = 0; seen != 3 && seed < 200; ++seed) {
        rnd_seed(seed);
        // Looks ahead at the roll this seed will give, to find one seed for a roll of 1 and one
        // for a roll of 2 to 4. Bit 1 of seen marks the first case and bit 2 the second, so the
        // loop is done at 3.
        const int32_t roll = rnd() % 4 + 1;
        if ((seen & (roll == 1 ? 1 : 2)) != 0)
            continue;
        seen |= roll == 1 ? 1 : 2;
        SCOPED_TRACE(roll);
        unit_t u;
        prep(u);
        // The look-ahead used up a number, so the seed is set again for the effect to get the same
        // roll.
        rnd_seed(seed);
        cond_periodic_effect(80, nullptr, u);
        EXPECT_EQ(u.conds.get(34).value, roll);
        EXPECT_EQ(u.conds.has(20), roll >= 2);
    }
}

// The damage of all conditions comes first, in the order of their ids, and the regained hit points
// after it. From 30 the unit loses 5 to 42, then 2d4+1 to 71, and gets 3 back.
TEST_F(UCondRndTest, RoundDamageAndHealing)
{
    unit_t u, src;
    prep(u, 5, 30);
    u.drv[121] = 40;
    u.drv[122] = 3;  // hit points regained per round
    u.drv[123] = 2;  // of them from powers
    u.conds.conds[71] = app(71, &src, dice_plus_code(2, 4, 1), 3);
    // The value can hold a coded dice roll instead of a plain number; the one here stands for
    // 2d4+1 and is rolled when the damage is dealt.
    cond_app_t over = app(42, nullptr, 5, 3);
    // Types set on the entry itself, which let it deal damage of type 0x10 whatever its record
    // says.
    over.dmg_tps_over = 0x10;
    u.conds.conds[42] = over;
    rnd_seed(99);
    u.conds.round_damage();
    rnd_seed(99);
    // The two dice are added, so it does not matter which of the calls the compiler makes first.
    const int32_t rolled = rnd() % 4 + 1 + rnd() % 4 + 1 + 1;
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].src, nullptr);  // 42 first, by its own types
    EXPECT_EQ(hits[0].amount, 5);
    EXPECT_EQ(hits[0].types, 0x10u);
    EXPECT_EQ(hits[0].kind, 2);
    EXPECT_EQ(hits[1].src, &src);
    EXPECT_EQ(hits[1].amount, rolled);
    EXPECT_EQ(hits[1].types, 0x20u);
    EXPECT_EQ(u.hp, 30 - 5 - rolled + 3);
    EXPECT_NE(log_text().find("Raging"), std::string::npos);

    // Regained per round: only below the maximum, hr less hr_pwr with turn bit 0.
    const struct {
        // Temporary points count when deciding whether to heal, not for the limit. With a maximum
        // of 40, 30 + 10 is full and gains nothing, while 30 + 9 is not and gains the whole 3, to
        // 33. At 39 the gain is cut to 1. With the turn bit set, 3 less 2 gives 31.
        int32_t hp, tmp, bits, want_hp;
    } heal_rows[] = {{30, 0, 0, 33}, {30, 0, 1, 31}, {30, 10, 0, 30}, {39, 0, 0, 40}, {30, 9, 0, 33}};
    for (const auto& r : heal_rows) {
        SCOPED_TRACE(r.hp * 100 + r.tmp * 10 + r.bits);
        unit_t v;
        prep(v, 5, r.hp);
        v.drv[121] = 40;
        v.drv[122] = 3;
        // Without the turn bit this figure must play no part, so it is set to 7, more than the 3
        // regained: subtracting it by mistake would spoil the result.
        v.drv[123] = r.bits ? 2 : 7;
        v.tmp_hp = r.tmp;
        v.btl.turn_bits = static_cast<uint32_t>(r.bits);
        v.conds.round_damage();
        EXPECT_EQ(v.hp, r.want_hp);
    }
}

// The walk checks hit points after a condition's damage. Here 42 takes the last 6 of 6, so 71
// deals nothing and the 5 points of regaining do not bring the unit back.
TEST_F(UCondRndTest, RoundDamageStopsAtDeathAnd1485Guards)
{
    unit_t u;
    prep(u, 5, 6);
    u.drv[121] = 40;
    u.drv[122] = 5;
    u.conds.conds[42] = [] {
        cond_app_t a = app(42, nullptr, 6, 3);
        a.dmg_tps_over = 0x10;
        return a;
    }();
    u.conds.conds[71] = app(71, nullptr, 4, 3);
    u.conds.round_damage();
    EXPECT_EQ(hits.size(), 1u);  // 71 never reached
    EXPECT_EQ(u.hp, 0);          // and no healing

    hits.clear();
    unit_t w;
    prep(w);
    w.conds.conds[72] = app(72, nullptr, 4, 3);
    // With 1485 held, the type-1024 damage of 72 is not dealt at all: no hit reaches the hook,
    // rather than a hit of zero.
    w.conds.conds[1485] = app(1485);
    w.conds.round_damage();
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(w.hp, 20);
}

TEST_F(UCondRndTest, Save63Aura1465AndResave342)
{
    // 63: a will save against the entry's strength.
    for (bool ok : {true, false}) {
        unit_t u;
        prep(u);
        cond_app_t a = app(63, nullptr, 0, 5);
        // The difficulty is taken from the entry, 17 here, while the defence index 4 comes from
        // the record of 63.
        a.str = 17;
        u.conds.conds[63] = a;
        script = {ok};
        save_args.clear();
        u.conds.save_63();
        EXPECT_EQ(save_args, (std::vector<std::pair<int32_t, int32_t>>{{4, 17}}));
        // A success ends the condition. A failure keeps it and writes the continued_log text.
        EXPECT_EQ(u.conds.has(63), !ok);
        EXPECT_EQ(log_text().find("still silenced") != std::string::npos, !ok);
    }

    // 1465: condition 24 for every living unit within two cells but the source and the immune.
    unit_t a, src, near, far, dead, immune;
    for (unit_t* p : {&a, &src, &near, &far, &dead, &immune})
        prep(*p);
    dead.hp = 0;
    immune.imms = {12};
    // Puts a at (0, 0), n at (2, 0), s at (0, 1), i at (2, 1), d at (0, 2) and f at (3, 3). So n
    // is just inside the two cells and f just outside, while s, i and d are near enough and must
    // be left out for other reasons.
    place("a.n/s.i/d../...f", {{'a', &a}, {'s', &src}, {'n', &near}, {'i', &immune}, {'d', &dead}, {'f', &far}});
    cond_app_t aura = app(1465, &src, 0, 5);
    aura.str = 13;
    a.conds.conds[1465] = aura;
    saves.clear();
    a.conds.aura_stench();
    EXPECT_TRUE(near.conds.has(24));
    EXPECT_EQ(near.conds.get(24).src, &src);
    for (unit_t* p : {&a, &src, &far, &dead, &immune})
        EXPECT_FALSE(p->conds.has(24));
    // A single save for five units left out shows that they are passed over before any throw, not
    // spared by its result. Its difficulty is the strength of the aura's entry.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0][1], 13);

    // 342: a new save against each re-savable condition one round after it took hold.
    unit_t r;
    prep(r);
    // Due means that the rounds left are one fewer than in the record: 3 of 4.
    r.conds.conds[73] = app(73, nullptr, 0, 3);   // record duration 4: due
    r.conds.conds[3] = app(3, nullptr, 0, 3);     // not re-savable
    r.conds.conds[42] = app(42, nullptr, 0, 4);   // not re-savable either
    // The first call, without the power, must leave this result for the second, where it ends 73.
    script = {true};
    save_args.clear();
    r.conds.resave_second_will();
    EXPECT_TRUE(save_args.empty());  // without the power nothing happens
    r.pwrs.add(342, false);
    r.conds.resave_second_will();
    EXPECT_EQ(save_args, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}}));
    EXPECT_FALSE(r.conds.has(73));
    EXPECT_TRUE(r.conds.has(3));
}

// Applying 58 first deals the holder's attack damage, then a rake if the holder has 2402, and ties
// the two units together only if the target lives. With 6 hit points and blows of 3 the rake
// kills, so neither 58 nor 57 is set.
TEST_F(UCondRndTest, GripTakesHoldAfterTheOpeningBlows)
{
    const struct {
        const char* name;
        int32_t t_hp;        // the held unit's hit points
        int32_t blow;        // damage of the holder's attack breakdown
        bool rake;           // the holder has 2402
        bool want_grip;
        size_t want_hits;
    } rows[] = {
        {"grip holds", 30, 3, false, true, 1},
        {"with a rake", 30, 3, true, true, 2},
        {"the first blow kills", 3, 3, true, false, 1},
        {"the rake kills", 6, 3, true, false, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t h, t;
        prep(h);
        prep(t, 5, r.t_hp);
        if (r.rake)
            h.pwrs.add(2402, false);
        hits.clear();
        term_flags.clear();
        std::vector<int32_t> asked;
        u_cond_rnd_hooks().atk_dmg = [&](const unit_t&, int32_t act, int32_t flags, dmg_vec_t& out) {
            // Packs the action and the flags into one number: action 2 with flags 256 gives 2256,
            // which must be the first request.
            asked.push_back(act * 1000 + flags);
            dmg_term_t term, more;
            term.bonus = r.blow;
            // Differs from the 0x8 expected of the rake, so the check below proves that the rake
            // sets its own flags on the term it borrows.
            term.flags = 0x6;
            more.bonus = 100;
            // The attack's whole breakdown, or a list whose first term is the rake's.
            out = flags == 256 ? dmg_vec_t{term} : dmg_vec_t{term, more};
            return true;
        };
        cond_app_t a = app(58, &h, 7, 10000, cif_own_roll);
        a.apply(t);
        EXPECT_EQ(hits.size(), r.want_hits);
        EXPECT_EQ(asked.front(), 2256);
        if (r.rake && r.want_hits == 2) {
            EXPECT_EQ(term_flags.back(), 0x8u);
            EXPECT_EQ(hits.back().amount, r.blow);  // the first term only
        }
        EXPECT_EQ(t.conds.has(58), r.want_grip);
        EXPECT_EQ(h.conds.has(57), r.want_grip);
        EXPECT_EQ(t.conds.holders, r.want_grip ? std::vector<unit_t*>{&h} : std::vector<unit_t*>{});
        if (r.want_grip) {
            EXPECT_EQ(h.conds.get(57).src, &t);
            // The value given with 58 is handed on to the holder's 57, where the damage on later
            // turns takes it from.
            EXPECT_EQ(h.conds.get(57).value, 7);
        }
    }
}

// The two sides must stay in step. Ending a holder's 57 takes that holder off the list, and 58
// goes with the last of them; ending 58 frees all the holders at once.
TEST_F(UCondRndTest, GripEndsOnBothSides)
{
    unit_t h1, h2, t;
    for (unit_t* p : {&h1, &h2, &t})
        prep(*p);
    grip(t, {&h1, &h2});
    h1.conds.end(57, 1);
    EXPECT_EQ(t.conds.holders, std::vector<unit_t*>{&h2});
    EXPECT_TRUE(t.conds.has(58));
    h2.conds.end(57, 1);
    EXPECT_TRUE(t.conds.holders.empty());
    EXPECT_FALSE(t.conds.has(58));

    // Made anew, since the first half has taken the grip apart from the holders' side.
    grip(t, {&h1, &h2});
    t.conds.end(58, 1);
    EXPECT_FALSE(h1.conds.has(57));
    EXPECT_FALSE(h2.conds.has(57));
    EXPECT_TRUE(t.conds.holders.empty());
}

// A grip needs a distance of exactly one cell, straight or diagonal, with both units alive and the
// holder within reach. Holders are checked one by one: in "H.TG" H is two cells from T and drops
// out, while G keeps 58 going.
TEST_F(UCondRndTest, GripsOnBattleRows)
{
    // H (and G) hold T; after the battle-wide check: T's 58, its holders, H's 57.
    const struct {
        const char* name;
        const char* map;
        bool h_dead, h_away, t_dead, with_g;
        bool want58;
        std::vector<char> want_holders;
        bool want_h57;
    } rows[] = {
        {"adjacent", "HT", false, false, false, false, true, {'H'}, true},
        {"diagonal", "H./.T", false, false, false, false, true, {'H'}, true},
        {"two cells away", "H.T", false, false, false, false, false, {}, false},
        {"same cell", "*", false, false, false, false, false, {}, false},
        {"dead holder", "HT", true, false, false, false, false, {}, false},
        {"holder out of reach", "HT", false, true, false, false, false, {}, false},
        {"held unit dead", "HT", false, false, true, false, false, {}, false},
        {"one of two holders steps away", "H.TG", false, false, false, true, true, {'G'}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t h, g, t;
        for (unit_t* p : {&h, &g, &t})
            prep(*p);
        std::map<char, unit_t*> by{{'H', &h}, {'T', &t}};
        if (r.with_g)
            by['G'] = &g;
        place(r.map, by);
        grip(t, r.with_g ? std::vector<unit_t*>{&h, &g} : std::vector<unit_t*>{&h});
        if (r.h_dead)
            h.hp = 0;
        if (r.h_away) {
            h.conds.conds[101] = app(101);
            // An entry written straight into the map does not change the flags worked out from the
            // conditions, so they are brought up to date by hand.
            h.conds.upd_flags();
        }
        if (r.t_dead)
            t.hp = 0;
        conds_check_links();
        EXPECT_EQ(t.conds.has(58), r.want58);
        std::vector<unit_t*> want;
        for (char c : r.want_holders)
            want.push_back(by.at(c));
        EXPECT_EQ(t.conds.holders, want);
        EXPECT_EQ(h.conds.has(57), r.want_h57);
        if (r.with_g) {
            EXPECT_TRUE(g.conds.has(57));
        }
    }
}

// Here t has neither 58 nor a list of holders, so the pass over held units finds nothing. The 57
// stays while the unit it names is one cell away and goes once it names F, three cells away.
TEST_F(UCondRndTest, HolderLosesAStray57)
{
    // A 57 whose held unit no longer lists it: the second pass drops it by distance.
    unit_t h, t, far;
    for (unit_t* p : {&h, &t, &far})
        prep(*p);
    place("HT.F", {{'H', &h}, {'T', &t}, {'F', &far}});
    h.conds.conds[57] = app(57, &t, 4, 10000);
    conds_check_links();
    EXPECT_TRUE(h.conds.has(57));
    h.conds.get(57).src = &far;
    conds_check_links();
    EXPECT_FALSE(h.conds.has(57));
}

// A held unit first tries to get free, and if it stays held the holders deal the value of their
// 57. Of the three just h hurts: g cannot act and z has a value of 0, so 20 becomes 16.
TEST_F(UCondRndTest, HeldUnitsTurn)
{
    const struct {
        const char* name;
        bool has1499, helpless, breaks;
        bool want58;
        int32_t want_hp;  // after the holders' damage (57 values 4 and 0, G cannot act)
    } rows[] = {
        {"1499 always breaks free", true, false, false, false, 20},
        {"breaks free on the check", false, false, true, false, 20},
        {"fails and is squeezed", false, false, false, true, 16},
        {"helpless: no attempt, squeezed", false, true, true, true, 16},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t h, g, z, t;
        for (unit_t* p : {&h, &g, &z, &t})
            prep(*p);
        // The difficulty is the highest of the holders' figures, 18, and it comes from g although
        // g cannot act.
        h.drv[47] = 15;  // defence 5 of each holder
        g.drv[47] = 18;
        z.drv[47] = 11;
        grip(t, {&h, &g, &z});
        z.conds.get(57).value = 0;
        g.conds.conds[3] = app(3);  // held: cannot act
        g.conds.upd_flags();
        if (r.has1499)
            t.conds.conds[1499] = app(1499);
        if (r.helpless) {
            t.conds.conds[32] = app(32);
            t.conds.upd_flags();
        }
        std::vector<std::pair<int32_t, int32_t>> checks;
        u_cond_rnd_hooks().atk_val = [](const unit_t&, int32_t kind) { return kind == 6 ? 7 : 0; };
        // Records before answering, so the row of the helpless unit, whose check would succeed,
        // can show that no check was made.
        u_cond_rnd_hooks().d20_chk = [&](unit_t&, int32_t v, int32_t dc, const Str&) {
            checks.push_back({v, dc});
            return r.breaks;
        };
        floats.clear();
        u_held_round(t);
        EXPECT_EQ(t.conds.has(58), r.want58);
        EXPECT_EQ(h.conds.has(57), r.want58);
        EXPECT_EQ(t.hp, r.want_hp);
        const bool tried = !r.has1499 && !r.helpless;
        const std::vector<std::pair<int32_t, int32_t>> want_checks =
            tried ? std::vector<std::pair<int32_t, int32_t>>{{7, 18}} : std::vector<std::pair<int32_t, int32_t>>{};
        EXPECT_EQ(checks, want_checks);
        // The text belongs to an attempt that failed; a unit that could not try, or got free
        // through 1499, must not show it.
        EXPECT_EQ(!floats.empty() && floats.back() == UCondTest::t(u"failed"), tried && !r.breaks);
    }
    // With no holder left 58 just goes.
    unit_t t;
    prep(t);
    t.conds.conds[58] = app(58);
    u_held_round(t);
    EXPECT_FALSE(t.conds.has(58));
}

// One extra effect is picked by rank, not added up: 293 comes before 292 and 296, and both 292 and
// 295 before 294. 293 and 295 take 10 of the 20 hit points, 292 and 294 take 5, and 296 moves 5
// from the held unit to the holder. The order to attack follows in every row, even without a
// power.
TEST_F(UCondRndTest, HoldersTurn)
{
    const struct {
        const char* name;
        std::vector<int32_t> pwrs;
        bool trait7;
        int32_t want_t_hp, want_h_hp;
        bool want_attack;
    } rows[] = {
        {"293 before the others", {292, 293, 296}, false, 10, 10, false},
        {"292", {292, 294}, false, 15, 10, false},
        {"295", {295, 294}, false, 10, 10, false},
        {"294", {294}, false, 15, 10, false},
        {"296 drains", {296}, false, 15, 15, false},
        {"296 not from trait 7", {296}, true, 20, 10, false},
        {"98 attacks", {98}, false, 17, 10, true},
        {"nothing", {}, false, 20, 10, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t h, t;
        prep(h, 5, 10);
        // Leaves room above the 10 hit points, so the 5 drained by 296 are not cut off by the
        // maximum.
        h.drv[121] = 30;
        prep(t);
        place("HT", {{'H', &h}, {'T', &t}});
        grip(t, {&h});
        for (int32_t p : r.pwrs)
            h.pwrs.add(p, false);
        if (r.trait7)
            t.traits = {7};
        bool attacked = false;
        u_cond_rnd_hooks().atk_dmg = [&](const unit_t&, int32_t, int32_t, dmg_vec_t& out) {
            attacked = true;
            dmg_term_t term;
            term.bonus = 3;
            out = {term};
            return true;
        };
        std::vector<std::pair<int32_t, int32_t>> orders;
        u_cond_rnd_hooks().do_order = [&](unit_t&, int32_t act, pt_t cell, int32_t flags) {
            orders.push_back({act, flags});
            // The order must be aimed at the cell of the held unit, which is column 1 in "HT".
            EXPECT_EQ(cell.x, 1);
        };
        u_holder_round(h);
        EXPECT_EQ(t.hp, r.want_t_hp);
        EXPECT_EQ(h.hp, r.want_h_hp);
        EXPECT_EQ(attacked, r.want_attack);
        EXPECT_EQ(orders, (std::vector<std::pair<int32_t, int32_t>>{{2, 0x200}}));
    }
    // No turn for a holder that cannot act, nor against a dead held unit.
    hits.clear();
    unit_t h, t;
    prep(h);
    prep(t);
    grip(t, {&h});
    h.pwrs.add(293, false);
    h.conds.conds[3] = app(3);
    h.conds.upd_flags();
    u_holder_round(h);
    // The holder is made able to act again, so that the second call can be stopped by nothing but
    // the death of the held unit.
    h.conds.conds.erase(3);
    h.conds.upd_flags();
    t.hp = 0;
    u_holder_round(h);
    EXPECT_TRUE(hits.empty());
}

// Temporary points are added before comparing with half the maximum. With 284 a unit gets 1284 at
// half or below, 1283 between half and full, and nothing at full; with 283 alone it gets 1283 at
// half or below. So 8 + 3 of 20 is 11 and gives 1283, not 1284.
TEST_F(UCondRndTest, HitPointConditionsAtHalf)
{
    const struct {
        const char* name;
        std::vector<int32_t> pwrs;
        int32_t max, hp, tmp;
        std::vector<int32_t> want;
    } rows[] = {
        {"284 at half", {284}, 20, 10, 0, {1284}},
        {"284 one above half", {284}, 20, 11, 0, {1283}},
        {"284 at full", {284}, 20, 20, 0, {}},
        {"284 counts temporary points", {284}, 20, 8, 3, {1283}},
        {"284 odd maximum at half", {284}, 21, 10, 0, {1284}},
        {"284 odd maximum one above", {284}, 21, 11, 0, {1283}},
        {"283 at half", {283}, 20, 10, 0, {1283}},
        {"283 one above half", {283}, 20, 11, 0, {}},
        {"both: 284 decides", {283, 284}, 20, 10, 0, {1284}},
        {"neither", {}, 20, 1, 0, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        prep(u, 5, r.hp);
        u.drv[121] = r.max;
        u.tmp_hp = r.tmp;
        for (int32_t p : r.pwrs)
            u.pwrs.add(p, false);
        u_hp_conds(u);
        EXPECT_EQ(held(u), r.want);
        for (int32_t id : r.want)
            EXPECT_EQ(u.conds.get(id).src, &u);
    }
    // Hurt reactions wait for the unit's next turn.
    unit_t u;
    prep(u);
    u.pwrs.add(288, false);
    // 288 is not applied here but queued, so the unit holds no condition yet; round_step applies
    // the queue on its next turn.
    u_hp_conds(u);
    EXPECT_TRUE(u.conds.conds.empty());
    ASSERT_EQ(u.conds.pending.size(), 1u);
    EXPECT_EQ(u.conds.pending[0].id, pwr_cond_id(288));
    EXPECT_EQ(u.conds.pending[0].flags, cif_own_roll | cif_pending);
}

// The check treats the two kinds differently. 102 needs a living source within reach that sees the
// unit. 1491 needs a living source within range, where a diagonal costs more than a straight step:
// two columns and one row apart is too far, although two columns alone are not.
TEST_F(UCondRndTest, LinksAndRangesOfTheBattleCheck)
{
    const struct {
        const char* name;
        int32_t id;
        const char* map;
        bool src_dead, src_away, sees;
        bool want;
    } rows[] = {
        {"link kept", 102, "S.U", false, false, true, true},
        {"link: source dead", 102, "SU", true, false, true, false},
        {"link: source out of reach", 102, "SU", false, true, true, false},
        {"link: out of sight", 102, "SU", false, false, false, false},
        {"1491 at range", 1491, "S.U", false, false, true, true},
        {"1491 at range diagonally too far", 1491, "S../..U", false, false, true, false},
        {"1491 diagonally inside", 1491, "S./.U", false, false, true, true},
        {"1491 source dead", 1491, "SU", true, false, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t s, u;
        prep(s);
        prep(u);
        place(r.map, {{'S', &s}, {'U', &u}});
        u.conds.conds[r.id] = app(r.id, &s, 0, 5);
        if (r.src_dead)
            s.hp = 0;
        if (r.src_away) {
            s.conds.conds[101] = app(101);
            s.conds.upd_flags();
        }
        u_cond_rnd_hooks().sees = [&](const unit_t& src, pt_t cell) {
            EXPECT_EQ(&src, &s);
            // Sight is asked from the source towards the cell of the unit that holds the
            // condition, not the other way round.
            EXPECT_EQ(cell.x, u.pos.x);
            return r.sees;
        };
        conds_check_links();
        EXPECT_EQ(u.conds.has(r.id), r.want);
    }
}

// Hooks along the way write a word each, so the list shows the order of the steps. Hit points are
// checked after the conditions' damage, after the grip and after the automatic action; a death at
// one of them ends the turn there, before the count-down and the queue.
TEST_F(UCondRndTest, RoundStepOrderAndHitPointStops)
{
    // Where the unit dies decides which later steps run.
    const struct {
        const char* name;
        const char* dies_in;  // "" none, "damage", "held", "1180"
        bool gripped;         // gripped units take no automatic action
        std::vector<std::string> want;
    } rows[] = {
        {"all steps", "", false, {"resave", "damage", "save", "63", "1180", "pending", "1086"}},
        {"gripped", "", true, {"resave", "damage", "save", "63", "held", "pending", "1086"}},
        {"dies of its conditions", "damage", false, {"resave", "damage"}},
        {"dies in the grip", "held", true, {"resave", "damage", "save", "63", "held"}},
        {"dies in its automatic action", "1180", false, {"resave", "damage", "save", "63", "1180"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string dies = r.dies_in;
        unit_t u, h;
        prep(u);
        prep(h);
        place("UH", {{'U', &u}, {'H', &h}});
        std::vector<std::string> seen;
        u.pwrs.add(342, false);
        u.conds.conds[73] = app(73, nullptr, 0, 3);   // re-save due
        u.conds.conds[71] = app(71, nullptr, 2, 3);   // burns for 2
        u.conds.conds[78] = app(78, nullptr, 2, 99999);
        // With the stamp 2 on the entry of 78, round 5 makes its periodic save due.
        round = 5;
        u.conds.conds[63] = app(63, nullptr, 0, 9);
        u.conds.conds[1180] = app(1180, nullptr, 0, 9);
        u.conds.conds[70] = app(70, nullptr, 0, 1);   // counts at the start: ends
        if (r.gripped) {
            grip(u, {&h});
            // A value above zero is needed here, as a holder with 0 deals no damage and the "held"
            // step would leave no trace.
            h.conds.get(57).value = 3;
        }
        u.conds.pending.push_back(app(41, nullptr, 0, 4, cif_own_roll | cif_pending));
        u_cond_rnd_hooks_t& hk = u_cond_rnd_hooks();
        hk.save_throw = [&](unit_t&, int32_t def, int32_t dc, const Str&) {
            // The saves are told apart by their arguments. 18 is the difficulty of 78. The re-save
            // and the one for 63 share defence 4, so the re-save is also known by being the first
            // step of all.
            seen.push_back(def == 4 && dc == 0 && seen.size() == 0 ? "resave" : dc == 18 ? "save" : "63");
            return false;
        };
        hk.apply_dmg_by = [&](unit_t*, unit_t& t, const dmg_vec_t&, int32_t) {
            seen.push_back("damage");
            if (dies == "damage")
                t.hp = 0;
        };
        u_cond_hooks().dmg_amount = [&](unit_t*, unit_t& t, int32_t) {
            seen.push_back("held");
            if (dies == "held")
                t.hp = 0;
        };
        // The unit must fail to get free, or the holders would not squeeze and the step could not
        // kill it.
        hk.d20_chk = [](unit_t&, int32_t, int32_t, const Str&) { return false; };
        hk.act_frenzy = [&](unit_t& t) {
            seen.push_back("1180");
            if (dies == "1180")
                t.hp = 0;
        };
        hk.song_calm_check = [&](unit_t&) {
            // Runs in the last step, when 41 must already have left the queue and 70 must have
            // been counted out. Either one coming later would write "no pending" instead.
            seen.push_back(u.conds.has(41) && !u.conds.has(70) ? "pending" : "no pending");
            seen.push_back("1086");
        };
        u.conds.round_step();
        EXPECT_EQ(seen, r.want);
        // Count-down and the waiting applications only on a turn that went on.
        const bool on = dies.empty();
        // A turn cut short by death leaves 70 with its one round and 41 still in the queue.
        EXPECT_EQ(u.conds.has(70), !on);
        EXPECT_EQ(u.conds.pending.empty(), on);
        if (on) {
            // The mark belongs to the wait; an entry that has taken hold must not carry it.
            EXPECT_EQ(u.conds.get(41).flags & cif_pending, 0);
        }
    }
}

TEST_F(UCondRndTest, AutomaticActionOnlyWhenFreeToAct)
{
    // 0 stands for no blocker, 32 makes the unit helpless and 58 has it gripped. The action of
    // 1180 may happen in the first case alone.
    for (int32_t blocker : {0, 32, 58}) {
        SCOPED_TRACE(blocker);
        unit_t u, h;
        prep(u);
        prep(h);
        u.conds.conds[1180] = app(1180, nullptr, 0, 9);
        if (blocker == 58)
            grip(u, {&h});
        else if (blocker != 0)
            u.conds.conds[blocker] = app(blocker, nullptr, 0, 9);
        u.conds.upd_flags();
        int acts = 0;
        u_cond_rnd_hooks().act_frenzy = [&](unit_t&) { ++acts; };
        // Keeps the grip in place, so the row for 58 does not depend on a roll.
        u_cond_rnd_hooks().d20_chk = [](unit_t&, int32_t, int32_t, const Str&) { return false; };
        u.conds.round_step();
        EXPECT_EQ(acts, blocker == 0 ? 1 : 0);
    }
}

// Hooks called in the middle of a walk may end conditions, add new ones or queue more. The walks
// must go by what was there when they began and look again whether an entry still exists before
// using it.
TEST_F(UCondRndTest, ConditionsGoneDuringTheWalks)
{
    // The damage of 71 ends 72 and brings 34: 72 is skipped, 34 is not walked.
    unit_t u;
    prep(u, 5, 50);
    u.conds.conds[71] = app(71, nullptr, 2, 3);
    u.conds.conds[72] = app(72, nullptr, 2, 3);
    u_cond_rnd_hooks().apply_dmg_by = [&](unit_t*, unit_t& t, const dmg_vec_t& list, int32_t) {
        hits.push_back({nullptr, &t, list[0].bonus, list[0].types, 2});
        t.conds.end(72, 1);
        cond_app_t a = app(34, nullptr, 1, 3);
        // Gives 34 damage types of its own, so it would deal a second hit if the walk took in
        // entries added on the way.
        a.dmg_tps_over = 0x1;
        t.conds.add(a, false);
    };
    u.conds.round_damage();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].types, 0x20u);

    // A failed save's effect and a save that ends a later disease: the later one gets no save.
    unit_t v;
    prep(v);
    for (int32_t id : {78, 79, 80})
        v.conds.conds[id] = app(id, nullptr, 2, 99999);
    round = 5;
    u_cond_rnd_hooks().save_throw = [&](unit_t& t, int32_t, int32_t dc, const Str&) {
        save_args.push_back({0, dc});
        t.conds.end(80, 1);
        return false;
    };
    v.conds.periodic_saves();
    // The save for 78 removes 80, so 79 at 19 is the last one thrown and no save at 20 follows.
    EXPECT_EQ(save_args, (std::vector<std::pair<int32_t, int32_t>>{{0, 18}, {0, 19}}));
    EXPECT_TRUE(v.conds.has(34));

    // Waiting applications that queue another one during the walk keep it for the next turn.
    unit_t w;
    prep(w);
    w.conds.pending.push_back(app(42, nullptr, 0, 4, cif_own_roll | cif_pending));
    u_cond_hooks().btl_cond_hook = [&](unit_t& t, int32_t id, bool started) {
        // Limited to the start of 42, so that the start of 41 does not queue yet another entry.
        if (started && id == 42)
            t.conds.add_pending(app(41, nullptr, 0, 4, cif_own_roll | cif_pending));
    };
    w.conds.round_step();
    EXPECT_TRUE(w.conds.has(42));
    // The queue has to be taken over before it is worked through: 41, added while 42 was taking
    // hold, must neither be applied in the same turn nor be lost when the old entries are cleared.
    ASSERT_EQ(w.conds.pending.size(), 1u);
    EXPECT_EQ(w.conds.pending[0].id, 41);
}

// Conditions and holder lists keep plain pointers, which stay behind when a unit is deleted. The
// code has to recognise such a pointer by its address, without reading through it, and drop the
// entry.
TEST_F(UCondRndTest, GoneUnitsInGripsAndLinks)
{
    debug_capture_t dbg;
    unit_t t, h2, linked, ranged;
    for (unit_t* p : {&t, &h2, &linked, &ranged})
        prep(*p);
    auto gone = std::make_unique<unit_t>();
    prep(*gone);
    // The unit to be deleted comes first, so it is both in the list of holders and the source of
    // 58 itself; h2 has to keep the grip going without it.
    grip(t, {gone.get(), &h2});
    linked.conds.conds[102] = app(102, gone.get(), 0, 0);
    ranged.conds.conds[1491] = app(1491, gone.get(), 0, 5);
    h2.conds.conds[57] = app(57, &t, 4, 10000);
    place("TH", {{'T', &t}, {'H', &h2}});
    // These two have no place on the map but must be in the battle's list, or the check would not
    // look at their conditions.
    units.push_back(&linked);
    units.push_back(&ranged);
    // From here on four pointers to the deleted unit remain: in the holders and the 58 of t, in
    // 102 and in 1491.
    gone.reset();

    u_cond_rnd_hooks().d20_chk = [](unit_t&, int32_t, int32_t, const Str&) { return false; };
    u_held_round(t);  // the gone holder neither counts for the check nor deals damage
    // 20 less the 4 of h2; a share from the deleted holder would leave 12.
    EXPECT_EQ(t.hp, 16);
    conds_check_links();
    EXPECT_EQ(t.conds.holders, std::vector<unit_t*>{&h2});
    EXPECT_TRUE(t.conds.has(58));
    EXPECT_FALSE(linked.conds.has(102));
    EXPECT_FALSE(linked.conds.has(103));  // no aftermath from a unit that is gone
    EXPECT_FALSE(ranged.conds.has(1491));
    EXPECT_TRUE(dbg.has(u"no longer exists"));

    // A 57 naming a gone unit ends without touching it; 58 ending with a gone holder likewise.
    auto gone_t = std::make_unique<unit_t>();
    unit_t h3;
    prep(h3);
    h3.conds.conds[57] = app(57, gone_t.get(), 4, 10000);
    gone_t.reset();
    // Ending a 57 normally takes the holder off the held unit's list, which must be left out when
    // that unit no longer exists.
    h3.conds.end(57, 1);
    EXPECT_FALSE(h3.conds.has(57));
    auto gone_h = std::make_unique<unit_t>();
    grip(t, {gone_h.get(), &h2});
    gone_h.reset();
    // Freeing the holders has to pass over the deleted one and still reach h2 behind it in the
    // list.
    t.conds.end(58, 1);
    EXPECT_FALSE(h2.conds.has(57));
    EXPECT_TRUE(t.conds.holders.empty());
}

}  // namespace
