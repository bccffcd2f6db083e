/*
 * Tests the action bar of a unit: 80 entries, each a pair of id and value, where id 0 means empty.
 * Small tables drive the index operations and the default fill, and single tests cover adding,
 * removing, compacting, copying and prepared spells. Most checks turn the bar into text, which
 * skips empty entries, so they compare order rather than position; where the position matters, the
 * entries are read directly. The fixture from u_pwrs_fixture.h supplies the power records and the
 * helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "u_pwrs_fixture.h"

namespace {

using UActBarTest = UPwrsTest;

// A bar whose entry i holds (i + 1, 0).
u_actbar_t numbered_bar()
{
    // Ids run from 1 to 80, none of them 0, so an entry emptied later stands out.
    u_actbar_t b;
    for (int32_t i = 0; i < u_actbar_t::n_ents; ++i)
        b.ents[static_cast<size_t>(i)] = {i + 1, 0};
    return b;
}

// The indexes of the empty entries, joined by blanks.
std::string empties(const u_actbar_t& b)
{
    std::string s;
    for (int32_t i = 0; i < u_actbar_t::n_ents; ++i)
        if (b.ents[static_cast<size_t>(i)].id == 0)
            s += (s.empty() ? "" : " ") + std::to_string(i);
    return s;
}

struct idx_case_t {
    char op;              // 'c' clear_at, 's' set_at (to empty), 'p' clear_rest_of_page
    int32_t i;            // index
    int32_t pg;           // page size for 'p'
    const char* emptied;  // indexes empty afterwards
};

class UActBarIdxTest : public ::testing::TestWithParam<idx_case_t> {};

TEST_P(UActBarIdxTest, IndexOps)
{
    const idx_case_t& c = GetParam();
    u_actbar_t b = numbered_bar();
    if (c.op == 'c')
        b.clear_at(c.i);
    else if (c.op == 's')
        b.set_at(c.i, act_ent_t{});
    else
        b.clear_rest_of_page(c.i, c.pg);
    EXPECT_EQ(empties(b), c.emptied) << c.op << " " << c.i << " " << c.pg;
}

// An index past the end falls on entry 0, and a negative one does nothing. Page clearing runs from
// the index to the end of its page: 75 with size 7 lies on page 70 to 76 and empties 75 and 76.
// From 78 the page runs on to 83, so 78 and 79 are emptied and the rest fall on entry 0. A page
// size of zero or less clears nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, UActBarIdxTest,
    ::testing::Values(idx_case_t{'c', 5, 0, "5"}, idx_case_t{'c', 79, 0, "79"}, idx_case_t{'c', 80, 0, "0"},
                      idx_case_t{'c', 1000000, 0, "0"}, idx_case_t{'c', -1, 0, ""}, idx_case_t{'s', 80, 0, "0"},
                      idx_case_t{'s', -3, 0, ""}, idx_case_t{'p', 23, 10, "23 24 25 26 27 28 29"},
                      idx_case_t{'p', 20, 10, "20 21 22 23 24 25 26 27 28 29"}, idx_case_t{'p', 75, 10, "75 76 77 78 79"},
                      idx_case_t{'p', 75, 7, "75 76"}, idx_case_t{'p', 78, 7, "0 78 79"}, idx_case_t{'p', 77, 9, "0 77 78 79"}, idx_case_t{'p', 90, 50, "0"},
                      idx_case_t{'p', 23, 0, ""}, idx_case_t{'p', 23, -4, ""}, idx_case_t{'p', -1, 10, ""}));

TEST_F(UActBarTest, AddFindAndRemove)
{
    u_actbar_t b;
    b.add(7, 0);
    b.add(-4, 20);
    // Pairs already on the bar are skipped; 7/1 counts as new because the value belongs to the
    // pair.
    b.add_list({{7, 0}, {7, 1}, {-4, 20}, {9, 0}});
    EXPECT_EQ(bar(b), "7 -4/20 7/1 9");
    b.set_at(5, {7, 0});
    b.remove(7, 0);  // every equal entry
    EXPECT_EQ(bar(b), "-4/20 7/1 9");
    EXPECT_TRUE(b.has(7, 1));
    EXPECT_FALSE(b.has(7, 0));
    EXPECT_EQ(b.find_free_from(0), 0);
    // Removing 7 emptied entry 0, but entries 1 to 3 are taken, so a search from 1 finds 4.
    EXPECT_EQ(b.find_free_from(1), 4);
    EXPECT_EQ(b.find_free_from(-5), 0);
    EXPECT_EQ(b.find_free_from(80), -1);
    // Id 9 is already there, so only 11 is added, and it takes the first gap, entry 0.
    b.add_ids({9, 11});
    EXPECT_EQ(bar(b), "11 -4/20 7/1 9");
    // A full bar ignores add and add_ids.
    u_actbar_t full = numbered_bar();
    full.add(200, 0);
    full.add_ids({201});
    full.add_list({{202, 0}});
    EXPECT_EQ(full.ents, numbered_bar().ents);
    EXPECT_EQ(full.find_free_from(0), -1);
}

TEST_F(UActBarTest, CompactKeepsOrderAndAssignKeepsOwner)
{
    unit_t u, v;
    u.act_bar.ents[1] = {5, 0};
    u.act_bar.ents[3] = {7, 1};
    u.act_bar.ents[10] = {-4, 25};
    u.act_bar.page = 2;
    u.act_bar.compact();
    EXPECT_EQ(bar(u.act_bar), "5 7/1 -4/25");
    EXPECT_EQ(u.act_bar.find_free_from(0), 3);
    v.act_bar = u.act_bar;
    EXPECT_EQ(v.act_bar.ents, u.act_bar.ents);
    EXPECT_EQ(v.act_bar.page, 2);
    // Copying a bar brings over entries and page, but owner must go on pointing to the unit that
    // holds the bar.
    EXPECT_EQ(v.act_bar.owner, &v);
    u.act_bar.clear_all();
    EXPECT_EQ(bar(u.act_bar), "");
    EXPECT_EQ(u.act_bar.page, 2);
}

struct fill_case_t {
    int32_t kind;        // unit kind
    const char* before;  // extra bar entries before the fill, "id" or "id/value"
    const char* bar;     // the bar afterwards
};

class UActBarFillTest : public UPwrsTest, public ::testing::WithParamInterface<fill_case_t> {};

TEST_P(UActBarFillTest, FillDefault)
{
    const fill_case_t& c = GetParam();
    unit_t u;
    u.kind = c.kind;
    run_ops(u, "A70 A50 A40");
    std::istringstream in(c.before);
    std::string w;
    // The extra entries start at 40, so they show whether the fill moves them up behind the
    // defaults and powers.
    int32_t i = 40;
    while (in >> w) {
        const size_t sl = w.find('/');
        u.act_bar.set_at(i++, {std::stoi(w), sl == std::string::npos ? 0 : std::stoi(w.substr(sl + 1))});
    }
    u.act_bar.page = 3;
    // Extra entries 423 and 2900 survive the fill only with value 0, and 99 is dropped; the page
    // goes back to 0.
    u.act_bar.fill_default();
    EXPECT_EQ(bar(u.act_bar), c.bar) << c.kind << " " << c.before;
    EXPECT_EQ(u.act_bar.page, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, UActBarFillTest,
                         ::testing::Values(fill_case_t{1, "", "2 3 6 10 40 70"},
                                           fill_case_t{2, "", "2 3 6 10 5 -4/20 -4/25 -4/80 40 70"},
                                           fill_case_t{1, "423 2900 99", "2 3 6 10 40 70 423 2900"},
                                           fill_case_t{1, "423/7 2900/1", "2 3 6 10 40 70"}));

TEST_F(UActBarTest, FillDefaultSkipsPlainAndMissingDefaults)
{
    pwrs_free();
    for (int32_t id : {2, 3})
        mk_act(id);
    // Id 10 exists here only as a plain power, and 5 and 6 do not exist, so all three are left
    // out.
    mk(10);
    unit_t u;
    u.kind = 2;
    u.act_bar.fill_default();
    EXPECT_EQ(bar(u.act_bar), "2 3 -4/20 -4/25 -4/80");
}

TEST_F(UActBarTest, FillDefaultStopsAtEightyEntries)
{
    unit_t u;
    for (int32_t id = 3000; id < 3100; ++id) {
        mk_act(id);
        u.pwrs.add(id, false);
    }
    u.act_bar.add(423, 0);
    u.act_bar.fill_default();
    EXPECT_EQ(u.act_bar.ents[0].id, 2);
    EXPECT_EQ(u.act_bar.ents[4].id, 3000);
    // Four defaults fill entries 0 to 3, so entry 79 holds 3000 + 75 = 3075.
    EXPECT_EQ(u.act_bar.ents[79].id, 3075);
    EXPECT_FALSE(u.act_bar.has(423, 0));  // no room left for the kept entry
}

TEST_F(UActBarTest, PreparedSpellsOntoTheBar)
{
    for (int32_t id : {91, 92, 93})
        mk(id).flags = pwf_spl;
    // Spell 93 has neither uses left nor uses per day, which marks it as lost.
    u_pwrs_hooks().pwr_lv_uses = [](const unit_t&, int32_t id) {
        return id == 93 ? std::pair{0, 0} : std::pair{1, 1};
    };
    unit_t u;
    u.prep_spls[3] = {{90}, {91, 90}};
    u.prep_spls[1] = {{92}};
    auto setup = [&] {
        u.act_bar.clear_all();
        u.act_bar.ents[0] = {2, 0};
        u.act_bar.ents[2] = {93, 0};
        u.act_bar.ents[4] = {-4, 20};
        u.act_bar.ents[6] = {90, 0};
    };
    for (auto [preps, spl_cd, expect] : std::vector<std::tuple<int32_t, int32_t, std::string>>{
             {0, 0, "2 93 -4/20 90"}, {1, 1, "2 93 -4/20 90"}, {1, 0, "2 -4/20 90 92 91"}}) {
        setup();
        act_bar_preps = preps;
        hr_spl_cd = spl_cd;
        // Works only with act_bar_preps on and hr_spl_cd off. It then drops 93 and appends 92 from
        // list 1 before 91 from list 3; 90 is already there and is not repeated.
        u.act_bar.add_prep_spls();
        EXPECT_EQ(bar(u.act_bar), expect) << preps << spl_cd;
    }
    // Without the hook a spell with neither uses left nor uses per day is lost.
    u_pwrs_hooks().pwr_lv_uses = nullptr;
    setup();
    EXPECT_EQ(u.act_bar.drop_lost_spells(), 2);
    EXPECT_EQ(bar(u.act_bar), "2 -4/20");
}

}  // namespace
