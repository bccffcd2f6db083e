// Tests of condition applications: completion for a unit and for an item, making them from an
// action's lists, group expansion and applying them (immunity, rolls, removal, deferral).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "items/itm2.h"
#include "support/hook_census_gen.h"
#include "u_cond_fixture.h"
#include "units/progress/u_cls.h"
#include "units/record/u_part.h"
#include "units/stats/u_stat_q.h"

namespace {

using UCondAppTest = UCondTest;

// Completion turns a duration code into rounds. The negative codes in the first six rows are
// rounds per caster level, with level 0 counted as 1: -100 gives 100 at levels 0 and 1, and 700 at
// level 7. A code outside the known set, such as -2, and a plain positive number both pass through
// unchanged.
TEST_F(UCondAppTest, CompletionOfDurationCodesForUnitAndItem)
{
    // rage value 0 everywhere; constitution modifier per row.
    const struct {
        int32_t code;
        int32_t con;
        // For a unit, dur_ds gives 5 plus the constitution modifier and dur_rage gives 3 plus the
        // modifier plus the rage value, neither going below 1. A modifier of 2 makes dur_ds 7,
        // while -6 would make it -1 and is raised to 1.
        std::array<int32_t, 4> unit_at;  // caster levels 0, 1, 7, 24
        // An item has no constitution to add, so both dur_ds and dur_rage come out as a flat 3 at
        // every level in the table.
        std::array<int32_t, 4> item_at;
    } rows[] = {
        {-1, 0, {1, 1, 7, 24}, {1, 1, 7, 24}},
        {-10, 0, {10, 10, 70, 240}, {10, 10, 70, 240}},
        {-100, 0, {100, 100, 700, 2400}, {100, 100, 700, 2400}},
        {-600, 0, {600, 600, 4200, 14400}, {600, 600, 4200, 14400}},
        {-1200, 0, {1200, 1200, 8400, 28800}, {1200, 1200, 8400, 28800}},
        {-14400, 0, {14400, 14400, 100800, 345600}, {14400, 14400, 100800, 345600}},
        {dur_ds, 2, {7, 7, 7, 7}, {3, 3, 3, 3}},
        {dur_ds, -6, {1, 1, 1, 1}, {3, 3, 3, 3}},
        {dur_rage, -4, {1, 1, 1, 1}, {3, 3, 3, 3}},
        {dur_rage, 3, {6, 6, 6, 6}, {3, 3, 3, 3}},
        {dur_co_cl, 0, {dur_co_cl, dur_co_cl, dur_co_cl, dur_co_cl}, {dur_co_cl, dur_co_cl, dur_co_cl, dur_co_cl}},
        {dur_area, 0, {dur_area, dur_area, dur_area, dur_area}, {dur_area, dur_area, dur_area, dur_area}},
        {-2, 0, {-2, -2, -2, -2}, {-2, -2, -2, -2}},
        {7, 0, {7, 7, 7, 7}, {7, 7, 7, 7}},
    };
    const int32_t lvs[] = {0, 1, 7, 24};
    for (const auto& r : rows) {
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "code " << r.code << " level " << lvs[i]);
            unit_t u;
            // drv[25] is the slot the completion rules read as the constitution modifier.
            u.drv[25] = r.con;
            cl = lvs[i];
            cond_app_t a;
            a.id = 42;
            a.dur = r.code;
            a.complete(&u, 0);
            EXPECT_EQ(a.dur, r.unit_at[i]);
            // The item path takes its level from this hook and not from the unit's caster level,
            // so it must be set for each level before complete_itm runs.
            u_cond_hooks().itm_pwr_cl = [l = lvs[i]](const itm2_t&) { return l; };
            cond_app_t b;
            b.id = 42;
            b.dur = r.code;
            b.complete_itm(itm2_t(1, 1));
            EXPECT_EQ(b.dur, r.item_at[i]);
        }
    }
    // Rage adds the rage value; no duration at all takes the record's code.
    rage = 4;
    unit_t u;
    u.drv[25] = 2;
    cond_app_t a;
    a.id = 14;
    a.complete(&u, 0);
    // The duration was left at 0, so record 14's 'rage' code is used: 3 + modifier 2 + rage value
    // 4 = 9.
    EXPECT_EQ(a.dur, 9);
    cl = 3;
    cond_app_t b;
    b.id = 10;
    b.complete(&u, 0);
    // Record 10 lasts 'cl_m', ten rounds per caster level, so level 3 gives 30.
    EXPECT_EQ(b.dur, 30);
    // Duration dice win over any code.
    cond_app_t c;
    c.id = 42;
    c.dur = -10;
    // One d4 for each caster level. At level 7 this becomes 7d4, stored in dur as a dice code and
    // not as a rolled number. The code -10 set above would have given 70 if it had been used.
    c.dur_dice = {1, 4, 0, 1, 0, 0, 0};
    cl = 7;
    c.complete(&u, 0);
    EXPECT_EQ(c.dur, dice_plus_code(7, 4, 0));
}

TEST_F(UCondAppTest, CompletionOfValuesAndPools)
{
    // A fixed battle round makes the round stamp of condition 25 predictable: 12 + 1 = 13.
    cond_hooks().btl_round = [] { return 12; };
    const struct {
        int32_t id;
        int32_t given;
        std::array<int32_t, 4> value_at;  // caster levels 0, 1, 7, 24
        // Pools grow by a fixed amount per caster level and, unlike durations, do not lift level 0
        // to 1. Condition 1495 adds 12 a level, so level 7 gives 84 and level 0 gives 0.
        std::array<int32_t, 4> pool_at;
    } rows[] = {
        {10, 0, {5, 5, 5, 5}, {0, 0, 0, 0}},          // strength value: 5 x multiplier
        {10, 4, {4, 4, 4, 4}, {0, 0, 0, 0}},          // a given value stays
        {25, 0, {13, 13, 13, 13}, {0, 0, 0, 0}},      // periodic: round + 1
        {1131, 0, {2, 2, 3, 5}, {0, 0, 0, 0}},
        {1130, 0, {1, 1, 2, 3}, {0, 0, 0, 0}},
        {1494, 0, {10, 10, 20, 60}, {0, 0, 0, 0}},
        {1492, 0, {0, 0, 0, 0}, {0, 10, 70, 240}},
        {1493, 0, {0, 0, 0, 0}, {0, 10, 70, 240}},
        {1495, 0, {0, 0, 0, 0}, {0, 12, 84, 288}},
        {42, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    const int32_t lvs[] = {0, 1, 7, 24};
    for (const auto& r : rows) {
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "id " << r.id << " level " << lvs[i]);
            unit_t u;
            cl = lvs[i];
            cond_app_t a;
            a.id = r.id;
            // A value that is not zero counts as given and is kept, which is why the second row
            // stays at 4 where the first is filled in with 5.
            a.value = r.given;
            a.complete(&u, 0);
            EXPECT_EQ(a.value, r.value_at[i]);
            EXPECT_EQ(a.pool, r.pool_at[i]);
        }
    }
    // The multiplier grows with level under the house rule.
    hr_fix_dmg_10 = 1;
    unit_t u;
    u.lv = 24;
    cond_app_t a;
    a.id = 10;
    a.complete(&u, 0);
    EXPECT_EQ(a.value, 15);
    // A null unit is accepted and gets the neutral multiplier even while the house rule is on.
    EXPECT_EQ(u_fix_dmg_mult(nullptr), 1);
}

TEST_F(UCondAppTest, CompletionOfValueDice)
{
    unit_t u;
    // The count and the bonus both scale with caster level: level 7 turns 1d6+2 into 7d6+14. The
    // result is kept in value as a dice code, so the rows compare codes and nothing is rolled.
    const dice_cl_t per_lv{1, 6, 2, 1, 1, 0, 0};  // 1d6+2 per level
    const struct {
        int32_t id;
        int32_t lv;
        // For condition 15 at level 24 the base bonus is 48, and the extra 24 * 4 / 10 is cut by
        // integer division to 9, giving 24d6+57. Level 20 itself gets no extra.
        int32_t want;
    } rows[] = {
        {42, 7, dice_plus_code(7, 6, 14)},
        {15, 20, dice_plus_code(20, 6, 40)},
        {15, 24, dice_plus_code(24, 6, 48 + 24 * 4 / 10)},  // past level 20 the bonus grows
        {11, 7, dice_plus_code(8, 6, 14)},                   // adjusted as power damage
    };
    // The added die shows which conditions pass through the damage adjustment. Condition 11 does,
    // so its 7d6 becomes 8d6, and it must hand over 136 as the power. The other rows would come
    // out one die too high if they were sent here as well.
    u_cond_hooks().dmg_dice_adjust = [](const unit_t&, const dice_plus_t& d, int32_t pwr) {
        EXPECT_EQ(pwr, 136);
        return dice_plus_t{d.count + 1, d.sides, d.bonus};
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "id " << r.id << " level " << r.lv);
        cl = r.lv;
        cond_app_t a;
        a.id = r.id;
        a.value_dice = per_lv;
        a.complete(&u, 0);
        EXPECT_EQ(a.value, r.want);
    }
}

TEST_F(UCondAppTest, ItemCompletionTakesEnhancementAndColour)
{
    // Level 9 feeds both the value of power 492 and the pool of condition 1495, which is 12 x 9 =
    // 108.
    u_cond_hooks().itm_pwr_cl = [](const itm2_t&) { return 9; };
    itm2_t it(1, 1);
    it.enh = 3;
    // This is the colour that completion copies into dmg_tp for powers 494 and 495; the other rows
    // leave dmg_tp at 0.
    it.sub = 6;
    const struct {
        int32_t id;
        int32_t pwr;
        // Condition 11 carries the strength flag and the enhancement flag together. The strength
        // rule wins, so it gets 5 x 3 = 15 and not the bare 3.
        int32_t value, dmg_tp, pool;
    } rows[] = {
        {10, 0, 15, 0, 0},      // strength value: 5 x enhancement
        {11, 0, 15, 0, 0},      // both flags: the strength rule first
        {42, 0, 0, 0, 0},
        {42, 492, 9, 0, 0},     // the caster level
        {42, 494, 30, 6, 0},    // 10 x enhancement and the colour's damage type
        {42, 495, 0, 6, 0},
        {1495, 0, 0, 0, 108},
        {25, 0, 0, 0, 0},       // no round stamp for items
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "id " << r.id << " power " << r.pwr);
        it.pwr = r.pwr;
        cond_app_t a;
        a.id = r.id;
        a.complete_itm(it);
        EXPECT_EQ(a.value, r.value);
        EXPECT_EQ(a.dmg_tp, r.dmg_tp);
        EXPECT_EQ(a.pool, r.pool);
    }
    // Only the enhancement flag: the enhancement itself.
    ASSERT_TRUE(run("conds_data[42].flags = 0x200000"));
    conds_reset();
    load_conds();
    it.pwr = 0;
    cond_app_t a;
    a.id = 42;
    a.complete_itm(it);
    EXPECT_EQ(a.value, 3);
}

TEST_F(UCondAppTest, ActionListsMakeApplications)
{
    unit_t caster, other;
    prep(caster);
    cl = 4;
    act_t act;
    cond_inst_t give;
    give.id = 42;
    // Minus one means one round per caster level, so the level of 4 set above must show up as a
    // duration of 4.
    give.dur = -1;
    give.flags = cif_resist;
    give.value = 7;
    // The two overrides are set on the entry so that the checks below can show that neither
    // reaches the application made from it.
    give.flags_over = 0x80000;
    give.def_over = 3;
    cond_inst_t take;
    take.id = 30;
    take.flags = cif_remove;
    take.dur = -10;
    // Without 0x8000 on the action, its applications are marked as delivered by the action's own
    // roll. With it the mark is left out, and the entry's other flags are kept either way.
    for (uint32_t act_flags : {0u, 0x8000u}) {
        SCOPED_TRACE(act_flags);
        act.flags = act_flags;
        std::vector<cond_app_t> list;
        act_cond_apps(list, act, {give, take}, &caster, 77, 14, &other);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].dur, 4);
        EXPECT_EQ(list[0].flags, act_flags ? cif_resist : cif_resist | cif_own_roll);
        EXPECT_EQ(list[0].flags_over, 0);
        EXPECT_EQ(list[0].def_over, 0);
        EXPECT_EQ(list[0].value, 7);
        EXPECT_EQ(list[0].src, &caster);
        EXPECT_EQ(list[0].pwr, 77);
        EXPECT_EQ(list[0].str, 14);
        EXPECT_EQ(list[0].other, &other);
        // A removing entry stays as written: no completion, giver or power.
        EXPECT_EQ(list[1].dur, -10);
        EXPECT_EQ(list[1].flags, cif_remove);
        EXPECT_EQ(list[1].src, nullptr);
        EXPECT_EQ(list[1].pwr, 0);
        EXPECT_EQ(list[1].str, 0);
    }
    // Through the power table: the self list gets other and strength 0; items keep no giver.
    act_t& rec = static_cast<act_t&>(*pwr_new(77, true));
    rec.conds = {give};
    rec.conds_self = {give};
    std::vector<cond_app_t> list;
    // The builders append to the list without clearing it, so the checks below can rely on call
    // order: target list, self list, item.
    pwr_cond_apps(list, &caster, 77, 11);
    pwr_self_cond_apps(list, &caster, 77, &other);
    itm_cond_apps(list, itm2_t(1, 1), 77, 9);
    pwr_cond_apps(list, &caster, 78, 11);  // no such power: nothing
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].str, 11);
    EXPECT_EQ(list[0].other, nullptr);
    EXPECT_EQ(list[1].str, 0);
    EXPECT_EQ(list[1].other, &other);
    EXPECT_EQ(list[2].src, nullptr);
    EXPECT_EQ(list[2].str, 9);
    EXPECT_EQ(list[2].pwr, 77);
}

TEST_F(UCondAppTest, GroupsExpandWithCopiesAfterThePass)
{
    // Condition 48 stands for 34 to 39 and condition 46 for 34 to 36. The value is carried into
    // each member, so two groups in one list keep their own amounts.
    std::vector<cond_app_t> list = {app(48, nullptr, 2), app(10), app(46, nullptr, 5)};
    cond_apps_expand(list);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const auto& a : list)
        got.push_back({a.id, a.value});
    // The first member takes the group's own place, so 10 stays between the two groups. The
    // remaining members go to the end only once the whole list has been walked, those of 48 before
    // those of 46.
    const std::vector<std::pair<int32_t, int32_t>> want = {
        {34, 2}, {10, 0}, {34, 5}, {35, 2}, {36, 2}, {37, 2}, {38, 2}, {39, 2}, {35, 5}, {36, 5}};
    EXPECT_EQ(got, want);
}

TEST_F(UCondAppTest, LookUpsInListsOfEntries)
{
    std::vector<cond_inst_t> entries(2);
    entries[0].id = 5;
    entries[1].id = 9;
    entries[1].value = 3;
    EXPECT_EQ(cond_insts_find(entries, 9).value, 3);
    // A missing id gives back an entry with id 0, so callers can test the id instead of handling a
    // failed search.
    EXPECT_EQ(cond_insts_find(entries, 7).id, 0);
    cond_app_t a = app(30);
    a.pwr = 88;
    cond_app_t r = app(31, nullptr, 0, 0, cif_remove);
    const std::vector<cond_app_t> list = {a, r};
    // The arguments after the list are a condition id, a power and whether removing entries are
    // wanted. Zero leaves that search key out, and a match on either id or power is enough. Giving
    // and removing entries are never mixed: 30 is found only with false and 31 only with true.
    EXPECT_TRUE(cond_apps_has(list, 30, 0, false));
    EXPECT_TRUE(cond_apps_has(list, 0, 88, false));
    EXPECT_FALSE(cond_apps_has(list, 30, 0, true));
    EXPECT_TRUE(cond_apps_has(list, 31, 0, true));
    EXPECT_FALSE(cond_apps_has(list, 99, 0, false));  // power 0 names no power
}

// Immunity, the ignore switch, specific types, removal and deferral decide what reaches the unit.
TEST_F(UCondAppTest, ApplyImmunityRemovalAndDeferral)
{
    const struct {
        const char* name;
        std::vector<int32_t> imms;
        std::vector<int32_t> traits;
        std::vector<int32_t> held_before;
        // Applications made by app() carry cif_own_roll unless other flags are given, so no row
        // depends on a resisting roll.
        cond_app_t a;
        int32_t ign;
        std::vector<int32_t> want_held;
        // Deferral comes before the immunity test: the pending row is immune to 42, yet the
        // application is queued and no immunity text appears.
        size_t want_pending;
        bool want_immune_text;
    } rows[] = {
        {"plain", {}, {}, {}, app(42), 0, {42}, 0, false},
        {"immune", {42}, {}, {}, app(42), 0, {}, 0, true},
        {"ignore switch", {42}, {}, {}, app(42), 1, {42}, 0, false},
        {"specific types", {42}, {}, {}, [] { auto a = app(42); a.spec_tps = 2; return a; }(), 0, {42}, 0, false},
        {"removal on immune", {30}, {}, {30, 42}, app(30, nullptr, 0, 0, cif_remove), 0, {42}, 0, false},
        {"pending", {42}, {}, {}, app(42, nullptr, 0, 3, cif_pending), 0, {}, 1, false},
        {"trait 9", {}, {9}, {}, app(35), 0, {}, 0, true},
        {"trait 9 spares wisdom", {}, {9}, {}, app(38), 0, {38}, 0, false},
        {"trait 8", {}, {8}, {}, app(38), 0, {}, 0, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The log and the floating texts belong to the fixture and outlast a row, so both are
        // emptied before each one.
        log_reset();
        floats.clear();
        cond_ign_imm = r.ign;
        unit_t u;
        prep(u);
        u.imms = r.imms;
        u.traits = r.traits;
        // Storing directly bypasses the immunity test, which lets a unit hold condition 30
        // although it is immune to it. The row then shows that immunity does not block a removal.
        for (int32_t id : r.held_before)
            u.conds.store(app(id));
        r.a.apply(u);
        EXPECT_EQ(held(u), r.want_held);
        EXPECT_EQ(u.conds.pending.size(), r.want_pending);
        // The word is looked up through the text cache, because the cache may already hold a
        // different wording from another test.
        const bool shown = log_text().find(t(u"immed")) != std::string::npos;
        EXPECT_EQ(shown, r.want_immune_text) << log_text();
        if (r.want_immune_text) {
            // An assertion that stops the test is needed here, since calling back() on an empty
            // vector is undefined.
            ASSERT_FALSE(floats.empty());
            EXPECT_NE(floats.back().find("<ico32=conds/"), std::string::npos) << floats.back();
        }
        cond_ign_imm = 0;
    }
}

TEST_F(UCondAppTest, GroupOnPartlyImmuneUnitGivesOnlyTheOthers)
{
    unit_t u;
    prep(u);
    // Trait 9 blocks 34 to 36 and leaves 37 to 39. Immunity is judged member by member, which
    // works because the group is expanded before anything is applied.
    u.traits = {9};
    std::vector<cond_app_t> list = {app(48, nullptr, 1)};
    cond_apps_expand(list);
    for (const auto& a : list)
        a.apply(u);
    EXPECT_EQ(held(u), (std::vector<int32_t>{37, 38, 39}));
}

TEST_F(UCondAppTest, ResistingRollsAndSaves)
{
    const struct {
        const char* name;
        int32_t id;
        int32_t flags;
        // An override on the application replaces the record's defence and can even change the
        // kind of test: condition 22 normally asks for save 2, but an override of 6 turns that
        // into a roll.
        int32_t def_over;
        // This global override likewise replaces the record's defence: condition 22 is then saved
        // against with index 4 instead of 2.
        int32_t global_over;
        bool lands;
        bool saved;
        // An application meets at most one test, so a row expects either a roll or a save, or
        // neither. Defences 2 to 4 ask the unit for a save, while 5 and 6 make the giver roll
        // against a defence value.
        size_t want_rolls, want_saves;
        int32_t want_idx;
        bool want_held;
    } rows[] = {
        {"own roll: none", 4, cif_own_roll, 0, 0, false, true, 0, 0, 0, true},
        {"letter r: roll fails", 4, cif_own_roll | cif_resist, 0, 0, false, true, 1, 0, 0, false},
        {"no own roll: roll lands", 4, 0, 0, 0, true, true, 1, 0, 0, true},
        {"save succeeds", 22, 0, 0, 0, true, true, 0, 1, 2, false},
        {"save fails", 22, 0, 0, 0, true, false, 0, 1, 2, true},
        {"entry defence over", 42, 0, 3, 0, true, false, 0, 1, 3, true},
        {"global defence over", 22, 0, 0, 4, true, false, 0, 1, 4, true},
        {"entry over to a roll", 22, 0, 6, 0, false, false, 1, 0, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        rolls.clear();
        saves.clear();
        floats.clear();
        roll_lands = r.lands;
        save_ok = r.saved;
        cond_save_def_over = r.global_over;
        cond_save_bns = 2;
        unit_t u;
        prep(u);
        // Defence values sit in consecutive slots: 44 fortitude, 45 reflex, 46 will and 47 for
        // defence 5.
        u.drv[47] = 17;  // defence 5
        cond_app_t a = app(r.id, nullptr, 0, 3, r.flags);
        a.def_over = r.def_over;
        // One strength serves both tests, as the bonus of a resisting roll and as the difficulty
        // of a save.
        a.str = 13;
        a.apply(u);
        EXPECT_EQ(u.conds.has(r.id), r.want_held);
        ASSERT_EQ(rolls.size(), r.want_rolls);
        ASSERT_EQ(saves.size(), r.want_saves);
        if (!rolls.empty()) {
            EXPECT_EQ(rolls[0].first, 13);
            // An overridden defence is read from another slot, which this unit leaves unset, so
            // the value 17 is expected only without an override.
            if (r.def_over == 0) {
                EXPECT_EQ(rolls[0].second, 17);
            }
            if (!r.lands) {
                ASSERT_FALSE(floats.empty());
                EXPECT_EQ(floats.back(), t(u"resist") + " " + u8(cond_by_id(r.id).n));
            }
        }
        if (!saves.empty()) {
            EXPECT_EQ(saves[0], (std::array<int32_t, 3>{r.want_idx, 13, 2}));
        }
    }
}

// With the fixture's stand-ins taken out, the unit's own answers: the caster level of a power that
// is no spell is the unit's level, an item's comes from its power and strength; the rage value is
// the fury value of the highest tier held; value dice are scaled as the power's damage; a resisting
// roll far above the defence always lands and one far below never does; a better reflex standing in
// for fortitude marks its once-a-battle power used.
TEST_F(UCondAppTest, TheUnitsOwnAnswersWhenTheSeamsAreEmpty)
{
    hook_state_guard_t hooks;
    // With a hook left empty, the unit code works out the answer itself, so this test clears four
    // of the hooks that SetUp filled.
    u_cond_hooks_t& h = u_cond_hooks();
    h.caster_lv_for = {};
    h.rage_v = {};
    h.resist_roll = {};
    h.use_pwr = {};
    u_cls_cache_reset();
    pwr_new(5, false);           // a power that is no spell
    pwr_new(343, false)->v = 4;  // the fury value below every higher tier
    pwr_new(344, false)->v = 6;  // the first higher tier
    unit_t u;
    prep(u, 7);
    int32_t code = -10;  // ten rounds a caster level
    act_dur_for_unit(u, code, 5);
    // The power is no spell, so the unit's level 7 is used: 7 x 10 = 70.
    EXPECT_EQ(code, 70);
    // Rage lasts 3 rounds + the Constitution modifier (1) + the rage value.
    u.drv[25] = 1;
    cond_app_t r;
    r.id = 14;
    r.complete(&u, 0);
    EXPECT_EQ(r.dur, 8);
    // Holding 344 raises the rage value from 4 to 6, and the same duration grows from 3 + 1 + 4 =
    // 8 to 3 + 1 + 6 = 10.
    u.pwrs.add(344, false);
    cond_app_t r2;
    r2.id = 14;
    r2.complete(&u, 0);
    EXPECT_EQ(r2.dur, 10);

    // The roll is a real random one here, so the strengths lie far outside the reach of a d20
    // against 17: even a 20 added to -100 leaves -80.
    for (const auto& [str, lands] : {std::pair{100, true}, std::pair{-100, false}}) {
        SCOPED_TRACE(str);
        floats.clear();
        unit_t v;
        prep(v);
        v.drv[47] = 17;  // defence 5
        cond_app_t a = app(4, nullptr, 0, 3, 0);
        a.str = str;
        a.apply(v);
        EXPECT_EQ(v.conds.has(4), lands);
        const std::string resisted = t(u"resist") + " Stunned";
        // The whole list is searched because other floating texts may be added when the condition
        // lands.
        EXPECT_EQ(std::find(floats.begin(), floats.end(), resisted) != floats.end(), !lands);
    }

    // A deflection potion (power 131) of strength 3 is cast at level 3 x 6 - 12 = 6: ten rounds a
    // level are 60.
    h.itm_pwr_cl = {};
    itm2_t potion(1, 1);
    potion.pwr = 131;
    potion.enh = 3;
    cond_app_t b;
    b.id = 42;
    b.dur = -10;
    b.complete_itm(potion);
    EXPECT_EQ(b.dur, 60);
    // An enhancement's value dice (1d6+2 a level) for a unit of no casting class, at level 1, as the
    // damage of a power that adds nothing: 1d6+2.
    h.dmg_dice_adjust = {};
    cond_app_t e;
    e.id = 11;
    e.value_dice = {1, 6, 2, 1, 1, 0, 0};
    e.complete(&u, 0);
    EXPECT_EQ(e.value, dice_plus_code(1, 6, 2));

    pwr_new(1531, false)->uses = 0x200;  // once a battle
    save_ok = false;
    unit_t w;
    prep(w);
    // Reflex must be strictly higher than fortitude, or power 1531 does not step in and nothing is
    // marked.
    w.drv[44] = 3;  // fortitude
    w.drv[45] = 6;  // reflex
    w.pwrs.add(1531, false);
    // Checked before applying, so that the flag found afterwards can only come from the save.
    EXPECT_EQ(w.pwrs.ents.at(1531)->flags & pef_used_btl, 0u);
    cond_app_t s = app(22, nullptr, 0, 3, 0);
    s.str = 13;
    s.apply(w);
    // The mark is set although the save fails: it records that the power was used, not that it
    // helped.
    EXPECT_NE(w.pwrs.ents.at(1531)->flags & pef_used_btl, 0u);
    u_cls_cache_reset();
}

TEST_F(UCondAppTest, ShieldPowerImmunityAndBetterReflexSaves)
{
    // This value is the base of the difficulty in the first rows: 10 + constitution 1 + 5 / 2,
    // rounded down to 2, makes 13. Strength 13 is still stopped and 14 is not.
    pwr_new(1520, false)->v = 10;
    pwr_new(1531, false);
    pwr_new(1532, false);
    const struct {
        const char* name;
        int32_t id;
        int32_t flags;
        int32_t str;
        std::vector<int32_t> pwrs;
        int32_t fort, refl, will;
        bool want_immune;
        // The index follows the save really asked for, so a swap by 1531 or 1532 shows as 3 in
        // place of 2 or 4. Equal values do not swap.
        int32_t want_idx;  // index of the save asked (0: none)
        std::vector<int32_t> want_used;
    } rows[] = {
        // 1520 against condition 12: difficulty 10 + constitution 1 + half level 2 = 13.
        {"1520 at its difficulty: immune", 12, 0, 13, {1520}, 3, 3, 3, true, 0, {}},
        {"1520 below the strength: saves", 12, 0, 14, {1520}, 3, 3, 3, false, 2, {}},
        {"1520 with its own roll: no test", 12, cif_own_roll, 1, {1520}, 3, 3, 3, false, 0, {}},
        {"1520 with the letter r: tested", 12, cif_own_roll | cif_resist, 13, {1520}, 3, 3, 3, true, 0, {}},
        {"no 1520: saves", 12, 0, 13, {}, 3, 3, 3, false, 2, {}},
        {"1520 spares other conditions", 22, 0, 13, {1520}, 3, 3, 3, false, 2, {}},
        {"1531: better reflex for fortitude", 22, 0, 13, {1531}, 3, 6, 3, false, 3, {1531}},
        {"1531: reflex no better", 22, 0, 13, {1531}, 6, 6, 3, false, 2, {}},
        {"1531 leaves will alone", 17, 0, 13, {1531}, 3, 6, 3, false, 4, {}},
        {"1532: better reflex for will", 17, 0, 13, {1532}, 3, 6, 3, false, 3, {1532}},
        {"1532 leaves fortitude alone", 22, 0, 13, {1532}, 3, 6, 3, false, 2, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        log_reset();
        saves.clear();
        save_ok = false;
        std::vector<int32_t> used;
        // The hook keeps a reference to this row's vector, so it has to be set again for each row
        // before anything is applied.
        u_cond_hooks().use_pwr = [&used](unit_t&, int32_t p) { used.push_back(p); };
        unit_t u;
        prep(u);
        u.drv[25] = 1;
        u.drv[44] = r.fort;
        u.drv[45] = r.refl;
        u.drv[46] = r.will;
        for (int32_t p : r.pwrs)
            u.pwrs.add(p, false);
        cond_app_t a = app(r.id, nullptr, 0, 3, r.flags);
        a.str = r.str;
        a.apply(u);
        EXPECT_EQ(log_text().find(t(u"immed")) != std::string::npos, r.want_immune) << log_text();
        // Saves are set to fail, so the condition is missing only when immunity stopped it.
        EXPECT_EQ(u.conds.has(r.id), !r.want_immune);
        if (r.want_idx == 0) {
            EXPECT_TRUE(saves.empty());
        } else {
            ASSERT_EQ(saves.size(), 1u);
            EXPECT_EQ(saves[0][0], r.want_idx);
        }
        EXPECT_EQ(used, r.want_used);
    }
}

TEST_F(UCondAppTest, GripOnSlipperyUnitIsLoggedNotApplied)
{
    unit_t giver, u;
    prep(giver);
    prep(u);
    // Written straight into the map so that the unit holds 1499 without going through the rules
    // for applying or storing.
    u.conds.conds[1499] = app(1499);
    app(58, &giver).apply(u);
    EXPECT_FALSE(u.conds.has(58));
    EXPECT_NE(log_text().find("! ("), std::string::npos) << log_text();
    // A grip already held by the same giver is not applied again.
    unit_t v;
    prep(v);
    // Holders are kept as plain pointers and compared by identity, so the same grip from a
    // different unit does not count as already held.
    v.conds.holders.push_back(&giver);
    EXPECT_TRUE(app(58, &giver).already_held(v));
    EXPECT_FALSE(app(58, &u).already_held(v));
}

TEST_F(UCondAppTest, CondApplyDurationReplacesEvenZero)
{
    unit_t giver, u;
    prep(giver);
    prep(u);
    cl = 6;
    // The call below passes no flags, so the giver has to win a roll before the condition lands.
    roll_lands = true;
    cond_apply(10, 4, &giver, u, 55, &giver, 0);
    ASSERT_TRUE(u.conds.has(10));
    const cond_app_t& a = u.conds.get(10);
    // Completion at caster level 6 would give 60 rounds. The last argument replaces that result
    // outright, and 0 is a real duration here, not a request for the default.
    EXPECT_EQ(a.dur, 0);
    EXPECT_EQ(a.pwr, 55);
    EXPECT_EQ(a.other, &giver);
    EXPECT_EQ(a.src, &giver);
    EXPECT_EQ(a.str, 4);
    EXPECT_EQ(a.value, 5);  // completed for the giver
    EXPECT_EQ(a.flags, 0);
    EXPECT_EQ(rolls.size(), 1u);  // flags 0: the target may resist
    // A call with no giver and no power is accepted too, and its 9 rounds replace the 5 in the
    // record.
    cond_apply(42, 0, nullptr, u, 0, nullptr, 9);
    EXPECT_EQ(u.conds.get(42).dur, 9);
}

TEST_F(UCondAppTest, AbilityDifficultyAddsModifierAndHalfLevel)
{
    unit_t u;
    u.lv = 9;
    u.drv[25] = 3;
    // Ability 2 is constitution: base 10 + modifier 3 + 9 / 2, rounded down to 4, makes 17.
    EXPECT_EQ(u_abi_dc(u, 2, 10), 17);
    EXPECT_EQ(u_abi_dc(u, 9, 10), 14);  // outside 0..5: strength's modifier (0)
}

}  // namespace
