// Followers in the towns and in the party, without windows: the towns' offers by town size over
// many seeds, the profession cycle, the hire limit by reputation, hiring and its gold, dismissal to
// the home town in sorted place against sending home to the end, the stand-in units, the reserve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "base/debug_out.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "rules/session.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "story/npcs.h"
#include "story/npcs_file.h"
#include "story/npcs_town.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace npcs_town_test {

// The professions of the bundled data: porter, ranger, sage, lock picker, potion maker.
const std::vector<int32_t> team{3030, 3034, 3044, 4005, 4009};

// The followers, the sites, the party and the skill lists are globals, so each test starts from a
// reset state and hands back what it changed. Skills and costs come from the short lists set here,
// not from loaded data, which lets the tests name exact skill numbers.
class NpcsTown : public ::testing::Test {
protected:
    void SetUp() override
    {
        team_ = skls_team;
        exp_ = skls_rd_exp;
        // Replaced before the cycle is reset, so that the professions dealt in a test come from
        // this list and not from one left by an earlier test.
        skls_team = team;
        skls_rd_exp = {25, 40, 39, 54};
        npc_prof_cycle_reset();
        npcs_reset();
        // The sink writes into this fixture's own string, so it must not stay installed once the
        // test object is gone.
        old_sink_ = debug_sink_set([this](std::u16string_view t) { dev += utf8_from_wcs(t); });
    }
    void TearDown() override
    {
        // Put back first: the captured pointer to the fixture dies with the test, and later
        // developer lines would write into a destroyed string.
        debug_sink_set(std::move(old_sink_));
        npcs_reset();
        npcs_del_units();
        npc_prof_cycle_reset();
        sites_clear();
        plyr_pty().clear();
        skls_team = team_;
        skls_rd_exp = exp_;
        npcs_bar_dirty = 0;
        town_npcs_dirty = 0;
    }
    // A follower made by hand: the next id with these numbers and a home.
    static int32_t put(int32_t cls, int32_t skl, int32_t lv, int32_t src)
    {
        // The id is also the index in npc_tbl, hence the resize to id + 1. After a reset the first
        // follower gets id 1 and slot 0 names nobody. The resize may move the records, so a
        // reference taken before another call of put must not be used after it.
        const int32_t id = ++last_npc_id;
        npc_tbl.resize(size_t(id) + 1);
        npc_rec_t& f = npc_tbl[size_t(id)];
        f.id = id;
        f.cls = cls;
        f.skl = skl;
        f.lv = lv;
        f.src = src;
        // A fixed seed per id, 7919 for the first follower and 15838 for the second, keeps runs
        // repeatable while followers still differ.
        f.seed = id * 7919;
        return id;
    }

    // Lines pile up here for the whole test; a test that checks row by row has to clear it before
    // each row.
    std::string dev;  // developer lines

private:
    std::vector<int32_t> team_, exp_;
    debug_sink_t old_sink_;
};

// What one generation of a town's offers holds.
struct offer_counts_t {
    int32_t profs = 0, sages = 0, experts = 0, fighters = 0;
};

// Sorts the offers into four kinds by class first and skill second. The order of the checks
// matters, because a follower is counted in the first kind that fits.
offer_counts_t count_offers(const std::vector<int32_t>& list, int32_t site)
{
    offer_counts_t c;
    for (int32_t id : list) {
        const npc_rec_t& f = npc_by_idx(id);
        EXPECT_EQ(f.src, site) << "every offer has the town as its home";
        if (f.cls == npc_cls_fighter) {
            EXPECT_EQ(f.skl, 0);
            ++c.fighters;
        } else if (f.skl == npc_skl_sage) {
            // Must come before the search in team, since team holds the sage's 3044 too and sages
            // would otherwise be counted as ordinary professionals.
            ++c.sages;
        } else if (std::find(team.begin(), team.end(), f.skl) != team.end()) {
            ++c.profs;
        } else {
            // What is left has a skill outside team, which here means one of the expert skills
            // from skls_rd_exp.
            ++c.experts;
        }
    }
    return c;
}

// Per town size: the ranges the offers keep and how often a sage comes, over many seeds.
struct size_row_t {
    int32_t size;
    // One range serves both kinds, counted apart: {7, 3, 7, 2, 40, 60} means a town of size 7 has
    // 3 to 7 professionals, another 3 to 7 experts, up to 2 fighters, and a sage for 40 to 60 % of
    // the seeds.
    int32_t prof_lo, prof_hi;  // professionals (and experts) offered
    int32_t fighters_hi;       // fighters offered at most
    int32_t sage_pct_lo, sage_pct_hi;
};

class NpcsTownSizes : public NpcsTown, public ::testing::WithParamInterface<size_row_t> {};

TEST_P(NpcsTownSizes, OffersKeepTheirRangesAndOrder)
{
    const size_row_t r = GetParam();
    constexpr int32_t seeds = 400;
    int32_t sages = 0;
    std::set<int32_t> prof_seen, exp_seen, fighters_seen;
    for (int32_t seed = 1; seed <= seeds; ++seed) {
        // Seeding each round makes the run repeatable, so the checks on both ends of a range
        // cannot pass one day and fail the next.
        rnd_seed(seed);
        std::vector<int32_t> list;
        town_npcs_gen(list, 9, r.size);
        const offer_counts_t c = count_offers(list, 9);
        EXPECT_GE(c.profs, r.prof_lo) << "seed " << seed;
        EXPECT_LE(c.profs, r.prof_hi) << "seed " << seed;
        EXPECT_GE(c.experts, r.prof_lo) << "seed " << seed;
        EXPECT_LE(c.experts, r.prof_hi) << "seed " << seed;
        EXPECT_LE(c.fighters, r.fighters_hi) << "seed " << seed;
        EXPECT_LE(c.sages, 1);
        sages += c.sages;
        prof_seen.insert(c.profs);
        exp_seen.insert(c.experts);
        fighters_seen.insert(c.fighters);
        // Starts at the second entry to compare neighbours; a list of none or one passes. Equal
        // skill and level are allowed in either order. Fighters have skill 0, so they stand before
        // the professions.
        for (size_t i = 1; i < list.size(); ++i) {
            const npc_rec_t& a = npc_by_idx(list[i - 1]);
            const npc_rec_t& b = npc_by_idx(list[i]);
            ASSERT_TRUE(a.skl < b.skl || (a.skl == b.skl && a.lv <= b.lv))
                << "sorted by skill, then level: " << a.skl << "/" << a.lv << " before " << b.skl << "/" << b.lv;
        }
        // Forgets this round's records, so ids start again at 1 and the table does not grow over
        // the 400 rounds. The ids in list name nobody after this.
        npcs_reset();
    }
    // Whole percent, rounded down: 200 sages in 400 seeds give 50, and 399 give 99, so a row
    // asking for 100 needs a sage for each seed.
    const int32_t pct = sages * 100 / seeds;
    EXPECT_GE(pct, r.sage_pct_lo);
    EXPECT_LE(pct, r.sage_pct_hi);
    // Both ends of every range come up.
    EXPECT_EQ(*prof_seen.begin(), r.prof_lo);
    // The sets are ordered, so begin is the smallest count seen and rbegin the largest. Equality
    // demands that the limit itself was reached, where the checks in the loop only forbid going
    // past it.
    EXPECT_EQ(*prof_seen.rbegin(), r.prof_hi);
    EXPECT_EQ(*exp_seen.begin(), r.prof_lo);
    EXPECT_EQ(*exp_seen.rbegin(), r.prof_hi);
    EXPECT_EQ(*fighters_seen.begin(), 0);
    EXPECT_EQ(*fighters_seen.rbegin(), r.fighters_hi);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NpcsTownSizes,
                         ::testing::Values(size_row_t{1, 0, 1, 1, 0, 0}, size_row_t{2, 1, 2, 1, 0, 0},
                                           size_row_t{4, 2, 4, 2, 0, 0}, size_row_t{6, 3, 6, 2, 0, 0},
                                           size_row_t{7, 3, 7, 2, 40, 60}, size_row_t{8, 4, 8, 3, 100, 100}),
                         [](const ::testing::TestParamInfo<size_row_t>& i) {
                             // The size becomes part of the test's name, so two rows must not
                             // share a size: gtest needs distinct names within a suite.
                             return "size" + std::to_string(i.param.size);
                         });

TEST_F(NpcsTown, OnlyCitiesAndCapitalsOfferFollowers)
{
    struct row_t {
        int32_t type;
        bool offers;
    };
    const row_t rows[] = {{st_vlg, false}, {st_cty, true}, {st_cpt, true}, {st_frt, false}};
    std::vector<wsite_t*> made;
    int32_t x = 2;
    for (const row_t& r : rows) {
        wsite_t* s = site_create({x, 2}, r.type, 0, Str(u"T"));
        // The same size for each site leaves the type as the only difference. At size 8 a town
        // that makes offers has at least four professionals, so its list cannot be empty by
        // chance.
        s->town_size = 8;
        made.push_back(s);
        // Puts the sites at x = 2, 7, 12 and 17, so that no two stand on one spot.
        x += 5;
    }
    towns_npcs_gen();
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(!made[i]->npcs.empty(), rows[i].offers) << "site type " << rows[i].type;
        for (int32_t id : made[i]->npcs)
            EXPECT_EQ(npc_by_idx(id).src, made[i]->id);
    }
}

TEST_F(NpcsTown, TheProfessionCycleGivesEachOncePerPassWithoutSages)
{
    rnd_seed(5);
    std::vector<int32_t> seen;
    for (int i = 0; i < 12; ++i)
        seen.push_back(npc_next_prof_skl());
    // The team without the sage's 3044, in rising order to match the sorted pass below.
    const std::vector<int32_t> want{3030, 3034, 4005, 4009};
    std::set<std::vector<int32_t>> orders;
    for (size_t pass = 0; pass < 3; ++pass) {
        // Twelve draws split into passes of four: 0 to 3, 4 to 7 and 8 to 11. A cycle of another
        // length would put a repeat or a gap in one of them.
        std::vector<int32_t> part(seen.begin() + long(pass * 4), seen.begin() + long(pass * 4 + 4));
        // Stored before the sort, while the part still has the order in which it was dealt; after
        // it, equal passes would look the same and the last check would fail.
        orders.insert(part);
        std::sort(part.begin(), part.end());
        EXPECT_EQ(part, want) << "pass " << pass;
    }
    EXPECT_GT(orders.size(), 1u) << "each pass is shuffled afresh";
}

TEST_F(NpcsTown, DataWithoutProfessionsOrExpertSkillsMakesFewerOffersAndSaysSo)
{
    struct row_t {
        const char* what;
        std::vector<int32_t> team, exp;
        bool profs, experts;
    };
    // The second row has a list that is not empty, yet the cycle leaves sages out, so it must come
    // to the same as having no professions.
    const row_t rows[] = {
        {"no professions", {}, {25}, false, true},
        {"only the sage", {3044}, {25}, false, true},
        {"no expert skills", team, {}, true, false},
    };
    for (const row_t& r : rows) {
        skls_team = r.team;
        skls_rd_exp = r.exp;
        // Needed after each change of skls_team, so that the cycle does not go on dealing from the
        // row before.
        npc_prof_cycle_reset();
        npcs_reset();
        dev.clear();
        rnd_seed(3);
        std::vector<int32_t> list;
        town_npcs_gen(list, 4, 8);
        const offer_counts_t c = count_offers(list, 4);
        EXPECT_EQ(c.profs > 0, r.profs) << r.what;
        EXPECT_EQ(c.experts > 0, r.experts) << r.what;
        // At size 8 a sage is certain, and it comes even with an empty team: the sage offer does
        // not depend on skls_team.
        EXPECT_EQ(c.sages, 1) << r.what;
        EXPECT_FALSE(dev.empty()) << r.what << ": a developer line";
    }
}

TEST_F(NpcsTown, TheHireLimitFollowsReputation)
{
    struct row_t {
        int32_t rep;
        int32_t hired;  // already hired
        bool can;
    };
    // The rows fit a limit of 2 + rep / 10, with the division cut towards zero. Reputation 35
    // gives 5, so a fifth can be hired but not a sixth; 9 still gives 2 and 10 gives 3; -5 gives
    // 2, not 1; -25 gives 0.
    const row_t rows[] = {
        {0, 1, true},    {0, 2, false},   {35, 4, true},   {35, 5, false}, {-15, 0, true},
        {-15, 1, false}, {-25, 0, false}, {-100, 0, false}, {100, 11, true}, {100, 12, false},
        {9, 2, false},   {10, 2, true},   {-5, 1, true},    {-5, 2, false},
    };
    for (const row_t& r : rows) {
        plyr_pty().rep = r.rep;
        // Only the list is emptied. The records made for earlier rows stay in the table and do not
        // count as hired.
        npcs.clear();
        for (int32_t i = 0; i < r.hired; ++i)
            npcs.push_back(put(npc_cls_prof, 3030, 1, 0));
        EXPECT_EQ(npcs_can_hire(), r.can) << "reputation " << r.rep << " with " << r.hired << " hired";
    }
}

TEST_F(NpcsTown, HiringTakesTheFeeAndMovesTheFollowerFromTheTown)
{
    wsite_t* s = site_create({3, 3}, st_cty, 0, Str(u"Holt"));
    site_set_current(s);
    // A sage of level 5: 45 x 2 = 90 a month, 900 to hire.
    const int32_t sage = put(npc_cls_prof, npc_skl_sage, 5, s->id);
    const int32_t porter = put(npc_cls_prof, 3030, 4, s->id);
    s->npcs = {porter, sage};
    plyr_pty().gold = 899;
    // The reset in SetUp leaves both flags set, so they are cleared here to show what hiring
    // itself does.
    npcs_bar_dirty = town_npcs_dirty = 0;
    // A refusal must change nothing: the checks below cover the gold, both lists and the flag of
    // the bar.
    EXPECT_FALSE(npcs_hire(sage)) << "one gold short";
    EXPECT_EQ(plyr_pty().gold, 899);
    EXPECT_TRUE(npcs.empty());
    EXPECT_EQ(s->npcs, (std::vector<int32_t>{porter, sage}));
    EXPECT_EQ(npcs_bar_dirty, 0);

    plyr_pty().gold = 1000;
    EXPECT_TRUE(npcs_hire(sage));
    EXPECT_EQ(plyr_pty().gold, 100);
    EXPECT_EQ(npcs, (std::vector<int32_t>{sage}));
    EXPECT_EQ(s->npcs, (std::vector<int32_t>{porter}));
    EXPECT_NE(npcs_bar_dirty, 0);
    EXPECT_NE(town_npcs_dirty, 0);
    // Unset while the site still exists, because TearDown clears the sites.
    site_set_current(nullptr);
}

// The game's own rebuild after an old save's renumbering: the hired follower gets its unit back
// and the city, its old offers dropped, offers anew.
TEST_F(NpcsTown, AnOldSavesRenumberingRebuildsTheUnitsAndTheTownsOffers)
{
    const int32_t keep_ver = save_ver;
    const int32_t offer = put(npc_cls_prof, 3030, 1, 0), hired = put(npc_cls_prof, 3034, 3, 0);
    npcs = {hired};
    wsite_t* city = site_create({2, 2}, st_cty, 0, Str(u"T"));
    city->town_size = 8;
    city->npcs = {offer};
    save_ver = 42;
    npcs_after_load();
    // Restored straight after the call, before the first ASSERT, which could leave the test early
    // and pass the old version on to later tests.
    save_ver = keep_ver;
    ASSERT_EQ(npcs.size(), 1u);
    ASSERT_EQ(npc_built_units.size(), 1u) << "the hired follower's unit";
    EXPECT_EQ(npc_idx_of(*npc_built_units[0]), npcs[0]);
    // Recognised by its skill, because the renumbering may have given it another id than the one
    // held in hired.
    EXPECT_EQ(npc_by_idx(npcs[0]).skl, 3034);
    EXPECT_GE(city->npcs.size(), 4u) << "a town of size 8 offers at least four professionals";
    for (int32_t id : city->npcs) {
        EXPECT_EQ(npc_by_idx(id).src, city->id);
        EXPECT_NE(id, npcs[0]);
    }
}

TEST_F(NpcsTown, OneUnitPerHiredFollowerRebuiltOnEveryChange)
{
    const int32_t a = put(npc_cls_prof, 3030, 1, 0), b = put(npc_cls_fighter, 0, 2, 0), c = put(npc_cls_prof, 3034, 3, 0);
    auto unit_ids = [] {
        std::vector<int32_t> v;
        for (const auto& u : npc_built_units)
            v.push_back(u->id);
        return v;
    };
    npcs_relink({c, a});
    // A unit's id is the follower's id negated, and the units stand in the order of the list:
    // followers 3 and 1 give units -3 and -1.
    EXPECT_EQ(unit_ids(), (std::vector<int32_t>{-c, -a}));
    EXPECT_EQ(npc_idx_of(*npc_built_units[0]), c);
    // Compares addresses: the unit leads to the record in the table itself, not to a copy, so a
    // change of the record shows through the unit.
    EXPECT_EQ(&u_npc(*npc_built_units[1]), &npc_by_idx(a));
    plyr_pty().gold = 10000;
    EXPECT_TRUE(npcs_hire(b));
    EXPECT_EQ(unit_ids(), (std::vector<int32_t>{-c, -a, -b}));
    npcs_dismiss(a);
    EXPECT_EQ(unit_ids(), (std::vector<int32_t>{-c, -b}));
    npcs_del_units();
    EXPECT_TRUE(npc_built_units.empty());
    EXPECT_EQ(npcs, (std::vector<int32_t>{c, b})) << "deleting the units leaves the list";
}

TEST_F(NpcsTown, DismissalReturnsInSortedPlaceAndSendingHomeAtTheEnd)
{
    wsite_t* home = site_create({3, 3}, st_cty, 0, Str(u"Holt"));
    wsite_t* other = site_create({9, 3}, st_cpt, 0, Str(u"Varn"));
    site_set_current(other);
    const int32_t porter = put(npc_cls_prof, 3030, 2, home->id);
    const int32_t ranger1 = put(npc_cls_prof, 3034, 1, home->id);
    const int32_t ranger4 = put(npc_cls_prof, 3034, 4, home->id);
    const int32_t picker = put(npc_cls_prof, 4005, 3, home->id);
    const int32_t homeless = put(npc_cls_prof, 4009, 3, 0);
    home->npcs = {porter, ranger1, picker};
    npcs = {ranger4, homeless};
    // The list was assigned directly, which builds no units, so they are made by hand before the
    // dismissals.
    npcs_mk_units();
    town_npcs_dirty = 0;

    // Skill 3034 at level 4 belongs after the ranger of level 1 and before the picker's 4005.
    npcs_dismiss(ranger4);
    EXPECT_EQ(home->npcs, (std::vector<int32_t>{porter, ranger1, ranger4, picker})) << "by skill, then level";
    EXPECT_EQ(town_npcs_dirty, 0) << "its home is not the town shown";
    npcs_dismiss(homeless);
    EXPECT_TRUE(npcs.empty());
    EXPECT_EQ(home->npcs.size(), 4u);
    EXPECT_TRUE(other->npcs.empty()) << "a follower without a home goes to no town";
    EXPECT_EQ(npc_by_idx(homeless).skl, 4009) << "its record stays";

    home->npcs = {porter, picker};
    // Unlike a dismissal this does not sort, so skill 3034 ends up behind 4005. The homeless one
    // in the middle is passed over without stopping the rest.
    npcs_return_home({ranger1, homeless, ranger4});
    EXPECT_EQ(home->npcs, (std::vector<int32_t>{porter, picker, ranger1, ranger4})) << "at the end, in the order sent";
    // Set although the town shown is still the other one, where the dismissal above left the flag
    // alone.
    EXPECT_NE(town_npcs_dirty, 0);

    // Dismissed in the town shown, its bars are refilled.
    site_set_current(home);
    npcs = {picker};
    home->npcs = {porter};
    town_npcs_dirty = 0;
    npcs_dismiss(picker);
    EXPECT_EQ(home->npcs, (std::vector<int32_t>{porter, picker}));
    EXPECT_NE(town_npcs_dirty, 0);
    site_set_current(nullptr);
}

TEST_F(NpcsTown, DroppingFromTheReserveKeepsTheRecords)
{
    const int32_t a = put(npc_cls_prof, 3030, 1, 0), b = put(npc_cls_prof, 3044, 5, 0), c = put(npc_cls_fighter, 0, 3, 0);
    npcs_bk_set({a, b, c});
    npcs_bar_dirty = 0;
    // Given in another order than the reserve holds them, since followers are matched by id and
    // not by position.
    npcs_bk_drop({c, a});
    EXPECT_EQ(bk_npcs, (std::vector<int32_t>{b}));
    EXPECT_NE(npcs_bar_dirty, 0);
    EXPECT_EQ(last_npc_id, 3);
    // Three followers and the unused slot 0.
    EXPECT_EQ(npc_tbl.size(), 4u);
    EXPECT_EQ(npc_by_idx(c).lv, 3);
}

TEST_F(NpcsTown, ListsReadFromASaveDropIdsThatNameNoFollowerOrRepeat)
{
    struct row_t {
        const char* what;
        std::vector<int32_t> read, kept;
        bool said;
    };
    // No follower is made in this test, so only the ids themselves are judged: those below 1 go,
    // and of a repeated id the first stays in its place. A dropped id must be reported, while one
    // past the table is kept in silence.
    const row_t rows[] = {
        {"plain", {2, 1}, {2, 1}, false},
        {"zero and negatives", {0, 3, -4, INT32_MIN}, {3}, true},
        {"repeated", {1, 2, 1, 1}, {1, 2}, true},
        {"past the table stays (the shared default)", {1, 99}, {1, 99}, false},
        {"empty", {}, {}, false},
    };
    for (const row_t& r : rows) {
        dev.clear();
        npcs_relink(r.read);
        EXPECT_EQ(npcs, r.kept) << r.what;
        // Must hold before the loop below, which indexes the units by the rows of the kept list.
        ASSERT_EQ(npc_built_units.size(), r.kept.size()) << r.what;
        for (size_t i = 0; i < r.kept.size(); ++i)
            EXPECT_EQ(npc_idx_of(*npc_built_units[i]), r.kept[i]) << r.what;
        npcs_bk_set(r.read);
        EXPECT_EQ(bk_npcs, r.kept) << r.what;
        // dev was cleared before both calls, so it holds what npcs_relink and npcs_bk_set said
        // together.
        EXPECT_EQ(!dev.empty(), r.said) << r.what << ": " << dev;
    }
}

TEST_F(NpcsTown, ResetForgetsEveryFollower)
{
    put(npc_cls_prof, 3030, 1, 0);
    // Id 1 is the follower just made, the first since the reset in SetUp.
    npcs_relink({1});
    npcs_bk_set({1});
    // Cleared so that the last two checks can only pass if the reset sets the flags again.
    npcs_bar_dirty = town_npcs_dirty = 0;
    npcs_reset();
    EXPECT_EQ(last_npc_id, 0);
    EXPECT_TRUE(npcs.empty());
    EXPECT_TRUE(bk_npcs.empty());
    EXPECT_TRUE(npc_built_units.empty());
    EXPECT_NE(npcs_bar_dirty, 0);
    EXPECT_NE(town_npcs_dirty, 0);
}

}  // namespace npcs_town_test
