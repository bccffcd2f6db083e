// Tests of the recruits: slots and seeds, recruits made from their seeds without disturbing the
// random sequence around them, hiring, dismissing and reviving with their refusals and fees, and
// the recruit list's text form with its bad lines.
#include "units/make/u_recruits.h"

#include <gtest/gtest.h>

#include "base/kv_doc.h"
#include "base/rnd.h"
#include "base/txt.h"
#include "rules/lv_cost.h"
#include "u_pty_fixture.h"
#include "u_save_text.h"

namespace {

using ints = std::vector<int32_t>;

// Recruit maker of the tests: a unit whose name and abilities come from draws of the generator;
// extra draws more numbers that it throws away.
std::unique_ptr<unit_t> rand_unit(int32_t lv, int32_t extra)
{
    auto u = std::make_unique<unit_t>();
    u->lv = lv;
    u->name = str_fmt(u"R%d", rnd());
    // A draw of 0 gives 3 and a draw of 15 gives 18; together with the name's draw a unit takes
    // seven numbers.
    for (int32_t& a : u->abis) a = 3 + rnd() % 16;
    // These draws come after the unit is complete, so they cannot change this recruit. They would
    // show in the next recruit or in later draws if the generator's state were not kept apart.
    for (int32_t i = 0; i < extra; ++i) rnd();
    return u;
}

// Lines of a text.
std::vector<Str> lines_of(const char* text) { return str_split(S(text).c_str(), u'\n'); }

class RecTest : public PtyTest {
protected:
    void SetUp() override
    {
        PtyTest::SetUp();
        // The lambdas hold the fixture itself, so extra and answer are read at each call and a
        // test may change them after SetUp.
        rec_hooks().make_rand_pc = [this](int32_t lv, int32_t, int32_t) {
            ++made;
            return rand_unit(lv, extra);
        };
        // Caption and flags are checked on every box this hook answers, so a test that hires,
        // dismisses or revives checks them as well.
        rec_hooks().confirm = [this](const Str& text, int32_t caption, int32_t flags) {
            asked.push_back(u8(text));
            EXPECT_EQ(caption, 3567);
            EXPECT_EQ(flags, 0x20000);
            return answer;
        };
    }
    void TearDown() override
    {
        // The tests seed the shared generator, so it goes back to seed 1 before the next test.
        crt_srand(1);
        PtyTest::TearDown();
    }

    int32_t made = 0;                 // recruits the maker made
    int32_t extra = 0;                // numbers the maker draws besides its own
    bool answer = true;               // the confirm boxes' answer
    std::vector<std::string> asked;   // the confirm boxes' texts
};

TEST_F(RecTest, SlotsStartAtOneWithNonZeroSeeds)
{
    crt_srand(5);
    EXPECT_FALSE(rec_valid(0));
    ints got;
    rec_add(got, 3);
    EXPECT_EQ(got, (ints{1, 2, 3}));
    ASSERT_EQ(recs().size(), 4u);
    EXPECT_EQ(recs()[0].seed, 0) << "slot 0 never holds a recruit";
    for (int32_t i : got) EXPECT_NE(recs()[static_cast<size_t>(i)].seed, 0);
    // Numbering goes on after the slots in use: with 1 to 3 taken the new slot is 4.
    rec_add(got, 1);
    EXPECT_EQ(got.back(), 4);
    const struct {
        int32_t i;
        bool ok;
    } rows[] = {{-1, false}, {0, false}, {1, true}, {4, true}, {5, false}};
    // Five slots stand now, 0 to 4. The rows take both ends and the index just outside each: 0
    // exists but is not valid, and 5 is one past the last.
    for (const auto& r : rows) EXPECT_EQ(rec_valid(r.i), r.ok) << r.i;
}

// Two runs from seed 1234 differ just in what the maker throws away. Equal texts show that a
// recruit depends on its slot's seed; equal later draws show that making recruits leaves the outer
// generator where it was.
TEST_F(RecTest, TheSameSeedMakesTheSameRecruitAndLeavesTheOuterSequenceAlone)
{
    std::vector<std::string> texts[2];
    int32_t after[2][3];
    for (int run = 0; run < 2; ++run) {
        rec_clear_all();
        // The reseed has to come before rec_add, which gives the slots their seeds; otherwise the
        // runs would differ for another reason than extra.
        crt_srand(1234);
        ints idx;
        rec_add(idx, 4);
        // With four recruits the second run throws away 4 x 25 = 100 numbers more than the first.
        extra = run == 0 ? 0 : 25;
        rec_realise(idx, 5);
        for (int32_t& v : after[run]) v = rnd();
        for (int32_t i : idx) texts[run].push_back(save_text(*recs()[static_cast<size_t>(i)].unit));
    }
    EXPECT_EQ(texts[0], texts[1]) << "a maker drawing more numbers makes the same recruits";
    // The arrays are copied into vectors because plain arrays would be compared by address.
    EXPECT_EQ(std::vector<int32_t>(after[0], after[0] + 3), std::vector<int32_t>(after[1], after[1] + 3))
        << "the draws after the recruits do not depend on what making them drew";
    EXPECT_NE(texts[0][0], texts[0][1]) << "different seeds, different recruits";

    // Made in another order, each slot still gives its own recruit.
    rec_clear_all();
    crt_srand(1234);
    ints idx;
    rec_add(idx, 4);
    // Slot 1 is made last here and first in the runs above, yet it must match texts[0][0].
    rec_realise({4, 3, 2, 1}, 5);
    for (size_t k = 0; k < idx.size(); ++k)
        EXPECT_EQ(save_text(*recs()[static_cast<size_t>(idx[k])].unit), texts[0][k]);
}

TEST_F(RecTest, ARecruitIsMadeOnceAndNotAgainAfterItsSlotIsEmptied)
{
    crt_srand(9);
    ints idx;
    rec_add(idx, 2);
    // Of this list just slot 1 is made, and once: the repeat finds its unit there, 0 is no recruit
    // slot, and -1 and 7 lie outside the slots 0 to 2.
    rec_realise({1, 1, 0, -1, 7}, 3);
    EXPECT_EQ(made, 1);
    rec_realise({1}, 3);
    EXPECT_EQ(made, 1);
    // Index 9 is out of range and passed over. Slot 1 loses its seed and unit but stays in the
    // list, so the other slots keep their numbers.
    rec_delete({1, 9});
    EXPECT_EQ(recs()[1].seed, 0);
    EXPECT_EQ(recs()[1].unit, nullptr);
    rec_realise({1}, 3);
    EXPECT_EQ(made, 1) << "an emptied slot stays empty";
}

TEST_F(RecTest, HiringPaysTheFeeAndMovesTheRecruitIntoTheParty)
{
    game_mode = gm_adv;
    crt_srand(3);
    ints idx;
    rec_add(idx, 2);
    rec_realise(idx, 4);
    // Kept from before the hire, the pointer proves that the same object moves into the party and
    // no copy is made.
    unit_t* r = recs()[1].unit.get();
    // Without experience the fee follows the level 4 the recruit was made with.
    r->xp = 0;
    EXPECT_EQ(hire_fee(*r), 1360) << "level_cost2 of level 4";
    plyr_pty().gold = 2000;
    u_pc_id_ctr = 1300;
    // 2000 gold less the fee of 1360 leaves 640, and the id comes from the counter set above.
    EXPECT_TRUE(hire(1));
    EXPECT_EQ(plyr_pty().gold, 640);
    EXPECT_EQ(plyr_pty().members, (std::vector<unit_t*>{r}));
    EXPECT_EQ(r->id, 1300);
    EXPECT_EQ(recs()[1].seed, 0);
    EXPECT_EQ(recs()[1].unit, nullptr);
    EXPECT_EQ(pty_changed_posts(), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("1360"), std::string::npos) << asked[0];

    EXPECT_FALSE(hire(1)) << "an empty slot";
    // The percentage scales the level price: 1360 x 150 / 100 = 2040.
    rec_hooks().hire_pct = [] { return 150; };
    EXPECT_EQ(hire_fee(*recs()[2].unit), 2040);
    EXPECT_FALSE(hire(2)) << "640 gold is short of 2040";
    EXPECT_NE(recs()[2].unit, nullptr);
    EXPECT_EQ(plyr_pty().gold, 640);
    answer = false;
    // 5000 gold covers the fee, so the declined box alone stops this hire.
    plyr_pty().gold = 5000;
    EXPECT_FALSE(hire(2)) << "declined";
    EXPECT_EQ(plyr_pty().gold, 5000);
    // Reading the count also resets it: it was 1 after the first hire, and the refused hires since
    // then posted nothing.
    EXPECT_EQ(pty_changed_posts(), 0);
}

TEST_F(RecTest, RosterActionsRefuseWhileBusyFixedOrOutsideATown)
{
    crt_srand(3);
    ints idx;
    rec_add(idx, 1);
    rec_realise(idx, 1);
    add_member(1001, 1, 5);
    // With this much gold the fee is no reason for a refusal.
    plyr_pty().gold = 1e6;
    const struct {
        int mode;
        bool busy, fixed, in_town;
        bool hire_ok, dismiss_ok;
    } rows[] = {
        {2, true, false, true, false, false},
        {2, false, true, true, false, false},
        {2, false, false, false, true, false},
        {1, false, true, false, true, true},
    };
    // Being busy or having a fixed party stops both actions in mode 2, being outside a town stops
    // just the dismissal, and mode 1 ignores the fixed party and the town.
    for (const auto& r : rows) {
        game_mode = static_cast<game_mode_t>(r.mode);
        rec_hooks().busy = [b = r.busy] { return b; };
        rec_hooks().in_town = [t = r.in_town] { return t; };
        game_vars().fixed_pcs = r.fixed ? 1 : 0;
        log.clear();
        asked.clear();
        answer = false;  // only the refusals are looked at: a box shown means no refusal
        EXPECT_FALSE(hire(1));
        EXPECT_EQ(!asked.empty(), r.hire_ok) << "mode " << r.mode;
        asked.clear();
        EXPECT_FALSE(dismiss(0));
        EXPECT_EQ(!asked.empty(), r.dismiss_ok) << "mode " << r.mode;
        // The declined boxes change nothing, so the same member and recruit serve the next row.
        EXPECT_EQ(plyr_pty().members.size(), 1u);
        EXPECT_NE(recs()[1].unit, nullptr);
        // The first two rows log two notices, the third one and the last none.
        EXPECT_EQ(log.size(), static_cast<size_t>(!r.hire_ok) + static_cast<size_t>(!r.dismiss_ok))
            << "a refusal notice each";
    }
}

TEST_F(RecTest, DismissingMovesTheEquipmentToTheBag)
{
    game_mode = gm_arena;
    unit_t* u = add_member(1001, 1, 5);
    u->eqpts.itm_at(9).set(9124, 1);
    add_member(1002, 1, 5);
    // The index counts party members from 0, so with two members 2 is one past the end and is
    // refused.
    EXPECT_FALSE(dismiss(2));
    EXPECT_TRUE(dismiss(0));
    EXPECT_EQ(plyr_pty().members.size(), 1u);
    EXPECT_EQ(plyr_pty().members[0]->id, 1002);
    EXPECT_EQ(plyr_pty().bag[0].id, 9124);
    EXPECT_EQ(pty_changed_posts(), 1);
}

TEST_F(RecTest, RevivingCostsHalfTheLevelPrice)
{
    game_mode = gm_adv;
    unit_t* a = add_member(1001, 4, 0);
    unit_t* b = add_member(1002, 10, -3);
    add_member(1003, 2, 5);
    // Half of the level 4 price: 1360 / 2 = 680.
    EXPECT_EQ(revive_fee(*a), 680);
    EXPECT_EQ(revive_fee(*b), 4500);
    plyr_pty().gold = 1000;
    // The members with 0 and -3 hit points count as fallen, the one with 5 does not. The first
    // revival leaves 1000 - 680 = 320 gold; the second box is still shown although the fee cannot
    // be paid.
    revive_all_fallen();
    EXPECT_GT(a->hp, 0);
    EXPECT_LE(b->hp, 0) << "320 gold left is short of 4500";
    EXPECT_EQ(plyr_pty().gold, 320);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(RecTest, DeletingARegistryCharacterAsksWithTheGivenCaption)
{
    auto u = std::make_unique<unit_t>();
    u->id = 4001;
    // The registry takes the unit over, so the plain pointer is kept to name it. After the
    // deletion it points at nothing, which is why the last call passes null.
    unit_t* p = u.get();
    npc_add(std::move(u));
    // Agreeing to caption 77 alone shows that the caller's caption reaches the box: the same call
    // with 76 counts as declined.
    rec_hooks().confirm = [](const Str&, int32_t caption, int32_t) { return caption == 77; };
    EXPECT_FALSE(delete_npc(p, 76));
    EXPECT_TRUE(npc_exists(4001));
    EXPECT_TRUE(delete_npc(p, 77));
    EXPECT_FALSE(npc_exists(4001));
    EXPECT_FALSE(delete_npc(nullptr, 77));
}

TEST_F(RecTest, RecruitLinesShowTheLevelTheExperienceReaches)
{
    game_mode = gm_adv;
    xp_tables_init();
    unit_t u;
    u.name = S("Ada");
    u.lv = 1;
    u.xp = 0;
    // The plain name and amount: the line's parts are what is looked at here.
    rec_hooks().name_line = [](const unit_t& r, int32_t) { return r.name; };
    rec_hooks().gold_text = [](int32_t g) { return gold_text(g); };
    EXPECT_EQ(u8(mk_rec_line(u)), "Ada<r>160<ico=ico/gold></r>");
    // The level stays 1 while the experience reaches level 5, and the fee follows the higher of
    // the two.
    u.xp = xp_need[5];
    EXPECT_EQ(hire_fee(u), 2000) << "level 5 by experience";
    u.lv = 2000;
    EXPECT_EQ(hire_fee(u), INT32_MAX) << "saturates rather than wrapping";
}

TEST_F(RecTest, TheListTextHoldsTheSizeAndEverySeededSlot)
{
    EXPECT_TRUE(u8(rec_text()).empty()) << "no slots";
    ints idx;
    // Adding no recruits still creates slot 0, which does not count as content for the text.
    rec_add(idx, 0);
    EXPECT_TRUE(u8(rec_text()).empty()) << "slot 0 alone";
    ASSERT_TRUE(rec_resize(5));
    rec_seed_set(1, 11);
    rec_seed_set(3, 33);
    // Slots 2 and 4 hold no seed and get no line, so the size line is needed to bring back all
    // five slots.
    EXPECT_EQ(u8(rec_text()), "sz=5\n\n1\t11\n3\t33\n");
    // The lines are split at the line feed alone, so each still ends in a carriage return that the
    // reader has to accept.
    ASSERT_TRUE(rec_parse(lines_of("sz=5\r\n\r\n1\t11\r\n3\t33\r\n")));
    EXPECT_EQ(u8(rec_text()), "sz=5\n\n1\t11\n3\t33\n");
}

// One row of the list text's reading: the text, the result, the size and the seeds then held.
struct rec_parse_row_t {
    const char* text;
    bool ok;
    int32_t size;
    // Compared from slot 0 on; an empty list leaves the size as the one check.
    ints seeds;
};

TEST_F(RecTest, BadListTextsStopAtTheFirstBadLine)
{
    // In the first row index 7 lies outside five slots, so reading stops there: slot 1 keeps 11
    // and slot 2 does not get its 22. A bad size line leaves the old list, a bad slot line comes
    // after the new size has been set.
    const rec_parse_row_t rows[] = {
        {"sz=5\n\n1\t11\n7\t70\n2\t22", false, 5, {0, 11, 0, 0, 0}},
        {"sz=3\n\n0\t5\n2\t9", true, 3, {5, 0, 9}},
        {"sz=3\n\n-1\t5", false, 3, {0, 0, 0}},
        {"sz=3\n\n1 x", false, 3, {0, 0, 0}},
        {"size=3\n1\t5", false, 9, {}},
        {"", false, 9, {}},
        {"sz=-1", false, 9, {}},
        {"sz=2000000000", false, 9, {}},
        {"sz=99999999999", false, 9, {}},
        {"sz=0", true, 0, {}},
    };
    for (const rec_parse_row_t& r : rows) {
        // Nine is a size no row asks for, so finding nine slots afterwards shows that the list was
        // left alone.
        ASSERT_TRUE(rec_resize(9));
        EXPECT_EQ(rec_parse(lines_of(r.text)), r.ok) << r.text;
        EXPECT_EQ(recs().size(), static_cast<size_t>(r.size)) << r.text;
        for (size_t i = 0; i < r.seeds.size() && i < recs().size(); ++i)
            EXPECT_EQ(recs()[i].seed, r.seeds[i]) << r.text << " slot " << i;
    }
}

}  // namespace
