// Tests of the conditions part: stacking, start and end effects, removal notices, the combined
// flags and their tests, and the one holder of condition 1567.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/sound.h"
#include "base/str_fmt.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "support/hook_census_gen.h"
#include "support/plain_unit_names.h"
#include "support/test_env.h"
#include "u_cond_fixture.h"

namespace {

using UCondsTest = UCondTest;

// Held + applied -> held: ids, and the surviving entry's value, duration, giver and strength.
TEST_F(UCondsTest, StackingTable)
{
    // Two givers that serve purely as addresses: a row tells from want_src whether the surviving
    // entry kept its first giver or took the second one's. Permanent 24 is the clearest case, as
    // both applications last 99999 and just the giver &a_src shows that the second was refused.
    unit_t a_src, b_src;
    struct row_t {
        const char* name;
        // The entries held beforehand go straight into the map, so neither stacking nor start
        // effects touch them. That lets a row begin with 30 and 31 side by side, a pair that
        // adding them in turn would reduce to 31.
        std::vector<cond_app_t> before;
        cond_app_t applied;
        std::vector<int32_t> want_held;
        // These figures belong to the entry found under want_id, which need not be the id applied:
        // a second 22 ends up as 23, and a 30 refused under 31 leaves 31 with its 8 rounds. An
        // entry with no giver has want_src null.
        int32_t want_id, want_value, want_dur;
        unit_t* want_src;
    };
    // Takes the application by value, so fn can set the fields that app() has no argument for
    // (str, flags_over) inside the row's initialiser.
    auto with = [](cond_app_t a, auto fn) {
        fn(a);
        return a;
    };
    const row_t rows[] = {
        {"22 becomes 23", {app(22)}, app(22), {23}, 23, 0, 3, nullptr},
        {"31 replaces 30", {app(30)}, app(31), {31}, 31, 0, 3, nullptr},
        {"30 refused under 31", {app(31, nullptr, 0, 8)}, app(30), {31}, 31, 0, 8, nullptr},
        {"32 drops the first weaker form", {app(30), app(31)}, app(32), {31, 32}, 32, 0, 3, nullptr},
        {"permanent refused a second time", {with(app(24, &a_src, 0, 99999), [](cond_app_t& a) { a.str = 5; })},
         with(app(24, &b_src, 0, 99999), [](cond_app_t& a) { a.str = 9; }), {24}, 24, 0, 99999, &a_src},
        {"sum flag adds values, longer duration", {app(34, &a_src, 2, 4)}, app(34, &b_src, 3, 2), {34}, 34, 5, 4, &b_src},
        {"plain keeps the larger value", {app(42, nullptr, 2, 2)}, app(42, nullptr, 3, 4), {42}, 42, 3, 4, nullptr},
        {"plain: a zero value keeps the held", {app(42, nullptr, 3, 2)}, app(42, nullptr, 0, 1), {42}, 42, 3, 2, nullptr},
        {"flags over make values add", {app(42, nullptr, 2)}, with(app(42, nullptr, 3), [](cond_app_t& a) { a.flags_over = 0x80000; }),
         {42}, 42, 5, 3, nullptr},
        {"add-if with entry flag 0x80", {app(40, nullptr, 2)}, app(40, nullptr, 3, 3, cif_own_roll | cif_val_add), {40}, 40, 5, 3, nullptr},
        {"add-if without", {app(40, nullptr, 2)}, app(40, nullptr, 3), {40}, 40, 3, 3, nullptr},
        {"durations add", {app(41, nullptr, 0, 3)}, app(41, nullptr, 0, 4), {41}, 41, 0, 7, nullptr},
        {"strength value adds", {app(10, nullptr, 5)}, app(10, nullptr, 5), {10}, 10, 10, 3, nullptr},
        {"but never for 11", {app(11, nullptr, 5)}, app(11, nullptr, 4), {11}, 11, 5, 3, nullptr},
        {"57 stays as held", {app(57, &a_src, 1)}, app(57, &b_src, 9, 9), {57}, 57, 1, 3, &a_src},
        {"shape replaces shape", {app(60, nullptr, 100)}, app(61, nullptr, 200), {61}, 61, 200, 3, nullptr},
        {"same shape again", {app(60, nullptr, 100)}, app(60, nullptr, 300), {60}, 60, 300, 3, nullptr},
        {"exclusive pair", {app(13, nullptr, 1), app(42)}, app(33, nullptr, 2), {33, 42}, 33, 2, 3, nullptr},
        {"unknown id stored", {}, app(9999, nullptr, 4), {9999}, 9999, 4, 3, nullptr},
        {"sums never wrap", {app(34, nullptr, INT32_MAX - 1)}, app(34, nullptr, 5), {34}, 34, INT32_MAX, 3, nullptr},
    };
    // How same-id entries merge, in numbers: 34 sums values, 2 + 3 = 5, and keeps the longer of 4
    // and 2 rounds; 42 keeps the larger value, 3 over 2, unless flags_over makes it add; 41 sums
    // durations, 3 + 4 = 7. Sums stop at INT32_MAX, so INT32_MAX - 1 plus 5 does not turn
    // negative.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        prep(u);
        for (const auto& a : r.before)
            u.conds.conds[a.id] = a;
        // One add() has to do both jobs: settle which ids remain, then merge what is left. For the
        // exclusive pair, 33 pushes out 13 but leaves the unrelated 42, so held() gives 33 and 42.
        u.conds.add(r.applied, true);
        EXPECT_EQ(held(u), r.want_held);
        // The reference is taken after the add, since the add may have erased or moved the entry
        // that was there before.
        const cond_app_t& got = u.conds.get(r.want_id);
        EXPECT_EQ(got.value, r.want_value);
        EXPECT_EQ(got.dur, r.want_dur);
        EXPECT_EQ(got.src, r.want_src);
    }
}

// Merging treats the fields differently. The pool keeps the larger figure, 30 over the new 10,
// while damage type, strength and giver come from the newer application. Both values are 0 here,
// so the value rule plays no part.
TEST_F(UCondsTest, MergeTakesNewGiverTypeLargerPoolAndKeepFlag)
{
    unit_t giver;
    unit_t u;
    prep(u);
    cond_app_t first = app(42);
    first.pool = 30;
    first.dmg_tp = 2;
    u.conds.store(first);
    // Two extra flags are offered so that the test can tell a selective take-over from a plain OR
    // or a copy: cif_keep must arrive on the held entry and cif_skip_once must not.
    cond_app_t again = app(42, &giver, 0, 3, cif_own_roll | cif_keep | cif_skip_once);
    again.pool = 10;
    again.dmg_tp = 5;
    again.str = 17;
    u.conds.add(again, false);
    const cond_app_t& got = u.conds.get(42);
    EXPECT_EQ(got.pool, 30);
    EXPECT_EQ(got.dmg_tp, 5);
    EXPECT_EQ(got.str, 17);
    EXPECT_EQ(got.src, &giver);
    EXPECT_EQ(got.flags, cif_own_roll | cif_keep);  // only 0x40 is taken over
}

// Both hooks write into one list, so the test checks order as well as content. A shape's powers
// must be gone before the next shape's are added; otherwise the removal, which names no shape,
// could take the new ones too.
TEST_F(UCondsTest, ShapesSwapTheirPowers)
{
    std::vector<std::string> calls;
    u_cond_hooks().add_form_pwrs = [&](unit_t&, int32_t pwr, int32_t mon) {
        calls.push_back("add " + std::to_string(pwr) + " " + std::to_string(mon));
    };
    u_cond_hooks().del_form_pwrs = [&](unit_t&) { calls.push_back("del"); };
    unit_t u;
    prep(u);
    // The application's value reaches the hook as the mon argument and its pwr as the power: value
    // 100 with power 7 is recorded as "add 7 100".
    cond_app_t a = app(60, nullptr, 100);
    a.pwr = 7;
    u.conds.add(a, false);
    cond_app_t b = app(61, nullptr, 200);
    b.pwr = 8;
    // Replacing 60 by 61 gives "del" and then "add 8 200", without an explicit end of 60.
    u.conds.add(b, false);
    u.conds.end(61, 0);
    u.conds.add(a, false);
    // Clearing the whole set must undo a held shape just as end() does, hence the last "del" in
    // the list.
    u.conds.clear();
    EXPECT_EQ(calls, (std::vector<std::string>{"add 7 100", "del", "add 8 200", "del", "add 7 100", "del"}));
}

// Sound and announcement go together in the table: 16, 17 and 57 give neither. For the others the
// sound is the condition's own if it exists, else the good or bad one, so 22 plays "cond_sick"
// while 42 falls back to "cond_bad".
TEST_F(UCondsTest, StoreNoticeSoundsAndAnnouncement)
{
    std::vector<int32_t> announced;
    // The colour is checked inside the hook, so a wrong one fails at the announcement that carried
    // it.
    u_cond_hooks().announce = [&](unit_t&, const cond_app_t& a, uint32_t colour) {
        announced.push_back(a.id);
        EXPECT_EQ(colour, 0xFFF8F8EEu);
    };
    // The set names the sounds that count as present. Without this entry 22 would have no sound of
    // its own to find.
    snds.insert("cond_sick");
    const struct {
        int32_t id;
        const char* sound;  // null: none
    } rows[] = {{42, "cond_bad"}, {10, "cond_good"}, {22, "cond_sick"}, {16, nullptr}, {17, nullptr}, {57, nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        played.clear();
        announced.clear();
        unit_t u;
        prep(u);
        u.conds.store(app(r.id));
        if (r.sound == nullptr) {
            EXPECT_TRUE(played.empty());
            EXPECT_TRUE(announced.empty());
        } else {
            EXPECT_EQ(played, std::vector<std::string>{r.sound});
            EXPECT_EQ(announced, std::vector<int32_t>{r.id});
        }
    }
    // No sound files at all: the notice still goes out, silently.
    snds.clear();
    played.clear();
    announced.clear();
    unit_t u;
    prep(u);
    u.conds.store(app(42));
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(announced, std::vector<int32_t>{42});
}

// The flags given to end() act as bits: 1 asks for one recalculation, 2 silences the notice and 4
// keeps the line but leaves out the unit's name. Conditions 16 and 57 print no line even with
// flags 0.
TEST_F(UCondsTest, EndingAndRemovalNotices)
{
    const plain_unit_names_t plain;  // the lines below name units without their side colour
    const struct {
        int32_t id;
        int32_t flags;
        bool want_line;
        bool want_name;
        int want_recalcs;
    } rows[] = {
        {42, 0, true, true, 0},
        {42, 1, true, true, 1},
        {42, 2, false, false, 0},
        {42, 4, true, false, 0},
        {16, 0, false, false, 0},
        {57, 0, false, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.id << " flags " << r.flags);
        log_reset();
        recalcs = 0;
        unit_t u;
        prep(u);
        u.conds.store(app(r.id));
        // A second reset, after the store, because the store may write its own notice, and a name
        // in it would be taken for the name in the removal line.
        log_reset();
        // The return value says whether something was held. The same call is repeated further
        // down, where it must give false and write nothing.
        EXPECT_TRUE(u.conds.end(r.id, r.flags));
        EXPECT_FALSE(u.conds.has(r.id));
        EXPECT_EQ(log_text().find(t(u"removed")) != std::string::npos, r.want_line) << log_text();
        EXPECT_EQ(log_text().find("Ana: ") != std::string::npos, r.want_name) << log_text();
        EXPECT_EQ(recalcs, r.want_recalcs);
        // Ending what is not held changes nothing.
        log_reset();
        EXPECT_FALSE(u.conds.end(r.id, r.flags));
        EXPECT_TRUE(log_text().empty());
    }
}

// Five ids go in and 3 come back: 99 was not held, and the second 42 finds the first already gone.
// So a caller may pass a fixed list with duplicates or absent ids and still trust the count.
TEST_F(UCondsTest, EndListCountsHeldAndRecalculatesOnce)
{
    unit_t u;
    prep(u);
    u.conds.store(app(42));
    u.conds.store(app(10));
    u.conds.store(app(9999));  // an id no record knows is stored and ended like any other
    recalcs = 0;
    EXPECT_EQ(u.conds.end_list({42, 99, 10, 42, 9999}, 1), 3);
    // The recalculation flag applies to the list as a whole. Three conditions end, yet the figures
    // are worked out once, after the list rather than per condition.
    EXPECT_EQ(recalcs, 1);
    EXPECT_TRUE(held(u).empty());
}

// A single unit runs through all the steps, so later ones start with whatever the earlier ones
// left. Keep that in mind when adding a step: the checks after the first look at single ids, not
// at the full held list.
TEST_F(UCondsTest, StartAndEndEffects)
{
    // Captured by reference, so setting the two counts to 0 further down changes what the hooks
    // report without installing them again.
    int dropped = 2;
    int picked = 1;
    u_cond_hooks().drop_wpns = [&](unit_t&) { return dropped; };
    u_cond_hooks().pick_up_wpns = [&](unit_t&) { return picked; };
    unit_t u, giver;
    prep(u);
    prep(giver);

    // Conditions that end fog and fear.
    u.conds.store(app(16));
    u.conds.store(app(17));
    u.conds.add(app(31), true);
    EXPECT_EQ(held(u), std::vector<int32_t>{31});

    // Weapons dropped and picked up, each with its line only when something moved.
    log_reset();
    u.conds.add(app(32), true);
    EXPECT_NE(log_text().find(t(u"s_wpn_dropped")), std::string::npos);
    u.conds.end(32, 1);
    EXPECT_NE(log_text().find(t(u"s_wpn_picked")), std::string::npos);
    // The order matters to a reader of the log: the condition is reported as removed first, and
    // the weapons are picked up as a result of that.
    EXPECT_LT(log_text().find(t(u"removed")), log_text().find(t(u"s_wpn_picked")));
    // With both hooks reporting 0 moved weapons, neither line may appear, whichever condition
    // asks.
    dropped = picked = 0;
    log_reset();
    u.conds.add(app(60), true);
    u.conds.end(60, 1);
    EXPECT_EQ(log_text().find(t(u"s_wpn_dropped")), std::string::npos);
    EXPECT_EQ(log_text().find(t(u"s_wpn_picked")), std::string::npos);

    // 1470 and 1471 end each other; 1459 makes its giver grapple the unit.
    u.conds.add(app(1470), false);
    u.conds.add(app(1471), false);
    EXPECT_FALSE(u.conds.has(1470));
    // The grapple 55 lands on the unit that received 1459, with the giver of 1459 as its own
    // giver. Its duration is 0, not the 3 rounds that app() puts in by default.
    u.conds.add(app(1459, &giver), false);
    ASSERT_TRUE(u.conds.has(55));
    EXPECT_EQ(u.conds.get(55).src, &giver);
    EXPECT_EQ(u.conds.get(55).dur, 0);

    // Ending 1343 sickens (no power 346 held); ending 2311 damages strength by 2.
    u.conds.add(app(1343), false);
    u.conds.end(1343, 1);
    EXPECT_TRUE(u.conds.has(22));
    u.conds.add(app(2311), false);
    u.conds.end(2311, 1);
    ASSERT_TRUE(u.conds.has(34));
    EXPECT_EQ(u.conds.get(34).value, 2);
}

// Links of one giver exclude each other across units. Giving b its link ends the one on a,
// although a is not part of that call; the remaining duration then decides whether 103 follows.
TEST_F(UCondsTest, LinksEndEachOtherAndLeaveAnAftermath)
{
    unit_t giver, a, b;
    prep(giver);
    prep(a);
    prep(b);
    // The hook supplies the units of the battle. It lists the giver and both targets, which is how
    // an add on b can get to the entry on a.
    u_cond_hooks().btl_units = [&] { return std::vector<unit_t*>{&giver, &a, &b}; };
    // Duration 0 here and 5 on b are what separate the two outcomes: a gets 103 with the giver
    // carried over, b gets just the removal notice.
    a.conds.add(app(102, &giver, 0, 0), false);
    b.conds.add(app(102, &giver, 0, 5), false);
    // a's link ended with no time left: the aftermath from the giver, silently.
    EXPECT_FALSE(a.conds.has(102));
    ASSERT_TRUE(a.conds.has(103));
    EXPECT_EQ(a.conds.get(103).src, &giver);
    EXPECT_TRUE(b.conds.has(102));
    log_reset();
    b.conds.end(102, 0);  // time left: no aftermath, a notice
    EXPECT_FALSE(b.conds.has(103));
    EXPECT_NE(log_text().find(t(u"removed")), std::string::npos);
}

// Condition 101 takes the unit off the map and its end brings it back. If the cell is free, only
// the return line appears; if it is taken, the unit moves to the nearest free cell and takes dice
// damage; with no free cell it dies.
TEST_F(UCondsTest, EtherealReturnSqueezesOutOfOccupiedCells)
{
    const struct {
        bool cell_free;
        bool free_near;
        int32_t fix_mult_hr;
        int32_t want_dice;  // -1: none
        int32_t want_hp;
        const char16_t* want_log;
    } rows[] = {
        {true, true, 0, -1, 20, u"s_ret_mat_plane"},
        {false, true, 0, 5, 20, u"s_squeezed"},
        {false, true, 1, 15, 20, u"s_squeezed"},  // level 25 under the house rule: x3
        {false, false, 0, -1, 0, u"s_squeezed_dead"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.cell_free << r.free_near << r.fix_mult_hr);
        hr_fix_dmg_10 = r.fix_mult_hr;
        // The value -1 stands for a hook that was not called, which a count of 0 could not show as
        // plainly.
        int32_t dice = -1;
        std::vector<std::pair<int32_t, int32_t>> uses;
        u_cond_hooks_t& h = u_cond_hooks();
        h.btl_cell_free = [&](const unit_t&) { return r.cell_free; };
        // Writes the cell even when it reports failure, so the code under test has to go by the
        // return value. The position is compared just in the rows that expect dice.
        h.btl_free_cell_near = [&](const unit_t&, pt_t& out) {
            out = {3, 4};
            return r.free_near;
        };
        // Records the dice but leaves the hit points alone, which is why the squeezed rows still
        // expect 20. The 0 in the last row therefore comes from the death itself and not from this
        // damage.
        h.dmg_dice = [&](unit_t&, int32_t n, int32_t sides, uint32_t types) {
            EXPECT_EQ(sides, 6);
            EXPECT_EQ(types, 0x4000u);
            dice = n;
        };
        h.pwr_add_uses = [&](unit_t&, int32_t p, int32_t n) { uses.push_back({p, n}); };
        std::vector<int32_t> entered;
        h.btl_ethereal_enter = [&](unit_t& u) { entered.push_back(u.lv); };
        unit_t u;
        prep(u, 25);
        // Reset before the add and not again before the end, because the entry line and the return
        // line are both looked up in the same log.
        log_reset();
        cond_app_t a = app(101, nullptr, 0, 4);
        a.pwr = 397;
        u.conds.add(a, false);
        EXPECT_EQ(entered.size(), 1u);
        EXPECT_NE(log_text().find(t(u"s_ent_eth_plane")), std::string::npos);
        u.conds.end(101, 0);
        // The rounds left go back as uses of the power that caused the condition: duration 4 and
        // power 397 give the pair {397, 4}, whatever happens to the unit in the cell.
        EXPECT_EQ(uses, (std::vector<std::pair<int32_t, int32_t>>{{397, 4}}));
        EXPECT_EQ(dice, r.want_dice);
        EXPECT_EQ(u.hp, r.want_hp);
        EXPECT_NE(log_text().find(t(r.want_log)), std::string::npos) << log_text();
        if (r.want_dice > 0) {
            EXPECT_EQ(u.pos, (pt_t{3, 4}));
        }
    }
}

// A drain of at least the unit's level kills outright, as with 4 levels on a level-4 unit. A
// smaller one costs 5 hit points and one spell per level, so 2 levels mean 10 damage and two
// spells.
TEST_F(UCondsTest, LevelDrainKillsOrCostsSpells)
{
    for (int32_t id : {201, 202, 203, 204, 205}) {
        Pwr& p = *pwr_new(id, false);
        p.flags = pwf_spl;
        // Four spells share level 3 and 205 has level 2. With two to lose, the level-3 group is
        // more than large enough, so 205 must stay.
        p.lv_v = id == 205 ? 2 : 3;
        p.n = str_fmt(u"Spell%d", id);
    }
    std::vector<std::pair<int32_t, int32_t>> dmg;
    u_cond_hooks().dmg_amount = [&](unit_t* src, unit_t& u, int32_t n) {
        dmg.push_back({src != nullptr ? src->lv : -1, n});
        u.hp -= n;
    };
    u_cond_hooks().pwrs_list = [](const unit_t&, int32_t mask) {
        EXPECT_EQ(mask, 16);
        // Deliberately out of order, with the lower-level 205 in second place. Taking the first
        // two as they come would lose 204 and 205, whereas the checks below allow just 201 and
        // 202.
        return std::vector<int32_t>{204, 205, 202, 201, 203};
    };
    const std::string lost_fmt = t(u"s_lost_spl_f");
    // The text before the placeholder is language-independent to search for: it is found in the
    // log whichever spell name was filled in.
    const std::string lost_prefix = lost_fmt.substr(0, lost_fmt.find("%s"));
    // Too many levels lost: dead, and no spells lost.
    unit_t giver, u;
    prep(giver, 9);
    prep(u, 4);
    u.conds.add(app(52, &giver, 4), false);
    EXPECT_EQ(u.hp, 0);
    // The kill bypasses the damage hook, so hit points of 0 with an empty record prove that death
    // was set directly.
    EXPECT_TRUE(dmg.empty());
    EXPECT_NE(log_text().find(t(u"s_dead_")), std::string::npos);
    EXPECT_EQ(log_text().find(lost_prefix), std::string::npos);
    // Two levels: 10 damage, then two of the highest-level spells in a seeded order.
    auto lost_with_seed = [&](int seed) {
        // Seeding comes before everything else in the run, so two calls with the same seed must
        // give the same log down to the order of the names.
        rnd_seed(seed);
        log_reset();
        dmg.clear();
        unit_t v;
        prep(v, 8, 30);
        v.conds.add(app(52, &giver, 2), false);
        EXPECT_EQ(dmg, (std::vector<std::pair<int32_t, int32_t>>{{9, 10}}));
        EXPECT_EQ(v.hp, 20);
        return log_text();
    };
    const std::string first = lost_with_seed(7);
    // Stops at "Spell20" because the seed decides whether 201 or 202 is named first; the next
    // check rules out 203.
    EXPECT_NE(first.find(lost_prefix + "Spell20"), std::string::npos) << first;
    EXPECT_EQ(first.find("Spell203"), std::string::npos) << first;  // cut to the first two by id
    EXPECT_EQ(first.find("Spell205"), std::string::npos) << first;  // lower level kept
    EXPECT_EQ(lost_with_seed(7), first);
    // Merged drain counts the total: 2 held + 2 more on a level-4 unit kills.
    unit_t w;
    prep(w, 4, 30);
    w.conds.add(app(52, &giver, 2), false);
    w.conds.add(app(52, &giver, 2), false);
    EXPECT_EQ(w.hp, 0);
}

// With the weapon and uses seams empty, the unit's own parts answer: a collapse drops the sword in
// the hand and its end picks it up again, each with its line; a return from the ethereal plane gives
// back the rounds it had left as uses of the power that sent it.
TEST_F(UCondsTest, WeaponsAndUsesComeBackThroughTheUnitsOwnParts)
{
    // The emptied hooks below are what sends the calls to the unit's own equipment and powers
    // instead of to the recorders of the fixture.
    hook_state_guard_t hooks;
    u_cond_hooks().drop_wpns = {};
    u_cond_hooks().pick_up_wpns = {};
    u_cond_hooks().pwr_add_uses = {};
    // Templates loaded earlier have to be dropped before the empty item table is set, or they
    // could still answer for id 33.
    itm_base_reset();
    ASSERT_TRUE(run("items = {}\n"));  // the built-in templates: 33 is a sword
    unit_t u;
    prep(u);
    u.eqpts.itm_at(0) = itm2_t(33, 1);
    log_reset();
    u.conds.add(app(32), true);
    // Id 0 marks an empty slot, so the sword has really left the hand and was not just reported as
    // dropped.
    EXPECT_EQ(u.eqpts.itm_at(0).id, 0);
    // An empty text would be found at position 0 of any log, and the search after this line would
    // then pass without proving anything.
    ASSERT_FALSE(t(u"s_wpn_dropped").empty());
    EXPECT_NE(log_text().find(t(u"s_wpn_dropped")), std::string::npos) << log_text();
    u.conds.end(32, 1);
    EXPECT_EQ(u.eqpts.itm_at(0).id, 33);
    ASSERT_FALSE(t(u"s_wpn_picked").empty());
    EXPECT_NE(log_text().find(t(u"s_wpn_picked")), std::string::npos) << log_text();
    itm_base_reset();

    pwr_new(397, false)->uses = 1;  // daily uses
    unit_t e;
    prep(e);
    e.pwrs.add(397, false);
    // One use is left before the trip. The 4 unspent rounds come on top, 1 + 4 = 5, so the
    // returned rounds may exceed the daily figure of 1.
    e.pwrs.ents.at(397)->uses = 1;
    cond_app_t eth = app(101, nullptr, 0, 4);
    eth.pwr = 397;
    e.conds.add(eth, false);
    e.conds.end(101, 0);
    EXPECT_EQ(e.pwrs.uses_left(397), 5);
}

// With the sound seam empty, a condition's notice plays the condition's own sound when the program
// has one (sickened: "cond_sick"), else the bad or good sound of its kind ("cond_bad").
TEST_F(UCondsTest, ANoticePlaysTheConditionsOwnSoundElseItsKinds)
{
    hook_state_guard_t hooks;
    u_cond_hooks().play_snd = {};
    test_env::use_headless_sdl();
    // The check reads the cache of loaded sounds, so sounds left from before would be counted as
    // played here.
    snd_reset();
    const std::filesystem::path sfx = test_env::bundled_program_dir() / "sfx";
    std::filesystem::create_directories(prog.path() / "sfx");
    std::filesystem::copy_file(sfx / "cond_bad.wav", prog.path() / "sfx" / "cond_bad.wav");
    // A good sound under the name of the sickened one: the lookup goes by file name, so the
    // content is irrelevant. The plain good sound is not copied under its own name.
    std::filesystem::copy_file(sfx / "cond_good.wav", prog.path() / "sfx" / "cond_sick.wav");
    // Hides the fixture's list of the same name, which the emptied hook no longer fills. The names
    // are sorted so that the comparison does not hang on the order of the cache.
    auto played = [] {
        std::vector<std::string> names;
        for (const Str& p : snd_cached_sounds()) names.push_back(std::filesystem::path(u8(p)).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    unit_t u;
    prep(u);
    u.conds.store(app(42));
    EXPECT_EQ(played(), std::vector<std::string>{"cond_bad.wav"});
    unit_t v;
    prep(v);
    v.conds.store(app(22));
    // The cache grows over the test: the bad sound is still there from the first unit, and only
    // "cond_sick.wav" is new.
    EXPECT_EQ(played(), (std::vector<std::string>{"cond_bad.wav", "cond_sick.wav"}));
    snd_reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// With the spell-list seam empty, the unit's own powers answer: a drain of two levels costs two of
// the highest-level spells the unit knows, and keeps the lower one.
TEST_F(UCondsTest, LevelDrainCostsTheSpellsTheUnitKnows)
{
    hook_state_guard_t hooks;
    u_cond_hooks().pwrs_list = {};
    for (int32_t id : {201, 202, 203, 204, 205}) {
        Pwr& p = *pwr_new(id, false);
        p.flags = pwf_spl;
        p.lv_v = id == 205 ? 2 : 3;
        p.n = str_fmt(u"Spell%d", id);
    }
    unit_t giver, d;
    prep(giver, 9);
    prep(d, 8, 30);
    for (int32_t id : {201, 202, 203, 204, 205}) d.pwrs.add(id, false);
    d.conds.add(app(52, &giver, 2), false);
    // Counts the survivors of the level-3 group instead of naming them: four known, two lost, two
    // kept.
    int32_t kept3 = 0;
    for (int32_t id : {201, 202, 203, 204}) kept3 += d.pwrs.has(id) ? 1 : 0;
    EXPECT_EQ(kept3, 2);
    EXPECT_TRUE(d.pwrs.has(205));
    EXPECT_EQ(d.hp, 20);
}

// Entries are written into the map without add(), so the flags come from upd_flags() alone. Bits
// of several conditions are joined, as 30 and 31 give 0x2 | 0x40, but 1499 takes some away again:
// next to it 3 and 55 contribute nothing, while the 0x80 and 0x100 of condition 1 remain.
TEST_F(UCondsTest, CombinedFlagsOfHeldSets)
{
    const struct {
        std::vector<int32_t> held;
        uint32_t want;
    } rows[] = {
        {{}, 0},
        {{3}, 0x1 | 0x8 | 0x200},
        {{3, 1}, 0x1 | 0x8 | 0x200 | 0x80 | 0x100},
        {{3, 55, 1499}, 0},
        {{3, 1, 1499}, 0x80 | 0x100},
        {{2311}, 0x4},
        {{30, 31}, 0x2 | 0x40},
        {{10}, 0x80010000u},
    };
    for (const auto& r : rows) {
        unit_t u;
        prep(u);
        for (int32_t id : r.held)
            u.conds.conds[id] = app(id);
        u.conds.upd_flags();
        EXPECT_EQ(u.conds.flags, r.want) << testing::PrintToString(r.held);
    }
}

// The answers are read from the flags, with three further inputs. Hit points of 0 turn off acting,
// moving, taking part and reacting; held 57 stops reactions with no flag set; item effect 93 keeps
// the dexterity bonus under 0x100, but not once 0x4 is set as well, as in 0x104.
TEST_F(UCondsTest, FlagTests)
{
    const struct {
        uint32_t flags;
        int32_t hp;
        std::vector<int32_t> held;
        std::vector<int32_t> effs;
        bool act, move, part, react, no_dex, loses_dex, hampered, helpless, out;
    } rows[] = {
        {0, 5, {}, {}, true, true, true, true, false, false, false, false, false},
        {0, 0, {}, {}, false, false, false, false, false, false, false, false, false},
        {0x8, 5, {}, {}, false, true, true, false, false, false, false, false, false},
        {0x1, 5, {}, {}, true, false, true, true, false, false, false, false, false},
        {0x4, 5, {}, {}, true, false, false, true, false, false, false, false, false},
        {0x100, 5, {}, {}, true, true, true, false, true, true, false, false, false},
        {0x100, 5, {}, {93}, true, true, true, false, true, false, false, false, false},
        {0x104, 5, {}, {93}, true, false, false, false, true, true, false, false, false},
        {0x200, 5, {}, {}, true, true, true, false, false, false, false, true, false},
        {0x2, 5, {}, {}, true, true, true, true, false, false, true, false, false},
        {0x20, 5, {}, {}, true, true, true, true, false, false, false, false, true},
        {0, 5, {57}, {}, true, true, true, false, false, false, false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.flags << " hp " << std::dec << r.hp);
        unit_t u;
        prep(u, 5, r.hp);
        u.itm_effs = r.effs;
        for (int32_t id : r.held)
            u.conds.conds[id] = app(id);
        // Set last and by hand, so each row tests exactly its own bits and not those that its held
        // conditions would produce.
        u.conds.flags = r.flags;
        EXPECT_EQ(u.conds.can_act(), r.act);
        EXPECT_EQ(u.conds.can_move(), r.move);
        EXPECT_EQ(u.conds.can_take_part(), r.part);
        EXPECT_EQ(u.conds.can_react(), r.react);
        EXPECT_EQ(u.conds.no_dex_def(), r.no_dex);
        EXPECT_EQ(u.conds.loses_dex_bns(), r.loses_dex);
        EXPECT_EQ(u.conds.is_hampered(), r.hampered);
        EXPECT_EQ(u.conds.is_helpless(), r.helpless);
        EXPECT_EQ(u.conds.out_of_reach(), r.out);
    }
}

// Two kinds of order show up here: first_of() follows the caller's list, so {5, 42, 31} gives 42,
// while at_index() follows the table, where 31 comes before 42. An index outside the table gives a
// blank entry with id 0.
TEST_F(UCondsTest, LookUpsAndStrongerForms)
{
    unit_t giver, u;
    prep(u);
    u.conds.store(app(31, &giver, 6));
    u.conds.store(app(42, nullptr, 2));
    EXPECT_TRUE(u.conds.has2(30));   // a stronger form is held
    EXPECT_TRUE(u.conds.has2(31));   // held, does not merge (battle-long)
    EXPECT_FALSE(u.conds.has2(42));  // held but merges
    EXPECT_TRUE(u.conds.has_stronger(30));
    EXPECT_FALSE(u.conds.has_stronger(31));
    EXPECT_TRUE(u.conds.has_from(31, &giver));
    EXPECT_FALSE(u.conds.has_from(42, &giver));
    EXPECT_EQ(u.conds.first_of({5, 42, 31}), 42);
    EXPECT_EQ(u.conds.first_of({5}), 0);
    EXPECT_EQ(u.conds.find_first_of({31})->value, 6);
    EXPECT_EQ(u.conds.find_first_of({5}), nullptr);
    EXPECT_EQ(u.conds.at_index(0).id, 31);
    EXPECT_EQ(u.conds.at_index(1).id, 42);
    EXPECT_EQ(u.conds.at_index(2).id, 0);
    EXPECT_EQ(u.conds.at_index(-1).id, 0);
    // A write through the blank of a missing id never reaches the next look-up.
    u.conds.get(77).value = 5;
    EXPECT_EQ(u.conds.get(78).value, 0);
    EXPECT_EQ(std::as_const(u.conds).get(77).value, 0);
    // Replacing moves the entry, its giver and value kept.
    recalcs = 0;
    // The entry moves to the new key and its own id field changes along with it; both are compared
    // below. The second call finds no 31 any more and must report false without another
    // recalculation.
    EXPECT_TRUE(u.conds.replace(31, 32, 1));
    EXPECT_FALSE(u.conds.replace(31, 32, 1));
    EXPECT_EQ(u.conds.get(32).value, 6);
    EXPECT_EQ(u.conds.get(32).id, 32);
    EXPECT_EQ(recalcs, 1);
    ASSERT_FALSE(floats.empty());
    EXPECT_NE(floats.back().find(" -> "), std::string::npos);
    // Dropping the weaker form of 32 erases the first held one in table order.
    u.conds.store(app(30));
    // Placed directly in the map so that 30, 31 and 32 are held together. Through add(), 31 would
    // replace 30 and leave drop_weaker() no choice to make.
    u.conds.conds[31] = app(31);
    u.conds.drop_weaker(32);
    EXPECT_FALSE(u.conds.has(30));
    EXPECT_TRUE(u.conds.has(31));
}

// The owner pointer is the one field that must not be copied: a copy still pointing at u would
// send its effects to the wrong unit. The rest is taken over by value, so clearing the copy leaves
// u's entries as they were.
TEST_F(UCondsTest, CopiesTakeConditionsNotTheOwner)
{
    unit_t giver, u;
    prep(u);
    u.conds.store(app(42, nullptr, 3));
    u.conds.add_pending(app(10));
    u.conds.holders.push_back(&giver);
    u.conds.flags = 0x2;
    unit_t c(u);
    EXPECT_EQ(c.conds.owner, &c);
    EXPECT_EQ(held(c), std::vector<int32_t>{42});
    EXPECT_EQ(c.conds.pending.size(), 1u);
    // The copied list holds the same unit pointers; the units in it are not duplicated.
    EXPECT_EQ(c.conds.holders, std::vector<unit_t*>{&giver});
    EXPECT_EQ(c.conds.flags, 0x2u);
    c.conds.clear();
    EXPECT_TRUE(c.conds.conds.empty());
    EXPECT_TRUE(c.conds.pending.empty());
    EXPECT_TRUE(c.conds.holders.empty());
    EXPECT_EQ(c.conds.flags, 0u);
    EXPECT_EQ(held(u), std::vector<int32_t>{42});
}

// Every way 1567 leaves a unit clears the one holder pointer, but only when it names that unit.
TEST_F(UCondsTest, HolderOf1567)
{
    const struct {
        const char* name;
        // Takes the unique_ptr itself rather than the unit, because one of the rows destroys the
        // unit.
        void (*leave)(std::unique_ptr<unit_t>& u);
    } rows[] = {
        {"end", [](std::unique_ptr<unit_t>& u) { u->conds.end(1567, 0); }},
        {"remove", [](std::unique_ptr<unit_t>& u) { u->conds.remove(1567, 0); }},
        {"clear", [](std::unique_ptr<unit_t>& u) { u->conds.clear(); }},
        {"heal", [](std::unique_ptr<unit_t>& u) { u->heal_full(); }},
        {"replace", [](std::unique_ptr<unit_t>& u) { u->conds.replace(1567, 42, 0); }},
        {"destroyed", [](std::unique_ptr<unit_t>& u) { u.reset(); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto u = std::make_unique<unit_t>();
        prep(*u);
        u->conds.add(app(1567), false);
        // Adding 1567 is what claims the pointer. Without this check, a row would also pass if the
        // pointer had been null from the start.
        ASSERT_EQ(btl_time_stop_u, u.get());
        r.leave(u);
        EXPECT_EQ(btl_time_stop_u, nullptr);
    }
    // Another unit losing its copy leaves the holder alone.
    unit_t a, b;
    prep(a);
    prep(b);
    a.conds.add(app(1567), false);
    // Written into the map without add(), so b holds the condition but has not claimed the
    // pointer, which still names a. Clearing b must compare before it resets.
    b.conds.conds[1567] = app(1567);
    b.conds.clear();
    EXPECT_EQ(btl_time_stop_u, &a);
    btl_time_stop_u = nullptr;
}

}  // namespace
