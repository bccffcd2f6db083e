// Town job boards: the kinds a reputation opens, the number of offers by town size and relation,
// the pay of kill and survey jobs, destinations, goods, bosses and the month's fixed board.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "rules/session.h"
#include "story/job_board.h"
#include "story/jobs.h"
#include "story/jobs_bind.h"
#include "story/jobs_file.h"
#include "support/temp_program_dir.h"
#include "world/site_setup.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "world/sites.h"
#include "world/wld_test_util.h"
#include "world/wmap.h"

namespace {

// A generated world of grass, 80 x 21: the home town at (10, 10), a second town 20 cells east,
// a dungeon 15 cells east; a party without members (level 1, no carrying capacity).
class JobBoardTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        sites_clear();
        script_context().lua_ex_t::open();
        job_kinds_reset();
        job_reward_pool_reset();
        jobs_reset();
        plyr_pty().clear();
        plyr_pty().rep = 0;
        gen_rows(std::vector<std::string>(21, std::string(80, '.')));
        home = site_create({10, 10}, 2, 0, Str(u"Home"));
        other = site_create({30, 10}, 2, 0, Str(u"Other"));
        dgn = site_create({25, 10}, 5, 0, Str(u"Pit"));
        home->town_size = 4;
        dgn->level = 1;
        wld_ts = 32;
        wld_map_setup();
        wld_tile_px = 32;
        mon_ids_ = mon_ids;
        mon_ids.clear();
        elite_ = elite_solo_mobs;
        elite_solo_mobs.clear();
    }
    void TearDown() override
    {
        mon_ids = mon_ids_;
        elite_solo_mobs = elite_;
        save_ver = ver_;
        jobs_reset();
        plyr_pty().clear();
        sites_clear();
        job_goods_pool.clear();
        job_wpn_pool.clear();
        job_reward_pool_reset();
        script_context().close();
        job_kinds_reset();
        WldTest::TearDown();
    }
    // Kinds on a board made under a seed.
    std::vector<int32_t> board_kinds(uint32_t seed)
    {
        crt_srand(seed);
        job_board_gen(*home);
        std::vector<int32_t> out;
        for (int32_t id : home->jobs)
            out.push_back(job_by_id(id).type);
        return out;
    }
    static void member_with_hp()
    {
        auto u = std::make_unique<unit_t>();
        u->lv = 1;
        u->hp = 10;
        u->drv[size_t(drv_abi)] = 18;  // strength
        join(std::move(u));
    }

    wsite_t* home = nullptr;
    wsite_t* other = nullptr;
    wsite_t* dgn = nullptr;

private:
    std::vector<int32_t> mon_ids_;
    std::vector<int32_t> elite_;
    int32_t ver_ = save_ver;
};

TEST_F(JobBoardTest, ReputationOpensTheKindsInItsSteps)
{
    struct row_t {
        int32_t rep;
        std::set<int32_t> kinds;
    };
    const row_t rows[] = {
        {-100, {}},
        {-50, {1}},
        {0, {1, 2, 3}},
        {5, {1, 2, 3, 5, 11}},
        {10, {1, 2, 3, 4, 5, 6, 7, 11, 12}},
        {15, {1, 2, 3, 4, 5, 6, 7, 11, 12, 13}},
        {100, {1, 2, 3, 4, 5, 6, 7, 11, 12, 13}},
    };
    home->town_size = 8;
    home->relation = 100;
    // Goods can be carried: delivery and purchase jobs are possible too.
    member_with_hp();
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.rep);
        plyr_pty().rep = r.rep;
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 60; ++seed)
            for (int32_t k : board_kinds(seed))
                seen.insert(k);
        if (r.kinds.empty()) {
            EXPECT_TRUE(seen.empty());
            continue;
        }
        // Every kind seen is open; kinds needing goods may be missing from the sample but not the rest.
        for (int32_t k : seen)
            EXPECT_TRUE(r.kinds.count(k)) << "kind " << k << " offered";
        for (int32_t k : r.kinds)
            if (k != 3 && k != 4 && k != 5)
                EXPECT_TRUE(seen.count(k)) << "kind " << k << " never offered";
    }
}

TEST_F(JobBoardTest, OffersFollowTownSizeAndRelation)
{
    struct row_t {
        int32_t size, relation, lo, hi;
    };
    const row_t rows[] = {
        {1, 0, 0, 1}, {1, -100, 0, 0}, {1, 100, 4, 5}, {8, 0, 2, 5}, {4, 50, 3, 5}, {4, -49, 0, 2},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "size " << r.size << " relation " << r.relation);
        home->town_size = r.size;
        home->relation = r.relation;
        std::set<size_t> counts;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            board_kinds(seed);
            counts.insert(home->jobs.size());
        }
        EXPECT_EQ(*counts.begin(), size_t(r.lo));
        EXPECT_EQ(*counts.rbegin(), size_t(r.hi));
    }
}

TEST_F(JobBoardTest, BoardHoldsAtMostOneKillMonstersAndOneClearDungeonJob)
{
    plyr_pty().rep = 15;
    home->town_size = 8;
    home->relation = 100;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const std::vector<int32_t> k = board_kinds(seed);
        EXPECT_LE(std::count(k.begin(), k.end(), 11), 1) << seed;
        EXPECT_LE(std::count(k.begin(), k.end(), 13), 1) << seed;
    }
}

TEST_F(JobBoardTest, SameSeedSameBoardAndTheOldOffersGo)
{
    crt_srand(77);
    job_board_gen(*home);
    const std::vector<int32_t> first = home->jobs;
    std::vector<job_rec_t> recs;
    for (int32_t id : first)
        recs.push_back(job_by_id(id));
    ASSERT_FALSE(first.empty());
    crt_srand(77);
    job_board_gen(*home);
    ASSERT_EQ(home->jobs, first);
    for (size_t i = 0; i < first.size(); ++i) {
        const job_rec_t& j = job_by_id(first[i]);
        EXPECT_EQ(j.type, recs[i].type);
        EXPECT_EQ(j.dst, recs[i].dst);
        EXPECT_EQ(j.pay, recs[i].pay);
        EXPECT_EQ(j.dur, recs[i].dur);
    }
    // The first board's records were replaced, not kept beside the second.
    EXPECT_EQ(job_st().job_map.size(), first.size());
}

TEST_F(JobBoardTest, NewIdsFillTheSmallestGap)
{
    job_rec_t a;
    for (int32_t id : {1, 2, 4}) {
        a.id = id;
        job_st().job_map[id] = a;
    }
    home->relation = 0;
    crt_srand(3);
    EXPECT_EQ(job_gen(*home, jt_send_mail), 3);
    EXPECT_EQ(job_gen(*home, jt_send_mail), 5);
}

TEST_F(JobBoardTest, KillJobsAskFourToSixKillsAtEightyToHundredTwentyPercent)
{
    // Level 1: band cost 30 gives 48; kind 11 pays 200 %: 96 before the kill count.
    std::set<std::pair<int32_t, int32_t>> seen;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        crt_srand(seed);
        const int32_t id = job_gen(*home, jt_kill_mons);
        ASSERT_NE(id, 0);
        const job_rec_t j = job_by_id(id);
        job_st().job_map.erase(id);
        EXPECT_EQ(j.dst, 0);
        EXPECT_EQ(j.dst_x, -1);
        EXPECT_EQ(j.dur, 30);
        if (j.pay_itm.id == 0 && j.pay != 0)
            seen.insert({j.max_v, j.pay});
        else
            EXPECT_EQ(j.pay, 0);
    }
    EXPECT_EQ(seen, (std::set<std::pair<int32_t, int32_t>>{{4, 76}, {5, 96}, {6, 115}}));
}

TEST_F(JobBoardTest, SurveyTravelDaysCountTwiceAndRoundToWholeDays)
{
    struct row_t {
        int32_t cells;  // the other town's distance east: that many grass cells at 1 each
        int32_t dur, pay;
    };
    // Level 1: 48 x 150 % = 72 base pay, daily wage 8; the trip there and back counts twice; travel
    // days = 96 x 120 x cost / 86400, whatever the view's zoom.
    const row_t rows[] = {
        {24, 18, 215},  // 6.4 days: 12.8 rounds to 13, dur 5 + 13; 72 x 228 % = 164, + 51.2
        {25, 18, 220},  // 6.67 days: 13.3 rounds to 13; 72 x 233 % = 167, + 53.3
        {26, 19, 226},  // 6.93 days: 13.9 rounds to 14; 72 x 238 % = 171, + 55.5
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.cells);
        other->x = home->x + r.cells;
        wld_build_site_grid();
        double c = 0;
        ASSERT_TRUE(wld_path_cost({home->x, home->y}, {other->x, other->y}, c));
        ASSERT_EQ(c, double(r.cells));
        for (int32_t view_tile : {32, 96, 256}) {
            wld_tile_px = view_tile;
            for (uint32_t seed = 1; seed <= 10; ++seed) {
                crt_srand(seed);
                const int32_t id = job_gen(*home, jt_price_survey);
                ASSERT_NE(id, 0);
                const job_rec_t j = job_by_id(id);
                job_st().job_map.erase(id);
                EXPECT_EQ(j.dst, other->id);
                EXPECT_EQ(j.dst_x, -1);
                EXPECT_EQ(j.dur, r.dur) << "view tile " << view_tile;
                EXPECT_EQ(j.pay, r.pay) << "view tile " << view_tile;
            }
        }
    }
}

TEST_F(JobBoardTest, DungeonJobPaysByTheLevelDifference)
{
    plyr_pty().rep = 15;
    struct row_t {
        int32_t level, pay;
    };
    // Level 1 party: 48 x 1000 % = 480, x 150 % = 720, then 100 + 25 per level above, within 50..150
    // (720, 900, 1080); then 4 travel days (15 cells there and back) add 80 % and 4 daily wages of 8.
    const row_t rows[] = {{1, 1328}, {2, 1652}, {3, 1976}, {9, 1976}};
    for (const row_t& r : rows) {
        dgn->level = r.level;
        std::set<int32_t> pays;
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            crt_srand(seed);
            const int32_t id = job_gen(*home, jt_kill_all);
            ASSERT_NE(id, 0);
            const job_rec_t j = job_by_id(id);
            job_st().job_map.erase(id);
            EXPECT_EQ(j.dst, dgn->id);
            pays.insert(j.pay);
        }
        // No treasure to draw from in this fixture: the gold always stays.
        EXPECT_EQ(pays, (std::set<int32_t>{r.pay})) << "site level " << r.level;
    }
}

// A boss is an elite or solo monster of the monster loader: rank 2 or 3, of no core player race,
// and of the party's level at most.
TEST_F(JobBoardTest, BossCandidatesAreEliteMonstersOfNoPlayerRace)
{
    lua_State* L = script_context().L;
    ASSERT_EQ(luaL_dostring(L, "_races_pc_core = { 3 }\n"
                               "races = { [3] = { k = 'folk', t = 1 }, [9] = { k = 'wild', t = 2 } }\n"
                               "_mon_ids = { 93, 94, 95, 96, 97, 98 }\n"
                               "mons = { [93] = { lv = 1, rank = 2, race = 3 }, [94] = { lv = 1, rank = 3, race = 3 },\n"
                               "  [95] = { lv = 1, rank = 2, race = 9 }, [96] = { lv = 1, rank = 3, race = 9 },\n"
                               "  [97] = { lv = 1, rank = 1, race = 9 }, [98] = { lv = 4, rank = 2, race = 9 } }"),
              0);
    load_races();
    mons_init();
    std::vector<int32_t> got = job_boss_candidates();
    std::sort(got.begin(), got.end());
    mons_reset();
    races_reset();
    EXPECT_EQ(got, (std::vector<int32_t>{95, 96})) << "93 and 94 are of a player race, 97 of rank 1, 98 above level 1";
}

TEST_F(JobBoardTest, BossJobsNameMonsterTenWhenNoBossFitsTheLevel)
{
    plyr_pty().rep = 10;
    EXPECT_EQ(job_boss_candidates(), std::vector<int32_t>{10});
    crt_srand(9);
    const int32_t id = job_gen(*home, jt_kill_boss);
    ASSERT_NE(id, 0);
    EXPECT_EQ(job_by_id(id).mon, 10);
    EXPECT_EQ(job_by_id(id).max_v, 1);
    const job_rec_t& j = job_by_id(id);
    EXPECT_GE(j.dst_x, 0);
    EXPECT_EQ(j.dst, 0);
}

TEST_F(JobBoardTest, NoCarryingCapacityMakesNoGoodsJobs)
{
    job_goods_pool = {179, 181};
    crt_srand(1);
    EXPECT_EQ(job_gen(*home, jt_send_good), 0);
    EXPECT_EQ(job_gen(*home, jt_buy_good), 0);
    EXPECT_TRUE(job_st().job_map.empty());
    job_rec_t j;
    EXPECT_FALSE(job_pick_goods(j));
    EXPECT_EQ(j.itm.id, 0);
}

TEST_F(JobBoardTest, GoodsCountsFitHalfTheCarryingCapacityAndAtMostFive)
{
    member_with_hp();
    party_load();
    const int32_t half = pty_load().cap * 50 / 100;
    ASSERT_GT(half, 0);
    // Cinnamon 1, rice 10, partridge 50, wheat 100, ale 250, goose 500, cow 1000, ox 2000 (weight units).
    for (const auto& [id, wt] : std::vector<std::pair<int32_t, int32_t>>{
             {198, 1}, {181, 10}, {208, 50}, {179, 100}, {203, 250}, {207, 500}, {213, 1000}, {214, 2000}}) {
        SCOPED_TRACE(testing::Message() << "goods " << id << " half capacity " << half);
        const int32_t f = std::min(half / wt, 5);
        std::set<int32_t> counts;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            crt_srand(seed);
            job_goods_pool = {id};
            job_rec_t j;
            const bool ok = job_pick_goods(j);
            EXPECT_EQ(ok, f >= 1);
            if (ok) {
                EXPECT_EQ(j.itm.id, id);
                counts.insert(j.itm.count());
            }
        }
        if (f >= 1)
            EXPECT_EQ(int32_t(counts.size()), f);
        if (f >= 1)
            EXPECT_EQ(*counts.rbegin(), f);
    }
    // A heavy template first in the pool is passed over for a lighter one.
    job_goods_pool = {214, 198};
    job_rec_t j;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        crt_srand(seed);
        ASSERT_TRUE(job_pick_goods(j));
        if (half < 2000)
            EXPECT_EQ(j.itm.id, 198);
    }
}

TEST_F(JobBoardTest, FarDestinationAtHighLevelHoldsPayAtTheInt32Limit)
{
    // A level so high that the base pay times the kind's 1000 % passes the int32 range.
    plyr_pty().rep = 15;
    member_with_hp();
    plyr_pty().members.front()->lv = 20000;
    crt_srand(2);
    const int32_t id = job_gen(*home, jt_kill_all);
    ASSERT_NE(id, 0);
    EXPECT_EQ(job_by_id(id).pay, 2147483647);
    EXPECT_GT(job_by_id(id).dur, 0);
}

TEST_F(JobBoardTest, NegativeTownSizeMakesAFewOffersAndSaysSo)
{
    home->town_size = -7;
    debug_capture_t dbg;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        board_kinds(seed);
        EXPECT_LE(home->jobs.size(), 1u);
    }
    EXPECT_TRUE(dbg.has(u"size -7")) << dbg.all();
}

TEST_F(JobBoardTest, DistanceRangeGrowsWithReputationInEachWorld)
{
    struct row_t {
        int gen;
        int32_t rep, lo, hi;
    };
    const row_t rows[] = {{1, -30, 10, 60}, {1, 0, 10, 60}, {1, 45, 10, 100}, {1, 100, 10, 160},
                          {0, 0, 16, 40},   {0, 45, 16, 72},  {0, 100, 16, 120}};
    for (const row_t& r : rows) {
        world_kind = world_kind_t(r.gen);
        plyr_pty().rep = r.rep;
        EXPECT_EQ(job_dist_range(), std::make_pair(r.lo, r.hi)) << r.gen << " " << r.rep;
    }
}

// Three towns' boards made the way the world makes them on entry, a job taken from one, the
// month's seed giving the same boards again, and the slot's file keeping the taken town's board.
// With OMBRATH_JOB_TRACE=1 it prints the boards and the file written and read back.
TEST_F(JobBoardTest, EnteredTownsKeepTheirMonthBoardAndTheTakenTownsBoardIsSaved)
{
    jobs_bind();
    plyr_pty().rep = 15;
    wsite_t* third = site_create({50, 10}, 3, 0, Str(u"Third"));
    for (wsite_t* s : {home, other, third}) {
        s->town_size = 6;
        s->relation = 50;
    }
    std::vector<std::vector<job_rec_t>> boards;
    for (wsite_t* s : {home, other, third}) {
        regenerate_town_offers(*s);
        ASSERT_FALSE(s->jobs.empty()) << u8(s->name_text());
        std::vector<job_rec_t> b;
        for (int32_t id : s->jobs)
            b.push_back(job_by_id(id));
        boards.push_back(b);
    }
    // Leaving and entering again in the same month: the same offers under the same ids.
    town_release_offers(*other);
    EXPECT_TRUE(other->jobs.empty());
    regenerate_town_offers(*other);
    ASSERT_EQ(other->jobs.size(), boards[1].size());
    for (size_t i = 0; i < boards[1].size(); ++i) {
        EXPECT_EQ(other->jobs[i], boards[1][i].id);
        EXPECT_EQ(job_by_id(other->jobs[i]).pay, boards[1][i].pay);
    }

    // A job taken from the home town: the town keeps its board until the month ends.
    const int32_t taken = home->jobs.front();
    plyr_pty().jobs.push_back(taken);
    std::erase(home->jobs, taken);
    fix_job_towns().push_back(home->id);
    const std::vector<int32_t> kept = home->jobs;
    town_release_offers(*home);
    regenerate_town_offers(*home);
    EXPECT_EQ(home->jobs, kept);

    temp_program_dir_t prog;
    write_jobs_file(prog.dir());
    const size_t stored = job_st().job_map.size();
    const Str text = jobs_file_text();
    jobs_reset();
    save_ver = save_ver_current;
    ASSERT_TRUE(read_jobs_file(prog.dir()));
    EXPECT_EQ(fix_job_towns(), std::vector<int32_t>{home->id});
    EXPECT_EQ(u8(jobs_file_text()), u8(text));
    // The other towns' offers are not saved: their boards come again from the month's seed.
    EXPECT_EQ(job_st().job_map.size(), kept.size() + 1);
    EXPECT_LT(job_st().job_map.size(), stored);
    for (int32_t id : kept)
        EXPECT_TRUE(job_exists(id)) << id;
    EXPECT_TRUE(job_exists(taken));
}

}  // namespace
