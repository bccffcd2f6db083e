// Followers at work: rangers' travel hours, sages' experience bonus, porters' capacity, potion
// making, and the daily step (supplies, lock picks, training, pay, growth, the towns' first offers).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "rules/pwr.h"
#include "scenes/adv_scene.h"
#include "story/npcs.h"
#include "story/npcs_work.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/sup_mats.h"
#include "world/wld_clock.h"

namespace npcs_work_test {

// A built follower of a class, profession and level.
npc_rec_t mk_fol(int32_t cls, int32_t skl, int32_t lv, int32_t seed = 7)
{
    npc_rec_t f;
    f.cls = cls;
    f.skl = skl;
    f.lv = lv;
    f.race = 1;
    f.seed = seed;
    f.skls = {cls == 21 ? 10002 : skl};
    return f;
}

// The table holds the given followers at ids 1, 2, ...; the lists are set by the test.
void put_tbl(std::vector<npc_rec_t> recs)
{
    npcs_live_forget();
    npc_tbl.assign(1, npc_rec_t{});
    for (npc_rec_t& r : recs) {
        r.id = static_cast<int32_t>(npc_tbl.size());
        npc_tbl.push_back(std::move(r));
    }
    last_npc_id = static_cast<int32_t>(npc_tbl.size()) - 1;
    npcs_cache_drop();
}

void clear_all()
{
    npcs_live_forget();
    npc_tbl_clear();
    npcs.clear();
    bk_npcs.clear();
    npc_consts() = npc_consts_t{};
    npcs_cache_drop();
}

class NpcWorkPlain : public ::testing::Test {
protected:
    void TearDown() override { clear_all(); }
};

TEST_F(NpcWorkPlain, RangerHoursPerTerrain)
{
    // Level 20 is effective 32 (r = 6); level 44 is effective 60 (r = 12).
    struct row_t {
        int32_t lv, terr, in, out;
    };
    const row_t rows[] = {
        {20, 10, 5, 4}, {20, 12, 5, 4}, {20, 14, 5, 4}, {20, 7, 5, 4}, {20, 5, 5, 4}, {20, 4, 5, 4},
        {20, 11, 5, 4}, {20, 13, 5, 5}, {20, 15, 5, 5}, {20, 8, 5, 5},  {20, 16, 5, 5},
        {44, 10, 5, 3}, {44, 12, 5, 3}, {44, 14, 5, 4}, {44, 16, 5, 4},
        {44, 10, 1, 1},  // a 1-hour terrain stays at 1
        {44, 10, 2, 1},  // and a saving past 0 stops at 1
        {44, 6, 5, 5},   // a terrain outside the rangers' list
        {20, 0, 5, 5},
    };
    for (const row_t& r : rows) {
        put_tbl({mk_fol(23, 3034, r.lv)});
        npcs = {1};
        int32_t h = r.in;
        npcs_tvl_hours(r.terr, h);
        EXPECT_EQ(h, r.out) << "ranger level " << r.lv << ", terrain " << r.terr << ", " << r.in << " hours";
    }
}

TEST_F(NpcWorkPlain, RangerHoursTakeTheBestHiredRangerAndFollowChanges)
{
    put_tbl({mk_fol(23, 3034, 20), mk_fol(23, 3034, 44), mk_fol(23, 3030, 90), mk_fol(21, 3034, 90)});
    int32_t h = 5;
    npcs_tvl_hours(10, h);
    EXPECT_EQ(h, 5) << "nobody hired";
    // Only hired rangers count: not the reserve, a porter or a fighter.
    bk_npcs = {2};
    npcs = {3, 4};
    h = 5;
    npcs_tvl_hours(10, h);
    EXPECT_EQ(h, 5);
    npcs = {1, 3};
    h = 5;
    npcs_tvl_hours(12, h);
    EXPECT_EQ(h, 4);
    // Hiring the better ranger changes the next answer at once.
    npcs = {1, 2};
    h = 5;
    npcs_tvl_hours(12, h);
    EXPECT_EQ(h, 3);
    // So does a level gained: level 22 is effective 34 (r = 6), 29 is effective 42 (r = 8).
    npcs = {1};
    EXPECT_EQ(npcs_tvl_best(), 32);
    npc_rec_t& f = npc_tbl[1];
    for (int i = 0; i < 9; ++i)
        npc_lv_up(f);
    EXPECT_EQ(npcs_tvl_best(), 42);
    h = 5;
    npcs_tvl_hours(13, h);  // position 7, inside r % 11 = 8
    EXPECT_EQ(h, 4);
}

TEST_F(NpcWorkPlain, SagesBonusHalvesForEachFurtherSage)
{
    // Level 27 is effective 40, level 10 effective 20; each gives e / 2, at most 50.
    struct row_t {
        std::vector<int32_t> order;
        int32_t bonus, xp_in, xp_out;
    };
    const row_t rows[] = {
        {{1, 2}, 25, 100, 125},    // 20 + 10 / 2
        {{2, 1}, 20, 100, 120},    // 10 + 20 / 2
        {{1, 2, 3}, 37, 100, 137}, // + 50 / 4 (a sage of effective 120 is held to 50)
        {{4, 1}, 20, 100, 120},    // a porter adds nothing and does not count as a sage
        {{}, 0, 100, 100},
        {{1}, 20, 0, 0},           // nothing stays nothing
    };
    put_tbl({mk_fol(23, 3044, 27), mk_fol(23, 3044, 10), mk_fol(23, 3044, 94), mk_fol(23, 3030, 27)});
    for (const row_t& r : rows) {
        npcs = r.order;
        EXPECT_EQ(npcs_xp_bonus(), r.bonus);
        int32_t xp = r.xp_in;
        npcs_xp_scale(xp);
        EXPECT_EQ(xp, r.xp_out);
    }
}

TEST_F(NpcWorkPlain, PortersAddTheirCapacity)
{
    put_tbl({mk_fol(23, 3030, 4), mk_fol(23, 3030, 0), mk_fol(23, 3034, 4), mk_fol(23, 3030, 50)});
    npcs = {1, 2, 3};
    bk_npcs = {4};
    int32_t cap = 100;
    npcs_wt_add_all(cap);
    EXPECT_EQ(cap, 100 + 368 + 280);
    cap = INT32_MAX - 10;
    npcs_wt_add_all(cap);
    EXPECT_EQ(cap, INT32_MAX);
}

// The daily step over the bundled rules, with a party of one member of a level.
class NpcDay : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        u_pty_bind();
        npcs_bind();
        load_npc_consts();
        old_adv2 = world_kind;
        old_mode = game_mode;
        world_kind = wk_generated;
        game_mode = gm_adv;
        msg_log_hook() = [this](const Str& t) { logged.push_back(u8(t)); };
        npcs_town_hooks().towns_gen = [this] { ++towns_made; };
        party(5);
        crt_srand(11);
    }
    void TearDown() override
    {
        clear_all();
        plyr_pty().clear();
        rnd_clock_reset();
        world_kind = world_kind_t(old_adv2);
        game_mode = old_mode;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    static std::string u8(const Str& s) { return std::string(stra_utf8(s.c_str()).c_str()); }
    static void party(int32_t lv)
    {
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->race = 10;
        u->cls = 1;
        u->lv = lv;
        u->hp = 10;
        plyr_pty().add_owned(std::move(u));
    }
    void day(int32_t d)
    {
        game_day = d;
        npcs_day_step();
    }
    bool logged_has(const std::string& s) const
    {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(s) != std::string::npos; });
    }

    hook_state_guard_t hooks;
    int old_adv2 = 0;
    game_mode_t old_mode = game_mode;
    int towns_made = 0;
    std::vector<std::string> logged;
};

TEST_F(NpcDay, PartyLevelIsTheFixturesLevel) { EXPECT_EQ(plyr_pty().lv(), 5); }

TEST_F(NpcDay, LockPicksEveryTenDays)
{
    // Level 1 is effective 9: one pick; level 10 is effective 20: four.
    struct row_t {
        int32_t lv, day, picks;
    };
    const row_t rows[] = {{1, 10, 1}, {10, 10, 4}, {10, 20, 4}, {10, 11, 0}, {10, 9, 0}};
    for (const row_t& r : rows) {
        party(5);
        put_tbl({mk_fol(23, 4005, r.lv)});
        npcs = {1};
        day(r.day);
        EXPECT_EQ(pty_count_id(9124, pcnt_bag), r.picks) << "level " << r.lv << ", day " << r.day;
    }
    // In the reserve a lock picker makes nothing.
    party(5);
    npcs.clear();
    bk_npcs = {1};
    day(10);
    EXPECT_EQ(pty_count_id(9124, pcnt_bag), 0);
}

TEST_F(NpcDay, PayOnEveryThirtiethDayFromBothLists)
{
    // A hired porter of level 4 (9) and a sage of level 5 in the reserve (90).
    put_tbl({mk_fol(23, 3030, 4), mk_fol(23, 3044, 5)});
    npcs = {1};
    bk_npcs = {2};
    plyr_pty().gold = 1000;
    day(29);
    EXPECT_EQ(plyr_pty().gold, 1000);
    day(30);
    EXPECT_EQ(plyr_pty().gold, 901);
    EXPECT_TRUE(logged_has("99"));
    day(60);
    EXPECT_EQ(plyr_pty().gold, 802);
    // The purse may go below 0.
    plyr_pty().gold = 50;
    day(90);
    EXPECT_EQ(plyr_pty().gold, -49);
    // No followers: no pay and no notice.
    npcs.clear();
    bk_npcs.clear();
    logged.clear();
    day(120);
    EXPECT_EQ(plyr_pty().gold, -49);
    EXPECT_TRUE(logged.empty());
}

TEST_F(NpcDay, OutsideTheGeneratedWorldNothingHappens)
{
    put_tbl({mk_fol(23, 3030, 4), mk_fol(23, 4005, 10)});
    npcs = {1, 2};
    plyr_pty().gold = 1000;
    world_kind = wk_fixed;
    day(30);
    EXPECT_EQ(plyr_pty().gold, 1000);
    EXPECT_EQ(pty_count_id(9124, pcnt_bag), 0);
}

TEST_F(NpcDay, RangersBringSuppliesBelowTheCapOnly)
{
    // Level 52 is effective 70: a chance of 100 % once the cap allows it.
    npc_consts().sup_max = 100;
    put_tbl({mk_fol(23, 3034, 52), mk_fol(23, 3034, 52), mk_fol(23, 3034, 52)});
    npcs = {1, 2};
    bk_npcs = {3};
    plyr_pty().sup = 0;
    day(3);
    EXPECT_EQ(plyr_pty().sup, 2);
    plyr_pty().sup = sup_cap();
    day(4);
    EXPECT_EQ(plyr_pty().sup, sup_cap());
    plyr_pty().sup = sup_cap() - 1;
    day(5);
    EXPECT_EQ(plyr_pty().sup, sup_cap() + 1);
}

TEST_F(NpcDay, SagesRiseToThePartyThenTrainEachFollowerOnce)
{
    // Party level 5. Two sages of level 3 each first rise to 4; each trains one follower (effective
    // 12 / 10) below both the party and its own level. Follower 3 (level 2) is trained by the first
    // sage only; follower 4 (level 4) is not below the sages; follower 5 (level 1) is in the reserve.
    put_tbl({mk_fol(23, 3044, 3), mk_fol(23, 3044, 3), mk_fol(23, 3030, 2), mk_fol(23, 3034, 4),
             mk_fol(23, 4009, 1)});
    npcs = {1, 2, 3, 4};
    bk_npcs = {5};
    day(10);
    EXPECT_EQ(npc_tbl[1].lv, 4);
    EXPECT_EQ(npc_tbl[2].lv, 4);
    EXPECT_EQ(npc_tbl[3].lv, 3);
    EXPECT_EQ(npc_tbl[4].lv, 4);
    EXPECT_EQ(npc_tbl[5].lv, 1);
    // At the party's level a sage no longer rises, and nobody is below the party to train.
    party(3);
    day(20);
    EXPECT_EQ(npc_tbl[1].lv, 4);
    EXPECT_EQ(npc_tbl[3].lv, 3);
    EXPECT_EQ(npc_tbl[4].lv, 4);
}

TEST_F(NpcDay, ASageTrainsAsManyAsItsLevelAllows)
{
    // Level 25 is effective 38: three followers; the party is level 30.
    party(30);
    put_tbl({mk_fol(23, 3044, 25), mk_fol(23, 3030, 1), mk_fol(23, 3030, 1), mk_fol(23, 3030, 1),
             mk_fol(23, 3030, 1), mk_fol(23, 3030, 1)});
    npcs = {1, 2, 3, 4, 5, 6};
    day(10);
    int trained = 0;
    for (int id = 2; id <= 6; ++id)
        trained += npc_tbl[static_cast<size_t>(id)].lv == 2;
    EXPECT_EQ(trained, 3);
    EXPECT_EQ(npc_tbl[1].lv, 26);
}

TEST_F(NpcDay, PotionMakerKindsCountsAndGroupChances)
{
    // Level 20 is effective 32: six kinds, counts 3, 2, 1, 1, 1, 1, groups at 62, 50, 38, 26, 14, 2 %.
    ASSERT_GE(pwrs_potion_npc.size(), 6u);
    ASSERT_GE(rd_potion_grps.size(), 6u);
    put_tbl({mk_fol(23, 4009, 20)});
    const Str text = npc_mk_potions(npc_tbl[1], npc_mkp_text);
    const std::vector<itm2_t>& made = npc_potion_list();
    ASSERT_EQ(made.size(), 6u);
    const int32_t counts[] = {3, 2, 1, 1, 1, 1};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(made[i].pwr, pwrs_potion_npc[i]);
        EXPECT_EQ(made[i].count(), counts[i]);
    }
    const std::string t = u8(text);
    for (const char* pct : {"(62%)", "(50%)", "(38%)", "(26%)", "(14%)", "(2%)"})
        EXPECT_NE(t.find(pct), std::string::npos) << pct << " in " << t;
    EXPECT_NE(t.back(), '\n');
    // Ten days later the potions are in the bag: the six sure ones and up to six by chance.
    npcs = {1};
    day(10);
    EXPECT_GE(npc_potion_list().size(), 6u);
    EXPECT_LE(npc_potion_list().size(), 12u);
    // A text alone draws no random number.
    const uint32_t st = crt_state();
    npc_mk_potions(npc_tbl[1], npc_mkp_text);
    EXPECT_EQ(crt_state(), st);
}

TEST_F(NpcDay, HighPotionChancesGiveSurePotions)
{
    // Effective 300: f = 330, 318, 306, ...: three sure potions of each known group.
    npc_consts().potions_lvs = 100;
    put_tbl({mk_fol(23, 4009, 244)});
    ASSERT_EQ(npc_eff_lv(npc_tbl[1]), 300);
    const std::string t = u8(npc_mk_potions(npc_tbl[1], npc_mkp_text | npc_mkp_give));
    EXPECT_NE(t.find("x3"), std::string::npos) << t;
    const std::vector<itm2_t>& made = npc_potion_list();
    ASSERT_EQ(made.size(), 6u);  // three kinds, three groups
    EXPECT_EQ(made[3].count(), 3);
}

TEST_F(NpcDay, AGameWithoutFollowersGetsTheTownsOffersAndNoGrowth)
{
    day(30);
    EXPECT_EQ(towns_made, 1);
    put_tbl({mk_fol(23, 3030, 1)});
    day(31);
    EXPECT_EQ(towns_made, 1);
}

TEST_F(NpcDay, FollowersNotHiredGrowTowardsTheirSeedsTarget)
{
    // Party level 5: targets between 2 and 8, fixed by each follower's seed.
    auto run = [&](int64_t clock) {
        rnd_clock_fix(clock);
        std::vector<npc_rec_t> recs;
        for (int32_t i = 0; i < 12; ++i)
            recs.push_back(mk_fol(23, 3030, 1, 1000 + 77 * i));
        put_tbl(std::move(recs));
        npcs = {1};
        for (int32_t m = 1; m <= 40; ++m)
            day(30 * m);
        std::vector<int32_t> lvs;
        for (size_t i = 1; i < npc_tbl.size(); ++i)
            lvs.push_back(npc_tbl[i].lv);
        return lvs;
    };
    const std::vector<int32_t> a = run(1000), b = run(987654);
    EXPECT_EQ(a, b) << "the targets come from the seeds, not the clock";
    EXPECT_EQ(a[0], 1) << "a hired follower does not grow";
    std::map<int32_t, int> seen;
    for (size_t i = 1; i < a.size(); ++i) {
        EXPECT_GE(a[i], 2);
        EXPECT_LE(a[i], 8);
        ++seen[a[i]];
    }
    EXPECT_GE(seen.size(), 3u) << "the seeds give different targets";
    // Grown only on the 30th days: not on the 10th, 20th, 31st ... even with every one below target.
    for (size_t i = 2; i < npc_tbl.size(); ++i)
        npc_tbl[i].lv = 1;
    for (int32_t d : {40, 50, 70, 80, 100, 110, 31})
        day(d);
    for (size_t i = 2; i < npc_tbl.size(); ++i)
        EXPECT_EQ(npc_tbl[i].lv, 1) << "follower " << i;
}

}  // namespace npcs_work_test
