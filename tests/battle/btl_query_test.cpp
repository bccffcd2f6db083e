/*
 * Checks the battle's unit queries on small hand-made fields: whether one unit passes a filter
 * against another, which units a search returns and in what order, who stands or has fallen on a
 * cell, and how far a unit threatens. Most tests open a btl_scope_t, add units and then call query
 * functions that are not handed the scope, so those calls work on shared battle state. The order
 * of the add calls matters, because it becomes the list and turn order that the expected results
 * follow. Tests that change global hooks or rules put the saved value back.
 */
#include <gtest/gtest.h>

#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "btl_test_util.h"
#include "maps/dist_rule.h"

namespace {

// Points are {x, y} with x the column and y the row from the top, so {2, 1} and {1, 2} are both
// walls. They are the two corners passed on the diagonal from {1, 1} to {2, 2}. Moving or changing
// a character here alters the corner rows of the table below.
const std::vector<std::string> k_rows = {
    ".....",
    "..#.w",
    ".#.#w",
    ".....",
};

// One relation row: lhs and rhs, the filter, its number parameter and the answer.
struct rel_row_t {
    const char* what;
    u_spec_t lhs;
    // The order of the pair matters: a neutral rhs (side 3) is hostile to a player, but a player
    // is not hostile to a neutral lhs.
    u_spec_t rhs;
    // Bits add up, and each restricting bit set must hold: 0xE0 asks for 0x20, 0x40 and 0x80
    // together. 0x40000000 instead lifts a restriction, the one on planes.
    uint32_t flags;
    // Its meaning depends on the filter: a distance for 0x100 and 0x400, a condition id for
    // 0x100000 and 0x200000. The other rows leave it at 0.
    int32_t a;
    bool ok;
};

TEST(BtlRelOk, RowsOverUnitPairs)
{
    // Units are written as side, cell, condition ids, condition flags and hp, and trailing parts
    // may be left out. For the distance rows, {2, 1} is one diagonal and one straight step and
    // costs 2, while {2, 2} is two diagonals costing 1 + 2 = 3. Chebyshev distance takes the
    // larger offset, so {2, 2} is only 2 there.
    const rel_row_t rows[] = {
        // sides
        {"hostile pair", {0, {0, 0}}, {1, {0, 3}}, 0x2, 0, true},
        {"same side is not hostile", {0, {0, 0}}, {0, {0, 3}}, 0x2, 0, false},
        {"neutral lhs: hostile matches no enemy", {3, {0, 0}}, {1, {0, 3}}, 0x2, 0, false},
        {"neutral lhs: hostile matches no player", {3, {0, 0}}, {0, {0, 3}}, 0x2, 0, false},
        {"neutral rhs of a player is hostile", {0, {0, 0}}, {3, {0, 3}}, 0x2, 0, true},
        {"neutral lhs: same side only neutral", {3, {0, 0}}, {3, {0, 3}}, 0x4, 0, true},
        {"neutral lhs: same side no player", {3, {0, 0}}, {0, {0, 3}}, 0x4, 0, false},
        {"1330 enemy turns friendly", {0, {0, 0}}, {1, {0, 3}, {1330}}, 0x4000, 0, false},
        {"1330 ally counts as hostile", {0, {0, 0}}, {0, {0, 3}, {1330}}, 0x4000, 0, true},
        {"0x4000 plain enemy", {0, {0, 0}}, {1, {0, 3}}, 0x4000, 0, true},
        {"0x4000 neutral lhs", {3, {0, 0}}, {1, {0, 3}}, 0x4000, 0, false},
        // state of rhs
        {"helpless", {0, {0, 0}}, {1, {0, 3}, {}, 0x200}, 0x2000000, 0, false},
        {"not helpless", {0, {0, 0}}, {1, {0, 3}, {}, 0x100}, 0x2000000, 0, true},
        {"denied dexterity", {0, {0, 0}}, {1, {0, 3}, {}, 0x100}, 0x1000000, 0, false},
        {"controlled", {0, {0, 0}}, {1, {0, 3}, {}, 0x20}, 0x1000000, 0, false},
        {"alert", {0, {0, 0}}, {1, {0, 3}, {}, 0x200}, 0x1000000, 0, true},
        {"hp 0", {0, {0, 0}}, {1, {0, 3}, {}, 0, 0}, 0x10, 0, false},
        {"hp 1", {0, {0, 0}}, {1, {0, 3}, {}, 0, 1}, 0x10, 0, true},
        {"under condition a", {0, {0, 0}}, {1, {0, 3}, {55}}, 0x100000, 55, true},
        {"not under condition a", {0, {0, 0}}, {1, {0, 3}, {55}}, 0x200000, 55, false},
        {"lacks condition a", {0, {0, 0}}, {1, {0, 3}, {55}}, 0x200000, 64, true},
        // planes
        {"ethereal rhs hidden", {0, {0, 0}}, {1, {0, 3}, {101}}, 0, 0, false},
        {"ethereal rhs with 0x40000000", {0, {0, 0}}, {1, {0, 3}, {101}}, 0x40000000, 0, true},
        {"ethereal lhs misses normal rhs", {0, {0, 0}, {101}}, {1, {0, 3}}, 0, 0, false},
        {"both ethereal", {0, {0, 0}, {101}}, {1, {0, 3}, {101}}, 0, 0, true},
        {"sight: ethereal rhs of normal lhs", {0, {0, 0}}, {1, {0, 3}, {101}}, 0x40002000, 0, false},
        {"sight: normal rhs of ethereal lhs", {0, {0, 0}, {101}}, {1, {0, 3}}, 0x40002000, 0, true},
        // neighbours and walls
        {"orthogonal neighbour", {0, {0, 0}}, {1, {1, 0}}, 0xE0, 0, true},
        {"open diagonal", {0, {0, 0}}, {1, {1, 1}}, 0xE0, 0, true},
        {"same cell is not adjacent", {0, {0, 0}}, {1, {0, 0}}, 0x20, 0, false},
        {"two cells off", {0, {0, 0}}, {1, {2, 0}}, 0x20, 0, false},
        {"two wall corners: adjacent", {0, {1, 1}}, {1, {2, 2}}, 0x20, 0, true},
        {"two wall corners: sealed", {0, {1, 1}}, {1, {2, 2}}, 0x40, 0, false},
        {"two wall corners: not open", {0, {1, 1}}, {1, {2, 2}}, 0x80, 0, false},
        {"one wall corner: not sealed", {0, {1, 3}}, {1, {2, 2}}, 0x40, 0, true},
        {"one wall corner: not open", {0, {1, 3}}, {1, {2, 2}}, 0x80, 0, false},
        {"wall and walk-only corner: not sealed", {0, {3, 1}}, {1, {4, 2}}, 0x40, 0, true},
        {"wall and walk-only corner: not open", {0, {3, 1}}, {1, {4, 2}}, 0x80, 0, false},
        // distances
        {"reach 2 straight", {0, {0, 0}}, {1, {2, 0}}, 0x100, 2, true},
        {"reach 2 knight", {0, {0, 0}}, {1, {2, 1}}, 0x100, 2, true},
        {"reach 2 two diagonals cost 3", {0, {0, 0}}, {1, {2, 2}}, 0x100, 2, false},
        {"Chebyshev 2 two diagonals", {0, {0, 0}}, {1, {2, 2}}, 0x400, 2, true},
        {"Chebyshev 1 two diagonals", {0, {0, 0}}, {1, {2, 2}}, 0x400, 1, false},
        // self
        {"not self", {0, {0, 0}}, {0, {0, 0}}, 0x1, 0, true},
    };
    for (const rel_row_t& r : rows) {
        // A new battle for each row keeps the units of one row out of the next.
        btl_scope_t s(k_rows);
        // This reference is still used after the second add, so adding a unit must not move the
        // ones already there.
        unit_t& lhs = s.add(r.lhs);
        unit_t& rhs = s.add(r.rhs);
        EXPECT_EQ(btl_rel_ok(lhs, rhs, r.flags, r.a), r.ok) << r.what;
    }
}

TEST(BtlRelOk, SelfHeldSummonedCellsAndSight)
{
    btl_scope_t s(k_rows);
    unit_t& a = s.add({0, {0, 0}});
    unit_t& b = s.add({1, {0, 3}});
    unit_t& c = s.add({1, {2, 3}});
    // Self means the same unit object, not the same cell: the last table row passes 0x1 with two
    // units on one cell.
    EXPECT_FALSE(btl_rel_ok(a, a, 0x1));
    EXPECT_TRUE(btl_rel_ok(a, a, 0));
    // Held by a, but not by another unit.
    cond_app_t held;
    held.id = 102;
    held.src = &a;
    b.conds.conds[102] = held;
    // The source of condition 102 decides: it is a, so a is refused, while c may still pick b.
    EXPECT_FALSE(btl_rel_ok(a, b, 0x20000));
    EXPECT_TRUE(btl_rel_ok(c, b, 0x20000));
    // Summoned.
    b.btl.sum.summoner = &c;
    // Having a summoner is enough to be refused, even though that summoner is c and not the asking
    // unit a.
    EXPECT_FALSE(btl_rel_ok(a, b, 0x8));
    EXPECT_TRUE(btl_rel_ok(a, c, 0x8));
    // Reach of a cell, and off that cell with 0x1000.
    EXPECT_TRUE(btl_rel_ok(a, c, 0x200, 0, {2, 3}));
    EXPECT_FALSE(btl_rel_ok(a, c, 0x1200, 0, {2, 3}));
    // The distance runs from the given cell to rhs, not from lhs: c at {2, 3} is one step from {1,
    // 3} and not on it, so both bits are met. From {4, 3} it is two steps, over the limit of 1.
    EXPECT_TRUE(btl_rel_ok(a, c, 0x1200, 1, {1, 3}));
    EXPECT_FALSE(btl_rel_ok(a, c, 0x200, 1, {4, 3}));
    // Cell list.
    const std::vector<pt_t> cells = {{4, 0}, {2, 3}};
    EXPECT_TRUE(btl_rel_ok(a, c, 0x800, 0, {-1, -1}, &cells));
    EXPECT_FALSE(btl_rel_ok(a, b, 0x800, 0, {-1, -1}, &cells));
    // Without a cell list the filter matches nothing, rather than being ignored.
    EXPECT_FALSE(btl_rel_ok(a, c, 0x800));
    // Side sight comes from the vision hook; attacks of opportunity from theirs (empty: none).
    btl_q_hooks_t saved = btl_q_hooks();
    EXPECT_TRUE(btl_rel_ok(a, c, 0x2000));
    EXPECT_FALSE(btl_rel_ok(a, c, 0x40000));
    // The hook is asked about the cell of rhs: c at x = 2 is unseen, b at x = 0 is seen.
    btl_q_hooks().seen_by_side = [](pt_t p, const unit_t&) { return p.x < 2; };
    btl_q_hooks().can_aoo = [&](const unit_t& u) { return &u == &c; };
    EXPECT_FALSE(btl_rel_ok(a, c, 0x2000));
    EXPECT_TRUE(btl_rel_ok(a, b, 0x2000));
    EXPECT_TRUE(btl_rel_ok(a, c, 0x40000));
    EXPECT_FALSE(btl_rel_ok(a, b, 0x40000));
    // The hooks are global and can_aoo holds a reference to the local c, so they must be put back
    // before the test ends. EXPECT checks do not stop the test, so a failed one above still leads
    // here.
    btl_q_hooks() = saved;
}

TEST(BtlRelOk, EuclideanReachUnderTheHouseRule)
{
    btl_scope_t s(k_rows);
    unit_t& a = s.add({0, {0, 0}});
    unit_t& b = s.add({1, {2, 2}});
    const int32_t saved = hr_eu_dist;
    // The house rule compares squares: offsets 2 and 2 give 4 + 4 = 8, set against the reach
    // squared.
    hr_eu_dist = 1;
    EXPECT_FALSE(btl_rel_ok(a, b, 0x100, 2));  // 8 > 4
    EXPECT_TRUE(btl_rel_ok(a, b, 0x100, 3));   // 8 <= 9
    // The setting is global, so later tests would measure differently if it stayed on. With it
    // restored, the two diagonals cost 3, beyond a reach of 2 and just within 3.
    hr_eu_dist = saved;
    EXPECT_FALSE(btl_rel_ok(a, b, 0x100, 2));
    EXPECT_TRUE(btl_rel_ok(a, b, 0x100, 3));
}

TEST(BtlUnitsFind, ListOrderFirstMatchAndMax)
{
    btl_scope_t s(k_rows);
    unit_t& a = s.add({0, {0, 0}});
    unit_t& e1 = s.add({1, {1, 0}});
    s.add({0, {0, 1}});
    unit_t& e2 = s.add({1, {3, 3}});
    // Side 2 is hostile to side 0 as well, so three enemies are expected, with the ally between
    // them skipped.
    unit_t& e3 = s.add({2, {4, 0}});
    std::vector<unit_t*> out;
    EXPECT_EQ(btl_units_find(a, 0x2, &out, 0, 100), 3);
    EXPECT_EQ(out, (std::vector<unit_t*>{&e1, &e2, &e3}));
    // Emptied before each search, so the expected list holds the results of that call alone.
    out.clear();
    // The top bit ends the search at the first match, well before the limit of 100.
    EXPECT_EQ(btl_units_find(a, 0x2 | 0x80000000u, &out, 0, 100), 1);
    EXPECT_EQ(out, (std::vector<unit_t*>{&e1}));
    out.clear();
    EXPECT_EQ(btl_units_find(a, 0x2, &out, 0, 2), 2);
    EXPECT_EQ(out, (std::vector<unit_t*>{&e1, &e2}));
    // A limit of zero or less still lets one match through, and a null list means that only the
    // count is wanted.
    EXPECT_EQ(btl_units_find(a, 0x2, nullptr, 0, 0), 1);
    EXPECT_EQ(btl_units_find(a, 0x2, nullptr, 0, -5), 1);
    EXPECT_EQ(btl_units_find(a, 0x2 | 0x10, nullptr, 0, 0), 1);
    e1.hp = 0;
    // 0x12 joins 0x2 with 0x10, so e1 at 0 hp drops out. The adjacency search that follows does
    // not set 0x10 and still counts it.
    EXPECT_EQ(btl_find_units(a, 0x12, 0, 100), (std::vector<unit_t*>{&e2, &e3}));
    EXPECT_EQ(btl_units_find(a, 0x20, nullptr, 0, 100), 2);  // e1 and the ally below
    // Within: reach added, no count limit, self counted unless 0x1.
    EXPECT_EQ(btl_units_within(a, 1, 0).size(), 3u);
    // Within one step stand a itself, e1 and the ally; 0x1 takes a away and leaves two.
    EXPECT_EQ(btl_units_within(a, 1, 0x1).size(), 2u);
}

TEST(BtlUnitsFind, CellQueriesAndOrders)
{
    btl_scope_t s(k_rows);
    unit_t& a = s.add({0, {2, 3}});
    unit_t& b = s.add({1, {2, 3}, {101}});
    unit_t& c = s.add({1, {0, 3}});
    unit_t& d = s.add({1, {4, 3}});
    EXPECT_EQ(btl_unit_at({2, 3}), &a);
    EXPECT_EQ(u_at_cell({2, 3}, true), &a);
    // b shares the cell of a but is ethereal through condition 101. The bool decides which of the
    // two comes back, while bf_units_at counts both.
    EXPECT_EQ(u_at_cell({2, 3}, false), &b);
    EXPECT_EQ(bf_units_at({2, 3}), 2);
    EXPECT_EQ(bf_units_at({1, 3}), 0);
    EXPECT_EQ(btl_unit_at({1, 3}), nullptr);
    // Nearest: equal distances keep the first in turn order; lhs itself and other planes left out.
    EXPECT_EQ(btl_nearest(a, 0x2, 0), &c);
    // c and d are both two steps away, so the tie goes to whichever comes first in the list passed
    // in.
    EXPECT_EQ(nearest_in({&d, &c}, {2, 3}), &d);
    EXPECT_EQ(nearest_in({}, {2, 3}), nullptr);
    // Initiative order after a unit wraps round; a unit outside the order gets all of it.
    EXPECT_EQ(btl_init_after(&c), (std::vector<unit_t*>{&d, &a, &b}));
    // d is last in the order, so the result starts again from a and leaves out d itself.
    EXPECT_EQ(btl_init_after(&d), (std::vector<unit_t*>{&a, &b, &c}));
    unit_t stranger;
    EXPECT_EQ(btl_init_after(&stranger), (std::vector<unit_t*>{&a, &b, &c, &d}));
    // Fallen on a cell, in list order.
    btl_st().fallen = {&d, &c};
    // Moving c onto the cell of d makes both fallen units match. The results then show the order
    // of the fallen list, d before c, and not the turn order.
    c.pos = {4, 3};
    EXPECT_EQ(fallen_at({4, 3}), (std::vector<unit_t*>{&d, &c}));
    EXPECT_EQ(btl_fallen_find_if([](const unit_t& u) { return u.pos.x == 4; }), &d);
}

}  // namespace

// A unit threatens the cells around it unless it has lost its dexterity to defence or is
// controlled.
TEST(UThreatRng, OneCellUnlessDeniedDexterityOrControlled)
{
    struct row_t {
        const char* what;
        uint32_t cflags;
        int32_t want;
    };
    // 0x100 and 0x20 are the bits that fail the dexterity filter 0x1000000 above. 0x200 alone
    // passes that filter and leaves the range at 1.
    const row_t rows[] = {
        {"plain", 0, 1},
        {"no dexterity to defence", 0x100, 0},
        {"controlled", 0x20, 0},
        {"helpless only", 0x200, 1},
    };
    // No battle is set up here: the range is worked out from a lone unit and its condition flags.
    for (const row_t& r : rows)
        EXPECT_EQ(u_threat_rng(*make_unit({0, {1, 1}, {}, r.cflags})), r.want) << r.what;
}
