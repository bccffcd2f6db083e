// Guild membership rules: thresholds and the cap, experience with its notices, progress, adding and
// spending features, the achievement counters, the monthly step, the carrying-capacity bonus, the
// header-button badges and the month's seed.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "gui/btn.h"
#include "story/guild.h"
#include "story/guild_lv.h"
#include "story/guild_txt.h"
#include "items/bag_ops.h"
#include "support/bundled_texts_test.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wld_status.h"
#include "world/wsite.h"

namespace guild_lv_test {

// Feature ids of the fixture's table and their flags.
constexpr int32_t f_counted = 3, f_plain = 4, f_unlimited = 5, f_monthly_set = 6, f_monthly_add = 7;

// Gives each test the same small guild world: five levels, a hand-made feature table and a party
// of one at level 5. keep_ and log_ copy the globals while the fixture is being constructed,
// before SetUp overwrites them, and keep_ writes them back after TearDown has run. Tests change
// the globals freely and read the rules' messages from notices.
class GuildLvTest : public BundledTextsTest {
protected:
    void SetUp() override
    {
        BundledTextsTest::SetUp();
        // The guild rules are off in the fixed world, so the generated one has to be chosen before
        // a rule is called.
        world_kind = wk_generated;
        game_mode = gm_adv;
        guild_db() = guild_db_t{};
        guild_db_t& db = guild_db();
        // Levels run from 0 to 4, so the highest threshold is T(4) = 10000, the cap that the
        // experience tests count on.
        db.alv_size = 5;
        for (int32_t lv = 0; lv < 5; ++lv)
            db.alvs[lv].name = str_from_utf8(("Level " + std::to_string(lv)).c_str());
        // A level's gains are pairs of id and amount: one of feature 1 and four of f_monthly_add.
        // The state's own list differs, holding triples of id, uses left and total.
        db.alvs[1].feas = {1, 1, f_monthly_add, 4};
        db.alvs[2].feas = {f_plain, 2};
        // One id for each way of counting uses, so that a test picks a behaviour by picking an id.
        // Ids 23 to 25 are the ones the monthly step turns into reputation, relations and trade
        // licences.
        const std::pair<int32_t, int32_t> flags[] = {{1, fea_f_unlimited},       {f_counted, fea_f_counted},
                                                     {f_plain, 0},               {f_unlimited, fea_f_unlimited},
                                                     {f_monthly_set, fea_f_month_set}, {f_monthly_add, fea_f_month_add},
                                                     {21, 0},                    {23, fea_f_month_set},
                                                     {24, fea_f_month_set},      {25, fea_f_month_set}};
        for (const auto& [id, f] : flags) {
            db.feas[id].flags = f;
            db.feas[id].name = str_from_utf8(("F" + std::to_string(id)).c_str());
        }
        // Percent of carrying capacity for each point of the feature's total: a total of 3 gives
        // 30 percent.
        db.feas[21].v = 10;
        db.fea_size = 30;
        guild_reset();
        // Level 5 is just below the 6 that guild level 3 asks for, so the low-level notice can be
        // provoked without further set-up.
        set_pty_lv(5);
        // Hooked up last, so whatever the steps above may log does not end up in notices.
        msg_log_hook() = [this](const Str& s) { notices.push_back(u8(s)); };
    }
    void TearDown() override
    {
        // The hook's lambda holds a pointer to this fixture and must not outlive it.
        msg_log_hook() = log_;
        ani_mgr().clear();
        // The saved reputation and gold are written back later, by keep_'s destructor, so clearing
        // the party here cannot undo them.
        plyr_pty().clear();
        sites_clear();
        site_tables_reset();
        BundledTextsTest::TearDown();
    }
    // A party of one member at a level.
    static void set_pty_lv(int32_t lv)
    {
        // Emptying the party first makes this a replacement. With a single member the party's
        // level is that member's level, which the fee and rise tests rely on.
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->lv = lv;
        u->hp = 10;
        join(std::move(u));
    }
    // Writes the triple directly, going round feas_add, which would merge a repeated id and, for
    // feature 18, also choose a return point. It also allows uses and total to differ.
    static void own(int32_t id, int32_t uses, int32_t total) { guild_st().feas.insert(guild_st().feas.end(), {id, uses, total}); }
    // Notices that contain a text.
    int count_with(const std::string& part) const
    {
        // Counts notices, not occurrences: a notice that holds the text twice still adds 1.
        int n = 0;
        for (const std::string& s : notices)
            n += s.find(part) != std::string::npos;
        return n;
    }
    static std::string txt(const char16_t* key) { return u8(get_text(key).n); }

    std::vector<std::string> notices;

private:
    // The member initialisers take the copies and the destructor puts them back, so a test that
    // stops early at a failed assertion still leaves the globals as it found them.
    struct keep_t {
        guild_state_t st = guild_st();
        guild_db_t db = guild_db();
        int adv2 = world_kind;
        game_mode_t mode = game_mode;
        int32_t day = game_day, seed = wld_seed;
        int32_t rep = plyr_pty().rep;
        double gold = plyr_pty().gold;
        pt_t cell = plyr_wld_pty().pt;
        ~keep_t()
        {
            guild_st() = st;
            guild_db() = db;
            world_kind = world_kind_t(adv2);
            game_mode = mode;
            game_day = day;
            wld_seed = seed;
            plyr_pty().rep = rep;
            plyr_pty().gold = gold;
            plyr_wld_pty().pt = cell;
        }
    } keep_;
    // Has to be copied at construction. Once SetUp has run, the hook is the fixture's own lambda.
    std::function<void(const Str&)> log_ = msg_log_hook();
};

TEST_F(GuildLvTest, ThresholdsCapFeesAndTheirIntLimit)
{
    // The thresholds follow T(n) = 500 x n x (n + 1): T(3) = 500 x 3 x 4 = 6000. Level -1, a
    // non-member, gives 0.
    const struct {
        int32_t n, t;
    } rows[] = {{0, 0}, {1, 1000}, {2, 3000}, {3, 6000}, {4, 10000}, {-1, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(alv_thr(r.n), r.t) << "T(" << r.n << ")";
    EXPECT_EQ(axp_cap(), 10000) << "five levels";
    // The party level asked for is twice the guild level but at least 1, so level 0 gives 1 and
    // level 3 gives 6.
    EXPECT_EQ(alv_req_pty_lv(0), 1);
    EXPECT_EQ(alv_req_pty_lv(3), 6);
    // Guild level x party level x 100: 2 x 7 x 100.
    EXPECT_EQ(alv_fee(2, 7), 1400);
    // Thousands of levels: the threshold and the fee leave the int range and are held at its top.
    EXPECT_EQ(alv_thr(3000), INT32_MAX);
    // 500 x n x (n + 1) is about 2.3 x 10^21 here, which does not fit 64 bits either, so holding a
    // finished 64-bit product to the int range would not be enough.
    EXPECT_EQ(alv_thr(INT32_MAX), INT32_MAX);
    // 2000000 x 40 x 100 is 8000000000, almost four times INT32_MAX.
    EXPECT_EQ(alv_fee(2000000, 40), INT32_MAX);
    // Makes 2000000000 the highest level without filling any entries. The cap comes from the
    // number of levels alone.
    guild_db().alv_size = 2000000001;
    EXPECT_EQ(axp_cap(), INT32_MAX);
}

TEST_F(GuildLvTest, ExperienceIsCappedAtTheTopThreshold)
{
    guild_st().alv = 4;
    guild_st().axp = 9800;
    // 9800 + 500 would be 10300. The cap takes off the 300, and since level 4 has no successor, no
    // rise is announced.
    axp_add(500);
    EXPECT_EQ(guild_st().axp, 10000);
    EXPECT_FALSE(alv_can_rise()) << "the highest level cannot rise";
    EXPECT_TRUE(notices.empty());
    guild_st().axp = 20000;  // read from a save past the cap
    EXPECT_FALSE(alv_can_rise()) << "there is no level past the table's last";
    // 10 - 50 would be -40, so a loss larger than the standing ends at 0.
    guild_st().axp = 10;
    axp_add(-50);
    EXPECT_EQ(guild_st().axp, 0) << "never below 0";
}

TEST_F(GuildLvTest, ReachingTheNextThresholdAnnouncesTheRiseAndALowPartyLevel)
{
    const std::string rise = txt(u"s_alv_up"), low = txt(u"s_low_pty_lv");
    // Guards the searches below: if the lookup only handed back the key, they would be looking for
    // the wrong text.
    ASSERT_NE(rise, "s_alv_up");
    guild_st().alv = 2;
    guild_st().axp = 5000;
    axp_add(999);
    EXPECT_TRUE(notices.empty()) << "5999 is below T(3)";
    // Brings the total to exactly 6000. The threshold is inclusive, so reaching it is enough, and
    // the notice of the rise comes before the one about the party's level.
    axp_add(1);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find(txt(u"s_axp") + " - " + rise), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("<ico=ico/_s_0_up>"), std::string::npos) << "the log's icons are 16 pixels";
    EXPECT_NE(notices[1].find(low), std::string::npos) << "party level 5 is below 6";
    EXPECT_TRUE(alv_can_rise());

    notices.clear();
    set_pty_lv(6);
    // The experience was already at the threshold, so this shows that the notice comes with a gain
    // while a rise is due, not only at the moment of crossing.
    axp_add(1);
    EXPECT_EQ(count_with(rise), 1);
    EXPECT_EQ(count_with(low), 0) << "party level 6 is enough for level 3";

    notices.clear();
    // Level -1 stands for not being a member. The 6001 experience left from above would otherwise
    // be enough to announce something.
    guild_st().alv = -1;
    axp_add(1);
    EXPECT_TRUE(notices.empty()) << "a non-member never rises";
}

TEST_F(GuildLvTest, ProgressTowardsTheNextLevel)
{
    // The percentage is (axp - T(level)) x 100 / (T(level + 1) - T(level)), truncated and held to
    // 0 to 100. At level 1 the span is 1000 to 3000, so 2999 gives 199900 / 2000 = 99, and 500,
    // below the level's own threshold, gives 0. The top level shows 100 and a non-member 0.
    const struct {
        int32_t alv, axp, pct;
    } rows[] = {{-1, 5000, 0}, {4, 10000, 100}, {1, 2000, 50}, {1, 1000, 0}, {1, 500, 0},
                {1, 2999, 99}, {2, 6000, 100}, {0, 250, 25}};
    for (const auto& r : rows) {
        guild_st().alv = r.alv;
        guild_st().axp = r.axp;
        EXPECT_EQ(axp_progress_pct(), r.pct) << "level " << r.alv << ", experience " << r.axp;
    }
}

TEST_F(GuildLvTest, JoiningGivesNoFeaturesAndRisingGivesTheLevelsFeatures)
{
    // Joining sets the level and logs it, but hands out no features. Those come with alv_rise.
    alv_join(0);
    EXPECT_EQ(guild_st().alv, 0);
    EXPECT_TRUE(guild_st().feas.empty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Level 0"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("<ico=ico/alv_0>"), std::string::npos) << "the log's seal is 16 pixels";
    EXPECT_NE(notices[0].find("ffeecc88"), std::string::npos) << "gold";

    guild_st().axp = 1000;
    // Turns the pairs of level 1, {1, 1, 7, 4}, into triples whose uses and total both start at
    // the amount gained.
    alv_rise();
    EXPECT_EQ(guild_st().alv, 1);
    EXPECT_EQ(guild_st().axp, 1000) << "thresholds are cumulative: nothing is spent";
    EXPECT_EQ(guild_st().feas, (std::vector<int32_t>{1, 1, 1, f_monthly_add, 4, 4}));
    EXPECT_TRUE(has_er());
}

TEST_F(GuildLvTest, AddingFeaturesGrowsUsesAndTotalInOrderOfFirstGain)
{
    // The second call finds f_plain already owned, so 2 + 3 = 5 goes into the existing triple,
    // which keeps its place ahead of f_counted.
    feas_add({f_plain, 2, f_counted, 1});
    feas_add({f_plain, 3, f_counted});  // an odd list: the last id has no amount and is skipped
    EXPECT_EQ(guild_st().feas, (std::vector<int32_t>{f_plain, 5, 5, f_counted, 1, 1}));
}

TEST_F(GuildLvTest, SpendingFeatures)
{
    const struct {
        const char* what;
        int32_t id, uses, count;
        bool kept;
        int32_t left;
    } rows[] = {
        {"a counted feature's last use removes it", f_counted, 1, 1, false, 0},
        {"an uncounted feature stays with 0 uses", f_plain, 1, 1, true, 0},
        {"spending more than is left leaves 0", f_plain, 2, 3, true, 0},
        {"an unlimited feature is not changed", f_unlimited, 2, 5, true, 2},
        {"a count of 0 does nothing", f_counted, 2, 0, true, 2},
        {"a negative count does nothing", f_counted, 2, -4, true, 2},
        {"a counted feature with uses left stays", f_counted, 3, 1, true, 2},
    };
    for (const auto& r : rows) {
        // An unrelated triple stands in front, so removing the wrong three numbers, or fewer than
        // three, would show up in it.
        guild_st().feas = {f_monthly_set, 1, 1};
        // The total of 9 matches none of the uses, so a mix-up of the two would be noticed.
        own(r.id, r.uses, 9);
        fea_consume(r.id, r.count);
        // fea_uses gives 0 both for a removed feature and for one with nothing left. Only has_fea
        // tells the two apart.
        EXPECT_EQ(has_fea(r.id), r.kept) << r.what;
        EXPECT_EQ(fea_uses(r.id), r.left) << r.what;
        EXPECT_EQ(fea_uses(f_monthly_set), 1) << r.what << ": the other triple is untouched";
    }
    guild_st().feas.clear();
    fea_consume(f_plain, 1);
    EXPECT_TRUE(guild_st().feas.empty()) << "spending a feature not owned changes nothing";
}

TEST_F(GuildLvTest, AchievementsAreCountedOnlyWhileEliteRewardsAreOwned)
{
    // Calls the rule directly. That the game's own commands arrive here is tested separately,
    // through the bound hooks.
    const auto post = [](int32_t code, int32_t a) {
        game_cmd_t c;
        c.code = code;
        c.a = a;
        guild_on_game_cmd(c);
    };
    post(gcmd_job_done, 0);
    post(gcmd_dgn_bottom, 0);
    EXPECT_EQ(guild_st().er_jobs, 0) << "jobs done without feature 1 are not counted, then or later";
    // Owned with 0 uses on purpose: counting depends on owning the feature, not on having uses
    // left.
    own(fea_elite, 0, 1);
    post(gcmd_job_done, 0);
    post(gcmd_dgn_bottom, 0);
    post(gcmd_dgn_bottom, 0);
    post(gcmd_done_kind, gcmd_kind_wqst_done);
    post(gcmd_done_kind, gcmd_kind_btl_mons);
    // Reaching a layer is not an achievement, so the dungeon count stays at the two bottoms
    // reached.
    post(gcmd_dgn_lyr, 3);
    EXPECT_EQ(guild_st().er_jobs, 1);
    EXPECT_EQ(guild_st().er_dgns, 2);
    EXPECT_EQ(guild_st().er_wqts, 1) << "only kind 6 of the done-kind command";
}

TEST_F(GuildLvTest, MonthlyFeeAndRefills)
{
    guild_st().alv = 2;
    plyr_pty().gold = 500;
    // The stack cap of 6 that limits this feature comes with the fresh table, as the fixture does
    // not set it.
    own(f_monthly_add, 4, 4);
    own(f_monthly_set, 0, 3);
    own(f_plain, 0, 2);
    guild_on_month();
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 500 - 2 * 5 * 100) << "level x party level x 100, below zero allowed";
    EXPECT_EQ(count_with(txt(u"s_mm_mem_fee")), 1);
    EXPECT_EQ(fea_uses(f_monthly_add), 6) << "4 + 4 held to the stack cap of 6";
    // Refilled from 0 to its total of 3. This kind is set to the total, whereas f_monthly_add
    // grows by it up to the stack cap.
    EXPECT_EQ(fea_uses(f_monthly_set), 3);
    EXPECT_EQ(fea_uses(f_plain), 0) << "no monthly flag: no refill";
    guild_on_month();
    EXPECT_EQ(fea_uses(f_monthly_add), 6) << "still 6 the month after";
}

TEST_F(GuildLvTest, LevelZeroMembersPayAndReceiveNothing)
{
    guild_st().alv = 0;
    plyr_pty().gold = 100;
    own(f_monthly_add, 1, 4);
    own(fea_elite, 1, 1);
    // The elite feature, a high dungeon count and a reward rule are all in place, so it is the
    // level of 0 that keeps the month from giving anything.
    guild_st().er_dgns = 50;
    guild_db().elt_rwds[1] = {1, 3, 0};
    guild_on_month();
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 100);
    EXPECT_EQ(fea_uses(f_monthly_add), 1);
    EXPECT_EQ(guild_st().er_ok, 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(GuildLvTest, MonthlyReputationRelationsAndTheEliteRewardNotice)
{
    load_site_types();
    wsite_t* vlg = site_create({2, 2}, st_vlg, 0, Str(u"V"));
    wsite_t* cty = site_create({5, 5}, st_cty, 0, Str(u"C"));
    wsite_t* frt = site_create({8, 8}, st_frt, 0, Str(u"F"));
    vlg->relation = 99;
    cty->relation = -10;
    frt->relation = 5;
    guild_st().alv = 1;
    plyr_pty().rep = 98;
    // The amounts are the monthly steps: 5 for reputation, 98 + 5 held to 100, and 3 for
    // relations, where 99 becomes 100 and -10 becomes -7.
    own(23, 5, 5);
    own(24, 3, 3);
    own(fea_elite, 1, 1);
    guild_db().elt_rwds[1] = {2, 10, 0};
    guild_db().elt_rwds[2] = {1, 3, 1};
    guild_st().er_dgns = 3;
    guild_on_month();
    EXPECT_EQ(plyr_pty().rep, 100) << "held to 100";
    EXPECT_EQ(vlg->relation, 100);
    EXPECT_EQ(cty->relation, -7);
    EXPECT_EQ(frt->relation, 5) << "a fort is no settlement";
    EXPECT_EQ(count_with("F23"), 1);
    // The notice names the full step of 5, although only 2 points fitted under the limit.
    EXPECT_EQ(count_with("+5"), 1);
    // Two settlements changed, but the relations are reported in a single notice.
    EXPECT_EQ(count_with("+3 " + txt(u"relation")), 1);
    EXPECT_EQ(guild_st().er_ok, 1) << "one rule met is one month owed";
    EXPECT_EQ(count_with(txt(u"s_openable")), 1) << "one notice however many rules are met";
    // The counter is emptied by hand so that no rule is met in the second month. What is already
    // owed has to stay.
    guild_st().er_dgns = 0;
    guild_on_month();
    EXPECT_EQ(guild_st().er_ok, 1) << "no rule met: nothing added";
}

TEST_F(GuildLvTest, TradeLicencesGoOnlyToTownsWithout)
{
    load_site_types();
    std::vector<wsite_t*> towns;
    for (int32_t i = 0; i < 4; ++i) {
        // Capitals and cities alternate, so both kinds are among the candidates. The missing
        // licence below is a capital's.
        towns.push_back(site_create({3 * i, 1}, i % 2 ? st_cty : st_cpt, 0, Str(u"T")));
        towns.back()->flags |= sf_licence;
    }
    towns[2]->flags &= ~sf_licence;
    wsite_t* vlg = site_create({20, 20}, st_vlg, 0, Str(u"V"));
    guild_st().alv = 1;
    own(25, 3, 3);
    guild_on_month();
    for (const wsite_t* s : towns)
        EXPECT_TRUE(s->flags & sf_licence);
    EXPECT_FALSE(vlg->flags & sf_licence) << "villages are not offered";
    EXPECT_EQ(count_with(txt(u"trade_license")), 1) << "three uses, one town lacking: exactly one licence";
}

TEST_F(GuildLvTest, LicencesFollowTheDaysShuffleAndLeaveTheGeneratorAsFound)
{
    load_site_types();
    for (int32_t i = 0; i < 6; ++i)
        site_create({3 * i, 1}, st_cty, 0, Str(u"T"));
    guild_st().alv = 1;
    own(25, 2, 2);
    // The shuffle depends on the day and the world seed, so both are pinned for the two runs.
    game_day = 60;
    wld_seed = 1234;
    const auto licensed = [] {
        std::vector<int32_t> ids;
        for (wsite_t* s : sites_cty_cpt())
            if (s->flags & sf_licence)
                ids.push_back(s->id);
        return ids;
    };
    // Both runs start from the same generator state, which makes the draws taken after each month
    // comparable.
    crt_srand(77);
    guild_on_month();
    const std::vector<int32_t> first = licensed();
    const int next = crt_rand();
    ASSERT_EQ(first.size(), 2u);
    // Towns that hold a licence are passed over, so without this the second run would have to
    // choose others. The feature itself is refilled to 2 by the month.
    for (wsite_t* s : sites_cty_cpt())
        s->flags &= ~sf_licence;
    crt_srand(77);
    guild_on_month();
    EXPECT_EQ(licensed(), first) << "the same day and world seed pick the same towns";
    EXPECT_EQ(crt_rand(), next) << "the generator goes on as if the shuffle had not drawn";
}

TEST_F(GuildLvTest, ReturnPointIsTheNearestGuildCity)
{
    load_site_types();
    wsite_t* far = site_create({40, 40}, st_cty, 0, Str(u"Far"));
    wsite_t* near_plain = site_create({6, 6}, st_cpt, 0, Str(u"Near"));
    wsite_t* vlg = site_create({5, 5}, st_vlg, 0, Str(u"V"));
    // The village stands on the party's own cell and the capital next to it has no hall, so
    // choosing by distance alone would pick one of those two.
    far->flags |= sf_adv_guild;
    vlg->flags |= sf_adv_guild;
    plyr_wld_pty().pt = {5, 5};
    feas_add({18, 1});
    EXPECT_EQ(guild_st().fea_ret, far->id) << "the nearest city or capital with a guild hall";
    near_plain->flags |= sf_adv_guild;
    feas_add({18, 1});
    EXPECT_EQ(guild_st().fea_ret, far->id) << "a return point already set stays";
    guild_st().fea_ret = 0;
    // Only the village still has a hall, and a village does not qualify.
    far->flags = near_plain->flags = 0;
    feas_add({18, 1});
    EXPECT_EQ(guild_st().fea_ret, 0) << "no guild city: unset";
}

TEST_F(GuildLvTest, CarryingCapacityGrowsByFeature21sTotal)
{
    int32_t cap = 1000;
    guild_load_bonus(cap);
    EXPECT_EQ(cap, 1000) << "not owned";
    // Uses of 0 with a total of 3 show which number counts: 1000 + 1000 x 3 x 10 / 100 = 1300.
    own(21, 0, 3);
    guild_load_bonus(cap);
    EXPECT_EQ(cap, 1300) << "the total (not the uses) x 10 percent";
    world_kind = wk_fixed;
    cap = 1000;
    guild_load_bonus(cap);
    EXPECT_EQ(cap, 1000) << "the fixed world has no guild";
    world_kind = wk_generated;
    cap = INT32_MAX;
    guild_load_bonus(cap);
    EXPECT_EQ(cap, INT32_MAX);
}

TEST_F(GuildLvTest, TownButtonBadge)
{
    btn_t b;
    guild_st().alv = 1;
    // Marks level 1 as already seen, so only a possible rise can set the badge. 3000 is exactly
    // T(2), and level 2 asks for party level 4.
    guild_st().alv_shown_town = 1;
    guild_st().axp = 3000;
    set_pty_lv(3);
    guild_btn_badge(&b);
    EXPECT_FALSE(b.badge.set()) << "party level 3 is below 4";
    set_pty_lv(4);
    guild_btn_badge(&b);
    EXPECT_TRUE(b.badge.set());
    EXPECT_EQ(b.badge.kind, badge_t::reminder);
    EXPECT_EQ(b.badge_size, 48);
    EXPECT_EQ(b.badge_flags, bf_blink | bf_click_clear);
    EXPECT_EQ(guild_st().badge_axp, 3000);
    // The badge is taken off as a click would do. badge_axp still holds 3000, which keeps the same
    // standing from being announced again.
    b.clear_badge();
    guild_btn_badge(&b);
    EXPECT_FALSE(b.badge.set()) << "the same experience is announced once";
    // At level 2 the next threshold is 6000, so no rise is due and the badge comes from the new
    // level alone.
    guild_st().alv = 2;
    guild_btn_badge(&b);
    EXPECT_TRUE(b.badge.set()) << "a new level is announced";
    EXPECT_EQ(guild_st().alv_shown_town, 2);
}

TEST_F(GuildLvTest, KitButtonEnabledForMembersWithABadgeOnANewLevel)
{
    btn_t b;
    // After guild_reset the player is not a member, which disables the button. Level 0 already
    // counts as membership.
    kit_btn_update(&b);
    EXPECT_TRUE(b.has_style(ws_disabled));
    EXPECT_FALSE(b.badge.set());
    guild_st().alv = 0;
    kit_btn_update(&b);
    EXPECT_FALSE(b.has_style(ws_disabled));
    EXPECT_TRUE(b.badge.set());
    EXPECT_EQ(b.badge_size, 24);
    b.clear_badge();
    kit_btn_update(&b);
    EXPECT_FALSE(b.badge.set()) << "announced once";
}

TEST_F(GuildLvTest, MonthSeedRepeatsAllMonthAndTheCallerRestores)
{
    wld_seed = 4242;
    const auto draws = [](int32_t day, int32_t n) {
        game_day = day;
        crt_srand(5);
        // Seeds the generator for the month and returns a value that the caller has to seed with
        // afterwards, as done two lines below. Otherwise later draws would repeat all month.
        const int kept = rnd_seed_month(n);
        std::vector<int> v{crt_rand(), crt_rand(), crt_rand()};
        crt_srand(uint32_t(kept));
        return v;
    };
    // This fits a month number of day / 30: 31 and 59 both give 1, and 60 gives 2.
    EXPECT_EQ(draws(31, 0), draws(59, 0)) << "days 31 and 59 are one month";
    EXPECT_NE(draws(59, 0), draws(60, 0)) << "day 60 starts the next";
    EXPECT_NE(draws(31, 0), draws(31, 1)) << "the int is part of the seed";
    crt_srand(5);
    const int first = crt_rand();
    crt_srand(5);
    // The caller therefore goes on from a seed drawn from its earlier sequence, and does not
    // resume that sequence at the same place.
    EXPECT_EQ(rnd_seed_month(0), first) << "the kept value is the next draw of the generator as it was";
    game_day = 0;
    wld_seed = 0;
    // Two different values passed here would prove nothing, so the same 9 goes before both calls
    // while day, world seed and argument are all 0.
    crt_srand(9);
    rnd_seed_month(0);
    const int a = crt_rand();
    crt_srand(9);
    rnd_seed_month(0);
    EXPECT_EQ(crt_rand(), a) << "a seed of 0 repeats too (no clock)";
}

TEST_F(GuildLvTest, TheGamesCallsReachTheRulesThroughTheBoundHooks)
{
    // Taken before guild_lv_bind changes the hooks.
    hook_state_guard_t hooks;
    guild_lv_bind();
    guild_st().alv = 1;
    own(fea_elite, 1, 1);
    // The count of the pseudo-item is the amount of experience: crediting 400 of them adds 400 and
    // puts nothing else to the test.
    itm2_t xp(itm_id_guild_xp, 400);
    EXPECT_TRUE(pty_credit(xp));
    EXPECT_EQ(guild_st().axp, 400) << "pseudo-item 9001";
    game_cmd_t done;
    done.code = gcmd_job_done;
    app_cmd_default(done);
    EXPECT_EQ(guild_st().er_jobs, 1) << "the game command hook";
    plyr_pty().gold = 1000;
    // One month at guild level 1 and party level 5 costs 500. The second call, in the fixed world,
    // leaves the remaining 500 alone.
    app_clock_hook();
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 1000 - 1 * 5 * 100) << "the monthly clock hook";
    world_kind = wk_fixed;
    app_clock_hook();
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 500) << "the fixed world has no guild month";
}

// The status line's guild counters: the elite rewards' progress while the "s_prg" display bit is on
// and the guild's board is open (the elite rewards feature owned).
TEST_F(GuildLvTest, TheStatusLineShowsTheEliteRewardCountersWhileTheBoardIsOpen)
{
    hook_state_guard_t hooks;
    guild_lv_bind();
    // keep_t does not hold the display options, so the test puts them back itself at the end.
    const uint32_t keep = wld_disp_opts;
    guild_st().alv = 1;
    guild_st().er_dgns = 2;
    wld_disp_opts = wdo_guild_prg;
    // Membership and the display bit are not enough: the board opens with the elite rewards
    // feature.
    EXPECT_FALSE(guild_board_open());
    EXPECT_EQ(u8(mk_adv_status_prg()), "") << "no elite rewards feature: the board is closed";
    own(fea_elite, 1, 1);
    EXPECT_TRUE(guild_board_open());
    const std::string prg = u8(er_progress_text());
    EXPECT_EQ(u8(mk_adv_status_prg()), prg);
    EXPECT_NE(u8(mk_adv_status()).find(prg), std::string::npos);
    wld_disp_opts = 0;
    EXPECT_EQ(u8(mk_adv_status_prg()), "") << "the display bit off";
    wld_disp_opts = keep;
}

}  // namespace guild_lv_test
