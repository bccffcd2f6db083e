// Tests of the skills of a unit: ranks and prices, points, the breakdown and its totals, buying and
// refunds, automatic spending with its repeatable fill, the save form and the number texts.
#include "units/progress/u_skls.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/kv_doc.h"
#include "rules/skl_fixture.h"
#include "units/stats/u_facts.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"

namespace {

using ints = std::vector<int32_t>;

// Runs the skill functions on small hand-built units and compares their numbers, entries and
// marked-up text with worked-out values. The fixture loads the test rules through its base class,
// then empties the global hooks, so a test sees only the hooks it installs itself. Hooks, the two
// skill flags and the random clock are shared by the whole program, so teardown puts them back
// before the base class takes the rules down. Tests mostly start from the unit made by fighter(),
// change the few fields that matter, and read the result back through entries() or the skill
// functions.
class USklTest : public SklTest {
protected:
    void SetUp() override
    {
        SklTest::SetUp();
        saved_ = u_skl_hooks();
        // Must follow the copy into saved_, or teardown would put back empty hooks.
        u_skl_hooks() = {};
        u_skls_txt_bind();
        load_all("usizes = { [4] = { n = 'Small' }, [5] = { n = 'Medium' }, [6] = { n = 'Large' } }");
    }
    void TearDown() override
    {
        // Some tests install lambdas that capture their locals by reference. Putting the saved
        // hooks back keeps later code from calling them once those locals are gone.
        u_skl_hooks() = saved_;
        // Reset here as well as in the tests, because a failed ASSERT leaves a test before its own
        // reset line.
        skl_auto_flag = false;
        skl_create_flag = false;
        rnd_clock_reset();
        SklTest::TearDown();
    }
    // A level-lv Fighter of race 1 with intelligence 10 and the default entries.
    static std::unique_ptr<unit_t> fighter(int32_t lv = 1)
    {
        auto u = std::make_unique<unit_t>();
        u->cls = 1;
        u->race = 1;
        u->lv = lv;
        // With this value u_init_skl_pts leaves the points unspent. The tests of automatic
        // spending set another one.
        u->bld = -2;
        u->abis = {10, 10, 10, 10, 10, 10};
        u_skl_dflts(*u);
        return u;
    }
    // Entries as (skill, ranks) pairs.
    static ints entries(const unit_t& u)
    {
        // Skill 1 with 2 ranks followed by skill 8 with 0 gives 1, 2, 8, 0, so one comparison
        // covers ids, ranks, order and the number of entries.
        ints v;
        for (const auto& [id, e] : u.skls) {
            v.push_back(id);
            v.push_back(e.rks);
        }
        return v;
    }

private:
    u_skl_hooks_t saved_;
};

// A class skill may reach level + 3 ranks at 1 point each, a cross-class skill half of that at 2
// points each. The maximum is asked of the unit alone, the price of a given class, where 0 stands
// for the unit's own.
TEST_F(USklTest, MaxRanksAndPrices)
{
    auto u = fighter();
    struct case_t {
        int32_t cls, skl, max, cost;
    };
    // Skill 6 shows the split: class 2 lowers its price from 2 to 1, but its maximum stays at (1 +
    // 3) / 2 = 2.
    const case_t cases[] = {
        {0, 1, 4, 1},     // class skill at level 1
        {0, 6, 2, 2},     // cross-class
        {0, 54, 4, 1},    // the race's class skill
        {2, 6, 2, 1},     // priced by class 2, the maximum stays the unit's
        {2, 40, 2, 1},    // a sub-skill of a group that class 2 lists
        {1, 40, 2, 2},
        {1001, 54, 4, 1}, // a unit type prices by the race
        {1001, 1, 4, 2},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " skill " << c.skl);
        EXPECT_EQ(u_skl_max_rks(*u, c.skl), c.max);
        EXPECT_EQ(u_skl_cost(*u, c.cls, c.skl), c.cost);
    }
    u->lv = 2;
    EXPECT_EQ(u_skl_max_rks(*u, 1), 5);
    EXPECT_EQ(u_skl_max_rks(*u, 6), 2) << "(2 + 3) / 2 rounds down";
    u->lv = 1;
    // Read as class 1 at level 1 and class 2 at level 1. Class 2 lists skill 6, so its maximum
    // goes from 2 to the full 1 + 3 = 4.
    u->clss = {1, 1, 2, 1};
    EXPECT_EQ(u_skl_max_rks(*u, 6), 4) << "a class of the class/level pairs counts";
    EXPECT_TRUE(skl_is_cls_skl_of(2, 1, 40));
    // For 1001 the race's list decides: 54 is on it and 1 is not, which matches the prices 1 and 2
    // above.
    EXPECT_TRUE(skl_is_cls_skl_of(1001, 1, 54));
    EXPECT_FALSE(skl_is_cls_skl_of(1001, 1, 1));
}

// Raising needs three things at once: an entry for the skill, enough points for one rank, and room
// below the maximum. Languages also need one that is still unknown.
TEST_F(USklTest, CanRaise)
{
    auto u = fighter();
    u->skl_pts = 1;
    EXPECT_TRUE(u_skl_can_raise(*u, 0, 1));
    EXPECT_FALSE(u_skl_can_raise(*u, 0, 6)) << "a cross-class rank costs 2";
    EXPECT_TRUE(u_skl_can_raise(*u, 2, 6)) << "priced as class 2's skill";
    EXPECT_FALSE(u_skl_can_raise(*u, 0, 8)) << "no entry for a learned skill";
    u->skl_pts = 0;
    EXPECT_FALSE(u_skl_can_raise(*u, 0, 1));
    u->skl_pts = 10;
    // 4 is the maximum of a class skill at level 1, so the 10 points don't help.
    u->skls[1].rks = 4;
    EXPECT_FALSE(u_skl_can_raise(*u, 0, 1)) << "at the maximum";
    u->langs = {1, 2, 3, 4};
    EXPECT_FALSE(u_skl_can_raise(*u, 0, skl_lang)) << "nothing left to learn";
    u->langs = {1};
    EXPECT_TRUE(u_skl_can_raise(*u, 0, skl_lang));
    // Without entries there is nothing to raise, however many points are left.
    u->skls.clear();
    u->skl_pts = 10;
    EXPECT_FALSE(u_skl_any_raisable(*u));
}

TEST_F(USklTest, PointsPerLevelAndFirstLevel)
{
    struct case_t {
        int32_t cls, intel, race, want;
    };
    // Points are the class's base plus the intelligence modifier, at least 1, and a race's bonus
    // comes after that minimum. Class 1 with intelligence 3 would fall to 2 - 4 = -2 and gets 1,
    // and race 10 makes it 2. Class 2 with intelligence 14 and race 10 gives 8 + 2 + 1 = 11.
    const case_t cases[] = {
        {1, 10, 1, 2},  {1, 9, 1, 1},   {2, 9, 1, 7},  {1, 3, 1, 1},
        {1, 3, 10, 2},  {1, 3, 11, 2},  {2, 14, 10, 11},
    };
    for (const case_t& c : cases) {
        unit_t u;
        u.cls = c.cls;
        u.race = c.race;
        u.abis[3] = c.intel;
        EXPECT_EQ(skl_pts_per_lv(u, 0), c.want) << c.cls << " int " << c.intel << " race " << c.race;
    }
    unit_t m;
    m.cls = 1;
    m.abis[3] = 10;
    EXPECT_EQ(skl_pts_per_lv(m, 2), 8) << "the points of another class";

    // First level: x4, or x (racial hit dice + 3) from 2 racial hit dice on.
    for (auto [race, want] : {std::pair{1, 8}, std::pair{2, 12}}) {
        unit_t u;
        u.cls = 1;
        u.race = race;
        u.bld = -2;
        u.abis[3] = 10;
        // Class 1 gives 2 points per level here, so race 1 starts with 2 x 4 = 8 and race 2, with
        // 3 racial hit dice, with 2 x 6 = 12.
        u_init_skl_pts(u);
        EXPECT_EQ(u.skl_pts, want) << "race " << race << ": a player's character spends nothing";
        // The unit had no entries before, so the call also has to create the default ones.
        EXPECT_EQ(u.skls.size(), skls_dflt.size());
        // The 2 is a class, not a number of levels: class 2 is worth 8 points at intelligence 10.
        u_add_skl_pts(u, 2);
        EXPECT_EQ(u.skl_pts, want + 8);
    }
}

// Sets up one source for nearly every kind of line at once, so the expected text fixes the order
// of the lines as well as their values.
TEST_F(USklTest, BreakdownLinesInOrder)
{
    unit_t src;
    src.pwrs.add(1566, false);
    src.pwrs.entry(1566).count = 2;
    unit_t u;
    u.race = 2;  // small, +2 in skill 18
    u.lv = 3;
    u.fami = 1;
    // The ability modifiers stand from index 23 on, in the order of abis, so 23 + 4 is wisdom.
    u.drv[23 + 4] = 1;
    u.skls[18] = {18, 2};
    // Five ranks in skill 6 are what gives skill 18 its synergy line.
    u.skls[6] = {6, 5};
    // Pairs of skill and bonus. Skill 18 occurs twice, and the equipment line shows +3: the first
    // match counts, not the sum of 8 or the larger 5.
    u.itm_pairs = {7, 9, 18, 3, 18, 5};
    u.pwrs.add(605, 0);
    u.pwrs.add(700, 0);
    u.conds.conds[98].id = 98;
    u.conds.conds[52].id = 52;
    u.conds.conds[52].value = 2;
    u_skl_hooks().eff_song_warding = [&](const unit_t&, const unit_t*& s) {
        s = &src;
        return true;
    };
    skl_brk_t b;
    ASSERT_TRUE(u_skl_brk(u, 18, b));
    EXPECT_EQ(u8(b.lines),
              "<c=#ff66ee99>+1</c>\tWisdom modifier\n"
              "<c=#ff66ee99>+2</c>\tSynergy (Hide)\n"
              "<c=#ff66ee99>+3</c>\tEquipment\n"
              "<c=#ff66ee99>+2</c>\tHalfling\n"
              "<c=#ff66ee99>+4</c>\tSmall\n"
              "<c=#ff66ee99>+2</c>\tKeen Eyes\n"
              "<c=#ff66ee99>+2</c>\tFocus\n"
              "<c=#ff66ee99>+3</c>\tFamiliar: Cat\n"
              "<c=#ff66ee99>+3</c>\tSong\n"
              "<c=#ffee3366>-4</c>\tShaken\n"
              "<c=#ffee3366>-2</c>\tDrained\n");
    EXPECT_EQ(b.rks, 2);
    EXPECT_EQ(b.base_lv, 0);
    // 22 up and 6 down make 16. The ranks stay out of mods, so the total is 2 + 16 = 18.
    EXPECT_EQ(b.mods, 1 + 2 + 3 + 2 + 4 + 2 + 2 + 3 + 3 - 4 - 2);
    EXPECT_EQ(u_skl_total(u, 18), 2 + b.mods);

    // A key ability of 0 is still written; the creation dialog counts the built score.
    u.drv[23 + 1] = 0;
    // The same b is passed again, so the breakdown has to start it afresh; otherwise the lines of
    // skill 18 would still stand in front.
    ASSERT_TRUE(u_skl_brk(u, 6, b));
    EXPECT_EQ(u8(b.lines), "<c=#fff8f8ee>+0</c>\tDexterity modifier\n<c=#ff66ee99>+3</c>\tSong\n"
                           "<c=#ffee3366>-4</c>\tShaken\n<c=#ffee3366>-2</c>\tDrained\n");
    // The stored dexterity modifier is still 0, so the +2 can only come from the score of 15. With
    // the song's +3 and the two penalties mods is -1.
    u.abis[1] = 15;
    skl_create_flag = true;
    ASSERT_TRUE(u_skl_brk(u, 6, b));
    EXPECT_EQ(b.mods, 2 + 3 - 6);
    // The hook says yes for whichever unit asks, so left in place it would add the song's +3 to
    // the totals of v below.
    u_skl_hooks().eff_song_warding = nullptr;
    skl_create_flag = false;

    // Skill 54: condition 20 wins over 19; 19 alone gives -1. No entry: no breakdown, total 0.
    unit_t v;
    v.skls[54] = {54, 1};
    v.conds.conds[19].id = 19;
    // 1 rank - 1 = 0.
    EXPECT_EQ(u_skl_total(v, 54), 0);
    v.conds.conds[20].id = 20;
    // With both conditions set the total is 1 - 4 = -3. Adding both penalties would give -4.
    EXPECT_EQ(u_skl_total(v, 54), -3);
    EXPECT_EQ(u_skl_total(v, 1), 0);
    EXPECT_FALSE(u_skl_brk(v, 1, b));
    // An unknown skill: just its ranks.
    v.skls[777] = {777, 4};
    EXPECT_EQ(u_skl_total(v, 777), 4);
}

// A level granted by an item takes the place of the ranks as the base and is not added to them: 8
// + 1 = 9, not 3 + 8 + 1 = 12. The text still lists both bases.
TEST_F(USklTest, ItemGrantedLevelAndTheAttackPseudoSkill)
{
    unit_t u;
    u.lv = 8;
    u.itm_ids = {39};  // the group: its sub-skills count the level
    u.skls[40] = {40, 3};
    u.drv[23 + 3] = 1;
    skl_brk_t b;
    ASSERT_TRUE(u_skl_brk(u, 40, b));
    EXPECT_EQ(b.base_lv, 8);
    EXPECT_EQ(u_skl_total(u, 40), 9);
    // 0x2 asks for the total. Here it is 3 ranks + 1 = 4, while 0xA adds 0x8 and starts from the
    // item's level 8.
    EXPECT_EQ(u8(u_skl_total_txt(b, 0x2)), "4") << "without 0x8 the ranks are the base";
    EXPECT_EQ(u8(u_skl_total_txt(b, 0xA)), "9");
    Str t;
    EXPECT_EQ(u_skl_txt(u, 40, t, true), 9);
    EXPECT_EQ(u8(t), "<hb><c=ty>Skill total</c> 9</hb>3\tBase\n8\tBase (Equipment)\n<c=#ff66ee99>+1</c>\tIntelligence modifier");

    u_skl_hooks().bab = [](const unit_t&) { return 6; };
    EXPECT_EQ(u_skl_total(u, skl_atk), 6);
    u.id = -5;
    // The item level and the intelligence modifier are still set on u, so a plain 7 shows that
    // neither is counted for a follower.
    u_skl_hooks().follower_rks = [](const unit_t&, int32_t s) { return s == 40 ? 7 : 0; };
    EXPECT_EQ(u_skl_total(u, 40), 7) << "a follower has its ranks and nothing else";
    EXPECT_FALSE(u_skl_brk(u, 1, b));
}

// 0x2 writes the total, 0x4 the base and the modifiers apart, and 0x8 lets the item level serve as
// the base. With both 0x2 and 0x4 the parts follow the total in brackets; with no flag the text is
// empty.
TEST_F(USklTest, NumberForms)
{
    struct case_t {
        int32_t rks, base_lv, mods, flags;
        const char* want;
    };
    // The colour codes follow the values: a base of 0 takes a instead of u, and modifiers take g
    // above zero, r below and w at zero, where +0 is still written.
    const case_t cases[] = {
        {3, 0, 1, 0x4, "<c=u>3</c><c=g>+1</c>"},
        {3, 0, 1, 0x6, "4 <c=a>(<c=u>3</c><c=g>+1</c>)</c>"},
        {0, 0, -2, 0x4, "<c=a>0</c><c=r>-2</c>"},
        {2, 0, 0, 0x4, "<c=u>2</c><c=w>+0</c>"},
        {1, 5, 0, 0xC, "<c=u>5</c><c=w>+0</c>"},
        {1, 5, 2, 0x0, ""},
    };
    for (const case_t& c : cases) {
        skl_brk_t b;
        b.rks = c.rks;
        b.base_lv = c.base_lv;
        b.mods = c.mods;
        EXPECT_EQ(u8(u_skl_total_txt(b, c.flags)), c.want) << c.flags;
    }
}

TEST_F(USklTest, GroupBestAndRequirements)
{
    auto u = fighter();
    u->skls[40].rks = 3;
    u->skls[44] = {44, 3};
    u->drv[23 + 3] = 0;
    int32_t best = 0;
    EXPECT_EQ(u_skl_grp_best(*u, 39, &best, true), 3);
    EXPECT_EQ(best, 40) << "the first of equals";
    // Lifts skill 44 to 3 + 2 = 5, past the 3 of skill 40, so the tie above is broken.
    u->itm_pairs = {44, 2};
    EXPECT_EQ(u_skl_grp_best(*u, 39, &best, false), 5);
    EXPECT_EQ(best, 44);
    EXPECT_EQ(u_skl_grp_best(*u, 18, &best, true), skl_grp_none) << "no sub-skills";

    struct case_t {
        int32_t skl, min;
        bool ok;
    };
    // A group is judged by its best sub-skill, and a skill without an entry counts as 0.
    // Requirements look at ranks alone: 44 totals 5 with its item bonus, yet a minimum of 4 for
    // group 39 fails.
    const case_t cases[] = {{39, 3, true}, {39, 4, false}, {8, 0, true}, {8, 1, false},
                            {40, 3, true}, {1, 0, true},  {1, 1, false}};
    for (const case_t& c : cases) {
        EXPECT_EQ(u_skl_req_ok(*u, c.skl, c.min), c.ok) << c.skl << " " << c.min;
        // The single check, the list check and the unit's facts must agree on each row.
        EXPECT_EQ(u_skl_reqs_ok(*u, {c.skl, c.min}), c.ok) << c.skl << " " << c.min;
        EXPECT_EQ(unit_facts_t(*u).skl_req_ok(c.skl, c.min), c.ok) << "the power rules ask the same";
    }
    // The list is flat pairs of skill and minimum, and one failing pair is enough to refuse it, as
    // the last pair of the next line does.
    EXPECT_TRUE(u_skl_reqs_ok(*u, {40, 2, 39, 3, 1, 0}));
    EXPECT_FALSE(u_skl_reqs_ok(*u, {40, 2, 39, 3, 1, 1}));
}

// An entry with 0 ranks can still be listed, as 8 is, and so can an id without rules if it has
// ranks, as 777 does. Skill 500, with 0 ranks, appears in neither list.
TEST_F(USklTest, ShownSkills)
{
    auto u = fighter();
    u->skls[8] = {8, 0};
    u->skls[777] = {777, 2};
    u->skls[500] = {500, 0};
    u->skls[54].rks = 1;
    u->skls[1].rks = 2;
    ints all = u_skl_ids(*u, 0);
    ints want = skls_dflt;
    want.insert(want.begin() + 9, 8);  // display order: 8 comes after 54
    want.push_back(777);
    EXPECT_EQ(all, want);
    EXPECT_EQ(u_skl_ids(*u, skl_list_rks), (ints{1, 54, 777}));
    ints first;
    // The last argument stops the search at the first hit, so the count is 1 although three skills
    // have ranks.
    EXPECT_EQ(u_skl_list(*u, skl_list_rks, &first, true), 1);
    EXPECT_EQ(first, ints{1});
}

TEST_F(USklTest, BuyingAndRefunds)
{
    auto u = fighter();
    u->skl_pts = 10;
    // Skill 6 is cross-class for the fighter, so one rank takes 2 points and the refund two lines
    // down gives the same 2 back.
    EXPECT_EQ(u_skl_add(*u, 0, 6, 1), 1);
    EXPECT_EQ(u->skl_pts, 8);
    EXPECT_EQ(u_skl_add(*u, 0, 6, -1), -1) << "a rank taken back";
    EXPECT_EQ(u->skl_pts, 10);
    EXPECT_EQ(u_skl_rks(*u, 6), 0);
    // Four ranks at 1 point leave 6 of the 10. Skill 6 then takes two ranks at 2 points and leaves
    // 2.
    u_skl_raise_max(*u, 1);
    EXPECT_EQ(u_skl_rks(*u, 1), 4);
    EXPECT_EQ(u->skl_pts, 6);
    u_skl_raise_max(*u, 6);
    EXPECT_EQ(u_skl_rks(*u, 6), 2);
    EXPECT_EQ(u->skl_pts, 2);
    // Raising to the maximum must not leave this global flag set.
    EXPECT_FALSE(skl_auto_flag);
    u_skl_set0(*u, 8);
    EXPECT_TRUE(u_has_skl(*u, 8));

    // Languages: the raise learns them itself; the refund keeps the first one.
    u->langs = {1};
    u->skl_pts = 2;
    // The 2 points pay for just one rank, and language 2 is learned with it.
    u_skl_raise_max(*u, skl_lang);
    EXPECT_EQ(u->langs, (ints{1, 2}));
    EXPECT_EQ(u_skl_rks(*u, skl_lang), 1);
    EXPECT_EQ(u->skl_pts, 0);
    // Set by hand above the number of languages learned, so the refund has more ranks to take back
    // than languages to remove.
    u->skls[skl_lang].rks = 3;
    u_skl_reset(*u);
    EXPECT_EQ(u->langs, ints{1}) << "3 ranks, 2 languages: one language goes";
    // Three language ranks at 2 points, four ranks of skill 1 at 1 and two of skill 6 at 2 make
    // 14. The points stood at 0, so this is the refund alone.
    EXPECT_EQ(u->skl_pts, 3 * 2 + 4 + 2 * 2);
    for (const auto& [id, e] : u->skls) EXPECT_EQ(e.rks, 0) << id;
    EXPECT_TRUE(u_has_skl(*u, 8)) << "entries stay";
}

TEST_F(USklTest, AutomaticSpendingOrder)
{
    // Trained skill 1 first, then the class's priority skills 5 and (group 39) 40, 44, then the fill.
    auto u = fighter();
    EXPECT_EQ(cls_by_id(1).pri_skls, (ints{5, 40, 44, 1})) << "the class loader expands groups";
    u->bld = 0;
    u->skls[1].rks = 1;
    // Skill 1 takes 3 points to go from 1 to 4 and skill 5 takes 4, which leaves 3. Skill 40 is
    // cross-class and takes 2, so the last point is too little for 44 and goes to 54 in the fill.
    u->skl_pts = 10;
    u_skl_auto(*u);
    EXPECT_EQ(u_skl_rks(*u, 1), 4);
    EXPECT_EQ(u_skl_rks(*u, 5), 4);
    EXPECT_EQ(u_skl_rks(*u, 40), 1);
    EXPECT_EQ(u_skl_rks(*u, 44), 0) << "1 point left: no cross-class rank";
    EXPECT_EQ(u_skl_rks(*u, 54), 1) << "the fill buys the race's class skill";
    EXPECT_EQ(u->skl_pts, 0);

    // A build's priority skills come before the class's.
    auto w = fighter();
    w->bld = 4;
    // Two ranks of skill 6 at 2 points use up the 4 points, so the class's own first choice, skill
    // 5, gets nothing.
    w->skl_pts = 4;
    u_skl_hooks().bld_pri_skls = [](int32_t bld) { return bld == 4 ? ints{6} : ints{}; };
    u_skl_auto(*w);
    EXPECT_EQ(u_skl_rks(*w, 6), 2);
    EXPECT_EQ(u_skl_rks(*w, 5), 0);
}

// The fill takes its seed from the unit, so it buys the same skills wherever the game's random
// sequence stands. That sequence must then go on in a predictable way.
TEST_F(USklTest, RandomFillIsTheSameForTheSameUnit)
{
    auto make = [] {
        auto u = std::make_unique<unit_t>();
        u->cls = 2;
        u->race = 1;
        u->id = 1004;
        u->lv = 5;
        u->name = Str(u"Tam");
        u->bld = 0;
        u->abis[3] = 10;
        u_skl_dflts(*u);
        u->skl_pts = 30;
        return u;
    };
    crt_srand(77);
    auto a = make();
    u_skl_auto(*a);
    // The spending draws one number before the fill and seeds the game's sequence with it
    // afterwards. The next draw must therefore equal the first one after seeding with that number,
    // which the lines below rebuild.
    const int after = crt_rand();
    crt_srand(77);
    const int first = crt_rand();
    crt_srand(static_cast<uint32_t>(first));
    EXPECT_EQ(after, crt_rand()) << "the game's sequence goes on as after one draw";

    // Another starting point of the game's sequence with an equal unit.
    crt_srand(12345);
    auto b = make();
    u_skl_auto(*b);
    EXPECT_EQ(entries(*a), entries(*b)) << "the fill does not depend on the game's sequence";
    EXPECT_EQ(a->skl_pts, 0);
    // The full maximum of a class skill at level 5, 5 + 3.
    EXPECT_EQ(u_skl_rks(*a, 6), 8) << "class priority first";

    // A seed summing to 0 seeds 0 itself, never the clock.
    auto zero = [] {
        auto u = std::make_unique<unit_t>();
        u->cls = 2;
        u->race = 1;
        u->id = -3;
        u->lv = 1;
        u->bld = 0;
        u->abis[3] = 10;
        u_skl_dflts(*u);
        u->skl_pts = 9;
        return u;
    };
    // The two runs see different clocks, so equal entries show that the clock had no part in the
    // seed.
    rnd_clock_fix(1000);
    auto z1 = zero();
    u_skl_auto(*z1);
    rnd_clock_fix(987654);
    auto z2 = zero();
    u_skl_auto(*z2);
    EXPECT_EQ(entries(*z1), entries(*z2));
}

TEST_F(USklTest, SaveFormRoundTrip)
{
    auto u = fighter();
    u->skls[1].rks = 2;
    u->skls[8] = {8, 0};  // learned, kept at 0
    u->skl_pts = 3;
    kv_doc_t doc;
    u_skl_write(*u, doc);
    kv_doc_t in;
    in.parse_text(doc.out);
    Str s;
    ASSERT_TRUE(in.get_str("skls", s));
    // Entries are joined by semicolons and ranks of 0 are left out, so 8 stands alone. Default
    // skills without ranks are not written.
    EXPECT_EQ(u8(s), "1,2;8");
    auto r = fighter();
    // Emptied so that the comparison also proves that reading brings back the default entries,
    // which the text does not hold.
    r->skls.clear();
    // A version of 0 would make the reader spend the 3 points.
    r->ver = unit_t::cur_ver;
    u_skl_read(*r, in);
    EXPECT_EQ(entries(*r), entries(*u));
    EXPECT_EQ(r->skl_pts, 3);

    // No entry worth writing: no "skls" key.
    auto e = fighter();
    kv_doc_t none;
    u_skl_write(*e, none);
    kv_doc_t none_in;
    none_in.parse_text(none.out);
    EXPECT_FALSE(none_in.get_str("skls", s));
}

TEST_F(USklTest, ReadingOddSaveLines)
{
    struct case_t {
        const char* line;
        ints extra;  // entries beyond the defaults, as pairs
    };
    // Unreadable or missing ranks become 0, and an unreadable id drops its entry. Numbers after
    // the second are ignored, the later of two equal ids wins, and values too large are held at
    // 2147483647. Negative numbers are kept. The lone 6 adds nothing because it is a default
    // entry.
    const case_t cases[] = {
        {"skls=", {}},
        {"skls=;", {}},
        {"skls=a,b", {}},
        {"skls=3,", {3, 0}},
        {"skls=3,2,1;", {3, 2}},
        {"skls=8;8,4", {8, 4}},
        {"skls=99999999999,5", {2147483647, 5}},
        {"skls=-4,-2;9,99999999999", {-4, -2, 9, 2147483647}},
        {"skls=7,x;;6", {7, 0}},
    };
    for (const case_t& c : cases) {
        kv_doc_t doc;
        // The points are given as 0, so the reader has no missing value to work out.
        doc.parse_text(str_from_utf8((std::string("skl_pts=0\n") + c.line).c_str()));
        unit_t u;
        u.ver = 1;
        u_skl_read(u, doc);
        unit_t want;
        u_skl_dflts(want);
        for (size_t i = 0; i + 1 < c.extra.size(); i += 2) want.skls[c.extra[i]] = {c.extra[i], c.extra[i + 1]};
        EXPECT_EQ(entries(u), entries(want)) << c.line;
    }
}

TEST_F(USklTest, ReadingWithoutPointsOrVersion)
{
    kv_doc_t doc;
    doc.parse_text(u"skls=1,1\n");
    unit_t u;
    u.cls = 2;
    u.race = 1;
    u.lv = 2;
    u.abis[3] = 12;
    u.bld = -2;
    u_skl_read(u, doc);
    // Class 2 with intelligence 12 has 8 + 1 = 9 points per level, times 2 + 3. The rank already
    // bought in skill 1 is not taken off.
    EXPECT_EQ(u.skl_pts, 9 * 5) << "missing points: per level x (lv + 3)";
    EXPECT_EQ(u_skl_rks(u, 1), 1);

    // A unit written by hand (version 0) spends its points when read.
    unit_t h;
    h.cls = 1;
    h.race = 1;
    h.lv = 1;
    h.abis[3] = 10;
    h.ver = 0;
    kv_doc_t d2;
    d2.parse_text(u"skl_pts=3\nskls=1,1\n");
    u_skl_read(h, d2);
    // The 3 points raise skill 1 from 1 rank to its maximum of 4.
    EXPECT_EQ(h.skl_pts, 0);
    EXPECT_EQ(u_skl_rks(h, 1), 4);
}

TEST_F(USklTest, TextsAndLinks)
{
    // Held by pointer so that the unit can be destroyed halfway through, while its link text lives
    // on.
    auto u = std::make_unique<unit_t>();
    u->skls[1] = {1, 2};
    u->drv[23] = 1;
    EXPECT_EQ(u8(mk_u_skl_val(*u, 1)), "<c=tw f=b3>3</c>");
    EXPECT_TRUE(mk_u_skl_val(*u, 6).empty());
    const Str link = mk_u_skl_link(*u, 1, 0x2);
    const std::string l8 = u8(link);
    ASSERT_EQ(l8.rfind("<t=&u_skl:", 0), 0u) << l8;
    ASSERT_NE(l8.find(":1>3</t>"), std::string::npos) << l8;
    Str id_only;
    // Skips the three characters that open the tag and stops before its closing bracket, which
    // leaves the id that u_skl_link_txt expects.
    id_only.append_view(link.view().substr(3, link.view().find(u'>') - 3));
    EXPECT_EQ(u8(u_skl_link_txt(id_only)), "<hb><c=ty>Skill total</c> 3</hb>2\tBase\n<c=#ff66ee99>+1</c>\tStrength modifier");
    u.reset();
    EXPECT_TRUE(u_skl_link_txt(id_only).empty()) << "a link to a unit that is gone gives nothing";
    EXPECT_TRUE(u_skl_link_txt(Str(u"&u_skl:zz:1")).empty());
    EXPECT_TRUE(u_skl_link_txt(Str(u"&u_skl:")).empty());

    unit_t v;
    Str t;
    EXPECT_EQ(u_skl_txt(v, 1, t, true), 0);
    EXPECT_EQ(u8(t), "<c=r>Not learned</c>");
    // Two known languages and one rank: one was learned with the rank, so 2 - 1 = 1 was known from
    // the start.
    v.langs = {1, 3};
    v.skls[skl_lang] = {skl_lang, 1};
    t = Str();
    u_skl_txt(v, skl_lang, t, true);
    EXPECT_EQ(u8(t), "<hb><c=ty>Total</c> 2</hb>1\tlearned with ranks\n1\tknown from the start\n<hr>Common\nDwarven");

    // The party pseudo-unit shows its best member.
    unit_t best;
    best.skls[1] = {1, 6};
    // Answers only for v itself, compared by address. v has no entry for skill 1, so the 6 must
    // come from best.
    u_skl_hooks().party_best = [&](const unit_t& p, int32_t) { return &p == &v ? &best : nullptr; };
    t = Str();
    EXPECT_EQ(u_skl_txt(v, 1, t, false), 6);
}

TEST_F(USklTest, DescriptionTextAndColouredLinks)
{
    auto u = fighter();
    u->skls[18].rks = 1;
    const std::string d = u8(skl_desc_txt(18, u.get(), 0));
    EXPECT_EQ(d.rfind("<h1 c=#ffeecc88>", 0), 0u) << d;
    EXPECT_NE(d.find("Spot b<hr><hb><c=ty>Skill total</c>"), std::string::npos) << d;
    EXPECT_NE(d.find("\n\n<b c=ty>Key ability: </b>"), std::string::npos) << d;
    // This option is global, so it is put back further down. The checks in between are EXPECTs,
    // which let the test reach that line after a failure.
    const int32_t saved = show_skl_desc;
    show_skl_desc = 1;
    EXPECT_EQ(u8(skl_desc_txt(39, nullptr, 0)).find("<hr>Know d"), std::string::npos) << "not asked for";
    // The 2 asks for the description, and the option must be on as well. The force argument
    // further down brings it out with neither.
    EXPECT_NE(u8(skl_desc_txt(39, nullptr, 2)).find("\n<hr>Know d"), std::string::npos);
    // Without a brief of its own, the description stands under the title, once.
    for (const bool force : {false, true}) {
        const std::string climb = u8(skl_desc_txt(1, nullptr, 2, force));
        EXPECT_NE(climb.find("Climb d"), std::string::npos) << climb;
        // The first and the last place found are the same only if the text occurs once.
        EXPECT_EQ(climb.find("Climb d"), climb.rfind("Climb d")) << "twice: " << climb;
    }
    show_skl_desc = 0;
    EXPECT_EQ(u8(skl_desc_txt(39, nullptr, 2)).find("<hr>Know d"), std::string::npos) << "the option is off";
    const std::string forced = u8(skl_desc_txt(39, nullptr, 0, true));
    EXPECT_NE(forced.find("\n<hr>Know d"), std::string::npos) << forced;
    show_skl_desc = saved;
    EXPECT_EQ(u8(skl_desc_txt(skl_atk, u.get(), 2)).find("<hr>"), std::string::npos);
    EXPECT_TRUE(skl_desc_txt(0, u.get(), 0).empty());

    // The colour tells class skills from cross-class ones. Class 0 judges by the unit with its
    // race, a class id by that class's list alone, and 1001 by the race. So 54 is cross-class for
    // class 1 but a class skill for 1001, and with neither class nor unit the colour is neutral.
    EXPECT_EQ(u8(mk_skl_link_c(1, 0, u.get(), 16, 0, 0)),
              "<t=#skl_1 tk=skl_1><ico16=ico/climb> <c=#ff66ee99>Climb</c></t>");
    EXPECT_NE(u8(mk_skl_link_c(6, 0, u.get(), 16, 0, 0)).find("#ffee9911"), std::string::npos);
    EXPECT_NE(u8(mk_skl_link_c(6, 2, nullptr, 16, 0, 0)).find("#ff66ee99"), std::string::npos);
    EXPECT_NE(u8(mk_skl_link_c(54, 1, u.get(), 16, 0, 0)).find("#ffee9911"), std::string::npos)
        << "a class id with a unit: the class's list";
    EXPECT_NE(u8(mk_skl_link_c(54, 1001, u.get(), 16, 0, 0)).find("#ff66ee99"), std::string::npos);
    EXPECT_NE(u8(mk_skl_link_c(6, 0, nullptr, 16, 0, 0)).find("#fff8f8ee"), std::string::npos);
}

}  // namespace
