// Site set-up and the month: town values, guilds, guarded sites, names, levels, the daily step,
// the month's stock made the same on every entry less the purchases, and the generator left as
// found by every seeded step.
#include <gtest/gtest.h>

#include "base/rnd.h"
#include "items/bank.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "wld_test_util.h"

namespace {

// Fixture for site set-up and the monthly steps. It lays out an open map, lets tests fill it with
// numbered sites of chosen types, and restores the bank, the world's seed and the world's id, on
// which the drawn results depend.
class SiteSetupTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        // A map of 60 by 30 open cells has room for the 80 sites that the largest tests place.
        gen_rows(std::vector<std::string>(30, std::string(60, '.')));
    }
    void TearDown() override
    {
        sites_clear();
        site_tables_reset();
        qst_site_lvs.clear();
        kept_offer_sites.clear();
        // The fixed location outlives a single call of the monthly steps, so it is cleared here
        // and cannot hold a site back in the next test.
        fix_loc_id = fix_loc_lv = fix_loc_seed = 0;
        bank().on = bank_on_;
        adv_cfg.wld_seed = seed_;
        wld_id = wld_id_;
        WldTest::TearDown();
    }
    // Sites up to an id: every id a village unless given, on a diagonal.
    static void sites_to(int32_t n, const std::map<int32_t, int32_t>& types)
    {
        // Ids are handed out in order from 1, so the loop counter matches the new site's id only
        // while the table is empty; call sites_clear first. Id 60 lands on (0,1) and id 64 on
        // (4,1), so no two sites share a cell.
        for (int32_t id = 1; id <= n; ++id) {
            const auto it = types.find(id);
            site_create({id % 60, id / 60}, it == types.end() ? 1 : it->second, 0, Str());
        }
    }
    // A market stock that depends on the generator only: five goods with drawn counts.
    static void fake_market()
    {
        // The goods have ids 179 to 183 in every month, so two stocks differ in their counts
        // alone. A remainder of 0 still gives 2 pieces, so buying one piece does not use up a
        // good.
        site_hooks().market_stock = [](wsite_t&, std::vector<itm2_t>& out) {
            for (int32_t i = 0; i < 5; ++i)
                out.emplace_back(179 + i, 2 + rnd() % 9);
        };
    }

private:
    int32_t bank_on_ = bank().on, seed_ = adv_cfg.wld_seed, wld_id_ = wld_id;
};

TEST_F(SiteSetupTest, TownValuesStayInTheirTypesRange)
{
    world_kind = wk_fixed;
    sites_to(70, {{64, 2}, {3, 4}, {5, 3}});
    // Thirty seeds are tried because the values are drawn at random, and a single seed could hide
    // one that falls out of range.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        crt_srand(seed);
        for (wsite_t* s : sites_twn_frt())
            town_init_values(*s);
        for (wsite_t* s : sites_vlg()) {
            // In the fixed world village 26 has a set size of 4 instead of a drawn one, and is
            // checked on its own below.
            if (s->id == 26)
                continue;
            EXPECT_GE(s->town_size, 1);
            EXPECT_LE(s->town_size, 5);
        }
        EXPECT_EQ(sites_by_id()[26]->town_size, 4);
        EXPECT_EQ(sites_by_id()[64]->town_size, 6);
        EXPECT_EQ(sites_by_id()[3]->town_size, 5);
        EXPECT_EQ(sites_by_id()[5]->town_size, 8);
        const wsite_t& v = *sites_by_id()[26];
        EXPECT_GE(v.pop, 901);
        EXPECT_LE(v.pop, 2000);
        EXPECT_GE(v.prs, 20);
        EXPECT_LE(v.prs, 40);
        // The gold is not drawn by itself: it follows from the size, the population and the
        // prosperity already chosen.
        EXPECT_EQ(v.gold, town_gold(4, v.pop, v.prs));
    }
}

TEST_F(SiteSetupTest, GoldPercentagesAndSizesFromPopulation)
{
    // The product before the division is 3,600,000,000, more than a signed 32-bit number can hold,
    // so the multiplication needs the wider type.
    EXPECT_EQ(town_gold(8, 30000, 60), 36000000) << "30,000,000 x 60 x 2 / 100 in 64 bits";
    // Two million people would give a wealth of 2 x 10^9; held at 10^9, it comes to 10^9 x 100 x 2
    // / 100.
    EXPECT_EQ(town_gold(8, 2000000, 100), 2000000000) << "the wealth is capped at 10^9";
    EXPECT_EQ(town_gold(1, 20, 5), 0);
    EXPECT_EQ(town_gold(3, 500, 30), 600);
    // The second number is a percentage of the first, rounded down: 999 at 101 is 1008.99 and
    // gives 1008.
    const std::pair<std::pair<int32_t, int32_t>, int32_t> pcts[] = {
        {{1000, 100}, 1000}, {{1000, 200}, 2000}, {{1000, 96}, 960}, {{999, 101}, 1008}, {{0, 300}, 0}};
    for (const auto& [in, want] : pcts)
        EXPECT_EQ(pct_change(in.first, in.second), want) << in.first << " " << in.second;
    auto s = site_new();
    // The columns are type, population and expected size. Villages go from 4 to 5 between 2000 and
    // 2001 and stay at 5 however large they grow. Type 2 stays within 6 and 7, type 3 is 8 even
    // with 10 people, and type 4 is sized like a village here.
    const std::tuple<int32_t, int32_t, int32_t> rows[] = {
        {1, 10, 1}, {1, 20, 1}, {1, 81, 2}, {1, 2000, 4}, {1, 2001, 5}, {1, 9000, 5},
        {2, 100, 6}, {2, 13000, 7}, {2, 90000, 7}, {3, 10, 8}, {4, 950, 4}};
    for (const auto& [type, pop, want] : rows) {
        s->type = type, s->pop = pop;
        EXPECT_EQ(town_size_from_pop(*s), want) << type << " " << pop;
    }
}

TEST_F(SiteSetupTest, GuildsBanksAndGuards)
{
    world_kind = wk_fixed;
    sites_to(80, {{55, 2}, {62, 2}, {63, 2}, {69, 2}, {75, 3}, {76, 2}, {77, 2}, {78, 2}});
    place_guilds();
    // In the fixed world the guilds go to set ids. Comparing the whole flags value also shows that
    // no other flag was set with them.
    for (int32_t id : {62, 63, 77, 78})
        EXPECT_EQ(sites_by_id()[size_t(id)]->flags, sf_adv_guild) << id;
    for (int32_t id : {55, 69, 75, 76})
        EXPECT_EQ(sites_by_id()[size_t(id)]->flags, sf_cft_guild) << id;

    sites_clear();
    // The generated world has ten cities (1 to 10), one town of type 3 (11) and eight resource
    // sites (12 to 19).
    world_kind = wk_generated;
    std::map<int32_t, int32_t> t;
    for (int32_t id = 1; id <= 10; ++id)
        t[id] = 2;
    t[11] = 3;
    for (int32_t id = 12; id <= 19; ++id)
        t[id] = 22;
    sites_to(19, t);
    // The guild towns are drawn at random, so the seed is fixed to make the run repeatable.
    crt_srand(99);
    place_guilds();
    // Counts flag bits 1 to 3 separately over the cities, so n[0] belongs to bit 1 and n[2] to bit
    // 3.
    int32_t n[3] = {};
    for (const wsite_t* s : sites_cty())
        for (int k = 0; k < 3; ++k)
            n[k] += (s->flags >> (k + 1)) & 1;
    EXPECT_EQ(n[0], 2);
    EXPECT_EQ(n[1], 2);
    EXPECT_EQ(n[2], 2);
    // 0xE is 2 + 4 + 8, the same three bits: the type 3 town holds all of them.
    EXPECT_EQ(sites_by_id()[11]->flags, 0xEu);
    guard_res_sites();
    int32_t guarded = 0;
    for (const wsite_t* s : sites_res())
        guarded += (s->flags & sf_occupied) ? 1 : 0;
    EXPECT_EQ(guarded, 6) << "8 x 75 / 100";
}

TEST_F(SiteSetupTest, MonthlyBankOnlyOnceOpenedAndInItsOrder)
{
    world_kind = wk_fixed;
    sites_to(80, {{55, 2}, {62, 2}, {63, 2}, {69, 2}, {75, 3}, {76, 2}, {77, 2}, {78, 2}});
    game_day = 30;
    // With the bank switched off the monthly step must not give any site a bank, whatever the day.
    bank().on = 0;
    site_services_monthly();
    for (const wsite_t* s : sites_all())
        EXPECT_FALSE(s->flags & sf_bank) << s->id;
    bank().on = 1;
    // The named towns receive their banks in this order, one for each monthly call, and the inner
    // loop also checks that those served earlier keep theirs.
    const int32_t order[] = {76, 77, 75, 78};
    for (int32_t k = 0; k < 4; ++k) {
        site_services_monthly();
        // The share step may add a bank anywhere besides; the named towns get theirs in order.
        for (int32_t j = 0; j <= k; ++j)
            EXPECT_TRUE(sites_by_id()[size_t(order[j])]->flags & sf_bank) << k << " " << order[j];
    }
}

TEST_F(SiteSetupTest, GeneratedNamesWrapAndTreatPatternsAsText)
{
    // The eight lists are emptied so that the first names are built from nothing, whatever was
    // loaded before.
    for (int32_t k = 0; k < 8; ++k)
        name_parts_set(k, {});
    name_gen_reset();
    EXPECT_EQ(u8(site_gen_name(1)), "") << "empty name-part lists give empty names";
    EXPECT_EQ(u8(site_gen_name(41)), "");
    name_parts_set(0, {Str(u"Ash"), Str(u"Bram")});
    name_parts_set(1, {Str(u"ford")});
    name_parts_set(2, {Str(u"%n%s%d")});
    name_parts_set(4, {Str(u"Halls")});
    // The generator is reset after the lists change and before a name is drawn, so that it starts
    // from the new parts.
    name_gen_reset();
    // The three calls run from left to right and share one list of two prefixes although their
    // types differ. The first two use up both prefixes, so they must differ, and the third begins
    // the list again and equals the first.
    const std::string a = u8(site_gen_name(2)), b = u8(site_gen_name(3)), c = u8(site_gen_name(1));
    EXPECT_TRUE(a == "Ashford" || a == "Bramford") << a;
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c) << "the prefixes start again past the last";
    // Just the %s is replaced; %n and %d stay as letters. The pattern must therefore never be
    // passed to a printf-style function.
    EXPECT_EQ(u8(site_gen_name(41)), "%nHalls%d") << "a pattern is text: the noun goes in for its %s";
    EXPECT_EQ(u8(site_gen_name(41)), "%nHalls%d") << "one noun, taken again";
    EXPECT_EQ(u8(site_gen_name(40)), "") << "no cave nouns: no name";
    EXPECT_EQ(u8(site_gen_name(5)), "") << "dungeon types 5-7 get no name";
    EXPECT_EQ(u8(site_gen_name(22)), "");
    for (int32_t k = 0; k < 8; ++k)
        name_parts_set(k, {});
}

TEST_F(SiteSetupTest, LevelsOfTheMonth)
{
    world_kind = wk_generated;
    sites_to(6, {{1, 5}, {2, 41}, {3, 6}, {4, 2}});
    month_pty_lv = 10;
    game_day = 45;
    fix_loc_id = 3;
    fix_loc_lv = 17;
    // The list holds pairs of site and level, so a quest keeps site 2 at level 33 whatever the
    // month draws.
    qst_site_lvs = {2, 33};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        adv_cfg.wld_seed = int32_t(seed);
        update_site_levels();
        const int32_t lv = sites_by_id()[1]->level;
        // Three bands around the party's level of 10: 6 to 7, 8 to 10 and 11 to 12. Together they
        // cover 6 to 12.
        EXPECT_TRUE((lv >= 6 && lv <= 7) || (lv >= 8 && lv <= 10) || (lv >= 11 && lv <= 12)) << lv;
        EXPECT_EQ(sites_by_id()[2]->level, 33);
        EXPECT_EQ(sites_by_id()[3]->level, 17) << "the fixed location keeps last month's level";
    }
    month_pty_lv = 1;
    // Taking up to 4 off a party level of 1 would go below zero, so the result has to be held at 1
    // or more.
    update_site_levels();
    EXPECT_GE(sites_by_id()[1]->level, 1);
}

TEST_F(SiteSetupTest, MonthStockSameOnEveryEntryLessPurchasesNewNextMonth)
{
    fake_market();
    world_kind = wk_generated;
    wsite_t* t = site_create({2, 2}, 2, 0, Str());
    t->town_size = 6;
    wld_id = 1;
    adv_cfg.wld_seed = 5;
    game_day = 31;
    regenerate_town_offers(*t);
    // This is a copy, because releasing the offers further down empties the town's own stock.
    const std::vector<itm2_t> first = t->stock[3];
    ASSERT_EQ(first.size(), 5u);
    const int32_t c0 = first[0].count(), c2 = first[2].count();
    // One piece of the third good is bought, then every piece of the first, so both a reduced and
    // a vanished good can be checked.
    site_record_buy(*t, 3, first[2], 1);
    site_record_buy(*t, 3, first[0], c0);
    site_record_buy(*t, 3, itm2_t(999, 1), 1);  // sold by the party and bought back: not recorded
    town_release_offers(*t);
    EXPECT_TRUE(t->stock[3].empty());
    // Day 44 lies in the same month as day 31, so the same goods are drawn again and the recorded
    // purchases are taken off them.
    game_day = 44;
    regenerate_town_offers(*t);
    ASSERT_EQ(t->stock[3].size(), 4u) << "the item bought out is gone";
    // With the first good gone the others move up: the old second is now at 0 and the old third at
    // 1.
    EXPECT_EQ(t->stock[3][0].id, first[1].id);
    EXPECT_EQ(t->stock[3][1].count(), c2 - 1);
    // Two numbers are stored for a recorded purchase, so two purchases make four; the item 999 was
    // not part of the month's stock and added nothing.
    EXPECT_EQ(t->buys[3].size(), 4u);
    // Next month: a new stock and the purchases forgotten.
    game_day = 61;
    // The refresh comes before the new stock is made. In the other order last month's purchases
    // would still be taken off the new goods.
    ASSERT_TRUE(site_visit_refresh(*t));
    EXPECT_TRUE(t->buys[3].empty());
    regenerate_town_offers(*t);
    EXPECT_EQ(t->stock[3].size(), 5u);
    bool same = true;
    for (size_t i = 0; i < 5; ++i)
        same = same && t->stock[3][i].count() == first[i].count();
    EXPECT_FALSE(same) << "another month, other counts";
    EXPECT_FALSE(site_visit_refresh(*t)) << "already refreshed this month";
}

// A town is refreshed on its first visit of a month: a visit on the month's first day (day 60
// of month 60..89) already counts for this month.
TEST_F(SiteSetupTest, VisitRefreshByTheMonthsFirstDay)
{
    fake_market();
    world_kind = wk_generated;
    wsite_t* t = site_create({2, 2}, 2, 0, Str());
    t->town_size = 6;
    struct row_t {
        int32_t last, today;
        bool refreshed;
    };
    // A month is the day divided by 30, rounded down: 59 gives 1, 60 to 89 give 2 and 90 gives 3.
    // A refresh is due when the two days fall in different months, so 59 to 65 needs one and 60 to
    // 65 does not.
    const row_t rows[] = {{60, 65, false}, {59, 65, true}, {60, 60, false}, {0, 65, true}, {89, 90, true}, {90, 90, false}};
    for (const row_t& r : rows) {
        t->last_visit = r.last;
        game_day = r.today;
        EXPECT_EQ(site_visit_refresh(*t), r.refreshed) << "last visit " << r.last << ", today " << r.today;
        // The visit is recorded as today's in both cases, whether or not the town was refreshed.
        EXPECT_EQ(t->last_visit, r.today);
    }
}

TEST_F(SiteSetupTest, SeededStepsLeaveTheGeneratorAsFound)
{
    fake_market();
    world_kind = wk_generated;
    wsite_t* t = site_create({2, 2}, 2, 0, Str());
    t->town_size = 6;
    // The last two seeds become negative when stored as the world's seed, which covers the ends of
    // the 32-bit range.
    for (uint32_t seed : {1u, 77u, 123456u, 0xFFFFFFFFu, 0x80000000u}) {
        crt_srand(seed);
        // One draw moves the state off the plain seed and sets rnd_last, so both hold something a
        // seeded step could disturb.
        rnd();
        const uint32_t st = crt_state();
        const int last = rnd_last;
        adv_cfg.wld_seed = int32_t(seed);
        game_day = int32_t(seed % 500) + 1;
        regenerate_town_offers(*t);
        town_month_regen(*t);
        // Back at 0, the last visit can lie in an earlier month than today, as with seed 77, where
        // the day is 78, so the refresh has work to do.
        t->last_visit = 0;
        site_visit_refresh(*t);
        EXPECT_EQ(crt_state(), st) << seed;
        // The last drawn value is kept apart from the state, so a step that draws has to put both
        // back.
        EXPECT_EQ(rnd_last, last) << seed;
    }
}

TEST_F(SiteSetupTest, MonthlyRegenerationByTypeAndExclusions)
{
    world_kind = wk_generated;
    // One site for each case: a city, a fort, two dungeons of type 5, a resource site, and types
    // 8, 6 and 9.
    sites_to(8, {{1, 2}, {2, 4}, {3, 5}, {4, 8}, {5, 22}, {6, 6}, {7, 9}, {8, 5}});
    wsite_t& town = *sites_by_id()[1];
    town.pop = 1000, town.jobs = {1}, town.buys[3] = {0, 1};
    sites_by_id()[2]->buys[4] = {0, 1};
    sites_by_id()[3]->last_visit = 4;
    // The monthly step clears the event state and the visit but keeps the mark, so sf_marked alone
    // is expected afterwards.
    sites_by_id()[4]->flags = sf_evt_state | sf_visited | sf_marked;
    wsite_t& res = *sites_by_id()[5];
    res.last_visit = 3, res.lyr_max = 2, res.lyr_upd = 5;
    sites_by_id()[6]->last_visit = 4;  // the current site, a dungeon: left alone
    site_set_current(sites_by_id()[6].get());
    sites_by_id()[7]->flags = sf_visited;  // held by a quest's level
    qst_site_lvs = {7, 3};
    sites_by_id()[8]->last_visit = 4;
    // Site 8 is a visited dungeon just like site 3; being a job's target is what holds it back
    // from the reset.
    site_hooks().job_targets_site = [](const wsite_t& s) { return s.id == 8; };
    kept_offer_sites = {1};
    game_day = 60;
    // With true the exclusions apply: the current site 6, the quest's site 7 and the job's site 8
    // keep their state.
    sites_month_regen(true);
    EXPECT_GE(town.pop, 20);
    EXPECT_TRUE(town.jobs.empty() && town.buys[3].empty());
    EXPECT_TRUE(sites_by_id()[2]->buys[4].empty());
    EXPECT_EQ(sites_by_id()[3]->flags, sf_dgn_reset);
    EXPECT_EQ(sites_by_id()[4]->flags, sf_marked);
    EXPECT_TRUE(res.flags & sf_maps_new);
    EXPECT_EQ(res.lyr_upd, 0);
    EXPECT_EQ(sites_by_id()[6]->flags, 0u);
    EXPECT_EQ(sites_by_id()[7]->flags, sf_visited);
    EXPECT_EQ(sites_by_id()[8]->flags, 0u);
    // The current dungeon that was left alone becomes the fixed location.
    EXPECT_EQ(fix_loc_id, 6);
    EXPECT_TRUE(kept_offer_sites.empty());
    // With the switch off (a new game) every site goes, the fixed location stays.
    sites_month_regen(false);
    // Sites 6 and 8 were held back above as the current site and a job's target; with the switch
    // off both are reset like site 3 was.
    EXPECT_EQ(sites_by_id()[6]->flags, sf_dgn_reset);
    EXPECT_EQ(sites_by_id()[8]->flags, sf_dgn_reset);
}

}  // namespace
