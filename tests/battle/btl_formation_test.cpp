// Party formation: the templates and the front/back rule, grid filling (templates, left-overs, the
// custom grid and its bad contents), turns and facing as grids, and the placement on start cells:
// exact and nearest tries, followers beside their owner, too few cells, and a seeded property that
// every unit gets its own usable cell.
#include "battle/loop/btl_formation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/kv_doc.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_deploy.h"
#include "btl_test_util.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "rules/cls.h"
#include "rules/rconst.h"
#include "units/party/u_pty.h"

namespace pty_form_test {

// A grid written as five rows of five digits.
form_grid_t digits(const std::vector<std::string>& rows)
{
    form_grid_t g{};
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            g[r * 5 + c] = rows[r][c] - '0';
    return g;
}

// A grid written as rows of numbers.
std::string grid_text(const form_grid_t& g)
{
    std::string s;
    for (int32_t r = 0; r < 5; ++r) {
        for (int32_t c = 0; c < 5; ++c)
            s += (c ? " " : "") + std::to_string(g[size_t(r * 5 + c)]);
        s += "\n";
    }
    return s;
}

// Formation fixture: a sword, a bow and a shield in the item database; units that own themselves.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        itm_db_clear();
        auto put = [](int32_t id, int32_t t, uint32_t wflags) {
            itm_t& tp = itm_db().by_id[id];
            tp.t = t;
            tp.wpn.hands = 1;
            tp.wpn.wflags = wflags;
        };
        put(sword, 1, 0);
        put(bow, 1, wf_rng);
        put(shield, 2, 0);
        arcane_keep = clss_arcane;
        crt_srand(5);
    }
    void TearDown() override
    {
        clss_arcane = arcane_keep;
        itm_db_clear();
        itm_base_reset();
        crt_srand(1);
    }
    // A character (sword in hand: front line; empty hand: back line).
    unit_t* pc(int32_t id, bool front)
    {
        own.push_back(std::make_unique<unit_t>());
        unit_t* u = own.back().get();
        u->id = id;
        u->hp = 10;
        if (front)
            u->eqpts.eqps[0].set(sword, 1);
        return u;
    }
    // A follower of an owner (a monster id).
    unit_t* fol(int32_t id, unit_t* owner)
    {
        own.push_back(std::make_unique<unit_t>());
        unit_t* u = own.back().get();
        u->id = id;
        u->hp = 10;
        u->btl.sum.summoner = owner;
        return u;
    }
    // Ids of a filled grid's cells that hold the given ids, as cell indices.
    static int32_t cell_of(const form_grid_t& g, int32_t id)
    {
        const auto it = std::find(g.begin(), g.end(), id);
        return it == g.end() ? -1 : int32_t(it - g.begin());
    }

    static constexpr int32_t sword = 300, bow = 301, shield = 302;
    std::vector<int32_t> arcane_keep;
    std::vector<std::unique_ptr<unit_t>> own;
};

// Start data over text rows: '.' a usable start cell; candidates in row order unless given.
form_start_t start_of(const std::vector<std::string>& rows, std::vector<pt_t> cands = {}, pt_t pref = {-1, -1})
{
    form_start_t st;
    st.h = int32_t(rows.size());
    st.w = st.h ? int32_t(rows[0].size()) : 0;
    for (int32_t y = 0; y < st.h; ++y)
        for (int32_t x = 0; x < st.w; ++x) {
            const bool ok = rows[size_t(y)][size_t(x)] == '.';
            st.cells.push_back(ok ? 1 : 0);
            if (ok && cands.empty())
                st.cands.push_back({x, y});
        }
    if (!cands.empty())
        st.cands = cands;
    st.pref = pref;
    return st;
}

TEST(FormTpl, TheTenTemplatesRowByRow)
{
    const struct {
        int32_t t;
        std::vector<std::string> rows;
    } cases[] = {
        {0, {"01110", "02220", "00000", "00000", "00000"}}, {1, {"01110", "00000", "02220", "00000", "00000"}},
        {2, {"10101", "20202", "00000", "00000", "00000"}}, {3, {"10101", "00000", "20202", "00000", "00000"}},
        {4, {"10101", "02220", "00000", "00000", "00000"}}, {5, {"10101", "00000", "02220", "00000", "00000"}},
        {6, {"01100", "02200", "02200", "00000", "00000"}}, {7, {"01010", "02020", "02020", "00000", "00000"}},
        {8, {"01110", "00200", "00200", "00200", "00000"}}, {9, {"00100", "01210", "00200", "00200", "00000"}},
        // Any other number reads as template 0.
        {12, {"01110", "02220", "00000", "00000", "00000"}}, {-7, {"01110", "02220", "00000", "00000", "00000"}},
        {-2, {"01110", "02220", "00000", "00000", "00000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid_text(form_tpl(c.t)), grid_text(digits(c.rows))) << "template " << c.t;
}

TEST_F(FormTest, FrontOrBackByArcaneClassAndMainHand)
{
    clss_arcane = {41};
    const struct {
        int32_t main, cls;
        bool back;
    } cases[] = {
        {sword, 0, false},  // a melee weapon
        {0, 0, true},       // nothing in hand
        {bow, 0, true},     // a ranged weapon
        {shield, 0, true},  // not a weapon
        {sword, 41, true},  // an arcane class wins over the sword
    };
    for (const auto& c : cases) {
        unit_t u;
        u.cls = c.cls;
        u.lv = 1;
        if (c.main)
            u.eqpts.eqps[0].set(c.main, 1);
        EXPECT_EQ(form_is_back(u), c.back) << "main " << c.main << " class " << c.cls;
    }
}

TEST_F(FormTest, TemplateFillsFrontAndBackPlacesInPartyOrder)
{
    form_grid_t g{}, none{};
    // Two of each: the front ones on cells 1 and 2, the back ones on 6 and 7; 3 and 8 stay empty.
    std::vector<unit_t*> m = {pc(1001, false), pc(1002, true), pc(1003, false), pc(1004, true)};
    form_grid_fill(g, 0, none, m);
    EXPECT_EQ(g[1], 1002);
    EXPECT_EQ(g[2], 1004);
    EXPECT_EQ(g[6], 1001);
    EXPECT_EQ(g[7], 1003);
    EXPECT_EQ(g[3], 0);
    EXPECT_EQ(g[8], 0);
    EXPECT_EQ(std::count(g.begin(), g.end(), 0), 21);
}

TEST_F(FormTest, LeftOversTakeTheTemplatePlacesThenAnyCell)
{
    form_grid_t none{};
    const struct {
        int32_t tpl;
        int32_t front, back;
        std::vector<int32_t> cells;  // the cell of each unit: the front ones first, then the back
    } cases[] = {
        // Four front, none back: the fourth goes to cell 6, the first empty place of value 2.
        {0, 4, 0, {1, 2, 3, 6}},
        // Four and four: the places are full, so front 4 goes to cell 0 and back 4 to cell 4.
        {0, 4, 4, {1, 2, 3, 0, 6, 7, 8, 4}},
        // Template 9: three front places; the others go to the back places 7, 12, 17, then cell 0.
        {9, 7, 0, {2, 6, 8, 7, 12, 17, 0}},
        // Only back-line characters on template 2: the front places take them after the back ones.
        {2, 0, 5, {5, 7, 9, 0, 2}},
        // Template numbers out of range fill as template 0.
        {12, 2, 2, {1, 2, 6, 7}},
        {-7, 2, 2, {1, 2, 6, 7}},
    };
    for (const auto& c : cases) {
        own.clear();
        std::vector<unit_t*> m;
        for (int32_t i = 0; i < c.front; ++i)
            m.push_back(pc(1001 + i, true));
        for (int32_t i = 0; i < c.back; ++i)
            m.push_back(pc(2001 + i, false));
        form_grid_t g{};
        form_grid_fill(g, c.tpl, none, m);
        for (size_t i = 0; i < m.size(); ++i)
            EXPECT_EQ(cell_of(g, m[i]->id), c.cells[i]) << "template " << c.tpl << " unit " << i << "\n"
                                                         << grid_text(g);
        EXPECT_EQ(25 - std::count(g.begin(), g.end(), 0), int64_t(m.size()));
    }
}

TEST_F(FormTest, OnlyCharactersAreInTheGridAndAFullGridStops)
{
    form_grid_t none{}, g{};
    // Monsters, placeholders and ids beyond the character range stay out; a listed unit counts once.
    unit_t* a = pc(1001, true);
    std::vector<unit_t*> m = {pc(1, true), a, pc(8001, true), pc(1000, true), a, nullptr, pc(7999, false),
                              pc(8000, false)};
    form_grid_fill(g, 0, none, m);
    EXPECT_EQ(cell_of(g, 1001), 1);
    EXPECT_EQ(cell_of(g, 7999), 6);
    EXPECT_EQ(25 - std::count(g.begin(), g.end(), 0), 2);
    // Thirty characters: the grid holds 25 and the rest are left out.
    own.clear();
    m.clear();
    for (int32_t i = 0; i < 30; ++i)
        m.push_back(pc(1001 + i, i % 2 == 0));
    form_grid_fill(g, 4, none, m);
    EXPECT_EQ(std::count(g.begin(), g.end(), 0), 0);
    std::set<int32_t> ids(g.begin(), g.end());
    EXPECT_EQ(ids.size(), 25u);
    form_grid_fill(g, form_custom, none, m);
    EXPECT_EQ(std::count(g.begin(), g.end(), 0), 0);
    EXPECT_EQ(g[24], 1025);
}

TEST_F(FormTest, CustomGridKeepsItsCellsAndMendsBadContent)
{
    std::vector<unit_t*> m = {pc(1001, true), pc(1002, false), pc(1003, true)};
    form_grid_t custom{}, g{};
    custom[12] = 1002;  // a second cell of the same unit: the first one (7) is kept
    custom[3] = 1001;
    custom[0] = 1500;   // a character no longer in the party loses its cell
    custom[7] = 1002;
    custom[20] = 1001;
    custom[9] = -5;    // garbage
    custom[10] = 8003; // another party's monster
    form_grid_fill(g, form_custom, custom, m);
    form_grid_t want{};
    want[3] = 1001;
    want[7] = 1002;
    want[0] = 1003;  // the newcomer takes the first free cell
    EXPECT_EQ(grid_text(g), grid_text(want));
    // The drawn ids stay in the party's own grid; only the filled grid is mended.
    EXPECT_EQ(custom[12], 1002);
}

TEST(FormGrid, FirstFreeAndBoundingBox)
{
    form_grid_t g{};
    EXPECT_EQ(form_first_free(g), 0);
    const form_box_t e = form_bbox(g);
    EXPECT_EQ(e.c0, 1000000000);
    EXPECT_EQ(e.c1, -1000000000);
    EXPECT_EQ(e.r0, 1000000000);
    EXPECT_EQ(e.r1, -1000000000);
    g = digits({"00000", "00100", "00000", "01000", "00000"});
    EXPECT_EQ(form_first_free(g), 0);
    const form_box_t b = form_bbox(g);
    EXPECT_EQ(b.c0, 1);
    EXPECT_EQ(b.c1, 2);
    EXPECT_EQ(b.r0, 1);
    EXPECT_EQ(b.r1, 3);
    g.fill(7);
    g[24] = 0;
    EXPECT_EQ(form_first_free(g), 24);
    g[24] = 7;
    EXPECT_EQ(form_first_free(g), -1);
}

TEST(FormGrid, TurnsAsGrids)
{
    form_grid_t g{};
    for (int32_t i = 0; i < 25; ++i)
        g[size_t(i)] = i + 1;
    const char* want[4] = {
        "1 2 3 4 5\n6 7 8 9 10\n11 12 13 14 15\n16 17 18 19 20\n21 22 23 24 25\n",
        // Row 0 to the bottom.
        "21 22 23 24 25\n16 17 18 19 20\n11 12 13 14 15\n6 7 8 9 10\n1 2 3 4 5\n",
        // Row 0 to the left column, read upwards.
        "5 10 15 20 25\n4 9 14 19 24\n3 8 13 18 23\n2 7 12 17 22\n1 6 11 16 21\n",
        // Row 0 to the right column, read downwards.
        "21 16 11 6 1\n22 17 12 7 2\n23 18 13 8 3\n24 19 14 9 4\n25 20 15 10 5\n",
    };
    for (int32_t t = 0; t < 4; ++t)
        EXPECT_EQ(grid_text(form_rotate(g, t)), want[t]) << "turn " << t;
    // Template 9 turned toward an enemy on the right: the front column is the right-most.
    EXPECT_EQ(grid_text(form_rotate(form_tpl(9), 3)),
              grid_text(digits({"00000", "00010", "02221", "00010", "00000"})));
}

TEST(FormGrid, FacingTurnsRowZeroTowardTheOtherCell)
{
    const struct {
        pt_t cell, other;
        int32_t turn;
    } cases[] = {
        {{5, 5}, {9, 6}, 3},  // right, |dx| > |dy|
        {{5, 5}, {1, 4}, 2},  // left
        {{5, 5}, {6, 9}, 1},  // below
        {{5, 5}, {4, 0}, 0},  // above
        {{5, 5}, {8, 8}, 1},  // a diagonal counts as vertical
        {{5, 5}, {2, 2}, 0},
        {{5, 5}, {5, 5}, 0},  // the same cell
    };
    for (const auto& c : cases)
        EXPECT_EQ(form_facing(c.cell, c.other), c.turn) << c.other.x << "," << c.other.y;
}

TEST_F(FormTest, EnemyOnTheRightPutsRowZeroInTheRightColumn)
{
    unit_t *a = pc(1001, true), *b = pc(1002, true), *c = pc(1003, false), *d = pc(1004, false);
    std::vector<unit_t*> us = {a, b, c, d};
    std::vector<std::string> rows(12, std::string(12, '.'));
    form_start_t st = start_of(rows, {{3, 4}});
    form_grid_t none{};
    ASSERT_TRUE(form_place_on(us, st, {11, 5}, 0, none));
    // Template 0 turned: front cells 1 and 2 become column 4, back cells 6 and 7 column 3.
    EXPECT_EQ(a->pos, (pt_t{4, 4}));
    EXPECT_EQ(b->pos, (pt_t{4, 5}));
    EXPECT_EQ(c->pos, (pt_t{3, 4}));
    EXPECT_EQ(d->pos, (pt_t{3, 5}));
    for (const unit_t* u : us)
        EXPECT_FALSE(st.usable(u->pos));
    // Facing up: as drawn, the box's corner on the candidate.
    st = start_of(rows, {{3, 4}});
    ASSERT_TRUE(form_place_on(us, st, {3, 0}, 0, none));
    EXPECT_EQ(a->pos, (pt_t{3, 4}));
    EXPECT_EQ(b->pos, (pt_t{4, 4}));
    EXPECT_EQ(c->pos, (pt_t{3, 5}));
    EXPECT_EQ(d->pos, (pt_t{4, 5}));
}

TEST_F(FormTest, ExactTriesSkipCandidatesThatDoNotFit)
{
    std::vector<unit_t*> us = {pc(1001, true), pc(1002, true), pc(1003, false)};
    // The first candidate's block would reach the wall; the second fits.
    form_start_t st = start_of({"......", "#.....", "......", "......"}, {{0, 0}, {2, 2}});
    form_grid_t none{};
    ASSERT_TRUE(form_place_on(us, st, {1, -10}, 0, none));
    EXPECT_EQ(us[0]->pos, (pt_t{2, 2}));
    EXPECT_EQ(us[1]->pos, (pt_t{3, 2}));
    EXPECT_EQ(us[2]->pos, (pt_t{2, 3}));
}

TEST_F(FormTest, PreferredCellPlacesOnTheNearestUsableCells)
{
    std::vector<unit_t*> us = {pc(1001, true), pc(1002, true), pc(1003, false)};
    // At (1, 0) the back place (1, 1) is a wall: the nearest usable cell, first in row order, is taken.
    form_start_t st = start_of({"......", ".#....", "......"}, {{4, 0}, {1, 0}}, {1, 0});
    form_grid_t none{};
    ASSERT_TRUE(form_place_on(us, st, {1, -5}, 0, none));
    EXPECT_EQ(us[0]->pos, (pt_t{1, 0}));
    EXPECT_EQ(us[1]->pos, (pt_t{2, 0}));
    EXPECT_EQ(us[2]->pos, (pt_t{0, 1}));
    // A preferred cell that is no candidate is passed over for the exact tries.
    st = start_of({"......", ".#....", "......"}, {{3, 1}}, {1, 0});
    ASSERT_TRUE(form_place_on(us, st, {1, -5}, 0, none));
    EXPECT_EQ(us[0]->pos, (pt_t{3, 1}));
    EXPECT_EQ(us[2]->pos, (pt_t{3, 2}));
}

TEST_F(FormTest, FollowersStandBesideTheirOwner)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        own.clear();
        crt_srand(seed);
        unit_t *a = pc(1001, true), *b = pc(1002, false);
        unit_t *wolf = fol(8001, b), *imp = fol(8002, a), *stray = fol(8003, nullptr);
        std::vector<unit_t*> us = {a, wolf, b, imp, stray};
        form_start_t st = start_of(std::vector<std::string>(10, std::string(10, '.')), {{4, 4}});
        form_grid_t none{};
        ASSERT_TRUE(form_place_on(us, st, {4, 0}, 0, none));
        auto beside = [](const unit_t* x, const unit_t* y) {
            return std::abs(x->pos.x - y->pos.x) <= 1 && std::abs(x->pos.y - y->pos.y) <= 1 && !(x->pos == y->pos);
        };
        EXPECT_TRUE(beside(wolf, b)) << "seed " << seed;
        EXPECT_TRUE(beside(imp, a)) << "seed " << seed;
        // No owner: beside the first placed unit (the last owner moved to the front).
        EXPECT_TRUE(beside(stray, a)) << "seed " << seed;
        std::set<std::pair<int, int>> cells;
        for (const unit_t* u : us)
            cells.insert({u->pos.x, u->pos.y});
        EXPECT_EQ(cells.size(), us.size());
    }
}

TEST_F(FormTest, SameSeedSamePlacesAndTheGeneratorDecides)
{
    auto run = [this](uint32_t seed) {
        own.clear();
        crt_srand(seed);
        unit_t* a = pc(1001, true);
        std::vector<unit_t*> us = {a};
        for (int32_t i = 0; i < 4; ++i)
            us.push_back(fol(8001 + i, a));
        // Four followers share the owner's eight neighbours by draws.
        form_start_t st = start_of({"...", "...", "...", "...", "...", "..."}, {{1, 1}});
        form_grid_t none{};
        form_place_on(us, st, {1, 0}, 0, none);
        std::string s;
        for (const unit_t* u : us)
            s += std::to_string(u->pos.x) + "," + std::to_string(u->pos.y) + " ";
        return s;
    };
    EXPECT_EQ(run(3), run(3));
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed)
        seen.insert(run(seed));
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(FormTest, AUnitWithNoCellBesideAnyoneDrawsOneOfTheFreeCells)
{
    // The owner's neighbours are walls: the follower goes to a drawn cell among the six left.
    auto run = [this](uint32_t seed) {
        own.clear();
        crt_srand(seed);
        unit_t* a = pc(1001, true);
        unit_t* f = fol(8001, a);
        form_start_t st = start_of({".#...", "##..."}, {{0, 0}});
        form_grid_t none{};
        EXPECT_TRUE(form_place_on({a, f}, st, {0, -3}, 0, none)) << "seed " << seed;
        EXPECT_EQ(a->pos, (pt_t{0, 0}));
        EXPECT_GE(f->pos.x, 2) << "seed " << seed;
        EXPECT_EQ(st.usable(f->pos), false) << "the cell is taken";
        return f->pos;
    };
    EXPECT_EQ(run(7), run(7));
    std::set<std::pair<int, int>> seen;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const pt_t p = run(seed);
        seen.insert({p.x, p.y});
    }
    EXPECT_GT(seen.size(), 2u) << "the generator draws the cell, not the row order";
}

TEST_F(FormTest, TooFewCellsLeavesTheRestUnplaced)
{
    form_grid_t none{};
    // A try that fits, whose followers run out of cells: four usable cells, six units.
    {
        unit_t* a = pc(1001, true);
        std::vector<unit_t*> us = {a, fol(8001, a), fol(8002, a), fol(8003, a), fol(8004, a), fol(8005, a)};
        form_start_t st = start_of({"#..#", "#..#"}, {{1, 0}});
        EXPECT_FALSE(form_place_on(us, st, {1, -3}, 0, none));
        std::set<std::pair<int, int>> cells;
        int32_t off = 0;
        for (const unit_t* u : us) {
            if (u->pos.x < 0) {
                EXPECT_EQ(u->pos, (pt_t{-1, -1}));
                ++off;
            } else {
                cells.insert({u->pos.x, u->pos.y});
            }
        }
        EXPECT_EQ(off, 2);
        EXPECT_EQ(cells.size(), 4u);
    }
    // No try fits (a single row for a two-row block): the last candidates, then nothing.
    {
        std::vector<unit_t*> us = {pc(1002, true), pc(1003, false), pc(1004, true), pc(1005, false)};
        form_start_t st = start_of({"...", "###"}, {{0, 0}, {1, 0}, {2, 0}});
        EXPECT_FALSE(form_place_on(us, st, {1, -3}, 0, none));
        EXPECT_EQ(us[0]->pos, (pt_t{2, 0}));
        EXPECT_EQ(us[1]->pos, (pt_t{1, 0}));
        EXPECT_EQ(us[2]->pos, (pt_t{0, 0}));
        EXPECT_EQ(us[3]->pos, (pt_t{-1, -1}));
    }
    // No usable cell at all.
    {
        std::vector<unit_t*> us = {pc(1006, true)};
        form_start_t st = start_of({"##"});
        EXPECT_FALSE(form_place_on(us, st, {0, 0}, 0, none));
        EXPECT_EQ(us[0]->pos, (pt_t{-1, -1}));
    }
}

TEST_F(FormTest, EveryUnitGetsItsOwnUsableCellWhenThereAreEnough)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        own.clear();
        crt_srand(seed);
        const int32_t w = 3 + int32_t(rnd_below(14)), h = 3 + int32_t(rnd_below(14));
        std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
        const int32_t walls = int32_t(rnd_below(int64_t(w) * h));
        for (int32_t i = 0; i < walls; ++i)
            rows[size_t(rnd_below(h))][size_t(rnd_below(w))] = '#';
        std::vector<unit_t*> us;
        const int32_t n_pc = 1 + int32_t(rnd_below(6));
        for (int32_t i = 0; i < n_pc; ++i)
            us.push_back(pc(1001 + i, rnd_below(2) == 0));
        const int32_t n_fol = int32_t(rnd_below(5));
        for (int32_t i = 0; i < n_fol; ++i)
            us.push_back(fol(8001 + i, rnd_below(3) == 0 ? nullptr : us[size_t(rnd_below(n_pc))]));
        const int32_t tpl = int32_t(rnd_below(12)) - 1;
        form_grid_t custom{};
        for (int32_t& c : custom)
            c = rnd_below(4) == 0 ? 1001 + int32_t(rnd_below(8)) : 0;
        form_start_t st = start_of(rows);
        vec_shuffle(st.cands);
        if (rnd_below(2) == 0 && !st.cands.empty())
            st.pref = st.cands[size_t(rnd_below(int64_t(st.cands.size())))];
        const form_start_t before = st;
        const int64_t usable = std::count(st.cells.begin(), st.cells.end(), 1);
        const pt_t facing{int32_t(rnd_below(w + 10)) - 5, int32_t(rnd_below(h + 10)) - 5};
        const bool ok = form_place_on(us, st, facing, tpl == -1 ? form_custom : tpl, custom);
        std::set<std::pair<int, int>> cells;
        int64_t placed = 0;
        for (const unit_t* u : us) {
            if (u->pos.x < 0)
                continue;
            ++placed;
            EXPECT_TRUE(before.usable(u->pos)) << "seed " << seed;
            EXPECT_FALSE(st.usable(u->pos)) << "seed " << seed;
            cells.insert({u->pos.x, u->pos.y});
        }
        EXPECT_EQ(cells.size(), size_t(placed)) << "seed " << seed;
        EXPECT_EQ(placed, std::min<int64_t>(usable, int64_t(us.size()))) << "seed " << seed;
        EXPECT_EQ(ok, usable >= int64_t(us.size())) << "seed " << seed;
    }
}

TEST_F(FormTest, SavedFormationValuesPlaceEveryMemberOnce)
{
    const char* zeros19 = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    const struct {
        std::string keys;  // the party file's formation keys
        int32_t tpl;       // the template read
    } cases[] = {
        {"fmt_tpl=12", 12},
        {"fmt_tpl=-7", -7},
        // A repeated id and another party's ids.
        {std::string("fmt_tpl=-2\nfmt=1002,1002,9001,4711,1002,1003,") + zeros19, form_custom},
        // 24 entries: the grid is left as it was.
        {"fmt_tpl=-2\nfmt=1001,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1002", form_custom},
        // 26 entries: the first 25 count.
        {std::string("fmt_tpl=-2\nfmt=0,0,0,1003,0,0,") + zeros19 + ",1001", form_custom},
    };
    for (const auto& c : cases) {
        own.clear();
        std::vector<unit_t*> m = {pc(1001, true), pc(1002, false), pc(1003, true), fol(8001, nullptr)};
        m[3]->btl.sum.summoner = m[1];
        kv_doc_t doc;
        doc.parse_text(S((std::string("ver=3\nname=Band\npcs=1001,1002,1003\n") + c.keys).c_str()));
        plyr_pty_t q;
        std::vector<int32_t> ids;
        pty_read(q, doc, ids, pty_read_all);
        EXPECT_EQ(q.fmt_tpl, c.tpl) << c.keys;
        form_grid_t g{};
        form_grid_fill(g, q.fmt_tpl, q.fmt, m);
        for (int32_t id : {1001, 1002, 1003})
            EXPECT_EQ(std::count(g.begin(), g.end(), id), 1) << c.keys << " id " << id;
        EXPECT_EQ(25 - std::count(g.begin(), g.end(), 0), 3) << c.keys;
        form_start_t st = start_of(std::vector<std::string>(8, std::string(8, '.')), {{3, 3}});
        EXPECT_TRUE(form_place_on(m, st, {3, -4}, q.fmt_tpl, q.fmt)) << c.keys;
        std::set<std::pair<int, int>> cells;
        for (const unit_t* u : m)
            cells.insert({u->pos.x, u->pos.y});
        EXPECT_EQ(cells.size(), m.size()) << c.keys;
    }
}

// The deployment places the player's side through the formation and its candidates lose the cells.
class FormDeployTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        hooks_keep = deploy_hooks();
        cells_keep = btl_start_cells;
        tpl_keep = plyr_pty().fmt_tpl;
        fmt_keep = plyr_pty().fmt;
        min_keep = rc::btl_init_dist_min;
        max_keep = rc::btl_init_dist_max;
        spread_keep = rc::bf_mob_spread;
        rc::bf_mob_spread = 3;
        rc::btl_init_dist_min = rc::btl_init_dist_max = 8;
        deploy_hooks() = {};
    }
    void TearDown() override
    {
        deploy_hooks() = hooks_keep;
        btl_start_cells = cells_keep;
        plyr_pty().fmt_tpl = tpl_keep;
        plyr_pty().fmt = fmt_keep;
        rc::btl_init_dist_min = min_keep;
        rc::btl_init_dist_max = max_keep;
        rc::bf_mob_spread = spread_keep;
        deploy_st() = deploy_state_t{};
        FormTest::TearDown();
    }
    deploy_hooks_t hooks_keep;
    std::array<pt_t, 2> cells_keep;
    int32_t tpl_keep = 0;
    form_grid_t fmt_keep{};
    int32_t min_keep = 0, max_keep = 0, spread_keep = 0;
};

TEST_F(FormDeployTest, TheBattleSetUpUsesThePartysFormation)
{
    btl_scope_t s(std::vector<std::string>(24, std::string(24, '.')));
    std::vector<unit_t*> e = {fol(8101, nullptr), fol(8102, nullptr)};
    for (unit_t* u : e)
        u->btl.side = 1;
    unit_t *a = pc(1001, true), *b = pc(1002, false), *c = pc(1003, false);
    std::vector<unit_t*> p = {a, b, c};
    // The custom grid: a, then b and c side by side behind it.
    plyr_pty().fmt_tpl = form_custom;
    plyr_pty().fmt = {};
    plyr_pty().fmt[2] = 1001;
    plyr_pty().fmt[6] = 1002;
    plyr_pty().fmt[8] = 1003;
    btl_start_cells = {pt_t{6, 12}, pt_t{18, 12}};
    ASSERT_TRUE(btl_deploy(p, e));
    // The enemy is to the right: row 0 becomes the right column of the block at the preferred cell.
    EXPECT_EQ(a->pos, (pt_t{7, 13}));
    EXPECT_EQ(b->pos, (pt_t{6, 12}));
    EXPECT_EQ(c->pos, (pt_t{6, 14}));
    for (const unit_t* u : p) {
        const auto& cands = deploy_st().cands;
        EXPECT_EQ(std::count(cands.begin(), cands.end(), u->pos), 0);
        for (const unit_t* x : e)
            EXPECT_FALSE(x->pos == u->pos);
    }
}

}  // namespace pty_form_test
