// Tests of lasting areas: making them over walls and older areas, serial ids, the caster's turn
// tick (also when an effect frees an area meanwhile), entering, fire through flammable areas,
// leaving the areas that bind conditions, and immunity.
#include "btl_area_fixture.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_walk.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"

namespace {

using BtlAreas = BtlAreaTest;

// Walls and thickets drop out, serial ids count on, and a new area takes the cells it shares with
// older ones: an older area keeps the rest and goes when nothing is left.
TEST_F(BtlAreas, CreateTakesCellsFromOlderAreasWithSerialIds)
{
    area_pwr(fid::pwr_area_web, 3);
    area_pwr(fid::pwr_area_fire, 2);
    const int32_t base = area_serial;
    unit_t& caster = unit("Cas", {0, 0});
    // Row 1 holds the wall at x 3, row 2 the thicket at x 4.
    eff_area_t* a = area_create(&caster, fid::pwr_area_web, {{2, 1}, {3, 1}, {4, 1}, {4, 2}, {5, 2}, {2, 1}});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, base + 1);
    EXPECT_EQ(cells_text(a->cells), "2,1 4,1 5,2");
    EXPECT_EQ(a->dur, 3);
    EXPECT_EQ(log_text(), "done.");
    // Only blocked cells: no area, no serial taken, nothing logged.
    EXPECT_EQ(area_create(&caster, fid::pwr_area_fire, {{3, 1}, {4, 2}, {-1, 0}, {8, 0}}), nullptr);
    EXPECT_EQ(area_serial, base + 1);
    EXPECT_EQ(log_text(), "done.");

    eff_area_t* b = area_create(&caster, fid::pwr_area_fire, {{4, 1}, {6, 1}});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, base + 2);
    ASSERT_EQ(areas().size(), 2u);
    EXPECT_EQ(cells_text(areas()[0]->cells), "2,1 5,2");
    EXPECT_EQ(area_at({4, 1}), b);
    EXPECT_EQ(area_at({2, 1}), areas()[0].get());
    EXPECT_EQ(area_at({0, 3}), nullptr);

    eff_area_t* c = area_create(&caster, fid::pwr_area_web, {{2, 1}, {5, 2}, {6, 1}});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->id, base + 3);
    // The first area lost every cell and went; the second kept (4, 1).
    ASSERT_EQ(areas().size(), 2u);
    EXPECT_EQ(areas()[0].get(), b);
    EXPECT_EQ(cells_text(b->cells), "4,1");
    EXPECT_EQ(area_by_id(base + 1), nullptr);
    EXPECT_EQ(area_by_id(base + 3), c);
}

// A unit standing on a cell taken over loses the conditions of the older area there.
TEST_F(BtlAreas, CreateOverAUnitEndsTheOlderAreasConditions)
{
    area_pwr(fid::pwr_area_web, 3);
    area_pwr(fid::pwr_area_fire, 3);
    unit_t& u = unit("Ana", {1, 0});
    area_create(nullptr, fid::pwr_area_web, {{1, 0}, {2, 0}});
    hold_area_cond(u, 42, fid::pwr_area_web);
    area_create(nullptr, fid::pwr_area_fire, {{1, 0}});
    EXPECT_FALSE(u.conds.has(42));
    EXPECT_NE(log_text().find(log_name(u) + ": "), std::string::npos);
}

// Durations: dice rolled, the level multiples of the caster, and numbers as they stand.
TEST_F(BtlAreas, DurationCodes)
{
    unit_t& caster = unit("Cas", {0, 0});
    caster.lv = 4;
    area_pwr(700, big_dice_code(2, 4));
    area_pwr(701, -1);
    area_pwr(702, 0);
    area_pwr(703, 10000);
    for (int32_t seed = 1; seed <= 20; ++seed) {
        rnd_seed(seed);
        const eff_area_t* a = area_create(&caster, 700, {{0, 1}});
        ASSERT_NE(a, nullptr);
        EXPECT_GE(a->dur, 2);
        EXPECT_LE(a->dur, 8);
    }
    const eff_area_t* lv = area_create(&caster, 701, {{1, 1}});
    ASSERT_NE(lv, nullptr);
    EXPECT_GT(lv->dur, 0);  // one round per caster level
    EXPECT_EQ(area_create(&caster, 702, {{2, 1}})->dur, 0);
    EXPECT_EQ(area_create(&caster, 703, {{5, 1}})->dur, 10000);
}

// The turn tick: only the caster's areas act and age; 1 runs out now, 0 at once, 10000 and
// negative durations never.
TEST_F(BtlAreas, TurnTickAgesTheCastersAreasOnly)
{
    unit_t& cas = unit("Cas", {0, 0});
    unit_t& other = unit("Oth", {7, 0});
    const struct {
        int32_t dur;       // duration at the start
        unit_t* caster;    // whose area
        int32_t dur_after; // duration after one tick of Cas; -99 gone
    } rows[] = {
        {3, &cas, 2}, {1, &cas, -99}, {0, &cas, -99}, {10000, &cas, 10000}, {-5, &cas, -5}, {3, &other, 3},
    };
    std::vector<int32_t> ids;
    int32_t x = 0;
    for (const auto& r : rows) {
        area_pwr(710 + x, r.dur, u"Mist");
        const eff_area_t* a = area_create(r.caster, 710 + x, {{x, 3}});
        ASSERT_NE(a, nullptr);
        ids.push_back(a->id);
        ++x;
    }
    log_reset();
    area_turn_tick(&cas);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const eff_area_t* a = area_by_id(ids[i]);
        if (rows[i].dur_after == -99) {
            EXPECT_EQ(a, nullptr) << "row " << i;
        } else {
            ASSERT_NE(a, nullptr) << "row " << i;
            EXPECT_EQ(a->dur, rows[i].dur_after) << "row " << i;
        }
    }
    // Every area of the caster acted once on all its cells, in list order; the other's did not.
    ASSERT_EQ(effs.size(), 5u);
    for (size_t i = 0; i < effs.size(); ++i) {
        EXPECT_EQ(effs[i].first, ids[i]);
        EXPECT_EQ(cells_text(effs[i].second), std::to_string(i) + ",3");
    }
    EXPECT_EQ(log_text(), " [Mist gone]\n [Mist gone]");
}

// The battle's own road: with the loop's tick seam left empty, handing the turn to the caster ticks
// its areas, so an area with one round left acts once and is gone, and the next hand-over leaves
// nothing to act.
TEST_F(BtlAreas, HandingTheTurnToTheCasterTicksItsAreas)
{
    ASSERT_FALSE(btl_hooks().area_turn_tick) << "the game's own road";
    area_pwr(720, 1, u"Mist");
    unit_t& before = unit("Bef", {7, 0});
    unit_t& cas = unit("Cas", {0, 0});
    unit("Aft", {7, 3});
    const eff_area_t* a = area_create(&cas, 720, {{2, 3}});
    ASSERT_NE(a, nullptr);
    const int32_t id = a->id;
    btl_st().cur_u = &before;
    btl_next_unit();
    ASSERT_EQ(btl_st().cur_u, &cas);
    ASSERT_EQ(effs.size(), 1u) << "the area acted once when its caster's turn came";
    EXPECT_EQ(effs[0].first, id);
    EXPECT_EQ(area_by_id(id), nullptr) << "its last round is over";
    btl_next_unit();
    EXPECT_EQ(effs.size(), 1u) << "gone: nothing acts at the next hand-over";
}

// An area's effect that frees a later area of the same caster (fire through webs) does not leave
// the tick on a freed area: the gone area is passed over.
TEST_F(BtlAreas, TurnTickPassesOverAnAreaFreedByAnEarlierEffect)
{
    area_pwr(fid::pwr_area_fire, 5);
    area_pwr(fid::pwr_area_web, 5);
    unit_t& cas = unit("Cas", {0, 0});
    const eff_area_t* fire = area_create(&cas, fid::pwr_area_fire, {{1, 0}});
    const eff_area_t* web = area_create(&cas, fid::pwr_area_web, {{2, 0}, {3, 0}});
    ASSERT_TRUE(fire != nullptr && web != nullptr);
    const int32_t web_id = web->id;
    on_eff = [&](eff_area_t& a) {
        if (a.pwr == fid::pwr_area_fire)
            area_ignite(&cas, {1, 0});
    };
    area_turn_tick(&cas);
    EXPECT_EQ(area_by_id(web_id), nullptr);
    // Only the fire's own effect ran: the web burnt before its turn came.
    ASSERT_EQ(effs.size(), 1u);
    EXPECT_TRUE(areas().empty());
}

// Fire runs through connected flammable cells, diagonals included, into later areas of the list,
// but never back into an earlier area reached only through a later one; units burn in cell
// order and every burnt cell leaves its area.
TEST_F(BtlAreas, FireSpreadsAcrossTwoWebsInListOrder)
{
    area_pwr(fid::pwr_area_web, 5);
    area_pwr(fid::pwr_act_web, 5);
    area_pwr(fid::pwr_area_no_raise, 5);
    unit_t& actor = unit("Act", {7, 3});
    const eff_area_t* early = area_create(&actor, fid::pwr_area_web, {{0, 0}, {1, 0}});
    const eff_area_t* late = area_create(&actor, fid::pwr_act_web, {{5, 0}, {4, 1}, {3, 0}, {2, 0}});
    const eff_area_t* inert = area_create(&actor, fid::pwr_area_no_raise, {{6, 1}, {6, 2}});
    ASSERT_TRUE(early != nullptr && late != nullptr && inert != nullptr);
    const unit_t& bo = unit("Bo", {4, 1});
    const unit_t& al = unit("Al", {2, 0});
    unit("Cy", {1, 0});
    log_reset();
    area_ignite(&actor, {6, 1});
    // The late web burnt whole and went; the early one and the consecrated ground stay.
    ASSERT_EQ(areas().size(), 2u);
    EXPECT_EQ(cells_text(areas()[0]->cells), "0,0 1,0");
    EXPECT_EQ(cells_text(areas()[1]->cells), "6,1 6,2");
    ASSERT_EQ(dmgs.size(), 2u);
    EXPECT_EQ(dmgs[0].who, "Al");  // (2, 0) before (4, 1): by x, then y
    EXPECT_EQ(dmgs[1].who, "Bo");
    EXPECT_EQ(log_text(), "\n    " + log_name(al) + ": \n    " + log_name(bo) + ": ");
    EXPECT_TRUE(log_on);
}

// Fire damage: 2 dice of 8 sides in burning ground, of 4 in webs (times the caster's fixed-damage
// multiplier), fire only.
TEST_F(BtlAreas, FireDamageDiceByAreaKind)
{
    area_pwr(fid::pwr_area_fire, 5);
    area_pwr(fid::pwr_area_web, 5);
    unit_t& actor = unit("Act", {7, 3});
    unit("Fi", {1, 0});
    unit("We", {4, 0});
    int32_t max_fire = 0, max_web = 0;
    for (int32_t seed = 1; seed <= 30; ++seed) {
        areas_free_all();
        area_create(&actor, fid::pwr_area_fire, {{1, 0}});
        area_create(&actor, fid::pwr_area_web, {{4, 0}});
        dmgs.clear();
        rnd_seed(seed);
        area_ignite(&actor, {1, 0});
        area_ignite(&actor, {4, 0});
        ASSERT_EQ(dmgs.size(), 2u);
        EXPECT_EQ(dmgs[0].types, 16);
        EXPECT_GE(dmgs[0].raw, 2);
        EXPECT_GE(dmgs[1].raw, 2);
        max_fire = std::max(max_fire, dmgs[0].raw);
        max_web = std::max(max_web, dmgs[1].raw);
    }
    EXPECT_GT(max_fire, 8);
    EXPECT_LE(max_fire, 16);
    EXPECT_LE(max_web, 8);
}

// Entering: every area under the cell acts on that one cell; a unit with power 2469 clears the
// mire of power 178 under it without a log line and shows the power's name.
TEST_F(BtlAreas, EnterActsOnTheCellAndClearsTheMireForTheWarded)
{
    area_pwr(fid::pwr_area_178, 5);
    pwr_new(fid::pwr_area_178_ward, false)->n = u"Sure";
    area_pwr(fid::pwr_area_web, 5);
    unit_t& u = unit("Ana", {0, 3});
    const eff_area_t* web = area_create(nullptr, fid::pwr_area_web, {{1, 3}, {2, 3}});
    ASSERT_NE(web, nullptr);
    log_reset();
    u.pos = {1, 3};
    area_enter(u);
    ASSERT_EQ(effs.size(), 1u);
    EXPECT_EQ(effs[0].first, web->id);
    EXPECT_EQ(cells_text(effs[0].second), "1,3");

    effs.clear();
    const eff_area_t* mire = area_create(nullptr, fid::pwr_area_178, {{5, 3}, {6, 3}});
    ASSERT_NE(mire, nullptr);
    u.pwrs.add(fid::pwr_area_178_ward, false);
    log_reset();
    u.pos = {5, 3};
    area_enter(u);
    EXPECT_TRUE(effs.empty());
    EXPECT_EQ(cells_text(mire->cells), "6,3");
    EXPECT_EQ(log_text(), "");
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats[0], "Ana:Sure:" + std::to_string(0xFFF8F8EEu) + ":0");
    // Laying the mire under a warded unit leaves its cell out, with the name floated (flags 22).
    floats.clear();
    const eff_area_t* mire2 = area_create(nullptr, fid::pwr_area_178, {{5, 3}, {5, 2}});
    ASSERT_NE(mire2, nullptr);
    EXPECT_EQ(cells_text(mire2->cells), "5,2");
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats[0], "Ana:Sure:" + std::to_string(0xFFF8F8EEu) + ":22");
}

// Leaving: conditions bound to another area's power end; those of power 559 stay and run for 2d6
// rounds from now (condition 1559 floats), and the log names the unit once.
TEST_F(BtlAreas, LeavingTheBewilderingAreaKeepsItsConditionFor2d6Rounds)
{
    area_pwr(fid::pwr_area_559, 5);
    area_pwr(fid::pwr_area_web, 5);
    unit_t& u = unit("Ana", {0, 0});
    area_create(nullptr, fid::pwr_area_559, {{0, 0}, {1, 0}});
    area_create(nullptr, fid::pwr_area_web, {{2, 0}});
    // Standing in the 559 area: nothing is out of place.
    hold_area_cond(u, fid::pcond_area_559, fid::pwr_area_559);
    EXPECT_FALSE(u_area_conds_update(u.pos, &u));
    EXPECT_EQ(u.conds.get(fid::pcond_area_559).dur, dur_area);
    EXPECT_FALSE(u_area_conds_update(u.pos, nullptr));

    hold_area_cond(u, 42, fid::pwr_area_web);
    log_reset();
    u.pos = {5, 3};
    area_enter(u);
    EXPECT_FALSE(u.conds.has(42));
    ASSERT_TRUE(u.conds.has(fid::pcond_area_559));
    const int32_t d = u.conds.get(fid::pcond_area_559).dur;
    EXPECT_GE(d, 2);
    EXPECT_LE(d, 12);
    EXPECT_EQ(log_text().rfind(log_name(u) + ": ", 0), 0u) << log_text();
    ASSERT_FALSE(floats.empty());
    EXPECT_EQ(floats.back().rfind("Ana:cond:", 0), 0u);
    // Once timed it is no longer bound to the area.
    EXPECT_FALSE(u_area_conds_update(u.pos, &u));
}

// Clearing a cell: only a cell the area holds, logged with the flag; the last cell takes the area.
TEST_F(BtlAreas, ClearCell)
{
    area_pwr(fid::pwr_area_web, 5);
    eff_area_t* a = area_create(nullptr, fid::pwr_area_web, {{0, 0}, {1, 0}});
    ASSERT_NE(a, nullptr);
    const int32_t id = a->id;
    log_reset();
    area_clear_cell(a, {5, 0}, true);
    EXPECT_EQ(log_text(), "");
    area_clear_cell(a, {0, 0}, true);
    EXPECT_EQ(log_text(), "cleared. ");
    area_clear_cell(a, {1, 0}, false);
    EXPECT_EQ(area_by_id(id), nullptr);
    area_clear_cell(nullptr, {1, 0}, true);
}

// Immunity by area power: traits 11 and 12, power 305, condition 1499 and the unit's list of
// area ids.
TEST_F(BtlAreas, ImmunityRows)
{
    const struct {
        int32_t pwr;       // area power
        int32_t trait;     // trait held (0 none)
        int32_t upwr;      // power held (0 none)
        int32_t cond;      // condition held (0 none)
        bool listed;       // the area's id is on the unit's list
        bool immune;       // expected
    } rows[] = {
        {fid::pwr_area_web, 11, 0, 0, false, true},   {fid::pwr_act_web, 11, 0, 0, false, true},
        {fid::pwr_area_web, 12, 0, 0, false, false},  {fid::pwr_act_web, 0, 0, 1499, false, true},
        {fid::pwr_area_fire, 12, 0, 0, false, true},  {fid::pwr_area_fire, 11, 0, 0, false, false},
        {fid::pwr_area_fire, 0, 305, 0, false, true}, {fid::pwr_area_fire, 0, 0, 1499, false, true},
        {fid::pwr_area_559, 0, 0, 1499, false, false}, {fid::pwr_area_559, 0, 0, 0, true, true},
        {fid::pwr_area_178, 11, 305, 1499, true, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        unit_t u;
        eff_area_t a;
        a.pwr = r.pwr;
        a.id = 9;
        if (r.trait != 0)
            u.traits.push_back(r.trait);
        if (r.upwr != 0)
            u.pwrs.add(r.upwr, false);
        if (r.cond != 0)
            u.conds.conds[r.cond] = cond_app_t{};
        u_area_imm_ids(u) = r.listed ? std::vector<int32_t>{4, 9} : std::vector<int32_t>{4, 10};
        EXPECT_EQ(u_area_immune(u, a), r.immune) << "row " << i;
    }
}

// The game's own areas in the walker's costs: a web makes its plain cell hard for a walker it holds
// and leaves it plain for one that walks free of webs.
TEST_F(BtlAreas, AWebIsHardGroundOnlyForTheWalkersItHolds)
{
    ASSERT_FALSE(btl_move_hooks().areas) << "the game's own road";
    ASSERT_FALSE(btl_move_hooks().area_immune) << "the game's own road";
    area_pwr(fid::pwr_area_web, 3);
    unit_t& held = unit("Held", {0, 0});
    unit_t& free = unit("Free", {0, 3});
    free.traits.push_back(11);
    ASSERT_NE(area_create(&held, fid::pwr_area_web, {{5, 0}}), nullptr);
    bf_set_move_costs(held, mv_mode::search);
    EXPECT_EQ(bf_node_class({5, 0}), 3);
    EXPECT_EQ(bf_node_class({6, 0}), 2);
    bf_set_move_costs(free, mv_mode::search);
    EXPECT_EQ(bf_node_class({5, 0}), 2);
}

// A unit put on a cell of a lasting area through the game's own road: the area acts on that cell.
TEST_F(BtlAreas, AUnitPutIntoAnAreaIsActedOnThere)
{
    ASSERT_FALSE(btl_move_hooks().area_enter) << "the game's own road";
    area_pwr(fid::pwr_area_web, 5);
    unit_t& u = unit("Ana", {0, 3});
    const eff_area_t* web = area_create(nullptr, fid::pwr_area_web, {{1, 3}, {2, 3}});
    ASSERT_NE(web, nullptr);
    u_place_at(u, {2, 3});
    ASSERT_EQ(effs.size(), 1u);
    EXPECT_EQ(effs[0].first, web->id);
    EXPECT_EQ(cells_text(effs[0].second), "2,3");
}

// Kind tests and the preview's same-kind test.
TEST_F(BtlAreas, KindsAndSameKind)
{
    for (int32_t p : {124, 137, 323})
        EXPECT_TRUE(area_flammable(p)) << p;
    for (int32_t p : {477, 478, 559, 178, 0})
        EXPECT_FALSE(area_flammable(p)) << p;
    EXPECT_TRUE(area_webby(137) && area_webby(323) && !area_webby(124));
    EXPECT_TRUE(area_inert(477) && area_inert(478) && area_inert(559) && !area_inert(124));
    area_pwr(fid::pwr_area_web, 5);
    area_pwr(fid::pwr_act_web, 5);
    area_pwr(fid::pwr_area_fire, 5);
    area_pwr(730, 0);
    area_create(nullptr, fid::pwr_area_web, {{0, 0}});
    EXPECT_TRUE(area_same_kind(fid::pwr_area_web, {0, 0}));
    EXPECT_TRUE(area_same_kind(fid::pwr_act_web, {0, 0}));
    EXPECT_FALSE(area_same_kind(fid::pwr_area_fire, {0, 0}));
    EXPECT_FALSE(area_same_kind(730, {0, 0}));  // leaves no area
    EXPECT_FALSE(area_same_kind(fid::pwr_area_web, {1, 0}));
}

}  // namespace
